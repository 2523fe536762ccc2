// What the views read out of the assignment, system and surface records: the ownership rules,
// counted copies, bounded indexes and the few derived values (latency, time code, overload).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zsmixerparamaudio.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamsoemaster.h"
#include "zsmixerparamsurfacestatus.h"
#include "zsmixerparamvnmonitoring.h"

using namespace tqMixerNS;

namespace {

// Sets record fields by hand, then checks what the reader methods answer at the edges of states,
// counts and indexes, and what copies carry along. Several tests walk a table of cases, with a
// trace or message that names the failing row. Each test builds its own records and shares only
// these constant ids, so the order of tests does not matter. kLocal plays the machine the code
// runs on; kOther and kThird play foreign hosts.
const char* const kLocal = "11:11:11:11:11:11:11:11:11:11:11:11:11:11:11:11:";
const char* const kOther = "22:22:22:22:22:22:22:22:22:22:22:22:22:22:22:22:";
const char* const kThird = "33:33:33:33:33:33:33:33:33:33:33:33:33:33:33:33:";

}  // namespace

TEST(OwnershipRules, OwnerFollowsTheHoldingStates)
{
    enum Owner
    {
        eNobody,
        eLocal,
        eOther
    };
    // In these rows a side holds the device in states 2, 3, 4, 7, 8 and 9, and the primary is
    // asked first. With 4/9 both sides hold and the primary's kOther wins; with 6/8 the primary
    // does not hold, so the secondary's kLocal is the owner.
    struct
    {
        int32_t primaryState;
        const char* primary;
        int32_t secondaryState;
        const char* secondary;
        const char* expectOwner;
        // The last row has the holding state 3 but carries the no-owner id, and must still count
        // as unowned.
        Owner expect;
        // True even in rows where nobody owns the device; it is false only in the rows that
        // contain state 2 or 5.
        bool exclusive;
    } const cases[] = {
        {0, kLocal, 0, kOther, ZSOwnershipInfoHB::kNoOwnerID, eNobody, true},
        {1, kLocal, 6, kOther, ZSOwnershipInfoHB::kNoOwnerID, eNobody, true},
        {10, kLocal, -1, kOther, ZSOwnershipInfoHB::kNoOwnerID, eNobody, true},
        {5, kLocal, 0, kOther, ZSOwnershipInfoHB::kNoOwnerID, eNobody, false},
        {2, kLocal, 0, kOther, kLocal, eLocal, false},
        {3, kLocal, 0, kOther, kLocal, eLocal, true},
        {4, kOther, 9, kLocal, kOther, eOther, true},
        {7, kThird, 0, kLocal, kThird, eOther, true},
        {9, kLocal, 3, kOther, kLocal, eLocal, true},
        {1, kLocal, 7, kOther, kOther, eOther, true},
        {6, kOther, 8, kLocal, kLocal, eLocal, true},
        {0, kOther, 2, kLocal, kLocal, eLocal, false},
        {3, ZSOwnershipInfoHB::kNoOwnerID, 0, kOther, ZSOwnershipInfoHB::kNoOwnerID, eNobody, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.primaryState) + "/" + std::to_string(c.secondaryState));
        ZSMixerParamOwnershipInfo info;
        ZSOwnershipInfoHB& o = info.m_Ownership;
        o.m_PrimaryOwner = c.primary;
        o.m_PrimaryState = c.primaryState;
        o.m_SecondaryOwner = c.secondary;
        o.m_SecondaryState = c.secondaryState;
        // Decides between local and other: an owner equal to this id is local, while kOther and
        // kThird are foreign.
        o.m_LocalHost = kLocal;
        EXPECT_STREQ(o.GetOwnerID(), c.expectOwner);
        // Each row expects one Owner value, so exactly one of these three answers may be true.
        EXPECT_EQ(o.IsUnowned(), c.expect == eNobody);
        EXPECT_EQ(o.IsOwnedByLocalHost(), c.expect == eLocal);
        EXPECT_EQ(o.IsOwnedByOtherHost(), c.expect == eOther);
        EXPECT_EQ(o.IsExclusive(), c.exclusive);
    }
}

