#pragma once

#include "ISceneNode.h"
#include "S3DVertex.h"

namespace zoz {
namespace scene {

/// Six textured faces around the active camera, drawn before the scene.
class CSkyBoxSceneNode : public ISceneNode
{
public:
    /// Textures in the order top, bottom, left, right, front, back; each may be null.
    CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left, video::ITexture* right,
                     video::ITexture* front, video::ITexture* back, s32 id);

    /// Registers once per face (render data 1 to 6) for the sky-box pass.
    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual video::SMaterial& getMaterial(u32 i) { return Material[i < 6 ? i : 5]; }
    virtual u32 getMaterialCount() const { return 6; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_SKY_BOX; }

    /// A copy under newParent (or this node's parent); the parent keeps it.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager = 0);
    using ISceneNode::clone;

    const video::S3DVertex* getVertices() const { return Vertices; }

private:
    core::aabbox3d<f32> Box;
    u16 Indices[4];
    video::S3DVertex Vertices[24];
    video::SMaterial Material[6];
};

} // namespace scene
} // namespace zoz
