// A newcomer's session road through the real program: its own main road builds the window against
// the simulated console, as scripts/run does, and a driver that starts with the application acts
// as the user with real keyboard and pointer events (xdotool) under a window manager, grabbing the
// screen at each step. Run in phases in the same home:
//   sessions_e2e <folder> save   start untitled, the console's fader moves, Ctrl+S saves the
//                                session as "Gala", a change saved with Ctrl+S again, one more
//                                change, and the title bar's close button asks to save: Cancel
//                                keeps the window, a second close saved with Yes
//   sessions_e2e <folder> load   start again with Gala, the previous session, as saved; SHOW >
//                                SESSIONS, pick Gala from the recent list and load it: the saved
//                                fader value and the name come back; NEW, a
//                                history copy loaded, a template saved and loaded, a rename out
//                                of the folder refused and one in it done on disk; a clean
//                                session then closes without a question
//   sessions_e2e <folder> open   start with "--NoSplashScreen" and the renamed session's path on
//                                the command line: that session opens, not the untitled one the
//                                last run ended with
//   sessions_e2e <folder> missing  start with the path of a session that is not there: a message
//                                names it before the window shows, and the previous session opens
//   sessions_e2e <folder> replace  (in a fresh home of its own) SHOW > SESSIONS, SAVE AS "AAA": the
//                                list shows AAA at once and LOAD can load it; a change, SAVE AS
//                                "AAA" again: the question names AAA.qrv, No brings the dialog
//                                back, Escape cancels, the file is as it was; SAVE TPL
//                                "Empty Session" is refused and the template stays as it was
//   sessions_e2e <folder> typing  start with the renamed session's path on the command line, SHOW >
//                                SESSIONS, then in NOTES Ctrl+S; while the save is held and its
//                                wait is up, a note typed on the X keyboard with Return reaches
//                                NOTES, not the wait; once the save ends its wait goes, NOTES keeps
//                                showing the note, and the file holds it
// The fader is moved through the engine, as a control surface of the console would move it: no
// view of the program changes the mixer's state yet. Every wait is bounded.
#include "simenginemodule.h"
#include "zccustommsgbox.h"
#include "zccustommultilinetextedit.h"
#include "zce2edriver.h"
#include "zcmixerappmain.h"
#include "zcrx_app.h"
#include "zcscreenshots.h"
#include "zcsessiontab.h"
#include "zemixerparamtype.h"
#include "zsmixercontrol.h"
#include "zsmixerparam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using e2e::Click;
using e2e::CloseWithTheTitleBarButton;
using e2e::FindButton;
using e2e::Keys;
using e2e::MainWindow;
using e2e::Xdotool;

QString g_Folder;
QString g_Phase;
int g_Failures = 0;

bool TitleEndsWith(const QString& tail)
{
    QWidget* wnd = MainWindow();
    return wnd && wnd->windowTitle().endsWith(tail);
}

// The main window is up and active: the start shows it minimised until the console is ready, and
// the driver passes over a minimised window. Where the X server shows it, and whether its frame
// holds it whole, the driver asks before every action.
bool MainWindowUp()
{
    QWidget* wnd = MainWindow();
    return wnd && !wnd->isMinimized() && wnd->isActiveWindow();
}

// A load is over once its busy pointer is gone: the title and the console follow a moment before.
bool LoadedAs(const QString& tail)
{
    return TitleEndsWith(tail) && QApplication::overrideCursor() == nullptr;
}

// The fader of input 1 on the console.
tqMixerNS::ZSMixerControl Fader()
{
    tqMixerNS::ZSMixerControl control;
    control.m_ControlRef.m_TrackType = 0;
    control.m_ControlRef.m_TrackIndex = 0;
    control.m_ControlRef.m_Section = 8;
    return control;
}

void MoveFaderOnTheConsole(double value)
{
    tqMixerNS::ZSMixerControl control = Fader();
    control.m_Value = value;
    if (ZCRx_App::GetInstance()->SetMixerControl(&control) != 0)
    {
        std::fprintf(stderr, "the console did not take the fader move\n");
        ++g_Failures;
    }
}

