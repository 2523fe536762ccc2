// Status words, colours and notes of device tiles, and the filling of a tile, as tables of device
// states; engine answers come from a recording main window.
#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "zcdeviceownershiptestsupport.h"
#include "zcdevicestatus.h"
#include "zcengineanswers.h"
#include "zcrecordingtile.h"
#include "zlogcapture.h"
#include "zsmixerparamownershipinfo.h"

using namespace tqMixerAppUtils;
namespace F = tqMixerNS::VNDeviceField;

namespace {

// Serves as the device's MAC text and as the id the ownership request must carry.
const char* const kMac = "00:1d:c1:00:00:0a";

// The values index the array in StyleOf, so both lists must keep the same order.
enum EStyle
{
    Gray,
    Green,
    Orange,
    Red,
    Blue
};

QString StyleOf(EStyle style)
{
    // A new colour has to be added here at the position of its enumerator; a missing entry would
    // make the index run past the array.
    const QString styles[] = {kStyleStatusGray, kStyleStatusGreen, kStyleStatusOrange, kStyleStatusRed,
                              kStyleStatusBlue};
    return styles[style];
}

// The bytes of a device record the status rules read.
struct DeviceState
{
    bool m_Connected = false;
    bool m_Offline = false;
    bool m_Fault = false;
    // On by default, because a connected device with this byte off is shown in red
    // (RateRuleOffIsRed).
    bool m_RateRule = true;
    // Shown as a restart note only if the device is connected or has a fault; see the three
    // Restart rows.
    bool m_Restart = false;
    // Turns a device of this host from green "ON" into gray "N/A" in the inventory status
    // (HeldStatus).
    bool m_Held = false;
    // 2 gives the "MASTER CLOCK" note. In the inventory status 1 adds "LOCAL" and 3 adds "SHARED"
    // to the word.
    int m_Role = 0;
    // -1 adds nothing to the word; for this host's devices 0 adds "VNP MODE" and 1 adds "I/O MODE"
    // or "SR HD".
    int m_Mode = -1;
    // Equals the 48000 that StatusLabels passes as the rate to compare with, so rows are in step
    // unless they set another rate.
    int m_Rate = 48000;
};

// Starts from MakeDevice's reset record and then writes each state field, so no row depends on
// what Reset leaves in them.
tqMixerNS::ZSVNDevice MakeStateDevice(const DeviceState& s)
{
    tqMixerNS::ZSVNDevice d = MakeDevice(0, "Stage Box", kMac);
    F::SetByte(d, F::kConnected, s.m_Connected);
    F::SetByte(d, F::kOffline, s.m_Offline);
    F::SetByte(d, F::kFault, s.m_Fault);
    F::SetByte(d, F::kRateRule, s.m_RateRule);
    F::SetByte(d, F::kRestartNeeded, s.m_Restart);
    F::SetByte(d, F::kStatusHeld, s.m_Held);
    F::SetInt(d, F::kRole, s.m_Role);
    F::SetInt(d, F::kNetworkMode, s.m_Mode);
    F::SetInt(d, F::kSampleRate, s.m_Rate);
    return d;
}

DeviceState Connected(int role = 0, int mode = -1, int rate = 48000)
{
    DeviceState s;
    s.m_Connected = true;
    s.m_Role = role;
    s.m_Mode = mode;
    s.m_Rate = rate;
    return s;
}

// Works on its own copy and returns it, so rows cannot affect each other. The parameter is a plain
// function pointer, which means the lambdas in the tables must not capture anything.
DeviceState With(DeviceState s, void (*change)(DeviceState&))
{
    change(s);
    return s;
}

// One row for FillDeviceStatusLabels: the device, its ownership and two switches, then the
// expected colour and texts.
struct LabelCase
{
    const char* m_Name;
    DeviceState m_Device;
    int m_PrimaryState;
    const char* m_Primary;
    // There is no column for the secondary's text: the test passes kOtherHost, even with state 0,
    // where the state alone must make the slot empty.
    int m_SecondaryState;
    // Matters together with mode 1: the word's suffix is then "SR HD" instead of "I/O MODE".
    bool m_HighRate;
    // When false, a connected device of this host turns red but keeps the word "ON".
    bool m_IOSharing;
    EStyle m_Style;
    const char* m_Word;
    const char* m_Note;
    // Either the "Updating" text, seen for primary state 8 of this host, or the restart request.
    const char* m_Extra;
};

class StatusLabels : public ::testing::TestWithParam<LabelCase>
{};

TEST_P(StatusLabels, FiveTexts)
{
    const LabelCase& c = GetParam();
    // The entry already in the list shows that the function appends its five texts and does not
    // clear or overwrite what the caller has.
    QStringList out{QStringLiteral("kept")};
    FillDeviceStatusLabels(MakeStateDevice(c.m_Device), 48000, out, c.m_HighRate,
                           MakeOwnership(c.m_PrimaryState, c.m_Primary, c.m_SecondaryState, kOtherHost), c.m_IOSharing);
    // ASSERT stops the test here, because the index accesses below would be out of range on a
    // shorter list.
    ASSERT_EQ(out.size(), 6);
    EXPECT_EQ(out[0], "kept");
    EXPECT_EQ(out[1], StyleOf(c.m_Style));
    EXPECT_EQ(out[2].toStdString(), c.m_Word);
    // The third appended text is expected to be empty in every row, but it still takes a place, so
    // the note stays at index 4.
    EXPECT_EQ(out[3], QString());
    EXPECT_EQ(out[4].toStdString(), c.m_Note);
    EXPECT_EQ(out[5].toStdString(), c.m_Extra);
}

// Neighbouring rows show which rule wins. A rate of 44100 against 48000 gives red and "N/A" but
// keeps the mode suffix. Another host in state 2 is orange "IO SHARING", in state 3 gray "N/A".
// Role 2 is blue for this host's own device, yet orange once a secondary 5 shares it, and red when
// its rate is 0. A restart flag on a disconnected device shows its note only with a fault.
INSTANTIATE_TEST_SUITE_P(
    States, StatusLabels,
    ::testing::Values(
        LabelCase{"NotConnected", DeviceState(), 2, kThisHost, 0, false, true, Gray, "N/A", "", ""},
        LabelCase{"Offline", With(DeviceState(), [](DeviceState& s) { s.m_Offline = true; }), 0, "", 0, false, true,
                  Red, "OFFLINE", "", ""},
        LabelCase{"Free", Connected(), 0, "", 0, false, true, Green, "FREE", "", ""},
        LabelCase{"MineInVNPMode", Connected(0, 0), 2, kThisHost, 0, false, true, Green, "ON -  VNP MODE", "", ""},
        LabelCase{"MineHighRate", Connected(0, 1), 2, kThisHost, 0, true, true, Green, "ON -  SR HD", "", ""},
        LabelCase{"MineIOMode", Connected(0, 1), 2, kThisHost, 0, false, true, Green, "ON -  I/O MODE", "", ""},
        LabelCase{"MineNotReady", Connected(), 4, kThisHost, 0, false, true, Gray, "N/A", "", ""},
        LabelCase{"MineShared", Connected(), 4, kThisHost, 5, false, true, Orange, "IO SHARING", "", ""},
        LabelCase{"OtherHostSharing", Connected(1), 2, kOtherHost, 0, false, true, Orange, "IO SHARING", "Network", ""},
        LabelCase{"OtherHostExclusive", Connected(), 3, kOtherHost, 0, false, true, Gray, "N/A", "", ""},
        LabelCase{"FaultIsRed", With(Connected(), [](DeviceState& s) { s.m_Fault = true; }), 2, kThisHost, 0, false,
                  true, Red, "ON", "", ""},
        LabelCase{"RateRuleOffIsRed", With(Connected(), [](DeviceState& s) { s.m_RateRule = false; }), 2, kThisHost, 0,
                  false, true, Red, "ON", "", ""},
        LabelCase{"NoIOSharingIsRed", Connected(), 2, kThisHost, 0, false, false, Red, "ON", "", ""},
        LabelCase{"OtherRate", Connected(0, 1, 44100), 2, kThisHost, 0, false, true, Red, "N/A -  I/O MODE", "", ""},
        LabelCase{"ClockMasterIsBlue", Connected(2), 2, kThisHost, 0, false, true, Blue, "ON", "MASTER CLOCK", ""},
        LabelCase{"ClockMasterWithoutRate", Connected(2, -1, 0), 0, "", 0, false, true, Red, "N/A", "MASTER CLOCK", ""},
        LabelCase{"ClockMasterOfOtherHost", Connected(2), 2, kOtherHost, 0, false, true, Orange, "IO SHARING",
                  "MASTER CLOCK", ""},
        LabelCase{"ClockMasterShared", Connected(2), 4, kThisHost, 5, false, true, Orange, "IO SHARING", "MASTER CLOCK",
                  ""},
        LabelCase{"Updating", Connected(), 8, kThisHost, 0, false, true, Gray, "N/A", "", "Updating"},
        LabelCase{"RestartWhileConnected", With(Connected(), [](DeviceState& s) { s.m_Restart = true; }), 2, kThisHost,
                  0, false, true, Green, "ON", "", "Please restart\nthis device"},
        LabelCase{"RestartAfterFault", With(DeviceState(), [](DeviceState& s) { s.m_Restart = s.m_Fault = true; }), 2,
                  kThisHost, 0, false, true, Gray, "N/A", "", "Please restart\nthis device"},
        LabelCase{"RestartWhileAway", With(DeviceState(), [](DeviceState& s) { s.m_Restart = true; }), 2, kThisHost, 0,
                  false, true, Gray, "N/A", "", ""}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.m_Name); });

