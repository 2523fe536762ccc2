// The inventory page's device actions against the simulated console: what reaches the console's
// state when a device is put into a slot or taken out, the bytes of the assignment and surface-
// driver commands, and that every refusal and declined question leaves the console as it was.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>

#include "simconsoletestsupport.h"
#include "zcdeviceactions.h"
#include "zcdevicecontrol.h"
#include "zcdeviceutils.h"
#include "zcrecordbytes.h"
#include "zcscripteddialogs.h"
#include "zcsimconsolewnd.h"
#include "zemixerparamtype.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

using namespace tqMixerNS;

namespace {

// These addresses have to match the ones spelled out in Fixture(), because the tests look devices
// up in the simulated console by them. A changed address must be changed in both places.
const char* const kStageA = "00:1d:c1:0a:00:01";  // in bank 0, slot 0
const char* const kFree = "00:1d:c1:0a:00:03";    // on the network, in no slot, owned by nobody
const char* const kOther = "00:1d:c1:0a:00:04";   // in a slot of another system
const char* const kOld = "00:1d:c1:0a:00:05";     // firmware this version cannot use
const char* const kDaw = "00:1d:c1:0a:00:20";     // a host in bank 1, slot 0
const char* const kServerMac = "00:1d:c1:0a:00:10";
const char* const kSilent = "00:1d:c1:0a:00:06";    // of a system that does not answer
const char* const kOtherDaw = "00:1d:c1:0a:00:21";  // a host of another system

// The console each test starts from. Several expectations count on its contents: Stage A is the
// one I/O device in a slot, PC-1 the one host in a slot, and the MIDI driver is already on. Adding
// an assigned device here changes which question a removal asks and how many panels
// OpenIOModules() opens.
std::string Fixture()
{
    return "fixture: 1\n"
           "console: {versions: {app: \"12.3.0.112\", driver: \"12.3.0\"}, this_host: host-foh}\n"
           "surfaces: {MIDI: \"ON\"}\n"
           "network:\n"
           "  interfaces: [\"eth0 - NIC 00:1d:c1:0a:ff:05\", \"None\"]\n"
           "  banks: [8, 8]\n"
           "  devices:\n"
           "    - {kind: io, mac: \"00:1d:c1:0a:00:01\", name: \"Stage A\", model: IO-32, bank: 0, slot: 0}\n"
           "    - {kind: io, mac: \"00:1d:c1:0a:00:03\", name: \"Free\", model: IO-16, assigned: false}\n"
           "    - {kind: io, mac: \"00:1d:c1:0a:00:04\", name: \"Monitor IO\", model: IO-16, assigned: false,\n"
           "       owner: {primary: host-mon, state: 3}}\n"
           "    - {kind: io, mac: \"00:1d:c1:0a:00:05\", name: \"Old IO\", model: IO-8, assigned: false,\n"
           "       compatible: false}\n"
           "    - {kind: io, mac: \"00:1d:c1:0a:00:06\", name: \"Silent IO\", model: IO-16, assigned: false,\n"
           "       owner: {primary: host-mon, state: 5}}\n"
           "    - {kind: host, mac: \"00:1d:c1:0a:00:20\", name: PC-1, bank: 1, slot: 0}\n"
           "    - {kind: host, mac: \"00:1d:c1:0a:00:21\", name: PC-2, assigned: false,\n"
           "       owner: {primary: host-mon, state: 3}}\n"
           "    - {kind: server, mac: \"00:1d:c1:0a:00:10\", name: DSP-A, model: DSP-2U}\n";
}

// The bytes of a command as every sender writes it: size, kind 3, type, result, first tag 0, -1,
// tag 256, the second argument; the rest zero.
std::vector<uint8_t> CommandBytes(int32_t size, int32_t type, int32_t result, int32_t arg2)
{
    // Starting from zeros makes the comparison strict: a stray byte in a field no test names shows
    // up as a difference. The size must be at least 56, since the last write below covers bytes 52
    // to 55 without a check.
    std::vector<uint8_t> expected(static_cast<std::size_t>(size), 0);
    // Copied with memcpy because the fields are packed: offset 46, for one, is no multiple of
    // four, so writing through an int pointer would be misaligned.
    auto put32 = [&expected](std::size_t at, int32_t v) { std::memcpy(&expected[at], &v, 4); };
    put32(0, size);
    put32(4, 3);
    put32(20, type);
    put32(40, result);
    put32(46, -1);
    // The tag takes the two bytes 50 and 51, between the -1 at 46 and the argument at 52. 256 is
    // 0x0100, so in little-endian order byte 50 stays 0 and byte 51 is 1.
    expected[51] = 1;  // tag 256
    put32(52, arg2);
    return expected;
}

// Keeps the texts of the parameter writes the console's call log does not copy.
class ZCTextKeepingWnd : public ZCConsoleWnd
{
public:
    using ZCConsoleWnd::ZCConsoleWnd;
    // Records first, answers second: texts and the main DAW position are kept even when a scripted
    // result then refuses the write. Only a write without a scripted result goes on to the
    // console.
    int SetMixerParam(ZSMixerParam* param) override
    {
        if (param->m_Type == eMixerParamType_SysInvSetMIDIDeviceForDriver)
            m_Texts.push_back(static_cast<ZSMixerParamStr*>(param)->m_Str.c_str());
        if (param->m_Type == eMixerParamType_MainDAWAssignment)
        {
            // The type decides which class the record really is, so the cast is valid only under
            // this check. The position kept here is what GetMixerParam() reads back, which lets a
            // test see what a toggle wrote.
            const auto* main = static_cast<ZSMixerParamLocalDAWAssignment*>(param);
            m_MainDaw = {main->m_PositionA, main->m_PositionB};
        }
        // With nothing scripted the console answers and m_Sets stays as it is, so the counter
        // covers scripted writes alone.
        if (m_NextSetResults.empty())
            return ZCConsoleWnd::SetMixerParam(param);
        ++m_Sets;
        // Each result serves one write, in order: with {-16, 0} the first write is refused, the
        // second succeeds, and a third would reach the console.
        const int result = m_NextSetResults.front();
        m_NextSetResults.erase(m_NextSetResults.begin());
        return result;
    }
    int GetMixerParam(ZSMixerParam* param) override
    {
        // This computer's interface is the host's, whose network driver reports a fault.
        if (param->m_Type == eMixerParamType_SysInvNetworkInterfaces && !m_FaultyLocalHost.empty())
        {
            // The one interface offered is the host's own MAC, and it is the selected one. That is
            // what makes the host count as this computer's.
            auto* interfaces = static_cast<ZSMixerParamNetworkInterfaces*>(param);
            interfaces->m_Selected = 0;
            interfaces->m_Reserved = 1;
            std::strncpy(interfaces->m_Interfaces[0], m_FaultyLocalHost.c_str(),
                         ZSMixerParamNetworkInterfaces::kNameSize - 1);
            return 0;
        }
        if (param->m_Type == eMixerParamType_FullInventory && !m_FaultyLocalHost.empty())
        {
            // The console has to fill the record before the fault is set, or its answer would
            // overwrite the byte. A host that is not in the inventory leaves the record as the
            // console gave it.
            const int result = ZCConsoleWnd::GetMixerParam(param);
            auto* inventory = static_cast<ZSMixerParamVeldranetInventory*>(param);
            if (ZSVNDevice* host = inventory->m_Hosts.FindDeviceByMAC(m_FaultyLocalHost.c_str()))
                tqMixerNS::VNDeviceField::SetByte(*host, tqMixerNS::VNDeviceField::kFault, 1);
            return result;
        }
        // The marker for "not set" is -2 and not -1, because {-1, -1} is a real stored value: no
        // main DAW.
        if (param->m_Type == eMixerParamType_MainDAWAssignment && m_MainDaw.first != -2)
        {
            auto* main = static_cast<ZSMixerParamLocalDAWAssignment*>(param);
            main->m_PositionA = m_MainDaw.first;
            main->m_PositionB = m_MainDaw.second;
            return 0;
        }
        return ZCConsoleWnd::GetMixerParam(param);
    }
    // Only notes the request and reports success; the console is not asked, so panels opened this
    // way do not appear among the sent commands.
    int ShowIODeviceSettings(const std::string& mac, int value) override
    {
        m_Panels.emplace_back(mac, value);
        return 0;
    }

