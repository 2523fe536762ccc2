// Sessions over the real road, across restarts of the console as the program does them: the
// routing kept by the console and carried by session files and templates, the start-up option
// that picks the session a run starts with, and the note that a save keeps.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "overviewprotocol.h"
#include "simconsoletestsupport.h"
#include "simfiletestsupport.h"
#include "simpresetstestapi.h"
#include "zcsimscenesfile.h"
#include "zcsimsessions.h"
#include "zcsimstatefile.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercommand.h"
#include "zsmixercommandscenes.h"
#include "zsmixercontrol.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamscenes.h"
#include "zsmixerpresetcommand.h"
#include "zssurfacecommand.h"
#include "zssurfaceevent.h"

using tqMixerNS::ZSMixerAssignmentsBatch;
using tqMixerNS::ZSTrackID;

namespace {

ZSDeviceChannelAssignmentPair RoutedInput(int deviceChannel, int strip, int line = 0)
{
    ZSDeviceChannelAssignmentPair p;
    p.source.track = ZSTrackID(10, 0);
    p.source.channel = deviceChannel;
    p.destination.track = ZSTrackID(0, strip);
    p.destination.bank = 0;
    p.destination.channel = line;
    p.state = 1;
    p.tail3 = 1;
    return p;
}

std::string ReadSessionFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SimSessionsE2E : public ZCSimConsoleTest
{
protected:
    // Loads a factory preset onto the current channel, as its menu entry does: what the console
    // answered.
    int LoadFactoryPreset(const char* title, int64_t userData)
    {
        auto command =
            std::make_unique<tqMixerNS::ZSMixerPresetNameCommand>(tqMixerNS::eMixerCommandType_PresetsLoadFactory);
        tqMixerNS::CopyTextField(command->m_Name, sizeof command->m_Name, title);
        command->m_Extra = userData;
        const int sent = m_pRx->SendMixerCommand(command.get());
        return sent != 0 ? sent : command->m_Result;
    }
    // Has the console write the state files it can read back: the scenes (a scene stored), the user
    // keys (one assigned) and the current state (a route).
    void WriteTheStateFiles()
    {
        tqMixerNS::ZSMixerCommand store = tqMixerNS::MakeSceneCommand(tqMixerNS::eMixerCommandType_StoreScene, 0);
        ASSERT_EQ(m_pRx->SendMixerCommand(&store), 0);
        ASSERT_EQ(AssignTalkToUserKey(), 0);
        ASSERT_EQ(WriteRouting({RoutedInput(2, 4)}), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    }
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Root = m_Home + "/public/Tarno Audio/Quorvel";
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    }

    // The program ends and starts again; newSession is its "NewSessionFile" option. whileStopped
    // runs between the runs, after the last write of the one that ended.
    void Restart(bool newSession = false, const std::function<void()>& whileStopped = {})
    {
        StopEngine();
        if (whileStopped)
            whileStopped();
        m_Client.Clear();
        ZCRx_App::SetNotificationClient(&m_Client);
        m_pInfo.reset(new ZSMixerAppInitInfo());
        ASSERT_EQ(ZCRx_App::GetMixerAppInitInfo(ZCFixedString<127>("KQ4"), *m_pInfo), 0);
        m_pInfo->m_LoadLastSession = newSession ? 0 : 1;
        ASSERT_EQ(ZCSimEngineModule::Get().Init()(m_pInfo.get(), "Modules\\SurfaceDriver_App.dll", "KQ4",
                                                  m_pInfo->m_EngineText.c_str(), 0, this, &m_pEngineHandle, &AnswerZero,
                                                  this),
                  0);
        m_pRx = ZCRx_App::GetInstance();
        ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    }

    int Command(int type, const std::string& text)
    {
        tqMixerNS::ZSMixerCommand command(type);
        command.SetText(text.c_str());
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    }
    int Load(const std::string& path, bool templateMark = false)
    {
        tqMixerNS::ZSMixerLoadSessionCommand command(2004, true);
        command.SetPath(path.c_str());
        command.m_TemplateMark = templateMark ? 1 : 0;
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    }
    int SetLoadOption(int option)
    {
        tqMixerNS::ZSMixerParamStr record(tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption);
        record.m_Value = option;
        return m_pRx->SetMixerParam(&record);
    }
    int LoadOption()
    {
        tqMixerNS::ZSMixerParamStr record(tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption);
        EXPECT_EQ(m_pRx->GetMixerParam(&record), 0);
        return record.m_Value;
    }
    // The current session's path ("" untitled) and dirty state, as the title reads them.
    std::string CurrentPath()
    {
        tqMixerNS::ZSMixerParamRenameSession record;
        EXPECT_EQ(m_pRx->GetMixerParam(&record), 0);
        return record.m_Str.c_str();
    }
    bool Dirty()
    {
        tqMixerNS::ZSMixerParam record(tqMixerNS::eMixerParamType_SessionDirty);
        EXPECT_EQ(m_pRx->GetMixerParam(&record), 0);
        return record.m_Value != 0;
    }
    // The session path the console last announced to the program (the title follows it).
    std::string AnnouncedSession()
    {
        std::string path = "(none)";
        for (const ZSReceived& r : m_Client.Received())
            if (r.m_Type == tqMixerNS::eMixerParamType_SessionChanged)
                path = r.m_Text;
        return path;
    }
    int WriteNote(const std::string& path, const char* note)
    {
        tqMixerNS::ZSMixerParamSessionNote record;
        record.m_SessionPath = path.c_str();
        record.m_Note = note;
        return m_pRx->SetMixerParam(&record);
    }
    std::string ReadNote(const std::string& path)
    {
        tqMixerNS::ZSMixerParamSessionNote record;
        record.m_SessionPath = path.c_str();
        EXPECT_EQ(m_pRx->GetMixerParam(&record), 0);
        return record.m_Note.c_str();
    }

    std::string Sessions() const { return m_Root + "/Sessions"; }

    std::string m_Root;
};

}  // namespace

TEST_F(SimSessionsE2E, TheRoutingSurvivesARestartOfTheProgram)
{
    const std::vector<ZSDeviceChannelAssignmentPair> routed = {RoutedInput(2, 4), RoutedInput(3, 5)};
    ASSERT_EQ(WriteRouting(routed), 0);
    ASSERT_TRUE(SameRouting(ReadRouting(), routed));
    // Kept as it changes, so an end without a clean shut-down loses nothing either.
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    EXPECT_NE(ReadSessionFile(Sessions() + "/CurrentKQ4.dat").find("routing:"), std::string::npos);

    Restart();
    EXPECT_TRUE(SameRouting(ReadRouting(), routed));
    EXPECT_EQ(CurrentPath(), "");

    ASSERT_EQ(WriteRouting({RoutedInput(3, 5)}, false), 0);
    Restart();
    EXPECT_TRUE(SameRouting(ReadRouting(), {RoutedInput(2, 4)}));
}

TEST_F(SimSessionsE2E, ASessionAndATemplateLoadPutTheirRoutingBack)
{
    const std::vector<ZSDeviceChannelAssignmentPair> show = {RoutedInput(2, 4)};
    ASSERT_EQ(WriteRouting(show), 0);
    ASSERT_EQ(Command(2002, Sessions() + "/Show"), 0);
    ASSERT_EQ(Command(2013, m_Root + "/Templates/Band"), 0);

    ASSERT_EQ(WriteRouting(show, false), 0);
    ASSERT_EQ(WriteRouting({RoutedInput(7, 9)}), 0);
    ASSERT_EQ(Load(Sessions() + "/Show.qrv"), 0);
    EXPECT_TRUE(SameRouting(ReadRouting(), show));
    EXPECT_FALSE(Dirty());

    ASSERT_EQ(WriteRouting(show, false), 0);
    ASSERT_EQ(Load(m_Root + "/Templates/Band.qrv", true), 0);
    EXPECT_TRUE(SameRouting(ReadRouting(), show));
    EXPECT_EQ(CurrentPath(), "");

    // The empty session's template has no routing: a new empty session starts without any.
    ASSERT_EQ(Load(m_Root + "/Templates/Empty Session.qrv", true), 0);
    EXPECT_TRUE(ReadRouting().empty());
}

