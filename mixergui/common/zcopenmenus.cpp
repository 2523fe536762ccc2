// What waits for the user's open menus to close; see the header.
#include "zcopenmenus.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "zcthreadhandover.h"

ZCOpenMenus& ZCOpenMenus::Instance()
{
    static ZCOpenMenus* s_instance = new ZCOpenMenus;
    return *s_instance;
}

bool ZCOpenMenus::AnyOpen()
{
    return QApplication::activePopupWidget() != nullptr;
}

void ZCOpenMenus::WhenClosed(QObject* context, std::function<void()> then)
{
    if (context == nullptr || !then)
        return;
    if (!AnyOpen())
    {
        then();
        return;
    }
    m_Waiting.append({QPointer<QObject>(context), std::move(then)});
    if (!m_bWatching && qApp != nullptr)
    {
        // A popup closes by hiding; which one closed last is looked at once its hiding is over.
        qApp->installEventFilter(this);
        m_bWatching = true;
    }
}

bool ZCOpenMenus::eventFilter(QObject* watched, QEvent* event)
{
    // Events posted from other threads pass here too, before their receivers take them over.
    ZCHandOverAcquire(event);
    if (event->type() == QEvent::Hide && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
        CheckLater();
    return false;
}

void ZCOpenMenus::CheckLater()
{
    if (m_bCheckPosted)
        return;
    m_bCheckPosted = true;
    // From the event loop: a menu hides before it acts on the choice made in it, and the choice
    // comes first.
    QTimer::singleShot(0, this, [this] {
        m_bCheckPosted = false;
        RunIfClosed();
    });
}

void ZCOpenMenus::RunIfClosed()
{
    if (AnyOpen())
        return;
    if (m_bWatching && qApp != nullptr)
    {
        qApp->removeEventFilter(this);
        m_bWatching = false;
    }
    // What runs may open a menu of its own: what it holds back waits for that one again.
    const auto waiting = std::exchange(m_Waiting, {});
    for (const auto& entry : waiting)
        if (entry.first)
            WhenClosed(entry.first, entry.second);
}
