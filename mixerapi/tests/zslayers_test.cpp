// Tests of the layer tables: out-of-range counts and indexes are clamped, logged at level 6 with
// the function's qualified name and answered with -19; nothing is written outside the grid.
// Uses the process-wide capturing log back end.
#include "zslayers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "zlogcapture.h"

using tqMixerNS::ZSTrackID;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;
using tqTarnoV12_3_0_112::Utils::ZSCapturedLog;

namespace {

// The log capture is declared before the tables, so it is in place when they are built and is
// removed only after they are gone.
class LayerTables : public ::testing::Test
{
protected:
    // Counts records whose text and level match exactly. A match from an unexpected function,
    // domain or category is still counted but fails the test, so callers compare only the number.
    int CountLogs(const std::string& text, int level, const std::string& function) const
    {
        int n = 0;
        for (const ZSCapturedLog& r : m_Log.Records())
            if (r.m_Text == text && r.m_Level == level)
            {
                // rfind with position 0 can match only at the very start, which makes this a
                // prefix test: "ZSOneLayer::operator" also accepts a name that goes on after it.
                EXPECT_EQ(r.m_Function.rfind(function, 0), 0u) << r.m_Function;
                EXPECT_EQ(r.m_Domain, "MIXER");
                EXPECT_EQ(r.m_Category, "general");
                ++n;
            }
        return n;
    }

    ZCLogCapture m_Log;
    std::unique_ptr<ZSLayers> m_Layers = std::make_unique<ZSLayers>();
};

}  // namespace

TEST_F(LayerTables, DefaultsAreEmpty)
{
    EXPECT_EQ(m_Layers->m_NumLayers, 0u);
    for (const ZSOneLayer& layer : m_Layers->m_Layers)
    {
        EXPECT_EQ(layer.m_NumStrips, 0u);
        EXPECT_EQ(layer.m_Name[0], '\0');
        for (const ZSTrackID& t : layer.m_Tracks)
            EXPECT_TRUE(t.IsEmpty());
    }
    ZSLoadFlags flags;
    // Seven flags start as one and only the last as zero, so a blanket fill with either value
    // would fail.
    const uint8_t expected[8] = {1, 1, 1, 1, 1, 1, 1, 0};
    EXPECT_EQ(std::memcmp(flags.m_Flags, expected, 8), 0);
}

// Each row gives the requested sizes, the result, the sizes actually stored and the number of log
// records of each kind.
TEST_F(LayerTables, SetSizesClampsAndReports)
{
    struct Case
    {
        uint32_t layers, strips;
        int result;
        uint32_t expectLayers, expectStrips;
        int layerLogs, stripLogs;
    };
    // Strips are checked once per layer in use, after the layer count is clamped: (4, 40) logs 4
    // strip errors, and (40, 33) logs one layer error and 32 strip errors. (0, 99) succeeds
    // because no layer is in use to receive the bad strip count.
    const Case cases[] = {
        {4, 10, 0, 4, 10, 0, 0},   {32, 32, 0, 32, 32, 0, 0},    {33, 10, -19, 32, 10, 1, 0},
        {4, 40, -19, 4, 32, 0, 4}, {40, 33, -19, 32, 32, 1, 32}, {0, 99, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "SetSizes(" << c.layers << ", " << c.strips << ")");
        ZCLogCapture log;  // fresh records per row
        auto layers = std::make_unique<ZSLayers>();
        EXPECT_EQ(layers->SetSizes(c.layers, c.strips), c.result);
        EXPECT_EQ(layers->m_NumLayers, c.expectLayers);
        for (uint32_t i = 0; i < c.expectLayers; ++i)
            EXPECT_EQ(layers->m_Layers[i].m_NumStrips, c.expectStrips);
        int layerLogs = 0, stripLogs = 0;
        for (const ZSCapturedLog& r : log.Records())
        {
            // Applies to every record of the row, so an unexpected message at another level fails
            // even if its text is not counted below.
            EXPECT_EQ(r.m_Level, 6);
            if (r.m_Text == "Illegal number of layers")
            {
                EXPECT_EQ(r.m_Function, "ZSLayers::SetSizes");
                ++layerLogs;
            }
            if (r.m_Text == "Illegal num strips")
            {
                EXPECT_EQ(r.m_Function, "ZSOneLayer::SetNumStrips");
                ++stripLogs;
            }
        }
        EXPECT_EQ(layerLogs, c.layerLogs);
        EXPECT_EQ(stripLogs, c.stripLogs);
    }
}

