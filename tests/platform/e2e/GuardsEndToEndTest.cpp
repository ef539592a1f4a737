// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 5, the stage of what
// guards the way. There the hero roars at the prison switch, whose script
// opens the prison gate; he runs through it past the traps and the castle
// gate, crosses into a quick-time event and wins it with a tap, which opens
// the sliding door, drops the cage that frees its ogre and the one whose
// small ogre steps out, and sets boulders rolling along the far wall; he
// reaches the checkpoint and roars by the ogres at the end, and the walking
// ogre comes to him and throws him high; he lands behind it. The log must
// show the roar by the switch, a run unhurt and on the floor but for the
// throw, the logs, the stones, the boulders, the carriages and both cages'
// coins made, the ogres by the end standing and waiting, and the walker
// walking once he roars by it, then getting ready, carrying and throwing
// him;
// the checkpoint's status save must hold the switch flipped, the gate open,
// the ogre freed and both cages opened, and the settings their coins; the
// screenshots must show every figure, the prison gate rising out of the
// way, the castle gate moving, and the traps firing;
// and every file the game opened must be in the bundle.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "GuardsStage.h"
#include "MadeInPlay.h"
#include "SampleGuards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace doortest {

using e2e::HeroStep;
using e2e::like;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::GuardsStageLayout;
using C = fixtures::SampleGuardColours;

/// The hero's states the script goes through.
enum { WAIT = 1, RUN = 3, JUMP = 6, ROAR = 10, DIE = 13, HURT = 15 };

/// The floor's chequer, as the screen shows its two browns.
bool floorStone(const Rgb& c)
{
    return like(c, {132, 125, 107, 255}) || like(c, {107, 97, 82, 255});
}

/// The figures' colours, as the screenshots are checked for them.
struct Drawn {
    const char* what;
    fixtures::BdaeColor colour;
    /// The rolling boulder turns its faces to the light and shows darker.
    int tolerance = 12;
};
const Drawn kFigures[] = {
    {"switch lever", C::LEVER}, {"switch post", C::SWITCH_POST},
    {"prison gate", C::PRISON_GATE}, {"castle gate", C::CASTLE_GATE},
    {"sliding door", C::SLIDE_DOOR}, {"ogre", C::OGRE},
    {"cage", C::CAGE}, {"fire pit", C::PIT},
    {"blade trap", C::BLADE}, {"sliding spear", C::SPEAR},
    {"short spear", C::SHORT_SPEAR}, {"falling stone", C::STONE},
    {"spiked log", C::LOG}, {"boulder", C::BOULDER, 25},
};
constexpr size_t kFigureCount = sizeof(kFigures) / sizeof(kFigures[0]);

/// Where one colour shows in a picture: how many pixels, and the lowest row
/// (largest y) it reaches, -1 when it does not show.
struct Spread {
    int pixels = 0;
    int lowest = -1;
};

/// Each figure's spread in a picture, but in the HUD's corners (life and
/// coins at the top, the pad and the buttons at the bottom).
struct Shown {
    Spread figures[kFigureCount];

    const Spread& of(const fixtures::BdaeColor& k) const
    {
        for (size_t i = 0; i < kFigureCount; ++i)
            if (kFigures[i].colour.r == k.r && kFigures[i].colour.g == k.g && kFigures[i].colour.b == k.b)
                return figures[i];
        static const Spread none;
        return none;
    }
};

bool inHud(int x, int y) { return (y < 90 && (x < 200 || x > 370)) || (y > 180 && (x < 130 || x > 330)); }

Shown shownIn(const Picture& p)
{
    Shown s;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (inHud(x, y))
                continue;
            const Rgb c = p.at(x, y);
            for (size_t i = 0; i < kFigureCount; ++i)
                if (like(c, kFigures[i].colour, kFigures[i].tolerance)) {
                    ++s.figures[i].pixels;
                    s.figures[i].lowest = std::max(s.figures[i].lowest, y);
                    break;
                }
        }
    return s;
}

class GuardsEndToEnd : public e2e::StagePlayTest {
protected:
    GuardsEndToEnd() : StagePlayTest("guards-e2e", "guards/play-guards.txt", 10) {}
};

