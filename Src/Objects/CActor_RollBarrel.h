#pragma once

// A barrel rolling along a chain of way points: it hurts the hero it runs
// into, breaks at the end of its path or when destroyed, and may drop
// rewards. Placed in levels as a bonus barrel, or thrown at a fixed interval
// by its emitter as a plain one.

#include "ActorPatterns.h"
#include "CActor_DestoryAble.h"

class CGame;

class CActor_RollBarrel : public CActor_DestoryAble {
public:
    enum ACTOR_STATE { STATE_WAITING = 0, STATE_ROLLING = 1, STATE_END = 2, STATE_BROKEN = 3 };

    CActor_RollBarrel();
    ~CActor_RollBarrel() override;

    /// A new plain barrel in the running stage (run-time id 9994), or null.
    static CActor_RollBarrel* CreateTempRollBarrel(CGame* game);

    void Initialize() override;
    void InitForTemp() override;
    /// Starts a run-time barrel rolling at position along the way points.
    void InitForCreateStateData(zoz::core::vector3df& position, float speed, int wayPoint, int hp, int damage,
                                int kind1, int max1, int kind2, int max2, int scalePercent);
    /// 0 waits, 1 rolls.
    void METHOD_ACTIVATE(int n) override;
    /// Its own hit points, no shake: true while it rolls on, false when this hit broke it.
    bool BeAttacked(ATTACK_PARAM* attack) override;
    void AddDestoryEffect() override;
    void AddAttackEffect(ATTACK_PARAM* attack) override;
    /// Up to max of each award kind, away from the hero.
    void AddAwardBonus() override;
    /// The body's box shrunk by 50 x scale; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void SetVisiable(bool visible) override;
    void Update() override;
    void UpdateRotateAndPosition() override;

    void EnterState(int state);
    void UpdateState();
    void UpdateAttack();
    /// The looping roll sound within 8000 of the hero while rolling.
    void UpdateForSound();

    /// 0 plain, 1 bonus.
    int m_nLook = 0;
    int m_nState = STATE_WAITING;
    int m_nHP = 0;
    int m_nDamage = 0;
    int m_nSpeed = 0;
    int m_nAwardKind[2] = {0, 0};
    int m_nAwardMax[2] = {0, 0};
    float m_fScale = 1.0f;
    int m_nRollingTime = 0;
    bool m_bRollSound = false;
    bool m_bSoundPlaying = false;
    /// The way-point path; owned.
    IActor_AI* m_pPathAI = nullptr;
    /// The dust under the barrel, under the scene root; owned.
    zoz::scene::ISceneNode* m_pDustNode = nullptr;
    zoz::core::aabbox3df m_AttackBox;

private:
    void InitForAll();
    void StartPath();
    void FollowHeroRouteNodes();
};

/// Throws a new rolling barrel at a fixed interval while it is switched on.
class CActor_RollBarrelEmitter : public CActorBase {
public:
    void Initialize() override;
    /// 0 off; 1 on, the first barrel in the next frame.
    void METHOD_ACTIVATE(int n) override;
    void Update() override;
    void Render() override {}

    SIntervalEmitter m_Emitter;
};
