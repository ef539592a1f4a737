/*
 * Checks the scope timings that TTimer keeps in one static map and the text the debug overlay
 * builds from them. The profiling tests pass made-up clock values to StartScope and EndScope, so
 * the averages are exact numbers. The overlay tests fill a bare CGame with a few managers, call
 * RenderDebugInfo and compare the text it leaves behind. The map outlives a test, so entries are
 * erased or cleared before use.
 */
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CMouseEventManager.h"
#include "Memory.h"
#include "TTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ProfilingScopes, FirstCloseMeasuresFromZero)
{
    TTimer::TMap.erase("t_first");
    // With no StartScope before it the start counts as 0, so the duration is 1000 and the average,
    // starting from 0, takes a tenth of it.
    TTimer::EndScope("t_first", 1000);
    const _TimeList& r = TTimer::TMap["t_first"];
    EXPECT_EQ(1000, r.end);
    EXPECT_EQ(1000, r.last);
    EXPECT_EQ(100, r.average);
}

TEST(ProfilingScopes, AverageFollowsAConstantDuration)
{
    // Each step truncates toward zero: 0.1 d, 0.19 d, 0.271 d ...
    const int expected[] = {100, 190, 271, 343, 408, 467};
    int clock = 5000;
    TTimer::TMap.erase("t_avg");
    // The truncated value is carried on: 0.9 * 271 + 100 is 343.9 and becomes 343, then 0.9 * 343
    // + 100 is 408.7 and becomes 408.
    for (int average : expected) {
        TTimer::StartScope("t_avg", clock);
        clock += 1000;
        TTimer::EndScope("t_avg", clock);
        EXPECT_EQ(average, TTimer::TMap["t_avg"].average);
        EXPECT_EQ(1000, TTimer::TMap["t_avg"].last);
    }
}

TEST(ProfilingScopes, ListIsInNameOrderAndFitsItsBuffer)
{
    TTimer::TMap.clear();
    TTimer::TMap["main"].average = 7;
    TTimer::TMap["DB"].average = 1;
    TTimer::TMap["end"].average = 12;
    // Names sort by character code, so the capitals of DB come before the small letters.
    EXPECT_STREQ("DB:1\nend:12\nmain:7\n", TTimer::ListScopes());

    // These entries need more than 5000 characters. A list that has to stop early must stop after
    // a whole line.
    for (int i = 0; i < 200; ++i)
        TTimer::TMap["scope_with_a_long_name_" + std::to_string(i)].average = i;
    const std::string list = TTimer::ListScopes();
    EXPECT_LT(list.size(), static_cast<size_t>(TTimer::TEXT_SIZE));
    EXPECT_EQ('\n', list.back());
    TTimer::TMap.clear();
}

class DebugOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TTimer::TMap.clear();
        game.reset(new CGame);
        game->m_pAIManager = GAME_NEW CAIManager;
        game->m_pDevice = GAME_NEW CDevice;
        game->m_pMouseEventManager = GAME_NEW CMouseEventManager;
        game->m_pAIManager->m_pActorsManager = &actors;
    }
    void TearDown() override
    {
        // The fixture owns the actors manager, so it is unhooked before the game is destroyed.
        game->m_pAIManager->m_pActorsManager = nullptr;
        game.reset();
        TTimer::TMap.clear();
    }

    std::string text() const { return game->m_szDebugText; }

    std::unique_ptr<CGame> game;
    CActorsManager actors;
};

TEST_F(DebugOverlayTest, TextOfTheOverlay)
{
    game->m_pMouseEventManager->PadTouchEvent(120, 45, reinterpret_cast<void*>(1));
    TTimer::TMap["main"].average = 9;
    game->m_pAIManager->m_nAIFPSMode = 1;
    game->RenderDebugInfo();
    EXPECT_EQ("X:120\tY:45\nF:0\tT:0\n main:9\n 30HZ Mode", text());
    EXPECT_EQ(std::wstring(L"X:120\tY:45\nF:0\tT:0\n main:9\n 30HZ Mode"), std::wstring(game->m_wszDebugText));

    game->m_pAIManager->m_nAIFPSMode = 0;
    game->RenderDebugInfo();
    EXPECT_NE(std::string::npos, text().find(" 15HZ Mode"));
}

TEST_F(DebugOverlayTest, AngleLineOnlyForTheCartHero)
{
    CActor_Hero hero;
    actors.m_pHero = &hero;
    struct Case { int type; bool angle; };
    const Case cases[] = {{0, false}, {116, false}, {174, true}};
    for (const Case& c : cases) {
        hero.m_nType = c.type;
        game->m_pDevice->SetAccelerometer(0.0, 0.0, -1.0);
        game->RenderDebugInfo();
        EXPECT_EQ(c.angle, text().find("A:90.000000\n") != std::string::npos) << c.type;
    }
    // The hero is a local object and must not stay hooked. Without a hero the angle line is left
    // out too.
    actors.m_pHero = nullptr;
    game->RenderDebugInfo();
    EXPECT_EQ(std::string::npos, text().find("A:"));
}

} // namespace
