#pragma once

// Small movement and behaviour components that actors own: each computes
// one kind of motion (line, throw, rotation, pendulum, wave, wander, ...)
// or drives one small behaviour. An owner fills the kind's start record,
// calls Initialize, then once per frame Update with the frame's milliseconds
// and reads the result with GetAIStateData.

#include "vector3d.h"

enum EAAI_TYPE {
    EAAI_CONSTANT_MOVE = 0,
    EAAI_ACCELERATED_MOVE = 1,
    EAAI_PARABOLA_MOVE = 2,
    EAAI_ROTATE_MOVE = 3,
    EAAI_SPIN_MOVE = 4,
    EAAI_SWAY_MOVE = 5,
    EAAI_WAVE_MOVE = 6,
    EAAI_RAND_MOVE = 7,
    EAAI_DECIDED_TRACE_MOVE = 8,
    EAAI_GRAVITY_SPRING_SYSTEM = 9,
    EAAI_BUOYANCE_SYSTEM = 10,
    EAAI_TACTIC_PATROL = 11,
    EAAI_TACTIC_PATROL_DECIDED = 12,
    EAAI_TACTIC_PATROL_FAST = 13,
    EAAI_TACTIC_CHASE = 14,
    EAAI_TACTIC_ATTACK = 15,
    EAAI_TACTIC_DIE = 16,
};

/// Head of every start record: the component's own running counters, set
/// to 0 by Initialize. The third counts milliseconds since the start.
struct IAIInitParam {
    int counter0 = 0;
    int counter1 = 0;
    int elapsed = 0;
};

/// The result record an owner passes to GetAIStateData. Each kind writes
/// its own values in order; the movement kinds write position,
/// displacement and velocity first.
struct IAIStateData {
    unsigned char status = 0;
    unsigned char spring = 0;
    float values[15] = {};
    unsigned char flags[2] = {};

    zoz::core::vector3df vec(int first) const
    {
        return zoz::core::vector3df(values[first], values[first + 1], values[first + 2]);
    }
    void setVec(int first, const zoz::core::vector3df& v)
    {
        values[first] = v.X;
        values[first + 1] = v.Y;
        values[first + 2] = v.Z;
    }
    /// An int stored in a value word.
    int intAt(int index) const;
    void setInt(int index, int v);
};

/// An outside input; its layout belongs to the receiving kind.
struct IAIExternalData {
    virtual ~IAIExternalData() {}
};

class IActor_AI {
public:
    virtual ~IActor_AI() {}

    /// Takes a copy of the kind's start record and starts over.
    virtual void Initialize(IAIInitParam* param) = 0;
    virtual void Update(int ms) = 0;
    virtual void GetAIStateData(IAIStateData* out) = 0;
    virtual void SetExternalData(IAIExternalData*) {}
    virtual void Reset() {}

    /// A component of kind, or null outside 0-16 and for kinds not built.
    /// param: the gravity (float*) of kinds 2 and 16, or null for their default.
    static IActor_AI* CreateActorAI(EAAI_TYPE kind, void* param);
    static int CalcAIAnimIDByType(EAAI_TYPE kind, int state) { return (int)kind * 1000 + state; }
    static void CalcAITypeByAnimID(int id, EAAI_TYPE& kind, int& state)
    {
        kind = (EAAI_TYPE)(id / 1000);
        state = id % 1000;
    }
};
