// The SCENES page against the simulated console: what the page shows and enables for each list
// and selection, the hot slots, notes and the MIDI switch, and every scene action, read back from
// the console afterwards, with the bytes each action sends and the lines it logs.
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTextCursor>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "consolesceneswnd.h"
#include "inputdlgdriver.h"
#include "showtabtestsupport.h"
#include "simconsoletestsupport.h"
#include "zccustommultilinetextedit.h"
#include "zcformcomparison.h"
#include "zcgoldenscenecommand.h"
#include "zcimagecontrast.h"
#include "zcmainwndevents.h"
#include "zcmodaldriver.h"
#include "zcrecallsafetab.h"
#include "zcscenestab.h"
#include "zcscoperecallsafecommon.h"
#include "zcscripteddialogs.h"
#include "zcsectiontable.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamscope.h"
#include "zsmixerparamsurfacestatus.h"

using namespace tqMixerNS;

namespace {

// A console of `count` scenes named S1, S2, ...; recalled -1 for none.
std::string Scenes(int count, int recalled, int deleteWarning = 0, const std::string& hot = std::string())
{
    std::string text = "fixture: 1\nscenes:\n  recalled: " + std::to_string(recalled) +
                       "\n  delete_warning: " + std::to_string(deleteWarning) + "\n";
    if (!hot.empty())
        text += "  hot: " + hot + "\n";
    text += count == 0 ? "  list: []\n" : "  list:\n";
    for (int i = 1; i <= count; ++i)
        text += "    - {name: S" + std::to_string(i) + "}\n";
    return text;
}

using ZCScenesPageWnd = ZCConsoleScenesWnd;

class ScenesPage : public ZCSimConsoleTest
{
protected:
    void TearDown() override
    {
        m_pPage.reset();
        m_pEvents.reset();
        m_pWnd.reset();
        ZCSimConsoleTest::TearDown();
    }
    // The console runs a MIDI surface driver with that status text when one is given.
    void Start(const std::string& fixture, const std::string& midi = std::string())
    {
        m_pApi->UseFixtureText(midi.empty() ? fixture : fixture + "surfaces: {MIDI: \"" + midi + "\"}\n");
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        m_pWnd = std::make_unique<ZCScenesPageWnd>(m_pRx);
        m_pPage = std::make_unique<ZCScenesTab>(m_pWnd.get(), nullptr);
        m_pPage->show();
        m_pWnd->m_Commands.clear();
    }
    // The page hears the window's scene signals, which Deliver() emits for what the console
    // notified, in the console's order, as the window's notification road does.
    void StartHearingTheConsole(const std::string& fixture)
    {
        m_pApi->UseFixtureText(fixture);
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        m_pWnd = std::make_unique<ZCScenesPageWnd>(m_pRx);
        m_pEvents = std::make_unique<ZCMainWndEvents>();
        m_pPage = std::make_unique<ZCScenesTab>(m_pWnd.get(), m_pEvents.get());
        m_pPage->show();
        Deliver();
        m_pWnd->m_Commands.clear();
    }
    // With reportFirst the recalled index of each batch goes before its list, as a console might
    // send them.
    void Deliver(bool reportFirst = false)
    {
        ASSERT_TRUE(m_pApi->Flush(std::chrono::duration_cast<std::chrono::milliseconds>(kWait)));
        std::vector<ZSReceived> received = m_Client.Received();
        m_Client.Clear();
        const auto typeOf = [](const ZSReceived& r) { return r.m_Kind == eMixerStructKind_Param ? r.m_Type : -1; };
        if (reportFirst)
            std::stable_partition(received.begin(), received.end(),
                                  [&](const ZSReceived& r) { return typeOf(r) == eMixerParamType_SceneRecalledIndex; });
        for (const ZSReceived& r : received)
        {
            if (typeOf(r) == eMixerParamType_ScenesList)
                emit m_pEvents->sceneListChanged();
            else if (typeOf(r) == eMixerParamType_SceneRecalledIndex)
                emit m_pEvents->currentSceneChanged(r.m_Value);
            else if (typeOf(r) == eMixerParamType_SceneOpUndoNum)
                emit m_pEvents->sceneUndoCount(r.m_Value);
        }
    }
    int PastesSent() const
    {
        const std::vector<int32_t> types = m_pWnd->CommandTypes();
        return static_cast<int>(std::count(types.begin(), types.end(), eMixerCommandType_PasteScenes));
    }
    ZCSceneTableView* Table() { return m_pPage->GetSceneTableView(); }
    QWidget* Rows() { return Table()->viewport(); }
    static QPoint RowCentre(int row) { return QPoint(100, row * 30 + 15); }
    // A click on a row as the user does it; Ctrl adds the row to the selection.
    void Click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(Rows(), Qt::LeftButton, mods, RowCentre(row));
    }
    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A drag of the selected rows through the window, as the window system brings the pointer: the
    // press on `from`, moves with the button held over `over` onto `to`, then the drop there and the
    // release. Answers the selection as the press and the moves left it (a drag sweeps no rows).
    std::set<int> DragSelection(int from, int over, int to)
    {
        QWindow* window = m_pPage->window()->windowHandle();
        if (window == nullptr)
        {
            ADD_FAILURE() << "the page has no window to drag in";
            return {};
        }
        const auto inWindow = [this](int row) { return Rows()->mapTo(m_pPage->window(), RowCentre(row)); };
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow(from));
        QTest::mouseMove(window, inWindow(over));
        QTest::mouseMove(window, inWindow(to));
        const std::set<int> moved = ZCSceneTableView::GetSelectedRowSet(Table());
        std::unique_ptr<QMimeData> dragged(
            m_pPage->GetSceneTableModel()->mimeData(Table()->selectionModel()->selectedIndexes()));
        QDragEnterEvent enter(RowCentre(to), Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Rows(), &enter);
        QDragMoveEvent overTo(RowCentre(to), Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Rows(), &overTo);
        QDropEvent drop(RowCentre(to), Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Rows(), &drop);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow(to));
        Deliver();
        return moved;
    }
    std::vector<std::string> Names()
    {
        std::vector<SceneListEntry> scenes;
        m_pWnd->GetScenesList(scenes);
        std::vector<std::string> names;
        for (const SceneListEntry& s : scenes)
            names.push_back(s.m_strName.toStdString());
        return names;
    }
    ZSAuiHotScens Hot()
    {
        ZSMixerParamHotScene hot;
        EXPECT_EQ(m_pRx->GetMixerParam(&hot), 0);
        return hot.m_HotScenes;
    }
    // The texts logged in the scene-actions area.
    std::vector<std::string> ActionLog(const tqTarnoV12_3_0_112::Utils::ZCLogCapture& log)
    {
        std::vector<std::string> lines;
        for (const auto& r : log.Records())
            if (r.m_Text.rfind("Show > Snapshots: ", 0) == 0)
                lines.push_back(r.m_Text.substr(18));
        return lines;
    }
    const ZSMixerCommandScenesOperation& LastList()
    {
        return *reinterpret_cast<const ZSMixerCommandScenesOperation*>(m_pWnd->m_Commands.back().data());
    }
    std::vector<int> Entries(const ZSMixerCommandScenesOperation& list)
    {
        std::vector<int> scenes;
        for (int i = 0; i < list.GetNumEntries(); ++i)
            scenes.push_back(list.m_Entries[i].m_SceneIndex);
        return scenes;
    }

    std::unique_ptr<ZCScenesPageWnd> m_pWnd;
    std::unique_ptr<ZCMainWndEvents> m_pEvents;
    std::unique_ptr<ZCScenesTab> m_pPage;
};

}  // namespace

TEST_F(ScenesPage, AnEmptyListLeavesOnlyStoreAndNewToUse)
{
    Start(Scenes(0, -1));
    EXPECT_EQ(m_pPage->GetSceneTableModel()->rowCount(), 0);
    EXPECT_EQ(m_pPage->GetSelectedScene(), -1);
    EXPECT_TRUE(m_pPage->GetStoreSceneButton()->isEnabled());
    EXPECT_TRUE(m_pPage->GetNewSceneButton()->isEnabled());
    for (QPushButton* b :
         {m_pPage->GetRecallSceneButton(), m_pPage->GetCopySceneButton(), m_pPage->GetDeleteSceneButton(),
          m_pPage->GetPasteSceneButton(), m_pPage->GetUndoSceneButton()})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(m_pPage->GetHotScenesComboBox()->isEnabled());
}

TEST_F(ScenesPage, WithNothingRecalledTheLastSceneIsSelectedAndAShorterListMovesTheSelection)
{
    Start(Scenes(5, -1));
    QSignalSpy selected(m_pPage.get(), &ZCScenesTabBase::selectedSceneChanged);
    m_pPage->RefreshSceneList();
    EXPECT_EQ(m_pPage->GetSelectedScene(), 4);
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_EQ(selected.back().at(0).toInt(), 4);
    EXPECT_EQ(m_pPage->GetScopeFrame()->GetSelectedScene(), 4);  // the scope follows
    EXPECT_TRUE(m_pPage->GetRecallSceneButton()->isEnabled());
    EXPECT_TRUE(m_pPage->GetHotScenesComboBox()->isEnabled());

    ASSERT_EQ(m_pWnd->m_Scenes.DeleteScenes({3, 4}), 0);
    m_pPage->RefreshSceneList();  // the list notification's work
    EXPECT_EQ(m_pPage->GetSceneTableModel()->rowCount(), 3);
    EXPECT_EQ(m_pPage->GetSelectedScene(), 2);
}

TEST_F(ScenesPage, TwoSelectedRowsDisableTheOneSceneControlsAndKeepTheSelectedScene)
{
    Start(kFiveScenesFixture);
    ASSERT_EQ(m_pWnd->m_Scenes.SetSceneNote(2, QStringLiteral("opener note")), 0);
    m_pPage->RefreshSceneList();
    EXPECT_EQ(m_pPage->GetNotesEditor()->toPlainText(), QStringLiteral("opener note"));
    Click(0);
    Click(1, Qt::ControlModifier);
    EXPECT_EQ(m_pPage->GetSelectedScene(), 0);
    EXPECT_FALSE(m_pPage->GetStoreSceneButton()->isEnabled());
    EXPECT_FALSE(m_pPage->GetRecallSceneButton()->isEnabled());
    EXPECT_FALSE(m_pPage->GetHotScenesComboBox()->isEnabled());
    EXPECT_EQ(m_pPage->GetHotScenesComboBox()->currentIndex(), 0);
    EXPECT_TRUE(m_pPage->GetNotesEditor()->toPlainText().isEmpty());
    EXPECT_TRUE(m_pPage->GetCopySceneButton()->isEnabled());
    EXPECT_TRUE(m_pPage->GetDeleteSceneButton()->isEnabled());
}

TEST_F(ScenesPage, AHotSlotChoiceMovesTheSceneAndNoneEmptiesEverySlotOfIt)
{
    Start(Scenes(9, 7, 0, "[4, 7, -1, -1, -1, -1, -1, 7]"));
    QComboBox* combo = m_pPage->GetHotScenesComboBox();
    ASSERT_TRUE(combo->isEnabled());
    EXPECT_EQ(combo->currentIndex(), 8);  // the highest slot holding the scene
    auto* items = qobject_cast<QStandardItemModel*>(combo->model());
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(items->item(1)->isEnabled());  // slot 0 holds scene 4
    EXPECT_TRUE(items->item(3)->isEnabled());

    emit combo->activated(3);
    const ZSAuiHotScens moved = Hot();
    EXPECT_EQ(moved[0], 4);
    EXPECT_EQ(moved[1], -1);
    EXPECT_EQ(moved[2], 7);
    EXPECT_EQ(moved[7], -1);

    emit combo->activated(0);
    for (int32_t slot : Hot())
        EXPECT_NE(slot, 7);
    EXPECT_EQ(Hot()[0], 4);
}

