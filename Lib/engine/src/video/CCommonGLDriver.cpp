// The common GL driver: construction, initialisation, the frame, device
// state, texture units, render targets and screenshots.

#include "CCommonGLDriver.h"

#include "CBatchBuffer.h"
#include "CCommonGLTextureAccess.h"
#include "IImage.h"
#include "ITexture.h"
#include "os.h"

#include <GLES/glext.h>

#include <cstring>

namespace zoz {
namespace video {

const GLenum ZBufferFuncMap[8] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// The last three entries all map to GL_FLOAT, so three component types reach GL as plain floats.
const GLenum VertexComponentTypeMap[7] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT,
                                          GL_FLOAT, GL_FLOAT, GL_FLOAT};
// Two triangles cover four corners given in strip order. They share the edge between corners 1 and
// 2, and both wind the same way, so face culling treats them alike.
const u16 CCommonGLDriver::drawQuads[6] = {0, 1, 2, 2, 1, 3};

namespace {
// One 255th, which turns a colour byte into the 0 to 1 range: 51 becomes about 0.2.
constexpr f32 kInv255 = 0.003921569f;

void colorToFloats(SColor c, GLfloat* out)
{
    out[0] = c.getRed() * kInv255;
    out[1] = c.getGreen() * kInv255;
    out[2] = c.getBlue() * kInv255;
    out[3] = c.getAlpha() * kInv255;
}
} // namespace

// Buffer is held moved back by Start elements, so that vertex Start falls on the first byte of the
// real block. Adding the offset again recovers the pointer that delete[] needs: with Start 10 and
// Stride 24 the block begins 240 bytes after Buffer.
CCommonGLDriver::SBinding::~SBinding()
{
    // The kept block is freed here as the driver's type-1 release would: the
    // mesh buffer that owns the binding may outlive the driver.
    if (Buffer)
        delete[] (Buffer + static_cast<size_t>(Start) * Stride);
    Buffer = nullptr;
}

// Makes no GL calls itself, so the object can exist before a context is current. GL setup waits
// for genericDriverInit.
CCommonGLDriver::CCommonGLDriver(const SVudoredeCreationParameters& params, io::IFileSystem* io,
                                 VudoredeDevice* device)
    : CNullDriver(io, glParamsWindowSize(params)), Device(device)
{
    CreationField8 = glParamsField8(params);
    // These four are GL's own starting material colours: ambient 0.2, diffuse 0.8, and black for
    // specular and emission.
    MaterialAmbient = SColor(255, 51, 51, 51);
    MaterialDiffuse = SColor(255, 204, 204, 204);
    MaterialSpecular = SColor(255, 0, 0, 0);
    MaterialEmission = SColor(255, 0, 0, 0);
}

CCommonGLDriver::~CCommonGLDriver()
{
    // A frame that was begun and never ended still holds its batch space.
    if (BatchBuffer)
        releaseDynamicBatch(nullptr, nullptr);
    // The batch is dropped only after its dynamic space has been given back, since the release
    // above works on it. The null tests allow for a driver whose initialisation stopped before a
    // batch was made.
    if (BatchBuffer)
        BatchBuffer->drop();
    BatchBuffer = nullptr;
    deleteMaterialRenders();
}

bool CCommonGLDriver::initDriver(const core::dimension2d<s32>& screenSize, bool, bool stencilBuffer)
{
    // The unnamed middle flag has no effect; only the size and the stencil choice are passed on.
    return genericDriverInit(screenSize, stencilBuffer);
}

// Brings GL and the driver's records to a common starting state. It must run with the context
// current and before the first beginScene, which uses the batch and the batch sizes set here. A
// false return comes before any driver state is touched.
bool CCommonGLDriver::genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer)
{
    // Without a current GL context there is no version text: the driver
    // cannot start.
    if (!glGetString(GL_VERSION)) {
        os::Printer::log("No current OpenGL|ES context: the driver cannot start.", ELL_ERROR);
        return false;
    }
    Name = L"";
    if (const GLubyte* v = glGetString(GL_VERSION))
        for (const GLubyte* p = v; *p; ++p) {
            // The version text is plain bytes while Name is wide, so each byte is widened into a
            // one-character string and appended.
            const wchar_t w[2] = {static_cast<wchar_t>(*p), 0};
            Name += w;
        }
    printVersion();
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* vendor = glGetString(GL_VENDOR);
    // Both strings are needed for the log call, so if either is null the vendor name also stays as
    // it was.
    if (renderer && vendor) {
        os::Printer::log(reinterpret_cast<const c8*>(renderer), reinterpret_cast<const c8*>(vendor), ELL_INFORMATION);
        VendorName = reinterpret_cast<const c8*>(vendor);
    }

    for (ITexture*& t : CurrentTexture)
        t = nullptr;
    initExtensions(stencilBuffer);

    ClearColor = SColor(0, 0, 0, 0);
    ClearDepth = 1.0f;
    glViewport(0, 0, screenSize.Width, screenSize.Height);
    setAmbientLight(SColorf(0.f, 0.f, 0.f, 0.f));
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);

    // The two arrays always have the same length, which is the bound setClipPlane and
    // enableClipPlane test. Both refuse every index while the arrays are still empty.
    UserClipPlanes.assign(MaxUserClipPlanes, core::plane3d<f32>());
    UserClipPlaneEnabled.assign(MaxUserClipPlanes, false);

    // Made before the steps below that rely on it, such as the read of its vertex mask.
    BatchBuffer = new scene::CBatchBuffer(this);
    BatchingLimit = EffectiveBatchingLimit = 128;
    // The space beginScene requests for each frame: 32768 bytes of vertices and 4096 bytes of
    // indices, enough for 2048 indices of 16 bits.
    DynamicVertexBytes = 0x8000;
    DynamicIndexBytes = 4096;
    // These pointers lead into the driver's own Quad2D array, so a new 2D quad needs only new
    // corner values, not new pointers. The stride of 24 must stay equal to the size of one Quad2D
    // entry, or later corners would be read from the wrong place.
    Quad2DArrays.Position = {S3DVertexComponentArrays::ECT_FLOAT, reinterpret_cast<u8*>(&Quad2D[0].X), 24};
    Quad2DArrays.Normal = {S3DVertexComponentArrays::ECT_FLOAT, nullptr, 24};
    Quad2DArrays.TexCoord[0].Type = S3DVertexComponentArrays::ECT_FLOAT;
    Quad2DArrays.TexCoord[0].Pointer = reinterpret_cast<u8*>(&Quad2D[0].U);
    Quad2DArrays.TexCoord[0].Stride = 24;
    Quad2DArrays.TexCoord[1].Pointer = nullptr;
    Quad2DArrays.Color = {S3DVertexComponentArrays::ECT_UNSIGNED_BYTE, reinterpret_cast<u8*>(&Quad2D[0].Color), 24};

    createMaterialRenderers();

    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    setRenderStates3DMode();
    // Whenever the alpha test is on, fragments with an alpha of exactly 0 are thrown away.
    glAlphaFunc(GL_GREATER, 0.0f);

    // Sends the fog values already held by the driver to GL, so that the two agree from the start.
    setFog(FogColor, LinearFog, FogStart, FogEnd, FogDensity, PixelFog, RangeFog);

    core::CMatrix4<f32> flip(core::CMatrix4<f32>::EM4CONST_NOTHING);
    f32* F = flip.pointer();
    // The matrix was constructed without being filled in, so every element is cleared before the
    // few that matter are set.
    for (int i = 0; i < 16; ++i)
        F[i] = 0.f;
    F[0] = 1.f;
    F[1] = -0.f;
    F[4] = -0.f;
    // Together with element 9 this mirrors the second texture coordinate: the result is the third
    // coordinate minus the second. With a third coordinate of 1, 0.25 becomes 0.75.
    F[5] = -1.f;
    F[9] = 1.f;
    F[10] = 1.f;
    F[15] = 1.f;
    // The elements were written through a raw pointer, so the matrix is told explicitly that it is
    // not an identity.
    flip.setDefinitelyIdentityMatrix(false);
    TextureFlipMatrix = flip;
    TexGenMask = 0;
    for (u32& m : TexGenMode)
        m = 0;

    glEnableClientState(GL_VERTEX_ARRAY);
    EnabledClientArrays = BatchBuffer->getVertexMask();
    glMatrixMode(GL_MODELVIEW);
    clearBuffers(ECBF_COLOR);
    return true;
}

