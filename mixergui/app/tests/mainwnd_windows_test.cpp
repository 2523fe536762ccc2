// The main window's other windows against the simulated console in this process: a tab detached
// into its pop-up window and docked back, the positions document written only when it changed and
// put back by the next window (damaged documents ignored), the pop-up's own rules, and the floating
// plug-in windows the console opens, whose bypass, slot, close and close-all go through the
// console; the plug-in user keys; the own scroll bars of the lists in the dialogs it opens.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>

#include <yaml-cpp/yaml.h>

#include "simconsoletestsupport.h"
#include "zcchannelpresetmenu_kq.h"
#include "zcchannelpresetmenucommon.h"
#include "zcchanneltab.h"
#include "zcconsolesettle.h"
#include "zccustomlabel.h"
#include "zcdeferredpolish.h"
#include "zcdetachedtabs.h"
#include "zcenginelink.h"
#include "zcfloatingwindow.h"
#include "zcgeneraltabpage.h"
#include "zcguimask.h"
#include "zcmainwndevents.h"
#include "zcmainwndmessages.h"
#include "zcmainwndpluginwindows.h"
#include "zcmainwndtopbar.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcmodaldriver.h"
#include "zcnotificationroad.h"
#include "zcoutputreassignmentdialog.h"
#include "zcoverviewtab.h"
#include "zcplaintabpage.h"
#include "zcpopupdlg.h"
#include "zcpresetselectordlg.h"
#include "zcprogressdlg.h"
#include "zcqcustompushbutton.h"
#include "zcscenetable.h"
#include "zcscripteddialogs.h"
#include "zcscrollbarparts.h"
#include "zcsetuptab.h"
#include "zctabifierinterface.h"
#include "zctopbar_kq.h"
#include "zctopbarbtnpanel.h"
#include "zcworkarea.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsfloatingwindowscontrol.h"
#include "zsmixercommandscenes.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscope.h"
#include "zssurfacecontrolinfo.h"
#include "zsuserkeydata.h"

#include <QPushButton>

namespace {

using tqMixerNS::ZSFloatingWindowsControl;
using tqMixerNS::ZSMixerControl;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

constexpr uint16_t kShow = 3;
constexpr uint16_t kPatch = 4;
constexpr uint16_t kSetup = 5;
const QString kPositions = QStringLiteral("Positions");

// The settings the window keeps its positions in, apart from every other test's.
class ZCPositionsSettings
{
public:
    ZCPositionsSettings()
        : m_Organization(QCoreApplication::organizationName()),
          m_Application(QCoreApplication::applicationName())
    {
        QCoreApplication::setOrganizationName(QStringLiteral("KQ4 Window Tests"));
        QCoreApplication::setApplicationName(QStringLiteral("Positions"));
        Settings().clear();
    }
    ~ZCPositionsSettings()
    {
        Settings().clear();
        QCoreApplication::setOrganizationName(m_Organization);
        QCoreApplication::setApplicationName(m_Application);
    }
    static QSettings Settings()
    {
        return QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    }
    static QString Positions() { return Settings().value(kPositions).toString(); }
    static void SetPositions(const QString& text)
    {
        QSettings s = Settings();
        s.setValue(kPositions, text);
        s.sync();
    }

private:
    QString m_Organization;
    QString m_Application;
};

std::vector<ZCPopupDlg*> PopUps()
{
    std::vector<ZCPopupDlg*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<ZCPopupDlg*>(widget))
            found.push_back(popup);
    return found;
}

ZCPopupDlg* PopUpOf(int view)
{
    for (ZCPopupDlg* popup : PopUps())
        if (popup->GetViewId() == view)
            return popup;
    return nullptr;
}

void DeleteLater()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MainWndWindows : public ZCSimConsoleRunningTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleRunningTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pLink = std::make_unique<ZCRxEngineLink>(*m_pRx);
        m_pWnd = OpenWindow();
    }
    void TearDown() override
    {
        CloseWindow(m_pWnd);
        ZCSimConsoleRunningTest::TearDown();
    }
    ZCMixerAppMainWnd* OpenWindow()
    {
        ZCMixerAppMainWnd* wnd = m_Builder.CreateMainWindow(ZSStartupOptions());
        wnd->SetEngineLink(m_pLink.get());
        ZCRx_App::SetNotificationClient(&wnd->GetNotificationRoad());
        wnd->SetEngineReady(true);
        wnd->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wnd));
        wnd->CompleteInitialization("KQ4", 0, &m_Builder);
        Settle();
        return wnd;
    }
    void CloseWindow(ZCMixerAppMainWnd*& wnd)
    {
        if (!wnd)
            return;
        ZCRx_App::SetNotificationClient(nullptr);
        if (m_pRx)
            Settle();
        // Pop-ups the window made and nobody closed (no host keeps them here).
        emit wnd->GetEvents().mainWndCloseRequested();
        for (ZCPopupDlg* popup : PopUps())
            delete popup;
        DeleteLater();
        delete wnd;
        wnd = nullptr;
    }
    // Until the console has delivered everything and the window has handled it, and handling it
    // gave the console nothing more to deliver.
    void Settle() { ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi)); }
    ZCTopBar_KQ* TopBar() { return dynamic_cast<ZCTopBar_KQ*>(m_pWnd->Services().GetTopBar()); }
    // The user drags the tab's button off the panel.
    ZCPopupDlg* Detach(uint16_t view)
    {
        TopBar()->DetachTabPage(view);
        Settle();
        return PopUpOf(view);
    }
    // The plug-in view the user keys ask for: slot parameter 4 to 11 are the plug-in slots 1 to 8.
    ZCFloatingWindow* OpenPlugin(int32_t trackType, int32_t trackIndex, int32_t slotParam)
    {
        const std::size_t before = m_pWnd->PluginWindows().GetFloatingWindows().size();
        m_pWnd->PluginWindows().ViewPluginByChannelSlot(ZSUserKeyData(13, slotParam, trackType, trackIndex));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return m_pWnd->PluginWindows().GetFloatingWindows().size() > before; }, 5000));
        Settle();
        for (const auto& entry : m_pWnd->PluginWindows().GetFloatingWindows())
            if (entry.second->GetOwnerType() == trackType && entry.second->GetOwnerIndex() == trackIndex &&
                entry.second->GetSlot() == slotParam - 4)
                return entry.second;
        return nullptr;
    }
    // The floating-window controls the console received, oldest first.
    std::vector<ZSFloatingWindowsControl> FloatingControls()
    {
        std::vector<ZSFloatingWindowsControl> found;
        for (const ZSSimCall& call : m_pApi->Calls())
            if (call.m_Road == ZSSimCall::eControlSet && call.m_Id == ZSFloatingWindowsControl::kControlKind &&
                call.m_Bytes.size() == sizeof(ZSFloatingWindowsControl))
            {
                ZSFloatingWindowsControl c;
                std::memcpy(static_cast<void*>(&c), call.m_Bytes.data(), sizeof c);
                found.push_back(c);
            }
        return found;
    }
    // The surface events of a view the console received whose first path element is one of those
    // given, oldest first.
    std::vector<ZSSimSurfaceEventFields> SurfaceEvents(uint16_t view, std::initializer_list<uint16_t> firsts)
    {
        std::vector<ZSSimSurfaceEventFields> found;
        for (const ZSSimCall& call : m_pApi->Calls())
            if (call.m_Road == ZSSimCall::eSurfaceEvent)
            {
                const ZSSimSurfaceEventFields f = ZSSimSurfaceEventFields::FromBytes(call.m_Bytes);
                if (f.m_View == view && std::find(firsts.begin(), firsts.end(), f.m_Path[0]) != firsts.end())
                    found.push_back(f);
            }
        return found;
    }
    bool StoredBypass(int32_t trackType, int32_t trackIndex, int32_t slot, double& value)
    {
        return m_pApi->StoredControl({trackType, trackIndex, 4, slot, -1, 3}, value);
    }

    ZCPositionsSettings m_Settings;
    ZCMixerGUIBuilder_KQ4 m_Builder;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
    ZCMixerAppMainWnd* m_pWnd = nullptr;
};

// ---- Detached tabs ----------------------------------------------------------------------------------

