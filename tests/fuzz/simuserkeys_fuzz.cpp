// Fuzz target: arbitrary bytes as the simulated console's user-key state file. The reader must
// answer without crashing or leaking an exception; it keeps a file whole or not at all, and every
// key it keeps has a record of the full size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "zcsimuserkeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = WriteFuzzInput("simuserkeys", data, size);
    ZCSimUserKeys keys;
    std::string error;
    keys.Reset(path, error);
    for (uint16_t key = 0; key < ZCSimUserKeys::kNumKeys; ++key)
    {
        const std::vector<uint8_t> record = keys.Record(key);
        if (!record.empty() && (record.size() != ZCSimUserKeys::kRecordSize || !error.empty()))
            std::abort();
    }
    return 0;
}
