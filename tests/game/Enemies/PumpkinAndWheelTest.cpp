// The jumping pumpkin and the rolling wheel: their boxes and shadows, their
// hops along a route in both frame modes, the pumpkin's answers to hits, its
// burst and the chip animation it leaves, its save record, and a wheel that
// can never be hurt.

#include "CritterStage.h"
#include "CEnemyAI_Move.h"
#include "CEnemy_Pumpkin.h"
#include "CEnemy_Wheel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace witchtest {
namespace {

using critterstest::Chain;
using critterstest::OnChain;
using critterstest::Stage;
using critterstest::kFrameModes;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

// Type numbers as a level record carries them; the stage builds the pumpkin or the wheel from
// them.
const int kPumpkin = 64;
const int kWheel = 65;

// Compares the edges axis by axis, 0 to 2 for X to Z, so that a failure names the axis. The
// hundredth of slack takes up the rounding of a turned box.
void expectBox(const aabbox3df& box, vector3df min, vector3df max, const char* what)
{
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR((&min.X)[axis], (&box.MinEdge.X)[axis], 0.01f) << what << " axis " << axis;
        EXPECT_NEAR((&max.X)[axis], (&box.MaxEdge.X)[axis], 0.01f) << what << " axis " << axis;
    }
}

TEST(JumpingEnemies, TheirBoxesTurnWithTheFacingAndRiseWithTheFlight)
{
    struct Case {
        const char* what;
        // In the rows, state 1 is the ground, 3 the flight and 24 the take-off. A full turn is
        // 0x10000, so 0x4000 is a quarter, which swaps the wheel's narrow and long sides.
        int type, state, rotY;
        float flyHeight;
        vector3df min, max;
    };
    const Case cases[] = {
        {"pumpkin on the ground", kPumpkin, 1, 0, 0, {-100, 0, -100}, {100, 200, 100}},
        {"pumpkin in the air", kPumpkin, 3, 0, 300, {-100, 300, -100}, {100, 500, 100}},
        {"pumpkin taking off keeps its y", kPumpkin, 24, 0, 300, {-100, 0, -100}, {100, 200, 100}},
        {"wheel on the ground, a quarter turned", kWheel, 1, 0, 0, {-80, 0, -300}, {80, 600, 300}},
        {"wheel facing a quarter turn", kWheel, 1, 0x4000, 0, {-300, 0, -80}, {300, 600, 80}},
        {"wheel in the air", kWheel, 3, 0, 500, {-80, 500, -300}, {80, 1100, 300}},
    };
    // Both enemies are built bare, without a stage or a model: the box depends only on the state,
    // facing, fly height and position set here.
    for (const Case& c : cases) {
        CEnemy_Pumpkin pumpkin;
        CEnemy_Wheel wheel;
        CActor_Enemy& e = c.type == kPumpkin ? static_cast<CActor_Enemy&>(pumpkin) : wheel;
        e.m_nEnemyState = c.state;
        e.m_nRotY = c.rotY;
        e.m_fFlyHeight = c.flyHeight;
        aabbox3df* box = e.GetAttackBox();
        ASSERT_NE(nullptr, box) << c.what;
        expectBox(*box, c.min, c.max, c.what);
        // The box has to be asked for again after the move, as it is worked out from the position
        // on each call.
        e.m_vPosition.set(1000, 50, -2000);
        box = e.GetAttackBox();
        // In flight the height comes from the fly height alone and the position's Y of 50 is left
        // out; in the other states the 50 is added. So the flying pumpkin's box still begins at
        // 300, while the one on the ground now begins at 50.
        expectBox(*box, c.min + vector3df(1000, c.state == 3 ? 0 : 50, -2000),
                  c.max + vector3df(1000, c.state == 3 ? 0 : 50, -2000), c.what);
    }
    CEnemy_Pumpkin pumpkin;
    // The same pointer, not just equal edges: a change to the attack box changes where it can be
    // hit as well.
    EXPECT_EQ(pumpkin.GetAttackBox(), pumpkin.GetBeAttackBox()) << "the pumpkin is hit where it hits";
}