TEST_F(ScenesPage, ReturnInTheNotesWritesOnlyAChangedNote)
{
    Start(kFiveScenesFixture);
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("cue the horns"));
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(m_pWnd->GetSceneNote(2), QStringLiteral("cue the horns"));

    // Someone else changes the note; Return on the unchanged editor writes nothing over it.
    ASSERT_EQ(m_pWnd->m_Scenes.SetSceneNote(1, QStringLiteral("theirs")), 0);
    Click(1);
    ASSERT_EQ(notes->toPlainText(), QStringLiteral("theirs"));
    ASSERT_EQ(m_pWnd->m_Scenes.SetSceneNote(1, QStringLiteral("newer")), 0);
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(m_pWnd->GetSceneNote(1), QStringLiteral("newer"));
}

// Whatever moves the row highlight (a right-click, a key, a click), the notes show the highlighted
// scene's note and typing goes to that scene; with two rows highlighted typing goes nowhere.
TEST_F(ScenesPage, TheNotesShowAndWriteTheSceneTheHighlightIsOn)
{
    const struct
    {
        const char* name;
        std::function<void()> move;  // from row 0 to row 3
    } cases[] = {
        {"right-click", [this] { QTest::mouseClick(Rows(), Qt::RightButton, Qt::NoModifier, RowCentre(3)); }},
        {"arrow keys",
         [this] {
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(Table(), Qt::Key_Down);
         }},
        {"left click", [this] { Click(3); }},
    };
    Start(Scenes(4, 0));
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
    for (const auto& c : cases)
    {
        ASSERT_EQ(m_pWnd->m_Scenes.SetSceneNote(0, QStringLiteral("doors 19:00")), 0);
        ASSERT_EQ(m_pWnd->m_Scenes.SetSceneNote(3, QStringLiteral("encore")), 0);
        Click(0);
        ASSERT_EQ(notes->toPlainText(), QStringLiteral("doors 19:00")) << c.name;
        Table()->setFocus();
        c.move();
        ASSERT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), std::set<int>{3}) << c.name;
        EXPECT_EQ(notes->toPlainText(), QStringLiteral("encore")) << c.name;
        notes->setFocus();
        notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes, QStringLiteral(" late"));
        QTest::keyClick(notes, Qt::Key_Return);
        EXPECT_EQ(m_pWnd->GetSceneNote(3), QStringLiteral("encore late")) << c.name;
        EXPECT_EQ(m_pWnd->GetSceneNote(0), QStringLiteral("doors 19:00")) << c.name;
    }

    // Two rows: the notes show none, and what is typed is written to none.
    Click(0);
    Click(3, Qt::ControlModifier);
    EXPECT_TRUE(notes->toPlainText().isEmpty());
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("x"));
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(m_pWnd->GetSceneNote(0), QStringLiteral("doors 19:00"));
    EXPECT_EQ(m_pWnd->GetSceneNote(3), QStringLiteral("encore late"));

    // Typed and not ended with Return, the note goes to its own scene when another row is
    // clicked: leaving the notes ends it before they show the other scene's note.
    Click(3);
    m_pPage->activateWindow();
    notes->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, 5000));
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, QStringLiteral(" again"));
    Click(0);
    EXPECT_EQ(m_pWnd->GetSceneNote(3), QStringLiteral("encore late again"));
    EXPECT_EQ(m_pWnd->GetSceneNote(0), QStringLiteral("doors 19:00"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("doors 19:00"));

    // So too when the list is filled again (the console's word that the scenes changed) under a
    // note being typed: the typing ends, and the note is its scene's.
    notes->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, 5000));
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, QStringLiteral(" sharp"));
    m_pPage->RefreshSceneList();
    EXPECT_EQ(m_pWnd->GetSceneNote(0), QStringLiteral("doors 19:00 sharp"));
    EXPECT_EQ(m_pWnd->GetSceneNote(3), QStringLiteral("encore late again"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("doors 19:00 sharp"));
}

// Return commits the note as typed: no line break gets into it, and neither a second Return nor
// leaving the box writes it again. Shift+Return breaks the line of a longer note.
TEST_F(ScenesPage, ReturnCommitsTheNoteOnceAndShiftReturnBreaksItsLine)
{
    Start(kFiveScenesFixture);
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
    const auto noteWrites = [&] {
        int n = 0;
        for (const ZSSimCall& call : m_pApi->Calls())
            n += call.m_Road == ZSSimCall::eSet && call.m_Id == eMixerParamType_SceneNote;
        return n;
    };
    m_pApi->ClearCalls();
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("cue the horns"));
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("cue the horns"));
    EXPECT_EQ(m_pWnd->GetSceneNote(2), QStringLiteral("cue the horns"));
    QTest::keyClick(notes, Qt::Key_Return);
    QFocusEvent leave(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(notes, &leave);
    EXPECT_EQ(noteWrites(), 1);
    EXPECT_EQ(m_pWnd->GetSceneNote(2), QStringLiteral("cue the horns"));

    notes->setFocus();
    notes->moveCursor(QTextCursor::End);
    QTest::keyClick(notes, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(notes, QStringLiteral("then lights"));
    EXPECT_EQ(noteWrites(), 1);
    QTest::keyClick(notes, Qt::Key_Enter);
    EXPECT_EQ(m_pWnd->GetSceneNote(2), QStringLiteral("cue the horns\nthen lights"));
    EXPECT_EQ(noteWrites(), 2);
}

TEST_F(ScenesPage, TheMidiButtonIsUsableOnlyWhileTheMidiSurfaceIsOn)
{
    const struct
    {
        std::string status;  // empty: the console runs no MIDI driver
        int readFault;       // the console refuses the status read
        bool enabled;
    } cases[] = {{"ON", 0, true}, {"OFF", 0, false}, {"on", 0, false}, {"", 0, false}, {"ON", -5, false}};
    for (const auto& c : cases)
    {
        m_pPage.reset();
        m_pWnd.reset();
        StopEngine();
        m_pApi->FailGet(eMixerParamType_SurfaceStatus, c.readFault);
        Start(kFiveScenesFixture, c.status);
        EXPECT_EQ(m_pPage->GetMIDIButton()->isEnabled(), c.enabled) << c.status << " " << c.readFault;
        if (!c.enabled)
            continue;
        Press(m_pPage->GetMIDIButton());
        ZSMixerParam follow(eMixerParamType_MIDIFollowProgramChange);
        ASSERT_EQ(m_pRx->GetMixerParam(&follow), 0);
        EXPECT_EQ(follow.m_Value, 1);
        m_pPage->OnMIDIFollowProgramChangeStatusChanged(false);
        EXPECT_FALSE(m_pPage->GetMIDIButton()->isChecked());
    }
}

TEST_F(ScenesPage, NewGoesRightAfterTheRecalledSceneAndACancelledOneSendsNothing)
{
    Start(Scenes(5, 3));
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    ZCInputDlgDriver driver;
    driver.Type(QStringLiteral("Bridge"));
    Press(m_pPage->GetNewSceneButton());
    EXPECT_EQ(Names(), (std::vector<std::string>{"S1", "S2", "S3", "S4", "Bridge", "S5"}));
    EXPECT_EQ(m_pPage->GetSelectedScene(), 4);
    ASSERT_EQ(m_pWnd->m_Commands.size(), 1u);
    ZCGolden named(1089);
    named.Header(eMixerCommandType_SceneNew, 1, 3, 0).Text(60, "Bridge").Put<int32_t>(1085, -1);
    EXPECT_EQ(FirstDifference(m_pWnd->m_Commands[0].data(), named), -1);
    EXPECT_EQ(ActionLog(log), std::vector<std::string>{"new 5 Bridge"});  // the fifth row, as the list shows it

    // Cancelled, then empty (refused with a message, then cancelled): nothing sent, and the next
    // request opens a dialog at once.
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
    driver.Then([](ZCInputDlg& d) { ZCInputDlgDriver::TypeAndClick(d, QStringLiteral("x"), "m_pCancelBtn"); });
    driver.Then([](ZCInputDlg& d) {
        ZCInputDlgDriver::TypeAndClick(d, QString(), "m_pOkBtn");
        ZCInputDlgDriver::TypeAndClick(d, QString(), "m_pCancelBtn");
    });
    Press(m_pPage->GetNewSceneButton());
    Press(m_pPage->GetNewSceneButton());
    EXPECT_EQ(driver.Shown(), 3);
    EXPECT_EQ(m_pWnd->m_Commands.size(), 1u);
}

// A new scene asked for from another window (its top bar's Store New, a key) is named in a dialog
// of the window the user works in; the page's own NEW button names it over the page.
TEST_F(ScenesPage, TheNewScenesNameIsAskedInTheWindowTheUserWorksIn)
{
    Start(Scenes(2, 1));
    ZCMainWndEvents events;
    ZCScenesTab page(m_pWnd.get(), &events);
    page.setGeometry(40, 40, 700, 400);
    page.show();
    QWidget detached;
    detached.setGeometry(760, 60, 300, 200);
    detached.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&detached));
    const struct
    {
        const char* what;
        std::function<void()> ask;
        QWidget* window;
    } cases[] = {
        {"Store New from another window", [&events] { emit events.storeNewScene(); }, &detached},
        {"the page's NEW button", [this, &page] { Press(page.GetNewSceneButton()); }, &page},
    };
    for (const auto& c : cases)
    {
        detached.activateWindow();
        QApplication::setActiveWindow(&detached);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &detached; }, 5000));
        ZCInputDlgDriver driver;
        QWidget* window = nullptr;
        driver.Then([&window](ZCInputDlg& d) {
            window = d.parentWidget() ? d.parentWidget()->window() : nullptr;
            ZCInputDlgDriver::TypeAndClick(d, QStringLiteral("x"), "m_pCancelBtn");
        });
        c.ask();
        EXPECT_EQ(driver.Shown(), 1) << c.what;
        EXPECT_EQ(window, c.window) << c.what;
    }
}

