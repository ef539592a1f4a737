// The rat's run-to brain, the pumpkin's and wheel's jump brain and the
// plant's and skull's strike brain, frame by frame.

#include "EnemyTestWorld.h"

#include "CEnemyAI_Move.h"
#include "CGameObjectContainers.h"
#include "CGameObjects.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

using namespace enemytest;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

// An enemy with an attack box of ±half around its position at body height.
template <class Base>
class Boxed : public Base {
public:
    aabbox3df* GetAttackBox() override
    {
        // Built anew from the present position at each call, so it follows the enemy as it moves.
        // It is kept in a member because the caller receives a pointer that must outlive the call.
        this->m_AttackBox = aabbox3df(this->m_vPosition + vector3df(-half, 0, -half),
                                      this->m_vPosition + vector3df(half, 100, half));
        return hasBox ? &this->m_AttackBox : nullptr;
    }
    float half = 50.0f;
    // When false the brain gets a null box, which lets a test watch movement and states without
    // any hit landing.
    bool hasBox = true;
};

// ---------------------------------------------------------------------------
// Run-to

struct RatWorld {
    World w;
    CActor_Hero heroBody; // where the level database sees the hero
    Boxed<BrainEnemy> rat;
    Target hero;
    CEnemyAI_RunTo* brain = nullptr;

    RatWorld(vector3df start, vector3df end)
    {
        // The order matters: the enemy is wired first, SetEnemyAI then creates the brain, and only
        // after that can the brain be fetched and given its end point.
        w.wire(rat, {10});
        w.ai->m_pGameObjectManager->m_pHero = &heroBody;
        rat.m_vPosition = rat.m_vPrevPosition = start;
        rat.SetEnemyAI(ENEMY_AI_RUN_TO);
        brain = static_cast<CEnemyAI_RunTo*>(rat.m_pEnemyAI);
        int point[3] = {(int)end.X, (int)end.Y, (int)end.Z};
        brain->Init(point, 0);
        rat.m_pTarget = &hero;
    }
    // w is declared first and so destroyed last. Without this line the manager reached through it
    // would still point at heroBody after that member is gone.
    ~RatWorld() { w.ai->m_pGameObjectManager->m_pHero = nullptr; }
    void frame()
    {
        // Saved before the brain and the move, so that the previous position is the one from the
        // frame before.
        rat.m_vPrevPosition = rat.m_vPosition;
        // Tests move only the target; this copy keeps the level database's hero at the same place.
        heroBody.m_vPosition = hero.m_vPosition;
        brain->UpdateEnemyState();
        rat.MoveEnemy();
    }
};

TEST(RunToBrain, ARatChargesOnceAtWhereItSawTheHeroThenRunsOnFaster)
{
    RatWorld r(vector3df(0, 0, 0), vector3df(0, 0, 6000));
    // Without a box the charge cannot strike, and a strike would cut it short, as the next test
    // shows.
    r.rat.hasBox = false;
    EXPECT_EQ(1000.0f, r.rat.m_fChaseRadius);
    // A full turn is 65536, so 32768 is half a turn and here faces +z, towards the end point.
    EXPECT_EQ(32768, r.rat.m_nRotY);
    // The hero is about 1615 from the start, outside the radius of 1000, so the rat runs first. It
    // comes within reach near z = 700, where 600 across and 800 ahead make 1000.
    r.hero.m_vPosition.set(600, 0, 1500);
    r.frame();
    EXPECT_EQ(30, r.rat.m_nSpeed);
    int frames = 0;
    // State 1 is the run and 5 the charge. The frame limit stops the loop if the change never
    // comes, and the assertion after it reports that.
    while (r.rat.m_nEnemyState == 1 && frames++ < 100)
        r.frame();
    ASSERT_EQ(5, r.rat.m_nEnemyState);
    EXPECT_EQ(vector3df(600, 0, 1500), r.brain->m_vDest);
    EXPECT_TRUE(r.rat.m_bDieCollide);
    r.hero.m_vPosition.set(0, 0, 3000); // the hero moves on; the charge keeps its point
    frames = 0;
    while (r.rat.m_nEnemyState == 5 && frames++ < 100)
        r.frame();
    ASSERT_EQ(1, r.rat.m_nEnemyState);
    r.frame();
    EXPECT_EQ(60, r.rat.m_nSpeed);
    // Passing the hero again starts no second charge; it vanishes at its point.
    frames = 0;
    while (r.rat.m_nEnemyState == 1 && frames++ < 200)
        r.frame();
    EXPECT_EQ(15, r.rat.m_nEnemyState);
    int charges = 0;
    // The list has not been cleared since the start, so this covers the first charge and the whole
    // second run.
    for (const StateChange& c : r.rat.changes)
        charges += c.state == 5 ? 1 : 0;
    EXPECT_EQ(1, charges);
}

