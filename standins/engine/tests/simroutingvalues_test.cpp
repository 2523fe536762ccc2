// A strip's width and tap in every file that carries controls: the current state, a session, a
// preset file, a scene's snapshot and a scene state of the first version (its snapshots inline).
// One rule (ZCSimRouting::WhyNotValue) decides for every reader what the store takes: a width of a
// whole number of channels from one to the widest layout's, a tap of input, pre, post or post-pan,
// at its place or where older files kept it. A value past it refuses the file at the value's place,
// in the same words from each reader, where it was taken and dropped on its way into the store.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simreadertestsupport.h"
#include "zcsimpresets.h"
#include "zcsimrouting.h"
#include "zcsimscenesfile.h"
#include "zcsimsessions.h"

// A namespace of its own: a unity batch compiles this file beside the layout test, whose readers
// and keys have the same names.
namespace routingvalues {

using ZTKey = ZCSimControlStore::ZTKey;

// What a reader made of a file holding one control as its second: 0 and the value it keeps at the
// control's key (the tap's own place for a tap the file gives at the old one), or its refusal.
struct ZSValueRead
{
    int m_Result = 0;
    bool m_bKept = false;
    double m_Kept = 0;
    std::string m_Error;
    // The refusal the rule's reason gives at the value's place in the file.
    std::string m_Expected;
};

// "<file>:<line>:<column>: <path><reason>", the value at `column` (1-based) of the text's line that
// starts at `lineStart`.
std::string RefusalAt(const std::string& file, const std::string& text, std::size_t lineStart, std::size_t column,
                      const std::string& path, const std::string& reason)
{
    const auto line = std::count(text.begin(), text.begin() + static_cast<long>(lineStart), '\n') + 1;
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + path + reason;
}

// The key the console keeps a control at once read: a tap at the old place is the strip's tap.
ZTKey KeptAt(const ZTKey& key)
{
    return key[2] == 10 && key[3] == -1 && key[4] == -1 && key[5] == 9 ? ZCSimRouting::TapKey(key[0], key[1]) : key;
}

struct ZSValueReader
{
    const char* m_Name;
    std::function<ZSValueRead(const std::string& folder, const ZTKey& key, const std::string& value,
                              const std::string& reason)>
        m_Read;
};

std::string SessionText(const std::string& line, const std::string& tail)
{
    return "qrv: 2\nproduct: KQ4\nnote: \"\"\nconfig: {inputs: 32}\ncontrols:\n  - [0, 9, 7, 0, -1, 0, 0.5, \"\"]\n" +
           line + "\nrouting: []\n" + tail;
}

// A session's line of the control, and the place of its value.
std::string SessionLine(const ZTKey& key, const std::string& value, std::size_t& column)
{
    const std::string head = "  - [" + SimReaderTest_Ids(key, 0, ", ") + ", ";
    column = head.size() + 1;
    return head + value + ", \"\"]";
}

void KeptOf(const std::vector<std::pair<ZTKey, ZCSimControlStore::ZSEntry>>& controls, const ZTKey& key,
            ZSValueRead& read)
{
    for (const auto& control : controls)
        if (control.first == KeptAt(key))
            read.m_bKept = true, read.m_Kept = control.second.m_Value;
}

ZSValueRead ReadState(const std::string& folder, const ZTKey& key, const std::string& value, const std::string& reason)
{
    ZCSimSessions sessions;
    sessions.Start(folder, 32);
    std::size_t column = 0;
    const std::string line = SessionLine(key, value, column);
    const std::string text = SessionText(line, "state: {session: '', dirty: false}\n");
    std::ofstream(sessions.StatePath()) << text;
    ZSSimSessionFile file;
    ZSValueRead read;
    read.m_Result = sessions.ReadState(file, read.m_Error);
    KeptOf(file.m_Controls, key, read);
    read.m_Expected = RefusalAt("CurrentKQ4.dat", text, text.find(line), column, "controls[1]: ", reason);
    return read;
}

ZSValueRead ReadSession(const std::string& folder, const ZTKey& key, const std::string& value,
                        const std::string& reason)
{
    std::size_t column = 0;
    const std::string line = SessionLine(key, value, column);
    const std::string text = SessionText(line, "");
    std::ofstream(folder + "/Values.qrv") << text;
    ZSSimSessionFile file;
    ZSValueRead read;
    read.m_Result = ZCSimSessions::ReadFile(folder + "/Values.qrv", file, read.m_Error);
    KeptOf(file.m_Controls, key, read);
    read.m_Expected = RefusalAt("Values.qrv", text, text.find(line), column, "controls[1]: ", reason);
    return read;
}

ZSValueRead ReadPresets(const std::string&, const ZTKey& key, const std::string& value, const std::string& reason)
{
    const std::string head = "  - {at: [" + SimReaderTest_Ids(key, 2, ", ") + "], value: ";
    const std::string line = head + value + "}";
    const std::string text = "xps: 1\npresets:\n- name: Fine\n  controls:\n  - {at: [7, 0, -1, 0], value: 0.5}\n"
                             "- name: Values\n  controls:\n  - {at: [7, 0, -1, 2], value: 0.5}\n" +
                             line + "\n";
    std::vector<ZSSimPreset> presets;
    ZSValueRead read;
    read.m_Result = ZCSimPresets::ParseFile(text, "Values.xps", presets, read.m_Error);
    const ZTKey kept = KeptAt(key);
    const ZSSimPreset::ZTAt at{kept[2], kept[3], kept[4], kept[5]};
    if (presets.size() == 2 && presets[1].m_Controls.count(at) != 0)
        read.m_bKept = true, read.m_Kept = presets[1].m_Controls.at(at).m_Value;
    read.m_Expected =
        RefusalAt("Values.xps", text, text.find(line), head.size() + 1, "presets[1].controls[1].value: ", reason);
    return read;
}

// The snapshot's writer lists the controls in the store's order: the application's control last.
ZSValueRead ReadSnapshot(const std::string&, const ZTKey& key, const std::string& value, const std::string& reason)
{
    const std::string head = SimReaderTest_Ids(key, 0, " ") + " ";
    const std::string line = head + value + " ";
    const std::string text = "kq4-snapshot 1\ncontrols 2\n" + line + "\n9 0 9 -1 -1 0 1 \nend\n";
    ZSSimSnapshot snapshot;
    ZSValueRead read;
    read.m_Result = ZCSimScenesFile::ParseSnapshot("Values.snap", text, snapshot, read.m_Error);
    if (snapshot.m_Controls.count(KeptAt(key)) != 0)
        read.m_bKept = true, read.m_Kept = snapshot.m_Controls.at(KeptAt(key)).m_Value;
    read.m_Expected = RefusalAt("Values.snap", text, text.find(line), head.size() + 1, "", reason);
    return read;
}

ZSValueRead ReadFirstVersionScenes(const std::string& folder, const ZTKey& key, const std::string& value,
                                   const std::string& reason)
{
    const std::string head = "          - [" + SimReaderTest_Ids(key, 0, ", ") + ", ";
    const std::string line = head + value + ", \"\"]";
    const std::string text = "simscenes: 1\nscenes:\n  list:\n    - name: A\n      snapshot:\n        controls:\n"
                             "          - [0, 9, 7, 0, -1, 0, 0.5, \"\"]\n" +
                             line + "\n";
    const std::string path = folder + "/scenes.yaml";
    std::ofstream(path) << text;
    ZSSimSceneState state;
    std::vector<std::string> errors;
    ZSValueRead read;
    read.m_Result = ZCSimScenesFile::Load(path, state, errors);
    read.m_Error = errors.empty() ? std::string() : errors.front();
    if (state.m_Scenes.size() == 1 && state.m_Scenes[0].m_pSnapshot && state.m_Scenes[0].m_pSnapshot->m_pData)
    {
        const auto& controls = state.m_Scenes[0].m_pSnapshot->m_pData->m_Controls;
        if (controls.count(KeptAt(key)) != 0)
            read.m_bKept = true, read.m_Kept = controls.at(KeptAt(key)).m_Value;
    }
    read.m_Expected =
        RefusalAt(path, text, text.find(line), head.size() + 1, "scenes.list[0].snapshot.controls[1]: ", reason);
    return read;
}

const ZSValueReader kReaders[] = {
    {"the current state", ReadState},
    {"a session", ReadSession},
    {"a preset file", ReadPresets},
    {"a scene's snapshot", ReadSnapshot},
    {"a scene state of the first version", ReadFirstVersionScenes},
};

using SimRoutingValues = ZCSimFolderTest;

const ZTKey kInputWidth{0, 3, 0, -1, -1, 8};
const ZTKey kOutputWidth{2, 1, 7, -1, -1, 0};
const ZTKey kTap{0, 3, 7, -1, -1, 19};
const ZTKey kOldTap{0, 3, 10, -1, -1, 9};
const ZTKey kFader{0, 3, 7, 0, -1, 0};

const char kWidths[] = " is not a whole number of channels from 1 to 8";
const char kTaps[] = " is not one a strip has: 0 input, 1 pre, 2 post or 3 post-pan";

// Every reader takes a width and a tap the console can hold and refuses any other at its place, in
// the rule's words, with nothing of the file taken; every other control takes any number.
TEST_F(SimRoutingValues, EveryReaderRefusesAWidthOrATapTheConsoleCannotHoldAtItsPlace)
{
    const struct
    {
        const char* m_What;
        ZTKey m_Key;
        std::string m_Value;   // as the file gives it
        double m_Kept;         // the value kept, when the file is read
        std::string m_Reason;  // the rule's reason, when it is refused
    } cases[] = {
        {"the widest input", kInputWidth, "8", 8, ""},
        {"a mono output", kOutputWidth, "1", 1, ""},
        {"a tap at input", kTap, "0", 0, ""},
        {"a tap at post-pan where older files kept it", kOldTap, "3", 3, ""},
        {"a fader past any width", kFader, "1e300", 1e300, ""},
        {"a width of no channels", kInputWidth, "0", 0, "the width 0" + std::string(kWidths)},
        {"a width of a fraction of a channel", kOutputWidth, "2.5", 0, "the width 2.5" + std::string(kWidths)},
        {"a width wider than any layout", kInputWidth, "9", 0, "the width 9" + std::string(kWidths)},
        {"a width past every whole number", kOutputWidth, "1e300", 0, "the width 1e+300" + std::string(kWidths)},
        {"a width that is no number", kInputWidth, ".nan", 0, "the width nan" + std::string(kWidths)},
        {"a tap past post-pan", kTap, "7", 0, "the tap 7" + std::string(kTaps)},
        {"a tap far below input", kTap, "-1e9", 0, "the tap -1e+09" + std::string(kTaps)},
        {"a tap that is no number", kTap, ".nan", 0, "the tap nan" + std::string(kTaps)},
        {"a tap between pre and post", kTap, "1.5", 0, "the tap 1.5" + std::string(kTaps)},
        {"a tap past post-pan where older files kept it", kOldTap, "7", 0, "the tap 7" + std::string(kTaps)},
        {"a tap far below input where older files kept it", kOldTap, "-1e9", 0, "the tap -1e+09" + std::string(kTaps)},
        {"a tap that is no number where older files kept it", kOldTap, ".nan", 0, "the tap nan" + std::string(kTaps)},
    };
    for (const ZSValueReader& reader : kReaders)
    {
        SCOPED_TRACE(reader.m_Name);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.m_What);
            const ZSValueRead read = reader.m_Read(m_Folder, c.m_Key, c.m_Value, c.m_Reason);
            if (c.m_Reason.empty())
            {
                EXPECT_EQ(read.m_Result, 0) << read.m_Error;
                EXPECT_TRUE(read.m_bKept);
                EXPECT_EQ(read.m_Kept, c.m_Kept);
            }
            else
            {
                EXPECT_NE(read.m_Result, 0);
                EXPECT_EQ(read.m_Error, read.m_Expected);
                EXPECT_FALSE(read.m_bKept);
            }
        }
    }
}

// What the store takes of a strip's width or tap is what every reader takes: the one rule decides
// both, so a value a reader lets through is never dropped on its way into the store.
TEST(SimRoutingValueRule, TheStoreTakesWhatTheReadersTake)
{
    const double values[] = {-1e9, -1, 0, 0.5, 1, 1.5, 2, 3, 3.5, 4, 7, 8, 9, 1e300, std::nan("")};
    for (const ZTKey& key : {kInputWidth, kOutputWidth, kTap, kOldTap, kFader})
        for (const double value : values)
        {
            SCOPED_TRACE(SimReaderTest_Ids(key, 0, " ") + " at " + std::to_string(value));
            ZCSimControlStore::ZSEntry entry;
            entry.m_Value = value;
            ZCSimControlStore store;
            EXPECT_EQ(store.Put(key, entry), ZCSimRouting::WhyNotValue(key, value).empty());
            EXPECT_EQ(store.Find(key) != nullptr, ZCSimRouting::WhyNotValue(key, value).empty());
        }
}

}  // namespace routingvalues
