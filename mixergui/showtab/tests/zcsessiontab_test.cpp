// The SESSIONS page against the simulated console in this process, with its files in a temporary
// home and the recent list in a temporary settings store: the list and its current row, loading
// the selected session, renaming a file in its folder only, the note, and clearing the list.
#include "simconsoletestsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>

#include "commonutils_msgbox.h"
#include "commonutils_sessions.h"
#include "scenelistentry.h"
#include "showtabtestsupport.h"
#include "zccustommsgbox.h"
#include "zccustommultilinetextedit.h"
#include "zcformcomparison.h"
#include "zcmainwndevents.h"
#include "zcqcustompushbutton.h"
#include "zcscenestab.h"
#include "zcscenetable.h"
#include "zcscripteddialogs.h"
#include "zcsessionlinkedwnd.h"
#include "zcsessiontab.h"
#include "zcsimstatefile.h"
#include "zcwholecharacterlimit.h"
#include "zsmixercommand.h"
#include "zsmixerparamscenes.h"

using namespace tqMixerAppUtils;

namespace {

// The main window's word that the current session changed, on its own notification object.
using SessionSignals = ZCMainWndEvents;

// The console's atomic writes, each held at its first write call until released: a save stays being
// written for as long as a test needs.
class ZCHeldWrites : public ZISimFileCalls
{
public:
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_bReached = true;
            m_Changed.wait(lock, [this] { return m_bReleased; });
        }
        return ZISimFileCalls::Write(fd, data, size);
    }
    bool Reached()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_bReached;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bReleased = true;
        m_Changed.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bReached = false;
    bool m_bReleased = false;
};

// The window with the notification object of the program's: its saves tell the pages on it that a
// save starts, so that a note not yet ended is ended first.
class ZCEventsLinkedWnd : public ZCSessionLinkedWnd
{
public:
    using ZCMainWndInterface::SetSignalEmitter;
    using ZCSessionLinkedWnd::ZCSessionLinkedWnd;
};

class SessionTabTest : public ZCSessionLinkedTest
{
protected:
    void SetUp() override
    {
        ZCSessionLinkedTest::SetUp();
        if (HasFatalFailure())
            return;
        auto window = std::make_unique<ZCEventsLinkedWnd>(m_pRx);
        m_pEventsWnd = window.get();
        m_pWnd = std::move(window);
        m_pPage = std::make_unique<ZCSessionTab>(m_pWnd.get(), nullptr);
    }
    void TearDown() override
    {
        if (m_pEventsWnd)
            m_pEventsWnd->SetSignalEmitter(nullptr);
        m_pPage.reset();
        ZCSessionLinkedTest::TearDown();
    }
    // Saves the console's state under the name; the file's path.
    QString SaveAs(const QString& name, double fader)
    {
        EXPECT_EQ(SetControlValue({0, 0, 8, -1, -1, -1}, fader), 0);
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(m_Sessions + "/" + name);
        EXPECT_EQ(SaveAsSession(m_pWnd.get(), nullptr, false, QString()), 0);
        return m_Sessions + "/" + name + ".qrv";
    }
    void Show()
    {
        m_pPage->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPage.get()));
    }
    void ClickRow(int row)
    {
        QTableView* view = m_pPage->GetListView();
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // The page over the one session "Gala" (saved with the fader at 0.3), shown with Gala's row
    // chosen: its NOTES field.
    ZCCustomMultiLineTextEdit* ShowWithGalaChosen(SessionSignals& window)
    {
        m_pPage = std::make_unique<ZCSessionTab>(m_pWnd.get(), &window);
        Show();
        ClickRow(0);
        return m_pPage->GetNotesArea();
    }
    // The page as the program has it: the window's saves and its word that the session changed
    // reach the page through m_Events. Shown with the current session's row (the first) chosen: its
    // NOTES field.
    ZCCustomMultiLineTextEdit* ShowAsInTheProgram()
    {
        m_pEventsWnd->SetSignalEmitter(&m_Events);
        m_pPage = std::make_unique<ZCSessionTab>(m_pWnd.get(), &m_Events);
        Show();
        ClickRow(0);
        return m_pPage->GetNotesArea();
    }
    // Types the text into NOTES in place of what it shows, with the keyboard there, not ending it.
    void TypeInNotes(const QString& text)
    {
        ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesArea();
        m_pPage->activateWindow();
        notes->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, 5000));
        notes->selectAll();
        QTest::keyClicks(notes, text);
    }
    // The session save-as another road starts (the channel menu's "Save Session as"), under the name;
    // its result.
    int SaveAsByAnotherRoad(const QString& name)
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(m_Sessions + "/" + name);
        return SaveAsSession(m_pWnd.get(), nullptr, false, QString());
    }
    void Rename(int row, const QString& name)
    {
        auto* model = m_pPage->GetListView()->model();
        model->setData(model->index(row, 0), name);
    }
    QPushButton* Button(const char* name) { return m_pPage->GetButton(QString::fromLatin1(name)); }
    QString NoteOf(const QString& path)
    {
        tqMixerNS::ZSMixerParamSessionNote record;
        record.m_SessionPath = path.toUtf8().constData();
        EXPECT_EQ(m_pWnd->GetMixerParam(&record), 0);
        return QString::fromUtf8(record.m_Note.c_str());
    }
    // The save of the current session is held by the console, at most a bound, until the test lets
    // it go; saves counts the saves the console was sent.
    void HoldSaves(ZSHeldCall& held, std::atomic<int>& saves)
    {
        m_pApi->SetCommandHandler(eCmdSaveSession, [&held, &saves](tqMixerNS::ZSMixerCommand& command) {
            ++saves;
            command.m_Result = held.Wait(std::chrono::seconds(10)) ? 0 : -1;
            return 0;
        });
    }

    // m_pWnd, as made here.
    ZCEventsLinkedWnd* m_pEventsWnd = nullptr;
    // Declared before the page, which it outlives.
    SessionSignals m_Events;
    std::unique_ptr<ZCSessionTab> m_pPage;
};

namespace {

// A message box's text as it reads: without the invisible marks that let a long name wrap.
QString Readable(const QString& text)
{
    return QString(text).remove(QChar(0x200B));
}

// Answers a message box with the button of that caption once it was checked to show its text
// whole: its widest piece that cannot wrap fits the width the box gives its text, within the box.
std::function<int(ZCBaseCustomMsgBox&)> ClickWhenWhole(const QString& caption, bool& whole)
{
    return [caption, &whole](ZCBaseCustomMsgBox& box) {
        box.show();
        const auto* text = box.findChild<QLabel*>(QStringLiteral("m_pMessageText"));
        whole = text != nullptr && text->minimumSizeHint().width() <= text->width() &&
                box.rect().contains(QRect(text->mapTo(&box, QPoint(0, 0)), text->size()));
        box.hide();
        for (int i = 0; i < box.GetButtonCount(); ++i)
            if (box.GetButton(i)->property("Caption").toString() == caption)
                return box.GetButton(i)->buttonId();
        ADD_FAILURE() << "no button captioned " << caption.toStdString();
        return 0;
    };
}

}  // namespace

TEST_F(SessionTabTest, AnEmptyListShowsNothingAndCannotLoad)
{
    Show();
    EXPECT_TRUE(m_pPage->GetSessionList().isEmpty());
    EXPECT_EQ(m_pPage->GetListView()->model()->rowCount(), 0);
    EXPECT_EQ(m_pPage->GetHighlightedRow(), -1);
    EXPECT_FALSE(Button("LoadBtn")->isEnabled());
}

// Even with no session yet, the page shows where a session's note is written: a framed panel under
// its caption.
TEST_F(SessionTabTest, TheNotesSitInAFramedPanelUnderTheirCaption)
{
    Show();
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesArea();
    ExpectNotesPanelUnderItsCaption(notes, m_pPage->findChild<QLabel*>(QStringLiteral("NotesCaption")));
}

TEST_F(SessionTabTest, TheCurrentSessionIsMarkedAndASelectedOneLoadsWithItsDetailsAndNote)
{
    const QString gala = SaveAs("Gala", 0.3);
    const QString encore = SaveAs("Encore", 0.9);  // current, first in the list
    Show();
    ASSERT_EQ(m_pPage->GetSessionList(), (QStringList{encore, gala}));
    EXPECT_EQ(m_pPage->GetHighlightedRow(), 0);
    EXPECT_EQ(m_pPage->GetListView()->model()->index(1, 0).data().toString(), "Gala");

    ClickRow(1);
    EXPECT_TRUE(Button("LoadBtn")->isEnabled());
    const QStringList details = m_pPage->GetDetailsArea()->toPlainText().split('\n');
    ASSERT_EQ(details.size(), 3);
    EXPECT_EQ(details[0], "Gala");
    EXPECT_TRUE(QRegExp("Modified: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d").exactMatch(details[1]))
        << details[1].toStdString();
    EXPECT_EQ(details[2], "File Size: " + QString::number(QFileInfo(gala).size()));

    // The note goes into the file and comes back with it; the details show the file it made.
    m_pPage->GetNotesArea()->setPlainText("doors 19:00");
    m_pPage->OnSessionNoteChanged();
    EXPECT_EQ(m_pPage->GetDetailsArea()->toPlainText().split('\n').value(2),
              "File Size: " + QString::number(QFileInfo(gala).size()));
    ClickRow(0);
    EXPECT_TRUE(m_pPage->GetNotesArea()->toPlainText().isEmpty());
    ClickRow(1);
    EXPECT_EQ(m_pPage->GetNotesArea()->toPlainText(), "doors 19:00");

    ZCScriptedDialogs dialogs;
    QTest::mouseClick(Button("LoadBtn"), Qt::LeftButton);  // clean: no question
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    EXPECT_DOUBLE_EQ(ControlValue({0, 0, 8, -1, -1, -1}), 0.3);
    QString current;
    bool own = false;
    ReadCurrentSession(m_pWnd.get(), current, own);
    EXPECT_EQ(current, gala);
}

