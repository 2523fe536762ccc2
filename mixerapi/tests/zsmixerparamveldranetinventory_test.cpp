// The network inventory record: fresh lists, the list reset, device look-ups by MAC text within
// each list's count, and copies that outlive their source. Every inventory lives on the heap, and a
// large record read again goes into a block kept from the one before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"

using namespace tqMixerNS;

namespace {

using InventoryPtr = ZSMixerParamRecordPtr<ZSMixerParamVeldranetInventory>;

// Fills one record of a list and leaves m_Count alone, so the caller must set the count before a
// look-up can reach the record. The index is not checked; the lists hold 64 records, so it must be
// 0 to 63.
void PutDevice(ZSVNInventory& list, uint32_t index, int32_t kind, const char* mac, const char* name)
{
    ZSVNDevice& device = list.m_Devices[index];
    device.m_Kind = kind;
    // Clearing first matters because the copy below adds no terminator. A usual 17-character MAC
    // leaves the 18th byte zero, while a text of 18 characters or more fills the whole field and
    // is cut there.
    std::memset(device.m_MAC, 0, sizeof device.m_MAC);
    std::memcpy(device.m_MAC, mac, std::min(std::strlen(mac), sizeof device.m_MAC));
    // strncpy pads a short name with zeros up to the last byte, which it never writes. A name long
    // enough to reach that byte ends properly only if the record already held a zero there.
    std::strncpy(device.m_Name, name, sizeof device.m_Name - 1);
}

// A network of two I/O devices, three hosts and one DSP server, with a stale device record past
// the I/O list's count that still holds a MAC.
class InventoryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Inventory = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(9000);
        ZSMixerParamVeldranetInventory& inv = *m_Inventory;
        PutDevice(inv.m_IODevices, 0, ZSVNDevice::eKindIODevice, "00:1d:c1:00:00:01", "Stage Box A");
        PutDevice(inv.m_IODevices, 1, ZSVNDevice::eKindIODevice, "00:1d:c1:00:00:02", "Stage Box B");
        // Goes in at index 2 while the count set next is 2, so the valid indices are 0 and 1. A
        // search that ignored the count would find this MAC.
        PutDevice(inv.m_IODevices, 2, ZSVNDevice::eKindIODevice, "00:1d:c1:00:00:99", "Stale Box");
        inv.m_IODevices.m_Count = 2;
        PutDevice(inv.m_Hosts, 0, ZSVNDevice::eKindHost, "a0:00:00:00:00:01", "FOH Host");
        PutDevice(inv.m_Hosts, 1, ZSVNDevice::eKindHost, "a0:00:00:00:00:02", "Monitor Host");
        // An 18-character text fills the field with no terminator.
        PutDevice(inv.m_Hosts, 2, ZSVNDevice::eKindHost, "a0:00:00:00:00:03X", "Odd Host");
        // All three hosts are within the count, so look-ups do reach the unterminated MAC at index
        // 2 and must stop at the field's end.
        inv.m_Hosts.m_Count = 3;
        PutDevice(inv.m_Servers, 0, ZSVNDevice::eKindDSPServer, "d5:00:00:00:00:01", "Server");
        inv.m_Servers.m_Count = 1;
    }

    InventoryPtr m_Inventory;
};

struct LookupCase
{
    const char* label;
    const char* mac;
    // The marker is -2 because -1 is already a kind value, the one that reset records carry. It
    // picks the overload without a kind argument and is never passed to the inventory.
    int32_t kind;            // -2: search every list
    const char* expectName;  // null: no device found
};

}  // namespace

