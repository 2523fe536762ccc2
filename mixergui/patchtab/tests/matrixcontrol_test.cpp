// The manager driving the matrix control through its link: the control lays out what it is sent,
// answers the event protocol, and raises the user's gestures as queued calls the manager receives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "matrixtrees.h"
#include "zcimagecontrast.h"
#include "zcmatrixcontrol.h"
#include "zcmatrixmanager.h"
#include "zcutf8text.h"
#include "zterr.h"

namespace {

// A manager that records the library's callbacks; a test may add work to a callback.
class ZCRecordingManager : public ZCMatrixManager
{
public:
    ZCRecordingManager() : ZCMatrixManager("") {}

    int32_t OnMatrixControlEvent(const ZSMatrixHeaderActionData* action) override
    {
        actions.push_back(*action);
        if (onAction)
            onAction(*action);
        return 0;
    }
    int32_t SetConnectionsInfoForView(const ZSMatrixConnectionsInfo* info) override
    {
        connectionRequests.push_back(*info);
        return 0;
    }

    std::vector<ZSMatrixHeaderActionData> actions;
    std::vector<ZSMatrixConnectionsInfo> connectionRequests;
    std::function<void(const ZSMatrixHeaderActionData&)> onAction;
};

// Rows: an invisible root per strip group with a name cell per strip and its "L", "R" or "M"
// cells; columns: devices with their channels.
std::vector<ZSTestCell> TestRows()
{
    ZSTestCell first{"", {{"1 Kick", {{"M", {}}}, true}, {"2 OH", {{"L", {}}, {"R", {}}}, true}}};
    ZSTestCell second{"", {{"3 Vox", {{"M", {}}}, true}}};
    ZSTestCell filler{"", {{"", {}}, {"", {}}}, false, true};
    return {first, second, filler};
}

class MatrixControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.resize(1106, 589);
        ASSERT_EQ(eNoErr, manager.StartMatrixControl(&frame, 1106, 589));
        // Shown, so that pointer events and resizes reach the control as they do in the program.
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        control = ZCMatrixControlImpl::From(manager.GetMatrixControl());
        view = manager.GetViewData(0);
        view->pViewProperties = CreateViewProperties();
        SendViewProperties();
        SendTrees();
    }

    void SendTrees()
    {
        view->ClearRowTree();
        view->ClearColumnTree();
        view->pRowTree = BuildTestTree({0, 192, 36}, TestRows());
        view->pColTree = BuildTestTree({18, 18}, {TestDevice("Box A", 4), TestDevice("Box B", 3)});
        ASSERT_EQ(0, manager.SendRowHeaders());
        ASSERT_EQ(0, manager.SendColumnHeaders());
    }

    int32_t Send(int32_t type, void* payload)
    {
        ZSMatrixControlEvent event;
        return SendMatrixControlEvent(manager.GetMatrixControl(), event, type, payload);
    }
    int32_t SendViewProperties()
    {
        ZSMatrixEventData data;
        data.pData = view->pViewProperties;
        return Send(eMatrixEvent_ViewProperties, &data);
    }
    int32_t SendConnections(const ZTMatrixConnections& connections)
    {
        ZSMatrixEventData data;
        data.pData = const_cast<ZTMatrixConnections*>(&connections);
        return Send(eMatrixEvent_Connections, &data);
    }

    ZCMatrixControlModel& Model() { return control->Model(); }
    ZCMatrixControlWidget* Widget() { return control->Widget(); }
    bool WaitForCallbacks(int delivered)
    {
        return QTest::qWaitFor([&] { return Model().CallbacksDelivered() >= delivered; }, 2000);
    }
    // The cell editor a double click at `at` on the grid opens; null when none opens.
    QLineEdit* OpenCellEditor(const QPoint& at)
    {
        QWidget* viewport = Widget()->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        return viewport->findChild<QLineEdit*>("MatrixCellEditor");
    }

    QFrame frame;
    ZCRecordingManager manager;
    ZCMatrixControlImpl* control = nullptr;
    ZSMatrixViewData* view = nullptr;
};

}  // namespace

