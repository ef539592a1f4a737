#pragma once

#include "ILightSceneNode.h"

namespace zoz {
namespace scene {

/// Places one dynamic light in the graph; the light pass adds it to the
/// driver.
class CLightSceneNode : public ILightSceneNode
{
public:
    CLightSceneNode(s32 id, const core::vector3d<f32>& position, video::SColorf color, f32 radius);

    virtual void setLightData(const video::SLight& light) { LightData = light; }
    virtual const video::SLight& getLightData() const { return LightData; }
    virtual video::SLight& getLightData() { return LightData; }

    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return BBox; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_LIGHT; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);

    /// A copy attached under the new parent (this node's parent when null),
    /// which then owns it; without any parent the caller owns it.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);
    using ISceneNode::clone;

    /// Refreshes the light's transformation, direction, position, box and
    /// culling from the node.
    void doLightRecalc();

private:
    video::SLight LightData;
    core::aabbox3d<f32> BBox;
};

} // namespace scene

namespace video {
/// Names of the light types, closed by a null entry.
extern const char* const LightTypeNames[];
} // namespace video
} // namespace zoz
