// A style sheet for a list or an editor of the SHOW pages that styles its scroll bars too.
#pragma once

#include <QAbstractScrollArea>
#include <QString>

namespace showtab {

// Sets the area's style sheet so that its scroll bars take the sheet's scroll bar rules. The
// area's constructor lays its scroll bars out, which polishes them then, with the sheets of the
// window above (the main window has one). A sheet set afterwards on an area not yet polished
// itself is only kept for the area's own polish, which leaves its children alone: the bars kept the
// rules they were polished with, the window's plain bar with arrows, until something restyled the
// whole page (moving it into a window of its own did). Polished first, the area hands its new sheet
// down to them at once.
inline void SetScrollAreaStyleSheet(QAbstractScrollArea* area, const QString& sheet)
{
    area->ensurePolished();
    area->setStyleSheet(sheet);
}

}  // namespace showtab
