#pragma once

// Catkins (218, 224, 256) drifting up or leaves (222) falling about where
// they are placed, shown while the camera sees them. They appear only with
// 30 ms game frames: in the 60 ms mode the actor does nothing at all.

#include "CActorBase.h"

class CSFX_CatkinsParticle;

class CActor_Catkins : public CActorBase {
public:
    CActor_Catkins();
    ~CActor_Catkins() override;

    void Initialize() override;
    void Update() override;
    void Render() override {}

    CSFX_CatkinsParticle* m_pCatkins = nullptr;

private:
    bool runs() const;
};