TEST_F(MainWndWindows, ADetachedTabLivesInItsPopUpAndComesBackWhenTheUserClosesIt)
{
    ZCGeneralTabPage* show = dynamic_cast<ZCGeneralTabPage*>(m_pWnd->FindTabPage(kShow));
    ASSERT_NE(show, nullptr);
    QSignalSpy detached(&m_pWnd->GetEvents(), &ZCMainWndEvents::tabDetached);
    QSignalSpy menu(&m_pWnd->GetEvents(), &ZCMainWndEvents::UpdateWindowMenuSelector);
    ZCPopupDlg* popup = Detach(kShow);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("SHOW"));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isAncestorOf(show));
    EXPECT_TRUE(show->isVisible());
    EXPECT_FALSE(TopBar()->HasTabPage(kShow));
    EXPECT_EQ(m_pWnd->DetachedTabs().GetDetachedTabs().count(show), 1u);
    ASSERT_EQ(m_pWnd->DetachedTabs().GetWindowMenuFrames().size(), 1);
    EXPECT_EQ(m_pWnd->DetachedTabs().GetWindowMenuFrames()[0], show);
    ASSERT_EQ(detached.count(), 1);
    EXPECT_EQ(detached.at(0).at(0).toInt(), kShow);
    EXPECT_GE(menu.count(), 1);

    QSignalSpy inserted(&m_pWnd->GetEvents(), &ZCMainWndEvents::tabInserted);
    QSignalSpy gone(popup, &ZCPopupDlg::IWillBeDeleted);
    popup->close();  // the user's close button
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).toInt(), kShow);
    EXPECT_EQ(gone.count(), 1);
    DeleteLater();
    Settle();
    EXPECT_TRUE(PopUps().empty());
    EXPECT_TRUE(TopBar()->HasTabPage(kShow));
    EXPECT_TRUE(m_pWnd->isAncestorOf(show));
    EXPECT_TRUE(m_pWnd->DetachedTabs().GetDetachedTabs().empty());
    EXPECT_TRUE(m_pWnd->DetachedTabs().GetWindowMenuFrames().isEmpty());

    // The page can leave again: the round trip left nothing behind.
    ASSERT_NE(Detach(kShow), nullptr);
    EXPECT_EQ(m_pWnd->DetachedTabs().GetDetachedTabs().size(), 1u);
}

// A page docked back comes up in the window as a click on its tab's button brings it up, whichever
// tab the window showed meanwhile, and its button goes on working as every other tab's does.
TEST_F(MainWndWindows, ADockedBackTabsButtonShowsItsPageWhateverTabWasCurrent)
{
    constexpr uint16_t kChannel = 2;
    auto* show = dynamic_cast<ZCGeneralTabPage*>(m_pWnd->FindTabPage(kShow));
    auto* channel = dynamic_cast<ZCGeneralTabPage*>(m_pWnd->FindTabPage(kChannel));
    ASSERT_NE(show, nullptr);
    ASSERT_NE(channel, nullptr);
    for (const uint16_t current : {uint16_t(0), kChannel, kPatch})
    {
        SCOPED_TRACE(testing::Message() << "the current tab " << current);
        auto* page = dynamic_cast<ZCGeneralTabPage*>(m_pWnd->FindTabPage(current));
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(TopBar()->GetTabButtonPanel()->Button(current), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }, 5000));

        ZCPopupDlg* popup = Detach(kShow);
        ASSERT_NE(popup, nullptr);
        popup->close();
        DeleteLater();
        Settle();
        ASSERT_TRUE(TopBar()->HasTabPage(kShow));
        ASSERT_TRUE(m_pWnd->isAncestorOf(show));
        // Docked back, the tab is chosen as its button's click would choose it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return show->isVisible(); }, 5000));
        EXPECT_EQ(TopBar()->GetCheckedTabId(), kShow);
        EXPECT_FALSE(page->isVisible());

        // And the buttons go on working: away and back with a click each.
        QTest::mouseClick(TopBar()->GetTabButtonPanel()->Button(current), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }, 5000));
        QTest::mouseClick(TopBar()->GetTabButtonPanel()->Button(kShow), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return show->isVisible(); }, 5000));
        EXPECT_EQ(TopBar()->GetCheckedTabId(), kShow);
        EXPECT_FALSE(page->isVisible());
    }
}

// The CHANNEL page's frame, the window the console paints its strip into, goes with the page into
// its pop-up window, where it stands where the page lays it out, and back, keeping its window.
TEST_F(MainWndWindows, TheChannelFrameGoesWithItsPageIntoThePopUpAndBack)
{
    auto* channel = dynamic_cast<ZCChannelTab*>(m_pWnd->FindTabPage(ZCChannelTab::kPageId));
    ASSERT_NE(channel, nullptr);
    QWidget* frame = channel->GetChannelFrameWidget();
    const auto topWindowOf = [](QWidget* widget) {
        QWindow* window = widget->windowHandle();
        while (window && window->parent())
            window = window->parent();
        return window;
    };
    m_pWnd->Services().ActivateChannelTabView();
    Settle();
    const WId id = frame->internalWinId();
    ASSERT_NE(id, 0u);
    ASSERT_EQ(topWindowOf(frame), m_pWnd->windowHandle());

    ZCPopupDlg* popup = Detach(ZCChannelTab::kPageId);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(topWindowOf(frame), popup->windowHandle());
    EXPECT_EQ(frame->internalWinId(), id);
    QPoint nativeAt;
    for (QWindow* w = frame->windowHandle(); w && w != popup->windowHandle(); w = w->parent())
        nativeAt += w->position();
    EXPECT_EQ(nativeAt, frame->mapTo(popup, QPoint()));

    // Back in the main window before the pop-up's window goes: the frame keeps its window.
    popup->close();
    DeleteLater();
    Settle();
    EXPECT_TRUE(m_pWnd->isAncestorOf(channel));
    EXPECT_EQ(topWindowOf(frame), m_pWnd->windowHandle());
    EXPECT_EQ(frame->internalWinId(), id);
}

TEST_F(MainWndWindows, TheDetachedTabSetRefusesADuplicateAndCountsToTwelve)
{
    ZCLogCapture log;
    ZCMixerView* page = m_pWnd->FindTabPage(kPatch);
    EXPECT_EQ(m_pWnd->DetachedTabs().AddToListOfDetachedTabs(page), 0);
    EXPECT_EQ(m_pWnd->DetachedTabs().AddToListOfDetachedTabs(page), -17);
    EXPECT_TRUE(log.Contains("Detached tab already in m_sDetachedTabs"));
    std::vector<std::unique_ptr<ZCPlainTabPage>> others;
    int last = 0;
    for (int i = 0; i < 11; ++i)
    {
        others.push_back(std::make_unique<ZCPlainTabPage>(QStringLiteral("X"), 20 + i));
        last = m_pWnd->DetachedTabs().AddToListOfDetachedTabs(others.back().get());
    }
    EXPECT_EQ(last, -19);
    EXPECT_TRUE(log.Contains("Impossible to have more than total tabs"));
    EXPECT_EQ(m_pWnd->DetachedTabs().GetDetachedTabs().size(), 12u);
    for (auto& other : others)
        EXPECT_EQ(m_pWnd->DetachedTabs().RemoveFromDetachedTabsList(other.get()), 0);
    EXPECT_EQ(m_pWnd->DetachedTabs().RemoveFromDetachedTabsList(page), 0);
    EXPECT_EQ(m_pWnd->DetachedTabs().RemoveFromDetachedTabsList(page), -1);
    EXPECT_TRUE(log.Contains("Trying to remove an undetached tab"));
}

// A tabifier that records what a pop-up asks of the main window.
class ZCRecordingTabifier : public ZCTabifierInterface
{
public:
    void AttachTab(int view) override { m_Attached.push_back(view); }
    void SetTopBarPanelDisabled(bool) override {}
    int SetDetachedTabShown(int view, bool shown) override
    {
        m_Shown.emplace_back(view, shown);
        return 0;
    }
    std::vector<int> m_Attached;
    std::vector<std::pair<int, bool>> m_Shown;
};

TEST_F(MainWndWindows, APopUpFollowsTheProgramsRequestsOnlyWhereTheyNameIt)
{
    ZCRecordingTabifier tabifier;
    ZCMainWndEvents emitter;
    ITopBar* topBar = m_Builder.CreateTopBar(&m_pWnd->Services(), &emitter, nullptr);
    auto* popup = new ZCPopupDlg(QStringLiteral("SHOW"), kShow, &tabifier, topBar, &m_pWnd->GetEvents());
    popup->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));

    // Updates of the six known types reach the top bar; another is refused.
    {
        ZCLogCapture log;
        EXPECT_EQ(popup->OnUpdateTopBar(ZSTopBarUpdate{5, 0, QStringLiteral("Lead Vocal"), 0}), 0);
        EXPECT_EQ(dynamic_cast<ZCTopBar_KQ*>(topBar)->Form().PresetLabel->GetFullText(), QStringLiteral("Lead Vocal"));
        EXPECT_EQ(popup->OnUpdateTopBar(ZSTopBarUpdate{6, 0, QString(), 0}), -19);
        EXPECT_TRUE(log.Contains("update.updateType Value not exist"));
    }
    // Only view 7 takes a size from the main window.
    const QSize before = popup->size();
    emit m_pWnd->GetEvents().resizePopUp(300, 200);
    EXPECT_EQ(popup->size(), before);
    // Not the active window: the full-screen toggle leaves it.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    emit m_pWnd->GetEvents().toggleFullScreenRequested();
    EXPECT_FALSE(popup->isFullScreen());
    // Another view's dock leaves it; its own hides it without docking a second time.
    emit m_pWnd->GetEvents().tabInserted(kPatch);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetViewId(), kShow);
    emit m_pWnd->GetEvents().tabInserted(kShow);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->GetViewId(), -1);
    EXPECT_TRUE(tabifier.m_Attached.empty());
    delete popup;
}

