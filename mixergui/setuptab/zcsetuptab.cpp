// The SETUP tab: page switching, the sub-page report to the surfaces and the routing of
// notifications to the page they concern.
#include "zcsetuptab.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ichildtabpage.h"
#include "isysteminventorytab.h"
#include "utils/zlog.h"
#include "zccustomtab.h"
#include "zcguicustomevent.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zisetupsettingspage.h"
#include "zsmixercontrol.h"
#include "zsmixerparamvnmonitoring.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

namespace {

// A text the engine ends with a zero, read no further than its field: a record without the zero
// gives the field's bytes, never what lies behind them.
QString BoundedText(const char* text, size_t capacity)
{
    // strnlen stops at the zero or at capacity, so the int cast holds for the small fields used
    // here. A text cut inside a multi-byte character ends in a replacement character. The pointer
    // itself must not be null.
    return QString::fromUtf8(text, static_cast<int>(strnlen(text, capacity)));
}

// Where the two texts of a control notification that renames a device lie.
constexpr int32_t kControlNameOffset = 68;
// Both offsets count from the start of the record. The name field runs from 68 up to this offset,
// so it is 128 bytes long, and the key takes what follows.
constexpr int32_t kControlKeyOffset = 196;
constexpr int kControlCodeRename = 6;
constexpr int kControlCodeRefresh = 4;
// Kept apart from the control codes above because the numbers overlap: 6 refreshes the inventory
// in HandleInventoryCode but renames a tile in a control notification.
constexpr int kInventoryCodeRefresh = 6;

}  // namespace

// Sets up the one horizontal row that the selectors and pages are later added to, so the order of
// those calls is their order from left to right. Without a signalSource the tab still works, but
// no signal drives RefreshView.
ZCSetupTab::ZCSetupTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, QWidget* parent,
                       Qt::WindowFlags flags)
    : ZCGeneralTabPage(QStringLiteral("SETUP"), kTabId, parent, flags),
      m_pMainWndInterface(mainWnd)
{
    m_pMainHLayout = new QHBoxLayout();
    m_pMainHLayout->setObjectName(QStringLiteral("m_pMainHLayout"));
    m_pMainHLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainHLayout->setSpacing(0);
    m_pMainHLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pPageVLayout->addLayout(m_pMainHLayout, 0);
    if (signalSource)
        connect(signalSource, &ZCMainWndEvents::refreshView, this, &ZCSetupTab::RefreshView);
}

// A null selector is stored too: GetCheckedSubViewId then answers -1 and ShowSystemInventory does
// nothing. Each call with a selector adds a connection, so passing the same one twice would run
// OnSubViewChanged twice per click.
void ZCSetupTab::SetSubViewSelector(ZCCustomTab* selector)
{
    m_pSubViewSelector = selector;
    if (!selector)
        return;
    m_pMainHLayout->addWidget(selector);
    connect(selector, &ZCCustomTab::selectorBtnClicked, this, &ZCSetupTab::OnSubViewChanged);
}

void ZCSetupTab::SetRightPanelSelector(ZCCustomTab* selector)
{
    m_pRightPanel = selector;
    if (!selector)
        return;
    m_pMainHLayout->addWidget(selector);
    connect(selector, &ZCCustomTab::selectorBtnClicked, this, &ZCSetupTab::OnRightPanelButtonClicked);
}

// A widget that does not implement IChildTabPage is ignored, which lets RefreshView rely on the
// cast later. The page supplies its own id, and it must be unique because m_Pages holds one page
// per id.
void ZCSetupTab::AddPage(QWidget* page)
{
    auto* child = dynamic_cast<IChildTabPage*>(page);
    if (!page || !child)
        return;
    m_pMainHLayout->addWidget(page);
    const int id = child->GetPageId();
    m_Pages[id] = page;
    RegisterChildPage(id, child);
}

void ZCSetupTab::ShowSystemInventory()
{
    if (!isVisible() || !m_pSubViewSelector)
        return;
    // Goes through the button as a user's click would, instead of calling OnSubViewChanged, so the
    // selector takes part in the change. A disabled button ignores click().
    if (QAbstractButton* button = m_pSubViewSelector->Button(ePageInventory))
        button->click();
}

