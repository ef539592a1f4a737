/*
 * Builds and plays small decorative effects on top of ISfxParticle. Load creates the particle
 * nodes and needs m_pGame; without it nothing is built, and later calls find no node to act on.
 * The gift, halo and smoke get their affectors in Load, while the butterfly, catkins and fountain
 * renew emitters and affectors on each Play. Those Play overrides install the emitters first and
 * call BasePlay last, because BasePlay sends position and direction through the virtual setters
 * and then shows the nodes. Modes and texture names are plain fields read by Load or Play, so they
 * must be written beforehand.
 */
#include "SFX_AmbientParticles.h"

#include "CDevice.h"
#include "CGame.h"
#include "CRandom.h"
#include "SfxEngine.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;
using zoz::video::SColor;

namespace {

// SColor takes alpha first: this is white at alpha 0, and kWhite is the same colour fully opaque.
const SColor kClearWhite(0, 255, 255, 255);
const SColor kWhite(255, 255, 255, 255);
const SColor kFadeGrey(0, 200, 200, 200);

// The gift's own table; the bonus sparkle has another of the same name.
const char* const g_chSfxBonusParticleTextureName[3] = {
    "sfx/HP_effect_1.tga",
    "sfx/HP_effect_2.tga",
    "sfx/particle_bonus_blue.tga",
};
const char* const g_chSfxChestHaloParticleTextureName[3] = {
    "sfx/particle_bonus_blue.tga",
    "sfx/particle_bonus_yellow.tga",
    "sfx/particle_bonus_red.tga",
};
// Indexed by system number, so it needs one entry for each of the four butterfly systems.
const char* const g_chSFX_ButterflyParticleTextureName_land[4] = {
    "sfx/particle_catkins.bmp",
    "sfx/particle_catkins.bmp",
    "sfx/particle_bonus_blue.tga",
    "sfx/particle_bonus_blue.tga",
};
const char* const g_chSFX_PetalBombParticleTextureName_land = "Actors/rose_alpharef.tga";

const double kPi = 3.141592653589793;

} // namespace

// Gift sparkle ------------------------------------------------------------

CSfxBonusGiftParticle::CSfxBonusGiftParticle() : ISfxParticle(3) {}

void CSfxBonusGiftParticle::Load()
{
    if (!m_pGame)
        return;
    // Each system draws its own texture, so with flag 0 the three can mix the first two table
    // entries, while any other flag gives them all entry 2. The flag is read only here and must be
    // set before Load.
    for (int i = 0; i < m_nSystemCount; ++i) {
        int index = 0;
        if (m_nTextureFlag == 0) {
            index = CRandom::Random(0, 1);
        } else {
            // The gift ring's glitter has one texture; the draw keeps the generator's sequence.
            CRandom::Random(2, 4);
            index = 2;
        }
        BuildSystem(i, 14, g_chSfxBonusParticleTextureName[index], 200, 200);
        // The zero direction is just a start value; Play overwrites it through SetDirection below.
        SetBoxEmitter(i, { aabbox3df(-20, -70, -10, 20, 30, 10), vector3df(0, 0, 0), 24, 26, kClearWhite,
                           kClearWhite, 300, 350, 0 });
        AddSize(i, 69, 0, 0, 400);
        AddSpin(i, 1000, 0);
    }
}

void CSfxBonusGiftParticle::SetDirection(const vector3df& direction)
{
    // The emitters get three tenths of what Play passes: (0, 1, 0) arrives as (0, 0.3, 0).
    ISfxParticle::SetDirection(direction * 0.3f);
}

// Chest halo --------------------------------------------------------------

CSfxChestHaloParticle::CSfxChestHaloParticle() : ISfxParticle(16)
{
    m_fSpeed = 0.05f;
}

void CSfxChestHaloParticle::Load()
{
    if (!m_pGame)
        return;
    for (int i = 0; i < m_nSystemCount; ++i) {
        BuildSystem(i, 14, g_chSfxChestHaloParticleTextureName[CRandom::Random(0, 2)], 20, 20);
        SetBoxEmitter(i, { aabbox3df(-10, -10, -10, 10, 10, 10), vector3df(0, -0.01f, 0), 6, 8, kClearWhite,
                           kClearWhite, 600, 800, 0 });
        AddSize(i, 100, 0, 0, 400);
        AddSpin(i, 1000, 0);
    }
}

