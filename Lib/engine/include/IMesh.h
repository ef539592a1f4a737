#pragma once

#include "EMaterialFlags.h"
#include "IReferenceCounted.h"
#include "SMaterial.h"
#include "aabbox3d.h"
#include "zozString.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class IMeshBuffer;

/// A static mesh: a list of mesh buffers and a box.
class IMesh : public virtual IReferenceCounted
{
public:
    virtual u32 getMeshBufferCount() const = 0;
    /// Buffer i; i stays below getMeshBufferCount.
    virtual IMeshBuffer* getMeshBuffer(u32 i) const = 0;
    /// The last buffer whose material equals the given one, or null.
    virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const = 0;
    virtual const core::aabbox3d<f32>& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3d<f32>& box) = 0;
    /// Sets a flag on the material of every buffer.
    virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) = 0;
    /// Free-form text a loader attached to the mesh.
    virtual core::stringc getUserProperty() const { return core::stringc(); }
    virtual ~IMesh() {}
};

} // namespace scene
} // namespace zoz
