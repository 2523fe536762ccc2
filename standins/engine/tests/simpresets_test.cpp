// The console's preset model on its own: preset files written and read back, damaged files
// refused whole (the user presets' own file kept aside with its good presets), a preset put on a channel with and without selectors, and the user presets'
// limit and names.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zcsimpresets.h"
#include "zcsimstatefile.h"

using tqMixerNS::ZSControlSelector;
using tqMixerNS::ZSTrackID;

namespace {

ZSSimPreset Preset(const std::string& name, std::initializer_list<std::pair<ZSSimPreset::ZTAt, double>> values)
{
    ZSSimPreset p;
    p.m_Name = name;
    for (const auto& v : values)
        p.m_Controls[v.first].m_Value = v.second;
    return p;
}

class SimPresetsFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/simpresets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
    }
    void TearDown() override { (void)system(("rm -rf '" + m_Root + "'").c_str()); }
    std::string m_Root;
};

TEST_F(SimPresetsFiles, WrittenPresetsReadBackEqualWithTextsAndOddNames)
{
    ZSSimPreset vocal = Preset("Lead \"Vox\" ü: #1", {{{0, 0, 0, 0}, 0.55}, {{7, -1, -1, 0}, -0.25}});
    vocal.m_Controls[{4, 2, -1, -1}].m_Text = "Plate: 1.8 s";
    // The channel's output width with a layout that is not its own (5.1 in another order).
    vocal.m_Controls[{7, -1, -1, 0}] = {6, "", 123};
    const std::vector<ZSSimPreset> written{vocal, Preset("Empty", {})};
    std::string error;
    ASSERT_EQ(ZCSimPresets::WriteFile(m_Root + "/two.xps", written, error), 0) << error;
    std::vector<ZSSimPreset> read;
    ASSERT_EQ(ZCSimPresets::ReadFile(m_Root + "/two.xps", read, error), 0) << error;
    EXPECT_EQ(read, written);
}

