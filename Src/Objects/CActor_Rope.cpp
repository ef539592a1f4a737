/*
 * Hangs a rope between two linked way points and bounces its middle with a wave that dies away.
 * Update asks whether the hero hangs on this rope, switches the state and moves m_fSag one step;
 * Render draws the grab point lowered by m_fSag, without changing m_vGrabPoint itself. Initialize
 * must run first, since it finds the ends and sets m_bHasSpan, which Render tests before it draws.
 */
#include "CActor_Rope.h"

#include "CActor_Hero.h"
#include "CGameObjects.h"
#include "CZozDevice.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "os.h"

#include <cstdio>

using zoz::core::vector2df;
using zoz::core::vector3df;

namespace {

const float kRaise = 1000.0f;
const float kHalfWidth = 20.0f;
const float kOverhang = 200.0f;
const float kTextureRepeat = 200.0f;

float limit(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

CActor_Rope::~CActor_Rope()
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (zoz::video::ITexture* texture = m_Material.getTexture(0))
        if (driver)
            driver->removeTexture(texture);
    m_Material.setTexture(0, nullptr);
}

void CActor_Rope::Initialize()
{
    CActorBase::Initialize();
    m_nSlide = PROPERTY_GET(1);
    m_nTextureKind = PROPERTY_GET(2);
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
        m_Material.setTexture(0, driver->getTexture(m_nTextureKind == 1 ? "Actors/rope2.tga" : "Actors/rope.tga"));
    m_pWayPoint[0] = WayPointOf(this, m_nWayPoint);
    m_pWayPoint[1] = m_pWayPoint[0] ? m_pWayPoint[0]->GetLinkWayPoint() : nullptr;
    m_bHasSpan = m_pWayPoint[0] && m_pWayPoint[1] ? 1 : 0;
    if (!m_bHasSpan) {
        char message[96];
        std::snprintf(message, sizeof message, "Rope at way point %d has no second way point; not used", m_nWayPoint);
        zoz::os::Printer::log(message, zoz::ELL_WARNING);
    }
    const vector3df raise(0.0f, kRaise, 0.0f);
    // A missing way point still leaves both ends defined: without the second one, both ends and
    // the grab point fall together, and m_bHasSpan keeps such a rope from being drawn.
    m_vEnd[0] = m_pWayPoint[0] ? WayPointPosition(m_pWayPoint[0]) + raise : m_vPosition;
    m_vEnd[1] = m_pWayPoint[1] ? WayPointPosition(m_pWayPoint[1]) + raise : m_vEnd[0];
    m_vGrabPoint = (m_vEnd[0] + m_vEnd[1]) / 2.0f;
    m_nWaveDirection = 0;
    m_fSag = 0.0f;
    m_nState = STATE_FREE;
    restartWave(0.0f);
}

// Leaves m_fSag and m_nWaveDirection as they are, so the rope does not jump. Taken hold of at sag
// 0 while the offset shrinks, the wave finds 0 already below 160 - 40 = 120, turns at once and
// grows from the next step on with amplitude 35.
void CActor_Rope::restartWave(float centre)
{
    m_fWaveCentre = centre;
    m_fWaveAmplitude = 40.0f;
    m_fWaveStep = props::FrameMode(this) == 1 ? 13.3333f : 26.6667f;
}

void CActor_Rope::EnterState(int state)
{
    m_nState = state;
    if (state == STATE_FREE)
        restartWave(0.0f);
    else if (state == STATE_HANGING)
        restartWave(160.0f);
}

void CActor_Rope::AddWave(int centre, int amplitude)
{
    m_fWaveCentre = (float)centre;
    m_fWaveAmplitude = (float)amplitude;
    m_fWaveStep = props::FrameMode(this) == 1 ? limit(m_fWaveAmplitude / 3.0f, 2.0f, 20.0f)
                                               : limit(m_fWaveAmplitude / 1.5f, 2.0f, 40.0f);
}

// Moves the sag towards the centre plus or minus the amplitude and turns once it has passed that
// bound. Each turn takes 5 off the amplitude and sets a new step, so a wave of 40 about 0 turns
// eight times, at 40, -35, 30 and so on, before the amplitude is 0.
void CActor_Rope::UpdateWave()
{
    const float c = m_fWaveCentre;
    float& a = m_fWaveAmplitude;
    bool turn = false;
    if (m_nWaveDirection == 0) {
        if (m_fSag < c + a) {
            m_fSag += m_fWaveStep;
            turn = m_fSag > c + a;
        } else {
            turn = true;
        }
    } else {
        if (m_fSag > c - a) {
            m_fSag -= m_fWaveStep;
            turn = m_fSag < c - a;
        } else {
            turn = true;
        }
    }
    // A wave whose amplitude has run out turns no more: the grab point comes
    // to rest within a step of the centre instead of hopping about it.
    if (!turn || a == 0.0f)
        return;
    m_nWaveDirection = 1 - m_nWaveDirection;
    a = a - 5.0f < 0.0f ? 0.0f : a - 5.0f;
    m_fWaveStep = props::FrameMode(this) == 1 ? limit(a * 0.25f, 2.0f, 15.0f) : limit(a * 0.5f, 2.0f, 30.0f);
}

bool CActor_Rope::heroHangsHere() const
{
    const CActor_Hero* hero = HeroOf(this);
    return hero && hero->state == HERO_STATE_ROPE && hero->swingActor == this;
}

void CActor_Rope::Update()
{
    const bool hanging = heroHangsHere();
    if (m_nState == STATE_FREE && hanging)
        EnterState(STATE_HANGING);
    UpdateWave();
    // Letting go is handled after the wave step and taking hold before it, so the centre of 160
    // counts in the same frame while the return to 0 starts with the next.
    if (!hanging && m_nState != STATE_FREE)
        EnterState(STATE_FREE);
    // Never clipped by the camera.
    if (!IsVisiable())
        SetVisiable(true);
    CActorBase::Update();
}

bool CActor_Rope::IsGrabPositionOutOfRope() const
{
    // Squared lengths compare the same way as lengths, so no root is needed: with ends 1000 apart,
    // a grab point 1100 from one of them is out (1210000 > 1000000).
    const float span = m_vEnd[0].getDistanceFromSQ(m_vEnd[1]);
    return m_vGrabPoint.getDistanceFromSQ(m_vEnd[0]) > span || m_vGrabPoint.getDistanceFromSQ(m_vEnd[1]) > span;
}

void CActor_Rope::Render()
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (!driver || !m_bHasSpan)
        return;
    const zoz::core::matrix4 saved = driver->getTransform(zoz::video::ETS_WORLD);
    // The vertices below are in world coordinates, so the world transform must be the identity
    // while they are drawn; the saved one is put back at the end.
    driver->setTransform(zoz::video::ETS_WORLD, zoz::core::matrix4());
    driver->setMaterial(m_Material);
    vector3df dir = m_vEnd[1] - m_vEnd[0];
    dir.normalize();
    const vector3df middle(m_vGrabPoint.X, m_vGrabPoint.Y - m_fSag, m_vGrabPoint.Z);
    const vector3df top = m_vEnd[0] - dir * kOverhang;
    const vector3df bottom = m_vEnd[1] + dir * kOverhang;
    vector3df across = vector3df(0.0f, 1.0f, 0.0f).crossProduct(dir);
    across.normalize();
    const vector3df sides[2] = {vector3df(0.0f, kHalfWidth, 0.0f), across * kHalfWidth};
    const zoz::video::SColor white(0xFFFFFFFF);
    const vector3df none;
    const zoz::u16 indices[6] = {0, 1, 2, 3, 4, 5};
    for (const vector3df& s : sides) {
        const float l1 = (top + s).getDistanceFrom(middle + s);
        const float l2 = (bottom + s).getDistanceFrom(middle + s);
        // V grows with the length along the rope, so a deeper sag repeats the texture instead of
        // stretching it: 1000 units from top to middle give v1 = 5.
        const float v1 = l1 / kTextureRepeat, v2 = (l1 + l2) / kTextureRepeat;
        const zoz::video::S3DVertex strip[6] = {
            zoz::video::S3DVertex(top + s, none, white, vector2df(0.0f, 0.0f)),
            zoz::video::S3DVertex(top - s, none, white, vector2df(1.0f, 0.0f)),
            zoz::video::S3DVertex(middle + s, none, white, vector2df(0.0f, v1)),
            zoz::video::S3DVertex(middle - s, none, white, vector2df(1.0f, v1)),
            zoz::video::S3DVertex(bottom + s, none, white, vector2df(0.0f, v2)),
            zoz::video::S3DVertex(bottom - s, none, white, vector2df(1.0f, v2)),
        };
        driver->drawVertexPrimitiveList(strip, indices, 0, 6, 4, zoz::video::EVT_STANDARD,
                                        zoz::scene::EPT_TRIANGLE_STRIP, zoz::video::EIT_16BIT, nullptr);
    }
    driver->setTransform(zoz::video::ETS_WORLD, saved);
}
