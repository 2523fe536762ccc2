// Fuzz target: arbitrary bytes as the program's command line, split into arguments at NUL bytes
// (the first one standing for the program's name, as argv[0] does). The parse must end without
// crashing or leaking an exception, and a session text is always one of the arguments as given: the
// single argument that is no option the program knows, or the one token beside options that is
// neither an option nor an option's text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "zcmixerappcommandline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args(1, "KQ4Mixer");
    std::string current;
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
        {
            args.push_back(current);
            current.clear();
        }
        else
            current.push_back(static_cast<char>(data[i]));
    }
    if (size > 0)
        args.push_back(current);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());

    boost::program_options::variables_map map;
    BuildCommandLineOptions(argc, argv.data(), map);
    ZSStartupOptions options;
    ZSCommandLineRequests requests;
    ReadStartupOptions(map, options, requests);
    const std::string session = GetSessionText(map, argc, argv.data());
    if (!session.empty() && std::find(args.begin() + 1, args.end(), session) == args.end())
        std::abort();
    return 0;
}