TEST_F(MatrixControlTest, LinesAreNumberedPerRootInDepthFirstOrder)
{
    const std::vector<ZSMatrixLine> rows = Model().Axis(eMatrixAxis_Row).lines;
    const std::vector<ZSMatrixLine> expectedRows = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 1}};
    EXPECT_EQ(expectedRows, rows);
    const std::vector<ZSMatrixLine> expectedCols = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(expectedCols, Model().Axis(eMatrixAxis_Column).lines);
    EXPECT_EQ(0 + 192 + 36, Model().Axis(eMatrixAxis_Row).iHeaderExtent);
    EXPECT_EQ(36, Model().Axis(eMatrixAxis_Column).iHeaderExtent);

    // "2 OH" spans its two lines under the first root; its "R" cell is the third line's leaf.
    const int oh = Model().FindHeaderCell(eMatrixAxis_Row, ZSMatrixLine(0, 2), 1);
    ASSERT_GE(oh, 0);
    const ZSMatrixCellSnapshot& cell = Model().Axis(eMatrixAxis_Row).cells[size_t(oh)];
    EXPECT_EQ(QStringLiteral("2 OH"), cell.text);
    EXPECT_EQ(1, cell.iFirstLine);
    EXPECT_EQ(2, cell.iLineCount);
    EXPECT_EQ(QRect(0, 18, 192, 36), cell.rect);
}

TEST_F(MatrixControlTest, ACellClickReachesTheManagerQueuedWithTheToggledState)
{
    EXPECT_EQ(0, Model().ToggleCell(ZSMatrixLine(0, 2), ZSMatrixLine(1, 1)));
    // Not during the gesture: the program may open a modal box or rebuild its trees in the call.
    EXPECT_TRUE(manager.connectionRequests.empty());
    ASSERT_TRUE(WaitForCallbacks(1));
    ASSERT_EQ(1u, manager.connectionRequests.size());
    const ZSMatrixConnectionsInfo& request = manager.connectionRequests[0];
    ASSERT_EQ(1u, request.connections.size());
    EXPECT_EQ(ZSMatrixLine(0, 2), request.connections[0].rowLine);
    EXPECT_EQ(ZSMatrixLine(1, 1), request.connections[0].colLine);
    EXPECT_EQ(1, request.connections[0].iState);
    EXPECT_EQ(0, request.bClearCurrentAssignments);
    // The grid shows it only when the program answers with its connections.
    EXPECT_FALSE(Model().IsConnected(ZSMatrixLine(0, 2), ZSMatrixLine(1, 1)));

    ASSERT_EQ(0, SendConnections({{ZSMatrixLine(0, 2), ZSMatrixLine(1, 1), 1}}));
    EXPECT_TRUE(Model().IsConnected(ZSMatrixLine(0, 2), ZSMatrixLine(1, 1)));
    EXPECT_EQ(0, Model().ToggleCell(ZSMatrixLine(0, 2), ZSMatrixLine(1, 1)));
    ASSERT_TRUE(WaitForCallbacks(2));
    EXPECT_EQ(0, manager.connectionRequests[1].connections[0].iState);

    EXPECT_EQ(-1, Model().ToggleCell(ZSMatrixLine(5, 0), ZSMatrixLine(0, 0)));
}

TEST_F(MatrixControlTest, ConnectionsAreReplacedByEachListAndResetByNewTrees)
{
    ASSERT_EQ(0, SendConnections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 0), 1},
                                  {ZSMatrixLine(1, 0), ZSMatrixLine(1, 2), 1},
                                  {ZSMatrixLine(0, 1), ZSMatrixLine(0, 3), 0}}));
    EXPECT_EQ(2u, Model().ConnectedCells().size());
    EXPECT_FALSE(Model().IsConnected(ZSMatrixLine(0, 1), ZSMatrixLine(0, 3)));
    ASSERT_EQ(0, SendConnections({{ZSMatrixLine(1, 0), ZSMatrixLine(1, 2), 1}}));
    EXPECT_FALSE(Model().IsConnected(ZSMatrixLine(0, 0), ZSMatrixLine(0, 0)));
    EXPECT_TRUE(Model().IsConnected(ZSMatrixLine(1, 0), ZSMatrixLine(1, 2)));

    // New header trees mean new lines: what was shown goes until the program sends connections again.
    for (int32_t type : {eMatrixEvent_RowHeaders, eMatrixEvent_ColumnHeaders})
    {
        ASSERT_EQ(0, SendConnections({{ZSMatrixLine(1, 0), ZSMatrixLine(1, 2), 1}}));
        ZSMatrixEventData data;
        data.pData = type == eMatrixEvent_RowHeaders ? view->pRowTree : view->pColTree;
        ASSERT_EQ(0, Send(type, &data));
        EXPECT_TRUE(Model().ConnectedCells().empty()) << "type " << type;
    }
}

