// The phase stopwatch of the start-up: prints when each phase starts, how long the previous one
// took in whole milliseconds, and the total time when it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

class ZCStStopWatch_Interface
{
public:
    virtual ~ZCStStopWatch_Interface();
    virtual void StartPhase(const char* name) = 0;
    // Milliseconds since the last mark; the mark moves to now.
    virtual uint64_t Lap() = 0;
};

class ZCStStopWatch : public ZCStStopWatch_Interface
{
public:
    // Microseconds of a monotonic counter.
    using ClockFunc = std::function<uint64_t()>;

    ZCStStopWatch(std::ostream& out, const std::string& owner, const std::string& firstPhase);
    // The same with another clock (tests).
    ZCStStopWatch(std::ostream& out, const std::string& owner, const std::string& firstPhase, ClockFunc clock);
    ~ZCStStopWatch() override;

    ZCStStopWatch(const ZCStStopWatch&) = delete;
    ZCStStopWatch& operator=(const ZCStStopWatch&) = delete;

    void StartPhase(const char* name) override;
    uint64_t Lap() override;

    int GetPhaseCount() const { return m_PhaseCount; }

private:
    std::ostream& m_Out;
    std::string m_Owner;
    std::string m_CurrentPhase;
    int m_PhaseCount = 0;
    ClockFunc m_Clock;
    uint64_t m_Start = 0;
    uint64_t m_LastMark = 0;
};
