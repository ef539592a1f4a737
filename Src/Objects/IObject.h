#pragma once

// The base of the small drawable objects that are not actors: chains, silk
// threads, light beams and light spots. An owning actor creates one, gives it
// the video driver, a texture and a material type, feeds it points and calls
// its Render from its own. Each draws straight through the driver in world
// coordinates, with the world transform set to the identity while it draws.

#include "EMaterialTypes.h"
#include "S3DVertex.h"
#include "SMaterial.h"
#include "zozTypes.h"

namespace zoz {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace zoz

class IObject {
public:
    IObject();
    /// Drops the texture from the driver's cache (when there is one), then
    /// the material lets go of its layers.
    virtual ~IObject();
    IObject(const IObject&) = delete;
    IObject& operator=(const IObject&) = delete;

    virtual void Render() = 0;
    /// One frame of the object's own motion, in ms.
    virtual void Update(int ms) = 0;

    /// The texture of that name through the driver on layer 0 of the
    /// material; nothing without a driver.
    void SetTexture(const char* name);
    void SetMaterialType(zoz::video::E_MATERIAL_TYPE type);

    /// Not owned; set by the owner right after construction.
    zoz::video::IVideoDriver* m_pVideoDriver = nullptr;
    zoz::video::SMaterial m_Material;

protected:
    /// Draws a triangle list of standard vertices and 16-bit indices with the
    /// material under an identity world transform, restoring the transform
    /// after; nothing without a driver or triangles.
    void DrawTriangles(const zoz::video::S3DVertex* vertices, int vertexCount, const zoz::u16* indices,
                       int triangleCount);
};