    std::vector<std::string> m_Texts;
    // Empty switches off both substitutions in GetMixerParam(), the interface list and the fault
    // byte, and the console answers those reads itself.
    std::string m_FaultyLocalHost;
    std::pair<int, int> m_MainDaw{-2, -2};  // -2: the console answers
    // Results for the next parameter writes of whatever type, used up from the front. Leftovers
    // would answer later writes too, so a test sets the whole list anew for each case.
    std::vector<int> m_NextSetResults;
    int m_Sets = 0;
    std::vector<std::pair<std::string, int>> m_Panels;
};

// Runs the actions against a real simulated console, with the page around them replaced by
// callbacks that note what they were asked. A test picks the selected tile, calls an action, then
// compares three things: the bytes sent, the console's slots read through m_pDevices, and the
// noted callbacks.
class DeviceActions : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        // The fixture text must be in place before StartEngine(), which reads it; a text the
        // console cannot use stops the test here with the listed errors.
        m_pApi->UseFixtureText(Fixture());
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        m_pDevices = DevicesApi(m_pApi);
        ASSERT_NE(m_pDevices, nullptr);
        m_pWnd = std::make_unique<ZCTextKeepingWnd>(*m_pRx);
        // The tile takes its slot first and its bank second, the reverse of the pairs Place()
        // returns: the arguments 3, 0 below are slot 3 of bank 0, which Place() reports as {0, 3}.
        m_pBankA0 = std::make_unique<ZCDeviceControl>(nullptr, ZCDeviceControl::eTileIODevice, 0, 0);
        m_pBankA0->SetMacAddressAndKey(kStageA, kStageA);
        m_pBankA0->SetDisplayName("Stage A");
        // Given no MAC, so it stands for an empty slot.
        m_pBankA3 = std::make_unique<ZCDeviceControl>(nullptr, ZCDeviceControl::eTileIODevice, 3, 0);
        m_pBankB0 = std::make_unique<ZCDeviceControl>(nullptr, ZCDeviceControl::eTileHost, 0, 1);
        m_pBankB0->SetMacAddressAndKey(kDaw, kDaw);
        // The empty slot 3 of bank A is the default target, which is why tests that select nothing
        // themselves expect their device at {0, 3}.
        m_pSelected = m_pBankA3.get();
        ZCDeviceActions::ZSPage page;
        // Reads the member at each call, so a test can select another tile after the actions
        // object was made.
        page.m_SelectedTile = [this] { return m_pSelected; };
        page.m_OpenFirmwareUpdate = [this](const QString& mac, uint32_t kind) {
            m_Firmware.push_back(mac + "/" + QString::number(kind));
        };
        page.m_RequestOwnershipTakeOver = [this](const QString& mac, bool exclusive) {
            m_TakeOvers.push_back(mac + (exclusive ? "/exclusive" : "/shared"));
            return 0;
        };
        // The master is named for every device another system owns, but reported as different only
        // when m_bOtherMaster is set. A test can therefore have a foreign device with a known
        // clock master and no question about it.
        page.m_CheckSharedDeviceClockMaster = [this](int, const tqMixerAppUtils::ZSOwnershipInfo& ownership,
                                                     bool& differs, QString& master) {
            differs = ownership.IsOwnedByOtherHost() && m_bOtherMaster;
            master = ownership.IsOwnedByOtherHost() ? QStringLiteral("00:1d:c1:0a:00:99") : QString();
            return 0;
        };
        page.m_SetClockMaster = [this](const QString& mac) {
            m_ClockMasters.push_back(mac);
            return 0;
        };
        page.m_SystemName = [](const std::string& id) { return QString::fromStdString("System " + id); };
        m_pActions = std::make_unique<ZCDeviceActions>(m_pWnd.get(), nullptr, page);
    }
    void TearDown() override
    {
        // The actions hold a plain pointer to the window, so they go first; the window in turn was
        // built on the console connection and goes before the base class takes that down.
        m_pActions.reset();
        m_pWnd.reset();
        ZCSimConsoleTest::TearDown();
    }

    // Answers {bank, slot}; {-1, -1} is a device the console knows but holds in no slot. A MAC it
    // does not know fails the test at once, and the -9 start values then show that nothing was
    // filled in.
    std::pair<int, int> Place(const char* mac)
    {
        int bank = -9, slot = -9;
        EXPECT_TRUE(m_pDevices->DevicePlace(mac, bank, slot)) << mac;
        return {bank, slot};
    }
    // Picks the window's sent commands by the type field at offset 20 and keeps their order, so
    // the first element is the first one sent. It covers the whole test unless m_Sent is cleared
    // in between.
    std::vector<std::vector<uint8_t>> Sent(int32_t type) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& bytes : m_pWnd->m_Sent)
            if (ValueAt<int32_t>(bytes, 20) == type)
                out.push_back(bytes);
        return out;
    }
    // Builds what the device menu hands over. In these tests kind 1 goes with I/O devices and kind
    // 2 with hosts; the index is the slot within the selected tile's bank. Fields not set here,
    // such as the firmware flag, keep their defaults.
    ZCDeviceActions::ZSChoice Choice(int tileKind, const char* mac, int index, const char* name = "")
    {
        ZCDeviceActions::ZSChoice c;
        c.m_TileKind = tileKind;
        c.m_MAC = QString::fromLatin1(mac);
        c.m_Index = index;
        c.m_Name = QString::fromUtf8(name);
        return c;
    }

    ZCSimDevicesTestApi* m_pDevices = nullptr;
    std::unique_ptr<ZCTextKeepingWnd> m_pWnd;
    std::unique_ptr<ZCDeviceControl> m_pBankA0;
    std::unique_ptr<ZCDeviceControl> m_pBankA3;
    std::unique_ptr<ZCDeviceControl> m_pBankB0;
    // Not owned: it points to one of the tiles above or to a tile local to a test.
    IDeviceControl* m_pSelected = nullptr;
    std::unique_ptr<ZCDeviceActions> m_pActions;
    bool m_bOtherMaster = false;
    QStringList m_Firmware;
    QStringList m_TakeOvers;
    QStringList m_ClockMasters;
};

