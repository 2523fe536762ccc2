// The firmware-update dialog against a main window whose answers each test scripts: the failure
// answers (newer firmware, several storage devices, any other), the storage question, identify,
// list runs with their progress record, and the keys and clicks the dialog handles itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

#include "zcfakemainwnd.h"
#include "zcfwupdatedlg.h"
#include "zcmainwndevents.h"
#include "zcqtwarnings.h"
#include "zcrecordbytes.h"
#include "zcscripteddialogs.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsreflashvndevicesmessage.h"
#include "zsstoragedeviceforreflash.h"
#include "zsvndevicefields.h"

using namespace tqMixerNS;
namespace Field = tqMixerNS::VNDeviceField;

namespace {

const char* const kDialogIO = "00:1d:c1:0a:00:01";
const char* const kDialogIO2 = "00:1d:c1:0a:00:02";
const char* const kDialogServer = "00:1d:c1:0a:00:07";

struct ZSDevice
{
    int kind;
    std::string mac;
    bool connected = true;
    bool listReady = true;
    std::string firmware = "1.2.0";
    std::string vendor = "Tarno";
};

// Answers the dialog's reads from a device list and records its starts and commands.
class ZCFirmwareWnd : public ZCFakeMainWnd
{
public:
    struct ZSStart
    {
        std::string mac;
        int kind;
        int storage;
        bool option;
    };

    int GetMixerParam(ZSMixerParam* param) override
    {
        switch (param->m_Type)
        {
        case eMixerParamType_FullInventory:
        case eMixerParamType_AssignedInventory:
        {
            if (m_InventoryResult != 0)
                return m_InventoryResult;
            auto* inventory = static_cast<ZSMixerParamVeldranetInventory*>(param);
            for (const ZSDevice& d : m_Devices)
            {
                ZSVNInventory* list = inventory->GetList(d.kind);
                ZSVNDevice& r = list->m_Devices[list->m_Count++];
                r.m_Kind = d.kind;
                std::strncpy(r.m_MAC, d.mac.c_str(), sizeof r.m_MAC - 1);
                std::strncpy(r.m_Name, ("Dev " + d.mac.substr(15)).c_str(), sizeof r.m_Name - 1);
                std::strncpy(r.m_Vendor, d.vendor.c_str(), sizeof r.m_Vendor - 1);
                std::strncpy(r.m_Model, "IO-64", sizeof r.m_Model - 1);
                std::strncpy(r.m_FirmwareVersion, d.firmware.c_str(), sizeof r.m_FirmwareVersion - 1);
                Field::SetByte(r, Field::kConnected, d.connected ? 1 : 0);
                Field::SetByte(r, Field::kDriverPresent, d.listReady ? 1 : 0);
            }
            return 0;
        }
        case eMixerParamType_IdentifyDevice:
            static_cast<ZSMixerParamIdentifyDevice*>(param)->m_Value = m_bIdentifying ? 1 : 0;
            return 0;
        case eMixerParamType_SysInvNewFirmwareVersion:
        {
            auto* version = static_cast<ZSMixerParamStr*>(param);
            if (!m_VersionResults.empty())
            {
                const int result = m_VersionResults.front();
                m_VersionResults.pop_front();
                if (result != 0)
                    return result;
            }
            version->m_Str = "1.3.0";
            return 0;
        }
        default:
            return 0;
        }
    }
    int SendMixerCommand(ZSMixerCommand* command) override
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(command);
        m_Commands.emplace_back(bytes, bytes + command->m_Size);
        return 0;
    }
    ZTErr StartFirmwareUpdate(const std::string& mac, uint8_t kind, int storage, bool option) override
    {
        m_Starts.push_back({mac, kind, storage, option});
        if (m_StartAnswers.empty())
            return 0;
        const int answer = m_StartAnswers.front();
        m_StartAnswers.pop_front();
        return static_cast<ZTErr>(answer);
    }
    int GetStorageDevicesForReflash(const std::string&, std::vector<ZSStorageDeviceForReflash>& list) override
    {
        list = m_Storage;
        return 0;
    }
    int SetDeviceIdentifyState(const std::string& mac, int, bool on) override
    {
        m_Identifies.emplace_back(mac, on);
        return 0;
    }

