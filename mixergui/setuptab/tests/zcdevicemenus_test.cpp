// The inventory page's device menus, built without being shown: the order and separators of a
// slot's device lists, the driver-channel and network-buffer sub-menus, the device's option
// entries, the clock-master sub-menu, the server menus, the bank and surface-driver menus, and the
// identify blinking that a menu closed without a choice stops. A recording engine answers.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWidgetAction>

#include <cstring>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "zcdevicecontrol.h"
#include "zcdevicemenuentry.h"
#include "zcengineanswers.h"
#include "zcinventorymenuimplementer.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamsoemaster.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

namespace {

namespace F = tqMixerNS::VNDeviceField;
using Inventory = tqMixerNS::ZSMixerParamVeldranetInventory;

// This computer's system id. The ownership answers give it as the local host, so a device whose
// primary owner is this id counts as owned here and is labelled "sys-host-foh".
const char* const kHere = "host-foh";

// Main window that answers the menus from plain fields, which a test may change between two
// builds. Identify requests go into a list, so a test can compare exactly what was asked.
class MenuWnd : public ZCRecordingMainWnd
{
public:
    // Accepts any device for any slot, so slot checks never thin out the lists that the tests
    // compare.
    bool IsValidSlotForGivenVNDevice(int, const tqMixerNS::ZSVNDevice&) override { return true; }
    // One size serves every bank. A slot index at or above it lies beyond the bank: with size 4,
    // slots 0 to 3 are inside and slot 5 is not.
    int GetIOBankConfig(int) override { return m_BankSize; }
    int GetVNSBankDeviceLimit(uint32_t& limit) override
    {
        limit = m_ServerLimit;
        return 0;
    }
    int SetDeviceIdentifyState(const std::string& mac, int, bool on) override
    {
        // The middle argument is dropped. The device and the on/off state are kept in call order,
        // and 0 reports success.
        m_Identify.emplace_back(mac, on);
        return 0;
    }

    int m_BankSize = 8;
    uint32_t m_ServerLimit = 4;
    std::vector<std::pair<std::string, bool>> m_Identify;
};

// Ownership of one device as a test sets it up. A default entry, written {}, is a free device in
// state 0, which is not the same as having no entry at all.
struct Owner
{
    std::string id;  // empty: nobody
    int state = 0;
};

// Writes text into a fixed-size character field. Clearing the field first and copying at most size
// - 1 bytes keeps it terminated, so longer text is cut. The size must be at least 1, or size - 1
// would wrap round.
void Put(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Appends a device to an inventory list and returns a reference into that list, so a test can go
// on setting fields in place. Slot and bank default to -1, which leaves the device unassigned.
tqMixerNS::ZSVNDevice& AddDevice(tqMixerNS::ZSVNInventory& list, int kind, const std::string& mac,
                                 const std::string& name, int slot = -1, int bank = -1)
{
    tqMixerNS::ZSVNDevice& d = list.m_Devices[list.m_Count++];
    // Tests reuse entries by setting m_Count back to 0, so the entry may still hold an earlier
    // case's values. The reset has to come before the fields are filled.
    d.Reset();
    d.m_Kind = kind;
    d.m_SlotIndex = slot;
    d.m_BankIndex = bank;
    Put(d.m_Name, sizeof d.m_Name, name);
    Put(d.m_MAC, sizeof d.m_MAC, mac);
    // A device starts out connected and without a fault; a test that needs another state changes
    // the byte on the returned reference.
    F::SetByte(d, F::kConnected, 1);
    F::SetByte(d, F::kFault, 0);
    return d;
}

// A menu's entries as text: "|" for a separator, a widget entry by its "ItemText" label, a
// sub-menu as "title>".
QStringList Entries(const QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions())
    {
        // The special kinds are tested before the plain text because separators, sub-menus and
        // widget rows are QActions too, and a widget row's visible text lives in its label. Such a
        // row must contain a label named "ItemText", since the result of findChild is used without
        // a check.
        if (action->isSeparator())
            out << QStringLiteral("|");
        else if (action->menu())
            out << action->menu()->title() + QLatin1Char('>');
        else if (auto* w = qobject_cast<QWidgetAction*>(action))
            out << w->defaultWidget()->findChild<QLabel*>(QStringLiteral("ItemText"))->text();
        else
            out << action->text();
    }
    return out;
}

// Returns the first entry with this text or sub-menu title, or null when there is none, which the
// tests use to prove an entry absent. A widget row is matched by its action's own text and not by
// its label.
QAction* Find(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text || (action->menu() && action->menu()->title() == text))
            return action;
    return nullptr;
}

