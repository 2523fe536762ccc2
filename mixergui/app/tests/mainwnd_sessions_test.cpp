// The main window's sessions against the simulated console in this process: the title with the
// session's name and dirty mark, the save and load requests, the close decisions (save question,
// quit question, lock, hide to the tray, remote ownership) with nothing lost on any answer, and the
// wait for a conversion that ends in the load or gives up within its bound.
#include "mainwndsimtest.h"
#include "zccustommultilinetextedit.h"
#include "zcdialoghooks.h"
#include "zcenginelink.h"
#include "zcmainwndsessions.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcmodaldriver.h"
#include "zcnotificationroad.h"
#include "zcscripteddialogs.h"
#include "zcsessionlinkedwnd.h"
#include "zcsessiontab.h"
#include "zcterminationsignals.h"
#include "zcwndonconsole.h"

#include "commonutils_msgbox.h"
#include "commonutils_sessions.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparamconfig.h"
#include "zsunsavedstate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The close a user makes with the window's close button arrives as a spontaneous event; Qt's own
// window-system road is the only sender of those, through this friend of the application class.
bool qt_sendSpontaneousEvent(QObject* receiver, QEvent* event)
{
    return QCoreApplication::sendSpontaneousEvent(receiver, event);
}

namespace {

using namespace tqMixerAppUtils;

class MainWndSessions : public ZCMainWndSimTest
{
protected:
    void BeforeTheWindow() override { m_Sessions = StartSessionTest(m_Home); }