    // The commands of one type that were sent.
    std::vector<std::vector<uint8_t>> Sent(int32_t type) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& c : m_Commands)
        {
            int32_t t = 0;
            std::memcpy(&t, &c[20], 4);
            if (t == type)
                out.push_back(c);
        }
        return out;
    }

    std::vector<ZSDevice> m_Devices;
    int m_InventoryResult = 0;
    std::deque<int> m_VersionResults;
    bool m_bIdentifying = false;
    std::vector<ZSStorageDeviceForReflash> m_Storage;
    std::deque<int> m_StartAnswers;
    std::vector<ZSStart> m_Starts;
    std::vector<std::vector<uint8_t>> m_Commands;
    std::vector<std::pair<std::string, bool>> m_Identifies;
};

// What the main window emits, for the dialog to follow: its own notification object.
using ZCSignalSource = ZCMainWndEvents;

ZSStorageDeviceForReflash Storage(const char* name, const char* type, const char* description, int index)
{
    ZSStorageDeviceForReflash s;
    s.m_Name = name;
    s.m_Type = type;
    s.m_Description = description;
    s.m_Index = index;
    return s;
}

class FWUpdateDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Wnd.m_Devices = {{0, kDialogIO}, {0, kDialogIO2}, {3, kDialogServer}};
        m_pDialog = std::make_unique<ZCFWUpdateDlg>(&m_Wnd, &m_Source, nullptr);
        ZCFWUpdateDlg::SetStorageQuestion([this](QWidget*, const QStringList& lines, QString& chosen) {
            m_Questions.push_back(lines);
            if (m_Choice < 0)
                return false;
            chosen = lines.value(m_Choice);
            return true;
        });
    }
    void TearDown() override { ZCFWUpdateDlg::SetStorageQuestion(nullptr); }

    QPushButton* Button(const char* name) { return m_pDialog->findChild<QPushButton*>(name); }
    void Open(const char* mac, int kind)
    {
        m_pDialog->SetDevice(mac, static_cast<uint32_t>(kind), false, false, "1.3.0");
        m_pDialog->show();
    }
    void ClickUpdate() { QTest::mouseClick(Button("m_pUpdateBtn"), Qt::LeftButton); }

    ZCFirmwareWnd m_Wnd;
    ZCSignalSource m_Source;
    std::unique_ptr<ZCFWUpdateDlg> m_pDialog;
    std::vector<QStringList> m_Questions;
    int m_Choice = 0;
};