// A name the scene cannot take (none, blanks, longer than the console keeps) is refused with a
// message that says why; the dialog keeps the text to be mended and the scene then gets it whole.
TEST_F(ScenesPage, NewRefusesANameTheSceneCannotTakeAndKeepsItToBeMended)
{
    const QString longest(ZCScenesTabBase::kMaxNameBytes, QLatin1Char('n'));
    const struct
    {
        const char* name;
        QString typed;
        const char* why;
    } cases[] = {
        {"empty", QString(), "A scene's name cannot be empty."},
        {"blanks", QStringLiteral("   "), "A scene's name cannot be empty."},
        {"200 characters", QString(200, QLatin1Char('x')),
         "A scene's name can hold at most 127 bytes: a plain letter, digit or space takes one, an accented letter two "
         "or three, a Greek or Cyrillic letter two, \u20AC or \u2605 three, as do most Chinese, Japanese and Korean "
         "characters, most emoji four or more, and a flag eight. This one has 200 characters in 200 bytes; its first "
         "127 characters fit."},
        {"64 two-byte letters", QString(64, QChar(0xE9)),
         "A scene's name can hold at most 127 bytes: a plain letter, digit or space takes one, an accented letter two "
         "or three, a Greek or Cyrillic letter two, \u20AC or \u2605 three, as do most Chinese, Japanese and Korean "
         "characters, most emoji four or more, and a flag eight. This one has 64 characters in 128 bytes; its first 63 "
         "characters fit."},
    };
    Start(Scenes(2, 1));
    for (const auto& c : cases)
    {
        m_pWnd->m_Commands.clear();
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
        ZCInputDlgDriver driver;
        QString kept;
        driver.Then([&](ZCInputDlg& d) {
            ZCInputDlgDriver::Edit(d)->setText(c.typed);  // as pasted: the keys cannot type every letter
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("m_pOkBtn")), Qt::LeftButton);
            kept = ZCInputDlgDriver::Edit(d)->text();  // still open, with the text as it was
            ZCInputDlgDriver::TypeAndClick(d, longest, "m_pOkBtn");
        });
        Press(m_pPage->GetNewSceneButton());
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << c.name;
        EXPECT_EQ(dialogs.MsgBoxes()[0].text,
                  QString::fromUtf8(c.why) + QStringLiteral(" Please change it, or Cancel."))
            << c.name;
        EXPECT_EQ(kept, c.typed) << c.name;
        ASSERT_EQ(m_pWnd->m_Commands.size(), 1u) << c.name;
        EXPECT_EQ(Names()[2], longest.toStdString()) << c.name;  // the longest name, whole
    }
}

// A rename ended with Return that the scene cannot take is refused with a message that says how to
// keep the old name; the scene keeps its name.
TEST_F(ScenesPage, ARenameToNoNameOrATooLongOneIsRefusedWithAMessage)
{
    const struct
    {
        const char* name;
        QString typed;
        const char* message;  // null: taken
    } cases[] = {
        {"empty", QString(),
         "A scene's name cannot be empty. Change it, or press Escape to keep scene 2's name \"S2\"."},
        {"blanks", QStringLiteral(" "),
         "A scene's name cannot be empty. Change it, or press Escape to keep scene 2's name \"S2\"."},
        {"200 characters", QString(200, QLatin1Char('x')),
         "A scene's name can hold at most 127 bytes: a plain letter, digit or space takes one, an accented letter two "
         "or three, a Greek or Cyrillic letter two, \u20AC or \u2605 three, as do most Chinese, Japanese and Korean "
         "characters, most emoji four or more, and a flag eight. This one has 200 characters in 200 bytes; its first "
         "127 characters fit."
         " Change it, or press Escape to keep scene 2's name \"S2\"."},
        {"70 two-byte letters", QString(70, QChar(0xE9)),
         "A scene's name can hold at most 127 bytes: a plain letter, digit or space takes one, an accented letter two "
         "or three, a Greek or Cyrillic letter two, \u20AC or \u2605 three, as do most Chinese, Japanese and Korean "
         "characters, most emoji four or more, and a flag eight. This one has 70 characters in 140 bytes; its first 63 "
         "characters fit."
         " Change it, or press Escape to keep scene 2's name \"S2\"."},
        {"a name", QStringLiteral("Opener"), nullptr},
    };
    Start(Scenes(3, 0));
    for (const auto& c : cases)
    {
        ZCScriptedDialogs dialogs;
        if (c.message)
            dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
        m_pPage->GetSceneTableModel()->RequestCellText(1, 2, c.typed);
        if (c.message)
        {
            ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << c.name;
            EXPECT_EQ(dialogs.MsgBoxes()[0].text, QString::fromUtf8(c.message)) << c.name;
            EXPECT_EQ(Names()[1], "S2") << c.name;
        }
        else
        {
            EXPECT_TRUE(dialogs.MsgBoxes().empty()) << c.name;
            EXPECT_EQ(Names()[1], c.typed.toStdString()) << c.name;
        }
    }
}

// A note or a name the console did not take is told, and the page shows what the scene holds: the
// stored note in the notes, the stored name in the cell.
TEST_F(ScenesPage, ANoteOrANameTheConsoleDidNotTakeIsToldAndTheStoredOneShown)
{
    Start(kFiveScenesFixture);
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
    const QString stored = m_pWnd->GetSceneNote(2);
    ASSERT_EQ(notes->toPlainText(), stored);
    m_pApi->FailSet(eMixerParamType_SceneNote, -5);
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
        notes->setFocus();
        QTest::keyClicks(notes, QStringLiteral("cue the horns"));
        QTest::keyClick(notes, Qt::Key_Return);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text,
                  "The note of scene 3 was not saved: the console did not take it (error -5).\nThe notes show the "
                  "note the scene holds.");
    }
    EXPECT_EQ(notes->toPlainText(), stored);
    EXPECT_EQ(m_pWnd->GetSceneNote(2), stored);

    m_pApi->FailSet(eMixerParamType_SceneName, -5);
    ZCSceneTableModel* model = m_pPage->GetSceneTableModel();
    const QString name = model->data(model->index(1, 2)).toString();
    // A name is the user's text, told as typed: a "%3" in it is no place for the error.
    for (const QString& typed : {QStringLiteral("Finale"), QStringLiteral("Act %3 of %4")})
    {
        SCOPED_TRACE(typed.toStdString());
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
        model->RequestCellText(1, 2, typed);
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Scene 2 was not renamed to \"" + typed +
                                                  "\": the console did not take the name (error -5). It keeps its "
                                                  "name \"" +
                                                  name + "\".");
        EXPECT_EQ(model->data(model->index(1, 2)).toString(), name);
        EXPECT_EQ(Names()[1], name.toStdString());
    }
}

// A click on the page ends a scene's note, or a name typed into its cell, from within the click's
// press, and a box saying the console did not take it comes up there and serves the window's events
// until it is answered. The click's release, which
// the window system has queued behind the press by then, still reaches what was clicked: RECALL
// recalls the chosen scene, and the note or the name is kept, or told.
TEST_F(ScenesPage, OneClickRightAfterANoteOrANameDoesWhatItSays)
{
    Start(Scenes(5, 0));
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
    const struct
    {
        const char* what;
        bool name;    // typed into the scene's name cell, not its note
        int refusal;  // the console's answer to it; 0 takes it
    } cases[] = {
        {"a note", false, 0},
        {"a note the console refuses", false, -5},
        {"a name", true, 0},
        {"a name the console refuses", true, -5},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ++row;
        Click(row);
        const QString stored = m_pWnd->GetSceneNote(row);
        const std::string storedName = Names()[row];
        const int type = c.name ? eMixerParamType_SceneName : eMixerParamType_SceneNote;
        m_pApi->FailSet(type, c.refusal);
        const QString typed = QStringLiteral("Cue ") + QString::number(row);
        m_pPage->activateWindow();
        if (c.name)
        {
            Table()->edit(m_pPage->GetSceneTableModel()->index(row, 2));
            QLineEdit* editor = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                for (QLineEdit* line : Rows()->findChildren<QLineEdit*>())
                    if (line->isVisible() && line->hasFocus())
                        editor = line;
                return editor != nullptr;
            }));
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, typed);
        }
        else
        {
            notes->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }));
            QTest::keyClicks(notes, typed);
        }
        {
            // The box is the program's own, open over the window while the click waits.
            ZCModalDriver driver;
            if (c.refusal != 0)
                driver.ClickWhenShown(QStringLiteral("Ok"));
            ASSERT_TRUE(ClickWithItsReleaseQueued(m_pPage->GetRecallSceneButton()));
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_pWnd->GetSceneRecalledIndex() == row; }, 5000))
                << "RECALL did not recall";
            if (c.refusal != 0)
            {
                EXPECT_TRUE(driver.Text().contains(QStringLiteral("the console did not take")))
                    << driver.Text().toStdString();
            }
        }
        m_pApi->FailSet(type, 0);
        if (c.name)
            EXPECT_EQ(Names()[row], c.refusal != 0 ? storedName : typed.toStdString());
        else
            EXPECT_EQ(m_pWnd->GetSceneNote(row), c.refusal != 0 ? stored : stored + typed);
    }
}

// A name typed into the cell that the scene cannot take (blanks: the cell holds no more than a name
// keeps) is not thrown away: once the message is closed the cell's editor opens again holding it,
// and Enter on the mended text renames the scene.
TEST_F(ScenesPage, ARefusedRenameKeepsTheTypedTextInTheCellToBeMended)
{
    Start(Scenes(3, 0));
    const QString typed(20, QLatin1Char(' '));
    const QModelIndex cell = m_pPage->GetSceneTableModel()->index(1, 2);
    Table()->edit(cell);
    auto* editor = Rows()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(typed);
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
    QTest::keyClick(editor, Qt::Key_Return);  // the table commits the cell from its event loop
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.MsgBoxes().size() == 1u; }));
    QLineEdit* again = nullptr;
    // The closed editor may linger until the event loop deletes it: the open one is the visible one.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QLineEdit* line : Rows()->findChildren<QLineEdit*>())
            if (line->isVisible())
                again = line;
        return again != nullptr;
    }));
    EXPECT_EQ(again->text(), typed);
    EXPECT_EQ(Names()[1], "S2");
    QTest::keyClick(again, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(again, QStringLiteral("Opener"));
    QTest::keyClick(again, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Names()[1] == "Opener"; }));
    EXPECT_EQ(dialogs.MsgBoxes().size(), 1u);
}

// The name cell left (the focus gone to another control, as a click elsewhere takes it) with a name
// the scene cannot take keeps the old name and closes without a word. Nothing opens the cell again,
// so the next click anywhere is the user's, also after Return on an empty name was refused and the
// cell opened again holding it. A name it can take is the scene's as it is left; of a name too long
// the cell held what fits, and that is the scene's.
TEST_F(ScenesPage, TheNameCellLeftWithANameTheSceneCannotTakeKeepsTheOldNameAndStaysClosed)
{
    const QString tooLong(200, QLatin1Char('x'));
    const struct
    {
        const char* name;
        QString typed;
        bool returnFirst;  // Return pressed on it first, its refusal answered
        std::string kept;
    } cases[] = {
        {"empty", QString(), false, "S2"},
        {"blanks", QStringLiteral("  "), false, "S2"},
        {"empty, after Return", QString(), true, "S2"},
        {"too long", tooLong, false, std::string(127, 'x')},
        {"a name", QStringLiteral("Opener"), false, "Opener"},
    };
    Start(Scenes(3, 0));
    m_pPage->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pPage.get()));
    const auto openEditor = [this]() -> QLineEdit* {
        for (QLineEdit* line : Rows()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ZCScriptedDialogs dialogs;
        Table()->edit(m_pPage->GetSceneTableModel()->index(1, 2));
        QLineEdit* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
        editor->setText(c.typed);
        std::size_t boxes = 0;
        if (c.returnFirst)
        {
            dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
            QTest::keyClick(editor, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.MsgBoxes().size() == 1u; }));
            EXPECT_EQ(dialogs.MsgBoxes()[0].text, QStringLiteral("A scene's name cannot be empty. Change it, or press "
                                                                 "Escape to keep scene 2's name \"S2\"."));
            ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor() != nullptr && openEditor()->hasFocus(); }))
                << "the cell is open again to be mended";
            editor = openEditor();
            boxes = 1;
        }
        m_pPage->GetNotesEditor()->setFocus();  // where a click elsewhere takes the focus
        // Whatever the page does with the name, it has done once the events queued meanwhile ran.
        ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor() == nullptr; }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(openEditor(), nullptr) << "the cell opened again";
        ASSERT_EQ(dialogs.MsgBoxes().size(), boxes);
        EXPECT_TRUE(m_pPage->GetNotesEditor()->hasFocus());
        EXPECT_EQ(Names()[1], c.kept);
        if (Names()[1] != "S2")
        {
            ASSERT_EQ(m_pWnd->RenameScene(1, QStringLiteral("S2")), 0);
        }
        m_pPage->UpdateSceneName(1, QStringLiteral("S2"));
    }
}