TEST_F(DeviceActions, AssignmentCommandGoldenBytes)
{
    // Six characters more than the 64-byte name field, to reach the cut.
    const std::string longName(70, 'n');
    ASSERT_EQ(m_pActions->SendDeviceAssignment(kFree, 0, 1, 6, QString::fromStdString(longName)), 0);
    const auto sent = Sent(4008);
    ASSERT_EQ(sent.size(), 1u);
    // The layout adds up from the end of the common part: 1085 + 18 bytes of MAC = 1103, three
    // integers up to 1115, one flag byte, eight bytes of device reference from 1116, and the name
    // from 1124 to 1187. The last byte of the 1189 stays 0.
    std::vector<uint8_t> expected = CommandBytes(1189, 4008, 1, -1);
    auto put32 = [&expected](std::size_t at, int32_t v) { std::memcpy(&expected[at], &v, 4); };
    // Seventeen characters; the eighteenth byte, at 1102, stays 0 and ends the text.
    std::memcpy(&expected[1085], kFree, 17);
    // Device kind, bank and slot, in this order. Kind 0 is an I/O device.
    put32(1103, 0);
    put32(1107, 1);
    put32(1111, 6);
    // -1 stands for no device reference. The flag byte before it, at 1115, stays 0; an offline
    // device sets both.
    const int64_t none = -1;
    std::memcpy(&expected[1116], &none, 8);
    std::memset(&expected[1124], 'n', 64);  // cut to the field, no NUL of its own
    EXPECT_EQ(sent[0], expected);
    EXPECT_EQ(Place(kFree), std::make_pair(1, 6));
}