double FaderOnTheConsole()
{
    tqMixerNS::ZSMixerControl control = Fader();
    return ZCRx_App::GetInstance()->GetMixerControl(&control) == 0 ? control.m_Value : std::nan("");
}

// The open message box that asks this, if any.
ZCBaseCustomMsgBox* Question(const QString& text);

// The question is up and has the keyboard: the window manager is done placing and focusing it.
bool QuestionReady(const QString& text)
{
    ZCBaseCustomMsgBox* box = Question(text);
    return box && box->isActiveWindow();
}

ZCBaseCustomMsgBox* Question(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<ZCBaseCustomMsgBox*>(w))
            if (box->isVisible() && box->GetText() == text)
                return box;
    return nullptr;
}

QFileDialog* SaveDialog()
{
    return e2e::VisibleTopLevel<QFileDialog>();
}

ZCSessionTab* SessionsPage()
{
    QWidget* wnd = MainWindow();
    if (!wnd)
        return nullptr;
    for (ZCSessionTab* page : wnd->findChildren<ZCSessionTab*>())
        if (page->isVisible())
            return page;
    return nullptr;
}

const QString kSaveQuestion = QStringLiteral("Do you want to save current session?");

QString QuorvelFolder()
{
    return QString::fromLocal8Bit(qgetenv("PUBLIC")) + QStringLiteral("/Tarno Audio/Quorvel");
}

QString TemplatesFolder()
{
    return QuorvelFolder() + QStringLiteral("/Templates");
}

// The oldest copy of Gala that a save over it put into the history folder.
QString OldestHistoryCopy()
{
    const QDir history(QuorvelFolder() + QStringLiteral("/History"));
    const QStringList copies = history.entryList({QStringLiteral("Gala_*.qrv")}, QDir::Files, QDir::Name);
    return copies.isEmpty() ? QString() : history.filePath(copies.first());
}

// The fader value a session file holds.
double FaderIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nan("");
    const QRegularExpression fader(QStringLiteral("\\[0, 0, 8, -1, -1, -1, ([0-9.]+)"));
    const QRegularExpressionMatch match = fader.match(QString::fromUtf8(file.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
}

// A change made on the console and then saved there: the session is clean again.
void ClearDirtyOnTheConsole()
{
    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_SessionDirty);
    dirty.m_Value = 0;
    ZCRx_App::GetInstance()->SetMixerParam(&dirty);
}

QString SessionsFolder()
{
    return QuorvelFolder() + QStringLiteral("/Sessions");
}

QStringList RecentList()
{
    return QSettings(QStringLiteral("Tarno Audio"), QStringLiteral("KQ4"))
        .value(QStringLiteral("recentFileList"))
        .toStringList();
}

QString NotASessionName(const char* name)
{
    return QString("\"%1\" is not a session name: a name stays in its folder, so it holds no \"/\", \"\\\", \"..\" "
                   "or control characters and is more than dots.")
        .arg(QLatin1String(name));
}

ZCSessionTab* SessionsPage();

// The row of the SESSIONS list that shows this name; -1 for none.
int ListRow(const QString& name)
{
    ZCSessionTab* page = SessionsPage();
    if (!page)
        return -1;
    const QAbstractItemModel* model = page->GetListView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == name)
            return row;
    return -1;
}

// Edits a name in the SESSIONS list as a user does: a double click opens the editor, the old name
// is selected whole and typed over, Return ends the edit.
bool EditListName(const QString& from, const QString& to)
{
    const int row = ListRow(from);
    if (row < 0)
        return false;
    QTableView* view = SessionsPage()->GetListView();
    const QPoint at = view->viewport()->mapToGlobal(view->visualRect(view->model()->index(row, 0)).center());
    return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                    QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                    QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}) &&
           QTest::qWaitFor(
               [view] {
                   auto* editor = view->viewport()->findChild<QLineEdit*>();
                   return editor && editor->isVisible() && editor->hasFocus();
               },
               5000) &&
           Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a")}) &&
           e2e::Type(to) && Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

