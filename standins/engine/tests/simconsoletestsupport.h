// Test support for runs against the simulated console: a recording notification client that keeps
// deep copies of what it receives, a temporary home for the XDG folders, and the start and stop of
// the engine module the way the application object does them.
#pragma once

#include <dirent.h>
#include <fnmatch.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "simconsoleapi.h"
#include "simenginemodule.h"
#include "simsurfacedriver.h"
#include "zcmixerapiparamtraitsregistry.h"
#include "zcnullappclient.h"
#include "zcrx_app.h"
#include "zctx_app_interface.h"
#include "zemixercontrolids.h"
#include "zsmixerappinitinfo.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercontrol.h"
#include "zsmixerparam.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecommand.h"
#include "zssurfaceevent.h"
#include "zthreadcount.h"

// The first input strip's gain, a mix control every session keeps.
inline constexpr std::array<int32_t, 6> kStripGain{0, 0, 0, 0, 0, 0};

// How long a test waits for the console to answer or to settle: far beyond what it takes, so
// that only a console that never answers fails the wait.
constexpr auto kWait = std::chrono::seconds(10);

// The files of a folder whose names match a shell pattern, sorted.
inline std::vector<std::string> FilesMatching(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> found;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
            if (fnmatch(pattern.c_str(), entry->d_name, 0) == 0)
                found.push_back(folder + "/" + entry->d_name);
        closedir(dir);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// One notification as the client copied it during the call.
struct ZSReceived
{
    int32_t m_Family = -1;
    int32_t m_Kind = -1;
    int32_t m_Type = -1;  // parameter type id
    int32_t m_Value = 0;  // header value
    std::string m_Text;   // text record's text, or a control's text
    double m_ControlValue = 0.0;
    std::array<int32_t, 6> m_ControlKey{};  // a control's six reference fields
    std::thread::id m_Thread;
};

class ZCRecordingClient : public ZCNullAppClient
{
public:
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        if (n->m_Family == ZSNotificationWrapper::eFamilySurfaceControlInfo)
            if (const auto* tracks = dynamic_cast<const ZSSurfaceCInfoPatchView*>(
                    static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload)))
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_PatchStrips = tracks->m_Tracks;
            }
        ZSReceived r;
        r.m_Family = n->m_Family;
        r.m_Thread = std::this_thread::get_id();
        const auto* head = static_cast<const tqMixerNS::ZSMixerBasicStruct*>(n->m_pPayload);
        r.m_Kind = head->m_Kind;
        if (head->m_Kind == tqMixerNS::eMixerStructKind_Param)
        {
            const auto* p = static_cast<const tqMixerNS::ZSMixerParam*>(head);
            r.m_Type = p->m_Type;
            r.m_Value = p->m_Value;
            if (tqMixerNS::ZCMixerApiParamTraitsRegistry::GetInstance().GetTraits(p->m_Type)->GetStructName() ==
                "ZSMixerParamStr")
                r.m_Text = static_cast<const tqMixerNS::ZSMixerParamStr*>(p)->m_Str.c_str();
        }
        else if (head->m_Kind == tqMixerNS::eMixerStructKind_Message)
        {
            // A mixer message: its kind and its text.
            const auto* message = static_cast<const ZSMixerMsg*>(head);
            r.m_Type = message->m_MsgKind;
            r.m_Text = message->m_MsgText.c_str();
        }
        else if (head->m_Kind == tqMixerNS::eMixerStructKind_Control)
        {
            const auto* c = static_cast<const tqMixerNS::ZSMixerControl*>(head);
            r.m_ControlValue = c->m_Value;
            const ZSControlID& id = c->m_ControlRef;
            r.m_ControlKey = {id.m_TrackType, id.m_TrackIndex, id.m_Section, id.m_Element, id.m_SubElement, id.m_Param};
            r.m_Text.assign(c->m_Text, tqMixerNS::TextFieldLength(c->m_Text, sizeof c->m_Text));
        }
        if (m_OnNotify)
            m_OnNotify();
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Received.push_back(r);
        m_Cond.notify_all();
        return 0;
    }
    int CloseSceneSubmenu() override { return -13000; }
    bool NotifyUserKeyPressed(const ZTUserKey& key) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Keys.push_back(key);
        m_Cond.notify_all();
        return true;
    }

    // Waits (bounded) until `count` notifications have arrived.
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Cond.wait_for(lock, timeout, [&] { return m_Received.size() >= count; });
    }
    std::vector<ZSReceived> Received()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }
    // The texts of the questions the console asked (mixer messages of kind 9), oldest first: what
    // it tells the user in an information box.
    std::vector<std::string> Questions()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> texts;
        for (const ZSReceived& r : m_Received)
            if (r.m_Kind == tqMixerNS::eMixerStructKind_Message && r.m_Type == 9)
                texts.push_back(r.m_Text);
        return texts;
    }
    // The strips of the patch sub view the console reported last.
    std::vector<ZSPatchViewTrackDescription> PatchStrips()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_PatchStrips;
    }
    std::vector<ZTUserKey> Keys()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Keys;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Received.clear();
        m_Keys.clear();
        m_PatchStrips.clear();
    }

    std::function<void()> m_OnNotify;

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    std::vector<ZSReceived> m_Received;
    std::vector<ZTUserKey> m_Keys;
    std::vector<ZSPatchViewTrackDescription> m_PatchStrips;
};

