// What the console writes it can read back: numbers in their shortest form that reads back the same,
// and every file written within the bound its reader holds it to, a save over it refused before
// anything is written.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simfiletestsupport.h"
#include "zcsimpresets.h"
#include "zcsimsessions.h"
#include "zcsimstatefile.h"
#include "zemixercommandtype.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparamscenes.h"

namespace {

// The same double, to the bit: -0 is not 0, and NaN is NaN.
bool SameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

class SimFileBoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/simfilebounds-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Sessions.Start(m_Root, 64);
    }
    void TearDown() override { (void)system(("rm -rf '" + m_Root + "'").c_str()); }

    // A save as through the command the program sends; the text field answers the saved path or why not.
    int SaveAs(const std::string& path, std::string& answered)
    {
        tqMixerNS::ZSMixerCommand command(2002);
        command.SetText(path.c_str());
        int result = 1;
        ZSSimSessionEffects effects;
        EXPECT_TRUE(m_Sessions.Command(command, m_Controls, m_Routing, result, effects));
        answered = command.m_Text;
        return result;
    }

    std::string m_Root;
    ZCSimSessions m_Sessions;
    ZCSimControlStore m_Controls;
    ZCSimAssignments m_Routing;
};

const double kDenormalMin = std::numeric_limits<double>::denorm_min();

