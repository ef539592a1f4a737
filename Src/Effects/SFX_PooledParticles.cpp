/*
 * Sets up and runs seven effects on top of the base particle class. Load builds the particle
 * systems, Play prepares emitters or rates and then hands over to BasePlay, and Update counts
 * frames until the emission is cut. Foot smoke, castle door and bale fire keep their emitters and
 * rebuild lost ones through BuildEmission, while jump, roll and shock smoke set new emitters on
 * each Play. The hit chip has no particle systems: it places and turns an animated mesh.
 */
#include "SFX_PooledParticles.h"

#include "CAIManager.h"
#include "CGame.h"
#include "CRandom.h"
#include "SfxEngine.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "SFX_3DSprite.h"
#include "SfxMath.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;
using zoz::video::SColor;

namespace {

const float kPi = 3.14159265358979f;
const SColor kClearWhite(0, 255, 255, 255);
const SColor kFadeGrey(0, 200, 200, 200);

const char* const g_chSfxFootSmokeParticleTextureName_land[3] = {
    "sfx/particle_footsmoke_1.tga",
    "sfx/particle_footsmoke_2.tga",
    "sfx/particle_footsmoke_3.tga",
};
const char* const g_chSfxWaterParticleTextureName = "sfx/particle_water.tga";
const char* const g_chSfxJumpSmokeParticleTextureName_land[2] = {
    "sfx/particle_footsmoke_2.tga",
    "sfx/particle_footsmoke_1.tga",
};
const char* const g_chSfxJumpSmokeParticleTextureName_water = "sfx/particle_water.tga";
const char* const g_chSfxRollSmokeParticleTextureName[3] = {
    "sfx/particle_footsmoke_1.tga",
    "sfx/particle_footsmoke_2.tga",
    "sfx/particle_footsmoke_3.tga",
};
const char* const g_chSfxCastleDoorParticleTextureName[2] = {
    "sfx/particle_footsmoke_2.tga",
    "sfx/particle_footsmoke_2.tga",
};
const char* const g_chSfxShcokSmokeParticleTextureName[2] = {
    "sfx/particle_footsmoke_2.tga",
    "sfx/particle_footsmoke_1.tga",
};
const char* const g_chSfxHitblastAnimaFileName = "Actors/hit.bdae";

/// Gives a loaded node another texture and particle size.
void Retexture(zoz::scene::IParticleSystemSceneNode* node, const char* texture, float size)
{
    if (!node)
        return;
    zoz::video::IVideoDriver* driver = SfxVideoDriver();
    // Without a driver the texture is cleared, not left as it was.
    node->setMaterialTexture(0, driver ? driver->getTexture(texture) : nullptr);
    node->setParticleSize(zoz::core::dimension2d<float>(size, size));
}

} // namespace

// Foot smoke --------------------------------------------------------------

void CSfxEmissionParticle::RestoreEmissions()
{
    // A system that still has its emitter keeps it, together with its affectors; one without a
    // node has nothing to build on.
    for (int i = 0; i < m_nSystemCount; ++i)
        if (GetNode(i) && !GetEmitter(i))
            BuildEmission(i);
}

void CSfxEmissionParticle::Play(const vector3df& position, const vector3df& direction, bool flag)
{
    // Lost emitters come back first, so that the rates below reach them as well. The members may
    // differ from the loaded values, since SetType can change them in foot smoke.
    RestoreEmissions();
    SetRates(m_nMinRate, m_nMaxRate);
    BasePlay(position, direction, flag);
}

void CSfxEmissionParticle::Update()
{
    if (m_bPlaying)
        CountFrameCutEmission();
}

CSfxFootSmokeParticle::CSfxFootSmokeParticle() : CSfxEmissionParticle(3)
{
    // The speed and rates hold until SetType is called with 0, 1 or 2; the two frame counts stay.
    m_nDuration = 30;
    m_nEmitFrames = 6;
    m_fSpeed = 0.3f;
    m_nMinRate = 5;
    m_nMaxRate = 6;
}