TEST_F(MainWndWindows, APopUpOpensWhollyInsideTheWorkAreaAndScrollsOnlyWhatTheAreaCannotHold)
{
    ZCRecordingTabifier tabifier;
    ZCMainWndEvents emitter;
    ITopBar* topBar = m_Builder.CreateTopBar(&m_pWnd->Services(), &emitter, nullptr);
    auto* popup = new ZCPopupDlg(QStringLiteral("SHOW"), kShow, &tabifier, topBar, &m_pWnd->GetEvents());
    popup->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QScrollArea* scroll = popup->GetScrollArea();
    const QSize content = scroll->widget()->size();
    ASSERT_GT(content.width(), 1000) << "the top bar alone is wider than the smaller areas below";

    const struct
    {
        const char* what;
        QRect area;
        QPoint at;
        bool keepsPlace;
    } cases[] = {
        {"room for all of it", QRect(0, 0, content.width() + 100, content.height() + 100), {50, 50}, true},
        {"a 1600 x 1000 screen, the window left low on it", QRect(0, 0, 1600, 1000), {0, 400}, false},
        {"a 1600 x 1000 screen, the window off its right edge", QRect(0, 0, 1600, 1000), {900, 100}, false},
        {"an area as wide as the content, the window moved off to the right", QRect(0, 0, 1280, 800), {140, 60}, false},
        {"a smaller area, the window near its far corner", QRect(0, 0, 800, 600), {700, 500}, false},
        {"left of the area", QRect(1280, 0, 1024, 768), {1000, 20}, false},
        {"on a second screen's area", QRect(1280, 0, 1024, 768), {1300, 20}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        popup->move(c.at);
        popup->FitIntoWorkArea(c.area);
        QCoreApplication::processEvents();
        const QRect frame = popup->frameGeometry();
        EXPECT_TRUE(c.area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (c.keepsPlace)
        {
            EXPECT_EQ(popup->pos(), c.at);
        }
        // Only what the area cannot hold scrolls: a direction in which the area holds the window
        // with its frame shows all of the content.
        // (A horizontal scroll bar takes its height from the room of the rows.)
        const QSize decoration = frame.size() - popup->size();
        const bool across = content.width() + decoration.width() > c.area.width();
        if (!across)
        {
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        }
        if (content.height() + decoration.height() +
                (across ? scroll->horizontalScrollBar()->sizeHint().height() : 0) <=
            c.area.height())
        {
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
        }
        // All of the content can be reached: what the window does not show scrolls.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), std::max(0, content.width() - scroll->viewport()->width()));
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), std::max(0, content.height() - scroll->viewport()->height()));
    }
    // With room enough again the window takes its whole content, without scroll bars.
    popup->move(0, 0);
    popup->FitIntoWorkArea(QRect(0, 0, 4000, 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(popup->size(), content);
    delete popup;
}

// The user drags a tab's button off the panel and lets go of it somewhere on the screen: the tab's
// window opens there, its frame's corner at the pointer, and only as far moved in as the work area
// needs to hold all of it; not where the window system puts a new window.
TEST_F(MainWndWindows, ADetachedTabOpensWhereItsButtonWasDroppedWhollyInsideTheWorkArea)
{
    constexpr uint16_t kMixer2 = 1;
    const QRect area(0, 20, 3000, 1900);  // a work area that holds the whole window many times
    m_pWnd->DetachedTabs().SetWorkAreaSource([area](const QPoint&) { return area; });
    const struct
    {
        const char* what;
        QPoint drop;
    } cases[] = {
        {"in the open", {900, 400}},
        {"near the area's far corner", {2950, 1850}},
        {"above the area's top edge", {40, 5}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZCQCustomPushButton* button = nullptr;
        for (auto* candidate : TopBar()->findChildren<ZCQCustomPushButton*>())
            if (candidate->buttonId() == kMixer2 && candidate->IsDragEnabled() && candidate->isVisible())
                button = candidate;
        ASSERT_NE(button, nullptr) << "MIXER2's button is not on the panel";
        const auto send = [button](QEvent::Type type, const QPoint& global, Qt::MouseButton pressed,
                                   Qt::MouseButtons held) {
            QMouseEvent event(type, button->mapFromGlobal(global), global, pressed, held, Qt::NoModifier);
            QApplication::sendEvent(button, &event);
        };
        const QPoint start = button->mapToGlobal(button->rect().center());
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, start + QPoint(60, 90), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, c.drop, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, c.drop, Qt::LeftButton, Qt::NoButton);
        Settle();
        ZCPopupDlg* popup = PopUpOf(kMixer2);
        ASSERT_NE(popup, nullptr) << "the drag detached nothing";
        const QRect frame = popup->frameGeometry();
        EXPECT_EQ(frame.topLeft(), ZCWorkArea::PlaceInside(QRect(c.drop, frame.size()), area))
            << frame.x() << "," << frame.y();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        popup->close();  // the user's close docks the tab back
        DeleteLater();
        ASSERT_TRUE(TopBar()->HasTabPage(kMixer2));
    }
}

// A shown pop-up of the PATCH page with a top bar of its own that reports to the main window.
ZCPopupDlg* ShowPatchPopUp(ZCMixerGUIBuilder_KQ4& builder, ZCMixerAppMainWnd* wnd, ZCRecordingTabifier& tabifier,
                           ITopBar*& topBar)
{
    // Wired as the detached tabs wire a pop-up's bar: the notifications, and its requests to the window.
    topBar = builder.CreateTopBar(&wnd->Services(), &wnd->GetEvents(), nullptr);
    wnd->ConnectTopBarRequests(topBar->GetWidget());
    auto* popup = new ZCPopupDlg(QStringLiteral("PATCH"), kPatch, &tabifier, topBar, nullptr);
    popup->show();
    return QTest::qWaitForWindowExposed(popup) ? popup : nullptr;
}

TEST_F(MainWndWindows, AMaximisedPopUpGoesFullScreenAndAMinimisedOneHidesItsView)
{
    ZCRecordingTabifier tabifier;
    ITopBar* topBar = nullptr;
    auto* popup = ShowPatchPopUp(m_Builder, m_pWnd, tabifier, topBar);
    ASSERT_NE(popup, nullptr);
    popup->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isFullScreen(); }, 5000));
    EXPECT_TRUE(dynamic_cast<ZCTopBar_KQ*>(topBar)->Form().FullScreenBtn->isChecked());

    popup->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tabifier.m_Shown.empty(); }, 5000));
    EXPECT_EQ(tabifier.m_Shown.back(), std::make_pair(static_cast<int>(kPatch), false));
    delete popup;
}

TEST_F(MainWndWindows, APopUpsOwnFullScreenButtonActsOnThePopUpWhateverWindowIsActive)
{
    ZCRecordingTabifier tabifier;
    ITopBar* topBar = nullptr;
    auto* popup = ShowPatchPopUp(m_Builder, m_pWnd, tabifier, topBar);
    ASSERT_NE(popup, nullptr);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QPushButton* button = dynamic_cast<ZCTopBar_KQ*>(topBar)->Form().FullScreenBtn;
    button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isFullScreen(); }, 5000));
    EXPECT_TRUE(button->isChecked());
    EXPECT_FALSE(m_pWnd->isFullScreen());
    button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isFullScreen(); }, 5000));
    EXPECT_FALSE(button->isChecked());
    delete popup;
}

// ---- Positions --------------------------------------------------------------------------------------

TEST_F(MainWndWindows, PositionsAreWrittenOnlyAfterTheRestoreAndOnlyWhenTheyChanged)
{
    m_pWnd->SaveWindowPositions();
    EXPECT_TRUE(ZCPositionsSettings::Positions().isEmpty());  // nothing restored yet: nothing saved
    m_pWnd->RestoreWindowPositions();                         // no document: nothing moves, saving starts
    EXPECT_TRUE(m_pWnd->ArePositionsRestored());
    ASSERT_NE(Detach(kPatch), nullptr);
    ASSERT_NE(Detach(kShow), nullptr);
    PopUpOf(kShow)->move(300, 40);
    m_pWnd->SaveWindowPositions();
    const QString saved = ZCPositionsSettings::Positions();
    const QString main =
        QStringLiteral("Main:\n  x: %1\n  y: %2\n  fullScreen: false\n").arg(m_pWnd->pos().x()).arg(m_pWnd->pos().y());
    EXPECT_TRUE(saved.startsWith(main)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("3:\n  x: 300\n  y: 40\n  fullScreen: false"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("\n4:\n"))) << saved.toStdString();

    // The same layout again: the clock's tick writes nothing.
    ZCPositionsSettings::SetPositions(QStringLiteral("untouched"));
    m_pWnd->SaveWindowPositions();
    EXPECT_EQ(ZCPositionsSettings::Positions(), QStringLiteral("untouched"));
    PopUpOf(kShow)->move(310, 40);
    m_pWnd->SaveWindowPositions();
    EXPECT_TRUE(ZCPositionsSettings::Positions().contains(QStringLiteral("x: 310")));
}

