// The toast centre: which buttons a request shows and what a press answers, requests it refuses,
// stacking against the work area and closing up, withdrawal by identifier, and re-laying when the
// work area changes.
#include "zcqttoastcenter.h"
#include "zcrecordbytes.h"
#include "zctoastwidget.h"

#include "zcfakemainwnd.h"
#include "zctoastrequest.h"
#include "zlogcapture.h"
#include "zsmixercommand.h"
#include "zssurfaceevent.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

class AnswerRecorder : public ZCFakeMainWnd
{
public:
    int SendMixerCommand(tqMixerNS::ZSMixerCommand* command) override
    {
        const auto* bytes = reinterpret_cast<const char*>(command);
        m_Sent.emplace_back(bytes, bytes + command->m_Size);
        return 0;
    }
    std::vector<std::string> m_Sent;
};

ZCToastWidget* Toast(QWidget* w)
{
    return static_cast<ZCToastWidget*>(w);
}

// Lets the deferred deletions of closed toasts run, as the event loop would.
void FlushClosedToasts()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ToastCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pCenter = std::make_unique<ZCQtToastCenter>(&m_wnd, [this] { return m_area; });
    }

    QWidget* Pose(const char* identifier, std::initializer_list<const char*> captions, int32_t number = 7)
    {
        const int before = m_pCenter->GetToasts().size();
        m_pCenter->PoseToast(*MakeToastRequest(identifier, "Sync", "Follow the DAW?", captions, number));
        return m_pCenter->GetToasts().size() > before ? m_pCenter->GetToasts().last() : nullptr;
    }

    QList<QPoint> Positions() const
    {
        QList<QPoint> points;
        for (QWidget* toast : m_pCenter->GetToasts())
            points.append(toast->pos());
        return points;
    }

    AnswerRecorder m_wnd;
    // Not at the origin: the toasts must follow the area's own left edge.
    QRect m_area{200, 40, 1000, 300};
    std::unique_ptr<ZCQtToastCenter> m_pCenter;
};

}  // namespace

TEST_F(ToastCenterTest, CaptionsChooseTheButtonsAndAPressAnswersTheEngineThenCloses)
{
    const struct
    {
        std::initializer_list<const char*> captions;
        const char* confirm;  // null: hidden
        const char* decline;
        bool pressConfirm;
        uint32_t answer;
    } rows[] = {
        {{"ok"}, "OK", nullptr, true, 0},
        {{"Yes", "No"}, "YES", "NO", false, 2},
        {{"YES", "no"}, "YES", "NO", true, 1},
        {{"No", "Ok"}, "NO", "OK", false, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.confirm);
        m_wnd.m_Sent.clear();
        ZCToastWidget* toast = Toast(Pose("daw-sync", row.captions, 4242));
        ASSERT_NE(toast, nullptr);
        EXPECT_TRUE(toast->isVisible());
        EXPECT_EQ(toast->GetTitleLabel()->text(), QStringLiteral("Sync"));
        EXPECT_EQ(toast->GetMessageLabel()->text(), QStringLiteral("Follow the DAW?"));
        EXPECT_EQ(toast->GetConfirmButton()->text(), QLatin1String(row.confirm));
        EXPECT_EQ(toast->GetDeclineButton()->isHidden(), row.decline == nullptr);
        if (row.decline)
        {
            EXPECT_EQ(toast->GetDeclineButton()->text(), QLatin1String(row.decline));
        }
        // The confirm button is the right-hand one.
        EXPECT_GT(toast->GetConfirmButton()->x(), toast->GetDeclineButton()->x());

        QSignalSpy answered(m_pCenter.get(), &ZCQtToastCenter::toastButtonClicked);
        QTest::mouseClick(row.pressConfirm ? toast->GetConfirmButton() : toast->GetDeclineButton(), Qt::LeftButton);

        ASSERT_EQ(m_wnd.m_Sent.size(), 1u);
        const std::string& a = m_wnd.m_Sent[0];
        ASSERT_EQ(a.size(), 1093u);
        EXPECT_EQ(ValueAt<int32_t>(a, 0), 1093);
        EXPECT_EQ(ValueAt<int32_t>(a, 4), 3);
        EXPECT_EQ(ValueAt<int32_t>(a, 20), 4036);
        EXPECT_EQ(ValueAt<int32_t>(a, 40), 1);
        EXPECT_EQ(ValueAt<int16_t>(a, 44), 256);
        EXPECT_EQ(ValueAt<int32_t>(a, 46), -1);
        EXPECT_EQ(ValueAt<int16_t>(a, 50), 256);
        EXPECT_EQ(ValueAt<int32_t>(a, 52), -1);
        EXPECT_EQ(ValueAt<int32_t>(a, 56), 0);
        EXPECT_EQ(a.find_first_not_of('\0', 8), 20u);
        EXPECT_EQ(a.find_first_not_of('\0', 24), 40u);
        EXPECT_TRUE(a.substr(60, 1025).find_first_not_of(std::string(1, 0)) == std::string::npos)
            << "text must be empty";
        EXPECT_EQ(ValueAt<uint32_t>(a, 1085), row.answer);
        EXPECT_EQ(ValueAt<uint32_t>(a, 1089), 4242u);
        ASSERT_EQ(answered.count(), 1);
        EXPECT_EQ(answered[0][0].toUInt(), 4242u);
        EXPECT_EQ(answered[0][1].toUInt(), row.answer);

        // Closed at once, out of the stack once the event loop has deleted it.
        EXPECT_FALSE(toast->isVisible());
        FlushClosedToasts();
        EXPECT_TRUE(m_pCenter->GetToasts().isEmpty());
    }
}

