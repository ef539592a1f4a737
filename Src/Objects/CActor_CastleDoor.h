#pragma once

// A heavy castle gate: it rises, stays open for a number of frames, slams
// down in a cloud of dust with a screen shake (crushing a hero caught under
// it), stays shut for a number of frames and unlocks to rise again. A
// cycling gate runs that loop by itself; a cinematic-driven one moves only
// when a cinematic sets its state. Its body follows the gate's animated
// "Dummy01". Nothing is saved.

#include "CActorBase.h"

class CActor_CastleDoor : public CActorBase {
public:
    enum ACTOR_STATE { STATE_RISING = 0, STATE_OPEN = 1, STATE_SLAMMING = 2, STATE_SHUT = 3, STATE_UNLOCKING = 4 };
    enum { MODE_CYCLING = 0, MODE_CINEMATIC = 1 };

    ~CActor_CastleDoor() override;

    /// The body's bounds; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    /// Hidden and still beyond 10000 from the hero.
    void Update() override;
    /// The model, then the body at "Dummy01".
    void UpdateRotateAndPosition() override;
    /// 0 opens the gate, 1 unlocks it to rise; other values nothing.
    void SetCinematicActorState(int state) override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();
    /// The slam: it ends with the clip, and every frame of it (the last one
    /// included) crushes a hero under the gate.
    void ProcessStateClosing();
    /// Lays the shadow on the ground under the gate, once.
    void InitShadow();

    int m_nState = STATE_RISING;
    /// Property 1 when it is 0 or 1, else 0.
    int m_nMode = MODE_CYCLING;
    /// Frames the gate stays open (property 2) and shut (property 3), and
    /// the frames counted so far.
    int m_nOpenFrames = 0;
    int m_nOpenCounter = 0;
    int m_nShutFrames = 0;
    int m_nShutCounter = 0;
    /// "Actors/shadow.bdae" under the scene root; owned.
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    zoz::core::aabbox3df m_AttackBox;
    /// The model's "Dummy01", which the body follows.
    zoz::scene::ISceneNode* m_pDummyNode = nullptr;
};
