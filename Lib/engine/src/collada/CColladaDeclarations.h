#pragma once

// Forward declarations of the scene runtime's node and mesh kinds that the
// registries of a built scene name.

#include "CColladaSceneNode.h"

namespace zoz {
namespace collada {

class CSceneNodeAnimator;
class ISceneNodeAnimator;
class CParticleSystemSceneNode;
struct SInstanceModularSkin;


} // namespace collada

namespace scene {
class CColladaMorphingMesh;
class CColladaSkinnedMesh;
class CColladaModularSkinnedMesh;
} // namespace scene
} // namespace zoz