TEST_F(SimSessionsE2E, EachStartUpOptionStartsTheSessionItsLabelSays)
{
    const std::vector<ZSDeviceChannelAssignmentPair> saved = {RoutedInput(2, 4)};
    const std::vector<ZSDeviceChannelAssignmentPair> later = {RoutedInput(2, 4), RoutedInput(3, 5)};
    const std::string prevTest = Sessions() + "/PrevTest.qrv";
    struct Case
    {
        const char* label;
        int option;
        bool newSessionFile;  // the command line asks for a new session
        std::string path;     // the session the run starts with
        double gain;          // NaN: the fixture's fresh state, where the control was never set
        std::vector<ZSDeviceChannelAssignmentPair> routing;
        bool dirty;
    };
    const Case cases[] = {
        {"PREVIOUS SESSION", 1, false, prevTest, 0.25, saved, false},
        {"PREVIOUS SESSION + LAST STATE", 3, false, prevTest, 0.75, later, true},
        {"EMPTY SESSION", 2, false, "", std::nan(""), {}, false},
        {"PREVIOUS SESSION, NewSessionFile", 1, true, "", std::nan(""), {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The session as saved, then changed and not saved again.
        ASSERT_EQ(SetControlValue(kStripGain, 0.25), 0);
        ASSERT_EQ(WriteRouting(saved), 0);
        ASSERT_EQ(Command(2002, Sessions() + "/PrevTest"), 0);
        ASSERT_EQ(SetControlValue(kStripGain, 0.75), 0);
        ASSERT_EQ(WriteRouting({RoutedInput(3, 5)}), 0);
        ASSERT_EQ(SetLoadOption(c.option), 0);

        Restart(c.newSessionFile);
        EXPECT_EQ(LoadOption(), c.option);  // the choice itself is kept
        EXPECT_EQ(CurrentPath(), c.path);
        if (!c.path.empty())
        {
            EXPECT_EQ(AnnouncedSession(), c.path);  // what the title shows
        }
        if (std::isnan(c.gain))
        {
            EXPECT_TRUE(std::isnan(ControlValue(kStripGain)));
        }
        else
        {
            EXPECT_DOUBLE_EQ(ControlValue(kStripGain), c.gain);
        }
        EXPECT_TRUE(SameRouting(ReadRouting(), c.routing));
        EXPECT_EQ(Dirty(), c.dirty);

        // The next case starts from a clean console: the empty session has no routing.
        ASSERT_EQ(Load(m_Root + "/Templates/Empty Session.qrv", true), 0);
        ASSERT_EQ(SetLoadOption(1), 0);
    }
}

// What the top bar shows of the console comes back with the state it was kept with: the current
// channel, its preset with the changed mark, another channel's mark, and the recalled scene with
// its mark. A previous session's file loaded over the last state comes from no preset, as its load
// in a run does; an empty session starts from the fixture.
TEST_F(SimSessionsE2E, WhatTheTopBarShowedComesBackWithTheStartUpOption)
{
    const ZSTrackID third(0, 2);
    const ZSTrackID fifth(0, 4);
    // The top bar's words: the current channel, its preset label and the scene label.
    const auto shown = [&] {
        const ZSTrackID track = CurrentChannel();
        std::unique_ptr<tqMixerNS::ZSMixerParamPresetName> preset(
            new tqMixerNS::ZSMixerParamPresetName(tqMixerNS::eMixerParamType_PresetsCurrentChannelName));
        EXPECT_EQ(m_pRx->GetMixerParam(preset.get()), 0);
        tqMixerNS::ZSMixerParam recalled(tqMixerNS::eMixerParamType_SceneRecalledIndex);
        tqMixerNS::ZSMixerParam sceneDirty(tqMixerNS::eMixerParamType_SceneDirty);
        EXPECT_EQ(m_pRx->GetMixerParam(&recalled), 0);
        EXPECT_EQ(m_pRx->GetMixerParam(&sceneDirty), 0);
        return "channel " + std::to_string(track.m_TrackType) + "/" + std::to_string(track.m_Index) + ", preset \"" +
               preset->m_Name.c_str() + (preset->m_Value != 0 && preset->m_Value != -1 ? "*" : "") + "\", scene " +
               std::to_string(recalled.m_Value + 1) + (sceneDirty.m_Value != 0 ? "*" : "");
    };
    const auto scene = [&](int type, int index) {
        tqMixerNS::ZSMixerCommand command = tqMixerNS::MakeSceneCommand(type, index);
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    };
    const int recall = tqMixerNS::eMixerCommandType_RecallScene;
    struct Case
    {
        const char* label;
        int option;
        bool saved;    // the session was saved to a file before the changes
        bool changed;  // the third and the fifth input changed after the preset and the scene
        std::string shown;
        std::string fifthShown;  // the labels on the fifth input
    };
    const Case cases[] = {
        {"LAST STATE", 3, false, true, "channel 0/2, preset \"Kick*\", scene 2*",
         "channel 0/4, preset \"*\", scene 2*"},
        {"LAST STATE, nothing changed", 3, false, false, "channel 0/2, preset \"Kick\", scene 2",
         "channel 0/4, preset \"\", scene 2"},
        {"LAST STATE of a saved session", 3, true, true, "channel 0/2, preset \"Kick*\", scene 2*",
         "channel 0/4, preset \"*\", scene 2*"},
        {"PREVIOUS SESSION, untitled", 1, false, true, "channel 0/2, preset \"Kick*\", scene 2*",
         "channel 0/4, preset \"*\", scene 2*"},
        {"PREVIOUS SESSION from its file", 1, true, true, "channel 0/2, preset \"\", scene 2*",
         "channel 0/4, preset \"\", scene 2*"},
        {"EMPTY SESSION", 2, false, true, "channel 0/0, preset \"\", scene 2", "channel 0/4, preset \"\", scene 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        if (c.saved)
        {
            ASSERT_EQ(Command(2002, Sessions() + "/Show"), 0);
        }
        // The third input given a factory preset and stored into the second scene; then the third
        // input and the fifth, which has no preset, changed, which changes the scene too.
        ASSERT_EQ(scene(recall, 1), 0);
        ASSERT_EQ(SelectChannel(third), 0);
        ASSERT_EQ(LoadFactoryPreset("Kick", 200), 0);
        ASSERT_EQ(scene(tqMixerNS::eMixerCommandType_StoreScene, 1), 0);
        ASSERT_EQ(shown(), "channel 0/2, preset \"Kick\", scene 2");
        if (c.changed)
        {
            ASSERT_EQ(SetControlValue({0, 2, 7, 0, -1, 0}, 0.3), 0);
            ASSERT_EQ(SetControlValue({0, 4, 7, 0, -1, 0}, 0.6), 0);
            ASSERT_EQ(shown(), "channel 0/2, preset \"Kick*\", scene 2*");
        }
        ASSERT_EQ(SetLoadOption(c.option), 0);

        Restart();
        EXPECT_EQ(shown(), c.shown);
        ASSERT_EQ(SelectChannel(fifth), 0);
        EXPECT_EQ(shown(), c.fifthShown);

        // The next case starts from a clean console on the first input and the first scene.
        ASSERT_EQ(scene(recall, 0), 0);
        ASSERT_EQ(Load(m_Root + "/Templates/Empty Session.qrv", true), 0);
        ASSERT_EQ(SelectChannel(ZSTrackID(0, 0)), 0);
        ASSERT_EQ(SetLoadOption(1), 0);
        ASSERT_EQ(shown(), "channel 0/0, preset \"\", scene 1");
    }
}

// In a live mix the current state follows the controls: a change of a control reaches the state
// file by itself, a burst of changes within the interval makes one write more, not one each, and a
// run that ends without its stop's write (killed, or the power gone) starts again with LAST STATE
// from what the last of those writes left.
TEST_F(SimSessionsE2E, AControlChangeReachesTheCurrentStateByItselfAndALastStateStartAfterACrashBringsItBack)
{
    const std::string statePath = Sessions() + "/CurrentKQ4.dat";
    ASSERT_EQ(SetLoadOption(ZCSimSessions::kStartLastState), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    m_pApi->SetStateWriteInterval(std::chrono::milliseconds(0));
    const std::size_t before = m_pApi->StateWrites();
    ASSERT_EQ(SetControlValue(kStripGain, 0.125), 0);
    ASSERT_TRUE(m_pApi->WaitForStateWrites(before + 1, kWait)) << "the change did not reach the state file";

    m_pApi->SetStateWriteInterval(std::chrono::hours(1));
    for (int i = 1; i <= 50; ++i)
        ASSERT_EQ(SetControlValue(kStripGain, i / 64.0), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    EXPECT_EQ(m_pApi->StateWrites(), before + 1) << "written again before the interval";
    m_pApi->SetStateWriteInterval(std::chrono::milliseconds(0));  // the interval has passed
    ASSERT_TRUE(m_pApi->WaitForStateWrites(before + 2, kWait));
    ASSERT_TRUE(m_pApi->Flush(kWait));
    EXPECT_EQ(m_pApi->StateWrites(), before + 2) << "the burst was not written as one";
    const std::string crashed = ReadSessionFile(statePath);

    // The stop's own write never happened: the file is as the run's last periodic write left it.
    Restart(false, [&] { std::ofstream(statePath, std::ios::trunc) << crashed; });
    EXPECT_DOUBLE_EQ(ControlValue(kStripGain), 50 / 64.0);
}

// Every road that changes what the current state holds marks it to be written: each change is on
// the disk within the interval with no stop to write it (a preset's name or mark, or the scene's
// mark, changed with no control too), and a LAST STATE start after a crash (the stop's own write
// never happened) brings back all of it, the preset's changed mark with it.
TEST_F(SimSessionsE2E, EveryRoadThatChangesTheCurrentStateHasItOnTheDiskWithoutAStop)
{
    using ZTFile = ZSSimSessionFile;
    using ZTKey = ZCSimControlStore::ZTKey;
    const std::string statePath = Sessions() + "/CurrentKQ4.dat";
    const ZSTrackID third(0, 2);
    const ZTKey gain{0, 2, 0, 0, 0, 0};
    const ZTKey fader{0, 2, tqMixerNS::eSection_Output, 0, -1, 0};
    const ZTKey mute{0, 1, tqMixerNS::eSection_Output, -1, -1, 11};
    const ZTKey talkback{9, 0, tqMixerNS::eSection_Talkback, 0, 0, 0};
    const auto value = [](const ZTFile& file, const ZTKey& key) {
        for (const auto& kv : file.m_Controls)
            if (kv.first == key)
                return kv.second.m_Value;
        return std::nan("");
    };
    const auto named = [](const ZTFile& file, const char* name) {
        return std::any_of(file.m_Controls.begin(), file.m_Controls.end(),
                           [name](const auto& kv) { return kv.second.m_Text == name; });
    };
    // The preset the third input carries in the file: its name and mark, "" when it carries none.
    const auto preset = [](const ZTFile& file) {
        for (const auto& kept : file.m_State.m_Presets)
            if (kept.m_TrackType == 0 && kept.m_TrackIndex == 2)
                return kept.m_Name + (kept.m_bDirty ? "*" : "");
        return std::string();
    };
    const auto scene = [this](int type) {
        tqMixerNS::ZSMixerCommand command = tqMixerNS::MakeSceneCommand(type, 0);
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    };
    const auto surfaceEvent = [this](ZSSurfaceEvent& event) {
        m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
        return SimSurfaceDriver_WaitQueueIdle(std::chrono::seconds(10)) ? 0 : -1;
    };
    const auto saveAsNew = [this](const char* name) {
        auto command =
            std::make_unique<tqMixerNS::ZSMixerPresetNameCommand>(tqMixerNS::eMixerCommandType_PresetsSaveAsNew);
        tqMixerNS::CopyTextField(command->m_Name, sizeof command->m_Name, name);
        const int sent = m_pRx->SendMixerCommand(command.get());
        return sent != 0 ? sent : command->m_Result;
    };
    ZCSimPresetsTestApi* presets = PresetsTestApi(m_pApi);
    ASSERT_NE(presets, nullptr);

    ASSERT_EQ(SetLoadOption(ZCSimSessions::kStartLastState), 0);
    ASSERT_EQ(SelectChannel(ZSTrackID(0, 0)), 0);
    ASSERT_EQ(SetControlValue(gain, 0.125), 0);
    ASSERT_EQ(scene(tqMixerNS::eMixerCommandType_StoreScene), 0);  // the first scene holds the gain at 0.125
    ASSERT_TRUE(m_pApi->Flush(kWait));
    m_pApi->SetStateWriteInterval(std::chrono::milliseconds(0));

    const struct
    {
        const char* m_Name;
        std::function<int()> m_Change;
        std::function<bool(const ZTFile&)> m_Holds;
    } roads[] = {
        {"the current channel", [&] { return SelectChannel(third); },
         [&](const ZTFile& f) { return f.m_State.m_ChannelType == 0 && f.m_State.m_ChannelIndex == 2; }},
        {"a preset load", [&] { return LoadFactoryPreset("Kick", 200); },
         [&](const ZTFile& f) { return preset(f) == "Kick"; }},
        {"the strip's fader, the preset marked changed",
         [&] {
             presets->MoveChannelStrip(true, 0.3125);
             return 0;
         },
         [&](const ZTFile& f) { return value(f, fader) == 0.3125 && preset(f) == "Kick*"; }},
        {"the strip's gain",
         [&] {
             presets->MoveChannelStrip(false, 0.625);
             return 0;
         },
         [&](const ZTFile& f) { return value(f, gain) == 0.625; }},
        // The preset's name and mark alone, no control changed: a save names it and clears the mark.
        {"a save that names the preset", [&] { return saveAsNew("Kick Room"); },
         [&](const ZTFile& f) { return preset(f) == "Kick Room"; }},
        {"the preset's rename",
         [&] {
             tqMixerNS::ZSMixerParamRenamePreset rename;
             rename.m_OldName = "Kick Room";
             rename.m_NewName = "Kick Dry";
             return m_pRx->SetMixerParam(&rename);
         },
         [&](const ZTFile& f) { return preset(f) == "Kick Dry"; }},
        {"a mute from the mixer window",
         [&] {
             ZSSurfaceEvent event;
             event.m_ControlID.m_ViewID.m_View = OverviewProtocol::kView;
             event.m_ControlID.m_Path[0] = OverviewProtocol::eSetMute;
             event.m_ControlID.m_Path[1] = 0;  // an input:
             event.m_ControlID.m_Path[2] = 1;  // the second
             event.m_Value = 1.0;
             return surfaceEvent(event);
         },
         [&](const ZTFile& f) { return value(f, mute) == 1.0; }},
        {"the top bar's rename",
         [&] {
             ZSSurfaceEvent_String rename;
             rename.m_ControlID.m_ViewID.m_View = 2;  // CHANNEL
             rename.m_ControlID.m_Path[0] = 0;
             rename.m_ControlID.m_Path[1] = 1;
             rename.m_ControlID.m_Path[2] = 0;
             rename.SetText("Snare");
             return surfaceEvent(rename);
         },
         [&](const ZTFile& f) { return named(f, "Snare"); }},
        {"an application control, which is not the session's", [&] { return SetControlValue(talkback, 1.0); },
         [&](const ZTFile& f) { return value(f, talkback) == 1.0; }},
        {"the tempo",
         [&] {
             tqMixerNS::ZSMixerParamDouble tempo(tqMixerNS::eMixerParamType_MixerSettingTempo);
             tempo.m_DoubleValue = 97.5;
             return m_pRx->SetMixerParam(&tempo);
         },
         [&](const ZTFile& f) {
             const auto kept = f.m_State.m_Settings.find(tqMixerNS::eMixerParamType_MixerSettingTempo);
             return kept != f.m_State.m_Settings.end() && kept->second == 97.5;
         }},
        {"a recall", [&] { return scene(tqMixerNS::eMixerCommandType_RecallScene); },
         [&](const ZTFile& f) { return value(f, gain) == 0.125 && !f.m_State.m_bSceneDirty; }},
        {"its undo", [&] { return scene(tqMixerNS::eMixerCommandType_SceneUndo); },
         [&](const ZTFile& f) { return value(f, gain) == 0.625 && f.m_State.m_bSceneDirty; }},
        // The scene's mark alone: a store clears it with no control changed.
        {"a store", [&] { return scene(tqMixerNS::eMixerCommandType_StoreScene); },
         [&](const ZTFile& f) { return !f.m_State.m_bSceneDirty; }},
        // Last: a recall after it would change the routing, which is written at once.
        {"the routing", [&] { return WriteRouting({RoutedInput(2, 4)}); },
         [&](const ZTFile& f) { return f.m_Routing.size() == 1; }},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.m_Name);
        ASSERT_EQ(road.m_Change(), 0);
        // Each write that lands after the change may be the one that holds it; none more lands
        // when nothing marked the state.
        bool held = false;
        for (std::size_t landed = m_pApi->StateWrites(); !held; ++landed)
        {
            ZTFile file;
            std::string error;
            held = ZCSimSessions::ReadFile(statePath, file, error) == 0 && road.m_Holds(file);
            if (!held && !m_pApi->WaitForStateWrites(landed + 1, kWait))
                break;
        }
        EXPECT_TRUE(held) << "not on the disk without a stop";
    }
    ASSERT_TRUE(m_pApi->Flush(kWait));
    const std::string crashed = ReadSessionFile(statePath);

    Restart(false, [&] { std::ofstream(statePath, std::ios::trunc) << crashed; });
    EXPECT_EQ(CurrentChannel(), third);
    std::string name;
    int state = 0;
    bool dirty = false;
    presets->CurrentPreset(name, state, dirty);
    EXPECT_EQ(name + (dirty ? "*" : ""), "Kick Dry*") << "the PRESET* mark";
    EXPECT_DOUBLE_EQ(ControlValue(fader), 0.3125);
    EXPECT_DOUBLE_EQ(ControlValue(gain), 0.625);
    EXPECT_DOUBLE_EQ(ControlValue(mute), 1.0);
    EXPECT_TRUE(SameRouting(ReadRouting(), {RoutedInput(2, 4)}));
    EXPECT_TRUE(Dirty());
}

TEST_F(SimSessionsE2E, APreviousSessionThatIsGoneStartsFromItsLastStateUntitled)
{
    ASSERT_EQ(SetControlValue(kStripGain, 0.5), 0);
    ASSERT_EQ(WriteRouting({RoutedInput(2, 4)}), 0);
    ASSERT_EQ(Command(2002, Sessions() + "/Gone"), 0);
    ASSERT_EQ(std::remove((Sessions() + "/Gone.qrv").c_str()), 0);
    Restart();
    EXPECT_EQ(CurrentPath(), "");
    EXPECT_DOUBLE_EQ(ControlValue(kStripGain), 0.5);
    EXPECT_TRUE(SameRouting(ReadRouting(), {RoutedInput(2, 4)}));

    // A damaged state file is refused whole: the fixture's fresh state and an untitled session.
    StopEngine();
    std::ofstream(Sessions() + "/CurrentKQ4.dat") << "qrv: [broken\n";
    ASSERT_EQ(StartEngine(), 0);
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    EXPECT_EQ(CurrentPath(), "");
    EXPECT_TRUE(ReadRouting().empty());
}

// A session that lists one control twice, and why it is refused after its file's name: the console
// would hold the last entry, and a save would lose the other.
const char kSessionControlTwice[] =
    "qrv: 2\nproduct: KQ4\ncontrols:\n- [0, 0, 8, -1, -1, -1, 0.5, Kick]\n- [0, 0, 8, -1, -1, -1, 0.25, Kick]\n";
const char kSessionControlTwiceWhy[] =
    ":5:3: controls[1]: control [0, 0, 8, -1, -1, -1] is given twice (first as controls[0] on line 4)";

// The previous session that the state names and that does not open at the start is told with its
// reason (the program names a file it asked for itself).
TEST_F(SimSessionsE2E, ASessionThatDoesNotOpenAtTheStartIsToldWithItsReason)
{
    const std::string show = Sessions() + "/Show.qrv";
    const struct
    {
        const char* m_Name;
        std::string m_Text;  // "" removes the file
        std::string m_Why;
    } cases[] = {
        {"gone", "", "cannot open the session file: No such file or directory"},
        {"damaged", "qrv: [broken\n", "Show.qrv:"},
        {"one control twice", kSessionControlTwice, "Show.qrv" + std::string(kSessionControlTwiceWhy)},
        {"over the bound", "qrv: 2\nproduct: KQ4\n# " + std::string(ZCSimSessions::kMaxFileBytes, 'x') + "\n",
         "the session file holds " + std::to_string(ZCSimSessions::kMaxFileBytes + 23) + " bytes, more than the " +
             std::to_string(ZCSimSessions::kMaxFileBytes) + " a session file may hold"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ASSERT_EQ(Command(2002, show), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        StopEngine();
        if (c.m_Text.empty())
            ASSERT_EQ(std::remove(show.c_str()), 0);
        else
            std::ofstream(show, std::ios::binary | std::ios::trunc) << c.m_Text;
        Restart();
        EXPECT_EQ(CurrentPath(), "");
        const std::vector<std::string> told = m_Client.Questions();
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_EQ(told[0].rfind("Loading Session " + show + " failed: " + c.m_Why, 0), 0u) << told[0];
        EXPECT_NE(told[0].find("The console starts with the state it had when that session was last open"),
                  std::string::npos)
            << told[0];
    }
}

// The program asks whether a file opens before it loads it: a file that does not open is answered
// with the reason in the record, for the program to tell beside its own words; the console asks
// the user nothing itself, and a file that opens keeps its path.
TEST_F(SimSessionsE2E, AFileTheProgramCannotOpenIsAnsweredWithItsReasonWhenItAsks)
{
    const std::string show = Sessions() + "/Show.qrv";
    std::string crowded = "qrv: 2\nproduct: KQ4\ncontrols:\n";
    for (std::size_t i = 0; i < ZCSimSessions::kMaxControls; ++i)
        crowded += "- [0," + std::to_string(i) + ",8,-1,-1,-1,0,'']\n";
    const struct
    {
        const char* m_Name;
        std::string m_Text;
        std::string m_Why;  // "" when it opens
    } cases[] = {
        {"a session", "qrv: 2\nproduct: KQ4\nnote: \"Caf\xc3\xa9\"\n", ""},
        {"more controls than it could save", crowded,
         "the session holds " + std::to_string(ZCSimSessions::kMaxControls) + " controls ("},
        {"a note that is not UTF-8", "qrv: 2\nproduct: KQ4\nnote: \"Caf\xe9\"\n", "note: not UTF-8 text"},
        {"damaged", "qrv: [broken\n", ":1:"},
        {"one control twice", kSessionControlTwice, kSessionControlTwiceWhy},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::ofstream(show, std::ios::binary | std::ios::trunc) << c.m_Text;
        m_Client.Clear();
        tqMixerNS::ZSMixerParamSessionFileInfo info;
        info.m_Path = show.c_str();
        ASSERT_EQ(m_pRx->GetMixerParam(&info), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        const std::vector<std::string> told = m_Client.Questions();
        EXPECT_EQ(info.m_Exists, 1);
        EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
        if (c.m_Why.empty())
        {
            EXPECT_EQ(info.m_IsLoadable, 1);
            EXPECT_EQ(std::string(info.m_Path.c_str()), show);
            continue;
        }
        EXPECT_EQ(info.m_IsLoadable, 0);
        const std::string why = info.m_Path.c_str();
        EXPECT_NE(why.find(c.m_Why), std::string::npos) << why;
    }
}

// The current-state file names channels as the run that wrote it had them, and the console's
// configuration may hold fewer now. A LAST STATE start makes current only a channel the
// configuration holds and puts back only such a channel's preset: one past the last of its type is
// neither shown nor written back, and the console starts on the first input as a fresh start does.
TEST_F(SimSessionsE2E, ALastStateStartRestoresOnlyTheChannelsTheConfigurationHolds)
{
    const int32_t inputs = TracksOfType(0);
    const int32_t buses = TracksOfType(1);
    ASSERT_GT(inputs, 1);
    ASSERT_GT(buses, 1);
    const auto shownPreset = [&] {
        auto preset =
            std::make_unique<tqMixerNS::ZSMixerParamPresetName>(tqMixerNS::eMixerParamType_PresetsCurrentChannelName);
        EXPECT_EQ(m_pRx->GetMixerParam(preset.get()), 0);
        return std::string(preset->m_Name.c_str()) + (preset->m_Value != 0 && preset->m_Value != -1 ? "*" : "");
    };
    const std::string statePath = Sessions() + "/CurrentKQ4.dat";
    const struct
    {
        const char* m_Label;
        ZSTrackID m_Kept;
        bool m_Held;  // the configuration holds the kept channel
    } cases[] = {
        {"the last input", ZSTrackID(0, inputs - 1), true},
        {"one past the last input", ZSTrackID(0, inputs), false},
        {"two past the last input", ZSTrackID(0, inputs + 1), false},
        {"an input past any console", ZSTrackID(0, 2147483647), false},
        {"the last bus", ZSTrackID(1, buses - 1), true},
        {"one past the last bus", ZSTrackID(1, buses), false},
        {"the talkback", ZSTrackID(8, 0), true},
        {"one past the talkback", ZSTrackID(8, 1), false},
        {"the application's own track", ZSTrackID(9, 0), false},
        {"a track type the console has none of", ZSTrackID(30, 0), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        const std::string track =
            "[" + std::to_string(c.m_Kept.m_TrackType) + ", " + std::to_string(c.m_Kept.m_Index) + "]";
        Restart(false, [&] {
            std::ofstream(statePath, std::ios::binary)
                << "qrv: 2\nproduct: KQ4\nstate:\n  session: \"\"\n  load_option: 3\n  channel: " << track
                << "\n  presets:\n    - {track: " << track << ", name: \"Kept\", from: 2, dirty: true}\n";
        });
        EXPECT_TRUE(m_Client.Questions().empty()) << "a channel the configuration does not hold is no damage";
        EXPECT_EQ(CurrentChannel(), c.m_Held ? c.m_Kept : ZSTrackID(0, 0));
        EXPECT_EQ(shownPreset(), c.m_Held ? "Kept*" : "");
        // The start wrote the state it took up: a channel that was not put back is not in it.
        const std::string written = ReadSessionFile(statePath);
        EXPECT_EQ(written.find("Kept") != std::string::npos, c.m_Held) << written;
        EXPECT_EQ(written.find("channel: " + track) != std::string::npos, c.m_Held) << written;
    }
}

// The configuration may be made smaller while channels past its new end carry a preset, a change
// or the selection. The current state written then names only channels the configuration holds:
// what the next run could not show is not kept, and a held channel's preset still is.
TEST_F(SimSessionsE2E, TheCurrentStateNamesNoChannelTheConfigurationNoLongerHolds)
{
    ASSERT_EQ(m_pRx->LoadConfigByType(2), 0);  // the largest configuration
    const ZSTrackID held(0, 1);
    const ZSTrackID named(0, 40);    // a preset
    const ZSTrackID changed(0, 41);  // no preset, changed since
    ASSERT_GT(TracksOfType(0), changed.m_Index);
    ASSERT_EQ(SelectChannel(held), 0);
    ASSERT_EQ(LoadFactoryPreset("Kick", 200), 0);
    ASSERT_EQ(SelectChannel(named), 0);
    ASSERT_EQ(LoadFactoryPreset("Snare", 201), 0);
    ASSERT_EQ(SetControlValue({0, changed.m_Index, 7, 0, -1, 0}, 0.6), 0);
    ASSERT_EQ(CurrentChannel(), named);
    const std::string statePath = Sessions() + "/CurrentKQ4.dat";
    // Before the configuration is made smaller, the state names all three: the planted channels are
    // in what the console keeps.
    ASSERT_EQ(SetLoadOption(3), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    const std::string whole = ReadSessionFile(statePath);
    ASSERT_NE(whole.find("Snare"), std::string::npos) << whole;
    ASSERT_NE(whole.find("track: [0, 41]"), std::string::npos) << whole;
    ASSERT_NE(whole.find("channel: [0, 40]"), std::string::npos) << whole;

    ASSERT_EQ(m_pRx->LoadConfigByType(0), 0);
    ASSERT_LE(TracksOfType(0), named.m_Index);
    ASSERT_EQ(SetLoadOption(1), 0);  // the state is written again
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    const std::string written = ReadSessionFile(statePath);
    EXPECT_NE(written.find("load_option: 1"), std::string::npos) << written;
    EXPECT_NE(written.find("name: \"Kick\""), std::string::npos) << written;
    EXPECT_EQ(written.find("Snare"), std::string::npos) << written;
    EXPECT_EQ(written.find("[0, 40]"), std::string::npos) << written;
    EXPECT_EQ(written.find("[0, 41]"), std::string::npos) << written;
}

TEST_F(SimSessionsE2E, ADamagedCurrentStateIsKeptAsideBeforeAnythingIsWrittenAndTheUserIsToldOnce)
{
    const std::string state = Sessions() + "/CurrentKQ4.dat";
    const struct
    {
        const char* m_Name;
        std::string m_Text;
        std::string m_Why;  // in the message
    } cases[] = {
        {"truncated", "qrv: [broken\n", "CurrentKQ4.dat:"},
        {"another product", "qrv: 2\nproduct: XR9\nstate: {session: \"\"}\n",
         "CurrentKQ4.dat:2:10: product: not a session of this product"},
        {"no state", "qrv: 2\nproduct: KQ4\ncontrols: []\n", "CurrentKQ4.dat: state: missing"},
        {"one control twice", kSessionControlTwice + std::string("state: {session: \"\"}\n"),
         "CurrentKQ4.dat" + std::string(kSessionControlTwiceWhy)},
        // A preset's name is held to the rule of every text the console keeps, as a control's is.
        {"a preset's name that is not UTF-8",
         "qrv: 2\nproduct: KQ4\nstate:\n  session: \"\"\n  presets:\n    - {track: [0, 1], name: \"Vox \xff*\"}\n",
         "CurrentKQ4.dat:6:29: state.presets[0]: name: not UTF-8 text"},
        {"a preset's name that is not UTF-8 by its bytes",
         "qrv: 2\nproduct: KQ4\nstate:\n  session: \"\"\n  presets:\n    - {track: [0, 1], name: \"Vox\", name_bytes: "
         "\"566f7820ff2a\"}\n",
         "CurrentKQ4.dat:6:48: state.presets[0]: name_bytes: not UTF-8 text"},
        {"a preset's name split by a NUL byte",
         "qrv: 2\nproduct: KQ4\nstate:\n  presets:\n    - {track: [0, 1], name: \"V\\0x\"}\n",
         "CurrentKQ4.dat:5:29: state.presets[0]: name: split by a NUL byte"},
        {"oversized", "qrv: 2\nproduct: KQ4\n# " + std::string(ZCSimSessions::kMaxFileBytes, 'x') + "\n",
         state + ": the session file holds " + std::to_string(ZCSimSessions::kMaxFileBytes + 23) +
             " bytes, more than the " + std::to_string(ZCSimSessions::kMaxFileBytes)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        StopEngine();
        m_Client.Clear();
        std::ofstream(state, std::ios::binary) << c.m_Text;
        ASSERT_EQ(StartEngine(), 0);
        ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        // The start-up reads the file: it is kept under a name of its own, untouched, and the
        // console starts fresh.
        const std::vector<std::string> kept = FilesMatching(Sessions(), "CurrentKQ4 (damaged *).dat");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadSessionFile(kept[0]), c.m_Text);
        EXPECT_EQ(CurrentPath(), "");
        EXPECT_TRUE(ReadRouting().empty());
        const std::vector<std::string> told = m_Client.Questions();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("The current state could not be read whole: " + c.m_Why), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("The file was kept as " + kept[0] + "."), std::string::npos) << told[0];
        // A change writes a new state beside it; the kept file stays as it was.
        ASSERT_EQ(WriteRouting({RoutedInput(2, 4)}), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        EXPECT_NE(ReadSessionFile(state).find("state:"), std::string::npos);
        // The next start reads it and has nothing to tell.
        Restart();
        EXPECT_TRUE(m_Client.Questions().empty());
        EXPECT_TRUE(SameRouting(ReadRouting(), {RoutedInput(2, 4)}));
        EXPECT_EQ(ReadSessionFile(kept[0]), c.m_Text);
        ASSERT_EQ(std::remove(kept[0].c_str()), 0);
        ASSERT_EQ(WriteRouting({RoutedInput(2, 4)}, false), 0);
    }
}

// Holds the first rename of one file's atomic write in the console until the test lets it go, and
// keeps the target of every rename in the order they came.
class ZCHeldRename : public ZISimFileCalls
{
public:
    // Put in place once every member is there: the console's threads may call it at once.
    ZCHeldRename(ZCSimTestApi* api, std::string held) : m_pApi(api), m_Held(std::move(held))
    {
        m_pPrevious = m_pApi->SetFileCalls(this);
    }
    ~ZCHeldRename() override
    {
        Release();
        m_pApi->SetFileCalls(m_pPrevious);
    }

    int Rename(const char* from, const char* to) override
    {
        bool held = false;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Renamed.push_back(to);
            held = to == m_Held && !m_bReached;
            m_bReached = m_bReached || held;
        }
        if (held)
        {
            m_Reached.notify_all();
            m_Hold.Wait();
        }
        return ZISimFileCalls::Rename(from, to);
    }
    bool WaitReached()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Reached.wait_for(lock, kWait, [this] { return m_bReached; });
    }
    void Release() { m_Hold.Release(); }
    std::vector<std::string> Renamed()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Renamed;
    }

private:
    ZCSimTestApi* const m_pApi;
    const std::string m_Held;
    ZISimFileCalls* m_pPrevious = nullptr;
    ZSHeldCall m_Hold;
    std::mutex m_Mutex;
    std::condition_variable m_Reached;
    bool m_bReached = false;
    std::vector<std::string> m_Renamed;
};

// A large session takes long to write: the save writes its file without holding the console, so
// the window, which reads the console all the time, and a fader moved meanwhile are answered. The
// fader's new place is not in the file, so the session stays marked. The file as it was goes to
// the history first, and the current state is on disk when the save answers.
TEST_F(SimSessionsE2E, ASaveWritesItsFileWithoutHoldingTheConsole)
{
    const std::string path = Sessions() + "/Held.qrv";
    ASSERT_EQ(SetControlValue(kStripGain, 0.25), 0);
    ASSERT_EQ(Command(2002, path), 0);
    ASSERT_EQ(SetControlValue(kStripGain, 0.5), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));

    ZCHeldRename held(m_pApi, path);
    std::future<int> saved = std::async(std::launch::async, [this] { return Command(2001, ""); });
    ASSERT_TRUE(held.WaitReached()) << ::testing::PrintToString(held.Renamed());
    std::future<bool> moved =
        std::async(std::launch::async, [this] { return SetControlValue(kStripGain, 0.75) == 0 && Dirty(); });
    const bool answered = moved.wait_for(kWait) == std::future_status::ready;
    held.Release();
    EXPECT_TRUE(answered) << "the console was held while the session was written";
    EXPECT_TRUE(moved.get());
    ASSERT_EQ(saved.get(), 0);

    EXPECT_TRUE(Dirty()) << "closing would not ask, and the fader's move would be lost";
    const std::string text = ReadSessionFile(path);
    EXPECT_NE(text.find(", 0.5, "), std::string::npos) << text;
    EXPECT_EQ(text.find(", 0.75, "), std::string::npos) << text;
    const std::vector<std::string> renamed = held.Renamed();
    ASSERT_EQ(renamed.size(), 3u) << ::testing::PrintToString(renamed);
    EXPECT_EQ(renamed[0].rfind(m_Root + "/History/Held_", 0), 0u) << renamed[0];
    EXPECT_EQ(renamed[1], path);
    EXPECT_EQ(renamed[2], Sessions() + "/CurrentKQ4.dat");
    EXPECT_NE(ReadSessionFile(renamed[2]).find("dirty: true"), std::string::npos);
}

// A note committed while a save is being written waits its turn behind the save and goes into the
// file the save wrote: the saved controls and the note are both on disk, and the state file says
// clean with them. Written before the save's rename, the note would rename the old controls over it.
TEST_F(SimSessionsE2E, ANoteCommittedDuringASaveGoesIntoTheFileTheSaveWrote)
{
    const std::string path = Sessions() + "/Noted.qrv";
    ASSERT_EQ(SetControlValue(kStripGain, 0.25), 0);
    ASSERT_EQ(Command(2002, path), 0);
    ASSERT_EQ(SetControlValue(kStripGain, 0.5), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));

    ZCHeldRename held(m_pApi, path);
    std::future<int> saved = std::async(std::launch::async, [this] { return Command(2001, ""); });
    ASSERT_TRUE(held.WaitReached());
    std::future<int> noted = std::async(std::launch::async, [this, path] { return WriteNote(path, "doors 19:00"); });
    // The note has been written, or waits for its turn behind the save.
    const auto bound = std::chrono::steady_clock::now() + kWait;
    bool inFlight = false;
    while (!inFlight && std::chrono::steady_clock::now() < bound)
        inFlight = noted.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready ||
                   m_pApi->WaitForQueuedSessionWrites(1, std::chrono::milliseconds(20));
    ASSERT_TRUE(inFlight);
    held.Release();
    ASSERT_EQ(saved.get(), 0);
    ASSERT_EQ(noted.get(), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));

    const std::string text = ReadSessionFile(path);
    EXPECT_NE(text.find(", 0.5, "), std::string::npos) << "the save's controls are lost:\n" << text;
    EXPECT_EQ(ReadNote(path), "doors 19:00");
    EXPECT_FALSE(Dirty());
    const std::string state = ReadSessionFile(Sessions() + "/CurrentKQ4.dat");
    EXPECT_NE(state.find("dirty: false"), std::string::npos) << state;
    EXPECT_NE(state.find("note: \"doors 19:00\""), std::string::npos) << state;
    Restart();
    EXPECT_DOUBLE_EQ(ControlValue(kStripGain), 0.5);
    EXPECT_EQ(ReadNote(path), "doors 19:00");
}

// The program ends while a save is being written: the console's stop waits for it, so the next start
// opens the file that was saved, not the one before it.
TEST_F(SimSessionsE2E, AStopDuringASaveWaitsForItAndTheNextStartOpensWhatItSaved)
{
    ASSERT_EQ(Command(2002, Sessions() + "/Before.qrv"), 0);
    const std::string saved = Sessions() + "/Saved.qrv";
    ASSERT_TRUE(m_pApi->Flush(kWait));
    // The held calls stay in place until the save has ended: its write goes on using them.
    ZCHeldRename held(m_pApi, saved);
    std::future<int> saving = std::async(std::launch::async, [this, saved] { return Command(2002, saved); });
    ASSERT_TRUE(held.WaitReached());
    void* const handle = m_pEngineHandle;
    std::future<int> stopping =
        std::async(std::launch::async, [handle] { return ZCSimEngineModule::Get().UnInit()(handle); });
    // A stop that does not wait for the save gets the time to write its state first; one that
    // waits cannot end while the save is held, and loses nothing by the wait.
    stopping.wait_for(std::chrono::milliseconds(300));
    held.Release();
    EXPECT_EQ(saving.get(), 0);
    EXPECT_EQ(stopping.get(), 0);
    m_pEngineHandle = nullptr;
    Restart();
    EXPECT_EQ(CurrentPath(), saved);
}

// A folder of the target's name stands where each save would rename its text: the save fails,
// the folder and what it holds stay, no temporary file is left, and the failure is answered with
// the system's reason (a session save, for the program's box) or told by the console.
TEST_F(SimSessionsE2E, AFolderInTheWayOfASaveFailsItWithTheReasonAndLeavesNothingBehind)
{
    const std::string stateFolder = m_Home + "/data/Tarno Audio/SimConsole";
    // The command's result, and its text as the console answered it.
    auto saveCommand = [this](int type, const std::string& path, std::string& answered) {
        tqMixerNS::ZSMixerCommand command(type);
        command.SetText(path.c_str());
        const int sent = m_pRx->SendMixerCommand(&command);
        answered = command.m_Text;
        return sent != 0 ? sent : command.m_Result;
    };
    ASSERT_EQ(Command(tqMixerNS::eMixerCommandType_SaveSessionAs, Sessions() + "/Gala"), 0);
    const struct
    {
        const char* m_Name;
        std::string m_Target;
        std::function<void()> m_Save;
        std::string m_Told;  // what the console tells; empty: the save's answer says it
    } saves[] = {
        {"SAVE", Sessions() + "/Gala.qrv",
         [&] {
             std::string answered;
             EXPECT_EQ(saveCommand(tqMixerNS::eMixerCommandType_SaveSession, "", answered), -1006);
             EXPECT_EQ(answered, "Is a directory");
         },
         ""},
        {"SAVE AS", Sessions() + "/Other.qrv",
         [&] {
             std::string answered;
             EXPECT_EQ(saveCommand(tqMixerNS::eMixerCommandType_SaveSessionAs, Sessions() + "/Other", answered), -1006);
             EXPECT_EQ(answered, "Is a directory");
             EXPECT_EQ(CurrentPath(), Sessions() + "/Gala.qrv");
         },
         ""},
        {"SAVE AS TEMPLATE", m_Root + "/Templates/Band.qrv",
         [&] {
             std::string answered;
             EXPECT_EQ(
                 saveCommand(tqMixerNS::eMixerCommandType_SaveSessionTemplate, m_Root + "/Templates/Band", answered),
                 -1006);
             EXPECT_EQ(answered, "Is a directory");
             EXPECT_EQ(CurrentPath(), Sessions() + "/Gala.qrv");
         },
         ""},
        {"a user preset saved", m_Root + "/Presets/UserPresets.xps",
         [&] {
             tqMixerNS::ZSMixerPresetNameCommand preset(tqMixerNS::eMixerCommandType_PresetsSaveAsNew);
             tqMixerNS::CopyTextField(preset.m_Name, sizeof preset.m_Name, "Lead Vox");
             EXPECT_EQ(m_pRx->SendMixerCommand(&preset), 0);
         },
         "The user presets were not saved: cannot write " + m_Root + "/Presets/UserPresets.xps: Is a directory."},
        {"a scene store", stateFolder + "/scenes.yaml",
         [&] {
             tqMixerNS::ZSMixerCommand store = tqMixerNS::MakeSceneCommand(tqMixerNS::eMixerCommandType_StoreScene, 0);
             EXPECT_EQ(m_pRx->SendMixerCommand(&store), 0);
         },
         "The scenes could not be saved yet: cannot write " + stateFolder +
             "/scenes.yaml: Is a directory. The console keeps them as they are and saves them as soon as it can, at "
             "the latest when the program ends."},
        {"a key change", stateFolder + "/userkeys.yaml", [&] { EXPECT_EQ(AssignTalkToUserKey(), 0); },
         "The user keys could not be saved yet: cannot write " + stateFolder +
             "/userkeys.yaml: Is a directory. The console keeps them as they are and saves them as soon as it can, "
             "at the latest when the program ends."},
    };
    for (const auto& save : saves)
    {
        SCOPED_TRACE(save.m_Name);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        m_Client.Clear();
        std::remove(save.m_Target.c_str());
        ASSERT_EQ(::mkdir(SimFile_FolderOf(save.m_Target).c_str(), 0700) == 0 || errno == EEXIST, true);
        ASSERT_EQ(::mkdir(save.m_Target.c_str(), 0700), 0);
        std::ofstream(save.m_Target + "/kept") << "kept\n";
        save.m_Save();
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        struct stat st
        {};
        ASSERT_EQ(::stat(save.m_Target.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(ReadSessionFile(save.m_Target + "/kept"), "kept\n");
        EXPECT_TRUE(FilesMatching(SimFile_FolderOf(save.m_Target), ".*.tmp.*").empty());
        if (save.m_Told.empty())
            EXPECT_TRUE(m_Client.Questions().empty());
        else
            EXPECT_EQ(m_Client.Questions(), std::vector<std::string>{save.m_Told});
    }
}

// The current state is written at every routing change: one that cannot be written is told once
// with its reason, not at every change after it, and told again after a write succeeded.
TEST_F(SimSessionsE2E, ARoutingChangeWhoseStateCannotBeWrittenIsToldOnce)
{
    const std::string state = Sessions() + "/CurrentKQ4.dat";
    const std::string told = "The current state could not be saved yet: cannot write " + state +
                             ": Is a directory. The console keeps it as it is and saves it as soon as it can, at the "
                             "latest when the program ends.";
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    m_Client.Clear();
    std::remove(state.c_str());
    ASSERT_EQ(::mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(WriteRouting({RoutedInput(2, 4)}), 0);
    ASSERT_EQ(WriteRouting({RoutedInput(3, 5)}), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    EXPECT_EQ(m_Client.Questions(), std::vector<std::string>{told});
    EXPECT_TRUE(FilesMatching(Sessions(), ".CurrentKQ4.dat.tmp.*").empty());
    // Once a write succeeds, a new failure is news again.
    ASSERT_EQ(::rmdir(state.c_str()), 0);
    ASSERT_EQ(WriteRouting({RoutedInput(3, 5)}, false), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    EXPECT_NE(ReadSessionFile(state).find("state:"), std::string::npos);
    ASSERT_EQ(std::remove(state.c_str()), 0);
    ASSERT_EQ(::mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(WriteRouting({RoutedInput(2, 4)}, false), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    EXPECT_EQ(m_Client.Questions(), (std::vector<std::string>{told, told}));
}

// A state file the console writes at a change keeps the change when it cannot be written: the
// user is told once over failures that say different things (the file a folder, then its folder a
// file), and the last change lands at the stop when the folder is back, with no change after it.
TEST_F(SimSessionsE2E, AChangeWhoseStateFileCannotBeWrittenIsToldOnceAndWrittenAtTheStop)
{
    const std::string stateFolder = m_Home + "/data/Tarno Audio/SimConsole";
    ASSERT_NO_FATAL_FAILURE(WriteTheStateFiles());
    const auto fileHolds = [](const std::string& path, const std::string& text) {
        return ReadSessionFile(path).find(text) != std::string::npos;
    };
    const struct
    {
        const char* m_What;  // as the notice names it
        std::string m_Path;
        std::function<void(int)> m_Change;  // the n-th change, each unlike the one before
        std::function<bool()> m_Holds;      // whether the file, read after a restart, holds the third
    } files[] = {
        {"console lock", stateFolder + "/lock.yaml",
         [&](int n) {
             tqMixerNS::ZSMixerParamLockOptions options;
             options.m_LockPlugins = 1;
             options.m_LockRouting = n >= 2 ? 1 : 0;
             options.m_LockSurface = n >= 3 ? 1 : 0;
             EXPECT_EQ(m_pRx->SetMixerParam(&options), 0);
         },
         [&] { return fileHolds(stateFolder + "/lock.yaml", "options: [1, 1, 1, 0, 0, 0, 0]"); }},
        {"user-interface settings", stateFolder + "/setup.yaml",
         [&](int n) {
             // One of a set of four chosen, the others cleared.
             ZSSurfaceEvent event;
             event.m_ControlID.m_ViewID = ZSSurfaceViewID(5, 2);
             event.m_ControlID.m_Path[0] = 3;
             event.m_ControlID.m_Path[4] = static_cast<uint16_t>(32 + n);
             event.m_Value = 1.0;
             m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&event);
             EXPECT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
         },
         [&] {
             return fileHolds(stateFolder + "/setup.yaml", "35: 1") && fileHolds(stateFolder + "/setup.yaml", "34: 0");
         }},
        {"user keys", stateFolder + "/userkeys.yaml",
         [&](int n) { EXPECT_EQ(AssignTalkToUserKey(("TALK" + std::to_string(n)).c_str()), 0); },
         [&] { return fileHolds(stateFolder + "/userkeys.yaml", "TALK3"); }},
        {"network settings", stateFolder + "/network.yaml",
         [&](int n) {
             tqMixerNS::ZSMixerParamUserSampleRate rate;
             rate.m_Value = n == 2 ? 44100 : 96000;
             EXPECT_EQ(m_pRx->SetMixerParam(&rate), 0);
         },
         [&] { return fileHolds(stateFolder + "/network.yaml", "rate: 96000"); }},
        {"current state", Sessions() + "/CurrentKQ4.dat",
         [&](int n) { EXPECT_EQ(WriteRouting({RoutedInput(10 + n, 10 + n)}), 0); },
         [&] {
             for (const ZSDeviceChannelAssignmentPair& route : ReadRouting())
                 if (route.source.channel == 13 && route.destination.track.m_Index == 13)
                     return true;
             return false;
         }},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.m_What);
        const std::string folder = SimFile_FolderOf(file.m_Path);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        m_Client.Clear();
        // The file a folder: the first change cannot be written.
        std::remove(file.m_Path.c_str());
        ASSERT_EQ(::mkdir(file.m_Path.c_str(), 0700), 0);
        file.m_Change(1);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        // Its folder a file: nor can the next two, which fail with another reason.
        ASSERT_EQ(std::rename(folder.c_str(), (folder + ".aside").c_str()), 0);
        std::ofstream(folder) << "not a folder";
        file.m_Change(2);
        file.m_Change(3);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        const std::vector<std::string> told = m_Client.Questions();
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_EQ(told[0].rfind(std::string("The ") + file.m_What + " could not be saved yet: cannot write " +
                                    file.m_Path + ": Is a directory.",
                                0),
                  0u)
            << told[0];
        EXPECT_NE(told[0].find("at the latest when the program ends."), std::string::npos) << told[0];
        // The folder back, and no change after it: the stop writes the third.
        ASSERT_EQ(std::remove(folder.c_str()), 0);
        ASSERT_EQ(std::rename((folder + ".aside").c_str(), folder.c_str()), 0);
        ASSERT_EQ(::rmdir(file.m_Path.c_str()), 0);
        Restart();
        EXPECT_TRUE(file.m_Holds()) << ReadSessionFile(file.m_Path);
        EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());

        // Unsaved again, by a new run (told again), and the run ends with it, as by a signal: the
        // next start says what was lost, once, whatever the disk is like by then.
        ASSERT_EQ(std::remove(file.m_Path.c_str()), 0);
        ASSERT_EQ(::mkdir(file.m_Path.c_str(), 0700), 0);
        file.m_Change(1);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        ASSERT_EQ(m_Client.Questions().size(), 1u) << ::testing::PrintToString(m_Client.Questions());
        Restart(false, [&] { ASSERT_EQ(::rmdir(file.m_Path.c_str()), 0); });
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        const std::vector<std::string> atStart = m_Client.Questions();
        ASSERT_EQ(atStart.size(), 1u) << ::testing::PrintToString(atStart);
        EXPECT_NE(
            atStart[0].find(std::string("- the ") + file.m_What + ": cannot write " + file.m_Path + ": Is a directory"),
            std::string::npos)
            << atStart[0];
        Restart();
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    }
}

// Each state file is read up to its bound and kept aside past it: a file of exactly its bound is
// the console's state (nothing told, nothing moved), one byte more is refused, kept aside and told.
const std::string kFirstVersionScenes = "simscenes: 1\nscenes:\n  list:\n    - {name: A, snapshot: {controls: []}}\n";
TEST_F(SimSessionsE2E, EachStateFileOfExactlyItsBoundIsReadAndOneByteMoreIsKeptAside)
{
    const std::string stateFolder = m_Home + "/data/Tarno Audio/SimConsole";
    ASSERT_NO_FATAL_FAILURE(WriteTheStateFiles());
    constexpr std::size_t kStateBound = 64 * 1024;
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::string m_Text;  // a state the console reads
        std::size_t m_Bound;
        std::string m_Kept;  // the pattern of the kept file's name
    } files[] = {
        // The scenes' list is a line format of the console's own; a state of the first version, which
        // is still read, is YAML.
        {"scenes", stateFolder + "/scenes.yaml", kFirstVersionScenes, ZCSimScenesFile::kMaxStateBytes,
         "scenes (damaged *).yaml"},
        {"lock", stateFolder + "/lock.yaml", "simlock: 1\nlocked: false\noptions: [1, 0, 0, 0, 0, 0, 0]\nhash: \"\"\n",
         kStateBound, "lock (damaged *).yaml"},
        {"user keys", stateFolder + "/userkeys.yaml", ReadSessionFile(stateFolder + "/userkeys.yaml"), kStateBound,
         "userkeys (damaged *).yaml"},
        {"set-up view", stateFolder + "/setup.yaml", "simsetup: 1\nui: {}\n", kStateBound, "setup (damaged *).yaml"},
        {"current state", Sessions() + "/CurrentKQ4.dat", ReadSessionFile(Sessions() + "/CurrentKQ4.dat"),
         ZCSimSessions::kMaxFileBytes, "CurrentKQ4 (damaged *).dat"},
    };
    for (const auto& file : files)
    {
        ASSERT_FALSE(file.m_Text.empty()) << file.m_Name;
        for (const std::size_t size : {file.m_Bound, file.m_Bound + 1})
        {
            SCOPED_TRACE(std::string(file.m_Name) + ", " + std::to_string(size) + " bytes");
            StopEngine();
            // The state the console read, with a comment that makes it exactly `size` bytes.
            const std::string text = file.m_Text + "# " + std::string(size - file.m_Text.size() - 3, 'x') + "\n";
            ASSERT_EQ(text.size(), size);
            std::ofstream(file.m_Path, std::ios::binary | std::ios::trunc) << text;
            Restart();
            const std::vector<std::string> kept = FilesMatching(SimFile_FolderOf(file.m_Path), file.m_Kept);
            const std::vector<std::string> told = m_Client.Questions();
            if (size == file.m_Bound)
            {
                EXPECT_TRUE(kept.empty());
                EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
                continue;
            }
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(ReadSessionFile(kept[0]), text);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(std::to_string(size) + " bytes, more than the " + std::to_string(file.m_Bound)),
                      std::string::npos)
                << told[0];
            ASSERT_EQ(std::remove(kept[0].c_str()), 0);
            std::ofstream(file.m_Path, std::ios::binary | std::ios::trunc) << file.m_Text;
        }
    }
}

// A state file the parser library would read with a part of it lost (its first key given again at
// its end, a quote left open at the end, a second document) is refused whole: kept aside as it was,
// the user told once with the file, the line and the column, and the console starts without it.
TEST_F(SimSessionsE2E, EachStateFileThatTheParserWouldReadInPartIsKeptAsideAndTold)
{
    const std::string stateFolder = m_Home + "/data/Tarno Audio/SimConsole";
    ASSERT_NO_FATAL_FAILURE(WriteTheStateFiles());
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::string m_Text;  // a state the console reads
        std::string m_Kept;  // the pattern of the kept file's name
    } files[] = {
        {"scenes", stateFolder + "/scenes.yaml", kFirstVersionScenes, "scenes (damaged *).yaml"},
        {"lock", stateFolder + "/lock.yaml", "simlock: 1\nlocked: false\noptions: [1, 0, 0, 0, 0, 0, 0]\nhash: \"\"\n",
         "lock (damaged *).yaml"},
        {"user keys", stateFolder + "/userkeys.yaml", ReadSessionFile(stateFolder + "/userkeys.yaml"),
         "userkeys (damaged *).yaml"},
        {"set-up view", stateFolder + "/setup.yaml", "simsetup: 1\nui: {36: 340}\n", "setup (damaged *).yaml"},
        {"current state", Sessions() + "/CurrentKQ4.dat", ReadSessionFile(Sessions() + "/CurrentKQ4.dat"),
         "CurrentKQ4 (damaged *).dat"},
    };
    for (const auto& file : files)
    {
        ASSERT_FALSE(file.m_Text.empty()) << file.m_Name;
        const std::string firstLine = file.m_Text.substr(0, file.m_Text.find('\n') + 1);
        const std::string lines = std::to_string(std::count(file.m_Text.begin(), file.m_Text.end(), '\n'));
        const struct
        {
            std::string m_Added;
            std::string m_Place;  // ":<line>:<column>: "
            std::string m_Why;
        } damages[] = {
            {firstLine, ":" + std::to_string(std::stoi(lines) + 1) + ":1: ",
             firstLine.substr(0, firstLine.find(':')) + ": duplicate key (first given on line 1)"},
            {"zz: \"the rest\n", ":" + std::to_string(std::stoi(lines) + 1) + ":5: ",
             "the quote opened here is not closed before the end of the file"},
            {"---\n" + file.m_Text, ":" + std::to_string(std::stoi(lines) + 2) + ":1: ",
             "text after the end of the document, which would be left unread"},
        };
        for (const auto& damage : damages)
        {
            SCOPED_TRACE(std::string(file.m_Name) + " + " + damage.m_Added.substr(0, 16));
            StopEngine();
            const std::string text = file.m_Text + damage.m_Added;
            std::ofstream(file.m_Path, std::ios::binary | std::ios::trunc) << text;
            Restart();
            const std::vector<std::string> kept = FilesMatching(SimFile_FolderOf(file.m_Path), file.m_Kept);
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(ReadSessionFile(kept[0]), text);
            const std::vector<std::string> told = m_Client.Questions();
            ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
            const std::size_t place = told[0].find(SimFile_LeafOf(file.m_Path) + damage.m_Place);
            ASSERT_NE(place, std::string::npos) << told[0];
            EXPECT_NE(told[0].find(damage.m_Why, place), std::string::npos) << told[0];
            ASSERT_EQ(std::remove(kept[0].c_str()), 0);
            std::ofstream(file.m_Path, std::ios::binary | std::ios::trunc) << file.m_Text;
        }
    }
}

// The mixer settings the user sets on the settings page are the console's: a restart of the
// program keeps them, as it keeps the start-up option.
TEST_F(SimSessionsE2E, TheSettingsTheUserSetSurviveARestartOfTheProgram)
{
    // Each setting in the record of its type: the tempo a number with a fraction, the logging a
    // text record. NaN when the console holds none.
    const auto read = [&](int type) -> double {
        if (type == tqMixerNS::eMixerParamType_MixerSettingTempo)
        {
            tqMixerNS::ZSMixerParamDouble r(type);
            return m_pRx->GetMixerParam(&r) == 0 ? r.m_DoubleValue : std::nan("");
        }
        if (type == tqMixerNS::eMixerParamType_MixerSettingVerboseLogging)
        {
            tqMixerNS::ZSMixerParamStr r(type);
            return m_pRx->GetMixerParam(&r) == 0 ? r.m_Value : std::nan("");
        }
        tqMixerNS::ZSMixerParam r(type);
        return m_pRx->GetMixerParam(&r) == 0 ? r.m_Value : std::nan("");
    };
    const auto write = [&](int type, double value) {
        if (type == tqMixerNS::eMixerParamType_MixerSettingTempo)
        {
            tqMixerNS::ZSMixerParamDouble r(type);
            r.m_DoubleValue = value;
            return m_pRx->SetMixerParam(&r);
        }
        if (type == tqMixerNS::eMixerParamType_MixerSettingVerboseLogging)
        {
            tqMixerNS::ZSMixerParamStr r(type);
            r.m_Value = static_cast<int32_t>(value);
            return m_pRx->SetMixerParam(&r);
        }
        tqMixerNS::ZSMixerParam r(type);
        r.m_Value = static_cast<int32_t>(value);
        return m_pRx->SetMixerParam(&r);
    };
    const struct
    {
        int m_Type;
        double m_Value;
    } settings[] = {
        {tqMixerNS::eMixerParamType_MixerSettingAutoSave, 0},
        {tqMixerNS::eMixerParamType_MixerSettingAutoSaveOnSnapShotEdit, 1},
        {tqMixerNS::eMixerParamType_MixerSettingAutoSaveInterval, 600000},
        {tqMixerNS::eMixerParamType_MixerSettingVerboseLogging, 1},
        {tqMixerNS::eMixerParamType_MixerSettingTempo, 133.5},
        {tqMixerNS::eMixerParamType_MixerSettingEnableAutoWizard, 1},
    };
    for (const auto& setting : settings)
    {
        ASSERT_NE(read(setting.m_Type), setting.m_Value) << setting.m_Type;  // a change, or a first value
        ASSERT_EQ(write(setting.m_Type, setting.m_Value), 0) << setting.m_Type;
    }
    Restart();
    for (const auto& setting : settings)
        EXPECT_EQ(read(setting.m_Type), setting.m_Value) << setting.m_Type;
    // The newest choice is the one kept, and a start that did not change it keeps it again.
    ASSERT_EQ(write(tqMixerNS::eMixerParamType_MixerSettingTempo, 90.25), 0);
    Restart();
    Restart();
    EXPECT_EQ(read(tqMixerNS::eMixerParamType_MixerSettingTempo), 90.25);
    EXPECT_EQ(read(tqMixerNS::eMixerParamType_MixerSettingAutoSaveInterval), 600000);
}

// What the console holds beside its controls' values, each set two ways (the value a road must
// bring back and another): a strip's width with its layout from the routing menus, a layout that
// is not the width's own, the patch grid's strip attributes, and the input count. Each is kept on
// every road the mix is kept on: a restart, a kill -9 under LAST STATE once the change is written
// within the interval, a save and a LOAD of another session and back, and a scene's store, RECALL
// and UNDO where a scene holds it (the input count is the console's configuration, which no recall
// changes). A change of each marks the session.
TEST_F(SimSessionsE2E, EverythingTheConsoleHoldsIsKeptOnEveryRoadTheMixIsKeptOn)
{
    const std::string statePath = Sessions() + "/CurrentKQ4.dat";
    // The routing menus' apply command with one strip's width-and-layout control, as the IN and
    // OUT menus send it.
    const auto applyWidth = [this](ZSTrackID track, bool input, int channels, int stem) {
        tqMixerNS::ZSMixerControlExt width(2);
        width.SetTrackID(track);
        width.m_ControlRef.m_Section = input ? tqMixerNS::eSection_Input : tqMixerNS::eSection_Output;
        width.m_ControlRef.m_Param = input ? 8 : 0;
        width.m_Value = channels;
        width.m_ExtA = input ? 1 : 0;
        width.m_ExtB = stem;
        void* members[7] = {};
        members[input ? 4 : 3] = &width;
        constexpr std::size_t kCommandSize = 1101;
        alignas(8) unsigned char bytes[kCommandSize] = {};
        auto* command = new (bytes) tqMixerNS::ZSMixerCommand(tqMixerNS::eMixerCommandType_ApplyAssignmentActions,
                                                              static_cast<int32_t>(kCommandSize));
        const uint64_t address = reinterpret_cast<uintptr_t>(members);
        std::memcpy(bytes + 1093, &address, sizeof address);
        const int sent = m_pRx->SetMixerStruct(command);
        return sent != 0 ? sent : command->m_Result;
    };
    const auto width = [this](ZSTrackID track, bool input) {
        tqMixerNS::ZSMixerControlExt control(2);
        FillControlRef(control, {track.m_TrackType, track.m_Index, input ? 0 : 7, -1, -1, input ? 8 : 0});
        if (m_pRx->GetMixerControl(&control) != 0)
            return std::string("not answered");
        return std::to_string(static_cast<int>(control.m_Value)) + " channels, layout " +
               std::to_string(control.m_ExtB);
    };
    // A patch grid's attribute change of an input channel's strip (the width names the strip, the
    // other attributes its track), and the strip as the grid's output sub view then lists it.
    const auto patchAttribute = [this](int attribute, int index, int32_t value) {
        ZSSurfaceChannelAttributeEvent_App event;
        event.m_ControlID.m_ViewID.m_View = 4;
        event.m_ControlID.m_ViewID.m_SubView = eSurfaceSubview_IO_Output;
        event.m_IntValue = static_cast<uint32_t>(attribute);
        event.m_Description.m_StripID = attribute == 1 ? ZSStripID(2, index) : ZSStripID(0, index);
        if (attribute == 1)
            std::memcpy(event.m_Description.m_Reserved, &value, sizeof value);
        else
            event.m_Description.m_Values[attribute == 4 ? 0 : attribute - 5] = value;
        m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&event);
        return SimSurfaceDriver_WaitQueueIdle(kWait) ? 0 : -1;
    };
    const auto patchStrip = [this](int index) {
        if (m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output) != 0 || !SimSurfaceDriver_WaitQueueIdle(kWait) ||
            !m_pApi->Flush(kWait))
            return std::string("not reported");
        for (const ZSPatchViewTrackDescription& d : m_Client.PatchStrips())
            if (d.m_StripID == ZSStripID(2, static_cast<uint16_t>(index)))
            {
                int32_t channels = 0;
                std::memcpy(&channels, d.m_Reserved, sizeof channels);
                std::ostringstream out;
                out << channels << " channels, tap " << d.m_Values[0] << ", auto/manual " << d.m_Values[1]
                    << ", latency " << d.m_Values[3];
                return out.str();
            }
        return std::string("no such strip");
    };
    const auto inputs = [this] { return std::to_string(TracksOfType(0)) + " inputs"; };
    const auto configure = [this](unsigned short type) { return m_pRx->LoadConfigByType(type); };
    // What a session file says of its input count, as the check before a LOAD reads it.
    const auto savedInputs = [this](const std::string& path) {
        tqMixerNS::ZSMixerParamSessionConfig config;
        config.m_Path = path.c_str();
        return m_pRx->GetMixerParam(&config) == 0 ? std::to_string(config.m_NumInputs) + " inputs"
                                                  : std::string("not read");
    };

    // The current state's file holds a control at the value and layout (0: the width's own) of the
    // kept or the other setting.
    using ZTInFile = std::function<bool(const ZSSimSessionFile&, bool)>;
    const auto fileHolds = [](std::array<int32_t, 6> key, std::pair<double, int32_t> kept,
                              std::pair<double, int32_t> other) -> ZTInFile {
        return [=](const ZSSimSessionFile& file, bool isOther) {
            const std::pair<double, int32_t> want = isOther ? other : kept;
            return std::any_of(file.m_Controls.begin(), file.m_Controls.end(), [&](const auto& kv) {
                return kv.first == key && kv.second.m_Value == want.first && kv.second.m_Stem == want.second;
            });
        };
    };
    const auto fileInputs = [](int kept, int other) -> ZTInFile {
        return [=](const ZSSimSessionFile& file, bool isOther) { return file.m_Inputs == (isOther ? other : kept); };
    };

    struct ZSHeld
    {
        const char* m_What;
        std::function<int(bool)> m_Set;  // false: the value to come back to, true: the other
        std::function<std::string()> m_Read;
        std::string m_Kept;   // what m_Read answers after m_Set(false)
        std::string m_Other;  // and after m_Set(true)
        ZTInFile m_InFile;    // the current state's file holds the kept (false) or the other (true)
        bool m_bInScenes;
        // What a session file holds of it, as the program asks before it loads the file; empty:
        // the console's own read after the LOAD.
        std::function<std::string(const std::string&)> m_Saved = nullptr;
    };
    const ZSHeld held[] = {
        {"an input's width and layout from the IN menu",
         [&](bool other) { return applyWidth(ZSTrackID(0, 0), true, other ? 2 : 1, other ? 101 : 100); },
         [&] { return width(ZSTrackID(0, 0), true); }, "1 channels, layout 100", "2 channels, layout 101",
         fileHolds({0, 0, 0, -1, -1, 8}, {1, 0}, {2, 0}), true},
        {"a bus's layout that is not its width's own, from the OUT menu",
         [&](bool other) { return applyWidth(ZSTrackID(1, 2), false, 6, other ? 123 : 112); },
         [&] { return width(ZSTrackID(1, 2), false); }, "6 channels, layout 112", "6 channels, layout 123",
         fileHolds({1, 2, 7, -1, -1, 0}, {6, 112}, {6, 123}), true},
        {"the patch grid's strip width, the channel's own width",
         [&](bool other) { return patchAttribute(1, 5, other ? 2 : 1); }, [&] { return patchStrip(5); },
         "1 channels, tap 2, auto/manual 0, latency 0", "2 channels, tap 2, auto/manual 0, latency 0",
         fileHolds({0, 5, 0, -1, -1, 8}, {1, 0}, {2, 0}), true},
        {"the patch grid's strip tap", [&](bool other) { return patchAttribute(4, 6, other ? 3 : 1); },
         [&] { return patchStrip(6); }, "1 channels, tap 1, auto/manual 0, latency 0",
         "1 channels, tap 3, auto/manual 0, latency 0", fileHolds({0, 6, 7, -1, -1, 19}, {1, 0}, {3, 0}), true},
        {"the patch grid's auto/manual", [&](bool other) { return patchAttribute(6, 7, other ? 1 : 0); },
         [&] { return patchStrip(7); }, "1 channels, tap 2, auto/manual 0, latency 0",
         "1 channels, tap 2, auto/manual 1, latency 0", fileHolds({0, 7, 10, -1, -1, 7}, {0, 0}, {1, 0}), true},
        {"the patch grid's latency", [&](bool other) { return patchAttribute(8, 8, other ? 40 : 12); },
         [&] { return patchStrip(8); }, "1 channels, tap 2, auto/manual 0, latency 12",
         "1 channels, tap 2, auto/manual 0, latency 40", fileHolds({0, 8, 10, -1, -1, 6}, {12, 0}, {40, 0}), true},
        {"64 input channels", [&](bool other) { return configure(other ? 2 : 1); }, inputs, "32 inputs", "64 inputs",
         fileInputs(32, 64), false, savedInputs},
        {"16 input channels", [&](bool other) { return configure(other ? 0 : 2); }, inputs, "64 inputs", "16 inputs",
         fileInputs(64, 16), false, savedInputs},
    };
    ASSERT_EQ(SetLoadOption(ZCSimSessions::kStartLastState), 0);
    m_pApi->SetStateWriteInterval(std::chrono::milliseconds(0));
    const auto scene = [this](int type) {
        tqMixerNS::ZSMixerCommand command = tqMixerNS::MakeSceneCommand(type, 0);
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    };
    for (const ZSHeld& h : held)
    {
        SCOPED_TRACE(h.m_What);
        ASSERT_EQ(h.m_Set(false), 0);
        ASSERT_EQ(h.m_Read(), h.m_Kept);
        {
            SCOPED_TRACE("a kill -9 under LAST STATE within the interval");
            // Each write that lands after a change may be the one that holds it (one whose copy
            // was taken before it does not); none lands when nothing marked the state. The text
            // of the file that holds it.
            const auto landedHolding = [&](bool other, std::string& text) {
                for (std::size_t landed = m_pApi->StateWrites();; ++landed)
                {
                    // Read as a file, then copied: a write that lands between them is a later one.
                    ZSSimSessionFile file;
                    std::string error;
                    const bool holds = ZCSimSessions::ReadFile(statePath, file, error) == 0 && h.m_InFile(file, other);
                    text = ReadSessionFile(statePath);
                    if (holds)
                        return true;
                    if (!m_pApi->WaitForStateWrites(landed + 1, kWait))
                        return false;
                }
            };
            // The kept setting on the disk first: no write of it is left to hold the change by chance.
            std::string crashed;
            ASSERT_TRUE(landedHolding(false, crashed)) << "the kept setting did not reach the current state";
            ASSERT_EQ(h.m_Set(true), 0);
            ASSERT_TRUE(landedHolding(true, crashed)) << "the change did not reach the current state without a stop";
            Restart(false, [&] { std::ofstream(statePath, std::ios::trunc) << crashed; });
            EXPECT_EQ(h.m_Read(), h.m_Other);
        }
        {
            SCOPED_TRACE("a restart");
            ASSERT_EQ(h.m_Set(false), 0);
            ASSERT_EQ(h.m_Set(true), 0);
            Restart();
            EXPECT_EQ(h.m_Read(), h.m_Other);
        }
        {
            SCOPED_TRACE("a SAVE, a LOAD of another session and back");
            const std::string kept = Sessions() + "/Kept.qrv";
            const std::string other = Sessions() + "/Other.qrv";
            ASSERT_EQ(h.m_Set(false), 0);
            ASSERT_EQ(Command(2002, kept), 0);
            ASSERT_FALSE(Dirty());
            ASSERT_EQ(h.m_Set(true), 0);
            EXPECT_TRUE(Dirty()) << "the change did not mark the session";
            ASSERT_EQ(Command(2002, other), 0);
            if (h.m_Saved)
            {
                EXPECT_EQ(h.m_Saved(kept), h.m_Kept);
                EXPECT_EQ(h.m_Saved(other), h.m_Other);
            }
            else
            {
                ASSERT_EQ(Load(kept), 0);
                EXPECT_EQ(h.m_Read(), h.m_Kept);
                ASSERT_EQ(Load(other), 0);
                EXPECT_EQ(h.m_Read(), h.m_Other);
            }
        }
        if (h.m_bInScenes)
        {
            SCOPED_TRACE("a scene's store, RECALL and UNDO");
            ASSERT_EQ(h.m_Set(false), 0);
            ASSERT_EQ(scene(tqMixerNS::eMixerCommandType_StoreScene), 0);
            ASSERT_EQ(h.m_Set(true), 0);
            ASSERT_EQ(scene(tqMixerNS::eMixerCommandType_RecallScene), 0);
            EXPECT_EQ(h.m_Read(), h.m_Kept);
            ASSERT_EQ(scene(tqMixerNS::eMixerCommandType_SceneUndo), 0);
            EXPECT_EQ(h.m_Read(), h.m_Other);
        }
    }
}

// A start opens a session saved with another input count than the console keeps: the console keeps
// its own count (its configuration, which the current state brings back), loads the session whole,
// and tells the user when the session holds channels the console does not show, as a LOAD asks.
TEST_F(SimSessionsE2E, ASessionAStartOpensWithMoreInputsThanTheConsoleKeepsIsTold)
{
    const std::string show = Sessions() + "/Show.qrv";
    const std::array<int32_t, 6> lastInput{0, 63, 7, 0, -1, 0};
    const struct
    {
        const char* m_What;
        unsigned short m_Saved;    // the configuration the session is saved with
        unsigned short m_Console;  // the one the console has when it stops
        const char* m_Told;        // "" when nothing is told
    } cases[] = {
        {"64 inputs saved, 32 kept", 2, 1,
         "was last saved with a 64 channel configuration. The current configuration "
         "supports only 32 channels - channels 33 to 64 are not shown."},
        {"64 inputs saved, 16 kept", 2, 0, "channels 17 to 64 are not shown"},
        {"32 inputs saved, 64 kept", 1, 2, ""},
        {"as many as kept", 2, 2, ""},
    };
    ASSERT_EQ(SetLoadOption(ZCSimSessions::kStartPreviousSession), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        ASSERT_EQ(m_pRx->LoadConfigByType(c.m_Saved), 0);
        ASSERT_EQ(SetControlValue(lastInput, 0.25), 0);
        ASSERT_EQ(Command(2002, show), 0);
        ASSERT_EQ(m_pRx->LoadConfigByType(c.m_Console), 0);
        Restart();
        EXPECT_EQ(CurrentPath(), show);
        EXPECT_EQ(m_pRx->GetCurrentMixerConfigIndex(), c.m_Console);
        const std::vector<std::string> told = m_Client.Questions();
        if (*c.m_Told == '\0')
            EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
        else
        {
            ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
            EXPECT_NE(told[0].find(c.m_Told), std::string::npos) << told[0];
            EXPECT_EQ(told[0].rfind("The session " + show + " was", 0), 0u) << told[0];
        }
        // Nothing of the session is lost: a channel the console does not show stays in it.
        EXPECT_DOUBLE_EQ(ControlValue(lastInput), 0.25);
        ASSERT_EQ(SetControlValue(lastInput, 0.0), 0);
    }
}

// Files written before the console kept a width's layout hold none: each width reads as having
// its own, whichever file brings it.
TEST_F(SimSessionsE2E, AWidthFromAFileWrittenBeforeLayoutsWereKeptHasItsOwnLayout)
{
    const std::string old = Sessions() + "/Older.qrv";
    std::ofstream(old) << "qrv: 2\nproduct: KQ4\nnote: \"\"\nconfig: {inputs: 32}\ncontrols:\n"
                          "  - [0, 3, 0, -1, -1, 8, 2, \"\"]\n  - [1, 0, 7, -1, -1, 0, 6, \"\"]\nrouting: []\n";
    ASSERT_EQ(Load(old), 0);
    // The patch grid shows each strip's width as the file holds it, and one the file leaves as one.
    ASSERT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output), 0);
    ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
    ASSERT_TRUE(m_pApi->Flush(kWait));
    std::map<int, int32_t> shown;
    for (const ZSPatchViewTrackDescription& d : m_Client.PatchStrips())
        if (d.m_StripID.m_Layer == 2)
            std::memcpy(&shown[d.m_StripID.m_Strip], d.m_Reserved, sizeof(int32_t));
    EXPECT_EQ(shown[3], 2);
    EXPECT_EQ(shown[4], 1);
    const struct
    {
        std::array<int32_t, 6> m_Key;
        int32_t m_Layout;
    } widths[] = {{{0, 3, 0, -1, -1, 8}, 101}, {{1, 0, 7, -1, -1, 0}, 106}};
    for (const auto& w : widths)
    {
        tqMixerNS::ZSMixerControlExt control(2);
        FillControlRef(control, w.m_Key);
        ASSERT_EQ(m_pRx->GetMixerControl(&control), 0);
        EXPECT_EQ(control.m_ExtB, w.m_Layout) << w.m_Key[0];
    }
}