// The limits are the counts in use, 2 layers of 3 strips, and not the 32 by 32 capacity. Both
// refusals at the edge use the first index past the end.
TEST_F(LayerTables, SetTrackStoresOnlyInsideTheGrid)
{
    ASSERT_EQ(m_Layers->SetSizes(2, 3), 0);
    // The strip id names the layer first and the strip second: (1, 2) lands in
    // m_Layers[1].m_Tracks[2].
    EXPECT_EQ(m_Layers->SetTrack(ZSStripID(1, 2), ZSTrackID(0, 7)), 0);
    EXPECT_EQ(m_Layers->m_Layers[1].m_Tracks[2], ZSTrackID(0, 7));

    // A full copy, so the comparison below also notices a stray write outside the cells in use.
    const ZSLayers before = *m_Layers;
    EXPECT_EQ(m_Layers->SetTrack(ZSStripID(1, 3), ZSTrackID(0, 8)), -19) << "strip == m_NumStrips";
    EXPECT_EQ(m_Layers->SetTrack(ZSStripID(2, 0), ZSTrackID(0, 8)), -19) << "layer == m_NumLayers";
    // Both indexes are out of range; the test expects the layer to be reported, as index 65535.
    EXPECT_EQ(m_Layers->SetTrack(ZSStripID(0xFFFF, 0xFFFF), ZSTrackID(0, 8)), -19);
    EXPECT_TRUE(*m_Layers == before) << "a refused track changes nothing";

    EXPECT_EQ(CountLogs("Illegal strip index: 3", 6, "ZSLayers::SetTrack"), 1);
    EXPECT_EQ(CountLogs("Illegal layers index: 2", 6, "ZSLayers::SetTrack"), 1);
    EXPECT_EQ(CountLogs("Illegal layers index: 65535", 6, "ZSLayers::SetTrack"), 1);
}

// The destination's layer count decides how many names are taken. `other` never had its sizes set
// and still counts 0 layers, yet two names arrive.
TEST_F(LayerTables, CopyNamesTakesNamesOfLayersInUseOnly)
{
    auto other = std::make_unique<ZSLayers>();
    std::strcpy(other->m_Layers[0].m_Name, "Inputs");
    std::strcpy(other->m_Layers[1].m_Name, "Aux");
    std::strcpy(other->m_Layers[2].m_Name, "Not in use");
    // "Aux" ends at index 3, so these bytes fill 4 to 103. Index 4 of the destination must still
    // be zero afterwards, which shows that copying stops at the terminator.
    std::memset(other->m_Layers[1].m_Name + 4, 'z', 100);  // bytes past the terminator stay behind
    other->m_Layers[1].m_Name[3] = '\0';
    other->m_Layers[0].m_Tracks[0] = ZSTrackID(5, 5);

    ASSERT_EQ(m_Layers->SetSizes(2, 1), 0);
    EXPECT_EQ(m_Layers->CopyNames(*other), 0);
    EXPECT_STREQ(m_Layers->m_Layers[0].m_Name, "Inputs");
    EXPECT_STREQ(m_Layers->m_Layers[1].m_Name, "Aux");
    EXPECT_EQ(m_Layers->m_Layers[1].m_Name[4], '\0');
    EXPECT_EQ(m_Layers->m_Layers[2].m_Name[0], '\0');
    EXPECT_TRUE(m_Layers->m_Layers[0].m_Tracks[0].IsEmpty()) << "tracks are not copied";

    // A name that fills its whole field is cut, never read past.
    std::memset(other->m_Layers[0].m_Name, 'n', sizeof other->m_Layers[0].m_Name);
    EXPECT_EQ(m_Layers->CopyNames(*other), 0);
    // The source has no terminator at all, so the copy has to stop by itself and keep the last
    // byte for its own: 127 characters remain.
    EXPECT_EQ(std::strlen(m_Layers->m_Layers[0].m_Name), 127u);

    // A corrupted layer count is clamped and reported.
    m_Layers->m_NumLayers = 50;
    // The clamped count is written back as well, so 50 becomes 32 in the table and a later call
    // starts from a valid count.
    EXPECT_EQ(m_Layers->CopyNames(*other), -19);
    EXPECT_EQ(m_Layers->m_NumLayers, 32u);
    EXPECT_EQ(CountLogs("Illegal number of layers", 6, "ZSLayers::CopyNames"), 1);
}

