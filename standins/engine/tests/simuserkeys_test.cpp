// The console's user keys: a key set by the user-key command is stored and reported back once,
// kept across a restart and announced to the program that starts; a press or a key-menu request
// is raised on the notification thread; the controls the key functions toggle and the names of
// the channels the key menus list exist before anything wrote them.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "simconsoletestsupport.h"
#include "zcsimuserkeys.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecommand.h"
#include "zsuserkeysurfacecontrolinfo.h"

namespace {

// Keeps what the console reports about user keys.
class ZCUserKeyClient : public ZCRecordingClient
{
public:
    int AssignUserKeyFromSurface(const ZTUserKey& key, const ZSUserKeyData& data) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&data);
        m_Assigned.emplace_back(key, std::vector<uint8_t>(bytes, bytes + ZCSimUserKeys::kRecordSize));
        return 0;
    }
    bool NotifyUserKeyReleased(const ZTUserKey& key) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Released.push_back({key, std::this_thread::get_id()});
        return true;
    }
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        if (n->m_Family == ZSNotificationWrapper::eFamilySurfaceControlInfo)
            if (const auto* info = dynamic_cast<const ZSUserKeySurfaceControlInfo*>(
                    static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload)))
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Infos.push_back(*info);
                return 0;
            }
        return ZCRecordingClient::NotifySurface(n);
    }
    void Forget()
    {
        Clear();
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Assigned.clear();
        m_Released.clear();
        m_Infos.clear();
    }
    std::vector<ZSUserKeySurfaceControlInfo> Infos()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Infos;
    }
    std::vector<std::pair<ZTUserKey, std::vector<uint8_t>>> Assigned()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Assigned;
    }
    std::vector<std::pair<ZTUserKey, std::thread::id>> Released()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Released;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::pair<ZTUserKey, std::vector<uint8_t>>> m_Assigned;
    std::vector<std::pair<ZTUserKey, std::thread::id>> m_Released;
    std::vector<ZSUserKeySurfaceControlInfo> m_Infos;
};

ZSSurfaceUserKeyCommand KeyCommand(int32_t keySet, double key, int32_t function, const char* shortText)
{
    ZSSurfaceUserKeyCommand c;
    c.m_Command = 37;
    c.m_Param1 = 6;
    c.m_Param2 = keySet;
    c.m_Param3 = 0;
    c.m_Value = key;
    c.m_KeyFunction = function;
    std::strcpy(c.m_Names[1], shortText);
    return c;
}

class SimUserKeys : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        ASSERT_EQ(StartEngine(), 0);
        // After the start, which registers the fixture's own client.
        ZCRx_App::SetNotificationClient(&m_Keys);
    }
    ZCUserKeyClient m_Keys;
};

}  // namespace

