// Plays the built game headless with the input scripts kept beside this
// test (in bosses/): from the title through the level chooser's stage grid
// (the developer mode switched on in the information menu) into the two
// boss stages of the sample bundle.
//
// In stage 20 the hero throws stones at the dragon from behind the pillars
// until it is beaten: the log must show its phases' events in their order
// and his picks and throws; the screenshots must show the pillars, the
// stones at his feet and the dragon come down close. In a second run he
// stands in the open until its fire kills him: he must come back where he
// started and the dragon, restored from the checkpoint's status save, must
// fight on in the air from its home with its fire put out (on this stage it
// comes back in its air phase); the screenshots must show its lava balls.
//
// In stage 12 the hero punches the princess through her tired spells and
// hides behind the stone block from her afterimages until she is gone: the
// log must show her series, her four lost bouts, her end and a hero who
// never dies nor is hurt by an afterimage; the screenshots must show her,
// her afterimages and the hearts behind the block, and neither her nor a
// heart at the end. In a second run he stands until she kills him: he must
// come back where he started and she, restored from the status save her
// waking made, must start her bout over. Every file the game opened must be
// in the bundle.

#include "DragonStage.h"
#include "EndToEndSupport.h"
#include "MadeInPlay.h"
#include "PrincessStage.h"
#include "SampleBosses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace bossesrun {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using D = fixtures::DragonStageLayout;
using P = fixtures::PrincessStageLayout;
using C = fixtures::SampleBossColours;

constexpr int kShotEvery = 10;

/// The hero's states the scripts go through.
enum { WAIT = 1, DIE = 13, HURT = 15, PICK_WEAPON = 23, WEAPON_ATTACK = 25, HURT_HIP = 41 };
/// The dragon's: waiting in the air; its phases.
enum { GROUND_HURT = 6, FLY_WAIT = 15, FLY_HURT = 16, PHASE_AIR = 0, PHASE_BEATEN = 4 };
/// The princess's.
enum { WAIT_PRINCESS = 0, LEAP = 5, CHARGE = 8, GROUND_POUND = 9, TIRED = 10, HURT_PRINCESS = 12, EMIT = 13, DASH = 14, DYING = 16,
       GONE = 19 };

/// A state change of a boss in a verbose log: its state, its phase (the
/// dragon's) or lost bouts (the princess's), where, and at which game frame.
struct BossStep {
    int state, stage;
    float x, y, z;
    int frame;
};

/// The dragon's state changes and the level events it runs, in order.
struct DragonLog {
    std::vector<BossStep> steps;
    std::vector<int> events, eventFrames;
};

DragonLog dragonLog(const std::string& log)
{
    DragonLog d;
    const std::regex line("game frame ([0-9]+)|dragon state ([0-9]+) phase ([0-9]+) life -?[0-9]+ at (-?[0-9]+) "
                          "(-?[0-9]+) (-?[0-9]+)|dragon event ([0-9]+)");
    int frame = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            frame = std::stoi(m[1]);
        } else if (m[2].matched) {
            d.steps.push_back({std::stoi(m[2]), std::stoi(m[3]), std::stof(m[4]), std::stof(m[5]), std::stof(m[6]),
                               frame});
        } else {
            d.events.push_back(std::stoi(m[7]));
            d.eventFrames.push_back(frame);
        }
    }
    return d;
}

std::vector<BossStep> princessSteps(const std::string& log)
{
    std::vector<BossStep> steps;
    const std::regex line("game frame ([0-9]+)|princess state ([0-9]+) bouts ([0-9]+) at (-?[0-9]+) (-?[0-9]+) "
                          "(-?[0-9]+)");
    int frame = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched)
            frame = std::stoi(m[1]);
        else
            steps.push_back({std::stoi(m[2]), std::stoi(m[3]), std::stof(m[4]), std::stof(m[5]), std::stof(m[6]),
                             frame});
    }
    return steps;
}

using e2e::like;

bool dragonRed(const Rgb& c) { return like(c, C::DRAGON, 16); }
bool pillar(const Rgb& c) { return like(c, C::PILLAR, 12); }
bool stone(const Rgb& c) { return like(c, C::STONE, 12); }
/// The lava balls' bright orange (the hero's own orange is darker).
bool lava(const Rgb& c) { return c.r > 230 && c.g > 90 && c.g < 150 && c.b < 60; }
bool princess(const Rgb& c) { return like(c, C::PRINCESS, 14); }
/// The afterimages' pink, half see-through over the floor.
bool afterimage(const Rgb& c) { return like(c, {231, 134, 222, 255}, 14); }
/// The hearts' colour (the HUD's are kept out of where it is looked for).
bool heart(const Rgb& c) { return like(c, {235, 40, 110, 255}, 14); }

