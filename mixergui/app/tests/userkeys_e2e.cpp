// The user keys in the running program: its own main road builds the window against the simulated
// console, and a driver that starts with the application acts as the user on a virtual X display.
// It opens the user-key menu for key 3 (F3), grabs the screen with the menu open, picks TALK with a
// real pointer click, then presses F3 on the X keyboard (xdotool): the console's talkback goes on
// while the key is down (its auto-repeats change nothing) and off when it is let go, on the GUI
// thread; Shift+F3 does nothing. Every wait is bounded; the program exits 0 when all held.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" userkeys_e2e <folder>
#include "simcontrolwrites.h"
#include "simenginemodule.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcmixerappmainwnd.h"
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

namespace {

using e2e::MixerMainWindow;

using e2e::Screen;
using e2e::Xdotool;

QString g_Folder;
using ZTRef = ZTControlRef;
const ZTRef kTalk{8, 0, 14, -1, -1, 0};
const ZTRef kMuteAll{16, 1, 7, -1, -1, 11};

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

// The keys are pressed and let go while the screen changes: no step waits for it to hold still.
e2e::Step KeyStep(const char* what, std::function<bool()> ready, std::function<bool()> act)
{
    return {QString::fromUtf8(what), std::move(ready), QString(), std::move(act), false};
}

void StartDriver()
{
    auto* presses = new PressCounter;
    qApp->installEventFilter(presses);
    auto handler = [] { return MixerMainWindow() ? MixerMainWindow()->Services().GetUserKeyHandler() : nullptr; };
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
    std::vector<e2e::Step> steps = {
        KeyStep(
            "the window is up against the console",
            [handler] { return MixerMainWindow() && MixerMainWindow()->IsEngineReady() && handler(); },
            [handler] {
                // As the settings page does for its key button: the menu runs in its own loop.
                QTimer::singleShot(0, [handler] {
                    handler()->SetMenuKey(ZTUserKey(5, 2));
                    handler()->ExecKeyMenuAt(MixerMainWindow()->mapToGlobal(QPoint(240, 70)), nullptr);
                });
                return true;
            }),
        KeyStep(
            "the key menu is open and painted",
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
            }),
        KeyStep(
            "TALK is key 3's function, in the program and on the console",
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
                MixerMainWindow()->Services().AssignUserKey(ZTUserKey(5, 3), ZSUserKeyData(26, -1), false);
                ZCSimEngineModule::Get().Api()->ClearCalls();
                MixerMainWindow()->activateWindow();
                return Xdotool({QStringLiteral("keydown"), QStringLiteral("F3")});
            }),
        KeyStep(
            "F3 down: talkback on", [] { return Values(kTalk) == std::vector<double>{1.0}; }, [] { return true; }),
        KeyStep(
            "F3 held: the X server repeats it", [presses] { return presses->m_Presses >= 5; },
            [] {
                return Values(kTalk) == std::vector<double>{1.0} &&
                       Xdotool({QStringLiteral("keyup"), QStringLiteral("F3")});
            }),
        KeyStep(
            "F3 up: talkback off",
            [] {
                return Values(kTalk) == std::vector<double>{1.0, 0.0};
            },
            [] {
                return Xdotool({QStringLiteral("key"), QStringLiteral("shift+F3")}) &&
                       Xdotool({QStringLiteral("key"), QStringLiteral("F4")});
            }),
        KeyStep(
            "Shift+F3 did nothing, F4 after it ran", [] { return Values(kMuteAll).size() == 1; },
            [gui] {
                const auto talk = Writes(kTalk);
                if (talk.size() != 2)
                    return false;
                for (const auto& write : talk)
                    if (write.second != gui)
                        return false;
                return true;
            }),
    };
    new e2e::Driver(g_Folder, QStringLiteral("userkeys"), std::move(steps));
}

}  // namespace

KQ4_E2E_PROGRAM(StartDriver, g_Folder)
