// The SYSTEM INVENTORY page against a recorded engine: the refresh road, bank sizes, server slots
// and limits, the firmware keys, renames, identify, the LAN-port combo box, the keys the combo
// boxes ignore, the I/O count, the tile search order and the control-surface tiles.
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "commonutils_msgbox.h"
#include "setuptabtestsupport.h"
#include "zcdevicecontrol.h"
#include "zcdeviceownershiptestsupport.h"
#include "zcengineanswers.h"
#include "zcinlinetextedit.h"
#include "zclanport.h"
#include "zcmainwndevents.h"
#include "zcscopedsignalblock.h"
#include "zcscripteddialogs.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamsurfacestatus.h"
#include "zsmixerparamsurfacetypes.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zsvndevicefields.h"

namespace F = tqMixerNS::VNDeviceField;
using tqMixerNS::ZSMixerParamVeldranetInventory;
using tqMixerNS::ZSVNDevice;

namespace {

// The main window's own notification object, wired to the page as the product wires it.
using ZCInventorySignals = ZCMainWndEvents;

// Stands in for the main window the page talks to: the overrides answer the page's questions from
// members a test can change, and log its requests in lists a test can read back. Nothing here acts
// on a request, so whatever a tile shows comes from the page's own work.
class ZCInventoryWnd : public ZCRecordingMainWnd
{
public:
    // Accepts whatever slot it is given, so when a tile stays empty in these tests the cause is
    // the bank size, the slot number or the server limit, not this answer.
    bool IsValidSlotForGivenVNDevice(int, const ZSVNDevice&) override { return true; }
    // Bank 1 reads the second size and every other number reads the first, so an odd bank number
    // cannot index outside the two entries.
    int GetIOBankConfig(int bank) override { return m_BankSizes[bank == 1 ? 1 : 0]; }
    // The comma operator fills the reference first and then returns 0, the success code. The
    // overrides below use the same form to set or log something and answer in one statement.
    int GetUserSampleRate(int& rate) override { return rate = 48000, 0; }
    int GetVNSBankDeviceLimit(uint32_t& limit) override { return limit = m_ServerLimit, 0; }
    bool IsDeviceIdentifiable(int, const std::string&) override { return true; }
    ZTErr IdentifyVNDevice(int kind, const std::string& mac, bool on) override
    {
        m_Identifies.push_back({kind, mac, on});
        return 0;
    }
    void OpenFirmwareUpdateDialog(const QString& mac, uint32_t kind, bool force, bool boot, const QString&) override
    {
        m_FirmwareDialogs.push_back({force, boot});
        m_FirmwareDevices.push_back({mac, kind});
    }
    bool QuitApplication() override { return ++m_Quits, true; }
    // Keeps the first flag alone. QuitRescanAndGoingDown reads it to see that the page told the
    // dialog about a LAN port other than "None".
    int ShowReconfigureDialog(bool first, bool, int) override { return m_Rescans.push_back(first), 0; }
    bool IsVNConfigWizardEnabled() override { return m_bWizard; }
    void HandleInterfaceChangeRequest(const QString& name) override { m_InterfaceRequests.push_back(name); }
    int ShowIODeviceSettings(const std::string& mac, int value) override
    {
        m_Panels.push_back(mac + "/" + std::to_string(value));
        return 0;
    }

    // Sizes of bank A and bank B. Eight fills a bank of tiles, so by default no slot is cut off; a
    // test lowers an entry to make the tiles at the end of that bank fall away.
    int m_BankSizes[2] = {8, 8};
    // Four equals the number of server tiles, so by default none of them is beyond the limit.
    uint32_t m_ServerLimit = 4;
    struct Identify
    {
        int kind;
        std::string mac;
        bool on;
    };
    std::vector<Identify> m_Identifies;
    std::vector<std::pair<bool, bool>> m_FirmwareDialogs;
    std::vector<std::pair<QString, uint32_t>> m_FirmwareDevices;
    int m_Quits = 0;
    std::vector<bool> m_Rescans;
    bool m_bWizard = true;
    QStringList m_InterfaceRequests;
    std::vector<std::string> m_Panels;  // each panel asked for: "<MAC>/<field at 52>"
};

// Makes a distinct MAC from a small number by splitting it over the last two bytes in hex: 2 gives
// 00:1d:c1:0a:00:02 and 20 gives 00:1d:c1:0a:00:14. The buffer holds exactly the 17 characters and
// the terminator, so n has to stay between 0 and 65535 to keep two digits per byte.
std::string Mac(int n)
{
    char text[18];
    std::snprintf(text, sizeof text, "00:1d:c1:0a:%02x:%02x", n / 256, n % 256);
    return text;
}

// Builds a connected device record at a given place. Servers sit in no bank and pass -1 for it.
// The MAC comes from n, so a test can work out the expected address with Mac(n) instead of keeping
// the record.
ZSVNDevice Device(int kind, const char* name, int n, int bank, int slot)
{
    ZSVNDevice d = MakeDevice(kind, name, Mac(n).c_str());
    d.m_BankIndex = bank;
    d.m_SlotIndex = slot;
    F::SetByte(d, F::kConnected, 1);
    // The name key is the device's MAC with a prefix, so the two searches can be told apart.
    tqMixerNS::CopyTextField(reinterpret_cast<char*>(&d) + F::kDetailText, F::kDetailTextSize,
                             ("key-" + Mac(n)).c_str());
    return d;
}

// The count doubles as the index of the next free record. There is no bounds check, so a test must
// stay within the list's array.
void Add(tqMixerNS::ZSVNInventory& list, const ZSVNDevice& device)
{
    list.m_Devices[list.m_Count++] = device;
}

// Wires a page to a scripted engine. The answers look at the fixture's members when they are
// called, not when they are registered, so a test changes a member and then triggers a refresh to
// make the page see it.
class InventoryTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pInventory = MakeSharedRecord<ZSMixerParamVeldranetInventory>(tqMixerNS::eMixerParamType_AssignedInventory);
        // Copies the record m_pInventory points to at the moment of the read. Devices added later,
        // or a whole new record put in the pointer, therefore turn up at the page's next read
        // without registering the answer again.
        m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_AssignedInventory, [this](tqMixerNS::ZSMixerParam& p) {
            static_cast<ZSMixerParamVeldranetInventory&>(p) = *m_pInventory;
            return 0;
        });
        // The full inventory is answered from the same record as the assigned one, so a device a
        // test adds is found under both types.
        m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_FullInventory, [this](tqMixerNS::ZSMixerParam& p) {
            static_cast<ZSMixerParamVeldranetInventory&>(p) = *m_pInventory;
            return 0;
        });
        // Gives the same ownership for whatever device is asked about. The firmware key test
        // builds on the result: its tile starts in ownership state 1 with the firmware button
        // disabled.
        m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_OwnershipInfo, [](tqMixerNS::ZSMixerParam& p) {
            static_cast<tqMixerNS::ZSMixerParamOwnershipInfo&>(p).m_Ownership = MakeOwnership(3, kThisHost, 0, "");
            return 0;
        });
        m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_SysInvNetworkInterfaces, [this](tqMixerNS::ZSMixerParam& p) {
            auto& record = static_cast<tqMixerNS::ZSMixerParamNetworkInterfaces&>(p);
            record.m_Selected = static_cast<uint32_t>(m_CurrentInterface);
            // The number of interfaces travels in m_Reserved. It is set apart from the list's
            // length so that a test can report a count that does not match the names.
            record.m_Reserved = m_InterfaceCount;
            // Stops at the shortest of the reported count, 32 names and the list itself, so a
            // large m_InterfaceCount cannot write past the record or read past the list. strncpy
            // pads with zeros up to byte 511 and leaves the last byte as the record had it.
            for (int i = 0; i < std::min(m_InterfaceCount, 32) && i < m_Interfaces.size(); ++i)
                std::strncpy(record.m_Interfaces[i], m_Interfaces[i].toUtf8().constData(), 511);
            return 0;
        });
        // Made after the answers are registered, so a read during construction would already be
        // answered. The page is left hidden; tests that need it on screen call Show().
        m_pPage = std::make_unique<ZCSystemInventoryTab>(&m_Wnd, &m_Signals, QStringLiteral("FOH"), 1120, 693);
    }
    // The fatal assertion in here ends this helper, not the test that called it, so after a failed
    // exposure the test body still runs on and may report further failures.
    void Show()
    {
        m_pPage->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPage.get()));
    }
    // Counts how often the page has read one parameter type. A count of zero is how the tests
    // prove that a hidden page left the engine alone.
    int Reads(int type) const { return m_Wnd.m_Answers.CountGets(type); }

    ZCInventoryWnd m_Wnd;
    ZCInventorySignals m_Signals;
    std::shared_ptr<ZSMixerParamVeldranetInventory> m_pInventory;
    // The defaults belong together: two names, a count of two and the first one current. The page
    // thus starts on a real LAN port rather than "None", which the rescan check relies on.
    QStringList m_Interfaces{QStringLiteral("eth0 - Simulated NIC"), QStringLiteral("None")};
    int m_InterfaceCount = 2;
    int m_CurrentInterface = 0;
    // Declared last so that it is destroyed first. The page holds plain pointers to m_Wnd and
    // m_Signals, and both must still exist while it shuts down.
    std::unique_ptr<ZCSystemInventoryTab> m_pPage;
};