// A name typed into a scene's cell renames no other scene when the list is filled again meanwhile
// (another client deleted a scene above it, and the rows move under the open cell): the cell
// closes with the list, and the scene now in its row keeps its name.
TEST_F(ScenesPage, ANameTypedWhileTheListIsFilledAgainRenamesNoOtherScene)
{
    Start(Scenes(5, 0));
    Table()->edit(m_pPage->GetSceneTableModel()->index(3, 2));
    const QPointer<QLineEdit> editor = Rows()->findChild<QLineEdit*>();
    ASSERT_FALSE(editor.isNull());
    editor->setText(QStringLiteral("Finale"));
    ASSERT_EQ(m_pWnd->m_Scenes.DeleteScenes({0}), 0);
    m_pPage->RefreshSceneList();  // the list notification's work
    ZCScriptedDialogs dialogs;
    if (!editor.isNull() && editor->isVisible())
        QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"S2", "S3", "S4", "S5"}));
}

// The name dialog's keyboard button asks the console for its on-screen keyboard, with the page's
// real signal source (the window's events object) in place.
TEST_F(ScenesPage, TheNameDialogsKeyboardButtonAsksTheConsoleForItsKeyboard)
{
    m_pApi->UseFixtureText(Scenes(2, 0));
    ASSERT_EQ(StartEngine(), 0);
    m_pWnd = std::make_unique<ZCScenesPageWnd>(m_pRx);
    ZCMainWndEvents events;  // the window's events object: no keyboard owner
    m_pPage = std::make_unique<ZCScenesTab>(m_pWnd.get(), &events);
    m_pPage->show();
    m_pApi->ClearCalls();
    ZCInputDlgDriver driver;
    driver.Then([](ZCInputDlg& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("m_pKeyBoardBtn")), Qt::LeftButton);
        ZCInputDlgDriver::TypeAndClick(d, QString(), "m_pCancelBtn");
    });
    Press(m_pPage->GetNewSceneButton());
    ASSERT_EQ(driver.Shown(), 1);
    int asked = 0;
    for (const ZSSimCall& call : m_pApi->Calls())
        asked += call.m_Road == ZSSimCall::eSet && call.m_Id == eMixerParamType_OnScreen_Keyboard;
    EXPECT_EQ(asked, 1);
}

// Wherever it goes, the new scene comes right after the recalled scene (else the selected row),
// and the page selects it: its note is the one the notes box then writes.
TEST_F(ScenesPage, TheNewSceneComesRightAfterTheRecalledOrSelectedSceneAndIsSelected)
{
    const struct
    {
        const char* name;
        int recalled;
        int clicked;  // -1: no row clicked
        std::vector<std::string> names;
        int selected;
        const char* logged;  // the log numbers the new scene's row as the list shows it, from 1
    } cases[] = {
        {"first recalled", 0, -1, {"S1", "New", "S2", "S3"}, 1, "new 2 New"},
        {"last recalled", 2, -1, {"S1", "S2", "S3", "New"}, 3, "new 4 New"},
        {"recalled, another row clicked", 0, 2, {"S1", "New", "S2", "S3"}, 1, "new 2 New"},
        {"none recalled, second row clicked", -1, 1, {"S1", "S2", "New", "S3"}, 2, "new 3 New"},
    };
    for (const auto& c : cases)
    {
        m_pPage.reset();
        m_pWnd.reset();
        StopEngine();
        Start(Scenes(3, c.recalled));
        if (c.clicked >= 0)
            Click(c.clicked);
        ZCInputDlgDriver driver;
        driver.Type(QStringLiteral("New"));
        tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
        Press(m_pPage->GetNewSceneButton());
        EXPECT_EQ(ActionLog(log), std::vector<std::string>{c.logged}) << c.name;
        EXPECT_EQ(Names(), c.names) << c.name;
        EXPECT_EQ(m_pPage->GetSelectedScene(), c.selected) << c.name;

        // The page shows the console's new list, with the new scene's row selected.
        m_pPage->RefreshSceneList();  // the list notification's work
        ASSERT_EQ(Table()->model()->rowCount(), static_cast<int>(c.names.size())) << c.name;
        EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), std::set<int>{c.selected}) << c.name;
        ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
        ASSERT_TRUE(notes->isVisible()) << c.name;
        notes->setFocus();
        notes->clear();
        QTest::keyClicks(notes, QStringLiteral("fresh"));
        QTest::keyClick(notes, Qt::Key_Return);
        EXPECT_EQ(m_pWnd->GetSceneNote(c.selected), QStringLiteral("fresh")) << c.name;
    }
}

TEST_F(ScenesPage, NewWithNothingRecalledOrSelectedGoesFirst)
{
    Start(Scenes(3, -1));
    Table()->selectionModel()->clearSelection();
    ZCInputDlgDriver driver;
    driver.Type(QStringLiteral("Walk-in"));
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    Press(m_pPage->GetNewSceneButton());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Walk-in", "S1", "S2", "S3"}));
    EXPECT_EQ(ActionLog(log), std::vector<std::string>{"new 1 Walk-in"});
    EXPECT_EQ(m_pPage->GetSelectedScene(), 0);
    ASSERT_EQ(m_pWnd->m_Commands.size(), 1u);
    EXPECT_EQ(reinterpret_cast<const ZSMixerCommand*>(m_pWnd->m_Commands[0].data())->m_Arg2, -1);
}

TEST_F(ScenesPage, PasteWithTheButtonAppendsTheCopiedScenesAndSelectsTheFirstCopy)
{
    Start(Scenes(6, 0));
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    Click(2);
    Click(5, Qt::ControlModifier);
    Press(m_pPage->GetCopySceneButton());
    EXPECT_TRUE(m_pPage->IsPasteArmed());
    EXPECT_TRUE(m_pPage->GetPasteSceneButton()->isEnabled());
    EXPECT_TRUE(m_pPage->GetSceneTableModel()->IsPasteMode());
    Press(m_pPage->GetPasteSceneButton());
    EXPECT_FALSE(m_pPage->IsPasteArmed());
    EXPECT_FALSE(m_pPage->GetPasteSceneButton()->isEnabled());
    EXPECT_FALSE(m_pPage->GetSceneTableModel()->IsPasteMode());
    EXPECT_EQ(Names(), (std::vector<std::string>{"S1", "S2", "S3", "S4", "S5", "S6", "S3", "S6"}));
    EXPECT_EQ(m_pPage->GetSelectedScene(), 6);

    ZCGolden list(134125);
    list.Header(eMixerCommandType_PasteScenes, 0, -1, 0).Put<int32_t>(1085, 2);
    for (int i = 0; i < 1000; ++i)
        list.Put<int32_t>(1089 + 133 * static_cast<std::size_t>(i), -1);
    list.Put<int32_t>(1089, 2).Put<int32_t>(1089 + 133, 5).Put<int32_t>(134089, -1);
    ASSERT_EQ(m_pWnd->m_Commands.size(), 1u);
    EXPECT_EQ(FirstDifference(m_pWnd->m_Commands[0].data(), list), -1);
    EXPECT_EQ(ActionLog(log), (std::vector<std::string>{"copy snapshot 3 \"S3\"", "copy snapshot 6 \"S6\"",
                                                        "insert snapshot 7 \"S3\"", "insert snapshot 8 \"S6\""}));
}

// After COPY the marker shows where a click pastes: a click on a scene row puts the copies in at
// that row, a click below the rows after the last scene, and PASTE and Ctrl+V after the last scene
// whatever row is highlighted. A recall and a note written between the copy and the paste leave
// what was copied as it was.
TEST_F(ScenesPage, AfterCopyAClickPastesAtItsRowWhilePasteAndCtrlVPasteAfterTheLast)
{
    const std::vector<std::string> atRow6 = {"S1", "S2", "S3", "S4", "S5", "S6", "S2", "S3", "S7", "S8"};
    const std::vector<std::string> afterLast = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S2", "S3"};
    const struct
    {
        const char* name;
        std::function<void()> paste;
        int position;  // sent
        int selected;  // the first copy
        const std::vector<std::string>& names;
    } cases[] = {
        {"a click on row 6", [this] { Click(6); }, 6, 6, atRow6},
        {"a click below the rows", [this] { QTest::mouseClick(Rows(), Qt::LeftButton, {}, QPoint(100, 480)); }, -1, 8,
         afterLast},
        {"PASTE", [this] { Press(m_pPage->GetPasteSceneButton()); }, -1, 8, afterLast},
        {"Ctrl+V in the table",
         [this] {
             Table()->setFocus();
             QTest::keyClick(Table(), Qt::Key_V, Qt::ControlModifier);
         },
         -1, 8, afterLast},
        {"Ctrl+V on COPY, clicked last",
         [this] {
             QPushButton* copy = m_pPage->GetCopySceneButton();
             copy->setFocus();
             QTest::keyClick(copy, Qt::Key_V, Qt::ControlModifier);
         },
         -1, 8, afterLast},
    };
    for (const auto& c : cases)
    {
        m_pPage.reset();
        m_pWnd.reset();
        StopEngine();
        Start(Scenes(8, 0));
        tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
        Click(1);
        Click(2, Qt::ControlModifier);
        Press(m_pPage->GetCopySceneButton());
        ASSERT_TRUE(m_pPage->GetPasteSceneButton()->isEnabled()) << c.name;
        // Between the copy and the paste: row 6 highlighted with the arrow keys and recalled, and
        // a note written for it.
        Table()->setFocus();
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(Table(), Qt::Key_Down);
        Press(m_pPage->GetRecallSceneButton());
        ASSERT_EQ(m_pWnd->GetSceneRecalledIndex(), 6) << c.name;
        ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
        notes->setFocus();
        QTest::keyClicks(notes, QStringLiteral("band in"));
        QTest::keyClick(notes, Qt::Key_Return);
        ASSERT_EQ(m_pWnd->GetSceneNote(6), QStringLiteral("band in")) << c.name;
        ASSERT_TRUE(m_pPage->GetSceneTableModel()->IsPasteMode()) << c.name;
        ASSERT_EQ(Names().size(), 8u) << c.name;

        c.paste();
        ASSERT_FALSE(m_pWnd->m_Commands.empty()) << c.name;
        const auto* last = reinterpret_cast<const ZSMixerCommand*>(m_pWnd->m_Commands.back().data());
        EXPECT_EQ(last->m_CommandType, eMixerCommandType_PasteScenes) << c.name;
        if (last->m_CommandType != eMixerCommandType_PasteScenes)
            continue;
        EXPECT_EQ(Entries(LastList()), (std::vector<int>{1, 2})) << c.name;
        EXPECT_EQ(LastList().m_InsertPosition, c.position) << c.name;
        EXPECT_EQ(m_pPage->GetSelectedScene(), c.selected) << c.name;
        EXPECT_EQ(Names(), c.names) << c.name;
        EXPECT_FALSE(m_pPage->GetPasteSceneButton()->isEnabled()) << c.name;
        EXPECT_FALSE(m_pPage->GetSceneTableModel()->IsPasteMode()) << c.name;
        const std::vector<std::string> lines = ActionLog(log);
        ASSERT_GE(lines.size(), 2u) << c.name;
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
                  (std::vector<std::string>{"insert snapshot " + std::to_string(c.selected + 1) + " \"S2\"",
                                            "insert snapshot " + std::to_string(c.selected + 2) + " \"S3\""}))
            << c.name;

        // One paste per copy: the next click only selects.
        const std::size_t sent = m_pWnd->m_Commands.size();
        Click(3);
        EXPECT_EQ(m_pWnd->m_Commands.size(), sent) << c.name;
        EXPECT_EQ(Names(), c.names) << c.name;
    }
}

