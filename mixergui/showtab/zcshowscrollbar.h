// The SHOW pages' own vertical scroll bar, worn by every list and text of theirs that scrolls: a
// framed trough on the page's scroll image, a black handle, no arrow buttons.
#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include "zcscrollareastyle.h"

namespace showtab {

// The bar's style sheet rules.
inline QString ScrollBarRules()
{
    return QStringLiteral("QScrollBar:vertical{border:3px solid rgb(118,124,127);"
                          "border-image:url(:/Resources/Images/ShowTab_KQ/scroll_bg.png);width:18px;margin:0px;}\n"
                          "QScrollBar::handle:vertical{background:black;min-height:12px;}\n"
                          "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}\n"
                          "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{width:0px;height:0px;}\n");
}

// Sets the area's own sheet with the bar's rules after it, so that its bar wears them wherever the
// area is made. The sheet's own rules name their widgets: a bare declaration would reach the bar.
inline void StyleScrollArea(QAbstractScrollArea* area, const QString& sheet)
{
    ZCScrollAreaStyle::SetStyleSheet(area, sheet + ScrollBarRules());
}

}  // namespace showtab
