// The device-track map built from inventories an engine double answers for, including inventories
// that claim more than they hold; its snapshot form read by one thread while another rebuilds it;
// and the channel display names of the routing menus.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "zcdeviceownershiptestsupport.h"
#include "zcengineanswers.h"
#include "zcvninventorymap.h"
#include "zlogcapture.h"
#include "zshortname.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamveldranetinventory.h"

using namespace tqMixerAppUtils;
using tqMixerNS::ZSTrackID;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;
namespace F = tqMixerNS::VNDeviceField;

namespace {

using ZTInventory = std::shared_ptr<tqMixerNS::ZSMixerParamVeldranetInventory>;

// Only the low byte of n goes into the text: 10 gives "00:1d:c1:00:00:0a", and 256 would repeat
// the address of 0. The buffer is exactly 17 characters and the terminator.
std::string MacOf(int n)
{
    char mac[18];
    std::snprintf(mac, sizeof mac, "00:1d:c1:00:00:%02x", n & 0xFF);
    return mac;
}

// A device with a bank place, connected, with its input and output counts. An I/O device's HD
// and rack channel counts differ from both, as a device that brings more channels into the rack
// than it has outputs.
tqMixerNS::ZSVNDevice Placed(int kind, int n, int bank, int slot, int first = 16, int second = 8)
{
    tqMixerNS::ZSVNDevice d = MakeDevice(kind, ("Device " + std::to_string(n)).c_str(), MacOf(n).c_str());
    d.m_BankIndex = bank;
    d.m_SlotIndex = slot;
    F::SetByte(d, F::kConnected, 1);
    d.m_NumInputs = first;
    d.m_NumOutputs = second;
    // For an I/O device the additional counts are moved 16 away from the plain ones: 32 inputs
    // give 48 HD channels. A map that copied the wrong field would then show a wrong number.
    if (kind != tqMixerNS::ZSVNDevice::eKindHost)
    {
        d.m_HDChannels = first + 16;
        d.m_RackChannels = second + 16;
    }
    return d;
}

// The last number of a MAC text made by MacOf, 0 for any other text.
int MacNumber(const char* mac)
{
    // The length is bounded at 18 because the text may come from a field without a terminator. An
    // address that is not exactly 17 characters long yields 0.
    const std::size_t length = strnlen(mac, 18);
    // Offset 15 is where the last two digits start, so "00:1d:c1:00:00:0a" gives hexadecimal 0a,
    // which is 10. This undoes MacOf for numbers up to 255.
    return length == 17 ? static_cast<int>(std::strtol(mac + 15, nullptr, 16)) : 0;
}

// Each list's count serves as the next write position and is raised with each device, so it ends
// equal to the number of records. There is no bound check, so callers must pass no more devices
// than a list holds.
ZTInventory MakeInventory(std::initializer_list<tqMixerNS::ZSVNDevice> ioDevices,
                          std::initializer_list<tqMixerNS::ZSVNDevice> hosts = {})
{
    auto inventory = MakeSharedRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(9001);
    for (const auto& d : ioDevices)
        inventory->m_IODevices.m_Devices[inventory->m_IODevices.m_Count++] = d;
    for (const auto& d : hosts)
        inventory->m_Hosts.m_Devices[inventory->m_Hosts.m_Count++] = d;
    return inventory;
}

// Fixture with an engine that answers the four reads a rebuild makes: banks (6015), ownership
// (9011), sharing (9012) and channel tables (9003). By default everything succeeds and devices are
// free and shared. A test changes one answer by registering the type again or by setting
// m_ChannelsResult.
class DeviceTrackMap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tqMixerNS::ZSMixerParamIOBankConfig banks;
        // Two banks of eight slots: a device's track index is the sizes of the banks before its
        // own plus its slot, so bank 1, slot 2 is 10.
        banks.m_NumBanks = 2;
        banks.m_BankSizes[0] = 8;
        banks.m_BankSizes[1] = 8;
        m_Engine.Reply(6015, banks);
        // Every device is free; sharing answers "sharing".
        m_Engine.OnParam(9011, [](tqMixerNS::ZSMixerParam&) { return 0; });
        m_Engine.OnParam(9012, [](tqMixerNS::ZSMixerParam& p) {
            p.m_Value = 1;
            return 0;
        });
        // Channel tables mark whose they are: the first entry's value is the MAC's last number,
        // the head's first byte the kind asked for.
        m_Engine.OnParam(9003, [this](tqMixerNS::ZSMixerParam& p) {
            auto& record = static_cast<tqMixerNS::ZSMixerParamDeviceChannelsInfo&>(p);
            // On the way in m_Value holds the kind that is asked for, and it is echoed in the head
            // so a test can see what the map requested.
            record.m_ChannelsHead[0] = static_cast<uint8_t>(record.m_Value);
            record.m_Channels[0].m_Value = MacNumber(record.m_DeviceID.c_str());
            // Marks the very last entry of the second table, so a copy that stops short is
            // noticed.
            record.m_Channels2[255].m_Value = 255;
            // The tables are filled in before the result is returned, even when it is an error.
            // The member is read at call time, so a test can set it after SetUp.
            return m_ChannelsResult;
        });
    }

    ZCRecordingStructGetter m_Getter;
    ZCEngineAnswers& m_Engine = m_Getter.m_Answers;
    // The map is given a pointer to m_Getter, which is declared first and is therefore destroyed
    // after it.
    ZCVNInventoryMap m_Map{&m_Getter};
    int m_ChannelsResult = 0;
};

