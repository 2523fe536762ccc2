// The inventory page's LAN port, sample-rate list and clock preference against a recorded engine:
// a declined restart question puts the engine's port back silently, the rate list from the
// engine's table (bounded by the table), MASTER and SLAVE, the red rate of a clock master that
// runs at another rate, and the affected-systems question before a rate change.
#include <QComboBox>
#include <QSignalSpy>

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "zcengineanswers.h"
#include "zcscripteddialogs.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

namespace {

namespace F = tqMixerNS::VNDeviceField;

class RatesWnd : public ZCRecordingMainWnd
{
public:
    // The driver-in-use question: the answer field, or a failed send.
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        // The cast is unchecked: whatever the page sends through this call is taken to be a
        // command record.
        auto* command = static_cast<tqMixerNS::ZSMixerCommand*>(record);
        ++m_Commands;
        // A negative answer leaves the record untouched and returns -5, which is how the tests
        // play a question that could not be sent.
        if (m_DriverAnswer >= 0)
            command->m_Arg2 = m_DriverAnswer;
        return m_DriverAnswer >= 0 ? 0 : -5;
    }
    int m_DriverAnswer = 0;
    int m_Commands = 0;
};

// The count and the current index are taken as given, not derived from the table, so a test can
// make them disagree with it, such as a count of 40 over 32 entries. The copy itself stops at the
// 32 slots of the record.
tqMixerNS::ZSMixerParamSystemSampleRates Rates(std::vector<int32_t> table, int32_t count, int32_t current)
{
    tqMixerNS::ZSMixerParamSystemSampleRates rates;
    for (size_t i = 0; i < table.size() && i < 32; ++i)
        rates.m_Rates[i] = table[i];
    rates.m_Count = count;
    rates.m_CurrentIndex = current;
    return rates;
}

QStringList Items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

class InventoryRatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine's answer must be in place before RefreshLanPorts reads it. Index 0 is the
        // running port, to which a declined choice has to return.
        tqMixerNS::ZSMixerParamNetworkInterfaces interfaces;
        std::strcpy(interfaces.m_Interfaces[0], "eth0 - NIC A");
        std::strcpy(interfaces.m_Interfaces[1], "eth1 - NIC B");
        // Set to the number of names filled in above; the tests expect the LAN box to hold as many
        // entries.
        interfaces.m_Reserved = 2;
        interfaces.m_Selected = 0;
        m_Wnd.m_Answers.Reply(tqMixerNS::eMixerParamType_SysInvNetworkInterfaces, interfaces);
        m_pPage = std::make_unique<ZCSystemInventoryTab>(&m_Wnd, nullptr, QStringLiteral("FOH"), 1120, 693);
        m_pPage->RefreshLanPorts();
    }
    // Counts over the whole recorded history, so the tests take the number before an action and
    // look at the difference.
    int CountSets(int type) const
    {
        int n = 0;
        for (const auto& set : m_Wnd.m_Answers.Sets())
            n += set->m_Type == type ? 1 : 0;
        return n;
    }

    RatesWnd m_Wnd;
    std::unique_ptr<ZCSystemInventoryTab> m_pPage;
};