TEST_F(DeviceActions, SurfaceDriverCommandGoldenBytesAndUntouchedResult)
{
    // The console runs its MIDI driver from the start: off its tile first, so that it can be added.
    ZSMixerCommandSurfaceDriver off(4002);
    // Sent over the connection directly and not through m_pWnd, so it is not part of what the
    // window recorded.
    off.SetName("MIDI");
    ASSERT_EQ(m_pRx->SendMixerCommand(&off), 0);
    ASSERT_EQ(off.m_Result, 0);
    ASSERT_EQ(m_pActions->SendSurfaceDriverCommand("MIDI", 4001, 2), 0);
    const auto sent = Sent(4001);
    ASSERT_EQ(sent.size(), 1u);
    // As sent: the result field at 1, which the console then sets to 0 (the answer above).
    std::vector<uint8_t> expected = CommandBytes(1150, 4001, 1, 2);
    std::memcpy(&expected[1085], "MIDI", 4);
    EXPECT_EQ(sent[0], expected);

    // A console that leaves the result field as sent: the sender's 1 comes back, not success.
    ZCFakeMainWnd silent;
    // The page is left without callbacks, so the calls made on this object must get by without
    // them.
    ZCDeviceActions actions(&silent, nullptr, {});
    EXPECT_EQ(actions.SendSurfaceDriverCommand("MIDI", 4002, 0), 1);
    ZCDeviceControl surface(nullptr, ZCDeviceControl::eTileSurface, 1, -1);
    surface.SetDisplayName("OSC");
    EXPECT_EQ(actions.RemoveSurfaceDriver(&surface), 1);
    EXPECT_EQ(actions.RemoveSurfaceDriver(nullptr), -7);
}

// Choosing an I/O device for the empty slot 3 of bank A: what the console then holds.
TEST_F(DeviceActions, ChoosingAnIODeviceChecksItFirst)
{
    struct Case
    {
        const char* what;
        const char* mac;
        bool otherMaster;
        const char* answer;  // to the one question, or null when none is asked
        int result;
        // {-9, -9} means the console is not asked, as Place() would fail the test for a MAC it
        // does not know.
        std::pair<int, int> place;
        int boxes;
    };
    // Order matters for the foreign device: it is declined first, while still in no slot, and
    // accepted after that.
    const Case cases[] = {
        {"not on the network", "00:1d:c1:0a:00:77", false, nullptr, ZCDeviceActions::eNotListed, {-9, -9}, 0},
        {"incompatible", kOld, false, "Ok", ZCDeviceActions::eIncompatibleDevice, {-1, -1}, 1},
        {"other clock master, Cancel", kOther, true, "Cancel", ZCDeviceActions::eDeclined, {-1, -1}, 1},
        {"other clock master, OK", kOther, true, "Ok", 0, {0, 3}, 1},
        {"free device", kFree, false, nullptr, 0, {0, 3}, 0},
    };
    for (const Case& c : cases)
    {
        ZCScriptedDialogs dialogs;
        if (c.answer)
            dialogs.ClickMsgBoxCaption(c.answer);
        m_bOtherMaster = c.otherMaster;
        // Drops the previous case's commands, among them the one that freed the slot, so that the
        // count below belongs to this case alone.
        m_pWnd->m_Sent.clear();
        tqMixerAppUtils::ZSOwnershipInfo ownership;
        tqMixerAppUtils::ReadDeviceOwnership(m_pWnd.get(), c.mac, ownership);
        EXPECT_EQ(m_pActions->OnDeviceSelected(Choice(1, c.mac, 3, "Chosen")), c.result) << c.what;
        EXPECT_EQ(static_cast<int>(dialogs.MsgBoxes().size()), c.boxes) << c.what;
        EXPECT_EQ(Sent(4008).size(), c.result == 0 ? 1u : 0u) << c.what;
        if (c.place.first != -9)
        {
            EXPECT_EQ(Place(c.mac), c.place) << c.what;
        }
        // Slot -1 in an assignment takes the device out. Without it the next accepted device would
        // be sent to a slot the console still holds as occupied, while the tile here shows it
        // empty.
        if (c.result == 0)
            m_pActions->SendDeviceAssignment(c.mac, 0, 0, -1, QString());  // free the slot again
    }
    // The incompatible device was named with the console's version.
    EXPECT_TRUE(m_TakeOvers.isEmpty());
    EXPECT_TRUE(m_ClockMasters.isEmpty());  // the I/O road writes no clock master
}

