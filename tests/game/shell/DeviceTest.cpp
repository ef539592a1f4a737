/*
 * Checks what CDevice derives from the model name, the language code and the accelerometer, and
 * what it passes on to the game's settings, frame interval and string manager. The engine's timer
 * is pointed at a number in the fixture, so shakes can be tested at chosen moments without
 * waiting. Tilt and shake work on the same raw reading, which makes the order of calls matter:
 * asking for an angle can change what the shake test sees afterwards.
 */
#include "CAIManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "os.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.reset(new CGame);
        game->m_pDevice = GAME_NEW CDevice;
        device = game->m_pDevice;
        zoz::os::Timer::setRealTimeSource(&DeviceTest::clock, &now);
    }
    void TearDown() override
    {
        // The timer holds a pointer into this fixture, so it has to let go before the fixture is
        // destroyed.
        zoz::os::Timer::setRealTimeSource(nullptr);
        game.reset();
    }
    static zoz::u32 clock(void* context) { return *static_cast<zoz::u32*>(context); }

    std::unique_ptr<CGame> game;
    CDevice* device = nullptr;
    zoz::u32 now = 100000;
};

TEST_F(DeviceTest, ModelGivesTheDeviceClassAndTheFrameInterval)
{
    struct Case { const char* model; int derived; int afterMode; int interval; };
    // The derived class is what the name alone gives; afterMode is the class once an AI manager
    // exists. Classes 0, 3 and 4 then become 1, while class 2 stays and gets the interval 30 and
    // AI mode 1.
    const Case cases[] = {
        {"iPhone1,1", 0, 1, 60},
        {"iPhone1,2", 1, 1, 60},
        {"iPhone2,1", 2, 2, 30},
        {"iPhone3,1", 2, 2, 30},
        {"iPod1,1", 3, 1, 60},
        {"iPod2,1", 4, 1, 60},
        {"i386", 1, 1, 60},
        {"x86_64", 1, 1, 60},
        {"iPhone", 1, 1, 60},   // too short to hold its numbers
        {"iPhone1", 1, 1, 60},
        {"iPod", 1, 1, 60},
        {"", 1, 1, 60},
    };
    for (const Case& c : cases) {
        CDevice alone; // no AI manager yet: the class stays as derived
        alone.m_pGame = nullptr;
        alone.SetPlatform(c.model);
        EXPECT_EQ(c.derived, alone.m_nDeviceClass) << c.model;
        EXPECT_STREQ(c.model, alone.GetPlatform());
    }
    game->m_pAIManager = GAME_NEW CAIManager;
    for (const Case& c : cases) {
        device->SetPlatform(c.model);
        EXPECT_EQ(c.afterMode, device->m_nDeviceClass) << c.model;
        EXPECT_EQ(c.interval, game->m_nFrameInterval) << c.model;
        EXPECT_EQ(c.interval == 30 ? 1 : 0, game->m_pAIManager->m_nAIFPSMode) << c.model;
    }
}

TEST_F(DeviceTest, LanguageFromTheDeviceWhileTheSettingsAskForIt)
{
    game->m_pStringManager = GAME_NEW StringManager;
    struct Case { const char* code; int language; bool unsupported; };
    // A region or script after the two letters makes no difference. An unknown or empty code falls
    // back to language 0 and raises the unsupported flag.
    const Case cases[] = {
        {"en-GB", 0, false}, {"fr", 1, false}, {"de-AT", 2, false}, {"it", 3, false},
        {"es-MX", 4, false}, {"ko", 5, false}, {"ja", 6, false}, {"zh-Hans", 7, false},
        {"pt", 0, true}, {"", 0, true},
    };
    for (const Case& c : cases) {
        // SetLanguage clears the from-device setting, so each round has to set it again. Starting
        // from language 3 makes the fallback to 0 visible.
        device->m_bUnsupportedLanguage = false;
        SetSettingInt(game->m_Setting, SETTING_LANGUAGE, 3);
        SetSettingInt(game->m_Setting, SETTING_LANGUAGE_FROM_DEVICE, 1);
        game->m_pStringManager->m_nLanguage = 3;
        device->SetLanguage(c.code);
        EXPECT_EQ(c.language, GetSettingInt(game->m_Setting, SETTING_LANGUAGE)) << c.code;
        EXPECT_EQ(c.language, game->m_pStringManager->m_nLanguage) << c.code;
        EXPECT_EQ(0, GetSettingInt(game->m_Setting, SETTING_LANGUAGE_FROM_DEVICE)) << c.code;
        EXPECT_EQ(c.unsupported, device->m_bUnsupportedLanguage) << c.code;
    }

    // The player chose a language before: only the code is kept.
    SetSettingInt(game->m_Setting, SETTING_LANGUAGE, 2);
    // The last round left the from-device setting at 0, so "ja" does not replace the chosen
    // language 2 with 6.
    device->SetLanguage("ja");
    EXPECT_EQ(2, GetSettingInt(game->m_Setting, SETTING_LANGUAGE));
    EXPECT_EQ(0, game->m_pStringManager->m_nLanguage); // as the last case left it
    EXPECT_STREQ("ja", device->m_szLanguage);
}

