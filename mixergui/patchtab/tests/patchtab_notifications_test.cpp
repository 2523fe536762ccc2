// The PATCH page following the engine: notifications handed over on another thread are applied as
// copies on the page's own thread, the cache of track descriptions is kept field by field with its
// index checks, device colours are counted, the sub-view mirror, the mixer controls of the grid,
// and device buttons addressed by id; and what the page keeps of the user's own choices: the scroll
// positions of each sub view, the last selected device, the column panel under internal routing.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "ipatchtab.h"
#include "patchtestsupport.h"
#include "zcscrollablebtnpanel.h"
#include "zlogcapture.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"

using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// Stands in for the mixer's main window and engine: the page under test asks it for palettes,
// track handles and assigned devices. A test sets `assigned` before it makes the page act, and
// reads `viewModes` afterwards to see which sub views were reported.
class ZCPatchTabWnd : public ZCPatchTestWnd
{
public:
    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override
    {
        // The type number says which derived struct the caller passed, so the downcast holds only
        // inside this branch. Other requests fall through to the base window.
        if (param->m_Type == 7045)
        {
            auto* palette = static_cast<tqMixerNS::ZSMixerParamColorPalette*>(param);
            palette->m_Count = 2;
            // Filled at array place 1, yet the colour test reaches it with the value 2.0 and
            // expects 0x123456: colour numbers count from 1 there, and the value 0 gives colour 0.
            palette->m_Colors[1].m_Red = 0x12;
            palette->m_Colors[1].m_Green = 0x34;
            palette->m_Colors[1].m_Blue = 0x56;
            return 0;
        }
        return ZCPatchTestWnd::GetMixerParam(param);
    }
    // Eight handles to a bank: bank 1, index 2 gives 10. A negative bank gives -1, the handle of a
    // device that gets no button.
    int GetIOTrackHandleByBankAndIndex(int bank, int index) override { return bank < 0 ? -1 : bank * 8 + index; }
    int GetAssignedVNDevicesTrackTypeList(QList<int>& list) override
    {
        list = assigned;
        return 0;
    }
    // Keeps the reports in call order, so a test can check the last one, an exact list, or, after
    // a clear(), that none came.
    int IOViewModeWasChanged(int subView) override
    {
        viewModes.push_back(subView);
        return 0;
    }
    QList<int> assigned;
    std::vector<int> viewModes;
};

// A track list of the patch view: the strips, as the engine sends them for a sub view.
std::unique_ptr<ZSSurfaceCInfoPatchView> TrackList(uint16_t subView,
                                                   std::initializer_list<ZSPatchViewTrackDescription> strips,
                                                   uint16_t third = 0, double value = 0.0)
{
    // Builds the two kinds of notification that carry strips. With `third` at 0 it is a whole
    // track list; the values 6 to 9 name one field to update, and `value` is then the index of the
    // strip within its group.
    auto list = std::make_unique<ZSSurfaceCInfoPatchView>();
    list->m_ControlID.m_ViewID = ZSSurfaceViewID(4, subView);
    list->m_ControlID.m_Path[0] = 1;
    list->m_ControlID.m_Path[1] = 1;
    list->m_ControlID.m_Path[2] = third;
    list->m_Value = value;
    list->m_Tracks = strips;
    return list;
}

ZSSurfaceControlInfo PlainInfo(uint16_t subView, uint16_t first, uint16_t second, uint16_t third, double value)
{
    // The same address as in TrackList but with a free path and no strips, for notifications told
    // wholly by their path, value and text: 4 as the second step is a device colour, 5 the
    // sub-view mirror, 6 a text change.
    ZSSurfaceControlInfo info;
    info.m_ControlID.m_ViewID = ZSSurfaceViewID(4, subView);
    info.m_ControlID.m_Path[0] = first;
    info.m_ControlID.m_Path[1] = second;
    info.m_ControlID.m_Path[2] = third;
    info.m_Value = value;
    return info;
}

ZSPatchViewTrackDescription Strip(uint16_t type, uint16_t index, int32_t autoManual, int32_t link = 0)
{
    // Sets just the two fields that the update tests count, so that a cache filled with zeros here
    // shows any later change as a one. The name is "Strip " and the index, whatever the type.
    ZSPatchViewTrackDescription strip = MakeStrip(type, index, ("Strip " + std::to_string(index)).c_str());
    PatchTrack::AutoManual(strip) = autoManual;
    PatchTrack::Link(strip) = link;
    return strip;
}

class PatchTabNotifications : public ::testing::Test
{
protected:
    // A new page for each test, so no cache, selection or colour count is carried from one test to
    // the next.
    void SetUp() override { m_pTab = BuildPatchTab(&m_Wnd); }

