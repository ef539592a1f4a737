/*
 * Keeps a table of the fingers that are down, each tied to a touch object from a fixed pool, and
 * tells a view of every accepted change. Down, move and lift update the touch first and then go
 * through deliver, which builds the event from the whole table. cancelAll bypasses deliver,
 * because it changes many fingers in one event.
 */
#include "UITouch.h"

#include "UIView.h"

#include <algorithm>

namespace host {

TouchTracker::TouchTracker()
{
    for (size_t i = 0; i < kPoolSize; ++i)
        m_pool.emplace_back(new UITouch());
}

TouchTracker::~TouchTracker() = default;

UITouch* TouchTracker::find(int64_t finger) const
{
    for (const Active& a : m_active) {
        if (a.finger == finger)
            return a.touch;
    }
    return nullptr;
}

bool TouchTracker::fingerDown(int64_t finger, CGPoint point, UIView* target)
{
    // Capping the fingers at half the pool, 32 of 64, means the search below finds a free touch,
    // so the pointer is not null afterwards.
    if (find(finger) || m_active.size() >= kPoolSize / 2)
        return false;
    if (target && !target->isMultipleTouchEnabled() && !m_active.empty())
        return false;
    // Round robin over the pool: the touch taken was released the longest ago.
    UITouch* touch = nullptr;
    for (size_t n = 0; n < kPoolSize && !touch; ++n) {
        UITouch* candidate = m_pool[(m_nextFree + n) % kPoolSize].get();
        bool busy = std::any_of(m_active.begin(), m_active.end(), [&](const Active& a) { return a.touch == candidate; });
        if (!busy) {
            touch = candidate;
            // The next search starts behind the slot just taken, wrapping from 63 to 0, so a
            // lifted touch is not reused at once.
            m_nextFree = (m_nextFree + n + 1) % kPoolSize;
        }
    }
    touch->m_phase = UITouchPhaseBegan;
    touch->m_location = point;
    m_active.push_back({finger, touch});
    deliver(touch, target);
    return true;
}

bool TouchTracker::fingerMoved(int64_t finger, CGPoint point, UIView* target)
{
    UITouch* touch = find(finger);
    if (!touch)
        return false;
    touch->m_phase = UITouchPhaseMoved;
    touch->m_location = point;
    deliver(touch, target);
    return true;
}

bool TouchTracker::fingerUp(int64_t finger, CGPoint point, UIView* target, bool cancelled)
{
    UITouch* touch = find(finger);
    if (!touch)
        return false;
    touch->m_phase = cancelled ? UITouchPhaseCancelled : UITouchPhaseEnded;
    touch->m_location = point;
    deliver(touch, target);
    // Erased only after delivery, so the event still lists the lifting finger. If the view called
    // cancelAll meanwhile, the table is already empty and nothing is removed.
    m_active.erase(std::remove_if(m_active.begin(), m_active.end(), [&](const Active& a) { return a.touch == touch; }),
                   m_active.end());
    return true;
}

void TouchTracker::cancelAll(UIView* target)
{
    if (m_active.empty())
        return;
    // A finger whose lift is being told now (the lift that tapped the
    // change) ends as it is.
    UIEvent event;
    for (const Active& a : m_active) {
        if (a.touch->m_phase == UITouchPhaseEnded || a.touch->m_phase == UITouchPhaseCancelled)
            continue;
        a.touch->m_phase = UITouchPhaseCancelled;
        event.m_touches.push_back(a.touch);
    }
    // Forgotten before the view hears of them, so that nothing it does in
    // answer meets them still down.
    m_active.clear();
    if (target && !event.m_touches.empty())
        target->touchesCancelledWithEvent(event.m_touches, &event);
}

void TouchTracker::deliver(UITouch* changed, UIView* target)
{
    // The event is complete before the view is called, so a callback may empty m_active through
    // cancelAll without disturbing this loop. Phases are updated even when there is no target.
    UIEvent event;
    for (const Active& a : m_active) {
        if (a.touch != changed)
            a.touch->m_phase = UITouchPhaseStationary;
        event.m_touches.push_back(a.touch);
    }
    if (!target)
        return;
    UITouchSet touches{changed};
    switch (changed->m_phase) {
    case UITouchPhaseBegan: target->touchesBeganWithEvent(touches, &event); break;
    case UITouchPhaseMoved: target->touchesMovedWithEvent(touches, &event); break;
    case UITouchPhaseEnded: target->touchesEndedWithEvent(touches, &event); break;
    case UITouchPhaseCancelled: target->touchesCancelledWithEvent(touches, &event); break;
    case UITouchPhaseStationary: break;
    }
}

} // namespace host
