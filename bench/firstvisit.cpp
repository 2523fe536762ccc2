// The first visit of the SETUP and SHOW tabs: the product's main window, built by its builder over the
// simulated console (its default fixture) and shown, selects the tab as the top bar does once the
// console has answered the tab button, and the time runs until the page has painted. A page waits
// for its first show to be styled and to make its inventory tiles, so the first visit carries that
// work; a later visit of the same page (after another tab) is the limit. Every iteration of a first
// visit opens a window of its own, outside the time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "benchconsole.h"
#include "itopbar.h"
#include "ratioreporter.h"
#include "zcgeneraltabpage.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcsetuptab.h"
#include "zcshowtab.h"
#include "zcwndonconsole.h"

namespace {

ZCRx_App* g_pRx = nullptr;

// Notes the first paint of the page or of anything in it.
class ZCPaintWatch : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_bPainted = true;
        return QObject::eventFilter(watched, event);
    }
    bool m_bPainted = false;
};

// Selects the tab and runs the GUI loop until the page has painted (at most 10 s); false when it
// did not.
bool VisitAndWaitForPaint(ZCMixerAppMainWnd& window, ZCGeneralTabPage& page)
{
    ZCPaintWatch watch;
    page.installEventFilter(&watch);
    const bool selected = window.Services().GetTopBar()->SelectTabPage(page.GetTabId());
    QElapsedTimer bound;
    bound.start();
    while (selected && !watch.m_bPainted && bound.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    page.removeEventFilter(&watch);
    return watch.m_bPainted;
}

ZCGeneralTabPage* Page(ZCMixerAppMainWnd& window, bool setup)
{
    return setup ? static_cast<ZCGeneralTabPage*>(window.Services().GetSetupTab())
                 : static_cast<ZCGeneralTabPage*>(window.Services().GetShowTab());
}

struct ZSOpenWindow
{
    ZCMixerGUIBuilder_KQ4 m_Builder;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
    QPointer<ZCMixerAppMainWnd> m_pWindow;

    bool Open()
    {
        m_pWindow = OpenMainWindowOnConsole(*g_pRx, m_Builder, m_pLink);
        // The start's own work (its queued events, its deferred steps) is done before the visit.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return m_pWindow != nullptr;
    }
    ~ZSOpenWindow()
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

void BM_FirstVisit(benchmark::State& state)
{
    const bool setup = state.range(0) != 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto open = std::make_unique<ZSOpenWindow>();
        if (!open->Open())
        {
            state.SkipWithError("the window did not open");
            return;
        }
        ZCGeneralTabPage* page = Page(*open->m_pWindow, setup);
        state.ResumeTiming();
        if (!page || !VisitAndWaitForPaint(*open->m_pWindow, *page))
        {
            state.SkipWithError("the page did not paint");
            return;
        }
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
}

// The same page visited again after the other one: styled and made already.
void BM_LaterVisit(benchmark::State& state)
{
    const bool setup = state.range(0) != 0;
    ZSOpenWindow open;
    if (!open.Open())
    {
        state.SkipWithError("the window did not open");
        return;
    }
    ZCGeneralTabPage* page = Page(*open.m_pWindow, setup);
    ZCGeneralTabPage* first = Page(*open.m_pWindow, !setup);
    if (!page || !first || !VisitAndWaitForPaint(*open.m_pWindow, *page))
    {
        state.SkipWithError("the page did not paint");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        const bool back = VisitAndWaitForPaint(*open.m_pWindow, *first);
        state.ResumeTiming();
        if (!back || !VisitAndWaitForPaint(*open.m_pWindow, *page))
        {
            state.SkipWithError("the page did not paint");
            return;
        }
    }
}

// 1: SETUP, 0: SHOW. Each first visit opens a window of its own, so few iterations.
BENCHMARK(BM_FirstVisit)->ArgName("setup")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LaterVisit)
    ->ArgName("setup")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    return RunWithBenchConsole(argc, argv, "firstvisit", nullptr, [&](ZCRx_App& rx) {
        g_pRx = &rx;
        benchmark::Initialize(&argc, argv);
        ZCRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (const char* tab : {"setup:1", "setup:0"})
        {
            const std::string first = std::string("BM_FirstVisit/") + tab;
            const double ms = reporter.Median(first);
            if (ms > 0)
                std::printf("first visit of %s: %.1f ms (median; aim: within 100 ms on a quiet machine)\n",
                            tab[6] == '1' ? "SETUP" : "SHOW", ms);
            reporter.PrintRatio("first visit against a later one", first, std::string("BM_LaterVisit/") + tab,
                                "none: the later visit is the floor");
        }
        benchmark::Shutdown();
        return 0;
    });
}
