// The main window against the simulated console's messages in this process: progress driving the
// one progress dialog (ownership, the bar's own run, centring wherever the window stands), every
// kind of mixer message reaching the user, the engine's questions with the answers the console
// receives, the output-reassignment question on the engine's waiting thread, the top-bar message
// with its display times, error events, and toasts posed, answered and withdrawn.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <thread>

#include "simconsoletestsupport.h"
#include "simmessagestestsupport.h"
#include "simsetuptestsupport.h"
#include "zcconsolesettle.h"
#include "zccustommsgbox.h"
#include "zcenginelink.h"
#include "zcmainwndmessages.h"
#include "zcmainwndtopbar.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcmodaldriver.h"
#include "zcnotificationroad.h"
#include "zcoutputreassignmentdialog.h"
#include "zcprogressdlg.h"
#include "zcqcustompushbutton.h"
#include "zcqttoastcenter.h"
#include "zcscripteddialogs.h"
#include "zctoastwidget.h"
#include "zcwizarddialog.h"
#include "zcwndonconsole.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zssurfaceevent.h"

namespace {

class MainWndMessages : public ZCSimConsoleTest
{
protected:
    void Start(bool complete = true, const std::string& fixture = "fixture: 1\n")
    {
        m_pApi->UseFixtureText(fixture);
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        m_pMessages = SimMessagesApi(m_pApi);
        ASSERT_NE(m_pMessages, nullptr);
        ZSWndOnConsole how;
        how.m_Tab = 2;
        how.m_bComplete = complete;
        how.m_BeforeShow = [this](ZCMixerAppMainWnd& wnd) {
            wnd.Messages().SetPositionsRestorer([this] { ++m_Restores; });
        };
        m_pWnd = OpenMainWindowOnConsole(*m_pRx, m_Builder, m_pLink, how);
        ASSERT_NE(m_pWnd, nullptr);
        Settle();  // the view change the completion asked for is answered and shown
    }
    void TearDown() override
    {
        if (m_pApi && m_pWnd)
            Settle();
        ZCRx_App::SetNotificationClient(nullptr);
        StopEngine();
        delete m_pWnd;
        m_pWnd = nullptr;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ZCSimConsoleTest::TearDown();
    }
    // Everything the console sent has been delivered, what it posted has run, and running it gave
    // the console nothing more to deliver. The GUI thread keeps serving while it waits: a delivery
    // may wait for it (a view change, a question).
    void Settle() { ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi)); }
    bool FindAnswer(ZSSimAnswer::ZERoad road, int64_t id, ZSSimAnswer& out)
    {
        for (const ZSSimAnswer& a : m_pMessages->Answers())
            if (a.m_Road == road && a.m_Id == id)
            {
                out = a;
                return true;
            }
        return false;
    }
    bool WaitForAnswer(ZSSimAnswer::ZERoad road, int64_t id, ZSSimAnswer& out)
    {
        return QTest::qWaitFor([&] { return FindAnswer(road, id, out); }, 15000);
    }
    // The same without serving the GUI thread meanwhile (the console's other deliveries may keep
    // its queue from ever running dry).
    bool WaitForAnswerWithoutTheGUI(ZSSimAnswer::ZERoad road, int64_t id, ZSSimAnswer& out)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!FindAnswer(road, id, out))
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            m_pApi->Flush(std::chrono::milliseconds(20));
        }
        return true;
    }
    ZCProgressDlg& Dialog() { return *m_pWnd->Messages().GetProgressDlg(); }
    int WritesOf(int type)
    {
        int n = 0;
        for (const ZSSimCall& call : m_pApi->Calls())
            n += call.m_Road == ZSSimCall::eSet && call.m_Id == type ? 1 : 0;
        return n;
    }

    ZCSimMessagesTestApi* m_pMessages = nullptr;
    ZCMixerGUIBuilder_KQ4 m_Builder;
    ZCMixerAppMainWnd* m_pWnd = nullptr;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
    int m_Restores = 0;
};

// ---- Progress ---------------------------------------------------------------------------------------

TEST_F(MainWndMessages, AProgressFromTheConsoleOpensTheDialogShowsItsValueAndEndsIt)
{
    Start();
    m_pMessages->PostProgress(2, 0, "");
    Settle();
    ASSERT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Dialog().GetTitleLabel()->text(), QStringLiteral("Loading Configuration"));
    EXPECT_EQ(Dialog().GetOwner(), 2);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    m_pMessages->PostProgress(2, 50, "");
    Settle();
    EXPECT_EQ(Dialog().GetValue(), 50);
    EXPECT_EQ(m_Restores, 0);

    m_pMessages->PostProgress(2, 100, "");
    Settle();
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(Dialog().GetOwner(), ZCProgressDlg::kFree);
    EXPECT_EQ(Dialog().GetValue(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m_Restores, 1);
}