TEST_F(DeviceActions, AFirmwareUpdateFirstOpensTheDialogInsteadOfAssigning)
{
    auto choice = Choice(1, kFree, 3);
    choice.m_bFirmwareUpdate = true;
    // Nobody is asked here and no box appears; eDeclined only tells the caller that nothing was
    // assigned. The kind handed to the firmware dialog is the 0 after the slash.
    EXPECT_EQ(m_pActions->OnDeviceSelected(choice), ZCDeviceActions::eDeclined);
    EXPECT_EQ(m_Firmware, QStringList{QString(kFree) + "/0"});
    EXPECT_TRUE(Sent(4008).empty());
}

// The device in a slot stays there until its successor has passed every check and question.
TEST_F(DeviceActions, ReplacingADeviceKeepsItWhenTheNewOneIsDeclined)
{
    m_pSelected = m_pBankA0.get();
    m_bOtherMaster = true;
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption("Cancel");
        EXPECT_EQ(m_pActions->OnDeviceSelected(Choice(1, kOther, 0)), ZCDeviceActions::eDeclined);
    }
    EXPECT_EQ(Place(kStageA), std::make_pair(0, 0));
    EXPECT_EQ(Place(kOther), std::make_pair(-1, -1));
    // Not even a removal followed by a return was sent; the two places above alone could not tell
    // that apart.
    EXPECT_TRUE(m_pWnd->m_Sent.empty());
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption("Ok");
        EXPECT_EQ(m_pActions->OnDeviceSelected(Choice(1, kOther, 0)), 0);
    }
    EXPECT_EQ(Place(kStageA), std::make_pair(-1, -1));
    EXPECT_EQ(Place(kOther), std::make_pair(0, 0));
    const auto sent = Sent(4008);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ValueAt<int32_t>(sent[0], 1111), -1);  // first out, then in
    EXPECT_EQ(ValueAt<int32_t>(sent[1], 1111), 0);
}

TEST_F(DeviceActions, ATakeOverFollowsOnlyARealAssignment)
{
    // The other system does not answer: the user is asked, then the device turns out unusable.
    ASSERT_TRUE(m_pDevices->SetDeviceCompatible(kSilent, false));
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption("Ok");  // not responding: go on
        dialogs.ClickMsgBoxCaption("Ok");  // the incompatibility notice
        // The user has agreed to go on by now, yet no takeover may follow, as the device never
        // reached a slot.
        EXPECT_EQ(m_pActions->OnDeviceSelected(Choice(1, kSilent, 3)), ZCDeviceActions::eIncompatibleDevice);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 2u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text, ZCDeviceActions::kNotRespondingQuestion);
    }
    EXPECT_TRUE(m_TakeOvers.isEmpty());
    ASSERT_TRUE(m_pDevices->SetDeviceCompatible(kSilent, true));
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption("Ok");
        EXPECT_EQ(m_pActions->OnDeviceSelected(Choice(1, kSilent, 3)), 0);
    }
    EXPECT_EQ(Place(kSilent), std::make_pair(0, 3));
    // A device in state 5 (shared use by a silent system) is taken over as sharable.
    EXPECT_EQ(m_TakeOvers, QStringList{QString(kSilent) + "/shared"});
}

