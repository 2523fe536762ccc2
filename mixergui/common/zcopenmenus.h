// The menus the user has open, and what waits for them to close. A window that comes up while a
// popup (a menu, a combo box's list) is open closes the popup: the choice the user was making in it
// is never made, and a menu's caller hears that nothing was chosen. What would come up unasked (a
// notice of the console, a box that leaving a field sets off) waits here until no popup is open.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class ZCOpenMenus : public QObject
{
public:
    static ZCOpenMenus& Instance();

    // Whether a popup of the program is open.
    static bool AnyOpen();
    // Runs then at once when no popup is open, or from the event loop once none is (after the
    // choice made in the last one has been acted on); never once context has gone.
    void WhenClosed(QObject* context, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZCOpenMenus() = default;
    void CheckLater();
    void RunIfClosed();

    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_Waiting;
    bool m_bWatching = false;
    bool m_bCheckPosted = false;
};