    // Hands a notification over as the main window's road does, on the GUI thread. Nothing is
    // posted again: the page has applied it when this returns.
    void HandOver(const ZSSurfaceControlInfo& info)
    {
        // The same kind, 0, is passed for track lists, field updates and renames alike, so what
        // the page does with one must follow from the info itself. Tests that expect an error code
        // call NotifyView_SurfaceCInfo directly, as this helper demands 0.
        EXPECT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(&info, 0));
        EXPECT_EQ(0, PostedToThePage());
    }
    // Events waiting for the page: none, as it posts nothing to itself.
    int PostedToThePage()
    {
        // Watches the page while its queue is emptied. Qt calls an event filter before the
        // receiver sees the event, so whatever is waiting gets counted here first.
        struct Counter : QObject
        {
            int m_Count = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                // Adds one for a custom event. Qt's own event types lie below QEvent::User, so a
                // posted layout or paint request does not count as the page's own posting.
                m_Count += event->type() >= QEvent::User;
                // False lets the event go on to the page, so that counting does not alter what the
                // page does.
                return false;
            }
        } counter;
        m_pTab->installEventFilter(&counter);
        // Delivers what is queued for this one receiver, at once; the 0 stands for all event
        // types. Events for other objects stay in the queue.
        QCoreApplication::sendPostedEvents(m_pTab.get(), 0);
        m_pTab->removeEventFilter(&counter);
        return counter.m_Count;
    }

    // Makes a track list of the latency groups (18) and of the link groups (10) the cache.
    void FillCache()
    {
        // Gives group 18 three strips and group 10 one, with the counted fields at 0. The index
        // tests rest on these sizes: 2 is the last valid index of group 18 and 3 the first one
        // refused.
        const auto list = TrackList(0, {Strip(18, 0, 0), Strip(18, 1, 0), Strip(18, 2, 0), Strip(10, 0, 0, 0)});
        // In a helper, a failed ASSERT leaves the helper only; the calling test runs on, with the
        // cache as it was.
        ASSERT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(list.get(), IPatchTab::eKindTrackList));
    }

    // Refers into the page's own map, so fetch it again after a track list has replaced the cache.
    // A group or index that is not there throws from at(), which fails the test and does not add
    // an entry.
    const ZSPatchViewTrackDescription& Cached(uint16_t group, std::size_t index)
    {
        return m_pTab->TrackDescriptions().at(group).at(index);
    }

    // Declared before the page because members are destroyed in reverse order: the page holds a
    // pointer to this window and must go first.
    ZCPatchTabWnd m_Wnd;
    std::unique_ptr<ZCPatchTab_KQ4> m_pTab;
};

TEST_F(PatchTabNotifications, ANullInfoIsRefused)
{
    // The capture has to exist before the call whose log line it is to hold.
    ZCLogCapture log;
    EXPECT_EQ(-4003, m_pTab->NotifyView_SurfaceCInfo(nullptr, 0));
    EXPECT_TRUE(log.Contains("pSurfaceCInfo is NULL"));
}

TEST_F(PatchTabNotifications, AHandedOverTrackListIsAppliedAtOnceAndKeptAsACopy)
{
    auto list = TrackList(0, {Strip(2, 0, 0), Strip(2, 1, 0), Strip(4, 0, 0)});
    HandOver(*list);
    // The road's copy may go at once.
    list.reset();
    // Read after the list has been freed, so a page that had kept the pointer would not find the
    // strips here. Two strips of type 2 and one of type 4 make two groups.
    ASSERT_EQ(2u, m_pTab->TrackDescriptions().size());
    EXPECT_EQ(2u, m_pTab->TrackDescriptions().at(2).size());
    EXPECT_STREQ("Strip 1", Cached(2, 1).m_Name);
    EXPECT_EQ(ZSStripID(4, 0), Cached(4, 0).m_StripID);
    EXPECT_EQ(0, m_pTab->GetMatrixManager()->GetCurrentSubView());
}

TEST_F(PatchTabNotifications, AFieldUpdateHandedOverAfterATrackListIsAppliedAfterIt)
{
    // The engine's order is the page's order: the update must not go to the cache the list replaces.
    const auto list = TrackList(0, {Strip(18, 0, 0), Strip(18, 1, 0)});
    // Names field 6 at index 1 and carries the value 1 there. Applied after the list, it turns the
    // cached 0 into 1; applied before it, the list's own 0 would be what remains.
    const auto update = TrackList(0, {Strip(18, 0, 0), Strip(18, 1, 1)}, 6, 1.0);
    HandOver(*list);
    HandOver(*update);
    EXPECT_EQ(1, PatchTrack::AutoManual(Cached(18, 1)));
}

TEST_F(PatchTabNotifications, ADeviceToDeviceTrackListKeepsTheCacheButTakesTheSubView)
{
    FillCache();
    // The click only asks for sub view 6. The sub view becomes the current one with the engine's
    // track list, which is why the requested and the current one are checked separately.
    m_pTab->OnMainSelectorPanelBtnClicked(3);
    ASSERT_EQ(6, m_pTab->GetRequestedSubView());
    // An empty list would wipe the three latency strips if it were stored like the others. For sub
    // view 6 the cache must stay as it is while the page and the grid both change their sub view.
    const auto list = TrackList(6, {});
    EXPECT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(list.get(), IPatchTab::eKindTrackList));
    EXPECT_EQ(6, m_pTab->GetCurrentSubView());
    EXPECT_EQ(6, m_pTab->GetMatrixManager()->GetCurrentSubView());
    EXPECT_EQ(3u, m_pTab->TrackDescriptions().at(18).size());
}

TEST_F(PatchTabNotifications, EventsArrivingWhileThePageIsHiddenAreDropped)
{
    // The notification still returns 0 while the page is hidden: dropping it is no error. Showing
    // the page again must not bring it back, so both the queue and the cache are looked at
    // afterwards.
    m_pTab->SetShown(false);
    const auto list = TrackList(0, {Strip(2, 0, 0)});
    EXPECT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(list.get(), 0));
    m_pTab->SetShown(true);
    EXPECT_EQ(0, PostedToThePage());
    EXPECT_TRUE(m_pTab->TrackDescriptions().empty());
}

