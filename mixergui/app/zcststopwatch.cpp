// The start-up phase stopwatch over the library's monotonic microsecond counter.
#include "zcststopwatch.h"

#include "utils/zlog.h"

#include <ostream>

#include "thread/umicroseconds.h"
#include "utils/zlog.h"

// Times consecutive named phases and writes their durations in milliseconds to a stream and the
// log. Construction opens the first phase, StartPhase closes the current one and opens the next,
// and destruction reports the total. The clock is a replaceable function counting microseconds.
ZCStStopWatch_Interface::~ZCStStopWatch_Interface() = default;

namespace {
uint64_t NowMicroseconds()
{
    return tqTarnoV12_3_0_112::UMicroseconds().GetNativeTime();
}
}  // namespace

ZCStStopWatch::ZCStStopWatch(std::ostream& out, const std::string& owner, const std::string& firstPhase)
    : ZCStStopWatch(out, owner, firstPhase, &NowMicroseconds)
{}

ZCStStopWatch::ZCStStopWatch(std::ostream& out, const std::string& owner, const std::string& firstPhase,
                             ClockFunc clock)
    : m_Out(out),
      m_Owner(owner),
      m_CurrentPhase(firstPhase),
      m_Clock(std::move(clock))
{
    // One reading sets both marks, so the first phase and the total begin together.
    m_Start = m_Clock();
    m_LastMark = m_Start;
    m_Out << m_Owner << ": Started Phase: " << m_CurrentPhase << "\n" << std::flush;
    ZLOG(4, m_Owner.c_str() << ": Started Phase: " << m_CurrentPhase.c_str());
}

ZCStStopWatch::~ZCStStopWatch()
{
    // An exception leaving a destructor would end the program, so a failing clock or stream is
    // caught here.
    try
    {
        const uint64_t now = m_Clock();
        // The count rises only in StartPhase: with a single phase its time would equal the total,
        // so just the total is written.
        if (m_PhaseCount > 0)
        {
            m_Out << m_Owner << ": Phase: " << m_CurrentPhase << " took : " << (now - m_LastMark) / 1000 << "\n";
            ZLOG(4, m_Owner.c_str() << ": Phase: " << m_CurrentPhase.c_str()
                                    << " took : " << static_cast<unsigned long long>((now - m_LastMark) / 1000));
        }
        m_Out << m_Owner << ": Total Time taken : " << (now - m_Start) / 1000 << "\n" << std::flush;
        ZLOG(4, m_Owner.c_str() << ": Total Time taken : " << static_cast<unsigned long long>((now - m_Start) / 1000));
    }
    catch (...)
    {
        ZLOG(5, m_Owner << ": the times could not be written");
    }
}

void ZCStStopWatch::StartPhase(const char* name)
{
    // Taken before any output, so the time spent writing counts towards the new phase.
    const uint64_t took = Lap();
    m_Out << m_Owner << ": Phase: " << m_CurrentPhase << " took : " << took << "\n";
    ZLOG(4, m_Owner.c_str() << ": Phase: " << m_CurrentPhase.c_str()
                            << " took : " << static_cast<unsigned long long>(took));
    m_CurrentPhase = name ? name : "";
    m_Out << m_Owner << ": Started Phase: " << m_CurrentPhase << "\n" << std::flush;
    ZLOG(4, m_Owner.c_str() << ": Started Phase: " << m_CurrentPhase.c_str());
    ++m_PhaseCount;
}

uint64_t ZCStStopWatch::Lap()
{
    const uint64_t now = m_Clock();
    const uint64_t elapsed = now - m_LastMark;
    m_LastMark = now;
    // The fraction is dropped, not carried over: two phases of 1600 microseconds each give 1 and
    // 1, while the total gives 3.
    return elapsed / 1000;
}
