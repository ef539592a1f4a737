// The witch on foot and her witch lights: her casting hand's box over the
// clip frames, what each of her states does on entry, her save record, the
// cast from the throwing brain in both frame modes, and a light's flight,
// fading and single hit.

#include "CritterStage.h"
#include "CEnemyAI_Range.h"
#include "CEnemy_Witch.h"
#include "LevelValues.h"

#include <gtest/gtest.h>

#include <cstring>

namespace witchtest {
namespace {

using critterstest::Record;
using critterstest::Stage;
using critterstest::kFrameModes;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

// Checks the walking witch and the lights she casts by setting up a stage, forcing a clip time or
// state, and comparing the fields that result. A witch comes from a level record; her attack box
// follows her timeline, so the clip time has to be set before the box is read, and the cast starts
// from that box. The light tests leave her out: they take a light from the actor manager, give it
// start and target through InitForCreate, and then step it by hand.
const int kWitch = 66;

TEST(GroundWitch, HerHandHurtsOnlyInTheCastingFrames)
{
    Stage s;
    CEnemy_Witch& w = s.watched<CEnemy_Witch>(Record(kWitch, {0, 0, 0}, {5}));
    ASSERT_NE(nullptr, w.m_pTimeline);
    struct Case {
        int timeMs;
        bool box;
    };
    // Two separate windows, with the edges tried from both sides: closed at 3484 and open at 3517,
    // closed again by 3700, open at 3984 and closed at 4200.
    const Case cases[] = {{3484, false}, {3517, true}, {3650, true}, {3700, false},
                          {3984, true},  {4167, true}, {4200, false}, {0, false}};
    for (const Case& c : cases) {
        w.m_pTimeline->jumpTo(c.timeMs);
        EXPECT_EQ(c.box, w.GetAttackBox() != nullptr) << c.timeMs;
    }
    // Her hand, 1.5 times the model's, half turned with her facing.
    w.m_pTimeline->jumpTo(3517);
    // Away from the origin, so the box has to move with her; her position is taken off again
    // before comparing, which leaves for instance 181.345 * 1.5 = 272.02 for the height of the
    // centre.
    w.m_vPosition.set(100, 0, 100);
    aabbox3df* box = w.GetAttackBox();
    ASSERT_NE(nullptr, box);
    const vector3df centre = box->getCenter() - w.m_vPosition;
    EXPECT_NEAR(3.399f * 1.5f, centre.X, 0.01f);
    EXPECT_NEAR(181.345f * 1.5f, centre.Y, 0.01f);
    EXPECT_NEAR(-333.082f * 1.5f, centre.Z, 0.01f);
    EXPECT_NEAR(22.0183f * 7.101f * 3.0f, box->MaxEdge.Y - box->MinEdge.Y, 0.01f);
}

// In state 13 the argument picks the reaction: 0 pushes her back at -10, 1 and 3 also lift her at
// 300, and 2 knocks her over, with clip 5 in place of 6 if she was falling.
TEST(GroundWitch, EachStateDoesItsEntryAction)
{
    struct Case {
        const char* what;
        int state, arg;
        bool falling;
        int clip;
        bool loop;
        int speed;
        float flySpeed;
    };
    const Case cases[] = {
        {"idle", 1, 0, false, 0, true, 7, 0},
        {"cast", 5, 0, false, 1, false, 0, 0},
        {"hurt", 12, 0, false, 2, false, 7, 0},
        {"flung", 13, 1, false, 3, true, -60, 300},
        {"knocked back", 13, 0, false, 3, true, -10, 0},
        {"knocked over", 13, 2, false, 6, false, 0, 0},
        {"landing after a fall", 13, 2, true, 5, false, 0, 0},
        {"flung back", 13, 3, false, 3, true, -48, 300},
        {"falling", 16, 0, false, 4, true, 7, 0},
        {"coming down", 28, 4000, false, 8, true, 7, 0},
        {"landed from the descent", 29, 0, false, 9, false, 7, 0},
    };
    for (const Case& c : cases) {
        Stage s;
        CEnemy_Witch& w = s.watched<CEnemy_Witch>(Record(kWitch, {0, 200, 0}, {5}));
        // Marker values set before the state is entered: a 7 left in the speed column means the
        // state does not change her speed, and the -1 shows that a clip was really chosen.
        w.m_nSpeed = 7;
        w.m_bFalling = c.falling;
        w.m_nCurAnimation = -1;
        w.SetEnemyState(c.state, c.arg);
        EXPECT_EQ(c.clip, w.m_nCurAnimation) << c.what;
        EXPECT_EQ(c.loop, w.m_bAnimLoop) << c.what;
        EXPECT_EQ(c.speed, w.m_nSpeed) << c.what;
        EXPECT_EQ(c.flySpeed, w.m_fFlySpeed) << c.what;
        // Among these rows the physics geometry is gone only in state 13; the other states must
        // leave it in place.
        EXPECT_EQ(c.state == 13 || c.state == 14, w.m_pPhysicsGeom == nullptr) << c.what;
        if (c.state == 16) {
            EXPECT_TRUE(w.m_bFalling);
            EXPECT_EQ(0.1f, w.m_pEnemyAI->m_fGravity);
        }
        if (c.state == 28) {
            // The argument is the height she starts from and her own height, 200, becomes the end
            // of the descent. It has to be read before Y is overwritten with 4000, or she would
            // have nowhere to come down to.
            EXPECT_EQ(4000, w.m_nDescentHeight);
            EXPECT_EQ(200, w.m_nDescentEndHeight);
            EXPECT_EQ(4000.0f, w.m_vPosition.Y);
        }
    }
    Stage s;
    CEnemy_Witch& w = s.watched<CEnemy_Witch>(Record(kWitch, {0, 0, 0}, {5}));
    w.SetEnemyState(ENEMY_STATE_SCARE_DIE, 0);
    EXPECT_FALSE(w.IsActivate());
    EXPECT_FALSE(w.IsVisiable());
    EXPECT_EQ(nullptr, w.m_pPhysicsGeom);
}

TEST(GroundWitch, AThrowPauseAtTheTopOfTheIntRangeIsTheLongestALevelGives)
{
    Stage s;
    CEnemy_Witch& w = s.watched<CEnemy_Witch>(Record(kWitch, {0, 0, 0}, {5, 0, 0, 0, 0, 0, 3000, 0x7FFFFFFF}));
    // The pause is held at the level bound before it is multiplied by 15; 0x7FFFFFFF * 15 would
    // not fit an int.
    EXPECT_EQ(LEVEL_VALUE_BOUND * 15, static_cast<CEnemyAI_Range*>(w.m_pEnemyAI)->m_nThrowInterval);
}

TEST(GroundWitch, HerRecordBringsALivingWitchBackToItsPlace)
{
    Stage s;
    CEnemy_Witch& w = s.watched<CEnemy_Witch>(Record(kWitch, {300, 0, 0}, {5}));
    unsigned char record[20];
    int size = 0;
    w.Save(record, &size);
    ASSERT_EQ(20, size);
    const unsigned char expected[20] = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x96, 0x43, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, record, 20));
    // Death and a false position first, so that Load has to restore the place, the idle state, the
    // activity and the physics geometry itself.
    w.SetEnemyState(ENEMY_STATE_DIE, 1);
    w.m_vPosition.set(9, 9, 9);
    w.Load(record, &size);
    EXPECT_EQ(vector3df(300, 0, 0), w.m_vPosition);
    EXPECT_EQ(ENEMY_STATE_IDLE, w.m_nEnemyState);
    EXPECT_TRUE(w.IsActivate());
    EXPECT_NE(nullptr, w.m_pPhysicsGeom);
    // With the first byte zero the same record brings back a witch without life, who stays
    // inactive.
    record[0] = 0;
    w.Load(record, &size);
    EXPECT_FALSE(w.IsActivate());
    EXPECT_EQ(0, w.Property(0));
}

