// The stem formats: the identifiers of a multichannel layout that a width control and an assignment
// control carry, with the channel count each is a layout of and its name. Written here once, for the
// program's I/O menus and the simulated console alike: which layout a width has of its own, and
// which it can have at all, are read from these rows and nowhere else.
#pragma once

#include <cstdint>

namespace tqMixerNS {

// One stem format: its identifier, its channel count, its name (null when it has none), and whether
// it is the layout a width of that many channels has of its own (one a count).
struct ZSStemFormatRow
{
    int32_t m_Format;
    uint32_t m_Channels;
    const char* m_Name;
    bool m_bOwn;
};

// Every format the system knows. Widths 1, 2, 4 and the plain 8-channel stem carry no name.
inline constexpr ZSStemFormatRow kStemFormatRows[] = {
    {100, 1, nullptr, true},
    {101, 2, nullptr, true},
    {103, 4, nullptr, true},
    {105, 5, "L-C-R-Ls-Rs (Film)", true},
    {111, 5, "L-R-C-Ls-Rs (ITU)", false},
    {121, 5, "L-R-Ls-Rs-C (DTS)", false},
    {106, 6, "L-C-R-Ls-Rs-LFE (Film)", true},
    {112, 6, "L-R-C-Ls-Rs-LFE (ITU)", false},
    {123, 6, "L-R-C-LFE-Ls-Rs (ITU)", false},
    {122, 6, "L-R-Ls-Rs-C-LFE (DTS)", false},
    {110, 8, nullptr, true},
    {132, 8, "L-R-C-LFE-Ls-Rs-Lsr-Rsr (DTS)", false},
};

// The layout a width of so many channels has of its own; 0 for a count that is no width with a
// layout (3, 7, 0, a fraction, a count past 8).
constexpr int32_t StemFormatOwnOf(double channels)
{
    for (const ZSStemFormatRow& row : kStemFormatRows)
        if (row.m_bOwn && row.m_Channels == channels)
            return row.m_Format;
    return 0;
}

// The channels of the widest format: no strip is wider.
constexpr uint32_t StemFormatWidest()
{
    uint32_t widest = 0;
    for (const ZSStemFormatRow& row : kStemFormatRows)
        widest = row.m_Channels > widest ? row.m_Channels : widest;
    return widest;
}

// True when the format is a layout a width of so many channels can have.
constexpr bool StemFormatIsOf(int32_t format, double channels)
{
    for (const ZSStemFormatRow& row : kStemFormatRows)
        if (row.m_Format == format && row.m_Channels == channels)
            return true;
    return false;
}

}  // namespace tqMixerNS
