#pragma once

#include "IMeshLoader.h"

namespace zoz {
namespace scene {

/// Reads Quake 3 models (".md3") into key-frame meshes with tags.
class CMD3MeshFileLoader : public IMeshLoader {
public:
    CMD3MeshFileLoader() {}

    /// True when ".md3" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;
    /// A new MD3 mesh, or null when the file does not load.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace zoz
