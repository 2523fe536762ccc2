#pragma once
// Counts the style changes a widget hears: each is a restyle of it by its sheets.
#include <QEvent>
#include <QObject>

class ZCStyleChangeCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++m_Count;
        return QObject::eventFilter(watched, event);
    }
    int m_Count = 0;
};
