// Model-based particle systems: the generator, the domains, the models'
// update, the forces and the billboard render data, against hand-computed
// values.

#include "CPSQuadMeshBuffer.h"
#include "PDomain.h"
#include "PForces.h"
#include "PSParticleSystem.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace zoz;

namespace {

/// The same generator written the long way: x * 48271 mod (2^31 - 1).
struct Reference {
    // The 64-bit state gives the product room: a state just under 2^31 times 48271 is about
    // 1.04e14, far past 32 bits. The start value has to equal the seed of a default-constructed
    // ps::PSRandom, because the tests compare the two draw for draw.
    int64_t x = 123456789;
    // The modulus is prime, so a state from 1 to 2147483646 can't turn into 0 and the result stays
    // above 0. It can reach exactly 1, since the largest quotients round up to 1.f when narrowed
    // to f32.
    f32 draw()
    {
        x = (x * 48271) % 2147483647;
        return (f32)((double)x / 2147483647.0);
    }
};

/// A system with a quad render mesh, configured by `setup`, then reset.
struct System {
    // The render mesh goes in first, then the test's own parameters, and reset() comes last so
    // that it sees both. A parameter that reset() reads must therefore be set inside `setup`, not
    // on the finished object.
    template <class F>
    explicit System(F setup)
    {
        Sys = ps::PSManager::getInstance().createParticleSystem();
        Quad = new ps::CPSQuadMeshBuffer();
        Material.DiffuseColor = video::SColor(255, 10, 20, 30);
        // The mesh is given the address of a member, so the material has to stay alive as long as
        // the mesh is used. The destructor body runs before the members are destroyed, which keeps
        // that order.
        Quad->setMaterial(&Material);
        *static_cast<scene::IMeshBuffer**>(Sys->getParameter("RenderMesh")) = Quad;
        setup(*Sys);
        Sys->reset();
    }
    System() : System([](ps::IParticleSystem&) {}) {}
    ~System()
    {
        // The system holds a plain pointer to the quad through "RenderMesh", so the system goes
        // first and the test's reference to the quad is given up afterwards.
        delete Sys;
        Quad->drop();
    }
    void setInt(const c8* name, s32 v) { *static_cast<s32*>(Sys->getParameter(name)) = v; }

