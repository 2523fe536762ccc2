// Scenes end to end over the engine link: a recall restores exactly the scoped, non-recall-safe
// controls and says so in notifications, undo takes the recall back, relative recalls walk the
// list (and are refused under the scene lock), list operations carry hot slots and the recalled
// scene along, hot slots and remote ids survive a restart of the console from its fixture, and a
// damaged state file, a store that cannot be written and what killed stores left are dealt with.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "simconsoletestsupport.h"
#include "simfiletestsupport.h"
#include "simlargesession.h"
#include "zcsimscenesfile.h"
#include "zcsimsessions.h"
#include "zemixerparamtype.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamscope.h"
#include "zsmixerpresetcommand.h"

using namespace tqMixerNS;

namespace {

// Two inputs' mutes, a DCA's group control and input 32's mute (recall safe).
using ZTKey = std::array<int32_t, 6>;
constexpr ZTKey kInputMute{0, 0, 7, -1, -1, 11};
constexpr ZTKey kLaterInputMute{0, 1, 7, -1, -1, 11};
constexpr ZTKey kDcaControl{12, 0, 0, -1, -1, 17};
constexpr ZTKey kSafeMute{0, 31, 7, -1, -1, 11};

// A device input routed to an input strip.
ZSDeviceChannelAssignmentPair Routed(int deviceChannel, int strip)
{
    ZSDeviceChannelAssignmentPair p;
    p.source.track = tqMixerNS::ZSTrackID(10, 0);
    p.source.channel = deviceChannel;
    p.destination.track = tqMixerNS::ZSTrackID(0, strip);
    p.destination.bank = 0;
    p.destination.channel = 0;
    p.state = 1;
    p.tail3 = 1;
    return p;
}

std::string Fixture(const std::string& stateFile)
{
    return "fixture: 1\n"
           "scenes:\n"
           "  recalled: 0\n"
           "  hot: [0, 2, -1, -1, -1, -1, -1, -1]\n" +
           (stateFile.empty() ? std::string() : "  state_file: \"" + stateFile + "\"\n") +
           "  list:\n"
           "    - {name: Soundcheck, rid: 1}\n"
           "    - {name: Opener, scope: {cids: [[12, -1, -1, -1, -1, -1]]}}\n"
           "    - {name: Encore}\n"
           "recall_safe: {cids: [[0, 31, -1, -1, -1, -1]]}\n";
}

class SimScenesE2E : public ZCSimConsoleTest
{
protected:
    // With a state file the console's start-up runs too, by default: it reads the file.
    int Start(const std::string& stateFile = std::string(), bool startUp = true)
    {
        m_pApi->UseFixtureText(Fixture(stateFile));
        int result = StartEngine();
        if (result == 0 && startUp && !stateFile.empty())
        {
            result = m_pRx->PerformStartup(false, "");
            EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        }
        return result;
    }

    int Command(int type, int scene, int mode = 0)
    {
        ZSMixerCommand c = MakeSceneCommand(type, scene, mode);
        return m_pRx->SendMixerCommand(&c);
    }
    int Plain(int type, int value = -1)
    {
        ZSMixerParam p(type);
        p.m_Value = value;
        const int result = m_pRx->GetMixerParam(&p);
        return result == 0 ? p.m_Value : result;
    }
    ZSAuiHotScens Hot()
    {
        ZSMixerParamHotScene p;
        EXPECT_EQ(m_pRx->GetMixerParam(&p), 0);
        return p.m_HotScenes;
    }
    int RemoteID(int scene)
    {
        ZSMixerParamSceneRemoteID p(eMixerParamType_SceneRID);
        p.m_Value = scene;
        const int result = m_pRx->GetMixerParam(&p);
        return result == 0 ? p.m_RemoteID : result;
    }
    std::vector<int> ParamNotifications(int type)
    {
        EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        std::vector<int> values;
        for (const ZSReceived& r : m_Client.Received())
            if (r.m_Kind == eMixerStructKind_Param && r.m_Type == type)
                values.push_back(r.m_Value);
        return values;
    }
    std::vector<double> ControlNotifications()
    {
        EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        std::vector<double> values;
        for (const ZSReceived& r : m_Client.Received())
            if (r.m_Kind == eMixerStructKind_Control)
                values.push_back(r.m_ControlValue);
        return values;
    }
};

}  // namespace

TEST_F(SimScenesE2E, RecallRestoresExactlyTheScopedControlsThatAreNotRecallSafeAndUndoTakesItBack)
{
    ASSERT_EQ(Start(), 0);
    for (const ZTKey& key : {kInputMute, kDcaControl, kSafeMute})
        ASSERT_EQ(SetControlValue(key, 1.0), 0);
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 1), 0);
    EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), 1);
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 0);

    for (const ZTKey& key : {kInputMute, kDcaControl, kSafeMute})
        ASSERT_EQ(SetControlValue(key, 0.5), 0);
    ASSERT_EQ(SetControlValue(kLaterInputMute, 0.7), 0);  // untouched at the store, written after it
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 1);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    m_Client.Clear();

    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
    EXPECT_EQ(ControlValue(kInputMute), 1.0);       // in the scene's scope: back
    EXPECT_EQ(ControlValue(kLaterInputMute), 0.0);  // back to the untouched value the scene holds
    EXPECT_EQ(ControlValue(kDcaControl), 0.5);      // the scene's scope leaves the DCAs alone
    EXPECT_EQ(ControlValue(kSafeMute), 0.5);        // recall safe
    EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), 1);
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 0);
    EXPECT_EQ(ParamNotifications(eMixerParamType_SceneRecalledIndex), (std::vector<int>{1}));
    EXPECT_EQ(ParamNotifications(eMixerParamType_SceneDirty), (std::vector<int>{0}));
    // The two controls the recall changed, with their new values.
    EXPECT_EQ(ControlNotifications(), (std::vector<double>{1.0, 0.0}));
    // The recall can be taken back, and the console tells its new undo depth.
    const int depth = Plain(eMixerParamType_SceneOpUndoNum);
    EXPECT_EQ(ParamNotifications(eMixerParamType_SceneOpUndoNum), (std::vector<int>{depth}));

    m_Client.Clear();
    ASSERT_EQ(Command(eMixerCommandType_SceneUndo, -1), 0);
    EXPECT_EQ(Plain(eMixerParamType_SceneOpUndoNum), depth - 1);
    EXPECT_EQ(ParamNotifications(eMixerParamType_SceneOpUndoNum), (std::vector<int>{depth - 1}));
    EXPECT_EQ(ControlValue(kInputMute), 0.5);
    EXPECT_EQ(ControlValue(kLaterInputMute), 0.7);
    EXPECT_EQ(ControlValue(kDcaControl), 0.5);
    EXPECT_EQ(ControlValue(kSafeMute), 0.5);
    EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), 1);  // as after the store
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 1);
    // Undo of the store, then nothing left to undo.
    ASSERT_EQ(Command(eMixerCommandType_SceneUndo, -1), 0);
    EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), 0);
    EXPECT_EQ(Command(eMixerCommandType_SceneUndo, -1), -8);
}

// A scene of the fixture is the fixture's console with what the fixture lists for it: recalling
// one takes a channel's name, colour and mute the user set since back to the console's own, never
// to an empty name, and tells the program so.
TEST_F(SimScenesE2E, ARecallOfAFixtureSceneBringsBackTheFixturesConsole)
{
    ASSERT_EQ(Start(), 0);
    const ZTKey name{0, 0, 8, -1, -1, -1};
    const ZTKey colour{0, 0, 18, -1, -1, -1};
    const double startColour = ControlValue(colour);
    ASSERT_FALSE(std::isnan(startColour));
    ZSMixerControl rename;
    FillControlRef(rename, name);
    std::snprintf(rename.m_Text, sizeof rename.m_Text, "%s", "Kick Out");
    ASSERT_EQ(m_pRx->SetMixerControl(&rename), 0);
    ASSERT_EQ(SetControlValue(colour, startColour + 5.0), 0);
    ASSERT_EQ(SetControlValue(kInputMute, 1.0), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    m_Client.Clear();

    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 2), 0);
    ZSMixerControl read;
    FillControlRef(read, name);
    ASSERT_EQ(m_pRx->GetMixerControl(&read), 0);
    EXPECT_STREQ(read.m_Text, "Ch 1");
    EXPECT_EQ(ControlValue(colour), startColour);
    EXPECT_EQ(ControlValue(kInputMute), 0.0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    std::vector<std::string> names;
    for (const ZSReceived& r : m_Client.Received())
        if (r.m_Kind == eMixerStructKind_Control && r.m_ControlKey == name)
            names.push_back(r.m_Text);
    EXPECT_EQ(names, (std::vector<std::string>{"Ch 1"}));

    // Recalled again from another scene of the fixture, nothing is left to change.
    m_Client.Clear();
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 0), 0);
    EXPECT_TRUE(ControlNotifications().empty());
}

