/*
 * Does a driver's bookkeeping without putting anything on the screen, and breaks compound drawing
 * calls into simpler virtual ones that a derived driver fills in. A frame runs from beginScene,
 * which zeroes the counters, through drawVertexPrimitiveList, which raises the primitive and call
 * counts, to endScene, which hands them to the frame counter and ages the hardware-buffer links.
 * drawMeshBuffer asks for such a link first and falls back to the plain vertex data when it gets
 * none. The orientation functions turn matrices and points by quarter turns, and createNullDriver
 * builds a driver filled with its material renderers.
 */
#include "CNullDriver.h"

#include "CMeshManipulator.h"
#include "IFileSystem.h"
#include "IMeshBuffer.h"
#include "ITexture.h"
#include "os.h"

#include <cmath>
#include <cstdio>

namespace zoz {
namespace video {

// The position in this table is the type number, so "lightmap" is 3, and entries must not be
// reordered. The closing null ends the loop in createNullDriver; the 27 names before it have to
// agree with BUILT_IN_MATERIAL_TYPE_COUNT.
const c8* const sBuiltInMaterialTypeNames[] = {
    "solid",
    "solid_2layer",
    "solid_2layer_decal",
    "lightmap",
    "lightmap_add",
    "lightmap_m2",
    "lightmap_m4",
    "lightmap_light",
    "lightmap_light_m2",
    "lightmap_light_m4",
    "detail_map",
    "sphere_map",
    "reflection_2layer",
    "trans_add",
    "trans_alphach",
    "trans_alphach_ref",
    "trans_vertex_alpha",
    "trans_reflection_2layer",
    "normalmap_solid",
    "normalmap_trans_add",
    "normalmap_trans_vertexalpha",
    "parallaxmap_solid",
    "parallaxmap_trans_add",
    "parallaxmap_trans_vertexalpha",
    "onetexture_blend",
    "trans_texture_vertex_alpha",
    "2d_alpha",
    nullptr,
};

namespace {
// Frames a hardware buffer may go undrawn before it is released.
constexpr u32 kHardwareBufferMaxUnusedFrames = 20000;

// extent - v, held within the s32 range: a point projected far off the
// screen keeps its side when the screen is turned.
s32 mirrored(s32 extent, s32 v)
{
    // The subtraction is done in 64 bits because it can leave the s32 range: 480 - (-2147483648)
    // is 2147484128, which is then held at INT32_MAX instead of wrapping to a negative value.
    const s64 m = (s64)extent - v;
    return m > INT32_MAX ? INT32_MAX : m < INT32_MIN ? INT32_MIN : (s32)m;
}
} // namespace

// The file system may be null; otherwise the driver holds a reference to it until its destructor
// runs. The viewport starts out covering the whole screen.
CNullDriver::CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
    : FileSystem(io),
      ViewPort(0, 0, screenSize.Width, screenSize.Height),
      ScreenSize(screenSize),
      FogColor(0, 255, 255, 255),
      MaxTextureSize(0, 0),
      AmbientLight(0.f, 0.f, 0.f, 1.f)
{
    createTextureTable();
    MeshManipulator = new scene::CMeshManipulator();
    if (FileSystem)
        FileSystem->grab();
    registerImageCodecs();
    // Every feature starts out allowed; disableFeature is what turns one off.
    for (bool& f : FeatureEnabled)
        f = true;
}

CNullDriver::~CNullDriver()
{
    if (FileSystem)
        FileSystem->drop();
    if (MeshManipulator)
        MeshManipulator->drop();
    releaseTextureTable();
    releaseImageCodecs();
    deleteMaterialRenders();
    // deleteHardwareBuffer is virtual, but inside this destructor the call reaches this class's
    // version. A derived driver with its own version has to empty the links in its own destructor,
    // while its part of the object still exists.
    while (!BufferLinks.empty())
        deleteHardwareBuffer(BufferLinks.begin()->second);
}

bool CNullDriver::beginScene()
{
    PrimitivesDrawn = 0;
    DrawCalls = 0;
    DrawCalls2D = 0;
    TextureBindings = 0;
    return true;
}

bool CNullDriver::endScene()
{
    // The counts must be handed over here, before the next beginScene sets them back to zero.
    FPSCounter.registerFrame(os::Timer::getRealTime(), PrimitivesDrawn, DrawCalls, DrawCalls2D, TextureBindings);
    updateAllHardwareBuffers();
    return true;
}

void CNullDriver::disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag)
{
    // The flag means "disable", so it is stored inverted. A feature number outside the array is
    // ignored.
    if (feature >= 0 && feature < EVDF_COUNT)
        FeatureEnabled[feature] = !flag;
}

const core::CMatrix4<f32>& CNullDriver::getTransform(E_TRANSFORMATION_STATE) const
{
    // The state is ignored: whichever transform is asked for, the caller gets the same matrix.
    return TransformationMatrix;
}

ITexture* CNullDriver::getTexture(const core::stringc& filename)
{
    return getTexture(filename.c_str());
}

ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    os::Printer::log("createRenderTargetTexture is deprecated, use addRenderTargetTexture istead", ELL_INFORMATION);
    ITexture* tex = addRenderTargetTexture(size, name, static_cast<ECOLOR_FORMAT>(3));
    // The extra reference belongs to the caller, who has to drop it. This is the difference from
    // addRenderTargetTexture, whose result is passed on without one. A null result is returned as
    // it is.
    if (tex)
        tex->grab();
    return tex;
}

