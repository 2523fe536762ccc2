// The PATCH page (see ipatchtab.h).
#include "ipatchtab.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMetaType>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "zcdeviceselectorbtns.h"
#include "zcmainpanel.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcsubviewpanel.h"
#include "zlog.h"
#include "zssurfaceapprecords.h"

// Turns clicks on the selector panels into a patch sub view and two device selections, and
// rebuilds the panels and the routing grid from them. A main button leads to a sub view, which is
// reported to the main window. Row and column clicks either pick another sub view or toggle track
// handles, which are copied to the client object the matrix manager works with. CreateLayouts has
// to run before the panels and the grid frame are set, since the setters return without a word
// when their layout is null. Inventory signals and showing the page rerun the same refresh
// methods.
#define PATCH_ASSERT(expr) Q_ASSERT_X((expr), Q_FUNC_INFO, #expr)

namespace {

// Main button 3 and sub view 6 belong together: OnMainSelectorPanelBtnClicked maps one to the
// other. Main button ids and sub view ids are separate numberings, so a value of one must not be
// compared with the other.
constexpr int kDeviceMainBtn = 3;
constexpr int kDeviceSubView = 6;
constexpr int kInternalSubView = 5;

// The group views are reached by main buttons 5 and 6, for which both selector panels are hidden.
// That is why the selection and device-header methods leave early for them.
bool IsGroupView(int subView)
{
    return subView == 8 || subView == 9;
}

// Device button ids count every device of the inventory while the lists hold only those with a
// track handle, so a button is found by its id, never by its place in the list.
const ZSSelectorBtn* FindButtonById(const std::vector<ZSSelectorBtn>& list, int btnId)
{
    // The result points into the caller's list, so it is good only until that list is rebuilt;
    // RefreshDeviceBtns clears and refills the device lists. Callers copy the track handle out
    // before going on.
    const auto found =
        std::find_if(list.begin(), list.end(), [btnId](const ZSSelectorBtn& button) { return button.iBtnId == btnId; });
    return found == list.end() ? nullptr : &*found;
}

}  // namespace

IPatchTab::IPatchTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalEmitter, int windowFlags, int mainSelectorBtn)
    : ZCGeneralTabPage(QStringLiteral("PATCH"), kTabId, nullptr, Qt::WindowFlags(windowFlags)),
      m_pMainWndInterface(mainWnd),
      m_MainSelectorBtn(mainSelectorBtn),
      m_pDeviceBtns(new ZCDeviceSelectorBtns(mainWnd))
{
    // Registers the button type by name once per process, so that it can be carried as an argument
    // of queued signals.
    static const int registered = qRegisterMetaType<ZSSelectorBtn>("ZSSelectorBtn");
    Q_UNUSED(registered);
    m_Client.SetMainWndInterface(mainWnd);
    m_Client.SetTabWidget(this);
    // Lets the holder of the client ask for a full grid rebuild without knowing this class. The
    // lambda captures this, which works because the client is a member and ends with the page.
    m_Client.SetRefreshCallback([this](bool keep) { return RefreshCurrentMatrixView(keep); });
    // Without an emitter the page still works for clicks, but is not told of inventory, master or
    // channel changes.
    if (signalEmitter)
    {
        connect(signalEmitter, &ZCMainWndEvents::inventoryChanged, this, &IPatchTab::OnVNInventoryChanged);
        connect(signalEmitter, &ZCMainWndEvents::soeMasterChanged, this, &IPatchTab::OnSoEMasterChanged);
        connect(signalEmitter, &ZCMainWndEvents::initPatchScrolling, this, &IPatchTab::OnInitPatchScrolling);
        connect(signalEmitter, &ZCMainWndEvents::deviceChannelConfigurationChanged, this,
                &IPatchTab::OnDeviceChannelConfigurationChanged);
        connect(signalEmitter, qOverload<unsigned int, unsigned int>(&ZCMainWndEvents::currentChannelChanged), this,
                &IPatchTab::OnCurrentChannelChanged);
        connect(signalEmitter, &ZCMainWndEvents::refreshView, this, &IPatchTab::RefreshView);
    }
}

