#pragma once

#include "CColladaDatabase.h"
#include "CEmptySceneNode.h"

namespace zoz {
namespace collada {

struct SNode;

/// The node built for a node record: an empty transform node that remembers
/// its record, so its id, scope id, user property and stored transform stay
/// reachable.
class CSceneNode : public scene::CEmptySceneNode, public IObject {
public:
    CSceneNode(const CColladaDatabase& database, const SNode* node);

    scene::ESCENE_NODE_TYPE getType() const override;
    const c8* getUID() const override;
    const c8* getScopeID() const override;
    /// The node's user-property record, or null.
    const void* getUserProperty() const;
    /// The user-property record's text, or null.
    const c8* getUserPropertyStr() const;
    using scene::ISceneNode::getUserProperty;
    using scene::ISceneNode::getUserPropertyStr;
    /// Puts the stored position, rotation and scale back (and the children's).
    void resetTransform(bool recursive) override;

    /// Gathers the transformed boxes of mesh nodes below into box; returns
    /// how many contributed (box unchanged when none).
    s32 computeBoundingBox(core::aabbox3d<f32>& box) const;

    const SNode* getNodeRecord() const { return Node; }

protected:
    const SNode* Node;
};

/// The type codes of Collada scene nodes.
const scene::ESCENE_NODE_TYPE ESNT_COLLADA_ROOT = (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'r');
const scene::ESCENE_NODE_TYPE ESNT_COLLADA_NODE = (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'n');
const scene::ESCENE_NODE_TYPE ESNT_COLLADA_MESH = (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'm');
const scene::ESCENE_NODE_TYPE ESNT_COLLADA_CAMERA = (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'c');

} // namespace collada
} // namespace zoz
