// Emitters: how many particles each step brings, where they start, and the
// shared rules for travel vector, life and colour.

#include "CAnimatedMeshSceneNode.h"
#include "CAttributes.h"
#include "CParticleBoxEmitter.h"
#include "CParticleMeshEmitters.h"
#include "CParticlePointEmitter.h"
#include "CParticleShapeEmitters.h"
#include "CMeshBuffer.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "ParticleTestSupport.h"
#include "os.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace zoz;
using namespace zoz::scene;

namespace {

using particletest::kBlack;
using particletest::kWhite;
const core::vector3df kUp(0.f, 0.03f, 0.f);

// Runs one step and copies the result. emitt() returns the count and points out at an array that
// is not freed here, as it stays with the emitter; the copy is unaffected by later steps.
std::vector<SParticle> emit(IParticleEmitter& e, u32 now, u32 dt)
{
    SParticle* out = 0;
    const s32 n = e.emitt(now, dt, out);
    std::vector<SParticle> v;
    for (s32 i = 0; i < n; ++i)
        v.push_back(out[i]);
    return v;
}

f32 horizontal(const core::vector3df& p, const core::vector3df& c)
{
    return std::sqrt((p.X - c.X) * (p.X - c.X) + (p.Z - c.Z) * (p.Z - c.Z));
}

// False for NaN too, which equals nothing, not even itself.
bool isWhole(f32 v) { return v == std::floor(v); }

class EmitterTest : public ::testing::Test
{
protected:
    // The generator is shared, so reseeding here makes a test's draws independent of the tests run
    // before it.
    void SetUp() override { os::Randomizer::reset(1234); }
};

TEST_F(EmitterTest, CountsPerStepFollowTheRate)
{
    struct Case {
        u32 minRate, maxRate, step;
        std::vector<u32> counts;
    };
    // In the 5000 ms case even the lowest rate, 5 per second, would bring 25 particles, but 2 * 10
    // = 20 come out.
    const Case cases[] = {
        // Every 100 ms: nothing for three steps of 33 ms, then one; the 32 ms
        // left over are discarded, so the next one needs four steps again.
        {10, 10, 33, {0, 0, 0, 1, 0, 0, 0, 1}},
        // 50 per second in steps of 100 ms: 5 each.
        {50, 50, 100, {5, 5, 5}},
        // A long pause is limited to twice the maximum rate.
        {5, 10, 5000, {20}},
        // Both rates 0: never due.
        {0, 0, 1000, {0, 0}},
    };
    for (const Case& c : cases) {
        // New for each case but kept across its steps, because the time not yet spent on a
        // particle is carried inside the emitter: 33, 66, 99, then 132 ms, which passes 100.
        CParticleBoxEmitter e(core::aabbox3df(0, 0, 0, 1, 1, 1), kUp, c.minRate, c.maxRate, kBlack, kWhite, 100, 100,
                              0);
        u32 now = 1000;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            now += c.step;
            EXPECT_EQ(emit(e, now, c.step).size(), c.counts[i]) << c.minRate << "/" << c.maxRate << " step " << i;
        }
    }
}

TEST_F(EmitterTest, DrawnRateStaysBelowTheMaximum)
{
    // Rates 5/10 draw 5 to 9: after 1000 ms at most 9 (never 10) and at least 5.
    for (int run = 0; run < 200; ++run) {
        // The generator is not reseeded between runs, so the emitters see different draws.
        CParticleBoxEmitter e(core::aabbox3df(0, 0, 0, 1, 1, 1), kUp, 5, 10, kBlack, kWhite, 100, 100, 0);
        const size_t n = emit(e, 2000, 1000).size();
        EXPECT_GE(n, 5u);
        EXPECT_LE(n, 9u);
    }
}

