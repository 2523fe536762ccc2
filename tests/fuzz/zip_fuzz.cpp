// Fuzz target: arbitrary bytes as a zip archive the program reads (module and resource archives).
// Every entry name the iterator hands out must be a plain last element (no separator, never ".",
// ".." or empty), and each such entry must then be found and read by that name without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fm/zcstfilereadfromzip.h"
#include "fuzzinput.h"

namespace FM = tqTarnoV12_3_0_112::FM;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FM::ZCStPath archive(WriteFuzzInput("zip", data, size).c_str());
    FM::ZCStZipFileIterator entries(archive);
    if (!entries.IsValid())
        return 0;
    FM::ZCStFileReadFromZip reader(archive);
    ZCFixedString<255> name;
    for (int n = 0; n < 64 && entries.GetNextItemFromZip(name); ++n)
    {
        const std::string leaf = name.c_str();
        if (leaf.empty() || leaf == "." || leaf == ".." || leaf.find('/') != std::string::npos ||
            leaf.find('\\') != std::string::npos)
            std::abort();
        std::string text;
        if (reader.IsValid())
            reader.ReadToStdString(name, text);
    }
    return 0;
}
