// The iris: sixteen steps of a close or an open, the bands and the hole it
// draws, turning round halfway, and drawing nothing without surround.

#include "CBlackScreen.h"
#include "CGame.h"
#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace spritetest;

namespace {

class Iris : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.driver->makeTexture("sprites/s.tga", 64, 64);
        iris.reset(new CBlackScreen(nullptr));
        iris->Initialize();
    }
    /// The hole's half size drawn by the last Render: from the left band's right edge.
    int lastHalfSize()
    {
        for (const Draw& d : scope.driver->draws)
            if (d.rect && d.area.UpperLeftCorner.X == 0 && d.area.UpperLeftCorner.Y == 0 &&
                d.area.LowerRightCorner.Y == 320)
                return 240 - d.area.LowerRightCorner.X;
        return -1;
    }
    DriverScope scope;
    std::unique_ptr<CBlackScreen> iris;
};

TEST_F(Iris, CloseAndOpenTakeSixteenSteps)
{
    ASSERT_NE(nullptr, iris->m_pMask);
    EXPECT_EQ(0, iris->GetBackState());
    for (int transition : {2, 3}) {
        iris->EnterState(transition, true);
        for (int n = 0; n < 16; ++n) {
            EXPECT_EQ(1, iris->GetBackState()) << transition << " " << n;
            scope.driver->draws.clear();
            iris->Render();
            const int a = transition == 2 ? (15 - n) * 24 : n * 24;
            EXPECT_EQ(a, lastHalfSize()) << transition << " " << n;
            EXPECT_EQ(4u + (a > 0 ? 1u : 0u), scope.driver->draws.size()) << n; // four bands and the mask
        }
        EXPECT_EQ(transition, iris->GetBackState());
        EXPECT_EQ(0, iris->m_nState);
        EXPECT_EQ(transition == 2, iris->m_bJustClosed);
        scope.driver->draws.clear();
        iris->Render(); // nothing runs any more
        EXPECT_TRUE(scope.driver->draws.empty());
        EXPECT_FALSE(iris->m_bJustClosed);
    }
}

TEST_F(Iris, TurningRoundKeepsTheStepAndSurroundOffDrawsNothing)
{
    iris->EnterState(3, true);
    for (int n = 0; n < 10; ++n)
        iris->Render();
    iris->EnterState(2, true);
    scope.driver->draws.clear();
    iris->Render();
    EXPECT_EQ(120, lastHalfSize()); // (15 - 10) x 24

    CBlackScreen quiet(nullptr);
    quiet.Initialize();
    quiet.EnterState(2, false);
    scope.driver->draws.clear();
    for (int n = 0; n < 16; ++n)
        quiet.Render();
    EXPECT_TRUE(scope.driver->draws.empty());
    EXPECT_EQ(2, quiet.GetBackState());
}

TEST_F(Iris, TheMaskOutlivesAnEarlierRemovalFromTheCache)
{
    zoz::video::ITexture* mask = iris->m_pMask;
    scope.driver->removeTexture(mask); // the game object lets go of the same texture first
    EXPECT_EQ(0u, scope.driver->getTextureCount());
    iris->EnterState(3, true);
    for (int n = 0; n < 16; ++n)
        iris->Render();
    EXPECT_EQ(mask, scope.driver->draws.back().texture);
    iris.reset();

    scope.driver->makeTexture("sprites/s.tga", 8, 8);
    iris.reset(new CBlackScreen(nullptr));
    iris->Initialize();
    iris.reset();
    EXPECT_EQ(0u, scope.driver->getTextureCount()); // the last holder took it out of the cache
}

TEST_F(Iris, AtTheFirstStepOfAnOpenTheBandsCoverTheScreen)
{
    iris->EnterState(3, true);
    iris->Render();
    ASSERT_EQ(4u, scope.driver->draws.size());
    EXPECT_EQ(zoz::core::rect<zoz::s32>(0, 0, 240, 320), scope.driver->draws[0].area);
    EXPECT_EQ(zoz::core::rect<zoz::s32>(220, 0, 480, 320), scope.driver->draws[1].area);
    EXPECT_EQ(zoz::core::rect<zoz::s32>(0, 0, 480, 160), scope.driver->draws[2].area);
    EXPECT_EQ(zoz::core::rect<zoz::s32>(0, 160, 480, 320), scope.driver->draws[3].area);
}

} // namespace