    ps::IParticleSystem* Sys;
    ps::CPSQuadMeshBuffer* Quad;
    video::SMaterial Material;
};

// getParameter() hands back an untyped pointer to the stored value. The name must be a known one,
// as an unknown name gives null, and the type written here must be the type stored under it. Float
// parameters go through setParameter() instead.
void setInt(ps::IParticleSystem& s, const c8* name, s32 v) { *static_cast<s32*>(s.getParameter(name)) = v; }
void setVec(ps::IParticleSystem& s, const c8* name, core::vector3df v)
{
    *static_cast<core::vector3df*>(s.getParameter(name)) = v;
}

TEST(ModelSystemTest, GeneratorMatchesTheMinimalStandard)
{
    // Both generators start from their default seeds. The comparison is exact, so the narrowing
    // from double to f32 has to match as well as the integer sequence.
    ps::PSRandom r;
    Reference ref;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(r.draw(), ref.draw()) << i;
    // The seed is the modulus minus 1, the largest state. Its first step gives 2147483647 - 48271
    // = 2147435376, a draw of about 0.99998, so the range is tested from its upper end.
    ps::PSRandom edge(2147483646);
    for (int i = 0; i < 100; ++i) {
        const f32 v = edge.draw();
        EXPECT_GT(v, 0.f);
        // 1 is allowed here because of the rounding to f32; code that scales a draw to an index
        // must not count on a value below 1.
        EXPECT_LE(v, 1.f);
    }
}

TEST(ModelSystemTest, Domains)
{
    ps::PDBox box(2, 2, 2);
    EXPECT_EQ(box.Min, core::vector3df(-1, -1, -1));
    EXPECT_EQ(box.Max, core::vector3df(1, 1, 1));
    // 6 is the sum of the three edges, 2 + 2 + 2; the volume would be 8.
    EXPECT_EQ(box.size(), 6.f);
    // Points on a face count as inside: two of the three coordinates lie exactly on the limits.
    EXPECT_TRUE(box.within(core::vector3df(1, 0, -1)));
    EXPECT_FALSE(box.within(core::vector3df(1.01f, 0, 0)));

    // The outer radius comes before the inner one. The checks below show a hollow ball: 0.5 from
    // the centre falls into the hole, while distances of exactly 1 and 3 belong to the shell.
    ps::PDSphere shell(core::vector3df(), 3, 1);
    EXPECT_EQ(shell.OuterRadius, 3.f);
    EXPECT_EQ(shell.InnerRadius, 1.f);
    EXPECT_FALSE(shell.within(core::vector3df(0.5f, 0, 0)));
    EXPECT_TRUE(shell.within(core::vector3df(0, 1, 0)));
    EXPECT_TRUE(shell.within(core::vector3df(0, 0, 3)));
    // With equal radii the shell has no thickness, and size() gives the area of the sphere, 4 x pi
    // x 2 x 2, about 50.27, instead of a volume.
    ps::PDSphere surface(core::vector3df(1, 1, 1), 2, 2);
    EXPECT_NEAR(surface.size(), 4.f * 3.14159265f * 4.f, 1e-4f);

    // Height 4 and radius 1, centred on the origin: the base sits at y = -2 and the axis vector
    // carries the full height, so the top is at y = 2 and still counts as inside.
    ps::PDCylinder cyl(4, 1);
    EXPECT_EQ(cyl.Base, core::vector3df(0, -2, 0));
    EXPECT_EQ(cyl.Axis, core::vector3df(0, 4, 0));
    EXPECT_EQ(cyl.V, core::vector3df(0, 0, 1));
    EXPECT_TRUE(cyl.within(core::vector3df(0, 2, 0)));
    EXPECT_FALSE(cyl.within(core::vector3df(0, 2.01f, 0)));
    EXPECT_FALSE(cyl.within(core::vector3df(1.01f, 0, 0)));

    // One generator feeds the four shapes in turn, so each shape is sampled from a different
    // stretch of the sequence.
    ps::PSRandom r;
    ps::PDomain* shapes[] = {&box, &shell, &surface, &cyl};
    for (ps::PDomain* d : shapes)
        for (int i = 0; i < 200; ++i) {
            const core::vector3df p = d->generate(r);
            // A point generated on the surface sphere can miss radius 2 by a rounding error and so
            // fail the exact within() test. For that shape a distance within 1e-5 of the radius is
            // accepted too.
            EXPECT_TRUE(d->within(p) || (d == &surface && std::fabs(p.getDistanceFrom(surface.Center) - 2.f) < 1e-5f))
                << d->getType() << " " << p.X << "," << p.Y << "," << p.Z;
        }

    // A pure translation: the cylinder's base moves, its axes stay; twice
    // gives the same result.
    core::matrix4 move;
    move.setTranslation(core::vector3df(10, 0, 0));
    for (int k = 0; k < 2; ++k) {
        // The matrix has to be applied to the shape as it was built, not to the last result. If
        // the moves added up, the second pass would put the base at x = 20 and the box minimum at
        // x = 19.
        cyl.transform(move.pointer());
        EXPECT_EQ(cyl.Base, core::vector3df(10, -2, 0));
        EXPECT_EQ(cyl.Axis, core::vector3df(0, 4, 0));
        EXPECT_EQ(cyl.U, core::vector3df(1, 0, 0));
        box.transform(move.pointer());
        EXPECT_EQ(box.Min, core::vector3df(9, -1, -1));
        shell.transform(move.pointer());
        EXPECT_EQ(shell.Center, core::vector3df(10, 0, 0));
    }
    // The caller owns the copy. It carries the moved base, not the one from construction, and the
    // cast is valid because the copy has the cylinder's own type.
    ps::PDomain* copy = cyl.copy();
    EXPECT_EQ(static_cast<ps::PDCylinder*>(copy)->Base, cyl.Base);
    delete copy;
}

TEST(ModelSystemTest, BirthsFollowTheRateAndTheCap)
{
    struct Case {
        f32 rate;
        s32 cap;
        f32 step;
        std::vector<size_t> counts;
    };
    // Traced: 2 per second x 0.25 s is half a particle per step, so the running sum 0.5, 1, 1.5,
    // 2, 2.5, 3 gives whole births 0, 1, 1, 2, 2, 3. At 10 per second the same step makes 2.5: two
    // are born first, and the next step would reach 5 but stops at 3.
    const Case cases[] = {
        // One particle every second step of 0.25 s; the remainder carries.
        {2.f, 100, 0.25f, {0, 1, 1, 2, 2, 3}},
        // At the cap nothing more is born (the particles live 10 s).
        {10.f, 3, 0.25f, {2, 3, 3, 3}},
        // 0 means no cap.
        {10.f, 0, 0.5f, {5, 10, 15}},
    };
    for (const Case& c : cases) {
        System s([&](ps::IParticleSystem& sys) {
            sys.setParameter("BirthRate", c.rate);
            setInt(sys, "MaxParticles", c.cap);
            // The longest case runs for 1.5 s, so a life of 10 s keeps deaths out of the counts.
            sys.setParameter("Life", 10.f);
        });
        f32 t = 0.f;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            // update() takes the absolute time and works out the step itself, so the test has to
            // add up the steps.
            t += c.step;
            s.Sys->update(t);
            EXPECT_EQ(s.Sys->Particles.size(), c.counts[i]) << c.rate << " step " << i;
        }
        // Same time again: dt 0, nothing born, nothing ages.
        const size_t n = s.Sys->Particles.size();
        // The guard on n keeps the test from reading the first element of an empty list.
        const f32 age = n ? s.Sys->Particles[0].age : 0.f;
        s.Sys->update(t);
        EXPECT_EQ(s.Sys->Particles.size(), n);
        if (n) {
            EXPECT_EQ(s.Sys->Particles[0].age, age);
        }
    }
}

