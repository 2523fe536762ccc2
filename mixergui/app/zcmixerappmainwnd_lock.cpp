// The main window's console lock: the top bar's lock button, the engine's lock toggle and the
// lock options' changes. The engine keeps the password and checks the unlock request's text; the
// window only asks for it (zclockpassword.h) and never compares or keeps it.
#include "zcmixerappmainwnd.h"

#include <QThread>

#include "itopbar.h"
#include "utils/zlog.h"
#include "zclockpassword.h"
#include "zsmixerparamconfig.h"

int ZCMixerAppMainWnd::LockConsole(bool lock)
{
    if (!lock)
    {
        tqMixerNS::ZSMixerParamLockOptions options;
        if (GetMixerParam(&options) != 0 || options.m_PasswordEnabled != 0)
        {
            ShowTab(0);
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
        emit consoleLockStatus(false);  // nothing to lock: the button goes back
        return;
    }
    if (!read)
    {
        emit consoleLockStatus(true);
        return;
    }
    if (QThread::currentThread() != thread())
    {
        ZLOG(6, "must be in main thread to call LockConsole()");
        return;
    }
    if (LockConsole(newLock) != 0)
    {
        emit consoleLockStatus(!newLock);
        return;
    }
    const bool surfaceLocked = newLock && options.m_LockSurface != 0;
    emit surfaceLockStatus(surfaceLocked);
    emit consoleLockStatus(newLock);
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
        emit consoleLockStatus(false);
}

void ZCMixerAppMainWnd::RestoreLockState()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    if (GetMixerParam(&options) != 0 || options.m_IsLocked == 0)
        return;
    const bool surfaceLocked = options.m_LockSurface != 0;
    if (m_pTopBar)
        m_pTopBar->SetLockChecked(true);
    emit surfaceLockStatus(surfaceLocked);
    emit consoleLockStatus(true);
    if (surfaceLocked && m_pTopBar)
        m_pTopBar->ShowLockPage();
}