TEST_F(MainWndWindows, TheRestoreWaitsForTheProgressDialogToEnd)
{
    ZCProgressDlg* progress = m_pWnd->Messages().GetProgressDlg();
    ASSERT_NE(progress, nullptr);
    progress->show();
    m_pWnd->RestoreWindowPositions();
    EXPECT_FALSE(m_pWnd->ArePositionsRestored());
    m_pWnd->Services().HideProgressDlg();  // the dialog's end restores them
    EXPECT_TRUE(m_pWnd->ArePositionsRestored());
}

// The windows of their own and the covers that the start keeps hidden wait to be styled until
// they first show, and are styled before they paint.
TEST_F(MainWndWindows, WindowsAndCoversHiddenAtTheStartAreStyledOnTheirFirstShow)
{
    auto* presets = m_pWnd->findChild<ZCChannelPresetMenu_KQ*>();
    ASSERT_NE(presets, nullptr);
    auto* mask = m_pWnd->findChild<ZCGUIMask*>();
    ASSERT_NE(mask, nullptr);
    // The preset dialogs are not even made until a preset command needs one.
    const auto presetDialogs = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<ZCPresetFilterDlg*>(widget) || qobject_cast<ZCPresetSelectorDlg*>(widget) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(presetDialogs(), 0);
    presets->FilterDialog();
    presets->SelectorDialog();
    EXPECT_EQ(presetDialogs(), 2);
    EXPECT_EQ(&presets->FilterDialog(), &presets->FilterDialog());  // made once

    QWidget* const waiting[] = {m_pWnd->Messages().GetProgressDlg(), TopBar()->GetLockPage(), mask};
    for (QWidget* widget : waiting)
    {
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
        EXPECT_TRUE(ZCDeferredPolish::Instance().IsWaiting(widget)) << widget->objectName().toStdString();
        EXPECT_FALSE(widget->testAttribute(Qt::WA_WState_Polished)) << widget->objectName().toStdString();
    }

    ZCProgressDlg* progress = m_pWnd->Messages().GetProgressDlg();
    progress->show();
    EXPECT_FALSE(ZCDeferredPolish::Instance().IsWaiting(progress));
    EXPECT_TRUE(progress->testAttribute(Qt::WA_WState_Polished));
    auto* title = progress->findChild<QLabel*>(QStringLiteral("m_pProgressTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font().pixelSize(), 15);  // the dialog's style sheet holds before it paints
    m_pWnd->Services().HideProgressDlg();

    TopBar()->ShowLockPage();
    EXPECT_TRUE(TopBar()->GetLockPage()->isVisible());
    EXPECT_FALSE(ZCDeferredPolish::Instance().IsWaiting(TopBar()->GetLockPage()));
    EXPECT_TRUE(TopBar()->GetLockPage()->testAttribute(Qt::WA_WState_Polished));
    EXPECT_TRUE(ZCDeferredPolish::Instance().IsWaiting(mask));  // only what showed was styled
}

// The settings pages of SETUP wait for their own first show: the tab's first visit, which shows
// the inventory page, does not style them (nor read the pictures that fill them).
TEST_F(MainWndWindows, TheSetupTabsSettingsPagesAreStyledOnTheirOwnFirstShow)
{
    ZCSetupTab* setup = m_pWnd->Services().GetSetupTab();
    ASSERT_NE(setup, nullptr);
    QWidget* const settings[] = {setup->GetMixerSettingsPage(), setup->GetUISettingsPage()};
    ASSERT_TRUE(TopBar()->SelectTabPage(kSetup));
    ASSERT_TRUE(setup->isVisible());
    for (QWidget* page : settings)
    {
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->isVisible()) << page->objectName().toStdString();
        EXPECT_TRUE(ZCDeferredPolish::Instance().IsWaiting(page)) << page->objectName().toStdString();
        EXPECT_FALSE(page->testAttribute(Qt::WA_WState_Polished)) << page->objectName().toStdString();
    }

    setup->OnSubViewChanged(ZCSetupTab::ePageMixerSettings);
    QWidget* mixerSettings = settings[0];
    ASSERT_TRUE(mixerSettings->isVisible());
    EXPECT_FALSE(ZCDeferredPolish::Instance().IsWaiting(mixerSettings));
    EXPECT_TRUE(mixerSettings->testAttribute(Qt::WA_WState_Polished));
    // Its own sheet holds before it paints: the picture that fills it is its border image.
    EXPECT_TRUE(mixerSettings->styleSheet().contains(QStringLiteral("bg_mixer_settings.png")));
    EXPECT_TRUE(ZCDeferredPolish::Instance().IsWaiting(settings[1]));  // only what showed was styled
}

// The scene list of the SHOW tab has its own scroll bar, in the main window as in the tab's own
// window: 18 px wide, a black handle, no arrow buttons; not the window's plain bar.
TEST_F(MainWndWindows, TheSceneListWearsItsOwnScrollBarInTheWindowAndInTheTabsOwnWindow)
{
    // 20 scenes: more than the list shows at once.
    for (int i = 0; i < 17; ++i)
    {
        tqMixerNS::ZSMixerCommandSceneNamed scene = tqMixerNS::MakeNewSceneCommand(-1, "More");
        ASSERT_EQ(m_pRx->SendMixerCommand(&scene), 0);
    }
    Settle();
    ASSERT_TRUE(TopBar()->SelectTabPage(kShow));
    Settle();
    auto* list = m_pWnd->findChild<ZCSceneTableView*>(QStringLiteral("LeftSceneTableView"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 20);
    const auto expectTheListsBar = [list](const char* where) {
        QScrollBar* bar = list->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible()) << where;
        EXPECT_EQ(bar->width(), 18) << where;
        const ZSScrollBarParts parts = ScrollBarPartsOf(*bar);
        EXPECT_TRUE(parts.m_Up.isEmpty()) << where;
        EXPECT_TRUE(parts.m_Down.isEmpty()) << where;
        ASSERT_FALSE(parts.m_Handle.isEmpty()) << where;
        EXPECT_GE(parts.m_Handle.height(), 12) << where;
        EXPECT_EQ(bar->grab().toImage().pixelColor(parts.m_Handle.center()).name(), QStringLiteral("#000000")) << where;
    };
    expectTheListsBar("in the main window");
    ZCPopupDlg* popup = Detach(kShow);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isAncestorOf(list));
    expectTheListsBar("in the tab's own window");
}

// ---- Scroll bars of the dialogs ----------------------------------------------------------------------

// A dialog of the program whose list styles its own scroll bar, opened by the road the program
// opens it by, with more entries than the list shows at once.
struct ZSScrollingDialogCase
{
    const char* m_Name;
    // Opens the dialog, which runs modally until the check has looked at it.
    std::function<void(ZCMixerAppMainWnd&, const std::string& home)> m_Open;
    const char* m_List;  // the list's object name
    // The list's bar as the list's sheet draws it, in the shown dialog.
    std::function<void(QListWidget& list, QScrollBar& bar, QWidget& dialog)> m_Expect;
};

