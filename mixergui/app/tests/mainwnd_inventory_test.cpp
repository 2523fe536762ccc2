// The main window's inventory, device, LAN-port, buffer and firmware operations against the
// simulated console's device network in this process: bank order, bank arithmetic, identify, the
// LAN port, buffer changes behind the shared-DAW question, the network status, the firmware
// folder's settle, an update with its progress to the end or its failure, the put-back after an
// update, the missing-driver and incompatibility notices (the latter coalesced). Timed behaviour
// runs on shortened timers and waits on conditions with bounds.
#include <dlfcn.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include "isysteminventorytab.h"
#include "simconsoletestsupport.h"
#include "simmessagestestsupport.h"
#include "simnotify.h"
#include "zcconsolesettle.h"
#include "zccustommsgbox.h"
#include "zccustomtab.h"
#include "zcdevicecontrol.h"
#include "zcenginelink.h"
#include "zcfakemainwnd.h"
#include "zcfakemainwndoperations.h"
#include "zcfwupdatedlg.h"
#include "zcmainwndfirmwarefolder.h"
#include "zcmainwndinventory.h"
#include "zcmainwndmessages.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcnotificationroad.h"
#include "zcqtwarnings.h"
#include "zcrecordbytes.h"
#include "zcscripteddialogs.h"
#include "zcsetuptab.h"
#include "zcsimconsolewnd.h"
#include "zcsimdevicesapi.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zsstoragedeviceforreflash.h"
#include "zsvndevice.h"

using namespace tqMixerNS;

namespace {

const char* const kIO1 = "00:1d:c1:0a:00:01";
const char* const kIO2 = "00:1d:c1:0a:00:02";
const char* const kServer = "00:1d:c1:0a:00:10";

// One small network: two servers (one with two storage devices), hosts, I/O devices, firmware. A
// device identifies until it is told to stop: a test that turns identify on and reads it back must
// not race the console's own end of it on a loaded machine.
std::string Network(const std::string& extraDevices = std::string(), const std::string& firmware = std::string())
{
    return std::string(
               "fixture: 1\n"
               "console: {versions: {app: \"12.3.0.112\", driver: \"12.3.0\"}, this_host: host-foh}\n"
               "network:\n"
               "  interfaces: [\"eth0 - NIC 00:1d:c1:0a:ff:05\", \"eth1 - NIC 00:1d:c1:0a:ff:06\",\n"
               "               \"eth2 - NIC (00:1d:c1:0a:ff:05) second\", \"None\"]\n"
               "  rates: [44100, 48000, 96000]\n"
               "  rate: 48000\n"
               "  banks: [16, 8, 8]\n"
               "  buffers: {size: 256, native: 128, server_mode: 1}\n"
               "  identify_s: 600\n"
               "  devices:\n"
               "    - {kind: server, mac: \"00:1d:c1:0a:00:10\", name: DSP-A, model: DSP-2U, fw: \"4.1.0\",\n"
               "       storage: [{name: sda, type: ATA}, {name: sdb, type: USB Storage}]}\n"
               "    - {kind: io, mac: \"00:1d:c1:0a:00:01\", name: \"Stage A\", model: IO-32, bank: 0, slot: 0,\n"
               "       fw: \"1.2.0\", mode: vnp, rack_channels: 32}\n"
               "    - {kind: io, mac: \"00:1d:c1:0a:00:02\", name: \"Stage B\", model: IO-16, bank: 0, slot: 1,\n"
               "       fw: \"1.3.0\", mode: io}\n") +
           extraDevices +
           "firmware:\n"
           "  folder: \"{data}/Tarno Audio/Firmware\"\n"
           "  offered: {IO-32: \"1.3.0\", IO-16: \"1.2.0\", DSP-2U: \"4.2.0\"}\n"
           "  step_ms: 1\n"
           "  restart_ms: 1\n" +
           firmware;
}

// The same network, whose devices stop identifying by themselves at once.
std::string NetworkWithShortIdentify()
{
    std::string fixture = Network();
    const std::string from = "identify_s: 600";
    fixture.replace(fixture.find(from), from.size(), "identify_s: 0.05");
    return fixture;
}

// The inventory page's part the firmware side reads: the current tile and its flags.
class ZCFakeInventoryPage : public ISystemInventoryTab
{
public:
    QWidget* GetPageWidget() override { return nullptr; }
    void SetPageStyleSheet(const QString&) override {}
    void SetPageObjectName(const QString&) override {}
    int GetInventoryPageId() override { return 1; }
    void SetInventoryTitle(const QString&) override {}
    void GetCurrentTilePosition(int& first, int& second) override
    {
        first = m_Position[0];
        second = m_Position[1];
    }
    void RefreshLanPortChoice() override { ++m_LanRefreshes; }
    void SetCurrentTileFlag(bool flag) override { m_bTileFlag = flag; }
    void StoreValue(int) override {}
    void HandleOpenIOModules() override {}
    int RefreshSystemGUI() override { return 0; }
    void SetDeviceTileText(const QString&, const QString&) override {}
    bool IsPageVisible() override { return false; }

    int m_Position[2] = {-1, -1};
    int m_LanRefreshes = 0;
    bool m_bTileFlag = false;
};

class MainWndInventory : public ZCSimConsoleTest
{
protected:
    void Start(const std::string& fixture)
    {
        m_pApi->UseFixtureText(fixture);
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        m_pDevices = DevicesApi(m_pApi);
        ASSERT_NE(m_pDevices, nullptr);
        m_pWnd = std::make_unique<ZCConsoleWnd>(*m_pRx);
        QObject::connect(&m_Window.GetEvents(), &ZCMainWndEvents::TVNNetworkStatusChanged,
                         [this](bool status) { m_Statuses.push_back(status); });
        m_Window.m_pInventoryPage = &m_Page;
        m_Window.m_NativeHandle = 0x1234;
        m_pInventory = std::make_unique<ZCMainWndInventory>(*m_pWnd, m_Window);
        ZCMainWndInventory::SetInformationBox(
            [this](const QString& title, const QString& text) { m_Boxes.push_back(title + "|" + text); });
    }
    void TearDown() override
    {
        ZCMainWndInventory::SetInformationBox(nullptr);
        m_pInventory.reset();
        m_pWnd.reset();
        ZCSimConsoleTest::TearDown();
    }
    int GetCount(int type)
    {
        int n = 0;
        for (const ZSSimCall& call : m_pApi->Calls())
            n += call.m_Road == ZSSimCall::eGet && call.m_Id == type ? 1 : 0;
        return n;
    }
    std::vector<std::vector<uint8_t>> Sent(int type)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& bytes : m_pWnd->m_Sent)
            if (ValueAt<int32_t>(bytes, 20) == type)
                out.push_back(bytes);
        return out;
    }

    ZCSimDevicesTestApi* m_pDevices = nullptr;
    std::unique_ptr<ZCConsoleWnd> m_pWnd;
    std::unique_ptr<ZCMainWndInventory> m_pInventory;
    ZCFakeInventoryPage m_Page;
    ZCFakeMainWndOperations m_Window;
    std::vector<bool> m_Statuses;
    QStringList m_Boxes;
};