IPatchTab::~IPatchTab()
{
    // These two are plain objects without a Qt parent. The panels and the frame are widgets placed
    // in the page's layouts and are left to Qt's parent ownership.
    delete m_pMatrixManager;
    delete m_pDeviceBtns;
}

// ---- Building ----------------------------------------------------------------------------------

int IPatchTab::CreateLayouts()
{
    // The upper row takes the main and the column selector, the lower one the row selector and the
    // grid. Widgets are appended, so the order of the setter calls decides their order from left
    // to right.
    m_pFirstHorzLayout = new QHBoxLayout();
    m_pFirstHorzLayout->setObjectName(QStringLiteral("PatchTabFirstHorzLayout"));
    m_pFirstHorzLayout->setContentsMargins(0, 4, 0, 0);
    m_pFirstHorzLayout->setSpacing(2);
    m_pFirstHorzLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pPageVLayout->addLayout(m_pFirstHorzLayout);
    m_pSecondHorzLayout = new QHBoxLayout();
    m_pSecondHorzLayout->setObjectName(QStringLiteral("PatchTabSecondHorzLayout"));
    m_pSecondHorzLayout->setContentsMargins(8, 8, 0, 0);
    m_pSecondHorzLayout->setSpacing(5);
    m_pSecondHorzLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pPageVLayout->addLayout(m_pSecondHorzLayout);
    return 0;
}

void IPatchTab::SetMainSelectorPanel(QWidget* panel)
{
    if (!m_pFirstHorzLayout || !panel)
        return;
    panel->setParent(GetPageFrame());
    m_pFirstHorzLayout->addWidget(panel);
    // A widget of another class is still laid out, but its clicks are not connected.
    if (auto* buttons = qobject_cast<ZCMainPanel*>(panel))
        connect(buttons, &ZCMainPanel::panelButtonClicked, this, &IPatchTab::OnMainSelectorPanelBtnClicked);
}

void IPatchTab::SetRowSelectorPanel(QWidget* panel)
{
    if (!m_pSecondHorzLayout || !panel)
        return;
    m_pRowSelectorPanel = qobject_cast<ZCSubViewPanel*>(panel);
    panel->setParent(GetPageFrame());
    m_pSecondHorzLayout->addWidget(panel);
    // With a panel of another class the member stays null, and the later row steps that test it
    // are skipped while the widget itself remains visible in the layout.
    if (!m_pRowSelectorPanel)
        return;
    connect(m_pRowSelectorPanel, &ZCSubViewPanel::panelButtonClicked, this,
            &IPatchTab::OnRowSelectorPanelButtonClicked);
    connect(m_pRowSelectorPanel, &ZCSubViewPanel::scrollPosChanged, this,
            &IPatchTab::OnRowSelectorPanelScrollPosChanged);
}

void IPatchTab::SetColSelectorPanel(ZCSubViewPanel* panel)
{
    if (!m_pFirstHorzLayout || !panel)
        return;
    m_pColSelectorPanel = panel;
    panel->setParent(GetPageFrame());
    m_pFirstHorzLayout->addWidget(panel);
    connect(panel, &ZCSubViewPanel::panelButtonClicked, this, &IPatchTab::OnColumnSelectorPanelButtonClicked);
    connect(panel, &ZCSubViewPanel::scrollPosChanged, this, &IPatchTab::OnColSelectorPanelScrollPosChanged);
}

void IPatchTab::SetMatrixControlFrame(QWidget* frame)
{
    if (!m_pSecondHorzLayout || !frame)
        return;
    m_pMatrixControlFrame = qobject_cast<QFrame*>(frame);
    const QRect geometry = frame->geometry();
    // QRect::right() is left + width - 1, hence the added one: a frame 800 wide at x = 10 has
    // right 809, and 809 - 10 + 1 gives 800 again.
    const int width = geometry.right() - geometry.left() + 1;
    const int height = geometry.bottom() - geometry.top() + 1;
    PATCH_ASSERT(m_pMainWndInterface != 0);
    // The mode is reset first because InitializeMatrix is given the address of m_MatrixMode. That
    // member must therefore outlive the manager, which the destructor ensures by deleting the
    // manager before the members go.
    ResetMatrixMode();
    m_pMatrixManager = new ZCMatrixManager("");
    m_Client.SetMatrixManager(m_pMatrixManager);
    // A failure is only logged: the manager is kept and the frame is still laid out and shown, so
    // later calls find a non-null manager in either case.
    if (m_pMatrixManager->InitializeMatrix(m_pMainWndInterface, &m_Client, frame, width, height, &m_MatrixMode) != 0)
        ZLOG(6, "IPatchTab::SetMatrixControlFrame: CreateMatrixManager call failed.");
    m_pSecondHorzLayout->addWidget(frame);
    frame->show();
}

