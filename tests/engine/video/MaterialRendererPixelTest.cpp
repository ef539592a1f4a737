// Each built-in material renderer's blending, combiners and alpha test, read
// back from a real GL ES 1.1 context over a known background.

#include "VideoTestSupport.h"

#include "ITexture.h"
#include "S3DVertex.h"

using namespace zoz;
using testsupport::RGBA;

namespace {

// Draws a quad with one material over a cleared background and reads the centre pixel back, so the
// blending and depth results are those of GL itself. unlitMaterial gives a material without
// lighting, depth test or culling, and a test turns back on what it needs. drawQuad sets the
// material and submits the geometry; the pixel is read after endScene. Driver options and the
// current material outlive a case, so the tests reset them before dropping their textures.
class MaterialPixelTest : public testsupport::GLDriverTest {
protected:
    // A quad over the middle of the target, drawn with identity matrices.
    void drawQuad(const video::SMaterial& material, video::SColor vertexColor)
    {
        // The corners at -0.5 and 0.5 cover the middle half of both axes, so the centre pixel is
        // well inside. The whole quad has one colour, which keeps the result free of
        // interpolation.
        const video::S3DVertex v[4] = {
            video::S3DVertex(-0.5f, -0.5f, 0.f, 0.f, 0.f, 1.f, vertexColor, 0.f, 1.f),
            video::S3DVertex(-0.5f, 0.5f, 0.f, 0.f, 0.f, 1.f, vertexColor, 0.f, 0.f),
            video::S3DVertex(0.5f, 0.5f, 0.f, 0.f, 0.f, 1.f, vertexColor, 1.f, 0.f),
            video::S3DVertex(0.5f, -0.5f, 0.f, 0.f, 0.f, 1.f, vertexColor, 1.f, 1.f),
        };
        const u16 indices[6] = {0, 1, 2, 0, 2, 3};
        driver->setMaterial(material);
        driver->drawVertexPrimitiveList(v, indices, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                        video::EIT_16BIT, nullptr);
    }