// Builds the inventory page on a recording window. The engine answers come from the fixture's own
// records and owner map, so a test describes a situation by filling those, builds a menu and reads
// its entries back. Nothing has to be shown on screen.
class DeviceMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFull = MakeSharedRecord<Inventory>(tqMixerNS::eMixerParamType_FullInventory);
        m_pAssigned = MakeSharedRecord<Inventory>(tqMixerNS::eMixerParamType_AssignedInventory);
        // The record is copied at each read, not at registration. A test can therefore fill
        // m_pFull after SetUp, or change it between two builds, and the next read sees the new
        // contents.
        Answers().OnParam(tqMixerNS::eMixerParamType_FullInventory, [this](tqMixerNS::ZSMixerParam& p) {
            static_cast<Inventory&>(p) = *m_pFull;
            return m_FullResult;
        });
        // Assigned devices come from a separate record, so a test that needs a device in both
        // inventories has to add it to both.
        Answers().OnParam(tqMixerNS::eMixerParamType_AssignedInventory, [this](tqMixerNS::ZSMixerParam& p) {
            static_cast<Inventory&>(p) = *m_pAssigned;
            return 0;
        });
        Answers().OnParam(tqMixerNS::eMixerParamType_OwnershipInfo, [this](tqMixerNS::ZSMixerParam& p) {
            auto& r = static_cast<tqMixerNS::ZSMixerParamOwnershipInfo&>(p);
            const auto it = m_Owners.find(r.m_DeviceID.c_str());
            // A device without an entry in the map makes the read fail with -29. A free device
            // needs an entry with an empty id instead, because its read succeeds.
            if (it == m_Owners.end())
                return -29;
            // The map's empty id is turned into the engine's own mark for "no owner"; other ids
            // pass through unchanged.
            r.m_Ownership.m_PrimaryOwner =
                it->second.id.empty() ? tqMixerNS::ZSOwnershipInfoHB::kNoOwnerID : it->second.id.c_str();
            r.m_Ownership.m_PrimaryState = it->second.state;
            r.m_Ownership.m_LocalHost = kHere;
            return 0;
        });
        Answers().OnParam(tqMixerNS::eMixerParamType_HBFriendlyName, [](tqMixerNS::ZSMixerParam& p) {
            auto& r = static_cast<tqMixerNS::ZSMixerParamHBFriendlyName&>(p);
            // The id in the request is the owning system's, not a device's MAC, so owner "y" gets
            // the name "sys-y". Labels such as "Y-box / sys-y" in the expected lists come from
            // here.
            r.m_FriendlyName = (std::string("sys-") + r.m_DeviceID.c_str()).c_str();
            return 0;
        });
        // Built after the answers are registered, so that reads made during construction would
        // find them in place.
        m_pPage = std::make_unique<ZCSystemInventoryTab>(&m_Wnd, nullptr, QStringLiteral("FOH"), 1120, 693);
    }

    ZCEngineAnswers& Answers() { return m_Wnd.m_Answers; }
    // Makes a bank tile occupied by giving it a type and a MAC, which also serves as its key. It
    // does not touch the inventories: the tests add a device with the same MAC there themselves.
    ZCDeviceControl* HoldDevice(int bank, int index, const QString& mac, int tileType)
    {
        ZCDeviceControl* tile = m_pPage->BankTile(bank, index);
        tile->SetTileType(tileType);
        tile->SetMacAddressAndKey(mac, mac);
        return tile;
    }

    MenuWnd m_Wnd;
    std::shared_ptr<Inventory> m_pFull;
    std::shared_ptr<Inventory> m_pAssigned;
    int m_FullResult = 0;
    // Keyed by device MAC and looked up at each ownership read, so a new assignment takes effect
    // with the next menu build.
    std::map<std::string, Owner> m_Owners;
    // Declared last and therefore destroyed first: the page was given a pointer to m_Wnd, which
    // must outlive it.
    std::unique_ptr<ZCSystemInventoryTab> m_pPage;
};

// ---- device lists --------------------------------------------------------------------------------------

TEST_F(DeviceMenusTest, DeviceListsShowUnownedThenOtherSystemsByOwnerThenOwnedHereEachGroupSeparated)
{
    // In list order: owned here C, unowned B and A, the y system's device before the x system's.
    tqMixerNS::ZSVNInventory& ios = m_pFull->m_IODevices;
    AddDevice(ios, 0, "00:00:00:00:00:0c", "C");
    AddDevice(ios, 0, "00:00:00:00:00:0b", "B");
    AddDevice(ios, 0, "00:00:00:00:00:0a", "A");
    AddDevice(ios, 0, "00:00:00:00:00:0f", "Y-box");
    AddDevice(ios, 0, "00:00:00:00:00:0e", "X-box");
    // State 3 is exclusive ownership, as the option cases further down name it. The two {} entries
    // are the free devices.
    m_Owners = {{"00:00:00:00:00:0c", {kHere, 3}},
                {"00:00:00:00:00:0b", {}},
                {"00:00:00:00:00:0a", {}},
                {"00:00:00:00:00:0f", {"y", 3}},
                {"00:00:00:00:00:0e", {"x", 3}}};
    ASSERT_TRUE(m_pPage->BuildDeviceMenu(m_pPage->BankTile(0, 0)));
    // No device is this computer's interface: the local list stays out of the menu.
    EXPECT_EQ(Find(m_pPage->GetDeviceContextMenu(), QStringLiteral("Local Devices")), nullptr);
    QAction* networkEntry = Find(m_pPage->GetDeviceContextMenu(), QStringLiteral("Network Devices"));
    ASSERT_NE(networkEntry, nullptr);
    const QMenu& network = *networkEntry->menu();
    // The list order is B, A, Y-box, X-box for the devices not owned here, and the menu turns both
    // pairs round. C comes first in the list but last in the menu, because devices owned here form
    // the final group.
    EXPECT_EQ(Entries(&network), (QStringList{"A / Free", "B / Free", "|", "X-box / sys-x", "|", "Y-box / sys-y", "|",
                                              "C / sys-host-foh"}));
    // Other systems' exclusive devices cannot be chosen; a free device carries its identity.
    const auto rows = network.actions();
    // Separators count as actions: rows 0 and 1 are A and B, row 2 is the separator, and row 3 is
    // X-box, the first device of another system.
    EXPECT_FALSE(rows[3]->isEnabled());
    ASSERT_TRUE(rows[0]->data().canConvert<tqMixerAppUtils::ZSInvDeviceMenuItemData>());
    EXPECT_EQ(rows[0]->data().value<tqMixerAppUtils::ZSInvDeviceMenuItemData>().m_MAC, "00:00:00:00:00:0a");
    // Every row's identify icon is known by its device, for the identify buttons and their stop.
    EXPECT_EQ(m_pPage->GetMenuIdentifyLabels().size(), 5);
}