TEST_F(GuardsEndToEnd, TheHeroOpensTheGateByItsSwitchPassesTheTrapsAndWinsTheQuickTimeEvent)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // The hero in the log: he roars short of the switch, before the gate,
    // then runs through the gate and stands past the checkpoint, on the
    // floor but for the one jump the walking ogre throws him into, and
    // never hurt.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    const size_t roar = e2e::findStep(hero, 0, ROAR);
    ASSERT_LT(roar, hero.size()) << m_log;
    EXPECT_LT(hero[roar].x, L::SWITCH_X);
    EXPECT_GT(hero[roar].x, L::SWITCH_X - 2000);
    const size_t run = e2e::findStep(hero, roar, RUN);
    ASSERT_LT(run, hero.size());
    EXPECT_LT(hero[run].x, L::PRISON_X);
    EXPECT_EQ(WAIT, hero.back().state);
    EXPECT_GT(hero.back().x, L::CHECKPOINT_X);
    const size_t thrown = e2e::findStep(hero, run, JUMP);
    ASSERT_LT(thrown + 1, hero.size()) << "the hero was never thrown, or never came down";
    for (size_t i = 0; i < hero.size(); ++i) {
        const HeroStep& step = hero[i];
        if (i != thrown) {
            EXPECT_NEAR(0.0f, step.y, 1.0f) << "at x " << step.x;
        }
        EXPECT_NE(HURT, step.state) << "at x " << step.x;
        EXPECT_NE(DIE, step.state) << "at x " << step.x;
    }

    // The status save of the checkpoint: its route node; the hero's life
    // and coins (the two cages' three each); then after the hero's record
    // (32 bytes) the switch's {0, flipped, its position}, the prison gate's
    // {0, open, 0, 0, 0}, the caged ogre's {0, state, position} (freed: not
    // 1), the cage's and the free-ogre cage's {0, open, position on the
    // floor}: the event was won.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 220u + 32 + 5 * 20);
    EXPECT_EQ(L::CHECKPOINT_NODE, e2e::intAt(status, 0));
    EXPECT_EQ(100, e2e::intAt(status, 4));
    EXPECT_EQ(6, e2e::intAt(status, 8));
    size_t at = 220 + 32;
    EXPECT_EQ(2, e2e::intAt(status, at + 4)) << "the switch is not flipped";
    EXPECT_EQ((float)L::SWITCH_X, e2e::floatAt(status, at + 8));
    EXPECT_EQ((float)L::SWITCH_Z, e2e::floatAt(status, at + 16));
    at += 20;
    EXPECT_EQ(1, e2e::intAt(status, at + 4)) << "the prison gate is not open";
    at += 20;
    EXPECT_NE(1, e2e::intAt(status, at + 4)) << "the ogre is still caged";
    at += 20;
    EXPECT_EQ(3, e2e::intAt(status, at + 4)) << "the cage has not opened: the event was not won";
    EXPECT_EQ(0.0f, e2e::floatAt(status, at + 12)) << "the cage on the floor";
    // The free-ogre cage's record comes after those of the traps.
    for (at += 20; at + 20 <= status.size(); at += 4)
        if (e2e::floatAt(status, at + 8) == (float)L::FREE_CAGE_X &&
            e2e::floatAt(status, at + 16) == (float)L::FREE_CAGE_Z)
            break;
    ASSERT_LE(at + 20, status.size()) << "no record of the free-ogre cage";
    EXPECT_EQ(3, e2e::intAt(status, at + 4)) << "the free-ogre cage has not opened";
    EXPECT_EQ(0.0f, e2e::floatAt(status, at + 12)) << "the free-ogre cage on the floor";

    // The spiked logs, the falling stones and the cages' coins are made as
    // he passes, and the boulders and the burning carriages once the event
    // is won.
    e2e::expectMadeInPlay(m_log, "guards");

    // The ogres by the end: the static figure stands from the start and
    // the catapult waits in place; roused by the roar at the end, the
    // walker leaves its home point, walks and waits at its far point.
    auto ogre = [&](int mode, const std::string& what, float x, size_t from = 0) {
        char at[32];
        std::snprintf(at, sizeof(at), " at %.0f 0 %d", x, mode == 1 ? L::CATAPULT_Z
                                                         : mode == 10 ? L::STATIC_OGRE_Z
                                                                      : L::WALKER_Z);
        return m_log.find("ogre mode " + std::to_string(mode) + " " + what + at, from);
    };
    EXPECT_NE(std::string::npos, ogre(10, "stands", L::STATIC_OGRE_X));
    EXPECT_NE(std::string::npos, ogre(1, "state 7", L::CATAPULT_X)) << "the catapult never waited";
    EXPECT_EQ(std::string::npos, m_log.find("ogre mode 1 state 2")) << "the catapult walked";
    const size_t roused = ogre(0, "state 1", L::WALKER_X0);
    ASSERT_NE(std::string::npos, roused) << "the roar never roused the walker";
    const size_t endRoar = m_log.find("hero state 10 at ", m_log.find("hero state 10 at ") + 1);
    ASSERT_NE(std::string::npos, endRoar) << "no roar by the ogres";
    EXPECT_GT(roused, endRoar) << "roused before the roar by it";
    const size_t walks = ogre(0, "state 2", L::WALKER_X0, roused);
    EXPECT_NE(std::string::npos, walks) << "the walker never set off";
    const size_t arrived = ogre(0, "state 7", L::WALKER_X1, walks);
    ASSERT_NE(std::string::npos, arrived) << "the walker never reached its far point";

    // There the hero, who stands still beside its far point, is in its
    // reach: it gets ready, carries and throws him, in the frame in which
    // he is lifted 500 off the floor into a jump.
    const size_t ready = ogre(0, "state 9", L::WALKER_X1, arrived);
    ASSERT_NE(std::string::npos, ready) << "the walker never got ready to carry";
    const size_t carries = ogre(0, "state 4", L::WALKER_X1, ready);
    ASSERT_NE(std::string::npos, carries) << "the walker never carried";
    const size_t throws = ogre(0, "state 5", L::WALKER_X1, carries);
    ASSERT_NE(std::string::npos, throws) << "the walker never threw the hero";
    const size_t lifted = m_log.rfind("hero state 6 at ", throws);
    ASSERT_NE(std::string::npos, lifted);
    EXPECT_GT(lifted, carries);
    EXPECT_EQ(std::string::npos, m_log.substr(lifted, throws - lifted).find("game frame"))
        << "the throw and the hero's jump in different frames";
    EXPECT_EQ(WAIT, hero[thrown - 1].state) << "thrown while not standing still";
    EXPECT_NEAR(500.0f, hero[thrown].y, 1.0f) << "not lifted 500 off the floor";
    // The throw sends him straight up from the ogre, far higher than a
    // jump of his own (40 frames from the floor back to standing): he
    // comes down where it stands, but for the way he steered back in the
    // air, onto the floor behind it, and stands.
    const HeroStep& landed = hero[thrown + 1];
    EXPECT_EQ(WAIT, landed.state);
    EXPECT_GT(landed.frame - hero[thrown].frame, 50) << "not thrown high";
    EXPECT_NEAR((float)L::WALKER_Z, landed.z, 1.0f) << "not thrown from where the ogre stands";
    // Out of its reach: its body is 270 about its centre, his box 70 deep.
    EXPECT_LT(landed.x, L::WALKER_X1 - 270 - 70) << "he came down on the ogre";

    // The screenshots of the stage, in order: those whose lower half is
    // mostly the floor's chequer.
    std::vector<Shown> shown;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        if (p.count(0, 160, 480, 320, floorStone) > 15000)
            shown.push_back(shownIn(p));
    }));
    ASSERT_GT(shown.size(), 40u);

    // Every figure is drawn in some picture. The falling stones and the
    // spiked logs show the traps firing: the dropper and the emitter make
    // them only while they run.
    for (size_t i = 0; i < kFigureCount; ++i) {
        int most = 0;
        for (const Shown& s : shown)
            most = std::max(most, s.figures[i].pixels);
        EXPECT_GE(most, 100) << "the " << kFigures[i].what << " is never drawn";
    }

    // The prison gate stands shut before the hero, its bars down to the
    // floor (the picture where it is biggest); then it rises, its foot
    // higher on the screen, until it is gone from the view.
    size_t shut = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].of(C::PRISON_GATE).pixels > shown[shut].of(C::PRISON_GATE).pixels)
            shut = i;
    ASSERT_GT(shown[shut].of(C::PRISON_GATE).pixels, 8000) << "the prison gate never stood before the hero";
    const int shutFoot = shown[shut].of(C::PRISON_GATE).lowest;
    size_t rising = shown.size(), gone = shown.size();
    for (size_t i = shut + 1; i < shown.size(); ++i) {
        const Spread& gate = shown[i].of(C::PRISON_GATE);
        if (rising == shown.size() && gate.pixels > 500 && gate.lowest < shutFoot - 40)
            rising = i;
        if (rising < i && gate.pixels == 0) {
            gone = i;
            break;
        }
    }
    EXPECT_LT(rising, shown.size()) << "the gate was never seen rising";
    EXPECT_LT(gone, shown.size()) << "the gate never left the way";

    // While the hero waits before the shut prison gate the view stands
    // still; far beyond it the castle gate rises and slams: its foot moves
    // on the screen.
    int castleHigh = 1000, castleLow = -1;
    for (size_t i = 0; i < rising && i < shown.size(); ++i) {
        const Spread& gate = shown[i].of(C::CASTLE_GATE);
        if (shown[i].of(C::PRISON_GATE).pixels > 20000 && gate.pixels > 50) {
            castleHigh = std::min(castleHigh, gate.lowest);
            castleLow = std::max(castleLow, gate.lowest);
        }
    }
    EXPECT_GT(castleLow - castleHigh, 20) << "the castle gate never moved";
}

} // namespace doortest
