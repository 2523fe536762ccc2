#include "zcformtaborder.h"

#include <QVector>
#include <QWidget>

namespace tqMixerAppUtils
{

void PlaceFormInTabOrder(QWidget* page)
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
    QWidget* before = page->previousInFocusChain();
    while (before != page && before != window && (before->focusPolicy() == Qt::NoFocus || inForm(before)))
        before = before->previousInFocusChain();
    if (before == page || before == window)
        return;
    for (QWidget* widget : form)
    {
        QWidget::setTabOrder(before, widget);
        before = widget;
    }
}

}  // namespace tqMixerAppUtils
