/*
 * Runs enemy tactics (patrols, chase, attack and death) against a scripted owner and checks their
 * state sequences, facings, moves and requested animations. The tactic moves the owner from within
 * Update; the frame helper then copies the reported facing back, so it steers the next frame's
 * move. Facings are integers with 65536 to a full turn, 0 along -z and 16384 along +x. Tests that
 * create a CRandom get varied rolls, and the others rely on each roll being its minimum, which
 * makes durations exact.
 */
#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_AITactics.h"
#include "CEmptySceneNode.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CRandom.h"
#include "CVectorHelper.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using fixtures::Bytes;
using fixtures::LevelWayPoint;
using fixtures::LevelWriter;
using zoz::core::vector3df;

namespace {

// An enemy that walks exactly its speed along its facing per move, unless
// it stands against a wall; it records the animations asked of it.
class TestEnemy : public CActor_Enemy {
public:
    // The call is counted even when blocked, so tests can tell an attempted move from a real one.
    // m_nSpeed is the distance for this one call, not a rate: 0.5 units per ms over 30 ms is 15.
    void MoveEnemy() override
    {
        ++moves;
        if (!blocked)
            m_vPosition += TacticDirection(m_nRotY) * (float)m_nSpeed;
    }
    void SetCurrentAnimation(int id, bool loop) override
    {
        // Both lists grow together, so an index in one matches the same request in the other.
        animations.push_back(id);
        loops.push_back(loop);
    }
    bool IsAnimationEnd() override { return animationEnds; }
    void AddDieSmokeEffect() override { ++smokes; }

    bool blocked = false;
    bool animationEnds = false;
    int moves = 0;
    int smokes = 0;
    std::vector<int> animations;
    std::vector<bool> loops;
};

// One frame as an enemy runs it: the tactic, then the owner takes its facing.
IAIStateData frame(IActor_AI& tactic, TestEnemy& owner, int ms, int facingWord)
{
    // The order matters: the facing can be read once Update has computed it. Its word differs by
    // tactic, 4 for the patrols and 3 for the chase and the attack.
    tactic.Update(ms);
    IAIStateData d;
    tactic.GetAIStateData(&d);
    owner.m_nRotY = d.intAt(facingWord);
    return d;
}

// ---------------------------------------------------------------------------

TEST(TacticTurn, TurnsTheShortWayAWholeNumberOfDegreesAtATime)
{
    const struct {
        vector3df towards;
        int whole;
        bool clockwise;
        std::vector<int> facings; // after each 100 ms at 0.3 degrees per ms
    } cases[] = {
        {{-100, 0, 0}, 90, false, {60075, 54614, 49153}}, // heading 49152: 90 degrees down
        {{100, 0, 0}, 90, true, {5461, 10922, 16383}},     // heading 16384: 90 degrees up
        {{0, 0, -100}, 0, true, {0}},                      // already facing it
        {{0, 0, 100}, 180, true, {5461, 10922, 16383, 21845, 27306, 32767}},
    };
    // 0.3 degrees per ms over 100 ms is 30 degrees. The facings fit degrees * 65535 / 360 cut to
    // an integer: 90 degrees give 16383.75, so 16383. Counterclockwise the same amount is taken
    // from 65536, giving 65536 - 5461 = 60075. An exact half turn goes clockwise.
    for (const auto& c : cases) {
        CTacticTurn turn;
        turn.Start(0, vector3df(0, 0, 0), c.towards);
        EXPECT_EQ(c.whole, turn.whole);
        EXPECT_EQ(c.clockwise, turn.clockwise);
        for (size_t i = 0; i < c.facings.size(); ++i)
            EXPECT_EQ(c.facings[i], turn.Step(100, 0.3f)) << c.whole << " step " << i;
        // A turn of 0 degrees also needs its one Step before it counts as complete.
        EXPECT_TRUE(turn.Complete());
    }
}

TEST(Patrol, TheFirstWalkTargetLiesAlongTheFacingWithinTheOuterHalfOfTheRadius)
{
    for (int facing : {0, 16384}) {
        // With a generator the distance is a real roll, so a range is checked instead of one
        // value.
        CRandom random;
        TestEnemy owner;
        std::unique_ptr<IActor_AI> ai(IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL, nullptr));
        auto* patrol = static_cast<CActor_AITacticPatrol*>(ai.get());
        CActor_AITacticPatrol::InitParam p;
        p.startMode = 1;
        p.facing = facing;
        p.radius = 1000;
        p.walkSpeed = 50;
        p.owner = &owner;
        patrol->Initialize(&p);
        const vector3df t = patrol->m_vWalkTarget;
        // The start is left at the origin, so the target's length is also the length of the leg.
        const float d = t.getLength();
        EXPECT_GE(d, 500.0f);
        EXPECT_LE(d, 1000.0f);
        if (facing == 0) {
            EXPECT_NEAR(0.0f, t.X, 0.01f);
            EXPECT_LT(t.Z, 0.0f);
        } else {
            EXPECT_GT(t.X, 0.0f);
            EXPECT_NEAR(0.0f, t.Z, 0.01f);
        }
        EXPECT_EQ(CActor_AITacticPatrol::STATE_WALK, patrol->m_nState);
        // The leg length is stored cut to whole units, not rounded.
        EXPECT_EQ((int)d, patrol->m_nLegLength);
        ASSERT_EQ(1u, owner.animations.size());
        // Kind 11, state 1: 11 * 1000 + 1. The walk animation loops.
        EXPECT_EQ(11001, owner.animations[0]);
        EXPECT_TRUE(owner.loops[0]);
    }
}