TEST_F(DeviceMenusTest, ADeviceOfASystemWhoseNameIsUnknownShowsItsOwnNameAlone)
{
    // The friendly-name read fails for one owner; another answers an empty name, for which the
    // owner's identity stands.
    Answers().OnParam(tqMixerNS::eMixerParamType_HBFriendlyName, [](tqMixerNS::ZSMixerParam& p) {
        auto& r = static_cast<tqMixerNS::ZSMixerParamHBFriendlyName&>(p);
        const std::string id = r.m_DeviceID.c_str();
        if (id == "gone")
            return -29;
        // The temporary string lives until the end of the whole statement, so its c_str() is still
        // valid while the name is assigned.
        r.m_FriendlyName = id == "blank" ? "" : (std::string("sys-") + id).c_str();
        return 0;
    });
    tqMixerNS::ZSVNInventory& ios = m_pFull->m_IODevices;
    AddDevice(ios, 0, "00:00:00:00:00:0a", "Stage A");
    AddDevice(ios, 0, "00:00:00:00:00:0b", "Stage B");
    AddDevice(ios, 0, "00:00:00:00:00:0c", "Stage C");
    m_Owners = {
        {"00:00:00:00:00:0a", {"gone", 3}}, {"00:00:00:00:00:0b", {"blank", 3}}, {"00:00:00:00:00:0c", {"x", 3}}};
    ASSERT_TRUE(m_pPage->BuildDeviceMenu(m_pPage->BankTile(0, 0)));
    QAction* networkEntry = Find(m_pPage->GetDeviceContextMenu(), QStringLiteral("Network Devices"));
    ASSERT_NE(networkEntry, nullptr);
    const QStringList entries = Entries(networkEntry->menu());
    // contains() compares whole entries, so "Stage A" matches only a row without any owner part.
    // The failed name read must not leave " / " or an error text behind it.
    for (const char* row : {"Stage A", "Stage B / blank", "Stage C / sys-x"})
        EXPECT_TRUE(entries.contains(QLatin1String(row)))
            << row << " in " << entries.join(QLatin1Char(',')).toStdString();
    // An empty owner name joined with " / " would leave a dangling slash followed by a space,
    // hence the trimming before the test.
    for (const QString& entry : entries)
        EXPECT_FALSE(entry.trimmed().endsWith(QLatin1Char('/'))) << entry.toStdString();
}

TEST_F(DeviceMenusTest, InformationRowsSayNAForWhatTheDeviceDoesNotReport)
{
    tqMixerNS::ZSVNInventory& servers = m_pFull->m_Servers;
    tqMixerNS::ZSVNDevice& server =
        AddDevice(servers, tqMixerNS::ZSVNDevice::eKindDSPServer, "00:00:00:00:00:10", "DSP-A");
    // Besides the name and the MAC, the model is the only text set here. Vendor, version, case,
    // CPU and NIC stay as the reset left them and must each read N/A instead of an empty value.
    Put(server.m_Model, sizeof server.m_Model, "DSP-2U");
    ZCInventoryMenuImplementer implementer(&m_Wnd);
    QMenu menu;
    implementer.AddDeviceInfoItems(server, &menu);
    EXPECT_EQ(Entries(&menu), (QStringList{"Vendor: N/A", "Model: DSP-2U", "Mac: 00:00:00:00:00:10", "Version: N/A",
                                           "Case: N/A", "CPU: N/A", "NIC: N/A"}));
}

// ---- driver channels, buffers, options ------------------------------------------------------------------

struct ChannelCase
{
    const char* name;
    int countResult;  // the engine's answer to the driver-channel read
    int engineCount;
    int recordCount;      // the host record's own count
    const char* checked;  // the one checked entry, or "" for none
};

TEST_F(DeviceMenusTest, DriverChannelsCheckTheEnginesCountElseTheHostRecordsAndNothingForAnUnusualCount)
{
    // The two counts differ in each row, so the checked entry tells which source was used. In the
    // second row the engine's 96 must be ignored and the record's 48 checked. In the third, 40 is
    // not among the offered counts, so no entry is checked.
    const ChannelCase kCases[] = {
        {"engine answers", 0, 96, 32, "96"},
        {"engine silent, record 48", -5, 96, 48, "48"},
        {"engine silent, record 40", -5, 96, 40, ""},
    };
    const std::string mac = "00:00:00:00:01:01";
    m_Owners = {{mac, {kHere, 3}}};
    for (const ChannelCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Empties the list so that the next device takes the first entry again; otherwise hosts
        // with the same MAC and older counts would pile up from case to case.
        m_pAssigned->m_Hosts.m_Count = 0;
        tqMixerNS::ZSVNDevice& host = AddDevice(m_pAssigned->m_Hosts, 1, mac, "DAW", 0, 1);
        F::SetInt(host, F::kOutputCount, c.recordCount);
        Answers().OnParam(tqMixerNS::eMixerParamType_SysInvDAWChannelCount, [c](tqMixerNS::ZSMixerParam& p) {
            // The count is written even when the read is to fail, so code that ignored the result
            // would wrongly check "96".
            p.m_Value = c.engineCount;
            return c.countResult;
        });
        // The first build creates the context menu and makes this tile the current one. The menu
        // is then cleared so that it holds nothing but the sub-menu under test.
        m_pPage->BuildDeviceMenu(m_pPage->BankTile(1, 0));
        m_pPage->GetDeviceContextMenu()->clear();
        tqMixerAppUtils::ZSOwnershipInfo ownership;
        ownership.m_PrimaryOwner = kHere;
        ownership.m_PrimaryState = 3;
        ownership.m_LocalHost = kHere;
        EXPECT_EQ(m_pPage->AddDriverChannelCountSubMenu(QStringLiteral("Driver Channels"), QFont(),
                                                        QString::fromStdString(mac), ownership),
                  0);
        QAction* sub = Find(m_pPage->GetDeviceContextMenu(), QStringLiteral("Driver Channels"));
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(Entries(sub->menu()), (QStringList{"32", "48", "64", "96", "128"}));
        QStringList checked;
        for (QAction* a : sub->menu()->actions())
            if (a->isChecked())
                checked << a->text();
        // Joining the checked texts also exposes a second checked entry: "32,96" would not equal
        // "96".
        EXPECT_EQ(checked.join(QLatin1Char(',')), QString::fromLatin1(c.checked));
    }
}

