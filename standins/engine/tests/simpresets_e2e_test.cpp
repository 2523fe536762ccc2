// Channel presets end to end over the engine link: a user preset saved, the channel changed and
// the preset loaded brings the controls back; a filtered paste leaves the listed controls alone; a
// preset file is written and read back; the current preset's name and dirty state are told to the
// program; malformed requests are refused.
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "overviewprotocol.h"
#include "simconsoletestsupport.h"
#include "simpresetstestapi.h"
#include "zcsimpresets.h"
#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zsmixerpresetcommand.h"
#include "zssurfaceapprecords.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;

namespace {

// Input 1's preamp gain, main fader and a send, and its name; the console's first current channel.
constexpr std::array<int32_t, 6> kGainControl{0, 0, 0, 0, 0, 0};
constexpr std::array<int32_t, 6> kFaderControl{0, 0, 7, 0, -1, 0};
constexpr std::array<int32_t, 6> kSend{0, 0, 5, 3, -1, 0};

class SimPresetsE2E : public ZCSimConsoleRunningTest
{
protected:
    int Name(int type, const std::string& name, int64_t extra = 0)
    {
        auto c = std::make_unique<ZSMixerPresetNameCommand>(type);
        CopyTextField(c->m_Name, sizeof c->m_Name, name.c_str());
        c->m_Extra = extra;
        const int sent = m_pRx->SendMixerCommand(c.get());
        EXPECT_EQ(sent, c->m_Result);  // the result field says what the send answers
        return c->m_Result;
    }
    int Load(int type, const std::string& path, const std::string& name, std::vector<ZSControlSelector> excluded = {})
    {
        using Block = ZSPresetCommandBlock<ZSMixerPresetLoadCommand>;
        Block::Pointer c = Block::Make(type, excluded.data(), excluded.size(), 1);
        CopyTextField(c->m_Path, sizeof c->m_Path, path.c_str());
        CopyTextField(c->m_Name, sizeof c->m_Name, name.c_str());
        m_pRx->SendMixerCommand(c.get());
        return c->m_Result;
    }
    int Text(int type, const std::string& text = std::string())
    {
        ZSMixerCommand c(type);
        c.SetText(text.c_str());
        m_pRx->SendMixerCommand(&c);
        return c.m_Result;
    }
    std::vector<std::string> UserNames()
    {
        auto p = std::make_unique<ZSMixerParamPresetName>(eMixerParamType_PresetsUser);
        EXPECT_EQ(m_pRx->GetMixerParam(p.get()), 0);
        std::vector<std::string> names;
        for (int32_t i = 0; i < p->GetNumNames(); ++i)
            names.push_back(p->GetName(i)->c_str());
        return names;
    }
    std::pair<std::string, int> Current()
    {
        ZSMixerParamStr p(eMixerParamType_PresetsCurrentPresetInfo);
        EXPECT_EQ(m_pRx->GetMixerParam(&p), 0);
        return {p.m_Str.c_str(), p.m_Value};
    }
    bool Received(int type, int value)
    {
        for (const ZSReceived& r : m_Client.Received())
            if (r.m_Type == type && r.m_Value == value)
                return true;
        return false;
    }
    void Flush() { ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5))); }
};

TEST_F(SimPresetsE2E, ASavedUserPresetBringsTheControlsBackAndTellsItsNameAndDirtyState)
{
    ASSERT_EQ(SetControlValue(kGainControl, 0.62), 0);
    ASSERT_EQ(SetControlValue(kFaderControl, 0.81), 0);
    ASSERT_EQ(Name(eMixerCommandType_PresetsSaveAsNew, "Lead Vox"), 0);
    EXPECT_EQ(UserNames(), std::vector<std::string>{"Lead Vox"});
    EXPECT_EQ(Current(), std::make_pair(std::string("Lead Vox"), 2));
    EXPECT_EQ(Name(eMixerCommandType_PresetsSaveAsNew, "Lead Vox"), ZCSimPresets::kTaken);

    Flush();
    m_Client.Clear();
    ASSERT_EQ(SetControlValue(kGainControl, 0.1), 0);
    ASSERT_EQ(SetControlValue(kSend, 0.5), 0);
    Flush();
    EXPECT_TRUE(Received(eMixerParamType_PresetsDirty, 1));
    EXPECT_TRUE(Received(eMixerParamType_PresetsCurrentChannelName, 1));

    m_Client.Clear();
    ASSERT_EQ(Load(eMixerCommandType_PresetsLoadUser, "", "Lead Vox"), 0);
    EXPECT_DOUBLE_EQ(ControlValue(kGainControl), 0.62);
    EXPECT_DOUBLE_EQ(ControlValue(kFaderControl), 0.81);
    // Not part of the preset: back at its untouched value, of which a fresh console holds none.
    EXPECT_TRUE(std::isnan(ControlValue(kSend)));
    Flush();
    EXPECT_TRUE(Received(eMixerParamType_PresetsCurrentChannelName, 0));  // clean again
    bool gainTold = false;
    for (const ZSReceived& r : m_Client.Received())
        gainTold = gainTold || (r.m_Kind == eMixerStructKind_Control && r.m_ControlValue == 0.62);
    EXPECT_TRUE(gainTold);
    EXPECT_EQ(Load(eMixerCommandType_PresetsLoadUser, "", "nobody"), ZCSimPresets::kUnknown);
}