TEST_F(InventoryRatesTest, ALanPortChoiceGoesToTheMainWindowUnlessTheUserKeepsTheRunningWorkstation)
{
    // The last row shows that a question that cannot be sent is treated like a driver in use: the
    // user is asked, and No keeps the port.
    struct
    {
        const char* name;
        int driverAnswer;   // -1: the question cannot be sent
        const char* reply;  // the restart question's answer, "" when none is asked
        bool reported;
    } kCases[] = {
        {"driver idle", 0, "", true},
        {"driver in use, Yes", 1, "Yes", true},
        {"driver in use, No", 1, "No", false},
        {"question not sent, No", -1, "No", false},
    };
    QComboBox* lan = m_pPage->LanCombo();
    ASSERT_EQ(lan->count(), 2);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        m_Wnd.m_DriverAnswer = c.driverAnswer;
        ZCScriptedDialogs dialogs;
        if (*c.reply)
            dialogs.ClickMsgBoxCaption(QString::fromLatin1(c.reply));
        QSignalSpy reported(m_pPage.get(), &ZCSystemInventoryTab::interfaceSelectionChanged);
        QSignalSpy changed(lan, QOverload<int>::of(&QComboBox::currentIndexChanged));
        // Setting the index from code emits currentIndexChanged but not activated, which Qt keeps
        // for the user, so the activation is emitted by hand.
        lan->setCurrentIndex(1);  // the user's pick, then its activation
        emit lan->activated(1);
        EXPECT_EQ(dialogs.MsgBoxes().size(), *c.reply ? 1u : 0u);
        if (c.reported)
        {
            ASSERT_EQ(reported.count(), 1);
            EXPECT_EQ(reported[0][0].toString(), QStringLiteral("eth1 - NIC B"));
        }
        else
        {
            EXPECT_EQ(reported.count(), 0);
            // The engine's port is shown again, and the box reports no second change.
            EXPECT_EQ(lan->currentIndex(), 0);
            // The one change counted is the pick of entry 1 above. Going back to entry 0 must
            // happen with the box's signals blocked, or the count would be 2.
            EXPECT_EQ(changed.count(), 1);
        }
        // Puts the box back to entry 0 without the page noticing. Without this the next pass would
        // pick an entry that is already current, and Qt would report no change.
        lan->blockSignals(true);
        lan->setCurrentIndex(0);
        lan->blockSignals(false);
    }
}

TEST_F(InventoryRatesTest, TheRateListOffersTheTablesEntriesAfterTheFirstWithinTheTable)
{
    // Entry i holds 8000 * (i + 1), so a position can be read from the rate: entry 1 is 16000 and
    // entry 3 is 32000.
    std::vector<int32_t> many(32);
    for (int i = 0; i < 32; ++i)
        many[static_cast<size_t>(i)] = 8000 * (i + 1);
    struct
    {
        const char* name;
        tqMixerNS::ZSMixerParamSystemSampleRates rates;
        // Entry 0 of the table is not offered, so a count of 4 gives 3 items. A count of 40 is
        // first limited to the 32 slots and gives 31; -1 and 1 give none.
        int expectedCount;
        QString first;
        // The current index counts from the table's entry 0: index 2 of {0, 44100, 48000, 96000}
        // is 48000, which stands in row 1 of the box.
        QString current;
    } kCases[] = {
        {"no list", Rates({0, 48000}, -1, 1), 0, {}, {}},
        {"count 1", Rates({0, 48000}, 1, 1), 0, {}, {}},
        {"three rates", Rates({0, 44100, 48000, 96000}, 4, 2), 3, "44100 Hz", "48000 Hz"},
        {"count beyond the table", Rates(many, 40, 3), 31, "16000 Hz", "32000 Hz"},
    };
    QComboBox* combo = m_pPage->SampleRateCombo();
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The same box is filled again in each pass, so filling must replace the old items: the
        // last row expects 31, not 3 + 31.
        m_pPage->FillSampleRateCombo(c.rates);
        EXPECT_EQ(combo->count(), c.expectedCount);
        EXPECT_EQ(Items(combo).value(0), c.first);
        EXPECT_EQ(combo->currentText(), c.current);
    }
}

TEST_F(InventoryRatesTest, MasterEnablesTheRateListAndSlaveDisablesItBothWrittenToTheEngine)
{
    QComboBox* pref = m_pPage->SampleRatePrefCombo();
    // Starting and ending with 1 tests the change in both directions on the same page.
    for (int value : {1, 0, 1})
    {
        // The entry is looked up by the value stored with it, which is also the value expected in
        // the write, so the order of the entries does not matter.
        const int index = pref->findData(value);
        pref->setCurrentIndex(index);
        emit pref->activated(index);
        EXPECT_EQ(m_pPage->SampleRateCombo()->isEnabled(), value != 0);
        const auto sets = m_Wnd.m_Answers.Sets();
        ASSERT_FALSE(sets.empty());
        EXPECT_EQ(sets.back()->m_Type, tqMixerNS::eMixerParamType_SysInvSRMode);
        EXPECT_EQ(sets.back()->m_Value, value);
    }
    // The engine's mode shows without being written back.
    const int before = CountSets(tqMixerNS::eMixerParamType_SysInvSRMode);
    m_pPage->HandleSRModeChanged(0);
    EXPECT_EQ(pref->currentText(), QStringLiteral("SLAVE"));
    EXPECT_FALSE(m_pPage->SampleRateCombo()->isEnabled());
    EXPECT_EQ(CountSets(tqMixerNS::eMixerParamType_SysInvSRMode), before);
}

