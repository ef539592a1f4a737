#pragma once

#include "IReferenceCounted.h"
#include "S3DVertex.h"
#include "zozTypes.h"

namespace zoz {
namespace video {

class IMaterialRendererServices;
class SMaterial;

/// Puts the pipeline into the state that one material type needs.
class IMaterialRenderer : public virtual IReferenceCounted {
public:
    /// Called when a material of this renderer's type becomes current.
    virtual void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                               bool resetAllRenderstates, IMaterialRendererServices* services)
    {
    }
    /// Called before each draw; false stops the draw.
    virtual bool onRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) { return true; }
    /// Takes back what onSetMaterial changed that the next renderer does not set.
    virtual void onUnsetMaterial() {}
    /// True when materials of this type are drawn in the transparent pass.
    virtual bool isTransparent() const { return false; }
    /// The vertex components the renderer reads (E_VERTEX_COMPONENT bits).
    virtual u32 getVertexAttributeMask() const = 0;
    virtual s32 getRenderCapability() const { return 0; }
};

} // namespace video
} // namespace zoz