TEST(DeviceMenuBuffers, ModesShowTheirLatencyWithOneDecimalOrOneNAWithoutASampleRate)
{
    tqMixerNS::ZSMixerParamBufferAvailModes modes(tqMixerNS::eMixerParamType_SysInvDriverBufferAvailModes);
    modes.m_Count = 2;
    modes.m_CurrentIndex = 1;
    const int32_t rates[] = {48000, 48000};
    for (int i = 0; i < 2; ++i)
    {
        // The ids are 7 and 8 while the indexes are 0 and 1, so an entry's data shows whether it
        // carries the mode's id or merely its position.
        modes.m_Modes[i].m_ModeID = static_cast<uint32_t>(7 + i);
        modes.m_Modes[i].m_SampleRate = rates[i];
        modes.m_Modes[i].m_Factor = 64;
        modes.m_Modes[i].m_Blocks = 2 + i;
        modes.m_Modes[i].m_Extra = 16;
        std::strcpy(modes.m_Modes[i].m_Name, i == 0 ? "Low" : "Safe");
    }
    QMenu menu;
    // The last argument is the result of the read that delivered the modes; 0 means that the
    // record is valid.
    tqMixerAppUtils::FillBufferModesMenu(&menu, modes, 0);
    // (2 x 64 + 16) / 48 kHz = 3.0 ms; (3 x 64 + 16) / 48 kHz = 4.33 ms.
    EXPECT_EQ(Entries(&menu), (QStringList{"Low / 3.0", "Safe / 4.3"}));
    EXPECT_FALSE(menu.actions()[0]->isChecked());
    EXPECT_TRUE(menu.actions()[1]->isChecked());
    // The current index 1 checks the second entry, whose data is the mode id 7 + 1 = 8.
    EXPECT_EQ(menu.actions()[1]->data().toInt(), 8);

    // Only the first mode loses its rate; the second still has 48000. A single rate of zero, from
    // which no latency can be worked out, is enough to replace the whole list with one N/A entry.
    modes.m_Modes[0].m_SampleRate = 0;
    QMenu none;
    tqMixerAppUtils::FillBufferModesMenu(&none, modes, 0);
    EXPECT_EQ(Entries(&none), QStringList{"N/A"});
    EXPECT_TRUE(none.actions()[0]->isChecked());

    QMenu failed;
    // The record still contains the zero rate, yet no N/A appears: a failed read is handled before
    // the modes are looked at and adds nothing to the menu.
    tqMixerAppUtils::FillBufferModesMenu(&failed, modes, -5);
    EXPECT_TRUE(failed.isEmpty());
}

// One ownership situation and the option entries it must give. The last two fields hold the
// expected state of "Share" and "Share Preamp Control", and are not compared when the entry is
// absent.
struct OptionCase
{
    const char* name;
    const char* owner;
    int state;
    int preampFlags;  // the header word at 8 of the preamp record
    int preampShared;
    QStringList shown;
    bool shareChecked;
    bool preampEnabled;
};

TEST_F(DeviceMenusTest, OptionEntriesFollowOwnershipAndSharing)
{
    // State 2 is shared and state 3 exclusive. Sharing the preamp needs the device to be shared
    // first, so the entry is disabled in the exclusive case although its flags are 0. In the
    // fourth case the flag word 1 disables it although the preamp counts as shared.
    const OptionCase kCases[] = {
        {"another system's device", "mon", 3, 0, 0, {"Manage Device"}, false, false},
        {"exclusive here", kHere, 3, 0, 0, {"Share", "Share Preamp Control"}, false, false},
        {"shared here, preamp shared", kHere, 2, 0, 1, {"Share", "Share Preamp Control"}, true, true},
        {"shared here, preamp not usable", kHere, 2, 1, 1, {"Share", "Share Preamp Control"}, true, false},
        {"free", "", 0, 0, 0, {"Manage Device", "Share", "Share Preamp Control"}, false, false},
    };
    for (const OptionCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Answers().OnParam(tqMixerNS::eMixerParamType_SharePreamp, [c](tqMixerNS::ZSMixerParam& p) {
            p.m_Extra1 = c.preampFlags;
            p.m_Value = c.preampShared;
            return 0;
        });
        m_pPage->BuildDeviceMenu(m_pPage->BankTile(0, 0));
        QMenu* menu = m_pPage->GetDeviceContextMenu();
        // Removes what the build put in, so the comparison sees only the entries that the next
        // call adds.
        menu->clear();
        tqMixerAppUtils::ZSOwnershipInfo ownership;
        // An empty owner in the table stands for a free device and has to become the engine's mark
        // for "no owner" before it is passed on.
        ownership.m_PrimaryOwner = *c.owner ? c.owner : tqMixerNS::ZSOwnershipInfoHB::kNoOwnerID;
        ownership.m_PrimaryState = c.state;
        ownership.m_LocalHost = kHere;
        m_pPage->AddDeviceOptionEntries(QFont(), QStringLiteral("00:00:00:00:00:01"), 1, ownership);
        EXPECT_EQ(Entries(menu), c.shown);
        if (QAction* share = Find(menu, QStringLiteral("Share")))
        {
            EXPECT_EQ(share->isChecked(), c.shareChecked);
            // The entry asks for the other state.
            EXPECT_EQ(share->data().toBool(), !c.shareChecked);
        }
        if (QAction* preamp = Find(menu, QStringLiteral("Share Preamp Control")))
        {
            EXPECT_EQ(preamp->isEnabled(), c.preampEnabled);
            // One column serves for both checks, because in these cases the preamp entry is
            // enabled exactly when it is also checked. A row with a usable but unshared preamp
            // would need a column of its own.
            EXPECT_EQ(preamp->isChecked(), c.preampEnabled);
            EXPECT_EQ(preamp->data().toBool(), !preamp->isChecked());
        }
    }
}

