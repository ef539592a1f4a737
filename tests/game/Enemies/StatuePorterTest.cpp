// The statue soldier's swings at a fixed rhythm, its weapon's edge and the
// cracks of its impact; the porter's walk along its chain of way points,
// its end at an open chain's last point, its throw and its record; and the
// cabinet's scissors on their arc. In both frame modes.

#include "ComponentTestWorld.h"
#include "ISceneNode.h"

namespace componenttest {

namespace {

const char* const kStatueModel = "Actors/soldier_statuary_anim.bdae";
const char* const kImpactModel = "Actors/soldier_effect.bdae";

/// A statue at the origin swinging every pause frames at speed percent.
CEnemy_SoldierStatuary& Statue(World& w, int pause, int speed)
{
    // Named nodes for the two models, set before w.one so that the statue finds them when it is
    // made. attack1 and attack2 are both 300 up, which is why the tests take (0, 300, 0) off a
    // weapon node's place to stand the hero on the ground below it.
    w.nodes[kStatueModel] = {{"attack1", {0, 300, 0}}, {"attack2", {0, 300, 600}}};
    w.nodes[kImpactModel] = {{"Dummy01", {0, 0, 0}}, {"Dummy02", {500, 0, 0}}, {"Dummy03", {0, 0, 500}}};
    CEnemy_SoldierStatuary& s = w.one<CEnemy_SoldierStatuary>(Record(119, {0, 0, 0}, {0, pause, speed}));
    World::inView(s);
    // Within the 30000 of its distance clip, far from its blows.
    w.hero->m_vPosition = vector3df(5000, 0, 5000);
    return s;
}

vector3df Absolute(zoz::scene::ISceneNode* node)
{
    // Brought up to date first, because getAbsolutePosition hands back what the last update worked
    // out and the clip may have moved the node since.
    node->updateAbsolutePosition(true);
    return node->getAbsolutePosition();
}

/// The porter's chain: (0, 0) → (1000, 0) → (1000, 1000), open at its end.
std::vector<fixtures::LevelWayPoint> PorterChain(bool loop = false)
{
    // The third argument is the world's Z negated: -1000 here is the corner at Z 1000. With loop
    // the last point links back to 0 in place of -1.
    return {WayPoint(0, 0, 0, 1), WayPoint(1, 1000, 0, 2), WayPoint(2, 1000, -1000, loop ? 0 : -1)};
}

/// A porter on way point wayPoint: trigger 1500, scale 100 %, 30 a 1/15 s.
CEnemy_FixedPorter& Porter(World& w, int wayPoint, const std::vector<fixtures::LevelWayPoint>& chain)
{
    fixtures::LevelActor r = Record(134, {0, 0, 0}, {10, 0, 1, -1, 0, 1500, 100, 30});
    r.wayPoint = wayPoint;
    CEnemy_FixedPorter& p = w.one<CEnemy_FixedPorter>(r, chain);
    World::inView(p);
    return p;
}

} // namespace

TEST(StatueSoldier, ItSwingsAtItsRhythmAndRecoversWhetherOrNotTheHeroIsNear)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        CEnemy_SoldierStatuary& s = Statue(w, 15, 50);
        EXPECT_EQ(nullptr, s.GetBeAttackBox()) << "the hero's blows never reach it";
        // Starts at -1 so that the 0 below must have been written by Save.
        int size = -1;
        s.Save(nullptr, &size);
        EXPECT_EQ(0, size) << "it keeps no record";
        // 15 frames of 66.6667 ms: the first update at or past 1000 ms.
        const int ms = (int)w.ms();
        // With 60 ms frames 1000 / 60 + 1 = 17 updates, 1020 ms; with 30 ms 33 + 1 = 34, again
        // 1020. The + 1 holds because neither length divides 1000.
        EXPECT_EQ(1000 / ms + 1, w.stepUntil(s, [&] { return s.m_nState == CEnemy_SoldierStatuary::Swing; }));
        EXPECT_FLOAT_EQ(0.5f, s.m_fPlaybackScale);
        ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SoldierStatuary::Recover; }), 0);
        EXPECT_EQ(1, s.m_bImpact);
        EXPECT_EQ(Absolute(s.m_pWeaponEnd), s.m_vImpactPoint);
        EXPECT_EQ(s.m_vImpactPoint, s.m_pImpact->pNode->getPosition()) << "the cracks open where the weapon landed";
        EXPECT_FALSE(s.m_pImpact->bFree);
        ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SoldierStatuary::Wait; }), 0);
        EXPECT_TRUE(w.hero->hits.empty()) << "the hero was far away";
    }
}

