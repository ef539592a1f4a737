/*
 * Maps a kind number to a newly built motion or behaviour component, and lets ints travel bit for
 * bit in the float words of the result record.
 */
#include "IActor_AI.h"

#include "CActor_AIDecidedTraceMove.h"
#include "CActor_AIMoves.h"
#include "CActor_AISystems.h"
#include "CActor_AITactics.h"

#include <cstring>

int IAIStateData::intAt(int index) const
{
    // Copies the bits instead of converting, so large ints, which a float would round, come back
    // exact. Only a word written by setInt gives a meaningful result.
    int v;
    std::memcpy(&v, &values[index], sizeof v);
    return v;
}

void IAIStateData::setInt(int index, int v) { std::memcpy(&values[index], &v, sizeof v); }

IActor_AI* IActor_AI::CreateActorAI(EAAI_TYPE kind, void* param)
{
    // The caller owns the component and must still call Initialize. param is read for the two
    // gravity kinds alone and must then point to a float; the others ignore it.
    switch (kind) {
    case EAAI_CONSTANT_MOVE: return new CActor_AIConstantMove;
    case EAAI_ACCELERATED_MOVE: return new CActor_AIAcceleratedMove;
    case EAAI_PARABOLA_MOVE: return new CActor_AIParabolaMove(param ? *static_cast<float*>(param) : 0.0098f);
    case EAAI_ROTATE_MOVE: return new CActor_AIRotateMove;
    case EAAI_SPIN_MOVE: return new CActor_AISpinMove;
    case EAAI_SWAY_MOVE: return new CActor_AISwayMove;
    case EAAI_WAVE_MOVE: return new CActor_AIWaveMove;
    case EAAI_RAND_MOVE: return new CActor_AIRandMove;
    case EAAI_DECIDED_TRACE_MOVE: return new CActor_AIDecidedTraceMove;
    case EAAI_GRAVITY_SPRING_SYSTEM: return new CActor_AIGravitySpringSystem;
    case EAAI_BUOYANCE_SYSTEM: return new CActor_AIBuoyanceSystem;
    case EAAI_TACTIC_PATROL: return new CActor_AITacticPatrol;
    case EAAI_TACTIC_PATROL_DECIDED: return new CActor_AITacticPatrolDecided;
    case EAAI_TACTIC_PATROL_FAST: return new CActor_AITacticPatrolFast;
    case EAAI_TACTIC_CHASE: return new CActor_AITacticChase;
    case EAAI_TACTIC_ATTACK: return new CActor_AITacticAttack;
    case EAAI_TACTIC_DIE: return new CActor_AITacticDie(param ? *static_cast<float*>(param) : 0.0049f);
    default: return nullptr;
    }
}
