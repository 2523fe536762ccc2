#include "zcscenestab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "commonutils_msgbox.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zccustommultilinetextedit.h"
#include "zcdeferredpolish.h"
#include "zcdialogplacement.h"
#include "zcinputdlg.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcnotespanel.h"
#include "zcqcustompushbutton.h"
#include "zcscoperecallsafecommon.h"
#include "zcshowscrollbar.h"
#include "zcutf8text.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparamsurfacestatus.h"

using namespace tqMixerNS;

namespace {

const char* const kArea = "Show > Snapshots: ";
const char* const kImages = ":/Resources/Images/ShowTab_KQ/";

// Only one new-scene dialog is open in the whole program at a time.
bool g_bNewSceneDialogOpen = false;

const char* const kTableStyle = "QTableView{background:transparent;color:rgb(255,255,255);}\n"
                                "QTableView QLineEdit{background:white;color:black;}\n";

const char* const kComboStyle =
    "QComboBox{border:none;height:20px;margin:0px;color:white;background:transparent;}\n"
    "QComboBox::drop-down{border:none;width:32px;}\n"
    "QComboBox::down-arrow{image:url(:/Resources/Images/ShowTab_KQ/scenes_menu.png);width:32px;height:20px;}\n"
    "QComboBox::down-arrow:on{image:url(:/Resources/Images/ShowTab_KQ/scene_menu_pushed.png);}\n"
    "QComboBox QAbstractItemView{background:black;color:#FFFFFF;border:none;}";

// A free slot reads bright; a taken one is dimmed and says it is in use (the delegate below).
const char* const kComboListStyle =
    "QListView{border:2px solid white;outline:none;background:rgb(56,56,56);color:rgb(232,232,232);"
    "font:500 15px 'Arial';}\n"
    "QListView::item{padding:6px 20px 5px 0px;}\n"
    "QListView::item:selected{background:rgb(152,202,255);color:rgb(56,56,56);}\n"
    "QListView::item:disabled{background:rgb(44,46,49);color:rgb(120,124,130);}\n"
    "QListView::item:selected:disabled{background:rgb(44,46,49);color:rgb(120,124,130);}";

// The hot-scene list's entries: a slot that holds another scene carries "in use" at its right end.
class ZCHotSlotDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QString Tag() { return QStringLiteral("in use"); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!Taken(index))
            return;
        painter->save();
        painter->setPen(QColor(0xa2, 0xa7, 0xad));
        painter->setFont(TagFont(option.font));
        painter->drawText(option.rect.adjusted(0, 0, -kTagInset, 0), Qt::AlignRight | Qt::AlignVCenter, Tag());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Room for the tag beside every entry, so the list keeps one width whatever is taken.
        size.rwidth() += QFontMetrics(TagFont(option.font)).horizontalAdvance(Tag()) + 2 * kTagInset;
        return size;
    }

private:
    static constexpr int kTagInset = 8;
    static QFont TagFont(QFont font)
    {
        font.setItalic(true);
        font.setPixelSize(12);
        return font;
    }
    static bool Taken(const QModelIndex& index) { return index.row() > 0 && !(index.flags() & Qt::ItemIsEnabled); }
};

// One push button of the form: its name, image base, place, whether it starts enabled, its kind
// and the caption drawn on its wordless images (none for the arrows, whose images show them).
struct ZSFormButton
{
    const char* m_Name;
    const char* m_Image;
    int m_X, m_Y, m_W, m_H;
    bool m_bEnabled;
    bool m_bCustom;  // the program's own push button
    const char* m_Caption;
};

const ZSFormButton kFormButtons[] = {
    {"StoreSceneBtn", "store", 13, 20, 77, 28, false, false, "STORE"},
    {"NewSceneBtn", "new", 93, 20, 77, 28, true, false, "NEW"},
    {"RecallSceneBtn", "recall", 171, 20, 75, 27, false, false, "RECALL"},
    {"midiBtn", "midi", 251, 20, 75, 27, false, false, "MIDI"},
    {"UndoSceneBtn", "undo", 13, 55, 77, 28, true, false, "UNDO"},
    {"CopySceneBtn", "copy", 93, 55, 77, 28, false, true, "COPY"},
    {"PasteSceneBtn", "paste", 171, 55, 77, 28, false, true, "PASTE"},
    {"DeleteSceneBtn", "delete", 251, 55, 77, 28, false, true, "DELETE"},
    {"PrevSceneBtn", "prev", 13, 90, 77, 28, true, false, ""},
    {"NextSceneBtn", "next", 251, 90, 77, 28, true, false, ""},
};

QString ButtonStyle(const ZSFormButton& b, bool checkable)
{
    const QString image =
        QStringLiteral("background-image: url(%1%2_%3.png);").arg(QLatin1String(kImages), QLatin1String(b.m_Image));
    // The images carry no words: the caption is the button's text, light on them.
    return QStringLiteral("QPushButton{border:0px;color:rgb(232,232,232);%1}\n"
                          "QPushButton:%2{border:0px;color:rgb(27,29,31);%3}\n"
                          "QPushButton:disabled{border:0px;color:rgb(98,103,109);%4}")
        .arg(image.arg(QStringLiteral("up")), checkable ? QStringLiteral("checked") : QStringLiteral("pressed"),
             image.arg(QStringLiteral("down")), image.arg(QStringLiteral("dis")));
}

// Why a scene name cannot be taken, or empty when it can: a blank name shows as no name at all,
// and the scene list carries no more than the longest name, cutting a longer one without a word.
QString SceneNameRefusal(const QString& name, int maxBytes)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("A scene's name cannot be empty.");
    return Utf8TooLongText(QStringLiteral("A scene's name"), name, static_cast<std::size_t>(maxBytes));
}

// The console keeps at most this many scenes: a new scene or a paste past it adds nothing.
constexpr int kMaxScenes = static_cast<int>(ZSMixerParamScenesList::kMaxScenes);

// Why `adding` more scenes cannot join the `held` ones, or empty when they can. `what` says what is
// refused ("a new scene cannot be added").
QString SceneLimitRefusal(int held, int adding, const QString& what)
{
    if (held + adding <= kMaxScenes)
        return QString();
    return QStringLiteral("The console holds at most %1 scenes and holds %2 now, so %3. Delete scenes you no longer "
                          "need to make room.")
        .arg(kMaxScenes)
        .arg(held)
        .arg(what);
}

void Log(const QString& text)
{
    ZLOG(4, (QLatin1String(kArea) + text).toUtf8().constData());
}

bool OnGuiThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

