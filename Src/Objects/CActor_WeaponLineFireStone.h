#pragma once

// A glowing lava ball that runs in a straight line from a start point to a
// target point, or steers after the hero for two seconds, hurts the hero it
// touches and ends at the end of its run. Made at run time by the
// fire-spitting goose; it keeps no record in the save.

#include "CActorBase.h"

class CActor_AIConstantMove;
class CSFX_FireTailParticle;

class CActor_WeaponLineFireStone : public CActorBase {
public:
    enum ACTOR_STATE { STATE_IDLE = 0, STATE_TRAVELLING = 1, STATE_ENDED = 2 };
    enum MODE { MODE_STRAIGHT = 0, MODE_HOMING = 1 };
    enum { HOMING_TIME = 2000 };
    /// Units per millisecond along the line and while homing.
    static constexpr float LINE_SPEED = 2.0f;
    static constexpr float HOMING_SPEED = 2.5f;

    CActor_WeaponLineFireStone();
    ~CActor_WeaponLineFireStone() override;

    void InitForAll();
    void InitForTemp() override;
    void Initialize() override;
    /// Starts at start towards target; the third point is not used.
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& target, zoz::core::vector3df unused);
    void EnterState(int state);
    /// UpdateState, then the node at the position, shown.
    void Update() override;
    void UpdateState();
    /// Hurts the hero whose body the attack box touches (kind 0, damage 10);
    /// true when he was hit.
    bool CheckForAttack();
    /// The position +- 100 x size on every axis.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}

    /// Owned.
    CActor_AIConstantMove* m_pMove = nullptr;
    int m_nState = STATE_IDLE;
    /// Owned.
    CSFX_FireTailParticle* m_pFireTail = nullptr;
    zoz::core::vector3df m_vStart, m_vTarget;
    zoz::core::aabbox3df m_AttackBox;
    float m_fSize = 1.0f;
    /// Written by the creator after InitForCreate.
    int m_nMode = MODE_STRAIGHT;
    /// Milliseconds homing.
    int m_nHomingTime = 0;
    /// Unit along the line; while homing it turns towards the hero, not renormalised.
    zoz::core::vector3df m_vDirection;

private:
    void StepStraight();
    void StepHoming();
    bool m_bFireTailLoaded = false;
};
