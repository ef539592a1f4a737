#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class IMeshBuffer;
namespace quake3 {
struct SShader;
}

// Stand-in: the real node draws one mesh buffer with a Quake 3 shader; this
// one draws nothing and has a unit box.
class CQuake3ShaderSceneNode : public ISceneNode
{
public:
    CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, io::IFileSystem* fs, IMeshBuffer* buffer,
                           const quake3::SShader* shader)
        : ISceneNode(parent, mgr, id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1),
                     core::vector3d<f32>(1, 1, 1)),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)fs;
        (void)buffer;
        (void)shader;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_Q3SHADER_SCENE_NODE; }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
