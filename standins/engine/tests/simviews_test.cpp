// The console's view answers: a tab view reported as shown is answered once, from the notification
// thread's delivery, with the view-change-finished information; other events and views are not;
// the application-view request is answered with the view shown.
#include "simviews.h"

#include "zcnullappclient.h"
#include "zctx_app_interface.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the surface information the console hands over.
class RecordingClient : public ZCNullAppClient
{
public:
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        // The family tells what the untyped payload points at, so the cast is valid only after
        // this check. The information is copied, so the test can read it once the delivery has
        // returned.
        if (n->m_Family == ZSNotificationWrapper::eFamilySurfaceControlInfo)
            m_Infos.push_back(*static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload));
        return 0;
    }

    std::vector<ZSSurfaceControlInfo> m_Infos;
};

// Builds the event for one view; the view number goes both into the view ID and into the third
// path element. With id1 = 0 the path no longer names a view display, which is how the last row
// below gets its "another event".
ZSSurfaceEvent ViewDisplay(uint16_t view, double value, uint16_t id1 = 1)
{
    ZSSurfaceEvent e;
    e.m_ControlID.m_ViewID.m_View = view;
    e.m_ControlID.m_ViewID.m_SubView = 0xFFFF;
    const uint16_t path[5] = {id1, 0, view, 0xFFFF, 0xFFFF};
    std::copy(path, path + 5, e.m_ControlID.m_Path);
    e.m_Value = value;
    return e;
}

TEST(SimViews, TabViewsShownAreAnsweredOnTheNotificationRoad)
{
    SimViews_Reset();
    struct Row
    {
        ZSSurfaceEvent event;
        bool isViewDisplay;
        bool answered;
    } rows[] = {
        {ViewDisplay(3, 1.0), true, true},      {ViewDisplay(0, 0.0), true, false},  // "not shown"
        {ViewDisplay(5, 1.0), true, true},      {ViewDisplay(7, 1.0), true, false},  // no tab page
        {ViewDisplay(2, 1.0, 0), false, false},                                      // another event
    };
    for (const Row& row : rows)
    {
        std::vector<std::function<void(ZCTx_App_Interface*)>> queued;
        // The callback only stores the function, so the test can count the answers before it runs
        // one itself against the recording client.
        const bool handled = SimViews_OnSurfaceEvent(
            row.event, [&](std::function<void(ZCTx_App_Interface*)> fn) { queued.push_back(std::move(fn)); });
        // Handled and answered differ: view 0 with value 0.0 and view 7 are both taken as view
        // displays, yet queue nothing.
        EXPECT_EQ(handled, row.isViewDisplay);
        ASSERT_EQ(queued.size(), row.answered ? 1u : 0u);
        if (!row.answered)
            continue;
        RecordingClient client;
        queued[0](&client);
        ASSERT_EQ(client.m_Infos.size(), 1u);
        const ZSSurfaceControlInfo& info = client.m_Infos[0];
        EXPECT_EQ(info.m_ControlID.m_ViewID.m_View, row.event.m_ControlID.m_ViewID.m_View);
        // The answer has its own path start, 0 then 4, where the event's was 1 then 0.
        EXPECT_EQ(info.m_ControlID.m_Path[0], 0);
        EXPECT_EQ(info.m_ControlID.m_Path[1], 4);
    }
    // The rows run in order on shared state: 3, then 5 are shown, and the later events for 7 and 2
    // leave 5 in place.
    EXPECT_EQ(SimViews_CurrentView(), 5);
}

TEST(SimViews, TheApplicationViewRequestGetsTheViewShown)
{
    SimViews_Reset();
    std::vector<std::pair<int, int>> notified;
    auto notify = [&](int type, int value) { notified.emplace_back(type, value); };
    tqMixerNS::ZSMixerParam request(tqMixerNS::eMixerParamType_AppView);
    request.m_Value = -1;
    EXPECT_TRUE(SimViews_OnParamSet(request, notify));
    // The answer is dropped undelivered, yet the next request reports 4, so the view is recorded
    // while the event is handled.
    SimViews_OnSurfaceEvent(ViewDisplay(4, 1.0), [](std::function<void(ZCTx_App_Interface*)>) {});
    EXPECT_TRUE(SimViews_OnParamSet(request, notify));
    request.m_Value = 2;  // a write of a view is not a request
    EXPECT_FALSE(SimViews_OnParamSet(request, notify));
    tqMixerNS::ZSMixerParam other(tqMixerNS::eMixerParamType_MixerSettingTempo);
    other.m_Value = -1;
    EXPECT_FALSE(SimViews_OnParamSet(other, notify));
    // After the reset the first request gives view 0; the two refused calls add no entry.
    const std::vector<std::pair<int, int>> expected{{7021, 0}, {7021, 4}};
    EXPECT_EQ(notified, expected);
}

}  // namespace
