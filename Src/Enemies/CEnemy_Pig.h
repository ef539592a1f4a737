#pragma once

// The pig: it stands in place, charges when the hero comes near and sets a
// trail of fire running along its chain of way points; its charge into the
// hero beats it as well, and any hit knocks it flying.

#include "CComponentEnemy.h"

class CObject_FireTrace;

class CEnemy_Pig : public CComponentEnemy {
public:
    enum ACTOR_STATE { Wait = 0, Attack = 1, AttackLoop = 2, Fly = 3, Defeated = 4 };

    CEnemy_Pig();
    ~CEnemy_Pig() override;

    /// x ± 200, y − 100..+600, z ± 200 around the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// As the cook's: flies off from every hit, the rewards with the last.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Init() override;
    void InitEx() override;
    /// The clip test, then while shown: the base update, the state step,
    /// the contact test, the fire and the placement.
    void Update() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;

    /// The fire along the record's way points; owned.
    CObject_FireTrace* m_pFireTrace = nullptr;
    int m_nDetectDistance = 0;
    unsigned char m_bFireActive = 0;
    int m_nReserved = 0;

protected:
    int FlyState() const override { return Fly; }
    int DefeatedState() const override { return Defeated; }
    SClipMap ClipMap() const override;
    /// The fire starts again from its way point.
    void OnRestored() override;

private:
    void ContactTest();
};