TEST(OwnershipRules, OwnershipTravelsAsOneUnitInCopies)
{
    ZSMixerParamOwnershipInfo info;
    info.m_DeviceID = "00:1d:c1:00:00:01";
    info.m_Ownership.m_PrimaryOwner = kOther;
    info.m_Ownership.m_PrimaryState = 3;
    info.m_Ownership.m_LocalHost = kLocal;

    ZSMixerParamIOSharingInfo sharing;
    // The ownership block is assigned whole between two different record types, so its texts have
    // to arrive in a record with another layout.
    sharing.m_Ownership = info.m_Ownership;
    ZSMixerParamIOSharingInfo copy(sharing);
    EXPECT_STREQ(copy.m_Ownership.m_PrimaryOwner.c_str(), kOther);
    EXPECT_EQ(copy.m_Ownership.m_PrimaryState, 3);
    EXPECT_TRUE(copy.m_Ownership.IsOwnedByOtherHost());
    // Texts are copied, never shared: each points into its own record.
    EXPECT_EQ(copy.m_Ownership.m_LocalHost.c_str(), reinterpret_cast<const char*>(&copy) + 1237 + 184 + 24);
}

TEST(DAWAssignment, ResetClearsTheMainAssignmentButKeepsTypeAndCallback)
{
    ZSMixerParamLocalDAWAssignment main;
    // Every field that is checked for a reset value below, except m_Kind, first gets a different
    // one, so a field that Reset skipped would show.
    main.m_Type = 7019;
    main.m_pfnFree = nullptr;
    main.m_DeviceID = "a0:00:00:00:00:01";
    main.m_AssignValue = 1;
    main.m_PositionA = 2;
    main.m_PositionB = 3;
    main.m_Value = 4;
    main.m_Extra2 = 5;
    // The reset value of this field is 1, unlike its neighbours, so it is dirtied with 0.
    main.m_Extra4 = 0;
    main.Reset();
    EXPECT_EQ(main.m_Type, 7019);
    EXPECT_EQ(main.m_Kind, 2);
    EXPECT_EQ(main.m_Value, -1);
    EXPECT_EQ(main.m_Extra2, 0);
    EXPECT_EQ(main.m_Extra4, 1);
    EXPECT_EQ(main.m_AssignValue, -1);
    EXPECT_EQ(main.m_PositionA, -1);
    EXPECT_EQ(main.m_PositionB, -1);
}

TEST(DAWAssignment, ChannelNamesCopyTakesOnlyTheNamesInUse)
{
    // 128 fills the table. For 129 and -1 the clone takes no names at all; the count is not cut
    // down to 128.
    struct
    {
        int32_t numNames;
        int copied;
    } const cases[] = {{0, 0}, {2, 2}, {128, 128}, {129, 0}, {-1, 0}};
    auto source = MakeMixerParamRecord<ZSMixerParamDAWChannelNames>();
    // All names are filled whatever the count says, so a clone that copied beyond the count would
    // be caught.
    for (int i = 0; i < ZSMixerParamDAWChannelNames::kMaxNames; ++i)
    {
        source->m_InputNames[i] = ZCFixedString<63>("In ", std::to_string(i).c_str());
        source->m_OutputNames[i] = ZCFixedString<63>("Out ", std::to_string(i).c_str());
    }
    source->m_DeviceName = "Driver";
    source->m_HostName = "FOH";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.numNames);
        source->m_NumNames = c.numNames;
        auto clone = MakeMixerParamRecord<ZSMixerParamDAWChannelNames>(*source);
        int copied = 0;
        for (int i = 0; i < ZSMixerParamDAWChannelNames::kMaxNames; ++i)
        {
            const bool in = !clone->m_InputNames[i].empty();
            // Input and output names must be copied for the same indexes.
            EXPECT_EQ(in, !clone->m_OutputNames[i].empty()) << i;
            copied += in ? 1 : 0;
        }
        EXPECT_EQ(copied, c.copied);
        // The count travels unchanged even when it is out of range: 129 stays 129 with no names
        // behind it.
        EXPECT_EQ(clone->m_NumNames, c.numNames);
        EXPECT_EQ(clone->m_Mode, 3);
        EXPECT_STREQ(clone->m_HostName.c_str(), "FOH");

        // Assignment copies every name.
        auto assigned = MakeMixerParamRecord<ZSMixerParamDAWChannelNames>();
        *assigned = *source;
        // Checked for every row, including counts of 0 and -1, so assignment must not depend on
        // the count as the clone does.
        EXPECT_STREQ(assigned->m_OutputNames[127].c_str(), "Out 127");
    }
}

