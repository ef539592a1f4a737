// Plays the built game headless into the sample stage through the main
// menu's continue item, with a settings save and a status save left by an
// earlier game at a checkpoint: the hero must stand at the saved checkpoint
// with the saved coins, lives and life, without the stage's opening
// cinematic, and the status save must name the same checkpoint afterwards.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "SettingsSaveBuilder.h"
#include "StatusSaveWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::HeroStep;
using e2e::intAt;
using e2e::kCheckpointNode;

const std::string kScript = std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e/stage/continue.txt";

/// The sample stage's camera route: five nodes 3000 apart along x, the
/// third of them its checkpoint "CP1".
constexpr int kRouteNodes = 5, kRouteStep = 3000;
constexpr int kStageMusic = 295;
/// What the earlier game had when it saved: life, coins, lives.
constexpr int kLife = 70, kCoins = 42, kLives = 4;
/// What it had when it entered the level.
constexpr int kEntryCoins = 0, kEntryLives = 5;

void putInt(fixtures::Bytes& out, int32_t v)
{
    for (int b = 0; b < 4; ++b)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
}

void putFloat(fixtures::Bytes& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    putInt(out, static_cast<int32_t>(bits));
}

/// An enemy's record: alive, active, standing at (x, 0, z).
void putEnemy(fixtures::Bytes& out, int life, float x, float z)
{
    putInt(out, life);
    putInt(out, 1);
    putFloat(out, x);
    putFloat(out, 0.0f);
    putFloat(out, z);
}

/// The status save of the sample stage in the layout its actors give it:
/// the hero (32 bytes), the AI walker and the rock (none), the villager and
/// the farmer (20 bytes each), the rat emitter (none); two triggers (the
/// plateau's and the exit); one byte per route node.
fixtures::StatusSave sampleStageSave(int node)
{
    fixtures::StatusSave s;
    s.checkpoint = node;
    s.current = {kLife, kCoins, 0, kLives, 0, 0};
    s.entry = {100, kEntryCoins, 0, kEntryLives, 0, 0};
    s.actorCount = 6;
    s.music = kStageMusic;
    for (int v : {kLife, kCoins, 0, kLives, 0, 0, 0, 0})
        putInt(s.actorBlocks, v);
    putEnemy(s.actorBlocks, 30, 12400.0f, 1100.0f);
    putEnemy(s.actorBlocks, 30, 12000.0f, -1100.0f);
    s.triggers = {1, 1};
    // The checkpoint was reached.
    s.cameraNodes.assign(kRouteNodes, 0);
    s.cameraNodes[kCheckpointNode] = 0x10;
    return s;
}

/// Rows of black bars across the top of a screenshot over the stage's
/// green floor: the letterbox of a cinematic.
int cinematicBarRows(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return -1;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return -1;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    auto at = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; };
    int green = 0;
    for (int y = 120; y < 200 && y < height; ++y)
        for (int x = 0; x < width; ++x)
            green += at(x, y)[1] > at(x, y)[0] + 30 && at(x, y)[1] > at(x, y)[2] + 30 ? 1 : 0;
    if (green < width * 80 / 2)
        return 0;
    int rows = 0;
    for (; rows < height; ++rows) {
        int black = 0;
        for (int x = 100; x < 380; ++x)
            black += at(x, rows)[0] < 16 && at(x, rows)[1] < 16 && at(x, rows)[2] < 16 ? 1 : 0;
        if (black < 280)
            break;
    }
    return rows;
}

class ContinueEndToEnd : public e2e::GameRunTest {
protected:
    ContinueEndToEnd() : GameRunTest("continue-e2e") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameRunTest::SetUp());
        ASSERT_TRUE(fs::exists(kScript)) << kScript;
    }

    /// Runs the game with its saves in `docs`, on the bundle but for its
    /// movies, so that the game starts at once.
    int run(const std::string& docs, const std::string& args)
    {
        return runGame(bundleWithoutMovies(), "--documents '" + docs + "' " + args);
    }
};

TEST_F(ContinueEndToEnd, ContinueResumesAtTheSavedCheckpointWithTheSavedState)
{
    // The stage's checkpoint, at the foot of the slope; and a later route
    // node, beyond where the opening cinematic leaves the hero (x 7500 on
    // the plateau) and the checkpoint that a fresh start of the stage saves.
    for (int node : {kCheckpointNode, 3}) {
        SCOPED_TRACE(testing::Message() << "saved at route node " << node);
        const std::string docs = m_dir + "/docs" + std::to_string(node);
        fs::create_directories(docs);
        // The earlier game: past its first start, its level entered with 0
        // coins and 5 lives on stage 0.
        fixtures::SettingsSaveBuilder settings;
        settings.firstRunDefaults().byte(24, 0).languageFromDevice(0).language(0).carriedCoins(kEntryCoins)
            .carriedLives(kEntryLives).carriedStage(0);
        ASSERT_TRUE(settings.writeTo(docs + "/thorsksave.sav"));
        const fixtures::Bytes save = sampleStageSave(node).bytes();
        std::ofstream(docs + "/thorskstatus.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(save.data()), static_cast<std::streamsize>(save.size()));

        const std::string shots = docs + "/shots";
        ASSERT_EQ(run(docs, "--headless --screenshot-every 10 '" + shots + "' --input-script '" + kScript + "' -v"), 0)
            << m_log;
        EXPECT_NE(std::string::npos, m_log.find("stage 0 loading step 5")) << m_log;
        EXPECT_EQ(std::string::npos, m_log.find("another stage layout")) << m_log;

        // The opening cinematic does not play again: no picture of the stage
        // between black bars.
        int pictures = 0;
        for (const auto& entry : fs::directory_iterator(shots)) {
            ++pictures;
            EXPECT_LT(cinematicBarRows(entry.path().string()), 20) << entry.path().filename();
        }
        EXPECT_GT(pictures, 20);

        // The hero was put at the saved node and stays there.
        const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
        ASSERT_FALSE(hero.empty()) << m_log;
        EXPECT_NEAR(node * kRouteStep, hero.back().x, 1.0f) << m_log;
        EXPECT_NEAR(0.0f, hero.back().y, 1.0f);
        EXPECT_NEAR(0.0f, hero.back().z, 1.0f);

        // The status save names the same node with the same progress, the
        // level's entry kept; the settings hold the restored coins and lives.
        const std::vector<uint8_t> status = e2e::readBytes(docs + "/thorskstatus.sav");
        ASSERT_GE(status.size(), 220u);
        EXPECT_EQ(node, intAt(status, 0));
        EXPECT_EQ(kLife, intAt(status, 4));
        EXPECT_EQ(kCoins, intAt(status, 4 + 4));
        EXPECT_EQ(kLives, intAt(status, 4 + 12));
        EXPECT_EQ(kEntryCoins, intAt(status, 72 + 4));
        EXPECT_EQ(kEntryLives, intAt(status, 72 + 12));
        EXPECT_EQ(0, intAt(status, 216)) << "the level-entry flag";
        const std::vector<uint8_t> block = e2e::readBytes(docs + "/thorsksave.sav");
        ASSERT_EQ(420u, block.size());
        EXPECT_EQ(kCoins, intAt(block, 8));
        EXPECT_EQ(kLives, intAt(block, 12));
    }
}

} // namespace
