// The spinning attack frame by frame, against an actor it can hit.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "LevelWriter.h"
#include "Memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// A hero steered by the test: keys come from two sets, and the stick reports -1, which leaves the
// direction to the keys. The attack box is fixed, and a clip counts as finished only while
// clipEnded is set.
class SpinHero : public CActor_Hero {
public:
    std::set<int> held, pressed;
    bool clipEnded = false;
    zoz::core::aabbox3df box{-100, 0, -100, 100, 200, 100};

    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    float GetStickAngle() override { return -1.0f; }
    bool IsAnimationEnd() override { return clipEnded; }
    zoz::core::aabbox3df* GetAttackBox() override { return &box; }
    void SetCurrentAnimation(int id, bool) override
    {
        // Starting a clip rewinds both animation clocks and clears clipEnded, so a test that ends
        // one clip has to set the flag again for the clip that follows.
        m_nCurAnimation = id;
        m_nAnimTime = m_nAnimTime2 = 0;
        clipEnded = false;
    }
};

class Victim : public CActorBase {
public:
    // Overlaps the hero's attack box: -50 to 50 in x and z lies within -100 to 100, and the
    // heights from 0 to 200 are common to both.
    zoz::core::aabbox3df body{-50, 0, -50, 50, 300, 50};
    int hits = 0;
    zoz::core::aabbox3df* GetBeAttackBox() override { return &body; }
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    bool BeAttacked(ATTACK_PARAM* a) override
    {
        EXPECT_EQ(4, a->kind);
        ++hits;
        return true;
    }
};

struct SpinWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    SpinHero hero;
    Victim* victim = nullptr; // owned by the actors manager

    // Leaves the hero already spinning out of a run. The frame-rate mode is stored in the manager
    // before the hero updates his constants from it, and the victim joins the actor list only
    // after the level's actors have started loading, with both counters raised for it.
    explicit SpinWorld(bool withVictim, int fpsMode = 0)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = fpsMode;
        fixtures::Bytes bytes = fixtures::LevelWriter().application({}).bytes();
        EXPECT_TRUE(ai->m_pGameObjectManager->LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
        CActorsManager& m = *ai->m_pActorsManager;
        m.StartLoadActorsFromGameObjectManager();
        if (withVictim) {
            victim = new Victim;
            victim->m_bActive = 1;
            m.m_ppActors[m.m_nActorCount++] = victim;
            ++m.m_nTempActorCount;
        }
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        hero.m_fFrameTime = 66.6667f;
        hero.UpdateConstantWithAIFPSMode();
        hero.runSpeed = 100;
        hero.state = HERO_STATE_RUN;
        hero.SetState(HERO_STATE_SPIN, 0);
    }

    void frame(int ms = 66)
    {
        // The clock moves first, so the state code sees a time that includes this frame. The
        // slow-down is counted last, so a hit-stop of 4 already reads 3 when the frame returns.
        hero.m_nAnimTime += ms;
        hero.UpdateControlInfo();
        hero.UpdateState();
        hero.UpdateSlowDown();
    }
};

TEST(HeroSpin, AJumpOnTheFirstFrameLeavesBeforeTheHit)
{
    SpinWorld w(true);
    EXPECT_EQ(100.0f, w.hero.speed);
    EXPECT_EQ(0, w.hero.trailSlot[3]);
    w.hero.pressed = {2};
    w.frame();
    EXPECT_EQ(HERO_STATE_JUMP, w.hero.state);
    EXPECT_EQ(0, w.victim->hits);
    EXPECT_EQ(-1, w.hero.trailSlot[3]);
}