TEST_F(MatrixControlTest, HeaderActionsCarryTheLineDepthAndIndexOfTheHitCell)
{
    struct Case
    {
        ZEMatrixAxis axis;
        ZSMatrixLine line;
        int level;
        int32_t action;
        ZSMatrixLine reportedLine;
        int32_t nodeIndex;
    };
    const Case cases[] = {
        {eMatrixAxis_Row, {0, 2}, 1, eMatrixAction_Click, {0, 1}, 1},    // "2 OH": its first line
        {eMatrixAxis_Row, {0, 2}, 2, eMatrixAction_Context, {0, 2}, 1},  // its "R" cell
        {eMatrixAxis_Row, {1, 0}, 1, eMatrixAction_Click, {1, 0}, 0},
        {eMatrixAxis_Column, {1, 2}, 0, eMatrixAction_Context, {1, 0}, 1},  // the device root: its slot
        {eMatrixAxis_Column, {1, 2}, 1, eMatrixAction_Click, {1, 2}, 2},
    };
    int delivered = 0;
    for (const Case& c : cases)
    {
        const int cell = Model().FindHeaderCell(c.axis, c.line, c.level);
        ASSERT_GE(cell, 0);
        ASSERT_EQ(0, Model().RaiseHeaderAction(c.axis, cell, c.action));
        ASSERT_TRUE(WaitForCallbacks(++delivered));
        const ZSMatrixHeaderActionData& action = manager.actions.back();
        EXPECT_EQ(c.action, action.iAction);
        EXPECT_EQ(int32_t(c.axis), action.iHeaderKind);
        EXPECT_EQ(c.reportedLine, action.matrixLine);
        EXPECT_EQ(c.level, action.iLevel);
        EXPECT_EQ(c.nodeIndex, action.iNodeIndex);
    }
    // A placeholder root raises nothing, on any of its cells.
    const int filler = Model().FindHeaderCell(eMatrixAxis_Row, ZSMatrixLine(2, 1), 1);
    ASSERT_GE(filler, 0);
    EXPECT_EQ(-8, Model().RaiseHeaderAction(eMatrixAxis_Row, filler, eMatrixAction_Click));
    EXPECT_EQ(delivered, Model().CallbacksPosted());
}

