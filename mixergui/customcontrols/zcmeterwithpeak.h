// A block of four vertical processor-load meters, one per DSP core, each with a peak marker. The
// bar changes colour with the load; the marker holds the highest peak for a while, then falls back
// towards the latest one, and turns red near full load.
#pragma once

#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QSlider;

class ZCMeterWithPeak : public QWidget
{
    Q_OBJECT

public:
    // Milliseconds of a monotonic counter.
    using ClockFunc = std::function<int64_t()>;

    static constexpr int kPairCount = 4;
    // How long a marker stays at its highest peak before it falls.
    static constexpr int64_t kPeakHoldMs = 1500;
    // How fast a marker falls after the hold, in load points per second.
    static constexpr int kPeakFallPerSecond = 50;
    // How often a falling marker is redrawn.
    static constexpr int kFallTickMs = 40;

    explicit ZCMeterWithPeak(QWidget* parent = nullptr);
    // The same with another clock (tests).
    ZCMeterWithPeak(QWidget* parent, ClockFunc clock);
    ~ZCMeterWithPeak() override;

    // Shows a core's load on its bar and its peak on its marker; 0, or eIllegalChunkIndex for an
    // index outside 0 to 3 (nothing changes).
    int SetCPUControls(int index, uint32_t value, uint32_t peak);
    // 0 shows four pairs, 1 three, 2 two, 3 one; any other kind hides them all.
    void SetMeterLayout(int kind);
    void SetMetersVisible(bool visible);

    // Brings the falling markers to the clock's time; the fall timer calls it.
    void UpdatePeakMarkers();

    QProgressBar* GetUsageBar(int index) const;
    QSlider* GetPeakSlider(int index) const;

private:
    struct Pair
    {
        QProgressBar* m_pUsage = nullptr;
        QSlider* m_pPeak = nullptr;
        // The peak the marker holds since m_HeldSince, before any fall, and the latest reported.
        uint32_t m_HeldPeak = 0;
        int64_t m_HeldSince = 0;
        uint32_t m_LatestPeak = 0;
    };

    void BuildForm();
    uint32_t MarkerLevel(const Pair& pair, int64_t now) const;
    void ShowMarker(Pair& pair, uint32_t level);

    ClockFunc m_Clock;
    std::array<Pair, kPairCount> m_Pairs;
    QLabel* m_pLabel = nullptr;
    QTimer m_fallTimer;
};