// A change signalled to a hidden page costs no read and is not lost: the show reads the inventory
// and fills the tiles. Once the page is visible the same signal refreshes it directly.
TEST_F(InventoryTabTest, AHiddenPageIgnoresChangesAndRefreshesWhenShown)
{
    Add(m_pInventory->m_IODevices, Device(ZSVNDevice::eKindIODevice, "Stage A", 2, 0, 0));
    emit m_Signals.inventoryChanged();
    EXPECT_EQ(Reads(tqMixerNS::eMixerParamType_AssignedInventory), 0);
    EXPECT_EQ(m_pPage->BankTile(0, 0)->GetDeviceName(), QString());

    Show();
    EXPECT_EQ(m_pPage->BankTile(0, 0)->GetDeviceName(), QStringLiteral("Stage A"));
    // The plain numbers used for tile types in these tests are 1 for an I/O device, 2 for a host,
    // 3 for a DSP server and 0 for an empty frame.
    EXPECT_EQ(m_pPage->BankTile(0, 0)->GetTileType(), 1);
    EXPECT_TRUE(m_pPage->BankTile(0, 0)->IsAssigned());
    // The slot map holds a pair of device kind and MAC under a key that runs through both banks.
    EXPECT_EQ(m_pPage->GetSlotMap().value(0).second, QString::fromStdString(Mac(2)));

    // Shown: a change reaches the tiles at once.
    Add(m_pInventory->m_IODevices, Device(ZSVNDevice::eKindIODevice, "Stage B", 3, 1, 2));
    emit m_Signals.inventoryChanged();
    EXPECT_EQ(m_pPage->BankTile(1, 2)->GetDeviceName(), QStringLiteral("Stage B"));
    EXPECT_EQ(m_pPage->BankTile(1, 2)->GetBank(), 1);
    // The key is the bank times eight plus the slot, so bank 1 slot 2 is 1 * 8 + 2 = 10. The
    // factor is the full bank of eight whatever size the engine reports.
    EXPECT_EQ(m_pPage->GetSlotMap().value(8 + 2).second, QString::fromStdString(Mac(3)));
}

TEST_F(InventoryTabTest, TheTilesAreMadeAtTheFirstShowInTheFormsOrder)
{
    // Nothing that reaches a hidden page makes its tiles.
    emit m_Signals.inventoryChanged();
    // The signals are sent in both forms, without arguments and with a named driver, as either
    // could have looked up a tile by name and made the tiles too early.
    emit m_Signals.surfaceDriverStatusChanged();
    emit m_Signals.surfaceDriverStatusChanged(QStringLiteral("MIDI"), QStringLiteral("ON"), 0x00ff00, QString());
    emit m_Signals.goingDown();
    EXPECT_EQ(m_pPage->FindDeviceTile(QStringLiteral("m1")), nullptr);
    // LanCombo() can be used here because it leaves the tiles unmade, as the next line confirms.
    // BankTile() cannot: it hands out a tile even on a hidden page, as the test above shows.
    EXPECT_FALSE(m_pPage->IsTileNameEditor(m_pPage->LanCombo()));
    EXPECT_TRUE(m_pPage->findChildren<ZCDeviceControl*>().isEmpty());

    Show();
    const QList<ZCDeviceControl*> tiles =
        m_pPage->findChildren<ZCDeviceControl*>(QString(), Qt::FindDirectChildrenOnly);
    // Two banks of eight, four servers and four control surfaces: 16 + 4 + 4 = 24.
    ASSERT_EQ(tiles.size(), 24);
    // Qt keeps a child added to an already visible parent hidden until it is shown itself, so
    // tiles made this late have their visibility checked one by one.
    for (ZCDeviceControl* tile : tiles)
        EXPECT_TRUE(tile->isVisible()) << tile->objectName().toStdString();
    // One sample from each group. Slots run down a column of four and then into the next, so A6
    // (slot 5) stands in the second column, second row. Headers in the banks count through both:
    // bank * 8 + slot + 1 gives 0 + 5 + 1 = 6 for A6 and 8 + 7 + 1 = 16 for B8. Servers and
    // control tiles count from 1 and report bank -1.
    const struct
    {
        ZCDeviceControl* tile;
        const char* name;
        QRect geometry;
        const char* header;
        int bank;
    } cases[] = {{m_pPage->BankTile(0, 0), "m_pIODeviceA1", QRect(127, 139, 120, 130), "1 -", 0},
                 {m_pPage->BankTile(0, 5), "m_pIODeviceA6", QRect(255, 275, 120, 130), "6 -", 0},
                 {m_pPage->BankTile(1, 7), "m_pIODeviceB8", QRect(569, 548, 120, 130), "16 -", 1},
                 {m_pPage->ServerTile(3), "m_pVNServer4", QRect(755, 548, 120, 130), "4 -", -1},
                 {m_pPage->ControlTile(0), "m_pControlDevice1", QRect(941, 139, 120, 130), "1 -", -1}};
    for (const auto& c : cases)
    {
        ASSERT_NE(c.tile, nullptr) << c.name;
        EXPECT_EQ(c.tile->objectName(), QLatin1String(c.name));
        EXPECT_EQ(c.tile->geometry(), c.geometry) << c.name;
        EXPECT_EQ(c.tile->IndexLabel()->text(), QLatin1String(c.header)) << c.name;
        EXPECT_EQ(c.tile->GetBank(), c.bank) << c.name;
    }
    EXPECT_EQ(m_pPage->ServerTile(0)->GetTileType(), ZCDeviceControl::eTileServer);
    EXPECT_EQ(m_pPage->ControlTile(0)->GetTileType(), ZCDeviceControl::eTileSurface);

    // Stacked under the form's own widgets, and in the focus chain where the form puts them.
    const QObjectList children = m_pPage->children();
    // Qt stacks sibling widgets in the order of the parent's child list, with later ones on top,
    // so a lower index means the tile lies beneath the combo box.
    EXPECT_LT(children.indexOf(m_pPage->ControlTile(3)), children.indexOf(m_pPage->LanCombo()));
    EXPECT_EQ(m_pPage->LanCombo()->nextInFocusChain(), m_pPage->BankTile(0, 0));
    // The focus chain does not follow the slot numbers: after slot 1 it goes to slot 4. Making the
    // tiles in slot order alone would not give this chain.
    EXPECT_EQ(m_pPage->BankTile(0, 1)->nextInFocusChain(), m_pPage->BankTile(0, 4));
    EXPECT_EQ(m_pPage->ServerTile(3)->nextInFocusChain(), m_pPage->ControlTile(0));

    // Once made, the key search finds them.
    m_pPage->BankTile(0, 0)->SetMacAddressAndKey(QStringLiteral("m1"), QStringLiteral("k1"));
    EXPECT_EQ(m_pPage->FindDeviceTile(QStringLiteral("m1")), m_pPage->BankTile(0, 0));
}