// Types a file name into the open file dialog's name field and confirms it.
bool TypeIntoDialog(const QString& name)
{
    return e2e::Type(name) && Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

// Once SHOW is up, a click on its SESSIONS button opens the sessions page.
e2e::Step SessionsPageStep()
{
    const auto sessions = [] {
        return FindButton(MainWindow(), QStringLiteral("SESSIONS"), QStringLiteral("ShowTabViewSelectorFrame"));
    };
    return {"the SHOW tab shows", [sessions] { return sessions() != nullptr; }, QString(),
            [sessions] { return Click(sessions()); }};
}

std::vector<e2e::Step> SaveRoad()
{
    return {
        {"the program starts with no session", [] { return TitleEndsWith(" : Untitled"); }, "1_untitled.png",
         [] {
             MoveFaderOnTheConsole(0.6);
             return true;
         }},
        {"the change marks the session", [] { return TitleEndsWith(" : Untitled*"); }, "2_changed.png",
         [] { return Keys(QStringLiteral("ctrl+s")); }},
        {"Ctrl+S asks where to save", [] { return SaveDialog() != nullptr; }, "3_save_dialog.png",
         [] { return TypeIntoDialog(QStringLiteral("Gala")); }},
        {"the title names the saved session", [] { return !SaveDialog() && TitleEndsWith(" : Gala"); }, "4_saved.png",
         [] {
             MoveFaderOnTheConsole(0.7);
             return true;
         }},
        {"a change to the named session marks it", [] { return TitleEndsWith(" : Gala*"); }, QString(),
         [] { return Keys(QStringLiteral("ctrl+s")); }},
        // Saved over its file without a dialog; the file it replaced goes to the history.
        {"Ctrl+S saves it under its name", [] { return !SaveDialog() && TitleEndsWith(" : Gala"); }, QString(),
         [] {
             MoveFaderOnTheConsole(0.8);
             return true;
         }},
        {"a second change marks it again", [] { return TitleEndsWith(" : Gala*"); }, QString(),
         [] { return CloseWithTheTitleBarButton(); }},
        {"the close asks to save", [] { return QuestionReady(kSaveQuestion); }, "5_save_question.png",
         [] { return Click(FindButton(Question(kSaveQuestion), QStringLiteral("Cancel"))); }},
        {"Cancel keeps the window and the change",
         [] { return !Question(kSaveQuestion) && MainWindow() && TitleEndsWith(" : Gala*"); }, "6_cancelled.png",
         [] { return CloseWithTheTitleBarButton(); }},
        {"the close asks again", [] { return QuestionReady(kSaveQuestion); }, QString(),
         // Yes saves and the program ends: nothing follows in this run.
         [] { return Click(FindButton(Question(kSaveQuestion), QStringLiteral("Yes"))); }},
        {"the program ends", [] { return false; }, QString(), nullptr},
    };
}

std::vector<e2e::Step> LoadRoad()
{
    return {
        // MIXER STARTUP is PREVIOUS SESSION: the session saved last comes back, as it was saved.
        {"the program starts again with its previous session",
         [] { return TitleEndsWith(" : Gala") && std::fabs(FaderOnTheConsole() - 0.8) < 1e-9 && MainWindowUp(); },
         "1_previous.png", [] { return Click(FindButton(MainWindow(), QStringLiteral("SHOW"))); }},
        SessionsPageStep(),
        {"the recent list holds Gala",
         [] {
             ZCSessionTab* page = SessionsPage();
             return page && page->GetListView()->model()->rowCount() > 0 &&
                    page->GetListView()->model()->index(0, 0).data().toString() == QLatin1String("Gala");
         },
         "2_sessions_page.png",
         [] {
             QTableView* view = SessionsPage()->GetListView();
             return Click(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
         }},
        {"the chosen session can be loaded", [] { return SessionsPage()->GetButton("LoadBtn")->isEnabled(); },
         QString(), [] { return Click(SessionsPage()->GetButton("LoadBtn")); }},
        {"the session and its change are back",
         [] { return LoadedAs(" : Gala") && std::fabs(FaderOnTheConsole() - 0.8) < 1e-9; }, "3_loaded.png",
         [] { return Click(SessionsPage()->GetButton("NewBtn")); }},
        {"NEW starts an untitled session from the empty template",
         // The empty template holds no fader: whatever the console answers now, Gala's value is gone.
         [] { return TitleEndsWith(" : Untitled") && !(std::fabs(FaderOnTheConsole() - 0.8) < 1e-9); }, QString(),
         [] { return Click(SessionsPage()->GetButton("HistoryBtn")); }},
        {"HISTORY opens the history folder with the replaced versions of Gala",
         [] { return SaveDialog() != nullptr && !OldestHistoryCopy().isEmpty(); }, "4_history.png",
         [] { return TypeIntoDialog(OldestHistoryCopy()); }},
        {"the history copy loads with what it held",
         [] {
             return LoadedAs(" : " + QFileInfo(OldestHistoryCopy()).completeBaseName()) &&
                    std::fabs(FaderOnTheConsole() - FaderIn(OldestHistoryCopy())) < 1e-9;
         },
         QString(), [] { return Click(SessionsPage()->GetButton("SaveTemplateBtn")); }},
        {"SAVE TPL asks where to keep the template", [] { return SaveDialog() != nullptr; }, QString(),
         [] { return TypeIntoDialog(QStringLiteral("Stage")); }},
        {"the template is kept", [] { return !SaveDialog() && QFileInfo::exists(TemplatesFolder() + "/Stage.qrv"); },
         QString(),
         [] {
             MoveFaderOnTheConsole(0.1);
             ClearDirtyOnTheConsole();
             return Click(SessionsPage()->GetButton("LoadTemplateBtn"));
         }},
        {"LOAD TPL asks for a template", [] { return SaveDialog() != nullptr; }, QString(),
         [] { return TypeIntoDialog(QStringLiteral("Stage.qrv")); }},
        {"the template starts an untitled session with its state",
         [] {
             return !SaveDialog() && LoadedAs(" : Untitled") &&
                    std::fabs(FaderOnTheConsole() - FaderIn(TemplatesFolder() + "/Stage.qrv")) < 1e-9;
         },
         "5_template.png", [] { return EditListName(QStringLiteral("Gala"), QStringLiteral("../x")); }},
        {"a name that leaves the folder is refused", [] { return QuestionReady(NotASessionName("../x")); },
         "6_rename_refused.png",
         [] { return Click(FindButton(Question(NotASessionName("../x")), QStringLiteral("Ok"))); }},
        {"nothing changed on disk",
         [] {
             return !Question(NotASessionName("../x")) && QFileInfo::exists(SessionsFolder() + "/Gala.qrv") &&
                    !QFileInfo::exists(QuorvelFolder() + "/x.qrv") && ListRow(QStringLiteral("Gala")) >= 0;
         },
         QString(), [] { return EditListName(QStringLiteral("Gala"), QStringLiteral("Encore")); }},
        {"the rename renames the file in its folder and the recent list",
         [] {
             return QFileInfo::exists(SessionsFolder() + "/Encore.qrv") &&
                    !QFileInfo::exists(SessionsFolder() + "/Gala.qrv") &&
                    RecentList().contains(SessionsFolder() + "/Encore.qrv") &&
                    !RecentList().contains(SessionsFolder() + "/Gala.qrv");
         },
         QString(), [] { return CloseWithTheTitleBarButton(); }},
        {"a clean session closes without a question", [] { return Question(kSaveQuestion) != nullptr; }, QString(),
         [] {
             std::fprintf(stderr, "load: the close of a clean session asked to save\n");
             return false;
         }},
    };
}

QString NamedSession()
{
    return SessionsFolder() + QStringLiteral("/Encore.qrv");
}

std::vector<e2e::Step> OpenRoad()
{
    return {
        {"the session named on the command line opens",
         [] { return TitleEndsWith(" : Encore") && std::fabs(FaderOnTheConsole() - FaderIn(NamedSession())) < 1e-9; },
         "1_named.png", [] { return CloseWithTheTitleBarButton(); }},
        {"it closes without a question", [] { return Question(kSaveQuestion) != nullptr; }, QString(),
         [] {
             std::fprintf(stderr, "open: the close of the session just opened asked to save\n");
             return false;
         }},
    };
}

QString MissingSession()
{
    return SessionsFolder() + QStringLiteral("/Gone.qrv");
}

QString MissingText()
{
    return MissingSession() + QStringLiteral(" file does not exist.");
}

std::vector<e2e::Step> MissingRoad()
{
    return {
        {"the missing file is named before the window shows",
         [] { return QuestionReady(MissingText()) && MainWindow() == nullptr; }, "1_missing.png",
         [] { return Click(FindButton(Question(MissingText()), QStringLiteral("Ok"))); }},
        {"the previous session opens in its place, nothing written for the missing one",
         [] {
             return TitleEndsWith(" : Encore") && MainWindowUp() &&
                    std::fabs(FaderOnTheConsole() - FaderIn(NamedSession())) < 1e-9 &&
                    !QFileInfo::exists(MissingSession());
         },
         "2_previous.png", [] { return CloseWithTheTitleBarButton(); }},
        {"it closes without a question", [] { return Question(kSaveQuestion) != nullptr; }, QString(),
         [] {
             std::fprintf(stderr, "missing: the close of the previous session asked to save\n");
             return false;
         }},
    };
}

const QString kReplaceAAA = QStringLiteral("AAA.qrv already exists.\nDo you want to replace it?");
const QString kCannotReplaceEmpty = QStringLiteral("Cannot replace empty session.");

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString g_SavedAAA;       // AAA.qrv as the first save wrote it
QString g_EmptyTemplate;  // the empty-session template as the start made it

std::vector<e2e::Step> ReplaceRoad()
{
    const QString aaa = SessionsFolder() + QStringLiteral("/AAA.qrv");
    const QString empty = TemplatesFolder() + QStringLiteral("/Empty Session.qrv");
    return {
        {"a fresh start, untitled", [] { return TitleEndsWith(" : Untitled") && MainWindowUp(); }, QString(),
         [empty] {
             g_EmptyTemplate = ReadText(empty);
             return !g_EmptyTemplate.isEmpty() && Click(FindButton(MainWindow(), QStringLiteral("SHOW")));
         }},
        SessionsPageStep(),
        {"the sessions page shows an empty list",
         [] {
             ZCSessionTab* page = SessionsPage();
             return page && page->GetListView()->model()->rowCount() == 0 && !page->GetButton("LoadBtn")->isEnabled();
         },
         "1_empty_list.png", [] { return Click(SessionsPage()->GetButton("SaveAsBtn")); }},
        {"SAVE AS asks for a name", [] { return SaveDialog() != nullptr; }, QString(),
         [] { return TypeIntoDialog(QStringLiteral("AAA")); }},
        {"the list shows AAA at once, current and loadable",
         [aaa] {
             return !SaveDialog() && TitleEndsWith(" : AAA") && ListRow(QStringLiteral("AAA")) == 0 &&
                    SessionsPage()->GetButton("LoadBtn")->isEnabled() && QFileInfo::exists(aaa);
         },
         "2_listed_at_once.png",
         [aaa] {
             g_SavedAAA = ReadText(aaa);
             MoveFaderOnTheConsole(0.3);
             return Click(SessionsPage()->GetButton("SaveAsBtn"));
         }},
        {"SAVE AS asks for a name again", [] { return SaveDialog() != nullptr && TitleEndsWith(" : AAA*"); }, QString(),
         [] { return TypeIntoDialog(QStringLiteral("AAA")); }},
        {"the question names the file the save would replace", [] { return QuestionReady(kReplaceAAA); },
         "3_replace_question.png", [] { return Click(FindButton(Question(kReplaceAAA), QStringLiteral("No"))); }},
        {"No brings the dialog back", [] { return !Question(kReplaceAAA) && SaveDialog() != nullptr; },
         "4_dialog_again.png", [] { return Keys(QStringLiteral("Escape")); }},
        {"the file is as the first save wrote it",
         [aaa] { return !SaveDialog() && TitleEndsWith(" : AAA*") && ReadText(aaa) == g_SavedAAA; }, QString(),
         [] { return Click(SessionsPage()->GetButton("SaveTemplateBtn")); }},
        {"SAVE TPL asks for a name", [] { return SaveDialog() != nullptr; }, QString(),
         [] { return TypeIntoDialog(QStringLiteral("Empty Session")); }},
        {"the empty-session template is refused", [] { return QuestionReady(kCannotReplaceEmpty); },
         "5_template_refused.png",
         [] { return Click(FindButton(Question(kCannotReplaceEmpty), QStringLiteral("Ok"))); }},
        {"the template is as it was",
         [empty] {
             return !Question(kCannotReplaceEmpty) && !SaveDialog() && ReadText(empty) == g_EmptyTemplate &&
                    QDir(TemplatesFolder()).entryList(QDir::Files) == QStringList{QStringLiteral("Empty Session.qrv")};
         },
         QString(), [] { return CloseWithTheTitleBarButton(); }},
        {"the close asks to save the change", [] { return QuestionReady(kSaveQuestion); }, QString(),
         [] { return Click(FindButton(Question(kSaveQuestion), QStringLiteral("No"))); }},
        {"the program ends", [] { return false; }, QString(), nullptr},
    };
}

// The save's wait: a window of its own, shown while a save is written.
QProgressDialog* SaveWait()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<QProgressDialog*>(w))
            if (wait->isVisible() && wait->windowTitle().startsWith(QLatin1String("Saving Session")))
                return wait;
    return nullptr;
}

