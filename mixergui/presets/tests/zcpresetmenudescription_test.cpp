// The factory-preset description reader: the entries and defaults it reads, titles cut at a
// character boundary, and malformed descriptions that end the read with what came before kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zcpresetmenudescription.h"

namespace {

int Read(const std::string& yaml, std::vector<ZSPresetMenuEntry>& entries)
{
    std::string error;
    const int result = ZCPresetMenuDescription::Read(yaml.data(), yaml.size(), entries, error);
    if (result != 0)
    {
        EXPECT_FALSE(error.empty());
    }
    return result;
}

std::vector<std::string> Titles(const std::vector<ZSPresetMenuEntry>& entries)
{
    std::vector<std::string> titles;
    for (const ZSPresetMenuEntry& e : entries)
        titles.push_back(e.m_Title);
    return titles;
}

TEST(PresetMenuDescription, ReadsMapsAndSubMenusAndSkipsOtherElements)
{
    std::vector<ZSPresetMenuEntry> entries;
    ASSERT_EQ(Read("- {title: A, index: 3, userData: 7}\n"
                   "- {title: B, subMenu: [ {title: C} ]}\n"
                   "- 5\n",
                   entries),
              0);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Title, "A");
    EXPECT_FALSE(entries[0].m_bSubMenu);
    EXPECT_EQ(entries[0].m_Index, 3);
    EXPECT_EQ(entries[0].m_UserData, 7u);
    EXPECT_EQ(entries[1].m_Title, "B");
    ASSERT_TRUE(entries[1].m_bSubMenu);
    ASSERT_EQ(entries[1].m_Children.size(), 1u);
    EXPECT_EQ(entries[1].m_Children[0].m_Title, "C");
    EXPECT_EQ(entries[1].m_Children[0].m_Index, -1);
    EXPECT_EQ(entries[1].m_Children[0].m_UserData, ~uint64_t{0});
}

// Six levels of ten aliases of the level before would be a million entries from a few lines, and a
// number no one writes that long is not read as one: both end the read before an entry is built.
TEST(PresetMenuDescription, ADescriptionPastWhatItsTextHoldsIsRefused)
{
    std::string bomb = "- &m0 {title: A, index: 1}\n";
    for (int level = 1; level < 7; ++level)
    {
        const std::string previous = "*m" + std::to_string(level - 1);
        bomb += "- &m" + std::to_string(level) + " {title: B, subMenu: [" + previous;
        for (int i = 1; i < 10; ++i)
            bomb += ", " + previous;
        bomb += "]}\n";
    }
    const std::string overlong = "- {title: A, index: " + std::string(200, '0') + "3}\n";
    for (const std::string& text : {bomb, overlong})
    {
        std::vector<ZSPresetMenuEntry> entries;
        std::string error;
        EXPECT_NE(ZCPresetMenuDescription::Read(text.data(), text.size(), entries, error), 0);
        EXPECT_TRUE(entries.empty()) << entries.size();
        EXPECT_EQ(error.find("yaml-cpp"), std::string::npos) << error;
    }
}

TEST(PresetMenuDescription, KeysOfTheWrongShapeKeepTheirDefaults)
{
    std::vector<ZSPresetMenuEntry> entries;
    ASSERT_EQ(Read("- {title: [x], index: {a: 1}, userData: [1], flags: 9, menuID: 4}\n"
                   "- {title: D, subMenu: not a list}\n",
                   entries),
              0);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Title, "");
    EXPECT_EQ(entries[0].m_Index, -1);
    EXPECT_EQ(entries[0].m_UserData, ~uint64_t{0});
    EXPECT_EQ(entries[0].m_Flags, 9u);
    EXPECT_EQ(entries[0].m_MenuID, 4);
    EXPECT_FALSE(entries[1].m_bSubMenu);  // an action, as a "subMenu" that is no sequence says
}

