#pragma once

#include "IMeshBuffer.h"
#include "IVideoDriver.h"
#include "S3DVertexComponentArrays.h"
#include "SMaterial.h"

namespace zoz {
namespace scene {

/// The GL driver's batch: small draws transformed to world space and appended
/// to one interleaved vertex stream and one 16-bit index list, drawn as one
/// triangle list. It also holds the driver's current material.
class CBatchBuffer : public IMeshBuffer {
public:
    explicit CBatchBuffer(video::IVideoDriver* driver);
    /// A snapshot of a batch with storage of exactly the used size.
    explicit CBatchBuffer(const CBatchBuffer* other);
    ~CBatchBuffer() override;

    /// Lays the vertex out for the component mask; returns the mask.
    u32 commitMaterialChanges(u32 mask);
    /// Appends 3 x primitiveCount indices of a strip, fan or list whose
    /// vertices [vertexStart, ...) follow; returns the first index position.
    u32 append(const u16* indices, u32 vertexStart, u32 primitiveCount, E_PRIMITIVE_TYPE type);
    /// Appends the vertices [vertexStart, vertexEnd) transformed by the driver's
    /// world and texture matrices; returns the batch number of the first one.
    u32 append(const video::S3DVertexComponentArrays& arrays, u16 vertexStart, u16 vertexEnd);

    void setVertexBuffer(void* data, u32 size, bool own, bool keepContents);
    void setIndexBuffer(void* data, u32 size, bool own, bool keepContents);
    void getBoundingBox(u32 start, u32 end, core::aabbox3d<f32>& box) const;

    video::SMaterial& getCurrentMaterial() { return Material; }
    u32 getVertexMask() const { return VertexMask; }
    u32 getStride() const { return Stride; }
    u32 getUsedVertexBytes() const { return static_cast<u32>(VertexWrite - VertexStart); }
    u32 getFreeVertexBytes() const { return static_cast<u32>(VertexEnd - VertexWrite); }
    u32 getFreeIndexSlots() const { return static_cast<u32>(IndexEnd - IndexWrite); }
    u32 getVertexBytesCapacity() const { return static_cast<u32>(VertexEnd - VertexStart); }
    u32 getIndexBytesCapacity() const { return static_cast<u32>(IndexEnd - IndexStart) * 2; }
    u8* getVertexStorage() const { return VertexStart; }
    u16* getIndexStorage() const { return IndexStart; }
    /// Drops what the batch holds, keeping its storage.
    void clear();

    // IMeshBuffer
    E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    const void* getVertices() const override { return &Arrays; }
    void* getVertices() override { return &Arrays; }
    u32 getVertexCount() const override { return Stride ? getUsedVertexBytes() / Stride : 0; }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const void* getIndices() const override { return IndexStart; }
    void* getIndices() override { return IndexStart; }
    u32 getIndexCount() const override { return static_cast<u32>(IndexWrite - IndexStart); }
    const core::aabbox3d<f32>& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3d<f32>& box) override { BoundingBox = box; }
    void recalculateBoundingBox() override { getBoundingBox(0, getVertexCount(), BoundingBox); }
    const core::vector3d<f32>* getPosition(u32 i) const override;
    core::vector3d<f32>* getPosition(u32 i) override;
    const core::vector3d<f32>* getNormal(u32 i) const override;
    core::vector3d<f32>* getNormal(u32 i) override;
    const core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) const override;
    core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) override;
    void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices) override;
    void append(const IMeshBuffer* other) override;
    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return EHM_NEVER; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    u32 getChangedID_Vertex() const override { return ChangedID_Vertex; }
    u32 getChangedID_Index() const override { return 0; }

private:
    void applyLayout();

    video::IVideoDriver* Driver;
    video::SMaterial Material;
    video::S3DVertexComponentArrays Arrays;
    u32 VertexMask = video::EVC_POSITION;
    u32 Stride = 12;
    core::aabbox3d<f32> BoundingBox;
    u8* VertexStart = nullptr;
    u8* VertexWrite = nullptr;
    u8* VertexEnd = nullptr;
    u16* IndexStart = nullptr;
    u16* IndexWrite = nullptr;
    u16* IndexEnd = nullptr;
    bool OwnVertices = false;
    bool OwnIndices = false;
    u32 ChangedID_Vertex = 0;
    E_HARDWARE_MAPPING MappingHint = EHM_NEVER;
};

} // namespace scene
} // namespace zoz