TEST_F(MainWndMessages, AScriptedSequenceRunsToItsEndAndTheLoadKindsNameTheirFile)
{
    Start();
    QSignalSpy hiding(&Dialog(), &ZCProgressDlg::progressDialogHiding);
    QStringList titles;
    QObject::connect(&Dialog(), &ZCProgressDlg::progressDialogHiding,
                     [&] { titles.append(Dialog().GetTitleLabel()->text()); });
    ZSSimProgressScript script;
    script.m_ProgressKind = 0;
    script.m_Percents = {0, 20, 40, 60, 80, 100};
    script.m_StepMs = 5;
    script.m_Text = "/shows/Gig 7.kq4s";
    m_pMessages->RunProgress(script);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pMessages->ProgressSent() == 6 && hiding.count() > 0; }, 5000));
    Settle();
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(Dialog().GetOwner(), ZCProgressDlg::kFree);
    EXPECT_EQ(titles.value(0), QStringLiteral("Loading Session: Gig 7"));
    EXPECT_EQ(m_Restores, 1);
}

TEST_F(MainWndMessages, ASecondKindIsRefusedWhileTheFirstHoldsTheDialog)
{
    Start();
    m_pMessages->PostProgress(2, 0, "");
    m_pMessages->PostProgress(1, 0, "/t/Festival.kq4t");  // refused: its title does not replace the first
    m_pMessages->PostProgress(1, 70, "");                 // not the owner: ignored
    m_pMessages->PostProgress(2, 30, "");
    Settle();
    EXPECT_EQ(Dialog().GetOwner(), 2);
    EXPECT_EQ(Dialog().GetTitleLabel()->text(), QStringLiteral("Loading Configuration"));
    EXPECT_EQ(Dialog().GetValue(), 30);
    m_pMessages->PostProgress(2, 100, "");
    Settle();
    EXPECT_EQ(Dialog().GetOwner(), ZCProgressDlg::kFree);
    EXPECT_FALSE(Dialog().isVisible());
}

TEST_F(MainWndMessages, TheBarRunsByItselfToAHundredAndAnIllegalRangeChangesNothing)
{
    Start();
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    m_pMessages->PostProgress(3, 0, "", 50, 300, 20);
    Settle();
    EXPECT_TRUE(log.Contains("Illegal start or end times"));
    EXPECT_FALSE(Dialog().isVisible());

    m_pMessages->PostProgress(3, 0, "", 0, 150, 80);
    Settle();
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Dialog().GetTitleLabel()->text(), QStringLiteral("Please Wait..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialog().isVisible(); }, 5000));
    EXPECT_EQ(Dialog().GetBar()->value(), 100);
}

TEST_F(MainWndMessages, APercentageAboveAHundredIsLoggedAndLeavesTheDialogUp)
{
    Start();
    m_pMessages->PostProgress(2, 0, "");
    m_pMessages->PostProgress(2, 40, "");
    Settle();
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    m_pMessages->PostProgress(2, 101, "");
    Settle();
    EXPECT_TRUE(log.Contains("Value should be percentage between 0 and 100: 101"));
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Dialog().GetValue(), 40);

    // Reached directly, the value ends the wait cursor but not the dialog.
    ZSMixerMsgProgress above;
    above.m_MsgKind = 2;
    above.m_MsgValue = 101;
    above.m_Progress[0] = 2;
    m_pWnd->Messages().UpdateProgressBarStatus(above);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Dialog().isVisible());
}

TEST_F(MainWndMessages, AProgressBeforeTheWindowIsCompleteIsDropped)
{
    Start(false);
    m_pMessages->PostProgress(2, 0, "");
    Settle();
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(Dialog().GetOwner(), ZCProgressDlg::kFree);
}

TEST_F(MainWndMessages, TheDialogIsCentredOnTheWindowWhereverItStands)
{
    Start();
    m_pWnd->move(170, 90);
    QCoreApplication::processEvents();
    m_pMessages->PostProgress(2, 0, "");
    Settle();
    const QPoint windowCentre = m_pWnd->mapToGlobal(QPoint(m_pWnd->width() / 2, m_pWnd->height() / 2));
    const QPoint dialogCentre = Dialog().geometry().center();
    EXPECT_LE(std::abs(windowCentre.x() - dialogCentre.x()), 1);
    EXPECT_LE(std::abs(windowCentre.y() - dialogCentre.y()), 1);
}