// A session the console refuses to load is told with the console's reason below the failure, in the
// words of the log, so the user knows what to do about the file; the current session stays.
TEST_F(SessionTabTest, ARefusedLoadSaysWhyTheConsoleRefusedIt)
{
    const QString gala = SaveAs("Gala", 0.3);
    // The largest console's 512 tracks of 256 controls, and the three the program keeps of its own.
    constexpr int kMostControls = 131075;
    std::string tooMany = "qrv: 2\nproduct: KQ4\ncontrols:\n";
    for (int i = 0; i <= kMostControls; ++i)
        tooMany += "- [0, 0, 8, -1, -1, -1, 0.5, \"\"]\n";
    const struct
    {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"Crowded", tooMany, "Crowded.qrv:131079:3: controls: more than 131075 controls, the most a session holds"},
        {"Foreign", "qrv: 2\nproduct: Other\n", "Foreign.qrv:2:10: product: not a session of this product"},
    };
    Show();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = m_Sessions + "/" + c.name + ".qrv";
        std::ofstream(path.toStdString(), std::ios::binary) << c.text;
        AddToRecentFileList(path);
        ClickRow(m_pPage->GetSessionList().indexOf(path));
        ASSERT_TRUE(Button("LoadBtn")->isEnabled());
        ZCScriptedDialogs dialogs;
        dialogs.AnswerMsgBox(eMsgBoxBtnOk);
        QTest::mouseClick(Button("LoadBtn"), Qt::LeftButton);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Loading Session " + path + " failed.\n" + c.why + ".");
        QString current;
        bool own = false;
        ReadCurrentSession(m_pWnd.get(), current, own);
        EXPECT_EQ(current, gala);
        EXPECT_DOUBLE_EQ(ControlValue({0, 0, 8, -1, -1, -1}), 0.3);
    }
}

TEST_F(SessionTabTest, TwoSelectedRowsShowNothingCannotLoadAndTheNoteGoesToTheFirst)
{
    const QString gala = SaveAs("Gala", 0.3);
    const QString encore = SaveAs("Encore", 0.9);
    Show();
    QTableView* view = m_pPage->GetListView();
    view->selectionModel()->select(view->model()->index(1, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_pPage->OnMouseLeftBtnReleasedOnLeftTableView();
    EXPECT_TRUE(m_pPage->GetDetailsArea()->toPlainText().isEmpty());
    EXPECT_TRUE(m_pPage->GetNotesArea()->toPlainText().isEmpty());
    EXPECT_FALSE(Button("LoadBtn")->isEnabled());
    EXPECT_TRUE(m_pPage->GetNotesArea()->isEnabled());

    m_pPage->GetNotesArea()->setPlainText("both?");
    m_pPage->OnSessionNoteChanged();
    // The first row in the selection's order: Gala was selected first.
    for (const auto& expected : {std::make_pair(gala, "both?"), std::make_pair(encore, "")})
    {
        tqMixerNS::ZSMixerParamSessionNote note;
        note.m_SessionPath = expected.first.toUtf8().constData();
        ASSERT_EQ(m_pWnd->GetMixerParam(&note), 0);
        EXPECT_STREQ(note.m_Note.c_str(), expected.second) << expected.first.toStdString();
    }
}

// Saving under a new name selects the new session's row once the window says the session changed,
// and LOAD can load it, whether it was disabled by an empty list or by two selected rows.
TEST_F(SessionTabTest, SaveAsSelectsTheNewSessionAndLoadCanLoadIt)
{
    SessionSignals window;
    m_pPage = std::make_unique<ZCSessionTab>(m_pWnd.get(), &window);
    Show();
    QTableView* view = m_pPage->GetListView();
    auto saveAs = [&](const QString& name) {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(m_Sessions + "/" + name);
        QTest::mouseClick(Button("SaveAsBtn"), Qt::LeftButton);
        ASSERT_EQ(dialogs.FileDlgs().size(), 1u);
        emit window.currentSessionChanged(m_Sessions + "/" + name + ".qrv", false);
    };
    auto selectedRows = [&] {
        QList<int> rows;
        for (const QModelIndex& index : view->selectionModel()->selectedRows())
            rows.append(index.row());
        return rows;
    };

    ASSERT_FALSE(Button("LoadBtn")->isEnabled());  // nothing listed yet
    saveAs("Gala");
    ASSERT_EQ(m_pPage->GetSessionList(), QStringList{m_Sessions + "/Gala.qrv"});
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_TRUE(Button("LoadBtn")->isEnabled());

    saveAs("Encore");
    view->selectAll();
    m_pPage->OnMouseLeftBtnReleasedOnLeftTableView();
    ASSERT_FALSE(Button("LoadBtn")->isEnabled());  // two rows: nothing to load
    saveAs("Finale");
    ASSERT_EQ(m_pPage->GetSessionList().value(0), m_Sessions + "/Finale.qrv");
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_TRUE(Button("LoadBtn")->isEnabled());
}

// The console says the session changed while the save is written, before the file is added to the
// recent list: the list shows the file once it is added, with nothing more said, whichever road
// saved it (the page's button, the channel menu's "Save Session as"), and drops what another road
// removed.
TEST_F(SessionTabTest, TheListShowsASavedFileAtOnceWhicheverRoadSavedIt)
{
    Show();
    ASSERT_FALSE(Button("LoadBtn")->isEnabled());
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(m_Sessions + "/AAA");
        QTest::mouseClick(Button("SaveAsBtn"), Qt::LeftButton);
        ASSERT_EQ(dialogs.FileDlgs().size(), 1u);
    }
    ASSERT_EQ(m_pPage->GetSessionList(), QStringList{m_Sessions + "/AAA.qrv"});
    EXPECT_EQ(m_pPage->GetListView()->model()->index(0, 0).data().toString(), "AAA");
    EXPECT_EQ(m_pPage->GetHighlightedRow(), 0);
    EXPECT_TRUE(Button("LoadBtn")->isEnabled());

    const QString encore = SaveAs("Encore", 0.5);  // not through the page
    ASSERT_EQ(m_pPage->GetSessionList(), (QStringList{encore, m_Sessions + "/AAA.qrv"}));
    EXPECT_EQ(m_pPage->GetListView()->model()->rowCount(), 2);
    EXPECT_EQ(m_pPage->GetHighlightedRow(), 0);

    RemoveFromRecentFileList(encore);
    EXPECT_EQ(m_pPage->GetSessionList(), QStringList{m_Sessions + "/AAA.qrv"});
    EXPECT_EQ(m_pPage->GetListView()->model()->rowCount(), 1);
}

// A save over a listed file changes its size and time: the selected file's details show them once
// the save is done, also after a template save over it.
TEST_F(SessionTabTest, TheDetailsOfTheSelectedFileFollowASaveOverIt)
{
    const QString gala = SaveAs("Gala", 0.3);
    Show();
    ClickRow(0);
    const QString before = m_pPage->GetDetailsArea()->toPlainText();
    ASSERT_TRUE(before.startsWith("Gala\n"));
    // The console's whole channel state makes the file larger.
    for (int channel = 0; channel < 16; ++channel)
        ASSERT_EQ(SetControlValue({0, channel, 8, -1, -1, -1}, 0.5), 0);
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(gala);
    dialogs.AnswerMsgBox(eMsgBoxBtnYes);  // replace Gala.qrv
    QTest::mouseClick(Button("SaveTemplateBtn"), Qt::LeftButton);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(m_pPage->GetDetailsArea()->toPlainText().split('\n').value(2),
              "File Size: " + QString::number(QFileInfo(gala).size()));
    EXPECT_NE(m_pPage->GetDetailsArea()->toPlainText(), before);
}

// The page's form is made when it first shows, or when something needs a widget of it: in the
// window's tab order, stacking and geometry it is the form made with the page, and a session saved
// while it was hidden and formless is listed and marked when it shows.
TEST_F(SessionTabTest, TheFormIsMadeOnTheFirstShowAsTheFormMadeWithThePageAndListsWhatCameBefore)
{
    SessionSignals signalSource;
    ZCFormPair<ZCSessionTab> pair(
        [&](QWidget* window) { return new ZCSessionTab(m_pWnd.get(), &signalSource, window); });
    ZCSessionTab* page = pair.Late();
    EXPECT_FALSE(page->HasForm());
    EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty()) << "nothing of the form is made before it shows";
    EXPECT_EQ(page->objectName(), QStringLiteral("SessionUIFrame"));
    EXPECT_EQ(page->size(), QSize(1281, 693));

    const QString gala = SaveAs("Gala", 0.3);
    emit signalSource.currentSessionChanged(gala, false);
    EXPECT_FALSE(page->HasForm());

    pair.Show();
    ASSERT_TRUE(page->HasForm());
    EXPECT_TRUE(page->GetListView()->isVisible());
    EXPECT_EQ(page->GetSessionList(), QStringList{gala});
    EXPECT_EQ(page->GetHighlightedRow(), 0);
    EXPECT_EQ(page->GetListView()->model()->index(0, 0).data().toString(), "Gala");
    EXPECT_TRUE(page->GetButton("LoadBtn")->isEnabled());

    EXPECT_EQ(FormLayout(page), FormLayout(pair.Eager()));
    const std::vector<std::string> order = pair.LateTabOrder();
    EXPECT_EQ(order, pair.EagerTabOrder());
    ASSERT_GT(order.size(), 12u);
    EXPECT_EQ(order[1], "HistoryBtn");
    EXPECT_EQ(order.back(), "after");
    page->hide();
    page->show();
    EXPECT_EQ(page->findChildren<QTableView*>(QStringLiteral("LeftTableView")).size(), 1);

    // A page never shown makes its form when a widget of it is first asked for.
    ZCSessionTab hidden(m_pWnd.get(), &signalSource);
    ASSERT_NE(hidden.GetButton("LoadBtn"), nullptr);
    EXPECT_TRUE(hidden.HasForm());
    EXPECT_NE(hidden.GetNotesArea(), nullptr);
}

TEST_F(SessionTabTest, ACurrentSessionOutsideTheListMovesNoMark)
{
    SaveAs("Gala", 0.3);
    Show();
    EXPECT_EQ(m_pPage->GetHighlightedRow(), 0);
    ClearRecentFileList();
    AddToRecentFileList(m_Sessions + "/Other.qrv");
    AddToRecentFileList(m_Sessions + "/Gala.qrv");
    RemoveFromRecentFileList(m_Sessions + "/Gala.qrv");  // the current one is no longer listed
    AddToRecentFileList(m_Sessions + "/Third.qrv");
    m_pPage->RefreshPage();
    EXPECT_EQ(m_pPage->GetHighlightedRow(), 0);  // where it was
}

