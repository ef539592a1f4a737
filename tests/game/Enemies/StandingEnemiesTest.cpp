// The enemies that stand in place: the pig that charges and sets a fire
// running along its way points, the wolf whose howl sends a whirlwind along
// its own, and the cleaner that the hero runs into; with the fire trace and
// the whirlwind themselves, in both frame modes.

#include "ComponentTestWorld.h"
#include "CActor_AIDecidedTraceMove.h"
#include "CActor_AITactics.h"
#include "CObject_FireTrace.h"

namespace componenttest {

namespace {

/// Gives the fire trace puffs that remember where they burn.
std::vector<Puff*> fakePuffs(CObject_FireTrace& trace)
{
    // Each slot is taken by reference, so the new Puff replaces the deleted particle inside the
    // trace itself. The returned vector holds the same objects in slot order: puffs[2] is what the
    // trace plays as its third puff.
    std::vector<Puff*> puffs;
    for (CSFX_FireTailParticle*& p : trace.m_pPuffs) {
        delete p;
        Puff* puff = new Puff;
        p = puff;
        puffs.push_back(puff);
    }
    return puffs;
}

/// A straight path along +x: way points 0 to n - 1, 1000 apart, from x0.
std::vector<fixtures::LevelWayPoint> Path(int n, int x0 = 0)
{
    // Each point links to the next and the last carries -1, which ends the chain. Path(3, 2000)
    // gives x 2000, 3000 and 4000 with links 1, 2 and -1.
    std::vector<fixtures::LevelWayPoint> points;
    for (int i = 0; i < n; ++i)
        points.push_back(WayPoint(i, x0 + 1000 * i, 0, i + 1 < n ? i + 1 : -1));
    return points;
}

} // namespace

TEST(StandingEnemies, ThePigChargesSetsItsFireRunningAndIsBeatenByItsOwnCharge)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        // The first value is the life, 10, and the sixth the detect distance, 1500; the hero's
        // places at 1400 and 1600 below lie on either side of it.
        fixtures::LevelActor r = Record(210, {0, 0, 0}, {10, 0, 1, -1, 0, 1500});
        r.wayPoint = 0;
        // The path starts at x 2000 while the hero stays at negative x, so the running fire does
        // not reach him and the one hit counted below can only come from the pig's body.
        CEnemy_Pig& pig = w.one<CEnemy_Pig>(r, Path(3, 2000));
        World::inView(pig);
        std::vector<Puff*> puffs = fakePuffs(*pig.m_pFireTrace);
        EXPECT_EQ(CEnemy_Pig::Wait, pig.m_nState);

        // The hero comes within the detect distance: the charge, played fast.
        w.hero->m_vPosition = vector3df(-1400, 0, 0);
        w.step(pig);
        EXPECT_EQ(CEnemy_Pig::Attack, pig.m_nState);
        EXPECT_EQ(3.0f, pig.m_fPlaybackScale);
        EXPECT_EQ(0, pig.m_bFireActive);
        ASSERT_GT(w.stepUntil(pig, [&] { return pig.m_nState == CEnemy_Pig::AttackLoop; }), 0);
        EXPECT_EQ(1.0f, pig.m_fPlaybackScale);
        EXPECT_EQ(1, pig.m_bFireActive);

        // The hero steps back out of reach: the pig waits again, the fire runs on.
        w.hero->m_vPosition = vector3df(-1600, 0, 0);
        w.step(pig);
        EXPECT_EQ(CEnemy_Pig::Wait, pig.m_nState);
        // The step before only changed the state to Wait. This second one is an update made while
        // waiting, which shows that the fire is updated apart from the attack states.
        w.step(pig);
        EXPECT_EQ(1, pig.m_bFireActive);
        EXPECT_FALSE(puffs[0]->played.empty()) << "the fire burns on after the charge";
        ASSERT_GT(w.stepUntil(pig, [&] { return pig.m_bFireActive == 0; }), 0);

