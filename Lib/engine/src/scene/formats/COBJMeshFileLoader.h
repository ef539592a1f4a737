#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CMeshBuffer.h"
#include "IMeshLoader.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class ISceneManager;

/// Reads Wavefront OBJ files and the MTL material libraries they name into a
/// static mesh of one buffer per material and group that receives faces.
class COBJMeshFileLoader : public IMeshLoader {
public:
    COBJMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);
    ~COBJMeshFileLoader() override;

    /// True when ".obj" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;

    /// A mesh of type OBJ, or null when no face made a triangle.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    /// One material as the loader tracks it, with the buffer it fills.
    struct SObjMtl;

private:
    struct LoadState;

    void readMTL(LoadState& state, const std::string& fileName);
    void readTextures(LoadState& state, const std::vector<std::string>& words, SObjMtl* material);
    SObjMtl* findMtl(LoadState& state, const std::string& name, const std::string& group);
    video::ITexture* findTexture(LoadState& state, const std::string& name);

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace zoz
