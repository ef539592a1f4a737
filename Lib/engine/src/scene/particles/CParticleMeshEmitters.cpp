/*
 * Turns mesh vertices into particles. The base's emitt first calls beginEmission, which stores the
 * result of currentMesh in Current; emitOnce then picks vertices from that mesh, and emitAtVertex
 * gives each a travel vector and passes it to addParticle. BufferCount is set when a mesh or node
 * is assigned and serves the random buffer choice, so assignment has to go through the setters.
 */
#include "CParticleMeshEmitters.h"

#include "IAnimatedMesh.h"
#include "IAnimatedMeshSceneNode.h"
#include "IMesh.h"
#include "IMeshBuffer.h"

#include <cmath>

namespace zoz {
namespace scene {
namespace particles {

template <class I>
void CParticleVertexEmitter<I>::emitAtVertex(u32 now, const IMeshBuffer* mb, u32 v)
{
    const core::vector3df* pos = mb->getPosition(v);
    if (!pos)
        return;
    core::vector3df velocity = this->Direction;
    if (UseNormalDirection) {
        // The normal is divided by the modifier, so a larger modifier gives a slower particle: a
        // unit normal with 100 gives a length of 0.01.
        const core::vector3df* n = mb->getNormal(v);
        // A zero modifier would make the travel vector infinite: the
        // particle then starts at rest.
        velocity = (n && NormalDirectionModifier != 0.f) ? *n / NormalDirectionModifier : core::vector3df();
    }
    this->addParticle(now, *pos, velocity);
}

template <class I>
void CParticleVertexEmitter<I>::emitOnce(u32 now)
{
    IMesh* mesh = Current;
    if (!mesh)
        return;
    const u32 buffers = mesh->getMeshBufferCount();
    // Here one due iteration makes a particle for every vertex that has a position: 3 iterations
    // over 100 such vertices give 300 particles.
    if (EveryMeshVertex) {
        for (u32 b = 0; b < buffers; ++b) {
            const IMeshBuffer* mb = mesh->getMeshBuffer(b);
            if (!mb)
                continue;
            const u32 count = mb->getVertexCount();
            for (u32 v = 0; v < count; ++v)
                emitAtVertex(now, mb, v);
        }
        return;
    }
    u32 b;
    // A non-negative MBNumber fixes the buffer; a negative one asks for a random one.
    if (MBNumber >= 0) {
        b = (u32)MBNumber;
    } else {
        if (BufferCount == 0)
            return;
        b = (u32)os::Randomizer::rand() % BufferCount;
    }
    // BufferCount was taken at assignment, while buffers belongs to the mesh being read now, and
    // MBNumber has not been checked until here, so the index is tested against buffers.
    if (b >= buffers)
        return;
    const IMeshBuffer* mb = mesh->getMeshBuffer(b);
    if (!mb || mb->getVertexCount() == 0)
        return;
    const u32 v = (u32)os::Randomizer::rand() % mb->getVertexCount();
    emitAtVertex(now, mb, v);
}

// The template bodies are in this source file, so each interface used with them needs an explicit
// instantiation here, or linking fails.
template class CParticleVertexEmitter<IParticleMeshEmitter>;
template class CParticleVertexEmitter<IParticleAnimatedMeshSceneNodeEmitter>;

} // namespace particles

CParticleMeshEmitter::CParticleMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
                                           f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
                                           u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                           const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                           u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleVertexEmitter(useNormalDirection, direction, normalDirectionModifier, mbNumber, everyMeshVertex,
                             minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                             lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Mesh(0)
{
    // Goes through the setter so that BufferCount, zeroed by the base constructor, matches the
    // mesh.
    setMesh(mesh);
}

void CParticleMeshEmitter::setMesh(IMesh* mesh)
{
    Mesh = mesh;
    BufferCount = mesh ? mesh->getMeshBufferCount() : 0;
}

CParticleAnimatedMeshSceneNodeEmitter::CParticleAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
    f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleVertexEmitter(useNormalDirection, direction, normalDirectionModifier, mbNumber, everyMeshVertex,
                             minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                             lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      MeshNode(0), NodeMesh(0), FirstFrameMesh(0)
{
    setAnimatedMeshSceneNode(node);
}

void CParticleAnimatedMeshSceneNodeEmitter::setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node)
{
    MeshNode = node;
    NodeMesh = node ? node->getMesh() : 0;
    // This mesh is read only for its buffer count; emission uses the mesh of the node's current
    // frame.
    FirstFrameMesh = NodeMesh ? NodeMesh->getMesh(0, 255, -1, -1) : 0;
    BufferCount = FirstFrameMesh ? FirstFrameMesh->getMeshBufferCount() : 0;
}

IMesh* CParticleAnimatedMeshSceneNodeEmitter::currentMesh()
{
    if (!MeshNode || !NodeMesh)
        return 0;
    // floor picks the whole frame at or before the node's position, so 12.7 reads frame 12.
    return NodeMesh->getMesh((s32)std::floor(MeshNode->getFrameNr()), 255, MeshNode->getStartFrame(),
                             MeshNode->getEndFrame());
}

} // namespace scene
} // namespace zoz
