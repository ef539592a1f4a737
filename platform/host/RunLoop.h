#pragma once

// The main run loop: timers on the host clock and one source of outside
// events (the window's events or a headless input script). With a virtual
// clock the loop never sleeps: it steps the clock straight to the next timer
// or scripted event, so each tick of a 9 ms timer moves time by exactly 9 ms.

#include "HostClock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace host {

class NSTimer;

/// Where outside events come from.
class EventSource {
public:
    virtual ~EventSource() = default;
    /// Delivers every event that is due at `nowMicros`.
    virtual void dispatchDue(int64_t nowMicros) = 0;
    /// Time of the next known event, or -1 when none is known in advance.
    virtual int64_t nextEventTime() const = 0;
    /// Waits for outside events until the deadline (-1: a short while) and
    /// delivers them; a real-time source only.
    virtual void waitUntil(const Clock& clock, int64_t deadlineMicros) = 0;
};

class RunLoop {
public:
    explicit RunLoop(Clock& clock);
    ~RunLoop();

    /// The loop of the running application; null when none exists.
    static RunLoop* mainRunLoop();

    Clock& clock() { return m_clock; }
    void setEventSource(EventSource* source) { m_source = source; }

    /// Runs timers and events until `stop`. With a virtual clock and nothing
    /// left to wait for, the loop ends by itself.
    void run();
    /// Ends `run` after the current timer or event.
    void stop() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    /// Runs whatever is due now, without waiting or moving the clock; for tests.
    void runDue();
    /// Moves a virtual clock to the next timer and runs it; false when no timer is pending.
    bool stepToNextTimer();

    /// Number of pending timers.
    size_t pendingTimers() const { return m_timers.size(); }

private:
    friend class NSTimer;
    void schedule(const std::shared_ptr<NSTimer>& timer);
    void unschedule(NSTimer* timer);
    /// Fires the earliest timer whose time has come; false when none has.
    bool fireOneDue();
    int64_t nextTimerTime() const;

    Clock& m_clock;
    EventSource* m_source = nullptr;
    bool m_stopped = false;
    uint64_t m_nextOrder = 0;
    /// Keyed by (fire time, order of scheduling), so equal times fire in order.
    std::map<std::pair<int64_t, uint64_t>, std::shared_ptr<NSTimer>> m_timers;
};

/// A timer on the main run loop. A one-shot timer fires once and is then
/// done; a repeating one fires every interval until invalidated. The loop
/// keeps a scheduled timer alive; its owner may keep it too, and
/// invalidating a timer that has already fired does nothing.
class NSTimer : public std::enable_shared_from_this<NSTimer> {
public:
    using Action = std::function<void()>;

    /// Schedules a timer on the main run loop that fires after `seconds`.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double seconds, Action action, bool repeats);

    /// Stops the timer from firing again.
    void invalidate();
    bool isValid() const { return m_valid; }
    double timeInterval() const { return m_intervalMicros / 1e6; }
    /// The host time at which the timer fires next.
    int64_t fireTime() const { return m_fireTime; }

private:
    friend class RunLoop;
    NSTimer() = default;
    void fire();

    RunLoop* m_loop = nullptr;
    Action m_action;
    int64_t m_intervalMicros = 0;
    int64_t m_fireTime = 0;
    uint64_t m_order = 0;
    bool m_repeats = false;
    bool m_valid = false;
};

using NSTimerRef = std::shared_ptr<NSTimer>;

} // namespace host
