// The session conversion notices box: its fixed size, the notices shown as plain text in a
// scrolling browser, and its turn among the guarded dialogs.
#include "zcsessionconversionnotices.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include "modaldialogguard.h"

namespace {

// Searches the top-level widgets by object name and visibility, so a hidden box doesn't count.
// Null means none is open, which lets the tests poll it.
QDialog* OpenNoticesBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SessionConversionNotices") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

TEST(SessionConversionNotices, ALongTextScrollsInsideTheFixedBoxAsPlainText)
{
    // Sixty lines are meant to overflow the box. Parsed as HTML, the tags would be missing from
    // toPlainText() and the comparison would fail.
    const QString notices = QString("<b>Reverb</b> moved to FX 2 <a href=\"file:///etc/passwd\">x</a>\n").repeated(60);
    bool checked = false;
    // Queued first because the call below returns only once the box is closed; these checks run
    // while it is open. A failed ASSERT leaves just the lambda, so checked stays false.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return OpenNoticesBox() != nullptr; }, 5000));
        QDialog* box = OpenNoticesBox();
        EXPECT_EQ(box->size(), QSize(617, 441));
        EXPECT_EQ(box->windowTitle(), "Session Conversion Notices");
        auto* browser = box->findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->toPlainText(), notices);  // the markup is shown, not obeyed
        EXPECT_GT(browser->verticalScrollBar()->maximum(), 0);
        checked = true;
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
    });
    tqMixerAppUtils::ShowSessionConversionNotices(nullptr, notices);
    EXPECT_TRUE(checked);
    EXPECT_EQ(OpenNoticesBox(), nullptr);
}

TEST(SessionConversionNotices, OpensOnlyAfterAnotherGuardedDialogHasClosed)
{
    QDialog first;
    bool shownWhileFirstOpen = true;
    bool shownAfter = false;
    QTimer::singleShot(0, [&] {
        // The first dialog holds the queue; the notices ask for their turn meanwhile.
        QTimer::singleShot(
            0, [&] { tqMixerAppUtils::ShowSessionConversionNotices(nullptr, QStringLiteral("Converted.")); });
        // The 50 ms let the zero timer above ask for its turn before the look.
        QTimer::singleShot(50, [&] {
            shownWhileFirstOpen = OpenNoticesBox() != nullptr;
            first.done(0);
            // Waiting directly here would keep this handler running, and the event loop that
            // called it could not return.
            QTimer::singleShot(0, [&] {
                shownAfter = QTest::qWaitFor([] { return OpenNoticesBox() != nullptr; }, 5000);
                if (QDialog* box = OpenNoticesBox())
                    box->accept();
            });
        });
    });
    ModalDialogGuard guard;
    guard.Exec(&first);
    EXPECT_FALSE(shownWhileFirstOpen);
    // shownAfter is set before accept(), so the wait also needs the box gone. It keeps the
    // captured locals alive meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownAfter && OpenNoticesBox() == nullptr; }, 5000));
}

}  // namespace
