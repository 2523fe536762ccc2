// Where the program's dialogs open: centred on the window they were asked from, whichever road
// asked (a widget of the window, a popup menu of it, a hidden helper, a detached window, another
// dialog, no parent at all).
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "zcdialogplacement.h"
#include "zctestwindows.h"

namespace {

// Two windows on the screen, as the program has its main window and a detached one; the screen
// is at least 800 x 600, and a 200 x 100 box centred on either lies wholly inside it.
class DialogPlacementRoads : public ::testing::Test
{
public:
    void SetUp() override
    {
        ZCDialogPlacement::Install(QCoreApplication::instance());
        Open(m_Main, QRect(150, 100, 500, 360));
        Open(m_Detached, QRect(430, 330, 320, 220));
        m_pInMain = new QWidget(&m_Main);
        m_pInDetached = new QWidget(&m_Detached);
    }

    static void Open(QWidget& window, const QRect& geometry) { testwindows::Open(window, geometry); }
    static void Activate(QWidget& window) { testwindows::Activate(window); }

    QWidget m_Main;
    QWidget m_Detached;
    QWidget* m_pInMain = nullptr;
    QWidget* m_pInDetached = nullptr;
    QWidget m_HiddenHelper;  // a top-level helper never shown, as the preset menu's widget is
};

QDialog* FixedBox(QWidget* parent)
{
    auto* box = new QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    box->setFixedSize(200, 100);
    return box;
}

struct ZSRoad
{
    const char* m_Name;
    // Makes the dialog (its parent as the road gives it) and says which window it belongs to.
    std::function<QDialog*(DialogPlacementRoads&, QWidget*& owner)> m_Make;
};

}  // namespace

TEST_F(DialogPlacementRoads, EveryBoxCentresOnTheWindowItBelongsTo)
{
    const ZSRoad roads[] = {
        {"a widget of the main window",
         [](DialogPlacementRoads& t, QWidget*& owner) {
             owner = &t.m_Main;
             return FixedBox(t.m_pInMain);
         }},
        {"a widget of the detached window",
         [](DialogPlacementRoads& t, QWidget*& owner) {
             owner = &t.m_Detached;
             return FixedBox(t.m_pInDetached);
         }},
        {"a popup menu of the main window, closed by its entry",
         [](DialogPlacementRoads& t, QWidget*& owner) {
             owner = &t.m_Main;
             auto* menu = new QMenu(t.m_pInMain);
             menu->addAction(QStringLiteral("Replace"));
             return FixedBox(menu);
         }},
        {"a hidden helper while the detached window is active",
         [](DialogPlacementRoads& t, QWidget*& owner) {
             t.Activate(t.m_Detached);
             owner = &t.m_Detached;
             return FixedBox(&t.m_HiddenHelper);
         }},
        {"no parent while the main window is active",
         [](DialogPlacementRoads& t, QWidget*& owner) {
             t.Activate(t.m_Main);
             owner = &t.m_Main;
             return FixedBox(nullptr);
         }},
        {"a stock message box with no parent while the detached window is active",
         [](DialogPlacementRoads& t, QWidget*& owner) {
             t.Activate(t.m_Detached);
             owner = &t.m_Detached;
             auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Identify"),
                                         QStringLiteral("The device is identifying."), QMessageBox::Ok);
             box->setWindowFlag(Qt::FramelessWindowHint);
             return static_cast<QDialog*>(box);
         }},
    };
    for (const ZSRoad& road : roads)
    {
        QWidget* owner = nullptr;
        std::unique_ptr<QDialog> box(road.m_Make(*this, owner));
        ASSERT_NE(owner, nullptr) << road.m_Name;
        box->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get())) << road.m_Name;
        const QPoint off = box->frameGeometry().center() - owner->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 1)
            << road.m_Name << ": the box's centre is off its window's by " << off.x() << ", " << off.y();
        box->close();
    }
}

// A box asked from a dialog stands over that dialog, not over the window behind it.
TEST_F(DialogPlacementRoads, ABoxAskedFromADialogCentresOnThatDialog)
{
    QDialog dialog(m_pInMain);
    dialog.setGeometry(QRect(180, 120, 300, 240));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* field = new QWidget(&dialog);
    std::unique_ptr<QDialog> box(FixedBox(field));
    box->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    EXPECT_EQ(box->frameGeometry().center(), dialog.frameGeometry().center());
}

// A box placed while its window has no frame yet (the main window as it first maps at start-up,
// a notice already up) is placed again once the window is framed and moved; one the user has
// moved meanwhile stays where the user put it.
TEST_F(DialogPlacementRoads, ABoxOverAWindowNotYetFramedFollowsItsFirstMove)
{
    // A window without a frame, as the main window is before the window manager frames it.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    Open(window, QRect(150, 100, 500, 360));
    ASSERT_TRUE(window.windowHandle()->frameMargins().isNull()) << "the case needs a window with no frame";
    auto* inWindow = new QWidget(&window);
    const auto movedTo = [&](const QPoint& to) {
        window.move(to);
        return QTest::qWaitFor([&] { return window.geometry().topLeft() == to; }, 5000);
    };

    std::unique_ptr<QDialog> box(FixedBox(inWindow));
    box->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    ASSERT_TRUE(movedTo(QPoint(162, 121)));
    EXPECT_EQ(box->frameGeometry().center(), window.frameGeometry().center())
        << "the box stayed where the window was before it was framed";
    box->close();

    std::unique_ptr<QDialog> moved(FixedBox(inWindow));
    moved->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(moved.get()));
    moved->move(20, 30);
    ASSERT_TRUE(movedTo(QPoint(150, 100)));
    EXPECT_EQ(moved->pos(), QPoint(20, 30));
}

// Near the screen's edge the box moves in as far as it must, and no further.
TEST(DialogPlacementArea, ABoxThatWouldRunOffTheScreenMovesInside)
{
    const QRect area(0, 0, 800, 600);
    const struct
    {
        QRect m_Owner;
        QPoint m_Expected;
    } cases[] = {
        {QRect(100, 100, 400, 300), QPoint(200, 200)},  // wholly inside: centred
        {QRect(650, 500, 300, 200), QPoint(600, 500)},  // past the right and bottom edges
        {QRect(-200, -150, 300, 200), QPoint(0, 0)},    // past the left and top edges
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZCDialogPlacement::CentredOn(c.m_Owner, QSize(200, 100), area), c.m_Expected)
            << c.m_Owner.x() << "," << c.m_Owner.y();
}
