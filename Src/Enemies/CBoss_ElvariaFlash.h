#pragma once

// The afterimage that the princess boss throws at the hero in her volley
// (run-time id 9982): a glowing copy of her that flies straight at a point
// near the hero trailing red, hurts the hero it touches and cannot be hit.

#include "CActor_Enemy.h"

class CGame;
class CSfxTrailSceneNode;

class CBoss_ElvariaFlash : public CActor_Enemy {
public:
    enum ACTOR_STATE { STATE_START = 0, STATE_FLYING = 1, STATE_STOPPED = 7, STATE_GONE = 8 };
    enum { RUN_TIME_ID = 9982, DAMAGE = 10, FAR_FROM_HERO = 2000 };

    CBoss_ElvariaFlash();
    ~CBoss_ElvariaFlash() override;

    /// A new afterimage in the game's running stage, or null.
    static CBoss_ElvariaFlash* CreateTempActor(CGame* game);

    void Initialize() override;
    void Init() override;
    void InitEx() override {}
    /// Launches it from start towards target at speed units an update.
    void InitForTemp(zoz::core::vector3df start, zoz::core::vector3df target, float speed);
    using CActor_Enemy::InitForTemp;
    /// Stops it (state 7); it still hurts the hero.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    bool IsAttackAble(ATTACKTER_TYPE) override { return false; }
    /// Never clipped: always shown.
    void UpdateForCameraClip() override {}
    /// The position ± 150.
    zoz::core::aabbox3df* GetAttackBox() override;
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// Advances along the path; true once the distance from the start
    /// reaches its length (it flies on past the end).
    bool UpdatePos() override;
    /// The node at the position; its turn stays.
    void UpdateRotateAndPosition() override;
    void Update() override;

    void EnterState(int state, int arg = 0);
    void UpdateState();
    /// Hurts the hero it touches and goes.
    void UpdateAttack();

    int m_nState = STATE_START;
    zoz::core::vector3df m_vStart, m_vTarget;
    int m_nFlightSpeed = 0;
    unsigned m_nCreateTime = 0;
    /// Owned.
    CSfxTrailSceneNode* m_pTrail = nullptr;

private:
    bool m_bTrailRegistered = false;
};
