// The spinning circle platform: where its three boxes stand, a hero standing
// on them carried round the centre and turned with it, a still platform, a
// hip attack, and the larger kind's water rings.

#include "CActor_Platform2.h"
#include "CTavrixPhysicsGeom.h"
#include "PlatformTestWorld.h"

#include <cmath>

namespace platformtest {

namespace {

/// A circle of type (115 or 123) at the origin, its direction point at
/// (dx, dz) in engine coordinates, turning degreesPerSecond.
struct Circle {
    RideWorld r;
    CActor_Platform2& circle;
    Circle(int type, int degreesPerSecond, int dx = 1000, int dz = 0, int fpsMode = 0)
        : r(fpsMode), circle(r.w.one<CActor_Platform2>(Facing(type, dx, dz, degreesPerSecond)))
    {
    }
    static fixtures::LevelActor Facing(int type, int dx, int dz, int rate)
    {
        fixtures::LevelActor a = Record(type, {0, 0, 0}, {0, rate});
        a.direction = {dx, 0, -dz}; // the file stores z reversed
        return a;
    }
    void frame() { r.frame({&circle}); }
    vector3df box(int i) const { return circle.m_pBoxes[i]->m_vPosition; }
};

/// The angle of (x, z) seen as the boxes count theirs: (cos a, -sin a).
float AngleOf(const vector3df& v) { return std::atan2(-v.Z, v.X); }

} // namespace

TEST(SpinningPlatform, ItsBoxesStandOppositeTheDirectionPointAt145180And215Degrees)
{
    struct Case {
        int type;
        int dx, dz;
        float radius;
    } cases[] = {{123, 1000, 0, 1100}, {123, 0, 1000, 1100}, {115, -700, -700, 2250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Circle t(c.type, 0, c.dx, c.dz);
        t.frame();
        const float toward = std::atan2(-(float)c.dz, (float)c.dx);
        const float offsets[3] = {180, 145, 215};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const float a = toward + offsets[i] * 3.14159265f / 180;
            EXPECT_NEAR(c.radius * std::cos(a), t.box(i).X, 0.5f);
            EXPECT_NEAR(-c.radius * std::sin(a), t.box(i).Z, 0.5f);
            EXPECT_EQ(&t.circle, t.circle.m_pBoxes[i]->m_pOwner);
        }
        // Standing still, for good.
        const vector3df first = t.box(0);
        for (int f = 0; f < 10; ++f)
            t.frame();
        EXPECT_EQ(first, t.box(0));
    }
}

TEST(SpinningPlatform, CarriesTheHeroRoundTheCentreOnItsBoxesAndTurnsHisHeading)
{
    for (int fpsMode : {0, 1}) {
        SCOPED_TRACE(fpsMode);
        Circle t(123, 45, 1000, 0, fpsMode);
        t.frame();
        const vector3df centre = t.circle.m_vPosition;
        t.r.place(t.box(0));
        ASSERT_EQ(&t.circle, t.r.hero.groundActor);
        // Boarded at the end of the next frame; carried from the one after.
        t.frame();
        ASSERT_EQ(&t.r.hero, t.circle.m_Passenger.hero);
        const float lag = AngleOf(t.r.hero.m_vPosition - centre) - AngleOf(t.box(0) - centre);
        const float radius = (t.r.hero.m_vPosition - centre).getLength();
        const int heading = t.r.hero.moveHeading;
        const float boxAngle = AngleOf(t.box(0) - centre);
        const int frames = fpsMode ? 200 : 100;
        for (int f = 0; f < frames; ++f)
            t.frame();
        // Six seconds at 45 degrees a second: three quarters of a turn.
        float turned = AngleOf(t.box(0) - centre) - boxAngle;
        if (turned < 0)
            turned += 6.2831853f;
        EXPECT_NEAR(4.712389f, turned, 0.01f);
        EXPECT_EQ(&t.circle, t.r.hero.groundActor) << "still on the box";
        EXPECT_NEAR(radius, (t.r.hero.m_vPosition - centre).getLength(), 0.5f);
        // He turns by each frame's increment in whole 16-bit units, so he
        // may fall behind his box by less than a unit a frame.
        const float unit = 6.2831853f / 65536.0f;
        EXPECT_NEAR(lag, AngleOf(t.r.hero.m_vPosition - centre) - AngleOf(t.box(0) - centre), frames * unit);
        // His heading turned as far, the way the hero counts his headings.
        const int expected = heading - (int)(turned / unit);
        EXPECT_NEAR(0, (short)(t.r.hero.moveHeading - expected), frames);
    }
}

TEST(SpinningPlatform, AHeroInAHipAttackIsNotCarriedButIsAgainOnceHeStands)
{
    Circle t(123, 90);
    t.frame();
    t.r.place(t.box(0));
    t.frame();
    ASSERT_EQ(&t.r.hero, t.circle.m_Passenger.hero);
    const vector3df at = t.r.hero.m_vPosition;
    t.r.hero.state = HERO_STATE_HIPATTACK;
    t.r.hero.subState = 2;
    t.frame();
    EXPECT_FLOAT_EQ(at.X, t.r.hero.m_vPosition.X);
    EXPECT_FLOAT_EQ(at.Z, t.r.hero.m_vPosition.Z);
    t.r.hero.state = HERO_STATE_WAIT;
    t.frame();
    EXPECT_NE(at.Z, t.r.hero.m_vPosition.Z);
    EXPECT_EQ(&t.r.hero, t.circle.m_Passenger.hero);
}

TEST(SpinningPlatform, AStillPlatformNeitherMovesNorTurnsItsPassenger)
{
    Circle t(123, 0);
    t.frame();
    t.r.place(t.box(0));
    t.r.hero.targetHeading = t.r.hero.moveHeading = 0x1234;
    const vector3df at = t.r.hero.m_vPosition;
    for (int f = 0; f < 10; ++f)
        t.frame();
    EXPECT_EQ(&t.r.hero, t.circle.m_Passenger.hero);
    EXPECT_EQ(at, t.r.hero.m_vPosition);
    EXPECT_EQ(0x1234, t.r.hero.moveHeading);
}

TEST(SpinningPlatform, TheLargerKindSendsAYellowRingEvery300Ms)
{
    Circle large(115, 30);
    for (int f = 0; f < 5; ++f)
        large.frame();
    EXPECT_EQ(0, large.r.w.busySprites(105, 120));
    large.frame();
    EXPECT_EQ(1, large.r.w.busySprites(105, 120)) << "at 360 ms";
    for (int f = 0; f < 5; ++f)
        large.frame();
    EXPECT_EQ(2, large.r.w.busySprites(105, 120));
    Circle small(123, 30);
    for (int f = 0; f < 20; ++f)
        small.frame();
    EXPECT_EQ(0, small.r.w.busySprites(105, 120));
}

} // namespace platformtest
