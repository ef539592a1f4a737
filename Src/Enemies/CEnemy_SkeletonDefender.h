#pragma once

// The skeleton defender: a shield-bearing skeleton that wanders inside a
// circle about its home, chases the hero who comes near and bashes him with
// its shield, which leaves a fire trail. The hero's blows from its front are
// caught on the shield.

#include "CSkeletonEnemy.h"

class CSFX_FireTailParticle;

class CEnemy_SkeletonDefender : public CSkeletonEnemy {
public:
    enum ACTOR_STATE {
        Stand = 0,
        Patrol = 1,
        Chase = 2,
        Attack = 3,
        Recoil = 4,
        Bash = 5,
        Rest = 6,
        Hurt = 7,
        Block = 8,
        Fly = 9,
        Defeated = 10,
    };

    CEnemy_SkeletonDefender();
    ~CEnemy_SkeletonDefender() override;

    /// The baked box of the current frame (Enemy_SkeletonDefender_ATTACK).
    zoz::core::aabbox3df* GetAttackBox() override;
    /// Not while hurt, blocking, flying or beaten.
    bool IsAttackAble(ATTACKTER_TYPE) override;
    bool IsCanbeScare() override { return false; }
    /// A blow of the hero from within a quarter turn of its facing (but a
    /// stomp, kind 3) is blocked; any other hit takes life: hurt while some
    /// remains, else the flight with the rewards. True only when hurt.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    /// 1 when the actor is nearer than the detect distance, else 0.
    int CheckAttackTo(CActorBase* actor) override;
    void Init() override;
    /// The collision cylinder 240 × 480 × 240.
    void InitEx() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;

    /// Wandering (kind 11), the chase (kind 14); owned.
    IActor_AI* m_pPatrolAI = nullptr;
    IActor_AI* m_pChaseAI = nullptr;
    int m_nPatrolRadius = 0;
    int m_nChaseLimit = 0;
    int m_nDetectDistance = 0;
    int m_nBlockCount = 0;
    int m_nBlockRestTimer = 0;
    int m_nAttackRestTimer = 0;
    int m_nAttackDelay = 0;
    int m_nChaseTimer = 0;
    /// The shield's fire trail; owned.
    CSFX_FireTailParticle* m_pFireTrail = nullptr;
    zoz::core::vector3df m_vBashDirection;
    int m_nSpare = 0;
    unsigned char m_bSpare = 1;
    unsigned char m_bBashActive = 0;

protected:
    int HurtState() const override { return Hurt; }
    int FlyState() const override { return Fly; }
    int DefeatedState() const override { return Defeated; }
    SClipMap ClipMap() const override;
    void OnRestored() override;

private:
    /// Bash when the hero is within the detect distance, else patrol.
    void AttackTest();
    void UpdateBash();
};
