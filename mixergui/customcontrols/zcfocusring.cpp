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
        if (watched == m_pTarget)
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
    m_pTarget = target;
    QWidget* window = target ? target->window() : nullptr;
    if (!window || window == target)
    {
        if (m_pRing)
            m_pRing->hide();
        return;
    }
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
    const QPoint at = m_pTarget->mapTo(m_pRing->parentWidget(), QPoint(0, 0));
    // Kept inside the window: a control at the window's edge gets the part of its ring that fits.
    m_pRing->setGeometry(QRect(at, m_pTarget->size()).adjusted(-kWidth, -kWidth, kWidth, kWidth) &
                         m_pRing->parentWidget()->rect());
    m_pRing->raise();
}
