// Meshes deformed on the CPU before drawing: morphed vertices written into
// the driver's process buffers, checked against hand-computed blends.

#include "CColladaDatabase.h"
#include "ChildProcess.h"
#include "CColladaFactory.h"
#include "CColladaDeformSupport.h"
#include "CColladaModularSkinnedMesh.h"
#include "CColladaMorphingMesh.h"
#include "CModularSkinnedMeshSceneNode.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "CColladaSkinnedMesh.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "CSkinnedMeshSceneNode.h"
#include "ColladaTestSupport.h"
#include "SColladaRecords.h"

#include <cmath>
#include <string>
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

TEST_F(MorphTest, NormalsOfATypeThatCannotBeReadAddNothing)
{
    // Relative, the up target (normals z 3) whole, the right one (z 5) at
    // half: the mesh whose normal stream has a type no reader knows adds
    // no normal, whether it starts the blend or is added to it.
    const struct {
        const char* what;
        u32 entry;
        float nz;
    } cases[] = {
        {"the base", 0, 3 + 2.5f},
        {"the up target", 1, 1 + 2.5f},
        {"the right target", 2, 1 + 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene::CColladaMorphingMesh* mesh = build(1, {1, 2}, {1, 0.5f});
        ASSERT_NE(nullptr, mesh);
        ASSERT_NE(nullptr, mesh->getEntryMesh(c.entry));
        auto* arrays =
            static_cast<video::S3DVertexComponentArrays*>(mesh->getEntryMesh(c.entry)->getMeshBuffer(0)->getVertices());
        ASSERT_NE(nullptr, arrays->Normal.Pointer);
        arrays->Normal.Type = 7;
        std::vector<float> xy, nz;
        morphed(mesh, xy, nz);
        ASSERT_EQ(4u, nz.size());
        for (u32 v = 0; v < 4; ++v)
            EXPECT_FLOAT_EQ(c.nz, nz[v]) << "vertex " << v;
        Root->drop();
        Root = nullptr;
    }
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

/// Two joints: j0 on a node at (5, 0, 0) with an identity inverse bind
/// matrix, j1 on a node at (0, 0, 3) with an inverse bind matrix scaling by 2.
/// The square's vertices: v0 all j0; v1 j0 0.5 and j1 0.25; v2 j1 1 and j0
/// at weight 0; v3 only a weight-0 influence. A second geometry splits the
/// square into two buffers.
fixtures::BdaeDocument skinDocument(const float* bindShape = nullptr, const char* source = "#sq")
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    fixtures::BdaeMesh split = colladatest::square();
    split.buffers = {{{0, 1, 2}, 0}, {{2, 3, 3}, 0}};
    d.geometries.push_back({"split", split});
    fixtures::BdaeController c;
    c.id = "skin";
    c.kind = 0;
    c.skin.source = source;
    if (bindShape)
        std::copy(bindShape, bindShape + 16, c.skin.bindShape);
    c.skin.joints = {"j0", "j1"};
    c.skin.inverseBind = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    c.skin.weights = {1.f, 0.5f, 0.25f, 0.f};
    c.skin.counts = {1, 2, 2, 1};
    c.skin.pairs = {0, 0, 0, 1, 1, 2, 1, 0, 0, 3, 0, 3};
    d.controllers.push_back(c);
    fixtures::BdaeNode bone0, bone1, body;
    bone0.id = "bone0";
    bone0.scope = "j0";
    bone0.position[0] = 5;
    bone1.id = "bone1";
    bone1.scope = "j1";
    bone1.position[2] = 3;
    body.id = "body";
    fixtures::BdaeInstance in = fixtures::instance(2, "#skin");
    in.bindings.push_back({"", "", 0});
    in.bindings.push_back({"", "", 0});
    body.instances.push_back(in);
    d.nodes = {bone0, bone1, body};
    return d;
}

class SkinTest : public MorphTest {
protected:
    scene::CColladaSkinnedMesh* buildSkin(const fixtures::BdaeDocument& d)
    {
        Root = CColladaDatabase::constructScene(write("skin.bdae", d.bytes()).c_str(), false);
        CRootSceneNode* root = dynamic_cast<CRootSceneNode*>(Root);
        return root && root->SkinnedMeshes.size() == 1 ? root->SkinnedMeshes[0] : nullptr;
    }
    /// Skins buffer i for drawing and reads its positions and normals.
    std::vector<core::vector3d<f32>> skinned(scene::CColladaSkinnedMesh* mesh, u32 i, std::vector<core::vector3d<f32>>* normals = nullptr)
    {
        std::vector<core::vector3d<f32>> out;
        mesh->getMeshBuffer(i)->getMaterial().setFlag(video::EMF_LIGHTING, true);
        EXPECT_EQ(4, mesh->onPrepareBufferForRendering(1, &Driver, i));
        scene::IMeshBuffer* b = mesh->getMeshBuffer(i);
        for (u32 v = b->getVertexIndexStart(); v < b->getVertexIndexEnd(); ++v) {
            out.push_back(*b->getPosition(v));
            if (normals)
                normals->push_back(*b->getNormal(v));
        }
        mesh->releaseProcessBuffer(&Driver, i);
        return out;
    }
};

void expectNear(const core::vector3d<f32>& want, const core::vector3d<f32>& got, const char* what)
{
    EXPECT_NEAR(want.X, got.X, 1e-5f) << what;
    EXPECT_NEAR(want.Y, got.Y, 1e-5f) << what;
    EXPECT_NEAR(want.Z, got.Z, 1e-5f) << what;
}

TEST_F(SkinTest, VerticesAreBlendedByTheirJoints)
{
    scene::CColladaSkinnedMesh* mesh = buildSkin(skinDocument());
    ASSERT_NE(nullptr, mesh);
    EXPECT_TRUE(mesh->isBindShapeIdentity());
    std::vector<core::vector3d<f32>> normals;
    const std::vector<core::vector3d<f32>> p = skinned(mesh, 0, &normals);
    ASSERT_EQ(4u, p.size());
    expectNear({5, 0, 0}, p[0], "one influence of weight 1: the joint's matrix alone");
    expectNear({(0.5f * 6 + 0.25f * 2) / 0.75f, 0, 0.25f * 3 / 0.75f}, p[1], "weights 0.5 and 0.25, divided by 0.75");
    expectNear({2, 2, 3}, p[2], "a weight-0 influence neither moves nor counts");
    expectNear({0, 1, 0}, p[3], "no weight at all: the source position");
    expectNear({0, 0, 1}, normals[0], "normal turned by the joint");
    expectNear({0, 0, (0.5f + 0.25f * 2) / 0.75f}, normals[1], "normals are not renormalised");
    expectNear({0, 0, 2}, normals[2], "scaled normal");
    // Moving a joint moves its vertices once the frame marks the matrices stale.
    Root->getSceneNodeFromUID("bone0")->setPosition(core::vector3d<f32>(7, 0, 0));
    Root->updateAbsolutePosition(true);
    mesh->onAnimate(16);
    expectNear({7, 0, 0}, skinned(mesh, 0)[0], "second pose");
}

// A skin's source may be another controller, which the scene builds by
// recursion: sources chained more than 8 deep, or leading back to the skin,
// leave the innermost skin without its source, with a line in the log. Each
// document is built in a child process, so that a stack overflowing is a
// failure of the case.
TEST_F(SkinTest, ControllerSourcesNestedTooDeeplyAreNotBuilt)
{
    // Skins "skin", "skin1", ... each over the next, the last over `last`.
    auto chain = [](int skins, const std::string& last) {
        fixtures::BdaeDocument d = skinDocument();
        const fixtures::BdaeController base = d.controllers[0];
        d.controllers.clear();
        for (int i = 0; i < skins; ++i) {
            fixtures::BdaeController c = base;
            c.id = i ? "skin" + std::to_string(i) : "skin";
            c.skin.source = i + 1 < skins ? "#skin" + std::to_string(i + 1) : last;
            d.controllers.push_back(c);
        }
        return d;
    };
    struct Case {
        const char* what;
        fixtures::BdaeDocument document;
        std::string outcome;
    } cases[] = {
        {"8 skins each over the next", chain(8, "#sq"), "8 skins, 0 lines"},
        {"9 skins each over the next", chain(9, "#sq"), "8 skins, 1 lines"},
        {"a skin over itself", chain(1, "#skin"), "8 skins, 1 lines"},
        {"two skins each over the other", chain(2, "#skin"), "8 skins, 1 lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(inChildProcess([&] {
                      Root = CColladaDatabase::constructScene(write("skins.bdae", c.document.bytes()).c_str(), false);
                      CRootSceneNode* root = dynamic_cast<CRootSceneNode*>(Root);
                      if (!root)
                          return std::string("not built");
                      return std::to_string(root->SkinnedMeshes.size()) + " skins, " +
                             std::to_string(Logger->count("Controller sources nested too deeply")) + " lines";
                  }),
                  c.outcome);
    }
}