// The save is held at its first read of the file (the check before it writes), on the save's own
// thread, until the driver lets it go.
std::atomic<bool> g_SaveHeld{false};
std::mutex g_HoldMutex;
std::condition_variable g_HoldChanged;
bool g_bSaveLetGo = false;

void LetTheSaveGo()
{
    std::lock_guard<std::mutex> lock(g_HoldMutex);
    g_bSaveLetGo = true;
    g_HoldChanged.notify_all();
}

void HoldTheNextSave(const QString& path)
{
    const std::thread::id gui = std::this_thread::get_id();
    ZCSimEngineModule::Get().Api()->SetSessionReadHook([gui, file = path.toStdString()](const std::string& read) {
        if (read != file || std::this_thread::get_id() == gui || g_SaveHeld.exchange(true))
            return;
        // Bounded: a driver that failed before letting it go still ends.
        std::unique_lock<std::mutex> lock(g_HoldMutex);
        g_HoldChanged.wait_for(lock, std::chrono::seconds(60), [] { return g_bSaveLetGo; });
    });
}

const char kTypedNote[] = "doors 1900";

// The note as NOTES shows it.
QString NotesShown()
{
    ZCSessionTab* page = SessionsPage();
    return page ? page->GetNotesArea()->toPlainText() : QString();
}

