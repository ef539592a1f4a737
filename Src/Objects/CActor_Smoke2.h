#pragma once

// A plume of smoke rising from where it is placed, shown while the camera
// sees it.

#include "CActorBase.h"

class CSFX_Smoke2Particle;

class CActor_Smoke2 : public CActorBase {
public:
    ~CActor_Smoke2() override;

    void Initialize() override;
    void Update() override;
    void Render() override {}

    CSFX_Smoke2Particle* m_pSmoke = nullptr;
};