TEST_F(FWUpdateDlgTest, ShowsTheDeviceAndStartsWithItsKind)
{
    Open(kDialogIO, 0);
    auto* table = m_pDialog->findChild<QTableWidget*>("m_pDeviceInfoTabel");
    ASSERT_NE(table, nullptr);
    const char* const labels[] = {
        "", "Manufacturer:", "Model:", "Mac address:", "Firmware version:", "New Firmware version:"};
    const char* const values[] = {"", "Tarno", "IO-64", "00:1D:C1:0A:00:01", "1.2.0", "1.3.0"};
    for (int row = 0; row < 6; ++row)
    {
        EXPECT_EQ(table->item(row, 0)->text(), labels[row]) << row;
        EXPECT_EQ(table->item(row, 1)->text(), values[row]) << row;
    }
    EXPECT_TRUE(Button("m_pIDButton")->isVisible());
    EXPECT_EQ(m_pDialog->size(), QSize(410, 364));
    ClickUpdate();
    ASSERT_EQ(m_Wnd.m_Starts.size(), 1u);
    EXPECT_EQ(m_Wnd.m_Starts[0].mac, kDialogIO);
    EXPECT_EQ(m_Wnd.m_Starts[0].kind, 0);
    EXPECT_EQ(m_Wnd.m_Starts[0].storage, -1);
    EXPECT_TRUE(m_pDialog->IsUpdateInProgress());
    for (const char* name : {"m_pUpdateBtn", "m_pCancelBtn", "m_pIDButton"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    // The identify blinking is switched off before the update.
    ASSERT_EQ(m_Wnd.m_Identifies.size(), 1u);
    EXPECT_FALSE(m_Wnd.m_Identifies[0].second);
    // A second press while busy starts nothing.
    m_pDialog->findChild<QPushButton*>("m_pUpdateBtn")->click();
    EXPECT_EQ(m_Wnd.m_Starts.size(), 1u);
}

// A device the console knows no manufacturer, model or firmware version of says so in the field
// rather than leave it blank.
TEST_F(FWUpdateDlgTest, AnUnknownManufacturerIsSaidSo)
{
    ZSDevice bare{0, kDialogIO};
    bare.vendor.clear();
    bare.firmware.clear();
    m_Wnd.m_Devices = {bare};
    Open(kDialogIO, 0);
    auto* table = m_pDialog->findChild<QTableWidget*>("m_pDeviceInfoTabel");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->item(1, 1)->text(), "N/A");
    EXPECT_EQ(table->item(2, 1)->text(), "IO-64");
    EXPECT_EQ(table->item(4, 1)->text(), "N/A");
    EXPECT_EQ(table->item(0, 1)->text(), "");
}

// The dialog's style sheets hold properties Qt knows: shown, it prints no warning about them.
TEST_F(FWUpdateDlgTest, ItsStyleSheetsHoldOnlyPropertiesQtKnows)
{
    ZCQtWarnings warnings;
    Open(kDialogIO, 0);
    QApplication::processEvents();
    m_pDialog->grab();
    EXPECT_FALSE(warnings.Contains(QStringLiteral("Unknown property")));
}

TEST_F(FWUpdateDlgTest, AnOfflineDeviceIsNotStarted)
{
    m_Wnd.m_Devices[0].connected = false;
    Open(kDialogIO, 0);
    ClickUpdate();
    EXPECT_TRUE(m_Wnd.m_Starts.empty());
    EXPECT_EQ(m_pDialog->GetStatusText(), "Device is not online.");
    // Back on the network (the assigned inventory says so): the update starts.
    m_Wnd.m_Devices[0].connected = true;
    emit m_Source.inventoryChanged();
    ClickUpdate();
    EXPECT_EQ(m_Wnd.m_Starts.size(), 1u);
}

TEST_F(FWUpdateDlgTest, NewerFirmwareOutsideAListAsksOnce)
{
    Open(kDialogIO, 0);
    ClickUpdate();
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption("No");
    emit m_Source.FWUpgradeStatus(-2, "Device firmware 2.0 is newer than 1.3.0");
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    const ZSShownMsgBox& box = dialogs.MsgBoxes()[0];
    EXPECT_EQ(box.text, "Device firmware 2.0 is newer than 1.3.0");
    EXPECT_EQ(box.captions, (QStringList{"Yes", "No"}));
    EXPECT_EQ(box.defaultIndex, 0);
    EXPECT_EQ(box.escapeIndex, 1);
    EXPECT_EQ(box.iconType, 3);
    // "No": idle, the retry look, nothing started again.
    EXPECT_EQ(m_Wnd.m_Starts.size(), 1u);
    EXPECT_FALSE(m_pDialog->IsUpdateInProgress());
    EXPECT_EQ(m_pDialog->GetStatusText(), "Failed. Device FW version is higher");
    EXPECT_TRUE(Button("m_pUpdateBtn")->styleSheet().contains("fw_retry_off.png"));
    EXPECT_TRUE(Button("m_pUpdateBtn")->isEnabled());

    // "Yes": the same device is started once more, which the console takes as the downgrade.
    ClickUpdate();
    dialogs.ClickMsgBoxCaption("Yes");
    emit m_Source.FWUpgradeStatus(-2, "newer");
    ASSERT_EQ(m_Wnd.m_Starts.size(), 3u);
    EXPECT_EQ(m_Wnd.m_Starts[2].mac, kDialogIO);
    EXPECT_TRUE(m_pDialog->IsUpdateInProgress());
    EXPECT_EQ(dialogs.MsgBoxes().size(), 2u);
}

TEST_F(FWUpdateDlgTest, AnImmediateNewerFirmwareAnswerIsHandledAsItsReport)
{
    Open(kDialogIO, 0);
    m_Wnd.m_StartAnswers = {-2};
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption("Yes");
    ClickUpdate();
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Failed. Device FW version is higher");
    EXPECT_EQ(m_Wnd.m_Starts.size(), 2u);
    EXPECT_TRUE(m_pDialog->IsUpdateInProgress());
}

TEST_F(FWUpdateDlgTest, OtherFailuresShowTheEnginesWholeText)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    Open(kDialogIO, 0);
    ClickUpdate();
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption("Ok");
    emit m_Source.FWUpgradeStatus(-5, "Flash write failed\nat block 7");
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Flash write failed\nat block 7");
    EXPECT_EQ(dialogs.MsgBoxes()[0].captions, QStringList{"Ok"});
    EXPECT_EQ(m_pDialog->GetStatusText(), "Flash write failed");
    EXPECT_FALSE(m_pDialog->IsUpdateInProgress());
    // The log keeps the failure with the console's whole text, as a failure.
    const auto records = log.Records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& r) {
        return r.m_Level == 6 &&
               r.m_Text == "the firmware update of 00:1d:c1:0a:00:01 failed (-5): Flash write failed at block 7";
    }));

    // A start the console refuses at once is a failure of its own.
    m_Wnd.m_StartAnswers = {-29};
    ClickUpdate();
    EXPECT_TRUE(log.Contains("the firmware update of 00:1d:c1:0a:00:01 could not start: -29"));
}

