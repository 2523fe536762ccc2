// The redundancy test box against a scripted engine: a disconnected server, the full test with
// the swap, a swap that never comes, and the keys while the test runs. The timers' slots are
// called directly, one call per one-second tick.
// RedundancyFakeWnd overrides only the two engine operations the box calls.
#include "zcfakemainwnd.h"
#include "zcqcustompushbutton.h"
#include "zcredundancymsgbox.h"

#include "zsmixercommand.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zsvndevicefields.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

namespace {

struct FakeServer
{
    const char* mac;
    const char* name;
    bool connected;
    bool active;
};

class RedundancyFakeWnd : public ZCFakeMainWnd
{
public:
    std::vector<FakeServer> servers;
    std::deque<int32_t> cpuReadings;  // one per processor-load read; -1 when the script ran out
    std::vector<int32_t> commands;
    int inventoryReads = 0;
    bool swapOnCommand = true;

    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override
    {
        if (param->m_Type == 9001)
        {
            ++inventoryReads;
            auto* inventory = static_cast<tqMixerNS::ZSMixerParamVeldranetInventory*>(param);
            inventory->m_Servers.m_Count = static_cast<uint32_t>(servers.size());
            for (size_t i = 0; i < servers.size(); ++i)
            {
                tqMixerNS::ZSVNDevice& d = inventory->m_Servers.m_Devices[i];
                std::strncpy(d.m_MAC, servers[i].mac, sizeof(d.m_MAC) - 1);
                std::strncpy(d.m_Name, servers[i].name, sizeof(d.m_Name) - 1);
                tqMixerNS::VNDeviceField::SetByte(d, tqMixerNS::VNDeviceField::kConnected,
                                                  servers[i].connected ? 1 : 0);
                tqMixerNS::VNDeviceField::SetByte(d, tqMixerNS::VNDeviceField::kActiveServer,
                                                  servers[i].active ? 1 : 0);
            }
            return 0;
        }
        if (param->m_Type == 6014)
        {
            auto* cpu = static_cast<tqMixerNS::ZSMixerParamCPUUsage*>(param);
            if (cpuReadings.empty())
                return -7;
            cpu->m_CPUUsage = cpuReadings.front();
            cpuReadings.pop_front();
            return 0;
        }
        return -1;
    }

    int SendMixerCommand(tqMixerNS::ZSMixerCommand* command) override
    {
        commands.push_back(command->m_CommandType);
        EXPECT_EQ(command->m_Size, 1085);
        EXPECT_EQ(command->m_Arg2, -1);
        EXPECT_EQ(command->m_Arg3, 0);
        if (command->m_CommandType == 4028 && swapOnCommand)
        {
            for (FakeServer& s : servers)
                s.active = !s.active;
        }
        return 0;
    }
};

const QStringList kOk = {QStringLiteral("Ok")};

QString Text(const ZCRedundancyMSGBox& box)
{
    return box.GetMessageLabel()->text();
}

}  // namespace

TEST(RedundancyMsgBox, ADisconnectedServerFailsAtOnce)
{
    RedundancyFakeWnd engine;
    engine.servers = {{"00:00:00:00:00:0a", "Server A", true, true}, {"00:00:00:00:00:0b", "Server B", false, false}};
    ZCRedundancyMSGBox box(nullptr, &engine, kOk);
    EXPECT_EQ(Text(box), QStringLiteral("Redundancy Test Fail\nOne of the servers is disconnected"));
    EXPECT_TRUE(box.GetButton(0)->isEnabled());
    EXPECT_EQ(box.GetTestTimer(), nullptr);
    EXPECT_EQ(box.GetSwapTimer(), nullptr);
}

