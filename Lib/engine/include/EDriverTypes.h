#pragma once

// Video driver types by number.

namespace zoz {
namespace video {

enum E_DRIVER_TYPE {
    /// Draws nothing.
    EDT_NULL = 0,
    /// The common GL driver base reports this type.
    EDT_COMMON_GL = 8,
    /// Requested at device creation for the OpenGL ES 1.x driver.
    EDT_OGLES1 = 9,
    /// Reported by the OpenGL ES 1.x driver and its textures.
    EDT_OGLES1_DRIVER = 10,
    /// Two desktop drivers that this platform refuses.
    EDT_DIRECT3D8 = 16,
    EDT_DIRECT3D9 = 24,
    EDT_FORCE_32_BIT = 0x7fffffff
};

} // namespace video
} // namespace zoz
