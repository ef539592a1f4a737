/*
 * Sets up fixed-function GL state for one material at a time. Setting usually follows one path:
 * bind the textures, hand the general states to the driver, return early when the previous
 * material had the same type and no reset was asked for, and otherwise program combiners and
 * blending. Unsetting switches off the blending, alpha test or coordinate generation a renderer
 * turned on and, in several of them, returns the units to GL_MODULATE for the next renderer. The
 * renderers share state only through the driver: its selected texture unit, its
 * texture-environment records and its TexGenMode and TexGenMask fields.
 */
#pragma once

// The fixed-function material renderers of the GL driver: each puts the
// texture units, combiners, blending and alpha test into the state that one
// material type needs. Texture-environment values go through the driver's
// records, so no call is made for a value already in place.

#include "CCommonGLDriver.h"
#include "IMaterialRenderer.h"
#include "os.h"

namespace zoz {
namespace video {

/// Base of the GL renderers: holds the driver that created it (not grabbed).
class CCommonGLMaterialRenderer : public IMaterialRenderer {
public:
    // Only the pointer is kept, so the driver has to outlive the renderers made with it.
    explicit CCommonGLMaterialRenderer(CCommonGLDriver* driver) : Driver(driver) {}

protected:
    /// Binds layer 0 and unbinds the units above.
    void bindOneTexture(const SMaterial& material)
    {
        Driver->disableTextures(1);
        Driver->setTexture(0, material.getTexture(0));
    }
    /// Binds layers 0 and 1 and unbinds the units above.
    void bindTwoTextures(const SMaterial& material)
    {
        Driver->disableTextures(2);
        Driver->setTexture(1, material.getTexture(1));
        Driver->setTexture(0, material.getTexture(0));
    }
    /// True when the renderer's own state is still in place.
    static bool unchanged(const SMaterial& material, const SMaterial& lastMaterial, bool reset)
    {
        // Compares nothing but the type. Textures and basic states may differ between two
        // materials of one type, which is why callers send those before asking; a renderer whose
        // set-up also depends on a type parameter has to compare that itself or skip this test.
        return material.MaterialType == lastMaterial.MaterialType && !reset;
    }
    // Asked of the driver at run time, whereas selectUnit tests a compile-time constant that is
    // true. A renderer can therefore find multitexturing refused here and still have its
    // selectUnit calls reach the driver.
    bool multiTexture() const { return Driver->queryFeature(EVDF_MULTITEXTURE); }
    void selectUnit(u32 unit)
    {
        if (CCommonGLExtensionHandler::MultiTextureExtension)
            Driver->selectTextureUnit(unit);
    }
    // GL applies texture-environment values to the active unit, so a value meant for unit 1 has to
    // come after selectUnit(1).
    void env(GLenum pname, GLint value) { Driver->setTexEnvi(pname, value); }

