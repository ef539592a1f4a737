#pragma once

// An oil lamp lobbed by its thrower: it flies on an arc with a red ribbon
// behind it, hurts the hero it meets in flight and is gone; otherwise it
// shatters where it lands, a fire bursts there, and a line of fires runs
// from way point to way point along the chain that starts at the landing
// point. The thrower, invisible, throws one every few seconds while it is
// on and the camera sees it.

#include "ActorPatterns.h"
#include "CActorBase.h"

class CGame;
class CSfxTrailSceneNode;
class IActor_AI;
struct SSfx3DSprite;

class CActor_FireBottle : public CActorBase {
public:
    enum ACTOR_STATE { STATE_IDLE = 0, STATE_FLYING = 1, STATE_SHATTERING = 2, STATE_BURNING = 3,
                       STATE_FINISHED = 4 };
    enum { MAX_FIRE_POINTS = 16 };

    CActor_FireBottle();
    ~CActor_FireBottle() override;

    /// A new lamp in the running stage (run-time id 9996), or null.
    static CActor_FireBottle* CreateTempFireBottle(CGame* game);

    void Initialize() override;
    void InitForTemp() override;
    /// The chain of at most 16 way points from wayPointId on that the fire
    /// runs along; nothing for a negative id.
    void LoadFireTrace(int wayPointId);
    /// Thrown from from at to (within 50 of it on each axis, at random).
    void InitForCreate(zoz::core::vector3df& from, zoz::core::vector3df& to);
    /// The position +- 40.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;

    void EnterState(int state);
    void UpdateState();
    void UpdateFireTrace();
    void UpdateAttack();

    IActor_AI* m_pFlightAI = nullptr;
    zoz::core::vector3df m_vTarget;
    int m_nState = STATE_IDLE;
    /// The shatter and the fire model; owned, their nodes under the scene root.
    SSfx3DSprite* m_pShatter = nullptr;
    SSfx3DSprite* m_pFireModel = nullptr;
    bool m_bBurntOut = false;
    zoz::core::vector3df m_vFirePoints[MAX_FIRE_POINTS];
    int m_nLastFireIndex = -1;
    int m_nFirePointCount = 0;
    int m_nLastLit = 0;
    int m_nSegmentLength = 0;
    int m_nSegmentTime = 0;
    bool m_bLineFinished = false;
    CSfxTrailSceneNode* m_pTrail = nullptr;
    zoz::core::aabbox3df m_AttackBox;

private:
    void InitForAll();
    void InitEffect();
    /// A pooled fire at point.
    void LightFire(const zoz::core::vector3df& point);
};

/// Throws a lamp from its own position at its way point every period while
/// it is on and the camera sees it.
class CActor_FireBottleEmitter : public CActorBase {
public:
    void Initialize() override;
    /// 0 off; 1 on, the first lamp at the next visible update; others nothing.
    void METHOD_ACTIVATE(int v) override;
    void Render() override {}
    void Update() override;

    /// The period (ms), the timer and the on flag.
    SIntervalEmitter m_Emitter;
    zoz::core::vector3df m_vTarget;
};
