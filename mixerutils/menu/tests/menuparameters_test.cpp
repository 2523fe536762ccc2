// Tests of a strip's menu parameters: the six control reads with their exact addresses, the values
// taken from them, and what failed reads leave.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fakeprovider.h"
#include "zcmenuparameters.h"
#include "zlogcapture.h"

using tqMenuUtilsNS::ZCMenuParameters;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// Copies the bytes out instead of casting a pointer, because the fields read in these tests are
// not aligned for their type: the int64 sits at offset 12 and the double at 60.
template <typename T>
T At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    T v{};
    std::memcpy(&v, &bytes[offset], sizeof v);
    return v;
}

// Checks the half-open range from `from` to `from + n` without bounds tests, so the caller must
// have confirmed the vector's size first.
bool AllZero(const std::vector<uint8_t>& bytes, std::size_t from, std::size_t n)
{
    for (std::size_t i = from; i < from + n; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Each key is a section and a control number, the pair the first test finds at offsets 40 and 52.
// Four answers serve six reads, because an input or output stem comes from the same control as its
// width.
ZCFakeMenuProvider AnsweringProvider()
{
    ZCFakeMenuProvider provider;
    provider.m_Controls[{0, 8}] = {0, 2.9, 101};  // input width and stem
    provider.m_Controls[{7, 0}] = {0, 6.0, 106};  // output width and stem
    provider.m_Controls[{7, 20}] = {0, 3.0, 0};   // output bank
    provider.m_Controls[{0, 5}] = {0, 1.0, 0};    // input bank
    return provider;
}

}  // namespace

TEST(MenuParameters, SixReadsWithTheirExactControlAddresses)
{
    ZCFakeMenuProvider provider = AnsweringProvider();
    const ZCMenuParameters p = ZCMenuParameters::Create(tqMixerNS::ZSTrackID(1, 3), &provider);
    EXPECT_EQ(p.m_Error, 0);
    EXPECT_EQ(p.m_InputStem, 101);
    EXPECT_EQ(p.m_OutputStem, 106);
    EXPECT_EQ(p.m_NumInputs, 2) << "2.9 channels read as 2";
    EXPECT_EQ(p.m_NumOutputs, 6);
    EXPECT_EQ(p.m_OutputBank, 3);
    EXPECT_EQ(p.m_InputBank, 1);
    EXPECT_EQ(p.m_pProvider, &provider);

    // The rows stand in the order the reads must arrive. The -1 directions are placeholders:
    // direction is compared for the 468-byte records alone.
    struct Row
    {
        const char* read;
        int32_t size, controlType, section, number, direction;
    };
    const Row rows[] = {
        {"InitInputStem", 468, 2, 0, 8, 1},  {"InitOutputStem", 468, 2, 7, 0, 0},   {"InitNumInputs", 468, 2, 0, 8, 1},
        {"InitNumOutputs", 468, 2, 7, 0, 0}, {"InitOutputBank", 460, 0, 7, 20, -1}, {"InitInputBank", 460, 0, 0, 5, -1},
    };
    // An assertion rather than an expectation, since the loop below indexes six calls.
    ASSERT_EQ(provider.m_Calls.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
    {
        const Row& row = rows[i];
        const std::vector<uint8_t>& c = provider.m_Calls[i];
        // Has to stop the test on a mismatch: At and AllZero index the bytes unchecked, up to
        // offset 468 in the longer record.
        ASSERT_EQ(c.size(), static_cast<std::size_t>(row.size)) << row.read;
        EXPECT_EQ(At<int32_t>(c, 4), 0) << row.read << " kind";
        EXPECT_EQ(At<int32_t>(c, 8), 0) << row.read;
        EXPECT_EQ(At<int64_t>(c, 12), 0) << row.read;
        EXPECT_EQ(At<int32_t>(c, 20), row.controlType) << row.read;
        EXPECT_EQ(At<uint64_t>(c, 24), 32u) << row.read << " address header";
        // Track type and index come from the ZSTrackID(1, 3) passed to Create.
        EXPECT_EQ(At<int32_t>(c, 32), 1) << row.read << " track type";
        EXPECT_EQ(At<int32_t>(c, 36), 3) << row.read << " track index";
        EXPECT_EQ(At<int32_t>(c, 40), row.section) << row.read;
        EXPECT_EQ(At<int32_t>(c, 44), -1) << row.read << " bank";
        EXPECT_EQ(At<int32_t>(c, 48), -1) << row.read << " channel";
        EXPECT_EQ(At<int32_t>(c, 52), row.number) << row.read;
        EXPECT_EQ(At<int32_t>(c, 56), 0) << row.read;
        EXPECT_EQ(At<double>(c, 60), 0.0) << row.read;
        // The text runs from 68 to 68 + 384 = 452, exactly where the next checked field starts.
        EXPECT_TRUE(AllZero(c, 68, 384)) << row.read << " text";
        EXPECT_EQ(At<int32_t>(c, 452), -1) << row.read;
        EXPECT_EQ(At<int32_t>(c, 456), -1) << row.read;
        if (row.size == 468)
        {
            EXPECT_EQ(At<int32_t>(c, 460), row.direction) << row.read;
            // The bytes show the request as sent, before the answer: the input stem comes back as
            // 101, yet the recorded call still holds 0.
            EXPECT_EQ(At<int32_t>(c, 464), 0) << row.read << " stem sent as 0";
        }
    }
}

// A provider with no controls set fails each read. Create must still make all six, log one message
// for each in read order, add a closing message of its own, and keep the track and provider it was
// given.
TEST(MenuParameters, NoAnswerGivesErrorSevenAndEveryMessage)
{
    ZCLogCapture log;
    ZCFakeMenuProvider silent;
    const ZCMenuParameters p = ZCMenuParameters::Create(tqMixerNS::ZSTrackID(2, 0), &silent);
    EXPECT_EQ(p.m_Error, -7);
    EXPECT_EQ(p.m_TrackType, 2);
    EXPECT_EQ(p.m_TrackIndex, 0);
    EXPECT_EQ(p.m_pProvider, &silent);
    EXPECT_EQ(silent.m_Calls.size(), 6u);
    std::vector<std::string> texts;
    for (const auto& r : log.Records())
    {
        EXPECT_EQ(r.m_Level, 6) << r.m_Text;
        texts.push_back(r.m_Text);
    }
    const std::vector<std::string> expected = {"Couldn't get input stem",
                                               "Couldn't get output stem",
                                               "Couldn't get number of inputs",
                                               "Couldn't get number of outputs",
                                               "Couldn't get output bank",
                                               "Couldn't get input bank",
                                               "Error initializing parameters for the menu"};
    EXPECT_EQ(texts, expected);
    const auto records = log.Records();
    // Guards the index 6 used below.
    ASSERT_EQ(records.size(), 7u);
    EXPECT_NE(records[0].m_Function.find("InitInputStem"), std::string::npos);
    EXPECT_NE(records[6].m_Function.find("ZCMenuParameters::Create"), std::string::npos);
}

// One failed read never stops the others; the values read still arrive.
TEST(MenuParameters, AFailedReadLeavesTheOthers)
{
    ZCLogCapture log;
    ZCFakeMenuProvider provider = AnsweringProvider();
    // Only the output bank read uses this control, so exactly one value is lost. Failing {7, 0}
    // instead would take both the output stem and the output width.
    provider.m_Controls[{7, 20}].m_Result = -3;
    const ZCMenuParameters p = ZCMenuParameters::Create(tqMixerNS::ZSTrackID(0, 0), &provider);
    EXPECT_EQ(p.m_Error, -7);
    // The input bank is read after the failing output bank, so its value shows that the sequence
    // went on.
    EXPECT_EQ(p.m_InputBank, 1);
    EXPECT_EQ(p.m_NumOutputs, 6);
    EXPECT_TRUE(log.Contains("Couldn't get output bank"));
    EXPECT_FALSE(log.Contains("Couldn't get input bank"));
}