        // The hero walks into it: he takes the blow and the pig is beaten by it.
        w.hero->m_vPosition = vector3df(-240, 0, 0);
        w.step(pig);
        ASSERT_EQ(1u, w.hero->hits.size());
        EXPECT_EQ(10, w.hero->hits[0].damage);
        EXPECT_EQ(CEnemy_Pig::Fly, pig.m_nState);
        EXPECT_EQ(0, pig.Property(0));
        EXPECT_EQ(1u, w.awards().size());
        const auto* die = dynamic_cast<CActor_AITacticDie*>(pig.m_pDieAI);
        // The direction is the pig's place minus the hero's, made unit length: (0 - -240, 0, 0)
        // gives (1, 0, 0).
        EXPECT_EQ(vector3df(1, 0, 0), die->m_Param.flingDirection) << "away from the hero, level";
        EXPECT_EQ(20, die->m_Param.flingDistance);
        EXPECT_EQ(1, die->m_Param.blink);

        // Beaten, it makes no more contact while it flies past the hero.
        w.run(pig, 600);
        EXPECT_EQ(1u, w.hero->hits.size());
        EXPECT_EQ(1u, w.awards().size());
    }
}

TEST(StandingEnemies, TheFireTraceRunsAlongItsChainRelightingFivePuffsInTurnThatBurnTheHero)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.load({}, Path(3));
        CObject_FireTrace trace(w.game.get());
        std::vector<Puff*> puffs = fakePuffs(trace);
        trace.Init(0, 100);
        EXPECT_EQ(3, trace.m_nTracePointCount);
        EXPECT_EQ(vector3df(2000, 0, 0), trace.m_vTracePoints[2]);
        EXPECT_TRUE(trace.IsActive());

        // The hero stands half way along the chain.
        w.hero->m_vPosition = vector3df(1000, 0, 0);
        int updates = 0;
        while (trace.IsActive() && updates < 1000) {
            trace.Update((int)w.ms());
            ++updates;
        }
        ASSERT_FALSE(trace.IsActive());
        // Each update but the last re-lit the next puff in turn: 0, 1, 2, 3, 4, 0, ...
        size_t lit = 0;
        for (Puff* p : puffs)
            lit += p->played.size();
        EXPECT_EQ((size_t)(updates - 1), lit);
        // Division rounded up: after 12 updates there are 11 lightings, and puff 0 gets numbers 0,
        // 5 and 10, which is (11 + 4) / 5 = 3.
        EXPECT_EQ((size_t)((updates - 1 + 4) / 5), puffs[0]->played.size());
        for (Puff* p : puffs)
            EXPECT_FALSE(p->m_bPlaying) << "all out at the chain's end";
        // The puffs that burnt around him hurt him, with no attacker, at their centres.
        ASSERT_FALSE(w.hero->hits.empty());
        for (const ATTACK_PARAM& hit : w.hero->hits) {
            EXPECT_EQ(11, hit.kind);
            EXPECT_EQ(50, hit.damage);
            EXPECT_EQ(nullptr, hit.attacker);
            EXPECT_LE(std::fabs(hit.x - 1000.0f), 450.0f);
        }

        // Over: nothing more, until it is started over.
        const size_t hits = w.hero->hits.size();
        trace.Update((int)w.ms());
        EXPECT_EQ(hits, w.hero->hits.size());
        // Reset revives a trace that has points and needs no second Init; one without a chain
        // stays out, as a later test shows.
        trace.Reset();
        EXPECT_TRUE(trace.IsActive());
    }
}

TEST(StandingEnemies, TheFireTraceCopiesAtMostSixteenPointsOfALongChainAndIgnoresANegativeWayPoint)
{
    World w;
    w.load({}, Path(20));
    CObject_FireTrace trace(w.game.get());
    trace.Init(-1, 100);
    EXPECT_EQ(0, trace.m_nTracePointCount);
    trace.Init(0, 100);
    EXPECT_EQ(16, trace.m_nTracePointCount);
    EXPECT_EQ(vector3df(15000, 0, 0), trace.m_vTracePoints[15]);
}