TEST_F(SimPresetsFiles, DamagedFilesAreRefusedWhole)
{
    // Files within the byte bound but denser than the presets of the largest console: refused
    // as they are parsed, saying so.
    std::string controls = "xps: 1\npresets:\n- name: Dense\n  controls:\n";
    for (std::size_t i = 0; i <= ZCSimPresets::kMaxControls; ++i)
        controls += "  - {at: [0,0,0,0], value: 0}\n";
    std::string values = "xps: 1\npresets: []\njunk: [";
    for (std::size_t i = 0; i <= ZCSimPresets::kMaxValues; ++i)
        values += "0,";
    values += "]\n";
    std::string spread = "xps: 1\npresets:\n";
    for (std::size_t p = 0; p < 2; ++p)
    {
        spread += "- name: Half " + std::to_string(p) + "\n  controls:\n";
        for (std::size_t i = 0; i <= ZCSimPresets::kMaxControls / 2; ++i)
            spread += "  - {at: [0,0,0,0], value: 0}\n";
    }
    // Texts of control characters, a byte each in the file and four each written again: the file is
    // within its bound, the presets saved again would not be.
    std::string wide = "xps: 1\npresets:\n- name: Wide\n  controls:\n";
    for (long long i = 0; i <= ZCSimPresets::kMaxFileBytes / 4000; ++i)
        wide += "  - {at: [0,0,0," + std::to_string(i) + "], value: 0, text: \"" + std::string(1000, '\x01') + "\"}\n";
    // A few lines that name one long text, or one long number, in every control: a small file, but
    // a reader that copied each use would take the text as often as it is named.
    const std::string longText(1024 * 1024, 'A');
    std::string named = "xps: 1\npad: &t " + longText + "\npresets:\n- name: Named\n  controls:\n";
    for (std::size_t i = 0; i * longText.size() <= ZCSimPresets::kMaxTextBytes; ++i)
        named += "  - {at: [0,0,0," + std::to_string(i) + "], value: 0, text: *t}\n";
    const std::string longNumber = std::string(2000, '0') + "1";
    const struct
    {
        std::string m_Text;
        std::string m_Why;
        std::string m_Says = std::string();
    } cases[] = {
        {named, "a text named in every control",
         "the file holds more than " + std::to_string(ZCSimPresets::kMaxTextBytes) + " bytes of text"},
        {"xps: 1\npad: &v " + longNumber + "\npresets:\n- {name: A, controls: [{at: [0,0,0,0], value: *v}]}\n",
         "a number longer than any", "presets[0].controls[0].value: 2001 characters where a number belongs"},
        {"xps: 1\npresets:\n- {name: A, controls: [{at: [0,0," + longNumber + ",0], value: 0}]}\n",
         "an id longer than any", "presets[0].controls[0].at[2]: 2001 characters where a number belongs"},
        {wide, "larger saved again than a preset file may be", "presets.xps: saved again, the presets would take "},
        {spread, "more controls than the largest console's, in two presets",
         "presets: the file holds " + std::to_string(ZCSimPresets::kMaxControls + 2) + " controls, more than the " +
             std::to_string(ZCSimPresets::kMaxControls) + " the console's presets may hold"},
        {controls, "more controls than the largest console's in one preset",
         "presets.xps:" + std::to_string(5 + ZCSimPresets::kMaxControls) + ":5: controls: more than " +
             std::to_string(ZCSimPresets::kMaxControls) + " controls, the most the presets of a console hold"},
        {values, "more values than the largest console's presets",
         "presets.xps:3:" + std::to_string(2 * ZCSimPresets::kMaxValues - 6) + ": the file holds more than " +
             std::to_string(ZCSimPresets::kMaxValues) + " values, more than the presets of a console take"},
        // Every refusal names the file, the place and the field.
        {"", "empty", "presets.xps: xps: not a preset file of version 1"},
        {"xps: 2\npresets: []\n", "another version", "presets.xps:1:6: xps: not a preset file of version 1"},
        {"xps: 1\n", "no list", "presets.xps:1:1: presets: missing"},
        {"xps: 1\npresets: {a: 1}\n", "list of the wrong kind", "presets.xps:2:10: presets: not a list"},
        {"xps: 1\npresets:\n  - {controls: []}\n", "no name", "presets.xps:3:5: presets[0].name: missing"},
        {"xps: 1\npresets:\n  - {name: A, controls: [{at: [1, 2, 3], value: 1}]}\n", "three numbers",
         "presets.xps:3:26: presets[0].controls[0]: needs at (four numbers) and value"},
        {"xps: 1\npresets:\n  - {name: A, controls: [{at: [1, 2, 3, x], value: 1}]}\n", "not a number",
         "presets.xps:3:41: presets[0].controls[0].at[3]: not a whole number from -2147483648 to 2147483647"},
        {"xps: 1\npresets:\n  - {name: A, controls: [{at: [1, 2, 3, 4]}]}\n", "no value",
         "presets.xps:3:26: presets[0].controls[0]: needs at (four numbers) and value"},
        {"xps: 1\npresets:\n  - {name: A}\n  - {name: [B]}\n", "second name not text",
         "presets.xps:4:12: presets[1].name: not a text"},
        {"xps: 1\npresets: [\n", "cut off", "presets.xps:3:1: "},
        {"\xff\xfe\x00x", "not text", "presets.xps:1:1: UTF-16 or UTF-32 text, where UTF-8 text belongs"},
        // What the parser library reads without a word, losing a part of the file, and what the
        // reader would: a key, a control or a name given twice, a quote left open at the end.
        {"xps: 1\npresets: []\npresets: [{name: A}]\n", "the list given twice",
         "presets.xps:3:1: presets: duplicate key (first given on line 2)"},
        {"xps: 1\npresets:\n  - {name: A, name: B}\n", "a name given twice",
         "presets.xps:3:15: presets[0].name: duplicate key (first given on line 3)"},
        {"xps: 1\npresets:\n  - name: \"Alpha\n  - name: Beta\n", "a quote left open",
         "presets.xps:3:11: the quote opened here is not closed before the end of the file"},
        {"xps: 1\npresets: []\n---\nxps: 1\n", "a second document",
         "presets.xps:4:1: text after the end of the document, which would be left unread (a file holds one "
         "document)"},
        {"xps: 1\npresets:\n  - {name: A, controls: [{at: [1, 2, 3, 4], value: 1}, {at: [1, 2, 3, 4], value: 2}]}\n",
         "one control twice",
         "presets.xps:3:61: presets[0].controls[1].at: control [1, 2, 3, 4] is given twice (first as "
         "presets[0].controls[0].at on line 3)"},
        {"xps: 1\npresets:\n  - {name: A}\n  - {name: A}\n", "one name twice",
         "presets.xps:4:12: presets[1].name: the name A is given twice (first as presets[0].name on line 3)"},
        // A name or text that is not UTF-8 would come back changed from the next save.
        {"xps: 1\npresets:\n  - {name: \"A\xcc\xf5\"}\n", "name with a lead byte and no continuation"},
        {"xps: 1\npresets:\n  - {name: \"\xc0\xaf\"}\n", "overlong name"},
        {"xps: 1\npresets:\n  - {name: \"\xed\xa0\x80\"}\n", "surrogate in the name"},
        {"xps: 1\npresets:\n  - {name: \"A\xe2\x82\"}\n", "name cut inside a sequence"},
        {"xps: 1\npresets:\n  - {name: A, controls: [{at: [1, 2, 3, 4], value: 1, text: \"\x8a\"}]}\n",
         "text with a stray continuation byte"},
    };
    for (const auto& c : cases)
    {
        std::vector<ZSSimPreset> out{Preset("kept", {})};
        std::string error;
        EXPECT_EQ(ZCSimPresets::ParseFile(c.m_Text, "presets.xps", out, error), ZCSimPresets::kUnreadable) << c.m_Why;
        EXPECT_EQ(error.rfind("presets.xps:", 0), 0u) << c.m_Why << ": " << error;
        EXPECT_NE(error.find(c.m_Says), std::string::npos) << c.m_Why << ": " << error;
        EXPECT_EQ(error.find("yaml-cpp"), std::string::npos) << c.m_Why << ": the user is told no library's name";
        ASSERT_EQ(out.size(), 1u) << c.m_Why;  // nothing of a refused file reaches the caller
        EXPECT_EQ(out[0].m_Name, "kept");
    }
    std::vector<ZSSimPreset> out;
    std::string error;
    EXPECT_EQ(ZCSimPresets::ReadFile(m_Root + "/none.xps", out, error), ZCSimPresets::kMissing);
    EXPECT_EQ(ZCSimPresets::ReadFile(m_Root, out, error), ZCSimPresets::kUnreadable);  // a folder
}

