// The console's user keys as the test interface and the engine road see them: a key assigned by
// the program is stored and, when its record changed, reported back on the notification thread;
// the stored keys of an earlier run are announced to a program that starts; a key press or a
// request for the key menu is raised on that thread as the console's hardware would.
#include <algorithm>
#include <cstring>

#include "simviews.h"
#include "utils/zlog.h"
#include "zcsimconsole.h"
#include "zcsimpatch.h"
#include "zctx_app_interface.h"
#include "zemixercontrolids.h"
#include "zsmixerparambasic.h"
#include "zssurfacecommand.h"
#include "zssurfaceevent.h"
#include "zsuserkeysurfacecontrolinfo.h"

namespace {
// The control a key's record is told on, and the one a key-menu request comes from.
constexpr uint16_t kKeyInfoId1 = 1;
constexpr uint16_t kKeyMenuSubView = 6;
constexpr uint16_t kKeyMenuId = 11;

void NotifyInfo(ZCTx_App_Interface* client, ZSUserKeySurfaceControlInfo& info)
{
    ZSNotificationWrapper wrapper{&info, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
    client->NotifySurface(&wrapper);
}
}  // namespace

void ZCSimConsole::SeedUserKeys(const ZSSimFixture& fixture)
{
    SeedStateFile(m_UserKeys, "user keys", "user-key state", fixture.m_UserKeyStateFile);
}

void ZCSimConsole::OnUserKeyCommand(const ZSSurfaceCommand& command)
{
    uint16_t key = 0;
    if (!m_UserKeys.OnCommand(command, key))
    {
        TellUserKeyRefusal();
        return;
    }
    const std::vector<uint8_t> record = m_UserKeys.Record(key);
    m_Notifier.Enqueue([key, record](ZCTx_App_Interface* client) {
        // The record's bytes are the key record's wire layout.
        client->AssignUserKeyFromSurface(ZTUserKey(ZCSimUserKeys::kKeySet, key),
                                         *reinterpret_cast<const ZSUserKeyData*>(record.data()));
    });
}

bool ZCSimConsole::TellUserKeyRefusal()
{
    const std::string refused = m_UserKeys.TakeRefusal();
    if (refused.empty())
        return false;
    TellUser("The user key was not set: " + refused + ". The key keeps what it held.");
    return true;
}

void ZCSimConsole::EnqueueStoredUserKeys()
{
    // Each key twice over: as an assignment the program's key handler stores, and as the key's
    // information, which the views that show the keys read.
    for (uint16_t key : m_UserKeys.StoredKeys())
    {
        const std::vector<uint8_t> record = m_UserKeys.Record(key);
        m_Notifier.Enqueue([key, record](ZCTx_App_Interface* client) {
            client->AssignUserKeyFromSurface(ZTUserKey(ZCSimUserKeys::kKeySet, key),
                                             *reinterpret_cast<const ZSUserKeyData*>(record.data()));
            ZSUserKeySurfaceControlInfo info;
            info.m_ControlID.m_ViewID.m_View = ZCSimUserKeys::kKeysView;
            info.m_ControlID.m_ViewID.m_SubView = ZCSimUserKeys::kKeysSubView;
            info.m_ControlID.m_Path[0] = kKeyInfoId1;
            info.m_ControlID.m_Path[4] = static_cast<uint16_t>(ZCSimUserKeys::kFirstKeyId + key);
            info.m_Value = key;
            info.m_KeyRow = ZCSimUserKeys::kKeySet;
            info.m_KeyColumn = key;
            std::memcpy(info.m_KeyRecord, record.data(), sizeof info.m_KeyRecord);
            NotifyInfo(client, info);
        });
    }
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

void ZCSimConsole::ShowUserKeyMenu(int32_t row, uint16_t column, int32_t x, int32_t y)
{
    m_Notifier.Enqueue([row, column, x, y](ZCTx_App_Interface* client) {
        ZSUserKeySurfaceControlInfo info;
        info.m_ControlID.m_ViewID.m_View = ZCSimUserKeys::kKeysView;
        info.m_ControlID.m_ViewID.m_SubView = kKeyMenuSubView;
        info.m_ControlID.m_Path[0] = kKeyInfoId1;
        info.m_ControlID.m_Path[4] = kKeyMenuId;
        info.m_KeyRow = row;
        info.m_KeyColumn = column;
        info.m_X = x;
        info.m_Y = y;
        NotifyInfo(client, info);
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

namespace {
// A view-mode command: the mode, the application's surface (6), the view, 1.
constexpr int32_t kCustomLayerMode = 11;
constexpr int32_t kAppSurface = 6;
// The clear event: on a mixer view, id1 4 with value kind 15.
constexpr uint16_t kClearLayersId = 4;
}  // namespace

bool ZCSimConsole::OnViewModeCommand(const ZSSurfaceCommand& command)
{
    if (command.m_Command != kCustomLayerMode || command.m_Param1 != kAppSurface || command.m_Param2 < 0 ||
        command.m_Param2 >= static_cast<int32_t>(m_CustomLayerShown.size()))
        return false;
    bool& shown = m_CustomLayerShown[static_cast<std::size_t>(command.m_Param2)];
    shown = !shown;
    return true;
}

bool ZCSimConsole::OnClearCustomLayersEvent(const ZSSurfaceEvent& event)
{
    const uint16_t view = event.m_ControlID.m_ViewID.m_View;
    if (view >= m_CustomLayerShown.size() || event.m_ControlID.m_Path[0] != kClearLayersId ||
        event.m_ValueType != tqMixerNS::eSurfaceValue_ClearLayers)
        return false;
    m_CustomLayerShown[view] = false;
    return true;
}

bool ZCSimConsole::CustomLayerShown(uint16_t view)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return view < m_CustomLayerShown.size() && m_CustomLayerShown[view];
}

int ZCSimConsole::TracksOfType(int32_t trackType) const
{
    tqMixerNS::ZSMixerParamNumTracksOfType count(trackType);
    ZCSimPatch::AnswerTrackCount(count, Inputs());
    // The console's one talkback is no channel of the mixer configuration, yet it can be made the
    // current channel (the top bar's talkback button), and then its name is read like any other.
    constexpr int32_t kTalkback = 8;
    return trackType == kTalkback ? std::max(count.m_Value, 1) : count.m_Value;
}
