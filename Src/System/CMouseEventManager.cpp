/*
 * Queues touch events in arrival order and answers questions about them by finger, kind or region.
 * The four Pad methods append records, the query methods scan from the newest one back, and Clear
 * empties the queue for the next round. The pointers returned lead into the queue itself, so they
 * hold only until a record is dropped, the queue outgrows its reserved room or Clear runs.
 */
#include "CMouseEventManager.h"

#include "rect.h"

// Position of the latest appended event, whichever finger it came from; Clear leaves it as it was.
int CMouseEventManager::x = 0;
int CMouseEventManager::y = 0;

namespace {

bool inRegion(const zoz::core::rect<int>* region, int x, int y)
{
    return region && region->UpperLeftCorner.X <= x && x <= region->LowerRightCorner.X
        && region->UpperLeftCorner.Y <= y && y <= region->LowerRightCorner.Y;
}

// A cancel ends a touch just as a lift does; otherwise a cancelled finger would keep its control
// held down.
bool isLift(int type)
{
    return type == CMouseEventManager::TOUCH_UP || type == CMouseEventManager::TOUCH_CANCEL;
}

} // namespace

CMouseEventManager::CMouseEventManager()
{
    // Room for far more than a frame holds, so that queuing allocates
    // nothing, and a touch-down or lift queued while the frame runs (the
    // cancels of a view presented over the game) moves no record a consumer
    // holds; only a frame of that many touch-downs and lifts grows it.
    m_Events.reserve(4 * MAX_EVENTS);
}

// First drops the finger's own newest record if it is a move, since the coming one replaces it; a
// touch-down or lift there ends that search. Otherwise drops the oldest move that has a later
// record of the same finger. With down A, move A, up A queued, a new move of A drops the middle
// record. Touch-downs and lifts are never dropped.
bool CMouseEventManager::DropMoveFor(void* touch)
{
    for (int i = GetEventCount() - 1; i >= 0; --i) {
        if (m_Events[i].pTouch != touch)
            continue;
        if (m_Events[i].type != TOUCH_MOVE)
            break;
        m_Events.erase(m_Events.begin() + i);
        return true;
    }
    for (int i = 0; i < GetEventCount(); ++i) {
        if (m_Events[i].type != TOUCH_MOVE)
            continue;
        for (int later = i + 1; later < GetEventCount(); ++later) {
            if (m_Events[later].pTouch == m_Events[i].pTouch) {
                m_Events.erase(m_Events.begin() + i);
                        return true;
            }
        }
    }
    return false;
}

void CMouseEventManager::Append(int px, int py, void* touch, int type)
{
    // A move in a full queue takes the place of an older move; when no move
    // can give way (each finger's own newest), it is kept all the same: at
    // most one such move per finger.
    if (type == TOUCH_MOVE && GetEventCount() >= MAX_EVENTS)
        DropMoveFor(touch);
    m_Events.push_back(TouchEvent{px, py, touch, type});
    x = px;
    y = py;
}

void CMouseEventManager::PadTouchEvent(int px, int py, void* touch) { Append(px, py, touch, TOUCH_DOWN); }
void CMouseEventManager::PadUntouchEvent(int px, int py, void* touch) { Append(px, py, touch, TOUCH_UP); }
void CMouseEventManager::PadMoveEvent(int px, int py, void* touch) { Append(px, py, touch, TOUCH_MOVE); }
void CMouseEventManager::PadCancelEvent(int px, int py, void* touch) { Append(px, py, touch, TOUCH_CANCEL); }

const CMouseEventManager::TouchEvent* CMouseEventManager::isClicked() const
{
    for (int i = GetEventCount() - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_DOWN)
            return &m_Events[i];
    return nullptr;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isClicked(void* touch) const
{
    if (!touch)
        return nullptr;
    for (int i = GetEventCount() - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_DOWN && m_Events[i].pTouch == touch)
            return &m_Events[i];
    return nullptr;
}

// The null test matters because a control at rest keeps a null touch. A lift counts wherever it
// stands in the queue, even before a new touch-down with the same pointer.
bool CMouseEventManager::isUnClicked(void* touch) const
{
    if (!touch)
        return false;
    for (int i = GetEventCount() - 1; i >= 0; --i)
        if (isLift(m_Events[i].type) && m_Events[i].pTouch == touch)
            return true;
    return false;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isMoved(void* touch) const
{
    for (int i = GetEventCount() - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_MOVE && m_Events[i].pTouch == touch)
            return &m_Events[i];
    return nullptr;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isRegionClicked(const zoz::core::rect<int>* region) const
{
    for (int i = GetEventCount() - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_DOWN && inRegion(region, m_Events[i].x, m_Events[i].y))
            return &m_Events[i];
    return nullptr;
}

// Tests each move by its own position, so a finger that has since left the region is still found
// by its older move.
const CMouseEventManager::TouchEvent* CMouseEventManager::isRegionMoved(const zoz::core::rect<int>* region) const
{
    for (int i = GetEventCount() - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_MOVE && inRegion(region, m_Events[i].x, m_Events[i].y))
            return &m_Events[i];
    return nullptr;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isRegionMoved(const zoz::core::rect<int>* region,
                                                                        void* touch) const
{
    for (int i = GetEventCount() - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_MOVE && m_Events[i].pTouch == touch
            && inRegion(region, m_Events[i].x, m_Events[i].y))
            return &m_Events[i];
    return nullptr;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isRegionUnClicked(const zoz::core::rect<int>* region,
                                                                           void* touch) const
{
    for (int i = GetEventCount() - 1; i >= 0; --i)
        if (isLift(m_Events[i].type) && m_Events[i].pTouch == touch
            && inRegion(region, m_Events[i].x, m_Events[i].y))
            return &m_Events[i];
    return nullptr;
}

// Clearing a vector keeps its capacity, so the room reserved in the constructor still serves the
// events that follow.
void CMouseEventManager::Clear()
{
    m_Events.clear();
}

const CMouseEventManager::TouchEvent* CMouseEventManager::GetEvent(int i) const
{
    return i >= 0 && i < GetEventCount() ? &m_Events[i] : nullptr;
}
