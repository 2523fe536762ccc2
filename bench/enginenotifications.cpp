// The engine notification road under a flood: parameter notifications from the simulated console's
// thread through the main window to a shown tab page (a deep copy per notification, posted as a
// custom event and handled on the GUI thread), against bare QCoreApplication::postEvent of an empty
// event from another thread to a counting object, the limit. Each run reports the worst latency
// from the main window's entry to the page and the longest single pass of the GUI event loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ratioreporter.h"
#include "simenginemodule.h"
#include "zcenginelink.h"
#include "zcgeneraltabpage.h"
#include "zcguicustomevent.h"
#include "zcmixerappmainwnd.h"
#include "zcnotificationroad.h"
#include "zcrx_app.h"
#include "zemixerparamtype.h"
#include "zsmixerappinitinfo.h"

namespace {
// Size of one flood, handed to the three benchmarks as range(0). With Iterations(5), one run of a
// benchmark sends 5 x 100,000 = 500,000 items.
constexpr int kFlood = 100000;
using Clock = std::chrono::steady_clock;

// Read from the steady clock, so a stamp taken on one thread can be subtracted from a time read on
// another, and a change of the wall clock does not disturb the difference.
int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The notification road of the main window, stamping the moment each notification enters it.
class StampingRoad : public ZCNotificationRoad
{
public:
    explicit StampingRoad(ZCMixerAppMainWnd& wnd) : ZCNotificationRoad(wnd) {}
    // Runs on the thread that notifies. The stamp is written before the notification is passed on;
    // the other way round, the page could look up its slot while it still held 0.
    int NotifySurface(const ZSNotificationWrapper* notification) override
    {
        // The count is loaded here and stored below as two steps, so only one thread at a time may
        // notify; two at once would take the same slot.
        const int64_t seq = m_Entered.load(std::memory_order_relaxed);
        // Notifications beyond the prepared slots are counted but not stamped. The time-code
        // benchmark relies on this: it leaves the vector empty.
        if (seq < static_cast<int64_t>(m_Stamps.size()))
            m_Stamps[static_cast<std::size_t>(seq)] = Now();
        m_Entered.store(seq + 1, std::memory_order_release);
        return ZCNotificationRoad::NotifySurface(notification);
    }
    std::vector<int64_t> m_Stamps;
    std::atomic<int64_t> m_Entered{0};
};

// A shown page that counts the device-name events it receives and their latency.
class CountingPage : public ZCGeneralTabPage
{
public:
    CountingPage() : ZCGeneralTabPage(QStringLiteral("SETUP"), eSurfaceView_Setup) {}
    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo*, int) override { return 0; }
    void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct*, int) override {}
    // Must be set before the first device-name event, as customEvent uses it unchecked.
    StampingRoad* m_pRoad = nullptr;
    int64_t m_Received = 0;
    int64_t m_WorstLatencyNs = 0;

protected:
    // Does not call the base class, so the measured road ends at the page's door and no page work
    // is timed.
    void customEvent(QEvent* event) override
    {
        const ZCGUICustomEvent* e = ZCGUICustomEvent::FromEvent(event);
        if (!e)
            return;
        if (e->GetEventKind() != ZCGUICustomEvent::eKindDeviceName || !e->GetMixerBasicStruct())
            return;
        // The n-th event received is paired with the n-th stamp, which holds while events keep
        // their order and nothing but the flood enters the road. A stray notification of another
        // kind would take a stamp and shift the pairs after it.
        const std::size_t i = static_cast<std::size_t>(m_Received++);
        if (i < m_pRoad->m_Stamps.size())
            m_WorstLatencyNs = std::max(m_WorstLatencyNs, Now() - m_pRoad->m_Stamps[i]);
    }
};

// Receives the bare events and their latency from the post.
class CountingObject : public QObject
{
public:
    int64_t m_Received = 0;
    int64_t m_WorstLatencyNs = 0;
    // Sized before the posting thread starts. That thread fills slot i before it posts event i, so
    // the GUI thread finds the stamp in place when the event arrives.
    std::vector<int64_t> m_Stamps;

protected:
    void customEvent(QEvent*) override
    {
        const std::size_t i = static_cast<std::size_t>(m_Received++);
        if (i < m_Stamps.size())
            m_WorstLatencyNs = std::max(m_WorstLatencyNs, Now() - m_Stamps[i]);
    }
};

// Runs the GUI loop until `done`, one pass at a time; the longest pass in nanoseconds.
template <class Done>
int64_t PumpUntil(Done done, bool& timedOut)
{
    int64_t longest = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    timedOut = false;
    while (!done())
    {
        const int64_t start = Now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, Now() - start);
        if (Clock::now() > deadline)
        {
            timedOut = true;
            break;
        }
    }
    return longest;
}

// Filled step by step by StartEngine and taken down by StopEngine, which tests the handle, the
// application pointer and the home before using them, since a start can end early.
struct Engine
{
    void* m_Handle = nullptr;
    ZCRx_App* m_pRx = nullptr;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
    std::string m_Home;
};
Engine g_Engine;
ZCMixerAppMainWnd* g_pWnd = nullptr;
StampingRoad* g_pRoad = nullptr;
CountingPage* g_pPage = nullptr;

