// The debug overlay's text drawn by the engine's GUI after the game's real
// start-up, on the device's own portrait target turned to landscape.

#include "CGame.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "GameStart.h"
#include "IVideoDriver.h"
#include "PlatformPaths.h"
#include "SettingsSaveBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Runs the real start-up against a throwaway bundle and documents folder. The game lives in the
// global m_pMyGame, so it must be gone before the next start and before the folders and the GL
// context it was started on.
class DebugOverlayPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        std::string pattern = (std::filesystem::temp_directory_path() / "thorsk_overlay_XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters of its argument, so it needs a
        // writable, null-terminated copy rather than the string itself.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(nullptr, mkdtemp(buffer.data()));
        root = buffer.data();
        std::filesystem::create_directories(root + "/Thorsk.app");
        std::filesystem::create_directories(root + "/Documents");
        previousDir = std::filesystem::current_path().string();
        SetPlatformBundlePath((root + "/Thorsk.app").c_str());
        SetPlatformDocumentsPath((root + "/Documents").c_str());
    }
    void TearDown() override
    {
        // The game is destroyed while its context still exists. After a test that ran to its end
        // the pointer is already null, and deleting null does nothing.
        delete m_pMyGame;
        m_pMyGame = nullptr;
        SetPlatformBundlePath(nullptr);
        SetPlatformDocumentsPath(nullptr);
        if (chdir(previousDir.c_str()) != 0) {
        }
        std::error_code ec;
        // The error_code overload reports a failure instead of throwing, so the context is still
        // destroyed afterwards.
        std::filesystem::remove_all(root, ec);
        m_gl.destroy();
    }

    /// Dark pixels (text on the white clear colour) inside and outside the
    /// landscape rectangle, counted on the portrait target.
    void countText(int orientationTurn, int left, int top, int right, int bottom, int& inside, int& outside)
    {
        inside = outside = 0;
        const std::vector<testsupport::RGBA> pixels = testsupport::readPixels(0, 0, 320, 480);
        for (int row = 0; row < 480; ++row) {
            for (int col = 0; col < 320; ++col) {
                const testsupport::RGBA& p = pixels[size_t(row) * 320 + size_t(col)];
                if (p.r > 128)
                    continue;
                // GL rows count from the bottom; turn the target pixel back
                // into the landscape frame.
                const int ty = 479 - row;
                // Target row 479, column 0 gives ty 0: under the 90 turn that is landscape (479,
                // 0), under the 270 turn it is (0, 319).
                const int x = orientationTurn == 90 ? 480 - 1 - ty : ty;
                const int y = orientationTurn == 90 ? col : 320 - 1 - col;
                if (x >= left && x < right && y >= top && y < bottom)
                    ++inside;
                else
                    ++outside;
            }
        }
    }

    host::HeadlessGLContext m_gl;
    std::string root, previousDir;
};

TEST_F(DebugOverlayPixels, TextShowsInItsCornerUnderTheLandscapeTurn)
{
    const struct {
        int settingsOrientation;
        int turn;
    } cases[] = {{1, 90}, {0, 270}};
    for (const auto& c : cases) {
        fixtures::SettingsSaveBuilder save;
        save.firstRunDefaults().orientation(c.settingsOrientation).language(0);
        // The save has to be on disk before GameStart, since the orientation checked below comes
        // from it.
        ASSERT_TRUE(save.writeTo(root + "/Documents/thorsksave.sav"));
        GameStart();
        ASSERT_NE(nullptr, m_pMyGame);
        zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
        if (!driver)
            GTEST_SKIP() << "no engine device on this context";
        ASSERT_EQ(c.turn == 90 ? zoz::video::EOO_90 : zoz::video::EOO_270, driver->getOrthoOrientation());

        auto frame = [&](bool overlay) {
            driver->beginScene();
            driver->setClearColor(zoz::video::SColor(255, 255, 255, 255));
            driver->clearBuffers(zoz::video::ECBF_COLOR);
            driver->beginScene2D();
            if (overlay)
                m_pMyGame->RenderDebugInfo();
            driver->endScene2D();
            driver->endScene();
        };

        int inside = 0, outside = 0;
        // A frame without the overlay must hold no dark pixel at all; otherwise the counts that
        // follow could not be put down to the text.
        frame(false);
        countText(c.turn, 370, 70, 480, 320, inside, outside);
        EXPECT_EQ(0, inside + outside);

        frame(true);
        countText(c.turn, 370, 70, 480, 320, inside, outside);
        EXPECT_GT(inside, 100) << "the overlay's lines of text";
        EXPECT_EQ(0, outside) << "nothing outside the overlay's rectangle";

        // Its first line starts at the rectangle's top edge.
        int top = 0, topOutside = 0;
        // The same pixels are counted again in a strip of 12 rows, 70 to 81. The later lines of
        // text land in topOutside, which is therefore not checked.
        countText(c.turn, 370, 70, 480, 82, top, topOutside);
        EXPECT_GT(top, 10) << "the first line";

        // The second orientation needs a fresh start. Clearing the pointer keeps TearDown from
        // deleting the game twice.
        delete m_pMyGame;
        m_pMyGame = nullptr;
    }
}

} // namespace