TEST_F(EmitterTest, BoxPlacesWholeOffsetsInsideTheBox)
{
    const core::aabbox3df box(-10, 0, -10, 5, 30, 10);
    CParticleBoxEmitter e(box, kUp, 100, 100, kBlack, kWhite, 2000, 4000, 0);
    const std::vector<SParticle> ps = emit(e, 5000, 1000);
    ASSERT_EQ(ps.size(), 100u);
    for (const SParticle& p : ps) {
        // Offsets count from the minimum edge in whole units below the extent: 15 on X, so 0 to
        // 14, then 30 on Y and 20 on Z. The maximum edge itself is not reached.
        const core::vector3df o = p.position - box.MinEdge;
        EXPECT_TRUE(isWhole(o.X) && isWhole(o.Y) && isWhole(o.Z));
        EXPECT_GE(o.X, 0.f);
        EXPECT_LT(o.X, 15.f);
        EXPECT_GE(o.Y, 0.f);
        EXPECT_LT(o.Y, 30.f);
        EXPECT_GE(o.Z, 0.f);
        EXPECT_LT(o.Z, 20.f);
        // No angle: exactly the direction, at birth and now.
        EXPECT_EQ(p.velocity, kUp);
        EXPECT_EQ(p.birthVelocity, kUp);
        EXPECT_EQ(p.birthTime, 5000u);
        // Born at 5000 with a life from 2000 up to but not including 4000 ms.
        EXPECT_GE(p.deathTime, 7000u);
        EXPECT_LT(p.deathTime, 9000u);
        EXPECT_EQ(p.currentColor, p.birthColor);
        EXPECT_EQ(p.currentColor.getAlpha(), 255u);
        // Grey from black to white: the three channels move together.
        EXPECT_EQ(p.currentColor.getRed(), p.currentColor.getGreen());
        EXPECT_EQ(p.quadSize, 0.f);
        EXPECT_EQ(p.spinAngle, 0.f);
    }
}

TEST_F(EmitterTest, InvertedAndEmptyBoxAxes)
{
    // Z from 0 down to -1 still offsets upward from the minimum edge; an
    // empty X extent gives no offset rather than a NaN.
    CParticleBoxEmitter e(core::aabbox3df(3, 0, 0, 3, 10, -1), kUp, 100, 100, kBlack, kWhite, 100, 100, 0);
    // The Z extent counts as 1, and the sole whole offset below 1 is 0, so Z stays at the edge.
    for (const SParticle& p : emit(e, 5000, 1000)) {
        EXPECT_EQ(p.position.X, 3.f);
        EXPECT_EQ(p.position.Z, 0.f);
        EXPECT_FALSE(std::isnan(p.position.Y));
    }
}

TEST_F(EmitterTest, ShapesPlaceParticlesInsideThem)
{
    const core::vector3df c(1, 2, 3);
    CParticleSphereEmitter sphere(c, 1.f, kUp, 100, 100, kBlack, kWhite, 100, 100, 0);
    CParticleRingEmitter ring(c, 10.f, 2.f, kUp, 100, 100, kBlack, kWhite, 100, 100, 0);
    CParticleCylinderEmitter outline(c, 2.f, core::vector3df(0, 1, 0), 5.f, true, kUp, 100, 100, kBlack, kWhite, 100,
                                     100, 0);
    CParticleCylinderEmitter solid(c, 2.f, core::vector3df(0, 1, 0), 5.f, false, kUp, 100, 100, kBlack, kWhite, 100,
                                   100, 0);
    const f32 eps = 1e-3f;
    // The ring and cylinder bounds carry this factor, the length of an offset equally large on X
    // and Z. For the ring, 10 plus or minus half the width 2 spans 9 to 11 before the factor.
    const f32 r2 = std::sqrt(2.f);

    // The bound is the corner of the cube around the sphere: 1 on each axis gives sqrt(3).
    for (const SParticle& p : emit(sphere, 5000, 1000))
        EXPECT_LE(p.position.getDistanceFrom(c), std::sqrt(3.f) + eps);
    for (const SParticle& p : emit(ring, 5000, 1000)) {
        EXPECT_NEAR(p.position.Y, c.Y, eps);
        EXPECT_GE(horizontal(p.position, c), 9.f * r2 - eps);
        EXPECT_LE(horizontal(p.position, c), 11.f * r2 + eps);
    }
    // The outline has one fixed distance, 2 * sqrt(2) or about 2.83, which for the solid form
    // below is just the upper bound. Heights start at the centre and stop short of 5 above it.
    for (const SParticle& p : emit(outline, 5000, 1000)) {
        EXPECT_NEAR(horizontal(p.position, c), 2.f * r2, eps);
        EXPECT_GE(p.position.Y, c.Y - eps);
        EXPECT_LT(p.position.Y, c.Y + 5.f);
    }
    for (const SParticle& p : emit(solid, 5000, 1000))
        EXPECT_LE(horizontal(p.position, c), 2.f * r2 + eps);
}

