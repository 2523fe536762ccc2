// The session road the user sees, against the simulated console loaded in this process, with every
// file dialog and message box answered from a script: save, save as, the save loops and their
// errors, loads of damaged, missing and older files.
#include "simconsoletestsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commonutils_msgbox.h"
#include "commonutils_sessions.h"
#include "modaldialogguard.h"
#include "sessionroadtest.h"
#include "zcfakemainwnd.h"
#include "zcscripteddialogs.h"
#include "zcsessionlinkedwnd.h"
#include "zlogcapture.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"

using namespace tqMixerAppUtils;

namespace {

TEST_F(SessionRoadTest, SaveAsThenSaveWritesTheFileAndKeepsTheRecentList)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(m_Sessions + "/Gala");
    ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);  // untitled: asks for a file
    ASSERT_EQ(dialogs.FileDlgs().size(), 1u);
    EXPECT_EQ(dialogs.FileDlgs()[0].caption, "Save Mixer Session File");
    EXPECT_EQ(dialogs.FileDlgs()[0].filter, "Mixer Sessions (*.qrv)");
    EXPECT_EQ(dialogs.FileDlgs()[0].directory, m_Sessions + "/");
    const QString gala = m_Sessions + "/Gala.qrv";
    EXPECT_EQ(Current(), gala);
    EXPECT_EQ(GetRecentFileList(), QStringList{gala});

    SetFader(0.5);
    EXPECT_TRUE(IsDirty());
    ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);  // titled: no dialog
    EXPECT_EQ(dialogs.FileDlgs().size(), 1u);
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    EXPECT_FALSE(IsDirty());
    EXPECT_NE(ReadAll(gala).find("0.5"), std::string::npos);
}

TEST_F(SessionRoadTest, ALastingSaveFailureIsShownOnceAndEndsTheLoop)
{
    // Without the engine link every save answers -7: one dialog, one error, no second round.
    m_pApi->FailCommand(2002, -7, -7);
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(m_Sessions + "/Gala");
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    EXPECT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), -7);
    EXPECT_EQ(dialogs.FileDlgs().size(), 1u);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    // Named as the file the save writes, with its extension.
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Unable to save session to file: " + m_Sessions + "/Gala.qrv .");
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
}

TEST_F(SessionRoadTest, AnUnwritablePlaceReopensTheDialogUntilCancel)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg("/proc/Gala.qrv");
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    dialogs.AnswerFileDlg(QString());
    EXPECT_EQ(SaveAsSession(m_pWnd.get(), nullptr, false, QString()), -2);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    // The notice, and the system's reason below it (which depends on who runs the test).
    const QStringList lines = dialogs.MsgBoxes()[0].text.split('\n');
    ASSERT_EQ(lines.size(), 2) << dialogs.MsgBoxes()[0].text.toStdString();
    EXPECT_EQ(lines[0], "Could not save file to the selected location.");
    EXPECT_TRUE(lines[1].endsWith('.') && lines[1].size() > 1);
    EXPECT_EQ(dialogs.FileDlgs().size(), 2u);
    EXPECT_TRUE(Current().isEmpty());
}

// A save, a save as or a template save that fails says why, in the system's words: a folder of the
// file's name stands where the save would put it. The previous file (here the folder and what it
// holds) stays, no temporary file is left, and the session stays as it was.
TEST_F(SessionRoadTest, ASaveThatFailsNamesTheSystemsReason)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(m_Sessions + "/Gala");
    ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
    const QString gala = m_Sessions + "/Gala.qrv";
    const QString other = m_Sessions + "/Other.qrv";
    const QString stage = m_Sessions + "/Stage.qrv";
    ASSERT_TRUE(QFile::remove(gala));
    for (const QString& folder : {gala, other, stage})
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        std::ofstream((folder + "/kept").toStdString()) << "kept\n";
    }
    SetFader(0.25);

    // SAVE: the box, then the Save As it offers, cancelled.
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    dialogs.AnswerFileDlg(QString());
    EXPECT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), eSessionCancelled);
    // SAVE AS: the notice, then the dialog again, cancelled.
    dialogs.AnswerFileDlg(other);
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    dialogs.AnswerFileDlg(QString());
    EXPECT_EQ(SaveAsSession(m_pWnd.get(), nullptr, false, QString()), eSessionCancelled);
    // SAVE TPL: the notice, then the dialog again, cancelled.
    dialogs.AnswerFileDlg(stage);
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    dialogs.AnswerFileDlg(QString());
    EXPECT_EQ(SaveAsTemplate(m_pWnd.get(), nullptr), 0);
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 3u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text.toStdString(),
              ("Unable to save session to file: " + gala + " .\nIs a directory.").toStdString());
    EXPECT_EQ(dialogs.MsgBoxes()[1].text.toStdString(),
              "Could not save file to the selected location.\nIs a directory.");
    EXPECT_EQ(dialogs.MsgBoxes()[2].text.toStdString(),
              "Could not save file to the selected location.\nIs a directory.");
    for (const QString& folder : {gala, other, stage})
        EXPECT_EQ(ReadAll(folder + "/kept"), "kept\n");
    EXPECT_EQ(QDir(m_Sessions).entryList(QDir::AllEntries | QDir::Hidden).filter(".tmp."), QStringList());
    EXPECT_EQ(Current(), gala);
    EXPECT_TRUE(IsDirty());
}

// SAVE of a titled session whose file the check before it cannot read (the file removed since it
// was opened, a name that is not UTF-8 text, opened by its bytes) writes the session to its file,
// with nothing to answer and nothing offered.
TEST_F(SessionRoadTest, SaveWritesATitledSessionsFileThatItsCheckCannotRead)
{
    const struct
    {
        const char* m_Case;
        std::string m_Leaf;
        bool m_bRemoved;
    } cases[] = {
        {"removed since it was opened", "Gone.qrv", true},
        {"a name that is not UTF-8", "F\xeate.qrv", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Case);
        const std::string path = QFile::encodeName(m_Sessions).toStdString() + "/" + c.m_Leaf;
        std::ofstream(path) << "qrv: 2\nproduct: KQ4\ncontrols: []\n";
        ASSERT_EQ(LoadByBytes(path), 0);
        if (c.m_bRemoved)
        {
            ASSERT_EQ(std::remove(path.c_str()), 0);
        }
        SetFader(0.75);
        ZCScriptedDialogs dialogs;
        EXPECT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
        EXPECT_TRUE(dialogs.MsgBoxes().empty()) << dialogs.MsgBoxes()[0].text.toStdString();
        EXPECT_TRUE(dialogs.FileDlgs().empty());
        EXPECT_NE(ReadAllBytes(path).find("0.75"), std::string::npos);
        EXPECT_FALSE(IsDirty());
        std::remove(path.c_str());
    }
}