TEST(VeldranetInventory, FreshRecordHasThreeEmptyListsOfResetDevices)
{
    for (int type : {9000, 9001})
    {
        InventoryPtr inv = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(type);
        EXPECT_EQ(inv->m_Type, type);
        // These are the kinds that have a list. Kind 2 has none, which the null checks after this
        // loop confirm.
        for (int32_t kind : {0, 1, 3})
        {
            const ZSVNInventory* list = inv->GetList(kind);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->m_Count, 0u);
            for (const ZSVNDevice& device : list->m_Devices)
            {
                // The checks on each record are ASSERTs, so the first bad record ends the test
                // instead of repeating the failure for the rest of the 64 records in each list.
                ASSERT_EQ(device.m_Kind, -1);
                ASSERT_EQ(device.m_MAC[0], '\0');
                ASSERT_EQ(device.m_SlotIndex, -1);
                ASSERT_EQ(device.m_HDChannels, -1);
                ASSERT_EQ(device.m_RackChannels, -1);
                // The scratch ranges that a reset leaves alone start zeroed, not as heap garbage.
                ASSERT_EQ(device.m_CPU[0], '\0');
                ASSERT_EQ(device.m_Info4[56], 0);
            }
        }
        EXPECT_EQ(inv->GetList(2), nullptr);
        EXPECT_EQ(inv->GetList(-1), nullptr);
        // Every byte of every list is what zeroing and then a reset give.
        auto expected = std::make_unique<ZSVNInventory>();
        // The byte comparison below covers the whole list object, including fields not checked one
        // by one above. The reference must therefore start from zeroed memory too, or the ranges
        // that Reset skips would differ.
        expected->Reset();
        for (const ZSVNInventory* list : {&inv->m_IODevices, &inv->m_Hosts, &inv->m_Servers})
            EXPECT_EQ(std::memcmp(list, expected.get(), sizeof *expected), 0);
    }
}

TEST(VeldranetInventory, ListResetLeavesTheEngineScratchRangesAlone)
{
    InventoryPtr inv = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(9001);
    ZSVNInventory& hosts = inv->m_Hosts;
    // With a count of 5, index 4 is the last record in use, so the reset has to clear both the
    // count and a record that was valid until then.
    hosts.m_Count = 5;
    ZSVNDevice& device = hosts.m_Devices[4];
    // The pattern 0x5A differs from both reset values, 0 and -1, in every byte. A field that the
    // reset misses, or a scratch range that it wrongly clears, therefore shows up below.
    std::memset(&device, 0x5A, sizeof device);

    ZSMixerParamVeldranetInventory::ResetList(&hosts);

    EXPECT_EQ(hosts.m_Count, 0u);
    EXPECT_EQ(device.m_Kind, -1);
    EXPECT_EQ(device.m_DeviceRef, -1);
    EXPECT_EQ(device.m_State2, -1);
    EXPECT_EQ(device.m_NumOutputs, -1);
    EXPECT_EQ(device.m_Value2, -1);
    // Looks far into the text instead of at its first character, so a reset that merely ended the
    // string at index 0 would fail here.
    EXPECT_EQ(device.m_Text2[1024], '\0');
    EXPECT_EQ(device.m_BootVersion[32], '\0');
    EXPECT_EQ(device.m_Flag2, 0);
    // Untouched: m_Info4, m_CPU, m_NIC, m_Case, m_Pad and m_Pad2.
    const auto untouched = [](const void* p, size_t n) {
        // Going through unsigned char lets one helper read any field byte by byte, whatever its
        // declared type.
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            if (b[i] != 0x5A)
                return false;
        return true;
    };
    EXPECT_TRUE(untouched(device.m_Info4, sizeof device.m_Info4));
    EXPECT_TRUE(untouched(device.m_CPU, sizeof device.m_CPU));
    EXPECT_TRUE(untouched(device.m_NIC, sizeof device.m_NIC));
    EXPECT_TRUE(untouched(device.m_Case, sizeof device.m_Case));
    EXPECT_TRUE(untouched(device.m_Pad, sizeof device.m_Pad));
    EXPECT_TRUE(untouched(&device.m_Pad2, 1));
}