TEST_F(EmitterTest, ZeroSizedShapesGiveNoNaN)
{
    CParticleSphereEmitter sphere(core::vector3df(), 0.f, kUp, 10, 10, kBlack, kWhite, 100, 100, 0);
    CParticleRingEmitter ring(core::vector3df(), 0.f, 0.f, kUp, 10, 10, kBlack, kWhite, 100, 100, 0);
    CParticleCylinderEmitter cyl(core::vector3df(), 0.f, core::vector3df(0, 1, 0), 0.f, false, kUp, 10, 10, kBlack,
                                 kWhite, 100, 100, 0);
    IParticleEmitter* all[] = {&sphere, &ring, &cyl};
    // A size of 0 leaves no range to draw from; the full count of 10 still has to come, exactly at
    // the centre.
    for (IParticleEmitter* e : all) {
        const std::vector<SParticle> ps = emit(*e, 5000, 1000);
        EXPECT_EQ(ps.size(), 10u);
        for (const SParticle& p : ps)
            EXPECT_EQ(p.position, core::vector3df()) << e->getType();
    }
}

TEST_F(EmitterTest, PointEmitsOneAtTheOriginPerCall)
{
    CParticlePointEmitter e(kUp, 100, 100, kBlack, kWhite, 500, 500, 0);
    const std::vector<SParticle> ps = emit(e, 5000, 1000);
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].position, core::vector3df());
    // Equal life limits leave nothing to draw: 5000 + 500.
    EXPECT_EQ(ps[0].deathTime, 5500u);
    // The time was spent: nothing more is due at once.
    EXPECT_EQ(emit(e, 5000, 0).size(), 0u);
}

TEST_F(EmitterTest, MaxAngleTurnsKeepTheSpeed)
{
    CParticleBoxEmitter e(core::aabbox3df(0, 0, 0, 1, 1, 1), core::vector3df(0, 1, 0), 100, 100, kBlack, kWhite, 100,
                          100, 30);
    bool turned = false;
    for (const SParticle& p : emit(e, 5000, 1000)) {
        // Turning keeps the length, so the speed stays 1 whatever angles are drawn.
        EXPECT_NEAR(p.velocity.getLength(), 1.f, 1e-5f);
        // Three turns of under 30 degrees each stay well above the XZ plane.
        EXPECT_GT(p.velocity.Y, 0.f);
        // Collected over the particles, since a single one may draw no visible turn.
        turned = turned || p.velocity.X != 0.f || p.velocity.Z != 0.f;
        EXPECT_EQ(p.birthVelocity, p.velocity);
    }
    EXPECT_TRUE(turned);
}

TEST_F(EmitterTest, SameSeedSameParticles)
{
    auto run = []() {
        // Reseeding and a new emitter are both needed: the random sequence and the time carried
        // between steps both shape the result.
        os::Randomizer::reset(77);
        CParticleRingEmitter e(core::vector3df(), 5.f, 1.f, kUp, 5, 50, kBlack, kWhite, 100, 900, 45);
        std::vector<SParticle> all;
        for (u32 t = 1; t <= 20; ++t)
            for (const SParticle& p : emit(e, t * 40, 40))
                all.push_back(p);
        return all;
    };
    const std::vector<SParticle> a = run();
    const std::vector<SParticle> b = run();
    // Fatal, as the loop indexes b by the size of a; the next check keeps it from passing on
    // nothing.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].deathTime, b[i].deathTime);
        EXPECT_EQ(a[i].currentColor, b[i].currentColor);
    }
}

