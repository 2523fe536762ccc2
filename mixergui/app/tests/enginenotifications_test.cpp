// The engine notification road over the simulated console: notifications built on the console's
// thread cross through the road object to recording pages, the top bar and the window's signals.
// Every row of the parameter table has a case that checks its hand-over (posted or coalesced) and
// its target; every branch of the control road has one too. Also: payloads that outlive the
// engine's own record, the bounded view-change wait and its refusal on the GUI thread, delivery
// order, surface requests, and the custom event's copies.
#include "simconsoletestsupport.h"
#include "simnotify.h"
#include "zcscripteddialogs.h"

#include "zcapiparamtraits.h"
#include "zccustomlabel.h"
#include "zcenginelink.h"
#include "zcgeneraltabpage.h"
#include "zcguicustomevent.h"
#include "zcmainwndpluginwindows.h"
#include "zcmixerapiparamtraitsregistry.h"
#include "zcmixerappmainwnd.h"
#include "zcnotificationroad.h"
#include "zcparamroadtable.h"
#include "zctestenginelink.h"
#include "zctopbar_kq.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixercommand.h"
#include "zsmixercommanddevices.h"
#include "zsmixercontrol.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamsurfacestatus.h"
#include "zsmixerparamsurfacetypes.h"
#include "zsmixerparamvnmonitoring.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

using namespace tqMixerNS;

namespace {
constexpr auto kFlush = std::chrono::seconds(10);

// What a page saw of one custom event, taken on the GUI thread at delivery.
struct ZSPageEvent
{
    int m_Kind = 0;
    int m_View = 0;
    int m_Type = 0;
    int m_StructKind = -1;
    int m_ParamType = -1;
    std::string m_Text;
    std::string m_LastText;
    int m_Seq = 0;  // the delivery's place among all pages' deliveries
};

std::atomic<int> g_DeliverySeq{0};

// A tab page that records what the road hands it.
class RecordingPage : public ZCGeneralTabPage
{
public:
    RecordingPage(uint16_t view) : ZCGeneralTabPage(QStringLiteral("page%1").arg(view), view) {}

    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int) override
    {
        if (QThread::currentThread() != thread())
            ++m_OffTheGUIThread;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_SurfaceInfos.push_back(info->m_ControlID.m_Path[0]);
        return 0;
    }
    int NotifyView_SurfaceCInfo_OnMainThread(const ZSSurfaceControlInfo* info) override
    {
        m_MainThreadInfos.push_back(info->m_InfoType);
        return 0;
    }
    void NotifyView_MixerStruct(const ZSMixerBasicStruct*, int) override {}
    int NotifyChildViews(const ZSMixerBasicStruct* record) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_Offered[record->m_Kind];
        return 0;
    }
    std::vector<ZSPageEvent> Events() const { return m_Events; }
    void Clear() { m_Events.clear(); }

    std::mutex m_Mutex;
    std::atomic<int> m_OffTheGUIThread{0};  // informations handed over on another thread
    std::map<int, int> m_Offered;
    std::vector<int> m_SurfaceInfos;
    std::vector<int> m_MainThreadInfos;

protected:
    void customEvent(QEvent* event) override
    {
        const ZCGUICustomEvent* e = ZCGUICustomEvent::FromEvent(event);
        if (!e)
            return;
        ZSPageEvent seen;
        seen.m_Seq = ++g_DeliverySeq;
        seen.m_Kind = e->GetEventKind();
        seen.m_View = e->GetViewIndex();
        seen.m_Type = e->GetNotificationType();
        if (const ZSMixerBasicStruct* s = e->GetMixerBasicStruct())
        {
            seen.m_StructKind = s->m_Kind;
            if (s->m_Kind == eMixerStructKind_Param)
            {
                const auto* p = static_cast<const ZSMixerParam*>(s);
                seen.m_ParamType = p->m_Type;
                if (p->m_Type == eMixerParamType_PresetsCurrentChannelName)
                {
                    const auto* names = static_cast<const ZSMixerParamPresetName*>(p);
                    seen.m_Text = names->m_Name.c_str();
                    seen.m_LastText = names->m_Names[ZSMixerParamPresetName::kMaxNames - 1].c_str();
                }
                else if (p->m_Type == eMixerParamType_SysInvVNDeviceName)
                    seen.m_Text = static_cast<const ZSMixerParamVNDeviceName*>(p)->m_DeviceName.c_str();
            }
            else if (s->m_Kind == eMixerStructKind_Control)
                seen.m_Text = static_cast<const ZSMixerControl*>(s)->m_Text;
        }
        m_Events.push_back(seen);
    }

private:
    std::vector<ZSPageEvent> m_Events;
};

// A top bar that keeps what the road writes to it.
class RecordingTopBar : public ZCTopBar_KQ
{
public:
    explicit RecordingTopBar(ZCMainWndInterface* wnd) : ZCTopBar_KQ(wnd, nullptr, nullptr) {}
    void SetRackCountText(const QString& text) override { m_RackCount = text; }
    QString GetRackCountText() override { return m_RackCount; }
    void SetSessionControlText(const QString& text, uint16_t id, int value) override
    {
        m_Session.push_back({text, id, value, false});
    }
    void SetSessionControlTextAlt(const QString& text, uint16_t id, int value) override
    {
        m_Session.push_back({text, id, value, true});
    }
    void RefreshPresetLabel() override { ++m_PresetRefreshes; }

    struct Session
    {
        QString m_Text;
        uint16_t m_Id;
        int m_Colour;
        bool m_Alt;
    };
    QString m_RackCount;
    std::vector<Session> m_Session;
    int m_PresetRefreshes = 0;
};

// Records, on the GUI thread, the order in which the road's signals arrive.
class OrderRecorder : public QObject
{
    Q_OBJECT
public:
    std::vector<std::string> m_Seen;
public slots:
    void OnChannelName(tqMixerNS::ZSTrackID track) { m_Seen.push_back("ch" + std::to_string(track.m_Index)); }
    void OnViewChangeFinished() { m_Seen.push_back("view"); }
    void OnRefresh() { m_Seen.push_back("msg"); }
};

class RoadTest : public ZCSimConsoleTest
{
public:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(StartEngine(), 0);
        m_pWnd = new ZCMixerAppMainWnd(1280, 753, ZSStartupOptions());
        for (uint16_t view = 0; view < 6; ++view)
        {
            m_Pages[view] = new RecordingPage(view);
            m_pWnd->AddTabPage(m_Pages[view]);
        }
        m_pLink = std::make_unique<ZCRxEngineLink>(*m_pRx);
        m_pWnd->SetEngineLink(m_pLink.get());
        m_pTopBar = new RecordingTopBar(&m_pWnd->Services());
        m_pWnd->SetTopBar(m_pTopBar);
        // What the console says at start (its mixer-ready message) goes to the fixture's client.
        ASSERT_TRUE(m_pApi->Flush(kFlush));
        ZCRx_App::SetNotificationClient(&Road());
    }
    void TearDown() override
    {
        ZCRx_App::SetNotificationClient(nullptr);
        if (m_pApi)
        {
            EXPECT_TRUE(m_pApi->Flush(kFlush));
        }
        QCoreApplication::sendPostedEvents();
        StopEngine();
        // The road hands a page nothing but on the GUI thread.
        for (RecordingPage* page : m_Pages)
            EXPECT_EQ(page->m_OffTheGUIThread, 0) << page->GetTabId();
        for (RecordingPage* page : m_Pages)
            delete page;
        delete m_pWnd;
        ZCSimConsoleTest::TearDown();
    }
    void Show(std::initializer_list<uint16_t> views)
    {
        for (RecordingPage* page : m_Pages)
            page->SetShown(false);
        for (uint16_t view : views)
            m_Pages[view]->SetShown(true);
    }
    // Every delivery finished on the console's thread and every posted event delivered here.
    void Drain()
    {
        ASSERT_TRUE(m_pApi->Flush(kFlush));
        QCoreApplication::sendPostedEvents();
    }
    // The console's answer to a view change: the view's page-select control.
    static ZSSurfaceControlInfo ViewAnswer(uint16_t view)
    {
        ZSSurfaceControlInfo answer;
        answer.m_ControlID.m_ViewID.m_View = view;
        answer.m_ControlID.m_Path[0] = 0;
        answer.m_ControlID.m_Path[1] = 4;
        return answer;
    }
    void RecordViewChanges(OrderRecorder& recorder)
    {
        QObject::connect(&m_pWnd->GetEvents(), &ZCMainWndEvents::viewChangeUpdateFinished, &recorder,
                         &OrderRecorder::OnViewChangeFinished);
    }
    void PostValue(int type, int value)
    {
        ZTMixerParamPtr record = Make(type);
        record->m_Value = value;
        SimNotify_PostParam(*m_pApi, *record);
    }
    static ZTMixerParamPtr Make(int type)
    {
        // The identify record is made for a device kind; the registry cannot make it blank.
        if (type == eMixerParamType_IdentifyDevice)
            return ZTMixerParamPtr(new ZSMixerParamIdentifyDevice(0));
        return ZCMixerApiParamTraitsRegistry::GetInstance().GetTraits(type)->Create();
    }
    static ZSMixerControl Control(int32_t trackType, int32_t index, int32_t section)
    {
        ZSMixerControl c;
        c.m_ControlRef.m_TrackType = trackType;
        c.m_ControlRef.m_TrackIndex = index;
        c.m_ControlRef.m_Section = section;
        return c;
    }

    ZCNotificationRoad& Road() { return m_pWnd->GetNotificationRoad(); }

    std::unique_ptr<ZCRxEngineLink> m_pLink;
    ZCMixerAppMainWnd* m_pWnd = nullptr;
    // What the top bar's preset label shows.
    QString PresetLabel() const { return m_pTopBar->Form().PresetLabel->GetFullText(); }

    RecordingTopBar* m_pTopBar = nullptr;
    RecordingPage* m_Pages[6] = {};
};

// One row of the parameter dispatch table: the record, the signal it must emit once, and a check
// of that signal's arguments.
struct ParamRow
{
    int m_Type;
    const char* m_Signal;
    std::function<void(ZSMixerParam&)> m_Fill;
    std::function<void(const QList<QVariant>&)> m_Check;
    ZCNotificationRoad::ZEHandOver m_HandOver = ZCNotificationRoad::ePost;
    // What the row's condition needs before the record comes.
    std::function<void(RoadTest&)> m_Setup = nullptr;
};