std::vector<e2e::Step> TypingRoad()
{
    const QString notes = NamedSession();
    return {
        {"the program starts with the named session", [] { return LoadedAs(" : Encore") && MainWindowUp(); }, QString(),
         [] { return Click(FindButton(MainWindow(), QStringLiteral("SHOW"))); }},
        SessionsPageStep(),
        {"the current session is listed and chosen",
         [] {
             return ListRow(QStringLiteral("Encore")) >= 0 &&
                    SessionsPage()->GetListView()->selectionModel()->hasSelection();
         },
         QString(), [] { return Click(SessionsPage()->GetNotesArea()); }},
        // The user works in NOTES when the save starts: its wait shows a moment later.
        {"NOTES has the keyboard", [] { return SessionsPage()->GetNotesArea()->hasFocus(); }, QString(),
         [notes] {
             HoldTheNextSave(notes);
             return Keys(QStringLiteral("ctrl+s"));
         }},
        {"the save's wait is up",
         [] {
             QProgressDialog* wait = SaveWait();
             return g_SaveHeld && wait && wait->windowHandle() && wait->windowHandle()->isExposed();
         },
         "1_save_wait.png",
         [] {
             return e2e::Type(QString::fromLatin1(kTypedNote)) &&
                    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
         },
         false},
        {"the keys typed meanwhile reach NOTES, not the wait",
         [] { return NotesShown() == QLatin1String(kTypedNote) && SaveWait() != nullptr; }, "2_typed_during_save.png",
         [] {
             LetTheSaveGo();
             return true;
         },
         false},
        {"the save ends, its wait goes, and NOTES shows the note the file now holds",
         [notes] {
             return !SaveWait() && LoadedAs(" : Encore") && NotesShown() == QLatin1String(kTypedNote) &&
                    ReadText(notes).contains(QStringLiteral("note: \"doors 1900\""));
         },
         "3_saved_with_note.png",
         [] {
             ZCSimEngineModule::Get().Api()->SetSessionReadHook(nullptr);
             return CloseWithTheTitleBarButton();
         }},
        {"a clean session closes without a question", [] { return Question(kSaveQuestion) != nullptr; }, QString(),
         [] {
             std::fprintf(stderr, "typing: the close of the saved session asked to save\n");
             return false;
         }},
    };
}

