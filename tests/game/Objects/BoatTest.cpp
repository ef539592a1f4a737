// The boat: a landing rocks it once a jump; a sailing boat sets off 4000 ms
// after the first landing and sails its path carrying the hero and turning
// him with its heading, and stays at the path's end; a passive boat only takes him aboard; and the
// lapping sound plays while he is aboard.

#include "CActor_Boat.h"
#include "CPellixManager.h"
#include "PellixIphone.h"
#include "PlatformTestWorld.h"
#include "SoundProbe.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace platformtest {

namespace {

/// A boat at the origin on the floor (deck at 200), heading along +x; mode
/// by property 1 (0 rocking, 1 sailing, 2 passive), sailing at 250 (half a
/// unit a ms) along x 0 to 3000, then round a bend to z -3000 (3000 in the
/// level file, which stores z reversed).
struct Boat {
    RideWorld r;
    CActor_Boat& boat;
    explicit Boat(int property1, int fpsMode = 0)
        : r(fpsMode), boat(r.w.one<CActor_Boat>(Bow(property1), Path()))
    {
        World::frame(boat, r.ms());
    }
    static std::vector<fixtures::LevelWayPoint> Path()
    {
        return {Point(0, {0, 0, 0}, 1), Point(1, {3000, 0, 0}, 2), Point(2, {3000, 0, 3000}, -1)};
    }
    static fixtures::LevelActor Bow(int property1)
    {
        fixtures::LevelActor a = OnPath(90, {0, 0, 0}, {0, property1, 250}, 0);
        a.direction = {1000, 0, 0};
        return a;
    }
    void frame() { r.frame({&boat}); }
    /// The hero comes down into the boat at offset (x, z) from its centre.
    void land(float x, float z)
    {
        r.place(boat.m_vPosition + vector3df(x, 0, z), HERO_STATE_JUMP, 2);
        frame();
    }
};

} // namespace

TEST(Boat, ALandingRocksItOnceAJumpInTakeOffOrLanding)
{
    Boat b(0);
    EXPECT_TRUE(b.boat.m_bNoCameraClip);
    b.land(100, 0);
    EXPECT_EQ(&b.r.hero, b.boat.m_Passenger.hero);
    EXPECT_EQ(CActor_Boat::STATE_ROCKING, b.boat.m_nState);
    EXPECT_EQ(1, b.boat.GetCurrentAnimation());
    b.boat.m_bAnimEnded = 1;
    b.frame();
    EXPECT_EQ(CActor_Boat::STATE_WAITING, b.boat.m_nState) << "rocked to rest";
    // Still landing in the same jump: no second rock.
    b.frame();
    EXPECT_EQ(CActor_Boat::STATE_WAITING, b.boat.m_nState);
    // Out of the jump, then taking off again: that counts as a landing too.
    b.r.hero.state = HERO_STATE_WAIT;
    b.frame();
    b.r.hero.state = HERO_STATE_JUMP;
    b.r.hero.subState = 0;
    b.frame();
    EXPECT_EQ(CActor_Boat::STATE_ROCKING, b.boat.m_nState);
}

TEST(Boat, ASailingBoatSetsOff4000MsAfterTheFirstLandingEvenIfTheHeroLeft)
{
    struct Case {
        int fpsMode;
        /// The first frame whose rock time is above 4000 ms, the landing's counted.
        int departure;
    } cases[] = {{0, 67}, {1, 134}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fpsMode);
        Boat b(1, c.fpsMode);
        EXPECT_EQ(vector3df(0, 0, 0), b.boat.m_vPosition) << "on its path";
        EXPECT_GT(b.boat.m_vHeading.X, 0.9f) << "heading the way it will sail";
        b.land(100, 0);
        ASSERT_EQ(CActor_Boat::STATE_ROCKING, b.boat.m_nState);
        b.r.place(vector3df(0, 0, 5000));
        for (int f = 2; f < c.departure; ++f)
            b.frame();
        EXPECT_EQ(CActor_Boat::STATE_ROCKING, b.boat.m_nState);
        b.frame();
        EXPECT_EQ(CActor_Boat::STATE_SAILING, b.boat.m_nState);
        EXPECT_TRUE(b.boat.m_bPathStarted);
        for (int f = 0; f < 10; ++f)
            b.frame();
        EXPECT_GT(b.boat.m_vPosition.X, 0.0f) << "sailing without him";
    }
}

