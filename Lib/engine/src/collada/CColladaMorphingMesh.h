#pragma once

// A base mesh blended with morph targets on the CPU. Each weight is a value
// that animation channels write; every preparation of a buffer for drawing
// blends it anew into storage the video driver hands out.

#include "CColladaMesh.h"

namespace zoz {
namespace collada {
struct SController;
struct SMorph;
} // namespace collada

namespace scene {

class CColladaMorphingMesh : public IColladaMesh {
public:
    CColladaMorphingMesh(const collada::CColladaDatabase& database, const collada::SController* controller,
                         bool useProcessBuffers, video::IVideoDriver* driver);
    ~CColladaMorphingMesh() override;

    E_TYPE getType() const override { return MORPHING; }
    u32 getMeshBufferCount() const override;
    IMeshBuffer* getMeshBuffer(u32 i) const override { return Buffers[i]; }
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    const core::aabbox3d<f32>& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3d<f32>&) override {}
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
    s32 onPrepareBufferForRendering(s32 step, video::IVideoDriver* driver, u32 buffer) override;
    void releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer) override;

    /// Blends buffer i from the current weights into its output arrays.
    void morph(u32 i);

    /// Entry 0 is the base mesh, entry k + 1 target k.
    u32 getEntryCount() const { return Entries.size(); }
    /// The weight of an entry (the address a weight channel writes), or null.
    f32* getWeightTarget(u32 entry) { return entry < Entries.size() ? &Entries[entry].Weight : nullptr; }
    IColladaMesh* getEntryMesh(u32 entry) const { return entry < Entries.size() ? Entries[entry].Mesh : nullptr; }

private:
    struct SEntry {
        IColladaMesh* Mesh;
        f32 Weight;
    };

    void instanciateMesh();
    void prepareMorphBuffers(bool useProcessBuffers, video::IVideoDriver* driver);
    u32 components(u32 i) const;

    core::array<collada::CMeshBufferProxy*> Buffers;
    core::array<SEntry> Entries;
    const collada::SMorph* Morph;
    core::aabbox3d<f32> EmptyBox;
};

} // namespace scene
} // namespace zoz
