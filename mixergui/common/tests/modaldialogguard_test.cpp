// Guarded dialogs: one open at a time, in request order, each caller getting its own result.
#include "modaldialogguard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Notes the order in which dialogs are shown.
class ShowOrder : public QObject
{
public:
    std::vector<QString> shown;
    void Watch(QDialog& dialog) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            shown.push_back(watched->objectName());
        return false;
    }
};

void Later(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, std::move(step));
}

std::unique_ptr<QDialog> MakeDialog(const char* name)
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(QString::fromLatin1(name));
    return dialog;
}

}  // namespace

TEST(ModalDialogGuard, ALoneDialogOpensAtOnceAndReturnsItsResult)
{
    auto dialog = MakeDialog("A");
    bool visibleAtFirstTurn = false;
    Later([&] {
        visibleAtFirstTurn = dialog->isVisible();
        dialog->done(0);
    });
    ModalDialogGuard guard;
    EXPECT_EQ(guard.Exec(dialog.get()), 0);
    EXPECT_TRUE(visibleAtFirstTurn);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(ModalDialogQueue::Instance().GetWaitingList().isEmpty());
}

// While the application ends a guarded dialog is not opened and its caller does not wait; once the
// end is over (a next start in the same process) dialogs open again.
TEST(ModalDialogGuard, NoDialogOpensWhileTheApplicationEnds)
{
    auto dialog = MakeDialog("A");
    ModalDialogQueue::Instance().SetApplicationEnding(true);
    bool shown = false;
    Later([&] {
        shown = dialog->isVisible();
        dialog->done(0);
    });
    ModalDialogGuard guard;
    EXPECT_EQ(guard.Exec(dialog.get()), -1);
    ModalDialogQueue::Instance().SetApplicationEnding(false);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(ModalDialogQueue::Instance().GetWaitingList().isEmpty());
    QCoreApplication::processEvents();  // the pending check runs; it must not find the dialog open
    EXPECT_FALSE(shown);

    Later([&] { dialog->done(0); });
    EXPECT_EQ(guard.Exec(dialog.get()), 0);
}

TEST(ModalDialogGuard, ThreeDialogsOpenInRequestOrder)
{
    auto a = MakeDialog("A"), b = MakeDialog("B"), c = MakeDialog("C");
    ShowOrder order;
    for (QDialog* d : {a.get(), b.get(), c.get()})
        order.Watch(*d);
    std::vector<QString> returned;
    int resultB = -99, resultC = -99;
    bool failedCheck = false;
    auto check = [&](bool condition, const char* what) {
        if (!condition)
        {
            failedCheck = true;
            ADD_FAILURE() << what;
        }
    };

    // While A is open, B and then C ask; each waits in a loop nested in the one before.
    Later([&] {
        check(a->isVisible(), "A open first");
        Later([&] {
            Later([&] {
                check(ModalDialogQueue::Instance().GetWaitingList().size() == 3, "three guards queued");
                check(a->isVisible() && !b->isVisible() && !c->isVisible(), "only A open");
                a->done(1);
                check(b->isVisible() && !c->isVisible(), "B opens when A closes");
                Later([&] {
                    b->done(2);
                    check(c->isVisible(), "C opens when B closes");
                    Later([&] { c->done(3); });
                });
            });
            ModalDialogGuard guardC;
            resultC = guardC.Exec(c.get());
            returned.push_back(QStringLiteral("C"));
        });
        ModalDialogGuard guardB;
        resultB = guardB.Exec(b.get());
        returned.push_back(QStringLiteral("B"));
    });
    ModalDialogGuard guardA;
    const int resultA = guardA.Exec(a.get());
    returned.push_back(QStringLiteral("A"));

    EXPECT_FALSE(failedCheck);
    EXPECT_EQ(order.shown, (std::vector<QString>{"A", "B", "C"}));
    EXPECT_EQ(resultA, 1);
    EXPECT_EQ(resultB, 2);
    EXPECT_EQ(resultC, 3);
    // The innermost caller returns first.
    EXPECT_EQ(returned, (std::vector<QString>{"C", "B", "A"}));
    EXPECT_TRUE(ModalDialogQueue::Instance().GetWaitingList().isEmpty());
}