TEST_F(DeviceTrackMap, EveryPlacedDeviceUnderBothTrackTypesAsOneObject)
{
    const ZTInventory inventory =
        MakeInventory({Placed(0, 1, 0, 0, 32, 16), Placed(0, 2, 1, 2, 64, 0)}, {Placed(1, 3, 0, 3, 2, 4)});
    ZTTrackToInvetoryDeviceMap map;
    ASSERT_EQ(m_Map.RebuildDeviceTrackMap(map, *inventory), 0);
    // Three devices under two track types each make six entries.
    ASSERT_EQ(map.size(), 6u);

    struct Expected
    {
        int index, n, kind, first, second, bank, slot;
    };
    // The indexes follow from the places: bank 0, slot 0 is 0; bank 1, slot 2 is 8 + 2 = 10; bank
    // 0, slot 3 is 3. I/O devices and hosts share this one index range.
    for (const Expected& e :
         {Expected{0, 1, 0, 32, 16, 0, 0}, Expected{10, 2, 0, 64, 0, 1, 2}, Expected{3, 3, 1, 2, 4, 0, 3}})
    {
        const auto input = map.at(ZSTrackID(10, e.index));
        // Equal pointers: the entries for types 10 and 11 share one object instead of holding two
        // copies.
        EXPECT_EQ(input, map.at(ZSTrackID(11, e.index)));
        EXPECT_STREQ(input->m_Name, ("Device " + std::to_string(e.n)).c_str());
        EXPECT_EQ(input->m_MAC, MacOf(e.n));
        EXPECT_EQ(input->m_Kind, e.kind);
        EXPECT_EQ(input->m_FirstChannelCount, e.first);
        EXPECT_EQ(input->m_SecondChannelCount, e.second);
        EXPECT_EQ(input->m_Bank, e.bank);
        EXPECT_EQ(input->m_SlotIndex, e.slot);
        EXPECT_EQ(input->m_Available, 1);
        EXPECT_EQ(input->m_ChannelsHead[0], e.kind);
        EXPECT_EQ(input->m_Channels[0].m_Value, e.n);
        // The engine set only entry 0 of this table, so -1 is the value of a channel entry nobody
        // has filled.
        EXPECT_EQ(input->m_Channels[1].m_Value, -1);
        EXPECT_EQ(input->m_Channels2[255].m_Value, 255);
    }
}

TEST_F(DeviceTrackMap, UnplacedDevicesAreSkippedAndTakenTracksRefused)
{
    ZCLogCapture log;
    const ZTInventory inventory =
        MakeInventory({Placed(0, 1, -1, 0), Placed(0, 2, 0, -1), Placed(0, 3, 0, 4), Placed(0, 4, 0, 4)},
                      {Placed(1, 5, 0, 4), Placed(1, 6, -1, -1)});
    ZTTrackToInvetoryDeviceMap map;
    // Devices 1, 2 and 6 lack a bank or slot and are passed over without an error. Device 3 takes
    // index 4, then device 4 and host 5 want the same index and are refused with -17. The first
    // one stays.
    EXPECT_EQ(m_Map.RebuildDeviceTrackMap(map, *inventory), -17);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_STREQ(map.at(ZSTrackID(10, 4))->m_Name, "Device 3");
    EXPECT_TRUE(log.Contains("2 devices are mapped to the same track ID"));

    ZTTrackToInvetoryDeviceMap single;
    const auto banks = std::make_unique<tqMixerNS::ZSMixerParamIOBankConfig>();
    // A device without a bank is a success that adds nothing, so a 0 from this call does not mean
    // the device is in the map.
    EXPECT_EQ(m_Map.CacheIODevice(Placed(0, 7, -1, 3), 1, 1, 1, single, *banks), 0);
    EXPECT_TRUE(single.empty());
}

