#pragma once

// Small behaviours that drive an enemy: wandering patrols (inside a circle,
// along a loop of way points, or running from point to point), chasing the
// hero, turning to attack, and dying. The patrols and the chase move their
// owner through its speed and MoveEnemy and request its animations with ids
// kind x 1000 + state; the facing they compute is reported for the owner to
// apply.

#include "CActor_AIMoves.h"

class CActorBase;
class CActor_Enemy;
class CGameObject_WayPoint;

/// Turning on the spot towards a point, the shorter way, a whole number of
/// degrees at a time.
struct CTacticTurn {
    int startFacing = 0;
    /// Degrees.
    int whole = 0;
    int done = 0;
    bool clockwise = false;

    /// Starts a turn from facing towards p as seen from 'from'.
    void Start(int facing, const zoz::core::vector3df& from, const zoz::core::vector3df& p);
    /// Advances by ms at turnSpeed degrees per millisecond; the facing reached.
    int Step(int ms, float turnSpeed);
    bool Complete() const { return done >= whole; }
};

/// The horizontal unit vector a 16-bit heading points along.
zoz::core::vector3df TacticDirection(int facing);

// ---------------------------------------------------------------------------
// Patrols

class CActor_AITacticPatrol : public IActor_AI {
public:
    enum State { STATE_WALK = 1, STATE_WAIT = 2, STATE_TURN = 3 };

    struct InitParam : IAIInitParam {
        zoz::core::vector3df start;
        zoz::core::vector3df center;
        /// 1 walk first, 2 turn first, else wait first.
        int startMode = 0;
        int facing = 0;
        int radius = 0;
        /// Hundredths of a unit, and of a degree, per millisecond.
        float walkSpeed = 0.0f;
        float turnSpeed = 0.0f;
        /// Without an owner the patrol moves its own position.
        CActor_Enemy* owner = nullptr;
        CActorBase* target = nullptr;
        int sightDistance = 0;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, step, facing (int); flags[0] target in sight, flags[1] idle variant.
    void GetAIStateData(IAIStateData* out) override;
    /// duration: milliseconds of a wait, or -1 for a random one.
    void EnterState(int state, int duration = -1);

    InitParam m_Param;
    zoz::core::vector3df m_vCurrent;
    float m_fStep = 0.0f;
    int m_nFacing = 0;
    int m_nState = 0;
    int m_nPrevState = 0;
    int m_nWaitTimer = 0;
    int m_nWaitDuration = 0;
    zoz::core::vector3df m_vWalkTarget;
    int m_nWalked = 0;
    int m_nLegLength = 0;
    CTacticTurn m_Turn;
    unsigned char m_bInSight = 0;
    unsigned char m_bIdleVariant = 0;
};

class CActor_AITacticPatrolDecided : public IActor_AI {
public:
    enum State { STATE_WALK = 1, STATE_WAIT = 2, STATE_TURN = 3 };
    enum { MAX_POINTS = 16 };

    struct InitParam : IAIInitParam {
        zoz::core::vector3df start;
        int facing = 0;
        /// A way point of a closed loop.
        int firstWayPoint = -1;
        /// Hundredths of a unit per millisecond; negative walks the loop backwards.
        float walkSpeed = 0.0f;
        float turnSpeed = 0.0f;
        /// The way points are reached through its game object.
        CActor_Enemy* owner = nullptr;
        CActorBase* target = nullptr;
        int sightDistance = 0;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, step, facing (int); flags[0] target in sight.
    void GetAIStateData(IAIStateData* out) override;
    void EnterState(int state, int duration = -1);

    InitParam m_Param;
    CGameObject_WayPoint* m_Points[MAX_POINTS] = {};
    int m_LegLength[MAX_POINTS] = {};
    int m_nFirst = 0;
    int m_nLast = -1;
    int m_nIndex = 0;
    zoz::core::vector3df m_vCurrent;
    float m_fStep = 0.0f;
    int m_nFacing = 0;
    int m_nState = 0;
    int m_nPrevState = 0;
    int m_nWaitTimer = 0;
    int m_nWaitDuration = 0;
    int m_nWalked = 0;
    int m_nLegLength = 0;
    CTacticTurn m_Turn;
    unsigned char m_bInSight = 0;

private:
    zoz::core::vector3df point(int index) const;
    void readLoop();
};

class CActor_AITacticPatrolFast : public IActor_AI {
public:
    enum State { STATE_WAIT = 0, STATE_RUN = 1 };

    struct InitParam : IAIInitParam {
        zoz::core::vector3df start;
        zoz::core::vector3df center;
        /// 1 run first, 2 run first half of the time, else wait first.
        int startMode = 0;
        int facing = 0;
        int radius = 0;
        /// Hundredths of a unit per millisecond.
        float speed = 0.0f;
        CActor_Enemy* owner = nullptr;
        CActorBase* target = nullptr;
        int sightDistance = 0;
        /// After each run, wait three times in ten instead of running on.
        unsigned char waitAfterRun = 0;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, step, facing (int); flags[0] target in sight, flags[1] always 0.
    void GetAIStateData(IAIStateData* out) override;
    void EnterState(int state);

