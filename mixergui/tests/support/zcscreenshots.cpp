/*
 * Turns the command line's one argument into an existing folder and writes widgets there as PNGs.
 * The folder step comes first, since saving creates no folder.
 */
#include "zcscreenshots.h"

#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int ScreenshotFolderFromArgs(int argc, char** argv, QString* folder)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output folder>\n", argc > 0 ? argv[0] : "screenshots");
        return 2;
    }
    *folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(*folder))
    {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    return 0;
}

bool SaveWidgetScreenshot(QWidget& widget, const QString& file, int settleMs)
{
    widget.show();
    // Painting needs events handled, so a local loop runs for settleMs before the grab.
    QEventLoop loop;
    QTimer::singleShot(settleMs, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = widget.grab().save(file, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    widget.hide();
    return ok;
}
