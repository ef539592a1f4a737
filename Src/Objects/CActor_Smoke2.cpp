/*
 * Owns one smoke effect, which it loads and plays at the actor's position and clips by the camera
 * unless clipping is off.
 */
#include "CActor_Smoke2.h"

#include "ActorPatterns.h"
#include "AmbientSupport.h"
#include "Memory.h"
#include "SFX_AmbientParticles.h"

CActor_Smoke2::~CActor_Smoke2()
{
    if (m_pSmoke) {
        m_pSmoke->Unload();
        delete m_pSmoke;
    }
}

void CActor_Smoke2::Initialize()
{
    CActorBase::Initialize();
    // A second Initialize keeps the smoke it already has.
    if (m_pSmoke)
        return;
    m_pSmoke = GAME_NEW CSFX_Smoke2Particle;
    m_pSmoke->m_pGame = GameOf(this);
    m_pSmoke->Load();
    m_pSmoke->Play(m_vPosition, zoz::core::vector3df(0.0f, 0.3f, 0.0f), true);
}

void CActor_Smoke2::Update()
{
    if (!m_bNoCameraClip)
        ambient::ClipEffectNodes(this, m_pSmoke);
}
