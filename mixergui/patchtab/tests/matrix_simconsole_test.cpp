// The patch grid end to end: the matrix manager with the matrix control, against the simulated
// console loaded in this process. The console's patch reports are handed to the manager as the
// patch tab does (on this, the GUI, thread); a cell the user toggles becomes the console's
// assignment, a cell toggled off removes it, and a routing change made the way the channel routing
// menus make it shows in the grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "patchtestsupport.h"
#include "simconsoletestsupport.h"
#include "zcassignmentqueries.h"
#include "zcguicustomevent.h"
#include "zcmatrixcontrol.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparamconfig.h"
#include "zsmixerpresetcommand.h"

using tqMixerNS::ZSTrackID;

namespace {

constexpr auto kWait = std::chrono::seconds(10);

// The main window the manager talks to, on the engine link.
class ZCLinkedPatchWnd : public ZCFakeMainWnd
{
public:
    explicit ZCLinkedPatchWnd(ZCRx_App* link) : m_pLink(link) {}
    int GetMixerParam(tqMixerNS::ZSMixerParam* p) override { return m_pLink->GetMixerParam(p); }
    int SetMixerParam(tqMixerNS::ZSMixerParam* p) override { return m_pLink->SetMixerParam(p); }
    int GetMixerControl(tqMixerNS::ZSMixerControl* c) override { return m_pLink->GetMixerControl(c); }
    int SetMixerControl(tqMixerNS::ZSMixerControl* c) override { return m_pLink->SetMixerControl(c); }
    int SendMixerCommand(tqMixerNS::ZSMixerCommand* c) override { return m_pLink->SendMixerCommand(c); }
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* r) override { return m_pLink->GetMixerStruct(r); }
    int GetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* b) override { return m_pLink->GetMixerAssignments(b); }
    int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info) override
    {
        info->m_ControlID.m_ViewID = ZSSurfaceViewID(4, 0);
        return m_pLink->SetCurrentMatrixViewAssignmentsInfo(info);
    }
    int GetOverwrittenAssignments(const std::vector<ZSMatrixConnectionPair>& pairs,
                                  std::set<std::pair<int, int>>& result) override
    {
        return tqMixerAppUtils::GetOverwrittenAssignments(
            [this](tqMixerNS::ZSMixerBasicStruct* r) { return m_pLink->GetMixerStruct(r); }, pairs, result);
    }
    int GetIOTrackHandleByBankAndIndex(int bank, int index) override
    {
        tqMixerNS::ZSMixerParamIOBankConfig banks;
        if (m_pLink->GetMixerParam(&banks) != 0)
            return -1;
        return static_cast<int>(banks.GetAbsoluteIndex(static_cast<uint32_t>(bank), index));
    }
    int GetVNInventory(std::vector<tqMixerNS::ZSVNDevice>& devices) override
    {
        devices.clear();
        auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(9001);
        const int result = m_pLink->GetMixerParam(inventory.get());
        if (result != 0)
            return result;
        for (const tqMixerNS::ZSVNInventory* list : {&inventory->m_IODevices, &inventory->m_Hosts})
            for (uint32_t i = 0; i < list->m_Count; ++i)
                devices.push_back(list->m_Devices[i]);
        return 0;
    }
    bool GetShowMessageInPatchTab() override { return true; }

private:
    ZCRx_App* m_pLink;
};

// Keeps copies of the patch reports the console sends, in order, for the GUI thread to take.
class ZCPatchReports : public ZCNullAppClient
{
public:
    struct ZSReport
    {
        std::unique_ptr<ZSSurfaceCInfoPatchView> tracks;
        std::unique_ptr<ZSSurfaceDeviceChannelAssignmentPairsInfo> pairs;
    };

    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        if (n->m_Family != ZSNotificationWrapper::eFamilySurfaceControlInfo)
            return 0;
        const auto* info = static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload);
        ZSReport report;
        // A track list (field updates carry the same record under another third field).
        if (const auto* tracks = dynamic_cast<const ZSSurfaceCInfoPatchView*>(info);
            tracks && tracks->m_ControlID.m_Path[2] == 0)
            report.tracks = std::make_unique<ZSSurfaceCInfoPatchView>(*tracks);
        else if (const auto* pairs = dynamic_cast<const ZSSurfaceDeviceChannelAssignmentPairsInfo*>(info))
            report.pairs = std::make_unique<ZSSurfaceDeviceChannelAssignmentPairsInfo>(*pairs);
        else
            return 0;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Reports.push_back(std::move(report));
        return 0;
    }
    std::deque<ZSReport> Take()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return std::move(m_Reports);
    }