    void ChangeSomething(double value) { ASSERT_EQ(SetControlValue(kFader, value), 0); }
    bool WaitForTitle(const QString& title)
    {
        return QTest::qWaitFor([&] { return m_pWnd->windowTitle() == title; }, 5000);
    }
    QString Title(const QString& rest) { return m_pWnd->Services().GetProductDisplayName() + " : " + rest; }
    // Saves the untitled session under the name through the window's save request.
    void SaveAs(const QString& name)
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(m_Sessions + "/" + name);
        emit m_pWnd->GetEvents().saveSession();
        ASSERT_EQ(dialogs.FileDlgs().size(), 1u);
        Settle();
    }
    // A close as the window's close button makes it; whether the window let it through.
    bool UserCloses()
    {
        QCloseEvent event;
        qt_sendSpontaneousEvent(m_pWnd, &event);
        return event.isAccepted();
    }
    static std::string ReadAll(const QString& path)
    {
        std::ifstream in(path.toStdString());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const ZTControlKey kFader{{0, 0, 8, -1, -1, -1}};
    QString m_Sessions;
};

TEST_F(MainWndSessions, TitleFollowsTheSessionNameAndItsDirtyState)
{
    QString name;
    bool untitled = false;
    m_pWnd->Services().GetCurrentSessionName(-1, name, untitled);
    EXPECT_EQ(name, "Untitled");
    EXPECT_TRUE(untitled);

    ChangeSomething(0.25);
    ASSERT_TRUE(WaitForTitle(Title("Untitled*")));
    SaveAs("Gala");
    ASSERT_TRUE(WaitForTitle(Title("Gala")));
    EXPECT_EQ(m_pWnd->Services().GetCurrentSessionPath(), m_Sessions + "/Gala.qrv");
    QString folder = "unchanged";
    m_pWnd->Services().GetSessionFolderPath(folder);
    EXPECT_EQ(folder, m_Sessions);

    ChangeSomething(0.5);
    ASSERT_TRUE(WaitForTitle(Title("Gala*")));
    EXPECT_TRUE(m_pWnd->Services().IsSessionDirty());
    emit m_pWnd->GetEvents().saveSession();  // titled: saved without a dialog
    ASSERT_TRUE(WaitForTitle(Title("Gala")));
    EXPECT_FALSE(m_pWnd->Services().IsSessionDirty());
    EXPECT_NE(ReadAll(m_Sessions + "/Gala.qrv").find("0.5"), std::string::npos);

    // No dirty mark without a name to mark.
    emit m_pWnd->GetEvents().currentSessionChanged(QString(), true);
    EXPECT_EQ(m_pWnd->windowTitle(), Title(QString()));
}

TEST_F(MainWndSessions, AFailedFolderReadIsLoggedAndLeavesTheText)
{
    m_pApi->FailGet(2003, -7);
    QString folder = "unchanged";
    m_pWnd->Services().GetSessionFolderPath(folder);
    EXPECT_EQ(folder, "unchanged");
    m_pApi->FailGet(2003, 0);
}

// The close of a dirty session, answer by answer: the window closes only where nothing is lost.
struct CloseCase
{
    const char* name;
    bool titled;
    bool saveBeforeExit;
    std::vector<int> answers;  // message boxes in order
    const char* fileAnswer;    // the save-as dialog's answer when one is asked ("" cancels)
    int failSaveWith;          // a save command failure, 0 for none
    bool closes;
    bool savedOnDisk;
};

class MainWndSessionsClose : public MainWndSessions, public ::testing::WithParamInterface<CloseCase>
{};

TEST_P(MainWndSessionsClose, CloseAsksToSaveADirtySessionAndLosesNothing)
{
    const CloseCase& c = GetParam();
    m_pApi->SetAppLogicAnswer("save_before_exit", c.saveBeforeExit ? 1 : 0);
    if (c.titled)
        SaveAs("Gala");
    ChangeSomething(0.75);
    Settle();
    ASSERT_TRUE(m_pWnd->Services().IsSessionDirty());
    if (c.failSaveWith != 0)
        m_pApi->FailCommand(2001, c.failSaveWith, c.failSaveWith);

    ZCScriptedDialogs dialogs;
    for (int answer : c.answers)
        dialogs.AnswerMsgBox(answer);
    const QString file = QString::fromLatin1(c.fileAnswer);
    if (!c.titled || c.failSaveWith != 0)
        dialogs.AnswerFileDlg(file.isEmpty() ? QString() : m_Sessions + "/" + file);
    EXPECT_EQ(UserCloses(), c.closes);
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
    ASSERT_FALSE(dialogs.MsgBoxes().empty());
    EXPECT_EQ(dialogs.MsgBoxes()[0].text,
              c.saveBeforeExit
                  ? QString("Do you want to save current session?")
                  : QString("Quitting the application will stop audio and shut down the Veldranet network."));
    if (c.failSaveWith != 0)
    {
        ASSERT_EQ(dialogs.MsgBoxes().size(), 2u);
        EXPECT_EQ(dialogs.MsgBoxes()[1].text, "Unable to save session to file: " + m_Sessions + "/Gala.qrv .");
        m_pApi->FailCommand(2001, 0, 0);
    }
    Settle();
    EXPECT_EQ(m_pWnd->Services().IsSessionDirty(), !c.savedOnDisk);
    if (c.savedOnDisk)
    {
        EXPECT_NE(ReadAll(m_Sessions + "/" + (c.titled ? QString("Gala") : file) + ".qrv").find("0.75"),
                  std::string::npos);
    }
    EXPECT_EQ(m_pWnd->isVisible(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MainWndSessionsClose,
    ::testing::Values(
        CloseCase{"CancelKeepsTheWindow", true, true, {eMsgBoxBtnCancel}, "", 0, false, false},
        CloseCase{"NoClosesWithoutSaving", true, true, {eMsgBoxBtnNo}, "", 0, true, false},
        CloseCase{"YesSavesAndCloses", true, true, {eMsgBoxBtnYes}, "", 0, true, true},
        CloseCase{"YesOnUntitledAsksForAFile", false, true, {eMsgBoxBtnYes}, "Encore", 0, true, true},
        CloseCase{"ACancelledFileDialogKeepsTheWindow", false, true, {eMsgBoxBtnYes}, "", 0, false, false},
        // The failure is said, then the save-as dialog is offered and cancelled: still open.
        CloseCase{"AFailedSaveKeepsTheWindow", true, true, {eMsgBoxBtnYes, eMsgBoxBtnOk}, "", -7, false, false},
        CloseCase{"QuitQuestionCancelled", true, false, {eMsgBoxBtnCancel}, "", 0, false, false},
        CloseCase{"QuitQuestionAnsweredYes", true, false, {eMsgBoxBtnYes}, "", 0, true, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(MainWndSessions, ACleanSessionClosesWithoutAQuestionAndASecondCloseIsAcceptedAtOnce)
{
    ZCScriptedDialogs dialogs;
    QSignalSpy closing(&m_pWnd->GetEvents(), &ZCMainWndEvents::mainWndCloseRequested);
    EXPECT_TRUE(UserCloses());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(m_pWnd->Sessions().IsClosing());
    EXPECT_FALSE(m_pWnd->GetClockTimer()->isActive());

    ChangeSomething(0.3);  // even dirty now: the close was accepted once and for all
    Settle();
    EXPECT_TRUE(UserCloses());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
}

TEST_F(MainWndSessions, ASecondCloseWhileTheQuestionIsOpenAsksNothingMore)
{
    ChangeSomething(0.3);
    Settle();
    ZCScriptedDialogs dialogs;
    bool secondClose = true;
    dialogs.AnswerMsgBoxWith([&](ZCBaseCustomMsgBox&) {
        secondClose = UserCloses();  // the close button pressed again while the question is up
        return static_cast<int>(eMsgBoxBtnCancel);
    });
    EXPECT_FALSE(UserCloses());
    EXPECT_FALSE(secondClose);
    EXPECT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_TRUE(m_pWnd->isVisible());
}

TEST_F(MainWndSessions, ALockedConsoleWithTheSurfaceLockRefusesTheCloseWithoutAQuestion)
{
    ChangeSomething(0.3);
    tqMixerNS::ZSMixerParamLockOptions lock;
    lock.m_IsLocked = 1;
    lock.m_LockSurface = 1;
    ASSERT_EQ(m_pWnd->Services().SetMixerParam(&lock), 0);
    tqMixerNS::ZSMixerParamStr request(tqMixerNS::eMixerParamType_MixerLockStatus);  // locks on request only
    request.m_Value = 1;
    ASSERT_EQ(m_pWnd->Services().SetMixerParam(&request), 0);
    Settle();
    ZCScriptedDialogs dialogs;
    EXPECT_FALSE(UserCloses());
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    EXPECT_FALSE(m_pWnd->Services().AskToSaveSessionBeforeExit());
}

TEST_F(MainWndSessions, HideOnCloseKeepsTheProgramForTheUserButQuitCloses)
{
    m_pApi->SetAppLogicAnswer("hide_on_close", 1);
    ChangeSomething(0.3);
    Settle();
    ZCScriptedDialogs dialogs;
    // No tray here to bring a hidden window back: the window goes down to the task bar, never
    // out of reach.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_FALSE(UserCloses());
    EXPECT_FALSE(m_pWnd->isHidden());
    EXPECT_TRUE(m_pWnd->isMinimized());
    EXPECT_FALSE(m_pWnd->Sessions().IsClosing());
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    EXPECT_TRUE(m_pWnd->Services().IsSessionDirty());

    // The quit of the program: the save question, the window shown for it.
    dialogs.AnswerMsgBox(eMsgBoxBtnNo);
    EXPECT_TRUE(m_pWnd->Services().QuitApplication());
    EXPECT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_TRUE(m_pWnd->Sessions().IsClosing());
}

TEST_F(MainWndSessions, ARemoteOwnerAsksItsOwnQuestionInsteadOfTheSaveQuestion)
{
    ChangeSomething(0.3);
    Settle();
    emit m_pWnd->GetEvents().KnKOwnershipChanged(1);
    emit m_pWnd->GetEvents().KnKOwnershipChanged(7);  // other values leave it
    ZCScriptedDialogs dialogs;
    dialogs.AnswerMsgBox(eMsgBoxBtnCancel);
    EXPECT_FALSE(UserCloses());
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Helmstack is now remote controlled. If you quit the application, your "
                                          "changes will not be saved. Are you sure?");
    EXPECT_EQ(dialogs.MsgBoxes()[0].captions, (QStringList{"Cancel", "Ok"}));
    // Given back: the session's own question again.
    emit m_pWnd->GetEvents().KnKOwnershipChanged(2);
    dialogs.AnswerMsgBox(eMsgBoxBtnCancel);
    EXPECT_FALSE(UserCloses());
    EXPECT_EQ(dialogs.MsgBoxes()[1].text, "Do you want to save current session?");
    emit m_pWnd->GetEvents().KnKOwnershipChanged(0);
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    EXPECT_TRUE(UserCloses());
}

// The console started up as the program's start does, with its state files (and its notices
// open), and a scene made that it cannot save: its folder a file, as a full disk refuses it.
class MainWndUnsavedState : public MainWndSessions
{
protected:
    void BeforeTheWindow() override
    {
        MainWndSessions::BeforeTheWindow();
        ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    }
    void MakeAnUnsavedScene(ZCScriptedDialogs& dialogs)
    {
        std::rename(Folder().c_str(), (Folder() + ".aside").c_str());
        std::ofstream(Folder()) << "not a folder";
        dialogs.AnswerMsgBox(eMsgBoxBtnOk);  // the console's notice that it could not save them yet
        tqMixerNS::ZSMixerCommandSceneNamed made = tqMixerNS::MakeNewSceneCommand(-1, "Full4");
        ASSERT_EQ(m_pWnd->Services().SendMixerCommand(&made), 0);
        Settle();
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_TRUE(dialogs.MsgBoxes()[0].text.startsWith("The scenes could not be saved yet"))
            << dialogs.MsgBoxes()[0].text.toStdString();
        m_pWnd->Services().ClearSessionDirty();  // the session's own question is not these tests'
        Settle();
    }

    std::string Folder() const { return m_Home + "/data/Tarno Audio/SimConsole"; }
};

// The scene is what the close asks about, naming it and why: going back keeps the program running
// with it, trying again while nothing changed asks again, and trying again once there is room saves
// it and ends.
TEST_F(MainWndUnsavedState, AStateTheConsoleCannotSaveIsAskedAboutAtTheCloseUntilItIsSaved)
{
    const std::string folder = Folder();
    ZCScriptedDialogs dialogs;
    ASSERT_NO_FATAL_FAILURE(MakeAnUnsavedScene(dialogs));

    dialogs.AnswerMsgBox(eMsgBoxBtnCancel);
    EXPECT_FALSE(UserCloses());
    ASSERT_EQ(dialogs.MsgBoxes().size(), 2u);
    const ZSShownMsgBox& asked = dialogs.MsgBoxes()[1];
    EXPECT_TRUE(asked.text.startsWith("The console could not save:\n- the scenes: cannot write " +
                                      QString::fromStdString(folder) + "/"))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("Not a directory")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("If the program ends now, these changes are lost.")) << asked.text.toStdString();
    EXPECT_EQ(asked.captions, (QStringList{"Cancel", "No", "Yes"}));
    EXPECT_EQ(asked.defaultIndex, 2);
    EXPECT_EQ(asked.escapeIndex, 0);
    EXPECT_FALSE(m_pWnd->Sessions().IsClosing());

    // Tried again with nothing freed: asked again; then freed, and tried again: saved, and the end.
    dialogs.AnswerMsgBox(eMsgBoxBtnYes);
    dialogs.AnswerMsgBoxWith([&](ZCBaseCustomMsgBox&) {
        std::remove(folder.c_str());
        return static_cast<int>(eMsgBoxBtnYes);
    });
    EXPECT_TRUE(UserCloses());
    EXPECT_EQ(dialogs.MsgBoxes().size(), 4u);
    EXPECT_TRUE(m_pWnd->Sessions().IsClosing());
    EXPECT_NE(ReadAll(QString::fromStdString(folder + "/scenes.yaml")).find("Full4"), std::string::npos);
}

// The console's own engine link, but its answer to the end's "write what is unsaved" is a list longer
// than the command's text holds: the answer names the first files whole and counts them all.
class ZCLongUnsavedListLink final : public ZCForwardingEngineLink
{
public:
    ZCLongUnsavedListLink(ZIEngineLink& real, std::vector<tqMixerNS::ZSUnsavedFile> files)
        : ZCForwardingEngineLink(real),
          m_Files(std::move(files))
    {}
    int Set(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        auto* command = static_cast<tqMixerNS::ZSMixerCommand*>(record);
        if (record->m_Kind != tqMixerNS::eMixerStructKind_Command ||
            command->m_CommandType != tqMixerNS::eMixerCommandType_WriteUnsavedState ||
            command->m_Arg1 != tqMixerNS::eUnsavedStateWriteNow)
            return ZCForwardingEngineLink::Set(record);
        tqMixerNS::SetUnsavedAnswer(*command, m_Files);
        return 0;
    }

private:
    std::vector<tqMixerNS::ZSUnsavedFile> m_Files;
};

// A list of unsaved files longer than the answer's text: the question names those the answer
// names and counts the rest ("and N more"), so the user is never shown a silently shortened list.
TEST_F(MainWndSessions, TheClosesQuestionCountsTheUnsavedFilesItsAnswerCouldNotName)
{
    std::vector<tqMixerNS::ZSUnsavedFile> files;
    for (int i = 1; i <= 9; ++i)
        files.push_back(
            {"file " + std::to_string(i), "cannot write /" + std::string(200, 'x') + "/" + std::to_string(i)});
    ZIEngineLink& real = m_pWnd->GetEngineLink();
    ZCLongUnsavedListLink link(real, files);
    m_pWnd->SetEngineLink(&link);
    tqMixerNS::ZSMixerCommand probe(tqMixerNS::eMixerCommandType_WriteUnsavedState);
    tqMixerNS::SetUnsavedAnswer(probe, files);
    const int named = static_cast<int>(tqMixerNS::ReadUnsavedAnswer(probe.m_Text).size());
    ASSERT_GT(named, 0);
    ASSERT_LT(named, 9) << "the list must be longer than the answer holds";

    ZCScriptedDialogs dialogs;
    dialogs.AnswerMsgBox(eMsgBoxBtnCancel);
    const bool closed = UserCloses();
    m_pWnd->SetEngineLink(&real);
    EXPECT_FALSE(closed);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    const QString text = dialogs.MsgBoxes()[0].text;
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(text.contains(QStringLiteral("- the file %1: ").arg(i)), i <= named) << i << "\n"
                                                                                       << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("/%1\n- and %2 more\n\nIf the program ends now").arg(named).arg(9 - named)))
        << text.toStdString();
}

// "No" ends without it: the close goes on, and the console does not tell it again at its next start.
TEST_F(MainWndUnsavedState, AStateTheConsoleCannotSaveIsLetGoOnlyByTheUsersNo)
{
    ZCScriptedDialogs dialogs;
    ASSERT_NO_FATAL_FAILURE(MakeAnUnsavedScene(dialogs));
    dialogs.AnswerMsgBox(eMsgBoxBtnNo);
    EXPECT_TRUE(UserCloses());
    EXPECT_EQ(dialogs.MsgBoxes().size(), 2u);
    EXPECT_TRUE(m_pWnd->Sessions().IsClosing());
    // The program's end: the console stops, its last try fails, and it keeps no note of it.
    Settle();
    StopEngine();
    for (const std::string& folder : {m_Home + "/data/Tarno Audio/Logs", m_Home + "/config/Tarno Audio"})
        EXPECT_NE(access((folder + "/KQ4Mixer unsaved console state.txt").c_str(), F_OK), 0) << folder;
}

// A termination signal ends the run without a question, neither the session's nor the console's:
// a shutdown's signal must not wait on a box (its kill would follow and leave nothing). The console
// is told it ends by a signal, and its note for the next start holds both what it could not write
// and the session's changes. In a process of its own: the signal stays with it.
TEST_F(MainWndUnsavedState, ATerminationSignalEndsWithoutAQuestionAndLeavesTheNextStartANote)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            ZCScriptedDialogs dialogs;
            MakeAnUnsavedScene(dialogs);
            ChangeSomething(0.6);
            Settle();
            const bool dirty = m_pWnd->Services().IsSessionDirty();
            const std::size_t before = dialogs.MsgBoxes().size();
            ZCTerminationSignals::Install();
            ::raise(SIGTERM);
            const bool closes = m_pWnd->Sessions().MayClose();
            const std::size_t asked = dialogs.MsgBoxes().size() - before;
            Settle();
            StopEngine();
            std::string note;
            for (const std::string& folder : {m_Home + "/data/Tarno Audio/Logs", m_Home + "/config/Tarno Audio"})
                note += ReadAll(QString::fromStdString(folder + "/KQ4Mixer unsaved console state.txt"));
            std::fprintf(stderr, "dirty %d, closes %d, asked %zu, scenes noted %d, session noted %d\n", dirty ? 1 : 0,
                         closes ? 1 : 0, asked, note.find("- the scenes: cannot write") != std::string::npos ? 1 : 0,
                         note.find("a termination signal ended it without asking to save") != std::string::npos ? 1
                                                                                                                : 0);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "dirty 1, closes 1, asked 0, scenes noted 1, session noted 1");
}