// Each change of the user list (a preset saved as new, renamed, deleted) reaches the list, the
// user presets file (read back by the console's next run) and the program, told once that the list
// changed.
TEST_F(SimPresetsE2E, EachUserListChangeReachesTheListItsFileAndOneNotification)
{
    const struct
    {
        const char* what;
        std::function<int()> change;
        std::vector<std::string> names;
    } steps[] = {
        {"saved as new",
         [this] {
             return SetControlValue(kGainControl, 0.62) == 0 ? Name(eMixerCommandType_PresetsSaveAsNew, "Lead Vox")
                                                             : -1;
         },
         {"Lead Vox"}},
        {"a second saved",
         [this] {
             return SetControlValue(kGainControl, 0.3) == 0 ? Name(eMixerCommandType_PresetsSaveAsNew, "Kick") : -1;
         },
         {"Lead Vox", "Kick"}},
        {"renamed",
         [this] {
             ZSMixerParamRenamePreset rename;
             rename.m_OldName = "Kick";
             rename.m_NewName = "Kick In";
             return m_pRx->SetMixerParam(&rename);
         },
         {"Lead Vox", "Kick In"}},
        {"deleted", [this] { return Text(eMixerCommandType_PresetsDeleteUser, "Lead Vox"); }, {"Kick In"}},
    };
    // The console's start-up reads the user presets file and from then on keeps them there.
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        Flush();
        m_Client.Clear();
        ASSERT_EQ(step.change(), 0);
        EXPECT_EQ(UserNames(), step.names);
        Flush();
        int told = 0;
        for (const ZSReceived& r : m_Client.Received())
            told += r.m_Kind == eMixerStructKind_Param && r.m_Type == eMixerParamType_PresetsListChanged ? 1 : 0;
        EXPECT_EQ(told, 1);
        // The console's next run reads the list from its file.
        StopEngine();
        ASSERT_EQ(StartEngine(), 0);
        ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
        EXPECT_EQ(UserNames(), step.names);
    }
    // The file holds the controls too.
    ASSERT_EQ(SetControlValue(kGainControl, 0.9), 0);
    ASSERT_EQ(Load(eMixerCommandType_PresetsLoadUser, "", "Kick In"), 0);
    EXPECT_DOUBLE_EQ(ControlValue(kGainControl), 0.3);
}

TEST_F(SimPresetsE2E, AFilteredPasteLeavesTheExcludedControlsAlone)
{
    ASSERT_EQ(SetControlValue(kGainControl, 0.3), 0);
    ASSERT_EQ(SetControlValue(kFaderControl, 0.9), 0);
    ASSERT_EQ(Text(eMixerCommandType_Presets), 0);  // copy
    ASSERT_EQ(SetControlValue(kGainControl, 0.7), 0);
    ASSERT_EQ(SetControlValue(kFaderControl, 0.2), 0);

    using Block = ZSPresetCommandBlock<ZSMixerPresetPasteCommand>;
    const ZSControlSelector faders{7, -1, -1, -1};
    Block::Pointer paste = Block::Make(eMixerCommandType_PresetsPasteFiltered, &faders, 1, 1);
    ASSERT_EQ(m_pRx->SendMixerCommand(paste.get()), 0);
    EXPECT_EQ(paste->m_Result, 0);
    EXPECT_DOUBLE_EQ(ControlValue(kGainControl), 0.3);
    EXPECT_DOUBLE_EQ(ControlValue(kFaderControl), 0.2);

    // A count larger than the record holds is refused, and nothing changes.
    ASSERT_EQ(SetControlValue(kGainControl, 0.7), 0);
    Block::Pointer lying = Block::Make(eMixerCommandType_PresetsPasteFiltered, &faders, 1, 1);
    lying->m_Count = 2;
    m_pRx->SendMixerCommand(lying.get());
    EXPECT_EQ(lying->m_Result, ZCSimPresets::kFull);
    EXPECT_DOUBLE_EQ(ControlValue(kGainControl), 0.7);
}