// The signal rows' cases: the record, the signal it must emit, its arguments and its hand-over.
const std::vector<ParamRow>& SignalRowCases()
{
    static const std::vector<ParamRow> rows = {
        {0, "sceneListChanged()", nullptr, nullptr},
        {1, "currentSceneChanged(int)", [](ZSMixerParam& p) { p.m_Value = 7; },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toInt(), 7); }},
        {3, "sceneNameChanged(int,QString)",
         [](ZSMixerParam& p) {
             p.m_Value = 2, static_cast<ZSMixerParamSceneName&>(p).m_Name = "Intro \xc3\xa9t\xc3\xa9";
         },
         [](const QList<QVariant>& a) {
             EXPECT_EQ(a[0].toInt(), 2);
             EXPECT_EQ(a[1].toString(), QString::fromUtf8("Intro \xc3\xa9t\xc3\xa9"));
         }},
        {6, "sceneScopeUpdate()", nullptr, nullptr},
        {7, "sceneScopeUpdate()", nullptr, nullptr},
        {8, "recallSafeChainerControlsUpdate()", nullptr, nullptr},
        {1000, "recallSafeChainerControlsUpdate()", nullptr, nullptr},
        {1002, "recallSafeChainerControlsUpdate()", nullptr, nullptr},
        {9, "sceneDirtyChanged(bool)", [](ZSMixerParam& p) { p.m_Value = 1; },
         [](const QList<QVariant>& a) { EXPECT_TRUE(a[0].toBool()); }},
        {10, "SceneHotChanged(ZSAuiHotScens)",
         [](ZSMixerParam& p) { static_cast<ZSMixerParamHotScene&>(p).m_HotScenes.m_Scenes[3] = 42; },
         [](const QList<QVariant>& a) {
             EXPECT_EQ(static_cast<const ZSAuiHotScens*>(a[0].constData())->m_Scenes[3], 42);
         }},
        {11, "sceneUndoCount(int)", [](ZSMixerParam& p) { p.m_Value = 3; },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toInt(), 3); }},
        {12, "sceneExternalIdChanged(int,int)",
         [](ZSMixerParam& p) { p.m_Value = 5, static_cast<ZSMixerParamSceneRemoteID&>(p).m_RemoteID = 77; },
         [](const QList<QVariant>& a) {
             EXPECT_EQ(a[0].toInt(), 5);
             EXPECT_EQ(a[1].toInt(), 77);
         }},
        {1001, "recallSafeRoutingsUpdate()", nullptr, nullptr},
        {2000, "currentSessionChanged(QString,bool)",
         [](ZSMixerParam& p) { static_cast<ZSMixerParamStr&>(p).m_Str = "Show \xc3\xa9t\xc3\xa9"; },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toString(), QString::fromUtf8("Show \xc3\xa9t\xc3\xa9")); }},
        {2019, "sessionDirtyStatus(bool)", [](ZSMixerParam& p) { p.m_Value = 0; },
         [](const QList<QVariant>& a) { EXPECT_FALSE(a[0].toBool()); }},
        {3006, "presetDirty()", nullptr, nullptr},
        {4009, "mixerSettingsLockOptionChanged()", nullptr, nullptr},
        {4019, "tempoChanged(double)",
         [](ZSMixerParam& p) { static_cast<ZSMixerParamDouble&>(p).m_DoubleValue = 98.5; },
         [](const QList<QVariant>& a) { EXPECT_DOUBLE_EQ(a[0].toDouble(), 98.5); }, ZCNotificationRoad::eCoalesce},
        {4027, "syncTempoChanged()", nullptr, nullptr},
        {6000, "networkInterfaceChanged(QString)",
         [](ZSMixerParam& p) {
             auto& n = static_cast<ZSMixerParamNetworkInterfaces&>(p);
             n.m_Selected = 1;
             std::strcpy(n.m_Interfaces[1], "B\xc3\xbchne");  // the texts of records are UTF-8
         },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toString(), QString::fromUtf8("B\xc3\xbchne")); }},
        {6005, "userSRChanged(uint32_t)", [](ZSMixerParam& p) { p.m_Value = 48000; },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toUInt(), 48000u); }},
        {6012, "AudioParamsChanged()", nullptr, nullptr},
        {6020, "srModeChanged(int)", [](ZSMixerParam& p) { p.m_Value = 2; },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toInt(), 2); }},
        {6021, "deviceHDAssignmentChanged(QString)",
         [](ZSMixerParam& p) { static_cast<ZSMixerParamAssignToCalvermint&>(p).m_DeviceID = "00:1d:c1:0a"; },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toString(), "00:1d:c1:0a"); }},
        {6022, "IOBoxIOModeChanged(QString,bool)",
         [](ZSMixerParam& p) { p.m_Value = 1, static_cast<ZSMixerParamStr&>(p).m_Str = "00:1d:c1:0b"; },
         [](const QList<QVariant>& a) {
             EXPECT_EQ(a[0].toString(), "00:1d:c1:0b");
             EXPECT_TRUE(a[1].toBool());
         }},
        {6023, "iomIncompatible()", nullptr, nullptr},
        {6026, "audioDropCount()", nullptr, nullptr},
        {7002, "cueStatusChanged(bool)", [](ZSMixerParam& p) { p.m_Value = 1; },
         [](const QList<QVariant>& a) { EXPECT_TRUE(a[0].toBool()); }},
        // The network status reaches the MIXER tab only for a product whose tab follows it.
        {7004, "enableMixerTab()", nullptr, nullptr, ZCNotificationRoad::ePost,
         [](RoadTest& t) { t.m_pWnd->SetMixerTabFollowsVNStatus(true); }},
        {7005, "midiTimeCodeChanged(QString)",
         [](ZSMixerParam& p) {
             auto& tc = static_cast<ZSMixerParamMIDITimeCode&>(p);
             tc.m_Frames = 9, tc.m_Seconds = 8, tc.m_Minutes = 7, tc.m_Hours = 6;
         },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toString(), "06:07:08:09"); }, ZCNotificationRoad::eCoalesce,
         [](RoadTest& t) { t.PostValue(eMixerParamType_MIDITimeCodeSetting, 1); }},
        {7006, "displayMTCModeChanged()", [](ZSMixerParam& p) { p.m_Value = 0; }, nullptr},
        {7007, "midiFollowProgramChangeStatus(bool)", [](ZSMixerParam& p) { p.m_Value = 1; },
         [](const QList<QVariant>& a) { EXPECT_TRUE(a[0].toBool()); }},
        {7021, "changeCurrentTab(int)", [](ZSMixerParam& p) { p.m_Value = 3; },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toInt(), 3); }},
        {7012, "deviceIdentifyStateChanged(QString,uint,bool)",
         [](ZSMixerParam& p) {
             auto& d = static_cast<ZSMixerParamIdentifyDevice&>(p);
             d.m_Value = 1, d.m_DeviceID = "00:1d:c1:0c", d.m_DeviceKind = 3;
         },
         [](const QList<QVariant>& a) {
             EXPECT_EQ(a[0].toString(), "00:1d:c1:0c");
             EXPECT_EQ(a[1].toUInt(), 3u);
             EXPECT_TRUE(a[2].toBool());
         }},
        {7022, "setErrorEvent(int,int,char*)",
         [](ZSMixerParam& p) { p.m_Value = 13, static_cast<ZSMixerParamMessageEvent&>(p).m_Severity = 2; },
         [](const QList<QVariant>& a) {
             EXPECT_EQ(a[0].toInt(), 2);
             EXPECT_EQ(a[1].toInt(), 13);
         }},
        {7023, "updateDisplayMessage(int,uint32_t,QString)",
         [](ZSMixerParam& p) {
             auto& m = static_cast<ZSMixerParamMessageEvent&>(p);
             m.m_Value = 4, m.m_Severity = 1, m.m_Message = "Synchro perdue \xc3\xa0 48 kHz";
         },
         [](const QList<QVariant>& a) {
             EXPECT_EQ(a[0].toInt(), 4);
             EXPECT_EQ(a[2].toString(), QString::fromUtf8("Synchro perdue \xc3\xa0 48 kHz"));
         }},
        {7030, "mixerLockStatus(int)", [](ZSMixerParam& p) { p.m_Value = 1; },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toInt(), 1); }},
        {7031, "surfaceDriverStatusChanged(QString,QString,long,QString)",
         [](ZSMixerParam& p) {
             auto& s = static_cast<ZSMixerParamSurfaceStatus&>(p);
             s.m_Name = "Pult B\xc3\xbchne", s.m_Status = "ON", s.m_State = 2, s.m_Message = "l\xc3\xa4uft";
         },
         [](const QList<QVariant>& a) {
             EXPECT_EQ(a[0].toString(), QString::fromUtf8("Pult B\xc3\xbchne"));
             EXPECT_EQ(a[1].toString(), "ON");
             EXPECT_EQ(a[3].toString(), QString::fromUtf8("l\xc3\xa4uft"));
         }},
        {9000, "inventoryChanged()", nullptr, nullptr},
        {9002, "deviceChannelConfigurationChanged(QString)",
         [](ZSMixerParam& p) { static_cast<ZSMixerParamStr&>(p).m_Str = "00:1d:c1:0d"; },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toString(), "00:1d:c1:0d"); }},
        {9008, "connectionsConflictsErrorMsg(QString)",
         [](ZSMixerParam& p) { static_cast<ZSMixerParamStr&>(p).m_Str = "conflict"; },
         [](const QList<QVariant>& a) { EXPECT_EQ(a[0].toString(), "conflict"); }},
        {9011, "exclusivenessNotification(QString,bool)",
         [](ZSMixerParam& p) {
             auto& o = static_cast<ZSMixerParamOwnershipInfo&>(p);
             o.m_DeviceID = "00:1d:c1:0e", o.m_Ownership.m_PrimaryState = 3, o.m_Ownership.m_SecondaryState = 5;
         },
         [](const QList<QVariant>& a) {
             EXPECT_EQ(a[0].toString(), "00:1d:c1:0e");
             EXPECT_FALSE(a[1].toBool());
         }},
    };
    return rows;
}