TEST_F(MainWndSessions, LoadRequestRestoresASavedSessionAndIgnoresASecondRequestMeanwhile)
{
    ChangeSomething(0.6);
    SaveAs("Gala");
    ChangeSomething(0.2);
    Settle();

    ZCScriptedDialogs dialogs;
    dialogs.AnswerMsgBox(eMsgBoxBtnNo);  // do not save the change first
    bool secondRequestOpenedNothing = false;
    ZCDialogHooks::SetFileDlgAnswerer([&](const ZSFileDlgRequest& request, QString*) {
        EXPECT_EQ(request.caption, "Open Mixer Session File");
        EXPECT_EQ(request.filter, "Mixer Sessions (*.qrv)");
        // While the dialog is open, a second request (a key pressed again) does nothing.
        const int before = dialogs.MsgBoxes().size();
        emit m_pWnd->GetEvents().loadSession();
        secondRequestOpenedNothing = static_cast<int>(dialogs.MsgBoxes().size()) == before;
        return m_Sessions + "/Gala.qrv";
    });
    emit m_pWnd->GetEvents().loadSession();
    ZCDialogHooks::SetFileDlgAnswerer(nullptr);
    EXPECT_TRUE(secondRequestOpenedNothing);
    Settle();
    EXPECT_DOUBLE_EQ(ControlValue(kFader), 0.6);
    EXPECT_TRUE(WaitForTitle(Title("Gala")));
    EXPECT_EQ(GetRecentFileList().value(0), m_Sessions + "/Gala.qrv");
}