// ---- clock master ----------------------------------------------------------------------------------------

class ClockMasterTest : public DeviceMenusTest
{
protected:
    // Sets the devices that may become clock master, in the order the engine would list them. An
    // empty list is a successful read with count 0, unlike a failed read.
    void Candidates(std::vector<std::string> macs)
    {
        tqMixerNS::ZSMixerParamAllVaildSOEMasters masters;
        masters.m_Count = static_cast<uint32_t>(macs.size());
        for (size_t i = 0; i < macs.size(); ++i)
            masters.m_Masters[i].m_DeviceID = macs[i].c_str();
        Answers().Reply(tqMixerNS::eMixerParamType_AllVaildSOEMasters, masters);
    }
    // Sets the device that the engine reports as the clock master in use, which decides the
    // checked entry.
    void Current(const char* mac)
    {
        tqMixerNS::ZSMixerParamSOEMaster master;
        master.m_DeviceID = mac;
        Answers().Reply(tqMixerNS::eMixerParamType_SysInvClockSourceDevice, master);
    }
    // This system's id, and its clock master as its sharing information gives it (result).
    void ThisSystem(const char* master, int result)
    {
        tqMixerNS::ZSMixerParamStr id(tqMixerNS::eMixerParamType_ThisHostsUUID);
        id.m_Str = kHere;
        Answers().Reply(tqMixerNS::eMixerParamType_ThisHostsUUID, id);
        Answers().OnParam(tqMixerNS::eMixerParamType_IOSharingInfo, [master, result](tqMixerNS::ZSMixerParam& p) {
            // In this record m_SharingStatus carries the MAC of the system's clock master. The
            // handler keeps the bare pointer, so callers must pass text that outlives it, as
            // string literals do.
            static_cast<tqMixerNS::ZSMixerParamIOSharingInfo&>(p).m_SharingStatus = master;
            return result;
        });
    }
    // Builds the device menu first, since the clock-master menu is hung into it. An empty result
    // can mean either no clock-master menu or one without entries; a test that cares must check
    // the pointer as well.
    QStringList Build()
    {
        m_pPage->BuildDeviceMenu(m_pPage->BankTile(0, 0));
        m_pPage->BuildClockMasterMenu(*m_pFull, m_pPage->GetDeviceContextMenu());
        return m_pPage->GetClockMasterMenu() ? Entries(m_pPage->GetClockMasterMenu()) : QStringList();
    }
};

TEST_F(ClockMasterTest, OneCandidateIsTheWholeMenuCheckedWhenItIsTheMasterAndNamedIOBoxWhenUnknown)
{
    // This MAC is not in the full inventory, so no device name can be found and the label falls
    // back to "IOBox". The owner is still known and gives the "sys-mon" part.
    Candidates({"00:00:00:00:00:09"});
    Current("00:00:00:00:00:09");
    m_Owners = {{"00:00:00:00:00:09", {"mon", 3}}};
    EXPECT_EQ(Build(), QStringList{"IOBox / sys-mon"});
    QAction* only = m_pPage->GetClockMasterMenu()->actions()[0];
    EXPECT_TRUE(only->isChecked());
    // The entry carries the MAC as text, the same form that SetClockMaster takes.
    EXPECT_EQ(only->data().toString(), QStringLiteral("00:00:00:00:00:09"));
    // The menu hangs in the device menu as "Set Master".
    EXPECT_NE(Find(m_pPage->GetDeviceContextMenu(), QStringLiteral("Set Master")), nullptr);
}

TEST_F(ClockMasterTest, ThisSystemsCandidatesComeFirstByNameWithOneSeparatorAfterTheFirstGroup)
{
    AddDevice(m_pFull->m_IODevices, 0, "00:00:00:00:00:01", "Zeta");
    AddDevice(m_pFull->m_IODevices, 0, "00:00:00:00:00:02", "Alpha");
    AddDevice(m_pFull->m_IODevices, 0, "00:00:00:00:00:03", "Mid");
    AddDevice(m_pFull->m_IODevices, 0, "00:00:00:00:00:04", "Beta");
    // The candidates arrive as Mid, Zeta, Beta, Alpha, mixing both groups, so the engine's order
    // cannot pass for the expected one.
    Candidates({"00:00:00:00:00:03", "00:00:00:00:00:01", "00:00:00:00:00:04", "00:00:00:00:00:02"});
    Current("00:00:00:00:00:01");
    ThisSystem("00:00:00:00:00:01", 0);
    m_Owners = {{"00:00:00:00:00:01", {kHere, 3}},
                {"00:00:00:00:00:02", {kHere, 3}},
                {"00:00:00:00:00:03", {"mon", 3}},
                {"00:00:00:00:00:04", {"zed", 3}}};
    // Within a group the device name decides and not the system: Beta of "zed" precedes Mid of
    // "mon", which sorting by system would turn round. Two other systems share the second group
    // without a separator between them.
    EXPECT_EQ(Build(),
              (QStringList{"Alpha / sys-host-foh", "Zeta / sys-host-foh", "|", "Beta / sys-zed", "Mid / sys-mon"}));
    // Entry 1 is Zeta, whose MAC is the current master's. Alpha before it is not even checkable,
    // so an unchosen entry shows no empty check mark.
    EXPECT_TRUE(m_pPage->GetClockMasterMenu()->actions()[1]->isChecked());
    EXPECT_FALSE(m_pPage->GetClockMasterMenu()->actions()[0]->isCheckable());
}