void IPatchTab::SetMatrixControlFrameSize(int width, int height)
{
    if (m_pMatrixControlFrame)
        m_pMatrixControlFrame->setFixedSize(width, height);
}

void IPatchTab::AddMainViewToRowSelectorBtnsMapEntry(int mainBtn, const std::vector<ZSSelectorBtn>& list)
{
    if (!m_Client.IsValidMainSelectorBtn(mainBtn))
    {
        ZLOG(6, "IPatchTab::AddMainViewToRowSelectorBtnsMapEntry: Illegal main selector panel button id.");
        return;
    }
    // Replaces an earlier list for the same button. The entry for main button 3 is rebuilt from
    // the inventory on each row refresh, so a list registered here lasts only for the other
    // buttons.
    m_RowSelectorBtns[mainBtn] = list;
}

void IPatchTab::AddMainViewToColSelectorBtnsMapEntry(int mainBtn, const std::vector<ZSSelectorBtn>& list)
{
    if (!m_Client.IsValidMainSelectorBtn(mainBtn))
    {
        ZLOG(6, "IPatchTab::AddMainViewToColSelectorBtnsMapEntry: Illegal main selector panel button id.");
        return;
    }
    // Only the list of main button 2 is shown as registered; for the buttons with device columns
    // RefreshColDeviceBtns overwrites the entry.
    m_ColSelectorBtns[mainBtn] = list;
}

int IPatchTab::AddSubView(int subView)
{
    if (!m_Client.IsValidSubView(subView))
    {
        ZLOG(6, "IPatchTab::AddSubView: Illegal patch sub view id.");
        return -1;
    }
    m_SubViews.push_back(subView);
    // The scroll slots store a position only for a sub view that has an entry in these maps, so
    // registering creates one at 0.
    m_RowScrollPos[subView] = 0;
    m_ColScrollPos[subView] = 0;
    return 0;
}

int IPatchTab::SetSelectedSubViewIndex(int subView)
{
    if (!m_Client.IsValidSubView(subView))
    {
        ZLOG(6, "IPatchTab::SetSelectedSubViewIndex: Illegal patch sub view type.");
        return -1;
    }
    // Sets the current sub view in the page, the client and, if it exists already, the matrix
    // manager, so that they agree. The requested sub view is left alone and nothing is reported;
    // NotifyIOViewModeChanged would still send the older request.
    m_CurrentSubView = subView;
    m_Client.SetCurrentSubView(subView);
    if (m_pMatrixManager)
        m_pMatrixManager->SetCurrentSubView(subView);
    return 0;
}

void IPatchTab::SetMatrixViewProperties(int subView)
{
    // Q_ASSERT_X stops a debug build but compiles to nothing in a release build, so the null test
    // further down is still needed.
    PATCH_ASSERT(m_pMatrixManager);
    if (!m_Client.IsValidSubView(subView))
    {
        ZLOG(6, "IPatchTab::SetMatrixViewProperties: Illegal patch sub view type.");
        return;
    }
    if (!m_pMatrixManager)
        return;
    switch (subView)
    {
    case 0:
        m_pMatrixManager->SetInputAViewProperties();
        break;
    case 1:
        m_pMatrixManager->SetInputBViewProperties();
        break;
    case 2:
    case 3:
    case 4:
        m_pMatrixManager->SetOutputsViewProperties(subView);
        break;
    case 5:
        m_pMatrixManager->SetInternalRoutingViewProperties();
        break;
    case 6:
        m_pMatrixManager->SetDeviceToDeviceViewProperties();
        break;
    case 7:
        m_pMatrixManager->SetDelayGroupsViewProperties();
        break;
    case 8:
        m_pMatrixManager->SetLatencyGroupsViewProperties();
        break;
    case 9:
        m_pMatrixManager->SetLinkGroupsViewProperties();
        break;
    default:
        break;
    }
}

