// The hero's trails, dust, key effect, roar blast timing, and footstep and
// landing sounds by surface, heard through the real sound manager.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "ITimelineController.h"
#include "Memory.h"
#include "PellixIphone.h"
#include "PellixSoundManager.h"
#include "SFX_3DSprite.h"
#include "SFX_TrailSceneNode.h"
#include "SoundProbe.h"

#include "SFX_AmbientParticles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using testsupport::SoundProbe;

namespace {

// A clip controller with a fixed clip length.
class ClipTimeline : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32) override {}
    void setClip(const char*) override {}
    // Reports that no clip goes by that name, so a lookup by name gets -1 here.
    zoz::s32 getClipIndex(const char*) const override { return -1; }
    zoz::s32 getCurrentClipEnd() const override { return length; }
    // Public so that a test can set the loop length itself; the footstep tests use 1000 and 50.
    int length = 1000;
};

// Switching animation records the id and rewinds the time without touching the timeline, so a test
// steers the hero through plain fields.
class EffectsHero : public CActor_Hero {
public:
    void SetCurrentAnimation(int id, bool) override
    {
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
};

struct EffectsWorld {
    // Declared before the hero, so it is destroyed after it and the hero's game pointer stays
    // valid for the hero's whole life.
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    // Held by a raw pointer because its lifetime is counted: the destructor gives the reference
    // back with drop(), not delete.
    ClipTimeline* timeline = new ClipTimeline;
    EffectsHero hero;

    explicit EffectsWorld(int fpsMode = 0)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        // Set before the hero's UpdateConstantWithAIFPSMode() call below, so the chosen mode is in
        // place by then.
        ai->m_nAIFPSMode = fpsMode;
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_fFrameTime = 66.6667f;
        hero.m_pTimeline = timeline;
        hero.UpdateConstantWithAIFPSMode();
    }
    ~EffectsWorld()
    {
        // The hero member is destroyed after this body has run, so its pointer is cleared before
        // the timeline is released.
        hero.m_pTimeline = nullptr;
        timeline->drop();
    }
    // One frame of the clip: the time moves on, then the effects run.
    void frame(int ms = 66)
    {
        // Moves the clip time alone. m_fFrameTime stays as the test set it, so frame(500) is a
        // long step of the clip but not a longer frame time.
        hero.m_nAnimTime += ms;
        hero.UpdateTrailEffect();
        hero.AddSmokeEffect();
        hero.UpdateEffect();
    }
};

// An effects manager whose trail pool holds trails the test owns.
struct TrailPool {
    CSpecialFXManager fx;
    std::vector<std::unique_ptr<CSfxTrailSceneNode>> trails;
    explicit TrailPool(CGame* game) : fx(game)
    {
        // The loop takes a reference to the array entry, so the assignment below fills the
        // manager's own pool.
        for (CSfxTrailSceneNode*& slot : fx.m_pTrails) {
            trails.emplace_back(new CSfxTrailSceneNode(nullptr, nullptr, -1));
            slot = trails.back().get();
        }
    }
    ~TrailPool()
    {
        // The trails vector is destroyed before fx, being declared after it. Emptying the slots
        // first leaves the manager no pointers to deleted trails.
        for (CSfxTrailSceneNode*& slot : fx.m_pTrails)
            slot = nullptr;
    }
};