TEST(Patrol, TargetsComeFromFiniteNumbersOnly)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        vector3df start;
        // When set, the start cannot yield a target and the target must stay at zero. The first
        // row starts from a finite point whose square overflows a float, so just the finiteness of
        // its target is required.
        bool kept;
    } cases[] = {
        {"too far out for a float's square", {3e38f, 0, -3e38f}, false},
        {"at infinity", {inf, 0, 0}, true},
        {"not a number", {std::nanf(""), 0, 0}, true},
    };
    auto finite = [](const vector3df& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRandom random;
        TestEnemy owner;
        CActor_AITacticPatrol patrol;
        CActor_AITacticPatrol::InitParam p;
        // Start mode 2 begins with a turn, and the fast patrol's mode 1 begins with a run. Either
        // way a target is picked during Initialize, so no frame is needed.
        p.startMode = 2;
        p.radius = 1000;
        p.start = c.start;
        p.owner = &owner;
        patrol.Initialize(&p);
        ASSERT_EQ(CActor_AITacticPatrol::STATE_TURN, patrol.m_nState);
        CActor_AITacticPatrolFast fast;
        CActor_AITacticPatrolFast::InitParam f;
        f.startMode = 1;
        f.radius = 1000;
        f.start = c.start;
        f.owner = &owner;
        fast.Initialize(&f);
        ASSERT_EQ(CActor_AITacticPatrolFast::STATE_RUN, fast.m_nState);
        for (const vector3df& target : {patrol.m_vWalkTarget, fast.m_vRunTarget}) {
            EXPECT_TRUE(finite(target));
            if (c.kept) {
                EXPECT_EQ(vector3df(0, 0, 0), target) << "no target is picked from there";
            }
        }
    }
}

