#pragma once

// The projectiles that enemies lob at the hero on a ballistic arc, made only
// at run time: the base flies the arc with an optional red trail, hurts the
// hero it touches and, where the arc comes down to the target's height,
// lies blinking, ends or hands over to its member's own after-effect. The
// members are the burning fire brand, the witches' apple that bursts into a
// burn, the lava stone that explodes where it comes down and the skeleton
// fireball that lays a line of fires along the ground instead of flying.

#include "CActorBase.h"
#include "SFX_3DSprite.h"

class CActor_AIParabolaMove;
class CSFX_FireTailParticle;
class CSfxTrailSceneNode;

class IActor_WeaponParabola : public CActorBase {
public:
    enum ACTOR_STATE {
        STATE_CREATED = 0,
        STATE_FLYING = 1,
        STATE_LYING = 2,
        STATE_LANDED = 3,
        STATE_ENDED = 4,
        // The fireball's fires spreading along the ground, then its wait.
        STATE_FIRE_2 = 6,
        STATE_FIRE_3 = 7,
        STATE_FIRE_4 = 8,
        STATE_FIRE_5 = 9,
        STATE_FIRE_OUT = 10,
    };
    /// What the flight becomes where it comes down.
    enum LANDING_KIND { LAND_ENDS = 0, LAND_LIES = 1, LAND_OWN_EFFECT = 2 };
    enum { LYING_TIME = 3000, BLINK_PERIOD = 600, BLINK_HIDDEN = 300 };

    /// gravity in units per ms²; with trail a red ribbon follows the flight.
    IActor_WeaponParabola(float gravity, bool trail);
    ~IActor_WeaponParabola() override;

    /// UpdateState, then the placement; no level events.
    void Update() override;
    void Render() override {}
    void InitForTemp() override {}
    void Initialize() override;
    /// The local box moved to the position.
    zoz::core::aabbox3df* GetAttackBox() override;

    /// Starts the projectile at start towards target; the third vector is
    /// the spread of the aim in the base (each member gives it its own meaning).
    virtual void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& target,
                               zoz::core::vector3df extra);
    virtual void EnterState(int state);
    /// Hurts the hero whose body the attack box touches (kind 0, damage 10);
    /// true when he was hit.
    virtual bool CheckForAttack();
    /// What a member does after a hit in flight; nothing in the base.
    virtual void ProcessAttacking() {}
    /// Never clipped by the camera, hung in the scene and, with the trail,
    /// the ribbon started. Members load their model before it.
    virtual void InitForAll();
    virtual void UpdateState();

    CActor_AIParabolaMove* m_pParabola = nullptr;
    int m_nState = STATE_CREATED;
    int m_nLandingKind = LAND_ENDS;
    bool m_bTrail = false;
    zoz::core::vector3df m_vStart, m_vTarget, m_vSpread;
    zoz::core::aabbox3df m_AttackBox;
    zoz::core::aabbox3df m_LocalAttackBox;
    int m_nLyingTime = 0;
    /// Owned; used only with the trail flag.
    CSfxTrailSceneNode* m_pTrail = nullptr;

protected:
    /// Lets the ribbon fade out (nothing without one).
    void FinishTrail();
    /// Starts the parabola component at the start with the velocity.
    void StartFlight(const zoz::core::vector3df& velocity);
    /// The launch at the target, aimed within the spread under gravity.
    void Launch(float gravity);
    /// Hurts the hero whose body box touches box with an attack of kind and damage.
    bool HitHero(const zoz::core::aabbox3df& box, int kind, int damage);
    /// Hands an attack of kind and damage at the centre of the attack box to the
    /// actors it overlaps; true when it hit one.
    bool HitOthers(int kind, int damage);

private:
    bool m_bTrailRegistered = false;
};

/// The burning brand of the fire-brand villagers (run-time id 9984).
class CActor_WeaponFireBrand : public IActor_WeaponParabola {
public:
    CActor_WeaponFireBrand();
    void InitForAll() override;
    /// Where it comes down it ends at once.
    void EnterState(int state) override;
};

/// The witches' apple (run-time id 9990): where it comes down it bursts
/// into a burn that hurts the hero standing in it until its clip ends.
class IActor_WeaponApple : public IActor_WeaponParabola {
public:
    enum { LINGER_FRAMES = 100 };

    IActor_WeaponApple();
    ~IActor_WeaponApple() override;
    void InitForAll() override;
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& target,
                       zoz::core::vector3df spread) override;
    void EnterState(int state) override;
    void UpdateState() override;

    /// The burst; its free flag is cleared while it plays.
    SSfx3DSprite m_Effect;
};

/// A lava ball launched with a given velocity under a given gravity (run-time
/// id 9986): it hurts what it flies into and explodes where it comes back
/// down to its start height, hurting the hero near the blast once.
class IActor_WeaponFireStone : public IActor_WeaponParabola {
public:
    enum { BLAST_END = 1000, BLAST_START = 100, BLAST_REACH = 500, SOUND_REACH = 3000 };

    IActor_WeaponFireStone();
    ~IActor_WeaponFireStone() override;
    void InitForAll() override;
    /// start, its launch velocity and a vector whose length is the gravity.
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& velocity,
                       zoz::core::vector3df gravity) override;
    void EnterState(int state) override;
    /// The hero first, then every other actor (kind 11, damage 20): true
    /// only when the hero was hit or some actor was hurt.
    bool CheckForAttack() override;
    /// The lava burst where it hit.
    void ProcessAttacking() override;
    void UpdateState() override;

    /// The model's scale; the attack box grows with its x.
    zoz::core::vector3df m_vScale{1.0f, 1.0f, 1.0f};
    zoz::core::vector3df m_vVelocity, m_vGravity;
    /// Milliseconds since the stone came down.
    int m_nBlastTime = 0;
    /// Owned.
    CSFX_FireTailParticle* m_pFireTail = nullptr;

private:
    bool m_bFireTailLoaded = false;
};

/// The skeleton mages' fireball (run-time id 9991): it does not fly but lays
/// five fires one after another along the ground away from the caster,
/// burning the hero and every actor but the mages, then waits and ends.
class IActor_WeaponFireBall : public IActor_WeaponParabola {
public:
    enum { FIRES = 5, FIRE_STEP = 200, FIRE_START = 500, SPREAD_TIME = 99, WAIT_TIME = 3000 };
    enum { MAGE_TYPE = 161, MAGE_TYPE_2 = 220 };

    IActor_WeaponFireBall();
    ~IActor_WeaponFireBall() override;
    void InitForAll() override;
    /// Lays the fires from 500 beyond start along the horizontal direction
    /// to target; the third vector is not used.
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& target,
                       zoz::core::vector3df unused) override;
    void EnterState(int state) override;
    bool CheckForAttack() override;
    void UpdateState() override;
    /// Hurts the hero whose body the box touches (kind 14, damage 20).
    void AttackForHero(const zoz::core::aabbox3df& box);

    /// The horizontal unit direction along which the fires spread.
    zoz::core::vector3df m_vDirection;
    /// Milliseconds in the current state, and in the wait of state 10.
    int m_nTimer = 0;
    int m_nWaitTimer = 0;
    /// Owned: the fires and the burning copies of the ball.
    CSFX_FireTailParticle* m_pFires[FIRES] = {};
    SSfx3DSprite m_Copies[FIRES];

private:
    /// How many fires burn in the current state (0 outside the spreading).
    int FiresPlaced() const;
    bool m_bFiresLoaded = false;
};
