// The real hero on the loaded sample stage, driven frame by frame through the
// keys the game's pad feeds: he stands on the floor, runs along the camera's
// heading at his run speed, climbs the steps the collision's climb allowance
// lets him climb, slides along the wall, falls off the plateau's edge and
// lands, attacks from the air, and changes state on the keys of each state.

#include "GameLoopFixture.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CTavrixPhysics.h"
#include "SampleHero.h"
#include "SampleStage.h"
#include "os.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <vector>

namespace looptest {
namespace {

using L = fixtures::SampleStageLayout;
using zoz::core::vector3df;

// The logical keys the on-screen pad and buttons send.
enum Key { ATTACK = 1, JUMP = 2, ROAR = 3, DASH = 8, UP = 10, LEFT = 11, RIGHT = 12, DOWN = 13 };

// The stage runs 30 ms frames (its frame-rate mode 1) unless a case says otherwise.
constexpr int kFrameMs = 30;
// The hero's per-frame speeds are tuned for 15 Hz frames.
constexpr float kTunedFrameMs = 66.6667f;
// Run speed of the 30 ms mode and the speed the first pad-running frames start from.
constexpr float kRunSpeed = 120.0f;
constexpr float kFirstRunSpeed = 40.0f;
// The collision lets a move climb up to 1.5 times its own length.
constexpr float kClimbFactor = 1.5f;

class HeroOnSampleStage : public ClockedLoopTest {
protected:
    void SetUp() override
    {
        ClockedLoopTest::SetUp();
        // The game's bundle carries the hero's clips and props beside the
        // stage; they go into the working directory with the stage's files.
        for (const auto& files : {fixtures::sampleHeroAnimations(), fixtures::sampleHeroProps()})
            WriteFiles(files);
        Enter(2);
        ASSERT_TRUE(StopCinematic());
        hero = game->m_pAIManager->m_pActorsManager->GetHero();
        ASSERT_NE(nullptr, hero);
    }


    /// Holds exactly these keys from the next frame on: keys not listed go up.
    void Hold(std::initializer_list<int> keys) { Hold(std::vector<int>(keys)); }
    void Hold(const std::vector<int>& keys)
    {
        for (int key = 0; key < CPad::KEY_COUNT; ++key) {
            bool wanted = false;
            for (int k : keys)
                wanted = wanted || k == key;
            if (wanted != game->m_pPad->IsKeyHold(key))
                game->m_pPad->KeyClick(key, wanted);
        }
    }

    /// Runs one game frame of m_frameMs.
    void Frame()
    {
        m_now += m_frameMs;
        game->OnMainLoop();
    }

    /// Runs frames while the test holds, at most `limit`; returns how many ran.
    template <class While> int FramesWhile(While test, int limit)
    {
        int frames = 0;
        while (frames < limit && test()) {
            Frame();
            ++frames;
        }
        return frames;
    }

    /// Puts the hero standing at (x, z) on the ground there, idle, facing
    /// the camera's heading, with no key held.
    void Place(float x, float z)
    {
        Hold({});
        Frame(); // the keys go up
        hero->m_vPosition = vector3df(x, 1000, z);
        hero->PutOnGround();
        hero->moveHeading = hero->targetHeading = hero->m_nRotY = CameraHeading();
        hero->SetState(HERO_STATE_WAIT);
        Frame();
        ASSERT_EQ(HERO_STATE_WAIT, hero->state);
    }

    int CameraHeading() const { return game->m_pAIManager->m_pGameCamera->m_nCameraYaw; }

    float GroundHeight(float x, float z) const
    {
        float height = -1;
        int kind = 0;
        vector3df normal;
        CTavrixPhysics* world = game->m_pAIManager->m_pBackGround->m_pPhysics;
        return world && world->GetHeight(x, z, 10000, &height, nullptr, &kind, &normal, 0) ? height : -40000.0f;
    }

