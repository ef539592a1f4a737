#pragma once

// A gold fountain (238) spraying from where it is placed towards its record's
// direction point, shown while the camera sees it.

#include "CActorBase.h"

class CSFX_FountainParticle;

class CActor_Effect : public CActorBase {
public:
    ~CActor_Effect() override;

    void Initialize() override;
    void Update() override;
    void Render() override {}

    CSFX_FountainParticle* m_pFountain = nullptr;
};