// --- the status of the inventory page's device tiles ---

struct TextCase
{
    const char* m_Name;
    DeviceState m_Device;
    int m_PrimaryState;
    const char* m_Primary;
    int m_SecondaryState;
    // Changes the outcome for the same ownership: another host in state 3 gives gray "N/A" without
    // it and red "ON" with it.
    bool m_LocalDaw;
    // When false the result is red "N/A", unlike the label rows, where the word stays "ON".
    bool m_IOSharing;
    bool m_SharingText;  // the engine answers a sharing status text
    EStyle m_Style;
    const char* m_Word;
    const char* m_Note;
};

class StatusText : public ::testing::TestWithParam<TextCase>
{};

TEST_P(StatusText, StyleWordAndNote)
{
    const TextCase& c = GetParam();
    ZCRecordingMainWnd wnd;
    const ZSOwnershipInfo ownership = MakeOwnership(c.m_PrimaryState, c.m_Primary, c.m_SecondaryState, kOtherHost);
    // The handler runs inside the call under test and captures locals by reference, which works
    // because they outlive that call. The downcast relies on parameter 9012 being sent with this
    // request type.
    wnd.m_Answers.OnParam(9012, [&](tqMixerNS::ZSMixerParam& p) {
        auto& request = static_cast<tqMixerNS::ZSMixerParamIOSharingInfo&>(p);
        EXPECT_EQ(request.m_RequestType, 0);
        // The request names the label's host, not the owner: for primary 4 of this host and
        // secondary 5 of the other, that is the other host.
        EXPECT_EQ(request.m_HostID.c_str(), GetDeviceOwnerLabel(ownership));
        EXPECT_EQ(request.m_Ownership.m_PrimaryState, c.m_PrimaryState);
        // An empty answer alone is enough to turn this host's connected device red
        // (NoSharingTextIsRed), though the request itself succeeded.
        request.m_SharingStatus = c.m_SharingText ? "Shared" : "";
        return 0;
    });
    const QStringList texts =
        GetDeviceStatusTextAndStyle(&wnd, MakeStateDevice(c.m_Device), c.m_LocalDaw, ownership, c.m_IOSharing);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], StyleOf(c.m_Style));
    EXPECT_EQ(texts[1].toStdString(), c.m_Word);
    EXPECT_EQ(texts[2].toStdString(), c.m_Note);
    // Proves that the handler ran; without this count its checks would be skipped unnoticed if no
    // request were sent. One request is expected in every row, even for the offline device.
    EXPECT_EQ(wnd.m_Answers.CountGets(9012), 1);
}

