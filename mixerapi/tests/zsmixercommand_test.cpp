// The mixer command record: the values every sender writes, the text argument's limit and the
// longer form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zsmixercommand.h"

using tqMixerNS::ZSMixerCommand;
using tqMixerNS::ZSMixerCommandWithValue;

namespace {
template <class T>
T At(const void* record, std::size_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, sizeof v);
    return v;
}
} // namespace

TEST(ZSMixerCommand, DefaultsAreWhatEverySenderWrites)
{
    ZSMixerCommand c(2013);
    EXPECT_EQ(At<int32_t>(&c, 0), 1085);
    EXPECT_EQ(At<int32_t>(&c, 4), 3);
    EXPECT_EQ(At<int32_t>(&c, 8), 0);
    EXPECT_EQ(At<int64_t>(&c, 12), 0);
    EXPECT_EQ(At<int32_t>(&c, 20), 2013);
    EXPECT_EQ(At<int64_t>(&c, 24), 0);
    EXPECT_EQ(At<int64_t>(&c, 32), 0);
    EXPECT_EQ(At<int32_t>(&c, 40), 1);
    EXPECT_EQ(At<uint16_t>(&c, 44), 256);
    EXPECT_EQ(At<int32_t>(&c, 46), -1);
    EXPECT_EQ(At<uint16_t>(&c, 50), 256);
    EXPECT_EQ(At<int32_t>(&c, 52), -1);
    EXPECT_EQ(At<int32_t>(&c, 56), 0);
    for (int i = 0; i < ZSMixerCommand::kTextSize; ++i)
        ASSERT_EQ(c.m_Text[i], 0) << i;
}

TEST(ZSMixerCommand, TextIsCutAt1024BytesAndStaysTerminated)
{
    const struct
    {
        std::size_t length;
        std::size_t stored;
    } cases[] = {{0, 0}, {1024, 1024}, {1025, 1024}, {5000, 1024}};
    for (const auto& c : cases)
    {
        ZSMixerCommand cmd(2001);
        std::memset(cmd.m_Text, 'x', sizeof cmd.m_Text);  // stale bytes must not survive
        cmd.SetText(std::string(c.length, 'a').c_str());
        EXPECT_EQ(std::strlen(cmd.m_Text), c.stored) << c.length;
        EXPECT_EQ(cmd.m_Text[ZSMixerCommand::kTextSize - 1], '\0');
    }
    ZSMixerCommand cmd(2001);
    cmd.SetText("path");
    cmd.SetText(nullptr);
    EXPECT_EQ(cmd.m_Text[0], '\0');
}

TEST(ZSMixerCommand, LongerFormCarriesItsValueAfterTheText)
{
    ZSMixerCommandWithValue c(4024);
    c.m_Value = 0x1122334455667788LL;
    EXPECT_EQ(At<int32_t>(&c, 0), 1093);
    EXPECT_EQ(At<int32_t>(&c, 20), 4024);
    EXPECT_EQ(At<int64_t>(&c, 1085), 0x1122334455667788LL);
}
