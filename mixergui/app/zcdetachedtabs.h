// The tabs detached from the main window into pop-up windows of their own and docked back, and the
// window list of the top bars' window menu (the pop-ups and the floating plug-in windows). A tab
// leaves when the user drags its top-bar button off the panel and comes back when its pop-up
// closes. It reaches the console through the main-window interface and the window only through
// the narrow host interface (zidetachedtabshost.h). Everything here runs on the GUI thread.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QVector>

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "zctabifierinterface.h"
#include "zterr.h"

class QFrame;
class QWidget;
class ZCMainWndEvents;
class ZCMainWndInterface;
class ZCMixerView;
class ZIDetachedTabsHost;

class ZCDetachedTabs : public QObject, public ZCTabifierInterface
{
    Q_OBJECT
public:
    // At most this many tabs are detached at once: one for each of the window's tab slots.
    static constexpr int kMaxDetachedTabs = 12;

    ZCDetachedTabs(ZCMainWndInterface& mainWnd, ZCMainWndEvents& events, ZIDetachedTabsHost& host);

    // Makes the page's pop-up window with a top bar of its own that starts as the main one stands.
    void CreateTabPopupDlg(ZCMixerView* page);
    // Where the next pop-up of the view opens: its frame's top-left corner on the screen (kept so
    // far inside the work area there that all of the window shows). Without one the window system
    // places it.
    void SetOpeningPlace(int32_t view, const QPoint& at);
    // The work area at a point of the screen: the screens' own, or a test's stand-in.
    void SetWorkAreaSource(std::function<QRect(const QPoint&)> areaAt) { m_WorkAreaAt = std::move(areaAt); }
    ZTErr AddToListOfDetachedTabs(ZCMixerView* page);
    ZTErr RemoveFromDetachedTabsList(ZCMixerView* page);
    const std::set<ZCMixerView*>& GetDetachedTabs() const { return m_Detached; }

    // The window list.
    void AddToWindowList(const QFrame* frame);
    void RemoveFromWindowList(const QFrame* frame);
    const QVector<QFrame*>& GetWindowMenuFrames() const { return m_WindowList; }
    // Raises the first listed window whose title starts with the choice.
    void OnComboBoxActivated(const QString& selectedWindow);

    // ZCTabifierInterface: what a pop-up asks.
    void AttachTab(int view) override;
    void SetTopBarPanelDisabled(bool disabled) override;
    int SetDetachedTabShown(int view, bool shown) override;

public slots:
    // The user dragged a tab's button off the main top bar's panel.
    void OnTopBarButtonDragged(int32_t view);

private:
    ZCMainWndInterface& m_MainWnd;
    ZCMainWndEvents& m_Events;
    ZIDetachedTabsHost& m_Host;
    std::set<ZCMixerView*> m_Detached;
    std::map<int32_t, QPoint> m_OpeningPlaces;
    std::function<QRect(const QPoint&)> m_WorkAreaAt;
    QVector<QFrame*> m_WindowList;
};
