/*
 * Presents mesh records as engine mesh buffers without copying vertices or indices. A mesh creates
 * one buffer per record, and each buffer's constructor works out where every vertex component
 * starts, its type and its stride, for either separate sources or one interleaved block. The
 * accessors then only step through those streams. Two further buffer classes use the same stepping
 * over arrays given to them. Since pointers lead into the loaded document or to the caller's data,
 * that memory has to outlive the buffers. Change counters and mapping hints are kept separately
 * for vertices and indices.
 */
#include "CColladaMesh.h"

#include "SColladaRecords.h"

namespace zoz {
namespace scene {

// Indexed by the record's PrimitiveKind, so the order is part of the file format: kind 1, for
// example, is a triangle strip.
const E_PRIMITIVE_TYPE _PrimitiveMap[5] = {EPT_TRIANGLES, EPT_TRIANGLE_STRIP, EPT_LINES, EPT_LINE_STRIP, EPT_LINE_LOOP};

namespace {

typedef video::S3DVertexComponentArrays Arrays;

// The counters only go up, so a reader that remembers the last value can tell that the data
// changed since. A buffer type naming neither part changes nothing.
void raise(u32& changedVertex, u32& changedIndex, E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        ++changedVertex;
    if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
        ++changedIndex;
}

// Sets the hint for the named part only, so vertices and indices can have different ones.
void hint(E_HARDWARE_MAPPING& vertex, E_HARDWARE_MAPPING& index, E_HARDWARE_MAPPING value, E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        vertex = value;
    if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
        index = value;
}

template <class T>
T* element(const Arrays::SStream& s, u32 i)
{
    // Stride is in bytes: with a stride of 12, vertex 2 starts 24 bytes in. A missing component
    // gives null. The index is not checked, so the caller keeps it below the vertex count.
    return s.Pointer ? reinterpret_cast<T*>(s.Pointer + i * s.Stride) : nullptr;
}

// Starts with all components absent and with strides for tightly packed data: three floats are 12
// bytes, two floats 8, four colour bytes 4. Separate sources rely on these strides, since only an
// interleaved block replaces them.
void setDefaults(Arrays& a)
{
    a.Position = {Arrays::ECT_FLOAT, nullptr, 12};
    a.Normal = {Arrays::ECT_FLOAT, nullptr, 12};
    for (int t = 0; t < 2; ++t) {
        a.TexCoord[t].Type = Arrays::ECT_FLOAT;
        a.TexCoord[t].Pointer = nullptr;
        a.TexCoord[t].Stride = 8;
        for (int k = 0; k < 3; ++k)
            a.TexCoord[t].Scale[k] = a.TexCoord[t].Offset[k] = 0.f;
    }
    a.Color = {Arrays::ECT_UNSIGNED_BYTE, nullptr, 4};
    a.Color2 = {Arrays::ECT_UNSIGNED_BYTE, nullptr, 4};
    for (int k = 0; k < 3; ++k)
        a.PositionScale[k] = a.PositionOffset[k] = 0.f;
}

} // namespace

// ---- IColladaMesh ----

const collada::CColladaDatabase* IColladaMesh::getMaterialDatabase(u32 i) const
{
    // Points at an element of the list, so do not keep it across setMaterial, which may resize
    // that list.
    return i < MaterialDatabases.size() ? &MaterialDatabases[i] : nullptr;
}

void IColladaMesh::setMaterial(u32 i, const collada::SMaterial* record, const collada::CColladaDatabase& database)
{
    // An index with no buffer behind it is ignored; this call never adds materials.
    if (i >= Materials.size())
        return;
    Materials[i] = record;
    // The two lists are kept in step, because a material and the database it came from are looked
    // up by the same index, and a mesh may mix materials from several databases.
    if (MaterialDatabases.size() < Materials.size())
        MaterialDatabases.resize(Materials.size());
    MaterialDatabases[i] = database;
}

// ---- CColladaMeshBuffer ----

CColladaMeshBuffer::CColladaMeshBuffer(const collada::SMeshBuffer* buffer, const collada::SMesh* mesh)
    : Rendering(0), Buffer(buffer), Mesh(mesh), ChangedVertex(1), ChangedIndex(1), HintVertex(EHM_NEVER),
      HintIndex(EHM_NEVER)
{
    setDefaults(Arrays);
    // The order must match the stream list below, as both are walked with one index.
    const s8 slots[5] = {buffer->PositionSlot, buffer->NormalSlot, buffer->ColorSlot, buffer->TexCoord0Slot,
                         buffer->TexCoord1Slot};
    Arrays::SStream* streams[5] = {&Arrays.Position, &Arrays.Normal, &Arrays.Color, &Arrays.TexCoord[0],
                                   &Arrays.TexCoord[1]};
    // Null means that each component has its own source array; otherwise all share one block.
    const collada::SInterleavedVertices* block = mesh->Layout ? mesh->interleaved() : nullptr;
    for (int c = 0; c < 5; ++c) {
        const s8 slot = slots[c];
        // A negative slot means the mesh lacks this component; its stream keeps the null pointer
        // from the defaults.
        if (slot < 0)
            continue;
        if (!block) {
            const collada::SMeshSource& source = mesh->sources()[slot];
            streams[c]->Type = source.Type;
            streams[c]->Pointer = source.Values.get();
        } else {
            streams[c]->Type = block->Types.get()[slot];
            // Offsets count from the start of the block. Without data the pointer stays null,
            // since adding an offset to null would make an absent component look present.
            streams[c]->Pointer = block->Data.get() ? block->Data.get() + block->Offsets.get()[slot] : nullptr;
        }
    }
    // Quantised positions and first texture coordinates carry a scale and an
    // offset that the driver applies while drawing.
    auto dequantisation = [&](s8 slot) -> const f32* {
        if (!block || slot < 0)
            return nullptr;
        return block->Dequantisation.get()[slot].get();
    };
    // Must follow the loop above, which sets the type. Float positions need no scale or offset.
    const u32 positionType = Arrays.Position.Type;
    if (positionType == Arrays::ECT_SHORT || positionType == Arrays::ECT_UNSIGNED_SHORT ||
        positionType == Arrays::ECT_BYTE || positionType == Arrays::ECT_UNSIGNED_BYTE) {
        if (const f32* d = dequantisation(buffer->PositionSlot))
            for (int k = 0; k < 3; ++k) {
                // Six floats per slot: the first three are the scale, the next three the offset.
                Arrays.PositionScale[k] = d[k];
                Arrays.PositionOffset[k] = d[3 + k];
            }
    }
    if (Arrays.TexCoord[0].Type == Arrays::ECT_BYTE || Arrays.TexCoord[0].Type == Arrays::ECT_SHORT) {
        if (const f32* d = dequantisation(buffer->TexCoord0Slot))
            for (int k = 0; k < 3; ++k) {
                Arrays.TexCoord[0].Scale[k] = d[k];
                Arrays.TexCoord[0].Offset[k] = d[3 + k];
            }
    }
    if (block) {
        // One vertex holds all components, so each stream advances by the whole vertex size.
        // Absent components get the stride too, which has no effect while their pointer is null.
        Arrays.Position.Stride = Arrays.Normal.Stride = Arrays.Color.Stride = block->Stride;
        Arrays.TexCoord[0].Stride = Arrays.TexCoord[1].Stride = block->Stride;
    }
}

CColladaMeshBuffer::~CColladaMeshBuffer()
{
    // Leaves the material with no texture on its four layers before it is destroyed.
    for (s32 layer = 3; layer >= 0; --layer)
        Material.setTexture((u32)layer, nullptr);
}

E_PRIMITIVE_TYPE CColladaMeshBuffer::getPrimitiveType() const
{
    // A kind past the end of the table is drawn as plain triangles.
    return Buffer->PrimitiveKind < 5 ? _PrimitiveMap[Buffer->PrimitiveKind] : EPT_TRIANGLES;
}

u32 CColladaMeshBuffer::getVertexCount() const
{
    // An interleaved block states its count. Separate sources count floats, three to a position,
    // so 24 values make 8 vertices. No position slot or no values gives 0.
    if (Mesh->Layout)
        return Mesh->interleaved()->VertexCount;
    if (Buffer->PositionSlot < 0)
        return 0;
    const s32 values = Mesh->sources()[Buffer->PositionSlot].ValueCount;
    return values > 0 ? (u32)values / 3 : 0;
}

u32 CColladaMeshBuffer::getVertexIndexStart() const { return (u32)(s32)Buffer->FirstVertex; }
// The record holds the last vertex used, while the engine expects the one after it: a last vertex
// of 9 gives 10.
u32 CColladaMeshBuffer::getVertexIndexEnd() const { return (u32)((s32)Buffer->LastVertex + 1); }
const void* CColladaMeshBuffer::getIndices() const { return Buffer->Indices.get(); }
void* CColladaMeshBuffer::getIndices() { return Buffer->Indices.get(); }
u32 CColladaMeshBuffer::getIndexCount() const { return Buffer->IndexCount; }

const core::aabbox3d<f32>& CColladaMeshBuffer::getBoundingBox() const
{
    // Reads the record's floats in place as a box, minimum corner first, so it depends on the box
    // class being laid out as six consecutive floats. The reference stays valid only while the
    // document is loaded.
    return *reinterpret_cast<const core::aabbox3d<f32>*>(Buffer->Box);
}

const core::vector3d<f32>* CColladaMeshBuffer::getPosition(u32 i) const
{
    // Quantised positions cannot be read as float vectors, so for any other type the answer is
    // null and callers have to test for it.
    return Arrays.Position.Type == Arrays::ECT_FLOAT ? element<const core::vector3d<f32>>(Arrays.Position, i) : nullptr;
}

core::vector3d<f32>* CColladaMeshBuffer::getPosition(u32 i) { return element<core::vector3d<f32>>(Arrays.Position, i); }
const core::vector3d<f32>* CColladaMeshBuffer::getNormal(u32 i) const { return element<const core::vector3d<f32>>(Arrays.Normal, i); }
core::vector3d<f32>* CColladaMeshBuffer::getNormal(u32 i) { return element<core::vector3d<f32>>(Arrays.Normal, i); }

const core::vector2d<f32>* CColladaMeshBuffer::getTCoords(u32 i, u32) const
{
    return element<const core::vector2d<f32>>(Arrays.TexCoord[0], i);
}

core::vector2d<f32>* CColladaMeshBuffer::getTCoords(u32 i, u32) { return element<core::vector2d<f32>>(Arrays.TexCoord[0], i); }

void CColladaMeshBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING h, E_BUFFER_TYPE buffer) { hint(HintVertex, HintIndex, h, buffer); }
void CColladaMeshBuffer::setDirty(E_BUFFER_TYPE buffer) { raise(ChangedVertex, ChangedIndex, buffer); }

// ---- CColladaMesh ----

CColladaMesh::CColladaMesh(const collada::CColladaDatabase& database, const collada::SGeometry* geometry)
    : IColladaMesh(database), Geometry(geometry)
{
    setId(geometry->Id.c_str());
    const collada::SMesh* mesh = geometry->Mesh.get();
    const u32 count = (u32)mesh->Buffers.size();
    // Materials, their databases and the buffers all have one entry per buffer record, matched by
    // index. The material slots are set to null here and filled later through setMaterial.
    Materials.set_used(count);
    for (u32 i = 0; i < count; ++i)
        Materials[i] = nullptr;
    MaterialDatabases.resize(count);
    // Each buffer starts with the one reference from its creation, which the destructor gives
    // back.
    for (u32 i = 0; i < count; ++i)
        Buffers.push_back(new CColladaMeshBuffer(&mesh->Buffers[(s32)i], mesh));
    // The mesh keeps its own copy of the box, unlike its buffers, which refer to the record's.
    Box = core::aabbox3d<f32>(mesh->Box[0], mesh->Box[1], mesh->Box[2], mesh->Box[3], mesh->Box[4], mesh->Box[5]);
}

CColladaMesh::~CColladaMesh()
{
    // Dropped, not deleted, so a buffer that someone else has grabbed outlives the mesh.
    for (u32 i = 0; i < Buffers.size(); ++i)
        Buffers[i]->drop();
}

// ---- CColladaMeshBufferRef ----

CColladaMeshBufferRef::CColladaMeshBufferRef(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays,
                                             u32 first, u32 end, u16* indices, u32 indexCount,
                                             const core::aabbox3d<f32>& box)
    : Material(&material), Arrays(arrays), First(first), End(end), Indices(indices), IndexCount(indexCount), Box(&box),
      ChangedVertex(1), ChangedIndex(1), HintVertex(EHM_NEVER), HintIndex(EHM_NEVER)
{
}

void CColladaMeshBufferRef::setReferences(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays,
                                          u32 first, u32 end, u16* indices, u32 indexCount,
                                          const core::aabbox3d<f32>& box)
{
    // Material, indices and box are kept by address and must outlive this object or the next call.
    // The arrays structure is copied, but the vertex data its pointers lead to is not.
    Material = &material;
    Arrays = arrays;
    First = first;
    End = end;
    Indices = indices;
    IndexCount = indexCount;
    Box = &box;
    // Both counters rise because the vertex and the index data may be entirely different now, even
    // if the new addresses happen to equal the old ones.
    ++ChangedVertex;
    ++ChangedIndex;
}

const core::vector3d<f32>* CColladaMeshBufferRef::getPosition(u32 i) const { return element<const core::vector3d<f32>>(Arrays.Position, i); }
core::vector3d<f32>* CColladaMeshBufferRef::getPosition(u32 i) { return element<core::vector3d<f32>>(Arrays.Position, i); }
const core::vector3d<f32>* CColladaMeshBufferRef::getNormal(u32 i) const { return element<const core::vector3d<f32>>(Arrays.Normal, i); }
core::vector3d<f32>* CColladaMeshBufferRef::getNormal(u32 i) { return element<core::vector3d<f32>>(Arrays.Normal, i); }

const core::vector2d<f32>* CColladaMeshBufferRef::getTCoords(u32 i, u32 set) const
{
    // Set 0 reads the first coordinates; any other number reads the second.
    return element<const core::vector2d<f32>>(Arrays.TexCoord[set ? 1 : 0], i);
}

core::vector2d<f32>* CColladaMeshBufferRef::getTCoords(u32 i, u32 set)
{
    return element<core::vector2d<f32>>(Arrays.TexCoord[set ? 1 : 0], i);
}

void CColladaMeshBufferRef::setHardwareMappingHint(E_HARDWARE_MAPPING h, E_BUFFER_TYPE buffer) { hint(HintVertex, HintIndex, h, buffer); }
void CColladaMeshBufferRef::setDirty(E_BUFFER_TYPE buffer) { raise(ChangedVertex, ChangedIndex, buffer); }

} // namespace scene

