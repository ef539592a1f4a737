#pragma once

// The particle parts of the binary scene runtime that are not built yet.
// Their records are read and checked with the rest of the document; nothing
// is constructed from them.

#include "CColladaSceneNode.h"

namespace zoz {
namespace collada {

class CSceneNodeAnimator;
class ISceneNodeAnimator;
// Stand-in: the Collada particle system node.
class CParticleSystemSceneNode;
struct SInstanceModularSkin;


} // namespace collada

namespace scene {
class CColladaMorphingMesh;
class CColladaSkinnedMesh;
class CColladaModularSkinnedMesh;
} // namespace scene
} // namespace zoz
