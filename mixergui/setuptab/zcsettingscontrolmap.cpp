// The settings pages' widget-to-control binding (zcsettingscontrolmap.h).
#include "zcsettingscontrolmap.h"

// Keeps two maps that mirror each other: control to row for values coming in, widget to control
// for changes going out. Insert alone fills them, so they stay in step.
ZSSurfaceControlID ZCSettingsControlMap::MakeControlID(int index) const
{
    ZSSurfaceControlID id;
    id.m_ViewID = ZSSurfaceViewID(kSetupView, m_SubView);
    id.m_Path[0] = kSettingsControl;
    id.m_Path[ZSSurfaceControlID::kPathLength - 1] = static_cast<uint16_t>(index);
    return id;
}

// Both keys are tested before either map is touched, so a refused pair leaves no half binding
// behind.
int ZCSettingsControlMap::Insert(int index, QWidget* widget, ZTUpdate update)
{
    const ZSSurfaceControlID id = MakeControlID(index);
    if (m_Controls.count(id) != 0 || m_Widgets.count(widget) != 0)
        return -1;
    m_Controls.emplace(id, ZSRow{widget, std::move(update)});
    m_Widgets.emplace(widget, id);
    return 0;
}

const ZSSurfaceControlID* ZCSettingsControlMap::FindControl(QWidget* widget) const
{
    const auto found = m_Widgets.find(widget);
    return found == m_Widgets.end() ? nullptr : &found->second;
}

// The pointer leads into the map.
const ZCSettingsControlMap::ZSRow* ZCSettingsControlMap::FindRow(const ZSSurfaceControlID& id) const
{
    const auto found = m_Controls.find(id);
    return found == m_Controls.end() ? nullptr : &found->second;
}