TEST_F(SimSessionsE2E, SaveKeepsTheNoteTypedForTheSession)
{
    ASSERT_EQ(Command(2002, Sessions() + "/Noted"), 0);
    const std::string noted = Sessions() + "/Noted.qrv";
    ASSERT_EQ(WriteNote(noted, "rehearsal"), 0);
    ASSERT_EQ(SetControlValue(kStripGain, 0.4), 0);
    ASSERT_EQ(Command(2001, ""), 0);
    EXPECT_EQ(ReadNote(noted), "rehearsal");
    Restart();
    EXPECT_EQ(CurrentPath(), noted);
    ASSERT_EQ(Command(2001, ""), 0);
    EXPECT_EQ(ReadNote(noted), "rehearsal");
}

// Whatever road a change of the session takes, the session is marked changed, so that closing asks
// and the change is not lost: the mark and the saved file both follow it.
TEST_F(SimSessionsE2E, EveryChangeTheSessionFileCarriesMarksTheSessionChanged)
{
    // The program's string event: a name typed on the top bar (0, 1, 0) or on the patch grid's
    // strip (strip type, index, 0 on the patch view).
    const auto sendName = [this](uint16_t view, std::array<uint16_t, 3> path, const char* text) {
        ZSSurfaceEvent_String event;
        event.m_ControlID.m_ViewID.m_View = view;
        for (std::size_t i = 0; i < path.size(); ++i)
            event.m_ControlID.m_Path[i] = path[i];
        event.SetText(text);
        m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
        return SimSurfaceDriver_WaitQueueIdle(std::chrono::seconds(10)) ? 0 : -1;
    };
    const auto sceneCommand = [this](int type, int scene) {
        tqMixerNS::ZSMixerCommand command = tqMixerNS::MakeSceneCommand(type, scene);
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    };
    struct Case
    {
        const char* label;
        std::function<int()> change;
        const char* saved;  // what the saved file then holds
    };
    const Case cases[] = {
        {"a fader moved", [&] { return SetControlValue(kStripGain, 0.5); }, ", 0.5, "},
        {"a channel renamed on the top bar",
         [&] {
             return sendName(0, {0, 1, 0}, "Lead Vox");
         },
         "Lead Vox"},
        {"a channel renamed on the top bar while PATCH shows",
         [&] {
             return sendName(4, {0, 1, 0}, "Bass DI");
         },
         "Bass DI"},
        {"a strip renamed on the patch grid",
         [&] {
             return sendName(4, {2, 3, 0}, "Kick In");
         },
         "Kick In"},
        {"a scene recalled", [&] { return sceneCommand(tqMixerNS::eMixerCommandType_RecallScene, 0); }, ", 0.25, "},
    };
    // The first scene holds a gain the session then leaves.
    ASSERT_EQ(SetControlValue(kStripGain, 0.25), 0);
    ASSERT_EQ(sceneCommand(tqMixerNS::eMixerCommandType_StoreScene, 0), 0);
    const std::string path = Sessions() + "/Marked.qrv";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(SetControlValue(kStripGain, 0.75), 0);
        ASSERT_EQ(Command(2002, path), 0);
        ASSERT_FALSE(Dirty());
        ASSERT_EQ(c.change(), 0);
        EXPECT_TRUE(Dirty()) << "closing would not ask, and the change would be lost";
        ASSERT_EQ(Command(2001, ""), 0);
        EXPECT_FALSE(Dirty());
        EXPECT_NE(ReadSessionFile(path).find(c.saved), std::string::npos) << ReadSessionFile(path);
    }
}

