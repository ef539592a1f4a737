#pragma once

#include "IMeshLoader.h"

namespace zoz {
namespace io {
class IAttributes;
class IFileSystem;
} // namespace io
namespace video {
class IVideoDriver;
}
namespace scene {

/// Reads LMTS files: lightmapped triangles grouped into subsets, each drawn
/// with one texture and one lightmap, into one two-coordinate buffer per subset.
class CLMTSMeshFileLoader : public IMeshLoader {
public:
    CLMTSMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver, io::IAttributes* parameters);
    ~CLMTSMeshFileLoader() override;

    /// True when ".lmts" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;

    /// A mesh of type LMTS, or null when a block's magic is out of place or
    /// the file does not hold what its counts announce.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    io::IAttributes* Parameters;
};

} // namespace scene
} // namespace zoz
