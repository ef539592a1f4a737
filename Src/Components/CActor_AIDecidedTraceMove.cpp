/*
 * Walks a point leg by leg through a list of way points gathered once by Initialize, which reads
 * the chain, measures the legs and builds a spline before Update may run. Update adds the frame
 * time to a per-leg counter, turns it into a distance and places the point on the current leg. At
 * the last point the trip type decides between finishing, reversing the stored arrays through
 * Reset, or taking the closing leg. GetAIStateData publishes the outcome of the latest step.
 */
#include "CActor_AIDecidedTraceMove.h"

#include "CAIManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "SaturatingMath.h"

#include <algorithm>

using zoz::core::vector3df;

namespace {

vector3df unitOrSelf(vector3df v)
{
    // A zero vector has no direction and is handed back unchanged, so callers get zero for a leg
    // between two coinciding points.
    if (v.getLengthSQ() != 0.0f)
        v.normalize();
    return v;
}

CGameObjectManager_WayPoint* stageWayPoints(CGame* game)
{
    // A missing manager gives null, which readChain treats the same as an unknown way point: no
    // path.
    if (!game || !game->m_pAIManager || !game->m_pAIManager->m_pGameObjectManager)
        return nullptr;
    return game->m_pAIManager->m_pGameObjectManager->GetWayPoints();
}

} // namespace

vector3df CActor_AIDecidedTraceMove::point(int index) const
{
    const CGameObject_WayPoint* p = m_Points[index];
    return vector3df((float)p->m_Position[0], (float)p->m_Position[1], (float)p->m_Position[2]);
}

void CActor_AIDecidedTraceMove::Initialize(IAIInitParam* param)
{
    // The argument is dereferenced without a null test and must really be this class's InitParam.
    // Position starts at the origin and is replaced by the first way point if readChain finds one.
    m_Param = *static_cast<InitParam*>(param);
    m_Param.counter0 = m_Param.counter1 = m_Param.elapsed = 0;
    m_nWait = 0;
    m_bForward = 1;
    m_vPosition = m_Param.origin;
    m_vLegOffset = m_vMoveDirection = vector3df(0.0f, 0.0f, 0.0f);
    readChain();
    // A trace that cannot move is over from the start, so that its owner
    // ends, arrives or retires instead of waiting for an end that never comes.
    m_bFinished = IsStuck() ? 1 : 0;
}

void CActor_AIDecidedTraceMove::readChain()
{
    m_nCount = 0;
    m_nFirst = m_nLast = m_nCurrent = 0;
    if (m_Param.firstWayPoint < 0)
        return;
    CGameObjectManager_WayPoint* wayPoints = stageWayPoints(m_Param.game);
    CGameObject_WayPoint* wp = wayPoints ? wayPoints->GetWayPointFromID(m_Param.firstWayPoint) : nullptr;
    int n = 0;
    // The cap keeps the arrays in bounds and also ends a chain whose links run in a circle;
    // anything after the 32nd point is ignored.
    while (wp && n < MAX_POINTS) {
        m_Points[n] = wp;
        if (n > 0)
            m_LegLength[n - 1] = FloatToInt((point(n) - point(n - 1)).getLength());
        ++n;
        wp = wp->GetLinkWayPoint();
    }
    // A first id that names no way point leaves the component without a path.
    if (n == 0)
        return;
    m_nCount = n;
    m_nLast = n - 1;
    m_vPosition = point(0);
    // Only a loop has a leg from the last point back to the first; its length sits in the last
    // point's slot.
    m_LegLength[m_nLast] = m_Param.tripType == TRIP_LOOP ? FloatToInt((point(0) - point(m_nLast)).getLength()) : 0;
    buildSpline();
}

void CActor_AIDecidedTraceMove::buildSpline()
{
    m_Spline.Init();
    for (int i = m_nFirst; i <= m_nLast; ++i)
        m_Spline.AddNode(point(i));
    m_Spline.BuildSpline(1);
}

void CActor_AIDecidedTraceMove::finishStep(const vector3df& previous, float s, const vector3df& direction)
{
    m_vLegOffset = direction * s;
    // While the point stands still the last move direction is kept, so it does not collapse to
    // zero.
    if (!(m_vPosition == previous))
        m_vMoveDirection = unitOrSelf(m_vPosition - previous);
}