// A note typed before the session has a file is the session's like any change: kept, marked, and
// written with the first save, whichever save that is.
TEST_F(SimSessionsE2E, ANoteTypedWhileUntitledIsKeptAndWrittenWithTheFirstSave)
{
    const struct
    {
        const char* label;
        int command;  // 2002 SAVE AS, 2013 SAVE AS TEMPLATE
        const char* folder;
    } saves[] = {{"save as", 2002, "/Sessions"}, {"a template saved", 2013, "/Templates"}};
    for (const auto& save : saves)
    {
        SCOPED_TRACE(save.label);
        ASSERT_EQ(Load(m_Root + "/Templates/Empty Session.qrv", true), 0);
        ASSERT_EQ(CurrentPath(), "");
        ASSERT_FALSE(Dirty());
        ASSERT_EQ(WriteNote("", "doors at 7"), 0);
        EXPECT_TRUE(Dirty()) << "closing would not ask, and the note would be lost";
        EXPECT_EQ(ReadNote(""), "doors at 7");
        const std::string path = m_Root + save.folder + "/FirstSave.qrv";
        ASSERT_EQ(Command(save.command, path), 0);
        EXPECT_NE(ReadSessionFile(path).find("note: \"doors at 7\""), std::string::npos) << ReadSessionFile(path);
    }
}