// Frame ---------------------------------------------------------------------------

bool CCommonGLDriver::beginScene()
{
    CNullDriver::beginScene();
    // A frame begun twice gives the first frame's space back before taking new space.
    if (BatchBuffer->getVertexStorage() || BatchBuffer->getIndexStorage()) {
        // Geometry still waiting lives in the space about to be released, so it has to be drawn
        // first.
        flush();
        releaseDynamicBatch(nullptr, nullptr);
    }
    allocateDynamicBatch(DynamicVertexBytes, DynamicIndexBytes);
    return true;
}

bool CCommonGLDriver::endScene()
{
    // The order counts: pending geometry is drawn while its storage still exists, and the storage
    // is released last. glFlush only pushes the commands on their way and does not wait for them
    // to finish.
    flush();
    glFlush();
    CNullDriver::endScene();
    releaseDynamicBatch(nullptr, nullptr);
    return true;
}

bool CCommonGLDriver::swapBuffers(u32 clearFlags)
{
    // The device's flush presents nothing: the platform's GL view presents
    // the frame buffer.
    if (clearFlags)
        clearBuffers(clearFlags);
    return true;
}

void CCommonGLDriver::clearBuffers(u32 flags)
{
    // Geometry batched before the clear must reach the buffers first, or it would be drawn on top
    // of the cleared image. This happens even when the flags ask for no clear.
    flush();
    GLbitfield mask = 0;
    if (flags & ECBF_COLOR) {
        GLfloat c[4];
        colorToFloats(ClearColor, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ECBF_DEPTH) {
        // glClear obeys the depth mask, so with depth writes off the depth buffer would keep its
        // old contents.
        glDepthMask(GL_TRUE);
        // The line above changed GL without going through a material. The remembered material is
        // corrected and marked as changed, so that later state comparisons start from what GL
        // really holds.
        if (!(LastMaterial.Flags & EMF_ZWRITE_ENABLE)) {
            LastMaterial.Flags |= EMF_ZWRITE_ENABLE;
            LastMaterial.addChangeMarks(EMC_HASH_PART3);
        }
        glClearDepthf(ClearDepth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask)
        glClear(mask);
}

void CCommonGLDriver::OnResize(const core::dimension2d<s32>& size)
{
    CNullDriver::OnResize(size);
    glViewport(0, 0, size.Width, size.Height);
}

// Device state ----------------------------------------------------------------------

const core::dimension2d<s32>& CCommonGLDriver::getCurrentRenderTargetSize() const
{
    // A width of 0 means that no render target is set; setRenderTarget stores that size when it
    // returns to the screen.
    return RenderTargetSize.Width ? RenderTargetSize : ScreenSize;
}

// Takes a rectangle measured from the top left, clips it to the current target and converts it for
// GL, which measures from the bottom left. On a target 480 high, the area from (10, 20) to (110,
// 120) becomes glViewport(10, 360, 100, 100).
void CCommonGLDriver::setViewPort(const core::rect<s32>& area)
{
    const core::dimension2d<s32>& rt = getCurrentRenderTargetSize();
    s32 x0 = core::max_(area.UpperLeftCorner.X, 0);
    s32 y0 = core::max_(area.UpperLeftCorner.Y, 0);
    const s32 x1 = core::min_(area.LowerRightCorner.X, rt.Width);
    const s32 y1 = core::min_(area.LowerRightCorner.Y, rt.Height);
    // An area wholly past the right or bottom edge would come out inverted. On a target 640 wide,
    // a left edge of 700 is pulled back to 640, which gives a width of 0.
    x0 = core::min_(x0, x1);
    y0 = core::min_(y0, y1);
    // An empty area leaves GL's viewport alone, although ViewPort below still records it.
    if (x1 - x0 > 0 && y1 - y0 > 0)
        glViewport(x0, rt.Height - y1, x1 - x0, y1 - y0);
    ViewPort = core::rect<s32>(x0, y0, x1, y1);
}

void CCommonGLDriver::setScissor(const core::rect<s32>& r)
{
    // Batched geometry was submitted under the old clipping, so it is drawn before the scissor
    // changes.
    flush();
    glEnable(GL_SCISSOR_TEST);
    const core::dimension2d<s32>& rt = getCurrentRenderTargetSize();
    const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y;
    const s32 x1 = r.LowerRightCorner.X, y1 = r.LowerRightCorner.Y;
    const s32 w = x1 - x0, h = y1 - y0;
    // The rectangle is in the rotated screen's coordinates and has to be turned into the target's.
    // For (10, 20) to (110, 70) on a 320 by 480 target, the default case gives glScissor(10, 410,
    // 100, 50) and EOO_90 gives (20, 10, 50, 100). The quarter turns swap width and height.
    // Corners must be in order, because GL rejects a negative size.
    switch (getOrientation3D()) {
    case EOO_90:
        glScissor(y0, x0, h, w);
        break;
    case EOO_180:
        glScissor(rt.Width - x1, y0, w, h);
        break;
    case EOO_270:
        glScissor(rt.Width - y1, rt.Height - x1, h, w);
        break;
    default:
        glScissor(x0, rt.Height - y1, w, h);
        break;
    }
}

void CCommonGLDriver::resetScissor() { glDisable(GL_SCISSOR_TEST); }

void CCommonGLDriver::setColorMask(bool r, bool g, bool b, bool a)
{
    // The mask applies when geometry is drawn, not when it is batched, so the batch goes out under
    // the old mask first.
    flush();
    glColorMask(r, g, b, a);
}

void CCommonGLDriver::setDepthRange(f32 zNear, f32 zFar)
{
    // Pending geometry must still be mapped with the old range.
    flush();
    glDepthRangef(zNear, zFar);
}

bool CCommonGLDriver::setClipPlane(u32 index, const core::plane3d<f32>& plane, bool enable)
{
    // Any index outside the table is refused before either the plane or GL is touched.
    if (index >= UserClipPlanes.size())
        return false;
    UserClipPlanes[index] = plane;
    enableClipPlane(index, enable);
    return true;
}

void CCommonGLDriver::enableClipPlane(u32 index, bool enable)
{
    if (index >= UserClipPlanes.size())
        return;
    flush();
    if (enable) {
        if (!UserClipPlaneEnabled[index]) {
            const core::plane3d<f32>& p = UserClipPlanes[index];
            const GLfloat eq[4] = {p.Normal.X, p.Normal.Y, p.Normal.Z, p.D};
            // GL transforms the equation by the modelview matrix current at this call, so the
            // plane is taken in the space that matrix defines.
            glClipPlanef(GL_CLIP_PLANE0 + index, eq);
            glEnable(GL_CLIP_PLANE0 + index);
        }
    } else {
        glDisable(GL_CLIP_PLANE0 + index);
    }
    UserClipPlaneEnabled[index] = enable;
}

void CCommonGLDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
                             bool rangeFog)
{
    CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
    // Each mode has its own parameters: the linear one uses start and end, the exponential one
    // only the density. The unused values are still passed to the base class above.
    if (linearFog) {
        glFogf(GL_FOG_MODE, static_cast<GLfloat>(GL_LINEAR));
        glFogf(GL_FOG_START, start);
        glFogf(GL_FOG_END, end);
    } else {
        glFogf(GL_FOG_MODE, static_cast<GLfloat>(GL_EXP));
        glFogf(GL_FOG_DENSITY, density);
    }
    glHint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
    GLfloat c[4];
    colorToFloats(color, c);
    glFogfv(GL_FOG_COLOR, c);
}

// Texture units ---------------------------------------------------------------------

void CCommonGLDriver::selectTextureUnit(u32 unit)
{
    const u32 e = GL_TEXTURE0 + unit;
    // ActiveTexture mirrors GL's selection to save repeated calls, so a glActiveTexture call made
    // elsewhere must update it too. Without multitexturing nothing is selected.
    if (MultiTextureExtension && ActiveTexture != e) {
        glActiveTexture(e);
        ActiveTexture = e;
    }
}

void CCommonGLDriver::selectClientTextureUnit(u32 unit)
{
    const u32 e = GL_TEXTURE0 + unit;
    // GL keeps this selection apart from the one above: it decides which unit the texture
    // coordinate arrays belong to, so it needs its own record.
    if (MultiTextureExtension && ClientActiveTexture != e) {
        glClientActiveTexture(e);
        ClientActiveTexture = e;
    }
}

void CCommonGLDriver::setTexEnvi(GLenum pname, GLint value)
{
    // The record belongs to the active unit, so callers must select the unit first. A value that
    // is already set costs no GL call.
    STexEnvRecord& r = activeTexEnv();
    GLint* slot = nullptr;
    switch (pname) {
    case GL_TEXTURE_ENV_MODE: slot = &r.Mode; break;
    case GL_COMBINE_RGB: slot = &r.CombineRGB; break;
    case GL_COMBINE_ALPHA: slot = &r.CombineAlpha; break;
    case GL_SRC0_RGB: slot = &r.Src0RGB; break;
    case GL_SRC0_ALPHA: slot = &r.Src0Alpha; break;
    case GL_OPERAND0_RGB: slot = &r.Operand0RGB; break;
    case GL_OPERAND0_ALPHA: slot = &r.Operand0Alpha; break;
    case GL_SRC1_RGB: slot = &r.Src1RGB; break;
    case GL_SRC1_ALPHA: slot = &r.Src1Alpha; break;
    case GL_OPERAND1_RGB: slot = &r.Operand1RGB; break;
    case GL_OPERAND1_ALPHA: slot = &r.Operand1Alpha; break;
    case GL_SRC2_RGB: slot = &r.Src2RGB; break;
    case GL_SRC2_ALPHA: slot = &r.Src2Alpha; break;
    case GL_OPERAND2_RGB: slot = &r.Operand2RGB; break;
    case GL_OPERAND2_ALPHA: slot = &r.Operand2Alpha; break;
    // A name without a slot is still sent to GL, each time, because there is nothing to compare it
    // with.
    default: break;
    }
    if (slot && *slot == value)
        return;
    glTexEnvi(GL_TEXTURE_ENV, pname, value);
    if (slot)
        *slot = value;
}

void CCommonGLDriver::setTexEnvf(GLenum pname, GLfloat value)
{
    STexEnvRecord& r = activeTexEnv();
    // Only the two scale factors are remembered; any other name goes straight through.
    GLfloat* slot = pname == GL_RGB_SCALE ? &r.RGBScale : (pname == GL_ALPHA_SCALE ? &r.AlphaScale : nullptr);
    if (slot && *slot == value)
        return;
    glTexEnvf(GL_TEXTURE_ENV, pname, value);
    if (slot)
        *slot = value;
}

bool CCommonGLDriver::setTexture(u32 unit, ITexture* texture)
{
    if (unit >= MaxTextureUnits)
        return false;
    // The GL name is compared as well as the pointer, because the same texture object may have
    // been given a new name since it was bound. On a full match only changed parameters are sent.
    if (texture == CurrentTexture[unit] && (!texture || glTextureName(texture) == CurrentTextureName[unit])) {
        if (texture && glTextureParametersChanged(texture))
            glTextureUpdateParameters(texture);
        return true;
    }
    // Enabling, binding and environment calls all act on the active unit, so the selection has to
    // come first.
    selectTextureUnit(unit);
    CurrentTexture[unit] = texture;
    if (!texture) {
        glDisable(GL_TEXTURE_2D);
        return true;
    }
    // The comparison is by driver type, not by driver object. A mismatch leaves the unit empty and
    // switched off, in step with the table.
    if (texture->getDriverType() != getDriverType()) {
        CurrentTexture[unit] = nullptr;
        glDisable(GL_TEXTURE_2D);
        os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
        return false;
    }
    ++TextureBindings;
    glEnable(GL_TEXTURE_2D);
    STexEnvRecord& env = activeTexEnv();
    // The bias is part of the unit's environment rather than of the texture, so it is compared
    // with this unit's record at each new binding.
    if (texture->getLODBias() != env.LODBias) {
        glTexEnvf(0x8500 /* GL_TEXTURE_FILTER_CONTROL */, 0x8501 /* GL_TEXTURE_LOD_BIAS */, texture->getLODBias());
        env.LODBias = texture->getLODBias();
    }
    CurrentTextureName[unit] = glTextureName(texture);
    glBindTexture(GL_TEXTURE_2D, CurrentTextureName[unit]);
    // GL applies texture parameters to the bound texture, so this update has to follow the bind.
    if (glTextureParametersChanged(texture))
        glTextureUpdateParameters(texture);
    return true;
}

bool CCommonGLDriver::disableTextures(u32 fromUnit)
{
    bool result = true;
    // Every remaining unit is visited whatever the earlier results were. A fromUnit at or past the
    // limit does nothing and returns true.
    for (u32 i = fromUnit; i < MaxTextureUnits; ++i)
        result &= setTexture(i, nullptr);
    return result;
}

// Render targets and screenshots ----------------------------------------------------------

bool CCommonGLDriver::setRenderTarget(ITexture* texture, u32 clearFlags)
{
    // Waiting geometry belongs to the old target, so it is drawn before the switch. A texture of
    // another driver type is then refused and the current target stays.
    flush();
    if (texture && texture->getDriverType() != getDriverType()) {
        os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
        return false;
    }
    // Unit 0 is emptied so that it does not sample a texture that is about to be drawn into.
    setTexture(0, nullptr);
    ResetRenderStates = true;
    if (RenderTargetTexture)
        glTextureUnbindRTT(RenderTargetTexture);
    if (texture) {
        RenderTargetTexture = texture;
        glTextureBindRTT(texture);
        glTextureSetIsRenderTarget(texture, true);
        // Viewport and scissor conversions use this size from now on, through
        // getCurrentRenderTargetSize.
        RenderTargetSize = texture->getSize();
    } else {
        glViewport(0, 0, ScreenSize.Width, ScreenSize.Height);
        RenderTargetTexture = nullptr;
        RenderTargetSize = core::dimension2d<s32>(0, 0);
    }
    // Clearing comes last so that it reaches the new target and not the old one.
    if (clearFlags)
        clearBuffers(clearFlags);
    return true;
}

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, bool a, bool b)
{
    const bool mipmaps = getOption(EDO_CREATE_MIP_MAPS);
    // Mipmap creation is switched off while the target is made, and the saved setting is put back
    // at the end, also when creation fails.
    CNullDriver::setOption(EDO_CREATE_MIP_MAPS, false);
    if (!name)
        name = "rt";
    ITexture* rtt = nullptr;
    // With framebuffer objects a dedicated texture is created and registered, and the creation
    // reference is then dropped. Otherwise an ordinary A8R8G8B8 texture stands in, and the two
    // flags are not used.
    if (queryFeature(EVDF_FRAMEBUFFER_OBJECT)) {
        rtt = createDeviceDependentRTTexture(size, name, a, b);
        if (rtt) {
            CNullDriver::addTexture(rtt);
            rtt->drop();
        }
    } else {
        rtt = addTexture(size, name, ECF_A8R8G8B8);
        if (rtt) {
            rtt->grab();
            glTextureSetIsRenderTarget(rtt, true);
        }
    }
    CNullDriver::setOption(EDO_CREATE_MIP_MAPS, mipmaps);
    return rtt;
}

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT)
{
    // The requested colour format is ignored.
    return addRenderTargetTexture(size, name, true, false);
}

