#pragma once

namespace zoz {
namespace scene {

/// How a run of indices forms primitives. The primitive count of a draw means:
/// points and point sprites n points; line strip n segments; line loop n
/// indices; lines n lines; strip, fan and triangles n triangles; quad strip
/// and quads n quads; polygon n vertices.
enum E_PRIMITIVE_TYPE {
    EPT_POINTS = 0,
    EPT_LINE_STRIP = 1,
    EPT_LINE_LOOP = 2,
    EPT_LINES = 3,
    EPT_TRIANGLE_STRIP = 4,
    EPT_TRIANGLE_FAN = 5,
    EPT_TRIANGLES = 6,
    EPT_QUAD_STRIP = 7,
    EPT_QUADS = 8,
    EPT_POLYGON = 9,
    EPT_POINT_SPRITES = 10
};

} // namespace scene
} // namespace zoz
