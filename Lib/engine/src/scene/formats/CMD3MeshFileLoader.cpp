/*
 * Leaves the parsing to CAnimatedMeshMD3::loadModelFile: the new mesh's one reference goes to the
 * caller on success and is dropped, giving null, when that call fails.
 */
#include "CMD3MeshFileLoader.h"

#include <cstring>

#include "CAnimatedMeshMD3.h"

namespace zoz {
namespace scene {

bool CMD3MeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".md3") != 0;
}

IAnimatedMesh* CMD3MeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    CAnimatedMeshMD3* mesh = new CAnimatedMeshMD3();
    if (mesh->loadModelFile(0, file))
        return mesh;
    mesh->drop();
    return 0;
}

} // namespace scene
} // namespace zoz
