// The common GL driver: matrices sent lazily, the screen orientation of the
// 2D pass, texture-matrix flips and dynamic lights.

#include "CCommonGLDriver.h"

#include "CBatchBuffer.h"
#include "CCommonGLTextureAccess.h"

#include <cmath>
#include <cstring>

namespace zoz {
namespace video {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Bits of MatrixChanged. The texture bits are 8 << unit, so unit 2 uses 32. EMB_FLUSH_TEXTURES is
// not a pending change: it records that identity texture matrices were loaded for a flush.
enum EMatrixBits : u16 {
    EMB_VIEW = 1,
    EMB_WORLD = 2,
    EMB_PROJECTION = 4,
    EMB_TEXTURES = 0x78,
    EMB_FLUSH_TEXTURES = 0x80
};

bool nearlyIdentity(const f32* m)
{
    for (int i = 0; i < 16; ++i) {
        const f32 x = m[i];
        // Indices 0, 5, 10 and 15 are the diagonal, which must be close to 1; the rest must be
        // close to 0.
        if (i % 5 == 0) {
            if (!(x + 1e-6f >= 1.f && x - 1e-6f <= 1.f))
                return false;
        } else if (std::fabs(x) > 1e-6f) {
            return false;
        }
    }
    return true;
}

// Column-major product a * b, so b acts on a vertex first and a second. Column k, row j is at 4 *
// k + j. out is written while the inputs are still being read, so it must not overlap either of
// them.
void multiply(const f32* a, const f32* b, f32* out)
{
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j) {
            f32 s = 0.f;
            for (int m = 0; m < 4; ++m)
                s += a[4 * m + j] * b[4 * k + m];
            out[4 * k + j] = s;
        }
}

} // namespace

// A state out of range yields the first matrix. The reference points at the stored matrix and so
// follows later setTransform calls.
const core::CMatrix4<f32>& CCommonGLDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
    return Matrices[state < ETS_COUNT ? state : 0];
}

// Stores a matrix and marks it; GL receives it in applyMatricesChanges. View and projection flush
// first, since the collected vertices must be drawn with the old ones. The world matrix needs no
// flush, because those vertices are already in world space.
void CCommonGLDriver::setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat)
{
    switch (state) {
    case ETS_VIEW:
        flush();
        MatrixChanged |= EMB_VIEW;
        Matrices[ETS_VIEW] = mat;
        break;
    case ETS_WORLD:
        Matrices[ETS_WORLD] = mat;
        if (RenderMode != ERM_2D)
            MatrixChanged |= EMB_WORLD;
        break;
    case ETS_PROJECTION:
        flush();
        Matrices[ETS_PROJECTION] = mat;
        MatrixChanged |= EMB_PROJECTION;
        break;
    case ETS_TEXTURE_0:
    case ETS_TEXTURE_1:
    case ETS_TEXTURE_2:
    case ETS_TEXTURE_3: {
        const u32 unit = state - ETS_TEXTURE_0;
        core::CMatrix4<f32>& stored = Matrices[state];
        stored = mat;
        bool identity = mat.getDefinitelyIdentityMatrix();
        if (!identity && nearlyIdentity(mat.pointer())) {
            identity = true;
            // The caller's matrix is known to be the identity from now on too.
            const_cast<core::CMatrix4<f32>&>(mat).setDefinitelyIdentityMatrix(true);
        }
        // With a flipped texture the flag stays off even for an identity matrix. Otherwise
        // applyMatricesChanges would load a plain identity and leave out the flip.
        stored.setDefinitelyIdentityMatrix(identity && !isTextureFlipped(unit));
        MatrixChanged |= static_cast<u16>(8u << unit);
        break;
    }
    default:
        break;
    }
}