// A scene holds the whole console, and each recall, after any other, leaves the console as the
// scene holds it: the controls written before the store, those untouched then (written since, or
// only after every store), names (never left blank, never left over), except what is recall safe
// and what the scene's scope leaves alone. Each row starts a console, stores two scenes, changes
// everything, and recalls in its order; a pasted copy of a scene recalls as the scene does. Undo
// then takes the last recall back, to the console as it was before it.
TEST_F(SimScenesE2E, EveryRecallInAnyOrderGivesTheConsoleTheSceneHolds)
{
    constexpr ZTKey kMute1{0, 0, 7, -1, -1, 11};
    constexpr ZTKey kMute6{0, 5, 7, -1, -1, 11};
    constexpr ZTKey kName1{0, 0, 8, -1, -1, -1};
    constexpr ZTKey kName6{0, 5, 8, -1, -1, -1};
    constexpr ZTKey kMute10{0, 9, 7, -1, -1, 11};    // first written after both stores
    constexpr ZTKey kDcaMute{12, 0, 7, -1, -1, 11};  // the Opener's scope leaves the DCAs alone
    constexpr int kSoundcheck = 0, kOpener = 1, kEncore = 2, kEncoreCopy = 3;
    struct ZSValue
    {
        double m_Value;
        std::string m_Text;
        bool operator==(const ZSValue& o) const { return m_Value == o.m_Value && m_Text == o.m_Text; }
    };
    const std::vector<ZTKey> keys{kMute1, kMute6, kName1, kName6, kMute10, kDcaMute, kSafeMute};
    const auto read = [this](const ZTKey& key) {
        ZSMixerControl c;
        FillControlRef(c, key);
        const int result = m_pRx->GetMixerControl(&c);
        EXPECT_EQ(result, 0) << ::testing::PrintToString(key);
        return ZSValue{c.m_Value, std::string(c.m_Text, TextFieldLength(c.m_Text, sizeof c.m_Text))};
    };
    const auto write = [this](const ZTKey& key, const ZSValue& v) {
        ZSMixerControl c;
        FillControlRef(c, key);
        c.m_Value = v.m_Value;
        std::snprintf(c.m_Text, sizeof c.m_Text, "%s", v.m_Text.c_str());
        return m_pRx->SetMixerControl(&c);
    };
    // What each scene holds of the keys; the DCA of the Opener and the recall-safe mute are what
    // the console had before the recall.
    std::map<int, std::map<ZTKey, ZSValue>> held = {
        {kEncore,
         {{kMute1, {1, ""}},
          {kMute6, {0, ""}},
          {kName1, {0, "Kick"}},
          {kName6, {0, "Ch 6"}},
          {kMute10, {0, ""}},
          {kDcaMute, {1, ""}}}},
        {kOpener,
         {{kMute1, {0, ""}}, {kMute6, {1, ""}}, {kName1, {0, "Kick"}}, {kName6, {0, "Vox"}}, {kMute10, {0, ""}}}},
        {kSoundcheck,
         {{kMute1, {0, ""}},
          {kMute6, {0, ""}},
          {kName1, {0, "Ch 1"}},
          {kName6, {0, "Ch 6"}},
          {kMute10, {0, ""}},
          {kDcaMute, {0, ""}}}},
    };
    held[kEncoreCopy] = held.at(kEncore);
    const std::map<ZTKey, ZSValue> changed = {{kMute1, {0.5, ""}},    {kMute6, {0, ""}},  {kName1, {0, ""}},
                                              {kName6, {0, "Bass"}},  {kMute10, {1, ""}}, {kDcaMute, {0.25, ""}},
                                              {kSafeMute, {0.75, ""}}};
    const std::vector<std::vector<int>> orders = {
        {kEncore},
        {kOpener},
        {kSoundcheck},
        {kEncore, kOpener},
        {kOpener, kEncore},
        {kEncore, kEncore},
        {kSoundcheck, kOpener},
        {kOpener, kSoundcheck, kEncore},
        {kEncore, kSoundcheck, kOpener, kOpener},
        {kEncoreCopy},
        {kOpener, kEncoreCopy},
    };
    for (const std::vector<int>& order : orders)
    {
        SCOPED_TRACE(::testing::PrintToString(order));
        ASSERT_EQ(Start(), 0);
        // The Encore: input 1 muted and named, the DCA muted, the recall-safe mute on; input 6
        // and input 10 untouched.
        ASSERT_EQ(write(kMute1, {1, ""}), 0);
        ASSERT_EQ(write(kName1, {0, "Kick"}), 0);
        ASSERT_EQ(write(kDcaMute, {1, ""}), 0);
        ASSERT_EQ(write(kSafeMute, {1, ""}), 0);
        ASSERT_EQ(Command(eMixerCommandType_StoreScene, kEncore), 0);
        // The Opener: input 6 muted and named, input 1 unmuted, the DCA unmuted.
        ASSERT_EQ(write(kMute6, {1, ""}), 0);
        ASSERT_EQ(write(kName6, {0, "Vox"}), 0);
        ASSERT_EQ(write(kMute1, {0, ""}), 0);
        ASSERT_EQ(write(kDcaMute, {0, ""}), 0);
        ASSERT_EQ(Command(eMixerCommandType_StoreScene, kOpener), 0);
        // A copy of the Encore, pasted at the end, holds what the Encore holds.
        auto paste = MakeScenesOperation(eMixerCommandType_PasteScenes);
        paste->AddEntry(kEncore, "Encore");
        paste->m_InsertPosition = -1;
        ASSERT_EQ(m_pRx->SendMixerCommand(paste.get()), 0);
        for (const auto& [key, value] : changed)
            ASSERT_EQ(write(key, value), 0);
        ASSERT_EQ(Plain(eMixerParamType_SceneDirty), 1);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));

        ZSValue dca = changed.at(kDcaMute);
        std::map<ZTKey, ZSValue> beforeLast;
        for (int scene : order)
        {
            beforeLast.clear();
            for (const ZTKey& key : keys)
                beforeLast[key] = read(key);
            m_Client.Clear();
            ASSERT_EQ(Command(eMixerCommandType_RecallScene, scene), 0);
            if (scene != kOpener)
                dca = held.at(scene).at(kDcaMute);
            for (const ZTKey& key : keys)
            {
                SCOPED_TRACE(::testing::PrintToString(key));
                const ZSValue expected = key == kSafeMute  ? changed.at(kSafeMute)
                                         : key == kDcaMute ? dca
                                                           : held.at(scene).at(key);
                const ZSValue now = read(key);
                EXPECT_EQ(now.m_Value, expected.m_Value) << "after scene " << scene;
                EXPECT_EQ(now.m_Text, expected.m_Text) << "after scene " << scene;
            }
            EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), scene);
            EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 0);
            // What the console told of each control is what it now holds.
            ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
            for (const ZSReceived& r : m_Client.Received())
                if (r.m_Kind == eMixerStructKind_Control)
                {
                    const ZSValue now = read(r.m_ControlKey);
                    EXPECT_EQ(r.m_ControlValue, now.m_Value) << ::testing::PrintToString(r.m_ControlKey);
                    EXPECT_EQ(r.m_Text, now.m_Text) << ::testing::PrintToString(r.m_ControlKey);
                }
        }
        // The last recall taken back: the console as before it, the controls that were untouched
        // then (taken back there by a recall before it) untouched again.
        ASSERT_EQ(Command(eMixerCommandType_SceneUndo, -1), 0);
        for (const ZTKey& key : keys)
        {
            const ZSValue now = read(key);
            EXPECT_EQ(now.m_Value, beforeLast.at(key).m_Value) << "after undo " << ::testing::PrintToString(key);
            EXPECT_EQ(now.m_Text, beforeLast.at(key).m_Text) << "after undo " << ::testing::PrintToString(key);
        }
        if (order.size() == 1)
        {
            for (const auto& [key, value] : changed)
                EXPECT_EQ(read(key), value) << "after undo " << ::testing::PrintToString(key);
        }
        StopEngine();
    }
}

// After a recall the console is the scene: not marked changed. Any change of what a scene holds
// afterwards marks it, once, whichever road made it; the next recall clears the mark.
TEST_F(SimScenesE2E, EveryChangeOfWhatASceneHoldsMarksTheRecalledSceneChanged)
{
    ASSERT_EQ(Start(), 0);
    const auto preset = [this](int type, const char* name) {
        using Block = ZSPresetCommandBlock<ZSMixerPresetLoadCommand>;
        Block::Pointer c = Block::Make(type, nullptr, 0, 1);
        CopyTextField(c->m_Name, sizeof c->m_Name, name);
        m_pRx->SendMixerCommand(c.get());
        return c->m_Result;
    };
    // A user preset of the current channel (input 1) with its gain at 0.6.
    constexpr ZTKey kGain{0, 0, 0, 0, 0, 0};
    ASSERT_EQ(SetControlValue(kGain, 0.6), 0);
    auto save = std::make_unique<ZSMixerPresetNameCommand>(eMixerCommandType_PresetsSaveAsNew);
    CopyTextField(save->m_Name, sizeof save->m_Name, "Gain");
    ASSERT_EQ(m_pRx->SendMixerCommand(save.get()), 0);
    ASSERT_EQ(SetControlValue(kGain, 0.1), 0);
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 1), 0);

    const struct
    {
        const char* what;
        std::function<int()> change;
    } cases[] = {
        {"a mute", [&] { return SetControlValue(kInputMute, 1.0); }},
        {"the routing", [&] { return WriteRouting({Routed(3, 5)}); }},
        {"a user preset loaded", [&] { return preset(eMixerCommandType_PresetsLoadUser, "Gain"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
        ASSERT_EQ(Plain(eMixerParamType_SceneDirty), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        m_Client.Clear();
        ASSERT_EQ(c.change(), 0);
        EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 1);
        EXPECT_EQ(ParamNotifications(eMixerParamType_SceneDirty), (std::vector<int>{1}));
    }
    // The recall takes each change back: the routing, the mute and the gain are the scene's again.
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 0);
    EXPECT_EQ(ControlValue(kInputMute), 0.0);
    EXPECT_EQ(ControlValue(kGain), 0.1);
    EXPECT_TRUE(ReadRouting().empty());
}

// The undo stack keeps the last 32 scene commands: of 33, the oldest falls out, each of the 32
// kept is taken back in turn, and the console counts exactly those.
TEST_F(SimScenesE2E, UndoTakesBackTheLast32CommandsOfMoreAndRefusesTheNext)
{
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(SetControlValue(kInputMute, 1.0), 0);
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 0), 0);
    ASSERT_EQ(SetControlValue(kInputMute, 0.0), 0);
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 2), 0);
    // 33 recalls, scene 0 (mute on) and scene 2 (mute off) in turn: the last is scene 0's.
    constexpr int kCommands = 33;
    for (int i = 1; i <= kCommands; ++i)
        ASSERT_EQ(Command(eMixerCommandType_RecallScene, i % 2 == 1 ? 0 : 2), 0) << i;
    EXPECT_EQ(ControlValue(kInputMute), 1.0);
    EXPECT_EQ(Plain(eMixerParamType_SceneOpUndoNum), 32);
    // Undoing recall j leaves what recall j - 1 left; the last kept is recall 2's.
    for (int j = kCommands; j >= 2; --j)
    {
        SCOPED_TRACE(j);
        ASSERT_EQ(Command(eMixerCommandType_SceneUndo, -1), 0);
        EXPECT_EQ(ControlValue(kInputMute), (j - 1) % 2 == 1 ? 1.0 : 0.0);
        EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), (j - 1) % 2 == 1 ? 0 : 2);
        EXPECT_EQ(Plain(eMixerParamType_SceneOpUndoNum), j - 2);
    }
    // Recall 1 and the two stores fell out of the stack: nothing is taken back any more.
    EXPECT_EQ(Command(eMixerCommandType_SceneUndo, -1), -8);
    EXPECT_EQ(ControlValue(kInputMute), 1.0);
    EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), 0);
    EXPECT_EQ(Plain(eMixerParamType_SceneOpUndoNum), 0);
}

