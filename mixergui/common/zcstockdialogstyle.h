// The dark face of the stock dialogs the program opens (message, input, file and progress
// dialogs): once installed on the application, each such dialog that brings no style sheet of its
// own takes the program's dark one as it is first shown.
#pragma once

class QCoreApplication;
class QString;

namespace ZCStockDialogStyle {

// Installs the watch on the application; a second call does nothing.
void Install(QCoreApplication* app);

// The style sheet a stock dialog is given.
const QString& StyleSheet();

}  // namespace ZCStockDialogStyle
