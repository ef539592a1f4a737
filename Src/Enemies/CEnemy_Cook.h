#pragma once

// The cook: a melee enemy that waits until the hero comes near, walks a
// loop of way points, charges the hero who comes nearer and is knocked
// flying by any hit, its own blow included (it strikes at most once).

#include "CComponentEnemy.h"

class CEnemy_Cook : public CComponentEnemy {
public:
    enum ACTOR_STATE { Wait = 0, Patrol = 1, Attack = 2, AttackLoop = 3, Fly = 5, Defeated = 6 };

    CEnemy_Cook();
    ~CEnemy_Cook() override;

    /// x ± 200, y − 200..+600, z ± 200 around the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// Life − damage; flies off whether it survives or not; the hit that
    /// empties the life drops the rewards. True while life remains.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Init() override;
    /// The collision cylinder 200 × 400 × 200.
    void InitEx() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;

    /// Walks the record's loop of way points (kind 12); owned.
    IActor_AI* m_pPatrolAI = nullptr;
    int m_nDetectDistance = 0;
    int m_nWakeDistance = 0;
    int m_nWalkSpeed = 0;
    float m_fScale = 0.0f;

protected:
    int FlyState() const override { return Fly; }
    int DefeatedState() const override { return Defeated; }
    SClipMap ClipMap() const override;

private:
    /// The blow: hits the hero on contact, then itself with the same hit.
    void ContactTest();
};
