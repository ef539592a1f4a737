#pragma once

#include "IMeshLoader.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class ISceneManager;
class ISceneNode;

/// The scene manager's loader of .bdae files: builds the file's scene and
/// animator and attaches the scene to the manager's root; yields no mesh.
class CColladaBinaryFileLoader : public IMeshLoader {
public:
    CColladaBinaryFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
    virtual ISceneNode* createScene(io::IReadFile* file);

    io::IFileSystem* getFileSystem() const { return FileSystem; }

private:
    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace zoz