void ZCSetupTab::showEvent(QShowEvent* event)
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCSetupTab::showEvent", "m_pMainWndInterface != 0");
    if (m_pMainWndInterface)
        m_pMainWndInterface->UpdateCurrentChannelName(QString());
    ZCGeneralTabPage::showEvent(event);
}

// ---- switching pages ----------------------------------------------------------------------------------

void ZCSetupTab::OnSubViewChanged(int32_t id)
{
    // The log's page names are a fixed set that its readers match on: only the inventory and the
    // mixer settings have one, so every other id, the user-interface settings page included, is
    // logged as "Unknown".
    if (id != m_CurrentSubView)
        ZLOG(4, "Setup: select " << (id == ePageInventory       ? "Inventory"
                                     : id == ePageMixerSettings ? "Settings"
                                                                : "Unknown"));
    // Stored after the log test, which needs the old id to stay silent on a repeated selection,
    // and before the loop and the report, which both read the member.
    m_CurrentSubView = id;
    if (id == kQuitId)
    {
        // The surfaces get kQuitSubView, not the button's id, and they get it before
        // QuitApplication is called. The pages keep their visibility on this path.
        m_CurrentSubView = kQuitSubView;
        ReportSubViewToSurfaces();
        if (m_pMainWndInterface)
            m_pMainWndInterface->QuitApplication();
        return;
    }
    // An id that has no page hides them all; RefreshView then finds nothing to refresh and returns
    // 0.
    for (auto it = m_Pages.cbegin(); it != m_Pages.cend(); ++it)
        it.value()->setVisible(it.key() == m_CurrentSubView);
    ReportSubViewToSurfaces();
}

void ZCSetupTab::ReportSubViewToSurfaces()
{
    if (!m_pMainWndInterface)
        return;
    // The event lives on the stack, so its pointer is valid only until SendSurfaceEvent returns.
    // The sub-view travels in m_Value, while m_IntValue stays 0.
    ZSSurfaceEvent event;
    event.m_Size = sizeof(ZSSurfaceEvent);
    event.m_ControlID.m_ViewID.m_View = kTabId;
    event.m_ControlID.m_Path[0] = 2;
    event.m_ValueType = 0xFFFF;
    event.m_IntValue = 0;
    event.m_Value = m_CurrentSubView;
    event.m_ExtraValue = 0;
    m_pMainWndInterface->SendSurfaceEvent(&event);
}

void ZCSetupTab::OnRightPanelButtonClicked(int32_t id)
{
    if (!m_pRightPanel)
        return;
    // toggle() flips a checkable button and emits toggled() but not clicked(), unlike the click()
    // used for the inventory button.
    if (QAbstractButton* button = m_pRightPanel->Button(id))
        button->toggle();
}

int ZCSetupTab::RefreshView()
{
    QWidget* page = m_Pages.value(m_CurrentSubView);
    if (!page)
    {
        ZLOG(6, "Can't find current page");
        return 0;
    }
    // A hidden page, or any page while the tab itself is hidden, is skipped and counts as success.
    if (!page->isVisible())
        return 0;
    if (m_pMainWndInterface)
        m_pMainWndInterface->UpdateCurrentChannelName(QString());
    // The cast needs no null check because AddPage stores only widgets that passed the same one. A
    // non-zero result goes back to the caller and the surfaces get no report.
    const int result = dynamic_cast<IChildTabPage*>(page)->RefreshPage();
    if (result != 0)
        return result;
    ReportSubViewToSurfaces();
    return 0;
}

int ZCSetupTab::GetCheckedSubViewId() const
{
    return m_pSubViewSelector ? m_pSubViewSelector->CheckedId() : -1;
}

void ZCSetupTab::BuildSettingsControlMaps()
{
    // A page that was never added, or that is no ZISetupSettingsPage, gives a null cast and is
    // passed over.
    for (int id : {static_cast<int>(ePageMixerSettings), static_cast<int>(ePageUISettings)})
        if (auto* page = dynamic_cast<ZISetupSettingsPage*>(m_Pages.value(id)))
            page->BuildControlMaps();
}

