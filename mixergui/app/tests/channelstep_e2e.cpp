// The top bar's previous and next channel buttons in the running program: its own main road builds
// the window against the simulated console in a fresh home, and a driver that starts with the
// application acts as the user on a virtual X display with real pointer clicks (xdotool). It opens
// the CHANNEL page, clicks next twice and previous once, and after each click sees the console's
// current channel, the channel name in the top bar and the strip the console draws into the CHANNEL
// page (its name band on the channel's colour) follow. Then it renames the channel in the top bar
// and sees the strip show the new name at once, and moves the strip's controls with the pointer: a
// click on the fader's slot, the wheel and a click over the gain, a drag along the fader; the
// console keeps each value and logs the figure the strip shows, rounded (the clicks and the drag land
// where a cut figure would be one less). The page is grabbed along the way. Every wait is bounded;
// the program exits 0 when all held.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" channelstep_e2e <folder>
#include "utils/zclogfile.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcinlinetextedit.h"
#include "zcmixerappmainwnd.h"
#include "zcqcustompushbutton.h"
#include "zcsimchannelview.h"
#include "zcsimtopbar.h"
#include "zctopbar_kq.h"
#include "zctopbarbtnpanel.h"
#include "zsmixercontrol.h"

#include <QAbstractButton>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPushButton>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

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
    return wnd ? dynamic_cast<ZCTopBar_KQ*>(wnd->Services().GetTopBar()) : nullptr;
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
    return MixerMainWindow() && MixerMainWindow()->Services().GetCurrentChannelTrackID(current) == 0 &&
           current == expected;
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
    if (!frame)
        return false;
    // No colour was picked: the track's own.
    const QColor colour(QRgb(ZCSimTopBar::TrackRgb(track, ZCSimControlStore())));
    const QPoint at = frame->mapToGlobal(kNameBand);
    const QImage screen = e2e::Screen();
    return screen.valid(at) && QColor(screen.pixel(at)) == colour;
}

// The console, the top bar and the CHANNEL page all show this channel.
bool AllShow(const ZSTrackID& track, const char* name)
{
    return ConsoleChannelIs(track) && TopBarNameIs(name) && StripShows(track);
}

// The channel strip's controls as the console keeps them: the gain and the main-mix fader of the
// current channel (the second input by then).
const std::array<int32_t, 6> kGain = {0, 1, 0, 0, 0, 0};
const std::array<int32_t, 6> kFader = {0, 1, 7, 0, -1, 0};
// Where the strip lays them out in the CHANNEL frame (1280 x 693), as the strip itself reckons it.
QPoint StripPoint(ZCSimChannelView::ZEControl control, double value)
{
    const ZCSimChannelView::ZSPoint at = ZCSimChannelView::PointOf(control, 1280, 693, value);
    return QPoint(at.m_X, at.m_Y);
}
double StripValue(ZCSimChannelView::ZEControl control, const QPoint& at)
{
    return ZCSimChannelView::ValueOf(control, 1280, 693, at.x(), at.y());
}
// A point of the control's track near the value, where the strip shows a figure rounded up (47.6 %
// shows 48, 56.99... 57): a percentage cut rather than rounded would log one less. Walked up the
// track a pixel at a time from the value's own point; (0, 0), on no control, when none is near.
QPoint RoundedUpPoint(ZCSimChannelView::ZEControl control, double value)
{
    for (QPoint at = StripPoint(control, value); at.y() > StripPoint(control, value).y() - 20; at.ry() -= 1)
    {
        const double percent = StripValue(control, at) * 100.0;
        if (std::lround(percent) != static_cast<long>(percent))
            return at;
    }
    return QPoint();
}
const QPoint kGainAtHalf = RoundedUpPoint(ZCSimChannelView::eGain, 0.5);
const double kGainAtHalfValue = StripValue(ZCSimChannelView::eGain, kGainAtHalf);
const QPoint kFaderAtThreeQuarters = RoundedUpPoint(ZCSimChannelView::eFader, 0.75);
const double kFaderAtThreeQuartersValue = StripValue(ZCSimChannelView::eFader, kFaderAtThreeQuarters);
const QPoint kFaderLow = StripPoint(ZCSimChannelView::eFader, 0.1);
const QPoint kFaderMiddle = StripPoint(ZCSimChannelView::eFader, 0.3);
const QPoint kFaderHigher = RoundedUpPoint(ZCSimChannelView::eFader, 0.47);
const double kFaderHigherValue = StripValue(ZCSimChannelView::eFader, kFaderHigher);