TEST(Boat, ItCarriesAndTurnsTheHeroRoundTheBend)
{
    Boat b(1);
    auto angle = [](const vector3df& h) { return std::atan2(-h.Z, h.X); };
    const float first = angle(b.boat.m_vHeading);
    b.land(0, 150);
    const vector3df start = b.r.hero.m_vPosition - b.boat.m_vPosition;
    const int heading = b.r.hero.moveHeading;
    b.r.hero.state = HERO_STATE_WAIT;
    while (b.boat.m_nState != CActor_Boat::STATE_SAILING)
        b.frame();
    // Along the straight and round the bend: a quarter turn.
    for (int f = 0; f < 300 && b.boat.m_vPosition.Z > -2900.0f; ++f) {
        b.frame();
        ASSERT_EQ(&b.boat, b.r.hero.groundActor) << "frame " << f;
        EXPECT_FLOAT_EQ(0.0f, b.r.hero.speed);
    }
    ASSERT_LT(b.boat.m_vPosition.Z, -2900.0f);
    // Round the bend its heading has turned well over a radian (the
    // path's curve swings it beyond the quarter turn of its way points).
    const float turned = angle(b.boat.m_vHeading) - first;
    EXPECT_GT(turned, 1.0f);
    const vector3df offset = b.r.hero.m_vPosition - b.boat.m_vPosition;
    const vector3df expected = TurnAboutVertical(start, turned);
    EXPECT_NEAR(expected.X, offset.X, 1.0f);
    EXPECT_NEAR(expected.Z, offset.Z, 1.0f);
    EXPECT_NEAR(0, (short)(b.r.hero.moveHeading - (heading - (int)(turned * 10430.378f))), 300);
}

TEST(Boat, ASailingBoatArrivesAtItsPathsEndStaysThereAndLaterLandingsOnlyRockIt)
{
    Boat b(1);
    b.land(0, 150);
    b.r.hero.state = HERO_STATE_WAIT;
    int frames = 0;
    while (b.boat.m_nState != CActor_Boat::STATE_ARRIVED && frames++ < 600)
        b.frame();
    ASSERT_EQ(CActor_Boat::STATE_ARRIVED, b.boat.m_nState);
    EXPECT_NEAR(3000.0f, b.boat.m_vPosition.X, 1.0f);
    EXPECT_NEAR(-3000.0f, b.boat.m_vPosition.Z, 1.0f);
    EXPECT_EQ(&b.boat, b.r.hero.groundActor) << "he arrives with it";
    const vector3df end = b.boat.m_vPosition;
    for (int f = 0; f < 100; ++f)
        b.frame();
    EXPECT_EQ(CActor_Boat::STATE_ARRIVED, b.boat.m_nState);
    EXPECT_EQ(end, b.boat.m_vPosition) << "it does not sail back";

    b.r.hero.state = HERO_STATE_JUMP;
    b.r.hero.subState = 2;
    b.frame();
    EXPECT_EQ(CActor_Boat::STATE_ROCKING, b.boat.m_nState);
    b.boat.m_bAnimEnded = 1;
    b.frame();
    EXPECT_EQ(CActor_Boat::STATE_ARRIVED, b.boat.m_nState) << "rocked, and still arrived";
    EXPECT_EQ(end, b.boat.m_vPosition);
}

