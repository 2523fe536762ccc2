// The program's push button: ids from the style sheet, Shift-clicks, the drag threshold, context
// menu, double clicks, keys and touch.
#include "zccustommsgbox.h"
#include "zcqcustompushbutton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTouchDevice>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown panel holding one button, as the top bar and the message boxes hold theirs.
class PushButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The panel owns the button, so m_button is a plain pointer that is valid as long as
        // m_panel lives. A new panel for each test also brings a button with its default settings.
        m_panel = std::make_unique<QWidget>();
        m_panel->resize(300, 200);
        m_button = new ZCQCustomPushButton(m_panel.get());
        m_button->setGeometry(10, 10, 100, 40);
        m_panel->show();
        // A fatal failure here keeps the test body from running on a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
    }

    // Sends a mouse event built by hand straight to the button. The position is local to the
    // button and the global one is derived from it, so the two agree. The held buttons are given
    // separately: a move has no button of its own, and a release no longer counts the left one as
    // held. Delivery is immediate, so state can be checked on the next line.
    void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent e(type, pos, m_button->mapToGlobal(pos), button, held, modifiers);
        QApplication::sendEvent(m_button, &e);
    }

    std::unique_ptr<QWidget> m_panel;
    ZCQCustomPushButton* m_button = nullptr;
};

}  // namespace

TEST_F(PushButtonTest, ButtonIdComesFromTheStyleSheetByCaption)
{
    // Without a style sheet rule the id is -1, the same value the sheet gives "Cancel".
    EXPECT_EQ(m_button->buttonId(), -1);
    // The message boxes' style sheet, read from the resources like the boxes do.
    ZCCustomMsgBox loader(nullptr, QStringLiteral("x"), {QStringLiteral("Ok")}, 0, 0, true, 1);
    const QString sheet = ZCBaseCustomMsgBox::GetLoadedStyleSheet();
    ASSERT_FALSE(sheet.isEmpty());

    const struct
    {
        const char* caption;
        int id;
    } kCases[] = {{"Current", 0},
                  {"Selected", 1},
                  {"Yes", 2},
                  {"No", 3},
                  {"Ok", 4},
                  {"Session", 5},
                  {"Save As", 6},
                  {"Open Logs Folder", 7},
                  {"Re-configure All", 8},
                  {"Add Devices", 9},
                  {"Next", 10},
                  {"Cancel", -1},
                  {"Unknown Caption", -1}};
    QWidget holder;
    holder.setStyleSheet(sheet);
    for (const auto& c : kCases)
    {
        auto* button = new ZCQCustomPushButton(&holder);
        button->setButtonId(99);  // so "Cancel" (-1) shows that the sheet really set it
        // The caption must be set before the button is polished, because the sheet's rules are
        // matched against properties at that time; a later change would not be noticed without
        // polishing again.
        button->setProperty("Caption", QString::fromLatin1(c.caption));
        button->ensurePolished();
        // Converting one side to std::string compares the text and not two pointers. No rule
        // matches the unknown caption, so the 99 set above survives.
        EXPECT_EQ(button->buttonId(), c.caption == std::string("Unknown Caption") ? 99 : c.id) << c.caption;
        EXPECT_EQ(button->property("buttonId").toInt(), button->buttonId()) << c.caption;
    }
}

