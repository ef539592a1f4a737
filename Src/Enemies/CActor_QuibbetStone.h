#pragma once

// A boulder that a level script sets rolling down a chain of way points. It
// shakes the screen as it starts, hurts the hero it runs into and shatters
// on him, and comes to rest at the end of its chain. The hero cannot hit
// it; his roar breaks it up.

#include "CActor_Enemy.h"

class CGameObject_WayPoint;

class CActor_QuibbetStone : public CActor_Enemy {
public:
    enum ACTOR_STATE { STATE_REST = 0, STATE_ROLL = 1, STATE_SHATTER = 6, STATE_SCARED = 7, STATE_GONE = 9 };
    enum { RECORD_SIZE = 28 };

    ~CActor_QuibbetStone() override;

    // CActorBase
    void Initialize() override;
    /// 1 sets the boulder rolling from the start of its chain; nothing else.
    void METHOD_ACTIVATE(int command) override;
    /// x +-150, y to y + 400, z +-200 around the position.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    zoz::core::aabbox3df* GetAttackBox() override;
    bool IsAttackAble(ATTACKTER_TYPE) override { return false; }
    bool BeAttacked(ATTACK_PARAM*) override { return true; }
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// {active flag, x, y, z, state, leg start way point, leg end way point (-1 none)}.
    void Save(void* buffer, int* size) override;
    /// The boulder rests where it was saved, on the leg it was on, waiting for command 1.
    void Load(void* buffer, int* size) override;

    // CActor_Enemy
    void Init() override;
    /// Only 11 (the roar) does something.
    void SetEnemyState(int state, int arg) override;
    void UpdateForCameraClip() override { CActorBase::UpdateForCameraClip(); }

    void EnterState(int state);
    void UpdateState();
    /// Touching the hero while he lives: he is hurt and the boulder shatters.
    void UpdateAttack();

    int m_nState = STATE_REST;
    CGameObject_WayPoint* m_pLegStart = nullptr;
    CGameObject_WayPoint* m_pLegEnd = nullptr;
    /// The ids of the two way points (-1 for none), as the status save keeps them.
    int m_nLegStartId = -1;
    int m_nLegEndId = -1;
    zoz::core::vector3df m_vStartPoint;
    /// World units per update.
    int m_nRollSpeed = 0;
    unsigned m_nShatterTime = 0;
    /// The burst shown when it shatters, under the scene root; owned.
    zoz::scene::ISceneNode* m_pBurstNode = nullptr;
    zoz::scene::ITimelineController* m_pBurstTimeline = nullptr;

private:
    /// The leg from the record's way point to its link.
    void FirstLeg();
    void SetLeg(int startId, int endId);
    zoz::core::aabbox3df* Box(zoz::core::aabbox3df& box);
};
