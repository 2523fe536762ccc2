// Device queries against a recording main window, and the look-ups over device lists, with records
// that claim more than they hold.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>

#include "zcdeviceownershiptestsupport.h"
#include "zcdeviceutils.h"
#include "zcengineanswers.h"
#include "zlogcapture.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamveldranetinventory.h"

using namespace tqMixerAppUtils;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

const char* const kMacA = "00:1d:c1:00:00:0a";
const char* const kMacB = "00:1d:c1:00:00:0b";

class DeviceQueries : public ::testing::Test
{
protected:
    ZCRecordingMainWnd m_Wnd;
    // A shortcut to the answer book inside m_Wnd. It is bound during construction, so it must stay
    // declared after m_Wnd.
    ZCEngineAnswers& m_Engine = m_Wnd.m_Answers;
};

// The request type, label and ownership are checked as the engine receives them, then the reply is
// varied: value 0, a failing read and a null window each have to come out as not sharing.
TEST_F(DeviceQueries, SharingRequestCarriesTheOwnerLabelAndTheOwnership)
{
    tqMixerNS::ZSMixerParamIOSharingInfo seen;
    // Captured by reference, so setting it to 0 further down changes the reply without registering
    // another handler.
    int answer = 1;
    m_Engine.OnParam(9012, [&](tqMixerNS::ZSMixerParam& p) {
        auto& request = static_cast<tqMixerNS::ZSMixerParamIOSharingInfo&>(p);
        // The fields are copied out during the call, so the checks below do not depend on how long
        // the utility keeps its request.
        seen.m_RequestType = request.m_RequestType;
        seen.m_HostID = request.m_HostID;
        seen.m_Ownership = request.m_Ownership;
        request.m_Value = answer;
        return 0;
    });
    const ZSOwnershipInfo shared = MakeOwnership(4, kThisHost, 6, kOtherHost);
    EXPECT_TRUE(IsDeviceSharingIO(&m_Wnd, shared));
    EXPECT_EQ(seen.m_RequestType, 1);
    // This host holds the first place (state 4) and the other host the second (state 6). The label
    // sent is the other host's.
    EXPECT_STREQ(seen.m_HostID.c_str(), kOtherHost);
    EXPECT_EQ(seen.m_Ownership.m_SecondaryState, 6);
    EXPECT_STREQ(seen.m_Ownership.m_LocalHost.c_str(), kThisHost);

    answer = 0;
    EXPECT_FALSE(IsDeviceSharingIO(&m_Wnd, shared));
    m_Engine.OnParam(9012, [](tqMixerNS::ZSMixerParam& p) {
        // The record says sharing while the read reports -5. The failure has to win over the
        // value.
        p.m_Value = 1;
        return -5;
    });
    EXPECT_FALSE(IsDeviceSharingIO(&m_Wnd, shared));
    EXPECT_FALSE(IsDeviceSharingIO(nullptr, shared));
}

// The by-MAC form chains two reads: 9011 fetches the ownership for the device's MAC, and 9012 then
// asks about sharing with the label taken from that ownership.
TEST_F(DeviceQueries, SharingByMacReadsTheOwnershipOfThatDeviceFirst)
{
    std::string askedFor;
    m_Engine.OnParam(9011, [&](tqMixerNS::ZSMixerParam& p) {
        auto& record = static_cast<tqMixerNS::ZSMixerParamOwnershipInfo&>(p);
        askedFor = record.m_DeviceID.c_str();
        // Here the first owner is the other host and there is no second one, so the label must
        // come from the first place, unlike in the test above.
        record.m_Ownership = MakeOwnership(2, kOtherHost, 0, "");
        return 0;
    });
    std::string label;
    m_Engine.OnParam(9012, [&](tqMixerNS::ZSMixerParam& p) {
        label = static_cast<tqMixerNS::ZSMixerParamIOSharingInfo&>(p).m_HostID.c_str();
        p.m_Value = 1;
        return 0;
    });
    EXPECT_TRUE(IsDeviceSharingIOByMac(&m_Wnd, MakeDevice(0, "Stage Box", kMacA)));
    EXPECT_EQ(askedFor, kMacA);
    EXPECT_EQ(label, kOtherHost);

    m_Engine.OnParam(9011, [](tqMixerNS::ZSMixerParam&) { return -3; });
    EXPECT_FALSE(IsDeviceSharingIOByMac(&m_Wnd, MakeDevice(0, "Stage Box", kMacA)));
    // The count is still the one from the successful call: a failed ownership read ends the query
    // before sharing is asked.
    EXPECT_EQ(m_Engine.CountGets(9012), 1);
}