void CSfxChestHaloParticle::SetPosition(const vector3df& p)
{
    // Spreads the systems over a horizontal circle of radius 250 around p. The step of pi/8 is
    // 22.5 degrees, so 16 systems close the circle exactly; a different system count needs a
    // different step. System 0 sits at p.X + 250 and system 4, at 90 degrees, at p.Z + 250.
    for (int i = 0; i < m_nSystemCount; ++i)
        if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
            node->setPosition(vector3df(p.X + (float)(250.0 * std::cos(i * kPi / 8.0)), p.Y,
                                        p.Z + (float)(250.0 * std::sin(i * kPi / 8.0))));
}

void CSfxChestHaloParticle::SetDirection(const vector3df&)
{
    // The caller's direction is ignored: the halo rises straight up at m_fSpeed whatever Play is
    // given.
    ISfxParticle::SetDirection(vector3df(0, m_fSpeed, 0));
}

// Smoke vent --------------------------------------------------------------

CSFX_Smoke2Particle::CSFX_Smoke2Particle() : ISfxParticle(1), m_EmitBox(-1, 0, 0, 1, 1, -1)
{
    m_nDuration = 25;
    m_fSpeed = 0.33f;
    m_nMinRate = 2;
    m_nMaxRate = 3;
}

void CSFX_Smoke2Particle::Load()
{
    if (!m_pGame)
        return;
    BuildSystem(0, 14, "sfx/particle_footsmoke_2.tga", 200, 200);
    // This box lasts until the first Play, which puts m_EmitBox in its place. The two affectors
    // below survive that swap, because Play does not clear them.
    SetBoxEmitter(0, { aabbox3df(-150, 0, 0, 150, 50, -50), vector3df(0, 0.3f, 0), m_nMinRate, m_nMaxRate,
                       kClearWhite, kClearWhite, 5000, 6000, 0 });
    AddFadeOut(0, kFadeGrey, 5000);
    AddSize(0, 2000, 100, 3000, 2000);
}

void CSFX_Smoke2Particle::Play(const vector3df& p, const vector3df& d, bool flag)
{
    // Rebuilding the emitter here lets a change of m_EmitBox or of the rates take effect at the
    // next Play. It must exist before BasePlay, whose SetDirection replaces the upward direction
    // given here with d.
    for (int i = 0; i < m_nSystemCount; ++i)
        SetBoxEmitter(i, { m_EmitBox, vector3df(0, 0.3f, 0), m_nMinRate, m_nMaxRate, kClearWhite, kClearWhite, 5000,
                           6000, 0 });
    BasePlay(p, d, flag);
}

// Butterfly glitter -------------------------------------------------------

CSFX_ButterflyParticle::CSFX_ButterflyParticle() : ISfxParticle(4)
{
    m_fSpeed = 0.33f;
    m_nMinRate = 2;
    m_nMaxRate = 3;
}

void CSFX_ButterflyParticle::Load()
{
    if (!m_pGame)
        return;
    // The mode picks texture and size here and the look in Play, so changing it after Load would
    // mix two modes.
    const bool zuzzi = m_nMode == 1 || m_nMode == 3;
    for (int i = 0; i < m_nSystemCount; ++i) {
        // Even systems are the larger ones. In mode 0 the table then yields each texture once at
        // 30 and once at 20.
        const bool big = i % 2 == 0;
        const float size = m_nMode == 3 ? (big ? 100.0f : 50.0f) : (big ? 30.0f : 20.0f);
        BuildSystem(i, 13, zuzzi ? "sfx/particle_zuzzi.tga" : g_chSFX_ButterflyParticleTextureName_land[i], size,
                    size);
    }
}

