/*
 * Keeps live particles in one array, changes them a step at a time and draws them from a single
 * mesh buffer. Control runs through doParticleSystem, which takes the array from emission through
 * the affectors to a new bounding box. The create methods build the emitters and affectors that
 * setEmitter and addAffector accept. Setters with a body here only store their value, so a change
 * has no effect until later code reads the field. Bounds and material are read straight from the
 * quad buffer, which the node therefore needs for as long as it can be queried.
 */
#pragma once

#include "CMeshBuffer.h"
#include "IParticleSystemSceneNode.h"
#include "zozArray.h"
#include "zozList.h"

namespace zoz {
namespace scene {

/// The engine's classic particle node: one emitter, an ordered list of
/// affectors, at most MaxParticles live particles stepped on the engine's
/// virtual clock and drawn as quads in one indexed call.
class CParticleSystemSceneNode : public IParticleSystemSceneNode
{
public:
    /// The cap on live particles; 4 vertices each stay within 16-bit indices.
    static const u32 MaxParticles = 16250;

    CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3d<f32>& position,
                             const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale);
    virtual ~CParticleSystemSceneNode();

    // The 5 x 5 default belongs to this declaration: C++ picks default arguments by the static
    // type of the call, so a call through a base pointer uses the default declared there. Keep the
    // two in step.
    virtual void setParticleSize(const core::dimension2d<f32>& size = core::dimension2d<f32>(5.f, 5.f));
    // Stores the flag alone; the positions of particles already alive are not converted here.
    virtual void setParticlesAreGlobal(bool global = true) { ParticlesAreGlobal = global; }
    // Hands out the stored pointer unchecked and takes no reference on it, so a caller that keeps
    // it must allow for a later setEmitter.
    virtual IParticleEmitter* getEmitter() { return Emitter; }
    virtual void setEmitter(IParticleEmitter* emitter);
    // Affectors form a sequence, so the order of these calls matters whenever one affector changes
    // a value that another reads.
    virtual void addAffector(IParticleAffector* affector);
    virtual void removeAllAffectors();

    // Rates and lifetimes are neighbouring u32 pairs, minimum first; swapped values still compile,
    // so check the order at each call.
    virtual IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(
        IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
        f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
        u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
        u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees);
    // No parameter has a default here, so a call through this class must supply all of them.
    virtual IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                                  u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                  const video::SColor& minStartColor,
                                                  const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                  u32 lifeTimeMax, s32 maxAngleDegrees);
    // `normal` and `direction` are both vectors and separate inputs: swapping them compiles but
    // changes the meaning of the call.
    virtual IParticleCylinderEmitter* createCylinderEmitter(
        const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length, bool outlineOnly,
        const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
        const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
        s32 maxAngleDegrees);
    // After the first argument the parameters match createAnimatedMeshSceneNodeEmitter one for
    // one; this one takes a mesh where the other takes a scene node.
    virtual IParticleMeshEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection,
                                                    const core::vector3df& direction, f32 normalDirectionModifier,
                                                    s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
                                                    u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                    const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                    u32 lifeTimeMax, s32 maxAngleDegrees);
    // Returns the plain emitter interface, as there are no shape parameters to expose.
    virtual IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                                 u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                 const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                 u32 lifeTimeMax, s32 maxAngleDegrees);
    virtual IParticleRingEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                                                    const core::vector3df& direction, u32 minParticlesPerSecond,
                                                    u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                    const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                    u32 lifeTimeMax, s32 maxAngleDegrees);
    virtual IParticleSphereEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
                                                        const core::vector3df& direction, u32 minParticlesPerSecond,
                                                        u32 maxParticlesPerSecond,
                                                        const video::SColor& minStartColor,
                                                        const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                        u32 lifeTimeMax, s32 maxAngleDegrees);
    // Four bools follow one another: first the choice between attraction and its opposite, then
    // one switch per axis.
    virtual IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed,
                                                                  bool attract, bool affectX, bool affectY,
                                                                  bool affectZ);
    virtual IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
                                                                    u32 timeNeededToFadeOut);
    virtual IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost);
    virtual IParticleRotationAffector* createRotationAffector(const core::vector3df& speed,
                                                              const core::vector3df& pivotPoint);
    virtual IParticleSizeAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                                      u32 fadeForTime);
    virtual IParticleSpinAffector* createSpinAffector(u32 spinTime, f32 variation);

    virtual u32 getNumberOfParticles() const { return Particles.size(); }
    virtual void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) { BillboardType = type; }
    virtual void setTransparency(f32 transparency) { Transparency = transparency; }

    // A value written here comes back only if deserializeAttributes reads it too, so extend both
    // methods together.
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);
    virtual void OnRegisterSceneNode();
    virtual void OnAnimate(u32 timeMs);
    virtual void render(void* renderData);
    // The reference points into the quad buffer, so its contents change when a particle step
    // recomputes the box; copy it to compare two steps.
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return QuadBuffer->getBoundingBox(); }
    virtual video::SMaterial& getMaterial(u32 i)
    {
        (void)i;
        // Every index yields the same material, in line with getMaterialCount returning 1.
        return QuadBuffer->getMaterial();
    }
    virtual u32 getMaterialCount() const { return 1; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_PARTICLE_SYSTEM; }
    // A cloned emitter that follows an animated mesh node needs a node to follow, which is why
    // OwnedEmitterNode exists.
    virtual ISceneNode* clone();

    /// One particle step at `now` (ms): emission, affectors, removal of the
    /// dead, motion and the bounding box.
    void doParticleSystem(u32 now);

    /// The live particles, in emission order.
    const core::array<SParticle>& getParticles() const { return Particles; }
    /// The quad buffer the particles are drawn from.
    const CMeshBuffer<video::S3DVertex>* getQuadBuffer() const { return QuadBuffer; }

private:
    // At the cap, 16250 particles take 16250 * 4 = 65000 vertices, so the highest index is 64999
    // and still fits in 16 bits.
    void reallocateBuffers();

    core::list<IParticleAffector*> Affectors;
    IParticleEmitter* Emitter;
    // getParticles exposes this array by reference, so pointers to its elements must not be kept
    // across a step that adds or removes particles.
    core::array<SParticle> Particles;
    core::dimension2d<f32> ParticleSize;
    // Kept between steps because doParticleSystem receives a point in time, not an interval: 1000
    // followed by 1016 means 16 ms have passed.
    u32 LastStepTime;
    // getBoundingBox and getMaterial dereference this without a check, so it must be valid before
    // either is called.
    CMeshBuffer<video::S3DVertex>* QuadBuffer;
    E_PARTICLE_BILLBOARD_TYPE BillboardType;
    bool ParticlesAreGlobal;
    f32 Transparency;
    /// The copy of an animated mesh node made for a cloned emitter.
    ISceneNode* OwnedEmitterNode;
};

} // namespace scene
} // namespace zoz
