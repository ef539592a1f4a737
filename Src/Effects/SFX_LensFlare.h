#pragma once

// A 2D lens flare for a far light: eight glows strung along the line from the
// light's place on the screen through the screen's centre, fading as the
// light leaves the screen.

#include "SColor.h"
#include "vector3d.h"

class ASprite;
class CGameCamera;
class CSpecialFXManager;

struct CLensFlareSpot {
    ASprite* pSprite = nullptr;
    int nFrame = 0;
    /// Drawn as a percentage: the integer part × 100.
    float fScale = 1.0f;
    /// Where the glow sits on the flare line: 1 is 80 % of the way from the centre to the light.
    float fPosition = 0.5f;
    zoz::video::SColor Color = zoz::video::SColor(255, 255, 255, 255);
    /// What the last Render computed.
    int nX = 0, nY = 0, nAlpha = 0;
};

class CLensFlare {
public:
    enum { SPOT_COUNT = 8 };

    explicit CLensFlare(CSpecialFXManager* manager);
    ~CLensFlare() {}

    /// Fills the glows with `halo`'s frames and their places on the line.
    void Load(ASprite* halo);
    void Update() {}
    /// Projects the light with the active camera; draws nothing for a light
    /// behind it. The camera argument is not consulted.
    void Render(CGameCamera* camera, zoz::core::vector3d<float> light, int width, int height, bool hide);
    /// Draws the glows for a light at (x, y) on a width × height screen.
    void Render(int x, int y, int width, int height, bool hide);

    CLensFlareSpot m_Spots[SPOT_COUNT];
    float m_fFadeDistance = 3000.0f;
    float m_fNear = 1.0f;
    float m_fFar = 0.0f;
    CSpecialFXManager* m_pManager = nullptr;
};