TEST(ClockMasters, CloneCopiesTheCountedEntriesOnly)
{
    // Unlike the channel names, a count past the table is cut to its size: 33 and 0xFFFFFFFF both
    // copy 32 entries.
    struct
    {
        uint32_t count;
        uint32_t copied;
    } const cases[] = {{0, 0}, {3, 3}, {32, 32}, {33, 32}, {0xFFFFFFFFu, 32}};
    ZSMixerParamAllVaildSOEMasters source;
    for (uint32_t i = 0; i < ZSMixerParamAllVaildSOEMasters::kMaxMasters; ++i)
    {
        // The index is written as text, so entry 0 holds a digit and is not empty; the loop below
        // takes an empty id to mean not copied.
        source.m_Masters[i].m_DeviceID = ZCFixedString<31>(static_cast<long long>(i));
        source.m_Masters[i].m_DeviceName = "Server";
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        source.m_Count = c.count;
        ZSMixerParamAllVaildSOEMasters clone(source);
        uint32_t copied = 0;
        for (const ZSSOEMasterEntry& entry : clone.m_Masters)
            copied += entry.m_DeviceID.empty() ? 0 : 1;
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(clone.m_Count, c.count);
        // m_Count keeps the raw number while GetValidCount gives the bounded one: 33 against 32.
        EXPECT_EQ(clone.GetValidCount(), c.copied);
    }
}

TEST(SystemReaders, CurrentSampleRateNeedsAValidIndex)
{
    // The index must lie below both the count and the table size. With a count of 40, index 31 is
    // found, but 32 is refused although it is less than 40.
    struct
    {
        int32_t count;
        int32_t index;
        bool found;
        int32_t rate;
    } const cases[] = {
        {3, -1, false, 0}, {3, 0, true, 44100}, {3, 2, true, 96000}, {3, 3, false, 0},
        {-1, 0, false, 0}, {40, 31, true, 31},  {40, 32, false, 0},
    };
    ZSMixerParamSystemSampleRates rates;
    for (int32_t i = 0; i < ZSMixerParamSystemSampleRates::kMaxRates; ++i)
        rates.m_Rates[i] = i;
    rates.m_Rates[0] = 44100;
    rates.m_Rates[1] = 48000;
    rates.m_Rates[2] = 96000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.index));
        rates.m_Count = c.count;
        rates.m_CurrentIndex = c.index;
        int32_t rate = 0;
        EXPECT_EQ(rates.GetCurrentRate(rate), c.found);
        // After a miss only the return value is checked; nothing is expected of rate.
        if (c.found)
        {
            EXPECT_EQ(rate, c.rate);
        }
    }
    // 96000 still stands in slot 2, but a count of 2 puts it out of use. The current index, left
    // at 32 by the last row, must not affect the search.
    rates.m_Count = 2;
    EXPECT_TRUE(rates.Contains(48000));
    EXPECT_FALSE(rates.Contains(96000));
}

TEST(SystemReaders, SelectedInterfaceMustLieInTheList)
{
    ZSMixerParamNetworkInterfaces interfaces;
    EXPECT_EQ(interfaces.GetSelectedInterface(), nullptr);
    std::strcpy(interfaces.m_Interfaces[1], "eth1");
    interfaces.m_Selected = 1;
    EXPECT_STREQ(interfaces.GetSelectedInterface(), "eth1");
    interfaces.m_Selected = 32;
    EXPECT_EQ(interfaces.GetSelectedInterface(), nullptr);
    // Fills the last name with 512 characters and no terminator, so reading it as a C string would
    // run past the field.
    std::memset(interfaces.m_Interfaces[31], 'x', 512);
    interfaces.m_Selected = 31;
    // Index 31 is valid, so it is the unterminated text that has to lead to null here.
    EXPECT_EQ(interfaces.GetSelectedInterface(), nullptr);
}

TEST(SystemReaders, BufferModeLatencyAndNameCopy)
{
    ZSMixerParamBufferAvailModes modes(6007);
    ZSBufferModeEntry& mode = modes.m_Modes[0];
    mode.m_Blocks = 2;
    mode.m_Factor = 64;
    mode.m_Extra = 0;
    mode.m_SampleRate = 48000;
    // 2 blocks of 64 samples are 128 samples; 128 / 48000 s is 2.6667 ms, with m_Extra at 0.
    EXPECT_NEAR(mode.GetLatencyMs(mode.m_SampleRate), 2.6667, 1e-4);
    // A rate of zero must give 0 and not reach a division.
    EXPECT_EQ(mode.GetLatencyMs(0), 0.0);

    std::memset(mode.m_Name, 'n', sizeof mode.m_Name);  // no terminator from the engine
    ZSMixerParamBufferAvailModes copy(modes);
    // The field has 128 bytes, so the copy gives up the last character for the terminator and 127
    // remain.
    EXPECT_EQ(std::strlen(copy.m_Modes[0].m_Name), 127u);
    EXPECT_EQ(copy.m_Modes[0].m_Blocks, 2);
}

