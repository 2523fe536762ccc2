// The hover-aware container; see the header.
#include "zchoverawarewidget.h"

#include <QCursor>
#include <QVariant>

ZCHoverAwareWidget::ZCHoverAwareWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // Without tracking, move events come only while a button is held, and plain hovering would
    // never reach mouseMoveEvent.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("hover_aware", true);
}

ZCHoverAwareWidget::~ZCHoverAwareWidget() = default;

// Hovering sets no style itself: it takes the focus, and focusInEvent then applies "hover_style",
// the same path that Tab takes.
void ZCHoverAwareWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    QWidget::mouseMoveEvent(e);
}

void ZCHoverAwareWidget::leaveEvent(QEvent* e)
{
    // A leave also arrives when the pointer moves onto a child; the widget keeps the focus then.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        clearFocus();
    else
        setFocus(Qt::OtherFocusReason);
    QWidget::leaveEvent(e);
}

// An unset property reads as an empty string, and the sheet in use then stays; otherwise the new
// sheet replaces it whole.
void ZCHoverAwareWidget::ApplyStyleProperty(const char* name)
{
    const QString style = property(name).toString();
    if (!style.isEmpty())
        setStyleSheet(style);
}

void ZCHoverAwareWidget::focusInEvent(QFocusEvent* e)
{
    ApplyStyleProperty("hover_style");
    QWidget::focusInEvent(e);
}

void ZCHoverAwareWidget::focusOutEvent(QFocusEvent* e)
{
    ApplyStyleProperty("nonhover_style");
    QWidget::focusOutEvent(e);
}

void ZCHoverAwareWidget::hideEvent(QHideEvent* e)
{
    // Drops the lit look on hiding, so the widget does not reappear lit without the focus.
    ApplyStyleProperty("nonhover_style");
    QWidget::hideEvent(e);
}