// SAVE of a "yjdb" session lists its file among the recent ones, which hold a path as text: a name
// that is not UTF-8 text would be listed with replacement characters, an entry that opens nothing.
// It is saved, left out of the list and the user told why; a UTF-8 name is listed.
TEST_F(SessionRoadTest, ASavedNameThatIsNotUtf8IsNotListedAmongTheRecentFilesAndTheUserIsTold)
{
    const struct
    {
        const char* m_Case;
        std::string m_Leaf;
        bool m_bUtf8;
    } cases[] = {
        {"UTF-8", "F\xc3\xaate.yjdb", true},
        {"Latin-1", "F\xeate.yjdb", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Case);
        ClearRecentFileList();
        const std::string path = QFile::encodeName(m_Sessions).toStdString() + "/" + c.m_Leaf;
        std::ofstream(path) << "qrv: 2\nproduct: KQ4\ncontrols: []\n";
        ASSERT_EQ(LoadByBytes(path), 0);
        SetFader(0.75);
        ZCScriptedDialogs dialogs;
        if (!c.m_bUtf8)
            dialogs.AnswerMsgBox(eMsgBoxBtnOk);
        EXPECT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
        EXPECT_EQ(dialogs.PendingAnswers(), 0u);
        EXPECT_NE(ReadAllBytes(path).find("0.75"), std::string::npos);
        const QString text = QString::fromUtf8(path.c_str());
        if (c.m_bUtf8)
        {
            EXPECT_TRUE(dialogs.MsgBoxes().empty());
            EXPECT_EQ(GetRecentFileList().join('|').toStdString(), text.toStdString());
        }
        else
        {
            EXPECT_EQ(GetRecentFileList().join('|').toStdString(), "");
            ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
            EXPECT_EQ(dialogs.MsgBoxes()[0].iconType, 2);  // told, not a failure
            EXPECT_EQ(dialogs.MsgBoxes()[0].text.toStdString(),
                      ("The session was saved to " + text +
                       ", but it is not added to the recent session files: its name is not UTF-8 text, which the "
                       "list cannot hold.")
                          .toStdString());
        }
        std::remove(path.c_str());
    }
}

// Under a file-size limit (the program ignores the signal that would end it) a save over a larger
// session fails part-way: told with the system's reason, the previous file whole, nothing left
// beside it. In a process of its own: the limit stays with it.
TEST_F(SessionRoadTest, AFileSizeLimitFailsASaveWithItsReasonAndKeepsThePreviousFile)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const QString large = WriteLargeSession(2000);
    const std::string before = ReadAll(large);
    ASSERT_GT(before.size(), 40000u);
    EXPECT_EXIT(
        {
            ZCScriptedDialogs dialogs;
            if (LoadSessionByPath(m_pWnd.get(), nullptr, large, ZSLoadFlags()) != 0)
                _exit(2);
            SetFader(0.25);
            signal(SIGXFSZ, SIG_IGN);
            const rlim_t limit = before.size() / 2;
            rlimit bound;
            bound.rlim_cur = bound.rlim_max = limit;
            setrlimit(RLIMIT_FSIZE, &bound);
            dialogs.AnswerMsgBox(eMsgBoxBtnOk);
            dialogs.AnswerFileDlg(QString());
            const int result = SaveSession(m_pWnd.get(), nullptr, QString());
            const QString told = dialogs.MsgBoxes().empty() ? QString() : dialogs.MsgBoxes()[0].text;
            const bool kept = ReadAll(large) == before &&
                              QDir(m_Sessions).entryList(QDir::AllEntries | QDir::Hidden).filter(".tmp.").isEmpty();
            std::fprintf(stderr, "told: %s\n", told.toUtf8().constData());
            _exit(result == eSessionCancelled && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "told: Unable to save session to file: .*/Large\\.qrv \\.\nFile too large\\.");
    EXPECT_EQ(ReadAll(large), before);
}

TEST_F(SessionRoadTest, TheEmptySessionTemplateIsNeverReplaced)
{
    const QString empty = QString::fromStdString(m_Home + "/public/Tarno Audio/Quorvel/Templates/Empty Session.qrv");
    const std::string before = ReadAll(empty);
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(empty);
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    // Refused, and said so: a caller never takes the refusal for a saved session.
    EXPECT_EQ(SaveAsSession(m_pWnd.get(), nullptr, false, QString()), eSessionRefused);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Cannot replace empty session.");
    EXPECT_TRUE(Current().isEmpty());
    EXPECT_EQ(ReadAll(empty), before);
}

// Both session save dialogs ask about the file the console will write, once, and only when it is
// there; a name differing in case is another file here.
TEST_F(SessionRoadTest, EachSessionSaveDialogAsksBeforeReplacingTheFileItWrites)
{
    enum EAnswer
    {
        eNone,
        eYes,
        eNo,
    };
    struct Case
    {
        const char* typed;
        const char* existing;  // the file there before, "" for none
        EAnswer answer;        // to the replace question; eNone: no question is asked
        const char* written;   // the file the save writes, "" for none
    };
    const Case cases[] = {
        {"AAA", "AAA.qrv", eNo, ""},              // typed without the extension: No keeps the file
        {"AAA", "AAA.qrv", eYes, "AAA.qrv"},      // Yes replaces it
        {"AAA.qrv", "AAA.qrv", eYes, "AAA.qrv"},  // typed whole: asked once, not twice
        {"AAA.QRV", "AAA.QRV", eNo, ""},          // the extension in capitals is kept as typed
        {"aaa", "AAA.qrv", eNone, "aaa.qrv"},     // another file where case counts
        {"New", "", eNone, "New.qrv"},            // nothing there: nothing asked
        {"AAA.qrv.old", "AAA.qrv", eNone, "AAA.qrv.old.qrv"},
    };
    const QString templates = QString::fromStdString(m_Home + "/public/Tarno Audio/Quorvel/Templates");
    const std::string kOld = "the file as it was";
    struct Dialog
    {
        const char* what;
        QString folder;
        std::function<int()> save;
    };
    const Dialog saves[] = {
        {"SAVE AS", m_Sessions, [this] { return SaveAsSession(m_pWnd.get(), nullptr, false, QString()); }},
        {"SAVE TPL", templates, [this] { return SaveAsTemplate(m_pWnd.get(), nullptr); }},
    };
    for (const Dialog& dialog : saves)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(dialog.what) + " " + c.typed + " over " + c.existing);
            const QString existing = dialog.folder + "/" + c.existing;
            if (*c.existing)
                std::ofstream(existing.toStdString()) << kOld;
            SetFader(0.25);
            ZCScriptedDialogs dialogs;
            dialogs.AnswerFileDlg(dialog.folder + "/" + c.typed);
            if (c.answer == eYes)
                dialogs.AnswerMsgBox(eMsgBoxBtnYes);
            if (c.answer == eNo)
            {
                dialogs.AnswerMsgBox(eMsgBoxBtnNo);
                dialogs.AnswerFileDlg(QString());  // the dialog again, on the name: cancelled
            }
            const int result = dialog.save();
            if (c.answer == eNone)
            {
                EXPECT_TRUE(dialogs.MsgBoxes().empty());
            }
            else
            {
                ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
                EXPECT_EQ(dialogs.MsgBoxes()[0].text,
                          QString(c.existing) + " already exists.\nDo you want to replace it?");
            }
            if (c.answer == eNo)
            {
                // The dialog again, on the file: the save-as answers its cancel as cancelled, the
                // template save as 0.
                ASSERT_EQ(dialogs.FileDlgs().size(), 2u);
                EXPECT_EQ(dialogs.FileDlgs()[1].directory, existing);
                EXPECT_EQ(result, dialog.folder == m_Sessions ? int(eSessionCancelled) : 0);
            }
            // The dialog's own question would be a second one, about the name as typed.
            EXPECT_TRUE(dialogs.FileDlgs()[0].options.testFlag(QFileDialog::DontConfirmOverwrite));
            if (*c.existing && QString(c.written) != c.existing)
            {
                EXPECT_EQ(ReadAll(existing), kOld);
            }
            if (*c.written)
            {
                EXPECT_EQ(result, 0);
                EXPECT_NE(ReadAll(dialog.folder + "/" + c.written).find("qrv: 2"), std::string::npos);
            }
            EXPECT_EQ(dialogs.PendingAnswers(), 0u);
            QDir(dialog.folder).remove(c.existing);
            QDir(dialog.folder).remove(c.written);
        }
}