// Where the recalled scene stands once `count` copies go in at `position` (-1: after the last):
// moved down by the copies when they go in at or above it.
int RecalledAfterPaste(int recalled, int position, int count)
{
    return recalled >= 0 && position >= 0 && position <= recalled ? recalled + count : recalled;
}

// How many of these rows stand above `row`: what a row moves up by once they are taken out.
template <typename ZTRows>
int RowsAbove(const ZTRows& rows, int row)
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [row](int r) { return r < row; }));
}

// Where the recalled scene stands once these rows are gone: moved up by the rows above it; none
// when it went itself.
int RecalledAfterDelete(int recalled, const std::vector<int>& gone)
{
    if (recalled < 0 || std::find(gone.begin(), gone.end(), recalled) != gone.end())
        return -1;
    return recalled - RowsAbove(gone, recalled);
}

// Where the first of the moved rows stands once they went, in their order, before the target row
// (a target past the last row appends them): after every row that stays and stood above the target.
int MovedRowsStart(const std::set<int>& moved, int target, int count)
{
    const int end = std::min(std::max(target, 0), count);
    return end - RowsAbove(moved, end);
}

// Where the recalled scene stands once those rows moved to `first` on.
int RecalledAfterMove(int recalled, const std::set<int>& moved, int first)
{
    if (recalled < 0)
        return recalled;
    const auto it = moved.find(recalled);
    if (it != moved.end())
        return first + static_cast<int>(std::distance(moved.begin(), it));
    // Among the rows that stay, in their order, with the moved block put in at `first`.
    const int stayingAbove = recalled - RowsAbove(moved, recalled);
    return stayingAbove < first ? stayingAbove : stayingAbove + static_cast<int>(moved.size());
}

// Whether two reads of the list show the same scenes in the same rows, as far as the page can tell.
bool SameSceneRows(const std::vector<SceneListEntry>& a, const std::vector<SceneListEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SceneListEntry& x, const SceneListEntry& y) {
        return x.m_strName == y.m_strName && x.m_nField == y.m_nField;
    });
}

}  // namespace

// ---- ZCScenesTabBase ---------------------------------------------------------------------------

ZCScenesTabBase::ZCScenesTabBase(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, QWidget* parent,
                                 Qt::WindowFlags flags)
    : IChildTabPage(parent, flags),
      m_pMainWndInterface(mainWnd),
      m_pSignalSource(signalSource)
{}

ZCScenesTabBase::~ZCScenesTabBase()
{
    if (m_pModel)
        m_pModel->SetGrid(nullptr);
}

void ZCScenesTabBase::SetSceneScopeInterfaces(ZCScopeFramInterface* scope, ZCSceneScopeFramInterface* form)
{
    m_pScopeFrame = scope;
    m_pForm = form;
}

int ZCScenesTabBase::RefreshPage()
{
    UpdateMIDIButton();
    RefreshSceneList();
    return 0;
}

void ZCScenesTabBase::showEvent(QShowEvent* event)
{
    RefreshPage();
    IChildTabPage::showEvent(event);
}

void ZCScenesTabBase::ConnectFormSignals()
{
    using Self = ZCScenesTabBase;
    connect(m_pForm->GetPrevSceneButton(), &QPushButton::clicked, this, &Self::OnPrevSceneBtnClicked);
    connect(m_pForm->GetNextSceneButton(), &QPushButton::clicked, this, &Self::OnNextSceneBtnClicked);
    connect(m_pForm->GetStoreSceneButton(), &QPushButton::clicked, this, &Self::OnStoreSceneBtnClicked);
    connect(m_pForm->GetNewSceneButton(), &QPushButton::clicked, this, &Self::OnNewSceneBtnClicked);
    connect(m_pForm->GetRecallSceneButton(), &QPushButton::clicked, this, &Self::OnRecallSceneBtnClicked);
    connect(m_pForm->GetMIDIButton(), &QPushButton::clicked, this, &Self::OnMIDIBtnClicked);
    connect(m_pModel, &ZCSceneTableModel::cellTextChanged, this, &Self::OnSceneNameChangeRequested);
    connect(m_pModel, &ZCSceneTableModel::moveSelectedRows, this, &Self::OnMoveSelectedRows);
    ZCSceneTableView* table = m_pForm->GetSceneTableView();
    connect(table, &ZCSceneTableView::mouseLeftBtnReleased, this, &Self::OnMouseLeftBtnReleasedOnLeftSceneList);
    connect(table, &ZCSceneTableView::mouseLeftBtnPressed, this, &Self::OnMouseLeftBtnPressedOnLeftSceneList);
    connect(table, &ZCSceneTableView::copyRequested, this, &Self::OnCopySceneBtnClicked);
    // A click in paste mode pastes at its row; Ctrl+V, like PASTE, after the last scene.
    connect(table, &ZCSceneTableView::pasteRequested, this, &Self::OnPasteSceneRequested);
    connect(table, &ZCSceneTableView::rowSelectionChanged, this, &Self::OnLeftSceneViewSelectionChanged);
    connect(m_pForm->GetNotesEditor(), &ZCCustomMultiLineTextEdit::returnPressed, this, &Self::OnSceneNoteChanged);
    connect(m_pForm->GetCopySceneButton(), &QPushButton::clicked, this, &Self::OnCopySceneBtnClicked);
    connect(m_pForm->GetPasteSceneButton(), &QPushButton::clicked, this, &Self::OnPasteSceneBtnClicked);
    connect(m_pForm->GetDeleteSceneButton(), &QPushButton::clicked, this, &Self::OnDeleteSceneBtnClicked);
    connect(m_pForm->GetUndoSceneButton(), &QPushButton::clicked, this, &Self::OnUndoSceneBtnClicked);
    connect(m_pForm->GetHotScenesComboBox(), qOverload<int>(&QComboBox::activated), this, &Self::OnHotSceneSelection);
}

void ZCScenesTabBase::ConnectWindowSignals()
{
    ZCMainWndEvents* s = m_pSignalSource;
    if (!s)
        return;
    using Self = ZCScenesTabBase;
    connect(s, &ZCMainWndEvents::SceneHotChanged, this, &Self::OnSceneHotChanged);
    connect(s, &ZCMainWndEvents::storeNewScene, this, &Self::OnStoreNewSceneRequested);
    connect(s, &ZCMainWndEvents::sceneListChanged, this, &Self::OnSceneListChanged);
    connect(s, &ZCMainWndEvents::currentSceneChanged, this, &Self::OnCurrentSceneChanged);
    connect(s, &ZCMainWndEvents::sceneUndoCount, this, &Self::OnSceneUndoCount);
    connect(s, &ZCMainWndEvents::sceneUndo, this, &Self::OnUndoSceneBtnClicked);
    connect(s, &ZCMainWndEvents::midiFollowProgramChangeStatus, this, &Self::OnMIDIFollowProgramChangeStatusChanged);
    connect(s, &ZCMainWndEvents::sceneNameChanged, this, &Self::UpdateSceneName);
}