TEST(ModelSystemTest, NewbornPlacedAndMovedAsHandComputed)
{
    System s([](ps::IParticleSystem& sys) {
        sys.setParameter("BirthRate", 2.f);
        setInt(sys, "MaxParticles", 10);
        sys.setParameter("Speed", 10.f);
        sys.setParameter("SpeedVariation", 0.f);
        // The direction has length 2 on purpose for the check: the velocity below is (0, 10, 0),
        // so it is normalised before the speed of 10 is applied. Otherwise the result would be 20.
        setVec(sys, "Direction", core::vector3df(0, 2, 0));
        sys.setParameter("DirectionVariation", 0.f);
        sys.setParameter("Life", 3.f);
        sys.setParameter("LifeVariation", 1.f);
        sys.setParameter("TargetSize", 4.f);
        sys.setParameter("SizeVariation", 0.5f);
    });
    // 2 per second x 0.5 s makes exactly one particle, so the draws below belong to it alone.
    s.Sys->update(0.5f);
    ASSERT_EQ(s.Sys->Particles.size(), 1u);
    // Draws: size, then x y z in the 2 x 2 x 2 box, then speed, then life.
    Reference r;
    // The variation is a full width around the target: 4 x 0.5 x (draw - 0.5) lies between -1 and
    // 1, so the size is between 3 and 5.
    const f32 size = 4.f + 4.f * 0.5f * (r.draw() - 0.5f);
    const f32 x = -1.f + r.draw() * 2.f;
    const f32 y = -1.f + r.draw() * 2.f;
    const f32 z = -1.f + r.draw() * 2.f;
    // The speed takes its draw even with a variation of 0. Leaving it out would shift the
    // sequence, and the life below would be computed from the wrong value.
    r.draw();
    const f32 life = 3.f + 1.f * (r.draw() - 0.5f);
    const ps::SParticle& p = s.Sys->Particles[0];
    EXPECT_FLOAT_EQ(p.targetSize, size);
    EXPECT_FLOAT_EQ(p.position.X, x);
    // Speed 10 along Y for 0.5 s adds 5 to the drawn height.
    EXPECT_FLOAT_EQ(p.position.Y, y + 5.f) << "aged and moved by the step that made it";
    EXPECT_FLOAT_EQ(p.position.Z, z);
    EXPECT_EQ(p.velocity, core::vector3df(0, 10, 0));
    EXPECT_FLOAT_EQ(p.life, life);
    EXPECT_FLOAT_EQ(p.age, 0.5f);
    EXPECT_EQ(p.color, video::SColor(255, 255, 255, 255));
    EXPECT_EQ(p.texMatrix[0], 1.f);
    EXPECT_EQ(p.texMatrix[4], 1.f);

    // Back in time: the run from 0 repeats exactly.
    const core::vector3df before = p.position;
    // `before` is a copy because p refers into the particle list, which these updates rewrite. For
    // the position to repeat, going back from 2 to 0.5 has to restart the random sequence as well
    // as the particles.
    s.Sys->update(2.f);
    s.Sys->update(0.5f);
    ASSERT_EQ(s.Sys->Particles.size(), 1u);
    EXPECT_EQ(s.Sys->Particles[0].position, before);
}

