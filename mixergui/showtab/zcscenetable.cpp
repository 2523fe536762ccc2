/*
 * Shows a grid owned by its caller as a table, and turns what the user does there into signals.
 * The model reads the grid through a plain pointer, the delegate paints from the model's roles,
 * and the view sets the hovered row on the model and repaints, so a later paint finds the marker's
 * place. A typed name or a drop changes no cell here: it leaves as a signal, and the new text
 * comes back through SetCellText or a refilled grid. The setters for the current row, the hovered
 * row and paste mode tell no view, so a repaint has to follow them.
 */
#include "zcscenetable.h"
#include "uiconstants.h"

#include <QApplication>
#include <QCursor>
#include <QDataStream>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

#include "commonutils_system.h"

namespace {

// What shows through the table where a row's colour is see-through: the page.
const QColor kPageColour(0x1b, 0x1d, 0x1f);

// White text on a dark row, black on a light one (the selection's teal and the recalled row's
// yellow are light: white on them could not be read).
QColor TextColourOn(const QColor& fill)
{
    // Readable ink depends on the colour actually seen, so the fill is first blended over the page
    // by its alpha. Red 255 at alpha 0.5 over the page's 27 gives 141; at alpha 0 only the page
    // counts.
    const double a = fill.alphaF();
    return tqMixerAppUtils::ReadableInkOn(QColor::fromRgbF(fill.redF() * a + kPageColour.redF() * (1 - a),
                                                           fill.greenF() * a + kPageColour.greenF() * (1 - a),
                                                           fill.blueF() * a + kPageColour.blueF() * (1 - a)));
}

}  // namespace

int RegisterSceneTableCellDataType()
{
    // The table's signals carry int32_t, which queued connections and spies need by that name.
    static const int typeId =
        (qRegisterMetaType<int32_t>("int32_t"), qRegisterMetaType<SceneTableCellData>("SceneTableCellData"));
    // The static initialiser runs on the first call only, and its comma expression keeps the
    // second id, that of the cell type.
    return typeId;
}

void SceneTableGrid::Reset(int rows, int columns)
{
    // The counts and the vectors' sizes must stay equal, because IsInside checks only the counts
    // before a cell is indexed. Negative counts become 0. The paste marker is kept, and no view is
    // told of the new size.
    m_Cells.clear();
    m_nRows = rows < 0 ? 0 : rows;
    m_nColumns = columns < 0 ? 0 : columns;
    m_Cells.assign(static_cast<size_t>(m_nRows), std::vector<SceneTableCellData>(static_cast<size_t>(m_nColumns)));
}

const char* const ZCSceneTableModel::kMimeType = "application/vnd.text.list";

ZCSceneTableModel::ZCSceneTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    RegisterSceneTableCellDataType();
}

int ZCSceneTableModel::rowCount(const QModelIndex&) const
{
    return m_pGrid ? m_pGrid->m_nRows : 0;
}

int ZCSceneTableModel::columnCount(const QModelIndex&) const
{
    return m_pGrid ? m_pGrid->m_nColumns : 0;
}

// Guards the unchecked vector access in the methods below; it is also false while no grid is set.
bool ZCSceneTableModel::IsInside(int row, int column) const
{
    return m_pGrid && row >= 0 && column >= 0 && row < m_pGrid->m_nRows && column < m_pGrid->m_nColumns;
}

QVariant ZCSceneTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !IsInside(index.row(), index.column()))
        return QVariant();
    // The reference is writable although the method is const: the grid lies behind a pointer, and
    // the UserRole read stores two flags in the cell.
    SceneTableCellData& cell = m_pGrid->m_Cells[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.m_strText;
    case Qt::TextAlignmentRole:
        return cell.m_nAlignment;
    case Qt::BackgroundRole:
        return QBrush(index.row() == m_nCurrentRow ? UIConst::kColorSceneCurrentRow : UIConst::kColorSceneTransparent);
    case Qt::UserRole:
        // Both flags are worked out from the model's row numbers at each read, so moving the
        // current or hovered row needs no pass over the cells. Until such a read the stored flags
        // may be out of date.
        cell.m_bCurrent = index.row() == m_nCurrentRow;
        cell.m_bHovered = index.row() == m_nHoveredRow;
        return QVariant::fromValue(cell);
    default:
        return QVariant();
    }
}