// Counts the events of coalesced slots that reach the road: one posted for each slot that waits,
// however often its value was replaced meanwhile.
class ZCCoalescedSlotCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const ZCGUICustomEvent* guiEvent = ZCGUICustomEvent::FromEvent(event);
        if (guiEvent != nullptr && guiEvent->GetEventKind() == ZCGUICustomEvent::eKindCoalescedSlot)
            ++m_Posted;
        return false;
    }
    int m_Posted = 0;
};

// Each signal row: the table names the signal and the hand-over the record takes. The record comes
// three times before the GUI thread runs: a posted row emits three times, a coalesced row once,
// with the newest value, from one event posted to the GUI thread (a flood of time code must not
// fill the GUI thread's queue).
TEST_F(RoadTest, EveryParameterOfTheTableReachesItsSignalByItsHandOver)
{
    ZCCoalescedSlotCounter coalesced;
    Road().installEventFilter(&coalesced);
    Show({2});
    // Each connections-conflict notice shows its box, answered as the user would; no other row
    // shows one.
    ZCScriptedDialogs dialogs;
    const std::vector<ParamRow>& rows = SignalRowCases();
    for (const ParamRow& row : rows)
    {
        SCOPED_TRACE(row.m_Type);
        if (row.m_Type == eMixerParamType_ConnConflictsMsg)
            for (int i = 0; i < 3; ++i)
                dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
        const ZSParamRoadRow* declared = FindParamRoadRow(row.m_Type);
        ASSERT_NE(declared, nullptr);
        EXPECT_EQ(declared->m_Target, ZSParamRoadRow::eTargetSignal);
        EXPECT_STREQ(declared->m_Signal, row.m_Signal);
        EXPECT_EQ(declared->m_HandOver, row.m_HandOver);
        if (row.m_Setup)
        {
            row.m_Setup(*this);
            Drain();
        }
        QSignalSpy spy(&m_pWnd->GetEvents(), QByteArray("2").append(row.m_Signal).constData());
        ASSERT_TRUE(spy.isValid()) << row.m_Signal;
        ZTMixerParamPtr record = Make(row.m_Type);
        ASSERT_NE(record, nullptr);
        if (row.m_Fill)
            row.m_Fill(*record);
        coalesced.m_Posted = 0;
        for (int i = 0; i < 3; ++i)
            SimNotify_PostParam(*m_pApi, *record);
        Drain();
        ASSERT_EQ(spy.count(), row.m_HandOver == ZCNotificationRoad::ePost ? 3 : 1) << row.m_Signal;
        EXPECT_EQ(coalesced.m_Posted, row.m_HandOver == ZCNotificationRoad::ePost ? 0 : 1) << row.m_Signal;
        if (row.m_Check)
            row.m_Check(spy.at(0));
    }
    EXPECT_EQ(dialogs.MsgBoxes().size(), 3u);
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
    Road().removeEventFilter(&coalesced);
}

// The page rows: each shown page among the row's pages gets its own event, in the row's order;
// no other page gets one.
struct PageRowCase
{
    int m_Type;
    std::vector<uint16_t> m_Pages;
    int m_Kind;
    bool m_OwnView;
};
const std::vector<PageRowCase>& PageRowCases()
{
    static const std::vector<PageRowCase> cases = {
        {eMixerParamType_PresetsName, {2, 4, 0}, ZCGUICustomEvent::eKindPresetName, false},
        {eMixerParamType_PresetsCurrentChannelName, {2, 4, 0}, ZCGUICustomEvent::eKindPresetName, false},
        {eMixerParamType_SysInvVNDeviceName, {4, 5}, ZCGUICustomEvent::eKindDeviceName, true},
    };
    return cases;
}

// The rows that write the top bar or the window's own state.
const std::vector<std::pair<int, ZSParamRoadRow::ZETarget>>& OtherRowCases()
{
    static const std::vector<std::pair<int, ZSParamRoadRow::ZETarget>> cases = {
        {eMixerParamType_MixerSettingMaxCalvermints, ZSParamRoadRow::eTargetTopBar},
        {eMixerParamType_CalvermintVoices, ZSParamRoadRow::eTargetTopBar},
        {eMixerParamType_NetworkCongenstion, ZSParamRoadRow::eTargetWindow},
    };
    return cases;
}

TEST_F(RoadTest, PageRowsReachTheirPagesInOrderAndNoOthers)
{
    Show({0, 1, 2, 3, 4, 5});
    for (const PageRowCase& c : PageRowCases())
    {
        SCOPED_TRACE(c.m_Type);
        const ZSParamRoadRow* declared = FindParamRoadRow(c.m_Type);
        ASSERT_NE(declared, nullptr);
        EXPECT_EQ(declared->m_Target, ZSParamRoadRow::eTargetPages);
        EXPECT_EQ(declared->m_HandOver, ZCNotificationRoad::ePost);
        EXPECT_EQ(declared->m_Pages, c.m_Pages);
        for (RecordingPage* page : m_Pages)
            page->Clear();
        ZTMixerParamPtr record = Make(c.m_Type);
        SimNotify_PostParam(*m_pApi, *record);
        Drain();
        std::vector<std::pair<int, uint16_t>> order;
        for (uint16_t view = 0; view < 6; ++view)
        {
            const std::vector<ZSPageEvent> events = m_Pages[view]->Events();
            const bool target = std::find(c.m_Pages.begin(), c.m_Pages.end(), view) != c.m_Pages.end();
            ASSERT_EQ(events.size(), target ? 1u : 0u) << "page " << view;
            if (!target)
                continue;
            EXPECT_EQ(events[0].m_Kind, c.m_Kind);
            EXPECT_EQ(events[0].m_View, c.m_OwnView ? view : -1);
            EXPECT_EQ(events[0].m_ParamType, c.m_Type);
            order.emplace_back(events[0].m_Seq, view);
        }
        std::sort(order.begin(), order.end());
        std::vector<uint16_t> delivered;
        for (const auto& entry : order)
            delivered.push_back(entry.second);
        EXPECT_EQ(delivered, c.m_Pages);
    }
}

// The rows that write the top bar's rack count, and the one that keeps a value in the window.
TEST_F(RoadTest, TopBarAndWindowRowsWriteWhatTheyCarry)
{
    Show({2});
    m_pTopBar->SetRackCountText(QStringLiteral("3/8"));

    // The most racks: the used count stays, the maximum is the record's.
    PostValue(eMixerParamType_MixerSettingMaxCalvermints, 12);
    Drain();
    EXPECT_EQ(m_pTopBar->GetRackCountText(), "3/12");

    // The voices: both numbers are the record's.
    ZTMixerParamPtr voices = Make(eMixerParamType_CalvermintVoices);
    static_cast<ZSMixerParamVoices&>(*voices).m_UsedVoices = 5;
    static_cast<ZSMixerParamVoices&>(*voices).m_TotalVoices = 64;
    SimNotify_PostParam(*m_pApi, *voices);
    Drain();
    EXPECT_EQ(m_pTopBar->GetRackCountText(), "5/64");
    PostValue(eMixerParamType_MixerSettingMaxCalvermints, 16);
    Drain();
    EXPECT_EQ(m_pTopBar->GetRackCountText(), "5/16");

    PostValue(eMixerParamType_NetworkCongenstion, 37);
    Drain();
    EXPECT_EQ(m_pWnd->Services().GetNetworkCongestion(), 37);

    for (const auto& entry : OtherRowCases())
    {
        const ZSParamRoadRow* row = FindParamRoadRow(entry.first);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_Target, entry.second) << entry.first;
        EXPECT_EQ(row->m_HandOver, ZCNotificationRoad::ePost) << entry.first;
    }
}

// The conditions rows keep: the network status without the MIXER tab following it, the
// incompatibility notice behind the firmware dialog, error events without a text.
TEST_F(RoadTest, GatedRowsStayQuietWhenTheirConditionIsNotMet)
{
    Show({2});
    QSignalSpy enable(&m_pWnd->GetEvents(), &ZCMainWndEvents::enableMixerTab);
    QSignalSpy errors(&m_pWnd->GetEvents(), &ZCMainWndEvents::setErrorEvent);
    m_pWnd->SetMixerTabFollowsVNStatus(false);
    PostValue(eMixerParamType_VeldranetStatus, 1);
    PostValue(eMixerParamType_ErrorEvents, 4);
    PostValue(eMixerParamType_ErrorEvents, 18);
    Drain();
    EXPECT_EQ(enable.count(), 0);
    EXPECT_EQ(errors.count(), 0);
    m_pWnd->SetMixerTabFollowsVNStatus(true);
    PostValue(eMixerParamType_VeldranetStatus, 0);
    PostValue(eMixerParamType_ErrorEvents, 21);
    Drain();
    EXPECT_EQ(enable.count(), 1);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(1).toInt(), 21);
    const char* text = *static_cast<char* const*>(errors.at(0).at(2).constData());
    EXPECT_TRUE(QString::fromLatin1(text).contains("IPv6"));
}

// A row added to the table without a case in the tests above fails here.
TEST(RoadTable, EveryRowOfTheTableHasItsCase)
{
    std::set<int> covered;
    for (const ParamRow& row : SignalRowCases())
        covered.insert(row.m_Type);
    for (const PageRowCase& c : PageRowCases())
        covered.insert(c.m_Type);
    for (const auto& entry : OtherRowCases())
        covered.insert(entry.first);
    std::set<int> inTable;
    for (const ZSParamRoadRow& row : ParamRoadRows())
        for (int type : row.m_Types)
            EXPECT_TRUE(inTable.insert(type).second) << "type " << type << " has two rows";
    EXPECT_EQ(covered, inTable);
}

