// The common GL driver: materials, the basic render states and the 2D and 3D
// render modes.

#include "CCommonGLDriver.h"

#include "CBatchBuffer.h"
#include "CCommonGLTextureAccess.h"
#include "ITexture.h"

namespace zoz {
namespace video {

namespace {

// Maps a colour byte to the 0 to 1 range GL expects: 255 gives about 1.0 and 128 about 0.502.
constexpr f32 kInv255 = 0.003921569f;

// GL ES 1.x accepts only GL_FRONT_AND_BACK as the face here, so front and back share one set of
// material colours.
void sendMaterialColor(GLenum pname, SColor c)
{
    const GLfloat v[4] = {c.getRed() * kInv255, c.getGreen() * kInv255, c.getBlue() * kInv255,
                          c.getAlpha() * kInv255};
    glMaterialfv(GL_FRONT_AND_BACK, pname, v);
}

// The fields both comparisons share.
bool sameCommon(const SMaterial& a, const SMaterial& b)
{
    // Both hashes are brought up to date first, because the comparison below starts with them. A
    // different hash settles the answer early; an equal one does not, so the fields are still
    // compared one by one. Diffuse colour and texture matrices are left out, since the two callers
    // treat them differently.
    a.updateHashValue();
    b.updateHashValue();
    return a.HashValue == b.HashValue && a.MaterialType == b.MaterialType && a.AmbientColor == b.AmbientColor &&
           a.EmissiveColor == b.EmissiveColor && a.SpecularColor == b.SpecularColor && a.Shininess == b.Shininess &&
           a.Thickness == b.Thickness && a.Flags == b.Flags && a.ZBuffer == b.ZBuffer &&
           a.MaterialTypeParam == b.MaterialTypeParam && a.MaterialTypeParam2 == b.MaterialTypeParam2 &&
           core::FR(a.Reserved[0]) == core::FR(b.Reserved[0]) && core::FR(a.Reserved[1]) == core::FR(b.Reserved[1]) &&
           a.getTexture(0) == b.getTexture(0) && a.getTexture(1) == b.getTexture(1) &&
           a.getTexture(2) == b.getTexture(2) && a.getTexture(3) == b.getTexture(3);
}

// Material types for which setBasicRenderStates keeps depth writes off unless
// EDO_ZWRITE_ON_TRANSPARENT is set, even when the material asks for them.
bool isDepthlessTransparent(u32 type)
{
    return type == EMT_TRANSPARENT_ADD_COLOR || type == EMT_TRANSPARENT_ALPHA_CHANNEL ||
           type == EMT_TRANSPARENT_VERTEX_ALPHA || type == EMT_TRANSPARENT_REFLECTION_2_LAYER ||
           type == EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA || type == EMT_2D_ALPHA;
}

} // namespace

// Tells whether vertices of both materials may share one batch. Texture matrices are not compared,
// as a flush draws with identity texture matrices (see applyMatricesChanges).
bool CCommonGLDriver::sameForBatching(const SMaterial& a, const SMaterial& b)
{
    if (!sameCommon(a, b))
        return false;
    // With colour material on, the lit colour comes from the vertices, so a different diffuse
    // colour need not split the batch. Testing a's flags alone is enough: sameCommon has already
    // found the flags equal.
    if (!(a.Flags & EMF_COLOR_MATERIAL) && a.DiffuseColor != b.DiffuseColor)
        return false;
    return true;
}

// Stricter than sameForBatching: setRenderStates2DMode skips onSetMaterial when this returns true,
// so the diffuse colour and the contents of the texture matrices count as well.
bool CCommonGLDriver::sameForRendering(const SMaterial& a, const SMaterial& b)
{
    if (!sameCommon(a, b) || a.DiffuseColor != b.DiffuseColor)
        return false;
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
        const core::CMatrix4<f32>* ma = a.TextureLayer[i].getTextureMatrixPointer();
        const core::CMatrix4<f32>* mb = b.TextureLayer[i].getTextureMatrixPointer();
        if (!ma || !mb || ma == mb)
            continue;
        // Two matrices flagged as identity need no element comparison. If only one carries the
        // flag, the sixteen values decide, and they must match exactly.
        if (ma->getDefinitelyIdentityMatrix() && mb->getDefinitelyIdentityMatrix())
            continue;
        const f32* pa = ma->pointer();
        const f32* pb = mb->pointer();
        for (int k = 0; k < 16; ++k)
            if (pa[k] != pb[k])
                return false;
    }
    return true;
}

// Works out which vertex attributes the batch must carry for a material. A lit material without
// colour material and with a texture in layer 0 only, and no renderer for its type, starts from
// position, colour and first coordinates; it gains the normal and loses the colour.
u32 CCommonGLDriver::getMaterialVertexMask(const SMaterial& material)
{
    u32 mask = EVC_POSITION | EVC_COLOR | EVC_TEXCOORD0;
    if (IMaterialRenderer* r = getMaterialRenderer(material.MaterialType))
        mask = r->getVertexAttributeMask();
    if (material.Flags & EMF_LIGHTING) {
        mask |= EVC_NORMAL;
        if (!(material.Flags & EMF_COLOR_MATERIAL))
            mask &= ~static_cast<u32>(EVC_COLOR);
    }
    // This loop only removes coordinate sets. A texture in a layer the renderer did not ask for
    // adds nothing to the mask.
    for (u32 i = 0; i < 4; ++i)
        if (!material.getTexture(i))
            mask &= ~static_cast<u32>(EVC_TEXCOORD0 << i);
    // Only the low eight attribute bits survive, and position is put back whatever the renderer
    // returned, so the mask is never empty.
    mask &= 0xFF;
    return mask | EVC_POSITION;
}

// Makes a material the batch's current one. The order matters: pending vertices are flushed while
// the old material is still in place, then the copy is made, and only then are the vertex mask,
// batch limit and texture matrices derived from it.
void CCommonGLDriver::setCurrentMaterial(const SMaterial& material)
{
    SMaterial& current = BatchBuffer->getCurrentMaterial();
    if (getOption(EDO_DYNAMIC_BATCHING) && !sameForBatching(material, current))
        flush();
    current = material;
    const u32 mask = getMaterialVertexMask(material);
    if (mask != BatchBuffer->getVertexMask())
        BatchBuffer->commitMaterialChanges(mask);
    // The stride may have changed with the vertex mask, so the number of vertices that fit is
    // worked out again.
    updateEffectiveBatchLimit();

    for (u32 i = 0; i < 4; ++i) {
        if (!(BatchBuffer->getVertexMask() & (EVC_TEXCOORD0 << i)))
            continue;
        const E_TRANSFORMATION_STATE state = static_cast<E_TRANSFORMATION_STATE>(ETS_TEXTURE_0 + i);
        // A layer without its own matrix goes back to identity, but only if the stored one is not
        // identity already. A flipped texture goes through setTransform regardless, because that
        // call keeps the identity flag off so that the flip is applied. isTextureFlipped reads the
        // current material, which is why the copy above comes first.
        if (const core::CMatrix4<f32>* m = current.TextureLayer[i].getTextureMatrixPointer())
            setTransform(state, *m);
        else if (!Matrices[state].getDefinitelyIdentityMatrix() || isTextureFlipped(i))
            setTransform(state, core::IdentityMatrix);
    }
}

// Takes the smaller of the configured limit and the vertices that fit in the buffer. With 65536
// bytes and a stride of 24, 2730 vertices fit, so a BatchingLimit of 1000 stays 1000 and one of
// 4000 becomes 2730. A stride of zero gives a limit of zero instead of a division by zero.
void CCommonGLDriver::updateEffectiveBatchLimit()
{
    const u32 stride = BatchBuffer->getStride();
    const u32 space = stride ? BatchBuffer->getVertexBytesCapacity() / stride : 0;
    EffectiveBatchingLimit = BatchingLimit < space ? BatchingLimit : space;
}

// Looks at the texture in the batch's current material, so the answer changes with
// setCurrentMaterial and set2DTexture.
bool CCommonGLDriver::isTextureFlipped(u32 layer) const
{
    return glTextureIsFlipped(BatchBuffer->getCurrentMaterial().getTexture(layer));
}

// Sends the fixed-function state of M, using L as the state already in GL. With reset set, the
// flag, depth function and thickness comparisons are bypassed.
void CCommonGLDriver::setBasicRenderStates(const SMaterial& M, const SMaterial& L, bool reset)
{
    const u32 mf = M.Flags;
    const u32 lf = L.Flags;
    if (reset || (mf & EMF_LIGHTING)) {
        // Colours are compared with the Material members rather than with L: unlit materials skip
        // this block, so L may hold colours that were never sent.
        if (M.AmbientColor != MaterialAmbient) {
            sendMaterialColor(GL_AMBIENT, M.AmbientColor);
            MaterialAmbient = M.AmbientColor;
        }
        if (mf & EMF_COLOR_MATERIAL) {
            if (!ColorMaterialEnabled) {
                glEnable(GL_COLOR_MATERIAL);
                ColorMaterialEnabled = 1;
            }
            // Recorded but not sent, since vertex colours override it for now. The value goes to
            // GL when colour material is switched off.
            MaterialDiffuse = M.DiffuseColor;
        } else {
            if (M.DiffuseColor != MaterialDiffuse) {
                sendMaterialColor(GL_DIFFUSE, M.DiffuseColor);
                MaterialDiffuse = M.DiffuseColor;
            }
            if (ColorMaterialEnabled) {
                // Disabling comes before the sends, because GL does not let glMaterial change the
                // ambient and diffuse colours while they track the vertex colour.
                glDisable(GL_COLOR_MATERIAL);
                // Colour material overwrote both colours: send them again.
                sendMaterialColor(GL_AMBIENT, MaterialAmbient);
                sendMaterialColor(GL_DIFFUSE, MaterialDiffuse);
                ColorMaterialEnabled = 0;
            }
        }
        if (M.Shininess != MaterialShininess) {
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, M.Shininess);
            MaterialShininess = M.Shininess;
        }
        // When shininess is zero the send is skipped and MaterialSpecular stays as it was, so the
        // next shiny material still sees the difference and sends its colour.
        if (M.Shininess != 0.f && M.SpecularColor != MaterialSpecular) {
            sendMaterialColor(GL_SPECULAR, M.SpecularColor);
            MaterialSpecular = M.SpecularColor;
        }
        if (M.EmissiveColor != MaterialEmission) {
            sendMaterialColor(GL_EMISSION, M.EmissiveColor);
            MaterialEmission = M.EmissiveColor;
        }
    }

