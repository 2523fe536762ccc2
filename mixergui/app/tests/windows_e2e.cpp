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
#include "zcfloatingwindow.h"
#include "zcmixerappmain.h"
#include "zcmixerappmainwnd.h"
#include "zcpopupdlg.h"
#include "zcscreenshots.h"
#include "zctopbar_base.h"
#include "zctopbarbtnpanel.h"
#include "zsuserkeydata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{

QString g_Folder;
QString g_Run;
int g_Failures = 0;
constexpr int kStepBoundMs = 15000;
constexpr uint16_t kShow = 3;
// Where the first run leaves SHOW's window.
const QPoint kShowAt(140, 60);

ZCMixerAppMainWnd* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wnd = qobject_cast<ZCMixerAppMainWnd*>(w))
            if (wnd->isVisible())
                return wnd;
    return nullptr;
}

ZCPopupDlg* ShowPopUp()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<ZCPopupDlg*>(w))
            if (popup->GetViewId() == kShow && popup->isVisible())
                return popup;
    return nullptr;
}

ZCFloatingWindow* PluginWindow()
{
    ZCMixerAppMainWnd* wnd = MainWindow();
    if (!wnd || wnd->GetFloatingWindows().empty())
        return nullptr;
    ZCFloatingWindow* win = wnd->GetFloatingWindows().begin()->second;
    return win->isVisible() ? win : nullptr;
}

bool Xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

bool ClickAt(const QPoint& global)
{
    return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                    QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

QPoint CentreOf(QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

QImage Screen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

bool SaveScreen(const char* name)
{
    const QString file = g_Folder + QLatin1Char('/') + QLatin1String(name);
    if (!Screen().save(file, "PNG"))
        return false;
    std::printf("%s\n", qPrintable(file));
    return true;
}

double StoredBypass()
{
    double value = -1.0;
    ZCSimEngineModule::Get().Api()->StoredControl({0, 0, 4, 0, -1, 3}, value);
    return value;
}

struct Step
{
    const char* m_What;
    std::function<bool()> m_Ready;
    std::function<bool()> m_Act;
};

class Driver : public QObject
{
public:
    explicit Driver(std::vector<Step> steps) : m_Steps(std::move(steps))
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] { Tick(); });
        m_Timer.start(50);
        m_Clock.start();
    }

private:
    void Finish()
    {
        m_Timer.stop();
        QCoreApplication::exit(g_Failures == 0 ? 0 : 1);
    }
    void Tick()
    {
        if (m_Index >= m_Steps.size())
            return;
        const Step& step = m_Steps[m_Index];
        if (m_Clock.elapsed() > kStepBoundMs)
        {
            std::fprintf(stderr, "windows_e2e: %s: did not happen within %d ms\n", step.m_What, kStepBoundMs);
            Screen().save(g_Folder + QStringLiteral("/windows_failure_%1.png").arg(g_Run), "PNG");
            ++g_Failures;
            return Finish();
        }
        if (!step.m_Ready())
            return;
        std::printf("windows_e2e: %s\n", step.m_What);
        std::fflush(stdout);
        if (!step.m_Act())
        {
            std::fprintf(stderr, "windows_e2e: %s: failed\n", step.m_What);
            ++g_Failures;
            return Finish();
        }
        ++m_Index;
        m_Clock.restart();
        if (m_Index >= m_Steps.size())
            Finish();
    }

    std::vector<Step> m_Steps;
    size_t m_Index = 0;
    QTimer m_Timer;
    QElapsedTimer m_Clock;
};

// True once the screen looked the same on three ticks in a row.
std::function<bool()> Settled()
{
    auto last = std::make_shared<std::pair<QImage, int>>();
    return [last] {
        const QImage now = Screen();
        last->second = !now.isNull() && now == last->first ? last->second + 1 : 0;
        last->first = now;
        return last->second >= 2;
    };
}

QString SavedPositions()
{
    return QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName())
        .value(QStringLiteral("Positions"))
        .toString();
}

std::vector<Step> FirstRun()
{
    auto ready = [] { return MainWindow() && MainWindow()->IsEngineReady() && MainWindow()->ArePositionsRestored(); };
    auto showButton = []() -> QAbstractButton* {
        auto* topBar = dynamic_cast<ZCTopBar_Base*>(MainWindow()->GetTopBar());
        return topBar && topBar->GetTabButtonPanel() ? topBar->GetTabButtonPanel()->Button(kShow) : nullptr;
    };
    return {
        {"the window is up against the console", ready,
         [] {
             // F3 shows the first plug-in slot of channel 1.
             MainWindow()->AssignUserKey(ZTUserKey(5, 2), ZSUserKeyData(13, 4, 0, 0), false);
             MainWindow()->activateWindow();
             return Xdotool({QStringLiteral("key"), QStringLiteral("F3")});
         }},
        {"the console opened its plug-in in a floating window", [settled = Settled()] { return PluginWindow() && settled(); },
         [] { return SaveScreen("windows_plugin.png") && ClickAt(CentreOf(PluginWindow()->GetBypassButton())); }},
        {"the bypass click bypassed the slot on the console",
         [] { return StoredBypass() == 1.0 && PluginWindow()->GetBypassButton()->isChecked(); },
         [] { return ClickAt(CentreOf(PluginWindow()->GetCloseAllButton())); }},
        {"close all closed the plug-in's window",
         [] { return MainWindow()->GetFloatingWindows().empty(); },
         [showButton] {
             // The SHOW button dragged off the panel, in steps, with the left button held.
             const QPoint from = CentreOf(showButton());
             QStringList args{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()),
                              QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")};
             for (int step = 1; step <= 4; ++step)
                 args << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(from.x())
                      << QString::number(from.y() + 50 * step);
             args << QStringLiteral("mouseup") << QStringLiteral("1");
             return Xdotool(args);
         }},
        {"SHOW is in a window of its own", [] { return ShowPopUp() != nullptr; },
         [] {
             ShowPopUp()->move(kShowAt);
             return true;
         }},
        {"the clock's tick saved where SHOW stands",
         [settled = Settled()] {
             return SavedPositions().contains(QStringLiteral("3:\n  x: %1\n  y: %2").arg(kShowAt.x()).arg(kShowAt.y())) &&
                    settled();
         },
         [] { return SaveScreen("windows_detached_first.png"); }},
    };
}

std::vector<Step> SecondRun()
{
    return {
        {"SHOW came back in its own window where it was left",
         [settled = Settled()] {
             return MainWindow() && MainWindow()->ArePositionsRestored() && ShowPopUp() &&
                    ShowPopUp()->pos() == kShowAt && settled();
         },
         [] { return SaveScreen("windows_detached_second.png"); }},
    };
}

void InstallDriver()
{
    QTimer::singleShot(0, [] { new Driver(g_Run == QLatin1String("second") ? SecondRun() : FirstRun()); });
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
    if (const int code = ScreenshotFolderFromArgs(2, argv, &g_Folder))
        return code;
    char noSplash[] = "--NoSplashScreen";
    char* programArgs[] = {argv[0], noSplash, nullptr};
    const int code = ZCMixerAppMain(2, programArgs);
    return g_Failures == 0 ? code : 1;
}
