// Stem-format tables: rows as data, built into ordered look-ups once at start-up.
#include "zsstemformats.h"

#include <map>
#include <set>
#include <utility>

namespace tqMixerAppUtils {

namespace {

const char* const kStemUnknown = "Stem Unknown";

// The surround orders a menu offers per width; 112 has a name but is offered as no variant.
const ZSStemVariantRow kVariantRows[] = {
    {5, 0, 105}, {5, 1, 111}, {5, 2, 121}, {6, 0, 106}, {6, 1, 123}, {6, 2, 122}, {8, 0, 132},
};

const ZSStemPairRow kPairRows[] = {
    {1, 1}, {1, 2}, {1, 5}, {1, 6}, {1, 8}, {2, 2}, {2, 4}, {2, 5}, {2, 6}, {2, 8},
    {5, 5}, {5, 6}, {5, 8}, {6, 2}, {6, 6}, {6, 8}, {8, 2}, {8, 5}, {8, 6},
};

template <typename T, std::size_t N>
const T* Rows(const T (&rows)[N], std::size_t& count)
{
    count = N;
    return rows;
}

std::map<int, std::string> g_FormatNames;
std::map<int, std::map<int, int>> g_Variants;
std::set<std::pair<int, int>> g_Pairs;

// Fills the tables before main; nothing writes them afterwards.
struct ZSStemTablesInit
{
    ZSStemTablesInit()
    {
        InitStemValueTable();
        InitStemFormatNames();
        InitStemPairTable();
    }
};
const ZSStemTablesInit g_StemTablesInit;

}  // namespace

const ZSStemFormatRow* GetStemFormatRows(std::size_t& count)
{
    return Rows(tqMixerNS::kStemFormatRows, count);
}
const ZSStemVariantRow* GetStemVariantRows(std::size_t& count)
{
    return Rows(kVariantRows, count);
}
const ZSStemPairRow* GetStemPairRows(std::size_t& count)
{
    return Rows(kPairRows, count);
}

void InitStemFormatNames()
{
    if (!g_FormatNames.empty())
        return;
    for (const ZSStemFormatRow& row : tqMixerNS::kStemFormatRows)
        if (row.m_Name != nullptr)
            g_FormatNames.emplace(row.m_Format, row.m_Name);
}

void InitStemValueTable()
{
    if (!g_Variants.empty())
        return;
    for (const ZSStemVariantRow& row : kVariantRows)
        g_Variants[row.m_Channels].emplace(row.m_Variant, row.m_Format);
}

void InitStemPairTable()
{
    if (!g_Pairs.empty())
        return;
    for (const ZSStemPairRow& row : kPairRows)
        g_Pairs.emplace(row.m_SourceChannels, row.m_DestinationChannels);
}

int GetStemFormatByChannelCount(unsigned int channels)
{
    // The one table's: the console reads a width's own layout from it as well.
    return tqMixerNS::StemFormatOwnOf(channels);
}

std::string GetStemName(int format)
{
    const auto it = g_FormatNames.find(format);
    return it != g_FormatNames.end() ? it->second : std::string(kStemUnknown);
}

int LookupStemValue(int channels)
{
    const auto it = g_Variants.find(channels);
    return it != g_Variants.end() ? static_cast<int>(it->second.size()) : 0;
}

int LookupStemNestedValue(int channels, int variant)
{
    const auto it = g_Variants.find(channels);
    if (it == g_Variants.end())
        return 0;
    const auto found = it->second.find(variant);
    return found != it->second.end() ? found->second : 0;
}

bool ContainsStemPair(int sourceChannels, int destinationChannels)
{
    return g_Pairs.count({sourceChannels, destinationChannels}) != 0;
}

}  // namespace tqMixerAppUtils
