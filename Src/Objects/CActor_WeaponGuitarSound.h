#pragma once

// The glowing magic bolt of the witch fights: it moves away from its start
// at a constant velocity while its offset from the start turns about a
// fixed axis, so that a bolt with a spin travels on a widening spiral. It
// hurts the hero on contact and vanishes at the end of its lifetime. Kind 3
// is the lightning witch's ground wave, which runs out towards her aim and
// switches her electric ground effect on and off again. Made only at run
// time; keeps no record in the save.

#include "CActorBase.h"

class CActor_WeaponGuitarSound : public CActorBase {
public:
    enum { STATE_IDLE = 0, STATE_FLYING = 1, STATE_ENDED = 2 };
    enum { KIND_LIGHT = 0, KIND_FIRE = 1, KIND_WITCH_LIGHT = 2, KIND_GROUND_WAVE = 3 };

    void Initialize() override;
    void InitForTemp() override {}
    void Render() override {}
    void Update() override;
    zoz::core::aabbox3df* GetAttackBox() override;

    /// Loads and dresses the model of the kind.
    void InitForAll(int kind);
    /// Starts from start at velocity (units per ms); the spin vector's
    /// direction is the axis its offset turns about, its length the turn
    /// rate in radians per ms.
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& velocity, zoz::core::vector3df spin,
                       int kind);
    /// The ground wave's witch and the distance (an int at param) at which
    /// it switches her ground effect on.
    void SetOwnerParam(CActorBase* owner, void* param);
    bool CheckForAttack();
    void UpdateState();

    int m_nState = STATE_IDLE;
    int m_nKind = KIND_LIGHT;
    zoz::core::vector3df m_vStart;
    zoz::core::vector3df m_vVelocity;
    int m_nTime = 0;
    /// Milliseconds; every creator sets it after InitForCreate.
    int m_nLifeTime = 0;
    zoz::core::vector3df m_vSpinAxis;
    float m_fSpinRate = 0.0f;
    zoz::core::aabbox3df m_AttackBox{zoz::core::vector3df(-1, -1, -1), zoz::core::vector3df(1, 1, 1)};
    CActorBase* m_pOwner = nullptr;
    int m_nDistance = 0;
    bool m_bGroundEffect = false;

    /// offset turned about the unit axis by angle radians, in the bolt's sense.
    static zoz::core::vector3df TurnAbout(const zoz::core::vector3df& offset, const zoz::core::vector3df& axis,
                                          float angle);

private:
    void End();
    /// The model of the kind loaded so far, and which kind it is.
    int m_nModelKind = -1;
};