TEST_F(PushButtonTest, ShiftClickEmitsShiftClickedOnly)
{
    QSignalSpy shift(m_button, &ZCQCustomPushButton::shiftClicked);
    QSignalSpy clicked(m_button, &QAbstractButton::clicked);
    // Press and release with Shift alone give the special signal in place of clicked, so a slot on
    // clicked does not run as well.
    QTest::mouseClick(m_button, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(shift.count(), 1);
    EXPECT_EQ(clicked.count(), 0);

    // Shift with Ctrl is an ordinary click.
    QTest::mouseClick(m_button, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(shift.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(PushButtonTest, DragStartsAtEightyPixelsAndReportsOnceOnRelease)
{
    // Dragging is off on a new button and has to be switched on.
    m_button->SetDragEnabled(true);
    m_button->setButtonId(7);
    QSignalSpy dragged(m_button, &ZCQCustomPushButton::buttonDragged);
    const QPoint start(20, 20);
    // The press fixes the point from which the distance is measured.
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);

    // 79 pixels (Manhattan): nothing yet.
    Send(QEvent::MouseMove, start + QPoint(40, 39), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(m_button->IsDragging());
    EXPECT_NE(m_button->cursor().shape(), Qt::BitmapCursor);

    // 80 pixels: the cursor becomes the scaled picture of the panel.
    Send(QEvent::MouseMove, start + QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
    // The limit itself counts: 40 + 40 = 80 starts the drag, 40 + 39 = 79 did not.
    EXPECT_TRUE(m_button->IsDragging());
    EXPECT_EQ(m_button->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(m_button->cursor().pixmap().size(),
              QSize(ZCQCustomPushButton::kDragImageWidth, ZCQCustomPushButton::kDragImageHeight));
    // Starting a drag is not yet reported; the signal waits for the release.
    EXPECT_EQ(dragged.count(), 0);

    Send(QEvent::MouseMove, start + QPoint(150, 90), Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, start + QPoint(150, 90), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(dragged.count(), 1);
    // The signal carries the button's id, so a receiver with many buttons can tell which one was
    // dragged.
    EXPECT_EQ(dragged.at(0).at(0).toInt(), 7);
    EXPECT_EQ(m_button->DropPoint(), m_button->mapToGlobal(start + QPoint(150, 90))) << "where the drag let go";
    EXPECT_FALSE(m_button->IsDragging());
    // The release must put the cursor back as well as the state, or the picture of the panel would
    // stay on the pointer.
    EXPECT_EQ(m_button->cursor().shape(), Qt::ArrowCursor);

    // A plain click afterwards reports no drag.
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_EQ(dragged.count(), 1);
}

TEST_F(PushButtonTest, WithDraggingDisabledMovesAreThoseOfAPlainButton)
{
    QSignalSpy dragged(m_button, &ZCQCustomPushButton::buttonDragged);
    QSignalSpy clicked(m_button, &QAbstractButton::clicked);
    const QPoint start(20, 20);
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // 200 + 100 = 300 pixels, far beyond the drag limit, and still no drag starts.
    Send(QEvent::MouseMove, start + QPoint(200, 100), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(m_button->IsDragging());
    EXPECT_NE(m_button->cursor().shape(), Qt::BitmapCursor);
    // Back inside before the release, because a plain button clicks only when it is let go within
    // its own area.
    Send(QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(dragged.count(), 0);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(PushButtonTest, ContextMenuRequestEmitsCtrlKeyLeftClick)
{
    QSignalSpy ctrl(m_button, &ZCQCustomPushButton::ctrlKeyLeftClick);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), m_button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(m_button, &e);
    EXPECT_EQ(ctrl.count(), 1);
    // Accepting the event stops Qt from offering the request to the parent panel.
    EXPECT_TRUE(e.isAccepted());
}

TEST_F(PushButtonTest, DoubleClickIsASignalOrASecondClick)
{
    const QPoint p(20, 20);
    // The order in which Qt delivers a double click: the second press arrives as a double-click
    // event in place of a press, and each press has its own release.
    auto doubleClick = [&] {
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        Send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    };
    QSignalSpy doubled(m_button, &ZCQCustomPushButton::doubleClicked);
    QSignalSpy clicked(m_button, &QAbstractButton::clicked);
    doubleClick();
    // The first press and release give clicked; the second pair gives doubleClicked and no further
    // clicked.
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(clicked.count(), 1);

    // With the signal off, the second press acts as an ordinary one. The sequence then adds two
    // clicks, 1 + 2 = 3, and doubleClicked stays at 1.
    m_button->SetDoubleClickSignalEnabled(false);
    doubleClick();
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(clicked.count(), 3);

    // Shift on the second press of a double click still counts as a Shift-click.
    QSignalSpy shift(m_button, &ZCQCustomPushButton::shiftClicked);
    // No release follows, so the signal comes from the press itself. It comes although the
    // double-click signal is still switched off.
    Send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(shift.count(), 1);
}

// Every key but Space goes on to the parent (the window's user keys and shortcuts); Space presses
// the focused button, as on any button, so a keyboard user can use it.
TEST_F(PushButtonTest, KeysGoToTheParent)
{
    const struct
    {
        const char* label;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool pressed;
    } keys[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "), false},
        {"Return", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false},
        {"F1", Qt::Key_F1, Qt::NoModifier, QString(), false},
        {"a letter", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), false},
    };
    for (const auto& k : keys)
    {
        SCOPED_TRACE(k.label);
        // A new spy for each row starts the count at zero.
        QSignalSpy clicked(m_button, &QAbstractButton::clicked);
        // Qt passes an unaccepted key event on to the parent, and the plain panel ignores keys.
        // The flag that comes back is therefore true only if the button kept the key.
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(m_button, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        QApplication::sendEvent(m_button, &release);
        EXPECT_EQ(press.isAccepted(), k.pressed);
        EXPECT_EQ(release.isAccepted(), k.pressed);
        // Space clicks on release, so both events have to be sent before counting.
        EXPECT_EQ(clicked.count(), k.pressed ? 1 : 0);
    }
}

TEST_F(PushButtonTest, SecondFingerPressesTheButtonWhileTheFirstIsHeldElsewhere)
{
    auto* other = new ZCQCustomPushButton(m_panel.get());
    other->setGeometry(150, 10, 100, 40);
    // A child added to a panel that is already on the screen stays hidden until it is shown.
    other->show();
    QTouchDevice* device = QTest::createTouchDevice();

    QSignalSpy begin(m_button, &ZCQCustomPushButton::pushBtnTouchBegin);
    QSignalSpy end(m_button, &ZCQCustomPushButton::pushBtnTouchEnd);
    QSignalSpy clicked(m_button, &QAbstractButton::clicked);
    QSignalSpy otherBegin(other, &ZCQCustomPushButton::pushBtnTouchBegin);
    QSignalSpy otherEnd(other, &ZCQCustomPushButton::pushBtnTouchEnd);

    // The first finger goes down on the other button and stays there.
    QTest::touchEvent(m_panel.get(), device).press(0, QPoint(10, 10), other);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(otherBegin.count(), 1);

    // The second finger presses this button in its centre.
    QTest::touchEvent(m_panel.get(), device).stationary(0).press(1, QPoint(90, 5), m_button);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(begin.count(), 1);
    // The press shows on the button at once, but clicked waits for the finger to lift.
    EXPECT_TRUE(m_button->isDown());

    QTest::touchEvent(m_panel.get(), device).stationary(0).release(1, QPoint(90, 5), m_button);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(end.count(), 1);
    EXPECT_FALSE(m_button->isDown());
    // Qt makes mouse events from the first finger, which is on the other button, so this click has
    // to come from the button's own handling of touch.
    EXPECT_EQ(clicked.count(), 1);

    QTest::touchEvent(m_panel.get(), device).release(0, QPoint(10, 10), other);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(otherEnd.count(), 1);
    // Lifting the first finger ends the touch on the other button alone; the counts here stay at
    // the one press and one release of the second finger.
    EXPECT_EQ(begin.count(), 1);
    EXPECT_EQ(end.count(), 1);
}
