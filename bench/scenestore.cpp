// The scenes of a show: the console's start with 200 scenes of a 20,000-control console against a
// start with none, and the recall of a scene of 20,000 controls and of the largest scene against
// the open of a session of the same controls.
//
// The starts run the whole console module as the program starts it (initialisation, the start-up
// that reads the current state, the scene list and the presets, the notifications that follow, and
// the stop). The recalls and opens run in this process on the console's scene and session parts,
// each into a console that holds the other of two variants of every control, so each one changes
// every control: a recall reads the scene's snapshot file, as a recall after a start does.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ratioreporter.h"
#include "simconsoleapi.h"
#include "simenginemodule.h"
#include "zcnullappclient.h"
#include "zcrx_app.h"
#include "zcsimassignments.h"
#include "zcsimscenes.h"
#include "zcsimscenesfile.h"
#include "zcsimsessions.h"
#include "zcsimstores.h"
#include "zemixercommandtype.h"
#include "zsmixerappinitinfo.h"
#include "zsmixercommand.h"

namespace {

constexpr std::size_t kShowControls = 20000;
constexpr int kShowScenes = 200;

std::string g_Root;

int AnswerZero()
{
    return 0;
}

// Control i of a console of `count` controls: 512 tracks of 256 at most, as the largest session.
ZCSimControlStore::ZTKey ControlOf(std::size_t i)
{
    return {0, static_cast<int32_t>(i / 256), static_cast<int32_t>(i % 256), -1, -1, 3};
}

ZSSimSnapshot SnapshotOf(std::size_t count, int variant)
{
    ZSSimSnapshot snapshot;
    snapshot.m_bHoldsRouting = true;
    for (std::size_t i = 0; i < count; ++i)
        snapshot.m_Controls.emplace_hint(
            snapshot.m_Controls.end(), ControlOf(i),
            ZCSimControlStore::ZSEntry{static_cast<double>(i % 1000) / 997.0 + variant,
                                       i % 256 == 0 ? "Track " + std::to_string(i / 256) : std::string()});
    return snapshot;
}

std::string Fixture(const std::string& stateFile)
{
    return "fixture: 1\nmixer: {config_index: 2}\nscenes:\n  state_file: \"" + stateFile + "\"\n";
}

// ---- the start ----

std::string g_WithScenes;
std::string g_WithoutScenes;

bool StartConsole(const std::string& stateFile)
{
    ZCSimEngineModule& module = ZCSimEngineModule::Get();
    static ZCNullAppClient client;
    module.Api()->ResetForTest();
    module.Api()->UseFixtureText(Fixture(stateFile));
    ZCRx_App::SetNotificationClient(&client);
    ZSMixerAppInitInfo info;
    void* handle = nullptr;
    if (module.Init()(&info, "Modules\\SurfaceDriver_App.dll", "KQ4", "", 0, nullptr, &handle, &AnswerZero, nullptr) !=
        0)
        return false;
    ZCRx_App* rx = ZCRx_App::GetInstance();
    const bool started = rx->PerformStartup(false, "") == 0 && module.Api()->Flush(std::chrono::seconds(60));
    module.UnInit()(handle);
    rx->Release();
    ZCRx_App::SetNotificationClient(nullptr);
    return started;
}

void StartCase(benchmark::State& state, const std::string& stateFile)
{
    for (auto _ : state)
        if (!StartConsole(stateFile))
            return state.SkipWithError("the console did not start");
}

void BM_StartWith200Scenes(benchmark::State& state)
{
    StartCase(state, g_WithScenes);
}
BENCHMARK(BM_StartWith200Scenes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartWithoutScenes(benchmark::State& state)
{
    StartCase(state, g_WithoutScenes);
}
BENCHMARK(BM_StartWithoutScenes)->Unit(benchmark::kMillisecond)->UseRealTime();

// What of the start the scenes take: the list read (the snapshots stay on the disk).
void BM_ReadSceneList(benchmark::State& state)
{
    for (auto _ : state)
    {
        ZSSimSceneState scenes;
        std::vector<std::string> errors;
        if (ZCSimScenesFile::Load(g_WithScenes, scenes, errors) != 0 || scenes.m_Scenes.size() != kShowScenes)
            return state.SkipWithError("the list was not read");
    }
}
BENCHMARK(BM_ReadSceneList)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- recall and open ----

struct ZSConsole
{
    std::string m_StateFile;
    ZSSimSceneState m_Written;  // two scenes, each a variant of every control, on the disk
    std::string m_Sessions[2];  // session files of the same two variants
};
ZSConsole g_Show;
ZSConsole g_Largest;

bool Prepare(ZSConsole& console, const std::string& name, std::size_t count)
{
    console.m_StateFile = g_Root + "/" + name + "/scenes.yaml";
    std::error_code made;
    std::filesystem::create_directories(g_Root + "/" + name, made);
    ZSSimScenesWrite write;
    for (int variant = 0; variant < 2; ++variant)
    {
        ZSSimScene scene;
        scene.m_Name = "Variant " + std::to_string(variant);
        scene.m_pSnapshot = ZSSimSnapshotSlot::Make(SnapshotOf(count, variant));
        write.m_Slots.emplace_back(scene.m_pSnapshot, scene.m_pSnapshot->m_pData);
        write.m_State.m_Scenes.push_back(scene);

        ZSSimSessionFile session;
        session.m_Inputs = 64;
        session.m_bHasRouting = true;
        for (const auto& kv : scene.m_pSnapshot->m_pData->m_Controls)
            session.m_Controls.push_back(kv);
        std::string text;
        std::string error;
        console.m_Sessions[variant] = g_Root + "/" + name + "/Variant" + std::to_string(variant) + ".qrv";
        if (ZCSimSessions::RenderBounded(session, text, error) != 0 ||
            ZCSimSessions::WriteFileAtomic(console.m_Sessions[variant], text, error) != 0)
            return std::fprintf(stderr, "%s\n", error.c_str()), false;
    }
    std::string error;
    if (ZCSimScenesFile::Save(console.m_StateFile, write, error) != 0)
        return std::fprintf(stderr, "%s\n", error.c_str()), false;
    // What a start reads: the list, every snapshot only on the disk.
    std::vector<std::string> errors;
    return ZCSimScenesFile::Load(console.m_StateFile, console.m_Written, errors) == 0;
}

void Fill(ZCSimControlStore& controls, const ZSSimSnapshot& snapshot)
{
    controls.Clear();
    for (const auto& kv : snapshot.m_Controls)
        controls.Put(kv.first, kv.second);
}

void RecallCase(benchmark::State& state, const ZSConsole& console, std::size_t count)
{
    ZCSimScenes scenes;
    scenes.SetSnapshotReader([&console](const std::string& id, ZSSimSnapshot& snapshot, std::string& why) {
        return ZCSimScenesFile::ReadSnapshot(ZCSimScenesFile::SnapshotPath(console.m_StateFile, id), snapshot, why);
    });
    ZCSimControlStore controls;
    ZCSimAssignments routing;
    int variant = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        scenes.ReleaseWritten();          // the snapshots on the disk only
        scenes.Reset(console.m_Written);  // and no undo grown
        Fill(controls, SnapshotOf(count, 1 - variant));
        state.ResumeTiming();
        ZSSimSceneEffects effects;
        if (scenes.Recall(variant, controls, routing, effects) != 0 || effects.m_Controls.size() != count)
            return state.SkipWithError(("the scene was not recalled: " + effects.m_Refusal).c_str());
        variant = 1 - variant;
    }
}

void OpenCase(benchmark::State& state, const ZSConsole& console, std::size_t count)
{
    std::string error;
    int variant = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto sessions = std::make_unique<ZCSimSessions>();
        sessions->Start(g_Root + "/sessions", 64);
        ZCSimControlStore controls;
        ZCSimAssignments routing;
        Fill(controls, SnapshotOf(count, 1 - variant));
        // A copy of itself, so that no open finds the file parsed by the one before.
        std::string text;
        ZESimFileRead read = SimFile_Read(console.m_Sessions[variant], ~0ull, "session", text, error);
        if (read != ZESimFileRead::eRead ||
            ZCSimSessions::WriteFileAtomic(console.m_Sessions[variant], text, error) != 0)
            return state.SkipWithError(error.c_str());
        tqMixerNS::ZSMixerLoadSessionCommand load(tqMixerNS::eMixerCommandType_LoadSession, true);
        load.SetPath(console.m_Sessions[variant].c_str());
        state.ResumeTiming();
        int result = 1;
        ZSSimSessionEffects effects;
        sessions->Command(load, controls, routing, result, effects);
        if (result != 0 || controls.All().size() < count)
            return state.SkipWithError("the session did not open");
        state.PauseTiming();
        sessions.reset();
        state.ResumeTiming();
        variant = 1 - variant;
    }
}

