// The scene table: the model's drop rules and edit road, the view's gestures in and out of paste
// mode, and the paste marker as painted. The SCENES page filling it from the console's scenes is
// the application's test (app/tests/scenepages_console_test.cpp): it needs the window's scene
// operations.
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <set>

#include <gtest/gtest.h>

#include "zcimagecontrast.h"
#include "zcscenetable.h"

namespace {

class SceneTableTest : public ::testing::Test
{
protected:
    // rows scene rows of four cells (number read-only, name editable), the last placeholder rows
    // after them.
    void Fill(int rows, int placeholders = 0)
    {
        m_Model.SetGrid(nullptr);
        m_Grid.Reset(rows + placeholders, 4);
        QPixmap marker(8, 8);
        marker.fill(Qt::red);
        m_Grid.m_PasteMarker = marker;
        for (int r = 0; r < rows + placeholders; ++r)
        {
            auto& cells = m_Grid.m_Cells[static_cast<size_t>(r)];
            cells[0].m_strText = QStringLiteral("%1:").arg(r + 1);
            cells[0].m_bReadOnly = true;
            cells[2].m_strText = QStringLiteral("Scene %1").arg(r + 1);
            for (auto& cell : cells)
                cell.m_bPlaceholder = r >= rows;
        }
        m_Model.SetGrid(&m_Grid);
        m_View.setModel(&m_Model);
        m_View.setItemDelegate(&m_Delegate);
        m_View.verticalHeader()->setDefaultSectionSize(30);
        const int widths[] = {35, 0, 201, 70};
        for (int c = 0; c < 4; ++c)
            m_View.setColumnWidth(c, widths[c]);
        m_View.resize(326, 300);
    }
    QPoint RowCentre(int row) const { return QPoint(100, row * 30 + 15); }

    SceneTableGrid m_Grid;
    ZCSceneTableModel m_Model;
    ZCSceneTableDelegate m_Delegate;
    ZCSceneTableView m_View;
};

}  // namespace

TEST_F(SceneTableTest, WithoutAGridTheModelIsEmpty)
{
    EXPECT_EQ(m_Model.rowCount(), 0);
    EXPECT_EQ(m_Model.columnCount(), 0);
    EXPECT_FALSE(m_Model.data(m_Model.index(0, 0)).isValid());
    EXPECT_FALSE(m_Model.IsSceneRow(0));
}

TEST_F(SceneTableTest, DropRules)
{
    Fill(6);
    QSignalSpy moves(&m_Model, &ZCSceneTableModel::moveSelectedRows);
    QMimeData ours;
    ours.setData(QString::fromLatin1(ZCSceneTableModel::kMimeType), QByteArray());
    QMimeData other;
    other.setText(QStringLiteral("x"));
    const struct
    {
        const char* what;
        const QMimeData* data;
        int row;
        int column;
        QModelIndex parent;
        bool accepted;
        int target;  // -2: no move asked
    } cases[] = {
        {"foreign mime", &other, 2, 0, QModelIndex(), false, -2},
        {"between rows over the name column", &ours, 2, 2, QModelIndex(), false, -2},
        {"between rows", &ours, 2, 0, QModelIndex(), true, 2},
        {"onto a cell of row 4", &ours, -1, -1, m_Model.index(4, 2), true, 4},
        {"below the rows", &ours, -1, -1, QModelIndex(), true, 6},
    };
    for (const auto& c : cases)
    {
        moves.clear();
        EXPECT_EQ(m_Model.dropMimeData(c.data, Qt::MoveAction, c.row, c.column, c.parent), c.accepted) << c.what;
        if (c.target == -2)
            EXPECT_TRUE(moves.isEmpty()) << c.what;
        else
        {
            ASSERT_EQ(moves.size(), 1) << c.what;
            EXPECT_EQ(moves.at(0).at(0).toInt(), c.target) << c.what;
        }
    }
    EXPECT_TRUE(m_Model.dropMimeData(&other, Qt::IgnoreAction, 0, 5, QModelIndex()));
    EXPECT_EQ(m_Model.rowCount(), 6);  // the model itself moves nothing
}

