// The simulated console's device network: the shipped fixtures load (the full one with 64 devices
// of each kind), broken network and firmware sections are refused with their key paths, the
// firmware folder's files offer versions to the devices of their model, and the user's choices of
// the network are kept across a restart.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "simconsoletestsupport.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamsoemaster.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zsvndevicefields.h"

namespace {

using namespace tqMixerNS;

class SimDevices : public ZCSimConsoleTest
{};

TEST_F(SimDevices, FullNetworkFixtureHoldsSixtyFourOfEachKind)
{
    m_pApi->UseFixture("network64");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    auto full = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(eMixerParamType_FullInventory);
    ASSERT_EQ(m_pRx->GetMixerParam(full.get()), 0);
    EXPECT_EQ(full->m_IODevices.m_Count, 64u);
    EXPECT_EQ(full->m_Hosts.m_Count, 64u);
    EXPECT_EQ(full->m_Servers.m_Count, 64u);
    EXPECT_STREQ(full->m_Servers.m_Devices[63].m_Name, "DSP 64");
    // The page's sixteen places are full; the other devices have none.
    EXPECT_EQ(full->m_IODevices.m_Devices[11].m_BankIndex, 1);
    EXPECT_EQ(full->m_IODevices.m_Devices[11].m_SlotIndex, 3);
    EXPECT_EQ(full->m_Hosts.m_Devices[3].m_BankIndex, 1);
    EXPECT_EQ(full->m_Hosts.m_Devices[3].m_SlotIndex, 7);
    EXPECT_EQ(full->m_IODevices.m_Devices[63].m_SlotIndex, -1);
    EXPECT_EQ(full->m_Hosts.m_Devices[63].m_SlotIndex, -1);
}

TEST_F(SimDevices, DefaultFixtureHasItsNetworkAndWithoutOneTheParametersStayUnmodelled)
{
    m_pApi->UseFixture("default");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    auto assigned = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(eMixerParamType_AssignedInventory);
    ASSERT_EQ(m_pRx->GetMixerParam(assigned.get()), 0);
    EXPECT_EQ(assigned->m_IODevices.m_Count, 1u);  // Stage B has no place
    EXPECT_EQ(assigned->m_Hosts.m_Count, 1u);
    EXPECT_EQ(assigned->m_Servers.m_Count, 2u);
    StopEngine();

    m_pApi->UseFixtureText("fixture: 1\n");
    ASSERT_EQ(StartEngine(), 0);
    EXPECT_EQ(m_pRx->GetMixerParam(assigned.get()), -1);
}

// The PATCH page numbers a device by its place over the banks' sizes, the SETUP page by its tile,
// eight to a bank: the console the program starts with has banks of eight places, so that both
// pages give every placed device the same number.
TEST_F(SimDevices, DefaultFixturesBanksNumberEachPlaceAsTheInventoryPageDoes)
{
    m_pApi->UseFixture("default");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    ZSMixerParamIOBankConfig banks;
    ASSERT_EQ(m_pRx->GetMixerParam(&banks), 0);
    auto assigned = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(eMixerParamType_AssignedInventory);
    ASSERT_EQ(m_pRx->GetMixerParam(assigned.get()), 0);
    constexpr int kTilesPerBank = 8;
    int placed = 0;
    for (const ZSVNInventory* kind : {&assigned->m_IODevices, &assigned->m_Hosts})
        for (uint32_t i = 0; i < kind->m_Count; ++i)
        {
            const ZSVNDevice& device = kind->m_Devices[i];
            SCOPED_TRACE(device.m_Name);
            ASSERT_GE(device.m_BankIndex, 0);
            ASSERT_LT(device.m_SlotIndex, kTilesPerBank);
            EXPECT_EQ(banks.GetAbsoluteIndex(static_cast<uint32_t>(device.m_BankIndex), device.m_SlotIndex),
                      static_cast<uint32_t>(device.m_BankIndex * kTilesPerBank + device.m_SlotIndex));
            ++placed;
        }
    EXPECT_EQ(placed, 2);  // Stage A in bank A, FOH-PC in bank B
}

TEST_F(SimDevices, FirmwareFilesOfferTheirVersionToTheirModel)
{
    m_pApi->UseFixtureText("fixture: 1\n"
                           "network:\n"
                           "  devices: [{kind: io, mac: \"00:1D:C1:00:00:01\", model: IO-8, fw: \"1.0.0\"}]\n"
                           "firmware: {folder: \"{data}/fw\"}\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    ZSMixerParamStr version(eMixerParamType_SysInvNewFirmwareVersion);
    version.m_Str = "00:1d:c1:00:00:01";  // the fixture's MAC is kept in lower case
    version.m_Value = 0;
    ASSERT_EQ(m_pRx->GetMixerParam(&version), 0);
    EXPECT_STREQ(version.m_Str.c_str(), "");

    // A version longer than the device record holds is no offer: the device could not show it whole.
    for (const char* name : {"IO-8-1.2.0.fw", "IO-8-x.txt", "-1.0.fw", "IO-8-9.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.fw"})
        std::ofstream(m_Home + "/data/fw/" + name) << "image";
    ZSMixerCommand rescan(4010);
    ASSERT_EQ(m_pRx->SendMixerCommand(&rescan), 0);
    version.m_Str = "00:1d:c1:00:00:01";
    ASSERT_EQ(m_pRx->GetMixerParam(&version), 0);
    EXPECT_STREQ(version.m_Str.c_str(), "1.2.0");
}

// Every device the network holds answers whether it is a virtual I/O box (a computer's own I/O);
// only a MAC the console does not know fails.
TEST_F(SimDevices, EveryDeviceSaysWhetherItIsAVirtualIOBox)
{
    m_pApi->UseFixtureText(
        "fixture: 1\n"
        "network:\n"
        "  devices: [{kind: io, mac: \"00:1d:c1:00:00:01\"}, {kind: host, mac: \"00:1d:c1:00:00:02\"},\n"
        "            {kind: server, mac: \"00:1d:c1:00:00:03\"}]\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    const struct
    {
        const char* mac;
        int result;
        int value;
    } cases[] = {{"00:1d:c1:00:00:01", 0, 0},
                 {"00:1d:c1:00:00:02", 0, 1},
                 {"00:1d:c1:00:00:03", 0, 0},
                 {"00:1d:c1:00:00:99", -29, 7}};
    for (const auto& c : cases)
    {
        ZSMixerParamStr box(eMixerParamType_SysInvIsVirtualIOBox);
        box.m_Str = c.mac;
        box.m_Value = 7;
        EXPECT_EQ(m_pRx->GetMixerParam(&box), c.result) << c.mac;
        EXPECT_EQ(box.m_Value, c.value) << c.mac;
    }
}

// The record's int32 that the program reads both as the network mode (1: I/O, shown as high rate)
// and as whether the device has a slot in the plug-in rack (-1: none) carries the device's mode,
// never a slot number: a device the fixture puts into the rack without the I/O mode must not show
// as high rate.
TEST_F(SimDevices, TheModeFieldCarriesTheNetworkModeOrNoRackSlot)
{
    m_pApi->UseFixtureText("fixture: 1\n"
                           "network:\n"
                           "  devices: [{kind: io, mac: \"00:1d:c1:00:00:01\"},\n"
                           "            {kind: io, mac: \"00:1d:c1:00:00:02\", mode: vnp},\n"
                           "            {kind: io, mac: \"00:1d:c1:00:00:03\", mode: io}]\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    auto full = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(eMixerParamType_FullInventory);
    ASSERT_EQ(m_pRx->GetMixerParam(full.get()), 0);
    ASSERT_EQ(full->m_IODevices.m_Count, 3u);
    const int32_t expected[] = {-1, 0, 1};
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(VNDeviceField::GetInt(full->m_IODevices.m_Devices[i], VNDeviceField::kNetworkMode), expected[i]) << i;
}

// No DAW is assigned at the start: the local and the main assignment read as none, not as a failure.
TEST_F(SimDevices, TheDawAssignmentsReadAsNoneUntilOneIsWritten)
{
    m_pApi->UseFixture("default");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    for (int type : {eMixerParamType_LocalDAWAssignment, eMixerParamType_MainDAWAssignment})
    {
        ZSMixerParamLocalDAWAssignment daw;
        daw.m_Type = type;
        daw.m_PositionA = 3;
        daw.m_PositionB = 4;
        ASSERT_EQ(m_pRx->GetMixerParam(&daw), 0) << type;
        EXPECT_EQ(daw.m_PositionA, -1) << type;
        EXPECT_EQ(daw.m_PositionB, -1) << type;
        daw.m_DeviceID = "00:1d:c1:0a:ff:05";
        daw.m_PositionA = 1;
        daw.m_PositionB = 0;
        ASSERT_EQ(m_pRx->SetMixerParam(&daw), 0) << type;
        ZSMixerParamLocalDAWAssignment read;
        read.m_Type = type;
        ASSERT_EQ(m_pRx->GetMixerParam(&read), 0) << type;
        EXPECT_EQ(read.m_PositionA, 1) << type;
        EXPECT_EQ(read.m_PositionB, 0) << type;
    }
}

TEST_F(SimDevices, RenameAndLinkSpeedFollowTheNetwork)
{
    m_pApi->UseFixtureText("fixture: 1\n"
                           "network:\n"
                           "  interfaces: [eth0, None]\n"
                           "  link_mbps: 100\n"
                           "  devices: [{kind: io, mac: \"00:1d:c1:00:00:01\", name: Old, bank: 0, slot: 0}]\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    ZSMixerParamVNDeviceName rename;
    rename.m_DeviceID = "00:1d:c1:00:00:01";
    rename.m_ShortName = "Drum riser";
    ASSERT_EQ(m_pRx->SetMixerParam(&rename), 0);
    auto full = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(eMixerParamType_FullInventory);
    ASSERT_EQ(m_pRx->GetMixerParam(full.get()), 0);
    EXPECT_STREQ(full->m_IODevices.m_Devices[0].m_Name, "Drum riser");
    rename.m_ShortName = "";
    EXPECT_EQ(m_pRx->SetMixerParam(&rename), -19);
    rename.m_DeviceID = "00:1d:c1:00:00:99";
    rename.m_ShortName = "X";
    EXPECT_EQ(m_pRx->SetMixerParam(&rename), -29);

    ZSMixerParamStr link(eMixerParamType_SysInvLinkSpeed);
    ASSERT_EQ(m_pRx->GetMixerParam(&link), 0);
    EXPECT_EQ(link.m_Value, 100);
    ZSMixerParamNetworkInterfaces none;
    none.m_Selected = 1;
    ASSERT_EQ(m_pRx->SetMixerParam(&none), 0);
    ASSERT_EQ(m_pRx->GetMixerParam(&link), 0);
    EXPECT_EQ(link.m_Value, -1);
    // "None" takes the devices off the network.
    ASSERT_EQ(m_pRx->GetMixerParam(full.get()), 0);
    EXPECT_EQ(full->m_IODevices.m_Devices[0].m_FWUpdatable, 0);
}

// The clock master: the connected I/O devices are the candidates, one of them is written as the
// master and marked in the inventory, anything else is refused; every system's master reads back.
TEST_F(SimDevices, TheClockMasterIsOneOfTheConnectedIODevices)
{
    m_pApi->UseFixtureText("fixture: 1\n"
                           "console: {this_host: foh}\n"
                           "network:\n"
                           "  devices: [{kind: io, mac: \"00:1d:c1:00:00:01\", name: A, bank: 0, slot: 0},\n"
                           "            {kind: io, mac: \"00:1d:c1:00:00:02\", name: B},\n"
                           "            {kind: host, mac: \"00:1d:c1:00:00:05\", name: PC}]\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    ZSMixerParamAllVaildSOEMasters candidates;
    ASSERT_EQ(m_pRx->GetMixerParam(&candidates), 0);
    ASSERT_EQ(candidates.m_Count, 2u);
    EXPECT_STREQ(candidates.m_Masters[1].m_DeviceID.c_str(), "00:1d:c1:00:00:02");
    EXPECT_STREQ(candidates.m_Masters[1].m_DeviceName.c_str(), "B");
    ZSMixerParamSOEMaster master;
    ASSERT_EQ(m_pRx->GetMixerParam(&master), 0);
    EXPECT_STREQ(master.m_DeviceID.c_str(), "00:1d:c1:00:00:01");  // this host's assigned device

    const struct
    {
        const char* mac;
        int result;
        const char* after;
    } kCases[] = {{"00:1d:c1:00:00:02", 0, "00:1d:c1:00:00:02"},
                  {"00:1d:c1:00:00:05", -19, "00:1d:c1:00:00:02"},
                  {"00:1d:c1:00:00:99", -19, "00:1d:c1:00:00:02"}};
    for (const auto& c : kCases)
    {
        ZSMixerParamSOEMaster choice;
        choice.m_DeviceID = c.mac;
        EXPECT_EQ(m_pRx->SetMixerParam(&choice), c.result) << c.mac;
        ASSERT_EQ(m_pRx->GetMixerParam(&master), 0);
        EXPECT_STREQ(master.m_DeviceID.c_str(), c.after) << c.mac;
    }
    auto full = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(eMixerParamType_FullInventory);
    ASSERT_EQ(m_pRx->GetMixerParam(full.get()), 0);
    EXPECT_EQ(full->m_IODevices.m_Devices[1].m_State, 2);  // the clock master's role
    EXPECT_EQ(full->m_IODevices.m_Devices[0].m_State, 0);

    ZSMixerParamIOSharingInfo system;
    system.m_RequestType = ZSMixerParamIOSharingInfo::eRequestStatus;
    system.m_HostID = "foh";
    ASSERT_EQ(m_pRx->GetMixerParam(&system), 0);
    EXPECT_STREQ(system.m_SharingStatus.c_str(), "00:1d:c1:00:00:02");
}

// Shared and exclusive requests of this host change the device's owner state; another system's
// device stays with it unless the request takes it over; its other users are listed.
TEST_F(SimDevices, OwnershipRequestsMakeADeviceSharedOrExclusiveHere)
{
    m_pApi->UseFixtureText("fixture: 1\n"
                           "console: {this_host: foh}\n"
                           "network:\n"
                           "  devices: [{kind: io, mac: \"00:1d:c1:00:00:01\", bank: 0, slot: 0},\n"
                           "            {kind: io, mac: \"00:1d:c1:00:00:02\", owner: {primary: mon, state: 3}}]\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    const auto state = [this](const char* mac, std::string& owner) {
        ZSMixerParamOwnershipInfo info;
        info.m_DeviceID = mac;
        EXPECT_EQ(m_pRx->GetMixerParam(&info), 0);
        owner = info.m_Ownership.m_PrimaryOwner.c_str();
        return static_cast<int>(info.m_Ownership.m_PrimaryState);
    };
    const struct
    {
        const char* mac;
        int mode;
        uint8_t takeOver;
        int result;
        const char* owner;
        int state;
    } kCases[] = {
        {"00:1d:c1:00:00:01", 2, 0, 0, "foh", 2},   {"00:1d:c1:00:00:01", 3, 0, 0, "foh", 3},
        {"00:1d:c1:00:00:01", 4, 0, -19, "foh", 3}, {"00:1d:c1:00:00:02", 3, 0, -7, "mon", 3},
        {"00:1d:c1:00:00:02", 2, 1, 0, "foh", 2},   {"00:1d:c1:00:00:77", 2, 0, -29, "", 0},
    };
    for (const auto& c : kCases)
    {
        ZSMixerParamRequestedOwnership request;
        request.m_DeviceID = c.mac;
        request.m_RequestType = c.mode;
        request.m_Exclusive = c.takeOver;
        EXPECT_EQ(m_pRx->SetMixerParam(&request), c.result) << c.mac << " mode " << c.mode;
        if (c.result == -29)
            continue;
        std::string owner;
        EXPECT_EQ(state(c.mac, owner), c.state) << c.mac << " mode " << c.mode;
        EXPECT_EQ(owner, c.owner);
    }
}

TEST_F(SimDevices, ServersReportTheirTemperatureAndCoreLoads)
{
    m_pApi->UseFixtureText("fixture: 1\n"
                           "network:\n"
                           "  devices:\n"
                           "    - {kind: server, mac: \"00:1d:c1:00:00:01\", slot: 0}\n"
                           "    - {kind: server, mac: \"00:1d:c1:00:00:02\", slot: 1, temperature: 52,\n"
                           "       cores: [[10, 20], [30, 40], [50, 60]]}\n"
                           "    - {kind: io, mac: \"00:1d:c1:00:00:03\", temperature: 9}\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    const struct
    {
        const char* mac;
        int result;
        uint32_t reading;
    } cases[] = {{"00:1d:c1:00:00:02", 0, 52},
                 {"00:1d:c1:00:00:01", 0, 0xFFFFFFFFu},  // no reading
                 {"00:1d:c1:00:00:03", -29, 0},          // not a server
                 {"00:1d:c1:00:00:09", -29, 0}};
    for (const auto& c : cases)
    {
        ZSMixerParamVNTemperature temperature;
        temperature.m_DeviceID = c.mac;
        temperature.m_Reading = 0;
        EXPECT_EQ(m_pRx->GetMixerParam(&temperature), c.result) << c.mac;
        EXPECT_EQ(static_cast<uint32_t>(temperature.m_Reading), c.reading) << c.mac;
    }
    ZSMixerParamCPUUsageByCore cores;
    ASSERT_EQ(m_pRx->GetMixerParam(&cores), 0);
    ASSERT_EQ(cores.m_NumCores, 3);
    EXPECT_EQ(cores.m_CoreUsage[2], 50);
    EXPECT_EQ(cores.m_CoreUsage2[2], 60);
}

struct ZSBrokenNetwork
{
    const char* m_Name;
    std::string m_Yaml;
    std::vector<std::string> m_Expected;
};

class BrokenNetworks : public ZCSimConsoleTest, public ::testing::WithParamInterface<ZSBrokenNetwork>
{};

TEST_P(BrokenNetworks, AreRefusedWithTheirKeyPaths)
{
    m_pApi->UseFixtureText("fixture: 1\n" + GetParam().m_Yaml);
    EXPECT_EQ(StartEngine(), -1017);
    const std::vector<std::string> errors = m_pApi->FixtureErrors();
    EXPECT_EQ(errors.size(), GetParam().m_Expected.size()) << ::testing::PrintToString(errors);
    for (const std::string& expected : GetParam().m_Expected)
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const std::string& e) { return e.find(expected) != std::string::npos; }))
            << expected << " not in " << ::testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenNetworks,
    ::testing::Values(
        ZSBrokenNetwork{"UnknownDeviceKey",
                        "network: {devices: [{kind: io, mac: \"00:00:00:00:00:01\", colour: red}]}\n",
                        {"fixture text:2:58: network.devices[0].colour: unknown key"}},
        ZSBrokenNetwork{"ModeGivenAsANumber",
                        "network: {devices: [{kind: io, mac: \"00:00:00:00:00:01\", mode: 1}]}\n",
                        {"network.devices[0].mode: 1 is not vnp or io"}},
        ZSBrokenNetwork{"BadMACAndKind",
                        "network: {devices: [{kind: mixer, mac: \"00:00:00:00:01\"}]}\n",
                        {"network.devices[0].kind: mixer is not io, host or server",
                         "network.devices[0].mac: 00:00:00:00:01 is not six hexadecimal pairs"}},
        ZSBrokenNetwork{"SameMACTwice",
                        "network: {devices: [{kind: io, mac: \"00:00:00:00:00:0A\"}, {kind: host, mac: "
                        "\"00:00:00:00:00:0a\"}]}\n",
                        {"fixture text:2:77: network.devices[1].mac: 00:00:00:00:00:0a is given twice (first as "
                         "network.devices[0].mac on line 2)"}},
        // Only the places the inventory page offers: bank 0 slot 8 would be bank 1 slot 0 by its number.
        ZSBrokenNetwork{"PlacesThePageDoesNotHave",
                        "network: {devices: [{kind: io, mac: \"00:00:00:00:00:01\", bank: 0, slot: 8},\n"
                        "                    {kind: host, mac: \"00:00:00:00:00:02\", bank: 7, slot: 63},\n"
                        "                    {kind: io, mac: \"00:00:00:00:00:03\", bank: 2},\n"
                        "                    {kind: server, mac: \"00:00:00:00:00:04\", slot: 4},\n"
                        "                    {kind: server, mac: \"00:00:00:00:00:05\", bank: 0, slot: 1}]}\n",
                        {"network.devices[0].slot: bank 0, slot 8 is not a place of bank A or B: bank 0 or 1, slot "
                         "0 to 7",
                         "network.devices[1].slot: bank 7, slot 63 is not a place of bank A or B",
                         "network.devices[2].bank: bank 2, slot -1 is not a place of bank A or B",
                         "network.devices[3].slot: slot 4 is not a DSP server's place: slot 0 to 3, in no bank",
                         "network.devices[4].slot: bank 0, slot 1 is not a DSP server's place"}},
        ZSBrokenNetwork{"BufferPastItsRangeAndAnUnknownClockPreference",
                        "network: {buffers: {native: 2147483647, server_mode: -7}, clock_preference: boss}\n",
                        {"network.buffers.native: 2147483647 is outside 16 to 8192",
                         "network.buffers.server_mode: -7 is outside 0 to 4",
                         "network.clock_preference: boss is not slave or master"}},
        ZSBrokenNetwork{"ADriverCountNotOfferedAndARackPastTheChannels",
                        "network: {devices: [{kind: host, mac: \"00:00:00:00:00:01\", driver_channels: 50},\n"
                        "                    {kind: io, mac: \"00:00:00:00:00:02\", rack_assigned: 257},\n"
                        "                    {kind: io, mac: \"00:00:00:00:00:03\", rack: 16, rack_assigned: 16},\n"
                        "                    {kind: io, mac: \"00:00:00:00:00:04\", rack: -1}]}\n",
                        {"network.devices[0].driver_channels: 50 is not a driver channel count (32, 48, 64, 96 or "
                         "128)",
                         // The name fixtures gave the rack before is read as "rack" is.
                         "network.devices[1].rack_assigned: 257 is not a rack channel count of 0 to 256",
                         "fixture text:4:83: network.devices[2].rack_assigned: the rack assignment is given twice "
                         "(first as network.devices[2].rack on line 4)",
                         "network.devices[3].rack: -1 is not a rack channel count of 0 to 256"}},
        ZSBrokenNetwork{"FirmwareVersionsTheDeviceRecordCannotHold",
                        "network: {devices: [{kind: io, mac: \"00:00:00:00:00:01\", fw: \"\"}]}\n"
                        "firmware: {offered: {IO-8: \"1.3.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0\"}}\n",
                        {"network.devices[0].fw: a version of 1 to 32 bytes (it has 0)",
                         "firmware.offered.IO-8: a version of 1 to 32 bytes (it has 33)"}},
        ZSBrokenNetwork{"RateNotListed",
                        "network: {rates: [44100], rate: 48000}\n",
                        {"network.rate: 48000 is not among the rates"}},
        ZSBrokenNetwork{"StepsThatDoNotEnd",
                        "firmware: {steps: [0, 50, 40]}\n",
                        {"firmware.steps[2]: 40 is outside 51 to 100", "firmware.steps: the last step is 100"}},
        ZSBrokenNetwork{"PositiveFailureCode",
                        "firmware: {scripts: {\"00:00:00:00:00:01\": {fail_at: 10, code: 2}}}\n",
                        {"firmware.scripts.00:00:00:00:00:01.code: a failure code is negative"}},
        ZSBrokenNetwork{"CoresThatAreNotPairs",
                        "network: {devices: [{kind: server, mac: \"00:00:00:00:00:01\", cores: [[10], [10, 200]]}]}\n",
                        {"network.devices[0].cores[0]: is not a pair of load and peak",
                         "network.devices[0].cores[1]: 200 is outside 0 to 100"}},
        ZSBrokenNetwork{
            "TooManyStorageDevices",
            "network: {devices: [{kind: server, mac: \"00:00:00:00:00:01\", storage: [{}, {}, {}, {}, {}]}]}\n",
            {"network.devices[0].storage: more than 4 entries"}}),
    [](const ::testing::TestParamInfo<ZSBrokenNetwork>& info) { return std::string(info.param.m_Name); });

// One MAC's script under two cases of its letters, and one place given to two devices that cannot
// share it: the console finds a script by the MAC in lower case and the program a device's tracks by
// its place, I/O devices and hosts alike, so the second would never be found. A DSP server may stand
// in the same bank and slot.
INSTANTIATE_TEST_SUITE_P(
    GivenTwice, BrokenNetworks,
    ::testing::Values(
        ZSBrokenNetwork{"ScriptOfOneMACInTwoCases",
                        "firmware: {scripts: {\"00:1D:C1:00:00:01\": {fail_at: 10, code: -2}, \"00:1d:c1:00:00:01\": "
                        "{stop_at: 50}}}\n",
                        {"fixture text:2:68: firmware.scripts.00:1d:c1:00:00:01: 00:1d:c1:00:00:01 is given twice "
                         "(first as firmware.scripts.00:1D:C1:00:00:01 on line 2)"}},
        // The same text twice is a key given twice, told once.
        ZSBrokenNetwork{
            "ScriptOfOneMACWrittenTwice",
            "firmware: {scripts: {\"00:1d:c1:00:00:01\": {code: -2}, \"00:1d:c1:00:00:01\": {stop_at: 50}}}\n",
            {"firmware.scripts.00:1d:c1:00:00:01: duplicate key (first given on line 2)"}},
        ZSBrokenNetwork{"TwoDevicesOfAKindInOnePlace",
                        "network: {devices: [{kind: io, mac: \"00:00:00:00:00:01\", bank: 0, slot: 2}, {kind: io, mac: "
                        "\"00:00:00:00:00:02\", bank: 0, slot: +2}, {kind: server, mac: \"00:00:00:00:00:03\", "
                        "slot: 2}]}\n",
                        {"fixture text:2:129: network.devices[1].slot: bank 0, slot 2 of the io and host devices is "
                         "given twice (first as network.devices[0].slot on line 2)"}},
        ZSBrokenNetwork{"AHostInAnIODevicesPlace",
                        "network:\n"
                        "  devices: [{kind: host, mac: \"00:00:00:00:00:01\", bank: 1, slot: 3},\n"
                        "            {kind: io, mac: \"00:00:00:00:00:02\", bank: 1, slot: 3}]\n",
                        {"fixture text:4:65: network.devices[1].slot: bank 1, slot 3 of the io and host devices is "
                         "given twice (first as network.devices[0].slot on line 3)"}}),
    [](const ::testing::TestParamInfo<ZSBrokenNetwork>& info) { return std::string(info.param.m_Name); });

// Of several versions offered to one model, by files of the folder or by the fixture, the newest is
// offered, whatever order the folder lists its files in; two texts of one version ("1.3", "1.3.0")
// offer the same one at every rescan.
TEST_F(SimDevices, TheNewestOfSeveralVersionsOfOneModelIsOffered)
{
    m_pApi->UseFixtureText("fixture: 1\n"
                           "network:\n"
                           "  devices: [{kind: io, mac: \"00:1d:c1:00:00:01\", model: IO-8, fw: \"1.0.0\"},\n"
                           "            {kind: io, mac: \"00:1d:c1:00:00:02\", model: IO-16, fw: \"1.0.0\"},\n"
                           "            {kind: io, mac: \"00:1d:c1:00:00:03\", model: IO-32, fw: \"1.0.0\"}]\n"
                           "firmware: {folder: \"{data}/fw\", offered: {IO-16: \"2.0.0\"}}\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    // The newest in the middle of the order the files were made in, and of its reverse.
    for (const char* name : {"IO-8-1.2.0.fw", "IO-8-1.10.0.fw", "IO-8-1.3.0.fw", "IO-16-1.9.0.fw", "IO-32-1.3.fw",
                             "IO-32-1.3.0.fw", "IO-32-1.2.9.fw"})
        std::ofstream(m_Home + "/data/fw/" + name) << "image";
    const struct
    {
        const char* m_MAC;
        const char* m_Offered;
    } devices[] = {{"00:1d:c1:00:00:01", "1.10.0"}, {"00:1d:c1:00:00:02", "2.0.0"}, {"00:1d:c1:00:00:03", "1.3.0"}};
    for (int rescan = 0; rescan < 2; ++rescan)
    {
        ZSMixerCommand command(4010);
        ASSERT_EQ(m_pRx->SendMixerCommand(&command), 0);
        for (const auto& d : devices)
        {
            ZSMixerParamStr version(eMixerParamType_SysInvNewFirmwareVersion);
            version.m_Str = d.m_MAC;
            version.m_Value = 0;
            ASSERT_EQ(m_pRx->GetMixerParam(&version), 0) << d.m_MAC;
            EXPECT_STREQ(version.m_Str.c_str(), d.m_Offered) << d.m_MAC << ", rescan " << rescan;
        }
    }
}

}  // namespace

namespace {

// A choice of the inventory page: how the page writes it, how it reads back, its value in the
// first fixture, the chosen one and its value in a second fixture, and a state file whose entry
// for it is damaged, with the refusal told (":line:column: " and the field's words).
struct ZSKeptChoice
{
    const char* m_Test;   // the case's name
    const char* m_Field;  // what it chooses: two cases of one field are two choices of one value
    std::function<int(ZCRx_App&)> m_Choose;
    std::function<std::string(ZCRx_App&)> m_Read;
    const char* m_First;
    const char* m_Chosen;
    const char* m_Second;
    const char* m_Damaged;
    const char* m_Told;
};

void PrintTo(const ZSKeptChoice& choice, std::ostream* out)
{
    *out << choice.m_Test;
}

// The first fixture, and a second that gives every choice another value: a start with the second
// shows each choice the user made, and the second fixture's value of every other.
const char* const kFirstNetwork =
    "fixture: 1\n"
    "console: {this_host: foh}\n"
    "network:\n"
    "  state_file: \"{data}/net.yaml\"\n"
    "  interfaces: [eth0, eth1, eth2, None]\n"
    "  rates: [44100, 48000, 96000]\n"
    "  rate: 48000\n"
    "  buffers: {size: 256, native: 128, server_mode: 1, driver_mode: 0}\n"
    "  devices: [{kind: io, mac: \"00:1d:c1:00:00:01\", name: A, bank: 0, slot: 0, mode: io, model: IO-8, "
    "fw: \"1.2.0\"},\n"
    "            {kind: io, mac: \"00:1d:c1:00:00:02\", name: B},\n"
    "            {kind: host, mac: \"00:1d:c1:00:00:05\", name: H1, bank: 1, slot: 4, "
    "outputs: 32},\n"
    "            {kind: host, mac: \"00:1d:c1:00:00:06\", name: H2, bank: 1, slot: 5, "
    "outputs: 32},\n"
    "            {kind: server, mac: \"00:1d:c1:00:00:09\", name: S1, slot: 0}]\n"
    "firmware: {offered: {IO-8: \"1.3.0\"}, step_ms: 0, restart_ms: 0}\n";
const char* const kSecondNetwork =
    "fixture: 1\n"
    "console: {this_host: foh}\n"
    "network:\n"
    "  state_file: \"{data}/net.yaml\"\n"
    "  interfaces: [eth0, eth1, eth2, None]\n"
    "  interface: 2\n"
    "  rates: [44100, 48000, 96000]\n"
    "  rate: 44100\n"
    "  clock_preference: master\n"
    "  clock_master: \"00:1d:c1:00:00:03\"\n"
    "  buffers: {size: 1024, native: 256, server_mode: 0, driver_mode: 1}\n"
    "  midi_device: \"00:1d:c1:00:00:02\"\n"
    "  main_daw: \"00:1d:c1:00:00:06\"\n"
    "  devices: [{kind: io, mac: \"00:1d:c1:00:00:01\", name: Alpha, bank: 1, slot: 1, mode: io, rack: 16, "
    "model: IO-8, fw: \"1.2.5\"},\n"
    "            {kind: io, mac: \"00:1d:c1:00:00:02\", name: Beta, bank: 1, slot: 0},\n"
    "            {kind: io, mac: \"00:1d:c1:00:00:03\", name: Gamma},\n"
    "            {kind: host, mac: \"00:1d:c1:00:00:05\", name: H1, bank: 1, slot: 4, outputs: 32, "
    "driver_channels: 128},\n"
    "            {kind: host, mac: \"00:1d:c1:00:00:06\", name: H2, bank: 1, slot: 5, outputs: 32},\n"
    "            {kind: server, mac: \"00:1d:c1:00:00:09\", name: S1, slot: 1}]\n"
    "firmware: {offered: {IO-8: \"1.3.0\"}, step_ms: 0, restart_ms: 0}\n";

// A network whose choices are kept in a state file of its own.
class ZCSimNetworkTest : public ZCSimConsoleTest
{
protected:
    std::string StateFile() const { return m_Home + "/data/net.yaml"; }

    int Start(const char* fixture = kFirstNetwork)
    {
        m_pApi->UseFixtureText(fixture);
        return StartEngineThroughStartup();
    }

    void WriteStateFile(const std::string& text)
    {
        ::mkdir((m_Home + "/data").c_str(), 0700);
        std::ofstream(StateFile(), std::ios::trunc) << text;
    }

    // The start told the user once that the state file was damaged, with its place and the words.
    void ExpectToldDamaged(const std::string& placeAndWords)
    {
        const std::vector<std::string> told = m_Client.Questions();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("The network state could not be read whole: " + StateFile() + placeAndWords),
                  std::string::npos)
            << told[0];
    }
};

class SimNetworkKept : public ZCSimNetworkTest, public ::testing::WithParamInterface<ZSKeptChoice>
{};

auto FullInventory(ZCRx_App& rx)
{
    auto full = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(eMixerParamType_FullInventory);
    EXPECT_EQ(rx.GetMixerParam(full.get()), 0);
    return full;
}

// The interface in use and whether the I/O devices are on the network ("None" takes them off).
std::string InterfaceAndDevices(ZCRx_App& rx)
{
    ZSMixerParamNetworkInterfaces now;
    EXPECT_EQ(rx.GetMixerParam(&now), 0);
    const auto full = FullInventory(rx);
    uint32_t connected = 0;
    for (uint32_t i = 0; i < full->m_IODevices.m_Count; ++i)
        connected += VNDeviceField::IsConnected(full->m_IODevices.m_Devices[i]) ? 1 : 0;
    return std::string(now.m_Interfaces[now.m_Selected]) + (connected == full->m_IODevices.m_Count ? ", all connected"
                                                            : connected == 0                       ? ", none connected"
                                                                             : ", some connected");
}

int ChooseInterface(ZCRx_App& rx, uint32_t index)
{
    ZSMixerParamNetworkInterfaces choice;
    choice.m_Selected = index;
    return rx.SetMixerParam(&choice);
}

// A device into a place (slot -1: out of its place; a DSP server's place is in bank -1), as the
// inventory page's assignment sends it.
int Place(ZCRx_App& rx, const char* mac, int bank, int slot, int kind = 0)
{
    ZSMixerCommandPutBackDevice place;
    std::snprintf(place.m_MAC, sizeof place.m_MAC, "%s", mac);
    place.m_DeviceKind = kind;
    place.m_Position1 = bank;
    place.m_Position2 = slot;
    return rx.SendMixerCommand(&place);
}

// The device with this MAC, of any kind, in the full inventory; null for none.
const ZSVNDevice* AnyDevice(const ZSMixerParamVeldranetInventory& full, const char* mac)
{
    for (const ZSVNInventory* list : {&full.m_IODevices, &full.m_Hosts, &full.m_Servers})
        for (uint32_t i = 0; i < list->m_Count; ++i)
            if (VNDeviceField::GetMAC(list->m_Devices[i]) == mac)
                return &list->m_Devices[i];
    return nullptr;
}

std::string PlaceOf(ZCRx_App& rx, const char* mac)
{
    const auto full = FullInventory(rx);
    const ZSVNDevice* d = AnyDevice(*full, mac);
    return d == nullptr ? "no device" : std::to_string(d->m_BankIndex) + "/" + std::to_string(d->m_SlotIndex);
}

// A device's firmware version as its tile shows it, and whether the tile offers an update.
std::string FirmwareOf(ZCRx_App& rx, const char* mac)
{
    const auto full = FullInventory(rx);
    const ZSVNDevice* d = AnyDevice(*full, mac);
    if (d == nullptr)
        return "no device";
    return std::string(d->m_FirmwareVersion) +
           (VNDeviceField::GetByte(*d, VNDeviceField::kUpdateAvailable) != 0 ? ", update offered" : ", none offered");
}

// A firmware update of the device to the version offered, run to its end.
int UpdateFirmware(ZCRx_App& rx, const char* mac)
{
    ZSMixerCommandFirmwareUpdate update;
    update.SetMAC(mac);
    update.m_DeviceKind = 0;
    update.m_StorageIndex = -1;
    if (rx.SendMixerCommand(&update) != 0 || update.m_Result != 1)
        return -1;
    ZCSimDevicesTestApi* devices = ZCSimEngineModule::Get().Devices();
    return devices != nullptr && devices->WaitForUpdates(kWait) ? 0 : -2;
}

// The I/O device the MIDI driver uses, as the driver answers it and as the inventory marks it
// (where the device menu reads it).
std::string MidiDevice(ZCRx_App& rx)
{
    ZSMixerParamStr now(eMixerParamType_SysInvSetMIDIDeviceForDriver);
    EXPECT_EQ(rx.GetMixerParam(&now), 0);
    const std::string answered = now.m_Str.empty() ? "none" : now.m_Str.c_str();
    std::string marked;
    const auto full = FullInventory(rx);
    for (uint32_t i = 0; i < full->m_IODevices.m_Count; ++i)
        if (VNDeviceField::GetByte(full->m_IODevices.m_Devices[i], VNDeviceField::kMidiAssigned) != 0)
            marked += (marked.empty() ? "" : ", ") + VNDeviceField::GetMAC(full->m_IODevices.m_Devices[i]);
    return answered == (marked.empty() ? "none" : marked) ? answered : "answered " + answered + ", marked " + marked;
}

int ChooseMainDaw(ZCRx_App& rx, const char* mac, int bank, int slot)
{
    ZSMixerParamLocalDAWAssignment choice;
    choice.m_Type = eMixerParamType_MainDAWAssignment;
    choice.m_DeviceID = mac;
    choice.m_PositionA = bank;
    choice.m_PositionB = slot;
    return rx.SetMixerParam(&choice);
}

// The main DAW's host, its place and its absolute assignment index ("Set Backup" copies from it).
std::string MainDaw(ZCRx_App& rx)
{
    ZSMixerParamLocalDAWAssignment now;
    now.m_Type = eMixerParamType_MainDAWAssignment;
    EXPECT_EQ(rx.GetMixerParam(&now), 0);
    if (now.m_DeviceID.empty())
        return now.m_PositionA == -1 && now.m_PositionB == -1 && now.m_AssignValue == -1 ? "none" : "none, placed";
    return std::string(now.m_DeviceID.c_str()) + " at " + std::to_string(now.m_PositionA) + "/" +
           std::to_string(now.m_PositionB) + " #" + std::to_string(now.m_AssignValue);
}

int ChooseDriverChannels(ZCRx_App& rx, int count)
{
    ZSMixerParamDAWChannelCount choice;
    choice.m_DeviceID = "00:1d:c1:00:00:05";
    choice.m_Value = count;
    return rx.SetMixerParam(&choice);
}

std::string DriverChannelsOf(ZCRx_App& rx, const char* mac)
{
    ZSMixerParamDAWChannelCount now;
    now.m_DeviceID = mac;
    EXPECT_EQ(rx.GetMixerParam(&now), 0);
    return std::to_string(now.m_Value);
}

std::string DriverChannels(ZCRx_App& rx)
{
    return DriverChannelsOf(rx, "00:1d:c1:00:00:05");
}

// A device into the plug-in rack with its channels, or out of it, as the main window sends it when
// the device's mode or channels change.
int ChooseRack(ZCRx_App& rx, const char* mac, uint8_t assign, int32_t channels)
{
    ZSMixerParamAssignToCalvermint choice;
    choice.m_DeviceID = mac;
    choice.m_AssignValue = 0;
    choice.m_Assign = assign;
    choice.m_NumChannels = channels;
    return rx.SetMixerParam(&choice);
}

std::string RackOf(ZCRx_App& rx, const char* mac)
{
    ZSMixerParamAssignToCalvermint now;
    now.m_DeviceID = mac;
    EXPECT_EQ(rx.GetMixerParam(&now), 0);
    return now.m_Assign != 0 ? std::to_string(now.m_NumChannels) : "out";
}

std::string NameOf(ZCRx_App& rx, const char* mac)
{
    ZSMixerParamVNDeviceName now;
    now.m_DeviceID = mac;
    EXPECT_EQ(rx.GetMixerParam(&now), 0);
    return now.m_DeviceName.c_str();
}

const ZSKeptChoice kKeptChoices[] = {
    {"Interface", "interface", [](ZCRx_App& rx) { return ChooseInterface(rx, 1); }, InterfaceAndDevices,
     "eth0, all connected", "eth1, all connected", "eth2, all connected", "simnetwork: 1\ninterface: [eth1]\n",
     ":2:12: interface: not a text"},
    // "None" takes every device off the network, at the start as at the choice.
    {"InterfaceNone", "interface", [](ZCRx_App& rx) { return ChooseInterface(rx, 3); }, InterfaceAndDevices,
     "eth0, all connected", "None, none connected", "eth2, all connected", "simnetwork: 1\ninterface: \"eth\\0\"\n",
     ":2:12: interface: split by a NUL byte"},
    {"SampleRate", "rate",
     [](ZCRx_App& rx) {
         ZSMixerParamUserSampleRate choice;
         choice.m_Value = 96000;
         return rx.SetMixerParam(&choice);
     },
     [](ZCRx_App& rx) {
         ZSMixerParamUserSampleRate now;
         EXPECT_EQ(rx.GetMixerParam(&now), 0);
         ZSMixerParamSystemSampleRates rates;
         EXPECT_EQ(rx.GetMixerParam(&rates), 0);
         // The rate the user chose and the current one of the offered rates are one value.
         EXPECT_EQ(rates.m_Rates[rates.m_CurrentIndex], static_cast<uint32_t>(now.m_Value));
         return std::to_string(now.m_Value);
     },
     "48000", "96000", "44100", "simnetwork: 1\nrate: fast\n", ":2:7: rate: not a rate in Hz (a whole number)"},
    {"ClockPreference", "clock_preference",
     [](ZCRx_App& rx) {
         ZSMixerParam choice(eMixerParamType_SysInvSRMode);
         choice.m_Value = 1;
         return rx.SetMixerParam(&choice);
     },
     [](ZCRx_App& rx) {
         ZSMixerParam now(eMixerParamType_SysInvSRMode);
         EXPECT_EQ(rx.GetMixerParam(&now), 0);
         return std::string(now.m_Value == 1 ? "MASTER" : now.m_Value == 0 ? "SLAVE" : "?");
     },
     "SLAVE", "MASTER", "MASTER", "simnetwork: 1\nclock_preference: boss\n",
     ":2:19: clock_preference: boss is not slave or master"},
    // A damaged entry leaves out the whole file: the good one before it is not taken either.
    {"Buffers", "buffers",
     [](ZCRx_App& rx) {
         ZSMixerParamAudioParams choice;
         choice.m_BufferSize = 2048;
         choice.m_NativeBufferSize = 512;
         choice.m_ServerBufferMode = 2;
         choice.m_DriverBufferMode = 3;
         return rx.SetMixerParam(&choice);
     },
     [](ZCRx_App& rx) {
         ZSMixerParamAudioParams now;
         EXPECT_EQ(rx.GetMixerParam(&now), 0);
         return std::to_string(now.m_BufferSize) + "/" + std::to_string(now.m_NativeBufferSize) + "/" +
                std::to_string(now.m_ServerBufferMode) + "/" + std::to_string(now.m_DriverBufferMode);
     },
     "256/128/1/0", "2048/512/2/3", "1024/256/0/1", "simnetwork: 1\nbuffers: {native: 512, server_mode: x}\n",
     ":2:37: buffers.server_mode: not a buffer mode (a whole number)"},
    {"ClockMaster", "clock_master",
     [](ZCRx_App& rx) {
         ZSMixerParamSOEMaster choice;
         choice.m_DeviceID = "00:1d:c1:00:00:02";
         return rx.SetMixerParam(&choice);
     },
     [](ZCRx_App& rx) {
         ZSMixerParamSOEMaster now;
         EXPECT_EQ(rx.GetMixerParam(&now), 0);
         return std::string(now.m_DeviceID.c_str());
     },
     "00:1d:c1:00:00:01", "00:1d:c1:00:00:02", "00:1d:c1:00:00:03",
     "simnetwork: 1\nclock_master: {mac: \"00:1d:c1:00:00:02\"}\n", ":2:15: clock_master: not a text"},
    // A name of whole characters at the byte limit.
    {"DeviceName", "names",
     [](ZCRx_App& rx) {
         ZSMixerParamVNDeviceName rename;
         rename.m_DeviceID = "00:1d:c1:00:00:01";
         rename.m_ShortName = "B\xC3\xBChne links \xE2\x80\x94 Stagebox 12345";
         return rx.SetMixerParam(&rename);
     },
     [](ZCRx_App& rx) { return NameOf(rx, "00:1d:c1:00:00:01"); }, "A",
     "B\xC3\xBChne links \xE2\x80\x94 Stagebox 12345", "Alpha", "simnetwork: 1\nnames: {\"00:1d:c1:00:00:01\": \"\"}\n",
     ":2:30: names.00:1d:c1:00:00:01: empty; a name of 1 to 31 bytes"},
    {"DevicePlace", "places B", [](ZCRx_App& rx) { return Place(rx, "00:1d:c1:00:00:02", 0, 1); },
     [](ZCRx_App& rx) { return PlaceOf(rx, "00:1d:c1:00:00:02"); }, "-1/-1", "0/1", "1/0",
     "simnetwork: 1\nplaces: {\"00:1d:c1:00:00:02\": {bank: 8, slot: 1}}\n",
     ":2:31: places.00:1d:c1:00:00:02: bank 8, slot 1 is not a place of bank A or B: bank 0 or 1, slot 0 to 7"},
    {"DeviceTakenOut", "places A", [](ZCRx_App& rx) { return Place(rx, "00:1d:c1:00:00:01", -1, -1); },
     [](ZCRx_App& rx) { return PlaceOf(rx, "00:1d:c1:00:00:01"); }, "0/0", "-1/-1", "1/1",
     "simnetwork: 1\nplaces: {\"00:1d:c1:00:00:01\": out}\n",
     ":2:31: places.00:1d:c1:00:00:01: not a place: {bank: <bank>, slot: <slot>}, a DSP server's {slot: <slot>}, "
     "or none"},
    // A DSP server's place is one of the page's four server places, in no bank.
    {"ServerPlace", "places S", [](ZCRx_App& rx) { return Place(rx, "00:1d:c1:00:00:09", -1, 2, 3); },
     [](ZCRx_App& rx) { return PlaceOf(rx, "00:1d:c1:00:00:09"); }, "-1/0", "-1/2", "-1/1",
     "simnetwork: 1\nplaces: {\"00:1d:c1:00:00:09\": {slot: 4}}\n",
     ":2:31: places.00:1d:c1:00:00:09: slot 4 is not a DSP server's place: slot 0 to 3, in no bank"},
    {"MidiDevice", "midi_device",
     [](ZCRx_App& rx) {
         ZSMixerParamStr choice(eMixerParamType_SysInvSetMIDIDeviceForDriver);
         choice.m_Str = "00:1d:c1:00:00:01";
         return rx.SetMixerParam(&choice);
     },
     MidiDevice, "none", "00:1d:c1:00:00:01", "00:1d:c1:00:00:02", "simnetwork: 1\nmidi_device: stage\n",
     ":2:14: midi_device: stage is not a MAC (six hexadecimal pairs) or none"},
    {"MainDaw", "main_daw", [](ZCRx_App& rx) { return ChooseMainDaw(rx, "00:1d:c1:00:00:05", 1, 4); }, MainDaw, "none",
     "00:1d:c1:00:00:05 at 1/4 #12", "00:1d:c1:00:00:06 at 1/5 #13", "simnetwork: 1\nmain_daw: [x]\n",
     ":2:11: main_daw: not a text"},
    {"DriverChannels", "driver_channels", [](ZCRx_App& rx) { return ChooseDriverChannels(rx, 64); }, DriverChannels,
     "32", "64", "128", "simnetwork: 1\ndriver_channels: {\"00:1d:c1:00:00:05\": 50}\n",
     ":2:40: driver_channels.00:1d:c1:00:00:05: 50 is not a driver channel count (32, 48, 64, 96 or 128)"},
    // The HD group road beside it leaves the rack as it is.
    {"RackAssignment", "rack",
     [](ZCRx_App& rx) {
         const int rack = ChooseRack(rx, "00:1d:c1:00:00:01", 1, 32);
         ZSMixerParamAssignToCalvermint group;
         group.m_DeviceID = "00:1d:c1:00:00:01";
         group.m_Value = 0;
         return rack != 0 ? rack : rx.SetMixerParam(&group);
     },
     [](ZCRx_App& rx) { return RackOf(rx, "00:1d:c1:00:00:01"); }, "out", "32", "16",
     "simnetwork: 1\nrack: {\"00:1d:c1:00:00:01\": -3}\n",
     ":2:29: rack.00:1d:c1:00:00:01: -3 is not a rack channel count of 0 to 256"},
    // An updated device keeps its version: its tile offers no update for the version it has.
    {"Firmware", "fw", [](ZCRx_App& rx) { return UpdateFirmware(rx, "00:1d:c1:00:00:01"); },
     [](ZCRx_App& rx) { return FirmwareOf(rx, "00:1d:c1:00:00:01"); }, "1.2.0, update offered", "1.3.0, none offered",
     "1.2.5, update offered", "simnetwork: 1\nfw: {\"00:1d:c1:00:00:01\": \"\"}\n",
     ":2:27: fw.00:1d:c1:00:00:01: empty; a version of 1 to 32 bytes"},
};

// Another choice than this one, of another value: the next in the table.
const ZSKeptChoice& OtherChoice(const ZSKeptChoice& choice)
{
    // The test's parameter is a copy of its row: found again by its name.
    const std::size_t count = std::size(kKeptChoices);
    const std::size_t at = static_cast<std::size_t>(
        std::find_if(std::begin(kKeptChoices), std::end(kKeptChoices),
                     [&choice](const ZSKeptChoice& row) { return std::string(row.m_Test) == choice.m_Test; }) -
        std::begin(kKeptChoices));
    for (std::size_t next = 1; next < count; ++next)
    {
        const ZSKeptChoice& other = kKeptChoices[(at + next) % count];
        if (std::string(other.m_Field) != choice.m_Field)
            return other;
    }
    return choice;
}

}  // namespace

// Each choice the user makes of the network survives a restart of the console, and another change
// after it (which writes the file again from what the console holds), and another restart; and only
// it: a start with another fixture shows that fixture's value of every choice the user did not make.
TEST_P(SimNetworkKept, AChoiceSurvivesRestartsAndOtherChangesAndTheOthersFollowTheFixture)
{
    const ZSKeptChoice& choice = GetParam();
    const ZSKeptChoice& other = OtherChoice(choice);
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(choice.m_Read(*m_pRx), choice.m_First);
    ASSERT_EQ(choice.m_Choose(*m_pRx), 0);
    EXPECT_EQ(choice.m_Read(*m_pRx), choice.m_Chosen);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(choice.m_Read(*m_pRx), choice.m_Chosen);
    ASSERT_EQ(other.m_Choose(*m_pRx), 0) << other.m_Test;
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(choice.m_Read(*m_pRx), choice.m_Chosen) << "after " << other.m_Test;
    EXPECT_EQ(other.m_Read(*m_pRx), other.m_Chosen) << other.m_Test;
    StopEngine();
    ASSERT_EQ(Start(kSecondNetwork), 0);
    EXPECT_EQ(choice.m_Read(*m_pRx), choice.m_Chosen);
    for (const ZSKeptChoice& unmade : kKeptChoices)
        if (std::string(unmade.m_Field) != choice.m_Field && std::string(unmade.m_Field) != other.m_Field)
        {
            EXPECT_EQ(unmade.m_Read(*m_pRx), unmade.m_Second) << unmade.m_Test;
        }
}

// A state file with the choice damaged is kept aside and told once with its place and its field,
// and the fixture's value holds.
TEST_P(SimNetworkKept, ADamagedFileIsKeptAsideAndTheFixturesValueHolds)
{
    const ZSKeptChoice& choice = GetParam();
    WriteStateFile(choice.m_Damaged);
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(choice.m_Read(*m_pRx), choice.m_First);
    const std::vector<std::string> kept = FilesMatching(m_Home + "/data", "net (damaged *).yaml");
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), choice.m_Damaged);
    ExpectToldDamaged(choice.m_Told);
}

INSTANTIATE_TEST_SUITE_P(EachChoice, SimNetworkKept, ::testing::ValuesIn(kKeptChoices),
                         [](const ::testing::TestParamInfo<ZSKeptChoice>& info) {
                             return std::string(info.param.m_Test);
                         });

namespace {

// A state file as a hand may write it: taken, with what the network then holds; or refused, with
// the refusal told (":line:column: " and the field's words).
struct ZSNetworkFile
{
    const char* m_Name;
    std::string m_Text;
    std::function<std::string(ZCRx_App&)> m_Read;  // taken: what the network holds after the start
    const char* m_Holds;
    const char* m_Told;  // refused: the refusal
};

void PrintTo(const ZSNetworkFile& file, std::ostream* out)
{
    *out << file.m_Name;
}

class SimNetworkTakes : public ZCSimNetworkTest, public ::testing::WithParamInterface<ZSNetworkFile>
{};
class SimNetworkRefuses : public ZCSimNetworkTest, public ::testing::WithParamInterface<ZSNetworkFile>
{};

std::string FirstName(ZCRx_App& rx)
{
    return NameOf(rx, "00:1d:c1:00:00:01");
}

std::string Buffers(ZCRx_App& rx)
{
    ZSMixerParamAudioParams now;
    EXPECT_EQ(rx.GetMixerParam(&now), 0);
    return std::to_string(now.m_BufferSize) + "/" + std::to_string(now.m_NativeBufferSize) + "/" +
           std::to_string(now.m_ServerBufferMode) + "/" + std::to_string(now.m_DriverBufferMode);
}

const ZSNetworkFile kTakenFiles[] = {
    {"ANameOfThirtyOneBytes", "simnetwork: 1\nnames: {\"00:1d:c1:00:00:01\": \"Drum riser, stage left, box 123\"}\n",
     FirstName, "Drum riser, stage left, box 123", nullptr},
    // A MAC is one in any case, as the fixture reads one; the file is written back in lower case.
    {"AMACInUpperCase", "simnetwork: 1\nnames: {\"00:1D:C1:00:00:01\": Riser}\n", FirstName, "Riser", nullptr},
    {"AClockMasterInUpperCase", "simnetwork: 1\nclock_master: \"00:1D:C1:00:00:02\"\n",
     [](ZCRx_App& rx) {
         ZSMixerParamSOEMaster now;
         EXPECT_EQ(rx.GetMixerParam(&now), 0);
         return std::string(now.m_DeviceID.c_str());
     },
     "00:1d:c1:00:00:02", nullptr},
    {"TheBuffersAtTheirLimits", "simnetwork: 1\nbuffers: {size: 16, native: 8192, server_mode: 0, driver_mode: 4}\n",
     Buffers, "16/8192/0/4", nullptr},
    {"AMainDawInUpperCase", "simnetwork: 1\nmain_daw: \"00:1D:C1:00:00:06\"\n", MainDaw, "00:1d:c1:00:00:06 at 1/5 #13",
     nullptr},
    {"ARackAtItsMost", "simnetwork: 1\nrack: {\"00:1d:c1:00:00:01\": 256}\n",
     [](ZCRx_App& rx) { return RackOf(rx, "00:1d:c1:00:00:01"); }, "256", nullptr},
    // A word is one in any case, in every field, as the page shows SLAVE and MASTER.
    {"WordsInAnyCase",
     "simnetwork: 1\nclock_preference: MASTER\nmidi_device: NONE\nmain_daw: None\n"
     "places: {\"00:1d:c1:00:00:01\": NONE}\n",
     [](ZCRx_App& rx) {
         ZSMixerParam preference(eMixerParamType_SysInvSRMode);
         EXPECT_EQ(rx.GetMixerParam(&preference), 0);
         return std::to_string(preference.m_Value) + ", " + MidiDevice(rx) + ", " + MainDaw(rx) + ", " +
                PlaceOf(rx, "00:1d:c1:00:00:01");
     },
     "1, none, none, -1/-1", nullptr},
    {"AFirmwareVersionAtItsMost", "simnetwork: 1\nfw: {\"00:1d:c1:00:00:01\": \"1.3.0.0.0.0.0.0.0.0.0.0.0.0.0.0\"}\n",
     [](ZCRx_App& rx) { return FirmwareOf(rx, "00:1d:c1:00:00:01"); }, "1.3.0.0.0.0.0.0.0.0.0.0.0.0.0.0, none offered",
     nullptr},
};

const ZSNetworkFile kRefusedFiles[] = {
    {"ANameOfThirtyTwoBytes", "simnetwork: 1\nnames: {\"00:1d:c1:00:00:01\": \"Drum riser, stage left, box 1234\"}\n",
     nullptr, nullptr, ":2:30: names.00:1d:c1:00:00:01: a name of 1 to 31 bytes (it has 32)"},
    {"AMultiByteNameOfThirtyTwoBytes",
     "simnetwork: 1\nnames: {\"00:1d:c1:00:00:01\": \"B\xC3\xBChne links \xE2\x80\x94 Stagebox 1234\xC3\xA9\"}\n",
     nullptr, nullptr, ":2:30: names.00:1d:c1:00:00:01: a name of 1 to 31 bytes (it has 32)"},
    {"ANameCutInsideACharacter", "simnetwork: 1\nnames: {\"00:1d:c1:00:00:01\": \"Riser \xC3\"}\n", nullptr, nullptr,
     ":2:30: names.00:1d:c1:00:00:01: not UTF-8"},
    {"OneMACInTwoCases", "simnetwork: 1\nnames: {\"00:1d:c1:00:00:01\": A, \"00:1D:C1:00:00:01\": B}\n", nullptr,
     nullptr,
     ":2:33: names.00:1D:C1:00:00:01: 00:1d:c1:00:00:01 is given twice (first as names.00:1d:c1:00:00:01 on "
     "line 2)"},
    {"AKeyThatIsNoMAC", "simnetwork: 1\nnames: {stage: A}\n", nullptr, nullptr,
     ":2:9: names: stage is not a MAC (six hexadecimal pairs)"},
    {"ABufferPastItsRange", "simnetwork: 1\nbuffers: {native: 2147483647}\n", nullptr, nullptr,
     ":2:19: buffers.native: 2147483647 is not a buffer size in samples of 16 to 8192"},
    {"ANegativeBuffer", "simnetwork: 1\nbuffers: {size: -7}\n", nullptr, nullptr,
     ":2:17: buffers.size: -7 is not a buffer size in samples of 16 to 8192"},
    {"AModePastItsRange", "simnetwork: 1\nbuffers: {driver_mode: 5}\n", nullptr, nullptr,
     ":2:24: buffers.driver_mode: 5 is not a buffer mode of 0 to 4"},
    // A whole number past the field's range is told as one, past any the file may hold too.
    {"ABufferPastTheIntegers", "simnetwork: 1\nbuffers: {native: 99999999999}\n", nullptr, nullptr,
     ":2:19: buffers.native: 99999999999 is not a buffer size in samples of 16 to 8192"},
    {"ABufferPastEveryWholeNumber", "simnetwork: 1\nbuffers: {native: -99999999999999999999999}\n", nullptr, nullptr,
     ":2:19: buffers.native: -99999999999999999999999 is not a buffer size in samples of 16 to 8192"},
    {"ARatePastTheIntegers", "simnetwork: 1\nrate: 2147483648\n", nullptr, nullptr,
     ":2:7: rate: 2147483648 is not a rate in Hz of 1 to 2147483647"},
    {"ARackPastTheIntegers", "simnetwork: 1\nrack: {\"00:1d:c1:00:00:01\": 4294967312}\n", nullptr, nullptr,
     ":2:29: rack.00:1d:c1:00:00:01: 4294967312 is not a rack channel count of 0 to 256"},
    {"AnUnknownBuffer", "simnetwork: 1\nbuffers: {latency: 2}\n", nullptr, nullptr,
     ":2:11: buffers.latency: not a buffer (size, native, server_mode, driver_mode)"},
    {"ANegativeRate", "simnetwork: 1\nrate: -48000\n", nullptr, nullptr, ":2:7: rate: -48000 is not a rate in Hz"},
    {"AnUnknownChoice", "simnetwork: 1\nratee: 96000\n", nullptr, nullptr,
     ":2:1: ratee: not a choice the network keeps"},
    {"ARackPastTheChannels", "simnetwork: 1\nrack: {\"00:1d:c1:00:00:01\": 257}\n", nullptr, nullptr,
     ":2:29: rack.00:1d:c1:00:00:01: 257 is not a rack channel count of 0 to 256"},
    {"ADriverCountInWords", "simnetwork: 1\ndriver_channels: {\"00:1d:c1:00:00:05\": many}\n", nullptr, nullptr,
     ":2:40: driver_channels.00:1d:c1:00:00:05: not a driver channel count (a whole number)"},
    // Only the places the page offers: bank 0 slot 8 would be bank 1 slot 0 by its number.
    {"ASlotPastTheBank", "simnetwork: 1\nplaces: {\"00:1d:c1:00:00:02\": {bank: 0, slot: 8}}\n", nullptr, nullptr,
     ":2:31: places.00:1d:c1:00:00:02: bank 0, slot 8 is not a place of bank A or B: bank 0 or 1, slot 0 to 7"},
    {"ABankPastBankB", "simnetwork: 1\nplaces: {\"00:1d:c1:00:00:02\": {bank: 7, slot: 63}}\n", nullptr, nullptr,
     ":2:31: places.00:1d:c1:00:00:02: bank 7, slot 63 is not a place of bank A or B: bank 0 or 1, slot 0 to 7"},
    {"ASlotPastTheIntegers", "simnetwork: 1\nplaces: {\"00:1d:c1:00:00:02\": {bank: 0, slot: 2147483648}}\n", nullptr,
     nullptr,
     ":2:31: places.00:1d:c1:00:00:02: bank 0, slot 2147483648 is not a place of bank A or B: bank 0 or 1, slot 0 "
     "to 7"},
    {"APlaceWithoutItsSlot", "simnetwork: 1\nplaces: {\"00:1d:c1:00:00:02\": {bank: 0}}\n", nullptr, nullptr,
     ":2:31: places.00:1d:c1:00:00:02: not a place: {bank: <bank>, slot: <slot>}, a DSP server's {slot: <slot>}, "
     "or none"},
    {"AServerPlacePastTheFour", "simnetwork: 1\nplaces: {\"00:1d:c1:00:00:09\": {slot: 4}}\n", nullptr, nullptr,
     ":2:31: places.00:1d:c1:00:00:09: slot 4 is not a DSP server's place: slot 0 to 3, in no bank"},
    {"AFirmwareVersionPastTheRecord",
     "simnetwork: 1\nfw: {\"00:1d:c1:00:00:01\": \"1.3.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0\"}\n", nullptr, nullptr,
     ":2:27: fw.00:1d:c1:00:00:01: a version of 1 to 32 bytes (it has 33)"},
    {"AnotherVersion", "simnetwork: 2\n", nullptr, nullptr,
     ":1:13: simnetwork: 2 is not version 1, the one the console reads"},
    // Nothing at all, or a value given nothing: told at the file's start, and at the key's own line.
    {"AnEmptyFile", "", nullptr, nullptr, ":1:1: empty; a network state names its version first: simnetwork: 1"},
    {"OnlyAComment", "# nothing yet\n", nullptr, nullptr,
     ":1:1: empty; a network state names its version first: simnetwork: 1"},
    {"AnEmptyClockPreference", "simnetwork: 1\nclock_preference: \"\"\n", nullptr, nullptr,
     ":2:19: clock_preference: empty; slave or master"},
    {"ANullClockPreference", "simnetwork: 1\nclock_preference:\nrate: 48000\n", nullptr, nullptr,
     ":2:1: clock_preference: empty; slave or master"},
    {"ANullName", "simnetwork: 1\nnames:\n  \"00:1d:c1:00:00:01\":\n  \"00:1d:c1:00:00:02\": B\n", nullptr, nullptr,
     ":3:3: names.00:1d:c1:00:00:01: empty; a name of 1 to 31 bytes"},
    {"ANullMap", "simnetwork: 1\nbuffers:\nrate: 48000\n", nullptr, nullptr,
     ":2:1: buffers: empty; a map of size, native, server_mode and driver_mode"},
    {"NoVersion", "rate: 96000\n", nullptr, nullptr, ":1:1: simnetwork: missing; a network state names its version, 1"},
    // What the parser refuses is told in the program's words, with the place.
    {"AMapNotEnded", "simnetwork: 1\nnames: {\"00:1d:c1:00:00:01\": A\n", nullptr, nullptr, ":3:1: "},
};

}  // namespace

// A file a hand wrote: what the network can hold is taken, and the next write keeps it in the
// network's own form.
TEST_P(SimNetworkTakes, AFileWhereTheNetworkCanHoldIt)
{
    const ZSNetworkFile& file = GetParam();
    WriteStateFile(file.m_Text);
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    EXPECT_EQ(file.m_Read(*m_pRx), file.m_Holds);
    ASSERT_EQ(ChooseInterface(*m_pRx, 1), 0);  // a change writes the file
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    std::ifstream in(StateFile());
    const std::string written(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(written.find(":1D:"), std::string::npos) << written;
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << written;
    EXPECT_EQ(file.m_Read(*m_pRx), file.m_Holds);
}

INSTANTIATE_TEST_SUITE_P(EachFile, SimNetworkTakes, ::testing::ValuesIn(kTakenFiles),
                         [](const ::testing::TestParamInfo<ZSNetworkFile>& info) {
                             return std::string(info.param.m_Name);
                         });

// A damaged file is refused whole, naming the field and what it must hold.
TEST_P(SimNetworkRefuses, ADamagedFileNamingTheField)
{
    const ZSNetworkFile& file = GetParam();
    WriteStateFile(file.m_Text);
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(FirstName(*m_pRx), "A");
    ExpectToldDamaged(file.m_Told);
}

INSTANTIATE_TEST_SUITE_P(EachFile, SimNetworkRefuses, ::testing::ValuesIn(kRefusedFiles),
                         [](const ::testing::TestParamInfo<ZSNetworkFile>& info) {
                             return std::string(info.param.m_Name);
                         });

namespace {

// A write the network cannot hold, and what it then still holds.
struct ZSRefusedWrite
{
    const char* m_Name;
    std::function<int(ZCRx_App&)> m_Write;
    std::function<std::string(ZCRx_App&)> m_Read;
    const char* m_Holds;
    int m_Code = -19;  // the refusal: a value outside what the network holds
};

void PrintTo(const ZSRefusedWrite& write, std::ostream* out)
{
    *out << write.m_Name;
}

class SimNetworkWrites : public ZCSimNetworkTest, public ::testing::WithParamInterface<ZSRefusedWrite>
{};

int WriteBuffers(ZCRx_App& rx, int32_t size, int32_t native, int32_t driverMode)
{
    ZSMixerParamAudioParams choice;
    choice.m_BufferSize = size;
    choice.m_NativeBufferSize = native;
    choice.m_DriverBufferMode = driverMode;
    return rx.SetMixerParam(&choice);
}

int Rename(ZCRx_App& rx, const char* name)
{
    ZSMixerParamVNDeviceName rename;
    rename.m_DeviceID = "00:1d:c1:00:00:01";
    rename.m_ShortName = name;
    return rx.SetMixerParam(&rename);
}

const ZSRefusedWrite kRefusedWrites[] = {
    // One field outside its values refuses the whole write: the good ones beside it are not taken.
    {"ABufferPastItsRange", [](ZCRx_App& rx) { return WriteBuffers(rx, 512, 2147483647, -1); }, Buffers, "256/128/1/0"},
    {"ANegativeBuffer", [](ZCRx_App& rx) { return WriteBuffers(rx, -7, 512, -1); }, Buffers, "256/128/1/0"},
    {"AModePastItsRange", [](ZCRx_App& rx) { return WriteBuffers(rx, -1, 512, 64); }, Buffers, "256/128/1/0"},
    // A record from a peer may hold any bytes: a broken character would set the whole file aside.
    {"ANameThatIsNotUTF8", [](ZCRx_App& rx) { return Rename(rx, "Riser \xC3"); }, FirstName, "A"},
    {"AnEmptyName", [](ZCRx_App& rx) { return Rename(rx, ""); }, FirstName, "A"},
    {"AClockPreferenceOfNeither",
     [](ZCRx_App& rx) {
         ZSMixerParam choice(eMixerParamType_SysInvSRMode);
         choice.m_Value = 2;
         return rx.SetMixerParam(&choice);
     },
     [](ZCRx_App& rx) {
         ZSMixerParam now(eMixerParamType_SysInvSRMode);
         EXPECT_EQ(rx.GetMixerParam(&now), 0);
         return std::to_string(now.m_Value);
     },
     "0"},
    {"APlacePastTheBanks", [](ZCRx_App& rx) { return Place(rx, "00:1d:c1:00:00:02", 8, 0); },
     [](ZCRx_App& rx) { return PlaceOf(rx, "00:1d:c1:00:00:02"); }, "-1/-1"},
    // Only the places the page offers: bank 0 slot 8 would be bank 1 slot 0 by its number.
    {"ASlotPastTheBank", [](ZCRx_App& rx) { return Place(rx, "00:1d:c1:00:00:02", 0, 8); },
     [](ZCRx_App& rx) { return PlaceOf(rx, "00:1d:c1:00:00:02"); }, "-1/-1"},
    {"AServerIntoABank", [](ZCRx_App& rx) { return Place(rx, "00:1d:c1:00:00:09", 0, 1, 3); },
     [](ZCRx_App& rx) { return PlaceOf(rx, "00:1d:c1:00:00:09"); }, "-1/0"},
    {"AnIODeviceIntoAServerPlace", [](ZCRx_App& rx) { return Place(rx, "00:1d:c1:00:00:02", -1, 1); },
     [](ZCRx_App& rx) { return PlaceOf(rx, "00:1d:c1:00:00:02"); }, "-1/-1"},
    // The program numbers the tracks of I/O devices and hosts by their place alone.
    {"AHostIntoAnIODevicesPlace", [](ZCRx_App& rx) { return Place(rx, "00:1d:c1:00:00:05", 0, 0, 1); },
     [](ZCRx_App& rx) {
         const auto full = FullInventory(rx);
         for (uint32_t i = 0; i < full->m_Hosts.m_Count; ++i)
             if (VNDeviceField::GetMAC(full->m_Hosts.m_Devices[i]) == "00:1d:c1:00:00:05")
                 return std::to_string(full->m_Hosts.m_Devices[i].m_BankIndex) + "/" +
                        std::to_string(full->m_Hosts.m_Devices[i].m_SlotIndex);
         return std::string("no host");
     },
     "1/4", -17},
    {"ADriverChannelCountNotOffered", [](ZCRx_App& rx) { return ChooseDriverChannels(rx, 50); }, DriverChannels, "32"},
    {"AMainDawOnAPlaceItsHostLeft", [](ZCRx_App& rx) { return ChooseMainDaw(rx, "00:1d:c1:00:00:05", 1, 5); }, MainDaw,
     "none"},
    {"AMainDawThatIsNoHost", [](ZCRx_App& rx) { return ChooseMainDaw(rx, "00:1d:c1:00:00:01", 0, 0); }, MainDaw, "none",
     -29},
    {"AMidiDeviceNotOnTheNetwork",
     [](ZCRx_App& rx) {
         ZSMixerParamStr choice(eMixerParamType_SysInvSetMIDIDeviceForDriver);
         choice.m_Str = "00:1d:c1:00:00:99";
         return rx.SetMixerParam(&choice);
     },
     MidiDevice, "none", -29},
    {"ARackPastTheChannels", [](ZCRx_App& rx) { return ChooseRack(rx, "00:1d:c1:00:00:01", 1, 257); },
     [](ZCRx_App& rx) { return RackOf(rx, "00:1d:c1:00:00:01"); }, "out"},
    {"ARackForADeviceWithoutASlotInIt", [](ZCRx_App& rx) { return ChooseRack(rx, "00:1d:c1:00:00:02", 1, 16); },
     [](ZCRx_App& rx) { return RackOf(rx, "00:1d:c1:00:00:02"); }, "out"},
};

}  // namespace

// A write of a value the network cannot hold is refused and changes nothing, also after a restart:
// the state file never holds what its reader would refuse.
TEST_P(SimNetworkWrites, OutsideWhatTheNetworkHoldsAreRefusedAndChangeNothing)
{
    const ZSRefusedWrite& write = GetParam();
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(write.m_Write(*m_pRx), write.m_Code);
    EXPECT_EQ(write.m_Read(*m_pRx), write.m_Holds);
    ASSERT_EQ(ChooseInterface(*m_pRx, 1), 0);  // a change writes the file
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    EXPECT_EQ(write.m_Read(*m_pRx), write.m_Holds);
}

INSTANTIATE_TEST_SUITE_P(EachWrite, SimNetworkWrites, ::testing::ValuesIn(kRefusedWrites),
                         [](const ::testing::TestParamInfo<ZSRefusedWrite>& info) {
                             return std::string(info.param.m_Name);
                         });

namespace {

// Devices moved in one run: each into a place (slot -1: out of its place) as the page sends it.
struct ZSMove
{
    const char* m_MAC;
    int m_Kind;
    int m_Bank;
    int m_Slot;
};

struct ZSMoves
{
    const char* m_Name;
    std::vector<ZSMove> m_Moves;
    std::vector<std::pair<const char*, const char*>> m_Places;  // MAC, bank/slot after a restart
};

void PrintTo(const ZSMoves& moves, std::ostream* out)
{
    *out << moves.m_Name;
}

class SimNetworkMoves : public ZCSimNetworkTest, public ::testing::WithParamInterface<ZSMoves>
{};

const ZSMoves kMoves[] = {
    // A and B are I/O devices, A in bank A's first place; H1 and H2 hosts in bank B's fifth and sixth.
    {"IntoThePlaceAnotherLeft",
     {{"00:1d:c1:00:00:01", 0, -1, -1}, {"00:1d:c1:00:00:02", 0, 0, 0}},
     {{"00:1d:c1:00:00:01", "-1/-1"}, {"00:1d:c1:00:00:02", "0/0"}}},
    // The device that comes first by its MAC moves into the place of one after it.
    {"IntoThePlaceOfOneLaterByItsMAC",
     {{"00:1d:c1:00:00:06", 1, -1, -1}, {"00:1d:c1:00:00:05", 1, 1, 5}},
     {{"00:1d:c1:00:00:05", "1/5"}, {"00:1d:c1:00:00:06", "-1/-1"}}},
    {"TwoSwapPlaces",
     {{"00:1d:c1:00:00:05", 1, -1, -1}, {"00:1d:c1:00:00:06", 1, 1, 4}, {"00:1d:c1:00:00:05", 1, 1, 5}},
     {{"00:1d:c1:00:00:05", "1/5"}, {"00:1d:c1:00:00:06", "1/4"}}},
    {"AnIODeviceIntoAHostsPlace",
     {{"00:1d:c1:00:00:05", 1, -1, -1}, {"00:1d:c1:00:00:01", 0, 1, 4}},
     {{"00:1d:c1:00:00:01", "1/4"}, {"00:1d:c1:00:00:05", "-1/-1"}}},
};

}  // namespace

// Devices placed and taken out in one run stand where the user left them after a restart, whatever
// the order of their MACs: a device the user moved into a place another left is not left out.
TEST_P(SimNetworkMoves, DevicesPlacedAndTakenOutTogetherStandThereAfterARestart)
{
    ASSERT_EQ(Start(), 0);
    for (const ZSMove& move : GetParam().m_Moves)
        ASSERT_EQ(Place(*m_pRx, move.m_MAC, move.m_Bank, move.m_Slot, move.m_Kind), 0) << move.m_MAC;
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    for (const auto& place : GetParam().m_Places)
        EXPECT_EQ(PlaceOf(*m_pRx, place.first), place.second) << place.first;
}

INSTANTIATE_TEST_SUITE_P(EachMove, SimNetworkMoves, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<ZSMoves>& info) { return std::string(info.param.m_Name); });

namespace {

// A network with devices, an interface and a rate the first network lacks.
const char* const kOtherNetwork =
    "fixture: 1\n"
    "console: {this_host: foh}\n"
    "network:\n"
    "  state_file: \"{data}/net.yaml\"\n"
    "  interfaces: [eth0, eth9, None]\n"
    "  rates: [48000, 192000]\n"
    "  rate: 48000\n"
    "  devices: [{kind: io, mac: \"00:1d:c1:00:00:01\", name: A, bank: 0, slot: 0, mode: io},\n"
    "            {kind: io, mac: \"00:1d:c1:00:00:07\", name: G, mode: io, model: IO-8, fw: \"1.0.0\"},\n"
    "            {kind: host, mac: \"00:1d:c1:00:00:08\", name: H8, bank: 1, slot: 6, outputs: 32},\n"
    "            {kind: server, mac: \"00:1d:c1:00:00:0a\", name: S2}]\n"
    "firmware: {offered: {IO-8: \"9.9.9\"}}\n";

// A choice the state file gives of what only the other network has, and what that network shows.
struct ZSOtherChoice
{
    const char* m_Name;
    const char* m_Line;
    std::function<std::string(ZCRx_App&)> m_Read;
    const char* m_Shows;
};

void PrintTo(const ZSOtherChoice& choice, std::ostream* out)
{
    *out << choice.m_Name;
}

class SimNetworkOtherChoices : public ZCSimNetworkTest, public ::testing::WithParamInterface<ZSOtherChoice>
{};

const ZSOtherChoice kOtherChoices[] = {
    {"Interface", "interface: eth9", InterfaceAndDevices, "eth9, all connected"},
    {"Rate", "rate: 192000",
     [](ZCRx_App& rx) {
         ZSMixerParamUserSampleRate now;
         EXPECT_EQ(rx.GetMixerParam(&now), 0);
         return std::to_string(now.m_Value);
     },
     "192000"},
    {"ClockMaster", "clock_master: \"00:1d:c1:00:00:07\"",
     [](ZCRx_App& rx) {
         ZSMixerParamSOEMaster now;
         EXPECT_EQ(rx.GetMixerParam(&now), 0);
         return std::string(now.m_DeviceID.c_str());
     },
     "00:1d:c1:00:00:07"},
    {"MidiDevice", "midi_device: \"00:1d:c1:00:00:07\"", MidiDevice, "00:1d:c1:00:00:07"},
    {"MainDaw", "main_daw: \"00:1d:c1:00:00:08\"", MainDaw, "00:1d:c1:00:00:08 at 1/6 #14"},
    {"Name", "names: {\"00:1d:c1:00:00:07\": Riser}", [](ZCRx_App& rx) { return NameOf(rx, "00:1d:c1:00:00:07"); },
     "Riser"},
    {"Place", "places: {\"00:1d:c1:00:00:07\": {bank: 1, slot: 2}}",
     [](ZCRx_App& rx) { return PlaceOf(rx, "00:1d:c1:00:00:07"); }, "1/2"},
    {"ServerPlace", "places: {\"00:1d:c1:00:00:0a\": {slot: 3}}",
     [](ZCRx_App& rx) { return PlaceOf(rx, "00:1d:c1:00:00:0a"); }, "-1/3"},
    {"DriverChannels", "driver_channels: {\"00:1d:c1:00:00:08\": 96}",
     [](ZCRx_App& rx) { return DriverChannelsOf(rx, "00:1d:c1:00:00:08"); }, "96"},
    {"Rack", "rack: {\"00:1d:c1:00:00:07\": 64}", [](ZCRx_App& rx) { return RackOf(rx, "00:1d:c1:00:00:07"); }, "64"},
    {"Firmware", "fw: {\"00:1d:c1:00:00:07\": \"2.0.0\"}",
     [](ZCRx_App& rx) { return FirmwareOf(rx, "00:1d:c1:00:00:07"); }, "2.0.0, update offered"},
};

}  // namespace

// A choice of what another fixture's network holds (a device, an interface, a rate) leaves this
// network's value, and is kept, through the changes the user makes here, for when that fixture
// comes back: nothing of the user's is lost by a start with another fixture.
TEST_P(SimNetworkOtherChoices, AreKeptForTheNetworkThatHasThem)
{
    const ZSOtherChoice& choice = GetParam();
    WriteStateFile(std::string("simnetwork: 1\n") + choice.m_Line + "\n");
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    EXPECT_EQ(InterfaceAndDevices(*m_pRx), "eth0, all connected");
    ASSERT_EQ(Rename(*m_pRx, "Riser B"), 0);  // a change here writes the file
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    ASSERT_EQ(Start(kOtherNetwork), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    EXPECT_EQ(choice.m_Read(*m_pRx), choice.m_Shows);
    StopEngine();
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(FirstName(*m_pRx), "Riser B");
}

INSTANTIATE_TEST_SUITE_P(EachChoice, SimNetworkOtherChoices, ::testing::ValuesIn(kOtherChoices),
                         [](const ::testing::TestParamInfo<ZSOtherChoice>& info) {
                             return std::string(info.param.m_Name);
                         });

namespace {

// A state file of many names of 31 tabs: each tab is one byte read and two written ("\t").
std::string NamesOfTabs(int count)
{
    std::string text = "simnetwork: 1\nnames:\n";
    char mac[32];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(mac, sizeof mac, "00:1d:c1:%02x:%02x:%02x", (i >> 16) & 255, (i >> 8) & 255, i & 255);
        text += std::string("  \"") + mac + "\": \"" + std::string(31, '\t') + "\"\n";
    }
    return text;
}

}  // namespace

// What the console takes from a network state file it can always write back: a file that reads
// within the bound but would be written past it, once the user chose here whatever this network
// offers, is refused whole, with the way out, before anything of it is taken.
TEST_F(ZCSimNetworkTest, AFileIsTakenOnlyWhereWhatItHoldsCanBeWrittenBack)
{
    // 1,140 names of 31 tabs: 65,001 bytes read, 98,086 written.
    const std::string taken = NamesOfTabs(1140);
    ASSERT_EQ(taken.size(), 65001u);
    WriteStateFile(taken);
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    EXPECT_EQ(FirstName(*m_pRx), std::string(31, '\t'));
    ASSERT_EQ(ChooseInterface(*m_pRx, 1), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    EXPECT_EQ(InterfaceAndDevices(*m_pRx), "eth1, all connected");
    EXPECT_EQ(FirstName(*m_pRx), std::string(31, '\t'));
    StopEngine();

    // 4,000 of them read within the bound, and would be written past it.
    WriteStateFile(NamesOfTabs(4000));
    m_Client.Clear();
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(FirstName(*m_pRx), "A");
    ExpectToldDamaged(": written as the console writes it, with every choice of this network made at its longest, "
                      "it could take ");
    const std::string told = m_Client.Questions().at(0);
    EXPECT_NE(told.find("It keeps choices of 3995 devices this network does not have: remove those of devices no "
                        "longer used (or the whole file, to start from the fixture's values)"),
              std::string::npos)
        << told;
    // Kept aside: the next choice is kept.
    ASSERT_EQ(ChooseInterface(*m_pRx, 1), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    m_Client.Clear();
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    EXPECT_EQ(InterfaceAndDevices(*m_pRx), "eth1, all connected");
}
