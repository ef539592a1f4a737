// The particle system scene node: its step, its cap, its box, its quads and
// its attribute sets.

#include "../scene/SceneTestSupport.h"
#include "CAttributes.h"
#include "CParticleAffectors.h"
#include "CParticleShapeEmitters.h"
#include "CParticleSystemSceneNode.h"
#include "ICameraSceneNode.h"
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

/// Hands out a fixed batch of particles per call.
class FixedEmitter : public IParticleEmitter
{
public:
    // Each call uses up one batch, the first in the list first. The particles handed out live in
    // Out, which the emitter owns, so they are valid until the next successful call. With no batch
    // left it returns 0 and leaves `out` as it was.
    s32 emitt(u32 now, u32, SParticle*& out) override
    {
        if (Batches.empty())
            return 0;
        // Refills the buffer with copies of the template, so nothing from an earlier batch
        // survives. Changing Template affects later batches alone.
        Out.assign(Batches.front(), Template);
        Batches.erase(Batches.begin());
        for (SParticle& p : Out) {
            p.birthTime = now;
            p.deathTime = now + Life;
        }
        out = Out.data();
        return (s32)Out.size();
    }
    void setDirection(const core::vector3df&) override {}
    void setMinParticlesPerSecond(u32) override {}
    // The one setter that stores its value, because the node reads the maximum rate to decide
    // whether to emit. Batches, not rates, decide how many particles come out.
    void setMaxParticlesPerSecond(u32 v) override { MaxRate = v; }
    void setMinStartColor(const video::SColor&) override {}
    void setMaxStartColor(const video::SColor&) override {}
    // The getters return references, so they refer to the template instead of a temporary.
    const core::vector3df& getDirection() const override { return Template.velocity; }
    u32 getMinParticlesPerSecond() const override { return 1; }
    u32 getMaxParticlesPerSecond() const override { return MaxRate; }
    const video::SColor& getMinStartColor() const override { return Template.currentColor; }
    const video::SColor& getMaxStartColor() const override { return Template.currentColor; }

    std::vector<size_t> Batches;
    SParticle Template;
    // Milliseconds from birth to death. Tests that step far ahead or need a steady colour raise
    // it.
    u32 Life = 1000;
    u32 MaxRate = 10;
    std::vector<SParticle> Out;
};

/// Records the particle draws.
class DrawDriver : public scenetest::RecordingDriver
{
public:
    void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 first, u32 end, u32 primitives,
                                 video::E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType, video::E_INDEX_TYPE iType,
                                 video::IDriverBinding** binding) override
    {
        (void)vertices;
        (void)indices;
        (void)binding;
        // Keeps the numbers of each call and not the pointers, whose buffers the node may refill
        // or move before a test looks at them.
        Draws.push_back({first, end, primitives, vType, pType, iType});
    }
    struct Draw {
        u32 first, end, primitives;
        video::E_VERTEX_TYPE vType;
        E_PRIMITIVE_TYPE pType;
        video::E_INDEX_TYPE iType;
    };
    std::vector<Draw> Draws;
};

class ParticleNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed seed makes each test draw the same random numbers, whatever ran before it.
        os::Randomizer::reset(4321);
        Driver = new DrawDriver();
        // Smgr and Mgr point to the same object, once as its class and once as its interface.
        // There is one reference between them, so TearDown() drops Smgr alone.
        Smgr = new CSceneManager(Driver, 0, 0, 0, 0);
        Mgr = Smgr;
    }
    void TearDown() override
    {
        // The manager was built on the driver and goes first; the driver's drop then releases the
        // reference the fixture got from `new`.
        Smgr->drop();
        Driver->drop();
    }

    // Makes a node without the default emitter and gives it a FixedEmitter. After the drop the
    // node's reference keeps the emitter alive, so the pointer handed back is good while the node
    // holds it. The node belongs to the scene manager and must not be dropped by the test.
    CParticleSystemSceneNode* addNode(FixedEmitter*& emitter)
    {
        CParticleSystemSceneNode* node =
            static_cast<CParticleSystemSceneNode*>(Mgr->addParticleSystemSceneNode(false));
        emitter = new FixedEmitter();
        node->setEmitter(emitter);
        emitter->drop();
        return node;
    }

    DrawDriver* Driver;
    CSceneManager* Smgr;
    ISceneManager* Mgr;
};

