// Building scenes from documents: the node tree under the scene root, node
// records, meshes and their buffers, shared materials, cameras and lights.

#include "CColladaCameraSceneNode.h"
#include "CColladaDatabase.h"
#include "CColladaLightSceneNode.h"
#include "CColladaMaterial.h"
#include "CColladaMesh.h"
#include "CColladaMeshSceneNode.h"
#include "CColladaSceneNode.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "ColladaTestSupport.h"
#include "SColladaRecords.h"
#include "VudoredeDevice.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace zoz;
using namespace zoz::collada;

namespace {

using colladatest::ColladaTest;

std::vector<scene::ISceneNode*> children(scene::ISceneNode* node)
{
    std::vector<scene::ISceneNode*> out;
    for (scene::ISceneNode* child : node->getChildren())
        out.push_back(child);
    return out;
}

template <class T>
T* find(scene::ISceneNode* node)
{
    if (T* t = dynamic_cast<T*>(node))
        return t;
    for (scene::ISceneNode* child : node->getChildren())
        if (T* found = find<T>(child))
            return found;
    return nullptr;
}

class SceneTest : public ColladaTest {
protected:
    scene::ISceneNode* build(const fixtures::BdaeDocument& d, const char* name = "scene.bdae")
    {
        Root = CColladaDatabase::constructScene(write(name, d.bytes()).c_str(), false);
        return Root;
    }
    void TearDown() override
    {
        if (Root)
            Root->drop();
        ColladaTest::TearDown();
    }
    scene::ISceneNode* Root = nullptr;
};

TEST_F(SceneTest, NodeTreeHangsUnderTheRootWithRecordsAndTransforms)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.nodes[0].position[0] = 5;
    d.nodes[0].scope = "scope-a";
    d.nodes[0].userProperty = "prop=1";
    fixtures::BdaeNode child;
    child.id = "child";
    child.name = "Child";
    d.nodes[0].children.push_back(child);
    ASSERT_NE(nullptr, build(d));

    EXPECT_EQ(ESNT_COLLADA_ROOT, Root->getType());
    EXPECT_STREQ((Dir / "scene.bdae").c_str(), Root->getUID());
    const auto top = children(Root);
    ASSERT_EQ(1u, top.size());
    EXPECT_STREQ("Scene", top[0]->getName());
    EXPECT_STREQ("", top[0]->getUID()) << "a visual scene node has no record";

    CSceneNode* box = dynamic_cast<CSceneNode*>(Root->getSceneNodeFromUID("box"));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(ESNT_COLLADA_NODE, box->getType());
    EXPECT_STREQ("Box", box->getName());
    EXPECT_STREQ("scope-a", box->getScopeID());
    EXPECT_STREQ("prop=1", box->getUserPropertyStr());
    EXPECT_EQ(5.f, box->getPosition().X);
    const auto parts = children(box);
    ASSERT_EQ(2u, parts.size()) << "the instance's node, then the child node";
    EXPECT_EQ(ESNT_COLLADA_MESH, parts[0]->getType());
    EXPECT_EQ(0.f, parts[0]->getPosition().X) << "the instance node has an identity transform";
    EXPECT_STREQ("child", parts[1]->getUID());

    box->setPosition(core::vector3d<f32>(9, 9, 9));
    box->resetTransform(false);
    EXPECT_EQ(5.f, box->getPosition().X);

    // The scene box covers the square moved by the node.
    const core::aabbox3d<f32>& sceneBox = static_cast<CRootSceneNode*>(Root)->getSceneBox();
    EXPECT_FLOAT_EQ(5.f, sceneBox.MinEdge.X);
    EXPECT_FLOAT_EQ(6.f, sceneBox.MaxEdge.X);
}

TEST_F(SceneTest, DocumentWithoutSceneInstancesGivesAnEmptyRoot)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.instantiateScene = false;
    ASSERT_NE(nullptr, build(d));
    EXPECT_TRUE(children(Root).empty());
}

TEST_F(SceneTest, SameFileBuiltTwiceGivesTwoTreesOverOneCachedFile)
{
    const std::string path = write("box.bdae", colladatest::boxDocument().bytes());
    Root = CColladaDatabase::constructScene(path.c_str(), false);
    scene::ISceneNode* second = CColladaDatabase::constructScene(path.c_str(), false);
    ASSERT_NE(nullptr, Root);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(Root, second);
    EXPECT_EQ(1u, Device->getResFileManager()->getCachedCount());
    auto* a = find<scene::CColladaMeshSceneNode>(Root);
    auto* b = find<scene::CColladaMeshSceneNode>(second);
    EXPECT_NE(a->getColladaMaterial(0), b->getColladaMaterial(0)) << "each root caches its own materials";
    second->drop();
}

