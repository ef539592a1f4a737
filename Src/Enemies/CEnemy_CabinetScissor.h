#pragma once

// A pair of scissors that the cabinet enemy throws (run-time id 9981): it
// flies on an arc from a start point to an end point, hurts the hero on
// contact and vanishes then, on meeting the ground, or at the end of its
// flight when the hero is far away.

#include "CComponentEnemy.h"

class CGame;

class CEnemy_CabinetScissor : public CComponentEnemy {
public:
    enum ACTOR_STATE { Wait = 0, Fly = 1, Hit = 7, Gone = 8 };

    CEnemy_CabinetScissor() = default;

    /// A new pair in the running stage, or null.
    static CEnemy_CabinetScissor* CreateTempActor(CGame* game);

    using CActor_Enemy::InitForTemp;
    /// Sets off from start towards end at speed units an update (truncated).
    void InitForTemp(zoz::core::vector3df start, zoz::core::vector3df end, float speed);
    /// The base, Init and InitEx.
    void Initialize() override;
    /// The model at scale 0.05, waiting.
    void Init() override;
    void InitEx() override {}
    /// ± 50 on every axis around the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// x ± 200, y − 100..+150, z ± 200 around the position, not turned.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// Hangs in the air; true.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    /// Never: the hero's blows pass it by.
    bool IsAttackAble(ATTACKTER_TYPE) override { return false; }
    void UpdateForCameraClip() override {}
    /// Nothing is saved.
    void Save(void* buffer, int* size) override { CActor_Enemy::Save(buffer, size); }
    void Load(void* buffer, int* size) override { CActor_Enemy::Load(buffer, size); }
    /// Every id is a clip of the model.
    void SetCurrentAnimation(int id, bool loop) override { PlayClip(id, loop); }
    /// The enemy base's update, the state step, the contact test, the node
    /// at the position, the clip test.
    void Update() override;
    /// The node at the position, unturned.
    void UpdateRotateAndPosition() override;
    /// The straight line from start to end at speed units an update.
    void SetParam(zoz::core::vector3df start, zoz::core::vector3df end, float speed) override;
    /// One step along the line (not scaled by time) and the arc over it;
    /// true once the line's length is covered.
    bool UpdatePos() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;

    int m_nSpeed = 0;
    zoz::core::vector3df m_vStart, m_vEnd;
    zoz::core::vector3df m_vPathStart, m_vPathEnd, m_vPathPoint, m_vPathStep;
    float m_fPathSpeed = 0.0f;
    float m_fPathLength = 0.0f;
    float m_fPathCovered = 0.0f;
    /// The drawn position over the line.
    zoz::core::vector3df m_vArcPosition;
};
