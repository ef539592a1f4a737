/*
 * Describes how new particles come into being: the base interface carries what every emitter
 * shares (direction, rate, start colours), and the derived ones add the shape or mesh to emit
 * from. On each step the caller passes the elapsed time to emitt and gets back a count and a
 * pointer to the new particles. That array is only lent, so the caller has to copy the particles
 * out before it calls emitt again. With a count of zero the pointer must not be relied on.
 */
#pragma once

#include "IAttributeExchangingObject.h"
#include "SParticle.h"
#include "aabbox3d.h"

namespace zoz {
namespace scene {

// Only pointers to these two classes appear below, so declaring them is enough; code that calls
// into them has to include their own headers.
class IAnimatedMeshSceneNode;
class IMesh;

/// Emitter kinds, numbered as ParticleEmitterTypeNames.
enum E_PARTICLE_EMITTER_KIND {
    // Zero is a real kind here, unlike EPAT_NONE among the affectors, so a zeroed value means a
    // point emitter. "No emitter" is EPET_COUNT, which is 7.
    EPET_POINT = 0,
    EPET_ANIMATED_MESH,
    EPET_BOX,
    EPET_CYLINDER,
    EPET_MESH,
    EPET_RING,
    EPET_SPHERE,
    /// A node without emitter, when the node is saved.
    EPET_COUNT
};

/// Names of the emitter kinds, ended by a null entry.
extern const c8* const ParticleEmitterTypeNames[];

/// Produces new particles for a particle system scene node.
class IParticleEmitter : public virtual io::IAttributeExchangingObject
{
public:
    using io::IAttributeExchangingObject::deserializeAttributes;

    virtual ~IParticleEmitter() {}

    /// Emits the particles due after `timeSinceLastCall` ms; on a non-zero
    /// count `outArray` points at them, valid until the next call.
    virtual s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) = 0;

    virtual void setDirection(const core::vector3df& newDirection) = 0;
    // The rate limits are whole particles per second, and the two setters are separate calls, so
    // the minimum can exceed the maximum between them. At 50 per second one particle falls due
    // every 20 ms; with 10 ms steps an implementation has to carry the unused time over to reach
    // that rate.
    virtual void setMinParticlesPerSecond(u32 minPPS) = 0;
    virtual void setMaxParticlesPerSecond(u32 maxPPS) = 0;
    virtual void setMinStartColor(const video::SColor& color) = 0;
    virtual void setMaxStartColor(const video::SColor& color) = 0;
    virtual const core::vector3df& getDirection() const = 0;
    virtual u32 getMinParticlesPerSecond() const = 0;
    virtual u32 getMaxParticlesPerSecond() const = 0;
    virtual const video::SColor& getMinStartColor() const = 0;
    virtual const video::SColor& getMaxStartColor() const = 0;

    /// Reads the emitter's attributes from `startIndex` on; returns the index
    /// where reading stopped.
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = 0)
    {
        (void)startIndex;
        (void)in;
        (void)options;
        return 0;
    }

    // Has a body because the point emitter has no interface of its own: createPointEmitter returns
    // a plain IParticleEmitter. The price is that a new emitter which forgets to override this
    // compiles and reports itself as a point emitter.
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_POINT; }
};

// Repeats the normal and vertex options of IParticleMeshEmitter, but the two are unrelated types
// with different kinds (1 and 4), so a pointer to one must not be cast to the other.
class IParticleAnimatedMeshSceneNodeEmitter : public IParticleEmitter
{
public:
    virtual void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) = 0;
    // Calling this without an argument turns the option on. Default arguments are taken from the
    // static type of the pointer, so an override should repeat the same default.
    virtual void setUseNormalDirection(bool useNormalDirection = true) = 0;
    virtual void setNormalDirectionModifier(f32 normalDirectionModifier) = 0;
    virtual void setEveryMeshVertex(bool everyMeshVertex = true) = 0;
    // Gives the node back as const although the setter takes it non-const: it can be inspected
    // through the emitter but not changed.
    virtual const IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const = 0;
    virtual bool isUsingNormalDirection() const = 0;
    virtual f32 getNormalDirectionModifier() const = 0;
    virtual bool getEveryMeshVertex() const = 0;
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_ANIMATED_MESH; }
};

class IParticleBoxEmitter : public IParticleEmitter
{
public:
    virtual void setBox(const core::aabbox3df& box) = 0;
    virtual const core::aabbox3df& getBox() const = 0;
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_BOX; }
};

// Combines two vectors of the same type, a position (centre) and an axis (normal), with a radius
// and a length; the inherited direction is a third, independent vector.
class IParticleCylinderEmitter : public IParticleEmitter
{
public:
    virtual void setCenter(const core::vector3df& center) = 0;
    virtual void setNormal(const core::vector3df& normal) = 0;
    virtual void setRadius(f32 radius) = 0;
    virtual void setLength(f32 length) = 0;
    // Without an argument this switches to outline only; pass false to go back.
    virtual void setOutlineOnly(bool outlineOnly = true) = 0;
    virtual const core::vector3df& getCenter() const = 0;
    virtual const core::vector3df& getNormal() const = 0;
    virtual f32 getRadius() const = 0;
    virtual f32 getLength() const = 0;
    virtual bool getOutlineOnly() const = 0;
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_CYLINDER; }
};

class IParticleMeshEmitter : public IParticleEmitter
{
public:
    // Changes only the mesh. The mbNumber given to createMeshEmitter has no setter in this
    // interface.
    virtual void setMesh(IMesh* mesh) = 0;
    virtual void setUseNormalDirection(bool useNormalDirection = true) = 0;
    virtual void setNormalDirectionModifier(f32 normalDirectionModifier) = 0;
    virtual void setEveryMeshVertex(bool everyMeshVertex = true) = 0;
    virtual const IMesh* getMesh() const = 0;
    virtual bool isUsingNormalDirection() const = 0;
    virtual f32 getNormalDirectionModifier() const = 0;
    virtual bool getEveryMeshVertex() const = 0;
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_MESH; }
};

// Adds a thickness to the centre and radius that the sphere emitter also has; the kind, not the
// shared setters, tells the two apart.
class IParticleRingEmitter : public IParticleEmitter
{
public:
    virtual void setCenter(const core::vector3df& center) = 0;
    virtual void setRadius(f32 radius) = 0;
    virtual void setRingThickness(f32 ringThickness) = 0;
    virtual const core::vector3df& getCenter() const = 0;
    virtual f32 getRadius() const = 0;
    virtual f32 getRingThickness() const = 0;
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_RING; }
};

class IParticleSphereEmitter : public IParticleEmitter
{
public:
    virtual void setCenter(const core::vector3df& center) = 0;
    virtual void setRadius(f32 radius) = 0;
    virtual const core::vector3df& getCenter() const = 0;
    virtual f32 getRadius() const = 0;
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_SPHERE; }
};

} // namespace scene
} // namespace zoz
