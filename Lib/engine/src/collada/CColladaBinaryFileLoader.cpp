/*
 * Hands a file to CColladaDatabase and hangs the resulting scene under the manager's root node.
 */
#include "CColladaBinaryFileLoader.h"

#include "CColladaDatabase.h"
#include "ISceneManager.h"
#include "ISceneNode.h"

#include <cstring>

namespace zoz {
namespace scene {

CColladaBinaryFileLoader::CColladaBinaryFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
    setDebugName("CColladaFileLoader");
}

bool CColladaBinaryFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    // A null name is refused before strstr sees it; the match is case-sensitive.
    return fileName && std::strstr(fileName, ".bdae");
}

IAnimatedMesh* CColladaBinaryFileLoader::createMesh(io::IReadFile* file)
{
    ISceneNode* root = collada::CColladaDatabase::constructScene(file, true, &collada::CColladaDatabase::DefaultFactory);
    if (root) {
        // The root holds the scene through addChild, so the reference that came from
        // constructScene is dropped here.
        SceneManager->getRootSceneNode()->addChild(root);
        root->drop();
    }
    return nullptr;
}

ISceneNode* CColladaBinaryFileLoader::createScene(io::IReadFile* file)
{
    (void)file;
    return nullptr;
}

} // namespace scene
} // namespace zoz
