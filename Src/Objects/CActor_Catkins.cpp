/*
 * Owns one particle effect for the actor's whole life, but loads, plays and clips it only when
 * runs() holds. The type chooses the textures and the sign of the vertical drift. Initialize and
 * Update share the runs() test, so Update does not clip an effect that was never loaded.
 */
#include "CActor_Catkins.h"

#include "ActorPatterns.h"
#include "AmbientSupport.h"
#include "CDevice.h"
#include "CGame.h"
#include "Memory.h"
#include "SFX_AmbientParticles.h"

CActor_Catkins::CActor_Catkins() : m_pCatkins(GAME_NEW CSFX_CatkinsParticle) {}

CActor_Catkins::~CActor_Catkins()
{
    m_pCatkins->Unload();
    delete m_pCatkins;
}

bool CActor_Catkins::runs() const
{
    // The game's frame setting is 2 with 30 ms frames.
    const CGame* game = GameOf(this);
    return game && game->m_pDevice && game->m_pDevice->m_nDeviceClass == 2;
}

void CActor_Catkins::Initialize()
{
    CActorBase::Initialize();
    if (!runs())
        return;
    zoz::core::vector3df direction(0.0f, 0.2f, 0.0f);
    if (m_nType == 222) {
        m_pCatkins->SetTextureName("sfx/particle_leafa.tga", 0);
        m_pCatkins->SetTextureName("sfx/particle_leafb.tga", 1);
        direction.Y = -0.2f;
    } else {
        m_pCatkins->SetTextureName("sfx/particle_catkins.tga", 0);
        m_pCatkins->SetTextureName("sfx/particle_catkins.tga", 1);
        // Type 224 gives 1, type 256 gives 2 and the rest, such as 218, give 0.
        m_pCatkins->SetFixedMode(true, m_nType == 224 ? 1 : m_nType == 256 ? 2 : 0);
    }
    m_pCatkins->m_pGame = GameOf(this);
    m_pCatkins->Load();
    m_pCatkins->Play(m_vPosition, direction, true);
    // Starts hidden; the clipping in Update decides when it is shown.
    ambient::ShowEffectNodes(m_pCatkins, false);
}

void CActor_Catkins::Update()
{
    if (runs())
        ambient::ClipEffectNodes(this, m_pCatkins);
}
