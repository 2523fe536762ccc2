// The user sample rate is set only when the system offers it.
#include <gtest/gtest.h>

#include <climits>

#include "zcengineanswers.h"
#include "zcvninventoryutils.h"
#include "zlogcapture.h"
#include "zsmixerparamaudio.h"

using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// Checks how SetSampleRateInCore turns a requested rate into at most one sent parameter. A test
// primes the recording window's answer to 6008 with a rate list and a result code, hands the
// window to the utils object, calls the setter, then reads back what Sets() recorded. Rates takes
// the count apart from the list, so a record can claim fewer or more entries than it was given; it
// does no bounds check, so lists must fit the array.
tqMixerNS::ZSMixerParamSystemSampleRates Rates(std::initializer_list<int32_t> rates, int32_t count)
{
    tqMixerNS::ZSMixerParamSystemSampleRates record;
    int32_t i = 0;
    for (int32_t rate : rates)
        record.m_Rates[i++] = rate;
    record.m_Count = count;
    return record;
}

TEST(SampleRateInCore, SetOnlyWhenListed)
{
    struct Case
    {
        int rate;
        int32_t count;
        bool set;
    };
    const Case cases[] = {
        {48000, 3, true},
        {96000, 3, true},
        {-48000, 3, true},
        {44100, 3, false},
        {0, 3, false},
        {192000, 2, false},
        {192000, 3, true},
        {48000, 0, false},
        {48000, -5, false},
        {INT_MIN, 3, false},
        // A count past the 32 rates is read as 32; the entries after the third are 0.
        {96000, 1000, true},
    };
    for (const Case& c : cases)
    {
        ZCRecordingMainWnd wnd;
        // The sums come to 48000 and 96000. With a count of 2, the 192000 in third place is out of
        // reach, so that case sends nothing.
        wnd.m_Answers.Reply(6008, Rates({44000 + 4000, 88200 + 7800, 192000}, c.count));
        ZCVNInventoryUtils utils;
        utils.SetMainWndInterface(&wnd);
        // An unlisted rate still answers 0; the difference shows in the recorded sets.
        EXPECT_EQ(utils.SetSampleRateInCore(c.rate, true), 0) << c.rate;
        const auto sets = wnd.m_Answers.Sets();
        ASSERT_EQ(sets.size(), c.set ? 1u : 0u) << c.rate << " of " << c.count;
        if (c.set)
        {
            const auto& sent = static_cast<const tqMixerNS::ZSMixerParamUserSampleRate&>(*sets[0]);
            EXPECT_EQ(sent.m_Type, 6005);
            // For -48000 the match ignores the sign, yet the value sent keeps it.
            EXPECT_EQ(sent.m_Value, c.rate);
            EXPECT_EQ(sent.m_Flag, 1);
        }
    }
}

TEST(SampleRateInCore, FlagTravelsAsTheOnePayloadByte)
{
    ZCRecordingMainWnd wnd;
    wnd.m_Answers.Reply(6008, Rates({48000}, 1));
    ZCVNInventoryUtils utils;
    utils.SetMainWndInterface(&wnd);
    EXPECT_EQ(utils.SetSampleRateInCore(48000, false), 0);
    ASSERT_EQ(wnd.m_Answers.Sets().size(), 1u);
    EXPECT_EQ(static_cast<const tqMixerNS::ZSMixerParamUserSampleRate&>(*wnd.m_Answers.Sets()[0]).m_Flag, 0);
}

TEST(SampleRateInCore, FailuresAreLoggedAndAnswered)
{
    ZCLogCapture log;
    ZCVNInventoryUtils utils;
    EXPECT_EQ(utils.SetSampleRateInCore(48000, false), -7);
    EXPECT_TRUE(log.Contains("pMainWndInterface is Null"));

    ZCRecordingMainWnd wnd;
    utils.SetMainWndInterface(&wnd);
    // The rate is listed here, so the failed result alone must stop the set.
    wnd.m_Answers.Reply(6008, Rates({48000}, 1), -12);
    EXPECT_EQ(utils.SetSampleRateInCore(48000, false), -12);
    EXPECT_TRUE(wnd.m_Answers.Sets().empty());
    EXPECT_TRUE(log.Contains("Error while setting user sample rate."));

    // The first capture already holds this message from the failed read, so a fresh one is needed
    // to prove that the failed set logs it too.
    ZCLogCapture second;
    wnd.m_Answers.Reply(6008, Rates({48000}, 1));
    wnd.m_Answers.SetResultOfSets(-3);
    EXPECT_EQ(utils.SetSampleRateInCore(48000, false), -3);
    EXPECT_TRUE(second.Contains("Error while setting user sample rate."));
}

}  // namespace
