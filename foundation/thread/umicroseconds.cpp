// The clock over CLOCK_MONOTONIC, read as a counter of nanoseconds (frequency 10^9), so a wall-clock
// change never makes a measured interval jump.
#include "umicroseconds.h"

#include "tqthread.h"

#include <ctime>

namespace tqTarnoV12_3_0_112 {

namespace {

// Kept as a double so that divisions by it keep their fraction.
const double kCounterFrequency = 1e9;

long long CounterNow()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The seconds are widened before the multiplication; 3 s and 5 ns give 3000000005.
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

UMicroseconds& UMicroseconds::ReadTime()
{
    // The cast drops the fraction of a microsecond: 2500 ns becomes 2.5 and is stored as 2.
    m_Count = static_cast<long long>(static_cast<double>(CounterNow()) * 1000000.0 / kCounterFrequency);
    return *this;
}

void UMicrosecondsAccumulator::Clear()
{
    // The explicit 0LL matters: a default-constructed UMicroseconds would hold the current time.
    m_Start = UMicroseconds(0LL);
    m_Accumulated = 0;
    m_Intervals = 0;
}

void UMicrosecondsAccumulator::Restart()
{
    // Clear() must come first, since it also zeroes the start reading that Start() sets.
    Clear();
    Start();
}

void UMicrosecondsAccumulator::Start()
{
    m_Start.ReadTime();
}

// Each Stop() needs a Start() before it: m_Start is left unchanged here, so the next interval must
// set it anew.
void UMicrosecondsAccumulator::Stop()
{
    const UMicroseconds now;
    m_Accumulated += static_cast<long long>(now.GetNativeTime() - m_Start.GetNativeTime());
    ++m_Intervals;
}

double UMicrosecondsAccumulator::AverageMicroSeconds() const
{
    return m_Intervals == 0 ? 0.0 : static_cast<double>(m_Accumulated) / static_cast<double>(m_Intervals);
}

double UMicrosecondsAccumulator::AverageMilliSeconds() const
{
    return m_Intervals == 0 ? 0.0 : static_cast<double>(m_Accumulated) / 1000.0 / static_cast<double>(m_Intervals);
}

double UMicrosecondsAccumulator::AverageSeconds() const
{
    return m_Intervals == 0 ? 0.0 : static_cast<double>(m_Accumulated) / 1000000.0 / static_cast<double>(m_Intervals);
}

UMicrosecondsAccumulator& UMicrosecondsAccumulator::operator+=(const UMicrosecondsAccumulator& other)
{
    // Later averages divide the joint time by this object's own count.
    m_Accumulated += other.m_Accumulated;
    return *this;
}

namespace Utils {

double GetSecondsCount()
{
    return static_cast<double>(CounterNow()) / kCounterFrequency;
}

double GetTickExact()
{
    return GetSecondsCount() * 60.0;
}

int GetCurrentDateAndTimeString(ZCFixedStringBase& out)
{
    // A date needs the wall clock, not the monotonic counter used above.
    const time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    char text[64];
    // Cleared before formatting, so out stays empty if asctime_r gives no text.
    out.clear();
    if (asctime_r(&local, text) != nullptr)
    {
        size_t length = 0;
        // Stops at the newline that ends asctime's text, which leaves 24 characters for a
        // four-digit year.
        while (text[length] != '\0' && text[length] != '\n')
            ++length;
        out.append(text, length);
    }
    return 0;
}

void Sleep(unsigned int milliseconds)
{
    tqThread::sleep_milliseconds(milliseconds);
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
