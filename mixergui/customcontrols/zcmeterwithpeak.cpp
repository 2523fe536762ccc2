// The processor-load meters of a DSP server's tile; see the header.
#include "zcmeterwithpeak.h"

#include "uiconstants.h"
#include "zlog.h"
#include "zterr.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>

namespace {

const char* const kUsageNames[ZCMeterWithPeak::kPairCount] = {"m1CPUUsage", "m2CPUUsage", "m3CPUUsage", "m4CPUUsage"};
const char* const kPeakNames[ZCMeterWithPeak::kPairCount] = {"m1CPUPeak", "m2CPUPeak", "m3CPUPeak", "m4CPUPeak"};

// Loads above these show red; loads above kOrangeAbove show orange.
constexpr uint32_t kRedAbove = 95;
constexpr uint32_t kOrangeAbove = 90;
// A figure beyond the scale is drawn this far below its top, so an overload does not read as a
// full, steady scale.
constexpr int kOverScaleDrop = 6;

// The largest value on the scale is kept and only larger ones drop: with a maximum of 99, 99 stays
// 99, while 100 and 5000 both give 93. The maximum must not be negative, since it is compared as
// unsigned.
int ClampToScale(uint32_t value, int maximum)
{
    return value > static_cast<uint32_t>(maximum) ? maximum - kOverScaleDrop : static_cast<int>(value);
}

ZCMeterWithPeak::ClockFunc MonotonicClock()
{
    return [] {
        static QElapsedTimer s_timer;
        // Initialised once, on the first call, which starts the timer; later calls only read it.
        // Meters built without a clock of their own therefore share one time base.
        static const bool s_started = (s_timer.start(), true);
        (void)s_started;
        return static_cast<int64_t>(s_timer.elapsed());
    };
}

}  // namespace

ZCMeterWithPeak::ZCMeterWithPeak(QWidget* parent) : ZCMeterWithPeak(parent, MonotonicClock()) {}

// The clock must be callable, because each report and each timer tick reads it. The fall timer is
// only connected here; SetCPUControls starts it when a marker has somewhere to fall.
ZCMeterWithPeak::ZCMeterWithPeak(QWidget* parent, ClockFunc clock)
    : QWidget(parent),
      m_Clock(std::move(clock)),
      m_fallTimer(this)
{
    BuildForm();
    m_fallTimer.setInterval(kFallTickMs);
    connect(&m_fallTimer, &QTimer::timeout, this, &ZCMeterWithPeak::UpdatePeakMarkers);
}

ZCMeterWithPeak::~ZCMeterWithPeak() = default;

void ZCMeterWithPeak::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZCMeterWithPeak"));
    resize(86, 61);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(86, 61);
    setMouseTracking(true);
    setWindowTitle(QStringLiteral("Form"));

    const QSizePolicy meterPolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    for (int n = 0; n < kPairCount; ++n)
    {
        Pair& pair = m_Pairs[static_cast<size_t>(n)];
        pair.m_pUsage = new QProgressBar(this);
        pair.m_pUsage->setObjectName(QLatin1String(kUsageNames[n]));
        pair.m_pUsage->setGeometry(6 * n, 0, 3, 30);
        pair.m_pUsage->setSizePolicy(meterPolicy);
        pair.m_pUsage->setMaximumSize(9, 47);
        pair.m_pUsage->setStyleSheet(UIConst::kStylePlainProgressBar);
        // The scale ends at 99, for the slider below too, so a load of 100 already counts as
        // beyond it.
        pair.m_pUsage->setMaximum(99);
        pair.m_pUsage->setTextVisible(false);
        pair.m_pUsage->setFormat(QStringLiteral("%p%"));
        pair.m_pUsage->setOrientation(Qt::Vertical);

        // Made after its bar at the same left edge, the slider is stacked above it and the marker
        // is drawn over the load.
        pair.m_pPeak = new QSlider(this);
        pair.m_pPeak->setObjectName(QLatin1String(kPeakNames[n]));
        pair.m_pPeak->setGeometry(6 * n, 0, 4, 30);
        pair.m_pPeak->setSizePolicy(meterPolicy);
        pair.m_pPeak->setRange(0, 99);
        pair.m_pPeak->setMaximumSize(7, 47);
        pair.m_pPeak->setStyleSheet(UIConst::kStyleVSliderAmber);
        pair.m_pPeak->setOrientation(Qt::Vertical);
        pair.m_pPeak->setEnabled(n != 1);
    }
    m_pLabel = new QLabel(this);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setGeometry(-30, 0, 61, 41);
    // Empty, and larger than the meter it starts left of: hidden, it lies over none of the bars.
    m_pLabel->hide();

    for (Pair& pair : m_Pairs)
    {
        pair.m_pUsage->setValue(0);
        pair.m_pPeak->setValue(0);
    }
}