IImage* CCommonGLDriver::createScreenShot()
{
    // Batched geometry must be in the frame buffer before it can be read back. The returned image
    // has the screen's size, not that of a render target, and null means it could not be created
    // or locked.
    flush();
    IImage* image = createImage(ECF_R8G8B8, ScreenSize);
    if (!image)
        return nullptr;
    u8* pixels = static_cast<u8*>(image->lock());
    if (!pixels) {
        image->drop();
        return nullptr;
    }
    const s32 w = ScreenSize.Width, h = ScreenSize.Height;
    // GL ES guarantees only RGBA reads: read those and keep the colour bytes.
    SScopedProcessArray<u8> rgba;
    if (rgba.allocate(w * h * 4)) {
        // Rows are packed without padding, which the w * 4 row arithmetic below relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data);
        for (s32 y = 0; y < h; ++y) {
            // GL delivers the bottom row first.
            const u8* src = rgba.data + (h - 1 - y) * w * 4;
            // Output rows are taken to be exactly w * 3 bytes apart. For a height of 480, output
            // row 0 comes from GL row 479, and the fourth byte of each pixel, the alpha, is left
            // behind.
            u8* dst = pixels + y * w * 3;
            for (s32 x = 0; x < w; ++x) {
                dst[3 * x] = src[4 * x];
                dst[3 * x + 1] = src[4 * x + 1];
                dst[3 * x + 2] = src[4 * x + 2];
            }
        }
    }
    image->unlock();
    return image;
}