private:
    std::mutex m_Mutex;
    std::deque<ZSReport> m_Reports;
};

class PatchGridAgainstSimConsole : public ZCSimConsoleRunningTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleRunningTest::SetUp();
        if (HasFatalFailure())
            return;
        ZCRx_App::SetNotificationClient(&m_Reports);
        // The console's network: two banks of eight I/O devices, one stage box at bank 0 slot 1.
        tqMixerNS::ZSMixerParamIOBankConfig banks;
        banks.m_NumBanks = 2;
        banks.m_BankSizes[0] = 8;
        banks.m_BankSizes[1] = 8;
        ASSERT_EQ(0, m_pRx->SetMixerParam(&banks));
        auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(9001);
        tqMixerNS::ZSVNDevice& box = inventory->m_IODevices.m_Devices[0];
        box = MakeTestDevice(0, 0, 1, "Stage Box", kBoxMac);
        box.m_NumInputs = 16;
        box.m_NumOutputs = 16;
        inventory->m_IODevices.m_Count = 1;
        ASSERT_EQ(0, m_pRx->SetMixerParam(inventory.get()));
        tqMixerNS::ZSMixerParamOwnershipInfo ownership;
        ownership.m_DeviceID = kBoxMac;
        ASSERT_EQ(0, m_pRx->SetMixerParam(&ownership));

        m_pWnd = std::make_unique<ZCLinkedPatchWnd>(m_pRx);
        m_Client.BuildZoomLevelTable();
        m_Client.SetMainWndInterface(m_pWnd.get());
        m_pManager = std::make_unique<ZCMatrixManager>("");
        m_Client.SetMatrixManager(m_pManager.get());
        m_pManager->SetQuestions(&m_Questions);
        m_Frame.resize(1106, 589);
        const int mode = 0;
        ASSERT_EQ(0, m_pManager->InitializeMatrix(m_pWnd.get(), &m_Client, &m_Frame, 1106, 589, &mode));
        m_Client.ColDeviceSelection() = {m_pWnd->GetIOTrackHandleByBankAndIndex(0, 1)};
    }
    void TearDown() override
    {
        m_pManager.reset();
        ZCSimConsoleRunningTest::TearDown();
    }

    ZCMatrixControlModel& Model() { return ZCMatrixControlImpl::From(m_pManager->GetMatrixControl())->Model(); }

    // Waits until the console has delivered what it was sent, then hands its reports to the
    // manager as the patch tab does: a track list makes the sub view current and rebuilds the grid,
    // pairs are shown as connections.
    void PumpReports()
    {
        ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
        ASSERT_TRUE(m_pApi->Flush(kWait));
        for (ZCPatchReports::ZSReport& report : m_Reports.Take())
        {
            if (report.tracks)
            {
                const int subView = report.tracks->m_ControlID.m_ViewID.m_SubView;
                m_Client.SetCurrentSubView(subView);
                m_pManager->SetSubViewAndClearAssignments(subView);
                ZTHostChannelsMap strips;
                for (const ZSPatchViewTrackDescription& t : report.tracks->m_Tracks)
                    strips[t.m_StripID.m_Layer].push_back(t);
                m_pManager->UpdateStripInfoFromTrackDescriptions(strips);
                ASSERT_EQ(0, m_pManager->BuildRowHeaderTreeFromHostChannelsInfo(strips));
                // Device columns in the views that show devices; strip columns in the others.
                if (subView == 5 || subView == 8 || subView == 9)
                    m_pManager->BuildColumnHeaderTreeFromHostChannelsInfo(strips);
                else
                    ASSERT_EQ(0, m_pManager->BuildColumnHeaderTree(false));
                m_pManager->SendRowHeaders();
                m_pManager->SendColumnHeaders();
                m_pManager->SendViewProperties();
                m_pManager->RefreshCurrentTrackRows();
            }
            if (report.pairs)
                m_pManager->UpdateCurrentAssignments(*report.pairs);
        }
    }

    // Toggles a cell as a click does and waits (bounded) for the control's callback to be handled.
    void Toggle(const ZSMatrixLine& row, const ZSMatrixLine& col)
    {
        const int delivered = Model().CallbacksDelivered();
        ASSERT_EQ(0, Model().ToggleCell(row, col));
        QElapsedTimer timer;
        timer.start();
        while (Model().CallbacksDelivered() == delivered && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_GT(Model().CallbacksDelivered(), delivered);
    }

    // The console's assignments into input channel strip n (bank A).
    std::vector<ZSDeviceChannelAssignmentPair> InputsOf(int strip)
    {
        tqMixerNS::ZSMixerAssignmentsBatch batch(8);
        batch.m_Query.destination.track = ZSTrackID(0, strip);
        batch.m_Query.destination.tap = -1;
        batch.m_Query.destination.word8 = -1;
        EXPECT_EQ(0, m_pRx->GetMixerAssignments(&batch));
        return std::vector<ZSDeviceChannelAssignmentPair>(batch.m_pAssignments,
                                                          batch.m_pAssignments + batch.FilledCount());
    }

    ZCPatchReports m_Reports;
    std::unique_ptr<ZCLinkedPatchWnd> m_pWnd;
    ZCPatchTabClient m_Client;
    ZCScriptedQuestions m_Questions;
    QWidget m_Frame;
    std::unique_ptr<ZCMatrixManager> m_pManager;
};

