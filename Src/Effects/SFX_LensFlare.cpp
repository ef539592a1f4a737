/*
 * Places eight sprites on the line through a light's screen position and the screen's centre. Load
 * gives them frames and places; the 3D Render projects the light and passes the point to the 2D
 * Render, which works out position and alpha per spot, stores them and paints.
 */
#include "SFX_LensFlare.h"

#include "ASprite.h"
#include "SfxEngine.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"

#include <algorithm>

CLensFlare::CLensFlare(CSpecialFXManager* manager) : m_pManager(manager) {}

void CLensFlare::Load(ASprite* halo)
{
    const int frames[SPOT_COUNT] = { 0, 2, 1, 2, 3, 2, 2, 4 };
    const float places[SPOT_COUNT] = { 1.3f, 0.7f, 0.5f, 0.3f, 0.2f, -0.1f, -0.3f, -0.8f };
    for (int i = 0; i < SPOT_COUNT; ++i) {
        m_Spots[i].pSprite = halo;
        m_Spots[i].nFrame = frames[i];
        m_Spots[i].fScale = 1.0f;
        m_Spots[i].fPosition = places[i];
    }
}

void CLensFlare::Render(CGameCamera*, zoz::core::vector3d<float> light, int width, int height, bool hide)
{
    zoz::scene::ISceneManager* smgr = SfxSceneManager();
    zoz::scene::ISceneCollisionManager* collision = smgr ? smgr->getSceneCollisionManager() : nullptr;
    if (!collision)
        return;
    const zoz::core::position2d<zoz::s32> p = collision->getScreenCoordinatesFrom3DPosition(light, nullptr);
    // -10000 marks a light that has no place on the screen, so it must not go on as a coordinate.
    if (p.X == -10000 || p.Y == -10000)
        return;
    Render(p.X, p.Y, width, height, hide);
}

void CLensFlare::Render(int x, int y, int width, int height, bool hide)
{
    const int dx = x < 0 ? -x : (x > width ? x - width : 0);
    const int dy = y < 0 ? -y : (y > height ? y - height : 0);
    const float d = (float)std::max(dx, dy);
    // d is 0 on the screen. With the default fields, 1500 pixels outside gives 0.5 and 3000 or
    // more gives 0. m_fFadeDistance divides, so it must not be 0.
    const float f = m_fFar + (m_fNear - m_fFar) * (1.0f - std::min(d, m_fFadeDistance) / m_fFadeDistance);
    const int cx = width / 2, cy = height / 2;
    // With width 800 and x = 100, vx is 240: place 0.5 lands at 280, and place -0.8 at 592, across
    // the centre.
    const int vx = (int)((cx - x) * 0.8), vy = (int)((cy - y) * 0.8);
    for (CLensFlareSpot& spot : m_Spots) {
        spot.nX = cx - (int)(vx * spot.fPosition);
        spot.nY = cy - (int)(vy * spot.fPosition);
        spot.nAlpha = hide ? 0 : std::clamp((int)(spot.Color.getAlpha() * f), 0, 255);
        if (!spot.pSprite)
            continue;
        const int scale = (int)spot.fScale * 100;
        const int modules = spot.pSprite->GetFModuleCount(spot.nFrame);
        for (int m = 0; m < modules; ++m)
            spot.pSprite->PaintFModule(spot.nFrame, m, spot.nX, spot.nY, 0, 0, 0, spot.nAlpha, 0, scale, scale,
                                       nullptr);
    }
}