TEST_F(SkinTest, BufferStartingLaterReadsItsOwnInfluences)
{
    scene::CColladaSkinnedMesh* mesh = buildSkin(skinDocument(nullptr, "#split"));
    ASSERT_NE(nullptr, mesh);
    ASSERT_EQ(2u, mesh->getMeshBufferCount());
    const std::vector<core::vector3d<f32>> p = skinned(mesh, 1);
    ASSERT_EQ(2u, p.size()) << "vertices 2 and 3";
    expectNear({2, 2, 3}, p[0], "vertex 2");
    expectNear({0, 1, 0}, p[1], "vertex 3");
}

TEST_F(SkinTest, BindShapeIsFoldedIntoTheJoints)
{
    const float shifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    scene::CColladaSkinnedMesh* mesh = buildSkin(skinDocument(shifted));
    ASSERT_NE(nullptr, mesh);
    EXPECT_FALSE(mesh->isBindShapeIdentity());
    expectNear({5, 1, 0}, skinned(mesh, 0)[0], "A (I (S v))");
    Root->drop();

    const struct {
        float diagonal, offDiagonal;
        bool identity;
    } cases[] = {{1.0000005f, 0, true}, {1, 2e-6f, false}, {1, 5e-7f, true}};
    for (const auto& c : cases) {
        const float m[16] = {c.diagonal, c.offDiagonal, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        Root = nullptr;
        scene::CColladaSkinnedMesh* other = buildSkin(skinDocument(m));
        ASSERT_NE(nullptr, other);
        EXPECT_EQ(c.identity, other->isBindShapeIdentity()) << c.diagonal << " " << c.offDiagonal;
        Root->drop();
    }
    Root = nullptr;
}

TEST_F(SkinTest, NodeDrawsSkinnedVerticesWithoutItsOwnTransform)
{
    const float shifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    scene::CColladaSkinnedMesh* mesh = buildSkin(skinDocument(shifted));
    ASSERT_NE(nullptr, mesh);
    scene::ISceneNode* body = Root->getSceneNodeFromUID("body");
    ASSERT_NE(nullptr, body);
    CSkinnedMeshSceneNode* node = nullptr;
    for (scene::ISceneNode* child : body->getChildren())
        node = node ? node : dynamic_cast<CSkinnedMeshSceneNode*>(child);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(MAKE_ZOZ_ID('d', 'a', 'e', 's'), (u32)node->getType());
    Root->setPosition(core::vector3d<f32>(0, 0, 9));
    Root->updateAbsolutePosition(true);
    EXPECT_TRUE(node->getDrawTransformation().isIdentity());
    // The box is the joints' box in world space.
    mesh->onAnimate(0);
    EXPECT_FLOAT_EQ(5.f, mesh->getBoundingBox().MaxEdge.X);
    EXPECT_FLOAT_EQ(12.f, mesh->getBoundingBox().MaxEdge.Z);
    EXPECT_FLOAT_EQ(9.f, mesh->getBoundingBox().MinEdge.Z);

    // Skinning off: the source is drawn where the node and the bind shape put it.
    mesh->setIsSkinningEnabled(false);
    const core::CMatrix4<f32> m = node->getDrawTransformation();
    EXPECT_FLOAT_EQ(1.f, m[13]);
    EXPECT_FLOAT_EQ(9.f, m[14]);
    EXPECT_FLOAT_EQ(1.f, mesh->getMeshBuffer(0)->getPosition(2)->Y) << "the proxy shows the source";
    mesh->setIsSkinningEnabled(true);
    EXPECT_EQ(nullptr, mesh->getMeshBuffer(0)->getPosition(0));
}

} // namespace

