#pragma once

// A fish under the water's surface that leaps at the hero: it waits until
// the hero comes near, then jumps on a ballistic arc to the next of up to
// four way points, spinning on the way up and diving head first on the way
// down, dips under and leaps again after a delay, for ever. It hurts the
// hero it touches while it is in the air.

#include "CActorBase.h"

class CActor_AIParabolaMove;

class CActor_EvilFish : public CActorBase {
public:
    enum ACTOR_EVILFISH_STATE { STATE_WAITING = 0, STATE_LEAPING = 1, STATE_DIPPING = 2 };
    enum { MAX_TARGETS = 4 };

    CActor_EvilFish();
    ~CActor_EvilFish() override;

    void Initialize() override;
    /// The collision body's box; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Update() override;
    void UpdateRotateAndPosition() override;

    void EnterState(int state);
    void UpdateState();
    /// A leaping fish that touches the hero hurts him (kind 0, damage 10).
    void CheckAttack();

    int m_nState = STATE_WAITING;
    /// Milliseconds in the current state.
    int m_nStateTime = 0;
    /// The arc of the leap; owned.
    CActor_AIParabolaMove* m_pParabola = nullptr;
    zoz::core::aabbox3df m_AttackBox;
    /// Milliseconds the fish stays under after a leap.
    int m_nLeapDelay = 0;
    /// The hero closer than this wakes the waiting fish.
    int m_nTriggerDistance = 0;
    /// The arc's height per unit of horizontal distance, in hundredths.
    float m_fArc = 0.0f;
    zoz::core::vector3df m_vTargets[MAX_TARGETS];
    int m_nTargetCount = 0;
    int m_nTarget = 0;
    int m_nPrevTarget = 0;
    /// Radians of the head-first turn about the path's horizontal perpendicular.
    float m_fFlipAngle = 0.0f;
    bool m_bFlipDone = false;

private:
    /// The horizontal perpendicular of the first two targets, unit length
    /// (zero with fewer than two distinct targets).
    zoz::core::vector3df FlipAxis() const;
};
