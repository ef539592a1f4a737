#pragma once

#include "SColor.h"
#include "matrix4.h"
#include "vector3d.h"

namespace zoz {
namespace video {

enum E_LIGHT_TYPE {
    ELT_POINT = 0,
    ELT_SPOT = 1,
    ELT_DIRECTIONAL = 2,
    ELT_AMBIENT = 3
};

/// A dynamic light as the driver hands it to GL.
struct SLight {
    SColorf AmbientColor{0.f, 0.f, 0.f, 1.f};
    SColorf DiffuseColor{1.f, 1.f, 1.f, 1.f};
    SColorf SpecularColor{1.f, 1.f, 1.f, 1.f};
    /// Constant, linear and quadratic attenuation.
    core::vector3d<f32> Attenuation{1.f, 0.f, 0.f};
    f32 Radius = 100.f;
    /// Spot cut-off angle in degrees.
    f32 OuterCone = 45.f;
    f32 InnerCone = 0.f;
    /// Spot exponent.
    f32 Falloff = 2.f;
    core::CMatrix4<f32> Transform;
    core::vector3d<f32> Position{0.f, 0.f, 0.f};
    core::vector3d<f32> Direction{0.f, 0.f, 1.f};
    E_LIGHT_TYPE Type = ELT_POINT;
    bool CastShadows = true;
};

} // namespace video
} // namespace zoz
