// Fuzz target: arbitrary bytes as the feature-flag file. The reader must answer (found or not)
// without crashing, leaking an exception or reading past the bytes it was given.
#include "fm/zcfeatureflagsreader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    std::string value;
    tqTarnoV12_3_0_112::ReadFeatureFlagValue(text, size, "ShowControlRoomCh", value);
    // A name taken from the input as well, so that lookups of unusual keys run too.
    size_t nameLength = 0;
    while (nameLength < size && nameLength < 64 && text[nameLength] != '\n')
        ++nameLength;
    const std::string name(text, nameLength);
    tqTarnoV12_3_0_112::ReadFeatureFlagValue(text, size, name.c_str(), value);
    return 0;
}
