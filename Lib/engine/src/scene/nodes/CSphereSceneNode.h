#pragma once

#include "IMeshSceneNode.h"

namespace zoz {
namespace scene {

/// A sphere mesh from the geometry creator.
class CSphereSceneNode : public IMeshSceneNode
{
public:
    /// The parent and scene manager are not used: the scene manager attaches the node.
    CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent, ISceneManager* mgr, s32 id,
                     const core::vector3d<f32>& position, const core::vector3d<f32>& rotation,
                     const core::vector3d<f32>& scale);
    virtual ~CSphereSceneNode();

    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);
    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const;
    virtual video::SMaterial& getMaterial(u32 i);
    virtual u32 getMaterialCount() const { return 1; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_SPHERE; }

    /// The sphere keeps its own mesh.
    virtual void setMesh(IMesh* mesh) { (void)mesh; }
    virtual IMesh* getMesh() { return Mesh; }
    virtual void setReadOnlyMaterials(bool readonly) { (void)readonly; }
    virtual bool isReadOnlyMaterials() const { return false; }

    /// A copy under newParent (or this node's parent); the parent keeps it.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager = 0);
    using ISceneNode::clone;

private:
    IMesh* Mesh;
    core::aabbox3d<f32> Box;
    f32 Radius;
    u32 PolyCountX;
    u32 PolyCountY;
};

} // namespace scene
} // namespace zoz