    // The exclusive or leaves the bits that differ: flags 5 and 6 give 3, so bits 1 and 2 count as
    // changed and bit 4 does not. With several bits in the argument, one difference is enough.
    auto changed = [&](u32 bit) { return reset || ((mf ^ lf) & bit); };
    auto toggle = [](GLenum cap, bool on) {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    };
    if (changed(EMF_GOURAUD_SHADING))
        glShadeModel((mf & EMF_GOURAUD_SHADING) ? GL_SMOOTH : GL_FLAT);
    if (changed(EMF_LIGHTING))
        toggle(GL_LIGHTING, mf & EMF_LIGHTING);
    if (changed(EMF_ZBUFFER))
        toggle(GL_DEPTH_TEST, mf & EMF_ZBUFFER);
    // The mask keeps the table index within 0 to 7.
    if (reset || ((M.ZBuffer ^ L.ZBuffer) & 7))
        glDepthFunc(ZBufferFuncMap[M.ZBuffer & 7]);

    // Depends on an option and the material type as well as on the flag, so comparing flags would
    // miss some changes; the mask is therefore sent on every call.
    const bool depthWrite = (mf & EMF_ZWRITE_ENABLE) &&
                            (getOption(EDO_ZWRITE_ON_TRANSPARENT) || !isDepthlessTransparent(M.MaterialType));
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);

    // Both flags feed one GL face setting, so a change in either one evaluates the pair again.
    if (changed(EMF_BACK_FACE_CULLING | EMF_FRONT_FACE_CULLING)) {
        const bool back = mf & EMF_BACK_FACE_CULLING;
        const bool front = mf & EMF_FRONT_FACE_CULLING;
        if (back && front) {
            glCullFace(GL_FRONT_AND_BACK);
            glEnable(GL_CULL_FACE);
        } else if (front) {
            glCullFace(GL_FRONT);
            glEnable(GL_CULL_FACE);
        } else if (back) {
            glCullFace(GL_BACK);
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
    }
    if (changed(EMF_FOG_ENABLE))
        toggle(GL_FOG, mf & EMF_FOG_ENABLE);
    if (changed(EMF_NORMALIZE_NORMALS))
        toggle(GL_NORMALIZE, mf & EMF_NORMALIZE_NORMALS);
    if (reset || M.Thickness != L.Thickness) {
        glPointSize(M.Thickness);
        glLineWidth(M.Thickness);
    }
    selectTextureUnit(0);
}

