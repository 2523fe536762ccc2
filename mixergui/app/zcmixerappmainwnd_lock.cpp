// The main window's console lock, tempo and clock. The lock: the top bar's lock button, the
// engine's lock toggle and the lock options' changes (the lock itself is the services'
// LockConsole). The tempo: the LED's half-beat blink. The clock: the one-second tick.
#include "zcmixerappmainwnd.h"

#include <QThread>
#include <QTime>

#include "itopbar.h"
#include "utils/zlog.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"

void ZCMixerAppMainWnd::OnTopBarLockButtonPressed(bool newLock)
{
    tqMixerNS::ZSMixerParamLockOptions options;
    const bool read = Services().GetMixerParam(&options) == 0;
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
        ZLOG(6, "must be in main thread to call Services().LockConsole()");
        return;
    }
    if (Services().LockConsole(newLock) != 0)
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
    if (Services().GetMixerParam(&options) == 0 && options.m_LockSurface != 0 && m_pTopBar)
        OnTopBarLockButtonPressed(!m_pTopBar->IsLocked());
}

void ZCMixerAppMainWnd::OnMixerSettingsLockOptionChanged()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    if (Services().GetMixerParam(&options) != 0)
        return;
    if (m_pTopBar)
        m_pTopBar->SetLockChecked(options.m_IsLocked != 0);
    if (options.m_IsLocked == 0)
        emit GetEvents().consoleLockStatus(false);
}

void ZCMixerAppMainWnd::RestoreLockState()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    if (Services().GetMixerParam(&options) != 0 || options.m_IsLocked == 0)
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
}  // namespace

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
    Services().SendRackEvent(kTempoControl, 1, 0xFFFF, bLedOn ? 1.0 : 0.0);  // id3 1: the LED
}

// ---- Clock --------------------------------------------------------------------------------------

void ZCMixerAppMainWnd::DisplaySystemClockTimeSavePositions()
{
    if (!Services().IsDisplayingMTC())
        emit GetEvents().midiTimeCodeChanged(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    SaveWindowPositions();
    tqMixerAppUtils::FindDAWWindow(m_KeyForwarder);
    m_pClockTimer->start(kClockIntervalMs);
}
