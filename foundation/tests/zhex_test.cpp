// Hexadecimal text of bytes: written in lower case, read in either case, refused whole when it is
// not two digits a byte.
#include "zhex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(Hex, EveryByteIsWrittenInLowerCaseAndReadBackInEitherCase)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string hex = HexOf(all);
    ASSERT_EQ(hex.size(), 512u);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(2 * 0xA9, 2), "a9");
    EXPECT_EQ(hex.substr(496), "f8f9fafbfcfdfeff");
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);

    std::string back;
    ASSERT_TRUE(BytesOfHex(hex, back));
    EXPECT_EQ(back, all);
    std::string upper;
    for (char c : hex)
        upper += static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    ASSERT_TRUE(BytesOfHex(upper, back));
    EXPECT_EQ(back, all);

    const std::uint8_t record[3] = {0x00, 0x7F, 0xFE};
    EXPECT_EQ(HexOf(record, sizeof record), "007ffe");
    EXPECT_EQ(HexOf(std::string()), "");
}

// What is not two hex digits a byte is refused, and the target keeps what it held.
TEST(Hex, ATextThatIsNotTwoDigitsAByteIsRefusedAndChangesNothing)
{
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"an odd length", "abc"},
        {"a letter past f", "0g"},
        {"a letter past F", "G0"},
        {"a blank", "0 "},
        {"a sign", "-1"},
        {"a prefix", "0x12"},
        {"a byte beyond ASCII", "\xC3\xA9"},
        {"a NUL", std::string("0\0", 2)},
        {"a bad digit in the second pair only", "120g"},
    };
    for (const auto& c : cases)
    {
        std::string bytes = "kept";
        EXPECT_FALSE(BytesOfHex(c.text, bytes)) << c.what;
        EXPECT_EQ(bytes, "kept") << c.what;
        std::uint8_t record[2] = {0x11, 0x22};
        EXPECT_FALSE(BytesOfHex(c.text.data(), c.text.size(), record, c.text.size() / 2)) << c.what;
        EXPECT_EQ(record[0], 0x11) << c.what;
        EXPECT_EQ(record[1], 0x22) << c.what;
    }
    // A record reads exactly its own size: one digit pair more or less is refused.
    std::uint8_t record[2] = {};
    EXPECT_FALSE(BytesOfHex("aabbcc", 6, record, 2));
    EXPECT_FALSE(BytesOfHex("aa", 2, record, 2));
    EXPECT_TRUE(BytesOfHex("AaBb", 4, record, 2));
    EXPECT_EQ(record[0], 0xAA);
    EXPECT_EQ(record[1], 0xBB);
    std::string empty = "x";
    EXPECT_TRUE(BytesOfHex(std::string(), empty));
    EXPECT_EQ(empty, "");
}