// The lists of these dialogs get their sheets after their scroll bars were styled with the sheet
// of the window above them (the dialog's own, the main window's), which alone would leave the bars
// plain, with arrows. What puts the lists' sheets on the bars is that the program restyles each of
// these dialogs whole before it shows: the preset selector as it is given the window the user acted
// in for each run, the reassignment question as it takes its window flags once built. Made or run
// otherwise, the bars show the plain look here.
TEST_F(MainWndWindows, TheDialogsListsWearTheirOwnScrollBars)
{
    const auto reassignmentBarIsSeeThrough = [](QListWidget& list, QScrollBar& bar, QWidget& dialog) {
        // Its sheet makes everything in the list transparent, the bar too: the dialog's picture
        // shows through the bar's handle and its groove.
        const ZSScrollBarParts parts = ScrollBarPartsOf(bar);
        ASSERT_FALSE(parts.m_Handle.isEmpty());
        const QPoint handle = bar.mapTo(&dialog, parts.m_Handle.center());
        const QPoint groove = bar.mapTo(&dialog, QPoint(bar.width() / 2, parts.m_Handle.bottom() + 3));
        const QImage shown = dialog.grab().toImage();
        list.hide();
        const QImage beneath = dialog.grab().toImage();
        list.show();
        for (const QPoint& at : {handle, groove})
            EXPECT_EQ(shown.pixelColor(at).name().toStdString(), beneath.pixelColor(at).name().toStdString())
                << "at " << at.x() << "," << at.y();
    };
    const std::vector<std::string> racks = {"Rack 1", "Rack 2", "Rack 3", "Rack 4", "Rack 5", "Rack 6"};
    const ZSScrollingDialogCase cases[] = {
        {"the preset selector, from Import from File of the channel context menu",
         [](ZCMixerAppMainWnd& wnd, const std::string& home) {
             auto* presets = wnd.findChild<ZCChannelPresetMenu_KQ*>();
             ASSERT_NE(presets, nullptr);
             const std::string file = home + "/many.xps";
             {
                 std::ofstream out(file);
                 out << "xps: 1\npresets:\n";
                 for (int i = 1; i <= 30; ++i)
                     out << "- {name: \"Preset " << i << "\"}\n";
             }
             ZCScriptedDialogs dialogs;
             dialogs.AnswerFileDlg(QString::fromStdString(file));
             QMenu menu(&wnd);  // a menu of the window, as the user opens it
             presets->PrepareChannelPresetMenu(&menu, 0);
             QAction* import = nullptr;
             for (QAction* action : menu.findChildren<QAction*>())
                 if (action->text() == QLatin1String("Import from File"))
                     import = action;
             ASSERT_NE(import, nullptr);
             presets->PresetMenuItemSelected(import);
         },
         "listWidget",
         [](QListWidget&, QScrollBar& bar, QWidget& dialog) {
             ASSERT_NE(qobject_cast<ZCPresetSelectorDlg*>(&dialog), nullptr);
             // The sheet's arrow buttons, 17 x 16 at the bar's two ends, and its handle picture.
             const ZSScrollBarParts parts = ScrollBarPartsOf(bar);
             EXPECT_EQ(parts.m_Up.size(), QSize(17, 16));
             EXPECT_EQ(parts.m_Up.top(), 0);
             EXPECT_EQ(parts.m_Down.size(), QSize(17, 16));
             EXPECT_EQ(parts.m_Down.bottom(), bar.height() - 1);
             ASSERT_FALSE(parts.m_Handle.isEmpty());
             const QImage handle(QStringLiteral(":/Resources/Images/preset_selector_scroll_handle.png"));
             ASSERT_FALSE(handle.isNull());
             EXPECT_EQ(bar.grab().toImage().pixelColor(parts.m_Handle.center()).name().toStdString(),
                       handle.pixelColor(handle.rect().center()).name().toStdString());
         }},
        {"the output reassignment question of a MIXER page",
         [&racks](ZCMixerAppMainWnd& wnd, const std::string&) {
             auto* overview = dynamic_cast<ZCOverviewTab*>(wnd.FindTabPage(0));
             ASSERT_NE(overview, nullptr);
             overview->ConfirmOutputsTakeover(racks);
         },
         "m_assgnList", reassignmentBarIsSeeThrough},
        {"the output reassignment question of the console",
         [](ZCMixerAppMainWnd& wnd, const std::string&) {
             wnd.Messages().ConfirmOutputReassignment("Rack 1\nRack 2\nRack 3\nRack 4\nRack 5\nRack 6\n");
         },
         "m_assgnList", reassignmentBarIsSeeThrough},
    };
    // The window as the user has it: shown, not minimised (a dialog then has a window to belong to).
    m_pWnd->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_pWnd->isMinimized(); }, 5000));
    for (const ZSScrollingDialogCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ZCModalDriver driver;
        driver.ActWhenShown([&c](QWidget& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QLatin1String(c.m_List));
            if (list == nullptr)
                ADD_FAILURE() << "no list " << c.m_List;
            else if (QScrollBar* bar = list->verticalScrollBar();
                     QTest::qWaitFor([&] { return bar->isVisible() && bar->maximum() > 0; }, 5000))
                c.m_Expect(*list, *bar, dialog);
            else
                ADD_FAILURE() << "the list does not scroll";
            dialog.close();
        });
        c.m_Open(*m_pWnd, m_Home);
        EXPECT_TRUE(driver.Done());
    }
}

TEST_F(MainWndWindows, TheNextWindowDetachesTheSavedTabsAndPutsEverythingBack)
{
    m_pWnd->RestoreWindowPositions();
    ASSERT_NE(Detach(kShow), nullptr);
    PopUpOf(kShow)->move(200, 30);
    m_pWnd->move(20, 10);
    m_pWnd->SaveWindowPositions();
    CloseWindow(m_pWnd);
    ASSERT_TRUE(PopUps().empty());

    m_pWnd = OpenWindow();
    // A screen that holds both windows whole: each comes back exactly where it stood.
    const QRect screen(0, 0, 2560, 1440);
    m_pWnd->SetScreenGeometries([screen] { return QVector<QRect>{screen}; }, [screen] { return screen; });
    m_pWnd->RestoreWindowPositions();
    Settle();
    ZCPopupDlg* popup = PopUpOf(kShow);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->frameGeometry().topLeft(), QPoint(200, 30));
    EXPECT_TRUE(screen.contains(popup->frameGeometry()));
    EXPECT_EQ(m_pWnd->pos(), QPoint(20, 10));
    EXPECT_FALSE(TopBar()->HasTabPage(kShow));
    EXPECT_EQ(PopUps().size(), 1u);
    // A second restore does nothing.
    m_pWnd->RestoreWindowPositions();
    EXPECT_EQ(PopUps().size(), 1u);
}

TEST_F(MainWndWindows, DamagedPositionsAreIgnoredAndTheDefaultsStay)
{
    const struct
    {
        const char* what;
        const char* text;
        bool logged;
        bool moved;
        const char* refused;  // for a document refused whole: the start of the why logged after the line above
    } cases[] = {
        {"not YAML", "Main: {x: 5, y: [", true, false, "Positions:1:"},
        {"a sequence", "- 1\n- 2\n", false, false, nullptr},
        {"a scalar", "hello", false, false, nullptr},
        {"x without y", "Main: {x: 15}", false, false, nullptr},
        {"x not a number", "Main: {x: left, y: 5}", true, false, nullptr},
        {"Main a scalar", "Main: 7", true, false, nullptr},
        {"one view under two texts", "Main: {x: 15, y: 25}\n0x3: {x: 30, y: 31}\n3: {x: 40, y: 41}\n", true, false,
         "Positions:3:1: 3: view 3 is given twice (first as 0x3 on line 2)"},
        {"a good one", "Main: {x: 15, y: 25}", false, true, nullptr},
    };
    for (const auto& c : cases)
    {
        CloseWindow(m_pWnd);
        ZCPositionsSettings::SetPositions(QString::fromUtf8(c.text));
        {
            QSettings s = ZCPositionsSettings::Settings();
            s.setValue(QStringLiteral("Other"), QStringLiteral("kept"));
        }
        m_pWnd = OpenWindow();
        const QRect screen(0, 0, 2560, 1440);  // holds the window whole wherever these put it
        m_pWnd->SetScreenGeometries([screen] { return QVector<QRect>{screen}; }, [screen] { return screen; });
        m_pWnd->move(1, 2);
        ZCLogCapture log;
        m_pWnd->RestoreWindowPositions();
        EXPECT_EQ(log.Contains("Position YAML is Malformed."), c.logged) << c.what;
        EXPECT_EQ(log.Contains("window positions not restored: " + std::string(c.refused ? c.refused : "")),
                  c.refused != nullptr)
            << c.what;
        EXPECT_EQ(m_pWnd->pos(), c.moved ? QPoint(15, 25) : QPoint(1, 2)) << c.what;
        EXPECT_TRUE(m_pWnd->ArePositionsRestored()) << c.what;
        EXPECT_TRUE(PopUps().empty()) << c.what;
        EXPECT_EQ(ZCPositionsSettings::Settings().value(QStringLiteral("Other")).toString(), QStringLiteral("kept"));
        // The next save replaces the damaged document.
        m_pWnd->SaveWindowPositions();
        EXPECT_TRUE(ZCPositionsSettings::Positions().startsWith(QStringLiteral("Main:"))) << c.what;
    }
}

