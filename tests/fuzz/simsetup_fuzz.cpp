// Fuzz target: arbitrary bytes as the simulated console's state file of the user-interface
// settings page. The reader must answer without crashing or leaking an exception; it keeps a file
// whole or not at all, so that a damaged file leaves every control at its default.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzinput.h"
#include "zcsimsetupview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ZCSimSetupView defaults = [] {
        ZCSimSetupView view;
        std::string error;
        view.Reset(std::string(), error);
        return view;
    }();
    const std::string& path = WriteFuzzInput("simsetup", data, size);
    ZCSimSetupView view;
    std::string error;
    view.Reset(path, error);
    if (error.empty())
        return 0;
    for (int index = 0; index < 64; ++index)
    {
        double value = 0, initial = 0;
        const bool has = view.Value(index, value);
        if (has != defaults.Value(index, initial) || (has && value != initial))
            std::abort();
    }
    return 0;
}