// ---- Sub views and selections ------------------------------------------------------------------

int IPatchTab::ReportSubView(int subView)
{
    PATCH_ASSERT(m_pMainWndInterface != 0);
    if (!m_pMainWndInterface)
        return -1;
    // The engine answers a report with the sub view's track list, so reporting an unchanged sub
    // view again is a way to have its contents sent anew.
    return m_pMainWndInterface->IOViewModeWasChanged(subView);
}

int IPatchTab::NotifyIOViewModeChanged()
{
    // Sends the requested sub view, not the current one: after a row click the two differ until
    // the engine's track list arrives.
    return ReportSubView(m_RequestedSubView);
}

int IPatchTab::OnMainSelectorPanelBtnClicked(int32_t btnId)
{
    m_MainSelectorBtn = btnId;
    if (!m_Client.IsValidMainSelectorBtn(btnId))
        ZLOG(6, "IPatchTab::OnMainSelectorPanelBtnClicked: Illegal main selector button id");
    // The row buttons are put in place before any is checked, since SelectRowPanelButtons works on
    // the buttons the panel now holds. An error here ends the click before a sub view is chosen or
    // reported.
    if (int err = RefreshRowSelectorPanel(m_MainSelectorBtn))
        return err;
    if (m_pRowSelectorPanel)
    {
        m_pRowSelectorPanel->SetMainViewId(btnId);
        // Only the device view lets several rows be picked; elsewhere a row button stands for one
        // sub view.
        m_pRowSelectorPanel->SetMultiSelect(btnId == kDeviceMainBtn);
        m_pRowSelectorPanel->SetScrollEnabled(btnId == kDeviceMainBtn);
    }
    // 10 lies just past the sub views 0 to 9 and stays in place when no case matches, so that the
    // validity test below decides whether anything is selected.
    int subView = 10;
    switch (btnId)
    {
    case 0:
        // Inputs and outputs return to the sub view last picked in their row panel. After picking
        // 3 under outputs and visiting another main view, main button 1 leads to 3 again; at first
        // it leads to the preset m_LastOutputSubView.
        subView = m_LastInputSubView;
        break;
    case 1:
        subView = m_LastOutputSubView;
        break;
    case 2:
        subView = 5;
        break;
    case 3:
        subView = 6;
        ZLOG(4, "Patch: select Device-to-Device");
        break;
    case 4:
        subView = 7;
        break;
    case 5:
        subView = 8;
        ZLOG(4, "Patch: select Latency Groups");
        break;
    case 6:
        subView = 9;
        ZLOG(4, "Patch: select Link Groups");
        break;
    default:
        break;
    }
    if (m_Client.IsValidSubView(subView))
    {
        if (int err = SelectRowPanelButtons(subView))
            return err;
        if (m_pRowSelectorPanel)
            m_pRowSelectorPanel->SetScrollPos(m_RowScrollPos[subView]);
        // Requested and current are set together here, unlike in a row click, which sets only the
        // requested one. The client follows before the report, so it already holds the new sub
        // view when the main window reacts.
        m_RequestedSubView = subView;
        m_CurrentSubView = subView;
        m_Client.SetCurrentSubView(subView);
        if (int err = ReportSubView(subView))
            return err;
    }
    if (int err = RefreshColSelectorPanel(m_MainSelectorBtn))
        return err;
    if (m_pColSelectorPanel)
    {
        m_pColSelectorPanel->SetMainViewId(btnId);
        // Main button 2 has a fixed column list instead of devices, so multiple selection and
        // scrolling are turned off for it.
        m_pColSelectorPanel->SetMultiSelect(btnId != 2);
        m_pColSelectorPanel->SetScrollPos(m_ColScrollPos[subView]);
        m_pColSelectorPanel->SetScrollEnabled(btnId != 2);
    }
    return SelectColPanelButtons(subView);
}

