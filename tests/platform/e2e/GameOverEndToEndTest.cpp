// Plays the built game headless with stage/restart-game-over.txt: into stage
// 1 from the level chooser (no life to spare), a run up the route, the
// pause menu's restart from the checkpoint, then a death under the rolling
// barrels, the game-over question and its continue, which starts the level
// again from the stage it was entered at. The log must show the hero back
// at the route's start without dying, hurt by the barrels until he dies,
// and then at stage 1's start again, alive; the screenshots must show the
// pause menu, its question, the game-over question, and the health the
// stage starts with after the continue; the settings and status saves must
// hold what the continue gives: the stage's starting health, no coins, the
// difficulty's four lives, stage 1.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "ObjectsStage.h"
#include "SettingsSaveBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace betweenstagestest {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::ObjectsStageLayout;

/// The hero's states the script goes through.
enum { HERO_WAIT = 1, HERO_RUN = 3, HERO_DIE = 13, HERO_HURT = 15 };

/// The pause menu: the plate of its first item, top left.
bool pauseMenu(const Picture& p) { return p.count(10, 70, 215, 95, e2e::creamPlate) > 3000; }


class GameOverEndToEnd : public e2e::StagePlayTest {
protected:
    GameOverEndToEnd() : StagePlayTest("restart-game-over", "stage/restart-game-over.txt", 20) {}
};

TEST_F(GameOverEndToEnd, PauseRestartsFromTheCheckpointAndTheGameOversContinueRestartsTheLevel)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    // He runs up the route and stops before the crate.
    const size_t run = e2e::findStep(hero, 0, HERO_RUN);
    const size_t stop = e2e::findStep(hero, run, HERO_WAIT);
    ASSERT_LT(stop + 1, hero.size()) << m_log;
    EXPECT_GT(hero[stop].x, (float)L::COIN_X0 + L::COIN_STEP * (L::COINS - 1));
    EXPECT_LT(hero[stop].x, (float)L::CRATE_X);
    // The restart puts him back at the route's start, alive.
    const HeroStep& restarted = hero[stop + 1];
    EXPECT_EQ(HERO_WAIT, restarted.state);
    EXPECT_NEAR(0.0f, restarted.x, 1.0f);
    EXPECT_NEAR(0.0f, restarted.z, 1.0f);
    // Then the barrels hurt him, three times, and the fourth kills him.
    const size_t death = e2e::findStep(hero, stop + 1, HERO_DIE);
    ASSERT_LT(death + 1, hero.size()) << m_log;
    int hurt = 0;
    for (size_t i = stop + 1; i < death; ++i)
        hurt += hero[i].state == HERO_HURT ? 1 : 0;
    EXPECT_EQ(3, hurt);
    EXPECT_GT(hero[death].x, (float)L::CHEST_X - 500);
    EXPECT_LT(hero[death].x, (float)L::DITCH_X0);
    // The continue: stage 1, where the level was entered, from its start;
    // he stands there alive.
    const HeroStep& again = hero[death + 1];
    EXPECT_EQ(HERO_WAIT, again.state);
    EXPECT_NEAR(0.0f, again.x, 1.0f);
    EXPECT_NEAR(0.0f, again.z, 1.0f);
    EXPECT_EQ(HERO_WAIT, hero.back().state);
    EXPECT_NEAR(0.0f, hero.back().x, 1.0f);
    EXPECT_EQ(std::string::npos, m_log.find("stage 0 loading step")) << "the level's first stage instead";

    // The black screen of the restart's lost life shows the hero's face
    // beside the lives left.
    const e2e::Picture hint = e2e::readPicture(m_shots + "/frame-000880.png");
    ASSERT_TRUE(hint.ok);
    auto dark = [](const e2e::Rgb& c) { return c.r + c.g + c.b < 30; };
    auto skin = [](const e2e::Rgb& c) { return c.r > 200 && c.g > 130 && c.g < 210 && c.b > 70 && c.b < 170; };
    ASSERT_GT(hint.count(0, 0, 480, 160, dark), 480 * 160 * 9 / 10) << "no black screen at picture 880";
    EXPECT_GT(hint.count(202, 178, 240, 216, skin), 400) << "the face beside the lives";

    // The pictures, in this order: the pause menu, its question, the
    // game-over question; the health two hearts at the start and again at
    // the end.
    std::vector<int> heartsSeen;
    int index = 0, firstPause = -1, questions = 0, lastQuestion = -2;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        if (pauseMenu(p) && firstPause < 0)
            firstPause = index;
        if (e2e::yesNoQuestion(p)) {
            // A question after the pause menu, apart from the one before it.
            if (firstPause >= 0 && index > lastQuestion + 1)
                ++questions;
            lastQuestion = index;
        } else if (!pauseMenu(p)) {
            heartsSeen.push_back(e2e::hudHearts(p));
        }
        ++index;
    }));
    EXPECT_GE(firstPause, 0) << "no pause menu";
    EXPECT_EQ(2, questions) << "the pause menu's question and the game over's";
    ASSERT_GT(heartsSeen.size(), 40u);
    int first = 0;
    for (int h : heartsSeen)
        if (h > 0) {
            first = h;
            break;
        }
    EXPECT_GT(first, 100) << "no hearts at the start";
    EXPECT_EQ(first, heartsSeen.back()) << "the continue does not give the stage's starting health";

    // The settings: a first start's but for the game begun (the fresh-start
    // flag cleared, the device's language taken, stage 1 last started), the
    // four lives of the middle difficulty that the continue gives, and the
    // level's entry taken again for the next start: stage 1's starting
    // health, no coins, its one gift (the reload counts it afresh), four
    // lives, stage 1.
    const std::vector<uint8_t> want = fixtures::SettingsSaveBuilder()
                                          .firstRunDefaults()
                                          .byte(24, 0)
                                          .languageFromDevice(0)
                                          .int32(4, L::STAGE)
                                          .lives(4)
                                          .int32(352, 40)
                                          .carriedCoins(0)
                                          .carriedLives(4)
                                          .int32(360, 1)
                                          .carriedStage(L::STAGE)
                                          .bytes();
    const std::vector<uint8_t> settings = settingsSave();
    ASSERT_EQ(want.size(), settings.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(int(want[i]), int(settings[i])) << "settings byte " << i;

    // The status save of stage 1's start: no checkpoint passed, its
    // starting health, no coins, its one gift, four lives, stage 1.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 28u);
    EXPECT_EQ(0, e2e::intAt(status, 0));
    EXPECT_EQ(40, e2e::intAt(status, 4));
    EXPECT_EQ(0, e2e::intAt(status, 8));
    EXPECT_EQ(1, e2e::intAt(status, 12));
    EXPECT_EQ(4, e2e::intAt(status, 16));
    EXPECT_EQ(L::STAGE, e2e::intAt(status, 24));
}