TEST_F(SessionTabTest, ANoteTheRecordCannotCarryWholeIsRefusedNotCut)
{
    const QString gala = SaveAs("Gala", 0.3);
    Show();
    ClickRow(0);
    // The field holds what a user types to the record's bytes; a note brought past them by any
    // other road is still refused whole when written.
    m_pPage->GetNotesArea()->SetMaxUtf8Bytes(0);
    m_pPage->GetNotesArea()->setPlainText(QString(100, QChar(0x00e9)));  // 200 bytes in UTF-8
    ZCScriptedDialogs dialogs;
    dialogs.AnswerMsgBox(eMsgBoxBtnOk);
    m_pPage->OnSessionNoteChanged();
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(
        Readable(dialogs.MsgBoxes()[0].text),
        "The note of Gala was not saved: a note can hold at most 127 bytes (a plain letter, digit or space takes one, "
        "an accented letter two or three, a Greek or Cyrillic letter two, \u20AC or \u2605 three, as do most Chinese, "
        "Japanese and Korean characters, most emoji four or more, and a flag eight), and this one has 200.");
    tqMixerNS::ZSMixerParamSessionNote note;
    note.m_SessionPath = gala.toUtf8().constData();
    ASSERT_EQ(m_pWnd->GetMixerParam(&note), 0);
    EXPECT_STREQ(note.m_Note.c_str(), "");
}

// The note's and the rename's records carry 127 bytes: a note, or a session's path, of exactly that
// many is kept whole, and one byte more is refused with a box, never cut. Bytes, not characters:
// each text ends on an accented letter of two.
TEST_F(SessionTabTest, ANoteOrAPathOnTheRecordsLimitIsKeptAndOneByteMoreIsRefused)
{
    const auto ofBytes = [](int bytes) { return QString(bytes - 2, QLatin1Char('n')) + QChar(0x00e9); };
    // The path of a session file of this many bytes in the sessions folder ("/" and ".qrv" around it).
    const auto pathOf = [&](int bytes) { return m_Sessions + "/" + ofBytes(bytes - m_Sessions.toUtf8().size() - 5); };
    ASSERT_GT(127 - m_Sessions.toUtf8().size() - 5, 20) << "the test's home is too deep";
    const struct
    {
        const char* m_Name;
        int m_PathBytes;  // the session's path; 0 a short one
        int m_NoteBytes;
        bool m_bKept;
    } cases[] = {
        {"a note on the limit", 0, 127, true},
        {"a note one byte past it", 0, 128, false},
        {"a path on the limit", 127, 8, true},
        {"a path one byte past it", 128, 8, false},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const QString base =
            c.m_PathBytes != 0 ? pathOf(c.m_PathBytes) : m_Sessions + "/Show " + QString::number(++row);
        const QString path = base + ".qrv";
        {
            ZCScriptedDialogs dialogs;
            dialogs.AnswerFileDlg(base);
            if (c.m_PathBytes > 127)
                dialogs.ClickMsgBoxCaption(QStringLiteral("Yes"));  // a path the records cannot carry is asked of
            ASSERT_EQ(SaveAsSession(m_pWnd.get(), nullptr, false, QString()), 0);
        }
        ASSERT_TRUE(c.m_PathBytes == 0 || path.toUtf8().size() == c.m_PathBytes) << path.toUtf8().size();
        m_pPage->RefreshPage();
        Show();
        ClickRow(0);
        ASSERT_EQ(m_pPage->GetSessionList().value(0), path);
        const QString note = ofBytes(c.m_NoteBytes);
        ZCScriptedDialogs dialogs;
        if (!c.m_bKept)
            dialogs.AnswerMsgBox(eMsgBoxBtnOk);
        // The field takes no more than the record carries; the record's own check is what is judged.
        m_pPage->GetNotesArea()->SetMaxUtf8Bytes(0);
        m_pPage->GetNotesArea()->setPlainText(note);
        m_pPage->OnSessionNoteChanged();
        if (c.m_bKept)
        {
            EXPECT_TRUE(dialogs.MsgBoxes().empty());
            EXPECT_EQ(NoteOf(path), note);
        }
        else
        {
            ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
            EXPECT_TRUE(Readable(dialogs.MsgBoxes()[0].text).contains(" has 128."))
                << Readable(dialogs.MsgBoxes()[0].text).toStdString();
        }
    }
}

// A rename names both paths in the record: a new path of exactly 127 bytes is made, one byte more is
// refused with a box and the file keeps its name.
TEST_F(SessionTabTest, ARenameToAPathOnTheRecordsLimitIsMadeAndOneByteMoreIsRefused)
{
    const int room = 127 - static_cast<int>(m_Sessions.toUtf8().size()) - 5;  // "/" and ".qrv"
    ASSERT_GT(room, 20) << "the test's home is too deep";
    const struct
    {
        const char* m_Name;
        int m_PathBytes;
        bool m_bRenamed;
    } cases[] = {{"on the limit", 127, true}, {"one byte past it", 128, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const QString gala = SaveAs("Gala", 0.3);
        m_pPage->RefreshPage();
        Show();
        const QString name = QString(c.m_PathBytes - 127 + room - 2, QLatin1Char('n')) + QChar(0x00e9);
        const QString renamed = m_Sessions + "/" + name + ".qrv";
        ASSERT_EQ(renamed.toUtf8().size(), c.m_PathBytes);
        ZCScriptedDialogs dialogs;
        if (!c.m_bRenamed)
            dialogs.AnswerMsgBox(eMsgBoxBtnOk);
        Rename(m_pPage->GetSessionList().indexOf(gala), name);
        EXPECT_EQ(dialogs.MsgBoxes().size(), c.m_bRenamed ? 0u : 1u);
        EXPECT_EQ(QFileInfo::exists(renamed), c.m_bRenamed);
        EXPECT_EQ(QFileInfo::exists(gala), !c.m_bRenamed);
    }
}

// SAVE AS under a path longer than the note's and the rename's records name (127 bytes of UTF-8,
// reached sooner by a name of accented letters, here under 127 characters) asks first, naming the
// path whole and what the session goes without: No brings the dialog back for another name, Yes
// saves it, as its file is whole. The note then typed for it is refused with the path shown whole
// and its length, and a rename of it says that SAVE AS can give it a shorter name.
TEST_F(SessionTabTest, ASaveAsUnderAPathTooLongForANoteAsksFirstAndTheSessionIsNamedWholeInEveryBox)
{
    const int room = 127 - static_cast<int>(m_Sessions.toUtf8().size()) - 5;  // "/" and ".qrv"
    ASSERT_GT(room, 20) << "the test's home is too deep";
    const QString name = QString(room / 2 + 1, QChar(0x00e9));  // two bytes each
    const QString longPath = m_Sessions + "/" + name + ".qrv";
    ASSERT_LE(longPath.size(), 127);
    ASSERT_GT(longPath.toUtf8().size(), 127);
    Show();
    {
        ZCScriptedDialogs dialogs;
        bool whole = false;
        dialogs.AnswerFileDlg(m_Sessions + "/" + name);
        dialogs.AnswerMsgBoxWith(ClickWhenWhole(QStringLiteral("No"), whole));
        dialogs.AnswerFileDlg(m_Sessions + "/Short");
        QTest::mouseClick(Button("SaveAsBtn"), Qt::LeftButton);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(
            Readable(dialogs.MsgBoxes()[0].text),
            QString(
                "The path of this session has %1 bytes:\n%2\nA session whose path has more than 127 bytes (a plain "
                "letter, digit or space takes one, an accented letter two or three, a Greek or Cyrillic letter two, "
                "\u20AC or \u2605 three, as do most Chinese, Japanese and Korean characters, most emoji four or more, "
                "and a flag eight) is saved and loads whole, but it cannot take a note or be renamed on the SESSIONS "
                "page.\nSave it under this name all the same? No chooses another name.")
                .arg(longPath.toUtf8().size())
                .arg(longPath));
        EXPECT_TRUE(whole) << "the box cuts the path";
        EXPECT_EQ(dialogs.FileDlgs().size(), 2u);
        EXPECT_FALSE(QFileInfo::exists(longPath));
        EXPECT_TRUE(QFileInfo::exists(m_Sessions + "/Short.qrv"));
    }
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(m_Sessions + "/" + name);
        dialogs.ClickMsgBoxCaption(QStringLiteral("Yes"));
        QTest::mouseClick(Button("SaveAsBtn"), Qt::LeftButton);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_TRUE(QFileInfo::exists(longPath));
    }
    ASSERT_EQ(m_pPage->GetSessionList().value(0), longPath);

    // A name far wider than the box, saved with Yes: each box names it whole, wrapped.
    const QString longerPath = m_Sessions + "/" + QString(120, QLatin1Char('x')) + ".qrv";
    {
        ZCScriptedDialogs dialogs;
        bool whole = false;
        dialogs.AnswerFileDlg(longerPath);
        dialogs.AnswerMsgBoxWith(ClickWhenWhole(QStringLiteral("Yes"), whole));
        QTest::mouseClick(Button("SaveAsBtn"), Qt::LeftButton);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_TRUE(Readable(dialogs.MsgBoxes()[0].text).contains(longerPath));
        EXPECT_TRUE(whole) << "the box cuts the path";
        EXPECT_TRUE(QFileInfo::exists(longerPath));
    }
    ASSERT_EQ(m_pPage->GetSessionList().value(0), longerPath);

    ClickRow(0);
    {
        ZCScriptedDialogs dialogs;
        bool whole = false;
        dialogs.AnswerMsgBoxWith(ClickWhenWhole(QStringLiteral("Ok"), whole));
        m_pPage->GetNotesArea()->setPlainText(QStringLiteral("doors"));
        m_pPage->OnSessionNoteChanged();
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(Readable(dialogs.MsgBoxes()[0].text),
                  QString("The note of %1 was not saved: a note can be kept only for a session whose path has at most "
                          "127 bytes (a plain letter, digit or space takes one, an accented letter two or three, a "
                          "Greek or Cyrillic letter two, \u20AC or \u2605 three, as do most Chinese, Japanese and "
                          "Korean characters, most emoji four or more, and a flag eight), and this session's path has "
                          "%2. Save the session under a shorter name or in a folder with a shorter path to give it a "
                          "note.")
                      .arg(longerPath)
                      .arg(longerPath.toUtf8().size()));
        EXPECT_TRUE(whole) << "the box cuts the path";
    }
    {
        ZCScriptedDialogs dialogs;
        bool whole = false;
        dialogs.AnswerMsgBoxWith(ClickWhenWhole(QStringLiteral("Ok"), whole));
        Rename(0, QStringLiteral("Gala"));
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(Readable(dialogs.MsgBoxes()[0].text),
                  QString("Session %1 was not renamed to \"Gala\": its path has %2 bytes, and a session can be renamed "
                          "here only while its path has at most 127 (a plain letter, digit or space takes one, an "
                          "accented letter two or three, a Greek or Cyrillic letter two, \u20AC or \u2605 three, as do "
                          "most Chinese, Japanese and Korean characters, most emoji four or more, and a flag eight). "
                          "SAVE AS can save it under a shorter "
                          "name.")
                      .arg(longerPath)
                      .arg(longerPath.toUtf8().size()));
        EXPECT_TRUE(whole) << "the box cuts the path";
    }
    EXPECT_TRUE(QFileInfo::exists(longerPath));
    EXPECT_TRUE(QFileInfo::exists(longPath));
}