void IPatchTab::OnMainSelectorPanelBtnTranslate(int32_t btnId)
{
    // Translates the surface's ids to main buttons: 12 gives 3, 13 gives 5 and 14 gives 6. Any
    // other id becomes -1, for which no case of the click handler picks a sub view.
    const int button = btnId == 12 ? 3 : btnId == 13 ? 5 : btnId == 14 ? 6 : -1;
    OnMainSelectorPanelBtnClicked(button);
    // The request did not come from the panel, so the shown button has to be set separately; the
    // base class version does nothing.
    SetShownMainSelectorBtn(button);
}

void IPatchTab::SelectMainViewBySurfaceSubview(int surfaceSubView)
{
    // No sub-view tab bar on this page: the translation is the whole request.
    OnMainSelectorPanelBtnTranslate(surfaceSubView);
}

int IPatchTab::RefreshRowSelectorPanel(int mainBtn)
{
    if (!m_Client.IsValidMainSelectorBtn(mainBtn))
        ZLOG(6, "IPatchTab::RefreshRowSelectorPanel: Illegal main selector panel button id.");
    if (mainBtn == kDeviceMainBtn)
    {
        if (m_pRowSelectorPanel)
            m_pRowSelectorPanel->show();
        RefreshRowDeviceBtns();
        return 0;
    }
    if (mainBtn == 5 || mainBtn == 6)
    {
        if (m_pRowSelectorPanel)
            m_pRowSelectorPanel->hide();
        return 0;
    }
    const auto found = m_RowSelectorBtns.find(mainBtn);
    if (found == m_RowSelectorBtns.end())
        return -1;
    // Reached for the views with a fixed row list. A main button without a registered list has
    // already returned -1, which stops the click handler.
    PATCH_ASSERT(m_pRowSelectorPanel != 0);
    if (m_pRowSelectorPanel)
        m_pRowSelectorPanel->SetButtons(found->second);
    return 0;
}

int IPatchTab::RefreshColSelectorPanel(int mainBtn)
{
    if (mainBtn == 2)
    {
        const auto found = m_ColSelectorBtns.find(2);
        if (found == m_ColSelectorBtns.end())
            return -1;
        PATCH_ASSERT(m_pColSelectorPanel != 0);
        if (m_pColSelectorPanel)
            m_pColSelectorPanel->SetButtons(found->second);
        return 0;
    }
    if (mainBtn == 5 || mainBtn == 6)
    {
        if (m_pColSelectorPanel)
            m_pColSelectorPanel->hide();
        return 0;
    }
    if (m_pColSelectorPanel)
        m_pColSelectorPanel->show();
    // Rebuilds the list stored under m_MainSelectorBtn, not under mainBtn, so the member must
    // already hold the same button. Both callers pass the member itself.
    RefreshColDeviceBtns();
    return 0;
}

int IPatchTab::CheckSelectedDevices(ZCSubViewPanel* panel, const std::map<int, std::vector<ZSSelectorBtn>>& lists,
                                    const std::vector<int>& selection)
{
    const auto found = lists.find(m_MainSelectorBtn);
    if (found == lists.end() || !panel)
        return 0;
    for (const ZSSelectorBtn& button : found->second)
    {
        // Handle -1 marks a button without a track and is never matched. With selection {7} and
        // buttons 0 (handle 4) and 1 (handle 7), only CheckBtn(1) is called; the others are not
        // touched here.
        if (button.iTrackHandle == -1 ||
            std::find(selection.begin(), selection.end(), button.iTrackHandle) == selection.end())
            continue;
        if (int err = panel->CheckBtn(button.iBtnId))
            return err;
    }
    return 0;
}

int IPatchTab::SelectRowPanelButtons(int subView)
{
    if (subView == kDeviceSubView)
        return CheckSelectedDevices(m_pRowSelectorPanel, m_RowSelectorBtns, m_RowDeviceSelection);
    if (IsGroupView(subView))
        return 0;
    // In the fixed row lists a button's id is the sub view's number, so the sub view can be passed
    // as the button to check.
    return m_pRowSelectorPanel ? m_pRowSelectorPanel->CheckBtn(subView) : 0;
}

