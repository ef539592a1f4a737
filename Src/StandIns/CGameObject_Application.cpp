/*
 * Passes the level's fog switch to the gameplay session, when there is one.
 */
#include "CGameObject_Application.h"

#include "CGame.h"
#include "CGamePlay.h"

void CGameObject_Application::METHOD_SHOWFOG(int on)
{
    CGame* game = CGame::GetGame();
    if (game && game->m_pGamePlay)
        game->m_pGamePlay->m_nShowFog = on;
}