TEST_F(DeviceTrackMap, ResultIsTheLastIODevicesThenAnyFailingHosts)
{
    // The last I/O device's result stands: an earlier failure is replaced.
    const ZTInventory twoSame = MakeInventory({Placed(0, 1, 0, 0), Placed(0, 2, 0, 0), Placed(0, 3, 0, 1)});
    ZTTrackToInvetoryDeviceMap map;
    // Device 2 is refused because device 1 holds index 0, but device 3 succeeds after it and its 0
    // is returned. A result of 0 is therefore no proof that every I/O device was placed.
    EXPECT_EQ(m_Map.RebuildDeviceTrackMap(map, *twoSame), 0);
    // A failing host replaces it; a later good host does not.
    const ZTInventory hostFails = MakeInventory({Placed(0, 1, 0, 0)}, {Placed(1, 2, 0, 0), Placed(1, 3, 0, 1)});
    EXPECT_EQ(m_Map.RebuildDeviceTrackMap(map, *hostFails), -17);
    // The refused host costs only its own entries: device 1 at index 0 and host 3 at index 1 are
    // both present, twice each.
    EXPECT_EQ(map.size(), 4u);
}

TEST_F(DeviceTrackMap, ChannelTablesFailureIsAnsweredAndTheDeviceStays)
{
    m_ChannelsResult = -6;
    ZTTrackToInvetoryDeviceMap map;
    EXPECT_EQ(m_Map.RebuildDeviceTrackMap(map, *MakeInventory({Placed(0, 1, 0, 0)})), -6);
    ASSERT_EQ(map.size(), 2u);
    // The engine wrote 1 into this entry before failing. Finding -1 shows that the tables of a
    // failed read are not taken over, while the device itself is kept.
    EXPECT_EQ(map.at(ZSTrackID(10, 0))->m_Channels[0].m_Value, -1);
}

TEST_F(DeviceTrackMap, BankConfigurationErrorLeavesTheMapAlone)
{
    ZTTrackToInvetoryDeviceMap map;
    ASSERT_EQ(m_Map.RebuildDeviceTrackMap(map, *MakeInventory({Placed(0, 1, 0, 0)})), 0);
    m_Engine.OnParam(6015, [](tqMixerNS::ZSMixerParam&) { return -4; });
    // The bank read comes before the map is cleared, so its failure leaves the earlier contents in
    // place.
    EXPECT_EQ(m_Map.RebuildDeviceTrackMap(map, *MakeInventory({Placed(0, 2, 0, 1)})), -4);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_STREQ(map.at(ZSTrackID(10, 0))->m_Name, "Device 1");
    // The single channel read belongs to the first rebuild; the failed one stopped before it
    // reached a device.
    EXPECT_EQ(m_Engine.CountGets(9003), 1);
}

TEST_F(DeviceTrackMap, AnIOListOfMoreThan64IsRefusedWithAnEmptyMap)
{
    ZTTrackToInvetoryDeviceMap map;
    ASSERT_EQ(m_Map.RebuildDeviceTrackMap(map, *MakeInventory({Placed(0, 1, 0, 0)})), 0);
    ZTInventory inventory = MakeInventory({Placed(0, 2, 0, 1)}, {Placed(1, 3, 0, 2)});
    // 65 is the first count past the list and 0xFFFFFFFF the largest possible. Both are refused
    // outright and, unlike a failed bank read, leave the map empty, so the caller loses its former
    // entries.
    for (uint32_t count : {65u, 0xFFFFFFFFu})
    {
        inventory->m_IODevices.m_Count = count;
        EXPECT_EQ(m_Map.RebuildDeviceTrackMap(map, *inventory), -7) << count;
        EXPECT_TRUE(map.empty());
    }
    // 64 is still accepted. The records behind the first are blank and add nothing, so the I/O
    // device and the host give four entries.
    inventory->m_IODevices.m_Count = 64;
    EXPECT_EQ(m_Map.RebuildDeviceTrackMap(map, *inventory), 0);
    EXPECT_EQ(map.size(), 4u);
}