int AnswerZero()
{
    return 0;
}

// The limit the road is compared with: a second thread posts while this one pumps, so posting and
// handling overlap as they do in a real flood.
void BM_BarePostEvent(benchmark::State& state)
{
    const int64_t n = state.range(0);
    CountingObject receiver;
    int64_t worstPass = 0;
    int64_t worstLatency = 0;
    int64_t elapsed = 0;
    for (auto _ : state)
    {
        receiver.m_Stamps.assign(static_cast<std::size_t>(n), 0);
        receiver.m_Received = 0;
        receiver.m_WorstLatencyNs = 0;
        const int64_t start = Now();
        std::thread poster([&receiver, n] {
            for (int64_t i = 0; i < n; ++i)
            {
                receiver.m_Stamps[static_cast<std::size_t>(i)] = Now();
                // Qt owns the event once it is posted and deletes it after delivery. A type from
                // QEvent::User upwards is what QObject hands to customEvent.
                QCoreApplication::postEvent(&receiver, new QEvent(static_cast<QEvent::Type>(QEvent::User + 1)));
            }
        });
        bool timedOut = false;
        worstPass = std::max(worstPass, PumpUntil([&] { return receiver.m_Received >= n; }, timedOut));
        // Joined on a timeout too, because the thread still writes to the receiver's stamps and
        // posts to it.
        poster.join();
        elapsed += Now() - start;
        worstLatency = std::max(worstLatency, receiver.m_WorstLatencyNs);
        if (timedOut)
        {
            state.SkipWithError("the events did not arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["worst_gui_pass_ms"] = static_cast<double>(worstPass) / 1e6;
    state.counters["worst_latency_ms"] = static_cast<double>(worstLatency) / 1e6;
    // Items over the summed nanoseconds: 500,000 events in 500,000,000 ns give 1,000,000 per
    // second. main compares the benchmarks by this counter.
    if (elapsed > 0)
        state.counters["per_s"] = static_cast<double>(state.iterations() * n) * 1e9 / static_cast<double>(elapsed);
}
BENCHMARK(BM_BarePostEvent)->Arg(kFlood)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RoadToPage(benchmark::State& state)
{
    const int64_t n = state.range(0);
    ZCSimTestApi* api = ZCSimEngineModule::Get().Api();
    int64_t worstPass = 0;
    int64_t worstLatency = 0;
    int64_t elapsed = 0;
    for (auto _ : state)
    {
        const int64_t start = Now();
        // Stamps and counts are reset before the flood is asked for, since the console's thread
        // may enter the road at once and the pairing must begin at slot 0.
        g_pRoad->m_Stamps.assign(static_cast<std::size_t>(n), 0);
        g_pRoad->m_Entered.store(0);
        g_pPage->m_Received = 0;
        g_pPage->m_WorstLatencyNs = 0;
        api->FloodParams(tqMixerNS::eMixerParamType_SysInvVNDeviceName, static_cast<int>(n));
        bool timedOut = false;
        worstPass = std::max(worstPass, PumpUntil([&] { return g_pPage->m_Received >= n; }, timedOut));
        // After a timeout the flush is not tried. A failed round leaves here, before its time and
        // latency are added.
        if (timedOut || !api->Flush(std::chrono::seconds(60)))
        {
            state.SkipWithError("the notifications did not reach the page");
            break;
        }
        elapsed += Now() - start;
        worstLatency = std::max(worstLatency, g_pPage->m_WorstLatencyNs);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["worst_latency_ms"] = static_cast<double>(worstLatency) / 1e6;
    if (elapsed > 0)
        state.counters["per_s"] = static_cast<double>(state.iterations() * n) * 1e9 / static_cast<double>(elapsed);
    state.counters["worst_gui_pass_ms"] = static_cast<double>(worstPass) / 1e6;
}
BENCHMARK(BM_RoadToPage)->Arg(kFlood)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same flood of time-code notifications, which the road coalesces: only the newest time code
// waiting is shown. Items per second from the console's thread until the GUI thread is idle again.
void BM_RoadTimeCodeFlood(benchmark::State& state)
{
    const int64_t n = state.range(0);
    ZCSimTestApi* api = ZCSimEngineModule::Get().Api();
    api->NotifyParam(tqMixerNS::eMixerParamType_MIDITimeCodeSetting, 1);
    api->Flush(std::chrono::seconds(10));
    // Works off the setting's own events before the counter is connected, so they are not counted
    // as shown.
    QCoreApplication::sendPostedEvents();
    int64_t shown = 0;
    QObject counter;
    // The counter object is the connection's context: it is destroyed before `shown` when the
    // function ends, and the connection goes with it.
    QObject::connect(&g_pWnd->GetEvents(), &ZCMainWndEvents::midiTimeCodeChanged, &counter,
                     [&shown](QString) { ++shown; });
    int64_t worstPass = 0;
    for (auto _ : state)
    {
        g_pRoad->m_Stamps.clear();
        api->FloodParams(tqMixerNS::eMixerParamType_MIDITimeCode, static_cast<int>(n));
        bool timedOut = false;
        // Coalescing means fewer than n events may come out, so the end is judged at the road's
        // entry: n notifications in, and the console reporting itself flushed without waiting.
        worstPass = std::max(
            worstPass,
            PumpUntil([&] { return g_pRoad->m_Entered.load() >= n && api->Flush(std::chrono::milliseconds(0)); },
                      timedOut));
        // The last time code may still be queued when the pump stops; it is delivered here so that
        // it counts for this flood.
        QCoreApplication::sendPostedEvents();
        g_pRoad->m_Entered.store(0);
        if (timedOut)
        {
            state.SkipWithError("the notifications did not arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    // Ten signals over five floods would give 2; the closer to 1, the more was coalesced.
    state.counters["shown_per_flood"] = static_cast<double>(shown) / static_cast<double>(state.iterations());
    state.counters["worst_gui_pass_ms"] = static_cast<double>(worstPass) / 1e6;
}
BENCHMARK(BM_RoadTimeCodeFlood)->Arg(kFlood)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

bool StartEngine()
{
    // A writable array, because mkdtemp replaces the X's in place.
    char home[] = "/tmp/kq4-bench-road-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return false;
    g_Engine.m_Home = home;
    // The environment is changed before the module is fetched and the window made, so that
    // whatever they look up there already points into the temporary home.
    setenv("HOME", home, 1);
    setenv("XDG_DATA_HOME", (g_Engine.m_Home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_Engine.m_Home + "/config").c_str(), 1);
    setenv("PUBLIC", (g_Engine.m_Home + "/public").c_str(), 1);
    setenv("TMPDIR", home, 1);
    ZCSimEngineModule& module = ZCSimEngineModule::Get();
    if (!module.IsLoaded())
    {
        std::fprintf(stderr, "engine module: %s\n", module.Error().c_str());
        return false;
    }
    g_pWnd = new ZCMixerAppMainWnd(1280, 753, ZSStartupOptions());
    g_pRoad = new StampingRoad(*g_pWnd);
    g_pPage = new CountingPage();
    g_pPage->m_pRoad = g_pRoad;
    g_pPage->SetShown(true);
    g_pWnd->AddTabPage(g_pPage);
    ZSMixerAppInitInfo info;
    if (module.Init()(&info, "Modules\\SurfaceDriver_App.dll", "KQ4", "", 0, nullptr, &g_Engine.m_Handle, &AnswerZero,
                      nullptr) != 0)
        return false;
    g_Engine.m_pRx = ZCRx_App::GetInstance();
    // What the console says at start goes nowhere; then the window receives.
    module.Api()->Flush(std::chrono::seconds(10));
    g_Engine.m_pLink = std::make_unique<ZCRxEngineLink>(*g_Engine.m_pRx);
    g_pWnd->SetEngineLink(g_Engine.m_pLink.get());
    // Done last: from here the console's thread can call the road, which needs the window, the
    // page and the link in place.
    ZCRx_App::SetNotificationClient(g_pRoad);
    return true;
}

// Takes things down in order of use: notifications are cut off first, then the console stops, the
// window lets go of the link before it is destroyed, and the application object that the link
// refers to is released after it.
void StopEngine()
{
    ZCRx_App::SetNotificationClient(nullptr);
    if (g_Engine.m_Handle)
        ZCSimEngineModule::Get().UnInit()(g_Engine.m_Handle);
    g_pWnd->SetEngineLink(nullptr);
    g_Engine.m_pLink.reset();
    if (g_Engine.m_pRx)
        g_Engine.m_pRx->Release();
    // Events still queued are delivered while the page and the window exist.
    QCoreApplication::sendPostedEvents();
    delete g_pPage;
    // The road was built on a reference to the window, so it goes first.
    delete g_pRoad;
    delete g_pWnd;
    const std::string remove = "rm -rf '" + g_Engine.m_Home + "'";
    if (!g_Engine.m_Home.empty() && std::system(remove.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", g_Engine.m_Home.c_str());
}
}  // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform the caller has chosen. It has to come before
    // QApplication, which reads the variable when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!StartEngine())
    {
        std::fprintf(stderr, "the simulated console did not start\n");
        StopEngine();
        return 1;
    }
    ZCRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Names the counter to compare, so the medians and the ratio use the hand-measured rate and
    // not the benchmark's time per iteration.
    const ZCRatioReporter::ZSMeasure rate{"per_s"};
    const double road = reporter.Median("BM_RoadToPage", rate);
    const double bare = reporter.Median("BM_BarePostEvent", rate);
    if (road > 0 && bare > 0)
        std::printf("road to a page: %.0f notifications/s; bare postEvent: %.0f events/s (medians)\n", road, bare);
    reporter.PrintRatio("road/bare", "BM_RoadToPage", "BM_BarePostEvent", "the bare rate's order", rate);
    // Deletes the window and the page while the QApplication still exists, as Qt requires of
    // widgets.
    StopEngine();
    benchmark::Shutdown();
    return 0;
}
