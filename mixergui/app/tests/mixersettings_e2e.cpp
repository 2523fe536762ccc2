// The console lock on the MIXER SETTINGS page in the running program: its own main road builds the
// window against the simulated console, and a driver that starts with the application acts as the
// user with real pointer clicks and typing on a virtual X display. Run with phase "set" it locks
// the plug-ins and sets a password on the page; run again with phase "remove" (a new program and a
// new console over the same home) it tries to remove the plug-in lock: cancelling the password
// keeps the lock, typing it removes the lock. The phase comes from KQ4_LOCK_E2E_PHASE and the
// password from KQ4_LOCK_E2E_PASSWORD; the runner script greps the home and the logs for it.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" mixersettings_e2e <folder>
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcinputdlg.h"
#include "zcmixerappmainwnd.h"
#include "zsmixerparamconfig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using e2e::MixerMainWindow;

QString g_Folder;

QCheckBox* Box(const char* name)
{
    QWidget* wnd = MixerMainWindow();
    auto* box = wnd ? wnd->findChild<QCheckBox*>(QString::fromLatin1(name)) : nullptr;
    return box && box->isVisible() ? box : nullptr;
}

ZCInputDlg* Dialog()
{
    auto* dialog = qobject_cast<ZCInputDlg*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// The engine's lock options, as the console answers them.
bool Options(tqMixerNS::ZSMixerParamLockOptions& options)
{
    return MixerMainWindow() && MixerMainWindow()->Services().GetMixerParam(&options) == 0;
}
bool PluginsLocked()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    return Options(options) && options.m_LockPlugins != 0;
}
bool PasswordOn()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    return Options(options) && options.m_PasswordEnabled != 0;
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

std::vector<e2e::Step> OpenPage()
{
    return {
        Step(
            "the window is up against the console",
            [] { return MixerMainWindow() && MixerMainWindow()->IsEngineReady(); },
            [] { return ClickCaption(MixerMainWindow(), "SETUP"); }),
        Step(
            "the SETUP tab is open",
            [] { return e2e::FindButton(MixerMainWindow(), QStringLiteral("MIXER SETTINGS")); },
            [] { return ClickCaption(MixerMainWindow(), "MIXER SETTINGS"); }),
    };
}

std::vector<e2e::Step> SetSteps(const QString& password)
{
    std::vector<e2e::Step> steps = OpenPage();
    steps.push_back(Step(
        "the lock boxes show, nothing locked",
        [] { return Box("m_pLockPluginsCheckBox") && !Box("m_pLockPluginsCheckBox")->isChecked(); },
        [] { return e2e::Click(Box("m_pLockPluginsCheckBox")); }));
    steps.push_back(Step(
        "the console locks the plug-ins", [] { return PluginsLocked() && !PasswordOn(); },
        [] { return e2e::Click(Box("m_pLockPasswordCheckBox")); }));
    steps.push_back(Step(
        "the password dialog asks", [] { return Dialog() != nullptr; },
        [password] { return e2e::Type(password) && ClickCaption(Dialog(), "OK"); }, "password_dialog.png"));
    steps.push_back(Step(
        "the console's password protects the lock",
        [] { return !Dialog() && PasswordOn() && Box("m_pLockPasswordCheckBox")->isChecked(); }, [] { return true; },
        "lock_set.png"));
    return steps;
}

std::vector<e2e::Step> RemoveSteps(const QString& password)
{
    std::vector<e2e::Step> steps = OpenPage();
    steps.push_back(Step(
        "after the restart the page shows the console's lock and password",
        [] {
            return Box("m_pLockPluginsCheckBox") && Box("m_pLockPluginsCheckBox")->isChecked() &&
                   Box("m_pLockPasswordCheckBox")->isChecked() && PluginsLocked() && PasswordOn();
        },
        [] { return e2e::Click(Box("m_pLockPluginsCheckBox")); }));
    steps.push_back(Step(
        "removing the lock asks for the password", [] { return Dialog() != nullptr; },
        [] { return ClickCaption(Dialog(), "Cancel"); }));
    steps.push_back(Step(
        "cancelled: the lock stays, on the page and on the console",
        [] { return !Dialog() && Box("m_pLockPluginsCheckBox")->isChecked() && PluginsLocked(); },
        [] { return e2e::Click(Box("m_pLockPluginsCheckBox")); }, "lock_kept.png"));
    steps.push_back(Step(
        "asked again", [] { return Dialog() != nullptr; },
        [password] { return e2e::Type(password) && ClickCaption(Dialog(), "OK"); }));
    steps.push_back(Step(
        "with the password the lock is removed",
        [] { return !Dialog() && !Box("m_pLockPluginsCheckBox")->isChecked() && !PluginsLocked(); },
        [] { return true; }, "lock_removed.png"));
    return steps;
}

void StartDriver()
{
    const QString phase = QString::fromLocal8Bit(qgetenv("KQ4_LOCK_E2E_PHASE"));
    const QString password = QString::fromLocal8Bit(qgetenv("KQ4_LOCK_E2E_PASSWORD"));
    std::vector<e2e::Step> steps = phase == QLatin1String("remove") ? RemoveSteps(password) : SetSteps(password);
    new e2e::Driver(g_Folder, QStringLiteral("mixersettings_") + phase, std::move(steps));
}

}  // namespace

KQ4_E2E_PROGRAM(StartDriver, g_Folder)