void CSfxFootSmokeParticle::BuildEmission(int i)
{
    // The Add calls below put affectors on the node, so the former ones go first; otherwise a
    // restored system would carry two sets.
    if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
        node->removeAllAffectors();
    SetBoxEmitter(i, { aabbox3df(-50, 0, 0, 50, 60, -60), vector3df(0, 0, 0), m_nMinRate, m_nMaxRate, kClearWhite,
                       kClearWhite, 600, 800, 0 });
    AddFadeOut(i, kFadeGrey, 1000);
    AddSize(i, 150, 0, 100, 400);
}

void CSfxFootSmokeParticle::Load()
{
    if (!m_pGame)
        return;
    for (int i = 0; i < m_nSystemCount; ++i) {
        // The table is indexed by system, so it needs an entry for each of the three systems the
        // constructor asks for.
        BuildSystem(i, 14, g_chSfxFootSmokeParticleTextureName_land[i], 100, 100);
        BuildEmission(i);
    }
}

void CSfxFootSmokeParticle::SetDirection(const vector3df& d)
{
    // One system follows d and two lean 0.1 to either side along X, with a rise of 0.16 for all
    // three. For d = (0, 0, 1) they get (0, 0.16, 1.16), (0.1, 0.16, 1.5) and (-0.1, 0.16, 1.5).
    // The offsets are fixed in the world axes, so the fan does not turn with d.
    const vector3df dirs[3] = {
        vector3df(d.X, d.Y + 0.16f, d.Z + 0.16f),
        vector3df(d.X + 0.1f, d.Y + 0.16f, d.Z + 0.5f),
        vector3df(d.X - 0.1f, d.Y + 0.16f, d.Z + 0.5f),
    };
    SetSystemDirections(dirs);
}

void CSfxFootSmokeParticle::SetType(EFOOTSMOKE_TYPE type)
{
    // Only members change here. Play passes the rates on to the emitters, so choose the type
    // before playing.
    if (type == 0 || type == 1) {
        m_fSpeed = 0.5f;
        m_nMinRate = 12;
        m_nMaxRate = 15;
    } else if (type == 2) {
        m_fSpeed = 1.2f;
        m_nMinRate = 16;
        m_nMaxRate = 20;
    }
}

void CSfxFootSmokeParticle::SetStrategy(EFOOTSMOKE_STRATEGY strategy)
{
    for (int i = 0; i < m_nSystemCount; ++i) {
        if (strategy == 0)
            Retexture(GetNode(i), g_chSfxFootSmokeParticleTextureName_land[i], 100);
        else if (strategy == 1)
            Retexture(GetNode(i), g_chSfxWaterParticleTextureName, 10);
    }
}

// Jump smoke --------------------------------------------------------------

CSfxJumpSmokeParticle::CSfxJumpSmokeParticle() : ISfxParticle(8), m_EmitBox(-80, 0, 0, 80, 50, -50)
{
    // The rates here and the box above are those of type 0 in SetType, which is also the initial
    // m_nType.
    m_nDuration = 25;
    m_nEmitFrames = 3;
    m_fSpeed = 0.33f;
    m_nMinRate = 10;
    m_nMaxRate = 10;
}

void CSfxJumpSmokeParticle::Load()
{
    if (!m_pGame)
        return;
    for (int i = 0; i < m_nSystemCount; ++i) {
        // Even systems take the first texture and odd ones the second. SetStrategy uses the same
        // rule to bring the land look back.
        BuildSystem(i, 14, g_chSfxJumpSmokeParticleTextureName_land[i % 2], 100, 100);
        // The affectors are added once and kept from play to play. Play sets emitters only, so it
        // must not add these again.
        AddFadeOut(i, kFadeGrey, 1200);
        AddSize(i, 200, 0, 200, 600);
    }
}