// ---- Mixer messages ----------------------------------------------------------------------------------

TEST_F(MainWndMessages, EveryKindWithAReaderReachesIt)
{
    Start();
    ZCScriptedDialogs dialogs;  // the close asks nothing of an unchanged session
    struct Case
    {
        int kind;
        int type;
        int value;
        QMetaMethod signal;
    };
    using E = ZCMainWndEvents;
    const Case cases[] = {
        {1, 2017, 0, QMetaMethod::fromSignal(&E::sessionConvertMessageDone)},
        {4, 0, 1, QMetaMethod::fromSignal(&E::enableSRPrefCB)},
        {5, 0, 0, QMetaMethod::fromSignal(&E::soeMasterChanged)},
        {14, 0, 0, QMetaMethod::fromSignal(&E::reflashVNDevices)},
        {15, 0, 1, QMetaMethod::fromSignal(&E::autoConfigButtonBlinking)},
        {0, 0, 0, QMetaMethod::fromSignal(&E::refreshView)},
    };
    for (const Case& c : cases)
    {
        QSignalSpy spy(&m_pWnd->GetEvents(), c.signal);
        ASSERT_TRUE(spy.isValid()) << c.signal.methodSignature().constData();
        m_pMessages->PostMessage(c.kind, c.type, c.value, "");
        Settle();
        EXPECT_EQ(spy.count(), 1) << "kind " << c.kind;
        if (spy.count() == 1 && !spy.first().isEmpty() && spy.first().first().type() == QVariant::Bool)
        {
            EXPECT_TRUE(spy.first().first().toBool()) << "kind " << c.kind;
        }
    }
    // A command done of another type and the kinds without a reader do nothing.
    QSignalSpy converted(&m_pWnd->GetEvents(), &ZCMainWndEvents::sessionConvertMessageDone);
    for (int kind : {1, 6, 16})
        m_pMessages->PostMessage(kind, 2002, 0, "");
    Settle();
    EXPECT_EQ(converted.count(), 0);

    // The close message closes the window on the GUI thread.
    m_pMessages->PostMessage(3, 0, 0, "");
    Settle();
    EXPECT_FALSE(m_pWnd->isVisible());
}

TEST_F(MainWndMessages, EachQuestionIsAskedAndItsAnswerReachesTheConsole)
{
    Start();
    ZCScriptedDialogs dialogs;
    struct Case
    {
        int row;
        const char* click;
        QStringList captions;
        int defaultIndex;
        int escapeIndex;
        int icon;
        int action;
    };
    const Case cases[] = {
        {0, "Ok", {"Ok"}, 0, 0, 2, 3},
        {1, "Yes", {"Yes", "No"}, 0, 1, 1, 4},
        {1, "No", {"Yes", "No"}, 0, 1, 1, 5},
        {2, "Cancel", {"Yes", "No", "Cancel"}, 0, 2, 3, 2},
    };
    for (const Case& c : cases)
    {
        dialogs.ClickMsgBoxCaption(QString::fromLatin1(c.click));
        const int64_t id = m_pMessages->Ask(c.row, "Take over the stage box?", 8000);
        ZSSimAnswer answer{};
        ASSERT_TRUE(WaitForAnswer(ZSSimAnswer::eQuestion, id, answer)) << c.click;
        EXPECT_EQ(answer.m_Value, c.action) << c.click;
        const ZSShownMsgBox& box = dialogs.MsgBoxes().back();
        EXPECT_EQ(box.text, QStringLiteral("Take over the stage box?"));
        EXPECT_EQ(box.captions, c.captions);
        EXPECT_EQ(box.defaultIndex, c.defaultIndex);
        EXPECT_EQ(box.escapeIndex, c.escapeIndex);
        EXPECT_TRUE(box.escapeAllowed);
        EXPECT_EQ(box.iconType, c.icon);
    }
    // A box closed some other way answers 0, and so does a question of a kind the table lacks,
    // at once and without a box.
    dialogs.AnswerMsgBox(99);
    ZSSimAnswer answer{};
    const int64_t closed = m_pMessages->Ask(1, "Closed?", 0);
    ASSERT_TRUE(WaitForAnswer(ZSSimAnswer::eQuestion, closed, answer));
    EXPECT_EQ(answer.m_Value, 0);
    const std::size_t boxes = dialogs.MsgBoxes().size();
    const int64_t unknown = m_pMessages->Ask(7, "Which?", 0);
    ASSERT_TRUE(WaitForAnswer(ZSSimAnswer::eQuestion, unknown, answer));
    EXPECT_EQ(answer.m_Value, 0);
    EXPECT_EQ(dialogs.MsgBoxes().size(), boxes);
}

