// The top bar's previous and next channel buttons in the running program: its own main road builds
// the window against the simulated console in a fresh home, and a driver that starts with the
// application acts as the user on a virtual X display with real pointer clicks (xdotool). It opens
// the CHANNEL page, clicks next twice and previous once, and after each click sees the console's
// current channel, the channel name in the top bar and the strip the console draws into the CHANNEL
// page (its name band on the channel's colour) follow. The page is grabbed before and after. Every
// wait is bounded; the program exits 0 when all held.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" channelstep_e2e <folder>
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcinlinetextedit.h"
#include "zcmixerappmainwnd.h"
#include "zcqcustompushbutton.h"
#include "zcsimtopbar.h"
#include "zctopbar_kq.h"
#include "zctopbarbtnpanel.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPushButton>

#include <vector>

namespace
{

using e2e::Click;
using e2e::MixerMainWindow;
using tqMixerNS::ZSTrackID;

QString g_Folder;
constexpr int kChannelTab = 2;
// A point inside the strip's name band, clear of the name's text, in the CHANNEL frame.
const QPoint kNameBand(240, 28);

ZCTopBar_KQ* TopBar()
{
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    return wnd ? dynamic_cast<ZCTopBar_KQ*>(wnd->GetTopBar()) : nullptr;
}

QWidget* ChannelFrame()
{
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    QWidget* frame = wnd ? wnd->findChild<QWidget*>(QStringLiteral("m_pChannelFrameWidget")) : nullptr;
    return frame && frame->isVisible() ? frame : nullptr;
}

// The console's current channel, as the program reads it.
bool ConsoleChannelIs(const ZSTrackID& expected)
{
    ZSTrackID current;
    return MixerMainWindow() && MixerMainWindow()->GetCurrentChannelTrackID(current) == 0 && current == expected;
}

bool TopBarNameIs(const char* name)
{
    ZCTopBar_KQ* bar = TopBar();
    return bar && bar->Form().ChnDisplayTextCtrl->text() == QLatin1String(name);
}

// The strip on screen has the channel's colour in its name band.
bool StripShows(const ZSTrackID& track)
{
    QWidget* frame = ChannelFrame();
    uint8_t red = 0, green = 0, blue = 0;
    if (!frame || !ZCSimTopBar::PaletteColour(ZCSimTopBar::DefaultColourIndex(track), red, green, blue))
        return false;
    const QPoint at = frame->mapToGlobal(kNameBand);
    const QImage screen = e2e::Screen();
    return screen.valid(at) && QColor(screen.pixel(at)) == QColor(red, green, blue);
}

// The console, the top bar and the CHANNEL page all show this channel.
bool AllShow(const ZSTrackID& track, const char* name)
{
    return ConsoleChannelIs(track) && TopBarNameIs(name) && StripShows(track);
}

void StartDriver()
{
    std::vector<e2e::Step> steps = {
        {QStringLiteral("the window is up against the console with its first input current"),
         [] {
             ZCTopBar_KQ* bar = TopBar();
             return MixerMainWindow() && MixerMainWindow()->IsEngineReady() && bar && bar->Form().NextBtn->isVisible() &&
                    bar->GetTabButtonPanel() && bar->GetTabButtonPanel()->Button(kChannelTab) &&
                    ConsoleChannelIs(ZSTrackID(0, 0));
         },
         QString(), [] { return Click(TopBar()->GetTabButtonPanel()->Button(kChannelTab)); }},
        {QStringLiteral("the CHANNEL page shows the first input's strip"), [] { return AllShow(ZSTrackID(0, 0), "Ch 1"); },
         QStringLiteral("before.png"), [] { return Click(TopBar()->Form().NextBtn); }},
        {QStringLiteral("next made the second input current everywhere"), [] { return AllShow(ZSTrackID(0, 1), "Ch 2"); },
         QStringLiteral("next.png"), [] { return Click(TopBar()->Form().NextBtn); }},
        {QStringLiteral("next again made the third input current"), [] { return AllShow(ZSTrackID(0, 2), "Ch 3"); },
         QString(), [] { return Click(TopBar()->Form().PrevBtn); }},
        {QStringLiteral("previous went back to the second input"), [] { return AllShow(ZSTrackID(0, 1), "Ch 2"); },
         QStringLiteral("previous.png"), [] { return true; }},
    };
    new e2e::Driver(g_Folder, QStringLiteral("channelstep"), std::move(steps));
}

}  // namespace

// A fresh home each run: the console starts from its fixture with the first input current.
KQ4_E2E_PROGRAM_IN_FRESH_HOME(StartDriver, g_Folder)