// Sends the marked matrices to GL. The modelview part loads without choosing a matrix mode, so
// GL_MODELVIEW must be current on entry; the projection and texture parts switch back to it when
// done.
void CCommonGLDriver::applyMatricesChanges(bool force)
{
    if (Flushing != FlushingAtLastUpdate) {
        // A flush draws world-space vertices with the view alone; after it
        // the world matrix comes back unless it is the identity.
        if (Flushing)
            MatrixChanged |= EMB_VIEW;
        else if (!Matrices[ETS_WORLD].getDefinitelyIdentityMatrix())
            MatrixChanged |= EMB_VIEW | EMB_WORLD;
        FlushingAtLastUpdate = Flushing;
    }
    if (!force && !(MatrixChanged & 0x7F))
        return;

    // Modelview.
    if (force || (MatrixChanged & EMB_VIEW) || ((MatrixChanged & EMB_WORLD) && !Flushing)) {
        core::CMatrix4<f32>& view = Matrices[ETS_VIEW];
        core::CMatrix4<f32>& world = Matrices[ETS_WORLD];
        if (Flushing) {
            glLoadMatrixf(view.pointer());
            view.setDefinitelyIdentityMatrix(false);
        } else if (world.getDefinitelyIdentityMatrix()) {
            // Also when both are identities: the world matrix keeps its flag,
            // so batched vertices are copied as they are.
            glLoadMatrixf(view.pointer());
            view.setDefinitelyIdentityMatrix(false);
        } else if (view.getDefinitelyIdentityMatrix()) {
            glLoadMatrixf(world.pointer());
            world.setDefinitelyIdentityMatrix(false);
        } else {
            f32 mv[16];
            // World is applied to the vertex first, then view.
            multiply(view.pointer(), world.pointer(), mv);
            glLoadMatrixf(mv);
        }
        // Clearing the world bit during a flush loses nothing: leaving the flush marks both again
        // unless the world matrix is the identity, and then the view alone is already the right
        // modelview.
        MatrixChanged &= ~static_cast<u16>(EMB_VIEW | EMB_WORLD);
        // GL transforms a clip plane by the modelview matrix current at the time of the call, so
        // enabled planes are sent again after every load.
        for (u32 i = 0; i < UserClipPlanes.size(); ++i) {
            if (!UserClipPlaneEnabled[i])
                continue;
            const core::plane3d<f32>& p = UserClipPlanes[i];
            const GLfloat eq[4] = {p.Normal.X, p.Normal.Y, p.Normal.Z, p.D};
            glClipPlanef(GL_CLIP_PLANE0 + i, eq);
        }
    }

    // Projection.
    if (force || (MatrixChanged & EMB_PROJECTION)) {
        core::CMatrix4<f32>& proj = Matrices[ETS_PROJECTION];
        // The rotation is written into the stored matrix, so it is done only for a newly set
        // projection. Doing it on force alone would rotate the same matrix twice.
        if (RenderMode == ERM_2D && (MatrixChanged & EMB_PROJECTION) &&
            (OrthoOrientation == EOO_90 || OrthoOrientation == EOO_180 || OrthoOrientation == EOO_270)) {
            const core::dimension2d<s32>& rt = getCurrentRenderTargetSize();
            f32 angle = 0.f;
            f32 tx = 0.f, ty = 0.f;
            switch (OrthoOrientation) {
            case EOO_90:
                angle = static_cast<f32>(-kPi / 2);
                ty = static_cast<f32>(rt.Height);
                break;
            case EOO_180:
                angle = static_cast<f32>(kPi);
                tx = static_cast<f32>(rt.Width);
                ty = static_cast<f32>(rt.Height);
                break;
            default:
                angle = static_cast<f32>(kPi / 2);
                tx = static_cast<f32>(rt.Width);
                break;
            }
            const f32 c = static_cast<f32>(std::cos(static_cast<double>(angle)));
            const f32 s = static_cast<f32>(std::sin(static_cast<double>(angle)));
            // Turns a pixel about the origin, then moves it back onto the target. For EOO_90 on a
            // target 480 high, x becomes y and y becomes 480 - x, so (100, 20) goes to (20, 380).
            // EOO_180 gives width - x and height - y.
            f32 R[16] = {c, s, -0.f, 0.f, -s, c, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, tx, ty, 0.f, 1.f};
            if (proj.getDefinitelyIdentityMatrix()) {
                std::memcpy(proj.pointer(), R, sizeof(R));
            } else {
                f32* P = proj.pointer();
                // Resets the translation to the plain top-left corner, which drops the 0.375 pixel
                // shift and the depth offset set in beginScene2D.
                P[12] = -1.f;
                P[13] = 1.f;
                P[14] = 0.f;
                f32 out[16];
                // P * R rotates in pixels first and projects afterwards.
                multiply(P, R, out);
                std::memcpy(P, out, sizeof(out));
            }
            proj.setDefinitelyIdentityMatrix(false);
        }
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(proj.pointer());
        glMatrixMode(GL_MODELVIEW);
        MatrixChanged &= ~static_cast<u16>(EMB_PROJECTION);
    }

    // Texture matrices.
    if (Flushing) {
        // The identity matrices are loaded once and stay for later flushes until a pass outside a
        // flush clears EMB_FLUSH_TEXTURES. That pass also marks all four units again, so the bits
        // dropped here are recovered.
        if (force || !(MatrixChanged & EMB_FLUSH_TEXTURES)) {
            glMatrixMode(GL_TEXTURE);
            for (u32 i = 0; i < MaxTextureUnits; ++i) {
                selectTextureUnit(i);
                glLoadIdentity();
            }
            MatrixChanged |= EMB_FLUSH_TEXTURES;
            MatrixChanged &= ~static_cast<u16>(EMB_TEXTURES);
            glMatrixMode(GL_MODELVIEW);
        }
    } else {
        if (force || (MatrixChanged & EMB_FLUSH_TEXTURES)) {
            MatrixChanged |= EMB_TEXTURES;
            MatrixChanged &= ~static_cast<u16>(EMB_FLUSH_TEXTURES);
        }
        if (MatrixChanged & EMB_TEXTURES) {
            glMatrixMode(GL_TEXTURE);
            for (u32 i = 0; i < MaxTextureUnits && i < 4; ++i) {
                if (!(MatrixChanged & (8u << i)))
                    continue;
                selectTextureUnit(i);
                const core::CMatrix4<f32>& T = Matrices[ETS_TEXTURE_0 + i];
                if (T.getDefinitelyIdentityMatrix()) {
                    glLoadIdentity();
                } else {
                    f32 C[16];
                    // The flip acts on the coordinates before the texture's own matrix does.
                    if (isTextureFlipped(i))
                        multiply(T.pointer(), TextureFlipMatrix.pointer(), C);
                    else
                        std::memcpy(C, T.pointer(), sizeof(C));
                    // The offset of the 2D matrix is in its third column, which GL would multiply
                    // by the third coordinate, normally 0. It is moved to the fourth: with C[8] =
                    // 0.25, u becomes C[0] * u + C[4] * v + 0.25.
                    const f32 m[16] = {C[0], C[1], 0.f, 0.f, C[4], C[5], 0.f, 0.f,
                                       0.f,  0.f,  1.f, 0.f, C[8], C[9], 0.f, 1.f};
                    glLoadMatrixf(m);
                }
                MatrixChanged &= ~static_cast<u16>(8u << i);
            }
            glMatrixMode(GL_MODELVIEW);
            // Also drops the bits of units beyond MaxTextureUnits, which the loop never reaches.
            MatrixChanged &= ~static_cast<u16>(EMB_TEXTURES);
        }
    }
}

