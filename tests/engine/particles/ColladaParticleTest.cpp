// Particle systems of binary Collada scenes: an emitter instance with a
// gravity force, loaded from a .bdae written by the fixture writer.

#include "BdaeSample.h"
#include "BdaeWriter.h"
#include "CColladaDatabase.h"
#include "CColladaForceSceneNodes.h"
#include "CColladaParticleSystemSceneNode.h"
#include "CSceneNodeAnimator.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "zoz.h"

#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zoz;

namespace {

// load() writes a small document into a directory of its own, builds the scene from it and hands
// back the emitter's node. Root holds the scene and is released by TearDown(), so a test that
// builds its scene itself has to store it there too.
class ColladaParticleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's files.
        Dir = std::filesystem::temp_directory_path() / ("thorsk-particles-" + std::to_string(getpid()));
        std::filesystem::create_directories(Dir);
        Device = createDevice(video::EDT_NULL, core::dimension2d<s32>(320, 480), 16);
        ASSERT_NE(Device, nullptr);
    }
    void TearDown() override
    {
        // Runs even when SetUp() or the loading failed, hence the null checks. The scene is
        // detached and released while the device with its scene manager still exists.
        if (Root) {
            Root->remove();
            Root->drop();
        }
        if (Device)
            Device->drop();
        std::filesystem::remove_all(Dir);
    }

    /// A fountain emitter under "spout" at (0, 5, 0), bound to the forces
    /// under the nodes named by `forceNodes`, and a gravity force node.
    scene::ISceneNode* load(const std::vector<std::string>& forceNodes, uint32_t directionKind = 1,
                            const std::vector<fixtures::BdaeAnimation>& animations = {})
    {
        fixtures::BdaeDocument d;
        d.effects.push_back(fixtures::effect("fxEffect"));
        d.materials.push_back(fixtures::material("fx", 0));
        fixtures::BdaeEmitter e;
        e.id = "fountain";
        e.kind = 1;
        // The one extent is the radius; with 0 each particle starts exactly at the spout, which
        // makes positions predictable.
        e.extents = {0.f};
        e.maxParticles = 20;
        e.birthRate = 10;
        e.life = 5;
        e.targetSize = 0.5f;
        e.speed = 0;
        e.directionKind = directionKind;
        // X, Y and Z of the direction, then its variation.
        e.direction = {0, 1, 0, 0.25f};
        d.emitters.push_back(e);
        fixtures::BdaeForce g;
        g.id = "grav";
        g.kind = 0;
        g.values = {2.f, 0.f};
        d.forces.push_back(g);

        fixtures::BdaeNode spout;
        spout.id = "spout";
        spout.position[1] = 5;
        fixtures::BdaeInstance in = fixtures::instance(9, "#fountain");
        in.bindings.push_back(fixtures::BdaeBinding{"", "#fx", 0});
        in.emitterNames = forceNodes;
        spout.instances.push_back(in);
        // The force sits under a node of its own, and the emitter refers to that node's id, not to
        // "#grav".
        fixtures::BdaeNode forces;
        forces.id = "forces";
        forces.instances.push_back(fixtures::instance(10, "#grav"));
        d.nodes.push_back(spout);
        d.nodes.push_back(forces);
        d.animations = animations;

        const std::string path = (Dir / "fountain.bdae").string();
        // The temporary stream is closed, and so flushed, at the end of this statement, before the
        // scene is read back.
        std::ofstream(path, std::ios::binary) << d.bytes();
        Root = collada::CColladaDatabase::constructScene(path.c_str(), !animations.empty());
        if (!Root)
            return nullptr;
        Device->getSceneManager()->getRootSceneNode()->addChild(Root);
        // The lookup uses the emitter's id, not that of the "spout" node holding it.
        return Root->getSceneNodeFromUID("fountain");
    }

    std::filesystem::path Dir;
    VudoredeDevice* Device = nullptr;
    scene::ISceneNode* Root = nullptr;
};