TEST_F(SceneTest, NodesOfOneRootShareAMaterial)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.nodes.push_back(d.nodes[0]);
    d.nodes[1].id = "box2";
    ASSERT_NE(nullptr, build(d));
    auto* a = dynamic_cast<scene::CColladaMeshSceneNode*>(children(Root->getSceneNodeFromUID("box"))[0]);
    auto* b = dynamic_cast<scene::CColladaMeshSceneNode*>(children(Root->getSceneNodeFromUID("box2"))[0]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getColladaMaterial(0), b->getColladaMaterial(0));
    EXPECT_EQ(1u, static_cast<CRootSceneNode*>(Root)->Materials.size());
}

TEST_F(SceneTest, MaterialsFollowTheirRecordsAndEffects)
{
    struct Case {
        const char* name;
        void (*change)(fixtures::BdaeEffect&, fixtures::BdaeMaterial&);
        video::E_MATERIAL_TYPE type;
        u32 alpha;
        bool backCull;
    };
    const Case cases[] = {
        {"plain", [](fixtures::BdaeEffect&, fixtures::BdaeMaterial&) {}, video::EMT_SOLID, 255, false},
        {"transparency scales alpha",
         [](fixtures::BdaeEffect& e, fixtures::BdaeMaterial&) {
             e.diffuse.a = 200;
             e.transparency = 0.5f;
         },
         video::EMT_TRANSPARENT_ALPHA_CHANNEL, 100, false},
        {"transparency above one is kept in a byte",
         [](fixtures::BdaeEffect& e, fixtures::BdaeMaterial&) { e.transparency = 1.01f; },
         video::EMT_TRANSPARENT_ALPHA_CHANNEL, 255, false},
        {"additive",
         [](fixtures::BdaeEffect&, fixtures::BdaeMaterial& m) {
             m.additive = true;
             m.overrideColor = {10, 20, 30, 40};
         },
         video::EMT_TRANSPARENT_ADD_COLOR, 40, false},
        {"reflection",
         [](fixtures::BdaeEffect&, fixtures::BdaeMaterial& m) {
             m.baseImage = 0;
             m.reflectionImage = 0;
         },
         video::EMT_REFLECTION_2_LAYER, 255, false},
        {"transparent reflection",
         [](fixtures::BdaeEffect&, fixtures::BdaeMaterial& m) {
             m.baseImage = 0;
             m.reflectionImage = 0;
             m.transparent = 1;
         },
         video::EMT_TRANSPARENT_REFLECTION_2_LAYER, 255, false},
        {"back faces culled",
         [](fixtures::BdaeEffect&, fixtures::BdaeMaterial& m) { m.backFaceCulling = 1; }, video::EMT_SOLID, 255, true},
        {"double sided wins",
         [](fixtures::BdaeEffect& e, fixtures::BdaeMaterial& m) {
             m.backFaceCulling = 1;
             e.doubleSided = true;
         },
         video::EMT_SOLID, 255, false},
    };
    for (const Case& c : cases) {
        fixtures::BdaeDocument d = colladatest::boxDocument();
        c.change(d.effects[0], d.materials[0]);
        ASSERT_NE(nullptr, build(d, (std::string(c.name) + ".bdae").c_str())) << c.name;
        auto* node = find<scene::CColladaMeshSceneNode>(Root);
        const video::SMaterial& m = node->getMaterial(0);
        EXPECT_EQ(c.type, m.getMaterialType()) << c.name;
        EXPECT_EQ(c.alpha, m.DiffuseColor.getAlpha()) << c.name;
        EXPECT_EQ(c.backCull, (m.Flags & video::EMF_BACK_FACE_CULLING) != 0) << c.name;
        Root->drop();
        Root = nullptr;
    }
}

TEST_F(SceneTest, TextureTransformIsSetOnlyWhenItIsNotTheIdentity)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.effects[0].diffuseImage = 0;
    d.effects.push_back(d.effects[0]);
    d.effects[1].id = "fx2";
    d.effects[1].scaleU = 2;
    d.materials.push_back(fixtures::material("stretched", 1));
    d.nodes.push_back(d.nodes[0]);
    d.nodes[1].id = "box2";
    d.nodes[1].instances[0].bindings[0].index = 1;
    ASSERT_NE(nullptr, build(d));
    auto* plain = dynamic_cast<scene::CColladaMeshSceneNode*>(children(Root->getSceneNodeFromUID("box"))[0]);
    auto* stretched = dynamic_cast<scene::CColladaMeshSceneNode*>(children(Root->getSceneNodeFromUID("box2"))[0]);
    EXPECT_EQ(nullptr, plain->getMaterial(0).TextureLayer[0].getTextureMatrixPointer());
    ASSERT_NE(nullptr, stretched->getMaterial(0).TextureLayer[0].getTextureMatrixPointer());
    EXPECT_FLOAT_EQ(2.f, stretched->getMaterial(0).getTextureMatrix(0)[0]);
}