// Resetting empties names and tracks but keeps the grid's shape, so the table can be refilled
// without setting its sizes again.
TEST_F(LayerTables, ResetKeepsStripCountsAndClearsLayersInUse)
{
    ASSERT_EQ(m_Layers->SetSizes(1, 2), 0);
    ASSERT_EQ(m_Layers->SetTrack(ZSStripID(0, 1), ZSTrackID(1, 1)), 0);
    std::strcpy(m_Layers->m_Layers[0].m_Name, "L");
    // Written directly because SetTrack would refuse layer 1 while only one layer is in use. The
    // value must survive the reset.
    m_Layers->m_Layers[1].m_Tracks[0] = ZSTrackID(2, 2);  // outside the layers in use

    EXPECT_EQ(m_Layers->ResetStrips(), 0);
    EXPECT_TRUE(m_Layers->m_Layers[0].m_Tracks[1].IsEmpty());
    EXPECT_EQ(m_Layers->m_Layers[0].m_Name[0], '\0');
    EXPECT_EQ(m_Layers->m_Layers[0].m_NumStrips, 2u);
    EXPECT_EQ(m_Layers->m_Layers[1].m_Tracks[0], ZSTrackID(2, 2));

    ZSOneLayer layer;
    layer.m_NumStrips = 5;
    layer.m_Tracks[3] = ZSTrackID(1, 1);
    std::strcpy(layer.m_Name, "x");
    // A single layer resets by the same rule: the strip count of 5 stays, while the track and the
    // name go.
    EXPECT_EQ(layer.Reset(), 0);
    EXPECT_EQ(layer.m_NumStrips, 5u);
    EXPECT_TRUE(layer.m_Tracks[3].IsEmpty());
    EXPECT_EQ(layer.m_Name[0], '\0');
}

// Unlike SetTrack, the index operator has no result code to refuse with, so it logs at level 4 and
// still returns a reference within the layer.
TEST_F(LayerTables, IndexAtOrPastTheStripCountIsLoggedAndNeverLeavesTheLayer)
{
    ZSOneLayer layer;
    ASSERT_EQ(layer.SetNumStrips(2), 0);
    layer[1] = ZSTrackID(0, 1);
    // Index 1 is the last valid one of two strips and logs nothing. Index 2, equal to the count,
    // is the first that does.
    EXPECT_EQ(CountLogs("Illegal index, we will crash in next line", 4, "ZSOneLayer::operator"), 0);
    (void)layer[2];
    const ZSOneLayer& constLayer = layer;
    (void)constLayer[40];
    // Index 40 is brought back to 31, the last slot of the array and not the last strip in use.
    EXPECT_EQ(&layer[40], &layer.m_Tracks[31]);
    // Three records: index 2, index 40 through the const overload, and index 40 in the address
    // check above.
    EXPECT_EQ(CountLogs("Illegal index, we will crash in next line", 4, "ZSOneLayer::operator"), 3);
}

// Equality covers unused layers and leftover bytes, so two tables that look the same to a reader
// can still compare unequal.
TEST_F(LayerTables, EqualityComparesEveryByte)
{
    auto other = std::make_unique<ZSLayers>();
    EXPECT_TRUE(*m_Layers == *other);
    // Layer 7 is not in use and its name is empty, so a comparison by count or by string would
    // miss this byte.
    other->m_Layers[7].m_Name[100] = 'x';  // after the terminator, still counts
    EXPECT_TRUE(*m_Layers != *other);
    EXPECT_FALSE(m_Layers->m_Layers[7] == other->m_Layers[7]);
    *m_Layers = *other;
    // Holds only if assignment also carried over the byte hidden after the terminator.
    EXPECT_TRUE(*m_Layers == *other);
}
