#pragma once

// The porter: it waits until the hero comes near, then walks the chain of
// linked way points from its record's way point, one straight segment after
// the other, turning on the spot at each corner, and stands at the chain's
// end. Touching the hero hurts both; any hit throws it up, lets it fall
// back and removes it.

#include "CComponentEnemy.h"

class CGameObject_WayPoint;

class CEnemy_FixedPorter : public CComponentEnemy {
public:
    enum ACTOR_STATE { Wait = 0, Walk = 1, Turn = 2, Thrown = 4, Falling = 5, Defeated = 6 };
    enum { SAVE_SIZE = 24 };

    CEnemy_FixedPorter();

    /// x ± 200, y − 100..+600, z ± 200 around the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// Life − damage, then thrown up (50, at most 100 a frame); true.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    /// Reserved 0, the position and the ids of the segment's two way points.
    void Save(void* buffer, int* size) override;
    /// The position and the segment back, active and shown, waiting; a
    /// defeat is not remembered.
    void Load(void* buffer, int* size) override;
    /// The base, Init and InitEx.
    void Initialize() override;
    void Init() override;
    /// The collision cylinder 200 × 400 × 200.
    void InitEx() override;
    /// While shown: the enemy base's update, the state step and the
    /// placement; then the clip test.
    void Update() override;
    /// Raised by the rise height while thrown; otherwise the body follows.
    void UpdateRotateAndPosition() override;
    /// The camera test of CActorBase.
    void UpdateForCameraClip() override { CActorBase::UpdateForCameraClip(); }
    /// Every id is a clip of the model.
    void SetCurrentAnimation(int id, bool loop) override { PlayClip(id, loop); }
    /// The segment from the current way point to the next at speed units
    /// per 1/15 s; the points given are not read. Without both way points
    /// the segment stays as it is.
    void SetParam(zoz::core::vector3df start, zoz::core::vector3df end, float speed) override;
    /// Moves along the segment by the frame's share of the step; true at its end.
    bool UpdatePos() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;

    CGameObject_WayPoint* m_pCurWayPoint = nullptr;
    CGameObject_WayPoint* m_pNextWayPoint = nullptr;
    int m_nTriggerDistance = 0;
    int m_nWalkSpeed = 0;
    float m_fScale = 0.0f;
    zoz::core::vector3df m_vSegStart, m_vSegEnd, m_vSegPoint, m_vSegStep;
    float m_fSegSpeed = 0.0f;
    float m_fSegLength = 0.0f;
    float m_fSegCovered = 0.0f;

private:
    void RiseAndFall();
};