TEST(StatueSoldier, WithoutAPauseItNeverSwingsAndWithoutASpeedItsSwingIsFrozen)
{
    World w;
    // A pause of 0 turns the rhythm off and does not mean a swing each frame; 5000 ms is five
    // times the pause of the test above.
    CEnemy_SoldierStatuary& still = Statue(w, 0, 100);
    w.run(still, 5000);
    EXPECT_EQ(CEnemy_SoldierStatuary::Wait, still.m_nState);

    World w2;
    // Speed is a percentage that becomes the playback scale, 50 giving 0.5 and 0 giving 0: the
    // state does change to Swing, but the clip stands still in it.
    CEnemy_SoldierStatuary& frozen = Statue(w2, 1, 0);
    ASSERT_GT(w2.stepUntil(frozen, [&] { return frozen.m_nState == CEnemy_SoldierStatuary::Swing; }), 0);
    EXPECT_FLOAT_EQ(0.0f, frozen.m_fPlaybackScale);
}

TEST(StatueSoldier, TheEdgeAndTheCracksHurtTheHeroOnlyWhileItSwingsOrRecovers)
{
    World w;
    CEnemy_SoldierStatuary& s = Statue(w, 15, 100);
    // On the weapon's edge while it waits: nothing.
    w.hero->m_vPosition = Absolute(s.m_pWeaponEnd) - vector3df(0, 300, 0);
    w.run(s, 600);
    EXPECT_EQ(CEnemy_SoldierStatuary::Wait, s.m_nState);
    EXPECT_TRUE(w.hero->hits.empty());
    // The swing starts: every update of the touch hurts him (his own
    // protection after a hit decides what counts).
    ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SoldierStatuary::Swing; }), 0);
    w.hero->m_vPosition = Absolute(s.m_pWeaponEnd) - vector3df(0, 300, 0);
    w.step(s);
    w.step(s);
    // Two steps, two hits: the touch has no lock of its own after a hit, and the step that changed
    // the state to Swing added none.
    ASSERT_EQ(2u, w.hero->hits.size());
    EXPECT_EQ(6, w.hero->hits[0].kind);
    EXPECT_EQ(10, w.hero->hits[0].damage);
    EXPECT_EQ(&s, w.hero->hits[0].attacker);
    // Not attackable: not hit.
    w.hero->attackable = false;
    w.step(s);
    EXPECT_EQ(2u, w.hero->hits.size());
    w.hero->attackable = true;

    // After the impact the cracks stay where they opened; a hero standing on
    // the second crack, clear of the weapon, is hurt in the next swing.
    ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SoldierStatuary::Wait; }), 0);
    const vector3df crack = Absolute(s.m_pCrackNode[1]);
    w.hero->m_vPosition = crack;
    w.hero->hits.clear();
    w.run(s, 400);
    EXPECT_TRUE(w.hero->hits.empty()) << "waiting";
    ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SoldierStatuary::Swing; }), 0);
    w.step(s);
    EXPECT_FALSE(w.hero->hits.empty());
}

TEST(FixedPorter, ItWalksItsChainSegmentBySegmentTurningAtEachCornerAndStaysAtAnOpenChainsEnd)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        CEnemy_FixedPorter& p = Porter(w, 0, PorterChain());
        w.hero->m_vPosition = vector3df(-1400, 0, 3000);
        w.step(p);
        EXPECT_EQ(CEnemy_FixedPorter::Wait, p.m_nState) << "the hero is beyond 1500";
        w.hero->m_vPosition = vector3df(-1400, 0, 0);
        w.step(p);
        EXPECT_EQ(CEnemy_FixedPorter::Turn, p.m_nState);
        ASSERT_GT(w.stepUntil(p, [&] { return p.m_nState == CEnemy_FixedPorter::Walk; }), 0);
        EXPECT_EQ(p.m_nTargetRotY, p.m_nRotY);
        // 1000 at 30 a 1/15 s: about 2222 ms.
        const int frames = w.stepUntil(p, [&] { return p.m_nState == CEnemy_FixedPorter::Turn; });
        EXPECT_NEAR(2222.0f / w.ms(), (float)frames, 1.5f);
        // At 60 ms a step covers 30 * 60 / 66.67 = 27, so 37 steps make 999 and a 38th would pass
        // the corner at 1026. The exact position shows that the last step is cut to the corner.
        EXPECT_EQ(vector3df(1000, 0, 0), p.m_vPosition);
        ASSERT_GT(w.stepUntil(p, [&] { return p.m_nState == CEnemy_FixedPorter::Walk; }), 0);
        w.run(p, 5000);
        // The chain ends at its third point: the porter stays on it, walking.
        EXPECT_EQ(CEnemy_FixedPorter::Walk, p.m_nState);
        EXPECT_EQ(vector3df(1000, 0, 1000), p.m_vPosition);
        w.run(p, 1000);
        EXPECT_EQ(vector3df(1000, 0, 1000), p.m_vPosition);
    }
}

