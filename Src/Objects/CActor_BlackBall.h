#pragma once

// The villain's dark magic. CActor_BlackBall drops from the sky onto the
// arena, swells and rolls after the hero, and a hit knocks him away; the
// bomb ball is the boss's own: it falls slowly, flashes a lava burst and
// switches the boss to its bomb texture. CActor_BlackHole hangs above the
// ground, swells, pulls the hero toward itself for eight seconds, shrinks
// and bursts, hurting him when he is near. Both are made at run time and
// keep no record in the save.

#include "CActorBase.h"
#include "SFX_3DSprite.h"

enum ACTOR_BLACKBALL_STATE {
    BLACKBALL_FALL = 0,
    BLACKBALL_SWELL = 1,
    BLACKBALL_ROLL = 2,
    BLACKBALL_UNUSED = 3,
    /// Spent after a hit: it shrinks away.
    BLACKBALL_SPENT = 4,
    BLACKBALL_GONE = 5,
};

enum ACTOR_BLACKHOLE_STATE {
    BLACKHOLE_WAIT = 0,
    BLACKHOLE_SWELL = 1,
    BLACKHOLE_PULL = 2,
    BLACKHOLE_SHRINK = 3,
    BLACKHOLE_BURST = 4,
    /// Paused for 2000 ms, then back in the state it came from.
    BLACKHOLE_PAUSE = 5,
    BLACKHOLE_GONE = 6,
};

class CActor_BlackBall : public CActorBase {
public:
    enum { BOSS_TYPE = 205 };

    void Initialize() override { CActorBase::Initialize(); }
    void InitForTemp() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    void Render() override {}

    /// The model, hidden, and the ball's light cylinder body.
    void InitForAll();
    /// Starts the fall 1600 above point; the float has no effect.
    void InitForCreate(zoz::core::vector3d<float> const& point, float unused, bool bomb);
    void EnterState(ACTOR_BLACKBALL_STATE state);
    void UpdateState();
    /// Hits and knocks away the hero touching the ball's body; true on a hit.
    bool CheckAttack();

    int m_nState = BLACKBALL_FALL;
    /// Milliseconds in the state.
    float m_fTimer = 0.0f;
    float m_fScale = 1.0f;
    /// Units an update.
    float m_fRollSpeed = 35.0f;
    bool m_bBomb = false;

private:
    /// The node and the body take the ball's size.
    void FollowScale();
};

class CActor_BlackHole : public CActorBase {
public:
    enum { SOUND_BURST = 339 };

    ~CActor_BlackHole() override;
    void Initialize() override { CActorBase::Initialize(); }
    void InitForTemp() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    void Render() override {}

    /// The model at scale 0.4, hidden, its box body and the burst effect.
    void InitForAll();
    /// Hangs 600 above point and waits.
    void InitForCreate(zoz::core::vector3d<float> const& point);
    void EnterState(ACTOR_BLACKHOLE_STATE state);
    void UpdateState();
    /// Shows and plays the burst at the hole.
    void StartBombEffect();
    /// Hurts the hero within 400 of the ground point under the hole; true on a hit.
    bool CheckAttack();

    int m_nState = BLACKHOLE_WAIT;
    int m_nPrevState = BLACKHOLE_WAIT;
    /// Milliseconds in the state.
    float m_fTimer = 0.0f;
    /// Milliseconds of the pause.
    float m_fPauseTimer = 0.0f;
    float m_fScale = 0.4f;
    SSfx3DSprite m_Burst;

private:
    /// Drags the hero toward the hole at that strength (not while he is hurt).
    void PullHero(float strength);
    void ScaleNode();
};