TEST_F(MainWndSessions, AnOlderSessionIsConvertedThenLoadedWithItsNotices)
{
    const QString old = m_Sessions + "/Old.qrv";
    std::ofstream(old.toStdString()) << "qrv: 1\nproduct: KQ4\ncontrols: [[0, 0, 8, -1, -1, -1, 0.4, \"Kick\"]]\n"
                                        "notices: \"Reverb moved to FX 2\"\n";
    ZCModalDriver notices;
    notices.ClickWhenShown(QStringLiteral("Ok"));
    ZCScriptedDialogs dialogs;
    ASSERT_EQ(LoadSessionByPath(&m_pWnd->Services(), m_pWnd, old, ZSLoadFlags()), 0);
    // The GUI goes on while the console converts; the wait shows and is bounded.
    EXPECT_TRUE(m_pWnd->Sessions().IsConversionPending());
    ASSERT_NE(m_pWnd->Sessions().GetConversionIndicator(), nullptr);
    EXPECT_TRUE(m_pWnd->Sessions().GetConversionBound().isActive());
    EXPECT_EQ(m_pWnd->Sessions().GetConversionIndicator()->windowTitle(), "Converting session, Please Wait...");

    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.Done() && !m_pWnd->Sessions().IsConversionPending(); }, 10000));
    EXPECT_FALSE(notices.Failed());
    Settle();
    EXPECT_DOUBLE_EQ(ControlValue(kFader), 0.4);
    EXPECT_NE(ReadAll(old).find("qrv: 2"), std::string::npos);
    EXPECT_FALSE(m_pWnd->Sessions().GetConversionIndicator()->isVisible());
    EXPECT_TRUE(WaitForTitle(Title("Old")));
}

