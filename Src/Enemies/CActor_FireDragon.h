#pragma once

// A dragon that a level script releases to fly a fixed path of way points
// (type 260): after its delay it flies the path, smashing whatever lies in
// its way and killing the hero it touches, and stays where the path ends.

#include "CActorBase.h"

class IActor_AI;

class CActor_FireDragon : public CActorBase {
public:
    enum ACTOR_STATE { STATE_IDLE = 0, STATE_RELEASE_DELAY = 1, STATE_FLYING = 2, STATE_FINISHED = 3 };
    enum { SHOW_DISTANCE = 15000, SMOKE_PERIOD = 300 };

    CActor_FireDragon();
    ~CActor_FireDragon() override;

    void Initialize() override;
    /// A positive delay in ms releases the dragon after it (also during a
    /// flight, which then starts again from the path's beginning); others do nothing.
    void METHOD_ACTIVATE(int ms) override;
    void Update() override;
    /// The position ± (1500, 1000, 1000).
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    /// Nothing is saved.
    void Save(void* buffer, int* size) override;
    /// Nothing is read; back at its spawn point, idle.
    void Load(void* buffer, int* size) override;

    void EnterState(int state);
    void UpdateState();
    /// Kills the hero in its box, or else smashes every attackable actor there.
    void CheckForAttack();

    int m_nState = STATE_IDLE;
    int m_nStateTimer = 0;
    int m_nReleaseDelay = 0;
    /// The way-point path it flies; owned.
    IActor_AI* m_pTraceAI = nullptr;
    zoz::core::aabbox3df m_AttackBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    zoz::core::vector3df m_vSpawn;
    int m_nWayPointId = 0;
    /// Units per ms along the path.
    float m_fSpeed = 0.0f;
    int m_nLoopCount = 0;
    int m_bRoared = 0;
};
