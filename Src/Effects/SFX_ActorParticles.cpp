/*
 * Sets up the particle effects of a fire tail, a spider's bomb and spit, and a dying skull on top
 * of ISfxParticle. Load builds the particle systems with their materials, textures and sizes; Play
 * then gives each system a fresh emitter and affectors before BasePlay starts the effect at the
 * given point. Load therefore has to come before Play. The bomb and the skull count their own
 * frames in Update and clear m_bPlaying when their time is up, while the other two define no
 * Update here.
 */
#include "SFX_ActorParticles.h"

#include "CDevice.h"
#include "CGame.h"
#include "IParticleSystemSceneNode.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;
using zoz::video::SColor;

namespace {

const char* const g_chSFX_SpiderBombParticleTextureName_land[2] = {
    "sfx/particle_spiderspit.tga",
    "sfx/particle_spiderspit.tga",
};
const char* const g_chSFX_SkullDieParticleTextureName[2] = {
    "sfx/particle_skulldie.tga",
    "sfx/particle_skulldie.tga",
};

// True only for device class 2; a null game or device counts as a lesser device, so callers get
// the smaller setting.
bool FullEffectsDevice(CGame* game)
{
    return game && game->m_pDevice && game->m_pDevice->m_nDeviceClass == 2;
}

} // namespace

// Fire tail ---------------------------------------------------------------

CSFX_FireTailParticle::CSFX_FireTailParticle() : ISfxParticle(1), m_BoundingBox(-1, -1, -1, 1, 1, 1)
{
    m_fSpeed = 0.33f;
    m_nMinRate = 2;
    m_nMaxRate = 3;
}

zoz::core::aabbox3d<float>* CSFX_FireTailParticle::GetBoundingBox()
{
    // Callers must handle null, which is the answer whenever the effect is not playing.
    if (!m_bPlaying)
        return nullptr;
    const vector3df p = GetNode(0) ? GetNode(0)->getPosition() : vector3df(0, 0, 0);
    // The box is rebuilt around node 0 on each call: a node at (100, 0, 50) gives (-100, -200,
    // -150) to (300, 200, 250). The pointer returned refers to this member, so the next call
    // overwrites what it shows.
    m_BoundingBox = aabbox3df(p - vector3df(200, 200, 200), p + vector3df(200, 200, 200));
    return &m_BoundingBox;
}

void CSFX_FireTailParticle::Load()
{
    if (m_pGame)
        BuildSystem(0, 13, "sfx/particle_firetail.tga", 200, 200);
}

void CSFX_FireTailParticle::Play(const vector3df& p, const vector3df& d, bool flag)
{
    const SColor glow(255, 28, 79, 255);
    for (int i = 0; i < m_nSystemCount; ++i) {
        SetPointEmitter(i, { aabbox3df(), vector3df(0, 0, 0), 300, 350, glow, glow, 400, 500, 40 });
        // The systems are reused from one Play to the next, so the old affectors go first;
        // otherwise each replay would stack another fade and rotation on them.
        ClearAffectors(i);
        AddFadeOut(i, SColor(0, 0, 255, 0), 200);
        AddRotation(i, vector3df(5.1f, 5.1f, 5.1f), p);
    }
    BasePlay(p, d, flag);
}

void CSFX_FireTailParticle::Stop()
{
    StopEmitting();
}

// Spider bomb -------------------------------------------------------------

CSFX_SpiderBombParticle::CSFX_SpiderBombParticle() : ISfxParticle(2)
{
    m_nDuration = 10;
    m_fSpeed = 0.33f;
    m_nMinRate = 2;
    m_nMaxRate = 3;
}

void CSFX_SpiderBombParticle::Load()
{
    if (!m_pGame)
        return;
    BuildSystem(0, 13, g_chSFX_SpiderBombParticleTextureName_land[0], 80, 80);
    BuildSystem(1, 13, g_chSFX_SpiderBombParticleTextureName_land[1], 50, 50);
}

void CSFX_SpiderBombParticle::Play(const vector3df& p, const vector3df& d, bool flag)
{
    const SColor green(255, 0, 255, 0);
    for (int i = 0; i < m_nSystemCount; ++i) {
        SetBoxEmitter(i, { aabbox3df(-20, -20, -20, 20, 20, 20), vector3df(0, 3.2f, 0), 15, 15, green, green, 400,
                           500, 80 });
        ClearAffectors(i);
        AddFadeOut(i, SColor(0, 0, 255, 0), 200);
        AddGravity(i, vector3df(0, -10.6f, 0), 1000);
    }
    BasePlay(p, d, flag);
}

