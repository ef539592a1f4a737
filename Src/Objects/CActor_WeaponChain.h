#pragma once

// The shackle chain of the villain boss fight. The chain witch drops it
// where she dies, bound to the boss; the hero picks it up, carries it and
// throws it. A throw whose head crosses the boss's body shackles him, and
// the chain then reels him in towards the hero's hand, after which he waits
// for the quick-time sequence. A throw that misses reels its empty shackles
// back and is spent all the same. Lying unused for 20 s it blinks out. The
// chain between the hand and the shackles is drawn as a textured tube while
// it flies and reels. Made only at run time; keeps no record in the save.

#include "CActorBase.h"
#include "HeldActor.h"

class CActor_AIConstantMove;
class CActor_Boss_QuibbetZuzzi;
class CActor_AIParabolaMove;
class CActor_Hero;
class CObjectChain;

class CActor_WeaponChain : public CActorBase {
public:
    enum ACTOR_CHAIN_STATE {
        STATE_LYING = 0,
        STATE_HELD = 1,
        STATE_THROWN = 2,
        STATE_FLYING = 3,
        STATE_REELING = 4,
        STATE_FALLING = 5,
        STATE_BLINKING = 6,
        STATE_SPENT = 7,
        STATE_REMOVED = 8,
    };
    enum { LYING_TIME = 20000, BLINK_PERIOD = 500, BLINKS = 5, SPENT_TIME = 5000, HELD_HINT_TIME = 10000 };

    CActor_WeaponChain();
    ~CActor_WeaponChain() override;

    void Initialize() override;
    void InitForTemp() override;
    void Update() override;
    /// The chain while it flies and reels.
    void Render() override;
    /// The base's; lying or blinking the shackles lie on their side, flying
    /// and reeling they point along the chain; the box follows.
    void UpdateRotateAndPosition() override;
    bool IsWeaponActor() override { return m_nState == STATE_LYING; }
    float GetWeaponSize() override { return 400.0f; }
    /// Any side (-1).
    int GetWeaponDirection() override { return -1; }
    /// The bounds of its collision box.
    zoz::core::aabbox3df* GetAttackBox() override;

    /// Lies at position, bound to boss, with its marker and hint shown.
    void InitWeapon(zoz::core::vector3df& position, CActor_Boss_QuibbetZuzzi* boss);
    /// Non-zero: the throw aims at the bound boss; zero: straight ahead.
    virtual void SetThrowToTarget(int on);
    /// Whether the head's step of this frame crossed the boss's body: then
    /// he is shackled (his state 7) and held; 1, else 0.
    int CheckIfLockBoss();
    /// Records the state and runs its entry.
    virtual void EnterState(int state);
    void UpdateState();
    void InitForAll();

    int m_nState = STATE_LYING;
    float m_fTimer = 0.0f;
    /// The state-2 clock: ms since the hero began the throw.
    float m_fThrowTime = 0.0f;
    /// The hero's hand at the throw; followed while flying and reeling.
    zoz::core::vector3df m_vThrowStart;
    zoz::core::vector3df m_vAimTarget;
    zoz::core::vector3df m_vPrevHead;
    zoz::core::vector3df m_vChainPoint;
    int m_nFlightTime = 0;
    zoz::core::vector3df m_vReelTarget;
    THeldActor<CActor_Boss_QuibbetZuzzi> m_pBoss;
    /// The shackled boss, only while reeling him in.
    THeldActor<CActor_Boss_QuibbetZuzzi> m_pHoldBoss;
    int m_nThrowToTarget = 0;
    float m_fLyingTime = (float)LYING_TIME;
    int m_nBlinkCount = 0;
    /// The dangle in the hand: angle in radians and its sense.
    float m_fSwingAngle = 0.0f;
    int m_nSwingDirection = 1;
    /// The hero's hand bone, "weapon01", once held.
    zoz::scene::ISceneNode* m_pHandNode = nullptr;
    zoz::scene::ISceneNode* m_pHintNode = nullptr;
    CActor_AIParabolaMove* m_pParabola = nullptr;
    CActor_AIConstantMove* m_pReel = nullptr;
    CObjectChain* m_pChain = nullptr;
    /// Which way the shackles point in flight.
    zoz::core::vector3df m_vHeadDirection{0.0f, 0.0f, -1.0f};

private:
    CActor_Hero* Hero() const;
    zoz::core::vector3df HandPosition() const;
    void MoveUnderRoot();
    void ShowHint(float x, float y, float z);
    /// Plans the throw from the hand to the aim target.
    void AimThrow();
    /// The chain from the hand along the planned throw, one point each 20 ms up to the flight time.
    void BuildFlyingChain(const zoz::core::vector3df& head);
    void UpdateRotateAngle();
    void UpdateHeld();
    void UpdateFlying();
    void UpdateReeling();
    void UpdateFalling();
    zoz::core::aabbox3df m_AttackBox;
};
