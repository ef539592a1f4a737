// Meshes deformed on the CPU before drawing: morphed vertices written into
// the driver's process buffers, checked against hand-computed blends.

#include "CColladaDatabase.h"
#include "CColladaMorphingMesh.h"
#include "CRootSceneNode.h"
#include "ColladaTestSupport.h"
#include "SColladaRecords.h"

#include <vector>

using namespace zoz;
using namespace zoz::collada;

namespace {

/// The unit square moved by (dx, dy, dz), with normals (0, 0, nz).
fixtures::BdaeMesh movedSquare(float dx, float dy, float dz, float nz = 1)
{
    fixtures::BdaeMesh m = colladatest::square();
    for (size_t v = 0; v < 4; ++v) {
        m.positions[3 * v] += dx;
        m.positions[3 * v + 1] += dy;
        m.positions[3 * v + 2] += dz;
        m.normals[3 * v + 2] = nz;
    }
    return m;
}

class MorphTest : public colladatest::ColladaTest {
protected:
    /// A base square, targets moved up by 4 and right by 8, and a short
    /// target of one triangle; the morph blends base and targets.
    scene::CColladaMorphingMesh* build(int method, std::vector<int32_t> targets, std::vector<float> weights)
    {
        fixtures::BdaeDocument d = colladatest::boxDocument();
        d.geometries.push_back({"up", movedSquare(0, 4, 0, 3)});
        d.geometries.push_back({"right", movedSquare(8, 0, 0, 5)});
        fixtures::BdaeMesh shortMesh;
        shortMesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0};
        shortMesh.buffers.push_back({{0, 1, 2}, 0});
        d.geometries.push_back({"short", shortMesh});
        fixtures::BdaeController c;
        c.id = "face";
        c.kind = 1;
        c.morph.source = "#sq";
        c.morph.method = method;
        c.morph.targets = targets;
        c.morph.weights = weights;
        d.controllers.push_back(c);
        fixtures::BdaeNode n;
        n.id = "faceNode";
        fixtures::BdaeInstance in = fixtures::instance(2, "#face");
        in.bindings.push_back({"", "", 0});
        n.instances.push_back(in);
        d.nodes.push_back(n);
        Root = CColladaDatabase::constructScene(write("morph.bdae", d.bytes()).c_str(), false);
        CRootSceneNode* root = dynamic_cast<CRootSceneNode*>(Root);
        return root && root->MorphingMeshes.size() == 1 ? root->MorphingMeshes[0] : nullptr;
    }
    void TearDown() override
    {
        if (Root)
            Root->drop();
        ColladaTest::TearDown();
    }
    /// Prepares buffer 0 for drawing and reads its positions (x, y per
    /// vertex) and the normals' z.
    void morphed(scene::CColladaMorphingMesh* mesh, std::vector<float>& xy, std::vector<float>& nz, bool lighting = true)
    {
        mesh->getMeshBuffer(0)->getMaterial().setFlag(video::EMF_LIGHTING, lighting);
        ASSERT_EQ(4, mesh->onPrepareBufferForRendering(1, &Driver, 0));
        EXPECT_EQ(1, mesh->ProcessBufferHeld);
        xy.clear();
        nz.clear();
        for (u32 v = 0; v < 4; ++v) {
            const core::vector3d<f32>* p = mesh->getMeshBuffer(0)->getPosition(v);
            ASSERT_NE(nullptr, p);
            xy.push_back(p->X);
            xy.push_back(p->Y);
            if (const core::vector3d<f32>* n = mesh->getMeshBuffer(0)->getNormal(v))
                nz.push_back(n->Z);
        }
        mesh->releaseProcessBuffer(&Driver, 0);
        EXPECT_EQ(0, mesh->ProcessBufferHeld);
        EXPECT_EQ(nullptr, mesh->getMeshBuffer(0)->getPosition(0)) << "given back after the draw";
    }
    colladatest::ProcessBufferDriver Driver;
    scene::ISceneNode* Root = nullptr;
};

