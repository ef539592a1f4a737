// The Quake 3 shader scene node: stage textures ("map", "animmap",
// "clampmap", "$lightmap"), texture matrices, vertex colours, deformations,
// sprites and generated coordinates at chosen times, depth writing by pass,
// culling, transparency, and the copy of the buffer centred on the node.

#include <gtest/gtest.h>

#include <cmath>

#include "CQ3LevelMesh.h"
#include "CQuake3ShaderSceneNode.h"
#include "ICameraSceneNode.h"
#include "Quake3TestSupport.h"

using namespace zoz;
using namespace meshtest;

namespace {

/// Records every material set and the vertices of every buffer drawn.
class DrawRecorder : public TextureDriver {
public:
    // Every material is kept, including those set without a draw after them, so this list can be
    // longer than the list of drawn buffers.
    void setMaterial(const video::SMaterial& m) override { Materials.push_back(m); }
    void drawMeshBuffer(const scene::IMeshBuffer* mb) override
    {
        // The pointer steps by the size of S3DVertex, so the buffers handed over must hold plain
        // S3DVertex vertices; a larger vertex type would be read at the wrong stride.
        const video::S3DVertex* v = static_cast<const video::S3DVertex*>(mb->getVertices());
        // The vertices are copied at the moment of the call, so later changes to the buffer cannot
        // alter what an earlier draw recorded.
        Drawn.push_back(std::vector<video::S3DVertex>(v, v + mb->getVertexCount()));
        // Pairs the draw with the material set last, which keeps DrawnMaterials and Drawn at the
        // same index. A material must have been set since the lists were cleared.
        DrawnMaterials.push_back(Materials.back());
    }
    std::vector<video::SMaterial> Materials;
    std::vector<video::SMaterial> DrawnMaterials;
    std::vector<std::vector<video::S3DVertex>> Drawn;
};

using SourceBuffer = scene::CMeshBuffer<video::S3DVertex2TCoords>;

// Owns one reference to each object it creates with new and drops them all at the end. A test
// builds a node with node(), renders it with draw() and then reads the recorder in Driver.
struct NodeFixture {
    NodeFixture()
    {
        FileSystem = new MemoryFileSystem();
        Driver = new DrawRecorder();
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
        // Only these four names are registered as present, which the test with missing.tga relies
        // on.
        for (const char* t : {"a.tga", "b.tga", "c.tga", "lightmap.tga"}) {
            FileSystem->Files[t] = "x";
            Driver->Present.insert(t);
        }
        Buffer = new SourceBuffer();
        // A square around the origin facing +z, colours per corner.
        const f32 corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // Each corner gets values that differ from its neighbours, so a mix-up shows. Corner 2 at
        // (1, 1) has colour (20, 40, 60), first coordinates (1, 1) and second coordinates (0.5,
        // 0.5).
        for (int i = 0; i < 4; ++i)
            Buffer->Vertices.push_back(video::S3DVertex2TCoords(
                corners[i][0], corners[i][1], 0, 0, 0, 1, video::SColor(255, 10 * i, 20 * i, 30 * i),
                corners[i][0] > 0 ? 1.f : 0.f, corners[i][1] > 0 ? 1.f : 0.f, 0.25f * i, 0.5f));
        for (u16 i : {0, 1, 2, 0, 2, 3})
            Buffer->Indices.push_back(i);
        // Layer 1 is where a "map $lightmap" stage finds its texture; the node then draws it in
        // layer 0.
        Buffer->Material.setTexture(1, Driver->getTexture("lightmap.tga"));
    }
    ~NodeFixture()
    {
        // The scene manager goes first, so its nodes are released while the level, buffer, driver
        // and file system still exist.
        Smgr->drop();
        if (Level)
            Level->drop();
        Buffer->drop();
        Driver->drop();
        FileSystem->drop();
    }
    /// A node for the shader "s" whose outer block and stages are given.
    scene::CQuake3ShaderSceneNode* node(const std::vector<std::string>& general,
                                        const std::vector<std::vector<std::string>>& stages)
    {
        // With "cull none" and one stage "map a.tga" the script reads: s, {, cull none, {, map
        // a.tga, }, }, each on its own line. An empty stage list gives a shader with only the
        // outer block.
        std::string script = "s\n{\n";
        for (const std::string& l : general)
            script += l + "\n";
        for (const auto& stage : stages) {
            script += "{\n";
            for (const std::string& l : stage)
                script += l + "\n";
            script += "}\n";
        }
        script += "}\n";
        FileSystem->Files["scripts/s.shader"] = script;
        // A second call releases the level that the earlier node's shader came from, and rewrites
        // the same script. Tests that call this repeatedly draw only the newest node afterwards.
        if (Level)
            Level->drop();
        Level = new scene::CQ3LevelMesh(FileSystem, nullptr);
        // This call is there to load the script by its file name; its result is replaced by the
        // lookup of the shader by its own name on the next line.
        const scene::quake3::SShader* shader = Level->getShader("scripts/s.shader", true);
        shader = Level->getShader("s", false);
        EXPECT_NE(shader, nullptr);
        return static_cast<scene::CQuake3ShaderSceneNode*>(static_cast<scene::ISceneManager*>(Smgr)->addQuake3SceneNode(Buffer, shader));
    }
    /// Draws the node at the time, in the pass; gives what was drawn.
    void draw(scene::CQuake3ShaderSceneNode* n, u32 ms, scene::E_SCENE_NODE_RENDER_PASS pass = scene::ESNRP_SOLID)
    {
        // Emptying the lists makes index 0 the first stage drawn by this call, not by an earlier
        // one.
        Driver->Materials.clear();
        Driver->DrawnMaterials.clear();
        Driver->Drawn.clear();
        // The animation time has to be given before render(), which chooses textures, matrices and
        // waves by it.
        n->OnAnimate(ms);
        // The node is rendered directly, outside drawAll(), so the pass it consults for depth
        // writing must be set by hand and is reset afterwards.
        Smgr->setSceneNodeRenderPass(pass);
        n->render(nullptr);
        Smgr->setSceneNodeRenderPass(scene::ESNRP_NONE);
    }
    std::string texture(u32 drawn) const
    {
        // A draw index out of range throws through at(), while a draw without a texture gives an
        // empty string.
        video::ITexture* t = Driver->DrawnMaterials.at(drawn).getTexture(0);
        return t ? t->getName().c_str() : "";
    }

