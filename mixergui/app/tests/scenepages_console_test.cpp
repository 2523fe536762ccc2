// The SCENES and RECALL SAFE pages against the simulated console, over the main window's own scene
// operations: the scenes the page lists, and what a scope or recall-safe click changes in a recall.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "consolesceneswnd.h"
#include "simconsoletestsupport.h"
#include "zcrecallsafetab.h"
#include "zcscenestab.h"
#include "zcscenetable.h"
#include "zcscoperecallsafecommon.h"

namespace {

class ScenesPageTest : public ZCSimConsoleTest
{
protected:
    void TearDown() override
    {
        m_pPage.reset();
        m_pWnd.reset();
        ZCSimConsoleTest::TearDown();
    }
    std::unique_ptr<ZCConsoleScenesWnd> m_pWnd;
    std::unique_ptr<ZCScenesTab> m_pPage;
};

}  // namespace

TEST_F(ScenesPageTest, ListsTheConsolesScenesWithTheRecalledOneSelected)
{
    m_pApi->UseFixtureText(kFiveScenesFixture);
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    m_pWnd = std::make_unique<ZCConsoleScenesWnd>(m_pRx);
    m_pPage = std::make_unique<ZCScenesTab>(m_pWnd.get(), nullptr);
    QSignalSpy selected(m_pPage.get(), &ZCScenesTab::selectedSceneChanged);
    m_pPage->show();
    ZCSceneTableModel* model = m_pPage->GetSceneTableModel();
    ASSERT_EQ(model->rowCount(), 5);
    ASSERT_EQ(model->columnCount(), 4);
    const char* names[] = {"Soundcheck", "Doors", "Opener", "Headliner", "Encore"};
    for (int r = 0; r < 5; ++r)
    {
        EXPECT_EQ(model->data(model->index(r, 0)).toString(), QStringLiteral("%1:").arg(r + 1));
        EXPECT_EQ(model->data(model->index(r, 2)).toString(), QString::fromLatin1(names[r]));
    }
    EXPECT_EQ(model->GetCurrentRow(), 2);
    EXPECT_EQ(m_pPage->GetSelectedScene(), 2);
    // The refresh and the selected row's button update both tell the scope: scene 2 each time.
    ASSERT_FALSE(selected.isEmpty());
    for (const QList<QVariant>& emitted : selected)
        EXPECT_EQ(emitted.at(0).toInt(), 2);
    QTest::mouseClick(m_pPage->GetSceneTableView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(100, 4 * 30 + 15));
    EXPECT_EQ(m_pPage->GetSelectedScene(), 4);
}

namespace {

class ScopeOnTheConsole : public ZCSimConsoleTest
{
protected:
    void TearDown() override
    {
        m_pSafe.reset();
        m_pScenes.reset();
        m_pWnd.reset();
        ZCSimConsoleTest::TearDown();
    }
    std::unique_ptr<ZCConsoleScenesWnd> m_pWnd;
    std::unique_ptr<ZCScenesTab> m_pScenes;
    std::unique_ptr<ZCRecallSafeTab> m_pSafe;
};

}  // namespace

TEST_F(ScopeOnTheConsole, ScopeAndRecallSafeClicksChangeWhatARecallRestores)
{
    using ZTKey = std::array<int32_t, 6>;
    const ZTKey mute1{0, 0, 7, -1, -1, 11};    // input 1, in the Mute section
    const ZTKey mute32{0, 31, 7, -1, -1, 11};  // input 32, made recall safe
    const ZTKey dca1{12, 0, 0, -1, -1, 17};    // a DCA control, always left to the recall
    const auto setAll = [&](double value) {
        for (const ZTKey& key : {mute1, mute32, dca1})
            ASSERT_EQ(SetControlValue(key, value), 0);
    };
    m_pApi->UseFixtureText(kFiveScenesFixture);
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    m_pWnd = std::make_unique<ZCConsoleScenesWnd>(m_pRx);
    ASSERT_EQ(m_pWnd->m_Scenes.RecallScene(1), 0);
    setAll(1.0);
    ASSERT_EQ(m_pWnd->m_Scenes.RequestStoreScene(true), 0);  // scene 1 holds 1.0 everywhere

    // RECALL SAFE: input 32 becomes recall safe.
    m_pSafe = std::make_unique<ZCRecallSafeTab>(m_pWnd.get(), nullptr);
    m_pSafe->show();
    QAbstractButton* input32 =
        m_pSafe->GetSelector()->GetChannelButtonGroup(ZCBaseScopeRecallSafeCommon::eGroupInput)->button(31);
    ASSERT_TRUE(input32->isEnabled());
    ASSERT_FALSE(input32->isChecked());
    QTest::mouseClick(input32, Qt::LeftButton);
    m_pSafe->GetSelector()->RefreshControls();
    EXPECT_TRUE(input32->isChecked());  // read back from the console
    setAll(0.25);
    ASSERT_EQ(m_pWnd->m_Scenes.RecallScene(1), 0);
    EXPECT_EQ(ControlValue(mute1), 1.0);
    EXPECT_EQ(ControlValue(mute32), 0.25);
    EXPECT_EQ(ControlValue(dca1), 1.0);

    // SCENES: scene 1 is selected; its Mute section leaves the scope.
    m_pScenes = std::make_unique<ZCScenesTab>(m_pWnd.get(), nullptr);
    m_pScenes->show();
    ZCScopeRecallSafeCommon* scope = m_pScenes->GetScopeFrame();
    ASSERT_EQ(scope->GetSelectedScene(), 1);
    QPushButton* mute = scope->GetSectionButton(18);
    ASSERT_TRUE(mute->isEnabled());
    ASSERT_TRUE(mute->isChecked());
    QTest::mouseClick(mute, Qt::LeftButton);
    scope->RefreshControls();
    EXPECT_FALSE(mute->isChecked());
    setAll(0.25);
    ASSERT_EQ(m_pWnd->m_Scenes.RecallScene(1), 0);
    EXPECT_EQ(ControlValue(mute1), 0.25);  // out of scene 1's scope
    EXPECT_EQ(ControlValue(dca1), 1.0);

    // Back in the scope and no longer safe: the recall restores both mutes.
    QTest::mouseClick(mute, Qt::LeftButton);
    QTest::mouseClick(input32, Qt::LeftButton);
    ASSERT_EQ(m_pWnd->m_Scenes.RecallScene(1), 0);
    EXPECT_EQ(ControlValue(mute1), 1.0);
    EXPECT_EQ(ControlValue(mute32), 1.0);
}
