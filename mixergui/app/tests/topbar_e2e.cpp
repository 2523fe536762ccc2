// The top bar's lock and the console's top-bar notices in the running program, in two runs over
// one home. Its own main road builds the window against the simulated console (fixture "topbar":
// no DSP server assigned, a MIXER tab that follows the network), and a driver that starts with the
// application acts as the user with real pointer clicks and typing on a virtual X display.
//   lock:   the console gets a lock password (as the MIXER SETTINGS page would set it); the top
//           bar's lock button locks the console; the console tells of the network while no server
//           is assigned (the window goes to SETUP), of removed connections (the box names the hosts
//           by their inventory and friendly names, Ok closes it) and of a remote console taking the
//           scenes and giving them back; then the program is killed, an unclean end.
//   unlock: the new program and console warn of the unclean end and resync on Ok; the console is
//           still locked, and the padlock shows it while the password is asked for; a wrong
//           password is refused and told, the right one unlocks.
// The run comes from KQ4_TOPBAR_E2E_RUN (lock or unlock), the password from KQ4_TOPBAR_E2E_PASSWORD;
// the runner script greps the home for the password.
//   KQ4_TOPBAR_E2E_RUN=lock xvfb-run -a -s "-screen 0 1280x800x24" topbar_e2e <folder>
#include "commonutils_system.h"
#include "isysteminventorytab.h"
#include "simenginemodule.h"
#include "simtopbartestsupport.h"
#include "zccustommsgbox.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcinputdlg.h"
#include "zcmixerappmainwnd.h"
#include "zcsetuptab.h"
#include "zctopbar_base.h"
#include "zemixerparamtype.h"
#include "zsmixerparamconfig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <functional>
#include <vector>

namespace {

using e2e::MixerMainWindow;

QString g_Folder;
constexpr int kSetupTab = 5;

QPushButton* TopBarButton(const char* name)
{
    QWidget* wnd = MixerMainWindow();
    auto* button = wnd ? wnd->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
    return button && button->isVisible() ? button : nullptr;
}
QPushButton* LockButton()
{
    return TopBarButton("LockBtn");
}

int CheckedTab()
{
    auto* topBar =
        MixerMainWindow() ? dynamic_cast<ZCTopBar_Base*>(MixerMainWindow()->Services().GetTopBar()) : nullptr;
    return topBar ? topBar->GetCheckedTabId() : -1;
}

// The console's own answer, not the button's look.
bool ConsoleLocked()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    return MixerMainWindow() && MixerMainWindow()->Services().GetMixerParam(&options) == 0 && options.m_IsLocked != 0;
}

// The SETUP inventory's tile of a device or host.
bool InventoryTile(const char* mac)
{
    ZCSetupTab* setup = MixerMainWindow() ? MixerMainWindow()->Services().GetSetupTab() : nullptr;
    ISystemInventoryTab* inventory = setup ? setup->GetSystemInventoryTab() : nullptr;
    return inventory && inventory->FindDeviceTile(QString::fromLatin1(mac));
}

// The modal box on screen whose text holds these words, or null.
ZCCustomMsgBox* BoxSaying(const QString& words)
{
    auto* box = qobject_cast<ZCCustomMsgBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return nullptr;
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->text().contains(words))
            return box;
    return nullptr;
}

