// Hops off hurting ground, the carried-weapon states and the debug mode.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CTavrixPhysics.h"
#include "LevelWriter.h"
#include "Memory.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// Replaces the hero's inputs and leaves its state logic alone: key queries answer from the two
// sets, the clip's end from a flag, and the collision world and attack box from fields a test
// fills. A test steers the hero by editing these fields between frames.
class HurtHero : public CActor_Hero {
public:
    std::set<int> held, pressed;
    bool clipEnded = false;
    // Stays null except in the debug mode test, which loads a mesh and points it there; the other
    // tests run their states without a collision world.
    CTavrixPhysics* world = nullptr;
    zoz::core::aabbox3df box{-100, 0, -100, 100, 200, 100};
    bool giveBox = false;
    std::vector<int> animations;

    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    // With the stick fixed at -1, the directions in these tests come from the held keys.
    float GetStickAngle() override { return -1.0f; }
    bool IsAnimationEnd() override { return clipEnded; }
    CTavrixPhysics* GetCollisionWorld() override { return world; }
    zoz::core::aabbox3df* GetAttackBox() override { return giveBox ? &box : nullptr; }
    void SetCurrentAnimation(int id, bool) override
    {
        // No clip plays. The clip time restarts by hand, and whether the clip has ended stays up
        // to clipEnded.
        animations.push_back(id);
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
};

// Serves as the actor under a hop and as the target of a carried weapon. It keeps the kind of each
// attack it takes, so a test can check both the number and the kind of hits. Its fixed box
// overlaps the hero's attack box: along X, -50 to 50 lies inside -100 to 100.
class Landing : public CActorBase {
public:
    bool enemy = true, attackable = true;
    std::vector<int> kinds;
    zoz::core::aabbox3df body{-50, 0, -50, 50, 300, 50};
    bool IsEnemy() override { return enemy; }
    bool IsAttackAble(ATTACKTER_TYPE) override { return attackable; }
    zoz::core::aabbox3df* GetBeAttackBox() override { return &body; }
    bool BeAttacked(ATTACK_PARAM* a) override
    {
        kinds.push_back(a->kind);
        return true;
    }
};

// Members are destroyed in reverse order, so the hero goes before the physics world and the game
// that its pointers lead to. Keep the game first and the hero last.
struct HurtWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    CTavrixPhysics world{nullptr};
    HurtHero hero;

    explicit HurtWorld(int fpsMode = 0)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        // Written before UpdateConstantWithAIFPSMode runs, so that the hero's constants can follow
        // the mode.
        ai->m_nAIFPSMode = fpsMode;
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        hero.m_fFrameTime = 66.6667f;
        hero.UpdateConstantWithAIFPSMode();
        // The speeds are written after the constants are updated, so the tests start from these
        // numbers whatever that call stored.
        hero.runSpeed = 100;
        hero.airSpeed = 100;
        hero.hurtPushSpeed = 40;
    }

    // Runs one step by hand: clip time first, then input, then the state that reacts to both. An
    // animation started in the previous frame is therefore seen at 66 here.
    void frame()
    {
        hero.m_nAnimTime += 66;
        hero.UpdateControlInfo();
        hero.UpdateState();
    }
};

TEST(HeroHurt, HotFeetEndWithAShortInvulnerability)
{
    for (int mode : {0, 1}) {
        HurtWorld w(mode);
        w.hero.state = HERO_STATE_RUN;
        w.hero.SetState(HERO_STATE_HURTFEET);
        // No frame has run yet: entering the state takes the 10 off the 100 by itself.
        EXPECT_EQ(90, w.hero.m_nLife);
        w.hero.held = {10};
        w.frame();
        EXPECT_EQ(100.0f, w.hero.speed) << "a pad direction hops at running speed";
        w.hero.clipEnded = true;
        w.frame();
        EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
        // 16 or 32 frames, of which the frame's own count has taken one.
        EXPECT_EQ(mode == 1 ? 31 : 15, w.hero.invulnerableFrames);
    }
}