// A note written into a session's file replaces that file as a save does: the history keeps the
// file as it was before the note, also when a save follows within the same second.
TEST_F(SimSessionsE2E, ANoteEditKeepsTheFileAsItWasInTheHistory)
{
    const std::string path = Sessions() + "/Hist.qrv";
    ASSERT_EQ(WriteNote("", "before"), 0);
    ASSERT_EQ(Command(2002, path), 0);
    const auto copies = [this] {
        std::vector<std::string> found;
        if (DIR* dir = ::opendir((m_Root + "/History").c_str()))
        {
            while (const dirent* entry = ::readdir(dir))
                if (std::strncmp(entry->d_name, "Hist_", 5) == 0)
                    found.push_back(m_Root + "/History/" + entry->d_name);
            ::closedir(dir);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    ASSERT_TRUE(copies().empty()) << "a new file has no history";

    ASSERT_EQ(WriteNote(path, "after"), 0);
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_NE(ReadSessionFile(copies()[0]).find("note: \"before\""), std::string::npos) << ReadSessionFile(copies()[0]);
    EXPECT_NE(ReadSessionFile(path).find("note: \"after\""), std::string::npos);

    ASSERT_EQ(Command(2001, ""), 0);
    ASSERT_FALSE(copies().empty());
    EXPECT_NE(ReadSessionFile(copies()[0]).find("note: \"before\""), std::string::npos) << ReadSessionFile(copies()[0]);
    // The same note again changes nothing, so it leaves no copy of its own.
    const std::size_t before = copies().size();
    ASSERT_EQ(WriteNote(path, "after"), 0);
    EXPECT_EQ(copies().size(), before);
}

// A note goes to the file it names, whichever session is current: it never becomes the current
// session's note when it names another listed file, never stays the untitled session's note when it
// names a file, and, naming no file while the session has one, is refused with nothing written.
// What the console keeps as the current session's note shows when its file has gone and a save
// writes it again.
TEST_F(SimSessionsE2E, ANoteGoesToTheFileItNamesWhicheverSessionIsCurrent)
{
    const std::string listed = Sessions() + "/Listed.qrv";
    const std::string current = Sessions() + "/Current.qrv";
    const std::string emptySession = m_Root + "/Templates/Empty Session.qrv";
    const struct
    {
        const char* label;
        bool untitled;  // the current session has no file
        const std::string* path;
        bool written;
        const char* listedNote;
        const char* currentNote;  // the current session's own note
    } cases[] = {
        {"another listed session's note", false, &listed, true, "new", "current's"},
        {"the current session's note", false, &current, true, "listed's", "new"},
        {"a note naming no file", false, nullptr, false, "listed's", "current's"},
        {"a listed session's note while untitled", true, &listed, true, "new", "untitled's"},
        {"the untitled session's note", true, nullptr, true, "listed's", "new"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        for (const auto& made : {std::make_pair(&listed, "listed's"), std::make_pair(&current, "current's")})
        {
            ASSERT_EQ(Load(emptySession, true), 0);
            ASSERT_EQ(WriteNote("", made.second), 0);
            ASSERT_EQ(Command(2002, *made.first), 0);
        }
        if (c.untitled)
        {
            ASSERT_EQ(Load(emptySession, true), 0);
            ASSERT_EQ(WriteNote("", "untitled's"), 0);
        }
        ASSERT_EQ(CurrentPath(), c.untitled ? "" : current);

        const int result = WriteNote(c.path ? *c.path : std::string(), "new");
        EXPECT_EQ(result == 0, c.written) << result;
        EXPECT_EQ(ReadNote(listed), c.listedNote);
        if (c.untitled)
        {
            EXPECT_EQ(ReadNote(""), c.currentNote);
            continue;
        }
        EXPECT_EQ(ReadNote(current), c.currentNote);
        ASSERT_EQ(std::remove(current.c_str()), 0);
        ASSERT_EQ(Command(2001, ""), 0);
        EXPECT_EQ(ReadNote(current), c.currentNote);
    }
}

// The program's start-up may be ended (a termination signal) while the console still reads the
// session it starts with. The console's stop then ends that start, and the state file stays the
// last run's: the next start opens the previous session with its values, not an untitled state.
TEST_F(SimSessionsE2E, AStopBeforeTheStartChoseItsSessionKeepsTheLastRunsState)
{
    ASSERT_EQ(SetControlValue(kStripGain, 0.25), 0);
    ASSERT_EQ(Command(2002, Sessions() + "/Prev"), 0);
    const std::string previous = Sessions() + "/Prev.qrv";
    StopEngine();
    const std::string stateBefore = ReadSessionFile(Sessions() + "/CurrentKQ4.dat");
    ASSERT_NE(stateBefore.find("Prev.qrv"), std::string::npos) << stateBefore;
    ASSERT_EQ(StartEngine(), 0);

    // The start-up waits at its beginning until the console has stopped.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    m_pApi->SetStartupHook([&] {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
    });
    ZCRx_App* rx = m_pRx;
    int started = 1;
    std::thread start([&] { started = rx->PerformStartup(false, ""); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return entered; }));
    }
    // The stop waits for the start-up's call to end before it unbinds the console.
    std::thread stop([this] { StopEngine(); });
    bool stopped = false;
    for (const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !stopped && std::chrono::steady_clock::now() < bound; std::this_thread::yield())
        stopped = !m_pApi->IsRunning();
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    changed.notify_all();
    start.join();
    stop.join();
    m_pApi->SetStartupHook(nullptr);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(started, -7);  // the console had stopped
    EXPECT_EQ(ReadSessionFile(Sessions() + "/CurrentKQ4.dat"), stateBefore);

    ASSERT_EQ(StartEngine(), 0);
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    EXPECT_EQ(CurrentPath(), previous);
    EXPECT_DOUBLE_EQ(ControlValue(kStripGain), 0.25);
    EXPECT_FALSE(Dirty());
}

