#include "CRootSceneNode.h"

#include "CColladaMaterial.h"
#include "CColladaParticleSystemSceneNode.h"
#include "CColladaSkinnedMesh.h"
#include "CResFileManager.h"
#include "ECullingTypes.h"
#include "IAttributes.h"
#include "ISceneManager.h"
#include "SColladaRecords.h"

#include <cstring>
#include <strings.h>

namespace zoz {
namespace collada {

CMaterial* IRootSceneNode::findMaterial(const c8* id) const
{
    for (u32 i = 0; id && i < Materials.size(); ++i)
        if (std::strcmp(Materials[i]->getId(), id) == 0)
            return Materials[i];
    return nullptr;
}

CImage* IRootSceneNode::findImage(const c8* id) const
{
    for (u32 i = 0; id && i < Images.size(); ++i)
        if (std::strcmp(Images[i]->getId(), id) == 0)
            return Images[i];
    return nullptr;
}

CParticleSystemSceneNode* IRootSceneNode::getParticleSystem(const c8* name) const
{
    for (u32 i = 0; name && i < ParticleSystems.size(); ++i) {
        const c8* uid = ParticleSystems[i]->getUID();
        if (uid && strcasecmp(uid, name) == 0)
            return ParticleSystems[i];
    }
    return nullptr;
}

CRootSceneNode::CRootSceneNode(const CColladaDatabase& database)
    : CSceneNode(database, nullptr), Constructed(false), AnimationMode(1), LastAnimationTime(0),
      SceneBox(-1, -1, -1, 1, 1, 1)
{
    setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
}

CRootSceneNode::~CRootSceneNode()
{
    for (u32 i = 0; i < Materials.size(); ++i)
        Materials[i]->drop();
    for (u32 i = 0; i < Images.size(); ++i)
        Images[i]->drop();
}

void CRootSceneNode::addSkinnedMesh(scene::CColladaSkinnedMesh* mesh)
{
    IRootSceneNode::addSkinnedMesh(mesh);
    if (Constructed && mesh)
        mesh->attach(this);
}

const c8* CRootSceneNode::getUID() const
{
    const CResFile* file = Database.getResFile();
    return file ? file->getName().c_str() : "";
}

void CRootSceneNode::OnAnimate(u32 timeMs)
{
    if (AnimationMode == 1)
        CSceneNode::OnAnimate(timeMs);
    else
        updateAbsolutePosition(true);
    LastAnimationTime = timeMs;
}

void CRootSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    CSceneNode::serializeAttributes(out, options);
    out->addString("Source", getUID());
}

void CRootSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    CSceneNode::deserializeAttributes(in, options);
}

void CRootSceneNode::OnRegisterSceneNode()
{
    if (AnimationMode != 0) {
        CSceneNode::OnRegisterSceneNode();
        return;
    }
    // Only a scene whose box is in view animates and registers.
    const core::CMatrix4<f32>& m = getAbsoluteTransformation();
    core::aabbox3d<f32> box;
    const f32 lo[3] = {SceneBox.MinEdge.X, SceneBox.MinEdge.Y, SceneBox.MinEdge.Z};
    const f32 hi[3] = {SceneBox.MaxEdge.X, SceneBox.MaxEdge.Y, SceneBox.MaxEdge.Z};
    f32 outLo[3], outHi[3];
    for (int j = 0; j < 3; ++j) {
        outLo[j] = outHi[j] = m[12 + j];
        for (int i = 0; i < 3; ++i) {
            const f32 a = m[i * 4 + j] * lo[i];
            const f32 b = m[i * 4 + j] * hi[i];
            outLo[j] += a < b ? a : b;
            outHi[j] += a < b ? b : a;
        }
    }
    box.MinEdge.set(outLo[0], outLo[1], outLo[2]);
    box.MaxEdge.set(outHi[0], outHi[1], outHi[2]);
    if (SceneManager && SceneManager->isCulled(box, scene::EAC_FRUSTUM_BOX))
        return;
    CSceneNode::OnAnimate(LastAnimationTime);
    CSceneNode::OnRegisterSceneNode();
}

} // namespace collada
} // namespace zoz
