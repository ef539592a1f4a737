#pragma once

#include "zozTypes.h"

namespace zoz {
namespace video {

/// Sphere-map coordinates from normals alone: the eye-space normal's x and y,
/// turned with the screen orientation. M is a column-major 4 x 4 matrix.
void computeSimpleSphereMapTexCoords(const f32* M, u32 start, u32 end, const u8* normals, u32 normalStride,
                                     u8* out, u32 outStride, bool normalize, u32 orientation);

/// The OpenGL sphere-map formula from positions and normals; without a normal
/// matrix M's 3 x 3 part turns the normals (not renormalised).
void computeSphereMapTexCoords(const f32* M, const f32* normalMatrix, u32 start, u32 end, const u8* positions,
                               u32 positionStride, const u8* normals, u32 normalStride, u8* out, u32 outStride,
                               u32 orientation);

} // namespace video
} // namespace zoz