TEST(HeroEffects, PunchTrailsStartAndEndByAnimationTime)
{
    struct Case {
        int slot;
        bool right;
        // Clip times in ms, both inclusive: slot 2 has no trail at 243, has one at 244 and has
        // lost it at 480.
        int start, end;
    } cases[] = {{0, true, 0, 400}, {1, false, 0, 400}, {2, true, 244, 480}, {3, true, 61, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EffectsWorld w;
        TrailPool pool(w.game.get());
        w.game->m_pSFXManager = &pool.fx;
        w.hero.state = c.slot == 3 ? HERO_STATE_SPIN : HERO_STATE_HIT;
        // Zero arms a slot and -1 marks it idle, so the trail waits in the armed state for its
        // start time.
        w.hero.trailSlot[c.slot] = 0;
        // The spin arms slots 3 and 4 together, and both must be back at -1 when it ends.
        if (c.slot == 3)
            w.hero.trailSlot[4] = 0;
        // A reference to the hero's own pointer, so the checks below see it change from null to a
        // trail and back.
        CSfxTrailSceneNode* const& trail = c.right ? w.hero.trailNodeR : w.hero.trailNodeL;
        w.hero.m_nAnimTime = c.start - 1;
        // Called directly rather than through frame(), which would move the time on to the start.
        w.hero.UpdateTrailEffect();
        EXPECT_EQ(nullptr, trail) << "not before its start";
        w.frame(1);
        ASSERT_NE(nullptr, trail);
        // Kept apart because the hero forgets the trail when it ends, while the pool still owns it
        // and its fade can be checked.
        CSfxTrailSceneNode* started = trail;
        EXPECT_TRUE(started->m_bActive);
        // Jumps to one ms before the end, so the next frame(1) lands exactly on it, as 479 + 1 =
        // 480 for slot 2.
        w.hero.m_nAnimTime = c.end - 1;
        w.frame(1);
        EXPECT_EQ(nullptr, trail);
        EXPECT_TRUE(started->m_bFadeOut) << "the ribbon is told to finish";
        EXPECT_EQ(-1, w.hero.trailSlot[c.slot]);
        if (c.slot == 3) {
            EXPECT_EQ(-1, w.hero.trailSlot[4]);
        }
        // The pool is declared after the world and so dies first; the game must not keep a pointer
        // to its manager.
        w.game->m_pSFXManager = nullptr;
    }
}

TEST(HeroEffects, AStateThatEndsTrailsCutsAPunchShort)
{
    EffectsWorld w;
    TrailPool pool(w.game.get());
    w.game->m_pSFXManager = &pool.fx;
    w.hero.state = HERO_STATE_HIT;
    w.hero.trailSlot[0] = 0;
    // The first frame adds 66 and lands on 0, the start time of slot 0.
    w.hero.m_nAnimTime = -66;
    w.frame();
    CSfxTrailSceneNode* trail = w.hero.trailNodeR;
    ASSERT_NE(nullptr, trail);
    w.frame();
    EXPECT_EQ(trail, w.hero.trailNodeR) << "a live trail is not started again";
    // The next frame is at 132 ms, far short of the punch's normal end at 400, so the change of
    // state is what ends the trail.
    w.hero.state = HERO_STATE_JUMP;
    w.frame();
    EXPECT_EQ(nullptr, w.hero.trailNodeR);
    EXPECT_TRUE(trail->m_bFadeOut);
    EXPECT_EQ(std::vector<int>(6, -1), std::vector<int>(w.hero.trailSlot, w.hero.trailSlot + 6));
    w.game->m_pSFXManager = nullptr;
}

TEST(HeroEffects, TheAirSpinTrailLastsFourteenUpdatesWhateverTheClip)
{
    EffectsWorld w;
    TrailPool pool(w.game.get());
    w.game->m_pSFXManager = &pool.fx;
    w.hero.state = HERO_STATE_HIPATTACK;
    w.hero.trailSlot[5] = 0;
    // Steps of 500 ms run past the 1000 ms clip within a few updates, which shows that this trail
    // counts updates and not clip time.
    w.frame(500);
    CSfxTrailSceneNode* trail = w.hero.trailNodeR;
    ASSERT_NE(nullptr, trail);
    int updates = 1;
    // The limit of 40 ends the loop if the trail never does, so a failure shows up as a wrong
    // count and not as a hang.
    while (w.hero.trailNodeR && updates < 40) {
        w.frame(500);
        ++updates;
    }
    EXPECT_EQ(15, updates) << "started on the 1st update, ended on the 15th";
    EXPECT_TRUE(trail->m_bFadeOut);
    EXPECT_EQ(-1, w.hero.trailSlot[5]);
    w.game->m_pSFXManager = nullptr;
}

TEST(HeroEffects, FootDustStartsAboveTheThresholdAndLastsUntilAStop)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        EffectsWorld w(mode);
        const float threshold = mode == 1 ? 40.0f : 85.0f;
        // Mode 1 has twice the frame count of mode 0 and a lower threshold.
        const int every = mode == 1 ? 12 : 6;
        w.hero.state = HERO_STATE_RUN;
        w.hero.speed = threshold - 1;
        // Twenty frames are longer than one puff period in either mode, 7 or 13 frames, so dust
        // that had started would have time to show.
        for (int i = 0; i < 20; ++i)
            w.frame();
        EXPECT_EQ(0, w.hero.dustFrames) << "below the threshold nothing starts";
        EXPECT_EQ(0, w.hero.footDustRunning);
        // The threshold itself is enough: in mode 0 a speed of 84 starts nothing and 85 does.
        w.hero.speed = threshold;
        int puffs = 0;
        unsigned char side = w.hero.footDustSide;
        // 21 frames in mode 0 and 39 in mode 1. Puffs are counted by the side flipping, since they
        // alternate between the feet.
        for (int i = 0; i < 3 * (every + 1); ++i) {
            w.frame();
            if (w.hero.footDustSide != side) {
                ++puffs;
                side = w.hero.footDustSide;
            }
        }
        EXPECT_EQ(2, puffs) << "a puff on every foot after the frame count";
        w.hero.speed = 1; // slow, but still moving: the dust goes on
        puffs = 0;
        for (int i = 0; i < 2 * (every + 1); ++i) {
            w.frame();
            if (w.hero.footDustSide != side) {
                ++puffs;
                side = w.hero.footDustSide;
            }
        }
        EXPECT_EQ(2, puffs);
        w.hero.speed = 0;
        w.frame();
        EXPECT_EQ(0, w.hero.footDustRunning);
        EXPECT_EQ(0, w.hero.dustFrames);
    }
}