// An entered text goes into the record whole or not at all: a text longer than the 126 bytes the
// program takes (what a rename carries) is refused, never cut (a cut name would be kept by the
// console without a word).
TEST_F(MatrixControlTest, TextIsEnteredOnlyInEditableCellsAndNeverCut)
{
    const int name = Model().FindHeaderCell(eMatrixAxis_Row, ZSMatrixLine(1, 0), 1);
    const int channel = Model().FindHeaderCell(eMatrixAxis_Row, ZSMatrixLine(1, 0), 2);
    EXPECT_EQ(-1, Model().RaiseHeaderAction(eMatrixAxis_Row, channel, eMatrixAction_TextEntered, "x"));
    const QString e(QChar(0x00E9));
    const struct
    {
        const char* what;
        QString text;
        bool taken;
    } cases[] = {
        {"124 ASCII bytes and a two-byte letter: 126 bytes", QString(124, QChar('a')) + e, true},
        {"125 ASCII bytes and a two-byte letter: 127 bytes", QString(125, QChar('a')) + e, false},
        {"70 two-byte letters: 140 bytes", e.repeated(70), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int posted = Model().CallbacksPosted();
        const int result = Model().RaiseHeaderAction(eMatrixAxis_Row, name, eMatrixAction_TextEntered, c.text);
        if (!c.taken)
        {
            EXPECT_EQ(ZCMatrixControlModel::kTextTooLong, result);
            EXPECT_EQ(posted, Model().CallbacksPosted());
            continue;
        }
        ASSERT_EQ(0, result);
        ASSERT_TRUE(WaitForCallbacks(posted + 1));
        EXPECT_EQ(eMatrixAction_TextEntered, manager.actions.back().iAction);
        EXPECT_EQ(c.text.toUtf8().toStdString(), std::string(manager.actions.back().szText));
    }
}

// In the cell editor, Return on a text longer than the record leaves the editor open with the text
// as typed and a tip that says how much of it fits, in characters as the user counts them (an emoji
// or a flag is one); nothing reaches the program.
TEST_F(MatrixControlTest, TheCellEditorRefusesATextLongerThanTheRecordAndSaysWhy)
{
    ZCMatrixControlWidget* widget = Widget();
    ASSERT_NE(nullptr, widget);
    QWidget* viewport = widget->viewport();
    const int nameCell = Model().FindHeaderCell(eMatrixAxis_Row, ZSMatrixLine(1, 0), 1);
    const QPoint name = widget->HeaderCellRect(eMatrixAxis_Row, nameCell).center();
    const struct
    {
        const char* what;
        QString typed;
        int characters, bytes, fitting;
        int fittingUnits;  // the UTF-16 units of the characters that fit
    } cases[] = {
        {"accented letters, two bytes each", QString(70, QChar(0x00E9)), 70, 140, 63, 63},
        {"emoji, four bytes and two units each", QString::fromUcs4(U"\U0001F3B8").repeated(40), 40, 160, 31, 62},
        {"flags, eight bytes and four units each", QString::fromUcs4(U"\U0001F1E9\U0001F1EA").repeated(20), 20, 160, 15,
         60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QLineEdit* editor = OpenCellEditor(name);
        ASSERT_NE(nullptr, editor);
        const int posted = Model().CallbacksPosted();
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(posted, Model().CallbacksPosted());
        ASSERT_EQ(editor, viewport->findChild<QLineEdit*>("MatrixCellEditor"));
        EXPECT_FALSE(editor->isHidden());
        EXPECT_EQ(c.typed, editor->text());
        EXPECT_EQ(
            QString("Too long: a name here can hold at most 126 bytes (%1). This one has %2 characters in %3 "
                    "bytes; its first %4 characters fit.")
                .arg(QString::fromUtf8("a plain letter, digit or space takes one, an accented letter two or three, a "
                                       "Greek or Cyrillic letter two, \u20AC or \u2605 three, as do most Chinese, "
                                       "Japanese and Korean characters, most emoji four or more, and a flag eight"),
                     QString::number(c.characters), QString::number(c.bytes), QString::number(c.fitting))
                .toStdString(),
            editor->toolTip().toStdString());

        // Mended to fit, the same Return sends it whole.
        const QString mended = c.typed.left(c.fittingUnits);
        editor->setText(mended);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(WaitForCallbacks(posted + 1));
        EXPECT_EQ(eMatrixAction_TextEntered, manager.actions.back().iAction);
        EXPECT_EQ(mended.toUtf8().toStdString(), std::string(manager.actions.back().szText));
    }
}

// A channel's name typed into the cell editor has one limit, the rename's: a name the editor
// takes goes to the program and on to the console, and one a byte longer stays in the editor as
// typed, with the tip, while the user shortens it; then the same Return sends it.
TEST_F(MatrixControlTest, TheCellEditorHoldsATypedNameToWhatARenameCarries)
{
    ZCMatrixControlWidget* widget = Widget();
    ASSERT_NE(nullptr, widget);
    QWidget* viewport = widget->viewport();
    const int nameCell = Model().FindHeaderCell(eMatrixAxis_Row, ZSMatrixLine(1, 0), 1);
    const QPoint name = widget->HeaderCellRect(eMatrixAxis_Row, nameCell).center();
    const QString guitar = QString::fromUcs4(U"\U0001F3B8");  // four bytes
    const struct
    {
        const char* what;
        int letters;  // typed first
        bool emoji;   // then an emoji, typed by one key
        bool taken;
    } cases[] = {
        {"126 letters", 126, false, true},
        {"127 letters", 127, false, false},
        {"122 letters and an emoji: 126 bytes", 122, true, true},
        {"123 letters and an emoji: 127 bytes", 123, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QLineEdit* editor = OpenCellEditor(name);
        ASSERT_NE(nullptr, editor);
        const int posted = Model().CallbacksPosted();
        QTest::keyClicks(editor, QString(c.letters, QChar('n')));
        if (c.emoji)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, guitar, Qt::NoModifier);
        const QString typed = QString(c.letters, QChar('n')) + (c.emoji ? guitar : QString());
        ASSERT_EQ(typed, editor->text());
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        if (!c.taken)
        {
            EXPECT_EQ(posted, Model().CallbacksPosted());
            ASSERT_EQ(editor, viewport->findChild<QLineEdit*>("MatrixCellEditor"));
            EXPECT_EQ(typed, editor->text());
            EXPECT_TRUE(editor->toolTip().contains(QLatin1String("in 127 bytes"))) << editor->toolTip().toStdString();
            // The user takes the last character back: the same editor sends the rest.
            QTest::keyClick(editor, Qt::Key_Backspace);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        ASSERT_TRUE(WaitForCallbacks(posted + 1));
        EXPECT_EQ(eMatrixAction_TextEntered, manager.actions.back().iAction);
        const QString sent = c.taken ? typed : typed.left(typed.size() - (c.emoji ? 2 : 1));
        EXPECT_EQ(sent.toUtf8().toStdString(), std::string(manager.actions.back().szText));
        EXPECT_LE(std::strlen(manager.actions.back().szText), kRenameMaxBytes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
    }
}

TEST_F(MatrixControlTest, ACallbackThatRebuildsTheTreesLeavesTheControlOnTheNewOnes)
{
    // A zoom step frees the trees and sends new ones from inside the callback.
    manager.onAction = [this](const ZSMatrixHeaderActionData& action) {
        if (action.iAction != eMatrixAction_ZoomIn)
            return;
        view->pViewProperties->iCellWidth = 26;
        view->pViewProperties->iCellHeight = 26;
        SendViewProperties();
        SendTrees();
    };
    const int cell = Model().FindHeaderCell(eMatrixAxis_Row, ZSMatrixLine(0, 0), 1);
    ASSERT_EQ(0, Model().RaiseHeaderAction(eMatrixAxis_Row, cell, eMatrixAction_Click));
    ASSERT_EQ(0, Model().RaiseZoom(true));
    ASSERT_TRUE(WaitForCallbacks(2));
    EXPECT_EQ(26, Model().CellWidth());
    EXPECT_EQ(QRect(0, 26, 192, 52), Model()
                                         .Axis(eMatrixAxis_Row)
                                         .cells[size_t(Model().FindHeaderCell(eMatrixAxis_Row, ZSMatrixLine(0, 1), 1))]
                                         .rect);
    // Painting reads only the control's own copies (under ASan a freed node would show here).
    EXPECT_FALSE(Widget()->grab().isNull());
}

TEST_F(MatrixControlTest, EventTypesOfTheProtocolAreAnsweredAndOthersRefused)
{
    ZSMatrixEventData current;
    current.matrixLine = ZSMatrixLine(0, 1);
    current.bFlag = 1;
    EXPECT_EQ(0, Send(eMatrixEvent_CurrentTrackRows, &current));
    EXPECT_EQ((std::vector<int>{1, 2}), Model().CurrentRows());

    ZSMatrixEventData mark;
    mark.matrixLine = ZSMatrixLine(1, 1);
    mark.bFlag = 1;
    EXPECT_EQ(0, Send(eMatrixEvent_OrangeMarkup, &mark));
    EXPECT_EQ(1u, Model().OrangeColumns().count(ZSMatrixLine(1, 1)));
    EXPECT_EQ(0, Send(eMatrixEvent_ClearOrangeMarkups, nullptr));
    EXPECT_TRUE(Model().OrangeColumns().empty());

    // A changed node is read again from the tree already held.
    std::strcpy(view->pRowTree->ppRoots[1]->pFirstChild->szText, "3 Lead");
    ZSMatrixEventData node;
    node.pData = view->pRowTree->ppRoots[1]->pFirstChild;
    EXPECT_EQ(0, Send(eMatrixEvent_RowNodeChanged, &node));
    EXPECT_EQ(QStringLiteral("3 Lead"),
              Model()
                  .Axis(eMatrixAxis_Row)
                  .cells[size_t(Model().FindHeaderCell(eMatrixAxis_Row, ZSMatrixLine(1, 0), 1))]
                  .text);

    // Clear all asks to disconnect everything shown; plus and minus ask for a zoom step.
    ASSERT_EQ(
        0, SendConnections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 0), 1}, {ZSMatrixLine(1, 0), ZSMatrixLine(1, 2), 1}}));
    EXPECT_EQ(0, Send(eMatrixEvent_ClearAll, nullptr));
    EXPECT_EQ(0, Send(eMatrixEvent_Plus, nullptr));
    EXPECT_EQ(0, Send(eMatrixEvent_Minus, nullptr));
    ASSERT_TRUE(WaitForCallbacks(3));
    ASSERT_EQ(1u, manager.connectionRequests.size());
    EXPECT_EQ(1, manager.connectionRequests[0].bClearCurrentAssignments);
    ASSERT_EQ(2u, manager.connectionRequests[0].connections.size());
    for (const ZSMatrixConnection& connection : manager.connectionRequests[0].connections)
        EXPECT_EQ(0, connection.iState);
    ASSERT_EQ(2u, manager.actions.size());
    EXPECT_EQ(eMatrixAction_ZoomIn, manager.actions[0].iAction);
    EXPECT_EQ(eMatrixAction_ZoomOut, manager.actions[1].iAction);

    // At the deepest zoom, plus asks for nothing.
    view->pViewProperties->bIsMaxZoomLevel = 1;
    SendViewProperties();
    EXPECT_EQ(0, Send(eMatrixEvent_Plus, nullptr));

    for (int32_t type : {0, 8, 9, 15, 17})
        EXPECT_EQ(-1, Send(type, nullptr)) << "type " << type;
    for (int32_t type : {1, 2, 3, 4, 5, 6, 7, 10})
        EXPECT_EQ(-1, Send(type, nullptr)) << "type " << type << " without its payload";
    EXPECT_EQ(-1, Model().EventLog().back().iResult);
    QApplication::processEvents();
    EXPECT_EQ(2u, manager.actions.size());
}

