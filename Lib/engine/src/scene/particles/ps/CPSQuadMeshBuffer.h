/*
 * Presents a single quad through the general mesh buffer interface. Its shape is fixed at four
 * vertices and six indices, so the calls that would append geometry, replace the bounds or mark
 * data as changed do nothing. Vertex data is reached through a description of component arrays,
 * whose pointers lead to members of this object.
 */
#pragma once

#include "IMeshBuffer.h"
#include "S3DVertexComponentArrays.h"

namespace zoz {
namespace ps {

/// The geometry of one particle of a model-based system: a quad of four
/// vertices with texture coordinates, as component arrays.
class CPSQuadMeshBuffer : public scene::IMeshBuffer
{
public:
    CPSQuadMeshBuffer();
    ~CPSQuadMeshBuffer() override;

    /// The material its owner draws with (not owned); null until set.
    void setMaterial(video::SMaterial* material) { Material = material; }

    // Six indices read as separate triangles give the two halves of the quad.
    scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return scene::EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override;
    const video::SMaterial& getMaterial() const override;
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    // Points to the description, not to vertex data; getVertexType tells callers to read it that
    // way.
    const void* getVertices() const override { return &Description; }
    void* getVertices() override { return &Description; }
    u32 getVertexCount() const override { return 4; }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const void* getIndices() const override { return Indices; }
    void* getIndices() override { return Indices; }
    u32 getIndexCount() const override { return 6; }
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    // Ignored along with recalculateBoundingBox, so Box keeps the -1 to 1 cube from the
    // constructor.
    void setBoundingBox(const core::aabbox3d<f32>&) override {}
    void recalculateBoundingBox() override {}
    const core::vector3d<f32>* getPosition(u32) const override { return &Zero; }
    core::vector3d<f32>* getPosition(u32) override { return &Zero; }
    const core::vector3d<f32>* getNormal(u32) const override { return &Zero; }
    core::vector3d<f32>* getNormal(u32) override { return &Zero; }
    const core::vector2d<f32>* getTCoords(u32, u32 = 0) const override { return &TCoords[0]; }
    core::vector2d<f32>* getTCoords(u32, u32 = 0) override { return &TCoords[0]; }
    void append(const void*, u32, const u16*, u32) override {}
    void append(const scene::IMeshBuffer*) override {}
    // Fixed answer: setHardwareMappingHint below cannot change it.
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return scene::EHM_STREAM; }
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return scene::EHM_STREAM; }
    void setHardwareMappingHint(scene::E_HARDWARE_MAPPING, scene::E_BUFFER_TYPE = scene::EBT_VERTEX_AND_INDEX) override
    {
    }
    void setDirty(scene::E_BUFFER_TYPE = scene::EBT_VERTEX_AND_INDEX) override {}
    // Constant, so comparing IDs never reveals that the contents have changed.
    u32 getChangedID_Vertex() const override { return 0; }
    u32 getChangedID_Index() const override { return 0; }

private:
    video::SMaterial* Material;
    video::S3DVertexComponentArrays Description;
    core::vector3d<f32> Zero;
    core::vector2d<f32> TCoords[4];
    video::SColor Color;
    // Allocated in the constructor and released in the destructor.
    u16* Indices;
    core::aabbox3d<f32> Box;
};

} // namespace ps
} // namespace zoz