namespace skinexact {

/// The skinned vertex as the blend defines it, in its order of operations:
/// every influence's matrix applied to the source (x, y, z, then the
/// translation), weighted and summed, then scaled by 1 / the weight sum.
void blend(scene::CColladaSkinnedMesh* mesh, const fixtures::BdaeController& c, size_t vertex, const float* p,
           const float* n, float* pos, float* nor)
{
    size_t at = 0;
    for (size_t v = 0; v < vertex; ++v)
        at += 2 * c.skin.counts[v];
    float sum = 0;
    for (int k = 0; k < 3; ++k)
        pos[k] = nor[k] = 0;
    for (int i = 0; i < c.skin.counts[vertex]; ++i, at += 2) {
        const float w = c.skin.weights[c.skin.pairs[at + 1]];
        if (w == 0.f)
            continue;
        sum += w;
        const core::CMatrix4<f32>& m = mesh->getSkinningMatrix(c.skin.pairs[at]);
        for (int r = 0; r < 3; ++r) {
            pos[r] += w * (m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r]);
            nor[r] += w * (m[r] * n[0] + m[4 + r] * n[1] + m[8 + r] * n[2]);
        }
    }
    if (sum != 1.f) {
        const float s = 1.f / sum;
        for (int k = 0; k < 3; ++k) {
            pos[k] *= s;
            nor[k] *= s;
        }
    }
}

