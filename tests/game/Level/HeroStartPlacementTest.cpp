// Where the hero stands when a stage has loaded: the flying hero goes back to
// the point the camera took it at, even when the level's start script has
// moved it; a hero on foot stays where the script put it.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CFileSystem.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "LevelFixtures.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fsys = std::filesystem;
using fixtures::Bytes;
using fixtures::LevelActor;
using fixtures::LevelScript;
using fixtures::LevelWriter;
using fixtures::ScriptLine;

namespace {

// The level object's property that names the script run at every start.
const int kStartScriptProperty = 11;
// The actors' script method that moves them on the ground plane (x, z).
const int kMethodSetPosition = 2;

class HeroStartPlacementTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/thorsk-herostart-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", dir.c_str());
        fs = zoz::io::createFileSystem();
        fs->changeWorkingDirectoryTo(dir.c_str());
        g_zozFileSystem = fs;
        game.reset(new CGame);
        ai = new CAIManager;
        ai->InitializeAIManagerByStep();
        game->m_pAIManager = ai;
    }
    void TearDown() override
    {
        game.reset();
        g_zozFileSystem = nullptr;
        fs->drop();
        g_AppDocumentPath[0] = '\0';
        fsys::remove_all(dir);
    }
    /// Writes stage 8 with a rock and a hero of the type at (100, 0, 200)
    /// whose start script moves the hero to (5000, 7000), and loads it.
    CActor_Hero* load(int heroType)
    {
        LevelActor rock, hero;
        rock.type = 50;
        hero.id = 1;
        hero.type = heroType;
        hero.position = {100, 0, 200};
        LevelScript start;
        start.id = 0;
        start.lines = {ScriptLine::call(scriptkind::ACTOR, 1, kMethodSetPosition, {5000, 7000})};
        const Bytes level =
            LevelWriter().actors({rock, hero}).application({{kStartScriptProperty, 0}}).scripts({start}).bytes();
        fsys::create_directories(dir + "/Stage/Stage8");
        std::ofstream(dir + "/Stage/Stage8/Design.lev", std::ios::binary)
            .write(reinterpret_cast<const char*>(level.data()), (std::streamsize)level.size());
        EXPECT_EQ(0, ai->StartLoad(8, 0));
        int result = -1;
        for (int calls = 0; result == -1 && calls < 100; ++calls)
            result = ai->UpdateLoadByStep();
        EXPECT_EQ(0, result);
        return ai->m_pGameObjectManager->m_pHero;
    }

    std::string dir;
    zoz::io::IFileSystem* fs = nullptr;
    std::unique_ptr<CGame> game;
    CAIManager* ai = nullptr; // owned by the game
};

TEST_P(HeroStartPlacementTest, TheFlyingHeroAloneReturnsToTheCamerasStartPoint)
{
    const int type = GetParam();
    CActor_Hero* hero = load(type);
    ASSERT_NE(nullptr, hero);
    ASSERT_EQ(type, hero->m_nType);
    const zoz::core::vector3df start = ai->m_pGameCamera->m_vHeroStart;
    // The camera took the hero where its record put it, before the script ran.
    EXPECT_FLOAT_EQ(100.0f, start.X);
    EXPECT_FLOAT_EQ(-200.0f, start.Z);
    if (type == 157) {
        EXPECT_FLOAT_EQ(start.X, hero->m_vPosition.X);
        EXPECT_FLOAT_EQ(start.Y, hero->m_vPosition.Y);
        EXPECT_FLOAT_EQ(start.Z, hero->m_vPosition.Z);
    } else {
        EXPECT_FLOAT_EQ(5000.0f, hero->m_vPosition.X);
        EXPECT_FLOAT_EQ(-7000.0f, hero->m_vPosition.Z);
    }
}

INSTANTIATE_TEST_SUITE_P(HeroTypes, HeroStartPlacementTest, ::testing::Values(1, 157, 193));

} // namespace