TEST_F(ScenesPage, EscapeEndsPasteModeWithoutPasting)
{
    Start(Scenes(4, 0));
    Click(1);
    Press(m_pPage->GetCopySceneButton());
    ASSERT_TRUE(m_pPage->GetSceneTableModel()->IsPasteMode());
    // Ctrl+V in the notes pastes text there, not the scenes.
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(m_pWnd->m_Commands.empty());
    ASSERT_TRUE(m_pPage->GetSceneTableModel()->IsPasteMode());
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_Escape);
    EXPECT_FALSE(m_pPage->GetSceneTableModel()->IsPasteMode());
    EXPECT_FALSE(m_pPage->GetPasteSceneButton()->isEnabled());
    Click(3);  // an ordinary click again
    EXPECT_TRUE(m_pWnd->m_Commands.empty());
    EXPECT_EQ(m_pPage->GetSelectedScene(), 3);
}

// The copies are rows. Whatever changes which scene a row holds while they wait, by this page or
// anything else, ends paste mode as Escape does: no gesture pastes afterwards, least of all the
// scene now standing in a copied row. Row 3 ("S4", or the first of two scenes of one name) is copied
// each time.
TEST_F(ScenesPage, AChangeOfTheListUnderTheCopiesEndsPasteModeSoNoOtherScenesArePasted)
{
    const struct
    {
        const char* name;
        std::function<void()> before;  // before the copy
        std::function<void()> change;
        std::vector<std::string> names;  // the console's list after the change
        std::string fixture = Scenes(6, 0);
    } cases[] = {
        {"DELETE of the copied scene",
         [] {},
         [this] { Press(m_pPage->GetDeleteSceneButton()); },
         {"S1", "S2", "S3", "S5", "S6"}},
        {"NEW, which lands above the copied row",
         [] {},
         [this] {
             ZCInputDlgDriver driver;
             driver.Type(QStringLiteral("Nine"));
             Press(m_pPage->GetNewSceneButton());
         },
         {"S1", "Nine", "S2", "S3", "S4", "S5", "S6"}},
        {"a drop that moves the copied row",
         [] {},
         [this] { emit m_pPage->GetSceneTableModel()->moveSelectedRows(0); },
         {"S4", "S1", "S2", "S3", "S5", "S6"}},
        {"UNDO of a delete above the copied row, which puts another scene there",
         [this] {
             Click(1);
             Press(m_pPage->GetDeleteSceneButton());
             Deliver();
         },
         [this] { Press(m_pPage->GetUndoSceneButton()); },
         {"S1", "S2", "S3", "S4", "S5", "S6"}},
        {"the window's undo (a key)",
         [this] {
             Click(1);
             Press(m_pPage->GetDeleteSceneButton());
             Deliver();
         },
         [this] { emit m_pEvents->sceneUndo(); },
         {"S1", "S2", "S3", "S4", "S5", "S6"}},
        {"the window's Store New (the top bar's menu, a key)",
         [] {},
         [this] {
             ZCInputDlgDriver driver;
             driver.Type(QStringLiteral("Nine"));
             emit m_pEvents->storeNewScene();
         },
         {"S1", "Nine", "S2", "S3", "S4", "S5", "S6"}},
        {"another window's delete, told by the console",
         [] {},
         [this] { ASSERT_EQ(m_pWnd->m_Scenes.DeleteScenes({1}), 0); },
         {"S1", "S3", "S4", "S5", "S6"}},
        {"another window's delete while the page is hidden",
         [] {},
         [this] {
             m_pPage->hide();
             ASSERT_EQ(m_pWnd->m_Scenes.DeleteScenes({1}), 0);
             Deliver();
             m_pPage->show();
         },
         {"S1", "S3", "S4", "S5", "S6"}},
        {"a refill that shows another list, nothing told",
         [this] { m_pApi->SetSilent(eMixerParamType_ScenesList, true); },
         [this] {
             ASSERT_EQ(m_pWnd->m_Scenes.DeleteScenes({1}), 0);
             m_pPage->RefreshPage();  // the SHOW tab's refresh of its shown page
         },
         {"S1", "S3", "S4", "S5", "S6"}},
        // Every row shows the name it showed: only the console's word says the rows changed.
        {"another window's swap of two scenes of one name",
         [] {},
         [this] {
             ASSERT_EQ(m_pWnd->m_Scenes.MoveScenes({4}, 3, 4), 0);
             ASSERT_EQ(m_pWnd->GetSceneNote(3), QStringLiteral("second"));
         },
         {"S1", "S2", "S3", "Twin", "Twin", "S6"},
         "fixture: 1\nscenes:\n  recalled: 0\n  list:\n    - {name: S1}\n    - {name: S2}\n    - {name: S3}\n"
         "    - {name: Twin, note: first}\n    - {name: Twin, note: second}\n    - {name: S6}\n"},
    };
    for (const auto& c : cases)
    {
        m_pPage.reset();
        m_pEvents.reset();
        m_pWnd.reset();
        StopEngine();
        StartHearingTheConsole(c.fixture);
        c.before();
        Click(3);
        Press(m_pPage->GetCopySceneButton());
        ASSERT_TRUE(m_pPage->GetPasteSceneButton()->isEnabled()) << c.name;
        c.change();
        Deliver();
        ASSERT_EQ(Names(), c.names) << c.name;
        EXPECT_FALSE(m_pPage->GetPasteSceneButton()->isEnabled()) << c.name;
        EXPECT_FALSE(m_pPage->GetSceneTableModel()->IsPasteMode()) << c.name;
        EXPECT_FALSE(m_pPage->IsPasteArmed()) << c.name;

        // No gesture of paste mode pastes now: PASTE, Ctrl+V, a click on a row only selects it.
        Press(m_pPage->GetPasteSceneButton());
        Table()->setFocus();
        QTest::keyClick(Table(), Qt::Key_V, Qt::ControlModifier);
        Click(4);
        Deliver();
        EXPECT_EQ(PastesSent(), 0) << c.name;
        EXPECT_EQ(Names(), c.names) << c.name;
        EXPECT_EQ(m_pPage->GetSelectedScene(), 4) << c.name;
        m_pApi->SetSilent(eMixerParamType_ScenesList, false);
    }
}

// What leaves every row holding its scene leaves the copies too: a recall, a hot slot, the page
// shown again, the same list read again.
TEST_F(ScenesPage, WhatLeavesTheRowsAsTheyWereKeepsTheCopies)
{
    StartHearingTheConsole(Scenes(6, 0));
    Click(3);
    Press(m_pPage->GetCopySceneButton());
    ASSERT_TRUE(m_pPage->IsPasteArmed());
    ASSERT_EQ(m_pWnd->m_Scenes.RecallScene(5), 0);
    m_pPage->GetHotScenesComboBox()->setCurrentIndex(2);
    emit m_pPage->GetHotScenesComboBox()->activated(2);
    Deliver();
    m_pPage->hide();
    m_pPage->show();
    m_pPage->RefreshPage();
    Deliver();
    ASSERT_TRUE(m_pPage->GetPasteSceneButton()->isEnabled());
    ASSERT_TRUE(m_pPage->GetSceneTableModel()->IsPasteMode());
    Press(m_pPage->GetPasteSceneButton());
    ASSERT_EQ(PastesSent(), 1);
    EXPECT_EQ(Entries(LastList()), std::vector<int>{3});
    EXPECT_EQ(Names(), (std::vector<std::string>{"S1", "S2", "S3", "S4", "S5", "S6", "S4"}));
}

// After a paste the first copy is the selected scene, highlighted, its note and scope shown: the
// console's report of the recalled scene, which comes with its new list (before or after it), is no
// recall. The recalled mark follows the recalled scene, also when the copies go in at its own row.
// Rows 1 and 2 are copied, scene 4 recalled.
TEST_F(ScenesPage, APasteSelectsItsFirstCopyThroughTheConsolesReports)
{
    const struct
    {
        const char* name;
        std::function<void()> paste;
        int selected;
        int recalled;  // where scene "S5" stands afterwards
        bool reportFirst;
    } cases[] = {
        {"a click on row 3, above the recalled scene", [this] { Click(3); }, 3, 6, false},
        {"a click on row 4, the recalled scene's own", [this] { Click(4); }, 4, 6, false},
        {"a click on row 6, below it", [this] { Click(6); }, 6, 4, false},
        {"a click below the rows", [this] { QTest::mouseClick(Rows(), Qt::LeftButton, {}, QPoint(100, 400)); }, 8, 4,
         false},
        {"PASTE", [this] { Press(m_pPage->GetPasteSceneButton()); }, 8, 4, false},
        {"Ctrl+V",
         [this] {
             Table()->setFocus();
             QTest::keyClick(Table(), Qt::Key_V, Qt::ControlModifier);
         },
         8, 4, false},
        {"a click on row 3, the report before the list", [this] { Click(3); }, 3, 6, true},
        {"a click on the recalled scene's row, the report before the list", [this] { Click(4); }, 4, 6, true},
        {"PASTE, the report before the list", [this] { Press(m_pPage->GetPasteSceneButton()); }, 8, 4, true},
    };
    for (const auto& c : cases)
    {
        m_pPage.reset();
        m_pEvents.reset();
        m_pWnd.reset();
        StopEngine();
        StartHearingTheConsole(Scenes(8, 4));
        ASSERT_EQ(m_pWnd->m_Scenes.SetSceneNote(1, QStringLiteral("band in")), 0) << c.name;
        Click(1);
        Click(2, Qt::ControlModifier);
        Press(m_pPage->GetCopySceneButton());
        c.paste();
        Deliver(c.reportFirst);
        ASSERT_EQ(PastesSent(), 1) << c.name;
        ASSERT_EQ(Names().size(), 10u) << c.name;
        EXPECT_EQ(Names()[static_cast<std::size_t>(c.selected)], "S2") << c.name;
        EXPECT_EQ(m_pPage->GetSelectedScene(), c.selected) << c.name;
        EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), std::set<int>{c.selected}) << c.name;
        EXPECT_EQ(m_pPage->GetScopeFrame()->GetSelectedScene(), c.selected) << c.name;
        EXPECT_EQ(m_pPage->GetNotesEditor()->toPlainText(), QStringLiteral("band in")) << c.name;
        EXPECT_EQ(m_pPage->GetSceneTableModel()->GetCurrentRow(), c.recalled) << c.name;
        EXPECT_EQ(Names()[static_cast<std::size_t>(c.recalled)], "S5") << c.name;

        // A recall that follows is one: it takes the selection.
        ASSERT_EQ(m_pWnd->m_Scenes.RecallScene(c.recalled), 0) << c.name;
        Deliver();
        EXPECT_EQ(m_pPage->GetSelectedScene(), c.recalled) << c.name;
        EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), std::set<int>{c.recalled}) << c.name;
    }
}

