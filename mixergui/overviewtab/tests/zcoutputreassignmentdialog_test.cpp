// The output reassignment confirmation: its answers to every way of closing it, the racks it
// lists, and dragging the frameless dialog with the left button only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "zcoutputreassignmentdialog.h"

namespace {

// Acts on the dialog once its modal run has started; a dialog that never turns up fails the test
// and nothing waits for it.
void WhenShown(std::function<void(ZCOutputReassignmentDialog&)> act)
{
    // The zero timer is queued before Confirm is called, so it fires from the event loop of the
    // modal run. Calling act directly would find no active dialog yet.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<ZCOutputReassignmentDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
        {
            ADD_FAILURE() << "no modal confirmation";
            // Closing whatever else is modal lets its nested loop end, so the test goes on to
            // report the failure.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        act(*dialog);
    });
}

struct ZSAnswerCase
{
    const char* m_Name;
    std::function<void(ZCOutputReassignmentDialog&)> m_Act;
    bool m_Expected;
};

TEST(OutputReassignmentDialog, AnswersTrueOnlyForOk)
{
    // Each case closes the dialog itself; an action that left it open would keep the Confirm call
    // below from returning.
    const ZSAnswerCase cases[] = {
        {"OK clicked", [](ZCOutputReassignmentDialog& d) { QTest::mouseClick(d.Form().m_pOkBtn, Qt::LeftButton); },
         true},
        {"Cancel clicked",
         [](ZCOutputReassignmentDialog& d) { QTest::mouseClick(d.Form().m_pCancelBtn, Qt::LeftButton); }, false},
        {"Escape", [](ZCOutputReassignmentDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"Return, OK being the default", [](ZCOutputReassignmentDialog& d) { QTest::keyClick(&d, Qt::Key_Return); },
         true},
        {"closed by the window", [](ZCOutputReassignmentDialog& d) { d.close(); }, false},
    };
    for (const ZSAnswerCase& c : cases)
    {
        WhenShown(c.m_Act);
        // Confirm blocks until the queued action has closed the dialog, so the action must be
        // queued first.
        EXPECT_EQ(ZCOutputReassignmentDialog::Confirm(nullptr, {"Rack A"}), c.m_Expected) << c.m_Name;
    }
}

TEST(OutputReassignmentDialog, ListsTheRacksInOrderAsUtf8AndShowsAnEmptyList)
{
    std::vector<QString> shown;
    bool ran = false;
    // Capturing by reference works because the action runs inside Confirm, while these locals
    // still exist. The ran flag tells a list that was read from an action that never ran.
    WhenShown([&](ZCOutputReassignmentDialog& d) {
        ran = true;
        for (int i = 0; i < d.Form().m_assgnList->count(); ++i)
            shown.push_back(d.Form().m_assgnList->item(i)->text());
        d.reject();
    });
    // The bytes c3 bc are one letter in UTF-8; read as Latin-1 they would become two characters
    // and fail the comparison.
    ZCOutputReassignmentDialog::Confirm(nullptr, {"Stage A", "B\xc3\xbchne 2", "FOH"});
    ASSERT_TRUE(ran);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Stage A"), QString::fromUtf8("B\xc3\xbchne 2"),
                                           QStringLiteral("FOH")}));

    // Starting at -1 keeps a count that was never read apart from the 0 of an empty list.
    int emptyCount = -1;
    WhenShown([&](ZCOutputReassignmentDialog& d) {
        emptyCount = d.Form().m_assgnList->count();
        d.accept();
    });
    EXPECT_TRUE(ZCOutputReassignmentDialog::Confirm(nullptr, {}));
    EXPECT_EQ(emptyCount, 0);
}

TEST(OutputReassignmentDialog, DragsWithTheLeftButtonAlone)
{
    ZCOutputReassignmentDialog dialog(nullptr, {"Rack"});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.move(100, 80);
    const QPoint start = dialog.pos();
    // The grab point is in the dialog's own coordinates; the press carries it both locally and
    // mapped to the screen.
    const QPoint grab(20, 30);
    QMouseEvent press(QEvent::MouseButtonPress, grab, dialog.mapToGlobal(grab), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);

    struct ZSMoveCase
    {
        const char* m_Name;
        Qt::MouseButtons m_Held;
        bool m_Moves;
    };
    // The refused cases come first, so they also show that a refused move does not spoil the drag
    // for the left button after them.
    const ZSMoveCase cases[] = {
        {"right button", Qt::RightButton, false},
        {"left and right buttons", Qt::LeftButton | Qt::RightButton, false},
        {"left button", Qt::LeftButton, true},
    };
    const QPoint by(37, 21);
    for (const ZSMoveCase& c : cases)
    {
        const QPoint before = dialog.pos();
        // The target is taken from the dialog's present place. With the dialog at (100, 80), the
        // grab point is at (120, 110) on the screen, the pointer goes to (157, 131) and the dialog
        // should land at (137, 101).
        const QPoint global = dialog.mapToGlobal(grab) + by;
        // A move event has no button of its own, hence NoButton; the buttons held during it are in
        // the next argument.
        QMouseEvent move(QEvent::MouseMove, dialog.mapFromGlobal(global), global, Qt::NoButton, c.m_Held,
                         Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        if (c.m_Moves)
            EXPECT_EQ(dialog.pos(), before + by) << c.m_Name;
        else
            EXPECT_EQ(dialog.pos(), before) << c.m_Name;
    }
    // One accepted move out of three leaves a single offset from the start.
    EXPECT_EQ(dialog.pos(), start + by);
}

}  // namespace
