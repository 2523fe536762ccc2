// Native controls on plug-in views. Controls share their font through the handle registry: every
// control holds a reference until its window goes, so no control is left with a deleted font.
#include "zcnativecontrol.h"

#include "nativecontrols.h"
#include "nativemessage.h"
#include "runguarded_p.h"
#include "utils/zlog.h"
#include "zcnativehandleregistry.h"
#include "zspluginview.h"
#include "zterr.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

using tqNative::Handle;

// Creates and disposes native controls and keeps each control's font alive through a map from
// window to shared font holder. Creation makes the window, hooks up the event handler for edits,
// sets the id, then acquires the font, hands it to the window and stores the holder here.
// FontKeeper, a subclass procedure on the window, removes the holder when the window's final
// message arrives. The mutex guards the map alone; the fonts themselves are counted by the
// registry. Disposal works from the control record and undoes the edit hook before the window is
// destroyed.
struct FontHolders
{
    std::mutex mutex;
    std::map<Handle, ZCSharedFont> byControl;
};

FontHolders& Fonts()
{
    // Allocated once and never freed, so the map is still usable for windows destroyed while the
    // process shuts down.
    static FontHolders* holders = new FontHolders;
    return *holders;
}

// Lets the control's font go with its window, however the window is destroyed.
std::intptr_t FontKeeper(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                         std::uintptr_t, std::uintptr_t)
{
    if (message == tqNative::kMsgNcDestroy)
    {
        // Declared outside the locked block so that the holder lets go of the font, and perhaps
        // deletes it, only after the map's mutex has been released.
        ZCSharedFont released;
        {
            auto& fonts = Fonts();
            std::lock_guard<std::mutex> lock(fonts.mutex);
            auto it = fonts.byControl.find(window);
            if (it != fonts.byControl.end())
            {
                released = std::move(it->second);
                fonts.byControl.erase(it);
            }
        }
        // This is the last message a window receives, so the subclass is taken off here; the
        // message is still passed on below.
        tqNative::RemoveWindowSubclass(window, &FontKeeper, 0);
    }
    return tqNative::DefSubclassProc(window, message, wParam, lParam);
}

// Push buttons and check boxes share one window class; only the style from StyleOfKind tells them
// apart.
const char* ClassOfKind(std::int32_t kind)
{
    switch (kind)
    {
    case ePVMControlStatic:
        return tqNative::kClassStatic;
    case ePVMControlEdit:
        return tqNative::kClassEdit;
    case ePVMControlPushButton:
    case ePVMControlCheckBox:
        return tqNative::kClassButton;
    default:
        return "";
    }
}

std::uint32_t StyleOfKind(std::int32_t kind, std::int16_t id)
{
    switch (kind)
    {
    case ePVMControlStatic:
        return tqNative::kStyleChild;
    case ePVMControlEdit:
        return 0x50800084u;  // child, visible, border, auto horizontal scroll, multi-line
    case ePVMControlPushButton:
        // A push button with id 1, the usual id of a dialog's OK button, becomes the default
        // button.
        return tqNative::kStyleChild | (id == 1 ? tqNative::kButtonDefPush : tqNative::kButtonPush);
    case ePVMControlCheckBox:
        return tqNative::kStyleChild | tqNative::kButtonAutoCheckBox;
    default:
        return 0;
    }
}

}  // namespace

PVMControl::PVMControl() : m_pNativeWindow(nullptr), m_pDispatcher(new ZCDispatcherWIN()), m_MaxLength(0) {}

