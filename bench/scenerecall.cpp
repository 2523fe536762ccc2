// The first recall of a show-sized session, as the window lives it: the product's main window over
// the simulated console (its default fixture, whose first scene holds none of the session's controls),
// on its SHOW page, a session of 511 tracks of 256 named controls opened as the window opens a session
// (the console's load command off the GUI thread), and the first scene recalled as the page's RECALL
// button recalls it (the command sent on the GUI thread). The first recall takes each of the session's
// 130,816 controls back to its untouched value, and the console tells the window of each; the next
// recall of the same scene changes nothing. Each case runs until the console has delivered all it
// told and the window has handled it, against the session's own open, the limit.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "benchconsole.h"
#include "itopbar.h"
#include "ratioreporter.h"
#include "simsurfacedriver.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcshowtab.h"
#include "zcwndonconsole.h"
#include "zemixercommandtype.h"
#include "zsmixercommand.h"

namespace {

// As bench_statewrites writes it: the largest session whose current state the console keeps.
constexpr int kTracks = 511;
constexpr int kControlsPerTrack = 256;
constexpr int kRecalledScene = 0;  // the fixture's first scene

ZCRx_App* g_pRx = nullptr;
ZCSimTestApi* g_pApi = nullptr;
std::string g_Session;
std::string g_Text;  // the session's bytes

using ZTClock = std::chrono::steady_clock;

double Ms(ZTClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The heap's bytes in use, in MB.
double HeapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// While it lives: the most the heap held above what it held at the start, sampled every millisecond,
// and how long the GUI thread went at the most without serving a timer of 1 ms, that is, how long a
// click given meanwhile waited before the window could take it.
class ZCWatch
{
public:
    ZCWatch() : m_HeapBefore(HeapMb()), m_HeapMost(m_HeapBefore)
    {
        m_Sampler = std::thread([this] {
            while (!m_bDone)
            {
                const double now = HeapMb();
                if (now > m_HeapMost)
                    m_HeapMost = now;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        m_Last = ZTClock::now();
        m_Tick.setInterval(1);
        QObject::connect(&m_Tick, &QTimer::timeout, [this] {
            const ZTClock::time_point now = ZTClock::now();
            m_Longest = std::max(m_Longest, now - m_Last);
            m_Last = now;
        });
        m_Tick.start();
    }
    ~ZCWatch()
    {
        m_bDone = true;
        m_Sampler.join();
    }
    // The gap still open counts as well.
    double LongestMs() const { return Ms(std::max(m_Longest, ZTClock::now() - m_Last)); }
    double HeapPeakMb() const { return m_HeapMost - m_HeapBefore; }

private:
    double m_HeapBefore;
    std::atomic<double> m_HeapMost;
    std::atomic<bool> m_bDone{false};
    std::thread m_Sampler;
    QTimer m_Tick;
    ZTClock::time_point m_Last;
    ZTClock::duration m_Longest{};
};

// Serves the GUI thread until the console has nothing left to deliver and the window has handled
// all it was given: the notification queue empty before and after a round of the GUI's posted
// events, with nothing delivered in between. False after a minute.
bool Settle()
{
    QElapsedTimer bound;
    bound.start();
    while (bound.elapsed() < 60000)
    {
        const ZSSimNotificationStats before = g_pApi->Notifications();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
        const ZSSimNotificationStats after = g_pApi->Notifications();
        if (before.m_Pending == 0 && after.m_Pending == 0 && after.m_Delivered == before.m_Delivered &&
            SimSurfaceDriver_WaitQueueIdle(std::chrono::milliseconds(0)))
            return true;
    }
    return false;
}

// Also the writers: the current state the case left, outside the time of the next case.
bool SettleAll()
{
    return Settle() && g_pApi->Flush(std::chrono::minutes(1)) && Settle();
}

struct ZSWindow
{
    ZCMixerGUIBuilder_KQ4 m_Builder;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
    QPointer<ZCMixerAppMainWnd> m_pWindow;

    bool Open()
    {
        m_pWindow = OpenMainWindowOnConsole(*g_pRx, m_Builder, m_pLink);
        if (!m_pWindow || !SettleAll())
            return false;
        ZCShowTab* show = m_pWindow->Services().GetShowTab();
        return show != nullptr && m_pWindow->Services().GetTopBar()->SelectTabPage(show->GetTabId()) && SettleAll();
    }
    ~ZSWindow()
    {
        ZCRx_App::SetNotificationClient(nullptr);
        if (m_pWindow)
        {
            m_pWindow->SetEngineLink(nullptr);
            delete m_pWindow.data();
        }
        QCoreApplication::processEvents();
    }
};
ZSWindow* g_pWindow = nullptr;

// The session opened as the window opens one: the load command on a thread of its own while the GUI
// thread serves its events. The time runs until the window has handled what the open told it.
bool OpenSession()
{
    auto load = std::make_shared<tqMixerNS::ZSMixerLoadSessionCommand>(tqMixerNS::eMixerCommandType_LoadSession, true);
    load->SetPath(g_Session.c_str());
    std::atomic<bool> done{false};
    int result = -1;
    ZCMixerAppMainWnd* window = g_pWindow->m_pWindow;
    std::thread work([&] {
        const int sent = window->Services().SendMixerCommand(load.get());
        result = sent != 0 ? sent : load->m_Result;
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    work.join();
    return result == 0 && Settle();
}

// The scene recalled as the SHOW page's RECALL button recalls it; `command_ms` is the command's own
// time on the GUI thread.
bool Recall(double& commandMs)
{
    const ZTClock::time_point start = ZTClock::now();
    g_pWindow->m_pWindow->Services().RecallScene(kRecalledScene);
    commandMs = Ms(ZTClock::now() - start);
    return Settle();
}

// What every case reports: the longest the window could not take a click, the command's own time on
// the GUI thread (the recalls), and the heap's peak above where it started.
void Report(benchmark::State& state, double longest, double command, double heap)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["longest_wait_ms"] = longest / n;
    state.counters["command_ms"] = command / n;
    state.counters["heap_peak_MB"] = heap / n;
}

// Each open starts from the untouched console of the recalled scene, as the program's start does.
bool ToScene()
{
    double ignored = 0;
    return Recall(ignored) && SettleAll();
}

// The session file replaced by a copy of itself: the console keeps the last file it read while the
// file stays the same, and the open a user makes reads it.
bool WriteSession()
{
    const std::string written = g_Session + ".new";
    {
        std::ofstream out(written, std::ios::binary);
        out << g_Text;
        if (!out)
            return false;
    }
    return std::rename(written.c_str(), g_Session.c_str()) == 0;
}

void BM_OpenSession(benchmark::State& state)
{
    double longest = 0, heap = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!ToScene() || !WriteSession())
            return state.SkipWithError("the scene was not recalled, or the session not written");
        state.ResumeTiming();
        {
            ZCWatch watch;
            if (!OpenSession())
                return state.SkipWithError("the session did not open");
            longest += watch.LongestMs();
            heap += watch.HeapPeakMb();
        }
        state.PauseTiming();
        if (!SettleAll())
            return state.SkipWithError("the console did not settle");
        state.ResumeTiming();
    }
    Report(state, longest, 0, heap);
}
BENCHMARK(BM_OpenSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The scene recalled after the open (first) or once more after that (next).
void RecallCase(benchmark::State& state, bool first)
{
    double longest = 0, command = 0, heap = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        double ignored = 0;
        if (!ToScene() || !OpenSession() || !SettleAll() || (!first && !(Recall(ignored) && SettleAll())))
            return state.SkipWithError("the session did not open, or the scene was not recalled");
        state.ResumeTiming();
        {
            ZCWatch watch;
            double ms = 0;
            if (!Recall(ms))
                return state.SkipWithError("the window did not settle after the recall");
            command += ms;
            longest += watch.LongestMs();
            heap += watch.HeapPeakMb();
        }
        state.PauseTiming();
        if (!SettleAll())
            return state.SkipWithError("the console did not settle");
        state.ResumeTiming();
    }
    Report(state, longest, command, heap);
}

void BM_FirstRecall(benchmark::State& state)
{
    RecallCase(state, true);
}
BENCHMARK(BM_FirstRecall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_NextRecall(benchmark::State& state)
{
    RecallCase(state, false);
}
BENCHMARK(BM_NextRecall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// As bench_statewrites writes it.
std::string SessionText()
{
    std::ostringstream out;
    out << "qrv: 2\nproduct: KQ4\ncontrols:\n";
    for (int track = 0; track < kTracks; ++track)
        for (int control = 0; control < kControlsPerTrack; ++control)
            out << "- [0, " << track << ", 8, " << control << ", -1, -1, 0.5, \"Input " << track << "." << control
                << "\"]\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    return RunWithBenchConsole(argc, argv, "scenerecall", nullptr, [&](ZCRx_App& rx) {
        g_pRx = &rx;
        g_pApi = ZCSimEngineModule::Get().Api();
        g_Session = std::string(getenv("HOME")) + "/Largest.qrv";
        g_Text = SessionText();
        if (!WriteSession())
            return std::fprintf(stderr, "cannot write %s\n", g_Session.c_str()), 1;
        if (rx.PerformStartup(false, "") != 0)
            return std::fprintf(stderr, "the console did not start up\n"), 1;
        ZSWindow window;
        g_pWindow = &window;
        if (!window.Open())
            return std::fprintf(stderr, "the window did not open on SHOW\n"), 1;
        benchmark::Initialize(&argc, argv);
        ZCRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintRatio("the first recall against the session's open", "BM_FirstRecall", "BM_OpenSession",
                            "at most 1");
        reporter.PrintRatio("the next recall against the session's open", "BM_NextRecall", "BM_OpenSession",
                            "well under 1");
        for (const char* name : {"BM_OpenSession", "BM_FirstRecall", "BM_NextRecall"})
        {
            const double longest = reporter.Median(name, ZSRatioMeasure{"longest_wait_ms"});
            if (longest >= 0)
                std::printf("%s: the window could not take a click for at most %.1f ms (median)\n", name, longest);
        }
        benchmark::Shutdown();
        g_pWindow = nullptr;
        return 0;
    });
}