    MemoryFileSystem* FileSystem;
    DrawRecorder* Driver;
    scene::CSceneManager* Smgr;
    SourceBuffer* Buffer;
    scene::CQ3LevelMesh* Level = nullptr;
};

} // namespace

TEST(Quake3ShaderNode, AnimatedMapsStepWithTime)
{
    NodeFixture fx;
    // The second stage names its textures without an extension, and they must still resolve to
    // b.tga and c.tga.
    scene::CQuake3ShaderSceneNode* n = fx.node({}, {{"animmap 2 a.tga b.tga c.tga"}, {"animmap 0 b c"}});
    // The index is the whole part of seconds times rate, modulo three. At 499 ms it is 0.998, so
    // 0; at 500 ms exactly 1; at 1500 ms 3, which wraps to 0.
    const std::pair<u32, std::string> frames[] = {{0, "a.tga"},   {499, "a.tga"}, {500, "b.tga"},
                                                  {1000, "c.tga"}, {1499, "c.tga"}, {1500, "a.tga"}};
    for (const auto& f : frames) {
        fx.draw(n, f.first);
        ASSERT_EQ(fx.Driver->Drawn.size(), 2u);
        EXPECT_EQ(fx.texture(0), f.second) << f.first;
        // A rate of 0 reads as 0.0001: the first texture for 10,000 seconds.
        EXPECT_EQ(fx.texture(1), "b.tga") << f.first;
    }
    // 9999 s x 0.0001 is 0.9999, still the first texture, and 10001 s gives 1.0001, the second.
    // Staying off the exact 10,000 avoids depending on rounding.
    fx.draw(n, 9999000);
    EXPECT_EQ(fx.texture(1), "b.tga");
    fx.draw(n, 10001000);
    EXPECT_EQ(fx.texture(1), "c.tga");

    // getMaterial (by group: stages start at 2) shows a stage's texture only once it has moved past the first.
    fx.draw(n, 600);
    EXPECT_STREQ(n->getMaterial(2).getTexture(0)->getName().c_str(), "b.tga");
    fx.draw(n, 100);
    EXPECT_EQ(n->getMaterial(2).getTexture(0), nullptr);
    // Two groups come before the stages, and the two stages follow at 2 and 3.
    EXPECT_EQ(n->getMaterialCount(), 4u);
}