TEST_F(FWUpdateDlgTest, ServerStorageIsAskedOnlyWhenThereIsAChoice)
{
    struct Case
    {
        std::vector<ZSStorageDeviceForReflash> storage;
        int choice;  // -1 cancels the question
        int questions;
        int starts;
        int storageIndex;  // of the start
    };
    const Case cases[] = {
        {{}, 0, 0, 1, -1},
        {{Storage("sda", "ATA", "Disk", 0)}, 0, 0, 1, -1},
        {{Storage("sda", "ATA", "Disk", 4), Storage("sdb", "USB Storage", "Stick", 9)}, 1, 1, 1, 9},
        {{Storage("sda", "ATA", "Disk", 4), Storage("sdb", "USB Storage", "Stick", 9)}, -1, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        m_Wnd.m_Starts.clear();
        m_Questions.clear();
        m_Wnd.m_Storage = c.storage;
        m_Choice = c.choice;
        Open(kDialogServer, 3);
        EXPECT_FALSE(Button("m_pIDButton")->isVisible());
        ClickUpdate();
        EXPECT_EQ(static_cast<int>(m_Questions.size()), c.questions) << c.storage.size();
        ASSERT_EQ(static_cast<int>(m_Wnd.m_Starts.size()), c.starts) << c.storage.size();
        if (c.starts == 1)
        {
            EXPECT_EQ(m_Wnd.m_Starts[0].storage, c.storageIndex) << c.storage.size();
        }
        if (m_pDialog->IsUpdateInProgress())
            emit m_Source.FWUpgradeStatus(100, "done");
    }
    ASSERT_EQ(m_Questions.size(), 1u);
    EXPECT_EQ(m_Questions[0], (QStringList{"[ATA] Disk (sda)", "[USB Storage] Stick (sdb)"}));
}

TEST_F(FWUpdateDlgTest, SeveralDrivesAskAndStartAgainOnTheChosenOne)
{
    m_Wnd.m_Storage = {Storage("sda", "ATA", "Disk", 0), Storage("sdb", "SCSI", "Array", 1),
                       Storage("sdc", "Tape", "Old", 2)};
    m_Wnd.m_StartAnswers = {-3};
    m_Choice = 2;
    Open(kDialogServer, 3);
    // The device list changed between the first look and the start: the answer asks again.
    m_Wnd.m_Storage.resize(1);
    ClickUpdate();
    ASSERT_EQ(m_Wnd.m_Starts.size(), 1u);
    EXPECT_FALSE(m_pDialog->IsUpdateInProgress());
    m_Wnd.m_Storage = {Storage("sda", "ATA", "Disk", 0), Storage("sdb", "SCSI", "Array", 1),
                       Storage("sdc", "Tape", "Old", 2)};
    emit m_Source.FWUpgradeStatus(-3, "several drives");
    ASSERT_EQ(m_Questions.size(), 2u);
    EXPECT_EQ(m_Questions[1].value(2), "[] Old (sdc)");  // an unknown type reads empty
    ASSERT_EQ(m_Wnd.m_Starts.size(), 2u);
    EXPECT_EQ(m_Wnd.m_Starts[1].storage, 2);
    EXPECT_TRUE(m_pDialog->IsUpdateInProgress());

    // With nothing to choose from, the failure stays: no question, no start.
    m_Wnd.m_Storage.clear();
    emit m_Source.FWUpgradeStatus(-3, "several drives");
    EXPECT_EQ(m_Questions.size(), 2u);
    EXPECT_EQ(m_Wnd.m_Starts.size(), 2u);
    EXPECT_FALSE(m_pDialog->IsUpdateInProgress());
}

TEST_F(FWUpdateDlgTest, TheEndSendsDoneAndSwapsTheButtons)
{
    Open(kDialogIO, 0);
    QSignalSpy success(m_pDialog.get(), &ZCFWUpdateDlgBase::FWUpdateSuccessful);
    ClickUpdate();
    emit m_Source.FWUpgradeStatus(50, "Writing");
    EXPECT_EQ(m_pDialog->GetProgress(), 50);
    emit m_Source.FWUpgradeStatus(100, "Firmware update complete.\nRestarting");
    EXPECT_EQ(m_pDialog->GetProgress(), 100);
    EXPECT_EQ(m_pDialog->GetStatusText(), "Firmware update complete.\nRestarting");
    EXPECT_TRUE(Button("m_pDoneBtn")->isVisible());
    EXPECT_FALSE(Button("m_pUpdateBtn")->isVisible());
    EXPECT_FALSE(Button("m_pCancelBtn")->isVisible());
    // The end asks the console to rescan its firmware folder, with the very record the folder
    // watch sends, so the console sees one command either way.
    ASSERT_EQ(m_Wnd.Sent(4010).size(), 1u);
    const ZSMixerCommand rescan(4010);
    const auto* rescanBytes = reinterpret_cast<const uint8_t*>(&rescan);
    EXPECT_EQ(m_Wnd.Sent(4010)[0], std::vector<uint8_t>(rescanBytes, rescanBytes + sizeof rescan));
    ASSERT_EQ(success.count(), 1);
    EXPECT_EQ(success[0][0].toString(), kDialogIO);
    EXPECT_FALSE(success[0][2].toBool());
    // Done closes and tells the window.
    QSignalSpy hiding(m_pDialog.get(), &ZCFWUpdateDlgBase::fwDialogHiding);
    QTest::mouseClick(Button("m_pDoneBtn"), Qt::LeftButton);
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_EQ(hiding.count(), 1);
}

// The console reports the device with the firmware just written once the update ends: the dialog
// shows that version, and a failed update leaves the one the device still runs.
TEST_F(FWUpdateDlgTest, TheEndShowsTheVersionTheDeviceNowRuns)
{
    const struct
    {
        const char* label;
        int status;
        const char* text;
        const char* shown;
    } ends[] = {{"complete", 100, "Firmware update complete.", "1.3.0"},
                {"failed", -1, "Flash write failed.", "1.2.0"}};
    for (const auto& end : ends)
    {
        SCOPED_TRACE(end.label);
        for (ZSDevice& d : m_Wnd.m_Devices)
            d.firmware = "1.2.0";
        Open(kDialogIO, 0);
        auto* table = m_pDialog->findChild<QTableWidget*>("m_pDeviceInfoTabel");
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->item(4, 1)->text(), "1.2.0");
        ClickUpdate();
        if (end.status == 100)
            for (ZSDevice& d : m_Wnd.m_Devices)
                d.firmware = "1.3.0";
        ZCScriptedDialogs boxes;  // a failure is told in a box
        if (end.status < 0)
            boxes.ClickMsgBoxCaption(QStringLiteral("Ok"));
        emit m_Source.FWUpgradeStatus(end.status, end.text);
        EXPECT_EQ(table->item(4, 1)->text(), end.shown);
        EXPECT_EQ(table->item(5, 1)->text(), "1.3.0");
    }
}

