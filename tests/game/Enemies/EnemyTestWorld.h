#pragma once

// What the enemy tests share: a game with its gameplay object and AI
// manager, a timeline whose time the test sets, a target with a body box
// that records the hits it takes, and enemies whose clips end when the test
// says and whose state changes are recorded.

#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CEnemyAI.h"
#include "CEnemy_VillagerNormal.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGamePlay.h"
#include "HUD.h"
#include "ITimelineController.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "../AwardProbe.h"

#include <memory>
#include <vector>

namespace enemytest {

/// A clip controller whose current time is set by the test.
class Timeline : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32 clip) override { clips.push_back(clip); }
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return 0; }
    std::vector<int> clips;
};

/// An actor with a body box around its position that takes every hit.
class Target : public CActorBase {
public:
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        box = zoz::core::aabbox3df(m_vPosition + zoz::core::vector3df(-50, 0, -50),
                                   m_vPosition + zoz::core::vector3df(50, 400, 50));
        return &box;
    }
    bool IsAttackAble(ATTACKTER_TYPE) override { return attackable; }
    bool BeAttacked(ATTACK_PARAM* hit) override
    {
        hits.push_back(*hit);
        return true;
    }
    zoz::core::aabbox3df box;
    bool attackable = true;
    std::vector<ATTACK_PARAM> hits;
};

/// One recorded state change.
struct StateChange {
    int state, arg;
};

/// Clip ends, attack predictions and state changes under the test's control.
template <class Base>
class Scripted : public Base {
public:
    bool IsAnimationEnd() override { return clipEnded; }
    void SetCurrentAnimation(int id, bool loop) override
    {
        this->m_nCurAnimation = id;
        this->m_bAnimLoop = loop;
        this->m_nAnimTime = this->m_nAnimTime2 = 0;
        clips.push_back(id);
    }
    bool clipEnded = false;
    std::vector<int> clips;
};

/// A brain-driven enemy that records its state changes and answers the
/// attack prediction with `attack`.
class BrainEnemy : public Scripted<CActor_Enemy> {
public:
    void SetEnemyState(int state, int arg) override
    {
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        changes.push_back({state, arg});
    }
    int CheckAttackTo(CActorBase*) override { return attack; }
    void AddDieSmokeEffect() override
    {
        if (!m_bDieSmokeDone)
            ++smokes;
        CActor_Enemy::AddDieSmokeEffect();
    }
    int attack = -1;
    int smokes = 0;
    std::vector<StateChange> changes;
};

class Villager : public Scripted<CEnemy_VillagerNormal> {
public:
    void AddDieSmokeEffect() override
    {
        if (!m_bDieSmokeDone)
            ++smokes;
        CActor_Enemy::AddDieSmokeEffect();
    }
    int smokes = 0;
};

/// A game with its gameplay object, the AI manager and its actors manager,
/// on stage 0; enemies made here are wired to it.
struct World {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    CGamePlay* play = nullptr; // owned by the game

    World()
    {
        play = GAME_NEW CGamePlay;
        play->m_pHUD = GAME_NEW HUD;
        game->m_pGamePlay = play;
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = 0;
        ai->m_pGameObjectManager->m_nCurrentStage = 0;
        for (int s = 0; s < CGame::STAGE_COUNT; ++s) {
            if (!game->m_pStageTotals[s])
                game->m_pStageTotals[s] = GAME_NEW int[4]();
            if (!game->m_pStageResults[s])
                game->m_pStageResults[s] = GAME_NEW int[5]();
        }
        CAchievementManager::Destroy(); // bound to this world's game on first use
        // A list for the awards that beaten enemies throw.
        ai->m_pActorsManager->m_ppActors = new CActorBase*[CActorsManager::MAX_ACTORS]();
    }
    ~World()
    {
        ai->m_pActorsManager->m_pHero = nullptr;
        CAchievementManager::Destroy();
    }

    /// Wires the enemy to the stage, gives it properties and a 15 Hz frame.
    template <class E>
    void wire(E& e, std::vector<int> properties = {})
    {
        e.m_pAIManager = ai;
        e.m_pGame = game.get();
        e.m_bActive = 1;
        e.m_fFrameTime = 66.6667f;
        delete[] e.m_pProperties;
        e.m_pProperties = nullptr;
        e.m_nPropertyCount = (int)properties.size();
        if (!properties.empty()) {
            e.m_pProperties = new int[properties.size()];
            for (size_t i = 0; i < properties.size(); ++i)
                e.m_pProperties[i] = properties[i];
        }
    }

    /// The types of the awards thrown so far, and forgetting them.
    std::vector<int> awards() const { return SpawnedAwardTypes(*ai->m_pActorsManager); }
    void clearAwards() { ClearSpawnedActors(*ai->m_pActorsManager); }

    int achievementCounter(int c) const
    {
        return GetSettingInt(game->m_Setting, SETTING_ACHIEVEMENT_COUNTERS + 4 * c);
    }
    bool allEnemiesMission(int stage) const { return game->m_Setting[SETTING_STAGE_MISSION_0 + stage] != 0; }
};

} // namespace enemytest