TEST(Patrol, TurnsWaitsAndWalksToItsTargetThenWaitsAndTurnsAgain)
{
    CRandom random;
    TestEnemy owner;
    CActor_AITacticPatrol patrol;
    CActor_AITacticPatrol::InitParam p;
    p.startMode = 2;
    p.radius = 1000;
    p.walkSpeed = 50; // 0.5 units per ms
    p.turnSpeed = 10; // 0.1 degrees per ms
    p.owner = &owner;
    patrol.Initialize(&p);
    ASSERT_EQ(CActor_AITacticPatrol::STATE_TURN, patrol.m_nState);
    // Copied before the loop because the next turn picks a new target.
    const vector3df target = patrol.m_vWalkTarget;
    std::vector<int> states{patrol.m_nState};
    // The bound of 3000 frames, 90 seconds, keeps a patrol that gets stuck from hanging the test.
    for (int i = 0; i < 3000 && states.size() < 6; ++i) {
        frame(patrol, owner, 30, 4);
        if (patrol.m_nState != states.back())
            states.push_back(patrol.m_nState);
        // Four recorded states mean turn, wait, walk and wait, so this is the wait after the walk.
        // A step is 15 units, which keeps the remaining distance under 20.
        if (states.size() == 4 && patrol.m_nState == CActor_AITacticPatrol::STATE_WAIT) {
            // The walk ended at its target, within one step.
            EXPECT_LT((owner.m_vPosition - target).getLength(), 20.0f);
            // The tactic's own copy of the position must agree with the owner's, or later targets
            // would be measured from the wrong place.
            EXPECT_EQ(owner.m_vPosition, patrol.m_vCurrent);
        }
    }
    // 3 is the turn, 2 the wait and 1 the walk.
    const std::vector<int> want{3, 2, 1, 2, 3};
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(want, std::vector<int>(states.begin(), states.begin() + 5));
}

TEST(Patrol, StopsWalkingWhenBlockedAndAnUnluckyRollKeepsItWaiting)
{
    // Without a registered generator every roll is its minimum: the wait
    // lasts 1000 ms and the roll of 0 always picks the idle variant.
    TestEnemy owner;
    // A move that leaves the owner where it was ends the walk in its first frame. The speed of 15
    // shows that the move was still tried.
    owner.blocked = true;
    CActor_AITacticPatrol patrol;
    CActor_AITacticPatrol::InitParam p;
    p.startMode = 1;
    p.radius = 1000;
    p.walkSpeed = 50;
    p.owner = &owner;
    patrol.Initialize(&p);
    IAIStateData d = frame(patrol, owner, 30, 4);
    EXPECT_EQ(CActor_AITacticPatrol::STATE_WAIT, patrol.m_nState);
    EXPECT_EQ(15, owner.m_nSpeed);
    EXPECT_FLOAT_EQ(15.0f, d.values[3]);
    EXPECT_EQ(1000, patrol.m_nWaitDuration);
    // Nine frames bring the wait to 900 ms, still short of its 1000, so the idle flag stays clear.
    for (int t = 100; t < 1000; t += 100) {
        d = frame(patrol, owner, 100, 4);
        EXPECT_EQ(0, d.flags[1]) << t;
    }
    // At 1000 ms the wait is over, but each new roll of 0 keeps the state and sets the flag again.
    for (int i = 0; i < 3; ++i) {
        d = frame(patrol, owner, 100, 4);
        EXPECT_EQ(1, d.flags[1]) << i;
        EXPECT_EQ(CActor_AITacticPatrol::STATE_WAIT, patrol.m_nState);
        EXPECT_FLOAT_EQ(0.0f, d.values[3]);
    }
}

TEST(Patrol, TheSightByteFollowsTheTargetEveryFrameInEveryState)
{
    CRandom random;
    TestEnemy owner;
    CActorBase hero;
    CActor_AITacticPatrol patrol;
    CActor_AITacticPatrol::InitParam p;
    p.startMode = 2;
    p.radius = 500;
    p.walkSpeed = 50;
    p.turnSpeed = 10;
    p.owner = &owner;
    p.target = &hero;
    p.sightDistance = 300;
    patrol.Initialize(&p);
    // Indexed by state number, 1 to 3; slot 0 stays unused.
    std::vector<bool> seenStates(4, false);
    for (int i = 0; i < 600; ++i) {
        // 280 and 320 straddle the sight distance of 300 by more than a step. Whether the distance
        // is taken before or after the move, it is at most 295 or at least 305, so the expected
        // byte is certain.
        hero.m_vPosition = owner.m_vPosition + vector3df(i % 7 < 3 ? 280.0f : 320.0f, 0, 0); // a step is 15
        IAIStateData d = frame(patrol, owner, 30, 4);
        EXPECT_EQ(i % 7 < 3 ? 1 : 0, d.flags[0]) << i;
        seenStates[(size_t)patrol.m_nState] = true;
    }
    // Confirms that the run really passed through the walk, the wait and the turn.
    EXPECT_TRUE(seenStates[1] && seenStates[2] && seenStates[3]);
}

