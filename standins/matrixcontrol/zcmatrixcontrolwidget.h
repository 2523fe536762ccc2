// The matrix control's painting widget: it fills the host frame and draws the corner, the column
// and row header trees, the grid with its connection dots, hover and current-row highlights and
// orange column marks from the model's snapshot, and turns pointer gestures into the model's
// gestures.
#pragma once

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QPointer>

#include <set>
#include <utility>

#include "zcmatrixcontrolmodel.h"

class QLineEdit;

class ZCMatrixControlWidget : public QAbstractScrollArea
{
    Q_OBJECT

public:
    ZCMatrixControlWidget(ZCMatrixControlModel* model, QWidget* host);

    // Where a viewport point lies: the corner, a header cell or a grid cell.
    struct ZSHit
    {
        enum Kind
        {
            eNone,
            eCorner,
            eRowHeader,
            eColumnHeader,
            eGrid
        } kind = eNone;
        int cellIndex = -1;  // header hits
        int row = -1;        // grid hits: ordinals
        int column = -1;
    };
    ZSHit HitTest(const QPoint& viewportPos) const;
    // The viewport rectangle of a grid cell or of a header cell.
    QRect GridCellRect(int row, int column) const;
    QRect HeaderCellRect(ZEMatrixAxis axis, int cellIndex) const;
    // Grid cells drawn by the last paint: columns by rows.
    QSize CellsPainted() const { return m_CellsPainted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void OnModelChanged();
    void OnCurrentRowsChanged();
    void UpdateScrollBars();
    int GridX() const;  // viewport x of column 0
    int GridY() const;  // viewport y of row 0
    void DrawHeaderCell(class QPainter& painter, ZEMatrixAxis axis, const ZSMatrixCellSnapshot& cell, const QRect& rect,
                        bool hovered) const;
    bool IsHoveredHeaderCell(ZEMatrixAxis axis, size_t index, const ZSMatrixCellSnapshot& cell) const;
    // A header cell with the marks drawn over it: an orange column's bar, a current row's stripe.
    void DrawHeaderCellAndMarks(class QPainter& painter, ZEMatrixAxis axis, size_t index, const QRect& rect,
                                bool hovered, const std::vector<int>& currentRows) const;
    // The runs of header cells (root, depth) where a name that ends in a number does not fit: there
    // every such name shows its number alone.
    void FindNumberedRuns(ZEMatrixAxis axis);
    // One header strip (viewport rectangle) from its picture, painted again when stale.
    void PaintHeaderStrip(class QPainter& painter, ZEMatrixAxis axis, const QRect& strip);
    void StartEdit(ZEMatrixAxis axis, int cellIndex);
    void CommitEdit();
    void CancelEdit();

    ZCMatrixControlModel* m_pModel;
    ZSHit m_Hover;
    QSize m_CellsPainted;

    // The header strips as last painted, without the pointer's highlight: the texts of a few
    // hundred cells cost most of a paint, and they change only with the model, a scroll or a
    // resize. Row strip first, then the column strip.
    struct ZSHeaderPicture
    {
        QPixmap pixmap;
        quint64 generation = 0;
        QPoint offset;
        QRect strip;
        qreal ratio = 0;
    };
    ZSHeaderPicture m_HeaderPictures[2];
    std::set<std::pair<uint32_t, int32_t>> m_NumberedRuns[2];  // row axis first
    quint64 m_ModelGeneration = 1;                             // counts the model's changes

    // The cell being edited, kept by address (axis, line, depth), never by node.
    QPointer<QLineEdit> m_pEditor;
    ZEMatrixAxis m_EditAxis = eMatrixAxis_Row;
    ZSMatrixLine m_EditLine;
    int m_EditLevel = -1;
};
