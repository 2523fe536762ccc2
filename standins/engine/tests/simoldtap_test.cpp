// A file written before a strip's tap was kept where the patch grid follows it (the output's tap
// control) holds the tap at the delay section's control 9. Every reader of such a file (the current
// state, a session, a scene's snapshot, a preset file) reads that entry as the strip's tap, unless
// the file gives the tap at its own place too, which then wins; no entry is left at the old place
// to be written back there.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "simreadertestsupport.h"
#include "zcsimpresets.h"
#include "zcsimrouting.h"
#include "zcsimscenesfile.h"
#include "zcsimsessions.h"

namespace {

using ZTKey = ZCSimControlStore::ZTKey;
using ZTControls = std::vector<std::pair<ZTKey, double>>;
// What a reader kept of a file's controls, by key; the error when it refused the file.
using ZTKept = std::map<ZTKey, double>;

ZTKey OldTap(int32_t type, int32_t index)
{
    return {type, index, 10, -1, -1, 9};
}

ZTKey Tap(int32_t type, int32_t index)
{
    return ZCSimRouting::TapKey(type, index);
}

std::string SessionText(const ZTControls& controls, const std::string& tail)
{
    std::string text = "qrv: 2\nproduct: KQ4\nnote: \"\"\nconfig: {inputs: 32}\ncontrols:\n";
    for (const auto& [key, value] : controls)
        text += "  - [" + SimReaderTest_Ids(key, 0, ", ") + ", " + std::to_string(value) + ", \"\"]\n";
    return text + "routing: []\n" + tail;
}

// A session's list, read with one control twice, would load the last and write both back.
int KeptOf(int read, const ZSSimSessionFile& file, ZTKept& kept, std::string& error)
{
    for (const auto& [key, entry] : file.m_Controls)
        if (!kept.emplace(key, entry.m_Value).second)
            return error = "read with a control twice", -1;
    return read;
}

struct ZSOldFileReader
{
    const char* m_Name;
    std::function<int(const std::string& folder, const ZTControls& controls, ZTKept& kept, std::string& error)> m_Read;
};

int OldReadState(const std::string& folder, const ZTControls& controls, ZTKept& kept, std::string& error)
{
    ZCSimSessions sessions;
    sessions.Start(folder, 32);
    std::ofstream(sessions.StatePath()) << SessionText(controls, "state: {session: '', dirty: false}\n");
    ZSSimSessionFile file;
    return KeptOf(sessions.ReadState(file, error), file, kept, error);
}

int OldReadSession(const std::string& folder, const ZTControls& controls, ZTKept& kept, std::string& error)
{
    const std::string path = folder + "/Old.qrv";
    std::ofstream(path) << SessionText(controls, "");
    ZSSimSessionFile file;
    return KeptOf(ZCSimSessions::ReadFile(path, file, error), file, kept, error);
}

// The snapshot's writer lists the controls in the store's order.
int OldReadSnapshot(const std::string& folder, const ZTControls& controls, ZTKept& kept, std::string& error)
{
    ZTControls sorted = controls;
    std::sort(sorted.begin(), sorted.end());
    std::string text = "kq4-snapshot 1\ncontrols " + std::to_string(sorted.size()) + "\n";
    for (const auto& [key, value] : sorted)
        text += SimReaderTest_Ids(key, 0, " ") + " " + std::to_string(value) + " \n";
    const std::string path = folder + "/0123456789abcdef.snap";
    std::ofstream(path) << text + "end\n";
    ZSSimSnapshot snapshot;
    const int read = ZCSimScenesFile::ReadSnapshot(path, snapshot, error);
    for (const auto& [key, entry] : snapshot.m_Controls)
        kept[key] = entry.m_Value;
    return read;
}

// One preset a strip, in the order the strips first come; the preset's controls kept at the ids of
// its strip.
int OldReadPresets(const std::string& folder, const ZTControls& controls, ZTKept& kept, std::string& error)
{
    std::vector<std::pair<int32_t, int32_t>> strips;
    for (const auto& control : controls)
        if (std::find(strips.begin(), strips.end(), std::make_pair(control.first[0], control.first[1])) == strips.end())
            strips.emplace_back(control.first[0], control.first[1]);
    std::string text = "xps: 1\npresets:\n";
    for (const auto& strip : strips)
    {
        text += "- name: Strip " + std::to_string(strip.first) + " " + std::to_string(strip.second) + "\n  controls:\n";
        for (const auto& [key, value] : controls)
            if (std::make_pair(key[0], key[1]) == strip)
                text += "  - {at: [" + SimReaderTest_Ids(key, 2, ", ") + "], value: " + std::to_string(value) + "}\n";
    }
    const std::string path = folder + "/Old.xps";
    std::ofstream(path) << text;
    std::vector<ZSSimPreset> presets;
    const int read = ZCSimPresets::ReadFile(path, presets, error);
    for (std::size_t i = 0; i < presets.size() && i < strips.size(); ++i)
        for (const auto& [at, entry] : presets[i].m_Controls)
            kept[{strips[i].first, strips[i].second, at[0], at[1], at[2], at[3]}] = entry.m_Value;
    return read;
}

const ZSOldFileReader kOldTapReaders[] = {
    {"the current state", OldReadState},
    {"a session", OldReadSession},
    {"a scene's snapshot", OldReadSnapshot},
    {"a preset file", OldReadPresets},
};

using SimOldTap = ZCSimFolderTest;

const ZTKey kOldTapFader{0, 3, 7, 0, -1, 0};
const ZTKey kLatency{0, 3, 10, -1, -1, 6};
const ZTKey kDelayUnit{0, 3, 10, -1, -1, 8};

}  // namespace