TEST(Quake3ShaderNode, StageTexturesAndWrapModes)
{
    NodeFixture fx;
    // The third stage has two texture entries and the first must win. The fifth has none, so five
    // stages give four draws.
    scene::CQuake3ShaderSceneNode* n = fx.node(
        {"cull front"}, {{"map $lightmap"}, {"clampmap b.tga"}, {"map a.tga", "clampmap c.tga"}, {"map missing.tga"},
                         {"rgbgen identity"}});
    fx.draw(n, 0);
    // Stages without a texture entry are not drawn; a missing texture is drawn without one.
    ASSERT_EQ(fx.Driver->Drawn.size(), 4u);
    EXPECT_EQ(fx.texture(0), "lightmap.tga");
    EXPECT_EQ(fx.texture(1), "b.tga");
    EXPECT_EQ(fx.texture(2), "a.tga");
    EXPECT_EQ(fx.texture(3), "");
    // The wrap mode is read from the texture object, so a.tga must stay repeating although a
    // clampmap entry stands beside it in its stage.
    EXPECT_EQ(fx.Driver->getTexture("b.tga")->getWrapS(), video::ETW_CLAMP_TO_EDGE);
    EXPECT_EQ(fx.Driver->getTexture("a.tga")->getWrapT(), video::ETW_REPEAT);
    // "cull front" keeps back-face culling.
    EXPECT_TRUE(fx.Driver->DrawnMaterials[0].getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_FALSE(fx.Driver->DrawnMaterials[0].getFlag(video::EMF_LIGHTING));

    scene::CQuake3ShaderSceneNode* none = fx.node({"cull none"}, {{"map a.tga"}});
    fx.draw(none, 0);
    EXPECT_FALSE(fx.Driver->DrawnMaterials[0].getFlag(video::EMF_BACK_FACE_CULLING));
}

TEST(Quake3ShaderNode, TextureMatricesAtChosenTimes)
{
    struct Case {
        const char* what;
        std::vector<std::string> stage;
        u32 ms;
        // Only the listed elements are compared. In these cases 0 and 5 scale u and v, and 8 and 9
        // move them.
        std::vector<std::pair<int, f32>> elements; // element, value
        bool identity;
    };
    const f32 root = std::sqrt(0.5f);
    // Scrolling 0.5 per second for 2 s gives 1, not wrapped to 0. After a scale of 2 and 3 the
    // scroll is scaled too: 0.5 x 2 = 1 and 0.25 x 3 = 0.75. The rotation leaves (0.5, 0.5) fixed:
    // v becomes root + 0.5 - root. A stretch wave of 2 scales by 1/2, and 0.5 - 0.5 x 0.5 = 0.25
    // keeps the centre in place.
    const Case cases[] = {
        {"scroll", {"map a.tga", "tcmod scroll 0.5 0"}, 2000, {{8, 1.f}, {9, 0.f}, {0, 1.f}}, false},
        {"scroll at time 0", {"map a.tga", "tcmod scroll 0.5 0"}, 0, {}, true},
        {"scale then scroll", {"map a.tga", "tcmod scale 2 3", "tcmod scroll 0.5 0.25"}, 1000,
         {{0, 2.f}, {5, 3.f}, {8, 1.f}, {9, 0.75f}}, false},
        {"turb", {"map a.tga", "tcmod turb 0 1 0 1"}, 700, {}, true},
        {"rotate 45 degrees about the centre", {"map a.tga", "tcmod rotate 45"}, 1000,
         {{0, root}, {1, root}, {4, -root}, {5, root}, {8, 0.5f}, {9, 0.5f - root}}, false},
        {"stretch", {"map a.tga", "tcmod stretch sin 2 0 0 1"}, 0, {{0, 0.5f}, {5, 0.5f}, {8, 0.25f}, {9, 0.25f}},
         false},
        {"not a texture modifier", {"map a.tga", "rgbgen scroll 1 1"}, 1000, {}, true},
    };
    for (const Case& c : cases) {
        NodeFixture fx;
        scene::CQuake3ShaderSceneNode* n = fx.node({}, {c.stage});
        fx.draw(n, c.ms);
        ASSERT_EQ(fx.Driver->Drawn.size(), 1u) << c.what;
        const core::matrix4& m = fx.Driver->DrawnMaterials[0].getTextureMatrix(0);
        EXPECT_EQ(m.isIdentity(), c.identity) << c.what;
        for (const auto& e : c.elements)
            EXPECT_NEAR(m[u32(e.first)], e.second, 1e-5) << c.what << " element " << e.first;
    }
}

TEST(Quake3ShaderNode, ColoursDeformationsAndCoordinates)
{
    NodeFixture fx;
    scene::CQuake3ShaderSceneNode* n = fx.node(
        {}, {{"map a.tga", "rgbgen wave sin 0.5 0.5 0 1"},
             {"map a.tga", "rgbgen vertex", "tcgen lightmap"},
             {"map a.tga", "rgbgen identity", "deformvertexes wave 4 square 0 2 0 1"}});
    fx.draw(n, 0);
    ASSERT_EQ(fx.Driver->Drawn.size(), 3u);
    // floor(0.5 x 255) in every channel.
    for (const video::S3DVertex& v : fx.Driver->Drawn[0])
        EXPECT_EQ(v.Color, video::SColor(127, 127, 127, 127));
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(fx.Driver->Drawn[1][i].Color, video::SColor(255, 10 * i, 20 * i, 30 * i)) << i;
        EXPECT_EQ(fx.Driver->Drawn[1][i].TCoords, core::vector2df(0.25f * i, 0.5f)) << i;
        EXPECT_EQ(fx.Driver->Drawn[2][i].Color, video::SColor(255, 255, 255, 255)) << i;
    }
    // Square wave with spread 1/4: corners (-1, -1) and (1, 1) have phases
    // -0.5 and 0.5 (value -2); (1, -1) and (-1, 1) phase 0 (value 2).
    const f32 z[4] = {-2, 2, -2, 2};
    // The corners start at z = 0 with normal (0, 0, 1), so the wave's value is directly the new z.
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(fx.Driver->Drawn[2][i].Pos.Z, z[i]) << i;
    // The first stage's coordinates are the texture's own.
    EXPECT_EQ(fx.Driver->Drawn[0][2].TCoords, core::vector2df(1, 1));

    // The rgbgen wave at a quarter period: sin = 1, so 255.
    fx.draw(n, 250);
    EXPECT_EQ(fx.Driver->Drawn[0][0].Color, video::SColor(255, 255, 255, 255));
}

