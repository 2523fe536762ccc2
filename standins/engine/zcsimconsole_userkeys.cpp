// The console's user keys as the test interface and the engine road see them: a key assigned by
// the program is stored and, when its record changed, reported back on the notification thread;
// a key press is raised on that thread as the console's hardware would.
#include "simviews.h"
#include "zcsimconsole.h"
#include "zctx_app_interface.h"

void ZCSimConsole::OnUserKeyCommand(const ZSSurfaceCommand& command)
{
    uint16_t key = 0;
    if (!m_UserKeys.OnCommand(command, key))
        return;
    const std::vector<uint8_t> record = m_UserKeys.Record(key);
    m_Notifier.Enqueue([key, record](ZCTx_App_Interface* client) {
        // The record's bytes are the key record's wire layout.
        client->AssignUserKeyFromSurface(ZTUserKey(ZCSimUserKeys::kKeySet, key),
                                         *reinterpret_cast<const ZSUserKeyData*>(record.data()));
    });
}

void ZCSimConsole::PressUserKey(uint16_t key, bool released)
{
    m_Notifier.Enqueue([key, released](ZCTx_App_Interface* client) {
        const ZTUserKey userKey(ZCSimUserKeys::kKeySet, key);
        if (released)
            client->NotifyUserKeyReleased(userKey);
        else
            client->NotifyUserKeyPressed(userKey);
    });
}

std::vector<uint8_t> ZCSimConsole::StoredUserKey(uint16_t key)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_UserKeys.Record(key);
}

bool ZCSimConsole::StoredControl(const std::array<int32_t, 6>& reference, double& value)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (const ZCSimControlStore::ZSEntry* entry = m_Controls.Find(reference))
    {
        value = entry->m_Value;
        return true;
    }
    return false;
}

uint16_t ZCSimConsole::CurrentView()
{
    return SimViews_CurrentView();
}