// Skinned positions and normals equal the blend bit for bit, with and without
// normals and from float and 16-bit sources: joints turned by an awkward
// angle, weights whose sum is not exactly 1, a joint named twice and a
// weight-0 influence.
TEST_F(SkinTest, SkinnedVerticesEqualTheBlendExactly)
{
    const struct {
        const char* what;
        bool interleaved;
        uint32_t positionType;
    } sources[] = {{"float arrays", false, 6}, {"interleaved floats", true, 6}, {"16-bit positions", true, 2}};
    for (const auto& source : sources)
        for (const bool lit : {true, false}) {
            fixtures::BdaeDocument d = skinDocument();
            d.geometries[0].mesh = colladatest::square(source.interleaved, source.positionType);
            d.geometries[0].mesh.positions = {0.3f, -0.2f, 0.7f, 1.1f, 0.05f, -0.4f, 0.9f, 1.3f, 0.25f, -0.6f, 0.8f, 1.7f};
            d.geometries[0].mesh.normals = {0.1f, 0.2f, 0.97f, 0, 0.6f, 0.8f, -0.3f, 0, 0.95f, 0, 0, 1};
            fixtures::BdaeController& c = d.controllers[0];
            c.skin.inverseBind = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.3f, 0.1f, 0, 1,
                                  0.7f, 0, 0, 0, 0, 1.3f, 0, 0, 0, 0, 0.9f, 0, 0.25f, -1.1f, 0.5f, 1};
            c.skin.weights = {0.4f, 0.3f, 0.2f, 0.f, 0.7f};
            c.skin.counts = {3, 2, 2, 1};
            c.skin.pairs = {0, 0, 1, 1, 0, 2, 1, 4, 0, 1, 0, 3, 1, 0, 1, 1};
            d.nodes[0].rotation[2] = std::sin(0.37f);
            d.nodes[0].rotation[3] = std::cos(0.37f);
            d.nodes[1].rotation[0] = std::sin(-1.1f);
            d.nodes[1].rotation[3] = std::cos(-1.1f);
            if (Root)
                Root->drop();
            scene::CColladaSkinnedMesh* mesh = buildSkin(d);
            ASSERT_NE(nullptr, mesh) << source.what;
            mesh->getMeshBuffer(0)->getMaterial().setFlag(video::EMF_LIGHTING, lit);
            ASSERT_EQ(4, mesh->onPrepareBufferForRendering(1, &Driver, 0)) << source.what;
            scene::IMeshBuffer* b = mesh->getMeshBuffer(0);
            const SArrays& in = *static_cast<const SArrays*>(mesh->getSourceMesh()->getMeshBuffer(0)->getVertices());
            for (size_t v = 0; v < 4; ++v) {
                float from[3], pos[3], nor[3];
                ASSERT_TRUE(readPosition(in, u32(v), from)) << source.what;
                blend(mesh, c, v, from, &d.geometries[0].mesh.normals[3 * v], pos, nor);
                const core::vector3d<f32>* p = b->getPosition(u32(v));
                ASSERT_NE(nullptr, p);
                const std::string at = std::string(source.what) + (lit ? ", lit" : ", unlit") + ", vertex " +
                                       std::to_string(v);
                EXPECT_EQ(pos[0], p->X) << at;
                EXPECT_EQ(pos[1], p->Y) << at;
                EXPECT_EQ(pos[2], p->Z) << at;
                const core::vector3d<f32>* n = b->getNormal(u32(v));
                ASSERT_EQ(lit, n != nullptr) << at;
                if (lit) {
                    EXPECT_EQ(nor[0], n->X) << at;
                    EXPECT_EQ(nor[1], n->Y) << at;
                    EXPECT_EQ(nor[2], n->Z) << at;
                }
            }
            mesh->releaseProcessBuffer(&Driver, 0);
        }
}

} // namespace skinexact

