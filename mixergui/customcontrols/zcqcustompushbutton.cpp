// The program's push button; see the header for what it adds to a plain push button.
#include "zcqcustompushbutton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTouchEvent>
#include <QWindow>

namespace {

// Tells which touch point is the primary one, as the window system defines it: the first finger
// down while no other finger is down stays primary until it lifts. A widget's own touch event
// only carries the points over that widget, so the tracker watches the events of the windows,
// which Qt delivers (through the application's filters) before it hands points to the widgets.
class TouchPrimaryTracker : public QObject
{
public:
    static TouchPrimaryTracker& Instance()
    {
        static QPointer<TouchPrimaryTracker> s_tracker;
        if (!s_tracker)
        {
            s_tracker = new TouchPrimaryTracker(qApp);
            qApp->installEventFilter(s_tracker);
        }
        return *s_tracker;
    }

    bool IsPrimary(int pointId) const { return m_nPrimaryId >= 0 && pointId == m_nPrimaryId; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!watched->isWindowType())
            return false;
        switch (e->type())
        {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        {
            // Points released in the previous event leave now, so widgets could still see them
            // as primary while that release was delivered.
            for (int id : qAsConst(m_released))
            {
                m_held.remove(id);
                if (id == m_nPrimaryId)
                    m_nPrimaryId = -1;
            }
            m_released.clear();
            for (const QTouchEvent::TouchPoint& p : static_cast<QTouchEvent*>(e)->touchPoints())
            {
                if (p.state() == Qt::TouchPointPressed)
                {
                    if (m_held.isEmpty() && m_nPrimaryId < 0)
                        m_nPrimaryId = p.id();
                    m_held.insert(p.id());
                }
                else if (p.state() == Qt::TouchPointReleased)
                {
                    m_released.insert(p.id());
                }
            }
            break;
        }
        case QEvent::TouchCancel:
            m_held.clear();
            m_released.clear();
            m_nPrimaryId = -1;
            break;
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;
    QSet<int> m_held;
    QSet<int> m_released;
    int m_nPrimaryId = -1;
};

}  // namespace

ZCQCustomPushButton::ZCQCustomPushButton(QWidget* parent) : QPushButton(parent), m_pConstructionParent(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    TouchPrimaryTracker::Instance();
    // Queued connections and signal spies need the signal's argument type by its written name.
    static const int s_int32Type = qRegisterMetaType<int32_t>("int32_t");
    Q_UNUSED(s_int32Type);
}

ZCQCustomPushButton::~ZCQCustomPushButton() = default;

bool ZCQCustomPushButton::event(QEvent* e)
{
    switch (e->type())
    {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        HandleTouch(static_cast<QTouchEvent*>(e));
        return true;
    case QEvent::TouchCancel:
        e->accept();
        return true;
    default:
        return QPushButton::event(e);
    }
}

void ZCQCustomPushButton::HandleTouch(QTouchEvent* e)
{
    const TouchPrimaryTracker& tracker = TouchPrimaryTracker::Instance();
    for (const QTouchEvent::TouchPoint& p : e->touchPoints())
    {
        const bool primary = tracker.IsPrimary(p.id());
        if (p.state() == Qt::TouchPointPressed)
        {
            emit pushBtnTouchBegin();
            // The primary finger acts as the mouse where it touches; any other finger presses
            // the button in its centre.
            PostSyntheticMouse(true, primary ? p.pos().toPoint() : rect().center());
        }
        else if (p.state() == Qt::TouchPointReleased)
        {
            emit pushBtnTouchEnd();
            PostSyntheticMouse(false, primary ? p.pos().toPoint() : rect().center());
        }
    }
    e->accept();
}

void ZCQCustomPushButton::PostSyntheticMouse(bool press, const QPoint& localPos)
{
    auto* me = new QMouseEvent(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, QPointF(localPos),
                               QPointF(mapToGlobal(localPos)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::postEvent(this, me);
}

void ZCQCustomPushButton::mousePressEvent(QMouseEvent* e)
{
    if (e->modifiers() == Qt::ShiftModifier)
    {
        emit shiftClicked();
        return;
    }
    if (m_bDragEnabled && e->button() == Qt::LeftButton)
        m_pressPos = e->pos();
    QPushButton::mousePressEvent(e);
}

void ZCQCustomPushButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (m_bDoubleClickSignalEnabled)
    {
        emit doubleClicked();
        return;
    }
    mousePressEvent(e);
}

void ZCQCustomPushButton::mouseMoveEvent(QMouseEvent* e)
{
    if (m_bDragEnabled && (e->buttons() & Qt::LeftButton) &&
        (e->pos() - m_pressPos).manhattanLength() >= kDragThreshold)
    {
        if (!m_bDragging)
        {
            QWidget* source = m_pConstructionParent ? m_pConstructionParent : parentWidget();
            if (source)
            {
                const QPixmap grabbed = source->grab();
                if (!grabbed.isNull())
                    m_dragImage = grabbed.scaled(kDragImageWidth, kDragImageHeight, Qt::IgnoreAspectRatio,
                                                 Qt::FastTransformation);
            }
        }
        m_bDragging = true;
        if (!m_dragImage.isNull())
            setCursor(QCursor(m_dragImage, 0, 0));
    }
    QPushButton::mouseMoveEvent(e);
}

void ZCQCustomPushButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_bDragEnabled && m_bDragging)
    {
        m_DropPoint = e->globalPos();
        emit buttonDragged(m_nButtonId);
        setCursor(Qt::ArrowCursor);
        m_bDragging = false;
    }
    QPushButton::mouseReleaseEvent(e);
}

void ZCQCustomPushButton::contextMenuEvent(QContextMenuEvent* e)
{
    emit ctrlKeyLeftClick();
    e->accept();
}

void ZCQCustomPushButton::keyPressEvent(QKeyEvent* e)
{
    // Space presses the button that has the keyboard focus, as on any button; every other key goes
    // on to the window, whose user keys and shortcuts it is.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier)
    {
        QPushButton::keyPressEvent(e);
        return;
    }
    e->ignore();
}

void ZCQCustomPushButton::keyReleaseEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier)
    {
        QPushButton::keyReleaseEvent(e);
        return;
    }
    e->ignore();
}