TEST_F(SessionTabTest, RenameStaysInTheFolderAndUpdatesTheRecentList)
{
    const QString gala = SaveAs("Gala", 0.3);
    const QString other = SaveAs("Other", 0.4);
    // A file on disk that the list does not name.
    std::ofstream((m_Sessions + "/Kept.qrv").toStdString()) << "qrv: 2\nproduct: KQ4\n";
    Show();
    const int galaRow = m_pPage->GetSessionList().indexOf(gala);
    ASSERT_GE(galaRow, 0);

    struct Case
    {
        QString name;
        int msgAnswer;  // -100: no box expected
        bool renamed;
    };
    const Case refused[] = {{"../x", eMsgBoxBtnOk, false},
                            {"a/b", eMsgBoxBtnOk, false},
                            {"", eMsgBoxBtnOk, false},
                            {"..", eMsgBoxBtnOk, false},
                            {"...", eMsgBoxBtnOk, false},
                            {"Gala", -100, false},
                            // Exists on disk: the question comes first; Cancel leaves everything.
                            {"Kept", eMsgBoxBtnCancel, false}};
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name.toStdString());
        ZCScriptedDialogs dialogs;
        if (c.msgAnswer != -100)
            dialogs.AnswerMsgBox(c.msgAnswer);
        Rename(m_pPage->GetSessionList().indexOf(gala), c.name);
        EXPECT_EQ(dialogs.MsgBoxes().size(), c.msgAnswer == -100 ? 0u : 1u);
        EXPECT_TRUE(QFile::exists(gala));
        EXPECT_TRUE(GetRecentFileList().contains(gala));
    }
    EXPECT_TRUE(QFile::exists(m_Home.c_str() + QString("/public/Tarno Audio/Quorvel/Sessions/Kept.qrv")));

    ZCScriptedDialogs dialogs;
    Rename(m_pPage->GetSessionList().indexOf(gala), "Gig 2");
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    EXPECT_FALSE(QFile::exists(gala));
    EXPECT_TRUE(QFile::exists(m_Sessions + "/Gig 2.qrv"));
    EXPECT_EQ(GetRecentFileList(), (QStringList{m_Sessions + "/Gig 2.qrv", other}));
}

// A name typed into a row's cell renames no other file when the list is filled again meanwhile (a
// save by another road lists its file at the top, and the rows move under the open cell): the cell
// closes with its row, the name typed into it is dropped, and the file now in that row keeps its
// name.
TEST_F(SessionTabTest, ANameTypedWhileTheListIsFilledAgainRenamesNoOtherFile)
{
    const QString gala = SaveAs("Gala", 0.3);
    const QString other = SaveAs("Other", 0.4);
    Show();
    ASSERT_EQ(m_pPage->GetSessionList(), (QStringList{other, gala}));
    QTableView* view = m_pPage->GetListView();
    view->edit(view->model()->index(1, 0));
    const QPointer<QLineEdit> editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_FALSE(editor.isNull());
    editor->setText("Gig 2");

    const QString third = SaveAs("Third", 0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pPage->GetSessionList().size() == 3; }, 5000));
    EXPECT_EQ(m_pPage->GetSessionList().join('\n').toStdString(),
              QStringList({third, other, gala}).join('\n').toStdString());
    ZCScriptedDialogs dialogs;
    if (!editor.isNull() && editor->isVisible())
        QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    EXPECT_FALSE(QFile::exists(m_Sessions + "/Gig 2.qrv"));
    for (const QString& kept : {gala, other, third})
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
    EXPECT_EQ(GetRecentFileList(), (QStringList{third, other, gala}));
}

TEST_F(SessionTabTest, AFailedRenameSaysSoAndShowsTheStoredNameAgain)
{
    const struct
    {
        const char* name;
        std::function<void(const QString&)> fault;
        const char* why;
    } cases[] = {
        // Gone behind the program's back: the engine cannot rename it.
        {"Gone", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, "The file does not exist."},
        // A folder the system does not let the file be renamed in (read-only): the engine says so.
        {"Kept",
         [this](const QString&) { m_pApi->FailSet(tqMixerNS::eMixerParamType_SessionName, eSessionNotWritable); },
         "The file could not be renamed."},
        // A name is the user's text: a "%1" in it is no place for the reason.
        {"Take %1 of %2",
         [this](const QString&) { m_pApi->FailSet(tqMixerNS::eMixerParamType_SessionName, eSessionNotWritable); },
         "The file could not be renamed."},
    };
    for (const auto& c : cases)
        SaveAs(c.name, 0.3);
    Show();
    const QStringList listed = GetRecentFileList();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = m_Sessions + "/" + c.name + ".qrv";
        const int row = m_pPage->GetSessionList().indexOf(path);
        ASSERT_GE(row, 0);
        c.fault(path);
        // The box is a plain one of the toolkit: read and closed as it shows, within a bound.
        QString shown;
        QTimer poll;
        QElapsedTimer bound;
        bound.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            {
                shown = box->text();
                box->accept();
            }
            else if (bound.elapsed() > 5000)
            {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            }
        });
        poll.start(10);
        Rename(row, "Gig 2");
        poll.stop();
        EXPECT_EQ(shown, "Renaming of Session " + path + " failed.\n" + c.why);
        EXPECT_EQ(m_pPage->GetListView()->model()->index(row, 0).data().toString(), c.name);
        EXPECT_EQ(GetRecentFileList(), listed);
        EXPECT_FALSE(QFile::exists(m_Sessions + "/Gig 2.qrv"));
    }
}

// Return writes the note as typed, with no line break in it, and once: leaving the editor
// afterwards does not write it again (here it would overwrite a note set meanwhile).
// Shift+Return breaks the line and the next Return writes both lines.
TEST_F(SessionTabTest, ReturnWritesTheNoteOnceWithoutALineBreakAndShiftReturnBreaksItsLine)
{
    const QString gala = SaveAs("Gala", 0.3);
    Show();
    ClickRow(0);
    auto note = [&] {
        tqMixerNS::ZSMixerParamSessionNote record;
        record.m_SessionPath = gala.toUtf8().constData();
        EXPECT_EQ(m_pWnd->GetMixerParam(&record), 0);
        return QString::fromUtf8(record.m_Note.c_str());
    };
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesArea();
    notes->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, 5000));
    QTest::keyClicks(notes, "doors");
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->toPlainText(), "doors");
    EXPECT_EQ(note(), "doors");

    tqMixerNS::ZSMixerParamSessionNote elsewhere;
    elsewhere.m_SessionPath = gala.toUtf8().constData();
    elsewhere.m_Note = "set elsewhere";
    ASSERT_EQ(m_pWnd->SetMixerParam(&elsewhere), 0);
    m_pPage->GetListView()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notes->hasFocus(); }, 5000));
    EXPECT_EQ(note(), "set elsewhere");

    notes->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, 5000));
    notes->moveCursor(QTextCursor::End);
    QTest::keyClick(notes, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(notes, "at 7");
    EXPECT_EQ(note(), "set elsewhere");
    QTest::keyClick(notes, Qt::Key_Enter);
    EXPECT_EQ(note(), "doors\nat 7");
}

// A note the console did not write is told in a box that names the file and says why, and NOTES
// then shows the note the file holds: on a file system that turned read-only (a superuser's write
// fails there too), with the file gone, and with a folder in its place.
TEST_F(SessionTabTest, ANoteThatWasNotWrittenIsToldAndNotesShowsTheFilesNote)
{
    struct ZCReadOnlyDisk : ZISimFileCalls
    {
        ssize_t Write(int, const void*, std::size_t) override { return errno = EROFS, -1; }
    } readOnly;
    const struct
    {
        const char* name;
        std::function<void(const QString&)> fault;
        const char* why;
        const char* fileNote;  // what NOTES shows afterwards
    } cases[] = {
        {"ReadOnly", [&](const QString&) { m_pApi->SetFileCalls(&readOnly); },
         "The file could not be written: Read-only file system.", "before"},
        {"Gone", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, "The file does not exist.", ""},
        // A name is the user's text: a "%1" in it is no place for the reason.
        {"Take %1 of %2", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, "The file does not exist.",
         ""},
        {"Folder",
         [](const QString& path) {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QDir().mkdir(path));
         },
         "The file cannot be read as a session: the session file is not a regular file (a folder).", ""},
    };
    for (const auto& c : cases)
        SaveAs(c.name, 0.3);
    Show();
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesArea();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = m_Sessions + "/" + c.name + ".qrv";
        tqMixerNS::ZSMixerParamSessionNote before;
        before.m_SessionPath = path.toUtf8().constData();
        before.m_Note = "before";
        ASSERT_EQ(m_pWnd->SetMixerParam(&before), 0);
        ClickRow(m_pPage->GetSessionList().indexOf(path));
        ASSERT_EQ(notes->toPlainText(), "before");

        c.fault(path);
        m_pPage->activateWindow();
        notes->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, 5000));
        notes->selectAll();
        ZCScriptedDialogs dialogs;
        dialogs.AnswerMsgBox(eMsgBoxBtnOk);
        QTest::keyClicks(notes, "after");
        QTest::keyClick(notes, Qt::Key_Return);
        m_pApi->SetFileCalls(nullptr);

        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text,
                  "The note of " + path + " was not saved.\n" + c.why + "\nNOTES shows the note the file holds.");
        EXPECT_EQ(notes->toPlainText(), c.fileNote);
        if (QFileInfo(path).isFile())
        {
            tqMixerNS::ZSMixerParamSessionNote held;
            held.m_SessionPath = path.toUtf8().constData();
            ASSERT_EQ(m_pWnd->GetMixerParam(&held), 0);
            EXPECT_STREQ(held.m_Note.c_str(), "before");
        }
    }
}

