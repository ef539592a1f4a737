// The game's Collada factory against the engine's, on a real GL ES device.

#include "BdaeSample.h"
#include "CColladaDatabase.h"
#include "CColladaSkinnedMesh.h"
#include "CRootSceneNode.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "ISceneNode.h"
#include "MCColladaFactory.h"
#include "zoz.h"

#include <filesystem>
#include <fstream>

using namespace zoz;

namespace {

// Writes the sample models to a directory of its own, because the factories are tested on files
// loaded by path.
class ColladaFactoryTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The process id keeps test runs at the same time from sharing, and deleting, each other's
        // files.
        dir = std::filesystem::temp_directory_path() / ("thorsk-figure-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (const auto& file : fixtures::sampleActors()) {
            const std::filesystem::path path = dir / std::filesystem::path(file.first).filename();
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before a scene is built from it.
            std::ofstream(path, std::ios::binary).write(file.second.data(), (std::streamsize)file.second.size());
        }
        figure = (dir / "figure.bdae").string();
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        GLTest::TearDown();
    }
    /// Whether the figure's one skinned mesh, built by factory, keeps its own skin buffers.
    int keptBuffers(collada::CColladaFactory* factory)
    {
        scene::ISceneNode* root = collada::CColladaDatabase::constructScene(figure.c_str(), true, factory);
        EXPECT_NE(nullptr, root);
        collada::CRootSceneNode* scene = dynamic_cast<collada::CRootSceneNode*>(root);
        // Stays -1 when the scene is missing or does not have exactly one skinned mesh, so it
        // matches neither expected answer.
        int kept = -1;
        if (scene && scene->SkinnedMeshes.size() == 1)
            kept = scene->SkinnedMeshes[0]->ProcessBufferHeld;
        // The mesh belongs to the scene, so the flag is copied out before this reference is given
        // up.
        if (root)
            root->drop();
        return kept;
    }

    std::filesystem::path dir;
    std::string figure;
};

TEST_F(ColladaFactoryTest, SkinnedMeshesOfTheGamesFactoryKeepTheirOwnSkinBuffers)
{
    // While this object lives, the game has a video driver, and the game factory's meshes hold
    // their buffers because of it.
    CZozDevice holder;
    ASSERT_NE(nullptr, CZozDevice::GetVideoDriver());
    collada::MCColladaFactory game;
    collada::CColladaFactory engine;
    EXPECT_EQ(1, keptBuffers(&game));
    EXPECT_EQ(0, keptBuffers(&engine));
}

TEST_F(ColladaFactoryTest, WithoutTheGamesDriverSkinnedMeshesTakeBuffersPerFrame)
{
    // A bare engine device is made without a CZozDevice, so the game's driver stays null and even
    // the game's factory answers 0.
    VudoredeDevice* device = createDevice(video::EDT_NULL, core::dimension2d<s32>(320, 480), 16);
    ASSERT_NE(nullptr, device);
    ASSERT_EQ(nullptr, CZozDevice::GetVideoDriver());
    collada::MCColladaFactory game;
    EXPECT_EQ(0, keptBuffers(&game));
    device->drop();
}

} // namespace