void CSfxJumpSmokeParticle::Play(const vector3df& position, const vector3df& direction, bool flag)
{
    // A new emitter per play brings in the box and rates that SetType chose last. It has to be in
    // place before BasePlay starts the effect.
    for (int i = 0; i < m_nSystemCount; ++i)
        SetBoxEmitter(i, { m_EmitBox, vector3df(0, 0, 0), m_nMinRate, m_nMaxRate, kClearWhite, kClearWhite, 500, 600,
                           0 });
    BasePlay(position, direction, flag);
}

void CSfxJumpSmokeParticle::Update()
{
    if (m_bPlaying)
        CountFrameCutEmission();
}

void CSfxJumpSmokeParticle::SetPosition(const vector3df& p)
{
    // The eight systems stand in a ring around p on the XZ plane, 45 degrees apart, and type 2
    // widens the ring. For p at the origin, system 1 stands at (70, 0, -70), or at (200, 0, -200)
    // under type 2.
    const float R = m_nType == 2 ? 280.0f : 100.0f;
    const float r = m_nType == 2 ? 200.0f : 70.0f;
    const float offsets[8][2] = { { R, 0 }, { r, -r }, { 0, -R }, { -r, -r },
                                  { -R, 0 }, { -r, r }, { 0, R },  { r, r } };
    for (int i = 0; i < m_nSystemCount; ++i)
        if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
            node->setPosition(vector3df(p.X + offsets[i][0], p.Y, p.Z + offsets[i][1]));
}

void CSfxJumpSmokeParticle::SetDirection(const vector3df&)
{
    // The argument is ignored. Entry i points outwards from the place SetPosition gives system i,
    // with a slight rise, so the two tables must keep the same order. The 0.7 pairs keep the
    // diagonals close to unit length.
    const vector3df dirs[8] = { vector3df(1, 0.01f, 0),     vector3df(0.7f, 0.01f, -0.7f), vector3df(0, 0.01f, -1),
                                vector3df(-0.7f, 0.01f, -0.7f), vector3df(-1, 0.01f, 0),   vector3df(-0.7f, 0.01f, 0.7f),
                                vector3df(0, 0.01f, 1),     vector3df(0.7f, 0.01f, 0.7f) };
    SetSystemDirections(dirs);
}

void CSfxJumpSmokeParticle::SetType(JUMPSMOKE_TYPE type)
{
    // Play reads the box and rates, and SetPosition reads m_nType, so a change shows when those
    // run next. An unknown type is stored, but the former box and rates remain and the ring is the
    // small one.
    m_nType = type;
    if (type == 0) {
        m_EmitBox = aabbox3df(-80, 0, 0, 80, 50, -50);
        m_nMinRate = m_nMaxRate = 10;
    } else if (type == 1) {
        m_EmitBox = aabbox3df(-160, 0, 0, 160, 100, -100);
        m_nMinRate = m_nMaxRate = 20;
    } else if (type == 2) {
        m_EmitBox = aabbox3df(-200, 0, 0, 250, 100, 400);
        m_nMinRate = m_nMaxRate = 20;
    }
}

void CSfxJumpSmokeParticle::SetStrategy(EJUMPSMOKE_STRATEGY strategy)
{
    for (int i = 0; i < m_nSystemCount; ++i) {
        if (strategy == 0)
            Retexture(GetNode(i), g_chSfxJumpSmokeParticleTextureName_land[i % 2], 100);
        else if (strategy == 1)
            Retexture(GetNode(i), g_chSfxJumpSmokeParticleTextureName_water, 100);
    }
}

// Roll smoke --------------------------------------------------------------

CSfxRollSmokeParticle::CSfxRollSmokeParticle() : ISfxParticle(8)
{
    m_nDuration = 25;
    m_nEmitFrames = 5;
    m_fSpeed = 0.53f;
    m_nMinRate = 12;
    m_nMaxRate = 12;
}

