// The inventory page's link labels against a recorded engine: the status and speed shown for each
// link-speed answer and interface, and the once-a-second poll that also refreshes the server tiles.
#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

#include "zcengineanswers.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"

namespace {

class InventoryLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pPage = std::make_unique<ZCSystemInventoryTab>(&m_Wnd, nullptr, QStringLiteral("FOH"), 1120, 693);
    }
    void AnswerLink(int value, int result)
    {
        m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_SysInvLinkSpeed,
                                [value, result](tqMixerNS::ZSMixerParam& p) {
                                    if (result == 0)
                                        p.m_Value = value;
                                    return result;
                                });
    }
    void SelectInterface(const QString& data)
    {
        QComboBox* lan = m_pPage->LanCombo();
        lan->blockSignals(true);
        lan->clear();
        lan->addItem(QStringLiteral("shown text"), data);
        lan->setCurrentIndex(0);
        lan->blockSignals(false);
    }
    int Reads(int type) const { return m_Wnd.m_Answers.CountGets(type); }

    ZCRecordingMainWnd m_Wnd;
    std::unique_ptr<ZCSystemInventoryTab> m_pPage;
};

struct LinkCase
{
    const char* interface;  // the LAN box's current item data
    int result;             // the link-speed read's result
    int value;              // the speed it answers
    bool read;              // the engine is asked at all
    const char* status;
    bool statusUp;  // the status label has the up style (else the alert style)
    const char* speed;
    bool speedUp;
};

TEST_F(InventoryLinkTest, TheLabelsFollowTheLinkSpeedOfTheCurrentInterface)
{
    const LinkCase kCases[] = {
        {"", 0, 1000, false, "Invalid", false, "N/A", false},
        {"eth1 None", 0, 1000, false, "Invalid", false, "N/A", false},
        {"eth0 - Simulated NIC", -5, 1000, true, "Invalid", false, "N/A", false},
        {"eth0 - Simulated NIC", 0, -3, true, "Invalid", false, "N/A", false},
        {"eth0 - Simulated NIC", 0, 0, true, "Down", false, "N/A", false},
        {"eth0 - Simulated NIC", 0, 100, true, "Up", true, "100Mbps", false},
        {"eth0 - Simulated NIC", 0, 999, true, "Up", true, "999Mbps", false},
        {"eth0 - Simulated NIC", 0, 1000, true, "Up", true, "1Gbps", true},
        {"eth0 - Simulated NIC", 0, 2500, true, "Up", true, "2Gbps", true},
    };
    const QString up = QString::fromLatin1(ZCSystemInventoryTab::kLinkUpStyle);
    const QString alert = ZCSystemInventoryTab::LinkAlertStyle();
    ASSERT_NE(up, alert);
    for (const LinkCase& c : kCases)
    {
        SCOPED_TRACE(std::string(c.interface) + " / " + std::to_string(c.value));
        // From a text no case shows, so each case sets both labels afresh.
        m_pPage->LinkStatusLabel()->setText(QStringLiteral("-"));
        m_pPage->LinkSpeedLabel()->setText(QStringLiteral("-"));
        SelectInterface(QString::fromLatin1(c.interface));
        AnswerLink(c.value, c.result);
        const int before = Reads(tqMixerNS::eMixerParamType_SysInvLinkSpeed);

        m_pPage->UpdateLinkSpeedAndStatus();

        EXPECT_EQ(Reads(tqMixerNS::eMixerParamType_SysInvLinkSpeed) - before, c.read ? 1 : 0);
        EXPECT_EQ(m_pPage->LinkStatusLabel()->text(), QString::fromLatin1(c.status));
        EXPECT_EQ(m_pPage->LinkStatusLabel()->styleSheet(), c.statusUp ? up : alert);
        EXPECT_EQ(m_pPage->LinkSpeedLabel()->text(), QString::fromLatin1(c.speed));
        EXPECT_EQ(m_pPage->LinkSpeedLabel()->styleSheet(), c.speedUp ? up : alert);
    }
}

TEST_F(InventoryLinkTest, TheOneSecondPollRestartsItselfAndStopsWhenTheWindowGoesDown)
{
    QTimer* timer = m_pPage->LinkTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());

    SelectInterface(QStringLiteral("eth0 - Simulated NIC"));
    AnswerLink(1000, 0);
    timer->stop();
    const int inventoryReads = Reads(tqMixerNS::eMixerParamType_AssignedInventory);
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);

    EXPECT_EQ(Reads(tqMixerNS::eMixerParamType_SysInvLinkSpeed), 1);
    // The server tiles' read-outs come from the inventory on the same beat.
    EXPECT_GT(Reads(tqMixerNS::eMixerParamType_AssignedInventory), inventoryReads);
    EXPECT_EQ(m_pPage->LinkSpeedLabel()->text(), QStringLiteral("1Gbps"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);

    m_pPage->OnMainWindowGoingDown();
    EXPECT_FALSE(timer->isActive());
}

}  // namespace