// An engine that reports places the simulated console refuses to hold: a host in an I/O device's
// place, and I/O devices in places the inventory page does not have. Each is placed in bank B in
// the fixture and answered where such an engine would put it: the host of bank B's slot 5 at bank
// A's slot 2, the I/O devices of its slots 6 and 7 at bank C's slot 1 and bank A's slot 9.
class ZCSharedPlaceWnd : public ZCConsoleWnd
{
public:
    using ZCConsoleWnd::ZCConsoleWnd;
    int GetMixerParam(ZSMixerParam* param) override
    {
        const int result = ZCConsoleWnd::GetMixerParam(param);
        if (result == 0 && param->m_Type == eMixerParamType_AssignedInventory)
        {
            auto& inventory = *static_cast<ZSMixerParamVeldranetInventory*>(param);
            const auto move = [](ZSVNInventory& list, int slot, int toBank, int toSlot) {
                for (uint32_t i = 0; i < list.GetValidCount(); ++i)
                    if (list.m_Devices[i].m_BankIndex == 1 && list.m_Devices[i].m_SlotIndex == slot)
                    {
                        list.m_Devices[i].m_BankIndex = toBank;
                        list.m_Devices[i].m_SlotIndex = toSlot;
                    }
            };
            move(inventory.m_Hosts, 5, 0, 2);
            move(inventory.m_IODevices, 6, 2, 1);
            move(inventory.m_IODevices, 7, 0, 9);
        }
        return result;
    }
};

TEST_F(MainWndInventory, AssignedDevicesComeInBankOrderWithIODevicesBeforeHosts)
{
    Start(Network("    - {kind: host, mac: \"00:1d:c1:0a:00:21\", name: H-A2, bank: 1, slot: 5}\n"
                  "    - {kind: io, mac: \"00:1d:c1:0a:00:03\", name: IO-A2, bank: 0, slot: 2}\n"
                  "    - {kind: host, mac: \"00:1d:c1:0a:00:22\", name: H-B3, bank: 1, slot: 3}\n"
                  "    - {kind: io, mac: \"00:1d:c1:0a:00:04\", name: IO-B0, bank: 1, slot: 0}\n"
                  "    - {kind: io, mac: \"00:1d:c1:0a:00:05\", name: IO-C1, bank: 1, slot: 6}\n"
                  "    - {kind: io, mac: \"00:1d:c1:0a:00:06\", name: IO-A9, bank: 1, slot: 7}\n"
                  "    - {kind: io, mac: \"00:1d:c1:0a:00:07\", name: IO-free}\n"));
    m_pInventory.reset();
    m_pWnd = std::make_unique<ZCSharedPlaceWnd>(*m_pRx);
    m_pInventory = std::make_unique<ZCMainWndInventory>(*m_pWnd, m_Window);
    std::vector<ZSVNDevice> devices;
    ASSERT_EQ(m_pInventory->GetVNInventory(devices), 0);
    QStringList names;
    for (const ZSVNDevice& d : devices)
        names << QString::fromLatin1(d.m_Name);
    // Bank 2, slot 9 and the unassigned device are left out; the host of A2 loses to the I/O device.
    EXPECT_EQ(names, (QStringList{"Stage A", "Stage B", "IO-A2", "IO-B0", "H-B3"}));

    QList<int> tracks;
    EXPECT_EQ(m_pInventory->GetAssignedVNDevicesTrackTypeList(tracks), 0);
    EXPECT_EQ(tracks, (QList<int>{0, 1, 2, 8, 11}));

    m_pApi->FailGet(9001, -7);
    EXPECT_EQ(m_pInventory->GetVNInventory(devices), -7);
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(m_pInventory->GetAssignedVNDevicesTrackTypeList(tracks), -1);
    EXPECT_TRUE(tracks.isEmpty());
}

TEST_F(MainWndInventory, BankArithmeticStaysInsideTheRecord)
{
    Start(Network());
    struct Case
    {
        int bank, index, handle;
    };
    // Bank sizes 16, 8, 8.
    for (const Case& c : {Case{0, 5, 5}, Case{1, 0, 16}, Case{2, 3, 27}, Case{3, 1, 33}, Case{8, 0, 32}, Case{9, 0, -1},
                          Case{-1, 0, -1}})
        EXPECT_EQ(m_pInventory->GetIOTrackHandleByBankAndIndex(c.bank, c.index), c.handle) << c.bank;
    for (const auto& c : {std::make_pair(0, 16), std::make_pair(2, 8), std::make_pair(3, 0), std::make_pair(-1, 0)})
        EXPECT_EQ(m_pInventory->GetIOBankConfig(c.first), c.second) << c.first;

    m_pApi->FailGet(6015, -19);
    EXPECT_EQ(m_pInventory->GetIOBankConfig(0), 0);
    EXPECT_EQ(m_pInventory->GetIOTrackHandleByBankAndIndex(2, 3), -1);
    EXPECT_FALSE(m_pInventory->IsIOTrackAssignedByBankAndIndex(0, 0));
}

TEST_F(MainWndInventory, RatesStorageAndSettingsCommands)
{
    Start(Network());
    int rate = 0;
    EXPECT_EQ(m_pInventory->GetSystemSampleRates(rate), 0);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(m_pInventory->GetUserSampleRate(rate), 0);
    EXPECT_EQ(rate, 48000);
    m_pApi->FailGet(6008, -7);
    EXPECT_EQ(m_pInventory->GetSystemSampleRates(rate), -7);
    EXPECT_EQ(rate, -1);

    std::vector<ZSStorageDeviceForReflash> storage;
    ASSERT_EQ(m_pInventory->GetStorageDevicesForReflash(kServer, storage), 0);
    ASSERT_EQ(storage.size(), 2u);
    EXPECT_EQ(storage[1].m_Name, "sdb");
    EXPECT_EQ(storage[1].m_Type, "USB Storage");
    EXPECT_EQ(storage[1].m_Index, 1);
    EXPECT_EQ(m_pInventory->GetStorageDevicesForReflash("00:00:00:00:00:99", storage), -29);
    EXPECT_EQ(storage.size(), 2u);  // a failed read leaves the list alone

    EXPECT_EQ(m_pInventory->ShowIODeviceSettings(kIO2, 1), 0);
    EXPECT_EQ(m_pInventory->SendMainWindowHandle(), 0);
    const auto settings = Sent(4019);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&settings[0][60])), kIO2);
    EXPECT_EQ(ValueAt<int32_t>(settings[0], 52), 1);
    const auto handle = Sent(4024);
    ASSERT_EQ(handle.size(), 1u);
    EXPECT_EQ(handle[0].size(), 1093u);
    EXPECT_EQ(ValueAt<int64_t>(handle[0], 1085), 0x1234);
}

TEST_F(MainWndInventory, IdentifyFollowsTheDeviceAndAFailedReadLeavesItIdentifiable)
{
    Start(Network("    - {kind: io, mac: \"00:1d:c1:0a:00:08\", name: Dark, bank: 1, slot: 1, connected: false}\n"));
    EXPECT_TRUE(m_pInventory->IsDeviceIdentifiable(0, kIO1));
    EXPECT_FALSE(m_pInventory->IsDeviceIdentifiable(0, "00:1d:c1:0a:00:08"));

    EXPECT_EQ(m_pInventory->SetDeviceIdentifyState(kIO1, 0, true), 0);
    bool on = false;
    ASSERT_TRUE(m_pDevices->DeviceIdentifying(kIO1, on));
    EXPECT_TRUE(on);
    EXPECT_EQ(m_pInventory->SetDeviceIdentifyState(kIO1, 0, false), 0);
    ASSERT_TRUE(m_pDevices->DeviceIdentifying(kIO1, on));
    EXPECT_FALSE(on);
    EXPECT_EQ(m_pInventory->SetDeviceIdentifyState("00:1d:c1:0a:00:08", 0, true), -7);

    m_pApi->FailGet(7012, -7);
    EXPECT_TRUE(m_pInventory->IsDeviceIdentifiable(0, "00:1d:c1:0a:00:08"));
}

