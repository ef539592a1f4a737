#pragma once

// A door that slides open once on a script command and stays open; only a
// status load closes it again. Its body follows the model's "Dummy01".

#include "CActorBase.h"

class CActor_SildeDoor : public CActorBase {
public:
    enum ACTOR_STATE { STATE_CLOSED = 0, STATE_SLIDING = 1, STATE_OPEN = 2 };

    ~CActor_SildeDoor() override;

    /// Nothing is written.
    void Save(void* buffer, int* size) override;
    /// Nothing is read; the door is closed again.
    void Load(void* buffer, int* size) override;
    /// Above 0 slides the door open (again, when it is open already).
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    /// Hidden and still beyond 20000 from the hero.
    void Update() override;
    /// The model takes the position (not the yaw); the body takes
    /// "Dummy01" and its bounds are refreshed.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);

    int m_nState = STATE_CLOSED;
    zoz::scene::ISceneNode* m_pDummyNode = nullptr;
};