TEST_F(PatchGridAgainstSimConsole, GridConnectionsBecomeAssignmentsAndRoutingChangesShowInTheGrid)
{
    ASSERT_EQ(0, m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_InputA));
    PumpReports();
    // Rows: the console's 32 input channels; columns: the stage box's 16 inputs (and a filler).
    EXPECT_EQ(32, Model().LineCount(eMatrixAxis_Row));
    EXPECT_EQ(48, Model().LineCount(eMatrixAxis_Column));
    EXPECT_TRUE(Model().ConnectedCells().empty());

    // A cell clicked in the grid becomes the console's assignment, and the grid shows it.
    const ZSMatrixLine kick(0, 0);
    const ZSMatrixLine boxIn4(0, 3);
    Toggle(kick, boxIn4);
    PumpReports();
    std::vector<ZSDeviceChannelAssignmentPair> inputs = InputsOf(0);
    ASSERT_EQ(1u, inputs.size());
    EXPECT_EQ(ZSTrackID(10, 1), inputs[0].source.track);
    EXPECT_EQ(3, inputs[0].source.channel);
    EXPECT_EQ(0, inputs[0].destination.bank);
    EXPECT_EQ(0, inputs[0].destination.channel);
    EXPECT_TRUE(Model().IsConnected(kick, boxIn4));

    // Clicked again it is removed, after the question, from the console and from the grid.
    Toggle(kick, boxIn4);
    PumpReports();
    EXPECT_EQ(1u, m_Questions.questions.size());
    EXPECT_TRUE(InputsOf(0).empty());
    EXPECT_FALSE(Model().IsConnected(kick, boxIn4));

    // A routing change made the way the channel routing menus make it (an assignment batch through
    // the engine link) shows in the grid; so does its removal.
    ZSDeviceChannelAssignmentPair menu;
    menu.source.track = ZSTrackID(10, 1);
    menu.source.channel = 5;
    menu.destination.track = ZSTrackID(0, 1);
    menu.destination.bank = 0;
    menu.destination.channel = 0;
    menu.state = 1;
    menu.tail3 = 1;
    tqMixerNS::ZSMixerAssignmentsBatch write(1);
    write.m_bAssign = 1;
    write.m_NumAssignments = 1;
    write.m_pAssignments[0] = menu;
    ASSERT_EQ(0, m_pRx->SetMixerAssignments(&write));
    PumpReports();
    EXPECT_TRUE(Model().IsConnected(ZSMatrixLine(0, 1), ZSMatrixLine(0, 5)));
    write.m_bAssign = 0;
    ASSERT_EQ(0, m_pRx->SetMixerAssignments(&write));
    PumpReports();
    EXPECT_FALSE(Model().IsConnected(ZSMatrixLine(0, 1), ZSMatrixLine(0, 5)));
}

