// The scenes' files read and written in this process: the console's stop ends the read, so a quit
// while the start reads a large scene state does not wait for the rest of the read; an entry given
// twice in one list is refused with the place of the first; a snapshot file gives back what was
// written, up to the largest scene, and a damaged one is refused with its place; a write puts every
// snapshot on the disk before the list that names it; the scenes' writer tries a failed write
// again until it lands and tells the failure once.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "simreadertestsupport.h"
#include "zcsimfilewriter.h"
#include "zcsimscenes.h"
#include "zcsimscenesfile.h"
#include "zcsimstatefile.h"
#include "zssurfaceevent.h"

namespace {

// A state of many scenes, each with a few controls in its snapshot (EQ controls, which take any
// value): some tens of thousands of values, far more than the walk takes between two looks at the
// stop.
std::string StateOfScenes(int count)
{
    std::string text = "simscenes: 1\nscenes:\n  recalled: 0\n  hot: [0, -1, -1, -1, -1, -1, -1, -1]\n  list:\n";
    for (int i = 0; i < count; ++i)
    {
        const std::string index = std::to_string(i);
        text += "    - {name: \"Scene " + index + "\", note: \"\", rid: -1, locked: false, snapshot: {controls: [";
        for (int control = 0; control < 4; ++control)
            text += std::string(control == 0 ? "" : ", ") + "[0, " + index + ", 3, -1, -1, " + std::to_string(control) +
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
            EXPECT_EQ(state.m_Scenes[0].m_pSnapshot->m_pData->m_Controls.begin()->second.m_Value, 1.0);
            EXPECT_EQ(state.m_Scenes[1].m_pSnapshot->m_pData->m_Controls.begin()->second.m_Value, 0.0);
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

namespace {

ZSDeviceChannelAssignmentPair RoutingRecord(int i)
{
    ZSDeviceChannelAssignmentPair pair;
    pair.source.track = {10, i};
    pair.source.channel = i;
    pair.destination.track = {0, i % 32};
    pair.destination.channel = 0;
    pair.state = 1;
    pair.tail3 = i;
    return pair;
}

bool SameSnapshot(const ZSSimSnapshot& a, const ZSSimSnapshot& b)
{
    if (a.m_bHoldsRouting != b.m_bHoldsRouting || a.m_Routing.size() != b.m_Routing.size() ||
        a.m_Controls.size() != b.m_Controls.size())
        return false;
    for (auto i = a.m_Controls.begin(), j = b.m_Controls.begin(); i != a.m_Controls.end(); ++i, ++j)
    {
        const bool sameValue = std::isnan(i->second.m_Value)
                                   ? std::isnan(j->second.m_Value)
                                   : std::memcmp(&i->second.m_Value, &j->second.m_Value, sizeof(double)) == 0;
        if (i->first != j->first || !sameValue || i->second.m_Text != j->second.m_Text ||
            i->second.m_Stem != j->second.m_Stem)
            return false;
    }
    return a.m_Routing.empty() ||
           std::memcmp(a.m_Routing.data(), b.m_Routing.data(), a.m_Routing.size() * sizeof a.m_Routing[0]) == 0;
}

using SimSnapshotFile = ZCSimFolderTest;

}  // namespace

// Every value and text a control holds comes back from its file as it was: texts with the line
// format's own characters, values at their widest and at the edges of a double, the routing held
// or not, and the largest scene the console keeps.
TEST_F(SimSnapshotFile, ASnapshotComesBackFromItsFileAsItWasWritten)
{
    ZSSimSnapshot edges;
    const std::vector<std::pair<double, std::string>> controls = {
        {0.0, ""},
        {-0.0, " leading and trailing spaces "},
        {0.1, "back\\slash \\n not a line feed"},
        {-std::numeric_limits<double>::min(), "line\nfeed and carriage\rreturn\r\n"},
        {std::numeric_limits<double>::denorm_min(), "Caf\xc3\xa9 \xe2\x99\xab"},
        {std::numeric_limits<double>::max(), "\t\x01\x7f controls"},
        {std::numeric_limits<double>::infinity(), "end"},
        {-std::numeric_limits<double>::infinity(), "routing 3"},
        {std::numeric_limits<double>::quiet_NaN(), "\\"},
    };
    for (std::size_t i = 0; i < controls.size(); ++i)
        edges.m_Controls[{static_cast<int32_t>(i % 3) - 1, INT32_MIN + static_cast<int32_t>(i), INT32_MAX, -1, -1,
                          static_cast<int32_t>(i)}] = {controls[i].first, controls[i].second};
    // A strip's width with a layout that is not its own, beside the controls without one.
    edges.m_Controls[{0, 3, 0, -1, -1, 8}] = {6, "", 123};
    ZSSimSnapshot routed = edges;
    routed.m_bHoldsRouting = true;
    ZSSimSnapshot emptyRouting;
    emptyRouting.m_bHoldsRouting = true;
    for (int i = 0; i < 5; ++i)
        routed.m_Routing.push_back(RoutingRecord(i));
    // Its controls at control 1 of every section: none a strip's width or tap, which hold whole
    // channels and four values only.
    ZSSimSnapshot largest;
    largest.m_bHoldsRouting = true;
    for (std::size_t i = 0; i < ZCSimScenes::kMaxSnapshotControls; ++i)
        largest.m_Controls.emplace_hint(
            largest.m_Controls.end(),
            ZCSimControlStore::ZTKey{23, static_cast<int32_t>(i / 256), static_cast<int32_t>(i % 256), -1, -1, 1},
            ZCSimControlStore::ZSEntry{-std::numeric_limits<double>::min(), ""});
    for (std::size_t i = 0; i < ZCSimScenes::kMaxSnapshotRouting; ++i)
        largest.m_Routing.push_back(RoutingRecord(static_cast<int>(i)));

    const struct
    {
        const char* m_Name;
        const ZSSimSnapshot& m_Snapshot;
    } cases[] = {{"texts and values at the edges", edges},
                 {"with routing", routed},
                 {"an empty routing held", emptyRouting},
                 {"the largest scene", largest}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const std::string path = m_Folder + "/0123456789abcdef.snap";
        ASSERT_EQ(
            SimState_Write(path, ZCSimScenesFile::RenderSnapshot(c.m_Snapshot), ZCSimScenesFile::kMaxSnapshotBytes),
            "");
        ZSSimSnapshot read;
        std::string why;
        ASSERT_EQ(ZCSimScenesFile::ReadSnapshot(path, read, why), 0) << why;
        EXPECT_TRUE(SameSnapshot(read, c.m_Snapshot));
    }
}

// The bound a snapshot's file is read within holds the most a scene holds at its widest: every
// control with each id at its longest, the value of the longest text a double takes and the longest
// text a control holds, each byte of it escaped, and every routing record. The file of any store the
// console takes is one its next start reads. Worked out from what the writer makes of one and two
// such controls (and records), each line as wide as the next, rather than from a file of 100 MB.
TEST_F(SimSnapshotFile, TheMostASceneHoldsAtItsWidestFitsTheBoundItsFileIsReadWithin)
{
    const std::string text(tqMixerNS::ZSMixerControl::kTextSize - 1, '\\');
    // Each control with a layout line as wide as any: wider than a reader takes (a layout is 3 digits
    // on a width's short ids), so the bound holds the widest file the writer makes.
    const auto widest = [&text](std::size_t controls, std::size_t records, int32_t layout = INT32_MIN) {
        ZSSimSnapshot snapshot;
        for (std::size_t i = 0; i < controls; ++i)
            snapshot.m_Controls[{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN,
                                 INT32_MIN + static_cast<int32_t>(i)}] = {-2.2250738585072014e-308, text, layout};
        snapshot.m_bHoldsRouting = true;
        for (std::size_t i = 0; i < records; ++i)
            snapshot.m_Routing.push_back(RoutingRecord(static_cast<int>(i)));
        return ZCSimScenesFile::RenderSnapshot(snapshot);
    };
    const std::string one = widest(1, 1);
    // The text survives the write as it is, at its widest too.
    ZSSimSnapshot read;
    std::string why;
    ASSERT_EQ(ZCSimScenesFile::ParseSnapshot("widest.snap", widest(1, 1, 0), read, why), 0) << why;
    ASSERT_EQ(read.m_Controls.size(), 1u);
    EXPECT_EQ(read.m_Controls.begin()->second.m_Text, text);

    const std::size_t control = widest(2, 1).size() - one.size();
    const std::size_t record = widest(1, 2).size() - one.size();
    EXPECT_GE(control, 6 * 12 + 2 * text.size());  // the widest line is no narrower than its parts
    // The three counts are written with more digits than "1".
    const std::size_t counts = 2 * (std::to_string(ZCSimScenes::kMaxSnapshotControls).size() - 1) +
                               std::to_string(ZCSimScenes::kMaxSnapshotRouting).size() - 1;
    const unsigned long long largest = one.size() + counts + (ZCSimScenes::kMaxSnapshotControls - 1) * control +
                                       (ZCSimScenes::kMaxSnapshotRouting - 1) * record;
    EXPECT_LE(largest, ZCSimScenesFile::kMaxSnapshotBytes);
}

// A snapshot file that is not as the console writes it is refused with its file, line and column,
// and the snapshot read into is left as it was.
TEST_F(SimSnapshotFile, ADamagedSnapshotIsRefusedWithItsPlace)
{
    const std::string head = "kq4-snapshot 1\n";
    const std::string one = "0 0 7 -1 -1 11 1 \n";
    const struct
    {
        const char* m_Name;
        std::string m_Text;
        std::string m_Why;
    } cases[] = {
        {"empty", "", ":1:1: expected \"kq4-snapshot 1\", found the end of the file"},
        {"another format", "simscenes: 2\n", ":1:1: expected \"kq4-snapshot 1\" on a line of its own"},
        {"no end", head + "controls 1\n" + one,
         ":4:1: expected \"stems <count>\", \"routing <count>\" or \"end\", found the end of the file"},
        {"no end after the stems", head + "controls 1\n0 0 0 -1 -1 8 6 \nstems 1\n0 0 0 -1 -1 8 112\n",
         ":6:1: expected \"routing <count>\" or \"end\", found the end of the file"},
        {"a layout of a control not listed", head + "controls 1\n" + one + "stems 1\n0 0 0 -1 -1 8 112\nend\n",
         ":5:1: the layout of control [0, 0, 0, -1, -1, 8], which the snapshot does not list"},
        {"more layouts than controls", head + "controls 1\n" + one + "stems 2\n",
         ":4:7: 2 are more than the 1 controls the snapshot lists"},
        {"a layout that is no number", head + "controls 1\n0 0 0 -1 -1 8 2 \nstems 1\n0 0 0 -1 -1 8 wide\nend\n",
         ":5:15: the layout wide is not one a width of 2 channels can have: 101"},
        // One width's layout twice: the last would win without a word, where a control twice is refused.
        {"a layout given twice",
         head + "controls 2\n0 0 0 -1 -1 8 6 \n0 1 0 -1 -1 8 6 \nstems 2\n0 0 0 -1 -1 8 112\n0 0 0 -1 -1 8 123\nend\n",
         ":7:1: the layout of control [0, 0, 0, -1, -1, 8] is given twice (first on line 6)"},
        {"layouts out of order",
         head + "controls 2\n0 0 0 -1 -1 8 6 \n0 1 0 -1 -1 8 6 \nstems 2\n0 1 0 -1 -1 8 112\n0 0 0 -1 -1 8 123\nend\n",
         ":7:1: the layout of control [0, 0, 0, -1, -1, 8] comes after one it should precede: the layouts are not in "
         "order"},
        {"fewer controls than counted", head + "controls 2\n" + one + "end\n", ":4:1: expected a number and a space"},
        {"cut short in a control", head + "controls 1\n0 0 7 -1",
         ":3:1: the file ends in this line, before its line feed"},
        {"fewer lines than counted", head + "controls 2\n" + one,
         ":4:1: expected 2 controls, found the end of the file"},
        {"more controls than a scene holds", head + "controls 131076\n",
         ":2:10: 131076 are more than the 131075 a scene holds"},
        {"a count with a sign", head + "controls +1\n" + one + "end\n", ":2:10: expected a count"},
        {"a control twice", head + "controls 2\n" + one + "0 0 7 -1 -1 11 0 x\nend\n",
         ":4:1: control [0, 0, 7, -1, -1, 11] is given twice (first on line 3)"},
        {"out of order", head + "controls 2\n0 1 7 -1 -1 11 1 \n" + one + "end\n",
         ":4:1: control [0, 0, 7, -1, -1, 11] comes after a control it should precede: the controls are not in order"},
        {"a number past its type", head + "controls 1\n0 0 7 -1 -1 2147483648 1 \nend\n",
         ":3:13: expected a number and a space"},
        {"a value that is no number", head + "controls 1\n0 0 7 -1 -1 11 one \nend\n", ":3:16: expected a value"},
        {"a value past a double", head + "controls 1\n0 0 7 -1 -1 11 1e999 \nend\n", ":3:16: expected a value"},
        {"no text", head + "controls 1\n0 0 7 -1 -1 11 1\nend\n", ":3:16: expected a value and a space"},
        {"an unknown escape", head + "controls 1\n0 0 7 -1 -1 11 1 a\\tb\nend\n",
         ":3:19: a backslash that starts none of \\\\, \\n and \\r"},
        {"a text that is not UTF-8", head + "controls 1\n0 0 7 -1 -1 11 1 Caf\xe9\nend\n",
         ":3:18: the text is not UTF-8 text; a save would not keep its bytes as they are"},
        {"a routing record cut short", head + "controls 0\nrouting 1\n00ff\nend\n",
         ":4:1: expected the " + std::to_string(2 * sizeof(ZSDeviceChannelAssignmentPair)) +
             " hexadecimal digits of a routing record"},
        {"text after the end", head + "controls 0\nend\nmore\n", ":4:1: text after the end of the snapshot"},
        {"an end without its line feed", head + "controls 0\nend", ":3:1: expected \"end\" on a line of its own"},
    };
    const std::string path = m_Folder + "/0123456789abcdef.snap";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.m_Text;
        ZSSimSnapshot read;
        read.m_Controls[{1, 2, 3, 4, 5, 6}] = {0.5, "before"};
        std::string why;
        EXPECT_EQ(ZCSimScenesFile::ReadSnapshot(path, read, why), ZCSimScenesFile::kDamaged);
        EXPECT_EQ(why, path + c.m_Why);
        ASSERT_EQ(read.m_Controls.size(), 1u);
        EXPECT_EQ(read.m_Controls.begin()->second.m_Text, "before");
    }
    std::string why;
    ZSSimSnapshot read;
    EXPECT_EQ(ZCSimScenesFile::ReadSnapshot(m_Folder + "/missing.snap", read, why), -1002);
    EXPECT_EQ(why, m_Folder + "/missing.snap: the file is missing");
}

// The list gives back every scene as it was written: texts with the line format's own characters,
// remote ids and locks, scopes with each of their lists, a scene without a snapshot, the hot slots,
// the recalled scene and the recall-safe lists.
TEST_F(SimSnapshotFile, TheSceneListComesBackAsItWasWritten)
{
    ZSSimSceneState state;
    const std::vector<std::string> texts = {"", "line\nfeed\r and back\\slash", "Caf\xc3\xa9 end", "scene 1 0 -"};
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        ZSSimScene scene;
        scene.m_Name = texts[i];
        scene.m_Note = texts[(i + 1) % texts.size()];
        scene.m_RemoteID = i == 0 ? INT32_MIN : static_cast<int32_t>(i);
        scene.m_bLocked = i % 2 == 1;
        if (i != 2)
            scene.m_pSnapshot = ZSSimSnapshotSlot::Make(ZSSimSnapshot());
        scene.m_Scope.m_bRouting = i == 1;
        for (std::size_t c = 0; c < i; ++c)
            scene.m_Scope.m_Cids.push_back({12, static_cast<int32_t>(c), -1, -1, -1, -1});
        if (i == 3)
        {
            tqMixerNS::ZSScopeRoutingEntry entry{};
            entry.m_SourceIndex = 3;
            entry.m_DestinationIndex = 7;
            scene.m_Scope.m_RoutingEntries = {entry, entry};
            scene.m_Scope.m_Pars = {4019, -1};
        }
        state.m_Scenes.push_back(scene);
    }
    state.m_Recalled = 3;
    state.m_Hot = {{3, -1, 0, 1, 2, -1, -1, 3}};
    state.m_RecallSafe.m_Cids = {{0, 31, -1, -1, -1, -1}};
    state.m_RecallSafe.m_Pars = {4019};
    const std::string path = m_Folder + "/scenes.yaml";
    ASSERT_EQ(SimState_Write(path, ZCSimScenesFile::Render(state), ZCSimScenesFile::kMaxStateBytes), "");
    ZSSimSceneState read;
    std::vector<std::string> errors;
    ASSERT_EQ(ZCSimScenesFile::Load(path, read, errors), 0) << ::testing::PrintToString(errors);
    ASSERT_EQ(read.m_Scenes.size(), state.m_Scenes.size());
    for (std::size_t i = 0; i < state.m_Scenes.size(); ++i)
    {
        SCOPED_TRACE(i);
        const ZSSimScene& a = state.m_Scenes[i];
        const ZSSimScene& b = read.m_Scenes[i];
        EXPECT_EQ(b.m_Name, a.m_Name);
        EXPECT_EQ(b.m_Note, a.m_Note);
        EXPECT_EQ(b.m_RemoteID, a.m_RemoteID);
        EXPECT_EQ(b.m_bLocked, a.m_bLocked);
        ASSERT_EQ(static_cast<bool>(b.m_pSnapshot), static_cast<bool>(a.m_pSnapshot));
        if (a.m_pSnapshot)
        {
            EXPECT_EQ(b.m_pSnapshot->m_Id, a.m_pSnapshot->m_Id);
        }
        EXPECT_EQ(b.m_Scope.m_bRouting, a.m_Scope.m_bRouting);
        EXPECT_EQ(b.m_Scope.m_Cids, a.m_Scope.m_Cids);
        EXPECT_EQ(b.m_Scope.m_Pars, a.m_Scope.m_Pars);
        ASSERT_EQ(b.m_Scope.m_RoutingEntries.size(), a.m_Scope.m_RoutingEntries.size());
        for (std::size_t e = 0; e < a.m_Scope.m_RoutingEntries.size(); ++e)
            EXPECT_EQ(std::memcmp(&b.m_Scope.m_RoutingEntries[e], &a.m_Scope.m_RoutingEntries[e],
                                  sizeof a.m_Scope.m_RoutingEntries[e]),
                      0);
    }
    EXPECT_EQ(read.m_Recalled, 3);
    EXPECT_EQ(read.m_Hot, state.m_Hot);
    EXPECT_EQ(read.m_RecallSafe.m_Cids, state.m_RecallSafe.m_Cids);
    EXPECT_EQ(read.m_RecallSafe.m_Pars, state.m_RecallSafe.m_Pars);
}

namespace {

// A file's text as an editor may save it: a UTF-8 byte-order mark before it, each line ended by a
// carriage return and a line feed.
std::string AsEdited(const std::string& text, bool mark, bool crlf)
{
    std::string out = mark ? "\xEF\xBB\xBF" : "";
    for (char c : text)
    {
        if (c == '\n' && crlf)
            out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

// A list or a snapshot edited by hand and saved by an editor that puts a byte-order mark before it,
// ends its lines with a carriage return and a line feed, or both, reads as the console wrote it, as
// the console's other state files do; texts that hold carriage returns of their own keep them. A
// refusal in such a file names the line and the column the editor shows (the mark takes none).
TEST_F(SimSnapshotFile, AListOrASnapshotSavedWithAByteOrderMarkOrCrLfLineEndsReadsAsWritten)
{
    ZSSimSceneState state;
    for (const char* name : {"Opener", "Encore\r\n"})
    {
        ZSSimScene scene;
        scene.m_Name = name;
        scene.m_Note = "doors\r\n19:00";
        scene.m_pSnapshot = ZSSimSnapshotSlot::Make(ZSSimSnapshot());
        scene.m_Scope.m_Cids.push_back({12, 1, -1, -1, -1, -1});
        state.m_Scenes.push_back(scene);
    }
    state.m_Recalled = 1;
    state.m_Hot = {{1, -1, 0, -1, -1, -1, -1, -1}};
    state.m_RecallSafe.m_Cids = {{0, 31, -1, -1, -1, -1}};
    ZSSimSnapshot snapshot;
    snapshot.m_Controls[{0, 0, 7, -1, -1, 11}] = {0.5, "line\r\n"};
    snapshot.m_Controls[{0, 1, 7, -1, -1, 11}] = {-1.25, ""};
    snapshot.m_bHoldsRouting = true;
    snapshot.m_Routing.push_back(RoutingRecord(3));

    const std::string list = m_Folder + "/scenes.yaml";
    const std::string snap = m_Folder + "/0123456789abcdef.snap";
    const struct
    {
        const char* m_Name;
        bool m_bMark;
        bool m_bCrLf;
    } edits[] = {{"a byte-order mark", true, false}, {"CR LF line ends", false, true}, {"both", true, true}};
    for (const auto& e : edits)
    {
        SCOPED_TRACE(e.m_Name);
        std::ofstream(list, std::ios::binary | std::ios::trunc)
            << AsEdited(ZCSimScenesFile::Render(state), e.m_bMark, e.m_bCrLf);
        ZSSimSceneState read;
        std::vector<std::string> errors;
        ASSERT_EQ(ZCSimScenesFile::Load(list, read, errors), 0) << ::testing::PrintToString(errors);
        ASSERT_EQ(read.m_Scenes.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(read.m_Scenes[i].m_Name, state.m_Scenes[i].m_Name);
            EXPECT_EQ(read.m_Scenes[i].m_Note, state.m_Scenes[i].m_Note);
            ASSERT_TRUE(read.m_Scenes[i].m_pSnapshot);
            EXPECT_EQ(read.m_Scenes[i].m_pSnapshot->m_Id, state.m_Scenes[i].m_pSnapshot->m_Id);
            EXPECT_EQ(read.m_Scenes[i].m_Scope.m_Cids, state.m_Scenes[i].m_Scope.m_Cids);
        }
        EXPECT_EQ(read.m_Recalled, 1);
        EXPECT_EQ(read.m_Hot, state.m_Hot);
        EXPECT_EQ(read.m_RecallSafe.m_Cids, state.m_RecallSafe.m_Cids);

        std::ofstream(snap, std::ios::binary | std::ios::trunc)
            << AsEdited(ZCSimScenesFile::RenderSnapshot(snapshot), e.m_bMark, e.m_bCrLf);
        ZSSimSnapshot readSnapshot;
        std::string why;
        ASSERT_EQ(ZCSimScenesFile::ReadSnapshot(snap, readSnapshot, why), 0) << why;
        EXPECT_TRUE(SameSnapshot(readSnapshot, snapshot));
    }

    const struct
    {
        const char* m_Name;
        const std::string& m_Path;
        std::string m_Text;
        std::string m_Why;
    } refused[] = {
        {"the list's second line", list, AsEdited("kq4-scenes 1\nscenes x\n", true, true),
         ":2:8: expected 1 number and the end of the line"},
        {"the snapshot's first line", snap, AsEdited("kq4-snapshot 2\n", true, true),
         ":1:1: expected \"kq4-snapshot 1\" on a line of its own"},
        {"a value", snap, AsEdited("kq4-snapshot 1\ncontrols 1\n0 0 7 -1 -1 11 one \nend\n", true, true),
         ":3:16: expected a value"},
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.m_Name);
        std::ofstream(r.m_Path, std::ios::binary | std::ios::trunc) << r.m_Text;
        std::string why;
        if (&r.m_Path == &list)
        {
            ZSSimSceneState read;
            std::vector<std::string> errors;
            EXPECT_EQ(ZCSimScenesFile::Load(list, read, errors), ZCSimScenesFile::kDamaged);
            why = errors.empty() ? std::string() : errors.front();
        }
        else
        {
            ZSSimSnapshot read;
            EXPECT_EQ(ZCSimScenesFile::ReadSnapshot(snap, read, why), ZCSimScenesFile::kDamaged);
        }
        EXPECT_EQ(why, r.m_Path + r.m_Why);
    }
}

// A list that is not as the console writes it is refused with its file, line and column, and the
// state read into is left as it was.
TEST_F(SimSnapshotFile, ADamagedSceneListIsRefusedWithItsPlace)
{
    const std::string head = "kq4-scenes 1\nscenes 1\nrecalled 0\nhot 0 -1 -1 -1 -1 -1 -1 -1\n";
    const std::string scope = "scope 0 0 0 0\n";
    const std::string safe = "safe 0 0 0 0\nend\n";
    const struct
    {
        const char* m_Name;
        std::string m_Text;
        std::string m_Why;
    } cases[] = {
        {"more scenes than a console holds", "kq4-scenes 1\nscenes 1001\n",
         ":2:8: 1001 scenes are more than the 1000 a console holds"},
        {"a recalled scene past the list", "kq4-scenes 1\nscenes 1\nrecalled 1\n",
         ":3:10: 1 is not a scene of the list"},
        {"a hot slot past the list", "kq4-scenes 1\nscenes 0\nrecalled -1\nhot 0 -1 -1 -1 -1 -1 -1 -1\n",
         ":4:1: 0 is not a scene of the list"},
        {"a snapshot id that names another file", head + "scene -1 0 ../../etc/passwd\n",
         ":5:12: expected the id of a snapshot (16 hexadecimal digits in lower case) or \"-\""},
        {"a lock that is no flag", head + "scene -1 2 -\n", ":5:10: the lock is 0 or 1"},
        {"a name that is not UTF-8", head + "scene -1 0 -\nname Caf\xe9\n",
         ":6:6: the text is not UTF-8 text; a save would not keep its bytes as they are"},
        {"a scope's control twice",
         head + "scene -1 0 -\nname A\nnote \nscope 0 2 0 0\n12 -1 -1 -1 -1 -1\n12 -1 -1 -1 -1 -1\n" + safe,
         ":10:1: control [12, -1, -1, -1, -1, -1] is given twice (first on line 9)"},
        {"a scope's parameter twice", head + "scene -1 0 -\nname A\nnote \nscope 0 0 0 2\n4019\n4019\n" + safe,
         ":10:1: parameter 4019 is given twice (first on line 9)"},
        {"a scope past its bound", head + "scene -1 0 -\nname A\nnote \nscope 0 2049 0 0\n",
         ":8:7: a scope holds at most 2048 entries of each list"},
        {"fewer scenes than counted", head + "safe 0 0 0 0\nend\n", ":5:1: expected \"scene ...\""},
        {"text after the end", head + "scene -1 0 -\nname A\nnote \n" + scope + safe + "more\n",
         ":11:1: text after the end of the scene list"},
        {"cut short", head + "scene -1 0 -\nname A", ":6:1: the file ends in this line, before its line feed"},
    };
    const std::string path = m_Folder + "/scenes.yaml";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.m_Text;
        ZSSimSceneState read;
        read.m_Recalled = 7;
        std::vector<std::string> errors;
        EXPECT_EQ(ZCSimScenesFile::Load(path, read, errors), ZCSimScenesFile::kDamaged);
        EXPECT_EQ(errors, std::vector<std::string>{path + c.m_Why});
        EXPECT_EQ(read.m_Recalled, 7);
    }
}

namespace {

// Records the order of the renames that put files in place.
class ZCRenameOrder : public ZISimFileCalls
{
public:
    int Rename(const char* from, const char* to) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Renamed.push_back(SimFile_LeafOf(to));
        if (m_FailAt == SimFile_LeafOf(to))
        {
            errno = ENOSPC;
            return -1;
        }
        return ::rename(from, to);
    }
    std::vector<std::string> m_Renamed;
    std::string m_FailAt;
    std::mutex m_Mutex;
};

}  // namespace

// A write puts each new snapshot in place before the list that names it, so a kill at any moment
// leaves a list whose snapshots are all there; a write that fails at the list leaves the last list
// as it was, and the next write goes on from there and removes what no list names.
TEST_F(SimSnapshotFile, AWritePutsTheSnapshotsInPlaceBeforeTheListThatNamesThem)
{
    const std::string path = m_Folder + "/scenes.yaml";
    ZSSimSceneState state;
    for (int i = 0; i < 3; ++i)
    {
        ZSSimSnapshot snapshot;
        snapshot.m_Controls[{0, i, 7, -1, -1, 11}] = {0.25 * i, "s" + std::to_string(i)};
        ZSSimScene scene;
        scene.m_Name = "S" + std::to_string(i);
        scene.m_pSnapshot = ZSSimSnapshotSlot::Make(snapshot);
        state.m_Scenes.push_back(scene);
    }
    state.m_Scenes.push_back(state.m_Scenes[1]);  // a pasted copy shares its snapshot
    const auto writeOf = [](const ZSSimSceneState& s) {
        ZSSimScenesWrite write;
        write.m_State = s;
        for (const ZSSimScene& scene : s.m_Scenes)
            write.m_Slots.emplace_back(scene.m_pSnapshot, scene.m_pSnapshot->m_pData);
        return write;
    };
    ZCRenameOrder order;
    ZISimFileCalls* previous = SimFile_SetCalls(&order);
    std::string error;
    EXPECT_EQ(ZCSimScenesFile::Save(path, writeOf(state), error), 0) << error;
    ASSERT_EQ(order.m_Renamed.size(), 4u) << ::testing::PrintToString(order.m_Renamed);
    EXPECT_EQ(order.m_Renamed.back(), "scenes.yaml");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(order.m_Renamed[static_cast<std::size_t>(i)],
                  state.m_Scenes[static_cast<std::size_t>(i)].m_pSnapshot->m_Id + ".snap");

    // Scene 0 stored anew; the list's write fails as a full disk fails it.
    ZSSimSceneState next = state;
    const std::string oldId = next.m_Scenes[0].m_pSnapshot->m_Id;
    next.m_Scenes[0].m_pSnapshot = ZSSimSnapshotSlot::Make(ZSSimSnapshot());
    const std::string newId = next.m_Scenes[0].m_pSnapshot->m_Id;
    order.m_Renamed.clear();
    order.m_FailAt = "scenes.yaml";
    EXPECT_NE(ZCSimScenesFile::Save(path, writeOf(next), error), 0);
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(order.m_Renamed, (std::vector<std::string>{newId + ".snap", "scenes.yaml"}));
    ZSSimSceneState read;
    std::vector<std::string> errors;
    ASSERT_EQ(ZCSimScenesFile::Load(path, read, errors), 0) << ::testing::PrintToString(errors);
    ASSERT_EQ(read.m_Scenes.size(), 4u);
    EXPECT_EQ(read.m_Scenes[0].m_pSnapshot->m_Id, oldId);
    for (const ZSSimScene& scene : read.m_Scenes)
    {
        ZSSimSnapshot snapshot;
        std::string why;
        EXPECT_EQ(
            ZCSimScenesFile::ReadSnapshot(ZCSimScenesFile::SnapshotPath(path, scene.m_pSnapshot->m_Id), snapshot, why),
            0)
            << why;
    }

    // The next write lands, and the snapshot no list names any more is gone.
    order.m_FailAt.clear();
    EXPECT_EQ(ZCSimScenesFile::Save(path, writeOf(next), error), 0) << error;
    SimFile_SetCalls(previous);
    ZSSimSnapshot gone;
    std::string why;
    EXPECT_EQ(ZCSimScenesFile::ReadSnapshot(ZCSimScenesFile::SnapshotPath(path, oldId), gone, why), -1002);
    ASSERT_EQ(ZCSimScenesFile::Load(path, read, errors), 0) << ::testing::PrintToString(errors);
    EXPECT_EQ(read.m_Scenes[0].m_pSnapshot->m_Id, newId);
}

// The writer of the scenes tries a failed write again after its interval until it lands, and tells
// the failure once, whatever each failure says; a write that failed is tried a last time at the
// stop.
TEST(SimScenesWriter, AFailedWriteIsTriedAgainUntilItLandsAndToldOnce)
{
    std::mutex mutex;
    std::vector<std::string> told;
    int tries = 0;
    bool fixed = false;
    ZCSimFileWriter writer;
    writer.SetTellUnwritten([&](const std::string&, const std::string& error) {
        std::lock_guard<std::mutex> lock(mutex);
        told.push_back(error);
    });
    const auto write = [&](std::string& error) {
        std::lock_guard<std::mutex> lock(mutex);
        ++tries;
        if (fixed || tries >= 4)
            return 0;
        error = "the scenes would take " + std::to_string(tries) + " bytes";
        return -1006;
    };
    writer.SetRetryInterval(std::chrono::milliseconds(1));
    writer.Save("scenes", write);
    ASSERT_TRUE(writer.WaitLanded(std::chrono::seconds(10)));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(tries, 4);
        EXPECT_EQ(told, std::vector<std::string>{"the scenes would take 1 bytes"});
    }

