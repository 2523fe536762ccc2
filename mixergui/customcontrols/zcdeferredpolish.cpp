#include "zcdeferredpolish.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "zcguicustomevent.h"

namespace {
const char* const kPendingStyleSheet = "kq4PendingStyleSheet";
}

ZCDeferredPolish& ZCDeferredPolish::Instance()
{
    static ZCDeferredPolish* instance = new ZCDeferredPolish();
    return *instance;
}

ZCDeferredPolish::ZCDeferredPolish() : QObject(QCoreApplication::instance()) {}

void ZCDeferredPolish::Defer(QWidget* page)
{
    if (!page || page->isVisible() || page->testAttribute(Qt::WA_WState_Polished) || IsWaiting(page))
        return;
    m_Pages.append(page);
    connect(page, &QObject::destroyed, this, [this, page] { Forget(page); });
    if (!m_bInstalled)
    {
        QCoreApplication::instance()->installEventFilter(this);
        m_bInstalled = true;
    }
}

bool ZCDeferredPolish::IsWaiting(const QWidget* page) const
{
    return page && std::any_of(m_Pages.cbegin(), m_Pages.cend(),
                               [page](const QPointer<QWidget>& waiting) { return waiting == page; });
}

void ZCDeferredPolish::SetStyleSheet(QWidget* widget, const QString& sheet)
{
    if (!widget)
        return;
    // A sheet the widget already has came before this one: replaced at once, as it would be.
    if (WaitingPageOf(widget) && widget->styleSheet().isEmpty())
    {
        widget->setProperty(kPendingStyleSheet, sheet);
        return;
    }
    widget->setProperty(kPendingStyleSheet, QVariant());
    widget->setStyleSheet(sheet);
}

QWidget* ZCDeferredPolish::WaitingPageOf(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
    {
        for (const QPointer<QWidget>& page : m_Pages)
            if (page == w)
                return page.data();
        // A window of its own inside a page (a menu, a dialog) is styled when it shows, as usual.
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

void ZCDeferredPolish::Forget(QWidget* page)
{
    m_Pages.erase(
        std::remove_if(m_Pages.begin(), m_Pages.end(),
                       [page](const QPointer<QWidget>& waiting) { return waiting.isNull() || waiting == page; }),
        m_Pages.end());
    if (m_Pages.isEmpty() && m_bInstalled)
    {
        QCoreApplication::instance()->removeEventFilter(this);
        m_bInstalled = false;
    }
}

void ZCDeferredPolish::Polish(QWidget* widget)
{
    // A sheet held for the page goes on first, unless one was set on the widget since.
    const QVariant pending = widget->property(kPendingStyleSheet);
    if (pending.isValid())
    {
        widget->setProperty(kPendingStyleSheet, QVariant());
        if (widget->styleSheet().isEmpty())
            widget->setStyleSheet(pending.toString());
    }
    // What showing the window would have done: the widget, then its children, then the parent hears
    // that the child is polished.
    QEvent polish(QEvent::Polish);
    QCoreApplication::sendEvent(widget, &polish);
    const QObjectList children = widget->children();
    for (QObject* child : children)
    {
        if (!child->isWidgetType())
            continue;
        auto* childWidget = static_cast<QWidget*>(child);
        // A page inside the page that waits on its own (a settings page of a tab) keeps waiting,
        // its own sheet too: setting that sheet would already read every image it names.
        if (!childWidget->isWindow() && !IsWaiting(childWidget))
            Polish(childWidget);
    }
    if (QWidget* parent = widget->parentWidget())
    {
        QChildEvent polished(QEvent::ChildPolished, widget);
        QCoreApplication::sendEvent(parent, &polished);
    }
}

bool ZCDeferredPolish::eventFilter(QObject* object, QEvent* event)
{
    // This filter sees every event before its receiver does, those posted from other threads too
    // (the engine's copies, the queued calls' wake-ups): the custom events' accessor takes the
    // hand-over of any event before it is read. The engine's copies are never a polish or a show.
    if (ZCGUICustomEvent::FromEvent(event) != nullptr)
        return false;
    const QEvent::Type type = event->type();
    if ((type != QEvent::Polish && type != QEvent::Show) || !object->isWidgetType())
        return false;
    QWidget* page = WaitingPageOf(static_cast<QWidget*>(object));
    if (!page)
        return false;
    if (type == QEvent::Polish)
        return true;  // held back until the page shows
    // The first widget of the page to show (its innermost ones show first): the whole page is
    // polished now, before it paints.
    Forget(page);
    Polish(page);
    return false;
}