TEST_F(InventoryRatesTest, TheRateIsRedWhileTheClockMasterRunsAtAnotherRate)
{
    auto assigned =
        MakeSharedRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(tqMixerNS::eMixerParamType_AssignedInventory);
    // Takes the slot at the current count and raises the count in the same step; without the raise
    // the device would lie outside the list.
    tqMixerNS::ZSVNDevice& master = assigned->m_IODevices.m_Devices[assigned->m_IODevices.m_Count++];
    master.Reset();
    F::SetInt(master, F::kRole, 2);
    F::SetInt(master, F::kSampleRate, 96000);
    m_Wnd.m_Answers.ReplyWith<tqMixerNS::ZSMixerParamVeldranetInventory>(tqMixerNS::eMixerParamType_AssignedInventory,
                                                                         assigned);
    // The master is set to 96000, so 48000 must turn the text red and 96000 must give plain white,
    // which also proves that the red is taken back.
    for (uint32_t rate : {48000u, 96000u})
    {
        m_pPage->SetSampleRateComboColours(rate);
        const QColor text = m_pPage->SampleRateCombo()->palette().color(QPalette::Active, QPalette::Text);
        EXPECT_EQ(text, rate == 96000u ? QColor(Qt::white) : QColor(0xff, 0, 0)) << rate;
    }
}

TEST_F(InventoryRatesTest, ARateChangeThatAffectsOtherSystemsAsksFirstAndCancelKeepsTheRate)
{
    // If the page asks the engine again, it gets the same list, with index 2 at 48000 as the
    // current rate.
    m_Wnd.m_Answers.Reply(tqMixerNS::eMixerParamType_SysInvSystemSampleRates, Rates({0, 44100, 48000}, 3, 2));
    struct
    {
        const char* name;
        const char* affected;
        int affectedResult;
        const char* reply;
        bool sent;
    } kCases[] = {
        {"nobody affected", "", 0, "", true},
        {"MON affected, Ok", "MON-Desk", 0, "Ok", true},
        {"MON affected, Cancel", "MON-Desk", 0, "Cancel", false},
        {"unreadable", "MON-Desk", -5, "", true},
    };
    QComboBox* combo = m_pPage->SampleRateCombo();
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The case is captured by value because the handler stays installed after the loop
        // variable's pass. The affected systems come back in m_DeviceID, and the request type must
        // be 2.
        m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_IOSharingInfo, [c](tqMixerNS::ZSMixerParam& p) {
            auto& r = static_cast<tqMixerNS::ZSMixerParamIOSharingInfo&>(p);
            EXPECT_EQ(r.m_RequestType, 2);
            r.m_DeviceID = c.affected;
            return c.affectedResult;
        });
        // A pass that sent its change leaves 44100 selected, so the list is filled afresh to start
        // at 48000 again.
        m_pPage->FillSampleRateCombo(Rates({0, 44100, 48000}, 3, 2));
        const int before = CountSets(tqMixerNS::eMixerParamType_SysInvUserSelectedSampleRate);
        ZCScriptedDialogs dialogs;
        if (*c.reply)
            dialogs.ClickMsgBoxCaption(QString::fromLatin1(c.reply));
        // Row 0 is 44100 because the table's entry 0 is not offered. Changing the index from code
        // does not emit textActivated, so the next line does.
        combo->setCurrentIndex(0);
        emit combo->textActivated(QStringLiteral("44100 Hz"));
        if (*c.reply)
        {
            ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
            EXPECT_TRUE(dialogs.MsgBoxes()[0].text.endsWith(QStringLiteral("will be affected:\nMON-Desk")));
        }
        EXPECT_EQ(CountSets(tqMixerNS::eMixerParamType_SysInvUserSelectedSampleRate), before + (c.sent ? 1 : 0));
        // The value sent is the rate in Hz, 44100, not the row. After Cancel the box has to leave
        // the row chosen above and show 48000 again. An unreadable answer counts as nobody
        // affected, so the rate goes out without a question.
        if (c.sent)
            EXPECT_EQ(m_Wnd.m_Answers.Sets().back()->m_Value, 44100);
        else
            EXPECT_EQ(combo->currentText(), QStringLiteral("48000 Hz"));
    }
}

}  // namespace
