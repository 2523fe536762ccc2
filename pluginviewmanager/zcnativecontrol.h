// Native controls on plug-in views: the option records that describe a control to create, the
// control record, and the creation of static, edit, push-button and check-box controls.
#pragma once

#include "zcdispatcher.h"
#include "zcfixedstring.h"

#include <cstddef>
#include <cstdint>
#include <list>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

struct ZSPluginView;

class PVMControlCreationOptionsBase
{
public:
    virtual ~PVMControlCreationOptionsBase() = default;

    std::int16_t m_Top = 0;
    std::int16_t m_Left = 0;
    std::int16_t m_Bottom = 0;
    std::int16_t m_Right = 0;
    std::int16_t m_ControlID = 99;
    ZSPluginView* m_pParentView = nullptr;
    void* m_pCallbackContext = nullptr;
};

enum PVMControlKind : std::int32_t
{
    ePVMControlNone = 0,
    ePVMControlStatic = 1,
    ePVMControlEdit = 2,
    ePVMControlPushButton = 3,
    ePVMControlCheckBox = 4
};

class PVMControlCreationOptions : public PVMControlCreationOptionsBase
{
public:
    std::int32_t m_Kind = ePVMControlNone;
    ZCFixedString<63> m_Text;
    ZCFixedString<255> m_AllowedCharacters;  // edits: empty allows everything
    size_t m_MaxLength = 0;                  // edits: 0 is no limit
    ZTEventCallback m_pEventCallback = nullptr;
    bool m_SelectAll = false;
};

// The same records under their other names.
class ZCControlCreationOptionsBase : public PVMControlCreationOptionsBase
{};

class ZCControlCreationOptions : public PVMControlCreationOptions
{};

class ZCListControlCreationOptions : public ZCControlCreationOptionsBase
{
public:
    std::list<ZCFixedString<63>> m_Items;
    std::int16_t m_Value1 = 1;
    std::int16_t m_Value2 = 50;
};

// A native control: its window, its dispatcher (shared by copies), the edit filter.
class PVMControl
{
public:
    PVMControl();
    PVMControl(const PVMControl& other) = default;
    PVMControl& operator=(const PVMControl& other) = default;
    virtual ~PVMControl() = default;

    void* m_pNativeWindow;
    ZCDispatcherWIN* m_pDispatcher;
    ZCFixedString<255> m_AllowedCharacters;
    size_t m_MaxLength;
};

class ZCControl : public PVMControl
{};

// Whether an edit with this record accepts the character c as its next typed character, given the
// length of its present text and whether anything is selected.
bool EditAcceptsCharacter(const PVMControl& control, char c, size_t textLength, bool hasSelection);

// Creates the control on the options' parent view (Algorithms of the native controls): 0, -2000 when
// no window results, or the failure of a step.
int CreatePVMControl(const PVMControlCreationOptions& options, PVMControl& control);
// Undoes the edit subclassing, destroys the window and the dispatcher the record made.
int DisposePVMControl(PVMControl& control);

// The shared control font: how many controls hold it now (it is deleted when the last one goes).
int ControlFontHolders();

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