QProgressBar* ZCMeterWithPeak::GetUsageBar(int index) const
{
    return index >= 0 && index < kPairCount ? m_Pairs[static_cast<size_t>(index)].m_pUsage : nullptr;
}

QSlider* ZCMeterWithPeak::GetPeakSlider(int index) const
{
    return index >= 0 && index < kPairCount ? m_Pairs[static_cast<size_t>(index)].m_pPeak : nullptr;
}

// Works the level out from the time alone, so late or missed ticks don't slow the fall. A peak of
// 80 held since 0 is still 80 at 1500 ms; at 1900 ms it has fallen for 400 ms, 400 * 50 / 1000 =
// 20 points, to 60.
uint32_t ZCMeterWithPeak::MarkerLevel(const Pair& pair, int64_t now) const
{
    const int64_t falling = now - pair.m_HeldSince - kPeakHoldMs;
    uint32_t level = pair.m_HeldPeak;
    if (falling > 0)
    {
        const int64_t drop = falling * kPeakFallPerSecond / 1000;
        // Compared before subtracting, since the unsigned level would wrap round below zero.
        level = drop >= static_cast<int64_t>(level) ? 0 : level - static_cast<uint32_t>(drop);
    }
    // A marker never stands below the latest reported peak.
    return qMax(level, pair.m_LatestPeak);
}

void ZCMeterWithPeak::ShowMarker(Pair& pair, uint32_t level)
{
    // The colour follows the peak itself, before it is fitted to the scale.
    pair.m_pPeak->setStyleSheet(level > kRedAbove ? UIConst::kStyleVSliderRed : UIConst::kStyleVSliderAmber);
    pair.m_pPeak->setValue(ClampToScale(level, pair.m_pPeak->maximum()));
}

int ZCMeterWithPeak::SetCPUControls(int index, uint32_t value, uint32_t peak)
{
    if (index < 0 || index >= kPairCount)
    {
        ZLOG(6, "Index illegal");
        return eIllegalChunkIndex;
    }
    Pair& pair = m_Pairs[static_cast<size_t>(index)];
    // The limits themselves belong to the lower colour: 90 is green, 91 to 95 orange, 96 red.
    pair.m_pUsage->setStyleSheet(value > kRedAbove      ? UIConst::kStyleMeterRed
                                 : value > kOrangeAbove ? UIConst::kStyleMeterOrange
                                                        : UIConst::kStyleMeterGreen);
    pair.m_pUsage->setValue(ClampToScale(value, pair.m_pUsage->maximum()));

    const int64_t now = m_Clock();
    // Measured against where the marker stands now, not the peak it held: once 80 has fallen to
    // 60, a peak of 65 takes over and starts a new hold. An equal peak renews the hold.
    if (peak >= MarkerLevel(pair, now))
    {
        pair.m_HeldPeak = peak;
        pair.m_HeldSince = now;
    }
    // Stored after the test, which needs the previous report, and before the level is worked out
    // again with the new one.
    pair.m_LatestPeak = peak;
    const uint32_t level = MarkerLevel(pair, now);
    ShowMarker(pair, level);
    // Restarting a running timer would put off its tick, and frequent reports could then hold up
    // the fall.
    if (level > peak && !m_fallTimer.isActive())
        m_fallTimer.start();

    pair.m_pUsage->setVisible(true);
    pair.m_pPeak->setVisible(true);
    return 0;
}

void ZCMeterWithPeak::UpdatePeakMarkers()
{
    const int64_t now = m_Clock();
    bool falling = false;
    for (Pair& pair : m_Pairs)
    {
        const uint32_t level = MarkerLevel(pair, now);
        // True during the hold as well, so the timer keeps running until every marker has come
        // down to its latest peak.
        falling = falling || level > pair.m_LatestPeak;
        if (ClampToScale(level, pair.m_pPeak->maximum()) != pair.m_pPeak->value())
            ShowMarker(pair, level);
    }
    if (!falling)
        m_fallTimer.stop();
}

void ZCMeterWithPeak::SetMetersVisible(bool visible)
{
    for (Pair& pair : m_Pairs)
    {
        pair.m_pUsage->setVisible(visible);
        pair.m_pPeak->setVisible(visible);
    }
}

void ZCMeterWithPeak::SetMeterLayout(int kind)
{
    // Shows every pair first, so that going from kind 3 back to 0 brings the hidden ones back.
    SetMetersVisible(true);
    // Kind k keeps the first 4 - k pairs.
    const int kept = kind >= 0 && kind < kPairCount ? kPairCount - kind : 0;
    // Kind 1 keeps three pairs and hides index 3; kind 4 or -1 keeps none, so all four are hidden.
    for (int n = kept; n < kPairCount; ++n)
    {
        m_Pairs[static_cast<size_t>(n)].m_pUsage->setVisible(false);
        m_Pairs[static_cast<size_t>(n)].m_pPeak->setVisible(false);
    }
}
