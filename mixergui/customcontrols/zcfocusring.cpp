// The keyboard focus ring (zcfocusring.h).
#include "zcfocusring.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace {

const QColor kRingColour(152, 202, 255);  // the selection colour of the program's menus

// The ring itself: a frame the pointer passes through, painted over the window's widgets.
class ZCRingFrame : public QWidget
{
public:
    explicit ZCRingFrame(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPen pen(kRingColour, ZCFocusRing::kWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const qreal half = ZCFocusRing::kWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
};

}  // namespace

ZCFocusRing::ZCFocusRing(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ZCFocusRing::~ZCFocusRing()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    delete m_pRing.data();
}

QWidget* ZCFocusRing::Target() const
{
    return m_pRing && m_pRing->isVisible() ? m_pTarget.data() : nullptr;
}

QRect ZCFocusRing::GlobalRect() const
{
    if (!Target())
        return QRect();
    return QRect(m_pRing->mapToGlobal(QPoint(0, 0)), m_pRing->size());
}

bool ZCFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    // Only widgets take the focus, move, hide or take a click; the events posted to the program's
    // other objects (the engine's notices among them) are left unread.
    if (!watched->isWidgetType())
        return false;
    switch (event->type())
    {
    case QEvent::FocusIn:
        if (auto* widget = qobject_cast<QWidget*>(watched))
        {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Only a move by the keyboard is shown; after a click the pointer shows the place.
            Follow(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ? widget : nullptr);
        }
        break;
    case QEvent::FocusOut:
        // A menu opened from the focused widget leaves it the focus to come back to.
        if (watched == m_pTarget && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            Follow(nullptr);
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
        // The target moves with its parents as much as by itself, and a new parent may put it into
        // another window.
        if (m_pTarget && (watched == m_pTarget || static_cast<QWidget*>(watched)->isAncestorOf(m_pTarget)))
            Place();
        break;
    case QEvent::Hide:
        if (watched == m_pTarget)
            Follow(nullptr);
        break;
    case QEvent::MouseButtonPress:
        if (m_pTarget)
            Follow(nullptr);
        break;
    default:
        break;
    }
    return false;
}

void ZCFocusRing::Follow(QWidget* target)
{
    QWidget* window = target ? target->window() : nullptr;
    // A window is not ringed inside itself. A dialog that opens with nothing to focus tells itself
    // that it took the focus by Tab, and it is not followed either: the ring would stay behind in
    // another window while the dialog moved.
    if (!window || window == target)
    {
        m_pTarget = nullptr;
        if (m_pRing)
            m_pRing->hide();
        return;
    }
    m_pTarget = target;
    if (!m_pRing || m_pRing->parentWidget() != window)
    {
        delete m_pRing.data();
        m_pRing = new ZCRingFrame(window);
    }
    Place();
    m_pRing->show();
}

void ZCFocusRing::Place()
{
    if (!m_pTarget || !m_pRing)
        return;
    QWidget* window = m_pRing->parentWidget();
    if (!window || !window->isAncestorOf(m_pTarget))
    {
        // The target went into another window, or became one: the ring goes with it where it is
        // still shown, and is drawn nowhere else.
        Follow(m_pTarget->isVisible() ? m_pTarget.data() : nullptr);
        return;
    }
    const QPoint at = m_pTarget->mapTo(window, QPoint(0, 0));
    // Kept inside the window: a control at the window's edge gets the part of its ring that fits.
    m_pRing->setGeometry(QRect(at, m_pTarget->size()).adjusted(-kWidth, -kWidth, kWidth, kWidth) & window->rect());
    m_pRing->raise();
}