TEST(FixedPorter, WithoutALinkItWalksNowhereAndOnALoopItWalksOn)
{
    World w;
    w.floor();
    // Way point 2 is the open chain's last, so there is no next one to walk to even though the
    // hero, 1000 away, is within the trigger distance.
    CEnemy_FixedPorter& alone = Porter(w, 2, PorterChain());
    w.hero->m_vPosition = vector3df(-1000, 0, 0);
    w.run(alone, 4000);
    EXPECT_EQ(vector3df(0, 0, 0), alone.m_vPosition) << "where it stands";

    World w2;
    w2.floor();
    CEnemy_FixedPorter& looping = Porter(w2, 0, PorterChain(true));
    w2.hero->m_vPosition = vector3df(-1400, 0, 0);
    // Once round is 1000 + 1000 + 1414 = 3414, about 7.6 s at 450 a second, so 15000 ms leaves
    // room for the turns as well. An open chain would have stopped the porter after 2000.
    w2.run(looping, 15000);
    EXPECT_NE(CEnemy_FixedPorter::Wait, looping.m_nState);
    EXPECT_NE(nullptr, looping.m_pNextWayPoint) << "the loop has no end";
}

TEST(FixedPorter, TouchingTheHeroHurtsBothItIsThrownUpFallsBackAndIsRemovedWithoutRewards)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        CEnemy_FixedPorter& p = Porter(w, 0, PorterChain());
        w.hero->m_vPosition = vector3df(-1400, 0, 0);
        ASSERT_GT(w.stepUntil(p, [&] { return p.m_nState == CEnemy_FixedPorter::Walk; }), 0);
        w.hero->m_vPosition = p.m_vPosition + vector3df(0, 0, 240);
        w.step(p);
        ASSERT_EQ(1u, w.hero->hits.size());
        EXPECT_EQ(CEnemy_FixedPorter::Thrown, p.m_nState);
        EXPECT_EQ(nullptr, p.m_pPhysicsGeom);
        float highest = 0.0f;
        std::vector<int> seen = {p.m_nState};
        for (int t = 0; t < 20000 && p.IsActivate(); t += (int)w.ms()) {
            w.step(p);
            highest = std::max(highest, p.m_fFlyHeight);
            if (p.m_nState != seen.back())
                seen.push_back(p.m_nState);
        }
        // Thrown comes twice: the body falls once, is thrown up again, and the second flight ends
        // in Defeated.
        EXPECT_EQ((std::vector<int>{CEnemy_FixedPorter::Thrown, CEnemy_FixedPorter::Falling,
                                    CEnemy_FixedPorter::Thrown, CEnemy_FixedPorter::Defeated}),
                  seen);
        EXPECT_GT(highest, 700.0f);
        EXPECT_FALSE(p.IsActivate());
        EXPECT_TRUE(w.awards().empty());
        EXPECT_EQ(1, w.defeats());
    }
}

