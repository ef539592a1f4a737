// The rolling boulder: its states over frames as a table of situations in
// both frame modes, its roll down the chain, a chain without a second way
// point, and the checkpoint record that brings it back resting.

#include "CActor_QuibbetStone.h"
#include "CSpecialFXManager.h"
#include "CritterStage.h"
#include "ISceneNode.h"

#include <functional>

namespace critterstest {

namespace {

/// Three way points: along x, then along the engine's +z.
std::vector<fixtures::LevelWayPoint> Slope() { return Chain({{0, 0, 0}, {1000, 0, 0}, {1000, 0, -1000}}); }

CActor_QuibbetStone& Boulder(Stage& s, const std::vector<fixtures::LevelWayPoint>& wayPoints = Slope(),
                             int wayPoint = 0)
{
    // The record's z has the opposite sign to the engine's: 500 here is -500 on the stage. With a
    // usable way point the boulder starts there instead. The 100 is the distance it rolls in an
    // update.
    fixtures::LevelActor r = Record(221, {500, 0, 500}, {0, 0, 100});
    r.wayPoint = wayPoint;
    return s.watched<CActor_QuibbetStone>(r, wayPoints);
}

bool Shown(zoz::scene::ISceneNode* node) { return node && node->isVisible(); }

} // namespace

TEST(RollingBoulder, EachSituationLeadsToItsNextStateInBothFrameModes)
{
    // set runs between two single frames, so next is what one frame makes of the situation, and
    // hits is the exact number of blows the hero has taken by then.
    struct Case {
        const char* situation;
        std::function<void(Stage&, CActor_QuibbetStone&)> set;
        int next;
        size_t hits;
    };
    const Case cases[] = {
        {"resting", [](Stage&, CActor_QuibbetStone&) {}, CActor_QuibbetStone::STATE_REST, 0},
        {"told 1", [](Stage&, CActor_QuibbetStone& b) { b.METHOD_ACTIVATE(1); }, CActor_QuibbetStone::STATE_ROLL, 0},
        {"told 0 or 2",
         [](Stage&, CActor_QuibbetStone& b) {
             b.METHOD_ACTIVATE(0);
             b.METHOD_ACTIVATE(2);
         },
         CActor_QuibbetStone::STATE_REST, 0},
        {"rolling, at the end of its last leg",
         [](Stage&, CActor_QuibbetStone& b) {
             b.METHOD_ACTIVATE(1);
             // One unit is left, less than the step of 100, so the next frame finishes the leg.
             // The two lines below move the leg on by one way point: the start must take the old
             // end before the end advances. The new end links to nothing, which ends the roll.
             b.SetParam(vector3df(1000, 0, 999), vector3df(1000, 0, 1000), 100);
             b.m_pLegStart = b.m_pLegEnd;
             b.m_pLegEnd = b.m_pLegEnd->GetLinkWayPoint();
         },
         CActor_QuibbetStone::STATE_REST, 0},
        {"rolling into the hero",
         [](Stage& s, CActor_QuibbetStone& b) {
             b.METHOD_ACTIVATE(1);
             s.hero->m_vPosition = vector3df(150, 0, 0);
             // He was moved between frames, so the stored distance belongs to his old place until
             // this call refreshes it.
             b.CalculateToHeroDistance();
         },
         CActor_QuibbetStone::STATE_SHATTER, 1},
        {"rolling into a dead hero",
         [](Stage& s, CActor_QuibbetStone& b) {
             b.METHOD_ACTIVATE(1);
             s.hero->m_vPosition = vector3df(150, 0, 0);
             s.hero->m_nLife = 0;
         },
         CActor_QuibbetStone::STATE_ROLL, 0},
        {"resting against the hero",
         [](Stage& s, CActor_QuibbetStone& b) {
             s.hero->m_vPosition = vector3df(100, 0, 0);
             b.CalculateToHeroDistance();
         },
         CActor_QuibbetStone::STATE_SHATTER, 1},
        {"shattered 500 ms ago",
         [](Stage& s, CActor_QuibbetStone& b) {
             b.EnterState(CActor_QuibbetStone::STATE_SHATTER);
             s.now += 500;
         },
         CActor_QuibbetStone::STATE_SHATTER, 0},
        {"shattered 501 ms ago",
         [](Stage& s, CActor_QuibbetStone& b) {
             // With the row before, this fixes the limit as strict: at 500 ms it is still there,
             // at 501 it is gone. Moving the clock by hand keeps the result independent of the
             // frame length.
             b.EnterState(CActor_QuibbetStone::STATE_SHATTER);
             s.now += 501;
         },
         CActor_QuibbetStone::STATE_GONE, 0},
        {"scared", [](Stage&, CActor_QuibbetStone& b) { b.SetEnemyState(11, 0); }, CActor_QuibbetStone::STATE_SCARED,
         0},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.situation) + ", mode " + std::to_string(mode));
            Stage s(mode);
            CActor_QuibbetStone& boulder = Boulder(s);
            // This frame brings the boulder into view, so the one after set is spent on the
            // situation itself.
            s.frames(boulder);
            c.set(s, boulder);
            s.frames(boulder);
            EXPECT_EQ(c.next, boulder.m_nState);
            // Fatal on a mismatch, since hits[0] is read next and must exist.
            ASSERT_EQ(c.hits, s.hero->hits.size());
            if (c.hits) {
                EXPECT_EQ(0, s.hero->hits[0].kind);
                EXPECT_EQ(10, s.hero->hits[0].damage);
                EXPECT_EQ(&boulder, s.hero->hits[0].attacker);
                EXPECT_FALSE(Shown(boulder.m_pSceneNode));
                EXPECT_TRUE(Shown(boulder.m_pBurstNode));
            }
            // Shattering does not switch the boulder off. It stays active until STATE_GONE, so the
            // burst can run its time.
            EXPECT_EQ(c.next != CActor_QuibbetStone::STATE_GONE, boulder.IsActivate());
            if (c.next == CActor_QuibbetStone::STATE_GONE) {
                EXPECT_FALSE(Shown(boulder.m_pBurstNode));
            }
            // The row asks for enemy state 11; one frame later that state has moved on to 13.
            if (c.next == CActor_QuibbetStone::STATE_SCARED) {
                EXPECT_EQ(13, boulder.m_nEnemyState);
            }
        }
}

