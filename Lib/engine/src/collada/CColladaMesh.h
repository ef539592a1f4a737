/*
 * Gives a drawing node one way to walk Collada meshes: for each buffer it asks the mesh to
 * prepare, draws, then lets it release. IColladaMesh carries that protocol along with the material
 * records, and CColladaMesh fills it in for geometry that does not deform. The buffer classes
 * describe vertices as component arrays and differ in what they own. CColladaMeshBuffer reads a
 * file record, CColladaMeshBufferRef points at memory lent by its maker, and CMeshBufferProxy puts
 * its own arrays in front of another buffer. Lent memory is not freed here, so its owner has to
 * outlive the buffer.
 */
#pragma once

// Collada meshes. Static geometry is drawn straight from the loaded file:
// each buffer describes the file's vertex memory through component arrays
// and nothing is copied.

#include "CColladaDatabase.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "S3DVertexComponentArrays.h"
#include "zozArray.h"

#include <vector>

namespace zoz {
namespace video {
class IVideoDriver;
}
namespace collada {
// collada::SMaterial is a record in a loaded file, while video::SMaterial is the engine material a
// buffer draws with. The two share a name, so keep the namespace in signatures that mix them.
struct SMaterial;
struct SMesh;
struct SMeshBuffer;
} // namespace collada

namespace scene {

/// The engine primitive of each primitive kind of a buffer record.
extern const E_PRIMITIVE_TYPE _PrimitiveMap[5];

/// Every Collada mesh, with one material record per buffer and the steps
/// through which deforming meshes prepare a buffer before it is drawn.
class IColladaMesh : public IMesh, public collada::IObject {
public:
    enum E_TYPE { STATIC = 0, MORPHING = 1, SKINNED = 2, MODULAR_SKINNED = 3 };

    // Materials starts empty, so getMaterialRecord gives null until setMaterial is called.
    // ProcessBufferHeld starts at 0, which makes the first draw go through step 1 of the prepare
    // call.
    explicit IColladaMesh(const collada::CColladaDatabase& database) : collada::IObject(database), ProcessBufferHeld(0) {}

    core::stringc getUserProperty() const override { return core::stringc(); }
    virtual E_TYPE getType() const = 0;
    // Called from the scene node's OnAnimate. A mesh with nothing that moves keeps this empty
    // body.
    virtual void onAnimate(u32 timeMs) { (void)timeMs; }
    /// Step 0 registering, 1 drawing: 16 draw as is, 4 draw then release,
    /// 5 not drawn (box may be stale), anything else not drawn.
    virtual s32 onPrepareBufferForRendering(s32 step, video::IVideoDriver* driver, u32 buffer)
    {
        (void)step;
        (void)driver;
        (void)buffer;
        // Bit 4 is clear in this answer (16 & 4 is 0), so the drawing node does not call
        // releaseProcessBuffer for a mesh that keeps this default.
        return 16;
    }
    // Counterpart of a step 1 prepare whose answer had bit 4 set. The default prepare takes no
    // memory, so there is nothing to give back here.
    virtual void releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer)
    {
        (void)driver;
        (void)buffer;
    }

    /// The material record of buffer i (null until an instance binds one)
    /// and the handle of the file it lies in.
    const collada::SMaterial* getMaterialRecord(u32 i) const { return i < Materials.size() ? Materials[i] : nullptr; }
    // Whoever builds the material needs this handle, because the record has to go through the
    // factory of the file it lies in.
    const collada::CColladaDatabase* getMaterialDatabase(u32 i) const;
    /// Binds buffer i's material; a record of another file keeps that file
    /// loaded for as long as the mesh lives.
    void setMaterial(u32 i, const collada::SMaterial* record, const collada::CColladaDatabase& database);

    // Entry i belongs to buffer i. The pointers lead into file memory and are not owned, so clear
    // or refill this list together with MaterialDatabases.
    core::array<const collada::SMaterial*> Materials;
    // Nonzero while vertex memory taken during a prepare call is still in use. It is one flag for
    // the whole mesh, not one per buffer. While it is set, the scene node's render skips both the
    // step 1 prepare and the release.
    u8 ProcessBufferHeld;

protected:
    // Handles that keep the files behind Materials loaded. A default-built handle can fill the
    // place of a buffer that has no database.
    std::vector<collada::CColladaDatabase> MaterialDatabases;
};

/// A buffer over a buffer record of a loaded file.
class CColladaMeshBuffer : public IMeshBuffer {
public:
    // Both records are kept as pointers into the loaded file, so that file must stay loaded while
    // the buffer lives.
    CColladaMeshBuffer(const collada::SMeshBuffer* buffer, const collada::SMesh* mesh);
    ~CColladaMeshBuffer() override;