// A window comes back at its saved place moved in only as far as all of it needs to lie on the
// screen it lands on; one saved on a screen that is gone comes up centred on the default screen.
TEST_F(MainWndWindows, APositionOffEveryScreenIsCentredAndOnlyExactlyTrueIsFullScreen)
{
    m_pWnd->SetScreenGeometries(
        [] {
            return QVector<QRect>{QRect(0, 0, 800, 600), QRect(800, 0, 1920, 1080)};
        },
        [] { return QRect(0, 0, 800, 600); });
    // The probe is counted with the frame of the program's framed windows, as it has none yet.
    const QMargins frame = [] {
        QWidget unmade;
        return ZCWorkArea::FrameMargins(&unmade);
    }();
    const int width = 101 + frame.left() + frame.right();
    const int height = 51 + frame.top() + frame.bottom();
    const struct
    {
        const char* yaml;
        QPoint at;
        bool fullScreen;
    } cases[] = {
        {"{x: 2719, y: 1079, fullScreen: 'True'}", {2720 - width, 1080 - height}, false},  // the corner: moved in
        {"{x: 2000, y: 1060}", {2000, 1080 - height}, false},              // only up, as far as the foot needs
        {"{x: 700, y: 100}", {800 - width, 100}, false},                   // only left, on the first screen
        {"{x: 2720, y: 40, fullScreen: 1}", {399 - 50, 299 - 25}, false},  // gone: centred on the first
        {"{x: -5, y: 10}", {399 - 50, 299 - 25}, false},
        {"{x: 10, y: 20, fullScreen: true}", {10, 20}, true},
        {"{x: 10, y: 20, fullScreen: [true]}", {10, 20}, false},  // a wrong type: still placed
    };
    for (const auto& c : cases)
    {
        QSignalSpy full(&m_pWnd->GetEvents(), &ZCMainWndEvents::requestFullScreen);
        auto probe = std::make_unique<QWidget>();
        probe->resize(101, 51);
        m_pWnd->RestorePositionFromYaml(probe.get(), YAML::Load(c.yaml));
        EXPECT_EQ(probe->pos(), c.at) << c.yaml;
        EXPECT_EQ(full.count(), c.fullScreen ? 1 : 0) << c.yaml;
        if (!c.fullScreen)
            continue;
        // The request is queued: the window goes full screen after the move...
        probe->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe->isFullScreen(); }, 5000)) << c.yaml;
        // ...and a window gone before its request arrives is left alone.
        m_pWnd->RestorePositionFromYaml(probe.get(), YAML::Load(c.yaml));
        probe.reset();
        QCoreApplication::processEvents();
    }
}

// ---- Floating plug-in windows -----------------------------------------------------------------------

TEST_F(MainWndWindows, TheConsoleOpensAPluginWindowBesideTheChannelPageAndLearnsItsArea)
{
    m_pWnd->move(30, 20);
    TopBar()->SelectTabPage(2);  // the CHANNEL page laid out where the user sees it
    Settle();
    QSignalSpy tab(&m_pWnd->GetEvents(), &ZCMainWndEvents::changeCurrentTab);
    ZCFloatingWindow* win = OpenPlugin(0, 2, 5);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(m_pWnd->PluginWindows().GetFloatingWindows().size(), 1u);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Ch 3: Stand-in Plug-in 2"));
    EXPECT_EQ(win->GetPluginArea()->size(), QSize(400, 300));
    ASSERT_EQ(tab.count(), 1);
    EXPECT_EQ(tab.at(0).at(0).toInt(), 2);
    // No position given: the main window's corner, the CHANNEL page's place, the console's offsets.
    const ZCGeneralTabPage* channel = dynamic_cast<ZCGeneralTabPage*>(m_pWnd->FindTabPage(2));
    const QPoint area = QPoint(30, 20) + channel->pos() + QPoint(40, 80);
    EXPECT_EQ(win->geometry().topLeft(), area - QPoint(0, 22));
    ASSERT_EQ(m_pWnd->DetachedTabs().GetWindowMenuFrames().size(), 1);
    EXPECT_EQ(m_pWnd->DetachedTabs().GetWindowMenuFrames()[0], win);

    const std::vector<ZSFloatingWindowsControl> reports = FloatingControls();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].m_ControlRef.m_Param, tqMixerNS::eControlID_FloatWnd_Opened);
    EXPECT_EQ(reports[0].m_NativeWindow, static_cast<uint64_t>(win->GetPluginArea()->winId()));
    EXPECT_EQ(reports[0].m_X, area.x());
    EXPECT_EQ(reports[0].m_Y, area.y());
    EXPECT_EQ(reports[0].m_Width, 400);
    EXPECT_EQ(reports[0].m_ControlRef.m_Element, 1);

    // Asked again, the console brings the same window forward instead of a second one.
    m_pWnd->PluginWindows().ViewPluginByChannelSlot(ZSUserKeyData(13, 5, 0, 2));
    Settle();
    EXPECT_EQ(m_pWnd->PluginWindows().GetFloatingWindows().size(), 1u);
}

// With the CHANNEL page detached, the console's offsets count from the page in its own window, not
// from the main window it left.
TEST_F(MainWndWindows, APluginWindowOfADetachedChannelPageOpensBesideThePageInItsPopUp)
{
    m_pWnd->move(30, 20);
    ZCPopupDlg* popup = Detach(ZCChannelTab::kPageId);
    ASSERT_NE(popup, nullptr);
    popup->move(100, 60);  // away from the main window, with room for the plug-in window beside the page
    QCoreApplication::processEvents();
    ZCFloatingWindow* win = OpenPlugin(0, 2, 5);
    ASSERT_NE(win, nullptr);
    const auto* channel = dynamic_cast<ZCGeneralTabPage*>(m_pWnd->FindTabPage(ZCChannelTab::kPageId));
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(channel->window(), popup);
    const QPoint area = popup->pos() + channel->pos() + QPoint(40, 80);
    EXPECT_EQ(win->geometry().topLeft(), area - QPoint(0, 22));
    const std::vector<ZSFloatingWindowsControl> reports = FloatingControls();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(QPoint(reports.back().m_X, reports.back().m_Y), area);
}

TEST_F(MainWndWindows, BypassFromTheWindowAndFromTheUserKeyMeetInTheConsole)
{
    ZCFloatingWindow* win = OpenPlugin(0, 0, 4);
    ASSERT_NE(win, nullptr);
    QTest::mouseClick(win->GetBypassButton(), Qt::LeftButton);
    Settle();
    double value = -1.0;
    ASSERT_TRUE(StoredBypass(0, 0, 0, value));
    EXPECT_EQ(value, 1.0);
    EXPECT_TRUE(win->GetBypassButton()->isChecked());

    // The user key toggles the same slot (parameter 4 is slot 1); the window's button follows.
    EXPECT_EQ(m_pWnd->PluginWindows().TogglePluginBypass(ZSUserKeyData(22, 4, 0, 0)), 0);
    Settle();
    ASSERT_TRUE(StoredBypass(0, 0, 0, value));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(win->GetBypassButton()->isChecked());
}

// While the console is locked with its plug-in option the bypass stays as it was, and so does the
// window's button.
TEST_F(MainWndWindows, ABypassThePluginLockRefusesLeavesTheButtonAsTheSlotIs)
{
    ZCFloatingWindow* win = OpenPlugin(0, 0, 4);
    ASSERT_NE(win, nullptr);
    tqMixerNS::ZSMixerParamLockOptions options;
    options.m_LockPlugins = 1;
    ASSERT_EQ(LockConsole(options), 0);
    QTest::mouseClick(win->GetBypassButton(), Qt::LeftButton);
    Settle();
    double value = -1.0;
    EXPECT_FALSE(StoredBypass(0, 0, 0, value) && value == 1.0) << "the locked slot was bypassed";
    EXPECT_FALSE(win->GetBypassButton()->isChecked());
}

TEST_F(MainWndWindows, TheBypassKeyAddressesTheSlotItsParameterNames)
{
    const struct
    {
        int32_t param;
        std::array<int32_t, 6> control;  // track type, index, section, slot, -, control
        bool stored;
        const char* log;
    } cases[] = {
        {5, {0, 1, 4, 1, -1, 3}, true, nullptr},
        {2, {0, 1, 2, 0, -1, 1}, true, nullptr},
        {1, {0, 1, 3, 0, -1, 1}, true, nullptr},
        {12, {0, 1, 4, 12, -1, 3}, false, "Unhandled menu item"},
    };
    for (const auto& c : cases)
    {
        if (c.stored)
        {
            ZSMixerControl start;
            start.m_ControlRef.m_TrackType = c.control[0];
            start.m_ControlRef.m_TrackIndex = c.control[1];
            start.m_ControlRef.m_Section = c.control[2];
            start.m_ControlRef.m_Element = c.control[3];
            start.m_ControlRef.m_Param = c.control[5];
            start.m_Value = 1.0;
            ASSERT_EQ(m_pRx->SetMixerControl(&start), 0);
        }
        ZCLogCapture log;
        const int result = m_pWnd->PluginWindows().TogglePluginBypass(ZSUserKeyData(22, c.param, 0, 1));
        double value = -1.0;
        EXPECT_EQ(m_pApi->StoredControl(c.control, value), c.stored) << c.param;
        if (c.stored)
        {
            EXPECT_EQ(result, 0) << c.param;
            EXPECT_EQ(value, 0.0) << c.param;
        }
        else
        {
            EXPECT_NE(result, 0) << c.param;  // the read failed: nothing is written
        }
        if (c.log)
        {
            EXPECT_TRUE(log.Contains(c.log)) << c.param;
        }
    }
}