TEST(SystemReaders, OverloadNeedsAReadingAndAPeakAboveNinety)
{
    // Usage must be above 0 to count as a reading, and 90 itself is not yet an overload. A peak of
    // 0xFFFFFFFF, which is -1 as a signed number, does not count as high, while 1000 does.
    struct
    {
        int32_t usage;
        uint32_t peak;
        bool overloaded;
    } const cases[] = {
        {0, 100, false}, {-1, 0xFFFFFFFFu, false}, {50, 90, false},
        {50, 91, true},  {1, 0xFFFFFFFFu, false},  {1, 1000, true},
    };
    for (const auto& c : cases)
    {
        ZSMixerParamCPUUsage cpu;
        cpu.m_CPUUsage = c.usage;
        cpu.m_PeakUsage = c.peak;
        EXPECT_EQ(cpu.IsOverloaded(), c.overloaded) << c.usage << "/" << c.peak;
    }
}

TEST(SystemReaders, TimeCodeText)
{
    ZSMixerParamMIDITimeCode code;
    EXPECT_STREQ(code.ToText().c_str(), "00:00:00:00");
    code.m_Hours = 1;
    code.m_Minutes = 2;
    code.m_Seconds = 3;
    code.m_Frames = 4;
    EXPECT_STREQ(code.ToText().c_str(), "01:02:03:04");
}

TEST(SystemReaders, BufferingCopyKeepsATerminatorInEachText)
{
    ZSMixerParamVNBuffering buffering;
    std::memset(buffering.m_Block1.m_Text, 'b', sizeof buffering.m_Block1.m_Text);
    // A text that already ends early must pass through unchanged, next to one that has to be cut.
    std::strcpy(buffering.m_Block2.m_Text, "short");
    buffering.m_Block2.m_Value2 = 9;
    ZSMixerParamVNBuffering copy(buffering);
    EXPECT_EQ(std::strlen(copy.m_Block1.m_Text), 127u);
    EXPECT_STREQ(copy.m_Block2.m_Text, "short");
    EXPECT_EQ(copy.m_Block2.m_Value2, 9);
}

TEST(DeviceReaders, StorageChoiceAndChannelGroups)
{
    ZSMixerParamStorageDevicesList storage;
    // A choice needs at least two devices, so a single one is not offered.
    struct
    {
        uint32_t count;
        bool choice;
    } const cases[] = {{0, false}, {1, false}, {2, true}, {4, true}, {9, true}};
    for (const auto& c : cases)
    {
        storage.m_Count = c.count;
        EXPECT_EQ(storage.OffersChoice(), c.choice) << c.count;
    }

    auto channels = MakeMixerParamRecord<ZSMixerParamDeviceChannelsInfo>();
    channels->m_Channels[1].m_Enabled = 1;
    channels->m_Channels2[2].m_Enabled = 1;  // the second table does not enable groups
    EXPECT_FALSE(channels->IsChannelGroupEnabled(0));
    EXPECT_TRUE(channels->IsChannelGroupEnabled(1));
    EXPECT_FALSE(channels->IsChannelGroupEnabled(2));
    // 256 is refused as an index outside the groups and must not be used to read the table.
    EXPECT_FALSE(channels->IsChannelGroupEnabled(256));
    // The first table is expected at byte 1121; one entry of 108 bytes leads to index 1, and
    // m_Enabled lies 103 bytes into it, 1332 in all.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(channels.get())[1121 + 108 + 103], 1);
}

TEST(SurfaceReaders, StatusIsOnOnlyForTheExactText)
{
    ZSMixerParamSurfaceStatus status;
    status.m_Name = "MIDI";
    // ONLINE begins with the right letters and "on" differs only in case, so neither a prefix
    // match nor a case-blind comparison would pass.
    for (const char* text : {"", "OFF", "on", "ONLINE"})
    {
        status.m_Status = text;
        EXPECT_FALSE(status.IsOn()) << text;
    }
    status.m_Status = "ON";
    status.m_Message = "running";
    ZSMixerParamSurfaceStatus copy(status);
    EXPECT_TRUE(copy.IsOn());
    EXPECT_STREQ(copy.m_Name.c_str(), "MIDI");
    EXPECT_STREQ(copy.m_Message.c_str(), "running");
}