// The rules differ from those of the labels above: offline is blue here and red there, and a
// master clock of this host is green here and blue there. The two spaces before "LOCAL" and
// "SHARED" are part of the expected word. Role 1 adds the "Network" note for another host's device
// but not for this host's own.
INSTANTIATE_TEST_SUITE_P(
    States, StatusText,
    ::testing::Values(
        TextCase{"NoSharingTextIsRed", Connected(), 2, kThisHost, 0, false, true, false, Red, "N/A", ""},
        TextCase{"NoIOSharingIsRed", Connected(), 2, kThisHost, 0, false, false, true, Red, "N/A", ""},
        TextCase{"FaultIsRed", With(Connected(), [](DeviceState& s) { s.m_Fault = true; }), 2, kThisHost, 0, false,
                 true, true, Red, "N/A", ""},
        TextCase{"Free", Connected(), 0, "", 0, false, true, true, Green, "FREE", ""},
        TextCase{"MineOn", Connected(), 3, kThisHost, 0, false, true, true, Green, "ON", ""},
        TextCase{"MineShared", Connected(), 4, kThisHost, 5, false, true, true, Orange, "IO SHARING", ""},
        TextCase{"OtherSharing", Connected(), 2, kOtherHost, 0, false, true, true, Orange, "IO SHARING", ""},
        TextCase{"OtherExclusive", Connected(), 3, kOtherHost, 0, false, true, true, Gray, "N/A", ""},
        TextCase{"HeldStatus", With(Connected(), [](DeviceState& s) { s.m_Held = true; }), 2, kThisHost, 0, false, true,
                 true, Gray, "N/A", ""},
        TextCase{"LocalDawMine", Connected(), 4, kThisHost, 0, true, true, true, Green, "ON", ""},
        TextCase{"LocalDawOtherSharing", Connected(), 5, kOtherHost, 2, true, true, true, Orange, "ON", ""},
        TextCase{"LocalDawOtherExclusive", Connected(), 3, kOtherHost, 0, true, true, true, Red, "ON", ""},
        TextCase{"Offline", With(DeviceState(), [](DeviceState& s) { s.m_Offline = true; }), 0, "", 0, false, true,
                 true, Blue, "OFFLINE", ""},
        TextCase{"LocalRole", Connected(1), 2, kThisHost, 0, false, true, true, Green, "ON  LOCAL", ""},
        TextCase{"LocalRoleOfOtherHost", Connected(1), 3, kOtherHost, 0, false, true, true, Gray, "N/A  LOCAL",
                 "Network"},
        TextCase{"SharedRole", Connected(3), 2, kThisHost, 0, false, true, false, Red, "N/A  SHARED", ""},
        TextCase{"MasterClock", Connected(2), 2, kThisHost, 0, false, true, true, Green, "ON", "MASTER CLOCK"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.m_Name); });