ZCSceneTableModel* ZCScenesTabBase::GetSceneTableModel()
{
    if (m_pForm)
        m_pForm->EnsureForm();
    return m_pModel;
}

void ZCScenesTabBase::ApplyHeldNotifications()
{
    m_pModel->SetCurrentRow(m_CurrentRow);
    if (m_HeldUndoCount >= 0)
        OnSceneUndoCount(m_HeldUndoCount);
    if (m_HeldMidiFollow >= 0)
        OnMIDIFollowProgramChangeStatusChanged(m_HeldMidiFollow != 0);
    if (m_HeldHotScenes)
        OnSceneHotChanged(*m_HeldHotScenes);
    m_HeldUndoCount = -1;
    m_HeldMidiFollow = -1;
    m_HeldHotScenes.reset();
}

// ---- the list --------------------------------------------------------------------------------

void ZCScenesTabBase::RefreshSceneList()
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCScenesTabBase", "m_pMainWndInterface != 0");
    ZCSceneTableView* table = m_pForm->GetSceneTableView();
    const std::vector<SceneListEntry> before = std::move(m_SceneList);
    m_SceneList.clear();
    m_pMainWndInterface->GetScenesList(m_SceneList);
    // A refill nothing announced (the page shown again, the tab refreshed) that shows another list:
    // the copied rows may hold other scenes now.
    if (!SameSceneRows(before, m_SceneList))
        DropCopiesForListChange();
    if (m_SceneList.empty())
    {
        if (table->selectionModel())
            table->selectionModel()->clearSelection();
        m_RowList.clear();
        m_pForm->GetCopySceneButton()->setEnabled(false);
        m_pForm->GetDeleteSceneButton()->setEnabled(false);
        m_SelectedScene = -1;
    }
    FillSceneGrid();
    m_pModel->SetGrid(&m_Grid);
    m_pModel->NotifyLayoutChanged();
    SetColumnWidths();
    m_CurrentRow = m_pMainWndInterface->GetSceneRecalledIndex();
    m_pModel->SetCurrentRow(m_CurrentRow);
    int selectedRows = 1;
    if (m_MovedSelection)
    {
        std::tie(m_SelectedScene, selectedRows) = *m_MovedSelection;
        m_MovedSelection.reset();
    }
    if (m_SelectedScene < 0 && m_CurrentRow >= 0)
        m_SelectedScene = m_CurrentRow;
    if (!m_SceneList.empty() && static_cast<unsigned>(m_SelectedScene) >= static_cast<unsigned>(SceneCount()))
        m_SelectedScene = SceneCount() - 1;
    emit selectedSceneChanged(m_SelectedScene);
    if (m_SelectedScene >= 0 && m_SelectedScene < m_pModel->rowCount())
        table->SelectRows(m_SelectedScene, selectedRows);
    UpdateSceneButtons();
    ZSMixerParam undo(eMixerParamType_SceneOpUndoNum);
    undo.m_Value = -1;
    m_pMainWndInterface->GetMixerParam(&undo);
    m_pForm->GetUndoSceneButton()->setEnabled(undo.m_Value > 0);
    UpdateSceneNote();
    UpdateHotScenesCombo();
}

void ZCScenesTabBase::SetColumnWidths()
{
    static const int widths[] = {35, 0, 201, 70};
    for (int c = 0; c < 4; ++c)
        m_pForm->GetSceneTableView()->setColumnWidth(c, widths[c]);
}

void ZCScenesTabBase::FillSceneGrid()
{
    const int rows = SceneCount();
    m_pModel->SetGrid(nullptr);
    m_Grid.Reset(rows, 4);
    m_Grid.m_PasteMarker = QPixmap(UIConst::kImgCellPasteMode);
    for (int r = 0; r < rows; ++r)
    {
        auto& cells = m_Grid.m_Cells[static_cast<size_t>(r)];
        cells[0].m_strText = QStringLiteral("%1:").arg(r + 1);
        cells[0].m_nAlignment = Qt::AlignRight | Qt::AlignVCenter;
        cells[0].m_bReadOnly = true;
        cells[1].m_bReadOnly = true;
        cells[2].m_strText = m_SceneList[static_cast<size_t>(r)].m_strName;
        cells[3].m_nAlignment = Qt::AlignCenter;
        cells[3].m_bReadOnly = true;
    }
}

std::vector<int> ZCScenesTabBase::FullySelectedRows() const
{
    std::vector<int> rows;
    QItemSelectionModel* selection = m_pForm->GetSceneTableView()->selectionModel();
    if (!selection)
        return rows;
    for (const QModelIndex& index : selection->selectedRows(0))
        rows.push_back(index.row());
    return rows;
}

void ZCScenesTabBase::UpdateSceneButtons()
{
    ZCSceneTableView* table = m_pForm->GetSceneTableView();
    if (!table->selectionModel())
        return;
    const bool any = table->selectionModel()->hasSelection();
    m_pForm->GetCopySceneButton()->setEnabled(any);
    m_pForm->GetDeleteSceneButton()->setEnabled(any);
    m_pForm->GetNotesEditor()->setEnabled(any);
    const std::vector<int> rows = FullySelectedRows();
    const bool one = rows.size() == 1;
    if (one)
    {
        m_SelectedScene = rows.front();
        emit selectedSceneChanged(m_SelectedScene);
    }
    m_pForm->GetStoreSceneButton()->setEnabled(one || m_SceneList.empty());
    m_pForm->GetRecallSceneButton()->setEnabled(one);
    UpdateSceneNote();
    UpdateHotScenesCombo();
    m_pForm->OnSceneButtonsUpdated();
}

void ZCScenesTabBase::CollectSelectedScenes(bool refresh)
{
    if (!refresh)
        return;
    m_RowList = FullySelectedRows();
}

QString ZCScenesTabBase::NameOfRow(int row) const
{
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(m_Grid.m_nRows))
        return QString();
    return m_Grid.m_Cells[static_cast<size_t>(row)][2].m_strText;
}

void ZCScenesTabBase::OnMouseLeftBtnReleasedOnLeftSceneList()
{
    UpdateSceneButtons();
}
void ZCScenesTabBase::OnLeftSceneViewSelectionChanged()
{
    UpdateSceneButtons();
}
void ZCScenesTabBase::OnMouseLeftBtnPressedOnLeftSceneList(int32_t row)
{
    m_PressedRow = row;
}

