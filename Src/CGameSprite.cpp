// The game object's 2D resources: the sprite slots, loaded on demand and
// unloaded in groups, the rim and black textures, the stage's effects
// manager, and the tables between stage and level numbers.

#include "ASprite.h"
#include "CAIManager.h"
#include "CGame.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CZozDevice.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "StringManager.h"
#include "rect.h"

namespace {

const int STATEID_2_LEVELID[CGame::STAGE_COUNT] = {
    1, 1, 9, 2, 4, 4, 5, 3,       //
    6, 6, 6, 7, 7, 9, -1, 10,     //
    8, 8, -1, -1, 11, -1, 11, 6,  //
    -1, 7, 11, 11, 11, 11, 8, 11, // stages 32-63 belong to level 0
};

const int LEVELID_2_STAGEID[64] = {-1, 0, 3, 7, 4, 6, 8, 11, 16, 13, 15, 20}; // levels 12-63: stage 0

// Sprite ids 0-21 that each unload group keeps.
bool keptByRelease(int id) { return id == 8 || id == 9 || id == 10 || id == 14 || id == 15; }
bool keptByReset(int id) { return id == 1 || id == 6 || id == 8 || id == 11 || id == 14 || id == 15 || id == 18; }

} // namespace

void CGame::LoadSprite(int id)
{
    if (id < 0 || id >= SPRITE_COUNT)
        return;
    if (!m_pSprite[id])
        m_pSprite[id] = GAME_NEW ASprite(id);
}

ASprite* CGame::GetSprite(int id)
{
    if (id < 0 || id >= SPRITE_COUNT)
        return nullptr;
    LoadSprite(id);
    return m_pSprite[id];
}

void CGame::UnLoadSprite(int id)
{
    if (id < 0 || id >= SPRITE_COUNT)
        return;
    if (m_pSprite[id])
        m_pSprite[id]->drop();
    m_pSprite[id] = nullptr;
    if (m_pStringManager)
        m_pStringManager->UnLoadFont(id);
}

void CGame::Release2DData()
{
    if (m_pStringManager)
        m_pStringManager->FreeAllFontRes();
    for (int id = 0; id <= 21; ++id)
        if (!keptByRelease(id))
            UnLoadSprite(id);
}

void CGame::Reset2DData()
{
    for (int id = 0; id <= 21; ++id)
        if (!keptByReset(id))
            UnLoadSprite(id);
}

zoz::video::ITexture* CGame::GetRimTextrue(int i)
{
    return i >= 0 && i < RIM_TEXTURE_COUNT ? m_pRimTexture[i] : nullptr;
}

void CGame::DrawBlackSrceen()
{
    if (zoz::video::IVideoDriver* driver = ASprite::GetVideoDriver())
        driver->draw2DRectangle(zoz::video::SColor(255, 0, 0, 0), zoz::core::rect<zoz::s32>(0, 0, 480, 320), nullptr);
}

int CGame::GetGameScale() { return 1; }

void CGame::LoadSFX()
{
    ReleaseSFX();
    m_pSFXManager = GAME_NEW CSpecialFXManager(this);
    m_pSFXManager->Load();
    m_pSFXManager->SetFPS();
    if (m_pAIManager)
        m_pAIManager->m_pSFXManager = m_pSFXManager;
}

void CGame::ReleaseSFX()
{
    if (!m_pSFXManager)
        return;
    if (m_pAIManager && m_pAIManager->m_pSFXManager == m_pSFXManager)
        m_pAIManager->m_pSFXManager = nullptr;
    delete m_pSFXManager;
    m_pSFXManager = nullptr;
}

void CGame::UnLoadSFXSound()
{
    CPellixManager* sound = CPellixManager::GetPellix();
    if (!sound)
        return;
    // The stage's effect sounds, then the shared ones; two updates let the
    // engine finish releasing what was playing.
    sound->UnLoadSound(286, 290);
    sound->UnLoadSound(239, 285);
    sound->Update(1.0f / 15.0f);
    sound->Update(1.0f / 15.0f);
}

int CGame::GetLevelIDFromStageID(int stage)
{
    if (stage < 0 || stage >= STAGE_COUNT)
        return -1;
    return stage < 32 ? STATEID_2_LEVELID[stage] : 0;
}

int CGame::GetStageIDFromLevelID(int level)
{
    if (level < 0 || level >= 64)
        return -1;
    return level < 12 ? LEVELID_2_STAGEID[level] : 0;
}