TEST_F(RoadTest, ValueRowsKeepStateAndFollowTheirConditions)
{
    Show({2});
    QSignalSpy tab(&m_pWnd->GetEvents(), &ZCMainWndEvents::changeCurrentTab);
    QSignalSpy inventory(&m_pWnd->GetEvents(), &ZCMainWndEvents::showInventoryTab);
    QSignalSpy timeCode(&m_pWnd->GetEvents(), &ZCMainWndEvents::midiTimeCodeChanged);
    QSignalSpy status(&m_pWnd->GetEvents(), qOverload<>(&ZCMainWndEvents::surfaceDriverStatusChanged));
    QSignalSpy errors(&m_pWnd->GetEvents(), &ZCMainWndEvents::setErrorEvent);

    auto post = [&](int type, int value, std::function<void(ZSMixerParam&)> fill = nullptr) {
        ZTMixerParamPtr record = Make(type);
        record->m_Value = value;
        if (fill)
            fill(*record);
        SimNotify_PostParam(*m_pApi, *record);
    };
    post(eMixerParamType_AppView, 5);
    auto mtc = [](ZSMixerParam& p) {
        auto& tc = static_cast<ZSMixerParamMIDITimeCode&>(p);
        tc.m_Frames = 1, tc.m_Seconds = 2, tc.m_Minutes = 3, tc.m_Hours = 4;
    };
    post(eMixerParamType_MIDITimeCode, 0, mtc);  // display off: nothing
    post(eMixerParamType_MIDITimeCodeSetting, 1);
    Drain();
    post(eMixerParamType_MIDITimeCode, 0, mtc);
    post(eMixerParamType_SurfaceStatus, 0);  // empty first text
    post(eMixerParamType_ErrorEvents, 4);
    post(eMixerParamType_ErrorEvents, 18);
    post(eMixerParamType_NetworkCongenstion, 37);
    Drain();

    ASSERT_EQ(tab.count(), 1);
    EXPECT_EQ(tab.at(0).at(0).toInt(), 5);
    EXPECT_EQ(inventory.count(), 1);
    ASSERT_EQ(timeCode.count(), 2);
    EXPECT_EQ(timeCode.at(0).at(0).toString(), "00:00:00:00");
    EXPECT_EQ(timeCode.at(1).at(0).toString(), "04:03:02:01");
    EXPECT_TRUE(m_pWnd->Services().IsDisplayingMTC());
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(m_pWnd->Services().GetNetworkCongestion(), 37);
}

TEST_F(RoadTest, TimeCodeAndTempoFloodsDeliverTheNewestValueOnly)
{
    QSignalSpy timeCode(&m_pWnd->GetEvents(), &ZCMainWndEvents::midiTimeCodeChanged);
    QSignalSpy tempo(&m_pWnd->GetEvents(), &ZCMainWndEvents::tempoChanged);
    ZTMixerParamPtr on = Make(eMixerParamType_MIDITimeCodeSetting);
    on->m_Value = 1;
    SimNotify_PostParam(*m_pApi, *on);
    Drain();
    timeCode.clear();

    constexpr int kCount = 2000;
    for (int i = 1; i <= kCount; ++i)
    {
        ZTMixerParamPtr tc = Make(eMixerParamType_MIDITimeCode);
        static_cast<ZSMixerParamMIDITimeCode&>(*tc).m_Frames = static_cast<uint16_t>(i % 100);
        static_cast<ZSMixerParamMIDITimeCode&>(*tc).m_Seconds = static_cast<uint16_t>(i / 100);
        SimNotify_PostParam(*m_pApi, *tc);
        ZTMixerParamPtr t = Make(eMixerParamType_MixerSettingTempo);
        static_cast<ZSMixerParamDouble&>(*t).m_DoubleValue = 60.0 + i;
        SimNotify_PostParam(*m_pApi, *t);
    }
    Drain();
    ASSERT_GE(timeCode.count(), 1);
    EXPECT_LT(timeCode.count(), kCount);
    EXPECT_EQ(timeCode.last().at(0).toString(), "00:00:20:00");
    ASSERT_GE(tempo.count(), 1);
    EXPECT_LT(tempo.count(), kCount);
    EXPECT_DOUBLE_EQ(tempo.last().at(0).toDouble(), 60.0 + kCount);
}

TEST_F(RoadTest, PageRecordsReachEachShownPageOnceAndOutliveTheEnginesRecord)
{
    Show({2, 4, 5});
    ZTMixerParamPtr names = Make(eMixerParamType_PresetsCurrentChannelName);
    auto& preset = static_cast<ZSMixerParamPresetName&>(*names);
    preset.m_Name = "Lead Vox";
    preset.m_Names[ZSMixerParamPresetName::kMaxNames - 1] = "Last Preset";
    // The engine overwrites its record as soon as the call returns, then frees it.
    SimNotify_PostParam(*m_pApi, *names, [](ZSMixerParam& delivered) {
        auto& p = static_cast<ZSMixerParamPresetName&>(delivered);
        p.m_Name = "XXXXXXXX";
        p.m_Names[ZSMixerParamPresetName::kMaxNames - 1] = "YYYYYYYY";
        p.m_Type = -1;
    });
    ZTMixerParamPtr device = Make(eMixerParamType_SysInvVNDeviceName);
    static_cast<ZSMixerParamVNDeviceName&>(*device).m_DeviceName = "Stage Rack A";
    SimNotify_PostParam(*m_pApi, *device, [](ZSMixerParam& delivered) {
        static_cast<ZSMixerParamVNDeviceName&>(delivered).m_DeviceName = "ZZZZ";
    });
    Drain();

    // Preset names go to shown pages among 2, 4 and 0; device names to shown pages among 4 and 5.
    const std::map<uint16_t, std::vector<int>> expected = {{0, {}}, {1, {}}, {2, {9}}, {3, {}}, {4, {9, 6}}, {5, {6}}};
    for (const auto& entry : expected)
    {
        SCOPED_TRACE(entry.first);
        const std::vector<ZSPageEvent> events = m_Pages[entry.first]->Events();
        ASSERT_EQ(events.size(), entry.second.size());
        for (std::size_t i = 0; i < events.size(); ++i)
        {
            const ZSPageEvent& e = events[i];
            EXPECT_EQ(e.m_Kind, entry.second[i]);
            EXPECT_EQ(e.m_Type, ZCGUICustomEvent::eTypeMixerStruct);
            EXPECT_EQ(e.m_StructKind, eMixerStructKind_Param);
            if (e.m_Kind == ZCGUICustomEvent::eKindPresetName)
            {
                EXPECT_EQ(e.m_View, -1);
                EXPECT_EQ(e.m_ParamType, eMixerParamType_PresetsCurrentChannelName);
                EXPECT_EQ(e.m_Text, "Lead Vox");
                EXPECT_EQ(e.m_LastText, "Last Preset");
            }
            else
            {
                EXPECT_EQ(e.m_View, entry.first);
                EXPECT_EQ(e.m_Text, "Stage Rack A");
            }
        }
    }
    // Every page, shown or not, was offered both structs first.
    for (RecordingPage* page : m_Pages)
        EXPECT_EQ(page->m_Offered[eMixerStructKind_Param], 2);
}

TEST_F(RoadTest, AFloodReachesThePageWhileTheGUIThreadRuns)
{
    // No flush in between: the console builds and posts while the GUI thread delivers and frees.
    Show({5});
    constexpr std::size_t kCount = 3000;
    m_pApi->FloodParams(eMixerParamType_SysInvVNDeviceName, static_cast<int>(kCount));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Pages[5]->Events().size() >= kCount; }, 30000));
    for (const ZSPageEvent& e : m_Pages[5]->Events())
    {
        ASSERT_EQ(e.m_Kind, ZCGUICustomEvent::eKindDeviceName);
        ASSERT_EQ(e.m_ParamType, eMixerParamType_SysInvVNDeviceName);
    }
}

TEST_F(RoadTest, MixerControlsRunOncePerShownPageAndReachTheirHandlers)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    Show({2, 4});
    QSignalSpy names(&m_pWnd->GetEvents(), &ZCMainWndEvents::channelNameChanged);
    QSignalSpy talk(&m_pWnd->GetEvents(), &ZCMainWndEvents::talkStatusChanged);

    ZSMixerControl channel = Control(1, 3, 8);
    std::strcpy(channel.m_Text, "Kick");
    SimNotify_PostControl(*m_pApi, channel, [](ZSMixerControl& c) { std::strcpy(c.m_Text, "gone"); });
    Drain();
    EXPECT_EQ(names.count(), 2);
    // The PATCH page gets its own copy; page 2's control has a handler, so the window gets one.
    const std::vector<ZSPageEvent> patch = m_Pages[4]->Events();
    ASSERT_EQ(patch.size(), 1u);
    EXPECT_EQ(patch[0].m_Kind, ZCGUICustomEvent::eKindViewNotification);
    EXPECT_EQ(patch[0].m_View, 4);
    EXPECT_EQ(patch[0].m_StructKind, eMixerStructKind_Control);
    EXPECT_EQ(patch[0].m_Text, "Kick");
    EXPECT_TRUE(m_Pages[2]->Events().empty());

    // Talkback on the talk control: the road's own signal per shown page, and the handler on the
    // GUI thread for the page that is not the PATCH page.
    ZSMixerControl talkOn = Control(8, 0, 14);
    talkOn.m_ControlRef.m_Param = 0;
    talkOn.m_Value = 1.0;
    SimNotify_PostControl(*m_pApi, talkOn);
    Drain();
    EXPECT_EQ(talk.count(), 3);

    // An illegal track: -1, logged, nothing emitted or posted.
    names.clear();
    log.Records();
    int result = 0;
    ZSMixerControl illegal = Control(24, 0, 8);
    m_pApi->RunOnEngineThread([&](ZCTx_App_Interface*) { result = Road().NotifyMixerControl(&illegal); });
    Drain();
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(log.Contains("Illegal trackID"));
    EXPECT_EQ(names.count(), 0);
    EXPECT_EQ(m_Pages[4]->Events().size(), 2u);

    // No shown page: nothing at all.
    Show({});
    SimNotify_PostControl(*m_pApi, channel);
    Drain();
    EXPECT_EQ(names.count(), 0);
    EXPECT_EQ(m_Pages[4]->Events().size(), 2u);  // the channel name and the talk control before
}

