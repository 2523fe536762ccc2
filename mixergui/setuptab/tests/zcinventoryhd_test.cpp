// A device's HD channel groups on the inventory page: the sub-menu reached by name offers one entry
// per 16 of the device's HD channels, enables a group by its first channel's availability and checks
// it while the engine routes that channel to the device's output track; a choice writes the group's
// assignment; and a tile's status suffix follows the routing of the device's tracks.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "zcdevicecontrol.h"
#include "zcengineanswers.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

namespace {

const char* const kMac = "00:1d:c1:0a:00:21";

// Answers the routing question from a table by track and keeps what was asked.
class HDWnd : public ZCRecordingMainWnd
{
public:
    int GetIOBankConfig(int) override { return 8; }
    int GetTrackAssignmentList(const tqMixerNS::ZSTrackID& track, std::vector<int32_t>& list) override
    {
        m_Asked.emplace_back(track.m_TrackType, track.m_Index);
        const auto it = m_Routing.find({track.m_TrackType, track.m_Index});
        list = it == m_Routing.end() ? std::vector<int32_t>() : it->second;
        return 0;
    }

    bool IsValidSlotForGivenVNDevice(int, const tqMixerNS::ZSVNDevice&) override { return true; }
    bool IsIOTrackAssignedByBankAndIndex(int bank, int index) override
    {
        m_SlotsAsked.emplace_back(bank, index);
        return m_bSlotAssigned;
    }

    std::map<std::pair<int, int>, std::vector<int32_t>> m_Routing;
    std::vector<std::pair<int, int>> m_Asked;
    std::vector<std::pair<int, int>> m_SlotsAsked;
    bool m_bSlotAssigned = false;
};

struct Group
{
    QString label;
    int first;
    bool enabled;
    bool checked;
};

class InventoryHDTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Device.Reset();
        std::strcpy(m_Device.m_MAC, kMac);
        m_Device.m_Kind = 0;
        // Bank B's third slot behind a bank A of 5 slots: absolute I/O track 7.
        m_Device.m_BankIndex = 1;
        m_Device.m_SlotIndex = 2;
        m_Config.m_NumBanks = 2;
        m_Config.m_BankSizes[0] = 5;
        m_Config.m_BankSizes[1] = 8;
        m_pChannels = MakeSharedRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
        Answers().OnParam(tqMixerNS::eMixerParamType_DeviceChannelsInfo, [this](tqMixerNS::ZSMixerParam& p) {
            auto& r = static_cast<tqMixerNS::ZSMixerParamDeviceChannelsInfo&>(p);
            if (std::strcmp(r.m_DeviceID.c_str(), kMac) != 0)
                return -29;
            r = *m_pChannels;
            return m_ChannelsResult;
        });
        Answers().OnParam(tqMixerNS::eMixerParamType_SysInvIOBankConfig, [this](tqMixerNS::ZSMixerParam& p) {
            static_cast<tqMixerNS::ZSMixerParamIOBankConfig&>(p) = m_Config;
            return m_ConfigResult;
        });
        m_pPage = std::make_unique<ZCSystemInventoryTab>(&m_Wnd, nullptr, QStringLiteral("FOH"), 1120, 693);
        m_pTile = m_pPage->BankTile(1, 2);
        m_pTile->SetTileType(ZCDeviceControl::eTileIODevice);
        m_pTile->SetMacAddressAndKey(QString::fromLatin1(kMac), QString::fromLatin1(kMac));
        ASSERT_TRUE(m_pPage->BuildDeviceMenu(m_pTile));
    }

    ZCEngineAnswers& Answers() { return m_Wnd.m_Answers; }
    void SetAvailable(std::initializer_list<int> channels)
    {
        for (auto& entry : m_pChannels->m_Channels)
            entry.m_Enabled = 0;
        for (int c : channels)
            m_pChannels->m_Channels[c].m_Enabled = 1;
    }

    // The sub-menu as the meta-object system reaches it: the only road to it.
    QMenu* AddHDMenu(uint32_t hdChannels)
    {
        m_Device.m_HDChannels = static_cast<int32_t>(hdChannels);
        QMenu* context = m_pPage->GetDeviceContextMenu();
        const int before = context->actions().size();
        EXPECT_TRUE(QMetaObject::invokeMethod(m_pPage.get(), "AddAssignToHDSubMenu",
                                              Q_ARG(QString, QStringLiteral("HD Assignments")),
                                              Q_ARG(tqMixerNS::ZSVNDevice, m_Device), Q_ARG(QFont, QFont())));
        const QList<QAction*> actions = context->actions();
        if (actions.size() == before)
            return nullptr;
        return actions.back()->menu();
    }
    static std::vector<Group> Groups(const QMenu* menu)
    {
        std::vector<Group> out;
        for (QAction* a : menu->actions())
            out.push_back({a->text(), a->data().toInt(), a->isEnabled(), a->isCheckable() && a->isChecked()});
        return out;
    }

    HDWnd m_Wnd;
    tqMixerNS::ZSVNDevice m_Device;
    tqMixerNS::ZSMixerParamIOBankConfig m_Config;
    std::shared_ptr<tqMixerNS::ZSMixerParamDeviceChannelsInfo> m_pChannels;
    int m_ChannelsResult = 0;
    int m_ConfigResult = 0;
    std::unique_ptr<ZCSystemInventoryTab> m_pPage;
    ZCDeviceControl* m_pTile = nullptr;
};