// ---- notifications ------------------------------------------------------------------------------------

int ZCSetupTab::NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int stage)
{
    if (!info)
        return 0;
    // The road's delivery (stage 0) is dropped while the tab is hidden.
    if (stage != 1 && !(stage == 0 && IsShown()))
        return 0;
    // Sub-view 1 leads to the mixer settings and 2 to the user-interface settings; any other
    // number finds no page and returns 0. Stage 1 gets here even while the tab is hidden.
    const uint16_t subView = info->m_ControlID.m_ViewID.m_SubView;
    QWidget* page = subView == 1   ? m_Pages.value(ePageMixerSettings)
                    : subView == 2 ? m_Pages.value(ePageUISettings)
                                   : nullptr;
    auto* settings = dynamic_cast<ZISetupSettingsPage*>(page);
    return settings ? settings->UpdateViewBySurfaceCInfo(info) : 0;
}

void ZCSetupTab::customEvent(QEvent* event)
{
    if (const ZCGUICustomEvent* guiEvent = ZCGUICustomEvent::FromEvent(event))
    {
        // A GUI event of another kind is dropped here and does not reach the base class.
        if (guiEvent->GetEventKind() == ZCGUICustomEvent::eKindDeviceName)
            NotifyView_MixerNotification(guiEvent->GetMixerBasicStruct(), guiEvent->GetEventKind());
        return;
    }
    ZCGeneralTabPage::customEvent(event);
}

bool ZCSetupTab::IsInventoryShowing() const
{
    return m_pInventory && m_pInventory->IsPageVisible();
}

// A rename that arrives while the inventory is not showing is dropped, not kept for later;
// RefreshInventory treats refreshes the same way.
void ZCSetupTab::RenameTile(const QString& key, const QString& name)
{
    if (IsInventoryShowing())
        m_pInventory->SetDeviceTileText(key, name);
}

void ZCSetupTab::RefreshInventory()
{
    if (IsInventoryShowing())
        m_pInventory->RefreshSystemGUI();
}

// Parameter records are sorted by their type and ignore the code, while control records are sorted
// by the code alone. The kind is tested first because it decides which struct the record may be
// cast to.
void ZCSetupTab::NotifyView_MixerNotification(const tqMixerNS::ZSMixerBasicStruct* record, int code)
{
    if (!record)
        return;
    if (record->m_Kind == tqMixerNS::eMixerStructKind_Param)
    {
        const auto* param = static_cast<const tqMixerNS::ZSMixerParam*>(record);
        // A parameter record is the record of its type (the road copies it by its type).
        if (param->m_Type == tqMixerNS::eMixerParamType_SysInvVNDeviceName)
        {
            const auto* name = static_cast<const tqMixerNS::ZSMixerParamVNDeviceName*>(record);
            RenameTile(BoundedText(name->m_DeviceName.c_str(), 128), BoundedText(name->m_ShortName.c_str(), 32));
        }
        else if (param->m_Type == tqMixerNS::eMixerParamType_FullInventory)
        {
            RefreshInventory();
        }
        return;
    }
    if (record->m_Kind != tqMixerNS::eMixerStructKind_Control)
        return;
    if (code == kControlCodeRefresh)
    {
        RefreshInventory();
    }
    else if (code == kControlCodeRename)
    {
        // Both texts lie inside the control's text field; neither is read past the record.
        const int32_t end = std::min<int32_t>(record->m_Size, static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerControl)));
        // A record that ends at or before the key's offset has no key to find a tile by. Past this
        // test the whole name field lies inside the record: with an end of 260, the key may use
        // 260 - 196 = 64 bytes and the name its full 128.
        if (end <= kControlKeyOffset)
            return;
        const char* bytes = reinterpret_cast<const char*>(record);
        RenameTile(
            BoundedText(bytes + kControlKeyOffset, static_cast<size_t>(end - kControlKeyOffset)),
            BoundedText(bytes + kControlNameOffset, static_cast<size_t>(kControlKeyOffset - kControlNameOffset)));
    }
}

void ZCSetupTab::HandleInventoryCode(int code)
{
    if (code == kInventoryCodeRefresh)
        RefreshInventory();
}