// Coming from another mode, this marks view, world and projection (bits 1, 2 and 4) for reloading
// and forces a full state update. The material work itself is the same in both modes and is left
// to setRenderStates2DMode.
void CCommonGLDriver::setRenderStates3DMode()
{
    if (RenderMode != ERM_3D) {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        MatrixChanged |= 0x7;
        ResetRenderStates = true;
    }
    setRenderStates2DMode();
    RenderMode = ERM_3D;
}

// Brings GL in line with the batch's current material through its renderer. If nothing changed and
// no reset is pending, only onRender runs.
void CCommonGLDriver::setRenderStates2DMode()
{
    const SMaterial& C = BatchBuffer->getCurrentMaterial();
    if (!ResetRenderStates && sameForRendering(C, LastMaterial)) {
        if (IMaterialRenderer* r = getMaterialRenderer(C.MaterialType))
            r->onRender(this, EVT_STANDARD);
        return;
    }
    // The old renderer cleans up before the new one sets its state, so its cleanup cannot undo the
    // new settings.
    if (C.MaterialType != LastMaterial.MaterialType)
        if (IMaterialRenderer* r = getMaterialRenderer(LastMaterial.MaterialType))
            r->onUnsetMaterial();
    IMaterialRenderer* renderer = getMaterialRenderer(C.MaterialType);
    if (renderer)
        renderer->onSetMaterial(C, LastMaterial, ResetRenderStates, this);
    // Updated only after onSetMaterial, which needs the previous material for its comparison.
    LastMaterial = C;
    ResetRenderStates = false;
    if (renderer)
        renderer->onRender(this, EVT_STANDARD);
}