TEST_F(ParticleNodeTest, DefaultsAndDefaultEmitter)
{
    IParticleSystemSceneNode* node = Mgr->addParticleSystemSceneNode(true);
    ASSERT_NE(node->getEmitter(), nullptr);
    EXPECT_EQ(node->getEmitter()->getType(), EPET_BOX);
    const IParticleBoxEmitter* box = static_cast<IParticleBoxEmitter*>(node->getEmitter());
    // The default box is off centre in X and Z bounds taken together: X runs from -10 to 5, a
    // width of 15, and Y from 0 to 30. The attribute round trip further down relies on those
    // extents.
    EXPECT_EQ(box->getBox(), core::aabbox3df(-10, 0, -10, 5, 30, 10));
    EXPECT_EQ(node->getType(), ESNT_PARTICLE_SYSTEM);
    EXPECT_EQ(node->getMaterialCount(), 1u);
    // Without particles the node still has a box of its own, the cube from -1 to 1.
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(Mgr->addParticleSystemSceneNode(false)->getEmitter(), nullptr);
}

TEST_F(ParticleNodeTest, StepEmitsAffectsRemovesAndMoves)
{
    FixedEmitter* e;
    CParticleSystemSceneNode* node = addNode(e);
    node->setParticleSize(core::dimension2d<f32>(5.f, 8.f));
    node->setParticlesAreGlobal(false);
    e->Template.velocity.set(0.01f, 0, 0);
    e->Template.birthVelocity = e->Template.velocity;
    // Each entry is the size of one emission: two particles in the first step that emits, one in
    // the next.
    e->Batches = {2, 1};

    node->doParticleSystem(1000);
    EXPECT_EQ(node->getNumberOfParticles(), 0u) << "the first step only records the time";

    node->doParticleSystem(1100);
    // 0.01 units per ms over 100 ms carries both particles to x = 1. The box takes in the node's
    // origin as well, so with half of 8 added X runs from 0 - 4 to 1 + 4.
    ASSERT_EQ(node->getNumberOfParticles(), 2u);
    // Born in this step and moved by its 100 ms.
    EXPECT_FLOAT_EQ(node->getParticles()[0].position.X, 1.f);
    // The box holds the moved particles, grown by half the larger size.
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-4, -4, -4, 5, 4, 4));

    // deathTime 2100: alive at 2100, gone at 2101.
    node->doParticleSystem(2100);
    // Two particles from time 1100 and the second batch of one, born in this very step. That one
    // dies after 3100, which is why it outlasts the next check and is gone at 4000.
    EXPECT_EQ(node->getNumberOfParticles(), 3u);
    node->doParticleSystem(2101);
    EXPECT_EQ(node->getNumberOfParticles(), 1u);
    node->doParticleSystem(4000);
    EXPECT_EQ(node->getNumberOfParticles(), 0u);
    // No particles: the box keeps its last value.
    const core::aabbox3df last = node->getBoundingBox();
    // The batches are used up by now, so this step has neither births nor survivors.
    node->doParticleSystem(4100);
    EXPECT_EQ(node->getBoundingBox(), last);
}

TEST_F(ParticleNodeTest, AffectorsSeeTheNewbornBeforeTheMotion)
{
    FixedEmitter* e;
    CParticleSystemSceneNode* node = addNode(e);
    node->setParticlesAreGlobal(false);
    e->Batches = {1};
    // With a lost-force time of 0 the particle takes on the full gravity at once, without a
    // gradual build-up.
    IParticleGravityAffector* g = node->createGravityAffector(core::vector3df(0, -0.01f, 0), 0);
    node->addAffector(g);
    g->drop();
    node->doParticleSystem(1000);
    // Born at rest, the particle is given -0.01 per ms by the affector and then moved for 100 ms,
    // which makes -1. If affectors ran after the motion, or skipped the newborn, Y would still be
    // 0.
    node->doParticleSystem(1100);
    ASSERT_EQ(node->getNumberOfParticles(), 1u);
    EXPECT_FLOAT_EQ(node->getParticles()[0].position.Y, -1.f);
}