bool operator==(const Group& a, const Group& b)
{
    return a.label == b.label && a.first == b.first && a.enabled == b.enabled && a.checked == b.checked;
}
void PrintTo(const Group& g, std::ostream* os)
{
    *os << g.label.toStdString() << " @" << g.first << (g.enabled ? " on" : " off") << (g.checked ? " [x]" : " [ ]");
}

struct GroupCase
{
    const char* name;
    uint32_t hdChannels;
    std::vector<int32_t> assignedOut;  // channels routed to the device's output track 7
    std::vector<Group> groups;
};

// Group g is available by its first channel's entry, not by entry g: entry 1 is set here while
// channel 16 is not, so the second group stays disabled.
TEST_F(InventoryHDTest, GroupsFollowTheHDChannelCountTheFirstChannelsAvailabilityAndTheOutputRouting)
{
    SetAvailable({0, 1, 32, 48});
    m_Wnd.m_Routing[{11, 5}] = {0, 16};   // another device's output track
    m_Wnd.m_Routing[{10, 7}] = {16, 17};  // this device's inputs do not check a group
    const GroupCase kCases[] = {
        {"no HD channels", 0, {0}, {}},
        {"fewer than one group", 15, {0}, {}},
        {"one group", 16, {0}, {{"1: 1-16", 0, true, true}}},
        {"40 channels give two groups", 40, {17, 32}, {{"1: 1-16", 0, true, false}, {"2: 1-16", 16, false, false}}},
        {"all four",
         64,
         {48, 0, 5},
         {{"1: 1-16", 0, true, true},
          {"2: 1-16", 16, false, false},
          {"3: 1-16", 32, true, false},
          {"4: 1-16", 48, true, true}}},
        {"never more than four",
         0xFFFFFFF0u,
         {32},
         {{"1: 1-16", 0, true, false},
          {"2: 1-16", 16, false, false},
          {"3: 1-16", 32, true, true},
          {"4: 1-16", 48, true, false}}},
    };
    for (const GroupCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        m_Wnd.m_Routing[{11, 7}] = c.assignedOut;
        m_Wnd.m_Asked.clear();
        QMenu* menu = AddHDMenu(c.hdChannels);
        // Read successfully, the sub-menu is added even when the device has no full group.
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QStringLiteral("HD Assignments"));
        EXPECT_EQ(Groups(menu), c.groups);
        EXPECT_EQ(m_Wnd.m_Asked, (std::vector<std::pair<int, int>>{{11, 7}}));
    }
}

struct ReadCase
{
    const char* name;
    int channelsResult;
    int configResult;
    int bank;
    bool menu;
    bool asked;  // the routing is asked for the device's output track
};

TEST_F(InventoryHDTest, WithoutTheChannelsNoSubMenuAndWithoutTheDevicesTrackNothingChecked)
{
    SetAvailable({0, 16});
    m_Wnd.m_Routing[{11, 7}] = {0, 16};
    m_Wnd.m_Routing[{11, -1}] = {0, 16};  // every output track at once
    const ReadCase kCases[] = {
        {"channels unreadable", -29, 0, 1, false, false},
        {"bank configuration unreadable", 0, -7, 1, true, false},
        {"device in no bank", 0, 0, -1, true, false},
        {"both readable", 0, 0, 1, true, true},
    };
    for (const ReadCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        m_ChannelsResult = c.channelsResult;
        m_ConfigResult = c.configResult;
        m_Device.m_BankIndex = c.bank;
        m_Wnd.m_Asked.clear();
        QMenu* menu = AddHDMenu(32);
        ASSERT_EQ(menu != nullptr, c.menu);
        EXPECT_EQ(!m_Wnd.m_Asked.empty(), c.asked);
        if (menu)
        {
            EXPECT_EQ(Groups(menu),
                      (std::vector<Group>{{"1: 1-16", 0, true, c.asked}, {"2: 1-16", 16, true, c.asked}}));
        }
    }
}

