#pragma once

// A fire that runs along a chain of level way points: its head follows the
// chain and re-lights one of five flame puffs every update, so that a short
// trail of puffs burns behind it; a burning puff hurts the hero it touches.
// An enemy owns it, starts it with Init, updates it while it is active and
// starts it over with Reset.

#include "vector3d.h"

class CGame;
class CSFX_FireTailParticle;
class IActor_AI;

class CObject_FireTrace {
public:
    enum { PUFFS = 5, MAX_TRACE_POINTS = 16 };

    /// The puffs (given the game and loaded) and the mover along the chain.
    explicit CObject_FireTrace(CGame* game);
    ~CObject_FireTrace();
    CObject_FireTrace(const CObject_FireTrace&) = delete;
    CObject_FireTrace& operator=(const CObject_FireTrace&) = delete;

    /// Keeps the way point and starts the fire along its chain; the second
    /// argument has no effect.
    void Init(int wayPointId, int);
    /// Copies at most 16 points of the chain from the way point and starts
    /// the mover along it (2000, once to the end); a negative id, or one
    /// that names no way point, leaves the fire out.
    void LoadTrace(int wayPointId);
    /// The fire starts over from the kept way point.
    void Reset();
    /// True until the mover reaches the end of the chain.
    bool IsActive() const { return m_bFinished == 0; }
    /// One update of ms: the head moves on, re-lights the next puff there
    /// (all puffs go out at the end of the chain), and every burning puff
    /// that touches the hero hurts him {kind 11, damage 50, at the puff's
    /// centre, no attacker}.
    void Update(int ms);

    CSFX_FireTailParticle* m_pPuffs[PUFFS] = {};
    int m_nNextPuff = 0;
    IActor_AI* m_pMover = nullptr;
    CGame* m_pGame = nullptr;
    int m_nWayPoint = -1;
    zoz::core::vector3df m_vTracePoints[MAX_TRACE_POINTS];
    int m_nTracePointCount = 0;
    unsigned char m_bFinished = 0;

private:
    /// All puffs stopped and the fire finished.
    void GoOut();
};