TEST_F(MainWndWindows, AUserCloseAsksTheConsoleWhichClosesTheWindow)
{
    ZCFloatingWindow* win = OpenPlugin(0, 0, 6);
    ASSERT_NE(win, nullptr);
    QPointer<ZCFloatingWindow> watched(win);
    const WId area = win->GetPluginArea()->winId();
    m_pApi->ClearCalls();
    win->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pWnd->PluginWindows().GetFloatingWindows().empty(); }, 5000));
    Settle();
    DeleteLater();
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(m_pWnd->DetachedTabs().GetWindowMenuFrames().isEmpty());
    const std::vector<ZSFloatingWindowsControl> reports = FloatingControls();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].m_ControlRef.m_Param, tqMixerNS::eControlID_FloatWnd_ClosedByUser);
    EXPECT_EQ(reports[0].m_Value, 0.0);
    EXPECT_EQ(reports[0].m_NativeWindow, static_cast<uint64_t>(area));
    EXPECT_EQ(reports[1].m_ControlRef.m_Param, tqMixerNS::eControlID_FloatWnd_CloseConfirmed);
    EXPECT_EQ(reports[1].m_ControlRef.m_Element, 2);

    // The console forgot it: asking for the plug-in again opens a new window.
    EXPECT_NE(OpenPlugin(0, 0, 6), nullptr);
}

TEST_F(MainWndWindows, CloseAllClosesEveryWindowOfTheListedTrackTypes)
{
    ZCFloatingWindow* first = OpenPlugin(0, 0, 4);
    ASSERT_NE(OpenPlugin(0, 3, 5), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_pWnd->PluginWindows().GetFloatingWindows().size(), 2u);
    QTest::mouseClick(first->GetCloseAllButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pWnd->PluginWindows().GetFloatingWindows().empty(); }, 5000));
    Settle();
    DeleteLater();
    EXPECT_TRUE(m_pWnd->DetachedTabs().GetWindowMenuFrames().isEmpty());
}

TEST_F(MainWndWindows, MovingAndAlwaysOnTopReportTheWindowsState)
{
    ZCFloatingWindow* win = OpenPlugin(0, 0, 4);
    ASSERT_NE(win, nullptr);
    m_pApi->ClearCalls();
    QTest::mouseClick(win->GetAlwaysOnTopButton(), Qt::LeftButton);
    win->OnMoveFinishedTimeOut();  // a drag came to rest
    Settle();
    const std::vector<ZSFloatingWindowsControl> reports = FloatingControls();
    ASSERT_EQ(reports.size(), 2u);
    const QPoint corner = win->GetPluginArea()->mapToGlobal(QPoint(0, 0));
    for (const ZSFloatingWindowsControl& r : reports)
    {
        EXPECT_EQ(r.m_ControlRef.m_Param, tqMixerNS::eControlID_FloatWnd_State);
        EXPECT_EQ(r.m_Value, 4294967295.0);
        EXPECT_EQ(r.m_X, corner.x());
        EXPECT_EQ(r.m_Y, corner.y());
        EXPECT_EQ(r.m_Width, 400);
        EXPECT_EQ(r.m_Height, 300);
        EXPECT_EQ(r.m_AlwaysOnTop, 1);
    }
}

// A key pressed in a plug-in window goes to the surfaces as a key event, as the main window's own
// keys do.
TEST_F(MainWndWindows, AKeyPressedInAPluginWindowReachesTheSurfacesAsTheMainWindowsKeysDo)
{
    ZCFloatingWindow* win = OpenPlugin(0, 0, 4);
    ASSERT_NE(win, nullptr);
    m_pApi->ClearCalls();
    QTest::keyClick(m_pWnd, Qt::Key_F6);
    QTest::keyClick(win, Qt::Key_F5);
    // Surface events reach the console through its queue.
    std::vector<ZSSimSurfaceEventFields> events;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (events = SurfaceEvents(6, {3})).size() >= 2; }, 5000));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_Value, Qt::Key_F6);
    EXPECT_EQ(events[1].m_Value, Qt::Key_F5);
}

TEST_F(MainWndWindows, EngineCommandsFindTheirWindowOrSaySoInTheLog)
{
    ZCFloatingWindow* win = OpenPlugin(0, 0, 4);
    ASSERT_NE(win, nullptr);
    ZSFloatingWindowsSurfaceControlInfo info;
    info.m_WindowA = 0;
    info.m_WindowB = 0;
    info.m_WindowKind = 0;
    ZCLogCapture log;
    m_pWnd->PluginWindows().HandleSetFocusFloatingWindowEvent(info);
    EXPECT_TRUE(log.Contains("Shouldn't reach here"));
    info.m_Reference = 123456789;
    m_pWnd->PluginWindows().HandleSetFocusFloatingWindowEvent(info);
    EXPECT_TRUE(log.Contains("Invalid WinID - setting focus on an already destroyed window?"));
    m_pWnd->PluginWindows().HandleUpdateSlotIDFloatingWindowEvent(info);
    EXPECT_TRUE(log.Contains("Invalid WinID - setting slotID on an already destroyed window?"));
    m_pWnd->PluginWindows().OnFloatingWindowClosed(123456789);
    EXPECT_TRUE(log.Contains("can't find winID of closed window. Shouldn't happen ever"));

    // The engine names the window by its plug-in area.
    info.m_Reference = win->GetPluginArea()->winId();
    info.m_WindowKind = 3;
    m_pWnd->PluginWindows().HandleUpdateSlotIDFloatingWindowEvent(info);
    EXPECT_EQ(win->GetSlot(), 3);
    info.m_FieldA = 640;
    info.m_FieldB = 120;
    m_pWnd->PluginWindows().HandleFloatingWindowEvent(14, info);
    EXPECT_EQ(win->size(), QSize(640, 142));
    std::strcpy(info.m_Text, "Reverb");
    m_pWnd->PluginWindows().HandleFloatingWindowEvent(17, info);
    EXPECT_TRUE(win->windowTitle().endsWith(QStringLiteral(": Reverb")));
}

TEST_F(MainWndWindows, SlotAndBypassNoticesFromTheEngineThreadChangeTheWindowOnTheGUIThread)
{
    ZCFloatingWindow* win = OpenPlugin(0, 0, 4);
    ASSERT_NE(win, nullptr);
    const auto notify = [&](uint16_t command, uint16_t slot, uint8_t bypass) {
        // The GUI thread is held in the Flush below: nothing may be left for it to answer first.
        Settle();
        ZSFloatingWindowsSurfaceControlInfo info;
        info.m_ControlID.m_ViewID.m_View = 8;
        info.m_ControlID.m_Path[0] = 2;
        info.m_ControlID.m_Path[1] = command;
        info.m_Reference = win->GetPluginArea()->winId();
        info.m_WindowA = 0;
        info.m_WindowB = 0;
        info.m_WindowKind = slot;
        info.m_Pressed = bypass;
        m_pApi->RunOnEngineThread([info](ZCTx_App_Interface* client) {
            ZSFloatingWindowsSurfaceControlInfo copy(info);
            ZSNotificationWrapper wrapper{&copy, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
            client->NotifySurface(&wrapper);
        });
        ASSERT_TRUE(m_pApi->Flush(std::chrono::milliseconds(5000)));
    };
    notify(3, 6, 0);               // the slot moved
    EXPECT_EQ(win->GetSlot(), 0);  // the engine's thread left the window alone
    QCoreApplication::processEvents();
    EXPECT_EQ(win->GetSlot(), 6);

    notify(2, 6, 1);  // the slot is bypassed
    EXPECT_FALSE(win->GetBypassButton()->isChecked());
    QCoreApplication::processEvents();
    EXPECT_TRUE(win->GetBypassButton()->isChecked());
}

TEST_F(MainWndWindows, ThePluginAreaShowsTheViewThePluginDrew)
{
    ZCFloatingWindow* win = OpenPlugin(0, 0, 4);
    ASSERT_NE(win, nullptr);
    const QImage shown = win->GetPluginArea()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(400, 300));
    // The stand-in's panel colour away from its drawings, and its level strip near the bottom.
    EXPECT_EQ(shown.pixelColor(390, 150), QColor(48, 52, 60));
    const QColor strip = shown.pixelColor(200, 270);
    EXPECT_GT(strip.red(), 100);
    EXPECT_GT(strip.green(), 100);
}