// The question is asked where the road delivers it, in the order the console sent its messages:
// a message the console sent after the question finds the box already asked.
TEST_F(MainWndMessages, AQuestionIsAskedBeforeTheConsolesNextMessageIsActedOn)
{
    Start();
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption(QStringLiteral("Yes"));
    std::vector<std::size_t> boxesAtNextMessage;
    QObject::connect(&m_pWnd->GetEvents(), &ZCMainWndEvents::soeMasterChanged, m_pWnd,
                     [&] { boxesAtNextMessage.push_back(dialogs.MsgBoxes().size()); });
    // The console's question and its next message, handed to the road on a thread of their own
    // while the GUI thread waits for that thread: both have crossed before the GUI thread serves
    // either.
    constexpr int64_t kQuestionId = 4242;
    ZSMixerMsgPair question;
    question.m_MsgKind = ZCMainWndMessages::eKindQuestion;
    question.m_MsgText = "Take over the stage box?";
    question.m_Values[0] = 1;
    question.m_Values[1] = 8000;
    question.m_Extra2 = kQuestionId;
    ZSMixerMsg next;
    next.m_MsgKind = ZCMainWndMessages::eKindSoEMaster;
    ZCNotificationRoad& road = m_pWnd->GetNotificationRoad();
    std::thread engine([&] {
        road.NotifyMixerMessage(&question);
        road.NotifyMixerMessage(&next);
    });
    engine.join();
    ZSSimAnswer answer{};
    ASSERT_TRUE(WaitForAnswer(ZSSimAnswer::eQuestion, kQuestionId, answer));
    Settle();
    EXPECT_EQ(answer.m_Value, 4);
    EXPECT_EQ(boxesAtNextMessage, std::vector<std::size_t>{1});
}

// Notices the console poses together (as it tells of damaged state files at start-up) open one
// after the other, in the order posed, each once the one before it is closed; every answer
// reaches the console.
TEST_F(MainWndMessages, NoticesPosedTogetherOpenOneAfterTheOther)
{
    Start();
    const QStringList texts = {QStringLiteral("The scene state could not be read whole."),
                               QStringLiteral("The user-key state could not be read whole."),
                               QStringLiteral("The setup state could not be read whole.")};
    int mostAtOnce = 0;
    QStringList answered;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QList<ZCCustomMsgBox*> waiting;
        QList<ZCCustomMsgBox*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<ZCCustomMsgBox*>(w);
                box && texts.contains(box->GetText()) && !answered.contains(box->GetText()))
            {
                waiting << box;
                if (box->isVisible())
                    shown << box;
            }
        mostAtOnce = std::max(mostAtOnce, static_cast<int>(shown.size()));
        // The user answers once every notice not yet answered has reached the window, so boxes
        // that would stand on one another are seen so.
        if (shown.isEmpty() || waiting.size() != texts.size() - answered.size())
            return;
        answered << shown.last()->GetText();
        shown.last()->GetButton(0)->click();
    });
    user.start();
    std::vector<int64_t> ids;
    for (const QString& text : texts)
        ids.push_back(m_pMessages->Ask(0, text.toStdString(), 0));
    for (int64_t id : ids)
    {
        ZSSimAnswer answer{};
        ASSERT_TRUE(WaitForAnswer(ZSSimAnswer::eQuestion, id, answer)) << id;
        EXPECT_EQ(answer.m_Value, 3) << id;  // Ok
    }
    user.stop();
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_EQ(answered.join(QStringLiteral(" | ")).toStdString(), texts.join(QStringLiteral(" | ")).toStdString());
}

