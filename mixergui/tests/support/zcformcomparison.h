// What the tests of pages that make their form when they first show compare with the form made
// with the page: the window's tab order, read as the names of the widgets along it, and the form's
// widgets with their stacking and places.
#pragma once

#include <QPushButton>
#include <QRect>
#include <QTest>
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
                          " " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
                          "x" + std::to_string(r.height()));
        for (const std::string& inner : FormLayout(widget))
            widgets.push_back("  " + inner);
    }
    return widgets;
}

// Two windows alike, each a button "before", the page and a button "after". The first page's form
// is made at once, as when the form came with the page; the second's waits for its first show or
// need. The windows own what is in them.
template <class Page>
class ZCFormPair
{
public:
    template <class Make>
    explicit ZCFormPair(Make make)
    {
        for (int i = 0; i < 2; ++i)
        {
            m_Befores[i] = new QPushButton(&m_Windows[i]);
            m_Befores[i]->setObjectName(QStringLiteral("before"));
            m_Pages[i] = make(&m_Windows[i]);
            m_Pages[i]->hide();
            if (i == 0)
                m_Pages[i]->EnsureForm();
            (new QPushButton(&m_Windows[i]))->setObjectName(QStringLiteral("after"));
        }
    }
    Page* Eager() const { return m_Pages[0]; }
    Page* Late() const { return m_Pages[1]; }
    std::vector<std::string> EagerTabOrder() const { return TabOrder(m_Befores[0]); }
    std::vector<std::string> LateTabOrder() const { return TabOrder(m_Befores[1]); }
    // Both windows and both pages show.
    void Show()
    {
        for (QWidget& window : m_Windows)
            window.show();
        for (Page* page : m_Pages)
            page->show();
    }
    // Whether both windows, shown, reached the screen (a bound of their own each).
    bool WaitForExposed()
    {
        for (QWidget& window : m_Windows)
            if (!QTest::qWaitForWindowExposed(&window))
                return false;
        return true;
    }

private:
    QWidget m_Windows[2];
    Page* m_Pages[2] = {};
    QPushButton* m_Befores[2] = {};
};