TEST_F(ParticleNodeTest, CapAndSilentEmitters)
{
    FixedEmitter* e;
    CParticleSystemSceneNode* node = addNode(e);
    // Long enough that no particle dies during the count.
    e->Life = 100000;
    // 16240 + 20 would be 16260. The node stops at 16250, so the second batch is taken in part: 10
    // particles are kept and 10 are lost.
    e->Batches = {16240, 20};
    node->doParticleSystem(1);
    node->doParticleSystem(2);
    node->doParticleSystem(3);
    EXPECT_EQ(node->getNumberOfParticles(), 16250u);

    // A maximum rate of 0, or an invisible node, emits nothing.
    CParticleSystemSceneNode* quiet = addNode(e);
    // A silent node must not even ask its emitter. The batch of 5 would be used up by such a call,
    // yet it has to be there when the node is visible again at time 4.
    e->MaxRate = 0;
    e->Batches = {5};
    quiet->doParticleSystem(1);
    quiet->doParticleSystem(2);
    EXPECT_EQ(quiet->getNumberOfParticles(), 0u);
    e->MaxRate = 10;
    quiet->setVisible(false);
    quiet->doParticleSystem(3);
    EXPECT_EQ(quiet->getNumberOfParticles(), 0u);
    quiet->setVisible(true);
    quiet->doParticleSystem(4);
    EXPECT_EQ(quiet->getNumberOfParticles(), 5u);
}

TEST_F(ParticleNodeTest, GlobalParticlesTakeTheNodeTransformation)
{
    FixedEmitter* e;
    CParticleSystemSceneNode* node = addNode(e);
    // Turned 90 degrees about Y and moved to x = 10.
    node->setPosition(core::vector3df(10, 0, 0));
    // The angles are in radians, here half of pi about Y.
    node->setRotation(ISceneNode::eulerToQuaternion(core::vector3df(0, 1.57079633f, 0)));
    // The step reads the absolute transformation, so it has to be brought up to date by hand after
    // moving the node; no scene traversal runs in this test.
    node->updateAbsolutePosition(false);
    e->Template.position.set(1, 0, 0);
    e->Template.birthVelocity.set(1, 0, 0);
    // At rest, so the position checked below comes from the transformation and not from motion.
    e->Template.velocity.set(0, 0, 0);
    e->Batches = {1};
    node->doParticleSystem(1000);
    node->doParticleSystem(1001);
    ASSERT_EQ(node->getNumberOfParticles(), 1u);
    const SParticle& p = node->getParticles()[0];
    // The expected point goes through the node's own matrix, so the check doesn't depend on which
    // way a positive angle turns. The same goes for the absolute value of the birth velocity's Z
    // below.
    core::vector3df expected(1, 0, 0);
    node->getAbsoluteTransformation().transformVect(expected);
    EXPECT_NEAR(p.position.X, expected.X, 1e-5f);
    EXPECT_NEAR(p.position.Z, expected.Z, 1e-5f);
    EXPECT_NEAR(std::fabs(p.birthVelocity.Z), 1.f, 1e-5f) << "turned into world orientation";
    EXPECT_EQ(p.velocity, core::vector3df()) << "the travel vector stays as emitted";
    // The box is back in node space: around (1, 0, 0) grown by 2.5.
    const core::aabbox3df& box = node->getBoundingBox();
    // As before, the box also takes in the origin: X runs from 0 - 2.5 to 1 + 2.5, where 2.5 is
    // half the default particle size of 5.
    EXPECT_NEAR(box.MinEdge.X, -2.5f, 1e-4f);
    EXPECT_NEAR(box.MaxEdge.X, 3.5f, 1e-4f);
}