TEST(ModelSystemTest, RandomDirectionsAndShortLives)
{
    // The second direction is not zero but only 0.0000005 long. It has to be treated like zero,
    // giving a random direction to the newborn instead of one shared direction along Z.
    const core::vector3df zeroish[] = {core::vector3df(), core::vector3df(0, 0, 0.0000005f)};
    for (const core::vector3df& dir : zeroish) {
        System s([&](ps::IParticleSystem& sys) {
            sys.setParameter("BirthRate", 100.f);
            setInt(sys, "MaxParticles", 0);
            sys.setParameter("Speed", 3.f);
            setVec(sys, "Direction", dir);
            sys.setParameter("Life", 5.f);
        });
        // 100 per second x 0.2 s makes 20 births, enough to compare directions.
        s.Sys->update(0.2f);
        ASSERT_EQ(s.Sys->Particles.size(), 20u);
        bool varied = false;
        for (const ps::SParticle& p : s.Sys->Particles) {
            // Whatever direction is drawn, it has to be of unit length before scaling, or the
            // speed would differ from 3.
            EXPECT_NEAR(p.velocity.getLength(), 3.f, 1e-4f);
            varied = varied || !(p.velocity == s.Sys->Particles[0].velocity);
        }
        EXPECT_TRUE(varied);
    }
    // A life no longer than the first step ends in the update that made it.
    System brief([](ps::IParticleSystem& sys) {
        sys.setParameter("BirthRate", 10.f);
        setInt(sys, "MaxParticles", 0);
        sys.setParameter("Life", 0.5f);
    });
    // Five particles are due, 10 x 0.5. Each ages to 0.5 in the same update, and an age equal to
    // the life already counts as dead.
    brief.Sys->update(0.5f);
    EXPECT_EQ(brief.Sys->Particles.size(), 0u);
}

TEST(ModelSystemTest, SizeGrowsAndFades)
{
    // Growth scales the target by age / 2 and the fade by remaining life / 2.5. With a life of 3 s
    // the two overlap from age 0.5 to age 2, which is the range the second check falls in.
    System s([](ps::IParticleSystem& sys) {
        sys.setParameter("BirthRate", 1.f);
        sys.setParameter("TargetSize", 8.f);
        sys.setParameter("SizeGrowthTime", 2.f);
        sys.setParameter("SizeFadeTime", 2.5f);
        sys.setParameter("Life", 3.f);
    });
    // The size follows the age before this update's ageing.
    s.Sys->update(1.f);
    ASSERT_EQ(s.Sys->Particles.size(), 1u);
    EXPECT_FLOAT_EQ(s.Sys->Particles[0].size, 0.f);
    // Age 1 of 3: growing (4) and within 2.5 s of death: the fade (8 x 2 / 2.5) wins.
    s.Sys->update(2.f);
    // Growth alone would give 8 x 1 / 2 = 4; the expected 6.4 shows that the fade replaces it,
    // neither multiplying it nor taking the smaller value.
    EXPECT_FLOAT_EQ(s.Sys->Particles[0].size, 6.4f);
    // Age 2, 1 s left.
    s.Sys->update(2.5f);
    EXPECT_FLOAT_EQ(s.Sys->Particles[0].size, 3.2f);
}

