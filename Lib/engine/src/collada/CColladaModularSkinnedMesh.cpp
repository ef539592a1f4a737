/*
 * Joins the module chosen for each slot into a mesh with one buffer per distinct material.
 * Choosing a module builds its skin, after which updateBuffer groups the modules, lays out shared
 * storage and copies in the data that does not deform. At drawing time the prepare call obtains
 * memory for positions and normals, and skin has the modules write their parts into it. Modules,
 * Current and the slot lists of the merged buffers use the same slot numbers, so a change of
 * module must be followed by updateBuffer before the next draw.
 */
#include "CColladaModularSkinnedMesh.h"

#include "CColladaDeformSupport.h"
#include "CColladaMaterial.h"
#include "CColladaMorphingMesh.h"
#include "CColladaSkinnedMesh.h"
#include "CRootSceneNode.h"
#include "IVideoDriver.h"
#include "SColladaRecords.h"
#include "os.h"

#include <cstdio>
#include <cstring>

namespace zoz {
namespace scene {

using collada::SArrays;

namespace {

// Valid for buffers whose vertex type is EVT_COMPONENT_ARRAYS; the cast itself checks nothing.
SArrays& arraysOf(IMeshBuffer* b) { return *static_cast<SArrays*>(b->getVertices()); }

// Texture coordinates are copied as raw bytes, so a stream of another type is treated as missing
// instead of being converted.
bool hasFloatPairs(const SArrays::SStream& s) { return s.Pointer && s.Type == SArrays::ECT_FLOAT; }

// Registries of different mesh classes are compared through their common base. The search ends at
// the first match, because erasing shifts the entries behind it.
template <class T>
void eraseFrom(core::array<T*>& registry, const IColladaMesh* mesh)
{
    for (u32 k = 0; k < registry.size(); ++k)
        if (static_cast<const IColladaMesh*>(registry[k]) == mesh) {
            registry.erase(k);
            return;
        }
}

/// The scene's registries do not hold their meshes: a mesh about to be freed
/// by its last drop leaves them, and so do the controllers it built as its
/// sources (a skin's morph or skin, a morph's base), which go with it.
void forgetBeforeLastDrop(collada::IRootSceneNode* root, IColladaMesh* mesh)
{
    // A count of 1 means that the caller's coming drop frees the mesh. With a higher count
    // somebody else still uses it, and it stays registered.
    if (!root || !mesh || mesh->getReferenceCount() != 1)
        return;
    eraseFrom(root->SkinnedMeshes, mesh);
    eraseFrom(root->MorphingMeshes, mesh);
    if (CColladaSkinnedMesh* skin = dynamic_cast<CColladaSkinnedMesh*>(mesh)) {
        // The call repeats the count test for the source, so a source shared with another mesh
        // keeps its place.
        forgetBeforeLastDrop(root, skin->getSourceMesh());
    } else if (CColladaMorphingMesh* morph = dynamic_cast<CColladaMorphingMesh*>(mesh)) {
        for (u32 e = 0; e < morph->getEntryCount(); ++e)
            forgetBeforeLastDrop(root, morph->getEntryMesh(e));
    }
}

} // namespace

// A storage setting of 0 allocates afresh on each layout; other values reuse a block that is large
// enough. Box starts as a cube from -1 to 1 and keeps that value if no module gets loaded.
CColladaModularSkinnedMesh::CColladaModularSkinnedMesh(const collada::CColladaDatabase& database,
                                                       const collada::SInstanceModularSkin* instance,
                                                       collada::IRootSceneNode* root, s32 storageSetting,
                                                       bool useProcessBuffers, video::IVideoDriver* driver)
    : IColladaSkinnedMesh(database), StoragePolicy(storageSetting == 0 ? ESP_RENEW : ESP_GROW), Instance(instance),
      Root(root), Box(-1, -1, -1, 1, 1, 1), BoxStale(true)
{
    (void)useProcessBuffers;
    (void)driver;
    // Categories come first and further slots follow: 5 categories and 2 further slots give slots
    // 0 to 6. No rebuild is asked for, since the slots are still empty.
    setModuleCount(Instance->CategoryCount + Instance->FurtherSlots, false);
    for (s32 i = 0; i < getSlotCount(); ++i) {
        // A further slot has no category record to read, so its name is null, its module id is -1
        // and it stays empty.
        const c8* name = i < getCategoryCount() ? Instance->Categories.get()[i].DefaultModule.c_str() : nullptr;
        setCategoryModule(i, getModuleId(name));
    }
    computeBoundingBox();
}

CColladaModularSkinnedMesh::~CColladaModularSkinnedMesh()
{
    // Merged buffers go first because they borrow the material of a module's buffer.
    clearMerged();
    for (u32 i = 0; i < Modules.size(); ++i)
        dropModule(i);
}

void CColladaModularSkinnedMesh::dropModule(u32 slot)
{
    IColladaSkinnedMesh* mesh = Modules[slot];
    if (!mesh)
        return;
    // A module that goes away leaves the scene's registries.
    if (Root)
        eraseFrom(Root->SkinnedMeshes, mesh);
    // Has to run before the drop, while the reference count can still be read.
    forgetBeforeLastDrop(Root, mesh);
    mesh->drop();
    Modules[slot] = nullptr;
}

void CColladaModularSkinnedMesh::clearMerged()
{
    // The buffer is reference counted and points into the storage of its entry, so it is dropped
    // before the entry is deleted.
    for (u32 i = 0; i < Merged.size(); ++i) {
        if (Merged[i]->Buffer)
            Merged[i]->Buffer->drop();
        delete Merged[i];
    }
    Merged.clear();
}

s32 CColladaModularSkinnedMesh::getCategoryCount() const { return Instance->CategoryCount; }

const c8* CColladaModularSkinnedMesh::getCategoryName(s32 category) const
{
    return category < getCategoryCount() ? Instance->Categories.get()[category].Name.c_str() : nullptr;
}

s32 CColladaModularSkinnedMesh::getCategoryModuleCount(s32 category) const
{
    // A negative count is read as zero, which keeps loops over the modules from running.
    const s32 n = Instance->Categories.get()[category].ModuleCount;
    return n > 0 ? n : 0;
}

const c8* CColladaModularSkinnedMesh::getModuleName(s32 category, s32 module) const
{
    // The category is tested first, because getCategoryModuleCount indexes the category table
    // directly. The name returned is the Url of the module's instance.
    if (category >= getCategoryCount() || module >= getCategoryModuleCount(category))
        return nullptr;
    return Instance->Categories.get()[category].Modules.get()[module].Instance->Url.c_str();
}

// Searches the categories in order and stops at the first match. The result counts within the
// category that holds the match; null and unknown names give -1.
s32 CColladaModularSkinnedMesh::getModuleId(const c8* name) const
{
    if (!name)
        return -1;
    for (s32 c = 0; c < getCategoryCount(); ++c)
        for (s32 m = 0; m < getCategoryModuleCount(c); ++m) {
            const c8* n = getModuleName(c, m);
            if (n && std::strcmp(n, name) == 0)
                return m;
        }
    return -1;
}

// A negative count is taken as zero. Going from 7 slots to 5 drops the modules of slots 5 and 6
// before the arrays shrink, since the arrays hold plain pointers and would lose them without a
// drop.
void CColladaModularSkinnedMesh::setModuleCount(s32 count, bool rebuild)
{
    const u32 n = count > 0 ? (u32)count : 0;
    const bool shrank = n < Current.size();
    for (u32 i = n; i < Modules.size(); ++i)
        dropModule(i);
    const u32 old = Current.size();
    Current.set_used(n);
    Modules.set_used(n);
    // New slots are set to empty by hand, because dropModule and the comparison in
    // setCategoryModule read these values.
    for (u32 i = old; i < n; ++i) {
        Current[i] = -1;
        Modules[i] = nullptr;
    }
    // Growing adds empty slots and leaves the merged buffers as they were, so a rebuild is needed
    // just after shrinking.
    if (rebuild && shrank)
        updateBuffer(!ProcessBufferHeld);
}

void CColladaModularSkinnedMesh::setCategoryModule(s32 slot, s32 module)
{
    // Choosing the current module again returns here and saves a full rebuild.
    if (slot < 0 || (u32)slot >= Current.size() || Current[(u32)slot] == module)
        return;
    dropModule((u32)slot);
    // Marked empty before the new module is built. If building fails, the slot stays at -1 and a
    // later call with the same number tries again.
    Current[(u32)slot] = -1;
    // Slots beyond the categories have no modules to choose from.
    if (module >= 0 && slot < getCategoryCount() && module < getCategoryModuleCount(slot)) {
        const collada::SInstanceGeometry* instance =
            Instance->Categories.get()[slot].Modules.get()[module].Instance.get();
        IColladaMesh* mesh = Database.constructController(instance, Root);
        IColladaSkinnedMesh* skinned = dynamic_cast<IColladaSkinnedMesh*>(mesh);
        // The rest of the class uses buffer 0 of a module without testing for it, so a mesh with
        // no buffers is turned away here.
        if (skinned && skinned->getMeshBufferCount() > 0) {
            Modules[(u32)slot] = skinned;
            Current[(u32)slot] = module;
        } else if (mesh) {
            forgetBeforeLastDrop(Root, mesh);
            mesh->drop();
        }
    }
    // Runs even if the slot ended up empty, because the merged buffers still contain the module
    // that was dropped.
    updateBuffer(!ProcessBufferHeld);
    BoxStale = true;
}

// Rebuilds everything from nothing in two passes: the first groups slots by material, the second
// lays out and fills one storage block per group. With positionsInProcessBuffers set, positions
// and normals get no room in that block and their pointers stay null until a prepare call.
void CColladaModularSkinnedMesh::updateBuffer(bool positionsInProcessBuffers)
{
    clearMerged();
    Materials.clear();
    MaterialDatabases.clear();

    // Grouping by material.
    for (u32 slot = 0; slot < Modules.size(); ++slot) {
        IColladaSkinnedMesh* module = Modules[slot];
        if (!module)
            continue;
        // A module takes part through its buffer 0, and so does its material.
        const collada::SMaterial* record = module->getMaterialRecord(0);
        collada::CMaterial* material = record && Root ? Root->findMaterial(record->Id.c_str()) : nullptr;
        if (!material && record && Root) {
            const collada::CColladaDatabase* database = module->getMaterialDatabase(0);
            material = database ? database->constructMaterial(record->Id.c_str(), Root) : nullptr;
            if (material)
                Root->Materials.push_back(material);
        }
        // The image list is refreshed before the material is copied, so the comparison below sees
        // its current state. Grouping goes by value: modules with different records but equal
        // materials share a buffer.
        const video::SMaterial own = material ? (material->refreshImageList(), material->Material)
                                              : module->getMeshBuffer(0)->getMaterial();
        u32 m = 0;
        while (m < Merged.size() && !(Merged[m]->Material == own))
            ++m;
        if (m == Merged.size()) {
            SModularMeshBuffer* merged = new SModularMeshBuffer();
            merged->Material = own;
            Merged.push_back(merged);
            // Pushed together with the merged entry and the database, so index m means the same
            // group in all three lists.
            Materials.push_back(record);
            MaterialDatabases.push_back(module->getMaterialDatabase(0) ? *module->getMaterialDatabase(0)
                                                                       : collada::CColladaDatabase());
        }
        // Slots are listed in rising order. The copy loop below and skin both walk this list to
        // find where a module's vertices begin, so the order must not change between them.
        Merged[m]->Slots.push_back((s32)slot);
    }

    // Layout of every merged buffer.
    for (u32 m = 0; m < Merged.size(); ++m) {
        SModularMeshBuffer& merged = *Merged[m];
        // A stream is laid out if at least one module of the group has it. Modules without it get
        // filler values.
        bool normals = false, tex0 = false, tex1 = false, color = false, color2 = false;
        // Totals for the group. Up to 65536 vertices pass, as the highest index is then 65535. A
        // larger group ends the whole pass, leaving its Buffer and those of later groups null,
        // which the prepare call answers with 8.
        u32 vertices = 0, indices = 0;
        for (u32 k = 0; k < merged.Slots.size(); ++k) {
            IMeshBuffer* b = Modules[(u32)merged.Slots[k]]->getMeshBuffer(0);
            // The streams are read from the proxy's source, since the proxy's own arrays are where
            // skinning writes.
            const SArrays& src = arraysOf(static_cast<collada::CMeshBufferProxy*>(b)->getSource());
            normals |= src.Normal.Pointer != nullptr;
            tex0 |= hasFloatPairs(src.TexCoord[0]);
            tex1 |= hasFloatPairs(src.TexCoord[1]);
            color |= src.Color.Pointer != nullptr;
            color2 |= src.Color2.Pointer != nullptr;
            vertices += b->getVertexIndexEnd() - b->getVertexIndexStart();
            indices += b->getIndexCount();
        }
        // Merged indices are 16-bit.
        if (vertices > 0x10000)
            return;
        u32 stride = 0;
        u32 posAt = 0, norAt = 0;
        if (!positionsInProcessBuffers) {
            posAt = stride;
            stride += 12;
            if (normals) {
                norAt = stride;
                stride += 12;
            }
        }
        // Offsets follow from the streams present. With positions elsewhere, tex0 and color give
        // tex0 at 0, color at 8 and a stride of 12; with positions and normals stored here as well
        // they move to 24 and 32, and the stride is 36. A missing stream gets an offset too, but
        // its pointer stays null.
        const u32 tex0At = stride;
        stride += tex0 ? 8 : 0;
        const u32 tex1At = stride;
        stride += tex1 ? 8 : 0;
        const u32 colorAt = stride;
        stride += color ? 4 : 0;
        const u32 color2At = stride;
        stride += color2 ? 4 : 0;
        const u32 vertexBytes = (vertices * stride + 3) & ~3u;
        // Indices follow the vertices in the same block at 2 bytes each: 100 vertices with stride
        // 12 and 300 indices need 1200 + 600 = 1800 bytes.
        const size_t needed = (size_t)vertexBytes + 2 * (size_t)indices;
        if (StoragePolicy == ESP_NEVER_ALLOCATE) {
            if (merged.Storage.size() < needed) {
                c8 line[96];
                std::snprintf(line, sizeof(line), "failed to allocate buffer of size %u (max set to %u)", (u32)needed,
                              (u32)merged.Storage.size());
                os::Printer::log(line, "CColladaModularSkinnedMesh", ELL_ERROR);
                return;
            }
        } else if (StoragePolicy == ESP_RENEW || merged.Storage.size() < needed) {
            // Swapping with an empty vector frees the old block before the new one is allocated,
            // so the two do not exist side by side and old contents are not copied over.
            std::vector<u8>().swap(merged.Storage);
            merged.Storage.resize(needed);
        }
        // The arrays and indices set up below point into this block, so resizing the storage later
        // would leave them dangling.
        u8* base = merged.Storage.data();

        SArrays arrays;
        collada::makeFloatOutput(arrays);
        arrays.Position.Pointer = !positionsInProcessBuffers ? base + posAt : nullptr;
        arrays.Normal.Pointer = !positionsInProcessBuffers && normals ? base + norAt : nullptr;
        // With no stream in the block the stride would be 0; 12 bytes then stand for three packed
        // floats.
        arrays.Position.Stride = arrays.Normal.Stride = stride ? stride : 12;
        // These tables run in parallel: entries 0 and 1 are texture coordinates, 2 and 3 are
        // colours, which is what the c < 2 tests rely on.
        SArrays::SStream* streams[4] = {&arrays.TexCoord[0], &arrays.TexCoord[1], &arrays.Color, &arrays.Color2};
        const bool present[4] = {tex0, tex1, color, color2};
        const u32 offsets[4] = {tex0At, tex1At, colorAt, color2At};
        for (int c = 0; c < 4; ++c) {
            streams[c]->Pointer = present[c] ? base + offsets[c] : nullptr;
            streams[c]->Stride = stride;
            streams[c]->Type = c < 2 ? SArrays::ECT_FLOAT : SArrays::ECT_UNSIGNED_BYTE;
        }
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 3; ++k) {
                arrays.TexCoord[t].Scale[k] = 1.f;
                arrays.TexCoord[t].Offset[k] = 0.f;
            }

        u16* out = reinterpret_cast<u16*>(base + vertexBytes);
        // The first merged vertex of the module being copied.
        u32 slice = 0;
        for (u32 k = 0; k < merged.Slots.size(); ++k) {
            IMeshBuffer* b = Modules[(u32)merged.Slots[k]]->getMeshBuffer(0);
            const SArrays& src = arraysOf(static_cast<collada::CMeshBufferProxy*>(b)->getSource());
            const u32 first = b->getVertexIndexStart(), end = b->getVertexIndexEnd();
            const SArrays::SStream* from[4] = {&src.TexCoord[0], &src.TexCoord[1], &src.Color, &src.Color2};
            const u32 bytes[4] = {8, 8, 4, 4};
            for (int c = 0; c < 4; ++c) {
                if (!present[c])
                    continue;
                const bool usable = c < 2 ? hasFloatPairs(*from[c]) : from[c]->Pointer != nullptr;
                for (u32 v = first; v < end; ++v) {
                    // A module with vertices 10 to 29 and a slice starting at 50 has its vertex 12
                    // written to merged vertex 52.
                    u8* to = streams[c]->Pointer + (size_t)(slice + v - first) * stride;
                    if (usable)
                        std::memcpy(to, from[c]->Pointer + (size_t)v * from[c]->Stride, bytes[c]);
                    else
                        std::memset(to, c < 2 ? 0 : 255, bytes[c]);
                }
            }
            // A module's indices name its own vertices: they move to its slice.
            const u16* in = static_cast<const u16*>(b->getIndices());
            // The same shift as for the vertices: index 12 with first 10 and slice 50 becomes 52.
            // The output pointer runs on from module to module, so their triangles lie one after
            // another.
            for (u32 i = 0; i < b->getIndexCount(); ++i)
                *out++ = (u16)(in[i] - first + slice);
            slice += end - first;
        }

        // The merged buffer borrows this material by reference, so the first module of the group
        // has to outlive it.
        IMeshBuffer* firstBuffer = Modules[(u32)merged.Slots[0]]->getMeshBuffer(0);
        u16* indexStart = reinterpret_cast<u16*>(base + vertexBytes);
        if (!merged.Buffer)
            merged.Buffer = new CColladaMeshBufferRef(firstBuffer->getMaterial(), arrays, 0, vertices, indexStart,
                                                      indices, Box);
        else
            merged.Buffer->setReferences(firstBuffer->getMaterial(), arrays, 0, vertices, indexStart, indices, Box);
        Materials[m] = Modules[(u32)merged.Slots[0]]->getMaterialRecord(0);
    }
}

void CColladaModularSkinnedMesh::computeBoundingBox()
{
    // The first module's box replaces the old one, so an earlier pose does not enlarge the result.
    // With no modules loaded, Box keeps its last value.
    bool first = true;
    for (u32 i = 0; i < Modules.size(); ++i) {
        if (!Modules[i])
            continue;
        const core::aabbox3d<f32>& b = Modules[i]->getBoundingBox();
        if (first)
            Box = b;
        else
            Box.addInternalBox(b);
        first = false;
    }
    BoxStale = false;
}

const core::aabbox3d<f32>& CColladaModularSkinnedMesh::getBoundingBox() const
{
    // The box is computed on demand. Animation and module changes just mark it stale, so several
    // changes in a row cost one computation.
    if (BoxStale)
        const_cast<CColladaModularSkinnedMesh*>(this)->computeBoundingBox();
    return Box;
}

void CColladaModularSkinnedMesh::onAnimate(u32 timeMs)
{
    for (u32 i = 0; i < Modules.size(); ++i)
        if (Modules[i])
            Modules[i]->onAnimate(timeMs);
    BoxStale = true;
}

s32 CColladaModularSkinnedMesh::onPrepareBufferForRendering(s32 step, video::IVideoDriver* driver, u32 i)
{
    if (!SkinningEnabled)
        return 16;
    IMeshBuffer* b = Merged[i]->Buffer;
    // A group whose layout was given up has no buffer. The scene node does not register a buffer
    // for the answer 8.
    if (!b)
        return 8;
    // Normals are requested just for lit materials.
    const u32 components =
        video::EVC_POSITION | (b->getMaterial().getFlag(video::EMF_LIGHTING) ? video::EVC_NORMAL : 0);
    // Memory requested while registering has to last until the draw, so it is of the kept kind;
    // step 1 takes scratch memory that is released after drawing.
    const s32 r = (s32)driver->getProcessBuffer(b->getVertexIndexStart(), b->getVertexIndexEnd(), components,
                                                step == 0 ? video::EPBT_KEPT : video::EPBT_SCRATCH, arraysOf(b),
                                                &b->DriverBinding, false);
    // Bit 4 means there is memory to fill, so the modules are skinned into it at once, before the
    // buffer can be drawn.
    if (r & 4) {
        ProcessBufferHeld = 1;
        skin(i);
    }
    return r;
}

void CColladaModularSkinnedMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 i)
{
    IMeshBuffer* b = Merged[i]->Buffer;
    if (!b)
        return;
    SArrays& a = arraysOf(b);
    // The driver needs the old pointer and stride, so the pointers are cleared after this call.
    // From then on skin returns early until the next prepare.
    driver->releaseProcessBuffer(video::EPBT_SCRATCH, a.Position.Pointer, b->getVertexIndexStart(), a.Position.Stride);
    a.Position.Pointer = nullptr;
    a.Normal.Pointer = nullptr;
    ProcessBufferHeld = 0;
}