TEST_F(SceneTest, MeshBuffersDescribeTheFilesVertexMemory)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    fixtures::BdaeMesh lines = colladatest::square();
    lines.positions.resize(300, 0.f);
    lines.normals.clear();
    lines.uvs.clear();
    lines.colors.clear();
    lines.buffers[0].kind = 2;
    d.geometries.push_back({"lines", lines});
    d.geometries.push_back({"packed", colladatest::square(true, 2)});
    for (const char* url : {"#lines", "#packed"}) {
        fixtures::BdaeNode n = d.nodes[0];
        n.id = url + 1;
        n.instances[0].url = url;
        d.nodes.push_back(n);
    }
    ASSERT_NE(nullptr, build(d));
    auto meshOf = [this](const char* id) {
        auto* node = dynamic_cast<scene::CColladaMeshSceneNode*>(children(Root->getSceneNodeFromUID(id))[0]);
        return node->getMeshBuffer(0);
    };
    scene::IMeshBuffer* separate = meshOf("lines");
    EXPECT_EQ(100u, separate->getVertexCount());
    EXPECT_EQ(scene::EPT_LINES, separate->getPrimitiveType());
    const auto* arrays = static_cast<const video::S3DVertexComponentArrays*>(separate->getVertices());
    EXPECT_EQ(nullptr, arrays->Normal.Pointer);
    EXPECT_EQ(12u, arrays->Normal.Stride);

    scene::IMeshBuffer* packed = meshOf("packed");
    EXPECT_EQ(4u, packed->getVertexCount());
    EXPECT_EQ(scene::EPT_TRIANGLES, packed->getPrimitiveType());
    const scene::IMeshBuffer* constPacked = packed;
    EXPECT_EQ(nullptr, constPacked->getPosition(0)) << "16-bit positions are not floats";
    EXPECT_NE(nullptr, packed->getPosition(0));
    arrays = static_cast<const video::S3DVertexComponentArrays*>(packed->getVertices());
    EXPECT_EQ((u32)video::S3DVertexComponentArrays::ECT_SHORT, arrays->Position.Type);
    EXPECT_FLOAT_EQ(0.5f, arrays->PositionOffset[0]);
    EXPECT_FLOAT_EQ(1.f / 65534.f, arrays->PositionScale[0]);
    EXPECT_EQ(arrays->Position.Stride, arrays->Normal.Stride);

    packed->setDirty(scene::EBT_VERTEX_AND_INDEX);
    EXPECT_EQ(2u, packed->getChangedID_Vertex());
    EXPECT_EQ(2u, packed->getChangedID_Index());
    packed->setDirty(scene::EBT_NONE);
    EXPECT_EQ(2u, packed->getChangedID_Vertex());
}

TEST_F(SceneTest, CamerasTakeProjectionUpAxisAndTarget)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.upAxis = 2;
    d.cameras.push_back({"persp", false, 90, 1.5f, "#box"});
    d.cameras.push_back({"ortho", true, 10, 2, ""});
    for (const char* url : {"#persp", "#ortho"}) {
        fixtures::BdaeNode n;
        n.id = std::string("node-") + (url + 1);
        fixtures::BdaeInstance in;
        in.type = 1;
        in.url = url;
        n.instances.push_back(in);
        d.nodes.push_back(n);
    }
    ASSERT_NE(nullptr, build(d));
    auto* persp = dynamic_cast<CCameraSceneNode*>(children(Root->getSceneNodeFromUID("node-persp"))[0]);
    auto* ortho = dynamic_cast<CCameraSceneNode*>(children(Root->getSceneNodeFromUID("node-ortho"))[0]);
    ASSERT_TRUE(persp && ortho);
    EXPECT_EQ(ESNT_COLLADA_CAMERA, persp->getType());
    EXPECT_STREQ("persp", persp->getUID());
    EXPECT_NEAR(2 * std::atan(1 / 1.5), persp->getFOV(), 1e-5);
    EXPECT_EQ(core::vector3d<f32>(0, 0, 1), persp->getUpVector());
    EXPECT_EQ(Root->getSceneNodeFromUID("box"), persp->getTargetNode());
    EXPECT_TRUE(ortho->isOrthogonal());
    EXPECT_FLOAT_EQ(2.f, ortho->getAspectRatio());
    EXPECT_EQ(nullptr, ortho->getTargetNode());
    EXPECT_EQ(2u, static_cast<CRootSceneNode*>(Root)->Cameras.size());

    // Without a target the camera looks down its own -Z axis.
    ortho->OnRegisterSceneNode();
    EXPECT_EQ(core::vector3d<f32>(0, 0, -100), ortho->getTarget());
}