// The console keeps at most 1,000 scenes: a new scene or a paste that would go past that changes
// nothing and is refused, and whoever sent it (a window, a surface, a key) has the user told why,
// with the limit. Up to the limit both are taken.
TEST_F(SimScenesE2E, ANewSceneOrAPastePastTheLimitIsRefusedAndTold)
{
    std::string fixture = "fixture: 1\nscenes:\n  recalled: 0\n  list:\n";
    for (int i = 1; i <= 998; ++i)
        fixture += "    - {name: S" + std::to_string(i) + "}\n";
    m_pApi->UseFixtureText(fixture);
    ASSERT_EQ(StartEngine(), 0);
    // The console tells the user once it has started.
    m_pRx->PerformStartup(false, "");
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    const std::size_t toldBefore = m_Client.Questions().size();
    const auto paste = [this](std::initializer_list<int> scenes) {
        auto command = MakeScenesOperation(eMixerCommandType_PasteScenes);
        for (int scene : scenes)
            command->AddEntry(scene, "");
        return m_pRx->SendMixerCommand(command.get());
    };
    const auto addNew = [this](const char* name) {
        ZSMixerCommandSceneNamed command = MakeNewSceneCommand(-1, name);
        return m_pRx->SendMixerCommand(&command);
    };
    EXPECT_EQ(paste({0, 1, 2}), ZCSimScenes::kOutOfRange);
    EXPECT_EQ(paste({0}), 0);
    EXPECT_EQ(addNew("Last"), 0);
    ASSERT_EQ(Plain(eMixerParamType_SceneCount), 1000);
    EXPECT_EQ(addNew("One more"), ZCSimScenes::kOutOfRange);
    EXPECT_EQ(paste({5}), ZCSimScenes::kOutOfRange);
    EXPECT_EQ(Plain(eMixerParamType_SceneCount), 1000);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    const std::vector<std::string> told = m_Client.Questions();
    EXPECT_EQ(std::vector<std::string>(told.begin() + static_cast<std::ptrdiff_t>(std::min(toldBefore, told.size())),
                                       told.end()),
              (std::vector<std::string>{
                  "The 3 copied scenes were not pasted: the console holds at most 1000 scenes and holds 998. Delete "
                  "scenes to make room.",
                  "The new scene was not added: the console holds at most 1000 scenes and holds 1000. Delete scenes "
                  "to make room.",
                  "The copied scene was not pasted: the console holds at most 1000 scenes and holds 1000. Delete "
                  "scenes to make room.",
              }));
}

// A recall puts the stored routing back, unless the routing is recall safe or the scene's scope
// leaves it alone: then the routing made since the store stays as it is.
TEST_F(SimScenesE2E, ARecallPutsTheRoutingBackUnlessItIsRecallSafeOrOutOfTheScenesScope)
{
    ASSERT_EQ(Start(), 0);
    const std::vector<ZSDeviceChannelAssignmentPair> stored = {Routed(2, 4)};
    const std::vector<ZSDeviceChannelAssignmentPair> later = {Routed(2, 4), Routed(3, 5)};
    const struct
    {
        const char* what;
        int type;  // the scope that holds the routing, or 0 for none
        bool restored;
    } cases[] = {
        {"routing in the recall", 0, true},
        {"recall-safe routing", eMixerParamType_RecallSafeRoutings, false},
        {"the scene's scope holds the routing", eMixerParamType_SceneScopeAsgs, false},
    };
    constexpr int kScene = 2;
    ASSERT_EQ(WriteRouting(stored), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(WriteRouting({Routed(3, 5)}, false), 0);
        ASSERT_TRUE(SameRouting(ReadRouting(), stored));
        ASSERT_EQ(Command(eMixerCommandType_StoreScene, kScene), 0);
        auto scope = std::make_unique<ZSMixerParamAsgsScope>(c.type == 0 ? eMixerParamType_RecallSafeRoutings : c.type);
        scope->m_Value = c.type == eMixerParamType_SceneScopeAsgs ? kScene : -1;
        scope->m_Recalled = c.type == 0 ? 1 : 0;  // add the routing to the scope, or take it out
        ASSERT_EQ(m_pRx->SetMixerParam(scope.get()), 0);
        ASSERT_EQ(WriteRouting({Routed(3, 5)}), 0);
        ASSERT_TRUE(SameRouting(ReadRouting(), later));

        ASSERT_EQ(Command(eMixerCommandType_RecallScene, kScene), 0);
        EXPECT_TRUE(SameRouting(ReadRouting(), c.restored ? stored : later));
        EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), kScene);
        // Out of the scope again for the next case.
        scope->m_Recalled = 1;
        ASSERT_EQ(m_pRx->SetMixerParam(scope.get()), 0);
    }
}

// A scene the console never stored (the fixture's) holds no routing: its recall leaves the patch
// as it is, also after a restart from the state file. One stored with nothing patched holds that
// empty routing, and its recall takes the patch made since away.
TEST_F(SimScenesE2E, ARecallLeavesThePatchAloneUnlessTheSceneWasStoredWithOne)
{
    const std::string state = m_Home + "/data/Tarno Audio/SimConsole/scenes.yaml";
    const std::vector<ZSDeviceChannelAssignmentPair> patch = {Routed(2, 4), Routed(6, 1)};
    for (bool restarted : {false, true})
    {
        SCOPED_TRACE(restarted ? "after a restart" : "first run");
        ASSERT_EQ(Start(state), 0);
        if (!restarted)
        {
            ASSERT_TRUE(ReadRouting().empty());
            ASSERT_EQ(Command(eMixerCommandType_StoreScene, 2), 0);  // Encore: stored with no patch
            ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        }
        else if (!ReadRouting().empty())
        {
            ASSERT_EQ(WriteRouting(ReadRouting(), false), 0);
        }
        ASSERT_EQ(WriteRouting(patch), 0);

        ASSERT_EQ(Command(eMixerCommandType_RecallScene, 0), 0);  // Soundcheck, never stored
        EXPECT_TRUE(SameRouting(ReadRouting(), patch));
        ASSERT_EQ(Command(eMixerCommandType_RecallScene, 2), 0);
        EXPECT_TRUE(ReadRouting().empty());
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        StopEngine();
    }
}

// A strip's widths (with their layouts) and its tap are the patch's: a recall puts them back where
// it puts the routing back, and every recall that leaves the routing (recall-safe, held by the
// scene's scope, a scene that holds none) leaves them too, whatever else it recalls.
TEST_F(SimScenesE2E, ARecallLeavesEachStripsWidthsAndTapWhereItLeavesTheRouting)
{
    const ZSTrackID strip(0, 3);
    const ZTKey fader{0, 3, 7, 0, -1, 0};  // the strip's main fader: a control every recall puts back
    const auto setRouting = [&](bool stored) {
        return SetWidth(strip, true, stored ? 2 : 6, stored ? 101 : 112) == 0 &&
               SetWidth(strip, false, stored ? 2 : 8, stored ? 101 : 110) == 0 &&
               SetControlValue(TapKey(strip), stored ? 1 : 3) == 0 && SetControlValue(fader, stored ? 0.25 : 0.75) == 0;
    };
    const std::string storedRouting = "in 2/101, out 2/101, tap 1";
    const std::string laterRouting = "in 6/112, out 8/110, tap 3";
    const struct
    {
        const char* m_What;
        int m_Scene;  // Soundcheck (0) is the fixture's, never stored: it holds no routing
        int m_Scope;  // the list that holds the routing (what a recall leaves), or 0 for none
        bool m_bRecalled;
    } cases[] = {
        {"the routing in the recall", 2, 0, true},
        {"recall-safe routing", 2, eMixerParamType_RecallSafeRoutings, false},
        {"the scene's scope holds the routing", 2, eMixerParamType_SceneScopeAsgs, false},
        {"a scene that holds no routing", 0, 0, false},
    };
    ASSERT_EQ(Start(), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        ASSERT_TRUE(setRouting(true));
        ASSERT_EQ(StripRouting(strip), storedRouting);
        if (c.m_Scene != 0)
        {
            ASSERT_EQ(Command(eMixerCommandType_StoreScene, c.m_Scene), 0);
        }
        auto scope =
            std::make_unique<ZSMixerParamAsgsScope>(c.m_Scope == 0 ? eMixerParamType_RecallSafeRoutings : c.m_Scope);
        scope->m_Value = c.m_Scope == eMixerParamType_SceneScopeAsgs ? c.m_Scene : -1;
        scope->m_Recalled = c.m_Scope == 0 ? 1 : 0;  // add the routing to the list, or take it out
        ASSERT_EQ(m_pRx->SetMixerParam(scope.get()), 0);
        ASSERT_TRUE(setRouting(false));
        ASSERT_EQ(StripRouting(strip), laterRouting);

        ASSERT_EQ(Command(eMixerCommandType_RecallScene, c.m_Scene), 0);
        EXPECT_EQ(StripRouting(strip), c.m_bRecalled ? storedRouting : laterRouting);
        // The recall itself was made: the fader is the scene's, or (the fixture's scene holds
        // none) back at its untouched value.
        if (c.m_Scene != 0)
        {
            EXPECT_EQ(ControlValue(fader), 0.25);
        }
        else
        {
            EXPECT_TRUE(std::isnan(ControlValue(fader)));
        }
        scope->m_Recalled = 1;
        ASSERT_EQ(m_pRx->SetMixerParam(scope.get()), 0);
    }
}