TEST_F(DeviceTest, TextsAreCutToTheirBuffers)
{
    const std::string longText(400, 'v');
    device->SetFirmware(longText.c_str());
    EXPECT_EQ(std::string(254, 'v'), device->GetFirmware());
    // A short text after a long one must end at its own length, with nothing left over from the
    // 254 letters.
    device->SetFirmware("3.1");
    EXPECT_STREQ("3.1", device->GetFirmware());
}

TEST_F(DeviceTest, TiltOfALevelDeviceIsExactly90Degrees)
{
    for (int flipped : {0, 1}) {
        game->m_nScreenFlipped = flipped;
        // Straight down on z leaves x and y at 0, whose arc cosine is 90 degrees. The comparison
        // is exact on purpose, and flipping the screen must not change it.
        device->SetAccelerometer(0.0, 0.0, -1.0);
        EXPECT_EQ(90.0f, device->GetAngleX()) << flipped;
        EXPECT_EQ(90.0f, device->GetAngleY()) << flipped;
        EXPECT_FLOAT_EQ(-50.0f, device->GetAngelXFrom120());
    }
}

TEST_F(DeviceTest, TiltAnglesAndOrientation)
{
    game->m_nScreenFlipped = 0;
    device->SetAccelerometer(1.0, 0.5, 0.0);
    // The clamp keeps x just below 1, so the arc cosine is 0.0816 degrees and not 0.
    EXPECT_NEAR(0.0816, device->GetAngleX(), 1e-4);
    EXPECT_EQ(static_cast<double>(0.999999f), device->m_dRaw[0]); // clamped and written back
    EXPECT_NEAR(120.0, device->GetAngleY(), 1e-4); // 180 - 60 while upright
    game->m_nScreenFlipped = 1;
    EXPECT_NEAR(60.0, device->GetAngleY(), 1e-4);

    device->SetAccelerometer(-1.0, 0.25, 0.0);
    EXPECT_NEAR(179.918, device->GetAngleX(), 1e-3);
    EXPECT_DOUBLE_EQ(-0.25, device->m_dOriented[1]); // y negated while turned over
    game->m_nScreenFlipped = 0;
    device->SetAccelerometer(0.0, 0.25, 0.0);
    EXPECT_DOUBLE_EQ(0.25, device->m_dOriented[1]);
}

TEST_F(DeviceTest, SmoothingFollowsEachAxis)
{
    device->SetAccelerometer(1.0, -2.0, 0.5);
    EXPECT_DOUBLE_EQ(0.1, device->m_dSmoothed[0]);
    EXPECT_DOUBLE_EQ(-0.2, device->m_dSmoothed[1]);
    EXPECT_DOUBLE_EQ(0.05, device->m_dSmoothed[2]);
    // Each reading counts a tenth against nine tenths of the old value: x goes from 0 to 0.1 and
    // then to 0.19.
    device->SetAccelerometer(1.0, -2.0, 0.5);
    EXPECT_DOUBLE_EQ(0.1 + 0.9 * 0.1, device->m_dSmoothed[0]);
}

TEST_F(DeviceTest, ShakeFromARecordedSeries)
{
    struct Reading { zoz::u32 time; double x, y, z; bool shaken; };
    // Readings every 1/15 s: at rest, a jolt, the arm swinging back, a second jolt.
    std::vector<Reading> series;
    zoz::u32 t = 100000;
    // Forty readings at rest let the smoothed z come close to -1, so the jolts below stand out on
    // x and y alone.
    for (int i = 0; i < 40; ++i, t += 67)
        series.push_back({t, 0.0, 0.0, -1.0, false});
    series.push_back({t, 1.6, 0.0, -1.0, true});          // 1 g above the smoothed x
    series.push_back({t + 67, 1.6, 0.0, -1.0, false});    // within 200 ms of the shake
    series.push_back({t + 134, -1.4, 0.0, -1.0, false});  // still within 200 ms
    series.push_back({t + 201, 0.0, 0.0, -1.0, false});   // back at rest: below 1 g
    // The smoothed y has already taken in a tenth, 0.13, which leaves a difference of 1.17, above
    // 1 g.
    series.push_back({t + 268, 0.0, 1.3, -1.0, true});    // another jolt, 268 ms later
    series.push_back({t + 335, 0.0, 0.0, -1.0, false});
    for (const Reading& r : series) {
        now = r.time;
        device->SetAccelerometer(r.x, r.y, r.z);
        EXPECT_EQ(r.shaken, device->IsShaked()) << r.time;
    }
}

TEST_F(DeviceTest, AngleComputedBeforeTheTestClampsTheJolt)
{
    device->SetAccelerometer(1.2, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(1.0, device->m_dLastShake + 1.0); // nothing measured yet
    // GetAngleX writes the clamped x back into the raw reading. The difference to the smoothed
    // 0.12 drops from 1.08 to 0.88, below 1 g, and the shake is missed.
    device->GetAngleX();
    EXPECT_FALSE(device->IsShaked());

    CDevice other;
    other.SetAccelerometer(1.2, 0.0, 0.0);
    EXPECT_TRUE(other.IsShaked());
    // A shake that is found also records its time, so asking a second time at the same moment
    // answers no.
    EXPECT_DOUBLE_EQ(1.0, other.m_dLastShake);
    EXPECT_FALSE(other.IsShaked()); // same moment: within 200 ms
}

} // namespace
