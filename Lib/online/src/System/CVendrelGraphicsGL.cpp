/*
 * Turns canvas calls in landscape pixels into fixed-point OpenGL ES draws. A 2D pass runs from
 * BeginDraw2D, which sets up the matrices, to EndDraw2D, which flushes waiting quads and pops them
 * again. BeginScale, EndScale and the 3D pair close the running pass and open another, so they
 * need one to be open. With batching on, image quads wait in slots while rectangles and lines are
 * drawn at once; the depth they share, raised after each of them, lets the depth test restore the
 * paint order.
 */
#include "CVendrelGraphicsGL.h"

#include "CVendrelImage.h"
#include "VDRServices.h"

#include <cmath>
#include <cstring>

namespace vendrel {

namespace {

constexpr GLfixed kOne = 0x10000;
// Two triangles over the order Corners writes: top left, top right, bottom right, then top left,
// bottom right, bottom left.
const GLushort kQuad[6] = {0, 3, 2, 0, 2, 1};

GLfixed Fixed(int pixels)
{
    // Shifting as unsigned keeps negative pixels well defined: -1 becomes 0xFFFF0000, which is
    // -1.0 in 16.16. Pixels must lie within -32768 to 32767.
    return GLfixed(uint32_t(pixels) << 16);
}

// Maps the low byte to 0..1 in 16.16, so callers shift the wanted channel down first: 255 gives
// 65536 and 51 gives 13107.
GLfixed Channel(uint32_t value)
{
    return GLfixed(float(value & 0xFF) / 255.0f * 65536.0f);
}

// The quad corners (x, y), (x, y + h), (x + w, y + h), (x + w, y).
void Corners(CVendrelGraphicsGL::GLTvec3D* out, int x, int y, int w, int h, GLfixed z)
{
    out[0] = {Fixed(x), Fixed(y), z};
    out[1] = {Fixed(x), Fixed(y + h), z};
    out[2] = {Fixed(x + w), Fixed(y + h), z};
    out[3] = {Fixed(x + w), Fixed(y), z};
}

// Per transform and corner: bit 1 takes u1 (else u0), bit 2 takes vB (else vT).
const uint8_t kCornerCoords[8][4] = {
    {0, 2, 3, 1}, {2, 0, 1, 3}, {1, 3, 2, 0}, {3, 1, 0, 2},
    {3, 2, 0, 1}, {1, 0, 2, 3}, {2, 3, 1, 0}, {0, 1, 3, 2},
};

} // namespace

CVendrelGraphicsGL::CVendrelGraphicsGL() : m_regionCount(0), m_depth(0), m_bBatch(false)
{
    ResetRegions();
}

CVendrelGraphicsGL::~CVendrelGraphicsGL() {}

void CVendrelGraphicsGL::SetClip(int x, int y, int w, int h)
{
    // The edges are kept as 16-bit values with right and bottom exclusive: (10, 20, 100, 50) is
    // stored as 10, 20, 110, 70. A negative width puts right before left, and FillRect then draws
    // nothing.
    m_clip[0] = int16_t(x);
    m_clip[1] = int16_t(y);
    m_clip[2] = int16_t(x + w);
    m_clip[3] = int16_t(y + h);
}

void CVendrelGraphicsGL::ResetClip()
{
    SetClip(0, 0, 480, 320);
}

unsigned CVendrelGraphicsGL::ToNativeColor(unsigned)
{
    return 0;
}

unsigned CVendrelGraphicsGL::ToRGB24Color(unsigned)
{
    return 0;
}

void CVendrelGraphicsGL::SetPixel(int, int, unsigned) {}
void CVendrelGraphicsGL::DrawArc(int, int, int, int) {}
void CVendrelGraphicsGL::DrawCircle(int, int, int) {}
void CVendrelGraphicsGL::FillCircle(int, int, int) {}
void CVendrelGraphicsGL::FillHLineT(int, int, int, int, CVendrelImage*, void*, int, int, unsigned) {}

void CVendrelGraphicsGL::ApplyColor(uint32_t color)
{
    // GL takes red, green, blue, alpha while the word is ARGB, so alpha, the top byte, goes last.
    glColor4x(Channel(color >> 16), Channel(color >> 8), Channel(color), Channel(color >> 24));
}

void CVendrelGraphicsGL::DrawRegion_NoClip_NoTranslat(CVendrelImage* image, int sx, int sy, int w, int h,
                                                      int transform, int x, int y, unsigned)
{
    if (!image || transform < 0 || transform > 7 || image->m_width == 0 || image->m_height == 0)
        return;
    const float W = image->m_width, H = image->m_height;
    const GLfixed u[2] = {GLfixed(float(sx) / W * 65536.0f), GLfixed(float(sx + w) / W * 65536.0f)};
    // v runs upwards, so the first image row sits at v = 1. For H = 64, sy = 16, h = 16 the top
    // edge is 48/64 (49152) and the bottom edge 32/64 (32768).
    const GLfixed v[2] = {GLfixed(float(H - sy) / H * 65536.0f), GLfixed(float(H - sy - h) / H * 65536.0f)};
    GLTvertexUV coords[4];
    for (int i = 0; i < 4; ++i) {
        const uint8_t pick = kCornerCoords[transform][i];
        coords[i] = {u[pick & 1], v[(pick >> 1) & 1]};
    }
    GLTvec3D corners[4];
    Corners(corners, x, y, w, h, m_depth);

    // This overwrites the canvas colour itself, so later rectangles and lines are white too until
    // the caller sets m_color again.
    if (!m_bTint)
        m_color = 0xFFFFFFFFu;
    // The quad is queued with the present depth in its corners, and the next draw lies 1/256
    // nearer. The reflection belongs to the immediate path below and is not queued.
    if (m_bBatch) {
        m_depth += 256;
        AddRegion(int(image->m_texture), int(m_color), corners, coords);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, image->m_texture);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The arrays are locals, which is enough here because glDrawElements reads client arrays
    // before it returns.
    glVertexPointer(3, GL_FIXED, 0, corners);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FIXED, 0, coords);
    ApplyColor(m_color);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuad);
    if (m_bReflection) {
        // Corners 0 and 3 carry the upper texture edge and now lie lowest, so the same coordinates
        // give an upside-down copy, half as high, that touches the image's bottom edge.
        GLTvec3D below[4] = {
            {Fixed(x), Fixed(y + h + h / 2), m_depth},
            {Fixed(x), Fixed(y + h), m_depth},
            {Fixed(x + w), Fixed(y + h), m_depth},
            {Fixed(x + w), Fixed(y + h + h / 2), m_depth},
        };
        glVertexPointer(3, GL_FIXED, 0, below);
        // The reflection keeps the colour but a quarter of the alpha: 255 becomes 63.
        ApplyColor((m_color & 0x00FFFFFFu) | (((m_color >> 24) / 4) << 24));
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuad);
    }
    glColor4x(kOne, kOne, kOne, kOne);
}