// Choosing a group writes its assignment for the selected tile's device: on when the entry became
// checked, off when it was checked before, with the group's first channel.
TEST_F(InventoryHDTest, AChosenGroupWritesItsAssignmentForTheSelectedDevice)
{
    SetAvailable({0, 16, 32});
    m_Wnd.m_Routing[{11, 7}] = {32};
    QMenu* menu = AddHDMenu(48);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 3);
    for (QAction* entry : {entries[1], entries[2]})
    {
        entry->toggle();  // as a click on a checkable entry does before the menu reports it
        emit menu->triggered(entry);
    }
    const auto sets = Answers().Sets();
    ASSERT_EQ(sets.size(), 2u);
    struct Expect
    {
        int on;
        int first;
    };
    const Expect kWrites[] = {{1, 16}, {0, 32}};
    for (size_t i = 0; i < sets.size(); ++i)
    {
        ASSERT_EQ(sets[i]->m_Type, tqMixerNS::eMixerParamType_SysInvAssignToProxy);
        const auto& w = static_cast<const tqMixerNS::ZSMixerParamAssignToCalvermint&>(*sets[i]);
        EXPECT_EQ(w.m_Value, kWrites[i].on) << i;
        EXPECT_EQ(w.m_AssignValue, kWrites[i].first) << i;
        EXPECT_STREQ(w.m_DeviceID.c_str(), kMac) << i;
    }
}

struct SuffixCase
{
    const char* name;
    const char* mac;
    int configResult;
    std::vector<int32_t> inputs;
    std::vector<int32_t> outputs;
    const char* status;
};

TEST_F(InventoryHDTest, TheTilesSuffixFollowsTheRoutingOfBothOfTheDevicesTracks)
{
    const SuffixCase kCases[] = {
        {"outputs routed", kMac, 0, {}, {0}, "ON SR HD"},
        {"nothing routed", kMac, 0, {}, {}, "ON I/O MODE"},
        {"inputs routed", kMac, 0, {3}, {}, "ON SR HD"},
        {"another device's report", "00:1d:c1:0a:00:99", 0, {}, {}, "ON"},
        {"bank configuration unreadable", kMac, -7, {}, {}, "ON"},
    };
    for (const SuffixCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        m_pTile->SetStatus(QStringLiteral("ON"), QString(), QString(), QString());
        m_ConfigResult = c.configResult;
        m_Wnd.m_Routing[{10, 7}] = c.inputs;
        m_Wnd.m_Routing[{11, 7}] = c.outputs;
        m_pPage->OnIOBoxHDAssignmentChanged(QString::fromLatin1(c.mac));
        EXPECT_EQ(m_pTile->StatusLabel()->text(), QString::fromLatin1(c.status));
    }
}

// A tile refresh asks the main window whether the device's slot is HD-assigned, so a device in the
// I/O network mode keeps its HD suffix through every refresh.
TEST_F(InventoryHDTest, ATileRefreshShowsTheSlotsHDAssignment)
{
    namespace F = tqMixerNS::VNDeviceField;
    auto assigned =
        MakeSharedRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(tqMixerNS::eMixerParamType_AssignedInventory);
    tqMixerNS::ZSVNDevice& device = assigned->m_IODevices.m_Devices[assigned->m_IODevices.m_Count++];
    device = m_Device;
    F::SetByte(device, F::kConnected, 1);
    F::SetInt(device, F::kNetworkMode, 1);
    Answers().ReplyWith<tqMixerNS::ZSMixerParamVeldranetInventory>(tqMixerNS::eMixerParamType_AssignedInventory,
                                                                   assigned);
    for (bool hd : {true, false})
    {
        SCOPED_TRACE(hd ? "assigned" : "not assigned");
        m_Wnd.m_bSlotAssigned = hd;
        m_Wnd.m_SlotsAsked.clear();
        ASSERT_EQ(m_pPage->RefreshVNDevicesGUI(), 0);
        EXPECT_TRUE(
            m_pTile->StatusLabel()->text().endsWith(hd ? QStringLiteral(" SR HD") : QStringLiteral(" I/O MODE")))
            << m_pTile->StatusLabel()->text().toStdString();
        EXPECT_EQ(m_Wnd.m_SlotsAsked, (std::vector<std::pair<int, int>>{{1, 2}}));
    }
}

}  // namespace