// The template every new session starts from is refused by the template save as by the save-as,
// however its name is typed, and nothing is asked or written.
TEST_F(SessionRoadTest, NeitherSaveDialogReplacesTheEmptySessionTemplate)
{
    const QString templates = QString::fromStdString(m_Home + "/public/Tarno Audio/Quorvel/Templates");
    const QString empty = templates + "/Empty Session.qrv";
    const std::string before = ReadAll(empty);
    ASSERT_FALSE(before.empty());
    SetFader(0.75);
    for (const char* typed : {"Empty Session", "Empty Session.qrv"})
        for (bool asTemplate : {false, true})
        {
            SCOPED_TRACE(std::string(typed) + (asTemplate ? " by SAVE TPL" : " by SAVE AS"));
            ZCScriptedDialogs dialogs;
            dialogs.AnswerFileDlg(templates + "/" + typed);
            dialogs.AnswerMsgBox(eMsgBoxBtnOk);
            EXPECT_EQ(asTemplate ? SaveAsTemplate(m_pWnd.get(), nullptr)
                                 : SaveAsSession(m_pWnd.get(), nullptr, false, QString()),
                      eSessionRefused);
            ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
            EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Cannot replace empty session.");
            EXPECT_EQ(ReadAll(empty), before);
            EXPECT_EQ(QDir(templates).entryList(QDir::Files), QStringList{"Empty Session.qrv"});
        }
}

TEST_F(SessionRoadTest, AFailedSaveOfATitledSessionIsShownAndOffersSaveAs)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(m_Sessions + "/Gala");
    ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
    m_pApi->FailCommand(2001, -1006, -1006);
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    dialogs.AnswerFileDlg(QString());
    EXPECT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), -2);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Unable to save session to file: " + m_Sessions + "/Gala.qrv .");
    EXPECT_EQ(dialogs.FileDlgs().size(), 2u);
}

// The console takes a save or a load and refuses it in its answer: the refusal is a failure to the
// caller and told to the user, never taken for a success, and the session stays as it was.
TEST_F(SessionRoadTest, ASaveOrLoadTheConsoleRefusesInItsAnswerIsAFailure)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(m_Sessions + "/Gala");
    ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
    const QString gala = m_Sessions + "/Gala.qrv";
    const std::string saved = ReadAll(gala);
    SetFader(0.25);

    m_pApi->FailCommand(eCmdSaveSession, -1006, 0);
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    dialogs.AnswerFileDlg(QString());  // the Save As offered after the failure, cancelled
    EXPECT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), eSessionCancelled);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Unable to save session to file: " + gala + " .");

    m_pApi->FailCommand(eCmdLoadSession, -1006, 0);
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    EXPECT_EQ(LoadSessionByPath(m_pWnd.get(), nullptr, gala, ZSLoadFlags()), -1006);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 2u);
    EXPECT_EQ(dialogs.MsgBoxes()[1].text, "Loading Session " + gala + " failed.");
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);

    EXPECT_EQ(Current(), gala);
    EXPECT_TRUE(IsDirty());
    EXPECT_DOUBLE_EQ(ControlValue({0, 0, 8, -1, -1, -1}), 0.25);
    EXPECT_EQ(ReadAll(gala), saved);
}