ITexture* CNullDriver::addRenderTargetTexture(const core::dimension2d<s32>&, const c8*, ECOLOR_FORMAT)
{
    return nullptr;
}

// Hardware-buffer links -------------------------------------------------------

CNullDriver::SHWBufferLink::SHWBufferLink(const scene::IMeshBuffer* meshBuffer) : MeshBuffer(meshBuffer)
{
    // The link keeps its mesh buffer alive, so the pointer used as the key in BufferLinks stays
    // valid as long as the link exists.
    if (MeshBuffer)
        MeshBuffer->grab();
}

CNullDriver::SHWBufferLink::~SHWBufferLink()
{
    if (MeshBuffer)
        MeshBuffer->drop();
}

bool CNullDriver::isHardwareBufferRecommend(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return false;
    // One hint other than EHM_NEVER is enough, so a buffer with static indices and constantly
    // changing vertices still qualifies.
    return mb->getHardwareMappingHint_Index() != scene::EHM_NEVER ||
           mb->getHardwareMappingHint_Vertex() != scene::EHM_NEVER;
}

CNullDriver::SHWBufferLink* CNullDriver::getBufferLink(const scene::IMeshBuffer* mb)
{
    // The hints are checked before the lookup, so a mesh buffer whose hints have both gone back to
    // EHM_NEVER gets null even if a link for it is still in the table.
    if (!mb || !isHardwareBufferRecommend(mb))
        return nullptr;
    auto it = BufferLinks.find(mb);
    if (it != BufferLinks.end())
        return it->second;
    return createHardwareBuffer(mb);
}

void CNullDriver::updateAllHardwareBuffers()
{
    auto it = BufferLinks.begin();
    while (it != BufferLinks.end()) {
        SHWBufferLink* link = it->second;
        ++link->LastUsed;
        // A link goes once its count reaches 20001, which is over five minutes at 60 frames a
        // second. It stays for as long as the count is set back before that.
        if (link->LastUsed > kHardwareBufferMaxUnusedFrames) {
            deleteHardwareBuffer(link);
            // Deleting the link erased the entry the iterator stood on, so the walk starts again
            // from the beginning.
            it = BufferLinks.begin();
            continue;
        }
        ++it;
    }
}

void CNullDriver::deleteHardwareBuffer(SHWBufferLink* hwBuffer)
{
    if (!hwBuffer)
        return;
    // The entry has to be erased first: its key is read from the link, and deleting the link gives
    // up the reference that keeps the mesh buffer alive.
    BufferLinks.erase(hwBuffer->MeshBuffer);
    delete hwBuffer;
}