TEST_F(MatrixControlTest, PointerGesturesOnTheWidgetBecomeTheLibrarysEvents)
{
    ZCMatrixControlWidget* widget = Widget();
    ASSERT_NE(nullptr, widget);
    EXPECT_EQ(QRect(0, 0, 1106, 589), widget->geometry());
    QWidget* viewport = widget->viewport();

    // A click in the grid toggles the cell under it.
    const QRect cell = widget->GridCellRect(3, 5);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(WaitForCallbacks(1));
    ASSERT_EQ(1u, manager.connectionRequests.size());
    EXPECT_EQ(ZSMatrixLine(1, 0), manager.connectionRequests[0].connections[0].rowLine);
    EXPECT_EQ(ZSMatrixLine(1, 1), manager.connectionRequests[0].connections[0].colLine);

    // A click on a row name; a double click on it edits the name in place.
    const int nameCell = Model().FindHeaderCell(eMatrixAxis_Row, ZSMatrixLine(1, 0), 1);
    const QPoint name = widget->HeaderCellRect(eMatrixAxis_Row, nameCell).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, name);
    ASSERT_TRUE(WaitForCallbacks(2));
    EXPECT_EQ(eMatrixAction_Click, manager.actions.back().iAction);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, name);
    auto* editor = viewport->findChild<QLineEdit*>("MatrixCellEditor");
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(QStringLiteral("3 Vox"), editor->text());
    editor->setText("3 Lead Vox");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !manager.actions.empty() && manager.actions.back().iAction == eMatrixAction_TextEntered; }, 2000));
    EXPECT_STREQ("3 Lead Vox", manager.actions.back().szText);
    EXPECT_EQ(ZSMatrixLine(1, 0), manager.actions.back().matrixLine);
    EXPECT_EQ(1, manager.actions.back().iLevel);

    // The context menu on a device title; Ctrl+wheel asks for a zoom step.
    const int device = Model().FindHeaderCell(eMatrixAxis_Column, ZSMatrixLine(1, 0), 0);
    const QPoint title = widget->HeaderCellRect(eMatrixAxis_Column, device).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, title, viewport->mapToGlobal(title));
    QApplication::sendEvent(viewport, &menu);
    const int before = Model().CallbacksPosted();
    QWheelEvent wheel(QPointF(cell.center()), QPointF(viewport->mapToGlobal(cell.center())), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_EQ(before + 1, Model().CallbacksPosted());
    ASSERT_TRUE(WaitForCallbacks(Model().CallbacksPosted()));
    ASSERT_GE(manager.actions.size(), 2u);
    const ZSMatrixHeaderActionData& context = manager.actions[manager.actions.size() - 2];
    EXPECT_EQ(eMatrixAction_Context, context.iAction);
    EXPECT_EQ(int32_t(eMatrixHeader_Column), context.iHeaderKind);
    EXPECT_EQ(ZSMatrixLine(1, 0), context.matrixLine);
    EXPECT_EQ(0, context.iLevel);
    EXPECT_EQ(eMatrixAction_ZoomIn, manager.actions.back().iAction);
}