TEST(RollingBoulder, ShakesTheScreenAndRollsItsChainToTheEndAtItsSpeed)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        CActor_QuibbetStone& boulder = Boulder(s);
        EXPECT_EQ(vector3df(0, 0, 0), boulder.m_vPosition) << "on its first way point";
        s.frames(boulder, 5);
        EXPECT_EQ(vector3df(0, 0, 0), boulder.m_vPosition) << "until a script sets it rolling";
        boulder.METHOD_ACTIVATE(1);
        EXPECT_TRUE(s.fx->m_Shake.bEnvelopeOn);
        EXPECT_EQ(20, s.fx->m_Shake.nEnvelopePeak);
        EXPECT_EQ(100, s.fx->m_Shake.nEnvelopeHold);
        std::vector<vector3df> path;
        // The cap of 100 ends the loop should the boulder never come to rest.
        while (boulder.m_nState == CActor_QuibbetStone::STATE_ROLL && path.size() < 100) {
            s.frames(boulder);
            path.push_back(boulder.m_vPosition);
        }
        // Two legs of 1000 make 20 steps. Index 9 lands on the corner and index 10 is already 100
        // down the second leg, so the turn costs no extra frame.
        ASSERT_EQ(20u, path.size()) << "2000 at 100 an update, whatever the frame time";
        EXPECT_EQ(vector3df(100, 0, 0), path[0]);
        EXPECT_EQ(vector3df(1000, 0, 0), path[9]);
        EXPECT_EQ(vector3df(1000, 0, 100), path[10]);
        EXPECT_EQ(vector3df(1000, 0, 1000), path.back());
        EXPECT_EQ(CActor_QuibbetStone::STATE_REST, boulder.m_nState);
        // Told again, it starts over from the top.
        boulder.METHOD_ACTIVATE(1);
        EXPECT_EQ(vector3df(0, 0, 0), boulder.m_vPosition);
        EXPECT_EQ(CActor_QuibbetStone::STATE_ROLL, boulder.m_nState);
    }
}

