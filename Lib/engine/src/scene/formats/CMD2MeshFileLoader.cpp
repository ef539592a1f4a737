/*
 * Leaves the parsing to CAnimatedMeshMD2: the new mesh's one reference passes to the caller on
 * success and is dropped when loading fails or yields nothing.
 */
#include "CMD2MeshFileLoader.h"

#include <cstring>

#include "CAnimatedMeshMD2.h"

namespace zoz {
namespace scene {

bool CMD2MeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".md2") != 0;
}

IAnimatedMesh* CMD2MeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    CAnimatedMeshMD2* mesh = new CAnimatedMeshMD2();
    if (mesh->loadFile(file))
        return mesh;
    mesh->drop();
    return 0;
}

} // namespace scene
} // namespace zoz