// Enters the 2D pass: draws what is pending, saves the batching option and three matrices for
// endScene2D, then installs a plain unlit material and a pixel projection. There is one set of
// saved values, so passes must not be nested.
bool CCommonGLDriver::beginScene2D()
{
    flush();
    Saved2DBatching = getOption(EDO_DYNAMIC_BATCHING);
    if (!Saved2DBatching)
        CNullDriver::setOption(EDO_DYNAMIC_BATCHING, true);

    Saved2DProjection = Matrices[ETS_PROJECTION];
    Saved2DWorld = Matrices[ETS_WORLD];
    Saved2DView = Matrices[ETS_VIEW];
    setTransform(ETS_VIEW, core::IdentityMatrix);
    setTransform(ETS_WORLD, core::IdentityMatrix);
    setTransform(ETS_TEXTURE_0, core::IdentityMatrix);
    setTransform(ETS_TEXTURE_1, core::IdentityMatrix);
    // Set after the world matrix, because setTransform does not mark world changes in 2D mode and
    // the identity would not be loaded.
    RenderMode = ERM_2D;

    SMaterial m;
    m.HashValue |= 1;
    m.MaterialType = EMT_SOLID;
    m.Flags = EMF_GOURAUD_SHADING | EMF_COLOR_MATERIAL | EMF_ZWRITE_ENABLE;
    m.ZBuffer = ECFN_LESSEQUAL;
    m.AmbientColor = SColor(255, 255, 255, 255);
    m.SpecularColor = SColor(255, 255, 255, 255);
    m.EmissiveColor = SColor(0, 0, 0, 0);
    m.Shininess = 0.f;
    m.Thickness = 1.f;
    m.MaterialTypeParam = 0.f;
    m.MaterialTypeParam2 = 0.f;
    m.DiffuseColor = SColor(255, 255, 255, 255);
    m.ChangeMarks = 0xFD;
    // Changes m in place: the depth write flag set above is cleared here, so the next call sends
    // the state without depth writes.
    set2DMaterial(m);
    setBasicRenderStates(m, LastMaterial, true);

    // Builds a projection from pixels, with y pointing down, to clip space, shifted by 0.375 of a
    // pixel. For 800 by 600, M[0] is 0.0025 and M[12] is -0.9990625, so x = 0 lands just inside
    // the left edge; M[13] is 0.99875, just below the top. Width and height are divisors and must
    // not be zero.
    const core::dimension2d<s32>& rt = getCurrentRenderTargetSize();
    const f32 w = static_cast<f32>(rt.Width);
    const f32 h = static_cast<f32>(rt.Height);
    core::CMatrix4<f32> ortho(core::CMatrix4<f32>::EM4CONST_NOTHING);
    f32* M = ortho.pointer();
    for (int i = 0; i < 16; ++i)
        M[i] = 0.f;
    M[0] = 2.f / w;
    M[5] = 2.f / (0.f - h);
    M[10] = 0.5f;
    M[12] = -(w + 0.f) / w + M[0] * 0.375f;
    M[13] = -(h + 0.f) / (0.f - h) + M[5] * 0.375f;
    M[14] = 0.5f;
    M[15] = 1.f;
    // If the flag were set, applyMatricesChanges would replace this matrix with the screen
    // rotation instead of combining the two.
    ortho.setDefinitelyIdentityMatrix(false);
    setTransform(ETS_PROJECTION, ortho);
    return true;
}

