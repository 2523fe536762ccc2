// The command line of the program: one options description, a forgiving parse, and the reading of
// the parsed options into the start-up record.
#include "zcmixerappcommandline.h"

#include "utils/zlog.h"

namespace po = boost::program_options;

const char* const kMixerAppProductCode = "KQ4";

const po::options_description& GetCommandLineOptionsDescription()
{
    static const po::options_description description = [] {
        po::options_description d("Allowed options", 80, 40);
        // clang-format off
        d.add_options()
            ("help", "Command line usage")
            ("console", "Show console")
            ("AutoRunWizard", "Execute application with wizard in auto mode. The wizard will proceed without user intervention.")
            ("NoWizardOnStartup", "Execute application without Wizard on startup")
            ("lan", po::value<std::string>(), "Set selected lan interface at startup.")
            ("NoHide", "Start mixer  with main window visible")
            ("Minimized", "Start the mixer minimized")
            ("SD", po::value<std::vector<std::string>>()->composing(),
             "Surface drivers to be loaded explicitly at time of loading application \n e.g. --SD SurfaceDriver1 --SD SurfaceDriver2")
            ("NoVNSOfflineMsg", "No VNS Offline pop-up message")
            ("NoSplashScreen", "No Splash screen")
            ("NewSessionFile", "Force create a new session ")
            ("PostInstallation", "Perform post-installation processing (windows shortcut creation etc.)");
        // clang-format on
        return d;
    }();
    return description;
}

namespace {
// The one parse of the command line: registered options, unregistered ones, and positional tokens
// (position_key from 0). Throws on a malformed registered option ("--lan" without its text).
po::parsed_options ParseCommandLine(int argc, char** argv)
{
    return po::command_line_parser(argc, argv).options(GetCommandLineOptionsDescription()).allow_unregistered().run();
}
}  // namespace

void BuildCommandLineOptions(int argc, char** argv, po::variables_map& out)
{
    try
    {
        po::parsed_options parsed = ParseCommandLine(argc, argv);
        // Positional tokens and unregistered options carry no meaning for the program: drop them
        // before the store, which would otherwise refuse positional tokens.
        std::vector<po::option> kept;
        for (po::option& option : parsed.options)
            if (!option.unregistered && option.position_key < 0 && !option.string_key.empty())
                kept.push_back(std::move(option));
        parsed.options.swap(kept);
        po::store(parsed, out);
        po::notify(out);
    }
    catch (const std::exception& e)
    {
        // Command-line errors produce no message to the user; what was stored stays.
        ZLOG(5, "command line not read whole: " << e.what());
    }
}

void ReadStartupOptions(const po::variables_map& map, ZSStartupOptions& options, ZSCommandLineRequests& requests)
{
    if (map.count("NoWizardOnStartup"))
    {
        options.m_bWizardOnStartup = 0;
        requests.m_bNoWizardOnStartup = true;
    }
    else if (map.count("AutoRunWizard"))
    {
        options.m_bAutoRunWizard = 1;
    }
    if (map.count("lan"))
        options.m_strLan = map["lan"].as<std::string>();
    if (map.count("Minimized"))
        options.m_bMinimized = 1;
    if (map.count("NoVNSOfflineMsg"))
        options.m_bShowVNSOfflineMsg = 0;
    if (map.count("NoSplashScreen"))
        options.m_bShowSplashScreen = 0;
    if (map.count("SD"))
        requests.m_SurfaceDrivers = map["SD"].as<std::vector<std::string>>();
    if (map.count("NewSessionFile"))
        options.m_bLoadLastSession = 0;
    requests.m_bNoHide = map.count("NoHide") != 0;
    requests.m_bHelp = map.count("help") != 0;
    requests.m_bConsole = map.count("console") != 0;
    requests.m_bPostInstallation = map.count("PostInstallation") != 0;
}

std::string GetSessionText(const po::variables_map& map, int argc, char** argv)
{
    if (map.empty() && argc == 2 && argv[1])
        return argv[1];
    // A session file named beside options ("--NoSplashScreen Show.qrv") is to be opened as well:
    // the one token that is neither an option nor an option's text. Two or more name no session.
    int count = 0;
    while (count < argc && argv[count] != nullptr)
        ++count;  // the application object may have taken its own arguments out and ended the list
    if (count < 2)
        return std::string();
    std::vector<std::string> tokens;
    try
    {
        for (const po::option& option : ParseCommandLine(count, argv).options)
            if (option.position_key >= 0 && !option.value.empty())
                tokens.push_back(option.value.front());
    }
    catch (const std::exception& e)
    {
        ZLOG(5, "no session text from a command line not read whole: " << e.what());
        return std::string();
    }
    if (tokens.size() != 1)
        return std::string();
    // Only an argument as the user gave it: the parser also makes values of malformed options
    // ("--=Show"), which name no file the user meant.
    for (int i = 1; i < count; ++i)
        if (tokens.front() == argv[i])
            return tokens.front();
    return std::string();
}

const std::string& GetSingleInstanceKey()
{
    static const std::string key = std::string("com.tarno.Veldranet.") + kMixerAppProductCode + ".SingleInstanceCheck";
    return key;
}