TEST_F(SimPresetsE2E, APresetFileIsWrittenListedAndLoaded)
{
    const std::string file = m_Home + "/Kick Drum.xps";
    ASSERT_EQ(SetControlValue(kGainControl, 0.44), 0);
    ASSERT_EQ(Name(eMixerCommandType_PresetsSaveToFile, file), 0);
    ASSERT_EQ(SetControlValue(kGainControl, 0.0), 0);

    auto listed = std::make_unique<ZSMixerParamPresetName>(eMixerParamType_PresetsFile);
    listed->m_Names[0] = file.c_str();
    ASSERT_EQ(m_pRx->GetMixerParam(listed.get()), 0);
    ASSERT_EQ(listed->GetNumNames(), 1);
    // A channel without a preset saves it under the file's name, not its own: the channel's name
    // would follow the preset onto every channel it is loaded on.
    EXPECT_STREQ(listed->GetName(0)->c_str(), "Kick Drum");

    ASSERT_EQ(Load(eMixerCommandType_PresetsLoadFromFile, file, ""), 0);
    EXPECT_DOUBLE_EQ(ControlValue(kGainControl), 0.44);
    EXPECT_EQ(Current().first, "Kick Drum");

    ASSERT_EQ(Load(eMixerCommandType_PresetsImportToUser, file, ""), 0);
    EXPECT_EQ(UserNames(), std::vector<std::string>{"Kick Drum"});

    std::ofstream(m_Home + "/empty.xps") << "xps: 1\npresets: []\n";
    EXPECT_EQ(Load(eMixerCommandType_PresetsLoadFromFile, m_Home + "/empty.xps", ""), ZCSimPresets::kNoPreset);
    EXPECT_EQ(Load(eMixerCommandType_PresetsLoadFromFile, m_Home + "/none.xps", ""), ZCSimPresets::kMissing);
    EXPECT_EQ(Load(eMixerCommandType_PresetsLoadFromFile, "relative.xps", ""), ZCSimPresets::kBadArgument);
    EXPECT_EQ(Name(eMixerCommandType_PresetsExportUser, m_Home + "/../escape.xps"), ZCSimPresets::kBadArgument);
    EXPECT_EQ(Name(eMixerCommandType_PresetsExportAll, m_Home + "/no folder/all.xps"), ZCSimPresets::kNotWritable);
    // The user is told what failed and why.
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    Flush();
    EXPECT_EQ(m_Client.Questions(), std::vector<std::string>{"The presets were not saved: cannot write " + m_Home +
                                                             "/no folder/all.xps: No such file or directory."});

    ASSERT_EQ(Name(eMixerCommandType_PresetsExportAll, m_Home + "/all.xps"), 0);
    listed->m_Names[0] = (m_Home + "/all.xps").c_str();
    ASSERT_EQ(m_pRx->GetMixerParam(listed.get()), 0);
    EXPECT_GT(listed->GetNumNames(), 1);  // the factory presets and the user preset
}