// Every write of the session files waits its turn behind a save being written, and runs once the
// save is on disk: a load, a note, a rename, a template, a conversion and another save. A load that
// did not wait would make another session current under the save, and what the save wrote would
// not be what the user sees.
TEST_F(SimSessionsE2E, EveryWriteOfTheSessionFilesWaitsItsTurnBehindASave)
{
    const std::string path = Sessions() + "/Road.qrv";
    const std::string other = Sessions() + "/Other.qrv";
    const std::string old = Sessions() + "/Old.qrv";
    ASSERT_EQ(Command(tqMixerNS::eMixerCommandType_SaveSessionAs, other), 0);
    ASSERT_EQ(Command(tqMixerNS::eMixerCommandType_SaveSessionAs, path), 0);
    const struct
    {
        const char* m_Name;
        std::function<int()> m_Write;
    } writes[] = {
        {"a load", [&] { return Load(other); }},
        {"a note", [&] { return WriteNote(path, "doors 19:00"); }},
        {"a rename",
         [&] {
             tqMixerNS::ZSMixerParamRenameSession rename;
             rename.m_OldPath = other.c_str();
             rename.m_NewPath = (Sessions() + "/Renamed.qrv").c_str();
             return m_pRx->SetMixerParam(&rename);
         }},
        {"a template saved",
         [&] { return Command(tqMixerNS::eMixerCommandType_SaveSessionTemplate, m_Root + "/Templates/Band"); }},
        {"a conversion",
         [&] {
             std::ofstream(old) << "qrv: 1\nproduct: KQ4\nnotices: \"two unknown controls dropped\"\n";
             return Command(tqMixerNS::eMixerCommandType_ConvertSession, old);
         }},
        {"a SAVE AS", [&] { return Command(tqMixerNS::eMixerCommandType_SaveSessionAs, Sessions() + "/Copy"); }},
    };
    for (const auto& write : writes)
    {
        SCOPED_TRACE(write.m_Name);
        ASSERT_EQ(Load(path), 0);
        ASSERT_TRUE(m_pApi->Flush(kWait));
        ZCHeldRename held(m_pApi, path);
        std::future<int> saved =
            std::async(std::launch::async, [this] { return Command(tqMixerNS::eMixerCommandType_SaveSession, ""); });
        ASSERT_TRUE(held.WaitReached());
        std::future<int> written = std::async(std::launch::async, write.m_Write);
        const bool queued = m_pApi->WaitForQueuedSessionWrites(1, kWait);
        const bool waited = written.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
        held.Release();
        EXPECT_TRUE(queued) << "it did not wait behind the save";
        EXPECT_TRUE(waited) << "it ran while the save was being written";
        EXPECT_EQ(saved.get(), 0);
        EXPECT_EQ(written.get(), 0);
        // The state writes that followed use the held calls too.
        ASSERT_TRUE(m_pApi->Flush(kWait));
    }
    EXPECT_EQ(ReadNote(path), "doors 19:00");
    EXPECT_EQ(CurrentPath(), Sessions() + "/Copy.qrv");
}

