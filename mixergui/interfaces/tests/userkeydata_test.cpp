// A user key's record: its texts are cut to their fields in whole characters as the user sees them.
#include <gtest/gtest.h>

#include <string>

#include "zsuserkeydata.h"

// Each text keeps at most 64 bytes: a character whose later part starts at or runs across the
// 64th byte goes whole, and the rest of the field is zero, terminator included.
TEST(UserKeyData, TextsAreCutToTheirFieldsInWholeCharacters)
{
    const std::string a(64, 'a');
    const struct
    {
        const char* what;
        std::string text;
        std::size_t kept;
    } cases[] = {
        {"exactly the room", a, 64},
        {"a byte past the room, where the terminator goes", a + "z", 64},
        {"a letter of two bytes whose second is the 65th", a.substr(1) + u8"\u00e9", 63},
        {"a flag whose second half starts at the end", a.substr(4) + u8"\U0001F1E9\U0001F1EAz", 60},
        {"an accent that starts at the end", a.substr(1) + u8"e\u0301z", 63},
        {"a skin tone that starts at the end", a.substr(4) + u8"\U0001F44D\U0001F3FDz", 60},
        {"a skin tone across the end", a.substr(6) + u8"\U0001F44D\U0001F3FD", 58},
    };
    for (const auto& c : cases)
    {
        ZSUserKeyData record(12, -1);
        record.SetTexts(c.text.c_str(), c.text.c_str());
        for (const char* field : {record.m_LongText, record.m_ShortText})
        {
            EXPECT_EQ(std::string(field, c.kept), c.text.substr(0, c.kept)) << c.what;
            EXPECT_EQ(std::string(field + c.kept, ZSUserKeyData::kTextSize - c.kept),
                      std::string(ZSUserKeyData::kTextSize - c.kept, '\0'))
                << c.what;
        }
    }
}
