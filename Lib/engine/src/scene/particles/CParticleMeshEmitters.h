/*
 * Splits vertex emission into two layers: a template that holds the vertex options and walks a
 * mesh, and two classes that answer currentMesh with the mesh to walk. One returns a stored
 * pointer, the other asks its node's animated mesh for the present frame. Meshes and nodes are
 * held as plain pointers, so the caller must keep them alive while the emitter can still emit.
 */
#pragma once

// The two emitters that start particles at mesh vertices: of a fixed mesh,
// and of the current frame of an animated mesh scene node.

#include "CParticleEmitterBase.h"

namespace zoz {
namespace scene {

class IAnimatedMesh;
class IMeshBuffer;

namespace particles {

/// Members and emission over the vertices of a mesh chosen per emission.
template <class I>
class CParticleVertexEmitter : public CParticleEmitterBase<I>
{
public:
    // BufferCount and Current start empty because no mesh is known here; the derived constructors
    // assign one through their setters.
    CParticleVertexEmitter(bool useNormalDirection, const core::vector3df& direction, f32 normalDirectionModifier,
                           s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                           const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin,
                           u32 lifeTimeMax, s32 maxAngleDegrees)
        : CParticleEmitterBase<I>(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                  maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees),
          BufferCount(0), MBNumber(mbNumber), EveryMeshVertex(everyMeshVertex),
          UseNormalDirection(useNormalDirection), NormalDirectionModifier(normalDirectionModifier), Current(0)
    {
    }

    virtual void setUseNormalDirection(bool useNormalDirection = true) { UseNormalDirection = useNormalDirection; }
    // A divisor, not a factor; 0 makes particles start at rest when normals are used.
    virtual void setNormalDirectionModifier(f32 modifier) { NormalDirectionModifier = modifier; }
    virtual void setEveryMeshVertex(bool everyMeshVertex = true) { EveryMeshVertex = everyMeshVertex; }
    virtual bool isUsingNormalDirection() const { return UseNormalDirection; }
    virtual f32 getNormalDirectionModifier() const { return NormalDirectionModifier; }
    virtual bool getEveryMeshVertex() const { return EveryMeshVertex; }
    virtual bool getUseNormalDirection() const { return UseNormalDirection; }
    virtual s32 getMBNumber() const { return MBNumber; }

protected:
    /// The mesh read by this emission.
    virtual IMesh* currentMesh() = 0;

    // Fetched once per emission, so all due iterations read the same mesh, even when each adds
    // many particles.
    virtual void beginEmission() { Current = currentMesh(); }
    virtual void emitOnce(u32 now);

    void emitAtVertex(u32 now, const IMeshBuffer* mb, u32 v);

    // Number of buffers in the assigned mesh, the range for the random buffer choice.
    u32 BufferCount;
    // Negative for a random buffer on each iteration, otherwise the index of the only buffer used;
    // ignored while EveryMeshVertex is set.
    s32 MBNumber;
    bool EveryMeshVertex;
    bool UseNormalDirection;
    f32 NormalDirectionModifier;
    // Refreshed by beginEmission and may be null, in which case emitOnce adds nothing.
    IMesh* Current;
};

} // namespace particles

/// Emits at the vertices of a mesh it does not own.
class CParticleMeshEmitter : public particles::CParticleVertexEmitter<IParticleMeshEmitter>
{
public:
    CParticleMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
                         f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
                         u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                         const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees);

    // Null is accepted and stops emission until another mesh is set.
    virtual void setMesh(IMesh* mesh);
    virtual const IMesh* getMesh() const { return Mesh; }
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_MESH; }

protected:
    virtual IMesh* currentMesh() { return Mesh; }

private:
    IMesh* Mesh;
};

/// Emits at the vertices of the current frame of an animated mesh node it
/// does not own.
class CParticleAnimatedMeshSceneNodeEmitter
    : public particles::CParticleVertexEmitter<IParticleAnimatedMeshSceneNodeEmitter>
{
public:
    CParticleAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node, bool useNormalDirection,
                                          const core::vector3df& direction, f32 normalDirectionModifier,
                                          s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
                                          u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                          const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                          s32 maxAngleDegrees);

    virtual void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node);
    virtual const IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const { return MeshNode; }
    IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() { return MeshNode; }
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_ANIMATED_MESH; }

protected:
    // Gives null when no node is set or the node had no mesh at assignment.
    virtual IMesh* currentMesh();

private:
    IAnimatedMeshSceneNode* MeshNode;
    // Taken from the node when it is assigned; if the node's mesh is exchanged later,
    // setAnimatedMeshSceneNode must be called again to follow it.
    IAnimatedMesh* NodeMesh;
    IMesh* FirstFrameMesh;
};

} // namespace scene
} // namespace zoz
