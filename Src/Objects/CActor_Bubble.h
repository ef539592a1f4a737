#pragma once

// The light ball: a glowing ball that stings the hero touching it until a
// script bursts it (METHOD_ACTIVATE with 0); then it plays its burst clip and
// is gone.

#include "CActorBase.h"

class CActor_Bubble : public CActorBase {
public:
    enum ACTOR_STATE { STATE_GLOWING = 0, STATE_BURSTING = 1 };
    enum { RECORD_SIZE = 20 };

    /// 20 bytes: property 0, the state, three zero words.
    void Save(void* buffer, int* size) override;
    /// A saved glowing ball is put back glowing (with its body); a saved
    /// burst changes nothing.
    void Load(void* buffer, int* size) override;
    /// 0 bursts the ball; any other value does nothing.
    void METHOD_ACTIVATE(int on) override;
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    void Render() override {}
    void Initialize() override;

    /// Stings an attackable hero whose body box touches the ball's.
    void CheckHit();

    int m_nState = STATE_GLOWING;
    float m_fScale = 2.4f;
    zoz::core::aabbox3df m_BeAttackBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

private:
    void addBody();
};
