// Constructor defaults of the assignment, system, inventory and surface records, read back as wire
// bytes at the offsets the engine uses. Sizes and field offsets are checked at compile time in the
// headers; this table checks what the constructors write there.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zsmixerparamaudio.h"
#include "zsmixerparamcontrolsbatch.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamroutinginformation.h"
#include "zsmixerparamsoemaster.h"
#include "zsmixerparamsurfacestatus.h"
#include "zsmixerparamsurfacetypes.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zssurfacedata.h"

using namespace tqMixerNS;

namespace {

// One expectation on a record's bytes.
struct Check
{
    // The kind decides how width is read: a byte count for eInt and eFill, but a character
    // capacity for eText, whose real footprint is larger. The order of the values matters as well,
    // since Describe() uses them as indexes.
    enum Kind
    {
        eInt,   // a little-endian integer of `width` bytes equal to `value`
        eFill,  // `width` bytes, each equal to `value`
        eText,  // an empty ZCFixedString<width> whose pointers point into its own buffer
    };
    Kind kind;
    size_t offset;
    size_t width;
    // Signed, so -1 can stand for "all bits set" at whatever width; ExpectCheck() cuts it down to
    // the field's size before comparing.
    int64_t value;
};

// The width may be at most 8, because the bytes are read into a 64-bit integer.
Check Int(size_t offset, size_t width, int64_t value)
{
    return {Check::eInt, offset, width, value};
}
// Suits long arrays and runs of neighbouring fields that share one byte pattern: Fill(41, 16,
// 0xFF) covers bytes 41 to 56 whatever the fields inside are.
Check Fill(size_t offset, size_t length, int byte)
{
    return {Check::eFill, offset, length, byte};
}
// A text of capacity n takes n + 25 bytes: two pointers and a capacity of 8 bytes each, n
// characters and a terminator. So Text(1093, 63) ends where offset 1181 begins, and Text(41, 1023)
// ends at 1089. The same sum helps to check the offset of the field that follows.
Check Text(size_t offset, size_t capacity)
{
    return {Check::eText, offset, capacity, 0};
}

// Every record is made on the heap and released through its own type's destructor.
template <class T, class... Args>
std::function<std::shared_ptr<ZSMixerParam>()> MakeRecord(Args... args)
{
    // The arguments are captured by value and the record is built only when the function is
    // called, so each test gets a fresh one and building the table creates no records. The shared
    // pointer hands its deleter the T* it was given, not the base pointer, which keeps the
    // record's real type known at release.
    return [=]() { return std::shared_ptr<ZSMixerParam>(new T(args...), ZSMixerParamRecordDeleter()); };
}

// One row describes one constructor call. A row with no checks still has its header tested, so a
// record without payload defaults worth listing belongs here too.
struct RecordDefaults
{
    const char* name;
    std::function<std::shared_ptr<ZSMixerParam>()> make;
    // Serves only as the bound for the row's checks: one that reaches beyond it fails before any
    // byte is read.
    size_t size;
    int32_t type;
    std::vector<Check> checks;
};

// A function with a local static instead of a global: the rows are built at the first call, so it
// does not matter whether the test registration or a test body asks first.
const std::vector<RecordDefaults>& Table()
{
    // Payload offsets start at 41, and arrays are sampled at their first and last element, written
    // as start + index * stride. In DAWChannelNames the last of 128 names lies at 53 + 127 * 88 =
    // 11229, and adding one more stride gives 11317, where the next array begins. The inventory
    // works the same way: 45 + 64 * 2411 = 154349 is the next field. When an element changes size,
    // its stride and the offsets behind it must change together. Elements in between are not
    // looked at.
    static const std::vector<RecordDefaults> table = {
        // Assignment, routing and ownership.
        {"OwnershipInfo",
         MakeRecord<ZSMixerParamOwnershipInfo>(),
         sizeof(ZSMixerParamOwnershipInfo),
         9011,
         {Text(41, 1023), Text(1089, 63), Int(1177, 4, 0), Text(1181, 63), Int(1269, 4, 0), Text(1273, 63),
          Int(1361, 1, 0)}},
        {"IOSharingInfo",
         MakeRecord<ZSMixerParamIOSharingInfo>(),
         sizeof(ZSMixerParamIOSharingInfo),
         9012,
         {Text(41, 1023), Int(1089, 4, -1), Text(1093, 63), Text(1181, 31), Text(1237, 63), Int(1325, 4, 0),
          Text(1329, 63), Int(1417, 4, 0), Text(1421, 63)}},
        {"RequestedOwnership",
         MakeRecord<ZSMixerParamRequestedOwnership>(),
         sizeof(ZSMixerParamRequestedOwnership),
         6045,
         {Text(41, 1023), Int(1089, 4, 0), Text(1093, 63), Int(1181, 1, 0)}},
        {"AssignToCalvermint",
         MakeRecord<ZSMixerParamAssignToCalvermint>(),
         sizeof(ZSMixerParamAssignToCalvermint),
         6021,
         {Text(41, 1023), Int(1089, 4, 0), Int(1093, 1, 0), Int(1094, 4, 16)}},
        {"LocalDAWAssignment",
         MakeRecord<ZSMixerParamLocalDAWAssignment>(),
         sizeof(ZSMixerParamLocalDAWAssignment),
         7018,
         {Text(41, 1023), Int(1089, 4, -1), Int(1093, 4, -1), Int(1097, 4, -1)}},
        {"DAWChannelCount",
         MakeRecord<ZSMixerParamDAWChannelCount>(),
         sizeof(ZSMixerParamDAWChannelCount),
         6024,
         {Text(41, 1023), Int(1089, 1, 1), Int(1090, 1, 1), Int(1091, 1, 0)}},
        {"DAWChannelNames",
         MakeRecord<ZSMixerParamDAWChannelNames>(),
         sizeof(ZSMixerParamDAWChannelNames),
         6040,
         {Int(41, 4, 0), Int(45, 4, 0), Int(49, 4, 3), Text(53, 63), Text(53 + 127 * 88, 63), Text(11317, 63),
          Text(11317 + 127 * 88, 63), Text(22581, 63), Text(22669, 63)}},
        {"DeviceAbsAssignIndex",
         MakeRecord<ZSMixerParamDeviceAbsAssignIndex>(3, 17),
         sizeof(ZSMixerParamDeviceAbsAssignIndex),
         7015,
         {Int(41, 4, 3), Int(45, 4, 17)}},
        {"RoutingInformation(0)",
         MakeRecord<ZSMixerParamRoutingInformation>(0u),
         sizeof(ZSMixerParamRoutingInformation),
         6032,
         {Int(41, 4, 0), Int(45, 4, 0), Int(49, 8, 0)}},
        {"AssignmentRulesBatch(0)",
         MakeRecord<ZSMixerParamAssignmentRulesBatch>(0u),
         sizeof(ZSMixerParamAssignmentRulesBatch),
         7025,
         {Int(41, 4, 0), Int(45, 8, 0)}},
        {"IOMChunk",
         MakeRecord<ZSMixerParamIOMChunk>(),
         sizeof(ZSMixerParamIOMChunk),
         9010,
         {Fill(41, 65536 + 12, 0), Fill(65589, 16, 0xFF), Int(65605, 4, -1)}},
        {"ControlsBatch",
         MakeRecord<ZSMixerParamControlsBatch>(),
         sizeof(ZSMixerParamControlsBatch),
         7033,
         {Int(41, 8, 32), Fill(49, 24, 0xFF),
          // first and last control of the first array
          Int(81, 4, 0), Int(85, 4, -1), Int(93, 8, 0), Int(105, 8, 32), Fill(113, 24, 0xFF), Int(81 + 452, 8, -1),
          Int(81 + 1023 * 460 + 4, 4, -1), Int(81 + 1023 * 460 + 452, 8, -1),
          // first and last control of the second array, with their three trailing values
          Int(471121, 4, 0), Int(471121 + 4, 4, -1), Int(471121 + 24, 8, 32), Int(471121 + 452, 8, -1),
          Fill(471121 + 460, 24, 0), Int(471121 + 1023 * 484 + 452, 8, -1)}},
        {"MeterInfoBatch",
         MakeRecord<ZSMixerParamMeterInfoBatch>(),
         sizeof(ZSMixerParamMeterInfoBatch),
         7034,
         {Fill(41, 8, 0)}},

        // System, audio and monitoring.
        {"NetworkInterfaces",
         MakeRecord<ZSMixerParamNetworkInterfaces>(),
         sizeof(ZSMixerParamNetworkInterfaces),
         6000,
         {Int(41, 4, -1), Int(45, 4, -1), Fill(49, 16384, 0)}},
        {"SystemSampleRates",
         MakeRecord<ZSMixerParamSystemSampleRates>(),
         sizeof(ZSMixerParamSystemSampleRates),
         6008,
         {Int(41, 4, -1), Int(45, 4, -1), Int(49, 4, -1), Fill(53, 128, 0)}},
        {"UserSampleRate", MakeRecord<ZSMixerParamUserSampleRate>(), sizeof(ZSMixerParamUserSampleRate), 6005, {}},
        {"BufferAvailModes",
         MakeRecord<ZSMixerParamBufferAvailModes>(6016),
         sizeof(ZSMixerParamBufferAvailModes),
         6016,
         {Int(41, 4, 0), Int(45, 4, -1), Int(49, 4, 0), Fill(49 + 8, 8, 0), Int(49 + 20, 1, 0),
          Int(49 + 63 * 148, 4, 0), Int(49 + 63 * 148 + 20, 1, 0)}},
        {"BufferSizes",
         MakeRecord<ZSMixerParamBufferSizes>(6043),
         sizeof(ZSMixerParamBufferSizes),
         6043,
         {Fill(41, 8, 0xFF), Fill(49, 256, 0)}},
        {"AudioParams",
         MakeRecord<ZSMixerParamAudioParams>(),
         sizeof(ZSMixerParamAudioParams),
         6012,
         {Fill(41, 512, 0), Int(553, 4, -1), Int(557, 4, -1), Int(561, 4, -1), Int(565, 4, -1), Int(569, 8, -1),
          Int(577, 1, 0)}},
        {"SOEMaster",
         MakeRecord<ZSMixerParamSOEMaster>(),
         sizeof(ZSMixerParamSOEMaster),
         6001,
         {Text(41, 1023), Fill(1089, 5, 1)}},
        {"AllVaildSOEMasters",
         MakeRecord<ZSMixerParamAllVaildSOEMasters>(),
         sizeof(ZSMixerParamAllVaildSOEMasters),
         9014,
         {Int(41, 4, 0), Text(45, 31), Text(45 + 56, 63), Text(45 + 31 * 144, 31), Text(45 + 31 * 144 + 56, 63)}},
        {"CPUUsage",
         MakeRecord<ZSMixerParamCPUUsage>(),
         sizeof(ZSMixerParamCPUUsage),
         6014,
         {Int(41, 4, -1), Int(45, 4, -1), Int(49, 4, -1)}},
        {"CPUUsageByCore",
         MakeRecord<ZSMixerParamCPUUsageByCore>(),
         sizeof(ZSMixerParamCPUUsageByCore),
         6036,
         {Int(41, 4, -1), Fill(45, 256, 0)}},
        {"AllMemoryAndCPUUsageData",
         MakeRecord<ZSMixerParamAllMemoryAndCPUUsageData>(),
         sizeof(ZSMixerParamAllMemoryAndCPUUsageData),
         6044,
         {Int(41, 8, -1), Fill(49, 512, 0)}},
        {"VNDeviceName",
         MakeRecord<ZSMixerParamVNDeviceName>(),
         sizeof(ZSMixerParamVNDeviceName),
         6009,
         {Text(41, 31), Int(97, 4, -1), Text(101, 127), Text(253, 31)}},
        {"VNTemperature",
         MakeRecord<ZSMixerParamVNTemperature>(),
         sizeof(ZSMixerParamVNTemperature),
         6030,
         {Text(41, 31), Int(97, 8, 0)}},
        {"VNAvailableMemory",
         MakeRecord<ZSMixerParamVNAvailableMemory>(),
         sizeof(ZSMixerParamVNAvailableMemory),
         6031,
         {Text(41, 31), Int(97, 8, 0)}},
        {"VNAudioStatistics",
         MakeRecord<ZSMixerParamVNAudioStatistics>(),
         sizeof(ZSMixerParamVNAudioStatistics),
         6037,
         {Int(41, 4, -1), Fill(45, 156, 0)}},
        {"VNBuffering",
         MakeRecord<ZSMixerParamVNBuffering>(),
         sizeof(ZSMixerParamVNBuffering),
         9004,
         {Int(41, 4, 0), Int(45 + 4, 8, 0), Int(45 + 16, 1, 0), Int(189, 4, 0), Int(193 + 4, 8, 0),
          Int(193 + 16, 1, 0)}},
        {"MIDITimeCode",
         MakeRecord<ZSMixerParamMIDITimeCode>(),
         sizeof(ZSMixerParamMIDITimeCode),
         7005,
         {Fill(41, 8, 0)}},
        {"DriverConfig",
         MakeRecord<ZSMixerParamDriverConfig>(),
         sizeof(ZSMixerParamDriverConfig),
         7000,
         {Fill(41, 16, 0xFF)}},
        {"OffloadPipe", MakeRecord<ZSMixerParamOffloadPipe>(), sizeof(ZSMixerParamOffloadPipe), 7044, {Fill(41, 8, 0)}},

        // Network inventory and devices (the inventory's lists are checked in their own tests).
        {"FullInventory",
         MakeRecord<ZSMixerParamVeldranetInventory>(9000),
         sizeof(ZSMixerParamVeldranetInventory),
         9000,
         {Int(41, 4, 0), Int(45, 4, -1), Int(154349, 4, 0), Int(308657, 4, 0), Int(308661 + 63 * 2411, 4, -1),
          Fill(462965, 18, 0)}},
        {"OfflineDevicesInfo",
         MakeRecord<ZSMixerParamOfflineDevicesInfo>(),
         sizeof(ZSMixerParamOfflineDevicesInfo),
         6029,
         {Int(41, 4, -1), Fill(41 + 110, 25, 0), Int(41 + 63 * 2411, 4, -1), Fill(41 + 63 * 2411 + 110, 25, 0)}},
        {"HBFriendlyName",
         MakeRecord<ZSMixerParamHBFriendlyName>(),
         sizeof(ZSMixerParamHBFriendlyName),
         9016,
         {Text(41, 1023), Text(1089, 1023)}},
        {"IdentifyDevice",
         MakeRecord<ZSMixerParamIdentifyDevice>(3),
         sizeof(ZSMixerParamIdentifyDevice),
         7012,
         {Text(41, 1023), Text(1089, 31), Int(1145, 4, 3)}},
        {"StorageDevicesList",
         MakeRecord<ZSMixerParamStorageDevicesList>(),
         sizeof(ZSMixerParamStorageDevicesList),
         6038,
         {Text(41, 1023), Int(1089, 4, 0), Text(1093, 31), Text(1093 + 56, 31), Text(1093 + 112, 127),
          Int(1093 + 264, 4, 0), Text(1093 + 3 * 268 + 112, 127), Int(1093 + 3 * 268 + 264, 4, 0)}},
        {"DeviceChannelsInfo",
         MakeRecord<ZSMixerParamDeviceChannelsInfo>(),
         sizeof(ZSMixerParamDeviceChannelsInfo),
         9003,
         {Text(41, 1023), Int(1089, 4, -1), Fill(1093, 12, 0xFF), Fill(1105, 16, 0), Int(1121, 4, -1),
          Fill(1125, 100, 0), Int(1121 + 255 * 108, 4, -1), Int(28769, 4, -1), Int(28769 + 255 * 108, 4, -1),
          Fill(28769 + 255 * 108 + 4, 99, 0)}},
        {"DevicesOutConnUpdate",
         MakeRecord<ZSMixerParamDevicesOutConnUpdate>(),
         sizeof(ZSMixerParamDevicesOutConnUpdate),
         9006,
         {Text(41, 31), Fill(41 + 56, 512, 0xFF), Int(41 + 568, 4, -1), Int(41 + 572, 4, 0), Text(41 + 15 * 576, 31),
          Fill(41 + 15 * 576 + 56, 512, 0xFF), Int(9257, 4, 0)}},
        {"DevicesPriorityInfo",
         MakeRecord<ZSMixerParamDevicesPriorityInfo>(),
         sizeof(ZSMixerParamDevicesPriorityInfo),
         6027,
         {Int(41, 8, 0), Text(49, 127), Text(49 + 63 * 152, 127), Int(9777, 8, -1), Text(9785, 127),
          Int(9777 + 63 * 160, 8, -1), Text(9777 + 63 * 160 + 8, 127)}},

        // Surfaces.
        {"AvailableSurfaceTypes",
         MakeRecord<ZSMixerParamSurfaceTypes>(7009),
         sizeof(ZSMixerParamSurfaceTypes),
         7009,
         {Int(41, 4, 0), Int(45, 8, 0)}},
        {"SurfaceStatus",
         MakeRecord<ZSMixerParamSurfaceStatus>(),
         sizeof(ZSMixerParamSurfaceStatus),
         7031,
         {Text(41, 1023), Int(1089, 4, -1), Int(1093, 4, 0), Text(1097, 15), Text(1137, 1023)}},
        {"IdentifySurface",
         MakeRecord<ZSMixerParamIdentifySurface>(),
         sizeof(ZSMixerParamIdentifySurface),
         7011,
         {Int(41, 4, 0)}},
        {"SurfacesData",
         MakeRecord<ZSMixerParamSurfacesData>(),
         sizeof(ZSMixerParamSurfacesData),
         7040,
         {Fill(41, 5, 1), Fill(46, 24, 0)}},
        {"HotPluginsList",
         MakeRecord<ZSMixerParamHotPluginsList>(),
         sizeof(ZSMixerParamHotPluginsList),
         7038,
         {Int(41, 8, 32), Fill(49, 24, 0xFF), Int(41 + 11 * 32, 8, 32), Fill(41 + 11 * 32 + 8, 24, 0xFF),
          Int(425, 4, 0)}},
    };
    // The rows live until the program ends, so callers may keep references to them and to their
    // names.
    return table;
}

// Names the place but not the expected value. For a text, the width printed is its capacity and
// not the bytes it takes.
std::string Describe(const Check& check)
{
    // Indexed by the enum's value, so this list must keep the order of Check::Kind: a new kind
    // needs its word at the same position.
    static const char* const kinds[] = {"int", "fill", "text"};
    return std::string(kinds[check.kind]) + " at " + std::to_string(check.offset) + " width " +
           std::to_string(check.width);
}

// Reads raw memory without a bound of its own, so the caller must first have made sure that the
// check lies inside the record. Failures here are non-fatal, and the remaining checks of the row
// still run.
void ExpectCheck(const unsigned char* record, const Check& check)
{
    // Attaches the offset and width to any failure below, which would otherwise show only two bare
    // numbers.
    SCOPED_TRACE(Describe(check));
    const unsigned char* at = record + check.offset;
    switch (check.kind)
    {
    case Check::eInt:
    {
        // Starts at zero because fewer than 8 bytes may be copied: on a little-endian machine they
        // fill the low end, and the rest must not hold stray bits. The copy also avoids an
        // unaligned read, as offsets such as 41 are odd.
        uint64_t raw = 0;
        std::memcpy(&raw, at, check.width);
        // Width 8 is handled apart because shifting a 64-bit value by 64 is undefined. For width 4
        // the mask is 0xFFFFFFFF, and for width 1 it is 0xFF.
        const uint64_t mask = check.width == 8 ? ~0ull : ((1ull << (8 * check.width)) - 1);
        // The expected value is masked as well: -1 becomes 64 set bits, and a 4-byte field can
        // only hold 4294967295. Without the mask, each negative default narrower than 8 bytes
        // would fail.
        EXPECT_EQ(raw, static_cast<uint64_t>(check.value) & mask);
        break;
    }
    case Check::eFill:
        for (size_t i = 0; i < check.width; ++i)
        {
            // The expected byte is narrowed to unsigned char, so 0xFF is compared as 255 whether
            // plain char is signed or not.
            if (at[i] != static_cast<unsigned char>(check.value))
            {
                // Converted to int so that the message shows a number and not a raw character.
                ADD_FAILURE() << "byte " << i << " is " << int(at[i]);
                // Leaves the loop, not the switch. One report is enough: some ranges are long, the
                // one in IOMChunk being 65536 + 12 bytes, and one wrong default could otherwise
                // flood the log.
                break;
            }
        }
        break;
    case Check::eText:
    {
        // The text is read as it lies in memory: pointer to the start at 0, capacity at 8, pointer
        // to the end at 16, characters from 24 on.
        const unsigned char* begin = nullptr;
        const unsigned char* end = nullptr;
        uint64_t capacity = 0;
        std::memcpy(&begin, at, 8);
        std::memcpy(&capacity, at + 8, 8);
        std::memcpy(&end, at + 16, 8);
        // For Text(41, 1023) the start pointer must equal the record's address plus 65. Since
        // these are real addresses, the record has to be examined where it was constructed; a
        // bytewise copy would still point into the old one.
        EXPECT_EQ(begin, at + 24) << "the text must point into its own buffer";
        EXPECT_EQ(end, begin) << "the text must be empty";
        // The capacity leaves out the terminator: 1023 stands for a buffer of 1024 bytes.
        EXPECT_EQ(capacity, check.width);
        // Emptiness is checked in both forms, by the equal pointers and by the terminator, because
        // a reader may rely on either.
        EXPECT_EQ(at[24], 0);
        break;
    }
    }
}

// The parameter is a row's index in Table() and not the row itself, so the row is looked up inside
// the test.
class RecordDefaultsTest : public ::testing::TestWithParam<size_t>
{};

}  // namespace