// A file that changes between the checks before a load and the load itself, into one the console
// refuses: the load's refusal says the console's reason as the check's does, and nothing is lost.
TEST_F(SessionRoadTest, ALoadRefusedAfterItsChecksSaysWhy)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(m_Sessions + "/Gala");
    ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
    const QString gala = m_Sessions + "/Gala.qrv";
    SetFader(0.25);
    const QString changing = m_Sessions + "/Changing.qrv";
    std::ofstream(changing.toStdString()) << "qrv: 2\nproduct: KQ4\ncontrols: []\n";
    // The console reads the file for the check (2021), the channel configuration (2006) and the
    // load (2004): another program replaces it just before the third.
    std::atomic<int> reads{0};
    m_pApi->SetSessionReadHook([&reads, target = changing.toStdString()](const std::string& path) {
        if (path == target && ++reads == 3)
            std::ofstream(path, std::ios::trunc) << "qrv: 2\nproduct: Other\n";
    });
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    EXPECT_NE(LoadSessionByPath(m_pWnd.get(), nullptr, changing, ZSLoadFlags()), 0);
    m_pApi->SetSessionReadHook(nullptr);
    EXPECT_EQ(reads, 3);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text,
              "Loading Session " + changing + " failed.\nChanging.qrv:2:10: product: not a session of this product.");
    EXPECT_EQ(Current(), gala);
    EXPECT_TRUE(IsDirty());
    EXPECT_DOUBLE_EQ(ControlValue({0, 0, 8, -1, -1, -1}), 0.25);
}

TEST_F(SessionRoadTest, DamagedMissingAndOlderFilesOnLoad)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(m_Sessions + "/Gala");
    ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
    SetFader(0.25);

    const QString damaged = m_Sessions + "/Damaged.qrv";
    std::ofstream(damaged.toStdString()) << "qrv: 2\nproduct: KQ4\ncontrols: [[0, 0\n";
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    // Each refusal is a failure to the caller (the page then marks no loaded row), never a success.
    EXPECT_EQ(LoadSessionByPath(m_pWnd.get(), nullptr, damaged, ZSLoadFlags()), eSessionNotLoadable);
    const QString missing = m_Sessions + "/Missing.qrv";
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    EXPECT_EQ(LoadSessionByPath(m_pWnd.get(), nullptr, missing, ZSLoadFlags()), eSessionFileMissing);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 2u);
    // The console's reason below the failure: the file, where its parse stopped and why.
    EXPECT_EQ(dialogs.MsgBoxes()[0].text,
              "Loading Session " + damaged +
                  " failed.\nDamaged.qrv:4:1: (document): a list opened with \"[\" is not closed with \"]\" after "
                  "its last entry.");
    EXPECT_EQ(dialogs.MsgBoxes()[1].text, missing + " file does not exist.");
    // Nothing else is lost: the session, its unsaved change and the recent list stay.
    EXPECT_EQ(Current(), m_Sessions + "/Gala.qrv");
    EXPECT_TRUE(IsDirty());
    EXPECT_EQ(GetRecentFileList(), QStringList{m_Sessions + "/Gala.qrv"});
    // A reason that does not begin with the file's name is a sentence of its own.
    const QString ancient = m_Sessions + "/Ancient.qrv";
    std::ofstream(ancient.toStdString()) << "qrv: 0\nproduct: KQ4\n";
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    EXPECT_EQ(LoadSessionByPath(m_pWnd.get(), nullptr, ancient, ZSLoadFlags()), eSessionNotLoadable);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 3u);
    EXPECT_EQ(dialogs.MsgBoxes()[2].text,
              "Loading Session " + ancient + " failed.\nIts format needs a session converter, which is missing.");

    const QString old = m_Sessions + "/Old.qrv";
    std::ofstream(old.toStdString()) << "qrv: 1\nproduct: KQ4\n";
    ZSLoadFlags flags;
    flags[7] = 3;
    EXPECT_EQ(LoadSessionByPath(m_pWnd.get(), nullptr, old, flags), 0);
    EXPECT_EQ(m_pWnd->m_ConvertPath, old);
    EXPECT_EQ(m_pWnd->m_ConvertOptions, LoadFlagsToBytes(flags));
    EXPECT_EQ(LoadSessionByPath(m_pWnd.get(), nullptr, QString(), flags), -7);
}

// The refusal names the path as it is: a path is the user's text, and a "%2" in it is no place for
// the refusal's numbers.
TEST_F(SessionRoadTest, APathLongerThanTheLoadCarriesIsRefusedWithItsReasonBeforeAnythingIsLoaded)
{
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(m_Sessions + "/Gala");
        ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
    }
    SetFader(0.25);
    // Real, loadable files whose paths pass the file check's 1,023 bytes but not the load's 255.
    const QString folder = m_Sessions + "/" + QString(200, 'f');
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        const char* what;
        QString name;
    } rows[] = {
        {"a plain name", QString(60, 'n')},
        {"a name with the refusal's markers", QStringLiteral("Take %2 of %3, 100%1 ") + QString(40, 'n')},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        const QString longPath = folder + "/" + row.name + ".qrv";
        ASSERT_TRUE(QFile::copy(m_Sessions + "/Gala.qrv", longPath));
        const int bytes = longPath.toUtf8().size();
        ASSERT_GT(bytes, 255);
        ZCScriptedDialogs dialogs;
        dialogs.AnswerMsgBox(eMsgBoxBtnOk);
        EXPECT_NE(LoadSessionByPath(m_pWnd.get(), nullptr, longPath, ZSLoadFlags()), 0);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Loading Session " + longPath +
                                                  " failed: a session path can hold at most 255 bytes, this one has " +
                                                  QString::number(bytes) + ". Move the file to a shorter path.");
        EXPECT_EQ(Current(), m_Sessions + "/Gala.qrv");
        EXPECT_TRUE(IsDirty());
    }
}

