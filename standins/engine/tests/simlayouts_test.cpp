// A width's layout in every file that carries one: a session or the current state (a control's
// ninth entry), a preset file (a control's `stem`) and a scene's snapshot (its `stems` lines). One
// rule decides, for every reader alike, what is taken: a layout on a strip's width, one a width of
// its channel count can have; the width's own reads as none. Anything else refuses the file at the
// layout's place, in the same words from each reader. And what the console keeps of a layout the
// program sends is one a reader takes back.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simreadertestsupport.h"
#include "zcsimpresets.h"
#include "zcsimrouting.h"
#include "zcsimscenesfile.h"
#include "zcsimsessions.h"
#include "zsmixercontrol.h"
#include "zsstemformatrows.h"

namespace {

// One control as a file gives it: its six ids, its value and the text of its layout.
struct ZSLayoutEntry
{
    ZCSimControlStore::ZTKey m_Key;
    double m_Value;
    std::string m_Layout;
};

// What a reader made of a file holding the entry: 0 and the layout it keeps, or its refusal.
struct ZSLayoutRead
{
    int m_Result = 0;
    int32_t m_Kept = 0;
    std::string m_Error;
    // The refusal the rule's reason gives at the layout's place in the file.
    std::string m_Expected;
};

std::string ValueText(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// "<file>:<line>:<column>: <path><reason>", the column the layout's, on the line that holds it.
std::string RefusalAt(const std::string& file, const std::string& text, const std::string& line,
                      const std::string& layout, const std::string& path, const std::string& reason)
{
    const std::size_t start = text.find("\n" + line + "\n") + 1;
    const auto lineNumber = std::count(text.begin(), text.begin() + static_cast<long>(start), '\n') + 1;
    const std::size_t column = line.rfind(layout) + 1;
    return file + ":" + std::to_string(lineNumber) + ":" + std::to_string(column) + ": " + path + reason;
}

struct ZSLayoutReader
{
    const char* m_Name;
    std::function<ZSLayoutRead(const std::string& folder, const ZSLayoutEntry& entry, const std::string& reason)>
        m_Read;
};

ZSLayoutRead ReadSession(const std::string& folder, const ZSLayoutEntry& e, const std::string& reason)
{
    const std::string line =
        "  - [" + SimReaderTest_Ids(e.m_Key, 0, ", ") + ", " + ValueText(e.m_Value) + ", \"\", " + e.m_Layout + "]";
    const std::string text = "qrv: 2\nproduct: KQ4\nnote: \"\"\nconfig: {inputs: 32}\ncontrols:\n"
                             "  - [0, 9, 7, 0, -1, 0, 0.5, \"\"]\n" +
                             line + "\nrouting: []\n";
    std::ofstream(folder + "/Layout.qrv") << text;
    ZSSimSessionFile file;
    ZSLayoutRead read;
    read.m_Result = ZCSimSessions::ReadFile(folder + "/Layout.qrv", file, read.m_Error);
    for (const auto& control : file.m_Controls)
        if (control.first == e.m_Key)
            read.m_Kept = control.second.m_Stem;
    read.m_Expected = RefusalAt("Layout.qrv", text, line, e.m_Layout, "controls[1]: ", reason);
    return read;
}

ZSLayoutRead ReadPresets(const std::string&, const ZSLayoutEntry& e, const std::string& reason)
{
    const std::string line = "  - {at: [" + SimReaderTest_Ids(e.m_Key, 2, ", ") + "], value: " + ValueText(e.m_Value) +
                             ", stem: " + e.m_Layout + "}";
    const std::string text = "xps: 1\npresets:\n- name: Fine\n  controls:\n  - {at: [7, 0, -1, 0], value: 0.5}\n"
                             "- name: Layout\n  controls:\n  - {at: [7, 0, -1, 2], value: 0.5}\n" +
                             line + "\n";
    std::vector<ZSSimPreset> presets;
    ZSLayoutRead read;
    read.m_Result = ZCSimPresets::ParseFile(text, "Layout.xps", presets, read.m_Error);
    const ZSSimPreset::ZTAt at{e.m_Key[2], e.m_Key[3], e.m_Key[4], e.m_Key[5]};
    if (presets.size() == 2 && presets[1].m_Controls.count(at) != 0)
        read.m_Kept = presets[1].m_Controls.at(at).m_Stem;
    read.m_Expected = RefusalAt("Layout.xps", text, line, e.m_Layout, "presets[1].controls[1].stem: ", reason);
    return read;
}

ZSLayoutRead ReadSnapshot(const std::string&, const ZSLayoutEntry& e, const std::string& reason)
{
    const std::string line = SimReaderTest_Ids(e.m_Key, 0, " ") + " " + e.m_Layout;
    const std::string text = "kq4-snapshot 1\ncontrols 2\n" + SimReaderTest_Ids(e.m_Key, 0, " ") + " " +
                             ValueText(e.m_Value) + " \n9 0 9 -1 -1 0 1 \nstems 1\n" + line + "\nend\n";
    ZSSimSnapshot snapshot;
    ZSLayoutRead read;
    read.m_Result = ZCSimScenesFile::ParseSnapshot("Layout.snap", text, snapshot, read.m_Error);
    if (snapshot.m_Controls.count(e.m_Key) != 0)
        read.m_Kept = snapshot.m_Controls.at(e.m_Key).m_Stem;
    read.m_Expected = RefusalAt("Layout.snap", text, line, e.m_Layout, "", reason);
    return read;
}

const ZSLayoutReader kReaders[] = {
    {"a session or the current state", ReadSession},
    {"a preset file", ReadPresets},
    {"a scene's snapshot", ReadSnapshot},
};

using SimLayouts = ZCSimFolderTest;

const ZCSimControlStore::ZTKey kInputWidth{0, 3, 0, -1, -1, 8};
const ZCSimControlStore::ZTKey kOutputWidth{2, 1, 7, -1, -1, 0};
const ZCSimControlStore::ZTKey kFader{0, 3, 7, 0, -1, 0};
const ZCSimControlStore::ZTKey kName{0, 3, 8, -1, -1, -1};

}  // namespace

// Every reader takes a layout a width can have and reads the width's own as none; each refuses a
// layout of any other value, or on any other control, with the same reason at the layout's place,
// and nothing of the file is taken.
TEST_F(SimLayouts, EveryReaderTakesOnlyALayoutTheWidthCanHave)
{
    const struct
    {
        const char* m_What;
        ZSLayoutEntry m_Entry;
        int32_t m_Kept;        // the layout kept, when the file is read
        const char* m_Reason;  // the rule's reason, when it is refused
    } cases[] = {
        {"a 5.1 in another order on an output", {kOutputWidth, 6, "123"}, 123, nullptr},
        {"the named order no menu offers", {kOutputWidth, 6, "112"}, 112, nullptr},
        {"a 5.0 in another order on an input", {kInputWidth, 5, "121"}, 121, nullptr},
        {"the 7.1 order", {kInputWidth, 8, "132"}, 132, nullptr},
        {"a stereo width's own, a second spelling of none", {kInputWidth, 2, "101"}, 0, nullptr},
        {"a 5.1 width's own", {kOutputWidth, 6, "106"}, 0, nullptr},
        {"a number no layout has",
         {kInputWidth, 2, "999999"},
         0,
         "the layout 999999 is not one a width of 2 channels can have: 101"},
        {"minus one", {kInputWidth, 2, "-1"}, 0, "the layout -1 is not one a width of 2 channels can have: 101"},
        {"the least whole number",
         {kOutputWidth, 6, "-2147483648"},
         0,
         "the layout -2147483648 is not one a width of 6 channels can have: 106, 112, 123 or 122"},
        {"none written as 0", {kInputWidth, 2, "0"}, 0, "the layout 0 is not one a width of 2 channels can have: 101"},
        {"another width's layout",
         {kInputWidth, 2, "123"},
         0,
         "the layout 123 is not one a width of 2 channels can have: 101"},
        {"a word", {kInputWidth, 2, "stereo"}, 0, "the layout stereo is not one a width of 2 channels can have: 101"},
        {"a number past a whole one",
         {kInputWidth, 5, "1e300"},
         0,
         "the layout 1e300 is not one a width of 5 channels can have: 105, 111 or 121"},
        {"a fraction of a layout",
         {kInputWidth, 2, "101.5"},
         0,
         "the layout 101.5 is not one a width of 2 channels can have: 101"},
        {"a long text by its start",
         {kInputWidth, 1, std::string(40, '7')},
         0,
         "the layout 777777777777777777777777\u2026 is not one a width of 1 channel can have: 100"},
        {"a width that has none",
         {kInputWidth, 3, "101"},
         0,
         "the layout 101 is given on a width of 3 channels, which has no layout"},
        {"a fader at a stereo width's value",
         {kFader, 2, "101"},
         0,
         "the layout 101 is given on a control that is no strip's width"},
        {"the name", {kName, 0, "101"}, 0, "the layout 101 is given on a control that is no strip's width"},
    };
    for (const ZSLayoutReader& reader : kReaders)
    {
        SCOPED_TRACE(reader.m_Name);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.m_What);
            const ZSLayoutRead read = reader.m_Read(m_Folder, c.m_Entry, c.m_Reason != nullptr ? c.m_Reason : "");
            if (c.m_Reason == nullptr)
            {
                EXPECT_EQ(read.m_Result, 0) << read.m_Error;
                EXPECT_EQ(read.m_Kept, c.m_Kept);
            }
            else
            {
                EXPECT_NE(read.m_Result, 0);
                EXPECT_EQ(read.m_Error, read.m_Expected);
                EXPECT_EQ(read.m_Kept, 0);
            }
        }
    }
}