TEST(StandingEnemies, TheFireTraceCopiesALoopedChainRoundToSixteenPoints)
{
    World w;
    // Point 2 links back to 0, so no -1 ends this chain and the limit of sixteen is what stops the
    // copy.
    w.load({}, {WayPoint(0, 0, 0, 1), WayPoint(1, 1000, 0, 2), WayPoint(2, 1000, 1000, 0)});
    CObject_FireTrace trace(w.game.get());
    trace.Init(0, 100);
    ASSERT_EQ(16, trace.m_nTracePointCount);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(trace.m_vTracePoints[i % 3], trace.m_vTracePoints[i]) << i;
    // Slot 14 holds point 14 % 3 = 2. Its third WayPoint argument was 1000 and comes out as Z
    // -1000: the level's third value is negated in world space.
    EXPECT_EQ(vector3df(1000, 0, -1000), trace.m_vTracePoints[14]);
}

TEST(StandingEnemies, AFireTraceWithoutAChainIsOutAtOnceAndBurnsNothingAtTheOrigin)
{
    for (int wayPoint : {-1, 7}) {
        SCOPED_TRACE(wayPoint);
        World w;
        w.load({}, Path(3));
        CObject_FireTrace trace(w.game.get());
        std::vector<Puff*> puffs = fakePuffs(trace);
        w.hero->m_vPosition = vector3df(0, 0, 0);
        trace.Init(wayPoint, 100);
        // The first pass checks what Init left, the next two what Reset left, so neither call may
        // make a trace without points active.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(trace.IsActive());
            trace.Update((int)w.ms());
            trace.Reset();
        }
        for (Puff* p : puffs)
            EXPECT_TRUE(p->played.empty());
        EXPECT_TRUE(w.hero->hits.empty());
    }
}

TEST(StandingEnemies, TheWolfsHowlSendsAWhirlwindAlongItsPathThenItRests)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        fixtures::LevelActor r = Record(211, {0, 0, 0}, {10, 0, 1, -1, 0, 1500, 2000});
        r.wayPoint = 1;
        // With x starting at -1000, way point 1 lies at the origin, under the wolf. Using 1 and
        // not 0 lets the check of m_nFirstWayPoint tell the wolf's own way point from a default of
        // 0.
        CEnemy_Wolf& wolf = w.one<CEnemy_Wolf>(r, Path(4, -1000));
        World::inView(wolf);

        // 1400 is within the howl's 1500, and since the path lies along x the hero stands well
        // clear of the whirlwind.
        w.hero->m_vPosition = vector3df(0, 0, 1400);
        w.step(wolf);
        EXPECT_EQ(CEnemy_Wolf::Howl, wolf.m_nState);
        std::vector<CActorBase*> winds = w.temps(9983);
        ASSERT_EQ(1u, winds.size());
        auto* wind = dynamic_cast<CActor_WeaponWindmil*>(winds[0]);
        ASSERT_NE(nullptr, wind);
        EXPECT_EQ(CActor_WeaponWindmil::STATE_TRAVELLING, wind->m_nState);
        EXPECT_EQ(1, wind->m_nFirstWayPoint) << "the wolf's way point";
        EXPECT_EQ(600.0f, wind->m_fSpeed);

        // The howl ends: a rest of the record's 2000 ms, then the wait.
        ASSERT_GT(w.stepUntil(wolf, [&] { return wolf.m_nState == CEnemy_Wolf::Rest; }), 0);
        const int restFrames = w.stepUntil(wolf, [&] { return wolf.m_nState != CEnemy_Wolf::Rest; });
        // Division rounded up: at 60 ms a frame (2000 + 59) / 60 gives 34, and 34 * 60 = 2040 is
        // the first total to reach 2000.
        EXPECT_EQ((2000 + (int)w.ms() - 1) / (int)w.ms(), restFrames);
        EXPECT_EQ(CEnemy_Wolf::Wait, wolf.m_nState);
        w.step(wolf);
        EXPECT_EQ(CEnemy_Wolf::Howl, wolf.m_nState) << "the hero is still near: it howls again";
        // A new whirlwind; the first one has reached its path's end and is gone.
        winds = w.temps(9983);
        ASSERT_EQ(1u, winds.size());
        EXPECT_EQ(CActor_WeaponWindmil::STATE_TRAVELLING, dynamic_cast<CActor_WeaponWindmil*>(winds[0])->m_nState);
    }
}