    InitParam m_Param;
    zoz::core::vector3df m_vCurrent;
    float m_fStep = 0.0f;
    int m_nFacing = 0;
    int m_nState = 0;
    int m_nPrevState = 0;
    int m_nWaitTimer = 0;
    zoz::core::vector3df m_vRunTarget;
    int m_nWalked = 0;
    int m_nLegLength = 0;
    unsigned char m_bInSight = 0;
};

// ---------------------------------------------------------------------------
// Chase, attack and death

class CActor_AITacticChase : public IActor_AI {
public:
    enum State { STATE_HOME = 0, STATE_CHASE = 1, STATE_STOP = 2, STATE_TURN = 3, STATE_BACK = 4 };

    struct InitParam : IAIInitParam {
        /// Where the chase starts and returns to.
        zoz::core::vector3df home;
        /// Where the in-range flag measures the leash from.
        zoz::core::vector3df center;
        int facing = 0;
        int leashRadius = 0;
        /// Hundredths of a unit, and of a degree, per millisecond.
        float runSpeed = 0.0f;
        float turnSpeed = 0.0f;
        CActor_Enemy* owner = nullptr;
        CActorBase* target = nullptr;
        int attackDistance = 0;
        int giveUpDistance = 0;
        int spare = 0;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, facing (int), step; flags[0] in range, flags[1] at home.
    void GetAIStateData(IAIStateData* out) override;
    void EnterState(int state, const zoz::core::vector3df* towards = nullptr);

    InitParam m_Param;
    zoz::core::vector3df m_vCurrent;
    int m_nFacing = 0;
    float m_fStep = 0.0f;
    int m_nState = 0;
    int m_nPrevState = 0;
    int m_nStopTimer = 0;
    int m_nStopDuration = 0;
    CTacticTurn m_Turn;
    int m_nAfterTurn = STATE_CHASE;
    unsigned char m_bInRange = 0;
    unsigned char m_bAtHome = 0;

private:
    void run(int ms);
};

class CActor_AITacticAttack : public IActor_AI {
public:
    enum State { STATE_DONE = 0, STATE_TURN = 1 };

    struct InitParam : IAIInitParam {
        zoz::core::vector3df position;
        int facing = 0;
        int spare[2] = {0, 0};
        /// Degrees per millisecond.
        float turnSpeed = 0.0f;
        CActorBase* owner = nullptr;
        CActorBase* target = nullptr;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, facing (int); flags[0] finished.
    void GetAIStateData(IAIStateData* out) override;

    InitParam m_Param;
    int m_nFacing = 0;
    unsigned char m_bFinished = 0;
    int m_nState = 0;
    int m_nNextPart = 2;
    CTacticTurn m_Turn;
};

class CActor_AITacticDie : public IActor_AI {
public:
    enum State {
        STATE_DEATH_1 = 1,
        STATE_DEATH_2 = 2,
        STATE_DEATH_3 = 3,
        STATE_FLIGHT_START = 4,
        STATE_FLIGHT = 5,
        STATE_LANDED = 6,
        STATE_BLINK = 7,
        STATE_FINISHED = 8,
    };

    struct InitParam : IAIInitParam {
        zoz::core::vector3df start;
        /// Taken unnormalised.
        zoz::core::vector3df flingDirection;
        /// Hundreds of units.
        int flingDistance = 0;
        /// 0-2 a death animation, 3 a death flight.
        int mode = 0;
        unsigned char blink = 0;
        CActor_Enemy* owner = nullptr;
        /// In a flight, play its start animation first.
        unsigned char startAnimation = 0;
    };

    /// g in units per millisecond squared.
    explicit CActor_AITacticDie(float gravity = 0.0049f);
    ~CActor_AITacticDie() override;
    CActor_AITacticDie(const CActor_AITacticDie&) = delete;
    CActor_AITacticDie& operator=(const CActor_AITacticDie&) = delete;

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position; flags[0] finished.
    void GetAIStateData(IAIStateData* out) override;
    void EnterState(int state);

    float m_fGravity;
    CActor_AIParabolaMove* m_pFlight;
    InitParam m_Param;
    zoz::core::vector3df m_vCurrent;
    unsigned char m_bFinished = 0;
    int m_nState = 0;
    zoz::core::vector3df m_vLanding;
    int m_nBlinkTimer = 0;
    int m_nBlinkCount = 0;
    bool m_bNextVisible = true;

protected:
    /// The ground height under (x, z); false where there is none.
    virtual bool GetGroundHeight(float x, float z, float& height);
};
