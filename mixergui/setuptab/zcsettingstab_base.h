// The common part of the settings pages of the SETUP tab (the mixer settings and the user-interface
// settings): their identity as child pages, the main-window interface they reach the engine
// through, and the control map of their sub view. A bound widget's change goes out as a plain
// 72-byte surface event; the control's information comes back and sets the widget through its
// row's update, or, on the mixer settings page for the kind that names a mixer configuration,
// makes the main window load that configuration without asking.
#pragma once

#include <QAbstractButton>
#include <QString>

#include "ichildtabpage.h"
#include "zcsettingscontrolmap.h"
#include "zisetupsettingspage.h"

class ZCMainWndInterface;

class ZCSettingsTab_Base : public IChildTabPage, public ZISetupSettingsPage
{
    Q_OBJECT

public:
    // The mixer settings page: page id 1, sub view 1.
    static constexpr int kPageId = 1;
    static constexpr uint16_t kSubView = 1;
    // The control-information kind that asks for a mixer configuration (its index in the last
    // control field) instead of setting a widget.
    static constexpr uint16_t kLoadConfigInfo = 23;

    ZCSettingsTab_Base(ZCMainWndInterface* mainWnd, QWidget* parent = nullptr, Qt::WindowFlags flags = {},
                       int pageId = kPageId, uint16_t subView = kSubView);

    int GetPageId() override { return m_PageId; }
    QString GetTabTitle() override { return m_Title; }
    void SetTabTitle(QString title) override { m_Title = title; }

    int InsertInMaps(int index, QWidget* widget, ZCSettingsControlMap::ZTUpdate update);
    int SendSurfaceEventByWidget(QWidget* widget, double value);
    // Sends for the index's control without looking the map up.
    int SendSurfaceEventByIndex(int index, double value);
    int UpdateViewBySurfaceCInfo(const ZSSurfaceControlInfo* info) override;

    // The update of every bound button of this page: 1.0 checks it, any other value changes nothing.
    static void SetCheckedWhenOne(QWidget* widget, double value);

protected:
    // Every show re-reads the page from the engine, so switching to it shows the engine's values.
    void showEvent(QShowEvent* event) override;
    int SendSurfaceEvent(const ZSSurfaceControlID& id, double value);
    // The widget's control, or null when the widget is not bound.
    const ZSSurfaceControlID* FindControl(QWidget* widget) const { return m_Map.FindControl(widget); }

    ZCMainWndInterface* m_pMainWndInterface;

private:
    int m_PageId;
    uint16_t m_SubView;
    QString m_Title;
    ZCSettingsControlMap m_Map;
};
