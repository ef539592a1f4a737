#pragma once

// The porcupine: it wanders about its home, rolls up and rushes at the hero
// who comes near, and ends each rush dizzy. Only the hero's roar while it is
// dizzy leaves it helpless for a while, and only then do hits count.

#include "CComponentEnemy.h"

class CEnemy_Hedegepig : public CComponentEnemy {
public:
    enum ACTOR_STATE {
        Stand = 0,
        Patrol = 1,
        Alert = 2,
        Roll = 3,
        Rush = 4,
        RollOut = 5,
        SlowDown = 6,
        Dizzy = 7,
        GoHome = 8,
        Frightened = 9,
        Helpless = 10,
        Recover = 11,
        Fly = 12,
        Defeated = 13,
    };

    CEnemy_Hedegepig();
    ~CEnemy_Hedegepig() override;

    /// The collision body's bounding box; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// x − 100..+100, y 0..+120, z − 100..+150 around the position, not turned.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// Only while helpless.
    bool IsAttackAble(ATTACKTER_TYPE) override { return m_nState == Helpless; }
    /// Only while dizzy.
    bool IsCanbeScare() override { return m_nState == Dizzy; }
    int GetScareDistance() override { return 1500; }
    /// The hero's facing is within a quarter turn of the direction from him to the porcupine.
    bool IsInFrontOfHero() override;
    /// 11 (the roar) frightens it; other states are ignored.
    void SetEnemyState(int state, int arg) override;
    /// 1 when the actor is within 800 of home, else 0.
    int CheckAttackTo(CActorBase* actor) override;
    /// Life − damage; the hit that empties it sends it flying with the rewards.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Init() override;
    /// The collision cylinder 100 × 100 × 100.
    void InitEx() override;
    /// As the pattern's; while dizzy with the hero within 1500 the pad
    /// offers its roar button for the next update.
    void Update() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;

    /// Milliseconds in the state (zeroed by every entry).
    float m_fStateTimer = 0.0f;
    /// The kind of the hit that emptied the life.
    int m_nKillKind = 0;
    /// Wandering about home (kind 11); owned.
    IActor_AI* m_pPatrolAI = nullptr;
    int m_nWanderRadius = 0;
    int m_nDetectDistance = 0;
    int m_nLeashDistance = 0;
    int m_nRushMode = 0;
    /// A straight move: time, speed (units per ms), start and target.
    float m_fLineTimer = 0.0f;
    float m_fLineSpeed = 0.0f;
    zoz::core::vector3df m_vLineStart;
    zoz::core::vector3df m_vLineTarget;

protected:
    int FlyState() const override { return Fly; }
    int DefeatedState() const override { return Defeated; }
    SClipMap ClipMap() const override;
    /// A dead record restores nothing.
    void LoadDead() override {}

private:
    void StartLine(const zoz::core::vector3df& target, float speed);
    /// One step of the straight move; true on arrival.
    bool UpdateTraceAI();
    float HomeDistance() const { return (m_vPosition - m_vHomePos).getLength(); }
};
