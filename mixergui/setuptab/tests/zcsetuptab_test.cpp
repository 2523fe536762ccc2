// The SETUP tab: page switching with its log and surface report, the quit id, the refresh of the
// current page, opening the inventory page, device-name notifications and surface information
// posted from another thread.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "ichildtabpage.h"
#include "isysteminventorytab.h"
#include "zccustomtab.h"
#include "zcfakemainwnd.h"
#include "zcguicustomevent.h"
#include "zcmainwndevents.h"
#include "zcsetuptab.h"
#include "zemixerparamtype.h"
#include "zisetupsettingspage.h"
#include "zlogcapture.h"
#include "zsmixercontrol.h"
#include "zsmixerparamvnmonitoring.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// Stands in for the main window. It copies each surface event and counts quits and channel-name
// updates, so a test can read afterwards what the tab asked of its window.
class ZCSetupWnd : public ZCFakeMainWnd
{
public:
    int SendSurfaceEvent(ZSSurfaceEvent* event) override
    {
        // Copied by value, so a test can still inspect the fields after the tab's call has
        // returned, whatever became of the event passed in.
        m_Events.push_back(*event);
        return 0;
    }
    // The comma operator counts the request first and then yields true as the result.
    bool QuitApplication() override { return ++m_Quits, true; }
    void UpdateCurrentChannelName(const QString&) override { ++m_NameUpdates; }
    std::vector<ZSSurfaceEvent> m_Events;
    int m_Quits = 0;
    int m_NameUpdates = 0;
};

// The main window's own notification object, wired to the page as the product wires it.
using ZCRefreshSignal = ZCMainWndEvents;

// One object carries both interfaces, so a test can compare what reaches the inventory as an
// ordinary page (m_PageRefreshes) with what reaches it as the inventory (m_SystemRefreshes,
// m_Renames).
class ZCFakeInventoryPage : public IChildTabPage, public ISystemInventoryTab
{
public:
    explicit ZCFakeInventoryPage(QWidget* parent) : IChildTabPage(parent) {}
    int GetPageId() override { return 0; }
    QString GetTabTitle() override { return QStringLiteral("SYSTEM\nINVENTORY"); }
    void SetTabTitle(QString) override {}
    // The call is counted even when m_RefreshResult makes it fail, so a test can set a negative
    // result and watch how the tab passes it on.
    int RefreshPage() override { return ++m_PageRefreshes, m_RefreshResult; }
    QWidget* GetPageWidget() override { return this; }
    void SetPageStyleSheet(const QString&) override {}
    void SetPageObjectName(const QString&) override {}
    int GetInventoryPageId() override { return 0; }
    void SetInventoryTitle(const QString&) override {}
    void GetCurrentTilePosition(int& first, int& second) override { first = second = -1; }
    void RefreshLanPortChoice() override {}
    void SetCurrentTileFlag(bool) override {}
    void StoreValue(int) override {}
    void HandleOpenIOModules() override {}
    int RefreshSystemGUI() override { return ++m_SystemRefreshes, 0; }
    // Keeps the pairs in call order, key first and new name second; the rename tests check both
    // halves.
    void SetDeviceTileText(const QString& key, const QString& name) override { m_Renames.push_back({key, name}); }
    bool IsPageVisible() override { return isVisible(); }
    int m_PageRefreshes = 0;
    int m_RefreshResult = 0;
    int m_SystemRefreshes = 0;
    std::vector<std::pair<QString, QString>> m_Renames;
};

class ZCFakeSettingsPage : public IChildTabPage, public ZISetupSettingsPage
{
public:
    ZCFakeSettingsPage(int id, QWidget* parent) : IChildTabPage(parent), m_Id(id) {}
    int GetPageId() override { return m_Id; }
    QString GetTabTitle() override { return QString::number(m_Id); }
    void SetTabTitle(QString) override {}
    int RefreshPage() override { return ++m_Refreshes, 0; }
    // Stores only the first path element, which Info() fills with a marker, so the list shows
    // which records arrived and in what order. The result 7 differs from the 0 the tab gives for a
    // dropped record, so a test can tell whether the page's own answer came back.
    int UpdateViewBySurfaceCInfo(const ZSSurfaceControlInfo* info) override
    {
        m_Infos.push_back(info->m_ControlID.m_Path[0]);
        return 7;
    }
    int BuildControlMaps() override { return ++m_Builds, 0; }
    int m_Id;
    int m_Refreshes = 0;
    int m_Builds = 0;
    std::vector<uint16_t> m_Infos;
};