TEST_F(SimUserKeys, AssignedKeyIsStoredAndReportedBackOnlyWhenItChanged)
{
    ZSSurfaceUserKeyCommand command = KeyCommand(5, 2, 24, "TALK");
    ASSERT_EQ(m_pRx->SendInterMapSurfaceCommand(&command), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    const std::vector<uint8_t> stored = m_pApi->StoredUserKey(2);
    ASSERT_EQ(stored.size(), 146u);
    EXPECT_EQ(std::memcmp(stored.data(), reinterpret_cast<const uint8_t*>(&command) + 157, 146), 0);
    auto assigned = m_Keys.Assigned();
    ASSERT_EQ(assigned.size(), 1u);
    EXPECT_EQ(assigned[0].first, ZTUserKey(5, 2));
    EXPECT_EQ(assigned[0].second, stored);

    // The program echoes the report with the same record: the console says nothing more, so the
    // two sides never ping-pong.
    ASSERT_EQ(m_pRx->SendInterMapSurfaceCommand(&command), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    EXPECT_EQ(m_Keys.Assigned().size(), 1u);
}

TEST_F(SimUserKeys, CommandsForOtherSetsKeysOrKindsAreOnlyRecorded)
{
    for (ZSSurfaceUserKeyCommand c : {KeyCommand(4, 0, 24, "x"), KeyCommand(5, 8, 24, "x"), KeyCommand(5, -1, 24, "x"),
                                      KeyCommand(5, 1.5, 24, "x")})
        ASSERT_EQ(m_pRx->SendInterMapSurfaceCommand(&c), 0);
    ZSSurfaceUserKeyCommand other = KeyCommand(5, 1, 24, "x");
    other.m_Param1 = 5;
    ASSERT_EQ(m_pRx->SendInterMapSurfaceCommand(&other), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    EXPECT_TRUE(m_Keys.Assigned().empty());
    for (uint16_t key = 0; key < 8; ++key)
        EXPECT_TRUE(m_pApi->StoredUserKey(key).empty()) << key;
}

TEST_F(SimUserKeys, KeyPressIsRaisedOnTheNotificationThread)
{
    m_pApi->PressUserKey(6, false);
    m_pApi->PressUserKey(6, true);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    ASSERT_EQ(m_Keys.Keys().size(), 1u);
    EXPECT_EQ(m_Keys.Keys()[0], ZTUserKey(5, 6));
    const auto released = m_Keys.Released();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].first, ZTUserKey(5, 6));
    EXPECT_EQ(released[0].second, m_pApi->NotificationThreadId());
}

TEST_F(SimUserKeys, ControlsTheKeysToggleReadAsZeroUntilWritten)
{
    tqMixerNS::ZSMixerControl mute;
    mute.m_ControlRef.m_TrackType = 0;
    mute.m_ControlRef.m_TrackIndex = 3;
    mute.m_ControlRef.m_Section = 7;
    mute.m_ControlRef.m_Param = 11;
    mute.m_Value = 5.0;
    ASSERT_EQ(m_pRx->GetMixerStruct(&mute), 0);
    EXPECT_EQ(mute.m_Value, 0.0);
    double value = -1.0;
    EXPECT_FALSE(m_pApi->StoredControl({0, 3, 7, -1, -1, 11}, value));
    mute.m_Value = 1.0;
    ASSERT_EQ(m_pRx->SetMixerStruct(&mute), 0);
    ASSERT_TRUE(m_pApi->StoredControl({0, 3, 7, -1, -1, 11}, value));
    EXPECT_EQ(value, 1.0);
    // A control no key function reads is still not modelled.
    tqMixerNS::ZSMixerControl other;
    other.m_ControlRef.m_TrackType = 0;
    other.m_ControlRef.m_TrackIndex = 3;
    other.m_ControlRef.m_Section = 7;
    other.m_ControlRef.m_Param = 12;
    EXPECT_NE(m_pRx->GetMixerStruct(&other), 0);
}

TEST(SimUserKeyControls, KnownRoles)
{
    EXPECT_TRUE(ZCSimUserKeys::IsKeyControl({16, 1, 7, -1, -1, 11}));  // mute all outputs
    EXPECT_TRUE(ZCSimUserKeys::IsKeyControl({8, 0, 14, -1, -1, 0}));   // talk
    EXPECT_TRUE(ZCSimUserKeys::IsKeyControl({8, 0, 14, -1, -1, 2}));   // all presets
    EXPECT_TRUE(ZCSimUserKeys::IsKeyControl({0, 5, 0, 1, 1, 18}));     // virtual gain
    EXPECT_FALSE(ZCSimUserKeys::IsKeyControl({8, 0, 14, -1, -1, 3}));
    EXPECT_FALSE(ZCSimUserKeys::IsKeyControl({-1, -1, 7, -1, -1, 11}));
}

// The key menus list their channels by the track types the console names: every kind of channel a
// key acts on, the mains and the cue among them; the plug-in windows' list and any other category
// are lists of their own.
TEST_F(SimUserKeys, EachCategoryListsItsTrackTypes)
{
    const std::pair<int, std::vector<int32_t>> cases[] = {
        {7, {0, 1, 2, 6, 12, 3, 4, 5, 7}},
        {10, {0, 1, 2, 3}},
        {3, {}},
    };
    for (const auto& c : cases)
    {
        tqMixerNS::ZSMixerParamTrackTypes types(c.first);
        ASSERT_EQ(m_pRx->GetMixerStruct(&types), 0) << c.first;
        EXPECT_EQ(std::vector<int32_t>(types.m_TrackTypes, types.m_TrackTypes + types.GetNumTrackTypes()), c.second)
            << c.first;
    }
}

// The names the key menus and the top bar list: a stored name, else the default of the track's
// type, and none for a track the configuration does not hold or a type without a default.
TEST_F(SimUserKeys, ChannelNamesAreAnsweredWithDefaultsUntilStored)
{
    struct ZSCase
    {
        int32_t m_Type, m_Index;
        int m_Result;
        const char* m_Name;
    };
    const ZSCase cases[] = {
        {0, 0, 0, "Ch 1"},
        {0, 31, 0, "Ch 32"},
        {1, 7, 0, "Grp 8"},
        {2, 15, 0, "Aux 16"},
        {6, 0, 0, "Mtx 1"},
        {12, 2, 0, "DCA 3"},
        {0, 32, -1, nullptr},  // the fixture holds 32 inputs
        {1, 8, -1, nullptr},
        {0, -1, -1, nullptr},
        {13, 0, -1, nullptr},  // mute groups have no default
        // The console holds one of each main and the cue: named without a number, and no second.
        {3, 0, 0, "L-R"},
        {4, 0, 0, "Center"},
        {5, 0, 0, "Mono"},
        {7, 0, 0, "Cue"},
        {3, 1, -1, nullptr},
        // The one talkback, which the top bar can make current though the configuration lists none.
        {8, 0, 0, "Talk 1"},
        {8, 1, -1, nullptr},
    };
    for (const ZSCase& c : cases)
    {
        tqMixerNS::ZSMixerControl name;
        name.SetTrackID({c.m_Type, c.m_Index});
        name.m_ControlRef.m_Section = 8;
        const int result = m_pRx->GetMixerControl(&name);
        if (c.m_Name == nullptr)
        {
            EXPECT_NE(result, 0) << c.m_Type << "/" << c.m_Index << " read as " << name.m_Text;
            continue;
        }
        ASSERT_EQ(result, 0) << c.m_Type << "/" << c.m_Index;
        EXPECT_STREQ(name.m_Text, c.m_Name);
    }
    // A stored name stands over the default; a name control with sub-indices is another control.
    tqMixerNS::ZSMixerControl renamed;
    renamed.SetTrackID({0, 2});
    renamed.m_ControlRef.m_Section = 8;
    tqMixerNS::CopyTextField(renamed.m_Text, sizeof renamed.m_Text, "Kick");
    ASSERT_EQ(m_pRx->SetMixerControl(&renamed), 0);
    std::memset(renamed.m_Text, 0, sizeof renamed.m_Text);
    ASSERT_EQ(m_pRx->GetMixerControl(&renamed), 0);
    EXPECT_STREQ(renamed.m_Text, "Kick");
    tqMixerNS::ZSMixerControl other;
    other.SetTrackID({0, 3});
    other.m_ControlRef.m_Section = 8;
    other.m_ControlRef.m_Param = 1;
    EXPECT_NE(m_pRx->GetMixerControl(&other), 0);
}

TEST_F(SimUserKeys, AKeyMenuRequestCarriesTheKeyAndThePoint)
{
    m_pApi->ShowUserKeyMenu(5, 3, 120, 45);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    const auto infos = m_Keys.Infos();
    ASSERT_EQ(infos.size(), 1u);
    const ZSUserKeySurfaceControlInfo& info = infos[0];
    EXPECT_EQ(info.m_Size, 376u);
    EXPECT_EQ(info.m_ControlID.m_ViewID.m_View, 5);
    EXPECT_EQ(info.m_ControlID.m_ViewID.m_SubView, 6);
    EXPECT_NE(info.m_ControlID.m_Path[0], 0);
    EXPECT_EQ(info.m_ControlID.m_Path[4], 11);
    EXPECT_EQ(info.m_KeyRow, 5);
    EXPECT_EQ(info.m_KeyColumn, 3);
    EXPECT_EQ(info.m_X, 120);
    EXPECT_EQ(info.m_Y, 45);
    EXPECT_EQ(info.m_pParentWidget, nullptr);
}

// Keys kept in a state file between runs of the console.
class SimUserKeysRestart : public ZCSimConsoleTest
{
protected:
    std::string StateFile() const { return m_Home + "/data/userkeys.yaml"; }
    int Start()
    {
        m_pApi->UseFixtureText("fixture: 1\nuser_keys: {state_file: \"{data}/userkeys.yaml\"}\n");
        const int result = StartEngine();
        if (result == 0)
            ZCRx_App::SetNotificationClient(&m_Keys);
        return result;
    }
    void Restart()
    {
        StopEngine();
        m_Keys.Forget();
        ASSERT_EQ(Start(), 0);
    }
    void Send(ZSSurfaceUserKeyCommand command) { ASSERT_EQ(m_pRx->SendInterMapSurfaceCommand(&command), 0); }
    ZCUserKeyClient m_Keys;
};

TEST_F(SimUserKeysRestart, StoredKeysSurviveARestartAndAreAnnouncedAtTheStart)
{
    ASSERT_EQ(Start(), 0);
    ZSSurfaceUserKeyCommand mute = KeyCommand(5, 1, 21, "MUTE");
    mute.m_KeyB = 0;
    mute.m_KeyC = 4;
    std::strcpy(mute.m_Names[0], "Mute Ch 5 \xc3\xa9t\xc3\xa9");  // a non-ASCII name keeps its bytes
    Send(mute);
    Send(KeyCommand(5, 6, 24, "TALK"));
    ASSERT_TRUE(m_pApi->Flush(kWait));
    const std::vector<uint8_t> key1 = m_pApi->StoredUserKey(1);
    const std::vector<uint8_t> key6 = m_pApi->StoredUserKey(6);
    ASSERT_EQ(key1.size(), 146u);

    Restart();
    EXPECT_EQ(m_pApi->StoredUserKey(1), key1);
    EXPECT_EQ(m_pApi->StoredUserKey(6), key6);
    EXPECT_TRUE(m_pApi->StoredUserKey(0).empty());

    // A program that starts hears of every stored key, as an assignment and as the key's information.
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    const auto assigned = m_Keys.Assigned();
    ASSERT_EQ(assigned.size(), 2u);
    EXPECT_EQ(assigned[0].first, ZTUserKey(5, 1));
    EXPECT_EQ(assigned[0].second, key1);
    EXPECT_EQ(assigned[1].first, ZTUserKey(5, 6));
    const auto infos = m_Keys.Infos();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].m_ControlID.m_ViewID.m_View, 5);
    EXPECT_EQ(infos[0].m_ControlID.m_ViewID.m_SubView, 2);
    EXPECT_EQ(infos[0].m_ControlID.m_Path[4], 16);
    EXPECT_EQ(infos[0].m_Value, 1.0);
    EXPECT_EQ(infos[0].m_KeyRow, 5);
    EXPECT_EQ(std::vector<uint8_t>(infos[0].m_KeyRecord, infos[0].m_KeyRecord + 146), key1);
    EXPECT_EQ(infos[1].m_ControlID.m_Path[4], 21);

    // The program's echo of a key it was told changes nothing and is not reported again.
    Send(mute);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    EXPECT_EQ(m_Keys.Assigned().size(), 2u);
}