// The same for a delete: the scene before the first one gone stays selected when the console's
// report of the recalled scene comes, also when the recalled scene went itself.
TEST_F(ScenesPage, ADeleteKeepsItsSelectionThroughTheConsolesReports)
{
    const struct
    {
        const char* name;
        std::vector<int> rows;
        int selected;
        int recalled;  // the model's mark afterwards
    } cases[] = {
        {"rows 3 and 4 above the recalled scene", {3, 4}, 2, 4},
        {"the recalled scene itself", {6}, 5, -1},
    };
    for (const auto& c : cases)
    {
        m_pPage.reset();
        m_pEvents.reset();
        m_pWnd.reset();
        StopEngine();
        StartHearingTheConsole(Scenes(8, 6));
        Click(c.rows.front());
        for (std::size_t i = 1; i < c.rows.size(); ++i)
            Click(c.rows[i], Qt::ControlModifier);
        Press(m_pPage->GetDeleteSceneButton());
        Deliver();
        ASSERT_EQ(Names().size(), 8 - c.rows.size()) << c.name;
        EXPECT_EQ(m_pPage->GetSelectedScene(), c.selected) << c.name;
        EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), std::set<int>{c.selected}) << c.name;
        EXPECT_EQ(m_pPage->GetSceneTableModel()->GetCurrentRow(), c.recalled) << c.name;
    }
}

// A row the page selects itself (after NEW, a paste, a delete, a recall, an undo) is where the
// keyboard and a shift-click go on from, as if the user had clicked it: Down goes to the row below
// it, a shift-click selects from it to the clicked row, Shift+Up from it to the row above. The row
// the user clicked before is left behind. Rows are counted from 0.
TEST_F(ScenesPage, TheKeyboardAndAShiftClickGoOnFromTheRowThePageSelected)
{
    const struct
    {
        const char* name;
        int scenes;
        int recalled;
        std::function<void()> select;  // ends with the page's own selection of `selected`
        int selected;
    } roads[] = {
        {"NEW after the first scene, recalled by RECALL", 6, -1,
         [this] {
             Click(0);
             Press(m_pPage->GetRecallSceneButton());
             Deliver();
             ZCInputDlgDriver driver;
             driver.Type(QStringLiteral("X"));
             Press(m_pPage->GetNewSceneButton());
         },
         1},
        {"NEW after the recalled scene, another row clicked", 8, 1,
         [this] {
             Click(5);
             ZCInputDlgDriver driver;
             driver.Type(QStringLiteral("X"));
             Press(m_pPage->GetNewSceneButton());
         },
         2},
        {"PASTE after the last scene", 8, 4,
         [this] {
             Click(1);
             Click(2, Qt::ControlModifier);
             Press(m_pPage->GetCopySceneButton());
             Press(m_pPage->GetPasteSceneButton());
         },
         8},
        {"DELETE", 8, 6,
         [this] {
             Click(4);
             Click(5, Qt::ControlModifier);
             Press(m_pPage->GetDeleteSceneButton());
         },
         3},
        {"a recall from elsewhere", 8, 0,
         [this] {
             Click(6);
             ASSERT_EQ(m_pWnd->m_Scenes.RecallScene(3), 0);
         },
         3},
        {"UNDO of a delete", 8, -1,
         [this] {
             Click(3);
             Press(m_pPage->GetDeleteSceneButton());
             Deliver();
             Click(6);
             Click(5, Qt::ControlModifier);
             Press(m_pPage->GetUndoSceneButton());
         },
         6},
    };
    const struct
    {
        const char* name;
        std::function<void(int selected)> act;
        std::function<std::set<int>(int selected)> rows;
    } gestures[] = {
        {"Down", [this](int) { QTest::keyClick(Table(), Qt::Key_Down); }, [](int s) { return std::set<int>{s + 1}; }},
        {"a shift-click on the row below", [this](int s) { Click(s + 1, Qt::ShiftModifier); },
         [](int s) {
             return std::set<int>{s, s + 1};
         }},
        {"Shift+Up", [this](int) { QTest::keyClick(Table(), Qt::Key_Up, Qt::ShiftModifier); },
         [](int s) {
             return std::set<int>{s - 1, s};
         }},
    };
    for (const auto& road : roads)
        for (const auto& gesture : gestures)
        {
            SCOPED_TRACE(std::string(road.name) + ", then " + gesture.name);
            m_pPage.reset();
            m_pEvents.reset();
            m_pWnd.reset();
            StopEngine();
            StartHearingTheConsole(Scenes(road.scenes, road.recalled));
            road.select();
            Deliver();
            ASSERT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), std::set<int>{road.selected});
            ASSERT_EQ(m_pPage->GetSelectedScene(), road.selected);
            Table()->setFocus();
            gesture.act(road.selected);
            EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), gesture.rows(road.selected));
        }
}

TEST_F(ScenesPage, DeleteSelectsTheSceneBeforeTheFirstGoneAndTheLastSceneLeavesNoSelection)
{
    Start(Scenes(6, 0));
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    Click(5);
    ASSERT_EQ(m_pPage->GetSelectedScene(), 5);
    // Rows 3 and 4 selected while scene 5 stays the selected scene.
    for (int row : {3, 4, 5})
        Click(row, Qt::ControlModifier);
    ASSERT_EQ(m_pPage->GetSelectedScene(), 5);
    Press(m_pPage->GetDeleteSceneButton());
    EXPECT_EQ(m_pPage->GetSelectedScene(), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"S1", "S2", "S3", "S6"}));
    EXPECT_EQ(Entries(LastList()), (std::vector<int>{3, 4}));
    EXPECT_EQ(ActionLog(log), (std::vector<std::string>{"delete snapshot 4 \"S4\"", "delete snapshot 5 \"S5\""}));
    ZCGolden list(134125);
    list.Header(eMixerCommandType_DeleteScenes, 0, -1, 0).Put<int32_t>(1085, 2);
    for (int i = 0; i < 1000; ++i)
        list.Put<int32_t>(1089 + 133 * static_cast<std::size_t>(i), -1);
    list.Put<int32_t>(1089, 3).Put<int32_t>(1089 + 133, 4).Put<int32_t>(134089, -1);
    EXPECT_EQ(FirstDifference(m_pWnd->m_Commands.back().data(), list), -1);

    m_pPage.reset();
    m_pWnd.reset();
    StopEngine();
    Start(Scenes(1, 0));
    Click(0);
    Press(m_pPage->GetDeleteSceneButton());
    EXPECT_EQ(m_pPage->GetSelectedScene(), -1);
    EXPECT_TRUE(m_pPage->GetNotesEditor()->isHidden());
    EXPECT_TRUE(Names().empty());
}

TEST_F(ScenesPage, TheNotesSitInAFramedPanelUnderTheirCaptionWhichGoesWithThem)
{
    Start(Scenes(1, 0));
    Click(0);
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
    QLabel* caption = m_pPage->GetNotesCaption();
    ASSERT_NE(caption, nullptr);
    ExpectNotesPanelUnderItsCaption(notes, caption);
    // Beside nothing else.
    EXPECT_GE(caption->geometry().top(), m_pPage->GetScopeFrame()->geometry().bottom());

    Press(m_pPage->GetDeleteSceneButton());
    ASSERT_TRUE(notes->isHidden());
    EXPECT_TRUE(caption->isHidden());
}

// What scrolls on the page, the list and the notes, wears the SHOW pages' own scroll bar.
TEST_F(ScenesPage, TheListAndTheNotesWearTheShowPagesScrollBar)
{
    Start(Scenes(20, 0));
    QString note;
    for (int i = 0; i < 40; ++i)
        note += QStringLiteral("cue %1\n").arg(i);
    m_pPage->GetNotesEditor()->setPlainText(note);
    const std::pair<const char*, QAbstractScrollArea*> areas[] = {{"list", Table()},
                                                                  {"notes", m_pPage->GetNotesEditor()}};
    for (const auto& area : areas)
    {
        SCOPED_TRACE(area.first);
        ExpectTheShowPagesScrollBar(area.second);
    }
}

TEST_F(ScenesPage, NoToTheDeleteWarningSendsAndLogsNothing)
{
    Start(Scenes(3, 0, 1));
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    ZCScriptedDialogs dialogs;
    Click(1);
    dialogs.ClickMsgBoxCaption(QStringLiteral("No"));
    Press(m_pPage->GetDeleteSceneButton());
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, QStringLiteral("Do you want to delete scene 2 \"S2\"?"));
    EXPECT_EQ(dialogs.MsgBoxes()[0].iconType, 1);  // a question
    EXPECT_EQ(dialogs.MsgBoxes()[0].captions, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    EXPECT_TRUE(m_pWnd->m_Commands.empty());
    EXPECT_TRUE(ActionLog(log).empty());
    EXPECT_EQ(Names().size(), 3u);

    dialogs.ClickMsgBoxCaption(QStringLiteral("Yes"));
    Press(m_pPage->GetDeleteSceneButton());
    EXPECT_EQ(Names(), (std::vector<std::string>{"S1", "S3"}));
}

// The delete question names the scenes that would go, a long list cut short.
TEST_F(ScenesPage, TheDeleteQuestionNamesTheScenes)
{
    Start(Scenes(14, 0, 1));
    const struct
    {
        const char* name;
        std::vector<int> rows;
        const char* text;
    } cases[] = {
        {"one", {3}, "Do you want to delete scene 4 \"S4\"?"},
        {"two", {1, 4}, "Do you want to delete these 2 scenes?\n2: S2\n5: S5"},
        {"twelve",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "Do you want to delete these 12 scenes?\n1: S1\n2: S2\n3: S3\n4: S4\n5: S5\n6: S6\n7: S7\n8: S8\n9: S9\n"
         "10: S10\n... and 2 more"},
    };
    for (const auto& c : cases)
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption(QStringLiteral("No"));
        Click(c.rows.front());
        for (std::size_t i = 1; i < c.rows.size(); ++i)
            Click(c.rows[i], Qt::ControlModifier);
        Press(m_pPage->GetDeleteSceneButton());
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << c.name;
        EXPECT_EQ(dialogs.MsgBoxes()[0].text, QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(Names().size(), 14u) << c.name;
    }
}

// The real box, answered by a key press or closed by the window: a question dismissed is a "No".
TEST_F(ScenesPage, EscapeOrClosingTheDeleteQuestionDeletesNothing)
{
    const struct
    {
        const char* name;
        std::function<void(ZCModalDriver&)> arm;
    } cases[] = {
        {"Escape", [](ZCModalDriver& d) { d.PressKeyWhenShown(Qt::Key_Escape); }},
        {"closed", [](ZCModalDriver& d) { d.ActWhenShown([](QWidget& box) { box.close(); }); }},
    };
    Start(Scenes(4, 0, 1));
    for (const auto& c : cases)
    {
        tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
        Click(3);
        ZCModalDriver driver;
        c.arm(driver);
        Press(m_pPage->GetDeleteSceneButton());
        ASSERT_TRUE(driver.Done()) << c.name;
        EXPECT_TRUE(m_pWnd->m_Commands.empty()) << c.name;
        EXPECT_TRUE(ActionLog(log).empty()) << c.name;
        EXPECT_EQ(Names(), (std::vector<std::string>{"S1", "S2", "S3", "S4"})) << c.name;
    }
}

