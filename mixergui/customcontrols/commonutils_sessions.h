// The session road of tqMixerAppUtils that the user sees: the file dialogs and questions of a
// save, save as, template, load and history choice, the session commands they lead to, and the
// error boxes of failed loads and saves. Everything runs on the GUI thread, but the engine's reads
// and writes of whole session files, which run behind a wait (RunSessionWork).
#pragma once

#include <QString>

#include <functional>

#include "zcsessionhelpers.h"

class QObject;
class QWidget;
class ZCMainWndInterface;

namespace tqMixerAppUtils {

// Saves under the current file, or asks for one; 0, -2 (cancelled) or the failure, which has been
// shown; eSessionQuit, with nothing shown, when the application ends during the save (the save
// itself runs to its end, which the application waits for).
int SaveSession(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& logText);
// The save-as dialog again while the chosen place cannot be written (-1006); the last answer.
int SaveAsSession(ZCMainWndInterface* mainWnd, QWidget* parent, bool currentFolder, const QString& logText);
int DoSaveAsSession(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& startFolder, const QString& logText);
int SaveAsTemplate(ZCMainWndInterface* mainWnd, QWidget* parent);
int DoSaveAsTemplate(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& startFolder);
// reason: the system's reason of a save that failed, as the engine answered it.
int ConfirmSaveWithLostRacks(ZCMainWndInterface* mainWnd, QWidget* parent, QString* reason = nullptr);

int LoadSessionFromApp(ZCMainWndInterface* mainWnd, QWidget* parent, bool currentFolder, const ZSLoadFlags& flags,
                       const QString& logText);
// The path is taken as a copy: the window serves events while the file is read, and a caller's
// list that holds the path may change meanwhile.
int LoadSessionByPath(ZCMainWndInterface* mainWnd, QWidget* parent, QString path, const ZSLoadFlags& flags);
int LoadSession(ZCMainWndInterface* mainWnd, QWidget* parent, QString path, const ZSLoadFlags& flags);
int LoadEmptySession(ZCMainWndInterface* mainWnd, QWidget* parent);
int LoadSessionTemplate(ZCMainWndInterface* mainWnd, QWidget* parent);
int ShowSessionHistory(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& extension);
int CheckSessionChannels(ZCMainWndInterface* mainWnd, const QString& path, bool keepConfiguration, bool& proceed,
                         int& requestedInputs, QWidget* parent);
bool AskSessionIOConfiguration(ZCMainWndInterface* mainWnd, const QString& path, const ZSLoadFlags& flags,
                               int& ioSelector, QWidget* parent);

// Whether the user may give up waiting for a session work: only for work that reads and changes
// nothing (the checks before a load), as the console cannot take back a load it was sent.
enum class ZESessionWait
{
    eUntilDone,
    eCancellable,
};

// Runs work (engine calls that read or write a whole session file) on a thread of its own while the
// GUI thread goes on serving events: the window repaints and a termination signal is honoured. A wait
// titled with text shows over parent when the work takes longer than a moment, with a Cancel
// button when the wait is cancellable. The answer of work; eSessionQuit when the application is
// ending before work did, eSessionCancelled when the user cancelled (work then ends on its own,
// and must own everything it touches).
int RunSessionWork(QWidget* parent, const QString& text, std::function<int()> work,
                   ZESessionWait wait = ZESessionWait::eUntilDone);
// The same without a wait of its own, where the start-up's splash screen is what the user sees;
// what names the work in the log line of an end that came first.
int RunOffGUIThread(std::function<int()> work, const char* what);
// Whether a save of the session is being written (GUI thread). While it is, the window is not
// blocked, and the session road's loads and saves tell the user so and do nothing
// (TellSaveRunning): true when it told. A note waits for the save and is written into what it saved.
bool IsSessionSaveRunning();
bool TellSaveRunning(QWidget* parent);
// Runs then on the GUI thread, from its event loop, once no save of the session is being written
// (soon when none is), unless context has gone by then. Another save may have started in between.
void WhenNoSaveRuns(QObject* context, std::function<void()> then);
// True once no session work runs any more, or false after the bound (any thread). The application
// waits for it after the engine has stopped.
bool WaitForSessionWork(int boundMs);
// Loads a template as a new, untitled session (ApplySessionTemplateFile) off the GUI thread, after
// a check that reads the file, which the user may cancel (eSessionCancelled, nothing loaded). The
// engine's end answer (eSessionQuit) quits the application.
int LoadTemplateFile(ZCMainWndInterface* mainWnd, QWidget* parent, const QString& path);

// Shows nothing for eSessionQuit: the application is ending, and quits. A load that failed names the
// console's reason below it when it gave one.
void ShowSessionLoadError(int code, QWidget* parent, const QString& path, const QString& reason = QString());
// -1006: the location question's notice; any other failure but -2: the save failure with the path.
// Either names the system's reason below it when the engine gave one.
void ShowSessionSaveError(int code, QWidget* parent, const QString& path, const QString& reason = QString());
// The save failure's text: "Unable to save session to file: <path> ." and the reason's line.
QString SessionSaveFailureText(const QString& path, const QString& reason);

// The prefix and the file's base name shortened in the middle to 45 characters in all.
QString MakeTitleWithFileName(const QString& prefix, const QString& path);

// The most bytes of UTF-8 in which the console's note and rename records name a session file: a
// session with a longer path is saved and loaded whole, but takes no note and no rename on the
// SESSIONS page.
constexpr int kSessionRecordPathBytes = 127;

// The question a save as asks before it writes a session under a path longer than the records
// name, saying what the session will go without; empty for a path they name.
QString LongSessionPathQuestion(const QString& path);

// A file's path or name as a message shows it: whole, free to wrap between any two characters (a
// long name holds no space to wrap at, and a box would cut it at its right edge). Invisible marks
// go between the characters, never inside one.
QString WrappableInMessage(const QString& text);

}  // namespace tqMixerAppUtils
