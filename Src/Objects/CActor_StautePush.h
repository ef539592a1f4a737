#pragma once

// A small puzzle pair: a heavy statue that the hero grabs from any side and
// pushes along the ground, and a floor pressure switch that goes down while
// the hero or a pushed statue stands on it, running the record's
// on-activate script when it goes down and on-deactivate when it comes up.

#include "CActor_DestoryAble.h"

class CActor_StautePush : public CActor_DestoryAble {
public:
    CActor_StautePush();

    bool IsChestActor() override { return true; }
    /// The hero grabs it within twice this.
    float GetChestSize() override { return 700.0f; }
    void Initialize() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// Moves by push with collide-and-slide (its height stays) and answers
    /// the displacement really made.
    virtual zoz::core::vector3df BePushMove(zoz::core::vector3df push);

    /// The unit vector from the record's position to its direction point.
    zoz::core::vector3df m_vPushNormal;
};

class CActor_SwitchTread : public CActor_DestoryAble {
public:
    enum ACTOR_STATE { STATE_UP = 0, STATE_GOING_DOWN = 1, STATE_DOWN = 2, STATE_COMING_UP = 3, STATE_UP_AGAIN = 4 };

    ~CActor_SwitchTread() override;

    void Initialize() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// The position +- 250 in x and z, +- 100 in y.
    virtual zoz::core::aabbox3df GetTriggerBox();

    void EnterState(int state);
    void UpdateState();
    /// Shows or hides both nodes when the camera's view changes.
    void UpdateSwitchCameraClip();

    int m_nState = STATE_UP;
    /// The switch's second model, under the scene root; owned.
    zoz::scene::ISceneNode* m_pSecondNode = nullptr;
};