// --- DSP servers ---

struct ServerCase
{
    // One row for a DSP server: its flags, the engine's answer to the ownership request, and the
    // expected colour and word.
    const char* m_Name;
    // m_Active chooses between "ON" and "RVNS" when the server has a fault or belongs to this
    // host.
    bool m_Connected, m_Fault, m_Active, m_Redundancy;
    // The return code of the ownership request. With a nonzero code the handler leaves the record
    // untouched and m_PrimaryState and m_Primary go unused.
    int m_ReadResult;
    int m_PrimaryState;
    const char* m_Primary;
    EStyle m_Style;
    const char* m_Word;
    // False for a disconnected or faulty server, whose status is settled before any ownership is
    // needed.
    bool m_ReadsOwnership;
};

class ServerStatus : public ::testing::TestWithParam<ServerCase>
{};

TEST_P(ServerStatus, StyleAndWord)
{
    const ServerCase& c = GetParam();
    // Created before the call so that the message of a failed read is caught.
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    ZCRecordingMainWnd wnd;
    std::string asked;
    wnd.m_Answers.OnParam(9011, [&](tqMixerNS::ZSMixerParam& p) {
        auto& record = static_cast<tqMixerNS::ZSMixerParamOwnershipInfo&>(p);
        asked = record.m_DeviceID.c_str();
        // On failure the record keeps the ownership the caller put in it. The row with -6
        // therefore expects gray "N/A", although its columns name this host as holder.
        if (c.m_ReadResult == 0)
            record.m_Ownership = MakeOwnership(c.m_PrimaryState, c.m_Primary, 0, "");
        return c.m_ReadResult;
    });
    tqMixerNS::ZSVNDevice server = MakeDevice(3, "DSP", kMac);
    F::SetByte(server, F::kConnected, c.m_Connected);
    F::SetByte(server, F::kFault, c.m_Fault);
    F::SetByte(server, F::kActiveServer, c.m_Active);
    QStringList out;
    GetVNSStatusTextList(&wnd, out, server, c.m_Redundancy);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0], StyleOf(c.m_Style));
    EXPECT_EQ(out[1].toStdString(), c.m_Word);
    EXPECT_EQ(wnd.m_Answers.CountGets(9011), c.m_ReadsOwnership ? 1 : 0);
    // Without a request the handler never sets the id, so it is compared only in rows that read
    // the ownership.
    if (c.m_ReadsOwnership)
    {
        EXPECT_EQ(asked, kMac);
    }
    // Checks both directions: the message must appear for a failed read and be absent when the
    // read succeeds or is not made.
    EXPECT_EQ(log.Contains("failed to retrieve the owner's info"), c.m_ReadResult != 0 && c.m_ReadsOwnership);
}