int IPatchTab::SelectColPanelButtons(int subView)
{
    // The internal routing view has a column button whose id equals its sub view number, 5; the
    // remaining non-group views check device buttons by track handle.
    if (subView == kInternalSubView)
        return m_pColSelectorPanel ? m_pColSelectorPanel->CheckBtn(kInternalSubView) : 0;
    if (IsGroupView(subView))
        return 0;
    return CheckSelectedDevices(m_pColSelectorPanel, m_ColSelectorBtns, m_ColDeviceSelection);
}

int IPatchTab::RefreshDeviceBtns(std::vector<ZSSelectorBtn>& list, ZCSubViewPanel* panel)
{
    // Cleared first so that no button of the former inventory remains. Both selections are then
    // validated together and copied to the client before the panel gets its buttons; the caller
    // has to check the selected ones again afterwards.
    list.clear();
    m_pDeviceBtns->BuildDeviceSelectorBtns(list);
    m_pDeviceBtns->ValidateDeviceSelections(m_RowDeviceSelection, m_ColDeviceSelection);
    SyncClientSelections();
    if (panel)
        panel->SetButtons(list);
    return 0;
}

int IPatchTab::RefreshRowDeviceBtns()
{
    return RefreshDeviceBtns(m_RowSelectorBtns[kDeviceMainBtn], m_pRowSelectorPanel);
}

int IPatchTab::RefreshColDeviceBtns()
{
    return RefreshDeviceBtns(m_ColSelectorBtns[m_MainSelectorBtn], m_pColSelectorPanel);
}

void IPatchTab::SyncClientSelections()
{
    // The page keeps the handles in the order they were clicked, the client as sorted sets. These
    // are copies, so this has to be called after each change to either vector.
    m_Client.RowDeviceSelection() = std::set<int>(m_RowDeviceSelection.begin(), m_RowDeviceSelection.end());
    m_Client.ColDeviceSelection() = std::set<int>(m_ColDeviceSelection.begin(), m_ColDeviceSelection.end());
}

// Adds a missing handle or removes a present one: {4, 7} toggled with 7 becomes {4}, toggled with
// 4 it stays {4}, and toggled with 9 it becomes {4, 9}.
void IPatchTab::ToggleTrackHandle(std::vector<int>& selection, int handle)
{
    const auto found = std::find(selection.begin(), selection.end(), handle);
    if (found == selection.end())
        selection.push_back(handle);
    else if (selection.size() > 1)  // the last selected device stays selected
        selection.erase(found);
}

int IPatchTab::OnRowSelectorPanelButtonClicked(int32_t btnId)
{
    if (m_MainSelectorBtn != kDeviceMainBtn)
    {
        if (!m_Client.IsValidSubView(btnId))
            return 0;
        // Only the request is recorded; m_CurrentSubView keeps its old value. The steps below
        // therefore use btnId, so that the columns and their scroll position are those of the new
        // sub view.
        m_RequestedSubView = btnId;
        if (m_MainSelectorBtn == 0)
            m_LastInputSubView = btnId;
        else if (m_MainSelectorBtn == 1)
            m_LastOutputSubView = btnId;
        int err = RefreshColSelectorPanel(m_MainSelectorBtn);
        if (err == 0)
            err = SelectColPanelButtons(btnId);
        if (err == 0 && m_pColSelectorPanel)
            m_pColSelectorPanel->SetScrollPos(m_ColScrollPos[btnId]);
        if (err == 0)
            ReportSubView(btnId);
        return err;
    }
    const ZSSelectorBtn* button = FindButtonById(m_RowSelectorBtns[kDeviceMainBtn], btnId);
    if (!button)
        return 0;
    const int handle = button->iTrackHandle;
    if (handle == -1)
        ZLOG(6, "IPatchTab::ToggleVNDeviceSelection_RowSelectorPanel: TrackHandle is -1.");
    else
        ToggleTrackHandle(m_RowDeviceSelection, handle);
    SyncClientSelections();
    // Checks the buttons again from the selection, because a click on the last selected device
    // leaves that device selected.
    if (int err = SelectRowPanelButtons(m_CurrentSubView))
        return err;
    return ReportSubView(m_CurrentSubView);
}

