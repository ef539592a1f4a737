// The common GL driver: 2D images, rectangles and lines. Every image and
// rectangle becomes one quad handed to the public draw, so runs of quads of
// one texture and material are merged by the batch.

#include "CCommonGLDriver.h"

#include "CBatchBuffer.h"
#include "CCommonGLTextureAccess.h"
#include "ITexture.h"

namespace zoz {
namespace video {

// Draws one quad for the other image and rectangle calls. The texture is no parameter: it is read
// from the batch's current material, so callers must run set2DTexture first. The four colours go
// upper left, lower left, lower right, upper right, and a null pointer means white.
void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& src,
                                      const SColor* colors, const core::rect<s32>* clip)
{
    core::rect<s32> dest = destRect;
    core::rect<f32> tex(0.f, 0.f, 0.f, 0.f);
    ITexture* T = BatchBuffer->getCurrentMaterial().getTexture(0);
    if (T) {
        const core::dimension2d<s32>& size = T->getOriginalSize();
        // Source pixels become fractions of the original size: in a texture 256 wide, X from 64 to
        // 128 becomes 0.25 to 0.5. A zero size gives factor 0 instead of a division by zero.
        const f32 iw = size.Width ? 1.f / static_cast<f32>(size.Width) : 0.f;
        const f32 ih = size.Height ? 1.f / static_cast<f32>(size.Height) : 0.f;
        tex.UpperLeftCorner.X = src.UpperLeftCorner.X * iw;
        tex.UpperLeftCorner.Y = src.UpperLeftCorner.Y * ih;
        tex.LowerRightCorner.X = src.LowerRightCorner.X * iw;
        tex.LowerRightCorner.Y = src.LowerRightCorner.Y * ih;
        // A flipped texture has V mirrored, so 0.25 becomes 0.75. This comes before clipping,
        // which then works on the final coordinates.
        if (glTextureIsFlipped(T)) {
            tex.UpperLeftCorner.Y = 1.f - tex.UpperLeftCorner.Y;
            tex.LowerRightCorner.Y = 1.f - tex.LowerRightCorner.Y;
        }
        if (clip && !CNullDriver::clip(dest, tex, *clip))
            return;
    } else if (clip) {
        dest.UpperLeftCorner.X = core::max_(dest.UpperLeftCorner.X, clip->UpperLeftCorner.X);
        dest.UpperLeftCorner.Y = core::max_(dest.UpperLeftCorner.Y, clip->UpperLeftCorner.Y);
        dest.LowerRightCorner.X = core::min_(dest.LowerRightCorner.X, clip->LowerRightCorner.X);
        dest.LowerRightCorner.Y = core::min_(dest.LowerRightCorner.Y, clip->LowerRightCorner.Y);
        // A rectangle wholly outside the clip would now be inside out. With dest X 0 to 10 and
        // clip 20 to 30, the steps above give 20 to 10; pulling the left edge back to 10 leaves a
        // quad of zero width.
        dest.UpperLeftCorner.X = core::min_(dest.UpperLeftCorner.X, dest.LowerRightCorner.X);
        dest.UpperLeftCorner.Y = core::min_(dest.UpperLeftCorner.Y, dest.LowerRightCorner.Y);
    }

    const f32 x0 = static_cast<f32>(dest.UpperLeftCorner.X), y0 = static_cast<f32>(dest.UpperLeftCorner.Y);
    const f32 x1 = static_cast<f32>(dest.LowerRightCorner.X), y1 = static_cast<f32>(dest.LowerRightCorner.Y);
    const SColor white(255, 255, 255, 255);
    const SColor c0 = colors ? colors[0] : white, c1 = colors ? colors[1] : white;
    const SColor c2 = colors ? colors[2] : white, c3 = colors ? colors[3] : white;
    // The corner order must match the indices in drawQuads, and the colours are reordered to fit:
    // c2 belongs to lower right, c3 to upper right, c1 to lower left and c0 to upper left.
    Quad2D[0] = {x1, y1, 0.f, tex.LowerRightCorner.X, tex.LowerRightCorner.Y, c2};
    Quad2D[1] = {x1, y0, 0.f, tex.LowerRightCorner.X, tex.UpperLeftCorner.Y, c3};
    Quad2D[2] = {x0, y1, 0.f, tex.UpperLeftCorner.X, tex.LowerRightCorner.Y, c1};
    Quad2D[3] = {x0, y0, 0.f, tex.UpperLeftCorner.X, tex.UpperLeftCorner.Y, c0};
    drawVertexPrimitiveList(&Quad2DArrays, drawQuads, 0, 4, 2, EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES,
                            EIT_16BIT, nullptr);
}

// The destination takes its size from the source, unscaled. Absolute values let a source with
// swapped corners mirror the image: X from 64 to 0 still covers 64 pixels, while the texture
// coordinates run backwards.
void CCommonGLDriver::draw2DImage(ITexture* texture, const core::position2d<s32>& pos,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                                  bool useAlphaChannelOfTexture)
{
    set2DTexture(texture, useAlphaChannelOfTexture);
    const core::rect<s32> dest(pos.X, pos.Y, pos.X + core::abs_(sourceRect.getWidth()),
                               pos.Y + core::abs_(sourceRect.getHeight()));
    const SColor colors[4] = {color, color, color, color};
    draw2DRectangle(dest, sourceRect, colors, clipRect);
}

void CCommonGLDriver::draw2DImage(ITexture* texture, const core::position2d<s32>& pos,
                                  const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                                  s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                                  bool useAlphaChannelOfTexture)
{
    // Glyph rows advance by the glyph width alone.
    (void)kerningWidth;
    if (!texture)
        return;
    set2DTexture(texture, useAlphaChannelOfTexture);
    const SColor colors[4] = {color, color, color, color};
    // The pen position: rectangles 8 and 6 wide starting at 100 cover 100 to 108 and 108 to 114. A
    // skipped index does not move it.
    s32 x = pos.X;
    for (u32 i = 0; i < indices.size(); ++i) {
        // An index naming no rectangle is skipped.
        if (indices[i] < 0 || static_cast<u32>(indices[i]) >= sourceRects.size())
            continue;
        const core::rect<s32>& r = sourceRects[indices[i]];
        // A rectangle with swapped corners ends the whole run, unlike a bad index; what was
        // submitted before it stays.
        if (r.LowerRightCorner.X < r.UpperLeftCorner.X || r.LowerRightCorner.Y < r.UpperLeftCorner.Y)
            break;
        const s32 w = core::abs_(r.getWidth());
        const core::rect<s32> dest(x, pos.Y, x + w, pos.Y + core::abs_(r.getHeight()));
        draw2DRectangle(dest, r, colors, clipRect);
        x += w;
    }
}

// Stretches the source rectangle over the destination, since both go to draw2DRectangle
// independently.
void CCommonGLDriver::draw2DImage(ITexture* texture, const core::rect<s32>& destRect,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                  const SColor* colors, bool useAlphaChannelOfTexture)
{
    if (!texture)
        return;
    set2DTexture(texture, useAlphaChannelOfTexture);
    static const SColor white[4] = {SColor(255, 255, 255, 255), SColor(255, 255, 255, 255),
                                    SColor(255, 255, 255, 255), SColor(255, 255, 255, 255)};
    draw2DRectangle(destRect, sourceRect, colors ? colors : white, clipRect);
}

void CCommonGLDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    // The texture is cleared first because draw2DRectangle uses the source rectangle, empty here,
    // only when the current material has a texture.
    set2DTexture(nullptr, false);
    const SColor colors[4] = {color, color, color, color};
    draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown,
                                      SColor colorRightUp, SColor colorRightDown, const core::rect<s32>* clip)
{
    set2DTexture(nullptr, false);
    // The parameters name right-up before right-down, but the array runs around the quad, so the
    // last two are swapped.
    const SColor colors[4] = {colorLeftUp, colorLeftDown, colorRightDown, colorRightUp};
    draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

// Issues its own GL draw instead of going through drawVertexPrimitiveList, so it must set the 2D
// mode, count the draw, and send matrices and array enables itself.
void CCommonGLDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
    set2DTexture(nullptr, false);
    setRenderStates2DMode();
    ++DrawCalls2D;
    applyMatricesChanges(false);
    // With positions as the sole array, both ends take the colour set by glColor4ub.
    setupArrayEnables(EVC_POSITION);
    glColor4ub(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    const GLfloat p[6] = {static_cast<f32>(start.X), static_cast<f32>(start.Y), 0.f,
                          static_cast<f32>(end.X),   static_cast<f32>(end.Y),   0.f};
    glVertexPointer(3, GL_FLOAT, 0, p);
    glDrawArrays(GL_LINES, 0, 2);
}

} // namespace video
} // namespace zoz