// Each value, the text it is written as, and what the three writers of values read back.
const struct
{
    const char* m_Name;
    double m_Value;
    const char* m_Text;
} kNumbers[] = {
    {"a tenth", 0.1, "0.1"},
    {"a third", 1.0 / 3.0, "0.3333333333333333"},
    {"minus zero", -0.0, "-0"},
    {"zero", 0.0, "0"},
    {"a whole number", 100.0, "100"},
    {"a fader level", -12.5, "-12.5"},
    {"tiny", 1e-300, "1e-300"},
    {"the largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    {"large", 123456789012345680.0, "123456789012345680"},
    {"the smallest normal", std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
    {"the largest denormal", std::numeric_limits<double>::min() - kDenormalMin, "2.225073858507201e-308"},
    {"the smallest denormal", kDenormalMin, "5e-324"},
    {"minus a denormal", -kDenormalMin, "-5e-324"},
    {"infinity", std::numeric_limits<double>::infinity(), ".inf"},
    {"minus infinity", -std::numeric_limits<double>::infinity(), "-.inf"},
    {"not a number", std::numeric_limits<double>::quiet_NaN(), ".nan"},
};

}  // namespace

// A value is written in the shortest text that reads back as the same double, in the files the
// console writes values to (a session, a preset file; the scenes' file writes them alike), and
// reads back to the bit.
TEST_F(SimFileBoundsTest, NumbersAreWrittenInTheirShortestFormAndReadBackTheSame)
{
    for (const auto& number : kNumbers)
    {
        SCOPED_TRACE(number.m_Name);
        EXPECT_EQ(SimFile_Number(number.m_Value), number.m_Text);
        const ZCSimControlStore::ZTKey key{0, 3, 0, -1, -1, 7};
        const ZCSimControlStore::ZSEntry entry{number.m_Value, "Kick"};

        ZSSimSessionFile session;
        session.m_Controls.emplace_back(key, entry);
        const std::string sessionPath = m_Sessions.SessionsFolder() + "/Numbers.qrv";
        std::string error;
        ASSERT_EQ(ZCSimSessions::WriteFileAtomic(sessionPath, ZCSimSessions::Render(session), error), 0) << error;
        EXPECT_NE(ReadFileText(sessionPath).find(std::string("-1, 7, ") + number.m_Text + ", \"Kick\"]"),
                  std::string::npos)
            << ReadFileText(sessionPath);
        ZSSimSessionFile sessionBack;
        ASSERT_EQ(ZCSimSessions::ReadFile(sessionPath, sessionBack, error), 0) << error;
        ASSERT_EQ(sessionBack.m_Controls.size(), 1u);
        EXPECT_TRUE(SameDouble(sessionBack.m_Controls[0].second.m_Value, number.m_Value))
            << sessionBack.m_Controls[0].second.m_Value;

        ZSSimPreset preset;
        preset.m_Name = "Vocal";
        preset.m_Controls[{0, -1, -1, 7}] = entry;
        const std::string presetPath = m_Root + "/numbers.xps";
        ASSERT_EQ(ZCSimPresets::WriteFile(presetPath, {preset}, error), 0) << error;
        EXPECT_NE(ReadFileText(presetPath).find(std::string("value: ") + number.m_Text + ","), std::string::npos)
            << ReadFileText(presetPath);
        std::vector<ZSSimPreset> presetsBack;
        ASSERT_EQ(ZCSimPresets::ReadFile(presetPath, presetsBack, error), 0) << error;
        ASSERT_EQ(presetsBack.size(), 1u);
        ASSERT_EQ(presetsBack[0].m_Controls.size(), 1u);
        EXPECT_TRUE(SameDouble(presetsBack[0].m_Controls.begin()->second.m_Value, number.m_Value));
    }
}

// The largest session the console holds, with the controls it keeps of its own, is saved, and the
// file it leaves is read back whole; so is the current state that carries it to the next run.
TEST_F(SimFileBoundsTest, TheLargestSessionTheConsoleHoldsIsSavedAndReadsBack)
{
    // Every value at the longest shortest form a double has, ids of three digits, every track
    // named at the longest.
    const double widest = std::numeric_limits<double>::min();
    ASSERT_EQ(SimFile_Number(widest).size(), 23u);
    const double widestNegative = -widest;
    const std::string name(ZCSimSessions::kMaxNameBytes, 'N');
    for (int track = 0; track < ZCSimSessions::kMaxTracks; ++track)
        for (int control = 0; control < ZCSimSessions::kMaxControlsPerTrack; ++control)
            m_Controls.Put({23, 100 + track, control == 0 ? 8 : 100 + control % 19, 100 + control, 100, 100},
                           {widestNegative, control == 0 ? name : std::string()});
    std::vector<ZSDeviceChannelAssignmentPair> routing(ZCSimSessions::kMaxAssignments);
    for (int i = 0; i < ZCSimSessions::kMaxAssignments; ++i)
    {
        ZSDeviceChannelAssignmentPair& pair = routing[static_cast<std::size_t>(i)];
        pair.source.track = {10, 100 + i % 400};
        pair.source.channel = 100 + i % 512;
        pair.destination.track = {11, 100 + i / 512};
        pair.destination.channel = 100 + i % 512;
        pair.tail3 = 1;
    }
    m_Routing.Replace(routing);
    // The controls the program keeps of its own beside them, at their widest.
    for (const ZCSimControlStore::ZTKey& key : ZCSimSessions::kOwnControls)
        m_Controls.Put(key, {widestNegative, std::string(tqMixerNS::ZSMixerControl::kTextSize, '\x01')});
    const std::size_t controls = m_Controls.All().size();
    ASSERT_EQ(controls, static_cast<std::size_t>(ZCSimSessions::kMaxTracks * ZCSimSessions::kMaxControlsPerTrack) +
                            ZCSimSessions::kOwnControls.size());

    const std::string path = m_Sessions.SessionsFolder() + "/Largest.qrv";
    std::string answered;
    ASSERT_EQ(SaveAs(path, answered), 0) << answered;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    RecordProperty("bytes", std::to_string(st.st_size));
    // Room to spare: the largest session takes at most two thirds of what a file may hold.
    EXPECT_LT(static_cast<unsigned long long>(st.st_size), ZCSimSessions::kMaxFileBytes * 2 / 3) << st.st_size;
    ZSSimSessionFile back;
    std::string error;
    ASSERT_EQ(ZCSimSessions::ReadFile(path, back, error), 0) << error;
    ASSERT_EQ(back.m_Controls.size(), controls);
    EXPECT_TRUE(std::equal(back.m_Controls.begin(), back.m_Controls.end(), m_Controls.All().begin(),
                           [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; }));
    EXPECT_EQ(back.m_Routing.size(), routing.size());

    // The current state holds the same and a few lines more: it is within the same bound, which its
    // reader shares with the session's.
    ZSSimStateCapture state;
    ASSERT_TRUE(m_Sessions.CaptureState(m_Controls, m_Routing, ZCSimSessions::kStartPreviousSession, {}, state));
    ASSERT_EQ(ZCSimSessions::WriteStateFile(m_Sessions.StatePath(), state, error), 0) << error;
    ASSERT_EQ(stat(m_Sessions.StatePath().c_str(), &st), 0);
    EXPECT_LT(static_cast<unsigned long long>(st.st_size), ZCSimSessions::kMaxFileBytes * 2 / 3) << st.st_size;
}

// Whatever session the reader opens, the console can keep as its current state and save again once
// the program has set the controls it keeps of its own (its current channel, its view, the
// overview's), the user moved every control and typed a note, all at their widest: a session as
// large as that leaves room for, in bytes or in controls, opens, and its state and a save are
// written and read back. A byte or a control more, and the session at the bound of what a save may
// write, are refused when they are read, saying why; none opens to be lost at the next save. Each
// case reads and writes files at the bound, so each is a test of its own, held to its own limit.
class SimFileBoundsAtTheBound : public SimFileBoundsTest, public ::testing::WithParamInterface<int>
{};

TEST_P(SimFileBoundsAtTheBound, ASessionAtItsBoundOpensIsKeptAsTheCurrentStateAndSavesAgain)
{
    // The widest the program sets its own controls and the note: the longest number, texts of
    // control characters (each written as four bytes) as long as their fields.
    const ZCSimControlStore::ZSEntry widest{-std::numeric_limits<double>::min(),
                                            std::string(tqMixerNS::ZSMixerControl::kTextSize, '\x01')};
    const std::string widestNote(127, '\x01');

    ZSSimSessionFile session;
    session.m_Inputs = 64;  // as the console of the fixture has them
    const std::string name(300, 'n');
    for (int32_t i = 0; i < static_cast<int32_t>(ZCSimSessions::kMaxSessionBytes / 400); ++i)
        session.m_Controls.push_back({{0, i, 8, -1, -1, -1}, {0.5, name}});
    // What the program's own controls, the widest note and every value moved to the longest form
    // of a number add to the session written.
    auto room = [&]() -> unsigned long long {
        ZSSimSessionFile grown = session;
        grown.m_Controls.push_back({{2, 0, 8, -1, -1, -1}, {0.5, ""}});
        for (auto& control : grown.m_Controls)
            control.second.m_Value = widest.m_Value;
        for (const ZCSimControlStore::ZTKey& key : ZCSimSessions::kOwnControls)
            grown.m_Controls.push_back({key, widest});
        grown.m_Note = widestNote;
        ZSSimSessionFile padded = session;
        padded.m_Controls.push_back({{2, 0, 8, -1, -1, -1}, {0.5, ""}});
        return ZCSimSessions::Render(grown).size() - ZCSimSessions::Render(padded).size();
    };
    // A last control's text takes the file to the size wanted, a byte a letter.
    auto bytesOf = [&session](unsigned long long bytes) {
        ZSSimSessionFile file = session;
        file.m_Controls.push_back({{2, 0, 8, -1, -1, -1}, {0.5, ""}});
        const std::size_t without = ZCSimSessions::Render(file).size();
        EXPECT_LE(without, bytes);
        file.m_Controls.back().second.m_Text.assign(bytes - without, 'n');
        EXPECT_EQ(ZCSimSessions::Render(file).size(), bytes);
        return file;
    };
    // Short controls, as many as wanted; `own` of them the program's own. EQ controls, which take
    // a value of any form (a strip's width holds whole channels only).
    auto controlsOf = [](std::size_t count, std::size_t own) {
        ZSSimSessionFile file;
        file.m_Inputs = 64;
        for (std::size_t i = 0; i < own; ++i)
            file.m_Controls.push_back({ZCSimSessions::kOwnControls[i], {1, ""}});
        for (std::size_t i = own; i < count; ++i)
            file.m_Controls.push_back(
                {{0, static_cast<int32_t>(i / 256), 3, -1, -1, static_cast<int32_t>(i % 256)}, {0.5, ""}});
        return file;
    };
    const std::size_t own = ZCSimSessions::kOwnControls.size();
    const std::size_t most = ZCSimSessions::kMaxControls;
    const std::string tooLarge = "Bound.qrv: written with the controls the console keeps of its own, a note and every "
                                 "value at their longest, the session may take ";
    const std::string tooMany = " with those the console keeps of its own: its current channel, its view and the "
                                "overview's) and 0 assignments, more than the " +
                                std::to_string(most) + " and ";
    const struct
    {
        const char* m_Name;
        std::function<ZSSimSessionFile()> m_File;
        std::string m_Refused;  // "" when it opens
    } cases[] = {
        {"as large as the room for the program's own leaves",
         [&] { return bytesOf(ZCSimSessions::kMaxSessionBytes - room()); }, ""},
        {"a byte larger", [&] { return bytesOf(ZCSimSessions::kMaxSessionBytes - room() + 1); }, tooLarge},
        {"as many controls as leave room for the program's own", [&] { return controlsOf(most - own, 0); }, ""},
        {"as many holding the program's own", [&] { return controlsOf(most, own); }, ""},
        {"one more control", [&] { return controlsOf(most - own + 1, 0); },
         "Bound.qrv: the session holds " + std::to_string(most - own + 1) + " controls (" + std::to_string(most + 1) +
             tooMany},
        {"the most a save writes, none of them the program's own", [&] { return controlsOf(most, 0); },
         "Bound.qrv: the session holds " + std::to_string(most) + " controls (" + std::to_string(most + own) + tooMany},
    };
    ASSERT_EQ(std::size(cases), 6u);
    const auto& c = cases[GetParam()];
    SCOPED_TRACE(c.m_Name);
    const ZSSimSessionFile file = c.m_File();
    const std::string path = m_Sessions.SessionsFolder() + "/Bound.qrv";
    std::string error;
    ASSERT_EQ(ZCSimSessions::WriteFileAtomic(path, ZCSimSessions::Render(file), error), 0) << error;
    if (!c.m_Refused.empty())
    {
        // Its reader refuses it, and a load is that read.
        ZSSimSessionFile refused;
        EXPECT_EQ(ZCSimSessions::ReadFile(path, refused, error), -1);
        EXPECT_EQ(error.rfind(c.m_Refused, 0), 0u) << error;
        EXPECT_NE(error.find("once open it could not be saved, so it is not opened"), std::string::npos) << error;
        return;
    }

    tqMixerNS::ZSMixerLoadSessionCommand load(tqMixerNS::eMixerCommandType_LoadSession, true);
    load.SetPath(path.c_str());
    int result = 1;
    ZSSimSessionEffects effects;
    ASSERT_TRUE(m_Sessions.Command(load, m_Controls, m_Routing, result, effects));
    ASSERT_EQ(result, 0);
    ASSERT_EQ(m_Controls.All().size(), file.m_Controls.size());

    // The program sets its own controls, the user moves every control to a value of the
    // longest form and types the longest note.
    for (const auto& control : file.m_Controls)
        m_Controls.Put(control.first, {widest.m_Value, control.second.m_Text});
    for (const ZCSimControlStore::ZTKey& key : ZCSimSessions::kOwnControls)
        m_Controls.Put(key, widest);
    tqMixerNS::ZSMixerParamSessionNote typed;
    typed.m_SessionPath = path.c_str();
    typed.m_Note = widestNote.c_str();
    ZSSimSessionNote note;
    ASSERT_TRUE(m_Sessions.BeginNote(typed, note));
    EXPECT_EQ(ZCSimSessions::WriteNote(note), 0) << note.m_Reason;
    m_Sessions.EndNote(note, result);

    ZSSimStateCapture state;
    ASSERT_TRUE(m_Sessions.CaptureState(m_Controls, m_Routing, ZCSimSessions::kStartPreviousSession, {}, state));
    ASSERT_EQ(ZCSimSessions::WriteStateFile(m_Sessions.StatePath(), state, error), 0) << error;
    ZSSimSessionFile back;
    std::string damage;
    ASSERT_EQ(m_Sessions.ReadState(back, damage), 0) << damage;
    EXPECT_EQ(back.m_State.m_Session, path);
    EXPECT_EQ(back.m_Controls.size(), m_Controls.All().size());

    tqMixerNS::ZSMixerCommand save(tqMixerNS::eMixerCommandType_SaveSession);
    ASSERT_TRUE(m_Sessions.Command(save, m_Controls, m_Routing, result, effects));
    EXPECT_EQ(result, 0) << save.m_Text;
    ZSSimSessionFile saved;
    ASSERT_EQ(ZCSimSessions::ReadFile(path, saved, error), 0) << error;
    EXPECT_EQ(saved.m_Controls.size(), m_Controls.All().size());
    EXPECT_EQ(saved.m_Note, widestNote);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimFileBoundsAtTheBound, ::testing::Range(0, 6));

// A session whose file would be larger than its reader takes is refused before anything is written:
// the file it would replace stays whole, no history copy or temporary file is made, and the answer
// says why. The current state and the presets are held to their bounds the same way.
TEST_F(SimFileBoundsTest, AWriteOverItsReadersBoundIsRefusedBeforeAnythingIsWritten)
{
    // Long texts, so that the file is past the bound with few controls.
    const std::string text(300, 't');
    const std::size_t count = ZCSimSessions::kMaxFileBytes / text.size() + 1;
    for (std::size_t i = 0; i < count; ++i)
        m_Controls.Put({0, static_cast<int32_t>(i), 0, -1, -1, 1}, {0.5, text});
    const std::string show = m_Sessions.SessionsFolder() + "/Show.qrv";
    std::ofstream(show) << "previous\n";
    std::ofstream(m_Sessions.StatePath()) << "previous state\n";
    const std::vector<std::string> sessionsBefore = Leaves(m_Sessions.SessionsFolder());

    std::string answered;
    EXPECT_EQ(SaveAs(show, answered), ZCSimSessions::kTooLarge);
    EXPECT_EQ(answered.rfind("The session file would take ", 0), 0u) << answered;
    EXPECT_NE(answered.find("more than the " + std::to_string(ZCSimSessions::kMaxSessionBytes) +
                            " bytes it may hold; nothing was written"),
              std::string::npos)
        << answered;
    EXPECT_EQ(ReadFileText(show), "previous\n");
    EXPECT_EQ(m_Sessions.CurrentPath(), "");

    std::string error;
    ZSSimStateCapture state;
    ASSERT_TRUE(m_Sessions.CaptureState(m_Controls, m_Routing, ZCSimSessions::kStartPreviousSession, {}, state));
    EXPECT_EQ(ZCSimSessions::WriteStateFile(m_Sessions.StatePath(), state, error), ZCSimSessions::kTooLarge);
    EXPECT_EQ(error.rfind("cannot write " + m_Sessions.StatePath() + ": the session file would take ", 0), 0u) << error;
    EXPECT_EQ(ReadFileText(m_Sessions.StatePath()), "previous state\n");

    EXPECT_EQ(Leaves(m_Sessions.SessionsFolder()), sessionsBefore);
    EXPECT_TRUE(Leaves(m_Sessions.HistoryFolder()).empty());

    // The presets: a channel's controls in each of 256 presets, past their file's bound.
    std::vector<ZSSimPreset> presets(ZCSimPresets::kMaxUserPresets);
    const std::size_t perPreset = ZCSimPresets::kMaxFileBytes / text.size() / presets.size() + 1;
    for (std::size_t p = 0; p < presets.size(); ++p)
    {
        presets[p].m_Name = "Preset " + std::to_string(p);
        for (std::size_t c = 0; c < perPreset; ++c)
            presets[p].m_Controls[{0, -1, -1, static_cast<int32_t>(c)}] = {0.5, text};
    }
    const std::string presetFile = m_Root + "/all.xps";
    std::ofstream(presetFile) << "previous presets\n";
    EXPECT_EQ(ZCSimPresets::WriteFile(presetFile, presets, error), ZCSimPresets::kNotWritable);
    EXPECT_NE(error.find("the preset file would take "), std::string::npos) << error;
    EXPECT_EQ(ReadFileText(presetFile), "previous presets\n");

    // A small state file past its bound.
    const std::string lock = m_Root + "/lock.yaml";
    std::ofstream(lock) << "previous lock\n";
    EXPECT_NE(SimState_Write(lock, std::string(kSimStateMaxBytes + 1, 'x')).find("the state file would take"),
              std::string::npos);
    EXPECT_EQ(ReadFileText(lock), "previous lock\n");
    EXPECT_EQ(Leaves(m_Root), (std::vector<std::string>{"History", "Sessions", "Templates", "all.xps", "lock.yaml"}));
}

// Each writer holds the entries it writes to what its reader takes: the session's assignments and
// controls (with the console's own among them) and the presets' controls all together. At the bound
// the file is written and read back; one entry more is refused before anything is written, and the
// reader would have refused that file.
TEST_F(SimFileBoundsTest, AWriterRefusesOneEntryPastWhatItsReaderTakes)
{
    const std::string previous = "previous\n";
    // The console's session as the program leaves it: its own controls set, and `extra` more (EQ
    // controls, which take any value).
    auto sessionWith = [this](std::size_t controls, std::size_t assignments) {
        m_Controls.Clear();
        for (const ZCSimControlStore::ZTKey& key : ZCSimSessions::kOwnControls)
            m_Controls.Put(key, {1, ""});
        for (std::size_t i = m_Controls.All().size(); i < controls; ++i)
            m_Controls.Put({0, static_cast<int32_t>(i / 256), 3, -1, -1, static_cast<int32_t>(i % 256)}, {0.5, ""});
        std::vector<ZSDeviceChannelAssignmentPair> routing(assignments);
        for (std::size_t i = 0; i < assignments; ++i)
            routing[i].destination.channel = static_cast<int32_t>(i);
        m_Routing.Replace(routing);
    };
    // Presets of a channel's 256 controls each, `controls` in all.
    auto presetsWith = [](std::size_t controls) {
        std::vector<ZSSimPreset> presets;
        for (std::size_t i = 0; i < controls; ++i)
        {
            if (i % 256 == 0)
                presets.push_back({"Preset " + std::to_string(i / 256), {}});
            presets.back().m_Controls[{3, -1, -1, static_cast<int32_t>(i % 256)}] = {0.5, ""};
        }
        return presets;
    };
    struct Case
    {
        const char* m_Name;
        std::size_t m_Bound;
        // Writes the file with `count` entries: 0 or the writer's refusal, error saying why.
        std::function<int(std::size_t count, const std::string& path, std::string& error)> m_Write;
        // The file as the writer would render it, written over its refusal, and its reader.
        std::function<std::string(std::size_t count)> m_Render;
        std::function<int(const std::string& path, std::string& error)> m_Read;
        std::string m_Why;
    };
    const auto saveAs = [this](const std::string& path, std::string& error) {
        const int result = SaveAs(path, error);
        return result;
    };
    const auto readSession = [](const std::string& path, std::string& error) {
        ZSSimSessionFile file;
        return ZCSimSessions::ReadFile(path, file, error);
    };
    const auto captured = [this] {
        ZSSimSessionFile file;
        for (const auto& control : m_Controls.All())
            file.m_Controls.push_back(control);
        file.m_bHasRouting = true;
        file.m_Routing = m_Routing.All();
        return ZCSimSessions::Render(file);
    };
    const std::size_t assignments = ZCSimSessions::kMaxAssignments;
    const std::size_t controls = ZCSimSessions::kMaxControls;
    const Case cases[] = {
        {"the session's assignments", assignments,
         [&](std::size_t count, const std::string& path, std::string& error) {
             sessionWith(0, count);
             return saveAs(path, error);
         },
         [&](std::size_t count) {
             sessionWith(0, count);
             return captured();
         },
         readSession, std::to_string(assignments + 1) + " assignments, more than the "},
        {"the session's controls", controls,
         [&](std::size_t count, const std::string& path, std::string& error) {
             sessionWith(count, 0);
             return saveAs(path, error);
         },
         [&](std::size_t count) {
             sessionWith(count, 0);
             return captured();
         },
         readSession, "The session holds " + std::to_string(controls + 1) + " controls"},
        {"the presets' controls", ZCSimPresets::kMaxControls,
         [&](std::size_t count, const std::string& path, std::string& error) {
             return ZCSimPresets::WriteFile(path, presetsWith(count), error);
         },
         [&](std::size_t count) { return ZCSimPresets::RenderFile(presetsWith(count)); },
         [](const std::string& path, std::string& error) {
             std::vector<ZSSimPreset> presets;
             return ZCSimPresets::ReadFile(path, presets, error);
         },
         "the presets hold " + std::to_string(ZCSimPresets::kMaxControls + 1) + " controls, more than the "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const std::string path = m_Sessions.SessionsFolder() + "/Entries.qrv";
        std::string error;
        ASSERT_EQ(c.m_Write(c.m_Bound, path, error), 0) << error;
        EXPECT_EQ(c.m_Read(path, error), 0) << error;

        std::ofstream(path, std::ios::trunc) << previous;
        EXPECT_NE(c.m_Write(c.m_Bound + 1, path, error), 0);
        EXPECT_NE(error.find(c.m_Why), std::string::npos) << error;
        EXPECT_NE(error.find("nothing was written"), std::string::npos) << error;
        EXPECT_EQ(ReadFileText(path), previous);

        ASSERT_EQ(ZCSimSessions::WriteFileAtomic(path, c.m_Render(c.m_Bound + 1), error), 0) << error;
        EXPECT_EQ(c.m_Read(path, error), -1);
        ASSERT_EQ(std::remove(path.c_str()), 0);
    }
    EXPECT_TRUE(Leaves(m_Sessions.HistoryFolder()).empty());
}

// A note or a control's text that is not UTF-8 would come back from the next save changed (the
// writer replaces stray bytes): the file is refused when it is opened, naming what and where, as a
// preset file's names and texts are. UTF-8 texts open and are written again byte for byte.
TEST_F(SimFileBoundsTest, TextsThatAreNotUtf8AreRefusedAtOpenAndUtf8TextsKeepTheirBytes)
{
    const struct
    {
        const char* m_Name;
        std::string m_Note;
        std::string m_Text;
        std::string m_Refused;  // "" when it opens
    } cases[] = {
        {"UTF-8 throughout", "Caf\xc3\xa9 set", "Kick \xe2\x99\xaa", ""},
        {"a note in Latin-1", "Caf\xe9 set", "Kick", "Texts.qrv:3:7: note: not UTF-8 text"},
        {"a text cut inside a character", "Set", "Kick \xe2\x99",
         "Texts.qrv:6:30: controls[1]: the text is not UTF-8 text"},
        {"a stray continuation byte", "Set", "\x80", "Texts.qrv:6:30: controls[1]: the text is not UTF-8 text"},
    };
    const std::string path = m_Sessions.SessionsFolder() + "/Texts.qrv";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The file as another writer leaves it, with the bytes as they are.
        const std::string text =
            "qrv: 2\nproduct: KQ4\nnote: \"" + c.m_Note +
            "\"\ncontrols:\n  - [0, 0, 8, -1, -1, -1, 0, \"Ch 1\"]\n  - [0, 1, 8, -1, -1, -1, 0, \"" + c.m_Text +
            "\"]\n";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        ZSSimSessionFile file;
        std::string error;
        if (!c.m_Refused.empty())
        {
            EXPECT_EQ(ZCSimSessions::ReadFile(path, file, error), -1);
            EXPECT_EQ(error.rfind(c.m_Refused, 0), 0u) << error;
            continue;
        }
        ASSERT_EQ(ZCSimSessions::ReadFile(path, file, error), 0) << error;
        EXPECT_EQ(file.m_Note, c.m_Note);
        ASSERT_EQ(file.m_Controls.size(), 2u);
        EXPECT_EQ(file.m_Controls[1].second.m_Text, c.m_Text);
        const std::string written = ZCSimSessions::Render(file);
        EXPECT_NE(written.find("note: \"" + c.m_Note + "\""), std::string::npos) << written;
        EXPECT_NE(written.find("\"" + c.m_Text + "\"]"), std::string::npos) << written;
    }
}

// The writer judges a session as its reader does, as the console keeps it once open: a session
// that a save would write within the session's bound, but that with the console's own controls, a
// note and every value at their widest would pass it, is refused before anything is written, on
// the save and on the current state alike; written, the reader would refuse it at open ("once open
// it could not be saved") and the show could not be opened again. A byte less is written and opens.
TEST_F(SimFileBoundsTest, ASessionWithinTheWrittenBoundButPastTheKeptOneIsNotWritten)
{
    const std::string name(300, 'n');
    for (int32_t i = 0; i < static_cast<int32_t>(ZCSimSessions::kMaxSessionBytes / 400); ++i)
        m_Controls.Put({0, i, 8, -1, -1, -1}, {0.5, name});
    const std::string path = m_Sessions.SessionsFolder() + "/Kept.qrv";
    tqMixerNS::ZSMixerCommand saveAs(tqMixerNS::eMixerCommandType_SaveSessionAs);
    saveAs.SetText(path.c_str());
    // The session a save takes of the console with a last control's text of `bytes` letters.
    const ZCSimControlStore::ZTKey last{2, 0, 8, -1, -1, -1};
    auto withLast = [&](std::size_t bytes) {
        m_Controls.Put(last, {0.5, std::string(bytes, 'n')});
        ZSSimSessionSave save;
        EXPECT_TRUE(m_Sessions.BeginSave(saveAs, m_Controls, m_Routing, save));
        return save.m_File;
    };
    const std::size_t most = ZCSimSessions::kMaxSessionBytes;
    const std::size_t unpadded = ZCSimSessions::KeptSize(withLast(0), SIZE_MAX);
    ASSERT_LT(unpadded, most);
    const std::size_t pastKept = most + 1 - unpadded;

    // Past the kept bound by a byte, and well within the written one.
    const ZSSimSessionFile over = withLast(pastKept);
    ASSERT_EQ(ZCSimSessions::KeptSize(over, SIZE_MAX), most + 1);
    ASSERT_LT(ZCSimSessions::Render(over).size() + 64 * 1024, most);
    std::string answered;
    EXPECT_EQ(SaveAs(path, answered), ZCSimSessions::kTooLarge);
    EXPECT_EQ(answered.rfind("The session file would take ", 0), 0u) << answered;
    EXPECT_NE(answered.find("with the controls the console keeps of its own, a note and every value at their "
                            "longest, more than the " +
                            std::to_string(most) + " bytes it may hold; nothing was written"),
              std::string::npos)
        << answered;
    struct stat st;
    EXPECT_NE(stat(path.c_str(), &st), 0) << "a session was written that would not open";
    ZSSimStateCapture state;
    ASSERT_TRUE(m_Sessions.CaptureState(m_Controls, m_Routing, ZCSimSessions::kStartPreviousSession, {}, state));
    std::string error;
    EXPECT_EQ(ZCSimSessions::WriteStateFile(m_Sessions.StatePath(), state, error), ZCSimSessions::kTooLarge);
    EXPECT_NE(stat(m_Sessions.StatePath().c_str(), &st), 0) << "a current state was written that would not open";
    // That file, had it been written, is one its reader refuses.
    ASSERT_EQ(ZCSimSessions::WriteFileAtomic(path, ZCSimSessions::Render(over), error), 0) << error;
    ZSSimSessionFile refused;
    EXPECT_EQ(ZCSimSessions::ReadFile(path, refused, error), -1);
    EXPECT_NE(error.find("once open it could not be saved"), std::string::npos) << error;
    ASSERT_EQ(std::remove(path.c_str()), 0);

    // At the kept bound: saved, kept as the current state, and both open.
    ASSERT_EQ(ZCSimSessions::KeptSize(withLast(pastKept - 1), SIZE_MAX), most);
    ASSERT_EQ(SaveAs(path, answered), 0) << answered;
    ZSSimSessionFile opened;
    EXPECT_EQ(ZCSimSessions::ReadFile(path, opened, error), 0) << error;
    ASSERT_TRUE(m_Sessions.CaptureState(m_Controls, m_Routing, ZCSimSessions::kStartPreviousSession, {}, state));
    ASSERT_EQ(ZCSimSessions::WriteStateFile(m_Sessions.StatePath(), state, error), 0) << error;
    std::string damage;
    EXPECT_EQ(m_Sessions.ReadState(opened, damage), 0) << damage;
}