// Checks the host name and its caption by geometry: their left edges line up within 8 pixels, and
// neither rectangle meets another visible direct child of the page or the other label.
TEST_F(InventoryTabTest, TheHostNameCarriesItsCaptionAndNeitherTouchesAnotherWidget)
{
    Show();
    auto* name = m_pPage->findChild<QLabel*>(QStringLiteral("m_pVNHost_Name"));
    auto* caption = m_pPage->findChild<QLabel*>(QStringLiteral("m_pVNHostCaption"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("FOH"));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), QStringLiteral("THIS COMPUTER"));
    EXPECT_EQ(caption->buddy(), name);
    EXPECT_LE(std::abs(caption->geometry().left() - name->geometry().left()), 8);
    for (QWidget* other : m_pPage->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
        // Hidden widgets may share the space, since the user cannot see them collide, so they are
        // left out of the comparison.
        if (other == caption || other == name || !other->isVisible())
            continue;
        for (QLabel* label : {name, caption})
            EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                << label->objectName().toStdString() << " overlaps " << other->objectName().toStdString();
    }
    EXPECT_FALSE(caption->geometry().intersects(name->geometry()));
}

// Covers three rules of filling a bank: slots at or past the bank size stay empty, the name "-1"
// is shown as "IOBox", and a host can occupy a bank slot just like an I/O device.
TEST_F(InventoryTabTest, BankSizeUnnamedDevicesAndHosts)
{
    // With a size of 5 the valid slots are 0 to 4. Slots 5 and 7 get a record below and must still
    // stay empty, while slot 6 has none at all, so both ways of being empty are checked.
    m_Wnd.m_BankSizes[0] = 5;
    for (int slot : {0, 4, 5, 7})
        Add(m_pInventory->m_IODevices, Device(ZSVNDevice::eKindIODevice, "-1", 10 + slot, 0, slot));
    Add(m_pInventory->m_Hosts, Device(ZSVNDevice::eKindHost, "FOH-PC", 40, 1, 0));
    Show();
    EXPECT_EQ(m_pPage->BankTile(0, 0)->GetDeviceName(), QStringLiteral("IOBox"));
    EXPECT_EQ(m_pPage->BankTile(0, 4)->GetDeviceName(), QStringLiteral("IOBox"));
    for (int slot : {5, 6, 7})
    {
        EXPECT_FALSE(m_pPage->BankTile(0, slot)->IsAssigned()) << slot;
        EXPECT_EQ(m_pPage->BankTile(0, slot)->GetDeviceName(), QString()) << slot;
    }
    ZCDeviceControl* host = m_pPage->BankTile(1, 0);
    EXPECT_EQ(host->GetDeviceName(), QStringLiteral("FOH-PC"));
    EXPECT_EQ(host->GetTileType(), 2);
    // The host's rate was not answered: no clock text rather than a made-up one.
    EXPECT_EQ(host->ClockLabel()->text(), QString());
    tqMixerNS::ZSMixerParam rate(tqMixerNS::eMixerParamType_SysInvSampleRate);
    rate.m_Value = 96000;
    // Registered only now, after the first refresh went unanswered, so the same tile is seen both
    // without and with a rate. RefreshSystemGUI() makes the page ask again, and 96000 becomes
    // "(96k Hz)".
    m_Wnd.m_Answers.Reply(tqMixerNS::eMixerParamType_SysInvSampleRate, rate);
    m_pPage->RefreshSystemGUI();
    EXPECT_EQ(host->ClockLabel()->text(), QStringLiteral("(96k Hz)"));
    // Key 8 is bank 1 slot 0, and the first half of the pair is the device kind, here 1 for a
    // host.
    EXPECT_EQ(m_pPage->GetSlotMap().value(8).first, 1);
}