// A store reaches the scenes file: after a restart of the console the stored scene, recalled,
// puts back the controls and the routing it was stored with. Its values are written in their
// shortest form that reads back the same (0.1, not 0.10000000000000001).
TEST_F(SimScenesE2E, AStoredSceneIsReadBackAfterARestart)
{
    const std::string state = m_Home + "/data/Tarno Audio/SimConsole/scenes.yaml";
    ASSERT_EQ(Start(state), 0);
    const std::vector<ZSDeviceChannelAssignmentPair> stored = {Routed(2, 4), Routed(6, 1)};
    ASSERT_EQ(WriteRouting(stored), 0);
    ASSERT_EQ(SetControlValue(kInputMute, 1.0), 0);
    ASSERT_EQ(SetControlValue(kDcaControl, 0.1), 0);
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 2), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));

    StopEngine();
    {
        const std::vector<std::string> snapshots =
            FilesMatching(m_Home + "/data/Tarno Audio/SimConsole/scenes.snapshots", "*.snap");
        ASSERT_EQ(snapshots.size(), 1u);
        std::stringstream text;
        text << std::ifstream(snapshots[0]).rdbuf();
        EXPECT_NE(text.str().find("\n12 0 0 -1 -1 17 0.1 \n"), std::string::npos) << text.str();
        EXPECT_EQ(text.str().find("0.10000000000000001"), std::string::npos);
    }
    ASSERT_EQ(Start(state), 0);
    ASSERT_EQ(WriteRouting({Routed(6, 1)}, false), 0);
    ASSERT_EQ(WriteRouting({Routed(7, 8)}), 0);
    ASSERT_EQ(SetControlValue(kInputMute, 0.0), 0);
    ASSERT_EQ(SetControlValue(kDcaControl, 0.75), 0);
    ASSERT_EQ(SetControlValue(kLaterInputMute, 1.0), 0);  // untouched when the scene was stored
    ASSERT_FALSE(SameRouting(ReadRouting(), stored));

    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 2), 0);
    EXPECT_EQ(ControlValue(kInputMute), 1.0);
    EXPECT_EQ(ControlValue(kDcaControl), 0.1);
    EXPECT_EQ(ControlValue(kLaterInputMute), 0.0);
    EXPECT_TRUE(SameRouting(ReadRouting(), stored));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Soundcheck", "Opener", "Encore"}));
}

// The plug-in section's control 13 asks the program to update the scenes' plug-in state to a
// snapshot: the console sends it and keeps it nowhere. A scene state file that lists it anyway (an
// older run's, one made by hand) is read without it, so a recall sends the scene's other controls
// and never the request; the program's own write of it is kept neither in the console nor in a
// scene stored after it, so no later recall sends it either.
TEST_F(SimScenesE2E, ThePluginUpdateRequestIsKeptInNoSceneAndNoRecallSendsIt)
{
    const ZTKey request{0, 0, 4, 0, -1, 13};
    const ZTKey laterRequest{0, 1, 4, 2, -1, 13};
    const std::string folder = m_Home + "/data/Tarno Audio/SimConsole";
    const std::string state = folder + "/scenes.yaml";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::ofstream(state) << "simscenes: 1\n"
                            "scenes:\n"
                            "  recalled: 0\n"
                            "  hot: [0, 2, -1, -1, -1, -1, -1, -1]\n"
                            "  list:\n"
                            "    - {name: Soundcheck, rid: 1, snapshot: {controls: []}}\n"
                            "    - {name: Plugins, snapshot: {controls: [[0, 0, 4, 0, -1, 13, 1, \"\"],\n"
                            "                                            [0, 0, 7, -1, -1, 11, 1, \"\"]],\n"
                            "                                 routing: []}}\n"
                            "    - {name: Encore}\n"
                            "recall_safe: {cids: [[0, 31, -1, -1, -1, -1]], routing: false, pars: []}\n";
    ASSERT_EQ(Start(state), 0);
    const auto sentRequests = [this] {
        EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        int requests = 0;
        for (const ZSReceived& r : m_Client.Received())
            if (r.m_Kind == eMixerStructKind_Control && r.m_ControlKey[2] == 4 && r.m_ControlKey[5] == 13)
                ++requests;
        return requests;
    };
    m_Client.Clear();
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
    EXPECT_EQ(ControlValue(kInputMute), 1.0) << "the scene's other controls were not recalled";
    EXPECT_EQ(sentRequests(), 0) << "a recall sent the plug-in update request";
    double value = 0.0;
    EXPECT_FALSE(m_pApi->StoredControl(request, value));

    ASSERT_EQ(SetControlValue(laterRequest, 1.0), 0);
    EXPECT_FALSE(m_pApi->StoredControl(laterRequest, value)) << "the console kept the request";
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 2), 0);
    // The store wrote the state file in its current form, each scene's snapshot in a file of its own.
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    int withMute = 0;  // the file read had the mute in scene 1, and the store in scene 2
    for (const std::string& snapshot : FilesMatching(folder + "/scenes.snapshots", "*.snap"))
    {
        std::stringstream text;
        text << std::ifstream(snapshot).rdbuf();
        withMute += text.str().find("\n0 0 7 -1 -1 11 1 \n") != std::string::npos ? 1 : 0;
        EXPECT_EQ(text.str().find(" 4 0 -1 13 "), std::string::npos) << snapshot << ":\n" << text.str();
        EXPECT_EQ(text.str().find(" 4 2 -1 13 "), std::string::npos) << snapshot << ":\n" << text.str();
    }
    EXPECT_EQ(withMute, 2);
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 0), 0);
    m_Client.Clear();
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 2), 0);
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
    EXPECT_EQ(sentRequests(), 0);

    // A snapshot file that lists the request (an older run's, one edited by hand) is read at the
    // recall that needs it, after a restart, and is read without it too.
    StopEngine();
    const std::vector<std::string> snapshots = FilesMatching(folder + "/scenes.snapshots", "*.snap");
    ASSERT_EQ(snapshots.size(), 3u);  // Soundcheck's, with no controls, too
    for (const std::string& snapshot : snapshots)
    {
        std::stringstream in;
        in << std::ifstream(snapshot).rdbuf();
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_GE(lines.size(), 3u);
        ASSERT_EQ(lines[1].compare(0, 9, "controls "), 0) << lines[1];
        const std::size_t count = std::stoul(lines[1].substr(9));
        // The controls are listed in order: the request goes before the first that follows it.
        std::size_t at = 2;
        for (; at < 2 + count; ++at)
        {
            std::istringstream ids(lines[at]);
            ZTKey key{};
            for (int32_t& id : key)
                ids >> id;
            if (request < key)
                break;
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), "0 0 4 0 -1 13 1 ");
        lines[1] = "controls " + std::to_string(count + 1);
        std::ofstream out(snapshot, std::ios::trunc);
        for (const std::string& line : lines)
            out << line << '\n';
    }
    ASSERT_EQ(Start(state), 0);
    for (const int scene : {0, 1, 2})
    {
        SCOPED_TRACE("scene " + std::to_string(scene));
        ASSERT_EQ(SetControlValue(kInputMute, 0.0), 0);
        m_Client.Clear();
        ASSERT_EQ(Command(eMixerCommandType_RecallScene, scene), 0);
        if (scene != 0)
        {
            EXPECT_EQ(ControlValue(kInputMute), 1.0) << "the scene's snapshot file was not read";
        }
        EXPECT_EQ(sentRequests(), 0) << "a recall from a snapshot file sent the plug-in update request";
        EXPECT_FALSE(m_pApi->StoredControl(request, value));
    }
}

// A state file of the version whose scenes listed only the controls written before their store
// still loads: each control it lists comes back as listed, and a control it does not list is at
// the fixture's console value (the fixture writes none: the untouched value), so a recall also
// takes back what was written since. The next write of the file keeps every listed control.
TEST_F(SimScenesE2E, AStateFileOfScenesThatListOnlyTouchedControlsLoadsAndFillsTheRestFromTheFixture)
{
    const std::string folder = m_Home + "/data/Tarno Audio/SimConsole";
    const std::string state = folder + "/scenes.yaml";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::ofstream(state) << "simscenes: 1\n"
                            "scenes:\n"
                            "  recalled: 1\n"
                            "  hot: [0, 2, -1, -1, -1, -1, -1, -1]\n"
                            "  list:\n"
                            "    - {name: Soundcheck, rid: 1, snapshot: {controls: []}}\n"
                            "    - {name: Stored, snapshot: {controls: [[0, 0, 7, -1, -1, 11, 1, \"\"],\n"
                            "                                           [0, 2, 8, -1, -1, -1, 0, \"Snare\"]],\n"
                            "                               routing: []}}\n"
                            "    - {name: Encore}\n"
                            "recall_safe: {cids: [[0, 31, -1, -1, -1, -1]], routing: false, pars: []}\n";
    ASSERT_EQ(Start(state), 0);
    ASSERT_EQ(SceneNames(), (std::vector<std::string>{"Soundcheck", "Stored", "Encore"}));
    const ZTKey name2{0, 2, 8, -1, -1, -1};
    const ZTKey name3{0, 3, 8, -1, -1, -1};
    const auto text = [this](const ZTKey& key) {
        ZSMixerControl c;
        FillControlRef(c, key);
        EXPECT_EQ(m_pRx->GetMixerControl(&c), 0);
        return std::string(c.m_Text, TextFieldLength(c.m_Text, sizeof c.m_Text));
    };
    for (const ZTKey& key : {name2, name3})
    {
        ZSMixerControl rename;
        FillControlRef(rename, key);
        std::snprintf(rename.m_Text, sizeof rename.m_Text, "%s", "Spare");
        ASSERT_EQ(m_pRx->SetMixerControl(&rename), 0);
    }
    ASSERT_EQ(SetControlValue(kLaterInputMute, 1.0), 0);

    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
    EXPECT_EQ(ControlValue(kInputMute), 1.0);
    EXPECT_EQ(text(name2), "Snare");
    EXPECT_EQ(text(name3), "Ch 4");
    EXPECT_EQ(ControlValue(kLaterInputMute), 0.0);

    // Another store writes the file again: the old scene's controls are all still in it.
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 2), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    StopEngine();
    ASSERT_EQ(Start(state), 0);
    ASSERT_EQ(SetControlValue(kInputMute, 0.0), 0);
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
    EXPECT_EQ(ControlValue(kInputMute), 1.0);
    EXPECT_EQ(text(name2), "Snare");
}