    video::SMaterial unlitMaterial(video::E_MATERIAL_TYPE type)
    {
        video::SMaterial m;
        m.setMaterialType(type);
        m.setFlag(video::EMF_LIGHTING, false);
        // With depth test and culling off, neither earlier depth values nor the winding of the
        // quad can hide it.
        m.setFlag(video::EMF_ZBUFFER, false);
        m.setFlag(video::EMF_BACK_FACE_CULLING, false);
        return m;
    }
};

TEST_F(MaterialPixelTest, BuiltInRenderersBlendAsTheirTypeSays)
{
    struct Case {
        const char* name;
        video::E_MATERIAL_TYPE type;
        u32 textureAlpha;       // alpha of the uniform red layer-0 texture
        video::SColor layer1;   // uniform layer-1 texture (alpha 255)
        u32 vertexAlpha;        // alpha of the white vertices
        // For EMT_ONETEXTURE_BLEND this packs modulation * 65536 + source * 256 + destination.
        // 65536 + 6 * 256 + 7 = 67079 means modulation 1, source alpha, inverse source alpha. A
        // float holds whole numbers this small exactly.
        f32 param;
        RGBA expected;          // over a blue background
    };
    // Lightmap multiplies red by it: 255 * 128 / 255 = 128. The M2 type doubles that to 256, which
    // clamps to 255.
    const video::SColor grey(255, 128, 128, 128);
    // For the signed add (a + b - 0.5) white gives red 1 + 1 - 0.5, clamped to 255, and green and
    // blue 0 + 1 - 0.5, about 127.
    const video::SColor white(255, 255, 255, 255);
    // Worked rows over blue: trans_alphach with alpha 128 gives red 255 * 128 / 255 = 128 and
    // leaves blue 255 * 127 / 255 = 127. trans_add scales red the same way but keeps blue at 255.
    // trans_vertex_alpha adds red unscaled, so it stays 255 while blue drops to 127. A fragment
    // that fails the alpha test leaves the background as it was.
    const Case cases[] = {
        {"solid", video::EMT_SOLID, 128, white, 255, 0.f, {255, 0, 0, 255}},
        {"solid_2layer, vertex alpha picks layer 0", video::EMT_SOLID_2_LAYER, 255, white, 255, 0.f, {255, 0, 0, 255}},
        {"solid_2layer, no vertex alpha picks layer 1", video::EMT_SOLID_2_LAYER, 255, grey, 0, 0.f, {128, 128, 128, 0}},
        {"lightmap", video::EMT_LIGHTMAP, 255, grey, 255, 0.f, {128, 0, 0, 255}},
        {"lightmap_m2", video::EMT_LIGHTMAP_M2, 255, grey, 255, 0.f, {255, 0, 0, 255}},
        {"lightmap_add", video::EMT_LIGHTMAP_ADD, 255, white, 255, 0.f, {255, 127, 127, 255}},
        {"detail_map", video::EMT_DETAIL_MAP, 255, white, 255, 0.f, {255, 127, 127, 255}},
        {"trans_add", video::EMT_TRANSPARENT_ADD_COLOR, 128, white, 255, 0.f, {128, 0, 255, 255}},
        {"trans_alphach", video::EMT_TRANSPARENT_ALPHA_CHANNEL, 128, white, 255, 0.f, {128, 0, 127, 255}},
        {"trans_alphach_ref passes above half", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 140, white, 255, 0.f,
         {255, 0, 0, 140}},
        {"trans_alphach_ref drops below half", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 100, white, 255, 0.f,
         {0, 0, 255, 255}},
        {"trans_vertex_alpha adds the colour unscaled", video::EMT_TRANSPARENT_VERTEX_ALPHA, 255, white, 128, 0.f,
         {255, 0, 127, 255}},
        {"onetexture_blend one/one", video::EMT_ONETEXTURE_BLEND, 255, white, 255, 65536.f + 256.f + 1.f,
         {255, 0, 255, 255}},
        {"onetexture_blend src alpha/inverse", video::EMT_ONETEXTURE_BLEND, 128, white, 255,
         65536.f + 6 * 256.f + 7.f, {128, 0, 127, 255}},
        {"trans_texture_vertex_alpha", video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, 128, white, 255, 0.f,
         {128, 0, 127, 255}},
        {"2d_alpha without 2D bits still blends", video::EMT_2D_ALPHA, 128, white, 255, 0.f, {128, 0, 127, 255}},
    };
    // SColor takes alpha first. Blue shares no channel with the red texture, so source and
    // background shares can be read apart.
    const video::SColor blue(255, 0, 0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const video::SColor red(c.textureAlpha, 255, 0, 0);
        video::ITexture* t0 = testsupport::makeTexture(driver, 4, 4, red, red, red, red);
        video::ITexture* t1 = testsupport::makeTexture(driver, 4, 4, c.layer1, c.layer1, c.layer1, c.layer1);
        ASSERT_TRUE(t0 && t1);
        beginFrame(blue);
        video::SMaterial m = unlitMaterial(c.type);
        m.setTexture(0, t0);
        // Set for one-layer types too; their rows use white here.
        m.setTexture(1, t1);
        m.setMaterialTypeParam(c.param);
        drawQuad(m, video::SColor(c.vertexAlpha, 255, 255, 255));
        driver->endScene();
        const RGBA got = pixelAt(width / 2, height / 2);
        // Alpha is zeroed on both sides, so the expected alpha in the table is not compared. The
        // colour channels may be off by 4 for rounding.
        EXPECT_TRUE(testsupport::near({got.r, got.g, got.b, 0}, {c.expected.r, c.expected.g, c.expected.b, 0}, 4))
            << got;
        // Leave nothing bound to the textures that go now.
        driver->setMaterial(unlitMaterial(video::EMT_SOLID));
        t0->drop();
        t1->drop();
    }
}

TEST_F(MaterialPixelTest, TransparentTypesWriteNoDepthUnlessAsked)
{
    // A near blended quad over a far solid quad: when the near one writes no
    // depth, a later far quad drawn with "less or equal" still lands over it.
    struct Case {
        video::E_MATERIAL_TYPE type;
        bool zwriteOnTransparent;
        bool depthWritten;
    };
    // The alpha-tested type writes depth without the option, as the solid type does; the additive
    // one needs the option.
    const Case cases[] = {
        {video::EMT_TRANSPARENT_ADD_COLOR, false, false},
        {video::EMT_TRANSPARENT_ADD_COLOR, true, true},
        {video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, false, true},
        {video::EMT_SOLID, false, true},
    };
    const video::SColor white(255, 255, 255, 255);
    video::ITexture* tex = testsupport::makeTexture(driver, 4, 4, white, white, white, white);
    for (const Case& c : cases) {
        beginFrame(video::SColor(255, 0, 0, 0));
        // The option stays set in the driver, so every case sets its own value before drawing.
        driver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT, c.zwriteOnTransparent);
        video::SMaterial m = unlitMaterial(c.type);
        // GL writes no depth while the depth test is off, so without this flag no case would write
        // any.
        m.setFlag(video::EMF_ZBUFFER, true);
        m.setTexture(0, tex);
        // The dark grey keeps green at about 40, far below the 200 that marks the later green
        // quad.
        drawQuad(m, video::SColor(255, 40, 40, 40)); // depth 0 written or not
        // A quad behind it (depth 0.5 in clip space) in green, depth tested.
        const video::S3DVertex v[4] = {
            video::S3DVertex(-0.5f, -0.5f, 0.5f, 0, 0, 1, video::SColor(255, 0, 255, 0), 0, 1),
            video::S3DVertex(-0.5f, 0.5f, 0.5f, 0, 0, 1, video::SColor(255, 0, 255, 0), 0, 0),
            video::S3DVertex(0.5f, 0.5f, 0.5f, 0, 0, 1, video::SColor(255, 0, 255, 0), 1, 0),
            video::S3DVertex(0.5f, -0.5f, 0.5f, 0, 0, 1, video::SColor(255, 0, 255, 0), 1, 1),
        };
        const u16 idx[6] = {0, 1, 2, 0, 2, 3};
        video::SMaterial solid = unlitMaterial(video::EMT_SOLID);
        solid.setFlag(video::EMF_ZBUFFER, true);
        // This quad lies at depth 0.5. Against a written 0 it fails the test and the grey stays;
        // against the cleared depth it passes and the pixel turns green.
        driver->setMaterial(solid);
        driver->drawVertexPrimitiveList(v, idx, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                        video::EIT_16BIT, nullptr);
        driver->endScene();
        const RGBA got = pixelAt(width / 2, height / 2);
        // Mostly green means that the far quad got through, so the first quad wrote no depth. The
        // two sides have to be opposites.
        EXPECT_EQ(got.g > 200 && got.r < 100, !c.depthWritten) << "type " << c.type << " " << got;
    }
    driver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT, false);
    driver->setMaterial(unlitMaterial(video::EMT_SOLID));
    tex->drop();
}

} // namespace