// An export names its file as the program's dialog does (the extension added), and never replaces
// the console's own user-presets file, however it is named.
TEST_F(SimPresetsE2E, AnExportNeverReplacesTheUserPresetsFile)
{
    // The start-up takes the user-presets file below the sessions root.
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    Flush();
    ZCSimPresetsTestApi* api = PresetsTestApi(m_pApi);
    ASSERT_NE(api, nullptr);
    ASSERT_EQ(SetControlValue(kGainControl, 0.44), 0);
    ASSERT_EQ(Name(eMixerCommandType_PresetsSaveAsNew, "Kept"), 0);
    const std::string users = api->UserPresetFile();
    ASSERT_FALSE(users.empty());
    std::ifstream in(users);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(before.find("Kept"), std::string::npos);
    const std::string withoutExtension = users.substr(0, users.size() - 4);
    for (int type :
         {eMixerCommandType_PresetsSaveToFile, eMixerCommandType_PresetsExportUser, eMixerCommandType_PresetsExportAll})
        for (const std::string& path : {users, withoutExtension})
        {
            SCOPED_TRACE(path + " by " + std::to_string(type));
            EXPECT_EQ(Name(type, path), ZCSimPresets::kBadArgument);
            std::ifstream again(users);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before);
        }
    // A name without its extension is written with it, as the dialog asked about.
    ASSERT_EQ(Name(eMixerCommandType_PresetsSaveToFile, m_Home + "/Lead"), 0);
    std::ifstream lead(m_Home + "/Lead.xps");
    EXPECT_TRUE(lead.good());
}

// A new session (and any load) puts controls in place that come from no preset: the channel
// carries none afterwards, and the program is told so.
TEST_F(SimPresetsE2E, ANewSessionLeavesNoChannelWithAPreset)
{
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    ASSERT_EQ(Name(eMixerCommandType_PresetsSaveAsNew, "Lead Vox"), 0);
    ASSERT_EQ(Current(), std::make_pair(std::string("Lead Vox"), 2));
    Flush();
    m_Client.Clear();
    ZSMixerLoadSessionCommand fresh(eMixerCommandType_LoadSession, true);
    fresh.SetPath((m_Home + "/public/Tarno Audio/Quorvel/Templates/Empty Session.qrv").c_str());
    fresh.m_TemplateMark = 1;
    ASSERT_EQ(m_pRx->SendMixerCommand(&fresh), 0);
    ASSERT_EQ(fresh.m_Result, 0);
    EXPECT_EQ(Current(), std::make_pair(std::string(), 0));
    Flush();
    bool told = false;
    for (const ZSReceived& r : m_Client.Received())
        told = told || (r.m_Kind == eMixerStructKind_Param && r.m_Type == eMixerParamType_PresetsCurrentChannelName);
    EXPECT_TRUE(told);
    EXPECT_EQ(UserNames(), std::vector<std::string>{"Lead Vox"});  // the user presets stay
}

TEST_F(SimPresetsE2E, FactoryPresetsLoadByTheirUserDataAndRenameDeleteFollowTheUserList)
{
    auto tree = std::make_unique<ZSMixerParamMemObj>(eMixerParamType_PresetsFactoryPresetNames);
    ASSERT_EQ(m_pRx->GetMixerParam(tree.get()), 0);
    const std::string yaml(static_cast<const char*>(tree->m_Data.GetPtr()), tree->m_Data.GetPtrSize());
    EXPECT_NE(yaml.find("Kick"), std::string::npos);

    ASSERT_EQ(Name(eMixerCommandType_PresetsLoadFactory, "Kick", 200), 0);
    EXPECT_DOUBLE_EQ(ControlValue(kGainControl), 0.35);
    EXPECT_EQ(Current(), std::make_pair(std::string("Kick"), 1));
    EXPECT_EQ(Name(eMixerCommandType_PresetsLoadFactory, "Del Kick", 99999), ZCSimPresets::kUnknown);

    ASSERT_EQ(Name(eMixerCommandType_PresetInfo, "Mine"), 0);  // save under a name
    ZSMixerParamRenamePreset rename;
    rename.m_OldName = "Mine";
    rename.m_NewName = "Ours";
    ASSERT_EQ(m_pRx->SetMixerParam(&rename), 0);
    EXPECT_EQ(UserNames(), std::vector<std::string>{"Ours"});
    EXPECT_EQ(Current(), std::make_pair(std::string("Ours"), 2));
    rename.m_OldName = "Mine";
    EXPECT_EQ(m_pRx->SetMixerParam(&rename), ZCSimPresets::kUnknown);

    ASSERT_EQ(Text(eMixerCommandType_PresetsDeleteUser, "Ours"), 0);
    EXPECT_TRUE(UserNames().empty());
    EXPECT_EQ(Current(), std::make_pair(std::string(), 0));
    Flush();
    EXPECT_TRUE(Received(eMixerParamType_PresetsListChanged, 0));
}