// Builds a tab with the inventory as page 0 and two settings pages as 1 and 2, each with a
// selector button of the same id. The tab is not shown here, so a test that needs visible pages
// calls ShowTab() first.
class SetupTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pTab = std::make_unique<ZCSetupTab>(&m_Wnd, &m_Signal);
        auto* left = new ZCCustomTab(80, 693, 25, m_pTab.get());
        // Has to come before the first AddButton(), which fetches the selector back from the tab.
        m_pTab->SetSubViewSelector(left);
        m_pInventory = new ZCFakeInventoryPage(m_pTab.get());
        // The same object is registered twice, as a page to switch to and as the target of
        // inventory notifications; the two calls feed different paths in the tab.
        m_pTab->AddPage(m_pInventory);
        m_pTab->SetSystemInventoryTab(m_pInventory);
        AddButton(0, true);
        for (int id : {1, 2})
        {
            // Indexed by page id, so slot 0 stays null; the inventory page has its own pointer.
            m_pSettings[id] = new ZCFakeSettingsPage(id, m_pTab.get());
            // Hidden explicitly, so that only page 0 counts as showing at the start, in step with
            // its checked button.
            m_pSettings[id]->hide();
            m_pTab->AddPage(m_pSettings[id]);
            AddButton(id, false);
        }
        m_pTab->SetRightPanelSelector(new ZCCustomTab(80, 693, 25, m_pTab.get()));
    }
    void AddButton(int id, bool checked)
    {
        auto* button = new QPushButton(QString::number(id));
        button->setCheckable(true);
        button->setChecked(checked);
        m_pTab->GetSubViewSelector()->AddButton(button, id, 0);
    }
    std::vector<int> VisiblePages() const
    {
        std::vector<int> ids;
        // Page 0 is included, so a switch that forgets to hide the inventory shows up as a second
        // id in the list. isHidden() looks at the page's own state and not its parents', which
        // lets the check work while the tab itself has not been shown.
        for (int id : {0, 1, 2})
            if (!m_pTab->GetPage(id)->isHidden())
                ids.push_back(id);
        return ids;
    }
    void ShowTab()
    {
        m_pTab->show();
        // A failed ASSERT here leaves only this helper and marks the test failed; the calling test
        // carries on with its next line.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pTab.get()));
    }
    // Runs the event loop until the condition holds, at most two seconds.
    template <class F>
    bool WaitFor(F condition)
    {
        return QTest::qWaitFor(condition, 2000);
    }

    // The window and the signal object are declared before the tab because it is given their
    // addresses. Members are destroyed in reverse order, so the tab goes first and never outlives
    // either of them.
    ZCSetupWnd m_Wnd;
    ZCRefreshSignal m_Signal;
    std::unique_ptr<ZCSetupTab> m_pTab;
    ZCFakeInventoryPage* m_pInventory = nullptr;
    ZCFakeSettingsPage* m_pSettings[3] = {};
};

