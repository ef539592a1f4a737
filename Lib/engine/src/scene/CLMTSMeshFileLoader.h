#pragma once

#include "IMeshLoader.h"

namespace zoz {
namespace io {
class IAttributes;
class IFileSystem;
}
namespace video {
class IVideoDriver;
}
namespace scene {

class ISceneManager;

// Stand-in: the real loader reads LMTS meshes (static mesh formats issue); this one declines every file.
class CLMTSMeshFileLoader : public IMeshLoader
{
public:
    CLMTSMeshFileLoader(io::IFileSystem* fs, video::IVideoDriver* driver, io::IAttributes* parameters)
    {
        (void)fs;
        (void)driver;
        (void)parameters;
    }

    virtual bool isALoadableFileExtension(const char* fileName) const
    {
        (void)fileName;
        return false;
    }

    virtual IAnimatedMesh* createMesh(io::IReadFile* file)
    {
        (void)file;
        return 0;
    }
};

} // namespace scene
} // namespace zoz
