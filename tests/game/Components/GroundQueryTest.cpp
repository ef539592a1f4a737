// The components that ask the stage for its ground: a thrown body through
// the game's AI manager, a dying enemy's fall through its owner, both
// against a small collision world.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_AISystems.h"
#include "CActor_AITactics.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CTavrixPhysics.h"
#include "Memory.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using fixtures::Bytes;
using fixtures::PhysicsFile;
using fixtures::PhysMesh;
using zoz::core::vector3df;

namespace {

// Flat ground at height 200 over x, z in [-1000, 1000], and a 45-degree
// ramp rising along +x from (2000, 0) to (3000, 1000) over z in [-1000, 1000].
void LoadGround(CBackGround& background)
{
    PhysMesh mesh;
    mesh.floor(-1000, -1000, 1000, 1000, 200);
    // The corners run in the order that makes the ramp face up; height queries pass over triangles
    // facing down.
    mesh.quad({2000, 0, 1000}, {3000, 1000, 1000}, {3000, 1000, -1000}, {2000, 0, -1000});
    const Bytes bytes = PhysicsFile{{mesh}, {}}.bytes();
    background.m_pPhysics = new CTavrixPhysics(&background);
    ASSERT_EQ(0, background.m_pPhysics->LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
}

// Builds the game, its AI manager and the loaded ground in one go, and is shared by all cases of a
// test.
struct Stage {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game

    Stage()
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        // This dereferences the manager's m_pBackGround, so it comes after the manager has been
        // initialized.
        LoadGround(*ai->m_pBackGround);
    }
};

TEST(GroundQuery, AThrownBodyLandsOnTheStageGround)
{
    Stage stage;
    struct Case {
        const char* what;
        float x;
        float restY;
        vector3df normal;
    };
    const float h = std::sqrt(0.5f);
    // A body rests 10 above the ground, measured straight up even on the ramp: 200 + 10, and 500 +
    // 10 at x 2500. With no ground below, it stops at height 10 and gets an upright normal.
    const Case cases[] = {
        {"on the floor", 0.0f, 210.0f, {0, 1, 0}},
        {"where there is no ground: the floor at the rest height", 5000.0f, 10.0f, {0, 1, 0}},
        {"onto the ramp, 500 up at x 2500", 2500.0f, 510.0f, {-h, h, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CActor_AIGravitySpringSystem body;
        CActor_AIGravitySpringSystem::InitParam p;
        p.game = stage.game.get();
        p.start = vector3df(c.x, 1500, 0);
        p.direction = vector3df(0, -1, 0);
        p.damping = 1.0f;
        body.Initialize(&p);
        // Falls until the first ground contact snaps it to the rest height.
        int frames = 0;
        // The frame limit turns a body that never comes down into a failed check instead of an
        // endless loop. Dropping below the rest height also ends the loop, and the height check
        // after it catches that.
        while (body.m_vPosition.Y > c.restY + 0.01f && frames < 200) {
            body.Update(30);
            ++frames;
        }
        ASSERT_LT(frames, 200);
        EXPECT_NEAR(c.restY, body.m_vPosition.Y, 0.01f);
        EXPECT_NEAR(c.normal.X, body.m_vNormal.X, 1e-4f);
        EXPECT_NEAR(c.normal.Y, body.m_vNormal.Y, 1e-4f);
        EXPECT_NEAR(c.normal.Z, body.m_vNormal.Z, 1e-4f);
    }
}

TEST(GroundQuery, ADyingEnemysFlightLandsOnItsOwnersGround)
{
    // Declared before the loop because each owner only points at it. No game or AI manager takes
    // part in this test.
    CBackGround background;
    LoadGround(background);
    struct Case {
        const char* what;
        bool withBackground;
        float x;
        bool lands;
        float groundY;
    };
    const Case cases[] = {
        {"on the floor", true, 0.0f, true, 200.0f},
        {"beside every ground: falls on", true, 8000.0f, false, 0.0f},
        {"without a background: falls on", false, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CActor_Enemy owner;
        // The fall finds its ground through this pointer, and null must act like having no ground
        // at all.
        owner.m_pBackGround = c.withBackground ? &background : nullptr;
        CActor_AITacticDie die;
        CActor_AITacticDie::InitParam p;
        // The flight starts 200 above the floor, so a landing takes real movement.
        p.start = vector3df(c.x, 400, 0);
        p.flingDirection = vector3df(0, 0, 1);
        p.flingDistance = 1;
        p.mode = 3;
        p.owner = &owner;
        die.Initialize(&p);
        // Leaves early once the state changes; a fall that meets nothing uses up all 300 updates.
        for (int i = 0; i < 300 && die.m_nState == CActor_AITacticDie::STATE_FLIGHT; ++i)
            die.Update(30);
        EXPECT_EQ(c.lands, die.m_nState == CActor_AITacticDie::STATE_LANDED);
        // A landing puts the position on the ground itself, without the 10 units the thrown body
        // keeps. A miss must carry on well below zero, since this fall has no floor of its own to
        // stop it.
        if (c.lands)
            EXPECT_FLOAT_EQ(c.groundY, die.m_vCurrent.Y);
        else
            EXPECT_LT(die.m_vCurrent.Y, -1000.0f);
    }
}

} // namespace