TEST_F(PatchGridAgainstSimConsole, ATapClickComesBackInTheNextReport)
{
    ASSERT_EQ(0, m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output));
    PumpReports();
    ASSERT_EQ(2, m_pManager->GetCurrentSubView());
    // The tap of the first output strip steps from PST to PSP (a rename comes back as a field update,
    // which the page's own tests follow).
    ZSMatrixHeaderActionData click;
    click.iAction = eMatrixAction_Click;
    click.iHeaderKind = eMatrixHeader_Row;
    click.matrixLine = ZSMatrixLine(0, 0);
    click.iLevel = 2;
    click.iNodeIndex = 0;
    // The main window's patch road is the surface events; the test double sends them itself.
    struct ZCEventWnd : ZCLinkedPatchWnd
    {
        using ZCLinkedPatchWnd::ZCLinkedPatchWnd;
        ZCRx_App* link = nullptr;
        void SendPatchTrackAttribute4(const ZSPatchViewTrackDescription& t) override
        {
            ZSSurfaceChannelAttributeEvent_App event;
            event.m_ControlID.m_ViewID = ZSSurfaceViewID(4, 2);
            event.m_IntValue = 4;
            event.m_Description = t;
            link->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
        }
    };
    ZCEventWnd events(m_pRx);
    events.link = m_pRx;
    m_pManager.reset();
    m_pManager = std::make_unique<ZCMatrixManager>("");
    m_Client.SetMatrixManager(m_pManager.get());
    m_Client.SetMainWndInterface(&events);
    const int mode = 0;
    ASSERT_EQ(0, m_pManager->InitializeMatrix(&events, &m_Client, &m_Frame, 1106, 589, &mode));
    ASSERT_EQ(0, m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output));
    PumpReports();
    const ZSMatrixLineInfo& line = m_pManager->RowLines().at(ZSMatrixLine(0, 0));
    ASSERT_STREQ("PST", line.lineNodes.m_pDirectOutHeader->szText);
    EXPECT_EQ(0, m_pManager->OnMatrixControlEvent(&click));
    PumpReports();
    const ZSMatrixLineInfo& after = m_pManager->RowLines().at(ZSMatrixLine(0, 0));
    EXPECT_STREQ("PSP", after.lineNodes.m_pDirectOutHeader->szText);
    m_pManager.reset();
}

}  // namespace

namespace {

// Pictures of the grid the manager builds from the console's reports, in three sub views, with a
// connection in each input view. They go to $KQ4_PATCH_SCREENSHOTS when set (run under Xvfb to see
// real fonts), else to the test's temporary home.
TEST_F(PatchGridAgainstSimConsole, PicturesOfThreeSubViews)
{
    const QString folder = qEnvironmentVariableIsSet("KQ4_PATCH_SCREENSHOTS")
                               ? qEnvironmentVariable("KQ4_PATCH_SCREENSHOTS")
                               : QString::fromStdString(m_Home);
    QDir().mkpath(folder);
    m_Frame.show();
    struct ZSShot
    {
        ZESurfaceSubview_IO subView;
        const char* file;
    };
    for (const ZSShot& shot :
         {ZSShot{eSurfaceSubview_IO_InputA, "patch_input_a.png"}, ZSShot{eSurfaceSubview_IO_Output, "patch_output.png"},
          ZSShot{eSurfaceSubview_IO_LatencyGroups, "patch_latency_groups.png"}})
    {
        ASSERT_EQ(0, m_pRx->IOViewModeWasChanged(shot.subView));
        PumpReports();
        if (shot.subView == eSurfaceSubview_IO_InputA)
        {
            Toggle(ZSMatrixLine(0, 1), ZSMatrixLine(0, 2));
            PumpReports();
        }
        m_pManager->UpdateCurrentChannelInMatrixControl(ZSStripID(2, 1));
        // The current channel is marked where it has a row; the latency groups have none.
        if (shot.subView == eSurfaceSubview_IO_LatencyGroups)
            EXPECT_TRUE(Model().CurrentRows().empty());
        else
            EXPECT_EQ(std::vector<int>{1}, Model().CurrentRows());
        QApplication::processEvents();
        const QString path = folder + QLatin1Char('/') + QLatin1String(shot.file);
        ASSERT_TRUE(m_Frame.grab().save(path)) << path.toStdString();
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    }
}

}  // namespace

