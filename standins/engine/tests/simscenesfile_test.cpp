// The scenes' state file read from a parsed document, in this process: the walk that bounds what
// the document's aliases expand to is where the console's stop ends the read, so a quit while the
// start reads a large scene state does not wait for the rest of the read.
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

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

TEST(SimScenesFile, AStopThatComesOnceTheTextIsParsedEndsTheReadAtTheWalk)
{
    const YAML::Node root = YAML::Load(StateOfScenes(1000));

    // Unstopped, the document is a good state of a thousand scenes.
    ZSSimSceneState read;
    std::vector<std::string> errors;
    ASSERT_EQ(ZCSimScenesFile::Read(root, "scenes.yaml", read, errors), 0) << ::testing::PrintToString(errors);
    ASSERT_EQ(read.m_Scenes.size(), 1000u);

    // The stop came after the parse: the read ends at its first step, says nothing of the file
    // and leaves the state as it was.
    std::atomic<bool> stop{true};
    ZSSimSceneState untouched;
    untouched.m_Recalled = 5;
    errors = {"from before"};
    EXPECT_EQ(ZCSimScenesFile::Read(root, "scenes.yaml", untouched, errors, &stop), kSimReadStopped);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    EXPECT_TRUE(untouched.m_Scenes.empty());
    EXPECT_EQ(untouched.m_Recalled, 5);
}
