// The game object's sprite slots, one per sprite id, loaded on demand.

#include "ASprite.h"
#include "CGame.h"
#include "Memory.h"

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