Qt::ItemFlags ZCSceneTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !IsInside(index.row(), index.column()))
        return f;
    const SceneTableCellData& cell =
        m_pGrid->m_Cells[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    if (!cell.m_bReadOnly)
        f |= Qt::ItemIsEditable;
    // The exclusive-or clears the enabled bit only because the base has set it for a valid index;
    // on a cleared bit it would switch it on.
    if (cell.m_bPlaceholder)
        f ^= Qt::ItemIsEnabled;
    return f | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList ZCSceneTableModel::mimeTypes() const
{
    return {QString::fromLatin1(kMimeType)};
}

QMimeData* ZCSceneTableModel::mimeData(const QModelIndexList& indexes) const
{
    auto* mime = new QMimeData();
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // One string is written per cell, in the order of the indexes. The drop below checks only that
    // the format is there and never reads these strings.
    for (const QModelIndex& index : indexes)
    {
        if (index.isValid())
            stream << data(index, Qt::DisplayRole).toString();
    }
    mime->setData(QString::fromLatin1(kMimeType), bytes);
    return mime;
}

bool ZCSceneTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                     const QModelIndex& parent)
{
    if (action == Qt::IgnoreAction)
        return true;
    // Columns -1 and 0 pass; -1 is what Qt sends for a drop right on a cell or on the empty area.
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeType)) || column > 0)
        return false;
    // Row -1 means the drop was not between rows. On a cell of row 2 the target is 2; on the empty
    // area of a five-row table it is 5, just past the end.
    int target = row;
    if (target == -1)
        target = parent.isValid() ? parent.row() : rowCount();
    // Only the target travels; which rows move is for the receiver to know. The model has no
    // removeRows of its own, so Qt's request to remove the dragged rows after a move takes nothing
    // out of the grid.
    emit moveSelectedRows(target);
    return true;
}

Qt::DropActions ZCSceneTableModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

void ZCSceneTableModel::SetGrid(SceneTableGrid* grid)
{
    // The reset makes attached views drop their selection and current index, so a selection has to
    // be set again afterwards. The model's own current and hovered row numbers stay as they were.
    beginResetModel();
    m_pGrid = grid;
    endResetModel();
}

QPixmap ZCSceneTableModel::GetPasteMarker() const
{
    return m_pGrid ? m_pGrid->m_PasteMarker : QPixmap();
}

bool ZCSceneTableModel::IsCellEditable(int row, int column) const
{
    return IsInside(row, column) &&
           !m_pGrid->m_Cells[static_cast<size_t>(row)][static_cast<size_t>(column)].m_bReadOnly;
}

void ZCSceneTableModel::RequestCellText(int row, int column, const QString& text, bool leaving)
{
    // The cell keeps its old text here. The signal carries the row but not the column, and a cell
    // outside the grid sends nothing.
    if (IsInside(row, column))
        emit cellTextChanged(row, text, leaving);
}

void ZCSceneTableModel::SetCellText(int row, int column, const QString& text)
{
    if (!IsInside(row, column))
        return;
    m_pGrid->m_Cells[static_cast<size_t>(row)][static_cast<size_t>(column)].m_strText = text;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

void ZCSceneTableModel::RefreshAllCells()
{
    // Brings a changed current row or paste mode to the screen, since their setters emit nothing.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ZCSceneTableModel::NotifyLayoutChanged()
{
    emit layoutChanged();
}

bool ZCSceneTableModel::IsSceneRow(int row) const
{
    // As unsigned, a negative row becomes a huge number (-1 becomes 4294967295), so one comparison
    // refuses both ends.
    if (!m_pGrid || static_cast<unsigned>(row) >= static_cast<unsigned>(m_pGrid->m_nRows))
        return false;
    const auto& cells = m_pGrid->m_Cells[static_cast<size_t>(row)];
    // The first cell speaks for the whole row; a row without columns counts as a scene row.
    return cells.empty() || !cells.front().m_bPlaceholder;
}

void ZCSceneTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QBrush background = index.data(Qt::BackgroundRole).value<QBrush>();
    // Selection wins over the recalled row's colour, so a recalled row that is selected looks like
    // any other selected one.
    const QBrush fill = (option.state & QStyle::State_Selected) ? QBrush(UIConst::kColorSceneSelectedRow) : background;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillRect(option.rect, fill);
    const auto cell = index.data(Qt::UserRole).value<SceneTableCellData>();
    const auto* model = qobject_cast<const ZCSceneTableModel*>(index.model());
    // This runs for each cell of the hovered row, stretching the marker to that cell. It comes
    // after the fill and before the text, so the name stays on top.
    if (model && model->IsPasteMode() && cell.m_bHovered && !cell.m_bPlaceholder)
        painter->drawPixmap(option.rect, model->GetPasteMarker());
    // An empty brush still reports a colour, black, though it paints nothing; the transparent
    // colour stands in so that the ink is chosen for the page behind.
    painter->setPen(TextColourOn(fill.style() == Qt::NoBrush ? UIConst::kColorSceneTransparent : fill.color()));
    QTextOption text(static_cast<Qt::Alignment>(index.data(Qt::TextAlignmentRole).toInt()));
    text.setWrapMode(QTextOption::NoWrap);
    const QString shown =
        ShownText(painter->fontMetrics(), index.data(Qt::DisplayRole).toString(), option.rect.width());
    painter->drawText(QRectF(option.rect), shown, text);
    painter->restore();
}

QString ZCSceneTableDelegate::ShownText(const QFontMetrics& metrics, const QString& text, int width)
{
    return metrics.elidedText(text, Qt::ElideRight, width);
}

bool ZCSceneTableDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event == nullptr || event->type() != QEvent::ToolTip)
        return ZCWholeCharacterDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    // Uses the same cutting as paint, so a text that comes back unchanged fits its cell and needs
    // no tip. Hiding then removes a tip left over from another cell.
    if (ShownText(option.fontMetrics, text, option.rect.width()) == text)
    {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view, option.rect);
    return true;
}

void ZCSceneTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* sceneModel = qobject_cast<ZCSceneTableModel*>(model);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (sceneModel && line && sceneModel->IsCellEditable(index.row(), index.column()))
    {
        // The typed text is offered as a request instead of being written to the model, so a
        // refused name never reaches the grid. A read-only cell or another kind of editor or model
        // takes the base's way.
        sceneModel->RequestCellText(index.row(), index.column(), line->text(), m_bLeaving);
        return;
    }
    ZCWholeCharacterDelegate::setModelData(editor, model, index);
}

bool ZCSceneTableDelegate::eventFilter(QObject* object, QEvent* event)
{
    // The base commits the editor's text as it loses the focus, from within this call; Return and
    // Tab commit it from the event loop, after the key.
    const bool leaving = event->type() == QEvent::FocusOut;
    // Events can nest: one delivered while a focus-out is being handled must still count as
    // leaving, and its end must not clear the outer mark. Hence the "or" and the restored old
    // value.
    const bool before = m_bLeaving;
    m_bLeaving = leaving || before;
    const bool handled = ZCWholeCharacterDelegate::eventFilter(object, event);
    m_bLeaving = before;
    return handled;
}

QSize ZCSceneTableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Column 2 gives 201 by 30. Column 1 asks for no room at all and returns before its entry is
    // read; a column past the table gives width -1, which leaves the width open.
    static const int widths[] = {35, 0, 201, 70};
    const int column = index.column();
    if (column == 1)
        return QSize(0, 0);
    return QSize(column >= 0 && column < 4 ? widths[column] : -1, 30);
}

ZCSceneTableView::ZCSceneTableView(QWidget* parent) : QTableView(parent)
{
    RegisterSceneTableCellDataType();
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    // Without tracking, moves arrive only while a button is held, and the hovered row would not
    // follow a free pointer.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    // With overwriting off, Qt ends a move by asking the model to remove the dragged rows, not by
    // clearing their cells.
    setDragDropOverwriteMode(false);
    setDefaultDropAction(Qt::MoveAction);
    setFocusPolicy(Qt::StrongFocus);
}

ZCSceneTableModel* ZCSceneTableView::SceneModel() const
{
    return qobject_cast<ZCSceneTableModel*>(model());
}

void ZCSceneTableView::keyReleaseEvent(QKeyEvent* event)
{
    // The keypad bit is masked out, and Ctrl must then be the only modifier: Ctrl+Shift+C does
    // nothing. Both shortcuts act as the letter is released, so Ctrl must still be down at that
    // moment.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    ZCSceneTableModel* m = SceneModel();
    if (event->key() == Qt::Key_C && mods == Qt::ControlModifier && selectionModel() &&
        selectionModel()->hasSelection())
        emit copyRequested();
    else if (event->key() == Qt::Key_V && mods == Qt::ControlModifier && m && m->IsPasteMode())
        emit pasteRequested(-1);
    // On to the plain widget handler, so the page sees the key (Escape ends paste mode there).
    QWidget::keyReleaseEvent(event);
}

void ZCSceneTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base goes first, so that listeners find the view already up to date with the new
    // selection.
    QTableView::selectionChanged(selected, deselected);
    emit rowSelectionChanged();
}

void ZCSceneTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (ZCSceneTableModel* m = SceneModel())
    {
        // Below the last row rowAt gives -1, which marks no row.
        m->SetHoveredRow(rowAt(event->pos().y()));
        viewport()->update();
    }
    QTableView::mouseMoveEvent(event);
}

bool ZCSceneTableView::viewportEvent(QEvent* event)
{
    ZCSceneTableModel* m = SceneModel();
    if (event->type() == QEvent::Leave && m && m->GetHoveredRow() != -1)
    {
        m->SetHoveredRow(-1);
        viewport()->update();
    }
    return QTableView::viewportEvent(event);
}

void ZCSceneTableView::verticalScrollbarValueChanged(int value)
{
    QTableView::verticalScrollbarValueChanged(value);
    ZCSceneTableModel* m = SceneModel();
    // Scrolling brings no mouse move, so the pointer's place is asked from the system and turned
    // into viewport coordinates.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (!m || !viewport()->rect().contains(at))
        return;
    m->SetHoveredRow(rowAt(at.y()));
    viewport()->update();
}

void ZCSceneTableView::mousePressEvent(QMouseEvent* event)
{
    // The base has applied the click to the selection before the signal goes out. A press below
    // the rows is told as row -1.
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit mouseLeftBtnPressed(rowAt(event->pos().y()));
}

void ZCSceneTableView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    ZCSceneTableModel* m = SceneModel();
    // While copies wait, a click pastes them where the marker shows: at a scene row, or after the
    // last scene below the rows. A press dragged off the rows before it is let go is no click and
    // pastes nothing: rowAt would still find a row at the pointer's height beside the table.
    if (m && m->IsPasteMode() && viewport()->rect().contains(event->pos()))
    {
        const int row = rowAt(event->pos().y());
        // A placeholder row is sent as -1, just like the space below the rows. The return that
        // follows keeps a pasting click from also being told as a plain release.
        emit pasteRequested(m->IsSceneRow(row) ? row : -1);
        return;
    }
    emit mouseLeftBtnReleased();
}

std::set<int> ZCSceneTableView::GetSelectedRowSet(QTableView* view)
{
    // Each selected cell brings its own index; the set folds them, so three whole rows of four
    // columns give twelve indexes but three rows, in ascending order. A row with a single selected
    // cell counts too.
    std::set<int> rows;
    if (view && view->selectionModel())
    {
        for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
            rows.insert(index.row());
    }
    return rows;
}

void ZCSceneTableView::SelectRows(int row, int count)
{
    QAbstractItemModel* m = model();
    // A first row outside the table leaves selection, focus and scroll position untouched.
    if (!m || !selectionModel() || row < 0 || row >= m->rowCount())
        return;
    if (isVisible() && !hasFocus())
        setFocus(Qt::OtherFocusReason);
    // The view's own road to the current row is the one that also moves the anchor of a shift-click
    // and of Shift with an arrow key; the selection model's current index alone would leave the
    // anchor on the row the user last clicked, and a shift-click would select from there.
    m_bMovingCurrentOnly = true;
    setCurrentIndex(m->index(row, 0));
    m_bMovingCurrentOnly = false;
    QItemSelection selection;
    const int columns = m->columnCount();
    // The count is cut at the table's end: row 3 with count 4 in a five-row table selects rows 3
    // and 4.
    for (int r = row; r < row + count && r < m->rowCount(); ++r)
    {
        if (columns > 0)
            selection.select(m->index(r, 0), m->index(r, columns - 1));
    }
    // Clearing and selecting in one call makes a single selection change, so listeners never see
    // an empty selection in between.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    scrollTo(m->index(row, 0));
}

QItemSelectionModel::SelectionFlags ZCSceneTableView::selectionCommand(const QModelIndex& index,
                                                                       const QEvent* event) const
{
    // Without an event the view would take the keyboard's modifiers as they are now: a Ctrl or Shift
    // held while a button is clicked would toggle or grow the selection the program sets.
    if (m_bMovingCurrentOnly)
        return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event);
}