TEST_F(MainWndSessions, AConversionWaitGivesUpAtItsBoundAndALateEndLoadsNothing)
{
    QSignalSpy gaveUp(&m_pWnd->Sessions(), &ZCMainWndSessions::conversionTimedOut);
    // The engine takes the request but never reports its end.
    m_pApi->SetCommandHandler(2017, [](tqMixerNS::ZSMixerCommand& command) {
        command.m_Result = 0;
        return 0;
    });
    ZCScriptedDialogs dialogs;
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    m_pWnd->Services().ConvertSessionBeforeLoad(m_Sessions + "/Late.qrv", LoadFlagsToBytes(ZSLoadFlags()));
    ASSERT_TRUE(m_pWnd->Sessions().IsConversionPending());
    emit const_cast<QTimer&>(m_pWnd->Sessions().GetConversionBound()).timeout({});
    EXPECT_EQ(gaveUp.count(), 1);
    EXPECT_FALSE(m_pWnd->Sessions().IsConversionPending());
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Converting session " + m_Sessions + "/Late.qrv failed.");
    emit m_pWnd->GetEvents().sessionConvertMessageDone();  // a late end: no load of anything
    EXPECT_EQ(dialogs.MsgBoxes().size(), 1u);
}

// Clicks the Cancel button of the session wait as soon as the wait shows; a wait without one lets
// the held read go, so that the load goes on at once.
class ZCCancelOnTheWait : public QObject
{
public:
    explicit ZCCancelOnTheWait(ZSHeldCall& held) : m_Held(held) { qApp->installEventFilter(this); }
    ~ZCCancelOnTheWait() override { qApp->removeEventFilter(this); }
    bool m_bShown = false;
    QString m_Title;
    bool m_bCancelFound = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The wait first: an event the road posted from the engine's thread is read only once its
        // receiver has taken it over, and the road never posts to a wait.
        auto* wait = qobject_cast<QProgressDialog*>(watched);
        if (wait == nullptr || event->type() != QEvent::Show || wait->objectName() != "SessionLoadWait" || m_bShown)
            return false;
        m_bShown = true;
        m_Title = wait->windowTitle();
        QPushButton* cancel = nullptr;
        for (QPushButton* button : wait->findChildren<QPushButton*>())
            if (button->text() == "Cancel" && button->isVisibleTo(wait))
                cancel = button;
        m_bCancelFound = cancel != nullptr;
        if (cancel != nullptr)
            QMetaObject::invokeMethod(
                cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); }, Qt::QueuedConnection);
        else
            m_Held.Release();
        return false;
    }