void CVendrelGraphicsGL::FillRect(int x, int y, int w, int h)
{
    const int L = m_clip[0], T = m_clip[1], R = m_clip[2], B = m_clip[3];
    // Cutting the left side must shrink w by the same amount as x moves, or the right edge would
    // shift: x = -10, w = 30 against L = 0 becomes x = 0, w = 20.
    if (x < L) {
        w -= L - x;
        x = L;
    }
    if (w <= 0)
        return;
    if (x + w > R)
        w = R - x;
    if (w <= 0)
        return;
    if (y < T) {
        h -= T - y;
        y = T;
    }
    if (h <= 0)
        return;
    if (y + h > B)
        h = B - y;
    if (h <= 0)
        return;
    GLTvec3D corners[4];
    Corners(corners, x, y, w, h, m_depth);
    // Rectangles are drawn at once even while batching, so they take a depth step of their own;
    // quads queued earlier but drawn later then fail the depth test behind them.
    if (m_bBatch)
        m_depth += 256;
    glPushMatrix();
    glTranslatex(0, 0, 0);
    glScalex(kOne, kOne, kOne);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The coordinate array is switched off because its pointer may still refer to an earlier
    // draw's local array.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, corners);
    ApplyColor(m_color);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuad);
    glColor4x(kOne, kOne, kOne, kOne);
    glPopMatrix();
}

void CVendrelGraphicsGL::DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2)
{
    // Half a pixel (0x8000) is added so that the ends lie on pixel centres: 10 becomes 10.5.
    const GLfixed ends[6] = {
        Fixed(x1) + 0x8000, Fixed(y1) + 0x8000, m_depth, Fixed(x2) + 0x8000, Fixed(y2) + 0x8000, m_depth,
    };
    if (m_bBatch)
        m_depth += 256;
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, ends);
    ApplyColor(m_color);
    glDrawArrays(GL_LINES, 0, 2);
    glColor4x(kOne, kOne, kOne, kOne);
    glPopMatrix();
}