TEST(Boat, ASailingBoatThatCannotSailArrivesWhereItStandsWhenItSetsOff)
{
    struct Case {
        const char* what;
        int wayPoint;
        int speed;
    };
    const Case cases[] = {
        {"speed 0", 0, 0},
        {"a speed below 0", 0, -250},
        {"no path", -1, 250},
        {"a way point that names none", 7, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RideWorld r;
        fixtures::LevelActor record = OnPath(90, {500, 0, 0}, {0, 1, c.speed}, c.wayPoint);
        record.direction = {500, 0, 1000};
        CActor_Boat& boat = r.w.one<CActor_Boat>(record, Boat::Path());
        World::frame(boat, r.ms());
        const vector3df start = boat.m_vPosition;
        EXPECT_EQ(vector3df(c.wayPoint == 0 ? 0.0f : 500.0f, 0, 0), start);
        // The record's heading, 1000 along z in the file, which stores z reversed.
        EXPECT_NEAR(-1.0f, boat.m_vHeading.Z, 1e-4f);
        r.place(boat.m_vPosition + vector3df(100, 0, 0), HERO_STATE_JUMP, 2);
        r.frame({&boat});
        ASSERT_EQ(CActor_Boat::STATE_ROCKING, boat.m_nState);
        r.hero.state = HERO_STATE_WAIT;
        int frames = 0;
        while (boat.m_nState == CActor_Boat::STATE_ROCKING && frames++ < 100)
            r.frame({&boat});
        ASSERT_EQ(CActor_Boat::STATE_SAILING, boat.m_nState) << "it sets off after 4000 ms";
        r.frame({&boat});
        EXPECT_EQ(CActor_Boat::STATE_ARRIVED, boat.m_nState) << "and has arrived at once";
        EXPECT_EQ(start, boat.m_vPosition);
        EXPECT_NEAR(-1.0f, boat.m_vHeading.Z, 1e-4f) << "heading as it was";
    }
}

TEST(Boat, APassiveBoatNeverRocksOrSailsButTakesTheHeroAboard)
{
    Boat b(2);
    b.land(100, 0);
    EXPECT_EQ(&b.r.hero, b.boat.m_Passenger.hero);
    for (int f = 0; f < 100; ++f)
        b.frame();
    EXPECT_EQ(CActor_Boat::STATE_WAITING, b.boat.m_nState);
    EXPECT_EQ(vector3df(0, 0, 0), b.boat.m_vPosition);
}

TEST(Boat, ActivationBringsItBackToItsStart)
{
    Boat b(1);
    b.land(100, 0);
    while (b.boat.m_nState != CActor_Boat::STATE_SAILING)
        b.frame();
    for (int f = 0; f < 20; ++f)
        b.frame();
    ASSERT_GT(b.boat.m_vPosition.X, 100.0f);
    b.boat.METHOD_ACTIVATE(0);
    EXPECT_EQ(CActor_Boat::STATE_SAILING, b.boat.m_nState) << "values below 1 do nothing";
    b.boat.METHOD_ACTIVATE(1);
    EXPECT_EQ(CActor_Boat::STATE_WAITING, b.boat.m_nState);
    EXPECT_EQ(vector3df(0, 0, 0), b.boat.m_vPosition);
    EXPECT_EQ(nullptr, b.boat.m_Passenger.hero);
    EXPECT_FALSE(b.boat.m_bPathStarted);
}

// The real sound manager, with the boat's sounds written where it reads them.
class BoatSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd = std::filesystem::current_path();
        char pattern[] = "/tmp/thorsk_boatsound_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        std::filesystem::current_path(dir);
        testsupport::SoundProbe::reset();
        for (int id : {352, 353, 374})
            testsupport::SoundProbe::writeSound(SOUND_FILE_NAMES[id]);
        sound.reset(new CPellixManager);
        sound->m_bSoundEnabled = true;
        sound->Init();
    }
    void TearDown() override
    {
        sound.reset();
        pellix::PellixIphone::DestroyPellixEngine();
        std::filesystem::current_path(oldCwd);
        std::filesystem::remove_all(dir);
    }
    std::unique_ptr<CPellixManager> sound;
    std::filesystem::path oldCwd, dir;
};

TEST_F(BoatSound, StepsOnAndOffStartAndStopTheLappingInTheSameFrame)
{
    ASSERT_EQ(sound.get(), CPellixManager::GetPellix());
    Boat b(2);
    EXPECT_FALSE(sound->IsSoundPlaying(374));
    b.land(100, 0);
    EXPECT_TRUE(sound->IsSoundPlaying(374));
    EXPECT_TRUE(sound->IsSoundPlaying(352) || sound->IsSoundPlaying(353)) << "one of the landing sounds";
    b.r.place(vector3df(0, 0, 5000));
    b.frame();
    sound->Update(0.0f);
    EXPECT_FALSE(sound->IsSoundPlaying(374));
}

} // namespace platformtest