// Returns once the thread `tid` of this process is no longer listed, or after a second.
inline void WaitUntilThreadIsGone(pid_t tid)
{
    const std::string entry = "/proc/self/task/" + std::to_string(tid);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (access(entry.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A call on the console's side (a load, a read) that waits until the test lets it go, at most a
// bound, so that a test which never lets it go still ends.
struct ZSHeldCall
{
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bReleased = false;
    // True once let go; false after the bound.
    bool Wait(std::chrono::seconds bound = std::chrono::seconds(30))
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, bound, [this] { return m_bReleased; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bReleased = true;
        m_Changed.notify_all();
    }
};

// The module loaded, its test interface reset, the XDG folders in a temporary home.
class ZCSimConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZCSimEngineModule& module = ZCSimEngineModule::Get();
        ASSERT_TRUE(module.IsLoaded()) << module.Path() << ": " << module.Error();
        m_pApi = module.Api();
        m_pApi->ResetForTest();
        char pattern[] = "/tmp/kq4-simconsole-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Home = pattern;
        setenv("HOME", m_Home.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_Home + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_Home + "/config").c_str(), 1);
        setenv("PUBLIC", (m_Home + "/public").c_str(), 1);
        setenv("TMPDIR", m_Home.c_str(), 1);
        unsetenv("KQ4_SIM_FIXTURE");
        // ThreadSanitizer's runtime starts a thread of its own with the process's first thread;
        // one thread started and joined first keeps it out of the count.
        std::thread([] {}).join();
        m_BaselineThreads = ThreadCount();
    }

    void TearDown() override
    {
        if (m_pEngineHandle != nullptr)
            StopEngine();
        const std::string remove = "rm -rf '" + m_Home + "'";
        if (!m_Home.empty() && std::system(remove.c_str()) != 0)
            ADD_FAILURE() << "could not remove " << m_Home;
    }

    // The application object's start-up: record factory, notification client, engine, own reference;
    // the start record tells whether the program's last run ended uncleanly.
    int StartEngine(bool uncleanShutdown = false)
    {
        ZCRx_App::SetNotificationClient(&m_Client);
        m_pInfo.reset(new ZSMixerAppInitInfo());
        int result = ZCRx_App::GetMixerAppInitInfo(ZCFixedString<127>("KQ4"), *m_pInfo);
        if (result != 0)
            return result;
        m_pInfo->m_ProductDisplayName = "Quorvel KQ4";
        m_pInfo->m_UncleanShutdown = uncleanShutdown ? 1 : 0;
        result = ZCSimEngineModule::Get().Init()(m_pInfo.get(), "Modules\\SurfaceDriver_App.dll", "KQ4",
                                                 m_pInfo->m_EngineText.c_str(), 0, this, &m_pEngineHandle, &AnswerZero,
                                                 this);
        if (result != 0)
            return result;
        m_pRx = ZCRx_App::GetInstance();
        return 0;
    }
    // The engine started and through its start-up, with what the start-up sent delivered.
    int StartEngineThroughStartup()
    {
        const int result = StartEngine();
        if (result != 0)
            return result;
        const int started = m_pRx->PerformStartup(false, "");
        EXPECT_TRUE(m_pApi->Flush(kWait));
        return started;
    }

    // The application object's shut-down.
    void StopEngine()
    {
        if (m_pEngineHandle != nullptr)
            ZCSimEngineModule::Get().UnInit()(m_pEngineHandle);
        m_pEngineHandle = nullptr;
        if (m_pRx != nullptr)
            m_pRx->Release();
        m_pRx = nullptr;
        ZCRx_App::SetNotificationClient(nullptr);
    }

    static int AnswerZero() { return 0; }

    // A control by its six reference fields (track type, index, section, bank, channel, control):
    // written through the engine link, and read back (NaN when the console holds none).
    using ZTControlKey = std::array<int32_t, 6>;
    int SetControlValue(const ZTControlKey& key, double value)
    {
        tqMixerNS::ZSMixerControl c;
        FillControlRef(c, key);
        c.m_Value = value;
        return m_pRx->SetMixerControl(&c);
    }
    double ControlValue(const ZTControlKey& key)
    {
        tqMixerNS::ZSMixerControl c;
        FillControlRef(c, key);
        return m_pRx->GetMixerControl(&c) == 0 ? c.m_Value : std::nan("");
    }
    static void FillControlRef(tqMixerNS::ZSMixerControl& c, const ZTControlKey& key)
    {
        c.m_ControlRef.m_TrackType = key[0];
        c.m_ControlRef.m_TrackIndex = key[1];
        c.m_ControlRef.m_Section = key[2];
        c.m_ControlRef.m_Element = key[3];
        c.m_ControlRef.m_SubElement = key[4];
        c.m_ControlRef.m_Param = key[5];
    }

    // A strip's width with its layout (the stem format), as the routing menus' width control sets
    // it: the console's answer.
    int SetWidth(const tqMixerNS::ZSTrackID& track, bool input, double channels, int32_t stem)
    {
        tqMixerNS::ZSMixerControlExt width;
        FillControlRef(width, WidthKey(track, input));
        width.m_Value = channels;
        width.m_ExtA = input ? 1 : 0;
        width.m_ExtB = stem;
        return m_pRx->SetMixerControl(&width);
    }
    static ZTControlKey WidthKey(const tqMixerNS::ZSTrackID& track, bool input)
    {
        return {track.m_TrackType, track.m_Index, input ? 0 : 7, -1, -1, input ? 8 : 0};
    }
    // The strip's tap, as the patch grid keeps it.
    static ZTControlKey TapKey(const tqMixerNS::ZSTrackID& track)
    {
        return {track.m_TrackType, track.m_Index, tqMixerNS::eSection_Output, -1, -1, tqMixerNS::eOutputControl_Tap};
    }
    // The routing's controls of a strip as the console answers them: its input and output widths
    // with their layouts and its tap ("untouched" for a control the console holds no value of).
    std::string StripRouting(const tqMixerNS::ZSTrackID& track)
    {
        std::string out;
        for (bool input : {true, false})
        {
            tqMixerNS::ZSMixerControlExt width;
            FillControlRef(width, WidthKey(track, input));
            out += input ? "in " : ", out ";
            out += m_pRx->GetMixerControl(&width) != 0
                       ? std::string("untouched")
                       : FormatValue(width.m_Value) + "/" + std::to_string(width.m_ExtB);
        }
        const double tap = ControlValue(TapKey(track));
        return out + ", tap " + (std::isnan(tap) ? std::string("untouched") : FormatValue(tap));
    }
    static std::string FormatValue(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    // The application control that holds the current channel in its payload: read, it names the
    // current channel; written with a channel, it selects that one.
    static tqMixerNS::ZSMixerControlExt CurrentChannelControl()
    {
        tqMixerNS::ZSMixerControlExt control;
        control.m_ControlRef.m_TrackType = 9;
        control.m_ControlRef.m_TrackIndex = 0;
        control.m_ControlRef.m_Section = -1;
        return control;
    }
    tqMixerNS::ZSTrackID CurrentChannel()
    {
        tqMixerNS::ZSMixerControlExt read = CurrentChannelControl();
        read.SetPayloadTrackID(tqMixerNS::ZSTrackID(-1, -1));
        EXPECT_EQ(m_pRx->GetMixerControl(&read), 0);
        return read.GetPayloadTrackID();
    }
    int SelectChannel(const tqMixerNS::ZSTrackID& track)
    {
        tqMixerNS::ZSMixerControlExt select = CurrentChannelControl();
        select.m_Value = 1.0;
        select.SetPayloadTrackID(track);
        return m_pRx->SetMixerControl(&select);
    }
    // How many tracks of a type the console's configuration holds.
    int32_t TracksOfType(int32_t type)
    {
        tqMixerNS::ZSMixerParamNumTracksOfType count(type);
        EXPECT_EQ(m_pRx->GetMixerParam(&count), 0);
        return count.m_Value;
    }

    // The console locked with these options: it takes the options first and locks on request only.
    int LockConsole(const tqMixerNS::ZSMixerParamLockOptions& options)
    {
        const int result = m_pRx->SetMixerParam(&options);
        if (result != 0)
            return result;
        tqMixerNS::ZSMixerParamStr request(tqMixerNS::eMixerParamType_MixerLockStatus);
        request.m_Value = 1;
        return m_pRx->SetMixerParam(&request);
    }
    // A change of the user keys, which the console writes to its user-key state file: a user key
    // given the talk function.
    int AssignTalkToUserKey(const char* name = "TALK")
    {
        ZSSurfaceUserKeyCommand key;
        key.m_Command = 37;
        key.m_Param1 = 6;
        key.m_Param2 = 5;
        key.m_Value = 0;
        key.m_KeyFunction = 24;
        std::strcpy(key.m_Names[1], name);
        return m_pRx->SendInterMapSurfaceCommand(&key);
    }

    // The names of the console's scenes in list order, as the program reads the list.
    std::vector<std::string> SceneNames()
    {
        auto list = std::make_unique<tqMixerNS::ZSMixerParamScenesList>(tqMixerNS::eMixerParamType_ScenesList);
        EXPECT_EQ(m_pRx->GetMixerParam(list.get()), 0);
        std::vector<std::string> names;
        for (uint32_t i = 0; i < list->GetNumScenes(); ++i)
            names.push_back(list->m_Scenes[i].m_Name.c_str());
        return names;
    }

    // A connection the fixtures' patch can make: the fourth input channel's first input from Stage
    // B's fifth input.
    static ZSDeviceChannelAssignmentPair FourthChannelFromStageBIn5()
    {
        ZSDeviceChannelAssignmentPair pair;
        pair.source.track = tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_DeviceInput, 1);
        pair.source.channel = 4;
        pair.destination.track = tqMixerNS::ZSTrackID(0, 3);
        pair.destination.bank = 0;
        pair.destination.channel = 0;
        pair.state = 1;
        return pair;
    }

    // The console's routing: records written (assigned, or removed) through the engine link, and
    // the whole routing read back in the program's two passes (count, then fill).
    int WriteRouting(const std::vector<ZSDeviceChannelAssignmentPair>& records, bool assign = true)
    {
        tqMixerNS::ZSMixerAssignmentsBatch batch(static_cast<uint32_t>(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i)
            batch.m_pAssignments[i] = records[i];
        batch.m_NumAssignments = static_cast<uint32_t>(records.size());
        batch.m_bAssign = assign ? 1 : 0;
        return m_pRx->SetMixerAssignments(&batch);
    }
    std::vector<ZSDeviceChannelAssignmentPair> ReadRouting()
    {
        tqMixerNS::ZSMixerAssignmentsBatch batch(0);
        EXPECT_EQ(m_pRx->GetMixerAssignments(&batch), 0);
        batch.Init(batch.m_NumAssignments);
        EXPECT_EQ(m_pRx->GetMixerAssignments(&batch), 0);
        return std::vector<ZSDeviceChannelAssignmentPair>(batch.m_pAssignments,
                                                          batch.m_pAssignments + batch.FilledCount());
    }
    // Byte for byte: the records are packed.
    static bool SameRouting(const std::vector<ZSDeviceChannelAssignmentPair>& a,
                            const std::vector<ZSDeviceChannelAssignmentPair>& b)
    {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
    }

    ZCSimTestApi* m_pApi = nullptr;
    ZCRecordingClient m_Client;
    std::unique_ptr<ZSMixerAppInitInfo> m_pInfo;
    void* m_pEngineHandle = nullptr;
    ZCRx_App* m_pRx = nullptr;
    std::string m_Home;
    int m_BaselineThreads = 0;
};

// The same with the engine started before each test.
class ZCSimConsoleRunningTest : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    }
};