void ZCScenesTabBase::OnSceneListChanged()
{
    // Whatever changed it (this page, another window, a key, the console itself), the page cannot
    // tell which scene each row holds now: the copies go, hidden page or not.
    DropCopiesForListChange();
    // A hidden page catches up on its next refresh.
    if (isVisible())
        RefreshSceneList();
}

void ZCScenesTabBase::OnCurrentSceneChanged(int index)
{
    // The console tells the recalled index after a change of its list too. After the page's own
    // paste or delete, the report that names the scene recalled before (at its new place) is no
    // recall: the mark moves with it, the selection stays where the action put it, whether the
    // report comes before or after the new list.
    const bool moved = m_AwaitedRecalledReport && *m_AwaitedRecalledReport == index;
    m_AwaitedRecalledReport.reset();
    m_CurrentRow = index;
    if (!moved)
        m_SelectedScene = index;
    // Without a form the page has no rows to select: the model takes the row when it is made.
    if (!m_pForm->HasForm())
        return;
    m_pModel->SetCurrentRow(index);
    // Hidden, the page still takes the recall over, without painting or updating its buttons.
    const bool visible = isVisible();
    if (visible)
        m_pModel->RefreshAllCells();
    if (moved)
        return;
    if (index >= 0 && index < m_pModel->rowCount())
        m_pForm->GetSceneTableView()->SelectRows(index, 1);
    if (visible)
        UpdateSceneButtons();
}

void ZCScenesTabBase::UpdateSceneName(int index, QString name)
{
    // The grid is filled by a refresh, which makes the form: a name before it is read with the list.
    if (!m_pModel || static_cast<unsigned>(index) >= static_cast<unsigned>(m_Grid.m_nRows))
        return;
    m_pModel->SetCellText(index, 2, name);
    if (static_cast<size_t>(index) < m_SceneList.size())
        m_SceneList[static_cast<size_t>(index)].m_strName = name;
}

void ZCScenesTabBase::OnSceneUndoCount(int count)
{
    if (!m_pForm->HasForm())
        m_HeldUndoCount = std::max(count, 0);
    else
        m_pForm->GetUndoSceneButton()->setEnabled(count > 0);
}

// ---- hot scenes ----------------------------------------------------------------------------

void ZCScenesTabBase::UpdateHotScenesCombo(const ZSAuiHotScens* hot)
{
    QComboBox* combo = m_pForm->GetHotScenesComboBox();
    const std::vector<int> rows = FullySelectedRows();
    if (rows.size() != 1)
    {
        combo->setCurrentIndex(0);
        combo->setEnabled(false);
        return;
    }
    const int scene = rows.front();
    ZSMixerParamHotScene read;
    if (!hot)
    {
        if (m_pMainWndInterface->GetMixerParam(&read) != 0)
            return;
        hot = &read.m_HotScenes;
    }
    auto* items = qobject_cast<QStandardItemModel*>(combo->model());
    const QColor normal = combo->view() ? combo->view()->palette().color(QPalette::WindowText) : QColor(Qt::white);
    int current = 0;
    for (int n = 1; n <= ZSAuiHotScens::kNumSlots && items; ++n)
    {
        QStandardItem* item = items->item(n);
        if (!item)
            continue;
        const bool empty = (*hot)[n - 1] == -1;
        item->setEnabled(empty);
        item->setSelectable(empty);
        item->setForeground(empty ? normal : QColor(Qt::darkGray));
        if ((*hot)[n - 1] == scene)
            current = n;
    }
    combo->setCurrentIndex(current);
    combo->setEnabled(true);
}

void ZCScenesTabBase::OnSceneHotChanged(const ZSAuiHotScens hot)
{
    if (!m_pForm->HasForm())
        m_HeldHotScenes = hot;
    else
        UpdateHotScenesCombo(&hot);
}

void ZCScenesTabBase::OnHotSceneSelection(int item)
{
    if (!isVisible())
        return;
    if (!OnGuiThread())
    {
        ZLOG(6, "must be in main thread to call SetMixerParam()");
        return;
    }
    const std::vector<int> rows = FullySelectedRows();
    if (rows.size() != 1)
        return;
    const int scene = rows.front();
    ZSMixerParamHotScene hot;
    int result = m_pMainWndInterface->GetMixerParam(&hot);
    if (result == 0)
    {
        for (int32_t& slot : hot.m_HotScenes)
            if (slot == scene)
                slot = -1;
        if (item >= 1 && item <= ZSAuiHotScens::kNumSlots)
            hot.m_HotScenes[item - 1] = scene;
        result = m_pMainWndInterface->SetMixerParam(&hot);
    }
    if (result != 0)
        m_pForm->GetHotScenesComboBox()->setCurrentIndex(0);
}

// ---- notes -------------------------------------------------------------------------------------

void ZCScenesTabBase::UpdateSceneNote()
{
    ZCCustomMultiLineTextEdit* notes = m_pForm->GetNotesEditor();
    const std::vector<int> rows = FullySelectedRows();
    if (rows.size() == 1)
    {
        m_NoteScene = rows.front();
        m_LastNote = m_pMainWndInterface->GetSceneNote(m_NoteScene);
        notes->setPlainText(m_LastNote);
    }
    else
    {
        m_NoteScene = -1;
        m_LastNote.clear();
        notes->clear();
    }
}

void ZCScenesTabBase::OnSceneNoteChanged()
{
    const QString text = m_pForm->GetNotesEditor()->toPlainText();
    // The note goes to the scene whose note the editor shows, whatever row is highlighted now.
    if (text == m_LastNote || m_NoteScene < 0)
        return;
    // The editor holds no more than the note keeps; cut on a character boundary all the same.
    const QByteArray bytes = Utf8Within(text, static_cast<std::size_t>(kMaxNoteBytes));
    ZSMixerParamStr note(eMixerParamType_SceneNote);
    note.m_Value = m_NoteScene;
    note.m_Str = bytes.constData();
    // Once written it is the note the page holds: a second Return or leaving the box does not
    // write it again, nor over a change someone else made meanwhile.
    const int written = m_pMainWndInterface->SetMixerParam(&note);
    if (written == 0)
    {
        m_LastNote = text;
        return;
    }
    tqMixerAppUtils::ShowErrorMessage(
        this, QString("The note of scene %1 was not saved: the console did not take it (error %2).\n"
                      "The notes show the note the scene holds.")
                  .arg(m_NoteScene + 1)
                  .arg(written));
    UpdateSceneNote();
}

// ---- MIDI --------------------------------------------------------------------------------------