// A loop of four way points around the origin, linked 0 -> 1 -> 2 -> 3 -> 0.
struct Loop {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager ai;
    TestEnemy owner;

    Loop()
    {
        game->m_pAIManager = &ai;
        ai.InitializeAIManagerByStep();
        const int corners[4][2] = {{0, 0}, {1000, 0}, {1000, -1000}, {0, -1000}};
        std::vector<LevelWayPoint> wps;
        for (int i = 0; i < 4; ++i) {
            LevelWayPoint w;
            w.id = i;
            w.position = {corners[i][0], 0, -corners[i][1]}; // the file's z points the other way
            w.next = (i + 1) % 4;
            wps.push_back(w);
        }
        Bytes bytes = LevelWriter().wayPoints(wps).application({}).bytes();
        // A non-fatal check, because googletest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(ai.m_pGameObjectManager->LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
        owner.m_pGame = game.get();
    }
    // Members are destroyed in reverse order, so ai goes before game. Clearing the pointer first
    // keeps the game from holding a dead manager during its own destruction.
    ~Loop() { game->m_pAIManager = nullptr; }

    /// The way points the patrol turns to, in order.
    std::vector<int> visits(float speed, int count)
    {
        CActor_AITacticPatrolDecided patrol;
        CActor_AITacticPatrolDecided::InitParam p;
        p.firstWayPoint = 0;
        // The sign gives the direction round the loop and the magnitude the pace.
        p.walkSpeed = speed;
        p.turnSpeed = 30;
        p.owner = &owner;
        patrol.Initialize(&p);
        EXPECT_EQ(3, patrol.m_nLast);
        // Initialize has already chosen the first point to walk to: 1 going forwards, 3 going
        // backwards.
        std::vector<int> order{patrol.m_nIndex};
        for (int i = 0; i < 20000 && (int)order.size() < count; ++i) {
            const int before = patrol.m_nState;
            frame(patrol, owner, 30, 4);
            EXPECT_NE(CActor_AITacticPatrolDecided::STATE_WAIT, patrol.m_nState);
            // Entering the turn from another state marks an arrival. By then m_nIndex names the
            // next point, so the position is compared with the last entry of order before the new
            // one is added.
            if (patrol.m_nState == CActor_AITacticPatrolDecided::STATE_TURN && before != patrol.m_nState) {
                // Arrived: within a step of the point walked to.
                const int *at = ai.m_pGameObjectManager->GetWayPoints()->GetWayPointFromID(order.back())->m_Position;
                // A speed of 80 moves 24 units in 30 ms, just under the limit of 25.
                EXPECT_LT((owner.m_vPosition - vector3df((float)at[0], (float)at[1], (float)at[2])).getLength(), 25.0f)
                    << "point " << order.back();
                order.push_back(patrol.m_nIndex);
            }
        }
        return order;
    }
};

TEST(DecidedPatrol, WalksTheLoopForwardsOrBackwardsWithoutWaiting)
{
    Loop forward;
    EXPECT_EQ(std::vector<int>({1, 2, 3, 0, 1}), forward.visits(80, 5));
    // A fresh fixture, so the owner starts at the origin again and not where the first walk ended.
    Loop backward;
    EXPECT_EQ(std::vector<int>({3, 2, 1, 0, 3}), backward.visits(-80, 5));
}

