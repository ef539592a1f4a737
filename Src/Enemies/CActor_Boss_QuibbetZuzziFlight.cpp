// The villain boss's flight: he cruises at his starting height over the
// arena's way points, circles one of them at a time, picks the next so that
// he stays in the player's view, and can be dragged by the chain.

#include "CActor_Boss_QuibbetZuzzi.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CGameObjects.h"
#include "CVectorHelper.h"
#include "PickUpHelpers.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

/// Straight flight, units per ms.
const float kCruiseSpeed = 2.0f;
/// Circling: one turn per 3500 ms, in radians per ms.
const float kCircleSpeed = 0.0017952f;
/// How far past the way point a straight flight goes (in phase 2 less).
const float kOvershoot = 300.0f;
const float kOvershootLastPhase = 100.0f;
const float kNearSide = 300.0f;
// The turn steps count in units of 65536 to a full circle and apply once per update, whatever the
// frame time: 1500 is about 8.2 degrees, 2000 about 11 and 6000 about 33.
const int kCircleTurn = 1500;
const int kNewPointTurn = 2000;
const int kDragTurn = 6000;
/// Faces the hero a little off his line while circling or dragged.
const int kHeroYawOffset = 2000;
const int kSoundTakeOff = 454;

float horizontalLength(const vector3df& v) { return std::sqrt(v.X * v.X + v.Z * v.Z); }

} // namespace

// Rebuilds the table from the linked way points. Each entry has whole-number X and Z and a Y 50
// above the ground there; where no ground is found the ground counts as 0, so Y becomes 50.
void CActor_Boss_QuibbetZuzzi::LoadWayPoint()
{
    m_nWayPointCount = 0;
    // The links are followed as they stand, a closed chain round again, up
    // to the table's size.
    for (CGameObject_WayPoint* point = WayPointOf(this, m_nWayPoint); point && m_nWayPointCount < MAX_WAY_POINTS;
         point = point->GetLinkWayPoint()) {
        const vector3df p = WayPointPosition(point);
        const float x = (float)(int)p.X, z = (float)(int)p.Z;
        float ground = 0.0f;
        if (!m_pBackGround
            || !m_pBackGround->GetHeight(x, z, 65535.0f, &ground, this, nullptr, nullptr, 0, nullptr))
            ground = 0.0f;
        m_WayPoints[m_nWayPointCount++] = vector3df(x, ground + 50.0f, z);
    }
    // The new chain may be shorter than the old one. Both indices are read without a range check
    // elsewhere, so they have to lie inside the table whenever it has entries.
    if (m_nCurWayPoint >= m_nWayPointCount)
        m_nCurWayPoint = 0;
    if (m_nPrevWayPoint >= m_nWayPointCount)
        m_nPrevWayPoint = 0;
}

// Fixes start, direction and length of a flight at the moment the state is entered.
// UpdateChaseState then derives the position from these and the elapsed time, so the elapsed time
// has to start from zero here.
void CActor_Boss_QuibbetZuzzi::SetChaseState(int state)
{
    m_nChaseState = state;
    m_fChaseElapsed = 0.0f;
    const vector3df w = m_nWayPointCount > 0 ? m_WayPoints[m_nCurWayPoint] : m_vPosition;
    switch (state) {
    case CHASE_STRAIGHT: {
        m_vChaseStart = vector3df(m_vPosition.X, m_fBaseHeight, m_vPosition.Z);
        const vector3df d = w - m_vChaseStart;
        // The length takes in the height difference, while the direction below is flat. A way
        // point 400 away and 300 lower gives 500 + 300 = 800 units of flight, which takes 400 ms;
        // in phase 2 it is 600 units.
        m_fChaseLength = d.getLength() + (m_nPhase == 2 ? kOvershootLastPhase : kOvershoot);
        vector3df flat(d.X, 0.0f, d.Z);
        const float length = flat.getLength();
        // Straight above the way point there is no flat direction. The zero vector avoids a
        // division by zero and keeps him in place until the length has run out.
        m_vChaseDir = length > 0.0f ? flat / length : vector3df(0.0f, 0.0f, 0.0f);
        break;
    }
    case CHASE_CIRCLE:
        if (m_pCircleAI) {
            // The circle begins where he is now. A straight flight ends beyond the way point, so
            // its overshoot decides how far out he circles.
            CActor_AIRotateMove::InitParam p;
            p.point = m_vPosition;
            p.center = w;
            p.axis = vector3df(0.0f, -1.0f, 0.0f);
            p.angularSpeed = kCircleSpeed;
            m_pCircleAI->Initialize(&p);
        }
        break;
    case CHASE_NEAR_SIDE: {
        m_vChaseStart = m_vPosition;
        // Aims for the spot 300 from the way point on the side he comes from. With the way point
        // at X 0 and him at X 900, the target is X 300 and the flight 600 long at equal height.
        // Exactly on the point, the target is the point itself.
        vector3df u(m_vPosition.X - w.X, 0.0f, m_vPosition.Z - w.Z);
        const float ul = u.getLength();
        if (ul > 0.0f)
            u /= ul;
        const vector3df target(w.X + kNearSide * u.X, m_fBaseHeight, w.Z + kNearSide * u.Z);
        const vector3df d = target - m_vChaseStart;
        m_fChaseLength = d.getLength();
        m_vChaseDir = m_fChaseLength > 0.0f ? d / m_fChaseLength : d;
        props::PlaySound(kSoundTakeOff);
        break;
    }
    default: break;
    }
}