void ZCScenesTabBase::UpdateMIDIButton()
{
    ZSMixerParamSurfaceStatus status;
    status.m_Name = "MIDI";
    if (m_pMainWndInterface->GetMixerParam(&status) == 0)
        m_pForm->GetMIDIButton()->setEnabled(status.IsOn());
}

void ZCScenesTabBase::OnMIDIBtnClicked()
{
    ZSMixerParam follow(eMixerParamType_MIDIFollowProgramChange);
    follow.m_Value = m_pForm->GetMIDIButton()->isChecked() ? 1 : 0;
    if (m_pMainWndInterface->SetMixerParam(&follow) != 0)
        ZLOG(6, "Set mixer param failed for MIDI program changeg.");
}

void ZCScenesTabBase::OnMIDIFollowProgramChangeStatusChanged(bool on)
{
    if (!m_pForm->HasForm())
        m_HeldMidiFollow = on ? 1 : 0;
    else
        m_pForm->GetMIDIButton()->setChecked(on);
}

// ---- keys --------------------------------------------------------------------------------------

void ZCScenesTabBase::EndPasteMode()
{
    m_bPasteArmed = false;
    m_CopiedRows.clear();
    // Without a form nothing was copied, and nothing shows paste mode.
    if (!m_pModel)
        return;
    m_pModel->SetPasteMode(false);
    m_pModel->RefreshAllCells();
    m_pForm->GetPasteSceneButton()->setEnabled(false);
}

void ZCScenesTabBase::DropCopiesForListChange()
{
    if (m_bPasteArmed || !m_CopiedRows.empty())
        EndPasteMode();
}

void ZCScenesTabBase::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        EndPasteMode();
    // Ctrl+V pastes after the last scene from the page's buttons too: a click on COPY leaves the
    // focus on COPY, not in the table. Not from the notes, where Ctrl+V pastes text.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    QWidget* focus = focusWidget();
    if (event->key() == Qt::Key_V && mods == Qt::ControlModifier && m_bPasteArmed &&
        qobject_cast<QAbstractButton*>(focus) && focus->parentWidget() == this)
        OnPasteSceneRequested(-1);
    IChildTabPage::keyReleaseEvent(event);
}

// ---- the scene actions -------------------------------------------------------------------------

void ZCScenesTabBase::OnStoreSceneBtnClicked()
{
    m_pMainWndInterface->RequestStoreScene(false);
    Log(QStringLiteral("store snapshot"));
}

void ZCScenesTabBase::OnNewSceneBtnClicked()
{
    CreateNewScene();
}

void ZCScenesTabBase::OnStoreNewSceneRequested()
{
    // Asked from any window's top bar or by a key: the name is asked in the window the user works
    // in, which need not be this page's.
    QWidget* window = ZCDialogPlacement::WindowFor(nullptr);
    CreateNewSceneIn(window ? window : this);
}

void ZCScenesTabBase::CreateNewScene()
{
    CreateNewSceneIn(this);
}

void ZCScenesTabBase::CreateNewSceneIn(QWidget* dialogParent)
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCScenesTabBase::CreateNewScene", "m_pMainWndInterface != 0");
    if (g_bNewSceneDialogOpen)
        return;
    g_bNewSceneDialogOpen = true;
    // A full console is told before a name is asked that could not be kept: the same word for NEW,
    // the top bar's Store New, a key and a store with no scene at all, which all come here.
    const QString full =
        SceneLimitRefusal(m_pMainWndInterface->GetSceneCount(), 1, QStringLiteral("a new scene cannot be added"));
    if (!full.isEmpty())
    {
        ZLOG(6, (QLatin1String(kArea) + QStringLiteral("new scene refused: ") + full).toUtf8().constData());
        tqMixerAppUtils::ShowErrorMessage(dialogParent, full);
        g_bNewSceneDialogOpen = false;
        return;
    }
    // The console puts the new scene after the scene at the position it is sent (first for -1),
    // where the page's selection then follows it: right after the recalled scene, else after the
    // selected row.
    int position = -1;
    const int recalled = m_pMainWndInterface->GetSceneRecalledIndex();
    if (recalled != -1)
        position = recalled;
    else
    {
        ZCSceneTableView* table = m_pForm->GetSceneTableView();
        const std::set<int> selected = ZCSceneTableView::GetSelectedRowSet(table);
        if (table->isVisible() && !selected.empty())
            position = *selected.begin();
    }
    QString name;
    ZCInputDlg dialog(this, dialogParent);
    // A name that cannot be taken is said so, and the dialog keeps it to be mended.
    dialog.SetTextCheck([](const QString& text) {
        const QString refusal = SceneNameRefusal(text, kMaxNameBytes);
        return refusal.isEmpty() ? refusal : refusal + QStringLiteral(" Please change it, or Cancel.");
    });
    const bool accepted = dialog.GetText(name, m_NamePrompt, 0);
    if (accepted && !name.isEmpty())
    {
        DropCopiesForListChange();
        ZSMixerCommandSceneNamed command = MakeNewSceneCommand(position, name.toUtf8().constData());
        const int selectedBefore = m_SelectedScene;
        m_SelectedScene = position + 1;
        // A console that filled up meanwhile refuses the scene and says why itself; the selection
        // stays on the scene it was on, as the list does.
        const int sent = m_pMainWndInterface->SendMixerCommand(&command);
        if (sent != 0)
        {
            m_SelectedScene = selectedBefore;
            ZLOG(6, "the console did not add the new scene (error " << sent << ")");
        }
        m_pForm->GetNotesEditor()->show();
        // Numbered as the list shows it and as the other scene lines name a scene: the new scene's
        // row (position + 1) counted from 1.
        Log(QStringLiteral("new %1 %2").arg(position + 2).arg(name));
    }
    g_bNewSceneDialogOpen = false;
}

void ZCScenesTabBase::ShowOnScreenKeyboard()
{
    // The console shows the on-screen keyboard when asked through the window; the signal source
    // is only the window's events object, which owns no keyboard.
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCScenesTabBase", "m_pMainWndInterface != 0");
    ZSMixerParam keyboard(eMixerParamType_OnScreen_Keyboard);
    m_pMainWndInterface->SetMixerParam(&keyboard);
}

void ZCScenesTabBase::OnRecallSceneBtnClicked()
{
    CollectSelectedScenes(true);
    if (m_RowList.empty())
        return;
    const int first = m_RowList.front();
    if (first >= 0 && first < SceneCount())
        m_pMainWndInterface->RecallScene(first);
    Log(QStringLiteral("recall snapshot %1 \"%2\"").arg(m_SelectedScene + 1).arg(NameOfRow(m_SelectedScene)));
}

