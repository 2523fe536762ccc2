// The answer to the program's end: the files the engine could not save, one line each, read back
// by the program as they were written, and a list too long for the text cut between files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zemixercommandtype.h"
#include "zsmixercommand.h"
#include "zsunsavedstate.h"

using tqMixerNS::ZSMixerCommand;
using tqMixerNS::ZSUnsavedFile;

namespace {

std::vector<ZSUnsavedFile> RoundTrip(const std::vector<ZSUnsavedFile>& files, int32_t& count, std::string& text)
{
    ZSMixerCommand command(tqMixerNS::eMixerCommandType_WriteUnsavedState);
    tqMixerNS::SetUnsavedAnswer(command, files);
    count = command.m_Result;
    text = command.m_Text;
    return tqMixerNS::ReadUnsavedAnswer(command.m_Text);
}

}  // namespace

// Each file on a line of its own, in the order given, read back whole: a reason with a colon, a
// line break in a reason (folded, so it cannot start a line of its own), and none at all.
TEST(ZSUnsavedState, EachFileIsALineOfItsOwnAndReadsBackAsWritten)
{
    const struct
    {
        const char* m_Name;
        std::vector<ZSUnsavedFile> m_Files;
        std::string m_Text;
        std::vector<ZSUnsavedFile> m_Read;
    } cases[] = {
        {"none", {}, "", {}},
        {"one",
         {{"scenes", "cannot write /a/scenes.yaml: Not a directory"}},
         "the scenes: cannot write /a/scenes.yaml: Not a directory\n",
         {{"scenes", "cannot write /a/scenes.yaml: Not a directory"}}},
        {"two",
         {{"current state", "cannot write /s/CurrentKQ4.dat: No space left on device"}, {"scenes", "why"}},
         "the current state: cannot write /s/CurrentKQ4.dat: No space left on device\nthe scenes: why\n",
         {{"current state", "cannot write /s/CurrentKQ4.dat: No space left on device"}, {"scenes", "why"}}},
        {"a line break in a reason",
         {{"user keys", "cannot write /k/x\nthe scenes: y"}, {"console lock", "z"}},
         "the user keys: cannot write /k/x the scenes: y\nthe console lock: z\n",
         {{"user keys", "cannot write /k/x the scenes: y"}, {"console lock", "z"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        int32_t count = -1;
        std::string text;
        EXPECT_EQ(RoundTrip(c.m_Files, count, text), c.m_Read);
        EXPECT_EQ(text, c.m_Text);
        EXPECT_EQ(count, static_cast<int32_t>(c.m_Files.size()));
    }
}

// More files than the text holds: the text ends after the last whole line that fits, never inside
// one, and the count still names every file, so the program can say how many it was not told.
TEST(ZSUnsavedState, AListLongerThanTheTextEndsBetweenFilesAndCountsThemAll)
{
    std::vector<ZSUnsavedFile> files;
    for (int i = 0; i < 20; ++i)
        files.push_back({"file " + std::to_string(i), "cannot write /" + std::string(80, 'a' + i) + ": No space"});
    int32_t count = 0;
    std::string text;
    const std::vector<ZSUnsavedFile> read = RoundTrip(files, count, text);
    EXPECT_EQ(count, 20);
    ASSERT_FALSE(read.empty());
    ASSERT_LT(read.size(), files.size());
    EXPECT_EQ(read, std::vector<ZSUnsavedFile>(files.begin(), files.begin() + static_cast<long>(read.size())));
    EXPECT_EQ(text.back(), '\n');
    EXPECT_LE(text.size(), static_cast<std::size_t>(ZSMixerCommand::kTextSize - 1));
}

// A line not in the answer's form (an engine that words it otherwise) is still heard, whole.
TEST(ZSUnsavedState, ALineOfAnotherFormIsKeptWholeAsAReason)
{
    const std::vector<ZSUnsavedFile> read = tqMixerNS::ReadUnsavedAnswer("disk full\n\nthe scenes: why\n");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].m_What, "");
    EXPECT_EQ(read[0].m_Why, "disk full");
    EXPECT_EQ(read[1].m_What, "scenes");
    EXPECT_EQ(read[1].m_Why, "why");
}
