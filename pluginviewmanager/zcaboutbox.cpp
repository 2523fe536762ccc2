// The about box over the native layer's modal dialog runner: the picture comes from the plug-in's
// "PNG_" resources through the image loader and is drawn from a native bitmap.
#include "zcaboutbox.h"

#include "nativegdi.h"
#include "pngtonativeimagedataresconvertobj.h"
#include "utils/zlog.h"
#include "zcdialogs.h"
#include "zcnativeimage.h"
#include "zcosutilswindow.h"
#include "zspluginview.h"
#include "zutf8cut.h"

#include <algorithm>
#include <string>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

using tqNative::Handle;

// The control that shows the lines; CopyText reads the text back from it.
constexpr std::intptr_t kTextControl = 1021;
constexpr std::size_t kCopyLimit = 1024;

// Lives on the stack of ActivateAboutBox and reaches the dialog procedure as a bare address. That
// works because the dialog runner is modal and returns before the state goes.
struct AboutBoxState
{
    const ZCAboutBoxInfo* m_pInfo = nullptr;
    ZCNativeImage m_Picture;  // the bitmap lives as long as the box
};

// The main window is disabled and the thread made DPI-unaware (scaled by the system) while the box
// is open; both come back however the box ends.
class AboutBoxSurroundings
{
public:
    // Members are initialised in the order of their declaration, so the window is found and its
    // enabled state read before the body disables it. The previous awareness is kept for the
    // destructor.
    AboutBoxSurroundings()
        : m_MainWindow(tqNative::PointerToHandle(Utils::FindMainWindow(tqNative::CurrentProcessId()))),
          m_MainWasEnabled(m_MainWindow != tqNative::kNoHandle && tqNative::IsWindowEnabled(m_MainWindow)),
          m_Awareness(tqNative::SetThreadDpiAwareness(tqNative::kDpiUnawareGdiScaled))
    {
        // A window that was already disabled is left alone, and the destructor doesn't enable it
        // either.
        if (m_MainWasEnabled)
            tqNative::EnableWindow(m_MainWindow, false);
    }
    ~AboutBoxSurroundings()
    {
        tqNative::SetThreadDpiAwareness(m_Awareness);
        // The main window may have been destroyed while the box was open, so the handle is tested
        // again.
        if (m_MainWasEnabled && tqNative::IsWindow(m_MainWindow))
            tqNative::EnableWindow(m_MainWindow, true);
    }
    // A copy would restore the awareness and enable the window a second time, perhaps while the
    // box is still open.
    AboutBoxSurroundings(const AboutBoxSurroundings&) = delete;
    AboutBoxSurroundings& operator=(const AboutBoxSurroundings&) = delete;

private:
    Handle m_MainWindow;
    bool m_MainWasEnabled;
    tqNative::DpiAwareness m_Awareness;
};

// The picture as a native bitmap; a box without a view makes it for its own window.
void MakePicture(Handle dialog, AboutBoxState& state)
{
    const ZCAboutBoxInfo& info = *state.m_pInfo;
    ZTResContainerType* container = info.ResourceContainer();
    ImageData* image = nullptr;
    int result = GetImageFromResource(container, info.m_PictureResID, image);
    if (result == 0)
    {
        // A temporary view around the dialog's handle, needed only during Init when the info names
        // no view of its own.
        ZSPluginView self(tqNative::HandleToPointer<void>(dialog));
        result = state.m_Picture.Init(info.m_pView ? info.m_pView : &self, image, container, info.m_PictureResID);
        // The loaded image is released whether or not Init succeeded; after a failed load there is
        // nothing to release.
        ReleaseImageFromResource(image);
    }
    if (result != 0)
        ZLOG(6, "about box: picture " << static_cast<int>(info.m_PictureResID) << " cannot be shown, err " << result);
    info.m_pPictureBitmap = state.m_Picture.GetNativeImage();
}

void InitAboutBox(Handle dialog, AboutBoxState& state)
{
    const ZCAboutBoxInfo& info = *state.m_pInfo;
    tqNative::SetWindowText(dialog, info.m_Title.c_str());
    MakePicture(dialog, state);
    tqNative::Size picture;
    if (state.m_Picture.GetNativeImage())
        tqNative::BitmapGetSize(tqNative::PointerToHandle(state.m_Picture.GetNativeImage()), picture);

    // The size is set first without moving the box; PlaceOverParent then positions it at its final
    // size.
    tqNative::SetWindowPos(dialog, tqNative::ZOrder::Top, 0, 0, info.m_Width, info.m_Height,
                           tqNative::kPosNoMove | tqNative::kPosNoZOrder | tqNative::kPosNoActivate);
    PlaceOverParent(dialog, tqNative::GetOwnerWindow(dialog));

    // The text starts 8 below the picture. With a picture 100 high in a box 300 high it starts at
    // 108 and gets 192.
    const std::int32_t textTop = picture.cy + 8;
    const Handle text = tqNative::GetDlgItem(dialog, kTextControl);
    // The height is held at zero or more: a picture 300 high in a box 200 high would otherwise
    // give 200 - 308 = -108.
    tqNative::SetWindowPos(text, tqNative::ZOrder::Top, 4, textTop, info.m_Width, std::max(0, info.m_Height - textTop),
                           tqNative::kPosNoZOrder | tqNative::kPosNoActivate);
    // Empty lines are left out and each other line ends with a line break: "A", "", "B" becomes
    // "A\nB\n".
    std::string lines;
    for (const auto& line : info.m_Lines)
        if (!line.empty())
            lines.append(line.c_str()).append("\n");
    tqNative::SetWindowText(text, lines);

    // Shown boxes are painted: that is where a picture that could not be made ends the box.
    tqNative::InvalidateRect(dialog, nullptr, true);
}