TEST_F(DeviceQueries, VirtualIOBoxIsTheValueOne)
{
    // The capture has to exist before the calls, because the message checked at the end is logged
    // by the failing cases in the loop.
    ZCLogCapture log;
    const struct
    {
        int result, value;
        bool virtualBox;
    } cases[] = {{0, 1, true}, {0, 0, false}, {0, 2, false}, {-1, 1, true}, {-1, -1, false}};
    // Value 2 with a good result is false, so the test is equality with one and not "non-zero".
    // Result -1 with value 1 is false too, so a failed read outranks the value.
    for (const auto& c : cases)
    {
        m_Engine.OnParam(6011, [&](tqMixerNS::ZSMixerParam& p) {
            EXPECT_STREQ(static_cast<tqMixerNS::ZSMixerParamStr&>(p).m_Str.c_str(), kMacB);
            p.m_Value = c.value;
            return c.result;
        });
        EXPECT_EQ(IsThisVirtualIOBox(&m_Wnd, kMacB), c.virtualBox) << c.result << "/" << c.value;
    }
    EXPECT_TRUE(log.Contains("IsThisVirtualIOBox failed."));
}

// The selected index must lie below both the record's count and the 32 entries of the array. When
// it does not, the call still returns the read's result, 0 here, and leaves the output as it was,
// so a caller cannot detect a missing address from the result.
TEST_F(DeviceQueries, LocalInterfaceMacIsTheSelectedEntryWithinTheList)
{
    struct Case
    {
        const char* name;
        uint32_t selected;
        int32_t count;
        int result;
        const char* expected;  // null: output unchanged
    };
    // Index 32 with count 40 passes the count and is stopped by the array size. Count -1 would
    // become a huge number if compared as unsigned and would let 0x7FFFFFFF through, so a negative
    // count has to mean no entries.
    const Case cases[] = {
        {"selected", 1, 2, 0, "00:1d:c1:00:00:0b"},
        {"first seventeen characters", 2, 3, 0, "aa:bb:cc:dd:ee:ff"},
        {"count zero", 1, 0, 0, nullptr},
        {"index -1", 0xFFFFFFFFu, 2, 0, nullptr},
        {"index past the 32 entries", 32, 40, 0, nullptr},
        {"huge index", 0x7FFFFFFFu, -1, 0, nullptr},
        {"last entry, unterminated", 31, 32, 0, "ZZZZZZZZZZZZZZZZZ"},
        {"read fails", 1, 2, -9, nullptr},
    };
    for (const Case& c : cases)
    {
        auto record = std::make_shared<tqMixerNS::ZSMixerParamNetworkInterfaces>();
        record->m_Selected = c.selected;
        // The number of interfaces travels in m_Reserved, so this field decides which indexes are
        // accepted.
        record->m_Reserved = c.count;
        std::strcpy(record->m_Interfaces[0], kMacA);
        std::strcpy(record->m_Interfaces[1], kMacB);
        // The address is the first 17 characters of the entry, and the text after it must not
        // reach the output.
        std::strcpy(record->m_Interfaces[2], "aa:bb:cc:dd:ee:ff:tail of the name");
        // The last entry has no terminator, so reading it as a plain C string would run past the
        // array. The expected answer is 17 characters of it.
        std::memset(record->m_Interfaces[31], 'Z', sizeof record->m_Interfaces[31]);
        m_Engine.ReplyWith<tqMixerNS::ZSMixerParamNetworkInterfaces>(6000, record, c.result);
        std::string out = "unchanged";
        EXPECT_EQ(GetLocalInterfaceMac(&m_Wnd, out), c.result) << c.name;
        EXPECT_EQ(out, c.expected != nullptr ? c.expected : "unchanged") << c.name;
    }
}