// LastEnabledLight is the index of the last light in use, or -1 for none. With MaxLights at 8, a
// ninth light is ignored without notice.
void CCommonGLDriver::addDynamicLight(const SLight& light)
{
    if (LastEnabledLight == static_cast<s32>(MaxLights) - 1)
        return;
    // GL transforms light positions and spot directions by the modelview matrix current at the
    // call. The world matrix is set to identity and applied first, so world-space values go
    // through the view alone. It stays identity afterwards, so the caller must set its own again
    // before drawing.
    setTransform(ETS_WORLD, core::IdentityMatrix);
    applyMatricesChanges(false);
    ++LastEnabledLight;
    CNullDriver::addDynamicLight(light);
    const GLenum id = GL_LIGHT0 + LastEnabledLight;
    GLfloat v[4];
    switch (light.Type) {
    case ELT_SPOT:
        v[0] = light.Direction.X;
        v[1] = light.Direction.Y;
        v[2] = light.Direction.Z;
        v[3] = 0.f;
        glLightfv(id, GL_SPOT_DIRECTION, v);
        v[0] = light.Position.X;
        v[1] = light.Position.Y;
        v[2] = light.Position.Z;
        // A fourth component of 1 makes this a position; 0, as in the directional case, makes it a
        // direction.
        v[3] = 1.f;
        glLightfv(id, GL_POSITION, v);
        glLightf(id, GL_SPOT_EXPONENT, light.Falloff);
        glLightf(id, GL_SPOT_CUTOFF, light.OuterCone);
        break;
    case ELT_DIRECTIONAL:
        v[0] = light.Direction.X;
        v[1] = light.Direction.Y;
        v[2] = light.Direction.Z;
        v[3] = 0.f;
        glLightfv(id, GL_POSITION, v);
        // A cutoff of 180 means no cone. Both values are reset because a spot light may have used
        // this GL light before.
        glLightf(id, GL_SPOT_EXPONENT, 0.f);
        glLightf(id, GL_SPOT_CUTOFF, 180.f);
        break;
    case ELT_POINT:
        v[0] = light.Position.X;
        v[1] = light.Position.Y;
        v[2] = light.Position.Z;
        v[3] = 1.f;
        glLightfv(id, GL_POSITION, v);
        glLightf(id, GL_SPOT_EXPONENT, 0.f);
        glLightf(id, GL_SPOT_CUTOFF, 180.f);
        break;
    default:
        break;
    }
    auto color = [&](GLenum pname, const SColorf& c) {
        const GLfloat f[4] = {c.r, c.g, c.b, c.a};
        glLightfv(id, pname, f);
    };
    color(GL_DIFFUSE, light.DiffuseColor);
    color(GL_SPECULAR, light.SpecularColor);
    color(GL_AMBIENT, light.AmbientColor);
    // GL divides the light by X + Y * d + Z * d * d at distance d: with 1, 0 and 0.01 it is halved
    // at distance 10. Directional lights are not attenuated.
    glLightf(id, GL_CONSTANT_ATTENUATION, light.Attenuation.X);
    glLightf(id, GL_LINEAR_ATTENUATION, light.Attenuation.Y);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light.Attenuation.Z);
    glEnable(id);
}