void CColladaModularSkinnedMesh::skin(u32 i)
{
    if (i >= Merged.size() || !Merged[i]->Buffer)
        return;
    const SArrays& merged = arraysOf(Merged[i]->Buffer);
    if (!merged.Position.Pointer)
        return;
    // Advances by the same vertex ranges, in the same order, as in updateBuffer, so positions line
    // up with the copied streams and indices.
    u32 slice = 0;
    for (u32 k = 0; k < Merged[i]->Slots.size(); ++k) {
        IColladaSkinnedMesh* module = Modules[(u32)Merged[i]->Slots[k]];
        if (!module)
            continue;
        IMeshBuffer* b = module->getMeshBuffer(0);
        SArrays& own = arraysOf(b);
        // The module's own streams are saved here and put back after skinning, so the redirection
        // does not outlast this call.
        const SArrays::SStream position = own.Position, normal = own.Normal;
        // With slice 50, first 10 and stride 24, the pointer moves forward by 40 * 24 = 960 bytes,
        // and vertex 10 lands at 960 + 240 = 1200, which is merged vertex 50. The difference is
        // signed because slice can be smaller than first.
        const u32 first = b->getVertexIndexStart();
        // The module writes vertex v at pointer + v * stride: its first
        // vertex lands on the slot's slice.
        own.Position.Pointer = merged.Position.Pointer + ((s64)slice - (s64)first) * (s64)merged.Position.Stride;
        own.Position.Stride = merged.Position.Stride;
        // Without merged normals the module gets a plain null, not an offset from null.
        own.Normal.Pointer = merged.Normal.Pointer
                                 ? merged.Normal.Pointer + ((s64)slice - (s64)first) * (s64)merged.Normal.Stride
                                 : nullptr;
        own.Normal.Stride = merged.Normal.Stride;
        module->skin(0);
        slice += b->getVertexIndexEnd() - first;
        own.Position = position;
        own.Normal = normal;
    }
}

void CColladaModularSkinnedMesh::setIsSkinningEnabled(bool enable)
{
    // Modules follow the switch; with skinning off the merged positions
    // (which live in process buffers) are not filled, so nothing is drawn.
    for (u32 i = 0; i < Modules.size(); ++i)
        if (Modules[i])
            Modules[i]->setIsSkinningEnabled(enable);
    if (ProcessBufferHeld)
        SkinningEnabled = enable;
}

} // namespace scene
} // namespace zoz