TEST(HeroEffects, PunchDustBecomesALandingPuff)
{
    EffectsWorld w;
    w.hero.punchSmokeState = 0;
    w.hero.punchSmokeStart = 12000;
    // The start value and the clip time are added and compared with 12799: 12000 + 799 is not past
    // it, 12000 + 800 is.
    w.hero.m_nAnimTime = 799;
    w.hero.AddSmokeEffect();
    EXPECT_EQ(0, w.hero.punchSmokeState) << "12799 is not yet past 12799";
    // Set again so that the sum is known whatever the first call did to the field.
    w.hero.punchSmokeStart = 12000;
    w.hero.m_nAnimTime = 800;
    w.hero.AddSmokeEffect();
    EXPECT_EQ(-1, w.hero.punchSmokeState);
    EXPECT_EQ(8666, w.hero.punchSmokeStart);
    EXPECT_EQ(0, w.hero.landingSmoke[0]) << "requested and played in the same frame";
}

TEST(HeroEffects, TheKeyEffectShowsForOneSecondAndIsNotRestarted)
{
    EffectsWorld w;
    w.hero.StartKeyEffect();
    EXPECT_EQ(1, w.hero.keyEffectOn);
    EXPECT_FALSE(w.hero.keyEffect->bFree);
    // The timer advances by the frame time, not by the 66 ms that frame() adds to the clip: 1,
    // 401, 801, and then 1201 is past one second and resets it to 0.
    w.hero.m_fFrameTime = 400;
    w.frame();
    EXPECT_EQ(401, w.hero.keyEffectOn);
    w.hero.StartKeyEffect();
    EXPECT_EQ(401, w.hero.keyEffectOn) << "a second key does not restart the timer";
    w.frame();
    w.frame();
    EXPECT_EQ(0, w.hero.keyEffectOn);
    w.hero.StartKeyEffect();
    EXPECT_EQ(1, w.hero.keyEffectOn) << "after it ended a key shows it again";
}

TEST(HeroEffects, TheRoarBlastComesOnTheSixthFrame)
{
    EffectsWorld w;
    // Zero starts the count. It goes up by one a frame to 5, and the sixth frame returns it to the
    // idle -1.
    w.hero.roarSlot = 0;
    for (int i = 0; i < 5; ++i) {
        w.frame();
        EXPECT_EQ(i + 1, w.hero.roarSlot);
    }
    w.frame();
    EXPECT_EQ(-1, w.hero.roarSlot);
}

TEST(HeroEffects, TheGiftRingStartsFromTheHero)
{
    EffectsWorld w;
    w.hero.InitGiftEffect();
    ASSERT_NE(nullptr, w.hero.giftCircle);
    ASSERT_NE(nullptr, w.hero.roarEffect);
    w.hero.StartGiftCircleEffect(1);
    ASSERT_TRUE(w.hero.giftCircle->IsRunning());
    // The argument given to StartGiftCircleEffect() arrives as the texture flag of the ring's
    // sparkle.
    EXPECT_EQ(1, w.hero.giftCircle->m_pSparkle->m_nTextureFlag);
}

// The sound manager over the real engine, with the footstep and landing
// sounds written where it reads them.
class HeroSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd = std::filesystem::current_path();
        // A writable array, because mkdtemp puts the generated name in place of the X's.
        char pattern[] = "/tmp/thorsk_herosound_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        // The sound files are written and looked up relative to the working directory, so the move
        // comes before both writeSound() and Init().
        std::filesystem::current_path(dir);
        SoundProbe::reset();
        for (int id = 239; id <= 268; ++id)
            SoundProbe::writeSound(SOUND_FILE_NAMES[id]);
        sound.reset(new CPellixManager);
        sound->m_bSoundEnabled = true;
        sound->Init();
    }
    void TearDown() override
    {
        // The manager goes before the engine it runs on, and the old directory is restored before
        // the temporary one is deleted.
        sound.reset();
        pellix::PellixIphone::DestroyPellixEngine();
        std::filesystem::current_path(oldCwd);
        std::filesystem::remove_all(dir);
    }
    // The footstep and landing sounds now playing.
    std::vector<int> playing()
    {
        std::vector<int> ids;
        for (int id = 239; id <= 268; ++id) {
            if (sound->IsSoundPlaying(id))
                ids.push_back(id);
            // Stopping the sounds makes this a read that clears: a second call reports just what
            // has started since the first.
            sound->StopSound(id, true, 0.0f);
        }
        return ids;
    }

    std::unique_ptr<CPellixManager> sound;
    std::filesystem::path oldCwd, dir;
};

