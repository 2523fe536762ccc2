// The click that leaves a field kept whole; see the header.
#include "zcwholeclick.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

#include "zcthreadhandover.h"

namespace {

// Holds back the releases that come while a scope keeps a press whole, and hands them on after it.
class ZCReleaseKeeper : public QObject
{
public:
    static ZCReleaseKeeper& Instance()
    {
        static QPointer<ZCReleaseKeeper> s_keeper;
        if (!s_keeper)
            s_keeper = new ZCReleaseKeeper(qApp);
        return *s_keeper;
    }

    bool Begin()
    {
        if (m_Depth == 0)
        {
            const Qt::MouseButtons down = QGuiApplication::mouseButtons();
            if (down == Qt::NoButton)
                return false;
            m_Down = down;
            // The widget the press is on its way to: the one under the pointer.
            m_PressedAt = QCursor::pos();
            m_pPressed = QApplication::widgetAt(m_PressedAt);
            m_bHolding = true;
            qApp->installEventFilter(this);
        }
        ++m_Depth;
        return true;
    }

    void End()
    {
        if (m_Depth == 0 || --m_Depth > 0)
            return;
        qApp->removeEventFilter(this);
        // Posted: the press is still on its way to its widget, and the release comes after it.
        // Straight to the widget pressed: a box that came up meanwhile has made the window forget
        // which widget the pointer went down on.
        auto held = std::exchange(m_Held, {});
        for (auto& release : held)
        {
            QObject* to = release.first;
            if (release.first && release.first->isWindowType() && m_pPressed)
                to = m_pPressed;
            if (to)
                QCoreApplication::postEvent(to, ReleaseFor(to, *release.second).release());
        }
        if (!held.empty() || !m_pPressed)
            return;
        // A release the window system dropped while a box was up (it reaches no window a box
        // blocks): given back where the press was, so that the widget pressed is let go.
        const Qt::MouseButtons down = QGuiApplication::mouseButtons();
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        {
            if (!(m_Down & button) || (down & button))
                continue;
            const QMouseEvent dropped(QEvent::MouseButtonRelease, QPointF(), QPointF(), m_PressedAt, button, down,
                                      QGuiApplication::keyboardModifiers());
            QCoreApplication::postEvent(m_pPressed, ReleaseFor(m_pPressed, dropped).release());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events posted from other threads pass here too, before their receivers take them over.
        ZCHandOverAcquire(event);
        // A press that comes meanwhile is the user's next click (on a box the scope put up): its
        // release, and every one after it, goes where it goes.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_bHolding = false;
        if (m_Depth == 0 || !m_bHolding || event->type() != QEvent::MouseButtonRelease)
            return false;
        // Seen first where it comes in (the window, or the widget a test sends it to), and not
        // delivered there until the scope is over.
        const auto* release = static_cast<const QMouseEvent*>(event);
        m_Held.emplace_back(QPointer<QObject>(watched), ReleaseFor(watched, *release));
        return true;
    }

private:
    // The release as the receiver takes it: its places seen from there.
    static std::unique_ptr<QMouseEvent> ReleaseFor(QObject* receiver, const QMouseEvent& release)
    {
        QPointF local = release.localPos();
        QPointF inWindow = release.windowPos();
        if (receiver->isWidgetType())
        {
            const auto* widget = static_cast<const QWidget*>(receiver);
            local = widget->mapFromGlobal(release.screenPos().toPoint());
            inWindow = widget->window()->mapFromGlobal(release.screenPos().toPoint());
        }
        auto copy =
            std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, local, inWindow, release.screenPos(),
                                          release.button(), release.buttons(), release.modifiers(), release.source());
        copy->setTimestamp(release.timestamp());
        return copy;
    }

    using QObject::QObject;

    int m_Depth = 0;
    bool m_bHolding = false;
    Qt::MouseButtons m_Down;
    QPoint m_PressedAt;
    QPointer<QWidget> m_pPressed;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QMouseEvent>>> m_Held;
};

}  // namespace

ZCWholeClick::ZCWholeClick()
{
    if (qApp != nullptr)
        m_bKeeping = ZCReleaseKeeper::Instance().Begin();
}

ZCWholeClick::~ZCWholeClick()
{
    if (m_bKeeping)
        ZCReleaseKeeper::Instance().End();
}