void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer* mb)
{
    // The pointer serves just as a key here, so null or a mesh buffer without a link finds nothing
    // and the call does nothing.
    auto it = BufferLinks.find(mb);
    if (it != BufferLinks.end())
        deleteHardwareBuffer(it->second);
}

void CNullDriver::removeAllHardwareBuffers()
{
    while (!BufferLinks.empty())
        deleteHardwareBuffer(BufferLinks.begin()->second);
}

// Drawing ---------------------------------------------------------------------

void CNullDriver::drawVertexPrimitiveList(const void*, const void*, u32, u32, u32 primitiveCount, E_VERTEX_TYPE,
                                          scene::E_PRIMITIVE_TYPE, E_INDEX_TYPE, IDriverBinding**)
{
    // This is accounting alone; the vertices and indices are not looked at.
    PrimitivesDrawn += primitiveCount;
    ++DrawCalls;
}

void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return;
    // The base createHardwareBuffer returns null, so without an override each mesh buffer takes
    // the path below.
    if (SHWBufferLink* link = getBufferLink(mb)) {
        drawHardwareBuffer(link);
        return;
    }
    // Three indices are counted as one primitive, so 36 indices are passed on as 12.
    drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(), mb->getVertexIndexEnd(),
                            mb->getIndexCount() / 3, mb->getVertexType(), mb->getPrimitiveType(),
                            mb->getIndexType(), nullptr);
}

void CNullDriver::draw3DTriangle(const core::triangle3d<f32>& triangle, SColor color)
{
    draw3DLine(triangle.pointA, triangle.pointB, color);
    draw3DLine(triangle.pointB, triangle.pointC, color);
    draw3DLine(triangle.pointC, triangle.pointA, color);
}

void CNullDriver::draw3DBox(const core::aabbox3d<f32>& box, SColor color)
{
    core::vector3d<f32> edges[8];
    box.getEdges(edges);
    // The first four pairs go round the face of odd-numbered corners, the next four round the
    // opposite face of even-numbered ones, and the last four join the two. The numbers depend on
    // the corner order that getEdges produces.
    static const int lines[12][2] = {{5, 1}, {1, 3}, {3, 7}, {7, 5}, {0, 2}, {2, 6},
                                     {6, 4}, {4, 0}, {1, 0}, {3, 2}, {7, 6}, {5, 4}};
    for (const auto& l : lines)
        draw3DLine(edges[l[0]], edges[l[1]], color);
}

void CNullDriver::draw2DImage(ITexture* texture, const core::position2d<s32>& destPos)
{
    if (!texture)
        return;
    const core::dimension2d<s32> size = texture->getOriginalSize();
    // The source rectangle spans the original size with its corner at 0,0, and the image is drawn
    // unclipped, in opaque white and without the texture's alpha.
    draw2DImage(texture, destPos, core::rect<s32>(0, 0, size.Width, size.Height), nullptr,
                SColor(255, 255, 255, 255), false);
}

void CNullDriver::draw2DImage(ITexture* texture, const core::position2d<s32>& pos,
                              const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                              s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                              bool useAlphaChannelOfTexture)
{
    core::position2d<s32> target(pos);
    for (u32 i = 0; i < indices.size(); ++i) {
        // An index naming no rectangle is skipped.
        if (indices[i] < 0 || static_cast<u32>(indices[i]) >= sourceRects.size())
            continue;
        const core::rect<s32>& r = sourceRects[indices[i]];
        draw2DImage(texture, target, r, clipRect, color, useAlphaChannelOfTexture);
        // The next image starts after this one's width plus the kerning: from x 0, widths 10 and 8
        // with kerning 2 put the second image at 12 and a third at 22. A skipped index does not
        // move the position.
        target.X += r.getWidth() + kerningWidth;
    }
}

void CNullDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    draw2DRectangle(pos, color, color, color, color, clip);
}

