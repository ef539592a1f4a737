#include "CColladaParticleSystemSceneNode.h"

#include "CColladaForceSceneNodes.h"
#include "CColladaMaterial.h"
#include "CRootSceneNode.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SColladaRecords.h"

#include <cstring>

namespace zoz {
namespace collada {

namespace {

const core::aabbox3d<f32> UnitBox(-1, -1, -1, 1, 1, 1);

/// Writes a 32-bit record value into an integer parameter's slot.
void setWord(ps::IParticleSystem* s, const c8* name, u32 value)
{
    if (void* slot = s->getParameter(name))
        std::memcpy(slot, &value, 4);
}

} // namespace

CParticleSystemSceneNode::CParticleSystemSceneNode(const CColladaDatabase& database, const SEmitter* emitter,
                                                   const res::vector<res::String>* forces, IRootSceneNode* root)
    : scene::ISceneNode(-1, core::vector3df(), core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1)),
      IObject(database), System(nullptr), RenderMesh(nullptr), LastAnimationTime(0), ViewMatrix(nullptr),
      Emitter(emitter), Forces(forces), Root(root), TextureTransformAnimated(false)
{
    setId(emitter ? emitter->Id.c_str() : "");
    if (root)
        root->ParticleSystems.push_back(this);
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
    delete System;
    if (RenderMesh)
        RenderMesh->drop();
    for (u32 i = 0; i < Materials.size(); ++i)
        Materials[i]->drop();
}

void CParticleSystemSceneNode::initParticleSystem()
{
    delete System;
    System = ps::PSManager::getInstance().createParticleSystem();
    if (Emitter) {
        const SEmitter& e = *Emitter;
        setWord(System, "EmitterType", e.Kind);
        const f32* x = e.Extents.get();
        if (x && e.Kind == 0) {
            System->setParameter("RadiusLength", x[0]);
            System->setParameter("Width", x[1]);
            System->setParameter("Height", x[2]);
        } else if (x && e.Kind == 1) {
            System->setParameter("RadiusLength", x[0]);
        } else if (x && e.Kind == 2) {
            System->setParameter("RadiusLength", x[0]);
            System->setParameter("Height", x[1]);
        }
        setWord(System, "MaxParticles", e.MaxParticles);
        System->setParameter("BirthRate", e.BirthRate);
        System->setParameter("Life", e.Life);
        System->setParameter("LifeVariation", e.LifeVariation);
        System->setParameter("TargetSize", e.TargetSize);
        System->setParameter("SizeVariation", e.SizeVariation);
        System->setParameter("SizeGrowthTime", e.SizeGrowthTime);
        System->setParameter("SizeFadeTime", e.SizeFadeTime);
        System->setParameter("Speed", e.Speed);
        System->setParameter("SpeedVariation", e.SpeedVariation);
        const f32* d = e.DirectionValues.get();
        core::vector3df* direction = static_cast<core::vector3df*>(System->getParameter("Direction"));
        if (e.DirectionKind == 1 && d) {
            if (direction)
                direction->set(d[0], d[1], d[2]);
            System->setParameter("DirectionVariation", d[3]);
        } else if (e.DirectionKind == 2 && d) {
            System->setParameter("DirectionVariation", d[1]);
        } else if (e.DirectionKind == 0 && direction) {
            direction->set(0.f, 0.f, 0.f);
        }
        setWord(System, "AnimKeyMappingType", e.AnimKeyMappingType);
        System->setParameter("AnimOffset", e.AnimOffset);
        System->setParameter("AnimOffsetVariation", e.AnimOffsetVariation);
        System->setParameter("AnimLength", e.AnimLength);
        System->setParameter("AnimLengthVariation", e.AnimLengthVariation);
        System->setParameter("AnimScaleMultiplier", e.AnimScaleMultiplier);
        System->setParameter("AnimScaleMultiplierVariation", e.AnimScaleMultiplierVariation);
    }

    if (!RenderMesh)
        RenderMesh = new ps::CPSQuadMeshBuffer();
    if (void* slot = System->getParameter("RenderMesh"))
        *static_cast<scene::IMeshBuffer**>(slot) = RenderMesh;
    ViewMatrix = static_cast<core::matrix4*>(System->getParameter("ViewMatrix"));
    System->setWorldMatrixPtr(AbsoluteTransformation.pointer());
    System->reset();
}

u32 CParticleSystemSceneNode::getParticleCount() const { return System ? (u32)System->Particles.size() : 0; }

void CParticleSystemSceneNode::prepareMaterial()
{
    if (!Root || !System)
        return;
    for (u32 i = 0; i < BoundMaterials.size(); ++i) {
        const SMaterial* record = BoundMaterials[i];
        if (!record)
            continue;
        CMaterial* material = Root->findMaterial(record->Id.c_str());
        if (!material) {
            material = Database.constructMaterial(record->Id.c_str(), Root);
            if (!material)
                continue;
            Root->Materials.push_back(material);
            material->refreshImageList();
            // Blended kinds draw with the texture and the particles' colours.
            switch ((u32)material->Material.getMaterialType()) {
            case 14:
            case 16:
            case 17:
            case 26:
                material->Material.setMaterialType(video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
                break;
            default:
                break;
            }
        }
        material->grab();
        Materials.push_back(material);
        RenderMesh->setMaterial(&material->Material);
        material->refreshImageList();
        if (material->Material.getFlag(video::EMF_LIGHTING))
            material->Material.setFlag(video::EMF_LIGHTING, false);

        // The tracks that animate this material's effect.
        const SEffect* effect = record->Effect.get();
        const c8* target = effect ? effect->Id.c_str() : nullptr;
        const SAnimation* colour = target ? Database.getAnimation(target, 21, 255) : nullptr;
        if (!colour && target)
            colour = Database.getAnimation(target, 25, 255);
        const SAnimation* transform = target ? Database.getAnimation(target, 256, 255) : nullptr;
        if (void* slot = System->getParameter("DiffuseColorTrack"))
            *static_cast<const void**>(slot) = colour;
        if (void* slot = System->getParameter("TextureTransformTrack"))
            *static_cast<const void**>(slot) = transform;
        if (transform)
            TextureTransformAnimated = true;
    }
}

void CParticleSystemSceneNode::attach(scene::ISceneNode* root)
{
    if (!root || !Forces)
        return;
    for (const res::String& reference : *Forces) {
        const c8* uid = reference.c_str();
        if (!uid || !uid[0])
            continue;
        scene::ISceneNode* named = findSceneNodeFromUID(root, uid[0] == '#' ? uid + 1 : uid);
        if (!named)
            continue;
        const ChildList& children = named->getChildren();
        for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
            if ((*it)->getType() == particle_system::CForceSceneNode::Type)
                static_cast<particle_system::CForceSceneNode*>(*it)->bind(this);
    }
}

void CParticleSystemSceneNode::OnAnimate(u32 timeMs)
{
    ISceneNode::OnAnimate(timeMs);
    LastAnimationTime = timeMs;
    if (System)
        System->update((f32)timeMs / 1000.f);
}

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
    if (!SceneManager || getParticleCount() == 0)
        return;
    SceneManager->registerNodeForRendering(this, Materials.size() ? &Materials[0]->Material : nullptr, nullptr,
                                           scene::ESNRP_TRANSPARENT);
}

void CParticleSystemSceneNode::render(void* renderData)
{
    (void)renderData;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver || !System)
        return;
    scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (ViewMatrix) {
        if (camera && camera->getViewFrustum())
            *ViewMatrix = camera->getViewFrustum()->Matrices[scene::SViewFrustum::ETS_VIEW];
        else
            ViewMatrix->makeIdentity();
    }
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    const ps::SRenderData data = System->getRenderData(0);
    if (TextureTransformAnimated && Materials.size()) {
        Materials[0]->Material.getTextureMatrix(0).makeIdentity();
    }
    if (Materials.size())
        driver->setMaterial(Materials[0]->Material);
    if (!data.ParticleCount || !data.Indices)
        return;
    driver->drawVertexPrimitiveList(data.Vertices, data.Indices, 0, (u32)data.VerticesPerParticle * data.ParticleCount,
                                    2 * data.ParticleCount, video::EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
}

const core::aabbox3d<f32>& CParticleSystemSceneNode::getBoundingBox() const { return UnitBox; }

video::SMaterial& CParticleSystemSceneNode::getMaterial(u32 i)
{
    if (i < Materials.size()) {
        Materials[i]->refreshImageList();
        return Materials[i]->Material;
    }
    return ISceneNode::getMaterial(i);
}

} // namespace collada
} // namespace zoz