TEST_F(FWUpdateDlgTest, IdentifyFollowsTheConsolesAnswer)
{
    Open(kDialogIO, 0);
    QPushButton* id = Button("m_pIDButton");
    QTest::mouseClick(id, Qt::LeftButton);
    ASSERT_EQ(m_Wnd.m_Identifies.size(), 1u);
    EXPECT_TRUE(m_Wnd.m_Identifies[0].second);
    EXPECT_FALSE(id->isChecked());                                  // not before the console says so
    emit m_Source.deviceIdentifyStateChanged(kDialogIO2, 0, true);  // another device
    EXPECT_FALSE(m_pDialog->IsIdentifying());
    emit m_Source.deviceIdentifyStateChanged(kDialogIO, 3, true);  // another kind
    EXPECT_FALSE(m_pDialog->IsIdentifying());
    emit m_Source.deviceIdentifyStateChanged(kDialogIO, 0, true);
    EXPECT_TRUE(m_pDialog->IsIdentifying());
    EXPECT_TRUE(id->isChecked());
    EXPECT_EQ(m_pDialog->IdentifyTimer()->interval(), 1000);
    ASSERT_TRUE(m_pDialog->IdentifyTimer()->isActive());
    m_pDialog->OnIdentifyTimerTimeOut();
    EXPECT_FALSE(id->isChecked());  // it blinks
    // Closing switches the blinking off.
    QTest::mouseClick(Button("m_pCancelBtn"), Qt::LeftButton);
    ASSERT_EQ(m_Wnd.m_Identifies.size(), 2u);
    EXPECT_FALSE(m_Wnd.m_Identifies[1].second);
}

