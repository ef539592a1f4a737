#pragma once

// The stage the level-object tests play on: a game with its gameplay object,
// HUD and per-stage counters, the AI manager on stage 0, the random
// generator, an empty collision world, an effects pool whose hit chips
// remember where they were played, a clock the test steps, and a scene
// loader that records every model asked for. Actors come onto it in two
// ways: level records built by the level writer and turned into actors by
// the actor factory (load, one), or actors built by the test and placed by
// hand behind the hero (place). The hero answers with a body box around his
// position and records what the objects do to him.

#include "../AwardProbe.h"
#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CFileSystem.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "ClipModel.h"
#include "GamePaths.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "LevelWriter.h"
#include "Memory.h"
#include "PhysicsWriter.h"
#include "SFX_3DSprite.h"
#include "SFX_PooledParticles.h"
#include "SettingBlock.h"
#include "os.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace objecttest {

using zoz::core::vector3df;

/// The node the scene loader hands out for every model (see ClipModel.h).
using Model = fixtures::ClipModel;

struct HeroState {
    int state, a, b;
};

/// The hero: a body box of x and z +-50, y 0..400 around his position; he
/// takes every hit, records his state changes and answers IsAttackAble with
/// `attackable`.
class TestHero : public CActor_Hero {
public:
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        box = zoz::core::aabbox3df(m_vPosition + vector3df(-50, 0, -50), m_vPosition + vector3df(50, 400, 50));
        return &box;
    }
    bool IsAttackAble(ATTACKTER_TYPE kind) override
    {
        asked.push_back(kind);
        return attackable;
    }
    bool BeAttacked(ATTACK_PARAM* hit) override
    {
        hits.push_back(*hit);
        return true;
    }
    void SetState(int s, int a = 0, int b = 0) override
    {
        states.push_back({s, a, b});
        state = s;
    }
    zoz::core::aabbox3df box;
    bool attackable = true;
    std::vector<int> asked;
    std::vector<ATTACK_PARAM> hits;
    std::vector<HeroState> states;
};

/// Hit chips and dust that remember where they were played.
class Chips : public CSfxHitChipParticle {
public:
    void Play(const vector3df& p, const vector3df&, bool) override { played.push_back(p); }
    std::vector<vector3df> played;
};

struct World {
    std::unique_ptr<CGame> game{new CGame};
    CRandom random;
    CAIManager* ai = nullptr;          // owned by the game
    CSpecialFXManager* fx = nullptr;   // owned by the game
    CTavrixPhysics* physics = nullptr; // owned by the background
    TestHero* hero = new TestHero;     // owned here; the first actor of the list until a load
    /// Every model file the actors asked the scene loader for, in order;
    /// each was answered with a Model.
    std::vector<std::string> models;
    /// The clock's time, in ms; stageFrame steps it.
    unsigned now = 1000;