TEST_F(PatchTabNotifications, SingleFieldUpdatesCheckTheirGroupAndIndex)
{
    struct Row
    {
        const char* what;
        uint16_t third;       // the kind of field
        double index;         // the notification's value
        std::size_t carried;  // descriptions the notification carries
        int result;
        const char* log;  // nullptr: no log line
        uint16_t group;   // where the change shows (when result is 0)
    };
    // Two limits are told apart. Index 3 comes with four descriptions, so the cache's size of
    // three is what refuses it, with a log line; index 2 with only two carried is refused for the
    // notification's sake, without one. The value is a double: 2.9 becomes 2, while 1e300 fits no
    // integer and so must be refused before it is converted.
    const Row rows[] = {
        {"auto/manual at index 2 of 3", 6, 2.0, 3, 0, nullptr, 18},
        {"auto/manual at index 2.9 truncates", 6, 2.9, 3, 0, nullptr, 18},
        {"auto/manual at index 3 of 3", 6, 3.0, 4, -1, "Index illegal", 0},
        {"a negative index", 7, -1.0, 3, -1, "Index illegal", 0},
        {"a huge index", 8, 1e300, 3, -1, "Index illegal", 0},
        {"an index the notification does not carry", 6, 2.0, 2, -1, nullptr, 0},
        {"link reads group 10", 9, 0.0, 1, 0, nullptr, 10},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Filled again for each row, so that the count of changed fields below starts from zero.
        FillCache();
        auto update = TrackList(0, {});
        for (std::size_t i = 0; i < row.carried; ++i)
        {
            // Each carried strip differs from the cache in all four counted fields. A page that
            // copied the whole description and not just the named field would raise the count to
            // 4, where 1 is expected.
            ZSPatchViewTrackDescription changed = Strip(18, static_cast<uint16_t>(i), 1, 1);
            PatchTrack::DelayUnit(changed) = 4;
            PatchTrack::Latency(changed) = 1;
            update->m_Tracks.push_back(changed);
        }
        update->m_ControlID.m_Path[2] = row.third;
        update->m_Value = row.index;
        // One capture per row, so a line logged for one index cannot satisfy the check of the
        // next.
        ZCLogCapture log;
        EXPECT_EQ(row.result, m_pTab->NotifyView_SurfaceCInfo(update.get(), IPatchTab::eKindFieldUpdate));
        if (row.log)
        {
            EXPECT_TRUE(log.Contains(row.log));
        }
        // Which field changed, and only there.
        int changedFields = 0;
        // Walks every group, not just the one addressed, so a change written to the wrong strip or
        // group shows as well. An accepted update must sum to 1 and a refused one to 0.
        for (const auto& group : m_pTab->TrackDescriptions())
            for (const ZSPatchViewTrackDescription& t : group.second)
                changedFields += PatchTrack::AutoManual(t) + (PatchTrack::DelayUnit(t) == 4) + PatchTrack::Latency(t) +
                                 PatchTrack::Link(t);
        EXPECT_EQ(row.result == 0 ? 1 : 0, changedFields);
        if (row.result == 0 && row.group == 18)
        {
            EXPECT_EQ(1, PatchTrack::AutoManual(Cached(18, 2)));
        }
        if (row.result == 0 && row.group == 10)
        {
            EXPECT_EQ(1, PatchTrack::Link(Cached(10, 0)));
        }
    }
}

TEST_F(PatchTabNotifications, AFieldUpdateForAMissingGroupChangesNothing)
{
    const auto list = TrackList(0, {Strip(2, 0, 0)});
    ASSERT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(list.get(), IPatchTab::eKindTrackList));
    const auto update = TrackList(0, {Strip(18, 0, 1)}, 6, 0.0);
    ZCLogCapture log;
    EXPECT_EQ(-1, m_pTab->NotifyView_SurfaceCInfo(update.get(), IPatchTab::eKindFieldUpdate));
    EXPECT_TRUE(log.Contains("Element not found on map"));
    // The lookup must not create the group: reading a std::map with operator[] would leave an
    // empty entry for 18 behind.
    EXPECT_EQ(0u, m_pTab->TrackDescriptions().count(18));
}

TEST_F(PatchTabNotifications, ATextChangeRenamesTheCachedStripOfItsType)
{
    FillCache();
    // Here the first path step is the strip type and the value its index, so this renames strip 1
    // of group 18.
    ZSSurfaceControlInfo rename = PlainInfo(0, 18, 6, 0, 1.0);
    // Fills all but the last byte, which is left to end the text. The longest name has to arrive
    // whole, 127 characters, and still be terminated in the cache.
    std::memset(rename.m_Text, 'x', sizeof rename.m_Text - 1);
    HandOver(rename);
    EXPECT_EQ(127u, std::strlen(Cached(18, 1).m_Name));
    EXPECT_STREQ("Strip 0", Cached(18, 0).m_Name);

    ZCLogCapture log;
    ZSSurfaceControlInfo missing = PlainInfo(0, 7, 6, 0, 0.0);
    EXPECT_EQ(-1, m_pTab->NotifyView_SurfaceCInfo(&missing, IPatchTab::eKindFieldUpdate));
    EXPECT_TRUE(
        log.Contains("IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_TextChange: Element not found on map"));
}

