/*
 * Turns force records into scene nodes that can add their force to a particle system. Each
 * constructor copies the record's parameter words into the node's Block and points Block.World at
 * the node's own transformation. Later, bind hands the address of that Block to a new force object
 * in the particle system. The attribute methods write the Block out and change it in place, so the
 * record itself is never altered. The base class does the guarded reading of words that all three
 * kinds rely on.
 */
#include "CColladaForceSceneNodes.h"

#include "CColladaParticleSystemSceneNode.h"
#include "IAttributes.h"
#include "SColladaRecords.h"

#include <cstring>

namespace zoz {
namespace collada {
namespace particle_system {

namespace {
// One box for all force nodes. It needs static lifetime because getBoundingBox returns a reference
// to it.
const core::aabbox3d<f32> UnitBox(-1, -1, -1, 1, 1, 1);
}

CForceSceneNode::CForceSceneNode(const CColladaDatabase& database, const SForce* force)
    : scene::ISceneNode(-1, core::vector3df(), core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1)),
      IObject(database), Force(force)
{
    // A null record is accepted: the id becomes empty and every parameter then reads as 0.
    setId(force ? force->Id.c_str() : "");
}

const core::aabbox3d<f32>& CForceSceneNode::getBoundingBox() const { return UnitBox; }

const u32* CForceSceneNode::words() const
{
    // A kind that has no parameter bytes gives null even if the record is present, so callers test
    // this one result in place of both conditions.
    return Force && SForce::parameterBytes(Force->Kind) ? reinterpret_cast<const u32*>(Force->Parameters.get())
                                                        : nullptr;
}

f32 CForceSceneNode::word(u32 i) const
{
    // The test asks whether the whole word fits in the block. With 12 bytes, word 2 ends at (2 +
    // 1) * 4 = 12 and is read, while word 3 would end at 16 and gives 0. The copy takes over the
    // bits as a float without reading an integer object through a float pointer.
    const u32* w = words();
    f32 v = 0.f;
    if (w && (i + 1) * 4 <= SForce::parameterBytes(Force->Kind))
        std::memcpy(&v, w + i, 4);
    return v;
}

// Gravity ------------------------------------------------------------------

CGravityForceSceneNode::CGravityForceSceneNode(const CColladaDatabase& database, const SForce* force)
    : CForceSceneNode(database, force)
{
    // Points at the node's live matrix and is not a snapshot, so later moves of the node show
    // through it. It also ties the Block to this node: a Block copied elsewhere would still refer
    // to this matrix.
    Block.World = AbsoluteTransformation.pointer();
    Block.Strength = word(0);
    Block.Decay = word(1);
    const u32* w = words();
    // This word is an integer, so it is taken raw; word(2) would reinterpret its bits as a float.
    // The Kind test keeps word 2 of another kind of force from being used as a type.
    Block.Type = w && Force->Kind == 0 ? (s32)w[2] : 0;
}

void CGravityForceSceneNode::bind(CParticleSystemSceneNode* particles)
{
    // Does nothing without a particle node or before that node has its system. Each successful
    // call adds another force object, so binding twice adds the force twice. The force gets the
    // address of Block, so the node has to outlive its use.
    if (particles && particles->getParticleSystem())
        particles->getParticleSystem()->addPForce(
            new ps::PForceProxy<ps::PGravity>(&Block, 0, ps::PGravity(&Block)));
}

void CGravityForceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    // The base writes the general node attributes first; the force's own values follow under names
    // that deserializeAttributes looks up again.
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("decay", Block.Decay);
    out->addFloat("strength", Block.Strength);
    out->addInt("type", Block.Type);
}

void CGravityForceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    // Assigning single fields keeps Block.World and the address of Block unchanged.
    Block.Decay = in->getAttributeAsFloat("decay");
    Block.Strength = in->getAttributeAsFloat("strength");
}

// Wind ---------------------------------------------------------------------

CWindForceSceneNode::CWindForceSceneNode(const CColladaDatabase& database, const SForce* force)
    : CForceSceneNode(database, force)
{
    Block.World = AbsoluteTransformation.pointer();
    Block.Strength = word(0);
    Block.Decay = word(1);
    const u32* w = words();
    Block.Type = w && Force->Kind == 1 ? (s32)w[2] : 0;
    // Words 3 to 5 follow the integer type word, so a full wind block takes 6 * 4 = 24 bytes. With
    // a shorter block the missing values become 0.
    Block.Turbulence = word(3);
    Block.Frequency = word(4);
    Block.Scale = word(5);
}

void CWindForceSceneNode::bind(CParticleSystemSceneNode* particles)
{
    // The same conditions as for gravity: no particle node or no system means no force is added,
    // and the Block is passed by address.
    if (particles && particles->getParticleSystem())
        particles->getParticleSystem()->addPForce(new ps::PForceProxy<ps::PWind>(&Block, 0, ps::PWind(&Block)));
}

void CWindForceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("strength", Block.Strength);
    out->addFloat("decay", Block.Decay);
    out->addFloat("turbulence", Block.Turbulence);
    out->addFloat("frequency", Block.Frequency);
    out->addFloat("scale", Block.Scale);
}

void CWindForceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    // Only the numbers are replaced; the link to the node's matrix set up by the constructor
    // stays.
    Block.Strength = in->getAttributeAsFloat("strength");
    Block.Decay = in->getAttributeAsFloat("decay");
    Block.Turbulence = in->getAttributeAsFloat("turbulence");
    Block.Frequency = in->getAttributeAsFloat("frequency");
    Block.Scale = in->getAttributeAsFloat("scale");
}

// Deflector ----------------------------------------------------------------

CDeflectorForceSceneNode::CDeflectorForceSceneNode(const CColladaDatabase& database, const SForce* force)
    : CForceSceneNode(database, force)
{
    Block.World = AbsoluteTransformation.pointer();
    // All seven parameters are floats, so word() serves for each and no Kind test is needed to
    // stay in bounds. The last, word 6, needs a block of 28 bytes.
    Block.Bounce = word(0);
    Block.Variation = word(1);
    Block.Chaos = word(2);
    Block.Friction = word(3);
    Block.InheritVelocity = word(4);
    Block.Width = word(5);
    Block.Length = word(6);
}

void CDeflectorForceSceneNode::bind(CParticleSystemSceneNode* particles)
{
    // The Block's address goes into the force object, so this node must stay alive while the
    // particle system uses it.
    if (particles && particles->getParticleSystem())
        particles->getParticleSystem()->addPForce(
            new ps::PForceProxy<ps::PDeflector>(&Block, 0, ps::PDeflector(&Block)));
}

void CDeflectorForceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("bounce", Block.Bounce);
    out->addFloat("variation", Block.Variation);
    out->addFloat("chaos", Block.Chaos);
    out->addFloat("friction", Block.Friction);
    out->addFloat("inheritVelocity", Block.InheritVelocity);
    out->addFloat("width", Block.Width);
    out->addFloat("length", Block.Length);
}

void CDeflectorForceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    // Reads the same seven names that serializeAttributes writes; a name changed in one has to be
    // changed in the other.
    Block.Bounce = in->getAttributeAsFloat("bounce");
    Block.Variation = in->getAttributeAsFloat("variation");
    Block.Chaos = in->getAttributeAsFloat("chaos");
    Block.Friction = in->getAttributeAsFloat("friction");
    Block.InheritVelocity = in->getAttributeAsFloat("inheritVelocity");
    Block.Width = in->getAttributeAsFloat("width");
    Block.Length = in->getAttributeAsFloat("length");
}

} // namespace particle_system
} // namespace collada
} // namespace zoz