private:
    ZSHeldCall& m_Held;
};

// The user cancels the wait while the file of a session or a template is still read: the session
// the window had stays as it was (title, controls, routing, dirty mark), nothing is written, no
// box tells of a failure, and the read, once over, loads nothing either.
TEST_F(MainWndSessions, ACancelledLoadLeavesThePreviousSessionAsItWas)
{
    const QString large = m_Sessions + "/Large.qrv";
    std::ofstream(large.toStdString()) << "qrv: 2\nproduct: KQ4\ncontrols: [[0, 0, 8, -1, -1, -1, 0.9, \"Big\"]]\n"
                                       << "routing: []\n";
    ChangeSomething(0.6);
    SaveAs("Gala");
    const std::vector<ZSDeviceChannelAssignmentPair> routing = ReadRouting();
    const struct
    {
        const char* m_Name;
        std::function<void()> m_Load;  // through the window, with the dialogs answered
        QString m_WaitTitle;
    } cases[] = {
        {"session", [this] { emit m_pWnd->GetEvents().loadSession(); }, "Loading Session: Large"},
        {"template", [this] { LoadSessionTemplate(&m_pWnd->Services(), m_pWnd); }, "Loading Template: Large"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ChangeSomething(0.2);
        ASSERT_TRUE(WaitForTitle(Title("Gala*")));
        Settle();
        const std::string stateBefore = ReadAll(m_Sessions + "/CurrentKQ4.dat");
        const std::string galaBefore = ReadAll(m_Sessions + "/Gala.qrv");
        const QStringList recentBefore = GetRecentFileList();

        ZSHeldCall held;
        m_pApi->SetSessionReadHook([&held, large](const std::string& path) {
            if (path == large.toStdString())
                held.Wait();
        });
        ZCCancelOnTheWait cancel(held);
        ZCScriptedDialogs dialogs;
        dialogs.AnswerMsgBox(eMsgBoxBtnNo);  // the change is not saved first
        dialogs.AnswerFileDlg(large);
        c.m_Load();
        EXPECT_TRUE(cancel.m_bShown);
        EXPECT_TRUE(cancel.m_bCancelFound);
        EXPECT_EQ(cancel.m_Title, c.m_WaitTitle);

        auto unchanged = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(m_pWnd->windowTitle(), Title("Gala*"));
            EXPECT_EQ(m_pWnd->Services().GetCurrentSessionPath(), m_Sessions + "/Gala.qrv");
            EXPECT_TRUE(m_pWnd->Services().IsSessionDirty());
            EXPECT_DOUBLE_EQ(ControlValue(kFader), 0.2);
            EXPECT_TRUE(SameRouting(ReadRouting(), routing));
            EXPECT_EQ(ReadAll(m_Sessions + "/CurrentKQ4.dat"), stateBefore);
            EXPECT_EQ(ReadAll(m_Sessions + "/Gala.qrv"), galaBefore);
            EXPECT_EQ(GetRecentFileList(), recentBefore);
        };
        unchanged("at the Cancel");
        // Only the question before the load was asked: no failure is shown for the user's Cancel.
        EXPECT_EQ(dialogs.MsgBoxes().size(), 1u);

        held.Release();
        EXPECT_TRUE(WaitForSessionWork(30000));
        m_pApi->SetSessionReadHook(nullptr);
        Settle();
        unchanged("once the read is over");
    }
}

