// The sample bundle's own sprites and text, drawn after the game's real
// start-up (engine device, mounted archives, settings) on an offscreen GL
// context.

#include "TestPaths.h"
#include "ASprite.h"
#include "CGame.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "GameStart.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "PlatformPaths.h"
#include "SettingsSaveBuilder.h"
#include "StringManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// The device's own portrait target: 320 x 480, drawn in landscape.
class BundleStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        bundle = std::string(THORSK_BINARY_DIR) + "/bundle";
        std::string pattern = (std::filesystem::temp_directory_path() / "thorsk_docs_XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(nullptr, mkdtemp(buffer.data()));
        documents = buffer.data();
        previousDir = std::filesystem::current_path().string();
        SetPlatformBundlePath(bundle.c_str());
        SetPlatformDocumentsPath(documents.c_str());
        fixtures::SettingsSaveBuilder save;
        save.firstRunDefaults().orientation(1).language(0);
        ASSERT_TRUE(save.writeTo(documents + "/thorsksave.sav"));
    }
    void TearDown() override
    {
        delete m_pMyGame;
        m_pMyGame = nullptr;
        SetPlatformBundlePath(nullptr);
        SetPlatformDocumentsPath(nullptr);
        if (chdir(previousDir.c_str()) != 0) {
        }
        std::error_code ec;
        std::filesystem::remove_all(documents, ec);
        m_gl.destroy();
    }
    /// Pixels of the whole 320 x 480 target that are not black.
    static int litPixels()
    {
        int lit = 0;
        for (const testsupport::RGBA& p : testsupport::readPixels(0, 0, 320, 480))
            if (p.r > 40 || p.g > 40 || p.b > 40)
                ++lit;
        return lit;
    }

    host::HeadlessGLContext m_gl;
    std::string bundle, documents, previousDir;
};

TEST_F(BundleStartup, SplashCardAndAStringOfTheSampleBundle)
{
    if (!std::filesystem::exists(bundle + "/sprite.bar"))
        GTEST_SKIP() << "the sample bundle is not built";
    GameStart();
    ASSERT_NE(nullptr, m_pMyGame);
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (!driver)
        GTEST_SKIP() << "no engine device on this context";

    ASprite* splash = m_pMyGame->GetSprite(3);
    ASSERT_NE(nullptr, splash);
    ASSERT_NE(nullptr, splash->GetTexture(0));
    EXPECT_GE(splash->GetFrameCount(), 1);
    auto frame = [&](auto draw) {
        driver->beginScene();
        driver->setClearColor(zoz::video::SColor(255, 0, 0, 0));
        driver->clearBuffers(zoz::video::ECBF_COLOR);
        driver->beginScene2D();
        draw();
        driver->endScene2D();
        driver->endScene();
    };
    // The card covers the whole screen in its dark blue.
    frame([&] { splash->PaintFModule(0, 0, 0, 0, 0, 0, 0, 255, 0, 100, 100, nullptr); });
    const testsupport::RGBA middle = testsupport::readPixel(60, 60);
    EXPECT_TRUE(testsupport::near(middle, {20, 40, 70, 255}, 10)) << middle;
    EXPECT_GT(litPixels(), 320 * 480 * 9 / 10);

    // "New game" in the menu title font, from the English string table.
    StringManager* strings = m_pMyGame->m_pStringManager;
    ASSERT_NE(nullptr, strings);
    strings->m_nLanguage = 0;
    strings->LoadString(0);
    ASSERT_NE(nullptr, strings->GetString(0));
    EXPECT_EQ(std::wstring(L"New game"), strings->GetString(0));
    frame([] {});
    EXPECT_EQ(0, litPixels());
    frame([&] { strings->DrawString(0, 0, 240, 160, 0x01 | 0x02); });
    const int text = litPixels();
    EXPECT_GT(text, 150);
    EXPECT_LT(text, 4000);
}

// A module painted as a camera-facing quad at a point of the world shows
// where the camera looks.
TEST_F(BundleStartup, ModuleFacingTheCameraInTheWorld)
{
    if (!std::filesystem::exists(bundle + "/sprite.bar"))
        GTEST_SKIP() << "the sample bundle is not built";
    GameStart();
    ASSERT_NE(nullptr, m_pMyGame);
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    zoz::scene::ISceneManager* scene = CZozDevice::GetSceneManager();
    if (!driver || !scene)
        GTEST_SKIP() << "no engine device on this context";
    zoz::scene::ICameraSceneNode* camera = scene->addCameraSceneNode(
        nullptr, zoz::core::vector3df(0, 0, -100), zoz::core::vector3df(0, 0, 0));
    scene->setActiveCamera(camera);
    ASprite* splash = m_pMyGame->GetSprite(3);
    ASSERT_NE(nullptr, splash);

    auto frame = [&](bool paint) {
        driver->beginScene();
        driver->setClearColor(zoz::video::SColor(255, 0, 0, 0));
        driver->clearBuffers(zoz::video::ECBF_COLOR | zoz::video::ECBF_DEPTH);
        scene->drawAll();
        if (paint) // the card module, 480 x 320 pixels at 0.1 world units each, centred on its offset
            splash->PaintModule3D(0, zoz::core::vector3df(0, 0, 0), 0, true, 240, 160, 0.1f, 0.1f);
        driver->endScene();
    };
    frame(false);
    EXPECT_EQ(0, litPixels());
    frame(true);
    const int lit = litPixels();
    EXPECT_GT(lit, 1000) << lit;
    EXPECT_LT(lit, 320 * 480 / 2) << lit;
    // The middle of the screen, where the camera looks, shows the card's blue.
    EXPECT_TRUE(testsupport::near(testsupport::readPixel(160, 240), {20, 40, 70, 255}, 12))
        << testsupport::readPixel(160, 240);
    // Nothing without a camera.
    scene->setActiveCamera(nullptr);
    frame(true);
    EXPECT_EQ(0, litPixels());
}

} // namespace
