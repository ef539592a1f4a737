#pragma once

// The flying witch the hero can catch: she waits at her way point until the
// hero comes near, then flies her route throwing apples at him. She can be
// hurt and beaten (a beaten witch drops out of the sky), knocked away by
// touching the hero, or caught by the flying hero, who holds her (state 8)
// and then throws her (state 4). Her own state machine moves her with two
// components: her route and the knock-away fling.

#include "CActor_Enemy.h"

class CSfxTrailSceneNode;
class IActor_AI;

class CEnemy_WitchStand : public CActor_Enemy {
public:
    enum ACTOR_STATE {
        STATE_WAIT = 0,
        STATE_CAST = 1,
        STATE_FLY = 2,
        STATE_HURT = 3,
        STATE_FALL = 4,
        STATE_KNOCKED_AWAY = 5,
        STATE_REMOVED = 6,
        STATE_STOPPED = 7,
        STATE_HELD = 8,
    };
    enum { TEMP_ID_APPLE = 9990, RECORD_SIZE = 20, REMOVE_BELOW = 2000 };

    CEnemy_WitchStand();
    ~CEnemy_WitchStand() override;
    CEnemy_WitchStand(const CEnemy_WitchStand&) = delete;
    CEnemy_WitchStand& operator=(const CEnemy_WitchStand&) = delete;

    // CActorBase
    /// {life, 0, x, y, z}.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    bool IsAttackAble(ATTACKTER_TYPE who) override;
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Initialize() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// Component clip requests mapped to her own clips (the knock-away
    /// fling's and a chase's); other ids play as they are.
    void SetCurrentAnimation(int id, bool loop) override;
    void Render() override {}

    // CActor_Enemy
    void Init() override;
    void InitEx() override;
    /// The enemy's clip, except while she falls.
    void UpdateForCameraClip() override;

    /// The hero's catch sends 8 (held) and 4 (thrown); the last two
    /// arguments are not used.
    virtual void EnterState(int state, void* param = nullptr, int extra = 0);
    void UpdateState();
    void MoveFly();
    void AddDieFlyingEffect();
    /// x +-200, y + 200 ... y + 800, z +-200 around the position.
    zoz::core::aabbox3df& WitchAttackBox();

    int m_nState = STATE_WAIT;
    IActor_AI* m_pRouteAI = nullptr;
    IActor_AI* m_pFlingAI = nullptr;
    int m_nAlertDistance = 0;
    /// Milliseconds.
    int m_nInterval = 0;
    int m_nCastTimer = 0;
    int m_nAppleCount = 0;
    int m_nAppleSpread = 0;
    zoz::core::vector3df m_vFallDirection;
    float m_fFallSpeed = 0.0f;
    CSfxTrailSceneNode* m_pTrail = nullptr;
    bool m_bTrailActive = false;
    /// Set in the update in which the cast clip passed 500 ms.
    bool m_bApplesThrown = false;

private:
    void ResetInterval();
    void ReleaseTrail();
    /// Property 11 = 1: never wakes by herself, always drawn, no contact.
    bool IsScripted() { return Property(11) == 1; }
    void ThrowApples();
};