TEST_F(ColladaParticleTest, EmitterWithGravityForce)
{
    scene::ISceneNode* found = load({"#forces"});
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->getType(), collada::CParticleSystemSceneNode::Type);
    auto* node = static_cast<collada::CParticleSystemSceneNode*>(found);
    ps::IParticleSystem* sys = node->getParticleSystem();
    ASSERT_NE(sys, nullptr);

    // Parameters come back as untyped pointers, so the cast must name the stored type: s32 for the
    // kind and the maximum, f32 or a vector for the others read here.
    EXPECT_EQ(*static_cast<s32*>(sys->getParameter("EmitterType")), 1);
    EXPECT_EQ(*static_cast<s32*>(sys->getParameter("MaxParticles")), 20);
    EXPECT_EQ(*static_cast<f32*>(sys->getParameter("BirthRate")), 10.f);
    EXPECT_EQ(*static_cast<f32*>(sys->getParameter("RadiusLength")), 0.f);
    // Only the radius among the extents: width and height keep their defaults.
    EXPECT_EQ(*static_cast<f32*>(sys->getParameter("Width")), 2.f);
    EXPECT_EQ(*static_cast<core::vector3df*>(sys->getParameter("Direction")), core::vector3df(0, 1, 0));
    EXPECT_EQ(*static_cast<f32*>(sys->getParameter("DirectionVariation")), 0.25f);
    // The system reads the node's matrix through a pointer, so it follows the node without being
    // told.
    EXPECT_EQ(sys->getWorldMatrixPtr(), node->getAbsoluteTransformation().pointer());
    ASSERT_EQ(node->getMaterialCount(), 1u);
    EXPECT_FALSE(node->getMaterial(0).getFlag(video::EMF_LIGHTING));

    // The gravity node under "forces" was bound: one force object.
    auto* forces = dynamic_cast<ps::PForcesModel*>(sys);
    ASSERT_NE(forces, nullptr);
    EXPECT_EQ(forces->Forces.size(), 1u);

    // 500 ms: five particles born at the spout (a ball of radius 0), pulled
    // along the force node's Z axis by 2 units/s^2 for the step.
    node->OnAnimate(500);
    // 10 per second for 0.5 s. Velocity becomes 2 * 0.5 = 1 and is applied to the position after
    // that, giving 1 * 0.5 = 0.5 rather than the 0.25 of exact integration.
    ASSERT_EQ(node->getParticleCount(), 5u);
    for (const ps::SParticle& p : sys->Particles) {
        EXPECT_NEAR(p.velocity.Z, 1.f, 1e-5f);
        EXPECT_NEAR(p.position.X, 0.f, 1e-5f);
        EXPECT_NEAR(p.position.Y, 5.f, 1e-5f);
        EXPECT_NEAR(p.position.Z, 0.5f, 1e-5f);
    }
    // OnAnimate() takes the absolute time, so this step lasts 1 s: ten more particles, and 1 + 2 *
    // 1 = 3 for the first. With a life of 5 s and a limit of 20, none has died or been held back.
    node->OnAnimate(1500);
    EXPECT_EQ(node->getParticleCount(), 15u);
    EXPECT_NEAR(sys->Particles[0].velocity.Z, 3.f, 1e-5f);

    // Drawn in the transparent pass; the null driver takes the draw.
    scene::ISceneManager* smgr = Device->getSceneManager();
    smgr->setActiveCamera(smgr->addCameraSceneNode(0, core::vector3df(0, 5, -20), core::vector3df(0, 5, 0)));
    smgr->drawAll();
    EXPECT_EQ(sys->getRenderData(0).ParticleCount, 15u);
}

std::vector<uint8_t> floatBytes(std::initializer_list<f32> values)
{
    std::vector<uint8_t> out(values.size() * sizeof(f32));
    std::memcpy(out.data(), values.begin(), out.size());
    return out;
}

// Two keys, at 0 and 100 ms, with the values of the first followed by those of the second. Both
// lists need the same length, as nothing in the values marks where a key ends.
fixtures::BdaeAnimation particleChannel(const char* target, int type, std::initializer_list<f32> at0,
                                        std::initializer_list<f32> at100)
{
    fixtures::BdaeAnimation a;
    a.target = target;
    a.channelType = type;
    a.times = {0, 100};
    std::vector<uint8_t> first = floatBytes(at0), second = floatBytes(at100);
    a.values = first;
    a.values.insert(a.values.end(), second.begin(), second.end());
    return a;
}

