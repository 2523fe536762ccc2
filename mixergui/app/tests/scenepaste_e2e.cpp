// The SCENES page's copy and paste in the running program: its own main road builds the window
// against the simulated console in a fresh home, and a driver that starts with the application acts
// as the user on a virtual X display with real pointer clicks and key presses (xdotool). On the
// SHOW tab it copies a scene and pastes it each way the page offers (a click below the rows, a click
// on a row, PASTE, Ctrl+V); each time the console holds the copy where it was pasted and the page
// selects and highlights it, the recalled scene keeping its mark. A copy followed by DELETE, and one
// followed by NEW, leave nothing to paste: PASTE is disabled and a click on a row only selects it.
// With twenty scenes the list shows its own scroll bar (18 px, a black handle, no arrow buttons),
// in the main window and in SHOW's own window once its tab button is dragged off the top bar. There,
// RECALL of the first scene, NEW, a shift-click on the third row and DELETE ask for the new scene and
// the third row only: the shift-click grew the selection from the row NEW selected. A scene dragged
// onto another row is the selection where it lands, and DELETE asks for it. The screen is grabbed
// along the way. Every wait is bounded; the program exits 0 when all held.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" scenepaste_e2e <folder>
#include "zccustommsgbox.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcmainwndservices.h"
#include "zcmixerappmainwnd.h"
#include "zcscenestab.h"
#include "zcscenetable.h"
#include "zcscrollbarparts.h"
#include "zctopbar_base.h"
#include "zctopbarbtnpanel.h"
#include "zsmixercommandscenes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <set>
#include <vector>

namespace {

using e2e::Click;
using e2e::MixerMainWindow;

QString g_Folder;
constexpr uint16_t kShow = 3;

// The scenes page wherever it stands: in the main window, or in SHOW's own window.
ZCScenesTab* Page()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* page = window->findChild<ZCScenesTab*>())
            return page->isVisible() ? page : nullptr;
    return nullptr;
}

ZCSceneTableView* Table()
{
    ZCScenesTab* page = Page();
    return page ? page->GetSceneTableView() : nullptr;
}

// The console's scene names, as the program reads them.
QStringList ConsoleNames()
{
    QStringList names;
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    if (!wnd)
        return names;
    std::vector<SceneListEntry> scenes;
    wnd->Services().GetScenesList(scenes);
    for (const SceneListEntry& scene : scenes)
        names << scene.m_strName;
    return names;
}

bool ClickRow(int row)
{
    ZCSceneTableView* table = Table();
    if (!table || row >= table->model()->rowCount())
        return false;
    return Click(table->viewport(), table->visualRect(table->model()->index(row, 2)).center());
}

// A click on a row with Shift held on the X keyboard, let go after the click.
bool ShiftClickRow(int row)
{
    if (!e2e::Xdotool({QStringLiteral("keydown"), QStringLiteral("shift")}))
        return false;
    const bool clicked = ClickRow(row);
    return e2e::Xdotool({QStringLiteral("keyup"), QStringLiteral("shift")}) && clicked;
}

// What the list heard of a drag: the moves of the held left button (the X server passes on only the
// last of a quick run of moves, and a drag begins at the second the list takes), and the row a drag
// was last over (-1: none yet), where the drop goes when the button is let go.
int g_HeldMoves = 0;
int g_DragOverRow = -1;

class ZCDragWatch : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        ZCSceneTableView* table = Table();
        if (!table || watched != table->viewport())
            return false;
        if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
            ++g_HeldMoves;
        else if (event->type() == QEvent::DragMove)
            g_DragOverRow = table->rowAt(static_cast<QDragMoveEvent*>(event)->pos().y());
        return false;
    }
};

QPoint RowOnScreen(int row)
{
    ZCSceneTableView* table = Table();
    return table->viewport()->mapToGlobal(table->visualRect(table->model()->index(row, 2)).center());
}

