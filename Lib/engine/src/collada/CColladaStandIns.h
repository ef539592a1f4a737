#pragma once

// The animation, skin, morph, billboard and particle parts of the binary
// scene runtime that are not built yet. Their records are read and checked
// with the rest of the document; nothing is constructed from them.

#include "CColladaSceneNode.h"

namespace zoz {
namespace collada {

class CSceneNodeAnimator;
class ISceneNodeAnimator;
// Stand-in: the Collada particle system node.
class CParticleSystemSceneNode;
// Stand-in: the modular skin instance record.
struct SInstanceModularSkin;

// Stand-in: a billboard node turns to the camera; until it is built the node
// keeps the plain node's transform, name and children.
class CBillboardSceneNode : public CSceneNode {
public:
    CBillboardSceneNode(const CColladaDatabase& database, const SNode* node) : CSceneNode(database, node) {}
};

} // namespace collada

namespace scene {
class CColladaMorphingMesh;
class CColladaSkinnedMesh;
// Stand-in: the modular skinned mesh.
class CColladaModularSkinnedMesh;
} // namespace scene
} // namespace zoz
