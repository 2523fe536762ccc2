// Placing a panel's late-made buttons in the window's tab order (see zcpatchtaborder.h).
#include "zcpatchtaborder.h"

#include <QWidget>

// Walks the focus chain backwards from the owner to an anchor outside it that takes the focus,
// then links the widgets after that anchor one by one.
void PlaceInTabOrderAt(QWidget* owner, const std::vector<QWidget*>& widgets)
{
    QWidget* window = owner ? owner->window() : nullptr;
    if (!window || window == owner)
        return;
    QWidget* before = owner->previousInFocusChain();
    while (before != owner && before != window && (before->focusPolicy() == Qt::NoFocus || owner->isAncestorOf(before)))
        before = before->previousInFocusChain();
    if (before == owner || before == window)
        return;
    for (QWidget* widget : widgets)
    {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        QWidget::setTabOrder(before, widget);
        // Each placed widget becomes the next anchor, which keeps the given order.
        before = widget;
    }
}