TEST_F(DeviceActions, ManagingADeviceAsksOnlyForAnotherSystemsDevice)
{
    // Owned here: nothing to take over, nothing asked or sent.
    m_pSelected = m_pBankA0.get();
    {
        ZCScriptedDialogs dialogs;
        m_pActions->OnManageDeviceMenuItemSelected();
        EXPECT_TRUE(dialogs.MsgBoxes().empty());
    }
    EXPECT_TRUE(m_pWnd->m_Sent.empty());
    // Another system's device shown in slot 3: asked; Cancel changes nothing, Ok assigns and then
    // takes the management over.
    ZCDeviceControl tile(nullptr, ZCDeviceControl::eTileIODevice, 3, 0);
    // The tile shows the device although the console holds it in no slot. Accepting must therefore
    // assign it first, at the tile's own place {0, 3}.
    tile.SetMacAddressAndKey(kOther, kOther);
    tile.SetDeviceName("Monitor IO");
    m_pSelected = &tile;
    // Cancel comes first, so the single assignment counted after the loop also proves that Cancel
    // sent none.
    for (const char* answer : {"Cancel", "Ok"})
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption(answer);
        m_pActions->OnManageDeviceMenuItemSelected();
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << answer;
        // Only the start is compared, since the sentence ends with this system's own name. The
        // doubled word is expected: the sentence says "system" and the page's callback answers
        // "System host-mon".
        EXPECT_TRUE(dialogs.MsgBoxes()[0].text.startsWith(
            "Device Monitor IO is managed by system System host-mon now.\nThis action will transfer Device "
            "management permissions to system System "))
            << dialogs.MsgBoxes()[0].text.toStdString();
    }
    const auto sent = Sent(4008);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ValueAt<int32_t>(sent[0], 1111), 3);
    EXPECT_EQ(Place(kOther), std::make_pair(0, 3));
    // Exclusive for a device in owner state 3, where state 5 asks for shared use. The single entry
    // shows that Cancel requested no takeover.
    EXPECT_EQ(m_TakeOvers, QStringList{QString(kOther) + "/exclusive"});
}

TEST_F(DeviceActions, ADawOnAnotherSystemTakesItsClockMasterFirst)
{
    ZCDeviceControl bankB2(nullptr, ZCDeviceControl::eTileHost, 2, 1);
    m_pSelected = &bankB2;
    tqMixerAppUtils::ZSOwnershipInfo ownership;
    // This entry point takes the ownership from its caller, so the test reads it first; the clock
    // master check depends on it.
    ASSERT_EQ(tqMixerAppUtils::ReadDeviceOwnership(m_pWnd.get(), kOtherDaw, ownership), 0);
    ASSERT_TRUE(ownership.IsOwnedByOtherHost());
    // Same master: written again all the same, then the assignment.
    EXPECT_EQ(m_pActions->DawSelectedFromDeviceMenu(Choice(2, kOtherDaw, 2), ownership), 0);
    EXPECT_EQ(m_ClockMasters, QStringList{"00:1d:c1:0a:00:99"});
    EXPECT_EQ(Place(kOtherDaw), std::make_pair(1, 2));
    const auto sent = Sent(4008);
    ASSERT_EQ(sent.size(), 1u);
    // Kind 1 is a host, against 0 for an I/O device.
    EXPECT_EQ(ValueAt<int32_t>(sent[0], 1103), 1);
    EXPECT_EQ(sent[0][1124], 0);  // a host carries no name
}

TEST_F(DeviceActions, ThisComputersFaultyDriverIsToldAndNotAssigned)
{
    ZCDeviceControl bankB2(nullptr, ZCDeviceControl::eTileHost, 2, 1);
    m_pSelected = &bankB2;
    // From here on PC-2 passes for this computer, with the fault set in its entry of the full
    // inventory.
    m_pWnd->m_FaultyLocalHost = kOtherDaw;
    tqMixerAppUtils::ZSOwnershipInfo ownership;
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption("Ok");
    EXPECT_EQ(m_pActions->DawSelectedFromDeviceMenu(Choice(2, kOtherDaw, 2), ownership),
              ZCDeviceActions::eLocalDriverIncompatible);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, "The Veldranet Driver PC-2 is not compatible and cannot be assigned.\n"
                                          "Reinstall the Veldranet V12 ASIO/Core Audio Rec/PB Driver via Tarno Depot");
    EXPECT_TRUE(Sent(4008).empty());
    EXPECT_TRUE(m_ClockMasters.isEmpty());
    // Another host is not this computer's: no fault applies.
    EXPECT_EQ(m_pActions->DawSelectedFromDeviceMenu(Choice(2, kDaw, 3), ownership), 0);
}