// Unsupported shader entry points ---------------------------------------------------------

IGPUProgrammingServices* CCommonGLDriver::getGPUProgrammingServices()
{
    // OpenGL ES 1 has a fixed pipeline without shaders, so this and the entry points below only
    // log a message and leave GL untouched.
    os::Printer::log("Error: CCommonGLDriver::getGPUProgrammingServices() not supported.", ELL_INFORMATION);
    return nullptr;
}

s32 CCommonGLDriver::addHighLevelShaderMaterial(const c8*, const c8*, E_VERTEX_SHADER_TYPE, const c8*, const c8*,
                                                E_PIXEL_SHADER_TYPE, IShaderConstantSetCallBack*, E_MATERIAL_TYPE,
                                                s32)
{
    os::Printer::log("Error: CCommonGLDriver::addHighLevelShaderMaterial() not supported.", ELL_INFORMATION);
    // Nothing is registered, and the callback passed in is never used.
    return 0;
}

s32 CCommonGLDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
    os::Printer::log("Error: CCommonGLDriver::addShaderMaterial() not supported.", ELL_INFORMATION);
    return 0;
}

void CCommonGLDriver::setVertexShaderConstant(const f32*, s32, s32)
{
    os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
}

bool CCommonGLDriver::setVertexShaderConstant(const c8*, const f32*, int)
{
    os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
    return false;
}

void CCommonGLDriver::setPixelShaderConstant(const f32*, s32, s32)
{
    os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
}

bool CCommonGLDriver::setPixelShaderConstant(const c8*, const f32*, int)
{
    os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
    return false;
}

} // namespace video
} // namespace zoz