namespace collada {

// The proxy classes share the stepping helper above, so these accessors also give null when the
// component is absent.
const core::vector3d<f32>* CMeshBufferProxy::getPosition(u32 i) const { return scene::element<const core::vector3d<f32>>(Arrays.Position, i); }
core::vector3d<f32>* CMeshBufferProxy::getPosition(u32 i) { return scene::element<core::vector3d<f32>>(Arrays.Position, i); }
const core::vector3d<f32>* CMeshBufferProxy::getNormal(u32 i) const { return scene::element<const core::vector3d<f32>>(Arrays.Normal, i); }
core::vector3d<f32>* CMeshBufferProxy::getNormal(u32 i) { return scene::element<core::vector3d<f32>>(Arrays.Normal, i); }

const core::vector2d<f32>* CMeshBufferProxy::getTCoords(u32 i, u32 set) const
{
    // Chooses between the two coordinate sets as the reference buffer does: set 2 or 3 also ends
    // up at the second.
    return scene::element<const core::vector2d<f32>>(Arrays.TexCoord[set ? 1 : 0], i);
}

core::vector2d<f32>* CMeshBufferProxy::getTCoords(u32 i, u32 set)
{
    return scene::element<core::vector2d<f32>>(Arrays.TexCoord[set ? 1 : 0], i);
}

} // namespace collada
} // namespace zoz