TEST(RunToBrain, AHitDuringTheChargeReturnsToTheRunAtOnce)
{
    RatWorld r(vector3df(0, 0, 0), vector3df(0, 0, 6000));
    // 900 is inside the radius of 1000, so the very first frame starts the charge.
    r.hero.m_vPosition.set(0, 0, 900);
    r.frame();
    ASSERT_EQ(5, r.rat.m_nEnemyState);
    r.hero.m_vPosition.set(0, 0, 120); // steps into the rat's path
    // Cleared so that changes[0] is the first change after the hero steps in, which must be the
    // return to the run.
    r.rat.changes.clear();
    r.frame();
    r.frame();
    ASSERT_EQ(1u, r.hero.hits.size());
    EXPECT_EQ(0, r.hero.hits[0].kind);
    EXPECT_EQ(10, r.hero.hits[0].damage);
    ASSERT_FALSE(r.rat.changes.empty());
    EXPECT_EQ(1, r.rat.changes[0].state);
    EXPECT_EQ(32768, r.rat.m_nRotY);
}

TEST(RunToBrain, AnEndWithin100OfTheStartVanishesAtOnceAndTheBodyRisesAway)
{
    RatWorld r(vector3df(0, 0, 0), vector3df(0, 0, 90));
    // Far outside the chase radius, so that no charge can come before the vanishing.
    r.hero.m_vPosition.set(0, 0, 20000);
    r.frame();
    ASSERT_EQ(15, r.rat.m_nEnemyState);
    r.rat.m_fFlySpeed = 40.0f;
    r.rat.m_fFlyMaxSpeed = 0.0f;
    r.frame(); // 40 -> 30
    r.frame();
    r.frame();
    r.frame(); // 10 -> 0
    EXPECT_EQ(15, r.rat.m_nEnemyState);
    r.frame(); // below 0
    EXPECT_EQ(19, r.rat.m_nEnemyState);
    // Each frame adds the speed to the height before lowering it by 10: 40 + 30 + 20 + 10 + 0 =
    // 100. The fifth frame takes the speed to -10, and that ends the rise.
    EXPECT_FLOAT_EQ(100.0f, r.rat.m_fFlyHeight);
}

// ---------------------------------------------------------------------------
// Jump

// Lands where it aimed, as the enemy classes' landing does.
class Hopper : public Boxed<BrainEnemy> {
public:
    void SetEnemyState(int state, int arg) override
    {
        BrainEnemy::SetEnemyState(state, arg);
        // Null until SetEnemyAI has made the brain, and states can be set before then, hence the
        // checks below.
        auto* brain = static_cast<CEnemyAI_Jump*>(m_pEnemyAI);
        if (state == ENEMY_STATE_TAKE_OFF && brain)
            targets.push_back(brain->m_vDest);
        if (state == ENEMY_STATE_LANDING && brain) {
            // Snapping x and z to the target removes what the frame steps leave over, so each hop
            // starts exactly on a way point and the targets can be compared for equality.
            m_vPosition.X = brain->m_vDest.X;
            m_vPosition.Z = brain->m_vDest.Z;
            m_nSpeed = 0;
        }
    }
    std::vector<vector3df> targets;
};

struct JumpWorld {
    World w;
    Hopper e;
    Target hero;
    CEnemyAI_Jump* brain = nullptr;