TEST_F(SessionRoadTest, LoadingAWiderSessionAsksFirstAndCancelSendsNothing)
{
    const QString wide = m_Sessions + "/Wide.qrv";
    std::ofstream(wide.toStdString()) << "qrv: 2\nproduct: KQ4\nconfig: {inputs: 64}\n";
    ZCScriptedDialogs dialogs;
    dialogs.AnswerMsgBox(eMsgBoxBtnCancel);
    EXPECT_EQ(LoadSession(m_pWnd.get(), nullptr, wide, ZSLoadFlags()), 0);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text,
              "The session you are loading was last saved with a 64 channel configuration. Your current "
              "configuration supports only 32 channels - some channels will not be loaded and will not be saved.");
    EXPECT_TRUE(Current().isEmpty());
    EXPECT_EQ(GetRecentFileList(), QStringList{wide});  // declined loads still join the list

    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    EXPECT_EQ(LoadSession(m_pWnd.get(), nullptr, wide, ZSLoadFlags()), 0);
    EXPECT_EQ(Current(), wide);
}

// SAVE over a session file made with another configuration than the console's (32 channels): over
// a wider file the racks the console does not have would be lost, so it asks first, and only Ok
// writes over it; over a narrower one nothing is lost and it saves without a question.
struct ZSLostRacksCase
{
    const char* name;
    int fileInputs;
    bool asks;
    int answer;  // to the question
    bool written;
};
void PrintTo(const ZSLostRacksCase& c, std::ostream* os)
{
    *os << c.name;
}

class SessionRoadLostRacks : public SessionRoadTest, public ::testing::WithParamInterface<ZSLostRacksCase>
{
protected:
    // The session saved as Gala, then its file as another configuration wrote it.
    void SaveGalaAs(int inputs)
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(m_Sessions + "/Gala");
        ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
        ASSERT_EQ(Current(), Gala());
        std::ofstream(Gala().toStdString()) << "qrv: 2\nproduct: KQ4\nconfig: {inputs: " << inputs
                                            << "}\ncontrols: [[0, 1, 8, -1, -1, -1, 0.75, \"\"]]\n";
    }
    QString Gala() const { return m_Sessions + "/Gala.qrv"; }

    static constexpr const char* kQuestion =
        "Saving this session will remove any previously saved data for non available racks, this action cannot be "
        "undone.\nYou can \"Save as\" a new file to retain your original session file.";
};

TEST_P(SessionRoadLostRacks, SaveAsksOnlyWhenTheFileHoldsRacksTheConsoleHasNot)
{
    const ZSLostRacksCase& c = GetParam();
    SaveGalaAs(c.fileInputs);
    const std::string before = ReadAll(Gala());
    SetFader(0.25);

    ZCScriptedDialogs dialogs;
    if (c.asks)
        dialogs.AnswerMsgBox(c.answer);
    const int result = SaveSession(m_pWnd.get(), nullptr, QString());
    EXPECT_EQ(dialogs.PendingAnswers(), 0u) << "the question did not come";
    if (!c.asks)
        EXPECT_TRUE(dialogs.MsgBoxes().empty()) << dialogs.MsgBoxes()[0].text.toStdString();
    else
    {
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text.toStdString(), kQuestion);
        EXPECT_EQ(dialogs.MsgBoxes()[0].captions, (QStringList{"Cancel", "Ok", "Save As"}));
    }
    EXPECT_TRUE(dialogs.FileDlgs().empty());
    EXPECT_EQ(result, c.written ? 0 : eSessionCancelled);
    EXPECT_EQ(IsDirty(), !c.written);
    const std::string after = ReadAll(Gala());
    if (c.written)
    {
        EXPECT_NE(after.find("inputs: 32"), std::string::npos) << after;
        EXPECT_NE(after.find("0.25"), std::string::npos) << after;
    }
    else
        EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(ByConfiguration, SessionRoadLostRacks,
                         ::testing::Values(ZSLostRacksCase{"wider, Cancel keeps the file", 64, true, eMsgBoxBtnCancel,
                                                           false},
                                           ZSLostRacksCase{"wider, Ok writes over it", 64, true, eMsgBoxBtnOk, true},
                                           ZSLostRacksCase{"narrower, nothing to lose", 16, false, 0, true},
                                           ZSLostRacksCase{"the same", 32, false, 0, true}));

// The save that Ok lets go over the wider file fails: its box says why, in the system's words, and
// the Save As it offers next is there to keep the session.
TEST_F(SessionRoadLostRacks, ASaveOkedOverLostRacksThatFailsSaysWhy)
{
    SaveGalaAs(64);
    SetFader(0.25);
    ZCScriptedDialogs dialogs;
    // While the question is up, a folder comes to stand where the file was: the check has read the
    // file, and the save now cannot replace it.
    dialogs.AnswerMsgBoxWith([&](ZCBaseCustomMsgBox&) {
        const bool moved = QFile::remove(Gala()) && QDir().mkpath(Gala());
        std::ofstream((Gala() + "/kept").toStdString()) << "kept\n";
        return moved ? int(eMsgBoxBtnOk) : int(eMsgBoxBtnCancel);
    });
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    dialogs.AnswerFileDlg(QString());  // the Save As offered after the failure, cancelled
    EXPECT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), eSessionCancelled);
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 2u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text.toStdString(), kQuestion);
    EXPECT_EQ(dialogs.MsgBoxes()[1].text.toStdString(),
              ("Unable to save session to file: " + Gala() + " .\nIs a directory.").toStdString());
    EXPECT_EQ(dialogs.FileDlgs().size(), 1u);
    EXPECT_EQ(ReadAll(Gala() + "/kept"), "kept\n");
    EXPECT_TRUE(IsDirty());
}

// A large session is read and put in place off the GUI thread: what was posted to it before the
// load runs while the load is under way, and the load is whole.
TEST_F(SessionRoadTest, ALargeSessionLoadsWhileTheGUIThreadServesEvents)
{
    // Large enough that the read and the apply take a while in every build, sanitizers included.
    constexpr int kControls = 10000;
    const QString large = WriteLargeSession(kControls);
    bool returned = false;
    bool servedDuringLoad = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { servedDuringLoad = !returned; }, Qt::QueuedConnection);
    ZCScriptedDialogs dialogs;
    const int result = LoadSessionByPath(m_pWnd.get(), nullptr, large, ZSLoadFlags());
    returned = true;
    QCoreApplication::sendPostedEvents();  // a load that served nothing serves it now, too late
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(servedDuringLoad);
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    EXPECT_EQ(Current(), large);
    EXPECT_DOUBLE_EQ(ControlValue({0, 0, 8, -1, -1, -1}), 0.5);
    EXPECT_DOUBLE_EQ(ControlValue({0, kControls - 1, 8, -1, -1, -1}), 0.5);
}