// In paste mode a left click asks for a paste where it lands (a scene row, else after the last
// scene) and is no plain release; a press let go beside the table is no click and asks for nothing.
// Out of paste mode every left click is a plain release.
TEST_F(SceneTableTest, LeftClickInPasteModeAsksForAPasteAtItsSceneRow)
{
    Fill(3, 1);
    m_View.show();
    const QPoint beside(m_View.viewport()->width() + 20, RowCentre(1).y());
    const struct
    {
        const char* what;
        bool pasteMode;
        QPoint press, release;
        int paste;  // the row asked for; -2 for no paste asked
    } cases[] = {
        {"scene row", true, RowCentre(1), RowCentre(1), 1},
        {"first row", true, RowCentre(0), RowCentre(0), 0},
        {"placeholder row", true, RowCentre(3), RowCentre(3), -1},
        {"below the rows", true, QPoint(100, 250), QPoint(100, 250), -1},
        {"let go beside the table", true, RowCentre(1), beside, -2},
        {"out of paste mode", false, RowCentre(2), RowCentre(2), -2},
    };
    for (const auto& c : cases)
    {
        m_Model.SetPasteMode(c.pasteMode);
        QSignalSpy pastes(&m_View, &ZCSceneTableView::pasteRequested);
        QSignalSpy releases(&m_View, &ZCSceneTableView::mouseLeftBtnReleased);
        QTest::mousePress(m_View.viewport(), Qt::LeftButton, Qt::NoModifier, c.press);
        QTest::mouseRelease(m_View.viewport(), Qt::LeftButton, Qt::NoModifier, c.release);
        if (c.paste == -2)
        {
            EXPECT_TRUE(pastes.isEmpty()) << c.what;
            EXPECT_EQ(releases.size(), 1) << c.what;
        }
        else
        {
            ASSERT_EQ(pastes.size(), 1) << c.what;
            EXPECT_EQ(pastes.at(0).at(0).toInt(), c.paste) << c.what;
            EXPECT_TRUE(releases.isEmpty()) << c.what;
        }
    }
}

// A row the program selects becomes the current row and the anchor of a shift-click, as after a
// click on it, whatever modifier the keyboard holds meanwhile: it is selected alone, neither added
// to the selection nor toggled.
TEST_F(SceneTableTest, SelectRowsMovesTheCurrentRowAndTheShiftAnchorWhateverKeyIsHeld)
{
    const struct
    {
        const char* name;
        Qt::Key key;  // held while the program selects; Qt::Key_unknown for none
        Qt::KeyboardModifiers mods;
    } cases[] = {
        {"no key", Qt::Key_unknown, Qt::NoModifier},
        {"Ctrl", Qt::Key_Control, Qt::ControlModifier},
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fill(8);
        m_View.show();
        // The user's last clicks leave rows 5 and 6 selected, the anchor on 6.
        QTest::mouseClick(m_View.viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(5));
        QTest::mouseClick(m_View.viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(6));
        if (c.key != Qt::Key_unknown)
            QTest::keyPress(&m_View, c.key, c.mods);
        m_View.SelectRows(2, 1);
        if (c.key != Qt::Key_unknown)
            QTest::keyRelease(&m_View, c.key, Qt::NoModifier);
        EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(&m_View), std::set<int>{2});
        EXPECT_EQ(m_View.currentIndex().row(), 2);
        QTest::mouseClick(m_View.viewport(), Qt::LeftButton, Qt::ShiftModifier, RowCentre(3));
        EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(&m_View), (std::set<int>{2, 3}));
        QTest::keyClick(&m_View, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(ZCSceneTableView::GetSelectedRowSet(&m_View), (std::set<int>{2, 3, 4}));
    }
}