bool MoveTo(QPoint at)
{
    return e2e::Xdotool(
        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
}

// The left button pressed on a row and held, the list watched for the drag that follows.
bool PressOnRow(int row)
{
    ZCSceneTableView* table = Table();
    if (!table || row >= table->model()->rowCount())
        return false;
    g_HeldMoves = 0;
    g_DragOverRow = -1;
    table->viewport()->installEventFilter(new ZCDragWatch(table));
    return MoveTo(RowOnScreen(row)) && e2e::Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
}

bool ClickBelowTheRows()
{
    ZCSceneTableView* table = Table();
    return table && Click(table->viewport(), QPoint(100, table->model()->rowCount() * 30 + 60));
}

bool Press(QPushButton* (ZCScenesTab::*button)())
{
    ZCScenesTab* page = Page();
    return page && Click((page->*button)());
}

// The page lists the console's scenes, that row is the selected scene and the only one highlighted,
// and the recalled scene's row carries the mark.
bool Shows(const QStringList& names, int selected, int recalled)
{
    ZCScenesTab* page = Page();
    ZCSceneTableView* table = Table();
    return page && ConsoleNames() == names && table->model()->rowCount() == names.size() &&
           page->GetSelectedScene() == selected &&
           ZCSceneTableView::GetSelectedRowSet(table) == std::set<int>{selected} &&
           page->GetSceneTableModel()->GetCurrentRow() == recalled;
}

bool PasteArmed()
{
    ZCScenesTab* page = Page();
    return page && page->IsPasteArmed() && page->GetPasteSceneButton()->isEnabled() &&
           page->GetSceneTableModel()->IsPasteMode();
}

// Nothing waits to be pasted, and nothing shows that something does.
bool NothingToPaste()
{
    ZCScenesTab* page = Page();
    return page && !page->IsPasteArmed() && !page->GetPasteSceneButton()->isEnabled() &&
           !page->GetSceneTableModel()->IsPasteMode();
}

ZCCustomMsgBox* Question()
{
    auto* box = qobject_cast<ZCCustomMsgBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

QDialog* NameDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ZCInputDlg") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

// The list's scroll bar as the screen shows it: 18 px wide, no arrow buttons, a black handle of at
// least 12 px.
bool ListHasItsOwnScrollBar()
{
    ZCSceneTableView* table = Table();
    QScrollBar* bar = table ? table->verticalScrollBar() : nullptr;
    if (!bar || !bar->isVisible() || bar->width() != 18)
        return false;
    const ZSScrollBarParts parts = ScrollBarPartsOf(*bar);
    if (!parts.m_Up.isEmpty() || !parts.m_Down.isEmpty() || parts.m_Handle.height() < 12)
        return false;
    const QPoint at = bar->mapToGlobal(parts.m_Handle.center());
    return e2e::Screen().pixelColor(at) == QColor(Qt::black);
}

QAbstractButton* ShowTabButton()
{
    auto* topBar = dynamic_cast<ZCTopBar_Base*>(MixerMainWindow()->Services().GetTopBar());
    return topBar && topBar->GetTabButtonPanel() ? topBar->GetTabButtonPanel()->Button(kShow) : nullptr;
}

const QString S = QStringLiteral("Soundcheck");
const QString O = QStringLiteral("Opener");
const QString E = QStringLiteral("Encore");
const QString kNine = QStringLiteral("Nine");
const QString kX = QStringLiteral("X");

// The list once the console put `more` scenes named More before the scenes `after` (its new scenes
// sent without a place go first).
QStringList MoreThen(int more, const QStringList& after)
{
    QStringList names;
    for (int i = 0; i < more; ++i)
        names << QStringLiteral("More");
    return names + after;
}

void StartDriver()
{
    using P = QPushButton* (ZCScenesTab::*)();
    const P copy = &ZCScenesTab::GetCopySceneButton;
    const P paste = &ZCScenesTab::GetPasteSceneButton;
    std::vector<e2e::Step> steps = {
        {QStringLiteral("the window is up against the console with its three scenes"),
         [] {
             return MixerMainWindow() && MixerMainWindow()->IsEngineReady() &&
                    MixerMainWindow()->Services().GetSceneCount() == 3 &&
                    e2e::FindButton(MixerMainWindow(), QStringLiteral("SHOW"));
         },
         QString(), [] { return Click(e2e::FindButton(MixerMainWindow(), QStringLiteral("SHOW"))); }},
        {QStringLiteral("the scenes page lists the three scenes, the recalled first one selected"),
         [] {
             return Shows({S, O, E}, 0, 0);
         },
         QString(), [] { return ClickRow(1); }},
        {QStringLiteral("Opener is selected"),
         [] {
             return Shows({S, O, E}, 1, 0);
         },
         QString(), [copy] { return Press(copy); }},
        {QStringLiteral("COPY waits for a place to paste at"), [] { return PasteArmed(); }, QString(),
         [] { return ClickBelowTheRows(); }},
        {QStringLiteral("the click below the rows pasted Opener after the last scene and selected it"),
         [] {
             return NothingToPaste() && Shows({S, O, E, O}, 3, 0);
         },
         QStringLiteral("paste_below.png"), [] { return ClickRow(2); }},
        {QStringLiteral("Encore is selected"),
         [] {
             return Shows({S, O, E, O}, 2, 0);
         },
         QString(), [copy] { return Press(copy); }},
        {QStringLiteral("COPY waits again"), [] { return PasteArmed(); }, QString(), [] { return ClickRow(1); }},
        {QStringLiteral("the click on row 2 pasted Encore there and selected it"),
         [] {
             return NothingToPaste() && Shows({S, E, O, E, O}, 1, 0);
         },
         QStringLiteral("paste_on_row.png"), [] { return ClickRow(0); }},
        {QStringLiteral("Soundcheck is selected"),
         [] {
             return Shows({S, E, O, E, O}, 0, 0);
         },
         QString(), [copy] { return Press(copy); }},
        {QStringLiteral("COPY waits for PASTE"), [] { return PasteArmed(); }, QString(),
         [paste] { return Press(paste); }},
        {QStringLiteral("PASTE put Soundcheck after the last scene and selected it"),
         [] {
             return NothingToPaste() && Shows({S, E, O, E, O, S}, 5, 0);
         },
         QStringLiteral("paste_button.png"), [] { return ClickRow(2); }},
        {QStringLiteral("the second Opener is selected"),
         [] {
             return Shows({S, E, O, E, O, S}, 2, 0);
         },
         QString(), [copy] { return Press(copy); }},
        {QStringLiteral("COPY waits for Ctrl+V"), [] { return PasteArmed(); }, QString(),
         [] {
             // The keyboard's focus goes to the window as a window manager would give it.
             MixerMainWindow()->activateWindow();
             // V let go while Ctrl is still down, as a hand does (xdotool's "key ctrl+v" lets go of
             // Ctrl first, and the page pastes on the release of V with Ctrl).
             return e2e::Xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("keydown"),
                                  QStringLiteral("v"), QStringLiteral("keyup"), QStringLiteral("v"),
                                  QStringLiteral("keyup"), QStringLiteral("ctrl")});
         }},
        {QStringLiteral("Ctrl+V put Opener after the last scene and selected it"),
         [] {
             return NothingToPaste() && Shows({S, E, O, E, O, S, O}, 6, 0);
         },
         QStringLiteral("paste_ctrl_v.png"), [] { return ClickRow(1); }},
        {QStringLiteral("Encore is selected for the copy that DELETE then takes away"),
         [] {
             return Shows({S, E, O, E, O, S, O}, 1, 0);
         },
         QString(), [copy] { return Press(copy); }},
        {QStringLiteral("COPY waits while DELETE is pressed"), [] { return PasteArmed(); }, QString(),
         [] { return Press(&ZCScenesTab::GetDeleteSceneButton); }},
        {QStringLiteral("the console asks whether Encore may go"), [] { return Question() != nullptr; },
         QStringLiteral("delete_question.png"),
         [] { return Click(e2e::FindButton(Question(), QStringLiteral("Yes"))); }},
        {QStringLiteral("Encore is gone and with it paste mode"),
         [] { return !Question() && NothingToPaste() && ConsoleNames() == QStringList{S, O, E, O, S, O}; },
         QStringLiteral("after_delete.png"), [] { return ClickRow(4); }},
        {QStringLiteral("a click on a row only selects it"),
         [] {
             return NothingToPaste() && Shows({S, O, E, O, S, O}, 4, 0);
         },
         QString(), [paste] { return Press(paste) && ClickRow(3); }},
        {QStringLiteral("PASTE did nothing, a click on row 4 only selected it"),
         [] {
             return Shows({S, O, E, O, S, O}, 3, 0);
         },
         QString(), [copy] { return Press(copy); }},
        {QStringLiteral("COPY waits while NEW is pressed"), [] { return PasteArmed(); }, QString(),
         [] { return Press(&ZCScenesTab::GetNewSceneButton); }},
        {QStringLiteral("NEW asks for the new scene's name"), [] { return NameDialog() != nullptr; }, QString(),
         [] {
             QLineEdit* field = NameDialog()->findChild<QLineEdit*>();
             return field && Click(field) && e2e::Type(kNine) && e2e::Keys(QStringLiteral("Return"));
         }},
        {QStringLiteral("Nine went in above the copied row, and paste mode ended"),
         [] { return !NameDialog() && NothingToPaste() && ConsoleNames() == QStringList{S, kNine, O, E, O, S, O}; },
         QString(), [] { return ClickRow(5); }},
        {QStringLiteral("a click on a row only selects it, nothing pasted"),
         [] {
             return NothingToPaste() && Shows({S, kNine, O, E, O, S, O}, 5, 1);
         },
         QString(),
         [] {
             // More scenes than the list shows at once, from the console: the page follows its list.
             for (int i = 0; i < 13; ++i)
             {
                 tqMixerNS::ZSMixerCommandSceneNamed scene = tqMixerNS::MakeNewSceneCommand(-1, "More");
                 if (MixerMainWindow()->Services().SendMixerCommand(&scene) != 0)
                     return false;
             }
             return true;
         }},
        {QStringLiteral("twenty scenes: the list shows its own scroll bar in the main window"),
         [] { return Table() && Table()->model()->rowCount() == 20 && ListHasItsOwnScrollBar(); },
         QStringLiteral("scroll_bar.png"), [] { return e2e::DragDown(ShowTabButton()); }},
        {QStringLiteral("in SHOW's own window the list shows the same scroll bar"),
         [] {
             ZCPopupDlg* popup = e2e::ShownPopUpOf(kShow);
             return popup && popup->isAncestorOf(Table()) && ListHasItsOwnScrollBar();
         },
         QStringLiteral("scroll_bar_detached.png"), [] { return ClickRow(0); }},
        // A row the page selects itself is where a shift-click grows the selection from.
        {QStringLiteral("the first scene is selected in SHOW's own window"),
         [] {
             return Shows(MoreThen(13, {S, kNine, O, E, O, S, O}), 0, 0);
         },
         QString(), [] { return Press(&ZCScenesTab::GetRecallSceneButton); }},
        {QStringLiteral("RECALL recalled the first scene"),
         [] {
             return Shows(MoreThen(13, {S, kNine, O, E, O, S, O}), 0, 0);
         },
         QString(), [] { return Press(&ZCScenesTab::GetNewSceneButton); }},
        {QStringLiteral("NEW asks for the name of the scene after the first"), [] { return NameDialog() != nullptr; },
         QString(),
         [] {
             QLineEdit* field = NameDialog()->findChild<QLineEdit*>();
             return field && Click(field) && e2e::Type(kX) && e2e::Keys(QStringLiteral("Return"));
         }},
        {QStringLiteral("X went in second and is selected"),
         [] {
             return !NameDialog() &&
                    Shows(QStringList{QStringLiteral("More"), kX} + MoreThen(12, {S, kNine, O, E, O, S, O}), 1, 1);
         },
         QString(), [] { return ShiftClickRow(2); }},
        {QStringLiteral("the shift-click on the third row selected the second and third rows"),
         [] {
             return Table() && ZCSceneTableView::GetSelectedRowSet(Table()) == std::set<int>{1, 2};
         },
         QStringLiteral("shift_click.png"), [] { return Press(&ZCScenesTab::GetDeleteSceneButton); }},
        {QStringLiteral("DELETE asks for the chosen rows only"),
         [] {
             return Question() && Question()->GetText() == QStringLiteral("Do you want to delete these 2 scenes?\n"
                                                                          "2: X\n3: More");
         },
         QStringLiteral("delete_chosen_rows.png"),
         [] { return Click(e2e::FindButton(Question(), QStringLiteral("Yes"))); }},
        {QStringLiteral("X and the More after it are gone, the first scene kept"),
         [] {
             return !Question() && ConsoleNames() == MoreThen(12, {S, kNine, O, E, O, S, O});
         },
         QString(), [] { return PressOnRow(12); }},
        // Soundcheck dragged onto Encore's row with the button held, one move after the other.
        {QStringLiteral("the press selected Soundcheck"),
         [] { return Table() && ZCSceneTableView::GetSelectedRowSet(Table()) == std::set<int>{12}; }, QString(),
         [] { return MoveTo(RowOnScreen(12) + QPoint(0, 20)); }},
        {QStringLiteral("the list took the held button's move"), [] { return g_HeldMoves > 0; }, QString(),
         [] { return MoveTo(RowOnScreen(15)); }, false},
        {QStringLiteral("Soundcheck is dragged over Encore's row"), [] { return g_DragOverRow == 15; }, QString(),
         [] {
             return e2e::Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
         },
         false},
        // The dragged scene is the selection where it lands, not the scene selected before the drag (the
        // recalled X went with DELETE: no scene is recalled).
        {QStringLiteral("the dragged Soundcheck went in before Encore and is selected there"),
         [] {
             return Shows(MoreThen(12, {kNine, O, S, E, O, S, O}), 14, -1);
         },
         QStringLiteral("dragged_row.png"), [] { return Press(&ZCScenesTab::GetDeleteSceneButton); }},
        {QStringLiteral("DELETE asks for the dragged scene"),
         [] {
             return Question() &&
                    Question()->GetText() == QStringLiteral("Do you want to delete scene 15 \"Soundcheck\"?");
         },
         QStringLiteral("delete_dragged_row.png"),
         [] { return Click(e2e::FindButton(Question(), QStringLiteral("Yes"))); }},
        {QStringLiteral("the dragged Soundcheck is gone, the rest kept"),
         [] {
             return !Question() && ConsoleNames() == MoreThen(12, {kNine, O, E, O, S, O});
         },
         QString(), [] { return true; }},
    };
    new e2e::Driver(g_Folder, QStringLiteral("scenepaste"), std::move(steps));
}

}  // namespace

// A fresh home each run: the console starts from its fixture, not from the scenes an earlier run
// saved.
KQ4_E2E_PROGRAM_IN_FRESH_HOME(StartDriver, g_Folder)
