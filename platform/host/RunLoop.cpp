/*
 * Runs timers and outside events in one thread, ordered by the host clock. Each turn delivers the
 * events due, fires the timers due, then moves a virtual clock to the nearest known time or lets
 * the source wait on a real one. The loop and its timers refer to each other: the map holds the
 * timers alive, and a timer reaches its loop to unschedule itself. The first loop created is the
 * main one, and it must exist before timers are scheduled.
 */
#include "RunLoop.h"

#include "HostLog.h"

#include <cmath>

namespace host {

namespace {
RunLoop* g_mainLoop = nullptr;
} // namespace

RunLoop::RunLoop(Clock& clock) : m_clock(clock)
{
    if (!g_mainLoop)
        g_mainLoop = this;
}

RunLoop::~RunLoop()
{
    // Owners may keep timers longer than the loop lives; marked invalid, they no longer reach for
    // it in invalidate().
    for (auto& entry : m_timers)
        entry.second->m_valid = false;
    m_timers.clear();
    if (g_mainLoop == this)
        g_mainLoop = nullptr;
}

RunLoop* RunLoop::mainRunLoop() { return g_mainLoop; }

void RunLoop::schedule(const std::shared_ptr<NSTimer>& timer)
{
    // Fire time and order form the map key, so neither may change while the timer is in the map;
    // unschedule() rebuilds the key from them.
    timer->m_order = m_nextOrder++;
    m_timers.emplace(std::make_pair(timer->m_fireTime, timer->m_order), timer);
}

void RunLoop::unschedule(NSTimer* timer)
{
    m_timers.erase(std::make_pair(timer->m_fireTime, timer->m_order));
}

int64_t RunLoop::nextTimerTime() const
{
    return m_timers.empty() ? -1 : m_timers.begin()->first.first;
}

bool RunLoop::fireOneDue()
{
    if (m_timers.empty() || m_timers.begin()->first.first > m_clock.nowMicros())
        return false;
    std::shared_ptr<NSTimer> timer = m_timers.begin()->second;
    // Taken out before its fire time changes, while the local reference keeps it alive.
    m_timers.erase(m_timers.begin());
    if (timer->m_repeats) {
        // A late repeating timer fires once and keeps its period from now.
        timer->m_fireTime += timer->m_intervalMicros;
        // With a 9000 interval, a timer due at 9000 and fired at 10000 is next due at 18000; fired
        // at 30000, it skips the missed ticks and is due at 39000.
        if (timer->m_fireTime <= m_clock.nowMicros())
            timer->m_fireTime = m_clock.nowMicros() + timer->m_intervalMicros;
        // Scheduled again before its action runs, so that the action can invalidate it.
        schedule(timer);
    } else {
        timer->m_valid = false;
    }
    timer->fire();
    return true;
}

void RunLoop::runDue()
{
    if (m_source)
        m_source->dispatchDue(m_clock.nowMicros());
    // Checked before each timer, so a stop() from an event or an action holds back the timers
    // after it.
    while (!m_stopped && fireOneDue()) {
    }
}

bool RunLoop::stepToNextTimer()
{
    int64_t next = nextTimerTime();
    if (next < 0)
        return false;
    m_clock.advanceTo(next);
    runDue();
    return true;
}

void RunLoop::run()
{
    m_stopped = false;
    while (!m_stopped) {
        runDue();
        if (m_stopped)
            break;
        int64_t next = nextTimerTime();
        int64_t event = m_source ? m_source->nextEventTime() : -1;
        // Takes the earlier of the two, where -1 means none: timer 9000 and event 5000 give 5000.
        if (event >= 0 && (next < 0 || event < next))
            next = event;
        if (m_clock.isVirtual()) {
            if (next < 0) {
                logf(LOG_WARNING, "nothing left to run: stopping");
                break;
            }
            m_clock.advanceTo(next);
        } else if (m_source) {
            m_source->waitUntil(m_clock, next);
        }
    }
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double seconds, Action action, bool repeats)
{
    std::shared_ptr<NSTimer> timer(new NSTimer());
    RunLoop* loop = RunLoop::mainRunLoop();
    timer->m_action = std::move(action);
    timer->m_repeats = repeats;
    // The platform treats intervals below 0.1 ms as 0.1 ms.
    timer->m_intervalMicros = std::max<int64_t>(100, static_cast<int64_t>(std::llround(seconds * 1e6)));
    // The caller still gets a timer, but one that is not valid and never fires.
    if (!loop) {
        logf(LOG_ERROR, "timer scheduled without a run loop");
        return timer;
    }
    timer->m_loop = loop;
    timer->m_fireTime = loop->clock().nowMicros() + timer->m_intervalMicros;
    timer->m_valid = true;
    loop->schedule(timer);
    return timer;
}

void NSTimer::invalidate()
{
    if (!m_valid)
        return;
    // Cleared first, as nothing of the timer may be touched after unschedule(), which can drop the
    // last reference to it.
    m_valid = false;
    if (m_loop)
        m_loop->unschedule(this);
}

void NSTimer::fire()
{
    // Keep the timer alive while its action runs: the action may drop the
    // last other reference (a view re-arming its tick replaces the timer).
    std::shared_ptr<NSTimer> self = shared_from_this();
    if (m_action)
        m_action();
}

} // namespace host
