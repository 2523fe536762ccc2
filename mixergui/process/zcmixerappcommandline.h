// The program's command line: the options description, the parse into a variables map, and the
// reading of the map into the start-up options record and the requests that the program entry
// serves itself (help, console, post-installation, surface drivers).
#pragma once

#include <boost/program_options.hpp>

#include <string>
#include <vector>

#include "zsstartupoptions.h"

// What the map asks of the program entry beside the options record.
struct ZSCommandLineRequests
{
    bool m_bHelp = false;
    bool m_bConsole = false;
    bool m_bPostInstallation = false;
    bool m_bNoHide = false;
    bool m_bNoWizardOnStartup = false;
    std::vector<std::string> m_SurfaceDrivers;  // every "SD" text, in order
};

// The one description of the options ("Allowed options", line length 80, description column 40).
const boost::program_options::options_description& GetCommandLineOptionsDescription();

// Parses the command line into out: unregistered options are skipped, positional tokens ignored;
// any failure ends the parse silently, keeping what was stored. It prints nothing: the program
// lists the options itself when "help" was given.
void BuildCommandLineOptions(int argc, char** argv, boost::program_options::variables_map& out);

// Reads the map into the record (which the caller set to its defaults) and the requests.
void ReadStartupOptions(const boost::program_options::variables_map& map, ZSStartupOptions& options,
                        ZSCommandLineRequests& requests);

// The session text: the single argument when the map is empty and there is exactly one; else the
// one positional token beside options (not an option's value); empty for none, for two or more and
// for a command line that does not parse.
std::string GetSessionText(const boost::program_options::variables_map& map, int argc, char** argv);

// "com.tarno.Veldranet." + product code + ".SingleInstanceCheck", built once.
const std::string& GetSingleInstanceKey();

extern const char* const kMixerAppProductCode;  // "KQ4"
