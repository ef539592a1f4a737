#pragma once

// What the level-object tests share: a stage of their own (game, AI
// manager, an empty collision world, an effects pool of recording records),
// level records built by the level writer and turned into actors by the
// actor factory, and a hero that answers with a body box around his
// position and records what the props do to him.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "ActorPatterns.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "ITimelineController.h"
#include "LevelWriter.h"
#include "PhysicsWriter.h"
#include "Memory.h"
#include "SFX_3DSprite.h"
#include "SFX_PooledParticles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace objecttest {

using zoz::core::vector3df;

/// A clip controller that records the clips asked for.
class Timeline : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32 clip) override { clips.push_back(clip); }
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return 0; }
    std::vector<int> clips;
};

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
    CAIManager* ai = nullptr;          // owned by the game
    CSpecialFXManager* fx = nullptr;   // owned by the game
    CTavrixPhysics* physics = nullptr; // owned by the background
    TestHero* hero = new TestHero;     // owned here, outside the actor list

    explicit World(int fpsMode = 0)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = fpsMode;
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
        hero->m_fFrameTime = 66.6667f;
        hero->UpdateConstantWithAIFPSMode();
        hero->m_vPosition = vector3df(50000, 0, 50000);
        ai->m_pActorsManager->m_pHero = hero;
        ai->m_pGameObjectManager->m_pHero = hero;
    }
    ~World()
    {
        // The actors go first: they tell the hero they are gone.
        if (listed)
            for (int i = 0; i < actors().m_nActorCount; ++i)
                if (actors().m_ppActors[i] == hero)
                    actors().m_ppActors[i] = nullptr;
        ai->m_pActorsManager->ReleaseActors();
        ai->m_pActorsManager->m_pHero = nullptr;
        ai->m_pGameObjectManager->m_pHero = nullptr;
        delete hero;
    }

    /// A flat stage floor at height 0 over x and z in [-20000, 20000]; before load.
    void floor()
    {
        fixtures::PhysMesh ground;
        ground.floor(-20000, -20000, 20000, 20000, 0);
        const fixtures::Bytes bytes = fixtures::PhysicsFile{{ground}, {}}.bytes();
        EXPECT_EQ(0, physics->LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
    }

    CGameObjectManager& db() { return *ai->m_pGameObjectManager; }
    CActorsManager& actors() { return *ai->m_pActorsManager; }

    /// Loads the records (and way points) as a stage and makes their actors
    /// through the factory, in record order.
    void load(std::vector<fixtures::LevelActor> records, const std::vector<fixtures::LevelWayPoint>& wayPoints = {})
    {
        for (size_t i = 0; i < records.size(); ++i)
            records[i].id = (int)i;
        fixtures::Bytes level = fixtures::LevelWriter().actors(records).wayPoints(wayPoints).application({}).bytes();
        ASSERT_TRUE(db().LoadFromMemory(level.data(), level.size(), "Design.lev"));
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

    /// One frame of the actor: its frame time, then its update.
    static void frame(CActorBase& actor, float ms = 60.0f)
    {
        actor.m_fFrameTime = ms;
        actor.Update();
    }
    /// Shows the actor and keeps it out of the camera's clipping.
    static void inView(CActorBase& actor)
    {
        actor.m_bNoCameraClip = true;
        actor.SetVisiable(true);
    }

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
        for (int i = 0; i < actors().m_nActorCount; ++i) {
            CActorBase* a = actors().m_ppActors[i];
            if (!a || !a->m_bTempActor)
                continue;
            switch (a->m_nType) {
            case 10: kinds.push_back(0); break;
            case 31: kinds.push_back(1); break;
            case 32: kinds.push_back(2); break;
            case 44: kinds.push_back(3); break;
            default: break;
            }
        }
        return kinds;
    }
    /// Puts the hero in the actor list, where the switch looks for him.
    void listHero()
    {
        hero->m_nType = 1;
        actors().m_ppActors[actors().m_nActorCount++] = hero;
        listed = true;
    }
    bool listed = false;

    /// Every hit-chip particle played so far, in pool order.
    std::vector<vector3df> chips() const
    {
        std::vector<vector3df> all;
        for (int i = 42; i <= 57; ++i)
            for (const vector3df& p : static_cast<Chips*>(fx->m_pParticles[i])->played)
                all.push_back(p);
        return all;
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

/// Gives the actor a clip controller, so that its clips can end; the test
/// ends the current clip with `actor.m_bAnimEnded = 1`.
inline void GiveTimeline(CActorBase& actor, Timeline& timeline) { actor.m_pTimeline = &timeline; }

} // namespace objecttest