// While the console works on a load, the GUI thread answers: here it is what lets the load go.
TEST_F(SessionRoadTest, TheGUIThreadServesEventsWhileTheConsoleLoads)
{
    const QString path = WriteLargeSession(10);
    ZSHeldCall held;
    HoldLoads(held);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { held.Release(); }, Qt::QueuedConnection);
    ZCScriptedDialogs dialogs;
    EXPECT_EQ(LoadSession(m_pWnd.get(), nullptr, path, ZSLoadFlags()), 0);
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    QCoreApplication::sendPostedEvents();  // a load that served nothing serves it now, too late
    m_pApi->SetCommandHandler(eCmdLoadSession, nullptr);
}

// A save writes the whole session, which takes a while for a large one: the console gets each save
// on a thread of its own while the GUI thread serves events (here it is what lets the save go), and
// the answer still reaches the user: a failure is told, a success is kept in the recent list.
TEST_F(SessionRoadTest, SavesRunOffTheGUIThreadAndTheirAnswerIsShown)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(m_Sessions + "/Gala");
    ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
    const QString gala = m_Sessions + "/Gala.qrv";
    const QString other = m_Sessions + "/Other.qrv";

    enum class ESave
    {
        eSave,
        eSaveAs,
        eTemplate
    };
    struct
    {
        const char* m_What;
        ESave m_Save;
        int m_Command;
        int m_Answer;   // the console's answer in the command
        QString m_Box;  // how the box the user sees begins, empty for none
    } cases[] = {
        {"save", ESave::eSave, eCmdSaveSession, 0, QString()},
        {"save refused", ESave::eSave, eCmdSaveSession, -1, "Unable to save session to file: " + gala},
        {"save as", ESave::eSaveAs, eCmdSaveSessionAs, 0, QString()},
        {"save as refused", ESave::eSaveAs, eCmdSaveSessionAs, -1, "Unable to save session to file: " + other},
        {"template refused", ESave::eTemplate, eCmdSaveTemplate, -1, "Unable to save session to file: " + other},
    };
    const std::thread::id gui = std::this_thread::get_id();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        ClearRecentFileList();
        ZSHeldCall held;
        std::atomic<bool> offGUIThread{false};
        const int answer = c.m_Answer;
        m_pApi->SetCommandHandler(c.m_Command, [&held, &offGUIThread, gui, answer](tqMixerNS::ZSMixerCommand& command) {
            offGUIThread = std::this_thread::get_id() != gui;
            // Bounded: a save held on the GUI thread itself would never be let go.
            command.m_Result = held.Wait(std::chrono::seconds(10)) ? answer : -2002;
            return 0;
        });
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&held] { held.Release(); }, Qt::QueuedConnection);
        const std::size_t boxesBefore = dialogs.MsgBoxes().size();
        if (!c.m_Box.isEmpty())
            dialogs.AnswerMsgBox(eMsgBoxBtnOk);
        int result = 0;
        if (c.m_Save == ESave::eSave)
        {
            if (c.m_Answer != 0)
                dialogs.AnswerFileDlg(QString());  // the Save As offered after the failure, cancelled
            result = SaveSession(m_pWnd.get(), nullptr, QString());
            EXPECT_EQ(result, c.m_Answer == 0 ? 0 : eSessionCancelled);
        }
        else
        {
            dialogs.AnswerFileDlg(other);
            result = c.m_Save == ESave::eSaveAs ? DoSaveAsSession(m_pWnd.get(), nullptr, m_Sessions, QString())
                                                : DoSaveAsTemplate(m_pWnd.get(), nullptr, m_Sessions);
            EXPECT_EQ(result, c.m_Answer);
        }
        QCoreApplication::sendPostedEvents();  // a save that served nothing lets the next one go, too late
        m_pApi->SetCommandHandler(c.m_Command, nullptr);
        EXPECT_TRUE(offGUIThread);
        ASSERT_EQ(dialogs.MsgBoxes().size(), boxesBefore + (c.m_Box.isEmpty() ? 0u : 1u));
        if (!c.m_Box.isEmpty())
        {
            EXPECT_TRUE(dialogs.MsgBoxes().back().text.startsWith(c.m_Box))
                << dialogs.MsgBoxes().back().text.toStdString();
        }
        if (c.m_Save == ESave::eSaveAs)
        {
            EXPECT_EQ(GetRecentFileList().contains(other), c.m_Answer == 0);
        }
        EXPECT_EQ(dialogs.PendingAnswers(), 0u);
    }
}

// The wait of a save, when it shows.
QProgressDialog* ShownSaveWait()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<QProgressDialog*>(w))
            if (wait->isVisible() && wait->windowTitle().startsWith(QLatin1String("Saving Session")))
                return wait;
    return nullptr;
}

// A box opened while a save is written (the word that a save is being written, here) holds the
// save's wait until it is answered, but the wait and the busy pointer go when the save ends: they
// must not say that a save is still being written.
TEST_F(SessionRoadTest, TheWaitAndTheBusyPointerGoWhenTheSaveEndsWhileABoxIsUp)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(m_Sessions + "/Gala");
    ASSERT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
    ZSHeldCall held;
    std::atomic<bool> ended{false};
    m_pApi->SetCommandHandler(eCmdSaveSession, [&held, &ended](tqMixerNS::ZSMixerCommand& command) {
        command.m_Result = held.Wait(std::chrono::seconds(10)) ? 0 : -1;
        ended = true;
        return 0;
    });
    bool shownBeforeTheBox = false;
    bool goneUnderTheBox = false;
    dialogs.AnswerMsgBoxWith([&](ZCBaseCustomMsgBox&) {
        held.Release();
        goneUnderTheBox = QTest::qWaitFor(
            [&] { return ended && !ShownSaveWait() && QGuiApplication::overrideCursor() == nullptr; }, 10000);
        return static_cast<int>(eMsgBoxBtnOk);
    });
    bool told = false;
    // Once the save's wait shows: a request that is told a save is being written.
    QTimer request;
    QObject::connect(&request, &QTimer::timeout, [&] {
        if (told || !ShownSaveWait())
            return;
        shownBeforeTheBox = QGuiApplication::overrideCursor() != nullptr;
        told = TellSaveRunning(nullptr);
    });
    request.start(10);
    EXPECT_EQ(SaveSession(m_pWnd.get(), nullptr, QString()), 0);
    request.stop();
    m_pApi->SetCommandHandler(eCmdSaveSession, nullptr);
    ASSERT_TRUE(told);
    EXPECT_TRUE(shownBeforeTheBox);
    EXPECT_TRUE(goneUnderTheBox);
    EXPECT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The session roads called without words of their own (the page's buttons, the window's keys) each
