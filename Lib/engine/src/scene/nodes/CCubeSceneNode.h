#pragma once

#include "CMeshBuffer.h"
#include "IMeshSceneNode.h"
#include "SMesh.h"

namespace zoz {
namespace scene {

/// An axis-aligned cube of a given edge length around the node's origin.
class CCubeSceneNode : public IMeshSceneNode
{
public:
    CCubeSceneNode(f32 size, s32 id, const core::vector3d<f32>& position, const core::vector3d<f32>& rotation,
                   const core::vector3d<f32>& scale);
    virtual ~CCubeSceneNode();

    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);
    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Buffer->getBoundingBox(); }
    virtual video::SMaterial& getMaterial(u32 i)
    {
        (void)i;
        return Buffer->getMaterial();
    }
    virtual u32 getMaterialCount() const { return 1; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_CUBE; }
    virtual ISceneNode* clone();

    /// The cube keeps its own mesh.
    virtual void setMesh(IMesh* mesh) { (void)mesh; }
    virtual IMesh* getMesh() { return &Mesh; }
    virtual void setReadOnlyMaterials(bool readonly) { (void)readonly; }
    virtual bool isReadOnlyMaterials() const { return false; }

    /// Rebuilds the vertices for the current size.
    void setSize();
    f32 getSize() const { return Size; }

private:
    SMesh Mesh;
    CMeshBuffer<video::S3DVertex>* Buffer;
    f32 Size;
};

} // namespace scene
} // namespace zoz