TEST_F(PatchTabNotifications, DeviceColoursAreCountedUntilEveryColumnHasOne)
{
    // The grid keys a device's colour by the device record's name, UTF-8 as the console keeps it.
    const std::vector<ZSSelectorBtn> devices = {
        ZSSelectorBtn("1. Box A", "", "", true, 0, 0),
        ZSSelectorBtn(QString::fromUtf8("2. B\xc3\xbchne B"), "", "", true, 1, 1)};
    // The same devices stand on both axes, since one colour notification has to update the row
    // button and the column button of the device.
    m_pTab->AddMainViewToRowSelectorBtnsMapEntry(3, devices);
    m_pTab->AddMainViewToColSelectorBtnsMapEntry(3, devices);
    QSignalSpy refresh(m_pTab.get(), &IPatchTab::RefreshMatrix);
    QSignalSpy rows(m_pTab.get(), &IPatchTab::RefreshRowColorBtns);

    ZSSurfaceControlInfo colour = PlainInfo(0, 0, 4, 0, 2.0);
    colour.m_ControlID.m_Path[4] = 7;  // no device button has this handle
    EXPECT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(&colour, IPatchTab::eKindFieldUpdate));
    EXPECT_EQ(0, m_pTab->GetColorUpdateCount());
    EXPECT_EQ(0, rows.count());

    // Now the handle belongs to the second device, so one of two devices has its colour: the count
    // goes to 1, the row buttons are told, and the grid is not yet refreshed.
    colour.m_ControlID.m_Path[4] = 1;
    EXPECT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(&colour, IPatchTab::eKindFieldUpdate));
    EXPECT_EQ(1, m_pTab->GetColorUpdateCount());
    ASSERT_EQ(1, rows.count());
    EXPECT_EQ(1, rows.at(0).at(1).toInt());
    EXPECT_EQ(2, m_pTab->RowSelectorBtns().at(3).at(1).iColorIndex);
    EXPECT_EQ(2, m_pTab->ColSelectorBtns().at(3).at(1).iColorIndex);
    // The key is compared byte by byte as UTF-8. The escape \xbc ends at the h, which is no hex
    // digit; a name going on with a letter from a to f would need the literal split in two.
    ASSERT_EQ(1u, m_pTab->GetMatrixManager()->DeviceNameToColor().count("B\xc3\xbchne B"));
    EXPECT_EQ(0x123456, m_pTab->GetMatrixManager()->DeviceNameToColor().at("B\xc3\xbchne B"));
    EXPECT_EQ(0, refresh.count());

    colour.m_ControlID.m_Path[4] = 0;
    // Colour 0 counts as an answer too. With it both devices have one, so the grid is refreshed
    // once and the count starts again at 0.
    colour.m_Value = 0.0;
    EXPECT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(&colour, IPatchTab::eKindFieldUpdate));
    EXPECT_EQ(1, refresh.count());
    EXPECT_EQ(0, m_pTab->GetColorUpdateCount());
    EXPECT_EQ(0, m_pTab->GetMatrixManager()->DeviceNameToColor().at("Box A"));
}

TEST_F(PatchTabNotifications, TheSubViewMirrorNamesTheSurfaceRequest)
{
    QSignalSpy mirror(m_pTab.get(), &IPatchTab::handleChangeSubViewByMirror);
    // Sub view first, then the number the signal must carry. A sub view without such a number,
    // like 3, still gives a signal, with -1, so four notifications make four signals.
    const std::pair<uint16_t, int> rows[] = {{6, 12}, {8, 13}, {9, 14}, {3, -1}};
    for (const auto& row : rows)
    {
        ZSSurfaceControlInfo info = PlainInfo(row.first, 0, 5, 0, 0.0);
        HandOver(info);
    }
    ASSERT_EQ(4, mirror.count());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i].second, mirror.at(i).at(0).toInt());
}

TEST_F(PatchTabNotifications, DelayTimesReachTheCacheOnlyWhenFinalAndInsideTheGroup)
{
    FillCache();
    tqMixerNS::ZSMixerControl control;
    // Track type 21 with section 0 and control 10 addresses a delay time, and the page finds its
    // strip in group 18 of the cache by the track index.
    control.m_ControlRef.m_TrackType = 21;
    control.m_ControlRef.m_Section = 0;
    control.m_ControlRef.m_Param = 10;
    std::strcpy(control.m_Text, "12.75");
    // One buffer holds two texts: the number at its start and the unit from byte 256 on. The unit
    // decides the format, so "12.75" with "sam" is kept as "12".
    std::strcpy(control.m_Text + 256, "sam");

    struct Row
    {
        int32_t trackIndex;
        int32_t flags;
        const char* expected[3];  // the three cached delay texts afterwards
    };
    // The cache is filled once for all rows, so their order matters: the two rows that must change
    // nothing come before the one that writes.
    const Row rows[] = {
        {1, 1, {"1.50", "1.50", "1.50"}},  // still being dragged: ignored
        {3, 0, {"1.50", "1.50", "1.50"}},  // outside the group: the grid only
        {1, 0, {"1.50", "12", "1.50"}},    // samples are whole
    };
    for (const Row& row : rows)
    {
        control.m_ControlRef.m_TrackIndex = row.trackIndex;
        control.m_Extra1 = row.flags;
        m_pTab->NotifyView_MixerParam(&control);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_STREQ(row.expected[i], Cached(18, i).m_DisplayText) << row.trackIndex << "/" << row.flags;
    }
}

TEST_F(PatchTabNotifications, ADelayTimeWithoutDelayOrLatencyGroupsIsAnError)
{
    // Leaves the page with a cache that holds neither group a delay time could go to. The one
    // cached strip must keep its text, as the update may not fall back on another group.
    const auto list = TrackList(0, {Strip(2, 0, 0)});
    ASSERT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(list.get(), IPatchTab::eKindTrackList));
    tqMixerNS::ZSMixerControl control;
    control.m_ControlRef.m_TrackType = 0;
    control.m_ControlRef.m_TrackIndex = 0;
    control.m_ControlRef.m_Section = 0;
    control.m_ControlRef.m_Param = 10;
    std::strcpy(control.m_Text, "3.00");
    ZCLogCapture log;
    m_pTab->NotifyView_MixerParam(&control);
    EXPECT_TRUE(log.Contains("IPatchTab::NotifyView_DelayTime: Element not found on map"));
    EXPECT_STREQ("1.50", Cached(2, 0).m_DisplayText);
}

