// The user keys in the running program: its own main road builds the window against the simulated
// console, and a driver that starts with the application acts as the user on a virtual X display.
// It opens the user-key menu for key 3 (F3), grabs the screen with the menu open, picks TALK with a
// real pointer click, then presses F3 on the X keyboard (xdotool): the console's talkback goes on
// while the key is down (its auto-repeats change nothing) and off when it is let go, on the GUI
// thread; Shift+F3 does nothing. Every wait is bounded; the program exits 0 when all held.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" userkeys_e2e <folder>
#include "simcontrolwrites.h"
#include "simenginemodule.h"
#include "zcmixerappmain.h"
#include "zcmixerappmainwnd.h"
#include "zcscreenshots.h"
#include "zcuserkeyhandler.h"
#include "zsmixercontrol.h"
#include "zsuserkeydata.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace
{

QString g_Folder;
int g_Failures = 0;
constexpr int kStepBoundMs = 15000;
using ZTRef = ZTControlRef;
const ZTRef kTalk{8, 0, 14, -1, -1, 0};
const ZTRef kMuteAll{16, 1, 7, -1, -1, 11};

ZCMixerAppMainWnd* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wnd = qobject_cast<ZCMixerAppMainWnd*>(w))
            if (wnd->isVisible())
                return wnd;
    return nullptr;
}

bool Xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

std::vector<std::pair<double, std::thread::id>> Writes(const ZTRef& ref)
{
    return SimControlWrites(*ZCSimEngineModule::Get().Api(), ref);
}

std::vector<double> Values(const ZTRef& ref)
{
    return SimControlValues(*ZCSimEngineModule::Get().Api(), ref);
}

// Counts the F3 presses the program receives from the X server: while the key is held, its
// repeats (which Qt marks as such only now and then).
class PressCounter : public QObject
{
public:
    int m_Presses = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWindowType() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3)
            ++m_Presses;
        return false;
    }
};

// A step waits until its condition holds (bounded), then acts; a step whose condition never holds
// fails the run.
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
        // A menu still open would hold the program in its own loop.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QCoreApplication::exit(g_Failures == 0 ? 0 : 1);
    }
    void Tick()
    {
        if (m_Index >= m_Steps.size())
            return;
        const Step& step = m_Steps[m_Index];
        if (m_Clock.elapsed() > kStepBoundMs)
        {
            std::fprintf(stderr, "userkeys_e2e: %s: did not happen within %d ms\n", step.m_What, kStepBoundMs);
            QGuiApplication::primaryScreen()->grabWindow(0).save(g_Folder + QStringLiteral("/userkeys_failure.png"), "PNG");
            ++g_Failures;
            return Finish();
        }
        if (!step.m_Ready())
            return;
        std::printf("userkeys_e2e: %s\n", step.m_What);
        std::fflush(stdout);
        if (!step.m_Act())
        {
            std::fprintf(stderr, "userkeys_e2e: %s: failed (talkback written %zu times, outputs muted %zu times)\n",
                         step.m_What, Writes(kTalk).size(), Writes(kMuteAll).size());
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

QImage Screen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

void StartDriver()
{
    auto* presses = new PressCounter;
    qApp->installEventFilter(presses);
    auto handler = [] { return MainWindow() ? MainWindow()->GetUserKeyHandler() : nullptr; };
    auto keyMenu = [handler]() -> QMenu* { return handler() ? handler()->KeyMenu() : nullptr; };
    auto entry = [keyMenu](const QString& text) -> QAction* {
        QMenu* menu = keyMenu();
        if (!menu)
            return nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    };
    auto talkAction = [entry] { return entry(QStringLiteral("TALK")); };
    auto stable = std::make_shared<std::pair<QImage, int>>();
    auto settled = [stable] {
        const QImage now = Screen();
        stable->second = !now.isNull() && now == stable->first ? stable->second + 1 : 0;
        stable->first = now;
        return stable->second >= 2;
    };
    const std::thread::id gui = std::this_thread::get_id();
    std::vector<Step> steps = {
        {"the window is up against the console",
         [handler] { return MainWindow() && MainWindow()->IsEngineReady() && handler(); },
         [handler] {
             // As the settings page does for its key button: the menu runs in its own loop.
             QTimer::singleShot(0, [handler] {
                 handler()->SetMenuKey(ZTUserKey(5, 2));
                 handler()->ExecKeyMenuAt(MainWindow()->mapToGlobal(QPoint(240, 70)), nullptr);
             });
             return true;
         }},
        {"the key menu is open and painted",
         [keyMenu, talkAction, settled] { return talkAction() && keyMenu()->isVisible() && settled(); },
         [keyMenu, talkAction] {
             const QString file = g_Folder + QStringLiteral("/userkey_menu.png");
             if (!Screen().save(file, "PNG"))
                 return false;
             std::printf("%s\n", qPrintable(file));
             QMenu* menu = keyMenu();
             const QPoint at = menu->mapToGlobal(menu->actionGeometry(talkAction()).center());
             // A real click of the pointer on the TALK entry.
             return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
         }},
        {"TALK is key 3's function, in the program and on the console",
         [handler] {
             const std::vector<uint8_t> stored = ZCSimEngineModule::Get().Api()->StoredUserKey(2);
             int32_t function = 0;
             if (stored.size() == 146)
                 std::memcpy(&function, stored.data(), 4);
             return function == 24 && handler()->GetUserKeyData(ZTUserKey(5, 2)).m_Function == 24 &&
                    !QApplication::activePopupWidget();
         },
         [] {
             // F4 (key 4) mutes all outputs: its effect shows when the keys before it were handled.
             MainWindow()->AssignUserKey(ZTUserKey(5, 3), ZSUserKeyData(26, -1), false);
             ZCSimEngineModule::Get().Api()->ClearCalls();
             MainWindow()->activateWindow();
             return Xdotool({QStringLiteral("keydown"), QStringLiteral("F3")});
         }},
        {"F3 down: talkback on",
         [] { return Values(kTalk) == std::vector<double>{1.0}; },
         [] { return true; }},
        {"F3 held: the X server repeats it", [presses] { return presses->m_Presses >= 5; },
         [] { return Values(kTalk) == std::vector<double>{1.0} && Xdotool({QStringLiteral("keyup"), QStringLiteral("F3")}); }},
        {"F3 up: talkback off",
         [] { return Values(kTalk) == std::vector<double>{1.0, 0.0}; },
         [] {
             return Xdotool({QStringLiteral("key"), QStringLiteral("shift+F3")}) &&
                    Xdotool({QStringLiteral("key"), QStringLiteral("F4")});
         }},
        {"Shift+F3 did nothing, F4 after it ran",
         [] { return Values(kMuteAll).size() == 1; },
         [gui] {
             const auto talk = Writes(kTalk);
             if (talk.size() != 2)
                 return false;
             for (const auto& write : talk)
                 if (write.second != gui)
                     return false;
             return true;
         }},
    };
    new Driver(std::move(steps));
}

void InstallDriver()
{
    QTimer::singleShot(0, &StartDriver);
}
Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

}  // namespace

int main(int argc, char** argv)
{
    if (const int code = ScreenshotFolderFromArgs(argc, argv, &g_Folder))
        return code;
    char noSplash[] = "--NoSplashScreen";
    char* programArgs[] = {argv[0], noSplash, nullptr};
    const int code = ZCMixerAppMain(2, programArgs);
    return g_Failures == 0 ? code : 1;
}
