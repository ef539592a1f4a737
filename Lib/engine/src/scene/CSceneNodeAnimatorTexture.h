#pragma once

#include "ISceneNodeAnimator.h"
#include "zozArray.h"

namespace zoz {
namespace video {
class ITexture;
}
namespace scene {

/// Swaps texture layer 0 of a node's materials through a list of textures.
class CSceneNodeAnimatorTexture : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame, bool loop,
                              u32 now);
    virtual ~CSceneNodeAnimatorTexture();

    virtual void animateNode(ISceneNode* node, u32 timeMs);
    /// Time-only passes change nothing here.
    virtual void updateTime(u32 timeMs) { (void)timeMs; }
    virtual ISceneNodeAnimator* createClone();
    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_TEXTURE; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);

private:
    void clearTextures();

    core::array<video::ITexture*> Textures;
    u32 TimePerFrame;
    u32 StartTime;
    u32 EndTime;
    bool Loop;
};

} // namespace scene
} // namespace zoz