/// A mesh of one buffer holding `n` vertices at x = 0 .. n-1 with normal +Y.
SMesh* lineMesh(u32 n, u32 buffers = 1)
{
    SMesh* m = new SMesh();
    for (u32 b = 0; b < buffers; ++b) {
        CMeshBuffer<video::S3DVertex>* mb = new CMeshBuffer<video::S3DVertex>();
        // The normal is (0, 2, 0), so not of unit length, and Y is the buffer number.
        for (u32 i = 0; i < n; ++i)
            mb->Vertices.push_back(video::S3DVertex((f32)i, (f32)b, 0, 0, 2, 0, kWhite, 0, 0));
        m->addMeshBuffer(mb);
        mb->drop();
    }
    return m;
}

TEST_F(EmitterTest, MeshEmitterEveryVertexOrRandomVertex)
{
    SMesh* mesh = lineMesh(100);
    {
        // Amount 3 with every vertex: 300 particles, in vertex order.
        CParticleMeshEmitter e(mesh, false, kUp, 1.f, -1, true, 30, 30, kBlack, kWhite, 100, 100, 0);
        // 30 per second for 100 ms is 3, taken once per vertex: 3 * 100. The list goes through the
        // 100 vertices and starts over, so index 100 is vertex 0 again.
        const std::vector<SParticle> ps = emit(e, 5000, 100);
        ASSERT_EQ(ps.size(), 300u);
        EXPECT_EQ(ps[0].position.X, 0.f);
        EXPECT_EQ(ps[99].position.X, 99.f);
        EXPECT_EQ(ps[100].position.X, 0.f);
        EXPECT_EQ(ps[0].velocity, kUp);
    }
    {
        // One random vertex per particle; the normal over the modifier as travel.
        CParticleMeshEmitter e(mesh, true, kUp, 4.f, 0, false, 30, 30, kBlack, kWhite, 100, 100, 0);
        const std::vector<SParticle> ps = emit(e, 5000, 100);
        ASSERT_EQ(ps.size(), 3u);
        for (const SParticle& p : ps) {
            EXPECT_TRUE(isWhole(p.position.X) && p.position.X < 100.f);
            // The normal (0, 2, 0) divided by the modifier 4; kUp is passed over because this
            // emitter uses normals.
            EXPECT_EQ(p.velocity, core::vector3df(0, 0.5f, 0));
        }
    }
    {
        // A buffer number past the mesh, or no mesh at all: nothing.
        CParticleMeshEmitter past(mesh, false, kUp, 1.f, 5, false, 30, 30, kBlack, kWhite, 100, 100, 0);
        EXPECT_EQ(emit(past, 5000, 100).size(), 0u);
        CParticleMeshEmitter none(0, false, kUp, 1.f, -1, false, 30, 30, kBlack, kWhite, 100, 100, 0);
        EXPECT_EQ(emit(none, 5000, 100).size(), 0u);
        // A zero normal modifier starts the particle at rest, not at infinity.
        CParticleMeshEmitter zero(mesh, true, kUp, 0.f, 0, false, 30, 30, kBlack, kWhite, 100, 100, 0);
        for (const SParticle& p : emit(zero, 5000, 100))
            EXPECT_EQ(p.velocity, core::vector3df());
    }
    // The emitters above live in inner blocks and are gone by now, so the mesh outlasts them.
    mesh->drop();
}

