#pragma once

// A hanging lamp that a level script drops: it falls straight down under its
// own gravity, hurts the hero on the way, lands in dust at the fixed height
// 50, blinks and vanishes. Until then it is a solid box that follows its
// hanging part.

#include "CActorBase.h"

class ISfxParticle;

class CActor_Chandelier : public CActorBase {
public:
    enum ACTOR_STATE { STATE_HANGING = 0, STATE_FALLING = 1, STATE_LANDED = 2, STATE_BLINKING = 3, STATE_GONE = 4 };
    enum { SAVE_SIZE = 20 };

    CActor_Chandelier();
    ~CActor_Chandelier() override;

    /// 20 bytes: a reserved word, the state, the position.
    void Save(void* buffer, int* size) override;
    /// Puts back a lamp saved while hanging; any other record changes nothing.
    void Load(void* buffer, int* size) override;
    /// Drops the lamp whatever the argument.
    void METHOD_ACTIVATE(int on) override;
    /// The body's box; the lamp always has a body while it can hit.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();
    /// Hurts an attackable hero inside the falling lamp's box; true then.
    bool UpdateAttackActor();

    /// The visibility of the next blink, shared by every chandelier.
    static bool s_bVisible;

    int m_nState = STATE_HANGING;
    zoz::core::aabbox3df m_AttackBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    /// The fall, a parabola move with a third of the usual gravity; owned.
    IActor_AI* m_pFallAI = nullptr;
    int m_nBlinkTimer = 0;
    int m_nBlinkCount = 0;
    /// The landing dust while it plays; borrowed from the effects pool.
    ISfxParticle* m_pDust = nullptr;
    /// The model's "Dummy01", which the body follows.
    zoz::scene::ISceneNode* m_pHangNode = nullptr;
    /// The last record written or read.
    int m_SaveRecord[SAVE_SIZE / 4] = {};

private:
    void CreateBody();
};