namespace {

TEST_F(SkinTest, InfluencesPastTheirArraysAreRefusedAtLoad)
{
    const struct {
        const char* what;
        std::vector<uint16_t> pairs;
        std::vector<uint8_t> counts;
    } cases[] = {
        {"joint index", {0, 0, 0, 1, 2, 2, 1, 0, 0, 3, 0, 3}, {1, 2, 2, 1}},
        {"weight index", {0, 0, 0, 1, 1, 4, 1, 0, 0, 3, 0, 3}, {1, 2, 2, 1}},
        {"more influences than pairs", {0, 0, 0, 1, 1, 2, 1, 0, 0, 3, 0, 3}, {1, 2, 2, 200}},
    };
    for (const auto& c : cases) {
        fixtures::BdaeDocument d = skinDocument();
        d.controllers[0].skin.pairs = c.pairs;
        d.controllers[0].skin.counts = c.counts;
        EXPECT_EQ(nullptr, Device->getResFileManager()->load(write(std::string("bad-") + c.what + ".bdae", d.bytes()).c_str()))
            << c.what;
    }
}

/// A body of two categories: head (A red, B blue) and legs (head B offered
/// too, then the red legs). Every module is one joint at (5, 0, 0) with
/// weight 1.
fixtures::BdaeDocument modularDocument()
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    fixtures::BdaeEffect blue = fixtures::effect("fx2");
    blue.diffuse = {0, 0, 255, 255};
    d.effects.push_back(blue);
    d.materials.push_back(fixtures::material("blue", 1));
    fixtures::BdaeMesh tri;
    tri.positions = {0, 0, 0, 2, 0, 0, 0, 2, 0};
    tri.uvs = {0, 0, 1, 0, 0, 1};
    tri.buffers.push_back({{0, 1, 2}, 0});
    d.geometries.push_back({"tri", tri});
    d.controllers.push_back(colladatest::oneJointSkin("headA", "#sq", 4));
    d.controllers.push_back(colladatest::oneJointSkin("headB", "#tri", 3));
    d.controllers.push_back(colladatest::oneJointSkin("legs", "#sq", 4));
    auto module = [](const char* url, int material) {
        fixtures::BdaeInstance in = fixtures::instance(2, url);
        in.bindings.push_back({"", "", material});
        return in;
    };
    fixtures::BdaeInstance body;
    body.type = 11;
    body.categories = {{"head", "#headA", {module("#headA", 0), module("#headB", 1)}},
                       {"legs", "#legs", {module("#headB", 1), module("#legs", 0)}}};
    fixtures::BdaeNode bone, n;
    bone.id = "bone0";
    bone.scope = "j0";
    bone.position[0] = 5;
    n.id = "body";
    n.instances.push_back(body);
    d.nodes = {bone, n};
    return d;
}