// The current channel's name and a question the console asks reach the user as the UTF-8 text the
// console keeps, not byte by byte as Latin-1.
TEST_F(RoadTest, TheCurrentChannelsNameAndAConsoleQuestionAreReadAsUtf8)
{
    Show({2});
    ZSTrackID current;
    ASSERT_EQ(m_pWnd->Services().GetCurrentChannelTrackID(current), 0);
    QSignalSpy names(&m_pWnd->GetEvents(), &ZCMainWndEvents::currentChannelNameChanged);
    ZSMixerControl name = Control(current.m_TrackType, current.m_Index, 8);
    std::strcpy(name.m_Text, "\303\251ab");
    SimNotify_PostControl(*m_pApi, name);
    Drain();
    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(names.at(0).at(0).toString(), QString::fromUtf8("\303\251ab"));

    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption(QStringLiteral("Cancel"));
    ZSSurfaceControlInfo question;
    std::strcpy(question.m_Text, "Routing \303\274bernehmen?");
    m_pWnd->Services().AnswerSurfaceQuestion(question);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, QString::fromUtf8("Routing \303\274bernehmen?"));
}

TEST_F(RoadTest, PresetNameControlReachesItsHandlerOnTheGUIThread)
{
    Show({2});
    ZTMixerParamPtr stored = Make(eMixerParamType_PresetsCurrentChannelName);
    static_cast<ZSMixerParamPresetName&>(*stored).m_Name = "Warm Vocal";
    m_pApi->SetSilent(eMixerParamType_PresetsCurrentChannelName, true);
    ASSERT_EQ(m_pRx->SetMixerParam(stored.get()), 0);

    ZSMixerControl preset = Control(9, 0, 8);
    SimNotify_PostControl(*m_pApi, preset);
    Drain();
    EXPECT_EQ(PresetLabel(), "Warm Vocal");
    EXPECT_EQ(m_pTopBar->m_PresetRefreshes, 0);

    // A changed preset is marked, and the label refreshed once.
    static_cast<ZSMixerParamPresetName&>(*stored).m_Name = "Warm Vocal 2";
    stored->m_Value = 1;
    ASSERT_EQ(m_pRx->SetMixerParam(stored.get()), 0);
    SimNotify_PostControl(*m_pApi, preset);
    Drain();
    EXPECT_EQ(PresetLabel(), "Warm Vocal 2*");
    EXPECT_EQ(m_pTopBar->m_PresetRefreshes, 1);

    // Not for another track's name control.
    ZSMixerControl other = Control(1, 0, 8);
    static_cast<ZSMixerParamPresetName&>(*stored).m_Name = "Other";
    ASSERT_EQ(m_pRx->SetMixerParam(stored.get()), 0);
    SimNotify_PostControl(*m_pApi, other);
    Drain();
    EXPECT_EQ(PresetLabel(), "Warm Vocal 2*");
}

TEST_F(RoadTest, BlockingEmissionFromTheGUIThreadIsRefusedAndLogged)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    Show({0});
    OrderRecorder recorder;
    RecordViewChanges(recorder);
    ZSSurfaceControlInfo answer = ViewAnswer(0);
    ZSNotificationWrapper wrapper{&answer, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};

    EXPECT_EQ(Road().NotifySurface(&wrapper), 0);  // returns: no deadlock
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(recorder.m_Seen.empty());
    EXPECT_TRUE(log.Contains("blocking connection, guaranteed deadlock if we're on main thread"));

    // From the console's thread the same answer waits for the GUI thread and gets through.
    SimNotify_PostSurfaceInfo(*m_pApi, answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.m_Seen.size() == 1; }, 10000));
    EXPECT_TRUE(m_pApi->Flush(kFlush));
}

// A GUI thread that does not get round to the view change (a modal dialog, a long pass) holds the
// engine's thread only for the bound; the change still finishes when the GUI thread gets to it.
TEST_F(RoadTest, EngineWaitForTheViewChangeIsBounded)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    Show({0});
    Road().SetAskWaitMs(200);
    OrderRecorder recorder;
    RecordViewChanges(recorder);
    ZSSurfaceControlInfo answer = ViewAnswer(0);

    SimNotify_PostSurfaceInfo(*m_pApi, answer);
    // The GUI thread serves no events here: the console's thread must come back by itself.
    EXPECT_TRUE(m_pApi->Flush(kFlush));
    EXPECT_TRUE(recorder.m_Seen.empty());
    EXPECT_TRUE(log.Contains("view change not answered on the GUI thread within 200 ms"));

    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.m_Seen.size(), 1u);
}

// An answer for a view whose page is not shown releases the engine but finishes no change.
TEST_F(RoadTest, AViewAnswerForAPageNotShownFinishesNoChange)
{
    Show({0});
    OrderRecorder recorder;
    RecordViewChanges(recorder);
    ZSSurfaceControlInfo answer = ViewAnswer(3);
    SimNotify_PostSurfaceInfo(*m_pApi, answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pApi->Flush(std::chrono::milliseconds(0)); }, 10000));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(recorder.m_Seen.empty());
}

TEST_F(RoadTest, ViewAnswersControlsAndMessagesArriveInOrder)
{
    Show({2});
    OrderRecorder recorder;
    QObject::connect(&m_pWnd->GetEvents(), &ZCMainWndEvents::channelNameChanged, &recorder,
                     &OrderRecorder::OnChannelName);
    RecordViewChanges(recorder);
    QObject::connect(&m_pWnd->GetEvents(), &ZCMainWndEvents::refreshView, &recorder, &OrderRecorder::OnRefresh);
    ZSSurfaceControlInfo answer = ViewAnswer(2);
    ZSMixerMsg ready;
    ready.m_MsgKind = 0;

    constexpr int kRounds = 50;
    std::vector<std::string> expected;
    for (int i = 0; i < kRounds; ++i)
    {
        SimNotify_PostControl(*m_pApi, Control(1, i, 8));
        SimNotify_PostSurfaceInfo(*m_pApi, answer);
        SimNotify_PostMessage(*m_pApi, ready);
        expected.insert(expected.end(), {"ch" + std::to_string(i), "view", "msg"});
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.m_Seen.size() >= expected.size(); }, 20000));
    ASSERT_TRUE(m_pApi->Flush(kFlush));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.m_Seen, expected);
}

// While the start-up holds the road, the GUI thread may serve its events and nothing of the
// engine's reaches the window; the release hands it all over in the order it came.
TEST_F(RoadTest, AHeldRoadKeepsWhatIsPostedAndTheReleaseDeliversItInOrder)
{
    Show({2});
    OrderRecorder recorder;
    QObject::connect(&m_pWnd->GetEvents(), &ZCMainWndEvents::channelNameChanged, &recorder,
                     &OrderRecorder::OnChannelName);
    QObject::connect(&m_pWnd->GetEvents(), &ZCMainWndEvents::refreshView, &recorder, &OrderRecorder::OnRefresh);
    ZSMixerMsg ready;
    ready.m_MsgKind = 0;
    Road().HoldPosts();
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
    {
        SimNotify_PostControl(*m_pApi, Control(1, i, 8));
        SimNotify_PostMessage(*m_pApi, ready);
        expected.insert(expected.end(), {"ch" + std::to_string(i), "msg"});
    }
    Drain();
    EXPECT_TRUE(recorder.m_Seen.empty());
    Road().ReleasePosts();
    SimNotify_PostControl(*m_pApi, Control(1, 3, 8));  // after the release: behind what waited
    expected.push_back("ch3");
    Drain();
    EXPECT_EQ(recorder.m_Seen, expected);
}

TEST_F(RoadTest, MenuInformationGoesToItsPageOnTheGUIThread)
{
    Show({3});
    ZSSurfaceControlInfoMenu menu;
    menu.m_ControlID.m_ViewID.m_View = 3;
    menu.m_ControlID.m_Path[0] = 1;
    menu.m_InfoType = 12;
    SimNotify_PostSurfaceInfo(*m_pApi, menu);
    ZSSurfaceControlInfo strip;
    strip.m_ControlID.m_ViewID.m_View = 3;
    strip.m_ControlID.m_Path[0] = 6;
    SimNotify_PostSurfaceInfo(*m_pApi, strip);
    Drain();
    EXPECT_EQ(m_Pages[3]->m_MainThreadInfos, std::vector<int>{12});
    EXPECT_EQ(m_Pages[3]->m_SurfaceInfos, std::vector<int>{6});
}

TEST_F(RoadTest, SurfaceInformationIsRoutedByItsView)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    Show({2});
    QSignalSpy dock(&m_pWnd->GetEvents(), &ZCMainWndEvents::dockUndockHPFloater);
    QSignalSpy tab(&m_pWnd->GetEvents(), &ZCMainWndEvents::changeCurrentTab);
    auto info = [](uint16_t view, uint16_t subView, std::initializer_list<uint16_t> path, double value) {
        ZSSurfaceControlInfo i;
        i.m_ControlID.m_ViewID.m_View = view;
        i.m_ControlID.m_ViewID.m_SubView = subView;
        std::copy(path.begin(), path.end(), i.m_ControlID.m_Path);
        i.m_Value = value;
        return i;
    };
    SimNotify_PostSurfaceInfo(*m_pApi, info(7, 0, {5}, 0.0));     // a strip control: the CHANNEL page
    SimNotify_PostSurfaceInfo(*m_pApi, info(7, 0, {0, 3}, 4.0));  // the tab to show
    SimNotify_PostSurfaceInfo(*m_pApi, info(10, 0, {9}, 0.0));    // the overview: the MIXER1 page
    SimNotify_PostSurfaceInfo(*m_pApi, info(6, 1, {2}, 1.0));     // the hot-plug-ins floater
    SimNotify_PostSurfaceInfo(*m_pApi, info(12, 0, {1}, 0.0));    // no such view
    SimNotify_PostSurfaceInfo(*m_pApi, info(1, 0, {4}, 0.0));     // a page that is not shown
    Drain();
    EXPECT_EQ(m_Pages[2]->m_SurfaceInfos, std::vector<int>{5});
    EXPECT_EQ(m_Pages[0]->m_SurfaceInfos, std::vector<int>{9});
    EXPECT_TRUE(m_Pages[1]->m_SurfaceInfos.empty());
    ASSERT_EQ(tab.count(), 1);
    EXPECT_EQ(tab.at(0).at(0).toInt(), 4);
    ASSERT_EQ(dock.count(), 1);
    EXPECT_TRUE(dock.at(0).at(0).toBool());
    EXPECT_TRUE(log.Contains("Illegal view ID"));

    // Floating plug-in windows: strip types and commands, and a resize of a window that is gone.
    struct Case
    {
        uint16_t stripType;
        uint16_t command;
        int result;
    };
    for (const Case& c : {Case{3, 0, -19}, Case{1, 0, -25}, Case{2, 9, -19}, Case{2, 0, 0}})
    {
        ZSFloatingWindowsSurfaceControlInfo floating;
        floating.m_ControlID.m_ViewID.m_View = 8;
        floating.m_ControlID.m_Path[0] = c.stripType;
        floating.m_ControlID.m_Path[1] = c.command;
        floating.m_Reference = 0x1234;
        int result = 1;
        m_pApi->RunOnEngineThread([&](ZCTx_App_Interface*) { result = Road().NotifyFloatingWindows(&floating); });
        Drain();
        EXPECT_EQ(result, c.result) << c.stripType << " " << c.command;
    }
    EXPECT_TRUE(log.Contains("Invalid WinID - resizing an already destroyed window?"));
}