// While a save is being written the window is not blocked: a second Ctrl+S, the close button and
// a load are each told that a save is being written and do nothing, and the save ends as it would.
TEST_F(MainWndSessions, WhileASaveIsWrittenTheUsersSessionRequestsAreToldSo)
{
    ChangeSomething(0.25);
    SaveAs("Gala");
    ChangeSomething(0.5);
    ASSERT_TRUE(WaitForTitle(Title("Gala*")));
    Settle();
    const QString gala = m_Sessions + "/Gala.qrv";
    ZCScriptedDialogs dialogs;
    for (int i = 0; i < 3; ++i)
        dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    // The save's work is held at its first read of the session's file (the check before it writes).
    ZSHeldCall held;
    std::atomic<bool> reading{false};
    m_pApi->SetSessionReadHook([&](const std::string& path) {
        if (path == gala.toStdString() && !reading.exchange(true))
            held.Wait();
    });
    bool acted = false;
    bool closed = true;
    int loaded = 0;
    // Once the save's work is held, from the wait the GUI thread serves meanwhile.
    QTimer reached;
    QObject::connect(&reached, &QTimer::timeout, m_pWnd, [&] {
        if (acted || !reading)
            return;
        acted = true;
        emit m_pWnd->GetEvents().saveSession();
        closed = UserCloses();
        loaded = LoadSessionByPath(&m_pWnd->Services(), m_pWnd, gala, ZSLoadFlags());
        held.Release();
    });
    reached.start(10);
    emit m_pWnd->GetEvents().saveSession();
    reached.stop();
    m_pApi->SetSessionReadHook(nullptr);
    ASSERT_TRUE(acted);
    EXPECT_FALSE(closed);
    EXPECT_EQ(loaded, eSessionCancelled);
    const QString told =
        "The session is being saved to " + gala + ".\nWait until the save has ended, then try again: nothing was done.";
    ASSERT_EQ(dialogs.MsgBoxes().size(), 3u);
    for (const ZSShownMsgBox& box : dialogs.MsgBoxes())
        EXPECT_EQ(box.text, told);
    EXPECT_TRUE(WaitForTitle(Title("Gala")));
    EXPECT_NE(ReadAll(gala).find("0.5"), std::string::npos);
    EXPECT_FALSE(IsSessionSaveRunning());
}