// name the file they saved among the user's actions; a save under the current file writes no line
// for the missing words, while a save-as writes its caller's words for the attempt, empty or not.
TEST_F(SessionRoadTest, EverySaveRoadNamesItsFileAmongTheUsersActions)
{
    const QString gala = m_Sessions + "/Gala.qrv";
    const QString encore = m_Sessions + "/Encore.qrv";
    const struct
    {
        const char* m_What;
        std::function<int(ZCScriptedDialogs&)> m_Road;
        std::string m_Line;  // the line it writes
        int m_EmptyLines;    // the caller's empty words, written by a save-as only
    } roads[] = {
        {"save of the untitled session",
         [&](ZCScriptedDialogs& dialogs) {
             dialogs.AnswerFileDlg(gala);
             return SaveSession(m_pWnd.get(), nullptr, QString());
         },
         "Show > Sessions: save as " + gala.toStdString(), 1},
        {"save", [&](ZCScriptedDialogs&) { return SaveSession(m_pWnd.get(), nullptr, QString()); },
         "Show > Sessions: save " + gala.toStdString(), 0},
        {"save as",
         [&](ZCScriptedDialogs& dialogs) {
             dialogs.AnswerFileDlg(encore);
             return SaveAsSession(m_pWnd.get(), nullptr, false, QString());
         },
         "Show > Sessions: save as " + encore.toStdString(), 1},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.m_What);
        tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
        ZCScriptedDialogs dialogs;
        ASSERT_EQ(road.m_Road(dialogs), 0);
        bool named = false;
        int empty = 0;
        for (const auto& record : log.Records())
        {
            if (record.m_Level != 4)
                continue;
            empty += record.m_Text.empty() ? 1 : 0;
            named = named || record.m_Text == road.m_Line;
        }
        EXPECT_TRUE(named) << road.m_Line;
        EXPECT_EQ(empty, road.m_EmptyLines);
    }
}

// The console's end answer to a template load ends the application, asked on the GUI thread once
// the load's work is over: an event loop started after it ends at once. In a process of its own: the
// end of every event loop stays with it.
TEST_F(SessionRoadTest, TheConsolesEndAnswerToATemplateLoadQuitsTheApplication)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const QString path = WriteLargeSession(10);
    EXPECT_EXIT(
        {
            m_pApi->SetCommandHandler(eCmdLoadSession, [](tqMixerNS::ZSMixerCommand&) { return eSessionQuit; });
            ZCScriptedDialogs dialogs;
            const int result = LoadTemplateFile(m_pWnd.get(), nullptr, path);
            QEventLoop after;
            // Only a bound for a quit that never came.
            QTimer::singleShot(10000, &after, [&after] { after.exit(1); });
            const int ended = after.exec();
            std::fprintf(stderr, "load %d, boxes %zu, loop after %d\n", result, dialogs.MsgBoxes().size(), ended);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "load -10001, boxes 0, loop after -1");
}

// A load that the console asks for, or a save the user starts from a detached window, may meet a
// console notice that is up: each question and notice of the road waits until the notice has
// closed, rather than stand over it (nor is a later notice put over the question).
TEST_F(SessionRoadTest, EveryBoxOfTheSessionRoadWaitsItsTurnBehindAConsoleNotice)
{
    const QString gala = m_Sessions + "/Gala.qrv";
    const QString wide = m_Sessions + "/Wide.qrv";
    std::ofstream(wide.toStdString()) << "qrv: 2\nproduct: KQ4\nconfig: {inputs: 64}\n";
    ZCMainWndInterface* wnd = m_pWnd.get();
    struct Case
    {
        const char* name;
        std::function<void(ZCScriptedDialogs&)> arrange;
        std::function<int()> road;
        const char* boxHas;  // what the first box's text holds
    };
    const Case cases[] = {
        {"the I/O question of a load",
         [this](ZCScriptedDialogs& d) {
             m_pApi->FailCommand(eCmdCompareIO, -19, 0);
             d.ClickMsgBoxCaption("Session");
         },
         [&] { return LoadSessionByPath(wnd, nullptr, gala, ZSLoadFlags()); },
         "Your current I/O configuration is different"},
        {"the channel question of a load", [](ZCScriptedDialogs& d) { d.AnswerMsgBox(eMsgBoxBtnCancel); },
         [&] { return LoadSessionByPath(wnd, nullptr, wide, ZSLoadFlags()); },
         "was last saved with a 64 channel configuration"},
        {"a missing file's notice", [](ZCScriptedDialogs& d) { d.AnswerMsgBox(eMsgBoxBtnOk); },
         [&] { return LoadSessionByPath(wnd, nullptr, m_Sessions + "/None.qrv", ZSLoadFlags()); },
         "None.qrv file does not exist."},
        {"a load failure told by the command line's road", [](ZCScriptedDialogs& d) { d.AnswerMsgBox(eMsgBoxBtnOk); },
         [&] {
             ShowSessionLoadError(eSessionNotLoadable, nullptr, gala);
             return 0;
         },
         "Loading Session "},
        {"the replace question of a save as",
         [&](ZCScriptedDialogs& d) {
             d.AnswerFileDlg(gala);
             d.AnswerMsgBox(eMsgBoxBtnNo);
             d.AnswerFileDlg(QString());
         },
         [&] { return SaveAsSession(wnd, nullptr, false, QString()); }, "Gala.qrv already exists."},
        {"a save failure's notice",
         [this](ZCScriptedDialogs& d) {
             m_pApi->FailCommand(2002, -7, -7);
             d.AnswerFileDlg(m_Sessions + "/Other");
             d.AnswerMsgBox(eMsgBoxBtnOk);
         },
         [&] { return SaveAsSession(wnd, nullptr, false, QString()); }, "Unable to save session to file"},
    };
    {
        // The file the loads and the replace question find.
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(gala);
        ASSERT_EQ(SaveAsSession(wnd, nullptr, false, QString()), 0);
    }
    for (const Case& c : cases)
    {
        ZCScriptedDialogs dialogs;
        c.arrange(dialogs);
        const ZSBehindNotice run = RunBehindConsoleNotice(dialogs, c.road);
        EXPECT_TRUE(run.m_bBoxAsked) << c.name;
        EXPECT_EQ(run.m_AnsweredWhileNoticeUp, 0u) << c.name << ": a box stood over the console notice";
        ASSERT_FALSE(dialogs.MsgBoxes().empty()) << c.name;
        EXPECT_TRUE(dialogs.MsgBoxes()[0].text.contains(QLatin1String(c.boxHas)))
            << c.name << ": " << dialogs.MsgBoxes()[0].text.toStdString();
        EXPECT_EQ(dialogs.PendingAnswers(), 0u) << c.name;
        EXPECT_TRUE(ModalDialogQueue::Instance().GetWaitingList().isEmpty()) << c.name;
        m_pApi->FailCommand(eCmdCompareIO, 0, 0);  // the configurations match again
    }
}

