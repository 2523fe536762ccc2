// What every screenshot program does alike: take its output folder from the command line and
// grab a widget into a PNG once the window system has painted it.
#pragma once

#include <QString>

class QWidget;

// The program's one argument is the folder the PNGs go to; it is made when missing. Returns 0 and
// the folder, or the exit code to stop with (2 for a wrong command line, 1 when the folder cannot
// be made) after saying why on stderr.
int ScreenshotFolderFromArgs(int argc, char** argv, QString* folder);

// Shows the widget, lets the window system map and paint it for settleMs, saves what it shows as a
// PNG, says which file it wrote (or failed to) on stdout, and hides it again.
bool SaveWidgetScreenshot(QWidget& widget, const QString& file, int settleMs = 150);