void ZCScenesTabBase::OnPrevSceneBtnClicked()
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCScenesTabBase", "m_pMainWndInterface != 0");
    m_pMainWndInterface->RecallPreviousScene();
}

void ZCScenesTabBase::OnNextSceneBtnClicked()
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCScenesTabBase", "m_pMainWndInterface != 0");
    m_pMainWndInterface->RecallNextScene();
}

void ZCScenesTabBase::OnUndoSceneBtnClicked()
{
    // An undo may take back a new scene, a paste, a delete or a move: rows change under the copies.
    DropCopiesForListChange();
    ZSMixerCommand undo = MakeSceneCommand(eMixerCommandType_SceneUndo, -1, 0);
    m_pMainWndInterface->SendMixerCommand(&undo);
    Log(QStringLiteral("undo"));
}

void ZCScenesTabBase::OnCopySceneBtnClicked()
{
    CollectSelectedScenes(true);
    if (m_RowList.empty())
        return;
    m_CopiedRows = m_RowList;
    m_bPasteArmed = true;
    m_pForm->GetPasteSceneButton()->setEnabled(true);
    m_pModel->SetPasteMode(true);
    for (int row : m_RowList)
        Log(QStringLiteral("copy snapshot %1 \"%2\"").arg(row + 1).arg(NameOfRow(row)));
    m_pModel->RefreshAllCells();
}

void ZCScenesTabBase::OnPasteSceneBtnClicked()
{
    if (m_bPasteArmed)
        OnPasteSceneRequested(-1);
}

void ZCScenesTabBase::OnPasteSceneRequested(int32_t row)
{
    const std::vector<int> copied = std::move(m_CopiedRows);
    m_CopiedRows.clear();
    m_bPasteArmed = false;
    m_pForm->GetPasteSceneButton()->setEnabled(false);
    m_pModel->SetPasteMode(false);
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCScenesTabBase", "m_pMainWndInterface != 0");
    if (copied.empty())
    {
        m_pModel->RefreshAllCells();
        return;
    }
    // The console adds no copy past its limit: told here, where the count is known, before asking.
    const int copies = static_cast<int>(copied.size());
    const int held = m_pMainWndInterface->GetSceneCount();
    const int room = std::max(kMaxScenes - held, 0);
    const QString full = SceneLimitRefusal(
        held, copies,
        copies == 1 ? QStringLiteral("the copied scene cannot be pasted")
        : room == 0
            ? QStringLiteral("the %1 copied scenes cannot be pasted").arg(copies)
            : QStringLiteral("the %1 copied scenes cannot be pasted: there is room for %2 more").arg(copies).arg(room));
    if (!full.isEmpty())
    {
        m_pModel->RefreshAllCells();
        ZLOG(6, (QLatin1String(kArea) + QStringLiteral("paste refused: ") + full).toUtf8().constData());
        tqMixerAppUtils::ShowErrorMessage(this, full);
        return;
    }
    auto paste = MakeScenesOperation(eMixerCommandType_PasteScenes);
    for (int scene : copied)
        if (paste->AddEntry(scene, "") != 0)
            break;
    paste->m_InsertPosition = row;
    if (m_pMainWndInterface->SendMixerCommand(paste.get()) == 0)
    {
        // The first copy becomes the selected scene, and the console's report of the recalled
        // scene that comes with the new list leaves it so.
        m_SelectedScene = row == -1 ? SceneCount() : row;
        m_AwaitedRecalledReport = RecalledAfterPaste(m_CurrentRow, row, paste->GetNumEntries());
    }
    for (std::size_t k = 0; k < copied.size(); ++k)
        Log(QStringLiteral("insert snapshot %1 \"%2\"")
                .arg(m_SelectedScene + 1 + static_cast<int>(k))
                .arg(NameOfRow(copied[k])));
    m_pModel->RefreshAllCells();
}

bool ZCScenesTabBase::ConfirmDeleteScenes(QWidget* parent, const std::vector<int>& rows)
{
    // The question names what goes: the scenes by number and name, a long list cut short.
    constexpr std::size_t kNamedAtMost = 10;
    QString text;
    if (rows.size() == 1)
        text =
            QStringLiteral("Do you want to delete scene %1 \"%2\"?").arg(rows.front() + 1).arg(NameOfRow(rows.front()));
    else
    {
        text = QStringLiteral("Do you want to delete these %1 scenes?").arg(rows.size());
        for (std::size_t i = 0; i < rows.size() && i < kNamedAtMost; ++i)
            text += QStringLiteral("\n%1: %2").arg(rows[i] + 1).arg(NameOfRow(rows[i]));
        if (rows.size() > kNamedAtMost)
            text += QStringLiteral("\n... and %1 more").arg(rows.size() - kNamedAtMost);
    }
    return tqMixerAppUtils::ConfirmDestructive(parent, text);
}

void ZCScenesTabBase::OnDeleteSceneBtnClicked()
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCScenesTabBase", "m_pMainWndInterface != 0");
    ZSMixerParam warning(eMixerParamType_DeleteScenesWarning);
    warning.m_Value = -1;
    if (m_pMainWndInterface->GetMixerParam(&warning) != 0)
        warning.m_Value = -1;
    CollectSelectedScenes(true);
    if (m_RowList.empty())
        return;
    if (warning.m_Value >= 1 && !ConfirmDeleteScenes(this, m_RowList))
        return;
    DropCopiesForListChange();
    for (int row : m_RowList)
        Log(QStringLiteral("delete snapshot %1 \"%2\"").arg(row + 1).arg(NameOfRow(row)));
    auto remove = MakeScenesOperation(eMixerCommandType_DeleteScenes);
    for (int scene : m_RowList)
        if (remove->AddEntry(scene, "") != 0)
            break;
    const int smallest = *std::min_element(m_RowList.begin(), m_RowList.end());
    const int m = std::min(m_SelectedScene, smallest);
    if (m > 0)
        m_SelectedScene = m - 1;
    else if (m == 0)
        m_SelectedScene = static_cast<int>(m_RowList.size()) == SceneCount() ? -1 : 0;
    m_pForm->GetNotesEditor()->setVisible(m_SelectedScene != -1);
    // The console's report of the recalled scene that comes with the new list leaves that selection.
    if (m_pMainWndInterface->SendMixerCommand(remove.get()) == 0)
        m_AwaitedRecalledReport = RecalledAfterDelete(m_CurrentRow, m_RowList);
}

