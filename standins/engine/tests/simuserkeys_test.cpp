// The console's user keys: a key set by the user-key command is stored and reported back once,
// a press is raised on the notification thread, and the controls the key functions toggle exist
// before anything wrote them.
#include <cstring>

#include "simconsoletestsupport.h"
#include "zcsimuserkeys.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zssurfacecommand.h"

namespace {

constexpr auto kWait = std::chrono::seconds(10);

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

// The key menus list their channels by the track types the console names: the inputs.
TEST_F(SimUserKeys, KeyMenusListTheInputs)
{
    tqMixerNS::ZSMixerParamTrackTypes types(7);
    ASSERT_EQ(m_pRx->GetMixerStruct(&types), 0);
    ASSERT_EQ(types.GetNumTrackTypes(), 1u);
    EXPECT_EQ(types.m_TrackTypes[0], 0);
}