TEST(StandingEnemies, TheWolfHurtsTheHeroWithin300AndIsBeatenByThatContactOnceOnly)
{
    for (int life : {10, 0}) {
        SCOPED_TRACE(life);
        World w;
        w.floor();
        // The detect distance is only 100, so a hero at 299 sets off no howl and the touch alone
        // is tested.
        CEnemy_Wolf& wolf = w.one<CEnemy_Wolf>(Record(211, {0, 0, 0}, {life, 0, 1, -1, 0, 100, 0}));
        World::inView(wolf);
        EXPECT_EQ(life, wolf.Property(0)) << "its life is not raised to 1";
        w.hero->m_vPosition = vector3df(0, 0, 299);
        w.hero->attackable = false; // the wolf does not ask
        w.step(wolf);
        if (life > 0) {
            ASSERT_EQ(1u, w.hero->hits.size());
            EXPECT_EQ(CEnemy_Wolf::Fly, wolf.m_nState);
            EXPECT_EQ(1u, w.awards().size());
        } else {
            EXPECT_TRUE(w.hero->hits.empty()) << "a beaten wolf makes no contact";
            // Life 0 leaves out the contact but not the rewards: a wolf that starts at 0 still
            // goes to Fly, and pays once, on its first blow.
            ATTACK_PARAM blow = Blow(10, w.hero);
            wolf.BeAttacked(&blow);
            EXPECT_EQ(CEnemy_Wolf::Fly, wolf.m_nState);
            EXPECT_EQ(1u, w.awards().size()) << "the first blow beats it with its rewards";
        }
        w.run(wolf, 1000);
        EXPECT_LE(w.hero->hits.size(), 1u);
        EXPECT_EQ(1u, w.awards().size());
    }
}

TEST(StandingEnemies, TheWhirlwindTravelsItsChainOnceAndHitsTheHeroAtMostOnce)
{
    struct Case {
        const char* name;
        vector3df hero;
        bool hit;
    };
    // The path runs from x 0 to 2000 on z 0, so at x 1000 the z value is the hero's distance from
    // it. 300 hits and 301 does not: the bound is inclusive and measured level, since 1000 of
    // height makes no difference.
    const Case cases[] = {
        {"far from the path", {1000, 0, 5000}, false},
        {"on the path", {1000, 0, 0}, true},
        {"1000 above the path", {1000, 1000, 0}, true},
        {"at its edge, 300 aside (his half width 50 included)", {1000, 0, 300}, true},
        {"just beyond its edge", {1000, 0, 301}, false},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode ? " at 30 ms" : " at 60 ms"));
            World w(mode);
            w.load({}, Path(3));
            auto* wind = dynamic_cast<CActor_WeaponWindmil*>(w.actors().CreateTempActor(9983));
            ASSERT_NE(nullptr, wind);
            EXPECT_TRUE(wind->IsActivate());
            wind->InitForCreate(0, 600.0f);
            w.hero->m_vPosition = c.hero;
            int frames = 0;
            while (wind->m_nState == CActor_WeaponWindmil::STATE_TRAVELLING && frames < 2000) {
                // Whole stage frames are run here, not single steps of the actor, because the
                // actors manager has to take part to retire the whirlwind afterwards.
                w.stageFrame();
                ++frames;
            }
            EXPECT_EQ(CActor_WeaponWindmil::STATE_ENDED, wind->m_nState);
            ASSERT_EQ(c.hit ? 1u : 0u, w.hero->hits.size());
            if (c.hit) {
                EXPECT_EQ(10, w.hero->hits[0].kind);
                EXPECT_EQ(10, w.hero->hits[0].damage);
                EXPECT_EQ(wind, w.hero->hits[0].attacker);
            } else {
                EXPECT_NEAR(2000.0f, wind->m_vPosition.X, 1.0f) << "to the chain's end";
            }
            w.stageFrame();
            w.stageFrame();
            EXPECT_TRUE(w.temps(9983).empty()) << "retired by the actors manager";
        }
}