    CCommonGLDriver* Driver;
};

// Plain single texture multiplied by the vertex colour. It has no onUnsetMaterial of its own,
// because GL_MODULATE is the mode that other renderers go back to when they are unset.
class CCommonGLMaterialRenderer_SOLID : public CCommonGLMaterialRenderer {
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindOneTexture(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        if (unchanged(material, lastMaterial, reset))
            return;
        env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    // The masks differ by bits that follow the set-up: the renderers binding two textures return
    // 53, which is 21 + 32, and those switching on TexGenMask add 2, giving 23 and 55. Keep the
    // mask in step when a renderer changes its number of layers or its coordinate generation.
    u32 getVertexAttributeMask() const override { return 21; }
};

/// Layer 0 and layer 1 mixed by the vertex alpha (or, as the decal form, by
/// layer 1's own alpha).
class CCommonGLMaterialRenderer_SOLID_2_LAYER : public CCommonGLMaterialRenderer {
public:
    explicit CCommonGLMaterialRenderer_SOLID_2_LAYER(CCommonGLDriver* driver, bool decal = false)
        : CCommonGLMaterialRenderer(driver), Decal(decal)
    {
    }
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindTwoTextures(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        if (unchanged(material, lastMaterial, reset))
            return;
        if (multiTexture())
            selectUnit(1);
        // GL_INTERPOLATE gives source0 x source2 + source1 x (1 - source2), with source2 read as
        // alpha through GL_OPERAND2_RGB. In the plain form a vertex alpha of 1 shows layer 0 alone
        // and 0 shows layer 1 alone; at 0.25 the result is a quarter of layer 0 and three quarters
        // of layer 1. In the decal form layer 1 covers layer 0 where its own alpha is 1.
        env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
        env(GL_COMBINE_ALPHA, GL_REPLACE);
        // The alpha that leaves unit 1 is the vertex alpha in both forms; the alpha of the
        // textures does not get through.
        env(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
        env(GL_COMBINE_RGB, GL_INTERPOLATE);
        env(GL_SRC0_RGB, Decal ? GL_TEXTURE : GL_PREVIOUS);
        env(GL_SRC1_RGB, Decal ? GL_PREVIOUS : GL_TEXTURE);
        env(GL_SRC2_RGB, Decal ? GL_TEXTURE : GL_PRIMARY_COLOR);
        env(GL_OPERAND2_RGB, GL_SRC_ALPHA);
    }
    void onUnsetMaterial() override
    {
        if (!multiTexture())
            return;
        selectUnit(1);
        env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // GL_SRC_COLOR is GL's initial value for this operand. Left at GL_SRC_ALPHA, a later
        // three-source combiner on unit 1 would weight by alpha without having asked for it.
        env(GL_OPERAND2_RGB, GL_SRC_COLOR);
        selectUnit(0);
    }
    u32 getVertexAttributeMask() const override { return 53; }

private:
    bool Decal;
};

// Differs from its base only in the constructor flag, so both forms share the set-up, the unset
// path and the attribute mask.
class CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL : public CCommonGLMaterialRenderer_SOLID_2_LAYER {
public:
    explicit CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL(CCommonGLDriver* driver)
        : CCommonGLMaterialRenderer_SOLID_2_LAYER(driver, true)
    {
    }
};

/// One instance serves the seven light-map types.
class CCommonGLMaterialRenderer_LIGHTMAP : public CCommonGLMaterialRenderer {
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindTwoTextures(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        if (unchanged(material, lastMaterial, reset))
            return;
        // The type number selects the variant: 4 adds instead of multiplying, 5 and 8 double the
        // result, 6 and 9 quadruple it, and 7 to 9 let the vertex colour modulate layer 0. Type 8,
        // for example, gives vertex colour x layer 0 x light map x 2. Renumbering the material
        // types would break these tests.
        const u32 t = material.MaterialType;
        // GL_REPLACE drops the vertex colour, so outside types 7 to 9 only the light map shades
        // the surface.
        env(GL_TEXTURE_ENV_MODE, (t >= 7 && t <= 9) ? GL_MODULATE : GL_REPLACE);
        if (!multiTexture())
            return;
        selectUnit(1);
        env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
        // GL_ADD_SIGNED computes previous + texture - 0.5, so a light-map value of 0.5 leaves
        // layer 0 unchanged, brighter values lighten it and darker ones darken it.
        env(GL_COMBINE_RGB, t == 4 ? GL_ADD_SIGNED : GL_MODULATE);
        env(GL_SRC0_RGB, GL_PREVIOUS);
        env(GL_SRC1_RGB, GL_TEXTURE);
        env(GL_COMBINE_ALPHA, GL_MODULATE);
        env(GL_SRC0_ALPHA, GL_PREVIOUS);
        env(GL_SRC1_ALPHA, GL_PREVIOUS);
        f32 scale = 1.f;
        if (t == 5 || t == 8)
            scale = 2.f;
        else if (t == 6 || t == 9)
            scale = 4.f;
        // GL multiplies the combiner result by this factor and then clamps it to 1. With a factor
        // of 2, a base of 0.6 and a light value of 0.5 give 0.6 again, so a light map can brighten
        // as well as darken.
        Driver->setTexEnvf(GL_RGB_SCALE, scale);
    }
    void onUnsetMaterial() override
    {
        if (!multiTexture())
            return;
        selectUnit(1);
        // The scale belongs to the unit and applies to any later GL_COMBINE there, so it goes back
        // to 1 before the mode changes; otherwise the next combiner on unit 1 would come out two
        // or four times too bright.
        Driver->setTexEnvf(GL_RGB_SCALE, 1.f);
        env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
        selectUnit(0);
        env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    u32 getVertexAttributeMask() const override { return 53; }
};

// Adds a detail texture around mid grey: a base of 0.6 and a detail value of 0.7 give 0.6 + 0.7 -
// 0.5 = 0.8, while a detail value of 0.5 changes nothing. Unit 0 is selected again at the end of
// both the set and the unset path.
class CCommonGLMaterialRenderer_DETAIL_MAP : public CCommonGLMaterialRenderer {
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindTwoTextures(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        if (unchanged(material, lastMaterial, reset))
            return;
        if (multiTexture())
            selectUnit(1);
        env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
        env(GL_COMBINE_RGB, GL_ADD_SIGNED);
        env(GL_SRC0_RGB, GL_PREVIOUS);
        env(GL_SRC1_RGB, GL_TEXTURE);
        selectUnit(0);
    }
    void onUnsetMaterial() override
    {
        selectUnit(1);
        env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
        selectUnit(0);
    }
    u32 getVertexAttributeMask() const override { return 53; }
};

// Makes no combiner change; it asks for generated texture coordinates through two driver fields.
// Bit 0 of TexGenMask and entry 0 of TexGenMode both belong to unit 0, and they have to be set and
// cleared together.
class CCommonGLMaterialRenderer_SPHERE_MAP : public CCommonGLMaterialRenderer {
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindOneTexture(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        if (unchanged(material, lastMaterial, reset))
            return;
        Driver->TexGenMode[0] = 2;
        Driver->TexGenMask |= 1;
    }
    void onUnsetMaterial() override
    {
        Driver->TexGenMode[0] = 0;
        // Clears this unit's bit alone, so a request standing for another unit survives.
        Driver->TexGenMask &= ~1u;
    }
    u32 getVertexAttributeMask() const override { return 23; }
};

/// Layer 1 is a sphere-mapped reflection added to layer 0; the transparent
/// form also blends.
class CCommonGLMaterialRenderer_REFLECTION_2_LAYER : public CCommonGLMaterialRenderer {
public:
    explicit CCommonGLMaterialRenderer_REFLECTION_2_LAYER(CCommonGLDriver* driver, bool transparent = false)
        : CCommonGLMaterialRenderer(driver), Transparent(transparent)
    {
    }
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindTwoTextures(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        if (unchanged(material, lastMaterial, reset))
            return;
        if (multiTexture())
            selectUnit(1);
        env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
        // Layer 1 is added to layer 0 and the sum is clamped at 1, so a black reflection texel
        // leaves the base as it is.
        env(GL_COMBINE_RGB, GL_ADD);
        env(GL_SRC0_RGB, GL_PREVIOUS);
        env(GL_SRC1_RGB, GL_TEXTURE);
        if (CCommonGLExtensionHandler::MultiTextureExtension) {
            // The reflection sits on unit 1, hence entry 1 and the mask bit with the value 2. This
            // follows the compile-time switch and not the driver's answer, and onUnsetMaterial
            // tests the same switch, so the two stay paired.
            Driver->TexGenMode[1] = 2;
            Driver->TexGenMask |= 2;
        }
        if (Transparent) {
            // The result is source + frame x (1 - source): a source of 0.5 over a frame value of
            // 0.5 gives 0.75. Black source pixels leave the frame untouched, and the sum cannot
            // pass 1.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
            glEnable(GL_BLEND);
        }
    }
    void onUnsetMaterial() override
    {
        if (multiTexture()) {
            selectUnit(1);
            env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
            if (!Transparent)
                env(GL_COMBINE_RGB, GL_MODULATE);
        }
        if (CCommonGLExtensionHandler::MultiTextureExtension) {
            Driver->TexGenMode[1] = 0;
            Driver->TexGenMask &= ~2u;
            selectUnit(0);
        }
        if (Transparent)
            glDisable(GL_BLEND);
    }
    // Follows the constructor flag, so one class reports itself as opaque or as transparent
    // according to the form created.
    bool isTransparent() const override { return Transparent; }
    u32 getVertexAttributeMask() const override { return 55; }

private:
    bool Transparent;
};

class CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER : public CCommonGLMaterialRenderer_REFLECTION_2_LAYER {
public:
    explicit CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(CCommonGLDriver* driver)
        : CCommonGLMaterialRenderer_REFLECTION_2_LAYER(driver, true)
    {
    }
};

/// One texture modulated by the vertex colour, blended over the frame by its
/// alpha with the given destination factor.
class CCommonGLMaterialRenderer_MODULATED_BLEND : public CCommonGLMaterialRenderer {
public:
    CCommonGLMaterialRenderer_MODULATED_BLEND(CCommonGLDriver* driver, GLenum destinationFactor)
        : CCommonGLMaterialRenderer(driver), DestinationFactor(destinationFactor)
    {
    }
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindOneTexture(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        if (unchanged(material, lastMaterial, reset))
            return;
        // The source is weighted by its alpha and the frame by the factor fixed at construction.
        // With GL_ONE, a source of 0.8 at alpha 0.5 over a frame value of 0.3 gives 0.4 + 0.3 =
        // 0.7; with GL_ONE_MINUS_SRC_ALPHA it gives 0.4 + 0.15 = 0.55.
        glBlendFunc(GL_SRC_ALPHA, DestinationFactor);
        env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_BLEND);
    }
    void onUnsetMaterial() override { glDisable(GL_BLEND); }
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return 21; }

private:
    GLenum DestinationFactor;
};

// With GL_ONE as destination factor the frame is kept whole and can only get lighter.
class CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR : public CCommonGLMaterialRenderer_MODULATED_BLEND {
public:
    explicit CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR(CCommonGLDriver* driver)
        : CCommonGLMaterialRenderer_MODULATED_BLEND(driver, GL_ONE)
    {
    }
};

/// The texture's alpha channel blends (or, as the reference form, is tested).
class CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL : public CCommonGLMaterialRenderer {
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindOneTexture(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        // A changed type parameter also runs the set-up again, even when the material type stays
        // the same.
        if (unchanged(material, lastMaterial, reset) &&
            material.MaterialTypeParam == lastMaterial.MaterialTypeParam)
            return;
        setAlphaCombiner();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    }
    void onUnsetMaterial() override { glDisable(GL_BLEND); }
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return 21; }

protected:
    // Colour is texture x vertex colour, but alpha is the texture's alone, so fading the vertex
    // alpha has no effect on these materials. The reference form uses the same combiner to feed
    // its alpha test.
    void setAlphaCombiner()
    {
        env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
        env(GL_COMBINE_RGB, GL_MODULATE);
        env(GL_SRC0_RGB, GL_TEXTURE);
        env(GL_SRC1_RGB, GL_PREVIOUS);
        env(GL_COMBINE_ALPHA, GL_REPLACE);
        env(GL_SRC0_ALPHA, GL_TEXTURE);
    }
};

class CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF : public CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL {
public:
    using CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindOneTexture(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        if (unchanged(material, lastMaterial, reset))
            return;
        setAlphaCombiner();
        glEnable(GL_ALPHA_TEST);
        // Keeps fragments above one half and discards the others: with 8-bit alpha, 128 (0.502)
        // passes and 127 (0.498) does not. Surviving fragments are written without blending, which
        // is why this form reports itself as not transparent although its base class does.
        glAlphaFunc(GL_GREATER, 0.5f);
    }
    void onUnsetMaterial() override { glDisable(GL_ALPHA_TEST); }
    bool isTransparent() const override { return false; }
};

// Takes its transparency from the vertex alpha and ignores the texture's alpha.
class CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA : public CCommonGLMaterialRenderer {
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindOneTexture(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        if (unchanged(material, lastMaterial, reset))
            return;
        env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
        env(GL_COMBINE_ALPHA, GL_REPLACE);
        env(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
        env(GL_COMBINE_RGB, GL_MODULATE);
        env(GL_SRC0_RGB, GL_PRIMARY_COLOR);
        env(GL_SRC1_RGB, GL_TEXTURE);
        // The source is added without being multiplied by its alpha, so the vertex colour has to
        // carry that factor already. A colour of 0.2 with alpha 0.25 over a frame value of 0.8
        // gives 0.2 + 0.6 = 0.8.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    }
    void onUnsetMaterial() override
    {
        selectUnit(0);
        env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // These are GL's initial combiner sources and functions. The set-up swaps the colour
        // sources and redirects alpha to the vertex, so a later renderer that sets only some of
        // these values would otherwise inherit the rest.
        env(GL_COMBINE_ALPHA, GL_MODULATE);
        env(GL_SRC0_ALPHA, GL_TEXTURE);
        env(GL_SRC1_ALPHA, GL_PREVIOUS);
        env(GL_COMBINE_RGB, GL_MODULATE);
        env(GL_SRC0_RGB, GL_TEXTURE);
        env(GL_SRC1_RGB, GL_PREVIOUS);
        glDisable(GL_BLEND);
    }
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return 21; }
};

// Stands in for a material type that cannot be drawn: each call logs a warning and changes no GL
// state, and the empty attribute mask requests no vertex data.
class CCommonGLMaterialRenderer_UNSUPPORTED : public CCommonGLMaterialRenderer {
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial&, const SMaterial&, bool, IMaterialRendererServices*) override
    {
        os::Printer::log("Unsupported material renderer", ELL_WARNING);
    }
    u32 getVertexAttributeMask() const override { return 0; }
    s32 getRenderCapability() const override { return 1; }
};

/// Blend factors, colour scale and alpha use packed into the first type
/// parameter: modulation x 65536 + source x 256 + destination.
class CCommonGLMaterialRenderer_ONETEXTURE_BLEND : public CCommonGLMaterialRenderer {
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;