// A newer notice replaces an open one: it finishes the old dialog and its owner deletes it while
// the old caller still waits further out. The old caller gets the finishing result when its wait
// ends, without touching the gone dialog, and the newer dialog has opened in its turn.
TEST(ModalDialogGuard, ADialogReplacedAndDeletedWhileItsCallerWaitsEndsThatWait)
{
    QPointer<QDialog> old = MakeDialog("old").release();
    auto newer = MakeDialog("newer");
    bool newerOpened = false;
    int resultNewer = -99;
    Later([&] {
        old->reject();
        delete old.data();
        Later([&] {
            newerOpened = newer->isVisible();
            newer->done(2);
        });
        ModalDialogGuard guard;
        resultNewer = guard.Exec(newer.get());
    });
    ModalDialogGuard guard;
    EXPECT_EQ(guard.Exec(old.data()), QDialog::Rejected);
    EXPECT_TRUE(newerOpened);
    EXPECT_EQ(resultNewer, 2);
    EXPECT_TRUE(ModalDialogQueue::Instance().GetWaitingList().isEmpty());
}

// A notice that comes while the user is choosing in a menu (a width in a routing menu's sub-menu)
// waits for the menu: shown at once it would close the menu, and the choice being made there would
// never be made. The choice is made and acted on first, then the notice opens.
TEST(ModalDialogGuard, ANoticeWaitsForTheOpenMenuWhoseChoiceIsMade)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenu menu(&window);
    QMenu* width = menu.addMenu(QStringLiteral("Width"));
    width->addAction(QStringLiteral("Mono"));
    QAction* stereo = width->addAction(QStringLiteral("Stereo"));
    auto notice = MakeDialog("notice");
    bool opened = false, shownOverTheMenu = false, shownAfter = false;
    int answered = -99;
    Later([&] {
        // The sub-menu of widths open, the pointer on it.
        opened = QTest::qWaitFor([&] { return menu.isVisible(); }, 5000);
        menu.setActiveAction(menu.actions().value(0));
        QTest::keyClick(&menu, Qt::Key_Right);
        opened = opened && QTest::qWaitFor([&] { return width->isVisible(); }, 5000);
        Later([&] {
            Later([&] {
                // The notice has come while the user chooses.
                shownOverTheMenu = notice->isVisible();
                width->setActiveAction(stereo);
                QTest::keyClick(width, Qt::Key_Return);
                shownAfter = QTest::qWaitFor([&] { return notice->isVisible(); }, 5000);
                notice->done(7);
            });
            ModalDialogGuard guard;
            answered = guard.Exec(notice.get());
        });
    });
    QAction* chosen = menu.exec(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(opened) << "the menu did not open";
    EXPECT_FALSE(shownOverTheMenu);
    EXPECT_EQ(chosen, stereo) << "the choice in the menu was lost";
    EXPECT_TRUE(shownAfter) << "the notice did not open once the menu closed";
    EXPECT_EQ(answered, 7);
    EXPECT_TRUE(ModalDialogQueue::Instance().GetWaitingList().isEmpty());
}

TEST(ModalDialogGuard, QuittingEndsTheWaitWithMinusOne)
{
    auto dialog = MakeDialog("Q");
    Later([] { QCoreApplication::exit(0); });
    {
        ModalDialogGuard guard;
        EXPECT_EQ(guard.Exec(dialog.get()), -1);
    }
    EXPECT_TRUE(ModalDialogQueue::Instance().GetWaitingList().isEmpty()) << "a quit guard must not block the queue";
    dialog->close();

    // Clear the application's quit state so later event loops run (exec() resets it on return).
    Later([] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    auto next = MakeDialog("N");
    Later([&] { next->done(5); });
    ModalDialogGuard guard;
    EXPECT_EQ(guard.Exec(next.get()), 5);
}

TEST(ModalDialogQueue, ClosingAGuardThatIsNotTheHeadChangesNothing)
{
    ModalDialogQueue& queue = ModalDialogQueue::Instance();
    QObject first, second;
    QSignalSpy approvals(&queue, &ModalDialogQueue::approveDialogDisplaying);
    queue.onDialogDisplayRequest(&first);
    queue.onDialogDisplayRequest(&second);
    ASSERT_EQ(approvals.count(), 1);
    EXPECT_EQ(approvals.at(0).at(0).value<QObject*>(), &first);

    queue.onDialogClosed(&second);
    EXPECT_EQ(queue.GetWaitingList(), (QList<QObject*>{&first, &second}));
    EXPECT_EQ(approvals.count(), 1);

    queue.onDialogClosed(&first);
    EXPECT_EQ(queue.GetWaitingList(), (QList<QObject*>{&second}));
    ASSERT_EQ(approvals.count(), 2);
    EXPECT_EQ(approvals.at(1).at(0).value<QObject*>(), &second);

    queue.onDialogClosed(&second);
    EXPECT_TRUE(queue.GetWaitingList().isEmpty());
    queue.onDialogClosed(&second);  // an empty queue ignores it
    EXPECT_EQ(approvals.count(), 2);
}