TEST(RedundancyMsgBox, TestsBothServersAroundTheSwap)
{
    RedundancyFakeWnd engine;
    engine.servers = {{"00:00:00:00:00:0b", "Server B", true, false}, {"00:00:00:00:00:0a", "Server A", true, true}};
    // Five samples per server; a failed read (-7) in between changes nothing.
    engine.cpuReadings = {10, 50, 30, 20, 40, 60, 70, 65, 69, 5};
    ZCRedundancyMSGBox box(nullptr, &engine, kOk);
    ASSERT_NE(box.GetTestTimer(), nullptr);
    EXPECT_TRUE(box.GetTestTimer()->isActive());
    EXPECT_EQ(box.GetTestTimer()->interval(), 1000);
    EXPECT_FALSE(box.GetSwapTimer()->isActive());
    EXPECT_FALSE(box.GetButton(0)->isEnabled());

    for (int left = 15; left >= 1; --left)
    {
        box.OnTimeUpdate();
        EXPECT_EQ(Text(box), QStringLiteral("Redundancy Test\nTesting Server A\n%1 Second remaining...").arg(left, -2));
    }
    EXPECT_TRUE(engine.commands.empty());
    box.OnTimeUpdate();  // the tick after the last second asks for the swap
    EXPECT_EQ(engine.commands, std::vector<int32_t>{4028});
    EXPECT_FALSE(box.GetTestTimer()->isActive());
    EXPECT_TRUE(box.GetSwapTimer()->isActive());
    EXPECT_TRUE(box.IsSwapRequested());

    box.OnSwapTimeUpdate();  // the engine has swapped: the other server is tested
    EXPECT_EQ(Text(box), QStringLiteral("Swapping servers\n45 Seconds remaining..."));
    EXPECT_FALSE(box.GetSwapTimer()->isActive());
    EXPECT_TRUE(box.GetTestTimer()->isActive());
    EXPECT_EQ(box.GetTestSecondsLeft(), 15);

    for (int left = 15; left >= 1; --left)
        box.OnTimeUpdate();
    EXPECT_EQ(Text(box), QStringLiteral("Redundancy Test\nTesting Server B\n1  Second remaining..."));
    EXPECT_FALSE(box.GetButton(0)->isEnabled());
    box.OnTimeUpdate();
    EXPECT_FALSE(box.GetTestTimer()->isActive());
    EXPECT_TRUE(box.GetButton(0)->isEnabled());
    EXPECT_EQ(engine.commands.size(), 1u);
    // Key order of the MAC texts: ...0a (Server A) before ...0b (Server B).
    EXPECT_EQ(Text(box), QStringLiteral("Redundancy Test Done\nServer A CPU loaded 50%\nServer B CPU loaded 70%\n"));
}

// A server's name is the user's text, shown as it is: a "%2" in it is no place for the seconds or
// the load.
TEST(RedundancyMsgBox, ServerNamesAreShownAsTheyAre)
{
    RedundancyFakeWnd engine;
    engine.servers = {{"00:00:00:00:00:0a", "Rack %2", true, true}, {"00:00:00:00:00:0b", "Spare %1%", true, false}};
    engine.cpuReadings = {10, 20, 30, 40, 50, 60, 70, 80, 90, 95};
    ZCRedundancyMSGBox box(nullptr, &engine, kOk);
    box.OnTimeUpdate();
    EXPECT_EQ(Text(box), QStringLiteral("Redundancy Test\nTesting Rack %2\n15 Second remaining..."));
    for (int left = 14; left >= 1; --left)
        box.OnTimeUpdate();
    box.OnTimeUpdate();
    box.OnSwapTimeUpdate();
    for (int left = 15; left >= 0; --left)
        box.OnTimeUpdate();
    EXPECT_EQ(Text(box), QStringLiteral("Redundancy Test Done\nRack %2 CPU loaded 50%\nSpare %1% CPU loaded 95%\n"));
}

TEST(RedundancyMsgBox, ASwapThatNeverComesFailsAfterItsTicks)
{
    RedundancyFakeWnd engine;
    engine.swapOnCommand = false;
    engine.servers = {{"00:00:00:00:00:0a", "Server A", true, true}, {"00:00:00:00:00:0b", "Server B", true, false}};
    ZCRedundancyMSGBox box(nullptr, &engine, kOk);
    for (int i = 0; i < 16; ++i)
        box.OnTimeUpdate();
    ASSERT_TRUE(box.GetSwapTimer()->isActive());
    for (int left = 45; left >= 1; --left)
    {
        box.OnSwapTimeUpdate();
        EXPECT_TRUE(box.GetSwapTimer()->isActive()) << left;
    }
    box.OnSwapTimeUpdate();  // the 46th tick finds 0 seconds left
    EXPECT_EQ(Text(box), QStringLiteral("Redundancy Test Fail\nSwap servers failed"));
    EXPECT_FALSE(box.GetSwapTimer()->isActive());
    EXPECT_FALSE(box.GetTestTimer()->isActive());
    EXPECT_TRUE(box.GetButton(0)->isEnabled());
    EXPECT_EQ(box.GetSwapSecondsLeft(), -1);
}

TEST(RedundancyMsgBox, EscapeIsRefusedAndReturnGivesOk)
{
    RedundancyFakeWnd engine;
    engine.servers = {{"00:00:00:00:00:0a", "Server A", true, true}, {"00:00:00:00:00:0b", "Server B", true, false}};
    {
        ZCRedundancyMSGBox box(nullptr, &engine, kOk);
        box.show();
        box.setResult(77);
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_EQ(box.result(), 0);
    }
    ZCRedundancyMSGBox box(nullptr, &engine, kOk);
    box.show();
    QTest::keyClick(&box, Qt::Key_Return);  // "Ok" is disabled, Return still gives its id
    EXPECT_EQ(box.result(), 4);
}