    E_PRIMITIVE_TYPE getPrimitiveType() const override;
    // The buffer's own engine material. The scene node falls back on it when no Collada material
    // is bound or when its materials are read-only.
    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    // Returns the address of the array description, not of vertex data. Callers cast it to
    // S3DVertexComponentArrays and follow the pointer and stride of each stream.
    const void* getVertices() const override { return &Arrays; }
    void* getVertices() override { return &Arrays; }
    u32 getVertexCount() const override;
    u32 getVertexIndexStart() const override;
    u32 getVertexIndexEnd() const override;
    // A 16-bit index reaches vertices 0 to 65535.
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const void* getIndices() const override;
    void* getIndices() override;
    u32 getIndexCount() const override;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    // The box cannot be changed through the buffer; this setter and the recalculation below do
    // nothing.
    void setBoundingBox(const core::aabbox3d<f32>&) override {}
    void recalculateBoundingBox() override {}
    const core::vector3d<f32>* getPosition(u32 i) const override;
    core::vector3d<f32>* getPosition(u32 i) override;
    const core::vector3d<f32>* getNormal(u32 i) const override;
    core::vector3d<f32>* getNormal(u32 i) override;
    const core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) const override;
    core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) override;
    // Both forms of append do nothing: the vertices lie in the file's memory, which cannot grow.
    void append(const void*, u32, const u16*, u32) override {}
    void append(const IMeshBuffer*) override {}
    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return HintVertex; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return HintIndex; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    u32 getChangedID_Vertex() const override { return ChangedVertex; }
    u32 getChangedID_Index() const override { return ChangedIndex; }

    /// 1 while registered for drawing this frame.
    u8 Rendering;

private:
    video::SMaterial Material;
    // Held by value, so the address given out by getVertices stays good for as long as the buffer
    // does.
    video::S3DVertexComponentArrays Arrays;
    const collada::SMeshBuffer* Buffer;
    const collada::SMesh* Mesh;
    // Ids and hints are kept apart for vertices and indices, so one side can change without
    // touching the other.
    u32 ChangedVertex, ChangedIndex;
    E_HARDWARE_MAPPING HintVertex, HintIndex;
};

/// The static mesh of a geometry record.
class CColladaMesh : public IColladaMesh {
public:
    CColladaMesh(const collada::CColladaDatabase& database, const collada::SGeometry* geometry);
    ~CColladaMesh() override;

    u32 getMeshBufferCount() const override { return Buffers.size(); }
    // The range check matters to the scene node: render data of 0 decodes to buffer 0xFFFFFFFF,
    // which yields null here and is skipped.
    IMeshBuffer* getMeshBuffer(u32 i) const override { return i < Buffers.size() ? Buffers[i] : nullptr; }
    // Lookup by material is not offered; the answer is null whatever is passed.
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    // Unlike the box of a buffer, the mesh's box is its own copy and can be replaced.
    void setBoundingBox(const core::aabbox3d<f32>& box) override { Box = box; }
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
    E_TYPE getType() const override { return STATIC; }
    const collada::SGeometry* getGeometry() const { return Geometry; }

private:
    const collada::SGeometry* Geometry;
    core::aabbox3d<f32> Box;
    core::array<IMeshBuffer*> Buffers;
};

/// A buffer over borrowed material, arrays, vertex range and indices, which
/// can be pointed elsewhere.
class CColladaMeshBufferRef : public IMeshBuffer {
public:
    // Material and box are kept by address and must outlive this buffer, and so must the indices.
    // The arrays description is copied, but the streams it points at are not.
    CColladaMeshBufferRef(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays, u32 first,
                          u32 end, u16* indices, u32 indexCount, const core::aabbox3d<f32>& box);

    void setReferences(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays, u32 first,
                       u32 end, u16* indices, u32 indexCount, const core::aabbox3d<f32>& box);

