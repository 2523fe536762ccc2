// The window's user-key operations: they pass to the user-key handler, and a pressed key runs in
// the user keys' helper (zcmainwnduserkeys.h) on the GUI thread.
#include "zcmixerappmainwnd.h"

#include <QThread>

#include "zcenginelink.h"
#include "zcmainwndservices.h"
#include "zcmainwnduserkeys.h"
#include "zcnotificationroad.h"
#include "zcuserkeyhandler.h"
#include "zsuserkeydata.h"

ZCMainWndUserKeys& ZCMixerAppMainWnd::GetUserKeys() const { return Services().UserKeys(); }

void ZCMixerAppMainWnd::SetUserKeyHandler(ZCUserKeyHandler* handler)
{
    m_pUserKeyHandler = handler;
    // The road answers a console's key on the engine's thread at once, from the functions it is
    // told here as the keys are assigned.
    if (handler)
        connect(handler, &ZCUserKeyHandler::userKeyItemSelected, this, [this](const ZTUserKey& key, int) {
            if (m_pUserKeyHandler)
                m_pRoad->SetUserKeyFunction(key, m_pUserKeyHandler->GetUserKeyData(key).m_Function);
        });
    GetUserKeys().CreateKeyboardHook();
}

// A key from the console arrives on an engine thread and is run on the GUI thread through the
// notification road, like F1 to F8 from the keyboard: the engine thread gets its answer at once.
bool ZCMixerAppMainWnd::NotifyUserKeyPressed(const ZTUserKey& key)
{
    if (QThread::currentThread() != thread())
        return m_pRoad->NotifyUserKeyPressed(key);
    return GetUserKeys().Run(key, false);
}

bool ZCMixerAppMainWnd::NotifyUserKeyReleased(const ZTUserKey& key)
{
    if (QThread::currentThread() != thread())
        return m_pRoad->NotifyUserKeyReleased(key);
    return GetUserKeys().Run(key, true);
}

void ZCMixerAppMainWnd::AssignUserKey(const ZTUserKey& key, const ZSUserKeyData& data, bool fromSurface)
{
    Q_ASSERT_X(m_pUserKeyHandler != nullptr, "AssignUserKey", "pKeyHandler != 0");
    if (m_pUserKeyHandler)
        m_pUserKeyHandler->AssignUserKey(key, data, fromSurface ? eUserKeyDataSource_Engine : eUserKeyDataSource_Menu);
}

ZSUserKeyData ZCMixerAppMainWnd::GetUserKeyData(const ZTUserKey& key)
{
    return m_pUserKeyHandler ? m_pUserKeyHandler->GetUserKeyData(key) : ZSUserKeyData();
}

QMenu* ZCMixerAppMainWnd::PrepareUserKeyMenu(QMenu*, const ZTUserKey& key)
{
    if (!m_pUserKeyHandler)
        return nullptr;
    m_pUserKeyHandler->PrepareKeyMenu(key);
    return m_pUserKeyHandler->KeyMenu();
}

void ZCMixerAppMainWnd::UpdateUserKeyTexts(ZTUserKeyTexts& texts)
{
    if (m_pUserKeyHandler && m_pLink->IsConnected())
        m_pUserKeyHandler->UpdateUserKeyTexts(texts);
}

void ZCMixerAppMainWnd::HelperUpdateUserKeyTexts(ZTUserKeyTexts& texts) { UpdateUserKeyTexts(texts); }
int ZCMixerAppMainWnd::ClearSolo() { return GetUserKeys().ClearSolo(); }
int ZCMixerAppMainWnd::SetTalkBackActive(bool on) { return GetUserKeys().SetTalkBackActive(on); }
void ZCMixerAppMainWnd::StepCurrentChannel(int step) { GetUserKeys().StepCurrentChannel(step); }