void CNullDriver::draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 count)
{
    // An outline needs two points at least, and this also keeps a count of zero out of the
    // division below.
    if (count < 2)
        return;
    auto point = [&](s32 j) {
        // Point j lies j/count of a full turn from point 0, which is at center.Y + radius. With
        // count 4 the points are a quarter turn apart. Offsets are cut towards zero when converted
        // to whole pixels.
        const f32 a = static_cast<f32>(j) / static_cast<f32>(count) * 6.2831855f;
        return core::position2d<s32>(center.X + static_cast<s32>(std::sin(static_cast<double>(a)) * radius),
                                     center.Y + static_cast<s32>(std::cos(static_cast<double>(a)) * radius));
    };
    for (s32 j = 1; j < count; ++j)
        draw2DLine(point(j), point(j - 1), color);
    // The loop joins neighbouring points; this line closes the outline from the last point to the
    // first.
    draw2DLine(point(count - 1), point(0), color);
}

namespace {

// Colour `q` becomes the mix of `p` and `q` for the fraction t cut away.
void mixColor(const SColor& p, SColor& q, f32 t)
{
    if (t < 0.f)
        t = 0.f;
    if (t > 1.f)
        t = 1.f;
    const f32 inv = 1.f - t;
    auto mix = [inv](u32 pv, u32 qv) {
        // With t 0 the value of q stays and with t 1 it becomes that of p: p 0, q 200 and t 0.25
        // give 150. The fraction is cut off, not rounded.
        f32 v = static_cast<f32>(pv) + inv * (static_cast<f32>(qv) - static_cast<f32>(pv));
        if (v < 0.f)
            v = 0.f;
        if (v > 255.f)
            v = 255.f;
        return static_cast<u32>(v);
    };
    q = SColor(mix(p.getAlpha(), q.getAlpha()), mix(p.getRed(), q.getRed()), mix(p.getGreen(), q.getGreen()),
               mix(p.getBlue(), q.getBlue()));
}

} // namespace

bool CNullDriver::clip(core::rect<s32>& d, core::rect<f32>& s, const core::rect<s32>& c, SColor* col)
{
    // A rectangle wholly beyond one side of the clip area is refused with nothing changed. One
    // that just touches a side goes on and comes out with zero width or height. Passing this test
    // also means that an edge cut below has a non-zero extent to divide by.
    if (d.UpperLeftCorner.X > c.LowerRightCorner.X || d.UpperLeftCorner.Y > c.LowerRightCorner.Y ||
        d.LowerRightCorner.X < c.UpperLeftCorner.X || d.LowerRightCorner.Y < c.UpperLeftCorner.Y)
        return false;

    if (d.LowerRightCorner.X > c.LowerRightCorner.X) {
        // t is the share of the width cut off. For a destination from 0 to 100, a clip edge at 75
        // and a source from 0 to 1, t is 0.25 and the source's right edge moves to 0.75.
        const f32 t = static_cast<f32>(d.LowerRightCorner.X - c.LowerRightCorner.X) /
                      static_cast<f32>(d.LowerRightCorner.X - d.UpperLeftCorner.X);
        s.LowerRightCorner.X += t * (s.UpperLeftCorner.X - s.LowerRightCorner.X);
        if (col) {
            // The right corners move towards the left ones by the same share, so the gradient
            // inside the clip area looks as it did. The caller's colour array is changed in place.
            mixColor(col[0], col[3], t);
            mixColor(col[1], col[2], t);
        }
        d.LowerRightCorner.X = c.LowerRightCorner.X;
    }
    if (d.LowerRightCorner.Y > c.LowerRightCorner.Y) {
        const f32 t = static_cast<f32>(d.LowerRightCorner.Y - c.LowerRightCorner.Y) /
                      static_cast<f32>(d.LowerRightCorner.Y - d.UpperLeftCorner.Y);
        s.LowerRightCorner.Y += t * (s.UpperLeftCorner.Y - s.LowerRightCorner.Y);
        if (col) {
            mixColor(col[0], col[1], t);
            mixColor(col[3], col[2], t);
        }
        d.LowerRightCorner.Y = c.LowerRightCorner.Y;
    }
    if (d.UpperLeftCorner.X < c.UpperLeftCorner.X) {
        // The width is now that left after the right-hand cut, and so is the source. Continuing
        // the example with a left clip edge at 20, t is 20/75 and the source's left edge becomes
        // 0.2.
        const f32 t = static_cast<f32>(c.UpperLeftCorner.X - d.UpperLeftCorner.X) /
                      static_cast<f32>(d.LowerRightCorner.X - d.UpperLeftCorner.X);
        s.UpperLeftCorner.X += t * (s.LowerRightCorner.X - s.UpperLeftCorner.X);
        if (col) {
            mixColor(col[3], col[0], t);
            mixColor(col[2], col[1], t);
        }
        d.UpperLeftCorner.X = c.UpperLeftCorner.X;
    }
    if (d.UpperLeftCorner.Y < c.UpperLeftCorner.Y) {
        const f32 t = static_cast<f32>(c.UpperLeftCorner.Y - d.UpperLeftCorner.Y) /
                      static_cast<f32>(d.LowerRightCorner.Y - d.UpperLeftCorner.Y);
        s.UpperLeftCorner.Y += t * (s.LowerRightCorner.Y - s.UpperLeftCorner.Y);
        if (col) {
            mixColor(col[1], col[0], t);
            mixColor(col[2], col[3], t);
        }
        d.UpperLeftCorner.Y = c.UpperLeftCorner.Y;
    }
    return true;
}