void CSFX_SpiderBombParticle::Stop()
{
    StopEmitting();
}

void CSFX_SpiderBombParticle::Update()
{
    if (!m_bPlaying)
        return;
    // The count goes up before the test, so with a duration of 10 and a count starting at 0 the
    // tenth update still plays and the eleventh ends it.
    if (++m_nFrame > m_nDuration) {
        m_bPlaying = false;
        m_nFrame = 0;
    }
}

// Spider spit -------------------------------------------------------------

CSFX_SpiderSpitParticle::CSFX_SpiderSpitParticle() : ISfxParticle(2), m_szTextureName{ {}, {} }
{
    m_fSpeed = 0.33f;
    m_nMinRate = 2;
    m_nMaxRate = 3;
}

void CSFX_SpiderSpitParticle::SetTexture(const char* name, int index)
{
    // Only two name buffers exist, so any other index is ignored.
    if (index == 0 || index == 1)
        SfxCopyTextureName(m_szTextureName[index], name);
}

void CSFX_SpiderSpitParticle::Load()
{
    if (!m_pGame)
        return;
    // The names and the variant flag are read here, so both must be set before Load. Play reads
    // the flag again for the colours, and changing it in between would pair one variant's material
    // with the other's colours.
    const int material = m_bLightVariant ? 14 : 13;
    BuildSystem(0, material, m_szTextureName[0], 40, 40);
    BuildSystem(1, material, m_szTextureName[1], 70, 70);
}

void CSFX_SpiderSpitParticle::Play(const vector3df& p, const vector3df& d, bool flag)
{
    const bool full = FullEffectsDevice(m_pGame);
    const SColor colour = m_bLightVariant ? SColor(255, 255, 255, 255) : SColor(255, 0, 255, 0);
    const SColor target = m_bLightVariant ? SColor(200, 255, 0, 100) : SColor(0, 0, 255, 0);
    for (int i = 0; i < m_nSystemCount; ++i) {
        // Devices other than class 2 get 8 and 10 here in place of 20 and 25.
        SetPointEmitter(i, { aabbox3df(), vector3df(0, 0, 0), full ? 20u : 8u, full ? 25u : 10u, colour, colour, 600,
                             800, 50 });
        ClearAffectors(i);
        AddFadeOut(i, target, 500);
        AddGravity(i, vector3df(0, -0.03f, 0), 1000);
    }
    BasePlay(p, d, flag);
}

// Skull die ---------------------------------------------------------------

CSFX_SkullDieParticle::CSFX_SkullDieParticle() : ISfxParticle(2)
{
    m_nDuration = 10;
    m_fSpeed = 0.33f;
    m_nMinRate = 2;
    m_nMaxRate = 3;
}

void CSFX_SkullDieParticle::Load()
{
    if (!m_pGame)
        return;
    BuildSystem(0, 13, g_chSFX_SkullDieParticleTextureName[0], 300, 300);
    BuildSystem(1, 13, g_chSFX_SkullDieParticleTextureName[1], 170, 170);
}

void CSFX_SkullDieParticle::Play(const vector3df& p, const vector3df& d, bool flag)
{
    const SColor orange(255, 250, 100, 0);
    for (int i = 0; i < m_nSystemCount; ++i) {
        SetBoxEmitter(i, { aabbox3df(-60, 20, -60, 60, 30, 60), vector3df(0, 0.6f, 0), 12, 13, orange, orange, 3600,
                           5800, 10 });
        ClearAffectors(i);
        AddFadeOut(i, SColor(255, 10, 10, 0), 1000);
        AddSpin(i, 30000, 100);
    }
    BasePlay(p, d, flag);
    m_bPlaying = true;
    m_nFrame = 0;
}

void CSFX_SkullDieParticle::Update()
{
    if (!m_bPlaying)
        return;
    ++m_nFrame;
    // From the sixteenth frame on this runs at every update. The flag has to be true again after
    // the base Stop, or the early return above would end the count before frame 101.
    if (m_nFrame > 15) {
        // The burst ends; what it threw up keeps rising until it dies.
        ISfxParticle::Stop();
        m_bPlaying = true;
        ShowAll(true);
    }
    // Must follow the block above, which also runs on frame 101 and would otherwise show the
    // systems again and leave the effect playing.
    if (m_nFrame > 100) {
        m_nFrame = 0;
        m_bPlaying = false;
        ShowAll(false);
    }
}