TEST_F(SimScenesE2E, ARecallRestoresAFaderAndLeavesTheApplicationTrackAlone)
{
    // An input's output width (section 7, control 0), which a fader of the strip's bank -1 is: it
    // holds a whole number of channels.
    constexpr ZTKey kInputFader{0, 3, 7, -1, -1, 0};
    // The program's own view state on the application track: not part of the mix.
    constexpr ZTKey kAppView{9, 0, 9, -1, -1, -1};
    ASSERT_EQ(Start(), 0);
    // The window's active state changing makes nothing dirty.
    ASSERT_EQ(Plain(eMixerParamType_SceneDirty), 0);
    ASSERT_EQ(Plain(eMixerParamType_SessionDirty), 0);
    ASSERT_EQ(SetControlValue(kAppView, 1.0), 0);
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 0);
    EXPECT_EQ(Plain(eMixerParamType_SessionDirty), 0);

    // Another input's fader, untouched at the store and moved after it: the recall takes it back
    // to its untouched value, the strip's width with it.
    constexpr ZTKey kLaterFader{0, 4, 7, -1, -1, 0};
    const double untouched = ControlValue(kLaterFader);
    ASSERT_FALSE(std::isnan(untouched));
    ASSERT_EQ(SetControlValue(kInputFader, 2), 0);
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 2), 0);
    ASSERT_EQ(SetControlValue(kInputFader, 6), 0);
    ASSERT_EQ(SetControlValue(kLaterFader, untouched + 1), 0);
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 1);
    ASSERT_EQ(SetControlValue(kAppView, 0.0), 0);

    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 2), 0);
    EXPECT_EQ(ControlValue(kInputFader), 2);
    EXPECT_EQ(ControlValue(kLaterFader), untouched);
    EXPECT_EQ(ControlValue(kAppView), 0.0);  // the snapshot held the view state of the store: not put back
    ASSERT_EQ(Command(eMixerCommandType_SceneUndo, -1), 0);
    EXPECT_EQ(ControlValue(kInputFader), 6);
    EXPECT_EQ(ControlValue(kLaterFader), untouched + 1);
}

// The colour picker shows each click on the console as a preview and puts the starting colour back
// on cancel: the console shows every preview, and only a committed colour is a change to save.
TEST_F(SimScenesE2E, AColourPreviewIsShownWithoutMakingAnythingDirtyAndACommittedColourIsAChange)
{
    constexpr ZTKey kColour{0, 2, 18, -1, -1, -1};
    ASSERT_EQ(Start(), 0);
    auto write = [this, &kColour](double index, int32_t flags) {
        ZSMixerControl c;
        FillControlRef(c, kColour);
        c.m_Extra1 = flags;
        c.m_Value = index;
        return m_pRx->SetMixerControl(&c);
    };
    const double start = ControlValue(kColour);
    ASSERT_FALSE(std::isnan(start));
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    m_Client.Clear();
    ASSERT_EQ(write(9.0, 8), 0);    // a click
    ASSERT_EQ(write(start, 8), 0);  // cancel: the starting colour back, as a preview
    EXPECT_EQ(ControlValue(kColour), start);
    EXPECT_EQ(ControlNotifications(), (std::vector<double>{9.0, start}));  // both shown
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 0);
    EXPECT_EQ(Plain(eMixerParamType_SessionDirty), 0);
    EXPECT_TRUE(ParamNotifications(eMixerParamType_SceneDirty).empty());

    // Another flag bit beside the preview's is still a preview; without it the colour is set.
    ASSERT_EQ(write(4.0, 8 | 1), 0);
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 0);
    ASSERT_EQ(write(4.0, 0), 0);
    EXPECT_EQ(ControlValue(kColour), 4.0);
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 1);
    EXPECT_EQ(Plain(eMixerParamType_SessionDirty), 1);
}

// The preview flag belongs to the colour alone: a mute written with it is a change like any other.
TEST_F(SimScenesE2E, ThePreviewFlagOnAnotherControlIsAChange)
{
    ASSERT_EQ(Start(), 0);
    ZSMixerControl mute;
    FillControlRef(mute, kInputMute);
    mute.m_Extra1 = 8;
    mute.m_Value = 1.0;
    ASSERT_EQ(m_pRx->SetMixerControl(&mute), 0);
    EXPECT_EQ(Plain(eMixerParamType_SceneDirty), 1);
}

TEST_F(SimScenesE2E, RelativeRecallWalksTheListAndStopsAtItsEndsUnlessTheScenesAreLocked)
{
    ASSERT_EQ(Start(), 0);
    const struct
    {
        int step;
        int recalled;
    } walk[] = {{1, 1}, {1, 2}, {1, 2}, {-1, 1}, {-1, 0}, {-1, 0}};
    for (const auto& w : walk)
    {
        EXPECT_EQ(Command(eMixerCommandType_RecallScene, w.step, 1), 0);
        EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), w.recalled) << "step " << w.step;
    }
    EXPECT_EQ(Command(eMixerCommandType_RecallScene, 7), -19);

    ZSMixerParamLockOptions lock;
    lock.m_IsLocked = 1;
    lock.m_MoreLockOptions[0] = 1;  // the lock covers scenes
    ASSERT_EQ(LockConsole(lock), 0);
    ZSMixerCommand next = MakeSceneCommand(eMixerCommandType_RecallScene, 1, 1);
    EXPECT_EQ(m_pRx->SendMixerCommand(&next), -7);
    EXPECT_EQ(next.m_Result, -7);
    EXPECT_EQ(Command(eMixerCommandType_SceneUndo, -1), -7);
    EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), 0);
    EXPECT_EQ(Command(eMixerCommandType_RecallScene, 2), 0);  // an absolute recall is still taken
}

TEST_F(SimScenesE2E, ListOperationsCarryHotSlotsAndTheRecalledSceneAlong)
{
    ASSERT_EQ(Start(), 0);
    // Hot slots hold 0 and 2; 0 is recalled.
    ZSMixerCommandSceneNamed made = MakeNewSceneCommand(0, "Verse");
    ASSERT_EQ(m_pRx->SendMixerCommand(&made), 0);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Soundcheck", "Verse", "Opener", "Encore"}));
    EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), 1);
    EXPECT_EQ(Hot()[0], 0);
    EXPECT_EQ(Hot()[1], 3);
    EXPECT_EQ(Plain(eMixerParamType_SceneCount), 4);

    const int32_t rows[] = {3};
    auto move = MakeSceneMoveCommand(0, 3, rows, 1);
    ASSERT_EQ(m_pRx->SendMixerCommand(move.get()), 0);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Encore", "Soundcheck", "Verse", "Opener"}));
    EXPECT_EQ(Hot()[0], 1);
    EXPECT_EQ(Hot()[1], 0);
    EXPECT_EQ(RemoteID(1), 1);  // the remote id moved with its scene

    auto paste = MakeScenesOperation(eMixerCommandType_PasteScenes);
    paste->AddEntry(1, "Soundcheck");
    paste->m_InsertPosition = -1;
    ASSERT_EQ(m_pRx->SendMixerCommand(paste.get()), 0);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Encore", "Soundcheck", "Verse", "Opener", "Soundcheck"}));

    auto remove = MakeScenesOperation(eMixerCommandType_DeleteScenes);
    remove->AddEntry(1, "Soundcheck");
    remove->AddEntry(2, "Verse");
    ASSERT_EQ(m_pRx->SendMixerCommand(remove.get()), 0);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Encore", "Opener", "Soundcheck"}));
    EXPECT_EQ(Hot()[0], -1);  // held the deleted scene
    EXPECT_EQ(Hot()[1], 0);
    EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), -1);
    EXPECT_EQ(ParamNotifications(eMixerParamType_SceneHot).size(), 4u);  // new, move, paste, delete

    ASSERT_EQ(Command(eMixerCommandType_SceneUndo, -1), 0);
    EXPECT_EQ(SceneNames().size(), 5u);
    EXPECT_EQ(Hot()[0], 1);
}

TEST_F(SimScenesE2E, HotSlotsRemoteIdsAndNotesSurviveARestartFromTheFixture)
{
    const std::string state = m_Home + "/data/Tarno Audio/SimConsole/scenes.yaml";
    ASSERT_EQ(Start(state), 0);
    ZSMixerParamHotScene hot;
    hot.m_HotScenes[0] = 2;
    hot.m_HotScenes[5] = 1;
    ASSERT_EQ(m_pRx->SetMixerParam(&hot), 0);
    ZSMixerParamSceneRemoteID rid(eMixerParamType_SceneRID);
    rid.m_Value = 2;
    rid.m_RemoteID = 42;
    ASSERT_EQ(m_pRx->SetMixerParam(&rid), 0);
    EXPECT_EQ(ParamNotifications(eMixerParamType_SceneRID), (std::vector<int>{2}));
    // The last write of the run is a note: it is kept too.
    ZSMixerParamStr note(eMixerParamType_SceneNote);
    note.m_Value = 1;
    note.m_Str = "horns on 2";
    // A slot naming no scene is refused and changes nothing.
    ZSMixerParamHotScene bad;
    bad.m_HotScenes[0] = 3;
    EXPECT_EQ(m_pRx->SetMixerParam(&bad), -19);
    ASSERT_EQ(m_pRx->SetMixerParam(&note), 0);

    StopEngine();
    ASSERT_EQ(Start(state), 0);
    EXPECT_EQ(Hot()[0], 2);
    EXPECT_EQ(Hot()[1], -1);
    EXPECT_EQ(Hot()[5], 1);
    EXPECT_EQ(RemoteID(2), 42);
    EXPECT_EQ(RemoteID(0), 1);
    ZSMixerParamStr kept(eMixerParamType_SceneNote);
    kept.m_Value = 1;
    ASSERT_EQ(m_pRx->GetMixerParam(&kept), 0);
    EXPECT_STREQ(kept.m_Str.c_str(), "horns on 2");

    // A state file damaged between two runs: the fixture's scenes come back.
    for (const char* damage : {"simscenes: 1\nscenes: {hot: [9, 9]\n",
                               "simscenes: 1\nrecall_safe: {routing: true, routing_entries: [\"zz\"]}\n",
                               "simscenes: 1\nrecall_safe: {routing: true, routing_entries: \"00\"}\n"})
    {
        SCOPED_TRACE(damage);
        StopEngine();
        {
            std::ofstream damaged(state, std::ios::trunc);
            damaged << damage;
        }
        ASSERT_EQ(Start(state), 0);
        EXPECT_EQ(Hot()[0], 0);
        EXPECT_EQ(Hot()[1], 2);
        EXPECT_EQ(RemoteID(2), -1);
    }
}