TEST_F(ParticleNodeTest, QuadsIndicesAndDraw)
{
    FixedEmitter* e;
    CParticleSystemSceneNode* node = addNode(e);
    // Width and height differ, so that swapping them would show in the edge lengths below.
    node->setParticleSize(core::dimension2d<f32>(2.f, 4.f));
    e->Template.currentColor = video::SColor(255, 10, 20, 30);
    e->Batches = {3};
    ICameraSceneNode* cam = Mgr->addCameraSceneNode(0, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
    Smgr->setActiveCamera(cam);

    Smgr->drawAll();
    EXPECT_TRUE(Driver->Draws.empty()) << "no particles, nothing registered";

    node->doParticleSystem(1000);
    node->doParticleSystem(1010);
    Smgr->drawAll();
    ASSERT_EQ(Driver->Draws.size(), 1u);
    EXPECT_EQ(Driver->Draws[0].first, 0u);
    // Three quads: 3 x 4 vertices, given as a range from first to end, and 3 x 2 triangles.
    EXPECT_EQ(Driver->Draws[0].end, 12u);
    EXPECT_EQ(Driver->Draws[0].primitives, 6u);
    EXPECT_EQ(Driver->Draws[0].vType, video::EVT_STANDARD);

    const CMeshBuffer<video::S3DVertex>* qb = node->getQuadBuffer();
    ASSERT_GE(qb->Indices.size(), 18u);
    // The first two quads. The second repeats the pattern with 4 added, and the triangles wind the
    // other way round from a 0 1 2, 0 2 3 layout.
    const u16 expectIdx[12] = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(qb->Indices[i], expectIdx[i]);
    const f32 tc[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (u32 i = 0; i < 12; ++i) {
        EXPECT_EQ(qb->Vertices[i].TCoords.X, tc[i % 4][0]);
        EXPECT_EQ(qb->Vertices[i].TCoords.Y, tc[i % 4][1]);
        EXPECT_EQ(qb->Vertices[i].Color, video::SColor(255, 10, 20, 30));
    }
    // A 2 x 4 quad facing the camera, centred on the particle.
    const video::S3DVertex* v = qb->Vertices.const_pointer();
    // Corners 0 and 3 span the width, 0 and 1 the height. Corners 0 and 2 are opposite, so the
    // point halfway between them is the particle's position, here the origin.
    EXPECT_NEAR(v[0].Pos.getDistanceFrom(v[3].Pos), 2.f, 1e-4f);
    EXPECT_NEAR(v[0].Pos.getDistanceFrom(v[1].Pos), 4.f, 1e-4f);
    // The normal lies along the view axis; the check leaves open whether it points to the camera
    // or away from it.
    EXPECT_NEAR(std::fabs(v[0].Normal.Z), 1.f, 1e-5f);
    EXPECT_NEAR(((v[0].Pos + v[2].Pos) * 0.5f).getLength(), 0.f, 1e-5f);

    // Fewer particles later: the buffers never shrink.
    node->doParticleSystem(5000);
    // The three particles were due to die at 2010, so the step to 5000 has emptied the node. The
    // next step brings a single one, which needs 4 vertices out of the 12 already there.
    e->Batches = {1};
    node->doParticleSystem(5010);
    // The quads are rebuilt in render(), not in the step, so this call is needed before the buffer
    // is looked at.
    node->render(0);
    EXPECT_GE(node->getQuadBuffer()->Vertices.size(), 12u);
    EXPECT_EQ(Driver->Draws.size(), 1u) << "a null render data fills the buffer but draws nothing";
}

TEST_F(ParticleNodeTest, FlatBillboardsLieAcrossTheUpVector)
{
    FixedEmitter* e;
    CParticleSystemSceneNode* node = addNode(e);
    // Flat quads take their plane from the up vector and not from the camera: each corner keeps Y
    // = 0 although the camera looks along Z.
    node->setBillboardType(EPBT_FLAT);
    e->Batches = {1};
    ICameraSceneNode* cam = Mgr->addCameraSceneNode(0, core::vector3df(0, 0, 10), core::vector3df(0, 0, 0));
    Smgr->setActiveCamera(cam);
    node->doParticleSystem(1000);
    node->doParticleSystem(1001);
    node->render(0);
    const video::S3DVertex* v = node->getQuadBuffer()->Vertices.const_pointer();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].Normal, core::vector3df(0, 1, 0));
        EXPECT_NEAR(v[i].Pos.Y, 0.f, 1e-6f);
    }
    // Corners 0 and 2 are the ends of the diagonal; for the default 5 x 5 quad it is the root of
    // 25 + 25, about 7.07.
    EXPECT_NEAR(v[0].Pos.getDistanceFrom(v[2].Pos), std::sqrt(50.f), 1e-4f);
}

