// The binding of a settings page's widgets to the surface controls of the setup view: each widget
// stands for one control (view 5, the page's sub view, field 3, the page's control index last), a
// click on it becomes a surface event for that control, and the control's information coming back
// sets the widget. The map is one to one; a second binding of a widget or a control is refused and
// the first one stays.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>

#include "zssurfaceids.h"

class ZCSettingsControlMap
{
public:
    // Sets a widget from the control's value.
    using ZTUpdate = std::function<void(QWidget* widget, double value)>;
    struct ZSRow
    {
        QWidget* m_pWidget = nullptr;
        ZTUpdate m_Update;
    };

    static constexpr uint16_t kSetupView = 5;
    static constexpr uint16_t kSettingsControl = 3;

    explicit ZCSettingsControlMap(uint16_t subView) : m_SubView(subView) {}

    // The control of the page's control index.
    ZSSurfaceControlID MakeControlID(int index) const;
    // 0 when neither the index's control nor the widget is bound yet (both bound now), -1 otherwise
    // (nothing changes).
    int Insert(int index, QWidget* widget, ZTUpdate update);
    // The widget's control, or null when the widget is not bound.
    const ZSSurfaceControlID* FindControl(QWidget* widget) const;
    // The control's row, or null when the control is not bound.
    const ZSRow* FindRow(const ZSSurfaceControlID& id) const;

private:
    uint16_t m_SubView;
    std::map<ZSSurfaceControlID, ZSRow> m_Controls;
    std::map<QWidget*, ZSSurfaceControlID> m_Widgets;
};