TEST_F(SimScenesE2E, ScopeListsAddRemoveAndRefuseMoreThan2048)
{
    ASSERT_EQ(Start(), 0);
    auto cids = std::make_unique<ZSMixerParamCIDsScope>(eMixerParamType_SceneScopeCIDs);
    cids->m_Value = 2;
    cids->m_Operation = 1;
    cids->m_Count = 2;
    cids->m_ControlIDs[0].m_TrackType = 0;
    cids->m_ControlIDs[0].m_TrackIndex = 0;
    cids->m_ControlIDs[1].m_TrackType = 2;
    ASSERT_EQ(m_pRx->SetMixerParam(cids.get()), 0);
    auto read = std::make_unique<ZSMixerParamCIDsScope>(eMixerParamType_SceneScopeCIDs);
    read->m_Value = 2;
    ASSERT_EQ(m_pRx->GetMixerParam(read.get()), 0);
    EXPECT_EQ(read->m_Count, 2u);

    // Input 0 leaves the scope list (flag 1), so a recall of scene 2 sets it again.
    cids->m_Count = 1;
    cids->m_Recalled = 1;
    ASSERT_EQ(m_pRx->SetMixerParam(cids.get()), 0);
    ASSERT_EQ(m_pRx->GetMixerParam(read.get()), 0);
    EXPECT_EQ(read->m_Count, 1u);
    EXPECT_EQ(read->m_ControlIDs[0].m_TrackType, 2);

    cids->m_Count = 2049;
    EXPECT_EQ(m_pRx->SetMixerParam(cids.get()), -19);
    read->m_Value = 3;  // no such scene
    EXPECT_EQ(m_pRx->GetMixerParam(read.get()), -19);

    auto safe = std::make_unique<ZSMixerParamCIDsScope>(eMixerParamType_RecallSafeControlIDs);
    ASSERT_EQ(m_pRx->GetMixerParam(safe.get()), 0);
    ASSERT_EQ(safe->m_Count, 1u);
    EXPECT_EQ(safe->m_ControlIDs[0].m_TrackIndex, 31);
}

// The program sends its recall-safe scopes again at every start: a write that leaves a scope as it
// is, also the first one after a restart, touches no file; a change is written and comes back after
// a restart.
TEST_F(SimScenesE2E, OnlyAScopeWriteThatChangesSomethingIsWrittenToTheStateFile)
{
    const std::string state = m_Home + "/data/Tarno Audio/SimConsole/scenes.yaml";
    ASSERT_EQ(Start(state), 0);
    struct stat info;
    // Looked at once the console has written what it was handed.
    const auto written = [&] {
        EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(10))) << "the state was not written in time";
        return stat(state.c_str(), &info) == 0;
    };

    auto routing = std::make_unique<ZSMixerParamAsgsScope>(eMixerParamType_RecallSafeRoutings);
    routing->m_Recalled = 0;  // add
    routing->m_Count = 1;
    routing->m_Assignments[0].m_SourceIndex = 3;
    routing->m_Assignments[0].m_DestinationIndex = 7;
    ASSERT_EQ(m_pRx->SetMixerParam(routing.get()), 0);
    ASSERT_TRUE(written()) << "a change was not written";

    // The entries come back after a restart as they were sent.
    StopEngine();
    ASSERT_EQ(Start(state), 0);
    auto restored = std::make_unique<ZSMixerParamAsgsScope>(eMixerParamType_RecallSafeRoutings);
    ASSERT_EQ(m_pRx->GetMixerParam(restored.get()), 0);
    ASSERT_EQ(restored->m_Count, 1u);
    EXPECT_EQ(restored->m_Assignments[0].m_SourceIndex, 3);
    EXPECT_EQ(restored->m_Assignments[0].m_DestinationIndex, 7);
    ASSERT_EQ(std::remove(state.c_str()), 0);

    ASSERT_EQ(m_pRx->SetMixerParam(routing.get()), 0);
    auto pars = std::make_unique<ZSMixerParamParsScope>(eMixerParamType_RecallSafeMixerParams);
    ASSERT_EQ(m_pRx->GetMixerParam(pars.get()), 0);
    for (uint32_t i = 0; i < pars->m_Count; ++i)
        pars->m_Params[i].m_Recalled = 0;  // add what is there already
    ASSERT_EQ(m_pRx->SetMixerParam(pars.get()), 0);
    EXPECT_FALSE(written()) << "writes that change nothing wrote the file";

    auto removal = std::make_unique<ZSMixerParamAsgsScope>(eMixerParamType_RecallSafeRoutings);
    removal->m_Recalled = 1;
    ASSERT_EQ(m_pRx->SetMixerParam(removal.get()), 0);
    EXPECT_TRUE(written()) << "a change was not written";

    StopEngine();
    ASSERT_EQ(Start(state), 0);
    auto kept = std::make_unique<ZSMixerParamAsgsScope>(eMixerParamType_RecallSafeRoutings);
    ASSERT_EQ(m_pRx->GetMixerParam(kept.get()), 0);
    EXPECT_EQ(kept->m_Count, 0u);
}

namespace {

std::string ReadKeptFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(SimScenesE2E, ADamagedOrOversizedStateFileIsKeptAsideBeforeAnythingIsWrittenAndTheUserIsToldOnce)
{
    const std::string folder = m_Home + "/data/Tarno Audio/SimConsole";
    const std::string state = folder + "/scenes.yaml";
    const struct
    {
        const char* m_Name;
        std::string m_Text;
        std::string m_Why;  // in the message
    } cases[] = {
        {"truncated", "simscenes: 1\nscenes: {hot: [0, 2\n", state + ":"},
        {"duplicate key", "simscenes: 1\nscenes: {recalled: 0, recalled: 2}\n",
         state + ":2:23: scenes.recalled: duplicate key (first given on line 2)"},
        {"another version", "simscenes: 7\n", state + ":1:1: simscenes: not a scene state of version 1"},
        {"oversized", "simscenes: 1\n# " + std::string(5 * 1024 * 1024, 'x') + "\n",
         state + ": the scene state holds 5242896 bytes, more than the 4194304 a scene state may hold"},
        // A note anchored once and used by alias in 50 scenes: 5 MB of text from a 100 kB file.
        {"aliased past its text",
         [] {
             std::string text =
                 "simscenes: 1\nscenes: {list: [{name: a, note: &t \"" + std::string(100000, 'n') + "\"}";
             for (int i = 1; i < 50; ++i)
                 text += ", {name: a, note: *t}";
             return text + "]}\n";
         }(),
         // told at the 42nd scene's note, the first use past the bound
         state + ":2:100891: more than 4194304 bytes of text in the scene state"},
        {"a number past any written length", "simscenes: " + std::string(200, '0') + "1\n",
         state + ":1:12: simscenes: expected a number"},
    };
    ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::ofstream(state, std::ios::binary) << c.m_Text;
        ASSERT_EQ(Start(state, false), 0);
        // Until the start-up has read the file, nothing is told and the file is where it was.
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        EXPECT_TRUE(m_Client.Questions().empty());
        EXPECT_EQ(ReadKeptFile(state), c.m_Text);
        ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        // The fixture's scenes stand, and the file is kept under a name of its own, untouched.
        EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Soundcheck", "Opener", "Encore"}));
        const std::vector<std::string> kept = FilesMatching(folder, "scenes (damaged *).yaml");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadKeptFile(kept[0]), c.m_Text);
        const std::vector<std::string> told = m_Client.Questions();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("The scene state could not be read whole: " + c.m_Why), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("The file was kept as " + kept[0] + "."), std::string::npos) << told[0];
        // A store writes a new state; the kept file stays as it was.
        ASSERT_EQ(Command(0, 1), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        EXPECT_EQ(ReadKeptFile(state).rfind("kq4-scenes 1\n", 0), 0u);
        // The next start reads it and has nothing to tell.
        StopEngine();
        m_Client.Clear();
        ASSERT_EQ(Start(state), 0);
        EXPECT_TRUE(m_Client.Questions().empty());
        EXPECT_EQ(ReadKeptFile(kept[0]), c.m_Text);
        StopEngine();
        m_Client.Clear();
        ASSERT_EQ(std::remove(kept[0].c_str()), 0);
        ASSERT_EQ(std::remove(state.c_str()), 0);
    }
}

TEST_F(SimScenesE2E, WhatKilledStoresLeftBesideTheStateFileIsRemovedAtTheStart)
{
    const std::string folder = m_Home + "/data/Tarno Audio/SimConsole";
    const std::string state = folder + "/scenes.yaml";
    ASSERT_EQ(Start(state), 0);
    ASSERT_EQ(Command(0, 1), 0);
    StopEngine();
    const std::string good = ReadKeptFile(state);
    // A process that has ended, whose temporary file a kill left behind.
    const std::string dead = EndedProcessId();
    ASSERT_FALSE(dead.empty());
    // A running process's id says nothing of a file a killed write left: it may be another one's.
    const std::string live = std::to_string(getppid());
    const std::vector<std::string> leftovers = {
        folder + "/.zs-" + dead + "-0123456789ab.part", folder + "/.zs-" + dead + "-ffffffffffff.part",
        folder + "/.scenes.yaml.tmp." + dead,           folder + "/.scenes.yaml.tmp." + dead + ".3",
        folder + "/.zs-" + live + "-0123456789ab.part", folder + "/.scenes.yaml.tmp." + live + ".3"};
    // Names that only look alike, and a file layer's one that does not say whose it is, stay.
    const std::vector<std::string> others = {
        folder + "/.zs-" + dead + "-0123456789ag.part", folder + "/.zs-" + dead + "-0123456789ab.partial",
        folder + "/zs-" + dead + "-0123456789ab.part", folder + "/.zs-0123456789ab.part",
        folder + "/.scenes.yaml.tmp." + dead + ".x"};
    // Writes under way, whatever process id their names hold, stay.
    const std::vector<std::string> writing = {folder + "/.scenes.yaml.tmp." + dead + ".4",
                                              folder + "/.zs-" + dead + "-00000000000a.part"};
    for (const std::string& path : leftovers)
        std::ofstream(path) << std::string(700 * 1024, 's');
    for (const std::string& path : others)
        std::ofstream(path) << "x";
    std::vector<std::unique_ptr<ZCHeldTempFile>> held;
    for (const std::string& path : writing)
    {
        std::ofstream(path) << "being written";
        held.push_back(std::make_unique<ZCHeldTempFile>(path));
        ASSERT_TRUE(held.back()->IsHeld()) << path;
    }
    ASSERT_EQ(Start(state), 0);
    for (const std::string& path : writing)
        EXPECT_EQ(ReadKeptFile(path), "being written") << path;
    for (const std::string& path : leftovers)
        EXPECT_NE(access(path.c_str(), F_OK), 0) << path;
    for (const std::string& path : others)
        EXPECT_EQ(access(path.c_str(), F_OK), 0) << path;
    EXPECT_EQ(ReadKeptFile(state), good);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Soundcheck", "Opener", "Encore"}));
}