// A note goes to the session the user sees it for, whenever the list is filled again: the keys
// typed stay in NOTES and the note reaches its own file. A note typed for the current session while
// it is saved under a new name goes into the new file, also when the console's word that the
// session changed comes in the middle of it, before the file is listed.
TEST_F(SessionTabTest, ANoteGoesToTheSessionItIsTypedForWheneverTheListIsFilledAgain)
{
    SessionSignals window;
    m_pPage = std::make_unique<ZCSessionTab>(m_pWnd.get(), &window);
    const QString gala = SaveAs("Gala", 0.3);
    Show();
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesArea();
    auto noteOf = [&](const QString& path) {
        tqMixerNS::ZSMixerParamSessionNote record;
        record.m_SessionPath = path.toUtf8().constData();
        EXPECT_EQ(m_pWnd->GetMixerParam(&record), 0) << path.toStdString();
        return QString::fromUtf8(record.m_Note.c_str());
    };
    auto typeInNotes = [&](const char* text) {
        m_pPage->activateWindow();
        QTest::mouseClick(notes->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
        ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, 5000));
        QTest::keyClicks(notes, text);
    };

    ASSERT_EQ(m_pPage->GetSelectedRow(), 0);
    typeInNotes("doors");
    emit window.currentSessionChanged(gala, false);
    EXPECT_TRUE(notes->hasFocus());
    EXPECT_EQ(notes->toPlainText(), "doors");
    QTest::keyClicks(notes, " 19:00");
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(noteOf(gala), "doors 19:00");

    // Two timings of a save as: the note ended while the new file is still being written, and
    // typed once the console has made the new file current, before the window has heard of the
    // save's end and listed the file. The list is filled again in the middle of the typing.
    const struct
    {
        const char* name;
        bool writtenFirst;
        const char* typed;
    } timings[] = {{"Encore", false, " at 7"}, {"Finale", true, "!"}};
    ZCHeldWrites holds[std::size(timings)];
    QString previous = gala;
    QString expected = noteOf(gala);
    for (std::size_t i = 0; i < std::size(timings); ++i)
    {
        const auto& timing = timings[i];
        SCOPED_TRACE(timing.name);
        ZCHeldWrites& held = holds[i];
        const QString saved = m_Sessions + "/" + timing.name + ".qrv";
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        m_pApi->SetFileCalls(&held);
        bool typed = false;
        QTimer::singleShot(0, m_pPage.get(), [&] {
            // The save as runs, its file being written.
            const bool reached = QTest::qWaitFor([&] { return held.Reached(); }, 10000);
            if (timing.writtenFirst)
            {
                held.Release();
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        QString current;
                        bool own = false;
                        ReadCurrentSession(m_pWnd.get(), current, own);
                        return current == saved;
                    },
                    10000));
            }
            ASSERT_TRUE(reached);
            ASSERT_TRUE(IsSessionSaveRunning());
            typeInNotes(timing.typed);
            emit window.currentSessionChanged(saved, false);
            // A note written at once would wait behind the save, which goes on once it was sent.
            QTimer::singleShot(0, [&held] { held.Release(); });
            QTest::keyClick(notes, Qt::Key_Return);
            typed = true;
        });
        {
            ZCScriptedDialogs dialogs;
            dialogs.AnswerFileDlg(m_Sessions + "/" + timing.name);
            QTest::mouseClick(m_pPage->GetButton("SaveAsBtn"), Qt::LeftButton);
        }
        m_pApi->SetFileCalls(nullptr);
        held.Release();
        ASSERT_TRUE(typed);
        const QString before = expected;
        expected += timing.typed;
        EXPECT_TRUE(QTest::qWaitFor([&] { return noteOf(saved) == expected; }, 10000)) << noteOf(saved).toStdString();
        EXPECT_EQ(noteOf(previous), before);
        EXPECT_EQ(notes->toPlainText(), expected);
        EXPECT_EQ(m_pPage->GetSessionList().value(m_pPage->GetSelectedRow()), saved);
        previous = saved;
    }
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
}

// A save as makes its file the console's current session as soon as the file is written, a moment
// before the window hears that the save has ended and lists the file. Whatever reaches the page in
// that moment (the console's word that the session changed, the page shown again, a click on the
// row marked current), the session the user sees is the one being saved: a note typed then goes
// into the new file, and the old file keeps its note.
TEST_F(SessionTabTest, ANoteTypedWhileASaveAsMakesItsFileCurrentGoesIntoTheNewFile)
{
    QString previous = SaveAs("Gala", 0.3);
    SessionSignals window;
    ZCCustomMultiLineTextEdit* notes = ShowWithGalaChosen(window);
    const struct
    {
        const char* name;
        const char* moment;
        std::function<void(const QString& saved)> reach;
    } moments[] = {
        {"Encore", "the console's word",
         [&](const QString& saved) { emit window.currentSessionChanged(saved, false); }},
        {"Finale", "the page shown again",
         [&](const QString&) {
             m_pPage->hide();
             Show();
             // Without a window manager nothing gives the window shown again the keyboard.
             QApplication::setActiveWindow(m_pPage.get());
         }},
        {"Reprise", "a click on the row marked current",
         [&](const QString&) { ClickRow(m_pPage->GetHighlightedRow()); }},
    };
    ZCHeldWrites holds[std::size(moments)];
    for (std::size_t i = 0; i < std::size(moments); ++i)
    {
        const auto& m = moments[i];
        SCOPED_TRACE(m.moment);
        const QString saved = m_Sessions + "/" + m.name + ".qrv";
        const QString typed = QString("doors at ") + m.name;
        const QString before = NoteOf(previous);
        ZCHeldWrites& held = holds[i];
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        m_pApi->SetFileCalls(&held);
        bool ended = false;
        QTimer::singleShot(0, m_pPage.get(), [&] {
            // The save as's file is written, and the console makes it current; the window has not
            // handled the save's end yet.
            ASSERT_TRUE(QTest::qWaitFor([&] { return held.Reached(); }, 10000));
            held.Release();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    QString current;
                    bool own = false;
                    ReadCurrentSession(m_pWnd.get(), current, own);
                    return current == saved;
                },
                10000));
            ASSERT_TRUE(IsSessionSaveRunning());
            m.reach(saved);
            TypeInNotes(typed);
            QTest::keyClick(notes, Qt::Key_Return);
            ended = true;
        });
        {
            ZCScriptedDialogs dialogs;
            dialogs.AnswerFileDlg(m_Sessions + "/" + m.name);
            QTest::mouseClick(Button("SaveAsBtn"), Qt::LeftButton);
        }
        m_pApi->SetFileCalls(nullptr);
        held.Release();
        ASSERT_TRUE(ended);
        EXPECT_TRUE(QTest::qWaitFor([&] { return NoteOf(saved) == typed; }, 10000)) << NoteOf(saved).toStdString();
        EXPECT_EQ(NoteOf(previous), before);
        EXPECT_EQ(notes->toPlainText(), typed);
        EXPECT_EQ(m_pPage->GetSessionList().value(m_pPage->GetSelectedRow()), saved);
        previous = saved;
    }
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
}

// The list is filled again when a save ends, whenever that is: when it shows the same note, what
// the user has selected in NOTES to type over stays selected, and the keys typed next replace it.
TEST_F(SessionTabTest, ARefreshThatShowsTheSameNoteKeepsWhatIsSelectedInNotes)
{
    const QString gala = SaveAs("Gala", 0.3);
    tqMixerNS::ZSMixerParamSessionNote record;
    record.m_SessionPath = gala.toUtf8().constData();
    record.m_Note = "doors 19:00";
    ASSERT_EQ(m_pWnd->SetMixerParam(&record), 0);
    SessionSignals window;
    ZCCustomMultiLineTextEdit* notes = ShowWithGalaChosen(window);
    ASSERT_EQ(notes->toPlainText(), "doors 19:00");
    m_pPage->activateWindow();
    notes->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, 5000));
    notes->selectAll();
    emit window.currentSessionChanged(gala, false);
    EXPECT_EQ(notes->textCursor().selectedText(), "doors 19:00");
    QTest::keyClicks(notes, "doors 20:00");
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->toPlainText(), "doors 20:00");
    EXPECT_EQ(NoteOf(gala), "doors 20:00");
}

// The page lies on a dark background: the list, the file details and the note are drawn light.
TEST_F(SessionTabTest, TheListDetailsAndNoteAreDrawnLightOnTheDarkPage)
{
    SaveAs("Gala", 0.3);
    Show();
    ClickRow(0);
    ASSERT_FALSE(m_pPage->GetDetailsArea()->toPlainText().isEmpty());
    const std::pair<const char*, QWidget*> areas[] = {
        {"list", m_pPage->GetListView()}, {"details", m_pPage->GetDetailsArea()}, {"note", m_pPage->GetNotesArea()}};
    for (const auto& area : areas)
    {
        area.second->ensurePolished();
        EXPECT_GE(area.second->palette().color(QPalette::Text).lightness(), 200) << area.first;
    }
}

