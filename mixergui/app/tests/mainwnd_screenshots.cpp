// Writes a PNG of the running program for each tab and for each page of the SETUP and SHOW
// selectors. The program is the real one: its own main road builds the window with its GUI builder
// against the simulated console, as scripts/run does. A driver that starts with the application
// waits for the window, clicks each button with a real pointer event (xdotool) at the button's
// place on the screen, waits until the button's page shows and grabs the screen.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" mainwnd_screenshots <folder>
#include "zce2edriver.h"
#include "zce2emain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using e2e::Click;
using e2e::FindButton;
using e2e::MainWindow;

QString g_Folder;

struct Step
{
    QString caption;  // the button to click; empty for the page shown at start
    QString parent;   // the button's selector column, empty for the top bar
    QString page;     // what must show afterwards
    QString file;     // the PNG's name
};

void StartDriver()
{
    const QString top;
    const QString setup = QStringLiteral("ViewSelectorPanel_KQ4");
    const QString show = QStringLiteral("ShowTabViewSelectorFrame");
    // The window starts on CHANNEL; every other tab and selector page is reached by a click.
    std::vector<Step> steps = {
        {QString(), top, QStringLiteral("CHANNEL"), QStringLiteral("CHANNEL.png")},
        {QStringLiteral("MIXER1"), top, QStringLiteral("MIXER1"), QStringLiteral("MIXER1.png")},
        {QStringLiteral("MIXER2"), top, QStringLiteral("MIXER2"), QStringLiteral("MIXER2.png")},
        {QStringLiteral("SHOW"), top, QStringLiteral("SCENES"), QStringLiteral("SHOW.png")},
        {QStringLiteral("RECALL SAFE"), show, QStringLiteral("RECALL SAFE"), QStringLiteral("SHOW_recall_safe.png")},
        {QStringLiteral("SESSIONS"), show, QStringLiteral("SESSIONS"), QStringLiteral("SHOW_sessions.png")},
        {QStringLiteral("SCENES"), show, QStringLiteral("SCENES"), QStringLiteral("SHOW_scenes.png")},
        {QStringLiteral("PATCH"), top, QStringLiteral("PatchTabFrame"), QStringLiteral("PATCH.png")},
        {QStringLiteral("SETUP"), top, QStringLiteral("SYSTEM INVENTORY"), QStringLiteral("SETUP.png")},
        {QStringLiteral("MIXER SETTINGS"), setup, QStringLiteral("MIXER SETTINGS"),
         QStringLiteral("SETUP_mixer_settings.png")},
        {QStringLiteral("U/I SETTINGS"), setup, QStringLiteral("U/I SETTINGS"),
         QStringLiteral("SETUP_ui_settings.png")},
        {QStringLiteral("SYSTEM INVENTORY"), setup, QStringLiteral("SYSTEM INVENTORY"),
         QStringLiteral("SETUP_inventory.png")},
    };
    std::vector<e2e::Step> road;
    for (const Step& step : steps)
    {
        if (!step.caption.isEmpty())
            road.push_back({step.caption + QStringLiteral(" is there to click"),
                            [step] { return FindButton(MainWindow(), step.caption, step.parent) != nullptr; },
                            QString(), [step] { return Click(FindButton(MainWindow(), step.caption, step.parent)); }});
        road.push_back({step.page + QStringLiteral(" shows"),
                        [step] { return e2e::PageShown(MainWindow(), step.page); }, step.file, nullptr});
    }
    new e2e::Driver(g_Folder, QStringLiteral("mainwnd"), std::move(road), 15000, 4);
}

}  // namespace

// Starts with the application object that the program's main road makes.
KQ4_E2E_PROGRAM(StartDriver, g_Folder)