    // Tried again only at the stop: a retry far off, and the disk back before it comes.
    writer.SetRetryInterval(std::chrono::hours(1));
    {
        std::lock_guard<std::mutex> lock(mutex);
        tries = 0;
    }
    writer.Save("scenes", write);
    ASSERT_TRUE(writer.WaitIdle(std::chrono::seconds(10)));
    EXPECT_FALSE(writer.WaitLanded(std::chrono::milliseconds(0)));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(tries, 1);
        EXPECT_EQ(told.size(), 2u) << "a failure after a write that landed is told again";
        fixed = true;
    }
    writer.Stop();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(tries, 2);
}

// A scene whose snapshot cannot be read is named in the notice, whole when it fits: a name too long
// for the notice's text (one character of 10,000 accents, many plain letters) is cut in whole
// characters and marked, and the reason with its file and place comes whole after it, where the
// notice's own cut at its end would have left only "Scene 1 (".
TEST(SimSceneRefusal, ANameTooLongForTheNoticeIsCutNeverTheReason)
{
    const std::string why =
        "/home/user/data/scenes.snapshots/00000000deadbeef.snap:4:1: control [0, 0, 7] is given twice";
    const std::string tail = ") could not be read, so it was not recalled: " + why +
                             ". Its name and settings are kept; store it again to give it a snapshot.";
    std::string accents = "a";
    for (int i = 0; i < 10000; ++i)
        accents += "\xcc\x81";  // U+0301
    const std::string letters(2000, 'x');
    const struct
    {
        const char* what;
        int scene;
        std::string name;
        std::string shown;  // the name as the notice shows it
    } cases[] = {
        {"a name that fits", 2, "Encore", "Encore"},
        {"one character longer than the notice", 0, accents, "\u2026"},
        {"many plain letters", 0, letters, std::string(1023 - 9 - 3 - tail.size(), 'x') + "\u2026"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string text = ZCSimScenes::UnreadSnapshotRefusal(c.scene, c.name, why);
        EXPECT_EQ(text, "Scene " + std::to_string(c.scene + 1) + " (" + c.shown + tail);
        // The notice carries it whole.
        ZSMixerMsg notice;
        notice.m_MsgText = text.c_str();
        EXPECT_EQ(std::string(notice.m_MsgText.c_str()), text);
    }
}
