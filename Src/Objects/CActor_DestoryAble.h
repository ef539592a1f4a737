#pragma once

// The base of every prop the hero can smash: a three-state life (intact,
// shaking after a hit, destroyed), hit points and two awards from the level
// record's int properties, the shake after a hit, the chips and awards of
// destruction, and the script command that rebuilds a destroyed prop. The
// factory builds only its members.

#include "CActorBase.h"

enum DESTROY_ACTOR_STATE {
    DESTROY_ACTOR_STATE_NORMAL = 0,
    DESTROY_ACTOR_STATE_HIT = 1,
    DESTROY_ACTOR_STATE_DESTROYED = 2,
};

class CActor_DestoryAble : public CActorBase {
public:
    /// Frames of the shake after a surviving hit.
    enum { SHAKE_FRAMES = 6 };

    /// Rebuilds a destroyed prop when on is non-zero (its hit points stay
    /// as they were); nothing otherwise.
    void METHOD_ACTIVATE(int on) override;
    /// The collision body's box; null without a body.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// Intact, or hit and done shaking; never destroyed. The attacker does not matter.
    bool IsAttackAble(ATTACKTER_TYPE) override;
    void Render() override {}
    /// Places the node, shaking it after a hit. Members run their camera
    /// clip first; this does not run CActorBase::Update.
    void Update() override;
    bool IsDestoryActor() override { return true; }
    /// Takes the damage from property 0: true while the prop survives, false
    /// when this hit destroyed it.
    bool BeAttacked(ATTACK_PARAM* attack) override;
    /// CActorBase's, then intact and hidden until the camera sees it.
    void Initialize() override;
    /// A cinematic sets the state; destroying shows the chips only.
    void SetCinematicState(int state) override;

    /// The hit particle by the record's type (7, 28 and 8 show one).
    virtual void AddAttackEffect(ATTACK_PARAM* attack);
    /// The chips of destruction, turned to the camera.
    virtual void AddDestoryEffect();
    /// Both awards, thrown away from the hero.
    virtual void AddAwardBonus();
    /// Records the state; 1 starts the shake, 2 takes the prop out of play
    /// (inactive, hidden, no body, node out of the scene).
    virtual void SetDestoryState(int state);
    /// Members create their collision body here.
    virtual void ResetPhysics() {}

    int m_nDestoryState = DESTROY_ACTOR_STATE_NORMAL;
    /// Frames left of the shake.
    int m_nShakeCount = 0;
    /// The kind of the attack that destroyed the prop.
    int m_nDestoryAttackKind = 0;

protected:
    /// SetDestoryState, with the node left in the scene unless removeNode.
    void enterDestoryState(int state, bool removeNode);

    zoz::core::aabbox3df m_BeAttackBox;
};