TEST(ModelSystemTest, ForcesMoveParticlesAsHandComputed)
{
    System s;
    ps::IParticleSystem& ctx = *s.Sys;
    // The forces are called directly, without update(), so the time step they read from the
    // context has to be set by hand.
    ctx.Dt = 0.5f;
    // Puts a single fresh particle into the context. The returned pointer leads into the vector,
    // so it is to be used before the next call replaces the contents.
    auto one = [&](core::vector3df pos, core::vector3df vel) {
        ctx.Particles.assign(1, ps::SParticle());
        ctx.Particles[0].position = pos;
        ctx.Particles[0].velocity = vel;
        return &ctx.Particles[0];
    };
    core::matrix4 world;
    world.setTranslation(core::vector3df(0, 0, 0));

    // Directional gravity along the node's Z axis, no decay: the same pull anywhere.
    ps::SGravityBlock g;
    // The block keeps a pointer to the matrix elements, not a copy, so `world` has to live as long
    // as the force is used.
    g.World = world.pointer();
    g.Strength = 2.f;
    for (f32 far : {0.f, 100.f}) {
        // Each pass adds 2 x 0.5 = 1 to the Z velocity. The distance of 0 or 100 plays no part
        // while the decay is 0.
        ps::SParticle* p = one(core::vector3df(0, 0, far), core::vector3df(1, 0, 0));
        ps::PGravity(&g).apply(0, 1, ctx);
        EXPECT_EQ(p->velocity, core::vector3df(1, 0, 1));
    }
    // With decay: strength x e^(-decay x distance to the plane).
    g.Decay = 0.5f;
    // Only the distance along the axis counts: the particle is 2 from the plane, so the factor is
    // e^(-0.5 x 2) = e^-1 and the gain about 0.368. The pull stays along +Z although the particle
    // lies on the negative side.
    ps::SParticle* p = one(core::vector3df(3, 3, -2), core::vector3df());
    ps::PGravity(&g).apply(0, 1, ctx);
    EXPECT_NEAR(p->velocity.Z, 2.f * std::exp(-1.f) * 0.5f, 1e-6f);
    // A point force on a particle at the node itself changes nothing.
    g.Type = 1;
    // At distance 0 there is no direction to normalise. Dividing by that length would turn the
    // velocity into NaN, which the exact comparison would catch.
    p = one(core::vector3df(), core::vector3df(1, 2, 3));
    ps::PGravity(&g).apply(0, 1, ctx);
    EXPECT_EQ(p->velocity, core::vector3df(1, 2, 3));
    // A point force pulls toward the node.
    g.Decay = 0.f;
    // Four units out along X the pull is the unit vector (-1, 0, 0) x 2 x 0.5; without decay the
    // distance doesn't weaken it.
    p = one(core::vector3df(4, 0, 0), core::vector3df());
    ps::PGravity(&g).apply(0, 1, ctx);
    EXPECT_EQ(p->velocity, core::vector3df(-1, 0, 0));

    // Wind moves the position by dt x (strength x dt) along the axis.
    ps::SWindBlock w;
    w.World = world.pointer();
    w.Strength = 4.f;
    // 4 x 0.5 gives a push of 2, and times 0.5 again it moves the particle by 1 along Z. The
    // velocity isn't touched, so wind doesn't build up from step to step.
    p = one(core::vector3df(1, 1, 1), core::vector3df());
    ps::PWind(&w).apply(0, 1, ctx);
    EXPECT_EQ(p->position, core::vector3df(1, 1, 2));
    EXPECT_EQ(p->velocity, core::vector3df());
}

