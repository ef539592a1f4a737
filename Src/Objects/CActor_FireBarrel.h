#pragma once

// A burning barrel that waits hidden until the hero comes near, then bounces
// (or glides) from way point to way point along its chain, hurting the hero
// it touches, and disappears at the end of the chain.

#include "CActor_DestoryAble.h"

class CGameObject_WayPoint;

class CActor_FireBarrel : public CActor_DestoryAble {
public:
    enum ACTOR_STATE { STATE_WAITING = 0, STATE_IGNITING = 1, STATE_MOVING = 2, STATE_LANDING = 3, STATE_FINISHED = 4 };
    enum { SAVE_SIZE = 32 };

    /// Whatever the argument: back to the record's way point, igniting.
    void METHOD_ACTIVATE(int on) override;
    /// Always.
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    /// Its own hit points: false while it burns on, true when this hit ended it.
    bool BeAttacked(ATTACK_PARAM* attack) override;
    /// The body's box shrunk by 50; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void AddDestoryEffect() override;
    void Initialize() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// 32 bytes: the active flag, then zeros.
    void Save(void* buffer, int* size) override;
    /// A barrel saved active goes back to its first way point (its state stays).
    void Load(void* buffer, int* size) override;

    void EnterState(int state);
    void UpdateState();
    /// A segment from the current way point to the next at 60 units a frame.
    void SetParam(zoz::core::vector3df from, zoz::core::vector3df to, float speed);
    /// One step along the segment; true once it is done.
    bool UpdateAI();
    void UpdateAttack();

    int m_nState = STATE_FINISHED;
    int m_nHP = 0;
    int m_nTriggerDistance = 0;
    /// 0 hops, anything else glides.
    int m_nMoveMode = 0;
    CGameObject_WayPoint* m_pCurWayPoint = nullptr;
    CGameObject_WayPoint* m_pNextWayPoint = nullptr;
    zoz::core::vector3df m_vStart, m_vEnd, m_vCurrent, m_vVelocity;
    float m_fLength = 0.0f;
    float m_fRemaining = 0.0f;
    float m_fSpeed = 60.0f;
    bool m_bFireSound = false;
    zoz::core::aabbox3df m_AttackBox;

private:
    void TakeWayPointsFromRecord();
};