TEST_F(SceneTableTest, CopyAndPasteKeysNeedTheirExactModifiersAndState)
{
    Fill(3);
    m_View.show();
    QSignalSpy copies(&m_View, &ZCSceneTableView::copyRequested);
    QSignalSpy pastes(&m_View, &ZCSceneTableView::pasteRequested);
    m_View.SelectRows(1, 1);
    QTest::keyClick(&m_View, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&m_View, Qt::Key_V, Qt::ControlModifier);  // not in paste mode
    EXPECT_TRUE(copies.isEmpty());
    EXPECT_TRUE(pastes.isEmpty());
    QTest::keyClick(&m_View, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies.size(), 1);
    m_Model.SetPasteMode(true);
    QTest::keyClick(&m_View, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(pastes.size(), 1);
    EXPECT_EQ(pastes.at(0).at(0).toInt(), -1);
}

TEST_F(SceneTableTest, OnlyTheNameIsEditableAndACommitLeavesTheCellToThePage)
{
    Fill(3);
    EXPECT_FALSE(m_Model.flags(m_Model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m_Model.flags(m_Model.index(0, 2)) & Qt::ItemIsEditable);
    QSignalSpy texts(&m_Model, &ZCSceneTableModel::cellTextChanged);
    QLineEdit editor(QStringLiteral("Chorus"));
    m_Delegate.setModelData(&editor, &m_Model, m_Model.index(1, 2));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.at(0).at(0).toInt(), 1);
    EXPECT_EQ(texts.at(0).at(1).toString(), QStringLiteral("Chorus"));
    EXPECT_EQ(m_Model.data(m_Model.index(1, 2)).toString(), QStringLiteral("Scene 2"));
    m_Delegate.setModelData(&editor, &m_Model, m_Model.index(1, 0));  // read-only: no request
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(m_Model.data(m_Model.index(1, 0)).toString(), QStringLiteral("2:"));
}

TEST_F(SceneTableTest, PasteMarkerIsPaintedOnTheHoveredSceneRowOnly)
{
    Fill(2, 1);
    m_View.show();
    const auto markedRows = [this] {
        QImage image(m_View.viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        m_View.viewport()->render(&image);
        std::vector<int> rows;
        for (int r = 0; r < 3; ++r)
            if (image.pixelColor(RowCentre(r).x(), r * 30 + 2) == QColor(Qt::red))
                rows.push_back(r);
        return rows;
    };
    m_Model.SetHoveredRow(1);
    EXPECT_TRUE(markedRows().empty());  // not in paste mode
    m_Model.SetPasteMode(true);
    EXPECT_EQ(markedRows(), std::vector<int>{1});
    m_Model.SetHoveredRow(2);  // the placeholder
    EXPECT_TRUE(markedRows().empty());
}

// The marker stays on the row a click would paste at: it follows the pointer, moves with rows
// scrolled under a still pointer, and goes when the pointer leaves the rows (for PASTE, say).
TEST_F(SceneTableTest, TheMarkerStaysOnTheRowUnderThePointer)
{
    Fill(20);
    m_View.show();
    m_Model.SetPasteMode(true);
    const auto pointAt = [this](QPoint at) {
        QCursor::setPos(m_View.viewport()->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_View.viewport(), &move);
    };
    pointAt(RowCentre(2));
    EXPECT_EQ(m_Model.GetHoveredRow(), 2);
    ASSERT_GT(m_View.verticalScrollBar()->maximum(), 3);
    m_View.scrollTo(m_Model.index(m_View.rowAt(0) + 3, 0), QAbstractItemView::PositionAtTop);
    const int under = m_View.rowAt(RowCentre(2).y());
    ASSERT_NE(under, 2);
    EXPECT_EQ(m_Model.GetHoveredRow(), under);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_View.viewport(), &leave);
    EXPECT_EQ(m_Model.GetHoveredRow(), -1);
}

TEST_F(SceneTableTest, EveryRowsTextIsReadableOnItsRow)
{
    // The page behind the see-through table; the selection and the recalled row are light colours.
    Fill(4);
    m_View.setStyleSheet(QStringLiteral("QTableView{background:transparent;}"));
    m_View.show();
    m_Model.SetCurrentRow(1);
    m_View.selectRow(2);
    QImage image(m_View.viewport()->size(), QImage::Format_ARGB32);
    image.fill(QColor(0x1b, 0x1d, 0x1f));
    m_View.viewport()->render(&image);
    const char* const kinds[] = {"plain", "recalled", "selected", "plain"};
    for (int row = 0; row < 4; ++row)
    {
        // The name cell: the row's colour behind it, its name in it.
        const QRect name(40, row * 30 + 2, 190, 26);
        EXPECT_GE(tqMixerTest::TextContrast(image, name), 4.5) << "row " << row + 1 << " (" << kinds[row] << ")";
    }
    m_View.selectRow(1);  // the recalled row selected
    image.fill(QColor(0x1b, 0x1d, 0x1f));
    m_View.viewport()->render(&image);
    EXPECT_GE(tqMixerTest::TextContrast(image, QRect(40, 32, 190, 26)), 4.5) << "recalled and selected";
}

// A name longer than its cell ends in an ellipsis and shows whole as the cell's tool tip; one that
// fits shows as it is, with no tool tip.
TEST_F(SceneTableTest, ALongNameIsCutWithAnEllipsisAndShownWholeAsTheToolTip)
{
    Fill(2);
    const QString longName = QString(128, QLatin1Char('W'));
    m_Grid.m_Cells[1][2].m_strText = longName;
    m_View.show();
    const QFontMetrics metrics(m_View.font());
    const QString shown = ZCSceneTableDelegate::ShownText(metrics, longName, 201);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown), 201);
    EXPECT_EQ(ZCSceneTableDelegate::ShownText(metrics, QStringLiteral("Scene 1"), 201), QStringLiteral("Scene 1"));

    const struct
    {
        int row;
        QString tip;                              // empty: none
    } cases[] = {{0, QString()}, {1, longName}};  // the tip that fits first: a hidden tip fades out
    for (const auto& c : cases)
    {
        const QPoint at(m_View.columnViewportPosition(2) + 20, c.row * 30 + 15);
        QHelpEvent help(QEvent::ToolTip, at, m_View.viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_View.viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.tip) << c.row;
    }
}
