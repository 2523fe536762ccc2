// Writes a PNG of the message box for each icon type 0 to 5 and of the two list variants, so a
// person can look at them. Meant to run under a virtual X server:
//   xvfb-run -a <build>/bin/mixergui_msgbox_screenshots <output folder>
#include "zcassignmentspatchmsgbox.h"
#include "zccustommsgbox.h"
#include "zcsnapshotselectionmsgbox.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

bool Save(QWidget& box, const QString& file)
{
    box.show();
    // Let the window system map and paint the box before grabbing it.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = box.grab().save(file, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    box.hide();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    const QStringList captions[] = {
        {QStringLiteral("Ok"), QStringLiteral("Cancel")},
        {QStringLiteral("Ok"), QStringLiteral("Cancel")},
        {QStringLiteral("Ok")},
        {QStringLiteral("Ok"), QStringLiteral("Open Logs Folder")},
        {QStringLiteral("Ok"), QStringLiteral("Open Logs Folder")},
        {QStringLiteral("No"), QStringLiteral("Yes")},
    };
    for (int icon = 0; icon <= 5; ++icon) {
        ZCCustomMsgBox box(nullptr,
                           QStringLiteral("Message box with icon type %1. The text wraps inside its area and "
                                          "the buttons sit at the bottom right.")
                               .arg(icon),
                           captions[icon], 0, 0, true, icon);
        if (icon == 4) {
            box.EnableLinks();
        }
        ok = Save(box, out.filePath(QStringLiteral("msgbox_icon%1.png").arg(icon))) && ok;
    }

    ZCAssignmentsPatchMSGBox patch(nullptr, QStringLiteral("Assignments will be patched."),
                                   {QStringLiteral("Ok"), QStringLiteral("Cancel")}, 0, 1, true, 1);
    ok = Save(patch, out.filePath(QStringLiteral("msgbox_dontshowagain.png"))) && ok;

    std::vector<SceneListEntry> scenes(5);
    for (int i = 0; i < 5; ++i) {
        scenes[static_cast<size_t>(i)].m_nSceneIndex = i;
        scenes[static_cast<size_t>(i)].m_strName = QStringLiteral("Scene %1").arg(i + 1);
    }
    ZCSnapshotSelectionMSGBox selection(nullptr, &scenes, QStringLiteral("Select Scenes for updating state"),
                                        {QStringLiteral("Ok"), QStringLiteral("Cancel")}, 0, 1, true, 0);
    ok = Save(selection, out.filePath(QStringLiteral("msgbox_scenes.png"))) && ok;
    return ok ? 0 : 1;
}
