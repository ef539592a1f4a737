#pragma once

// The witch on a broom: patrols a circle, chases the hero when he comes
// within sight, throws volleys of apples at him from a distance and dies in
// a flight through the air. Her own state machine drives three components:
// a patrol, a chase and a death tactic. The villain boss also summons her.

#include "CActor_Enemy.h"

class IActor_AI;
struct IAIStateData;

/// The witch's hand at a 30 Hz frame of her model's timeline (frames 0 to
/// 1840), relative to her position.
zoz::core::vector3df Enemy_WitchBesom_ATTACK_POSITION(int frame);

class CEnemy_WitchBesom : public CActor_Enemy {
public:
    enum ACTOR_STATE {
        STATE_START = 0,
        STATE_IDLE_FLOURISH = 1,
        STATE_IDLE_LOOK = 2,
        STATE_PATROL = 3,
        STATE_NOTICED = 4,
        STATE_CHASE = 5,
        STATE_GAVE_UP = 6,
        STATE_ATTACK = 7,
        STATE_HURT = 8,
        STATE_DYING = 9,
        STATE_REMOVED = 10,
    };
    enum { ATTACK_FRAMES = 1841, TEMP_ID_APPLE = 9990 };
    /// The most apples one volley throws, whatever count the level asks for.
    /// The game's largest single volleys hold twelve (the dragon's lava
    /// balls, a ring of bolts); the summoned witch throws two. Each apple
    /// holds an actor slot for its flight and 100 frames after it, so a few
    /// witches' volleys stay far below the actor list's 1024 slots and leave
    /// room for coins and other projectiles.
    enum { MAX_VOLLEY_APPLES = 12 };

    /// The apples per volley the level asks for, held to MAX_VOLLEY_APPLES;
    /// a clamp is logged once for each count asked.
    static int ApplesPerVolley(int asked, const char* who, int& lastLogged);

    CEnemy_WitchBesom();
    ~CEnemy_WitchBesom() override;

    // CActorBase
    /// {life, active flag, x, y, z}.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// Her hand's box at the timeline's frame; none past frame 1840.
    zoz::core::aabbox3df* GetAttackBox() override;
    bool IsAttackAble(ATTACKTER_TYPE who) override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// Component clips (kind x 1000 + state) mapped to her own clips.
    void SetCurrentAnimation(int id, bool loop) override;
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Initialize() override;
    void InitForTemp() override;

    // CActor_Enemy
    void Init() override;
    void InitEx() override;
    /// The camera's clip, except while she flies off dying.
    void UpdateForCameraClip() override;
    /// She flies: her components' steps move her along her facing, never
    /// onto the ground, so that she neither lands nor dies of a fall.
    void MoveEnemy() override;
    using CActor_Enemy::InitForCreate;

    void EnterState(int state, void* arg = nullptr);
    void UpdateState();
    /// Set-up of a witch summoned by the villain boss.
    void InitForCreate(int patrolRadius, int leashRadius, int attackFrames, zoz::core::vector3df& position);

    int m_nSaveLife = 0;
    int m_nSaveActive = 0;
    zoz::core::vector3df m_vSavePos;
    int m_nState = 0;
    IActor_AI* m_pPatrolAI = nullptr;
    IActor_AI* m_pChaseAI = nullptr;
    IActor_AI* m_pDieAI = nullptr;
    /// The next patrol start takes its start mode from m_nStartMode.
    bool m_bResumePatrol = false;
    int m_nStartMode = 0;
    int m_nPatrolRadius = 0;
    int m_nLeashRadius = 0;
    /// Pause between attacks in 15 Hz frames.
    int m_nAttackFrames = 0;
    zoz::core::vector3df m_vPatrolCenter;
    /// Patrols with the chase clips and chases at once on seeing the hero.
    bool m_bAlert = false;
    int m_nAttackInterval = 0;
    int m_nAttackTimer = 0;
    int m_bSummoned = 0;
    /// The last too large volley count that was logged.
    int m_nLoggedVolley = 0;

private:
    void StartPatrol();
    void StartChase();
    void StartDeath();
    void ThrowVolley();
    void ResetAttackTimer();
    /// Updates a component by the frame's whole milliseconds, reads it and moves
    /// the besom to the position it gives.
    IAIStateData Step(IActor_AI* ai);
};