TEST_F(MainWndMessages, TheOutputReassignmentAnswerIsWrittenBeforeTheEngineGoesOn)
{
    Start();
    auto asked = std::make_shared<std::vector<std::string>>();
    m_pWnd->Messages().SetOutputsConfirmer([asked](const std::vector<std::string>& racks) {
        *asked = racks;
        return true;
    });
    const int64_t accepted = m_pMessages->AskOutputReassignment({"Rack 3", "Rack 4"});
    ZSSimAnswer answer{};
    ASSERT_TRUE(WaitForAnswer(ZSSimAnswer::eOutputReassignment, accepted, answer));
    EXPECT_EQ(answer.m_Value, 1);
    EXPECT_EQ(*asked, (std::vector<std::string>{"Rack 3", "Rack 4"}));

    // A GUI thread that does not get to the question within the bound leaves the engine with "not
    // accepted", and the question is not asked any more: its answer would go nowhere. Nothing else
    // the console sent may be waiting for the GUI thread first.
    Settle();
    m_pWnd->GetNotificationRoad().SetQuestionWaitMs(30);
    const int64_t late = m_pMessages->AskOutputReassignment({"Rack 9"});
    ASSERT_TRUE(WaitForAnswerWithoutTheGUI(ZSSimAnswer::eOutputReassignment, late, answer));
    EXPECT_EQ(answer.m_Value, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(*asked, (std::vector<std::string>{"Rack 3", "Rack 4"}));
}

TEST_F(MainWndMessages, ADialogTheEngineStoppedWaitingForIsTakenDown)
{
    Start();
    // The engine gives up on the dialog once it is up, as when its wait runs out.
    bool shown = false;
    ZCModalDriver driver;
    driver.ActWhenShown([&](QWidget& modal) {
        shown = qobject_cast<ZCOutputReassignmentDialog*>(&modal) != nullptr;
        if (shown)
            m_pWnd->GetNotificationRoad().EndAskWaits();
    });
    // Should the dialog stay up, it is closed here rather than left to hang the test.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ZCOutputReassignmentDialog*>(w))
                if (dialog->isVisible())
                {
                    ADD_FAILURE() << "the dialog stayed up after the engine stopped waiting";
                    dialog->reject();
                }
    });
    stuck.start(12000);
    const int64_t id = m_pMessages->AskOutputReassignment({"Rack 5"});
    ZSSimAnswer answer{};
    ASSERT_TRUE(WaitForAnswer(ZSSimAnswer::eOutputReassignment, id, answer));
    EXPECT_EQ(answer.m_Value, 0);
    ASSERT_TRUE(shown);
    // The user is left no choice that would change nothing.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<ZCOutputReassignmentDialog*>(w) != nullptr && w->isVisible())
                    return false;
            return true;
        },
        5000));
}