namespace {

// The main window's road as far as the PATCH page sees it: patch-view control infos and mixer
// controls copied on the console's notification thread and handed over on the GUI thread.
class ZCPatchPageRoad : public ZCNullAppClient
{
public:
    explicit ZCPatchPageRoad(IPatchTab* tab) : m_pTab(tab) {}
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        if (n->m_Family == ZSNotificationWrapper::eFamilySurfaceControlInfo)
        {
            const auto* info = static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload);
            if (info->m_ControlID.m_ViewID.m_View != 4 || info->m_ControlID.m_Path[0] == 0)
                return 0;
            // A copy as the record's own type, as the road makes it.
            auto copy = std::make_shared<ZCGUICustomEvent>(ZCGUICustomEvent::eKindSurfaceControlInfo, -1,
                                                           ZCGUICustomEvent::eTypeSurfaceInfoForView);
            copy->SetSurfaceControlInfo(*info);
            IPatchTab* tab = m_pTab;
            QMetaObject::invokeMethod(
                tab, [tab, copy] { tab->NotifyView_SurfaceCInfo(copy->GetSurfaceControlInfo(), 0); },
                Qt::QueuedConnection);
            return 0;
        }
        const auto* record = static_cast<const tqMixerNS::ZSMixerBasicStruct*>(n->m_pPayload);
        if (record->m_Kind != tqMixerNS::eMixerStructKind_Control ||
            record->m_Size < static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerControl)))
            return 0;
        auto control = std::make_shared<tqMixerNS::ZSMixerControl>();
        std::memcpy(static_cast<void*>(control.get()), record, sizeof *control);
        IPatchTab* tab = m_pTab;
        QMetaObject::invokeMethod(
            tab, [tab, control] { tab->NotifyView_MixerParam(control.get()); }, Qt::QueuedConnection);
        return 0;
    }

private:
    IPatchTab* m_pTab;
};

// The main window as the page uses it against the console: sub-view changes and renames go to
// the console as the window sends them.
class ZCPatchPageWnd : public ZCLinkedPatchWnd
{
public:
    explicit ZCPatchPageWnd(ZCRx_App* link) : ZCLinkedPatchWnd(link), m_pLink(link) {}
    int IOViewModeWasChanged(int subView) override
    {
        return m_pLink->IOViewModeWasChanged(static_cast<ZESurfaceSubview_IO>(subView));
    }
    int GetAssignedVNDevicesTrackTypeList(QList<int>& list) override
    {
        std::vector<tqMixerNS::ZSVNDevice> devices;
        GetVNInventory(devices);
        list.clear();
        for (const tqMixerNS::ZSVNDevice& d : devices)
            list.push_back(GetIOTrackHandleByBankAndIndex(d.m_BankIndex, d.m_SlotIndex));
        return 0;
    }
    void SendSurfaceStringEvent(const QString& text, int id1, int id2, int id3, const ZSSurfaceViewID& view) override
    {
        ZSSurfaceEvent_String event;
        event.m_ControlID.m_ViewID = view;
        event.m_ControlID.m_Path[0] = static_cast<uint16_t>(id1);
        event.m_ControlID.m_Path[1] = static_cast<uint16_t>(id2);
        event.m_ControlID.m_Path[2] = static_cast<uint16_t>(id3);
        event.SetText(text.toUtf8().constData());
        m_pLink->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
    }

private:
    ZCRx_App* m_pLink;
};

