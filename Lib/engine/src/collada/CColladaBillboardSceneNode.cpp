/*
 * Gives a node a rotation that turns it toward the active camera in place of its inherited
 * orientation. Two axes from the billboard record, carried into world space by the parent's
 * rotation, say how the node stands; the camera's position or view matrix says where it is to
 * point. The rotation between the two goes in after the parent's rotation and before the parent's
 * translation. Vectors are rows here, so matrix products read left to right.
 */
#include "CColladaBillboardSceneNode.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "SColladaRecords.h"

#include <cmath>

namespace zoz {
namespace collada {

namespace {

typedef core::CMatrix4<f32> Matrix;

struct V3 {
    f32 x, y, z;
};

V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 neg(V3 a) { return {-a.x, -a.y, -a.z}; }
f32 dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

/// v divided by its length; a zero vector stays zero.
V3 norm(V3 v)
{
    const f32 l = std::sqrt(dot(v, v));
    return l > 0.f ? V3{v.x / l, v.y / l, v.z / l} : v;
}

/// The row vector v times the rotation part of m.
V3 rotate(const f32* v, const Matrix& m)
{
    return {v[0] * m[0] + v[1] * m[4] + v[2] * m[8], v[0] * m[1] + v[1] * m[5] + v[2] * m[9],
            v[0] * m[2] + v[1] * m[6] + v[2] * m[10]};
}

/// A rotation matrix of three rows and no translation.
Matrix rows(V3 r0, V3 r1, V3 r2)
{
    Matrix m(Matrix::EM4CONST_NOTHING);
    f32* o = m.pointer();
    const V3 r[3] = {r0, r1, r2};
    for (int i = 0; i < 3; ++i) {
        o[4 * i] = r[i].x;
        o[4 * i + 1] = r[i].y;
        o[4 * i + 2] = r[i].z;
        o[4 * i + 3] = 0.f;
    }
    o[12] = o[13] = o[14] = 0.f;
    o[15] = 1.f;
    return m;
}

/// a then b for row vectors (p (a b) = (p a) b).
Matrix product(const Matrix& a, const Matrix& b)
{
    Matrix c(Matrix::EM4CONST_NOTHING);
    f32* o = c.pointer();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            o[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
    return c;
}

/// The inverse of a rotation-only matrix, or the matrix itself when it is
/// (nearly) singular.
Matrix inverse3(const Matrix& m)
{
    const f32 a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    const f32 det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (std::fabs(det) <= 0.000001f)
        return m;
    const f32 k = 1.f / det;
    return rows({(e * i - f * h) * k, (c * h - b * i) * k, (b * f - c * e) * k},
                {(f * g - d * i) * k, (a * i - c * g) * k, (c * d - a * f) * k},
                {(d * h - e * g) * k, (b * g - a * h) * k, (a * e - b * d) * k});
}

} // namespace

void CBillboardSceneNode::updateAbsolutePosition(bool recursive)
{
    const SBillboard* params = Node ? Node->Billboard.get() : nullptr;
    scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
    if (params && camera && Parent) {
        Matrix parent = Parent->getAbsoluteTransformation();
        const V3 p = {parent[12], parent[13], parent[14]};
        // The translation is taken out and kept in p; left in, the facing rotation would swing the
        // node around the world's origin.
        parent[12] = parent[13] = parent[14] = 0.f;
        const core::vector3d<f32> cp = camera->getAbsolutePosition();
        const V3 c = {cp.X, cp.Y, cp.Z};
        const Matrix& view = camera->getViewMatrix();
        // The columns of the view matrix's rotation part are the camera's axes in world space,
        // hence the step of 4.
        const V3 right = {view[0], view[4], view[8]};
        const V3 up = {view[1], view[5], view[9]};
        const V3 forward = {view[2], view[6], view[10]};

        const V3 a = norm(rotate(params->FirstAxis, parent));
        const V3 b = norm(rotate(params->SecondAxis, parent));
        // n, d and a form a right-angled frame: first axis (0,0,1) and second axis (0,1,0) give n
        // = (1,0,0) and d = (0,1,0). Parallel axes make n and d zero, and inverse3 then hands its
        // argument back.
        const V3 n = norm(cross(b, a));
        const V3 d = norm(cross(a, n));
        Matrix facing;
        if (params->AxisMode != 2) {
            Matrix frame;
            if (params->TargetMode == 2) {
                frame = rows(right, up, neg(forward));
            } else {
                const V3 t = norm(sub(c, p));
                const V3 r = norm(cross(t, up));
                const V3 u = norm(cross(r, t));
                frame = rows(neg(r), u, t);
            }
            // The inverse takes n, d and a to the unit axes and frame takes those to its rows, so
            // a ends up along t, or along the reversed view direction when TargetMode is 2.
            facing = product(inverse3(rows(n, d, a)), frame);
        } else {
            const V3 t = params->TargetMode == 2 ? neg(forward) : norm(sub(c, p));
            // f and g are what is left of t and a once the part along b is removed, so the angle
            // between them is a turn about b alone.
            const V3 f = norm(cross(cross(b, t), b));
            const V3 g = norm(cross(n, b));
            // Rounding can push the cosine just outside -1..1.
            f32 cosine = dot(g, f);
            cosine = cosine > 1.f ? 1.f : (cosine < -1.f ? -1.f : cosine);
            f32 theta = std::acos(cosine);
            // The rows below turn row vectors the opposite way to theta, hence the minus. With b =
            // (0,1,0), g = (0,0,1) and f = (1,0,0), theta becomes -90 degrees and the third row
            // (1,0,0), which takes g to f.
            if (dot(cross(g, f), b) >= 0.f)
                theta = -theta;
            const f32 s = std::sin(theta / 2.f);
            const f32 X = b.x * s, Y = b.y * s, Z = b.z * s, W = std::cos(theta / 2.f);
            facing = rows({1 - 2 * Y * Y - 2 * Z * Z, 2 * X * Y - 2 * W * Z, 2 * X * Z + 2 * W * Y},
                          {2 * X * Y + 2 * W * Z, 1 - 2 * X * X - 2 * Z * Z, 2 * Y * Z - 2 * W * X},
                          {2 * X * Z - 2 * W * Y, 2 * Y * Z + 2 * W * X, 1 - 2 * X * X - 2 * Y * Y});
        }
        Matrix translate;
        translate[12] = p.x;
        translate[13] = p.y;
        translate[14] = p.z;
        setAbsoluteTransformation(
            product(product(product(getRelativeTransformation(), parent), facing), translate));
    }
    // Children come last because they build on the transformation set above.
    if (recursive)
        for (scene::ISceneNode* child : getChildren())
            child->updateAbsolutePosition(true);
}

} // namespace collada
} // namespace zoz
