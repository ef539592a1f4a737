#pragma once

// The plain breakable props of the levels besides the barrels: carts, the
// wood pile, the statue, vases and the stone slab. Each keeps the breakable
// life of CActor_DestoryAble except where its own operations say otherwise.

#include "CActor_DestoryAble.h"

class CActor_Cart : public CActor_DestoryAble {
public:
    enum { SAVE_SIZE = 4 };
    void Initialize() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    void ResetPhysics() override;
    void AddAttackEffect(ATTACK_PARAM* attack) override;
    /// The debris of its load (forest chips, watermelons or fruit) and a crash.
    void AddDestoryEffect() override;
    /// 4 bytes: 1 unless destroyed.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
};

class CActor_Wood : public CActor_DestoryAble {
public:
    enum { SAVE_SIZE = 20 };
    void Initialize() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    void ResetPhysics() override;
    /// A wood pile gives nothing.
    void AddAwardBonus() override {}
    /// Inactive, hidden and without a body; the node stays in the scene.
    void SetDestoryState(int state) override;
    /// 20 bytes: hit points, destroy state, position.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
};

/// The statue (127) and the vases (128, 129): a shake of 5 frames, a break
/// animation, and a sound in place of chips.
class CActor_Staute : public CActor_DestoryAble {
public:
    enum { SAVE_SIZE = 20, SHAKE = 5 };
    void Initialize() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    void ResetPhysics() override;
    /// No hit particle.
    void AddAttackEffect(ATTACK_PARAM*) override {}
    /// The break sound instead of chips.
    void AddDestoryEffect() override;
    /// Breaks into rubble that stays visible and solid.
    void SetDestoryState(int state) override;
    /// 20 bytes: hit points, 0, position.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;

protected:
    /// The body of the intact prop.
    virtual void IntactBody();
    const char* m_pModel = "Actors/Statue_anim.bdae";
};

class CActor_Vase : public CActor_Staute {
public:
    void Initialize() override;
    void Update() override;
    void AddDestoryEffect() override;
    /// Loses its body and vanishes once its break animation has ended.
    void SetDestoryState(int state) override;
    void Load(void* buffer, int* size) override;

protected:
    void IntactBody() override;
};

class CActor_DestroyAbleSlate : public CActor_DestoryAble {
public:
    void Initialize() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    void AddAttackEffect(ATTACK_PARAM* attack) override;
    /// No chips.
    void AddDestoryEffect() override {}
    /// No awards.
    void AddAwardBonus() override {}
    /// Crumbles in place: animation 0 once, body removed, still shown.
    void SetDestoryState(int state) override;

    int m_nInitialHP = 0;
};