TEST_F(PatchTabNotifications, DeviceButtonsAreFoundByIdNotByPlace)
{
    // The second device has no track handle: it takes id 1 but has no button.
    m_Wnd.devices = {MakeTestDevice(0, 0, 0, "Box A", "00:00:00:00:00:01"),
                     MakeTestDevice(0, -1, 2, "Loose", "00:00:00:00:00:02"),
                     MakeTestDevice(0, 0, 3, "Box C", "00:00:00:00:00:03")};
    // Track handles, not places in the device list: Box A is bank 0, index 0 and Box C bank 0,
    // index 3, which gives 0 and 3.
    m_Wnd.assigned = {0, 3};
    ASSERT_EQ(0, m_pTab->OnMainSelectorPanelBtnClicked(3));
    const std::vector<ZSSelectorBtn>& buttons = m_pTab->RowSelectorBtns().at(3);
    ASSERT_EQ(2u, buttons.size());
    ASSERT_EQ(2, buttons[1].iBtnId);
    // The first assigned device is selected by default, so the click on Box C below adds to a
    // selection that is already there.
    ASSERT_EQ(std::vector<int>{0}, m_pTab->RowDeviceSelection());
    // Box C's button (id 2) selects Box C (handle 3); id 1 names no button and changes nothing.
    EXPECT_EQ(0, m_pTab->OnRowSelectorPanelButtonClicked(2));
    EXPECT_EQ((std::vector<int>{0, 3}), m_pTab->RowDeviceSelection());
    EXPECT_EQ(0, m_pTab->OnRowSelectorPanelButtonClicked(1));
    EXPECT_EQ((std::vector<int>{0, 3}), m_pTab->RowDeviceSelection());
    EXPECT_EQ(0, m_pTab->OnColumnSelectorPanelButtonClicked(2));
    EXPECT_EQ((std::vector<int>{0, 3}), m_pTab->ColDeviceSelection());
    // A click on a selected device takes it out again. Box A may go because Box C is still
    // selected.
    EXPECT_EQ(0, m_pTab->OnColumnSelectorPanelButtonClicked(0));
    EXPECT_EQ((std::vector<int>{3}), m_pTab->ColDeviceSelection());
}

TEST_F(PatchTabNotifications, MixerControlsUpdateTheGridCellsOfTheirTrack)
{
    // The direct outputs of two input channels against a stage box's outputs.
    AddTestDevice(m_Wnd, 0, 0, 0, "Box A", "00:00:00:00:00:01", MakeTable(0, 8));
    m_Wnd.assigned = {0};
    // Main button 1 takes its sub view from this button, so without it the click below would not
    // ask for sub view 3.
    m_pTab->AddMainViewToRowSelectorBtnsMapEntry(1, {ZSSelectorBtn("Direct", "", "", true, 3, -1)});
    ASSERT_EQ(0, m_pTab->OnMainSelectorPanelBtnClicked(1));
    ASSERT_EQ(3, m_pTab->GetRequestedSubView());
    const auto list = TrackList(3, {MakeStrip(2, 0, "Ch 1"), MakeStrip(2, 1, "Ch 2")});
    ASSERT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(list.get(), IPatchTab::eKindTrackList));
    const ZCMatrixManager& manager = *m_pTab->GetMatrixManager();
    ASSERT_EQ(2u, manager.RowLines().size());
    // Looks the row up anew on each call and returns its set of node pointers by value. Rows go by
    // the pair (0, strip), the same pair the mixer control's track ID gives, although the strips
    // were listed as type 2.
    const auto cells = [&](int strip) { return manager.RowLines().at(ZSMatrixLine(0, strip)).lineNodes; };
    ASSERT_STREQ("PST", cells(1).m_pDirectOutHeader->szText);

    struct Row
    {
        int32_t section;
        int32_t control;
        double value;
        const char* text;
        const char* tap;  // the second strip's cells afterwards
        const char* name;
    };
    // The rows build on one another, as the grid is not reset between them: the PSP set by the
    // second row is what the later ones must leave alone. The value 3.7 is cut to 3, not rounded
    // to 4.
    const Row rows[] = {
        {7, 19, 1.0, "", "PRE", nullptr},      // the tap
        {7, 19, 3.7, "", "PSP", nullptr},      // truncated
        {7, 18, 0.0, "", "PSP", nullptr},      // another control of the section: nothing
        {8, 0, 0.0, "Snare", "PSP", "Snare"},  // the name
        {8, 0, 0.0, "", "PSP", "Snare"},       // an empty name is no name
    };
    for (const Row& row : rows)
    {
        tqMixerNS::ZSMixerControl control;
        control.SetTrackID(tqMixerNS::ZSTrackID(0, 1));
        control.m_ControlRef.m_Section = row.section;
        control.m_ControlRef.m_Param = row.control;
        control.m_Value = row.value;
        std::strcpy(control.m_Text, row.text);
        m_pTab->NotifyView_MixerParam(&control);
        EXPECT_STREQ(row.tap, cells(1).m_pDirectOutHeader->szText) << row.section << "/" << row.control;
        if (row.name)
        {
            // Searches for the name inside the header text, as the cell may hold more than the
            // name.
            EXPECT_NE(nullptr, std::strstr(cells(1).m_pNameHeader->szText, row.name));
        }
        EXPECT_STREQ("PST", cells(0).m_pDirectOutHeader->szText) << "the other strip keeps its cells";
    }

    // A renamed row reads as a row built with that name: the same text, set in alike, on the same
    // box, whatever told the name.
    const ZSMatrixHeaderNode renamed = *cells(1).m_pNameHeader;
    // The renamed cell was copied by value first, because this list builds the rows again and the
    // old nodes cannot be counted on afterwards.
    const auto rebuilt = TrackList(3, {MakeStrip(2, 0, "Ch 1"), MakeStrip(2, 1, "Snare")});
    ASSERT_EQ(0, m_pTab->NotifyView_SurfaceCInfo(rebuilt.get(), IPatchTab::eKindTrackList));
    const ZSMatrixHeaderNode& built = *cells(1).m_pNameHeader;
    EXPECT_STREQ(built.szText, renamed.szText);
    EXPECT_EQ(built.uiBackgroundColor, renamed.uiBackgroundColor);
    EXPECT_EQ(built.bHasBackground, renamed.bHasBackground);
    EXPECT_EQ(built.uiAlignment, renamed.uiAlignment);
    EXPECT_EQ(built.uiBorderColor, renamed.uiBorderColor);
}

