// The witch on a broom: her hand's box over her timeline, her states from
// patrol to chase, volley, hurt and death flight in both frame modes, the
// clips her components ask for, her save record, and the witch the villain
// boss summons.

#include "CritterStage.h"
#include "CActor_AITactics.h"
#include "CEnemy_WitchBesom.h"
#include "LogCapture.h"
#include "LevelValues.h"
#include "SaturatingMath.h"
#include "os.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace witchtest {
namespace {

using critterstest::Record;
using critterstest::Stage;
using critterstest::kFrameModes;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

const int kBesom = 103;

/// Properties: life 5, no awards, start mode, patrol radius 800, leash
/// 4000, attack pause 15 frames, two apples a volley, spread 1.
fixtures::LevelActor besom(int startMode = 1, int life = 5)
{
    // Tests change single properties by their index in this list: 0 is the life, 6 the start mode,
    // 9 the attack pause, 10 the apples and 11 the spread.
    return Record(kBesom, {0, 1000, 0}, {life, 0, 0, 0, 0, 0, startMode, 800, 4000, 15, 2, 1});
}

TEST(WitchBesom, HerHandsBoxFollowsTheTimelineFrame)
{
    // The position is looked up by frame number, and neighbours such as 372, 373 and 374 differ
    // clearly, so being one frame off shows at once.
    EXPECT_EQ(vector3df(0, 256.04f, -14.9245f), Enemy_WitchBesom_ATTACK_POSITION(0));
    EXPECT_EQ(vector3df(55.7183f, 347.714f, -77.4474f), Enemy_WitchBesom_ATTACK_POSITION(372));
    EXPECT_EQ(vector3df(120.415f, 426.71f, -2.1721f), Enemy_WitchBesom_ATTACK_POSITION(373));
    EXPECT_EQ(vector3df(79.7421f, 373.674f, 137.182f), Enemy_WitchBesom_ATTACK_POSITION(374));
    EXPECT_EQ(vector3df(0, 256.04f, -14.9245f), Enemy_WitchBesom_ATTACK_POSITION(1840));

    Stage s;
    CEnemy_WitchBesom& w = s.watched<CEnemy_WitchBesom>(besom());
    ASSERT_NE(nullptr, w.m_pTimeline);
    w.m_vPosition.set(100, 1000, -50);
    w.m_nRotY = 0x4000; // the box is not turned with her
    // The times fit rounding to the nearest frame at 30 a second: 12433 ms is frame 372.99, so
    // 373, and 12399 ms is 371.97, so 372. At the end 61349 ms is 1840.47 and still has a box,
    // while 61350 ms is 1840.5, rounds up to 1841 and has none.
    const critterstest::AttackBoxCase cases[] = {
        {12433, true, {120.415f, 426.71f, -2.1721f}}, {12399, true, {55.7183f, 347.714f, -77.4474f}},
        {0, true, {0, 256.04f, -14.9245f}},           {61349, true, {0, 256.04f, -14.9245f}},
        {61350, false, {}},
    };
    for (const critterstest::AttackBoxCase& c : cases) {
        aabbox3df* box = nullptr;
        ASSERT_NO_FATAL_FAILURE(critterstest::CheckAttackBox(w, c, box));
        // The box stays null in the case that expects none, and its edges must not be read then.
        if (!box)
            continue;
        EXPECT_NEAR(31.25f, box->MaxEdge.X - box->MinEdge.X, 1e-3f);
    }
}

/// Runs frames of the witch until her state changes (at most limit); the
/// clip ends when `clipEnds`. Answers the new state.
int nextState(Stage& s, CEnemy_WitchBesom& w, bool clipEnds, int limit = 400)
{
    const int from = w.m_nState;
    // If the limit runs out, the starting state is returned, so a witch that is stuck fails the
    // caller's comparison and does not hang the test.
    for (int i = 0; i < limit && w.m_nState == from; ++i) {
        // The flag is forced before every frame, so the end of a clip depends on the caller and
        // not on the real length of the animation.
        w.m_bAnimEnded = clipEnds ? 1 : 0;
        s.frames(w);
    }
    return w.m_nState;
}

TEST(WitchBesom, SheNoticesChasesThrowsVolleysIsHurtAndDiesInBothFrameModes)
{
    for (int mode : kFrameModes) {
        Stage s(mode);
        s.floor(); // 1000 below her
        // A life of 50 lets her survive the hit of 2 further down and still die from the one of
        // 100.
        CEnemy_WitchBesom& w = s.watched<CEnemy_WitchBesom>(besom(1, 50));
        s.hero->m_vPosition.set(0, 0, -20000);
        EXPECT_EQ(1000, w.m_nAttackInterval) << "15 frames of 66.6667 ms";
        struct Step {
            const char* situation;
            vector3df hero;
            bool clipEnds;
            int next;
            int clip;
        };
        // The steps form one chain: each starts in the state the step before it reached, so their
        // order matters. A clip of -1 means that the clip is not checked.
        const Step steps[] = {
            {"she starts", {0, 0, -20000}, false, CEnemy_WitchBesom::STATE_PATROL, -1},
            {"the hero comes within sight", {0, 1000, -1000}, false, CEnemy_WitchBesom::STATE_NOTICED, 8},
            {"she has looked", {0, 1000, -1000}, true, CEnemy_WitchBesom::STATE_CHASE, -1},
            {"in range, the first attack comes at once", {0, 1000, -1000}, false, CEnemy_WitchBesom::STATE_ATTACK, 4},
        };
        for (const Step& st : steps) {
            s.hero->m_vPosition = st.hero;
            EXPECT_EQ(st.next, nextState(s, w, st.clipEnds)) << st.situation << ", mode " << mode;
            if (st.clip >= 0) {
                EXPECT_EQ(st.clip, w.m_nCurAnimation) << st.situation << ", mode " << mode;
            }
        }
        // The volley: two apples once the clip reaches 500 ms.
        while (w.m_nAnimTime < 500 && w.m_nState == CEnemy_WitchBesom::STATE_ATTACK) {
            // Checked before each frame up to the 500 ms mark, so an apple thrown too early fails
            // here, and the count of two below belongs to the volley.
            EXPECT_EQ(0, s.temps(9990));
            s.frames(w);
        }
        EXPECT_EQ(2, s.temps(9990)) << "mode " << mode;
        EXPECT_EQ(CEnemy_WitchBesom::STATE_CHASE, nextState(s, w, true)) << "mode " << mode;

        // A hit while chasing plays clip 11, and she chases again.
        EXPECT_EQ(50, w.Property(0)) << "flying over the ground is no fall";
        ATTACK_PARAM hit;
        hit.damage = 2;
        // BeAttacked answers whether she lives on: true here with 48 of 50 left, false for the
        // lethal hit below, after which her life reads 0 and not a negative number.
        EXPECT_TRUE(w.BeAttacked(&hit));
        EXPECT_EQ(CEnemy_WitchBesom::STATE_HURT, w.m_nState);
        EXPECT_EQ(11, w.m_nCurAnimation);
        // While she plays the hurt clip she takes no further hit; that ends when the clip does and
        // she returns to the chase.
        EXPECT_FALSE(w.IsAttackAble(0));
        EXPECT_EQ(CEnemy_WitchBesom::STATE_CHASE, nextState(s, w, true)) << "mode " << mode;

        EXPECT_EQ(1000.0f, w.m_vPosition.Y) << "she flies at her height, mode " << mode;

        // The lethal hit: a death flight to the ground, then she is gone.
        hit.damage = 100;
        EXPECT_FALSE(w.BeAttacked(&hit));
        EXPECT_EQ(CEnemy_WitchBesom::STATE_DYING, w.m_nState);
        EXPECT_EQ(0, w.Property(0));
        EXPECT_TRUE(s.awards().empty()) << "a placed witch drops only her own awards";
        // Read after the lethal hit, so the rise by one checked below has to come from the death
        // flight or its end, not from the hit itself.
        const int defeated = s.taken()[0];
        // The limit is raised from 400 to 2000 frames because she has to come down from a height
        // of 1000 before she is removed.
        EXPECT_EQ(CEnemy_WitchBesom::STATE_REMOVED, nextState(s, w, true, 2000)) << "mode " << mode;
        EXPECT_FALSE(w.IsActivate());
        EXPECT_EQ(nullptr, w.m_pPhysicsGeom);
        EXPECT_EQ(defeated + 1, s.taken()[0]);
    }
}

TEST(WitchBesom, AnAlertWitchChasesAtOnceAndAHitPlaysItsClipByState)
{
    Stage s;
    // Start mode 2 makes her alert, which is why she goes from patrol straight to the chase and
    // skips STATE_NOTICED.
    CEnemy_WitchBesom& w = s.watched<CEnemy_WitchBesom>(besom(2));
    EXPECT_TRUE(w.m_bAlert);
    s.hero->m_vPosition.set(0, 0, -20000);
    EXPECT_EQ(CEnemy_WitchBesom::STATE_PATROL, nextState(s, w, false));
    s.hero->m_vPosition.set(0, 1000, -1000);
    EXPECT_EQ(CEnemy_WitchBesom::STATE_CHASE, nextState(s, w, false)) << "no look first";

    struct Case {
        int state, clip;
    };
    const Case cases[] = {{CEnemy_WitchBesom::STATE_PATROL, 10}, {CEnemy_WitchBesom::STATE_NOTICED, 11},
                          {CEnemy_WitchBesom::STATE_CHASE, 11},  {CEnemy_WitchBesom::STATE_GAVE_UP, 11},
                          {CEnemy_WitchBesom::STATE_ATTACK, 10}};
    for (const Case& c : cases) {
        // The life is refilled for every case: five hits of 1 would use up her 5, and the last one
        // would kill her instead of playing a hurt clip.
        w.PROPERTY_SET(0, 5);
        // The state is assigned directly, which also takes her out of the hurt state that the
        // previous case left her in.
        w.m_nState = c.state;
        ATTACK_PARAM hit;
        hit.damage = 1;
        EXPECT_TRUE(w.BeAttacked(&hit));
        EXPECT_EQ(c.clip, w.m_nCurAnimation) << "hit in state " << c.state;
    }
}

TEST(WitchBesom, AnEndlessAttackPauseHoldsAtTheTopOfTheIntRange)
{
    Stage s;
    fixtures::LevelActor r = besom();
    r.properties[9] = 0x7FFFFFFF;
    r.properties[11] = 0x7FFFFFFF;
    CEnemy_WitchBesom& w = s.watched<CEnemy_WitchBesom>(r);
    // A level file holds the pause at the level bound; the witch herself
    // takes any int.
    EXPECT_EQ(FramesToMs(LEVEL_VALUE_BOUND), w.m_nAttackInterval);
    w.m_nAttackInterval = w.m_nAttackTimer = 0x7FFFFFFF;
    s.hero->m_vPosition.set(0, 1000, -1000);
    for (int i = 0; i < 100; ++i) {
        // The clip is reported as ended in every frame, so that no unfinished animation can be
        // what keeps her from attacking.
        w.m_bAnimEnded = 1;
        s.frames(w);
        EXPECT_NE(CEnemy_WitchBesom::STATE_ATTACK, w.m_nState) << "she never attacks";
    }
    // The timer started at the largest int and must still hold it after 100 frames, so it may
    // neither count down nor wrap to a negative value when frame time is added.
    EXPECT_EQ(0x7FFFFFFF, w.m_nAttackTimer);
}


TEST(WitchBesom, AVolleyThrowsTheApplesTheLevelAsksForUpToTwelve)
{
    struct Case {
        int asked;
        int thrown;
        bool logged;
    };
    // 12 is the most she throws and is not logged, while 13 is cut to 12 and logged. Zero and
    // negative counts throw nothing, without a log line.
    const Case cases[] = {
        {2, 2, false}, {12, 12, false}, {13, 12, true}, {INT_MAX, 12, true}, {0, 0, false}, {-3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        testsupport::LogCapture log;
        Stage s;
        fixtures::LevelActor r = besom();
        r.properties[10] = c.asked;
        CEnemy_WitchBesom& w = s.watched<CEnemy_WitchBesom>(r);
        s.hero->m_vPosition.set(0, 1000, -1000);
        // She is put into the attack directly, so the case does not depend on patrol, sight or the
        // attack pause.
        w.EnterState(CEnemy_WitchBesom::STATE_ATTACK);
        // The wait also ends when she leaves the attack, so a volley that breaks off early fails
        // the count below and does not wait for a mark it cannot reach.
        s.until(w, [&] { return w.m_nAnimTime >= 500 || w.m_nState != CEnemy_WitchBesom::STATE_ATTACK; });
        EXPECT_EQ(c.thrown, s.temps(9990));
        EXPECT_EQ(c.logged ? 1 : 0, log.count("apples a volley")) << "the clamp is logged";
        // A second volley of the same count is not logged again.
        w.EnterState(CEnemy_WitchBesom::STATE_ATTACK);
        s.until(w, [&] { return w.m_nAnimTime >= 500 || w.m_nState != CEnemy_WitchBesom::STATE_ATTACK; });
        // The apples of the first volley are still counted, hence twice the number: 24 for the
        // case that asks for 13.
        EXPECT_EQ(2 * c.thrown, s.temps(9990));
        EXPECT_EQ(c.logged ? 1 : 0, log.count("apples a volley"));
    }
}

TEST(WitchBesom, HerComponentsClipsMapToHerOwn)
{
    struct Case {
        int id;
        bool alert;
        int clip;
    };
    // The same id can lead to different clips by alertness: 11000 gives 2 when she is alert and 0
    // when not, and 11001 gives 3 or 7.
    const Case cases[] = {
        {11000, true, 2},  {11002, true, 2},  {11001, true, 3},  {11003, true, 3},  {11000, false, 0},
        {11001, false, 7}, {14000, false, 2}, {14004, false, 3}, {16000, false, 0}, {16002, false, 6},
        {16003, false, 15}, {16005, false, 12}, {16006, false, 14}, {16007, false, -1}, {16008, false, -1},
        {999, false, -1},  {15000, false, -1},
    };
    Stage s;
    CEnemy_WitchBesom& w = s.watched<CEnemy_WitchBesom>(besom());
    for (const Case& c : cases) {
        w.m_bAlert = c.alert;
        // Starting from -1 shows that an id without a clip of hers, such as 999, leaves the
        // current animation untouched.
        w.m_nCurAnimation = -1;
        w.SetCurrentAnimation(c.id, true);
        EXPECT_EQ(c.clip, w.m_nCurAnimation) << c.id << (c.alert ? " alert" : "");
    }
}

TEST(WitchBesom, HerRecordRestoresLivingOrScriptKeptWitches)
{
    Stage s;
    CEnemy_WitchBesom& w = s.watched<CEnemy_WitchBesom>(besom());
    w.m_vPosition.set(1.5f, 2.0f, -3.0f);
    int size = 0;
    // As with the weapon, a call without a buffer only reports the size: 20 bytes for life, active
    // flag and three coordinates.
    w.Save(nullptr, &size);
    EXPECT_EQ(20, size);
    unsigned char record[20];
    w.Save(record, &size);
    const unsigned char expected[20] = {5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xc0, 0x3f, 0, 0, 0, 0x40, 0, 0, 0x40, 0xc0};
    EXPECT_EQ(0, std::memcmp(expected, record, 20));

    struct Case {
        int life, active;
        bool restored;
    };
    // A positive life is restored whatever the active flag says. A life of -100 comes back only
    // together with the flag, and 0 or any other negative life, such as -3, is refused even with
    // it.
    const Case cases[] = {{5, 0, true}, {-100, 1, true}, {-100, 0, false}, {0, 1, false}, {-3, 1, false}};
    for (const Case& c : cases) {
        // Position and state are spoiled before each load, so the values checked afterwards can
        // only come from the record.
        w.m_vPosition.set(9, 9, 9);
        w.m_nState = CEnemy_WitchBesom::STATE_REMOVED;
        unsigned char r[20];
        std::memcpy(r, record, 20);
        // Life and active flag are written byte by byte, lowest first, at offsets 0 and 4. The
        // cast to unsigned keeps the shift well defined for negative lives: -3 becomes FD FF FF
        // FF.
        for (int i = 0; i < 4; ++i) {
            r[i] = (unsigned char)((unsigned)c.life >> (8 * i));
            r[4 + i] = (unsigned char)((unsigned)c.active >> (8 * i));
        }
        w.Load(r, &size);
        EXPECT_EQ(c.restored, w.IsActivate()) << c.life << "/" << c.active;
        EXPECT_EQ(c.restored ? c.life : 0, w.Property(0));
        if (c.restored) {
            EXPECT_EQ(vector3df(1.5f, 2.0f, -3.0f), w.m_vPosition);
            // The patrol centre has to follow the restored position, or she would head back to
            // circle around her old place.
            EXPECT_EQ(w.m_vPosition, w.m_vPatrolCenter);
            EXPECT_EQ(CEnemy_WitchBesom::STATE_START, w.m_nState);
            EXPECT_NE(nullptr, w.m_pPhysicsGeom);
        }
    }
}

TEST(WitchBesom, ASummonedWitchSeesFarAndDropsAHeart)
{
    Stage s;
    CEnemy_WitchBesom* w = dynamic_cast<CEnemy_WitchBesom*>(s.actors().CreateTempActor(kBesom));
    // The cast gives null both when nothing was made and when the actor is of another class, so
    // this one check covers the two.
    ASSERT_NE(nullptr, w);
    vector3df at(0, 1000, 0);
    w->InitForCreate(600, 3000, 30, at);
    EXPECT_EQ(1, w->m_bSummoned);
    EXPECT_EQ(49, w->Property(0));
    EXPECT_EQ(2, w->Property(10));
    EXPECT_EQ(40, w->Property(11));
    // The third argument of InitForCreate is the pause in frames: 30 frames of 66.6667 ms make
    // 2000 ms.
    EXPECT_EQ(2000, w->m_nAttackInterval);
    s.hero->m_vPosition.set(0, 1000, -12000);
    // Update is called directly here and not through the stage, so the frame time has to be filled
    // in by hand first.
    w->m_fFrameTime = s.ms();
    w->Update();
    EXPECT_EQ(CEnemy_WitchBesom::STATE_PATROL, w->m_nState);
    const auto* patrol = static_cast<const CActor_AITacticPatrol*>(w->m_pPatrolAI);
    EXPECT_EQ(15000, patrol->m_Param.sightDistance);
    EXPECT_EQ(0, patrol->m_Param.startMode) << "she waits first";
    ATTACK_PARAM hit;
    // 100 is more than her life of 49, so this single hit kills her and brings the award.
    hit.damage = 100;
    EXPECT_FALSE(w->BeAttacked(&hit));
    EXPECT_EQ((std::vector<int>{1}), s.awards()) << "one heart";
}

} // namespace
} // namespace witchtest
