#pragma once

#include <vector>

#include "CMeshBuffer.h"
#include "IQ3Shader.h"
#include "ISceneNode.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class IMeshBuffer;

/// Draws one mesh buffer of a Quake 3 level with a Quake 3 shader: a
/// private copy of the buffer is animated on the CPU and drawn once per
/// shader stage, with the stage's texture, texture matrix, vertex
/// deformation, colours, coordinates, blending and depth settings.
class CQuake3ShaderSceneNode : public ISceneNode {
public:
    CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, io::IFileSystem* fileSystem,
                           IMeshBuffer* buffer, const quake3::SShader* shader);
    ~CQuake3ShaderSceneNode() override;

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    void render(void* renderData) override;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    /// The drawn buffer's material with stage i's current texture in layer
    /// 0 (none while the stage shows its first texture).
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return u32(stages.size()); }
    ESCENE_NODE_TYPE getType() const override { return ESNT_Q3SHADER_SCENE_NODE; }

    /// Transparent when the shader says "surfaceparm trans", else when the
    /// first stage with textures blends.
    bool isTransparent() const;

private:
    struct SShaderStage {
        core::array<video::ITexture*> textures;
        u32 currentTexture = 0;
        f32 framesPerSecond = 0.f;
        bool clamp = false;
    };

    void cloneBuffer(IMeshBuffer* buffer);
    void loadTextures(io::IFileSystem* fileSystem);
    void animate(u32 stage, core::matrix4& texture);
    void vertextransform_tcgen(f32 dt, const quake3::SModifierFunction& function);
    void vertextransform_autosprite(f32 dt, const quake3::SModifierFunction& function);
    /// The content of a variable of group g, empty when either is missing.
    const core::stringc& value(u32 group, const c8* name) const;

    CMeshBuffer<video::S3DVertex>* workingBuffer;
    CMeshBuffer<video::S3DVertex2TCoords>* sourceBuffer;
    // The node's own copy of the shader (holding a grab of its groups): the
    // level's shader list moves its entries as it grows.
    quake3::SShader ownShader;
    const quake3::SShader* shader;
    std::vector<SShaderStage> stages;
    f32 timeSeconds;
};

} // namespace scene
} // namespace zoz