// What scrolls on the page, the file details and the note as the list, wears the SHOW pages' own
// scroll bar.
TEST_F(SessionTabTest, TheDetailsAndTheNoteWearTheShowPagesScrollBar)
{
    SaveAs("Gala", 0.3);
    Show();
    ClickRow(0);
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    m_pPage->GetDetailsArea()->setPlainText(text);
    // A note of more lines than it shows within the bytes a note keeps.
    m_pPage->GetNotesArea()->setPlainText(QStringLiteral("-\n").repeated(60));
    const std::pair<const char*, QAbstractScrollArea*> areas[] = {{"details", m_pPage->GetDetailsArea()},
                                                                  {"note", m_pPage->GetNotesArea()}};
    for (const auto& area : areas)
    {
        SCOPED_TRACE(area.first);
        ExpectTheShowPagesScrollBar(area.second);
    }
}

// A note typed and ended with Return while a save is written waits for the save, and the console
// says the session changed meanwhile: NOTES keeps showing the note being written, not the note the
// file held before it, and the file then holds it.
TEST_F(SessionTabTest, ANoteTypedDuringASaveStaysShownWhileItWaitsAndReachesItsFile)
{
    const QString gala = SaveAs("Gala", 0.3);
    SessionSignals window;
    ZCCustomMultiLineTextEdit* notes = ShowWithGalaChosen(window);
    ZSHeldCall held;
    std::atomic<int> saves{0};
    HoldSaves(held, saves);
    bool typed = false;
    bool told = false;
    QString shownWhileWaiting;
    // Once the save is held: the note, typed (its Return waits for the note's write).
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, m_pPage.get(), [&] {
        if (typed || saves == 0)
            return;
        typed = true;
        notes->setFocus();
        QTest::keyClicks(notes, "doors");
        QTest::keyClick(notes, Qt::Key_Return);
    });
    // Once the note is ended and waits for the save (the page holds it until the save is done): the
    // word that the session changed, then the save let go.
    QTimer changed;
    QObject::connect(&changed, &QTimer::timeout, m_pPage.get(), [&] {
        if (told || !typed)
            return;
        told = true;
        emit window.currentSessionChanged(gala, false);
        shownWhileWaiting = notes->toPlainText();
        held.Release();
    });
    typing.start(10);
    changed.start(10);
    QTest::mouseClick(Button("SaveBtn"), Qt::LeftButton);
    typing.stop();
    changed.stop();
    m_pApi->SetCommandHandler(eCmdSaveSession, nullptr);
    ASSERT_TRUE(told);
    EXPECT_EQ(shownWhileWaiting, "doors");
    EXPECT_EQ(notes->toPlainText(), "doors");
    // The held note is written once the save's end has been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return NoteOf(gala) == "doors"; }, 5000));
    EXPECT_EQ(notes->toPlainText(), "doors");
    EXPECT_EQ(saves, 1);
}

// A note of the current session ended while its save is written waits for the save, and then goes
// into the current session's file, whichever row the user clicked meanwhile: the clicked row's
// session, whose own note is being typed as the save ends, gets only that note, once it is ended.
TEST_F(SessionTabTest, AHeldNoteGoesIntoTheCurrentSessionsFileWhicheverRowWasClickedMeanwhile)
{
    const QString gala = SaveAs("Gala", 0.3);
    const QString encore = SaveAs("Encore", 0.9);  // current, the first row
    ZCCustomMultiLineTextEdit* notes = ShowAsInTheProgram();
    ASSERT_EQ(m_pPage->GetSessionList().value(m_pPage->GetSelectedRow()), encore);
    ZSHeldCall held;
    std::atomic<int> saves{0};
    HoldSaves(held, saves);
    bool clicked = false;
    QString shownAfterTheClick;
    // Once the save is held: Encore's note typed and ended, then Gala's row clicked and its note
    // typed, not ended, then the save let go.
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, m_pPage.get(), [&] {
        if (clicked || saves == 0)
            return;
        clicked = true;
        TypeInNotes("doors");
        QTest::keyClick(notes, Qt::Key_Return);
        ClickRow(m_pPage->GetSessionList().indexOf(gala));
        shownAfterTheClick = notes->toPlainText();
        TypeInNotes("cue the horns");
        held.Release();
    });
    typing.start(10);
    QTest::mouseClick(Button("SaveBtn"), Qt::LeftButton);
    typing.stop();
    m_pApi->SetCommandHandler(eCmdSaveSession, nullptr);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(shownAfterTheClick, "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return NoteOf(encore) == "doors"; }, 5000)) << NoteOf(encore).toStdString();
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    EXPECT_EQ(NoteOf(gala), "");
    EXPECT_EQ(notes->toPlainText(), "cue the horns");
    EXPECT_EQ(m_pPage->GetSessionList().value(m_pPage->GetSelectedRow()), gala);
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(NoteOf(gala), "cue the horns");
    EXPECT_EQ(NoteOf(encore), "doors");
    EXPECT_EQ(saves, 1);
}

// The word that the session changed comes when a save ends, whenever that is: a note being typed
// then keeps what was typed and the keyboard, and the next keys still reach it.
TEST_F(SessionTabTest, ARefreshWhileANoteIsTypedKeepsItAndTheKeyboard)
{
    const QString gala = SaveAs("Gala", 0.3);
    SessionSignals window;
    ZCCustomMultiLineTextEdit* notes = ShowWithGalaChosen(window);
    notes->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, 5000));
    QTest::keyClicks(notes, "doors");
    emit window.currentSessionChanged(gala, false);
    EXPECT_TRUE(notes->hasFocus());
    EXPECT_EQ(notes->toPlainText(), "doors");
    QTest::keyClicks(QApplication::focusWidget(), " 19:00");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(notes->toPlainText(), "doors 19:00");
    EXPECT_EQ(NoteOf(gala), "doors 19:00");
    // Also while another window has the keyboard for a moment (a wait): NOTES keeps the window's.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pPage->isActiveWindow(); }, 5000));
    emit window.currentSessionChanged(gala, false);
    EXPECT_EQ(m_pPage->focusWidget(), notes);
    other.hide();
    // Once ended, the note shown is the file's again, whichever changed it.
    tqMixerNS::ZSMixerParamSessionNote elsewhere;
    elsewhere.m_SessionPath = gala.toUtf8().constData();
    elsewhere.m_Note = "set elsewhere";
    ASSERT_EQ(m_pWnd->SetMixerParam(&elsewhere), 0);
    emit window.currentSessionChanged(gala, false);
    EXPECT_EQ(notes->toPlainText(), "set elsewhere");
}

// While a note is typed for a session that is not the current one, a refresh (the console's word
// that the session changed, another road's file listed on top of the rows) keeps the row of the
// note's session selected with its details, and Return writes the note into that file only.
TEST_F(SessionTabTest, ARefreshWhileANoteIsTypedKeepsTheRowOfItsSessionSelected)
{
    const QString gala = SaveAs("Gala", 0.3);
    const QString encore = SaveAs("Encore", 0.9);  // current, the first row
    ZCCustomMultiLineTextEdit* notes = ShowAsInTheProgram();
    const struct
    {
        const char* name;
        std::function<void()> refresh;
    } refreshes[] = {
        {"the session changed", [&] { emit m_Events.currentSessionChanged(encore, false); }},
        {"a file listed on top", [&] { AddToRecentFileList(m_Sessions + "/Other.qrv"); }},
    };
    for (const auto& r : refreshes)
    {
        SCOPED_TRACE(r.name);
        ClickRow(m_pPage->GetSessionList().indexOf(gala));
        const QString typed = QString("doors, ") + r.name;
        TypeInNotes(typed);
        r.refresh();
        const int galaRow = m_pPage->GetSessionList().indexOf(gala);
        EXPECT_EQ(m_pPage->GetSelectedRow(), galaRow);
        const QModelIndexList selected = m_pPage->GetListView()->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0].row(), galaRow);
        EXPECT_TRUE(m_pPage->GetDetailsArea()->toPlainText().startsWith("Gala\n"))
            << m_pPage->GetDetailsArea()->toPlainText().toStdString();
        EXPECT_EQ(notes->toPlainText(), typed);
        QTest::keyClick(notes, Qt::Key_Return);
        EXPECT_EQ(NoteOf(gala), typed);
        EXPECT_EQ(NoteOf(encore), "");
    }
}

// A note typed and not yet ended when a save starts is ended first: written into the file of the
// session it was typed for before the save is sent, so that the save keeps it, also when the save
// gives the session another file.
TEST_F(SessionTabTest, ANoteNotEndedWhenASaveStartsIsWrittenBeforeTheSave)
{
    const struct
    {
        const char* button;
        const char* session;
        const char* savedAs;  // nullptr: the save keeps the session's file
        int command;
    } saves[] = {
        {"SaveBtn", "Gala", nullptr, eCmdSaveSession},
        {"SaveAsBtn", "Gig", "Encore", eCmdSaveSessionAs},
    };
    for (const auto& save : saves)
    {
        SCOPED_TRACE(save.button);
        const QString session = SaveAs(save.session, 0.3);
        ZCCustomMultiLineTextEdit* notes = ShowAsInTheProgram();
        ASSERT_EQ(m_pPage->GetSessionList().value(m_pPage->GetSelectedRow()), session);
        TypeInNotes("doors");
        m_pApi->ClearCalls();
        {
            ZCScriptedDialogs dialogs;
            if (save.savedAs)
                dialogs.AnswerFileDlg(m_Sessions + "/" + save.savedAs);
            // Started with the keyboard still in NOTES, as a shortcut starts it: a click would end
            // the note as the keyboard leaves, before the save.
            Button(save.button)->click();
        }
        QStringList files{session};
        if (save.savedAs)
            files << m_Sessions + "/" + save.savedAs + ".qrv";
        for (const QString& file : files)
            EXPECT_TRUE(QTest::qWaitFor([&] { return NoteOf(file) == "doors"; }, 5000)) << file.toStdString();
        const std::vector<ZSSimCall> calls = m_pApi->Calls();
        auto first = [&](ZSSimCall::ZERoad road, int id) {
            return std::find_if(calls.begin(), calls.end(),
                                [&](const ZSSimCall& call) { return call.m_Road == road && call.m_Id == id; });
        };
        const auto written = first(ZSSimCall::eSet, tqMixerNS::eMixerParamType_SessionNote);
        const auto sent = first(ZSSimCall::eCommand, save.command);
        ASSERT_NE(written, calls.end());
        ASSERT_NE(sent, calls.end());
        EXPECT_LT(written - calls.begin(), sent - calls.begin()) << "the note is written after the save";
        EXPECT_EQ(notes->toPlainText(), "doors");
    }
}