// Writes queued behind a save, three of them, each run in the order they came once the save is on
// disk: none is left waiting with nobody holding the way.
TEST_F(SimSessionsE2E, ThreeNotesQueuedBehindASaveAreAllWrittenInTheirOrder)
{
    const std::string path = Sessions() + "/Queued.qrv";
    ASSERT_EQ(Command(tqMixerNS::eMixerCommandType_SaveSessionAs, path), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    ZCHeldRename held(m_pApi, path);
    std::future<int> saved =
        std::async(std::launch::async, [this] { return Command(tqMixerNS::eMixerCommandType_SaveSession, ""); });
    ASSERT_TRUE(held.WaitReached());
    const char* const notes[] = {"first", "second", "third"};
    std::vector<std::future<int>> noted;
    for (std::size_t i = 0; i < 3; ++i)
    {
        noted.push_back(
            std::async(std::launch::async, [this, path, note = notes[i]] { return WriteNote(path, note); }));
        // One after another, so that they come in a known order.
        ASSERT_TRUE(m_pApi->WaitForQueuedSessionWrites(i + 1, kWait));
    }
    held.Release();
    EXPECT_EQ(saved.get(), 0);
    for (std::size_t i = 0; i < 3; ++i)
    {
        ASSERT_EQ(noted[i].wait_for(kWait), std::future_status::ready) << notes[i] << " was never written";
        EXPECT_EQ(noted[i].get(), 0);
    }
    ASSERT_TRUE(m_pApi->Flush(kWait));
    EXPECT_EQ(ReadNote(path), "third");
}

// The session list's reads of a file (its note, its configuration) take no turn behind a save: one
// made while the save of that file is being written answers at once from the file as it was, whole,
// and the next one after the save reads what the save wrote, not what it read before.
TEST_F(SimSessionsE2E, AFilesNoteReadWhileItsSaveIsWrittenAnswersFromTheFileAsItWas)
{
    const std::string path = Sessions() + "/Read.qrv";
    const std::string current = Sessions() + "/Current.qrv";
    ASSERT_EQ(Command(tqMixerNS::eMixerCommandType_SaveSessionAs, path), 0);
    ASSERT_EQ(WriteNote(path, "on disk"), 0);
    // The session the SAVE AS writes over that file carries a note of its own.
    ASSERT_EQ(Command(tqMixerNS::eMixerCommandType_SaveSessionAs, current), 0);
    ASSERT_EQ(WriteNote(current, "typed"), 0);
    ASSERT_EQ(ReadNote(path), "on disk");
    ASSERT_TRUE(m_pApi->Flush(kWait));

    ZCHeldRename held(m_pApi, path);
    std::future<int> saved = std::async(
        std::launch::async, [this, path] { return Command(tqMixerNS::eMixerCommandType_SaveSessionAs, path); });
    ASSERT_TRUE(held.WaitReached());
    std::future<std::string> read = std::async(std::launch::async, [this, path] { return ReadNote(path); });
    const bool answered = read.wait_for(kWait) == std::future_status::ready;
    held.Release();
    EXPECT_TRUE(answered) << "the read waited for the save";
    EXPECT_EQ(read.get(), "on disk");
    ASSERT_EQ(saved.get(), 0);
    EXPECT_EQ(ReadNote(path), "typed");
}

// A start removes what killed writes left in every folder the console writes (the session folders,
// the presets and its state files), by their exact names and only when no write holds them, whatever
// process id the name holds (a process of that id may run on another machine or in another
// process-id space, or a killed one's id be taken again); the user's own files there stay, whatever
// their names.
TEST_F(SimSessionsE2E, AStartRemovesOnlyWhatKilledWritesLeftAndKeepsTheUsersFiles)
{
    const std::string dead = EndedProcessId();
    ASSERT_FALSE(dead.empty());
    const std::string live = std::to_string(getppid());
    const std::string self = std::to_string(getpid());
    const struct
    {
        std::string m_Leaf;
        bool m_Removed;
        char m_Kind = 'f';  // a file, a folder (d), a link (l), or a file a write holds (h)
    } names[] = {
        // The user's, from the report: not the console's names at all, or the name older runs
        // gave of a process that runs here.
        {".setlist.tmp.txt", false},
        {".Show.qrv.tmp.mybackup", false},
        {".notes.tmp.1", false},
        {".Show.qrv.tmp." + live, false},
        // A killed write's, now and as older runs named it; now whether or not a process of its id
        // runs here.
        {".Show.qrv.tmp." + dead + ".3", true},
        {".Show.qrv.tmp." + dead, true},
        {".CurrentKQ4.dat.tmp." + self + ".999999", true},
        {".zs-" + dead + "-0123456789ab.part", true},
        {".Show.qrv.tmp." + live + ".3", true},
        {".Show.qrv.tmp.1.3", true},
        {".zs-" + live + "-0123456789ab.part", true},
        {".zs-" + self + "-0123456789ab.part", true},
        // A write under way, whatever its name says of its writer.
        {".Show.qrv.tmp." + dead + ".6", false, 'h'},
        {".Gig.qrv.tmp." + dead, false, 'h'},
        {".CurrentKQ4.dat.tmp." + self + ".999998", false, 'h'},
        {".zs-" + dead + "-00000000000a.part", false, 'h'},
        // Names that only look alike.
        {".Show.qrv.tmp." + dead + ".x", false},
        {".Show.qrv.tmp." + dead + ".03", false},
        {".Show.qrv.tmp.0" + dead, false},
        {".tmp." + dead, false},
        {"Show.qrv.tmp." + dead + ".3", false},
        {".zs-0123456789ab.part", false},
        {".zs-" + dead + "-0123456789ag.part", false},
        // Not a file.
        {".Gig.qrv.tmp." + dead + ".4", false, 'd'},
        {".Gig.qrv.tmp." + dead + ".5", false, 'l'},
    };
    const std::vector<std::string> folders = {Sessions(), m_Root + "/History", m_Root + "/Templates",
                                              m_Root + "/Presets", m_Home + "/data/Tarno Audio/SimConsole"};
    StopEngine();
    std::vector<std::unique_ptr<ZCHeldTempFile>> held;
    for (const std::string& folder : folders)
    {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST, true) << folder;
        for (const auto& name : names)
        {
            const std::string path = folder + "/" + name.m_Leaf;
            if (name.m_Kind == 'd')
                ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
            else if (name.m_Kind == 'l')
                ASSERT_EQ(::symlink("Show.qrv", path.c_str()), 0);
            else
                std::ofstream(path) << "kept by the user\n";
            if (name.m_Kind == 'h')
            {
                held.push_back(std::make_unique<ZCHeldTempFile>(path));
                ASSERT_TRUE(held.back()->IsHeld()) << path;
            }
        }
    }
    Restart();
    for (const std::string& folder : folders)
        for (const auto& name : names)
        {
            struct stat st
            {};
            const bool there = ::lstat((folder + "/" + name.m_Leaf).c_str(), &st) == 0;
            EXPECT_EQ(there, !name.m_Removed) << folder << "/" << name.m_Leaf;
        }
}

