// Affectors: what each does to a particle at a given time.

#include "CAttributes.h"
#include "CParticleAffectors.h"
#include "os.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>

using namespace zoz;
using namespace zoz::scene;

namespace {

const f32 kPi = 3.14159265f;

// Moves along +X and has three different colour channels, so a wrong blend shows up in the result.
SParticle particle(u32 birth, u32 death)
{
    SParticle p;
    p.birthTime = birth;
    p.deathTime = death;
    p.birthColor = video::SColor(255, 200, 100, 0);
    p.currentColor = p.birthColor;
    p.birthVelocity = core::vector3df(1, 0, 0);
    p.velocity = p.birthVelocity;
    return p;
}

// Affectors are reference counted, so the unique_ptr gives up its reference through drop() instead
// of deleting.
struct Drop {
    void operator()(IParticleAffector* a) const { a->drop(); }
};
using AffectorPtr = std::unique_ptr<IParticleAffector, Drop>;

// One call at one moment on a new particle. Gravity blends the birth velocity into the force over
// its time: 500 of 1000 ms gives half of (1, 0, 0) plus half of (0, -1, 0), and from 1000 ms on
// the blend stays at the full force. Spin follows the age within the turn, so 250 of 1000 ms is
// pi/2 and a whole turn is back at exactly 0.
TEST(AffectorTest, TableOfAffectorAndTime)
{
    struct Case {
        const char* name;
        std::function<IParticleAffector*()> make;
        u32 birth, death, now;
        std::function<void(const SParticle&)> check;
    };
    const video::SColor black(255, 0, 0, 0);
    // Fading looks at the time left: 250 of 1000 ms is 0.75 of the way, and a particle past its
    // death is not touched. Size grows over 500 ms and shrinks over the last 200, so age 250 gives
    // 10 * 250 / 500 = 5 and 100 ms left gives 10 * 100 / 200 = 5. Where both apply, at age 150
    // with 150 left, growth would give 3 but the fade gives 7.5.
    const Case cases[] = {
        {"gravity half way", [] { return new CParticleGravityAffector(core::vector3df(0, -1, 0), 1000); }, 1000,
         9000, 1500, [](const SParticle& p) { EXPECT_EQ(p.velocity, core::vector3df(0.5f, -0.5f, 0)); }},
        {"gravity at its time", [] { return new CParticleGravityAffector(core::vector3df(0, -1, 0), 1000); }, 1000,
         9000, 2000, [](const SParticle& p) { EXPECT_EQ(p.velocity, core::vector3df(0, -1, 0)); }},
        {"gravity later", [] { return new CParticleGravityAffector(core::vector3df(0, -1, 0), 1000); }, 1000, 9000,
         5000, [](const SParticle& p) { EXPECT_EQ(p.velocity, core::vector3df(0, -1, 0)); }},
        {"gravity with no time", [] { return new CParticleGravityAffector(core::vector3df(0, -1, 0), 0); }, 1000,
         9000, 1000, [](const SParticle& p) { EXPECT_EQ(p.velocity, core::vector3df(0, -1, 0)); }},
        {"fade 250 left", [black] { return new CParticleFadeOutAffector(black, 1000); }, 0, 2000, 1750,
         [](const SParticle& p) {
             // start + 0.75 (target - start): 200 -> 50, 100 -> 25.
             EXPECT_EQ(p.currentColor, video::SColor(255, 50, 25, 0));
         }},
        {"fade 1000 left", [black] { return new CParticleFadeOutAffector(black, 1000); }, 0, 2000, 1000,
         [](const SParticle& p) { EXPECT_EQ(p.currentColor, video::SColor(255, 200, 100, 0)); }},
        {"fade expired", [black] { return new CParticleFadeOutAffector(black, 1000); }, 0, 2000, 2001,
         [](const SParticle& p) { EXPECT_EQ(p.currentColor, video::SColor(255, 200, 100, 0)); }},
        {"spin quarter", [] { return new CParticleSpinAffector(1000, 0.f); }, 1000, 9000, 1250,
         [](const SParticle& p) { EXPECT_NEAR(p.spinAngle, kPi / 2.f, 1e-5f); }},
        {"spin full turn", [] { return new CParticleSpinAffector(1000, 0.f); }, 1000, 9000, 2000,
         [](const SParticle& p) { EXPECT_EQ(p.spinAngle, 0.f); }},
        {"spin zero time means 1000", [] { return new CParticleSpinAffector(0, 0.f); }, 1000, 9000, 1500,
         [](const SParticle& p) { EXPECT_NEAR(p.spinAngle, kPi, 1e-5f); }},
        {"size growing", [] { return new CParticleSizeAffector(10.f, 0.f, 500, 200); }, 1000, 9000, 1250,
         [](const SParticle& p) { EXPECT_FLOAT_EQ(p.quadSize, 5.f); }},
        {"size full", [] { return new CParticleSizeAffector(10.f, 0.f, 500, 200); }, 1000, 2000, 1600,
         [](const SParticle& p) { EXPECT_FLOAT_EQ(p.quadSize, 10.f); }},
        {"size fading", [] { return new CParticleSizeAffector(10.f, 0.f, 500, 200); }, 1000, 2000, 1900,
         [](const SParticle& p) { EXPECT_FLOAT_EQ(p.quadSize, 5.f); }},
        {"size fade wins over growth", [] { return new CParticleSizeAffector(10.f, 0.f, 500, 200); }, 1000, 1300,
         1150, [](const SParticle& p) { EXPECT_FLOAT_EQ(p.quadSize, 7.5f); }},
    };
    for (const Case& c : cases) {
        AffectorPtr a(c.make());
        SParticle p = particle(c.birth, c.death);
        a->affect(c.now, &p, 1);
        // The checks run inside lambdas, so a failure would not name its case without this.
        SCOPED_TRACE(c.name);
        c.check(p);
    }
}

TEST(AffectorTest, DisabledOrEmptyChangesNothing)
{
    AffectorPtr a(new CParticleGravityAffector(core::vector3df(0, -1, 0), 1000));
    SParticle p = particle(0, 9000);
    a->setEnabled(false);
    // At 500 ms an active affector would give (0.5, -0.5, 0), so an unchanged velocity shows that
    // the flag, and later the count of 0, was obeyed.
    a->affect(500, &p, 1);
    EXPECT_EQ(p.velocity, core::vector3df(1, 0, 0));
    a->setEnabled(true);
    a->affect(500, &p, 0);
    EXPECT_EQ(p.velocity, core::vector3df(1, 0, 0));
}

TEST(AffectorTest, ZeroTimesSetLaterGiveNoNaN)
{
    CParticleFadeOutAffector fade(video::SColor(255, 0, 0, 0), 1000);
    fade.setFadeOutTime(0.f);
    CParticleSizeAffector size(4.f, 0.f, 100, 100);
    size.setGrowForTime(0.f);
    size.setFadeForTime(0.f);
    CParticleGravityAffector gravity(core::vector3df(0, -1, 0), 1000);
    gravity.setTimeForceLost(0.f);
    // Birth, death and the current time coincide, so age and time left are 0 and, with times of 0
    // as divisors, would give 0 / 0. The outcome is no fade, the full size and the full force.
    SParticle p = particle(1000, 1000);
    fade.affect(1000, &p, 1);
    size.affect(1000, &p, 1);
    gravity.affect(1000, &p, 1);
    EXPECT_EQ(p.currentColor, p.birthColor);
    EXPECT_EQ(p.quadSize, 4.f);
    EXPECT_EQ(p.velocity, core::vector3df(0, -1, 0));
}

TEST(AffectorTest, SizeVariationIsDrawnAtBirthAndKept)
{
    os::Randomizer::reset(99);
    // Growing and fading take no time here, so quadSize is the drawn target itself: 10 less up to
    // 50 percent.
    CParticleSizeAffector a(10.f, 50.f, 0, 0);
    SParticle ps[20];
    for (SParticle& p : ps)
        p = particle(1000, 9000);
    a.affect(1000, ps, 20);
    bool varied = false;
    for (SParticle& p : ps) {
        EXPECT_GT(p.quadSize, 5.f);
        EXPECT_LE(p.quadSize, 10.f);
        varied = varied || p.quadSize != ps[0].quadSize;
    }
    EXPECT_TRUE(varied);
    const f32 first = ps[3].quadSize;
    // A later call must reuse the size drawn for the particle; drawing again would make it
    // flicker.
    a.affect(1500, ps, 20);
    EXPECT_EQ(ps[3].quadSize, first);
}

TEST(AffectorTest, AttractionMovesByItsSpeedAfterTheFirstCall)
{
    CParticleAttractionAffector a(core::vector3df(100, 0, 0), 10.f, true, true, true, false);
    SParticle p = particle(0, 99999);
    p.position.set(0, 0, 0);
    a.affect(1000, &p, 1);
    EXPECT_EQ(p.position, core::vector3df()) << "the first call only records the time";
    // The step is the time since the affector's previous call: 1 s at 10 units per second towards
    // X = 100.
    a.affect(2000, &p, 1);
    EXPECT_FLOAT_EQ(p.position.X, 10.f);

    // Repulsion, with Z left alone.
    CParticleAttractionAffector r(core::vector3df(0, 0, 0), 5.f, false, true, true, false);
    SParticle q = particle(0, 99999);
    q.position.set(0, 0, 3);
    r.affect(1000, &q, 1);
    r.affect(2000, &q, 1);
    // The particle is offset from the point along Z alone, and Z is switched off, so there is no
    // direction left to move in.
    EXPECT_EQ(q.position, core::vector3df(0, 0, 3));
    q.position.set(3, 4, 0);
    // (3, 4, 0) is 5 away from the point; 5 more units outward double it to (6, 8, 0).
    r.affect(3000, &q, 1);
    EXPECT_NEAR(q.position.X, 6.f, 1e-5f);
    EXPECT_NEAR(q.position.Y, 8.f, 1e-5f);

    // Disabled for 5 s, then enabled: only the last step's time counts.
    a.setEnabled(false);
    // A disabled affector still notes the time. Otherwise the step at 8000 would be 6 s long and
    // end at X = 70 instead of 20.
    a.affect(7000, &p, 1);
    a.setEnabled(true);
    a.affect(8000, &p, 1);
    EXPECT_FLOAT_EQ(p.position.X, 20.f);
}

TEST(AffectorTest, RotationTurnsAboutThePivot)
{
    CParticleRotationAffector a(core::vector3df(0, 90, 0), core::vector3df());
    SParticle p = particle(0, 99999);
    p.position.set(1, 0, 0);
    a.affect(1000, &p, 1);
    a.affect(2000, &p, 1);
    EXPECT_NEAR(p.position.X, 0.f, 1e-6f);
    EXPECT_NEAR(p.position.Y, 0.f, 1e-6f);
    EXPECT_NEAR(p.position.Z, 1.f, 1e-6f);

    CParticleRotationAffector b(core::vector3df(0, 0, 180), core::vector3df(1, 1, 0));
    p.position.set(2, 1, 5);
    b.affect(1000, &p, 1);
    b.affect(2000, &p, 1);
    // Relative to the pivot (1, 1) the particle was at (1, 0); half a turn makes that (-1, 0),
    // which is (0, 1) in the world.
    EXPECT_NEAR(p.position.X, 0.f, 1e-5f);
    EXPECT_NEAR(p.position.Y, 1.f, 1e-5f);
    EXPECT_EQ(p.position.Z, 5.f);
}

TEST(AffectorTest, AttributesReadByPosition)
{
    io::CAttributes* a = new io::CAttributes();
    a->addInt("Other", 1);
    // Fills indices 1 and 2, and the size affector the four from 3 to 6. "Other" at 0 makes the
    // reading start somewhere else than 0.
    CParticleSpinAffector(2500, 12.5f).serializeAttributes(a);
    CParticleSizeAffector(3.f, 4.f, 5, 6).serializeAttributes(a);

    CParticleSpinAffector spin(1000, 0.f);
    // The result is the index after the last attribute read, so the next affector can go on from
    // there.
    EXPECT_EQ(spin.deserializeAttributes(1, a), 3);
    EXPECT_EQ(spin.getSpinTime(), 2500.f);
    EXPECT_EQ(spin.getVariation(), 12.5f);

    CParticleSizeAffector size(1.f, 0.f, 0, 0);
    EXPECT_EQ(size.deserializeAttributes(3, a), 7);
    EXPECT_EQ(size.getTargetSize(), 3.f);
    EXPECT_EQ(size.getFadeForTime(), 6.f);

    // "Variation" at the start index is not "SpinTime": nothing is read.
    CParticleSpinAffector other(1000, 0.f);
    EXPECT_EQ(other.deserializeAttributes(2, a), 2);
    EXPECT_EQ(other.getSpinTime(), 1000.f);
    a->drop();
}

TEST(AffectorTest, SpinTimesAndVariationsBeyondTheIntegersStayDefined)
{
    // The time is held to the 32-bit unsigned range: 1e30 at its top, which as a float rounds to
    // 4294967296, and -5 at 0. 4e9 is past the signed range but fits, and is exact as a float.
    const struct {
        f32 spinTime, variation, expectedTime;
    } cases[] = {
        {1e30f, 0.f, 4294967295.f},
        {-5.f, 0.f, 0.f},
        {4e9f, 1e30f, 4e9f},
    };
    for (const auto& c : cases) {
        io::CAttributes* a = new io::CAttributes();
        a->addFloat("SpinTime", c.spinTime);
        a->addFloat("Variation", c.variation);
        CParticleSpinAffector spin(1000, 0.f);
        spin.deserializeAttributes(0, a);
        a->drop();
        EXPECT_EQ(spin.getSpinTime(), c.expectedTime) << c.spinTime;
        SParticle p = particle(1000, 90000);
        // The first call is at age 0, the second at 2000 ms; the angle has to stay finite even
        // with a spin time of 0 or a variation of 1e30.
        spin.affect(1000, &p, 1);
        spin.affect(3000, &p, 1);
        EXPECT_TRUE(std::isfinite(p.spinAngle)) << c.spinTime;
    }
}

} // namespace