    explicit JumpWorld(int mode, int parameter = 0)
    {
        std::vector<fixtures::LevelWayPoint> records;
        for (int i = 0; i < 3; ++i) {
            fixtures::LevelWayPoint p;
            p.id = i;
            p.position = {0, 0, -1200 * i}; // engine z = 1200 * i
            // The chain runs 0, 1, 2 and ends with -1; the last point has no successor.
            p.next = i < 2 ? i + 1 : -1;
            p.name = "hop";
            p.parameter = parameter;
            records.push_back(p);
        }
        fixtures::Bytes level = fixtures::LevelWriter().wayPoints(records).application({}).bytes();
        EXPECT_TRUE(w.ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
        w.wire(e, {10});
        // States that wait for their clip to end can move on at once, so the tests need few
        // frames.
        e.clipEnded = true;
        hero.m_vPosition.set(50000, 0, 0);
        e.m_pTarget = &hero;
        e.SetEnemyAI(ENEMY_AI_JUMP);
        brain = static_cast<CEnemyAI_Jump*>(e.m_pEnemyAI);
        // The way points exist only once the level has loaded, so this must follow LoadFromMemory.
        CGameObject_WayPoint* first = w.ai->m_pGameObjectManager->GetWayPoints()->GetWayPointFromID(0);
        brain->Init(&first, mode);
    }
    void frame()
    {
        brain->UpdateEnemyState();
        e.MoveEnemy();
    }
};

TEST(JumpBrain, APumpkinHopsBackAndForthAlongItsChain)
{
    JumpWorld j(0);
    EXPECT_EQ(vector3df(0, 0, 0), j.e.m_vPosition); // placed on the first way point
    EXPECT_EQ(24, j.e.m_nEnemyState);
    EXPECT_FLOAT_EQ(1000.0f, j.brain->m_fJumpDuration); // 1200 at 1200 per second
    // The rise speed starts at 120 and loses 240 a second: it is 0 after 500 ms, the middle of the
    // jump, and -120 at the landing.
    EXPECT_FLOAT_EQ(-240.0f, j.brain->m_fJumpAcc);
    std::vector<int> speeds;
    for (int i = 0; i < 90 && j.e.targets.size() < 5; ++i) {
        j.frame();
        if (j.e.m_nEnemyState == 3)
            speeds.push_back(j.e.m_nSpeed);
    }
    // The hops turn round at 2400, the end of the chain, and again at 0, its start.
    const std::vector<vector3df> expected = {
        {0, 0, 1200}, {0, 0, 2400}, {0, 0, 1200}, {0, 0, 0}, {0, 0, 1200}};
    EXPECT_EQ(expected, j.e.targets);
    // 1200 in 1000 ms is 80 for an update of 66.67 ms. Both signs must occur, since the pumpkin
    // travels the chain in both directions.
    EXPECT_NE(speeds.end(), std::find(speeds.begin(), speeds.end(), -80));
    EXPECT_NE(speeds.end(), std::find(speeds.begin(), speeds.end(), 80));
}

TEST(JumpBrain, AWayPointParameterHoldsThePumpkinOnItsPoint)
{
    JumpWorld j(0, 1000);
    for (int i = 0; i < 60 && j.e.targets.size() < 3; ++i)
        j.frame();
    // Landed on B, it jumps at B again until the wait passes the parameter.
    ASSERT_GE(j.e.targets.size(), 3u);
    EXPECT_EQ(vector3df(0, 0, 1200), j.e.targets[1]);
    EXPECT_EQ(vector3df(0, 0, 1200), j.e.targets[2]);
}

TEST(JumpBrain, AJumpOnTheSpotRisesAThousandAndComesBack)
{
    JumpWorld j(1);
    EXPECT_EQ(vector3df(0, 1000, 0), j.brain->m_vDest);
    // About 1212 ms for the whole jump, up and down.
    EXPECT_NEAR(4000.0f / 3.3f, j.brain->m_fJumpDuration, 0.5f);
    float top = 0.0f;
    for (int i = 0; i < 30 && j.e.m_nEnemyState != 25; ++i) {
        j.frame();
        top = std::max(top, j.e.m_fFlyHeight);
    }
    EXPECT_EQ(25, j.e.m_nEnemyState);
    // The height is read once a frame, so the highest reading may miss the true top a little; the
    // tolerance of 20 allows for that.
    EXPECT_NEAR(1000.0f, top, 20.0f);
    EXPECT_EQ(0, j.e.m_nSpeed);
}

TEST(JumpBrain, AHitWhileRisingMirrorsTheJumpAndBurstsWithAFourTimesBox)
{
    JumpWorld j(0);
    int flag = 1;
    j.brain->InitPlus(&flag, 0);
    j.e.m_nEnemyState = 12;
    j.e.changes.clear();
    j.brain->m_fJumpTime = 200.0f; // rising: 0.2 x -240 + 120 > 0
    j.brain->UpdateEnemyState();
    // The time is mirrored about the middle of the 1000 ms jump, 1000 - 200 = 800, and the same
    // update then adds its 66.67 ms. The pumpkin is now falling from the height it had reached.
    EXPECT_NEAR(800.0f + 66.6667f, j.brain->m_fJumpTime, 0.01f);
    EXPECT_EQ(16, j.e.changes.front().state);
    j.e.m_nEnemyState = 15;
    j.e.m_vPosition.set(0, 0, 0);
    j.hero.m_vPosition.set(0, 0, 150); // outside the box, inside four times it
    // Three updates make 200 ms, still short of 250; the fourth makes about 267 and sets off the
    // burst.
    for (int i = 0; i < 3; ++i)
        j.brain->UpdateEnemyState();
    EXPECT_EQ(15, j.e.m_nEnemyState);
    EXPECT_TRUE(j.hero.hits.empty());
    j.brain->UpdateEnemyState(); // past 250 ms
    EXPECT_EQ(13, j.e.m_nEnemyState);
    ASSERT_EQ(1u, j.hero.hits.size());
    EXPECT_EQ(5, j.hero.hits[0].kind);
}

TEST(JumpBrain, HoppingWithoutAChainStaysPut)
{
    World w;
    Hopper e;
    w.wire(e, {10});
    e.SetEnemyAI(ENEMY_AI_JUMP);
    CGameObject_WayPoint* none = nullptr;
    // The brain receives the address of a way point pointer, and here that pointer is null: there
    // is a start argument but no chain.
    e.m_pEnemyAI->Init(&none, 0);
    for (int i = 0; i < 10; ++i)
        e.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(vector3df(0, 0, 0), e.m_vPosition);
    EXPECT_EQ(3, e.m_nEnemyState);
}

// ---------------------------------------------------------------------------
// Strike

struct StrikeWorld {
    World w;
    Boxed<BrainEnemy> plant;
    Target hero;