void CSFX_ButterflyParticle::Play(const vector3df& p, const vector3df& d, bool flag)
{
    struct Look {
        aabbox3df box;
        vector3df direction;
        unsigned int minRate, maxRate, lifeMin, lifeMax;
        int angle;
        SColor evenColour, oddColour, target;
    };
    const aabbox3df small(-10, -10, -10, 10, 10, 10);
    // Looks beyond the four known ones take the first.
    const Look looks[4] = {
        { small, vector3df(0, 0.4f, 0), 5, 8, 500, 600, 400, SColor(255, 255, 255, 0), kWhite, kFadeGrey },
        { small, vector3df(0, 0.4f, 0), 5, 8, 1000, 1500, 100, kWhite, kWhite, kFadeGrey },
        { small, vector3df(0.6f, 0.6f, 0.6f), 100, 180, 250, 300, 100, kWhite, kWhite, kFadeGrey },
        { aabbox3df(-100, 0, -100, 100, 100, 100), vector3df(1.6f, 1.6f, 1.6f), 10, 30, 250, 300, 100,
          SColor(255, 255, 0, 255), SColor(255, 255, 0, 255), SColor(0, 255, 0, 0) },
    };
    // Load treats an out-of-range mode the same way: mode 7 gets the table textures, sizes 30 and
    // 20, and looks[0] here.
    const Look& look = looks[m_nMode >= 0 && m_nMode <= 3 ? m_nMode : 0];
    for (int i = 0; i < m_nSystemCount; ++i) {
        const SColor colour = i % 2 == 0 ? look.evenColour : look.oddColour;
        // The look's direction stays in force, since this class overrides SetDirection to do
        // nothing and BasePlay cannot replace it.
        SetBoxEmitter(i, { look.box, look.direction, look.minRate, look.maxRate, colour, colour, look.lifeMin,
                           look.lifeMax, look.angle });
        // Affectors are appended, so without this a second Play would leave two fades and two
        // gravities on each node.
        ClearAffectors(i);
        AddFadeOut(i, look.target, 500);
        AddGravity(i, vector3df(0, -0.3f, 0), 500);
    }
    BasePlay(p, d, flag);
}

// Catkins -----------------------------------------------------------------

CSFX_CatkinsParticle::CSFX_CatkinsParticle() : ISfxParticle(2), m_szTextureName{ {}, {} }
{
    m_fSpeed = 0.33f;
    m_nMinRate = 2;
    m_nMaxRate = 3;
}

void CSFX_CatkinsParticle::SetTextureName(const char* name, int index)
{
    // Only the buffer changes here; the name reaches the driver in Load, so it has to be set
    // before that.
    if (index == 0 || index == 1)
        SfxCopyTextureName(m_szTextureName[index], name);
}

void CSFX_CatkinsParticle::Load()
{
    if (!m_pGame)
        return;
    BuildSystem(0, 13, m_szTextureName[0], 50, 50);
    BuildSystem(1, 13, m_szTextureName[1], 30, 30);
}

void CSFX_CatkinsParticle::Play(const vector3df& p, const vector3df& d, bool flag)
{
    // Only device class 2 gets the rates of 2 to 3; any other class, or no game or device, gets 0
    // to 1.
    const bool full = m_pGame && m_pGame->m_pDevice && m_pGame->m_pDevice->m_nDeviceClass == 2;
    // Unknown tint modes stay white.
    SColor colour = kWhite;
    // The mode counts only while the tint switch is on; with it off the colour stays white even if
    // a mode is set.
    if (m_bTinted && m_nTintMode == 1)
        colour = SColor(255, 0, 0, 228);
    else if (m_bTinted && m_nTintMode == 2)
        colour = SColor(255, 0, 62, 155);
    for (int i = 0; i < m_nSystemCount; ++i) {
        // Emission comes from a flat slab, 1200 by 1200 and 10 high, starting 20 above the node.
        SetBoxEmitter(i, { aabbox3df(-600, 20, -600, 600, 30, 600), vector3df(0, 0.2f, 0), full ? 2u : 0u,
                           full ? 3u : 1u, colour, colour, 6000, 8000, 60 });
        ClearAffectors(i);
        AddFadeOut(i, kFadeGrey, 500);
        // The rotation and the attraction below are tied to this Play's position. A later
        // SetPosition moves the nodes but not these centres, so they are made anew on each Play.
        AddRotation(i, vector3df(5.1f, 5.1f, 5.1f), p);
        AddSpin(i, 1000, 0);
        AddAttraction(i, p, 1.0f);
    }
    BasePlay(p, d, flag);
}