/// The two stages' floor chequers, as the screen shows them.
bool dragonFloor(const Rgb& c) { return like(c, {90, 81, 66, 255}, 4) || like(c, {123, 101, 82, 255}, 4); }
bool princessFloor(const Rgb& c) { return like(c, {198, 174, 214, 255}, 4) || like(c, {173, 150, 189, 255}, 4); }

/// Out of the HUD's corners: the scene between the top bar and the buttons.
template <class Test> int inScene(const Picture& p, Test test) { return p.count(60, 100, 420, 250, test); }

/// A run of the whole sample bundle with one of the scripts under bosses/.
class BossesEndToEnd : public e2e::StagePlayTest {
protected:
    explicit BossesEndToEnd(const std::string& script) : StagePlayTest("bosses-e2e", "bosses/" + script, kShotEvery) {}

    /// The screenshots of the stage, in order: those whose lower part is
    /// mostly its floor.
    template <class Test> std::vector<Picture> stagePictures(Test floor) const
    {
        std::vector<Picture> pictures;
        eachShot([&](Picture&& p) {
            if (p.count(0, 200, 480, 320, floor) > 5000)
                pictures.push_back(std::move(p));
        });
        return pictures;
    }
};

class DragonDefeat : public BossesEndToEnd {
protected:
    DragonDefeat() : BossesEndToEnd("dragon-defeat.txt") { m_audioSeconds = 150; }
};
class DragonDeath : public BossesEndToEnd {
protected:
    DragonDeath() : BossesEndToEnd("dragon-death.txt") {}
};
class PrincessDefeat : public BossesEndToEnd {
protected:
    PrincessDefeat() : BossesEndToEnd("princess-defeat.txt") {}
};
class PrincessDeath : public BossesEndToEnd {
protected:
    PrincessDeath() : BossesEndToEnd("princess-death.txt") {}
};

TEST_F(DragonDefeat, StonesThrownFromBehindThePillarsBeatTheDragon)
{
    ASSERT_NO_FATAL_FAILURE(playStage(D::STAGE));

    // Its events: the air phase ends (0), its first hurt on the ground
    // takes it back up (6), the air phase ends again, the ground phase and
    // the second ground phase end (1, 2), the finish's blow marks both its
    // hands (4) and it is beaten (3).
    const DragonLog dragon = dragonLog(m_log);
    const std::vector<int> order = {0, 6, 0, 1, 2, 4, 3};
    ASSERT_GE(dragon.events.size(), order.size()) << m_log;
    EXPECT_EQ(order, std::vector<int>(dragon.events.begin(), dragon.events.begin() + (long)order.size()));
    const int beaten = dragon.eventFrames[order.size() - 1];
    bool beatenPhase = false;
    for (const BossStep& s : dragon.steps)
        beatenPhase = beatenPhase || (s.stage == PHASE_BEATEN && s.frame >= beaten);
    EXPECT_TRUE(beatenPhase) << "the dragon never in its beaten phase";
    // Beaten, it takes no more blows (no hurt reaction), and no ground it
    // set burning throws the hero once the fight is over.
    for (const BossStep& s : dragon.steps)
        if (s.frame > beaten) {
            EXPECT_NE(GROUND_HURT, s.state) << "hurt at frame " << s.frame;
            EXPECT_NE(FLY_HURT, s.state) << "hurt at frame " << s.frame;
        }
    for (const HeroStep& h : e2e::heroSteps(m_log)) {
        if (h.frame > beaten) {
            EXPECT_NE(HURT_HIP, h.state) << "burnt at frame " << h.frame;
        }
    }

    // The hero picked a stone up and threw it for every blow.
    int picks = 0, throws = 0;
    for (const HeroStep& h : e2e::heroSteps(m_log)) {
        if (h.frame > beaten)
            break;
        picks += h.state == PICK_WEAPON ? 1 : 0;
        throws += h.state == WEAPON_ATTACK ? 1 : 0;
    }
    EXPECT_GE(picks, (int)order.size() - 1);
    EXPECT_GE(throws, (int)order.size() - 1);

    // The screenshots: the pillars ahead and the stones at his feet from the
    // start; the dragon come down close to him, filling much of the view.
    const std::vector<Picture> pictures = stagePictures(dragonFloor);
    ASSERT_GT(pictures.size(), 50u);
    EXPECT_GT(inScene(pictures.front(), pillar), 1000);
    EXPECT_GT(inScene(pictures.front(), stone), 500);
    int close = 0;
    for (const Picture& p : pictures)
        close += inScene(p, dragonRed) > 10000 ? 1 : 0;
    EXPECT_GT(close, 0) << "the dragon is never seen close";

    // The kept picture of the dragon close to the hero, and the saves byte
    // for byte.
    expectGoldenShot(1500, "dragon-defeat-1500");
    expectGoldenSaves("dragon-defeat");

    // The fight's music and sounds are heard, and nothing clips.
    expectSoundInScenes({"menus", "stage 20"}, 300.0);
    e2e::expectMadeInPlay(m_log, "dragon");
}

