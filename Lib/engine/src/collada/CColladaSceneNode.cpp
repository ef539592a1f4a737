/*
 * Builds a transform node from a node record and keeps pointing at that record, so ids and user
 * property are read from it on demand and the stored transform can be restored after the node has
 * been moved. The record is not copied, so it must outlive the node. A null record is allowed: the
 * constructor then sets nothing and the accessors give an empty string or null. Bounds are
 * gathered by walking down nested nodes to their meshes.
 */
#include "CColladaSceneNode.h"

#include "SColladaRecords.h"

namespace zoz {
namespace collada {

CSceneNode::CSceneNode(const CColladaDatabase& database, const SNode* node)
    : scene::CEmptySceneNode(-1), IObject(database), Node(node)
{
    if (!node)
        return;
    setName(node->Name.c_str() ? node->Name.c_str() : "");
    setPosition(core::vector3d<f32>(node->Position[0], node->Position[1], node->Position[2]));
    setRotation(core::quaternion(node->Rotation[0], node->Rotation[1], node->Rotation[2], node->Rotation[3]));
    setScale(core::vector3d<f32>(node->Scale[0], node->Scale[1], node->Scale[2]));
}

scene::ESCENE_NODE_TYPE CSceneNode::getType() const { return ESNT_COLLADA_NODE; }

const c8* CSceneNode::getUID() const
{
    const c8* id = Node ? Node->Id.c_str() : nullptr;
    return id ? id : "";
}

const c8* CSceneNode::getScopeID() const
{
    const c8* id = Node ? Node->ScopeId.c_str() : nullptr;
    return id ? id : "";
}

const void* CSceneNode::getUserProperty() const { return Node ? Node->UserProperty.get() : nullptr; }

const c8* CSceneNode::getUserPropertyStr() const
{
    const SUserProperty* property = Node ? Node->UserProperty.get() : nullptr;
    return property ? property->Text.c_str() : nullptr;
}

// Without a record this node's own transform stays as it is, but a recursive call still goes on to
// the children.
void CSceneNode::resetTransform(bool recursive)
{
    if (Node) {
        setPosition(core::vector3d<f32>(Node->Position[0], Node->Position[1], Node->Position[2]));
        setRotation(core::quaternion(Node->Rotation[0], Node->Rotation[1], Node->Rotation[2], Node->Rotation[3]));
        setScale(core::vector3d<f32>(Node->Scale[0], Node->Scale[1], Node->Scale[2]));
    }
    if (recursive)
        for (ChildList::ConstIterator it = Children.begin(); it != Children.end(); ++it)
            (*it)->resetTransform(true);
}

s32 CSceneNode::computeBoundingBox(core::aabbox3d<f32>& box) const
{
    s32 found = 0;
    for (ChildList::ConstIterator it = Children.begin(); it != Children.end(); ++it) {
        const scene::ISceneNode* child = *it;
        core::aabbox3d<f32> contribution;
        if (child->getType() == ESNT_COLLADA_MESH) {
            contribution = child->getTransformedBoundingBox();
        } else if (child->getType() == ESNT_COLLADA_NODE) {
            // The nested call returns 0 when it found no mesh below; that branch is skipped so the
            // placeholder box of -1 to 1 never enters the result.
            const CSceneNode* node = dynamic_cast<const CSceneNode*>(child);
            contribution = core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1);
            if (!node || node->computeBoundingBox(contribution) == 0)
                continue;
        } else {
            continue;
        }
        // The first contribution replaces whatever the caller passed in; only later ones are
        // merged.
        if (found == 0)
            box = contribution;
        else
            box.addInternalBox(contribution);
        ++found;
    }
    return found;
}

} // namespace collada
} // namespace zoz