ZCInputDlg* PasswordDialog()
{
    auto* dialog = qobject_cast<ZCInputDlg*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

bool ClickCaption(QWidget* root, const char* caption)
{
    QAbstractButton* button = root ? e2e::FindButton(root, QString::fromLatin1(caption)) : nullptr;
    return button && e2e::Click(button);
}

e2e::Step Step(const char* what, std::function<bool()> until, std::function<bool()> then, const char* shot = "")
{
    return {QString::fromUtf8(what), std::move(until), QString::fromLatin1(shot), std::move(then), true};
}

std::vector<e2e::Step> LockSteps(const QString& password)
{
    return {
        Step(
            "the window is up against the console, nothing locked",
            [] { return MixerMainWindow() && MixerMainWindow()->IsEngineReady() && LockButton() && !ConsoleLocked(); },
            [password] {
                tqMixerNS::ZSMixerParamLockOptions options;
                options.m_LockRouting = 1;
                options.m_PasswordEnabled = 1;
                options.SetPassword(password.toUtf8().constData());
                return MixerMainWindow()->Services().SetMixerParam(&options) == 0 && e2e::Click(LockButton());
            }),
        Step(
            "the top bar's button locked the console",
            [] { return ConsoleLocked() && LockButton()->isChecked() && CheckedTab() != kSetupTab; },
            [] {
                ZCSimEngineModule::Get().Api()->NotifyParam(tqMixerNS::eMixerParamType_VeldranetStatus, 1);
                return true;
            },
            "locked.png"),
        Step(
            "with no DSP server assigned the network's notice brings up SETUP and its inventory",
            [] { return CheckedTab() == kSetupTab && InventoryTile("00:1d:c1:0a:ff:05"); },
            [] {
                SimTopBarApi()->NotifyConnectionsConflicts("00:1d:c1:0a:ff:05,host-foh");
                return true;
            },
            "setup_without_server.png"),
        Step(
            "the box names the hosts whose connections were removed",
            [] {
                const QString names =
                    QStringLiteral("FOH-PC, ") + QString::fromStdString(tqMixerAppUtils::GetHostName());
                return BoxSaying(QStringLiteral("Connections were removed from %1.").arg(names)) != nullptr;
            },
            [] { return ClickCaption(BoxSaying(QStringLiteral("Connections were removed")), "Ok"); }, "conflicts.png"),
        Step(
            "Ok closed it; a remote console connects", [] { return !QApplication::activeModalWidget(); },
            [] {
                SimTopBarApi()->NotifyRemoteConsole(true);
                return true;
            }),
        Step(
            "the remote console holds the scene menu",
            [] {
                return MixerMainWindow()->IsRemoteConsoleConnected() && TopBarButton("SceneMenuBtn") &&
                       !TopBarButton("SceneMenuBtn")->isEnabled();
            },
            [] {
                SimTopBarApi()->NotifyRemoteConsole(false);
                return true;
            },
            "remote_console.png"),
        Step(
            "given back, the scene menu answers again",
            [] { return !MixerMainWindow()->IsRemoteConsoleConnected() && TopBarButton("SceneMenuBtn")->isEnabled(); },
            [] {
                // An unclean end while the console is locked.
                std::raise(SIGKILL);
                return false;
            }),
    };
}

std::vector<e2e::Step> UnlockSteps(const QString& password)
{
    return {
        Step(
            "after the unclean end the program warns before the console resyncs",
            [] {
                return BoxSaying(QStringLiteral("has recovered from an unexpected shutdown and must resync")) &&
                       SimTopBarApi()->IsRecovering();
            },
            [] { return ClickCaption(BoxSaying(QStringLiteral("has recovered")), "Ok"); }, "glitch_warning.png"),
        Step(
            "Ok: the console resynced and is still locked, as the top bar shows",
            [] {
                return !QApplication::activeModalWidget() && !SimTopBarApi()->IsRecovering() && ConsoleLocked() &&
                       LockButton() && LockButton()->isChecked();
            },
            [] { return e2e::Click(LockButton()); }, "still_locked.png"),
        Step(
            "unlocking asks for the password; meanwhile the padlock shows the console locked",
            [] { return PasswordDialog() != nullptr && LockButton()->isChecked(); },
            [password] { return e2e::Type(password + QStringLiteral("x")) && ClickCaption(PasswordDialog(), "OK"); },
            "password_asked.png"),
        Step(
            "a wrong password is told and leaves the console locked",
            [] {
                return !PasswordDialog() && BoxSaying(QStringLiteral("Wrong password. The console stays locked.")) &&
                       ConsoleLocked() && LockButton()->isChecked();
            },
            [] { return ClickCaption(BoxSaying(QStringLiteral("Wrong password.")), "Ok"); }, "wrong_password.png"),
        Step(
            "Ok closed the box; the console is still locked",
            [] { return !QApplication::activeModalWidget() && ConsoleLocked() && LockButton()->isChecked(); },
            [] { return e2e::Click(LockButton()); }),
        Step(
            "asked again", [] { return PasswordDialog() != nullptr; },
            [password] { return e2e::Type(password) && ClickCaption(PasswordDialog(), "OK"); }, "password.png"),
        Step(
            "the right password unlocks",
            [] { return !PasswordDialog() && !ConsoleLocked() && !LockButton()->isChecked(); }, [] { return true; },
            "unlocked.png"),
    };
}

void StartDriver()
{
    const QString run = QString::fromLocal8Bit(qgetenv("KQ4_TOPBAR_E2E_RUN"));
    const QString password = QString::fromLocal8Bit(qgetenv("KQ4_TOPBAR_E2E_PASSWORD"));
    std::vector<e2e::Step> steps = run == QLatin1String("unlock") ? UnlockSteps(password) : LockSteps(password);
    new e2e::Driver(g_Folder, QStringLiteral("topbar_") + run, std::move(steps));
}

}  // namespace

KQ4_E2E_PROGRAM(StartDriver, g_Folder)