    CActor_Hero* hero = nullptr;
    int m_frameMs = kFrameMs;
};

/// The unit vector of a 16-bit heading: heading 0 faces -z, 16384 faces +x.
vector3df HeadingDirection(int heading)
{
    const double a = (heading & 0xFFFF) * 2 * M_PI / 65536;
    return vector3df((float)std::sin(a), 0, (float)-std::cos(a));
}

TEST_F(HeroOnSampleStage, HeStandsOnTheFloorAndRunsAtHisSpeedAlongTheCameraHeading)
{
    // Loaded and idle: he stands on the floor under him, his body with him.
    EXPECT_EQ(HERO_STATE_WAIT, hero->state);
    EXPECT_FLOAT_EQ(GroundHeight(hero->m_vPosition.X, hero->m_vPosition.Z), hero->m_vPosition.Y);
    EXPECT_FLOAT_EQ(hero->m_vPosition.Y, hero->bodyHeight);
    // Set down from above the 12 step, he snaps onto it and stays there.
    Place(L::STEP12_X + 300, 0);
    EXPECT_FLOAT_EQ(12.0f, hero->m_vPosition.Y);
    const vector3df rest = hero->m_vPosition;
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(HERO_STATE_WAIT, hero->state);
    EXPECT_EQ(rest, hero->m_vPosition);

    // Left standing in the air over the step, his first frame puts his feet
    // on it; more than 50 above it he falls instead and lands on it.
    const struct {
        float above;
        bool falls;
    } drops[] = {{30, false}, {49, false}, {51, true}, {150, true}};
    for (const auto& d : drops) {
        SCOPED_TRACE(d.above);
        Place(L::STEP12_X + 300, 0);
        hero->m_vPosition.Y = hero->bodyHeight = 12 + d.above;
        Frame();
        EXPECT_FLOAT_EQ(12.0f, hero->m_vPosition.Y);
        if (!d.falls) {
            EXPECT_EQ(HERO_STATE_WAIT, hero->state);
            continue;
        }
        EXPECT_EQ(HERO_STATE_JUMP, hero->state);
        EXPECT_EQ(1, hero->subState);
        EXPECT_FLOAT_EQ(12 + d.above, hero->bodyHeight);
        FramesWhile([this] { return hero->state == HERO_STATE_JUMP && hero->subState == 1; }, 30);
        EXPECT_EQ(HERO_STATE_JUMP, hero->state);
        EXPECT_EQ(2, hero->subState);
        EXPECT_FLOAT_EQ(12.0f, hero->bodyHeight);
        FramesWhile([this] { return hero->state == HERO_STATE_JUMP; }, 40);
        EXPECT_EQ(HERO_STATE_WAIT, hero->state); // the landing played out
    }

    // Holding "up" runs him along the camera's view heading (the route runs
    // along +x). The hero's first four pad-running frames ramp up from 40 to
    // the run speed; after that every frame covers the run speed scaled by
    // the frame time.
    Place(0, 0);
    const int heading = CameraHeading();
    const vector3df along = HeadingDirection(heading);
    EXPECT_NEAR(1.0f, along.X, 1e-4f);
    const float scale = kFrameMs / kTunedFrameMs;
    Hold({UP});
    vector3df last = hero->m_vPosition;
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        Frame();
        const float expected =
            (frame < 4 ? kFirstRunSpeed + (kRunSpeed - kFirstRunSpeed) * frame / 4 : kRunSpeed) * scale;
        const vector3df step = hero->m_vPosition - last;
        last = hero->m_vPosition;
        EXPECT_EQ(HERO_STATE_RUN, hero->state);
        EXPECT_EQ(heading, hero->moveHeading);
        EXPECT_NEAR(expected * along.X, step.X, 0.01f);
        EXPECT_NEAR(expected * along.Z, step.Z, 0.01f);
        EXPECT_FLOAT_EQ(0.0f, hero->m_vPosition.Y);
    }
    EXPECT_NEAR(54.0f, kRunSpeed * scale, 1e-3f);

