// Fuzz target: arbitrary bytes as the simulated console's scenes file (the scenes, hot slots,
// scopes, snapshots and recall-safe lists it keeps between runs). The reader must answer without
// crashing or leaking an exception; a refused file names its errors and leaves the state as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "zcsimscenesfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = WriteFuzzInput("simscenes", data, size);
    ZSSimSceneState state;
    state.m_Recalled = 7;  // a mark a refused load must leave
    std::vector<std::string> errors;
    const int result = ZCSimScenesFile::Load(path, state, errors);
    if (result != 0 && (errors.empty() || state.m_Recalled != 7))
        std::abort();
    if (result == 0 && !errors.empty())
        std::abort();
    return 0;
}