// Whatever layout the program sends with a width, the store keeps one the readers take back: a
// layout the width can have, or none (the width's own, or one it cannot have).
TEST(SimLayoutRule, WhatTheConsoleKeepsOfASentLayoutIsOneAReaderTakes)
{
    std::vector<int32_t> sent{0, -1, 1, 99, 999999, INT32_MIN, INT32_MAX};
    for (const tqMixerNS::ZSStemFormatRow& row : tqMixerNS::kStemFormatRows)
        sent.push_back(row.m_Format);
    const double widths[] = {0, 1, 2, 2.5, 3, 4, 5, 6, 7, 8, 9, -1};
    for (const bool input : {true, false})
        for (double width : widths)
            for (int32_t layout : sent)
            {
                SCOPED_TRACE(std::to_string(width) + " channels, layout " + std::to_string(layout));
                tqMixerNS::ZSMixerControlExt control;
                control.m_ControlRef.m_TrackType = 0;
                control.m_ControlRef.m_TrackIndex = 4;
                const ZCSimControlStore::ZTKey key = ZCSimRouting::WidthKey(0, 4, input);
                control.m_ControlRef.m_Section = key[2];
                control.m_ControlRef.m_Element = key[3];
                control.m_ControlRef.m_SubElement = key[4];
                control.m_ControlRef.m_Param = key[5];
                control.m_Value = width;
                control.m_ExtB = layout;
                const int32_t kept = ZCSimRouting::SentStem(control);
                const bool canHave = tqMixerNS::StemFormatIsOf(layout, width);
                EXPECT_EQ(kept, canHave && layout != ZCSimRouting::OwnStem(width) ? layout : 0);
                if (kept == 0)
                    continue;
                int32_t read = 0;
                EXPECT_EQ(ZCSimRouting::WhyNotLayout(key, width, std::to_string(kept), read), "");
                EXPECT_EQ(read, kept);
            }
}