TEST_F(ParticleNodeTest, TransparencyBlendsTowardTheFadeTarget)
{
    FixedEmitter* e;
    CParticleSystemSceneNode* node = addNode(e);
    e->Template.currentColor = video::SColor(200, 200, 200, 200);
    // With nearly all its life left the particle is far outside the last 10 ms, where the fade-out
    // affector would change its colour. Any change seen below comes from the transparency.
    e->Life = 100000;
    e->Batches = {1};
    // The blend takes its target colour from this affector, so the node needs one for the
    // transparency to work toward black.
    IParticleFadeOutAffector* fade = node->createFadeOutParticleAffector(kBlack, 10);
    node->addAffector(fade);
    fade->drop();
    node->setTransparency(0.5f);
    Smgr->setActiveCamera(Mgr->addCameraSceneNode(0, core::vector3df(0, 0, -5), core::vector3df()));
    node->doParticleSystem(1000);
    node->doParticleSystem(1001);
    // Half way from (200, 200, 200, 200) to (255, 0, 0, 0): alpha 227.5 is cut to 227 and the
    // other channels become 100.
    node->render(0);
    EXPECT_EQ(node->getParticles()[0].currentColor, video::SColor(227, 100, 100, 100));
    // The blend is written back into the particle, so a second render without a step in between
    // starts from the blended colour: (227 + 255) / 2 = 241 and 100 / 2 = 50.
    node->render(0);
    EXPECT_EQ(node->getParticles()[0].currentColor, video::SColor(241, 50, 50, 50));
}

TEST_F(ParticleNodeTest, SizeAndSpinShapeEachQuad)
{
    FixedEmitter* e;
    CParticleSystemSceneNode* node = addNode(e);
    node->setParticleSize(core::dimension2d<f32>(2.f, 2.f));
    e->Life = 100000;
    e->Batches = {1};
    // The affector's size of 6 replaces the node's 2 x 2 for both edges.
    IParticleSizeAffector* size = node->createSizeAffector(6.f, 0.f, 0, 0);
    node->addAffector(size);
    size->drop();
    IParticleSpinAffector* spin = node->createSpinAffector(1000, 0.f);
    node->addAffector(spin);
    spin->drop();
    Smgr->setActiveCamera(Mgr->addCameraSceneNode(0, core::vector3df(0, 0, -5), core::vector3df()));
    node->doParticleSystem(1000);
    // The particle is born here, at 1001, so the step to 1251 finds it 250 ms old.
    node->doParticleSystem(1001);
    node->doParticleSystem(1251);
    node->render(0);
    const video::S3DVertex* v = node->getQuadBuffer()->Vertices.const_pointer();
    EXPECT_NEAR(v[0].Pos.getDistanceFrom(v[3].Pos), 6.f, 1e-4f);
    EXPECT_NEAR(v[0].Pos.getDistanceFrom(v[1].Pos), 6.f, 1e-4f);
    // A quarter turn (250 ms of 1000): the horizontal edge now stands upright.
    const core::vector3df edge = v[3].Pos - v[0].Pos;
    // The sign depends on the direction of the spin, which is left open here; the length of 6
    // along Y shows the quarter turn.
    EXPECT_NEAR(std::fabs(edge.Y), 6.f, 1e-3f);
}