TEST_F(PatchTabNotifications, AnInventoryChangeWhileHiddenOnlyKeepsTheSelectionsToAssignedDevices)
{
    m_Wnd.devices = {MakeTestDevice(0, 0, 0, "Box A", "00:00:00:00:00:01"),
                     MakeTestDevice(0, 0, 3, "Box C", "00:00:00:00:00:03")};
    m_Wnd.assigned = {0, 3};
    ASSERT_EQ(0, m_pTab->OnMainSelectorPanelBtnClicked(3));
    // With both devices given handles, the button ids are 0 and 1, so this adds Box C to the
    // columns while the rows keep Box A alone.
    ASSERT_EQ(0, m_pTab->OnColumnSelectorPanelButtonClicked(1));
    ASSERT_EQ((std::vector<int>{0, 3}), m_pTab->ColDeviceSelection());
    ASSERT_EQ(std::vector<int>{0}, m_pTab->RowDeviceSelection());

    // Box A leaves the system while the page is hidden.
    m_Wnd.devices.erase(m_Wnd.devices.begin());
    m_Wnd.assigned = {3};
    // Clears the reports made by the clicks above, so that what is found later comes from the
    // inventory change.
    m_Wnd.viewModes.clear();
    m_pTab->SetShown(false);
    m_pTab->OnVNInventoryChanged();
    // The rows had only Box A selected, so dropping it would leave nothing; the remaining assigned
    // device takes its place. The columns simply lose Box A.
    EXPECT_EQ(std::vector<int>{3}, m_pTab->RowDeviceSelection());
    EXPECT_EQ(std::vector<int>{3}, m_pTab->ColDeviceSelection());
    EXPECT_EQ(2u, m_pTab->RowSelectorBtns().at(3).size()) << "the buttons wait until the page is shown";
    EXPECT_TRUE(m_Wnd.viewModes.empty());

    m_pTab->SetShown(true);
    m_pTab->OnVNInventoryChanged();
    ASSERT_EQ(1u, m_pTab->RowSelectorBtns().at(3).size());
    EXPECT_EQ(3, m_pTab->RowSelectorBtns().at(3).at(0).iTrackHandle);
    ASSERT_EQ(1u, m_pTab->ColSelectorBtns().at(3).size());
    // Exactly one report for the shown page, with the sub view it is on.
    EXPECT_EQ(std::vector<int>{6}, m_Wnd.viewModes);
}

TEST(PatchTabFirstShow, WhatAHiddenPageWasToldIsOnItsPanelsWhenTheyFirstShowAsOnPanelsMadeAtOnce)
{
    // Without a request the page starts on the inputs, so the row panel has sub-view buttons. The
    // surface's 12 leads to sub view 6, where both panels list devices and the captions come from
    // those.
    const struct
    {
        int surfaceSubView;  // -1: no request before the show
        int subView;
        const char* firstRowCaption;  // nullptr: a device's
    } cases[] = {{-1, 0, "Input\nA"}, {12, 6, nullptr}};
    for (const auto& c : cases)
    {
        // Two pages on the same engine: one makes its panels' buttons at once, the other when it shows.
        ZCPatchTabWnd wnd;
        wnd.devices = {MakeTestDevice(0, 0, 0, "Box A", "00:00:00:00:00:01"),
                       MakeTestDevice(0, 0, 3, "Box C", "00:00:00:00:00:03")};
        wnd.assigned = {0, 3};
        std::unique_ptr<ZCPatchTab_KQ4> pages[2] = {BuildPatchTab(&wnd), BuildPatchTab(&wnd)};
        // Makes the first page's buttons before it is told anything; the second page's are left
        // alone. The first one thus serves as the model for the comparison.
        for (ZCSubViewPanel* panel : {pages[0]->RowSelectorPanel(), pages[0]->ColSelectorPanel()})
            panel->ScrollableBtnPanel()->EnsureButtons();
        for (auto& page : pages)
        {
            // The inputs' sub-view buttons, the first one picked, as the page starts.
            page->AddMainViewToRowSelectorBtnsMapEntry(
                0, {ZSSelectorBtn(QStringLiteral("Input\nA"), QString(), QString(), true, 0, -1),
                    ZSSelectorBtn(QStringLiteral("Input\nB"), QString(), QString(), true, 1, -1)});
            ASSERT_EQ(0, page->RefreshRowSelectorPanel(0));
            ASSERT_EQ(0, page->SelectRowPanelButtons(0));
            // Hidden at the start; the surface may ask for a sub view before anybody opens the page.
            page->SetShown(false);
            if (c.surfaceSubView != -1)
                page->SelectMainViewBySurfaceSubview(c.surfaceSubView);
            EXPECT_EQ(c.subView, page->GetCurrentSubView());
        }
        ZCPatchTab_KQ4* lazy = pages[1].get();
        // Proves that none of the calls above made the buttons early; otherwise the comparison
        // would set two alike pages side by side.
        EXPECT_FALSE(lazy->RowSelectorPanel()->ScrollableBtnPanel()->ButtonsMade());
        EXPECT_FALSE(lazy->ColSelectorPanel()->ScrollableBtnPanel()->ButtonsMade());
        for (auto& page : pages)
            page->show();

        for (bool rows : {true, false})
        {
            ZCSubViewPanel* eagerPanel = rows ? pages[0]->RowSelectorPanel() : pages[0]->ColSelectorPanel();
            ZCScrollableBtnPanel* made = eagerPanel->ScrollableBtnPanel();
            ZCScrollableBtnPanel* view =
                (rows ? lazy->RowSelectorPanel() : lazy->ColSelectorPanel())->ScrollableBtnPanel();
            // Two is right in both cases: two input buttons or two devices in the rows, and two
            // devices in the columns.
            ASSERT_EQ(2u, view->Buttons().size()) << rows;
            ASSERT_EQ(made->Buttons().size(), view->Buttons().size());
            for (size_t i = 0; i < view->Buttons().size(); ++i)
            {
                QToolButton* button = view->Buttons()[i];
                EXPECT_TRUE(button->isVisible()) << rows << i;
                EXPECT_EQ(made->Buttons()[i]->isChecked(), button->isChecked()) << rows << i;
                // The caption is read from a label inside the button, not from the button's own
                // text.
                EXPECT_EQ(made->Buttons()[i]->findChild<QLabel*>()->text(), button->findChild<QLabel*>()->text());
            }
            EXPECT_TRUE(view->Buttons()[0]->isChecked()) << rows << ": the sub view or the first device";
            EXPECT_FALSE(view->Buttons()[1]->isChecked()) << rows;
            if (rows && c.firstRowCaption)
            {
                EXPECT_EQ(QString::fromLatin1(c.firstRowCaption), view->Buttons()[0]->findChild<QLabel*>()->text());
            }
            EXPECT_EQ(made->ButtonGroup()->exclusive(), view->ButtonGroup()->exclusive()) << rows;
        }
        // Qt puts a newly made widget at the end of the focus chain, so buttons made late would be
        // reached last by the Tab key unless the page puts them in their place.
        EXPECT_EQ(TabOrderFrom(pages[0].get()), TabOrderFrom(lazy));
    }
}