TEST(GroundWitch, HerCastSendsAFanOfThreeLightsAtTheHeroInBothFrameModes)
{
    for (int mode : kFrameModes) {
        Stage s(mode);
        s.floor();
        CEnemy_Witch& w = s.watched<CEnemy_Witch>(Record(kWitch, {0, 0, 0}, {5}));
        w.m_pTarget = s.hero;
        s.hero->m_vPosition.set(0, 0, 3000);
        w.m_pTimeline->jumpTo(3517);
        w.m_nEnemyState = ENEMY_STATE_ATTACK;
        static_cast<CEnemyAI_Range*>(w.m_pEnemyAI)->m_nThrowMode = CEnemyAI_Range::THROW_WITCH_LIGHTS;
        // Called for its side effect: it brings m_AttackBox up to date with the clip time, and the
        // next line reads that box.
        w.GetAttackBox();
        const vector3df start = w.m_AttackBox.getCenter();
        // Start point first, then the target. The hand is about 272 up and the target lies on the
        // ground thousands away, so dropping the vertical part takes less than 1 off the speed of
        // 60.
        float param[6] = {start.X, start.Y, start.Z, 0, 0, 3000};
        // Each call makes one light, so a fan takes three.
        for (int i = 0; i < 3; ++i)
            w.CreateCaster(9995, param);
        ASSERT_EQ(3, s.temps(9995)) << "mode " << mode;
        CActor_WitchLight* light = s.firstTemp<CActor_WitchLight>(9995);
        ASSERT_NE(nullptr, light);
        EXPECT_EQ(start, light->m_vPosition);
        EXPECT_EQ(0.0f, light->m_vVelocity.Y);
        // 60 along the way to the target, less what it would have climbed.
        EXPECT_LE(light->m_vVelocity.getLength(), 60.0f);
        EXPECT_GT(light->m_vVelocity.getLength(), 59.0f);
        EXPECT_EQ(2500.0f, light->m_fLife);
    }
}