TEST_F(InventoryFixture, FindsDevicesByExactMACTextWithinTheCount)
{
    // The near misses each break a different shortcut. With the 18-byte host MAC, the 17-character
    // prefix fails on the final X, and the 19-character key fails although its first 18 characters
    // are equal. A key of a stored MAC plus one more 1 fails against the zero in the field's last
    // byte.
    const LookupCase cases[] = {
        {"first I/O device", "00:1d:c1:00:00:01", -2, "Stage Box A"},
        {"last valid I/O device", "00:1d:c1:00:00:02", -2, "Stage Box B"},
        {"record past the count", "00:1d:c1:00:00:99", -2, nullptr},
        {"host", "a0:00:00:00:00:02", -2, "Monitor Host"},
        {"server", "d5:00:00:00:00:01", -2, "Server"},
        {"unterminated 18-byte MAC", "a0:00:00:00:00:03X", -2, "Odd Host"},
        {"prefix of the unterminated MAC", "a0:00:00:00:00:03", -2, nullptr},
        {"key longer than the field", "a0:00:00:00:00:03XY", -2, nullptr},
        {"prefix of a MAC", "00:1d:c1:00:00", -2, nullptr},
        {"MAC with a suffix", "00:1d:c1:00:00:011", -2, nullptr},
        {"other letter case", "D5:00:00:00:00:01", -2, nullptr},
        {"empty key never matches empty entries", "", -2, nullptr},
        {"null key", nullptr, -2, nullptr},
        {"host in the host list", "a0:00:00:00:00:01", ZSVNDevice::eKindHost, "FOH Host"},
        {"host not in the I/O list", "a0:00:00:00:00:01", ZSVNDevice::eKindIODevice, nullptr},
        {"server in the server list", "d5:00:00:00:00:01", ZSVNDevice::eKindDSPServer, "Server"},
        {"no list of kind 2", "d5:00:00:00:00:01", 2, nullptr},
    };
    const ZSMixerParamVeldranetInventory& inv = *m_Inventory;
    for (const LookupCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The reference is const, so this also exercises the look-ups on a constant inventory. The
        // overload with a kind searches that kind's list alone, and gives null for a kind without
        // a list.
        const ZSVNDevice* device = c.kind == -2 ? inv.FindDeviceByMAC(c.mac) : inv.FindDeviceByMAC(c.mac, c.kind);
        if (c.expectName == nullptr)
        {
            EXPECT_EQ(device, nullptr);
            continue;
        }
        ASSERT_NE(device, nullptr);
        EXPECT_STREQ(device->m_Name, c.expectName);
    }
}

TEST_F(InventoryFixture, LookupReturnsTheDeviceInPlace)
{
    ZSVNDevice* device = m_Inventory->FindDeviceByMAC("a0:00:00:00:00:02");
    // Compares addresses, not contents: the result points into the inventory's own host list, so
    // it is valid only as long as the inventory lives.
    ASSERT_EQ(device, &m_Inventory->m_Hosts.m_Devices[1]);
    EXPECT_EQ(m_Inventory->m_Hosts.FindDeviceIndexByMAC("a0:00:00:00:00:02"), 1);
    // This MAC does exist, but in the I/O list. The index form belongs to a single list and
    // answers -1 for a MAC held elsewhere.
    EXPECT_EQ(m_Inventory->m_Hosts.FindDeviceIndexByMAC("00:1d:c1:00:00:01"), -1);
}