TEST_F(SceneTest, LightsTakeKindColourAndParameters)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.lights.push_back({"point", 1, {255, 128, 0, 255}, 1, {1, 0.5f, 0.25f}});
    d.lights.push_back({"ambient", 0, {255, 255, 255, 255}, 2, {}});
    d.lights.push_back({"spot", 2, {255, 255, 255, 255}, 255, {1, 0, 0, 30, 3}});
    for (const char* url : {"#point", "#ambient", "#spot"}) {
        fixtures::BdaeNode n;
        n.id = std::string("node-") + (url + 1);
        fixtures::BdaeInstance in;
        in.type = 4;
        in.url = url;
        n.instances.push_back(in);
        d.nodes.push_back(n);
    }
    ASSERT_NE(nullptr, build(d));
    auto light = [this](const char* id) {
        return dynamic_cast<CLightSceneNode*>(children(Root->getSceneNodeFromUID(id))[0]);
    };
    const video::SLight& point = light("node-point")->getLightData();
    EXPECT_EQ(video::ELT_POINT, point.Type);
    EXPECT_NEAR(1.f, point.DiffuseColor.r, 1e-6);
    EXPECT_NEAR(128.f / 255.f, point.DiffuseColor.g, 1e-6);
    EXPECT_NEAR(128.f / 255.f, point.SpecularColor.g, 1e-6);
    EXPECT_EQ(core::vector3d<f32>(1, 0.5f, 0.25f), point.Attenuation);
    EXPECT_STREQ("point", light("node-point")->getUID());

    const video::SLight& ambient = light("node-ambient")->getLightData();
    EXPECT_EQ(video::ELT_AMBIENT, ambient.Type);
    EXPECT_FLOAT_EQ(2.f, ambient.AmbientColor.r);
    EXPECT_FLOAT_EQ(0.f, ambient.DiffuseColor.r);
    EXPECT_FLOAT_EQ(0.f, ambient.SpecularColor.r);

    const video::SLight& spot = light("node-spot")->getLightData();
    EXPECT_EQ(video::ELT_SPOT, spot.Type);
    EXPECT_FLOAT_EQ(30.f, spot.OuterCone);
    EXPECT_FLOAT_EQ(3.f, spot.Falloff);
    EXPECT_FLOAT_EQ(0.f, spot.InnerCone);
    EXPECT_FLOAT_EQ(100.f, spot.Radius);
    EXPECT_EQ(3u, static_cast<CRootSceneNode*>(Root)->Lights.size());
}

TEST_F(SceneTest, InstancesOfUnknownRecordsOrTypesBuildNothing)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.nodes[0].instances[0].url = "#missing";
    for (int type : {5, 6, 7, 8, 1, 4}) {
        fixtures::BdaeInstance in;
        in.type = type;
        in.url = "#none";
        d.nodes[0].instances.push_back(in);
    }
    ASSERT_NE(nullptr, build(d));
    EXPECT_TRUE(children(Root->getSceneNodeFromUID("box")).empty());
}

TEST_F(SceneTest, GetAnimationMatchesChannelFamilies)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    auto animation = [](const char* target, int type, uint8_t sub) {
        fixtures::BdaeAnimation a;
        a.target = target;
        a.channelType = type;
        a.subIndex = sub;
        a.times = {0, 100};
        a.values = std::vector<uint8_t>(24, 0);
        return a;
    };
    d.animations = {animation("box", 3, 255), animation("box", 9, 255), animation("morph", 6, 2),
                    animation("light", 0x105, 255)};
    ASSERT_NE(nullptr, build(d));
    CResFile* file = Device->getResFileManager()->get((Dir / "scene.bdae").c_str(), false);
    ASSERT_NE(nullptr, file);
    const CColladaDatabase database(file, &CColladaDatabase::DefaultFactory);
    struct Case {
        const char* target;
        s32 type;
        u8 sub;
        int expected;
    };
    const Case cases[] = {
        {"box", 1, 0, 0},       {"box", 4, 0, 0},    {"box", 5, 0, 1},   {"morph", 6, 2, 2},
        {"morph", 6, 1, -1},    {"light", 256, 0, 3}, {"nobody", 1, 0, -1}, {"box", 7, 255, -1},
    };
    for (const Case& c : cases) {
        SAnimation* found = database.getAnimation(c.target, c.type, c.sub);
        SAnimation* expected = c.expected < 0 ? nullptr : database.getAnimation(c.expected);
        EXPECT_EQ(expected, found) << c.target << " " << c.type;
    }
    // The sampler's source indices became references to the sources.
    SAnimation* first = database.getAnimation(0);
    SSampler* sampler = first->Samplers.get();
    EXPECT_EQ(first->Sources.get(), sampler->Input.get());
    EXPECT_EQ(first->Sources.get() + 1, sampler->Output.get());
    EXPECT_EQ(nullptr, sampler->InTangent.get());
    EXPECT_STREQ("0,0,0,324", database.getVersion());
}

