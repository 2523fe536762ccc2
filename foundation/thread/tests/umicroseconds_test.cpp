// The clock and the interval accumulator.
#include "umicroseconds.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace tqTarnoV12_3_0_112;

// The conversions are checked on a fixed count, then two live readings are compared for order.
TEST(UMicroseconds, ConversionsAndMonotonicReadings)
{
    // This constructor stores the given count without reading the clock, so the results are exact:
    // 2500000 / 1000000.0 = 2.5 seconds.
    UMicroseconds fixed(2500000LL);
    EXPECT_DOUBLE_EQ(fixed.MicroSeconds(), 2500000.0);
    EXPECT_DOUBLE_EQ(fixed.MilliSeconds(), 2500.0);
    EXPECT_DOUBLE_EQ(fixed.Seconds(), 2.5);
    EXPECT_EQ(fixed.GetNativeTime(), 2500000ULL);
    fixed += 500000;
    EXPECT_DOUBLE_EQ(fixed.Seconds(), 3.0);

    // The default constructor reads the clock, so declaration order is reading order. Both
    // readings may fall in the same microsecond, hence GE and not GT.
    const UMicroseconds first;
    const UMicroseconds second;
    EXPECT_GE(second.GetNativeTime(), first.GetNativeTime());
    const double seconds = Utils::GetSecondsCount();
    EXPECT_GT(seconds, 0.0);
    // The two clock helpers read the same counter: seconds x 60 is never behind.
    EXPECT_GE(Utils::GetTickExact(), seconds * 60.0);
}

TEST(UMicrosecondsAccumulator, CountsIntervals)
{
    UMicrosecondsAccumulator acc;
    // With no interval counted, the averages return 0.0 instead of dividing by zero.
    EXPECT_EQ(acc.AverageMicroSeconds(), 0.0);
    acc.Start();
    EXPECT_EQ(acc.AverageMilliSeconds(), 0.0);  // started but never stopped
    EXPECT_EQ(acc.GetNumIterations(), 0u);

    // This closes the interval opened by the Start() above; with the pair below, two stops make a
    // count of 2.
    acc.Stop();
    acc.Start();
    acc.Stop();
    EXPECT_EQ(acc.GetNumIterations(), 2u);
    const double total = acc.GetAccumulatedTime().MicroSeconds();
    EXPECT_GE(total, 0.0);
    EXPECT_DOUBLE_EQ(acc.AverageMicroSeconds(), total / 2);
    EXPECT_DOUBLE_EQ(acc.AverageSeconds(), total / 2 / 1e6);

    UMicrosecondsAccumulator other;
    other.Restart();
    other.Stop();
    const double otherTotal = other.GetAccumulatedTime().MicroSeconds();
    acc += other;
    EXPECT_EQ(acc.GetNumIterations(), 2u);  // time is added, the count is not
    EXPECT_DOUBLE_EQ(acc.GetAccumulatedTime().MicroSeconds(), total + otherTotal);

    acc.Clear();
    EXPECT_EQ(acc.GetNumIterations(), 0u);
    EXPECT_EQ(acc.GetAccumulatedTime().GetNativeTime(), 0u);
}

TEST(ClockHelpers, DateAndTimeInAsctimeLayout)
{
    // The initial text shows that the result replaces the content: appending would give more than
    // the 24 characters of an asctime line without its newline.
    ZCFixedString<63> text("old text");
    EXPECT_EQ(Utils::GetCurrentDateAndTimeString(text), 0);
    EXPECT_EQ(text.size(), 24u);
    EXPECT_TRUE(
        std::regex_match(std::string(text.c_str()),
                         std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}")))
        << text.c_str();
}
