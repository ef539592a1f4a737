#pragma once

#include "IMeshLoader.h"

namespace zoz {
namespace scene {

/// Reads Quake 2 models (".md2") into key-frame meshes.
class CMD2MeshFileLoader : public IMeshLoader {
public:
    CMD2MeshFileLoader() {}

    /// True when ".md2" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;
    /// A new MD2 mesh, or null when the file does not load.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace zoz