// A fault on a connected server gives red without asking for the owner. After that, only a holder
// counts: this host in state 5 merely shares, so MineShared is gray like another host's server.
// With redundancy on, the same ownership gives "RVNS" for the standby and "ON" for the active
// server.
INSTANTIATE_TEST_SUITE_P(
    States, ServerStatus,
    ::testing::Values(ServerCase{"NotConnected", false, false, true, false, 0, 2, kThisHost, Gray, "N/A", false},
                      ServerCase{"FaultActive", true, true, true, false, 0, 2, kThisHost, Red, "ON", false},
                      ServerCase{"FaultStandby", true, true, false, false, 0, 2, kThisHost, Red, "RVNS", false},
                      ServerCase{"Mine", true, false, true, false, 0, 2, kThisHost, Green, "ON", true},
                      ServerCase{"MineShared", true, false, true, false, 0, 5, kThisHost, Gray, "N/A", true},
                      ServerCase{"OtherHost", true, false, true, false, 0, 2, kOtherHost, Gray, "N/A", true},
                      ServerCase{"Free", true, false, true, false, 0, 0, "", Gray, "N/A", true},
                      ServerCase{"ReadFailsUsesTheEmptyRecord", true, false, true, false, -6, 2, kThisHost, Gray, "N/A",
                                 true},
                      ServerCase{"RedundantStandby", true, false, false, true, 0, 2, kThisHost, Green, "RVNS", true},
                      ServerCase{"RedundantActive", true, false, true, true, 0, 2, kThisHost, Green, "ON", true},
                      ServerCase{"RedundantOtherHost", true, false, false, true, 0, 2, kOtherHost, Gray, "N/A", true}),
    [](const ::testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.m_Name); });