TEST_F(DragonDeath, TheHeroKilledInTheOpenComesBackToTheDragonFightingInTheAir)
{
    ASSERT_NO_FATAL_FAILURE(playStage(D::STAGE));

    // He walks out to the dragon's side, stands, and dies there; then he
    // waits where he started.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    size_t death = 0;
    while (death < hero.size() && hero[death].state != DIE)
        ++death;
    ASSERT_LT(death + 1, hero.size()) << m_log;
    EXPECT_GT(hero[death].x, 2000.0f) << "he died behind the pillars";
    EXPECT_EQ(WAIT, hero[death + 1].state);
    EXPECT_NEAR(0.0f, hero[death + 1].x, 1.0f);
    EXPECT_NEAR((float)D::HERO_Z, hero[death + 1].z, 1.0f);

    // The dragon, never hit, ran no event; restored after his death it is
    // at its home in its air phase, waiting with its fire put out, and goes
    // on fighting there with its laser and fire.
    const DragonLog dragon = dragonLog(m_log);
    EXPECT_TRUE(dragon.events.empty());
    const int deathFrame = hero[death].frame;
    size_t restored = 0;
    while (restored < dragon.steps.size() && dragon.steps[restored].frame <= deathFrame)
        ++restored;
    ASSERT_LT(restored + 2, dragon.steps.size()) << m_log;
    const BossStep& back = dragon.steps[restored];
    EXPECT_EQ(FLY_WAIT, back.state);
    EXPECT_EQ(PHASE_AIR, back.stage);
    EXPECT_NEAR(0.0f, back.x, 1.0f);
    EXPECT_NEAR((float)D::DRAGON_Z, back.z, 1.0f);
    int fought = 0;
    for (size_t i = restored + 1; i < dragon.steps.size(); ++i) {
        EXPECT_EQ(PHASE_AIR, dragon.steps[i].stage);
        fought += dragon.steps[i].state != FLY_WAIT ? 1 : 0;
    }
    EXPECT_GT(fought, 1) << "the dragon does not fight on";

    // The checkpoint's status save he came back by: its route node, his
    // life, and after his record (32 bytes) the dragon's at its home.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 220u + 32u + 16u);
    EXPECT_EQ(D::CHECKPOINT_NODE, e2e::intAt(status, 0));
    EXPECT_EQ(100, e2e::intAt(status, 4));
    EXPECT_EQ((float)D::DRAGON_Z, e2e::floatAt(status, 220 + 32 + 12));

    // The screenshots: its lava balls falling about him.
    int lavaSeen = 0;
    for (const Picture& p : stagePictures(dragonFloor))
        lavaSeen += inScene(p, lava) > 100 ? 1 : 0;
    EXPECT_GT(lavaSeen, 2) << "no lava ball is seen";
}