void StartDriver()
{
    std::vector<e2e::Step> road = g_Phase == QLatin1String("save")      ? SaveRoad()
                                  : g_Phase == QLatin1String("load")    ? LoadRoad()
                                  : g_Phase == QLatin1String("open")    ? OpenRoad()
                                  : g_Phase == QLatin1String("replace") ? ReplaceRoad()
                                  : g_Phase == QLatin1String("typing")  ? TypingRoad()
                                                                        : MissingRoad();
    new e2e::Driver(g_Folder, g_Phase, std::move(road));
}

void InstallDriver()
{
    QTimer::singleShot(0, &StartDriver);
}
Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

}  // namespace

int main(int argc, char** argv)
{
    g_Phase = argc == 3 ? QString::fromLatin1(argv[2]) : QString();
    if (g_Phase != QLatin1String("save") && g_Phase != QLatin1String("load") && g_Phase != QLatin1String("open") &&
        g_Phase != QLatin1String("missing") && g_Phase != QLatin1String("replace") &&
        g_Phase != QLatin1String("typing"))
    {
        std::fprintf(stderr, "usage: %s <folder> save|load|open|missing|replace|typing\n", argv[0]);
        return 2;
    }
    char* folderArgs[] = {argv[0], argv[1], nullptr};
    if (const int code = ScreenshotFolderFromArgs(2, folderArgs, &g_Folder))
        return code;
    char noSplash[] = "--NoSplashScreen";
    const bool missing = g_Phase == QLatin1String("missing");
    QByteArray named = QFile::encodeName(missing ? MissingSession() : NamedSession());
    const bool withPath = g_Phase == QLatin1String("open") || g_Phase == QLatin1String("typing");
    if (withPath && !QFileInfo::exists(NamedSession()))
    {
        std::fprintf(stderr, "%s: the load run left no %s\n", qPrintable(g_Phase), named.constData());
        return 1;
    }
    char* programArgs[] = {argv[0], noSplash, named.data(), nullptr};
    const int code = ZCMixerAppMain(withPath || missing ? 3 : 2, programArgs);
    if (g_Failures != 0 || e2e::Driver::Failures() != 0)
        return 1;
    if (g_Phase == QLatin1String("save"))
    {
        // Saved with Yes before the end: the file holds the second change.
        QSettings settings(QStringLiteral("Tarno Audio"), QStringLiteral("KQ4"));
        const QStringList recent = settings.value(QStringLiteral("recentFileList")).toStringList();
        if (recent.isEmpty() || !recent[0].endsWith(QLatin1String("/Gala.qrv")))
        {
            std::fprintf(stderr, "save: Gala is not first in the recent list\n");
            return 1;
        }
        std::printf("saved %s\n", qPrintable(recent[0]));
    }
    return code;
}