TEST(StandingEnemies, AWolfWithoutAPathLeavesNoWhirlwindsBehindItsHowls)
{
    for (int wayPoint : {-1, 7}) {
        SCOPED_TRACE(wayPoint);
        World w;
        w.floor();
        fixtures::LevelActor r = Record(211, {0, 0, 0}, {10, 0, 1, -1, 0, 1500, 0});
        r.wayPoint = wayPoint;
        CEnemy_Wolf& wolf = w.one<CEnemy_Wolf>(r, Path(3, 5000));
        World::inView(wolf);
        // The hero waits near the origin, within the howl's reach but out of the wolf's.
        w.hero->m_vPosition = vector3df(0, 0, 1000);
        int howls = 0;
        for (int frame = 0; frame < 300; ++frame) {
            const int before = wolf.m_nState;
            w.step(wolf);
            // A howl is counted on the frame it begins: the state was not Howl before the step and
            // is after it. The bool adds 1 or 0, so a howl lasting many frames counts once.
            howls += before != CEnemy_Wolf::Howl && wolf.m_nState == CEnemy_Wolf::Howl;
            const std::vector<CActorBase*> winds = w.temps(9983);
            ASSERT_LE(winds.size(), 1u) << "frame " << frame;
            // Without a way point to start from, the whirlwind is already ended in the first frame
            // it is seen, so it cannot travel to the hero or hit him.
            for (CActorBase* wind : winds)
                EXPECT_EQ(CActor_WeaponWindmil::STATE_ENDED, dynamic_cast<CActor_WeaponWindmil*>(wind)->m_nState);
        }
        EXPECT_GT(howls, 2);
        EXPECT_TRUE(w.hero->hits.empty());
    }
}

TEST(StandingEnemies, TheCleanerHurtsTheHeroWhoRunsIntoItAndFliesOffWithItsRewardsAfterItsClip)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        // The record gives life 0. Unlike the wolf, which keeps 0 and then makes no contact, the
        // cleaner is raised to 1 and can still touch the hero.
        CEnemy_Cleaner& cleaner = w.one<CEnemy_Cleaner>(Record(122, {0, 0, 0}, {0, 1, 1, -1, 0, 0, 0}));
        World::inView(cleaner);
        EXPECT_EQ(1, cleaner.Property(0)) << "a life below 1 becomes 1";
        w.hero->m_vPosition = vector3df(250, 0, 0);
        w.hero->attackable = false; // it does not ask
        w.step(cleaner);
        ASSERT_EQ(1u, w.hero->hits.size());
        EXPECT_EQ(CEnemy_Cleaner::Fly, cleaner.m_nState);
        EXPECT_EQ((std::vector<int>{1}), w.awards());
        // The clip that plays ends before the body flies.
        const auto* die = dynamic_cast<CActor_AITacticDie*>(cleaner.m_pDieAI);
        EXPECT_EQ(CActor_AITacticDie::STATE_FLIGHT_START, die->m_nState);
        const vector3df start = cleaner.m_vPosition;
        // While the die tactic is in its start state the body must not move, which is why the
        // place is taken before this step and compared after it.
        w.step(cleaner);
        EXPECT_EQ(start, cleaner.m_vPosition);
        ASSERT_GT(w.stepUntil(cleaner, [&] { return die->m_nState != CActor_AITacticDie::STATE_FLIGHT_START; }), 0);
        ASSERT_GT(w.stepUntil(cleaner, [&] { return !cleaner.IsActivate(); }), 0);
        EXPECT_EQ(CEnemy_Cleaner::Defeated, cleaner.m_nState);
        // The hero was at x 250, so away from him is towards negative x.
        EXPECT_LT(cleaner.m_vPosition.X, -1000.0f) << "knocked away from the hero";
    }
}

} // namespace componenttest