TEST(FastPatrol, WithoutWaitingRunsFromTargetToTargetFacingEachAtOnce)
{
    CRandom random;
    TestEnemy owner;
    CActor_AITacticPatrolFast patrol;
    CActor_AITacticPatrolFast::InitParam p;
    p.startMode = 1;
    p.radius = 800;
    p.speed = 100;
    p.owner = &owner;
    patrol.Initialize(&p);
    int runs = 1;
    for (int i = 0; i < 2000; ++i) {
        // Taken before the frame, since a new target is how the end of a run is recognised.
        const vector3df target = patrol.m_vRunTarget;
        IAIStateData d = frame(patrol, owner, 30, 4);
        ASSERT_EQ(CActor_AITacticPatrolFast::STATE_RUN, patrol.m_nState) << i;
        if (!(patrol.m_vRunTarget == target)) {
            ++runs;
            // The facing must already point at the new target in the frame that picked it, as this
            // patrol has no turning phase here.
            EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(patrol.m_vRunTarget.X - patrol.m_vCurrent.X,
                                                          patrol.m_vRunTarget.Z - patrol.m_vCurrent.Z),
                      d.intAt(4));
        }
    }
    // Guards against a patrol that never arrives, for which the facing check above would not run
    // at all.
    EXPECT_GT(runs, 3);
    for (int id : owner.animations)
        EXPECT_EQ(13001, id);
}

// ---------------------------------------------------------------------------

struct Chase {
    // The chase is given pointers to owner and hero. Declared before it, they are also destroyed
    // after it.
    TestEnemy owner;
    CActorBase hero;
    CActor_AITacticChase chase;

    explicit Chase(const vector3df& heroAt)
    {
        hero.m_vPosition = heroAt;
        CActor_AITacticChase::InitParam p;
        p.leashRadius = 3000;
        p.runSpeed = 100; // one unit per ms
        p.turnSpeed = 100;
        p.owner = &owner;
        p.target = &hero;
        p.attackDistance = 200;
        p.giveUpDistance = 2000;
        chase.Initialize(&p);
    }
    IAIStateData step() { return frame(chase, owner, 100, 3); }
};

TEST(Chase, RunsToTheHeroStopsWithinReachChasesAgainAndRunsHome)
{
    Chase c(vector3df(0, 0, -1000)); // straight ahead: no turn
    // Even a turn of 0 degrees takes one frame, in which the owner does not move.
    c.step();
    EXPECT_EQ(CActor_AITacticChase::STATE_CHASE, c.chase.m_nState);
    // Eight steps of 100 units bring the owner from 1000 to 200 away, exactly the attack distance.
    for (int i = 1; i <= 8; ++i) {
        IAIStateData d = c.step();
        EXPECT_NEAR(-100.0f * (float)i, d.values[2], 0.01f) << i;
        EXPECT_FLOAT_EQ(100.0f, d.values[4]);
        EXPECT_EQ(100, c.owner.m_nSpeed);
    }
    ASSERT_EQ(CActor_AITacticChase::STATE_STOP, c.chase.m_nState); // 200 away: within reach
    IAIStateData d = c.step();
    EXPECT_EQ(1, d.flags[0]);
    // At exactly the attack distance a finished stop would chase again; the
    // hero steps closer and the chase keeps standing.
    c.hero.m_vPosition = vector3df(0, 0, -850);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(CActor_AITacticChase::STATE_STOP, (c.step(), c.chase.m_nState));
    // 700 units away is out of reach but inside the give-up distance. The stop has long outlasted
    // its minimum, so the next frame chases again.
    c.hero.m_vPosition = vector3df(0, 0, -1500);
    c.step();
    EXPECT_EQ(CActor_AITacticChase::STATE_CHASE, c.chase.m_nState);
    c.hero.m_vPosition = vector3df(0, 0, -4000); // beyond the give-up distance
    c.step();
    ASSERT_EQ(CActor_AITacticChase::STATE_BACK, c.chase.m_nState);
    int frames = 0;
    while (c.chase.m_nState == CActor_AITacticChase::STATE_BACK && frames < 100) {
        d = c.step();
        ++frames;
        // The way home is faced directly, giving an exact 32768, where a stepped half turn would
        // end at 32767.
        EXPECT_EQ(32768, c.chase.m_nFacing); // home lies behind
    }
    EXPECT_EQ(CActor_AITacticChase::STATE_HOME, c.chase.m_nState);
    EXPECT_EQ(1, d.flags[1]);
    // Home counts as reached within one step of 100 units.
    EXPECT_LE(c.owner.m_vPosition.getLength(), 100.0f);
    // With the hero far off, being home is a resting state: the chase stays there and requests
    // animation 14 * 1000 + 0.
    for (int i = 0; i < 5; ++i)
        c.step();
    EXPECT_EQ(CActor_AITacticChase::STATE_HOME, c.chase.m_nState);
    EXPECT_EQ(14000, c.owner.animations.back());
}

