// The main of an end-to-end program: the screenshot folder from the arguments, then the real
// program's main road without a splash screen; the driver's failures make the exit code 1.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "zce2edriver.h"
#include "zcmixerappmain.h"
#include "zcmixerappmainwnd.h"
#include "zcpopupdlg.h"
#include "zcscreenshots.h"

namespace e2e {

// The shown main window as the application's own class, or nullptr.
inline ZCMixerAppMainWnd* MixerMainWindow()
{
    return qobject_cast<ZCMixerAppMainWnd*>(MainWindow());
}

// The shown window of a page detached from the main window (by its view id), or nullptr.
inline ZCPopupDlg* ShownPopUpOf(uint16_t view)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<ZCPopupDlg*>(w))
            if (popup->GetViewId() == view && popup->isVisible())
                return popup;
    return nullptr;
}

inline int RunMixerProgram(int argc, char** argv, QString* folder)
{
    if (const int code = ScreenshotFolderFromArgs(argc, argv, folder))
        return code;
    char noSplash[] = "--NoSplashScreen";
    char* programArgs[] = {argv[0], noSplash, nullptr};
    const int code = ZCMixerAppMain(2, programArgs);
    return Driver::Failures() == 0 ? code : 1;
}

// The same in a fresh home that lasts the run (HOME, the XDG folders, TMPDIR and PUBLIC inside it),
// so the console starts from its fixture rather than from what an earlier run saved.
inline int RunMixerProgramInFreshHome(int argc, char** argv, QString* folder)
{
    QTemporaryDir home;
    if (!home.isValid())
    {
        std::fprintf(stderr, "%s: no temporary home\n", argv[0]);
        return 1;
    }
    for (const char* sub : {"config", "data", "run", "tmp", "public"})
        if (!QDir(home.path()).mkpath(QLatin1String(sub)))
            return 1;
    QFile::setPermissions(home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_RUNTIME_DIR", root + "/run");
    qputenv("TMPDIR", root + "/tmp");
    qputenv("PUBLIC", root + "/public");
    return RunMixerProgram(argc, argv, folder);
}

}  // namespace e2e

// The whole of an end-to-end program's entry: the driver starts from the event loop once the
// application exists, and main runs the program. startDriver is a function without arguments,
// folder the QString the screenshots go to.
#define KQ4_E2E_PROGRAM(startDriver, folder)                                                                           \
    static void Kq4E2EInstallDriver()                                                                                  \
    {                                                                                                                  \
        QTimer::singleShot(0, &startDriver);                                                                           \
    }                                                                                                                  \
    Q_COREAPP_STARTUP_FUNCTION(Kq4E2EInstallDriver)                                                                    \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return e2e::RunMixerProgram(argc, argv, &folder);                                                              \
    }

// The same in a fresh home (RunMixerProgramInFreshHome).
#define KQ4_E2E_PROGRAM_IN_FRESH_HOME(startDriver, folder)                                                             \
    static void Kq4E2EInstallDriver()                                                                                  \
    {                                                                                                                  \
        QTimer::singleShot(0, &startDriver);                                                                           \
    }                                                                                                                  \
    Q_COREAPP_STARTUP_FUNCTION(Kq4E2EInstallDriver)                                                                    \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return e2e::RunMixerProgramInFreshHome(argc, argv, &folder);                                                   \
    }
