// A villager and the hero on a small stage (a flat floor): the villager
// patrols, sees the hero, chases him, its attack frames hit him (scaled by
// the difficulty, once while he is invulnerable), the hero's punches hit
// back, and the villager flies, lands, blinks away with its defeat counted
// once and its awards dropped.

#include "EnemyTestWorld.h"

#include "CBackGround.h"
#include "CTavrixPhysics.h"
#include "CVectorHelper.h"
#include "LevelWriter.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace enemytest;
using zoz::core::vector3df;

namespace {

// A clip controller that plays the villager's clips as ranges of one
// timeline, so that the attack clips pass through their table frames.
class ClipTimeline : public zoz::scene::ITimelineController {
public:
    struct Range {
        int start, end;
    };
    std::map<int, Range> ranges = {
        {0, {0, 1000}},     {1, {1000, 2000}},   {2, {2000, 2600}},   {3, {5333, 6333}},
        {4, {7000, 8000}},  {5, {8500, 9000}},   {6, {9000, 9600}},   {7, {9600, 10000}},
        {8, {10000, 10500}}, {11, {11000, 11500}},
    };
    Range current{0, 1000};
    bool loop = false;

    void setClip(zoz::s32 clip) override
    {
        current = ranges.count(clip) ? ranges[clip] : Range{0, 1000};
        CurrentTime = current.start;
    }
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return 0; }
    void setLoop(bool l) override { loop = l; }
    void advance(int ms)
    {
        CurrentTime += ms;
        if (CurrentTime < current.end)
            return;
        CurrentTime = loop ? current.start + (CurrentTime - current.end) : current.end;
        if (EndCallback)
            EndCallback(this, EndCallbackUserData);
    }
};

// The hero's clip controller: its time is set by the test.
class HeroTimeline : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32) override {}
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return -1; }
};

class FightHero : public CActor_Hero {
public:
    bool IsKeyHold(int) override { return false; }
    bool IsKeyPressed(int) override { return false; }
    float GetStickAngle() override { return -1.0f; }
    bool IsAnimationEnd() override { return false; }
    void SetCurrentAnimation(int id, bool) override
    {
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
    void placeAt(const vector3df& p)
    {
        m_vPosition = curPosition = p;
    }
};

class FightVillager : public CEnemy_VillagerNormal {
public:
    void SetEnemyState(int state, int arg) override
    {
        states.push_back(state);
        CEnemy_VillagerNormal::SetEnemyState(state, arg);
    }
    bool entered(int state) const { return std::find(states.begin(), states.end(), state) != states.end(); }
    std::vector<int> states;
};

struct FightWorld {
    World w;
    ClipTimeline* clips = new ClipTimeline;
    HeroTimeline* heroClips = new HeroTimeline;
    FightHero hero;
    FightVillager* villager = new FightVillager; // owned by the actors manager

    explicit FightWorld(int difficulty)
    {
        CAIManager* ai = w.ai;
        // The stage: a flat floor.
        fixtures::PhysicsFile stage;
        fixtures::PhysMesh floor;
        floor.floor(-8000, -8000, 8000, 8000, 0);
        stage.meshes.push_back(floor);
        const fixtures::Bytes phy = stage.bytes();
        ai->m_pBackGround->m_pPhysics = new CTavrixPhysics(ai->m_pBackGround);
        EXPECT_EQ(0, ai->m_pBackGround->m_pPhysics->LoadPhysicsFromMemory(phy.data(), phy.size(), 0, 0));
        // An empty level so that the actors manager has its list.
        fixtures::Bytes level = fixtures::LevelWriter().application({}).bytes();
        EXPECT_TRUE(ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
        ai->m_pGameObjectManager->m_nCurrentStage = 0;
        CActorsManager& actors = *ai->m_pActorsManager;
        actors.StartLoadActorsFromGameObjectManager();

        SetSettingInt(w.game->m_Setting, SETTING_DIFFICULTY, difficulty);
        SetSettingInt(w.game->m_Setting, SETTING_LIVES, 3);
        hero.m_pAIManager = ai;
        hero.m_pGame = w.game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        // Life, then the damage of the three punches.
        hero.m_pProperties = new int[7]{100, 15, 20, 30, 25, 35, 10};
        hero.m_nPropertyCount = 7;
        hero.m_fFrameTime = 66.6667f;
        hero.m_pTimeline = heroClips;
        hero.UpdateConstantWithAIFPSMode();
        hero.state = HERO_STATE_WAIT;
        actors.m_pHero = &hero;
        ai->m_pGameObjectManager->m_pHero = &hero;

        // A patrolling villager at home (0, 0, 0) facing 0: life 30, two
        // coins and a heart, home radius 2000.
        w.wire(*villager, {30, 0, 2, 1, 1, 0, 1, 2000, 0});
        villager->m_nType = 26;
        villager->m_pTimeline = clips;
        villager->Initialize();
        villager->SetVisiable(true);
        actors.m_ppActors[actors.m_nActorCount++] = villager;
        ++actors.m_nTempActorCount;
    }
    ~FightWorld()
    {
        villager->m_pTimeline = nullptr;
        hero.m_pTimeline = nullptr;
        clips->drop();
        heroClips->drop();
        w.ai->m_pGameObjectManager->m_pHero = nullptr;
    }

    void villagerFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clips->advance(66);
            villager->Update();
        }
    }