double StripControl(const std::array<int32_t, 6>& key)
{
    tqMixerNS::ZSMixerControl control;
    control.m_ControlRef.m_TrackType = key[0];
    control.m_ControlRef.m_TrackIndex = key[1];
    control.m_ControlRef.m_Section = key[2];
    control.m_ControlRef.m_Element = key[3];
    control.m_ControlRef.m_SubElement = key[4];
    control.m_ControlRef.m_Param = key[5];
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    // Nothing stored yet reads as 0, as the strip shows it.
    return wnd && wnd->Services().GetMixerStruct(&control) == 0 ? control.m_Value : 0.0;
}

bool Near(double value, double expected)
{
    return std::fabs(value - expected) < 0.006;
}

bool ConsoleNameIs(const ZSTrackID& track, const char* name)
{
    tqMixerNS::ZSMixerControl control;
    control.SetTrackID(track);
    control.m_ControlRef.m_Section = 8;
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    return wnd && wnd->Services().GetMixerStruct(&control) == 0 &&
           QString::fromUtf8(control.m_Text) == QLatin1String(name);
}

// How many times the log file holds this user-action text so far.
int Logged(const QString& text)
{
    QFile log(QString::fromStdString(tqTarnoV12_3_0_112::Utils::ZCLogFile::GetPath()));
    return log.open(QIODevice::ReadOnly) ? log.readAll().count(text.toUtf8()) : -1;
}

// A strip control's log line as the console writes it at the end of a move: the figure the strip
// shows.
QString StripLine(const char* control, double value)
{
    return QStringLiteral("Channel: %1 rack#2 \"Snare\" to %2 %")
        .arg(QLatin1String(control))
        .arg(std::lround(value * 100.0));
}

// The strip's name band as the screen shows it.
QImage NameBand()
{
    QWidget* frame = ChannelFrame();
    if (!frame)
        return QImage();
    const QPoint at = frame->mapToGlobal(QPoint(40, 24));
    return e2e::Screen().copy(QRect(at, QSize(220, 36)));
}

// The pointer goes to the point of the CHANNEL frame and does what xdotool is told there (only
// the move for "mousemove").
bool PointerAt(const QPoint& inFrame, const char* action, const char* button)
{
    QWidget* frame = ChannelFrame();
    if (!frame)
        return false;
    const QPoint at = frame->mapToGlobal(inFrame);
    QStringList args = {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                        QString::number(at.y())};
    if (QLatin1String(action) != QLatin1String("mousemove"))
        args << QLatin1String(action) << QLatin1String(button);
    return e2e::Xdotool(args);
}

struct ZSRun
{
    QImage m_NameBandBefore;
};

// The current channel renamed in the top bar's name field, as a user types it.
bool Rename(const std::shared_ptr<ZSRun>& run)
{
    run->m_NameBandBefore = NameBand();
    ZCTopBar_KQ* bar = TopBar();
    if (run->m_NameBandBefore.isNull() || !bar)
        return false;
    // A double click opens the name for editing with all of it selected.
    const QPoint at = bar->Form().ChnDisplayTextCtrl->mapToGlobal(bar->Form().ChnDisplayTextCtrl->rect().center());
    return e2e::Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                         QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                         QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}) &&
           e2e::Type(QStringLiteral("Snare")) && e2e::Keys(QStringLiteral("Return"));
}

