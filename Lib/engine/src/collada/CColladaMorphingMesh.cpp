#include "CColladaMorphingMesh.h"

#include "CColladaDeformSupport.h"
#include "IVideoDriver.h"
#include "SColladaRecords.h"

namespace zoz {
namespace scene {

using collada::SArrays;

namespace {

/// Whether every buffer of base has a counterpart in target that holds the
/// base buffer's whole vertex range (a target is blended vertex by vertex
/// over the base's ranges).
bool coversBase(IColladaMesh* base, IColladaMesh* target)
{
    if (!base || !target || target->getMeshBufferCount() < base->getMeshBufferCount())
        return false;
    for (u32 i = 0; i < base->getMeshBufferCount(); ++i) {
        IMeshBuffer* b = base->getMeshBuffer(i);
        IMeshBuffer* t = target->getMeshBuffer(i);
        if (!t || t->getVertexType() != video::EVT_COMPONENT_ARRAYS || t->getVertexCount() < b->getVertexIndexEnd())
            return false;
    }
    return true;
}

const SArrays& arraysOf(IMeshBuffer* buffer) { return *static_cast<const SArrays*>(buffer->getVertices()); }

} // namespace

CColladaMorphingMesh::CColladaMorphingMesh(const collada::CColladaDatabase& database,
                                           const collada::SController* controller, bool useProcessBuffers,
                                           video::IVideoDriver* driver)
    : IColladaMesh(database), Morph(reinterpret_cast<const collada::SMorph*>(controller->Body.get())),
      EmptyBox(-1, -1, -1, 1, 1, 1)
{
    setId(controller->Id.c_str());
    instanciateMesh();
    prepareMorphBuffers(useProcessBuffers, driver);
}

CColladaMorphingMesh::~CColladaMorphingMesh()
{
    for (u32 i = 0; i < Buffers.size(); ++i)
        Buffers[i]->drop();
    for (u32 i = 0; i < Entries.size(); ++i)
        if (Entries[i].Mesh)
            Entries[i].Mesh->drop();
}

void CColladaMorphingMesh::instanciateMesh()
{
    const c8* source = collada::urlTarget(Morph->Source);
    IColladaMesh* base = Database.constructGeometry(source, nullptr);
    if (!base)
        base = Database.constructController(source, nullptr);
    Entries.push_back({base, 1.f});
    const res::Ptr<collada::SGeometry>* targets = Morph->TargetCount > 0 ? Morph->Targets.get() : nullptr;
    const f32* weights = Morph->TargetCount > 0 ? Morph->Weights.get() : nullptr;
    for (s32 k = 0; k < Morph->TargetCount; ++k) {
        IColladaMesh* mesh = Database.constructGeometry(targets[k].get(), nullptr);
        // A target that cannot be blended over the base's vertices is kept
        // as an entry without a mesh, like one that failed to build.
        if (mesh && !coversBase(base, mesh)) {
            mesh->drop();
            mesh = nullptr;
        }
        Entries.push_back({mesh, weights ? weights[k] : 0.f});
    }
    const u32 count = base ? base->getMeshBufferCount() : 0;
    Materials.set_used(count);
    for (u32 i = 0; i < count; ++i)
        Materials[i] = nullptr;
    MaterialDatabases.resize(count);
}

u32 CColladaMorphingMesh::getMeshBufferCount() const { return Entries[0].Mesh ? Entries[0].Mesh->getMeshBufferCount() : 0; }

const core::aabbox3d<f32>& CColladaMorphingMesh::getBoundingBox() const
{
    return Entries[0].Mesh ? Entries[0].Mesh->getBoundingBox() : EmptyBox;
}

u32 CColladaMorphingMesh::components(u32 i) const
{
    return video::EVC_POSITION | (Buffers[i]->getMaterial().getFlag(video::EMF_LIGHTING) ? video::EVC_NORMAL : 0);
}

void CColladaMorphingMesh::prepareMorphBuffers(bool useProcessBuffers, video::IVideoDriver* driver)
{
    IColladaMesh* base = Entries[0].Mesh;
    const u32 count = getMeshBufferCount();
    for (u32 i = 0; i < count; ++i) {
        IMeshBuffer* source = base->getMeshBuffer(i);
        collada::CMeshBufferProxy* proxy = new collada::CMeshBufferProxy(source, &base->getBoundingBox());
        proxy->Arrays.assign(source->getVertices(), source->getVertexType());
        collada::makeFloatOutput(proxy->Arrays);
        // Outputs never point into the file's own vertices.
        proxy->Arrays.Position.Pointer = nullptr;
        proxy->Arrays.Normal.Pointer = nullptr;
        Buffers.push_back(proxy);
        if (!useProcessBuffers && driver) {
            driver->getProcessBuffer(proxy->getVertexIndexStart(), proxy->getVertexIndexEnd(), components(i),
                                     video::EPBT_KEPT, proxy->Arrays, &proxy->DriverBinding, true);
            ProcessBufferHeld = 1;
        }
    }
}

s32 CColladaMorphingMesh::onPrepareBufferForRendering(s32 step, video::IVideoDriver* driver, u32 i)
{
    collada::CMeshBufferProxy* proxy = Buffers[i];
    const u32 r = driver->getProcessBuffer(proxy->getVertexIndexStart(), proxy->getVertexIndexEnd(), components(i),
                                           step == 0 ? video::EPBT_KEPT : video::EPBT_SCRATCH, proxy->Arrays,
                                           &proxy->DriverBinding, false);
    if (r & 4) {
        ProcessBufferHeld = 1;
        morph(i);
    }
    return (s32)r;
}

void CColladaMorphingMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 i)
{
    collada::CMeshBufferProxy* proxy = Buffers[i];
    driver->releaseProcessBuffer(video::EPBT_SCRATCH, proxy->Arrays.Position.Pointer, proxy->getVertexIndexStart(),
                                 proxy->Arrays.Position.Stride);
    proxy->Arrays.Position.Pointer = nullptr;
    proxy->Arrays.Normal.Pointer = nullptr;
    ProcessBufferHeld = 0;
}

void CColladaMorphingMesh::morph(u32 i)
{
    if (i >= Buffers.size())
        return;
    SArrays& out = Buffers[i]->Arrays;
    if (!out.Position.Pointer)
        return;
    const u32 first = Buffers[i]->getVertexIndexStart();
    const u32 end = Buffers[i]->getVertexIndexEnd();

    Entries[0].Weight = 1.f;
    if (Morph->Method == 0 && Entries.size() > 1) {
        f32 sum = 0.f;
        for (u32 e = 1; e < Entries.size(); ++e)
            sum += Entries[e].Weight;
        Entries[0].Weight = 1.f - sum;
    }

    bool initialised = false;
    bool normals = false;
    for (u32 e = 0; e < Entries.size(); ++e) {
        const f32 w = Entries[e].Weight;
        // Entries without a mesh (a target that failed to build) add nothing.
        if (w == 0.f || !Entries[e].Mesh)
            continue;
        const SArrays& in = arraysOf(Entries[e].Mesh->getMeshBuffer(i));
        if (!initialised) {
            normals = out.Normal.Pointer && in.Normal.Pointer;
            const bool plain = in.Position.Pointer && in.Position.Type == SArrays::ECT_FLOAT && in.Position.Stride == 12 &&
                               out.Position.Stride == 12;
            if (w == 1.f && plain) {
                std::memcpy(collada::outputAt(out.Position, first), in.Position.Pointer + (size_t)first * 12,
                            (size_t)(end - first) * 12);
            } else {
                for (u32 v = first; v < end; ++v) {
                    f32 p[3] = {0, 0, 0};
                    collada::readPosition(in, v, p);
                    f32* o = collada::outputAt(out.Position, v);
                    for (int k = 0; k < 3; ++k)
                        o[k] = p[k] * w;
                }
            }
            // A normal stream of a type that cannot be read gives no
            // direction: it counts as (0, 0, 0) rather than as what the
            // stack held.
            if (normals)
                for (u32 v = first; v < end; ++v) {
                    f32 n[3] = {0.f, 0.f, 0.f};
                    collada::readNormal(in, v, n);
                    f32* o = collada::outputAt(out.Normal, v);
                    for (int k = 0; k < 3; ++k)
                        o[k] = n[k] * w;
                }
            initialised = true;
            continue;
        }
        for (u32 v = first; v < end; ++v) {
            f32 p[3] = {0, 0, 0};
            collada::readPosition(in, v, p);
            f32* o = collada::outputAt(out.Position, v);
            for (int k = 0; k < 3; ++k)
                o[k] += w == 1.f ? p[k] : p[k] * w;
        }
        if (normals && in.Normal.Pointer)
            for (u32 v = first; v < end; ++v) {
                f32 n[3] = {0.f, 0.f, 0.f};
                collada::readNormal(in, v, n);
                f32* o = collada::outputAt(out.Normal, v);
                for (int k = 0; k < 3; ++k)
                    o[k] += w == 1.f ? n[k] : n[k] * w;
            }
    }
    if (!initialised)
        for (u32 v = first; v < end; ++v) {
            f32* o = collada::outputAt(out.Position, v);
            o[0] = o[1] = o[2] = 0.f;
        }
}

} // namespace scene
} // namespace zoz
