#include "zcformtaborder.h"

#include <QVector>
#include <QWidget>

namespace tqMixerAppUtils {

void PlaceFormInTabOrder(QWidget* page, QWidget* next)
{
    QWidget* window = page ? page->window() : nullptr;
    if (!window || window == page)
        return;
    auto inForm = [page, window](QWidget* widget) {
        // The lists' popups are windows of their own, with focus chains of their own.
        return widget->focusPolicy() != Qt::NoFocus && widget->window() == window && page->isAncestorOf(widget);
    };
    // The order the form's own tab-order settings gave them.
    QVector<QWidget*> form;
    for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain())
        if (inForm(widget))
            form.append(widget);
    QWidget* const from = next ? next : page;
    QWidget* before = from->previousInFocusChain();
    // The page itself may stand between: a widget that takes no focus, it is passed like the others.
    while (before != from && before != window && (before->focusPolicy() == Qt::NoFocus || inForm(before)))
        before = before->previousInFocusChain();
    if (before == from || before == window)
        return;
    for (QWidget* widget : form)
    {
        QWidget::setTabOrder(before, widget);
        before = widget;
    }
}

}  // namespace tqMixerAppUtils
