// What one scene builds is bounded: each node that instances a geometry
// builds a mesh of its own, so a small file of many instances of one large
// geometry, or of many nodes, is refused before it is built whole.

#include "CColladaDatabase.h"
#include "CRootSceneNode.h"
#include "ColladaTestSupport.h"
#include "BdaeInstancing.h"
#include "HeapBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace scenebuildbudget {

using namespace zoz;
using namespace zoz::collada;

class SceneBuildBudget : public colladatest::ColladaTest {};

TEST_F(SceneBuildBudget, ScenesPastTheirNodesOrBuffersAreRefused)
{
    struct Case {
        const char* name;
        int nodes, buffers;
        bool built;
    };
    const Case cases[] = {
        // 400,000 buffer objects from one geometry of 200.
        {"many-instances.bdae", 2000, 200, false},
        {"many-nodes.bdae", 140000, 0, false},
        // 16,000 buffers and 161 nodes with the scene's own node.
        {"fits.bdae", 80, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, fixtures::instancingDocument(c.nodes, c.buffers).bytes());
        Logger->Lines.clear();
        const size_t before = liveHeapBytes();
        scene::ISceneNode* scene = CColladaDatabase::constructScene(path.c_str(), false);
        EXPECT_EQ(c.built, scene != nullptr);
        EXPECT_EQ(c.built ? 0 : 1, Logger->count("Scene refused"));
        if (scene) {
            auto* root = dynamic_cast<CRootSceneNode*>(scene);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(u32(c.nodes * 2 + 1), root->getBuiltNodes());
            EXPECT_EQ(u32(c.nodes * c.buffers), root->getBuiltBuffers());
            EXPECT_LT(liveHeapBytes() - before, size_t(32) << 20);
            scene->drop();
        }
    }
}


// Each emitter instance keeps room for its particles: a node that instances
// one costs what its particles do, not what a node does.
TEST_F(SceneBuildBudget, ScenesPastTheParticlesTheirEmittersKeepAreRefused)
{
    struct Case {
        const char* name;
        int nodes;
        uint32_t particles;
        bool built;
    };
    const Case cases[] = {
        // 200 emitters that each keep the most particles one can draw:
        // over 700 MB kept for particles before any is born.
        {"many-full-emitters.bdae", 200, 1u << 20, false},
        // Far more emitters, each of the sample stage's size.
        {"many-small-emitters.bdae", 2000, 80, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, fixtures::emittingDocument(c.nodes, c.particles).bytes());
        Logger->Lines.clear();
        const size_t before = liveHeapBytes();
        scene::ISceneNode* scene = CColladaDatabase::constructScene(path.c_str(), false);
        EXPECT_EQ(c.built, scene != nullptr);
        EXPECT_EQ(c.built ? 0 : 1, Logger->count("Scene refused"));
        EXPECT_LT(liveHeapBytes() - before, size_t(64) << 20);
        if (scene)
            scene->drop();
    }
}

// The scene's camera, light and particle registries do not hold what they
// list: a node given up past the budget takes its camera with it, and the
// refused scene must not reach it through them.
TEST_F(SceneBuildBudget, ARefusedSceneLeavesNoNodeItGaveUpInItsRegistries)
{
    fixtures::BdaeDocument d = fixtures::instancingDocument(0, int(IRootSceneNode::MaxSceneBuffers) + 1);
    d.cameras.push_back({"eye", false, 60, 1.5f, "#target"});
    d.lights.push_back({"sun", 1, {255, 250, 235, 255}, 1, {1, 0, 0}});
    fixtures::BdaeNode target;
    target.id = "target";
    d.nodes.push_back(target);
    fixtures::BdaeNode holder;
    holder.id = "holder";
    holder.instances.push_back(fixtures::instance(1, "#eye"));
    holder.instances.push_back(fixtures::instance(4, "#sun"));
    holder.instances.push_back(fixtures::instance(3, "#many"));
    d.nodes.push_back(holder);
    const std::string path = write("camera-then-too-many.bdae", d.bytes());
    Logger->Lines.clear();
    EXPECT_EQ(nullptr, CColladaDatabase::constructScene(path.c_str(), false));
    EXPECT_EQ(1, Logger->count("Scene refused"));
}

} // namespace scenebuildbudget