TEST(Quake3ShaderNode, SpritesAndEnvironmentFollowTheCamera)
{
    NodeFixture fx;
    scene::ICameraSceneNode* camera = static_cast<scene::ISceneManager*>(fx.Smgr)->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 10));
    // Called by hand because draw() renders the node alone and never runs the scene manager's own
    // drawing.
    camera->OnRegisterSceneNode();
    // A quad standing in the y-z plane: 2 high, 4 deep.
    fx.Buffer->Vertices[0].Pos.set(0, -1, -2);
    fx.Buffer->Vertices[1].Pos.set(0, 1, 2);
    fx.Buffer->Vertices[2].Pos.set(0, -1, 2);
    fx.Buffer->Vertices[3].Pos.set(0, 1, -2);
    // The quad becomes 4 wide and 2 high, facing the camera that looks along +z. Corners are
    // placed by vertex index rather than rotated one by one: vertex 0 stood at y = -1 and lands at
    // y = 1.
    const core::vector3df turned[4] = {{-2, 1, 0}, {2, -1, 0}, {-2, -1, 0}, {2, 1, 0}};
    for (const char* kind : {"deformvertexes autosprite", "deformvertexes autosprite2"}) {
        scene::CQuake3ShaderSceneNode* n = fx.node({}, {{"map a.tga", kind}});
        fx.draw(n, 0);
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(fx.Driver->Drawn[0][i].Pos, turned[i]) << kind << " " << i;
            EXPECT_EQ(fx.Driver->Drawn[0][i].Normal, core::vector3df(0, 0, -1)) << kind << " " << i;
        }
    }

    // Opposite points cancel out, so the buffer's centre, and with it the node, stays at the
    // origin where the camera is.
    fx.Buffer->Vertices[0].Pos.set(5, 0, 5);
    fx.Buffer->Vertices[1].Pos.set(-5, 0, -5);
    fx.Buffer->Vertices[2].Pos.set(0, 5, 0);
    fx.Buffer->Vertices[3].Pos.set(0, -5, 0);
    scene::CQuake3ShaderSceneNode* env = fx.node({}, {{"map a.tga", "tcgen environment"}});
    fx.draw(env, 0);
    // The direction to vertex 0 is (0.707, 0, 0.707), giving u = 0.5 x (1 + 0.707) = 0.854 and v =
    // 0.5. Vertex 2 lies straight up, giving u = 0.5 and v = 0.5 x (1 - 1) = 0.
    EXPECT_NEAR(fx.Driver->Drawn[0][0].TCoords.X, 0.5f * (1 + std::sqrt(0.5f)), 1e-5);
    EXPECT_NEAR(fx.Driver->Drawn[0][0].TCoords.Y, 0.5f, 1e-5);
    EXPECT_NEAR(fx.Driver->Drawn[0][2].TCoords.X, 0.5f, 1e-5);
    EXPECT_NEAR(fx.Driver->Drawn[0][2].TCoords.Y, 0.f, 1e-5);
}

