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

namespace {

/// Indexes the entries appended since the last call (all of them again if
/// the registry shrank), keeping the first entry of each id.
template <class T>
T* findInRegistry(const core::array<T*>& registry, std::unordered_map<std::string_view, u32>& ids, u32& indexed,
                  const c8* id)
{
    if (!id)
        return nullptr;
    if (registry.size() < indexed) {
        ids.clear();
        indexed = 0;
    }
    for (; indexed < registry.size(); ++indexed)
        ids.emplace(std::string_view(registry[indexed]->getId()), indexed);
    const auto found = ids.find(std::string_view(id));
    return found == ids.end() ? nullptr : registry[found->second];
}

std::string foldCase(const c8* text)
{
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return folded;
}

} // namespace

CMaterial* IRootSceneNode::findMaterial(const c8* id) const
{
    return findInRegistry(Materials, MaterialIds, MaterialsIndexed, id);
}

CImage* IRootSceneNode::findImage(const c8* id) const
{
    return findInRegistry(Images, ImageIds, ImagesIndexed, id);
}

CParticleSystemSceneNode* IRootSceneNode::getParticleSystem(const c8* name) const
{
    if (!name)
        return nullptr;
    if (ParticleSystems.size() < ParticleSystemsIndexed) {
        ParticleSystemUIDs.clear();
        ParticleSystemsIndexed = 0;
    }
    for (; ParticleSystemsIndexed < ParticleSystems.size(); ++ParticleSystemsIndexed)
        if (const c8* uid = ParticleSystems[ParticleSystemsIndexed]->getUID())
            ParticleSystemUIDs.emplace(foldCase(uid), ParticleSystemsIndexed);
    const auto found = ParticleSystemUIDs.find(foldCase(name));
    return found == ParticleSystemUIDs.end() ? nullptr : ParticleSystems[found->second];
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

void CRootSceneNode::indexSubtree(scene::ISceneNode* node)
{
    if (const c8* uid = node->getUID())
        NodesByUID.emplace(foldCase(uid), node);
    if (const c8* scope = node->getScopeID())
        NodesByScopeID.emplace(foldCase(scope), node);
    const ChildList& children = node->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
        indexSubtree(*it);
}

void CRootSceneNode::indexTree()
{
    if (TreeIndexed && TreeIndexRevision == scene::ISceneNode::getTreeRevision())
        return;
    NodesByUID.clear();
    NodesByScopeID.clear();
    indexSubtree(this);
    TreeIndexed = true;
    TreeIndexRevision = scene::ISceneNode::getTreeRevision();
}

scene::ISceneNode* CRootSceneNode::findNodeByUID(const c8* uid)
{
    if (!uid)
        return nullptr;
    indexTree();
    const auto found = NodesByUID.find(foldCase(uid));
    return found == NodesByUID.end() ? nullptr : found->second;
}

scene::ISceneNode* CRootSceneNode::findNodeByScopeID(const c8* scopeId)
{
    if (!scopeId)
        return nullptr;
    indexTree();
    const auto found = NodesByScopeID.find(foldCase(scopeId));
    return found == NodesByScopeID.end() ? nullptr : found->second;
}

scene::ISceneNode* findSceneNodeFromUID(scene::ISceneNode* start, const c8* uid)
{
    if (CRootSceneNode* root = dynamic_cast<CRootSceneNode*>(start))
        return root->findNodeByUID(uid);
    return start ? start->getSceneNodeFromUID(uid) : nullptr;
}

scene::ISceneNode* findSceneNodeFromScopeID(scene::ISceneNode* start, const c8* scopeId)
{
    if (CRootSceneNode* root = dynamic_cast<CRootSceneNode*>(start))
        return root->findNodeByScopeID(scopeId);
    return start ? start->getSceneNodeFromScopeID(scopeId) : nullptr;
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