// A paint message may carry the drawing context to paint into; otherwise the box paints itself.
void PaintAboutBox(Handle dialog, Handle givenDC, const AboutBoxState& state)
{
    const Handle dc = givenDC != tqNative::kNoHandle ? givenDC : tqNative::BeginPaint(dialog);
    const Handle picture = tqNative::PointerToHandle(state.m_Picture.GetNativeImage());
    if (picture != tqNative::kNoHandle && dc != tqNative::kNoHandle)
        tqNative::DcBlit(dc, tqNative::Point{0, 0}, picture);
    // EndPaint belongs to BeginPaint, so it is called only for a context obtained here and not for
    // one the caller passed in.
    if (givenDC == tqNative::kNoHandle && dc != tqNative::kNoHandle)
        tqNative::EndPaint(dialog, dc);
    // Without a picture the box closes at its first paint, after painting has been finished
    // properly. The code given here becomes the result of ActivateAboutBox.
    if (picture == tqNative::kNoHandle)
        tqNative::EndDialog(dialog, eAboutBoxNoPicture);
}

void CopyText(Handle dialog)
{
    std::string text = tqNative::GetDlgItemText(dialog, kTextControl);
    text = Utf8Cut(text, kCopyLimit);
    Utils::CopyStringToClipboard(text.c_str());
}

// Returns 1 for messages handled here and 0 for those left to the default handling. The state
// arrives with the init message and is fetched from the window's user data afterwards.
std::intptr_t AboutBoxProc(Handle dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The native dialog runner calls this procedure, so no exception may leave it; the handler
    // below turns one into a failed dialog.
    try
    {
        if (message == tqNative::kMsgInitDialog)
        {
            auto* state = reinterpret_cast<AboutBoxState*>(lParam);
            if (!state || !state->m_pInfo)
            {
                tqNative::EndDialog(dialog, eAboutBoxNoPicture);
                return 1;
            }
            // Stored before the box is filled, because the calls in InitAboutBox can send messages
            // that come back here and need the state.
            tqNative::SetWindowUserData(dialog, lParam);
            InitAboutBox(dialog, *state);
            return 1;
        }
        const auto* state = reinterpret_cast<const AboutBoxState*>(tqNative::GetWindowUserData(dialog));
        // Messages that arrive before the init message, or after kMsgNcDestroy cleared the user
        // data, find no state and are passed on.
        if (!state)
            return 0;
        switch (message)
        {
        case tqNative::kMsgNcDestroy:
            tqNative::SetWindowUserData(dialog, 0);
            return 0;
        case tqNative::kMsgPaint:
            PaintAboutBox(dialog, static_cast<Handle>(wParam), *state);
            return 1;
        case tqNative::kMsgLButtonDown:
        case tqNative::kMsgRButtonDown:
        {
            // A negative key state means that the key is down. Either mouse button closes the box;
            // with Ctrl held it copies the text and the box stays open.
            const bool control = tqNative::GetKeyState(tqNative::kVkControl) < 0;
            // Posted and not carried out here, so clicks and real commands take the same path
            // through kMsgCommand.
            tqNative::PostMessage(dialog, tqNative::kMsgCommand,
                                  control ? eAboutBoxCopyText : static_cast<std::uintptr_t>(tqNative::kIdCancel), 0);
            return 1;
        }
        case tqNative::kMsgCommand:
            if (tqNative::LowWord(wParam) == eAboutBoxCopyText)
            {
                CopyText(dialog);
                return 1;
            }
            if (tqNative::LowWord(wParam) == static_cast<std::uint32_t>(tqNative::kIdCancel))
            {
                // Zero is the result of a box that was closed normally.
                tqNative::EndDialog(dialog, 0);
                return 1;
            }
            return 0;
        default:
            return 0;
        }
    }
    catch (...)
    {
        ZLOG(6, "about box failed with an exception");
        tqNative::EndDialog(dialog, eDialogFailed);
        return 1;
    }
}

}  // namespace

int ActivateAboutBox(const ZCAboutBoxInfo& info, ZCPluginViewCreateOptions&)
{
    try
    {
        tqNative::DialogTemplate dialogTemplate;
        GetBuiltInDialogTemplate(520, dialogTemplate);
        // Without a view the box has no owner, and no focus is given back at the end.
        const Handle owner =
            info.m_pView ? tqNative::PointerToHandle(info.m_pView->m_pNativeWindow) : tqNative::kNoHandle;
        AboutBoxState state;
        state.m_pInfo = &info;
        std::intptr_t result = eDialogFailed;
        {
            // The inner block ends these surroundings before the focus is set: a window that is
            // still disabled cannot take the focus.
            AboutBoxSurroundings surroundings;
            result = tqNative::DialogBoxIndirect(dialogTemplate, owner, &AboutBoxProc,
                                                 reinterpret_cast<std::intptr_t>(&state));
        }
        // The bitmap goes with the box: the info keeps no handle to a deleted bitmap.
        state.m_Picture.ReleaseNativeImage();
        info.m_pPictureBitmap = nullptr;
        // The owner can disappear while the box is open, so the handle is checked before it gets
        // the focus.
        if (owner != tqNative::kNoHandle && tqNative::IsWindow(owner))
            tqNative::SetFocus(owner);
        return static_cast<int>(result);
    }
    catch (...)
    {
        // Unwinding has already destroyed the state with its bitmap, so the info must not keep the
        // handle on this path either.
        info.m_pPictureBitmap = nullptr;
        return eDialogFailed;
    }
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