// The user's choices on the page, kept while the engine and the other main buttons come and go.
class PatchTabSelections : public PatchTabNotifications
{
protected:
    // More assigned devices than the column panel shows at once, so that it scrolls; the page's
    // sub-view buttons as the program's builder gives them.
    void AssignDevices(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The last part is the number in hex, padded to two digits: device 10 gets 0a. That
            // keeps the addresses distinct and well formed for the 24 devices of the scroll test.
            const std::string mac = QStringLiteral("00:00:00:00:01:%1").arg(i, 2, 16, QLatin1Char('0')).toStdString();
            const std::string name = "Box " + std::to_string(i);
            // Bank and index are chosen so that the handle comes out as i again: 10 gives bank 1,
            // index 2, and 1 * 8 + 2 is 10. It must match the number put in `assigned`.
            m_Wnd.devices.push_back(MakeTestDevice(0, i / 8, i % 8, name.c_str(), mac.c_str()));
            m_Wnd.assigned.push_back(i);
        }
        auto button = [](const char* caption, bool enabled, int subView) {
            return ZSSelectorBtn(QString::fromLatin1(caption), QString(), QString(), enabled, subView, -1);
        };
        m_pTab->AddMainViewToRowSelectorBtnsMapEntry(0, {button("Input\nA", true, 0), button("Input\nB", true, 1)});
        m_pTab->AddMainViewToRowSelectorBtnsMapEntry(1, {button("Direct", true, 3), button("Mix\nBusses", true, 4)});
        m_pTab->AddMainViewToRowSelectorBtnsMapEntry(2, {button("ALL", false, 5)});
        m_pTab->AddMainViewToColSelectorBtnsMapEntry(2, {button("ALL", false, 5)});
        // Comes last because the panels' buttons are made when the page first shows, and the
        // helpers below need real buttons to click.
        m_pTab->show();
    }
    // Scrolls the column panel by its down arrow, as the user does.
    void ScrollColumnsDown(int steps)
    {
        // In Qt, click() on a disabled button does nothing, so the panel may stop before `steps`
        // is reached. The test therefore checks the position after its first scroll.
        for (int i = 0; i < steps; ++i)
            m_pTab->ColSelectorPanel()->DownButton()->click();
    }
    // Clicks the button that stands for the device of this track handle in a device panel.
    void ClickDevice(bool rows, int handle)
    {
        const auto& list = (rows ? m_pTab->RowSelectorBtns() : m_pTab->ColSelectorBtns()).at(3);
        // Goes from the track handle to the button id and from there to the widget, since neither
        // a place in the list nor an id need equal the handle.
        const auto found = std::find_if(list.begin(), list.end(),
                                        [handle](const ZSSelectorBtn& b) { return b.iTrackHandle == handle; });
        ASSERT_NE(found, list.end()) << handle;
        ZCSubViewPanel* panel = rows ? m_pTab->RowSelectorPanel() : m_pTab->ColSelectorPanel();
        QAbstractButton* button = panel->ScrollableBtnPanel()->ButtonGroup()->button(found->iBtnId);
        ASSERT_NE(nullptr, button) << handle;
        // A real click, so the button's checked state changes as well as the page's selection, and
        // a test can see whether the two still agree.
        button->click();
    }
    bool DeviceChecked(bool rows, int handle)
    {
        const auto& list = (rows ? m_pTab->RowSelectorBtns() : m_pTab->ColSelectorBtns()).at(3);
        for (const ZSSelectorBtn& b : list)
        {
            if (b.iTrackHandle != handle)
                continue;
            ZCSubViewPanel* panel = rows ? m_pTab->RowSelectorPanel() : m_pTab->ColSelectorPanel();
            QAbstractButton* button = panel->ScrollableBtnPanel()->ButtonGroup()->button(b.iBtnId);
            // Gives false both for an unchecked button and for a device without a button, so a
            // check for false alone does not prove that the button exists.
            return button && button->isChecked();
        }
        return false;
    }
};

