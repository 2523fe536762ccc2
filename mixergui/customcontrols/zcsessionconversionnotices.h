// The notices an engine reports after converting a session file, shown in a fixed-size box with a
// scrolling text and one Ok button. The box waits its turn among the guarded dialogs.
#pragma once

#include <QString>

class QWidget;

namespace tqMixerAppUtils {

// Shows the notices (as plain text: they come from a file) and returns once the box is closed.
void ShowSessionConversionNotices(QWidget* parent, const QString& notices);

}  // namespace tqMixerAppUtils