TEST(WitchLight, ItSkimsTheGroundFadingForTwoAndAHalfSecondsInBothFrameModes)
{
    for (int mode : kFrameModes) {
        Stage s(mode);
        s.floor();
        // Far from the flight path, so no hit can put the light out before its time is up.
        s.hero->m_vPosition.set(50000, 0, 50000);
        CActor_WitchLight* light = static_cast<CActor_WitchLight*>(s.actors().CreateTempActor(9995));
        ASSERT_NE(nullptr, light);
        vector3df start(0, 300, 0), target(0, 0, 100000);
        light->InitForCreate(start, target);
        int frames = 0;
        float lastScale = 1.0f;
        while (light->IsActivate() && frames < 1000) {
            // Update counts the light's life down by this frame time, while the movement stays at
            // 60 a frame. Shorter frames therefore mean more of them and a longer way: at 25 ms,
            // 100 frames and about 6000.
            light->m_fFrameTime = s.ms();
            light->Update();
            ++frames;
            const float scale = light->m_pSceneNode->getScale().X;
            EXPECT_LE(scale, lastScale);
            lastScale = scale;
            // It started at 300, so the very first update must already have brought it down to the
            // ground.
            EXPECT_EQ(10.0f, light->m_vPosition.Y) << "10 over the ground";
        }
        const int expected = (int)std::ceil(2500.0f / s.ms());
        EXPECT_NEAR(expected, frames, 1) << "mode " << mode;
        EXPECT_NEAR(frames * 60.0f, light->m_vPosition.Z, 120.0f) << "60 a frame";
        EXPECT_EQ(0.0f, lastScale);
        EXPECT_TRUE(s.hero->hits.empty());
    }
}

TEST(WitchLight, ALightThatTouchesTheHeroHurtsHimOnceAndGoesOut)
{
    Stage s;
    s.floor();
    // One step of 60 takes the light to the hero. The updates that follow must not hurt him again.
    s.hero->m_vPosition.set(0, 0, 60);
    CActor_WitchLight* light = static_cast<CActor_WitchLight*>(s.actors().CreateTempActor(9995));
    ASSERT_NE(nullptr, light);
    vector3df start(0, 10, 0), target(0, 0, 5000);
    light->InitForCreate(start, target);
    for (int i = 0; i < 5; ++i) {
        light->m_fFrameTime = s.ms();
        light->Update();
    }
    ASSERT_EQ(1u, s.hero->hits.size());
    EXPECT_EQ(10, s.hero->hits[0].damage);
    EXPECT_EQ(0, s.hero->hits[0].kind);
    EXPECT_EQ(light, s.hero->hits[0].attacker);
    EXPECT_FALSE(light->IsActivate());
}

} // namespace
} // namespace witchtest