TEST_F(DeviceQueries, ThisHostIsAssignedWhenItsMacIsAmongTheValidIODevices)
{
    auto inventory = MakeSharedRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(9001);
    inventory->m_IODevices.m_Count = 2;
    inventory->m_IODevices.m_Devices[0] = MakeDevice(0, "Stage Box", kMacA);
    inventory->m_IODevices.m_Devices[1] = MakeDevice(0, "Host", kMacB);
    // Slot 5 lies outside a count of 2 and inside a count of 64, so the same address is expected
    // to be missed in one case and found in the other.
    inventory->m_IODevices.m_Devices[5] = MakeDevice(0, "Past the count", "aa:bb:cc:dd:ee:ff");
    // The book keeps this very record, not a copy, so changing m_Count in the loop changes what
    // the next read returns.
    m_Engine.ReplyWith<tqMixerNS::ZSMixerParamVeldranetInventory>(9001, inventory);

    tqMixerNS::ZSMixerParamNetworkInterfaces interfaces;
    interfaces.m_Selected = 0;
    // One interface with index 0 selected makes entry 0 the local address that is searched for.
    interfaces.m_Reserved = 1;
    const struct
    {
        const char* local;
        uint32_t count;
        bool assigned;
    } cases[] = {
        {kMacB, 2, true},  {kMacA, 2, true},   {"aa:bb:cc:dd:ee:ff", 2, false}, {"aa:bb:cc:dd:ee:ff", 64, true},
        {kMacB, 1, false}, {kMacB, 1000, true}};
    // With count 1 kMacB at index 1 is out of reach. With count 1000, more than the list holds, it
    // is still found at index 1.
    for (const auto& c : cases)
    {
        inventory->m_IODevices.m_Count = c.count;
        std::strcpy(interfaces.m_Interfaces[0], c.local);
        // Reply copies the record when it is registered, so the changed interface text has to be
        // registered again in each pass.
        m_Engine.Reply(6000, interfaces);
        // Starting from the opposite of the expected answer shows that the call writes the flag in
        // both directions.
        bool assigned = !c.assigned;
        EXPECT_EQ(IsThisHostAssigned(&m_Wnd, assigned), 0);
        EXPECT_EQ(assigned, c.assigned) << c.local << " in " << c.count;
    }
}