TEST_F(MainWndInventory, LanPortTakesTheLastInterfaceThatNamesTheMACOrTheInterfaceOfThatWholeName)
{
    Start(Network());
    struct Case
    {
        const char* text;
        int result;
        const char* selected;
    };
    const Case cases[] = {
        // Upper case finds the lower-case name; of two matches the later one is written.
        {"00:1D:C1:0A:FF:05", 0, "eth2 - NIC (00:1d:c1:0a:ff:05) second"},
        {"00:1d:c1:0a:ff:06", 0, "eth1 - NIC 00:1d:c1:0a:ff:06"},
        // Sixteen characters are never a MAC text; an unknown MAC names nothing.
        {"00:1d:c1:0a:ff:0", 0, "eth1 - NIC 00:1d:c1:0a:ff:06"},
        {"00:1d:c1:0a:ff:99", 0, "eth1 - NIC 00:1d:c1:0a:ff:06"},
        // A short text is taken only as a whole name of the list: the page's "None" is chosen, a
        // part of a name is not.
        {"None", 0, "None"},
        {"eth0", 0, "None"},
        {"eth0 - NIC 00:1d:c1:0a:ff:05", 0, "eth0 - NIC 00:1d:c1:0a:ff:05"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_pInventory->SetLanPort(c.text), c.result) << c.text;
        EXPECT_EQ(m_pDevices->SelectedInterface(), c.selected) << c.text;
    }
    EXPECT_EQ(m_Page.m_LanRefreshes, 4);
    m_pApi->FailGet(6000, -7);
    EXPECT_EQ(m_pInventory->SetLanPort("00:1d:c1:0a:ff:06"), -7);
    EXPECT_EQ(m_pDevices->SelectedInterface(), "eth0 - NIC 00:1d:c1:0a:ff:05");
}

TEST_F(MainWndInventory, BufferChangeAsksAboutTheFirstSharedHostOnly)
{
    // The first shared host belongs to another system, the second is this one's.
    Start(Network("    - {kind: host, mac: \"00:1d:c1:0a:00:31\", name: MON, bank: 1, slot: 2,\n"
                  "       owner: {primary: host-mon, state: 2}}\n"
                  "    - {kind: host, mac: \"00:1d:c1:0a:00:32\", name: FOH, bank: 1, slot: 3,\n"
                  "       owner: {primary: host-foh, state: 5}}\n"));
    int size = 0, native = 0, mode = 0;
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption(QStringLiteral("Cancel"));
        EXPECT_EQ(m_pInventory->SetNativeBufferSize(512), 0);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text, "This change might mute the sound coming out of the shared DAW you're "
                                              "using. Do you want to proceed?");
        EXPECT_EQ(dialogs.MsgBoxes()[0].iconType, 3);
    }
    m_pDevices->AudioParams(size, native, mode);
    EXPECT_EQ(native, 128);  // cancelled: nothing written
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
        dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
        EXPECT_EQ(m_pInventory->SetNativeBufferSize(512), 0);
        EXPECT_EQ(m_pInventory->SetVNSSBufferMode(2), 0);
        EXPECT_EQ(dialogs.MsgBoxes().size(), 2u);
    }
    m_pDevices->AudioParams(size, native, mode);
    EXPECT_EQ(size, 256);  // the other fields stay as they were
    EXPECT_EQ(native, 512);
    EXPECT_EQ(mode, 2);

    m_pApi->FailSet(6012, -19);
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
    EXPECT_EQ(m_pInventory->SetVNSSBufferMode(3), -19);
}

TEST_F(MainWndInventory, BufferChangeWithoutSharedHostsAsksNothing)
{
    Start(Network("    - {kind: host, mac: \"00:1d:c1:0a:00:31\", name: FOH, bank: 1, slot: 2}\n"));
    ZCScriptedDialogs dialogs;
    EXPECT_EQ(m_pInventory->SetNativeBufferSize(64), 0);
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    int size = 0, native = 0, mode = 0;
    m_pDevices->AudioParams(size, native, mode);
    EXPECT_EQ(native, 64);
}

TEST_F(MainWndInventory, NetworkStatusNeedsAnOwnedServerAndThePresentSharedDevice)
{
    Start(
        Network("    - {kind: server, mac: \"00:1d:c1:0a:00:11\", name: DSP-B, owner: {primary: host-x, state: 3}}\n"));
    EXPECT_EQ(m_pInventory->UpdateNetworkStatus(), 0);
    ASSERT_TRUE(m_pDevices->SetDeviceConnected(kIO1, false));
    EXPECT_EQ(m_pInventory->UpdateNetworkStatus(), 0);
    ASSERT_TRUE(m_pDevices->SetDeviceConnected(kServer, false));
    ASSERT_TRUE(m_pDevices->SetDeviceConnected(kIO1, true));
    EXPECT_EQ(m_pInventory->UpdateNetworkStatus(), 0);  // the other server belongs to host-x
    m_pApi->FailGet(9001, -7);
    EXPECT_EQ(m_pInventory->UpdateNetworkStatus(), -7);
    EXPECT_EQ(m_Statuses, (std::vector<bool>{true, false, false, false}));
}

TEST_F(MainWndInventory, RackAssignmentUsesTheDevicesChannelsOrSixteen)
{
    Start(Network("    - {kind: io, mac: \"00:1d:c1:0a:00:09\", name: NoRack, bank: 1, slot: 5}\n"));
    EXPECT_EQ(m_pInventory->AssignDeviceToCalvermint(kIO1, 1), 0);
    EXPECT_EQ(m_pInventory->AssignDeviceToCalvermint(kIO2, 0), 0);
    EXPECT_EQ(m_pInventory->AssignDeviceToCalvermint("00:1d:c1:0a:00:09", 1), 0);  // no rack slot: nothing
    EXPECT_EQ(m_pInventory->AssignDeviceToCalvermint("00:00:00:00:00:99", 1), 0);  // not assigned: nothing
    EXPECT_EQ(m_pInventory->AssignDeviceToCalvermint("", 1), -1);
    using W = ZCConsoleWnd::ZSRackWrite;
    EXPECT_EQ(m_pWnd->m_RackWrites, (std::vector<W>{W{kIO1, 1, 32}, W{kIO2, 0, 16}}));
    m_pApi->FailGet(9001, -7);
    EXPECT_EQ(m_pInventory->AssignDeviceToCalvermint(kIO1, 1), -7);
}

TEST_F(MainWndInventory, FirmwareStartAnswersEachOutcome)
{
    Start(Network("    - {kind: io, mac: \"00:1d:c1:0a:00:08\", name: Dark, model: IO-32, bank: 1, slot: 1,\n"
                  "       connected: false}\n"));
    struct Case
    {
        const char* mac;
        uint8_t kind;
        int storage;
        int answer;
    };
    const Case cases[] = {
        {"00:00:00:00:00:99", 0, -1, -29},  // unknown
        {kIO1, 3, -1, -29},                 // not a device of that kind
        {"00:1d:c1:0a:00:08", 0, -1, -7},   // offline
        {kServer, 3, -1, -3},               // two storage devices, none chosen
        {kIO2, 0, -1, -2},                  // the offered version is older
        {kIO2, 0, -1, 0},                   // asked again: the downgrade goes ahead
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_pInventory->StartFirmwareUpdate(c.mac, c.kind, c.storage, true), c.answer) << c.mac;

    const auto sent = Sent(4009);
    ASSERT_EQ(sent.size(), std::size(cases));
    const std::vector<uint8_t>& last = sent.back();
    EXPECT_EQ(last.size(), 1373u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&last[1085])), kIO2);
    EXPECT_EQ(last[1085 + 17], 0);
    EXPECT_EQ(ValueAt<int32_t>(last, 1103), 0);
    EXPECT_EQ(ValueAt<int32_t>(last, 1107), -1);
    EXPECT_EQ(ValueAt<int32_t>(last, 1111), 0);
    EXPECT_EQ(last[1372], 1);
    EXPECT_EQ(ValueAt<int16_t>(last, 44), 256);
}

