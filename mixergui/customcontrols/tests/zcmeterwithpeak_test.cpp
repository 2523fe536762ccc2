// The processor-load meters: the form, bar and marker colours, figures beyond the scale, a bad
// index, the layouts, and the marker's hold and fall, timed by a clock the test moves.
#include "zcmeterwithpeak.h"

#include "zlogcapture.h"

#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the load meter through its public calls, under a clock the tests set by hand. The meter
// gets a function that returns m_now, so a test adds milliseconds to m_now and then calls
// UpdatePeakMarkers or SetCPUControls to see what that much time does to a marker. Nothing waits
// for real time; the fall timer is looked at just to see whether it runs. Colours are read back as
// text from the style sheets, figures from the bar and slider values.
class MeterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock captures the fixture and reads m_now at each call, so a later change of m_now
        // reaches a meter that already exists. The members' order matters: m_meter is declared
        // after m_now and is therefore destroyed before the time it reads.
        m_meter = std::make_unique<ZCMeterWithPeak>(nullptr, [this] { return m_now; });
    }

    QProgressBar* Bar(int i) const { return m_meter->GetUsageBar(i); }
    QSlider* Marker(int i) const { return m_meter->GetPeakSlider(i); }
    // Matches the exact spelling of the colour, spaces included; a style sheet that writes the
    // same red differently would make this false.
    bool MarkerIsRed(int i) const { return Marker(i)->styleSheet().contains(QLatin1String("rgba(255, 0, 0, 255)")); }
    bool MarkerIsAmber(int i) const
    {
        return Marker(i)->styleSheet().contains(QLatin1String("rgba(255, 188, 0, 255)"));
    }
    // A null name matches any name, so this is the first timer found directly under the meter. A
    // second timer with the same parent would make the answer ambiguous.
    QTimer* FallTimer() const { return m_meter->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }

    // Milliseconds, since the tests add kPeakHoldMs to it directly.
    int64_t m_now = 10000;
    std::unique_ptr<ZCMeterWithPeak> m_meter;
};

}  // namespace

