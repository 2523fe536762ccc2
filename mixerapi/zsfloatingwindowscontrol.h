// The mixer-control records of plug-in windows: the 624-byte floating-window control through which
// the program tells the engine what happened to a floating plug-in window (opened, moved, closed by
// the user, closed), and the 480-byte plug-in view request that asks the engine to show a channel's
// plug-in slot. Both are value controls with extra fields after the plain 460 bytes.
#pragma once

#include <cstdint>

#include "zsmixercontrol.h"

namespace tqMixerNS {

// The floating-window controls (the control number at offset 52).
enum ZEControlID_FloatWnd : int32_t
{
    eControlID_FloatWnd_Opened = 0,         // the program has made the window
    eControlID_FloatWnd_State = 5,          // position, size or always-on-top changed
    eControlID_FloatWnd_ClosedByUser = 7,   // the user asked to close it (value 2.0: all of a track type)
    eControlID_FloatWnd_CloseConfirmed = 8  // the program has closed it at the engine's request
};

#pragma pack(push, 1)

struct ZSFloatingWindowsControl : ZSMixerControl
{
    static constexpr int32_t kControlKind = 8;
    static constexpr int32_t kSection = 19;
    static constexpr int32_t kNoPosition = -9999;
    // The value that asks for a close of every window of the control's track type.
    static constexpr double kCloseAllOfTrackType = 2.0;

    int32_t m_X = kNoPosition;  // the plug-in area's top-left corner, global
    int32_t m_Y = kNoPosition;
    int32_t m_OffsetX = kNoPosition;  // from the main window's CHANNEL page
    int32_t m_OffsetY = kNoPosition;
    int32_t m_Width = 0;  // the plug-in area's size
    int32_t m_Height = 0;
    uint64_t m_NativeWindow = 0;  // the plug-in area's native window
    uint8_t m_FlagA = 1;
    uint8_t m_FlagB = 0;
    uint8_t m_AlwaysOnTop = 0;
    uint8_t m_Reserved[128] = {};
    uint8_t m_Last = 0;

    ZSFloatingWindowsControl() : ZSMixerControl(624, kControlKind)
    {
        m_ControlRef.m_Section = kSection;
        m_ControlRef.m_Element = 0;  // the plug-in slot
        m_Scope = -1;
        m_ScopeExtra = -1;
    }
};

// Shows a plug-in slot of a channel (control kind 7): section and slot in the reference, value 1.0;
// the reference's head carries 7 in its upper half.
struct ZSPluginViewControl : ZSMixerControl
{
    static constexpr int32_t kControlKind = 7;

    int32_t m_FieldA = 0;
    int32_t m_FieldB = 0;
    int32_t m_FieldC = 0;
    int32_t m_FieldD = 0;
    int32_t m_FieldE = 0;

    ZSPluginViewControl() : ZSMixerControl(480, kControlKind) { m_ControlRef.m_Size = 32 | (uint64_t{7} << 32); }
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSFloatingWindowsControl, 624);
ZS_ASSERT_OFFSET(ZSFloatingWindowsControl, m_X, 460)
ZS_ASSERT_OFFSET(ZSFloatingWindowsControl, m_Y, 464)
ZS_ASSERT_OFFSET(ZSFloatingWindowsControl, m_OffsetX, 468)
ZS_ASSERT_OFFSET(ZSFloatingWindowsControl, m_OffsetY, 472)
ZS_ASSERT_OFFSET(ZSFloatingWindowsControl, m_Width, 476)
ZS_ASSERT_OFFSET(ZSFloatingWindowsControl, m_Height, 480)
ZS_ASSERT_OFFSET(ZSFloatingWindowsControl, m_NativeWindow, 484)
ZS_ASSERT_OFFSET(ZSFloatingWindowsControl, m_FlagA, 492)
ZS_ASSERT_OFFSET(ZSFloatingWindowsControl, m_AlwaysOnTop, 494)
ZS_ASSERT_OFFSET(ZSFloatingWindowsControl, m_Last, 623)
ZS_ASSERT_SIZE(ZSPluginViewControl, 480);
ZS_ASSERT_OFFSET(ZSPluginViewControl, m_FieldA, 460)
ZS_ASSERT_OFFSET(ZSPluginViewControl, m_FieldC, 468)
ZS_ASSERT_OFFSET(ZSPluginViewControl, m_FieldE, 476)

}  // namespace tqMixerNS