TEST_F(MorphTest, BlendsOfTheTwoMethods)
{
    const struct {
        const char* what;
        int method;
        std::vector<float> weights;
        float dx, dy, nz;
    } cases[] = {
        // Normalised: the base weighs 1 - 0.25 - 0.5 = 0.25.
        {"normalised", 0, {0.25f, 0.5f}, 0.5f * 8, 0.25f * 4, 0.25f + 0.25f * 3 + 0.5f * 5},
        // Weights summing to 1: the base adds nothing, the first target starts.
        {"normalised, base out", 0, {0.5f, 0.5f}, 4, 2, 4},
        // Relative with zero weights: a copy of the base.
        {"relative, zero", 1, {0, 0}, 0, 0, 1},
        // Relative: the base counts whole, targets are added on top.
        {"relative", 1, {1, 0.5f}, 4, 4, 1 + 3 + 2.5f},
    };
    const float baseX[4] = {0, 1, 1, 0}, baseY[4] = {0, 0, 1, 1};
    for (const auto& c : cases) {
        scene::CColladaMorphingMesh* mesh = build(c.method, {1, 2}, c.weights);
        ASSERT_NE(nullptr, mesh) << c.what;
        ASSERT_EQ(3u, mesh->getEntryCount());
        std::vector<float> xy, nz;
        morphed(mesh, xy, nz);
        ASSERT_EQ(8u, xy.size()) << c.what;
        ASSERT_EQ(4u, nz.size()) << c.what;
        // The relative blend adds each target's whole position: base
        // positions count once per unit of total weight.
        const float total = c.method == 0 ? 1.f : 1.f + c.weights[0] + c.weights[1];
        for (u32 v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ(baseX[v] * total + c.dx, xy[2 * v]) << c.what << " vertex " << v;
            EXPECT_FLOAT_EQ(baseY[v] * total + c.dy, xy[2 * v + 1]) << c.what << " vertex " << v;
            EXPECT_FLOAT_EQ(c.nz, nz[v]) << c.what << " vertex " << v << " (not renormalised)";
        }
        Root->drop();
        Root = nullptr;
    }
}

TEST_F(MorphTest, WeightsChangedBetweenDrawsAreUsed)
{
    scene::CColladaMorphingMesh* mesh = build(0, {1}, {0});
    ASSERT_NE(nullptr, mesh);
    std::vector<float> xy, nz;
    morphed(mesh, xy, nz, false);
    EXPECT_FLOAT_EQ(1.f, xy[5]) << "vertex 2 of the base";
    EXPECT_TRUE(nz.empty()) << "without lighting no normals are asked for";
    EXPECT_EQ((u32)video::EVC_POSITION, Driver.Asked.back());
    *mesh->getWeightTarget(1) = 1.f;
    morphed(mesh, xy, nz, false);
    EXPECT_FLOAT_EQ(5.f, xy[5]) << "vertex 2 of the target";
}

TEST_F(MorphTest, TargetThatCannotBeBlendedIsSkipped)
{
    // Target 3 has three vertices where the base buffer uses four: it keeps
    // its entry and weight but adds nothing.
    scene::CColladaMorphingMesh* mesh = build(1, {3, 1}, {1, 0.5f});
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(nullptr, mesh->getEntryMesh(1));
    EXPECT_NE(nullptr, mesh->getEntryMesh(2));
    std::vector<float> xy, nz;
    morphed(mesh, xy, nz);
    EXPECT_FLOAT_EQ(1.5f * 1 + 0, xy[2]) << "vertex 1: base + half the up target";
    EXPECT_FLOAT_EQ(0.5f * 4, xy[3]);
}

TEST_F(MorphTest, RegistrationAsksForKeptStorageThenDrawTakesAScratchBuffer)
{
    scene::CColladaMorphingMesh* mesh = build(0, {1}, {0.5f});
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(nullptr, mesh->getMeshBuffer(0)->getPosition(0)) << "outputs never point into the file";
    EXPECT_EQ(16, mesh->onPrepareBufferForRendering(0, &Driver, 0));
    EXPECT_EQ(0, mesh->ProcessBufferHeld);
    Driver.GiveKept = true;
    EXPECT_EQ(4, mesh->onPrepareBufferForRendering(0, &Driver, 0));
    EXPECT_FLOAT_EQ(2.f, mesh->getMeshBuffer(0)->getPosition(0)->Y);
}

} // namespace
