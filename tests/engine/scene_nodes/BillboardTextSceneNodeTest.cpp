// Billboards, text nodes and billboard text: the camera-facing quads, glyph
// layout from a bitmap font's sprite bank, colours, attributes and drawing.

#include "FakeFont.h"
#include "NodeTestSupport.h"

#include "CAttributes.h"
#include "CBillboardSceneNode.h"
#include "CBillboardTextSceneNode.h"
#include "CTextSceneNode.h"
#include "ICameraSceneNode.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;
using namespace nodetest;

namespace {

void expectVec(const core::vector3d<f32>& v, f32 x, f32 y, f32 z)
{
    EXPECT_NEAR(v.X, x, 1e-4f);
    EXPECT_NEAR(v.Y, y, 1e-4f);
    EXPECT_NEAR(v.Z, z, 1e-4f);
}

/// A scene with a camera at the origin looking along +Z (up +Y): the
/// camera-facing horizontal axis is then -X and the vertical -Y.
struct CameraScene : scenetest::SceneFixture
{
    CameraScene() { Camera = Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100)); }
    ICameraSceneNode* Camera;
};

TEST(BillboardSceneNodeTest, SizeAndBox)
{
    const struct {
        core::dimension2d<f32> size, stored;
        f32 half;
    } cases[] = {
        {core::dimension2d<f32>(0, 5), core::dimension2d<f32>(1, 5), 5.f / 6.f},
        {core::dimension2d<f32>(3, 3), core::dimension2d<f32>(3, 3), 1.f},
    };
    for (const auto& c : cases) {
        CBillboardSceneNode* b = new CBillboardSceneNode(-1, core::vector3d<f32>(), c.size);
        EXPECT_EQ(b->getSize(), c.stored);
        EXPECT_NEAR(b->getBoundingBox().MaxEdge.X, c.half, 1e-6f);
        EXPECT_NEAR(b->getBoundingBox().MinEdge.Z, -c.half, 1e-6f);
        EXPECT_EQ(b->getType(), ESNT_BILLBOARD);
        b->drop();
    }
}

TEST(BillboardSceneNodeTest, CornersFaceTheCameraAndTurnWithTheNode)
{
    struct Case {
        const char* what;
        core::quaternion rotation;
        core::vector3d<f32> vertex0, vertex2;
    };
    const f32 h = 0.70710678f;
    const Case cases[] = {
        {"identity rotation", core::quaternion(0, 0, 0, 1), core::vector3d<f32>(-1, -2, 10),
         core::vector3d<f32>(1, 2, 10)},
        {"quarter turn about Z", core::quaternion(0, 0, h, h), core::vector3d<f32>(-2, 1, 10),
         core::vector3d<f32>(2, -1, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraScene f;
        IBillboardSceneNode* b =
            f.Mgr->addBillboardSceneNode(0, core::dimension2d<f32>(2, 4), core::vector3d<f32>(0, 0, 10));
        b->setRotation(c.rotation);
        b->updateAbsolutePosition(false);
        CBillboardSceneNode* node = static_cast<CBillboardSceneNode*>(b);
        node->render(0);
        EXPECT_TRUE(f.Driver->WorldTransforms.empty()); // no render data: nothing drawn
        expectVec(node->getVertices()[0].Pos, c.vertex0.X, c.vertex0.Y, c.vertex0.Z);
        expectVec(node->getVertices()[2].Pos, c.vertex2.X, c.vertex2.Y, c.vertex2.Z);
        expectVec(node->getVertices()[0].Normal, 0, 0, -1);
    }

    // Looking along the up vector, the horizontal axis is +X.
    scenetest::SceneFixture f;
    f.Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 100, 0));
    IBillboardSceneNode* b = f.Mgr->addBillboardSceneNode(0, core::dimension2d<f32>(2, 2));
    static_cast<CBillboardSceneNode*>(b)->render(0);
    // Vertex 0 is P + A + B with A = (1, 0, 0).
    EXPECT_NEAR(static_cast<CBillboardSceneNode*>(b)->getVertices()[0].Pos.X, 1.f, 1e-5f);
}

