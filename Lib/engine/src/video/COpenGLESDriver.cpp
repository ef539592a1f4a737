/*
 * Supplies the OpenGL ES 1 side of the video driver: the renderer for each built-in material type,
 * textures made from images or files, and stencil shadows. createOpenGLES1Driver constructs the
 * driver and hands it out only once initDriver has succeeded. Shadows take two steps, first
 * drawStencilShadowVolume to count volume faces in the stencil buffer, then drawStencilShadow to
 * darken the pixels with a nonzero count. Both flush batched geometry first, and both save the GL
 * state they change and restore it from the same helper struct.
 */
#include "COpenGLESDriver.h"

#include "CCommonGLMaterialRenderer.h"
#include "CCommonGLTextureAccess.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "SVudoredeCreationParameters.h"

namespace zoz {
namespace video {

COpenGLESDriver::COpenGLESDriver(const SVudoredeCreationParameters& params, io::IFileSystem* io,
                                 VudoredeDevice* device)
    : CCommonGLDriver(params, io, device)
{
}

// This also runs for a driver whose initDriver failed; deleteAllTextures does nothing if there is
// no texture manager yet.
COpenGLESDriver::~COpenGLESDriver()
{
    // The textures go while the GL context still exists.
    deleteAllTextures();
}

bool COpenGLESDriver::swapBuffers(u32 clearFlags)
{
    // The device's flush presents nothing here: the platform's GL view
    // presents the frame buffer.
    if (clearFlags)
        clearBuffers(clearFlags);
    // Success is reported whether or not anything was cleared.
    return true;
}

// The position in this sequence becomes the material type and picks the built-in name, so entries
// must not be reordered or left out. From an empty list, SOLID gets 0, the lightmap renderer 3 to
// 9, DETAIL_MAP 10, the unsupported one 18 to 23 and 2D_ALPHA 26.
void COpenGLESDriver::createMaterialRenderers()
{
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID_2_LAYER(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL(this));
    IMaterialRenderer* lightmap = new CCommonGLMaterialRenderer_LIGHTMAP(this);
    // One object serves seven types. It starts with one reference, the loop raises that to eight,
    // and the drop after it leaves seven, one per list entry.
    for (int i = 0; i < 7; ++i)
        addMaterialRenderer(lightmap);
    lightmap->drop();
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_DETAIL_MAP(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SPHERE_MAP(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_REFLECTION_2_LAYER(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(this));
    IMaterialRenderer* unsupported = new CCommonGLMaterialRenderer_UNSUPPORTED(this);
    // These six entries keep the later types at their right index even though they share a
    // renderer for unsupported materials.
    for (int i = 0; i < 6; ++i)
        addMaterialRenderer(unsupported);
    unsupported->drop();
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_ONETEXTURE_BLEND(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_2D_ALPHA(this));
}

ITexture* COpenGLESDriver::createDeviceDependentTexture(IImage* image, const c8* name)
{
    return image ? createGLESTextureFromImage(image, name, this) : nullptr;
}

ITexture* COpenGLESDriver::createDeviceDependentTextureFromOwnedImage(IImage* image, const c8* name)
{
    // The null driver's version drops the image itself; here the image goes on with the last
    // argument true, and this method does no drop.
    return image ? createGLESTextureFromImage(image, name, this, true) : nullptr;
}

ITexture* COpenGLESDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool)
{
    return file ? createGLESTextureFromFile(file, name, this) : nullptr;
}

ITexture* COpenGLESDriver::createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool,
                                                          bool)
{
    return createGLESRenderTargetTexture(size, name, this);
}

namespace {

// Snapshot of the GL state that the two shadow methods change. Call save before the first change
// and restore after the last draw. Polygon offset and the matrix stack are not part of it, so the
// methods undo those themselves.
struct SSavedStencilState {
    GLboolean Lighting, Fog, Stencil, Cull, Blend;
    GLboolean DepthMask;
    GLboolean ColorMask[4];
    GLint DepthFunc, StencilFunc, StencilRef, StencilValueMask;
    GLint StencilFail, StencilZFail, StencilZPass, CullFace, ShadeModel, FrontFace, BlendSrc, BlendDst;

    void save()
    {
        Lighting = glIsEnabled(GL_LIGHTING);
        Fog = glIsEnabled(GL_FOG);
        Stencil = glIsEnabled(GL_STENCIL_TEST);
        Cull = glIsEnabled(GL_CULL_FACE);
        Blend = glIsEnabled(GL_BLEND);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &DepthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, ColorMask);
        glGetIntegerv(GL_DEPTH_FUNC, &DepthFunc);
        glGetIntegerv(GL_STENCIL_FUNC, &StencilFunc);
        glGetIntegerv(GL_STENCIL_REF, &StencilRef);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &StencilValueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &StencilFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &StencilZFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &StencilZPass);
        glGetIntegerv(GL_CULL_FACE_MODE, &CullFace);
        glGetIntegerv(GL_SHADE_MODEL, &ShadeModel);
        glGetIntegerv(GL_FRONT_FACE, &FrontFace);
        glGetIntegerv(GL_BLEND_SRC, &BlendSrc);
        glGetIntegerv(GL_BLEND_DST, &BlendDst);
    }

