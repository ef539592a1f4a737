#pragma once

// Carries a point along a chain of linked way points of the stage: on a
// spline through them or in straight legs, one way, back and forth (with or
// without a pause at the ends) or around a closed loop.

#include "CVectorHelper.h"
#include "IActor_AI.h"

class CGame;
class CGameObject_WayPoint;

class CActor_AIDecidedTraceMove : public IActor_AI {
public:
    enum { MAX_POINTS = 32, END_WAIT_MS = 2999 };
    enum TripType {
        TRIP_ONE_WAY = 0,
        TRIP_BACK_AND_FORTH = 1,
        TRIP_STRAIGHT_LEGS = 2,
        TRIP_BACK_AND_FORTH_PAUSED = 3,
        TRIP_LOOP = 4,
    };

    struct InitParam : IAIInitParam {
        /// The stage's way points are reached through the game's AI manager.
        CGame* game = nullptr;
        /// Where the path starts; negative for no path.
        int firstWayPoint = -1;
        /// Units per 500 ms; units per millisecond for straight legs.
        float speed = 0.0f;
        int tripType = TRIP_ONE_WAY;
        /// Where a trace without a path stands: its owner's position, so that
        /// an owner that takes the trace's position stays where it is.
        zoz::core::vector3df origin;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, leg offset, move direction; flags[0] finished, flags[1] forward.
    void GetAIStateData(IAIStateData* out) override;
    /// Back to the first point; the back-and-forth trips turn the path round.
    void Reset() override;
    /// False when the first way point was negative or named no way point.
    bool HasPath() const { return m_nCount > 0; }
    /// True when the trace can never get anywhere: it has no path, or its
    /// speed does not carry it forward (0, below 0 or not a number). Such a
    /// trace reports itself finished whatever its trip type.
    bool IsStuck() const { return !HasPath() || !(m_Param.speed > 0.0f); }

    InitParam m_Param;
    CGameObject_WayPoint* m_Points[MAX_POINTS] = {};
    int m_LegLength[MAX_POINTS] = {};
    RNS m_Spline;
    int m_nFirst = 0;
    int m_nLast = 0;
    int m_nCurrent = 0;
    int m_nCount = 0;
    zoz::core::vector3df m_vPosition;
    zoz::core::vector3df m_vLegOffset;
    zoz::core::vector3df m_vMoveDirection;
    unsigned char m_bFinished = 0;
    unsigned char m_bForward = 0;
    int m_nWait = 0;

private:
    zoz::core::vector3df point(int index) const;
    void readChain();
    void buildSpline();
    void updateStraightLegs(int ms);
    /// Leg offset and move direction after the position moved from previous.
    void finishStep(const zoz::core::vector3df& previous, float s, const zoz::core::vector3df& direction);
};