TEST_F(SetupTabTest, SelectingAPageLogsShowsItAndReportsItToTheSurfaces)
{
    struct Case
    {
        int id;
        const char* logged;  // null: nothing logged
    };
    // The rows build on each other: the third repeats the id of the second to make it the current
    // page again, so reordering them changes what is tested.
    const Case cases[] = {
        {2, "Setup: select Unknown"},
        {1, "Setup: select Settings"},
        {1, nullptr},  // the current page again: no log, but shown and reported again
        {0, "Setup: select Inventory"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each row. With a shared one, the line logged by the second row would
        // still be found when the third expects none.
        ZCLogCapture log(7);
        // Taken before the call, so that the check below proves exactly one event per selection,
        // the repeated one included.
        const size_t before = m_Wnd.m_Events.size();
        m_pTab->OnSubViewChanged(c.id);
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << c.id;
        else
            EXPECT_FALSE(log.Contains("Setup: select")) << c.id;
        EXPECT_EQ(VisiblePages(), std::vector<int>{c.id});
        EXPECT_EQ(m_pTab->GetCurrentSubView(), c.id);
        EXPECT_EQ(m_pTab->GetCurrentSubViewValue(), static_cast<double>(c.id));
        ASSERT_EQ(m_Wnd.m_Events.size(), before + 1) << c.id;
        const ZSSurfaceEvent& event = m_Wnd.m_Events.back();
        EXPECT_EQ(event.m_Size, 72u);
        EXPECT_EQ(event.m_ControlID.m_ViewID.m_View, 5);
        EXPECT_EQ(event.m_ControlID.m_ViewID.m_SubView, 0xFFFF);
        // Only the first path element is used and the rest hold 0xFFFF. The selected page travels
        // as a double in m_Value, so id 2 arrives as 2.0 while m_IntValue stays 0.
        EXPECT_EQ(event.m_ControlID.m_Path[0], 2);
        for (int i = 1; i < ZSSurfaceControlID::kPathLength; ++i)
            EXPECT_EQ(event.m_ControlID.m_Path[i], 0xFFFF) << i;
        EXPECT_EQ(event.m_ValueType, 0xFFFF);
        EXPECT_EQ(event.m_IntValue, 0u);
        EXPECT_EQ(event.m_Value, static_cast<double>(c.id));
        EXPECT_EQ(event.m_ExtraValue, 0.0);
    }
}

// Goes through a real mouse click instead of calling OnSubViewChanged(). The fixture connects
// nothing between selector and tab, so this also covers the wiring the tab does itself.
TEST_F(SetupTabTest, TheSelectorButtonsSwitchThePages)
{
    ShowTab();
    QAbstractButton* ui = m_pTab->GetSubViewSelector()->Button(2);
    ASSERT_NE(ui, nullptr);
    QTest::mouseClick(ui, Qt::LeftButton);
    EXPECT_EQ(VisiblePages(), std::vector<int>{2});
    EXPECT_EQ(m_pTab->GetCheckedSubViewId(), 2);
}

TEST_F(SetupTabTest, TheQuitIdReportsFifteenAndQuits)
{
    // The id becomes the current one and is reported like a page, although no page belongs to it;
    // the quit request follows that same call.
    m_pTab->OnSubViewChanged(ZCSetupTab::kQuitId);
    EXPECT_EQ(m_pTab->GetCurrentSubView(), 15);
    ASSERT_EQ(m_Wnd.m_Events.size(), 1u);
    EXPECT_EQ(m_Wnd.m_Events[0].m_Value, 15.0);
    EXPECT_EQ(m_Wnd.m_Quits, 1);
    // The pages stay as they were.
    EXPECT_EQ(VisiblePages(), std::vector<int>{0});
}

TEST_F(SetupTabTest, RefreshRunsOnlyOnTheVisibleCurrentPage)
{
    ShowTab();
    // Drops whatever was sent while the tab was being shown, so the count of one below belongs to
    // the refresh alone.
    m_Wnd.m_Events.clear();
    emit m_Signal.refreshView();
    EXPECT_EQ(m_pInventory->m_PageRefreshes, 1);
    EXPECT_EQ(m_Wnd.m_Events.size(), 1u);

    // A failing page refresh is returned and not reported.
    m_pInventory->m_RefreshResult = -5;
    // The event count stays at the one from the successful refresh above, which shows that the
    // failed one sent nothing.
    EXPECT_EQ(m_pTab->RefreshView(), -5);
    EXPECT_EQ(m_Wnd.m_Events.size(), 1u);

    // A current id without a page: logged, nothing sent.
    m_pTab->OnSubViewChanged(9);
    m_Wnd.m_Events.clear();
    // Started after the switch to 9, so the message found below comes from RefreshView() and not
    // from selecting the id.
    ZCLogCapture log(7);
    EXPECT_EQ(m_pTab->RefreshView(), 0);
    EXPECT_TRUE(log.Contains("Can't find current page"));
    EXPECT_TRUE(m_Wnd.m_Events.empty());

    // A current page that is hidden is left alone.
    m_pTab->hide();
    // Page 1 becomes current, but its parent is hidden, so it is not visible on screen and its
    // refresh count must stay 0.
    m_pTab->OnSubViewChanged(1);
    m_Wnd.m_Events.clear();
    EXPECT_EQ(m_pTab->RefreshView(), 0);
    EXPECT_EQ(m_pSettings[1]->m_Refreshes, 0);
    EXPECT_TRUE(m_Wnd.m_Events.empty());
}

TEST_F(SetupTabTest, ShowSystemInventoryClicksAtOnceAndOnlyWhileShown)
{
    m_pTab->OnSubViewChanged(2);
    // Puts the selector in step with the page, so that going to the inventory is a real change for
    // both.
    m_pTab->GetSubViewSelector()->SetCheckedId(2);
    m_pTab->ShowSystemInventory();
    // Gives anything posted a chance to run; otherwise the unchanged page could just mean that a
    // click was still waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(VisiblePages(), std::vector<int>{2});

    ShowTab();
    m_pTab->ShowSystemInventory();
    // The page shows when the call returns: the caller acts on what the road delivered, and nothing
    // of it is left for later.
    EXPECT_EQ(m_pTab->GetCurrentSubView(), 0);
    EXPECT_EQ(VisiblePages(), std::vector<int>{0});
    EXPECT_EQ(m_pTab->GetCheckedSubViewId(), 0);
}

// Makes a rename record: the key goes to m_DeviceName and the new name to m_ShortName, and they
// reach SetDeviceTileText() in that order.
std::unique_ptr<tqMixerNS::ZSMixerParamVNDeviceName> DeviceName(const char* key, const char* name)
{
    auto record = std::make_unique<tqMixerNS::ZSMixerParamVNDeviceName>();
    record->m_DeviceName.assign(key);
    record->m_ShortName.assign(name);
    return record;
}

TEST_F(SetupTabTest, DeviceNameNotificationsRenameOnlyWhileTheInventoryShows)
{
    auto record = DeviceName("00:1d:c1:0a:ff:02", "Stage Left");
    // Hidden: nothing changes.
    m_pTab->NotifyView_MixerNotification(record.get(), 6);
    EXPECT_TRUE(m_pInventory->m_Renames.empty());

    ShowTab();
    // As the notification road hands it over.
    ZCGUICustomEvent event(ZCGUICustomEvent::eKindDeviceName, 5, ZCGUICustomEvent::eTypeMixerStruct);
    ASSERT_EQ(event.SetMixerBasicStruct(*record), 0);
    // sendEvent() delivers synchronously and leaves ownership with the caller, so the event may
    // live on the stack and the rename can be checked on the next line.
    QCoreApplication::sendEvent(m_pTab.get(), &event);
    ASSERT_EQ(m_pInventory->m_Renames.size(), 1u);
    EXPECT_EQ(m_pInventory->m_Renames[0].first, QStringLiteral("00:1d:c1:0a:ff:02"));
    EXPECT_EQ(m_pInventory->m_Renames[0].second, QStringLiteral("Stage Left"));

    // The full inventory parameter refreshes; other parameters do nothing.
    tqMixerNS::ZSMixerParam full(tqMixerNS::eMixerParamType_FullInventory);
    m_pTab->NotifyView_MixerNotification(&full, 0);
    EXPECT_EQ(m_pInventory->m_SystemRefreshes, 1);
    tqMixerNS::ZSMixerParam other(tqMixerNS::eMixerParamType_SysInvSRMode);
    m_pTab->NotifyView_MixerNotification(&other, 0);
    EXPECT_EQ(m_pInventory->m_SystemRefreshes, 1);

    // On another page of the tab the inventory is hidden again.
    m_pTab->OnSubViewChanged(1);
    // Both calls would act if the inventory were showing. The expected counts are 1 and not 0
    // because they carry over from the steps above.
    m_pTab->NotifyView_MixerNotification(record.get(), 6);
    m_pTab->HandleInventoryCode(6);
    EXPECT_EQ(m_pInventory->m_Renames.size(), 1u);
    EXPECT_EQ(m_pInventory->m_SystemRefreshes, 1);
}

TEST_F(SetupTabTest, ControlNotificationsReadTheirTextsWithinTheRecord)
{
    ShowTab();
    tqMixerNS::ZSMixerControl control;
    // The record is filled through raw bytes, so the test depends on its layout: the name takes
    // bytes 68 to 195, which is 196 - 68 = 128 characters, and the key runs from 196 to the end.
    // Bytes before 68 keep what the constructor put there. Moving either field means changing
    // these offsets.
    char* bytes = reinterpret_cast<char*>(&control);
    // Neither text ends with a zero: each is read to the end of its field only.
    std::memset(bytes + 68, 'N', 196 - 68);
    std::memset(bytes + 196, 'K', sizeof(control) - 196);
    m_pTab->NotifyView_MixerNotification(&control, 6);
    ASSERT_EQ(m_pInventory->m_Renames.size(), 1u);
    EXPECT_EQ(m_pInventory->m_Renames[0].second, QString(128, QLatin1Char('N')));
    EXPECT_EQ(m_pInventory->m_Renames[0].first.size(), static_cast<int>(sizeof(control)) - 196);
    // An N in the key would mean that reading had started inside the name field.
    EXPECT_FALSE(m_pInventory->m_Renames[0].first.contains(QLatin1Char('N')));

    // A record that claims to end before the key holds no rename.
    control.m_Size = 100;
    m_pTab->NotifyView_MixerNotification(&control, 6);
    EXPECT_EQ(m_pInventory->m_Renames.size(), 1u);

    // Code 4 refreshes; other codes and the inventory code other than 6 do nothing.
    control.m_Size = sizeof(control);
    for (int code : {4, 5, 7})
        m_pTab->NotifyView_MixerNotification(&control, code);
    // The same number means different things on the two entry points. In a control notification 6
    // renames and 4 refreshes; here 6 refreshes and 4 does nothing. The count is thus 1 after the
    // loop and this call, and 2 after the next.
    m_pTab->HandleInventoryCode(4);
    EXPECT_EQ(m_pInventory->m_SystemRefreshes, 1);
    m_pTab->HandleInventoryCode(6);
    EXPECT_EQ(m_pInventory->m_SystemRefreshes, 2);
}

// Makes a record for one sub view. The marker sits in the first path element, the one the fake
// settings page stores, so each delivery can be traced to its call.
std::unique_ptr<ZSSurfaceControlInfo> Info(uint16_t subView, uint16_t marker)
{
    auto info = std::make_unique<ZSSurfaceControlInfo>();
    info->m_ControlID.m_ViewID.m_View = 5;
    info->m_ControlID.m_ViewID.m_SubView = subView;
    info->m_ControlID.m_Path[0] = marker;
    return info;
}

TEST_F(SetupTabTest, TheRoadsSurfaceInformationReachesItsSettingsPageAtOnceOnlyWhileShown)
{
    // Delivered while hidden: dropped.
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo(Info(1, 10).get(), 0), 0);
    EXPECT_TRUE(m_pSettings[1]->m_Infos.empty());

    // The road delivers on the GUI thread: the page has it before the call returns, and nothing
    // is posted again.
    ShowTab();
    // Sub views 1 and 2 have settings pages; 3 has no page and 0 is the inventory, so markers 13
    // and 14 must turn up nowhere. Comparing whole lists below also catches a record delivered
    // twice or to the wrong page.
    for (auto [subView, marker] : {std::pair<uint16_t, uint16_t>{1, 11}, {2, 12}, {3, 13}, {0, 14}})
        m_pTab->NotifyView_SurfaceCInfo(Info(subView, marker).get(), 0);
    EXPECT_EQ(m_pSettings[1]->m_Infos, std::vector<uint16_t>{11});
    EXPECT_EQ(m_pSettings[2]->m_Infos, std::vector<uint16_t>{12});
    // Delivered directly, the page's answer comes back.
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo(Info(2, 15).get(), 1), 7);
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo(Info(3, 16).get(), 1), 0);
}

