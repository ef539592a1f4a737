// The iron ball on its chain, swinging or circling, hitting the hero and
// freezing out of view; and the climbing wall's invisible box and its ends.

#include "CActor_ChainBall.h"
#include "CActor_ClimbWall.h"
#include "CObjectChain.h"
#include "CVectorHelper.h"
#include "ObjectTestWorld.h"

#include <cmath>

namespace swingtest {
namespace chainball {

using objecttest::Record;
using objecttest::World;
using zoz::core::vector3df;

vector3df ringCentre(const CObjectChain& chain, int ring)
{
    return (chain.m_Points[3 * ring] + chain.m_Points[3 * ring + 1] + chain.m_Points[3 * ring + 2]) / 3.0f;
}

void expectNear(const vector3df& e, const vector3df& a, float tolerance = 0.5f)
{
    EXPECT_NEAR(e.X, a.X, tolerance);
    EXPECT_NEAR(e.Y, a.Y, tolerance);
    EXPECT_NEAR(e.Z, a.Z, tolerance);
}

TEST(ChainBall, ASwingingBallHangsFromItsPivotAndSwingsOnTheChainsLength)
{
    World w;
    w.floor();
    // Mode 0, chain 600, 30 degrees either way, starting at 10.
    CActor_ChainBall& ball = w.one<CActor_ChainBall>(Record(100, {0, 0, 0}, {0, 0, 600, 30, 10}));
    World::inView(ball);
    EXPECT_EQ(CActor_ChainBall::STATE_SWING, ball.m_nState);
    EXPECT_EQ(vector3df(0, 600, 0), ball.m_vPivot);
    EXPECT_EQ(vector3df(0, 600, 0), ball.m_vChainAnchor);
    EXPECT_NEAR(30 * 3.14159265f / 180, ball.m_fSwingAmplitude, 1e-6f);
    EXPECT_EQ(20, ball.m_pChain->m_nRadius);
    EXPECT_EQ((std::vector<std::string>{"Actors/ironball.bdae", "Actors/shadow.bdae"}), w.models);
    EXPECT_EQ(vector3df(0.8f, 0.8f, 0.8f), ball.m_pSceneNode->getScale());
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 200; ++i) {
        World::frame(ball);
        // On its chain: 600 from the pivot, never above it.
        EXPECT_NEAR(600.0f, (ball.m_vPosition - ball.m_vPivot).getLength(), 0.5f);
        lowest = std::min(lowest, ball.m_vPosition.Y);
        highest = std::max(highest, ball.m_vPosition.Y);
        // The chain is rebuilt every frame from the anchor to the ball.
        ASSERT_EQ(2, ball.m_pChain->RingCount());
        expectNear(ball.m_vPosition, ringCentre(*ball.m_pChain, 1));
        EXPECT_EQ(ball.m_vPosition, ball.m_vChainEnd);
        EXPECT_EQ(ball.m_vPosition, ball.m_pSceneNode->getPosition());
        // Its shadow lies on the floor under it.
        expectNear(vector3df(ball.m_vPosition.X, 10, ball.m_vPosition.Z), ball.m_pShadowNode->getPosition());
    }
    EXPECT_NEAR(0.0f, lowest, 1.0f) << "through the bottom";
    EXPECT_NEAR(600.0f - 600.0f * std::cos(30 * 3.14159265f / 180), highest, 2.0f) << "out to 30 degrees";
    EXPECT_TRUE(ball.m_bSwingSound);
}

TEST(ChainBall, ACirclingBallStartsAtItsRadiusAndHangsFromTwiceItAbove)
{
    World w;
    // Mode 1, radius 300, 9 degrees per 10 ms, starting at angle 0.
    CActor_ChainBall& ball = w.one<CActor_ChainBall>(Record(100, {1000, 500, 0}, {0, 1, 300, 9, 0}));
    World::inView(ball);
    EXPECT_EQ(CActor_ChainBall::STATE_CIRCLE, ball.m_nState);
    EXPECT_EQ(vector3df(1000, 1100, 0), ball.m_vChainAnchor);
    EXPECT_NEAR(9 * 3.14159265f / 1800, ball.m_fAngularSpeed, 1e-7f);
    World::frame(ball, 0);
    expectNear({1300, 500, 0}, ball.m_vPosition);
    for (int i = 0; i < 50; ++i) {
        World::frame(ball);
        EXPECT_NEAR(300.0f, (ball.m_vPosition - vector3df(1000, 500, 0)).getLength(), 0.5f);
        EXPECT_NEAR(500.0f, ball.m_vPosition.Y, 0.01f);
    }
    // Any other mode leaves the ball idle and silent.
    World idle;
    CActor_ChainBall& still = idle.one<CActor_ChainBall>(Record(100, {0, 0, 0}, {0, 2, 300, 9, 0}));
    EXPECT_EQ(CActor_ChainBall::STATE_IDLE, still.m_nState);
    EXPECT_FALSE(still.m_bSwingSound);
}

TEST(ChainBall, ItHitsTheAttackableHeroItsBoxTouches)
{
    struct Case {
        vector3df hero;
        bool attackable;
        bool hit;
    } cases[] = {
        // The ball's box is 150 either side; the hero's body is x and z +-50, y 0..400.
        {{190, 900, 0}, true, true},   // 140 from the ball along x
        {{210, 900, 0}, true, false},  // 160
        {{0, 1150, 0}, true, true},    // his feet on the box's top
        {{0, 1151, 0}, true, false},
        {{190, 900, 0}, false, false}, // protected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero.X * 10000 + c.hero.Y);
        World w;
        CActor_ChainBall& ball = w.one<CActor_ChainBall>(Record(100, {0, 1000, 0}, {0, 1, 0, 0, 0}));
        World::inView(ball);
        w.hero->m_vPosition = c.hero;
        w.hero->attackable = c.attackable;
        World::frame(ball);
        ASSERT_EQ(c.hit ? 1u : 0u, w.hero->hits.size());
        if (c.hit) {
            EXPECT_EQ(0, w.hero->hits[0].kind);
            EXPECT_EQ(20, w.hero->hits[0].damage);
            EXPECT_EQ(&ball, w.hero->hits[0].attacker);
        }
    }
}

TEST(ChainBall, OutOfViewItFreezesAndItsSwingSoundStopsForGood)
{
    World w;
    CActor_ChainBall& ball = w.one<CActor_ChainBall>(Record(100, {0, 0, 0}, {0, 0, 600, 30, 10}));
    World::inView(ball);
    World::frame(ball);
    ASSERT_TRUE(ball.m_bSwingSound);
    ball.SetVisiable(false);
    const vector3df at = ball.m_vPosition;
    for (int i = 0; i < 10; ++i)
        World::frame(ball);
    EXPECT_EQ(at, ball.m_vPosition);
    EXPECT_FALSE(ball.m_bSwingSound);
    EXPECT_FALSE(ball.m_pShadowNode->isVisible());
    ball.SetVisiable(true);
    World::frame(ball);
    EXPECT_NE(at, ball.m_vPosition);
    EXPECT_FALSE(ball.m_bSwingSound);
    EXPECT_TRUE(ball.m_pShadowNode->isVisible());
    // Nothing is saved.
    int size = -5;
    ball.Save(nullptr, &size);
    EXPECT_EQ(0, size);
}

TEST(ClimbWall, AnInvisibleBoxWithItsEndsAlongTheWall)
{
    World w;
    fixtures::LevelActor record = Record(106, {500, 0, 0}, {0, 1000, 3000});
    record.direction = {1500, 0, 0}; // facing +x
    CActor_ClimbWall& wall = w.one<CActor_ClimbWall>(record);
    EXPECT_EQ(1000.0f, wall.m_fWidth);
    EXPECT_EQ(3000.0f, wall.m_fHeight);
    EXPECT_TRUE(w.models.empty());
    EXPECT_EQ(nullptr, wall.m_pSceneNode);
    // A quarter turn from the facing, 900 either way.
    EXPECT_NEAR(900.0f, wall.m_vEnd[0].getDistanceFrom(wall.m_vPosition), 1.0f);
    EXPECT_NEAR(900.0f, wall.m_vEnd[1].getDistanceFrom(wall.m_vPosition), 1.0f);
    EXPECT_NEAR(500.0f, wall.m_vEnd[0].X, 1.0f);
    EXPECT_NEAR(500.0f, wall.m_vEnd[1].X, 1.0f);
    EXPECT_NEAR(1800.0f, std::fabs(wall.m_vEnd[0].Z - wall.m_vEnd[1].Z), 1.0f);
    ASSERT_NE(nullptr, wall.m_pPhysicsGeom);
    EXPECT_EQ(3, wall.m_pPhysicsGeom->m_nType);
    EXPECT_EQ(1000.0f, wall.m_pPhysicsGeom->GetSizeX()) << "as wide as the wall";
    EXPECT_EQ(3000.0f, wall.m_pPhysicsGeom->GetSizeY()) << "as high";
    EXPECT_EQ(100.0f, wall.m_pPhysicsGeom->GetSizeZ()) << "100 deep";
    EXPECT_EQ(vector3df(500, 0, 0), wall.m_pPhysicsGeom->m_vPosition);
    EXPECT_EQ(0x43, wall.m_pPhysicsGeom->m_nFlags & 0xFF);
    EXPECT_EQ(&wall, wall.m_pPhysicsGeom->m_pOwner);
    // It never shows; without a camera on it, it is not in view.
    wall.m_bInView = 1;
    World::frame(wall);
    EXPECT_EQ(0, wall.m_bInView);
    EXPECT_FALSE(wall.IsVisiable());
    wall.m_bNoCameraClip = true;
    wall.m_bInView = 1;
    World::frame(wall);
    EXPECT_EQ(1, wall.m_bInView) << "nothing at all without camera clipping";
}

} // namespace chainball
} // namespace swingtest