TEST(RollingBoulder, WithoutASecondWayPointItStaysAtRest)
{
    // wayPoint is an index into the chain. Index 0 exists, so the boulder stands on it; -1 and 7
    // do not, and it keeps the record's place with z turned round. A roll needs a start and an
    // end, so none of the three can begin one.
    struct Case {
        const char* what;
        std::vector<fixtures::LevelWayPoint> wayPoints;
        int wayPoint;
        vector3df at;
    } cases[] = {
        {"one way point", Chain({{200, 0, 0}}), 0, {200, 0, 0}},
        {"no way point", Chain({{200, 0, 0}}), -1, {500, 0, -500}},
        {"a way point beyond the stage's", Chain({{200, 0, 0}}), 7, {500, 0, -500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        CActor_QuibbetStone& boulder = Boulder(s, c.wayPoints, c.wayPoint);
        boulder.METHOD_ACTIVATE(1);
        s.frames(boulder, 10);
        EXPECT_EQ(CActor_QuibbetStone::STATE_REST, boulder.m_nState);
        EXPECT_EQ(c.at, boulder.m_vPosition);
    }
}

TEST(RollingBoulder, ACheckpointBringsItBackRestingWhereItWasOnItsLeg)
{
    Stage s;
    CActor_QuibbetStone& boulder = Boulder(s);
    s.frames(boulder); // comes into view
    boulder.METHOD_ACTIVATE(1);
    // Ten steps reach the corner at x 1000 and two more go 200 along z, so the boulder is saved
    // part way down its second leg.
    s.frames(boulder, 12);
    int size = 0;
    // A null buffer asks just for the size: 28 bytes, seven fields of 4.
    boulder.Save(nullptr, &size);
    ASSERT_EQ(28, size);
    unsigned char record[28];
    boulder.Save(record, &size);
    // Fields 1 and 3 hold x and z, field 4 the state, fields 5 and 6 the ids of the leg's two way
    // points.
    EXPECT_EQ(1, StatusRecordInt(record, 0));
    EXPECT_EQ(1000.0f, StatusRecordFloat(record, 1));
    EXPECT_EQ(200.0f, StatusRecordFloat(record, 3));
    EXPECT_EQ(CActor_QuibbetStone::STATE_ROLL, StatusRecordInt(record, 4));
    EXPECT_EQ(1, StatusRecordInt(record, 5));
    EXPECT_EQ(2, StatusRecordInt(record, 6));
    // It rolls on into the hero and shatters.
    s.hero->m_vPosition = vector3df(1000, 0, 400);
    // Enough frames to reach him and outlast the burst's 500 ms, so Load starts from a boulder
    // that is gone.
    s.frames(boulder, 20);
    ASSERT_FALSE(boulder.IsActivate());
    // A fresh shake is opened so that the check after Load shows Load ending it, and not an old
    // shake having run out.
    s.fx->OpenSfxShakeScreenNew({0, 1, 0, 20, 0, 0, 4, 16});
    // The count goes both ways: bytes on offer before the call, bytes taken after it, so 40
    // becomes 28.
    int left = 40;
    boulder.Load(record, &left);
    EXPECT_EQ(28, left);
    EXPECT_TRUE(boulder.IsActivate());
    EXPECT_TRUE(boulder.IsVisiable());
    EXPECT_TRUE(Shown(boulder.m_pSceneNode));
    EXPECT_FALSE(Shown(boulder.m_pBurstNode));
    // The saved state is STATE_ROLL, but Load does not resume the roll: place and leg come back,
    // and a script must set it going again.
    EXPECT_EQ(CActor_QuibbetStone::STATE_REST, boulder.m_nState);
    EXPECT_EQ(0, boulder.m_nEnemyState) << "no longer gone";
    EXPECT_EQ(vector3df(1000, 0, 200), boulder.m_vPosition);
    EXPECT_EQ(1, boulder.m_nLegStartId);
    EXPECT_EQ(2, boulder.m_nLegEndId);
    EXPECT_FALSE(s.fx->m_Shake.bEnvelopeOn) << "the shake ends";
    // A resting boulder still shatters against a hero close by, so he is moved far off before the
    // frames run.
    s.hero->m_vPosition = vector3df(50000, 0, 50000);
    s.frames(boulder, 5);
    EXPECT_EQ(vector3df(1000, 0, 200), boulder.m_vPosition) << "resting until told again";

    // Way points that the stage does not have leave it without a leg; a
    // record cut short is refused.
    SetStatusRecordInt(record, 5, 99);
    SetStatusRecordInt(record, 6, -5);
    left = 28;
    boulder.Load(record, &left);
    EXPECT_EQ(nullptr, boulder.m_pLegStart);
    EXPECT_EQ(nullptr, boulder.m_pLegEnd);
    // Checks that an update copes with both leg pointers null.
    s.frames(boulder, 3);
    left = 27;
    boulder.Load(record, &left);
    EXPECT_EQ(-1, left);
}

} // namespace critterstest
