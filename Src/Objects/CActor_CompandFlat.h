#pragma once

// A plank that slides out along a direction and back, pausing at both ends:
// forever (kinds 1 and 3) or once each time a level script starts it (kinds
// 2 and 4). The hero standing on it slides with it. Its first slide out is
// shorter by a level property.

#include "CActorBase.h"
#include "PlatformPassenger.h"

class CActor_CompandFlat : public CActorBase {
public:
    enum ACTOR_STATE { STATE_IDLE = 0, STATE_OUT = 1, STATE_PAUSED_OUT = 2, STATE_BACK = 3, STATE_PAUSED_IN = 4 };

    /// Starts a one-shot plank waiting in its idle state.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    /// The model follows the plank, the body its "Dummy01".
    void UpdateRotateAndPosition() override;
    /// A record of a kind other than 1 to 4 is refused: no model, no body,
    /// and the plank stays inactive.
    void Initialize() override;

    void UpdateState();
    /// Whether the kind slides to and fro for ever.
    bool IsEndless() const { return m_nKind == 1 || m_nKind == 3; }
    /// How far the plank slides out this time.
    int TravelLimit(bool out) const;

    int m_nKind = 0;
    /// Units per second.
    int m_nSpeed = 0;
    int m_nFirstShortening = 0;
    int m_nPause = 0;
    int m_nState = STATE_IDLE;
    int m_nDistance = 0;
    int m_nTimer = 0;
    int m_nTravel = 0;
    /// From the record's position to its direction point.
    zoz::core::vector3df m_vDirection;
    bool m_bFirstRunDone = false;
    zoz::scene::ISceneNode* m_pDummy = nullptr;
    /// The body's offset from the plank where the model has no "Dummy01".
    zoz::core::vector3df m_vBodyOffset;
    SPlatformPassenger m_Passenger;

private:
    /// One frame of a slide towards sign × the direction; true when the limit was passed.
    bool Slide(int sign, int limit);
};