// The device id goes out in the record and the name comes back in it. An empty name and a failed
// read both fall back to the id, and only the result tells them apart: 0 for the first, the read's
// own error for the second.
TEST_F(DeviceQueries, FriendlyNameAsksWithTheIdFirstAndReadsTheNameSecond)
{
    std::string asked;
    std::string name = "the engine's name";
    int result = 0;
    m_Engine.OnParam(9016, [&](tqMixerNS::ZSMixerParam& p) {
        auto& record = static_cast<tqMixerNS::ZSMixerParamHBFriendlyName&>(p);
        asked = record.m_DeviceID.c_str();
        // The name is written even when the result is an error, which is how the "ignored" case
        // checks that a failed read's text is dropped.
        record.m_FriendlyName = name.c_str();
        return result;
    });
    std::string out;
    EXPECT_EQ(GetDeviceFriendlyName(&m_Wnd, kMacA, out), 0);
    EXPECT_EQ(asked, kMacA);
    EXPECT_EQ(out, "the engine's name");

    // The handler refers to this string, so clearing it makes the next successful read return an
    // empty name.
    name.clear();
    EXPECT_EQ(GetDeviceFriendlyName(&m_Wnd, kMacA, out), 0);
    EXPECT_EQ(out, kMacA);

    name = "ignored";
    result = -4;
    EXPECT_EQ(GetDeviceFriendlyName(&m_Wnd, kMacA, out), -4);
    EXPECT_EQ(out, kMacA);

    // A friendly name that fills its whole buffer is read within it.
    result = 0;
    m_Engine.OnParam(9016, [](tqMixerNS::ZSMixerParam& p) {
        FillUnterminated(static_cast<tqMixerNS::ZSMixerParamHBFriendlyName&>(p).m_FriendlyName, 'N');
        return 0;
    });
    EXPECT_EQ(GetDeviceFriendlyName(&m_Wnd, kMacA, out), 0);
    // 1023 characters come back although the buffer held no terminator, so the read is bounded by
    // the field's size.
    EXPECT_EQ(out, std::string(1023, 'N'));
}

// The version is split at its dots and empty parts are skipped: "..12.3" gives "12", and "..." has
// no part left and gives an empty string. The part need not be a number, as "beta.1" shows.
TEST_F(DeviceQueries, MixerMajorVersionIsTheFirstNonEmptyPart)
{
    const struct
    {
        const char* version;
        const char* major;
    } cases[] = {{"12.3.0.112", "12"}, {"..12.3", "12"}, {"7", "7"}, {"", ""}, {"...", ""}, {"beta.1", "beta"}};
    for (const auto& c : cases)
    {
        tqMixerNS::ZSMixerParamVersions versions;
        versions.m_AppVersion = c.version;
        m_Engine.Reply(7026, versions);
        EXPECT_EQ(GetMixerMajorVersion(&m_Wnd), c.major) << c.version;
    }
    // The result is not checked: a failed read answers from what the record holds.
    m_Engine.OnParam(7026, [](tqMixerNS::ZSMixerParam&) { return -1; });
    EXPECT_EQ(GetMixerMajorVersion(&m_Wnd), "");
    EXPECT_EQ(GetMixerMajorVersion(nullptr), "");
}

// --- look-ups ---

class DeviceLists : public ::testing::Test
{
protected:
    // Builds a list of three valid devices and one record behind them. Entries 0 and 2 carry the
    // same address in different letter case, which lets the tests tell a first match from a last
    // one.
    void SetUp() override
    {
        m_List = std::make_unique<tqMixerNS::ZSVNInventory>();
        m_List->Reset();
        m_List->m_Count = 3;
        m_List->m_Devices[0] = MakeDevice(0, "First", "00:1D:C1:00:00:0A");
        m_List->m_Devices[1] = MakeDevice(0, "Other", kMacB);
        m_List->m_Devices[2] = MakeDevice(0, "Second", kMacA);
        // Index 3 is outside the count of 3, so it must stay invisible until a test raises the
        // count.
        m_List->m_Devices[3] = MakeDevice(0, "Beyond the count", "aa:bb:cc:dd:ee:ff");
    }
    std::unique_ptr<tqMixerNS::ZSVNInventory> m_List;
};

// Both look-ups ignore letter case, so kMacA matches entries 0 and 2. The name look-up goes on and
// ends with "Second", while the record look-up stops at "First". The two can therefore describe
// different devices when an address occurs twice.
TEST_F(DeviceLists, NameByMacTakesTheLastMatchAndRecordTheFirst)
{
    std::string name = "unchanged";
    FindDeviceNameByMac(*m_List, kMacA, name);
    EXPECT_EQ(name, "Second");

    tqMixerNS::ZSVNDevice found;
    ASSERT_TRUE(FindDeviceRecordByMac(*m_List, kMacA, found));
    EXPECT_STREQ(found.m_Name, "First");
    // The whole record is copied out, byte for byte, not just its name.
    EXPECT_EQ(std::memcmp(&found, &m_List->m_Devices[0], sizeof found), 0);

    name = "unchanged";
    FindDeviceNameByMac(*m_List, "aa:bb:cc:dd:ee:ff", name);
    // The name look-up has no return value, so an unchanged string is the caller's sign that
    // nothing matched.
    EXPECT_EQ(name, "unchanged");
    EXPECT_FALSE(FindDeviceRecordByMac(*m_List, "aa:bb:cc:dd:ee:ff", found));
}