TEST_F(MatrixControlTest, TheControlFollowsItsFramesSize)
{
    frame.resize(800, 400);
    EXPECT_EQ(QRect(0, 0, 800, 400), Widget()->geometry());
}

TEST_F(MatrixControlTest, TheCornerPictureKeepsItsProportions)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("corner.png"));
    QImage square(20, 20, QImage::Format_RGB32);
    square.fill(Qt::red);
    ASSERT_TRUE(square.save(path));
    std::strncpy(view->pViewProperties->szCornerImage, path.toUtf8().constData(),
                 sizeof view->pViewProperties->szCornerImage - 1);
    ASSERT_EQ(0, SendViewProperties());
    // The corner is as wide as the row headers and as tall as the column headers: far wider than tall.
    const int width = Model().Axis(eMatrixAxis_Row).iHeaderExtent;
    const int height = Model().Axis(eMatrixAxis_Column).iHeaderExtent;
    ASSERT_GT(width, 3 * height);
    const QImage shown = Widget()->grab().toImage();
    EXPECT_EQ(QColor(Qt::red), shown.pixelColor(width / 2, height / 2));
    EXPECT_NE(QColor(Qt::red), shown.pixelColor(2, height / 2)) << "not stretched across the corner";
}

// The header strips are painted from pictures kept between paints: a paint after a new tree, after
// the pointer moved onto a header cell or off it, shows what the model and the pointer say, never
// the picture of before.
TEST_F(MatrixControlTest, TheHeadersShowTheNewTreesAndThePointerAtOnce)
{
    ZCMatrixControlWidget* widget = Widget();
    QWidget* viewport = widget->viewport();
    const QRect columns(Model().Axis(eMatrixAxis_Row).iHeaderExtent, 0, 7 * 18,
                        Model().Axis(eMatrixAxis_Column).iHeaderExtent);
    auto header = [&] { return widget->grab().toImage().copy(columns); };
    auto movePointer = [&](const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    };
    const QImage first = header();
    EXPECT_EQ(first, header()) << "a paint with nothing changed shows the same";

    const int boxA = Model().FindHeaderCell(eMatrixAxis_Column, ZSMatrixLine(0, 0), 0);
    ASSERT_GE(boxA, 0);
    movePointer(widget->HeaderCellRect(eMatrixAxis_Column, boxA).center());
    EXPECT_NE(first, header()) << "the cell under the pointer is lit";
    movePointer(QPoint(2, viewport->height() - 2));
    EXPECT_EQ(first, header()) << "and no longer once the pointer left it";

    view->ClearColumnTree();
    view->pColTree = BuildTestTree({18, 18}, {TestDevice("Rack 9", 4), TestDevice("Box B", 3)});
    ASSERT_EQ(0, manager.SendColumnHeaders());
    EXPECT_NE(first, header()) << "the new tree's names are shown";
}