TEST_F(FWUpdateDlgTest, EscapeIsSwallowedWhileBusyAndDoubleClickCopiesTheMAC)
{
    Open(kDialogIO, 0);
    ClickUpdate();
    QTest::keyClick(m_pDialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_pDialog->isVisible());
    QTest::mouseDClick(m_pDialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(QApplication::clipboard()->text(), "00:1D:C1:0A:00:01");
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption("Ok");
    emit m_Source.FWUpgradeStatus(-1, "x");  // any failure ends busy
    QSignalSpy hiding(m_pDialog.get(), &ZCFWUpdateDlgBase::fwDialogHiding);
    QTest::keyClick(m_pDialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_EQ(hiding.count(), 1);
}

// The list run: each step from the event loop, results 0 updated, 1 failed, 2 skipped, a progress
// record after each device, the dialog hidden after the last.
TEST_F(FWUpdateDlgTest, AListRunRecordsEachDeviceAndHidesAtTheEnd)
{
    m_Wnd.m_Devices = {{0, kDialogIO}, {0, kDialogIO2, true, false}, {3, kDialogServer}};
    auto message = std::make_shared<ZSReflashVNDevicesMessage>();
    const uint8_t macs[4][6] = {{0x00, 0x1d, 0xc1, 0x0a, 0x00, 0x01},
                                {0x00, 0x1d, 0xc1, 0x0a, 0x00, 0x09},   // not in the inventory
                                {0x00, 0x1d, 0xc1, 0x0a, 0x00, 0x02},   // not ready for a list update
                                {0x00, 0x1d, 0xc1, 0x0a, 0x00, 0x07}};  // the server
    const int32_t kinds[4] = {0, 0, 0, 3};
    for (int i = 0; i < 4; ++i)
    {
        std::memcpy(&message->m_Devices[i * 10], macs[i], 6);
        std::memcpy(&message->m_Devices[i * 10 + 6], &kinds[i], 4);
    }
    message->m_DeviceCount = 4;
    m_pDialog->show();
    QSignalSpy hiding(m_pDialog.get(), &ZCFWUpdateDlgBase::fwDialogHiding);
    ZCScriptedDialogs dialogs;  // a list run asks nothing: any box fails the test

    m_pDialog->ReflashDevices(message);
    EXPECT_TRUE(m_pDialog->IsMultiDeviceMode());
    EXPECT_TRUE(m_Wnd.m_Starts.empty());  // the first step waits for the event loop
    QCoreApplication::processEvents();
    ASSERT_EQ(m_Wnd.m_Starts.size(), 1u);
    EXPECT_EQ(m_Wnd.m_Starts[0].mac, kDialogIO);
    EXPECT_EQ(m_pDialog->findChild<QLabel*>("m_pMultiProgressLabel")->text(),
              "Updating firmware on 1 out of 4 devices");
    emit m_Source.FWUpgradeStatus(100, "done");
    // Between two devices no update runs, but the run still holds the dialog.
    EXPECT_TRUE(m_pDialog->IsUpdateInProgress());
    // The two devices that are not eligible are skipped on the way to the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Wnd.m_Starts.size() >= 2; }, 2000));
    ASSERT_EQ(m_Wnd.m_Starts.size(), 2u);
    EXPECT_EQ(m_Wnd.m_Starts[1].mac, kDialogServer);
    EXPECT_EQ(m_Wnd.m_Starts[1].kind, 3);
    // A newer firmware in a list run is started again at once.
    emit m_Source.FWUpgradeStatus(-2, "newer");
    ASSERT_EQ(m_Wnd.m_Starts.size(), 3u);
    emit m_Source.FWUpgradeStatus(100, "done");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_pDialog->isVisible(); }, 2000));
    EXPECT_FALSE(m_pDialog->IsMultiDeviceMode());
    EXPECT_FALSE(m_pDialog->IsUpdateInProgress());
    EXPECT_EQ(hiding.count(), 1);
    EXPECT_TRUE(dialogs.MsgBoxes().empty());

    const auto records = m_Wnd.Sent(4039);
    ASSERT_EQ(records.size(), 4u);
    const std::vector<int32_t> finalResults = {0, 2, 2, 0};
    for (std::size_t r = 0; r < records.size(); ++r)
    {
        EXPECT_EQ(records[r].size(), 1989u);
        EXPECT_EQ(ValueAt<int32_t>(records[r], 1725), 4);
        EXPECT_EQ(ValueAt<int32_t>(records[r], 1985), static_cast<int32_t>(r + 1));
        EXPECT_EQ(ValueAt<int32_t>(records[r], 1729 + 4 * r), finalResults[r]) << r;
    }
    EXPECT_EQ(std::memcmp(&records[3][1085 + 30], macs[3], 6), 0);
    EXPECT_EQ(ValueAt<int32_t>(records[3], 1085 + 36), 3);
}