TEST_F(MainWndWindows, AWindowAskedForAtTheTopKeepsItsTitleBarOnTheScreen)
{
    ZSFloatingWindowsSurfaceControlInfo info;
    info.m_FieldA = 200;
    info.m_FieldB = 100;
    info.m_FieldC[0] = 50;
    info.m_FieldC[1] = 0;
    info.m_WindowA = 1;
    info.m_WindowB = 0;
    info.m_WindowKind = 0;
    m_pWnd->PluginWindows().HandleOpenFloatingWindowEvent(info);
    m_pWnd->PluginWindows().HandleOpenFloatingWindowEvent(info);  // the same plug-in: no second window
    ASSERT_EQ(m_pWnd->PluginWindows().GetFloatingWindows().size(), 1u);
    ZCFloatingWindow* win = m_pWnd->PluginWindows().GetFloatingWindows().begin()->second;
    const int limit = 18 + 2 + win->style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin) +
                      win->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_EQ(win->geometry().topLeft(), QPoint(50, limit - 22));
}

TEST_F(MainWndWindows, TheWindowListRaisesTheFirstWindowWhoseTitleStartsWithTheChoice)
{
    ZCFloatingWindow* win = OpenPlugin(0, 0, 4);
    ASSERT_NE(win, nullptr);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    m_pWnd->DetachedTabs().OnComboBoxActivated(QStringLiteral("ch 1"));  // the case differs: no match
    QCoreApplication::processEvents();
    EXPECT_TRUE(other.isActiveWindow());
    m_pWnd->DetachedTabs().OnComboBoxActivated(QStringLiteral("Ch 1"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(win));
}

}  // namespace

namespace {

// ---- The lock, the clock and the top bar's actions ---------------------------------------------------

TEST_F(MainWndWindows, APopUpShowsTheLockPageWhileTheConsoleIsLockedOverTheSurfaces)
{
    ZCPopupDlg* popup = Detach(kShow);
    ASSERT_NE(popup, nullptr);
    auto* topBar = dynamic_cast<ZCTopBar_KQ*>(popup->GetTopBar());
    ASSERT_NE(topBar, nullptr);
    ZCGeneralTabPage* show = dynamic_cast<ZCGeneralTabPage*>(m_pWnd->FindTabPage(kShow));
    emit m_pWnd->GetEvents().surfaceLockStatus(true);
    EXPECT_TRUE(topBar->GetLockPage()->isVisible());
    EXPECT_FALSE(show->isVisible());
    emit m_pWnd->GetEvents().surfaceLockStatus(false);
    EXPECT_FALSE(topBar->GetLockPage()->isVisible());
    EXPECT_TRUE(show->isVisible());
}

TEST_F(MainWndWindows, TheClockTickSavesThePositionsOnlyWhenTheyChangedAndRunsAgain)
{
    m_pWnd->RestoreWindowPositions();
    QTimer* clock = m_pWnd->GetClockTimer();
    const auto tick = [&] { ASSERT_TRUE(QMetaObject::invokeMethod(m_pWnd, "DisplaySystemClockTimeSavePositions")); };
    tick();
    EXPECT_TRUE(ZCPositionsSettings::Positions().startsWith(QStringLiteral("Main:")));
    EXPECT_TRUE(clock->isActive());
    EXPECT_TRUE(clock->isSingleShot());
    EXPECT_EQ(clock->interval(), 1000);
    ZCPositionsSettings::SetPositions(QStringLiteral("untouched"));
    tick();
    EXPECT_EQ(ZCPositionsSettings::Positions(), QStringLiteral("untouched"));
    m_pWnd->move(m_pWnd->pos() + QPoint(7, 0));
    tick();
    EXPECT_TRUE(ZCPositionsSettings::Positions().startsWith(QStringLiteral("Main:")));
}

TEST_F(MainWndWindows, TheRackGroupsAndTheMirrorStatusReachTheConsoleAndThePopUps)
{
    m_pApi->ClearCalls();
    m_pWnd->Services().TopBarActions().OnclickLatencyGroupBtn();
    m_pWnd->Services().TopBarActions().OnclickLinkGroupBtn();
    m_pWnd->Services().TopBarActions().OnSendLatencyGroupSelected(3);
    m_pWnd->Services().TopBarActions().OnSendLinkGroupSelected(1);
    // Surface events reach the console through its queue; the tempo LED's share the view.
    std::vector<ZSSimSurfaceEventFields> events;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (events = SurfaceEvents(9, {2, 3})).size() >= 4; }, 5000));
    const uint16_t expected[][3] = {{3, 1, 0xFFFF}, {2, 1, 0xFFFF}, {3, 2, 2}, {2, 2, 0}};  // id1, id3, id4
    ASSERT_EQ(events.size(), 4u);
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(events[i].m_Path[0], expected[i][0]) << i;
        EXPECT_EQ(events[i].m_Path[2], expected[i][1]) << i;
        EXPECT_EQ(events[i].m_Path[3], expected[i][2]) << i;
    }

    const struct
    {
        int status, error, state;
    } mirror[] = {{1, 0, 0}, {0, 0, 2}, {1, 1, 1}, {3, 2, 1}, {1, 3, 0}};
    for (const auto& m : mirror)
    {
        QSignalSpy updates(&m_pWnd->GetEvents(), &ZCMainWndEvents::sendDataToTopbar);
        emit m_pWnd->GetEvents().setTopBarMirrorStatus(m.status, m.error);
        ASSERT_EQ(updates.count(), 1);
        const auto update = updates.at(0).at(0).value<ZSTopBarUpdate>();
        EXPECT_EQ(update.m_UpdateType, 4);
        EXPECT_EQ(update.m_Index, 11);
        EXPECT_EQ(update.m_Value, m.state) << m.status << "/" << m.error;
    }
}

TEST_F(MainWndWindows, TheWizardsAnswerCarriesTheButtonAfterTheShortCommand)
{
    m_pApi->ClearCalls();
    // No wizard runs on this console: it takes the answer without reading it.
    m_pApi->SetCommandHandler(4035, [](tqMixerNS::ZSMixerCommand&) { return 0; });
    EXPECT_EQ(m_pWnd->Messages().SendWizardAnswer(7, 2, 41), 0);
    std::vector<uint8_t> sent;
    for (const ZSSimCall& call : m_pApi->Calls())
        if (call.m_Road == ZSSimCall::eCommand && call.m_Id == 4035)
            sent = call.m_Bytes;
    ASSERT_EQ(sent.size(), 1097u);
    uint32_t numbers[3] = {};
    std::memcpy(numbers, &sent[1085], sizeof numbers);
    EXPECT_EQ(numbers[0], 7u);
    EXPECT_EQ(numbers[1], 2u);
    EXPECT_EQ(numbers[2], 41u);

    m_pApi->FailCommand(4035, 0, -19);
    ZCLogCapture log;
    EXPECT_EQ(m_pWnd->Messages().SendWizardAnswer(1, 0, 0), -19);
    EXPECT_TRUE(log.Contains("SendMixerCommand failed for eMixerCommandType_WizardDialog"));
    m_pApi->SetCommandHandler(4035, nullptr);
}

// The console keeps the state a run starts from, so the window's start leaves the routing's
// recall-safe list as it was; "Set Channel Recall Safe On" then adds its channel to the control
// list and nothing else.
TEST_F(MainWndWindows, AChannelsRecallSafeWriteChangesThatChannelAlone)
{
    auto routing = [&] {
        auto list = std::make_unique<tqMixerNS::ZSMixerParamAsgsScope>(tqMixerNS::eMixerParamType_RecallSafeRoutings);
        list->m_Value = -1;
        EXPECT_EQ(m_pRx->GetMixerParam(list.get()), 0);
        return list->m_Count;
    };
    auto controls = [&] {
        auto list = std::make_unique<tqMixerNS::ZSMixerParamCIDsScope>(tqMixerNS::eMixerParamType_RecallSafeControlIDs);
        list->m_Value = -1;
        EXPECT_EQ(m_pRx->GetMixerParam(list.get()), 0);
        std::vector<std::pair<int32_t, int32_t>> tracks;
        for (uint32_t i = 0; i < list->GetNumEntries(); ++i)
            tracks.emplace_back(list->m_ControlIDs[i].m_TrackType, list->m_ControlIDs[i].m_TrackIndex);
        return tracks;
    };
    EXPECT_EQ(routing(), 0u);
    const auto before = controls();
    tqMixerNS::ZSTrackID track;
    ASSERT_EQ(m_pWnd->Services().GetCurrentChannelTrackID(track), 0);

    ZCChannelPresetMenuCommon common(&m_pWnd->Services());
    ASSERT_EQ(common.SetChannelRecallSafe(true), 0);
    auto expected = before;
    expected.emplace_back(track.m_TrackType, track.m_Index);
    EXPECT_EQ(controls(), expected);
    EXPECT_EQ(routing(), 0u);
}

}  // namespace
