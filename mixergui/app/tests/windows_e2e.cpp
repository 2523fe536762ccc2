// The main window's other windows in the running program, in two runs in one home. Its own main
// road builds the window against the simulated console, and a driver that starts with the
// application acts as the user on a virtual X display with real pointer and key events (xdotool).
//   first:  F3, given the plug-in view of channel 1's first slot, opens the console's plug-in in a
//           floating window (grabbed); a click on its bypass button bypasses the slot on the
//           console; a click on close all closes it. The SHOW tab's button dragged off the panel
//           brings SHOW up in a window of its own (grabbed), which is moved; the positions are
//           saved by the clock's tick.
//   second: SHOW comes back in its own window where the first run left it (grabbed).
// Every wait is bounded; the program exits 0 when all held.
//   xvfb-run -a -s "-screen 0 1280x800x24" windows_e2e <folder> first|second
#include "simenginemodule.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcfloatingwindow.h"
#include "zcmainwndpluginwindows.h"
#include "zcmixerappmainwnd.h"
#include "zcpopupdlg.h"
#include "zctopbar_base.h"
#include "zctopbarbtnpanel.h"
#include "zsuserkeydata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using e2e::MixerMainWindow;

QString g_Folder;
QString g_Run;
constexpr uint16_t kShow = 3;
// Where the first run leaves SHOW's window: a place from which all of the window, as wide as the
// 1280 px screen, lies on the screen, so the next start puts it back there unmoved.
const QPoint kShowAt(0, 30);

ZCPopupDlg* ShowPopUp()
{
    return e2e::ShownPopUpOf(kShow);
}

ZCFloatingWindow* PluginWindow()
{
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    if (!wnd || wnd->PluginWindows().GetFloatingWindows().empty())
        return nullptr;
    ZCFloatingWindow* win = wnd->PluginWindows().GetFloatingWindows().begin()->second;
    return win->isVisible() ? win : nullptr;
}

double StoredBypass()
{
    double value = -1.0;
    ZCSimEngineModule::Get().Api()->StoredControl({0, 0, 4, 0, -1, 3}, value);
    return value;
}

QString SavedPositions()
{
    return QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName())
        .value(QStringLiteral("Positions"))
        .toString();
}

std::vector<e2e::Step> FirstRun()
{
    auto showButton = []() -> QAbstractButton* {
        auto* topBar = dynamic_cast<ZCTopBar_Base*>(MixerMainWindow()->Services().GetTopBar());
        return topBar && topBar->GetTabButtonPanel() ? topBar->GetTabButtonPanel()->Button(kShow) : nullptr;
    };
    return {
        {QStringLiteral("the window is up against the console"),
         [] {
             return MixerMainWindow() && MixerMainWindow()->IsEngineReady() &&
                    MixerMainWindow()->ArePositionsRestored();
         },
         QString(),
         [] {
             // F3 shows the first plug-in slot of channel 1.
             MixerMainWindow()->Services().AssignUserKey(ZTUserKey(5, 2), ZSUserKeyData(13, 4, 0, 0), false);
             MixerMainWindow()->activateWindow();
             return e2e::Xdotool({QStringLiteral("key"), QStringLiteral("F3")});
         }},
        {QStringLiteral("the console opened its plug-in in a floating window"),
         [] { return PluginWindow() != nullptr; }, QStringLiteral("plugin.png"),
         [] { return e2e::Click(PluginWindow()->GetBypassButton()); }},
        {QStringLiteral("the bypass click bypassed the slot on the console"),
         [] { return StoredBypass() == 1.0 && PluginWindow()->GetBypassButton()->isChecked(); },
         QStringLiteral("plugin_bypassed.png"), [] { return e2e::Click(PluginWindow()->GetCloseAllButton()); }},
        {QStringLiteral("close all closed the plug-in's window"),
         [] { return MixerMainWindow()->PluginWindows().GetFloatingWindows().empty(); }, QString(),
         [showButton] { return e2e::DragDown(showButton()); }},  // SHOW's button torn off the panel
        {QStringLiteral("SHOW is in a window of its own"), [] { return ShowPopUp() != nullptr; }, QString(),
         [] {
             ShowPopUp()->move(kShowAt);
             return true;
         }},
        {QStringLiteral("the clock's tick saved where SHOW stands"),
         [] {
             return SavedPositions().contains(QStringLiteral("3:\n  x: %1\n  y: %2").arg(kShowAt.x()).arg(kShowAt.y()));
         },
         QStringLiteral("detached_first.png"), [] { return true; }},
    };
}

std::vector<e2e::Step> SecondRun()
{
    return {
        {QStringLiteral("SHOW came back in its own window where it was left"),
         [] {
             return MixerMainWindow() && MixerMainWindow()->ArePositionsRestored() && ShowPopUp() &&
                    ShowPopUp()->pos() == kShowAt;
         },
         QStringLiteral("detached_second.png"), [] { return true; }},
    };
}

void InstallDriver()
{
    QTimer::singleShot(0, [] {
        new e2e::Driver(g_Folder, QStringLiteral("windows_") + g_Run,
                        g_Run == QLatin1String("second") ? SecondRun() : FirstRun());
    });
}
Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: windows_e2e <folder> first|second\n");
        return 2;
    }
    g_Run = QString::fromLocal8Bit(argv[2]);
    return e2e::RunMixerProgram(2, argv, &g_Folder);
}