TEST_F(SimUserKeysRestart, TheSettingsPageKeyEventStoresTheKey)
{
    ASSERT_EQ(Start(), 0);
    ZSSurfaceEvent_App_UserKeyData event;
    event.m_ControlID.m_ViewID.m_View = 5;
    event.m_ControlID.m_ViewID.m_SubView = 2;
    event.m_ControlID.m_Path[4] = 22;  // key 7
    event.m_FunctionIndex = 26;
    std::strcpy(event.m_ShortName, "MUTE O");
    m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
    // Outside the key rows, or without the key-data kind: another control's event.
    ZSSurfaceEvent_App_UserKeyData outside = event;
    outside.m_ControlID.m_Path[4] = 23;
    m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&outside);
    ZSSurfaceEvent_App_UserKeyData otherKind = event;
    otherKind.m_ControlID.m_Path[4] = 15;
    otherKind.m_ValueType = 5;
    m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&otherKind);
    // The events travel the command queue to the console.
    ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
    const std::vector<uint8_t> key7 = m_pApi->StoredUserKey(7);
    ASSERT_EQ(key7.size(), 146u);
    EXPECT_EQ(std::memcmp(key7.data(), reinterpret_cast<const uint8_t*>(&event) + 72, 146), 0);
    EXPECT_TRUE(m_pApi->StoredUserKey(0).empty());
    Restart();
    EXPECT_EQ(m_pApi->StoredUserKey(7), key7);
}