class GameOverNoContinue : public e2e::StagePlayTest {
protected:
    GameOverNoContinue() : StagePlayTest("game-over-no-continue", "stage/game-over-no-continue.txt", 20) {}
};

// The game over answered "No", then the title's continue: the level entered
// at stage 1 starts again there, and the hero lives on.
TEST_F(GameOverNoContinue, TheTitlesContinueRestartsTheStageTheLevelWasEnteredAtWithALivingHero)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));
    const std::string stage = "stage " + std::to_string(L::STAGE) + " loading step 5";
    const size_t again = e2e::expectLinesInOrder(m_log, {stage, "game state 1", "game state 2", stage});
    ASSERT_NE(std::string::npos, again);
    EXPECT_EQ(std::string::npos, m_log.find("stage 0 loading step")) << "the level's first stage instead";

    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    const size_t death = e2e::findStep(hero, 0, HERO_DIE);
    ASSERT_LT(death + 1, hero.size()) << "no game over, or nothing after it";
    for (size_t i = death + 1; i < hero.size(); ++i)
        EXPECT_NE(HERO_DIE, hero[i].state) << "dead again at frame " << hero[i].frame;
    EXPECT_EQ(HERO_WAIT, hero.back().state);
    EXPECT_NEAR(0.0f, hero.back().x, 1.0f);

    // The status save restarted from stage 1's entry: a living hero there.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 28u);
    EXPECT_GE(e2e::intAt(status, 4), 1);
    EXPECT_EQ(L::STAGE, e2e::intAt(status, 24));
}

} // namespace betweenstagestest