TEST_F(SimPresetsE2E, TheFactoryTextCanBeReplacedForATest)
{
    ZCSimPresetsTestApi* presets = PresetsTestApi(m_pApi);
    ASSERT_NE(presets, nullptr);
    presets->SetFactoryYaml("- {title: [");
    auto tree = std::make_unique<ZSMixerParamMemObj>(eMixerParamType_PresetsFactoryPresetNames);
    ASSERT_EQ(m_pRx->GetMixerParam(tree.get()), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(tree->m_Data.GetPtr()), tree->m_Data.GetPtrSize()), "- {title: [");
    presets->ClearFactoryYaml();
}

// The plug-in lock holds a channel's plug-in rack against a preset too: a preset loaded or pasted
// under it sets the rest of the channel and leaves every section of the rack (the filter, the
// dynamics, the EQ and the plug-in slots) as it is.
TEST_F(SimPresetsE2E, APresetUnderThePluginLockLeavesTheRackAsItIs)
{
    const std::vector<std::array<int32_t, 6>> rack = {
        {0, 0, eSection_Filter, 0, -1, 2},
        {0, 0, eSection_Dynamics, 0, -1, 3},
        {0, 0, eSection_EQ, 0, -1, 5},
        {0, 0, eSection_Plugins, 1, -1, 3},
    };
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    ASSERT_EQ(SetControlValue(kGainControl, 0.44), 0);
    for (const auto& control : rack)
        ASSERT_EQ(SetControlValue(control, 3.0), 0);
    ASSERT_EQ(Name(eMixerCommandType_PresetsSaveAsNew, "Rack"), 0);
    ZSMixerCommand copy(eMixerCommandType_Presets);
    ASSERT_EQ(m_pRx->SendMixerCommand(&copy), 0);
    ASSERT_EQ(copy.m_Result, 0);
    // The lock comes last: the cases before it see the console unlocked.
    const struct
    {
        const char* m_What;
        bool m_Locked;
        bool m_Paste;
        double m_Rack;  // the rack's values afterwards
    } cases[] = {
        {"a load, unlocked", false, false, 3.0},
        {"a paste, unlocked", false, true, 3.0},
        {"a load, locked", true, false, 1.0},
        {"a paste, locked", true, true, 1.0},
    };
    bool locked = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        ASSERT_EQ(SetControlValue(kGainControl, 0.9), 0);
        for (const auto& control : rack)
        {
            if (ControlValue(control) != 1.0)
            {
                ASSERT_EQ(SetControlValue(control, 1.0), 0);  // the lock, once on, refuses this too
            }
            ASSERT_DOUBLE_EQ(ControlValue(control), 1.0);
        }
        if (c.m_Locked && !locked)
        {
            locked = true;
            ZSMixerParamLockOptions options;
            options.m_LockPlugins = 1;
            ASSERT_EQ(LockConsole(options), 0);
        }
        if (c.m_Paste)
        {
            ZSMixerCommand paste(eMixerCommandType_PresetsPaste);
            ASSERT_EQ(m_pRx->SendMixerCommand(&paste), 0);
            ASSERT_EQ(paste.m_Result, 0);
        }
        else
        {
            ASSERT_EQ(Load(eMixerCommandType_PresetsLoadUser, std::string(), "Rack"), 0);
        }
        EXPECT_DOUBLE_EQ(ControlValue(kGainControl), 0.44) << "the rest of the channel follows the preset";
        for (const auto& control : rack)
            EXPECT_DOUBLE_EQ(ControlValue(control), c.m_Rack) << "section " << control[2];
    }
}