TEST_F(ColladaParticleTest, AnimationChannelsDriveParticleParameters)
{
    // The emitter is found by its id ignoring case; a float kind, a vector
    // kind, and the one parameter name no system registers.
    scene::ISceneNode* found = load({}, 1,
                                    {particleChannel("FOUNTAIN", 28, {10.f}, {30.f}),
                                     particleChannel("fountain", 33, {0, 1, 0}, {1, 0, 0}),
                                     particleChannel("fountain", 40, {1.f}, {2.f}),
                                     particleChannel("no-such-emitter", 31, {1.f}, {2.f})});
    ASSERT_NE(found, nullptr);
    ps::IParticleSystem* sys = static_cast<collada::CParticleSystemSceneNode*>(found)->getParticleSystem();
    ASSERT_NE(sys, nullptr);
    auto* animator = dynamic_cast<collada::CSceneNodeAnimator*>(*Root->getAnimators().begin());
    ASSERT_NE(animator, nullptr);
    // A channel without a target keeps its slot with a null pointer, so the indices follow the
    // order of the animations given. The resolved ones point straight at the parameter, which is
    // where the animator writes.
    ASSERT_EQ(animator->getTargetCount(), 4);
    EXPECT_EQ(animator->getTarget(0), sys->getParameter("BirthRate"));
    EXPECT_EQ(animator->getTarget(1), sys->getParameter("Direction"));
    EXPECT_EQ(animator->getTarget(2), nullptr);
    EXPECT_EQ(animator->getTarget(3), nullptr);

    Root->OnAnimate(0);
    // Half way between the keys: 10 to 30 gives 20, and (0, 1, 0) to (1, 0, 0) gives (0.5, 0.5,
    // 0), blended per component and not normalised. The two null targets have to be passed over.
    Root->OnAnimate(50);
    EXPECT_FLOAT_EQ(*static_cast<f32*>(sys->getParameter("BirthRate")), 20.f);
    const core::vector3df direction = *static_cast<core::vector3df*>(sys->getParameter("Direction"));
    EXPECT_FLOAT_EQ(direction.X, 0.5f);
    EXPECT_FLOAT_EQ(direction.Y, 0.5f);
    EXPECT_FLOAT_EQ(direction.Z, 0.f);
    // The neighbours of the written parameters keep their values.
    EXPECT_FLOAT_EQ(*static_cast<f32*>(sys->getParameter("DirectionVariation")), 0.25f);
}

TEST_F(ColladaParticleTest, UnknownForceNodeAndRandomDirection)
{
    // A reference that matches no node still yields a working emitter, just without forces.
    // Direction kind 0 leaves the parameter at zero although the document gives (0, 1, 0).
    scene::ISceneNode* found = load({"#nothing"}, 0);
    ASSERT_NE(found, nullptr);
    auto* node = static_cast<collada::CParticleSystemSceneNode*>(found);
    auto* forces = dynamic_cast<ps::PForcesModel*>(node->getParticleSystem());
    ASSERT_NE(forces, nullptr);
    EXPECT_TRUE(forces->Forces.empty());
    EXPECT_EQ(*static_cast<core::vector3df*>(node->getParticleSystem()->getParameter("Direction")),
              core::vector3df(0, 0, 0));
    // No particles: nothing to draw.
    EXPECT_EQ(node->getParticleCount(), 0u);
    node->OnAnimate(1000);
    EXPECT_EQ(node->getParticleCount(), 10u);
}

TEST_F(ColladaParticleTest, SampleStageFountainFallsAndFireRises)
{
    for (const auto& [name, bytes] : fixtures::sampleStageScene()) {
        // The names are relative paths, so their directories have to exist before the stream
        // opens.
        std::filesystem::create_directories((Dir / name).parent_path());
        std::ofstream(Dir / name, std::ios::binary) << bytes;
    }
    Root = collada::CColladaDatabase::constructScene((Dir / "Stage/Stage1/scene.bdae").string().c_str(), false);
    ASSERT_NE(Root, nullptr);
    auto* fountain = dynamic_cast<collada::CParticleSystemSceneNode*>(Root->getSceneNodeFromUID("fountain"));
    auto* fire = dynamic_cast<collada::CParticleSystemSceneNode*>(Root->getSceneNodeFromUID("fire"));
    ASSERT_NE(fountain, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(dynamic_cast<ps::PForcesModel*>(fountain->getParticleSystem())->Forces.size(), 1u);
    // Ten steps of 100 ms reach 1 s, well past the 4 / 9.8 = 0.41 s after which the oldest drop
    // turns downward.
    for (u32 t = 100; t <= 1000; t += 100) {
        fountain->OnAnimate(t);
        fire->OnAnimate(t);
    }
    // Fatal, since Particles[0] is read below and a loop over no fire particles would check
    // nothing.
    ASSERT_GT(fountain->getParticleCount(), 10u);
    ASSERT_GT(fire->getParticleCount(), 5u);
    // The oldest drop left the spout upward at about 4 units/s and has been
    // pulled down by 9.8 units/s^2 since: it now falls.
    EXPECT_LT(fountain->getParticleSystem()->Particles[0].velocity.Y, 0.f);
    for (const ps::SParticle& p : fire->getParticleSystem()->Particles) {
        EXPECT_GT(p.velocity.Y, 0.f);
        EXPECT_LE(p.size, p.targetSize);
    }
}

} // namespace
