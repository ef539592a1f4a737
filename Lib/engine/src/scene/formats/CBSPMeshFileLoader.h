#pragma once

#include "IMeshLoader.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class ISceneManager;

/// Reads Quake 3 levels (".bsp") into level meshes, and Quake 3 shader
/// scripts (".shader") into level meshes that hold only the script's shaders.
class CBSPMeshFileLoader : public IMeshLoader {
public:
    CBSPMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
    ~CBSPMeshFileLoader() override;

    /// True when ".bsp" or ".shader" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    io::IFileSystem* fileSystem;
    ISceneManager* sceneManager;
};

} // namespace scene
} // namespace zoz
