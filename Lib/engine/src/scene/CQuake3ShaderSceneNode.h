#pragma once

#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

class IMeshBuffer;
namespace quake3 {
struct SShader;
}

// Stand-in: the real node draws one mesh buffer with a Quake 3 shader; this one draws nothing.
class CQuake3ShaderSceneNode : public CStandInSceneNode<ISceneNode, ESNT_Q3SHADER_SCENE_NODE>
{
public:
    CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, io::IFileSystem* fs, IMeshBuffer* buffer, const quake3::SShader* shader)
        : CStandInSceneNode<ISceneNode, ESNT_Q3SHADER_SCENE_NODE>(parent, mgr, id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1))
    {
        (void)fs;
        (void)buffer;
        (void)shader;
    }
};

} // namespace scene
} // namespace zoz