TEST_F(DeviceActions, RemovingAsksAndDeclinedChangesNothing)
{
    struct Case
    {
        const char* what;
        bool clockMaster;
        const char* answer;
        const char* question;
        std::pair<int, int> place;
    };
    // The accepted case stands last, as it takes Stage A out of the slot the other two expect it
    // in.
    const Case cases[] = {
        {"declined", false, "Cancel", ZCDeviceActions::kRemoveQuestion, {0, 0}},
        // Only one I/O device is assigned: the plain question even for the clock master.
        {"clock master alone", true, "Cancel", ZCDeviceActions::kRemoveQuestion, {0, 0}},
        {"accepted", false, "Ok", ZCDeviceActions::kRemoveQuestion, {-1, -1}},
    };
    m_pSelected = m_pBankA0.get();
    for (const Case& c : cases)
    {
        // Role 2 marks the tile as clock master. The role is set on the tile alone, so nothing has
        // to change in the console.
        m_pBankA0->SetClockRole(c.clockMaster ? 2 : 0);
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption(c.answer);
        m_pActions->OnRemoveDeviceSelected();
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << c.what;
        EXPECT_EQ(dialogs.MsgBoxes()[0].text, c.question) << c.what;
        EXPECT_EQ(Place(kStageA), c.place) << c.what;
    }
    // With a second I/O device assigned, removing the clock master warns of what follows.
    m_pActions->SendDeviceAssignment(kStageA, 0, 0, 0, QString());
    m_pActions->SendDeviceAssignment(kFree, 0, 0, 1, QString());
    m_pBankA0->SetClockRole(2);
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption("Cancel");
    EXPECT_EQ(m_pActions->OnRemoveDeviceSelected(), ZCDeviceActions::eDeclined);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, ZCDeviceActions::kRemoveClockMasterQuestion);
    EXPECT_EQ(Place(kStageA), std::make_pair(0, 0));
}

TEST_F(DeviceActions, UnassigningByTileKind)
{
    // An empty tile: nothing sent.
    EXPECT_EQ(m_pActions->UnAssignDevice(m_pBankA3.get()), 0);
    EXPECT_TRUE(m_pWnd->m_Sent.empty());
    // A host whose driver is in use (the console leaves its answer as sent): "No" keeps it.
    m_pApi->FailCommand(2015, 1, 0);
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption("No");
        EXPECT_EQ(m_pActions->UnAssignDevice(m_pBankB0.get()), ZCDeviceActions::eDeclined);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    }
    EXPECT_EQ(Place(kDaw), std::make_pair(1, 0));
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption("Yes");
        EXPECT_EQ(m_pActions->UnAssignDevice(m_pBankB0.get()), 0);
    }
    EXPECT_EQ(Place(kDaw), std::make_pair(-1, -1));
    // A server and an I/O device go out with their own kinds.
    ZCDeviceControl server(nullptr, ZCDeviceControl::eTileServer, 0, -1);
    server.SetMacAddressAndKey(kServerMac, kServerMac);
    EXPECT_EQ(m_pActions->UnAssignDevice(&server), 0);
    EXPECT_EQ(m_pActions->UnAssignDevice(m_pBankA0.get()), 0);
    EXPECT_EQ(Place(kStageA), std::make_pair(-1, -1));
    const auto sent = Sent(4008);
    // Host, server and I/O device, in that order. A command sent despite "No" would make it four.
    ASSERT_EQ(sent.size(), 3u);
    // Kind 3 is a server.
    EXPECT_EQ(ValueAt<int32_t>(sent[1], 1103), 3);
    EXPECT_EQ(ValueAt<int32_t>(sent[2], 1103), 0);
    EXPECT_EQ(ValueAt<int32_t>(sent[2], 1107), 0);
}

TEST_F(DeviceActions, AnOfflineDeviceGoesInByItsModelAndId)
{
    m_pSelected = m_pBankA0.get();
    // Only the model and the reference are filled in, since an offline device has no MAC to be
    // found by.
    auto offline = MakeMixerParamRecord<ZSMixerParamOfflineDevicesInfo>();
    ZSVNDevice& device = offline->m_Devices[0];
    std::strncpy(device.m_Model, "IO-64", sizeof device.m_Model);
    device.m_DeviceRef = 42;
    m_pActions->OnOfflineDeviceSelected(device);  // the console models no offline devices
    const auto sent = Sent(4008);
    ASSERT_EQ(sent.size(), 2u);  // the tile's device out, then the offline one in
    EXPECT_EQ(ValueAt<int32_t>(sent[0], 1111), -1);
    const std::vector<uint8_t>& in = sent[1];
    // The model travels in the common text field at offset 60, which holds a MAC in the commands
    // that open an I/O panel.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&in[60])), "IO-64");
    EXPECT_EQ(in[1085], 0);  // no MAC
    EXPECT_EQ(ValueAt<int32_t>(in, 1103), 0);
    EXPECT_EQ(ValueAt<int32_t>(in, 1107), 0);
    EXPECT_EQ(ValueAt<int32_t>(in, 1111), 0);
    // The flag byte marks an offline device, and the reference after it, 42 here and -1 for a
    // device on the network, says which one.
    EXPECT_EQ(in[1115], 1);
    EXPECT_EQ(ValueAt<int64_t>(in, 1116), 42);
    EXPECT_EQ(in[1124], 0);
    EXPECT_EQ(Place(kStageA), std::make_pair(-1, -1));
}