    /// fpsMode 1 is the 30-frame mode: the hero's frame time is 30 ms, else 60.
    explicit World(int fpsMode = 0)
    {
        CGamePlay* play = GAME_NEW CGamePlay;
        play->m_pHUD = GAME_NEW HUD;
        game->m_pGamePlay = play;
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = fpsMode;
        db().m_nCurrentStage = 0;
        for (int s = 0; s < CGame::STAGE_COUNT; ++s) {
            if (!game->m_pStageTotals[s])
                game->m_pStageTotals[s] = GAME_NEW int[4]();
            if (!game->m_pStageResults[s])
                game->m_pStageResults[s] = GAME_NEW int[5]();
        }
        CAchievementManager::Destroy();
        physics = new CTavrixPhysics(ai->m_pBackGround);
        ai->m_pBackGround->m_pPhysics = physics;
        fx = GAME_NEW CSpecialFXManager(game.get());
        game->m_pSFXManager = fx;
        ai->m_pSFXManager = fx;
        // Its sprite records come with it; hit chips and dust the test can look at.
        for (int i = 42; i <= 57; ++i)
            fx->m_pParticles[i] = new Chips;
        for (int i = 32; i <= 39; ++i)
            fx->m_pParticles[i] = new CSfxJumpSmokeParticle;
        hero->m_pAIManager = ai;
        hero->m_pGame = game.get();
        hero->m_nType = 1;
        hero->m_bActive = 1;
        hero->m_nLife = 100;
        hero->m_fFrameTime = fpsMode == 1 ? 30.0f : 60.0f;
        hero->UpdateConstantWithAIFPSMode();
        CActorsManager& a = actors();
        a.m_ppActors = new CActorBase*[CActorsManager::MAX_ACTORS]();
        a.m_ppActors[a.m_nActorCount++] = hero;
        ++a.m_nLevelActorCount;
        a.m_pHero = hero;
        db().m_pHero = hero;
        SetActorSceneLoader(&World::loadModel, this);
        zoz::os::Timer::setRealTimeSource(&World::clock, this);
    }
    ~World()
    {
        SetActorSceneLoader(nullptr, nullptr);
        zoz::os::Timer::setRealTimeSource(nullptr);
        // The actors go first, the hero last: they tell the hero they are gone.
        unlistHero();
        actors().ReleaseActors();
        actors().m_pHero = nullptr;
        db().m_pHero = nullptr;
        delete hero;
        CAchievementManager::Destroy();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static zoz::scene::ISceneNode* loadModel(const char* file, void* context)
    {
        static_cast<World*>(context)->models.push_back(file);
        return new Model;
    }
    static zoz::u32 clock(void* world) { return static_cast<World*>(world)->now; }

    CGameObjectManager& db() { return *ai->m_pGameObjectManager; }
    CActorsManager& actors() { return *ai->m_pActorsManager; }
    int setting(int offset) const { return GetSettingInt(game->m_Setting, offset); }
    /// The stage's totals (coins, lives, enemies, gifts) and what was taken of them.
    int* totals() { return game->m_pStageTotals[0]; }
    int* taken() { return game->m_pStageResults[0]; }

    // -----------------------------------------------------------------------
    // Level records

    /// A flat stage floor at height 0 over x and z in [-20000, 20000]; before load.
    void floor()
    {
        fixtures::PhysMesh ground;
        ground.floor(-20000, -20000, 20000, 20000, 0);
        const fixtures::Bytes bytes = fixtures::PhysicsFile{{ground}, {}}.bytes();
        EXPECT_EQ(0, physics->LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
    }

    /// Loads the records (and way points and level scripts) as the stage and
    /// makes their actors through the factory, in record order: record i is
    /// actor i. The hero leaves the list and waits at (50000, 0, 50000), far
    /// from them.
    void load(std::vector<fixtures::LevelActor> records, const std::vector<fixtures::LevelWayPoint>& wayPoints = {},
              const std::vector<fixtures::LevelScript>& scripts = {})
    {
        for (size_t i = 0; i < records.size(); ++i)
            records[i].id = (int)i;
        fixtures::LevelWriter writer;
        writer.actors(records).wayPoints(wayPoints).application({});
        if (!scripts.empty())
            writer.scripts(scripts);
        fixtures::Bytes level = writer.bytes();
        ASSERT_TRUE(db().LoadFromMemory(level.data(), level.size(), "Design.lev"));
        unlistHero();
        hero->m_vPosition = vector3df(50000, 0, 50000);
        actors().StartLoadActorsFromGameObjectManager();
        // Releasing the previous actors forgot the hero.
        actors().m_pHero = hero;
        db().m_pHero = hero;
        while (actors().UpdateLoadActorsFromGameObjectManager() != 0) {
        }
    }
    /// Loads one record and answers its actor as T.
    template <class T>
    T& one(const fixtures::LevelActor& record, const std::vector<fixtures::LevelWayPoint>& wayPoints = {})
    {
        load({record}, wayPoints);
        T* actor = dynamic_cast<T*>(actors().FindActor(0));
        EXPECT_NE(nullptr, actor);
        return *actor;
    }
    template <class T>
    T& at(int index)
    {
        return *dynamic_cast<T*>(actors().FindActor(index));
    }
    /// Puts the hero at the end of the actor list, where the switch looks for him.
    void listHero()
    {
        actors().m_ppActors[actors().m_nActorCount++] = hero;
    }

    // -----------------------------------------------------------------------
    // Actors placed by hand

    /// Puts a level actor built by the test into the list, wired to the
    /// stage, after the level actors already there.
    template <class T>
    T* place(T* actor, int type, vector3df at, std::vector<int> properties = {})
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
    /// A pick-up placed by hand, initialised, active and shown without the
    /// camera's clipping.
    template <class T>
    T* placePickUp(T* p, int type, vector3df at, std::vector<int> properties = {})
    {
        place(p, type, at, properties);
        p->Init();
        p->m_bNoCameraClip = true;
        p->m_bActive = 1;
        p->SetVisiable(true);
        return p;
    }

    // -----------------------------------------------------------------------
    // Frames

    /// One frame of the actor: its frame time, then its update.
    static void frame(CActorBase& actor, float ms = 60.0f)
    {
        actor.m_fFrameTime = ms;
        actor.Update();
    }
    /// One game frame of the stage at the hero's frame time: the level
    /// actors given, the run-time actors, then the hero's collection; the
    /// clock moves on by the frame.
    void stageFrame(std::vector<CActorBase*> levelActors = {})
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
    /// Shows the actor and keeps it out of the camera's clipping.
    static void inView(CActorBase& actor)
    {
        actor.m_bNoCameraClip = true;
        actor.SetVisiable(true);
    }

    // -----------------------------------------------------------------------
    // What the objects left

    /// The sprite records of a pool range that are playing now.
    int busySprites(int first, int last) const
    {
        int n = 0;
        for (int i = first; i <= last; ++i)
            n += fx->m_p3DSprites[i]->bFree ? 0 : 1;
        return n;
    }
    /// The pick-ups thrown out so far, by award kind (0 coin, 1 heart, 2 gift,
    /// 3 life), in the order they were spawned.
    std::vector<int> awards()
    {
        std::vector<int> kinds;
        for (int type : SpawnedAwardTypes(actors()))
            kinds.push_back(type == 10 ? 0 : type == 31 ? 1 : type == 32 ? 2 : 3);
        return kinds;
    }
    /// Every hit-chip particle played so far, in pool order.
    std::vector<vector3df> chips() const
    {
        std::vector<vector3df> all;
        for (int i = 42; i <= 57; ++i)
            for (const vector3df& p : static_cast<Chips*>(fx->m_pParticles[i])->played)
                all.push_back(p);
        return all;
    }

private:
    /// Takes the hero out of the actor list, so that releasing the list leaves him be.
    void unlistHero()
    {
        CActorsManager& a = actors();
        for (int i = 0; a.m_ppActors && i < CActorsManager::MAX_ACTORS; ++i)
            if (a.m_ppActors[i] == hero)
                a.m_ppActors[i] = nullptr;
    }
};

/// A record of type at position with properties.
inline fixtures::LevelActor Record(int type, std::array<int, 3> position = {0, 0, 0}, std::vector<int> properties = {})
{
    fixtures::LevelActor r;
    r.type = type;
    r.position = position;
    r.direction = {position[0], position[1], position[2] + 1000};
    r.properties = properties;
    return r;
}

/// The actors of class T that the game made at run time and that are still
/// listed, in list order.
template <class T>
std::vector<T*> Spawned(World& w)
{
    std::vector<T*> all;
    for (int i = 0; i < w.actors().m_nActorCount; ++i)
        if (CActorBase* a = w.actors().m_ppActors[i])
            if (a->m_bTempActor)
                if (T* t = dynamic_cast<T*>(a))
                    all.push_back(t);
    return all;
}

/// A test whose status file goes to a documents folder of its own,
/// /tmp/thorsk-<tag>-status-XXXXXX, removed after it.
class StatusFolderTest : public ::testing::Test {
protected:
    explicit StatusFolderTest(std::string tag) : m_tag(std::move(tag)) {}

    void SetUp() override
    {
        std::string pattern = "/tmp/thorsk-" + m_tag + "-status-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        documents = pattern;
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
        fs = zoz::io::createFileSystem();
        g_zozFileSystem = fs;
    }
    void TearDown() override
    {
        g_zozFileSystem = nullptr;
        if (fs)
            fs->drop();
        g_AppDocumentPath[0] = '\0';
        std::filesystem::remove_all(documents);
    }

    std::string documents;
    zoz::io::IFileSystem* fs = nullptr;

private:
    std::string m_tag;
};

} // namespace objecttest