TEST_F(ClockMasterTest, ADeviceOfNoSystemIsOfferedOnlyAsThisSystemsMasterOrWithoutSharingInformation)
{
    AddDevice(m_pFull->m_IODevices, 0, "00:00:00:00:00:01", "Own");
    AddDevice(m_pFull->m_IODevices, 0, "00:00:00:00:00:05", "Loose");
    Candidates({"00:00:00:00:00:01", "00:00:00:00:00:05"});
    Current("00:00:00:00:00:01");
    m_Owners = {{"00:00:00:00:00:01", {kHere, 3}}, {"00:00:00:00:00:05", {}}};
    struct
    {
        const char* master;
        int result;
        bool looseShown;
    } kCases[] = {{"00:00:00:00:00:01", 0, false}, {"00:00:00:00:00:05", 0, true}, {"", -5, true}};
    // The loose device is left out while this system's master is known to be another device. It is
    // offered when it is that master itself, and also when the sharing information cannot be read,
    // as with -5 in the last row.
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.master);
        ThisSystem(c.master, c.result);
        // The free device has no owner part in its label, so the bare name matches the whole
        // entry.
        EXPECT_EQ(Build().contains(QStringLiteral("Loose")), c.looseShown);
    }
}

TEST_F(ClockMasterTest, NoCandidatesOrAFailedReadGiveNoSetMaster)
{
    Candidates({});
    EXPECT_TRUE(Build().isEmpty());
    // Build() gives an empty list in either case, so this line proves that no menu was made at
    // all, not just an empty one.
    EXPECT_EQ(m_pPage->GetClockMasterMenu(), nullptr);
    // Replaces the answer for the same record type, so the rebuilt device menu must come out
    // without the entry that a successful read could have added.
    Answers().OnParam(tqMixerNS::eMixerParamType_AllVaildSOEMasters, [](tqMixerNS::ZSMixerParam&) { return -5; });
    Build();
    EXPECT_EQ(Find(m_pPage->GetDeviceContextMenu(), QStringLiteral("Set Master")), nullptr);
}

TEST_F(ClockMasterTest, TheChoiceIsWrittenWithEveryOptionSetAndARefusalIsReported)
{
    // Runs once with success and once with the refusal -19. In both runs the record must be sent,
    // and the engine's result must come back to the caller unchanged.
    for (int result : {0, -19})
    {
        Answers().SetResultOfSets(result);
        EXPECT_EQ(m_pPage->SetClockMaster(QStringLiteral("00:00:00:00:00:07")), result);
        // The recorded writes add up over both runs, so the last one is the write just made.
        const auto sets = Answers().Sets();
        ASSERT_FALSE(sets.empty());
        ASSERT_EQ(sets.back()->m_Type, tqMixerNS::eMixerParamType_SysInvClockSourceDevice);
        const auto& written = static_cast<const tqMixerNS::ZSMixerParamSOEMaster&>(*sets.back());
        EXPECT_STREQ(written.m_DeviceID.c_str(), "00:00:00:00:00:07");
        for (uint8_t option : written.m_Options)
            EXPECT_EQ(option, 1);
    }
}

// ---- server menus ----------------------------------------------------------------------------------------