TEST(ModelSystemTest, DeflectorBouncesInsideItsRectangle)
{
    System s;
    ps::IParticleSystem& ctx = *s.Sys;
    ctx.Dt = 0.5f;
    core::matrix4 world;
    ps::SDeflectorBlock b;
    b.World = world.pointer();
    b.Bounce = 0.5f;
    b.Width = 2.f;
    b.Length = 2.f;
    struct Case {
        const char* name;
        f32 friction;
        core::vector3df pos, vel, wantPos, wantVel;
    };
    // Traced with dt 0.5: from height 1 at speed 4 the plane is hit after 0.25 s. The bounce of
    // 0.5 turns -4 into 2, and the slide of 3 has covered 3 x 0.25 = 0.75 by then, which is the
    // wanted X. Friction 1 removes the slide. From height 3 the particle gets down to 1 and misses
    // the plane.
    const Case cases[] = {
        {"straight hit", 0.f, {0, 0, 1}, {0, 0, -4}, {0, 0, 0.3f}, {0, 0, 2}},
        {"no friction keeps the slide", 0.f, {0, 0, 1}, {3, 0, -4}, {0.75f, 0, 0.3f}, {3, 0, 2}},
        {"full friction keeps the bounce only", 1.f, {0, 0, 1}, {3, 0, -4}, {0.75f, 0, 0.3f}, {0, 0, 2}},
        {"outside the rectangle", 0.f, {5, 0, 1}, {0, 0, -4}, {5, 0, 1}, {0, 0, -4}},
        {"parallel to the plane", 0.f, {0, 0, 1}, {4, 0, 0}, {0, 0, 1}, {4, 0, 0}},
        {"not reaching the plane", 0.f, {0, 0, 3}, {0, 0, -4}, {0, 0, 3}, {0, 0, -4}},
    };
    for (const Case& c : cases) {
        b.Friction = c.friction;
        ctx.Particles.assign(1, ps::SParticle());
        ctx.Particles[0].position = c.pos;
        ctx.Particles[0].velocity = c.vel;
        ps::PDeflector(&b).apply(0, 1, ctx);
        // Has to stand before the checks, so that a failure names its case.
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ctx.Particles[0].position.getDistanceFrom(c.wantPos), 0.f, 1e-5f);
        EXPECT_NEAR(ctx.Particles[0].velocity.getDistanceFrom(c.wantVel), 0.f, 1e-5f);
    }
}

/// Records the order in which forces run.
struct OrderForce : ps::PForce {
    // `src` serves as the identity by which a force is found for removal. The log belongs to the
    // test and has to outlive the calls to apply().
    OrderForce(const void* src, s32 prio, std::vector<int>* log, int id) : ps::PForce(src, prio), Log(log), Id(id) {}
    void apply(u32, u32, ps::IParticleContext&) override { Log->push_back(Id); }
    std::vector<int>* Log;
    int Id;
};

TEST(ModelSystemTest, ForceListSortedAndRemovedBySource)
{
    // A rate of 0 leaves the system without particles, yet update() still has to run the forces,
    // since the log is the only evidence here.
    System s([](ps::IParticleSystem& sys) { sys.setParameter("BirthRate", 0.f); });
    std::vector<int> log;
    // These are needed for their addresses alone; their values are not read.
    int a, b, c;
    // addPForce() returns the number of forces after the insertion. The test hands the heap
    // objects over and doesn't delete them.
    EXPECT_EQ(s.Sys->addPForce(new OrderForce(&a, 5, &log, 1)), 1);
    EXPECT_EQ(s.Sys->addPForce(new OrderForce(&b, -1, &log, 2)), 2);
    EXPECT_EQ(s.Sys->addPForce(new OrderForce(&c, 5, &log, 3)), 3);
    s.Sys->update(0.1f);
    // Lower priorities run first, so -1 leads. The two forces with priority 5 keep the order in
    // which they were added.
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
    // The key shares the address of `a` but neither the priority nor the identity of the listed
    // force, so the source alone must decide the match. The key itself stays on the stack.
    OrderForce key(&a, 0, &log, 0);
    s.Sys->removePForce(&key);
    // No listed force has the log's address as its source, so removing by this key must leave the
    // list as it is.
    OrderForce none(&log, 0, &log, 0);
    s.Sys->removePForce(&none);
    log.clear();
    s.Sys->update(0.2f);
    EXPECT_EQ(log, (std::vector<int>{2, 3}));
}

