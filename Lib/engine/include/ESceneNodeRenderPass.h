#pragma once

namespace zoz {
namespace scene {

/// The render passes of the scene manager, drawn in the order of the values
/// 0, 1, 2, 4, 5, 6.
enum E_SCENE_NODE_RENDER_PASS {
    ESNRP_CAMERA = 0,
    ESNRP_LIGHT = 1,
    ESNRP_SKY_BOX = 2,
    /// Solid or transparent, chosen per registration from the material.
    ESNRP_AUTOMATIC = 3,
    ESNRP_SOLID = 4,
    ESNRP_SHADOW = 5,
    ESNRP_TRANSPARENT = 6,
    /// No pass is being drawn.
    ESNRP_NONE = 7
};

} // namespace scene
} // namespace zoz