// Turns by at most step and takes on the target exactly once it is within reach, so he doesn't
// swing about it. From 0 to 4000 with step 1500 he passes 1500 and 3000, then lands on 4000. The
// mask wraps the heading: 65000 + 1500 becomes 964.
void CActor_Boss_QuibbetZuzzi::TurnTowards(int target, int step)
{
    const int diff = CVectorHelper::DegreeDiff(m_nRotY & 0xFFFF, target & 0xFFFF);
    if (diff > step)
        m_nRotY = (m_nRotY + step) & 0xFFFF;
    else if (diff < -step)
        m_nRotY = (m_nRotY - step) & 0xFFFF;
    else
        m_nRotY = target & 0xFFFF;
}

void CActor_Boss_QuibbetZuzzi::UpdateChaseState()
{
    CActor_Hero* hero = HeroOf(this);
    const vector3df w = m_nWayPointCount > 0 ? m_WayPoints[m_nCurWayPoint] : m_vPosition;
    switch (m_nChaseState) {
    case CHASE_STRAIGHT: {
        m_fChaseElapsed += m_fFrameTime;
        float distance = m_fChaseElapsed * kCruiseSpeed;
        if (distance >= m_fChaseLength) {
            // From here on the reached point is the previous one. CheckCurIfNearnest compares
            // against it, and CHASE_TURN takes the new heading from it.
            m_nPrevWayPoint = m_nCurWayPoint;
            distance = m_fChaseLength;
            m_vPosition = m_vChaseStart + m_vChaseDir * distance;
            SetChaseState(CHASE_CIRCLE);
            break;
        }
        m_vPosition = m_vChaseStart + m_vChaseDir * distance;
        break;
    }
    case CHASE_CIRCLE:
        m_fChaseElapsed += m_fFrameTime;
        if (hero)
            TurnTowards(CVectorHelper::DegreeFromCoordinate(hero->m_vPosition.X - m_vPosition.X,
                                                            hero->m_vPosition.Z - m_vPosition.Z)
                            + kHeroYawOffset,
                        kCircleTurn);
        // He circles only while animation 0 plays. During other clips he stays in place and just
        // turns, and the circle isn't advanced.
        if (m_nCurAnimation == 0 && m_pCircleAI) {
            m_pCircleAI->Update((int)m_fFrameTime);
            IAIStateData data;
            m_pCircleAI->GetAIStateData(&data);
            m_vPosition = data.vec(0);
        }
        // CheckCurIfNearnest has to stay last in this condition, because it replaces the current
        // way point when it returns 0. The earlier tests keep it from doing so during animation 17
        // or in phase 2, when no turn would follow.
        if (m_nCurAnimation != 17 && m_nPhase != 2 && CheckCurIfNearnest() == 0)
            SetChaseState(CHASE_TURN);
        break;
    case CHASE_NEAR_SIDE: {
        m_fChaseElapsed += m_fFrameTime;
        float distance = kCruiseSpeed * m_fChaseElapsed;
        const bool arrived = distance >= m_fChaseLength;
        if (arrived)
            distance = m_fChaseLength;
        m_vPosition = m_vChaseStart + m_vChaseDir * distance;
        const vector3df toPoint(w.X - m_vPosition.X, 0.0f, w.Z - m_vPosition.Z);
        // Within 99 of the way point the heading is kept, since so close a small step would swing
        // the bearing widely.
        if (horizontalLength(toPoint) >= 99.0f)
            TurnTowards(CVectorHelper::DegreeFromCoordinate(toPoint.X, toPoint.Z), kCircleTurn);
        if (arrived) {
            m_nPrevWayPoint = m_nCurWayPoint;
            SetChaseState(CHASE_CIRCLE);
        }
        break;
    }
    case CHASE_TURN: {
        // He doesn't move while turning. The heading sought is the line from the previous way
        // point to the new one, not from where he is.
        const vector3df prev = m_nWayPointCount > 0 ? m_WayPoints[m_nPrevWayPoint] : m_vPosition;
        const int target = CVectorHelper::DegreeFromCoordinate(w.X - prev.X, w.Z - prev.Z);
        if (std::abs(CVectorHelper::DegreeDiff(m_nRotY & 0xFFFF, target)) > kNewPointTurn) {
            TurnTowards(target, kNewPointTurn);
        } else {
            m_nRotY = target & 0xFFFF;
            SetChaseState(CHASE_STRAIGHT);
        }
        break;
    }
    default: break;
    }
}