class PatchPageAgainstSimConsole : public PatchGridAgainstSimConsole
{
protected:
    void SetUp() override
    {
        PatchGridAgainstSimConsole::SetUp();
        if (HasFatalFailure())
            return;
        m_pPageWnd = std::make_unique<ZCPatchPageWnd>(m_pRx);
        m_pTab = BuildPatchTab(m_pPageWnd.get());
        m_pRoad = std::make_unique<ZCPatchPageRoad>(m_pTab.get());
        ZCRx_App::SetNotificationClient(m_pRoad.get());
    }
    void TearDown() override
    {
        ZCRx_App::SetNotificationClient(&m_Reports);
        ASSERT_TRUE(m_pApi->Flush(kWait));
        m_pTab.reset();
        PatchGridAgainstSimConsole::TearDown();
    }
    ZCMatrixControlModel& PageModel()
    {
        return ZCMatrixControlImpl::From(m_pTab->GetMatrixManager()->GetMatrixControl())->Model();
    }
    // Waits (bounded) until the console's notifications have reached the page and it shows them.
    bool Until(const std::function<bool()>& shown) { return QTest::qWaitFor(shown, 5000); }

    std::unique_ptr<ZCPatchPageWnd> m_pPageWnd;
    std::unique_ptr<ZCPatchTab_KQ4> m_pTab;
    std::unique_ptr<ZCPatchPageRoad> m_pRoad;
};

TEST_F(PatchPageAgainstSimConsole, ACellClickRoutesTheConsoleAndConsoleChangesResyncTheGrid)
{
    // Shown, the page selects the stage box and asks for Input A; the console's track list builds
    // the grid.
    m_pTab->RefreshView();
    ASSERT_EQ(std::vector<int>{1}, m_pTab->ColDeviceSelection());
    ASSERT_EQ(0, m_pTab->NotifyIOViewModeChanged());
    ASSERT_TRUE(Until([&] { return PageModel().LineCount(eMatrixAxis_Row) == 32; }));
    EXPECT_EQ(48, PageModel().LineCount(eMatrixAxis_Column));
    EXPECT_EQ(32u, m_pTab->TrackDescriptions().at(2).size());

    // A click in the grid: the console routes, and its report makes the cell show the connection.
    const ZSMatrixLine kick(0, 0);
    const ZSMatrixLine boxIn4(0, 3);
    ASSERT_EQ(0, PageModel().ToggleCell(kick, boxIn4));
    ASSERT_TRUE(Until([&] { return PageModel().IsConnected(kick, boxIn4); }));
    const std::vector<ZSDeviceChannelAssignmentPair> inputs = InputsOf(0);
    ASSERT_EQ(1u, inputs.size());
    EXPECT_EQ(ZSTrackID(10, 1), inputs[0].source.track);
    EXPECT_EQ(3, inputs[0].source.channel);

    // A change made on the console's side, and its removal, re-sync the grid.
    ZSDeviceChannelAssignmentPair other = inputs[0];
    other.source.channel = 5;
    other.destination.track = ZSTrackID(0, 1);
    tqMixerNS::ZSMixerAssignmentsBatch write(1);
    write.m_bAssign = 1;
    write.m_NumAssignments = 1;
    write.m_pAssignments[0] = other;
    ASSERT_EQ(0, m_pRx->SetMixerAssignments(&write));
    ASSERT_TRUE(Until([&] { return PageModel().IsConnected(ZSMatrixLine(0, 1), ZSMatrixLine(0, 5)); }));
    EXPECT_TRUE(PageModel().IsConnected(kick, boxIn4));
    write.m_bAssign = 0;
    ASSERT_EQ(0, m_pRx->SetMixerAssignments(&write));
    ASSERT_TRUE(Until([&] { return !PageModel().IsConnected(ZSMatrixLine(0, 1), ZSMatrixLine(0, 5)); }));
    EXPECT_TRUE(PageModel().IsConnected(kick, boxIn4));

    // A rename typed into the grid comes back as the console's field update and control.
    ZSMatrixHeaderActionData rename;
    rename.iAction = eMatrixAction_TextEntered;
    rename.iHeaderKind = eMatrixHeader_Row;
    rename.matrixLine = kick;
    rename.iLevel = 1;
    std::strcpy(rename.szText, "Kick In");
    EXPECT_EQ(0, m_pTab->GetMatrixManager()->OnMatrixControlEvent(&rename));
    ASSERT_TRUE(Until([&] {
        const ZSMatrixLineInfo& line = m_pTab->GetMatrixManager()->RowLines().at(kick);
        return std::strcmp(m_pTab->TrackDescriptions().at(2).at(0).m_Name, "Kick In") == 0 &&
               std::strstr(line.lineNodes.m_pNameHeader->szText, "Kick In") != nullptr;
    }));
    EXPECT_STREQ("Ch 2", m_pTab->TrackDescriptions().at(2).at(1).m_Name);
}

