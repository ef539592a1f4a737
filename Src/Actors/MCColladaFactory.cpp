#include "MCColladaFactory.h"

#include "CColladaSkinnedMesh.h"
#include "CZozDevice.h"

namespace zoz {
namespace collada {

scene::IColladaMesh* MCColladaFactory::createSkin(const CColladaDatabase& database, const SController* controller,
                                                  const res::vector<res::String>* names, IRootSceneNode* root)
{
    video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    // Without a driver there is nothing to keep buffers from: the mesh takes
    // scratch buffers per frame as the engine's own factory builds it.
    return new scene::CColladaSkinnedMesh(database, controller, names, root, driver == nullptr, driver);
}

} // namespace collada
} // namespace zoz
