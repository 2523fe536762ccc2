// The preset parameter filter: the 243-row table, the excluded selectors in table order for the
// unchecked groups, the routing flag, Select All on enabled boxes only, Cancel, and the style
// sheet read once.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "zcpresetfilterdlg.h"

using tqMixerNS::ZSControlSelector;

namespace {

class PresetFilter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pDlg = std::make_unique<ZCPresetFilterDlg>(ZCPresetFilterTable::Rows(), ZCPresetFilterTable::kRows);
        m_pDlg->PrepareForRun();
        SetAll(true);
    }
    void SetAll(bool on)
    {
        for (QCheckBox* box : m_pDlg->findChildren<QCheckBox*>())
            if (box->objectName() != "m_pChkAll")
                box->setChecked(on);
    }
    void Done() { QTest::mouseClick(m_pDlg->findChild<QPushButton*>("m_pBtnDone"), Qt::LeftButton); }
    std::vector<ZSControlSelector> Apply(std::initializer_list<const char*> unchecked)
    {
        SetAll(true);
        for (const char* name : unchecked)
            m_pDlg->Box(name)->setChecked(false);
        Done();
        return m_pDlg->ExcludedControls();
    }

    std::unique_ptr<ZCPresetFilterDlg> m_pDlg;
};

TEST(PresetFilterTable, HasTheGroupsInTheirCountsAndOrder)
{
    const ZSPresetFilterRow* rows = ZCPresetFilterTable::Rows();
    std::map<int32_t, int> counts;
    for (std::size_t i = 0; i < ZCPresetFilterTable::kRows; ++i)
    {
        ++counts[rows[i].m_Group];
        EXPECT_EQ(rows[i].m_IdSize, 32);
        EXPECT_EQ(rows[i].m_TrackIndex, -1);
    }
    const std::map<int32_t, int> expected{{0, 16}, {1, 1},  {2, 64}, {3, 128}, {4, 9},  {5, 1},  {6, 2},  {7, 1},
                                          {8, 1},  {9, 1},  {10, 1}, {11, 1},  {12, 1}, {13, 1}, {14, 1}, {15, 1},
                                          {16, 5}, {17, 2}, {18, 1}, {19, 1},  {21, 1}, {23, 1}, {24, 1}, {31, 1}};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(counts.count(ZCPresetFilterTable::kAlwaysExcludedGroup), 0u);
    // Spot rows: the first, a preamp row, the last send row of group 2 and the two track rows.
    EXPECT_EQ(rows[0].m_Selector, (ZSControlSelector{0, 0, 0, 0}));
    EXPECT_EQ(rows[6].m_Selector, (ZSControlSelector{0, -1, 0, 2}));
    EXPECT_EQ(rows[15].m_Selector, (ZSControlSelector{0, 1, 1, 18}));
    EXPECT_EQ(rows[108].m_Selector, (ZSControlSelector{5, 7, -1, 8}));
    EXPECT_EQ(rows[109].m_Selector, (ZSControlSelector{5, 8, -1, 0}));
    EXPECT_EQ(rows[240].m_TrackType, 13);
    EXPECT_EQ(rows[241].m_TrackType, 11);
    EXPECT_EQ(rows[242].m_Selector, (ZSControlSelector{19, -1, -1, -1}));
}

TEST_F(PresetFilter, EverythingCheckedExcludesNothingAndLoadsRouting)
{
    EXPECT_TRUE(Apply({}).empty());
    EXPECT_TRUE(m_pDlg->Routing());
    EXPECT_EQ(m_pDlg->result(), QDialog::Accepted);
}

TEST_F(PresetFilter, UncheckedGroupsGiveTheirSelectorsInTableOrder)
{
    std::vector<ZSControlSelector> rack{{1, -1, -1, -1}, {2, -1, -1, -1}, {3, -1, -1, -1}};
    for (int32_t n = 0; n < 8; ++n)
        rack.push_back({4, n, -1, -1});
    EXPECT_EQ(Apply({"m_pRack"}), rack);

    EXPECT_EQ(Apply({"m_pName"}), (std::vector<ZSControlSelector>{{8, -1, -1, -1}, {18, -1, -1, -1}}));
    EXPECT_EQ(Apply({"m_pFader", "m_pMute"}), (std::vector<ZSControlSelector>{{7, -1, -1, 11}, {7, -1, -1, 0}}));
    EXPECT_EQ(Apply({"m_pAux1_8"}).size(), 64u);
    EXPECT_EQ(Apply({"m_pAux9_16"}).size(), 128u);
    EXPECT_EQ(Apply({"m_pPreamp", "m_pInput"}).size(), 25u);
    EXPECT_EQ(Apply({"m_pOutput"}), (std::vector<ZSControlSelector>{{-1, -1, -1, -1}}));  // the track row's selector
    EXPECT_TRUE(m_pDlg->Routing());
    Apply({"m_pRouting"});
    EXPECT_TRUE(m_pDlg->ExcludedControls().empty());
    EXPECT_FALSE(m_pDlg->Routing());
}