// The answer to the I/O question decides which I/O configuration the load takes: the session's
// (selector -1), the current one (0), or none, as Cancel sends no load at all.
TEST_F(SessionRoadTest, TheIOQuestionsAnswerChoosesTheLoadsIOConfiguration)
{
    const QString gala = m_Sessions + "/Gala.qrv";
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(gala);
        ASSERT_EQ(SaveAsSession(m_pWnd.get(), nullptr, false, QString()), 0);
    }
    m_pApi->FailCommand(eCmdCompareIO, -19, 0);
    std::vector<int> sentSelectors;
    m_pApi->SetCommandHandler(eCmdLoadSession, [&sentSelectors](tqMixerNS::ZSMixerCommand& command) {
        const auto& load = static_cast<tqMixerNS::ZSMixerLoadSessionCommand&>(command);
        sentSelectors.push_back(load.m_Selectors[tqMixerNS::ZSMixerLoadSessionCommand::kIOSelector]);
        command.m_Result = 0;
        return 0;
    });
    const struct
    {
        const char* caption;
        std::vector<int> sent;  // the I/O selector of the load sent, none when nothing was sent
    } cases[] = {{"Session", {-1}}, {"Current", {0}}, {"Cancel", {}}};
    for (const auto& c : cases)
    {
        sentSelectors.clear();
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption(c.caption);
        EXPECT_EQ(LoadSession(m_pWnd.get(), nullptr, gala, ZSLoadFlags()), 0) << c.caption;
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << c.caption;
        EXPECT_EQ(dialogs.MsgBoxes()[0].captions, QStringList({"Cancel", "Current", "Session"}));
        EXPECT_EQ(dialogs.MsgBoxes()[0].defaultIndex, 2);
        EXPECT_EQ(dialogs.MsgBoxes()[0].escapeIndex, 0);
        EXPECT_EQ(dialogs.MsgBoxes()[0].iconType, 4);
        EXPECT_EQ(sentSelectors, c.sent) << c.caption;
    }
}

TEST_F(SessionRoadTest, TitlesOfProgressTexts)
{
    EXPECT_EQ(MakeTitleWithFileName("Loading Session: ", "/a/Gala.qrv"), "Loading Session: Gala");
    const QString title = MakeTitleWithFileName("Loading Session: ", "/a/" + QString(60, 'x') + ".qrv");
    EXPECT_EQ(title.length(), 45);
    EXPECT_TRUE(title.startsWith("Loading Session: x"));
}

}  // namespace

// The check before a template's load carries the file's path in a field of 1,023 bytes: a longer
// path is cut there in whole characters, never with half a flag the console would read as another
// name.
TEST(SessionFileCheck, APathPastTheChecksFieldIsCutInWholeCharacters)
{
    class ZCCheckRecorder : public ZCFakeMainWnd
    {
    public:
        // Called on the session work's thread.
        int GetMixerParam(tqMixerNS::ZSMixerParam* param) override
        {
            if (param->m_Type == tqMixerNS::eMixerParamType_SessionFileInfo)
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Checked.push_back(static_cast<tqMixerNS::ZSMixerParamSessionFileInfo*>(param)->m_Path.c_str());
            }
            return 0;
        }
        std::mutex m_Mutex;
        std::vector<std::string> m_Checked;
    } wnd;
    const QString flag = QString::fromUcs4(U"\U0001F1E9\U0001F1EA");  // eight bytes
    const struct
    {
        const char* what;
        QString path;
        std::string checked;
    } cases[] = {
        {"a flag across the field's end", "/" + QString(1015, 'a') + flag + ".qrv", "/" + std::string(1015, 'a')},
        {"an accent across the field's end", "/" + QString(1020, 'a') + QStringLiteral("e\u0301.qrv"),
         "/" + std::string(1020, 'a')},
        {"a flag that ends at the field's end", "/" + QString(1014, 'a') + flag + ".qrv",
         "/" + std::string(1014, 'a') + flag.toStdString()},
    };
    for (const auto& c : cases)
    {
        {
            std::lock_guard<std::mutex> lock(wnd.m_Mutex);
            wnd.m_Checked.clear();
        }
        LoadTemplateFile(&wnd, nullptr, c.path);
        std::lock_guard<std::mutex> lock(wnd.m_Mutex);
        ASSERT_EQ(wnd.m_Checked.size(), 1u) << c.what;
        EXPECT_EQ(wnd.m_Checked[0], c.checked) << c.what;
    }
}
