// A user key assigned in the running program and kept over a restart of program and console: its
// own main road builds the window against the simulated console, and a driver that starts with the
// application acts as the user on a virtual X display. Phase "assign": the console holds a name for
// input 2 ("Snare"); the console asks for the key menu of key 2 (F2), the window passes the request
// on and the menu opens where the console said; the user picks mute, the input channels and
// "Snare" with real pointer clicks (the channel list shows the channels' names, grabbed), then
// presses F2: the console mutes input 2. Phase "restart" (a new program and a new console over the
// same home): key 2 still mutes input 2, in the program and on the console, and F2 toggles it.
// The phase comes from KQ4_KEYS_E2E_PHASE; userkeyrestart_e2e.sh runs both.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" userkeyrestart_e2e <folder>
#include "simenginemodule.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcmixerappmainwnd.h"
#include "zcuserkeyhandler.h"
#include "zsmixercontrol.h"
#include "zsuserkeydata.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using e2e::MixerMainWindow;

using e2e::EntryCentre;
using e2e::MenuEntry;

QString g_Folder;
constexpr uint16_t kKey = 1;  // F2
constexpr int32_t kMuteFunction = 21;
const std::array<int32_t, 6> kMute{0, 1, 7, -1, -1, 11};

ZCUserKeyHandler* Handler()
{
    return MixerMainWindow() ? MixerMainWindow()->Services().GetUserKeyHandler() : nullptr;
}

ZCSimTestApi& Console()
{
    return *ZCSimEngineModule::Get().Api();
}

QMenu* KeyMenu()
{
    return Handler() ? Handler()->KeyMenu() : nullptr;
}
QAction* MuteEntry()
{
    return Handler() ? MenuEntry(KeyMenu(), QString::fromStdString(Handler()->GetIndexDescriptionText(kMuteFunction)))
                     : nullptr;
}
QAction* InputsEntry()
{
    return MuteEntry() ? MenuEntry(MuteEntry()->menu(), QStringLiteral("Channels 1-32")) : nullptr;
}
QAction* ChannelEntry(const QString& name)
{
    return InputsEntry() ? MenuEntry(InputsEntry()->menu(), name) : nullptr;
}

// A real click of the pointer on a menu's entry.
bool ClickEntry(QMenu* menu, QAction* action)
{
    return menu && action && e2e::ClickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
}

// Key 2 mutes input 2, in the program's handler and in the console's stored record.
bool KeyMutesInput2()
{
    if (!Handler())
        return false;
    const ZSUserKeyData held = Handler()->GetUserKeyData(ZTUserKey(5, kKey));
    const std::vector<uint8_t> stored = Console().StoredUserKey(kKey);
    int32_t fields[4] = {0, 0, 0, 0};
    if (stored.size() == sizeof(ZSUserKeyData))
        std::memcpy(fields, stored.data(), sizeof fields);
    return held.m_Function == kMuteFunction && held.m_TrackType == 0 && held.m_TrackIndex == 1 &&
           fields[0] == kMuteFunction && fields[2] == 0 && fields[3] == 1;
}

// Input 2's mute as the console holds it (0 before anything wrote it).
double Muted()
{
    double value = 0.0;
    return Console().StoredControl(kMute, value) ? value : 0.0;
}

e2e::Step Step(const char* what, std::function<bool()> until, std::function<bool()> then, const char* shot = "")
{
    return {QString::fromUtf8(what), std::move(until), QString::fromLatin1(shot), std::move(then), true};
}

bool PressF2()
{
    MixerMainWindow()->activateWindow();
    return e2e::Keys(QStringLiteral("F2"));
}

std::vector<e2e::Step> AssignSteps()
{
    return {
        Step(
            "the window is up against the console, key 2 unassigned",
            [] {
                return MixerMainWindow() && MixerMainWindow()->IsEngineReady() && Handler() &&
                       Handler()->GetUserKeyData(ZTUserKey(5, kKey)).m_Function == 0;
            },
            [] {
                // Input 2 was named on the console before.
                tqMixerNS::ZSMixerControl name = tqMixerNS::ZSMixerControl::At(0, 1, 8, -1, -1, -1);
                tqMixerNS::CopyTextField(name.m_Text, sizeof name.m_Text, "Snare");
                if (MixerMainWindow()->Services().SetMixerControl(&name) != 0)
                    return false;
                // The U/I SETTINGS page opens the key menu at the point of the window's request.
                const QPoint at = MixerMainWindow()->mapToGlobal(QPoint(240, 70));
                Console().ShowUserKeyMenu(5, kKey, at.x(), at.y());
                return true;
            }),
        Step(
            "the console's request opened the key menu for key 2",
            [] { return MuteEntry() && Handler()->MenuKey() == ZTUserKey(5, kKey); },
            [] { return ClickEntry(KeyMenu(), MuteEntry()); }, "key_menu.png"),
        Step(
            "the mute menu lists the input channels", [] { return InputsEntry() != nullptr; },
            [] { return ClickEntry(MuteEntry()->menu(), InputsEntry()); }),
        Step(
            "the channel list shows the channels' names",
            [] {
                return ChannelEntry(QStringLiteral("Snare")) && ChannelEntry(QStringLiteral("Ch 1")) &&
                       ChannelEntry(QStringLiteral("Ch 32"));
            },
            [] { return ClickEntry(InputsEntry()->menu(), ChannelEntry(QStringLiteral("Snare"))); },
            "channel_list.png"),
        Step(
            "key 2 mutes Snare, in the program and on the console",
            [] { return KeyMutesInput2() && !QApplication::activePopupWidget() && Muted() == 0.0; }, &PressF2),
        Step(
            "F2 muted input 2 on the console", [] { return Muted() == 1.0; }, [] { return true; }),
    };
}

std::vector<e2e::Step> RestartSteps()
{
    auto before = std::make_shared<double>(0.0);
    return {
        Step(
            "after the restart key 2 still mutes input 2, in the program and on the console",
            [] { return MixerMainWindow() && MixerMainWindow()->IsEngineReady() && KeyMutesInput2(); },
            [before] {
                *before = Muted();
                return PressF2();
            }),
        Step(
            "F2 toggled input 2's mute on the console", [before] { return Muted() == 1.0 - *before; },
            [] { return true; }, "restarted.png"),
    };
}

void StartDriver()
{
    const QString phase = QString::fromLocal8Bit(qgetenv("KQ4_KEYS_E2E_PHASE"));
    std::vector<e2e::Step> steps = phase == QLatin1String("restart") ? RestartSteps() : AssignSteps();
    new e2e::Driver(g_Folder, QStringLiteral("userkeyrestart_") + phase, std::move(steps));
}

}  // namespace

KQ4_E2E_PROGRAM(StartDriver, g_Folder)
