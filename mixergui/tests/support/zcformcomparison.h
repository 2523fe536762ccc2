// What the tests of pages that make their form when they first show compare with the form made
// with the page: the window's tab order, read as the names of the widgets along it, and the form's
// widgets with their stacking and places.
#pragma once

#include <QRect>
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

// Every widget of the page in stacking order, parents before their children: class, object name
// and geometry of each, the windows of its own (list popups) left out.
inline std::vector<std::string> FormLayout(QWidget* page)
{
    std::vector<std::string> widgets;
    for (QObject* child : page->children())
    {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        const QRect r = widget->geometry();
        widgets.push_back(std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString() +
                          " " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                          std::to_string(r.width()) + "x" + std::to_string(r.height()));
        for (const std::string& inner : FormLayout(widget))
            widgets.push_back("  " + inner);
    }
    return widgets;
}
