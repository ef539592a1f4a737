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

// Stand-in: the real loader reads MD2 models (animated and level mesh formats issue); this one declines every file.
class CMD2MeshFileLoader : public IMeshLoader
{
public:
    CMD2MeshFileLoader()
    {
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
