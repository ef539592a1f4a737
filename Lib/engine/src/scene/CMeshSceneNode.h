#pragma once

#include "IMeshSceneNode.h"
#include "zozArray.h"

namespace zoz {
namespace video {
class IVideoDriver;
}
namespace scene {

class IMesh;

/// Draws one static mesh with its own copy of the mesh's materials (or the
/// mesh's own in read-only mode), in the solid pass, the transparent pass
/// or both.
class CMeshSceneNode : public IMeshSceneNode
{
public:
    CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
                   const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
                   const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1));
    /// Attaches itself to the parent (for derived nodes that do so).
    CMeshSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
                   const core::vector3d<f32>& position, const core::quaternion& rotation,
                   const core::vector3d<f32>& scale);
    virtual ~CMeshSceneNode();

    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const;
    virtual video::SMaterial& getMaterial(u32 i);
    virtual u32 getMaterialCount() const;
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_MESH; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);
    virtual void setMesh(IMesh* mesh);
    virtual IMesh* getMesh() { return Mesh; }
    virtual void setReadOnlyMaterials(bool readonly) { ReadOnlyMaterials = readonly; }
    virtual bool isReadOnlyMaterials() const { return ReadOnlyMaterials; }
    /// A copy without parent or manager, owned by the caller.
    virtual ISceneNode* clone();

    /// The number of render calls since the last registration.
    u32 getPassCount() const { return PassCount; }

protected:
    void copyMaterials();
    bool isTransparent(const video::SMaterial& material) const;
    void drawNormals(video::IVideoDriver* driver);

    core::array<video::SMaterial> Materials;
    core::aabbox3d<f32> Box;
    video::SMaterial ReadOnlyMaterial;
    IMesh* Mesh;
    u32 PassCount;
    bool ReadOnlyMaterials;
};

} // namespace scene
} // namespace zoz