TEST_F(HeroSoundTest, LandingSoundBySurface)
{
    struct Case {
        const char* name;
        // An actor underfoot outranks the ground kind: type 171 over kind 3 gives the stone sound
        // 265, not water's 267, and type 50 over kind 9 gives 264, not 265.
        int actorType; // -1: the level itself
        int groundKind;
        int sound;
    } cases[] = {
        {"grass", -1, 0, 264},       {"dirt", -1, 8, 263},          {"stone", -1, 9, 265},
        {"swamp", -1, 10, 266},      {"water", -1, 3, 267},         {"wood", -1, 11, 268},
        {"a crate", 7, 0, 268},      {"a stone block on water", 171, 3, 265},
        {"another actor", 50, 9, 264},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectsWorld w;
        CActorBase under;
        under.m_nType = c.actorType;
        w.hero.groundActor = c.actorType >= 0 ? &under : nullptr;
        w.hero.groundKind = c.groundKind;
        w.hero.PlayLandSound();
        // Compares the whole list, so a second sound from the range played alongside the right one
        // fails too.
        EXPECT_EQ(std::vector<int>{c.sound}, playing());
    }
}

TEST_F(HeroSoundTest, FootstepsAtTheirPhasesOfEachLoop)
{
    struct Case {
        const char* name;
        int animation;
        int groundKind;
        int first, second;
    } cases[] = {
        {"walking on wood", 46, 11, 249, 250},
        {"running on wood", 1, 11, 261, 262},
        {"dashing on stone", 2, 9, 255, 256},
        {"running with a weapon in water", 74, 3, 259, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectsWorld w;
        w.timeline->length = 1000;
        w.hero.m_nCurAnimation = c.animation;
        w.hero.groundKind = c.groundKind;
        // Two loops: the first step after 99 ms, the second at 600 ms.
        for (int loop = 0; loop < 2; ++loop) {
            // The clip time keeps growing across loops, so the second pass checks 1099, 1100,
            // 1599, 1600 and 1900.
            const int base = loop * 1000;
            // In the second loop this also shows that starting a new loop makes no sound by
            // itself.
            w.hero.m_nAnimTime = base + 99;
            w.hero.UpdateFootSound();
            EXPECT_TRUE(playing().empty());
            w.hero.m_nAnimTime = base + 100;
            w.hero.UpdateFootSound();
            EXPECT_EQ(std::vector<int>{c.first}, playing());
            w.hero.m_nAnimTime = base + 599;
            w.hero.UpdateFootSound();
            EXPECT_TRUE(playing().empty());
            w.hero.m_nAnimTime = base + 600;
            w.hero.UpdateFootSound();
            EXPECT_EQ(std::vector<int>{c.second}, playing());
            w.hero.m_nAnimTime = base + 900;
            w.hero.UpdateFootSound();
            EXPECT_TRUE(playing().empty()) << "each step once a loop";
        }
    }
    EffectsWorld w;
    w.hero.m_nCurAnimation = 0;
    // Past the 100 ms mark of the first step, so the silence comes from the animation and not from
    // the time.
    w.hero.m_nAnimTime = 150;
    w.hero.UpdateFootSound();
    EXPECT_TRUE(playing().empty()) << "standing makes no steps";
}

TEST_F(HeroSoundTest, ASkippedLoopStillClearsTheSteps)
{
    EffectsWorld w;
    w.timeline->length = 50;
    w.hero.m_nCurAnimation = 1;
    w.hero.m_nAnimTime = 0;
    // Marks both steps as already played, as they would be late in a loop.
    w.hero.footStep1 = w.hero.footStep2 = 1;
    w.hero.m_nAnimTime = 3 * 50 + 10; // loops 1 and 2 skipped over
    w.hero.UpdateFootSound();
    // 160 / 50 gives 3, so the loop number moves by more than one in a single call and the step
    // mark must still be cleared.
    EXPECT_EQ(3, w.hero.footLoop);
    EXPECT_EQ(0, w.hero.footStep1);
}

} // namespace
