// Stem formats: which multichannel layout a channel count stands for, the surround channel orders
// of each width, their names, and which source width may feed which destination width. The I/O
// menus read these tables from the GUI thread and from their preparation tasks; they are built
// once before main runs and never change afterwards, so readers take no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zsstemformatrows.h"

namespace tqMixerAppUtils {

// One stem format: its identifier, its channel count and its name (null when it has none), from the
// one table the program and the console share.
using ZSStemFormatRow = tqMixerNS::ZSStemFormatRow;

// One surround order of a channel count: variant number to format.
struct ZSStemVariantRow
{
    int32_t m_Channels;
    int32_t m_Variant;
    int32_t m_Format;
};

// A (source width, destination width) pair that may be assigned directly.
struct ZSStemPairRow
{
    int32_t m_SourceChannels;
    int32_t m_DestinationChannels;
};

// The rows the tables are built from, for readers that list them (and for the tests).
const ZSStemFormatRow* GetStemFormatRows(std::size_t& count);
const ZSStemVariantRow* GetStemVariantRows(std::size_t& count);
const ZSStemPairRow* GetStemPairRows(std::size_t& count);

// The default format of a channel count, 0 when it has none.
int GetStemFormatByChannelCount(unsigned int channels);
// The format's name, "Stem Unknown" when it has none.
std::string GetStemName(int format);
// The number of surround variants of a channel count (3 for 5 and 6, 1 for 8), 0 when none.
int LookupStemValue(int channels);
// The format of a variant of a channel count, 0 when either number is unknown.
int LookupStemNestedValue(int channels, int variant);
// True when a stem of sourceChannels may be assigned to one of destinationChannels.
bool ContainsStemPair(int sourceChannels, int destinationChannels);

// The builders; each returns at once when its table is already filled. The source file's static
// initializer runs them (variants, names, pairs) before main.
void InitStemFormatNames();
void InitStemValueTable();
void InitStemPairTable();

}  // namespace tqMixerAppUtils
