#pragma once

// A body assembled from one skinned module per category (head, torso, ...)
// sharing one skeleton. Modules with equal materials are merged into one
// buffer each, so the body draws with one buffer per distinct material;
// every module is skinned into its slice of the merged buffer.

#include "CColladaSkinnedMesh.h"
#include "SMaterial.h"

#include <vector>

namespace zoz {
namespace collada {
struct SInstanceModularSkin;
class IRootSceneNode;
} // namespace collada

namespace scene {

class CColladaModularSkinnedMesh : public IColladaSkinnedMesh {
public:
    /// storageSetting 0 reallocates merged storage on every rebuild; any other
    /// value only grows it.
    CColladaModularSkinnedMesh(const collada::CColladaDatabase& database, const collada::SInstanceModularSkin* instance,
                               collada::IRootSceneNode* root, s32 storageSetting, bool useProcessBuffers,
                               video::IVideoDriver* driver);
    ~CColladaModularSkinnedMesh() override;

    struct SModularMeshBuffer {
        CColladaMeshBufferRef* Buffer = nullptr;
        video::SMaterial Material;
        core::array<s32> Slots;
        std::vector<u8> Storage;
    };

    E_TYPE getType() const override { return MODULAR_SKINNED; }
    u32 getMeshBufferCount() const override { return Merged.size(); }
    IMeshBuffer* getMeshBuffer(u32 i) const override { return Merged[i]->Buffer; }
    using IColladaSkinnedMesh::getMeshBuffer;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    void onAnimate(u32 timeMs) override;
    s32 onPrepareBufferForRendering(s32 step, video::IVideoDriver* driver, u32 buffer) override;
    void releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer) override;
    void skin(u32 buffer) override;
    void setIsSkinningEnabled(bool enable) override;

    s32 getCategoryCount() const;
    const c8* getCategoryName(s32 category) const;
    s32 getCategoryModuleCount(s32 category) const;
    const c8* getModuleName(s32 category, s32 module) const;
    /// The index within its category of the first module of this name, or -1.
    s32 getModuleId(const c8* name) const;
    s32 getCurrentModuleId(s32 slot) const { return Current[(u32)slot]; }
    IColladaSkinnedMesh* getModuleMesh(s32 slot) const { return Modules[(u32)slot]; }
    s32 getSlotCount() const { return (s32)Current.size(); }
    void setModuleCount(s32 count, bool rebuild);
    /// Builds the module (-1: none) for the slot and merges the buffers anew.
    void setCategoryModule(s32 slot, s32 module);
    const SModularMeshBuffer& getMergedBuffer(u32 i) const { return *Merged[i]; }

protected:
    /// How a rebuild obtains the storage of each merged buffer.
    enum E_STORAGE_POLICY {
        /// Reallocated only when too small.
        ESP_GROW = 0,
        /// Reallocated on every rebuild.
        ESP_RENEW = 1,
        /// Never allocated: a merged buffer whose storage is too small stops
        /// the rebuild with a logged error.
        ESP_NEVER_ALLOCATE = 2
    };
    /// Chosen from the constructor's setting; only a derived mesh selects
    /// ESP_NEVER_ALLOCATE.
    s32 StoragePolicy;

private:
    void updateBuffer(bool positionsInProcessBuffers);
    void clearMerged();
    void dropModule(u32 slot);
    void computeBoundingBox();

    const collada::SInstanceModularSkin* Instance;
    collada::IRootSceneNode* Root;
    core::array<s32> Current;
    core::array<IColladaSkinnedMesh*> Modules;
    core::array<SModularMeshBuffer*> Merged;
    core::aabbox3d<f32> Box;
    bool BoxStale;
};

} // namespace scene
} // namespace zoz
