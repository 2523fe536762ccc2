// The preset selector: one radio button per text, what clicks, Load, Cancel and Escape report.
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

#include "uiconstants.h"
#include "zcpresetselectordlg.h"
#include "zcscrollbarparts.h"

namespace {

QRadioButton* Radio(ZCPresetSelectorDlg& dlg, int row)
{
    return qobject_cast<QRadioButton*>(dlg.List()->itemWidget(dlg.List()->item(row)));
}

TEST(PresetSelector, ClicksReportTheTextAndTheLastFillIsAllThatStays)
{
    ZCPresetSelectorDlg dlg;
    dlg.FillPresetList({"old"});
    dlg.FillPresetList({"Kick", "Snare", "Save all to User Presets"});
    ASSERT_EQ(dlg.List()->count(), 3);
    EXPECT_EQ(Radio(dlg, 0)->text(), "Kick");
    EXPECT_FALSE(dlg.List()->item(0)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(Radio(dlg, 0)->isChecked());
    QSignalSpy selected(&dlg, &ZCPresetSelectorDlg::PresetSelected);
    dlg.show();
    QTest::mouseClick(Radio(dlg, 0), Qt::LeftButton, Qt::NoModifier, QPoint(8, Radio(dlg, 0)->height() / 2));
    QTest::mouseClick(Radio(dlg, 1), Qt::LeftButton, Qt::NoModifier, QPoint(8, Radio(dlg, 1)->height() / 2));
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected[1][0].toString(), "Snare");
    EXPECT_FALSE(Radio(dlg, 0)->isChecked());  // one at a time
    EXPECT_TRUE(Radio(dlg, 1)->isChecked());
}

// Made with no window to own it (none can, when the main window is minimised and nothing is
// active), the list's bar still wears the list's own sheet: arrow buttons of 17 x 16 at both ends,
// where the plain bar the dialog's own sheet gives it has square ones of its width.
TEST(PresetSelector, TheListsBarWearsItsOwnSheetWithNoWindowAbove)
{
    ZCPresetSelectorDlg dlg;
    QStringList texts;
    for (int i = 0; i < 40; ++i)
        texts << QStringLiteral("Preset %1").arg(i);
    dlg.FillPresetList(texts);
    dlg.show();
    QScrollBar& bar = *dlg.List()->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0) << "the list must scroll for its bar to show";
    const ZSScrollBarParts parts = ScrollBarPartsOf(bar);
    EXPECT_EQ(parts.m_Up.size(), QSize(17, 16));
    EXPECT_EQ(parts.m_Down.size(), QSize(17, 16));
}

TEST(PresetSelector, LoadWithoutAClickAcceptsWithoutASelection)
{
    ZCPresetSelectorDlg dlg;
    dlg.FillPresetList({"A", "B"});
    QSignalSpy load(&dlg, &ZCPresetSelectorDlg::loadPresetClicked);
    QSignalSpy selected(&dlg, &ZCPresetSelectorDlg::PresetSelected);
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton*>("m_pBtnLoad"), Qt::LeftButton);
    EXPECT_EQ(load.count(), 1);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(PresetSelector, OnlyTheCancelButtonSaysCancelEscapeJustRejects)
{
    ZCPresetSelectorDlg dlg;
    QSignalSpy cancel(&dlg, &ZCPresetSelectorDlg::CancelSelection);
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(cancel.count(), 0);
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton*>("m_pBtnCancel"), Qt::LeftButton);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.windowFlags(), UIConst::kFramelessDialogFlags);
}

// The button images carry no words: each button says what it does.
TEST(PresetSelector, TheDialogButtonsSayWhatTheyDo)
{
    ZCPresetSelectorDlg dlg;
    const std::pair<const char*, const char*> cases[] = {{"m_pBtnLoad", "OK"}, {"m_pBtnCancel", "Cancel"}};
    for (const auto& c : cases)
    {
        const auto* button = dlg.findChild<QPushButton*>(c.first);
        ASSERT_NE(button, nullptr) << c.first;
        EXPECT_EQ(button->text(), QString::fromLatin1(c.second)) << c.first;
    }
}

}  // namespace