// Fountain ----------------------------------------------------------------

CSFX_FountainParticle::CSFX_FountainParticle() : ISfxParticle(2), m_szTextureName{ {}, {} }
{
    m_nDuration = 10;
    m_fSpeed = 0.33f;
    m_nMinRate = 2;
    m_nMaxRate = 3;
}

void CSFX_FountainParticle::SetTextureName(const char* name, int index)
{
    if (index == 0 || index == 1)
        SfxCopyTextureName(m_szTextureName[index], name);
}

void CSFX_FountainParticle::Load()
{
    if (!m_pGame)
        return;
    BuildSystem(0, 14, m_szTextureName[0], 300, 300);
    BuildSystem(1, 14, m_szTextureName[1], 170, 170);
}

void CSFX_FountainParticle::Play(const vector3df& p, const vector3df& d, bool flag)
{
    for (int i = 0; i < m_nSystemCount; ++i) {
        // A point emitter ignores the box, so an empty one fills that field. The upward 1.6 holds
        // only until BasePlay sends d.
        SetPointEmitter(i, { aabbox3df(), vector3df(0, 1.6f, 0), 50, 60, kWhite, kWhite, 3600, 3800, 5 });
        ClearAffectors(i);
        AddGravity(i, vector3df(0, -0.9f, 0), 2000);
        // System 0 already starts at its target of 300, while system 1 goes from the 170 set in
        // Load to 500.
        AddSize(i, i == 0 ? 300.0f : 500.0f, 100, 500, 1500);
    }
    BasePlay(p, d, flag);
    // BasePlay leaves the frame counter alone, so a replay clears it here.
    m_nFrame = 0;
}

// Petal bomb --------------------------------------------------------------

CSFX_PetalBombParticle::CSFX_PetalBombParticle() : ISfxParticle(2)
{
    m_nDuration = 10;
    m_fSpeed = 0.33f;
    m_nMinRate = 2;
    m_nMaxRate = 3;
}

void CSFX_PetalBombParticle::Load()
{
    if (!m_pGame)
        return;
    BuildSystem(0, 14, g_chSFX_PetalBombParticleTextureName_land, 60, 60);
    BuildSystem(1, 14, g_chSFX_PetalBombParticleTextureName_land, 50, 50);
    zoz::scene::ISceneManager* smgr = SfxSceneManager();
    zoz::video::IVideoDriver* driver = SfxVideoDriver();
    m_pSphere = smgr ? smgr->addSphereSceneNode(30, 16, nullptr, -1) : nullptr;
    if (!m_pSphere)
        return;
    // The effect's own reference keeps the pointer valid even if the scene drops the sphere first;
    // Unload gives it back.
    m_pSphere->grab();
    m_pSphere->setPosition(vector3df(0, 0, 0));
    m_pSphere->setMaterialTexture(0, driver ? driver->getTexture(g_chSFX_PetalBombParticleTextureName_land) : nullptr);
    m_pSphere->setMaterialFlag(zoz::video::EMF_LIGHTING, false);
    m_pSphere->setVisible(false);
}

void CSFX_PetalBombParticle::Unload()
{
    if (!m_pGame)
        return;
    // The base takes down the two particle nodes; the sphere is not among its systems and is
    // handled here.
    ISfxParticle::Unload();
    zoz::scene::ISceneManager* smgr = SfxSceneManager();
    if (m_pSphere) {
        // Detach first, then drop: the effect's reference keeps the sphere alive during
        // removeChild. Without a scene manager only that reference is released.
        if (smgr)
            smgr->getRootSceneNode()->removeChild(m_pSphere);
        m_pSphere->drop();
    }
    m_pSphere = nullptr;
}

void CSFX_PetalBombParticle::Stop()
{
    // Unlike the base Stop, this neither hides the nodes nor removes affectors, so petals already
    // out can finish.
    if (m_pSystems)
        StopEmitting();
}

void CSFX_PetalBombParticle::EnterState(SFX_PETAL_STATE state)
{
    // Any other state changes nothing.
    if (state == 4)
        Stop();
}