TEST_F(MatrixControlTest, TheNameOfAnUnavailableDeviceStaysReadable)
{
    // A device the console cannot use now is shown sunk into the page, its name still readable.
    view->ClearColumnTree();
    view->pColTree = BuildTestTree({18, 18}, {TestDevice("Stage Rack", 8)});
    view->pColTree->ppRoots[0]->bEnabled = 0;
    ASSERT_EQ(0, manager.SendColumnHeaders());
    const int root = Model().FindHeaderCell(eMatrixAxis_Column, ZSMatrixLine(0, 0), 0);
    ASSERT_GE(root, 0);
    const QRect cell = Widget()->HeaderCellRect(eMatrixAxis_Column, root);
    const QImage shown = Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The cell's own colour one pixel inside its border, left of the text.
    const QRgb behind = shown.pixel(cell.right() - 2, cell.top() + 2);
    EXPECT_GE(tqMixerTest::InkContrast(shown, cell.adjusted(1, 1, -1, -1), QColor(behind)), 4.5);
}

TEST_F(MatrixControlTest, AColumnNameTooLongForItsCellShowsItsNumberAndTheWholeNameAsItsTooltip)
{
    // Ten-and-more names do not fit an 18 px column: their numbers alone tell the columns apart,
    // under the device's name, and then every numbered name of the device shows its number, so
    // that "In 9" never stands beside "10"; a name with no number is cut as before. A device whose
    // names all fit shows them whole.
    ZCMatrixControlWidget* widget = Widget();
    auto columnsShown = [&](std::vector<std::string> names) {
        ZSTestCell device{"Rack", {}};
        for (const std::string& name : names)
            device.children.push_back(ZSTestCell{name, {}});
        view->ClearColumnTree();
        view->pColTree = BuildTestTree({18, 18}, {device});
        EXPECT_EQ(0, manager.SendColumnHeaders());
        const QRect columns(Model().Axis(eMatrixAxis_Row).iHeaderExtent, 0, int(names.size()) * 18,
                            Model().Axis(eMatrixAxis_Column).iHeaderExtent);
        return widget->grab().toImage().copy(columns);
    };
    const QImage numbers = columnsShown({"9", "10", "32"});
    EXPECT_EQ(columnsShown({"In 9", "In 10", "In 32"}), numbers);
    EXPECT_NE(columnsShown({"In 9", "Inx", "In 32"}), numbers);
    EXPECT_NE(columnsShown({"In 8", "In 9"}), columnsShown({"8", "9"}));

    // The whole name is the tooltip of the cell.
    columnsShown({"In 9", "In 10", "In 32"});
    const int cell = Model().FindHeaderCell(eMatrixAxis_Column, ZSMatrixLine(0, 1), 1);
    ASSERT_GE(cell, 0);
    const QPoint at = widget->HeaderCellRect(eMatrixAxis_Column, cell).center();
    QHelpEvent help(QEvent::ToolTip, at, widget->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(widget->viewport(), &help);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("In 10"));
    QToolTip::hideText();
}

// The filler root keeps the grid's extent at its least, but names nothing: below the last channel
// neither a name row nor a row of grid cells is drawn, only the page.
TEST_F(MatrixControlTest, NoRowIsDrawnBelowTheLastChannel)
{
    const int lines = Model().LineCount(eMatrixAxis_Row);
    ASSERT_EQ(lines, 6) << "four channel lines and the filler's two";
    ZCMatrixControlWidget* widget = Widget();
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(widget->CellsPainted().height(), 4) << "grid rows painted";
    // The filler's rows, across the row header and the grid, below the line that closes the grid.
    const int top = widget->GridCellRect(4, 0).top() + 1;
    const int bottom = widget->GridCellRect(5, 0).bottom();
    const QRect below(0, top, widget->viewport()->width(), bottom - top + 1);
    const QColor page = tqMixerTest::DominantColour(shown, below);
    EXPECT_EQ(page, QColor(0x1b, 0x1d, 0x1f)) << page.name().toStdString();
    EXPECT_LT(tqMixerTest::TextContrast(shown, below), 1.05) << "nothing but the page below the last channel";
}