TEST(HeroSpin, EveryFrameHitsAndTheFinishingSpinNeedsTheHitStop)
{
    for (bool withVictim : {false, true}) {
        SCOPED_TRACE(withVictim);
        SpinWorld w(withVictim);
        w.frame();
        // The hit-stop of 4 frames has counted one down.
        EXPECT_EQ(withVictim ? 3 : 0, w.hero.slowDownFrames);
        w.hero.pressed = {1};
        w.frame();
        w.hero.pressed = {};
        // The press is accepted only where the previous frame's hit left the hit-stop running.
        // With nobody hit, comboIndex stays 0.
        EXPECT_EQ(withVictim ? 2 : 0, w.hero.comboIndex);
        if (withVictim) {
            EXPECT_EQ(2, w.victim->hits) << "every spin frame hits again";
        }
        // Ordered early, the finishing spin waits for 866.67 ms of the spin.
        w.hero.m_nAnimTime = 800;
        // 800 + 66 = 866 falls just short of 866.67, and one more millisecond gives 867, so the
        // switch to sub-state 1 must happen between these two frames.
        w.frame(66);
        EXPECT_EQ(0, w.hero.subState);
        w.frame(1);
        EXPECT_EQ(withVictim ? 1 : 0, w.hero.subState);
        EXPECT_EQ(withVictim ? 34 : 25, w.hero.m_nCurAnimation);
    }
}

TEST(HeroSpin, SlowingDiffersByFrameRate)
{
    // The start times are written 66 ms early because frame() adds that before the state runs.
    // Mode 1 slows from 800 ms and takes off 8; mode 0 still holds at 933 ms and takes off 5 at
    // 934.
    struct Case {
        int mode;
        int animTime;
        float speedAfter;
    } cases[] = {
        {1, 799 - 66, 100}, {1, 800 - 66, 92}, {0, 933 - 66, 100}, {0, 934 - 66, 95},
    };
    for (const Case& c : cases) {
        SpinWorld w(false, c.mode);
        w.hero.speed = 100;
        w.hero.m_nAnimTime = c.animTime;
        w.frame();
        EXPECT_EQ(c.speedAfter, w.hero.speed) << c.mode << " " << c.animTime;
    }
}

TEST(HeroSpin, RunsOutIntoARunOrEndsWaiting)
{
    for (bool direction : {false, true}) {
        SCOPED_TRACE(direction);
        SpinWorld w(false);
        w.hero.held = direction ? std::set<int>{10} : std::set<int>{};
        w.hero.m_nAnimTime = 800;
        // Adding no time keeps the clock at 800, where a held direction moves the spin on to
        // sub-state 2. Without one it stays in sub-state 0 until the clip ends.
        w.frame(0);
        EXPECT_EQ(direction ? 2 : 0, w.hero.subState);
        w.hero.clipEnded = true;
        w.frame();
        EXPECT_EQ(direction ? HERO_STATE_RUN : HERO_STATE_WAIT, w.hero.state);
    }
}

TEST(HeroSpin, AfterAHipAttackTheHeroStandsOrRunsUp)
{
    for (bool direction : {false, true}) {
        SCOPED_TRACE(direction);
        SpinWorld w(false);
        // SetState must see the hip attack as the state being left, which is what selects
        // sub-state 3. Clip 47 is then put in by hand to show that the next frame leaves it
        // running.
        w.hero.state = HERO_STATE_HIPATTACK;
        w.hero.SetState(HERO_STATE_SPIN, 1);
        w.hero.m_nCurAnimation = 47;
        EXPECT_EQ(3, w.hero.subState);
        w.hero.held = direction ? std::set<int>{10} : std::set<int>{};
        w.frame();
        EXPECT_EQ(47, w.hero.m_nCurAnimation);
        w.hero.clipEnded = true;
        w.frame();
        EXPECT_EQ(direction ? 55 : 54, w.hero.m_nCurAnimation);
        w.frame();
        EXPECT_EQ(direction ? 100.0f : 0.0f, w.hero.speed);
        // The change to clip 54 or 55 cleared the flag, so the second clip has to be ended
        // separately.
        w.hero.clipEnded = true;
        w.frame();
        EXPECT_EQ(direction ? HERO_STATE_RUN : HERO_STATE_WAIT, w.hero.state);
    }
}

} // namespace
