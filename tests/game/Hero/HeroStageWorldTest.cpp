// The hero finds his ground and walls in the collision world of the stage's
// background, the one the level loader fills.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CTavrixPhysics.h"
#include "Memory.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <memory>

using fixtures::PhysicsFile;
using fixtures::PhysMesh;
using zoz::core::vector3df;

namespace {

struct StageHero {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    CBackGround background;   // owns the collision world once it has one
    CActor_Hero hero;

    StageHero()
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        hero.m_fFrameTime = 66.6667f;
    }

    /// Gives the background a world: a floor at height 0 up to x = 500 and
    /// a raised floor at height 200 beyond it.
    void loadWorld()
    {
        PhysMesh ground;
        ground.floor(-1000, -1000, 500, 1000, 0).floor(500, -1000, 2000, 1000, 200);
        const fixtures::Bytes bytes = PhysicsFile{{ground}, {}}.bytes();
        background.m_pPhysics = new CTavrixPhysics(&background);
        ASSERT_EQ(0, background.m_pPhysics->LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
    }
};

TEST(HeroStageWorld, TheHeroStandsAndRunsOnTheBackgroundsCollisionWorld)
{
    StageHero s;
    s.loadWorld();
    s.hero.m_pBackGround = &s.background;
    ASSERT_EQ(s.background.m_pPhysics, s.hero.GetCollisionWorld());

    // Snapped onto the raised floor from above it.
    s.hero.m_vPosition = vector3df(800, 600, 0);
    s.hero.PutOnGround();
    EXPECT_FLOAT_EQ(200.0f, s.hero.m_vPosition.Y);

    // Running toward -x off the raised floor drops him to the floor below:
    // the jump's fall starts at the edge and ends on height 0.
    s.hero.m_vPosition = vector3df(600, 200, 0);
    s.hero.PutOnGround();
    s.hero.state = HERO_STATE_RUN;
    s.hero.speed = 60;
    s.hero.moveHeading = 0xC000;
    for (int frame = 0; frame < 4; ++frame)
        s.hero.MoveHero();
    EXPECT_LT(s.hero.m_vPosition.X, 500.0f);
    EXPECT_FLOAT_EQ(0.0f, s.hero.m_vPosition.Y);
    EXPECT_EQ(HERO_STATE_JUMP, s.hero.state);
}

TEST(HeroStageWorld, WithoutABackgroundTheHeroHasNoWorldAndStaysWherePut)
{
    StageHero s;
    EXPECT_EQ(nullptr, s.hero.GetCollisionWorld());
    s.hero.m_pBackGround = &s.background; // a background not loaded yet
    EXPECT_EQ(nullptr, s.hero.GetCollisionWorld());
    s.hero.m_vPosition = vector3df(800, 600, 0);
    s.hero.PutOnGround();
    EXPECT_FLOAT_EQ(600.0f, s.hero.m_vPosition.Y);
}

} // namespace