TEST(Chase, AStopLastsAtLeastHalfASecond)
{
    // Registers a generator, so the duration is a roll between 500 and 1000 ms.
    CRandom random;
    Chase c(vector3df(0, 0, -250));
    c.step(); // turn done
    c.step(); // one step: within reach
    ASSERT_EQ(CActor_AITacticChase::STATE_STOP, c.chase.m_nState);
    EXPECT_GE(c.chase.m_nStopDuration, 500);
    EXPECT_LE(c.chase.m_nStopDuration, 1000);
    // The hero leaves reach right away, yet the stop has to run its full time before the chase
    // resumes.
    c.hero.m_vPosition = vector3df(0, 0, -1500);
    int frames = 0;
    while (c.chase.m_nState == CActor_AITacticChase::STATE_STOP) {
        c.step();
        ++frames;
    }
    EXPECT_GE(frames * 100, 500);
    EXPECT_EQ(CActor_AITacticChase::STATE_CHASE, c.chase.m_nState);
}

TEST(Chase, AHeroWithinReachAtTheStartEndsTheFirstTurnInTheStop)
{
    Chase c(vector3df(150, 0, 0)); // a quarter turn to the right
    for (int i = 0; i < 10 && c.chase.m_nState == CActor_AITacticChase::STATE_TURN; ++i)
        c.step();
    EXPECT_EQ(CActor_AITacticChase::STATE_STOP, c.chase.m_nState);
    // A quarter turn ends at 16383 because the conversion from degrees cuts off the fraction. No
    // move was made, as the chase state was skipped.
    EXPECT_EQ(16383, c.chase.m_nFacing);
    EXPECT_EQ(0, c.owner.moves);
}

TEST(Chase, ABlockedOwnerKeepsChasing)
{
    Chase c(vector3df(0, 0, -1000));
    // Unlike the patrol, which waits when it cannot move, the chase keeps trying. Of the 50 steps
    // the first goes to the turn, leaving 49 moves.
    c.owner.blocked = true;
    for (int i = 0; i < 50; ++i)
        c.step();
    EXPECT_EQ(CActor_AITacticChase::STATE_CHASE, c.chase.m_nState);
    EXPECT_EQ(49, c.owner.moves);
}

// ---------------------------------------------------------------------------

