#pragma once

// Everything that throws the hero into the air: four bumpers, a pole, a
// chair and a couch (which also throw him when he touches them), and two
// sizes of bounce leaves (which throw him when he merely comes near). The
// launch is the hero's own jump at a multiple of his take-off speed; the
// object plays its bounce and comes back to rest.

#include "CActorBase.h"

class CActor_Jumper : public CActorBase {
public:
    enum ACTOR_JUMPER_STATE { STATE_RESTING = 0, STATE_BOUNCING = 1 };

    void Render() override {}
    void Update() override;
    /// The body follows the jumper (the couch's a little off its centre).
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    /// 1 launches the hero (unless he is dead), plays the bounce and its sound.
    void EnterState(int state);
    /// Whether the hero's body box touches the jumper's body (bounds included).
    bool IsHeroTouching();

    int m_nState = STATE_RESTING;
    /// The body's box, minimum then maximum corner, for the touch test.
    zoz::core::vector3df m_vCorner[2];
};