class ModularTest : public MorphTest {
protected:
    void SetUp() override
    {
        MorphTest::SetUp();
        Root = CColladaDatabase::constructScene(write("body.bdae", modularDocument().bytes()).c_str(), false);
        ASSERT_NE(nullptr, Root);
        for (scene::ISceneNode* child : Root->getSceneNodeFromUID("body")->getChildren())
            Node = Node ? Node : dynamic_cast<CModularSkinnedMeshSceneNode*>(child);
        ASSERT_NE(nullptr, Node);
        Mesh = dynamic_cast<scene::CColladaModularSkinnedMesh*>(Node->getMesh());
        ASSERT_NE(nullptr, Mesh);
    }
    CModularSkinnedMeshSceneNode* Node = nullptr;
    scene::CColladaModularSkinnedMesh* Mesh = nullptr;
};

TEST_F(ModularTest, ModulesOfEqualMaterialsShareOneBuffer)
{
    EXPECT_EQ(MAKE_ZOZ_ID('d', 'a', 'e', 'M'), (u32)Node->getType());
    ASSERT_EQ(1u, Mesh->getMeshBufferCount());
    scene::IMeshBuffer* b = Mesh->getMeshBuffer(0);
    EXPECT_EQ(8u, b->getVertexCount());
    ASSERT_EQ(12u, b->getIndexCount());
    const u16* idx = static_cast<const u16*>(b->getIndices());
    EXPECT_EQ((std::vector<u16>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), std::vector<u16>(idx, idx + 12))
        << "the second module's indices follow the first module's vertices";
    EXPECT_FLOAT_EQ(1.f, b->getTCoords(4)->Y) << "texture coordinates copied into the second slice";
    EXPECT_STREQ("red", Mesh->getMaterialRecord(0)->Id.c_str());

    // Both modules are skinned into their slices of the merged positions.
    ASSERT_EQ(4, Mesh->onPrepareBufferForRendering(1, &Driver, 0));
    for (u32 v = 0; v < 8; ++v) {
        const f32 x[4] = {0, 1, 1, 0};
        EXPECT_FLOAT_EQ(5.f + x[v % 4], b->getPosition(v)->X) << v;
    }
    Mesh->releaseProcessBuffer(&Driver, 0);
    EXPECT_EQ(nullptr, b->getPosition(0));
}

TEST_F(ModularTest, SwitchingACategoryModuleRemergesTheBuffers)
{
    EXPECT_EQ(1, Mesh->getModuleId("#headB")) << "found first among the heads";
    EXPECT_EQ(1, Mesh->getModuleId("#legs"));
    EXPECT_EQ(-1, Mesh->getModuleId("#arms"));
    EXPECT_EQ(nullptr, Mesh->getModuleName(0, 2));
    CRootSceneNode* root = dynamic_cast<CRootSceneNode*>(Root);
    EXPECT_EQ(2u, root->SkinnedMeshes.size());
    Mesh->setCategoryModule(0, 1);
    ASSERT_EQ(2u, Mesh->getMeshBufferCount()) << "the blue head needs a buffer of its own";
    EXPECT_EQ(3u, Mesh->getMeshBuffer(0)->getVertexCount()) << "head B, in slot order";
    EXPECT_EQ(4u, Mesh->getMeshBuffer(1)->getVertexCount()) << "the legs";
    EXPECT_STREQ("blue", Mesh->getMaterialRecord(0)->Id.c_str());
    EXPECT_STREQ("red", Mesh->getMaterialRecord(1)->Id.c_str());
    ASSERT_EQ(4, Mesh->onPrepareBufferForRendering(1, &Driver, 0));
    EXPECT_FLOAT_EQ(7.f, Mesh->getMeshBuffer(0)->getPosition(1)->X);
    Mesh->releaseProcessBuffer(&Driver, 0);
    // The swapped-out module left the scene's registry of skinned meshes.
    ASSERT_EQ(2u, root->SkinnedMeshes.size());
    EXPECT_EQ(Mesh->getModuleMesh(0), static_cast<scene::IColladaSkinnedMesh*>(root->SkinnedMeshes[1]));
}

// A body's modules are built again at each switch, long after its scene was:
// what the scene could build when it was made does not run out with them.
TEST_F(ModularTest, ModulesSwitchAsOftenAsTheyAreAskedFor)
{
    // Each switch builds one module of one buffer (and its source), the old
    // one going: many more than one scene may build at once, ending on head B.
    const s32 switches = s32(IRootSceneNode::MaxSceneBuffers) + 3;
    for (s32 i = 1; i <= switches; ++i)
        Mesh->setCategoryModule(0, i % 2);
    EXPECT_EQ(1, Mesh->getCurrentModuleId(0));
    ASSERT_NE(nullptr, Mesh->getModuleMesh(0));
    EXPECT_EQ(2u, Mesh->getMeshBufferCount()) << "head B and the legs, each in a buffer of its own";
}

