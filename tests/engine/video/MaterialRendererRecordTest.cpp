// What the fixed-function renderers leave in the texture-environment records
// and which blending they send.

#include "VideoTestSupport.h"

#include "IMaterialRenderer.h"

#include <GLES/glext.h>

using namespace zoz;
using testsupport::GLCallRecorder;

namespace {

// Calls material renderers directly and checks the texture-environment records they leave in the
// driver, along with the blending calls they send. Each case renews the driver, so leftovers of an
// earlier case cannot satisfy or spoil a check. set() bypasses the driver's own setMaterial, which
// lets a test choose the previous material and the reset flag. Reading a record through unit()
// changes the active texture unit, so checks on the active unit have to come first.
class RendererRecordTest : public testsupport::GLDriverTest {
protected:
    /// A fresh driver, so every case starts from the GL defaults.
    void renew()
    {
        driver->drop();
        SVudoredeCreationParameters params;
        params.DriverType = video::EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(480, 320);
        // The cast gives the tests the concrete driver's unit selection, records and
        // ActiveTexture.
        driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
        ASSERT_NE(driver, nullptr);
    }

    static video::SMaterial material(video::E_MATERIAL_TYPE type, f32 param = 0.f)
    {
        video::SMaterial m;
        m.setMaterialType(type);
        m.setMaterialTypeParam(param);
        m.setFlag(video::EMF_LIGHTING, false);
        return m;
    }

    /// The record of texture unit `unit` (selects it).
    video::CCommonGLDriver::STexEnvRecord& unit(u32 u)
    {
        driver->selectTextureUnit(u);
        return driver->activeTexEnv();
    }

