#pragma once

#include <string>

#include "IMeshLoader.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class ISceneManager;
struct SMesh;
struct CSMFile;

/// Reads Cartography Shop levels: the whole file into a model first, then
/// every lightmap into a driver texture and every surface into its own
/// lightmapped buffer.
class CCSMLoader : public IMeshLoader {
public:
    CCSMLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

    /// True when ".csm" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;

    /// A mesh of type CSM; a truncated file gives what it holds. Null for a
    /// null file or one whose lightmap sizes exceed its data.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    SMesh* createCSMMesh(io::IReadFile* file);
    SMesh* createVudoredeMesh(const CSMFile& csm, const std::string& texturePath, const c8* lightmapPrefix,
                              const std::string& meshDir);

    io::IFileSystem* FileSystem;
    ISceneManager* SceneManager;
};

} // namespace scene
} // namespace zoz
