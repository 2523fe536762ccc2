// Fuzz target: arbitrary bytes as the factory-preset menu description the console hands over. The
// reader must answer without crashing or leaking an exception, and what it keeps must hold: titles
// of at most 255 bytes, children only under sub-menus, sub-menus no deeper than its limit.
#include "zcpresetmenudescription.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
void Check(const std::vector<ZSPresetMenuEntry>& entries, int depth)
{
    if (depth > ZCPresetMenuDescription::kMaxDepth + 1)
        std::abort();
    for (const ZSPresetMenuEntry& e : entries)
    {
        if (e.m_Title.size() > ZSPresetMenuEntry::kMaxTitleBytes)
            std::abort();
        if (!e.m_bSubMenu && !e.m_Children.empty())
            std::abort();
        Check(e.m_Children, depth + 1);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<ZSPresetMenuEntry> entries;
    std::string error;
    const int result = ZCPresetMenuDescription::Read(reinterpret_cast<const char*>(data), size, entries, error);
    if (result == -1 && !entries.empty())
        std::abort();
    if (result != 0 && error.empty())
        std::abort();
    Check(entries, 0);
    return 0;
}
