// Fuzz target: arbitrary bytes as a folder's item-order file (YAML whose "first items" name the
// entries shown first). The reader must answer without crashing or leaking an exception, and give
// back only names that fit their fixed strings.
#include "fm/zcstfolderiterator.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The reader is the iterator's own; the target reaches it as a subclass would.
struct ZCOrderReader : tqTarnoV12_3_0_112::FM::ZCStFolderIterator
{
    using tqTarnoV12_3_0_112::FM::ZCStFolderIterator::ReadItemOrderFromIstream;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<ZCFixedString<255>> names;
    ZCOrderReader::ReadItemOrderFromIstream(in, names);
    for (const ZCFixedString<255>& name : names)
        if (std::strlen(name.c_str()) > 255)
            __builtin_trap();
    return 0;
}