// Returns 1 to stay with the current way point and 0 after m_nCurWayPoint has been changed.
int CActor_Boss_QuibbetZuzzi::CheckCurIfNearnest()
{
    if (m_nState == STATE_DIE || m_nState == STATE_LOCKED)
        return 1;
    CActor_Hero* hero = HeroOf(this);
    if (!hero || m_nWayPointCount <= 0)
        return 1;
    const vector3df w = m_WayPoints[m_nCurWayPoint];
    // The point is kept while it shows between 41 and 439 across the screen and lies within 1800
    // of the hero.
    const int screenX = pickup::ScreenPointOf(vector3df(w.X, m_fBaseHeight + w.Y, w.Z)).X;
    if (std::abs(screenX - 240) <= 199 && hero->m_vPosition.getDistanceFrom(w) < 1800.0f)
        return 1;

    vector3df v(0.0f, 0.0f, 0.0f);
    // Without both camera nodes v stays zero. Every dot product below is then 0, so no point is
    // dropped for lying behind the camera's path.
    if (const CGameCamera* camera = CameraOf(this))
        if (camera->m_pCurNode && camera->m_pNextNode)
            v = camera->m_pNextNode->position - camera->m_pCurNode->position;
    if (v.getLength() > 0.0f)
        v.normalize();

    // Widens the search step by step. For one window the limit off the screen's centre goes 50,
    // 80, 110, 140; then the window grows by 500 and the limit starts again. Past 8000 the search
    // gives up, which also ends the loop when no point fits.
    float window = 500.0f, tolerance = 50.0f;
    int best = -1;
    for (;;) {
        best = -1;
        float bestScore = 1e11f;
        // The last three entries are not candidates: with 10 points, 0 to 6 are tried, and with
        // fewer than four the search runs out and the current point stays.
        for (int i = 0; i <= m_nWayPointCount - 4; ++i) {
            const vector3df p = m_WayPoints[i] - hero->m_vPosition;
            if (p.dotProduct(v) < 0.0f)
                continue;
            const float dist = p.getLength();
            const int x = pickup::ScreenPointOf(vector3df(m_WayPoints[i].X, m_fBaseHeight + m_WayPoints[i].Y,
                                                  m_WayPoints[i].Z)).X;
            const float score = (float)std::abs(x - 240);
            if (dist > 200.0f && dist < window && score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
        if (window > 8000.0f)
            return 1;
        if (tolerance > 150.0f) {
            window += 500.0f;
            tolerance = 50.0f;
        }
        if (bestScore < tolerance)
            break;
        tolerance += 30.0f;
    }
    // The previous point is the one he is circling, so finding it again means no change.
    if (best < 0 || best == m_nPrevWayPoint)
        return 1;
    m_nCurWayPoint = best;
    return 0;
}

bool CActor_Boss_QuibbetZuzzi::MoveByPull(vector3df pull)
{
    vector3df moved = m_vPosition;
    if (m_pBackGround)
        m_pBackGround->MoveWithSpeed(moved, pull, this, 0, nullptr, nullptr, nullptr);
    else
        moved += pull;
    // Compared before the position is overwritten. A change in height alone counts as not moved.
    const bool changed = moved.X != m_vPosition.X || moved.Z != m_vPosition.Z;
    m_vPosition = moved;
    if (CActor_Hero* hero = HeroOf(this))
        TurnTowards(CVectorHelper::DegreeFromCoordinate(hero->m_vPosition.X - m_vPosition.X,
                                                        hero->m_vPosition.Z - m_vPosition.Z)
                        + kHeroYawOffset,
                    kDragTurn);
    return changed;
}