// Flushes while the 2D matrices and material still apply, then restores what beginScene2D saved.
bool CCommonGLDriver::endScene2D()
{
    flush();
    if (!Saved2DBatching)
        CNullDriver::setOption(EDO_DYNAMIC_BATCHING, false);
    // Must precede the world matrix below, which setTransform marks as changed only outside 2D
    // mode.
    RenderMode = ERM_3D;
    ResetRenderStates = true;
    setTransform(ETS_WORLD, Saved2DWorld);
    setTransform(ETS_VIEW, Saved2DView);
    setTransform(ETS_PROJECTION, Saved2DProjection);
    return true;
}

// Strips the 3D-only flags from M, then makes it current. M belongs to the caller and stays
// modified, even when the batch already has an equal material. Each cleared flag comes with a
// change mark, as sameForBatching relies on the updated hash.
void CCommonGLDriver::set2DMaterial(SMaterial& M)
{
    if (M.Flags & (EMF_LIGHTING | EMF_ZBUFFER | EMF_ZWRITE_ENABLE | EMF_BACK_FACE_CULLING)) {
        const E_MATERIAL_TYPE type =
            (M.Flags & (EMF_2D_USE_VERTEX_ALPHA | EMF_2D_USE_TEXTURE_ALPHA)) ? EMT_2D_ALPHA : EMT_SOLID;
        M.setMaterialType(type);
        if (M.Flags & (EMF_ZBUFFER | EMF_ZWRITE_ENABLE)) {
            M.Flags &= ~static_cast<u32>(EMF_ZBUFFER | EMF_ZWRITE_ENABLE);
            M.addChangeMarks(EMC_HASH_PART3);
        }
        if (M.Flags & EMF_LIGHTING) {
            M.Flags = (M.Flags & ~static_cast<u32>(EMF_LIGHTING)) | EMF_COLOR_MATERIAL;
            M.addChangeMarks(EMC_HASH_PART1);
        }
        if (M.Flags & EMF_BACK_FACE_CULLING) {
            M.Flags &= ~static_cast<u32>(EMF_BACK_FACE_CULLING);
            M.addChangeMarks(EMC_HASH_PART3);
        }
    }
    if (sameForBatching(M, BatchBuffer->getCurrentMaterial()))
        return;
    // setCurrentMaterial flushes only when dynamic batching is on; this call covers the other case
    // too.
    flush();
    setCurrentMaterial(M);
}

