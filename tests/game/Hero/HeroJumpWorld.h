#pragma once

// A hero driven frame by frame with scripted keys, in a game of its own and,
// when given one, a collision world. The frame mode picks the frame length
// and the AI manager's frame constants: 66.67 ms frames with fixed round
// speeds, or the 30 ms frames the game runs in with the speeds of its own
// frame constants.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "CTavrixPhysics.h"
#include "FloorMesh.h"
#include "Memory.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

/// A hero whose keys, stick, animation end and collision world the test sets.
class JumpHero : public CActor_Hero {
public:
    std::set<int> held, pressed;
    float stick = -1.0f; // no direction
    bool clipEnded = false;
    CTavrixPhysics* world = nullptr;

    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    float GetStickAngle() override { return stick; }
    bool IsAnimationEnd() override { return clipEnded; }
    CTavrixPhysics* GetCollisionWorld() override { return world; }
    void SetCurrentAnimation(int id, bool) override
    {
        m_nCurAnimation = id;
        m_nAnimTime = m_nAnimTime2 = 0;
    }
};

/// The frame length and the AI manager's frame mode a jump world runs in.
struct JumpFrameMode {
    int aiFpsMode;
    float frameTime; // ms, the hero's frame time
    int animStep;    // ms the animation time advances a frame
};

inline constexpr JumpFrameMode kLongFrames{0, 66.6667f, 66};
inline constexpr JumpFrameMode kShortFrames{1, 30.0f, 30};

struct JumpWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    CTavrixPhysics world{nullptr};
    JumpHero hero;
    JumpFrameMode mode;

    explicit JumpWorld(const fixtures::PhysicsFile& file = {}, JumpFrameMode frames = kLongFrames)
        : mode(frames)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = mode.aiFpsMode;
        if (!file.meshes.empty()) {
            const fixtures::Bytes bytes = file.bytes();
            EXPECT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
            hero.world = &world;
        }
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        hero.m_fFrameTime = mode.frameTime;
        hero.UpdateConstantWithAIFPSMode();
        if (mode.aiFpsMode == 0) {
            hero.runSpeed = 100;
            hero.airSpeed = 100;
            hero.jumpSpeed = 150;
        } else {
            hero.runSpeed = hero.frameConstants[1];
            hero.airSpeed = hero.frameConstants[4];
            hero.jumpSpeed = hero.frameConstants[5];
        }
        hero.hurtPushSpeed = 40;
        hero.runFrames = 10;
        hero.attackTime = 1000;
    }

    /// One game frame of the hero: input, state, move; the animation time advances.
    void frame(bool move = true)
    {
        hero.m_nAnimTime += mode.animStep;
        hero.UpdateControlInfo();
        hero.UpdateState();
        if (move)
            hero.MoveHero();
    }

    /// Puts the hero in the air in a state and sub-state.
    void inAir(int state, int subState, float height, float verticalSpeed)
    {
        hero.state = state;
        hero.subState = subState;
        hero.bodyHeight = height;
        hero.verticalSpeed = verticalSpeed;
    }
};