TEST(JumpingEnemies, TheShadowShrinksWithTheHeightOfTheJump)
{
    struct Case {
        int type;
        float height, scale, offset;
    };
    // The offset is relative to the flying model: at 500 up, -480 puts the shadow 20 above the
    // ground, the same 20 it has when the jumper stands. At equal height the wheel's shadow
    // shrinks more than the pumpkin's.
    const Case cases[] = {{kPumpkin, 500, 0.8f, -480}, {kWheel, 500, 0.5f, -480}, {kPumpkin, 0, 1, 20}};
    for (const Case& c : cases) {
        CEnemy_Pumpkin pumpkin;
        CEnemy_Wheel wheel;
        CActor_Enemy& e = c.type == kPumpkin ? static_cast<CActor_Enemy&>(pumpkin) : wheel;
        // With no stage to load them, the model and its shadow are supplied here, because the
        // update writes to both nodes.
        e.m_pSceneNode = new objecttest::Model;
        e.m_pShadowNode = new objecttest::Model;
        e.m_vGroundNormal.set(0, 1, 0);
        e.m_nEnemyState = 3;
        e.m_fGroundHeight = 0;
        e.m_fFlyHeight = c.height;
        e.UpdateRotateAndPosition();
        EXPECT_NEAR(c.scale, e.m_pShadowNode->getScale().X, 1e-5f) << c.type;
        EXPECT_NEAR(c.offset, e.m_pShadowNode->getPosition().Y, 1e-3f) << c.type;
        EXPECT_EQ(c.height, e.m_pSceneNode->getPosition().Y) << "the node flies at the jump's height";
        // The fly height is left at its value on purpose: back in state 1 it must no longer affect
        // the shadow.
        e.m_nEnemyState = 1;
        e.UpdateRotateAndPosition();
        EXPECT_EQ(1.0f, e.m_pShadowNode->getScale().X);
        EXPECT_EQ(20.0f, e.m_pShadowNode->getPosition().Y);
    }
}

/// The states a jumper passes through on its route, each with the frame it
/// was entered in, ending clips as soon as they start.
struct Passage {
    int state;
    // Frames count from 1; the state the jumper was already in is entered under 0.
    int frame;
};

/// Brings the hero within the enemies' clip range, out of their reach.
void heroNearby(Stage& s) { s.hero->m_vPosition.set(0, 0, -20000); }

// Records a state only when it differs from the last one, so a state that starts and ends within
// one frame is not seen. Stops at five entries, one whole hop up to the next take-off, or when the
// frames run out.
std::vector<Passage> hop(Stage& s, CActor_Enemy& e, int frames)
{
    heroNearby(s);
    std::vector<Passage> seen{{e.m_nEnemyState, 0}};
    for (int f = 1; f <= frames && seen.size() < 5; ++f) {
        // Set again before every frame, so the states that wait for a clip pass quickly and the
        // flight, which runs on time and distance, keeps its real length.
        e.m_bAnimEnded = 1;
        s.frames(e);
        if (e.m_nEnemyState != seen.back().state)
            seen.push_back({e.m_nEnemyState, f});
    }
    return seen;
}

