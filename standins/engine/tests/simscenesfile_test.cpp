// The scenes' state file read in this process: the console's stop ends the read, so a quit while
// the start reads a large scene state does not wait for the rest of the read; an entry given twice
// in one list is refused with the place of the first.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "zcsimscenesfile.h"
#include "zcsimstatefile.h"

namespace {

// A state of many scenes, each with a few controls in its snapshot: some tens of thousands of
// values, far more than the walk takes between two looks at the stop.
std::string StateOfScenes(int count)
{
    std::string text = "simscenes: 1\nscenes:\n  recalled: 0\n  hot: [0, -1, -1, -1, -1, -1, -1, -1]\n  list:\n";
    for (int i = 0; i < count; ++i)
    {
        const std::string index = std::to_string(i);
        text += "    - {name: \"Scene " + index + "\", note: \"\", rid: -1, locked: false, snapshot: {controls: [";
        for (int control = 0; control < 4; ++control)
            text += std::string(control == 0 ? "" : ", ") + "[0, " + index + ", 7, -1, -1, " + std::to_string(control) +
                    ", 0.5, \"\"]";
        text += "]}}\n";
    }
    return text + "recall_safe: {cids: [], routing: false, pars: []}\n";
}

}  // namespace

TEST(SimScenesFile, AStopEndsTheReadAndSaysNothingOfTheFile)
{
    char folder[] = "/tmp/kq4-simscenesfile-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/scenes.yaml";
    {
        std::ofstream out(path, std::ios::binary);
        out << StateOfScenes(1000);
    }

    // Unstopped, the file is a good state of a thousand scenes.
    ZSSimSceneState read;
    std::vector<std::string> errors;
    ASSERT_EQ(ZCSimScenesFile::Load(path, read, errors), 0) << ::testing::PrintToString(errors);
    ASSERT_EQ(read.m_Scenes.size(), 1000u);

    // Stopped, the read ends without reading on from a document cut short: it says nothing of the
    // file and leaves the state as it was.
    std::atomic<bool> stop{true};
    ZSSimSceneState untouched;
    untouched.m_Recalled = 5;
    errors = {"from before"};
    EXPECT_EQ(ZCSimScenesFile::Load(path, untouched, errors, &stop), kSimReadStopped);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    EXPECT_TRUE(untouched.m_Scenes.empty());
    EXPECT_EQ(untouched.m_Recalled, 5);

    std::remove(path.c_str());
    ::rmdir(folder);
}

// One control in a snapshot, one control or parameter in a scope, given twice (under two texts of
// one number, too): the console would hold one of a snapshot's entries and a save would lose the
// other, and a scope would keep a control the program removes from it. Each is refused at the
// second entry with the first's place; the same control in two scenes, or in a scene's scope and
// its snapshot, is no repeat.
TEST(SimScenesFile, AnEntryGivenTwiceInOneListIsRefusedWithThePlaceOfTheFirst)
{
    char folder[] = "/tmp/kq4-simscenesfile-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/scenes.yaml";
    const std::string head = "simscenes: 1\nscenes:\n  list:\n";
    const struct
    {
        const char* m_Why;
        std::string m_Text;
        std::string m_Error;  // "" when the file is read
    } cases[] = {
        {"a snapshot's control under two texts of its number",
         head + "    - name: A\n      snapshot:\n        controls:\n          - [0, 0, 7, -1, -1, 11, 1, \"\"]\n"
                "          - [0, 0, 7, -1, -1, 12, 0.5, \"\"]\n          - [0, 0, 7, -1, -1, +11, 0, \"\"]\n",
         ":9:13: scenes.list[0].snapshot.controls[2]: control [0, 0, 7, -1, -1, 11] is given twice (first as "
         "scenes.list[0].snapshot.controls[0] on line 7)"},
        {"a scope's control",
         head + "    - {name: A}\n    - {name: B, scope: {cids: [[12, -1, -1, -1, -1, -1], [0, 1, 7, -1, -1, 11], "
                "[0x0C, -1, -1, -1, -1, -1]]}}\n",
         ":5:81: scenes.list[1].scope.cids[2]: control [12, -1, -1, -1, -1, -1] is given twice (first as "
         "scenes.list[1].scope.cids[0] on line 5)"},
        {"a scope's parameter", head + "    - {name: A, scope: {pars: [4019, 4004, 0xFB3]}}\n",
         ":4:44: scenes.list[0].scope.pars[2]: parameter 4019 is given twice (first as scenes.list[0].scope.pars[0] "
         "on line 4)"},
        {"a recall-safe control",
         "simscenes: 1\nrecall_safe:\n  cids:\n    - [0, 31, -1, -1, -1, -1]\n    - [0, 31, -1, -1, -1, -1]\n",
         ":5:7: recall_safe.cids[1]: control [0, 31, -1, -1, -1, -1] is given twice (first as recall_safe.cids[0] on "
         "line 4)"},
        {"one control in two scenes and in a scope and a snapshot",
         head + "    - {name: A, scope: {cids: [[0, 0, 7, -1, -1, 11]], pars: [4019]}, snapshot: {controls: [[0, 0, 7, "
                "-1, -1, 11, 1, \"\"]]}}\n    - {name: B, scope: {cids: [[0, 0, 7, -1, -1, 11]], pars: [4019]}, "
                "snapshot: {controls: [[0, 0, 7, -1, -1, 11, 0, \"\"]]}}\nrecall_safe: {cids: [[0, 0, 7, -1, -1, "
                "11]], pars: [4019]}\n",
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Why);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.m_Text;
        }
        ZSSimSceneState state;
        state.m_Recalled = 7;  // a mark a refused read leaves
        std::vector<std::string> errors;
        const int result = ZCSimScenesFile::Load(path, state, errors);
        if (c.m_Error.empty())
        {
            EXPECT_EQ(result, 0) << ::testing::PrintToString(errors);
            ASSERT_EQ(state.m_Scenes.size(), 2u);
            EXPECT_EQ(state.m_Scenes[0].m_Snapshot.m_Controls.begin()->second.m_Value, 1.0);
            EXPECT_EQ(state.m_Scenes[1].m_Snapshot.m_Controls.begin()->second.m_Value, 0.0);
            continue;
        }
        EXPECT_NE(result, 0);
        EXPECT_EQ(errors, std::vector<std::string>{path + c.m_Error});
        EXPECT_EQ(state.m_Recalled, 7);
        EXPECT_TRUE(state.m_Scenes.empty());
    }
    std::remove(path.c_str());
    ::rmdir(folder);
}