void CSfxRollSmokeParticle::Load()
{
    if (!m_pGame)
        return;
    for (int i = 0; i < m_nSystemCount; ++i) {
        // The texture is drawn once per system at loading and stays the same over later plays.
        BuildSystem(i, 14, g_chSfxRollSmokeParticleTextureName[CRandom::Random(0, 2)], 200, 200);
        AddFadeOut(i, kFadeGrey, 1200);
        AddSize(i, 200, 0, 200, 600);
    }
}

void CSfxRollSmokeParticle::Play(const vector3df& position, const vector3df& direction, bool flag)
{
    for (int i = 0; i < m_nSystemCount; ++i) {
        // This replaces the 200 x 200 size the system was built with.
        if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
            node->setParticleSize(zoz::core::dimension2d<float>(300, 300));
        SetBoxEmitter(i, { aabbox3df(-80, 0, 0, 80, 50, -50), vector3df(0, 0, 0), m_nMinRate, m_nMaxRate, kClearWhite,
                           kClearWhite, 500, 600, 0 });
    }
    BasePlay(position, direction, flag);
}

void CSfxRollSmokeParticle::Update()
{
    // While m_bPlayFlag is set no frames are counted, so this method does not cut the emission.
    if (m_bPlayFlag || !m_bPlaying)
        return;
    CountFrameCutEmission();
}

void CSfxRollSmokeParticle::SetPosition(const vector3df& p)
{
    const vector3df ring[8] = { vector3df(100, 0, 0),  vector3df(70, 0, -70), vector3df(0, 0, -100),
                                vector3df(-70, 0, -70), vector3df(-100, 0, 0), vector3df(-70, 0, 70),
                                vector3df(0, 0, 100),  vector3df(70, 0, 70) };
    // The ring entries differ a little in length, 100 against about 99, so they are normalised
    // first and each system stands 500 units from p. Entry (70, 0, -70) gives an offset of about
    // (353.6, 0, -353.6).
    for (int i = 0; i < m_nSystemCount; ++i)
        if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
            node->setPosition(p + SfxNormalized(ring[i]) * 500.0f);
}

void CSfxRollSmokeParticle::SetDirection(const vector3df&)
{
    const vector3df dirs[8] = { vector3df(1, 0.05f, 0),     vector3df(0.7f, 0.05f, -0.7f), vector3df(-0.3f, 0.05f, 1),
                                vector3df(-0.7f, 0.05f, -0.7f), vector3df(-1, 0.05f, 0),   vector3df(-0.7f, 0.05f, 0.7f),
                                vector3df(0.3f, 0.05f, 1),  vector3df(0.7f, 0.05f, 0.7f) };
    SetSystemDirections(dirs);
}

// Hit chip ----------------------------------------------------------------

CSfxHitChipParticle::CSfxHitChipParticle() : ISfxParticle(0)
{
    m_nDuration = 30;
    m_nEmitFrames = 3;
    m_fSpeed = 0.8f;
    m_nMinRate = 12;
    m_nMaxRate = 12;
    // The sprite object lasts from construction to destruction; Load fills it with a scene and
    // Unload empties it again.
    m_pHitBlast = GAME_NEW SSfx3DSprite;
}

CSfxHitChipParticle::~CSfxHitChipParticle()
{
    delete m_pHitBlast;
}

void CSfxHitChipParticle::Load()
{
    if (!m_pGame || !m_pHitBlast)
        return;
    m_pHitBlast->LoadScene(g_chSfxHitblastAnimaFileName);
    zoz::scene::ISceneNode* node = m_pHitBlast->pNode;
    zoz::scene::ISceneManager* smgr = SfxSceneManager();
    if (!node || !smgr)
        return;
    // The mesh joins the scene hidden, so that it does not show before the first hit.
    node->setVisible(false);
    node->setScale(vector3df(2.5f, 2.5f, 2.5f));
    smgr->getRootSceneNode()->addChild(node);
}

