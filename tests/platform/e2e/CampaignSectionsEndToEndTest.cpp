// The stages whose ground goes on in section files: stage 6, the swamp, and
// stage 15, the dungeon. Their section files, read as the stage's loader
// reads them (each moved into its tile), must give ground where the stage
// lays it; and each stage's level, played from the level chooser by a player
// who has reached it, must load the stage, let the hero run (in the swamp,
// ride) its route into the exit and open the level's result, which leads to
// the mini-game.

#include "TestPaths.h"
#include "CTavrixPhysics.h"
#include "DungeonStage.h"
#include "EndToEndSupport.h"
#include "MadeInPlay.h"
#include "SettingsSaveBuilder.h"
#include "SwampStage.h"
#include "VillainStage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace campaignsections {

using SL = fixtures::SwampStageLayout;
using DL = fixtures::DungeonStageLayout;

/// A stage's collision as its loader builds it: "Stage.PHY", then section
/// files 1, 2, ... each in the tile the game gives it, as long as there is one.
void loadStage(CTavrixPhysics& world, int stage, const std::map<std::string, std::string>& files, int sections)
{
    const std::string dir = "Stage/Stage" + std::to_string(stage) + "/";
    const std::string& main = files.at(dir + "Stage.PHY");
    ASSERT_EQ(CTavrixPhysics::LOAD_OK,
              world.LoadPhysicsFromMemory(reinterpret_cast<const unsigned char*>(main.data()), main.size(), 0, 0));
    for (int j = 1; j <= sections; ++j) {
        int tileX = 0, tileZ = 0;
        ASSERT_TRUE(CTavrixPhysics::GetSectionTile(stage, j, tileX, tileZ)) << stage << " section " << j;
        const std::string& s = files.at(dir + "Stage" + std::to_string(j) + ".PHY");
        ASSERT_EQ(CTavrixPhysics::LOAD_OK,
                  world.LoadPhysicsFromMemory(reinterpret_cast<const unsigned char*>(s.data()), s.size(), tileX, tileZ,
                                              "Stage.PHY"))
            << stage << " section " << j;
    }
}

float groundAt(const CTavrixPhysics& world, float x, float z)
{
    float h = CTavrixPhysics::NO_GROUND;
    int kind = 0;
    zoz::core::vector3df normal;
    world.GetHeight(x, z, 5000.0f, &h, nullptr, &kind, &normal, 0);
    return h;
}

/// Every section's pad is ground at its own height where the stage says it
/// lies (and nowhere else), beside the main floor's ground.
template <class L> void expectSections(const std::map<std::string, std::string>& files)
{
    CTavrixPhysics world(nullptr);
    ASSERT_NO_FATAL_FAILURE(loadStage(world, L::STAGE, files, L::SECTIONS));
    EXPECT_EQ(0.0f, groundAt(world, 5000, 0));
    for (int j = 1; j <= L::SECTIONS; ++j) {
        const float x = L::SECTION_AT[j - 1][0] + L::SECTION_SIZE / 2.0f;
        const float z = L::SECTION_AT[j - 1][1] + L::SECTION_SIZE / 2.0f;
        EXPECT_EQ(float(L::SECTION_HEIGHT * j), groundAt(world, x, z)) << "stage " << L::STAGE << " section " << j;
        // Just outside the pad there is none.
        EXPECT_EQ(CTavrixPhysics::NO_GROUND, groundAt(world, x, z - L::SECTION_SIZE))
            << "stage " << L::STAGE << " section " << j;
    }
}

TEST(CampaignSections, EachSectionFileIsGroundInItsTile)
{
    expectSections<SL>(fixtures::sampleSwampStage());
    expectSections<DL>(fixtures::sampleDungeonStage());
}

/// One level of one stage played from the chooser: the stage loads once, the hero runs, and the
/// level's result opens at the exit.
class CampaignSectionRun : public e2e::StagePlayTest {
protected:
    CampaignSectionRun(const std::string& tag, const std::string& script) : StagePlayTest(tag, script, 30)
    {
        m_audioSeconds = 60;
    }

    void expectRunToResult(int stage)
    {
        ASSERT_NO_FATAL_FAILURE(playStage(stage));
        EXPECT_EQ(std::vector<int>{stage}, e2e::stagesLoaded(m_log));
        // The level's result opens when the hero reaches the exit.
        EXPECT_NE(std::string::npos, m_log.find("sprites/font_thorsk_result.tga")) << m_log;
        // The title's and the stage's music and sounds are heard, and nothing clips.
        expectSoundInScenes({"menus", "stage " + std::to_string(stage)}, 300.0);
    }
};

/// Level 5 from the level chooser for a player who has reached it: the
/// swamp is its only stage, and its result leads to the mini-game.
class CampaignLevel5Run : public CampaignSectionRun {
protected:
    CampaignLevel5Run() : CampaignSectionRun("campaign-level5", "campaign/level5.txt") {}
};

TEST_F(CampaignLevel5Run, TheChoosersFifthSlideStartsTheSwampAndItsResultLeadsToTheMiniGame)
{
    seedSettings(fixtures::SettingsSaveBuilder().firstRunDefaults().reachedLevel(5).lives(5).difficulty(1).bytes());
    ASSERT_NO_FATAL_FAILURE(expectRunToResult(SL::STAGE));
    EXPECT_NE(std::string::npos, m_log.find("game state 9", m_log.find("sprites/font_thorsk_result.tga"))) << m_log;
    // On the way: the swamp's dressing and a letter ahead of the ridden
    // companion, the pad without its third button; then the result, which
    // counts the three letters gathered in place of the bonus.
    expectGoldenShot(930, "campaign-level5-930");
    expectGoldenShot(1080, "campaign-level5-1080");
    // The witch on foot beside the route casts at the rider as he comes:
    // her three lights skim the ground toward him, ahead on the right.
    const e2e::Picture cast = e2e::readPicture(m_shots + "/frame-000960.png");
    ASSERT_TRUE(cast.ok);
    EXPECT_GT(cast.count(240, 160, 480, 320,
                         [](const e2e::Rgb& c) { return e2e::like(c, fixtures::SampleVillainColours::WITCH_LIGHT, 45); }),
              200)
        << "no witch lights ahead";
    e2e::expectMadeInPlay(m_log, "campaign-level5");
}

/// Level 10 the same way: the dungeon is its only stage.
class CampaignLevel10Run : public CampaignSectionRun {
protected:
    CampaignLevel10Run() : CampaignSectionRun("campaign-level10", "campaign/level10.txt") {}
};

TEST_F(CampaignLevel10Run, TheChoosersTenthSlideStartsTheDungeonAndItsResultLeadsToTheMiniGame)
{
    seedSettings(fixtures::SettingsSaveBuilder().firstRunDefaults().reachedLevel(10).lives(5).difficulty(1).bytes());
    ASSERT_NO_FATAL_FAILURE(expectRunToResult(DL::STAGE));
    EXPECT_NE(std::string::npos, m_log.find("game state 9", m_log.find("sprites/font_thorsk_result.tga"))) << m_log;
    EXPECT_FALSE(e2e::heroSteps(m_log).empty()) << m_log;
    // On the way: a mage, the board and a spike sign; then the result.
    expectGoldenShot(1020, "campaign-level10-1020");
    expectGoldenShot(1170, "campaign-level10-1170");
}

} // namespace campaignsections
