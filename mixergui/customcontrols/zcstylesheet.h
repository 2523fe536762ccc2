#pragma once
// Style sheets set only when they change.
#include <QString>
#include <QWidget>

// Setting a widget the sheet it already has is not free: Qt parses the sheet again, restyles the
// widget with its children and looks up every picture the sheet names. Views that set a sheet on
// each update (a meter twice a second, a status per device) set it through here.
inline void SetChangedStyleSheet(QWidget* widget, const QString& sheet)
{
    if (widget && widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}