TEST(BillboardSceneNodeTest, ColoursAttributesAndClones)
{
    const video::SColor red(255, 255, 0, 0), blue(255, 0, 0, 255), white(255, 255, 255, 255);
    CBillboardSceneNode* b = new CBillboardSceneNode(3, core::vector3d<f32>(1, 2, 3), core::dimension2d<f32>(4, 2));
    io::CAttributes* in = new io::CAttributes();
    in->addFloat("Width", 6.f);
    in->addFloat("Height", 0.f);
    in->addColor("Shade_Top", red);
    in->addColor("Shade_Down", blue);
    b->deserializeAttributes(in);
    EXPECT_EQ(b->getVertices()[1].Color, red);
    EXPECT_EQ(b->getVertices()[2].Color, red);
    EXPECT_EQ(b->getVertices()[0].Color, blue);
    EXPECT_EQ(b->getVertices()[3].Color, blue);
    EXPECT_EQ(b->getSize(), core::dimension2d<f32>(6, 1));

    io::CAttributes* out = new io::CAttributes();
    b->serializeAttributes(out);
    EXPECT_EQ(out->getAttributeAsColor("Shade_Top"), red);
    EXPECT_EQ(out->getAttributeAsColor("Shade_Down"), blue);

    b->setPosition(core::vector3d<f32>(1, 2, 3));
    ISceneNode* copy = b->clone();
    video::SColor top, bottom;
    static_cast<CBillboardSceneNode*>(copy)->getColor(top, bottom);
    EXPECT_EQ(top, white);
    EXPECT_EQ(bottom, white);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(static_cast<CBillboardSceneNode*>(copy)->getSize(), core::dimension2d<f32>(6, 1));
    copy->drop();

    b->setColor(red);
    b->getColor(top, bottom);
    EXPECT_EQ(bottom, red);
    out->drop();
    in->drop();
    b->drop();
}

TEST(BillboardSceneNodeTest, DrawsTwoTrianglesInWorldSpace)
{
    CameraScene f;
    f.Mgr->addBillboardSceneNode(0, core::dimension2d<f32>(2, 2), core::vector3d<f32>(0, 0, 5));
    f.Smgr->drawAll();
    ASSERT_FALSE(f.Driver->WorldTransforms.empty());
    EXPECT_TRUE(f.Driver->WorldTransforms.back().isIdentity());
}

struct FontScene : CameraScene
{
    FontScene()
    {
        Font = new FakeFont();
        // 'A' and 'B' on texture 0 (rectangles 10 wide), 'C' on texture 1.
        Tex0 = new scenetest::FakeTexture("t0", core::dimension2d<s32>(64, 32));
        Tex1 = new scenetest::FakeTexture("t1", core::dimension2d<s32>(16, 16));
        Font->Bank->addTexture(Tex0);
        Font->Bank->addTexture(Tex1);
        Font->Bank->addSprite(0, core::rect<s32>(0, 0, 10, 16));
        Font->Bank->addSprite(0, core::rect<s32>(10, 0, 20, 16));
        Font->Bank->addSprite(1, core::rect<s32>(2, 4, 12, 14));
    }
    ~FontScene()
    {
        Tex0->drop();
        Tex1->drop();
        Font->drop();
    }
    CBillboardTextSceneNode* add(const wchar_t* text, f32 width = 4.f)
    {
        return static_cast<CBillboardTextSceneNode*>(f(text, width));
    }
    ISceneNode* f(const wchar_t* text, f32 width)
    {
        return Mgr->addBillboardTextSceneNode(Font, text, 0, core::dimension2d<f32>(width, 1.f),
                                              core::vector3d<f32>(0, 0, 10));
    }
    FakeFont* Font;
    scenetest::FakeTexture* Tex0;
    scenetest::FakeTexture* Tex1;
};

core::vector3d<f32> glyphCentre(const CBillboardTextSceneNode* node, u32 buffer, u32 firstVertex)
{
    const video::S3DVertex* v = static_cast<const video::S3DVertex*>(node->getMesh()->getMeshBuffer(buffer)->getVertices());
    return (v[firstVertex].Pos + v[firstVertex + 1].Pos + v[firstVertex + 2].Pos + v[firstVertex + 3].Pos) * 0.25f;
}

TEST(BillboardTextSceneNodeTest, GlyphsSpreadOverTheWidth)
{
    FontScene s;
    CBillboardTextSceneNode* node = s.add(L"AB");
    node->OnRegisterSceneNode();
    // Each glyph is 2 wide; H is -X here, so P - H is +X.
    expectVec(glyphCentre(node, 0, 0), 1, 0, 10);
    expectVec(glyphCentre(node, 0, 4), -1, 0, 10);
    const video::S3DVertex* v = static_cast<const video::S3DVertex*>(node->getMesh()->getMeshBuffer(0)->getVertices());
    // Texture coordinates reach half a texel beyond the rectangle.
    EXPECT_NEAR(v[0].TCoords.X, 10.5f / 64.f, 1e-6f);
    EXPECT_NEAR(v[0].TCoords.Y, 16.5f / 32.f, 1e-6f);
    EXPECT_NEAR(v[2].TCoords.X, -0.5f / 64.f, 1e-6f);
    EXPECT_NEAR(v[2].TCoords.Y, -0.5f / 32.f, 1e-6f);
    const u16* idx = static_cast<const u16*>(node->getMesh()->getMeshBuffer(0)->getIndices());
    const u16 want[12] = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(idx[i], want[i]);
    // The node's box is the glyphs' box in the node's own space.
    EXPECT_NEAR(node->getBoundingBox().MaxEdge.X, 2.f, 1e-4f);

    // Kerning widens the gaps; the text still spans the width.
    s.Font->Kerning = 10;
    node->setText(L"AB");
    node->OnRegisterSceneNode();
    // Total length 40: glyphs 1 wide with gaps of 1.
    expectVec(glyphCentre(node, 0, 0), 1.5f, 0, 10);
    expectVec(glyphCentre(node, 0, 4), -0.5f, 0, 10);
}