// Banks and slots come from the engine: a bank outside the configuration's eight, a negative slot
// other than -1, a host list claiming more than its 64 records, texts that fill their fields.
TEST_F(DeviceTrackMap, HostileRecordsNeitherCrashNorReadOutside)
{
    ZCLogCapture log;
    ZTInventory inventory =
        MakeInventory({Placed(0, 1, 8, 0), Placed(0, 2, -5, 0), Placed(0, 3, 0, -3), Placed(0, 4, 0x7FFFFFFF, 0)},
                      {Placed(1, 5, 1, 0)});
    // An oversized host count is cut to the 64 records and not refused as for I/O devices, so the
    // host in the last record below is still expected in the map.
    inventory->m_Hosts.m_Count = 0xFFFFFFFFu;
    tqMixerNS::ZSVNDevice& last = inventory->m_Hosts.m_Devices[63];
    last = Placed(1, 6, 1, 7);
    // The fields are overwritten after Placed has filled the record; the other order would bring
    // the terminators back.
    std::memset(last.m_Name, 'n', sizeof last.m_Name);
    std::memset(last.m_MAC, 'm', sizeof last.m_MAC);
    ZTTrackToInvetoryDeviceMap map;
    // The I/O devices fail on their places, and -19 from them stands because the hosts that follow
    // succeed and do not reset it.
    EXPECT_EQ(m_Map.RebuildDeviceTrackMap(map, *inventory), -19);
    EXPECT_EQ(map.count(ZSTrackID(10, 8)), 1u);
    // Bank 1, slot 7 is index 8 + 7 = 15, the last track of the two banks.
    const auto filled = map.at(ZSTrackID(11, 15));
    // The map keeps 64 characters of the name and 17 of the address and adds the terminators
    // itself.
    EXPECT_EQ(std::string(filled->m_Name), std::string(64, 'n'));
    EXPECT_EQ(std::string(filled->m_MAC), std::string(17, 'm'));
    EXPECT_EQ(map.size(), 4u);
    EXPECT_TRUE(log.Contains("lies outside the I/O banks"));
}

// Offline makes a device available whatever the other answers say. Otherwise it must be connected,
// not be reported as unshared, and not be held by another host in an exclusive state: state 3
// blocks it, while 2 and 5 do not. Failed reads count in the device's favour. A failed ownership
// read also skips the sharing question, which asksSharing checks.
TEST_F(DeviceTrackMap, AvailableWhenConnectedSharedAndFreeOfOthersOrOffline)
{
    struct Case
    {
        const char* name;
        bool connected, offline;
        int primary;
        const char* owner;
        int ownershipResult;
        int sharingValue, sharingResult;
        bool available;
        bool asksSharing;
    };
    const Case cases[] = {
        {"free", true, false, 0, "", 0, 1, 0, true, true},
        {"mine", true, false, 3, kThisHost, 0, 1, 0, true, true},
        {"other exclusive", true, false, 3, kOtherHost, 0, 1, 0, false, true},
        {"other sharing", true, false, 2, kOtherHost, 0, 1, 0, true, true},
        {"other sharing five", true, false, 5, kOtherHost, 0, 1, 0, true, true},
        {"not sharing", true, false, 3, kThisHost, 0, 0, 0, false, true},
        {"sharing read fails", true, false, 3, kThisHost, 0, 0, -2, true, true},
        {"ownership read fails", true, false, 3, kOtherHost, -2, 0, 0, true, false},
        {"not connected", false, false, 0, "", 0, 1, 0, false, true},
        {"offline", false, true, 3, kOtherHost, 0, 0, 0, true, true},
    };
    for (const Case& c : cases)
    {
        // A new answer book for each case, so the count of sharing reads starts at zero.
        ZCRecordingStructGetter getter;
        getter.m_Answers.Reply(6015, tqMixerNS::ZSMixerParamIOBankConfig());
        getter.m_Answers.OnParam(9011, [&](tqMixerNS::ZSMixerParam& p) {
            // On a failing read the record is left as it was sent, so the owner in that case's row
            // does not reach the map.
            if (c.ownershipResult == 0)
                static_cast<tqMixerNS::ZSMixerParamOwnershipInfo&>(p).m_Ownership =
                    MakeOwnership(c.primary, c.owner, 0, "");
            return c.ownershipResult;
        });
        getter.m_Answers.OnParam(9012, [&](tqMixerNS::ZSMixerParam& p) {
            p.m_Value = c.sharingValue;
            return c.sharingResult;
        });
        getter.m_Answers.OnParam(9003, [](tqMixerNS::ZSMixerParam&) { return 0; });
        tqMixerNS::ZSVNDevice d = Placed(0, 1, 0, 0);
        F::SetByte(d, F::kConnected, c.connected);
        F::SetByte(d, F::kOffline, c.offline);
        ZCVNInventoryMap inventoryMap(&getter);
        ZTTrackToInvetoryDeviceMap map;
        ASSERT_EQ(inventoryMap.RebuildDeviceTrackMap(map, *MakeInventory({d})), 0) << c.name;
        EXPECT_EQ(map.at(ZSTrackID(10, 0))->m_Available, c.available ? 1 : 0) << c.name;
        EXPECT_EQ(getter.m_Answers.CountGets(9012), c.asksSharing ? 1 : 0) << c.name;
    }
}