TEST_F(FWUpdateDlgTest, AListRunCountsFailedReadsAndStartsAsFailures)
{
    auto message = std::make_shared<ZSReflashVNDevicesMessage>();
    const uint8_t mac[6] = {0x00, 0x1d, 0xc1, 0x0a, 0x00, 0x07};
    const int32_t server = 3;
    for (int i = 0; i < 3; ++i)
    {
        std::memcpy(&message->m_Devices[i * 10], mac, 6);
        std::memcpy(&message->m_Devices[i * 10 + 6], &server, 4);
    }
    message->m_DeviceCount = 3;
    m_pDialog->show();
    m_Wnd.m_VersionResults = {-7};     // device 1: the version read fails
    m_Wnd.m_StartAnswers = {-29, -3};  // device 2: the start is refused; 3: several drives, none to choose
    m_pDialog->ReflashDevices(message);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_pDialog->isVisible(); }, 2000));
    EXPECT_FALSE(m_pDialog->isVisible());
    const auto records = m_Wnd.Sent(4039);
    ASSERT_EQ(records.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ValueAt<int32_t>(records.back(), 1729 + 4 * i), 1) << i;
    EXPECT_EQ(m_Wnd.m_Starts.size(), 2u);
}

// Closed between two devices, the dialog follows no more reports: the run ends there instead of
// holding the dialog for good, and the next device is not started.
TEST_F(FWUpdateDlgTest, ClosingTheDialogEndsAListRun)
{
    auto message = std::make_shared<ZSReflashVNDevicesMessage>();
    const uint8_t mac[6] = {0x00, 0x1d, 0xc1, 0x0a, 0x00, 0x01};
    for (int i = 0; i < 2; ++i)
        std::memcpy(&message->m_Devices[i * 10], mac, 6);
    message->m_DeviceCount = 2;
    m_pDialog->show();
    m_pDialog->ReflashDevices(message);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_Wnd.m_Starts.size(), 1u);
    emit m_Source.FWUpgradeStatus(100, "done");
    QTest::mouseClick(Button("m_pDoneBtn"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_FALSE(m_pDialog->IsMultiDeviceMode());
    EXPECT_FALSE(m_pDialog->IsUpdateInProgress());
    EXPECT_EQ(m_Wnd.m_Starts.size(), 1u);
}

// A firmware update is the user's action like any other: every start is logged at that level,
// naming the device, its firmware and the one it gets, and where and in which run it goes.
TEST_F(FWUpdateDlgTest, EveryStartIsLoggedAsTheUsersAction)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    const auto userLines = [&] {
        std::vector<std::string> lines;
        for (const auto& record : log.Records())
            if (record.m_Level == 4 && record.m_Text.find("firmware") != std::string::npos)
                lines.push_back(record.m_Text);
        return lines;
    };
    Open(kDialogIO, 0);
    ClickUpdate();
    emit m_Source.FWUpgradeStatus(100, "done");
    m_Wnd.m_Storage = {Storage("sda", "ATA", "Disk", 4), Storage("sdb", "USB Storage", "Stick", 9)};
    m_Choice = 1;
    Open(kDialogServer, 3);
    ClickUpdate();
    emit m_Source.FWUpgradeStatus(100, "done");
    m_pDialog->hide();

    auto message = std::make_shared<ZSReflashVNDevicesMessage>();
    const uint8_t mac[6] = {0x00, 0x1d, 0xc1, 0x0a, 0x00, 0x02};
    std::memcpy(&message->m_Devices[0], mac, 6);
    message->m_DeviceCount = 1;
    m_pDialog->show();
    m_pDialog->ReflashDevices(message);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Wnd.m_Starts.size() == 3; }, 2000));

    const std::vector<std::string> expected = {
        "Setup > Inventory: Update firmware Dev 01 00:1d:c1:0a:00:01 1.2.0 to 1.3.0",
        "Setup > Inventory: Update firmware Dev 07 00:1d:c1:0a:00:07 1.2.0 to 1.3.0 on storage device 9",
        "Setup > Inventory: Update firmware Dev 02 00:1d:c1:0a:00:02 1.2.0 to 1.3.0 (list run, device 1 of 1)"};
    EXPECT_EQ(userLines(), expected);
}

