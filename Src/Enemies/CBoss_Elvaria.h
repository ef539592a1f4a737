#pragma once

// The princess boss (type 212): a fast, acrobatic boss fought around the
// centre of her arena. She attacks in series (dashes, leaps, afterimage
// volleys, a ground pound that sends out three rings) and stands tired
// after each; only then can the hero hurt her, and hitting her while she
// attacks knocks him down. Four lost bouts and one more hit defeat her.

#include "CActor_Enemy.h"
#include "SFX_ShockWave.h"

class CActor_Hero;
class CGameObject_WayPoint;
class CSfxTrailSceneNode;
struct STrailStartParam;

class CBoss_Elvaria : public CActor_Enemy {
public:
    enum ACTOR_STATE {
        STATE_WAIT = 0,
        STATE_HIDDEN = 1,
        STATE_LEAP = 5,
        STATE_CHARGE = 8,
        STATE_GROUND_POUND = 9,
        STATE_TIRED = 10,
        STATE_RECOVER = 11,
        STATE_HURT = 12,
        STATE_EMIT = 13,
        STATE_DASH = 14,
        STATE_PAUSE = 15,
        STATE_DYING = 16,
        STATE_KNOCK_UP = 17,
        STATE_GONE = 19,
    };
    enum { RING_COUNT = 3, RECORD_SIZE = 12, FULL_HP = 500, DAMAGE = 10, HERO_HIT_STATE = 19 };
    /// Where the model's timeline reaches the leap's take-off, its landing
    /// and the ground pound's impact (ms of the timeline, not of a clip).
    enum { LEAP_TAKE_OFF_TIME = 60250, LEAP_LANDING_TIME = 60600, POUND_TIME = 42200 };

    CBoss_Elvaria();
    ~CBoss_Elvaria() override;

    // CActorBase and CActor_Enemy
    /// 12 bytes: active, state, visible and three bytes of padding.
    void Save(void* buffer, int* size) override;
    /// Starts the fight over, then takes the saved state (without its entry),
    /// active flag and visibility.
    void Load(void* buffer, int* size) override;
    /// 1 shows her and starts the fight with a checkpoint; others do nothing.
    void METHOD_ACTIVATE(int on) override;
    /// While she leaps or dashes the position ± (120, 300, 120); else the box as last computed.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// The position + (-120..120, 0..400, -120..120).
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// While she is shown, and never while dying or gone.
    bool IsAttackAble(ATTACKTER_TYPE) override;
    bool IsCanbeScare() override { return false; }
    int GetScareDistance() override { return 1000; }
    /// The three rings.
    void Render() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// Always true; see the hit handling of her states.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Initialize() override;
    /// 11 (the hero's roar) makes her die; others are ignored.
    void SetEnemyState(int state, int arg) override;
    void MoveEnemy() override;
    void Init() override;
    /// Her body cylinder.
    void InitEx() override;
    bool IsInFrontOfHero() override { return true; }
    /// The camera's clip by its route, as a plain actor.
    void UpdateForCameraClip() override { CActorBase::UpdateForCameraClip(); }

    void EnterState(int state, int arg = 0);
    void UpdateState();
    void ProcessState_Jump();
    void ProcessState_JumpHit();
    void ProcessState_Dash();
    void ProcessState_Emit();
    void ProcessState_Fly();
    /// Contact damage to the hero.
    void UpdateAttack();
    /// The rings' damage to a hero on the ground.
    void UpdateAttack2();
    /// One afterimage at the hero.
    void Emit();
    /// Back to the start of the fight at the arena's centre.
    void ResetElvaria();
    void InitShadow();

    int m_nState = STATE_HIDDEN;
    /// 5 or 14: the attack series left last.
    int m_nLastAttackState = 0;
    CGameObject_WayPoint* m_pCentre = nullptr;
    float m_fHeightOffset = 0.0f;
    // Times of the real clock, ms.
    unsigned m_nWaitTime = 0, m_nDashTime = 0, m_nLeapTime = 0, m_nPoundTime = 0, m_nTiredTime = 0;
    unsigned m_nPauseTime = 0, m_nCloneTime = 0, m_nKnockUpTime = 0, m_nRingStartTime = 0;
    int m_nAttackCounter = 0;
    int m_nBoutsLost = 0;
    int m_nDamage = 0;
    unsigned char m_bHitInPhase = 0;
    int m_nHeartsDropped = 0;
    int m_nRingCounter = 0;
    int m_nDyingTimer = 0;
    float m_fHurtTime = 0.0f;
    int m_nLeapPhase = 0;
    int m_nEmitMode = 0;
    int m_nDashPhase = 0;
    int m_nKnockUpPhase = 0;
    /// The hero's distance when a leap took off.
    float m_fLeapDistance = 0.0f;
    /// Owned.
    CSfxTrailSceneNode* m_pRedTrail = nullptr;
    CSfxTrailSceneNode* m_pBlueTrail = nullptr;
    CSfxShockWave m_Rings[RING_COUNT];
    zoz::scene::ISceneNode* m_pAura = nullptr;
    zoz::scene::ISceneNode* m_pCharge = nullptr;
    zoz::scene::ISceneNode* m_pShadow = nullptr;

private:
    CActor_Hero* Hero() const;
    zoz::core::vector3df CentrePosition() const;
    float DistanceTo(const zoz::core::vector3df& point) const;
    void FaceTo(const zoz::core::vector3df& point);
    void SetAnimationSpeed(float speed);
    void StartTrail(CSfxTrailSceneNode* trail, const STrailStartParam& param);
    void EndTrail(CSfxTrailSceneNode* trail);
    /// The red trail's next point at the model's "Dummy01".
    void FollowRedTrail();
    void ShowNode(zoz::scene::ISceneNode* node, bool visible);
    void SetBodyHeight(float height);
    void StartRing(int ring);
    void RingsOff();
    void EndSeries();
    /// The model's timeline time, 0 without one.
    int TimelineTime() const;
    bool m_bTrailsRegistered = false;
};
