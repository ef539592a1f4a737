/*
 * Builds the root node of a scene made from a Collada database and answers look-ups by name for
 * its materials, images, particle systems and nodes. Registry look-ups index newly appended
 * entries on demand, while node look-ups rebuild a whole-tree index when the tree revision has
 * moved. In animation mode 1 the scene animates in OnAnimate; in mode 0 that call only updates the
 * position and notes the time, and OnRegisterSceneNode animates later if the box is in view.
 */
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

/// Indexes the entries appended since the last look-up (all of them again
/// if the registry shrank).
template <class T, class Key>
T* IRootSceneNode::findInRegistry(const core::array<T*>& registry, SRegistryIndex& index, const c8* name, Key key)
{
    if (!name)
        return nullptr;
    // Only the size is compared, so the index relies on entries being appended, not replaced in
    // place.
    if (registry.size() < index.Indexed) {
        index.Texts.clear();
        index.Entries.clear();
        index.Indexed = 0;
    }
    for (; index.Indexed < registry.size(); ++index.Indexed) {
        const s32 number = index.Texts.add(key(registry[index.Indexed]));
        // emplace keeps the first entry for a number, so among duplicate names the earliest
        // registered one is found.
        if (number >= 0)
            index.Entries.emplace(number, index.Indexed);
    }
    const auto found = index.Entries.find(index.Texts.find(name));
    return found == index.Entries.end() ? nullptr : registry[found->second];
}

void IRootSceneNode::setStableTexts(const void* begin, size_t size)
{
    MaterialIndex.Texts.setStableRange(begin, size);
    ImageIndex.Texts.setStableRange(begin, size);
    ParticleSystemIndex.Texts.setStableRange(begin, size);
}

// Charges a build step against the scene's limits. A refused step charges nothing and sets
// PastBuildBudget, so later steps fail too: with 10 nodes left, asking for 11 is refused, and so
// is asking for 1 afterwards. Once BuildEnded is set, steps pass uncounted.
bool IRootSceneNode::spendBuild(u32 nodes, u64 buffers, u64 particles)
{
    if (BuildEnded)
        return true;
    // Comparing with what is left, instead of adding first, keeps a huge request from wrapping
    // round and slipping under the limit.
    if (PastBuildBudget || nodes > MaxSceneNodes - BuiltNodes || buffers > u64(MaxSceneBuffers - BuiltBuffers) ||
        particles > u64(MaxSceneParticles - BuiltParticles)) {
        PastBuildBudget = true;
        return false;
    }
    BuiltNodes += nodes;
    BuiltBuffers += u32(buffers);
    BuiltParticles += u32(particles);
    return true;
}

// The result carries no added reference. Although const, the look-up may extend the index.
CMaterial* IRootSceneNode::findMaterial(const c8* id) const
{
    return findInRegistry(Materials, MaterialIndex, id, [](const CMaterial* m) { return m->getId(); });
}

CImage* IRootSceneNode::findImage(const c8* id) const
{
    return findInRegistry(Images, ImageIndex, id, [](const CImage* i) { return i->getId(); });
}

CParticleSystemSceneNode* IRootSceneNode::getParticleSystem(const c8* name) const
{
    return findInRegistry(ParticleSystems, ParticleSystemIndex, name,
                          [](const CParticleSystemSceneNode* p) { return p->getUID(); });
}

CRootSceneNode::CRootSceneNode(const CColladaDatabase& database)
    : CSceneNode(database, nullptr), Constructed(false), AnimationMode(1), LastAnimationTime(0),
      SceneBox(-1, -1, -1, 1, 1, 1)
{
    setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
    if (const CResFile* file = database.getResFile()) {
        const res::File& container = file->getContainer();
        setStableTexts(container.image, container.imageSize);
        UIDs.setStableRange(container.image, container.imageSize);
        ScopeIDs.setStableRange(container.image, container.imageSize);
    }
}

// Gives back the one reference the registry holds on each material and image; particle systems are
// not dropped here.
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
    // Before Constructed is set, a mesh is only registered, not attached.
    if (Constructed && mesh)
        mesh->attach(this);
}

// Visits a node before its children and keeps the first holder of each id. If two siblings share a
// UID, the earlier one wins, and so does a match anywhere beneath the earlier one.
void CRootSceneNode::indexSubtree(scene::ISceneNode* node)
{
    const s32 uid = UIDs.add(node->getUID());
    if (uid >= 0)
        NodesByUID.emplace(uid, node);
    const s32 scope = ScopeIDs.add(node->getScopeID());
    if (scope >= 0)
        NodesByScopeID.emplace(scope, node);
    const ChildList& children = node->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
        indexSubtree(*it);
}

void CRootSceneNode::indexTree()
{
    if (TreeIndexed && TreeIndexRevision == scene::ISceneNode::getTreeRevision())
        return;
    // The maps are keyed by numbers from the text tables, so all four must be emptied together.
    UIDs.clear();
    ScopeIDs.clear();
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
    const auto found = NodesByUID.find(UIDs.find(uid));
    return found == NodesByUID.end() ? nullptr : found->second;
}

scene::ISceneNode* CRootSceneNode::findNodeByScopeID(const c8* scopeId)
{
    if (!scopeId)
        return nullptr;
    indexTree();
    const auto found = NodesByScopeID.find(ScopeIDs.find(scopeId));
    return found == NodesByScopeID.end() ? nullptr : found->second;
}

scene::ISceneNode* findSceneNodeFromUID(scene::ISceneNode* start, const c8* uid)
{
    // A root answers from its index; another start node searches for itself, and a null start
    // yields null.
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
    // Kept in every mode, because mode 0 animates with it at registration.
    LastAnimationTime = timeMs;
}

void CRootSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    CSceneNode::serializeAttributes(out, options);
    out->addString("Source", getUID());
}

// The "Source" written above is not read back, as getUID takes it from the database's file.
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
        // Starts at the translation, then adds each axis's smaller and larger product, which keeps
        // the box ordered under negative scale. With scale -2, translation 5 and x from -1 to 3,
        // the products are 2 and -6, giving -1 to 7.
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
    // Animation must come before registration, so that nodes register in the pose of the current
    // frame.
    CSceneNode::OnAnimate(LastAnimationTime);
    CSceneNode::OnRegisterSceneNode();
}

} // namespace collada
} // namespace zoz
