// Where a detached tab's window opens in the running program under a window manager, in two runs in
// one home. Its own main road builds the window against the simulated console, and a driver acts as
// the user on a virtual X display with real pointer events (xdotool); every window is measured on
// the X server with its frame.
//   first:  the SHOW tab's button dragged off the panel and dropped low on the screen brings SHOW up
//           in a window of its own that lies wholly inside the work area, frame and all, as near
//           to the drop point as it can; so does PATCH's, torn off with a short drag down; then
//           the clock's tick keeps where SHOW stands.
//   plant:  with no program running, the positions of a main window and of a SHOW window standing
//           too low to show whole are written into the settings for the next start. It runs once
//           the first run has ended: the program writes the positions on its clock's tick for as
//           long as it runs, its last write may come after any the driver makes, and then the
//           second run would find the windows where the first run's program left them.
//   second: both windows come back at their places moved up as far as their frames need to lie
//           wholly inside the work area.
// Every wait is bounded; the program exits 0 when all held.
//   kq4-xvfb-run 1920x1080x24 placement_e2e <folder> first|plant|second (under openbox:
//   placement_e2e.sh)
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcmixerappmainwnd.h"
#include "zcpopupdlg.h"
#include "zctopbar_base.h"
#include "zctopbarbtnpanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

using e2e::MixerMainWindow;

QString g_Folder;
QString g_Run;
constexpr uint16_t kShow = 3;
constexpr uint16_t kPatch = 4;
// Where the button is dropped: low on the 1080 px screen, so that a window of SHOW's height opened
// with its corner there would reach past the screen's foot.
constexpr int kDropY = 1000;
// What the plant leaves for the second run: both corners on the screen, both windows too tall to
// show whole from there.
const QPoint kMainKept(150, 700);
const QPoint kShowKept(400, 900);

ZCPopupDlg* ShowPopUp()
{
    return e2e::ShownPopUpOf(kShow);
}

QAbstractButton* TabButton(uint16_t view)
{
    auto* topBar = dynamic_cast<ZCTopBar_Base*>(MixerMainWindow()->Services().GetTopBar());
    return topBar && topBar->GetTabButtonPanel() ? topBar->GetTabButtonPanel()->Button(view) : nullptr;
}

QAbstractButton* ShowButton()
{
    return TabButton(kShow);
}

QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window framed on the server that has held still since the last look.
class ZCFramedWindow
{
public:
    bool HoldsStill(QWidget* window)
    {
        const QRect now = window ? e2e::FramedOnServer(window, true) : QRect();
        const bool still = now.isValid() && now == m_Last;
        m_Last = now;
        return still;
    }
    const QRect& Frame() const { return m_Last; }

private:
    QRect m_Last;
};
ZCFramedWindow g_Show;
ZCFramedWindow g_Patch;
ZCFramedWindow g_Main;
QPoint g_DroppedAt;
QPoint g_PatchDroppedAt;

// Whether the frame lies wholly inside the work area at the place nearest to `wanted` (a corner for
// a frame of its size), said on stderr either way.
bool WhollyInsideNearest(const char* what, const QRect& frame, const QPoint& wanted)
{
    const QRect area = WorkArea();
    const QRect asked(wanted, frame.size());
    const QPoint nearest(std::max(area.left(), std::min(asked.left(), area.right() + 1 - asked.width())),
                         std::max(area.top(), std::min(asked.top(), area.bottom() + 1 - asked.height())));
    std::fprintf(stderr,
                 "placement_e2e: %s framed at %d,%d %dx%d (bottom %d) in the work area %d,%d %dx%d; asked at %d,%d, "
                 "nearest whole place %d,%d\n",
                 what, frame.x(), frame.y(), frame.width(), frame.height(), frame.bottom(), area.x(), area.y(),
                 area.width(), area.height(), wanted.x(), wanted.y(), nearest.x(), nearest.y());
    if (!area.contains(frame))
    {
        std::fprintf(stderr, "placement_e2e: %s reaches %d px past the work area's foot\n", what,
                     frame.bottom() - area.bottom());
        return false;
    }
    if (frame.topLeft() != nearest)
    {
        std::fprintf(stderr, "placement_e2e: %s is not at the whole place nearest to where it was asked\n", what);
        return false;
    }
    return true;
}

// The settings the program keeps the positions in, whether it runs or not.
QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("Tarno Audio"), QStringLiteral("KQ4"));
}

QString SavedPositions()
{
    return ProgramSettings().value(QStringLiteral("Positions")).toString();
}