TEST_F(DeviceLists, CountsPastTheListAndUnterminatedFieldsStayInsideTheRecords)
{
    // The count claims far more than the 64 records, so the look-ups have to stop at index 63
    // themselves.
    m_List->m_Count = 0xFFFFFFFFu;
    // Neither the address nor the name of the last record ends in a terminator, so each must be
    // read by its field size. The search with 18 letters then finds the record, and its name comes
    // back 65 characters long.
    std::memset(m_List->m_Devices[63].m_MAC, 'F', sizeof m_List->m_Devices[63].m_MAC);
    std::memset(m_List->m_Devices[63].m_Name, 'n', sizeof m_List->m_Devices[63].m_Name);
    std::string name;
    FindDeviceNameByMac(*m_List, "aa:bb:cc:dd:ee:ff", name);
    EXPECT_EQ(name, "Beyond the count");
    FindDeviceNameByMac(*m_List, std::string(18, 'f'), name);
    EXPECT_EQ(name, std::string(65, 'n'));
    tqMixerNS::ZSVNDevice found;
    // A search without a match walks the whole list, including the unterminated last record, and
    // still has to end with false.
    EXPECT_FALSE(FindDeviceRecordByMac(*m_List, "no such device", found));
}

// Text after the 17th character is ignored, and the comparison is case-sensitive, unlike the list
// look-ups above. An id in capitals can thus be found in a list and still fail here. A null id
// equals no device.
TEST(DeviceHelpers, EqualsDeviceIdComparesSeventeenCharacters)
{
    const tqMixerNS::ZSVNDevice d = MakeDevice(0, "Box", kMacA);
    EXPECT_TRUE(EqualsDeviceID(kMacA, d));
    EXPECT_TRUE(EqualsDeviceID("00:1d:c1:00:00:0a and more", d));
    EXPECT_FALSE(EqualsDeviceID("00:1D:C1:00:00:0A", d));
    EXPECT_FALSE(EqualsDeviceID(kMacB, d));
    EXPECT_FALSE(EqualsDeviceID(nullptr, d));
}

// Clock numbers outside 0 to 3 fall back to "INT". Rates above 1000 are divided by 1000 and marked
// with k, so 44100 becomes 44.1k. 1000 itself, zero and negative values are printed as they are.
TEST(DeviceHelpers, ClockSourcesAndSampleRates)
{
    const std::pair<int, const char*> clocks[] = {{0, "DIG"}, {1, "WC"},   {2, "INT"},
                                                  {3, "SOE"}, {-1, "INT"}, {99, "INT"}};
    for (const auto& c : clocks)
        EXPECT_EQ(GetClockSourceShortName(c.first).toStdString(), c.second) << c.first;

    const std::pair<int, const char*> rates[] = {{48000, "(48k Hz)"},   {44100, "(44.1k Hz)"}, {1000, "(1000 Hz)"},
                                                 {1001, "(1.001k Hz)"}, {0, "(0 Hz)"},         {-48000, "(-48000 Hz)"},
                                                 {96000, "(96k Hz)"},   {88200, "(88.2k Hz)"}};
    for (const auto& r : rates)
        EXPECT_EQ(FormatSampleRate(r.first).toStdString(), r.second) << r.first;
}

