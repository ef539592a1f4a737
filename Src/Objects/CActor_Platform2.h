#pragma once

// A large round platform that turns about its vertical axis at a constant
// rate for the whole level. Three boxes travel round its centre on one side
// and make the surface the hero stands on; a hero standing there is carried
// round the centre and turned with it. The larger kind (type 115) sends
// yellow water rings out from a point of its model.

#include "CActorBase.h"
#include "PlatformPassenger.h"

class CTavrixPhysicsGeom;

class CActor_Platform2 : public CActorBase {
public:
    enum { BOXES = 3 };

    CActor_Platform2();
    ~CActor_Platform2() override;

    void Render() override {}
    void Update() override;
    /// Only the model's position.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    /// The start angle from the record and the three boxes of the type.
    void InitPhysics();
    /// The turn of one frame: the model, the water rings, the boxes and the passenger.
    void UpdateState();

    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    /// 1 once initialised.
    int m_nSpinning = 0;
    /// The constant spin about -Y; owned.
    IActor_AI* m_pSpinAI = nullptr;
    SPlatformPassenger m_Passenger;
    /// Radians per ms, from level property 1 in degrees per second.
    float m_fSpinRate = 0.0f;
    zoz::core::quaternion m_qInitialRotation;
    /// Degrees: the angle of the direction from the record's position to its
    /// direction point, (dx, -dz), in [0, 360).
    float m_fStartAngle = 0.0f;
    CTavrixPhysicsGeom* m_pBoxes[BOXES] = {};
    /// Degrees and units, per box.
    float m_fBoxAngle[BOXES] = {};
    float m_fRingRadius[BOXES] = {};
    float m_fBoxYaw[BOXES] = {};
    int m_nWaterRingTimer = 0;
};