TEST(ModelSystemTest, BillboardRenderData)
{
    System s([](ps::IParticleSystem& sys) {
        sys.setParameter("BirthRate", 1.f);
        sys.setParameter("TargetSize", 2.f);
        sys.setParameter("Life", 10.f);
        setInt(sys, "EmitterType", 1);
        sys.setParameter("RadiusLength", 0.f);
    });
    // 144 bytes is one quad, 4 vertices x 36 bytes. The size depends on the cap, not on the live
    // count, which is still 0; the default cap is thus one particle.
    EXPECT_EQ(s.Sys->getRenderBufferSizeNeeded(), 144);
    ps::SRenderData empty = s.Sys->getRenderData(0);
    EXPECT_EQ(empty.IndexCount, 0u);
    EXPECT_EQ(empty.ParticleCount, 0u);

    s.Sys->update(1.f);
    ASSERT_EQ(s.Sys->Particles.size(), 1u);
    // The argument is the same as for the empty result above, so the update in between has to make
    // the system rebuild its data.
    const ps::SRenderData rd = s.Sys->getRenderData(0);
    EXPECT_EQ(rd.VerticesPerParticle, 4);
    EXPECT_EQ(rd.ParticleCount, 1u);
    ASSERT_EQ(rd.IndexCount, 6u);
    // The two triangles share corners 0 and 2, the diagonal of the quad.
    const u16 idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rd.Indices[i], idx[i]);
    const video::S3DVertexComponentArrays& v = *rd.Vertices;
    ASSERT_NE(v.Position.Pointer, nullptr);
    // One vertex is 12 bytes of position, 12 of normal, 8 of texture coordinates and 4 of colour.
    // The colour comes last, at offset 12 + 12 + 8 = 32.
    EXPECT_EQ(v.Position.Stride, 36u);
    EXPECT_EQ(v.Color.Pointer - v.Position.Pointer, 32);
    // Identity view, a size-2 particle at the origin (speed 0, ball of radius 0).
    const core::vector3df corners[4] = {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    // Matches the corner order above: upper left, lower left, lower right, upper right, with V
    // growing downwards.
    const f32 tc[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int j = 0; j < 4; ++j) {
        core::vector3df pos, n;
        f32 uv[2];
        video::SColor col;
        // The arrays are interleaved and reached through byte pointers, so each value is copied
        // out at its own offset plus j strides.
        std::memcpy(&pos, v.Position.Pointer + j * 36, 12);
        std::memcpy(&n, v.Normal.Pointer + j * 36, 12);
        std::memcpy(uv, v.TexCoord[0].Pointer + j * 36, 8);
        std::memcpy(&col, v.Color.Pointer + j * 36, 4);
        EXPECT_EQ(pos, corners[j]) << j;
        EXPECT_EQ(n, core::vector3df(0, 0, 1));
        EXPECT_EQ(uv[0], tc[j][0]);
        EXPECT_EQ(uv[1], tc[j][1]);
        // Untouched by any track: the material's colour.
        EXPECT_EQ(col, video::SColor(255, 10, 20, 30));
    }
}

