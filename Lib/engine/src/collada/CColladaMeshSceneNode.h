#pragma once

// Draws a Collada mesh buffer by buffer, each with its shared Collada
// material, registering every buffer in the solid or transparent pass.

#include "IMeshBuffer.h"
#include "IMeshSceneNode.h"
#include "zozArray.h"

namespace zoz {
namespace collada {
class CMaterial;
class IRootSceneNode;
struct SNode;
} // namespace collada

namespace scene {

class IColladaMesh;

class CColladaMeshSceneNode : public IMeshSceneNode {
public:
    CColladaMeshSceneNode(IColladaMesh* mesh, collada::IRootSceneNode* root, const collada::SNode* node, s32 id,
                          const core::vector3d<f32>& position, const core::quaternion& rotation,
                          const core::vector3d<f32>& scale);
    ~CColladaMeshSceneNode() override;

    /// Takes each buffer's material from the root's cache, building it there
    /// when missing.
    void prepareMaterial();

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    void render(void* renderData) override;
    s32 getRenderVertexCount(void* renderData) const override;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    void setVisible(bool visible) override;
    const c8* getUID() const override;
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return Materials.size(); }
    void notifyMaterialChanged() override { MaterialsChanged = true; }
    ESCENE_NODE_TYPE getType() const override;
    void onMaterialChanged() override;
    void notifyVisibilityChanged(bool visible) override;

    void setMesh(IMesh*) override {}
    IMesh* getMesh() override;
    void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
    bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }
    virtual IMeshBuffer* getMeshBuffer(u32 i);

    s32 getTransparentCount() const { return TransparentCount; }
    s32 getSolidCount() const { return SolidCount; }
    collada::CMaterial* getColladaMaterial(u32 i) const { return i < Materials.size() ? Materials[i] : nullptr; }

protected:
    void clearRenderingFlags();
    /// The material buffer i draws with (null when it has none).
    const video::SMaterial* drawMaterial(u32 i);

    const collada::SNode* Node;
    IColladaMesh* Mesh;
    collada::IRootSceneNode* Root;
    bool ReadOnlyMaterials;
    bool MaterialsChanged;
    s32 TransparentCount, SolidCount;
    core::array<collada::CMaterial*> Materials;
    core::array<s8> Transparent;
};

} // namespace scene
} // namespace zoz