// The preset a channel carries is clean only while its controls are the preset's: every road that
// changes them afterwards (a scene recall, the undo of one, an edit on the PATCH grid, the main
// mix copied to an aux, a mute from the mixer window, as a fader move does) marks it changed
// and tells the program; a recall that leaves the channel's controls alone keeps it clean.
TEST_F(SimPresetsE2E, EveryRoadThatChangesAChannelAfterItsPresetMarksThePresetChanged)
{
    const auto scene = [this](int type, int index) {
        ZSMixerCommand c = MakeSceneCommand(type, index);
        return m_pRx->SendMixerCommand(&c);
    };
    const auto dirty = [this] {
        ZSMixerParamPresetName p(eMixerParamType_PresetsCurrentChannelName);
        EXPECT_EQ(m_pRx->GetMixerParam(&p), 0);
        return p.m_Value == 1;
    };
    const auto muteFromMixerWindow = [this] {
        ZSSurfaceEvent event;
        event.m_ControlID.m_ViewID.m_View = OverviewProtocol::kView;
        event.m_ControlID.m_Path[0] = OverviewProtocol::eSetMute;
        event.m_ControlID.m_Path[1] = 0;  // input 1
        event.m_ControlID.m_Path[2] = 0;
        event.m_Value = 1.0;
        m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
        return SimSurfaceDriver_WaitQueueIdle(std::chrono::seconds(5)) ? 0 : -1;
    };
    // Input 1's delay mode set to manual in its PATCH strip: a control of the channel's own.
    const auto patchGridEdit = [this] {
        ZSSurfaceChannelAttributeEvent_App event;
        event.m_ControlID.m_ViewID.m_View = 4;
        event.m_ControlID.m_ViewID.m_SubView = eSurfaceSubview_IO_Output;
        event.m_IntValue = 6;
        event.m_Description.m_StripID = ZSStripID(0, 0);
        event.m_Description.m_Values[1] = 1;
        m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&event);
        return SimSurfaceDriver_WaitQueueIdle(std::chrono::seconds(5)) ? 0 : -1;
    };
    // Every input's main fader copied to the fourth aux as its send level: input 1's send to it
    // takes the fader's value.
    const auto copyMainMixToAux = [this] {
        EXPECT_NE(ControlValue(kSend), ControlValue(kFaderControl));
        ZSMixerCopyMixCommand copy;
        copy.m_Destination = ZSTrackID(eTrackType_Aux, kSend[3]);
        const int sent = m_pRx->SendMixerCommand(&copy);
        EXPECT_DOUBLE_EQ(ControlValue(kSend), ControlValue(kFaderControl)) << "the send to the aux named";
        return sent != 0 ? sent : copy.m_Result;
    };
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    ASSERT_EQ(SetControlValue(kFaderControl, 0.3), 0);
    ASSERT_EQ(scene(eMixerCommandType_StoreScene, 0), 0);  // scene 0 holds the fader at 0.3
    ASSERT_EQ(SetControlValue(kFaderControl, 0.8), 0);
    ASSERT_EQ(Name(eMixerCommandType_PresetsSaveAsNew, "Kick"), 0);
    ASSERT_EQ(scene(eMixerCommandType_StoreScene, 1), 0);  // scene 1 holds the preset's fader

    const struct
    {
        const char* m_What;
        double m_Before;  // the fader before the preset is loaded again
        std::function<int()> m_Road;
        double m_Fader;  // afterwards
        bool m_Dirty;
    } cases[] = {
        {"a recall", 0.8, [&] { return scene(eMixerCommandType_RecallScene, 0); }, 0.3, true},
        {"a recall that leaves the channel alone", 0.8, [&] { return scene(eMixerCommandType_RecallScene, 1); }, 0.8,
         false},
        // The recall of scene 0 took the fader from 0.5; its undo, after the preset, puts that back.
        {"the undo of a recall", 0.5, [&] { return scene(eMixerCommandType_SceneUndo, -1); }, 0.5, true},
        {"a delay mode set on the PATCH grid", 0.8, [&] { return patchGridEdit(); }, 0.8, true},
        {"the main mix copied to an aux", 0.8, [&] { return copyMainMixToAux(); }, 0.8, true},
        // Last: the mute stays with the channel.
        {"a mute from the mixer window", 0.8, [&] { return muteFromMixerWindow(); }, 0.8, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        ASSERT_EQ(SetControlValue(kFaderControl, c.m_Before), 0);
        if (c.m_Before != 0.8)
        {
            ASSERT_EQ(scene(eMixerCommandType_RecallScene, 0), 0);  // the recall the undo takes back
        }
        ASSERT_EQ(Load(eMixerCommandType_PresetsLoadUser, "", "Kick"), 0);
        ASSERT_DOUBLE_EQ(ControlValue(kFaderControl), 0.8);
        ASSERT_FALSE(dirty());
        Flush();
        m_Client.Clear();
        ASSERT_EQ(c.m_Road(), 0);
        EXPECT_DOUBLE_EQ(ControlValue(kFaderControl), c.m_Fader);
        EXPECT_EQ(dirty(), c.m_Dirty);
        Flush();
        EXPECT_EQ(Received(eMixerParamType_PresetsCurrentChannelName, 1), c.m_Dirty) << "the program is told";
    }
}

}  // namespace