TEST(ModelSystemTest, RenderBufferFollowsTheLiveParticles)
{
    // "MaxParticles" 0 means no cap: the model's own buffer grows.
    System grow([](ps::IParticleSystem& sys) {
        sys.setParameter("BirthRate", 100.f);
        setInt(sys, "MaxParticles", 0);
        sys.setParameter("Life", 10.f);
    });
    // Without a cap there is no upper limit to compute a size from, so the answer is 0 instead of
    // a guess from the birth rate.
    EXPECT_EQ(grow.Sys->getRenderBufferSizeNeeded(), 0);
    grow.Sys->update(0.5f);
    ASSERT_EQ(grow.Sys->Particles.size(), 50u);
    // 100 per second x 0.5 s makes 50 particles, and 6 indices for each make the 300 checked next.
    EXPECT_EQ(grow.Sys->getRenderData(0).ParticleCount, 50u);
    EXPECT_EQ(grow.Sys->getRenderData(0).IndexCount, 300u) << "same frame: the cached data";

    // A buffer handed in from outside is not grown: only what it holds is written.
    System fixed([](ps::IParticleSystem& sys) {
        sys.setParameter("BirthRate", 100.f);
        setInt(sys, "MaxParticles", 0);
        sys.setParameter("Life", 10.f);
    });
    // Room for exactly three quads, while the update makes 50 particles live. The particle count
    // of the render data has to follow the buffer, giving 3 x 6 = 18 indices.
    std::vector<u8> outside(144 * 3);
    fixed.Sys->setRenderBuffer(outside.data(), (s32)outside.size());
    // Handing in a buffer also switches off the system's own allocation.
    EXPECT_FALSE(*static_cast<bool*>(fixed.Sys->getParameter("AllocateBuffer")));
    fixed.Sys->update(0.5f);
    const ps::SRenderData rd = fixed.Sys->getRenderData(0);
    EXPECT_EQ(rd.ParticleCount, 3u);
    EXPECT_EQ(rd.IndexCount, 18u);
    EXPECT_EQ(rd.Vertices->Position.Pointer, outside.data());
    // A null buffer changes nothing.
    fixed.Sys->setRenderBuffer(nullptr, 1000);
    EXPECT_EQ(fixed.Sys->getRenderData(1).Vertices->Position.Pointer, outside.data());
}

TEST(ModelSystemTest, HugeCapsAndRatesKeepToTheParticlesThatCanBeDrawn)
{
    // 16-bit indices reach 65536 vertices: 16384 quads are drawn at most,
    // and no system keeps more particles than that.
    for (s32 cap : {0x7fffffff, 0}) {
        System s([&](ps::IParticleSystem& sys) {
            // This asks for 5e29 births in the first step, more than an integer type can hold, so
            // the number has to be limited before it is converted.
            sys.setParameter("BirthRate", 1e30f);
            setInt(sys, "MaxParticles", cap);
            sys.setParameter("Life", 10.f);
        });
        // Checked before the first update: the huge cap must not lead reset() to reserve memory
        // for two thousand million particles.
        EXPECT_LE(s.Sys->Particles.capacity(), 16384u) << cap;
        // 16384 x 144 = 2359296 bytes. The cap as given, times 144, would overflow an s32, so it
        // has to be limited before the multiplication.
        EXPECT_EQ(s.Sys->getRenderBufferSizeNeeded(), cap ? 16384 * 144 : 0) << cap;
        s.Sys->update(0.5f);
        EXPECT_EQ(s.Sys->Particles.size(), 16384u) << cap;
        s.Sys->update(1.f);
        EXPECT_EQ(s.Sys->Particles.size(), 16384u) << cap;
        EXPECT_EQ(s.Sys->getRenderData(0).ParticleCount, 16384u) << cap;
    }
}

TEST(ModelSystemTest, UnknownParameterNames)
{
    System s;
    EXPECT_EQ(s.Sys->getParameter("NoSuchThing"), nullptr);
    // Setting an unknown name creates it, whereas asking for one above gave null.
    s.Sys->setParameter("NoSuchThing", 3.f);
    EXPECT_EQ(s.Sys->Parameters.count("NoSuchThing"), 1u);
    EXPECT_NE(s.Sys->getParameter("ViewMatrix"), nullptr);
}

} // namespace
