// Small modal dialogs that plug-ins open in native windows: the "Load Preset" tree filtered by typed
// words, a one-line text-entry dialog, an in-place text box over a view, a message box built in
// memory and the system alert.
#pragma once

#include "nativecontrols.h"
#include "zcfixedstring.h"
#include "zcpoint2d.h"
#include "zspluginview.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace YAML {
class Node;
}

namespace tqTarnoV12_3_0_112 {

struct ZTResContainerType;

namespace PluginViewManager {

struct ZCTreeDialogCreateOpts
{
    ZSPluginView* m_pView = nullptr;
    ZCPoint2D<short> m_Position;  // in the view's client coordinates
    ZCFixedString<255> m_ResultPath;
    ZCFixedString<15> m_Separator;
    const char* m_pYAMLText = nullptr;
};

struct ZCGetUserTextCreateOpts
{
    ZSPluginView* m_pView = nullptr;
    ZCFixedString<127> m_Caption;
    ZCFixedString<2047> m_SubHeading;
    ZCFixedString<255> m_AllowedCharacters;  // an empty list allows no character
    size_t m_MaxLength = 0;
    ZCFixedString<2047> m_Text;  // in and out
    bool m_WithCancel = false;
    bool m_SelectAllOnActivation = false;
};

struct ZCMessageBoxCreateOptions
{
    ZCFixedString<1023> m_Title;
    ZCFixedString<1023> m_Message;
    ZCFixedString<1023> m_Details;
    ZCFixedString<1023> m_IconPath;
    ZCFixedString<63> m_OKCaption;
    ZCFixedString<63> m_CancelCaption;
    std::uint8_t m_Reserved[8] = {};
    ZCFixedString<63> m_AdditionalCaption;
    bool m_Topmost = false;
};

enum TarnoTextDismissalKey : int
{
    eTextDismissNone = 0,
    eTextDismissCancelled = 1,
    eTextDismissKeypadEnter = 3,
    eTextDismissReturn = 4,
    eTextDismissTab = 5,
    eTextDismissShiftTab = 6,
    eTextDismissShiftCtrlTab = 7,
    eTextDismissCtrlTab = 8
};

// Results of the dialogs beyond 0.
enum : int
{
    eDialogCancelled = -2,
    eDialogNoOptions = -7,
    eDialogAdditional = -33,
    eDialogFailed = -1
};

// The "Load Preset" tree: a YAML tree of names, filled under the tree control for a filter text.
class ZCFilteredDialogTree
{
public:
    // Raises the YAML library's exception for a text that is not a YAML node.
    ZCFilteredDialogTree(const char* yamlText, const ZCFixedStringBase& separator);
    virtual ~ZCFilteredDialogTree();

    // Deletes every item and adds the value of the root map's first entry under the root.
    virtual void FillTree(std::uintptr_t treeWindow, const char* filter);
    // Adds one node under a parent item; the new item, or 0 when nothing was added.
    virtual std::uintptr_t AddNode(std::uintptr_t treeWindow, const YAML::Node& node, std::uintptr_t parentItem,
                                   const char* filter);

    const ZCFixedStringBase& Separator() const { return m_Separator; }

private:
    std::unique_ptr<YAML::Node> m_pRoot;
    ZCFixedString<15> m_Separator;
};

// The filter rule: an empty filter matches everything; otherwise every blank-separated word of the
// lower-cased filter must occur in the lower-cased text; an empty word matches nothing.
bool FilterMatches(const char* text, const char* filter);

int ActivateFilteredTreeDialog(ZTResContainerType* container, ZCTreeDialogCreateOpts& options);
int ActivateWindowDialog(ZTResContainerType* container, ZCGetUserTextCreateOpts& options);
int ActivateTextBox(ZSPluginView* view, const ZCPoint2D<short>& position, const ZCPoint2D<short>& size,
                    ZCFixedStringBase& text, TarnoTextDismissalKey* key, bool selectAll, const char* allowedCharacters,
                    unsigned maxLength);
int QuitTextBox();
int DisplayMessageBox(const ZCMessageBoxCreateOptions& options);
int AlertBox(ZCGetUserTextCreateOpts& options);

// The dialog templates the library's dialogs are made from (101, 110, 520), by id; false for others.
// They are built in: modules of this system carry no dialog resources.
bool GetBuiltInDialogTemplate(int id, tqNative::DialogTemplate& dialogTemplate);

// Centred horizontally over the parent (or the first screen), its top a quarter of its height down.
void PlaceOverParent(tqNative::Handle dialog, tqNative::Handle parent);

// The process-wide message-box font, deleted when the library's classes are disposed.
void ReleaseMessageBoxFont();

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