TEST_F(SimPresetsFiles, AFailedWriteLeavesTheOldFile)
{
    std::string error;
    ASSERT_EQ(ZCSimPresets::WriteFile(m_Root + "/a.xps", {Preset("Old", {})}, error), 0);
    // The disk fills as the new text is written, so the write fails before any rename (also for
    // root, who may write into read-only folders).
    struct ZCFullDisk : ZISimFileCalls
    {
        ssize_t Write(int, const void*, std::size_t) override { return errno = ENOSPC, -1; }
    } full;
    ZISimFileCalls* const previous = SimFile_SetCalls(&full);
    EXPECT_EQ(ZCSimPresets::WriteFile(m_Root + "/a.xps", {Preset("New", {})}, error), ZCSimPresets::kNotWritable);
    SimFile_SetCalls(previous);
    EXPECT_FALSE(error.empty());
    std::vector<ZSSimPreset> read;
    ASSERT_EQ(ZCSimPresets::ReadFile(m_Root + "/a.xps", read, error), 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].m_Name, "Old");
}

TEST(SimPresetsPaths, OnlyPlainAbsolutePathsAreUsable)
{
    EXPECT_TRUE(ZCSimPresets::IsUsablePath("/home/a/My Presets.xps"));
    for (const char* bad : {"", "relative.xps", "/home/a/../b.xps", "/home/./a.xps", "/home/a/", "/.."})
        EXPECT_FALSE(ZCSimPresets::IsUsablePath(bad)) << bad;
}

TEST(SimPresetsApply, ThePresetReplacesTheChannelButNotItsNameColourOrExcludedControls)
{
    ZCSimControlStore controls;
    const ZSTrackID ch(0, 3);
    auto put = [&](int32_t s, int32_t b, int32_t c, int32_t n, double v, const char* text = "") {
        ZCSimControlStore::ZSEntry e;
        e.m_Value = v;
        e.m_Text = text;
        controls.Put({0, 3, s, b, c, n}, e);
    };
    put(0, 0, 0, 0, 0.9);                                                    // gain, in the preset
    put(7, 0, -1, 0, 0.1);                                                   // fader, in the preset but excluded below
    put(5, 2, -1, 0, 0.6);                                                   // a send the preset lacks: back untouched
    put(8, -1, -1, -1, 0, "Kick");                                           // the name stays
    put(18, -1, -1, -1, 4);                                                  // so does the colour
    controls.Put({0, 4, 0, 0, 0, 0}, ZCSimControlStore::ZSEntry{0.33, ""});  // another channel
    const ZSSimPreset preset = Preset("P", {{{0, 0, 0, 0}, 0.4}, {{7, 0, -1, 0}, 0.8}, {{3, -1, -1, -1}, 1.0}});

    const auto changed = ZCSimPresets::Apply(preset, controls, ch, {ZSControlSelector{7, -1, -1, -1}});

    EXPECT_EQ(controls.Find({0, 3, 0, 0, 0, 0})->m_Value, 0.4);
    EXPECT_EQ(controls.Find({0, 3, 7, 0, -1, 0})->m_Value, 0.1);
    EXPECT_EQ(controls.Find({0, 3, 5, 2, -1, 0}), nullptr);  // as a fresh console holds it
    EXPECT_EQ(controls.Find({0, 3, 3, -1, -1, -1})->m_Value, 1.0);
    EXPECT_EQ(controls.Find({0, 3, 8, -1, -1, -1})->m_Text, "Kick");
    EXPECT_EQ(controls.Find({0, 3, 18, -1, -1, -1})->m_Value, 4.0);
    EXPECT_EQ(controls.Find({0, 4, 0, 0, 0, 0})->m_Value, 0.33);
    EXPECT_EQ(changed.size(), 3u);  // gain, send, rack

    // A capture leaves the name and colour out, so it puts back what was applied.
    const ZSSimPreset captured = ZCSimPresets::Capture(controls, ch, "again");
    EXPECT_EQ(captured.m_Controls.count({8, -1, -1, -1}), 0u);
    EXPECT_EQ(captured.m_Controls.count({18, -1, -1, -1}), 0u);
    EXPECT_EQ(captured.m_Controls.at({0, 0, 0, 0}).m_Value, 0.4);
    EXPECT_TRUE(ZCSimPresets::Apply(captured, controls, ch, {}).empty());
}