// The program makes the Sessions folder again where it needs its path: a save into it after it was
// taken away is kept there, with the mode the umask gives, and the user is told, once, that the
// folder was made again (without the sessions that were in it).
TEST_F(SimSessionsE2E, ASaveIntoASessionFolderMadeAgainIsKeptAndToldOnce)
{
    const std::string path = Sessions() + "/Show.qrv";
    ASSERT_EQ(Command(tqMixerNS::eMixerCommandType_SaveSessionAs, path), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    m_Client.Clear();
    ASSERT_EQ(std::system(("rm -rf '" + Sessions() + "'").c_str()), 0);
    ASSERT_EQ(::mkdir(Sessions().c_str(), 0755), 0);
    const mode_t before = umask(022);
    const int saved = Command(tqMixerNS::eMixerCommandType_SaveSession, "");
    const int savedAs = Command(tqMixerNS::eMixerCommandType_SaveSessionAs, Sessions() + "/Encore");
    umask(before);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(savedAs, 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    const std::vector<std::string> told = m_Client.Questions();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_EQ(told[0].rfind("The folder " + Sessions() +
                                " was not there any more and has been made again, empty: "
                                "Show.qrv was saved into it.",
                            0),
              0u)
        << told[0];
    for (const std::string& file : {path, Sessions() + "/Encore.qrv"})
    {
        struct stat st
        {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 07777, 0644u) << file;
    }
}

// Every road that rewrites a channel's controls wholesale, and what it does to the channel's
// routing: its input and output widths with their layouts, its tap and its patch. A preset (factory,
// user, file, a paste) is the channel's sound: it leaves the routing as it is unless the request's
// routing flag asks for the preset's, and never under the routing lock; a control it lacks goes back
// to its untouched value, a width too when the routing is asked for (a preset saved holds the
// channel's widths, a fresh one's included). A width that comes without a patch (a preset's, a
// width set alone, the patch grid's) leaves the channel's lines a whole run of that width from its
// first line: In 2 - In 3 made mono is In 2, made six channels wide In 2 - In 7. A recall and its
// UNDO, a session or template LOAD and the start put the routing back whole where they put the
// routing back, and leave it whole where they leave it; an update of the channel into a scene
// carries its widths with its patch, an update of one plug-in section neither. No road stores a
// width of no channels: a file that gives one is refused.
TEST_F(SimSessionsE2E, EveryRoadThatRewritesAChannelWholesaleLeavesOrTakesItsRoutingWhole)
{
    const ZSTrackID channel(0, 0);  // the current channel, which the presets act on
    const std::array<int32_t, 6> delayUnit{0, 0, 10, -1, -1, 8};
    const std::array<int32_t, 6> dynamics{0, 0, tqMixerNS::eSection_Dynamics, -1, -1, 1};  // a plug-in's control
    struct ZSPatch
    {
        int m_In, m_InStem, m_Out, m_OutStem, m_Tap, m_DelayUnit, m_From;
    };
    const ZSPatch a{2, 101, 2, 101, 3, 2, 2};  // what each case starts from
    const ZSPatch b{6, 112, 8, 110, 1, 1, 5};  // what the road's preset, scene or file holds
    const ZSPatch mono{1, 100, 1, 100, 0, 1, 7};
    // The widths, the tap and the delay unit set, then the channel's lines made a run of its input
    // width from Stage A's In m_From + 1 (whatever the widths' own rule left of them).
    const auto setPatch = [&](const ZSPatch& p) {
        if (SetWidth(channel, true, p.m_In, p.m_InStem) != 0 || SetWidth(channel, false, p.m_Out, p.m_OutStem) != 0 ||
            SetControlValue(TapKey(channel), p.m_Tap) != 0 || SetControlValue(delayUnit, p.m_DelayUnit) != 0)
            return false;
        std::vector<ZSDeviceChannelAssignmentPair> lines;
        for (const ZSDeviceChannelAssignmentPair& line : ReadRouting())
            if (line.destination.track == channel || line.source.track == channel)
                lines.push_back(line);
        std::vector<ZSDeviceChannelAssignmentPair> run;
        for (int i = 0; i < p.m_In; ++i)
            run.push_back(RoutedInput(p.m_From + i, channel.m_Index, i));
        return (lines.empty() || WriteRouting(lines, false) == 0) && WriteRouting(run) == 0;
    };
    // The channel's widths and tap, and its lines in line order by the device input each comes from.
    const auto routing = [&] {
        std::map<int32_t, int32_t> lines;
        for (const ZSDeviceChannelAssignmentPair& p : ReadRouting())
            if (p.destination.track == channel)
                lines[p.destination.channel] = p.source.channel;
        std::string from;
        for (const auto& line : lines)
            from += " " + std::to_string(line.second);
        return StripRouting(channel) + ", from" + from;
    };
    const auto delay = [&] {
        const double value = ControlValue(delayUnit);
        return std::isnan(value) ? std::string("untouched") : FormatValue(value);
    };
    const std::string patchA = "in 2/101, out 2/101, tap 3, from 2 3";
    const std::string patchB = "in 6/112, out 8/110, tap 1, from 5 6 7 8 9 10";
    // The preset's widths, the channel's run carried on from its first line.
    const std::string widthsB = "in 6/112, out 8/110, tap 1, from 2 3 4 5 6 7";
    const std::string widthsMono = "in 1/100, out 1/100, tap 0, from 2";
    // A fresh channel's widths and tap: mono, the tap never set.
    const std::string widthsFresh = "in 1/100, out 1/100, tap untouched, from 2";

    const auto send = [this](tqMixerNS::ZSMixerCommand& command) {
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    };
    const auto nameCommand = [&](int type, const std::string& name) {
        auto command = std::make_unique<tqMixerNS::ZSMixerPresetNameCommand>(type);
        tqMixerNS::CopyTextField(command->m_Name, sizeof command->m_Name, name.c_str());
        return send(*command);
    };
    const auto load = [&](int type, const std::string& path, const std::string& name, bool keepRouting) {
        using Block = tqMixerNS::ZSPresetCommandBlock<tqMixerNS::ZSMixerPresetLoadCommand>;
        Block::Pointer command = Block::Make(type, nullptr, 0, 1);
        tqMixerNS::CopyTextField(command->m_Path, sizeof command->m_Path, path.c_str());
        tqMixerNS::CopyTextField(command->m_Name, sizeof command->m_Name, name.c_str());
        command->m_KeepRouting = keepRouting ? 1 : 0;
        return send(*command);
    };
    const auto filteredPaste = [&](bool keepRouting) {
        using Block = tqMixerNS::ZSPresetCommandBlock<tqMixerNS::ZSMixerPresetPasteCommand>;
        Block::Pointer command = Block::Make(tqMixerNS::eMixerCommandType_PresetsPasteFiltered, nullptr, 0, 0);
        command->m_KeepRouting = keepRouting ? 1 : 0;
        return send(*command);
    };
    const auto plain = [&](int type) {
        tqMixerNS::ZSMixerCommand command(type);
        return send(command);
    };
    const auto scene = [&](int type, int index) {
        tqMixerNS::ZSMixerCommand command = tqMixerNS::MakeSceneCommand(type, index);
        return send(command);
    };
    const auto lockRouting = [&](bool on) {
        tqMixerNS::ZSMixerParamLockOptions options;
        options.m_LockRouting = 1;
        if (on)
            return LockConsole(options);
        tqMixerNS::ZSMixerParamStr request(tqMixerNS::eMixerParamType_MixerLockStatus);
        request.m_Value = 0;
        return m_pRx->SetMixerParam(&request);
    };
    const std::string presetFile = m_Home + "/Road.xps";
    const std::string zeroWidthFile = m_Home + "/No Channels.xps";
    std::ofstream(zeroWidthFile) << "xps: 1\npresets:\n  - name: No Channels\n    controls:\n"
                                    "      - {at: [0, -1, -1, 8], value: 0}\n"
                                    "      - {at: [7, -1, -1, 19], value: 1}\n";
    const std::string session = Sessions() + "/Road.qrv";
    const std::string unrouted = Sessions() + "/Unrouted.qrv";
    std::ofstream(unrouted) << "qrv: 2\nproduct: KQ4\nnote: \"\"\nconfig: {inputs: 32}\n"
                               "controls: [[0, 0, 0, -1, -1, 8, 6, \"\", 112], [0, 0, 7, -1, -1, 19, 1, \"\"]]\n";
    // A preset file of an older writer, saved from a fresh channel: it holds no control at all.
    const std::string untouchedFile = m_Home + "/Untouched.xps";
    std::ofstream(untouchedFile) << "xps: 1\npresets:\n  - name: Untouched\n    controls: []\n";
    const std::string freshFile = m_Home + "/Fresh.xps";
    const std::string statePath = Sessions() + "/CurrentKQ4.dat";
    constexpr int kScene = 1;  // Opener, a scene of the fixture without routing in its scope
    constexpr int kOutOfRange = -19;
    constexpr int kUnreadable = -1;

    // The road's source made to hold another patch (b, unless said): the channel set to it, kept,
    // and set back.
    const auto holdingPatch = [&](const std::function<int()>& keep, const ZSPatch& held) {
        return [&, keep, held] { return setPatch(held) && keep() == 0 && setPatch(a); };
    };
    const auto holding = [&](const std::function<int()>& keep) { return holdingPatch(keep, b); };
    // A patch grid's width of the channel's strip (strip type 2 for the input channels), which comes
    // with no lines of its own.
    const auto gridWidth = [this, &channel](int32_t channels) {
        ZSSurfaceChannelAttributeEvent_App event;
        event.m_ControlID.m_ViewID.m_View = 4;
        event.m_ControlID.m_ViewID.m_SubView = eSurfaceSubview_IO_Output;
        event.m_IntValue = 1;
        event.m_Description.m_StripID = ZSStripID(2, static_cast<uint16_t>(channel.m_Index));
        std::memcpy(event.m_Description.m_Reserved, &channels, sizeof channels);
        m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&event);
        return SimSurfaceDriver_WaitQueueIdle(kWait) ? 0 : -1;
    };
    // An update of the channel's plug-in section (the dynamics) into a scene, as the program sends
    // the plug-in state; its recall then brings the section back.
    const auto updatePluginSection = [&](int index, const char* name) {
        auto update = std::make_unique<tqMixerNS::ZSMixerCommandScenesOperation>();
        update->m_CommandType = tqMixerNS::eMixerCommandType_UpdatePluginStateToScenes;
        update->m_Arg2 = tqMixerNS::eSection_Dynamics;
        update->AddEntry(index, name);
        update->m_ControlRef[2] = channel.m_TrackType;
        update->m_ControlRef[3] = channel.m_Index;
        return send(*update);
    };
    const auto none = [] { return true; };
    const struct
    {
        const char* m_What;
        std::function<bool()> m_Prepare;
        std::function<int()> m_Road;
        std::string m_Routing;
        std::string m_DelayUnit;
        int m_Answer = 0;
    } roads[] = {
        {"a factory preset", none, [&] { return LoadFactoryPreset("Lead Vocal", 100); }, patchA, "untouched"},
        {"a user preset, the routing kept",
         holding([&] { return nameCommand(tqMixerNS::eMixerCommandType_PresetInfo, "Road"); }),
         [&] { return load(tqMixerNS::eMixerCommandType_PresetsLoadUser, "", "Road", true); }, patchA, "1"},
        {"a user preset asking for its routing",
         holding([&] { return nameCommand(tqMixerNS::eMixerCommandType_PresetInfo, "Road"); }),
         [&] { return load(tqMixerNS::eMixerCommandType_PresetsLoadUser, "", "Road", false); }, widthsB, "1"},
        {"a user preset asking for its routing under the routing lock",
         [&] {
             return holding([&] { return nameCommand(tqMixerNS::eMixerCommandType_PresetInfo, "Road"); })() &&
                    lockRouting(true) == 0;
         },
         [&] {
             const int loaded = load(tqMixerNS::eMixerCommandType_PresetsLoadUser, "", "Road", false);
             const int unlocked = lockRouting(false);
             return loaded != 0 ? loaded : unlocked;
         },
         patchA, "1"},
        {"a preset file, the routing kept",
         holding([&] { return nameCommand(tqMixerNS::eMixerCommandType_PresetsSaveToFile, presetFile); }),
         [&] { return load(tqMixerNS::eMixerCommandType_PresetsLoadFromFile, presetFile, "", true); }, patchA, "1"},
        {"a preset file asking for its routing",
         holding([&] { return nameCommand(tqMixerNS::eMixerCommandType_PresetsSaveToFile, presetFile); }),
         [&] { return load(tqMixerNS::eMixerCommandType_PresetsLoadFromFile, presetFile, "", false); }, widthsB, "1"},
        {"a preset file with a width of no channels, asking for its routing", none,
         [&] { return load(tqMixerNS::eMixerCommandType_PresetsLoadFromFile, zeroWidthFile, "", false); }, patchA, "2",
         kUnreadable},
        {"a user preset saved from a mono channel, asking for its routing",
         holdingPatch([&] { return nameCommand(tqMixerNS::eMixerCommandType_PresetInfo, "Road"); }, mono),
         [&] { return load(tqMixerNS::eMixerCommandType_PresetsLoadUser, "", "Road", false); }, widthsMono, "1"},
        {"a preset file of an older writer, saved from a fresh channel, asking for its routing", none,
         [&] { return load(tqMixerNS::eMixerCommandType_PresetsLoadFromFile, untouchedFile, "", false); }, widthsFresh,
         "untouched"},
        {"a preset file saved from a fresh channel, asking for its routing",
         [&] {
             std::remove(freshFile.c_str());
             const bool saved = SelectChannel(ZSTrackID(0, 1)) == 0 &&
                                nameCommand(tqMixerNS::eMixerCommandType_PresetsSaveToFile, freshFile) == 0 &&
                                SelectChannel(channel) == 0;
             // The file holds the fresh channel's widths, which its store holds no entry of.
             const std::string text = ReadSessionFile(freshFile);
             return saved && text.find("{at: [0, -1, -1, 8], value: 1}") != std::string::npos &&
                    text.find("{at: [7, -1, -1, 0], value: 1}") != std::string::npos;
         },
         [&] { return load(tqMixerNS::eMixerCommandType_PresetsLoadFromFile, freshFile, "", false); }, widthsFresh,
         "untouched"},
        {"a paste", holding([&] { return plain(tqMixerNS::eMixerCommandType_Presets); }),
         [&] { return plain(tqMixerNS::eMixerCommandType_PresetsPaste); }, patchA, "1"},
        {"a filtered paste, the routing kept", holding([&] { return plain(tqMixerNS::eMixerCommandType_Presets); }),
         [&] { return filteredPaste(true); }, patchA, "1"},
        {"a filtered paste asking for the routing",
         holding([&] { return plain(tqMixerNS::eMixerCommandType_Presets); }), [&] { return filteredPaste(false); },
         widthsB, "1"},
        {"a filtered paste of a mono channel asking for the routing",
         holdingPatch([&] { return plain(tqMixerNS::eMixerCommandType_Presets); }, mono),
         [&] { return filteredPaste(false); }, widthsMono, "1"},
        {"a recall of a scene stored with routing",
         holding([&] { return scene(tqMixerNS::eMixerCommandType_StoreScene, kScene); }),
         [&] { return scene(tqMixerNS::eMixerCommandType_RecallScene, kScene); }, patchB, "1"},
        {"an UNDO of that recall", holding([&] { return scene(tqMixerNS::eMixerCommandType_StoreScene, kScene); }),
         [&] {
             const int recalled = scene(tqMixerNS::eMixerCommandType_RecallScene, kScene);
             if (recalled != 0 || routing() != patchB)
                 return recalled != 0 ? recalled : -1;
             return scene(tqMixerNS::eMixerCommandType_SceneUndo, -1);
         },
         patchA, "2"},
        {"a recall of a scene that holds no routing", none,
         [&] { return scene(tqMixerNS::eMixerCommandType_RecallScene, 0); }, patchA, "untouched"},
        {"an update of the channel into a scene, then its recall",
         [&] { return scene(tqMixerNS::eMixerCommandType_StoreScene, kScene) == 0; },
         [&] {
             if (!setPatch(b))
                 return -1;
             auto update = std::make_unique<tqMixerNS::ZSMixerCommandScenesOperation>();
             update->m_CommandType = tqMixerNS::eMixerCommandType_UpdateTrackStateToScenes;
             update->AddEntry(kScene, "Opener");
             update->m_ControlRef[2] = channel.m_TrackType;
             update->m_ControlRef[3] = channel.m_Index;
             const int updated = send(*update);
             if (updated != 0 || !setPatch(a))
                 return updated != 0 ? updated : -1;
             return scene(tqMixerNS::eMixerCommandType_RecallScene, kScene);
         },
         patchB, "1"},
        {"an update of the channel's plug-in section into a scene, then its recall",
         [&] {
             return SetControlValue(dynamics, 0.25) == 0 && scene(tqMixerNS::eMixerCommandType_StoreScene, kScene) == 0;
         },
         [&] {
             if (!setPatch(b) || SetControlValue(dynamics, 0.75) != 0)
                 return -1;
             const int updated = updatePluginSection(kScene, "Opener");
             if (updated != 0)
                 return updated;
             const int recalled = scene(tqMixerNS::eMixerCommandType_RecallScene, kScene);
             // The section as the update took it, the rest of the channel as the scene was stored.
             return recalled != 0 ? recalled : ControlValue(dynamics) == 0.75 ? 0 : -2;
         },
         patchA, "2"},
        {"a session LOAD", holding([&] { return Command(2002, session); }), [&] { return Load(session); }, patchB, "1"},
        {"a LOAD of a session without routing", none, [&] { return Load(unrouted); }, patchA, "untouched"},
        {"a template LOAD", holding([&] { return Command(2013, m_Root + "/Templates/Road"); }),
         [&] { return Load(m_Root + "/Templates/Road.qrv", true); }, patchB, "1"},
        {"a start with the last state", [&] { return SetLoadOption(ZCSimSessions::kStartLastState) == 0; },
         [&] {
             Restart();
             return 0;
         },
         patchA, "2"},
        // Refused at the width's place as a layout the width cannot have is: the state is kept
        // aside, the user told, and the console starts without it, fresh.
        {"a start from a last state with a width of no channels",
         [&] { return SetLoadOption(ZCSimSessions::kStartLastState) == 0; },
         [&] {
             bool edited = false;
             Restart(false, [&] {
                 std::string text = ReadSessionFile(statePath);
                 const std::string width = "[0, 0, 0, -1, -1, 8, 2";
                 const std::size_t at = text.find(width);
                 edited = at != std::string::npos;
                 if (edited)
                     std::ofstream(statePath, std::ios::trunc)
                         << text.replace(at, width.size(), "[0, 0, 0, -1, -1, 8, 0");
             });
             const std::vector<std::string> told = m_Client.Questions();
             const bool refused = std::any_of(told.begin(), told.end(), [](const std::string& notice) {
                 return notice.find("could not be read whole: CurrentKQ4.dat:") != std::string::npos &&
                        notice.find(": the width 0 is not a whole number of channels from 1 to 8") != std::string::npos;
             });
             return !edited ? -1 : refused ? 0 : -2;
         },
         "in 1/100, out 1/100, tap untouched, from", "untouched"},
        {"a width made mono from the program, with no patch", none, [&] { return SetWidth(channel, true, 1, 100); },
         "in 1/100, out 2/101, tap 3, from 2", "2"},
        {"a width made quad from the program, with no patch", none, [&] { return SetWidth(channel, true, 4, 103); },
         "in 4/103, out 2/101, tap 3, from 2 3 4 5", "2"},
        {"the patch grid's width made mono", none, [&] { return gridWidth(1); }, "in 1/100, out 2/101, tap 3, from 2",
         "2"},
        {"a width of no channels from the program", none, [&] { return SetWidth(channel, true, 0, 0); }, patchA, "2",
         kOutOfRange},
        {"a width wider than any layout from the program", none, [&] { return SetWidth(channel, true, 9, 0); }, patchA,
         "2", kOutOfRange},
        {"a width of a fraction of a channel from the program", none, [&] { return SetWidth(channel, true, 1.5, 0); },
         patchA, "2", kOutOfRange},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.m_What);
        ASSERT_TRUE(setPatch(a));
        ASSERT_EQ(routing(), patchA);
        ASSERT_EQ(delay(), "2");
        ASSERT_TRUE(road.m_Prepare());
        ASSERT_EQ(routing(), patchA);
        EXPECT_EQ(road.m_Road(), road.m_Answer);
        EXPECT_EQ(routing(), road.m_Routing);
        EXPECT_EQ(delay(), road.m_DelayUnit);
    }
}