// Disables the lights from 0 up to the last one used, and nothing when the index is -1. The next
// added light starts again at GL_LIGHT0.
void CCommonGLDriver::deleteAllDynamicLights()
{
    for (s32 i = 0; i <= LastEnabledLight; ++i)
        glDisable(GL_LIGHT0 + i);
    LastEnabledLight = -1;
    CNullDriver::deleteAllDynamicLights();
}

void CCommonGLDriver::setAmbientLight(const SColorf& color)
{
    AmbientLight = color;
    const GLfloat v[4] = {color.r, color.g, color.b, color.a};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, v);
}

// Combines the stored matrices, so the result is current even if changes have not been sent to GL
// yet. If one of them is flagged as identity, the other is returned without multiplying.
core::CMatrix4<f32> CCommonGLDriver::getModelViewForTexGen() const
{
    const core::CMatrix4<f32>& view = Matrices[ETS_VIEW];
    const core::CMatrix4<f32>& world = Matrices[ETS_WORLD];
    if (view.getDefinitelyIdentityMatrix())
        return world;
    if (world.getDefinitelyIdentityMatrix())
        return view;
    core::CMatrix4<f32> mv(core::CMatrix4<f32>::EM4CONST_NOTHING);
    multiply(view.pointer(), world.pointer(), mv.pointer());
    mv.setDefinitelyIdentityMatrix(false);
    return mv;
}

} // namespace video
} // namespace zoz