TEST_F(MainWndInventory, FirmwareStatusRecordsAreReadAsTheRoadHandsThemOn)
{
    ZSMixerCommandFirmwareUpdate status;
    status.m_Result = 1;
    status.m_Progress = 50;
    status.SetStatusText("Writing");
    int progress = 0;
    QString text;
    ASSERT_EQ(ZCMainWndInventory::ReadFirmwareStatus(status, progress, text), 0);
    EXPECT_EQ(progress, 50);
    EXPECT_EQ(text, "Writing");
    status.m_Result = 0;
    status.m_Progress = 0;
    ASSERT_EQ(ZCMainWndInventory::ReadFirmwareStatus(status, progress, text), 0);
    EXPECT_EQ(progress, -1);
    EXPECT_EQ(text, "No new FW update available");
    ZSMixerCommand other(4010);
    EXPECT_EQ(ZCMainWndInventory::ReadFirmwareStatus(other, progress, text), -25);
}

TEST_F(MainWndInventory, MissingDriverBoxListsEveryDeviceWithoutDriver)
{
    Start(Network("    - {kind: io, mac: \"00:1d:c1:0a:00:08\", name: NoDrv1, bank: 1, slot: 1, driver: false}\n"
                  "    - {kind: io, mac: \"00:1d:c1:0a:00:09\", name: NoDrv2, driver: false}\n"));
    EXPECT_TRUE(m_pInventory->CheckDriversBeforeFirmwareDialog(kIO1, 0, false));
    EXPECT_TRUE(m_Boxes.isEmpty());
    EXPECT_FALSE(m_pInventory->CheckDriversBeforeFirmwareDialog("00:1d:c1:0a:00:09", 0, false));
    EXPECT_TRUE(m_pInventory->CheckDriversBeforeFirmwareDialog("00:1d:c1:0a:00:09", 0, true));
    EXPECT_TRUE(m_pInventory->CheckDriversBeforeFirmwareDialog("00:1d:c1:0a:00:09", 3, false));
    ASSERT_EQ(m_Boxes.size(), 2);
    EXPECT_EQ(m_Boxes[0], "I/O Device Incompatibility|The software driver files for the following devices are "
                          "missing:\n NoDrv1\nNoDrv2\nPlease install the compatible software drivers.");
    EXPECT_EQ(m_pInventory->ReadNewFirmwareVersion(kIO1, 0), "1.3.0");
    EXPECT_EQ(m_pInventory->ReadNewFirmwareVersion(kIO1, 3), "");
}

TEST_F(MainWndInventory, IncompatibilityNoticeListsAssignedDevicesAndReadsVersionsOnlyWhenNeeded)
{
    Start(Network("    - {kind: io, mac: \"00:1d:c1:0a:00:08\", name: Old1, bank: 1, slot: 1, compatible: false,\n"
                  "       model: IO-X}\n"
                  "    - {kind: io, mac: \"00:1d:c1:0a:00:09\", name: Unassigned, compatible: false}\n"));
    m_pApi->ClearCalls();
    m_pInventory->DisplayIncompatibilityDialog();
    ASSERT_EQ(m_Boxes.size(), 1);
    EXPECT_EQ(m_Boxes[0], "I/O Device Incompatibility|One or more of your devices is incompatible.\n\nIncompatible "
                          "devices were found:\nOld1\nPlease install the device modules compatible with version "
                          "12.3.0.112 and update the device(s) firmware.");
    EXPECT_EQ(GetCount(7026), 1);

    ASSERT_TRUE(m_pDevices->SetDeviceCompatible("00:1d:c1:0a:00:08", true));
    m_pApi->ClearCalls();
    m_pInventory->DisplayIncompatibilityDialog();
    EXPECT_EQ(m_Boxes.size(), 1);
    EXPECT_EQ(GetCount(7026), 0);
}

TEST_F(MainWndInventory, SuccessfulUpdateOfAVanishedTilePutsTheDeviceBackAtTheCurrentTile)
{
    Start(Network());
    m_Page.m_Position[0] = 1;
    m_Page.m_Position[1] = 4;
    m_pInventory->OnFWUpdateSuccessful(kIO1, 0, false);
    EXPECT_TRUE(m_Page.m_bTileFlag);
    const auto sent = Sent(4008);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 1189u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][1085])), kIO1);
    EXPECT_EQ(ValueAt<int32_t>(sent[0], 1107), 1);
    EXPECT_EQ(ValueAt<int32_t>(sent[0], 1111), 4);
    EXPECT_EQ(ValueAt<int64_t>(sent[0], 1116), -1);
    EXPECT_EQ(ValueAt<int16_t>(sent[0], 44), 0);
    int bank = 0, slot = 0;
    ASSERT_TRUE(m_pDevices->DevicePlace(kIO1, bank, slot));
    EXPECT_EQ(bank, 1);
    EXPECT_EQ(slot, 4);

    // Several devices in turn: the put-back is not the window's.
    m_pInventory->OnFWUpdateSuccessful(kIO2, 0, true);
    EXPECT_EQ(Sent(4008).size(), 1u);
}

TEST_F(MainWndInventory, ReconfigureQuestionSendsTheChosenMode)
{
    Start(Network());
    struct Case
    {
        std::vector<const char*> clicks;
        int mode;  // 0: nothing sent
    };
    const Case cases[] = {
        {{"Add Devices"}, 3}, {{"Re-configure All", "Next"}, 2}, {{"Re-configure All", "Cancel"}, 0}, {{"Cancel"}, 0}};
    for (const Case& c : cases)
    {
        m_pWnd->m_Sent.clear();
        ZCScriptedDialogs dialogs;
        for (const char* click : c.clicks)
            dialogs.ClickMsgBoxCaption(QString::fromLatin1(click));
        EXPECT_EQ(m_pInventory->ShowReconfigureDialog(), 0);
        const auto sent = Sent(4038);
        ASSERT_EQ(sent.size(), c.mode == 0 ? 0u : 1u) << c.clicks.size();
        if (c.mode != 0)
        {
            EXPECT_EQ(sent[0].size(), 1115u);
            EXPECT_EQ(ValueAt<int32_t>(sent[0], 1093), c.mode);
            EXPECT_EQ(ValueAt<int16_t>(sent[0], 44), 0);
        }
    }
    m_pWnd->m_bWizard = false;
    ZCScriptedDialogs dialogs;
    EXPECT_EQ(m_pInventory->ShowReconfigureDialog(), 0);
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
}

// What the question says a button does names a button the box has; the warning that follows shows
// the warning triangle (icon type 5), not the error glyph (3).
TEST_F(MainWndInventory, ReconfigureQuestionNamesItsOwnButtonsAndWarnsWithTheWarningGlyph)
{
    Start(Network());
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption(QStringLiteral("Re-configure All"));
    dialogs.ClickMsgBoxCaption(QStringLiteral("Cancel"));
    EXPECT_EQ(m_pInventory->ShowReconfigureDialog(), 0);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 2u);
    const ZSShownMsgBox& question = dialogs.MsgBoxes()[0];
    const QRegularExpression quoted(QString::fromUtf8("\u2018([^\u2019]*)\u2019"));
    int named = 0;
    for (auto it = quoted.globalMatch(question.text); it.hasNext(); ++named)
    {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(question.captions.contains(name)) << qPrintable(name) << " is not a button of the box";
    }
    EXPECT_EQ(named, 2);
    EXPECT_EQ(dialogs.MsgBoxes()[1].iconType, 5);
}

// ---- the real window: road, timers, dialog ----------------------------------------------------