TEST(SimPresetsSelectors, MinusOneMatchesAnyField)
{
    const ZSControlSelector sendsOfBankTwo{5, 2, -1, -1};
    EXPECT_TRUE(sendsOfBankTwo.Matches(5, 2, 7, 0));
    EXPECT_FALSE(sendsOfBankTwo.Matches(5, 3, 7, 0));
    EXPECT_FALSE(sendsOfBankTwo.Matches(4, 2, 7, 0));
    EXPECT_TRUE((ZSControlSelector{}).Matches(1, 2, 3, 4));
}

TEST(SimPresetsUsers, AtMost256AndNamesAreUniqueAndBounded)
{
    ZCSimPresets presets;
    presets.Reset("");
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(presets.SaveUser(Preset("P" + std::to_string(i), {}), true), 0);
    EXPECT_EQ(presets.SaveUser(Preset("one more", {}), true), ZCSimPresets::kFull);
    EXPECT_EQ(presets.SaveUser(Preset("P7", {{{0, 0, 0, 0}, 1.0}}), false), 0);  // replacing fits
    EXPECT_EQ(presets.FindUser("P7")->m_Controls.size(), 1u);
    EXPECT_EQ(presets.SaveUser(Preset("P8", {}), true), ZCSimPresets::kTaken);
    EXPECT_EQ(presets.AddUsers({Preset("P9", {}), Preset("new", {})}), ZCSimPresets::kFull);
    EXPECT_EQ(presets.FindUser("P9")->m_Controls.size(), 0u);  // nothing of a refused import landed
    EXPECT_EQ(presets.DeleteUser("P0"), 0);
    EXPECT_EQ(presets.DeleteUser("P0"), ZCSimPresets::kUnknown);
    EXPECT_EQ(presets.SaveUser(Preset(std::string(128, 'n'), {}), true), ZCSimPresets::kBadArgument);
    EXPECT_EQ(presets.SaveUser(Preset("", {}), true), ZCSimPresets::kBadArgument);
    EXPECT_EQ(presets.RenameUser("P1", "P2"), ZCSimPresets::kTaken);
    EXPECT_EQ(presets.RenameUser("nobody", "x"), ZCSimPresets::kUnknown);
    EXPECT_EQ(presets.RenameUser("P1", "First"), 0);
    EXPECT_NE(presets.FindUser("First"), nullptr);
    EXPECT_EQ(presets.UserNames().size(), 255u);
}

TEST_F(SimPresetsFiles, UserPresetsSurviveANewRunAndADamagedFileStartsEmpty)
{
    const std::string file = m_Root + "/UserPresets.xps";
    {
        ZCSimPresets presets;
        presets.Reset(file);
        ASSERT_EQ(presets.SaveUser(Preset("Keep", {{{0, 0, 0, 0}, 0.5}}), true), 0);
        std::string error;
        ASSERT_EQ(presets.PersistUsers(error), 0) << error;
    }
    ZCSimPresets again;
    again.Reset(file);
    ASSERT_NE(again.FindUser("Keep"), nullptr);
    EXPECT_EQ(again.FindUser("Keep")->m_Controls.at({0, 0, 0, 0}).m_Value, 0.5);

    std::ofstream(file) << "xps: 1\npresets: [";
    ZCSimPresets damaged;
    damaged.Reset(file);
    EXPECT_TRUE(damaged.UserNames().empty());
}