    static void set(GLenum cap, GLboolean on)
    {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }

    void restore()
    {
        set(GL_LIGHTING, Lighting);
        set(GL_FOG, Fog);
        set(GL_STENCIL_TEST, Stencil);
        set(GL_CULL_FACE, Cull);
        set(GL_BLEND, Blend);
        glDepthMask(DepthMask);
        glColorMask(ColorMask[0], ColorMask[1], ColorMask[2], ColorMask[3]);
        glDepthFunc(DepthFunc);
        glStencilFunc(StencilFunc, StencilRef, StencilValueMask);
        glStencilOp(StencilFail, StencilZFail, StencilZPass);
        glCullFace(CullFace);
        glShadeModel(ShadeModel);
        glFrontFace(FrontFace);
        glBlendFunc(BlendSrc, BlendDst);
    }
};

} // namespace

// Changes only the stencil buffer. The count is in vertices, three per triangle, and the array
// needs to stay valid only during the call. Without a stencil buffer nothing is drawn.
void COpenGLESDriver::drawStencilShadowVolume(const core::vector3d<f32>* triangles, s32 count, bool zfail)
{
    if (!StencilBuffer || !count || !triangles)
        return;
    // Geometry still waiting in the batch must be in the depth buffer before
    // the volume is counted against it, and the volume is drawn with the
    // world and view matrices set for it.
    flush();
    applyMatricesChanges(false);
    if (RenderMode == ERM_3D) {
        if (IMaterialRenderer* r = getMaterialRenderer(LastMaterial.MaterialType))
            r->onUnsetMaterial();
        // The material was just unset, so the next one must be applied in full even if it equals
        // the last one.
        ResetRenderStates = true;
    }
    // The shadow passes read GL state back once to put it back afterwards.
    SSavedStencilState saved;
    saved.save();

    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthFunc(GL_LEQUAL);
    // With depth and colour writes off, the volume stays invisible and leaves the scene's depth
    // intact for the second pass.
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the volume slightly back in depth, so faces lying on scene surfaces do not tie with
    // them.
    glPolygonOffset(0.0f, 1.0f);
    setupArrayEnables(EVC_POSITION);
    glVertexPointer(3, GL_FLOAT, sizeof(core::vector3d<f32>), triangles);
    glStencilMask(~0u);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glEnable(GL_CULL_FACE);
    if (zfail) {
        // Counts faces hidden behind the scene: back faces add one, then front faces take one
        // away. A point inside the volume hides only the back face and keeps 1; a point beyond the
        // volume hides neither and keeps 0.
        glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
        glCullFace(GL_FRONT);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
        glCullFace(GL_BACK);
        glDrawArrays(GL_TRIANGLES, 0, count);
    } else {
        glCullFace(GL_BACK);
        // Counts faces in front of the scene: front faces add, back faces subtract. A point inside
        // keeps 1, and one behind the whole volume gets 1 - 1 = 0. GL_DECR stops at 0, so in both
        // variants the adding pass has to run first.
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glCullFace(GL_FRONT);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
    // The two passes count as one draw call.
    ++DrawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    saved.restore();
}

void COpenGLESDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
                                        SColor leftDownEdge, SColor rightDownEdge)
{
    if (!StencilBuffer)
        return;
    // Batched geometry drawn before the shadow is shaded by it.
    flush();
    disableTextures(0);
    // The units are empty now: the next material, even the one set before
    // the fill, is applied in full so that its textures are bound again.
    ResetRenderStates = true;
    SSavedStencilState saved;
    saved.save();

    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    // The fill covers the whole target whatever the material culled.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glShadeModel(GL_FLAT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
    // Only pixels with a nonzero face count are filled, and the keep operations below leave the
    // counts as they are.
    glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    ++DrawCalls;
    glPushMatrix();
    glLoadIdentity();
    const GLfloat quad[12] = {-1.1f, 1.1f, 0.9f, -1.1f, -1.1f, 0.9f, 1.1f, 1.1f, 0.9f, 1.1f, -1.1f, 0.9f};
    // The colours follow the strip order of the quad: upper left, lower left, upper right, lower
    // right. That is why leftDownEdge comes before rightUpEdge here, unlike in the parameter list.
    const SColor colors[4] = {leftUpEdge, leftDownEdge, rightUpEdge, rightDownEdge};
    setupArrayEnables(EVC_POSITION | EVC_COLOR);
    glVertexPointer(3, GL_FLOAT, 0, quad);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The clear has to follow the fill, which still needs the counts. Without it they stay and add
    // to the next volumes.
    if (clearStencilBuffer)
        glClear(GL_STENCIL_BUFFER_BIT);
    glPopMatrix();
    saved.restore();
}

IVideoDriver* createOpenGLES1Driver(const SVudoredeCreationParameters& params, io::IFileSystem* io,
                                    VudoredeDevice* device)
{
    COpenGLESDriver* driver = new COpenGLESDriver(params, io, device);
    // On failure the drop gives up the only reference and the caller gets null. On success the
    // creation reference passes to the caller.
    if (!driver->initDriver(params.WindowSize, params.Vsync, params.Stencilbuffer)) {
        driver->drop();
        return nullptr;
    }
    return driver;
}

} // namespace video
} // namespace zoz
