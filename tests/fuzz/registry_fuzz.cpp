// Fuzz target: arbitrary bytes as the machine-settings file (TARNO_REGISTRY_FILE, INI sections of
// name=value lines). Reading a setting must end without crashing; a found value carries no line
// break and no surrounding blanks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzinput.h"
#include "systemregistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool set = ::setenv("TARNO_REGISTRY_FILE", WriteFuzzInput("registry", nullptr, 0).c_str(), 1) == 0;
    if (!set)
        std::abort();
    WriteFuzzInput("registry", data, size);
    const char* const keys[][2] = {{"Software\\\\Tarno\\\\KQ4", "InstallDir"}, {"a", "b"}, {"", ""}};
    for (const auto& k : keys)
    {
        std::string value;
        if (tqSystem::ReadMachineSetting(k[0], k[1], value) == 0 && !value.empty() &&
            (value.find('\n') != std::string::npos || value.front() == ' ' || value.back() == ' ' ||
             value.front() == '\t' || value.back() == '\t'))
            std::abort();
    }
    return 0;
}
