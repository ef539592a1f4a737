#pragma once

#include <vector>

namespace zoz { namespace core { template <class T> class rect; } }

// The per-frame touch queue: the GL view appends the touches that arrive
// between two game frames, every consumer of the frame queries them, and the
// game object clears the queue at the end of the frame. A touch-down, lift or
// cancel is always kept. Moves fill the queue up to 30 events; past that a
// finger's newer move takes the place of its older one, so that a fast mouse
// never pushes a lift out of the frame and every finger's newest position is
// still there.
class CMouseEventManager {
public:
    /// Kinds of touch event.
    enum {
        TOUCH_DOWN = 0,
        TOUCH_UP = 1,
        TOUCH_MOVE = 2,
        TOUCH_CANCEL = 3
    };

    /// One queued touch, in the 480 x 320 landscape frame (y downward).
    struct TouchEvent {
        int x;
        int y;
        /// The platform's object for the finger; only compared, never dereferenced.
        void* pTouch;
        int type;
    };

    /// Events a frame holds before moves start to replace older moves.
    static constexpr int MAX_EVENTS = 30;

    CMouseEventManager();

    void PadTouchEvent(int x, int y, void* touch);
    void PadUntouchEvent(int x, int y, void* touch);
    void PadMoveEvent(int x, int y, void* touch);
    void PadCancelEvent(int x, int y, void* touch);

    // Queries scan from the newest event to the oldest and return the first
    // match. Rectangles include all four edges.

    /// The newest touch-down, or null.
    const TouchEvent* isClicked() const;
    /// The newest touch-down of the finger, or null.
    const TouchEvent* isClicked(void* touch) const;
    /// True when the finger was lifted or cancelled.
    bool isUnClicked(void* touch) const;
    /// The newest move of the finger, or null.
    const TouchEvent* isMoved(void* touch) const;
    /// The newest touch-down inside the rectangle, or null.
    const TouchEvent* isRegionClicked(const zoz::core::rect<int>* region) const;
    /// The newest move inside the rectangle, or null.
    const TouchEvent* isRegionMoved(const zoz::core::rect<int>* region) const;
    /// The newest move of the finger inside the rectangle, or null.
    const TouchEvent* isRegionMoved(const zoz::core::rect<int>* region, void* touch) const;
    /// The newest lift or cancel of the finger inside the rectangle, or null.
    const TouchEvent* isRegionUnClicked(const zoz::core::rect<int>* region, void* touch) const;

    /// Empties the queue; the records and the last position stay.
    void Clear();

    /// Number of events queued since the last Clear.
    int GetEventCount() const { return static_cast<int>(m_Events.size()); }
    /// The event at index i (0 the oldest), or null. Records returned by
    /// any query stay valid until the next event is queued or the queue is
    /// cleared.
    const TouchEvent* GetEvent(int i) const;

    /// Position of the last event queued, of any kind.
    static int x;
    static int y;

private:
    void Append(int x, int y, void* touch, int type);
    /// Makes room for a move of the finger in a full queue: removes the
    /// finger's own newest move when nothing of the finger came after it,
    /// else the oldest move that a later event of its finger supersedes.
    /// False when every queued move is its finger's newest event.
    bool DropMoveFor(void* touch);

    std::vector<TouchEvent> m_Events;
};