TEST_F(DeviceMenusTest, AnEmptyServerTileOffersServersOrSaysWhyNot)
{
    ZCInventoryMenuImplementer implementer(&m_Wnd);
    // Index 2 is the third server slot. With a limit of 2 the valid indexes are 0 and 1, which
    // makes this slot inactive in the first case.
    ZCDeviceControl* tile = m_pPage->ServerTile(2);
    // One menu is used for all four cases. The exact comparison holds only if the builder empties
    // the menu before filling it.
    QMenu menu;
    struct
    {
        const char* name;
        uint32_t limit;
        int maxServers;
        bool withServers;
        QStringList expected;
    } kCases[] = {
        {"slot beyond the limit", 2, 4, true, {"Not Active"}},
        {"system full", 4, 1, true, {"Not Active"}},
        {"no servers at all", 4, 4, false, {"|", "No devices found"}},
        {"servers offered", 4, 4, true, {"# DSP-A 2U*", "DSP-B 1U", "|"}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        m_Wnd.m_ServerLimit = c.limit;
        tqMixerNS::ZSMixerParam max(tqMixerNS::eMixerParamType_MaxNumOfVNSSupported);
        max.m_Value = c.maxServers;
        Answers().Reply(tqMixerNS::eMixerParamType_MaxNumOfVNSSupported, max);
        // Starts each case with an empty server list, because AddDevice appends to what is there.
        m_pFull->m_Servers.m_Count = 0;
        if (c.withServers)
        {
            tqMixerNS::ZSVNDevice& a = AddDevice(m_pFull->m_Servers, 3, "00:00:00:00:03:01", "DSP-A", 0);
            Put(a.m_Case, sizeof a.m_Case, "2U");
            F::SetByte(a, F::kFault, 1);
            tqMixerNS::ZSVNDevice& b = AddDevice(m_pFull->m_Servers, 3, "00:00:00:00:03:02", "DSP-B");
            Put(b.m_Case, sizeof b.m_Case, "1U");
        }
        // The first server's owner system does not answer.
        m_Owners = {{"00:00:00:00:03:01", {"mon", 5}}, {"00:00:00:00:03:02", {}}};
        EXPECT_EQ(implementer.BuildVNServerMenu(tile, m_pPage.get(), &menu, false, false), 0);
        EXPECT_EQ(Entries(&menu), c.expected);
    }
}

TEST_F(DeviceMenusTest, RedundancyTestNeedsTwoAssignedServersAndAnAssignedIODevice)
{
    ZCInventoryMenuImplementer implementer(&m_Wnd);
    struct
    {
        int servers;
        int ios;
        bool offered;
    } kCases[] = {{2, 1, true}, {1, 1, false}, {2, 0, false}};
    // The first row just meets both conditions; each of the others takes away one of them.
    for (const auto& c : kCases)
    {
        // The inventory is passed straight to the function, so the engine's answers play no part
        // here.
        auto inventory = MakeSharedRecord<Inventory>(tqMixerNS::eMixerParamType_AssignedInventory);
        for (int i = 0; i < c.servers; ++i)
            AddDevice(inventory->m_Servers, 3, "00:00:00:00:03:0" + std::to_string(i), "S", i);
        for (int i = 0; i < c.ios; ++i)
            AddDevice(inventory->m_IODevices, 0, "00:00:00:00:00:0" + std::to_string(i), "IO", i, 0);
        // An unassigned server does not count.
        AddDevice(inventory->m_Servers, 3, "00:00:00:00:03:09", "Spare");
        QMenu menu;
        implementer.AddTestRedundancyItem(&menu, false, *inventory);
        EXPECT_EQ(Find(&menu, QStringLiteral("Test Redundancy")) != nullptr, c.offered)
            << c.servers << " servers, " << c.ios << " I/O devices";
    }
}

// ---- bank and surface menus ------------------------------------------------------------------------------

TEST_F(DeviceMenusTest, EmptySlotsWithNothingToOfferSayWhyAndSlotsBeyondTheBankOnlyRemoveDisabled)
{
    // Four slots make index 5 lie beyond the bank, while index 0 is an ordinary empty slot.
    m_Wnd.m_BankSize = 4;
    struct
    {
        int bank;
        int index;
        QStringList expected;
    } kCases[] = {
        {1, 0, {"Offline Devices>", "No VN Drivers found"}},
        {0, 0, {"Offline Devices>", "No devices found"}},
        {0, 5, {"Remove"}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.expected.join(QLatin1Char(',')).toStdString());
        ASSERT_TRUE(m_pPage->BuildDeviceMenu(m_pPage->BankTile(c.bank, c.index)));
        QMenu* menu = m_pPage->GetDeviceContextMenu();
        EXPECT_EQ(Entries(menu), c.expected);
        // The last entry is either the message or "Remove". Both are there to be read and must not
        // be selectable.
        EXPECT_FALSE(menu->actions().last()->isEnabled());
    }
}

TEST_F(DeviceMenusTest, AnOccupiedIOSlotOffersClockMasterOptionsMidiAndRemove)
{
    const std::string mac = "00:00:00:00:00:02";
    AddDevice(m_pFull->m_IODevices, 0, mac, "Stage", 0, 0);
    // The same device goes into both inventories, and the tile is given its MAC below, so the page
    // and the engine's records agree that the slot is occupied.
    AddDevice(m_pAssigned->m_IODevices, 0, mac, "Stage", 0, 0);
    m_Owners = {{mac, {kHere, 3}}};
    tqMixerNS::ZSMixerParamAllVaildSOEMasters masters;
    masters.m_Count = 1;
    masters.m_Masters[0].m_DeviceID = mac.c_str();
    Answers().Reply(tqMixerNS::eMixerParamType_AllVaildSOEMasters, masters);
    HoldDevice(0, 0, QString::fromStdString(mac), ZCDeviceControl::eTileIODevice);
    ASSERT_TRUE(m_pPage->BuildDeviceMenu(m_pPage->BankTile(0, 0)));
    // "Manage Device" is missing because the device is already owned here. "Set Master" appears
    // because the device was listed as a candidate above.
    EXPECT_EQ(Entries(m_pPage->GetDeviceContextMenu()),
              (QStringList{"Network Devices>", "Offline Devices>", "|", "Set Master>", "Share", "Share Preamp Control",
                           "Assign to Veldranet MIDI Driver", "Remove"}));

    // Another system's device: no MIDI entry, and only "Manage Device" among the options.
    m_Owners = {{mac, {"mon", 3}}};
    // Only the owner map has changed. The rebuild reads the ownership again, so the options follow
    // the new owner without the tile being touched.
    ASSERT_TRUE(m_pPage->BuildDeviceMenu(m_pPage->BankTile(0, 0)));
    const QStringList other = Entries(m_pPage->GetDeviceContextMenu());
    EXPECT_FALSE(other.contains(QStringLiteral("Assign to Veldranet MIDI Driver")));
    EXPECT_FALSE(other.contains(QStringLiteral("Share")));
    EXPECT_TRUE(other.contains(QStringLiteral("Manage Device")));
}

// "Assign to ... MIDI Driver" is marked while the MIDI driver uses the device, and its choice turns
// that over: a marked entry takes the driver off the device, an unmarked one gives the device to it.
TEST_F(DeviceMenusTest, TheMidiDriverEntryIsMarkedWhileTheDriverUsesTheDeviceAndItsChoiceTurnsThatOver)
{
    const std::string mac = "00:00:00:00:00:02";
    AddDevice(m_pFull->m_IODevices, 0, mac, "Stage", 0, 0);
    // The reference points into the record that the assigned-inventory answer copies from, so
    // changing a byte through it reaches the next menu build.
    tqMixerNS::ZSVNDevice& device = AddDevice(m_pAssigned->m_IODevices, 0, mac, "Stage", 0, 0);
    m_Owners = {{mac, {kHere, 3}}};
    HoldDevice(0, 0, QString::fromStdString(mac), ZCDeviceControl::eTileIODevice);
    for (const bool used : {false, true})
    {
        SCOPED_TRACE(used ? "the driver uses the device" : "the driver uses none");
        F::SetByte(device, F::kMidiAssigned, used ? 1 : 0);
        ASSERT_TRUE(m_pPage->BuildDeviceMenu(m_pPage->BankTile(0, 0)));
        QAction* entry = Find(m_pPage->GetDeviceContextMenu(), QStringLiteral("Assign to Veldranet MIDI Driver"));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isCheckable());
        EXPECT_EQ(entry->isChecked(), used);
        // Taken after the build and just before the trigger, so writes made earlier do not count
        // and the choice must cause exactly one.
        const std::size_t before = Answers().Sets().size();
        entry->trigger();
        const auto sets = Answers().Sets();
        ASSERT_EQ(sets.size(), before + 1);
        ASSERT_EQ(sets.back()->m_Type, tqMixerNS::eMixerParamType_SysInvSetMIDIDeviceForDriver);
        EXPECT_STREQ(static_cast<const tqMixerNS::ZSMixerParamStr&>(*sets.back()).m_Str.c_str(),
                     used ? "" : mac.c_str());
    }
}