TEST_F(ScenesPage, RecallStoreStepsAndUndoReachTheConsoleAndUndoIsLoggedEvenWhenRefused)
{
    Start(Scenes(4, 0));
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    EXPECT_FALSE(m_pPage->GetUndoSceneButton()->isEnabled());
    m_pPage->OnUndoSceneBtnClicked();  // as the window's sceneUndo() asks: nothing to undo, refused
    EXPECT_EQ(ActionLog(log), std::vector<std::string>{"undo"});
    ZCGolden undo(1085);
    undo.Header(eMixerCommandType_SceneUndo, 0, -1, 0);
    ASSERT_EQ(m_pWnd->m_Commands.size(), 1u);
    EXPECT_EQ(FirstDifference(m_pWnd->m_Commands[0].data(), undo), -1);

    Click(2);
    Press(m_pPage->GetRecallSceneButton());
    EXPECT_EQ(m_pWnd->GetSceneRecalledIndex(), 2);
    Press(m_pPage->GetNextSceneButton());
    EXPECT_EQ(m_pWnd->GetSceneRecalledIndex(), 3);
    Press(m_pPage->GetPrevSceneButton());
    Press(m_pPage->GetPrevSceneButton());
    EXPECT_EQ(m_pWnd->GetSceneRecalledIndex(), 1);
    Press(m_pPage->GetStoreSceneButton());
    EXPECT_EQ(m_pWnd->CommandTypes().back(), eMixerCommandType_StoreScene);
    m_pPage->RefreshSceneList();  // the console's notifications' work
    ASSERT_TRUE(m_pPage->GetUndoSceneButton()->isEnabled());
    Press(m_pPage->GetUndoSceneButton());  // the store
    Press(m_pPage->GetUndoSceneButton());  // the last recall
    EXPECT_EQ(m_pWnd->GetSceneRecalledIndex(), 2);
    const std::vector<std::string> lines = ActionLog(log);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "recall snapshot 3 \"S3\"");
    EXPECT_EQ(lines[2], "store snapshot");
}

TEST_F(ScenesPage, ADroppedSelectionMovesAndARenameWaitsForTheConsole)
{
    Start(Scenes(5, 0));
    Click(1);  // pressed row 1
    Click(3, Qt::ControlModifier);
    m_pPage->OnMouseLeftBtnPressedOnLeftSceneList(1);
    emit m_pPage->GetSceneTableModel()->moveSelectedRows(0);  // the drop's request
    EXPECT_EQ(Names(), (std::vector<std::string>{"S2", "S4", "S1", "S3", "S5"}));
    ZCGolden move(5097);
    move.Header(eMixerCommandType_SceneMove, 1, -1, 1)
        .Put<int32_t>(1085, 0)
        .Put<int32_t>(1089, 1)
        .Put<int32_t>(1093, 2)
        .Put<int32_t>(1097, 1)
        .Put<int32_t>(1101, 3);
    ASSERT_EQ(m_pWnd->m_Commands.size(), 1u);
    EXPECT_EQ(FirstDifference(m_pWnd->m_Commands[0].data(), move), -1);

    ZCSceneTableModel* model = m_pPage->GetSceneTableModel();
    const QString before = model->data(model->index(4, 2)).toString();
    model->RequestCellText(4, 2, QStringLiteral("Finale"));
    EXPECT_EQ(Names()[4], "Finale");
    EXPECT_EQ(model->data(model->index(4, 2)).toString(), before);  // until the console says so
    m_pPage->UpdateSceneName(4, QStringLiteral("Finale"));
    EXPECT_EQ(model->data(model->index(4, 2)).toString(), QStringLiteral("Finale"));
}

TEST_F(ScenesPage, AHiddenPageTakesRecallsOverButLeavesListChangesToItsNextRefresh)
{
    Start(Scenes(4, 0));
    m_pPage->hide();
    ASSERT_EQ(m_pWnd->m_Scenes.DeleteScenes({3}), 0);
    m_pPage->OnSceneListChanged();
    EXPECT_EQ(m_pPage->GetSceneTableModel()->rowCount(), 4);
    m_pPage->OnCurrentSceneChanged(2);
    EXPECT_EQ(m_pPage->GetSelectedScene(), 2);
    EXPECT_EQ(m_pPage->GetSceneTableModel()->GetCurrentRow(), 2);
    EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), std::set<int>{2});

    m_pPage->show();  // the refresh catches up
    EXPECT_EQ(m_pPage->GetSceneTableModel()->rowCount(), 3);
    EXPECT_EQ(m_pPage->GetSelectedScene(), 2);
    m_pPage->OnSceneListChanged();
    EXPECT_EQ(m_pPage->GetSceneTableModel()->rowCount(), 3);
}

namespace {

// The main window's scene signals the page subscribes to: the window's own notification object.
using ZCSceneSignals = ZCMainWndEvents;

}  // namespace

TEST_F(ScenesPage, TheWindowsSceneSignalsReachThePage)
{
    m_pApi->UseFixtureText(Scenes(4, 0, 0, "[-1, -1, -1, -1, -1, -1, -1, -1]"));
    ASSERT_EQ(StartEngine(), 0);
    m_pWnd = std::make_unique<ZCScenesPageWnd>(m_pRx);
    ZCSceneSignals window;
    m_pPage = std::make_unique<ZCScenesTab>(m_pWnd.get(), &window);
    m_pPage->show();
    ZCSceneTableModel* model = m_pPage->GetSceneTableModel();

    emit window.sceneUndoCount(2);
    EXPECT_TRUE(m_pPage->GetUndoSceneButton()->isEnabled());
    emit window.sceneUndoCount(0);
    EXPECT_FALSE(m_pPage->GetUndoSceneButton()->isEnabled());

    emit window.sceneNameChanged(1, QStringLiteral("Renamed"));
    EXPECT_EQ(model->data(model->index(1, 2)).toString(), QStringLiteral("Renamed"));

    ZSAuiHotScens hot;
    hot[5] = 0;
    emit window.SceneHotChanged(hot);
    EXPECT_EQ(m_pPage->GetHotScenesComboBox()->currentIndex(), 6);

    emit window.midiFollowProgramChangeStatus(true);
    EXPECT_TRUE(m_pPage->GetMIDIButton()->isChecked());

    emit window.currentSceneChanged(3);
    EXPECT_EQ(m_pPage->GetSelectedScene(), 3);
    EXPECT_EQ(model->GetCurrentRow(), 3);

    ASSERT_EQ(m_pWnd->m_Scenes.DeleteScenes({0}), 0);
    emit window.sceneListChanged();
    EXPECT_EQ(model->rowCount(), 3);

    // The window's store with no scene to store to asks the page for a new one.
    ZCInputDlgDriver driver;
    driver.Type(QStringLiteral("From the store key"));
    emit window.storeNewScene();
    EXPECT_EQ(driver.Shown(), 1);
    EXPECT_EQ(Names().size(), 4u);

    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    emit window.sceneUndo();
    EXPECT_EQ(ActionLog(log), std::vector<std::string>{"undo"});
    EXPECT_EQ(Names().size(), 3u);  // the new scene undone
}

TEST_F(ScenesPage, TheStartUpRoutingRequestLeavesRouteRecallSafeOnTheRecallSafePage)
{
    m_pApi->UseFixtureText(Scenes(3, 0));
    ASSERT_EQ(StartEngine(), 0);
    m_pWnd = std::make_unique<ZCScenesPageWnd>(m_pRx);
    ZCSceneSignals window;
    // As the GUI builder makes them, before the window completes its start-up.
    m_pPage = std::make_unique<ZCScenesTab>(m_pWnd.get(), &window);
    ZCRecallSafeTab safe(m_pWnd.get(), &window);
    const auto routingSet = [this] {
        auto list = std::make_unique<ZSMixerParamAsgsScope>(eMixerParamType_RecallSafeRoutings);
        list->m_Value = -1;
        EXPECT_EQ(m_pRx->GetMixerParam(list.get()), 0);
        return list->m_Count != 0;
    };
    ASSERT_FALSE(routingSet());
    emit window.changeRoutingRecallSafe(true, true);  // an empty session-load option at start-up
    EXPECT_TRUE(routingSet());
    // Written by the scope frame without its form: neither page was shown.
    EXPECT_FALSE(m_pPage->GetScopeFrame()->HasForm());
    safe.show();
    EXPECT_TRUE(safe.GetSelector()->GetSectionButton(ZSSectionTable::kRouteButtonId)->isChecked());
}

// The scope's form is made when the page first shows: its buttons show with it, follow the scene
// selected before, and sit in the window's focus chain where a form made with the page would be,
// between the focusable widget before the page and the page's own widgets.
TEST_F(ScenesPage, TheScopeFormIsMadeOnTheFirstShowInItsPlaceOfTheFocusChain)
{
    m_pApi->UseFixtureText(Scenes(3, 1));
    ASSERT_EQ(StartEngine(), 0);
    m_pWnd = std::make_unique<ZCScenesPageWnd>(m_pRx);
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* page = new ZCScenesTab(m_pWnd.get(), nullptr, &window);  // the window's to delete
    ZCScopeRecallSafeCommon* scope = page->GetScopeFrame();
    const auto nextFocusable = [](QWidget* from) {
        QWidget* w = from->nextInFocusChain();
        while (w != from && w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        return w;
    };
    ASSERT_FALSE(scope->HasForm());

    page->hide();
    window.show();
    ASSERT_FALSE(scope->HasForm());  // a hidden page makes no form
    page->RefreshSceneList();
    EXPECT_EQ(scope->GetSelectedScene(), 1);
    page->show();
    ASSERT_TRUE(scope->HasForm());
    QPushButton* allNone = scope->GetAllNoneButton();
    QAbstractButton* input1 = scope->GetChannelButtonGroup(ZCBaseScopeRecallSafeCommon::eGroupInput)->button(0);
    ASSERT_NE(input1, nullptr);
    EXPECT_TRUE(input1->isVisible());
    EXPECT_TRUE(input1->isEnabled());  // refreshed for scene 1 as it showed
    EXPECT_TRUE(allNone->isVisible());
    EXPECT_EQ(nextFocusable(before), input1);
    EXPECT_EQ(nextFocusable(allNone), page->GetStoreSceneButton());  // the page's own first one
}

// The page's own form is made when it first shows, or when something needs a widget of it: in the
// window's tab order, stacking and geometry it is the form made with the page, and what the window
// told the page before is on it.
TEST_F(ScenesPage, TheFormIsMadeOnTheFirstShowAsTheFormMadeWithThePageAndShowsWhatCameBefore)
{
    m_pApi->UseFixtureText(Scenes(5, 0, 0, "[-1, -1, -1, -1, -1, -1, -1, -1]"));
    ASSERT_EQ(StartEngine(), 0);
    m_pWnd = std::make_unique<ZCScenesPageWnd>(m_pRx);
    ZCSceneSignals sceneSignals;
    ZCFormPair<ZCScenesTab> pair([&](QWidget* window) { return new ZCScenesTab(m_pWnd.get(), &sceneSignals, window); });
    ZCScenesTab* page = pair.Late();
    EXPECT_TRUE(page->findChildren<QPushButton*>().isEmpty()) << "nothing of the form is made before it shows";
    EXPECT_EQ(page->objectName(), QStringLiteral("scene_scope_frame"));
    EXPECT_EQ(page->size(), QSize(1281, 693));
    EXPECT_EQ(page->GetScopeFrame()->geometry(), QRect(353, 17, 921, 489));

    // Told while hidden and formless: a recall of scene 3 and the MIDI follow switch turned on.
    emit sceneSignals.currentSceneChanged(3);
    emit sceneSignals.midiFollowProgramChangeStatus(true);
    EXPECT_FALSE(page->HasForm());
    EXPECT_EQ(page->GetSelectedScene(), 3);

    pair.Show();
    ASSERT_TRUE(page->HasForm());
    EXPECT_TRUE(page->GetSceneTableView()->isVisible());
    EXPECT_TRUE(page->GetNotesEditor()->isVisible());
    EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(page->GetSceneTableView()), std::set<int>{3});
    EXPECT_TRUE(page->GetMIDIButton()->isChecked());
    // As on the page whose form was there when it was told.
    EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(pair.Eager()->GetSceneTableView()), std::set<int>{3});
    EXPECT_TRUE(pair.Eager()->GetMIDIButton()->isChecked());

    EXPECT_EQ(FormLayout(page), FormLayout(pair.Eager()));
    const std::vector<std::string> order = pair.LateTabOrder();
    EXPECT_EQ(order, pair.EagerTabOrder());
    ASSERT_GT(order.size(), 150u);
    EXPECT_EQ(order[1], "InputChannel_Btn_1");
    const auto allNone = std::find(order.begin(), order.end(), "AllNoneScopeBtn");
    ASSERT_NE(allNone, order.end());
    EXPECT_EQ(*(allNone + 1), "StoreSceneBtn");
    EXPECT_EQ(order.back(), "after");
    page->hide();
    page->show();
    EXPECT_EQ(page->findChildren<QPushButton*>(QStringLiteral("StoreSceneBtn")).size(), 1);

    // A page never shown makes its form when a widget of it is first asked for.
    ZCScenesTab hidden(m_pWnd.get(), &sceneSignals);
    emit sceneSignals.midiFollowProgramChangeStatus(false);
    EXPECT_FALSE(hidden.HasForm());
    ASSERT_NE(hidden.GetSceneTableModel(), nullptr);
    EXPECT_TRUE(hidden.HasForm());
    EXPECT_FALSE(hidden.GetMIDIButton()->isChecked());
    EXPECT_FALSE(hidden.GetScopeFrame()->HasForm()) << "the scope still waits for its show";
}