TEST(DeviceHelpers, ImageIsTheDevicesOwnWhenItExistsElseTheTypesDefault)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("box.png"));
    QFile file(own);
    // Opening for writing creates an empty file, which is enough: the choice depends on the file
    // being there, not on it being a readable image.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(ImageOrDefault(own, 1), own);
    // Types 1 to 4 have a picture each, while the neighbours 0 and 5 cover the fallback on both
    // sides of that range.
    const std::pair<int, const char*> defaults[] = {
        {1, ":/Resources/Images/vn_device_image_io.png"},       {2, ":/Resources/Images/vn_device_image_daw.png"},
        {3, ":/Resources/Images/vn_device_image_full_tvn.png"}, {4, ":/Resources/Images/generic_control_device.png"},
        {0, ":/Resources/Images/vn_device_image_empty.png"},    {5, ":/Resources/Images/vn_device_image_empty.png"}};
    for (const auto& d : defaults)
    {
        EXPECT_EQ(ImageOrDefault(dir.filePath(QStringLiteral("missing.png")), d.first).toStdString(), d.second);
        // An empty path counts as a missing image.
        EXPECT_EQ(ImageOrDefault(QString(), d.first).toStdString(), d.second);
    }
}

// Role 1 gives a note only when another host owns the device. Role 2 gives its note whoever owns
// it, and the other roles tried here give none.
TEST(DeviceHelpers, RoleNotes)
{
    const ZSOwnershipInfo other = MakeOwnership(2, kOtherHost, 0, "");
    const ZSOwnershipInfo mine = MakeOwnership(2, kThisHost, 0, "");
    EXPECT_EQ(GetDeviceRoleNote(1, other).toStdString(), "Network");
    EXPECT_EQ(GetDeviceRoleNote(1, mine).toStdString(), "");
    EXPECT_EQ(GetDeviceRoleNote(2, other).toStdString(), "MASTER CLOCK");
    EXPECT_EQ(GetDeviceRoleNote(2, mine).toStdString(), "MASTER CLOCK");
    EXPECT_EQ(GetDeviceRoleNote(3, other).toStdString(), "");
    EXPECT_EQ(GetDeviceRoleNote(-1, other).toStdString(), "");
}

TEST(DeviceHelpers, ControlLockedWhenOfflineOrHeldHereAlone)
{
    namespace F = tqMixerNS::VNDeviceField;
    struct Case
    {
        bool offline, connected, lockRule;
        int primary, secondary;
        const char* owner;
        bool locked;
    };
    // Offline locks by itself. Otherwise the device must be connected, have the lock rule set and
    // be owned by this host with no second holder, so dropping one of these conditions unlocks it.
    // In the 4/6 case the other host shares the device, which therefore stays unlocked.
    const Case cases[] = {
        {true, false, false, 0, 0, "", true},         {false, true, true, 2, 0, kThisHost, true},
        {false, true, false, 2, 0, kThisHost, false}, {false, false, true, 2, 0, kThisHost, false},
        {false, true, true, 2, 0, kOtherHost, false}, {false, true, true, 4, 6, kThisHost, false},
        {false, true, true, 0, 0, "", false},
    };
    for (const Case& c : cases)
    {
        tqMixerNS::ZSVNDevice d = MakeDevice(0, "Box", kMacA);
        F::SetByte(d, F::kOffline, c.offline);
        F::SetByte(d, F::kConnected, c.connected);
        // The lock rule is read from the kCompatible byte.
        F::SetByte(d, F::kCompatible, c.lockRule);
        // The other host is named as second holder in every case, but its state is mostly 0. A
        // name without a state must not count as a second holder, or the locked case 2/0 would
        // fail.
        EXPECT_EQ(IsDeviceControlLocked(d, MakeOwnership(c.primary, c.owner, c.secondary, kOtherHost)), c.locked)
            << c.offline << c.connected << c.lockRule << " " << c.primary << "/" << c.secondary;
    }
}

}  // namespace