// --- tiles ---

TEST(DeviceTile, FilledFromTheRecordAndItsOwnership)
{
    // One row gives the record's kind and flags, the engine's ownership answer and the tile's type
    // before and after filling.
    struct Case
    {
        int kind;
        bool connected, offline;
        int primary;
        const char* owner;
        // The earlier type matters for kinds without a mapping: kind 2 leaves a 4 in place and
        // kind -1 leaves a 0.
        int tileTypeBefore, tileType, ownershipState;
        // Only a connected device has its ownership read.
        bool readsOwnership;
    };
    // Kinds 0, 1 and 3 become tile types 1, 2 and 3. An offline device gets state 2 and a merely
    // disconnected one state 0, even though the engine would answer that this host holds it in
    // state 2.
    const Case cases[] = {
        {0, true, false, 2, kThisHost, 0, 1, 1, true},   {1, true, false, 2, kOtherHost, 0, 2, 3, true},
        {3, true, false, 0, "", 0, 3, 4, true},          {0, false, true, 2, kThisHost, 0, 1, 2, false},
        {0, false, false, 2, kThisHost, 0, 1, 0, false}, {2, true, false, 2, kThisHost, 4, 4, 1, true},
        {-1, true, false, 2, kThisHost, 0, 0, 1, true},
    };
    for (const Case& c : cases)
    {
        // A fresh window for each row keeps the request count at the end of the loop from adding
        // up over rows.
        ZCRecordingMainWnd wnd;
        wnd.m_Answers.OnParam(9011, [&](tqMixerNS::ZSMixerParam& p) {
            static_cast<tqMixerNS::ZSMixerParamOwnershipInfo&>(p).m_Ownership =
                MakeOwnership(c.primary, c.owner, 0, "");
            return 0;
        });
        tqMixerNS::ZSVNDevice d = MakeDevice(c.kind, "Stage Box 1", kMac);
        F::SetByte(d, F::kConnected, c.connected);
        F::SetByte(d, F::kOffline, c.offline);
        F::SetInt(d, F::kRole, 2);
        F::SetInt(d, F::kSampleRate, 96000);
        // These texts are reached by byte offset into the record. strcpy adds the terminator, and
        // each text must fit its field or it would run into the next one.
        std::strcpy(reinterpret_cast<char*>(&d) + F::kDetailText, "detail");
        std::strcpy(reinterpret_cast<char*>(&d) + F::kDescription2, "second description");
        std::strcpy(reinterpret_cast<char*>(&d) + F::kDescription1, "first description");
        ZCRecordingTile tile;
        // Must be set before filling, since the unmapped kinds are checked by the type they leave
        // unchanged.
        tile.m_TileType = c.tileTypeBefore;
        FillVNDeviceData(&wnd, d, &tile);
        EXPECT_EQ(tile.m_Name, "Stage Box 1");
        EXPECT_EQ(tile.m_OwnershipState, c.ownershipState) << c.kind << c.connected << c.offline;
        EXPECT_EQ(tile.m_TileType, c.tileType) << c.kind;
        EXPECT_EQ(tile.m_Role, 2);
        // The pairs are easy to swap: the first info comes from kDescription1 and the second from
        // kDescription2, while the detail text goes to the tile's key.
        EXPECT_EQ(tile.m_FirstInfo, "first description");
        EXPECT_EQ(tile.m_SecondInfo, "second description");
        EXPECT_EQ(tile.m_Mac, kMac);
        EXPECT_EQ(tile.m_Key, "detail");
        // The sample rate arrives in the tile's m_Aux, unscaled.
        EXPECT_EQ(tile.m_Aux, 96000);
        EXPECT_TRUE(tile.m_Visible);
        EXPECT_EQ(wnd.m_Answers.CountGets(9011), c.readsOwnership ? 1 : 0);
    }
}

