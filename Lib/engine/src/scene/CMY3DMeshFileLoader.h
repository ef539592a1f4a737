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

// Stand-in: the real loader reads MY3D meshes (static mesh formats issue); this one declines every file.
class CMY3DMeshFileLoader : public IMeshLoader
{
public:
    CMY3DMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
    {
        (void)smgr;
        (void)fs;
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