// A click on the page ends a note typed in NOTES from within the click's press, and the note's write
// waits for the console while the window's events are served: the click's release, which the window
// system has queued behind the press by then, still reaches what was clicked. Each button and the
// list, clicked once right after a note, does what it says, and the note is kept; so too when the
// note is refused and a box says so before the click goes on.
TEST_F(SessionTabTest, OneClickRightAfterANoteDoesWhatItSaysAndTheNoteIsKept)
{
    SaveAs("Gala", 0.3);
    const struct
    {
        const char* what;
        const char* button;  // nullptr: the second row of the list
        bool noteRefused;
    } clicks[] = {
        {"SAVE", "SaveBtn", false},
        {"SAVE AS", "SaveAsBtn", false},
        {"LOAD", "LoadBtn", false},
        {"another row of the list", nullptr, false},
        {"SAVE after a refused note", "SaveBtn", true},
    };
    int made = 0;
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.what);
        // The current session first in the list, its row chosen; another second.
        const QString session = SaveAs("Gig" + QString::number(++made), 0.6);
        ShowAsInTheProgram();
        ASSERT_EQ(m_pPage->GetSessionList().value(m_pPage->GetSelectedRow()), session);
        const QString second = m_pPage->GetSessionList().value(1);
        ASSERT_FALSE(second.isEmpty());
        const QString kept = NoteOf(session);
        const QString typed = QStringLiteral("doors before ") + click.what;
        TypeInNotes(typed);
        if (click.noteRefused)
            m_pApi->FailSet(tqMixerNS::eMixerParamType_SessionNote, -5);
        m_pApi->ClearCalls();
        const QString savedAs = m_Sessions + "/Encore" + QString::number(made) + ".qrv";
        {
            ZCScriptedDialogs dialogs;
            if (click.noteRefused)
                dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
            if (click.button == QLatin1String("SaveAsBtn"))
                dialogs.AnswerFileDlg(savedAs.chopped(4));
            if (click.button)
            {
                ASSERT_TRUE(ClickWithItsReleaseQueued(Button(click.button)));
            }
            else
            {
                QTableView* view = m_pPage->GetListView();
                ASSERT_TRUE(
                    ClickWithItsReleaseQueued(view->viewport(), view->visualRect(view->model()->index(1, 0)).center()));
            }
            const auto sent = [this](int command) {
                for (const ZSSimCall& call : m_pApi->Calls())
                    if (call.m_Road == ZSSimCall::eCommand && call.m_Id == command)
                        return true;
                return false;
            };
            if (click.button == QLatin1String("SaveBtn"))
                EXPECT_TRUE(QTest::qWaitFor([&] { return sent(eCmdSaveSession); }, 5000)) << "nothing saved";
            else if (click.button == QLatin1String("SaveAsBtn"))
                EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(savedAs); }, 5000)) << "nothing saved as";
            else if (click.button == QLatin1String("LoadBtn"))
                EXPECT_TRUE(QTest::qWaitFor([&] { return sent(eCmdLoadSession); }, 5000)) << "nothing loaded";
            else
                EXPECT_TRUE(QTest::qWaitFor([&] { return m_pPage->GetSelectedRow() == 1; }, 5000))
                    << "the row was not chosen";
            EXPECT_EQ(dialogs.MsgBoxes().size(), click.noteRefused ? 1u : 0u);
        }
        m_pApi->FailSet(tqMixerNS::eMixerParamType_SessionNote, 0);
        EXPECT_EQ(NoteOf(session), click.noteRefused ? kept : typed);
        if (!click.button)
        {
            EXPECT_EQ(m_pPage->GetDetailsArea()->toPlainText().split('\n').value(0),
                      QFileInfo(second).completeBaseName());
        }
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    }
}

// A note ended while a save is written waits for the save's end; when a second save has started by
// then, the note waits for that one too, and goes into the file the session has after it.
TEST_F(SessionTabTest, AHeldNoteWaitsForASecondSaveAndGoesIntoTheFileItGives)
{
    const QString gala = SaveAs("Gala", 0.3);
    const QString encore = m_Sessions + "/Encore.qrv";
    ZCCustomMultiLineTextEdit* notes = ShowAsInTheProgram();
    ZSHeldCall held;
    std::atomic<int> saves{0};
    HoldSaves(held, saves);
    // The second save's file write waits until what was queued before it has been served: the
    // session stays in its old file meanwhile.
    ZCHeldWrites secondWrites;
    bool typed = false;
    int secondSave = 1;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, m_pPage.get(), [&] {
        if (typed || saves == 0)
            return;
        typed = true;
        // Waiting for the first save's end before the note is: the second save starts first.
        WhenNoSaveRuns(m_pPage.get(), [&] {
            m_pApi->SetFileCalls(&secondWrites);
            QTimer::singleShot(0, [&secondWrites] { secondWrites.Release(); });
            secondSave = SaveAsByAnotherRoad("Encore");
        });
        TypeInNotes("doors");
        QTest::keyClick(notes, Qt::Key_Return);
        held.Release();
    });
    typing.start(10);
    QTest::mouseClick(Button("SaveBtn"), Qt::LeftButton);
    typing.stop();
    m_pApi->SetCommandHandler(eCmdSaveSession, nullptr);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return secondSave != 1; }, 10000));
    m_pApi->SetFileCalls(nullptr);
    secondWrites.Release();
    ASSERT_EQ(secondSave, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return NoteOf(encore) == "doors"; }, 10000)) << NoteOf(encore).toStdString();
    EXPECT_EQ(NoteOf(gala), "");
    EXPECT_EQ(notes->toPlainText(), "doors");
    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
}

// A note ended while another road saves the session under a new name, with the page hidden before
// the save ends (the user went to another page), goes into the new file, and NOTES is that file's
// note from then on: when the file's note changes, the page shows the change.
TEST_F(SessionTabTest, AHeldNoteWrittenWhileThePageIsHiddenLeavesNotesOnTheNewFile)
{
    const QString gala = SaveAs("Gala", 0.3);
    const QString encore = m_Sessions + "/Encore.qrv";
    ZCCustomMultiLineTextEdit* notes = ShowAsInTheProgram();
    ZCHeldWrites held;
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    m_pApi->SetFileCalls(&held);
    bool typed = false;
    QTimer::singleShot(0, m_pPage.get(), [&] {
        // The save as runs, its file being written.
        const bool reached = QTest::qWaitFor([&] { return held.Reached(); }, 10000);
        TypeInNotes("doors");
        QTest::keyClick(notes, Qt::Key_Return);
        m_pPage->hide();
        held.Release();
        typed = reached;
    });
    const int saved = SaveAsByAnotherRoad("Encore");
    m_pApi->SetFileCalls(nullptr);
    held.Release();
    ASSERT_TRUE(typed);
    ASSERT_EQ(saved, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return NoteOf(encore) == "doors"; }, 10000)) << NoteOf(encore).toStdString();
    EXPECT_EQ(NoteOf(gala), "");

    Show();
    EXPECT_EQ(m_pPage->GetSessionList().value(m_pPage->GetSelectedRow()), encore);
    EXPECT_EQ(notes->toPlainText(), "doors");
    tqMixerNS::ZSMixerParamSessionNote elsewhere;
    elsewhere.m_SessionPath = encore.toUtf8().constData();
    elsewhere.m_Note = "set elsewhere";
    ASSERT_EQ(m_pWnd->SetMixerParam(&elsewhere), 0);
    emit m_Events.currentSessionChanged(encore, false);
    EXPECT_EQ(notes->toPlainText(), "set elsewhere");
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
}

// While a save is written, the page's save and load buttons, and a name typed into the list, are
// told so and do nothing: no second save runs inside the first, no dialog opens, and no file is
// renamed under the save.
TEST_F(SessionTabTest, ThePagesSaveAndLoadButtonsDuringASaveAreToldAndStartNothing)
{
    const QString gala = SaveAs("Gala", 0.3);
    Show();
    ClickRow(0);
    const QString told =
        "The session is being saved to " + gala + ".\nWait until the save has ended, then try again: nothing was done.";
    const struct
    {
        const char* name;
        std::function<void()> act;
    } acts[] = {
        {"SaveBtn", [this] { QTest::mouseClick(Button("SaveBtn"), Qt::LeftButton); }},
        {"SaveAsBtn", [this] { QTest::mouseClick(Button("SaveAsBtn"), Qt::LeftButton); }},
        {"SaveTemplateBtn", [this] { QTest::mouseClick(Button("SaveTemplateBtn"), Qt::LeftButton); }},
        {"LoadBtn", [this] { QTest::mouseClick(Button("LoadBtn"), Qt::LeftButton); }},
        {"rename", [this] { Rename(0, "Gig 2"); }},
    };
    for (const auto& a : acts)
    {
        SCOPED_TRACE(a.name);
        ZSHeldCall held;
        std::atomic<int> saves{0};
        HoldSaves(held, saves);
        ZCScriptedDialogs dialogs;
        dialogs.AnswerMsgBox(eMsgBoxBtnOk);
        m_pApi->ClearCalls();
        bool clicked = false;
        // Once the first save is held: the button; the save is let go only after it was pressed,
        // so that a second save started by it would run inside the first.
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, m_pPage.get(), [&] {
            if (clicked || saves == 0)
                return;
            clicked = true;
            a.act();
        });
        QTimer letGo;
        QObject::connect(&letGo, &QTimer::timeout, m_pPage.get(), [&] {
            if (clicked)
                held.Release();
        });
        press.start(10);
        letGo.start(10);
        QTest::mouseClick(Button("SaveBtn"), Qt::LeftButton);
        press.stop();
        letGo.stop();
        m_pApi->SetCommandHandler(eCmdSaveSession, nullptr);
        ASSERT_TRUE(clicked);
        EXPECT_EQ(saves, 1);
        for (const ZSSimCall& call : m_pApi->Calls())
            EXPECT_FALSE(call.m_Road == ZSSimCall::eCommand && call.m_Id != eCmdSaveSession) << "command " << call.m_Id;
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text, told);
        EXPECT_TRUE(dialogs.FileDlgs().empty());
        EXPECT_FALSE(IsSessionSaveRunning());
        EXPECT_TRUE(QFile::exists(gala));
        EXPECT_FALSE(QFile::exists(m_Sessions + "/Gig 2.qrv"));
        EXPECT_EQ(m_pPage->GetListView()->model()->index(0, 0).data().toString(), "Gala");
    }
}