TEST_F(PresetFilter, SelectAllTouchesEnabledBoxesOnly)
{
    ZCPresetFilterDlg fresh(ZCPresetFilterTable::Rows(), ZCPresetFilterTable::kRows);
    fresh.Box("m_pPan")->setEnabled(true);
    auto* all = fresh.findChild<QCheckBox*>("m_pChkAll");
    QTest::mouseClick(all, Qt::LeftButton, Qt::NoModifier, QPoint(5, all->height() / 2));
    ASSERT_TRUE(all->isChecked());
    EXPECT_TRUE(fresh.Box("m_pPan")->isChecked());
    EXPECT_FALSE(fresh.Box("m_pMute")->isChecked());  // disabled when built
    EXPECT_FALSE(fresh.Box("m_pBypassRack")->isChecked());

    // Prepared: the four hidden boxes are checked and stay so however Select All goes.
    m_pDlg->Box("m_pRack")->setChecked(false);
    auto* prepared = m_pDlg->findChild<QCheckBox*>("m_pChkAll");
    prepared->setChecked(true);
    m_pDlg->SelectAllClicked();
    EXPECT_TRUE(m_pDlg->Box("m_pRack")->isChecked());
    EXPECT_FALSE(m_pDlg->Box("m_pInputAB")->isVisibleTo(m_pDlg.get()));
}

// Select All changes only the boxes the user sees: unticking it leaves the hidden boxes ticked, so
// a box ticked afterwards is loaded; and it shows whether every visible box is ticked.
TEST_F(PresetFilter, SelectAllFollowsTheVisibleBoxesAndLeavesTheHiddenOnesTicked)
{
    auto* all = m_pDlg->findChild<QCheckBox*>("m_pChkAll");
    const auto click = [](QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    };
    ASSERT_TRUE(all->isChecked());  // every box ticked by the fixture
    click(m_pDlg->Box("m_pPan"));
    EXPECT_FALSE(all->isChecked());
    click(m_pDlg->Box("m_pPan"));
    EXPECT_TRUE(all->isChecked());

    click(all);
    ASSERT_FALSE(all->isChecked());
    for (const char* hidden : {"m_pInputAB", "m_pOutputAB", "m_pBypassRack", "m_pOutput"})
        EXPECT_TRUE(m_pDlg->Box(hidden)->isChecked()) << hidden;
    click(m_pDlg->Box("m_pFader"));
    Done();
    const std::vector<ZSControlSelector>& excluded = m_pDlg->ExcludedControls();
    EXPECT_EQ(std::count(excluded.begin(), excluded.end(), ZSControlSelector{7, -1, -1, 0}), 0);
    EXPECT_EQ(std::count(excluded.begin(), excluded.end(), ZSControlSelector{-1, -1, -1, -1}), 0);
    EXPECT_EQ(std::count(excluded.begin(), excluded.end(), ZSControlSelector{7, -1, -1, 11}), 1);  // the mute
}

TEST_F(PresetFilter, CancelKeepsTheEarlierResults)
{
    const std::vector<ZSControlSelector> first = Apply({"m_pName", "m_pRouting"});
    SetAll(true);
    QTest::mouseClick(m_pDlg->findChild<QPushButton*>("m_pBtnCancel"), Qt::LeftButton);
    EXPECT_EQ(m_pDlg->result(), QDialog::Rejected);
    EXPECT_EQ(m_pDlg->ExcludedControls(), first);
    EXPECT_FALSE(m_pDlg->Routing());
}

// The button images carry no words: each button says what it does.
TEST_F(PresetFilter, TheDialogButtonsSayWhatTheyDo)
{
    const std::pair<const char*, const char*> cases[] = {{"m_pBtnDone", "OK"}, {"m_pBtnCancel", "Cancel"}};
    for (const auto& c : cases)
    {
        const auto* button = m_pDlg->findChild<QPushButton*>(c.first);
        ASSERT_NE(button, nullptr) << c.first;
        EXPECT_EQ(button->text(), QString::fromLatin1(c.second)) << c.first;
    }
}

// The preset menu shows the dialog without a frame: it names itself in a label, and its background
// picture is its own size (a smaller one is repeated, its border running through the dialog).
TEST_F(PresetFilter, TheFramelessDialogShowsItsTitleOnAWholeBackground)
{
    const auto* title = m_pDlg->findChild<QLabel*>("m_pTitleLabel");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Preset Parameter Filter"));
    EXPECT_EQ(title->text(), m_pDlg->windowTitle());
    const QImage background(QStringLiteral(":/Resources/Images/custom_controls/preset_filter_bg.png"));
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.size(), m_pDlg->size());
    EXPECT_TRUE(m_pDlg->styleSheet().contains(QStringLiteral("custom_controls/preset_filter_bg.png")));
}

TEST_F(PresetFilter, TheStyleSheetIsReadOncePerProcess)
{
    EXPECT_EQ(ZCPresetFilterDlg::StyleSheetReads(), 1);
    ZCPresetFilterDlg second(ZCPresetFilterTable::Rows(), ZCPresetFilterTable::kRows);
    EXPECT_EQ(ZCPresetFilterDlg::StyleSheetReads(), 1);
    EXPECT_TRUE(second.styleSheet().contains("QDialog#PresetFilterDlg"));
    EXPECT_EQ(second.styleSheet(), m_pDlg->styleSheet());
}

}  // namespace
