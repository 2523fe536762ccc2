// Every text the console keeps in a file between runs (a scene's name, note and control texts, a
// channel's name, a user key's texts, a preset's name, a session's note, the lock's hash) is one
// that file gives back byte for byte and the program's records carry whole. A text that is not
// UTF-8 (the writers replace its bytes) or holds a NUL (the program's records end a text there) is
// refused on every road it may come by: read from a state file (kept aside, the user told where),
// read from the fixture (named by its place), or sent by the program (refused, nothing changed).
// UTF-8 texts of any script come back as they went.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "simconsoletestsupport.h"
#include "simsurfacedriver.h"
#include "zcsimlock.h"
#include "zcsimpresets.h"
#include "zcsimsessions.h"
#include "zcsimuserkeys.h"
#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparamscenes.h"
#include "zsmixerpresetcommand.h"
#include "zssurfacecommand.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;

namespace {

const char kNotUtf8[] = "not UTF-8 text; a save would not keep its bytes as they are";
const char kHoldsNul[] =
    "split by a NUL byte, where the program's records end a text; the program would not see all of "
    "it";

// Texts the console cannot keep, each as it came.
const struct
{
    const char* m_Name;
    std::string m_Text;
    const char* m_Why;
} kUnkept[] = {
    {"a byte of Latin-1", "Caf\xe9", kNotUtf8},           {"a character cut short", "Kick \xe2\x99", kNotUtf8},
    {"a stray continuation byte", "\x80", kNotUtf8},      {"a surrogate written as UTF-8", "\xed\xa0\x80", kNotUtf8},
    {"a NUL", std::string("doors\0late", 10), kHoldsNul},
};

// A UTF-8 text of several scripts, kept as it is.
const std::string kWide = "Op\xc3\xa9ner \xe2\x99\xaa \xe6\xbc\xa2 \xf0\x9f\x8e\xb8";

std::string Joined(const std::vector<std::string>& texts)
{
    std::string out;
    for (const std::string& text : texts)
        out += text + "|";
    return out;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text written into YAML double quotes as another writer leaves it: a NUL escaped (the only way
// YAML has to hold one), every other byte as it is.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
        out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out + "\"";
}

class SimKeptTextsE2E : public ZCSimConsoleTest
{
protected:
    std::string StateFolder() const { return m_Home + "/data/Tarno Audio/SimConsole"; }
    std::string ScenesFile() const { return StateFolder() + "/scenes.yaml"; }

    // The fixture's three scenes, kept in the scenes file; the console's start reads it.
    int Start(const std::string& scenes = "    - {name: Soundcheck}\n    - {name: Opener}\n    - {name: Encore}\n")
    {
        m_pApi->UseFixtureText("fixture: 1\n"
                               "scenes:\n"
                               "  state_file: \"{data}/Tarno Audio/SimConsole/scenes.yaml\"\n"
                               "  list:\n" +
                               scenes + "user_keys: {state_file: \"{data}/Tarno Audio/SimConsole/userkeys.yaml\"}\n");
        return StartEngineThroughStartup();
    }

    std::string SceneName(int scene)
    {
        ZSMixerParamSceneName name;
        name.m_Value = scene;
        EXPECT_EQ(m_pRx->GetMixerParam(&name), 0);
        return name.m_Name.c_str();
    }
    std::string SceneNote(int scene)
    {
        ZSMixerParamStr note(eMixerParamType_SceneNote);
        note.m_Value = scene;
        EXPECT_EQ(m_pRx->GetMixerParam(&note), 0);
        return note.m_Str.c_str();
    }
    std::string ControlText(const ZTControlKey& key)
    {
        ZSMixerControl control;
        FillControlRef(control, key);
        EXPECT_EQ(m_pRx->GetMixerControl(&control), 0);
        return std::string(control.m_Text, TextFieldLength(control.m_Text, sizeof control.m_Text));
    }
    std::vector<std::string> UserPresets()
    {
        auto names = std::make_unique<ZSMixerParamPresetName>(eMixerParamType_PresetsUser);
        EXPECT_EQ(m_pRx->GetMixerParam(names.get()), 0);
        std::vector<std::string> out;
        for (int32_t i = 0; i < names->GetNumNames(); ++i)
            out.push_back(names->GetName(i)->c_str());
        return out;
    }
    int PresetCommand(int type, const std::string& name)
    {
        auto command = std::make_unique<ZSMixerPresetNameCommand>(type);
        CopyTextField(command->m_Name, sizeof command->m_Name, name.c_str());
        m_pRx->SendMixerCommand(command.get());
        return command->m_Result;
    }
};

}  // namespace

// A scenes state file holding a name, a note or a control's text the console could not keep is
// refused as a damaged one is: the file is kept aside untouched, the fixture's scenes stand and the
// user is told the file, line and column. One holding those texts in UTF-8 comes back byte for byte.
TEST_F(SimKeptTextsE2E, AScenesStateFileWithATextTheConsoleCannotKeepIsKeptAsideAndToldWhere)
{
    ASSERT_EQ(system(("mkdir -p '" + StateFolder() + "'").c_str()), 0);
    const std::vector<std::string> fixture{"Soundcheck", "Opener", "Encore"};
    const struct
    {
        const char* m_Where;
        std::function<std::string(const std::string&)> m_File;
        std::string m_Place;  // line, column and key of the refusal
    } places[] = {
        {"a name",
         [](const std::string& text) { return "simscenes: 1\nscenes:\n  list:\n    - {name: " + Quoted(text) + "}\n"; },
         ":4:14: scenes.list[0].name: "},
        {"a note",
         [](const std::string& text) {
             return "simscenes: 1\nscenes:\n  list:\n    - {name: A}\n    - {name: B, note: " + Quoted(text) + "}\n";
         },
         ":5:23: scenes.list[1].note: "},
        {"a control's text in a snapshot",
         [](const std::string& text) {
             return "simscenes: 1\nscenes:\n  list:\n    - name: A\n      snapshot:\n        controls:\n"
                    "          - [0, 0, 8, -1, -1, -1, 0, \"Ch 1\"]\n          - [0, 1, 8, -1, -1, -1, 0, " +
                    Quoted(text) + "]\n";
         },
         ":8:38: scenes.list[0].snapshot.controls[1]: "},
    };
    for (const auto& place : places)
        for (const auto& unkept : kUnkept)
        {
            SCOPED_TRACE(std::string(place.m_Where) + " with " + unkept.m_Name);
            const std::string text = place.m_File(unkept.m_Text);
            std::ofstream(ScenesFile(), std::ios::binary | std::ios::trunc) << text;
            ASSERT_EQ(Start(), 0);
            EXPECT_EQ(SceneNames(), fixture);
            const std::vector<std::string> kept = FilesMatching(StateFolder(), "scenes (damaged *).yaml");
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(ReadWhole(kept[0]), text);
            const std::vector<std::string> told = m_Client.Questions();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(
                told[0].find("The scene state could not be read whole: " + ScenesFile() + place.m_Place + unkept.m_Why),
                std::string::npos)
                << told[0];
            // Moved aside, not copied: nothing is left for the next start to refuse again.
            EXPECT_NE(access(ScenesFile().c_str(), F_OK), 0);
            StopEngine();
            m_Client.Clear();
            ASSERT_EQ(std::remove(kept[0].c_str()), 0);
        }

    // The same places in UTF-8: read, told nothing, and written again as they came.
    std::ofstream(ScenesFile(), std::ios::binary | std::ios::trunc)
        << "simscenes: 1\nscenes:\n  list:\n    - name: " << Quoted(kWide) << "\n      note: " << Quoted(kWide)
        << "\n      snapshot: {controls: [[0, 1, 8, -1, -1, -1, 0, " << Quoted(kWide) << "]]}\n";
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    EXPECT_EQ(SceneNames(), std::vector<std::string>{kWide});
    EXPECT_EQ(SceneNote(0), kWide);
    ZSMixerCommand recall = MakeSceneCommand(eMixerCommandType_RecallScene, 0);
    ASSERT_EQ(m_pRx->SendMixerCommand(&recall), 0);
    EXPECT_EQ(ControlText({0, 1, 8, -1, -1, -1}), kWide);
    ZSMixerCommand store = MakeSceneCommand(eMixerCommandType_StoreScene, 0);
    ASSERT_EQ(m_pRx->SendMixerCommand(&store), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    EXPECT_EQ(SceneNames(), std::vector<std::string>{kWide});
    EXPECT_EQ(SceneNote(0), kWide);
}

// A fixture's scene with such a text is refused with its place, as any other error of a fixture.
TEST_F(SimKeptTextsE2E, AFixtureSceneWithATextTheConsoleCannotKeepIsRefusedWithItsPlace)
{
    for (const auto& unkept : kUnkept)
    {
        SCOPED_TRACE(unkept.m_Name);
        m_pApi->UseFixtureText("fixture: 1\nscenes:\n  list:\n    - {name: Intro, note: " + Quoted(unkept.m_Text) +
                               "}\n");
        EXPECT_EQ(StartEngine(), -1017);
        EXPECT_EQ(m_pApi->FixtureErrors(),
                  std::vector<std::string>{"fixture text:4:27: scenes.list[0].note: " + std::string(unkept.m_Why)});
    }
}

// Each road by which the program hands the console a text it keeps refuses one the console could
// not keep: the answer says so (a queued event has none), and what the console holds stays as it
// was. The same road takes a UTF-8 text and gives it back as it came.
TEST_F(SimKeptTextsE2E, EveryRoadATextComesByFromTheProgramRefusesOneTheConsoleCannotKeep)
{
    ASSERT_EQ(Start(), 0);
    // Input 1's name: the console's current channel, which the top bar renames.
    constexpr ZTControlKey kNameOfInput1{eTrackType_Input, 0, eSection_ChannelName, -1, -1, -1};
    // What a queued event answers: nothing; the console's side says no more than what it keeps.
    constexpr int kQueued = 0;
    const auto queue = [this](ZSSurfaceEvent& event) {
        m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
        return SimSurfaceDriver_WaitQueueIdle(kWait) ? kQueued : -1;
    };
    ZSSurfaceUserKeyCommand key;
    key.m_Command = 37;
    key.m_Param1 = 6;
    key.m_Param2 = ZCSimUserKeys::kKeySet;
    key.m_Value = 3;
    key.m_KeyFunction = 24;
    const auto keyText = [this] {
        const std::vector<uint8_t> record = m_pApi->StoredUserKey(3);
        return record.empty() ? std::string("(none)") : std::string(reinterpret_cast<const char*>(record.data()) + 16);
    };
    ASSERT_EQ(PresetCommand(eMixerCommandType_PresetsSaveAsNew, "Vocal"), 0);

    const struct
    {
        const char* m_Road;
        std::function<int(const std::string&)> m_Send;
        std::function<std::string()> m_Kept;
        int m_Refused;  // what the road answers a text the console cannot keep
        // What the user is told of it, before why, where the road has no answer; "" for none.
        std::string m_Told;
    } roads[] = {
        {"a scene's name",
         [this](const std::string& text) {
             ZSMixerParamSceneName name;
             name.m_Value = 1;
             name.m_Name = text.c_str();
             return m_pRx->SetMixerParam(&name);
         },
         [this] { return SceneName(1) + " | " + SceneNames()[1]; }, -1017, ""},
        {"a scene's note",
         [this](const std::string& text) {
             ZSMixerParamStr note(eMixerParamType_SceneNote);
             note.m_Value = 2;
             note.m_Str = text.c_str();
             return m_pRx->SetMixerParam(&note);
         },
         [this] { return SceneNote(2); }, -1017, ""},
        {"a new scene's name",
         [this](const std::string& text) {
             ZSMixerCommandSceneNamed command = MakeNewSceneCommand(0, text.c_str());
             m_pRx->SendMixerCommand(&command);
             return command.m_Result;
         },
         [this] { return Joined(SceneNames()); }, -1017, ""},
        {"a control's text",
         [&](const std::string& text) {
             ZSMixerControl control;
             FillControlRef(control, kNameOfInput1);
             CopyTextField(control.m_Text, sizeof control.m_Text, text.c_str());
             return m_pRx->SetMixerControl(&control);
         },
         [&] { return ControlText(kNameOfInput1); }, -1017, ""},
        {"the current channel's name typed on the top bar",
         [&](const std::string& text) {
             ZSSurfaceEvent_String event;
             event.m_ControlID.m_Path[1] = 1;
             event.SetText(text.c_str());
             return queue(event);
         },
         [&] { return ControlText(kNameOfInput1); }, kQueued, ""},
        {"a user key's long text",
         [&](const std::string& text) {
             std::strcpy(key.m_Names[0], text.c_str());
             return m_pRx->SendInterMapSurfaceCommand(&key);
         },
         keyText, 0, "The user key was not set: the long text of user key 4 is "},
        {"the session's note",
         [this](const std::string& text) {
             ZSMixerParamSessionNote note;
             note.m_Note = text.c_str();
             return m_pRx->SetMixerParam(&note);
         },
         [this] {
             ZSMixerParamSessionNote note;
             EXPECT_EQ(m_pRx->GetMixerParam(&note), 0);
             return std::string(note.m_Note.c_str());
         },
         -1017, ""},
        {"a user preset's name",
         [this](const std::string& text) { return PresetCommand(eMixerCommandType_PresetsSaveAsNew, text); },
         [this] { return Joined(UserPresets()); }, ZCSimPresets::kBadArgument, ""},
        {"a user preset's new name",
         [this](const std::string& text) {
             const std::string old = UserPresets().front();
             ZSMixerParamRenamePreset rename;
             rename.m_OldName = old.c_str();
             rename.m_NewName = (text + " 2").c_str();
             return m_pRx->SetMixerParam(&rename);
         },
         [this] { return Joined(UserPresets()); }, ZCSimPresets::kBadArgument, ""},
        {"the current channel's preset name, which a save to a file gives its preset",
         [this](const std::string& text) {
             auto name = std::make_unique<ZSMixerParamPresetName>(eMixerParamType_PresetsCurrentChannelName);
             name->m_Name = text.c_str();
             return m_pRx->SetMixerParam(name.get());
         },
         [this] {
             ZSMixerParamStr current(eMixerParamType_PresetsCurrentPresetInfo);
             EXPECT_EQ(m_pRx->GetMixerParam(&current), 0);
             return std::string(current.m_Str.c_str());
         },
         -1017, ""},
    };
    for (const auto& road : roads)
        for (const auto& unkept : kUnkept)
        {
            // A NUL ends the program's text fields: no record of the program carries one.
            if (unkept.m_Text.find('\0') != std::string::npos)
                continue;
            SCOPED_TRACE(std::string(road.m_Road) + " with " + unkept.m_Name);
            const std::string before = road.m_Kept();
            ASSERT_TRUE(m_pApi->Flush(kWait));
            m_Client.Clear();
            EXPECT_EQ(road.m_Send(unkept.m_Text), road.m_Refused);
            EXPECT_EQ(road.m_Kept(), before);
            ASSERT_TRUE(m_pApi->Flush(kWait));
            const std::vector<std::string> told = m_Client.Questions();
            if (road.m_Told.empty())
                EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
            else
                EXPECT_EQ(told, std::vector<std::string>{road.m_Told + unkept.m_Why + ". The key keeps what it held."});
        }
    for (const auto& road : roads)
    {
        SCOPED_TRACE(std::string(road.m_Road) + " in UTF-8");
        EXPECT_EQ(road.m_Send(kWide), 0);
        EXPECT_NE(road.m_Kept().find(kWide), std::string::npos) << road.m_Kept();
    }

    // What the console keeps in its files comes back at its next start as it went.
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    EXPECT_EQ(SceneName(1), kWide);
    EXPECT_EQ(keyText(), kWide);
}

namespace {

// The small state files and the session and preset files, read in this process.
class SimKeptTextsFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/simkepttexts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override { (void)system(("rm -rf '" + m_Folder + "'").c_str()); }
    std::string Write(const std::string& leaf, const std::string& text)
    {
        const std::string path = m_Folder + "/" + leaf;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    std::string m_Folder;
};

}  // namespace

// Each reader of a file that keeps a text refuses one the console could not keep, saying what and
// why, and reads a text it keeps (the user's in UTF-8) as it is.
TEST_F(SimKeptTextsFiles, EveryReaderOfAKeptTextRefusesOneTheConsoleCouldNotKeep)
{
    struct Reader
    {
        const char* m_File;
        // Reads the file holding the text: "" when it was read (out: the text as read), else the
        // refusal.
        std::function<std::string(const std::string& text, std::string& out)> m_Read;
        std::string m_What;  // how the refusal names the text
        std::string m_Kept;  // a text it reads as it is: the user's text in UTF-8
    };
    const Reader readers[] = {
        {"a user key's short text",
         [this](const std::string& text, std::string& out) {
             ZCSimUserKeys keys;
             std::string error;
             keys.Reset(Write("userkeys.yaml", "simuserkeys: 1\nkeys:\n  - {key: 2, function: 24, param: -1, "
                                               "track: [-1, -1], long: Talk, short: " +
                                                   Quoted(text) + "}\n"),
                        error);
             if (error.empty())
             {
                 const std::vector<uint8_t> record = keys.Record(2);
                 out = record.empty() ? "(none)" : reinterpret_cast<const char*>(record.data()) + 16 + 65;
             }
             return error;
         },
         m_Folder + "/userkeys.yaml:3:5: the short text of key 2 is ", kWide},
        {"the lock's hash",
         [this](const std::string& text, std::string& out) {
             ZCSimLock lock;
             std::string error;
             lock.Reset(Write("lock.yaml", "simlock: 1\nlocked: false\noptions: [0, 0, 0, 1, 0, 0, 0]\nhash: " +
                                               Quoted(text) + "\n"),
                        error);
             out = text;  // the hash is not told: it is read or refused
             return error;
         },
         m_Folder + "/lock.yaml:4:7: hash: ",
         // A hash holds no text of the user's: the hash of a password typed in UTF-8 is read as it is.
         ZCSimLock::Hash(kWide)},
        {"a session's note",
         [this](const std::string& text, std::string& out) {
             ZSSimSessionFile file;
             std::string error;
             const std::string path =
                 Write("Texts.qrv", "qrv: 2\nproduct: KQ4\nnote: " + Quoted(text) + "\ncontrols: []\n");
             if (ZCSimSessions::ReadFile(path, file, error) == 0)
                 out = file.m_Note;
             return error;
         },
         "Texts.qrv:3:7: note: ", kWide},
        {"a session's control text",
         [this](const std::string& text, std::string& out) {
             ZSSimSessionFile file;
             std::string error;
             const std::string path = Write("Texts.qrv", "qrv: 2\nproduct: KQ4\nnote: \"\"\ncontrols:\n"
                                                         "  - [0, 0, 8, -1, -1, -1, 0, " +
                                                             Quoted(text) + "]\n");
             if (ZCSimSessions::ReadFile(path, file, error) == 0)
                 out = file.m_Controls.at(0).second.m_Text;
             return error;
         },
         "Texts.qrv:5:30: controls[0]: the text is ", kWide},
        {"a preset's name",
         [this](const std::string& text, std::string& out) {
             std::vector<ZSSimPreset> presets;
             std::string error;
             const std::string path = Write("texts.xps", "xps: 1\npresets:\n  - name: " + Quoted(text) + "\n");
             if (ZCSimPresets::ReadFile(path, presets, error) == 0)
                 out = presets.at(0).m_Name;
             return error;
         },
         m_Folder + "/texts.xps:3:11: presets[0].name: ", kWide},
    };
    for (const Reader& reader : readers)
    {
        for (const auto& unkept : kUnkept)
        {
            SCOPED_TRACE(std::string(reader.m_File) + " with " + unkept.m_Name);
            std::string out;
            const std::string error = reader.m_Read(unkept.m_Text, out);
            EXPECT_NE(error.find(reader.m_What + unkept.m_Why), std::string::npos) << error;
        }
        SCOPED_TRACE(std::string(reader.m_File) + " in UTF-8");
        std::string out;
        EXPECT_EQ(reader.m_Read(reader.m_Kept, out), "");
        EXPECT_EQ(out, reader.m_Kept);
    }
}

// A writer does not write what its reader would refuse: preset files whose names or texts the
// console could not keep are not written, and the file there stays.
TEST_F(SimKeptTextsFiles, APresetFileIsNotWrittenWithANameOrTextItsReaderWouldRefuse)
{
    const std::string path = Write("out.xps", "previous\n");
    for (const auto& unkept : kUnkept)
    {
        SCOPED_TRACE(unkept.m_Name);
        ZSSimPreset named;
        named.m_Name = unkept.m_Text;
        ZSSimPreset texted;
        texted.m_Name = "Vocal";
        texted.m_Controls[{0, -1, -1, 7}] = {0.5, unkept.m_Text};
        for (const ZSSimPreset& preset : {named, texted})
        {
            std::string error;
            EXPECT_EQ(ZCSimPresets::WriteFile(path, {preset}, error), ZCSimPresets::kNotWritable);
            EXPECT_NE(error.find(std::string("preset 1 is ") + unkept.m_Why + "; nothing was written"),
                      std::string::npos)
                << error;
            EXPECT_EQ(ReadWhole(path), "previous\n");
        }
    }
}