TEST(DeviceTile, ImageByTheTileTypeWhenTheRecordsPathIsMissing)
{
    ZCRecordingMainWnd wnd;
    tqMixerNS::ZSVNDevice d = MakeDevice(3, "DSP", kMac);
    // A file that does not exist forces the fallback; kind 3 becomes tile type 3, which selects
    // the built-in picture expected below.
    std::strcpy(reinterpret_cast<char*>(&d) + F::kImagePath, "/no/such/image.png");
    ZCRecordingTile tile;
    FillVNDeviceData(&wnd, d, &tile);
    EXPECT_EQ(tile.m_Image, ":/Resources/Images/vn_device_image_full_tvn.png");
}

// Every text the tile gets filled its field to the last byte: each is read within its field, and
// the image path (the record's longest text) ends where the next field begins.
TEST(DeviceTile, UnterminatedTextsStayInTheirFields)
{
    ZCRecordingMainWnd wnd;
    // In a heap block of its own, a read past the record's end can be noticed by ASan. Running
    // from one field into another stays inside the block, so each field gets its own letter to
    // make that visible in the result.
    auto d = std::make_unique<tqMixerNS::ZSVNDevice>(MakeDevice(0, "", kMac));
    char* bytes = reinterpret_cast<char*>(d.get());
    std::memset(d->m_Name, 'N', sizeof d->m_Name);
    std::memset(d->m_MAC, 'M', sizeof d->m_MAC);
    std::memset(bytes + F::kDetailText, 'D', F::kDetailTextSize);
    std::memset(bytes + F::kDescription2, '2', F::kDescription2Size);
    std::memset(bytes + F::kDescription1, '1', F::kDescription1Size);
    std::memset(bytes + F::kImagePath, 'I', F::kImagePathSize);
    ZCRecordingTile tile;
    FillVNDeviceData(&wnd, *d, &tile);
    // The lengths are the limits of each read, as no terminator is left in these fields. A longer
    // result or a foreign letter would mean that a neighbour was read.
    EXPECT_EQ(tile.m_Name, QString(65, QLatin1Char('N')));
    EXPECT_EQ(tile.m_Mac, QString(18, QLatin1Char('M')));
    EXPECT_EQ(tile.m_Key, QString(128, QLatin1Char('D')));
    EXPECT_EQ(tile.m_SecondInfo, QString(64, QLatin1Char('2')));
    EXPECT_EQ(tile.m_FirstInfo, QString(192, QLatin1Char('1')));
    // The path of repeated 'I' names no existing picture, so kind 0 falls back to the I/O image.
    EXPECT_EQ(tile.m_Image, ":/Resources/Images/vn_device_image_io.png");
    // A null tile must be accepted; there is nothing to compare, so the check is that the call
    // returns.
    FillVNDeviceData(&wnd, *d, nullptr);
}

// The other tests compare against these same constants through StyleOf and would still pass if a
// colour changed, so the literal texts are fixed here. Gray has no border-image part, and red
// alone is bold.
TEST(DeviceStatusStyles, TheFiveColours)
{
    EXPECT_EQ(kStyleStatusGray, "color: #a2a7ad; border: 0px;");
    EXPECT_EQ(kStyleStatusGreen, "color: #00FF00; border: 0px;border-image:none;");
    EXPECT_EQ(kStyleStatusOrange, "color: orange; border: 0px;border-image:none;");
    EXPECT_EQ(kStyleStatusRed, "color: #ff5a50; border: 0px;border-image:none; font: bold;");
    EXPECT_EQ(kStyleStatusBlue, "color: #00AFF0; border: 0px;border-image:none;");
}

}  // namespace