TEST_F(FWUpdateDlgTest, AnEmptyListIsIgnored)
{
    m_pDialog->ReflashDevices(nullptr);
    m_pDialog->ReflashDevices(std::make_shared<ZSReflashVNDevicesMessage>());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_pDialog->IsMultiDeviceMode());
    EXPECT_TRUE(m_Wnd.m_Commands.empty());
}

}  // namespace

// The Done button's tick and its caption lie side by side: no column of the caption's ink is a
// column of the tick's, in any of the button's states a user sees.
TEST_F(FWUpdateDlgTest, DonesTickStandsClearOfItsCaption)
{
    Open(kDialogIO, 0);
    ClickUpdate();
    emit m_Source.FWUpgradeStatus(100, "Firmware update complete.\nRestarting");
    QPushButton* done = Button("m_pDoneBtn");
    ASSERT_TRUE(done->isVisible());
    ASSERT_FALSE(done->text().isEmpty());
    const QString caption = done->text();
    const QImage withCaption = done->grab().toImage().convertToFormat(QImage::Format_RGB32);
    done->setText(QString());
    const QImage faceOnly = done->grab().toImage().convertToFormat(QImage::Format_RGB32);
    done->setText(caption);
    ASSERT_EQ(withCaption.size(), faceOnly.size());
    // The tick: the face's green pixels; the caption: what the text adds to the face.
    int tickLeft = faceOnly.width(), tickRight = -1, textLeft = faceOnly.width(), textRight = -1;
    for (int y = 0; y < faceOnly.height(); ++y)
        for (int x = 0; x < faceOnly.width(); ++x)
        {
            const QColor c(faceOnly.pixel(x, y));
            if (c.green() > 120 && c.green() > c.red() + 40 && c.green() > c.blue() + 20)
                tickLeft = std::min(tickLeft, x), tickRight = std::max(tickRight, x);
            if (withCaption.pixel(x, y) != faceOnly.pixel(x, y))
                textLeft = std::min(textLeft, x), textRight = std::max(textRight, x);
        }
    ASSERT_GE(tickRight, 0) << "the face shows a tick";
    ASSERT_GE(textRight, 0) << "the caption shows";
    EXPECT_TRUE(tickRight < textLeft || textRight < tickLeft)
        << "tick " << tickLeft << ".." << tickRight << ", caption " << textLeft << ".." << textRight;
    EXPECT_LT(textRight, done->width() - 1) << "the caption keeps inside the face";
}
