// Writes a PNG of the message box for each icon type 0 to 5, of boxes grown by a long text and by
// wide captions, and of the two list variants, so a person can look at them. Meant to run under a virtual X server:
//   xvfb-run -a <build>/bin/mixergui_msgbox_screenshots <output folder>
#include "zcassignmentspatchmsgbox.h"
#include "zccustommsgbox.h"
#include "zcscreenshots.h"
#include "zcsnapshotselectionmsgbox.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

// Every picture goes through here, so all boxes, whatever their class, are saved with the same
// last argument. The result must reach ok in main, or a failed picture would not show in the exit
// code.
bool Save(QWidget& box, const QString& file)
{
    return SaveWidgetScreenshot(box, file, 100);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before the first widget is made. Being declared first, it is
    // also destroyed after all the boxes on this stack.
    QApplication app(argc, argv);
    QString folder;
    // A code other than 0 ends the program with that code before any box is built; on 0 the run
    // goes on with the folder filled in.
    if (const int code = ScreenshotFolderFromArgs(argc, argv, &folder))
        return code;
    const QDir out(folder);

    bool ok = true;
    // Texts and captions of the program's own questions and notices, one per icon type.
    const struct
    {
        QStringList captions;
        // Read with fromUtf8 below, so text beyond ASCII must be stored as UTF-8. The place in the
        // array is the icon type: the first entry is drawn with icon 0, the last with icon 5.
        const char* text;
    } kBoxes[] = {
        {{QStringLiteral("Ok")},
         "Toggling between scenes that use different channel routing may result in a short mute."},
        {{QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")},
         "Do you want to save current session?"},
        {{QStringLiteral("Ok")}, "Redundancy Test\nTesting DSP Server A\n12 Second remaining..."},
        {{QStringLiteral("Ok")}, "Could not save file to the selected location."},
        {{QStringLiteral("Ok"), QStringLiteral("Open Logs Folder")},
         "The Tarno Veldranet Driver failed to initialize.<br><br>The driver might not be installed properly or "
         "compatible with your system.<br><br>Please re-install from: "
         "<a href=\"custom://vndrivers\" style=\"color: #bebebe;\">Tarno/Veldranet/Utilities</a>"},
        {{QStringLiteral("No"), QStringLiteral("Yes")},
         "Changing driver channels requires restarting your DAW. Do you want to proceed?"},
    };
    // The bound must match the six entries of kBoxes: a higher one reads past the array, and an
    // entry added without raising it is never drawn.
    for (int icon = 0; icon <= 5; ++icon)
    {
        ZCCustomMsgBox box(nullptr, QString::fromUtf8(kBoxes[icon].text), kBoxes[icon].captions, 0, 0, true, icon);
        // Tied to the position of the one text with an anchor; if the entries are reordered, this
        // number has to follow.
        if (icon == 4)
            box.EnableLinks();
        // Save stands left of && so that it runs even when ok is already false: one failed picture
        // does not keep the later ones from being written. Icon 4 gives msgbox_icon4.png.
        ok = Save(box, out.filePath(QStringLiteral("msgbox_icon%1.png").arg(icon))) && ok;
    }

    // A text longer than the least size, and wide captions: the box grows, the buttons widen.
    ZCCustomMsgBox grown(nullptr,
                         QStringLiteral("Your current I/O configuration is different from the one saved in the session "
                                        "you are loading.\nChoose \"Session\" to load the saved I/O configuration "
                                        "(Note that some routes may be unavailable).\nChoose \"Current\" to load the "
                                        "session into the current I/O configuration.\nChoose \"Cancel\" to abort."),
                         {QStringLiteral("Cancel"), QStringLiteral("Current"), QStringLiteral("Session")}, 2, 0, true,
                         1);
    ok = Save(grown, out.filePath(QStringLiteral("msgbox_long_text.png"))) && ok;
    ZCCustomMsgBox wide(
        nullptr,
        QStringLiteral("The Auto Config utility will assist setting up your system.\n"
                       "\u2018Configure\u2019 will scan for Veldranet networks and assign and patch all "
                       "available devices.\n\u2018Add Devices\u2019 will scan the current network and "
                       "add new available devices to your existing setup."),
        {QStringLiteral("Cancel"), QStringLiteral("Re-configure All"), QStringLiteral("Add Devices")}, 1, 0, true, 4);
    ok = Save(wide, out.filePath(QStringLiteral("msgbox_wide_captions.png"))) && ok;

    ZCAssignmentsPatchMSGBox patch(nullptr,
                                   QStringLiteral("Assignments will be patched to the devices of the current network. "
                                                  "Existing patches of these channels are replaced."),
                                   {QStringLiteral("Ok"), QStringLiteral("Cancel")}, 0, 1, true, 1);
    ok = Save(patch, out.filePath(QStringLiteral("msgbox_dontshowagain.png"))) && ok;

    // Declared before the box that gets its address, so the entries outlive it, and not resized
    // afterwards, so they stay where they are.
    std::vector<SceneListEntry> scenes(8);
    for (int i = 0; i < 8; ++i)
    {
        // The index counts from 0 and the name from 1: i = 1 gives index 1 and "Scene 2".
        scenes[static_cast<size_t>(i)].m_nSceneIndex = i;
        scenes[static_cast<size_t>(i)].m_strName = QStringLiteral("Scene %1").arg(i + 1);
    }
    ZCSnapshotSelectionMSGBox selection(nullptr, &scenes, QStringLiteral("Select Scenes for updating state"),
                                        {QStringLiteral("Ok"), QStringLiteral("Cancel")}, 0, 1, true, 0);
    // item() returns null for a row that does not exist, so the list must hold at least two rows
    // here.
    selection.GetListWidget()->item(1)->setCheckState(Qt::Checked);
    // Setting the check state in code does not emit itemClicked, so it is emitted by hand; slots
    // connected to it then run before the picture is taken, as after a real click.
    emit selection.GetListWidget()->itemClicked(selection.GetListWidget()->item(1));
    ok = Save(selection, out.filePath(QStringLiteral("msgbox_scenes.png"))) && ok;
    // 0 only when every Save returned true; a single failure makes it 1, even if all later
    // pictures were written.
    return ok ? 0 : 1;
}
