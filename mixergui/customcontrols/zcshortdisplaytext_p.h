// The shortened form of a name that the in-line field and the clickable label show when the whole
// name does not fit their width: the program's own name-shortening rule, not an ellipsis.
#pragma once

#include <QString>

class QWidget;

// The full text cut to as many characters as a middle-elided form of it keeps at the widget's
// width and font, shortened with the name-shortening rule. A text with non-ASCII characters is
// answered whole: the rule counts bytes, and would cut a character in two.
QString ZCShortDisplayText(const QWidget& widget, const QString& fullText);
