#pragma once

#include "IMeshLoader.h"
#include "zozString.h"

namespace zoz {
namespace video {
class IVideoDriver;
}
namespace scene {

class CSkinnedMesh;

/// Reads Milkshape 3D models (".ms3d", versions 3 and 4) into skinned
/// meshes: a buffer per material, a joint per file joint with its keys, and
/// vertex weights. Z is negated and every triangle's winding reversed.
class CMS3DMeshFileLoader : public IMeshLoader {
public:
    /// The driver loads the textures; no reference is taken.
    explicit CMS3DMeshFileLoader(video::IVideoDriver* driver);

    /// True when ".ms3d" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;
    /// A new skinned mesh, or null with one log line when the file does not load.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    /// The directory part of a path (up to and including its last separator,
    /// '/' or '\') or the file-name part after it.
    static core::stringc stripPathFromString(const core::stringc& path, bool directory);

private:
    bool load(io::IReadFile* file);

    video::IVideoDriver* Driver;
    CSkinnedMesh* SkinnedMesh;
};

} // namespace scene
} // namespace zoz