TEST_F(SimScenesE2E, AStoreThatCannotBeWrittenIsToldWithItsReasonOnceUntilAWriteSucceeds)
{
    // The state's folder is a file: no write there can succeed, for any user.
    const std::string blocker = m_Home + "/blocker";
    std::ofstream(blocker) << "not a folder";
    const std::string state = blocker + "/scenes.yaml";
    ASSERT_EQ(Start(state), 0);
    ASSERT_EQ(Command(0, 1), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    ASSERT_EQ(m_Client.Questions().size(), 1u);
    const std::string told = m_Client.Questions()[0];
    EXPECT_EQ(told.rfind("The scenes could not be saved yet: cannot write " + blocker + "/scenes.snapshots/", 0), 0u)
        << told;
    EXPECT_NE(told.find(".snap: Not a directory."), std::string::npos) << told;
    // The same failure again is not told again.
    ASSERT_EQ(Command(0, 2), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    EXPECT_EQ(m_Client.Questions().size(), 1u);
}

namespace {

// A scenes state of the first version: every snapshot inline.
std::string FirstVersionState(std::size_t scenes, std::size_t controls)
{
    std::string text = "simscenes: 1\nscenes:\n  recalled: 1\n  hot: [1, -1, -1, -1, -1, -1, -1, 0]\n  list:\n";
    for (std::size_t s = 0; s < scenes; ++s)
    {
        text += "    - name: \"Old " + std::to_string(s) + "\"\n      note: \"note " + std::to_string(s) +
                "\"\n      rid: " + std::to_string(10 + s) +
                "\n      scope: {cids: [[12, -1, -1, -1, -1, -1]], pars: [" + std::to_string(4019 + s) +
                "]}\n      snapshot:\n        controls:\n";
        for (std::size_t i = 0; i < controls; ++i)
        {
            const ZTKey key = SimLargeSession::Control(i);
            text += "          - [0, " + std::to_string(key[1]) + ", 7, -1, -1, " + std::to_string(key[5]) + ", " +
                    std::to_string(SimLargeSession::Value(i, static_cast<int>(s))) + ", \"\"]\n";
        }
        text += "        routing: []\n";
    }
    return text + "recall_safe: {cids: [[0, 31, -1, -1, -1, -1]], routing: false, pars: []}\n";
}

class SimSceneFilesE2E : public SimScenesE2E
{
protected:
    std::string Folder() const { return m_Home + "/data/Tarno Audio/SimConsole"; }
    std::string State() const { return Folder() + "/scenes.yaml"; }
    std::string Snapshots() const { return Folder() + "/scenes.snapshots"; }

    int LoadSession(const std::string& text)
    {
        const std::string path = m_Home + "/large.qrv";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        tqMixerNS::ZSMixerLoadSessionCommand command(2004, true);
        command.SetPath(path.c_str());
        const int sent = m_pRx->SendMixerCommand(&command);
        EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(30)));
        return sent != 0 ? sent : command.m_Result;
    }
    int NewScene(int position, const std::string& name)
    {
        ZSMixerCommandSceneNamed c = MakeNewSceneCommand(position, name.c_str());
        return m_pRx->SendMixerCommand(&c);
    }
    // Whether each of the first `count` large controls (every step-th, and the last) holds its value
    // of the variant.
    ::testing::AssertionResult HoldsLarge(std::size_t count, int variant, std::size_t step = 1)
    {
        return SimLargeSession::HoldsValues(count, variant, step,
                                            [this](const ZTKey& key) { return ControlValue(key); });
    }
    std::vector<std::string> SnapshotFiles() { return FilesMatching(Snapshots(), "*.snap"); }
};

}  // namespace

// A show of a 20,000-control console: every scene the user makes is kept, each whole, and each
// recalls after a restart what it was stored with.
TEST_F(SimSceneFilesE2E, TenNewScenesOfA20000ControlConsoleAreAllKeptAcrossARestart)
{
    constexpr std::size_t kControls = 20000;
    ASSERT_EQ(Start(State()), 0);
    for (int variant = 0; variant < 10; ++variant)
    {
        ASSERT_EQ(LoadSession(SimLargeSession::Text(kControls, variant)), 0);
        ASSERT_EQ(NewScene(2 + variant, "Song " + std::to_string(variant)), 0);
    }
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(30)));
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    StopEngine();

    ASSERT_EQ(Start(State()), 0);
    std::vector<std::string> names = {"Soundcheck", "Opener", "Encore"};
    for (int variant = 0; variant < 10; ++variant)
        names.push_back("Song " + std::to_string(variant));
    ASSERT_EQ(SceneNames(), names);
    for (int variant : {0, 4, 9, 5})
    {
        SCOPED_TRACE(variant);
        ASSERT_EQ(Command(eMixerCommandType_RecallScene, 3 + variant), 0);
        EXPECT_TRUE(HoldsLarge(kControls, variant));
    }
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
}

// The largest session the console opens is a scene it keeps, as it was.
TEST_F(SimSceneFilesE2E, ASceneOfTheLargestSessionIsKept)
{
    const std::size_t controls = ZCSimSessions::kMaxMixControls;
    ASSERT_EQ(Start(State()), 0);
    ASSERT_EQ(LoadSession(SimLargeSession::Text(controls, 3)), 0);
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 1), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(30)));
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    StopEngine();

    ASSERT_EQ(Start(State()), 0);
    ASSERT_EQ(LoadSession(SimLargeSession::Text(16, 7)), 0);
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
    EXPECT_TRUE(HoldsLarge(controls, 3, 61));
}

// A store into a folder that cannot be written is not lost: the user is told once, however many
// changes follow and whatever their sizes, and every scene is written once the folder can be, with
// the next change or at the latest when the console stops.
TEST_F(SimSceneFilesE2E, AStoreThatCannotBeWrittenIsToldOnceAndWrittenOnceItCanBe)
{
    for (bool byChange : {true, false})
    {
        SCOPED_TRACE(byChange ? "written with the next change" : "written at the stop");
        const std::string blocker = m_Home + "/blocked" + (byChange ? "1" : "2");
        std::ofstream(blocker) << "not a folder";  // no write below it can succeed, for any user
        const std::string state = blocker + "/scenes.yaml";
        m_Client.Clear();
        ASSERT_EQ(Start(state), 0);
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_EQ(LoadSession(SimLargeSession::Text(100 + 300 * static_cast<std::size_t>(i), i)), 0);
            ASSERT_EQ(NewScene(-1, "Blocked " + std::to_string(i)), 0);
            ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        }
        const std::vector<std::string> told = m_Client.Questions();
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_NE(told[0].find("Not a directory"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("at the latest when the program ends"), std::string::npos) << told[0];

        ASSERT_EQ(std::remove(blocker.c_str()), 0);
        if (byChange)
        {
            ZSMixerParamSceneRemoteID rid(eMixerParamType_SceneRID);
            rid.m_Value = 0;
            rid.m_RemoteID = 77;
            ASSERT_EQ(m_pRx->SetMixerParam(&rid), 0);
            ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
            struct stat info;
            EXPECT_EQ(stat(state.c_str(), &info), 0) << "the change did not write the scenes";
        }
        StopEngine();
        ASSERT_EQ(Start(state), 0);
        const std::vector<std::string> names = SceneNames();
        ASSERT_EQ(names.size(), 7u) << ::testing::PrintToString(names);
        EXPECT_EQ(names[0], "Blocked 3");
        EXPECT_EQ(names[3], "Blocked 0");
        ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
        EXPECT_TRUE(HoldsLarge(700, 2));
        EXPECT_EQ(m_Client.Questions().size(), 1u) << "the scenes written at last were told as not saved";
        StopEngine();
    }
}

