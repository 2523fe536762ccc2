// Stem-format tables: the rows agree with themselves, and the look-ups answer as the menus expect.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "zsstemformats.h"

using namespace tqMixerAppUtils;

namespace {

// The channel names of a format name, counted: "L-C-R-Ls-Rs (Film)" has five.
std::size_t CountChannelNames(const std::string& name)
{
    // Without a " (" suffix, find gives npos and substr keeps the whole name.
    const std::string layout = name.substr(0, name.find(" ("));
    std::size_t count = 0;
    std::istringstream parts(layout);
    for (std::string part; std::getline(parts, part, '-');)
    {
        // An empty part means a doubled or leading dash. EXPECT is used because a gtest ASSERT
        // cannot return from a function that gives back a value.
        EXPECT_FALSE(part.empty()) << name;
        ++count;
    }
    return count;
}

// Scans the rows for the first match. A format with no row gives 0, so a default or variant that
// points at a missing row fails the width comparison instead of passing unnoticed.
uint32_t ChannelsOfFormat(int format)
{
    std::size_t count = 0;
    const ZSStemFormatRow* rows = GetStemFormatRows(count);
    for (std::size_t i = 0; i < count; ++i)
        if (rows[i].m_Format == format)
            return rows[i].m_Channels;
    return 0;
}

}  // namespace

// Ties three things together for a named row: its channel count, the channel names spelled out in
// its text, and what GetStemName answers. The totals are pinned at twelve rows and eight names, so
// adding a format means updating both numbers here.
TEST(StemFormats, EveryNamedFormatListsAsManyChannelsAsItHas)
{
    std::size_t count = 0;
    const ZSStemFormatRow* rows = GetStemFormatRows(count);
    ASSERT_EQ(count, 12u);
    std::size_t named = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (rows[i].m_Name == nullptr)
        {
            // A row may exist without a name; the look-up must then give the same text as for an
            // unknown format.
            EXPECT_EQ(GetStemName(rows[i].m_Format), "Stem Unknown") << rows[i].m_Format;
            continue;
        }
        ++named;
        EXPECT_EQ(CountChannelNames(rows[i].m_Name), rows[i].m_Channels) << rows[i].m_Name;
        EXPECT_EQ(GetStemName(rows[i].m_Format), rows[i].m_Name);
    }
    EXPECT_EQ(named, 8u);
}

TEST(StemFormats, DefaultFormatsAndVariantsHaveTheWidthTheyAreFiledUnder)
{
    // Runs from no channels to one past the widest layout, so widths without a default are visited
    // too. A 0 format means there is no default and is skipped.
    for (unsigned int channels = 0; channels <= 9; ++channels)
    {
        const int format = GetStemFormatByChannelCount(channels);
        if (format != 0)
        {
            EXPECT_EQ(ChannelsOfFormat(format), channels) << format;
        }
    }
    std::size_t count = 0;
    const ZSStemVariantRow* rows = GetStemVariantRows(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        EXPECT_EQ(ChannelsOfFormat(rows[i].m_Format), static_cast<uint32_t>(rows[i].m_Channels)) << rows[i].m_Format;
        // Feeds a row's own key back through the look-up, so two rows sharing a channel count and
        // variant but differing in format would fail here.
        EXPECT_EQ(LookupStemNestedValue(rows[i].m_Channels, rows[i].m_Variant), rows[i].m_Format);
    }
}

TEST(StemFormats, DefaultFormatByChannelCount)
{
    // Widths 3, 7 and 9 have no default and answer 0. The last case is what a signed -1 becomes
    // when converted to unsigned, and it must miss as well.
    const std::pair<unsigned int, int> cases[] = {{0, 0},   {1, 100}, {2, 101}, {3, 0}, {4, 103},        {5, 105},
                                                  {6, 106}, {7, 0},   {8, 110}, {9, 0}, {0xFFFFFFFFu, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetStemFormatByChannelCount(c.first), c.second) << c.first;
}

TEST(StemFormats, Names)
{
    // The first four are real default formats for 1, 2, 4 and 8 channels that carry no name; 0 and
    // -1 are no formats at all. Both kinds give the same text.
    const std::pair<int, const char*> cases[] = {{100, "Stem Unknown"},
                                                 {101, "Stem Unknown"},
                                                 {103, "Stem Unknown"},
                                                 {110, "Stem Unknown"},
                                                 {0, "Stem Unknown"},
                                                 {-1, "Stem Unknown"},
                                                 {112, "L-R-C-Ls-Rs-LFE (ITU)"},
                                                 {132, "L-R-C-LFE-Ls-Rs-Lsr-Rsr (DTS)"},
                                                 {121, "L-R-Ls-Rs-C (DTS)"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetStemName(c.first), c.second) << c.first;
}

TEST(StemFormats, SurroundVariants)
{
    // Having a default format does not imply variants: 2 channels default to 101 and 4 to 103, yet
    // both count 0 here.
    const std::pair<int, int> counts[] = {{5, 3}, {6, 3}, {8, 1}, {2, 0}, {1, 0}, {4, 0}, {0, 0}, {-5, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(LookupStemValue(c.first), c.second) << c.first;

    struct Case
    {
        int channels, variant, format;
    };
    // Variants count from 0, so 6 channels with three variants accept 0 to 2, and 3 or -1 gives 0.
    // Variant 0 equals the default for 5 and 6 channels (105, 106), but for 8 channels it is 132
    // while the default is 110.
    const Case nested[] = {{5, 0, 105}, {5, 1, 111}, {5, 2, 121}, {6, 0, 106}, {6, 1, 123}, {6, 2, 122},
                           {8, 0, 132}, {8, 1, 0},   {6, 3, 0},   {6, -1, 0},  {2, 0, 0},   {7, 0, 0}};
    for (const Case& c : nested)
        EXPECT_EQ(LookupStemNestedValue(c.channels, c.variant), c.format) << c.channels << "/" << c.variant;

    // 112 is named but no menu offers it as a surround order.
    for (int variant = 0; variant < 4; ++variant)
        EXPECT_NE(LookupStemNestedValue(6, variant), 112);
}

TEST(StemFormats, ExactlyTheNineteenSupportedPairs)
{
    // Pairs are ordered as source, destination: {1, 2} is supported but {2, 1} is not, and 8 to 8
    // is missing although 5 to 5 and 6 to 6 are present.
    const std::set<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {1, 5}, {1, 6}, {1, 8}, {2, 2}, {2, 4},
                                                    {2, 5}, {2, 6}, {2, 8}, {5, 5}, {5, 6}, {5, 8}, {6, 2},
                                                    {6, 6}, {6, 8}, {8, 2}, {8, 5}, {8, 6}};
    // Walks the full 11 by 11 grid, so an extra pair fails just as a missing one does, and values
    // outside the table's range are tried as well.
    for (int source = -1; source <= 9; ++source)
        for (int destination = -1; destination <= 9; ++destination)
            EXPECT_EQ(ContainsStemPair(source, destination), expected.count({source, destination}) != 0)
                << source << "," << destination;
}

TEST(StemFormats, BuildersRunTwiceLeaveTheTablesAsTheyWere)
{
    // Calls the builders directly and then samples the results. A builder that appended instead of
    // rebuilding could push the variant count for 5 channels past 3.
    InitStemFormatNames();
    InitStemValueTable();
    InitStemPairTable();
    EXPECT_EQ(LookupStemValue(5), 3);
    EXPECT_EQ(GetStemName(105), "L-C-R-Ls-Rs (Film)");
    EXPECT_TRUE(ContainsStemPair(6, 2));
    EXPECT_FALSE(ContainsStemPair(8, 8));
}
