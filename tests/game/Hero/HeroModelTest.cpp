// The hero's model on a real GL ES device: built through the game's Collada
// factory, so its skinned mesh keeps skin buffers of its own.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CColladaSkinnedMesh.h"
#include "CGame.h"
#include "CRootSceneNode.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "IFileSystem.h"
#include "ISceneNode.h"
#include "Memory.h"
#include "SampleHero.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

// Proves that a hero built through the game's own loading path ends up with one skinned mesh that
// holds its own process buffer. The fixture writes the sample model files under a temporary folder
// named after the process id, so two runs at once do not share it, and removes them afterwards.
// The test makes that folder the device's working directory while the hero loads and puts the
// former one back at the end.
class HeroModelTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("thorsk-hero-model-" + std::to_string(::getpid()));
        for (const auto& [name, bytes] : fixtures::sampleHeroModel()) {
            const std::filesystem::path path = dir / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        }
    }
    void TearDown() override
    {
        std::error_code ec;
        // The overload taking an error code reports a failed removal instead of throwing out of
        // the teardown.
        std::filesystem::remove_all(dir, ec);
        GLTest::TearDown();
    }

    std::filesystem::path dir;
};

TEST_F(HeroModelTest, TheHerosSkinnedMeshKeepsItsOwnSkinBuffers)
{
    // Declared before the game and the hero, so it is destroyed after both and the scene outlives
    // what is in it.
    CZozDevice holder;
    ASSERT_NE(nullptr, CZozDevice::GetVideoDriver());
    zoz::io::IFileSystem* files = CZozDevice::GetFileSystem();
    ASSERT_NE(nullptr, files);
    const std::string before = files->getWorkingDirectory();
    ASSERT_TRUE(files->changeWorkingDirectoryTo(dir.string().c_str()));

    std::unique_ptr<CGame> game(new CGame);
    CAIManager* ai = GAME_NEW CAIManager; // owned by the game
    game->m_pAIManager = ai;
    ai->InitializeAIManagerByStep();
    {
        // Lives in a block of its own, so his destructor runs while the game, its AI manager and
        // the device still exist.
        CActor_Hero hero;
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_nLife = 100;
        hero.Initialize();
        auto* scene = dynamic_cast<zoz::collada::CRootSceneNode*>(hero.m_pSceneNode);
        ASSERT_NE(nullptr, scene);
        ASSERT_EQ(1u, scene->SkinnedMeshes.size());
        EXPECT_TRUE(scene->SkinnedMeshes[0]->ProcessBufferHeld);
        EXPECT_NE(nullptr, hero.traceNodeR);
    }
    files->changeWorkingDirectoryTo(before.c_str());
}

} // namespace