    // Let go after less than 1.33 s of running: he stands still at once.
    Hold({});
    Frame();
    EXPECT_EQ(HERO_STATE_WAIT, hero->state);
    const vector3df stopped = hero->m_vPosition;
    Frame();
    EXPECT_EQ(stopped, hero->m_vPosition);
}

TEST_F(HeroOnSampleStage, RunningHeClimbsBothStepsAndStepsDownTheLedgeWithoutFalling)
{
    // At 54 units a frame the climb allowance is 81: the 12 step (floor to
    // 12) and the 16 step (12 to 28) are both climbed in stride, and the
    // 28-unit drop at the ledge is too shallow to count as a fall (more than
    // 50), so he steps down and runs on.
    Place(L::STEP12_X - 500, 0);
    Hold({UP});
    Frame(); // the ramp of the first running frames
    Frame();
    Frame();
    Frame();
    float lastX = hero->m_vPosition.X;
    int frames = 0;
    while (hero->m_vPosition.X < L::LEDGE_X + 300 && frames < 60) {
        Frame();
        ++frames;
        const float x = hero->m_vPosition.X;
        SCOPED_TRACE(testing::Message() << "frame " << frames << " x " << x);
        EXPECT_EQ(HERO_STATE_RUN, hero->state);
        EXPECT_NEAR(54.0f, x - lastX, 0.01f); // never held back
        lastX = x;
        const float ground = x < L::STEP12_X ? 0.0f : x < L::STEP16_X ? 12.0f : x < L::LEDGE_X ? 28.0f : 0.0f;
        EXPECT_FLOAT_EQ(ground, hero->m_vPosition.Y);
        EXPECT_FLOAT_EQ(0.0f, hero->m_vPosition.Z);
    }
    EXPECT_GE(hero->m_vPosition.X, L::LEDGE_X + 300.0f);
}

TEST_F(HeroOnSampleStage, TheLastSlowStepOfABrakeClimbsTwelveButNotSixteen)
{
    // A move climbs at most 1.5 times its own length: 12 needs more than 8
    // units, 16 more than 10.7. At 60 ms frames the brake of Stop ends with
    // a step in that window; it is measured on the flat floor first.
    game->m_pAIManager->SetAIFPSMode(0);
    m_frameMs = 60;
    auto runIntoStop = [this]() {
        Place(L::FLOOR_X0 + 100, 0);
        Hold({UP});
        // More than 1.33 s of running, so that letting go brakes.
        for (int i = 0; i < 24; ++i)
            Frame();
        ASSERT_EQ(HERO_STATE_RUN, hero->state);
        ASSERT_LT(hero->m_vPosition.X, L::STEP12_X - 500.0f);
        Hold({});
        Frame();
        ASSERT_EQ(HERO_STATE_STOP, hero->state);
    };
    ASSERT_NO_FATAL_FAILURE(runIntoStop());
    std::vector<float> brake; // the moves after the first frame of Stop
    for (int i = 0; i < 20 && hero->speed > 0; ++i) {
        const float x = hero->m_vPosition.X;
        Frame();
        if (hero->m_vPosition.X > x)
            brake.push_back(hero->m_vPosition.X - x);
    }
    ASSERT_GE(brake.size(), 2u);
    ASSERT_FLOAT_EQ(0.0f, hero->speed);
    const float last = brake.back();
    EXPECT_GT(last * kClimbFactor, 12.0f);
    EXPECT_LT(last * kClimbFactor, 16.0f);
    float before = 0;
    for (size_t i = 0; i + 1 < brake.size(); ++i)
        before += brake[i];

    // Braking toward each step's edge so that the last step crosses it by
    // half its length: it climbs the 12 step and is refused by the 16 step.
    const struct {
        int edge;
        float below, above;
        bool climbs;
    } cases[] = {{L::STEP12_X, 0, 12, true}, {L::STEP16_X, 12, 28, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        ASSERT_NO_FATAL_FAILURE(runIntoStop());
        const float speed = hero->speed;
        hero->m_vPosition = vector3df(c.edge - before - last / 2, 1000, 0);
        hero->PutOnGround();
        hero->speed = speed;
        ASSERT_FLOAT_EQ(c.below, hero->m_vPosition.Y);
        for (int i = 0; i < 20 && hero->speed > 0; ++i)
            Frame();
        Frame();
        EXPECT_EQ(HERO_STATE_STOP, hero->state);
        EXPECT_NEAR(c.edge + (c.climbs ? last / 2 : -last / 2), hero->m_vPosition.X, 0.05f);
        EXPECT_FLOAT_EQ(c.climbs ? c.above : c.below, hero->m_vPosition.Y);
    }
}

TEST_F(HeroOnSampleStage, RunningIntoTheWallAtAnAngleHeSlidesAlongIt)
{
    // Up and right together steer 45 degrees off the route toward the wall
    // along z = 1500; at the wall the move keeps its part along the wall.
    Place(0, L::WALL_Z - 300);
    Hold({UP, RIGHT});
    const float scale = kFrameMs / kTunedFrameMs;
    for (int i = 0; i < 4; ++i) // the ramp of the first running frames
        Frame();
    int sliding = 0;
    vector3df last = hero->m_vPosition;
    for (int frame = 0; frame < 16; ++frame) {
        Frame();
        SCOPED_TRACE(testing::Message() << "frame " << frame << " z " << hero->m_vPosition.Z);
        const vector3df step = hero->m_vPosition - last;
        last = hero->m_vPosition;
        ASSERT_EQ(HERO_STATE_RUN, hero->state);
        EXPECT_EQ((CameraHeading() + 8192) & 0xFFFF, hero->moveHeading);
        // Along the wall he always gains the run's x part, never held back.
        const vector3df along = HeadingDirection(hero->moveHeading) * (kRunSpeed * scale);
        EXPECT_NEAR(along.X, step.X, 0.05f);
        EXPECT_LT(hero->m_vPosition.Z, (float)L::WALL_Z);
        if (step.Z < along.Z - 0.05f) {
            ++sliding;
            EXPECT_NEAR(L::WALL_Z - 0.5f, hero->m_vPosition.Z, 0.01f); // half a unit in front of it
        }
        EXPECT_FLOAT_EQ(0.0f, hero->m_vPosition.Y);
    }
    EXPECT_GE(sliding, 8);
}

TEST_F(HeroOnSampleStage, RunningOffThePlateauHeFallsAndLandsRunning)
{
    // The plateau's edge at x 8000 drops 200 to the floor: walking off it
    // starts the jump's fall from the plateau's height while the feet
    // already follow the floor below.
    Place(L::PLATEAU_X1 - 300, 0);
    EXPECT_FLOAT_EQ((float)L::SLOPE_TOP, hero->m_vPosition.Y);
    Hold({UP});
    Frame();
    ASSERT_EQ(HERO_STATE_RUN, hero->state);
    FramesWhile([this] { return hero->state == HERO_STATE_RUN; }, 20);
    ASSERT_EQ(HERO_STATE_JUMP, hero->state);
    EXPECT_GT(hero->m_vPosition.X, (float)L::PLATEAU_X1);
    EXPECT_LT(hero->m_vPosition.X, L::PLATEAU_X1 + 60.0f);
    EXPECT_EQ(1, hero->subState);
    EXPECT_EQ(1, hero->fellOffEdge);
    EXPECT_EQ(0, hero->airAttack);
    EXPECT_EQ(12, hero->m_nCurAnimation);
    EXPECT_FLOAT_EQ((float)L::SLOPE_TOP, hero->bodyHeight);
    EXPECT_FLOAT_EQ(0.0f, hero->m_vPosition.Y);

    // Frame by frame the body comes down, faster each frame, while he keeps
    // his speed forward; he lands on the floor.
    float lastBody = hero->bodyHeight, lastDrop = 0, lastX = hero->m_vPosition.X;
    int frames = 0;
    while (hero->state == HERO_STATE_JUMP && hero->subState == 1 && frames < 30) {
        Frame();
        ++frames;
        SCOPED_TRACE(frames);
        EXPECT_FLOAT_EQ(0.0f, hero->m_vPosition.Y);
        EXPECT_NEAR(54.0f, hero->m_vPosition.X - lastX, 0.01f);
        lastX = hero->m_vPosition.X;
        const float drop = lastBody - hero->bodyHeight;
        // The fall starts at rest; the landing frame stops on the floor.
        if (frames > 1 && hero->subState == 1) {
            EXPECT_GT(drop, lastDrop);
        }
        lastDrop = drop;
        lastBody = hero->bodyHeight;
        EXPECT_GE(hero->bodyHeight, 0.0f);
    }
    EXPECT_GT(frames, 3);
    ASSERT_EQ(HERO_STATE_JUMP, hero->state);
    EXPECT_EQ(2, hero->subState); // landed
    EXPECT_EQ(14, hero->m_nCurAnimation);
    EXPECT_FLOAT_EQ(0.0f, hero->bodyHeight);
    // With the direction still held the landing runs on.
    Frame();
    EXPECT_EQ(HERO_STATE_RUN, hero->state);
    EXPECT_EQ(36, hero->m_nCurAnimation);
    EXPECT_FLOAT_EQ(0.0f, hero->bodyHeight);
}

TEST_F(HeroOnSampleStage, AttackInTheAirSpinsAndDashInTheFallPoundsTheGround)
{
    // Jump, then attack while still rising: the spin in the air, which
    // lands as the spin on the ground.
    Place(1000, 0);
    Hold({JUMP});
    Frame();
    ASSERT_EQ(HERO_STATE_JUMP, hero->state);
    EXPECT_EQ(0, hero->subState);
    EXPECT_GT(hero->bodyHeight, 0.0f);
    Hold({JUMP, ATTACK});
    Frame();
    ASSERT_EQ(HERO_STATE_HIPATTACK, hero->state);
    EXPECT_EQ(3, hero->subState);
    EXPECT_EQ(2, hero->airAttack);
    EXPECT_EQ(47, hero->m_nCurAnimation);
    Hold({});
    const int frames = FramesWhile([this] { return hero->state == HERO_STATE_HIPATTACK; }, 40);
    EXPECT_GT(frames, 2);
    EXPECT_EQ(HERO_STATE_SPIN, hero->state);
    EXPECT_FLOAT_EQ(0.0f, hero->bodyHeight);

    // Jump, and in the fall a dash press arms the ground pound, which dives
    // once he sinks, hits the ground and returns to standing.
    Place(1000, 0);
    Hold({JUMP});
    FramesWhile([this] { return hero->state != HERO_STATE_JUMP || hero->subState == 0; }, 20);
    ASSERT_EQ(HERO_STATE_JUMP, hero->state);
    ASSERT_EQ(1, hero->subState);
    ASSERT_GT(hero->verticalSpeed, 0.0f); // still going up
    Hold({DASH});
    Frame();
    EXPECT_EQ(1, hero->airAttack);
    FramesWhile([this] { return hero->state == HERO_STATE_JUMP; }, 20);
    ASSERT_EQ(HERO_STATE_HIPATTACK, hero->state);
    EXPECT_EQ(1, hero->subState); // the dive
    EXPECT_EQ(18, hero->m_nCurAnimation);
    EXPECT_GT(hero->bodyHeight, 0.0f);
    Hold({});
    FramesWhile([this] { return hero->state == HERO_STATE_HIPATTACK && hero->subState == 1; }, 20);
    ASSERT_EQ(HERO_STATE_HIPATTACK, hero->state);
    EXPECT_EQ(2, hero->subState); // the impact
    EXPECT_FLOAT_EQ(0.0f, hero->bodyHeight);
    FramesWhile([this] { return hero->state == HERO_STATE_HIPATTACK; }, 40);
    EXPECT_EQ(HERO_STATE_WAIT, hero->state);
    EXPECT_FLOAT_EQ(0.0f, hero->m_vPosition.Y);
}

TEST_F(HeroOnSampleStage, TheKeysOfEachStateLeadToTheNextState)
{
    // Each row places the hero standing on the floor, plays its key script
    // to bring him into the state under test, then holds the row's keys for
    // one frame. The frames of the script are counted at full run speed, so
    // the ramp of the hero's first running frames is spent first.
    Place(L::FLOOR_X0 + 100, 0);
    Hold({UP});
    for (int i = 0; i < 4; ++i)
        Frame();

    struct Step {
        std::vector<int> keys;
        int frames;
    };
    const int kFloor = L::FLOOR_X0 + 100, kEdge = L::PLATEAU_X1 - 100;
    const std::vector<Step> run = {{{UP}, 6}};                    // Run, 0.18 s
    const std::vector<Step> longRun = {{{UP}, 50}};               // Run, 1.5 s
    const std::vector<Step> stop = {{{UP}, 50}, {{}, 1}};         // Stop
    const std::vector<Step> dash = {{{DASH}, 3}};                 // Dash
    const std::vector<Step> dashOut = {{{DASH}, 3}, {{}, 11}};    // Dash, let go
    const std::vector<Step> rising = {{{JUMP}, 1}};               // Jump, rising
    const std::vector<Step> falling = {{{JUMP}, 1}, {{}, 3}};     // Jump, past the top
    const std::vector<Step> offEdge = {{{UP}, 3}};                // Jump, off the edge
    const std::vector<Step> turn = {{{DOWN}, 1}};                 // Turn
    const struct Row {
        const char* name;
        int x;
        std::vector<Step> script;
        int from;
        std::vector<int> keys;
        int to, toSubState;
    } rows[] = {
        {"wait, up: run", kFloor, {}, HERO_STATE_WAIT, {UP}, HERO_STATE_RUN, 0},
        {"wait, down: turn round first", kFloor, {}, HERO_STATE_WAIT, {DOWN}, HERO_STATE_TURN, 0},
        {"wait, jump: rise", kFloor, {}, HERO_STATE_WAIT, {JUMP}, HERO_STATE_JUMP, 0},
        {"wait, attack: punch", kFloor, {}, HERO_STATE_WAIT, {ATTACK}, HERO_STATE_HIT, -1},
        {"run, jump: rise", kFloor, run, HERO_STATE_RUN, {UP, JUMP}, HERO_STATE_JUMP, 0},
        {"run, dash: dash", kFloor, run, HERO_STATE_RUN, {UP, DASH}, HERO_STATE_DASH, 0},
        {"run, attack: spin", kFloor, run, HERO_STATE_RUN, {UP, ATTACK}, HERO_STATE_SPIN, -1},
        {"run, down: turn", kFloor, run, HERO_STATE_RUN, {DOWN}, HERO_STATE_TURN, 0},
        {"short run, let go: stand", kFloor, run, HERO_STATE_RUN, {}, HERO_STATE_WAIT, 0},
        {"long run, let go: brake", kFloor, longRun, HERO_STATE_RUN, {}, HERO_STATE_STOP, 0},
        {"stop, up: run", kFloor, stop, HERO_STATE_STOP, {UP}, HERO_STATE_RUN, 0},
        {"dash, jump: dash jump", kFloor, dash, HERO_STATE_DASH, {DASH, JUMP}, HERO_STATE_JUMP, 0},
        {"dash let go, no direction: slow down", kFloor, dashOut, HERO_STATE_DASH, {}, HERO_STATE_DASHSTOP, -1},
        {"dash let go, up: run", kFloor, dashOut, HERO_STATE_DASH, {UP}, HERO_STATE_RUN, -1},
        {"turn, jump: rise", kFloor, turn, HERO_STATE_TURN, {JUMP}, HERO_STATE_JUMP, 0},
        {"rising, attack: spin in the air", kFloor, rising, HERO_STATE_JUMP, {ATTACK}, HERO_STATE_HIPATTACK, 3},
        {"falling, attack: spin in the air", kFloor, falling, HERO_STATE_JUMP, {ATTACK}, HERO_STATE_HIPATTACK, 3},
        {"falling, dash: arms the pound", kFloor, falling, HERO_STATE_JUMP, {DASH}, HERO_STATE_JUMP, 1},
        {"falling, jump: nothing", kFloor, falling, HERO_STATE_JUMP, {JUMP}, HERO_STATE_JUMP, 1},
        {"off the edge, jump: late jump", kEdge, offEdge, HERO_STATE_JUMP, {UP, JUMP}, HERO_STATE_JUMP, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(Place((float)row.x, 0));
        for (const Step& step : row.script) {
            Hold(step.keys);
            for (int i = 0; i < step.frames; ++i)
                Frame();
        }
        ASSERT_EQ(row.from, hero->state);
        Hold(row.keys);
        Frame();
        EXPECT_EQ(row.to, hero->state);
        if (row.toSubState >= 0) {
            EXPECT_EQ(row.toSubState, hero->subState);
        }
    }
}

} // namespace
} // namespace looptest
