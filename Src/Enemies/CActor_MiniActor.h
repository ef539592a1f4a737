#pragma once

// The rat holes of a level's timed whack-a-figure challenge: while the
// challenge runs, each hole waits a random time and raises a figure of a
// random kind, which stands up for a while and sinks back. A hit on a
// figure scores, costs score and knocks the hero down, or blows up in his
// face, by its kind; a figure of the exploding kind also blows up when the
// hero comes too close.

#include "CActor_Enemy.h"

class CActor_Instance;

class CActor_MiniActor : public CActorBase {
public:
    enum { STATE_FIGURE_OUT = 0, STATE_WAITING = 3 };

    ~CActor_MiniActor() override;

    void Initialize() override;
    /// True exactly while a figure is out.
    bool IsAttackAble(ATTACKTER_TYPE) override;
    /// Takes the damage from its own hit points: true once none are left.
    bool BeAttacked(ATTACK_PARAM* attack) override;
    /// The collision body's box shrunk by 50 on every side; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void Render() override {}
    void Update() override;
    /// The hole opens with its figure: scaled from nothing to twice its
    /// size as the figure rises, hidden without one.
    void UpdateRotateAndPosition() override;

    void UpdateState();

    /// The figure out of this hole now, or null; the figure clears it when it is gone.
    CActor_Instance* m_pFigure = nullptr;
    int m_nHP = 0;
    zoz::core::aabbox3df m_AttackBox;
    zoz::core::aabbox3df m_BeAttackBox;
    /// Milliseconds of the clock to wait, from the wait's start, before the next figure.
    unsigned m_nWait = 0;
    unsigned m_nWaitStart = 0;
    int m_nState = STATE_WAITING;
};

class CActor_Instance : public CActor_Enemy {
public:
    enum ACTOR_STATE { STATE_UP = 0, STATE_RISING = 1, STATE_SINKING = 2, STATE_GONE = 4 };
    /// Fully down, and how far it rises or sinks an update.
    enum { DEPTH_DOWN = 500, DEPTH_STEP = 30 };

    /// The kind of the next figure, for its Init (which runs before the hole can set the kind).
    static int m_nType;

    // CActorBase
    /// Only while it stands higher than 200 below the hole.
    bool IsAttackAble(ATTACKTER_TYPE) override;
    /// Its kind's effect, then gone; the attack itself is not read.
    bool BeAttacked(ATTACK_PARAM* attack) override;
    /// x +-200, y to y + 700, z +-200 around the position.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// +-150 on every axis around the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    void RemoveSceneNode() override;
    void Update() override;
    /// At its hole, lowered by its depth.
    void UpdateRotateAndPosition() override;

    // CActor_Enemy
    void Init() override;
    /// The figure is never clipped.
    void UpdateForCameraClip() override;

    void EnterState(int state);
    void UpdateState();

    CActor_MiniActor* m_pOwner = nullptr;
    /// 0 scores 20, 1 explodes, 2 scores 5, 3 costs 10 and knocks the hero down.
    int m_nKind = 0;
    /// Below the hole: DEPTH_DOWN fully down, 0 fully up.
    int m_nDepth = DEPTH_DOWN;
    int m_nState = STATE_RISING;
    unsigned m_nStateStart = 0;
};