TEST_F(MainWndMessages, TheConsoleTakesAnOutputOnlyWhenTheDialogIsAnsweredOk)
{
    Start(true, "fixture: 1\n"
                "network:\n"
                "  banks: [16]\n"
                "  devices: [{kind: io, mac: \"00:1d:c1:0a:ff:02\", name: \"Stage A\", bank: 0, slot: 0,\n"
                "             inputs: 8, outputs: 8}]\n");
    ZSSimOutputRoute route;
    route.m_StripIndex = 1;
    route.m_DeviceChannel = 2;
    ASSERT_EQ(m_pMessages->TakeOutput(route), 0) << "a free output is routed without a question";
    ASSERT_EQ(SimOutputFeeders(m_pWnd->Services(), 0, 2), (std::vector<std::string>{"0/1"}));

    using ZTAct = std::function<void(ZCOutputReassignmentDialog&)>;
    struct Case
    {
        const char* name;
        ZTAct act;
        int answer;
        std::vector<std::string> feeders;
    };
    const Case cases[] = {
        {"Cancel",
         [](ZCOutputReassignmentDialog& d) { QTest::mouseClick(d.Form().m_pCancelBtn, Qt::LeftButton); },
         0,
         {"0/1"}},
        {"Escape", [](ZCOutputReassignmentDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0, {"0/1"}},
        {"OK", [](ZCOutputReassignmentDialog& d) { QTest::mouseClick(d.Form().m_pOkBtn, Qt::LeftButton); }, 1, {"0/0"}},
    };
    route.m_StripIndex = 0;
    for (const Case& c : cases)
    {
        std::vector<QString> listed;
        bool parentless = false;
        ZCModalDriver driver;
        driver.ActWhenShown([&](QWidget& modal) {
            auto* dialog = qobject_cast<ZCOutputReassignmentDialog*>(&modal);
            if (dialog == nullptr)
            {
                ADD_FAILURE() << "another modal: " << modal.metaObject()->className();
                modal.close();
                return;
            }
            parentless = dialog->parentWidget() == nullptr;
            for (int i = 0; i < dialog->Form().m_assgnList->count(); ++i)
                listed.push_back(dialog->Form().m_assgnList->item(i)->text());
            c.act(*dialog);
        });
        const int64_t id = m_pMessages->TakeOutput(route);
        ASSERT_GT(id, 0) << c.name;
        ZSSimAnswer answer{};
        ASSERT_TRUE(WaitForAnswer(ZSSimAnswer::eOutputReassignment, id, answer)) << c.name;
        ASSERT_TRUE(driver.Done()) << c.name;
        EXPECT_TRUE(parentless) << c.name;
        EXPECT_EQ(answer.m_Value, c.answer) << c.name;
        EXPECT_EQ(listed, (std::vector<QString>{QStringLiteral("Ch 2 : Stage A 3")})) << c.name;
        EXPECT_EQ(SimOutputFeeders(m_pWnd->Services(), 0, 2), c.feeders) << c.name;
    }
}

// ---- Top-bar messages and error events ---------------------------------------------------------------

TEST_F(MainWndMessages, TheTopBarMessageWaitsRepeatsAndIsClearedThroughTheEngine)
{
    Start();
    QSignalSpy shown(&m_pWnd->GetEvents(), &ZCMainWndEvents::setTopBarMessage);
    QTimer* timer = &m_pWnd->Services().TopBarActions().GetMessageTimer();
    auto lastText = [&] { return shown.isEmpty() ? QString() : shown.last().at(1).toString(); };

    m_pMessages->NotifyBroadcast(5, 1, "Server A is back");
    Settle();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(lastText(), QStringLiteral("Server A is back"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3000);

    // Within the 3 s the next one only takes the waiting place.
    m_pMessages->NotifyBroadcast(5, 2, "Server B is back");
    Settle();
    EXPECT_EQ(shown.count(), 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(&m_pWnd->Services().TopBarActions(), "OnMessageDisplayTimeOut"));
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(lastText(), QStringLiteral("Server B is back"));
    EXPECT_EQ(shown.last().at(0).toInt(), 2);
    EXPECT_EQ(timer->interval(), 10000);

    // Then the engine is told to clear it, and its echo clears the bar without a new timer.
    const int writes = WritesOf(tqMixerNS::eMixerParamType_BroadcastMessage);
    timer->stop();
    ASSERT_TRUE(QMetaObject::invokeMethod(&m_pWnd->Services().TopBarActions(), "OnMessageDisplayTimeOut"));
    EXPECT_EQ(WritesOf(tqMixerNS::eMixerParamType_BroadcastMessage), writes + 1);
    Settle();
    ASSERT_EQ(shown.count(), 3);
    EXPECT_EQ(lastText(), QString());
    EXPECT_FALSE(timer->isActive());

    // Type 22 stays; any other type goes after 10 s.
    m_pMessages->NotifyBroadcast(22, 1, "Clock master lost");
    Settle();
    EXPECT_EQ(lastText(), QStringLiteral("Clock master lost"));
    EXPECT_FALSE(timer->isActive());
    m_pMessages->NotifyBroadcast(1, 1, "Scene stored");
    Settle();
    EXPECT_EQ(lastText(), QStringLiteral("Scene stored"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);
}

TEST_F(MainWndMessages, ErrorEventsShowTheirBoxAndAlwaysReachTheTopBarThroughTheEngine)
{
    Start();
    ZCScriptedDialogs dialogs;
    QSignalSpy shown(&m_pWnd->GetEvents(), &ZCMainWndEvents::setTopBarMessage);
    struct Case
    {
        int event;
        const char* box;  // null: no box
        const char* topBar;
    };
    const Case cases[] = {
        {13, "Failed to save session to file.", "Failed to save Session to file."},
        {19, nullptr, nullptr},  // the box shows the event's own text, filled below
        {1, nullptr, "Veldranet I/O is connected."},
    };
    for (Case c : cases)
    {
        const QString own = m_pWnd->Services().GetSystemMessageText(c.event);
        const bool boxed = c.event == 13 || c.event == 19;
        if (boxed)
            dialogs.AnswerMsgBox(4);
        const std::size_t boxes = dialogs.MsgBoxes().size();
        m_pMessages->NotifyErrorEvent(c.event, 2);
        Settle();
        Settle();  // the broadcast's echo
        EXPECT_EQ(dialogs.MsgBoxes().size(), boxes + (boxed ? 1u : 0u)) << c.event;
        if (boxed)
        {
            EXPECT_EQ(dialogs.MsgBoxes().back().text, c.box ? QString::fromLatin1(c.box) : own) << c.event;
            EXPECT_EQ(dialogs.MsgBoxes().back().captions, QStringList{QStringLiteral("Ok")});
            EXPECT_EQ(dialogs.MsgBoxes().back().iconType, 3);
        }
        // The console holds the write (the event as its type) and its echo shows the text.
        int value = 0;
        std::string unused;
        ASSERT_TRUE(m_pApi->StoredParam(tqMixerNS::eMixerParamType_BroadcastMessage, "", value, unused)) << c.event;
        EXPECT_EQ(value, c.event);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last().at(0).toInt(), 2);
        EXPECT_EQ(shown.last().at(1).toString(), c.topBar ? QString::fromLatin1(c.topBar) : own) << c.event;
        m_pWnd->Services().TopBarActions().GetMessageTimer().stop();
    }
    // Events without a text show nothing and write nothing.
    const int writes = WritesOf(tqMixerNS::eMixerParamType_BroadcastMessage);
    m_pMessages->NotifyErrorEvent(4, 2);
    Settle();
    EXPECT_EQ(WritesOf(tqMixerNS::eMixerParamType_BroadcastMessage), writes);
}

TEST_F(MainWndMessages, IndicatorsGoToTheTopBarsAndTheNetworksLossToItsStatus)
{
    Start();
    QSignalSpy updates(&m_pWnd->GetEvents(), &ZCMainWndEvents::sendDataToTopbar);
    QSignalSpy network(&m_pWnd->GetEvents(), &ZCMainWndEvents::veldranetStatus);
    struct Case
    {
        int indicator;
        int status;
        bool toNetwork;
    };
    const Case cases[] = {{12, -1, true}, {12, 1, false}, {6, -1, false}, {0, 2, false}};
    for (const Case& c : cases)
    {
        updates.clear();
        network.clear();
        ASSERT_TRUE(QMetaObject::invokeMethod(&m_pWnd->Services().TopBarActions(), "OnUpdateIndecationStatus",
                                              Q_ARG(int, c.indicator), Q_ARG(int, c.status)));
        EXPECT_EQ(network.count(), c.toNetwork ? 1 : 0) << c.indicator << "/" << c.status;
        ASSERT_EQ(updates.count(), c.toNetwork ? 0 : 1) << c.indicator << "/" << c.status;
        if (c.toNetwork)
        {
            EXPECT_EQ(network.first().first().toInt(), -1);
            continue;
        }
        const auto update = updates.first().first().value<ZSTopBarUpdate>();
        EXPECT_EQ(update.m_UpdateType, 4);
        EXPECT_EQ(update.m_Value, c.status);
        EXPECT_EQ(update.m_Index, c.indicator);
        EXPECT_TRUE(update.m_Text.isEmpty());
    }
}

// ---- Toasts -------------------------------------------------------------------------------------------

TEST_F(MainWndMessages, ToastsStackAreAnsweredAndAreWithdrawnByTheirIdentifier)
{
    Start();
    ZCQtToastCenter& centre = m_pWnd->Messages().GetToastCenter();
    m_pMessages->PoseToast("update", "Update", "Install now?", {"Yes", "No"}, 7);
    m_pMessages->PoseToast("update", "Update", "Restart later?", {"ok"}, 8);
    m_pMessages->PoseToast("clock", "Clock", "Follow the new master?", {"Yes", "No"}, 9);
    Settle();
    Settle();
    QList<QWidget*> toasts = centre.GetToasts();
    ASSERT_EQ(toasts.size(), 3);
    EXPECT_EQ(toasts[0]->y() - toasts[1]->y(), toasts[1]->height() + ZCQtToastCenter::kStackGap);
    EXPECT_EQ(toasts[0]->x(), toasts[1]->x());

    // Pressing YES on the first answers its request with button 1, and it goes.
    auto* yes = toasts[0]->findChild<QPushButton*>(QStringLiteral("buttonConfirm"));
    ASSERT_NE(yes, nullptr);
    QTest::mouseClick(yes, Qt::LeftButton);
    ZSSimAnswer answer{};
    ASSERT_TRUE(WaitForAnswer(ZSSimAnswer::eToast, 7, answer));
    EXPECT_EQ(answer.m_Value, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre.GetToasts().size() == 2; }, 5000));

    // Withdrawing "update" closes the other toast of that identifier only.
    m_pMessages->WithdrawToast("update");
    Settle();
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre.GetToasts().size() == 1; }, 5000));
    EXPECT_EQ(centre.GetToasts().first()->property("toastIdentifier").toString(), QStringLiteral("clock"));
    // Nothing expires: the last one is still up a while later.
    QTest::qWait(50);
    EXPECT_EQ(centre.GetToasts().size(), 1);
}

