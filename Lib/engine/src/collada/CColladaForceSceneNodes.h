/*
 * Declares a common base that reads a force record, and three node classes that each keep the
 * values in a Block of their own. A node is constructed from its record first and bound to
 * particle nodes afterwards, since bind passes on the Block that the constructor filled. The Block
 * refers to the node's matrix, so placing the node in the scene also places the force.
 */
#pragma once

// Particle forces placed in a scene: gravity, wind and deflector nodes whose
// force objects act on the particle systems that bind them.

#include "CColladaDatabase.h"
#include "ISceneNode.h"
#include "PForces.h"

namespace zoz {
namespace collada {

class CParticleSystemSceneNode;
struct SForce;

namespace particle_system {

// Usable by itself as a force that has no effect, since its bind does nothing.
class CForceSceneNode : public scene::ISceneNode, public IObject
{
public:
    // The derived classes do not override getType, so all of them report this value. To tell them
    // apart, look at the record's Kind or the C++ class.
    static constexpr scene::ESCENE_NODE_TYPE Type = (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'f');

    CForceSceneNode(const CColladaDatabase& database, const SForce* force);

    scene::ESCENE_NODE_TYPE getType() const override { return Type; }
    const core::aabbox3d<f32>& getBoundingBox() const override;
    // Forces have nothing to draw.
    void render(void*) override {}
    const c8* getUID() const override { return getId(); }
    /// Gives the node's force to the particle node's system.
    virtual void bind(CParticleSystemSceneNode* particles) { (void)particles; }

    const SForce* getForce() const { return Force; }

protected:
    /// The record's parameter block as words, or null.
    const u32* words() const;
    // Word i as a float, or 0 when there is no record or the word lies outside the parameter
    // block.
    f32 word(u32 i) const;

    // Not owned and possibly null; it points into the document, which has to outlive the node.
    const SForce* Force;
};

class CGravityForceSceneNode : public CForceSceneNode
{
public:
    CGravityForceSceneNode(const CColladaDatabase& database, const SForce* force);
    void bind(CParticleSystemSceneNode* particles) override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
    // Holds a pointer to this node's matrix and is itself passed on by address, so it must not be
    // moved while bound.
    ps::SGravityBlock Block;
};

class CWindForceSceneNode : public CForceSceneNode
{
public:
    CWindForceSceneNode(const CColladaDatabase& database, const SForce* force);
    void bind(CParticleSystemSceneNode* particles) override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
    // Bound by address in the same way as the gravity Block.
    ps::SWindBlock Block;
};

class CDeflectorForceSceneNode : public CForceSceneNode
{
public:
    CDeflectorForceSceneNode(const CColladaDatabase& database, const SForce* force);
    void bind(CParticleSystemSceneNode* particles) override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
    // Filled once from the record, then changed only in place.
    ps::SDeflectorBlock Block;
};

} // namespace particle_system
} // namespace collada
} // namespace zoz
