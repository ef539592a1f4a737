#pragma once

// A bird perched in the scenery that takes off when the hero comes within
// 1000 and settles again once its take-off clip has ended and the hero is
// more than 3000 away.

#include "CActorBase.h"

class CActor_Bird : public CActorBase {
public:
    enum ACTOR_BIRD_STATE { STATE_PERCHED = 0, STATE_FLYING_OFF = 1 };

    void Initialize() override;
    void Update() override;
    void Render() override {}
    void EnterState(int state);

    int m_nState = STATE_PERCHED;
};