TEST_F(MeterTest, FormHoldsFourPairsAtRest)
{
    EXPECT_EQ(m_meter->objectName(), QStringLiteral("ZCMeterWithPeak"));
    EXPECT_EQ(m_meter->size(), QSize(86, 61));
    EXPECT_EQ(m_meter->minimumSize(), QSize(86, 61));
    EXPECT_EQ(m_meter->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    const char* bars[] = {"m1CPUUsage", "m2CPUUsage", "m3CPUUsage", "m4CPUUsage"};
    const char* markers[] = {"m1CPUPeak", "m2CPUPeak", "m3CPUPeak", "m4CPUPeak"};
    for (int n = 0; n < 4; ++n)
    {
        auto* bar = m_meter->findChild<QProgressBar*>(QLatin1String(bars[n]));
        auto* marker = m_meter->findChild<QSlider*>(QLatin1String(markers[n]));
        ASSERT_EQ(bar, Bar(n));
        ASSERT_EQ(marker, Marker(n));
        // Pairs stand 6 pixels apart, so the last one starts at x = 18; the marker is one pixel
        // wider than its bar.
        EXPECT_EQ(bar->geometry(), QRect(6 * n, 0, 3, 30));
        EXPECT_EQ(marker->geometry(), QRect(6 * n, 0, 4, 30));
        EXPECT_EQ(bar->orientation(), Qt::Vertical);
        EXPECT_EQ(marker->orientation(), Qt::Vertical);
        EXPECT_EQ(bar->maximum(), 99);
        EXPECT_EQ(marker->maximum(), 99);
        EXPECT_FALSE(bar->isTextVisible());
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(marker->value(), 0);
        // The second marker is the one expected to be disabled.
        EXPECT_EQ(marker->isEnabled(), n != 1);
        EXPECT_EQ(bar->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        EXPECT_TRUE(MarkerIsAmber(n));
    }
    // One past the last pair and one before the first both give null, so callers must check the
    // result.
    EXPECT_EQ(Bar(4), nullptr);
    EXPECT_EQ(Marker(-1), nullptr);
    auto* label = m_meter->findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    // The label starts 30 pixels left of the meter, so 31 of its 61 pixels, x = 0 to 30, fall
    // inside.
    EXPECT_EQ(label->geometry(), QRect(-30, 0, 61, 41));
}

TEST_F(MeterTest, BarAndMarkerColoursFollowTheFiguresBeforeTheyAreFittedToTheScale)
{
    // The rows stand on both sides of each limit: 90 is green, 91 and 95 orange, 96 red. The
    // marker has two colours and changes at 96. A figure of 100 is drawn at 93, a height that
    // would be orange by itself, but stays red because the colour comes from the reported figure.
    const struct
    {
        uint32_t value;
        uint32_t peak;
        const char* chunk;
        int barShown;
        bool markerRed;
        int markerShown;
    } kCases[] = {
        {96, 96, "dsp_meter_red_KQ.png", 96, true, 96},     {95, 95, "dsp_meter_orange_KQ.png", 95, false, 95},
        {91, 91, "dsp_meter_orange_KQ.png", 91, false, 91}, {90, 90, "dsp_meter_green_KQ.png", 90, false, 90},
        {0, 0, "dsp_meter_green_KQ.png", 0, false, 0},      {99, 99, "dsp_meter_red_KQ.png", 99, true, 99},
        {100, 100, "dsp_meter_red_KQ.png", 93, true, 93},  // beyond the scale: 6 below its top
        {150, 150, "dsp_meter_red_KQ.png", 93, true, 93},
    };
    int index = 0;
    for (const auto& c : kCases)
    {
        // A fresh pair each time, so no held peak is in play.
        m_meter = std::make_unique<ZCMeterWithPeak>(nullptr, [this] { return m_now; });
        // Runs 1, 2, 3, 0 and round again, so the eight rows try each pair twice.
        index = (index + 1) % 4;
        ASSERT_EQ(m_meter->SetCPUControls(index, c.value, c.peak), 0);
        EXPECT_TRUE(Bar(index)->styleSheet().contains(QLatin1String(c.chunk))) << c.value;
        EXPECT_TRUE(Bar(index)->styleSheet().contains(QLatin1String("dsp_meter_empty_KQ.png"))) << c.value;
        EXPECT_EQ(Bar(index)->value(), c.barShown) << c.value;
        EXPECT_EQ(MarkerIsRed(index), c.markerRed) << c.peak;
        EXPECT_EQ(MarkerIsAmber(index), !c.markerRed) << c.peak;
        EXPECT_EQ(Marker(index)->value(), c.markerShown) << c.peak;
        // The meter itself is never shown, so isVisible would be false here in any case; isHidden
        // tells whether the widget was hidden on its own account.
        EXPECT_FALSE(Bar(index)->isHidden());
        EXPECT_FALSE(Marker(index)->isHidden());
    }
}

TEST_F(MeterTest, AnIndexOutsideTheBlockIsLoggedAndChangesNothing)
{
    // One pair gets figures other than zero first, so that a reset to zero would not pass for
    // "nothing changed".
    ASSERT_EQ(m_meter->SetCPUControls(2, 40, 60), 0);
    QStringList styles;
    for (int n = 0; n < 4; ++n)
        styles << Bar(n)->styleSheet() << Marker(n)->styleSheet();

    // Capturing starts after the valid call, so the two records counted below belong to the two
    // refused ones.
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    EXPECT_EQ(m_meter->SetCPUControls(4, 99, 99), -7971);
    EXPECT_EQ(m_meter->SetCPUControls(-1, 99, 99), -7971);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_Text, "Index illegal");
    EXPECT_EQ(records[0].m_Level, 6);
    QStringList after;
    for (int n = 0; n < 4; ++n)
    {
        after << Bar(n)->styleSheet() << Marker(n)->styleSheet();
        EXPECT_EQ(Bar(n)->value(), n == 2 ? 40 : 0);
        EXPECT_EQ(Marker(n)->value(), n == 2 ? 60 : 0);
    }
    EXPECT_EQ(after, styles);
}

TEST_F(MeterTest, LayoutsKeepPairsFromTheStart)
{
    // Kinds 0 to 3 show the first 4 - kind pairs, so kind 1 hides just the last; the other kinds
    // tried show none. The closing row of kind 0 checks that pairs hidden by a bad kind come back.
    const struct
    {
        int kind;
        int shown;
    } kCases[] = {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {-1, 0}, {4, 0}, {99, 0}, {0, 4}};
    for (const auto& c : kCases)
    {
        m_meter->SetMeterLayout(c.kind);
        for (int n = 0; n < 4; ++n)
        {
            EXPECT_EQ(!Bar(n)->isHidden(), n < c.shown) << c.kind << " pair " << n;
            EXPECT_EQ(!Marker(n)->isHidden(), n < c.shown) << c.kind << " pair " << n;
        }
    }
    m_meter->SetMetersVisible(false);
    for (int n = 0; n < 4; ++n)
        EXPECT_TRUE(Bar(n)->isHidden() && Marker(n)->isHidden());
    // The last layout was kind 0, so all four pairs are expected back.
    m_meter->SetMetersVisible(true);
    for (int n = 0; n < 4; ++n)
        EXPECT_FALSE(Bar(n)->isHidden() || Marker(n)->isHidden());
}

TEST_F(MeterTest, MarkerHoldsTheHighestPeakThenFallsToTheLatest)
{
    const int64_t hold = ZCMeterWithPeak::kPeakHoldMs;
    const int fall = ZCMeterWithPeak::kPeakFallPerSecond;  // points per second
    ASSERT_EQ(m_meter->SetCPUControls(0, 50, 80), 0);
    EXPECT_EQ(Marker(0)->value(), 80);
    EXPECT_FALSE(FallTimer()->isActive());  // nothing to fall from

    // Lower peaks within the hold leave the marker where it is.
    m_now += hold / 2;
    m_meter->SetCPUControls(0, 20, 30);
    EXPECT_EQ(Marker(0)->value(), 80);
    // The timer starts as soon as the latest peak is below the held one, while the hold still
    // runs.
    EXPECT_TRUE(FallTimer()->isActive());
    // Exactly the full hold has passed since 80 was reported, and the fall has not yet begun.
    m_now += hold / 2;
    m_meter->UpdatePeakMarkers();
    EXPECT_EQ(Marker(0)->value(), 80);

    // After the hold it falls at its rate...
    m_now += 200;
    m_meter->UpdatePeakMarkers();
    // 200 ms is a fifth of a second: at 50 points a second, for example, the marker drops 10
    // points, from 80 to 70.
    EXPECT_EQ(Marker(0)->value(), 80 - fall / 5);
    // ... and stops at the latest peak.
    m_now += 10000;
    m_meter->UpdatePeakMarkers();
    EXPECT_EQ(Marker(0)->value(), 30);
    EXPECT_FALSE(FallTimer()->isActive());

    // A fresh report of that peak holds it again; a lower one then waits out the hold.
    m_meter->SetCPUControls(0, 20, 30);
    m_now += 200;
    m_meter->SetCPUControls(0, 20, 5);
    EXPECT_EQ(Marker(0)->value(), 30);
    // The hold counts from the report of 30, which is now hold + 200 ms old, so 200 ms of fall are
    // due. Counted from the report of 5, the marker would still stand at 30.
    m_now += hold;
    m_meter->UpdatePeakMarkers();
    EXPECT_EQ(Marker(0)->value(), 30 - fall / 5);

    // A new highest peak during a fall starts a new hold.
    m_meter->SetCPUControls(0, 20, 70);
    EXPECT_EQ(Marker(0)->value(), 70);
    // A full hold later the marker has not moved, so the new peak replaced the old hold time as
    // well as the old figure.
    m_now += hold;
    m_meter->UpdatePeakMarkers();
    EXPECT_EQ(Marker(0)->value(), 70);

    // The other pairs hold their own peaks.
    EXPECT_EQ(Marker(1)->value(), 0);
}

TEST_F(MeterTest, AHeldOverloadStaysRedUntilItFallsBelowTheRedLine)
{
    m_meter->SetCPUControls(3, 99, 120);
    EXPECT_EQ(Marker(3)->value(), 93);
    EXPECT_TRUE(MarkerIsRed(3));
    m_meter->SetCPUControls(3, 10, 10);
    EXPECT_TRUE(MarkerIsRed(3));
    EXPECT_EQ(Marker(3)->value(), 93);
    EXPECT_TRUE(Bar(3)->styleSheet().contains(QLatin1String("green")));

    // 120 falls to 96 after 480 ms of fall: still red; one point further it turns amber.
    m_now += ZCMeterWithPeak::kPeakHoldMs + (120 - 96) * 1000 / ZCMeterWithPeak::kPeakFallPerSecond;
    m_meter->UpdatePeakMarkers();
    // The fall runs on the reported 120, not on the 93 drawn for it. The marker therefore moves
    // up, from 93 to 96, when the falling figure comes back within the scale.
    EXPECT_EQ(Marker(3)->value(), 96);
    EXPECT_TRUE(MarkerIsRed(3));
    // The time for one point of fall, 20 ms at 50 points a second.
    m_now += 1000 / ZCMeterWithPeak::kPeakFallPerSecond;
    m_meter->UpdatePeakMarkers();
    EXPECT_EQ(Marker(3)->value(), 95);
    EXPECT_TRUE(MarkerIsAmber(3));
}