bool CNullDriver::checkPrimitiveCount(u32 primitiveCount) const
{
    // The limit comes from a virtual call, so a derived driver's own limit applies. A count equal
    // to it is accepted.
    const u32 m = getMaximalPrimitiveCount();
    if (primitiveCount > m) {
        char tmp[128];
        std::snprintf(tmp, sizeof(tmp), "Could not draw triangles, too many primitives(%u), maxium is %u.",
                      primitiveCount, m);
        os::Printer::log(tmp, ELL_ERROR);
        return false;
    }
    return true;
}

// Fog, statistics, lights -------------------------------------------------------

void CNullDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog)
{
    FogColor = color;
    LinearFog = linearFog;
    FogStart = start;
    FogEnd = end;
    FogDensity = density;
    PixelFog = pixelFog;
    RangeFog = rangeFog;
}

s32 CNullDriver::getFPS() const { return FPSCounter.getFPS(); }

u32 CNullDriver::getPrimitiveCountDrawn(u32 mode) const
{
    switch (mode) {
    case 0:
        return FPSCounter.getPrimitive();
    case 1:
        return FPSCounter.getPrimitiveAverage();
    default:
        return FPSCounter.getPrimitiveTotal();
    }
}

u32 CNullDriver::getDrawCallCount() const { return FPSCounter.getDrawCallCount(); }
u32 CNullDriver::getDrawCall2DCount() const { return FPSCounter.getDrawCall2DCount(); }
u32 CNullDriver::getTextureBindingCount() const { return FPSCounter.getTextureBindingCount(); }

void CNullDriver::deleteAllDynamicLights() { DynamicLights.clear(); }

void CNullDriver::addDynamicLight(const SLight& light) { DynamicLights.push_back(light); }

u32 CNullDriver::getDynamicLightCount() const { return static_cast<u32>(DynamicLights.size()); }

const SLight* CNullDriver::getDynamicLight(u32 idx) const
{
    // The pointer leads into the vector's storage, so adding a light or clearing the list can make
    // it invalid. An index past the end gives null.
    return idx < DynamicLights.size() ? &DynamicLights[idx] : nullptr;
}

const wchar_t* CNullDriver::getName() const { return L"Zoz NullDevice"; }

void CNullDriver::OnResize(const core::dimension2d<s32>& size)
{
    // The viewport follows the screen just when its size matched the old screen size: going from
    // 800x600 to 1024x768, a full viewport grows and one of 400x300 stays. The comparison needs
    // the old ScreenSize, so that is replaced afterwards.
    if (ViewPort.getWidth() == ScreenSize.Width && ViewPort.getHeight() == ScreenSize.Height)
        ViewPort = core::rect<s32>(0, 0, size.Width, size.Height);
    ScreenSize = size;
}

void CNullDriver::setOption(u32 option, bool value)
{
    if (value) {
        // The format options exclude one another, so choosing one first clears the whole group.
        // Turning an option off clears its own bits and selects no other format in its place.
        if (option & EDO_FORMAT_GROUP)
            Options &= ~static_cast<u32>(EDO_FORMAT_GROUP);
        Options |= option;
    } else {
        Options &= ~option;
    }
}