    // Translates a packed factor number into the GL constant at that position. The order of the
    // table is part of the packed format: 6, for instance, means GL_SRC_ALPHA. Numbers from 11 up
    // become GL_ZERO.
    static GLenum blendFactor(u32 f)
    {
        static const GLenum map[] = {GL_ZERO,      GL_ONE,       GL_DST_COLOR,           GL_ONE_MINUS_DST_COLOR,
                                     GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                     GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};
        return f < 11 ? map[f] : GL_ZERO;
    }

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        bindOneTexture(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        // There is no early return here, because two materials of this type can hold different
        // packed values and comparing types alone would keep the old blending.
        const f32 param = material.MaterialTypeParam;
        // The test keeps negative values and NaN out of a conversion that C++ leaves undefined for
        // them. A value of 67079 unpacks to destination 7, source 6 and modulation 1, which is
        // ordinary alpha blending. The 24 bits used fit exactly in a 32-bit float.
        const u32 p = param > 0.f ? static_cast<u32>(param) : 0u;
        const u32 dst = p & 0xFF;
        const u32 src = (p >> 8) & 0xFF;
        const u32 modulate = (p >> 16) & 0xFF;
        env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
        env(GL_COMBINE_RGB, GL_MODULATE);
        env(GL_SRC0_RGB, GL_TEXTURE);
        // GL accepts only 1, 2 or 4 as GL_RGB_SCALE, so the packed modulation has to be one of
        // these.
        Driver->setTexEnvf(GL_RGB_SCALE, static_cast<f32>(modulate));
        glBlendFunc(blendFactor(src), blendFactor(dst));
        glEnable(GL_BLEND);
        // Positions 6 to 10 of the factor table are the ones that involve alpha. If either factor
        // is among them, the texture's alpha is routed through the combiner so that the blend
        // works with it.
        auto readsAlpha = [](u32 f) { return f >= 6 && f <= 10; };
        if (readsAlpha(src) || readsAlpha(dst)) {
            env(GL_COMBINE_ALPHA, GL_REPLACE);
            env(GL_SRC0_ALPHA, GL_TEXTURE);
            env(GL_SRC1_RGB, GL_PRIMARY_COLOR);
        } else {
            env(GL_SRC1_RGB, GL_PREVIOUS);
        }
    }
    void onUnsetMaterial() override
    {
        selectUnit(0);
        env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Without this the scale would also brighten the next material that uses GL_COMBINE on
        // unit 0.
        Driver->setTexEnvf(GL_RGB_SCALE, 1.f);
        env(GL_SRC1_RGB, GL_PREVIOUS);
        glDisable(GL_BLEND);
    }
    u32 getVertexAttributeMask() const override { return 21; }
};

// Blends by the product of texture alpha and vertex alpha, since GL_MODULATE multiplies both;
// half-transparent vertices on a half-transparent texel give 0.25.
class CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA : public CCommonGLMaterialRenderer_MODULATED_BLEND {
public:
    explicit CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA(CCommonGLDriver* driver)
        : CCommonGLMaterialRenderer_MODULATED_BLEND(driver, GL_ONE_MINUS_SRC_ALPHA)
    {
    }
};

/// The material of the driver's 2D drawing.
class CCommonGLMaterialRenderer_2D_ALPHA : public CCommonGLMaterialRenderer {
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        bindOneTexture(material);
        Driver->setBasicRenderStates(material, lastMaterial, reset);
        const bool textureAlpha = material.getFlag(EMF_2D_USE_TEXTURE_ALPHA);
        const bool vertexAlpha = material.getFlag(EMF_2D_USE_VERTEX_ALPHA);
        // Flags that agree, both set or both clear, take plain modulation, in which texture and
        // vertex alpha multiply. Only when exactly one is set does the combiner have to single out
        // one alpha source while colour stays texture x vertex colour.
        if (textureAlpha == vertexAlpha) {
            env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
            return;
        }
        env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
        env(GL_COMBINE_ALPHA, GL_REPLACE);
        env(GL_SRC0_ALPHA, textureAlpha ? GL_TEXTURE : GL_PRIMARY_COLOR);
        env(GL_COMBINE_RGB, GL_MODULATE);
        env(GL_SRC0_RGB, GL_TEXTURE);
        env(GL_SRC1_RGB, GL_PRIMARY_COLOR);
    }
    void onUnsetMaterial() override
    {
        glDisable(GL_BLEND);
        selectUnit(0);
        env(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return 21; }
};

} // namespace video
} // namespace zoz
