#pragma once

// Material flags: each is one bit of the material's flag word.

namespace zoz {
namespace video {

enum E_MATERIAL_FLAG {
    /// Gouraud shading (else flat).
    EMF_GOURAUD_SHADING = 0x1,
    EMF_LIGHTING = 0x2,
    /// Colour material request; the flag-word bit itself is derived (see SMaterial::setFlag).
    EMF_COLOR_MATERIAL = 0x4,
    EMF_NORMALIZE_NORMALS = 0x8,
    EMF_FOG_ENABLE = 0x10,
    EMF_WIREFRAME = 0x20,
    /// Triangle-type primitives are drawn as points.
    EMF_POINTCLOUD = 0x40,
    /// Depth test.
    EMF_ZBUFFER = 0x80,
    /// Depth write.
    EMF_ZWRITE_ENABLE = 0x100,
    EMF_BACK_FACE_CULLING = 0x200,
    EMF_FRONT_FACE_CULLING = 0x400,
    /// 2D drawing uses vertex alpha.
    EMF_2D_USE_VERTEX_ALPHA = 0x800,
    /// 2D drawing uses the texture's alpha channel.
    EMF_2D_USE_TEXTURE_ALPHA = 0x1000
};

} // namespace video
} // namespace zoz