int CreatePVMControl(const PVMControlCreationOptions& options, PVMControl& control)
{
    Handle window = tqNative::kNoHandle;
    try
    {
        tqNative::EnsureControlClasses();
        const std::int32_t kind = options.m_Kind;
        // Only edits take over the character filter and length limit; for other kinds the record
        // keeps what it held.
        if (kind == ePVMControlEdit)
        {
            control.m_AllowedCharacters = options.m_AllowedCharacters;
            control.m_MaxLength = options.m_MaxLength;
        }
        const Handle parent = options.m_pParentView ? tqNative::PointerToHandle(options.m_pParentView->m_pNativeWindow)
                                                    : tqNative::kNoHandle;
        // The size is the distance between the edges, so left 20 and right 80 give a width of 60.
        // The absolute value keeps it from going negative when the edges are swapped.
        window = tqNative::CreateWindowEx(
            0, ClassOfKind(kind), options.m_Text.c_str(), StyleOfKind(kind, options.m_ControlID), options.m_Left,
            options.m_Top, std::abs(options.m_Right - options.m_Left), std::abs(options.m_Bottom - options.m_Top),
            parent, options.m_ControlID, nullptr);
        if (window == tqNative::kNoHandle)
            return -2000;
        control.m_pNativeWindow = tqNative::HandleToPointer<void>(window);

        if (kind == ePVMControlEdit)
        {
            // The call returns the procedure it replaces. That is kept as a window property, where
            // DisposePVMControl finds it to put it back.
            const tqNative::WndProcFn original = tqNative::SetWindowProcedure(
                window, reinterpret_cast<tqNative::WndProcFn>(&ZCDispatcherWIN::EditBoxEventHandler));
            tqNative::SetProp(window, "EditBoxSubClassing", reinterpret_cast<std::uintptr_t>(original));
            // The window stores the address of the caller's record, not a copy. The record must
            // therefore stay at the same address until it is disposed.
            tqNative::SetWindowUserData(window, reinterpret_cast<std::intptr_t>(&control));
            if (!control.m_pDispatcher)
                control.m_pDispatcher = new ZCDispatcherWIN();
            const int installed = control.m_pDispatcher->InstallEventHandler(&control, options.m_pCallbackContext,
                                                                             options.m_pEventCallback);
            if (installed != 0)
                return installed;
            if (options.m_SelectAll)
            {
                // The range 0 to -1 selects the whole text in an edit control.
                tqNative::SendMessage(window, tqNative::kMsgEditSetSel, 0, -1);
            }
            else
            {
                // Start and end are equal, which selects nothing and puts the caret behind the
                // text: with five characters the range is 5 to 5.
                const std::size_t length = tqNative::GetWindowText(window).size();
                tqNative::SendMessage(window, tqNative::kMsgEditSetSel, length, static_cast<std::intptr_t>(length));
            }
        }

        if (!tqNative::SetWindowId(window, options.m_ControlID))
            return ConvertErrorWIN(tqNative::LastError());

        // One font per look, shared by every control of that height, held by each control while it lives.
        tqNative::LogFontRecord description;
        // The font height follows the control's height, so top 10 and bottom 30 ask for height 20,
        // and a second control of that height shares the same font.
        description.height = options.m_Bottom - options.m_Top;
        description.charSet = 0;  // ANSI
        std::strncpy(description.faceName, "MS Shell Dlg", sizeof description.faceName - 1);
        ZCSharedFont font = ZCNativeHandleRegistry::Instance().AcquireFont(description);
        // A window only borrows the font it is sent and does not own it, so the holder must be
        // kept in the map for as long as the window uses it.
        tqNative::SendMessage(window, tqNative::kMsgSetFont, static_cast<std::uintptr_t>(font.Get()), 1);
        {
            auto& fonts = Fonts();
            std::lock_guard<std::mutex> lock(fonts.mutex);
            fonts.byControl[window] = std::move(font);
        }
        // Installed after the holder is stored, so FontKeeper has an entry to remove once it is
        // active.
        tqNative::SetWindowSubclass(window, &FontKeeper, 0, 0);

        tqNative::ShowWindow(window, tqNative::kShowNormal);
        if (kind == ePVMControlEdit)
            tqNative::SetFocus(window);
        return 0;
    }
    catch (...)
    {
        ZLOG(6, "native control creation failed with an exception");
        return eGenericErr;
    }
}

// Copies of a record share its dispatcher pointer, so only one of them may be disposed. The
// pointers are cleared in this record alone, which leaves nothing to delete if it is disposed
// again.
int DisposePVMControl(PVMControl& control)
{
    return RunGuarded([&]() -> int {
        const Handle window = tqNative::PointerToHandle(control.m_pNativeWindow);
        if (tqNative::IsWindow(window))
        {
            // Only edits carry this property; for other kinds the result is zero and the procedure
            // is left as it is. Restoring it and clearing the user data before DestroyWindow keeps
            // the messages of the destruction from reaching the record through the edit handler.
            const std::uintptr_t original = tqNative::RemoveProp(window, "EditBoxSubClassing");
            if (original)
                tqNative::SetWindowProcedure(window, reinterpret_cast<tqNative::WndProcFn>(original));
            tqNative::SetWindowUserData(window, 0);
            tqNative::DestroyWindow(window);
        }
        // The dispatcher goes last, once the window that could still send it events has been
        // destroyed.
        delete control.m_pDispatcher;
        control.m_pDispatcher = nullptr;
        control.m_pNativeWindow = nullptr;
        return 0;
    });
}

int ControlFontHolders()
{
    auto& fonts = Fonts();
    std::lock_guard<std::mutex> lock(fonts.mutex);
    return static_cast<int>(fonts.byControl.size());
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