TEST_F(DeviceMenusTest, ASurfaceDriverOnAControlTileIsGreyedAndCannotBeChosenAgain)
{
    ZCDeviceControl* used = m_pPage->ControlTile(0);
    // The driver is found to be in use by the tile's display name, which equals the driver name
    // asked for below. The MAC and key serve to make the tile occupied.
    used->SetDisplayName(QStringLiteral("Desk-X"));
    used->SetMacAddressAndKey(QStringLiteral("x"), QStringLiteral("x"));
    // Makes control tile 1 the one the menu is for; the items built next take their target index
    // from it.
    m_pPage->BuildDeviceMenu(m_pPage->ControlTile(1));
    QWidgetAction* taken = m_pPage->BuildSurfaceDriverMenu_Item(QStringLiteral("Desk-X"));
    QWidgetAction* free = m_pPage->BuildSurfaceDriverMenu_Item(QStringLiteral("Desk-Y"));
    EXPECT_FALSE(taken->isEnabled());
    // Greying alone would not keep a choice from being acted on, so the item carries no data
    // either.
    EXPECT_FALSE(taken->data().isValid());
    EXPECT_TRUE(taken->defaultWidget()->styleSheet().contains(QStringLiteral("rgb(128,128,128)")));
    EXPECT_TRUE(free->isEnabled());
    const auto data = free->data().value<tqMixerAppUtils::ZSInvDeviceMenuItemData>();
    EXPECT_EQ(data.m_TileKind, 4);
    EXPECT_EQ(data.m_CommandID, 4001);
    // The index is that of the tile whose menu was built, not that of the tile already using a
    // driver.
    EXPECT_EQ(data.m_Index, 1);
    // With no driver installed the empty tile's menu says so.
    EXPECT_EQ(Entries(m_pPage->GetDeviceContextMenu()), (QStringList{"|", "No Protocols Installed"}));
}

// ---- identify --------------------------------------------------------------------------------------------

TEST_F(DeviceMenusTest, StoppingTheMenusIdentifyTurnsOffEveryListedDevice)
{
    AddDevice(m_pFull->m_IODevices, 0, "00:00:00:00:00:0a", "A");
    AddDevice(m_pFull->m_IODevices, 0, "00:00:00:00:00:0b", "B");
    m_Owners = {{"00:00:00:00:00:0a", {}}, {"00:00:00:00:00:0b", {}}};
    ASSERT_TRUE(m_pPage->BuildDeviceMenu(m_pPage->BankTile(0, 1)));
    // No device was set identifying before, so the calls go out for the listed devices regardless
    // of their state.
    m_pPage->StopIdentifyingAllUnAssignedIOBoxes();
    // Exactly one request per listed device; a repeated or missing one would change the count.
    ASSERT_EQ(m_Wnd.m_Identify.size(), 2u);
    for (const auto& call : m_Wnd.m_Identify)
        EXPECT_FALSE(call.second) << call.first;
    // The order of the two requests is not laid down, so the check covers the 15 characters that
    // both addresses share, five groups of two digits with their colons.
    EXPECT_EQ(m_Wnd.m_Identify[0].first.substr(0, 15), "00:00:00:00:00:");
}

// A row's identify icon starts its device identifying and shows it; a second click stops it. A
// click on another row turns the first row's icon off and starts the other device.
TEST_F(DeviceMenusTest, ARowsIdentifyIconStartsAndStopsItsDeviceAndShowsWhichIdentifies)
{
    AddDevice(m_pFull->m_IODevices, 0, "00:00:00:00:00:0a", "A");
    AddDevice(m_pFull->m_IODevices, 0, "00:00:00:00:00:0b", "B");
    m_Owners = {{"00:00:00:00:00:0a", {}}, {"00:00:00:00:00:0b", {}}};
    ASSERT_TRUE(m_pPage->BuildDeviceMenu(m_pPage->BankTile(0, 1)));
    std::map<std::string, QLabel*> icons;
    // The page keeps label to MAC; the test turns this round so that it can pick a row's icon by
    // its device.
    for (auto it = m_pPage->GetMenuIdentifyLabels().cbegin(); it != m_pPage->GetMenuIdentifyLabels().cend(); ++it)
        icons[it.value().toStdString()] = it.key();
    ASSERT_EQ(icons.size(), 2u);
    QLabel* a = icons.at("00:00:00:00:00:0a");
    QLabel* b = icons.at("00:00:00:00:00:0b");
    const QImage on = QPixmap(QStringLiteral(":/Resources/Images/vn_dev_id_on.png")).toImage();
    // Compares picture contents, since the label may hold a different pixmap object of the same
    // image.
    const auto shows = [&on](QLabel* label) { return label->pixmap(Qt::ReturnByValue).toImage() == on; };
    // If the resource failed to load, its null image would equal that of a label without a
    // picture, and the comparisons below would mean nothing.
    ASSERT_FALSE(on.isNull());

    // The steps build on one another, so their order matters: the second needs A identifying, the
    // third needs B. In the second step only B's start is sent; A's icon goes dark without a stop
    // request for A.
    const struct
    {
        const char* what;
        QLabel* clicked;
        std::vector<std::pair<std::string, bool>> sent;
        bool aOn, bOn;
    } steps[] = {
        {"A on", a, {{"00:00:00:00:00:0a", true}}, true, false},
        {"B on, A's icon off", b, {{"00:00:00:00:00:0b", true}}, false, true},
        {"B off", b, {{"00:00:00:00:00:0b", false}}, false, false},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        // Forgets the requests of the step before, so the comparison covers this click alone.
        m_Wnd.m_Identify.clear();
        QTest::mouseClick(step.clicked, Qt::LeftButton);
        EXPECT_EQ(m_Wnd.m_Identify, step.sent);
        EXPECT_EQ(shows(a), step.aOn);
        EXPECT_EQ(shows(b), step.bOn);
    }
}

}  // namespace
