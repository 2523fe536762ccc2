// The first paint of the main window, timed for the start-up's time line.
#include "zcfirstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "zcstartup.h"
#include "zcstartupreport.h"
#include "zcthreadhandover.h"

namespace {

// Watches the application's events until the window's first paint, shown and not minimised, and
// reports the milestone once that frame has been handed on.
class ZCFirstPaintWatch : public QObject
{
public:
    explicit ZCFirstPaintWatch(QWidget* window) : QObject(window), m_pWindow(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Events posted from other threads pass here too, before their receivers take them over.
        ZCHandOverAcquire(event);
        if (m_bReported)
            return false;
        const QEvent::Type type = event->type();
        if ((type == QEvent::Expose || type == QEvent::UpdateRequest) && !m_bInFrame &&
            (object == m_pWindow || (object->isWindowType() && object == m_pWindow->windowHandle())))
        {
            // The window draws its frame and hands it on within this event (its native window's
            // expose or update request, or the update request a repaint sends the window itself):
            // it is handled here, so that the milestone follows the hand-over at once rather than a
            // turn of the loop later.
            m_bInFrame = true;
            object->event(event);
            m_bInFrame = false;
            if (m_bPainted)
                Report();
            return true;
        }
        if (type == QEvent::Paint && !m_bPainted && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == m_pWindow && m_pWindow->isVisible() && !m_pWindow->isMinimized())
        {
            m_bPainted = true;
            // A paint outside the window's frame events (a repaint called directly, say) is
            // handed on by the end of this turn of the loop.
            if (!m_bInFrame)
                QTimer::singleShot(0, this, [this] { Report(); });
        }
        return false;
    }

private:
    void Report()
    {
        if (m_bReported)
            return;
        m_bReported = true;
        QCoreApplication::instance()->removeEventFilter(this);
        ReportStartupMilestone("first paint of the main window");
        ZCStartup::End();
        deleteLater();
    }

    QWidget* m_pWindow;
    bool m_bInFrame = false;
    bool m_bPainted = false;
    bool m_bReported = false;
};

}  // namespace

void ReportFirstPaintOf(QWidget* window)
{
    if (window && QCoreApplication::instance())
        new ZCFirstPaintWatch(window);
}
