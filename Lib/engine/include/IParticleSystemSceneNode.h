/*
 * Joins emitters and affectors in one scene node, which holds at most one emitter but any number
 * of affectors, kept in the order they were added. The usual path is to create an object with one
 * of the factories, adjust it through its typed interface, attach it with setEmitter or
 * addAffector, and then release the creator's own reference. Creating alone has no effect on the
 * node, and skipping the final release keeps the object alive after the node has let go of it.
 */
#pragma once

#include "IParticleAffector.h"
#include "IParticleEmitter.h"
#include "ISceneNode.h"
#include "dimension2d.h"

namespace zoz {
namespace scene {

/// How the quads of a particle system face: 0 toward the camera, 1 flat
/// across the camera's up vector, turned with its heading.
enum E_PARTICLE_BILLBOARD_TYPE {
    EPBT_CAMERA_FACING = 0,
    EPBT_FLAT = 1
};

/// A scene node that emits, moves and draws particles with one emitter and
/// an ordered list of affectors.
class IParticleSystemSceneNode : public ISceneNode
{
public:
    // Passes no parent and no scene manager on to ISceneNode, unlike the second constructor of
    // IMeshSceneNode, so both links have to be made elsewhere.
    IParticleSystemSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
                             const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    // Called without an argument, this sets 5 by 5 and does not leave the size as it was.
    virtual void setParticleSize(const core::dimension2d<f32>& size = core::dimension2d<f32>(5.f, 5.f)) = 0;
    virtual void setParticlesAreGlobal(bool global = true) = 0;
    /// The emitter (may be null), no reference taken.
    virtual IParticleEmitter* getEmitter() = 0;
    /// Takes a reference to the new emitter (null allowed), releases the old.
    virtual void setEmitter(IParticleEmitter* emitter) = 0;
    /// Takes a reference and appends the affector.
    virtual void addAffector(IParticleAffector* affector) = 0;
    // This interface has no call to remove a single affector. To take one out, clear the list and
    // add the others again in their old order, holding references to them meanwhile; to pause one,
    // setEnabled(false) on it leaves the list alone.
    virtual void removeAllAffectors() = 0;

    // Factories: each returns a new object with one reference owned by the
    // caller, not attached to the node.
    virtual IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(
        IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
        f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
        u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
        u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    // The trailing parameters, from direction to maxAngleDegrees, come in the same order in all
    // the emitter factories. Direction, rates and colours can be changed later through
    // IParticleEmitter, but it has no setters for the life times or the angle, so those must be
    // right at creation.
    virtual IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                                  u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                  const video::SColor& minStartColor,
                                                  const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                  u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    // The centre, normal and direction have the same type, as do radius and length, so swapped
    // arguments compile without complaint. Note that the radius comes before the normal and the
    // length after it.
    virtual IParticleCylinderEmitter* createCylinderEmitter(
        const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length, bool outlineOnly,
        const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
        const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
        s32 maxAngleDegrees) = 0;
    virtual IParticleMeshEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection,
                                                    const core::vector3df& direction, f32 normalDirectionModifier,
                                                    s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
                                                    u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                    const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                    u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    // Returns the base interface, since a point has no shape parameters to expose.
    virtual IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                                 u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                 const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                 u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    // Radius and ring thickness are neighbouring floats; the order matches the setters in
    // IParticleRingEmitter.
    virtual IParticleRingEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                                                    const core::vector3df& direction, u32 minParticlesPerSecond,
                                                    u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                    const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                    u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    virtual IParticleSphereEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
                                                        const core::vector3df& direction, u32 minParticlesPerSecond,
                                                        u32 maxParticlesPerSecond,
                                                        const video::SColor& minStartColor,
                                                        const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                        u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    // The speed can only be given here, as IParticleAttractionAffector has no setter for it. Four
    // bools follow in a row, with attract first: false, true, false, true means attract off, X and
    // Z affected, Y not.
    virtual IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed,
                                                                  bool attract, bool affectX, bool affectY,
                                                                  bool affectZ) = 0;
    // The time is a whole number here but a float in the affector's setter and getter. Floats hold
    // whole numbers exactly only up to 16,777,216, so a larger time may read back rounded.
    virtual IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
                                                                    u32 timeNeededToFadeOut) = 0;
    virtual IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) = 0;
    // Speed comes first and the pivot second, both as vectors of the same type, so the compiler
    // cannot catch a swap.
    virtual IParticleRotationAffector* createRotationAffector(const core::vector3df& speed,
                                                              const core::vector3df& pivotPoint) = 0;
    // The two floats are followed by two whole-number times. A time of 0.5 passed here is cut to
    // 0, while setGrowForTime and setFadeForTime accept the fraction.
    virtual IParticleSizeAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                                      u32 fadeForTime) = 0;
    // The time comes before the variation. Swapped arguments still compile through implicit
    // conversion: (0.5f, 1000) gives a time of 0 and a variation of 1000.
    virtual IParticleSpinAffector* createSpinAffector(u32 spinTime, f32 variation) = 0;

    virtual u32 getNumberOfParticles() const = 0;
    virtual void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) = 0;
    // This interface declares no getter for the transparency, nor for particle size, the global
    // flag or the billboard type, so callers that need the values later have to remember them.
    virtual void setTransparency(f32 transparency) = 0;
};

} // namespace scene
} // namespace zoz