TEST_F(SceneTest, AnimationKeySourceLongerThanTheFileIsRefused)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    fixtures::BdaeAnimation a;
    a.target = "box";
    a.times = {0, 1000000};
    a.values = {1};
    d.animations.push_back(a);
    std::string bytes = d.bytes();
    // The key values claim far more keys than the file holds.
    const size_t at = bytes.find(std::string("\x40\x42\x0f\x00", 4));
    ASSERT_NE(std::string::npos, at);
    const u32 huge = 0x10000000;
    std::memcpy(&bytes[at - 12], &huge, 4); // the value source's count, just before the times
    EXPECT_EQ(nullptr, CColladaDatabase::constructScene(write("anim.bdae", bytes).c_str(), false));
    EXPECT_EQ(1, Logger->count("Refused binary Collada file"));
}

TEST_F(SceneTest, CameraAimedAtItsOwnNodeDoesNotKeepTheTreeAlive)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.cameras.push_back({"eye", false, 60, 1.5f, "#box"});
    fixtures::BdaeInstance camera;
    camera.type = 1;
    camera.url = "#eye";
    d.nodes[0].instances.push_back(camera);
    ASSERT_NE(nullptr, build(d));
    auto* eye = find<CCameraSceneNode>(Root);
    ASSERT_NE(nullptr, eye);
    EXPECT_EQ(Root->getSceneNodeFromUID("box"), eye->getTargetNode());
    Root->drop();
    Root = nullptr;
    EXPECT_EQ(0u, Device->getResFileManager()->getCachedCount()) << "every node went, so did the file";
}

TEST_F(SceneTest, CollapseModeMakesASingleMeshInstanceTheNodeItself)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.nodes[0].position[1] = 2;
    d.nodes.push_back(d.nodes[0]);
    d.nodes[1].id = "two";
    d.nodes[1].instances.push_back(d.nodes[1].instances[0]);
    CColladaDatabase::OptimizeSceneNodes = true;
    build(d);
    CColladaDatabase::OptimizeSceneNodes = false;
    ASSERT_NE(nullptr, Root);
    scene::ISceneNode* box = Root->getSceneNodeFromName("Box");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(ESNT_COLLADA_MESH, box->getType()) << "one instance: the mesh node carries the node";
    EXPECT_EQ(2.f, box->getPosition().Y);
    scene::ISceneNode* two = Root->getSceneNodeFromUID("two");
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(ESNT_COLLADA_NODE, two->getType());
    EXPECT_EQ(2u, children(two).size());
}

TEST(ColladaMeshBufferRef, PointsAtBorrowedDataAndCountsChanges)
{
    video::SMaterial material;
    video::S3DVertexComponentArrays arrays;
    f32 positions[6] = {1, 2, 3, 4, 5, 6};
    arrays.Position.Pointer = reinterpret_cast<u8*>(positions);
    arrays.Position.Stride = 12;
    u16 indices[3] = {0, 1, 1};
    const core::aabbox3d<f32> box(0, 0, 0, 1, 1, 1);
    scene::CColladaMeshBufferRef ref(material, arrays, 0, 2, indices, 3, box);
    EXPECT_EQ(scene::EPT_TRIANGLES, ref.getPrimitiveType());
    EXPECT_EQ(2u, ref.getVertexCount());
    EXPECT_EQ(4.f, ref.getPosition(1)->X);
    EXPECT_EQ(1u, ref.getChangedID_Vertex());
    ref.setReferences(material, arrays, 1, 2, indices, 3, box);
    ref.setReferences(material, arrays, 1, 2, indices, 3, box);
    EXPECT_EQ(3u, ref.getChangedID_Vertex());
    EXPECT_EQ(3u, ref.getChangedID_Index());
    EXPECT_EQ(1u, ref.getVertexCount());
    EXPECT_EQ(&material, &ref.getMaterial());
}

} // namespace
