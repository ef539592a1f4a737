#pragma once

// A Collada node that turns to face the active camera: its parent's rotation
// is replaced by a facing rotation each time its absolute position is
// updated.

#include "CColladaSceneNode.h"

namespace zoz {
namespace collada {

class CBillboardSceneNode : public CSceneNode {
public:
    CBillboardSceneNode(const CColladaDatabase& database, const SNode* node) : CSceneNode(database, node) {}

    /// Without a scene manager, an active camera or a parent the absolute
    /// transformation keeps its value; the children are updated either way.
    void updateAbsolutePosition(bool recursive) override;
};

} // namespace collada
} // namespace zoz