int IPatchTab::OnColumnSelectorPanelButtonClicked(int32_t btnId)
{
    // The internal routing view has no device columns, so there is no handle to toggle.
    if (m_MainSelectorBtn == 2)
        return 0;
    const auto found = m_ColSelectorBtns.find(m_MainSelectorBtn);
    const ZSSelectorBtn* button = found == m_ColSelectorBtns.end() ? nullptr : FindButtonById(found->second, btnId);
    if (!button)
        return 0;
    const int handle = button->iTrackHandle;
    if (handle == -1)
        ZLOG(6, "IPatchTab::ToggleVNDeviceSelection_ColSelectorPanel: TrackHandle  is -1.");
    else
        ToggleTrackHandle(m_ColDeviceSelection, handle);
    SyncClientSelections();
    if (int err = SelectColPanelButtons(m_CurrentSubView))
        return err;
    return ReportSubView(m_CurrentSubView);
}

void IPatchTab::OnRowSelectorPanelScrollPosChanged(int32_t scrollPos)
{
    // Uses find instead of the index operator, so a scroll signal does not create an entry for an
    // unregistered sub view.
    const auto found = m_RowScrollPos.find(m_CurrentSubView);
    if (found != m_RowScrollPos.end())
        found->second = scrollPos;
}

void IPatchTab::OnColSelectorPanelScrollPosChanged(int32_t scrollPos)
{
    const auto found = m_ColScrollPos.find(m_CurrentSubView);
    if (found != m_ColScrollPos.end())
        found->second = scrollPos;
}

void IPatchTab::OnInitPatchScrolling()
{
    // Resets the ten sub views, registered or not, before the panels move to 0, so that no old
    // position is restored on the next change of view.
    for (int subView = 0; subView < 10; ++subView)
    {
        m_RowScrollPos[subView] = 0;
        m_ColScrollPos[subView] = 0;
    }
    if (m_pColSelectorPanel)
        m_pColSelectorPanel->SetScrollPos(0);
    if (m_pRowSelectorPanel)
        m_pRowSelectorPanel->SetScrollPos(0);
    RefreshSelectorPanels();
}

// ---- Refresh -----------------------------------------------------------------------------------

int IPatchTab::RefreshSelectorPanels()
{
    int result = 0;
    if (m_CurrentSubView == kDeviceSubView)
    {
        if (RefreshRowDeviceBtns() == 0)
            SelectRowPanelButtons(kDeviceSubView);
        result = ReportSubView(kDeviceSubView);
    }
    if (m_CurrentSubView == 8)
    {
        // Sub view 8 is refreshed by replaying the click on its main button 5, which hides the
        // panels and reports the view again. The sub view is still a group view afterwards, so the
        // column step below is skipped.
        OnMainSelectorPanelBtnClicked(5);
        SetShownMainSelectorBtn(5);
    }
    // Device columns are rebuilt for the sub views that have them, and not after a failed report,
    // whose error is returned as it is.
    if (result == 0 && m_CurrentSubView != kInternalSubView && !IsGroupView(m_CurrentSubView))
    {
        if (RefreshColDeviceBtns() == 0 && SelectColPanelButtons(m_CurrentSubView) != 0)
            result = -1;
    }
    return result;
}

int IPatchTab::RefreshCurrentMatrixViewHeadersForInventoryInfo(bool keepDeviceList)
{
    PATCH_ASSERT(m_pMatrixManager != 0);
    if (!m_pMatrixManager || m_CurrentSubView == kInternalSubView || IsGroupView(m_CurrentSubView))
        return 0;
    // Columns come from the inventory in the sub views that get this far; rows do so only in sub
    // view 6, as the others take theirs from the host channels. Headers are sent only after their
    // tree was built, so a failure sends nothing for that axis.
    if (m_pMatrixManager->BuildColumnHeaderTree(keepDeviceList) != 0)
    {
        ZLOG(6, "IPatchTab::RefreshCurrentMatrixViewHeadersForInventoryInfo: Build column header tree failed.");
        return -1;
    }
    m_pMatrixManager->SendColumnHeaders();
    if (m_CurrentSubView != kDeviceSubView)
        return 0;
    if (m_pMatrixManager->BuildRowHeaderTree(keepDeviceList) != 0)
    {
        ZLOG(6, "IPatchTab::RefreshCurrentMatrixViewHeadersForInventoryInfo: Build row header tree failed.");
        return -1;
    }
    m_pMatrixManager->SendRowHeaders();
    return 0;
}