TEST_F(ToastCenterTest, RequestsWithoutOneOrTwoCaptionsShowNothing)
{
    for (std::initializer_list<const char*> captions :
         {std::initializer_list<const char*>{}, std::initializer_list<const char*>{"Yes", "No", "Ok"}})
    {
        ZCLogCapture log(7);
        EXPECT_EQ(Pose("x", captions), nullptr);
        const auto records = log.Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].m_Level, 6);
        EXPECT_EQ(records[0].m_Text, "Number of button captions is out of bounds [1-2].");
    }
    EXPECT_TRUE(m_wnd.m_Sent.empty());
}

TEST_F(ToastCenterTest, AnUnknownCaptionKeepsTheFormTextAndItsPressDoesNothing)
{
    ZCLogCapture log(7);
    ZCToastWidget* toast = Toast(Pose("x", {"Later"}));
    ASSERT_NE(toast, nullptr);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].m_Text, "Bogus button text");
    EXPECT_EQ(toast->GetConfirmButton()->text(), QStringLiteral("YES"));

    QTest::mouseClick(toast->GetConfirmButton(), Qt::LeftButton);
    FlushClosedToasts();
    EXPECT_TRUE(m_wnd.m_Sent.empty());
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(m_pCenter->GetToasts().size(), 1);
}

TEST_F(ToastCenterTest, ToastsStackUpFromTheWorkAreasCornerAndCloseUpWhenOneGoes)
{
    // Room for two: the third sits exactly on the second.
    const int x = 200 + 1000 - 326 - 10;
    const int bottom = 40 + 300 - 1;
    QWidget* oldest = Pose("a", {"Ok"});
    Pose("b", {"Ok"});
    Pose("c", {"Ok"});
    EXPECT_EQ(Positions(), (QList<QPoint>{{x, bottom - 120}, {x, bottom - 240}, {x, bottom - 240}}));

    // Every toast stays until it is answered or withdrawn.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pCenter->GetToasts().size(), 3);

    QTest::mouseClick(Toast(oldest)->GetConfirmButton(), Qt::LeftButton);
    FlushClosedToasts();
    EXPECT_EQ(Positions(), (QList<QPoint>{{x, bottom - 120}, {x, bottom - 240}}));

    m_area = QRect(0, 0, 800, 600);
    m_pCenter->LayoutToasts();
    EXPECT_EQ(Positions(), (QList<QPoint>{{800 - 336, 599 - 120}, {800 - 336, 599 - 240}}));
}

TEST_F(ToastCenterTest, AWithdrawalClosesEveryToastOfItsIdentifierAndNoOther)
{
    Pose("fw", {"Ok"});
    QWidget* other = Pose("sync", {"Yes", "No"});
    Pose("fw", {"Yes", "No"});
    QWidget* longer = Pose("fw2", {"Ok"});

    ZSMixerMsg withdrawal;
    withdrawal.m_MsgKind = 17;
    withdrawal.m_MsgText = "nothing-open";
    m_pCenter->DismissToast(withdrawal);
    FlushClosedToasts();
    EXPECT_EQ(m_pCenter->GetToasts().size(), 4);

    withdrawal.m_MsgText = "fw";
    m_pCenter->DismissToast(withdrawal);
    FlushClosedToasts();
    EXPECT_EQ(m_pCenter->GetToasts(), (QList<QWidget*>{other, longer}));
    // The rest closed up to the bottom, and nothing was answered.
    EXPECT_EQ(other->y(), 339 - 120);
    EXPECT_TRUE(m_wnd.m_Sent.empty());
}

TEST_F(ToastCenterTest, AChangedWorkAreaReLaysTheOpenToasts)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QWidget* toast = Pose("a", {"Ok"});
    ASSERT_EQ(toast->pos(), QPoint(864, 219));

    m_area = QRect(-1920, 100, 1920, 1000);  // the task bar moved, on a screen left of the origin
    emit screen->availableGeometryChanged(m_area);
    EXPECT_EQ(toast->pos(), QPoint(-1920 + 1920 - 336, 1099 - 120));
}