void CActor_AIDecidedTraceMove::Update(int ms)
{
    // Without a path or a forward speed there is nothing to follow: the trace
    // stays where it is and stays finished.
    if (IsStuck()) {
        m_bFinished = 1;
        return;
    }
    if (m_Param.tripType == TRIP_STRAIGHT_LEGS) {
        updateStraightLegs(ms);
        return;
    }
    // A one-way trip is flagged finished by the update after its arrival, not by the one that
    // arrives. After a Reset the same update goes on to walk the first leg of the reversed path.
    if (m_nCurrent >= m_nLast) {
        switch (m_Param.tripType) {
        case TRIP_ONE_WAY: m_bFinished = 1; return;
        case TRIP_BACK_AND_FORTH: Reset(); break;
        case TRIP_BACK_AND_FORTH_PAUSED:
            m_nWait += ms;
            // The wait must exceed 2999, so with whole milliseconds the point rests until at least
            // 3000 have been summed.
            if (m_nWait <= END_WAIT_MS)
                return;
            Reset();
            break;
        case TRIP_LOOP: break;
        default: return;
        }
    }
    const vector3df previous = m_vPosition;
    m_Param.counter1 += ms;
    // With speed 50, 400 ms on the leg give 400 * 50 / 500 = 40 units.
    const float s = (float)m_Param.counter1 * m_Param.speed / 500.0f;
    const bool closing = m_nCurrent == m_nLast && m_Param.tripType == TRIP_LOOP;
    // A back-and-forth trip of one point turns round on the spot.
    if (m_nCurrent >= m_nLast && !closing)
        return;
    const vector3df a = point(m_nCurrent);
    const vector3df b = point(closing ? 0 : m_nCurrent + 1);
    const vector3df d = unitOrSelf(b - a);
    const int length = m_LegLength[m_nCurrent];
    // A leg of no length (two way points on one spot) is done at once.
    const float f = length > 0 ? s / (float)length : 2.0f;
    // Distance beyond the leg's end is dropped: the point snaps to the way point and the next leg
    // starts from a counter of 0. Exactly 1 still counts as being on the leg.
    if (f > 1.0f) {
        ++m_nCurrent;
        if (m_Param.tripType == TRIP_LOOP && m_nCurrent > m_nLast)
            m_nCurrent = 0;
        m_Param.counter1 = 0;
        m_vPosition = point(m_nCurrent);
    } else if (closing) {
        // The spline covers only the first to the last point, so the closing leg of a loop is a
        // straight line.
        m_vPosition = a + d * s;
    } else {
        m_vPosition = m_Spline.GetPosition(m_nCurrent, m_nCurrent + 1, f);
    }
    finishStep(previous, s, d);
}

void CActor_AIDecidedTraceMove::updateStraightLegs(int ms)
{
    if (m_bFinished)
        return;
    // A path of one point has no leg to walk.
    if (m_nCurrent >= m_nLast) {
        m_bFinished = 1;
        return;
    }
    const vector3df previous = m_vPosition;
    m_Param.counter1 += ms;
    const float s = (float)m_Param.counter1 * m_Param.speed;
    const vector3df a = point(m_nCurrent);
    const vector3df b = point(m_nCurrent + 1);
    const vector3df d = unitOrSelf(b - a);
    const int length = m_LegLength[m_nCurrent];
    if (length <= 0 || s / (float)length > 1.0f) {
        ++m_nCurrent;
        m_Param.counter1 = 0;
        m_vPosition = b;
        // Unlike the one-way spline trip, this one is finished in the very update that reaches the
        // last point.
        if (m_nCurrent >= m_nLast)
            m_bFinished = 1;
    } else {
        m_vPosition = a + d * s;
    }
    finishStep(previous, s, d);
}

void CActor_AIDecidedTraceMove::Reset()
{
    m_Param.counter0 = m_Param.counter1 = m_Param.elapsed = 0;
    if (m_Param.tripType == TRIP_BACK_AND_FORTH || m_Param.tripType == TRIP_BACK_AND_FORTH_PAUSED) {
        m_nWait = 0;
        m_bForward = m_bForward ? 0 : 1;
        if (m_nCount > 0) {
            std::reverse(m_Points, m_Points + m_nCount);
            // There is one leg fewer than points: A, B, C with legs AB, BC becomes C, B, A with
            // legs CB, BA. The spline has to be rebuilt afterwards because its nodes follow the
            // point order.
            std::reverse(m_LegLength, m_LegLength + (m_nCount - 1));
            m_nLast = m_nCount - 1;
            buildSpline();
        }
    }
    m_nCurrent = m_nFirst;
    m_vPosition = m_nCount > 0 ? point(m_nFirst) : m_Param.origin;
}

void CActor_AIDecidedTraceMove::GetAIStateData(IAIStateData* out)
{
    out->setVec(0, m_vPosition);
    out->setVec(3, m_vLegOffset);
    out->setVec(6, m_vMoveDirection);
    out->flags[0] = m_bFinished;
    out->flags[1] = m_bForward;
}
