// The matrix control's painting widget: it fills the host frame and draws the corner, the column
// and row header trees, the grid with its connection dots, hover and current-row highlights and
// orange column marks from the model's snapshot, and turns pointer gestures into the model's
// gestures.
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>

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
    void DrawHeaderCell(class QPainter& painter, ZEMatrixAxis axis, const ZSMatrixCellSnapshot& cell,
                        const QRect& rect, bool hovered) const;
    void StartEdit(ZEMatrixAxis axis, int cellIndex);
    void CommitEdit();
    void CancelEdit();

    ZCMatrixControlModel* m_pModel;
    ZSHit m_Hover;
    QSize m_CellsPainted;

    // The cell being edited, kept by address (axis, line, depth), never by node.
    QPointer<QLineEdit> m_pEditor;
    ZEMatrixAxis m_EditAxis = eMatrixAxis_Row;
    ZSMatrixLine m_EditLine;
    int m_EditLevel = -1;
};