// Each branch of the control road, posted like every control: what it emits and which page gets
// the control's copy. Controls of type 14 and 15 never reach anything.
TEST_F(RoadTest, EveryBranchOfTheControlRoadReachesItsTarget)
{
    struct Case
    {
        const char* m_Name;
        ZSMixerControl m_Control;
        const char* m_Signal;  // what it must emit, once per shown page (null: nothing)
        int m_Emitted;
        int m_PatchEvents;  // copies the PATCH page gets
    };
    auto control = [](int32_t trackType, int32_t index, int32_t section, int32_t param, double value, int type) {
        ZSMixerControl c = Control(trackType, index, section);
        c.m_ControlRef.m_Param = param;
        c.m_Value = value;
        c.m_ControlType = type;
        return c;
    };
    const Case cases[] = {
        {"channel name", control(1, 3, 8, -1, 0.0, 0), "channelNameChanged(tqMixerNS::ZSTrackID)", 2, 1},
        {"channel name, type 14", control(1, 3, 8, -1, 0.0, 14), "channelNameChanged(tqMixerNS::ZSTrackID)", 0, 0},
        {"channel name, type 15", control(1, 3, 8, -1, 0.0, 15), "channelNameChanged(tqMixerNS::ZSTrackID)", 0, 0},
        {"channel select", control(1, 3, 18, -1, 1.0, 0), "currentChannelChanged(uint)", 2, 1},
        {"channel select, type 14", control(1, 3, 18, -1, 1.0, 14), "currentChannelChanged(uint)", 0, 0},
        {"talkback", control(8, 0, 14, 0, 1.0, 0), "talkStatusChanged(bool)", 3, 1},
        // The plug-in state goes to the snapshot once, whatever the pages shown.
        {"plug-in state", control(1, 2, 4, 13, 0.5, 0), "updatePluginStateToSnapshot(tqMixerNS::ZSTrackID,double)", 1,
         0},
        {"plug-in other", control(1, 2, 4, 12, 0.5, 0), "updatePluginStateToSnapshot(tqMixerNS::ZSTrackID,double)", 0,
         1},
    };
    Show({2, 4});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Pages[4]->Clear();
        QSignalSpy spy(&m_pWnd->GetEvents(), QByteArray("2").append(c.m_Signal).constData());
        ASSERT_TRUE(spy.isValid());
        SimNotify_PostControl(*m_pApi, c.m_Control);
        Drain();
        EXPECT_EQ(spy.count(), c.m_Emitted);
        const std::vector<ZSPageEvent> patch = m_Pages[4]->Events();
        ASSERT_EQ(static_cast<int>(patch.size()), c.m_PatchEvents);
        for (const ZSPageEvent& e : patch)
        {
            EXPECT_EQ(e.m_Kind, ZCGUICustomEvent::eKindViewNotification);
            EXPECT_EQ(e.m_View, 4);
            EXPECT_EQ(e.m_StructKind, eMixerStructKind_Control);
        }
        if (std::strncmp(c.m_Signal, "currentChannelChanged", 21) == 0 && spy.count() > 0)
        {
            EXPECT_EQ(spy.at(0).at(0).toUInt(), 0xFFFFFFFFu);  // "some channel": the page asks which
        }
        if (std::strncmp(c.m_Signal, "updatePlugin", 12) == 0 && spy.count() > 0)
        {
            EXPECT_DOUBLE_EQ(spy.at(0).at(1).toDouble(), 0.5);
        }
        EXPECT_TRUE(m_Pages[2]->Events().empty());
    }
}

// The session displays of the top bar, set on the GUI thread: the text for id 0, the second text
// for id 1, the alternative display for path 3; each the UTF-8 text the console keeps.
TEST_F(RoadTest, SessionInformationSetsTheTopBarsSessionDisplays)
{
    auto session = [](uint16_t kind, uint16_t id, const char* text, const char* second) {
        ZSSurfaceControlInfoSession s;
        s.m_ControlID.m_ViewID.m_View = 9;
        s.m_ControlID.m_Path[0] = kind;
        s.m_ControlID.m_Path[2] = id;
        std::strcpy(s.m_Text, text);
        std::strcpy(s.m_TextA, second);
        s.m_FlagsB[0] = 0x12, s.m_FlagsB[1] = 0x34, s.m_FlagsB[2] = 0x56;
        return s;
    };
    SimNotify_PostSurfaceInfo(*m_pApi, session(2, 0, "F\xc3\xaate \xc3\xa9t\xc3\xa9", "unused"));
    SimNotify_PostSurfaceInfo(*m_pApi, session(3, 1, "unused", "R\xc3\xa9serve"));
    SimNotify_PostSurfaceInfo(*m_pApi, session(2, 2, "no such id", ""));
    Drain();
    ASSERT_EQ(m_pTopBar->m_Session.size(), 2u);
    EXPECT_EQ(m_pTopBar->m_Session[0].m_Text, QString::fromUtf8("F\xc3\xaate \xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(m_pTopBar->m_Session[0].m_Id, 0);
    EXPECT_EQ(m_pTopBar->m_Session[0].m_Colour, 0x123456);
    EXPECT_FALSE(m_pTopBar->m_Session[0].m_Alt);
    EXPECT_EQ(m_pTopBar->m_Session[1].m_Text, QString::fromUtf8("R\xc3\xa9serve"));
    EXPECT_EQ(m_pTopBar->m_Session[1].m_Id, 1);
    EXPECT_TRUE(m_pTopBar->m_Session[1].m_Alt);
}

// Each session road reads the record kind it is meant for. A record of that kind acts; a plain
// information on the same road is shorter than what the road reads, so it is dropped with a line in
// the log instead of being read past its end.
TEST_F(RoadTest, SessionRoadsActOnTheirOwnRecordKindAndDropAShorterOne)
{
    auto address = [](ZSSurfaceControlInfo& info, uint16_t id1, uint16_t id3) {
        info.m_ControlID.m_ViewID.m_View = 9;
        info.m_ControlID.m_Path[0] = id1;
        info.m_ControlID.m_Path[2] = id3;
    };
    struct Case
    {
        uint16_t m_Id1;
        uint16_t m_Id3;
        QMetaMethod m_Signal;  // none: the top bar's session displays
        std::function<void()> m_PostOwnKind;
    };
    auto post = [this](auto record) { SimNotify_PostSurfaceInfo(*m_pApi, record); };
    auto session = [&](uint16_t id1, uint16_t id3) {
        return [=] {
            ZSSurfaceControlInfoSession record;
            address(record, id1, id3);
            std::strcpy(record.m_Text, "Gala");
            std::strcpy(record.m_TextA, "Encore");
            post(record);
        };
    };
    ZCScriptedDialogs dialogs;
    const Case cases[] = {
        {2, 0, QMetaMethod(), session(2, 0)},
        {2, 1, QMetaMethod(), session(2, 1)},
        {3, 0, QMetaMethod(), session(3, 0)},
        {8, 0, QMetaMethod::fromSignal(&ZCMainWndEvents::loadSessionFromSurface),
         [&] {
             dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));  // the window says the file is not there
             session(8, 0)();
         }},
        {7, 0, QMetaMethod::fromSignal(&ZCMainWndEvents::setTopBarMirrorStatus),
         [&] {
             ZSMirrorSurfaceStatusControlInfo record(3, 4);
             address(record, 7, 0);
             post(record);
         }},
        {6, 0, QMetaMethod::fromSignal(&ZCMainWndEvents::changeYJSettingsForRemoteConsole),
         [&] {
             ZSSettingsForRemoteConsoleSurfaceControlInfo record;
             address(record, 6, 0);
             post(record);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "id1 " << c.m_Id1 << ", id3 " << c.m_Id3);
        QSignalSpy spy(&m_pWnd->GetEvents(),
                       c.m_Signal.isValid() ? c.m_Signal : QMetaMethod::fromSignal(&QObject::destroyed));
        ASSERT_TRUE(spy.isValid());
        m_pTopBar->m_Session.clear();
        auto reached = [&] {
            return c.m_Signal.isValid() ? spy.count() : static_cast<int>(m_pTopBar->m_Session.size());
        };

        tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
        ZSSurfaceControlInfo shorter;
        address(shorter, c.m_Id1, c.m_Id3);
        std::strcpy(shorter.m_Text, "Gala");
        SimNotify_PostSurfaceInfo(*m_pApi, shorter);
        Drain();
        EXPECT_EQ(reached(), 0);
        EXPECT_TRUE(log.Contains("in a record of 200 bytes of another kind ignored"));

        c.m_PostOwnKind();
        Drain();
        EXPECT_EQ(reached(), 1);
    }
    // What the records of their own kind carried arrived whole.
    QSignalSpy mirror(&m_pWnd->GetEvents(), &ZCMainWndEvents::setTopBarMirrorStatus);
    ZSMirrorSurfaceStatusControlInfo status(5, 6);
    address(status, 7, 0);
    SimNotify_PostSurfaceInfo(*m_pApi, status);
    Drain();
    ASSERT_EQ(mirror.count(), 1);
    EXPECT_EQ(mirror.at(0).at(0).toInt(), 5);
    EXPECT_EQ(mirror.at(0).at(1).toInt(), 6);
}

// A floating-window command in a plain information is shorter than the window record it names:
// the engine's thread drops it before it crosses.
TEST_F(RoadTest, AFloatingWindowCommandInAShorterRecordIsDropped)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    ZSSurfaceControlInfo shorter;
    shorter.m_ControlID.m_ViewID.m_View = 8;
    shorter.m_ControlID.m_Path[0] = 2;
    shorter.m_ControlID.m_Path[1] = 0;  // open a window
    SimNotify_PostSurfaceInfo(*m_pApi, shorter);
    Drain();
    EXPECT_TRUE(log.Contains("Floating window command in a record of 200 bytes of another kind ignored"));
    EXPECT_TRUE(m_pWnd->PluginWindows().GetFloatingWindows().empty());
}

