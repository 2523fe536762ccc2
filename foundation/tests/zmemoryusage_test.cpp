// Memory figures: the normalisation table and the live readings.
#include "zmemoryusage.h"
#include "zmemoryusage_p.h"

#include <gtest/gtest.h>

using namespace tqTarnoV12_3_0_112::Utils;

// Checks the two layers of the memory figures. Fixed inputs go through the pure normalising
// formula, where exact results can be worked out by hand. The live readings change from run to
// run, so they are held only to relations between the figures of one call and to the 0 to 100
// range.
TEST(MemoryUsage, Normalisation)
{
    struct Case
    {
        double available;
        double total;
        bool virtualMemory;
        double inUse;
    };
    // With virtual memory a floor is taken off both figures before dividing: 50 of 100 with floor
    // 7 leaves 43 of 93 free, about 46.24 %, so 53.76 % is in use.
    const Case cases[] = {
        {50, 100, false, 50.0},
        {100, 100, false, 0.0},
        {150, 100, false, 0.0},                    // capped at 100 % free
        {3.5, 100, true, 100.0 - 0.5 / 97 * 100},  // floor 3: about 99.48
        {50, 100, true, 100.0 - 43.0 / 93 * 100},  // floor 7: about 53.76
        {100, 100, true, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NormalizedMemoryUsagePercent(c.available, c.total, c.virtualMemory), c.inUse, 1e-9)
            << c.available << " of " << c.total;
    EXPECT_NEAR(NormalizedMemoryUsagePercent(3.5, 100, true), 99.48, 0.01);
    EXPECT_NEAR(NormalizedMemoryUsagePercent(50, 100, true), 53.76, 0.01);
}

TEST(MemoryUsage, LiveFiguresAreConsistent)
{
    for (bool virtualMemory : {false, true})
    {
        unsigned long long total = 0, available = 0, used = 0;
        if (virtualMemory)
            EXPECT_EQ(GetVirtualMemoryRawData(total, available, used), 0);
        else
            EXPECT_EQ(GetPhysicalMemoryRawData(total, available, used), 0);
        EXPECT_GT(total, 0u);
        EXPECT_LE(available, total);
        EXPECT_EQ(used, total - available);
        EXPECT_GT(used, 0u);

        // Starts outside the valid range, so a call that returns 0 without storing a result fails
        // the next check.
        double percent = -1;
        EXPECT_EQ(GetNormalizedMemoryUsagePercent(percent, virtualMemory), 0);
        EXPECT_GE(percent, 0.0);
        EXPECT_LE(percent, 100.0);
    }
}