// Edits the batch's current material in place instead of going through setCurrentMaterial, so it
// has to flush first and refresh the vertex mask itself.
void CCommonGLDriver::set2DTexture(ITexture* texture, bool useAlpha)
{
    SMaterial& C = BatchBuffer->getCurrentMaterial();
    if (texture == C.getTexture(0) && useAlpha == ((C.Flags & EMF_2D_USE_TEXTURE_ALPHA) != 0))
        return;
    if (getOption(EDO_DYNAMIC_BATCHING))
        flush();
    // Either source of alpha is enough for EMT_2D_ALPHA: switching texture alpha off keeps the
    // type while vertex alpha is on.
    C.setMaterialType((useAlpha || (C.Flags & EMF_2D_USE_VERTEX_ALPHA)) ? EMT_2D_ALPHA : EMT_SOLID);
    if (useAlpha != ((C.Flags & EMF_2D_USE_TEXTURE_ALPHA) != 0)) {
        C.Flags ^= EMF_2D_USE_TEXTURE_ALPHA;
        C.addChangeMarks(EMC_HASH_PART3);
    }
    C.setTexture(0, texture);
    // Going between no texture and a texture can add or remove the first coordinate set, which
    // changes the vertex layout.
    const u32 mask = getMaterialVertexMask(C);
    if (mask != BatchBuffer->getVertexMask()) {
        BatchBuffer->commitMaterialChanges(mask);
        updateEffectiveBatchLimit();
    }
}

void CCommonGLDriver::set2DUseVertexAlpha(bool on)
{
    SMaterial& C = BatchBuffer->getCurrentMaterial();
    if (((C.Flags & EMF_2D_USE_VERTEX_ALPHA) != 0) == on)
        return;
    if (getOption(EDO_DYNAMIC_BATCHING))
        flush();
    C.setMaterialType((on || (C.Flags & EMF_2D_USE_TEXTURE_ALPHA)) ? EMT_2D_ALPHA : EMT_SOLID);
    // The early return has ruled out equality, so flipping the bit gives the requested value.
    C.Flags ^= EMF_2D_USE_VERTEX_ALPHA;
    C.addChangeMarks(EMC_HASH_PART3);
    const u32 mask = getMaterialVertexMask(C);
    if (mask != BatchBuffer->getVertexMask()) {
        BatchBuffer->commitMaterialChanges(mask);
        updateEffectiveBatchLimit();
    }
}

// Switching batching off draws what has been collected. While CompileData is set, batching is
// turned straight back on, so a request to disable it causes only the flush.
void CCommonGLDriver::setOption(u32 option, bool value)
{
    CNullDriver::setOption(option, value);
    if ((option & EDO_DYNAMIC_BATCHING) && !value) {
        flush();
        if (CompileData)
            CNullDriver::setOption(EDO_DYNAMIC_BATCHING, true);
    }
}

} // namespace video
} // namespace zoz