TEST_F(DeviceActions, MainDawMovesOrIsCleared)
{
    m_pSelected = m_pBankB0.get();
    struct Case
    {
        // Both pairs are {bank, slot}; the selected tile is {1, 0}.
        std::pair<int, int> stored;
        std::pair<int, int> written;
    };
    const Case cases[] = {
        {{1, 0}, {-1, -1}},  // the selected tile is the main DAW: cleared
        {{1, 4}, {1, 0}},    // elsewhere: moved here
        {{-1, -1}, {1, 0}},  // none: set
    };
    for (const Case& c : cases)
    {
        // The toggle reads this pair through the window and writes its answer back into it, so the
        // pair after the call is what was written.
        m_pWnd->m_MainDaw = c.stored;
        EXPECT_EQ(m_pActions->ToggleMainDaw(), 0);
        EXPECT_EQ(m_pWnd->m_MainDaw, c.written) << c.stored.first << "," << c.stored.second;
    }
}

TEST_F(DeviceActions, MidiAndDriverChannelEntries)
{
    m_pSelected = m_pBankB0.get();
    m_pActions->AssignSelectedToMidi(false);
    // The same entry with true writes an empty text in place of the MAC, which is how the MIDI
    // device is cleared.
    m_pActions->AssignSelectedToMidi(true);
    EXPECT_EQ(m_pWnd->m_Texts, (std::vector<std::string>{kDaw, ""}));

    auto inventory = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(eMixerParamType_AssignedInventory);
    ASSERT_EQ(m_pWnd->GetMixerParam(inventory.get()), 0);
    struct Case
    {
        const char* answer;
        int sets;
    };
    for (const Case& c : {Case{"No", 1}, Case{"Yes", 2}})
    {
        // The first write is refused with -16, which brings up the question. "No" ends there with
        // one write, and its unused 0 is replaced in the next round; "Yes" writes again and takes
        // the 0. Both end with result 0.
        m_pWnd->m_NextSetResults = {-16, 0};
        m_pWnd->m_Sets = 0;
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption(c.answer);
        EXPECT_EQ(m_pActions->SetNumberOfDriverChannels(*inventory, kDaw, 64), 0) << c.answer;
        EXPECT_EQ(m_pWnd->m_Sets, c.sets) << c.answer;
        EXPECT_EQ(dialogs.MsgBoxes().size(), 1u);
    }
    // A host that is not listed: nothing written.
    m_pWnd->m_Sets = 0;
    // Scripted so that a write, if one were made, would be counted in m_Sets and not pass unseen
    // to the console.
    m_pWnd->m_NextSetResults = {-16};
    EXPECT_EQ(m_pActions->SetNumberOfDriverChannels(*inventory, "00:00:00:00:00:42", 64), 0);
    EXPECT_EQ(m_pWnd->m_Sets, 0);
}

TEST_F(DeviceActions, TileButtonsOpenTheRightPanel)
{
    EXPECT_EQ(m_pActions->OnSettingsBtnClicked(m_pBankA0.get()), 0);
    EXPECT_EQ(m_pActions->OnSettingsBtnClicked(m_pBankB0.get()), 0);
    EXPECT_EQ(m_pWnd->m_Panels, (std::vector<std::pair<std::string, int>>{{kStageA, 0}, {kDaw, 1}}));
    EXPECT_EQ(m_pActions->OnDeviceImageDBClicked(m_pBankA0.get()), 0);
    // Every assigned I/O device's panel: the one in bank A.
    m_pActions->SendDeviceAssignment(kFree, 0, 1, 4, QString());
    m_pActions->OpenIOModules();
    const auto panel = Sent(4019);
    // One from the double click on Stage A, then one each for Stage A and Free. The settings
    // button's requests went to m_Panels, and the host in bank B gets no such panel.
    ASSERT_EQ(panel.size(), 3u);
    for (const auto& sent : panel)
        EXPECT_EQ(ValueAt<int32_t>(sent, 52), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&panel[0][60])), kStageA);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&panel[1][60])), kStageA);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&panel[2][60])), kFree);
    ZCDeviceControl surface(nullptr, ZCDeviceControl::eTileSurface, 2, -1);
    surface.SetDisplayName("OSC");
    EXPECT_EQ(m_pActions->OnSettingsBtnClicked(&surface), 0);
    const auto surfacePanel = Sent(4003);
    ASSERT_EQ(surfacePanel.size(), 1u);
    // A surface is addressed by its tile's index, 2 here, along with its name at 1085.
    EXPECT_EQ(ValueAt<int32_t>(surfacePanel[0], 52), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&surfacePanel[0][1085])), "OSC");
}

}  // namespace