void ZCScenesTabBase::OnMoveSelectedRows(int32_t target)
{
    const std::set<int> rows = ZCSceneTableView::GetSelectedRowSet(m_pForm->GetSceneTableView());
    const std::vector<int32_t> list(rows.begin(), rows.end());
    DropCopiesForListChange();
    auto move = MakeSceneMoveCommand(target, m_PressedRow, list.data(), static_cast<int32_t>(list.size()));
    if (m_pMainWndInterface->SendMixerCommand(move.get()) != 0)
    {
        ZLOG(6, "Scene move operation failed");
        return;
    }
    if (list.empty())
        return;
    // The moved scenes stay the selection where they land, as a paste's copies do: what the user
    // dragged is what DELETE or STORE then acts on, not the scene the console reports recalled.
    // Held for the console's new list, whatever the table shows until then: the press that began
    // the drag selected the row it was on, and a release may still tell that row.
    const int first = MovedRowsStart(rows, target, SceneCount());
    m_MovedSelection = std::make_pair(first, static_cast<int>(list.size()));
    m_AwaitedRecalledReport = RecalledAfterMove(m_CurrentRow, rows, first);
}

void ZCScenesTabBase::OnSceneNameChangeRequested(int32_t index, QString name, bool leaving)
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCScenesTabBase", "m_pMainWndInterface != 0");
    const QString refusal = SceneNameRefusal(name, kMaxNameBytes);
    if (!refusal.isEmpty())
    {
        // The user left the cell: no name is what clearing it and clicking away means to most, and
        // the old name stays without a word. Opened again, the cell would take the next click
        // anywhere on the page and ask again.
        if (leaving && name.trimmed().isEmpty())
            return;
        if (leaving)
        {
            tqMixerAppUtils::AskMsgBox(
                this, refusal + QStringLiteral(" Scene %1 keeps its name \"%2\".").arg(index + 1).arg(NameOfRow(index)),
                {QStringLiteral("Ok")}, 0, 0, 5);
            return;
        }
        tqMixerAppUtils::AskMsgBox(this,
                                   refusal +
                                       QStringLiteral(" Change it, or press Escape to keep scene %1's name \"%2\".")
                                           .arg(index + 1)
                                           .arg(NameOfRow(index)),
                                   {QStringLiteral("Ok")}, 0, 0, 5);
        // What was typed is not lost: the name cell opens again holding it, to be mended. The cell's
        // editor is still closing when this runs, so it opens once the table is done with it.
        QTimer::singleShot(0, this, [this, index, name] { EditSceneName(index, name); });
        return;
    }
    // The cell shows the stored name until the console says it changed: one the console did not
    // keep is told.
    const int renamed = m_pMainWndInterface->RenameScene(index, name);
    if (renamed != 0)
        tqMixerAppUtils::ShowErrorMessage(
            this, QString("Scene %1 was not renamed to \"%2\": the console did not take "
                          "the name (error %3). It keeps its name \"%4\".")
                      .arg(QString::number(index + 1), name, QString::number(renamed), NameOfRow(index)));
}

void ZCScenesTabBase::EditSceneName(int row, const QString& text)
{
    ZCSceneTableView* table = m_pForm ? m_pForm->GetSceneTableView() : nullptr;
    if (!table || !m_pModel || !table->isVisible())
        return;
    for (int column = 0; column < m_pModel->columnCount(); ++column)
    {
        if (!m_pModel->IsCellEditable(row, column))
            continue;
        const QModelIndex cell = m_pModel->index(row, column);
        // The editor that was closed may not be deleted yet: the new one is the one not there before.
        const QList<QLineEdit*> before = table->viewport()->findChildren<QLineEdit*>();
        table->setCurrentIndex(cell);
        table->edit(cell);
        for (QLineEdit* editor : table->viewport()->findChildren<QLineEdit*>())
        {
            if (before.contains(editor))
                continue;
            editor->setText(text);
            editor->setFocus();
        }
        return;
    }
}

// ---- ZCScenesTab -------------------------------------------------------------------------------

ZCScenesTab::ZCScenesTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, QWidget* parent,
                         Qt::WindowFlags flags)
    : ZCScenesTabBase(mainWnd, signalSource, parent, flags),
      m_Form(this, [this] { MakeForm(); })
{
    // The scope of the selected scene, told of every change of the selection; it writes the
    // start-up's routing request, form or not.
    m_pScope = new ZCScopeRecallSafeCommon(this, signalSource, mainWnd, false);
    SetSceneScopeInterfaces(this, this);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("scene_scope_frame"));
    setFixedSize(1281, 693);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // In a tab still waiting for its first show, held until then like the rest of its styling.
    ZCDeferredPolish::Instance().SetStyleSheet(this,
                                               QStringLiteral("#scene_scope_frame\n{\n\tbackground:transparent;\n}"));
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    setWindowTitle(QStringLiteral("Frame"));
    SetScopeFrameGeometry(353, 17, 921, 489);
    m_NamePrompt = QStringLiteral("Scene name:");
    ConnectWindowSignals();
}

void ZCScenesTab::MakeForm()
{
    BuildUI();
    QFont tableFont = m_Form->m_pTable->font();
    tableFont.setFamily(QStringLiteral("Arial"));
    tableFont.setPixelSize(14);
    m_Form->m_pTable->setFont(tableFont);
    QFont notesFont = m_Form->m_pNotes->font();
    notesFont.setFamily(QStringLiteral("Arial"));
    notesFont.setPixelSize(14);
    m_Form->m_pNotes->setFont(notesFont);
    ConnectFormSignals();
    m_Form->m_pNotes->show();
    // The scope frame came first: a form it makes later comes before the page's in the tab order.
    m_pScope->SetTabOrderSuccessor(m_Form->m_pStore);
    ApplyHeldNotifications();
}

bool ZCScenesTab::eventFilter(QObject* watched, QEvent* event)
{
    const ZSForm* form = m_Form.IfMade();
    if (form && watched == form->m_pNotes && form->m_pNotesCaption)
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            form->m_pNotesCaption->setVisible(event->type() == QEvent::ShowToParent);
        else if (event->type() == QEvent::EnabledChange)
            form->m_pNotesCaption->setEnabled(form->m_pNotes->isEnabled());
    }
    return ZCScenesTabBase::eventFilter(watched, event);
}

ZCScenesTab::~ZCScenesTab() = default;

void ZCScenesTab::SetScopeFrameGeometry(int x, int y, int width, int height)
{
    m_pScope->setGeometry(x, y, width, height);
}