    StrikeWorld()
    {
        w.wire(plant, {10});
        plant.SetEnemyAI(ENEMY_AI_PRE_ATTACK);
        plant.m_pEnemyAI->Init(nullptr, 0);
        plant.m_pTarget = &hero;
    }
    void heroAt(float x, float z)
    {
        hero.m_vPosition.set(x, 0, z);
        // The brain goes by this stored distance, and nothing else in these tests refreshes it, so
        // the hero should be moved through this helper and not by his position alone.
        plant.m_fDistanceToHero = (hero.m_vPosition - plant.m_vPosition).getLength();
    }
};

TEST(StrikeBrain, WaitsAimsAndStrikesAgainAndAgain)
{
    StrikeWorld s;
    s.plant.hasBox = false;
    // 3001 and then 3000 fix the edge of the range: at exactly 3000 the plant already aims.
    s.heroAt(3001, 0);
    s.plant.clipEnded = true;
    s.plant.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(1, s.plant.m_nEnemyState);
    s.heroAt(3000, 0);
    s.plant.m_pEnemyAI->UpdateEnemyState();
    ASSERT_EQ(5, s.plant.m_nEnemyState);
    EXPECT_EQ(16384, s.plant.m_nTargetRotY);
    // Aiming turns the plant over several updates; it strikes once its facing has reached the
    // target angle, a quarter turn towards +x.
    for (int i = 0; i < 10 && s.plant.m_nEnemyState == 5; ++i)
        s.plant.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(6, s.plant.m_nEnemyState);
    EXPECT_EQ(16384, s.plant.m_nRotY);
    // The hero walks away: the strikes go on in the last direction.
    s.heroAt(0, 5000);
    s.plant.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(5, s.plant.m_nEnemyState);
    // His new place would give 32768, so the unchanged 16384 shows that the aim was not taken
    // again. As the plant already faces that way, one update is enough to strike.
    EXPECT_EQ(16384, s.plant.m_nTargetRotY);
    s.plant.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(6, s.plant.m_nEnemyState);
}

TEST(StrikeBrain, TheStrikeHitsWhatItsBoxMeets)
{
    StrikeWorld s;
    s.plant.m_nEnemyState = 6;
    // The box reaches 50 from the plant and the hero's own body covers the rest: at 90 they meet,
    // at 101 they do not.
    s.heroAt(90, 0);
    s.plant.m_pEnemyAI->UpdateEnemyState();
    ASSERT_EQ(1u, s.hero.hits.size());
    EXPECT_EQ(5, s.hero.hits[0].kind);
    s.heroAt(101, 0);
    s.plant.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(1u, s.hero.hits.size());
}

TEST(StrikeBrain, TheSkullsChainHitsOncePerStrikeAlongItsLength)
{
    World w;
    class Skull : public Boxed<CEnemy_SkullChain> {
    public:
        // Only stores the state, so the strike brain can be tested without the entry steps of the
        // skull's own class.
        void SetEnemyState(int state, int) override { m_nEnemyState = state; }
        aabbox3df* GetAttackBox() override
        {
            // The skull's head, 800 ahead along +x.
            m_AttackBox = aabbox3df(m_vPosition + vector3df(750, 0, -50), m_vPosition + vector3df(850, 100, 50));
            return &m_AttackBox;
        }
    } skull;
    w.wire(skull, {10});
    skull.m_nType = 102;
    skull.SetEnemyAI(ENEMY_AI_PRE_ATTACK);
    Target hero;
    hero.m_vPosition.set(400, 0, 0); // across the chain, far from the head
    skull.m_pTarget = &hero;
    skull.m_nEnemyState = 6;
    skull.m_pEnemyAI->UpdateEnemyState();
    ASSERT_EQ(1u, hero.hits.size());
    // The first hit sets this flag, and while it is set the next update deals no second one.
    EXPECT_TRUE(skull.m_bStrikeHit);
    skull.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(1u, hero.hits.size()); // the chain hits once per strike
    hero.m_vPosition.set(400, 0, 200); // beside the chain
    // Cleared by hand so that the miss below comes from where the hero stands, 200 to the side,
    // and not from the flag.
    skull.m_bStrikeHit = false;
    skull.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(1u, hero.hits.size());
}

} // namespace