void BM_Recall20000(benchmark::State& state)
{
    RecallCase(state, g_Show, kShowControls);
}
BENCHMARK(BM_Recall20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Open20000(benchmark::State& state)
{
    OpenCase(state, g_Show, kShowControls);
}
BENCHMARK(BM_Open20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecallLargest(benchmark::State& state)
{
    RecallCase(state, g_Largest, ZCSimSessions::kMaxMixControls);
}
BENCHMARK(BM_RecallLargest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

void BM_OpenLargest(benchmark::State& state)
{
    OpenCase(state, g_Largest, ZCSimSessions::kMaxMixControls);
}
BENCHMARK(BM_OpenLargest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// The show: 200 scenes, each of its own variant of a 20,000-control console.
bool WriteShow()
{
    g_WithScenes = g_Root + "/show/scenes.yaml";
    g_WithoutScenes = g_Root + "/empty/scenes.yaml";
    ZSSimScenesWrite write;
    for (int s = 0; s < kShowScenes; ++s)
    {
        ZSSimScene scene;
        scene.m_Name = "Cue " + std::to_string(s + 1);
        scene.m_Note = "song " + std::to_string(s / 4 + 1);
        scene.m_RemoteID = s;
        scene.m_pSnapshot = ZSSimSnapshotSlot::Make(SnapshotOf(kShowControls, s));
        write.m_Slots.emplace_back(scene.m_pSnapshot, scene.m_pSnapshot->m_pData);
        write.m_State.m_Scenes.push_back(scene);
    }
    write.m_State.m_Recalled = 0;
    std::string error;
    if (ZCSimScenesFile::Save(g_WithScenes, write, error) != 0)
        return std::fprintf(stderr, "%s\n", error.c_str()), false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/kq4-bench-scenestore-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return std::perror("mkdtemp"), 1;
    g_Root = pattern;
    setenv("HOME", g_Root.c_str(), 1);
    setenv("XDG_DATA_HOME", (g_Root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_Root + "/config").c_str(), 1);
    setenv("PUBLIC", (g_Root + "/public").c_str(), 1);
    if (!ZCSimEngineModule::Get().IsLoaded())
        return std::fprintf(stderr, "%s\n", ZCSimEngineModule::Get().Error().c_str()), 1;
    if (!WriteShow() || !Prepare(g_Show, "show20000", kShowControls) ||
        !Prepare(g_Largest, "largest", ZCSimSessions::kMaxMixControls))
        return 1;
    benchmark::Initialize(&argc, argv);
    ZCRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("the start with 200 scenes of 20,000 controls against one without", "BM_StartWith200Scenes",
                        "BM_StartWithoutScenes", "at most 1.5");
    reporter.PrintRatio("a recall of 20,000 controls against a session open", "BM_Recall20000", "BM_Open20000",
                        "at most 1");
    reporter.PrintRatio("a recall of the largest scene against a session open", "BM_RecallLargest", "BM_OpenLargest",
                        "at most 1");
    benchmark::Shutdown();
    (void)system(("rm -rf '" + g_Root + "'").c_str());
    return 0;
}
