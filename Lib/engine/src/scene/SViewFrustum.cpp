/*
 * Keeps the derived matrices of a view frustum in step with the view, projection and world
 * matrices, and finds the point where three of its planes meet.
 */
#include "SViewFrustum.h"

#include "SceneMath.h"

#include <math.h>

namespace zoz {
namespace scene {

// The caller stores the changed matrix first and then names it here. The world branch reads the
// view-projection product, so after a camera change ETS_VIEW has to come before ETS_WORLD.
void SViewFrustum::setTransformState(u32 state)
{
    if (state == ETS_VIEW) {
        Matrices[ETS_VIEW_PROJECTION] = math::multiply(Matrices[ETS_PROJECTION], Matrices[ETS_VIEW]);
        Matrices[ETS_VIEW_INVERSE] = Matrices[ETS_VIEW];
        // An identity matrix is its own inverse, so the copy above is already right.
        if (!math::isIdentityFlagged(Matrices[ETS_VIEW])) {
            core::CMatrix4<f32> inverse;
            if (Matrices[ETS_VIEW].getInverse(inverse))
                Matrices[ETS_VIEW_INVERSE] = inverse;
        }
    } else if (state == ETS_WORLD) {
        if (math::isIdentityFlagged(Matrices[ETS_VIEW_PROJECTION]))
            Matrices[ETS_WORLD_VIEW_PROJECTION] = Matrices[ETS_WORLD];
        else if (math::isIdentityFlagged(Matrices[ETS_WORLD]))
            Matrices[ETS_WORLD_VIEW_PROJECTION] = Matrices[ETS_VIEW_PROJECTION];
        else
            Matrices[ETS_WORLD_VIEW_PROJECTION] =
                math::multiply(Matrices[ETS_VIEW_PROJECTION], Matrices[ETS_WORLD]);
    }
}

core::vector3d<f32> SViewFrustum::getIntersection(u32 a, u32 b, u32 c) const
{
    const core::plane3d<f32>& pa = planes[a];
    const core::plane3d<f32>& pb = planes[b];
    const core::plane3d<f32>& pc = planes[c];

    // The line where the first two planes meet.
    const f64 fn00 = pa.Normal.getLength();
    const f64 fn01 = pa.Normal.dotProduct(pb.Normal);
    const f64 fn11 = pb.Normal.getLength();
    // With unit normals this is one minus the squared cosine between them: perpendicular planes
    // give 1, parallel ones 0, where no single line exists.
    const f64 det = fn00 * fn11 - fn01 * fn01;
    if (fabs(det) < 1e-8)
        return core::vector3d<f32>(0, 0, 0);
    const f64 invdet = 1.0 / det;
    const f64 fc0 = (fn11 * -pa.D + fn01 * pb.D) * invdet;
    const f64 fc1 = (fn00 * -pb.D + fn01 * pa.D) * invdet;
    const core::vector3d<f32> lineVect = math::cross(pa.Normal, pb.Normal);
    const core::vector3d<f32> linePoint = pa.Normal * (f32)fc0 + pb.Normal * (f32)fc1;

    // Where that line meets the third plane.
    const f32 t2 = pc.Normal.dotProduct(lineVect);
    if (t2 == 0.f)
        return core::vector3d<f32>(0, 0, 0);
    const f32 t = -(pc.Normal.dotProduct(linePoint) + pc.D) / t2;
    return linePoint + lineVect * t;
}

} // namespace scene
} // namespace zoz