    /// The hero's punch (combo step `step`) at frame 188, facing the villager
    /// from `distance` away.
    void punch(int step, float distance)
    {
        const vector3df v = villager->m_vPosition;
        hero.placeAt(v + vector3df(0, 0, distance));
        hero.m_nRotY = CVectorHelper::DegreeFromCoordinate(0.0f, -distance);
        hero.state = HERO_STATE_HIT;
        hero.comboIndex = step;
        hero.comboHit = 0;
        hero.m_nAnimTime = 0;
        heroClips->jumpTo(6266);
        hero.UpdateControlInfo();
        hero.UpdateState();
    }
};

TEST(VillagerFight, PatrolChaseAttackHurtAndDefeat)
{
    struct Case {
        int difficulty, lifeLost;
    } cases[] = {{0, 10}, {1, 10}, {2, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        FightWorld f(c.difficulty);
        FightVillager& v = *f.villager;
        f.hero.placeAt(vector3df(0, 0, 6000));

        // Patrol: walks out along its facing (-z) to the home radius and turns.
        ASSERT_EQ(3, v.m_nEnemyState);
        f.villagerFrames(80);
        EXPECT_TRUE(v.entered(10));
        EXPECT_FALSE(v.entered(4));
        EXPECT_EQ(0.0f, v.m_vPosition.Y);
        EXPECT_LT(v.m_vPosition.Z, -1000.0f);

        // The hero comes near, on the home side: the villager runs at him
        // and attacks once its prediction hits.
        f.hero.placeAt(v.m_vPosition + vector3df(0, 0, 900));
        int frames = 0;
        while (v.m_nEnemyState != 5 && frames < 60) {
            f.villagerFrames(1);
            ++frames;
        }
        EXPECT_TRUE(v.entered(4));
        ASSERT_EQ(5, v.m_nEnemyState);
        const float gap = (f.hero.m_vPosition - v.m_vPosition).getLength();
        EXPECT_LT(gap, 440.0f);
        EXPECT_GT(gap, 150.0f);

        // Its attack frames hit the hero once: scaled by the difficulty, then
        // the hero is invulnerable.
        f.villagerFrames(16);
        EXPECT_EQ(100 - c.lifeLost, f.hero.m_nLife);
        EXPECT_EQ(HERO_STATE_HURT, f.hero.state);
        EXPECT_GT(f.hero.invulnerableFrames, 0);
        EXPECT_EQ(&v, f.hero.lastAttacker);

        // The hero's first punch hurts it.
        f.punch(0, 250.0f);
        EXPECT_EQ(15, v.PROPERTY_GET(0));
        EXPECT_EQ(12, v.m_nEnemyState);
        // A second punch at once finds it protected.
        f.punch(1, 250.0f);
        EXPECT_EQ(15, v.PROPERTY_GET(0));
        // After 150 ms the third punch kills it and throws it into the air.
        f.villagerFrames(3);
        f.punch(2, 250.0f);
        EXPECT_EQ(0, v.PROPERTY_GET(0));
        EXPECT_TRUE(v.entered(15));
        EXPECT_EQ(13, v.m_nEnemyState);
        // Its awards: two coins and a heart.
        EXPECT_EQ((std::vector<int>{10, 10, 31}), f.w.awards());

        // It flies, falls back onto the floor, lands, blinks and is gone.
        float top = 0.0f;
        for (int i = 0; i < 200 && v.IsActivate(); ++i) {
            f.villagerFrames(1);
            top = std::max(top, v.m_fFlyHeight);
        }
        EXPECT_GT(top, 800.0f);
        EXPECT_TRUE(v.entered(16));
        EXPECT_TRUE(v.entered(19));
        EXPECT_FALSE(v.IsActivate());
        EXPECT_EQ(nullptr, v.m_pPhysicsGeom);
        EXPECT_EQ(1, f.w.play->m_nEnemyDefeated);
        EXPECT_EQ(1, f.w.achievementCounter(0));
        EXPECT_EQ(1, f.w.game->m_pStageResults[0][0]);
        // Nothing more is counted afterwards.
        f.villagerFrames(20);
        EXPECT_EQ(1, f.w.play->m_nEnemyDefeated);
        EXPECT_EQ(1, f.w.achievementCounter(0));
    }
}

} // namespace
