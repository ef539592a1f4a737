#pragma once

// The glowing lava ball that the flying witch boss fires in volleys: it
// flies straight for a first leg, then adds a second, sideways velocity,
// so that a volley leaves as one bundle and splits into a spreading
// pattern. It hurts the hero on contact and ends there or at the end of its
// lifetime. Made only at run time; keeps no record in the save.

#include "CActorBase.h"

class CActor_WeaponBossWitch : public CActorBase {
public:
    enum { STATE_IDLE = 0, STATE_FIRST_LEG = 1, STATE_SECOND_LEG = 2, STATE_ENDED = 3 };

    void InitForTemp() override;
    void Initialize() override;
    void Render() override {}
    void Update() override;
    zoz::core::aabbox3df* GetAttackBox() override { return &m_AttackBox; }

    /// Starts at start; velocities in units per ms, times in ms.
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& firstVelocity,
                       zoz::core::vector3df secondVelocity, int firstLeg, int lifeTime);
    bool CheckForAttack();
    void UpdateState();

    int m_nState = STATE_IDLE;
    zoz::core::vector3df m_vStart;
    zoz::core::vector3df m_vFirstVelocity;
    zoz::core::vector3df m_vSecondVelocity;
    int m_nFlightTime = 0;
    int m_nSecondLegTime = 0;
    int m_nFirstLeg = 0;
    int m_nLifeTime = 0;
    zoz::core::aabbox3df m_AttackBox{zoz::core::vector3df(-1, -1, -1), zoz::core::vector3df(1, 1, 1)};

private:
    void LoadModel();
    void Hit();
};