void CVendrelGraphicsGL::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // GL rasterises the triangle itself, so the span rows of the base class play no part. Corners
    // have two components, which puts them at z = 0.
    const GLfixed corners[6] = {Fixed(x1), Fixed(y1), Fixed(x2), Fixed(y2), Fixed(x3), Fixed(y3)};
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FIXED, 0, corners);
    ApplyColor(m_color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glColor4x(kOne, kOne, kOne, kOne);
    glPopMatrix();
}

void CVendrelGraphicsGL::BeginDraw2D(int w, int h)
{
    m_depth = 0;
    // Quads still waiting are dropped here, not drawn, so a running pass has to be closed with
    // EndDraw2D first.
    m_regionCount = 0;
    // The batch flag is read for the depth test here, so a change through EnableBatch reaches the
    // test at the next pass.
    if (m_bBatch)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    m_color = 0xFFFFFFFFu;
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    // EndDraw2D pops this matrix and the modelview one below. Passes must be paired, as GL ES
    // guarantees a projection stack of just two entries.
    glPushMatrix();
    glLoadIdentity();
    if (vdr_isLandscapeRight)
        glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
    glViewport(0, 0, w, h);
    // With near -100 and far 100 a larger z is nearer to the viewer, so the rising m_depth puts
    // later draws in front. The range from 0 to 100 holds 25600 steps of 256.
    glOrthox(0, Fixed(w), Fixed(h), 0, Fixed(-100), Fixed(100));

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glColor4x(kOne, kOne, kOne, kOne);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLoadIdentity();
    // Together with the quarter turn this maps canvas (x, y) to surface (w - y, x): with w = 320,
    // (0, 0) lands at (320, 0) and (480, 320) at (0, 480).
    glTranslatex(Fixed(w), 0, 0);
    glRotatex(Fixed(90), 0, 0, kOne);
}

