#pragma once

#include "EHardwareBufferFlags.h"
#include "IReferenceCounted.h"
#include "S3DVertex.h"

namespace zoz {
namespace scene {

/// Counted vertex storage whose vertex type is chosen at run time.
class IVertexBuffer : public virtual IReferenceCounted
{
public:
    virtual void* getData() = 0;
    virtual video::E_VERTEX_TYPE getType() const = 0;
    /// Converts the stored vertices to another type.
    virtual void setType(video::E_VERTEX_TYPE vertexType) = 0;
    virtual u32 stride() const = 0;
    virtual u32 size() const = 0;
    /// Appends a whole vertex of the buffer's own type, given through its
    /// leading standard part.
    virtual void push_back(const video::S3DVertex& element) = 0;
    virtual video::S3DVertex& operator[](const u32 index) const = 0;
    virtual video::S3DVertex& getLast() = 0;
    virtual void set_used(u32 usedNow) = 0;
    virtual void reallocate(u32 new_size) = 0;
    virtual u32 allocated_size() const = 0;
    virtual video::S3DVertex* pointer() = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint() const = 0;
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint) = 0;
    virtual void setDirty() = 0;
    virtual u32 getChangedID() const = 0;
};

} // namespace scene
} // namespace zoz