// A note typed on the sessions page and not yet ended with Return is the note the user sees when
// pressing SAVE: it is written first, off the GUI thread, and the saved file holds it.
TEST_F(MainWndSessions, ANoteTypedAndNotYetEndedWhenTheSaveStartsIsSaved)
{
    ChangeSomething(0.25);
    SaveAs("Gala");
    ChangeSomething(0.5);
    ASSERT_TRUE(WaitForTitle(Title("Gala*")));
    Settle();
    ZCSessionTab* page = m_pWnd->findChild<ZCSessionTab*>();
    ASSERT_NE(page, nullptr);
    page->EnsureForm();
    page->RefreshPage();
    ASSERT_EQ(page->GetSessionList().value(0), m_Sessions + "/Gala.qrv");
    page->GetListView()->selectRow(0);
    QTest::keyClicks(page->GetNotesArea(), "doors 19:00");
    m_pApi->ClearCalls();
    emit m_pWnd->GetEvents().saveSession();
    ASSERT_TRUE(WaitForTitle(Title("Gala")));
    const std::string text = ReadAll(m_Sessions + "/Gala.qrv");
    EXPECT_NE(text.find("note: \"doors 19:00\""), std::string::npos) << text;
    EXPECT_NE(text.find("0.5"), std::string::npos) << text;
    int notes = 0;
    for (const ZSSimCall& call : m_pApi->Calls())
        if (call.m_Road == ZSSimCall::eSet && call.m_Id == tqMixerNS::eMixerParamType_SessionNote)
        {
            ++notes;
            EXPECT_NE(call.m_Thread, std::this_thread::get_id()) << "the note was written on the GUI thread";
        }
    EXPECT_EQ(notes, 1);
}

// A rename of the current session on the SESSIONS page gives it another name, not a save: the
// title takes the new name and keeps the mark of changes not yet saved, as the close's question
// does; a session saved before the rename stays unmarked.
TEST_F(MainWndSessions, RenamingTheCurrentSessionKeepsItsUnsavedMark)
{
    ChangeSomething(0.25);
    SaveAs("Gala");
    ASSERT_TRUE(WaitForTitle(Title("Gala")));
    ZCSessionTab* page = m_pWnd->findChild<ZCSessionTab*>();
    ASSERT_NE(page, nullptr);
    page->EnsureForm();
    const struct
    {
        const char* what;
        double change;  // a fader value set before the rename; negative: none
        QString from, to;
        bool unsaved;
    } rows[] = {
        {"a change not yet saved", 0.5, "Gala", "Gig", true},
        {"everything saved", -1.0, "Gig", "Show", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        if (row.change >= 0.0)
            ChangeSomething(row.change);
        else
        {
            emit m_pWnd->GetEvents().saveSession();
            Settle();
        }
        ASSERT_TRUE(WaitForTitle(Title(row.from + (row.unsaved ? "*" : ""))));
        page->RefreshPage();
        const int listed = page->GetSessionList().indexOf(m_Sessions + "/" + row.from + ".qrv");
        ASSERT_GE(listed, 0);
        ZCScriptedDialogs dialogs;
        auto* model = page->GetListView()->model();
        model->setData(model->index(listed, 0), row.to);
        Settle();
        EXPECT_TRUE(dialogs.MsgBoxes().empty());
        EXPECT_EQ(m_pWnd->Services().GetCurrentSessionPath(), m_Sessions + "/" + row.to + ".qrv");
        EXPECT_TRUE(WaitForTitle(Title(row.to + (row.unsaved ? "*" : "")))) << m_pWnd->windowTitle().toStdString();
        EXPECT_EQ(m_pWnd->Services().IsSessionDirty(), row.unsaved);
    }
}

TEST(MainWndSessionTexts, ProgressTitlesByKind)
{
    const std::pair<int, const char*> rows[] = {{0, "Loading Session: Gala"},
                                                {1, "Loading Template: Gala"},
                                                {2, "Loading Configuration"},
                                                {3, "Please Wait..."},
                                                {4, "Converting session, Please Wait..."},
                                                {5, ""}};
    for (const auto& row : rows)
        EXPECT_EQ(ZCMainWndSessions::ProgressMessageText(row.first, "/shows/Gala.qrv"), row.second) << row.first;
}

}  // namespace
