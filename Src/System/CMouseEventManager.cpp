#include "CMouseEventManager.h"

#include "rect.h"

#include <cstring>

int CMouseEventManager::x = 0;
int CMouseEventManager::y = 0;

namespace {

bool inRegion(const zoz::core::rect<int>* region, int x, int y)
{
    return region && region->UpperLeftCorner.X <= x && x <= region->LowerRightCorner.X
        && region->UpperLeftCorner.Y <= y && y <= region->LowerRightCorner.Y;
}

bool isLift(int type)
{
    return type == CMouseEventManager::TOUCH_UP || type == CMouseEventManager::TOUCH_CANCEL;
}

} // namespace

CMouseEventManager::CMouseEventManager()
    : m_nEventCount(0)
{
    std::memset(m_Events, 0, sizeof(m_Events));
}

void CMouseEventManager::Append(int px, int py, void* touch, int type)
{
    if (m_nEventCount >= MAX_EVENTS)
        return;
    TouchEvent& e = m_Events[m_nEventCount++];
    e.x = px;
    e.y = py;
    e.pTouch = touch;
    e.type = type;
    x = px;
    y = py;
}

void CMouseEventManager::PadTouchEvent(int px, int py, void* touch) { Append(px, py, touch, TOUCH_DOWN); }
void CMouseEventManager::PadUntouchEvent(int px, int py, void* touch) { Append(px, py, touch, TOUCH_UP); }
void CMouseEventManager::PadMoveEvent(int px, int py, void* touch) { Append(px, py, touch, TOUCH_MOVE); }
void CMouseEventManager::PadCancelEvent(int px, int py, void* touch) { Append(px, py, touch, TOUCH_CANCEL); }

const CMouseEventManager::TouchEvent* CMouseEventManager::isClicked() const
{
    for (int i = m_nEventCount - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_DOWN)
            return &m_Events[i];
    return nullptr;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isClicked(void* touch) const
{
    if (!touch)
        return nullptr;
    for (int i = m_nEventCount - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_DOWN && m_Events[i].pTouch == touch)
            return &m_Events[i];
    return nullptr;
}

bool CMouseEventManager::isUnClicked(void* touch) const
{
    if (!touch)
        return false;
    for (int i = m_nEventCount - 1; i >= 0; --i)
        if (isLift(m_Events[i].type) && m_Events[i].pTouch == touch)
            return true;
    return false;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isMoved(void* touch) const
{
    for (int i = m_nEventCount - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_MOVE && m_Events[i].pTouch == touch)
            return &m_Events[i];
    return nullptr;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isRegionClicked(const zoz::core::rect<int>* region) const
{
    for (int i = m_nEventCount - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_DOWN && inRegion(region, m_Events[i].x, m_Events[i].y))
            return &m_Events[i];
    return nullptr;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isRegionMoved(const zoz::core::rect<int>* region) const
{
    for (int i = m_nEventCount - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_MOVE && inRegion(region, m_Events[i].x, m_Events[i].y))
            return &m_Events[i];
    return nullptr;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isRegionMoved(const zoz::core::rect<int>* region,
                                                                        void* touch) const
{
    for (int i = m_nEventCount - 1; i >= 0; --i)
        if (m_Events[i].type == TOUCH_MOVE && m_Events[i].pTouch == touch
            && inRegion(region, m_Events[i].x, m_Events[i].y))
            return &m_Events[i];
    return nullptr;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::isRegionUnClicked(const zoz::core::rect<int>* region,
                                                                           void* touch) const
{
    for (int i = m_nEventCount - 1; i >= 0; --i)
        if (isLift(m_Events[i].type) && m_Events[i].pTouch == touch
            && inRegion(region, m_Events[i].x, m_Events[i].y))
            return &m_Events[i];
    return nullptr;
}

void CMouseEventManager::Clear()
{
    m_nEventCount = 0;
}

const CMouseEventManager::TouchEvent* CMouseEventManager::GetEvent(int i) const
{
    return i >= 0 && i < m_nEventCount ? &m_Events[i] : nullptr;
}