TEST_F(ToastCenterTest, AGoneCenterNoLongerFollowsTheWorkArea)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    int asked = 0;
    {
        ZCQtToastCenter other(&m_wnd, [&asked] {
            ++asked;
            return QRect(0, 0, 800, 600);
        });
        emit screen->availableGeometryChanged(QRect(0, 0, 800, 600));
        ASSERT_EQ(asked, 1);
    }
    // The gone center's work-area function (and whatever it reads) must not be called again.
    emit screen->availableGeometryChanged(QRect(0, 0, 1024, 768));
    EXPECT_EQ(asked, 1);
}

TEST_F(ToastCenterTest, RemovingAToastThatIsNotStackedIsRefused)
{
    QWidget* toast = Pose("a", {"Ok"});
    QWidget stranger;
    ZCLogCapture log(7);
    EXPECT_EQ(m_pCenter->RemoveToast(&stranger), ZCQtToastCenter::kToastNotFound);
    EXPECT_EQ(m_pCenter->GetToasts(), QList<QWidget*>{toast});
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].m_Text, "Toast not found");
    EXPECT_EQ(m_pCenter->RemoveToast(toast), 0);
    delete toast;
}

// A toast that belongs to a widget on the screen (a device's control panel by its tile) stands
// beside that widget, carries its title as its window title, follows the widget and closes when
// the widget hides; the other toasts keep their corner.
TEST_F(ToastCenterTest, AToastThatBelongsToAWidgetStandsByItAndGoesWhenItHides)
{
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    auto* tile = new QWidget(&window);
    tile->setGeometry(40, 50, 120, 130);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    m_pCenter->SetAnchorFinder(
        [tile](const QString& identifier) { return identifier == QLatin1String("panel tile") ? tile : nullptr; });

    QWidget* stacked = Pose("other", {"Ok"});
    ZCToastWidget* panel = Toast(Pose("panel tile", {"Ok"}));
    ASSERT_NE(stacked, nullptr);
    ASSERT_NE(panel, nullptr);
    const QPoint tileAt = tile->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(panel->pos(), QPoint(tileAt.x() + tile->width() + ZCQtToastCenter::kAnchorGap, tileAt.y()));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Sync"));
    EXPECT_EQ(stacked->windowTitle(), QStringLiteral("Form"));
    EXPECT_EQ(stacked->pos(), QPoint(m_area.left() + m_area.width() - stacked->width() - ZCQtToastCenter::kRightMargin,
                                     m_area.bottom() - stacked->height() - ZCQtToastCenter::kStackGap));

    tile->move(60, 80);
    const QPoint movedAt = tile->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(panel->pos(), QPoint(movedAt.x() + tile->width() + ZCQtToastCenter::kAnchorGap, movedAt.y()));

    window.hide();  // the page the tile is on goes away
    FlushClosedToasts();
    EXPECT_EQ(m_pCenter->GetToasts(), QList<QWidget*>{stacked});
}

// The toast stays by its widget whatever carries the widget across the screen: the widget's window
// moved by the user, a panel around the widget moved by its page. A widget that goes leaves its toast
// closing where it stood, and the toasts posed meanwhile never look for the gone widget.
TEST_F(ToastCenterTest, AToastStaysByItsWidgetWhenTheWidgetsWindowOrPanelMovesAndLetsGoWhenItGoes)
{
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    auto* panel = new QWidget(&window);
    panel->setGeometry(10, 10, 400, 300);
    auto* tile = new QWidget(panel);
    tile->setGeometry(40, 50, 120, 130);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPointer<QWidget> anchor = tile;
    m_pCenter->SetAnchorFinder([&anchor](const QString& identifier) -> QWidget* {
        return identifier == QLatin1String("panel tile") ? anchor.data() : nullptr;
    });
    QWidget* toast = Pose("panel tile", {"Ok"});
    ASSERT_NE(toast, nullptr);
    const auto expectBesideTile = [&](const char* after) {
        const QPoint tileAt = tile->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(toast->pos(), QPoint(tileAt.x() + tile->width() + ZCQtToastCenter::kAnchorGap, tileAt.y()))
            << "after " << after;
    };
    expectBesideTile("posing");

    window.move(window.pos() + QPoint(90, 60));
    QApplication::processEvents();
    expectBesideTile("the window moved");
    panel->move(70, 30);
    expectBesideTile("the panel moved");

    const QPoint stood = toast->pos();
    delete tile;
    ASSERT_TRUE(anchor.isNull());
    QWidget* later = Pose("other", {"Ok"});  // lays every toast out before the closed one is gone
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(toast->pos(), stood);
    EXPECT_FALSE(toast->isVisible());
    FlushClosedToasts();
    EXPECT_EQ(m_pCenter->GetToasts(), QList<QWidget*>{later});
}
