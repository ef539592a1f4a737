/*
 * Chooses by the file's name which kind of level mesh to build. The file system is held by a
 * reference for the loader's lifetime, while the scene manager is kept as a plain pointer.
 */
#include "CBSPMeshFileLoader.h"

#include <cstring>

#include "CQ3LevelMesh.h"
#include "IFileSystem.h"
#include "IReadFile.h"

namespace zoz {
namespace scene {

CBSPMeshFileLoader::CBSPMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) : fileSystem(fs), sceneManager(smgr)
{
    if (fileSystem)
        fileSystem->grab();
}

CBSPMeshFileLoader::~CBSPMeshFileLoader()
{
    if (fileSystem)
        fileSystem->drop();
}

bool CBSPMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && (strstr(fileName, ".bsp") || strstr(fileName, ".shader"));
}

IAnimatedMesh* CBSPMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    const c8* name = file->getFileName();
    if (!name)
        return 0;

    if (strstr(name, ".bsp")) {
        CQ3LevelMesh* level = new CQ3LevelMesh(fileSystem, sceneManager);
        level->getShader("scripts/models.shader", true);
        level->getShader("scripts/liquid.shader", true);
        if (level->loadFile(file))
            return level;
        // A level that fails to load is released, then the shader test below still runs.
        level->drop();
    }

    if (strstr(name, ".shader")) {
        CQ3LevelMesh* shaders = new CQ3LevelMesh(fileSystem, sceneManager);
        // The script is requested by name; the open file is not read here.
        shaders->getShader(name, true);
        return shaders;
    }
    return 0;
}

} // namespace scene
} // namespace zoz
