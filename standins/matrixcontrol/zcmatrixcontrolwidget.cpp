// Painting and pointer gestures of the matrix control.
#include "zcmatrixcontrolwidget.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <set>

#include "zgraphemes.h"
#include "zutf8cut.h"

namespace {

// Characters as the user counts them: an emoji or a flag is one.
int CharacterCount(const QString& text)
{
    return static_cast<int>(
        Utf16CharacterCount(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

// Why an entered text cannot go into a header action, or empty: the program takes a fixed number
// of UTF-8 bytes, which the user does not see, so the refusal counts both.
QString EnteredTextRefusal(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const int room = ZCMatrixControlModel::kMaxEnteredTextBytes;
    if (bytes.size() <= room)
        return QString();
    // This is a length in bytes, so the prefix is decoded back to text before its characters are
    // counted for the message.
    const auto fit = static_cast<int>(
        Utf8CutLength(bytes.constData(), static_cast<std::size_t>(bytes.size()), static_cast<std::size_t>(room)));
    return QStringLiteral("Too long: a name here can hold at most %1 bytes (%2). This one has %3 characters in %4 "
                          "bytes; its first %5 characters fit.")
        .arg(QString::number(room), QString::fromUtf8(kUtf8BytesPerCharacter), QString::number(CharacterCount(text)),
             QString::number(bytes.size()), QString::number(CharacterCount(QString::fromUtf8(bytes.constData(), fit))));
}

// The dark palette of the program's look.
const QColor kPageColor(0x1b, 0x1d, 0x1f);
const QColor kPanelColor(0x24, 0x27, 0x2a);
const QColor kFaceColor(0x2f, 0x32, 0x36);
const QColor kLineColor(0x3c, 0x40, 0x45);
const QColor kSecondaryText(0xa2, 0xa7, 0xad);
// The name of an unavailable device or channel: dimmer than an available one's white, still read at a glance.
const QColor kDisabledHeaderText(0xc8, 0xc8, 0xc8);

// The text a header cell shows in its width: all of it when it fits; else a name that ends in a
// number ("In 12") shows the number alone, as a patch bay labels its sockets under the name of
// their group; else the text cut with an ellipsis. The cell's tooltip holds the whole text.
// The number a name ends in after a name of its own ("In 12" gives "12"); empty for any other text.
QString TrailingNumber(const QString& text)
{
    static const QRegularExpression trailingNumber(QStringLiteral("(\\d+)\\s*$"));
    const QRegularExpressionMatch match = trailingNumber.match(text);
    // Digits at the very start do not count as a trailing number: "12" gives nothing, while "In
    // 12" and "In 12 " both give "12".
    return match.hasMatch() && match.capturedStart(1) > 0 ? match.captured(1) : QString();
}

// With `numbered` (a neighbour of the cell did not fit), a name that ends in a number shows the
// number even where the whole name would fit, so that the sockets of a device read alike.
QString FittedHeaderText(const QFontMetrics& metrics, const QString& text, int width, bool numbered = false)
{
    // The order of the tests decides. In a numbered run "In 9" shows "9" even with room to spare;
    // elsewhere the whole name is tried first, then the number, then the shortened name. A number
    // too wide for the cell falls through to the ellipsis as well.
    const QString number = TrailingNumber(text);
    if (numbered && !number.isEmpty() && metrics.horizontalAdvance(number) <= width)
        return number;
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    if (!number.isEmpty() && metrics.horizontalAdvance(number) <= width)
        return number;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

// The size comes from the axis setting passed in, not from the cell's iFontSize. Drawing and
// measuring both take their font from here, so that FindNumberedRuns judges the width that is
// really drawn.
QFont HeaderFont(const ZSMatrixCellSnapshot& cell, int pixelSize)
{
    QFont font(cell.fontFamily.isEmpty() ? QStringLiteral("Liberation Sans Narrow") : cell.fontFamily);
    font.setPixelSize(pixelSize);
    return font;
}
const QColor kAccent(0xf0, 0xa0, 0x30);
const QColor kOrange(0xe8, 0x70, 0x20);

QColor Rgb(uint32_t value)
{
    // The mask drops the top byte, so it cannot reach the colour as an alpha value.
    return QColor::fromRgb(static_cast<QRgb>(value) & 0xFFFFFFu);
}

}  // namespace

// The widget covers its host, listens to the model's two signals and keeps no copy of the lines or
// cells: it reads them from the model as it paints and handles the pointer.
ZCMatrixControlWidget::ZCMatrixControlWidget(ZCMatrixControlModel* model, QWidget* host)
    : QAbstractScrollArea(host),
      m_pModel(model)
{
    setObjectName("MatrixControl");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, move events arrive only while a button is held, and the hover marks would
    // not follow the pointer.
    viewport()->setMouseTracking(true);
    // Tells Qt not to clear the viewport before painting, so paintEvent has to cover every pixel
    // itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::WheelFocus);
    if (host)
    {
        setGeometry(host->rect());
        // The widget is not in a layout here; it follows the host's size by watching its resize
        // events.
        host->installEventFilter(this);
    }
    connect(model, &ZCMatrixControlModel::Changed, this, &ZCMatrixControlWidget::OnModelChanged);
    connect(model, &ZCMatrixControlModel::CurrentRowsChanged, this, &ZCMatrixControlWidget::OnCurrentRowsChanged);
    UpdateScrollBars();
}

// Serves two watched objects: the host, for its size, and the open cell editor, for its Escape and
// Return keys.
bool ZCMatrixControlWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Escape belongs to the open editor: the window's own Esc shortcut (leaving full screen) would
    // otherwise take the key before the editor sees it, and the edit could not be cancelled.
    if (watched == m_pEditor && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // Once the override is accepted, Qt delivers the key as an ordinary KeyPress, which the
        // next branch catches.
        event->accept();
        return true;
    }
    if (watched == m_pEditor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // The editor is only scheduled for deletion by this call, so it is still alive while its
        // event is being filtered.
        CancelEdit();
        return true;
    }
    // A text longer than the record carries is not cut behind the user's back: Return leaves the
    // editor open with the text, and a tip says how much of it fits.
    if (watched == m_pEditor && event->type() == QEvent::KeyPress &&
        (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
         static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter))
    {
        // A text that fits falls through to the editor, whose returnPressed signal then leads to
        // CommitEdit.
        const QString refusal = EnteredTextRefusal(m_pEditor->text());
        if (!refusal.isEmpty())
        {
            m_pEditor->setToolTip(refusal);
            QToolTip::showText(m_pEditor->mapToGlobal(QPoint(0, m_pEditor->height())), refusal, m_pEditor);
            // Swallowing the key keeps the editor from emitting returnPressed and editingFinished,
            // either of which would close it.
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void ZCMatrixControlWidget::OnModelChanged()
{
    // A new generation makes both header pictures stale, so the next paint draws them again.
    ++m_ModelGeneration;
    // The cell under the pointer is found again in the new layout (the old one may be gone).
    m_Hover = viewport()->underMouse() ? HitTest(viewport()->mapFromGlobal(QCursor::pos())) : ZSHit();
    UpdateScrollBars();
    viewport()->update();
}

void ZCMatrixControlWidget::OnCurrentRowsChanged()
{
    // The bar beside the current rows is part of the row header's picture, which therefore has to
    // be drawn again.
    ++m_ModelGeneration;
    const std::vector<int> rows = m_pModel->CurrentRows();
    if (rows.empty())
        return;
    // Measured from the top of the first row, the same scale as the scroll bar's value. Rows 10
    // and 11 at height 18 span 180 to 216; with 200 pixels visible and the bar at 0, the view
    // scrolls to 16.
    const int top = rows.front() * m_pModel->CellHeight();
    const int bottom = (rows.back() + 1) * m_pModel->CellHeight();
    // The column header covers the top of the viewport, so that height is not available to the
    // rows.
    const int visible = viewport()->height() - m_pModel->Axis(eMatrixAxis_Column).iHeaderExtent;
    QScrollBar* bar = verticalScrollBar();
    // Scrolls by the least amount that brings the rows in, and not at all when they are in sight
    // already.
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + visible)
        bar->setValue(bottom - visible);
}

void ZCMatrixControlWidget::UpdateScrollBars()
{
    const ZSMatrixAxisLayout& rows = m_pModel->Axis(eMatrixAxis_Row);
    const ZSMatrixAxisLayout& cols = m_pModel->Axis(eMatrixAxis_Column);
    // A filler root's empty lines are nothing to scroll to.
    const int contentWidth = rows.iHeaderExtent + cols.iShownLines * m_pModel->CellWidth();
    const int contentHeight = cols.iHeaderExtent + rows.iShownLines * m_pModel->CellHeight();
    // The range is the part of the content that does not fit: a header of 160 and 40 columns of 18
    // make 880, so a viewport of 600 gives a range of 0 to 280. When everything fits the range is
    // 0 to 0 and the bar, shown as needed, disappears.
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(m_pModel->CellWidth());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(m_pModel->CellHeight());
}

void ZCMatrixControlWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// The viewport x of the left edge of column 0. With a header of 160 and a scroll of 50 it is 110:
// the first columns then lie under the header, and far enough along the value turns negative.
int ZCMatrixControlWidget::GridX() const
{
    return m_pModel->Axis(eMatrixAxis_Row).iHeaderExtent - horizontalScrollBar()->value();
}

// The same for the top edge of row 0, from the column header's height and the vertical scroll.
int ZCMatrixControlWidget::GridY() const
{
    return m_pModel->Axis(eMatrixAxis_Column).iHeaderExtent - verticalScrollBar()->value();
}

// Pure arithmetic in viewport coordinates: the row and column are not checked, and the result may
// lie under a header or outside the view.
QRect ZCMatrixControlWidget::GridCellRect(int row, int column) const
{
    return QRect(GridX() + column * m_pModel->CellWidth(), GridY() + row * m_pModel->CellHeight(),
                 m_pModel->CellWidth(), m_pModel->CellHeight());
}

// Turns the model's header coordinates into viewport ones. A row header cell moves with the
// vertical scroll alone, a column header cell with the horizontal one. An unknown index gives an
// empty rectangle.
QRect ZCMatrixControlWidget::HeaderCellRect(ZEMatrixAxis axis, int cellIndex) const
{
    const auto& cells = m_pModel->Axis(axis).cells;
    if (cellIndex < 0 || cellIndex >= static_cast<int>(cells.size()))
        return QRect();
    const QRect& rect = cells[static_cast<size_t>(cellIndex)].rect;
    return axis == eMatrixAxis_Row ? rect.translated(0, GridY()) : rect.translated(GridX(), 0);
}

// Finds what lies under a viewport point. The corner and the headers are tested before the grid
// because they cover the cells scrolled beneath them.
ZCMatrixControlWidget::ZSHit ZCMatrixControlWidget::HitTest(const QPoint& pos) const
{
    ZSHit hit;
    const int rowHeader = m_pModel->Axis(eMatrixAxis_Row).iHeaderExtent;
    const int colHeader = m_pModel->Axis(eMatrixAxis_Column).iHeaderExtent;
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= viewport()->width() || pos.y() >= viewport()->height())
        return hit;
    if (pos.x() < rowHeader && pos.y() < colHeader)
    {
        hit.kind = ZSHit::eCorner;
        return hit;
    }
    if (pos.x() < rowHeader || pos.y() < colHeader)
    {
        const ZEMatrixAxis axis = pos.x() < rowHeader ? eMatrixAxis_Row : eMatrixAxis_Column;
        // The scroll is taken out again, so the point can be compared with the rectangles as the
        // model stores them.
        const QPoint local =
            axis == eMatrixAxis_Row ? QPoint(pos.x(), pos.y() - GridY()) : QPoint(pos.x() - GridX(), pos.y());
        const auto& cells = m_pModel->Axis(axis).cells;
        // Children follow their parent, so the last cell that holds the point is the deepest.
        for (size_t index = 0; index < cells.size(); ++index)
            if (cells[index].rect.contains(local))
                hit.cellIndex = static_cast<int>(index);
        // A header point without a cell stays eNone. Cells of a filler root do count as hits here;
        // the model answers a click on them with -8.
        if (hit.cellIndex >= 0)
            hit.kind = axis == eMatrixAxis_Row ? ZSHit::eRowHeader : ZSHit::eColumnHeader;
        return hit;
    }
    // The point is past both headers and GridX is at most the header's width, so the difference is
    // not negative and the division rounds down: x 200 with GridX 110 and width 18 gives column 5.
    const int column = (pos.x() - GridX()) / m_pModel->CellWidth();
    const int row = (pos.y() - GridY()) / m_pModel->CellHeight();
    // Points beyond the last shown line stay eNone, so the row and column of a grid hit are valid
    // indexes into the model's lines.
    if (row < m_pModel->ShownLineCount(eMatrixAxis_Row) && column < m_pModel->ShownLineCount(eMatrixAxis_Column))
    {
        hit.kind = ZSHit::eGrid;
        hit.row = row;
        hit.column = column;
    }
    return hit;
}

// Paints in layers: ground, dimming, hover light, border, then text. Each layer relies on those
// before it, as the dimming and the hover light are translucent.
void ZCMatrixControlWidget::DrawHeaderCell(QPainter& painter, ZEMatrixAxis axis, const ZSMatrixCellSnapshot& cell,
                                           const QRect& rect, bool hovered) const
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.fillRect(rect, cell.bHasBackground ? Rgb(cell.uiBackgroundColor) : kFaceColor);
    // An unavailable device, channel or strip sinks a little into the page; its name stays readable.
    if (!cell.bEnabled)
        painter.fillRect(rect, QColor(0, 0, 0, 60));
    if (hovered)
        painter.fillRect(rect, QColor(255, 255, 255, 36));
    if (cell.bHasBorder)
    {
        painter.setPen(Rgb(cell.uiBorderColor));
        // With a one pixel pen drawRect reaches one pixel past the rectangle's width and height;
        // shrinking it keeps the border inside the cell.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    if (cell.text.isEmpty() && cell.tag.isEmpty())
        return;

    painter.setFont(
        HeaderFont(cell, axis == eMatrixAxis_Row ? m_pModel->RowHeaderFontSize() : m_pModel->ColumnHeaderFontSize()));
    painter.setPen(cell.bEnabled ? Rgb(cell.uiTextColor) : kDisabledHeaderText);

    // A column's channel cell is turned when it is taller than wide, even if the node does not ask
    // for it. FindNumberedRuns repeats this test, and the two must agree.
    const bool rotate =
        cell.bRotateText || (axis == eMatrixAxis_Column && cell.bChannelCell && rect.height() > rect.width());
    const int alignment = cell.uiAlignment ? static_cast<int>(cell.uiAlignment) : int(Qt::AlignCenter);
    // Leaves rect.width() - iTextX - 2 pixels for the text; FindNumberedRuns computes the same
    // width and has to change along with it.
    QRect textRect = rect.adjusted(cell.iTextX + 1, cell.iTextY, -1, 0);
    if (rotate)
    {
        // A rotation of 0 is taken as not given and becomes -90, which makes the text read
        // upwards.
        const int angle = cell.iRotation ? cell.iRotation : -90;
        painter.save();
        // QRect::center rounds down for even sizes: a cell 18 wide starting at 0 has its centre at
        // 8, and the added pixel makes it 9.
        painter.translate(rect.center() + QPoint(1, 1));
        painter.rotate(angle);
        // Width and height change places because the painter is turned about the cell's centre. A
        // cell 18 by 90 gives (-43, -9, 86, 18), with two pixels spared at each end of the text.
        const QRect turned(-rect.height() / 2 + 2, -rect.width() / 2, rect.height() - 4, rect.width());
        const QString text = painter.fontMetrics().elidedText(cell.text, Qt::ElideRight, turned.width());
        painter.drawText(turned, Qt::AlignVCenter | Qt::AlignLeft, text);
        painter.restore();
        // Leaves before the tag and the number rule, so a turned cell shows neither.
        return;
    }
    if (!cell.tag.isEmpty())
    {
        // The tag takes its width plus 4 pixels at the right edge, and the name's rectangle is
        // shortened by the same amount so that they do not overlap.
        const int tagWidth = painter.fontMetrics().horizontalAdvance(cell.tag) + 4;
        painter.save();
        painter.setPen(kSecondaryText);
        painter.drawText(QRect(rect.right() - tagWidth, rect.top(), tagWidth, rect.height()),
                         Qt::AlignVCenter | Qt::AlignRight, cell.tag);
        painter.restore();
        textRect.setRight(textRect.right() - tagWidth);
    }
    // The runs were found when the strip's picture was last drawn. A hovered cell drawn over that
    // picture reads the same set, so its text does not change under the pointer.
    const bool numbered = m_NumberedRuns[axis == eMatrixAxis_Row ? 0 : 1].count({cell.uiSlot, cell.iLevel}) != 0;
    painter.drawText(textRect, alignment,
                     FittedHeaderText(painter.fontMetrics(), cell.text, textRect.width(), numbered));
}

// One name that does not fit switches its whole run to numbers. If "In 9" fits its cell and "In
// 10" does not, both sockets show just 9 and 10.
void ZCMatrixControlWidget::FindNumberedRuns(ZEMatrixAxis axis)
{
    // The cells of one root at one depth are one run: a device's channels, a strip group's names.
    std::set<std::pair<uint32_t, int32_t>>& runs = m_NumberedRuns[axis == eMatrixAxis_Row ? 0 : 1];
    runs.clear();
    const int pixelSize = axis == eMatrixAxis_Row ? m_pModel->RowHeaderFontSize() : m_pModel->ColumnHeaderFontSize();
    for (const ZSMatrixCellSnapshot& cell : m_pModel->Axis(axis).cells)
    {
        if (cell.bRotateText ||
            (axis == eMatrixAxis_Column && cell.bChannelCell && cell.rect.height() > cell.rect.width()))
            continue;  // drawn turned: the whole name has the cell's height
        // Names without a trailing number cannot be shortened this way, and a run already marked
        // needs no more measuring.
        if (TrailingNumber(cell.text).isEmpty() || runs.count({cell.uiSlot, cell.iLevel}) != 0)
            continue;
        const QFontMetrics metrics(HeaderFont(cell, pixelSize));
        // Has to match the text rectangle in DrawHeaderCell: the text offset and one pixel on each
        // side, then the tag with its gap.
        int width = cell.rect.width() - cell.iTextX - 2;
        if (!cell.tag.isEmpty())
            width -= metrics.horizontalAdvance(cell.tag) + 4;
        if (metrics.horizontalAdvance(cell.text) > width)
            runs.insert({cell.uiSlot, cell.iLevel});
    }
}

// A pointer over the grid also lights the header cells of its row and column. Only leaves qualify,
// since a leaf covers exactly one line and its first ordinal is that line.
bool ZCMatrixControlWidget::IsHoveredHeaderCell(ZEMatrixAxis axis, size_t index, const ZSMatrixCellSnapshot& cell) const
{
    if (axis == eMatrixAxis_Column)
        return (m_Hover.kind == ZSHit::eColumnHeader && m_Hover.cellIndex == int(index)) ||
               (m_Hover.kind == ZSHit::eGrid && cell.bLeaf && cell.iFirstOrdinal == m_Hover.column);
    return (m_Hover.kind == ZSHit::eRowHeader && m_Hover.cellIndex == int(index)) ||
           (m_Hover.kind == ZSHit::eGrid && cell.bLeaf && cell.iFirstOrdinal == m_Hover.row);
}

// Draws a cell and then its marks, since the cell's own fill would cover them. The stored picture
// and the hover drawing both come through here, so a hovered cell keeps its marks.
void ZCMatrixControlWidget::DrawHeaderCellAndMarks(QPainter& painter, ZEMatrixAxis axis, size_t index,
                                                   const QRect& rect, bool hovered,
                                                   const std::vector<int>& currentRows) const
{
    const ZSMatrixAxisLayout& layout = m_pModel->Axis(axis);
    const ZSMatrixCellSnapshot& cell = layout.cells[index];
    DrawHeaderCell(painter, axis, cell, rect, hovered);
    if (axis == eMatrixAxis_Column)
    {
        // A leaf's first ordinal is its own line, which is looked up in the set of marked columns.
        // The strip fills the lowest three pixel rows of the cell.
        if (cell.bLeaf && m_pModel->OrangeColumns().count(layout.lines[size_t(cell.iFirstOrdinal)]))
            painter.fillRect(QRect(rect.left(), rect.bottom() - 2, rect.width(), 3), kOrange);
        return;
    }
    // The bar goes on the cell just below the root and appears when any current row lies among the
    // lines it covers, so a cell over two current rows gets one bar. Roots and deeper cells get
    // none.
    if (cell.iLevel == 1 && std::any_of(currentRows.begin(), currentRows.end(), [&cell](int row) {
            return row >= cell.iFirstOrdinal && row < cell.iFirstOrdinal + cell.iLineCount;
        }))
        painter.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), kAccent);
}

// Keeps the header drawn without hover as a picture and paints the hovered cells over it, so
// moving the pointer does not draw every header text again.
void ZCMatrixControlWidget::PaintHeaderStrip(QPainter& painter, ZEMatrixAxis axis, const QRect& strip)
{
    if (strip.width() <= 0 || strip.height() <= 0)
        return;
    const ZSMatrixAxisLayout& layout = m_pModel->Axis(axis);
    // A cell's place in the viewport: the row header moves with the vertical scroll, the column
    // header with the horizontal one.
    const QPoint offset = axis == eMatrixAxis_Row ? QPoint(0, GridY()) : QPoint(GridX(), 0);
    // Tests only the direction in which the strip scrolls, since across it the cells do not move.
    // It is a quick filter and lets through a cell that just touches the far edge.
    auto inSight = [&](const QRect& rect) {
        return axis == eMatrixAxis_Row ? !(rect.bottom() < strip.top() || rect.top() > strip.bottom() + 1)
                                       : !(rect.right() < strip.left() || rect.left() > strip.right() + 1);
    };
    const std::vector<int> currentRows = axis == eMatrixAxis_Row ? m_pModel->CurrentRows() : std::vector<int>();
    ZSHeaderPicture& picture = m_HeaderPictures[axis == eMatrixAxis_Row ? 0 : 1];
    const qreal ratio = viewport()->devicePixelRatioF();
    // These are all the things the picture depends on besides the cells: where the strip is, how
    // far it is scrolled and the screen's pixel ratio. The hover is left out on purpose, as it is
    // painted separately. Model changes reach this test through the generation.
    if (picture.generation != m_ModelGeneration || picture.offset != offset || picture.strip != strip ||
        picture.ratio != ratio || picture.pixmap.isNull())
    {
        // The pixmap is sized in device pixels and then told its ratio, so drawing goes on in
        // logical units: at ratio 2 a strip of 160 by 400 becomes 320 by 800.
        picture.pixmap = QPixmap(strip.size() * ratio);
        picture.pixmap.setDevicePixelRatio(ratio);
        picture.pixmap.fill(kPageColor);
        // Must run before the cells are drawn, because DrawHeaderCell reads its result to choose
        // between name and number.
        FindNumberedRuns(axis);
        QPainter strokes(&picture.pixmap);
        // Cells are placed in viewport coordinates; the shift puts the strip's corner at the
        // picture's origin.
        strokes.translate(-strip.topLeft());
        for (size_t index = 0; index < layout.cells.size(); ++index)
        {
            const QRect rect = layout.cells[index].rect.translated(offset);
            // A filler root's cells name nothing: the page shows there.
            if (inSight(rect) && !layout.cells[index].bPlaceholderRoot)
                DrawHeaderCellAndMarks(strokes, axis, index, rect, false, currentRows);
        }
        picture.generation = m_ModelGeneration;
        picture.offset = offset;
        picture.strip = strip;
        picture.ratio = ratio;
    }
    painter.drawPixmap(strip.topLeft(), picture.pixmap);
    if (m_Hover.kind == ZSHit::eNone || m_Hover.kind == ZSHit::eCorner)
        return;
    painter.save();
    // A cell partly scrolled out of the strip would otherwise paint over the corner when it is
    // hovered.
    painter.setClipRect(strip);
    for (size_t index = 0; index < layout.cells.size(); ++index)
    {
        const QRect rect = layout.cells[index].rect.translated(offset);
        if (inSight(rect) && !layout.cells[index].bPlaceholderRoot &&
            IsHoveredHeaderCell(axis, index, layout.cells[index]))
            DrawHeaderCellAndMarks(painter, axis, index, rect, true, currentRows);
    }
    painter.restore();
}

// Paints the whole viewport on each call: first the grid, then the headers over its edges, then
// the corner. Together they leave no pixel unpainted, as the opaque viewport requires.
void ZCMatrixControlWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRect area = viewport()->rect();

    const ZSMatrixAxisLayout& rows = m_pModel->Axis(eMatrixAxis_Row);
    const ZSMatrixAxisLayout& cols = m_pModel->Axis(eMatrixAxis_Column);
    const int rowHeader = rows.iHeaderExtent;
    const int colHeader = cols.iHeaderExtent;
    const int cellWidth = m_pModel->CellWidth();
    const int cellHeight = m_pModel->CellHeight();
    // A filler root's lines are page: the grid ends with the last line that stands for something.
    const int rowCount = m_pModel->ShownLineCount(eMatrixAxis_Row);
    const int colCount = m_pModel->ShownLineCount(eMatrixAxis_Column);
    const int gridX = GridX();
    const int gridY = GridY();

    // Grid: only the visible cells.
    const int firstColumn = std::max(0, (rowHeader - gridX) / cellWidth);
    // With no columns the last index is -1, below the first, and the grid is skipped as a whole.
    const int lastColumn = std::min(colCount - 1, (area.width() - gridX) / cellWidth);
    const int firstRow = std::max(0, (colHeader - gridY) / cellHeight);
    const int lastRow = std::min(rowCount - 1, (area.height() - gridY) / cellHeight);
    // Stays an invalid size when no grid cell is painted; otherwise it becomes the number of
    // columns and rows drawn.
    m_CellsPainted = QSize();
    const QRect gridArea(rowHeader, colHeader, area.width() - rowHeader, area.height() - colHeader);
    const bool anyCell = firstColumn <= lastColumn && firstRow <= lastRow;
    const QRect shown = anyCell
                            ? QRect(gridX + firstColumn * cellWidth, gridY + firstRow * cellHeight,
                                    (lastColumn - firstColumn + 1) * cellWidth, (lastRow - firstRow + 1) * cellHeight)
                            : QRect();
    // The page shows only where the grid ends before the frame does: the corner and the header
    // strips paint their own ground.
    for (const QRect& rest : QRegion(gridArea).subtracted(QRegion(shown)))
        painter.fillRect(rest, kPageColor);
    if (anyCell)
    {
        m_CellsPainted = QSize(lastColumn - firstColumn + 1, lastRow - firstRow + 1);
        painter.save();
        // The first visible row and column may begin under the headers, and the clip stops them at
        // the grid's edge.
        painter.setClipRect(gridArea);
        painter.fillRect(shown, kPanelColor);

        for (const ZSMatrixLine& marked : m_pModel->OrangeColumns())
        {
            // A mark whose column is not on the axis gives -1, which is below firstColumn and so
            // is passed over.
            const int column = m_pModel->FindLine(eMatrixAxis_Column, marked);
            if (column >= firstColumn && column <= lastColumn)
                painter.fillRect(QRect(gridX + column * cellWidth, shown.top(), cellWidth, shown.height()),
                                 QColor(kOrange.red(), kOrange.green(), kOrange.blue(), 70));
        }
        QColor current = m_pModel->CurrentRowColor();
        // The mark is translucent, so orange columns still show through where they cross a current
        // row.
        current.setAlpha(150);
        for (int row : m_pModel->CurrentRows())
            if (row >= firstRow && row <= lastRow)
                painter.fillRect(QRect(shown.left(), gridY + row * cellHeight, shown.width(), cellHeight), current);
        if (m_Hover.kind == ZSHit::eGrid)
        {
            const QColor band(255, 255, 255, 22);
            // The bands are drawn without a visibility test; the clip cuts off what lies outside
            // the grid.
            painter.fillRect(QRect(shown.left(), gridY + m_Hover.row * cellHeight, shown.width(), cellHeight), band);
            painter.fillRect(QRect(gridX + m_Hover.column * cellWidth, shown.top(), cellWidth, shown.height()), band);
        }

        // Cell lines, then a stronger line where a root (a device or a channel group) begins.
        painter.setPen(kLineColor);
        // Runs one past the last column to draw the right edge of the last cell as well; the row
        // loop closes the bottom edge the same way.
        for (int column = firstColumn; column <= lastColumn + 1; ++column)
            painter.drawLine(gridX + column * cellWidth, shown.top(), gridX + column * cellWidth, shown.bottom());
        for (int row = firstRow; row <= lastRow + 1; ++row)
            painter.drawLine(shown.left(), gridY + row * cellHeight, shown.right(), gridY + row * cellHeight);
        painter.setPen(m_pModel->GridLineColor());
        // A root begins where the slot differs from that of the line before. Column 0 is tested
        // first, as it has no line before it.
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (column == 0 || cols.lines[size_t(column)].uiSlotID != cols.lines[size_t(column - 1)].uiSlotID)
                painter.drawLine(gridX + column * cellWidth, shown.top(), gridX + column * cellWidth, shown.bottom());
        for (int row = firstRow; row <= lastRow; ++row)
            if (row == 0 || rows.lines[size_t(row)].uiSlotID != rows.lines[size_t(row - 1)].uiSlotID)
                painter.drawLine(shown.left(), gridY + row * cellHeight, shown.right(), gridY + row * cellHeight);

        // Connection dots.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAccent);
        // Three tenths of the smaller cell side but at least 2 pixels: a cell of 18 gives 5.4,
        // while a cell of 4 would give 1.2 and gets 2.
        const qreal radius = std::max(2.0, std::min(cellWidth, cellHeight) * 0.3);
        for (const auto& cell : m_pModel->ConnectedCells())
            if (cell.first >= firstRow && cell.first <= lastRow && cell.second >= firstColumn &&
                cell.second <= lastColumn)
                painter.drawEllipse(
                    QPointF(gridX + (cell.second + 0.5) * cellWidth, gridY + (cell.first + 0.5) * cellHeight), radius,
                    radius);
        if (m_Hover.kind == ZSHit::eGrid)
        {
            // The outline comes last in the grid, over any dot in the hovered cell, and without a
            // brush so that the dot stays visible.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(kAccent, 1));
            painter.drawRect(GridCellRect(m_Hover.row, m_Hover.column).adjusted(0, 0, -1, -1));
        }
        painter.restore();
    }

    // Headers: each strip from its picture (painted again only after a change of the model, a scroll
    // or a resize), the cells under the pointer drawn over it.
    PaintHeaderStrip(painter, eMatrixAxis_Column, QRect(rowHeader, 0, area.width() - rowHeader, colHeader));
    // The header strips begin where the corner ends, so the three areas do not overlap.
    PaintHeaderStrip(painter, eMatrixAxis_Row, QRect(0, colHeader, rowHeader, area.height() - colHeader));

    // Corner: the view's picture, else its caption.
    const QRect corner(0, 0, rowHeader, colHeader);
    if (corner.width() > 0 && corner.height() > 0)
    {
        painter.fillRect(corner, kPanelColor);
        painter.setPen(kLineColor);
        painter.drawLine(corner.bottomLeft(), corner.bottomRight());
        painter.drawLine(corner.topRight(), corner.bottomRight());
        // A picture that cannot be loaded gives a null pixmap, and the caption is shown in its
        // place.
        const QPixmap picture = m_pModel->CornerImage().isEmpty() ? QPixmap() : QPixmap(m_pModel->CornerImage());
        if (!picture.isNull())
        {
            // At its own proportions, in the middle: stretched over a wide corner a picture is a smear.
            const QSize size = picture.size().scaled(corner.size(), Qt::KeepAspectRatio);
            // The scaled size touches the corner's edges in one direction at least: a 200 by 100
            // picture in a 160 by 120 corner becomes 160 by 80, with 20 pixels free above and
            // below.
            QRect target(QPoint(0, 0), size);
            target.moveCenter(corner.center());
            painter.drawPixmap(target, picture);
        }
        else if (!m_pModel->CornerText().isEmpty())
        {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(12);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(kSecondaryText);
            painter.drawText(corner.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, m_pModel->CornerText());
        }
    }
}

bool ZCMatrixControlWidget::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
    {
        // A header cell's whole text, which its cell may show shortened.
        auto* help = static_cast<QHelpEvent*>(event);
        const ZSHit hit = HitTest(help->pos());
        // Any hit that is not on the row header gives the column axis here, also for the grid; the
        // header test below keeps such hits from being used.
        const ZEMatrixAxis axis = hit.kind == ZSHit::eRowHeader ? eMatrixAxis_Row : eMatrixAxis_Column;
        const auto& cells = m_pModel->Axis(axis).cells;
        const bool header = hit.kind == ZSHit::eRowHeader || hit.kind == ZSHit::eColumnHeader;
        if (header && hit.cellIndex >= 0 && hit.cellIndex < static_cast<int>(cells.size()) &&
            !cells[static_cast<size_t>(hit.cellIndex)].text.isEmpty())
            QToolTip::showText(help->globalPos(), cells[static_cast<size_t>(hit.cellIndex)].text, viewport(),
                               HeaderCellRect(axis, hit.cellIndex));
        else
            QToolTip::hideText();
        // The event is finished in both cases: over anything but a named header cell, a tip still
        // open is hidden.
        return true;
    }
    // Once the pointer has left no move event arrives to clear the hover, so the marks have to be
    // removed here.
    if (event->type() == QEvent::Leave && m_Hover.kind != ZSHit::eNone)
    {
        m_Hover = ZSHit();
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ZCMatrixControlWidget::mouseMoveEvent(QMouseEvent* event)
{
    const ZSHit hit = HitTest(event->pos());
    // Repaints only when the pointer enters another cell, since move events come in for every
    // pixel.
    if (hit.kind != m_Hover.kind || hit.cellIndex != m_Hover.cellIndex || hit.row != m_Hover.row ||
        hit.column != m_Hover.column)
    {
        m_Hover = hit;
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

// A left press is the gesture itself; nothing waits for the release. The model merely queues the
// callback, so its lines and cells do not change while this handler runs.
void ZCMatrixControlWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const ZSHit hit = HitTest(event->pos());
    switch (hit.kind)
    {
    case ZSHit::eGrid:
        // Both indexes come from a grid hit, which HitTest limits to the shown lines, so they need
        // no check here.
        m_pModel->ToggleCell(m_pModel->Axis(eMatrixAxis_Row).lines[size_t(hit.row)],
                             m_pModel->Axis(eMatrixAxis_Column).lines[size_t(hit.column)]);
        break;
    case ZSHit::eRowHeader:
        m_pModel->RaiseHeaderAction(eMatrixAxis_Row, hit.cellIndex, eMatrixAction_Click);
        break;
    case ZSHit::eColumnHeader:
        m_pModel->RaiseHeaderAction(eMatrixAxis_Column, hit.cellIndex, eMatrixAction_Click);
        break;
    default:
        break;
    }
    event->accept();
}

// Opens the editor on an editable header cell. Qt sends the first press of a double click as an
// ordinary press, so the cell's click action has been raised by then.
void ZCMatrixControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const ZSHit hit = HitTest(event->pos());
    if (event->button() == Qt::LeftButton && (hit.kind == ZSHit::eRowHeader || hit.kind == ZSHit::eColumnHeader))
    {
        const ZEMatrixAxis axis = hit.kind == ZSHit::eRowHeader ? eMatrixAxis_Row : eMatrixAxis_Column;
        const ZSMatrixCellSnapshot& cell = m_pModel->Axis(axis).cells[size_t(hit.cellIndex)];
        if (cell.bEditable && !cell.bPlaceholderRoot)
        {
            StartEdit(axis, hit.cellIndex);
            event->accept();
            return;
        }
    }
    // A double click on anything else is a second click.
    mousePressEvent(event);
}

void ZCMatrixControlWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Pointer menus arrive through the viewport in its coordinates, keyboard ones at the widget.
    const QPoint pos =
        event->reason() == QContextMenuEvent::Mouse ? event->pos() : viewport()->mapFrom(this, event->pos());
    // The grid and the corner raise nothing, but the event is accepted all the same and does not
    // travel on to the parent.
    const ZSHit hit = HitTest(pos);
    if (hit.kind == ZSHit::eRowHeader)
        m_pModel->RaiseHeaderAction(eMatrixAxis_Row, hit.cellIndex, eMatrixAction_Context);
    else if (hit.kind == ZSHit::eColumnHeader)
        m_pModel->RaiseHeaderAction(eMatrixAxis_Column, hit.cellIndex, eMatrixAction_Context);
    event->accept();
}

void ZCMatrixControlWidget::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier)
    {
        // Each wheel event asks for one zoom step, whatever the size of its delta. With Control
        // held the event is consumed even at the limit, so the view does not start scrolling
        // there.
        const int delta = event->angleDelta().y();
        if (delta > 0 && !m_pModel->IsMaxZoomLevel())
            m_pModel->RaiseZoom(true);
        else if (delta < 0 && !m_pModel->IsMinZoomLevel())
            m_pModel->RaiseZoom(false);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// The caller must pass a valid index, as the cell is read without a check. The editor belongs to
// the viewport and uses its coordinates, the ones HeaderCellRect returns.
void ZCMatrixControlWidget::StartEdit(ZEMatrixAxis axis, int cellIndex)
{
    // At most one editor is open: an earlier one is closed without sending its text.
    CancelEdit();
    const ZSMatrixCellSnapshot& cell = m_pModel->Axis(axis).cells[size_t(cellIndex)];
    m_EditAxis = axis;
    // The line and level are kept instead of the cell index, which a new layout may give to
    // another cell.
    m_EditLine = m_pModel->Axis(axis).lines[size_t(cell.iFirstOrdinal)];
    m_EditLevel = cell.iLevel;
    auto* editor = new QLineEdit(viewport());
    editor->setObjectName("MatrixCellEditor");
    editor->setText(cell.text);
    editor->selectAll();
    editor->setStyleSheet("QLineEdit { background: #2f3236; color: #e8e8e8; border: 1px solid #f0a030; }");
    editor->setGeometry(HeaderCellRect(axis, cellIndex).adjusted(0, 0, 0, 0));
    // QLineEdit emits returnPressed before editingFinished, so Return commits the text first and
    // the cancel that follows finds no editor. When the focus goes elsewhere only editingFinished
    // comes, and the edit is dropped.
    connect(editor, &QLineEdit::returnPressed, this, &ZCMatrixControlWidget::CommitEdit);
    connect(editor, &QLineEdit::editingFinished, this, &ZCMatrixControlWidget::CancelEdit);
    editor->installEventFilter(this);
    // Stored before the editor gets the focus, because the event filter recognises the editor by
    // this pointer.
    m_pEditor = editor;
    editor->show();
    editor->setFocus();
}

void ZCMatrixControlWidget::CommitEdit()
{
    if (!m_pEditor)
        return;
    // The text and the cell are taken before CancelEdit, which lets go of the editor.
    const QString text = m_pEditor->text();
    // The trees may have been rebuilt while the user typed: the cell is found again by its address.
    const int cellIndex = m_pModel->FindHeaderCell(m_EditAxis, m_EditLine, m_EditLevel);
    CancelEdit();
    // If the new layout has no such cell, the text is dropped. Otherwise the model checks it once
    // more, since the cell may no longer be editable.
    if (cellIndex >= 0)
        m_pModel->RaiseHeaderAction(m_EditAxis, cellIndex, eMatrixAction_TextEntered, text);
}

// Also the closing step of a commit. Calling it without an open editor does nothing, which the
// signals and StartEdit count on.
void ZCMatrixControlWidget::CancelEdit()
{
    if (!m_pEditor)
        return;
    QLineEdit* editor = m_pEditor;
    // Cleared before the editor is hidden: hiding takes away its focus, which can emit
    // editingFinished and enter this method again, and the empty pointer ends that second call at
    // once.
    m_pEditor = nullptr;
    editor->hide();
    // This may run inside a signal or an event of the editor itself, so it must not be deleted
    // until control is back in the event loop.
    editor->deleteLater();
    setFocus();
}
