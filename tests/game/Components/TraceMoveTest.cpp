/*
 * Runs a trace-move AI along way points and checks, frame by frame, where it stands. Route writes
 * the points into an in-memory level and loads it through the AI manager, move() creates and
 * initialises an AI on that route, and step() runs one Update and reads the state back. In that
 * state values 0 to 2 are the position, 3 to 5 the offset along the leg and 6 to 8 the direction,
 * while flag 0 means finished and flag 1 waiting. The trip types are 0 one way on a spline, 1 back
 * and forth, 2 one way on straight legs, 3 back and forth with a pause and 4 a closed loop.
 */
#include "CAIManager.h"
#include "CActor_AIDecidedTraceMove.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <memory>
#include <vector>

using fixtures::Bytes;
using fixtures::LevelWayPoint;
using fixtures::LevelWriter;
using zoz::core::vector3df;

namespace {

// A stage whose way points 0, 1, ... are linked in order; the file's z axis
// points the other way, so the points are written with z negated.
struct Route {
    // Members are destroyed in reverse order, so ai goes before game; the destructor therefore has
    // to unhook the manager first.
    std::unique_ptr<CGame> game{new CGame};
    CAIManager ai;

    explicit Route(const std::vector<vector3df>& points, bool linked = true)
    {
        game->m_pAIManager = &ai;
        ai.InitializeAIManagerByStep();
        std::vector<LevelWayPoint> wps;
        for (size_t i = 0; i < points.size(); ++i) {
            LevelWayPoint w;
            w.id = (int)i;
            // The casts cut fractions off, so a route's points must be whole numbers. A z of 300
            // is stored as -300 and the tests expect 300 back.
            w.position = {(int)points[i].X, (int)points[i].Y, -(int)points[i].Z};
            // Ids equal the index, and -1 ends the chain: three linked points get next values 1, 2
            // and -1.
            w.next = linked && i + 1 < points.size() ? (int)i + 1 : -1;
            wps.push_back(w);
        }
        Bytes bytes = LevelWriter().wayPoints(wps).application({}).bytes();
        // An ASSERT cannot be used in a constructor, so a failed load is recorded and the test
        // still carries on.
        EXPECT_TRUE(ai.m_pGameObjectManager->LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
    }
    // Runs before the members are destroyed, so game never holds the address of a manager that is
    // gone.
    ~Route() { game->m_pAIManager = nullptr; }

    // The AI is handed a raw pointer to this route's game, so the Route must outlive what is
    // returned. The tests keep to that by declaring the Route first.
    std::unique_ptr<CActor_AIDecidedTraceMove> move(int trip, float speed, int first = 0,
                                                    vector3df origin = vector3df(0, 0, 0))
    {
        // The cast is unchecked: it is right only while the type id asks for this very class.
        std::unique_ptr<CActor_AIDecidedTraceMove> m(static_cast<CActor_AIDecidedTraceMove*>(
            IActor_AI::CreateActorAI(EAAI_DECIDED_TRACE_MOVE, nullptr)));
        CActor_AIDecidedTraceMove::InitParam p;
        p.game = game.get();
        p.firstWayPoint = first;
        p.speed = speed;
        p.tripType = trip;
        p.origin = origin;
        m->Initialize(&p);
        return m;
    }
};

IAIStateData step(IActor_AI& m, int ms)
{
    m.Update(ms);
    IAIStateData d;
    m.GetAIStateData(&d);
    return d;
}

// The last argument only labels a failure; some callers pass a trip type or a way point id in it.
void expectAt(const vector3df& want, const IAIStateData& d, const char* what, int frame)
{
    EXPECT_NEAR(want.X, d.values[0], 0.01f) << what << " frame " << frame;
    EXPECT_NEAR(want.Y, d.values[1], 0.01f) << what << " frame " << frame;
    EXPECT_NEAR(want.Z, d.values[2], 0.01f) << what << " frame " << frame;
}

TEST(TraceMove, OneWayOnTheSplineRunsAHundredUnitsASecondAtSpeedFifty)
{
    // Evenly spaced points on a line: the spline through them is the line
    // itself, travelled at constant rate.
    Route r({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    auto m = r.move(0, 50.0f);
    // Speed 50 gives 100 units per 1000 ms frame, so frame 10 stands exactly on the point at 1000
    // and the leg is still current. Only frame 11, at 1100, passes the end: it is put back to 1000
    // and the leg index rises. The last leg ends the same way in frame 22, and the finished flag
    // follows one frame later, in 23.
    const struct {
        int frame;
        float x;
        int current;
    } table[] = {
        {1, 100, 0}, {5, 500, 0}, {10, 1000, 0},
        {11, 1000, 1}, // the leg ends: its point, and the distance beyond is dropped
        {12, 1100, 1}, {21, 2000, 1}, {22, 2000, 2}, {23, 2000, 2},
    };
    int frame = 0;
    // Rows must be in rising frame order, because the loop only steps forward and d starts afresh
    // for each row.
    for (const auto& row : table) {
        IAIStateData d;
        while (frame < row.frame) {
            d = step(*m, 1000);
            ++frame;
        }
        expectAt(vector3df(row.x, 0, 0), d, "one way", frame);
        EXPECT_EQ(row.current, m->m_nCurrent) << frame;
        EXPECT_EQ(frame >= 23 ? 1 : 0, d.flags[0]) << "finished, frame " << frame;
    }
    IAIStateData d;
    m->GetAIStateData(&d);
    EXPECT_FLOAT_EQ(1.0f, d.values[6]); // it last moved along +x
}

TEST(TraceMove, StraightLegsRunUnitsPerMillisecond)
{
    Route r({{0, 0, 0}, {100, 0, 0}, {100, 0, 300}});
    auto m = r.move(2, 50.0f);
    // At 50 units per millisecond the third frame gives an offset of 150 on a leg of 100. The
    // position is held at the end point, but the reported offset keeps the overshoot until the
    // next leg starts again from 0. Unlike the spline trip, finishing is reported in the same
    // frame that passes the last point.
    const struct {
        vector3df position, offset, direction;
        int finished;
    } table[] = {
        {{50, 0, 0}, {50, 0, 0}, {1, 0, 0}, 0},
        {{100, 0, 0}, {100, 0, 0}, {1, 0, 0}, 0},
        {{100, 0, 0}, {150, 0, 0}, {1, 0, 0}, 0}, // leg done: on its end point, direction kept
        {{100, 0, 50}, {0, 0, 50}, {0, 0, 1}, 0},
        {{100, 0, 300}, {0, 0, 300}, {0, 0, 1}, 0},
        {{100, 0, 300}, {0, 0, 350}, {0, 0, 1}, 1},
        {{100, 0, 300}, {0, 0, 350}, {0, 0, 1}, 1}, // finished: nothing moves
    };
    // The 5 ms frame adds 250 units to the 50 already covered and lands exactly on 300, which does
    // not yet finish the leg.
    const int frameMs[] = {1, 1, 1, 1, 5, 1, 1};
    for (int i = 0; i < 7; ++i) {
        IAIStateData d = step(*m, frameMs[i]);
        expectAt(table[i].position, d, "position", i);
        EXPECT_NEAR(table[i].offset.X, d.values[3], 0.01f) << i;
        EXPECT_NEAR(table[i].offset.Z, d.values[5], 0.01f) << i;
        EXPECT_NEAR(table[i].direction.X, d.values[6], 0.001f) << i;
        EXPECT_NEAR(table[i].direction.Z, d.values[8], 0.001f) << i;
        EXPECT_EQ(table[i].finished, d.flags[0]) << i;
    }
}

// Evenly spaced points on a line give a spline that is the line itself in
// both directions.
TEST(TraceMove, PausedBackAndForthWaitsThreeSecondsThenReturnsOnTheSameSpline)
{
    Route r({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
    auto m = r.move(3, 500.0f); // one unit per millisecond
    IAIStateData d;
    // Each leg of 500 takes five frames to cover and a sixth to end, so two legs take 12 frames.
    for (int i = 0; i < 12; ++i)
        d = step(*m, 100);
    expectAt(vector3df(1000, 0, 0), d, "at the end", 12);
    for (int i = 13; i <= 41; ++i) { // waits 100 ... 2900 ms
        d = step(*m, 100);
        expectAt(vector3df(1000, 0, 0), d, "waiting", i);
        EXPECT_EQ(1, d.flags[1]) << i;
    }
    d = step(*m, 100); // 3000 ms: turns round and moves in the same frame
    expectAt(vector3df(900, 0, 0), d, "back", 42);
    EXPECT_EQ(0, d.flags[1]);
    EXPECT_EQ(0, m->m_nWait);
    EXPECT_NEAR(-1.0f, d.values[6], 0.001f);
    // Frame 42 made 900, frame 46 reaches 500, frame 47 ends that leg and frames 48 to 52 cover
    // the last 500.
    for (int i = 43; i <= 52; ++i) // the middle point takes a frame of its own
        d = step(*m, 100);
    expectAt(vector3df(0, 0, 0), d, "the start", 52);
}

TEST(TraceMove, BackAndForthTurnsRoundWithoutPause)
{
    Route r({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
    auto m = r.move(1, 500.0f);
    IAIStateData d;
    for (int i = 0; i < 12; ++i)
        d = step(*m, 100);
    expectAt(vector3df(1000, 0, 0), d, "at the end", 12);
    d = step(*m, 100);
    expectAt(vector3df(900, 0, 0), d, "back at once", 13);
    EXPECT_EQ(0, d.flags[1]);
}

TEST(TraceMove, LoopClosesInAStraightLineThenGoesOnOnTheSpline)
{
    Route r({{0, 0, 0}, {1000, 0, 0}, {1000, 0, 1000}});
    auto m = r.move(4, 500.0f);
    // The closing leg from the last point to the first is the diagonal of a 1000 by 1000 square,
    // 1414.2, kept as a whole number.
    EXPECT_EQ(1414, m->m_LegLength[2]);
    IAIStateData d;
    for (int i = 0; i < 22; ++i)
        d = step(*m, 100);
    expectAt(vector3df(1000, 0, 1000), d, "last point", 22);
    ASSERT_EQ(2, m->m_nCurrent);
    for (int i = 1; i <= 14; ++i) {
        d = step(*m, 100);
        // The closing leg runs at 45 degrees, so x and z shrink alike: after 14 frames, 1400
        // units, each has lost about 990.
        const float along = 100.0f * (float)i / 1.41421356f;
        expectAt(vector3df(1000 - along, 0, 1000 - along), d, "closing leg", i);
    }
    d = step(*m, 100); // 1500 > 1414: back on the first point
    expectAt(vector3df(0, 0, 0), d, "start again", 15);
    EXPECT_EQ(0, m->m_nCurrent);
    d = step(*m, 100);
    EXPECT_EQ(0, d.flags[0]);
    // The route bends here, so the spline is not a plain line and only progress along x is
    // checked.
    EXPECT_GT(d.values[0], 0.0f); // on the spline's first leg again
}

TEST(TraceMove, ShortAndMissingPaths)
{
    std::vector<vector3df> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(vector3df((float)i * 10, 0, 0));
    Route longRoute(many);
    // A path holds at most 32 points; the other eight of these 40 are left out.
    EXPECT_EQ(32, longRoute.move(0, 50.0f)->m_nCount);

    Route single({{5, 6, 7}});
    for (int trip = 0; trip <= 4; ++trip) {
        auto m = single.move(trip, 50.0f);
        IAIStateData d;
        for (int i = 0; i < 3; ++i)
            d = step(*m, 100);
        expectAt(vector3df(5, 6, 7), d, "one point", trip);
        // With one point there is no leg to travel. The one-way trips count as finished, while
        // those that turn round or loop never do.
        EXPECT_EQ(trip == 0 || trip == 2 ? 1 : 0, d.flags[0]) << "trip " << trip;
    }

    // The route holds only id 0, so neither value names a point and the path stays empty.
    for (int first : {-1, 7}) {
        auto none = single.move(0, 50.0f, first);
        EXPECT_EQ(0, none->m_nCount);
        IAIStateData d = step(*none, 100);
        expectAt(vector3df(0, 0, 0), d, "no path", first);
    }
}

TEST(TraceMove, InitialisingAgainRestartsThePath)
{
    Route r({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    auto m = r.move(2, 1.0f);
    // At one unit per millisecond, ten frames cover the first leg, the eleventh ends it and four
    // more go into the second.
    for (int i = 0; i < 15; ++i)
        step(*m, 100);
    EXPECT_EQ(1, m->m_nCurrent);
    // Initialize gets a copy, not a pointer into the object it is about to overwrite. The copy
    // carries the counters of the run so far, which must not survive.
    CActor_AIDecidedTraceMove::InitParam p = m->m_Param;
    m->Initialize(&p);
    EXPECT_EQ(0, m->m_Param.counter1);
    EXPECT_EQ(0, m->m_nCurrent);
    expectAt(vector3df(100, 0, 0), step(*m, 100), "restarted", 1);
}

} // namespace

namespace {

TEST(TraceMove, ATraceThatCannotMoveReportsFinishedWhateverItsTrip)
{
    Route r({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    // Every ordered comparison with NaN is false, so a check for speed <= 0 alone would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        int first;
        float speed;
        bool stuck;
    };
    // The forward speed is kept low so that no trip can end its path in three frames: 0.5 gives
    // about 0.3 units on the spline and 150 on straight legs of 1000.
    const Case cases[] = {
        {"a path and a forward speed", 0, 0.5f, false},
        {"no path", -1, 50.0f, true},
        {"a first way point that names none", 7, 50.0f, true},
        {"speed 0", 0, 0.0f, true},
        {"a speed below 0", 0, -50.0f, true},
        {"a speed that is not a number", 0, nan, true},
        {"no path and speed 0", -1, 0.0f, true},
    };
    for (const Case& c : cases)
        for (int trip = 0; trip <= 4; ++trip) {
            SCOPED_TRACE(std::string(c.what) + ", trip " + std::to_string(trip));
            // The owner stands away from the path's first point.
            const vector3df owner(300, 40, -700);
            auto m = r.move(trip, c.speed, c.first, owner);
            IAIStateData d;
            // Read before any Update, so the finished flag must already be right after Initialize.
            m->GetAIStateData(&d);
            EXPECT_EQ(c.stuck ? 1 : 0, d.flags[0]) << "as soon as it is set up";
            for (int i = 0; i < 3; ++i)
                d = step(*m, 100);
            EXPECT_EQ(c.stuck ? 1 : 0, d.flags[0]);
            // A path exists but the speed is useless, so the AI takes the path's first point and
            // not the owner's place.
            if (c.stuck && c.first == 0) {
                expectAt(vector3df(0, 0, 0), d, "it stays on its first point", trip);
            }
            if (c.stuck && c.first != 0) {
                expectAt(owner, d, "without a path it stands where its owner stands", trip);
                m->Reset();
                m->GetAIStateData(&d);
                expectAt(owner, d, "and goes back there", trip);
            }
            if (!c.stuck) {
                EXPECT_GT(d.values[0], 0.0f) << "it moves along its path";
            }
        }
}

} // namespace
