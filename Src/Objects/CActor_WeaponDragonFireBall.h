#pragma once

// The dragon boss's lava ball. The dragon makes twelve when it is
// initialised and owns them: they are in no actor list, the dragon updates
// and deletes them. A ball flies straight on past its target or along a
// vertical half circle onto it, trailing fire, and hurts the hero it
// touches; the dragon stops it at a pillar or where it falls through the
// hero's ground level.

#include "CActorBase.h"

class CSFX_FireTailParticle;

class CActor_WeaponDragonFireBall : public CActorBase {
public:
    enum WEAPON_DRAGONFIRE_STATE { STATE_FLYING = 0, STATE_HIT = 1, STATE_GONE = 2 };
    enum WEAPON_DRAGONFIRE_TYPE { TYPE_STRAIGHT = 0, TYPE_ARC = 1 };
    /// How far a straight ball flies on beyond its target.
    enum { STRAIGHT_OVERSHOOT = 2000, HURT_HALF_SIZE = 200, DAMAGE = 10 };

    CActor_WeaponDragonFireBall();
    ~CActor_WeaponDragonFireBall() override;

    /// The model with its shadow under it and the loaded trail; gone.
    void Initialize() override;
    /// While active: the flight or the hit's wait, the placement and the trail.
    void Update() override;
    void Render() override {}
    /// Hiding also stops the trail.
    void SetVisiable(bool visible) override;

    /// Launches the ball from start: type 0 straight through target and
    /// 2000 on, any other type along a half circle coming down on target.
    void SetTarget(zoz::core::vector3df target, zoz::core::vector3df start, int type);
    /// 1 hidden where it hit (the trail burns on) with a hit chip, 2 gone.
    void EnterState(int state);

    int m_nState = STATE_GONE;
    int m_nStateFrames = 0;
    /// How it flies (WEAPON_DRAGONFIRE_TYPE); its actor type is the base's, the dragon's.
    int m_nFlightType = TYPE_STRAIGHT;
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    float m_fFallSpeed = 0.0f;
    zoz::core::vector3df m_vGroundPoint;
    int m_bGroundFound = 0;
    zoz::core::vector3df m_vAim;
    zoz::core::vector3df m_vStart;
    /// Milliseconds since the launch.
    float m_fElapsed = 0.0f;
    int m_bArcFinished = 0;
    /// Owned.
    CSFX_FireTailParticle* m_pFireTail = nullptr;

private:
    void FlyStraight();
    void FlyArc();
    void HitHero();
    void ShowShadowAt(float groundHeight);
};
