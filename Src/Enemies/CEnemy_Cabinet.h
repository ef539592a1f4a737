#pragma once

// The cabinet: a walking cupboard that sleeps until the hero comes near and
// then travels a chain of way points leg after leg, turning in place at
// each point and walking and running the legs in turn. While it runs it
// sheds coins (seven in its life) and throws fans of three scissors at a
// hero within reach. It has no collision body; the hero's blows find it by
// its hurt box. During cinematics a gift ring plays round it.

#include "CActor_Enemy.h"

class CActor_GiftCircle;
class CGameObject_WayPoint;

/// The centre and scale of its blow at the frames 102 to 112 of its
/// timeline (entry = frame − 102), relative to its position and unturned.
zoz::core::vector3df Enemy_Cabinet_ATTACK_POSITION(int entry);
zoz::core::vector3df Enemy_Cabinet_ATTACK_SCALE(int entry);

class CEnemy_Cabinet : public CActor_Enemy {
public:
    enum ACTOR_STATE {
        STATE_ASLEEP = 0,
        STATE_TRAVEL = 2,
        STATE_TURN = 5,
        STATE_HURT = 9,
        STATE_DYING = 11,
        STATE_GONE = 13,
    };
    enum {
        ATTACK_ENTRIES = 11,
        FIRST_ATTACK_FRAME = 102,
        TRAVEL_SPEED = 45,
        MAX_COINS = 7,
        VOLLEY_INTERVAL = 700,
        VOLLEY_REACH = 2000,
    };

    CEnemy_Cabinet();
    ~CEnemy_Cabinet() override;

    // CActorBase
    /// {life, second word, x, y, z}: only the life changes.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// The box of its blow at the timeline's frame (frames 102 to 112).
    zoz::core::aabbox3df* GetAttackBox() override;
    /// (−120, 0, −120)-(120, 400, 120) about its position, not turned.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    bool IsAttackAble(ATTACKTER_TYPE who) override;
    bool IsCanbeScare() override { return false; }
    int GetScareDistance() override { return 1000; }
    void Update() override;
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Initialize() override;
    /// Kind 0 switched on starts the gift ring round it; nothing else.
    void SetEffect(int kind, bool on) override;

    // CActor_Enemy
    int CheckAttackTo(CActorBase* target) override;
    /// Moves along its facing at its speed; it never falls.
    void MoveEnemy() override;
    void Init() override;
    void InitEx() override {}
    bool IsInFrontOfHero() override { return true; }
    /// The camera's view, not the distance to the hero.
    void UpdateForCameraClip() override { CActorBase::UpdateForCameraClip(); }

    /// One coin while it has dropped fewer than seven.
    virtual void AddAwardBonus();

    void EnterState(int state, int arg = 0);
    void UpdateState();
    void AddSmokeEffect();

    int m_nSaveLife = 0;
    int m_nSaveActive = 0;
    zoz::core::vector3df m_vSavePos;
    int m_nWakeDistance = 0;
    int m_nTravelSpeed = 0;
    zoz::core::vector3df m_vLegA, m_vLegB;
    unsigned int m_nLegTimer = 0;
    /// 0 running, 1 walking.
    int m_nRunToggle = 0;
    unsigned int m_nSmokeTimer = 0;
    CGameObject_WayPoint* m_pLegWayPoint = nullptr;
    CGameObject_WayPoint* m_pLegNextWayPoint = nullptr;
    int m_nCoins = 0;
    int m_nState = 0;
    CActor_GiftCircle* m_pRing = nullptr;
    unsigned char m_bRingOn = 0;

private:
    /// The set-up without the model: life, wake distance, the first leg.
    void SetUpLegs();
    void Volley();
    /// The box of entry i turned by facing about the position.
    zoz::core::aabbox3df EntryBox(int entry, int facing) const;
};