class MainWndInventoryWindow : public MainWndInventory
{
protected:
    void StartWindow(const std::string& fixture)
    {
        Start(fixture);
        m_pWindow = m_Builder.CreateMainWindow(ZSStartupOptions());
        m_pLink = std::make_unique<ZCRxEngineLink>(*m_pRx);
        m_pWindow->SetEngineLink(m_pLink.get());
        ZCRx_App::SetNotificationClient(&m_pWindow->GetNotificationRoad());
        m_pWindow->SetEngineReady(true);
        QObject::connect(&m_pWindow->GetEvents(), &ZCMainWndEvents::FWUpgradeStatus, m_pWindow,
                         [this](int progress, QString text) { m_Progress.emplace_back(progress, text); });
    }
    void TearDown() override
    {
        ZCMainWndInventory::SetFWUpdateDlgFactory(nullptr);
        if (m_pWindow)
        {
            // Nothing the window gave the console may still be on its way to a question for the
            // GUI thread, which the Flush below holds.
            EXPECT_TRUE(SettleConsoleAndGUI(*m_pApi));
            ZCRx_App::SetNotificationClient(nullptr);
            EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
            StopEngine();
            delete m_pWindow;
        }
        MainWndInventory::TearDown();
    }
    // The window on the network fixture, SETUP shown on its system-inventory page.
    void ShowInventoryPage(ZCSystemInventoryTab*& page)
    {
        StartWindow(Network());
        m_pWindow->show();
        ZCSetupTab* setup = m_pWindow->Services().GetSetupTab();
        ASSERT_NE(setup, nullptr);
        page = dynamic_cast<ZCSystemInventoryTab*>(setup->GetSystemInventoryTab());
        ASSERT_NE(page, nullptr);
        setup->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }, 2000));
    }
    bool WaitForProgress(int progress)
    {
        return QTest::qWaitFor(
            [&] {
                m_pApi->Flush(std::chrono::milliseconds(50));
                return !m_Progress.empty() && m_Progress.back().first == progress;
            },
            5000);
    }

    ZCMixerGUIBuilder_KQ4 m_Builder;
    ZCMixerAppMainWnd* m_pWindow = nullptr;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
    std::vector<std::pair<int, QString>> m_Progress;
};

TEST_F(MainWndInventory, ADeviceStopsIdentifyingByItselfAfterTheConsolesTime)
{
    Start(NetworkWithShortIdentify());
    EXPECT_EQ(m_pInventory->SetDeviceIdentifyState(kIO2, 0, true), 0);
    bool on = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pDevices->DeviceIdentifying(kIO2, on) && !on; }, 5000));
}

TEST_F(MainWndInventoryWindow, TheSetupTabShowsTheNetworkAndFollowsTheConsole)
{
    ZCSystemInventoryTab* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowInventoryPage(page));
    EXPECT_EQ(page->BankTile(0, 0)->GetDeviceName(), QStringLiteral("Stage A"));
    EXPECT_EQ(page->BankTile(0, 1)->GetDeviceName(), QStringLiteral("Stage B"));
    EXPECT_EQ(page->BankTile(0, 0)->GetMacAddress(), QString::fromLatin1(kIO1));
    QComboBox* lan = page->LanCombo();
    ASSERT_EQ(lan->count(), 4);
    EXPECT_EQ(lan->itemText(0), QStringLiteral("NIC 00:1d:c1:0a:ff:05 - eth0"));
    EXPECT_EQ(lan->currentData().toString(), QStringLiteral("eth0 - NIC 00:1d:c1:0a:ff:05"));

    // A rename made on the console's side reaches the tile through the inventory notification.
    ZSMixerParamVNDeviceName rename;
    rename.m_DeviceID = kIO2;
    rename.m_ShortName = "Drum riser";
    ASSERT_EQ(m_pRx->SetMixerParam(&rename), 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            m_pApi->Flush(std::chrono::milliseconds(50));
            return page->BankTile(0, 1)->GetDeviceName() == QStringLiteral("Drum riser");
        },
        5000));

    // Identify from the tile's button, then off again: the console's answers leave it off.
    ZCDeviceControl* tile = page->BankTile(0, 0);
    int64_t now = 100000;
    tile->SetClock([&] { return now; });
    now += 5000;
    QTest::mouseClick(tile->IdentifyButton(), Qt::LeftButton);
    bool on = false;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            m_pApi->Flush(std::chrono::milliseconds(50));
            return m_pDevices->DeviceIdentifying(kIO1, on) && on;
        },
        5000));
    EXPECT_TRUE(tile->IsIdentifying());
    now += 5000;
    QTest::mouseClick(tile->IdentifyButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            m_pApi->Flush(std::chrono::milliseconds(50));
            return m_pDevices->DeviceIdentifying(kIO1, on) && !on;
        },
        5000));
    // The console's answer has been handed over; once the GUI thread has taken it the tile is off.
    ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi));
    EXPECT_FALSE(tile->IsIdentifying());
    EXPECT_FALSE(tile->IdentifyTimer()->isActive());
}

// A rate chosen on the page reaches every tile through the console's notice of the changed
// inventory: the tiles show it at once, without a rescan.
TEST_F(MainWndInventoryWindow, TheTilesShowARateChosenOnThePageWithoutARescan)
{
    ZCSystemInventoryTab* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowInventoryPage(page));
    ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi));
    const std::vector<ZCDeviceControl*> tiles = {page->BankTile(0, 0), page->BankTile(0, 1)};
    for (ZCDeviceControl* tile : tiles)
        ASSERT_TRUE(tile->ClockLabel()->text().endsWith(QStringLiteral("(48k Hz)")))
            << tile->ClockLabel()->text().toStdString();
    const int rescans = m_pDevices->RescanCount();

    QComboBox* rates = page->SampleRateCombo();
    ASSERT_GE(rates->findText(QStringLiteral("96000 Hz")), 0);
    emit rates->textActivated(QStringLiteral("96000 Hz"));
    ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi));

    for (ZCDeviceControl* tile : tiles)
        EXPECT_TRUE(tile->ClockLabel()->text().endsWith(QStringLiteral("(96k Hz)")))
            << tile->ClockLabel()->text().toStdString();
    EXPECT_EQ(m_pDevices->RescanCount(), rescans);
}

TEST_F(MainWndInventoryWindow, UpdateRunsItsStepsToTheEnd)
{
    StartWindow(Network());
    EXPECT_EQ(m_pWindow->Services().StartFirmwareUpdate(kIO1, 0, -1, false), 0);
    ASSERT_TRUE(WaitForProgress(100));
    std::vector<int> steps;
    for (const auto& p : m_Progress)
        steps.push_back(p.first);
    EXPECT_EQ(steps, (std::vector<int>{0, 10, 25, 50, 75, 90, 100}));
    EXPECT_EQ(m_Progress.back().second, "Firmware update complete.");
    std::string version;
    ASSERT_TRUE(m_pDevices->DeviceFirmware(kIO1, version));
    EXPECT_EQ(version, "1.3.0");
    // The device restarts with it and comes back on the network.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pInventory->IsDeviceIdentifiable(0, kIO1); }, 5000));
    // Nothing newer any more: the engine says so without accepting.
    m_Progress.clear();
    EXPECT_EQ(m_pWindow->Services().StartFirmwareUpdate(kIO1, 0, -1, false), 0);
    ASSERT_TRUE(WaitForProgress(-1));
    EXPECT_EQ(m_Progress.back().second, "No new FW update available");
}

// A device whose update is blocked is refused as not ready and keeps its firmware, while the same
// model without the block is updated in the same time.
TEST_F(MainWndInventoryWindow, AnUpdateNeverStartsOnADeviceWhoseUpdateIsBlocked)
{
    const char* const held = "00:1d:c1:0a:00:09";
    StartWindow(Network("    - {kind: io, mac: \"00:1d:c1:0a:00:09\", name: Held, model: IO-32, bank: 1, slot: 1,\n"
                        "       fw: \"1.2.0\", update_blocked: true}\n"));
    EXPECT_EQ(m_pWindow->Services().StartFirmwareUpdate(held, 0, -1, false), -7);
    EXPECT_EQ(m_pWindow->Services().StartFirmwareUpdate(kIO1, 0, -1, false), 0);
    ASSERT_TRUE(WaitForProgress(100));
    std::string version;
    ASSERT_TRUE(m_pDevices->DeviceFirmware(kIO1, version));
    EXPECT_EQ(version, "1.3.0");
    ASSERT_TRUE(m_pDevices->DeviceFirmware(held, version));
    EXPECT_EQ(version, "1.2.0");
    // A second try after the other update is refused the same way.
    EXPECT_EQ(m_pWindow->Services().StartFirmwareUpdate(held, 0, -1, false), -7);
}

