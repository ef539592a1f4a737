#pragma once

// The flying witch boss: a large witch on a broom who, once a level script
// starts her, flies to her first way point and loops along the stage's
// way-point route, wandering a little around it and always facing the hero.
// At an interval she attacks by her rank: a cross of splitting lava balls
// (rank 0), two cones of spinning fire bolts (rank 2), or she strikes an
// electric net she passes near, which then hurts the hero (rank 1). Hit until
// her life (property 0) runs out she is flung away and removed; at the end of
// her route she rises and vanishes. Her own state machine drives four
// movement components. Nothing is saved.

#include "CActor_Enemy.h"
#include "HeldActor.h"

class IActor_AI;

class CBoss_WitchFly : public CActor_Enemy {
public:
    enum ACTOR_STATE {
        STATE_WAIT = 0,
        STATE_FLY_TO_START = 1,
        STATE_RISE_AWAY = 2,
        STATE_PATROL = 3,
        STATE_CAST = 4,
        STATE_HURT = 5,
        STATE_DYING = 6,
        STATE_REMOVED = 7,
    };
    enum { TEMP_ID_LAVA_BALL = 9979, TEMP_ID_BOLT = 9989, NET_STRIKE_RADIUS = 3000, RISE_HEIGHT = 2000 };

    CBoss_WitchFly();
    ~CBoss_WitchFly() override;
    CBoss_WitchFly(const CBoss_WitchFly&) = delete;
    CBoss_WitchFly& operator=(const CBoss_WitchFly&) = delete;

    // CActorBase
    void METHOD_ACTIVATE(int command) override;
    /// x +-250, y + 600 ... y + 1800, z +-250 around the position.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    bool IsAttackAble(ATTACKTER_TYPE who) override;
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Initialize() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// Only the death fling's clip requests are played (mapped to her own
    /// clips), unless a cinematic drives her.
    void SetCurrentAnimation(int id, bool loop) override;
    void Render() override {}

    // CActor_Enemy
    void Init() override;
    void InitEx() override;
    void AddAttackEffect() override;
    /// Shown exactly while the hero is within 60000 (not while dying).
    void UpdateForCameraClip() override;

    /// restart, when it points to a non-zero byte, starts the route over on
    /// entering the patrol.
    void EnterState(int state, void* restart = nullptr);
    void UpdateState();
    void MoveFly();
    void EmitterWeapon();
    void EmitterWeaponRank0();
    void EmitterWeaponRank2();

    int m_nState = STATE_WAIT;
    IActor_AI* m_pStraightAI = nullptr;
    IActor_AI* m_pRouteAI = nullptr;
    IActor_AI* m_pWanderAI = nullptr;
    IActor_AI* m_pDieAI = nullptr;
    zoz::core::vector3df m_vFirstTarget;
    int m_nLegLength = 0;
    /// Milliseconds.
    int m_nAttackInterval = 0;
    /// Units per millisecond.
    float m_fSpeed = 0.0f;
    int m_nAttackTimer = 0;
    int m_nRank = 0;
    /// The electric net struck in rank 1; cleared when the net is deleted.
    THeldActor<CActorBase> m_StruckNet;

private:
    /// The position the shots leave from and the unit vector from it to the hero.
    void AimAtHero(zoz::core::vector3df& from, zoz::core::vector3df& dir);
};
