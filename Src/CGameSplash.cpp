#include "CGameSplash.h"

#include "CGame.h"

#include <initializer_list>

void CGameSplash::RenderPrivateData()
{
    if (m_nFrameCount == RUN_FRAMES && m_pGame) {
        for (int i = 0; i < 4; ++i)
            m_pGame->LoadString();
        StopGameWndSession(1);
    }
}

int CGameSplash::InitiaTexture()
{
    if (m_pGame)
        m_pGame->OnInitializeDelayInGameSplashStep1();
    return 1;
}

int CGameSplash::InitiaMeshData()
{
    if (m_pGame)
        m_pGame->OnInitializeDelayInGameSplashStep2();
    return 1;
}

int CGameSplash::InitiaOthers()
{
    if (m_pGame) {
        for (int id : {9, 10, 14, 15, 8, 2})
            m_pGame->LoadSprite(id);
        m_pGame->InitFont();
    }
    return 1;
}

int CGameSplash::InitiaMatrix()
{
    if (m_pGame)
        m_pGame->OnInitializeDelayInGameSplashStep3();
    return 1;
}