// A damaged state file is left out whole, and the next change replaces it.
TEST_F(SimUserKeysRestart, ADamagedStateFileIsIgnored)
{
    const char* damaged[] = {
        "simuserkeys: 2\nkeys: []\n",
        "simuserkeys: 1\nkeys: [{key: 8, function: 1, param: -1, track: [-1, -1], long: a, short: b}]\n",
        "simuserkeys: 1\nkeys: [{key: 1, function: 1, param: -1, track: [-1], long: a, short: b}]\n",
        "simuserkeys: 1\nkeys: [{key: 1, function: 1, param: -1, track: [-1, -1], long: a, short: b},\n"
        "                {key: 1, function: 2, param: -1, track: [-1, -1], long: a, short: b}]\n",
        "simuserkeys: 1\nkeys: [{key: 1, function: x, param: -1, track: [-1, -1], long: a, short: b}]\n",
        "simuserkeys: 1\nkeys: [{key: 1, function: 1, param: -1, track: [-1, -1], long: a, short: "
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb}]\n",  // 65 bytes
        "simuserkeys: 1\nkeys: [{key: 1\n",
    };
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(::mkdir((m_Home + "/data").c_str(), 0700), 0);
    for (const char* text : damaged)
    {
        StopEngine();
        std::ofstream(StateFile(), std::ios::trunc) << text;
        ASSERT_EQ(Start(), 0);
        EXPECT_TRUE(m_pApi->StoredUserKey(1).empty()) << text;
        EXPECT_TRUE(m_pApi->StoredUserKey(0).empty()) << text;
    }
    Send(KeyCommand(5, 0, 24, "TALK"));
    Restart();
    EXPECT_EQ(m_pApi->StoredUserKey(0).size(), 146u);
}