TEST(PresetMenuDescription, AMalformedEntryEndsTheReadAndKeepsWhatCameBefore)
{
    const struct
    {
        const char* m_Yaml;
        std::vector<std::string> m_Kept;
    } cases[] = {
        {"- {title: A}\n- {title: B, index: 40000}\n- {title: C}\n", {"A"}},  // not 16-bit
        {"- {title: A}\n- {title: B, index: x}\n", {"A"}},
        {"- {title: A}\n- {title: B, menuID: -40000}\n", {"A"}},
        {"- {title: A}\n- {title: B, userData: -1}\n", {"A"}},                    // not unsigned
        {"- {title: A}\n- {title: B, userData: 18446744073709551616}\n", {"A"}},  // past 64 bits
        {"- {title: A}\n- {title: B, flags: 4294967296}\n", {"A"}},               // past 32 bits
        {"- {title: A}\n- {title: M, subMenu: [{title: C}, {title: D, index: z}]}\n- {title: E}\n", {"A", "M"}},
    };
    for (const auto& c : cases)
    {
        std::vector<ZSPresetMenuEntry> entries;
        EXPECT_EQ(Read(c.m_Yaml, entries), -2) << c.m_Yaml;
        EXPECT_EQ(Titles(entries), c.m_Kept) << c.m_Yaml;
    }
    // The sub-menu keeps the entry read before the fault in it.
    std::vector<ZSPresetMenuEntry> entries;
    Read("- {title: M, subMenu: [{title: C}, {title: D, index: z}]}\n", entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Titles(entries[0].m_Children), std::vector<std::string>{"C"});
}

// What the YAML library would read with a part of it lost is refused, with the place: a key given
// twice (the menu would show the first), a quote left open (it would take in the entries after
// it), entries after the end of the document.
TEST(PresetMenuDescription, ADescriptionTheLibraryWouldReadInPartIsRefusedWithThePlace)
{
    const struct
    {
        const char* m_Text;
        const char* m_Error;
    } cases[] = {
        {"- {title: A, index: 1, title: B}\n",
         "the description:1:24: [0].title: duplicate key (first given on line 1)"},
        {"- title: \"A\n- title: B\n",
         "the description:1:10: the quote opened here is not closed before the end of the file"},
        {"- {title: A}\n---\n- {title: B}\n",
         "the description:3:1: text after the end of the document, which would be left unread (a file holds one "
         "document)"},
    };
    for (const auto& c : cases)
    {
        std::vector<ZSPresetMenuEntry> entries{ZSPresetMenuEntry()};
        std::string error;
        EXPECT_EQ(ZCPresetMenuDescription::Read(c.m_Text, std::strlen(c.m_Text), entries, error), -1) << c.m_Text;
        EXPECT_EQ(error, c.m_Error);
        EXPECT_TRUE(entries.empty());
    }
}

TEST(PresetMenuDescription, TextThatIsNoSequenceGivesNoEntries)
{
    for (const std::string& yaml : {std::string(), std::string("title: A\n"), std::string("- [unclosed"),
                                    std::string("\t- {title: A}"), std::string("\0\xff", 2)})
    {
        std::vector<ZSPresetMenuEntry> entries{ZSPresetMenuEntry()};
        EXPECT_EQ(Read(yaml, entries), -1) << yaml;
        EXPECT_TRUE(entries.empty());
    }
}

TEST(PresetMenuDescription, NestingIsBounded)
{
    std::string yaml = "- {title: leaf}";
    for (int i = 0; i < ZCPresetMenuDescription::kMaxDepth + 1; ++i)
        yaml = "- {title: m" + std::to_string(i) + ", subMenu: [" + yaml.substr(2) + "]}";
    std::vector<ZSPresetMenuEntry> entries;
    EXPECT_EQ(Read(yaml, entries), -2);
    ASSERT_EQ(entries.size(), 1u);  // the outer menus read before the limit stay
}

TEST(PresetMenuDescription, TitlesAreCutAt255BytesOnACharacterBoundary)
{
    const std::string ascii(300, 'a');
    std::string twoByte;
    for (int i = 0; i < 200; ++i)
        twoByte += "\xc3\xa9";  // é: 400 bytes
    std::vector<ZSPresetMenuEntry> entries;
    ASSERT_EQ(Read("- {title: " + ascii + "}\n- {title: " + twoByte + "}\n", entries), 0);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Title, std::string(255, 'a'));
    EXPECT_EQ(entries[1].m_Title.size(), 254u);  // 127 whole characters, not half of the 128th
    EXPECT_EQ(entries[1].m_Title, twoByte.substr(0, 254));
}

}  // namespace