TEST_F(InventoryFixture, CountsAreBoundedByTheSixtyFourRecords)
{
    ZSVNInventory& list = m_Inventory->m_Servers;
    // Index 63 is the last record. It lies beyond the server count of 1 that the fixture set, so
    // whether it is found depends on the counts tried below.
    PutDevice(list, 63, ZSVNDevice::eKindDSPServer, "d5:00:00:00:00:40", "Last Server");
    struct
    {
        uint32_t count;
        bool valid;
        // The count clamped to 64. A count of 63 reads indices 0 to 62 and misses the record at
        // 63; 64 reaches it; 65 is reported invalid but still reads 64 records, so the record is
        // found.
        uint32_t readable;
        bool lastFound;
    } const cases[] = {
        {0, true, 0, false},  {1, true, 1, false},   {63, true, 63, false},
        {64, true, 64, true}, {65, false, 64, true}, {0xFFFFFFFFu, false, 64, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        list.m_Count = c.count;
        EXPECT_EQ(list.IsCountValid(), c.valid);
        EXPECT_EQ(list.GetValidCount(), c.readable);
        EXPECT_EQ(list.FindDeviceByMAC("d5:00:00:00:00:40") != nullptr, c.lastFound);
        // Never a match beyond the records, whatever the count claims.
        EXPECT_EQ(list.FindDeviceByMAC("ff:ff:ff:ff:ff:ff"), nullptr);
    }
}

TEST_F(InventoryFixture, CopyOwnsItsDevicesAndOutlivesTheSource)
{
    m_Inventory->m_Extra2 = 77;
    m_Inventory->m_Value = 4;
    InventoryPtr copy = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(*m_Inventory);
    // The source goes before any check on the copy, so a copy that still pointed into it could not
    // pass unnoticed by design of the order.
    m_Inventory.reset();

    // Making a record from another takes over its type id and m_Value, whereas m_Extra2 restarts
    // at 0 despite the 77 in the source. Assignment, further down, differs in keeping the
    // destination's own type id.
    EXPECT_EQ(copy->m_Type, 9000);
    EXPECT_EQ(copy->m_Value, 4);
    EXPECT_EQ(copy->m_Extra2, 0);
    EXPECT_EQ(copy->m_pfnFree, nullptr);
    EXPECT_EQ(copy->m_IODevices.m_Count, 2u);
    const ZSVNDevice* device = copy->FindDeviceByMAC("d5:00:00:00:00:01");
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device->m_Name, "Server");

    // Assignment keeps the destination's type id and copies every list.
    InventoryPtr assigned = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(9001);
    *assigned = *copy;
    EXPECT_EQ(assigned->m_Type, 9001);
    EXPECT_EQ(assigned->m_Hosts.m_Count, 3u);
    EXPECT_NE(assigned->FindDeviceByMAC("a0:00:00:00:00:01"), nullptr);
}

TEST(OfflineDevicesInfo, OnlyRecordsWithAModelNameAreDevices)
{
    auto info = MakeMixerParamRecord<ZSMixerParamOfflineDevicesInfo>();
    std::vector<uint32_t> listed;
    for (uint32_t i = 0; i < ZSMixerParamOfflineDevicesInfo::kMaxDevices; ++i)
        if (info->HasDevice(i))
            listed.push_back(i);
    EXPECT_TRUE(listed.empty());

    // There is no count to set here: a non-empty model name alone makes a record count as a
    // device, and used records may have gaps between them.
    std::strcpy(info->m_Devices[5].m_Model, "Rack 32");
    std::strcpy(info->m_Devices[63].m_Model, "Rack 64");
    auto copy = MakeMixerParamRecord<ZSMixerParamOfflineDevicesInfo>(*info);
    info.reset();
    // Runs on to index 69, past the last filled record at 63, so HasDevice must answer false for
    // 64 to 69 as well. The list is still empty from the first pass and needs no clearing.
    for (uint32_t i = 0; i < 70; ++i)
        if (copy->HasDevice(i))
            listed.push_back(i);
    EXPECT_EQ(listed, (std::vector<uint32_t>{5, 63}));
    EXPECT_STREQ(copy->m_Devices[63].m_Model, "Rack 64");
}

// Read after read, an inventory goes into the block of the one before it (its pages are already
// present), and starts as fresh as a record in new memory.
TEST(LargeRecordBlocks, AnInventoryReadAgainReusesTheLastBlockAndStartsFresh)
{
    // Holds addresses for comparison only. Each record is gone by the end of its round, so these
    // pointers must not be followed.
    std::vector<const void*> blocks;
    for (int read = 0; read < 4; ++read)
    {
        InventoryPtr inventory = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(9001);
        EXPECT_EQ(inventory->m_Type, 9001);
        EXPECT_EQ(inventory->m_Hosts.m_Count, 0u) << "read " << read;
        EXPECT_EQ(inventory->m_IODevices.m_Devices[7].m_Kind, ZSVNDevice::eKindEmpty) << "read " << read;
        EXPECT_EQ(inventory->m_Servers.m_Devices[63].m_MAC[0], 0) << "read " << read;
        blocks.push_back(inventory.get());
        // Dirties exactly the places that the next round checks: the host count, I/O record 7 and
        // server record 63. Without these writes, a reused block that was never reset would still
        // look fresh.
        inventory->m_Hosts.m_Count = 3;
        PutDevice(inventory->m_IODevices, 7, ZSVNDevice::eKindIODevice, "00:1d:c1:00:00:07", "Used");
        PutDevice(inventory->m_Servers, 63, ZSVNDevice::eKindDSPServer, "00:1d:c1:00:00:63", "Used");
    }
    // The second read is the reference, so nothing is required of the address that the first read
    // got.
    EXPECT_EQ(blocks[2], blocks[1]);
    EXPECT_EQ(blocks[3], blocks[1]);
}