// A scene the console told as kept "at the latest when the program ends" is not lost without a
// word: the program's end asks for what is still unsaved and gets it named with its reason; tried
// again once there is room, it lands; let go by the user, it is not told again; and a run that
// ends by a signal with it unsaved tells it at the next start, once.
TEST_F(SimSceneFilesE2E, AStoreNotSavedByTheEndIsNamedToTheEndAndToldAtTheNextStartOnce)
{
    const std::string note = m_Home + "/config/Tarno Audio/KQ4Mixer unsaved console state.txt";
    const auto askEnd = [this](int letGo, std::string& text) {
        ZSMixerCommand ask(eMixerCommandType_WriteUnsavedState);
        ask.m_Result = 0;
        ask.m_Arg1 = letGo;
        EXPECT_EQ(m_pRx->SendMixerCommand(&ask), 0);
        text = ask.m_Text;
        return ask.m_Result;
    };
    enum class ZEEnd
    {
        eSignal,
        eLetGo,
        eTriedAgain
    };
    for (const ZEEnd end : {ZEEnd::eSignal, ZEEnd::eLetGo, ZEEnd::eTriedAgain})
    {
        SCOPED_TRACE(static_cast<int>(end));
        const std::string blocker = m_Home + "/full" + std::to_string(static_cast<int>(end));
        std::ofstream(blocker) << "not a folder";  // no write below it can succeed, as on a full disk
        const std::string state = blocker + "/scenes.yaml";
        m_Client.Clear();
        ASSERT_EQ(Start(state), 0);
        ASSERT_EQ(NewScene(-1, "Full4"), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        ASSERT_EQ(m_Client.Questions().size(), 1u) << ::testing::PrintToString(m_Client.Questions());
        EXPECT_NE(m_Client.Questions()[0].find("at the latest when the program ends"), std::string::npos);

        std::string unsaved;
        ASSERT_EQ(askEnd(0, unsaved), 1);
        EXPECT_EQ(unsaved.rfind("the scenes: cannot write " + blocker + "/", 0), 0u) << unsaved;
        EXPECT_NE(unsaved.find("Not a directory"), std::string::npos) << unsaved;
        if (end == ZEEnd::eLetGo)
        {
            EXPECT_EQ(askEnd(1, unsaved), 1);
        }
        if (end == ZEEnd::eTriedAgain)
        {
            ASSERT_EQ(std::remove(blocker.c_str()), 0);
            EXPECT_EQ(askEnd(0, unsaved), 0);
            EXPECT_EQ(unsaved, "");
        }
        StopEngine();

        m_Client.Clear();
        ASSERT_EQ(Start(state), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        const std::vector<std::string> told = m_Client.Questions();
        if (end == ZEEnd::eSignal)
        {
            ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
            EXPECT_EQ(told[0].rfind("When the program last ended, the console could not save the following", 0), 0u)
                << told[0];
            EXPECT_NE(told[0].find("- the scenes: cannot write " + blocker + "/"), std::string::npos) << told[0];
            EXPECT_NE(access(note.c_str(), F_OK), 0) << "the note outlived its telling";
        }
        else
            EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
        if (end == ZEEnd::eTriedAgain)
        {
            EXPECT_EQ(SceneNames()[0], "Full4");
        }
        StopEngine();

        // Told once: the start after does not tell it again.
        m_Client.Clear();
        ASSERT_EQ(Start(state), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
        StopEngine();
    }
}

// A kill between the write of a snapshot and of the list that names it leaves the list before the
// store and a snapshot no one names, or a temporary file of a write cut short (planted here, as the
// kill leaves them): the start reads the list as it was, and the next write removes the stray
// files, never one the list names nor a file of the user's.
TEST_F(SimSceneFilesE2E, AKillBetweenASnapshotAndTheListLeavesTheLastListWholeAndTheStrayFilesGoLater)
{
    ASSERT_EQ(Start(State()), 0);
    ASSERT_EQ(LoadSession(SimLargeSession::Text(500, 1)), 0);
    ASSERT_EQ(NewScene(2, "Kept"), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    StopEngine();
    const std::vector<std::string> named = SnapshotFiles();
    ASSERT_EQ(named.size(), 1u) << "only the stored scene holds a snapshot";
    const std::string list = ReadKeptFile(State());

    // What a killed store of another scene left: its snapshot, complete, and a write cut short.
    const std::string stray = Snapshots() + "/00000000deadbeef.snap";
    std::ofstream(stray) << ReadKeptFile(named[0]);
    const std::string cut = Snapshots() + "/.0000000012345678.snap.tmp." + EndedProcessId() + ".1";
    std::ofstream(cut) << "kq4-snapshot 1\ncontrols 5";
    const std::string users = Snapshots() + "/notes.txt";
    std::ofstream(users) << "the user's";

    ASSERT_EQ(Start(State()), 0);
    EXPECT_EQ(ReadKeptFile(State()), list);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Soundcheck", "Opener", "Encore", "Kept"}));
    ASSERT_EQ(LoadSession(SimLargeSession::Text(500, 2)), 0);
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 3), 0);
    EXPECT_TRUE(HoldsLarge(500, 1));

    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 0), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    const std::vector<std::string> after = SnapshotFiles();
    EXPECT_EQ(after.size(), 2u) << ::testing::PrintToString(after);
    EXPECT_NE(access(stray.c_str(), F_OK), 0) << "the stray snapshot stayed";
    EXPECT_NE(access(cut.c_str(), F_OK), 0) << "a killed write's temporary file stayed";
    EXPECT_EQ(access(named[0].c_str(), F_OK), 0) << "a named snapshot was removed";
    EXPECT_EQ(ReadKeptFile(users), "the user's");
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
}

// A list that names a snapshot the disk no longer holds (or a damaged one): the scene stays in the
// list with its name, its recall is refused and leaves the console as it is, never recalled as an
// empty scene, and the user is told once, with the file and, for a damaged one, line and column.
TEST_F(SimSceneFilesE2E, ASceneWhoseSnapshotIsMissingOrDamagedIsToldOnceAndNeverRecalledEmpty)
{
    const struct
    {
        const char* m_Name;
        std::string m_Text;  // "" to remove the file
        std::string m_Why;
    } cases[] = {
        {"missing", "", ": the file is missing"},
        {"damaged", "kq4-snapshot 1\ncontrols 2\n0 0 7 -1 -1 11 1 \n0 0 7 -1 -1 11 0 \nend\n",
         ":4:1: control [0, 0, 7, -1, -1, 11] is given twice (first on line 3)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Client.Clear();
        ASSERT_EQ(Start(State()), 0);
        ASSERT_EQ(LoadSession(SimLargeSession::Text(64, 1)), 0);
        ASSERT_EQ(Command(eMixerCommandType_StoreScene, 2), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        StopEngine();
        const std::vector<std::string> files = SnapshotFiles();
        ASSERT_EQ(files.size(), 1u);
        if (c.m_Text.empty())
            ASSERT_EQ(std::remove(files[0].c_str()), 0);
        else
            std::ofstream(files[0], std::ios::trunc) << c.m_Text;

        ASSERT_EQ(Start(State()), 0);
        ASSERT_EQ(LoadSession(SimLargeSession::Text(64, 2)), 0);
        m_Client.Clear();
        EXPECT_EQ(Command(eMixerCommandType_RecallScene, 2), -1017);
        EXPECT_EQ(Command(eMixerCommandType_RecallScene, 2), -1017);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        EXPECT_TRUE(HoldsLarge(64, 2)) << "a scene that could not be read was recalled";
        const std::vector<std::string> told = m_Client.Questions();
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_NE(told[0].find(files[0] + c.m_Why), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("Scene 3 (Encore)"), std::string::npos) << told[0];
        // A damaged one is kept under a name of its own, which no write removes.
        const std::vector<std::string> aside = FilesMatching(Snapshots(), "* (damaged *).snap");
        EXPECT_EQ(aside.size(), c.m_Text.empty() ? 0u : 1u);
        if (!aside.empty())
        {
            EXPECT_EQ(ReadKeptFile(aside[0]), c.m_Text);
            EXPECT_NE(told[0].find("(the file was kept as " + aside[0] + ")"), std::string::npos) << told[0];
        }

        // A change of another scene keeps it named: it is not lost by a write either.
        ASSERT_EQ(Command(eMixerCommandType_StoreScene, 0), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        StopEngine();
        ASSERT_EQ(Start(State()), 0);
        EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Soundcheck", "Opener", "Encore"}));
        EXPECT_EQ(Command(eMixerCommandType_RecallScene, 2), -1017);
        EXPECT_EQ(FilesMatching(Snapshots(), "* (damaged *).snap").size(), c.m_Text.empty() ? 0u : 1u);
        StopEngine();
        ASSERT_EQ(system(("rm -rf '" + Folder() + "'").c_str()), 0);
    }
}

// A scene state of the first version, its snapshots inline and nearly as large as it may be, is
// read whole: every scene with its name, note, remote id, scope and snapshot, the hot slots and
// the recalled scene. The first change writes it in the current form, and more scenes of that
// size are kept with it.
TEST_F(SimSceneFilesE2E, AStateOfTheFirstVersionIsReadWholeAndKeptWithTheScenesAddedToIt)
{
    constexpr std::size_t kControls = 20000;
    constexpr std::size_t kScenes = 4;
    ASSERT_EQ(system(("mkdir -p '" + Folder() + "'").c_str()), 0);
    const std::string old = FirstVersionState(kScenes, kControls);
    ASSERT_LT(old.size(), ZCSimScenesFile::kMaxStateBytes);
    std::ofstream(State(), std::ios::binary) << old;

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "read from the first version" : "read after its first change");
        ASSERT_EQ(Start(State()), 0);
        std::vector<std::string> names;
        for (std::size_t s = 0; s < kScenes; ++s)
            names.push_back("Old " + std::to_string(s));
        if (run == 1)
            names.push_back("Added");
        ASSERT_EQ(SceneNames(), names);
        EXPECT_EQ(Plain(eMixerParamType_SceneRecalledIndex), 1);
        EXPECT_EQ(Hot()[0], 1);
        EXPECT_EQ(Hot()[7], 0);
        for (std::size_t s = 0; s < kScenes; ++s)
        {
            SCOPED_TRACE(s);
            EXPECT_EQ(RemoteID(static_cast<int>(s)), static_cast<int>(10 + s));
            ZSMixerParamStr note(eMixerParamType_SceneNote);
            note.m_Value = static_cast<int>(s);
            ASSERT_EQ(m_pRx->GetMixerParam(&note), 0);
            EXPECT_EQ(std::string(note.m_Str.c_str()), "note " + std::to_string(s));
            auto pars = std::make_unique<ZSMixerParamParsScope>(eMixerParamType_SceneScopePars);
            pars->m_Value = static_cast<int>(s);
            ASSERT_EQ(m_pRx->GetMixerParam(pars.get()), 0);
            ASSERT_EQ(pars->m_Count, 1u);
            EXPECT_EQ(pars->m_Params[0].m_ParamType, static_cast<int32_t>(4019 + s));
            ASSERT_EQ(Command(eMixerCommandType_RecallScene, static_cast<int>(s)), 0);
            EXPECT_TRUE(HoldsLarge(kControls, static_cast<int>(s)));
        }
        if (run == 0)
        {
            ASSERT_EQ(LoadSession(SimLargeSession::Text(kControls, 8)), 0);
            ASSERT_EQ(NewScene(kScenes - 1, "Added"), 0);
            // The recalled scene as the file had it, for the next run to find.
            ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
            ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(30)));
            EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
            EXPECT_EQ(ReadKeptFile(State()).find("controls"), std::string::npos) << "the snapshots stayed inline";
        }
        else
        {
            ASSERT_EQ(Command(eMixerCommandType_RecallScene, kScenes), 0);
            EXPECT_TRUE(HoldsLarge(kControls, 8));
        }
        StopEngine();
    }
}
