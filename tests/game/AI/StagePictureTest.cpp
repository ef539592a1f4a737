// The sample stage, loaded through the AI manager, drawn as the game draws a
// frame into its portrait frame buffer: the scene's ground and the sky must
// cover the picture. The stage culls back faces, so meshes wound the wrong
// way round for the engine leave the picture empty.

#include "CAIManager.h"
#include "CGame.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "GamePaths.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "Memory.h"
#include "SampleStage.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace zoz;
using testsupport::RGBA;

namespace {

constexpr int kWidth = 320, kHeight = 480; // the game's portrait frame buffer

class StagePicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.create(kWidth, kHeight)) << gl.error();
        char pattern[] = "/tmp/thorsk-stage-picture-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        for (const auto& [name, bytes] : fixtures::sampleStage()) {
            const std::filesystem::path path = std::filesystem::path(dir) / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        }
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", dir.c_str());
        holder.reset(new CZozDevice);
        CZozDevice::GetFileSystem()->changeWorkingDirectoryTo(dir.c_str());
        game.reset(new CGame);
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
    }
    void TearDown() override
    {
        game.reset();
        holder.reset();
        g_AppDocumentPath[0] = '\0';
        std::filesystem::remove_all(dir);
        gl.destroy();
    }

    host::HeadlessGLContext gl;
    std::string dir;
    std::unique_ptr<CZozDevice> holder;
    std::unique_ptr<CGame> game;
    CAIManager* ai = nullptr; // owned by the game
};

bool isSky(const RGBA& c) { return c.b > 200 && c.b > c.g + 40 && c.g > c.r + 20; }
bool isGround(const RGBA& c) { return c.g > c.r + 30 && c.g > c.b + 30; }
bool isClearColour(const RGBA& c) { return c.r > 240 && c.g < 20 && c.b > 240; }

TEST_F(StagePicture, TheSceneAndTheSkyFillTheFrame)
{
    ai->StartLoad(fixtures::SampleStageLayout::STAGE, 0);
    int result = -1;
    for (int step = 0; result == -1 && step < 100; ++step)
        result = ai->UpdateLoadByStep();
    ASSERT_EQ(0, result);
    scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    for (int frame = 0; frame < 3; ++frame) {
        ai->Update(66.0f);
        smgr->update(66.0f, false);
    }

    // A frame as the gameplay session draws it, over a magenta background
    // that nothing of the stage has.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    holder->BeginScene();
    smgr->drawAll();
    ai->Render();
    holder->EndScene();

    int sky = 0, ground = 0, uncovered = 0;
    for (const RGBA& c : testsupport::readPixels(0, 0, kWidth, kHeight)) {
        sky += isSky(c);
        ground += isGround(c);
        uncovered += isClearColour(c);
    }
    const int all = kWidth * kHeight;
    EXPECT_EQ(0, uncovered);
    EXPECT_GT(ground, all / 4);
    EXPECT_GT(sky, all / 20);
}

} // namespace