TEST(JumpingEnemies, APumpkinHopsFromWayPointToWayPointInBothFrameModes)
{
    for (int mode : kFrameModes) {
        Stage s(mode);
        // The record lies at the origin but its route starts at 1000, so the position shows that
        // the way point wins over the record.
        CEnemy_Pumpkin& p = s.watched<CEnemy_Pumpkin>(OnChain(kPumpkin, {0, 0, 0}, {3, 0, 0, 0, 0, 0, 0}),
                                                      Chain({{1000, 0, 0}, {2200, 0, 0}}, -1, {0, 0}));
        EXPECT_EQ(vector3df(1000, 0, 0), p.m_vPosition) << "it starts at its way point";
        EXPECT_EQ(ENEMY_STATE_TAKE_OFF, p.m_nEnemyState);
        ASSERT_NE(nullptr, p.m_pPhysicsGeom);
        // Mode 1 has shorter frames and gets twice as many, so both modes cover about the same
        // stretch of time.
        const int frames = mode == 1 ? 40 : 20;
        std::vector<Passage> seen = hop(s, p, frames);
        // Take-off, the flight of 1200 units (a second), the landing, a
        // rest, and the next take-off.
        std::vector<int> states;
        for (const Passage& q : seen)
            states.push_back(q.state);
        EXPECT_EQ((std::vector<int>{24, 3, 25, 1, 24}), states) << "mode " << mode;
        ASSERT_EQ(5u, seen.size());
        const float ms = s.ms();
        // From entering the flight to entering the landing. Both ends are only seen on a frame, so
        // the time may be off by one frame.
        EXPECT_NEAR(1000.0f, (seen[2].frame - seen[1].frame) * ms, ms) << "mode " << mode;
        EXPECT_GT(p.m_vPosition.X, 2100.0f) << "it landed by the next way point; mode " << mode;
        EXPECT_LE(p.m_vPosition.X, 2200.0f) << mode;
        // The body has to move with the attack box, or blows and collisions would happen where the
        // pumpkin no longer is.
        EXPECT_EQ(p.m_AttackBox.getCenter(), p.m_pPhysicsGeom->m_vPosition) << "its body follows its box";
    }
}