void ZCScenesTab::BuildUI()
{
    SetupSceneScopeFrame(this);
    m_pModel = new ZCSceneTableModel(this);
    m_pModel->SetGrid(&m_Grid);
    m_Form->m_pTable->setModel(m_pModel);
    // The one cell the user edits is a scene's name: its editor takes what fits of a paste in the
    // name's bytes and keeps the name around it, as the name is refused past them on its way in.
    m_Form->m_pTable->setItemDelegate(new ZCSceneTableDelegate(
        m_Form->m_pTable, [](const QModelIndex&) { return static_cast<std::size_t>(kMaxNameBytes); }));
    m_Form->m_pTable->verticalHeader()->setDefaultSectionSize(30);
    m_Form->m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_Form->m_pTable->show();
    m_Form->m_pTable->setEditTriggers(QAbstractItemView::DoubleClicked);
    m_Form->m_pNotes->show();
    m_Form->m_pNotes->SetMaxLength(kNotesMaxLength);
    // A note keeps 1,023 bytes of UTF-8: the editor takes no more, so a longer note of accented
    // letters or symbols is never cut short silently when it is written.
    m_Form->m_pNotes->SetMaxUtf8Bytes(kMaxNoteBytes);
    // Return commits the note; a line break of a longer note is Shift+Return.
    m_Form->m_pNotes->SetReturnCommits(true);

    m_Form->m_pHotCombo->setItemDelegate(new ZCHotSlotDelegate(m_Form->m_pHotCombo));
    m_Form->m_pHotCombo->view()->setStyleSheet(QString::fromLatin1(kComboListStyle));
    m_Form->m_pHotCombo->view()->ensurePolished();
    const QFont listFont = m_Form->m_pHotCombo->view()->font();
    m_Form->m_pHotCombo->addItem(UIConst::kStrNone);
    for (int n = 1; n <= ZSAuiHotScens::kNumSlots; ++n)
        m_Form->m_pHotCombo->addItem(QStringLiteral("Hot scene %1").arg(n));
    for (int i = 0; i < m_Form->m_pHotCombo->count(); ++i)
        m_Form->m_pHotCombo->setItemData(i, listFont, Qt::FontRole);
    m_Form->m_pLock->hide();
}

void ZCScenesTab::SetupSceneScopeFrame(QFrame* frame)
{
    QFont buttonFont = frame->font();
    buttonFont.setPointSize(10);
    ZSForm& form = *m_Form.operator->();
    QPushButton** targets[] = {&form.m_pStore, &form.m_pNew,   &form.m_pRecall, &form.m_pMidi, &form.m_pUndo,
                               &form.m_pCopy,  &form.m_pPaste, &form.m_pDelete, &form.m_pPrev, &form.m_pNext};
    int i = 0;
    for (const ZSFormButton& b : kFormButtons)
    {
        QPushButton* button = b.m_bCustom ? new ZCQCustomPushButton(frame) : new QPushButton(frame);
        button->setObjectName(QString::fromLatin1(b.m_Name));
        button->setGeometry(b.m_X, b.m_Y, b.m_W, b.m_H);
        button->setEnabled(b.m_bEnabled);
        button->setFlat(true);
        button->setFont(buttonFont);
        button->setText(QString::fromLatin1(b.m_Caption));
        const bool checkable = QLatin1String(b.m_Name) == QLatin1String("midiBtn");
        button->setCheckable(checkable);
        button->setStyleSheet(ButtonStyle(b, checkable));
        if (b.m_Y == 20 || b.m_Y == 90)
            button->setMaximumSize(82, b.m_Y == 20 ? 30 : 32);
        else
        {
            button->setMinimumSize(75, 27);
            button->setMaximumSize(82, 32);
        }
        *targets[i++] = button;
    }

    auto* holder = new QWidget(frame);
    holder->setObjectName(QStringLiteral("layoutWidget"));
    holder->setGeometry(16, 116, 328, 532);
    QFont holderFont(QStringLiteral("Arial"), 10);
    holderFont.setBold(true);
    holder->setFont(holderFont);
    auto* layout = new QVBoxLayout(holder);
    layout->setObjectName(QStringLiteral("verticalLayout_5"));
    layout->setSpacing(0);
    layout->setContentsMargins(1, 0, 0, 0);
    m_Form->m_pTable = new ZCSceneTableView(holder);
    m_Form->m_pTable->setObjectName(QStringLiteral("LeftSceneTableView"));
    m_Form->m_pTable->setFixedSize(326, 500);
    QFont tableFont(QStringLiteral("Arial"), 14);
    tableFont.setBold(false);
    m_Form->m_pTable->setFont(tableFont);
    m_Form->m_pTable->setFrameShape(QFrame::NoFrame);
    m_Form->m_pTable->setLineWidth(0);
    m_Form->m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_Form->m_pTable->setShowGrid(false);
    showtab::StyleScrollArea(m_Form->m_pTable, QString::fromLatin1(kTableStyle));
    layout->addWidget(m_Form->m_pTable);

    m_Form->m_pHotCombo = new QComboBox(frame);
    m_Form->m_pHotCombo->setObjectName(QStringLiteral("HotScenesComboBox"));
    m_Form->m_pHotCombo->setGeometry(107, 654, 165, 20);
    m_Form->m_pHotCombo->setFont(QFont(QStringLiteral("Arial"), 10));
    m_Form->m_pHotCombo->setStyleSheet(QString::fromLatin1(kComboStyle));

    m_Form->m_pNotes = new ZCCustomMultiLineTextEdit(frame);
    m_Form->m_pNotes->setObjectName(QStringLiteral("NotesArea"));
    m_Form->m_pNotes->setGeometry(360, 527, 795, 150);
    m_Form->m_pNotes->setMaximumSize(880, 300);
    m_Form->m_pNotes->setFont(QFont(QStringLiteral("Arial"), 16));
    // Light text: the page behind the notes is dark, and black on it could not be read. A framed
    // panel under a caption, so the page shows where a scene's note is written.
    showtab::StyleScrollArea(m_Form->m_pNotes, showtab::NotesPanelStyle());
    m_Form->m_pNotes->setFrameShape(QFrame::NoFrame);
    m_Form->m_pNotes->setFrameShadow(QFrame::Plain);
    m_Form->m_pNotes->setLineWidth(0);
    m_Form->m_pNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_Form->m_pNotesCaption = showtab::MakeNotesCaption(frame, m_Form->m_pNotes, QRect(362, 508, 200, 17));
    // The caption comes and goes with the notes (no note without a selected scene).
    m_Form->m_pNotes->installEventFilter(this);

    m_Form->m_pLock = new QPushButton(frame);
    m_Form->m_pLock->setObjectName(QStringLiteral("lockButton"));
    m_Form->m_pLock->setGeometry(288, 653, 36, 23);
    m_Form->m_pLock->setCheckable(true);
    m_Form->m_pLock->setStyleSheet(QStringLiteral(
        "QPushButton{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/unlocked.png);}\n"
        "QPushButton:checked{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/locked.png);}"));
}