TEST_F(SetupTabTest, ControlMapsAreBuiltOnBothSettingsPagesAndTheRightPanelToggles)
{
    m_pTab->BuildSettingsControlMaps();
    EXPECT_EQ(m_pSettings[1]->m_Builds, 1);
    EXPECT_EQ(m_pSettings[2]->m_Builds, 1);
    // The two getters are tied to page ids: 1 is the mixer settings page and 2 the UI settings
    // page.
    EXPECT_EQ(m_pTab->GetMixerSettingsPage(), m_pSettings[1]);
    EXPECT_EQ(m_pTab->GetUISettingsPage(), m_pSettings[2]);

    auto* button = new QPushButton(QStringLiteral("R"));
    button->setCheckable(true);
    // In an exclusive group, clicking the checked button leaves it checked, so the second click
    // below could not switch it off.
    m_pTab->GetRightPanelSelector()->SetExclusive(false);
    m_pTab->GetRightPanelSelector()->AddButton(button, 3, 0);
    m_pTab->OnRightPanelButtonClicked(3);
    EXPECT_TRUE(button->isChecked());
    m_pTab->OnRightPanelButtonClicked(3);
    EXPECT_FALSE(button->isChecked());
    m_pTab->OnRightPanelButtonClicked(4);  // no such button: nothing happens
}

TEST_F(SetupTabTest, ShowingTheTabClearsTheCurrentChannelName)
{
    ShowTab();
    // The window fake counts the calls and ignores the text, so this pins a single update for
    // showing the tab once.
    EXPECT_EQ(m_Wnd.m_NameUpdates, 1);
}

}  // namespace