TEST_F(DeviceTrackMap, WithoutAGetterNothingIsRead)
{
    ZCVNInventoryMap unbound(nullptr);
    ZTTrackToInvetoryDeviceMap map;
    // The same -7 as for an oversized list, so the result alone does not tell which of the two
    // happened.
    EXPECT_EQ(unbound.RebuildDeviceTrackMap(map, *MakeInventory({Placed(0, 1, 0, 0)})), -7);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(unbound.Reserved1(), 0);
}

// One thread rebuilds the published map again and again from two inventories; another reads it the
// whole time. Every snapshot a reader gets is one whole map of one inventory.
TEST_F(DeviceTrackMap, ReadersSeeWholeMapsWhileAnotherThreadRebuilds)
{
    // Two devices give 4 entries here and the four devices of the other inventory give 8. With the
    // initial empty map, these are the sizes a whole snapshot can have, and any other size would
    // be a half-built map.
    const ZTInventory small = MakeInventory({Placed(0, 1, 0, 0), Placed(0, 2, 0, 1)});
    const ZTInventory large =
        MakeInventory({Placed(0, 3, 0, 0), Placed(0, 4, 1, 0), Placed(0, 5, 1, 1)}, {Placed(1, 6, 0, 5)});
    ZCDeviceTrackMap published;
    const int kRebuilds = 300;
    std::atomic<bool> done{false};
    // The reader counts its mismatches in an atomic, and the main thread checks the total after
    // the join.
    std::atomic<int> readerFailures{0};
    std::atomic<long> reads{0};

    std::thread reader([&] {
        // The loop body runs before the flag is tested, so at least one read takes place even if
        // the rebuilds finish first.
        do
        {
            const auto snapshot = published.Snapshot();
            const std::size_t size = snapshot->size();
            if (size != 0 && size != 4 && size != 8)
                ++readerFailures;
            for (const auto& entry : *snapshot)
            {
                // Each entry's partner under the other track type must be in the same snapshot and
                // point to the same object.
                const auto other =
                    snapshot->find(ZSTrackID(entry.first.m_TrackType == 10 ? 11 : 10, entry.first.m_Index));
                if (other == snapshot->end() || other->second != entry.second)
                    ++readerFailures;
                // The engine puts the MAC's last number into the first channel entry, so a
                // mismatch means that the tables of one device ended up in another.
                if (entry.second->m_Channels[0].m_Value != MacNumber(entry.second->m_MAC))
                    ++readerFailures;
            }
            const auto first = published.Find(ZSTrackID(10, 0));
            // Null is allowed because the reader may run before the first rebuild. Afterwards both
            // inventories have a device at bank 0, slot 0.
            if (first != nullptr && first->m_SlotIndex != 0)
                ++readerFailures;
            ++reads;
        } while (!done.load());
    });
    // At least kRebuilds, and on until the reader has read a good many snapshots (bounded).
    int rebuilds = 0;
    int failedRebuilds = 0;
    // Runs at least 300 rebuilds, goes on until 200 reads are done, and gives up at 100000. The
    // last condition stops the loop at an even count only, so the final rebuild had an odd number
    // and used the large inventory. The size of 8 checked at the end depends on that.
    for (; rebuilds < 100000 && (rebuilds < kRebuilds || reads.load() < 200 || rebuilds % 2 != 0); ++rebuilds)
        failedRebuilds += m_Map.RebuildDeviceTrackMap(published, rebuilds % 2 == 0 ? *small : *large) != 0;
    // The flag must be set before the join, or the reader would not leave its loop and the join
    // would wait forever.
    done = true;
    reader.join();
    EXPECT_EQ(failedRebuilds, 0);
    EXPECT_EQ(readerFailures.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(published.Snapshot()->size(), 8u);
}

TEST_F(DeviceTrackMap, APublishedMapStaysWithItsReaderAfterARebuild)
{
    ZCDeviceTrackMap published;
    ASSERT_EQ(m_Map.RebuildDeviceTrackMap(published, *MakeInventory({Placed(0, 1, 0, 0)})), 0);
    const auto held = published.Snapshot();
    const auto device = published.Find(ZSTrackID(11, 0));
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(m_Map.RebuildDeviceTrackMap(published, *MakeInventory({Placed(0, 2, 0, 1)})), 0);
    // The held snapshot and device keep the old contents: a rebuild publishes another map instead
    // of changing the one in use. A reader that wants current data has to ask again.
    EXPECT_EQ(held->size(), 2u);
    EXPECT_STREQ(device->m_Name, "Device 1");
    EXPECT_EQ(published.Find(ZSTrackID(11, 0)), nullptr);
    EXPECT_NE(published.Find(ZSTrackID(10, 1)), nullptr);

    // A failed bank read publishes nothing new.
    m_Engine.OnParam(6015, [](tqMixerNS::ZSMixerParam&) { return -4; });
    // The inventory is empty, so publishing it would have removed the device at index 1. Finding
    // that device afterwards shows that the former map stayed.
    EXPECT_EQ(m_Map.RebuildDeviceTrackMap(published, *MakeInventory({})), -4);
    EXPECT_NE(published.Find(ZSTrackID(10, 1)), nullptr);
}

// --- channel display names ---

struct DisplayName
{
    int result;
    std::string text;
    std::string full;
};

// Calls the function with both outputs preset to "untouched", so a test can see whether they were
// written. The buffer has exactly maxLength + 3 characters, the size the function may count on.
// For tiny widths the preset text itself is cut to fit.
DisplayName Display(ZCVNInventoryMap& map, int index, const char* prefix, const char* middle, const char* name,
                    unsigned int maxLength, int mode)
{
    std::vector<char> buffer(maxLength + 3, '\0');
    std::snprintf(buffer.data(), buffer.size(), "untouched");
    char* out = buffer.data();
    ZCFixedString<127> full("untouched");
    DisplayName d;
    d.result = map.GetChannelDisplayName(index, prefix, nullptr, middle, name, &out, full, maxLength, mode);
    d.text = buffer.data();
    d.full = full.c_str();
    return d;
}

// Expected texts are built with the shortener the code uses, so the tests fix how many characters
// each piece gets and not how a word is abbreviated. The text is taken by value, so the caller's
// string stays whole.
std::string Short(std::size_t length, std::string text)
{
    tqTarnoV12_3_0_112::FormatShortName(length, text);
    return text;
}

TEST(ChannelDisplayName, FitsWithNumberOrModeOneLetter)
{
    // The names are made from the arguments alone, so no getter is needed.
    ZCVNInventoryMap map(nullptr);
    struct Case
    {
        int index;
        const char* name;
        int mode;
        int result;
        const char* text;
    };
    // Mode 0 puts index + 1 in front, so -1 shows 0 and 8 shows 9; 9 and -2 are outside the range
    // and answer -1. Mode 1 drops the number and sets a final L or R apart: "OverheadL" becomes
    // "Overhead L". An empty name answers 0 but writes nothing, so a caller must not take 0 as a
    // sign of new text.
    const Case cases[] = {
        {0, "Vocal", 0, 0, "1 In Box Vocal"},        {-1, "Vocal", 0, 0, "0 In Box Vocal"},
        {8, "Vocal", 0, 0, "9 In Box Vocal"},        {9, "Vocal", 0, -1, "untouched"},
        {-2, "Vocal", 0, -1, "untouched"},           {0, "OverheadL", 1, 0, "In Box Overhead L"},
        {0, "OverheadR", 1, 0, "In Box Overhead R"}, {0, "OverheadL", 0, 0, "1 In Box OverheadL"},
        {0, "Overhead", 1, 0, "In Box Overhead"},    {0, "", 0, 0, "untouched"},
    };
    for (const Case& c : cases)
    {
        const DisplayName d = Display(map, c.index, "In", "Box", c.name, 40, c.mode);
        EXPECT_EQ(d.result, c.result) << c.index << " " << c.name;
        EXPECT_EQ(d.text, c.text) << c.index << " " << c.name;
        // The full name is handed out as it came in, without the number and without the separated
        // letter. It is left alone on an error and for an empty name.
        EXPECT_EQ(d.full, c.result == 0 && *c.name != 0 ? c.name : "untouched");
    }
}

TEST(ChannelDisplayName, ShortenedPiecesWhenTooLong)
{
    ZCVNInventoryMap map(nullptr);
    // lead "1 Ch" (4), middle "Stage/Box" (9), name "Guitar" (6): 19 is not below 16.
    // n = 3, m = min(16 - 5, 9) = 9, k = 16 - 3 - 9 - 1 = 3.
    DisplayName d = Display(map, 0, "Ch", "Stage/Box", "Guitar", 16, 0);
    EXPECT_EQ(d.result, 0);
    // The lead gets k = 3, the middle 9 including its leading space, and the name n = 3. With the
    // space before the name that is 3 + 9 + 1 + 3 = 16, exactly the limit.
    EXPECT_EQ(d.text, Short(3, "1 Ch") + Short(9, " Stage/Box") + " " + Short(3, "Guitar"));
    EXPECT_LE(d.text.size(), 16u);
    // m = min(12 - 5, 9) = 7 is below the middle's length: the middle is cut before its "/";
    // k = 12 - 3 - 7 - 1 = 1.
    d = Display(map, 0, "Ch", "Stage/Box", "Guitar", 12, 0);
    // Here the lead shrinks to k = 1 while the name keeps its 3 characters: 1 + 7 + 1 + 3 = 12.
    // The narrower width is taken from the lead and the middle first.
    EXPECT_EQ(d.text, Short(1, "1 Ch") + Short(7, " Stage") + " " + Short(3, "Guitar"));
    EXPECT_LE(d.text.size(), 12u);
    EXPECT_EQ(d.full, "Guitar");
}

// Tiny widths, channel names longer than their limit and without a terminator: the output never
// passes the caller's maxLength + 3 characters (the buffer is exactly that long) and the name is
// read no further than its 127 characters.
TEST(ChannelDisplayName, HostileSizesStayInsideTheBuffers)
{
    ZCVNInventoryMap map(nullptr);
    std::vector<char> unterminated(127, 'x');
    // At 0 to 5 the pieces do not fit and the widths computed from maxLength get close to zero or
    // below, where an unsigned subtraction would wrap. At 200 the whole text fits.
    for (unsigned int maxLength : {0u, 1u, 2u, 3u, 5u, 200u})
    {
        for (int mode : {0, 1})
        {
            const DisplayName d = Display(map, 4, "Input", "Stage/Box/Left", unterminated.data(), maxLength, mode);
            EXPECT_EQ(d.result, 0);
            // The buffer's maxLength + 3 characters less the terminator.
            EXPECT_LE(d.text.size(), static_cast<std::size_t>(maxLength) + 2) << maxLength << " " << mode;
            // The full name does not depend on maxLength: all 127 characters arrive even at width
            // 0.
            EXPECT_EQ(d.full, std::string(127, 'x'));
        }
    }
    std::string longName(500, 'L');
    const DisplayName d = Display(map, 0, "In", "Box", longName.c_str(), 1000, 1);
    // The name is first cut to 127 characters and its last letter then set apart, which leaves 126
    // and one. The width of 1000 rules out any shortening here.
    EXPECT_EQ(d.text, "In Box " + std::string(126, 'L') + " L");
}

}  // namespace