// Every road that rewrites the console's controls wholesale, with the page open on PATCH › Direct:
// channel 1 is set to one width and tap, that is kept (a scene, a preset, the copied channel, a
// session, a template), the channel is set to the other, and the road brings the kept one back.
// The grid's lines and tap cell and the page's copy of the strip then show what the console holds.
TEST_F(PatchPageAgainstSimConsole, AnOpenGridShowsTheWidthAndTapTheConsoleHoldsAfterEveryWholesaleRoad)
{
    // A strip set as the grid sets it: its width (1 or 2 channels), then its tap.
    const auto setStrip = [this](int32_t channels, int32_t tap) {
        for (const uint32_t attribute : {1u, 4u})
        {
            ZSSurfaceChannelAttributeEvent_App event;
            event.m_ControlID.m_ViewID = ZSSurfaceViewID(4, eSurfaceSubview_IO_DirectOutputs);
            event.m_IntValue = attribute;
            event.m_Description.m_StripID = attribute == 1 ? ZSStripID(2, 0) : ZSStripID(0, 0);
            std::memcpy(event.m_Description.m_Reserved, &channels, sizeof channels);
            event.m_Description.m_Values[0] = tap;
            m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
        }
        return SimSurfaceDriver_WaitQueueIdle(kWait) ? 0 : -1;
    };
    // What the page shows of channel 1: its grid lines ("L" on the first of two, "M" for one), its
    // tap cell, and the channel count and tap of the page's copy of the strip.
    const auto shown = [this]() -> std::string {
        const ZCMatrixManager& manager = *m_pTab->GetMatrixManager();
        const auto line = manager.RowLines().find(ZSMatrixLine(0, 0));
        const auto strips = m_pTab->TrackDescriptions().find(2);
        if (line == manager.RowLines().end() || line->second.lineNodes.m_pDirectOutHeader == nullptr ||
            line->second.lineNodes.m_pDirectOutHeader->pFirstChild == nullptr ||
            strips == m_pTab->TrackDescriptions().end() || strips->second.empty())
            return "no strip";
        const ZSMatrixHeaderNode* tap = line->second.lineNodes.m_pDirectOutHeader;
        const ZSPatchViewTrackDescription& cached = strips->second.front();
        return std::string(tap->pFirstChild->szText) + " " + tap->szText + ", " +
               std::to_string(PageModel().LineCount(eMatrixAxis_Row)) + " rows, page " +
               std::to_string(PatchTrack::ChannelCount(cached, PatchTrack::Tap(cached))) + " ch tap " +
               std::to_string(PatchTrack::Tap(cached));
    };
    const std::string kept = "L PRE, 33 rows, page 2 ch tap 1";   // stereo, pre-fader
    const std::string other = "M PST, 32 rows, page 1 ch tap 2";  // mono, post-fader

    const auto command = [this](tqMixerNS::ZSMixerCommand& c) {
        const int sent = m_pRx->SendMixerCommand(&c);
        return sent != 0 ? sent : c.m_Result;
    };
    const auto scene = [&](int type) {
        tqMixerNS::ZSMixerCommand c = tqMixerNS::MakeSceneCommand(type, 0);
        return command(c);
    };
    const auto text = [&](int type, const std::string& value) {
        tqMixerNS::ZSMixerCommand c(type);
        c.SetText(value.c_str());
        return command(c);
    };
    // The preset and paste forms that take the preset's routing along.
    const auto loadPreset = [&](const std::string& name) {
        using Block = tqMixerNS::ZSPresetCommandBlock<tqMixerNS::ZSMixerPresetLoadCommand>;
        Block::Pointer c = Block::Make(tqMixerNS::eMixerCommandType_PresetsLoadUser, nullptr, 0, 1);
        tqMixerNS::CopyTextField(c->m_Name, sizeof c->m_Name, name.c_str());
        c->m_KeepRouting = 0;
        return command(*c);
    };
    const auto paste = [&] {
        using Block = tqMixerNS::ZSPresetCommandBlock<tqMixerNS::ZSMixerPresetPasteCommand>;
        Block::Pointer c = Block::Make(tqMixerNS::eMixerCommandType_PresetsPasteFiltered, nullptr, 0, 1);
        c->m_KeepRouting = 0;
        return command(*c);
    };
    const auto savePreset = [&](const std::string& name) {
        auto c = std::make_unique<tqMixerNS::ZSMixerPresetNameCommand>(tqMixerNS::eMixerCommandType_PresetsSaveAsNew);
        tqMixerNS::CopyTextField(c->m_Name, sizeof c->m_Name, name.c_str());
        return command(*c);
    };
    const auto load = [&](const std::string& path, bool templateMark) {
        tqMixerNS::ZSMixerLoadSessionCommand c(tqMixerNS::eMixerCommandType_LoadSession, true);
        c.SetPath(path.c_str());
        c.m_TemplateMark = templateMark ? 1 : 0;
        return command(c);
    };
    const std::string session = m_Home + "/Kept";
    const std::string templ = m_Home + "/Kept template";

    struct ZSRoad
    {
        const char* m_What;
        std::function<int()> m_Keep;  // keeps the strip as it is now
        std::function<int()> m_Road;  // brings it back
    };
    const ZSRoad roads[] = {
        {"a recall", [&] { return scene(tqMixerNS::eMixerCommandType_StoreScene); },
         [&] { return scene(tqMixerNS::eMixerCommandType_RecallScene); }},
        {"the undo of a recall",
         [&] {
             // The recall to undo puts the other strip in place (and the grid shows it), its undo the
             // kept one back.
             const int set = setStrip(1, 2);
             return set != 0 ? set : scene(tqMixerNS::eMixerCommandType_StoreScene);
         },
         [&] {
             if (const int set = setStrip(2, 1))
                 return set;
             if (!Until([&] { return shown() == kept; }))
                 return -1;
             if (const int recalled = scene(tqMixerNS::eMixerCommandType_RecallScene))
                 return recalled;
             if (!Until([&] { return shown() == other; }))
                 return -2;  // the recall left the grid behind
             return scene(tqMixerNS::eMixerCommandType_SceneUndo);
         }},
        {"a user preset's load", [&] { return savePreset("Kept"); }, [&] { return loadPreset("Kept"); }},
        {"a paste of the copied channel", [&] { return text(tqMixerNS::eMixerCommandType_Presets, std::string()); },
         paste},
        {"a session's LOAD", [&] { return text(tqMixerNS::eMixerCommandType_SaveSessionAs, session); },
         [&] { return load(session + ".qrv", false); }},
        {"a template's LOAD", [&] { return text(tqMixerNS::eMixerCommandType_SaveSessionTemplate, templ); },
         [&] { return load(templ + ".qrv", true); }},
    };

    // The page, shown, on the output main button with its list as the builder gives it: PATCH › Direct.
    m_pTab->AddMainViewToRowSelectorBtnsMapEntry(
        1, {ZSSelectorBtn("Direct", "", "", true, 3, -1), ZSSelectorBtn("Mix\nBusses", "", "", true, 4, -1)});
    m_pTab->RefreshView();
    ASSERT_EQ(0, m_pTab->OnMainSelectorPanelBtnClicked(1));
    ASSERT_TRUE(
        Until([&] { return m_pTab->GetMatrixManager()->GetCurrentSubView() == eSurfaceSubview_IO_DirectOutputs; }));
    for (const ZSRoad& road : roads)
    {
        SCOPED_TRACE(road.m_What);
        ASSERT_EQ(0, setStrip(2, 1));
        ASSERT_EQ(0, road.m_Keep());
        ASSERT_EQ(0, setStrip(1, 2));
        ASSERT_TRUE(Until([&] { return shown() == other; })) << shown();
        ASSERT_EQ(0, road.m_Road());
        ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
        ASSERT_TRUE(m_pApi->Flush(kWait));
        EXPECT_TRUE(Until([&] { return shown() == kept; })) << shown();
    }
}

}  // namespace
