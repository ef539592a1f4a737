/*
 * Runs the sessions that sit behind a platform view, each silencing the music in InitiaState.
 * CGameTwitter and CGameMoreThorsk raise a global flag and store the language when constructed;
 * once the flag is lowered from outside, their next RenderPrivateData sets m_bStop.
 */
#include "PlatformViewSessions.h"

#include "CGame.h"
#include "CGameMoreThorsk.h"
#include "CGameTwitter.h"
#include "CGameVendrel.h"
#include "CPellixManager.h"
#include "GameKPB.h"
#include "StringManager.h"

bool g_bTouchTwitter = false;
int languageSelectedNumber = 0;
bool g_bTouchMoreThorsk = false;
int MS_languageSelectedNumber = 0;

void StopGameMusicForPlatformView()
{
    // StopMusic also forgets which music was current, so whoever wants it back afterwards must
    // name its index.
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->StopMusic();
}

int CurrentGameLanguage()
{
    CGame* game = CGame::GetGame();
    // 0 is a valid language too, so callers cannot tell it from a string manager that does not
    // exist yet.
    return game && game->m_pStringManager ? game->m_pStringManager->m_nLanguage : 0;
}

CGameTwitter::CGameTwitter()
{
    g_bTouchTwitter = true;
    languageSelectedNumber = CurrentGameLanguage();
}

int CGameTwitter::InitiaState()
{
    StopGameMusicForPlatformView();
    return 1;
}

void CGameTwitter::RenderPrivateData()
{
    if (!g_bTouchTwitter)
        m_bStop = true;
}

CGameMoreThorsk::CGameMoreThorsk()
{
    g_bTouchMoreThorsk = true;
    MS_languageSelectedNumber = CurrentGameLanguage();
}

int CGameMoreThorsk::InitiaState()
{
    StopGameMusicForPlatformView();
    return 1;
}

void CGameMoreThorsk::RenderPrivateData()
{
    if (!g_bTouchMoreThorsk)
        m_bStop = true;
}

int CGameVendrel::InitiaState()
{
    StopGameMusicForPlatformView();
    return 1;
}

void CGameVendrel::RenderPrivateData() {}

int GameKPB::InitiaState()
{
    StopGameMusicForPlatformView();
    return 1;
}

void GameKPB::RenderPrivateData() {}
