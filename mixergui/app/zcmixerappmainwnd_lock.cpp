// The main window's console lock, tempo and clock. The lock: the top bar's lock button, the
// engine's lock toggle and the lock options' changes; the engine keeps the password and checks the
// unlock request's text, the window only asks for it (zclockpassword.h) and never compares or keeps
// it. The tempo: the LED's half-beat blink and tap tempo. The clock: the one-second tick.
#include "zcmixerappmainwnd.h"

#include <QThread>
#include <QTime>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "itopbar.h"
#include "utils/zlog.h"
#include "zclockpassword.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"

int ZCMixerAppMainWnd::LockConsole(bool lock)
{
    if (!lock)
    {
        tqMixerNS::ZSMixerParamLockOptions options;
        if (GetMixerParam(&options) != 0 || options.m_PasswordEnabled != 0)
        {
            ShowTab(0);
            // The press turned the padlock open, but the console stays locked until it accepts the
            // password: the padlock shows that while the password is asked for.
            if (m_pTopBar)
                m_pTopBar->SetLockChecked(true);
            return tqMixerAppUtils::UnlockWithPassword(*this, this);
        }
    }
    return tqMixerAppUtils::SendLockRequest(*this, lock, QString());
}

void ZCMixerAppMainWnd::OnTopBarLockButtonPressed(bool newLock)
{
    tqMixerNS::ZSMixerParamLockOptions options;
    const bool read = GetMixerParam(&options) == 0;
    if (newLock && !(read && options.HasLockOptions()))
    {
        emit GetEvents().consoleLockStatus(false);  // nothing to lock: the button goes back
        return;
    }
    if (!read)
    {
        emit GetEvents().consoleLockStatus(true);
        return;
    }
    if (QThread::currentThread() != thread())
    {
        ZLOG(6, "must be in main thread to call LockConsole()");
        return;
    }
    if (LockConsole(newLock) != 0)
    {
        emit GetEvents().consoleLockStatus(!newLock);
        return;
    }
    const bool surfaceLocked = newLock && options.m_LockSurface != 0;
    emit GetEvents().surfaceLockStatus(surfaceLocked);
    emit GetEvents().consoleLockStatus(newLock);
    ZLOG(4, "Top Bar: Lock " << (newLock ? "on" : "off"));
    if (surfaceLocked)
    {
        if (m_pTopBar)
            m_pTopBar->ShowLockPage();
    }
    else
    {
        SendViewChangeRequest(m_CurrentView[0]);
    }
}

void ZCMixerAppMainWnd::OnToggleLockMixer()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    if (GetMixerParam(&options) == 0 && options.m_LockSurface != 0 && m_pTopBar)
        OnTopBarLockButtonPressed(!m_pTopBar->IsLocked());
}

void ZCMixerAppMainWnd::OnMixerSettingsLockOptionChanged()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    if (GetMixerParam(&options) != 0)
        return;
    if (m_pTopBar)
        m_pTopBar->SetLockChecked(options.m_IsLocked != 0);
    if (options.m_IsLocked == 0)
        emit GetEvents().consoleLockStatus(false);
}

void ZCMixerAppMainWnd::RestoreLockState()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    if (GetMixerParam(&options) != 0 || options.m_IsLocked == 0)
        return;
    const bool surfaceLocked = options.m_LockSurface != 0;
    if (m_pTopBar)
        m_pTopBar->SetLockChecked(true);
    emit GetEvents().surfaceLockStatus(surfaceLocked);
    emit GetEvents().consoleLockStatus(true);
    if (surfaceLocked && m_pTopBar)
        m_pTopBar->ShowLockPage();
}

// ---- Tempo --------------------------------------------------------------------------------------

namespace
{

constexpr uint16_t kTempoControl = 4;

// Seconds of a monotonic clock, in whole milliseconds.
double MonotonicSeconds()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<double>(ms.count()) / 1000.0;
}

} // namespace

void ZCMixerAppMainWnd::OnTempoChanged(double dValue)
{
    // Not above 0 takes in a value that is not a number as well.
    if (!(dValue > 0.0))
    {
        ZLOG(4, "tempo value must be > 0");
        return;
    }
    // The LED is on for half a beat and off for half a beat.
    m_TempoLedTimer.start(static_cast<int>(60000.0 / dValue * 0.5));
}

void ZCMixerAppMainWnd::BroadcastTempoLed(bool bLedOn)
{
    SendRackEvent(kTempoControl, 1, 0xFFFF, bLedOn ? 1.0 : 0.0);  // id3 1: the LED
}

void ZCMixerAppMainWnd::SendTempoTap()
{
    SendRackEvent(kTempoControl, 0, 0xFFFF, 1.0);  // id3 0: the tap flash
}

int ZCMixerAppMainWnd::TapTempo()
{
    ZSTapTempo& tap = m_TapTempo;
    const double now = m_TapClock ? m_TapClock() : MonotonicSeconds();
    const double gap = now - tap.m_LastTap;
    if (gap > tap.m_LongestGapSeconds)
    {
        // A pause: this tap starts a new measure.
        tap.m_TapCount = 1;
        tap.m_IntervalSum = 0.0;
    }
    else
    {
        tap.m_IntervalSum += gap;
        ++tap.m_TapCount;
    }
    tap.m_LastTap = now;
    int result = 0;
    if (tap.m_TapCount >= tap.m_MinTaps)
    {
        // Taps within one millisecond are as fast as taps can count: the maximum.
        double tempo = tap.m_IntervalSum > 0.0 ? (tap.m_TapCount - 1) / tap.m_IntervalSum * 60.0 : tap.m_Max;
        if (tap.m_Step > 0.0)
            tempo = std::trunc(tempo / tap.m_Step + 0.5) * tap.m_Step;
        tqMixerNS::ZSMixerParamDouble param(tqMixerNS::eMixerParamType_MixerSettingTempo);
        param.m_DoubleValue = tempo < tap.m_Min ? tap.m_Min : std::min(tempo, tap.m_Max);
        result = SetMixerParam(&param);
    }
    SendTempoTap();
    return result;
}

// ---- Clock --------------------------------------------------------------------------------------

void ZCMixerAppMainWnd::DisplaySystemClockTimeSavePositions()
{
    if (!IsDisplayingMTC())
        emit GetEvents().midiTimeCodeChanged(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    SaveWindowPositions();
    tqMixerAppUtils::FindDAWWindow(m_KeyForwarder);
    m_pClockTimer->start(kClockIntervalMs);
}
