#pragma once

// A small stage for the level objects: a game with its gameplay object and
// HUD, the AI manager on stage 0 with its per-stage counters, the random
// generator, an empty actor list, a hero whose body box stands around his
// position, and models handed out by the test: plain nodes whose clip
// controller ends when the test says, and a collision world without ground.

#include "../AwardProbe.h"
#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CBackGround.h"
#include "CTavrixPhysics.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGamePlay.h"
#include "CRandom.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "os.h"

#include <memory>
#include <string>
#include <vector>

namespace objectstest {

/// A clip controller of fixed clip length.
class Clips : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32 clip) override { clips.push_back(clip); }
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return 0; }
    zoz::s32 getCurrentClipEnd() const override { return 1000; }
    std::vector<int> clips;
};

class Animator : public zoz::scene::ISceneNodeAnimator {
public:
    Animator()
    {
        Clips* clips = new Clips;
        setTimelineCtrl(clips);
        clips->drop();
    }
    void animateNode(zoz::scene::ISceneNode*, zoz::u32) override {}
    zoz::scene::ISceneNodeAnimator* createClone() override { return nullptr; }
    zoz::u32 getLength() const override { return 1000; }
};

class Model : public zoz::scene::ISceneNode {
public:
    Model() : ISceneNode(-1, zoz::core::vector3df(), zoz::core::quaternion(), zoz::core::vector3df(1, 1, 1))
    {
        Animator* a = new Animator;
        addAnimator(a);
        a->drop();
    }
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;
};

class Hero : public CActor_Hero {
public:
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        box = zoz::core::aabbox3df(m_vPosition + zoz::core::vector3df(-50, 0, -50),
                                   m_vPosition + zoz::core::vector3df(50, 200, 50));
        return &box;
    }
    zoz::core::aabbox3df box;
};

struct RewardWorld {
    std::unique_ptr<CGame> game{new CGame};
    CRandom random;
    CAIManager* ai = nullptr;
    Hero* hero = new Hero; // in the actor list, owned by the actors manager
    std::vector<std::string> models;
    unsigned now = 1000;

    explicit RewardWorld(float frameMs = 60.0f)
    {
        CGamePlay* play = GAME_NEW CGamePlay;
        play->m_pHUD = GAME_NEW HUD;
        game->m_pGamePlay = play;
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = frameMs < 45.0f ? 1 : 0;
        ai->m_pGameObjectManager->m_nCurrentStage = 0;
        for (int s = 0; s < CGame::STAGE_COUNT; ++s) {
            if (!game->m_pStageTotals[s])
                game->m_pStageTotals[s] = GAME_NEW int[4]();
            if (!game->m_pStageResults[s])
                game->m_pStageResults[s] = GAME_NEW int[5]();
        }
        CAchievementManager::Destroy();
        // A collision world without ground, for the bodies of the objects.
        ai->m_pBackGround->m_pPhysics = new CTavrixPhysics(ai->m_pBackGround);
        CActorsManager& actors = *ai->m_pActorsManager;
        actors.m_ppActors = new CActorBase*[CActorsManager::MAX_ACTORS]();
        hero->m_nType = 1;
        hero->m_bActive = 1;
        hero->m_nLife = 100;
        hero->m_fFrameTime = frameMs;
        hero->m_pAIManager = ai;
        actors.m_ppActors[actors.m_nActorCount++] = hero;
        ++actors.m_nLevelActorCount;
        actors.m_pHero = hero;
        ai->m_pGameObjectManager->m_pHero = hero;
        SetActorSceneLoader(&RewardWorld::load, this);
        zoz::os::Timer::setRealTimeSource(&RewardWorld::clock, this);
    }
    ~RewardWorld()
    {
        SetActorSceneLoader(nullptr, nullptr);
        zoz::os::Timer::setRealTimeSource(nullptr);
        ai->m_pGameObjectManager->m_pHero = nullptr;
        CAchievementManager::Destroy();
    }
    static zoz::scene::ISceneNode* load(const char* file, void* world)
    {
        static_cast<RewardWorld*>(world)->models.push_back(file);
        return new Model;
    }
    static zoz::u32 clock(void* world) { return static_cast<RewardWorld*>(world)->now; }

    CActorsManager& actors() { return *ai->m_pActorsManager; }
    /// Puts a level actor into the list, wired to the stage, after the hero.
    template <class T> T* place(T* actor, int type, zoz::core::vector3df at, std::vector<int> properties = {})
    {
        actor->m_nType = type;
        actor->m_pAIManager = ai;
        actor->m_pBackGround = ai->m_pBackGround;
        actor->m_vPosition = at;
        delete[] actor->m_pProperties;
        actor->m_nPropertyCount = (int)properties.size();
        actor->m_pProperties = properties.empty() ? nullptr : new int[properties.size()];
        for (size_t i = 0; i < properties.size(); ++i)
            actor->m_pProperties[i] = properties[i];
        CActorsManager& a = actors();
        // Level actors stay ahead of the run-time ones.
        for (int i = a.m_nActorCount; i > a.m_nLevelActorCount; --i)
            a.m_ppActors[i] = a.m_ppActors[i - 1];
        a.m_ppActors[a.m_nLevelActorCount] = actor;
        ++a.m_nLevelActorCount;
        ++a.m_nActorCount;
        return actor;
    }
    /// One game frame of the objects: the level actors given, the run-time
    /// actors, then the hero's collection.
    void frame(std::vector<CActorBase*> levelActors = {})
    {
        const float ms = hero->m_fFrameTime;
        for (CActorBase* a : levelActors)
            if (a->IsActivate()) {
                a->m_fFrameTime = ms;
                a->Update();
            }
        actors().UpdateTempActors(ms);
        actors().CheckEatAble(hero);
        now += (unsigned)ms;
    }
    /// Ends the current clip of the actor, as its controller's end callback does.
    static void endClip(CActorBase* a) { a->m_bAnimEnded = 1; }
    int setting(int offset) const { return GetSettingInt(game->m_Setting, offset); }
    int* totals() { return game->m_pStageTotals[0]; }
    int* taken() { return game->m_pStageResults[0]; }
};

} // namespace objectstest