// The header is checked through the record's fields and the payload through its raw bytes. A
// payload member moved by mistake therefore shows up here even if code using its name would still
// work.
TEST_P(RecordDefaultsTest, ConstructorWritesHeaderAndPayloadDefaults)
{
    const RecordDefaults& row = Table()[GetParam()];
    // Puts the record's name on the failures that follow, as the header checks below are the same
    // for each row.
    SCOPED_TRACE(row.name);
    // The pointer keeps the record alive to the end of the test, and the raw byte pointer taken
    // from it relies on that.
    std::shared_ptr<ZSMixerParam> record = row.make();
    ASSERT_NE(record, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.get());

    // The header of every record: 0, 2, 0, 0, the type id, -1, 0, 1 (the free callback is the
    // record's own business and tested with the records that own memory).
    EXPECT_EQ(record->m_Size, 0);
    EXPECT_EQ(record->m_Kind, 2);
    EXPECT_EQ(record->m_Extra1, 0);
    EXPECT_EQ(record->m_Extra2, 0);
    // The one header value that differs between rows. Where a constructor takes the type as its
    // argument, as with 6016, 6043 or 7009, this also shows that the argument reached the header.
    EXPECT_EQ(record->m_Type, row.type);
    EXPECT_EQ(record->m_Value, -1);
    EXPECT_EQ(record->m_Extra3, 0);
    EXPECT_EQ(record->m_Extra4, 1);

    for (const Check& check : row.checks)
    {
        // Fatal on purpose: a wrong offset in the table must end the test before ExpectCheck()
        // reads outside the allocation. A text needs 25 bytes beyond its capacity, so Text(41,
        // 1023) requires a size of at least 41 + 1023 + 25 = 1089.
        ASSERT_LE(check.offset + (check.kind == Check::eText ? check.width + 25 : check.width), row.size)
            << row.name << ": " << Describe(check) << " lies outside the record";
        ExpectCheck(bytes, check);
    }
}

// The range leaves out its end, so the indexes run from 0 to the last row. A row added to the
// table becomes a test of its own without any change here.
INSTANTIATE_TEST_SUITE_P(Records2, RecordDefaultsTest, ::testing::Range<size_t>(0, Table().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // A copy, because the characters are replaced in place and the
                             // table's name is constant. GoogleTest accepts only letters, digits
                             // and underscores here, so "RoutingInformation(0)" becomes
                             // "RoutingInformation_0_". Row names must remain distinct after this
                             // replacement, since duplicate test names are rejected.
                             std::string name = Table()[info.param].name;
                             // The cast to unsigned char below matters because isalnum is
                             // undefined for negative values, which a plain char can hold.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