void CSfxHitChipParticle::Unload()
{
    if (!m_pGame || !m_pHitBlast)
        return;
    if (m_pHitBlast->pNode) {
        m_pHitBlast->pNode->remove();
        m_pHitBlast->pNode->drop();
    }
    // The sprite object lives on after Unload, so its pointers are cleared: a second Unload skips
    // the node and a Play returns early.
    m_pHitBlast->pNode = nullptr;
    m_pHitBlast->pTimeline = nullptr;
}

void CSfxHitChipParticle::Play(const vector3df& p, const vector3df&, bool)
{
    // A scene that failed to load leaves nothing to show.
    if (!m_pHitBlast || !m_pHitBlast->pNode)
        return;
    m_pHitBlast->PlayAt(p.X, p.Y, p.Z);
    // This comes after PlayAt so that the shifted position is the one that stays.
    SetPosition(p);
    m_pHitBlast->pNode->setRotation(SfxBillboardRotation(p));
    // Each play sets the scale back to 1, so a caller that wants another size must call SetScale
    // after Play.
    m_pHitBlast->pNode->setScale(vector3df(1, 1, 1));
}

void CSfxHitChipParticle::SetPosition(const vector3df& p)
{
    // The shift along X follows the node's scale: 10 units at scale 1, 25 at 2.5. SetScale does
    // not move the node, so the shift changes with the next SetPosition.
    if (m_pHitBlast && m_pHitBlast->pNode)
        m_pHitBlast->pNode->setPosition(vector3df(p.X + 10.0f * m_pHitBlast->pNode->getScale().X, p.Y, p.Z));
}

void CSfxHitChipParticle::SetScale(const vector3df& scale)
{
    if (m_pHitBlast && m_pHitBlast->pNode)
        m_pHitBlast->pNode->setScale(scale);
}

// Castle door -------------------------------------------------------------

CSfxCastleDoorParticle::CSfxCastleDoorParticle() : CSfxEmissionParticle(2)
{
    m_nDuration = 25;
    m_nEmitFrames = 3;
    m_fSpeed = 0.3f;
    m_nMinRate = 320;
    m_nMaxRate = 350;
}

void CSfxCastleDoorParticle::BuildEmission(int i)
{
    if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
        node->removeAllAffectors();
    // The rates repeat the constructor's numbers, and Play then applies the members. Change both
    // places together.
    SetBoxEmitter(i, { aabbox3df(-700, -100, -200, 700, 100, 200), vector3df(0, -0.01f, 0), 320, 350, kClearWhite,
                       kClearWhite, 1000, 1200, 0 });
    AddSize(i, 200, 0, 0, 400);
    AddSpin(i, 1000, 0);
}

void CSfxCastleDoorParticle::Load()
{
    if (!m_pGame)
        return;
    for (int i = 0; i < m_nSystemCount; ++i) {
        BuildSystem(i, 14, g_chSfxCastleDoorParticleTextureName[i], 300, 300);
        BuildEmission(i);
    }
}

void CSfxCastleDoorParticle::SetPosition(const vector3df& p)
{
    // The emitter box reaches 100 up and down from the node, so the dust starts between p.Y - 150
    // and p.Y + 50.
    ISfxParticle::SetPosition(vector3df(p.X, p.Y - 50.0f, p.Z));
}

void CSfxCastleDoorParticle::SetDirection(const vector3df& d)
{
    // One system blows along d and the other against it, both tilted upwards. Normalising the sums
    // keeps both at m_fSpeed whatever the length of d: (0, 0, 1) at 0.3 gives about (0, 0.059,
    // 0.294) and (0, 0.059, -0.294).
    const vector3df n = SfxNormalized(d);
    const vector3df up(0, 0.2f, 0);
    SetSystemDirection(0, SfxNormalized(n + up) * m_fSpeed);
    SetSystemDirection(1, SfxNormalized(up - n) * m_fSpeed);
}