TEST(Attack, TurnsToTheTargetThenCountsTheFourParts)
{
    TestEnemy owner;
    CActorBase target;
    target.m_vPosition = vector3df(500, 0, 0);
    CActor_AITacticAttack attack;
    CActor_AITacticAttack::InitParam p;
    p.position = vector3df(0, 0, 0);
    // Used as it stands, unlike the patrol's turn speed, where 10 means 0.1. In 30 ms the attack
    // turns 30 degrees, so three frames complete the quarter turn.
    p.turnSpeed = 1.0f; // degrees per ms, as given
    p.owner = &owner;
    p.target = &target;
    attack.Initialize(&p);
    const int facings[] = {5461, 10922, 16383};
    for (int f : facings) {
        IAIStateData d = frame(attack, owner, 30, 3);
        EXPECT_EQ(f, d.intAt(3));
    }
    EXPECT_EQ(2, attack.m_nState);
    for (int i = 0; i < 5; ++i) // animations that never end hold the first part
        frame(attack, owner, 30, 3);
    EXPECT_EQ(2, attack.m_nState);
    owner.animationEnds = true;
    std::vector<int> states;
    // Each frame now ends one part: states 2 to 5 are the four parts and 0 follows the last. The
    // finished flag is set in the frame that reaches 0 and stays set.
    for (int i = 0; i < 5; ++i) {
        IAIStateData d = frame(attack, owner, 30, 3);
        states.push_back(attack.m_nState);
        EXPECT_EQ(i >= 3 ? 1 : 0, d.flags[0]) << i;
    }
    EXPECT_EQ(std::vector<int>({3, 4, 5, 0, 0}), states);
    EXPECT_EQ(6, attack.m_nNextPart);
    // The attack waits for animations to end but requests none itself.
    EXPECT_TRUE(owner.animations.empty());
}

// ---------------------------------------------------------------------------

class DieOverGround : public CActor_AITacticDie {
public:
    using CActor_AITacticDie::CActor_AITacticDie;
    float ground = 0.0f;

protected:
    bool GetGroundHeight(float, float, float& height) override
    {
        // A fixed height regardless of x and z makes the landing height exact.
        height = ground;
        return true;
    }
};

TEST(Die, AFlightLaunchesWithTheAimedSpeedAdjustedForItsGravity)
{
    // Without a registered generator the aim's spread is its minimum every time.
    const struct {
        float gravity;
        float verticalFactor;
    } cases[] = {{0.0049f, 2.0f / 1.5f}, {0.0196f, 1.0f / 1.5f}};
    for (const auto& c : cases) {
        TestEnemy owner;
        float g = c.gravity;
        std::unique_ptr<IActor_AI> ai(IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, &g));
        auto* die = static_cast<CActor_AITacticDie*>(ai.get());
        CActor_AITacticDie::InitParam p;
        p.start = vector3df(100, 50, 0);
        p.flingDirection = vector3df(1, 0, 0);
        // One unit of fling distance is 100 world units: from x = 100 a distance of 5 aims at x =
        // 600.
        p.flingDistance = 5;
        p.mode = 3;
        p.owner = &owner;
        die->Initialize(&p);
        vector3df aimed;
        CActor_AIParabolaMove::CalcAimAt(p.start, vector3df(600, 50, 0), vector3df(50, 50, 50), 500.0f, aimed,
                                         c.gravity, true);
        // Direction and speed are multiplied, so the check does not depend on how the velocity is
        // split between them. The horizontal part equals the plain aim and the vertical one is
        // scaled by 1.333 or 0.667.
        const vector3df launch = die->m_pFlight->m_Param.direction * die->m_pFlight->m_Param.speed;
        EXPECT_NEAR(aimed.X, launch.X, 1e-3f) << c.gravity;
        EXPECT_NEAR(aimed.Y * c.verticalFactor, launch.Y, 1e-3f) << c.gravity;
        EXPECT_EQ(CActor_AITacticDie::STATE_FLIGHT, die->m_nState);
        EXPECT_EQ(16005, owner.animations.back());
        EXPECT_TRUE(owner.loops.back());
    }
    std::unique_ptr<IActor_AI> fallback(IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr));
    EXPECT_FLOAT_EQ(0.0049f, static_cast<CActor_AITacticDie*>(fallback.get())->m_fGravity);
}

