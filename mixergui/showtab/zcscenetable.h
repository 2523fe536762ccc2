// The list widget of the scenes and sessions pages: a grid of cells that the page owns and fills,
// a model over it, a delegate that paints the recalled row, the selection and the paste marker,
// and a view that turns mouse and key gestures into signals. Nothing here talks to the engine:
// renames and moves leave as signals and the page decides.
#pragma once

#include <QAbstractTableModel>
#include <QMetaType>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstdint>
#include <set>
#include <vector>

#include "zcwholecharacterlimit.h"

struct SceneTableCellData
{
    QString m_strText;
    int m_nAlignment = Qt::AlignLeft | Qt::AlignVCenter;  // 129 as a number
    bool m_bReadOnly = false;
    bool m_bCurrent = false;      // refreshed by every whole-cell read
    bool m_bThird = false;        // not used by these pages
    bool m_bHovered = false;      // refreshed by every whole-cell read
    bool m_bPlaceholder = false;  // not a real entry: disabled, never a paste target
};
Q_DECLARE_METATYPE(SceneTableCellData)

// Registers the cell type once; its type id.
int RegisterSceneTableCellDataType();

struct SceneTableGrid
{
    int m_nRows = 0;
    int m_nColumns = 0;
    QPixmap m_PasteMarker;
    std::vector<std::vector<SceneTableCellData>> m_Cells;

    // Drops every row and makes rows x columns default cells.
    void Reset(int rows, int columns);
};

class ZCSceneTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static const char* const kMimeType;  // "application/vnd.text.list"

    explicit ZCSceneTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;

    // The page swaps its grid inside a model reset (null for none); the model never owns it.
    void SetGrid(SceneTableGrid* grid);
    SceneTableGrid* GetGrid() const { return m_pGrid; }
    void SetCurrentRow(int row) { m_nCurrentRow = row; }
    int GetCurrentRow() const { return m_nCurrentRow; }
    void SetHoveredRow(int row) { m_nHoveredRow = row; }
    int GetHoveredRow() const { return m_nHoveredRow; }
    void SetPasteMode(bool on) { m_bPasteMode = on; }
    bool IsPasteMode() const { return m_bPasteMode; }
    QPixmap GetPasteMarker() const;
    bool IsCellEditable(int row, int column) const;
    // A name typed into a cell, for the page to take or refuse. `leaving` when the user left the
    // cell (a click elsewhere, the focus gone) rather than ended it with Return or Tab: the page
    // then keeps the old name rather than asking again, so a refused name cannot hold the user in
    // the cell.
    void RequestCellText(int row, int column, const QString& text, bool leaving = false);
    void SetCellText(int row, int column, const QString& text);
    void RefreshAllCells();
    void NotifyLayoutChanged();
    bool IsSceneRow(int row) const;

signals:
    void cellTextChanged(int32_t row, QString text, bool leaving);
    void moveSelectedRows(int32_t target);

private:
    bool IsInside(int row, int column) const;

    int m_nCurrentRow = -1;
    int m_nHoveredRow = -1;
    bool m_bPasteMode = false;
    SceneTableGrid* m_pGrid = nullptr;
};

// A cell's editor holds its text to the room the page gives the cell (see ZCWholeCharacterDelegate).
class ZCSceneTableDelegate : public ZCWholeCharacterDelegate
{
    Q_OBJECT
public:
    using ZCWholeCharacterDelegate::ZCWholeCharacterDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Notes whether the commit the editor's event brings is the user leaving the cell.
    bool eventFilter(QObject* object, QEvent* event) override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A text too long for its cell shows its whole self as the cell's tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The text as a cell of that width shows it: cut with an ellipsis when it does not fit.
    static QString ShownText(const QFontMetrics& metrics, const QString& text, int width);

private:
    // Set while the editor's focus-out commits what it holds.
    bool m_bLeaving = false;
};

class ZCSceneTableView : public QTableView
{
    Q_OBJECT
public:
    explicit ZCSceneTableView(QWidget* parent = nullptr);

    static std::set<int> GetSelectedRowSet(QTableView* view);
    // Selects `count` rows from `row` as the program's choice (after a new scene, a paste, a delete,
    // a recall): the first of them becomes the current row, where the arrow keys go on from and
    // where a shift-click grows the selection from, as after a click on it.
    void SelectRows(int row, int count);

signals:
    void mouseLeftBtnReleased();
    void mouseLeftBtnPressed(int32_t row);
    void pasteRequested(int32_t row);
    void copyRequested();
    void rowSelectionChanged();

protected:
    // While the program moves the current row, the move leaves the selection alone.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    // Whatever moved it (a click of any button, a key, a drag), a new selection is told.
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The pointer gone from the rows (to a button, to the scroll bar) leaves no row marked as the
    // one a click would paste at.
    bool viewportEvent(QEvent* event) override;
    // Rows scrolled under a pointer that stays put: the marker goes to the row now under it.
    void verticalScrollbarValueChanged(int value) override;

private:
    ZCSceneTableModel* SceneModel() const;

    bool m_bMovingCurrentOnly = false;
};