TEST_F(MainWndInventoryWindow, DialogShowsTheFailureWithItsMessage)
{
    StartWindow(Network(std::string(), "  scripts: {\"00:1d:c1:0a:00:01\": {fail_at: 50, code: -1, text: \"Flash "
                                       "write failed.\"}}\n"));
    ZCFWUpdateDlg dialog(&m_pWindow->Services(), &m_pWindow->GetEvents(), m_pWindow);
    QSignalSpy success(&dialog, &ZCFWUpdateDlgBase::FWUpdateSuccessful);
    dialog.SetDevice(kIO1, 0, false, false, "1.3.0");
    dialog.show();
    auto* update = dialog.findChild<QPushButton*>("m_pUpdateBtn");
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption("Ok");
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_TRUE(dialog.IsUpdateInProgress());
    ASSERT_TRUE(WaitForProgress(-1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsUpdateInProgress(); }, 5000));
    EXPECT_EQ(dialog.GetStatusText(), "Flash write failed.");
    EXPECT_EQ(dialog.GetProgress(), 25);
    EXPECT_EQ(success.count(), 0);
    // The engine's whole text in a box, and Update becomes the retry button.
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Flash write failed.");
    EXPECT_EQ(dialogs.MsgBoxes()[0].captions, QStringList{"Ok"});
    EXPECT_TRUE(update->styleSheet().contains("fw_retry_off.png"));
    std::string version;
    ASSERT_TRUE(m_pDevices->DeviceFirmware(kIO1, version));
    EXPECT_NE(version, "1.3.0");  // the device keeps what it had

    // The next try without the script runs to the end, reports success and tells the engine the
    // update is over; Done takes the Update button's place.
    const int rescans = m_pDevices->RescanCount();
    m_pDevices->ScriptFirmware(kIO1, -1, 0, "", -1);
    QTest::mouseClick(update, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return success.count() == 1; }, 5000));
    EXPECT_EQ(success[0][0].toString(), kIO1);
    EXPECT_EQ(success[0][2].toBool(), false);
    EXPECT_EQ(dialog.GetProgress(), 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDevices->RescanCount() == rescans + 1; }, 5000));
    EXPECT_FALSE(update->isVisible());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("m_pDoneBtn")->isVisible());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("m_pCancelBtn")->isVisible());
    ASSERT_TRUE(m_pDevices->DeviceFirmware(kIO1, version));
    EXPECT_EQ(version, "1.3.0");
}

TEST_F(MainWndInventoryWindow, DialogShowsTheFirstLineAndIgnoresReportsWhileHidden)
{
    StartWindow(Network());
    ZCFWUpdateDlg dialog(&m_pWindow->Services(), &m_pWindow->GetEvents(), m_pWindow);
    dialog.SetDevice(kIO1, 0, false, false, "1.3.0");
    emit m_pWindow->GetEvents().FWUpgradeStatus(40, "hidden");
    EXPECT_EQ(dialog.GetProgress(), 0);
    EXPECT_EQ(dialog.GetStatusText(), "");
    dialog.show();
    const struct
    {
        int progress;
        const char* text;
        int bar;
        const char* shown;
    } cases[] = {
        {30, "Writing\nblock 7", 30, "Writing"},
        {31, "\nstarts with a break", 31, "\nstarts with a break"},
        {140, "beyond", 31, "beyond"},  // out of range: the bar stays
    };
    for (const auto& c : cases)
    {
        emit m_pWindow->GetEvents().FWUpgradeStatus(c.progress, QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.GetProgress(), c.bar) << c.text;
        EXPECT_EQ(dialog.GetStatusText(), QString::fromLatin1(c.shown)) << c.text;
    }
}

TEST_F(MainWndInventoryWindow, FirmwareFolderChangesGiveOneRescan)
{
    StartWindow(Network());
    m_pWindow->CompleteInitialization("KQ4", 2, &m_Builder);
    QTimer& settle = m_pWindow->Services().FirmwareFolder().GetSettleTimer();
    ASSERT_TRUE(settle.isActive());  // the start-up rescan
    EXPECT_EQ(settle.interval(), 1000);
    settle.setInterval(30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDevices->RescanCount() == 1; }, 5000));

    // The burst restarts the timer, held long here until every change is in, then shortened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settle.isActive(); }, 1000));
    settle.setInterval(60000);
    const std::string folder = m_Home + "/data/Tarno Audio/Firmware/";
    for (const char* name : {"IO-32-1.4.0.fw", "IO-16-1.5.0.fw", "notes.txt"})
        std::ofstream(folder + name) << "firmware";
    ASSERT_TRUE(QTest::qWaitFor([&] { return settle.isActive(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pDevices->RescanCount(), 1);
    settle.setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDevices->RescanCount() >= 2; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !settle.isActive(); }, 1000));
    EXPECT_EQ(m_pDevices->RescanCount(), 2);
    EXPECT_EQ(m_pInventory->ReadNewFirmwareVersion(kIO1, 0), "1.4.0");

    // Log files are not firmware; the test of the name is case-sensitive.
    ZCMainWndFirmwareFolder* watch = &m_pWindow->Services().FirmwareFolder();
    const auto changed = [&](const char* name) {
        const QString path = QString::fromStdString(folder + name);
        return QMetaObject::invokeMethod(watch, "VNFWDirectoryFileUpdated", Q_ARG(QString, path));
    };
    ASSERT_TRUE(changed("fw.log"));
    EXPECT_FALSE(settle.isActive());
    ASSERT_TRUE(changed("fw.LOG"));
    EXPECT_TRUE(settle.isActive());
}

TEST_F(MainWndInventoryWindow, IncompatibilityNoticesWithinTheTimerGiveOneBox)
{
    StartWindow(
        Network("    - {kind: io, mac: \"00:1d:c1:0a:00:08\", name: Old1, bank: 1, slot: 1, compatible: false}\n"));
    QTimer* timer = &m_pWindow->Services().GetIncompatibilityTimer();
    EXPECT_EQ(timer->interval(), 4000);
    // Two notices from the console, both while the timer runs (held long here, then shortened).
    timer->setInterval(60000);
    m_pDevices->NotifyIncompatible("00:1d:c1:0a:00:08");
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer->isActive(); }, 5000));
    m_pDevices->NotifyIncompatible("00:1d:c1:0a:00:08");
    ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi));
    EXPECT_TRUE(m_Boxes.isEmpty());
    timer->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Boxes.size() == 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(m_Boxes.size(), 1);
    EXPECT_TRUE(m_Boxes[0].contains("Old1\n"));
}