// Bale fire ---------------------------------------------------------------

CSfxBaleFireParticle::CSfxBaleFireParticle() : CSfxEmissionParticle(7), m_vPlayPos(0, 0, 0), m_HurtBox(-1, -1, -1, 1, 1, 1)
{
    m_nDuration = 40;
    m_nEmitFrames = 30;
    m_fSpeed = 0.6f;
    m_nMinRate = 10;
    m_nMaxRate = 10;
}

bool CSfxBaleFireParticle::Is2G() const
{
    // With no game or no AI manager the answer is false, which selects the higher rates.
    return m_pGame && m_pGame->m_pAIManager && m_pGame->m_pAIManager->Is2GDevice();
}

void CSfxBaleFireParticle::BuildEmission(int i)
{
    if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
        node->removeAllAffectors();
    const bool slow = Is2G();
    // System 0, the large flare, emits far less than the other six: 3 to 5 against 20 to 24, or 1
    // to 2 against 10 to 12 when Is2G is true. Play holds the same numbers for systems that kept
    // their emitter, so the two places must agree.
    const unsigned int minRate = i == 0 ? (slow ? 1 : 3) : (slow ? 10 : 20);
    const unsigned int maxRate = i == 0 ? (slow ? 2 : 5) : (slow ? 12 : 24);
    SetBoxEmitter(i, { aabbox3df(-150, -10, -150, 150, 10, 150), vector3df(0, -0.01f, 0), minRate, maxRate,
                       SColor(255, 28, 79, 255), SColor(255, 255, 255, 255), 500, 800, 20 });
    AddFadeOut(i, SColor(255, 0, 0, 0), 1000);
}

void CSfxBaleFireParticle::Load()
{
    if (!m_pGame)
        return;
    for (int i = 0; i < m_nSystemCount; ++i) {
        // System 0 has a fixed size; the others draw theirs at loading and keep it.
        const float side = i == 0 ? 300.0f : (float)CRandom::Random(150, 200);
        BuildSystem(i, 13, i == 0 ? "sfx/flare2.bmp" : "sfx/flare1.bmp", side, side);
        if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
            node->setRenderingLayer(999);
        BuildEmission(i);
    }
}

void CSfxBaleFireParticle::Play(const vector3df& position, const vector3df& direction, bool flag)
{
    // A fire handed out again burns where it hurts.
    RestoreEmissions();
    const bool slow = Is2G();
    SetSystemRates(0, slow ? 1 : 3, slow ? 2 : 5);
    for (int i = 1; i < m_nSystemCount; ++i)
        SetSystemRates(i, slow ? 10 : 20, slow ? 12 : 24);
    BasePlay(position, direction, flag);
    // GetBoundingBox builds the hurt box around this point, so moving the effect later with
    // SetPosition leaves the box where the play began.
    m_vPlayPos = position;
}

void CSfxBaleFireParticle::Update()
{
    if (m_bOwnerDriven || !m_bPlaying)
        return;
    // The stopped mark is set once the count reports true; an owner-driven fire returns above and
    // does not get it here.
    if (CountFrameCutEmission())
        m_bStopped = true;
}

void CSfxBaleFireParticle::SetDirection(const vector3df&)
{
    // The flames rise straight up, whatever direction is passed.
    ISfxParticle::SetDirection(vector3df(0, m_fSpeed, 0));
}

zoz::core::aabbox3d<float>* CSfxBaleFireParticle::GetBoundingBox()
{
    const vector3df& p = m_vPlayPos;
    // The box spans 500 units in X and Z, from 60 below to 210 above the play position: a fire
    // played at Y = 100 covers 40 to 310. The result points to a member that is refilled on each
    // call, so copy it if the old values matter.
    m_HurtBox = aabbox3df(p.X - 250, p.Y - 60, p.Z - 250, p.X + 250, p.Y + 210, p.Z + 250);
    return &m_HurtBox;
}

