// The keyboard focus ring: it stands around the widget the keyboard moved to, in that widget's own
// window, wherever the widget goes; and nothing the focus does to a window of its own (a dialog
// that opens with nothing to focus) leaves it measuring one window against another.
#include "zcfocusring.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

QRect GlobalRectOf(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

class FocusRingTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_pWindow = std::make_unique<QWidget>();
        m_pWindow->setGeometry(100, 100, 500, 300);
        m_pPanel = new QWidget(m_pWindow.get());
        m_pPanel->setGeometry(20, 20, 300, 200);
        m_pFirst = new QPushButton(QStringLiteral("first"), m_pPanel);
        m_pFirst->setGeometry(10, 10, 80, 24);
        m_pSecond = new QPushButton(QStringLiteral("second"), m_pPanel);
        m_pSecond->setGeometry(10, 50, 80, 24);
        m_pWindow->show();
        m_pWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWindow.get()));
    }

    // The keyboard moves to the widget: the ring is drawn around it.
    void TabTo(QWidget* widget)
    {
        if (widget->hasFocus())
            widget->clearFocus();
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(m_Ring.Target(), widget);
        ExpectAround(widget);
    }

    void ExpectAround(const QWidget* widget) const
    {
        EXPECT_TRUE(m_Ring.GlobalRect().contains(GlobalRectOf(widget)))
            << "ring at " << m_Ring.GlobalRect().x() << "," << m_Ring.GlobalRect().y() << ", widget at "
            << GlobalRectOf(widget).x() << "," << GlobalRectOf(widget).y();
    }

    // Where the ring shows, it shows around its target, drawn in the target's own window.
    void ExpectTheRingHolds() const
    {
        QWidget* target = m_Ring.Target();
        if (!target)
            return;
        EXPECT_FALSE(target->isWindow());
        EXPECT_TRUE(target->isVisible());
        ExpectAround(target);
        const auto* frame = target->window()->findChild<QWidget*>(QStringLiteral("FocusRing"));
        EXPECT_TRUE(frame && frame->isVisible()) << "the ring is drawn in another window than its target's";
    }

    ZCFocusRing m_Ring;
    std::unique_ptr<QWidget> m_pWindow;
    QWidget* m_pPanel = nullptr;
    QPushButton* m_pFirst = nullptr;
    QPushButton* m_pSecond = nullptr;
};

// The colour picker's road. A click on a button that then turns itself off (UNDO with nothing left
// to undo) makes Qt move the focus on as if by Tab, and the ring shows in the main window; later a
// dialog opens in which nothing takes the focus (the picker's buttons do not). Qt tells such a
// dialog that it took the focus by Tab: the ring must not take the dialog for its target, for the
// window manager's first move of the dialog would then measure the dialog against the main window,
// which is not its parent.
TEST_F(FocusRingTest, ADialogThatOpensWithNothingToFocusIsNotRingedAndMovesFreely)
{
    m_pSecond->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(m_Ring.Target(), nullptr) << "a click shows no ring";
    m_pSecond->setEnabled(false);
    ASSERT_EQ(m_Ring.Target(), m_pFirst) << "Qt no longer moves the focus on by Tab from a disabled button";
    ExpectAround(m_pFirst);
    m_pFirst->clearFocus();  // the click that opens the dialog takes the ring away, not its frame
    QDialog dialog;
    auto* caption = new QLabel(QStringLiteral("nothing to focus"), &dialog);
    caption->setGeometry(10, 10, 200, 20);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(10, 40, 80, 24);
    ok->setFocusPolicy(Qt::NoFocus);
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_NE(m_Ring.Target(), &dialog);

    dialog.move(dialog.pos() + QPoint(37, 21));
    dialog.resize(320, 220);
    QApplication::processEvents();
    EXPECT_NE(m_Ring.Target(), &dialog);
    ExpectTheRingHolds();
}

// The ring goes with its target when the widgets around the target move it: a panel that moves, a
// window that grows its margins.
TEST_F(FocusRingTest, TheRingFollowsItsTargetWhenTheTargetsParentsMoveIt)
{
    TabTo(m_pSecond);
    m_pPanel->move(140, 60);
    ExpectAround(m_pSecond);
    m_pPanel->resize(320, 210);
    m_pSecond->move(30, 90);
    ExpectAround(m_pSecond);
}

// Whatever the target goes through, the ring leaves it and never stands in a window its target is
// not in; the keyboard brings it back.
TEST_F(FocusRingTest, TheRingLeavesATargetThatHidesGoesIntoAnotherWindowOrIsDeleted)
{
    struct ZSCase
    {
        const char* m_Name;
        std::function<void(FocusRingTest&, QWidget* other)> m_Change;
    };
    const std::vector<ZSCase> cases = {
        {"hidden", [](FocusRingTest& t, QWidget*) { t.m_pSecond->hide(); }},
        {"its panel hidden", [](FocusRingTest& t, QWidget*) { t.m_pPanel->hide(); }},
        {"moved into another window",
         [](FocusRingTest& t, QWidget* other) {
             t.m_pSecond->setParent(other);
             t.m_pSecond->show();
             t.m_pSecond->move(5, 5);
         }},
        {"its panel moved into another window",
         [](FocusRingTest& t, QWidget* other) {
             t.m_pPanel->setParent(other);
             t.m_pPanel->show();
             t.m_pPanel->move(3, 3);
         }},
        {"made a window of its own",
         [](FocusRingTest& t, QWidget*) {
             t.m_pSecond->setParent(nullptr);
             t.m_pSecond->show();
             t.m_pSecond->move(300, 300);
         }},
        {"deleted", [](FocusRingTest& t, QWidget*) { delete t.m_pSecond; }},
    };
    for (const ZSCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        QWidget other;
        other.setGeometry(700, 100, 300, 300);
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        SetUp();  // a fresh window, the active one
        if (HasFatalFailure())
            return;
        QPointer<QWidget> target = m_pSecond;
        const void* const followed = m_pSecond;
        TabTo(m_pSecond);
        c.m_Change(*this, &other);
        QApplication::processEvents();
        EXPECT_NE(static_cast<const void*>(m_Ring.Target()), followed);
        ExpectTheRingHolds();
        if (target && target->isWindow())
            delete target.data();
        // The keyboard still brings the ring to a widget of the active window.
        if (m_pFirst->isVisible() && m_pFirst->isActiveWindow())
            TabTo(m_pFirst);
    }
}

}  // namespace