// Requests from a surface arrive on its thread and act on the GUI thread; the operations not built
// yet say so.
TEST_F(RoadTest, SurfaceRequestsActOnTheGUIThread)
{
    QSignalSpy next(&m_pWnd->GetEvents(), &ZCMainWndEvents::nextSceneSelection);
    QSignalSpy lock(&m_pWnd->GetEvents(), &ZCMainWndEvents::toggleLockMixer);
    QSignalSpy tab(&m_pWnd->GetEvents(), &ZCMainWndEvents::changeCurrentTab);
    QSignalSpy store(&m_pWnd->GetEvents(), &ZCMainWndEvents::storeNewScene);
    m_pApi->RunOnEngineThread([&](ZCTx_App_Interface* client) {
        client->SelectNextScene(true);
        client->ToggleLockMixer();
        client->ShowChannelTab();
        client->StoreNewScene();
        EXPECT_TRUE(next.isEmpty());  // nothing runs on the surface's thread
    });
    Drain();
    // The template load is asked of the GUI thread, which answers while it serves its events.
    std::atomic<int> loaded{0};
    std::atomic<bool> asked{false};
    m_pApi->RunOnEngineThread([&](ZCTx_App_Interface* client) {
        loaded = client->LoadSessionByName("/tmp/show.qrv");
        asked = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.load(); }, 10000));
    Drain();
    EXPECT_EQ(loaded, -1002);  // the engine's own answer: the named template does not exist
    ASSERT_EQ(next.count(), 1);
    EXPECT_TRUE(next.at(0).at(0).toBool());
    EXPECT_EQ(lock.count(), 1);
    ASSERT_EQ(tab.count(), 1);
    EXPECT_EQ(tab.at(0).at(0).toInt(), 2);
    EXPECT_EQ(store.count(), 1);
}

// A template the engine names is loaded by the window's session road, asked of the GUI thread:
// the load command comes neither from the engine's asking thread nor from the GUI thread (the
// file is read off it), and the engine's thread hears the command's answer.
TEST_F(RoadTest, ATemplateTheEngineNamesIsLoadedThroughTheGUIThreadsSessionRoad)
{
    std::mutex mutex;
    std::thread::id loadThread;
    bool onGUIThread = true;
    m_pApi->SetCommandHandler(2004, [&](tqMixerNS::ZSMixerCommand& command) {
        std::lock_guard<std::mutex> lock(mutex);
        loadThread = std::this_thread::get_id();
        onGUIThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        command.m_Result = 0;
        return 0;
    });
    std::atomic<int> loaded{-1};
    std::atomic<bool> asked{false};
    std::thread::id askingThread;
    m_pApi->RunOnEngineThread([&](ZCTx_App_Interface* client) {
        askingThread = std::this_thread::get_id();
        loaded = client->LoadSessionByName("/tmp/band.qrv");
        asked = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.load(); }, 10000));
    Drain();
    m_pApi->SetCommandHandler(2004, nullptr);
    EXPECT_EQ(loaded, 0);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_NE(loadThread, std::thread::id());
    EXPECT_NE(loadThread, askingThread);
    EXPECT_FALSE(onGUIThread);
}

// ---- Engine-link operations ------------------------------------------------------------------------

TEST_F(RoadTest, WithoutTheEngineLinkTheEngineOperationsAnswerMinusSeven)
{
    m_pWnd->SetEngineLink(nullptr);
    ZTMixerParamPtr param = Make(eMixerParamType_MixerSettingTempo);
    ZSMixerControl control;
    EXPECT_EQ(m_pWnd->Services().GetMixerParam(param.get()), -7);
    EXPECT_EQ(m_pWnd->Services().SetMixerParam(param.get()), -7);
    EXPECT_EQ(m_pWnd->Services().GetMixerControl(&control), -7);
    EXPECT_EQ(m_pWnd->Services().GetMixerStruct(&control), -7);
    EXPECT_EQ(m_pWnd->Services().LoadConfigByType(0, false), -7);
    // An unreadable setting counts as on.
    EXPECT_TRUE(m_pWnd->Services().GetShowMessageInPatchTab());
}

TEST_F(RoadTest, ConfigurationLoadsAskOnlyWhenGoingDownAndCancelPutsTheChoiceBack)
{
    ZCScriptedDialogs dialogs;
    QSignalSpy options(&m_pWnd->GetEvents(), &ZCMainWndEvents::updateConfigOptions);
    const int current = m_pRx->GetCurrentMixerConfigIndex();
    ASSERT_GE(current, 1);

    dialogs.ClickMsgBoxCaption(QStringLiteral("Cancel"));
    EXPECT_EQ(m_pWnd->Services().LoadConfigByType(current - 1, true), 0);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_TRUE(dialogs.MsgBoxes()[0].text.contains("configuration change"));
    EXPECT_EQ(dialogs.MsgBoxes()[0].iconType, 5);  // a warning, titled so, not an error's red cross
    EXPECT_EQ(dialogs.MsgBoxes()[0].captions, (QStringList{QStringLiteral("Ok"), QStringLiteral("Cancel")}));
    EXPECT_EQ(m_pApi->AppLogicCallCount("load_config"), 0);
    ASSERT_EQ(options.count(), 1);
    EXPECT_FALSE(options.at(0).at(0).toBool());

    EXPECT_EQ(m_pWnd->Services().LoadConfigByType(current + 1, true), 0);  // up: no question
    EXPECT_EQ(m_pWnd->Services().LoadConfigByType(0, false), 0);           // no confirmation asked for
    EXPECT_EQ(m_pApi->AppLogicCallCount("load_config"), 2);
    EXPECT_EQ(dialogs.MsgBoxes().size(), 1u);

    EXPECT_EQ(m_pWnd->Services().LoadConfigByInChannels(48, false), -1);  // no configuration has 48 inputs
}

// A main window whose engine lists created surface drivers and records the commands sent.
class DriverWnd : public ZCMixerAppMainWnd
{
public:
    DriverWnd() : ZCMixerAppMainWnd(1280, 753, ZSStartupOptions())
    {
        m_Link.m_GetParam = [this](ZSMixerParam* param) { return ReadCreated(param); };
        m_Link.m_SendCommand = [this](ZSMixerCommand* command) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(command);
            m_Sent.emplace_back(bytes, bytes + command->m_Size);
            return 0;
        };
        SetEngineLink(&m_Link);
    }
    ~DriverWnd() override { SetEngineLink(nullptr); }
    int LoadSurfaceDrivers(const std::vector<std::string>& names) { return Services().LoadSurfaceDrivers(names); }
    std::vector<std::string> m_Created;
    int m_ReadResult = 0;
    std::vector<std::vector<uint8_t>> m_Sent;

private:
    int ReadCreated(ZSMixerParam* param)
    {
        if (param->m_Type != eMixerParamType_CreatedSurfaceTypesInfo)
            return -1;
        if (m_ReadResult != 0)
            return m_ReadResult;
        auto* types = static_cast<ZSMixerParamSurfaceTypes*>(param);
        types->m_Count = static_cast<uint32_t>(m_Created.size());
        types->m_pEntries =
            static_cast<ZSSurfaceTypeEntry*>(std::calloc(m_Created.size() + 1, sizeof(ZSSurfaceTypeEntry)));
        for (std::size_t i = 0; i < m_Created.size(); ++i)
            std::strncpy(types->m_pEntries[i].m_Name, m_Created[i].c_str(), sizeof types->m_pEntries[i].m_Name - 1);
        return 0;
    }
    ZCTestEngineLink m_Link;
};

TEST(RoadDrivers, SurfaceDriversAlreadyCreatedAreNotSentAgain)
{
    DriverWnd wnd;
    wnd.m_Created = {"Desk A"};
    EXPECT_EQ(wnd.LoadSurfaceDrivers({"Desk A", "Desk B", std::string(80, 'n')}), 0);
    ASSERT_EQ(wnd.m_Sent.size(), 2u);
    const char* expected[] = {"Desk B", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"};
    for (std::size_t i = 0; i < wnd.m_Sent.size(); ++i)
    {
        const std::vector<uint8_t>& b = wnd.m_Sent[i];
        ASSERT_EQ(b.size(), 1150u);
        int32_t type = 0, running = -1;
        uint16_t tag = 0xFFFF;
        std::memcpy(&type, &b[20], 4);
        std::memcpy(&tag, &b[44], 2);
        std::memcpy(&running, &b[56], 4);
        EXPECT_EQ(type, 4001);
        EXPECT_EQ(tag, 0);
        EXPECT_EQ(running, static_cast<int32_t>(i));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[1085])), expected[i]);
        EXPECT_EQ(b[1149], 0);
    }

    wnd.m_Sent.clear();
    wnd.m_Created = {"Desk A", "Desk B"};
    EXPECT_EQ(wnd.LoadSurfaceDrivers({"Desk B", "Desk A"}), 0);
    EXPECT_TRUE(wnd.m_Sent.empty());

    wnd.m_ReadResult = -3;
    EXPECT_EQ(wnd.LoadSurfaceDrivers({"Desk C"}), -3);
    EXPECT_TRUE(wnd.m_Sent.empty());
}

