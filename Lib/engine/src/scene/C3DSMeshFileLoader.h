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

// Stand-in: the real loader reads 3DS meshes (static mesh formats issue); this one declines every file.
class C3DSMeshFileLoader : public IMeshLoader
{
public:
    C3DSMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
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
