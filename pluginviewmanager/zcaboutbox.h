// The about box plug-ins open: a picture from the plug-in's resources above its lines of text, in a
// modal native box that a click closes.
#pragma once

#include "rm/zcstrescontainer.h"
#include "zcfixedstring.h"

#include <cstdint>
#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

struct ZSPluginView;
struct ZCPluginViewCreateOptions;

// What the box shows; its resource container supplies the picture.
class ZCAboutBoxInfo : public RM::ZCResContainerUser
{
public:
    ZCAboutBoxInfo() = default;
    explicit ZCAboutBoxInfo(ZTResContainerType*& container) : RM::ZCResContainerUser(container) {}

    ZSPluginView* m_pView = nullptr;  // the owner; may be null
    std::int16_t m_PictureResID = 0;  // a "PNG_" resource
    ZCFixedString<63> m_Title;
    std::vector<ZCFixedString<255>> m_Lines;  // empty lines are left out
    std::int32_t m_Width = 0;                 // of the box, in pixels
    std::int32_t m_Height = 0;
    // The picture's native bitmap while the box is open; null again once it has closed (the bitmap
    // goes with the box).
    mutable void* m_pPictureBitmap = nullptr;
};

// The command a Ctrl+click posts: copy the box's text to the clipboard.
enum : std::uintptr_t
{
    eAboutBoxCopyText = 769
};

// The result of a box whose picture cannot be shown.
enum : int
{
    eAboutBoxNoPicture = -7
};

// Runs the box modally: 0 when it was closed, -7 when its picture cannot be shown. The options are
// not used.
int ActivateAboutBox(const ZCAboutBoxInfo& info, ZCPluginViewCreateOptions& options);

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