TEST(FixedPorter, ItsRecordBringsItBackOnItsSavedSegmentAndIgnoresWayPointsThatDoNotExist)
{
    World w;
    w.floor();
    CEnemy_FixedPorter& p = Porter(w, 0, PorterChain());
    w.hero->m_vPosition = vector3df(-1400, 0, 0);
    ASSERT_GT(w.stepUntil(p, [&] { return p.m_nState == CEnemy_FixedPorter::Walk; }), 0);
    // 600 ms at 450 a second is about 270 of the segment's 1000, so the saved place lies between
    // two way points and cannot be mistaken for either.
    w.run(p, 600);
    unsigned char record[CEnemy_FixedPorter::SAVE_SIZE];
    int size = 0;
    // A null buffer only asks for the size; the second call writes the record. Its 24 bytes are
    // six ints, of which 4 and 5 hold the numbers of the current and the next way point.
    p.Save(nullptr, &size);
    EXPECT_EQ(24, size);
    p.Save(record, &size);
    EXPECT_EQ(0, StatusRecordInt(record, 0));
    EXPECT_EQ(0, StatusRecordInt(record, 4));
    EXPECT_EQ(1, StatusRecordInt(record, 5));
    const vector3df saved = p.m_vPosition;

    // Beaten, then loaded back: on its segment again, waiting.
    ATTACK_PARAM blow = Blow(10, w.hero);
    p.BeAttacked(&blow);
    w.stepUntil(p, [&] { return !p.IsActivate(); });
    size = 23;
    p.Load(record, &size);
    EXPECT_EQ(-1, size) << "a short record is refused";
    // Load writes its answer into size, and the refusal left -1 there, so it has to be set to 24
    // again.
    size = 24;
    p.Load(record, &size);
    EXPECT_EQ(24, size);
    EXPECT_TRUE(p.IsActivate());
    EXPECT_TRUE(p.IsVisiable());
    EXPECT_EQ(CEnemy_FixedPorter::Wait, p.m_nState);
    EXPECT_EQ(saved, p.m_vPosition);
    EXPECT_EQ(vector3df(1000, 0, 0), p.m_vSegEnd);

    SetStatusRecordInt(record, 4, 99);
    SetStatusRecordInt(record, 5, -7);
    p.Load(record, &size);
    // Numbers outside 0 to 2 become null pointers, 99 beyond the end as well as -7 below the
    // start. The porter must then get through its updates without a segment, with the hero 1000
    // away.
    EXPECT_EQ(nullptr, p.m_pCurWayPoint);
    EXPECT_EQ(nullptr, p.m_pNextWayPoint);
    w.hero->m_vPosition = saved + vector3df(-1000, 0, 0);
    w.run(p, 3000);
    EXPECT_TRUE(p.IsActivate()) << "it stands where it was";
}

TEST(CabinetScissor, APairFliesItsArcAndVanishesOnTheHeroOnTheGroundOrAtItsEndWhenTheHeroIsFar)
{
    struct Case {
        const char* name;
        vector3df hero;
        /// Hit, then: the pair hangs in the air where it was hit.
        bool struck;
        int hits;
        bool pastTheEnd;
    };
    // The line runs from x 0 to 2000 at height 100 and the arc peaks at 600 over x 1000. So the
    // hero at height 500 there is met in flight, while the one on the ground is moved up to the
    // pair once it is struck.
    const Case cases[] = {
        {"far hero: gone at the end", {0, 0, 9000}, false, 0, false},
        {"hero near the end: on past it to the ground", {2000, 0, 1500}, false, 0, true},
        {"hero under the middle: hit and gone", {1000, 500, 0}, false, 1, false},
        {"struck, then the hero walks in", {1000, 0, 0}, true, 1, false},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode ? " at 30 ms" : " at 60 ms"));
            World w(mode);
            w.floor();
            w.load({});
            CEnemy_CabinetScissor* pair = CEnemy_CabinetScissor::CreateTempActor(w.game.get());
            ASSERT_NE(nullptr, pair);
            EXPECT_FALSE(pair->IsAttackAble(0));
            pair->InitForTemp(vector3df(0, 100, 0), vector3df(2000, 100, 0), 40.0f);
            EXPECT_EQ(CEnemy_CabinetScissor::Fly, pair->m_nState);
            w.hero->m_vPosition = c.hero;
            float highest = 0.0f;
            for (int i = 0; i < 500 && pair->IsActivate(); ++i) {
                // The blow lands before this frame's update. Struck, the pair stays in the air,
                // and the hero is put 200 below it, where the contact still counts and removes it.
                if (c.struck && i == 25) {
                    ATTACK_PARAM blow = Blow(10, w.hero);
                    EXPECT_TRUE(pair->BeAttacked(&blow));
                    EXPECT_EQ(CEnemy_CabinetScissor::Hit, pair->m_nState);
                    w.hero->m_vPosition = pair->m_vPosition - vector3df(0, 200, 0);
                }
                w.stageFrame();
                highest = std::max(highest, pair->m_vPosition.Y);
            }
            EXPECT_EQ(CEnemy_CabinetScissor::Gone, pair->m_nState);
            EXPECT_EQ((size_t)c.hits, w.hero->hits.size());
            if (!c.hits) {
                // 100 at both ends plus 500 makes 600; the 40 allows for frames that do not fall
                // exactly on the top. Cases with a hit are left out because their flight is cut
                // short.
                EXPECT_NEAR(600.0f, highest, 40.0f) << "500 over the line at its middle";
            }
            EXPECT_EQ(c.pastTheEnd, pair->m_vPosition.X > 2000.0f);
        }
}

} // namespace componenttest
