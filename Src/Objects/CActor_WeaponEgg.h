#pragma once

// The egg the villain on the goose throws. It waits its launch delay, flies
// on an arc to its target hurting the hero it touches, lands, cracks and
// explodes after its fuse. An egg of kind 1 may be picked up by the hero
// before it explodes and thrown back: aimed, it homes on the boss and hits
// him for 100; thrown with nothing to aim at it flies straight, slides and
// rests with its fuse still running. Made only at run time; keeps no record
// in the save.

#include "CActorBase.h"

class CActor_AIParabolaMove;
class CActor_Hero;
class CSfxTrailSceneNode;

class CActor_WeaponEgg : public CActorBase {
public:
    enum ACTOR_EGG_STATE {
        STATE_REST = 0,
        STATE_WAIT_LAUNCH = 1,
        STATE_LEAVE_HAND = 2,
        STATE_THROWN_AT_BOSS = 3,
        STATE_THROWN_BY_BOSS = 4,
        STATE_SLIDE = 5,
        STATE_HELD = 6,
        STATE_DROP = 7,
    };
    enum ACTOR_EGG_LIFE { LIFE_WHOLE = 0, LIFE_CRACKED = 1, LIFE_GLOWING = 2, LIFE_EXPLODING = 3, LIFE_GONE = 4 };
    enum { KIND_PLAIN = 0, KIND_PICKABLE = 1 };
    enum { MIN_THROW_SPEED = 80, MAX_THROW_SPEED = 200, DEFAULT_THROW_SPEED = 160, BLAST_RADIUS = 200 };

    CActor_WeaponEgg();
    ~CActor_WeaponEgg() override;

    void Initialize() override;
    void InitForTemp() override;
    void Update() override;
    void Render() override {}
    /// The base's, then the box follows the position.
    void UpdateRotateAndPosition() override;
    /// Only a resting egg of kind 1 that has not begun to explode.
    bool IsWeaponActor() override;
    float GetWeaponSize() override { return 400.0f; }
    /// Any side (-1).
    int GetWeaponDirection() override { return -1; }
    /// The bounds of its collision box (its position ± 50 without one).
    zoz::core::aabbox3df* GetAttackBox() override;

    /// Waits delay ms at start, then is thrown at target; kind 1 can be picked.
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& target, float delay, int kind);
    /// Model, scale, box, the node in the scene, the trail, the throw speed.
    void InitForAll();
    /// Non-zero with a target actor: aims at the target's spine; else flies straight.
    virtual void SetThrowToTarget(int on);
    /// Kept within 80 to 200 (units per 15 Hz frame).
    virtual void SetThrowSpeed(float speed);
    /// Records the state and runs its entry.
    virtual void EnterState(int state);
    void EnterLifeState(int life);
    void UpdateState();
    void UpdateLifeState();
    /// The boss's egg hurts the hero it touches (and flies on: 0); the egg
    /// thrown back hits what it touches but the hero (1 when it hit).
    int CheckForAttack();
    /// Plans the arc from the start to the target point.
    void ReInitMoveAI();

    int m_nKind = KIND_PLAIN;
    int m_nState = STATE_REST;
    int m_nLifeState = LIFE_WHOLE;
    zoz::core::vector3df m_vStart;
    zoz::core::vector3df m_vTarget;
    float m_fLaunchDelay = 0.0f;
    float m_fFlightTime = 0.0f;
    /// The state-2 clock: ms since the hero threw it.
    float m_fThrowTime = 0.0f;
    float m_fFuseFirst = 0.0f;
    float m_fFuseSwitch = 0.0f;
    float m_fFuseOnPick = 0.0f;
    float m_fFuseTimer = 0.0f;
    int m_nBlastRadius = BLAST_RADIUS;
    /// Set at the first pick-up, which alone resets the fuse.
    bool m_bFuseSetOnPick = false;
    /// Per 15 Hz frame.
    float m_fSlideSpeed = 0.0f;
    float m_fThrowSpeed = DEFAULT_THROW_SPEED;
    float m_fArcOffset = 0.0f;
    /// What the hero throws it back at (the boss); set by the hero.
    CActorBase* m_pTarget = nullptr;
    int m_nThrowToTarget = 0;
    /// The hero's hand bone, "weapon01"; kept from the first pick-up.
    zoz::scene::ISceneNode* m_pHolderBone = nullptr;
    CActor_AIParabolaMove* m_pParabola = nullptr;
    CSfxTrailSceneNode* m_pTrail = nullptr;

private:
    CActor_Hero* Hero() const;
    void MoveUnderRoot();
    void SetWorldScale();
    void EndTrail();
    void UpdateArc();
    void UpdateLeaveHand();
    void UpdateSlide();
    void UpdateHeld();
    void UpdateDrop();
    /// {kind 0, point 0, damage 10, the egg} to the hero.
    void HitHero();
    zoz::core::aabbox3df m_AttackBox;
    bool m_bTrailRegistered = false;
};
