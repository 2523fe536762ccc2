// The own style sheet of a list, table, text editor or scroll area whose sheet styles its scroll
// bars too: set so that the bars wear it, whatever window the area is made in.
#pragma once

class QAbstractScrollArea;
class QString;

namespace ZCScrollAreaStyle {

// Sets the area's own style sheet so that its scroll bars take the sheet's rules (its QScrollBar
// rules, and its bare declarations, which reach every widget under the area). Use it instead of
// setStyleSheet on every such area.
void SetStyleSheet(QAbstractScrollArea* area, const QString& sheet);

}  // namespace ZCScrollAreaStyle
