// The moving platform carrying the hero between two way points: when it
// starts, arrives and leaves again in both frame modes, the hero stepping
// off and on, a platform running into the hero, a platform without a route,
// its script method and its status record.

#include "CActor_Platform.h"
#include "PlatformTestWorld.h"

#include <climits>
#include <vector>

namespace platformtest {

namespace {

/// A platform of speed 100 (90 units a 60 ms frame, 45 a 30 ms frame) from
/// x 0 to x 1000 at height 300; it waits 10 frames of 33.3 ms at the far
/// end and 5 at the near one. With startsMoving 0 it waits for the hero.
struct Shuttle {
    RideWorld r;
    CActor_Platform& platform;
    explicit Shuttle(int fpsMode = 0, int startsMoving = 0)
        : r(fpsMode), platform(r.w.one<CActor_Platform>(OnPath(37, {0, 300, 0}, {0, 0, startsMoving, 100}, 0),
                                                        {Point(0, {0, 300, 0}, 1, 5), Point(1, {1000, 300, 0}, -1, 10)}))
    {
        World::inView(platform);
        World::frame(platform, r.ms());
    }
    float x() const { return platform.m_vPosition.X; }
    void frame() { r.frame({&platform}); }
};

} // namespace

TEST(MovingPlatform, CarriesTheHeroWithExactArrivalsAndWaitsInBothFrameModes)
{
    struct Case {
        int fpsMode;
        /// Steps of the way from one point to the other: 90 or 45 units,
        /// the last landing on the point once it is within 1.1 steps.
        int steps;
        /// Frames the platform stands at each end, the arrival's included:
        /// the waits of 333 and 167 ms counted in whole frames.
        int farFrames, nearFrames;
    } cases[] = {{0, 12, 6, 3}, {1, 23, 12, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fpsMode);
        Shuttle s(c.fpsMode);
        s.r.place(vector3df(100, 300, 0));
        // Boarded at the end of the first frame, started in the second, off in the third.
        s.frame();
        EXPECT_EQ(&s.r.hero, s.platform.m_Passenger.hero);
        EXPECT_EQ(0, s.platform.m_nMoving);
        s.frame();
        EXPECT_EQ(1, s.platform.m_nMoving);
        EXPECT_FLOAT_EQ(0.0f, s.x());
        std::vector<float> xs;
        for (int f = 0; f < 2 * (c.steps + c.farFrames + c.nearFrames); ++f) {
            s.frame();
            xs.push_back(s.x());
            ASSERT_NEAR(100.0f, s.r.hero.m_vPosition.X - s.x(), 0.01f) << "frame " << f;
            ASSERT_FLOAT_EQ(300.0f, s.r.hero.m_vPosition.Y) << "frame " << f;
        }
        auto runOf = [&](size_t from, float x) {
            size_t n = 0;
            while (from + n < xs.size() && xs[from + n] == x)
                ++n;
            return n;
        };
        const size_t far = (size_t)c.steps - 1;
        EXPECT_NE(1000.0f, xs[far - 1]);
        EXPECT_EQ((size_t)c.farFrames, runOf(far, 1000.0f)) << "arrives with its last step, then waits";
        const size_t near = far + c.farFrames + c.steps - 1;
        EXPECT_NE(0.0f, xs[near - 1]);
        EXPECT_EQ((size_t)c.nearFrames, runOf(near, 0.0f));
        EXPECT_GT(xs[near + c.nearFrames], 0.0f) << "and sets off again";
    }
}

TEST(MovingPlatform, AWaitOfZeroSendsThePlatformBackOnTheNextFrame)
{
    RideWorld r;
    CActor_Platform& p = r.w.one<CActor_Platform>(OnPath(37, {0, 300, 0}, {0, 0, 1, 100}, 0),
                                                  {Point(0, {0, 300, 0}, 1), Point(1, {180, 300, 0}, -1)});
    World::inView(p);
    // Steps of 90: on the way, at the end, turned back at once, home.
    for (float x : {90.0f, 180.0f, 90.0f, 0.0f}) {
        r.frame({&p});
        EXPECT_NEAR(x, p.m_vPosition.X, 0.001f);
    }
}

TEST(MovingPlatform, AWaitAtTheTopOfTheIntRangeHoldsItsTimerThere)
{
    // A way point's wait is a level value of any size (its word also holds
    // camera route flags): the longest waits outlast the int range of ms.
    RideWorld r;
    CActor_Platform& p = r.w.one<CActor_Platform>(OnPath(37, {0, 300, 0}, {0, 0, 1, 100}, 0),
                                                  {Point(0, {0, 300, 0}, 1), Point(1, {180, 300, 0}, -1, INT_MAX)});
    World::inView(p);
    for (int f = 0; f < 3 && p.m_nState != CActor_Platform::STATE_WAIT; ++f)
        r.frame({&p});
    ASSERT_EQ(CActor_Platform::STATE_WAIT, p.m_nState);
    p.m_nWaitTimer = INT_MAX - 10; // after some 25 days at the far end
    for (int f = 0; f < 3; ++f)
        r.frame({&p});
    EXPECT_EQ(CActor_Platform::STATE_WAIT, p.m_nState);
    EXPECT_EQ(INT_MAX, p.m_nWaitTimer);
}

TEST(MovingPlatform, TheHeroStepsOffAndBackOnAndOnlyStandingStillMakesHimAPassengerAgain)
{
    Shuttle s;
    s.r.place(vector3df(100, 300, 0));
    for (int f = 0; f < 5; ++f)
        s.frame();
    ASSERT_GT(s.x(), 0.0f);
    // Off onto the floor, far from the route. The platform tests its
    // passenger after its move, so the move of that frame still takes him
    // along; then it shuttles on without him.
    s.r.place(vector3df(3000, 0, 3000));
    s.frame();
    EXPECT_EQ(nullptr, s.platform.m_Passenger.hero);
    EXPECT_NEAR(3090.0f, s.r.hero.m_vPosition.X, 0.01f);
    for (int f = 0; f < 5; ++f)
        s.frame();
    EXPECT_NEAR(3090.0f, s.r.hero.m_vPosition.X, 0.01f);
    EXPECT_EQ(1, s.platform.m_nMoving) << "once started it shuttles for the rest of the level";

    // Back onto it running: he stands on it but is not taken along.
    const float at = s.x();
    s.r.place(vector3df(at, 300, 0), HERO_STATE_RUN);
    ASSERT_EQ(&s.platform, s.r.hero.groundActor);
    s.frame();
    s.frame();
    EXPECT_EQ(nullptr, s.platform.m_Passenger.hero);
    EXPECT_FLOAT_EQ(at, s.r.hero.m_vPosition.X);
    // He stops: a passenger from the end of that frame, carried from the next.
    s.r.hero.state = HERO_STATE_WAIT;
    s.frame();
    ASSERT_EQ(&s.r.hero, s.platform.m_Passenger.hero);
    const float offset = s.r.hero.m_vPosition.X - s.x();
    s.frame();
    s.frame();
    EXPECT_NEAR(offset, s.r.hero.m_vPosition.X - s.x(), 0.01f);
    // Running on it now, he stays its passenger and is carried.
    s.r.hero.state = HERO_STATE_RUN;
    s.frame();
    EXPECT_EQ(&s.r.hero, s.platform.m_Passenger.hero);
    EXPECT_NEAR(offset, s.r.hero.m_vPosition.X - s.x(), 0.01f);
}

TEST(MovingPlatform, APlatformRunningIntoTheHeroPicksHimUpOnlyWhenHeCanStepOntoIt)
{
    struct Case {
        const char* what;
        int top;
        bool picksUp;
    } cases[] = {
        {"a low platform slides under his feet", 100, true},
        {"a tall one passes through him", 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RideWorld r;
        CActor_Platform& p = r.w.one<CActor_Platform>(
            OnPath(37, {-1000, c.top, 0}, {0, 0, 1, 100}, 0),
            {Point(0, {-1000, c.top, 0}, 1, 100), Point(1, {3000, c.top, 0}, -1, 100)});
        World::inView(p);
        r.place(vector3df(1000, 0, 0));
        float offset = 0;
        for (int f = 0; f < 40; ++f) {
            r.frame({&p});
            if (r.hero.groundActor != &p) {
                EXPECT_FLOAT_EQ(1000.0f, r.hero.m_vPosition.X) << "not carried before he stands on it";
                continue;
            }
            if (offset == 0)
                offset = r.hero.m_vPosition.X - p.m_vPosition.X;
            EXPECT_NEAR(offset, r.hero.m_vPosition.X - p.m_vPosition.X, 0.01f) << "carried once aboard";
        }
        ASSERT_GT(p.m_vPosition.X, 2000.0f);
        EXPECT_EQ(c.picksUp, r.hero.groundActor == &p);
        EXPECT_EQ(c.picksUp, r.hero.m_vPosition.X > 2000.0f);
        EXPECT_FLOAT_EQ(c.picksUp ? 100.0f : 0.0f, r.hero.m_vPosition.Y);
    }
}

TEST(MovingPlatform, APlatformWithoutARouteStaysPutWithItsPassenger)
{
    struct Case {
        const char* what;
        int wayPoint;
        std::vector<fixtures::LevelWayPoint> points;
        vector3df at;
    } cases[] = {
        {"no way point", -1, {}, {500, 300, 0}},
        {"a single way point", 0, {Point(0, {800, 300, 0}, -1)}, {800, 300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RideWorld r;
        CActor_Platform& p = r.w.one<CActor_Platform>(OnPath(37, {500, 300, 0}, {0, 0, 0, 100}, c.wayPoint), c.points);
        World::inView(p);
        World::frame(p);
        r.place(c.at + vector3df(50, 0, 0));
        for (int f = 0; f < 20; ++f)
            r.frame({&p});
        EXPECT_EQ(&r.hero, p.m_Passenger.hero);
        EXPECT_EQ(c.at, p.m_vPosition);
        EXPECT_FLOAT_EQ(c.at.X + 50, r.hero.m_vPosition.X);
    }
}

TEST(MovingPlatform, ALoopedRouteIsRunRoundAndRoundBeforeThePlatformTurnsBack)
{
    // A triangle of way points whose last links back to the first; the
    // platform moves from the start, without waits.
    const std::vector<vector3df> corners = {{0, 300, 0}, {1000, 300, 0}, {1000, 300, -1000}};
    RideWorld r;
    CActor_Platform& p = r.w.one<CActor_Platform>(
        OnPath(37, {0, 300, 0}, {0, 0, 1, 100}, 0),
        {Point(0, {0, 300, 0}, 1), Point(1, {1000, 300, 0}, 2), Point(2, {1000, 300, 1000}, 0)});
    World::inView(p);
    std::vector<int> arrivals;
    for (int f = 0; f < 100 && arrivals.size() < 6; ++f) {
        const vector3df before = p.m_vPosition;
        r.frame({&p});
        for (size_t i = 0; i < corners.size(); ++i)
            if (p.m_vPosition.getDistanceFrom(corners[i]) < 0.5f && before.getDistanceFrom(corners[i]) >= 0.5f)
                arrivals.push_back((int)i);
    }
    // Sixteen points read round the loop: it goes on past its first point.
    EXPECT_EQ((std::vector<int>{1, 2, 0, 1, 2, 0}), arrivals);
    EXPECT_EQ(15, p.m_nLastPoint);
}

TEST(MovingPlatform, ActivationPutsAWaitingPlatformBackAtRestButNotOneThatMovesFromTheStart)
{
    for (int startsMoving : {0, 1}) {
        SCOPED_TRACE(startsMoving);
        Shuttle s(0, startsMoving);
        if (!startsMoving)
            s.r.place(vector3df(100, 300, 0));
        for (int f = 0; f < 6; ++f)
            s.frame();
        const float before = s.x();
        ASSERT_GT(before, 0.0f);
        s.platform.METHOD_ACTIVATE(2);
        EXPECT_FLOAT_EQ(before, s.x()) << "only 1 acts";
        s.platform.METHOD_ACTIVATE(1);
        EXPECT_FLOAT_EQ(startsMoving ? before : 0.0f, s.x());
        EXPECT_EQ(startsMoving ? CActor_Platform::STATE_FORWARD : CActor_Platform::STATE_REST, s.platform.m_nState);
        EXPECT_EQ(startsMoving, s.platform.m_nMoving);
    }
}

TEST(MovingPlatform, ItsStatusRecordRestoresAPlatformSavedAtRest)
{
    Shuttle s;
    int size = -7;
    s.platform.Save(nullptr, &size);
    ASSERT_EQ(20, size);
    unsigned char atRest[20];
    s.platform.Save(atRest, &size);
    EXPECT_EQ(0, StatusRecordInt(atRest, 0));
    EXPECT_EQ(CActor_Platform::STATE_REST, StatusRecordInt(atRest, 1));
    EXPECT_FLOAT_EQ(0.0f, StatusRecordFloat(atRest, 2));
    EXPECT_FLOAT_EQ(300.0f, StatusRecordFloat(atRest, 3));

    s.r.place(vector3df(100, 300, 0));
    for (int f = 0; f < 6; ++f)
        s.frame();
    unsigned char moving[20];
    s.platform.Save(moving, &size);
    EXPECT_EQ(CActor_Platform::STATE_FORWARD, StatusRecordInt(moving, 1));
    const float x = s.x();

    // A record saved on the way changes nothing.
    size = 20;
    s.platform.Load(moving, &size);
    EXPECT_EQ(20, size);
    EXPECT_FLOAT_EQ(x, s.x());
    // One saved at rest puts it back on its first point, without passenger,
    // waiting for the hero again.
    size = 64;
    s.platform.Load(atRest, &size);
    EXPECT_EQ(20, size);
    EXPECT_FLOAT_EQ(0.0f, s.x());
    EXPECT_EQ(nullptr, s.platform.m_Passenger.hero);
    EXPECT_EQ(0, s.platform.m_nMoving);
    s.r.place(vector3df(3000, 0, 3000));
    for (int f = 0; f < 5; ++f)
        s.frame();
    EXPECT_FLOAT_EQ(0.0f, s.x());
    // A blob with less than a record left is refused untouched.
    size = 19;
    s.platform.Load(moving, &size);
    EXPECT_EQ(-1, size);

    // A platform that moves from the start keeps no record.
    Shuttle always(0, 1);
    always.platform.Save(nullptr, &size);
    EXPECT_EQ(0, size);
    size = 20;
    always.platform.Load(atRest, &size);
    EXPECT_EQ(0, size);
}

} // namespace platformtest