    // Nothing is filtered on the way, so a skipped state is the renderer's own decision from m,
    // last and reset.
    void set(const video::SMaterial& m, const video::SMaterial& last, bool reset)
    {
        driver->getMaterialRenderer(m.MaterialType)->onSetMaterial(m, last, reset, driver);
    }
};

TEST_F(RendererRecordTest, OneTextureBlendUnpacksItsParameter)
{
    struct Case {
        const char* label;
        f32 param;
        GLenum src, dst;
        f32 rgbScale;
        GLint src1RGB;
        bool alphaFromTexture;
    };
    // The first parameter is 131072 + 1792 + 6 = 132870 and splits into 2, 7 and 6: RGB scale 2,
    // source GL_ONE_MINUS_SRC_ALPHA, destination GL_SRC_ALPHA. These factors use alpha, so alpha
    // comes from the texture alone; one/one does not, and alpha is modulated. Factor bytes 11 and
    // 200 are out of range and become GL_ZERO, and a negative parameter unpacks as zeros.
    const Case cases[] = {
        {"modulation 2, source 7, destination 6", 2 * 65536.f + 7 * 256.f + 6, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA,
         2.f, GL_PRIMARY_COLOR, true},
        {"one/one", 65536.f + 256.f + 1, GL_ONE, GL_ONE, 1.f, GL_PREVIOUS, false},
        {"factor bytes above 10", 65536.f + 11 * 256.f + 200, GL_ZERO, GL_ZERO, 1.f, GL_PREVIOUS, false},
        {"negative parameter", -5.f, GL_ZERO, GL_ZERO, 0.f, GL_PREVIOUS, false},
    };
    for (const Case& c : cases) {
        renew();
        const video::SMaterial m = material(video::EMT_ONETEXTURE_BLEND, c.param);
        GLCallRecorder::start();
        set(m, m, false); // runs whole even for the same type without reset
        GLCallRecorder::stop();
        EXPECT_TRUE(GLCallRecorder::called("glBlendFunc", {double(c.src), double(c.dst)})) << c.label;
        EXPECT_TRUE(GLCallRecorder::called("glEnable", {GL_BLEND})) << c.label;
        const auto& r = unit(0);
        EXPECT_EQ(r.Mode, GL_COMBINE) << c.label;
        EXPECT_EQ(r.CombineRGB, GL_MODULATE) << c.label;
        EXPECT_EQ(r.Src0RGB, GL_TEXTURE) << c.label;
        EXPECT_EQ(r.RGBScale, c.rgbScale) << c.label;
        EXPECT_EQ(r.Src1RGB, c.src1RGB) << c.label;
        EXPECT_EQ(r.CombineAlpha, c.alphaFromTexture ? GL_REPLACE : GL_MODULATE) << c.label;
    }
}

TEST_F(RendererRecordTest, LightmapScalesUnitOneAndItsUnsetPutsTheScaleBack)
{
    struct Case {
        video::E_MATERIAL_TYPE type;
        GLint unit0Mode;
        GLint combineRGB;
        f32 scale;
    };
    // GL_REPLACE on unit 0 drops the incoming vertex colour. The LIGHTING types use GL_MODULATE
    // there so that the lit colour reaches unit 1. M2 and M4 differ from their base type in the
    // scale alone.
    const Case cases[] = {
        {video::EMT_LIGHTMAP, GL_REPLACE, GL_MODULATE, 1.f},
        {video::EMT_LIGHTMAP_ADD, GL_REPLACE, GL_ADD_SIGNED, 1.f},
        {video::EMT_LIGHTMAP_M2, GL_REPLACE, GL_MODULATE, 2.f},
        {video::EMT_LIGHTMAP_M4, GL_REPLACE, GL_MODULATE, 4.f},
        {video::EMT_LIGHTMAP_LIGHTING, GL_MODULATE, GL_MODULATE, 1.f},
        {video::EMT_LIGHTMAP_LIGHTING_M2, GL_MODULATE, GL_MODULATE, 2.f},
        {video::EMT_LIGHTMAP_LIGHTING_M4, GL_MODULATE, GL_MODULATE, 4.f},
    };
    for (const Case& c : cases) {
        renew();
        const video::SMaterial m = material(c.type);
        set(m, material(video::EMT_SOLID), false);
        // Checked before the first unit() call, which would select another unit.
        EXPECT_EQ(driver->ActiveTexture - GL_TEXTURE0, 1u) << c.type; // unit 1 stays active
        EXPECT_EQ(unit(0).Mode, c.unit0Mode) << c.type;
        // A copy, so it keeps what the renderer set even after the unset rewrites the record.
        // Reading unit 1 last also leaves it active, as the renderer did.
        const auto u1 = unit(1);
        EXPECT_EQ(u1.Mode, GL_COMBINE) << c.type;
        EXPECT_EQ(u1.CombineRGB, c.combineRGB) << c.type;
        EXPECT_EQ(u1.RGBScale, c.scale) << c.type;
        driver->getMaterialRenderer(c.type)->onUnsetMaterial();
        // Again read before unit(): the unset itself has to return to unit 0, because unit(0)
        // would select it anyway.
        EXPECT_EQ(driver->ActiveTexture - GL_TEXTURE0, 0u) << c.type;
        EXPECT_EQ(unit(0).Mode, GL_MODULATE) << c.type;
        // A scale of 2 or 4 left here would brighten a later material that uses the combiner on
        // unit 1.
        EXPECT_EQ(unit(1).RGBScale, 1.f) << c.type;
        EXPECT_EQ(unit(1).Mode, GL_MODULATE) << c.type;
    }
}

TEST_F(RendererRecordTest, SameTypeSkipsItsOwnStateUnlessTheAlphaChannelParameterChanged)
{
    struct Case {
        const char* label;
        video::E_MATERIAL_TYPE type;
        bool reset;
        f32 newParam;
        bool resent;
    };
    // A new parameter makes trans_alphach send its state again but not trans_alphach_ref. reset
    // forces trans_add to send it although type and parameter are equal.
    const Case cases[] = {
        {"trans_alphach, another parameter", video::EMT_TRANSPARENT_ALPHA_CHANNEL, false, 0.5f, true},
        {"trans_alphach, same parameter", video::EMT_TRANSPARENT_ALPHA_CHANNEL, false, 0.f, false},
        {"trans_alphach_ref, another parameter", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, false, 0.5f, false},
        {"trans_add, reset", video::EMT_TRANSPARENT_ADD_COLOR, true, 0.f, true},
        {"trans_add, no reset", video::EMT_TRANSPARENT_ADD_COLOR, false, 0.f, false},
    };
    for (const Case& c : cases) {
        renew();
        // Its parameter is the default 0, so 0.5 in a row is a change and 0 is not.
        const video::SMaterial first = material(c.type);
        set(first, material(video::EMT_SOLID), false);
        GLCallRecorder::start();
        set(material(c.type, c.newParam), first, c.reset);
        GLCallRecorder::stop();
        // Looks just at blend and alpha-test calls, so state shared by all types does not count as
        // resent.
        const bool sent = GLCallRecorder::count("glBlendFunc") + GLCallRecorder::count("glAlphaFunc") > 0 ||
                          GLCallRecorder::called("glEnable", {GL_ALPHA_TEST});
        EXPECT_EQ(sent, c.resent) << c.label;
    }
}

TEST_F(RendererRecordTest, TwoDimensionalAlphaChoosesItsAlphaSource)
{
    struct Case {
        const char* label;
        bool textureAlpha, vertexAlpha;
        GLint mode;
        GLint src0Alpha;
    };
    // With neither flag or both, plain modulation already multiplies texture and vertex alpha, and
    // the alpha source keeps its GL default, GL_TEXTURE. One flag alone needs the combiner to pick
    // that single source.
    const Case cases[] = {
        {"neither", false, false, GL_MODULATE, GL_TEXTURE},
        {"both", true, true, GL_MODULATE, GL_TEXTURE},
        {"texture alpha", true, false, GL_COMBINE, GL_TEXTURE},
        {"vertex alpha", false, true, GL_COMBINE, GL_PRIMARY_COLOR},
    };
    for (const Case& c : cases) {
        renew();
        video::SMaterial m = material(video::EMT_2D_ALPHA);
        m.setFlag(video::EMF_2D_USE_TEXTURE_ALPHA, c.textureAlpha);
        m.setFlag(video::EMF_2D_USE_VERTEX_ALPHA, c.vertexAlpha);
        GLCallRecorder::start();
        set(m, m, false); // runs on every call
        GLCallRecorder::stop();
        EXPECT_TRUE(GLCallRecorder::called("glEnable", {GL_BLEND})) << c.label;
        EXPECT_TRUE(GLCallRecorder::called("glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA})) << c.label;
        const auto& r = unit(0);
        EXPECT_EQ(r.Mode, c.mode) << c.label;
        EXPECT_EQ(r.Src0Alpha, c.src0Alpha) << c.label;
        // GL ignores the combine settings in GL_MODULATE mode, so they are checked for the
        // combiner rows alone.
        if (c.mode == GL_COMBINE) {
            EXPECT_EQ(r.CombineAlpha, GL_REPLACE) << c.label;
            EXPECT_EQ(r.Src1RGB, GL_PRIMARY_COLOR) << c.label;
        }
    }
}

} // namespace
