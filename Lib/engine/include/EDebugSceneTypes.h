#pragma once

namespace zoz {
namespace scene {

/// Bits of a node's debug data value; the derived nodes interpret them.
enum E_DEBUG_SCENE_TYPE {
    EDS_OFF = 0,
    EDS_BBOX = 0x01,
    EDS_NORMALS = 0x02,
    EDS_SKELETON = 0x04,
    EDS_MESH_WIRE_OVERLAY = 0x08,
    EDS_HALF_TRANSPARENCY = 0x10,
    EDS_BBOX_BUFFERS = 0x20,
    EDS_FULL = 0xFFFFFFFF
};

} // namespace scene
} // namespace zoz