// Shock smoke -------------------------------------------------------------

CSfxShockSmokeParticle::CSfxShockSmokeParticle() : ISfxParticle(16)
{
    m_nDuration = 25;
    m_nEmitFrames = 3;
    m_fSpeed = 0.33f;
    m_nMinRate = 20;
    m_nMaxRate = 20;
}

void CSfxShockSmokeParticle::Load()
{
    if (!m_pGame)
        return;
    for (int i = 0; i < m_nSystemCount; ++i)
        BuildSystem(i, 14, g_chSfxShcokSmokeParticleTextureName[CRandom::Random(0, 1)], 600, 600);
}

void CSfxShockSmokeParticle::Play(const vector3df& position, const vector3df& direction, bool flag)
{
    // SetDirection multiplies by this speed, so it is set before BasePlay. It replaces the
    // constructor's value for good.
    m_fSpeed = 0.9f;
    for (int i = 0; i < m_nSystemCount; ++i) {
        zoz::scene::IParticleSystemSceneNode* node = GetNode(i);
        if (!node)
            continue;
        // Both affectors are added again on each play, so without this they would pile up.
        node->removeAllAffectors();
        SetBoxEmitter(i, { aabbox3df(-200, 100, -200, 200, 130, 200), vector3df(0, 0.1f, 0), 12, 12,
                           SColor(255, 150, 250, 250), SColor(255, 150, 250, 250), 1500, 1600, 50 });
        AddFadeOut(i, SColor(255, 0, 0, 0), 500);
        AddSize(i, 300, 500, 10, 800);
    }
    BasePlay(position, direction, flag);
}

void CSfxShockSmokeParticle::Update()
{
    if (!m_bPlaying)
        return;
    // The shock's smoke lasts a fixed count of frames, whatever the frame rate.
    if (m_nFrame == m_nEmitFrames)
        SetRates(0, 0);
    ++m_nFrame;
    // Emission ends early, and the remaining frames let the smoke already out drift on. Counting
    // from 0, the 56th update ends the play and resets the count for the next one.
    if (m_nFrame > 55) {
        m_bPlaying = false;
        m_nFrame = 0;
    }
    // On the update that ends the play this hides the systems; before that it keeps them shown.
    ShowAll(m_bPlaying);
}

void CSfxShockSmokeParticle::SetPosition(const vector3df& p)
{
    for (int i = 0; i < m_nSystemCount; ++i) {
        // Sixteen steps of 22.5 degrees close a circle of radius 600, raised by 100. For p at the
        // origin, system 0 stands at (0, 100, 600) and system 4 at (-600, 100, 0).
        const double a = i * kPi / 8.0;
        if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
            node->setPosition(vector3df(p.X - 600.0f * (float)std::sin(a), p.Y + 100.0f,
                                        p.Z + 600.0f * (float)std::cos(a)));
    }
}

void CSfxShockSmokeParticle::SetDirection(const vector3df& d)
{
    // The Z axis is turned about d in the same steps as the ring in SetPosition. With d straight
    // up, system 4 turns by -90 degrees and gets (-1, 0, 0) times m_fSpeed, which points outwards
    // from its place. With d along Z the turn changes nothing, and all sixteen systems blow along
    // +Z.
    const vector3df n = SfxNormalized(d);
    const vector3df v(0, 0, 1);
    for (int i = 0; i < m_nSystemCount; ++i) {
        // Rodrigues' rotation of v about n by -i * pi / 8, right-handed.
        const float angle = -i * kPi / 8.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        const vector3df turned = v * c + n.crossProduct(v) * s + n * (n.dotProduct(v) * (1.0f - c));
        SetSystemDirection(i, turned * m_fSpeed);
    }
}
