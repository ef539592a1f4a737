#pragma once

// Stand-in: the line objects (chains, silk, beams) come with their own
// subsystem, whose CObjectSilk takes this file's place. Until then this one
// keeps the operations the spider uses: the driver and texture set by its
// owner, the two ends, and a draw of the thread as two quads between them.

#include "S3DVertex.h"
#include "SMaterial.h"
#include "vector3d.h"
#include "zozTypes.h"

namespace zoz {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace zoz

class CObjectSilk {
public:
    CObjectSilk() = default;
    ~CObjectSilk();
    CObjectSilk(const CObjectSilk&) = delete;
    CObjectSilk& operator=(const CObjectSilk&) = delete;

    /// The texture of that name through the driver on layer 0; nothing without a driver.
    void SetTexture(const char* name);
    /// Keeps the two ends and rebuilds the mesh.
    void SetPosition(const zoz::core::vector3df& a, const zoz::core::vector3df& b);
    /// Draws the thread in world coordinates; nothing without a driver.
    void Render();

    /// Not owned; set by the owner right after construction.
    zoz::video::IVideoDriver* m_pVideoDriver = nullptr;
    zoz::video::SMaterial m_Material;
    zoz::core::vector3df m_vEndA, m_vEndB;
    int m_nWidth = 20;
    zoz::video::S3DVertex m_Vertices[6];
    zoz::u16 m_Indices[12] = {0, 1, 2, 0, 2, 3, 3, 2, 5, 3, 5, 4};
};
