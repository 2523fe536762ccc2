// Fuzz target: arbitrary bytes as the saved window positions the main window reads from the
// settings file. The reader must answer, whatever the document, without crashing, leaking an
// exception or recursing without bound.
#include "zcsavedpositions.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadSavedPositions(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
