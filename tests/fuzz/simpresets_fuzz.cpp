// Fuzz target: arbitrary bytes as a channel-preset file of the simulated console (YAML). The reader
// must answer without crashing or leaking an exception; a refused file says why and hands back
// nothing; a file it reads renders to text that reads back to the same rendering.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "zcsimpresets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ZSSimPreset> presets;
    std::string error;
    const int result = ZCSimPresets::ParseFile(text, "presets.xps", presets, error);
    if (result != 0)
    {
        if (error.empty() || !presets.empty())
            std::abort();
        return 0;
    }
    const std::string rendered = ZCSimPresets::RenderFile(presets);
    std::vector<ZSSimPreset> back;
    if (ZCSimPresets::ParseFile(rendered, "presets.xps", back, error) != 0 ||
        ZCSimPresets::RenderFile(back) != rendered)
        std::abort();
    return 0;
}
