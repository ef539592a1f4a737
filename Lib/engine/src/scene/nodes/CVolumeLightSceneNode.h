/*
 * Declares a scene node that owns the mesh of a light beam and exposes the parameters that shape
 * it. Slice counts and colours can be set at run time, and each setter rebuilds the mesh at once.
 * The distance and dimensions have getters here but change only through attribute loading. Bounds
 * and material come straight from the buffer, so they reflect the latest rebuild.
 */
#pragma once

#include "CMeshBuffer.h"
#include "IVolumeLightSceneNode.h"

namespace zoz {
namespace scene {

/// A volume light: a foot rectangle and two families of slices, built into
/// one mesh buffer whenever a parameter changes and drawn with blending.
class CVolumeLightSceneNode : public IVolumeLightSceneNode
{
public:
    CVolumeLightSceneNode(s32 id, u32 subdivU = 32, u32 subdivV = 32,
                          video::SColor foot = video::SColor(51, 0, 230, 180),
                          video::SColor tail = video::SColor(0, 0, 0, 0),
                          const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
                          const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
                          const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1));
    virtual ~CVolumeLightSceneNode();

    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);
    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Buffer->getBoundingBox(); }
    // There is one material, so the index is ignored and any value yields the same live reference.
    virtual video::SMaterial& getMaterial(u32 i)
    {
        (void)i;
        return Buffer->getMaterial();
    }
    virtual u32 getMaterialCount() const { return 1; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_CUBE; }
    virtual ISceneNode* clone();

    virtual void setSubDivideU(const u32 inU);
    virtual void setSubDivideV(const u32 inV);
    virtual u32 getSubDivideU() const { return SubdivideU; }
    virtual u32 getSubDivideV() const { return SubdivideV; }
    virtual void setFootColour(const video::SColor inColour);
    virtual void setTailColour(const video::SColor inColour);
    virtual video::SColor getFootColour() const { return FootColour; }
    virtual video::SColor getTailColour() const { return TailColour; }

    const IMeshBuffer* getMeshBuffer() const { return Buffer; }
    f32 getLightDistance() const { return LPDistance; }
    const core::vector3d<f32>& getLightDimensions() const { return LightDimensions; }

private:
    void addToBuffer(const video::S3DVertex& v);
    void constructLight();

    // Created in the constructor and dropped in the destructor; rebuilds refill this same buffer,
    // so pointers from getMeshBuffer() stay valid while the node lives.
    CMeshBuffer<video::S3DVertex>* Buffer;
    // A factor on the beam's height, not a length: the lines of the beam meet that many heights
    // below the foot. Larger values make the sides more nearly parallel.
    f32 LPDistance;
    u32 SubdivideU;
    u32 SubdivideV;
    video::SColor FootColour;
    video::SColor TailColour;
    // X and Z are the sides of the foot; Y is the length of the slanted edges, so the tail lies
    // slightly lower than Y.
    core::vector3d<f32> LightDimensions;
};

} // namespace scene
} // namespace zoz
