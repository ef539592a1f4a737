#pragma once

#include "IMeshLoader.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class ISceneManager;

/// Reads lightmapped OCT levels: vertices, convex faces, texture names and
/// 128 x 128 lightmaps, into one buffer per texture and lightmap pair.
class COCTLoader : public IMeshLoader {
public:
    COCTLoader(ISceneManager* manager, io::IFileSystem* fileSystem);
    ~COCTLoader() override;

    /// True when ".oct" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;

    /// A mesh of type OCT, or null for a null file or one whose counts,
    /// record ids or lengths do not fit its data.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace zoz