std::vector<e2e::Step> FirstRun()
{
    return {
        {QStringLiteral("the window is up against the console"),
         [] {
             return MixerMainWindow() && MixerMainWindow()->IsEngineReady() &&
                    MixerMainWindow()->ArePositionsRestored() && ShowButton();
         },
         QString(),
         [] {
             // SHOW's button torn off the panel and dropped low on the screen.
             g_DroppedAt = QPoint(ShowButton()->mapToGlobal(ShowButton()->rect().center()).x(), kDropY);
             return e2e::DragTo(ShowButton(), g_DroppedAt);
         }},
        {QStringLiteral("SHOW is in a window of its own, framed, and holds still"),
         [] { return g_Show.HoldsStill(ShowPopUp()); }, QStringLiteral("dropped_low.png"),
         [] {
             if (!WhollyInsideNearest("SHOW's window dropped low", g_Show.Frame(), g_DroppedAt))
                 return false;
             // PATCH's button torn off as a user does, a short way down: a window as tall as the
             // main one opened with its corner there would still reach past the screen's foot.
             QAbstractButton* patch = TabButton(kPatch);
             g_PatchDroppedAt = patch->mapToGlobal(patch->rect().center()) + QPoint(0, 200);
             return e2e::DragDown(patch);
         }},
        {QStringLiteral("PATCH is in a window of its own, framed, and holds still"),
         [] { return g_Patch.HoldsStill(e2e::ShownPopUpOf(kPatch)); }, QStringLiteral("dragged_down.png"),
         [] {
             const bool whole = WhollyInsideNearest("PATCH's window torn off", g_Patch.Frame(), g_PatchDroppedAt);
             // Docked back, so that only SHOW's window is kept for the next start.
             e2e::ShownPopUpOf(kPatch)->close();
             return whole;
         }},
        {QStringLiteral("PATCH is docked back and the clock's tick saved where SHOW stands"),
         [] {
             return !e2e::ShownPopUpOf(kPatch) && !SavedPositions().contains(QStringLiteral("\n4:")) &&
                    SavedPositions().contains(
                        QStringLiteral("3:\n  x: %1\n  y: %2").arg(ShowPopUp()->x()).arg(ShowPopUp()->y()));
         },
         QString(), [] { return true; }},
    };
}

// Run with no program: the first run's program has ended, so no write of the positions can come
// after these. The first run must have left SHOW in a window of its own, or the second run would
// restore a SHOW window that only the plant made.
int PlantKeptPositions()
{
    if (!SavedPositions().contains(QStringLiteral("\n3:")))
    {
        std::fprintf(stderr, "placement_e2e: the first run kept no position of SHOW's window: \"%s\"\n",
                     qPrintable(SavedPositions()));
        return 1;
    }
    QSettings settings = ProgramSettings();
    settings.setValue(QStringLiteral("Positions"), QStringLiteral("Main: {x: %1, y: %2, fullScreen: false}\n"
                                                                  "3: {x: %3, y: %4, fullScreen: false}\n")
                                                       .arg(kMainKept.x())
                                                       .arg(kMainKept.y())
                                                       .arg(kShowKept.x())
                                                       .arg(kShowKept.y()));
    settings.sync();
    if (settings.status() != QSettings::NoError)
    {
        std::fprintf(stderr, "placement_e2e: the kept positions could not be written\n");
        return 1;
    }
    return 0;
}

std::vector<e2e::Step> SecondRun()
{
    return {
        {QStringLiteral("SHOW came back in its own window, framed, and it and the main window hold still"),
         [] {
             if (!MixerMainWindow() || !MixerMainWindow()->ArePositionsRestored())
                 return false;
             const bool show = g_Show.HoldsStill(ShowPopUp());
             const bool main = g_Main.HoldsStill(MixerMainWindow());
             return show && main;
         },
         QStringLiteral("restored_low.png"),
         [] {
             const bool show = WhollyInsideNearest("SHOW's window kept low", g_Show.Frame(), kShowKept);
             const bool main = WhollyInsideNearest("the main window kept low", g_Main.Frame(), kMainKept);
             return show && main;
         }},
    };
}

void InstallDriver()
{
    QTimer::singleShot(0, [] {
        new e2e::Driver(g_Folder, QStringLiteral("placement_") + g_Run,
                        g_Run == QLatin1String("second") ? SecondRun() : FirstRun());
    });
}
Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: placement_e2e <folder> first|plant|second\n");
        return 2;
    }
    g_Run = QString::fromLocal8Bit(argv[2]);
    if (g_Run == QLatin1String("plant"))
        return PlantKeptPositions();
    return e2e::RunMixerProgram(2, argv, &g_Folder);
}
