// The scenes' state file read in this process: the console's stop ends the read, so a quit while
// the start reads a large scene state does not wait for the rest of the read.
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