TEST(Die, AFlightLandsOnTheGroundPuffsSmokeBlinksTenTimesAndEndsHidden)
{
    TestEnemy owner;
    // Blinking switches the visibility of the owner's scene node, so one must exist.
    owner.m_pSceneNode = new zoz::scene::CEmptySceneNode(-1);
    DieOverGround die;
    die.ground = -200.0f;
    CActor_AITacticDie::InitParam p;
    p.start = vector3df(0, 0, 0);
    p.flingDirection = vector3df(0, 0, 1);
    p.flingDistance = 3;
    p.mode = 3;
    p.blink = 1;
    p.owner = &owner;
    die.Initialize(&p);
    int frames = 0;
    while (die.m_nState == CActor_AITacticDie::STATE_FLIGHT && frames < 1000) {
        die.Update(30);
        ++frames;
    }
    ASSERT_EQ(CActor_AITacticDie::STATE_LANDED, die.m_nState);
    // The body is set exactly onto the ground, although the frame would have carried it below.
    EXPECT_FLOAT_EQ(-200.0f, die.m_vCurrent.Y);
    EXPECT_EQ(1, owner.smokes);
    EXPECT_FALSE(owner.loops.back()); // the landing plays once
    die.Update(30);
    EXPECT_EQ(CActor_AITacticDie::STATE_LANDED, die.m_nState); // waits for the landing to end
    owner.animationEnds = true;
    die.Update(30);
    ASSERT_EQ(CActor_AITacticDie::STATE_BLINK, die.m_nState);
    std::vector<bool> shown;
    bool last = owner.m_pSceneNode->isVisible();
    for (int t = 0; t < 200 && !die.m_bFinished; ++t) {
        die.Update(100);
        // A timer of 0 marks a toggle. Watching for a change of visibility alone could miss the
        // first one, which shows the node.
        if (owner.m_pSceneNode->isVisible() != last || die.m_nBlinkTimer == 0) {
            last = owner.m_pSceneNode->isVisible();
            if (die.m_nBlinkTimer == 0)
                shown.push_back(last);
        }
    }
    // Six frames of 100 ms pass 500 before each toggle.
    EXPECT_EQ(std::vector<bool>({true, false, true, false, true, false, true, false, true, false}), shown);
    // Ten toggles at 600 ms each take 60 updates. The tenth hides the node, and the owner stays
    // hidden.
    EXPECT_EQ(1, die.m_bFinished);
    EXPECT_FALSE(owner.m_pSceneNode->isVisible());
}

TEST(Die, DeathAnimationsPlayOnceThenBlinkAndUnknownModesNeverFinish)
{
    for (int mode = 0; mode < 3; ++mode) {
        TestEnemy owner;
        CActor_AITacticDie die;
        CActor_AITacticDie::InitParam p;
        p.mode = mode;
        p.owner = &owner;
        die.Initialize(&p);
        // Modes 0 to 2 request animations 16001 to 16003 and enter states 1 to 3, one above the
        // mode.
        EXPECT_EQ(16001 + mode, owner.animations.back());
        EXPECT_FALSE(owner.loops.back());
        die.Update(30);
        EXPECT_EQ(mode + 1, die.m_nState);
        owner.animationEnds = true;
        die.Update(30);
        EXPECT_EQ(CActor_AITacticDie::STATE_BLINK, die.m_nState);
    }
    TestEnemy owner;
    CActor_AITacticDie die;
    CActor_AITacticDie::InitParam p;
    // An unknown mode stays in state 0, requests no animation and never reports an end, even after
    // 10 seconds with the animation flag set. Whoever waits for m_bFinished would wait forever.
    p.mode = 7;
    p.owner = &owner;
    die.Initialize(&p);
    owner.animationEnds = true;
    for (int i = 0; i < 100; ++i)
        die.Update(100);
    EXPECT_EQ(0, die.m_nState);
    EXPECT_EQ(0, die.m_bFinished);
    EXPECT_TRUE(owner.animations.empty());

    // A landing without blinking finishes at once.
    DieOverGround quiet;
    // p still refers to the same owner, whose animationEnds remains true, so nothing holds the
    // landed state back.
    p.mode = 3;
    p.blink = 0;
    p.flingDistance = 1;
    p.flingDirection = vector3df(1, 0, 0);
    quiet.Initialize(&p);
    for (int i = 0; i < 1000 && !quiet.m_bFinished; ++i)
        quiet.Update(30);
    EXPECT_EQ(1, quiet.m_bFinished);
}

} // namespace
