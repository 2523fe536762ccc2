#include "zclazyform.h"

#include <QEvent>
#include <QWidget>

#include "zcformtaborder.h"

ZCLazyFormWatch::ZCLazyFormWatch(QWidget* page, std::function<void()> make) : m_pPage(page), m_Make(std::move(make))
{
    m_pPage->installEventFilter(this);
}

void ZCLazyFormWatch::Make() const
{
    if (m_bMade)
        return;
    // Set first: the making reaches the form through the holder.
    m_bMade = true;
    m_pPage->removeEventFilter(const_cast<ZCLazyFormWatch*>(this));
    m_Make();
    tqMixerAppUtils::PlaceFormInTabOrder(m_pPage, m_pNext);
    // Widgets made inside a page that already shows stay hidden until shown themselves; made before
    // the page shows, they show with it. Those the making hid on purpose stay hidden.
    if (m_pPage->isVisible())
    {
        for (QWidget* widget : m_pPage->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!widget->isWindow() && widget->isHidden() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
                widget->show();
    }
}

bool ZCLazyFormWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The page's show: Show when it comes on screen (its children have shown by then, before its own
    // show handling); ShowToParent at the end of a show inside a parent still hidden, so the form
    // shows with the page when the parent does.
    if (watched == m_pPage && (event->type() == QEvent::Show || event->type() == QEvent::ShowToParent))
        Make();
    return QObject::eventFilter(watched, event);
}
