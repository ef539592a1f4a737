#pragma once

// Puts a test's hero on a small stage: his game and managers, full life,
// 66.67 ms frames with the constants of the AI manager's frame mode, and
// the head of the actors manager's list (the stage keeps ownership and
// takes him out again before it goes).

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"

inline void PlaceTestHero(CActor_Hero& hero, CGame* game, CAIManager* ai, int type)
{
    hero.m_pAIManager = ai;
    hero.m_pGame = game;
    hero.m_nType = type;
    hero.m_bActive = 1;
    hero.m_nLife = 100;
    hero.m_fFrameTime = 66.6667f;
    hero.UpdateConstantWithAIFPSMode();
    CActorsManager* actors = ai->m_pActorsManager;
    if (!actors->m_ppActors)
        actors->m_ppActors = new CActorBase*[CActorsManager::MAX_ACTORS]();
    actors->m_ppActors[actors->m_nActorCount++] = &hero;
    actors->m_pHero = &hero;
}