TEST(SessionTabRename, PathsOfARename)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Gig 2", "/shows/Gig 2.qrv"},
        {"Gig.2", "/shows/Gig.2.qrv"},
        {"../x", ""},
        {"x/..", ""},
        {"a\\b", ""},
        {"", ""},
        {".", ""},
        {"tab\there", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ZCSessionTab::RenamedPath("/shows/Gig 1.qrv", row.first), row.second) << row.first;
    // A file name without a dot: the whole name is replaced and no extension is added.
    EXPECT_EQ(ZCSessionTab::RenamedPath("/shows/Gig", "Show"), "/shows/Show");
}

// The bytes a new name may take: the record's 127 less the folder and extension the rename keeps,
// counted in UTF-8; none at all (the name field unlimited, the rename refused with its reason) for
// a path past the 127 already.
TEST(SessionTabRename, TheRoomOfANewName)
{
    const QString whole = "/shows/" + QString(116, QLatin1Char('x')) + ".qrv";  // 127 bytes
    const std::pair<QString, std::size_t> rows[] = {
        {"/shows/Gig 1.qrv", 116u},
        {QString::fromUtf8("/sh\xc3\xb6ws/Gig 1.qrv"), 115u},  // the folder's ö takes two
        {"/shows/Gig", 120u},
        {"/shows/Gig.1.qrv", 116u},
        {whole, 116u},  // its name fills the room
        {"/shows/x" + whole.mid(7), ZCWholeCharacterRoom::kNoBytes},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ZCSessionTab::RenameRoom(row.first), row.second) << row.first.toStdString();
}

TEST_F(SessionTabTest, ClearAsksAndOnlyOkEmptiesTheList)
{
    SaveAs("Gala", 0.3);
    Show();
    for (int answer : {eMsgBoxBtnCancel, eMsgBoxBtnOk})
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerMsgBox(answer);
        QTest::mouseClick(Button("ClearBtn"), Qt::LeftButton);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].captions, (QStringList{"Ok", "Cancel"}));
        EXPECT_EQ(dialogs.MsgBoxes()[0].defaultIndex, 1);
        EXPECT_EQ(GetRecentFileList().isEmpty(), answer == eMsgBoxBtnOk);
        EXPECT_EQ(m_pPage->GetSessionList().isEmpty(), answer == eMsgBoxBtnOk);
    }
    EXPECT_FALSE(Button("LoadBtn")->isEnabled());
}

// A window that keeps its scenes' names itself: the name a rename from the page sends is the name
// the scene has.
class ZCNamedScenesWnd : public ZCSessionLinkedWnd
{
public:
    ZCNamedScenesWnd(ZCRx_App* link, QStringList names) : ZCSessionLinkedWnd(link), m_Names(std::move(names)) {}
    void GetScenesList(std::vector<SceneListEntry>& scenes) override
    {
        scenes.clear();
        for (int i = 0; i < m_Names.size(); ++i)
        {
            SceneListEntry entry;
            entry.m_nSceneIndex = i;
            entry.m_strName = m_Names[i];
            scenes.push_back(entry);
        }
    }
    int GetSceneCount() override { return m_Names.size(); }
    void GetSceneName(int scene, QString& name) override { name = m_Names.value(scene); }
    int GetSceneRecalledIndex() override { return -1; }
    int RenameScene(int scene, const QString& name) override
    {
        m_Names[scene] = name;
        return 0;
    }

    QStringList m_Names;
};

// A double-click as the window system brings it: a click, then the second press as a double-click.
void DoubleClick(QWidget* widget, const QPoint& at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

enum class ZETypedField
{
    SessionNote,
    SessionName,
    SceneName,
};

// A paste into a field of the SHOW pages, as the user makes it (a click into the note or a
// double-click on a name's cell, keys to the place, Ctrl+V from the clipboard, Return), takes
// what fits of it in whole characters and keeps the text around it; a key at the limit is refused.
// What reaches the session file or the scene is the text the field kept, without a refusal.
TEST_F(SessionTabTest, APasteIntoAFieldTakesWhatFitsAndKeepsTheTextAroundIt)
{
    // The sessions in a folder whose path has 80 bytes with its "/": beside it and ".qrv" a name
    // has 43 of the record's 127.
    const int pad = 80 - static_cast<int>((m_Sessions + "/").toUtf8().size()) - 1;
    ASSERT_GT(pad, 0) << "the test's home is too deep";
    const QString padded = QString(pad, QLatin1Char('p'));
    ASSERT_TRUE(QDir(m_Sessions).mkpath(padded));
    const QString folder = m_Sessions + "/" + padded;
    const QString x127(127, QLatin1Char('x'));
    const QString x43(43, QLatin1Char('x'));
    const QString e17(17, QChar(0x00e9));                         // two bytes each
    const QString euro = QString(QChar(0x20ac));                  // three bytes
    const QString flag = QStringLiteral("\U0001F1EB\U0001F1F7");  // eight bytes, four a half
    const struct
    {
        const char* what;
        ZETypedField field;
        QString held;
        int cursor;  // in characters from the start
        QString paste;
        QString typed;
        QString kept;
    } cases[] = {
        {"a note pasted before its text", ZETypedField::SessionNote, "Band arrives 17:30", 0,
         QString(1100, QLatin1Char('x')), QString(), QString(109, QLatin1Char('x')) + "Band arrives 17:30"},
        {"a key into a note at the limit", ZETypedField::SessionNote, x127, 5, QString(), "y", x127},
        // 4 + 34 bytes: the flag's first half would fit in the 5 left, the flag does not.
        {"a session's name pasted past its room", ZETypedField::SessionName, "Gala", 2, e17 + flag + "Z", QString(),
         "Ga" + e17 + "la"},
        {"a key into a session's name at the limit", ZETypedField::SessionName, x43, 10, QString(), "y", x43},
        {"a scene's name pasted past its bytes", ZETypedField::SceneName, "Opener", 0, euro.repeated(50), QString(),
         euro.repeated(40) + "Opener"},
        {"a key into a scene's name at the limit", ZETypedField::SceneName, euro.repeated(42) + "x", 42, QString(), "y",
         euro.repeated(42) + "x"},
    };
    int made = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ZCNamedScenesWnd> scenesWnd;
        std::unique_ptr<ZCScenesTab> scenes;
        QString path;
        QPointer<QWidget> field;
        const bool line = c.field != ZETypedField::SessionNote;
        if (c.field == ZETypedField::SceneName)
        {
            scenesWnd = std::make_unique<ZCNamedScenesWnd>(m_pRx, QStringList{"Soundcheck", c.held});
            scenes = std::make_unique<ZCScenesTab>(scenesWnd.get(), nullptr);
            scenes->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(scenes.get()));
            QTableView* table = scenes->GetSceneTableView();
            DoubleClick(table->viewport(), table->visualRect(table->model()->index(1, 2)).center());
            field = table->viewport()->findChild<QLineEdit*>();
        }
        else
        {
            const QString name = c.field == ZETypedField::SessionName ? c.held : "Notes " + QString::number(made++);
            path = SaveAs(padded + "/" + name, 0.3);
            ASSERT_EQ(path, folder + "/" + name + ".qrv");
            if (c.field == ZETypedField::SessionNote)
            {
                tqMixerNS::ZSMixerParamSessionNote note;
                note.m_SessionPath = path.toUtf8().constData();
                note.m_Note = c.held.toUtf8().constData();
                ASSERT_EQ(m_pWnd->SetMixerParam(&note), 0);
            }
            m_pPage = std::make_unique<ZCSessionTab>(m_pWnd.get(), nullptr);
            Show();
            ASSERT_EQ(m_pPage->GetSessionList().value(0), path);
            QTableView* view = m_pPage->GetListView();
            const QPoint row = view->visualRect(view->model()->index(0, 0)).center();
            if (line)
            {
                DoubleClick(view->viewport(), row);
                field = view->viewport()->findChild<QLineEdit*>();
            }
            else
            {
                ClickRow(0);
                field = m_pPage->GetNotesArea();
                m_pPage->activateWindow();
                QTest::mouseClick(m_pPage->GetNotesArea()->viewport(), Qt::LeftButton);
            }
        }
        ASSERT_FALSE(field.isNull());
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
        const auto text = [&] {
            return line ? qobject_cast<QLineEdit*>(field)->text() : qobject_cast<QTextEdit*>(field)->toPlainText();
        };
        ASSERT_EQ(text(), c.held);

        // A refusal would show a box: none is scripted, and one fails the case. (Made after the
        // save above, whose own script ends every script.)
        ZCScriptedDialogs dialogs;
        QTest::keyClick(field, Qt::Key_Home, line ? Qt::NoModifier : Qt::ControlModifier);
        for (int i = 0; i < c.cursor; ++i)
            QTest::keyClick(field, Qt::Key_Right);
        if (!c.paste.isEmpty())
        {
            QApplication::clipboard()->setText(c.paste);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(text().toStdString(), c.kept.toStdString());
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();

        EXPECT_TRUE(dialogs.MsgBoxes().empty());
        switch (c.field)
        {
        case ZETypedField::SessionNote:
            EXPECT_EQ(NoteOf(path).toStdString(), c.kept.toStdString());
            break;
        case ZETypedField::SessionName:
        {
            const QString renamed = folder + "/" + c.kept + ".qrv";
            EXPECT_TRUE(QFile::exists(renamed));
            EXPECT_EQ(QFile::exists(path), renamed == path);
            EXPECT_EQ(GetRecentFileList().value(0), renamed);
            break;
        }
        case ZETypedField::SceneName:
            EXPECT_EQ(scenesWnd->m_Names, (QStringList{"Soundcheck", c.kept}));
            break;
        }
    }
}

}  // namespace