// Damaged or larger than a user-key state may be, the file is kept aside before the next change
// writes a new one, so the keys it held can still be had.
TEST_F(SimUserKeysRestart, ADamagedOrOversizedStateFileIsKeptAsideBeforeAChangeReplacesIt)
{
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(::mkdir((m_Home + "/data").c_str(), 0700), 0);
    const std::string texts[] = {
        "simuserkeys: 1\nkeys: [{key: 1\n",
        "simuserkeys: 1\nkeys: []\n# " + std::string(70 * 1024, 'x') + "\n",
    };
    for (const std::string& text : texts)
    {
        StopEngine();
        std::ofstream(StateFile(), std::ios::trunc) << text;
        ASSERT_EQ(Start(), 0);
        Send(KeyCommand(5, 0, 24, "TALK"));
        ASSERT_TRUE(m_pApi->Flush(kWait));
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(m_Home + "/data"))
            if (entry.path().filename().string().rfind("userkeys (damaged ", 0) == 0)
                kept.push_back(entry.path().string());
        ASSERT_EQ(kept.size(), 1u) << text.substr(0, 40);
        std::ifstream in(kept[0]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        ASSERT_EQ(std::remove(kept[0].c_str()), 0);
        Restart();
        EXPECT_EQ(m_pApi->StoredUserKey(0).size(), 146u);
    }
}
