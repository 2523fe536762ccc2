// The progress dialog: owners and their refusals, the in-between values, the end that frees the
// dialog and empties the bar, the bar that runs by itself, and dragging it.
#include "zcprogressdlg.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the progress dialog through its life: a caller claims it with a number, reports values
// under that number and ends it. Reports and ends from another number change nothing, while kFree
// ends it for any owner. SetHidden decides whether the claimed dialog is seen, and the dialog also
// goes when its value reaches 100, either by a direct call or at the end of its animation. Each
// test starts with a new, unclaimed dialog; the animation test runs on real time.
class ProgressDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pDlg = std::make_unique<ZCProgressDlg>(); }
    std::unique_ptr<ZCProgressDlg> m_pDlg;
};

}  // namespace

TEST_F(ProgressDlgTest, IsBuiltHiddenFramelessAndFixedWithItsTitle)
{
    EXPECT_TRUE(m_pDlg->isHidden());
    EXPECT_EQ(m_pDlg->objectName(), QStringLiteral("ProgressDialog"));
    // Equal minimum and maximum sizes are what keep the dialog from being resized.
    EXPECT_EQ(m_pDlg->minimumSize(), QSize(464, 183));
    EXPECT_EQ(m_pDlg->maximumSize(), QSize(464, 183));
    EXPECT_TRUE(m_pDlg->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(m_pDlg->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(m_pDlg->windowModality(), Qt::WindowModal);
    EXPECT_EQ(m_pDlg->GetTitleLabel()->text(), QStringLiteral("Please Wait..."));
    EXPECT_EQ(m_pDlg->GetBar()->geometry(), QRect(27, 104, 412, 11));
    // Styled when it first shows, before it paints: a start reads none of its pictures.
    EXPECT_TRUE(m_pDlg->styleSheet().isEmpty());
    m_pDlg->show();
    EXPECT_TRUE(m_pDlg->styleSheet().contains(QLatin1String("QProgressBar#progressBar")));
    EXPECT_TRUE(m_pDlg->testAttribute(Qt::WA_WState_Polished));
    m_pDlg->hide();
    m_pDlg->SetTitle(QStringLiteral("Loading Session"));
    EXPECT_EQ(m_pDlg->windowTitle(), QStringLiteral("Loading Session"));
    EXPECT_EQ(m_pDlg->GetTitleLabel()->text(), QStringLiteral("Loading Session"));
}

TEST_F(ProgressDlgTest, OneOwnerHoldsTheDialogAndOthersAreRefused)
{
    EXPECT_EQ(m_pDlg->Begin(7), 0);
    EXPECT_EQ(m_pDlg->Begin(8), ZCProgressDlg::kBusy);
    EXPECT_EQ(m_pDlg->GetOwner(), 7);

    // Begin alone is not relied on to show the dialog; this call makes it visible for its owner.
    m_pDlg->SetHidden(false);
    ASSERT_TRUE(m_pDlg->isVisible());
    EXPECT_EQ(m_pDlg->UpdateDlgProgress(7, 40), 0);
    EXPECT_EQ(m_pDlg->GetValue(), 40);
    // Another caller changes nothing, and is not told otherwise.
    EXPECT_EQ(m_pDlg->UpdateDlgProgress(8, 50), 0);
    EXPECT_EQ(m_pDlg->GetValue(), 40);
    EXPECT_EQ(m_pDlg->End(8), 0);
    EXPECT_EQ(m_pDlg->GetOwner(), 7);
    EXPECT_TRUE(m_pDlg->isVisible());

    // -1 ends it whoever holds it: hidden once, the bar empty, free again.
    QSignalSpy hiding(m_pDlg.get(), &ZCProgressDlg::progressDialogHiding);
    EXPECT_EQ(m_pDlg->End(ZCProgressDlg::kFree), 0);
    EXPECT_FALSE(m_pDlg->isVisible());
    EXPECT_EQ(hiding.count(), 1);
    EXPECT_EQ(m_pDlg->GetValue(), 0);
    EXPECT_EQ(m_pDlg->GetOwner(), ZCProgressDlg::kFree);

    // Ending a free dialog, and beginning with -1, leave it free.
    EXPECT_EQ(m_pDlg->End(ZCProgressDlg::kFree), 0);
    EXPECT_EQ(m_pDlg->Begin(ZCProgressDlg::kFree), 0);
    // Getting 0 here instead of kBusy is the proof that the two calls before left the dialog
    // without an owner.
    EXPECT_EQ(m_pDlg->Begin(3), 0);
}

TEST_F(ProgressDlgTest, OnlyInBetweenValuesAreReportedAndOnlyUpToAHundredShown)
{
    ASSERT_EQ(m_pDlg->Begin(7), 0);
    m_pDlg->SetHidden(false);
    // An owner may report 1 to 99. Both ends of the range are refused like a negative value, so an
    // owner cannot finish the dialog through this call.
    const struct
    {
        int percent;
        int result;
    } rows[] = {{0, -19}, {100, -19}, {-5, -19}, {1, 0}, {99, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(m_pDlg->UpdateDlgProgress(7, row.percent), row.result) << row.percent;
    EXPECT_EQ(m_pDlg->GetValue(), 99);
    // UpdateProgress asks for no owner and does take 100; a value above that is refused and leaves
    // both bar and dialog as they were.
    EXPECT_EQ(m_pDlg->UpdateProgress(101), ZCProgressDlg::kOutOfRange);
    EXPECT_EQ(m_pDlg->GetValue(), 99);
    EXPECT_TRUE(m_pDlg->isVisible());
    // Reaching 100 hides the dialog without a call to End.
    EXPECT_EQ(m_pDlg->UpdateProgress(100), 0);
    EXPECT_FALSE(m_pDlg->isVisible());
}

TEST_F(ProgressDlgTest, ARunningSilentlyOwnerShowsNothingUntilAsked)
{
    ASSERT_EQ(m_pDlg->Begin(7), 0);
    // The dialog stays out of sight but counts as pending, which is what ShowIfPending looks for.
    m_pDlg->SetHidden(true);
    EXPECT_FALSE(m_pDlg->isVisible());
    m_pDlg->ShowIfPending();
    EXPECT_TRUE(m_pDlg->isVisible());
    m_pDlg->End(7);
    // Nothing pending after the end: asking again shows nothing.
    m_pDlg->ShowIfPending();
    EXPECT_FALSE(m_pDlg->isVisible());
}

TEST_F(ProgressDlgTest, TheBarRunsByItselfAndTheDialogGoesAtAHundred)
{
    QSignalSpy hiding(m_pDlg.get(), &ZCProgressDlg::progressDialogHiding);
    // No Begin comes first: the animation runs without an owner. The second argument is the value
    // the bar starts from.
    m_pDlg->Animate(60, 30, 100);
    EXPECT_TRUE(m_pDlg->isVisible());
    EXPECT_EQ(m_pDlg->GetAnimation()->startValue().toInt(), 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pDlg->isVisible(); }, 5000));
    // The bar is left at 100 after an animation, whereas End empties it to 0.
    EXPECT_EQ(m_pDlg->GetValue(), 100);
    EXPECT_GE(hiding.count(), 1);

    // A silent owner's animation shows nothing, yet ends the same way.
    m_pDlg->SetHidden(true);
    m_pDlg->Animate(30, 50, 100);
    EXPECT_FALSE(m_pDlg->isVisible());
    // The dialog is invisible throughout, so its visibility cannot tell when the run is over; the
    // animation's state does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDlg->GetAnimation()->state() == QAbstractAnimation::Stopped; }, 5000));
    EXPECT_FALSE(m_pDlg->isVisible());
}

TEST_F(ProgressDlgTest, OnlyTheLeftButtonAloneDragsTheDialog)
{
    m_pDlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDlg.get()));
    m_pDlg->move(100, 100);
    // Read back instead of assumed, since a window system may place the window elsewhere than
    // asked.
    const QPoint start = m_pDlg->pos();
    // Both events carry the given held buttons, and the press names the left button each time, so
    // the held set is what tells the three drags apart. No release is sent, so each press has to
    // start afresh.
    auto drag = [&](Qt::MouseButtons held) {
        const QPoint from = m_pDlg->frameGeometry().topLeft() + QPoint(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(20, 20), from, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(m_pDlg.get(), &press);
        // The local and global positions both move by (40, 30), the distance the dialog is
        // expected to follow.
        QMouseEvent move(QEvent::MouseMove, QPoint(60, 50), from + QPoint(40, 30), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(m_pDlg.get(), &move);
    };
    drag(Qt::RightButton);
    drag(Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(m_pDlg->pos(), start);
    drag(Qt::LeftButton);
    EXPECT_EQ(m_pDlg->pos(), start + QPoint(40, 30));
}
