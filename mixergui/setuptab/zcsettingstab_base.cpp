// The settings pages' common part (zcsettingstab_base.h).
#include "zcsettingstab_base.h"

#include "utils/zlog.h"
#include "zcmainwndinterface.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

// Carries values between a settings page's widgets and the engine. A widget's change is looked up
// in the control map and sent as a surface event; information coming back finds its row by control
// and runs that row's update. Bindings must be inserted before either way works.
ZCSettingsTab_Base::ZCSettingsTab_Base(ZCMainWndInterface* mainWnd, QWidget* parent, Qt::WindowFlags flags, int pageId,
                                       uint16_t subView)
    : IChildTabPage(parent, flags),
      m_pMainWndInterface(mainWnd),
      m_PageId(pageId),
      m_SubView(subView),
      m_Map(subView)
{}

// Refreshes before the base class handles the event.
void ZCSettingsTab_Base::showEvent(QShowEvent* event)
{
    RefreshPage();
    IChildTabPage::showEvent(event);
}

int ZCSettingsTab_Base::InsertInMaps(int index, QWidget* widget, ZCSettingsControlMap::ZTUpdate update)
{
    if (m_Map.Insert(index, widget, std::move(update)) == 0)
        return 0;
    ZLOG(6, "No one to one mapping on Setup UI");
    return -1;
}

int ZCSettingsTab_Base::SendSurfaceEventByWidget(QWidget* widget, double value)
{
    const ZSSurfaceControlID* id = m_Map.FindControl(widget);
    if (id == nullptr)
    {
        ZLOG(6, "Un mapped widget");
        return -1;
    }
    return SendSurfaceEvent(*id, value);
}

// Works for an index with no widget bound to it.
int ZCSettingsTab_Base::SendSurfaceEventByIndex(int index, double value)
{
    return SendSurfaceEvent(m_Map.MakeControlID(index), value);
}

// Returns 0 without a main window too, so the result does not prove delivery.
int ZCSettingsTab_Base::SendSurfaceEvent(const ZSSurfaceControlID& id, double value)
{
    ZSSurfaceEvent event;
    event.m_ControlID = id;
    event.m_Value = value;
    if (m_pMainWndInterface != nullptr)
        m_pMainWndInterface->SendSurfaceEvent(&event);
    return 0;
}

// The row test comes first: information for an unbound control is refused even when it asks for a
// configuration.
int ZCSettingsTab_Base::UpdateViewBySurfaceCInfo(const ZSSurfaceControlInfo* info)
{
    const ZCSettingsControlMap::ZSRow* row = info == nullptr ? nullptr : m_Map.FindRow(info->m_ControlID);
    if (row == nullptr)
    {
        ZLOG(6, "Surface control is not in the map");
        return -1;
    }
    if (info->m_InfoType == kLoadConfigInfo && m_SubView == kSubView)
    {
        if (m_pMainWndInterface != nullptr)
            m_pMainWndInterface->LoadConfigByType(info->m_ControlID.m_Path[ZSSurfaceControlID::kPathLength - 1], false);
        return 0;
    }
    if (row->m_Update)
        row->m_Update(row->m_pWidget, info->m_Value);
    return 0;
}

// Does nothing for a widget that is not a button.
void ZCSettingsTab_Base::SetCheckedWhenOne(QWidget* widget, double value)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button != nullptr && value == 1.0)
        button->setChecked(true);
}
