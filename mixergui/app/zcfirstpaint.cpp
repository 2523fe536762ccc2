// The first paint of the main window, timed for the start-up's time line.
#include "zcfirstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "zcstartupprocess.h"
#include "zcstartupreport.h"
#include "zcthreadhandover.h"

namespace
{

// How deep the events being dispatched are nested (ZCStartupEventScope); GUI thread only.
int g_EventDepth = 0;

// Watches every paint of the application until the window's own, shown and not minimised; reports
// the milestone once that paint has been handed on: when the event that painted it returns, or at
// the latest at the next turn of the event loop.
class ZCFirstPaintWatch : public QObject
{
public:
    explicit ZCFirstPaintWatch(QWidget* window) : QObject(window), m_pWindow(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
        s_pWatch = this;
    }

    ~ZCFirstPaintWatch() override
    {
        if (s_pWatch == this)
            s_pWatch = nullptr;
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Events posted from other threads pass here too, before their receivers take them over.
        ZCHandOverAcquire(event);
        if (event->type() != QEvent::Paint || m_bPainted || !object->isWidgetType())
            return false;
        if (static_cast<QWidget*>(object)->window() != m_pWindow || !m_pWindow->isVisible() || m_pWindow->isMinimized())
            return false;
        m_bPainted = true;
        // The paints of one frame are sent from within the event that asked for it (an expose or
        // an update request), one level up.
        m_ReportDepth = g_EventDepth - 1;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { Report(); });
        return false;
    }

    // The event at the given depth returns.
    static void OnEventDone(int depth)
    {
        if (s_pWatch && s_pWatch->m_bPainted && depth == s_pWatch->m_ReportDepth)
            s_pWatch->Report();
    }

private:
    void Report()
    {
        if (m_bReported)
            return;
        m_bReported = true;
        if (s_pWatch == this)
            s_pWatch = nullptr;
        ReportStartupMilestone("first paint of the main window");
        EndStartupProcess();
        deleteLater();
    }

    static ZCFirstPaintWatch* s_pWatch;
    QWidget* m_pWindow;
    bool m_bPainted = false;
    bool m_bReported = false;
    int m_ReportDepth = -1;
};

ZCFirstPaintWatch* ZCFirstPaintWatch::s_pWatch = nullptr;

}  // namespace

ZCStartupEventScope::ZCStartupEventScope()
{
    ++g_EventDepth;
}

ZCStartupEventScope::~ZCStartupEventScope()
{
    ZCFirstPaintWatch::OnEventDone(g_EventDepth);
    --g_EventDepth;
}

void ReportFirstPaintOf(QWidget* window)
{
    if (window && QCoreApplication::instance())
        new ZCFirstPaintWatch(window);
}
