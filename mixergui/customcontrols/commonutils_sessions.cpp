// The session road the user sees. Each entry holds a ZCBoxesInTurn: a load may be asked for by the
// console or the command line while a console notice is up, and a save or load from a detached
// window while one stands over the main window, so every question and notice of the road waits
// its turn in the modal dialog queue rather than stand over (or under) another box.
#include "commonutils_sessions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "commonutils_msgbox.h"
#include "commonutils_savefile.h"
#include "commonutils_system.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcqfiledlg.h"
#include "zcqueuedcalls.h"
#include "zcrx_app.h"
#include "zcutf8text.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamscenes.h"

namespace tqMixerAppUtils {

namespace {

const QString kOkText = QStringLiteral("Ok");
const QString kCancelText = QStringLiteral("Cancel");
const int kNoLink = -7;

QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

// What the user did, in words, at the level of the user's actions.
void LogUser(const QString& text)
{
    ZLOG(4, Utf8(text).constData());
}

QString SessionFilter(ZCMainWndInterface* mainWnd, const QString& what)
{
    return mainWnd->GetMixerLabel() + " " + what + " (*." + mainWnd->GetSessionFileExtension() + ")";
}

// A session or template save's file choice: the session-file extension added as the console adds
// it, and the empty-session template refused.
ZSSaveFileChoice SessionSaveChoice(ZCMainWndInterface* mainWnd, const QString& caption, const QString& startFolder,
                                   const QString& what)
{
    ZSSaveFileChoice choice;
    choice.m_Caption = caption;
    choice.m_Directory = startFolder;
    choice.m_Filter = SessionFilter(mainWnd, what);
    choice.m_Extension = "." + mainWnd->GetSessionFileExtension();
    choice.m_Reserved = EmptySessionTemplatePaths(mainWnd);
    choice.m_ReservedText = QStringLiteral("Cannot replace empty session.");
    return choice;
}

// The save-as dialog again while the engine cannot write the chosen place; stops on anything else.
int SaveAsLoop(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& startFolder, const QString& logText)
{
    int result = eSessionNotWritable;
    while (result == eSessionNotWritable)
        result = DoSaveAsSession(mainWnd, parent, startFolder, logText);
    return result;
}

// The check before a load (parameter 2021), which reads the whole file: off the GUI thread, on a
// record the work owns, behind a wait the user may cancel. The record; result is the check's
// answer, eSessionQuit or eSessionCancelled.
std::shared_ptr<const tqMixerNS::ZSMixerParamSessionFileInfo>
CheckSessionFileCancellable(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& title, const QString& path,
                            int& result)
{
    auto check = std::make_shared<tqMixerNS::ZSMixerParamSessionFileInfo>();
    check->m_Path = Utf8Within(path, 1023).constData();
    result = RunSessionWork(
        parent, title, [mainWnd, check] { return mainWnd->GetMixerParam(check.get()); }, ZESessionWait::eCancellable);
    return check;
}

int RunWork(QWidget* parent, const QString& text, std::function<int()> work, ZESessionWait wait, bool modal);

// The saves being written now (GUI thread), and the file of the newest.
int g_SavesRunning = 0;
QString g_SavingPath;
// What waits for the saves' end (WhenNoSaveRuns).
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> g_AfterSaves;

void RunAfterSaves()
{
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
    waiting.swap(g_AfterSaves);
    for (auto& after : waiting)
        if (after.first)
            QTimer::singleShot(0, after.first.data(), std::move(after.second));
}

// The engine writes the whole session, and the check before a save reads the saved file: off the
// GUI thread, behind a wait, so the window keeps drawing while a large session is written. The
// wait cannot be cancelled, as a save the engine was sent cannot be taken back. It blocks nothing:
// the save holds neither the console nor the window, and what the user asks of the session
// meanwhile is told that a save is being written (TellSaveRunning) or, a note, written after it.
// A save of this file runs while it lives.
class ZCSaveRunning
{
public:
    explicit ZCSaveRunning(const QString& path) : m_Before(g_SavingPath)
    {
        ++g_SavesRunning;
        g_SavingPath = path.isEmpty() ? QStringLiteral("a new file") : path;
    }
    ~ZCSaveRunning()
    {
        --g_SavesRunning;
        g_SavingPath = m_Before;
        if (g_SavesRunning == 0)
            RunAfterSaves();
    }
    ZCSaveRunning(const ZCSaveRunning&) = delete;
    ZCSaveRunning& operator=(const ZCSaveRunning&) = delete;

private:
    const QString m_Before;
};

int RunSaveWork(QWidget* parent, const QString& path, std::function<int()> work)
{
    const ZCSaveRunning running(path);
    return RunWork(parent, MakeTitleWithFileName(QStringLiteral("Saving Session: "), path), std::move(work),
                   ZESessionWait::eUntilDone, false);
}

// An edit the user has not ended (a note typed without Return) is ended before a save starts: the
// note's write is the save's first part, and a request meanwhile is told so.
void EndEditsBeforeSave(ZCMainWndInterface* mainWnd)
{
    ZCMainWndEvents* events = mainWnd->GetSignalEmitter();
    if (events == nullptr)
        return;
    QString path;
    bool ownFile = false;
    ReadCurrentSession(mainWnd, path, ownFile);
    const ZCSaveRunning running(path);
    emit events->sessionSaveStarting();
}

// What session work on its own thread shares with the wait for it.
struct ZSSessionWork
{
    std::mutex m_Mutex;
    // While the GUI thread waits: where the work's end is handed to it.
    ZCQueuedCalls* m_pWaitCalls = nullptr;
    bool m_bDone = false;
    int m_Result = 0;
};

// The session works still running, for the application's end. Made once and never destroyed: a
// detached work may still be telling its end while the process runs its exit handlers, and a
// condition variable destroyed under it is undefined.
struct ZSRunningWorks
{
    std::mutex m_Mutex;
    std::condition_variable m_Ended;
    int m_Count = 0;
};

ZSRunningWorks& RunningWorks()
{
    static auto* works = new ZSRunningWorks;
    return *works;
}

// A wait shows only for work that takes longer than this.
constexpr int kWaitShownAfterMs = 250;

}  // namespace

namespace {

// RunOffGUIThread, which a Cancel of the wait ends too when cancel is given. workEnded, when given,
// runs on the GUI thread as soon as the work has ended: a box opened meanwhile holds the wait's
// event loop until it is answered, but not what shows the user that the work is still going on.
int RunOffGUIThreadUnlessCancelled(std::function<int()> work, const char* what, QProgressDialog* cancel,
                                   const std::function<void()>& workEnded = nullptr)
{
    auto shared = std::make_shared<ZSSessionWork>();
    QEventLoop wait;
    // Made after the wait, so gone before it: an end it still holds is dropped, never run on a wait
    // that has gone. The work only hands its end over; the wait is ended on the GUI thread.
    ZCQueuedCalls waitCalls;
    std::function<void()> endWait = [&wait, &workEnded] {
        if (workEnded)
            workEnded();
        wait.quit();
    };
    shared->m_pWaitCalls = &waitCalls;
    {
        ZSRunningWorks& works = RunningWorks();
        std::lock_guard<std::mutex> lock(works.m_Mutex);
        ++works.m_Count;
    }
    // Detached: a termination or a Cancel may end the wait before the work ends; the work then
    // ends on its own (the engine's stop ends a read), and WaitForSessionWork sees it gone.
    std::thread([shared, work = std::move(work), endWait = std::move(endWait)] {
        const int result = work();
        {
            std::lock_guard<std::mutex> lock(shared->m_Mutex);
            shared->m_Result = result;
            shared->m_bDone = true;
            if (shared->m_pWaitCalls != nullptr)
                shared->m_pWaitCalls->Post(endWait);
        }
        ZSRunningWorks& works = RunningWorks();
        std::lock_guard<std::mutex> lock(works.m_Mutex);
        --works.m_Count;
        works.m_Ended.notify_all();
    }).detach();
    bool cancelled = false;
    if (cancel != nullptr)
        QObject::connect(cancel, &QProgressDialog::canceled, &wait, [&cancelled, &wait] {
            cancelled = true;
            wait.quit();
        });
    // Runs at least once, so that what was posted before the work is served while it runs; the
    // work's end, a Cancel and a termination (which ends every event loop) end it.
    wait.exec();
    std::lock_guard<std::mutex> lock(shared->m_Mutex);
    shared->m_pWaitCalls = nullptr;
    // A cancellable work only reads: what it found is dropped, whether or not it was done.
    if (cancelled)
    {
        ZLOG(4, "the user cancelled the wait while " << what);
        return eSessionCancelled;
    }
    if (!shared->m_bDone)
    {
        ZLOG(6, "the application ends while " << what);
        return eSessionQuit;
    }
    return shared->m_Result;
}

// Wide enough for the window's title bar to show the whole title beside its buttons: narrower, the
// window manager cuts the title, file name and all.
int WaitWidthFor(const QWidget& wait, const QString& title)
{
    QFont titleFont = wait.font();
    titleFont.setBold(true);  // title bars draw their text bold, wider than the dialog's own font
    constexpr int kTitleBarButtonsAndMargins = 160;
    return QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarButtonsAndMargins;
}

}  // namespace

int RunOffGUIThread(std::function<int()> work, const char* what)
{
    return RunOffGUIThreadUnlessCancelled(std::move(work), what, nullptr);
}

int RunSessionWork(QWidget* parent, const QString& text, std::function<int()> work, ZESessionWait wait)
{
    return RunWork(parent, text, std::move(work), wait, true);
}

bool IsSessionSaveRunning()
{
    return g_SavesRunning > 0;
}

void WhenNoSaveRuns(QObject* context, std::function<void()> then)
{
    if (context == nullptr || !then)
        return;
    g_AfterSaves.emplace_back(context, std::move(then));
    if (g_SavesRunning == 0)
        RunAfterSaves();
}

bool TellSaveRunning(QWidget* parent)
{
    const ZCBoxesInTurn inTurn;
    if (g_SavesRunning == 0)
        return false;
    ZLOG(4, "the user asked for session work while the session is saved to " << Utf8(g_SavingPath).constData());
    AskMsgBox(parent,
              "The session is being saved to " + g_SavingPath +
                  ".\nWait until the save has ended, then try again: nothing was done.",
              {kOkText}, 0, 0, 2);
    return true;
}

namespace {

int RunWork(QWidget* parent, const QString& text, std::function<int()> work, ZESessionWait wait, bool modal)
{
    QProgressDialog indicator(parent);
    indicator.setObjectName(QStringLiteral("SessionLoadWait"));
    indicator.setWindowTitle(text);
    indicator.setLabelText(text);
    indicator.setWindowModality(modal ? Qt::WindowModal : Qt::NonModal);
    if (!modal)
    {
        // A wait the user may work beside never takes the keyboard, neither when it shows nor when
        // it is clicked: what the user types goes on reaching the field the user is typing in.
        indicator.setAttribute(Qt::WA_ShowWithoutActivating);
        indicator.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        indicator.setFocusPolicy(Qt::NoFocus);
    }
    const bool cancellable = wait == ZESessionWait::eCancellable;
    if (cancellable)
        indicator.setCancelButtonText(kCancelText);
    else
        indicator.setCancelButton(nullptr);
    indicator.setRange(0, 0);
    indicator.setAutoReset(false);
    indicator.setAutoClose(false);
    indicator.setMinimumWidth(WaitWidthFor(indicator, text));
    QTimer showLater;
    showLater.setSingleShot(true);
    QObject::connect(&showLater, &QTimer::timeout, &indicator, &QWidget::show);
    showLater.start(kWaitShownAfterMs);
    // The pointer says busy from the start; the wait shows only for work that takes longer.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    bool busy = true;
    // The wait and the busy pointer end with the work, also while a box opened meanwhile is still
    // up (and holds this function until it is answered).
    const auto workEnded = [&showLater, &indicator, &busy] {
        showLater.stop();
        indicator.hide();
        if (busy)
            QGuiApplication::restoreOverrideCursor();
        busy = false;
    };
    const QByteArray what = "the session work runs: " + Utf8(text);
    const int result = RunOffGUIThreadUnlessCancelled(std::move(work), what.constData(),
                                                      cancellable ? &indicator : nullptr, workEnded);
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    return result;
}

}  // namespace

bool WaitForSessionWork(int boundMs)
{
    ZSRunningWorks& works = RunningWorks();
    std::unique_lock<std::mutex> lock(works.m_Mutex);
    return works.m_Ended.wait_for(lock, std::chrono::milliseconds(boundMs), [&works] { return works.m_Count == 0; });
}

int LoadTemplateFile(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& path)
{
    const ZCBoxesInTurn inTurn;
    const QString title = MakeTitleWithFileName(UIConst::kStrLoadingTemplate, path);
    // The check reads the whole file, which the load then finds read: the long part of the wait is
    // the one the user can cancel while nothing has changed. Its answer is the load's to give.
    int checked = 0;
    CheckSessionFileCancellable(mainWnd, parent, title, path, checked);
    if (checked == eSessionQuit || checked == eSessionCancelled)
        return checked;
    const int result =
        RunSessionWork(parent, title, [mainWnd, path] { return ApplySessionTemplateFile(mainWnd, path); });
    // The engine's end answer ends the application, from here on the GUI thread.
    if (result == eSessionQuit)
        QCoreApplication::quit();
    return result;
}

int SaveSession(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& logText)
{
    const ZCBoxesInTurn inTurn;
    Q_ASSERT(mainWnd != nullptr);
    if (TellSaveRunning(parent))
        return eSessionCancelled;
    EndEditsBeforeSave(mainWnd);
    QString path;
    bool ownFile = false;
    // An engine that does not answer leaves the session untitled here: the save-as road then
    // reports what the engine answers.
    ReadCurrentSession(mainWnd, path, ownFile);
    if (ownFile && !path.isEmpty() && !IsEmptySessionTemplatePath(mainWnd, path))
    {
        // The check reads the saved file's configuration, the save writes the whole session: both
        // off the GUI thread, on records the work owns; the question between them on the GUI thread.
        struct ZSConfigCheck
        {
            bool m_bMatches = true;
            int m_SessionInputs = 0;
            int m_CurrentInputs = 0;
        };
        auto check = std::make_shared<ZSConfigCheck>();
        auto reason = std::make_shared<QString>();
        int result = RunSaveWork(parent, path, [mainWnd, path, check] {
            return CheckConfigMismatch(mainWnd, path, check->m_bMatches, check->m_SessionInputs,
                                       check->m_CurrentInputs);
        });
        if (result == eSessionQuit)
            return result;
        // The check only asks whether the saved file's racks would be lost. A file it cannot read
        // (gone since, a folder in its place, a name that is not UTF-8 text) has none to lose: the
        // save goes ahead and answers for itself, with the system's reason when it fails.
        if (result != 0)
            ZLOG(6, "the session file " << Utf8(path).constData() << " was not read before its save: " << result);
        result = result == 0 && !check->m_bMatches && check->m_SessionInputs > check->m_CurrentInputs
                     ? ConfirmSaveWithLostRacks(mainWnd, parent, reason.get())
                     : RunSaveWork(parent, path,
                                   [mainWnd, reason] { return SendSaveSessionCommand(mainWnd, reason.get()); });
        if (result == eSessionQuit)
            return result;
        LogUser("Show > Sessions: save " + path);
        if (result != 0 && result != eSessionCancelled)
            ShowErrorMessage(parent, SessionSaveFailureText(path, *reason));
        else if (QFileInfo(path).suffix() == UIConst::kStrYjdbExtension &&
                 !AddCurrentSessionToRecentFiles(mainWnd, path) && result == 0)
            AskMsgBox(parent,
                      "The session was saved to " + path +
                          ", but it is not added to the recent session files: its name is not UTF-8 text, which the "
                          "list cannot hold.",
                      {kOkText}, 0, 0, 2);
        if (!logText.isEmpty())
            LogUser(logText.arg(path));
        if (result == 0 || result == eSessionCancelled)
            return result;
    }
    // Untitled, or its file could not be written: one save-as road, which itself repeats only
    // while the chosen place cannot be written, so a lasting failure ends after it was shown.
    return SaveAsLoop(mainWnd, parent, GetSessionFolder(mainWnd, false), QString());
}

int ConfirmSaveWithLostRacks(ZCMainWndInterface* mainWnd, QWidget* parent, QString* reason)
{
    const ZCBoxesInTurn inTurn;
    const int answer = AskMsgBox(parent,
                                 "Saving this session will remove any previously saved data for non available racks, "
                                 "this action cannot be undone.\nYou can \"Save as\" a new file to retain your "
                                 "original session file.",
                                 {kCancelText, kOkText, QStringLiteral("Save As")}, 1, 0, 1);
    if (answer == eMsgBoxBtnOk)
    {
        QString path;
        bool ownFile = false;
        ReadCurrentSession(mainWnd, path, ownFile);
        // The work owns what it writes: a quit ends the wait before the work has ended.
        auto answered = std::make_shared<QString>();
        const int result =
            RunSaveWork(parent, path, [mainWnd, answered] { return SendSaveSessionCommand(mainWnd, answered.get()); });
        if (reason != nullptr)
            *reason = *answered;
        return result;
    }
    if (answer == eMsgBoxBtnSaveAs)
        return SaveAsLoop(mainWnd, parent, GetSessionFolder(mainWnd, false), QString());
    return eSessionCancelled;
}

int SaveAsSession(ZCMainWndInterface* mainWnd, QWidget* parent, bool currentFolder, const QString& logText)
{
    const ZCBoxesInTurn inTurn;
    Q_ASSERT(mainWnd != nullptr);
    if (TellSaveRunning(parent))
        return eSessionCancelled;
    EndEditsBeforeSave(mainWnd);
    return SaveAsLoop(mainWnd, parent, GetSessionFolder(mainWnd, currentFolder), logText);
}

int DoSaveAsSession(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& startFolder, const QString& logText)
{
    const ZCBoxesInTurn inTurn;
    ESaveFileChoice chosen = ESaveFileChoice::eCancelled;
    ZSSaveFileChoice choice =
        SessionSaveChoice(mainWnd, "Save " + mainWnd->GetMixerLabel() + " Session File", startFolder, "Sessions");
    // Said before the file is written, while another name is still a click away: afterwards the
    // page could not even rename it, as the rename's record names no longer path either.
    choice.m_Caveat = LongSessionPathQuestion;
    const QString file = ChooseSaveFile(parent, choice, &chosen);
    if (chosen == ESaveFileChoice::eReserved)
        return eSessionRefused;
    if (chosen == ESaveFileChoice::eCancelled)
    {
        ShowSessionSaveError(eSessionCancelled, parent, file);
        return eSessionCancelled;
    }
    auto saved = std::make_shared<QString>();
    const int status = RunSaveWork(parent, file, [mainWnd, file, saved] {
        return SendPathCommand(mainWnd, eCmdSaveSessionAs, file, saved.get());
    });
    if (status == eSessionQuit)
        return status;
    // The caller's words for the attempt are written whether or not it gave any: an attempt that
    // fails still leaves its line before the failure. (An empty text has no place for the file.)
    LogUser(logText.isEmpty() ? logText : logText.arg(file));
    if (status != 0)
    {
        ShowSessionSaveError(status, parent, file, SaveFailureReason(file, *saved));
        return status;
    }
    LogUser("Show > Sessions: save as " + *saved);
    AddToRecentFileList(*saved);
    return 0;
}

int SaveAsTemplate(ZCMainWndInterface* mainWnd, QWidget* parent)
{
    const ZCBoxesInTurn inTurn;
    Q_ASSERT(mainWnd != nullptr);
    if (TellSaveRunning(parent))
        return eSessionCancelled;
    EndEditsBeforeSave(mainWnd);
    const QString startFolder = GetSessionTemplateFolder(mainWnd);
    int result = eSessionNotWritable;
    while (result == eSessionNotWritable)
        result = DoSaveAsTemplate(mainWnd, parent, startFolder);
    return result;
}

int DoSaveAsTemplate(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& startFolder)
{
    const ZCBoxesInTurn inTurn;
    // The template every new session starts from is refused here as the save-as refuses it.
    ESaveFileChoice chosen = ESaveFileChoice::eCancelled;
    const QString file =
        ChooseSaveFile(parent,
                       SessionSaveChoice(mainWnd, "Save " + mainWnd->GetMixerLabel() + " Session Template File",
                                         startFolder, "Sessions template"),
                       &chosen);
    if (chosen == ESaveFileChoice::eReserved)
        return eSessionRefused;
    if (chosen == ESaveFileChoice::eCancelled)
        return 0;
    auto answered = std::make_shared<QString>();
    const int status = RunSaveWork(parent, file, [mainWnd, file, answered] {
        return SendPathCommand(mainWnd, eCmdSaveTemplate, file, answered.get());
    });
    if (status == eSessionQuit)
        return status;
    // Every failure is said, not only an unwritable place: a template that was not written must
    // not look saved.
    if (status != 0)
        ShowSessionSaveError(status, parent, file, SaveFailureReason(file, *answered));
    return status;
}

QString LongSessionPathQuestion(const QString& path)
{
    const int bytes = path.toUtf8().size();
    if (bytes <= kSessionRecordPathBytes)
        return QString();
    // Not refused: the session file itself is whole and loads again, and a deep folder may leave
    // the user no shorter path.
    return QString("The path of this session has %1 bytes:\n%2\nA session whose path has more than %3 bytes (%4) is "
                   "saved and loads whole, but it cannot take a note or be renamed on the SESSIONS page.\nSave it "
                   "under this name all the same? No chooses another name.")
        // In one pass: a path may hold "%3" of its own.
        .arg(QString::number(bytes), WrappableInMessage(path), QString::number(kSessionRecordPathBytes),
             QString::fromUtf8(kUtf8BytesPerCharacter));
}

QString WrappableInMessage(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int from = 0;
    for (int to = characters.toNextBoundary(); to > 0; to = characters.toNextBoundary())
    {
        if (from > 0)
            out += QChar(0x200B);  // ZERO WIDTH SPACE: a place to wrap that shows nothing
        out += text.midRef(from, to - from);
        from = to;
    }
    return out;
}

QString SessionSaveFailureText(const QString& path, const QString& reason)
{
    const QString text = QString("Unable to save session to file: %1 .").arg(path);
    return reason.isEmpty() ? text : text + "\n" + reason + ".";
}

void ShowSessionSaveError(int code, QWidget* parent, const QString& path, const QString& reason)
{
    const ZCBoxesInTurn inTurn;
    if (code == 0 || code == eSessionCancelled)
        return;
    if (code == eSessionNotWritable)
        AskMsgBox(parent,
                  QStringLiteral("Could not save file to the selected location.") +
                      (reason.isEmpty() ? QString() : "\n" + reason + "."),
                  {kOkText}, 0, 0, 3);
    else
        ShowErrorMessage(parent, SessionSaveFailureText(path, reason));
}

void ShowSessionLoadError(int code, QWidget* parent, const QString& path, const QString& reason)
{
    const ZCBoxesInTurn inTurn;
    if (code == eSessionQuit)
    {
        // A box now would hold the end up.
        QCoreApplication::quit();
        return;
    }
    QString text;
    if (code == eSessionNoConverter)
        text = "Converting session %1 failed.\nCorrect session converter is missing.";
    else if (code == eSessionFileMissing)
        text = "%1 file does not exist.";
    else
        text = "Loading Session %1 failed.";
    text = text.arg(path);
    // What the console said of the file, so the user knows what to do about it: a sentence of its
    // own, with a capital unless it begins with the file's name.
    if (!reason.isEmpty() && code != eSessionNoConverter && code != eSessionFileMissing)
    {
        QString why = reason;
        if (!why.startsWith(QFileInfo(path).fileName()))
            why[0] = why[0].toUpper();
        text += "\n" + why + ".";
    }
    ShowErrorMessage(parent, text);
}

int CheckSessionChannels(ZCMainWndInterface* mainWnd, const QString& path, bool keepConfiguration, bool& proceed,
                         int& requestedInputs, QWidget* parent)
{
    const ZCBoxesInTurn inTurn;
    proceed = true;
    bool matches = true;
    int sessionInputs = 0;
    int currentInputs = 0;
    const int result = CheckConfigMismatch(mainWnd, path, matches, sessionInputs, currentInputs);
    if (result != 0)
    {
        proceed = false;
        return result;
    }
    if (matches)
        return 0;
    if (!keepConfiguration)
    {
        requestedInputs = sessionInputs;
        return 0;
    }
    if (sessionInputs > currentInputs)
    {
        const QString text = QString("The session you are loading was last saved with a %1 channel configuration. "
                                     "Your current configuration supports only %2 channels - some channels will not "
                                     "be loaded and will not be saved.")
                                 .arg(sessionInputs)
                                 .arg(currentInputs);
        if (AskMsgBox(parent, text, {kOkText, kCancelText}, 0, 1, 1) != eMsgBoxBtnOk)
            proceed = false;
    }
    return 0;
}

bool AskSessionIOConfiguration(ZCMainWndInterface* mainWnd, const QString& path, const ZSLoadFlags& flags,
                               int& ioSelector, QWidget* parent)
{
    ioSelector = flags[3] != 0 ? -1 : 0;
    if (flags[4] == 0)
        return true;
    if (SendPathCommand(mainWnd, eCmdCompareIO, path) != -19)
        return true;
    // Asked in its turn, whoever asks for the load: never over a console notice that is up.
    const int answer = AskMsgBoxInTurn(
        parent,
        "Your current I/O configuration is different from the one saved in the session you are loading.\n"
        "Choose \"Session\" to load the saved I/O configuration (Note that some routes may be unavailable).\n"
        "Choose \"Current\" to load the session into the current I/O configuration.\nChoose \"Cancel\" to abort.",
        {kCancelText, QStringLiteral("Current"), QStringLiteral("Session")}, 2, 0, 4);
    if (answer == eMsgBoxBtnCurrent)
    {
        ioSelector = 0;
        return true;
    }
    if (answer == eMsgBoxBtnSession)
    {
        ioSelector = -1;
        return true;
    }
    return false;
}

int LoadSession(ZCMainWndInterface* mainWnd, QWidget* parent, QString path, const ZSLoadFlags& flags)
{
    const ZCBoxesInTurn inTurn;
    bool proceed = true;
    int requestedInputs = -1;
    int result = CheckSessionChannels(mainWnd, path, flags[0] != 0, proceed, requestedInputs, parent);
    if (result == 0 && proceed && flags[2] != 0 && IsDAWUsingDriver(mainWnd))
        proceed = ConfirmDriverChannelsChange(mainWnd, parent);
    tqMixerNS::ZSMixerLoadSessionCommand command(eCmdLoadSession, true);
    command.SetPath(Utf8(path).constData());
    QString reason;
    if (result == 0)
    {
        if (proceed)
            proceed = AskSessionIOConfiguration(
                mainWnd, path, flags, command.m_Selectors[tqMixerNS::ZSMixerLoadSessionCommand::kIOSelector], parent);
        if (requestedInputs != -1)
            result = mainWnd->LoadConfigByInChannels(requestedInputs, flags[1] != 0);
        if (result == 0)
        {
            if (flags[7] != 0)
                command.m_LastByte = flags[7];
            if (proceed)
            {
                // The engine reads the whole file: off the GUI thread, on a copy the work owns.
                auto load = std::make_shared<tqMixerNS::ZSMixerLoadSessionCommand>(command);
                result =
                    RunSessionWork(parent, MakeTitleWithFileName(UIConst::kStrLoadingSession, path), [mainWnd, load] {
                        const int sent = mainWnd->SendMixerCommand(load.get());
                        return sent != 0 ? sent : load->m_Result;
                    });
                if (result == eSessionQuit)
                    return result;
                // A refused load answers why in its text, which is sent empty.
                if (result != 0)
                    reason = QString::fromUtf8(
                        load->m_Text, static_cast<int>(tqMixerNS::TextFieldLength(load->m_Text, sizeof load->m_Text)));
            }
            if (result == 0)
            {
                if (flags[5] != 0)
                    AddToRecentFileList(path);
                return 0;
            }
        }
    }
    if (flags[6] != 0)
        ShowSessionLoadError(result, parent, path, reason);
    return result;
}

int LoadSessionByPath(ZCMainWndInterface* mainWnd, QWidget* parent, QString path, const ZSLoadFlags& flags)
{
    const ZCBoxesInTurn inTurn;
    if (path.isNull())
    {
        ZLOG(6, "Wrong path for loading sessions");
        return kNoLink;
    }
    if (TellSaveRunning(parent))
        return eSessionCancelled;
    // The load form carries at most 255 bytes of a path: a longer one would load another file, or
    // none, and the user would not hear why.
    const int pathBytes = Utf8(path).size();
    if (pathBytes >= tqMixerNS::ZSMixerLoadSessionCommand::kPathSize)
    {
        // One pass: a path is the user's text, and a "%2" in it is not a place for the next number.
        ShowErrorMessage(parent, QString("Loading Session %1 failed: a session path can hold at most %2 bytes, this "
                                         "one has %3. Move the file to a shorter path.")
                                     .arg(path, QString::number(tqMixerNS::ZSMixerLoadSessionCommand::kPathSize - 1),
                                          QString::number(pathBytes)));
        return eSessionPathTooLong;
    }
    int checked = 0;
    const auto check = CheckSessionFileCancellable(
        mainWnd, parent, MakeTitleWithFileName(UIConst::kStrLoadingSession, path), path, checked);
    if (checked == eSessionQuit || checked == eSessionCancelled)
        return checked;
    const tqMixerNS::ZSMixerParamSessionFileInfo& info = *check;
    if (info.m_Exists == 0)
    {
        ShowErrorMessage(parent, QString("%1 file does not exist.").arg(path));
        return eSessionFileMissing;
    }
    if (info.m_IsLoadable == 0)
    {
        // The engine answers why in place of the path when it says.
        const QString answered = QString::fromUtf8(info.m_Path.c_str());
        ShowSessionLoadError(eSessionNotLoadable, parent, path, answered == path ? QString() : answered);
        return eSessionNotLoadable;
    }
    if (info.m_UseFullLoad != 0)
        return LoadSession(mainWnd, parent, path, flags);
    return mainWnd->ConvertSessionBeforeLoad(path, LoadFlagsToBytes(flags));
}

int LoadSessionFromApp(ZCMainWndInterface* mainWnd, QWidget* parent, bool currentFolder, const ZSLoadFlags& flags,
                       const QString& logText)
{
    const ZCBoxesInTurn inTurn;
    if (TellSaveRunning(parent) || !mainWnd->AskToSaveSessionBeforeExit())
        return 0;
    QStringList patterns;
    for (const QString& extension : mainWnd->GetSessionFileExtensions())
        patterns << "*." + extension;
    const QString label = mainWnd->GetMixerLabel();
    const QString path =
        ZCQFileDlg::GetOpenFileName(parent, "Open " + label + " Session File", GetSessionFolder(mainWnd, currentFolder),
                                    label + " Sessions (" + patterns.join(' ') + ")");
    if (path.isEmpty())
        return 0;
    if (!logText.isEmpty())
        LogUser(logText.arg(path));
    const int result = LoadSessionByPath(mainWnd, parent, path, flags);
    LogUser("Show > Sessions: open " + path);
    return result;
}

int LoadEmptySession(ZCMainWndInterface* mainWnd, QWidget* parent)
{
    const ZCBoxesInTurn inTurn;
    Q_ASSERT(mainWnd != nullptr);
    if (TellSaveRunning(parent))
        return 0;
    if (!mainWnd->AskToSaveSessionBeforeExit())
    {
        ZCRx_App::GetInstance()->HandleVNInventoryChangedInAppLogic();
        return 0;
    }
    tqMixerNS::ZCSessionUtils utils(mainWnd);
    const int result = utils.CreateSessionFromTemplate(
        ZCFixedString<31>(mainWnd->GetProductCode().substr(0, 31).c_str()), false, false);
    if (result == eSessionTemplateMissing)
        ShowErrorMessage(parent, QStringLiteral("Empty Session file is missing from the Templates folder."));
    else if (result == 0)
        ZCRx_App::GetInstance()->HandleVNInventoryChangedInAppLogic();
    return result;
}

int LoadSessionTemplate(ZCMainWndInterface* mainWnd, QWidget* parent)
{
    const ZCBoxesInTurn inTurn;
    Q_ASSERT(mainWnd != nullptr);
    if (TellSaveRunning(parent) || !mainWnd->AskToSaveSessionBeforeExit())
        return 0;
    const QString label = mainWnd->GetMixerLabel();
    const QString path =
        ZCQFileDlg::GetOpenFileName(parent, "Open " + label + " Session Template File",
                                    GetSessionTemplateFolder(mainWnd), SessionFilter(mainWnd, "Sessions"));
    if (path.isEmpty())
        return 0;
    if (IsDAWUsingDriver(mainWnd) && !ConfirmDriverChannelsChange(mainWnd, parent))
        return 0;
    const int result = LoadTemplateFile(mainWnd, parent, path);
    if (result == eSessionQuit)
        ShowSessionLoadError(result, parent, path);
    else if (result != 0 && result != eSessionCancelled)  // the user's own Cancel needs no box
        ShowErrorMessage(parent, QString("Loading Session %1 failed.").arg(path));
    return result;
}

int ShowSessionHistory(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& extension)
{
    const ZCBoxesInTurn inTurn;
    if (TellSaveRunning(parent))
        return 0;
    tqMixerNS::ZSMixerParamStr folder(2007);
    const int read = mainWnd->GetMixerParam(&folder);
    if (read != 0)
    {
        ZLOG(6, "Unable to retrieve history session folder path. error code: " << read);
        return read;
    }
    const QString path =
        ZCQFileDlg::GetOpenFileName(parent, UIConst::kStrMixerHistoryFile, QString::fromUtf8(folder.m_Str.c_str()),
                                    QString("Mixer Sessions (*.%1)").arg(extension));
    if (path.isEmpty())
        return 0;
    return LoadSessionByPath(mainWnd, parent, path, ZSLoadFlags());
}

QString MakeTitleWithFileName(const QString& prefix, const QString& path)
{
    QString shortened;
    ElideMiddle(QFileInfo(path).completeBaseName(), 45 - prefix.length(), 0, shortened);
    return prefix + shortened;
}

}  // namespace tqMixerAppUtils