TEST_F(RoadTest, SelectingAChannelWritesTheApplicationTracksTwoControls)
{
    m_pApi->ClearCalls();
    EXPECT_EQ(m_pWnd->Services().SelectChannelByTrackID(ZSTrackID(1, 7)), 0);
    std::vector<ZSSimCall> writes;
    for (const ZSSimCall& c : m_pApi->Calls())
        if (c.m_Road == ZSSimCall::eControlSet)
            writes.push_back(c);
    ASSERT_EQ(writes.size(), 2u);
    ASSERT_EQ(writes[0].m_Bytes.size(), 468u);
    ZSMixerControlExt first;
    std::memcpy(static_cast<void*>(&first), writes[0].m_Bytes.data(), 468);
    EXPECT_EQ(first.m_ControlRef.m_TrackType, 9);
    EXPECT_EQ(first.m_ControlRef.m_Section, -1);
    EXPECT_EQ(first.m_Value, 1.0);
    EXPECT_EQ(first.GetPayloadTrackID(), ZSTrackID(1, 7));
    ASSERT_EQ(writes[1].m_Bytes.size(), 460u);
    ZSMixerControl second;
    std::memcpy(static_cast<void*>(&second), writes[1].m_Bytes.data(), 460);
    EXPECT_EQ(second.m_ControlRef.m_Section, 9);
    EXPECT_EQ(second.m_Value, 0.0);
}

// ---- The custom event's copies ----------------------------------------------------------------------

TEST(GUICustomEvent, CopiesMessagesByKindAndFreesOnlyItsOwnCopies)
{
    ZSMixerMsgMemObj source;
    source.m_MsgKind = 1;
    source.m_MsgType = 4030;
    source.m_Size = 1108;
    source.m_MsgText = "firmware";
    ASSERT_EQ(source.m_MemObj.Assign("payload", 7), 0);
    {
        ZCGUICustomEvent event(19, -1, ZCGUICustomEvent::eTypeCommandForMainWindow);
        ASSERT_EQ(event.SetMixerBasicStruct(source), 0);
        const auto* copy = static_cast<const ZSMixerMsgMemObj*>(event.GetMixerBasicStruct());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->m_Size, 1108);
        EXPECT_NE(copy->m_MemObj.GetPtr(), source.m_MemObj.GetPtr());
        source.m_MemObj.Memset('x');
        EXPECT_EQ(std::string(static_cast<const char*>(copy->m_MemObj.GetPtr()), copy->m_MemObj.GetPtrSize()),
                  "payload");
        event.ReleaseMixerBasicStruct();
        EXPECT_EQ(event.GetMixerBasicStruct(), nullptr);
        event.ReleaseMixerBasicStruct();  // an empty slot: nothing
    }
    EXPECT_EQ(std::string(static_cast<const char*>(source.m_MemObj.GetPtr()), source.m_MemObj.GetPtrSize()), "xxxxxxx");

    ZCGUICustomEvent empty(1, -1, ZCGUICustomEvent::eTypeCommandForMainWindow);
    EXPECT_EQ(empty.type(), static_cast<QEvent::Type>(1001));
    EXPECT_EQ(empty.GetSurfaceControlInfo(), nullptr);
}

TEST(GUICustomEvent, CopiesByteRecordsOnlyWithinTheirSizeField)
{
    ZSMixerControlExt control;
    control.SetPayloadTrackID(ZSTrackID(3, 9));
    ZCGUICustomEvent event(-1, 4, ZCGUICustomEvent::eTypeMixerStruct);
    ASSERT_EQ(event.SetMixerBasicStruct(control), 0);
    const auto* copy = static_cast<const ZSMixerControlExt*>(event.GetMixerBasicStruct());
    EXPECT_EQ(copy->m_Size, 468);
    EXPECT_EQ(copy->GetPayloadTrackID(), ZSTrackID(3, 9));

    for (int32_t size : {0, 8, ZCGUICustomEvent::kMaxByteCopySize + 1})
    {
        ZSMixerControl bad;
        bad.m_Size = size;
        ZCGUICustomEvent refused(-1, 4, ZCGUICustomEvent::eTypeMixerStruct);
        EXPECT_EQ(refused.SetMixerBasicStruct(bad), -1) << size;
        EXPECT_EQ(refused.GetMixerBasicStruct(), nullptr);
    }
}

TEST(GUICustomEvent, PatchRecordsKeepTheNotificationsAddressValueAndText)
{
    ZSSurfaceCInfoPatchView update;
    update.m_ControlID.m_ViewID = ZSSurfaceViewID(4, 8);
    update.m_ControlID.m_Path[2] = 6;
    update.m_Value = 2.0;
    update.m_Tracks.resize(3);
    ZSSurfaceCInfoDevicesOutConnData outputs;
    outputs.m_ControlID = update.m_ControlID;
    outputs.m_Value = 2.0;
    std::strcpy(outputs.m_Text, "out");
    outputs.m_DevicesValue = 1;
    for (const ZSSurfaceControlInfo* source :
         {static_cast<const ZSSurfaceControlInfo*>(&update), static_cast<const ZSSurfaceControlInfo*>(&outputs)})
    {
        ZCGUICustomEvent event(1, -1, ZCGUICustomEvent::eTypeSurfaceInfoForView);
        event.SetSurfaceControlInfo(*source);
        const ZSSurfaceControlInfo* copy = event.GetSurfaceControlInfo();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*source));
        EXPECT_EQ(copy->m_ControlID.m_ViewID.m_SubView, 8);
        EXPECT_EQ(copy->m_ControlID.m_Path[2], 6);
        EXPECT_EQ(copy->m_Value, 2.0);
        EXPECT_STREQ(copy->m_Text, source->m_Text);
        EXPECT_EQ(copy->m_Size, source->m_Size);
    }
}

}  // namespace

#include "enginenotifications_test.moc"

// ---- The three hand-overs: what used to cross otherwise ---------------------------------------------

// The overview's informations (view 10) reach MIXER1 (page 0) on the GUI thread, in the order of
// the road's other copies; nothing reaches it on the console's thread.
TEST_F(RoadTest, TheOverviewsInformationsReachMixer1OnTheGUIThread)
{
    ZSSurfaceControlInfo info;
    info.m_ControlID.m_ViewID.m_View = 10;
    info.m_ControlID.m_Path[0] = 7;
    info.m_InfoType = 1;
    SimNotify_PostSurfaceInfo(*m_pApi, info);
    ASSERT_TRUE(m_pApi->Flush(kFlush));
    {
        std::lock_guard<std::mutex> lock(m_Pages[0]->m_Mutex);
        EXPECT_TRUE(m_Pages[0]->m_SurfaceInfos.empty());
    }
    QCoreApplication::sendPostedEvents();
    std::lock_guard<std::mutex> lock(m_Pages[0]->m_Mutex);
    EXPECT_EQ(m_Pages[0]->m_SurfaceInfos, std::vector<int>{7});
}

// The engine's firmware status reaches the firmware dialog's signal on the GUI thread, not on the
// notifying thread; a command that is no firmware status crosses not at all.
TEST_F(RoadTest, TheFirmwareStatusIsSignalledOnTheGUIThread)
{
    std::vector<std::pair<int, QString>> seen;
    std::atomic<int> offTheGUIThread{0};
    QObject::connect(
        &m_pWnd->GetEvents(), &ZCMainWndEvents::FWUpgradeStatus, m_pWnd,
        [&](int progress, QString text) {
            if (QThread::currentThread() != m_pWnd->thread())
                ++offTheGUIThread;
            else
                seen.emplace_back(progress, text);
        },
        Qt::DirectConnection);
    ZSMixerCommandFirmwareUpdate status;
    status.m_Result = 1;
    status.m_Progress = 40;
    status.SetStatusText("Writing");
    ZSMixerCommand other(4008);
    std::thread engine([&] {
        for (ZSMixerBasicStruct* record :
             {static_cast<ZSMixerBasicStruct*>(&status), static_cast<ZSMixerBasicStruct*>(&other)})
        {
            ZSNotificationWrapper wrapper{record, ZSNotificationWrapper::eFamilyEngineStruct, 0};
            EXPECT_EQ(Road().NotifySurface(&wrapper), 0);
        }
    });
    engine.join();
    status.SetStatusText("changed after the call");
    EXPECT_TRUE(seen.empty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(offTheGUIThread, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, 40);
    EXPECT_EQ(seen[0].second, QStringLiteral("Writing"));
}

// Ask: the question runs on the GUI thread and its answer comes back to the asking thread; a GUI
// thread that does not answer within the bound leaves the asker with the fixed answer, and the
// question is then dropped unrun (or run late, when asked so); on the GUI thread itself the
// question runs at once, and once the window is closing nobody waits.
TEST_F(RoadTest, AnAskIsAnsweredOnTheGUIThreadOrTimesOutCleanly)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    std::atomic<int> runs{0};
    std::atomic<int> offTheGUIThread{0};
    const auto ask = [&](int waitMs, bool runLate) {
        ZCNotificationRoad::ZSAsk question;
        question.m_What = "test question";
        question.m_Question = [&] {
            if (QThread::currentThread() != m_pWnd->thread())
                ++offTheGUIThread;
            ++runs;
            return 42;
        };
        question.m_Unanswered = -1;
        question.m_WaitMs = waitMs;
        question.m_bRunLate = runLate;
        return question;
    };

    // Answered: the GUI thread serves its events while the asker waits.
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    std::thread asker([&] {
        answer = Road().Ask(ask(10000, false));
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    asker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(runs, 1);

    // Unanswered: this thread serves nothing until the asker has come back by itself.
    for (const bool runLate : {false, true})
    {
        runs = 0;
        std::thread unanswered([&] { answer = Road().Ask(ask(50, runLate)); });
        unanswered.join();
        EXPECT_EQ(answer, -1) << runLate;
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(runs, runLate ? 1 : 0) << runLate;
    }
    EXPECT_TRUE(log.Contains("test question not answered on the GUI thread within 50 ms"));

    // On the GUI thread: at once.
    runs = 0;
    EXPECT_EQ(Road().Ask(ask(0, false)), 42);
    EXPECT_EQ(runs, 1);

    // Closing: the asker does not wait, and nothing is asked.
    Road().SetClosing();
    runs = 0;
    std::thread closing([&] { answer = Road().Ask(ask(10000, false)); });
    closing.join();
    EXPECT_EQ(answer, -1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(offTheGUIThread, 0);
}