void CNullDriver::printVersion()
{
    core::stringw message(L"Using renderer: ");
    message += getName();
    os::Printer::log(message.c_str(), ELL_INFORMATION);
}

// Orientation -----------------------------------------------------------------

void CNullDriver::Orientation3DProjectionTransform(f32* m, E_ORTHO_ORIENTATION orientation) const
{
    if (orientation != EOO_90 && orientation != EOO_270)
        return;
    const f32 h = m[5];
    const f32 w = m[0];
    const f32 halfFovY = std::atan(1.f / h);
    // This comes to w / (h * h). With h 2 and w 1 it is 0.25, so m[5] becomes 4 and m[0] becomes
    // 2: the old vertical angle now spans the width, while the ratio of m[5] to m[0] stays the
    // same. Neither h nor w may be zero.
    const f32 x = std::tan(halfFovY) * w / h;
    const f32 halfFovX = std::atan(x);
    const f32 newH = static_cast<f32>(1.0 / std::tan(static_cast<double>(halfFovX)));
    m[5] = newH;
    m[0] = newH / (h / w);
}

void CNullDriver::Orientation3DViewTransform(f32* m, E_ORTHO_ORIENTATION orientation) const
{
    if (orientation == EOO_0)
        return;
    for (int k = 0; k < 4; ++k) {
        // Both values are read before either is overwritten. Each pass turns the view-space x and
        // y that one row contributes, the fourth being the translation; for EOO_90 an x of 1
        // becomes a y of 1.
        const f32 a = m[4 * k];
        const f32 b = m[4 * k + 1];
        switch (orientation) {
        case EOO_90:
            m[4 * k] = -b;
            m[4 * k + 1] = a;
            break;
        case EOO_180:
            m[4 * k] = -a;
            m[4 * k + 1] = -b;
            break;
        case EOO_270:
            m[4 * k] = b;
            m[4 * k + 1] = -a;
            break;
        default:
            break;
        }
    }
}

void CNullDriver::Orientation3D_Internal2ScreenPos(s32& x, s32& y) const
{
    const s32 w = ViewPort.getWidth();
    const s32 h = ViewPort.getHeight();
    // Copies are needed because x is written before y is worked out from the old x.
    const s32 ox = x, oy = y;
    switch (getOrientation3D()) {
    case EOO_90:
        // With a viewport height of 480, the internal point 10,20 becomes 460,10.
        // Orientation3D_ScreenPos2Internal turns that back into 10,20, so the two functions have
        // to be changed together.
        x = mirrored(h, oy);
        y = ox;
        break;
    case EOO_180:
        x = mirrored(w, ox);
        y = mirrored(h, oy);
        break;
    case EOO_270:
        x = oy;
        y = mirrored(w, ox);
        break;
    default:
        break;
    }
}

void CNullDriver::Orientation3D_ScreenPos2Internal(s32& x, s32& y) const
{
    const s32 w = ViewPort.getWidth();
    const s32 h = ViewPort.getHeight();
    const s32 ox = x, oy = y;
    switch (getOrientation3D()) {
    case EOO_90:
        x = oy;
        y = h - ox;
        break;
    case EOO_180:
        x = w - ox;
        y = h - oy;
        break;
    case EOO_270:
        x = w - oy;
        y = ox;
        break;
    default:
        break;
    }
}

// Creation ----------------------------------------------------------------------

IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
{
    CNullDriver* driver = new CNullDriver(io, screenSize);
    // The renderers are added in table order, so that each one's number is its material type. The
    // names are used just to find the end of the table and are not passed on.
    for (u32 i = 0; sBuiltInMaterialTypeNames[i]; ++i) {
        CNullMaterialRenderer* r = new CNullMaterialRenderer();
        driver->addMaterialRenderer(r);
        // Gives up the reference from new, leaving the renderer to the driver's list.
        r->drop();
    }
    return driver;
}

} // namespace video
} // namespace zoz
