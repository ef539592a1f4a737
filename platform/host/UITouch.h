#pragma once

// Touches and touch events. A UITouch stands for one finger from the moment
// it goes down until it lifts; its address is the finger's identity. An
// event lists every finger on the screen, each with its phase.

#include "HostTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace host {

class UIView;
class UITouch;
class UIEvent;

using UITouchSet = std::vector<UITouch*>;

enum UITouchPhase {
    UITouchPhaseBegan = 0,
    UITouchPhaseMoved = 1,
    UITouchPhaseStationary = 2,
    UITouchPhaseEnded = 3,
    UITouchPhaseCancelled = 4,
};

class UITouch {
public:
    UITouchPhase phase() const { return m_phase; }
    /// The finger's position in the view's portrait points (the view fills
    /// the window, so its points are the window's).
    CGPoint locationInView(const UIView* view) const { return m_location; }

private:
    friend class TouchTracker;
    UITouchPhase m_phase = UITouchPhaseBegan;
    CGPoint m_location;
};

class UIEvent {
public:
    /// Every finger on the screen, in the order they went down.
    const UITouchSet& allTouches() const { return m_touches; }

private:
    friend class TouchTracker;
    UITouchSet m_touches;
};

/// Turns finger changes into touches and events and hands them to a view:
/// the changed finger takes its phase, every other finger down is
/// stationary. Touch objects are recycled only long after their finger has
/// lifted, so an identity still held by the game never names a new finger.
class TouchTracker {
public:
    TouchTracker();
    ~TouchTracker();

    /// One finger change, at a view point. Returns false for a move or lift
    /// of an unknown finger, or a second finger on a view without multiple
    /// touches, which are dropped.
    bool fingerDown(int64_t finger, CGPoint viewPoint, UIView* target);
    bool fingerMoved(int64_t finger, CGPoint viewPoint, UIView* target);
    bool fingerUp(int64_t finger, CGPoint viewPoint, UIView* target, bool cancelled);
    /// Cancels every finger down at once, as the platform does when a view
    /// is presented over the screen or dismissed from over it: `target`
    /// hears them all cancelled, their later moves and lifts are dropped,
    /// and a finger's next down is a new touch.
    void cancelAll(UIView* target);

    /// Number of fingers down.
    size_t activeCount() const { return m_active.size(); }

private:
    struct Active {
        int64_t finger;
        UITouch* touch;
    };
    UITouch* find(int64_t finger) const;
    void deliver(UITouch* changed, UIView* target);

    static const size_t kPoolSize = 64;
    std::vector<std::unique_ptr<UITouch>> m_pool;
    size_t m_nextFree = 0;
    std::vector<Active> m_active;
};

} // namespace host
