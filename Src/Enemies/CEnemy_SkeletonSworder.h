#pragma once

// The skeleton swordsman: it wanders inside a circle about its home; when
// the hero comes near it turns to him and rushes past him in a two-legged
// dash that leaves a blue trail and foot smoke, striking whatever its body
// touches on the way. Types 160 and 219 are two skins of it.

#include "CSkeletonEnemy.h"

class CSfxFootSmokeParticle;
class CSfxTrailSceneNode;

class CEnemy_SkeletonSworder : public CSkeletonEnemy {
public:
    enum ACTOR_STATE {
        Stand = 0,
        Patrol = 1,
        Attack = 3,
        Attack2 = 4,
        Alert = 5,
        Rush = 6,
        RushOut = 7,
        Slide = 8,
        Rest = 9,
        Hurt = 10,
        Fly = 11,
        Defeated = 12,
    };

    CEnemy_SkeletonSworder();
    ~CEnemy_SkeletonSworder() override;

    /// The baked box of the current frame (Enemy_SkeletonSworder_ATTACK).
    zoz::core::aabbox3df* GetAttackBox() override;
    /// 0 while it stands farther than its patrol radius from home; else 1
    /// when the actor is nearer than 160.
    int CheckAttackTo(CActorBase* actor) override;
    void Init() override;
    /// The collision cylinder 240 × 480 × 240.
    void InitEx() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;
    /// The body striking the hero it overlaps {kind 0, damage 10}.
    void CheckForAttackRush();

    /// Wandering (kind 11); owned.
    IActor_AI* m_pPatrolAI = nullptr;
    int m_nPatrolRadius = 0;
    int m_nDetectDistance = 0;
    int m_nRestTimer = 0;
    /// The rush: its start, its two way points, the legs' directions,
    /// progress (0 to 1) and lengths, the time in the leg, the speed factor
    /// and the slide's time.
    zoz::core::vector3df m_vRushStart, m_vRushPoint1, m_vRushPoint2;
    zoz::core::vector3df m_vLeg1Direction, m_vLeg2Direction;
    float m_fLeg1Progress = 0.0f, m_fLeg2Progress = 0.0f;
    float m_fLeg1Length = 0.0f, m_fLeg2Length = 0.0f;
    int m_nRushTime = 0;
    float m_fRushSpeedFactor = 0.0f;
    float m_fSlideTimer = 0.0f;
    /// The blue ribbon of the rush; owned.
    CSfxTrailSceneNode* m_pTrail = nullptr;
    /// Borrowed from the effects pool while a leg runs.
    CSfxFootSmokeParticle* m_pFootSmoke = nullptr;

protected:
    int HurtState() const override { return Hurt; }
    int FlyState() const override { return Fly; }
    int DefeatedState() const override { return Defeated; }
    SClipMap ClipMap() const override;

private:
    void AttackTest();
    void StartFootSmoke();
    /// Moves the body to target through the stage; true when it fell more
    /// than 800 and was beaten by the fall.
    bool MoveTo(const zoz::core::vector3df& target);
    void TrailPoint();
};
