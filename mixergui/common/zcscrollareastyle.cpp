// Scroll areas' own style sheets that reach their scroll bars (see zcscrollareastyle.h).
#include "zcscrollareastyle.h"

#include <QAbstractScrollArea>
#include <QString>

namespace ZCScrollAreaStyle {

// An area's constructor lays its scroll bars out, which polishes them there and then with the
// sheets of the windows above it (the main window's, a dialog's own). A sheet set afterwards on an
// area that is not polished itself yet is only kept for the area's own polish, and that polish
// leaves the bars alone: they keep the rules they were polished with, a plain bar with arrow
// buttons, until something restyles the whole window. Polished first, the area hands its new
// sheet down to the bars at once. Under no sheet at all the bars take it either way.
void SetStyleSheet(QAbstractScrollArea* area, const QString& sheet)
{
    if (!area)
        return;
    area->ensurePolished();
    area->setStyleSheet(sheet);
}

}  // namespace ZCScrollAreaStyle