void StartDriver()
{
    auto run = std::make_shared<ZSRun>();
    std::vector<e2e::Step> steps = {
        {QStringLiteral("the window is up against the console with its first input current"),
         [] {
             ZCTopBar_KQ* bar = TopBar();
             return MixerMainWindow() && MixerMainWindow()->IsEngineReady() && bar &&
                    bar->Form().NextBtn->isVisible() && bar->GetTabButtonPanel() &&
                    bar->GetTabButtonPanel()->Button(kChannelTab) && ConsoleChannelIs(ZSTrackID(0, 0));
         },
         QString(), [] { return Click(TopBar()->GetTabButtonPanel()->Button(kChannelTab)); }},
        {QStringLiteral("the CHANNEL page shows the first input's strip"),
         [] { return AllShow(ZSTrackID(0, 0), "Ch 1"); }, QStringLiteral("before.png"),
         [] { return Click(TopBar()->Form().NextBtn); }},
        {QStringLiteral("next made the second input current everywhere"),
         [] { return AllShow(ZSTrackID(0, 1), "Ch 2"); }, QStringLiteral("next.png"),
         [] { return Click(TopBar()->Form().NextBtn); }},
        {QStringLiteral("next again made the third input current"), [] { return AllShow(ZSTrackID(0, 2), "Ch 3"); },
         QString(), [] { return Click(TopBar()->Form().PrevBtn); }},
        {QStringLiteral("previous went back to the second input"), [] { return AllShow(ZSTrackID(0, 1), "Ch 2"); },
         QStringLiteral("previous.png"), [run] { return Rename(run); }},
        {QStringLiteral("the rename reached the console and the log, and the strip shows the new name at once"),
         [run] {
             return ConsoleNameIs(ZSTrackID(0, 1), "Snare") && NameBand() != run->m_NameBandBefore &&
                    Logged(QStringLiteral("Top Bar: Rename rack#2 \"Ch 2\" to \"Snare\"")) == 1;
         },
         QStringLiteral("renamed.png"), [] { return PointerAt(kFaderAtThreeQuarters, "click", "1"); }},
        {QStringLiteral("a click on the fader's slot set the fader there, logged once"),
         [] {
             return Near(StripControl(kFader), kFaderAtThreeQuartersValue) && Near(StripControl(kGain), 0.0) &&
                    Logged(StripLine("Fader", kFaderAtThreeQuartersValue)) == 1;
         },
         QStringLiteral("fader_clicked.png"), [] { return PointerAt(kGainAtHalf, "click", "4"); }},
        {QStringLiteral("the wheel over the gain stepped it up, logged"),
         [] { return Near(StripControl(kGain), 0.02) && Logged(StripLine("Gain", 0.02)) == 1; }, QString(),
         [] { return PointerAt(kGainAtHalf, "click", "1"); }},
        {QStringLiteral("a click on the gain bar set the gain there, logged"),
         [] { return Near(StripControl(kGain), kGainAtHalfValue) && Logged(StripLine("Gain", kGainAtHalfValue)) == 1; },
         QStringLiteral("gain_clicked.png"),
         [] {
             return PointerAt(kFaderLow, "mousedown", "1") && PointerAt(kFaderMiddle, "mousemove", "") &&
                    PointerAt(kFaderHigher, "mouseup", "1");
         }},
        {QStringLiteral("a drag along the fader moved it to where the pointer let go, logged once at the release"),
         [] {
             return Near(StripControl(kFader), kFaderHigherValue) &&
                    Logged(StripLine("Fader", kFaderHigherValue)) == 1 &&
                    Logged(QStringLiteral("Channel: Fader")) == 2;  // the click before, and the drag
         },
         QStringLiteral("fader_dragged.png"), [] { return true; }},
    };
    new e2e::Driver(g_Folder, QStringLiteral("channelstep"), std::move(steps));
}

}  // namespace

// A fresh home each run: the console starts from its fixture with the first input current.
KQ4_E2E_PROGRAM_IN_FRESH_HOME(StartDriver, g_Folder)
