#pragma once

// The skeleton mage: a fire-casting skeleton that wanders inside a circle
// about its home and, when the hero comes near, alternates two spells: a
// ring of three fireballs that circle it for a second and a half and burn
// the hero inside a band about it, and a running line of fire bursts thrown
// towards the hero. Types 161 and 220 are two skins of it.

#include "CSkeletonEnemy.h"

class CSFX_FireTailParticle;

namespace zoz {
namespace scene {
class ISceneNode;
class ITimelineController;
} // namespace scene
} // namespace zoz

class CEnemy_SkeletonMage : public CSkeletonEnemy {
public:
    enum ACTOR_STATE { Stand = 0, Patrol = 1, Throw = 2, Cast = 3, Rest = 4, Hurt = 5, Fly = 6, Defeated = 7 };
    enum { FIREBALLS = 3, BURSTS = 5 };

    CEnemy_SkeletonMage();
    ~CEnemy_SkeletonMage() override;

    /// A box of no size at the position: the mage strikes with nothing.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// 1 when the actor is nearer than the attack distance, else 0.
    int CheckAttackTo(CActorBase* actor) override;
    void Init() override;
    /// The collision cylinder 240 × 480 × 240.
    void InitEx() override;
    /// While shown: the base update, the state step, the fire line, the
    /// ring and the placement; then the clip test.
    void Update() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;
    /// The line of fire bursts: a new burst each update along the line,
    /// five in turn, each burning the hero it touches {kind 14, damage 20,
    /// no attacker}; over after 1500 ms.
    void UpdateFireAttack();
    /// The ring of fireballs: while it lasts, the balls circle the mage and
    /// the hero inside the band 300 to 600 about it (and less than 400
    /// above it) is burnt {kind 14, damage 10}.
    void UpdateForMagic();

    /// Wandering (kind 11); owned.
    IActor_AI* m_pPatrolAI = nullptr;
    int m_nPatrolRadius = 0;
    int m_nAttackDistance = 0;
    int m_nRestTimer = 0;
    unsigned char m_bRingActive = 0;
    int m_nRingTimer = 0;
    int m_nRingDuration = 0;
    zoz::core::vector3df m_vRingCenter;
    zoz::scene::ISceneNode* m_pFireball[FIREBALLS] = {};
    zoz::scene::ITimelineController* m_pFireballTimeline[FIREBALLS] = {};
    /// The balls' circling (kind 3); owned.
    IActor_AI* m_pRingAI[FIREBALLS] = {};
    /// The balls' fire; owned.
    CSFX_FireTailParticle* m_pRingFire[FIREBALLS] = {};
    int m_nTimeSinceRing = 0;
    int m_nRingPause = 0;
    /// The fire line's bursts; owned.
    CSFX_FireTailParticle* m_pBurst[BURSTS] = {};
    unsigned char m_bBurstLive[BURSTS] = {};
    int m_nNextBurst = 0;
    zoz::core::vector3df m_vLineStart;
    zoz::core::vector3df m_vLineDirection;
    float m_fLineTimer = 0.0f;
    unsigned char m_bLineActive = 0;

protected:
    int HurtState() const override { return Hurt; }
    int FlyState() const override { return Fly; }
    int DefeatedState() const override { return Defeated; }
    SClipMap ClipMap() const override;

private:
    void AttackTest();
    void StartRing();
    void StartFireLine();
};