int IPatchTab::RefreshCurrentMatrixView(bool keepDeviceList)
{
    if (m_CurrentSubView != kInternalSubView && !IsGroupView(m_CurrentSubView))
    {
        if (int err = RefreshCurrentMatrixViewHeadersForInventoryInfo(keepDeviceList))
            return err;
    }
    PATCH_ASSERT(m_pMatrixManager != 0);
    if (!m_pMatrixManager)
        return -1;
    // Picks the source for each axis: sub view 0 has host channels as rows and devices as columns,
    // sub view 5 has host channels on both, and sub view 6 has devices on both and skips this
    // block.
    if (m_CurrentSubView != kDeviceSubView)
    {
        int err = m_pMatrixManager->BuildRowHeaderTreeFromHostChannelsInfo(m_TrackDescriptions);
        if (err == 0)
        {
            m_pMatrixManager->SendRowHeaders();
            if (m_CurrentSubView == kInternalSubView || IsGroupView(m_CurrentSubView))
            {
                m_pMatrixManager->BuildColumnHeaderTreeFromHostChannelsInfo(m_TrackDescriptions);
                m_pMatrixManager->SendColumnHeaders();
            }
        }
        if (err != 0)
            return err;
    }
    // Properties and track rows follow the headers, and an error in building the rows returns
    // before them.
    m_pMatrixManager->SendViewProperties();
    return m_pMatrixManager->RefreshCurrentTrackRows();
}

void IPatchTab::RefreshView()
{
    // A hidden page is not refreshed; showEvent catches up when it is shown.
    if (!IsShown())
        return;
    if (m_pMainWndInterface)
        m_pMainWndInterface->UpdateCurrentChannelName(QString());
    if (RefreshSelectorPanels() != 0)
        ZLOG(6, "IPatchTab::RefreshView: Error while refreshing device");
}

void IPatchTab::showEvent(QShowEvent* event)
{
    ZCGeneralTabPage::showEvent(event);
    RefreshView();
    // A page reached through the top bar would otherwise show an empty grid: the engine sends the
    // track list of a sub view only when it is told which one is shown.
    NotifyIOViewModeChanged();
}

int IPatchTab::RefreshForInventoryChange()
{
    // Done even while the page is hidden, so the page and the client agree on the selection at all
    // times. The panels and the grid wait for showEvent.
    m_pDeviceBtns->ValidateDeviceSelections(m_RowDeviceSelection, m_ColDeviceSelection);
    SyncClientSelections();
    if (!IsShown())
        return 0;
    if (int err = RefreshSelectorPanels())
        return err;
    if (int err = RefreshCurrentMatrixViewHeadersForInventoryInfo(false))
        return err;
    if (!m_pMatrixManager)
        return 0;
    // The connections are sent again after the headers, because the rebuilt headers may have
    // different rows and columns from those the grid showed before.
    if (int err = m_pMatrixManager->SendCurrentConnections())
        return err;
    return m_pMatrixManager->SendOrangeMarkups(nullptr);
}

void IPatchTab::OnClearAllBtnClicked()
{
    if (m_pMatrixManager)
        m_pMatrixManager->SendMatrixEvent(12);
}

void IPatchTab::OnPlusBtnClicked()
{
    if (m_pMatrixManager)
        m_pMatrixManager->SendMatrixEvent(13);
}

void IPatchTab::OnMinusBtnClicked()
{
    if (m_pMatrixManager)
        m_pMatrixManager->SendMatrixEvent(14);
}

void IPatchTab::OnCurrentChannelChanged(unsigned int stripType, unsigned int stripIndex)
{
    PATCH_ASSERT(m_pMatrixManager != 0);
    // Only sub views 0 to 5 follow the current channel. A type or an index of 0xFFFF is ignored,
    // and the test comes before both values are narrowed to 16 bits.
    if (!m_pMatrixManager || m_CurrentSubView > kInternalSubView || stripType == 0xFFFF || stripIndex == 0xFFFF)
        return;
    const ZSStripID strip(static_cast<uint16_t>(stripType), static_cast<uint16_t>(stripIndex));
    m_pMatrixManager->UpdateCurrentChannelInMatrixControl(strip);
}