TEST_F(EmitterTest, AnimatedMeshEmitterReadsTheCurrentFrame)
{
    // Frame f of the mesh holds one vertex line at height f.
    SAnimatedMesh* am = new SAnimatedMesh();
    for (u32 f = 0; f < 4; ++f) {
        SMesh* m = new SMesh();
        CMeshBuffer<video::S3DVertex>* mb = new CMeshBuffer<video::S3DVertex>();
        for (u32 i = 0; i < 3; ++i)
            mb->Vertices.push_back(video::S3DVertex((f32)i, (f32)f, 0, 0, 1, 0, kWhite, 0, 0));
        m->addMeshBuffer(mb);
        mb->drop();
        am->addMesh(m);
        m->drop();
    }
    CAnimatedMeshSceneNode* node =
        new CAnimatedMeshSceneNode(am, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
    // Frame 2.7 is cut down to 2, not rounded to 3.
    node->setCurrentFrame(2.7f);
    CParticleAnimatedMeshSceneNodeEmitter e(node, false, kUp, 1.f, -1, true, 20, 20, kBlack, kWhite, 100, 100, 0);
    const std::vector<SParticle> ps = emit(e, 5000, 60);
    // 20 per second for 60 ms is 1.2, so one round over the 3 vertices.
    EXPECT_EQ(ps.size(), 3u);
    for (const SParticle& p : ps)
        EXPECT_EQ(p.position.Y, 2.f);
    node->drop();
    am->drop();
}

TEST_F(EmitterTest, BoxAttributesRoundTripWithTheirLimits)
{
    CParticleBoxEmitter src(core::aabbox3df(2, 4, 6, 4, 8, 10), core::vector3df(1, 0, 0), 300, 500, kBlack, kWhite,
                            3000, 1000, 15);
    io::CAttributes* a = new io::CAttributes();
    src.serializeAttributes(a);
    // The attribute holds half the extents: (2, 4, 4) / 2. The box's place is not stored, so it
    // comes back centred on the origin below.
    EXPECT_EQ(a->getAttributeAsVector3d("Box"), core::vector3df(1, 2, 2));

    CParticleBoxEmitter dst(core::aabbox3df(), core::vector3df(), 1, 1, kWhite, kWhite, 1, 1, 0);
    const s32 stop = dst.deserializeAttributes(0, a);
    // The result is the index of the last attribute itself, not the one after it.
    EXPECT_EQ(stop, a->findAttribute("MaxAngleDegrees"));
    EXPECT_EQ(dst.getBox(), core::aabbox3df(-1, -2, -2, 1, 2, 2));
    EXPECT_EQ(dst.getDirection(), core::vector3df(1, 0, 0));
    // Rates of 300 and 500 are held at 200 on reading, and a maximum life below the minimum, 1000
    // against 3000, is raised to it.
    EXPECT_EQ(dst.getMinParticlesPerSecond(), 200u);
    EXPECT_EQ(dst.getMaxParticlesPerSecond(), 200u);
    EXPECT_EQ(dst.getMinLifeTime(), 3000u);
    EXPECT_EQ(dst.getMaxLifeTime(), 3000u);
    EXPECT_EQ(dst.getMaxAngleDegrees(), 15);
    a->drop();

    // A zero direction and box read back as the defaults.
    io::CAttributes* z = new io::CAttributes();
    z->addVector3d("Box", core::vector3df(0, -3, 2));
    z->addVector3d("Direction", core::vector3df());
    z->addInt("MaxAngleDegrees", 0);
    dst.deserializeAttributes(0, z);
    // Half extents of 0 and -3 are both replaced by 1, while 2 is kept.
    EXPECT_EQ(dst.getBox(), core::aabbox3df(-1, -1, -2, 1, 1, 2));
    EXPECT_EQ(dst.getDirection(), core::vector3df(0, 0.01f, 0));
    // These attributes hold no rate, which reads as 1 instead of keeping the earlier 200.
    EXPECT_EQ(dst.getMinParticlesPerSecond(), 1u);
    z->drop();
}

TEST_F(EmitterTest, ExtremeAnglesFromAttributesStillTurnTheTravelVector)
{
    // The lowest s32 is written as a difference because 2147483648 does not fit an int, and the
    // list needs elements of one type. Taking its absolute value in 32 bits would overflow.
    for (s32 angle : {-2147483647 - 1, 2147483647}) {
        io::CAttributes* a = new io::CAttributes();
        a->addVector3d("Direction", core::vector3df(0, 1, 0));
        a->addInt("MinParticlesPerSecond", 100);
        a->addInt("MaxParticlesPerSecond", 100);
        a->addInt("MaxAngleDegrees", angle);
        CParticleBoxEmitter e(core::aabbox3df(0, 0, 0, 1, 1, 1), core::vector3df(0, 1, 0), 1, 1, kBlack, kWhite, 100,
                              100, 0);
        e.deserializeAttributes(0, a);
        a->drop();
        // Kept as read, so the turning itself has to cope with the full s32 range.
        EXPECT_EQ(e.getMaxAngleDegrees(), angle);
        for (const SParticle& p : emit(e, 5000, 1000))
            EXPECT_NEAR(p.velocity.getLength(), 1.f, 1e-4f) << angle;
    }
}

} // namespace