TEST(BillboardTextSceneNodeTest, TexturesMakeBuffersAndRegistrations)
{
    FontScene s;
    CBillboardTextSceneNode* node = s.add(L"ACB");
    EXPECT_EQ(node->getMaterialCount(), 2u);
    EXPECT_EQ(node->getMaterial(1).getTexture(0), s.Tex1);
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(node->getMaterial(0).getFlag(video::EMF_LIGHTING));
    EXPECT_EQ(node->getMesh()->getMeshBuffer(0)->getVertexCount(), 8u);
    EXPECT_EQ(node->getMesh()->getMeshBuffer(1)->getVertexCount(), 4u);
    s.Smgr->drawAll();
    ASSERT_EQ(s.Driver->DrawnBuffers.size(), 2u);
    std::vector<const IMeshBuffer*> want = {node->getMesh()->getMeshBuffer(0), node->getMesh()->getMeshBuffer(1)};
    std::sort(want.begin(), want.end());
    std::vector<const IMeshBuffer*> drawn = s.Driver->DrawnBuffers;
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, want);

    node->setText(0);
    EXPECT_STREQ(node->getText(), L"");
    EXPECT_EQ(node->getMesh()->getMeshBuffer(0)->getVertexCount(), 0u);
    EXPECT_EQ(node->getMesh()->getMeshBuffer(0)->getIndexCount(), 0u);
}

TEST(BillboardTextSceneNodeTest, ColoursOfQuads)
{
    const video::SColor red(255, 255, 0, 0), green(255, 0, 255, 0), blue(255, 0, 0, 255);
    FontScene s;
    CBillboardTextSceneNode* node = s.add(L"A");
    node->setColor(red, blue);
    const video::S3DVertex* v = static_cast<const video::S3DVertex*>(node->getMesh()->getMeshBuffer(0)->getVertices());
    EXPECT_EQ(v[1].Color, red);
    EXPECT_EQ(v[0].Color, blue);
    node->setColor(green);
    EXPECT_EQ(v[1].Color, green);
    node->setText(L"B");
    v = static_cast<const video::S3DVertex*>(node->getMesh()->getMeshBuffer(0)->getVertices());
    EXPECT_EQ(v[1].Color, red);
    EXPECT_EQ(v[2].Color, red);
    EXPECT_EQ(v[3].Color, blue);
    video::SColor top, bottom;
    node->getColor(top, bottom);
    EXPECT_EQ(top, red);
}

TEST(BillboardTextSceneNodeTest, OtherFontsLeaveTheNodeEmpty)
{
    FontScene s;
    s.Font->Type = gui::EGFT_VECTOR;
    CBillboardTextSceneNode* node = s.add(L"AB");
    EXPECT_EQ(node->getMesh(), nullptr);
    EXPECT_EQ(node->getMaterialCount(), 0u);
    EXPECT_STREQ(node->getText(), L"AB");
    s.Smgr->drawAll();
    EXPECT_TRUE(s.Driver->DrawnBuffers.empty());
    EXPECT_EQ(s.Mgr->addBillboardTextSceneNode(0, L"x"), nullptr);
}

TEST(TextSceneNodeTest, DrawsCentredWhereThePositionProjects)
{
    FontScene s;
    ITextSceneNode* text = s.Mgr->addTextSceneNode(s.Font, L"hello", video::SColor(255, 1, 2, 3), 0,
                                                   core::vector3d<f32>(0, 0, 10));
    EXPECT_EQ(text->getType(), ESNT_TEXT);
    EXPECT_EQ(text->getAutomaticCulling(), EAC_OFF);
    s.Smgr->drawAll();
    ASSERT_EQ(s.Font->Drawn.size(), 1u);
    EXPECT_EQ(s.Font->Drawn[0], L"hello");
    EXPECT_TRUE(s.Font->Centred);
    // A point straight ahead lands in the middle of the 480 x 320 target.
    EXPECT_EQ(s.Font->DrawnAt[0], core::rect<s32>(240, 160, 241, 161));

    text->setText(0);
    EXPECT_STREQ(static_cast<CTextSceneNode*>(text)->getText(), L"");

    // Without a camera the text goes off screen.
    s.Mgr->setActiveCamera(0);
    s.Smgr->drawAll();
    ASSERT_EQ(s.Font->DrawnAt.size(), 2u);
    EXPECT_EQ(s.Font->DrawnAt[1].UpperLeftCorner, core::position2d<s32>(-1000, -1000));
}

} // namespace
