// Plays the built game headless with campaign/stage26.txt: from the title
// through the level chooser's stage grid (the developer mode switched on in
// the information menu) into stage 26, the catkin slope. The hero runs to
// the slope and slides down it (ground kind 4), runs on along the lower
// floor into the exit and stage 28 follows at once, without a full loading
// and without a level result. The catkins and falling leaves load their
// particles, and a kept image shows the slope with them.

#include "CatkinStage.h"
#include "EndToEndSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace campaigncatkins {

using e2e::HeroStep;
using L = fixtures::CatkinStageLayout;

/// The hero's states the run goes through.
enum { SLIDE = 12 };

/// The kept image's picture: on the slope, the catkins about him.
const int kShot = 710;

class CatkinSlope : public e2e::StagePlayTest {
protected:
    CatkinSlope() : StagePlayTest("catkin-slope-e2e", "campaign/stage26.txt", kShot / 2) {}
};

TEST_F(CatkinSlope, TheHeroSlidesDownTheSlopePastTheCatkinsIntoTheExitToStage28)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // He slides from the top of the slope and is on the lower floor past
    // its foot before the stage changes.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    size_t slide = 0;
    while (slide < hero.size() && hero[slide].state != SLIDE)
        ++slide;
    ASSERT_LT(slide, hero.size()) << "no slide\n" << m_log;
    EXPECT_GE(hero[slide].x, (float)L::SLOPE_X0);
    EXPECT_LT(hero[slide].x, (float)(L::SLOPE_X0 + L::SLOPE_X1) / 2);
    bool below = false;
    for (size_t i = slide; i < hero.size() && hero[i].x > 0; ++i)
        below = below || (hero[i].x >= (float)L::SLOPE_X1 && hero[i].y <= (float)-L::DROP + 1);
    EXPECT_TRUE(below) << "never on the lower floor past the slope's foot";

    // Every catkin actor loaded its particles: the catkins' and the leaves'.
    EXPECT_NE(std::string::npos, m_log.find("Loaded texture: sfx/particle_catkins.tga"));
    EXPECT_NE(std::string::npos, m_log.find("Loaded texture: sfx/particle_leafa.tga"));

    // The exit hands over to stage 28 at once: its scene loads after this
    // stage's, with the small loading only (the full one is this stage's).
    const size_t here = m_log.find("stage/stage26/scene.bdae");
    const size_t next = m_log.find("stage/stage28/scene.bdae");
    ASSERT_NE(std::string::npos, here);
    ASSERT_NE(std::string::npos, next) << "the exit did not load stage 28";
    EXPECT_LT(here, next);
    EXPECT_EQ(std::vector<int>{L::STAGE}, e2e::stagesLoaded(m_log));
    EXPECT_EQ(std::string::npos, m_log.find("sprites/font_thorsk_result.tga", here)) << "no level result";
    EXPECT_EQ(std::string::npos, m_log.find("game state 9", here)) << "no mini-game: the level goes on";

    expectGoldenShot(kShot, "campaign-stage26-" + std::to_string(kShot));
}

} // namespace campaigncatkins
