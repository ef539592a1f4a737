#pragma once

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "zozArray.h"

namespace zoz {
namespace scene {

/// A static mesh: a list of buffers (each held with one reference) and a box.
struct SMesh : public IMesh
{
    SMesh() : BoundingBox(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)) {}

    virtual ~SMesh()
    {
        for (u32 i = 0; i < MeshBuffers.size(); ++i)
            MeshBuffers[i]->drop();
    }

    virtual u32 getMeshBufferCount() const { return MeshBuffers.size(); }

    virtual IMeshBuffer* getMeshBuffer(u32 i) const
    {
        return i < MeshBuffers.size() ? MeshBuffers[i] : 0;
    }

    virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const
    {
        for (s32 i = (s32)MeshBuffers.size() - 1; i >= 0; --i)
            if (material == MeshBuffers[i]->getMaterial())
                return MeshBuffers[i];
        return 0;
    }

    virtual const core::aabbox3d<f32>& getBoundingBox() const { return BoundingBox; }
    virtual void setBoundingBox(const core::aabbox3d<f32>& box) { BoundingBox = box; }

    virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
    {
        for (u32 i = 0; i < MeshBuffers.size(); ++i)
            MeshBuffers[i]->getMaterial().setFlag(flag, newvalue);
    }

    virtual core::stringc getUserProperty() const { return UserProperty; }

    /// Grabs the buffer and appends it; null is ignored.
    void addMeshBuffer(IMeshBuffer* buf)
    {
        if (!buf)
            return;
        buf->grab();
        MeshBuffers.push_back(buf);
    }

    /// The union of the buffers' boxes; the zero box without buffers.
    void recalculateBoundingBox()
    {
        if (MeshBuffers.size() == 0) {
            BoundingBox.reset(0.f, 0.f, 0.f);
            return;
        }
        BoundingBox = MeshBuffers[0]->getBoundingBox();
        for (u32 i = 1; i < MeshBuffers.size(); ++i)
            BoundingBox.addInternalBox(MeshBuffers[i]->getBoundingBox());
    }

    core::stringc UserProperty;
    core::array<IMeshBuffer*> MeshBuffers;
    core::aabbox3d<f32> BoundingBox;
};

} // namespace scene
} // namespace zoz