TEST_F(ModularTest, CategoriesAreEnumerationAttributes)
{
    io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
    Node->serializeAttributes(attributes);
    EXPECT_STREQ("#headA", attributes->getAttributeAsEnumeration("head"));
    std::vector<std::string> literals;
    core::array<core::stringc> found;
    attributes->getAttributeEnumerationLiteralsOfEnumeration("head", found);
    for (u32 i = 0; i < found.size(); ++i)
        literals.push_back(found[i].c_str());
    EXPECT_EQ((std::vector<std::string>{"#headA", "#headB", "not used (-1)"}), literals);
    EXPECT_STREQ("#legs", attributes->getAttributeAsEnumeration("legs"));

    // Removing the head through the attributes leaves the legs alone.
    const c8* const names[] = {"#headA", "#headB", "not used (-1)", nullptr};
    attributes->setAttribute("head", "not used (-1)", names);
    Node->deserializeAttributes(attributes);
    EXPECT_EQ(-1, Mesh->getCurrentModuleId(0));
    ASSERT_EQ(1u, Mesh->getMeshBufferCount());
    EXPECT_EQ(4u, Mesh->getMeshBuffer(0)->getVertexCount());
    attributes->drop();
}

TEST_F(MorphTest, MeshInstancesGiveTheirNodesTheirRenderingLayer)
{
    fixtures::BdaeDocument d = modularDocument();
    const struct {
        const char* node;
        int type;
        const char* url;
        int layer;
    } cases[] = {
        {"still", 3, "#sq", 2},
        {"skinned", 2, "#legs", 5},
        {"body", 11, nullptr, 7},
    };
    for (const auto& c : cases) {
        if (!c.url) {
            d.nodes[1].instances[0].layer = c.layer;
            continue;
        }
        fixtures::BdaeNode n;
        n.id = c.node;
        n.instances.push_back(fixtures::instance(c.type, c.url));
        n.instances.back().bindings.push_back({"", "", 0});
        n.instances.back().layer = c.layer;
        d.nodes.push_back(n);
    }
    Root = CColladaDatabase::constructScene(write("layers.bdae", d.bytes()).c_str(), false);
    ASSERT_NE(nullptr, Root);
    for (const auto& c : cases) {
        scene::ISceneNode* own = Root->getSceneNodeFromUID(c.node);
        ASSERT_NE(nullptr, own) << c.node;
        ASSERT_EQ(1u, own->getChildren().size()) << c.node;
        EXPECT_EQ(c.layer, (*own->getChildren().begin())->getRenderingLayer()) << c.node;
    }
}

/// A body whose merged buffers never get storage: every rebuild stops at
/// its first merged buffer.
class NeverAllocatingBody : public scene::CColladaModularSkinnedMesh {
public:
    using CColladaModularSkinnedMesh::CColladaModularSkinnedMesh;
    void neverAllocate() { StoragePolicy = ESP_NEVER_ALLOCATE; }
};

struct NeverAllocatingFactory : CColladaFactory {
    scene::IColladaMesh* createModularSkin(const CColladaDatabase& database, const SInstanceModularSkin* instance,
                                           IRootSceneNode* root) override
    {
        NeverAllocatingBody* body = new NeverAllocatingBody(database, instance, root, -1, true, nullptr);
        body->neverAllocate();
        return body;
    }
};