TEST_F(PatchTabSelections, EachSubViewKeepsItsColumnScrollPositionAcrossTheMainButtons)
{
    // Enough devices for the columns to scroll by the three and five steps used below.
    AssignDevices(24);
    ASSERT_EQ(0, m_pTab->OnMainSelectorPanelBtnClicked(0));
    ASSERT_EQ(0, m_pTab->GetCurrentSubView());
    ScrollColumnsDown(3);
    ASSERT_EQ(3, m_pTab->ColSelectorPanel()->GetScrollPos()) << "the panel must scroll for this test to mean much";
    EXPECT_EQ(3, m_pTab->ColScrollPositions().at(0));

    // "Input B": its own position, 0 until the user scrolls there.
    ASSERT_EQ(0, m_pTab->OnRowSelectorPanelButtonClicked(1));
    EXPECT_EQ(0, m_pTab->ColSelectorPanel()->GetScrollPos());
    // The list lives until the end of this full statement, which is long enough as the page keeps
    // copies. Scrolling is remembered under the current sub view, so Input B must become current
    // before the next scroll.
    m_pTab->NotifyView_SurfaceCInfo(TrackList(1, {}).get(), IPatchTab::eKindTrackList);
    ASSERT_EQ(1, m_pTab->GetCurrentSubView()) << "the engine's track list makes Input B current";
    ScrollColumnsDown(5);
    EXPECT_EQ(5, m_pTab->ColScrollPositions().at(1));
    EXPECT_EQ(3, m_pTab->ColScrollPositions().at(0)) << "another sub view's position is its own";

    // Away to the devices and back: "Input B" again, at its own position.
    ASSERT_EQ(0, m_pTab->OnMainSelectorPanelBtnClicked(3));
    ASSERT_EQ(0, m_pTab->OnMainSelectorPanelBtnClicked(0));
    // No track list has come since the click on the devices, so the page must have remembered by
    // itself which input sub view was last in use, and asked the engine for it again.
    EXPECT_EQ(1, m_pTab->GetCurrentSubView());
    EXPECT_EQ(1, m_Wnd.viewModes.back());
    EXPECT_EQ(5, m_pTab->ColSelectorPanel()->GetScrollPos());
    ASSERT_EQ(0, m_pTab->OnRowSelectorPanelButtonClicked(0));
    EXPECT_EQ(3, m_pTab->ColSelectorPanel()->GetScrollPos());
}

TEST_F(PatchTabSelections, TheLastSelectedDeviceStaysSelected)
{
    AssignDevices(3);
    ASSERT_EQ(0, m_pTab->OnMainSelectorPanelBtnClicked(3));
    for (bool rows : {true, false})
    {
        // `selection` refers to the page's live list and changes with each click; `first` is a
        // copy that keeps the state from before.
        const std::vector<int>& selection = rows ? m_pTab->RowDeviceSelection() : m_pTab->ColDeviceSelection();
        const std::vector<int> first = selection;
        ASSERT_EQ(1u, first.size()) << rows << ": the first device is picked when the page starts";
        // Qt has already unchecked the button by the time the page hears of the click. Refusing
        // the change therefore also means checking the button again.
        ClickDevice(rows, first[0]);
        EXPECT_EQ(first, selection) << rows << ": the only device cannot be unselected";
        EXPECT_TRUE(DeviceChecked(rows, first[0])) << rows << ": and its button shows it";

        // Picks one of the handles 0 to 2 that differs from the first device, whichever that was.
        const int other = first[0] == 2 ? 1 : 2;
        ClickDevice(rows, other);
        EXPECT_EQ((std::vector<int>{first[0], other}), selection) << rows;
        ClickDevice(rows, first[0]);
        EXPECT_EQ(std::vector<int>{other}, selection) << rows << ": with another selected, a device can go";
        EXPECT_FALSE(DeviceChecked(rows, first[0])) << rows;
        EXPECT_TRUE(DeviceChecked(rows, other)) << rows;
    }
}

TEST_F(PatchTabSelections, AllUnderInternalRoutingChangesNothing)
{
    AssignDevices(3);
    ASSERT_EQ(0, m_pTab->OnMainSelectorPanelBtnClicked(2));
    ASSERT_EQ(5, m_pTab->GetCurrentSubView());
    const std::vector<int> columns = m_pTab->ColDeviceSelection();
    const auto& buttons = m_pTab->ColSelectorBtns().at(2);
    // Found by its caption, so the test does not depend on the id that the panel gave it.
    const auto all = std::find_if(buttons.begin(), buttons.end(),
                                  [](const ZSSelectorBtn& b) { return b.strCaption == QStringLiteral("ALL"); });
    ASSERT_NE(all, buttons.end()) << "internal routing's column panel holds ALL";
    m_Wnd.viewModes.clear();
    // Calls the page's handler directly, because the button was added disabled and a click() on it
    // would not reach the page.
    EXPECT_EQ(0, m_pTab->OnColumnSelectorPanelButtonClicked(all->iBtnId));
    EXPECT_EQ(columns, m_pTab->ColDeviceSelection());
    EXPECT_EQ(5, m_pTab->GetCurrentSubView());
    EXPECT_TRUE(m_Wnd.viewModes.empty()) << "nothing is reported to the engine";
}

}  // namespace
