// The main road of the program: prepare the process, parse the command line, serve "help" and
// "PostInstallation", make sure only one instance runs, start up, run the event loop, tear down.
#include "zcmixerappmain.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "commonutils_msgbox.h"
#include "fm/zcfilesystem.h"
#include "fm/zcstpath.h"
#include "uimessages.h"
#include "utils/zclogfile.h"
#include "utils/zcosutils.h"
#include "utils/zlog.h"
#include "zccrashdump.h"
#include "zcfirstpaint.h"
#include "zcmainwndinterface.h"
#include "zcmainwndinventory.h"
#include "zcmixerapp.h"
#include "zcmixerappcommandline.h"
#include "zcmixerappmainwnd.h"
#include "zcrx_app.h"
#include "zcsingleinstance.h"
#include "zcstartup.h"
#include "zcstartupreport.h"
#include "zcterminationsignals.h"
#include "zcwindowmanagercheck.h"

using namespace tqTarnoV12_3_0_112;
namespace po = boost::program_options;

namespace {
// How long a second instance tries to reach the running one.
constexpr int kActivateBoundMs = 2000;
}  // namespace

std::string GetExecutableFolder()
{
    ZCFixedString<2047> exe;
    Utils::GetCurrentProcessPath(exe);
    const std::string path = exe.c_str();
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void SetModulesLibraryPath()
{
    QCoreApplication::addLibraryPath(QString::fromStdString(GetExecutableFolder() + "/Modules"));
}

int CreatePostInstallationShortcut(const char* executablePath)
{
    // The target is the executable as the system knows it, so the entry works whatever folder
    // the program was started from.
    ZCFixedString<2047> exe;
    Utils::GetCurrentProcessPath(exe);
    const char* target = exe.empty() ? executablePath : exe.c_str();
    FM::ZCStPath targetPath(target);
    FM::ZCStPath link(FM::eUserDomain, FM::eAutoLaunchOnStartUpFolder, "KQ4Silent");
    if (!targetPath.IsValid() || !link.IsValid())
        return eFMWrongParameters;
    FM::ZCStPath written(link);
    written.ExtendLeafName(".");
    written.ExtendLeafName(FM::ShortcutExtension(link.GetPathRef()));
    FM::DeleteFileSystemObject(written);
    ZTPathType* linkRef = link.CreatePathRefCopy();
    const int result =
        FM::CreateFileSystemLink(targetPath.GetPathRef(), FM::eOpenOrCreate, linkRef, "--NoSplashScreen --Minimized");
    FM::DisposePathRef(linkRef);
    return result;
}

QString GetStartupFailureMessage(int code)
{
    switch (code)
    {
    case -16108:
        return UIConst::kMsgDriverNoPermission;
    case -16107:
        return UIConst::kMsgDriverWrongVersion.arg(12);
    case -16003:
        return UIConst::kMsgDriverFailedToOpen;
    default:
        return UIConst::kMsgApplicationFailedToInitialize;
    }
}

void EnsureLogFile()
{
    if (Utils::ZCLogFile::IsFileInstalled())
        return;
    // The engine did not get as far as naming its log: the start-up's records go to the folder
    // that "Open Logs Folder" opens.
    const QString folder = tqMixerAppUtils::GetLogsFolderPath();
    std::string error;
    if (folder.isEmpty() || Utils::ZCLogFile::Install(folder.toStdString() + "/" + kStartupLogFileName, &error) != 0)
        std::cerr << "KQ4Mixer: no log file: " << (error.empty() ? "the logs folder is unknown" : error) << std::endl;
}

void ShowStartupFailureMessage(int code, QWidget* parent)
{
    const QString text = GetStartupFailureMessage(code);
    // The same words on standard error, for a start from a terminal or a service manager, and in
    // the log.
    QString plain = text;
    plain.replace(QStringLiteral("<br>"), QStringLiteral(" ")).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    plain.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    ReportStartupProblem("start-up failed (" + std::to_string(code) + "): " + plain.simplified().toStdString());
    // The driver messages carry links to the driver's utilities and web page.
    if (code == -16108 || code == -16107 || code == -16003)
        tqMixerAppUtils::ShowErrorWithLogsFolder(parent, text);
    else
        tqMixerAppUtils::ShowErrorWithLogsFolderNoLinks(parent, text);
}

int ZCMixerAppMain(int argc, char** argv, const char* programVersion)
{
    // The time line's origin is fixed while the process has one thread; printed once it starts up.
    const double mainReachedMs = MillisecondsSinceProcessStart();
    // The start-up's heap, while the process has one thread; ended at the first paint.
    ZCStartup::Begin();
    // Termination signals count from the first moment: one that arrives while the start-up is
    // busy is kept and ends the program at the next step, as a close does.
    ZCTerminationSignals::Install();
    // The first records wait in memory until the engine names the log file.
    Utils::ZCLogFile::InstallStartupBuffer();
    ZLOG(4, "KQ4Mixer " << (programVersion && *programVersion ? programVersion : "(unknown version)")
                        << " starting, process " << static_cast<long long>(getpid()));
    // Qt finds the program's own plug-ins beside it.
    SetModulesLibraryPath();
    // Per-thread locales need nothing here; crash reports go to the user's own folder.
    InstallCrashDumpHandler(kMixerAppProductCode, programVersion);

    // The command line: the start-up options, and what it asks of the program before its start.
    ZSStartupOptions options;
    po::variables_map map;
    BuildCommandLineOptions(argc, argv, map);

    ZSCommandLineRequests requests;
    ReadStartupOptions(map, options, requests);
    // The terminal the program was started from is its console: only make it unbuffered.
    if (requests.m_bConsole || requests.m_bHelp)
    {
        setvbuf(stdout, nullptr, _IONBF, 0);
        setvbuf(stderr, nullptr, _IONBF, 0);
    }

    // The options are listed once: the output the program was started with is also its console
    // here, so a second copy for a console of its own would only repeat the list on the terminal.
    if (requests.m_bHelp)
        std::cout << GetCommandLineOptionsDescription() << "\n" << std::flush;
    // After an installation the program only writes its start-up entry, and ends.
    if (requests.m_bPostInstallation)
    {
        CreatePostInstallationShortcut(argc > 0 ? argv[0] : "");
        return 0;
    }
    // The help waits for a key before it ends; the wait also ends on a termination signal.
    if (requests.m_bHelp)
    {
        std::cout << "Press enter to continue ..." << std::flush;
        ZCTerminationSignals::WaitForInputOrTermination(STDIN_FILENO);
        return 0;
    }
    if (ZCTerminationSignals::IsTerminationRequested())
        return 0;

    // One instance per user; a second one asks the running one to come forward. A guard that
    // cannot be made at all is no second instance: say why, and end with a code of its own.
    ZCSingleInstanceGuard guard(GetSingleInstanceKey());
    if (!guard.TryAcquire())
    {
        if (!guard.GetError().empty())
        {
            ReportStartupProblem("cannot start: " + guard.GetError());
            return kGuardUnavailableExitCode;
        }
        if (!guard.SendCommand("activate", kActivateBoundMs))
            std::cerr << "KQ4Mixer: another instance holds the guard but could not be reached" << std::endl;
        return kSecondInstanceExitCode;
    }

    // The application object.
    ReportStartupMilestone("main", mainReachedMs);
    int appArgc = argc;
    gpMixerApp = new ZCMixerApp(appArgc, argv, kMixerAppProductCode);
    gpMixerApp->SetSingleInstanceGuard(&guard);
    ReportStartupMilestone("application object");

    // The timed start-up. A termination asked for before this point skips it; one asked for during
    // it skips the failure message and the event loop. The tear-down runs either way.
    const std::string sessionText = GetSessionText(map, argc, argv);
    const int initResult =
        ZCTerminationSignals::IsTerminationRequested() ? 0 : gpMixerApp->Initialize(options, sessionText);
    ReportStartupMilestone("Initialize done");

    int exitCode = 0;
    if (initResult != 0)
        EnsureLogFile();
    else if (!Utils::ZCLogFile::IsFileInstalled())
        Utils::ZCLogFile::Uninstall();  // the engine keeps no log: the start-up buffer goes
    if (ZCTerminationSignals::IsTerminationRequested())
    {
        gpMixerApp->CloseSplashScreen();
        if (initResult != 0)
            ReportStartupProblem("start-up failed (" + std::to_string(initResult) + "); ended by a termination signal");
    }
    else if (initResult != 0)
    {
        // A failed start-up: the splash screen goes and its failure is told.
        gpMixerApp->CloseSplashScreen();
        ShowStartupFailureMessage(initResult, gpMixerApp->GetMainWndWidget());
        exitCode = 0;
    }
    else if (ZCMixerAppMainWnd* mainWnd = gpMixerApp->GetMainWnd())
    {
        // A complete start-up: the window waits for the mixer, the command line's requests are
        // applied, and the event loop runs.
        QWidget* widget = gpMixerApp->GetMainWndWidget();
        if (widget)
        {
            ReportFirstPaintOf(widget);
            // Minimised until the engine reports the mixer ready and the main view is shown. With no
            // window manager there is no minimised window: the window waits unshown instead, as it
            // would stay counted as minimised for good.
            if (IsWindowManagerRunning())
                widget->showMinimized();
        }
        const int lanResult =
            options.m_strLan.empty() ? 0 : mainWnd->Inventory().SetLanPort(QString::fromStdString(options.m_strLan));
        if (requests.m_bNoHide && gpMixerApp->GetRx_App() &&
            gpMixerApp->GetRx_App()->IsMinimizeToSysTrayAtStartupEnabled() && widget)
            widget->hide();
        if (options.m_bMinimized)
            mainWnd->Services().ShowMinimized();
        // A LAN port that could not be chosen ends the program without its event loop.
        if (lanResult != 0)
            ZLOG(6, "the LAN interface \"" << options.m_strLan.c_str() << "\" could not be chosen: " << lanResult);
        else
        {
            mainWnd->Services().LoadSurfaceDrivers(requests.m_SurfaceDrivers);
            QCoreApplication::setOrganizationName(QStringLiteral("Tarno Audio"));
            QCoreApplication::setApplicationName(QString::fromUtf8(kMixerAppProductCode));
            if (requests.m_bNoWizardOnStartup)
            {
                mainWnd->Services().DisableAutoWizardOnStartup();
                mainWnd->Services().DisableAutoAssignDawOnStartup();
            }
            if (!ZCTerminationSignals::IsTerminationRequested())
                exitCode = gpMixerApp->exec();
        }
    }

    if (const int sig = ZCTerminationSignals::GetTerminationSignal())
        ZLOG(4, "ending on the termination signal " << strsignal(sig));

    // The tear-down, however the run ended.
    gpMixerApp->UnInitialize();
    delete gpMixerApp;
    gpMixerApp = nullptr;
    guard.Release();
    ZLOG(4, "KQ4Mixer ends with the exit code " << exitCode);
    return exitCode;
}
