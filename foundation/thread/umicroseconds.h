// The library's clock: microsecond readings of the monotonic counter, an accumulator that times
// repeated intervals (the application's start-up phases), and a few clock helpers.
#pragma once

#include "zcfixedstring.h"

namespace tqTarnoV12_3_0_112 {

class UMicroseconds
{
public:
    UMicroseconds() { ReadTime(); }
    UMicroseconds(long long microseconds) : m_Count(microseconds) {}

    // The counter now, in microseconds.
    UMicroseconds& ReadTime();

    double MicroSeconds() const { return static_cast<double>(m_Count); }
    double MilliSeconds() const { return static_cast<double>(m_Count) / 1000.0; }
    double Seconds() const { return static_cast<double>(m_Count) / 1000000.0; }
    operator double() const { return MicroSeconds(); }
    unsigned long long GetNativeTime() const { return static_cast<unsigned long long>(m_Count); }
    operator unsigned long long() const { return GetNativeTime(); }

    UMicroseconds& operator+=(long long microseconds)
    {
        m_Count += microseconds;
        return *this;
    }

private:
    long long m_Count;
};

// Sums intervals between Start() and Stop().
class UMicrosecondsAccumulator
{
public:
    UMicrosecondsAccumulator() : m_Start(0LL), m_Accumulated(0), m_Intervals(0) {}

    void Clear();
    void Restart();
    void Start();
    void Stop();

    UMicroseconds GetAccumulatedTime() const { return UMicroseconds(m_Accumulated); }
    unsigned long long GetNumIterations() const { return m_Intervals; }
    // 0 while no interval was measured.
    double AverageMicroSeconds() const;
    double AverageMilliSeconds() const;
    double AverageSeconds() const;

    // Adds the other's time; the interval count stays.
    UMicrosecondsAccumulator& operator+=(const UMicrosecondsAccumulator& other);

private:
    UMicroseconds m_Start;
    long long m_Accumulated;
    unsigned long long m_Intervals;
};

static_assert(sizeof(UMicroseconds) == 8, "clock layout");
static_assert(sizeof(UMicrosecondsAccumulator) == 24, "clock layout");

namespace Utils {

// The counter in seconds, and in sixtieths of a second.
double GetSecondsCount();
double GetTickExact();
// Replaces out with the local date and time as asctime lays it out, without its newline.
int GetCurrentDateAndTimeString(ZCFixedStringBase& out);
void Sleep(unsigned int milliseconds);

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