TEST_F(MainWndMessages, WizardMessagesWithoutAWizardAreLoggedAndIgnoredOnceDisabled)
{
    Start();
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    m_pMessages->PostMessage(11, 0, 0, "");
    Settle();
    Settle();
    EXPECT_TRUE(log.Contains("HandleDismissWizard: No wizard is curently displayed"));
    m_pWnd->Services().DisableAutoWizardOnStartup();
    tqTarnoV12_3_0_112::Utils::ZCLogCapture quiet(7);
    m_pMessages->PostMessage(12, 0, 0, "");
    Settle();
    Settle();
    EXPECT_FALSE(quiet.Contains("No wizard is curently displayed"));
}

}  // namespace

namespace {

// The one wizard dialog of the window; null when there is none.
ZCWizardDialog* Wizard()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ZCWizardDialog*>(widget))
            return dialog;
    return nullptr;
}

}  // namespace

TEST_F(MainWndMessages, TheWizardsStepsShowInOneDialogEscapeHidesItAndTheAnswersReachTheConsoleAsTheirCommand)
{
    // The console's assignment of the devices (the progress page's work) never ends by itself in
    // this test: after its time the console moves on to its next step, whose question reached the
    // window between the dismissal and the next start on a loaded machine and opened a dialog the
    // test took for the new one. Every step here is one the test asks for.
    Start(true, "fixture: 1\nnetwork:\n  interfaces: [eth0, eth1]\nwizard: {assign_ms: 600000}\n");
    ZCSimSetupTestApi* setup = SimSetupApi(m_pApi);
    ASSERT_NE(setup, nullptr);
    setup->StartWizard();
    ASSERT_TRUE(QTest::qWaitFor([] { return Wizard() && Wizard()->isVisible(); }, 5000));
    ZCWizardDialog* dialog = Wizard();
    EXPECT_EQ(dialog->parentWidget(), m_pWnd);
    EXPECT_EQ(dialog->GetComboBox()->count(), 3);
    // A second start is a new message for the same dialog, with a new request id.
    const uint32_t first = dialog->GetRequestId();
    setup->StartWizard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->GetRequestId() != first; }, 5000));
    EXPECT_EQ(Wizard(), dialog);

    // Escape hides it and tells the console nothing; the next step changes it unseen.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    dialog->GetComboBox()->setCurrentIndex(2);
    QTest::mouseClick(dialog->GetPageButtons().at(0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return setup->WizardStep() == 1; }, 5000));
    EXPECT_EQ(setup->WizardChoice(0), "eth1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->GetCurrentPage() == ZCWizardDialog::ePageProgress; }, 5000));
    EXPECT_FALSE(dialog->isVisible());
    // The console's toggle enables Cancel on the progress page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->GetPageButtons().at(0)->isEnabled(); }, 5000));

    // Dismissed: the dialog goes; the next step makes a new, visible one.
    m_pMessages->PostMessage(11, 0, 0, "");
    ASSERT_TRUE(QTest::qWaitFor([] { return Wizard() == nullptr; }, 5000));
    setup->StartWizard();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return Wizard() && Wizard()->isVisible() && Wizard()->GetCurrentPage() == ZCWizardDialog::ePageChoice; },
        5000));

    // What the program sends for a button, byte for byte, before the console reads it.
    std::vector<uint8_t> sent;
    m_pApi->SetCommandHandler(4035, [&sent](tqMixerNS::ZSMixerCommand& command) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&command);
        sent.assign(bytes, bytes + command.m_Size);
        return 0;
    });
    dialog = Wizard();
    dialog->GetComboBox()->setCurrentIndex(2);
    QTest::mouseClick(dialog->GetPageButtons().at(0), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1097u);
    std::vector<uint8_t> golden(1097, 0);
    auto put = [&golden](std::size_t at, int64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            golden[at + i] = static_cast<uint8_t>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
    };
    put(0, 1097, 4);
    put(4, 3, 8);
    put(20, 4035, 4);
    put(40, 1, 4);
    put(44, 256, 2);
    put(46, -1, 4);
    put(50, 256, 2);
    put(52, -1, 4);
    put(1085, 6, 4);  // Next
    put(1089, 1, 4);  // the second interface
    put(1093, dialog->GetRequestId(), 4);
    EXPECT_EQ(sent, golden);
    m_pApi->SetCommandHandler(4035, nullptr);
}
