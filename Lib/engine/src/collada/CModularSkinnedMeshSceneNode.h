#pragma once

// Draws a modular skinned mesh and exposes the module chosen for each of its
// categories as an enumeration attribute.

#include "CSkinnedMeshSceneNode.h"

namespace zoz {
namespace collada {

class CModularSkinnedMeshSceneNode : public CSkinnedMeshSceneNode {
public:
    using CSkinnedMeshSceneNode::CSkinnedMeshSceneNode;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
    scene::ESCENE_NODE_TYPE getType() const override;
};

const scene::ESCENE_NODE_TYPE ESNT_COLLADA_MODULAR_SKINNED_MESH =
    (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'M');

} // namespace collada
} // namespace zoz