TEST_F(PrincessDefeat, ThePrincessLosesFourBoutsToTheHeroHidingFromHerAfterimagesBehindTheBlock)
{
    ASSERT_NO_FATAL_FAILURE(playStage(P::STAGE));

    // Her series: dashes and leaps, tired spells he punches her through
    // (hurt), two volleys of afterimages each followed by her charge and
    // ground pound; her lost bouts only ever grow, to four, as she dies;
    // then she is gone.
    const std::vector<BossStep> her = princessSteps(m_log);
    ASSERT_GE(her.size(), 2u) << m_log;
    int count[20] = {};
    for (size_t i = 0; i < her.size(); ++i) {
        ASSERT_GE(her[i].state, 0);
        ASSERT_LT(her[i].state, 20);
        ++count[her[i].state];
        if (i > 0) {
            EXPECT_GE(her[i].stage, her[i - 1].stage) << "a bout won back";
        }
    }
    EXPECT_GT(count[DASH], 0);
    EXPECT_GT(count[LEAP], 0);
    EXPECT_GE(count[TIRED], 4);
    EXPECT_GT(count[HURT_PRINCESS], 0);
    EXPECT_EQ(2, count[EMIT]);
    EXPECT_EQ(2, count[CHARGE]);
    EXPECT_EQ(2, count[GROUND_POUND]);
    EXPECT_EQ(1, count[DYING]);
    EXPECT_EQ(GONE, her.back().state);
    EXPECT_EQ(DYING, her[her.size() - 2].state);
    EXPECT_EQ(4, her[her.size() - 2].stage);

    // The hero never dies. From each volley to her charge he is behind the
    // block (beyond its far side) and no afterimage hurts him.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    for (const HeroStep& h : hero) {
        EXPECT_NE(DIE, h.state) << "at frame " << h.frame;
    }
    int volleys = 0;
    for (size_t i = 0; i < her.size(); ++i) {
        if (her[i].state != EMIT)
            continue;
        size_t c = i;
        while (c < her.size() && her[c].state != CHARGE)
            ++c;
        ASSERT_LT(c, her.size());
        bool hidden = false;
        for (const HeroStep& h : hero) {
            if (h.frame < her[i].frame || h.frame > her[c].frame)
                continue;
            EXPECT_NE(HURT, h.state) << "hurt at frame " << h.frame;
            hidden = hidden || h.z < (float)P::BLOCK_Z0;
        }
        EXPECT_TRUE(hidden) << "not behind the block in volley " << volleys;
        ++volleys;
    }
    EXPECT_EQ(2, volleys);

    // The screenshots: her in the fight, her afterimages in flight and the
    // hearts behind the block; at the end neither she nor a heart.
    const std::vector<Picture> pictures = stagePictures(princessFloor);
    ASSERT_GT(pictures.size(), 50u);
    int seen = 0, afterimages = 0, hearts = 0;
    for (const Picture& p : pictures) {
        seen += inScene(p, princess) > 500 ? 1 : 0;
        afterimages += inScene(p, afterimage) > 150 ? 1 : 0;
        hearts += inScene(p, heart) > 300 ? 1 : 0;
    }
    EXPECT_GT(seen, 10);
    EXPECT_GT(afterimages, 1);
    EXPECT_GT(hearts, 1);
    EXPECT_EQ(0, inScene(pictures.back(), princess));
    EXPECT_EQ(0, inScene(pictures.back(), heart));
    e2e::expectMadeInPlay(m_log, "princess");
}

TEST_F(PrincessDeath, TheHeroKilledByThePrincessComesBackToHerBoutStartedOver)
{
    ASSERT_NO_FATAL_FAILURE(playStage(P::STAGE));

    // He punches her through a bout, then stands until her runs kill him;
    // he comes back where he started.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    size_t death = 0;
    while (death < hero.size() && hero[death].state != DIE)
        ++death;
    ASSERT_LT(death + 1, hero.size()) << m_log;
    EXPECT_EQ(WAIT, hero[death + 1].state);
    EXPECT_NEAR(0.0f, hero[death + 1].x, 1.0f);
    EXPECT_NEAR((float)P::HERO_Z, hero[death + 1].z, 1.0f);

    // She had lost a bout by then; restored from the status save as he comes
    // back she waits at her arena's centre with none lost, then dashes at
    // him again.
    const std::vector<BossStep> her = princessSteps(m_log);
    size_t restored = 0;
    int boutsBefore = 0;
    while (restored < her.size() && her[restored].frame < hero[death + 1].frame)
        boutsBefore = std::max(boutsBefore, her[restored++].stage);
    EXPECT_EQ(1, boutsBefore);
    ASSERT_LT(restored + 1, her.size()) << m_log;
    EXPECT_EQ(WAIT_PRINCESS, her[restored].state);
    EXPECT_EQ(0, her[restored].stage);
    EXPECT_NEAR(0.0f, her[restored].x, 1.0f);
    EXPECT_NEAR((float)P::CENTRE_Z, her[restored].z, 1.0f);
    bool dashed = false;
    for (size_t i = restored + 1; i < her.size(); ++i) {
        EXPECT_EQ(0, her[i].stage);
        dashed = dashed || her[i].state == DASH;
    }
    EXPECT_TRUE(dashed) << "her bout does not start over";

    // The status save her waking made: his life and the stage, then after
    // his record (32 bytes) hers: active, waiting, shown.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 220u + 32u + 12u);
    EXPECT_EQ(100, e2e::intAt(status, 4));
    EXPECT_EQ(P::STAGE, e2e::intAt(status, 24));
    EXPECT_EQ(1, e2e::intAt(status, 220 + 32));
    EXPECT_EQ(WAIT_PRINCESS, e2e::intAt(status, 220 + 32 + 4));
    EXPECT_EQ(1, status[220 + 32 + 8]);

    // The screenshots: her in the fight.
    int seen = 0;
    for (const Picture& p : stagePictures(princessFloor))
        seen += inScene(p, princess) > 500 ? 1 : 0;
    EXPECT_GT(seen, 10);
}

} // namespace bossesrun