void CVendrelGraphicsGL::EndDraw2D()
{
    // The flush comes before the pops because queued corners are still in canvas pixels and need
    // the matrices of this pass. Projection mode stays current afterwards.
    RenderRegions();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

void CVendrelGraphicsGL::ScaleClip(float tx, float ty, float sx, float sy)
{
    SaveClip();
    const float L = m_clip[0], T = m_clip[1], R = m_clip[2], B = m_clip[3];
    // Restates the clip in scaled coordinates, the ones later draws are given in. With tx = -240
    // and sx = 2, a clip of 0..480 becomes 120..360. The factors must not be zero.
    SetClip(int((L - tx) / sx), int((T - ty) / sy), int((R - L) / sx), int((B - T) / sy));
}

void CVendrelGraphicsGL::BeginScale(float sx, float sy, int cx, int cy)
{
    // Queued quads take the matrix in force at the flush, so those painted before the scale are
    // drawn first and a new pass starts. It also resets m_color to white.
    EndDraw2D();
    BeginDraw2D(320, 480);
    // This offset keeps (cx, cy) in place: for cx = 240 and sx = 2 it is -240, and 240 * 2 - 240
    // is 240 again.
    const int tx = int(float(cx) * (1.0f - sx));
    const int ty = int(float(cy) * (1.0f - sy));
    glTranslatef(float(tx), float(ty), 0.0f);
    glScalef(sx, sy, 1.0f);
    ScaleClip(float(tx), float(ty), sx, sy);
}

void CVendrelGraphicsGL::EndScale()
{
    EndDraw2D();
    BeginDraw2D(320, 480);
    glScalef(1.0f, 1.0f, 1.0f);
    // Brings back the clip that ScaleClip saved in BeginScale.
    LoadClip();
}

void CVendrelGraphicsGL::BeginScaleIn3D(float sx, float sy, int cx, int cy)
{
    // Factors and offsets are kept because this scale joins the current matrix without a push;
    // EndScaleIn3D undoes it by inverses in reverse order, so neither factor may be zero.
    m_scaleX = sx;
    m_scaleY = sy;
    m_scaleOffsetX = float(cx) * (1.0f - sx);
    m_scaleOffsetY = float(cy) * (1.0f - sy);
    glTranslatef(m_scaleOffsetX, m_scaleOffsetY, 0.0f);
    glScalef(sx, sy, 1.0f);
    ScaleClip(m_scaleOffsetX, m_scaleOffsetY, sx, sy);
}

void CVendrelGraphicsGL::EndScaleIn3D()
{
    glScalef(1.0f / m_scaleX, 1.0f / m_scaleY, 1.0f);
    glTranslatef(-m_scaleOffsetX, -m_scaleOffsetY, 0.0f);
    LoadClip();
}

void CVendrelGraphicsGL::EnableBatch(bool on)
{
    m_bBatch = on;
}

void CVendrelGraphicsGL::BeginDraw3D()
{
    EndDraw2D();
    // Batching stays off after EndDraw3D; a caller that wants it back must enable it again.
    EnableBatch(false);
    glDisable(GL_DEPTH_TEST);
    // The cotangent of half a 60 degree view angle, about 1.732. Dividing by 320/480 for x allows
    // for the portrait surface.
    const float f = 1.0f / tanf(0.5235988f);
    GLfloat perspective[16] = {};
    perspective[0] = f / 0.6666667f;
    perspective[5] = f;
    // Clip z and w both become -z, so depth is the same for all points and cannot order them;
    // paint order decides, with the depth test off.
    perspective[10] = -1.0f;
    perspective[11] = -1.0f;
    perspective[14] = -0.0f;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMultMatrixf(perspective);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(vdr_isLandscapeRight ? 90.0f : -90.0f, 0.0f, 0.0f, 1.0f);
    // Turns y downwards, as on the canvas, and makes positive z lead away from the viewer.
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
}

void CVendrelGraphicsGL::EndDraw3D()
{
    // Pops the two matrices BeginDraw3D pushed, then a fresh 2D pass takes over from the one that
    // call closed.
    EndDraw2D();
    BeginDraw2D(320, 480);
}

void CVendrelGraphicsGL::BeginRotate(float degrees, int cx, int cy)
{
    glPushMatrix();
    // GL applies these to a point in reverse: the pivot moves to the origin, the turn happens, and
    // the pivot moves back.
    glTranslatef(float(cx), float(cy), 0.0f);
    glRotatef(degrees, 0.0f, 0.0f, 1.0f);
    glTranslatef(float(-cx), float(-cy), 0.0f);
}

void CVendrelGraphicsGL::EndRotate()
{
    glPopMatrix();
}

void CVendrelGraphicsGL::AddRegion(int texture, int color, GLTvec3D* corners, GLTvertexUV* coords)
{
    Region* slot = nullptr;
    for (int i = 0; i < m_regionCount; ++i) {
        // Textures are compared in their stored 16-bit form; RenderRegions widens them through
        // uint16_t, so 40000, held as -25536, comes back as 40000.
        if (m_regions[i].texture == int16_t(texture) && m_regions[i].color == uint32_t(color)) {
            slot = &m_regions[i];
            break;
        }
    }
    // A full batch is drawn before it takes more: the depth keeps rising, so
    // the painter's order holds across the flush.
    if ((!slot && m_regionCount == kRegionSlots) || (slot && slot->quadCount == kQuadsPerSlot)) {
        RenderRegions();
        // The flush set m_regionCount to 0, so the slot found before is no longer part of the
        // batch.
        slot = nullptr;
    }
    if (!slot) {
        slot = &m_regions[m_regionCount++];
        slot->texture = int16_t(texture);
        slot->color = uint32_t(color);
        slot->quadCount = 0;
    }
    const int at = slot->quadCount * 4;
    // Copied because the caller's arrays are locals that are gone by the time of the flush.
    std::memcpy(&slot->vertices[at], corners, sizeof(GLTvec3D) * 4);
    std::memcpy(&slot->coords[at], coords, sizeof(GLTvertexUV) * 4);
    ++slot->quadCount;
}

void CVendrelGraphicsGL::RenderRegions()
{
    // Slots are drawn in order of first use, not of painting; the depth in the corners settles
    // which quad is in front.
    for (int i = 0; i < m_regionCount; ++i) {
        const Region& slot = m_regions[i];
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, GLuint(uint16_t(slot.texture)));
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FIXED, 0, slot.vertices);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FIXED, 0, slot.coords);
        ApplyColor(slot.color);
        glDrawElements(GL_TRIANGLES, 6 * slot.quadCount, GL_UNSIGNED_SHORT, m_quadIndices);
        glColor4x(kOne, kOne, kOne, kOne);
    }
    // Drawn slots are emptied so that a later end of pass does not draw them again.
    m_regionCount = 0;
}

// Builds the index list shared by all slots, the kQuad pattern moved on by 4 per quad: quad 1 gets
// 4, 7, 6, 4, 6, 5. The highest index is 2047, well within 16 bits.
void CVendrelGraphicsGL::ResetRegions()
{
    m_regionCount = 0;
    for (int q = 0; q < kQuadsPerSlot; ++q) {
        uint16_t* index = &m_quadIndices[q * 6];
        const uint16_t base = uint16_t(q * 4);
        index[0] = base;
        index[1] = uint16_t(base + 3);
        index[2] = uint16_t(base + 2);
        index[3] = base;
        index[4] = uint16_t(base + 2);
        index[5] = uint16_t(base + 1);
    }
}

} // namespace vendrel