TEST(HeroHurt, TheBurningSeatHopLandsByWhatIsUnderIt)
{
    // The actor is looked at before the ground. An active enemy bounces the hero even when it
    // cannot be attacked, but then takes no hit. Another actor gives Wait although groundKind is
    // 1, and that same groundKind without an actor gives Slide.
    struct Case {
        const char* name;
        bool actor, active, enemy, attackable;
        int groundKind;
        int state;
        std::vector<int> stomps;
    } cases[] = {
        {"attackable enemy", true, true, true, true, 0, HERO_STATE_JUMP, {3}},
        {"guarding enemy", true, true, true, false, 0, HERO_STATE_JUMP, {}},
        {"inactive enemy on a slope", true, false, true, true, 1, HERO_STATE_WAIT, {}},
        {"a crate on a slope", true, true, false, true, 1, HERO_STATE_WAIT, {}},
        {"plain ground", false, false, false, false, 0, HERO_STATE_WAIT, {}},
        {"a slope", false, false, false, false, 1, HERO_STATE_SLIDE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HurtWorld w;
        Landing under;
        under.m_bActive = c.active ? 1 : 0;
        under.enemy = c.enemy;
        under.attackable = c.attackable;
        w.hero.state = HERO_STATE_RUN;
        w.hero.SetState(HERO_STATE_HURTHIP, 0, 1);
        w.hero.groundKind = c.groundKind;
        w.hero.groundActor = c.actor ? &under : nullptr;
        float lowest = 0;
        // clipEnded stays false, so the hop has to end without a finished clip. The limit of 60
        // turns a hop that never lands into a failed state check instead of an endless loop.
        for (int i = 0; i < 60 && w.hero.state == HERO_STATE_HURTHIP; ++i) {
            w.frame();
            lowest = std::min(lowest, w.hero.verticalSpeed);
        }
        EXPECT_EQ(c.state, w.hero.state);
        EXPECT_EQ(c.stomps, under.kinds);
        // The fall speed has a floor: the hop may not sink faster than 190.
        EXPECT_GE(lowest, -190.0f);
        if (c.state == HERO_STATE_JUMP) {
            EXPECT_EQ(1, w.hero.jumpBounce);
        }
    }
}

TEST(HeroHurt, DebugModeFliesThroughWallsAndLeavesOnItsKey)
{
    fixtures::PhysMesh stage;
    stage.floor(-3000, -3000, 3000, 3000, 0);
    // An upright wall across the way at x 50, 200 high, which a flight from x 0 to x 300 has to
    // cross.
    stage.quad({50, 0, -3000}, {50, 0, 3000}, {50, 200, 3000}, {50, 200, -3000});
    HurtWorld w;
    const fixtures::Bytes bytes = fixtures::PhysicsFile({stage}, {}).bytes();
    ASSERT_EQ(0, w.world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
    w.hero.world = &w.world;
    w.hero.state = HERO_STATE_WAIT;
    w.hero.pressed = {22};
    // The mode is entered through the hero's whole Update; the flight and the exit below run
    // through frame().
    w.hero.Update();
    ASSERT_EQ(HERO_STATE_DEBUGMODE, w.hero.state);
    w.hero.pressed = {};
    w.hero.held = {12, 2}; // right (a quarter turn) and up
    w.frame();
    EXPECT_NEAR(300, w.hero.m_vPosition.X, 0.01) << "through the wall at x 50";
    EXPECT_EQ(0x4000, w.hero.m_nRotY);
    // The flight's height is kept in bodyHeight while m_vPosition.Y stays on the ground;
    // curPosition.Y is the sum, 0 + 100.
    EXPECT_EQ(100.0f, w.hero.bodyHeight);
    EXPECT_EQ(0.0f, w.hero.m_vPosition.Y);
    EXPECT_EQ(100.0f, w.hero.curPosition.Y);
    w.hero.held = {};
    w.hero.pressed = {22};
    const size_t animations = w.hero.animations.size();
    w.frame();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
    EXPECT_EQ(animations, w.hero.animations.size()) << "left without the entry of Wait";
    // Leaving does not clear the flight's speed either, since the entry of Wait was skipped.
    EXPECT_EQ(300.0f, w.hero.speed);
}

TEST(HeroHurt, CarriedWeapons)
{
    HurtWorld w;
    fixtures::Bytes level = fixtures::LevelWriter().application({}).bytes();
    ASSERT_TRUE(w.ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
    CActorsManager& m = *w.ai->m_pActorsManager;
    m.StartLoadActorsFromGameObjectManager();
    Landing* victim = new Landing;
    victim->m_bActive = 1;
    // Appended by hand after the level load has set up the list; both counters have to grow with
    // it.
    m.m_ppActors[m.m_nActorCount++] = victim;
    ++m.m_nTempActorCount;
    CActorBase weapon;
    weapon.m_nType = 133;
    w.hero.heldWeapon = &weapon;
    w.hero.giveBox = true;

    w.hero.state = HERO_STATE_WAITWITHWEAPON;
    w.hero.held = {1};
    w.frame();
    EXPECT_EQ(HERO_STATE_WEAPONATTACK, w.hero.state);
    w.frame();
    w.frame();
    // Three frames have run since the key went down, so the frame that starts the attack already
    // hits.
    EXPECT_EQ(3u, victim->kinds.size()) << "the weapon hits on every frame";
    w.hero.held = {};
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(HERO_STATE_WAITWITHWEAPON, w.hero.state);

    // By the pad toward the back: turning on the spot first.
    w.hero.clipEnded = false;
    w.hero.moveHeading = 0;
    w.hero.held = {13};
    w.frame();
    EXPECT_EQ(HERO_STATE_RUNWITHWEAPON, w.hero.state);
    EXPECT_EQ(0.0f, w.hero.speed);
    w.hero.held = {10};
    w.frame();
    EXPECT_EQ(100.0f, w.hero.speed);
    w.hero.held = {};
    w.frame();
    EXPECT_EQ(HERO_STATE_WAITWITHWEAPON, w.hero.state);
}

TEST(HeroHurt, TheShacklesSwingByTheirStateAndAThrowLetsGoOfThem)
{
    struct Case {
        const char* name;
        int chainState;
        int animation; // the hero's animation before the frame
        bool clipEnded;
        int nextAnimation; // -1: the next state's entry chooses
        int nextState;
        int chainAfter;
        bool stillHeld;
    } cases[] = {
        {"swinging starts the swing", 4, 0, false, 169, HERO_STATE_WEAPONATTACK, 4, true},
        {"a swing goes on", 4, 169, false, 169, HERO_STATE_WEAPONATTACK, 4, true},
        {"the swing ends after a throw", 7, 169, true, -1, HERO_STATE_WAIT, 8, false},
        {"the swing ends with them kept", 1, 169, true, -1, HERO_STATE_WAITWITHWEAPON, 1, true},
        {"the swing ends in another state", 2, 169, true, 169, HERO_STATE_WEAPONATTACK, 2, true},
        {"another clip ends", 7, 0, true, 0, HERO_STATE_WEAPONATTACK, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HurtWorld w;
        CActor_WeaponChain chain;
        chain.m_nType = 213;
        chain.m_nState = c.chainState;
        w.hero.heldWeapon = &chain;
        // Assigning the state skips its entry, so the chain's state and the hero's animation are
        // exactly those of the case when the frame runs.
        w.hero.state = HERO_STATE_WEAPONATTACK;
        w.hero.m_nCurAnimation = c.animation;
        w.hero.clipEnded = c.clipEnded;
        w.frame();
        if (c.nextAnimation >= 0) {
            EXPECT_EQ(c.nextAnimation, w.hero.m_nCurAnimation);
        }
        EXPECT_EQ(c.nextState, w.hero.state);
        EXPECT_EQ(c.chainAfter, chain.m_nState);
        EXPECT_EQ(c.stillHeld ? &chain : nullptr, w.hero.heldWeapon);
        // The chain is destroyed before the hero, being declared after it, so the hero must not
        // keep pointing at it.
        w.hero.heldWeapon = nullptr;
    }
}

} // namespace