TEST(JumpingEnemies, TheModelKeepsTheFacingOfItsRecordWhileItHopsAlongItsRoute)
{
    struct Case {
        const char* what;
        int type;
        std::vector<int> properties;
    };
    const Case cases[] = {{"pumpkin", kPumpkin, {3, 0, 0, 0, 0, 0, 0}}, {"wheel", kWheel, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The facing of a jumper that stands where its record put it.
        Stage still;
        // The same record without a route gives the facing to compare with, so no angle has to be
        // written down here.
        CActor_Enemy& standing = still.watched<CActor_Enemy>(critterstest::Record(c.type, {0, 0, 0}, c.properties));
        const zoz::core::quaternion facing = standing.m_pSceneNode->getRotation();
        // The same record on a route that leads away from it and past its
        // direction point's side.
        Stage s;
        CActor_Enemy& e = s.watched<CActor_Enemy>(OnChain(c.type, {0, 0, 0}, c.properties),
                                                  Chain({{1000, 0, 0}, {-1200, 0, 0}}));
        heroNearby(s);
        // The facing is compared before each step, so the first round checks the placement before
        // anything has moved.
        for (int f = 0; f < 60; ++f) {
            const zoz::core::quaternion q = e.m_pSceneNode->getRotation();
            ASSERT_NEAR(facing.X, q.X, 1e-6f) << "frame " << f;
            ASSERT_NEAR(facing.Y, q.Y, 1e-6f) << "frame " << f;
            ASSERT_NEAR(facing.Z, q.Z, 1e-6f) << "frame " << f;
            ASSERT_NEAR(facing.W, q.W, 1e-6f) << "frame " << f;
            e.m_bAnimEnded = 1;
            s.frames(e);
        }
        // Guards the comparison above: a jumper that never left its start at 1000 would keep its
        // facing without proving anything.
        EXPECT_LT(e.m_vPosition.X, 900.0f) << "it hopped along its route";
    }
}

TEST(JumpingEnemies, APumpkinAnswersHitsByItsModeAndBurstsIntoChips)
{
    struct Case {
        const char* what;
        int mode, state, kind;
        // A clip of -1 means that the clip must stay as it was before the hit. Life is property 0,
        // which the record sets to 4.
        int nextState, clip, life;
        bool award;
    };
    const Case cases[] = {
        {"mode 0 is only set off", 0, 3, 0, ENEMY_STATE_ATTACK, -1, 4, false},
        {"a pumpkin about to burst is set off", 1, 15, 0, ENEMY_STATE_ATTACK, -1, 4, false},
        {"mode 1 dies at once", 1, 3, 0, ENEMY_STATE_HURT, 3, 0, true},
        {"a kind 3 hit plays the other clip", 1, 3, 3, ENEMY_STATE_HURT, 4, 0, true},
    };
    for (const Case& c : cases) {
        Stage s;
        CEnemy_Pumpkin& p = s.watched<CEnemy_Pumpkin>(
            OnChain(kPumpkin, {0, 0, 0}, {4, 0, 1, 0, 0, 0, c.mode}), Chain({{0, 0, 0}, {1200, 0, 0}}));
        // Written straight into the field, so the state's own entry does not run and the clip
        // noted next is still the earlier one.
        p.m_nEnemyState = c.state;
        const int clip = p.m_nCurAnimation;
        ATTACK_PARAM hit;
        hit.kind = c.kind;
        hit.damage = 1;
        EXPECT_FALSE(p.BeAttacked(&hit)) << c.what;
        EXPECT_EQ(c.nextState, p.m_nEnemyState) << c.what;
        // Being set off changes the state but starts no clip yet; only a deadly hit chooses one,
        // by the kind of the blow.
        EXPECT_EQ(c.clip < 0 ? clip : c.clip, p.m_nCurAnimation) << c.what;
        EXPECT_EQ(c.life, p.Property(0)) << c.what;
        EXPECT_EQ(c.award, !s.awards().empty()) << c.what;
    }
}

TEST(JumpingEnemies, ABurstPumpkinLeavesAChipAnimationThatRemovesItself)
{
    Stage s;
    CEnemy_Pumpkin& p
        = s.watched<CEnemy_Pumpkin>(OnChain(kPumpkin, {0, 0, 0}, {4, 0, 0, 0, 0, 0, 0}), Chain({{500, 0, 0}, {1700, 0, 0}}));
    // Taken beforehand, so that the check below sees only the defeat this test causes.
    const int enemiesBefore = s.taken()[0];
    ATTACK_PARAM hit;
    hit.damage = 1;
    heroNearby(s);
    p.BeAttacked(&hit); // set off
    // In mode 0 the hit itself does no damage; the burst, and with it the defeat, comes in the
    // frame after.
    s.frames(p);         // and bursts
    EXPECT_EQ(ENEMY_STATE_DIE, p.m_nEnemyState);
    EXPECT_FALSE(p.IsActivate());
    EXPECT_EQ(nullptr, p.m_pPhysicsGeom);
    EXPECT_FALSE(p.m_pSceneNode->isVisible());
    EXPECT_EQ(enemiesBefore + 1, s.taken()[0]) << "the defeat is counted";
    CActor_Expore* blast = s.firstTemp<CActor_Expore>(9997);
    ASSERT_NE(nullptr, blast);
    EXPECT_EQ(vector3df(500, 200, 0), blast->m_vPosition) << "200 above the pumpkin";
    EXPECT_TRUE(blast->m_pSceneNode->isVisible());
    EXPECT_TRUE(blast->IsActivate());
    // One frame with the clip still running, to show that it is the clip's end and not the passing
    // of time that removes the blast.
    s.stageFrame();
    EXPECT_TRUE(blast->IsActivate()) << "while its clip plays";
    blast->m_bAnimEnded = 1;
    s.stageFrame();
    EXPECT_FALSE(blast->IsActivate());
    // The blast is first switched off and then taken out of the actor list, so a few more frames
    // pass before it is counted.
    for (int i = 0; i < 3; ++i)
        s.stageFrame();
    EXPECT_EQ(0, s.temps(9997)) << "gone once its clip ended";
}

TEST(JumpingEnemies, APumpkinSavesTwentyBytesAndRestartsAtItsWayPoint)
{
    Stage s;
    CEnemy_Pumpkin& p = s.watched<CEnemy_Pumpkin>(OnChain(kPumpkin, {0, 0, 0}, {3, 0, 0, 0, 0, 0, 1}),
                                                  Chain({{800, 0, 0}, {2000, 0, 0}}));
    // Values that a float holds exactly, so the saved bytes can be written out in full below.
    p.m_vPosition.set(1.5f, 2.0f, -3.0f);
    int size = 0;
    p.Save(nullptr, &size);
    EXPECT_EQ(20, size);
    unsigned char record[20];
    p.Save(record, &size);
    // Little-endian, four bytes each: the life 3, a zero, then the position as floats, 0x3fc00000
    // for 1.5, 0x40000000 for 2 and 0xc0400000 for -3.
    const unsigned char expected[20] = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xc0, 0x3f, 0, 0, 0, 0x40, 0, 0, 0x40, 0xc0};
    EXPECT_EQ(0, std::memcmp(expected, record, 20));

    // Killed after the save, then the save comes back.
    ATTACK_PARAM hit;
    p.BeAttacked(&hit);
    // Dying takes away its body, so the load has to build a new one and not merely restore
    // numbers.
    p.SetEnemyState(ENEMY_STATE_DIE, 0);
    ASSERT_EQ(nullptr, p.m_pPhysicsGeom);
    p.Load(record, &size);
    EXPECT_EQ(3, p.Property(0));
    EXPECT_EQ(vector3df(800, 0, 0), p.m_vPosition) << "at its way point, not where it was saved";
    EXPECT_TRUE(p.IsActivate());
    EXPECT_NE(nullptr, p.m_pPhysicsGeom);
    EXPECT_EQ(ENEMY_STATE_TAKE_OFF, p.m_nEnemyState) << "its brain starts again";

    // A record with no life left has to bring the pumpkin back as defeated, not as a live one with
    // zero life.
    const unsigned char dead[20] = {0};
    p.Load(const_cast<unsigned char*>(dead), &size);
    EXPECT_EQ(0, p.Property(0));
    EXPECT_FALSE(p.IsActivate());
}

