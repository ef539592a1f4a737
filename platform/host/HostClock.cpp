/*
 * Measures real time from a steady clock, counted from the clock object's construction, and holds
 * the one process-wide clock pointer that callers share without owning it.
 */
#include "HostClock.h"

#include <chrono>

namespace host {

namespace {
int64_t steadyMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

Clock* g_clock = nullptr;
} // namespace

MonotonicClock::MonotonicClock() : m_origin(steadyMicros()) {}

int64_t MonotonicClock::nowMicros() const
{
    return steadyMicros() - m_origin;
}

Clock* hostClock() { return g_clock; }

void setHostClock(Clock* clock) { g_clock = clock; }

} // namespace host
