#pragma once

// Stand-in: the mesh loaders whose formats are not built yet. They keep
// their names and constructors so the scene manager registers them in their
// places; each declines every file. A format that gets built moves out of
// here into its own class.

#include "IMeshLoader.h"

namespace zoz {
namespace io {
class IAttributes;
class IFileSystem;
} // namespace io
namespace video {
class IVideoDriver;
} // namespace video
namespace scene {

class ISceneManager;

class CStandInMeshLoader : public IMeshLoader {
public:
    bool isALoadableFileExtension(const char*) const override { return false; }
    IAnimatedMesh* createMesh(io::IReadFile*) override { return 0; }
};

/// Will read Quake 3 levels.
class CBSPMeshFileLoader : public CStandInMeshLoader {
public:
    CBSPMeshFileLoader(ISceneManager*, io::IFileSystem*) {}
};

} // namespace scene
} // namespace zoz
