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

// Stand-in: the real loader reads Ogre meshes (static mesh formats issue); this one declines every file.
class COgreMeshFileLoader : public IMeshLoader
{
public:
    COgreMeshFileLoader(io::IFileSystem* fs, video::IVideoDriver* driver)
    {
        (void)fs;
        (void)driver;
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
