#pragma once

#include "IMeshLoader.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class ISceneManager;

/// Reads DeleD map files (text): one lightmapped buffer per material, with
/// its texture and lightmap, and the scene's ambient light from the header.
class CDMFLoader : public IMeshLoader {
public:
    CDMFLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

    /// True when ".dmf" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;

    /// A mesh of no particular type; an empty one for a file that is not a
    /// DeleD map of version 0.91 or later. Null for a null or empty file, or
    /// one whose counts run past its lines.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace zoz