TEST_F(SimPresetsFiles, ADamagedUserFileIsKeptAsideItsGoodPresetsStayAndTheUserIsToldOnce)
{
    const std::string file = m_Root + "/UserPresets.xps";
    // One name over 127 bytes between two good presets.
    const std::string text = "xps: 1\npresets:\n"
                             "  - {name: Kick, controls: [{at: [0, 0, 0, 0], value: 0.5}]}\n"
                             "  - {name: " +
                             std::string(128, 'n') +
                             "}\n"
                             "  - {name: Snare, controls: [{at: [7, 0, -1, 0], value: 0.8}]}\n";
    std::ofstream(file) << text;
    ZCSimPresets presets;
    std::string notice;
    presets.Reset(file, notice);
    ASSERT_EQ(presets.UserNames(), (std::vector<std::string>{"Kick", "Snare"}));
    EXPECT_EQ(presets.FindUser("Kick")->m_Controls.at({0, 0, 0, 0}).m_Value, 0.5);
    // Kept aside whole, before anything was written, under a name of its own.
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(m_Root))
        if (entry.path().filename().string().rfind("UserPresets (damaged ", 0) == 0)
            kept.push_back(entry.path().string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].substr(kept[0].size() - 4), ".xps");
    std::ifstream keptIn(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptIn), {}), text);
    EXPECT_NE(notice.find("The user presets file could not be read whole: " + file +
                          ":4:12: presets[1].name: empty or longer than 127 bytes."),
              std::string::npos)
        << notice;
    EXPECT_NE(notice.find("The file was kept as " + kept[0] + "."), std::string::npos) << notice;
    EXPECT_NE(notice.find("2 presets were read from it and kept."), std::string::npos) << notice;

    // The good presets were written back: the next run reads them and has nothing to tell.
    ZCSimPresets next;
    next.Reset(file, notice);
    EXPECT_TRUE(notice.empty()) << notice;
    EXPECT_EQ(next.UserNames(), (std::vector<std::string>{"Kick", "Snare"}));

    // A file that does not parse at all keeps nothing, and is kept aside all the same.
    std::ofstream(file) << "xps: 1\npresets: [";
    ZCSimPresets broken;
    broken.Reset(file, notice);
    EXPECT_TRUE(broken.UserNames().empty());
    EXPECT_NE(notice.find("0 presets were read from it and kept."), std::string::npos) << notice;
    EXPECT_NE(access(file.c_str(), F_OK), 0);  // nothing good to write back
    int damagedFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Root))
        damagedFiles += entry.path().filename().string().rfind("UserPresets (damaged ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(damagedFiles, 2);
}

TEST_F(SimPresetsFiles, AUserFileLargerThanItsBoundIsRefusedByName)
{
    const std::string file = m_Root + "/UserPresets.xps";
    std::ofstream(file) << "xps: 1\npresets: []\n# " << std::string(ZCSimPresets::kMaxFileBytes, 'x') << "\n";
    std::vector<ZSSimPreset> read;
    std::string error;
    EXPECT_EQ(ZCSimPresets::ReadFile(file, read, error), ZCSimPresets::kUnreadable);
    EXPECT_EQ(error, file + ": the preset file holds " + std::to_string(ZCSimPresets::kMaxFileBytes + 22) +
                         " bytes, more than the " + std::to_string(ZCSimPresets::kMaxFileBytes) +
                         " a preset file may hold");
}

TEST(SimPresetsFactory, TheTreeIsTheMenuDescriptionAndEveryLeafLoads)
{
    ZCSimPresets presets;
    presets.Reset("");
    const std::string yaml = presets.FactoryYaml();
    EXPECT_NE(yaml.find("subMenu"), std::string::npos);
    EXPECT_NE(yaml.find("userData: 100"), std::string::npos);
    const std::vector<ZSSimPreset> all = presets.FactoryPresets();
    ASSERT_FALSE(all.empty());
    for (const ZSSimPreset& p : all)
        EXPECT_EQ(yaml.find("title: " + p.m_Name) != std::string::npos, true) << p.m_Name;
    ASSERT_NE(presets.FindFactory(200, ""), nullptr);
    EXPECT_EQ(presets.FindFactory(200, "")->m_Name, "Kick");
    EXPECT_EQ(presets.FindFactory(12345, "Snare")->m_Name, "Snare");  // by title when the data is unknown
    EXPECT_EQ(presets.FindFactory(12345, "nothing"), nullptr);
    presets.OverrideFactoryYaml("[unclosed", true);
    EXPECT_EQ(presets.FactoryYaml(), "[unclosed");
}

}  // namespace
