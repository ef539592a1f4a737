#pragma once

// The scene node of an emitter instance: one model-based particle system
// configured from the emitter record, fed with the node's world matrix and
// the camera's view matrix, drawn with the emitter's material.

#include "CColladaDatabase.h"
#include "CPSQuadMeshBuffer.h"
#include "ISceneNode.h"
#include "PSParticleSystem.h"
#include "ResFile.h"
#include "zozArray.h"

namespace zoz {
namespace collada {

class CMaterial;
class IRootSceneNode;
struct SEmitter;
struct SMaterial;

class CParticleSystemSceneNode : public scene::ISceneNode, public IObject
{
public:
    static constexpr scene::ESCENE_NODE_TYPE Type = (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'p');

    /// Appends itself to the root's list of particle nodes (not counted).
    CParticleSystemSceneNode(const CColladaDatabase& database, const SEmitter* emitter,
                             const res::vector<res::String>* forces, IRootSceneNode* root);
    ~CParticleSystemSceneNode() override;

    /// Creates the system and fills its parameters from the emitter record.
    virtual void initParticleSystem();
    virtual u32 getParticleCount() const;
    /// Takes the bound materials, their colour and texture tracks.
    virtual void prepareMaterial();
    /// Binds the force nodes the instance names, found under `root`.
    virtual void attach(scene::ISceneNode* root);

    void OnAnimate(u32 timeMs) override;
    void OnRegisterSceneNode() override;
    void render(void* renderData) override;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return Materials.size(); }
    scene::ESCENE_NODE_TYPE getType() const override { return Type; }
    scene::ISceneNode* clone() override { return nullptr; }
    const c8* getUID() const override { return getId(); }

    ps::IParticleSystem* getParticleSystem() const { return System; }
    const SEmitter* getEmitter() const { return Emitter; }

    /// The material records bound by the instance, filled by the database.
    core::array<const SMaterial*> BoundMaterials;

private:
    ps::IParticleSystem* System;
    ps::CPSQuadMeshBuffer* RenderMesh;
    u32 LastAnimationTime;
    core::matrix4* ViewMatrix;
    const SEmitter* Emitter;
    const res::vector<res::String>* Forces;
    IRootSceneNode* Root;
    core::array<CMaterial*> Materials;
    bool TextureTransformAnimated;
};

} // namespace collada
} // namespace zoz