TEST_F(MainWndInventoryWindow, OpeningTheDialogChecksDriversAndHandsTheOfferedVersion)
{
    StartWindow(
        Network("    - {kind: io, mac: \"00:1d:c1:0a:00:09\", name: NoDrv, bank: 1, slot: 2, driver: false}\n"));
    struct ZCFakeDlg : ZCFWUpdateDlgBase
    {
        using ZCFWUpdateDlgBase::ZCFWUpdateDlgBase;
        bool IsUpdateInProgress() const override { return m_bBusy; }
        void SetDevice(const QString& mac, uint32_t, bool, bool, const QString& version) override
        {
            m_Devices << mac + " " + version;
        }
        void ReflashDevices(std::shared_ptr<ZSReflashVNDevicesMessage>) override {}
        void SetNotice(const QString&) override {}
        void OnFWUpgradeStatus(int, QString) override {}
        int exec() override { return ++m_Runs; }
        bool m_bBusy = false;
        int m_Runs = 0;
        QStringList m_Devices;
    };
    ZCFakeDlg* fake = nullptr;
    ZCMainWndInventory::SetFWUpdateDlgFactory([&fake](ZCMainWndInterface*, ZCMainWndEvents*, QWidget* parent) {
        fake = new ZCFakeDlg(parent);
        return fake;
    });
    m_pWindow->Services().OpenFirmwareUpdateDialog(kIO1, 0, false, false, QString());
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->m_Devices, QStringList{QString(kIO1) + " 1.3.0"});
    EXPECT_EQ(fake->m_Runs, 1);
    // Missing driver: the box, and with the first flag clear no dialog.
    m_pWindow->Services().OpenFirmwareUpdateDialog("00:1d:c1:0a:00:09", 0, false, false, QString());
    EXPECT_EQ(m_Boxes.size(), 1);
    EXPECT_EQ(fake->m_Runs, 1);
    // Busy: the device stays, the dialog is only shown again.
    fake->m_bBusy = true;
    m_pWindow->Services().OpenFirmwareUpdateDialog(kIO2, 0, false, false, QString());
    EXPECT_EQ(fake->m_Devices.size(), 1);
    EXPECT_EQ(fake->m_Runs, 2);
    // A new clock master redoes the network status.
    QSignalSpy status(&m_pWindow->GetEvents(), &ZCMainWndEvents::TVNNetworkStatusChanged);
    emit m_pWindow->GetEvents().soeMasterChanged();
    EXPECT_EQ(status.count(), 1);
    // Hiding the dialog refreshes the inventory.
    QSignalSpy inventory(&m_pWindow->GetEvents(), &ZCMainWndEvents::inventoryChanged);
    emit fake->fwDialogHiding();
    EXPECT_EQ(inventory.count(), 1);
}

// The results the console received with its last list-progress command, then the next index.
std::vector<int32_t> LastListProgress(const std::vector<ZSSimCall>& calls)
{
    std::vector<int32_t> out;
    for (const ZSSimCall& call : calls)
        if (call.m_Road == ZSSimCall::eCommand && call.m_Id == 4039 && call.m_Bytes.size() == 1989u)
        {
            out.clear();
            const int32_t count = ValueAt<int32_t>(call.m_Bytes, 1725);
            for (int32_t i = 0; i < count && i < 64; ++i)
                out.push_back(ValueAt<int32_t>(call.m_Bytes, 1729 + 4 * static_cast<std::size_t>(i)));
            out.push_back(ValueAt<int32_t>(call.m_Bytes, 1985));
        }
    return out;
}

int StartsOf(const std::vector<ZSSimCall>& calls, const std::string& mac)
{
    int n = 0;
    for (const ZSSimCall& call : calls)
        if (call.m_Road == ZSSimCall::eCommand && call.m_Id == 4009 && call.m_Bytes.size() >= 1103u &&
            std::string(reinterpret_cast<const char*>(&call.m_Bytes[1085])) == mac)
            ++n;
    return n;
}

// The bytes of the firmware starts the console received for one device: the option flag (byte
// 1372) of each.
std::vector<int> StartOptionsOf(const std::vector<ZSSimCall>& calls, const std::string& mac)
{
    std::vector<int> out;
    for (const ZSSimCall& call : calls)
        if (call.m_Road == ZSSimCall::eCommand && call.m_Id == 4009 && call.m_Bytes.size() == 1373u &&
            std::string(reinterpret_cast<const char*>(&call.m_Bytes[1085])) == mac)
            out.push_back(call.m_Bytes[1372]);
    return out;
}

// The force and option an update is given (the force-firmware key and the dialog's flags, or the
// console's own list run) reach the console as given. Every device here has firmware newer than the
// one offered: forced, the downgrade goes through without a question (the console takes the second
// start as confirmed); not forced, the user is asked ("No" here) and the device keeps its firmware;
// a list run starts again without asking. The option goes in every start.
TEST_F(MainWndInventoryWindow, ForceAndOptionReachTheConsoleAsGiven)
{
    std::string extra;
    for (int i = 3; i <= 6; ++i)
        extra += "    - {kind: io, mac: \"00:1d:c1:0a:00:0" + std::to_string(i) + "\", name: \"Newer " +
                 std::to_string(i) + "\", model: IO-16, bank: 1, slot: " + std::to_string(i) + ", fw: \"1.3.0\"}\n";
    StartWindow(Network(extra));
    ZCSimMessagesTestApi* messages = SimMessagesApi(m_pApi);
    ASSERT_NE(messages, nullptr);
    const struct
    {
        const char* mac;
        bool list;
        bool force;
        bool option;
        const char* firmware;     // the device's firmware at the end
        std::vector<int> starts;  // the option byte of each start the console received
        std::size_t questions;
    } cases[] = {
        {kIO2, false, true, true, "1.2.0", {1, 1}, 0},
        {"00:1d:c1:0a:00:03", false, true, false, "1.2.0", {0, 0}, 0},
        {"00:1d:c1:0a:00:04", false, false, true, "1.3.0", {1}, 1},
        {"00:1d:c1:0a:00:05", true, false, true, "1.2.0", {1, 1}, 0},
        {"00:1d:c1:0a:00:06", true, true, false, "1.2.0", {0, 0}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mac);
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption("No");
        if (c.list)
        {
            // The run is over when the console has its progress record and the dialog is hidden.
            auto records = [&] {
                int n = 0;
                for (const ZSSimCall& call : m_pApi->Calls())
                    n += call.m_Road == ZSSimCall::eCommand && call.m_Id == 4039 ? 1 : 0;
                return n;
            };
            const int before = records();
            ZSSimReflashRequest request;
            request.m_MACs = {c.mac};
            request.m_bForce = c.force;
            request.m_bOption = c.option;
            ASSERT_GT(messages->RequestListReflash(request), 0);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    m_pApi->Flush(std::chrono::milliseconds(50));
                    auto* shown = m_pWindow->findChild<ZCFWUpdateDlgBase*>();
                    return records() > before && shown && !shown->isVisible();
                },
                15000));
        }
        else
        {
            ZCFWUpdateDlg dialog(&m_pWindow->Services(), &m_pWindow->GetEvents(), m_pWindow);
            dialog.SetDevice(c.mac, 0, c.force, c.option, "1.2.0");
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton*>("m_pUpdateBtn"), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    m_pApi->Flush(std::chrono::milliseconds(50));
                    return !dialog.IsUpdateInProgress();
                },
                15000));
        }
        std::string version;
        ASSERT_TRUE(m_pDevices->DeviceFirmware(c.mac, version));
        EXPECT_EQ(version, c.firmware);
        EXPECT_EQ(StartOptionsOf(m_pApi->Calls(), c.mac), c.starts);
        EXPECT_EQ(dialogs.MsgBoxes().size(), c.questions);
    }
}