TEST(JumpingEnemies, AWheelCannotBeHurtAndBoundsAlongItsRoute)
{
    for (int mode : kFrameModes) {
        Stage s(mode);
        CEnemy_Wheel& w = s.watched<CEnemy_Wheel>(OnChain(kWheel, {0, 0, 0}, {}), Chain({{0, 0, 0}, {1200, 0, 0}}));
        EXPECT_FALSE(w.IsAttackAble(0));
        EXPECT_FALSE(w.IsAttackAble(1));
        // The pumpkin gets a body on its route and the wheel does not, so code shared by both has
        // to allow for a null pointer here.
        EXPECT_EQ(nullptr, w.m_pPhysicsGeom) << "it has no body";
        // The same five states as the pumpkin's: the two share their way of hopping and differ in
        // how they take hits.
        std::vector<Passage> seen = hop(s, w, mode == 1 ? 40 : 20);
        std::vector<int> states;
        for (const Passage& q : seen)
            states.push_back(q.state);
        EXPECT_EQ((std::vector<int>{24, 3, 25, 1, 24}), states) << "mode " << mode;
        EXPECT_GT(w.m_vPosition.X, 1100.0f) << mode;
        EXPECT_LE(w.m_vPosition.X, 1200.0f) << mode;
    }
    // A wheel whose record names no way point stays where its record put it.
    Stage s;
    CEnemy_Wheel& w = s.watched<CEnemy_Wheel>(critterstest::Record(kWheel, {300, 0, 400}, {}));
    heroNearby(s);
    s.frames(w, 5);
    // The record's Z of 400 becomes -400 in the world, as level records count Z the other way
    // round.
    EXPECT_EQ(vector3df(300, 0, -400), w.m_vPosition);
}

} // namespace
} // namespace witchtest
