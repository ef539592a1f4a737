#pragma once

// The skeleton rogue: a quick skeleton that runs about inside a circle about
// its home and slashes the hero who comes within 400. It leaps back from
// each of the hero's blows, which never wound it; only hits of other
// attackers (thrown things, hazards) take its life.

#include "CSkeletonEnemy.h"

class CEnemy_SkeletonRogue : public CSkeletonEnemy {
public:
    enum ACTOR_STATE { Stand = 0, Patrol = 1, Counter = 2, Attack = 3, Leap = 4, Hurt = 5, Fly = 6, Defeated = 7 };
    /// How many directions a leap tries in one update before the rogue stays
    /// where it is: one full turn of 30° steps.
    enum { LEAP_TRIES = 12 };

    CEnemy_SkeletonRogue();
    ~CEnemy_SkeletonRogue() override;

    /// The baked box of the current frame (Enemy_SkeletonRogue_ATTACK).
    zoz::core::aabbox3df* GetAttackBox() override;
    /// The hero's blow: a leap back, no damage. Any other: hurt while life
    /// remains, else the flight with the rewards. True only when hurt.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    /// 1 when the actor is nearer than 400, else 0.
    int CheckAttackTo(CActorBase* actor) override;
    void Init() override;
    /// The collision cylinder 200 × 400 × 200.
    void InitEx() override;
    /// While shown: the base update, the state step and the placement;
    /// then the clip test.
    void Update() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;

    /// Running about (kind 13); owned.
    IActor_AI* m_pRunAI = nullptr;
    int m_nRunRadius = 0;
    int m_nAttackPauseTimer = 0;
    zoz::core::vector3df m_vLeapDirection;

protected:
    int HurtState() const override { return Hurt; }
    int FlyState() const override { return Fly; }
    int DefeatedState() const override { return Defeated; }
    SClipMap ClipMap() const override;

private:
    void SlashTest();
    void LeapStep();
};