// The name editor a double click opens stays within the list, with few scenes and with so many
// that the list scrolls: it never reaches over the scope panel beside the list.
TEST_F(ScenesPage, TheNameEditorLiesWithinTheList)
{
    for (int count : {3, 30})
    {
        SCOPED_TRACE(count);
        Start(Scenes(count, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPage.get()));
        Table()->edit(Table()->model()->index(1, 2));
        QLineEdit* editor = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                editor = Rows()->findChild<QLineEdit*>();
                return editor && editor->isVisible();
            },
            2000));
        const QRect inList(editor->mapTo(Table(), QPoint(0, 0)), editor->size());
        EXPECT_TRUE(Table()->rect().contains(inList))
            << inList.x() << "," << inList.y() << " " << inList.width() << "x" << inList.height() << " in a list of "
            << Table()->width() << "x" << Table()->height();
        EXPECT_TRUE(Rows()->rect().contains(editor->geometry()));
        QTest::keyClick(editor, Qt::Key_Escape);
        TearDown();
        ZCSimConsoleTest::SetUp();
    }
}

// The console keeps at most 1,000 scenes. A paste that would go past that, and NEW once it is
// reached (and the top bar's Store New, which comes to the same place), say so with the limit and
// send nothing: NEW says it before asking for a name that could not be kept. Up to the limit both
// still add.
TEST_F(ScenesPage, AtTheConsolesLimitPasteAndNewSayWhyAndSendNothing)
{
    Start(Scenes(999, 0));
    // Every box of the test is answered, a box no step expects with a failure: a check that fails
    // ends the test rather than leave it waiting in a box nothing answers.
    ZCScriptedDialogs dialogs;
    ZCInputDlgDriver driver;
    Click(0);
    Click(1, Qt::ControlModifier);
    Press(m_pPage->GetCopySceneButton());
    dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
    Press(m_pPage->GetPasteSceneButton());
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text,
              "The console holds at most 1000 scenes and holds 999 now, so the 2 copied scenes cannot be pasted: "
              "there is room for 1 more. Delete scenes you no longer need to make room.");
    EXPECT_EQ(PastesSent(), 0);
    EXPECT_EQ(Names().size(), 999u);

    // One copy fits: the console is full after it.
    Click(1);
    Press(m_pPage->GetCopySceneButton());
    Press(m_pPage->GetPasteSceneButton());
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << dialogs.MsgBoxes().back().text.toStdString();
    ASSERT_EQ(Names().size(), 1000u);
    m_pWnd->m_Commands.clear();

    const QString full = QStringLiteral("The console holds at most 1000 scenes and holds 1000 now, so a new scene "
                                        "cannot be added. Delete scenes you no longer need to make room.");
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"NEW", [this] { Press(m_pPage->GetNewSceneButton()); }},
        {"Store New", [this] { m_pPage->OnStoreNewSceneRequested(); }},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.first);
        const std::size_t before = dialogs.MsgBoxes().size();
        dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
        road.second();
        ASSERT_EQ(dialogs.MsgBoxes().size(), before + 1);
        EXPECT_EQ(dialogs.MsgBoxes().back().text, full);
        EXPECT_EQ(driver.Shown(), 0) << "a name was asked that could not be kept";
        EXPECT_TRUE(m_pWnd->m_Commands.empty());
    }
    EXPECT_EQ(Names().size(), 1000u);
}

// A drag that moves scenes leaves them the selection where they land, the current row and the
// anchor of a shift-click, as a paste leaves its copies: DELETE then takes what was dragged, not the
// scene that was selected before the drag (the recalled one, which the console reports again).
// The drag is the view's own, from a press and moves of the left button; the drop at its end comes
// as the window system brings it (the test's display runs no drag of its own).
TEST_F(ScenesPage, TheDraggedRowsAreTheSelectionWhereTheyLand)
{
    StartHearingTheConsole(Scenes(1, -1));
    Click(0);
    Press(m_pPage->GetRecallSceneButton());
    Deliver();
    for (const char* name : {"N1", "N2", "N3", "N4"})
    {
        ZCInputDlgDriver driver;
        driver.Type(QString::fromLatin1(name));
        Press(m_pPage->GetNewSceneButton());
        Deliver();
    }
    ASSERT_EQ(Names(), (std::vector<std::string>{"S1", "N1", "N2", "N3", "N4"}));
    ASSERT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), std::set<int>{4});

    // The second row pressed and dragged onto the fifth, through the window as the window system
    // brings the pointer: the button stays held over the moves.
    ASSERT_EQ(DragSelection(1, 2, 4), std::set<int>{1}) << "the press took its row; the moves swept none";

    ASSERT_EQ(Names(), (std::vector<std::string>{"S1", "N2", "N3", "N1", "N4"}));
    EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), std::set<int>{3});
    EXPECT_EQ(Table()->currentIndex().row(), 3);
    EXPECT_EQ(m_pPage->GetSelectedScene(), 3);
    EXPECT_EQ(m_pPage->GetCurrentRow(), 4);  // the recalled scene stays marked where it went

    // A shift-click grows the selection from the moved row; DELETE takes those rows.
    Click(2, Qt::ShiftModifier);
    ASSERT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), (std::set<int>{2, 3}));
    Press(m_pPage->GetDeleteSceneButton());
    Deliver();
    EXPECT_EQ(Names(), (std::vector<std::string>{"S1", "N2", "N4"}));
}

// A drag of several scenes leaves all of them the selection where they land, not only the first:
// DELETE then takes every scene that was dragged. The rows are chosen with a click and a
// shift-click, and the drag starts on one of them, as the user does it.
TEST_F(ScenesPage, TheDraggedRowsOfASeveralRowDragAreAllTheSelectionWhereTheyLand)
{
    StartHearingTheConsole(Scenes(5, 0));
    Click(1);
    Click(2, Qt::ShiftModifier);
    ASSERT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), (std::set<int>{1, 2}));
    ASSERT_EQ(DragSelection(1, 2, 4), (std::set<int>{1, 2})) << "the press kept the rows";

    ASSERT_EQ(Names(), (std::vector<std::string>{"S1", "S4", "S2", "S3", "S5"}));
    EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(Table()), (std::set<int>{2, 3}));
    EXPECT_EQ(Table()->currentIndex().row(), 2);
    EXPECT_EQ(m_pPage->GetCurrentRow(), 0);
    Press(m_pPage->GetDeleteSceneButton());
    Deliver();
    EXPECT_EQ(Names(), (std::vector<std::string>{"S1", "S4", "S5"}));
}

// With no scene selected the notes take no typing, and they look it: not the framed panel they are
// for a selected scene but flat on the page, their text and their caption in the disabled grey.
TEST_F(ScenesPage, TheNotesLookDisabledWhileNoSceneIsSelected)
{
    Start(Scenes(3, 0));
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
    QLabel* caption = m_pPage->GetNotesCaption();
    ASSERT_TRUE(notes->isEnabled());
    const QImage enabled = notes->grab().toImage();
    const QPoint inside(enabled.width() / 2, enabled.height() / 2);

    Click(0, Qt::ControlModifier);  // the one selected row let go
    ASSERT_TRUE(ZCSceneTableView::GetSelectedRowSet(Table()).empty());
    ASSERT_FALSE(notes->isEnabled());
    const QImage disabled = notes->grab().toImage();
    EXPECT_EQ(disabled.pixelColor(inside).name(), QStringLiteral("#1b1d1f"));  // the page's own background
    EXPECT_NE(disabled.pixelColor(inside), enabled.pixelColor(inside));
    EXPECT_EQ(notes->palette().color(QPalette::Disabled, QPalette::Text).name(), QStringLiteral("#62676d"));
    EXPECT_FALSE(caption->isEnabled());
    EXPECT_EQ(caption->palette().color(QPalette::Disabled, caption->foregroundRole()).name(),
              QStringLiteral("#62676d"));

    Click(1);
    ASSERT_TRUE(notes->isEnabled());
    EXPECT_TRUE(caption->isEnabled());
    EXPECT_EQ(notes->grab().toImage().pixelColor(inside), enabled.pixelColor(inside));
}

// The notes take no more than the scene's note keeps (1,023 bytes of UTF-8), in whole characters:
// what the editor shows after a long paste is what the console keeps, never a note cut shorter
// without a word when it is written, never half of a character.
TEST_F(ScenesPage, TheNotesTakeWholeCharactersUpToWhatTheNoteKeeps)
{
    const struct
    {
        const char* name;
        QString pasted;
        QString kept;
    } cases[] = {
        {"two-byte letters", QString(600, QChar(0xE9)), QString(511, QChar(0xE9))},
        {"an emoji across the end", QString(1020, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x8E\xB5"),
         QString(1020, QLatin1Char('a'))},
        {"three-byte symbols", QString(400, QChar(0x20AC)), QString(341, QChar(0x20AC))},
        {"a note that fits", QStringLiteral("cue the horns"), QStringLiteral("cue the horns")},
    };
    Start(Scenes(3, 0));
    ZCCustomMultiLineTextEdit* notes = m_pPage->GetNotesEditor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        notes->setFocus();
        notes->selectAll();
        notes->insertPlainText(c.pasted);  // as a paste puts it in
        EXPECT_EQ(notes->toPlainText(), c.kept);
        QTest::keyClick(notes, Qt::Key_Return);
        EXPECT_EQ(m_pWnd->GetSceneNote(0), c.kept);
    }
}