// The console asks for a list run while one device's update runs, and again while the dialog is
// shown for a device but idle. The dialog already runs modally in both: it is never run inside
// itself. The running update goes on to its end and the list that came during it is refused with a
// log line; the idle dialog takes the list in the run it is in.
// The console's list run is taken where the road delivers it: a message the console sent after the
// request finds the dialog already up with the list.
TEST_F(MainWndInventoryWindow, AListRunIsUpBeforeTheConsolesNextMessageIsActedOn)
{
    StartWindow(Network());
    auto dialog = [this] { return m_pWindow->findChild<ZCFWUpdateDlgBase*>(); };
    std::vector<bool> upAtNextMessage;
    QObject::connect(&m_pWindow->GetEvents(), &ZCMainWndEvents::soeMasterChanged, m_pWindow,
                     [&] { upAtNextMessage.push_back(dialog() && dialog()->isVisible()); });
    // The console's list run for one I/O device and its next message, handed to the road on a
    // thread of their own while the GUI thread waits for that thread: both have crossed before the
    // GUI thread serves either.
    // Each device of the list is its six MAC bytes and its int32 kind (0, an I/O device).
    ZSMixerMsgTexts list;
    uint8_t mac[6] = {};
    ASSERT_EQ(std::sscanf(kIO1, "%hhx:%hhx:%hhx:%hhx:%hhx:%hhx", &mac[0], &mac[1], &mac[2], &mac[3], &mac[4], &mac[5]),
              6);
    const int32_t ioDevice = 0;
    auto* entry = reinterpret_cast<uint8_t*>(list.m_Texts);
    std::memcpy(entry, mac, sizeof mac);
    std::memcpy(entry + sizeof mac, &ioDevice, sizeof ioDevice);
    list.m_ValueA = 1;
    ZSMixerMsg next;
    next.m_MsgKind = ZCMainWndMessages::eKindSoEMaster;
    ZCNotificationRoad& road = m_pWindow->GetNotificationRoad();
    std::thread engine([&] {
        road.NotifyMixerMessage(&list);
        road.NotifyMixerMessage(&next);
    });
    engine.join();
    std::string version;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            m_pApi->Flush(std::chrono::milliseconds(50));
            return !upAtNextMessage.empty() && dialog() && !dialog()->isVisible() &&
                   m_pDevices->DeviceFirmware(kIO1, version) && version == "1.3.0";
        },
        15000));
    EXPECT_EQ(upAtNextMessage, std::vector<bool>{true});
}

// The console's page 5 opens SETUP on its system-inventory page, whichever page SETUP showed last.
TEST_F(MainWndInventoryWindow, TheConsolesSetupViewOpensTheInventoryPage)
{
    StartWindow(Network());
    m_pWindow->show();
    ZCSetupTab* setup = m_pWindow->Services().GetSetupTab();
    ASSERT_NE(setup, nullptr);
    setup->show();
    setup->OnSubViewChanged(ZCSetupTab::ePageMixerSettings);
    setup->GetSubViewSelector()->SetCheckedId(ZCSetupTab::ePageMixerSettings);
    ASSERT_EQ(setup->GetCurrentSubView(), ZCSetupTab::ePageMixerSettings);
    tqMixerNS::ZSMixerParam view(tqMixerNS::eMixerParamType_AppView);
    view.m_Value = 5;
    SimNotify_PostParam(*m_pApi, view);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            m_pApi->Flush(std::chrono::milliseconds(50));
            return setup->GetCurrentSubView() == ZCSetupTab::ePageInventory;
        },
        5000));
    EXPECT_EQ(setup->GetCheckedSubViewId(), ZCSetupTab::ePageInventory);
    // The console hears of the page and has the window finish its view change, which the GUI
    // thread answers before the test ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pApi->Flush(std::chrono::milliseconds(0)); }, 5000));
}

TEST_F(MainWndInventoryWindow, AListRunAskedForWhileTheDialogIsUpIsNotNestedInIt)
{
    const char* const kIO3 = "00:1d:c1:0a:00:03";
    StartWindow(
        Network("    - {kind: io, mac: \"00:1d:c1:0a:00:03\", name: \"Stage C\", model: IO-32, bank: 0, slot: 2,\n"
                "       fw: \"1.2.0\"}\n"));
    // Steps far enough apart for the second request to come while the first device updates.
    m_pDevices->SetFirmwareStepMs(150);
    ZCSimMessagesTestApi* messages = SimMessagesApi(m_pApi);
    ASSERT_NE(messages, nullptr);
    ZCQtWarnings warnings;
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    auto dialog = [this] { return m_pWindow->findChild<ZCFWUpdateDlgBase*>(); };
    // Whether the dialog was up and running an update when each request reached the window: looked
    // at before the window takes the request, which runs the dialog there and then.
    std::vector<std::pair<bool, bool>> atRequest;
    ASSERT_TRUE(QObject::disconnect(&m_pWindow->GetEvents(), &ZCMainWndEvents::reflashVNDevices, &m_pWindow->Services(),
                                    nullptr));
    QObject::connect(
        &m_pWindow->GetEvents(), &ZCMainWndEvents::reflashVNDevices, m_pWindow,
        [&](std::shared_ptr<ZSReflashVNDevicesMessage>) {
            atRequest.emplace_back(dialog() && dialog()->isVisible(), dialog() && dialog()->IsUpdateInProgress());
        },
        Qt::DirectConnection);
    ASSERT_TRUE(QObject::connect(&m_pWindow->GetEvents(), &ZCMainWndEvents::reflashVNDevices, &m_pWindow->Services(),
                                 &ZCMainWndServices::ReflashVNDevices));
    ZSSimReflashRequest second;
    second.m_MACs = {kIO3};
    bool asked = false;
    QObject::connect(&m_pWindow->GetEvents(), &ZCMainWndEvents::FWUpgradeStatus, m_pWindow, [&](int progress, QString) {
        if (progress == 0 && !asked)
            asked = messages->RequestListReflash(second) > 0;
    });
    // Should the dialog stay up for ever, it is closed so that the checks below tell.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, m_pWindow, [&] {
        if (dialog())
            dialog()->hide();
    });
    watchdog.start(20000);

    const int rescans = m_pDevices->RescanCount();
    ZSSimReflashRequest first;
    first.m_MACs = {kIO1};
    ASSERT_GT(messages->RequestListReflash(first), 0);
    std::string version;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            m_pApi->Flush(std::chrono::milliseconds(50));
            return asked && dialog() && !dialog()->isVisible() && m_pDevices->DeviceFirmware(kIO1, version) &&
                   version == "1.3.0";
        },
        15000));
    ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi));
    ASSERT_EQ(atRequest, (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}}));
    EXPECT_FALSE(warnings.Contains(QLatin1String("Recursive")));
    EXPECT_TRUE(log.Contains("Firmware list run of 1 devices refused: an update is in progress"));
    EXPECT_FALSE(dialog()->IsUpdateInProgress());
    // The run ended with its one device updated; the refused device was never started.
    EXPECT_EQ(LastListProgress(m_pApi->Calls()), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(StartsOf(m_pApi->Calls(), kIO3), 0);
    ASSERT_TRUE(m_pDevices->DeviceFirmware(kIO3, version));
    EXPECT_EQ(version, "1.2.0");
    // Each device that ends its update has the console rescan its firmware folder once.
    EXPECT_EQ(m_pDevices->RescanCount(), rescans + 1);

    // The dialog up for a device, idle: the next list runs in that same showing of the dialog.
    atRequest.clear();
    QTimer::singleShot(0, m_pWindow, [&] {
        QTimer::singleShot(0, m_pWindow, [&] { messages->RequestListReflash(second); });
        m_pWindow->Services().OpenFirmwareUpdateDialog(kIO2, 0, false, false, QString());
    });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            m_pApi->Flush(std::chrono::milliseconds(50));
            return !atRequest.empty() && !dialog()->isVisible() && m_pDevices->DeviceFirmware(kIO3, version) &&
                   version == "1.3.0";
        },
        15000));
    ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi));
    EXPECT_EQ(atRequest, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_FALSE(warnings.Contains(QLatin1String("Recursive")));
    EXPECT_EQ(LastListProgress(m_pApi->Calls()), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(StartsOf(m_pApi->Calls(), kIO2), 0);
    EXPECT_FALSE(dialog()->IsUpdateInProgress());
    EXPECT_EQ(m_pDevices->RescanCount(), rescans + 2);
}

}  // namespace