    // Fixed to triangles, so the borrowed indices have to form a triangle list.
    E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override { return *Material; }
    const video::SMaterial& getMaterial() const override { return *Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    // Writing through this pointer redirects the streams of this buffer alone. The modular mesh
    // relies on that to clear positions and normals after a draw.
    const void* getVertices() const override { return &Arrays; }
    void* getVertices() override { return &Arrays; }
    // End is one past the last vertex: First 0 and End 300 give 300 vertices.
    u32 getVertexCount() const override { return End - First; }
    u32 getVertexIndexStart() const override { return First; }
    u32 getVertexIndexEnd() const override { return End; }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const void* getIndices() const override { return Indices; }
    void* getIndices() override { return Indices; }
    u32 getIndexCount() const override { return IndexCount; }
    const core::aabbox3d<f32>& getBoundingBox() const override { return *Box; }
    // The box belongs to the lender, so changes are made there and show up here through the
    // pointer.
    void setBoundingBox(const core::aabbox3d<f32>&) override {}
    void recalculateBoundingBox() override {}
    const core::vector3d<f32>* getPosition(u32 i) const override;
    core::vector3d<f32>* getPosition(u32 i) override;
    const core::vector3d<f32>* getNormal(u32 i) const override;
    core::vector3d<f32>* getNormal(u32 i) override;
    const core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) const override;
    core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) override;
    void append(const void*, u32, const u16*, u32) override {}
    void append(const IMeshBuffer*) override {}
    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return HintVertex; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return HintIndex; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    u32 getChangedID_Vertex() const override { return ChangedVertex; }
    u32 getChangedID_Index() const override { return ChangedIndex; }

private:
    video::SMaterial* Material;
    video::S3DVertexComponentArrays Arrays;
    u32 First, End;
    // Borrowed as well: in a modular mesh these indices lie in the same storage block as the
    // vertices, behind them.
    u16* Indices;
    u32 IndexCount;
    const core::aabbox3d<f32>* Box;
    u32 ChangedVertex, ChangedIndex;
    E_HARDWARE_MAPPING HintVertex, HintIndex;
};

} // namespace scene

namespace collada {

/// A buffer with vertex arrays of its own that forwards everything else to
/// another buffer (which it does not hold).
class CMeshBufferProxy : public scene::IMeshBuffer {
public:
    // Both pointers are stored as given and must be non-null and outlive the proxy. The vertex
    // arrays are left for the caller to fill in.
    CMeshBufferProxy(scene::IMeshBuffer* buffer, const core::aabbox3d<f32>* box) : Buffer(buffer), Box(box) {}

    /// The buffer everything but the vertex arrays comes from.
    scene::IMeshBuffer* getSource() const { return Buffer; }

    // Public so that a deforming mesh can aim the streams at its output while the source keeps the
    // undeformed data. The modular mesh temporarily points Position and Normal into its merged
    // buffer.
    video::S3DVertexComponentArrays Arrays;

    scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return scene::EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override { return Buffer->getMaterial(); }
    const video::SMaterial& getMaterial() const override { return Buffer->getMaterial(); }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    const void* getVertices() const override { return &Arrays; }
    void* getVertices() override { return &Arrays; }
    // Range and indices come from the source, so vertex v in Arrays must correspond to vertex v of
    // the source.
    u32 getVertexCount() const override { return Buffer->getVertexCount(); }
    u32 getVertexIndexStart() const override { return Buffer->getVertexIndexStart(); }
    u32 getVertexIndexEnd() const override { return Buffer->getVertexIndexEnd(); }
    video::E_INDEX_TYPE getIndexType() const override { return Buffer->getIndexType(); }
    const void* getIndices() const override { return Buffer->getIndices(); }
    void* getIndices() override { return Buffer->getIndices(); }
    u32 getIndexCount() const override { return Buffer->getIndexCount(); }
    // Given separately from the source, since deformed vertices can leave the box of the
    // undeformed ones.
    const core::aabbox3d<f32>& getBoundingBox() const override { return *Box; }
    void setBoundingBox(const core::aabbox3d<f32>&) override {}
    void recalculateBoundingBox() override {}
    const core::vector3d<f32>* getPosition(u32 i) const override;
    core::vector3d<f32>* getPosition(u32 i) override;
    const core::vector3d<f32>* getNormal(u32 i) const override;
    core::vector3d<f32>* getNormal(u32 i) override;
    const core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) const override;
    core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) override;
    void append(const void*, u32, const u16*, u32) override {}
    void append(const IMeshBuffer*) override {}
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return Buffer->getHardwareMappingHint_Vertex(); }
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return Buffer->getHardwareMappingHint_Index(); }
    void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE buffer = scene::EBT_VERTEX_AND_INDEX) override
    {
        // The hint lands on the source, so it also affects others that draw that buffer; setDirty
        // below behaves the same way.
        Buffer->setHardwareMappingHint(hint, buffer);
    }
    void setDirty(scene::E_BUFFER_TYPE buffer = scene::EBT_VERTEX_AND_INDEX) override { Buffer->setDirty(buffer); }
    u32 getChangedID_Vertex() const override { return Buffer->getChangedID_Vertex(); }
    u32 getChangedID_Index() const override { return Buffer->getChangedID_Index(); }

private:
    scene::IMeshBuffer* Buffer;
    const core::aabbox3d<f32>* Box;
};

} // namespace collada
} // namespace zoz