TEST(Quake3ShaderNode, DepthWritingPassesAndTransparency)
{
    NodeFixture fx;
    scene::CQuake3ShaderSceneNode* n =
        fx.node({}, {{"map a.tga", "depthfunc equal"}, {"map b.tga", "blendfunc add"}, {"map c.tga", "depthwrite"}});
    EXPECT_FALSE(n->isTransparent());
    fx.draw(n, 0, scene::ESNRP_SOLID);
    ASSERT_EQ(fx.Driver->Drawn.size(), 3u);
    // An opaque stage writes depth in the solid pass only, a blended one in neither, and an
    // explicit depthwrite entry forces it in both.
    const bool solidWrites[3] = {true, false, true};
    const bool transparentWrites[3] = {false, false, true};
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(fx.Driver->DrawnMaterials[i].getFlag(video::EMF_ZWRITE_ENABLE), solidWrites[i]) << i;
    // The mask keeps the low three bits, so other bits in the value do not affect the comparison.
    EXPECT_EQ(fx.Driver->DrawnMaterials[0].getZBufferFunc() & 7u, 2u);
    EXPECT_EQ(fx.Driver->DrawnMaterials[1].getZBufferFunc() & 7u, 3u);
    EXPECT_EQ(fx.Driver->DrawnMaterials[1].getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
    fx.draw(n, 0, scene::ESNRP_TRANSPARENT);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(fx.Driver->DrawnMaterials[i].getFlag(video::EMF_ZWRITE_ENABLE), transparentWrites[i]) << i;

    struct Case {
        std::vector<std::string> general;
        std::vector<std::vector<std::string>> stages;
        bool transparent;
    };
    // The surface parameter wins even over an opaque blend or no stages at all. Otherwise the
    // first stage with a texture decides: the textureless stage is passed over in the third case,
    // and the add stage after a filter stage does not count in the fourth.
    const Case cases[] = {
        {{"surfaceparm trans"}, {{"map a.tga", "blendfunc gl_one gl_zero"}}, true},
        {{"surfaceparm nolightmap", "surfaceparm trans"}, {}, true},
        {{}, {{"rgbgen identity"}, {"map a.tga", "blendfunc blend"}}, true},
        {{}, {{"map a.tga", "blendfunc filter"}, {"map b.tga", "blendfunc add"}}, false},
        {{}, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fx.node(c.general, c.stages)->isTransparent(), c.transparent);
}

TEST(Quake3ShaderNode, CopiesTheBufferCentredOnTheNode)
{
    NodeFixture fx;
    // The box now runs from (9, 19, 30) to (11, 21, 30), whose centre (10, 20, 30) becomes the
    // node's position while the copied vertices return to the range -1 to 1.
    for (u32 i = 0; i < 4; ++i)
        fx.Buffer->Vertices[i].Pos += core::vector3df(10, 20, 30);
    scene::CQuake3ShaderSceneNode* n = fx.node({}, {{"map a.tga"}});
    EXPECT_EQ(n->getPosition(), core::vector3df(10, 20, 30));
    EXPECT_EQ(n->getBoundingBox(), core::aabbox3d<f32>(-1, -1, 0, 1, 1, 0));
    EXPECT_STREQ(n->getName(), "s");
    EXPECT_EQ(n->getType(), scene::ESNT_Q3SHADER_SCENE_NODE);
    // The drawn material starts without a texture in layer 0 and keeps the lightmap.
    EXPECT_EQ(n->getMaterial(0).getTexture(0), nullptr);
    EXPECT_STREQ(n->getMaterial(0).getTexture(1)->getName().c_str(), "lightmap.tga");
    fx.draw(n, 0);
    EXPECT_EQ(fx.Driver->Drawn[0][0].Pos, core::vector3df(-1, -1, 0));
    // Without an rgbgen entry the vertices are drawn white; the source colour of this corner is
    // (255, 0, 0, 0).
    EXPECT_EQ(fx.Driver->Drawn[0][0].Color, video::SColor(255, 255, 255, 255));
    EXPECT_EQ(static_cast<scene::ISceneManager*>(fx.Smgr)->addQuake3SceneNode(fx.Buffer, nullptr), nullptr);
}

TEST(Quake3ShaderNode, KeepsItsShaderWhenTheLevelLooksUpMore)
{
    NodeFixture fx;
    scene::CQuake3ShaderSceneNode* n = fx.node({}, {{"animmap 2 a.tga b.tga c.tga"}});
    // Fifty more shaders make the level's list move its entries.
    std::string more;
    for (int i = 0; i < 50; ++i)
        more += "t" + std::to_string(i) + "\n{\n{\nmap a.tga\n}\n}\n";
    fx.FileSystem->Files["scripts/t.shader"] = more;
    fx.Level->getShader("scripts/t.shader", true);
    // Finding the last shader proves the whole script was read, so the list really has grown
    // before the node is drawn again.
    ASSERT_NE(fx.Level->getShader("t49", false), nullptr);
    // At 600 ms the index is 1.2 cut to 1, so b.tga shows that the node still reads its own stage.
    fx.draw(n, 600);
    ASSERT_EQ(fx.Driver->Drawn.size(), 1u);
    EXPECT_EQ(fx.texture(0), "b.tga");
    EXPECT_STREQ(n->getName(), "s");
}

TEST(Quake3ShaderNode, HugeRatesAndWavesStayInRange)
{
    NodeFixture fx;
    scene::CQuake3ShaderSceneNode* n =
        fx.node({}, {{"animmap 100000000000 a.tga b.tga c.tga"}, {"map a.tga", "rgbgen wave sin 100000000000 100000000000 0 1"}});
    // At 1000 ms the rate gives a step of 100,000,000,000, beyond 32 bits, yet a texture index
    // among three is needed. The wave is already that large at time 0; only equal red and alpha
    // are required, not a particular value.
    for (u32 ms : {0u, 1000u, 123456u}) {
        fx.draw(n, ms);
        ASSERT_EQ(fx.Driver->Drawn.size(), 2u);
        const video::SColor c = fx.Driver->Drawn[1][0].Color;
        EXPECT_EQ(c.getRed(), c.getAlpha());
    }
}
