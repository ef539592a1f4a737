/*
 * Gives an actor of type 238 a particle fountain of its own, aimed from its position at its
 * direction point, and clips it on each update. Other types keep a null fountain, and their
 * updates do nothing.
 */
#include "CActor_Effect.h"

#include "ActorPatterns.h"
#include "AmbientSupport.h"
#include "Memory.h"
#include "SFX_AmbientParticles.h"

CActor_Effect::~CActor_Effect()
{
    if (m_pFountain) {
        m_pFountain->Unload();
        delete m_pFountain;
    }
}

void CActor_Effect::Initialize()
{
    CActorBase::Initialize();
    if (m_nType != 238 || m_pFountain)
        return;
    m_pFountain = GAME_NEW CSFX_FountainParticle;
    m_pFountain->SetTextureName("sfx/funtain_gold.tga", 0);
    m_pFountain->SetTextureName("sfx/funtain_gold.tga", 1);
    m_pFountain->m_pGame = GameOf(this);
    m_pFountain->Load();
    zoz::core::vector3df direction = m_vDirectionPoint - m_vPosition;
    direction.normalize();
    const int strength = PROPERTY_GET(0);
    // A strength below 1 counts as 1: property 0 multiplies the direction by 1, property 30 by 30.
    m_pFountain->Play(m_vPosition, direction * (float)(strength < 1 ? 1 : strength), true);
    ambient::ShowEffectNodes(m_pFountain, false);
}

void CActor_Effect::Update()
{
    if (m_pFountain)
        ambient::ClipEffectNodes(this, m_pFountain);
}