TEST_F(ParticleNodeTest, AttributesRoundTrip)
{
    IParticleSystemSceneNode* src = Mgr->addParticleSystemSceneNode(true);
    src->setParticleSize(core::dimension2d<f32>(3.f, 7.f));
    src->setParticlesAreGlobal(false);
    IParticleAffector* a = src->createFadeOutParticleAffector(kWhite, 300);
    src->addAffector(a);
    a->drop();
    // Stands between the fade-out and the spin, so reading has to carry on past an affector it
    // can't rebuild, or the spin would be lost.
    a = src->createAttractionAffector(core::vector3df(), 1.f, true, true, true, true);
    src->addAffector(a);
    a->drop();
    a = src->createSpinAffector(700, 5.f);
    src->addAffector(a);
    a->drop();

    io::CAttributes* attrs = new io::CAttributes();
    io::SAttributeReadWriteOptions opts;
    opts.Flags = 2;
    src->serializeAttributes(attrs, &opts);

    CParticleSystemSceneNode* dst = static_cast<CParticleSystemSceneNode*>(Mgr->addParticleSystemSceneNode(false));
    // The target starts without an emitter, so the box emitter found afterwards was created from
    // the attributes.
    dst->deserializeAttributes(attrs);
    ASSERT_NE(dst->getEmitter(), nullptr);
    EXPECT_EQ(dst->getEmitter()->getType(), EPET_BOX);
    // The extents survive but the position doesn't: 15 x 30 x 20 comes back centred on the origin,
    // as -7.5 to 7.5, -15 to 15 and -10 to 10.
    EXPECT_EQ(static_cast<IParticleBoxEmitter*>(dst->getEmitter())->getBox(),
              core::aabbox3df(-7.5f, -15, -10, 7.5f, 15, 10));

    // What the target holds is read by writing it out a second time and looking at the result.
    io::CAttributes* again = new io::CAttributes();
    dst->serializeAttributes(again);
    // The attraction affector has no attributes and is not rebuilt; the
    // fade-out and spin affectors come back with their values.
    std::vector<std::string> affectors;
    // Several attributes share the name "Affector", so a lookup by name would find one of them.
    // Walking by index collects them in order.
    for (u32 i = 0; i < again->getAttributeCount(); ++i)
        if (std::string(again->getAttributeName(i)) == "Affector")
            affectors.push_back(again->getAttributeAsEnumeration((s32)i));
    EXPECT_EQ(affectors, (std::vector<std::string>{"FadeOut", "Spin"}));
    EXPECT_EQ(again->getAttributeAsFloat("ParticleHeight"), 7.f);
    EXPECT_FALSE(again->getAttributeAsBool("GlobalParticles"));
    EXPECT_EQ(again->getAttributeAsFloat("FadeOutTime"), 300.f);
    EXPECT_EQ(again->getAttributeAsFloat("SpinTime"), 700.f);
    attrs->drop();
    again->drop();

    // Without an emitter: "Emitter" is written empty, and reading it back
    // looks for affectors from the second attribute on.
    IParticleSystemSceneNode* bare = Mgr->addParticleSystemSceneNode(false);
    io::CAttributes* b = new io::CAttributes();
    bare->serializeAttributes(b);
    ASSERT_GE(b->findAttribute("Emitter"), 0);
    // -1 means that the stored text matches no emitter type name.
    EXPECT_EQ(b->getAttributeAsEnumeration("Emitter", ParticleEmitterTypeNames), -1);
    // The target still has its box emitter from the first read; the empty entry has to remove it,
    // not leave it in place.
    dst->deserializeAttributes(b);
    EXPECT_EQ(dst->getEmitter(), nullptr);
    b->drop();
}

TEST_F(ParticleNodeTest, CloneOwnsItsEmitterAndSharesAffectors)
{
    IParticleSystemSceneNode* src = Mgr->addParticleSystemSceneNode(false);
    IParticleSphereEmitter* s = src->createSphereEmitter(core::vector3df(1, 2, 3), 4.f, core::vector3df(0, 1, 0), 3,
                                                         9, kBlack, kWhite, 100, 200, 7);
    src->setEmitter(s);
    s->drop();
    IParticleAffector* g = src->createGravityAffector(core::vector3df(0, -1, 0), 500);
    src->addAffector(g);
    g->drop();
    src->setParticleSize(core::dimension2d<f32>(9.f, 9.f));

    // Taken after the test's own drop, so it counts the references held by the source node's side.
    const u32 before = g->getReferenceCount();
    IParticleSystemSceneNode* copy = static_cast<IParticleSystemSceneNode*>(src->clone());
    ASSERT_NE(copy->getEmitter(), nullptr);
    // The emitter has to be a separate object with equal values, so that changing one node's
    // emitter leaves the other alone.
    EXPECT_NE(copy->getEmitter(), src->getEmitter());
    const IParticleSphereEmitter* cs = static_cast<IParticleSphereEmitter*>(copy->getEmitter());
    EXPECT_EQ(cs->getType(), EPET_SPHERE);
    EXPECT_EQ(cs->getCenter(), core::vector3df(1, 2, 3));
    EXPECT_EQ(cs->getRadius(), 4.f);
    EXPECT_EQ(cs->getMaxParticlesPerSecond(), 9u);
    // The angle is read through the concrete class, unlike the values above.
    EXPECT_EQ(static_cast<const CParticleSphereEmitter*>(cs)->getMaxAngleDegrees(), 7);
    EXPECT_EQ(g->getReferenceCount(), before + 1) << "the copy shares the affector";
    // The caller owns the clone, unlike a node made by the scene manager. This drop destroys it,
    // and with it goes its reference to the affector.
    copy->drop();
    EXPECT_EQ(g->getReferenceCount(), before);
}

} // namespace