// The tap's values are the same at both places (0 input, 1 pre, 2 post, 3 post-pan): an old entry
// is taken as it is, post-pan and input (the first and last there are) included.
TEST_F(SimOldTap, EveryReaderTakesATapWhereAnOlderFileHoldsItAndWritesNoneThere)
{
    const struct
    {
        const char* m_What;
        ZTControls m_File;
        ZTKept m_Kept;
    } cases[] = {
        {"an old tap alone, at post-pan", {{OldTap(0, 3), 3}}, {{Tap(0, 3), 3}}},
        {"an old tap at input", {{OldTap(0, 3), 0}}, {{Tap(0, 3), 0}}},
        {"an old tap after a newer one", {{Tap(0, 3), 1}, {OldTap(0, 3), 3}}, {{Tap(0, 3), 1}}},
        {"an old tap before a newer one", {{OldTap(0, 3), 3}, {Tap(0, 3), 1}}, {{Tap(0, 3), 1}}},
        {"a strip with both and a strip with the old one only",
         {{OldTap(0, 3), 3}, {Tap(0, 3), 1}, {OldTap(2, 1), 0}},
         {{Tap(0, 3), 1}, {Tap(2, 1), 0}}},
        {"the delay's other controls stay where they are",
         {{kOldTapFader, 0.5}, {kLatency, 1}, {OldTap(0, 3), 3}, {kDelayUnit, 2}, {{0, 3, 10, 0, -1, 9}, 1}},
         {{kOldTapFader, 0.5}, {kLatency, 1}, {Tap(0, 3), 3}, {kDelayUnit, 2}, {{0, 3, 10, 0, -1, 9}, 1}}},
    };
    for (const ZSOldFileReader& reader : kOldTapReaders)
    {
        SCOPED_TRACE(reader.m_Name);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.m_What);
            ZTKept kept;
            std::string error;
            EXPECT_EQ(reader.m_Read(m_Folder, c.m_File, kept, error), 0) << error;
            EXPECT_EQ(kept, c.m_Kept);
        }
    }
}