// Two limits meet here. A slot outside 0 to 3 has no tile, so DSP-N at -1 and DSP-X at 4 are
// dropped. The server limit of 2 works differently: DSP-D in slot 3 is past it, yet keeps its name
// and its temperature read and merely loses its tile type.
TEST_F(InventoryTabTest, ServerSlotsOutsideTheTilesAreNeitherShownNorPolled)
{
    Add(m_pInventory->m_Servers, Device(ZSVNDevice::eKindDSPServer, "DSP-A", 20, -1, 0));
    Add(m_pInventory->m_Servers, Device(ZSVNDevice::eKindDSPServer, "DSP-N", 21, -1, -1));
    Add(m_pInventory->m_Servers, Device(ZSVNDevice::eKindDSPServer, "DSP-X", 22, -1, 4));
    Add(m_pInventory->m_Servers, Device(ZSVNDevice::eKindDSPServer, "DSP-D", 23, -1, 3));
    m_Wnd.m_ServerLimit = 2;
    std::vector<std::string> polled;
    m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_VNTemperature, [&](tqMixerNS::ZSMixerParam& p) {
        auto& t = static_cast<tqMixerNS::ZSMixerParamVNTemperature&>(p);
        // The page writes the device's MAC into the record before it asks, so logging that field
        // shows which servers were polled and in which order.
        polled.push_back(t.m_DeviceID.c_str());
        t.m_Reading = 41;
        return 0;
    });
    Show();
    EXPECT_EQ(m_pPage->ServerTile(0)->GetDeviceName(), QStringLiteral("DSP-A"));
    EXPECT_EQ(m_pPage->ServerTile(0)->GetTileType(), 3);
    EXPECT_EQ(m_pPage->ServerTile(3)->GetDeviceName(), QStringLiteral("DSP-D"));
    // Beyond the server limit the tiles are empty frames, even one a record names.
    EXPECT_EQ(m_pPage->ServerTile(2)->GetTileType(), 0);
    EXPECT_EQ(m_pPage->ServerTile(3)->GetTileType(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(m_pPage->ServerTile(i)->GetDeviceName(), QStringLiteral("DSP-N"));

    // Only this refresh's reads count: the page's own poll may have run while it was shown.
    polled.clear();
    EXPECT_EQ(m_pPage->RefreshServerExtras(), 0);
    EXPECT_EQ(polled, (std::vector<std::string>{Mac(20), Mac(23)}));
    // The tile shows both scales: 41 * 9 / 5 + 32 = 105.8.
    EXPECT_EQ(m_pPage->ServerTile(0)->TemperatureLabel()->text(), QStringLiteral("Temp: \n41C \\ 105.8F"));
}

// Shift+F and Shift+B set a held flag each on the page, and Shift+F also tries to enable the
// tiles' firmware buttons. Whether the buttons follow depends on the console's lock; the flag is
// set either way.
TEST_F(InventoryTabTest, FirmwareKeysFollowTheLockAndReachTheDialog)
{
    Add(m_pInventory->m_IODevices, Device(ZSVNDevice::eKindIODevice, "Stage A", 2, 0, 0));
    Show();
    ZCDeviceControl* tile = m_pPage->BankTile(0, 0);
    // The starting point matters: with the button already enabled, the cases below could not tell
    // whether the key did anything.
    ASSERT_EQ(tile->GetOwnershipState(), 1);
    ASSERT_FALSE(tile->FirmwareButton()->isEnabled());

    struct LockCase
    {
        int status;
        uint8_t option;
        bool enabled;
    };
    // Of these three combinations, the button stays disabled only when the lock status and the
    // option are both 1. Clearing either one lets the key enable it.
    for (const LockCase& c : {LockCase{1, 1, false}, LockCase{0, 1, true}, LockCase{1, 0, true}})
    {
        // The lock status is a text record, as the console answers it.
        tqMixerNS::ZSMixerParamStr status(tqMixerNS::eMixerParamType_MixerLockStatus);
        status.m_Value = c.status;
        m_Wnd.m_Answers.Reply(tqMixerNS::eMixerParamType_MixerLockStatus, status);
        tqMixerNS::ZSMixerParamLockOptions options;
        // Entry 2 of the options is the one varied here; together with the status it decides
        // whether the key enables the button.
        options.m_MoreLockOptions[2] = c.option;
        m_Wnd.m_Answers.Reply(tqMixerNS::eMixerParamType_MixerSettingLockOptions, options);
        // Takes back what an earlier round enabled. Without it the third case would find the
        // button already on from the second and pass whatever the key did.
        tile->SetFirmwareForceEnable(false);
        QTest::keyPress(m_pPage.get(), Qt::Key_F, Qt::ShiftModifier);
        EXPECT_TRUE(m_pPage->IsForceFirmwareKeyHeld());
        EXPECT_EQ(tile->FirmwareButton()->isEnabled(), c.enabled) << c.status << " " << int(c.option);
        // Releasing Shift alone clears both flags.
        QTest::keyPress(m_pPage.get(), Qt::Key_B, Qt::ShiftModifier);
        EXPECT_TRUE(m_pPage->IsBootUpdateKeyHeld());
        // Neither F nor B has been released at this point, so it is the Shift release by itself
        // that must end both. A flag left standing would carry over to the next dialog.
        QTest::keyRelease(m_pPage.get(), Qt::Key_Shift, Qt::NoModifier);
        EXPECT_FALSE(m_pPage->IsForceFirmwareKeyHeld());
        EXPECT_FALSE(m_pPage->IsBootUpdateKeyHeld());
    }
    // Held while locked: the buttons stay, but the flag reaches a dialog opened meanwhile.
    QTest::keyPress(m_pPage.get(), Qt::Key_F, Qt::ShiftModifier);
    m_pPage->OpenFirmwareUpdate(QString::fromStdString(Mac(2)), 0);
    ASSERT_EQ(m_Wnd.m_FirmwareDialogs.size(), 1u);
    // The first half of the logged pair is the force flag and the second the boot flag.
    EXPECT_TRUE(m_Wnd.m_FirmwareDialogs[0].first);
    // Opening the dialog uses the flag up: it is down again although no key release was sent.
    EXPECT_FALSE(m_pPage->IsForceFirmwareKeyHeld());
    // Other keys are left to others.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_G, Qt::ShiftModifier);
    // The event is built by hand because its accepted state has to be read afterwards, which the
    // QTest key helpers do not offer. A key event starts out accepted, so it must be ignored
    // explicitly for others to get it.
    QCoreApplication::sendEvent(m_pPage.get(), &other);
    EXPECT_FALSE(other.isAccepted());
}

// Follows a tile's firmware signal to the main window's dialog. With the boot key held a warning
// comes first, and only OK leads on; an empty slot opens nothing.
TEST_F(InventoryTabTest, FirmwareButtonsOpenTheDialogForTheirDeviceAfterTheBootSectorWarning)
{
    Add(m_pInventory->m_IODevices, Device(ZSVNDevice::eKindIODevice, "Stage A", 2, 0, 0));
    Add(m_pInventory->m_Servers, Device(ZSVNDevice::eKindDSPServer, "DSP-A", 20, -1, 0));
    Show();
    ZCScriptedDialogs dialogs;
    struct Case
    {
        ZCDeviceControl* tile;
        bool boot;
        int answer;  // to the warning; -1 none expected
        bool opens;
    };
    // Cancel comes before OK on the same tile, so the last case also shows that a cancelled
    // attempt does not stand in the way of the next one.
    const Case cases[] = {
        {m_pPage->BankTile(0, 0), false, -1, true},
        {m_pPage->ServerTile(0), false, -1, true},
        {m_pPage->BankTile(0, 1), false, -1, false},  // an empty slot
        {m_pPage->BankTile(0, 0), true, tqMixerAppUtils::eMsgBoxBtnCancel, false},
        {m_pPage->BankTile(0, 0), true, tqMixerAppUtils::eMsgBoxBtnOk, true},
    };
    for (const Case& c : cases)
    {
        const size_t before = m_Wnd.m_FirmwareDevices.size();
        const size_t boxes = dialogs.MsgBoxes().size();
        if (c.boot)
        {
            QTest::keyPress(m_pPage.get(), Qt::Key_B, Qt::ShiftModifier);
            // The answer has to be queued before the signal is emitted, because the page shows the
            // warning and takes its answer while handling that signal.
            dialogs.AnswerMsgBox(c.answer);
        }
        // Emits the tile's signal instead of clicking the button, so the button's own enabled
        // state plays no part here.
        emit c.tile->FirmwareUpdateButtonClicked();
        // The tile becomes the selected one in every case, including the empty slot and the
        // cancelled warning.
        EXPECT_EQ(m_pPage->GetSelectedTile(), c.tile);
        EXPECT_EQ(dialogs.MsgBoxes().size(), boxes + (c.boot ? 1 : 0));
        ASSERT_EQ(m_Wnd.m_FirmwareDevices.size(), before + (c.opens ? 1 : 0)) << c.tile->GetMacAddress().toStdString();
        if (c.opens)
        {
            // The request names the tile's own MAC and kind, which would expose a page that kept
            // using the device of an earlier case.
            EXPECT_EQ(m_Wnd.m_FirmwareDevices.back().first, c.tile->GetMacAddress());
            EXPECT_EQ(m_Wnd.m_FirmwareDevices.back().second, static_cast<uint32_t>(c.tile->GetDeviceKind()));
            EXPECT_EQ(m_Wnd.m_FirmwareDialogs.back().second, c.boot);
        }
        // Clears the boot flag, so that a cancelled case does not turn the next one into a boot
        // update.
        QTest::keyRelease(m_pPage.get(), Qt::Key_Shift, Qt::NoModifier);
    }
    // No scripted answer is left over, so each warning that was expected did appear.
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
}

// A device's name typed into its tile holds to what the console keeps of it (31 bytes, 24 units)
// in whole characters: a letter or an emoji that would cross the limit is left out whole, and the
// rest is written as typed, never ending in half a character.
TEST_F(InventoryTabTest, ATypedDeviceNameIsWrittenInWholeCharactersWithinItsField)
{
    Add(m_pInventory->m_IODevices, Device(ZSVNDevice::eKindIODevice, "Stage A", 2, 0, 0));
    Show();
    const QString guitar = QString::fromUcs4(U"\U0001F3B8");  // four bytes, two units
    const QString a(QChar(0xE4));                             // two bytes, one unit
    // A character that does not fit is skipped, and a later, smaller one may still go in. In the
    // first case 13 * 2 + 4 = 30 bytes are used, the second emoji would make 34 and is left out,
    // and the "b" then fits as byte 31. In the third case the bytes would fit, 23 + 4 = 27, but 23
    // + 2 = 25 units do not.
    const struct
    {
        const char* what;
        QString typed;  // key by key
        QString written;
    } cases[] = {
        {"two-byte letters and an emoji to 30 bytes, an emoji past 31 bytes, then a letter",
         a.repeated(13) + guitar + guitar + QStringLiteral("b"), a.repeated(13) + guitar + QStringLiteral("b")},
        {"two-byte letters to 28 bytes and an emoji that would take 32", a.repeated(14) + guitar + QStringLiteral("b"),
         a.repeated(14) + QStringLiteral("b")},
        {"23 letters and an emoji that would take 25 units", QString(23, QLatin1Char('n')) + guitar,
         QString(23, QLatin1Char('n'))},
        {"two-byte letters to 30 bytes and one more", a.repeated(16), a.repeated(15)},
        {"25 letters: 24 units", QString(25, QLatin1Char('m')), QString(24, QLatin1Char('m'))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZCDeviceControl* tile = m_pPage->BankTile(0, 0);
        auto* field = tile->findChild<ZCInLineTextEdit*>(QStringLiteral("m_pDevice_Name"));
        ASSERT_NE(field, nullptr);
        // Typing has no effect on a read-only field, so it is opened for editing before the keys
        // are sent.
        field->setReadOnly(false);
        field->setFocus(Qt::OtherFocusReason);
        // Selecting everything lets the first key replace the name the previous case left behind.
        field->selectAll();
        // Goes through whole code points rather than QChars, so that an emoji arrives as one key
        // event carrying both of its units, never as two halves.
        for (const uint code : c.typed.toUcs4())
        {
            const QString character = QString::fromUcs4(&code, 1);
            // keyClicks() translates ASCII characters to key codes. For the others the text is
            // sent along with an unknown key, and the field takes the text from the event.
            if (code < 0x80)
                QTest::keyClicks(field, character);
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, character, Qt::NoModifier);
        }
        const size_t before = m_Wnd.m_Answers.Sets().size();
        // Return commits the edit. The write is looked for from the count taken just before it, so
        // earlier cases do not interfere.
        QTest::keyClick(field, Qt::Key_Return);
        const auto sets = m_Wnd.m_Answers.Sets();
        ASSERT_GT(sets.size(), before);
        const auto& name = static_cast<const tqMixerNS::ZSMixerParamVNDeviceName&>(*sets[before]);
        EXPECT_EQ(QString::fromUtf8(name.m_ShortName.c_str()), c.written);
        // The tile must show the shortened name too; otherwise the screen and the console would
        // disagree about what the device is called.
        EXPECT_EQ(tile->GetDeviceName(), c.written);
    }
}

// A rename is written as a device name record, followed by a friendly name record if the device is
// online. The offline device gets the first write and not the second.
TEST_F(InventoryTabTest, RenamesWriteTheDeviceNameAndTheFriendlyNameUnlessOffline)
{
    Add(m_pInventory->m_IODevices, Device(ZSVNDevice::eKindIODevice, "Stage A", 2, 0, 0));
    ZSVNDevice offline = Device(ZSVNDevice::eKindIODevice, "Stage B", 3, 0, 1);
    F::SetByte(offline, F::kOffline, 1);
    Add(m_pInventory->m_IODevices, offline);
    Show();
    struct Case
    {
        int slot;
        size_t writes;
    };
    for (const Case& c : {Case{0, 2}, Case{1, 1}})
    {
        const size_t before = m_Wnd.m_Answers.Sets().size();
        ZCDeviceControl* tile = m_pPage->BankTile(0, c.slot);
        // Setting the text does not announce the change, so the signal is emitted by hand to start
        // the page's rename.
        tile->SetDeviceName(QStringLiteral("Läufer Rechts"));
        emit tile->DeviceNameChanged();
        const auto sets = m_Wnd.m_Answers.Sets();
        ASSERT_EQ(sets.size() - before, c.writes) << c.slot;
        const auto& name = static_cast<const tqMixerNS::ZSMixerParamVNDeviceName&>(*sets[before]);
        EXPECT_EQ(name.m_Type, tqMixerNS::eMixerParamType_SysInvVNDeviceName);
        // The two devices were made with numbers 2 and 3 for slots 0 and 1, so 2 + slot gives the
        // matching MAC.
        EXPECT_EQ(std::string(name.m_DeviceID.c_str()), Mac(2 + c.slot));
        // The device is identified by its stored name key, while the new text goes into
        // m_ShortName. Mixing the two up would show here because the key carries a prefix the MAC
        // lacks.
        EXPECT_EQ(std::string(name.m_DeviceName.c_str()), "key-" + Mac(2 + c.slot));
        EXPECT_EQ(QString::fromUtf8(name.m_ShortName.c_str()), QStringLiteral("Läufer Rechts"));
        EXPECT_EQ(name.m_DeviceKind, 0);
        if (c.writes == 2)
        {
            EXPECT_EQ(sets[before + 1]->m_Type, tqMixerNS::eMixerParamType_HBFriendlyName);
        }
        EXPECT_EQ(m_pPage->GetSelectedTile(), tile);
    }
    // A tile whose slot matches no record writes nothing.
    ZCDeviceControl* tile = m_pPage->BankTile(0, 0);
    // No record lies in slot 6, so the page finds no device for this tile and has nothing to
    // address a write to.
    tile->SetSlotIndex(6);
    const size_t before = m_Wnd.m_Answers.Sets().size();
    emit tile->DeviceNameChanged();
    EXPECT_EQ(m_Wnd.m_Answers.Sets().size(), before);
}

// Identify takes two roads: a control surface tile writes a parameter to the engine, and a device
// tile asks the main window. The first surface tile and an empty bank tile ask nothing.
TEST_F(InventoryTabTest, IdentifyOfSurfacesAndDevices)
{
    Add(m_pInventory->m_IODevices, Device(ZSVNDevice::eKindIODevice, "Stage A", 2, 0, 0));
    Show();
    for (int i = 0; i < 4; ++i)
    {
        const size_t before = m_Wnd.m_Answers.Sets().size();
        m_pPage->IdentifyDevice(m_pPage->ControlTile(i));
        const auto sets = m_Wnd.m_Answers.Sets();
        ASSERT_EQ(sets.size() - before, i == 0 ? 0u : 1u) << i;
        if (i == 0)
            continue;
        const auto& record = static_cast<const tqMixerNS::ZSMixerParamIdentifySurface&>(*sets.back());
        EXPECT_EQ(record.m_Type, tqMixerNS::eMixerParamType_IdentifySurface);
        // The surface's ID is the tile's index, so tiles 1 to 3 ask for surfaces 1 to 3.
        EXPECT_EQ(record.m_SurfaceID, i);
        EXPECT_EQ(record.m_Value, 1);
    }
    // A device tile's identify asks the main window and starts the blink.
    emit m_pPage->BankTile(0, 0)->IdentifyButtonClicked();
    ASSERT_EQ(m_Wnd.m_Identifies.size(), 1u);
    EXPECT_EQ(m_Wnd.m_Identifies[0].mac, Mac(2));
    EXPECT_TRUE(m_Wnd.m_Identifies[0].on);
    // The tile starts to blink after the request has been accepted; the window's override answers
    // 0 for success.
    EXPECT_TRUE(m_pPage->BankTile(0, 0)->IsIdentifying());
    // The engine's answer for another I/O device reaches the tiles through the page.
    emit m_Signals.deviceIdentifyStateChanged(QString::fromStdString(Mac(9)), 0, true);
    // The state reported was for Mac(9) while Mac(2) was blinking: one device identifying ends the
    // blink on the other I/O tile.
    EXPECT_FALSE(m_pPage->BankTile(0, 0)->IsIdentifying());
    // An empty tile asks nothing.
    m_pPage->IdentifyDevice(m_pPage->BankTile(1, 5));
    EXPECT_EQ(m_Wnd.m_Identifies.size(), 1u);
}

// The text is split at the first " - " alone: "A - B - C" becomes the name "A" and the rest "B -
// C", and the rest is shown first. Text without a separator comes back unchanged. In the fourth
// case the remainder itself begins with " - ", and that is kept as it is.
TEST(LanPort, DisplayTextPutsTheNameLast)
{
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {{"A - B - C", "B - C - A"},
                 {"eth0 - Simulated NIC", "Simulated NIC - eth0"},
                 {"None", "None"},
                 {"eth0 -  - x", " - x - eth0"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ZCLanPort::DisplayText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

TEST_F(InventoryTabTest, TheLanComboListsTheInterfacesWithoutRaisingItsSignals)
{
    QComboBox* combo = m_pPage->LanCombo();
    // The spy is attached before the refresh, since filling a combo box normally moves its current
    // index and emits this signal. A listener would take that for a choice made by the user.
    QSignalSpy changes(combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
    m_Interfaces = QStringList{QStringLiteral("eth0 - First"), QStringLiteral("eth1 - Second"), QStringLiteral("None")};
    m_InterfaceCount = 3;
    m_CurrentInterface = 1;
    m_pPage->RefreshLanPortChoice();
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Second - eth1"));
    // The item shows the name last but keeps the engine's own wording as its data, so the choice
    // can be matched with what the engine reported.
    EXPECT_EQ(combo->currentData().toString(), QStringLiteral("eth1 - Second"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(combo->signalsBlocked());

    // No current interface: the first item.
    m_CurrentInterface = -1;
    m_pPage->RefreshLanPortChoice();
    EXPECT_EQ(combo->currentIndex(), 0);

    // A current index outside the list selects nothing: the first item stays.
    m_CurrentInterface = 5;
    m_pPage->RefreshLanPortChoice();
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->count(), 3);

    // Signals blocked before stay blocked.
    combo->blockSignals(true);
    m_pPage->RefreshLanPortChoice();
    EXPECT_TRUE(combo->signalsBlocked());
    combo->blockSignals(false);

    // An engine that reports more interfaces than the record holds, or none filled at all.
    for (int32_t count : {1000, -1})
    {
        // Replaces the fixture's answer, which stops at the names it has, with one whose count is
        // out of range in both directions.
        m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_SysInvNetworkInterfaces,
                                [count](tqMixerNS::ZSMixerParam& p) {
                                    auto& record = static_cast<tqMixerNS::ZSMixerParamNetworkInterfaces&>(p);
                                    record.m_Reserved = count;
                                    for (auto& name : record.m_Interfaces)
                                        std::memset(name, 'n', sizeof name);  // no terminator anywhere
                                    return 0;
                                });
        QStringList list;
        // Starts at a value the engine did not give, as the call is made directly and not through
        // the combo box.
        int current = 7;
        EXPECT_EQ(m_pPage->GetNetworkInterfaces(list, current), 0);
        // The count is brought into range before it is used: 1000 becomes the 32 names the record
        // holds, and -1 becomes none.
        EXPECT_EQ(list.size(), count < 0 ? 0 : 32) << count;
        if (!list.isEmpty())
        {
            // With no terminator the name has to end where its field ends. A plain C string read
            // would run on into whatever follows the last entry.
            EXPECT_EQ(list[31].size(), 512);
        }
    }
}

// The block must restore the state it found rather than simply unblock. If it unblocked, a block
// taken inside another one would end the outer one early.
TEST(ScopedSignalBlock, PutsBackThePreviousState)
{
    QObject object;
    for (bool before : {false, true})
    {
        object.blockSignals(before);
        {
            ZCScopedSignalBlock block(&object);
            EXPECT_TRUE(object.signalsBlocked());
        }
        EXPECT_EQ(object.signalsBlocked(), before);
    }
}

// Both boxes start on the middle of three items, so a step in either direction would show.
TEST_F(InventoryTabTest, KeysAndTheWheelNeverChangeTheLanOrSampleRateBoxes)
{
    m_Interfaces = QStringList{QStringLiteral("a - 1"), QStringLiteral("b - 2"), QStringLiteral("c - 3")};
    m_InterfaceCount = 3;
    m_CurrentInterface = 1;
    Show();
    m_pPage->SampleRateCombo()->addItems({QStringLiteral("44.1k"), QStringLiteral("48k"), QStringLiteral("96k")});
    m_pPage->SampleRateCombo()->setCurrentIndex(1);
    for (QComboBox* combo : {m_pPage->LanCombo(), m_pPage->SampleRateCombo()})
    {
        combo->setFocus();
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End})
        {
            QTest::keyClick(combo, key);
            EXPECT_EQ(combo->currentIndex(), 1) << combo->objectName().toStdString() << " " << key;
        }
        for (int delta : {120, -120})
        {
            // An angle delta of 120 is one notch of an ordinary wheel, and the sign gives the
            // direction. The event is sent straight to the combo box, so the pointer's real
            // position does not matter.
            QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(combo, &wheel);
            EXPECT_EQ(combo->currentIndex(), 1) << combo->objectName().toStdString();
        }
    }
    // The clock preference box is not watched.
    QComboBox* pref = m_pPage->SampleRatePrefCombo();
    pref->setFocus();
    pref->setCurrentIndex(0);
    QTest::keyClick(pref, Qt::Key_Down);
    // This is also the control for the test: an arrow key does move an ordinary combo box here, so
    // the standstill of the other two is the page's doing.
    EXPECT_EQ(pref->currentIndex(), 1);
}

// The result is the larger of the summed inputs and summed outputs, held between 6 and 128. An
// empty inventory gives 6. The three devices give 200 inputs against 50 outputs, which is cut to
// 128; negative counts add nothing.
TEST(InventoryNumbers, CalculateNumOfIOs)
{
    auto inventory =
        tqMixerNS::MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(tqMixerNS::eMixerParamType_AssignedInventory);
    EXPECT_EQ(ZCSystemInventoryTab::CalculateNumOfIOs(*inventory), 6u);
    const struct
    {
        int inputs, outputs;
    } devices[] = {{100, 20}, {100, 30}, {-5, -7}};
    for (const auto& d : devices)
    {
        ZSVNDevice device = Device(ZSVNDevice::eKindIODevice, "x", 1, 0, 0);
        F::SetInt(device, F::kInputCount, d.inputs);
        F::SetInt(device, F::kOutputCount, d.outputs);
        Add(inventory->m_IODevices, device);
    }
    EXPECT_EQ(ZCSystemInventoryTab::CalculateNumOfIOs(*inventory), 128u);
    // Shortening the count hides the other two records without clearing them, and they come back
    // into play below. With 2 inputs and 3 outputs the larger sum is 3, which is raised to 6.
    inventory->m_IODevices.m_Count = 1;
    F::SetInt(inventory->m_IODevices.m_Devices[0], F::kInputCount, 2);
    F::SetInt(inventory->m_IODevices.m_Devices[0], F::kOutputCount, 3);
    EXPECT_EQ(ZCSystemInventoryTab::CalculateNumOfIOs(*inventory), 6u);
    F::SetInt(inventory->m_IODevices.m_Devices[0], F::kOutputCount, 40);
    // The larger side is taken, not the total: 2 inputs against 40 outputs gives 40.
    EXPECT_EQ(ZCSystemInventoryTab::CalculateNumOfIOs(*inventory), 40u);
    // A count beyond the list is read no further than the list (the unused records count nothing).
    inventory->m_IODevices.m_Count = 1000;
    // The two hidden records are counted again: 2 + 100 = 102 inputs against 40 + 30 = 70 outputs.
    // Had the negative input count been subtracted, the result would be 97.
    EXPECT_EQ(ZCSystemInventoryTab::CalculateNumOfIOs(*inventory), 102u);

    // The lookup compares letter case too: the same address in capitals is not found and gives
    // -16001.
    ZSVNDevice out;
    EXPECT_EQ(ZCSystemInventoryTab::GetDeviceByMacAddress(QString::fromStdString(Mac(1)), inventory->m_IODevices, out),
              0);
    EXPECT_EQ(
        ZCSystemInventoryTab::GetDeviceByMacAddress(QStringLiteral("00:1D:C1:0A:00:01"), inventory->m_IODevices, out),
        -16001);
}

// I/O bank tiles are searched by key and by MAC, server tiles by MAC alone, and control tiles by
// neither. That is why "m3" finds the server while "k3", "m4" and "k4" find nothing. The match is
// case-sensitive, so "M1" fails.
TEST_F(InventoryTabTest, FindDeviceTileSearchesKeysFirstThenMacs)
{
    ZCDeviceControl* a3 = m_pPage->BankTile(0, 3);
    ZCDeviceControl* b1 = m_pPage->BankTile(1, 1);
    ZCDeviceControl* server = m_pPage->ServerTile(2);
    ZCDeviceControl* control = m_pPage->ControlTile(0);
    // b1's key equals a3's MAC: the key search of both banks comes before any MAC search.
    a3->SetMacAddressAndKey(QStringLiteral("m1"), QStringLiteral("k1"));
    b1->SetMacAddressAndKey(QStringLiteral("m2"), QStringLiteral("m1"));
    server->SetMacAddressAndKey(QStringLiteral("m3"), QStringLiteral("k3"));
    control->SetMacAddressAndKey(QStringLiteral("m4"), QStringLiteral("k4"));
    const struct
    {
        const char* key;
        IDeviceControl* tile;
    } cases[] = {{"k1", a3},      {"m1", b1},      {"m2", b1},    {"m3", server}, {"k3", nullptr},
                 {"m4", nullptr}, {"k4", nullptr}, {"", nullptr}, {"M1", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(m_pPage->FindDeviceTile(QString::fromLatin1(c.key)), c.tile) << c.key;
    // Uses the same search, so a key is enough to reach the tile and change its text.
    m_pPage->SetDeviceTileText(QStringLiteral("k1"), QStringLiteral("Renamed"));
    EXPECT_EQ(a3->GetDeviceName(), QStringLiteral("Renamed"));
}

TEST_F(InventoryTabTest, ControlTilesFromTheCreatedSurfaces)
{
    // Builds an answer for the created surfaces from name and ID pairs. The rows are captured by
    // value because the answer is called long after this call has ended.
    auto entries = [](std::vector<std::pair<const char*, int32_t>> rows) {
        return [rows](tqMixerNS::ZSMixerParam& p) {
            auto& record = static_cast<tqMixerNS::ZSMixerParamSurfaceTypes&>(p);
            record.m_Count = static_cast<uint32_t>(rows.size());
            // calloc zeroes the entries, so everything the loop does not set, such as the bytes
            // after a short name, is 0.
            record.m_pEntries = static_cast<tqMixerNS::ZSSurfaceTypeEntry*>(
                std::calloc(rows.size(), sizeof(tqMixerNS::ZSSurfaceTypeEntry)));
            for (size_t i = 0; i < rows.size(); ++i)
            {
                std::strcpy(record.m_pEntries[i].m_Name, rows[i].first);
                // The ID sits 388 bytes after the start of the name and is reached by offset.
                // memcpy writes it without assuming anything about the type or alignment at that
                // place.
                std::memcpy(record.m_pEntries[i].m_Name + 388, &rows[i].second, 4);
            }
            return 0;
        };
    };
    // The ID picks the tile. Of 1, 7 and -1, only 1 matches one of the four control tiles, so the
    // OSC and HUI entries must leave no trace.
    m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_CreatedSurfaceTypesInfo,
                            entries({{"MIDI", 1}, {"OSC", 7}, {"HUI", -1}}));
    m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_SurfaceStatus, [](tqMixerNS::ZSMixerParam& p) {
        auto& status = static_cast<tqMixerNS::ZSMixerParamSurfaceStatus&>(p);
        status.m_Status.assign("ON");
        status.m_State = 0x00ff00;
        return 0;
    });
    Show();
    ZCDeviceControl* midi = m_pPage->ControlTile(1);
    EXPECT_EQ(midi->GetDeviceName(), QStringLiteral("MIDI"));
    EXPECT_EQ(midi->StatusLabel()->text(), QStringLiteral("ON"));
    EXPECT_EQ(midi->GetImagePath(), QStringLiteral(":/Resources/Images/generic_control_device.png"));
    for (int i : {0, 2, 3})
        EXPECT_FALSE(m_pPage->ControlTile(i)->IsAssigned()) << i;

    // A driver that reports "N/A" gets the empty header; its name finds it.
    emit m_Signals.surfaceDriverStatusChanged(QStringLiteral("MIDI"), QStringLiteral("ON"), 0x00ff00, QString());
    // The "device" property on the header is what tells a used tile from an empty one: "controls"
    // for a working driver, "empty" once it reports "N/A".
    EXPECT_EQ(midi->HeaderFrame()->property("device").toString(), QStringLiteral("controls"));
    emit m_Signals.surfaceDriverStatusChanged(QStringLiteral("MIDI"), QStringLiteral("N/A"), 0x808080, QString());
    EXPECT_EQ(midi->GetOwnershipState(), 0);
    EXPECT_EQ(midi->HeaderFrame()->property("device").toString(), QStringLiteral("empty"));
    EXPECT_EQ(midi->StatusLabel()->text(), QStringLiteral("N/A"));
}

// Also the page's end while a tile still identifies: the tile's hide must not reach the page.
TEST_F(InventoryTabTest, AnInterfaceChoiceReachesTheMainWindowLater)
{
    // The page passes the choice on through the event loop, not within the signal. Right after the
    // emit the window has therefore heard nothing, and the wait below lets the queued call run.
    emit m_pPage->interfaceSelectionChanged(QStringLiteral("eth1 - Second"));
    EXPECT_TRUE(m_Wnd.m_InterfaceRequests.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_Wnd.m_InterfaceRequests.isEmpty(); }, 2000));
    EXPECT_EQ(m_Wnd.m_InterfaceRequests, QStringList{QStringLiteral("eth1 - Second")});
}

// Clicks the quit and rescan buttons with mouse events, then takes the set-up wizard away, and at
// the end checks that shutting down stops a tile that is still identifying.
TEST_F(InventoryTabTest, QuitRescanAndGoingDown)
{
    Show();
    QTest::mouseClick(m_pPage->QuitButton(), Qt::LeftButton);
    EXPECT_EQ(m_Wnd.m_Quits, 1);
    // The rescan's face is wordless: a user finds it by its caption, drawn light on it.
    QPushButton* rescan = nullptr;
    for (QPushButton* button : m_pPage->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("RESCAN"))
        {
            // A second match would make it unclear which button is being tested, so the search
            // goes on after the first hit instead of stopping there.
            ASSERT_EQ(rescan, nullptr) << "two buttons say RESCAN";
            rescan = button;
        }
    ASSERT_NE(rescan, nullptr);
    // Renders the button as it is drawn, since the text property alone would not show a caption
    // lost against its background. Pixels with a grey value above 180 of 255 count as light.
    const QImage face = rescan->grab().toImage();
    int light = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            light += qGray(face.pixel(x, y)) > 180 ? 1 : 0;
    EXPECT_GT(light, 20);  // the caption's strokes
    QTest::mouseClick(rescan, Qt::LeftButton);
    ASSERT_EQ(m_Wnd.m_Rescans.size(), 1u);
    EXPECT_TRUE(m_Wnd.m_Rescans[0]);  // the LAN port is not "None"
    // Without the set-up wizard the rescan button goes.
    m_Wnd.m_bWizard = false;
    m_pPage->RefreshPage();
    // isHidden() asks about the button's own state, where isVisible() would also be false just
    // because a parent was not on screen.
    EXPECT_TRUE(m_pPage->RescanButton()->isHidden());

    // Starts a blink without a request to the window, so that there is a running timer for
    // goingDown to stop.
    m_pPage->BankTile(0, 0)->SetIdentifyState(true);
    emit m_Signals.goingDown();
    EXPECT_FALSE(m_pPage->BankTile(0, 0)->IdentifyTimer()->isActive());
}

TEST_F(InventoryTabTest, OpeningAllIOPanelsGoesSlotBySlotThroughTheSettingsButtons)
{
    struct Placed
    {
        int kind;
        int n;  // the MAC's number
        int bank;
        int slot;
    };
    // These cases expect the order slot first, then bank. In the second one slot 0 of B gives 6,
    // slot 1 of A gives 4, and slot 3 gives 5 from A and then 7 from B, though the inventory lists
    // them as 7, 5, 6, 4.
    const int io = ZSVNDevice::eKindIODevice;
    const int host = ZSVNDevice::eKindHost;
    const struct
    {
        const char* name;
        std::vector<Placed> devices;
        int calls;
        std::vector<int> panels;  // the MACs' numbers, in order, over all calls
    } cases[] = {
        {"no devices", {}, 1, {}},
        // Slot by slot, bank A's tile before bank B's, whatever the inventory's order.
        {"I/O devices only", {{io, 7, 1, 3}, {io, 5, 0, 3}, {io, 6, 1, 0}, {io, 4, 0, 1}}, 1, {6, 4, 5, 7}},
        // A host in a bank slot has a settings button but no I/O panel.
        {"mixed kinds", {{host, 9, 1, 0}, {io, 2, 0, 0}, {host, 8, 0, 1}, {io, 3, 1, 1}}, 1, {2, 3}},
        // The engine brings an open panel forward: the page asks again each time.
        {"panels already open", {{io, 2, 0, 0}, {io, 3, 1, 7}}, 2, {2, 3, 2, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Swapping the record is enough, because the fixture's answer follows the pointer. No
        // change signal is sent, so the expected panels can only appear if the page reads the
        // inventory again when the windows are opened.
        m_pInventory = MakeSharedRecord<ZSMixerParamVeldranetInventory>(tqMixerNS::eMixerParamType_AssignedInventory);
        for (const Placed& d : c.devices)
            Add(d.kind == io ? m_pInventory->m_IODevices : m_pInventory->m_Hosts,
                Device(d.kind, "dev", d.n, d.bank, d.slot));
        // The window and the page are shared by all the cases, so the log is emptied before each
        // one.
        m_Wnd.m_Panels.clear();
        // Reached by name, as nothing in the page calls it; the page was never shown, so the
        // tiles are made and filled on the way.
        for (int i = 0; i < c.calls; ++i)
            ASSERT_TRUE(QMetaObject::invokeMethod(m_pPage.get(), "OpenAllIOWindows"));
        std::vector<std::string> expected;
        for (int n : c.panels)
            expected.push_back(Mac(n) + "/0");
        EXPECT_EQ(m_Wnd.m_Panels, expected);
    }
}

// Sends a hidden page a whole set of engine reports, checks that they make no widget and cause no
// read, and then checks that the first show presents them.
TEST_F(InventoryTabTest, WhatTheEngineTellsAHiddenPageShowsWhenItsFormIsMadeAtTheFirstShow)
{
    Add(m_pInventory->m_IODevices, Device(ZSVNDevice::eKindIODevice, "Stage A", 2, 0, 0));
    emit m_Signals.inventoryChanged();
    emit m_Signals.srModeChanged(1);
    emit m_Signals.enableSRPrefCB(false);
    emit m_Signals.AudioParamsChanged();
    emit m_Signals.userSRChanged(96000);
    emit m_Signals.networkInterfaceChanged(QStringLiteral("None"));
    // The link poll of a page never shown: no labels to set and no server tiles to read for.
    m_pPage->LinkTimer()->stop();
    QMetaObject::invokeMethod(m_pPage->LinkTimer(), "timeout", Qt::DirectConnection);
    EXPECT_TRUE(m_pPage->LinkTimer()->isActive());
    EXPECT_EQ(Reads(tqMixerNS::eMixerParamType_AssignedInventory), 0);
    EXPECT_EQ(Reads(tqMixerNS::eMixerParamType_SysInvLinkSpeed), 0);
    // A page not yet shown has no child widgets at all, so the reports above had to be kept in the
    // page itself.
    EXPECT_TRUE(m_pPage->findChildren<QWidget*>().isEmpty()) << "nothing of the form is made before the page shows";
    EXPECT_EQ(m_pPage->objectName(), QStringLiteral("UISystemInventoryTab"));

    // The engine answers neither the clock preference nor the user's rate when the page shows:
    // what it reported before is what the page shows.
    Show();
    QComboBox* preference = m_pPage->SampleRatePrefCombo();
    EXPECT_TRUE(preference->isVisible());
    // Mode 1 reads "MASTER" and leaves the sample rate box usable; mode 0, sent further down,
    // reads "SLAVE" and disables it.
    EXPECT_EQ(preference->currentText(), QStringLiteral("MASTER"));
    // This follows enableSRPrefCB(false), which arrived before the box existed. Had the page not
    // kept it, the box would be enabled here.
    EXPECT_FALSE(preference->isEnabled());
    EXPECT_TRUE(m_pPage->SampleRateCombo()->isEnabled());
    // The combo box follows the engine's answer at the show, while the link label follows the
    // "None" reported earlier. That is why a real port stands beside "Invalid".
    EXPECT_EQ(m_pPage->LanCombo()->currentData(Qt::UserRole).toString(), QStringLiteral("eth0 - Simulated NIC"));
    EXPECT_EQ(m_pPage->LinkStatusLabel()->text(), QStringLiteral("Invalid"));
    EXPECT_EQ(m_pPage->LinkStatusLabel()->styleSheet(), ZCSystemInventoryTab::LinkAlertStyle());
    EXPECT_EQ(m_pPage->BankTile(0, 0)->GetDeviceName(), QStringLiteral("Stage A"));
    EXPECT_EQ(m_pPage->findChildren<QComboBox*>(QStringLiteral("cbLan")).size(), 1);

    // Made once: a later show makes nothing again, and a shown page follows the engine at once.
    m_pPage->hide();
    Show();
    // A second box of the same name would mean that the form had been made again on top of the
    // first one.
    EXPECT_EQ(m_pPage->findChildren<QComboBox*>(QStringLiteral("cbLan")).size(), 1);
    emit m_Signals.srModeChanged(0);
    EXPECT_EQ(preference->currentText(), QStringLiteral("SLAVE"));
    EXPECT_FALSE(m_pPage->SampleRateCombo()->isEnabled());
}

// Compares a page whose form is made at the first show with one whose form is made at once. Layout
// and tab order have to agree, so making the form late must change nothing the user can see or tab
// through.
TEST(InventoryFormTest, AFormMadeAtTheFirstShowStandsAsOneMadeWithThePage)
{
    ZCRecordingMainWnd wnd;
    ZCFormPair<ZCSystemInventoryTab> pair([&](QWidget* window) {
        // Built with no notification object, which the page has to cope with.
        return new ZCSystemInventoryTab(&wnd, nullptr, QStringLiteral("FOH"), 1120, 693, window);
    });
    // Checked before the show; if the late page already had its form, the comparison would set two
    // early ones against each other and prove nothing.
    EXPECT_FALSE(pair.Late()->FormMade());
    pair.Show();
    ASSERT_TRUE(pair.WaitForExposed());
    ASSERT_TRUE(pair.Late()->FormMade());
    EXPECT_TRUE(pair.Late()->QuitButton()->isVisible());
    EXPECT_EQ(FormLayout(pair.Late()), FormLayout(pair.Eager()));
    const std::vector<std::string> order = pair.LateTabOrder();
    EXPECT_EQ(order, pair.EagerTabOrder());
    // Guards the index used below and rules out two empty tab orders passing as equal.
    ASSERT_GT(order.size(), 3u);
    EXPECT_EQ(order[1], "cbLan");
    EXPECT_EQ(std::count(order.begin(), order.end(), "after"), 1);
    // The form's own widgets come before the button made after the page.
    EXPECT_LT(std::find(order.begin(), order.end(), "m_pQuitBtn"), std::find(order.begin(), order.end(), "after"));
}

}  // namespace