TEST_F(MorphTest, ABodyThatNeverAllocatesLogsTheStorageItLacksAndLaysNothingOut)
{
    NeverAllocatingFactory factory;
    Root = CColladaDatabase::constructScene(write("fixed.bdae", modularDocument().bytes()).c_str(), false, &factory);
    ASSERT_NE(nullptr, Root);
    CModularSkinnedMeshSceneNode* node = nullptr;
    for (scene::ISceneNode* child : Root->getSceneNodeFromUID("body")->getChildren())
        node = node ? node : dynamic_cast<CModularSkinnedMeshSceneNode*>(child);
    ASSERT_NE(nullptr, node);
    scene::CColladaModularSkinnedMesh* mesh = dynamic_cast<scene::CColladaModularSkinnedMesh*>(node->getMesh());
    ASSERT_NE(nullptr, mesh);
    ASSERT_EQ(1u, mesh->getMeshBufferCount()) << "built while allocating as usual";
    ASSERT_NE(nullptr, mesh->getMeshBuffer(0));

    // Head B (three vertices of texture coordinates, three indices) and the
    // legs: the first merged buffer needs 3 * 8 + 2 * 3 bytes and has none.
    mesh->setCategoryModule(0, 1);
    ASSERT_EQ(2u, mesh->getMeshBufferCount());
    EXPECT_EQ(nullptr, mesh->getMeshBuffer(0));
    EXPECT_EQ(nullptr, mesh->getMeshBuffer(1)) << "the rebuild stopped before the legs";
    EXPECT_EQ(1, Logger->count("failed to allocate buffer of size 30 (max set to 0): CColladaModularSkinnedMesh"));
    // A body without buffers still animates and registers.
    Root->OnAnimate(40);
    node->OnRegisterSceneNode();
}

} // namespace

namespace {

TEST_F(MorphTest, ModulesThatGoAwayLeaveTheSceneRegistries)
{
    // "ghost" skins a mesh that does not exist and so has no buffers: the
    // body refuses it as a module. "wobbly" skins a morph of the square.
    fixtures::BdaeDocument d = modularDocument();
    fixtures::BdaeController ghost = d.controllers[0];
    ghost.id = "ghost";
    ghost.skin.source = "#missing";
    fixtures::BdaeController wobble;
    wobble.id = "wobble";
    wobble.kind = 1;
    wobble.morph.source = "#sq";
    fixtures::BdaeController wobbly = d.controllers[0];
    wobbly.id = "wobbly";
    wobbly.skin.source = "#wobble";
    d.controllers.insert(d.controllers.end(), {ghost, wobble, wobbly});
    fixtures::BdaeInstance& body = d.nodes[1].instances[0];
    fixtures::BdaeInstance ghostModule = fixtures::instance(2, "#ghost");
    ghostModule.bindings.push_back({"", "", 0});
    fixtures::BdaeInstance wobblyModule = fixtures::instance(2, "#wobbly");
    wobblyModule.bindings.push_back({"", "", 0});
    body.categories[0] = {"head", "#ghost", {ghostModule, wobblyModule}};

    Root = CColladaDatabase::constructScene(write("ghost.bdae", d.bytes()).c_str(), false);
    ASSERT_NE(nullptr, Root);
    CRootSceneNode* root = dynamic_cast<CRootSceneNode*>(Root);
    scene::CColladaModularSkinnedMesh* mesh = nullptr;
    for (scene::ISceneNode* child : Root->getSceneNodeFromUID("body")->getChildren())
        if (CModularSkinnedMeshSceneNode* node = dynamic_cast<CModularSkinnedMeshSceneNode*>(child))
            mesh = dynamic_cast<scene::CColladaModularSkinnedMesh*>(node->getMesh());
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(-1, mesh->getCurrentModuleId(0)) << "the ghost was refused";
    ASSERT_EQ(1u, root->SkinnedMeshes.size()) << "only the legs";
    EXPECT_EQ(mesh->getModuleMesh(1), static_cast<scene::IColladaSkinnedMesh*>(root->SkinnedMeshes[0]));

    mesh->setCategoryModule(0, 1);
    EXPECT_EQ(2u, root->SkinnedMeshes.size());
    EXPECT_EQ(1u, root->MorphingMeshes.size()) << "the morph under the wobbly head";
    // Back to the ghost: the wobbly head and the morph it built both go.
    mesh->setCategoryModule(0, 0);
    EXPECT_EQ(1u, root->SkinnedMeshes.size());
    EXPECT_EQ(0u, root->MorphingMeshes.size());
    Root->OnAnimate(40);
    mesh->setCategoryModule(0, 1);
    EXPECT_EQ(1u, root->MorphingMeshes.size());
}

} // namespace