// A kept block goes only to a record it fits without much waste, and records alive at the same
// time never share one.
TEST(LargeRecordBlocks, KeptBlocksGoOnlyToRecordsTheyFitAndNeverToTwoRecords)
{
    const void* inventoryBlock = nullptr;
    {
        InventoryPtr inventory = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(9000);
        // The record is dropped at the end of this scope, leaving its block free before the
        // offline record is made.
        inventoryBlock = inventory.get();
    }
    auto offline = MakeMixerParamRecord<ZSMixerParamOfflineDevicesInfo>();
    EXPECT_NE(static_cast<const void*>(offline.get()), inventoryBlock);

    // Both inventories stay alive to the end of the test, so at most one of them can take the kept
    // block. The write to one and the read from the other confirm that they do not overlap.
    InventoryPtr first = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(9000);
    InventoryPtr second = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(9001);
    EXPECT_NE(first.get(), second.get());
    first->m_Hosts.m_Count = 11;
    EXPECT_EQ(second->m_Hosts.m_Count, 0u);
}

// Threads making and dropping large records at once each see only their own record.
TEST(LargeRecordBlocks, RecordsMadeOnSeveralThreadsAtOnceStayApart)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::vector<std::thread> threads;
    std::atomic<int> faults{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &faults] {
            const std::string name = "thread " + std::to_string(t);
            for (int round = 0; round < kRounds; ++round)
            {
                InventoryPtr inventory = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(9000);
                auto offline = MakeMixerParamRecord<ZSMixerParamOfflineDevicesInfo>();
                // A name left over from an earlier round, in either kind of record, would be
                // counted as a fault here, before this thread writes its own.
                if (inventory->m_IODevices.m_Devices[0].m_Name[0] != 0 || offline->HasDevice(0))
                    ++faults;
                std::strcpy(inventory->m_IODevices.m_Devices[0].m_Name, name.c_str());
                std::strcpy(offline->m_Devices[0].m_Model, name.c_str());
                // Gives other threads a chance to run between the write and the check, so that two
                // threads sharing a block would be likely to overwrite each other's name.
                std::this_thread::yield();
                if (name != inventory->m_IODevices.m_Devices[0].m_Name || name != offline->m_Devices[0].m_Model)
                    ++faults;
            }
        });
    // Joining comes before the final check because the threads hold a reference to faults, and the
    // total is complete only once all have ended.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(faults.load(), 0);
}

// Blocks of sizes no longer read give way: after many records of other large sizes, inventories
// read again still reuse their block.
TEST(LargeRecordBlocks, BlocksOfSizesReadLongAgoGiveWayToTheSizesReadNow)
{
    {
        // Keeping all eight alive together forces eight separate blocks, which are then released
        // at once when the vector goes out of scope.
        std::vector<ZSMixerParamRecordPtr<ZSMixerParamOfflineDevicesInfo>> others;
        for (int i = 0; i < 8; ++i)
            others.push_back(MakeMixerParamRecord<ZSMixerParamOfflineDevicesInfo>());
    }
    std::vector<const void*> blocks;
    // The record is a temporary that dies at the end of each push_back statement, so its block is
    // free again before the next read.
    for (int read = 0; read < 3; ++read)
        blocks.push_back(MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(9000).get());
    // Unlike the earlier reuse test, the first read is the reference here: its block must be kept
    // at once, even right after eight blocks of another size were released.
    EXPECT_EQ(blocks[1], blocks[0]);
    EXPECT_EQ(blocks[2], blocks[0]);
}
