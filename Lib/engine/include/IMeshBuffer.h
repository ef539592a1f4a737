#pragma once

#include "EHardwareBufferFlags.h"
#include "EIndexTypes.h"
#include "EPrimitiveTypes.h"
#include "IDriverBinding.h"
#include "IReferenceCounted.h"
#include "S3DVertex.h"
#include "SMaterial.h"
#include "aabbox3d.h"
#include "vector2d.h"
#include "vector3d.h"

namespace zoz {
namespace scene {

/// The interface of every mesh buffer: one material, vertices and indices.
class IMeshBuffer : public virtual IReferenceCounted {
public:
    IMeshBuffer() : DriverBinding(nullptr) {}

    /// Deletes the driver binding.
    virtual ~IMeshBuffer()
    {
        delete DriverBinding;
        DriverBinding = nullptr;
    }

    /// Tells the driver binding that the buffer goes away.
    void onDelete() override
    {
        if (DriverBinding)
            DriverBinding->onDelete();
    }

    virtual E_PRIMITIVE_TYPE getPrimitiveType() const = 0;
    virtual video::SMaterial& getMaterial() = 0;
    virtual const video::SMaterial& getMaterial() const = 0;
    virtual video::E_VERTEX_TYPE getVertexType() const = 0;
    /// Records of the layout of getVertexType, or an S3DVertexComponentArrays
    /// for the component-array type.
    virtual const void* getVertices() const = 0;
    virtual void* getVertices() = 0;
    virtual u32 getVertexCount() const = 0;
    /// The first vertex the indices refer to.
    virtual u32 getVertexIndexStart() const { return 0; }
    /// One past the last vertex the indices refer to.
    virtual u32 getVertexIndexEnd() const { return getVertexCount(); }
    virtual video::E_INDEX_TYPE getIndexType() const = 0;
    virtual const void* getIndices() const = 0;
    virtual void* getIndices() = 0;
    virtual u32 getIndexCount() const = 0;
    virtual const core::aabbox3d<f32>& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3d<f32>& box) = 0;
    virtual void recalculateBoundingBox() = 0;
    /// Element i of the positions, normals or a texture set; null when the
    /// buffer does not store that component as floats.
    virtual const core::vector3d<f32>* getPosition(u32 i) const = 0;
    virtual core::vector3d<f32>* getPosition(u32 i) = 0;
    virtual const core::vector3d<f32>* getNormal(u32 i) const = 0;
    virtual core::vector3d<f32>* getNormal(u32 i) = 0;
    virtual const core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) const = 0;
    virtual core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) = 0;
    /// Appends vertices (of the buffer's own layout) and 16-bit indices.
    virtual void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices) = 0;
    virtual void append(const IMeshBuffer* other) = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Index() const = 0;
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
    /// Raises the change id of the named data.
    virtual void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
    virtual u32 getChangedID_Vertex() const = 0;
    virtual u32 getChangedID_Index() const = 0;

    /// Filled by the video drivers; owned by the buffer.
    video::IDriverBinding* DriverBinding;
};

} // namespace scene
} // namespace zoz
