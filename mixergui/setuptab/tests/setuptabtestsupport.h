// What the tests of the SETUP tab's pages share: the window's tab order, read as the names of the
// widgets along it.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

// The names along the window's Tab order, from the first widget on.
inline std::vector<std::string> TabOrder(QWidget* first)
{
    std::vector<std::string> names;
    QWidget* widget = first;
    do
    {
        if (widget->focusPolicy() != Qt::NoFocus)
            names.push_back(widget->objectName().toStdString());
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return names;
}
