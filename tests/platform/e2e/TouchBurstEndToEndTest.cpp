// Plays the built game headless with input scripts made here: the
// campaign's opening into stage 0 on the stick, where a fast mouse moves a
// finger many times between two frames and lifts it in the same frame. A
// frame's touches keep every press and lift however many moves come with
// them: the hero stops where the stick's finger lifts, the jump button
// lifted so jumps again at its next tap, and a pause tapped in such a frame
// opens the pause menu.

#include "EndToEndSupport.h"
#include "SampleStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace touchburst {

using e2e::HeroStep;
using L = fixtures::SampleStageLayout;

/// The hero's states that matter here.
enum { WAIT = 1, RUN = 3, JUMP = 6 };

/// The title, "new game", the difficulty, the loading screen and stage 0's
/// opening cinematic, as the stage script taps them.
const char* const kToTheStage =
    "21000 touch 1 240 160\n21040 release 1 240 160\n"
    "22000 touch 1 250 110\n22040 release 1 250 110\n"
    "23500 touch 1 240 179\n23540 release 1 240 179\n"
    "26000 touch 1 240 160\n26040 release 1 240 160\n"
    "28000 touch 1 240 160\n28040 release 1 240 160\n";
/// The stick's finger goes down, settles and pushes up: the hero runs
/// along the stage towards its exit, which he reaches at about 34.9 s.
const char* const kRun = "31000 touch 2 58 258\n31040 move 2 58 252\n31080 move 2 58 216\n";

/// `count` moves of a finger at one time: all of them between two frames.
std::string moves(int at, int finger, int x, int y, int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += std::to_string(at) + " move " + std::to_string(finger) + " " + std::to_string(x) + " " +
                 std::to_string(y) + "\n";
    return lines;
}

class TouchBurstEndToEnd : public e2e::StagePlayTest {
protected:
    TouchBurstEndToEnd() : StagePlayTest("touch-burst", "stage/play-stage.txt", 30) {}

    /// Plays the script and gives the hero's steps in stage 0.
    std::vector<HeroStep> play(const std::string& script)
    {
        useScript(script);
        playStage(L::STAGE, false);
        const std::vector<e2e::SceneLoad> loads = e2e::sceneLoads(m_log);
        EXPECT_EQ(1u, loads.size()) << "the hero ran into the next stage";
        return loads.empty() ? std::vector<HeroStep>{} : e2e::heroStepsInScene(m_log, loads, 0);
    }
};

// The stick's finger moved many times and lifted in one frame, alone or
// with a second finger held: the hero stops where he stops when the finger
// lifts with no moves before it.
TEST_F(TouchBurstEndToEnd, TheHeroStopsWhereTheSticksFingerLiftsAfterABurstOfMoves)
{
    struct Case {
        int moves;
        bool secondFinger;
    } cases[] = {{0, false}, {15, false}, {33, false}, {7, true}};
    HeroStep stop{};
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.moves) + " moves" + (c.secondFinger ? ", a second finger held" : "");
        SCOPED_TRACE(what);
        // The second finger is down first: the view lists it before the
        // stick's finger.
        std::string script = kToTheStage;
        if (c.secondFinger)
            script += "30500 touch 3 240 100\n";
        script += kRun;
        script += moves(32000, 2, 58, 216, c.moves) + "32000 release 2 58 216\n";
        if (c.secondFinger)
            script += "33000 release 3 240 100\n";
        script += "36000 quit\n";
        const std::vector<HeroStep> hero = play(script);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_LT(e2e::findStep(hero, 0, RUN), hero.size()) << "the hero never ran\n" << m_log;
        ASSERT_FALSE(hero.empty());
        EXPECT_EQ(WAIT, hero.back().state) << "he runs on after the lift";
        if (c.moves == 0) {
            stop = hero.back();
            continue;
        }
        EXPECT_NEAR(stop.x, hero.back().x, 2.0f) << "he stopped elsewhere than at the lift";
        EXPECT_NEAR(stop.z, hero.back().z, 2.0f) << "he stopped elsewhere than at the lift";
        EXPECT_NEAR(stop.frame, hero.back().frame, 1) << "he stopped later than at the lift";
    }
}

// The jump button's finger moved 15 times on it and lifted in one frame:
// the button is up, and its next tap jumps again.
TEST_F(TouchBurstEndToEnd, TheJumpButtonLiftedAfterABurstOfMovesJumpsAtItsNextTap)
{
    const std::string script = std::string(kToTheStage) + "31000 touch 3 446 232\n" +
                               moves(31100, 3, 446, 232, 15) + "31100 release 3 446 232\n" +
                               "33000 touch 4 446 232\n33040 release 4 446 232\n36000 quit\n";
    const std::vector<HeroStep> hero = play(script);
    ASSERT_FALSE(HasFatalFailure());
    const size_t first = e2e::findStep(hero, 0, JUMP);
    ASSERT_LT(first, hero.size()) << "no jump at the first tap\n" << m_log;
    const size_t second = e2e::findStep(hero, first + 1, JUMP);
    EXPECT_LT(second, hero.size()) << "the next tap does not jump";
}

// A burst of the stick finger's moves that fills the frame, in the frame of
// a tap on the pause button: the pause menu opens (the hero stops short of
// the exit though the stick is still pushed), and its "Title screen" and
// yes lead back to the title.
TEST_F(TouchBurstEndToEnd, APauseTappedInAFrameFullOfMovesOpensThePauseMenu)
{
    const std::string script = std::string(kToTheStage) + kRun + moves(32000, 2, 58, 216, 33) +
                               "32000 touch 5 25 25\n32000 release 5 25 25\n" + moves(32000, 2, 58, 216, 5) +
                               "33000 touch 1 110 187\n33040 release 1 110 187\n"
                               "34000 touch 1 160 185\n34040 release 1 160 185\n"
                               "35500 release 2 58 216\n37000 quit\n";
    play(script);
    ASSERT_FALSE(HasFatalFailure());
    const size_t stage = m_log.find("stage 0 loading step 5");
    ASSERT_NE(std::string::npos, stage);
    EXPECT_NE(std::string::npos, m_log.find("game state 1", stage)) << "the pause menu never opened\n" << m_log;
}

} // namespace touchburst
