#pragma once

#include "IMeshLoader.h"

namespace zoz {
namespace scene {

/// Reads stereolithography files, ASCII or binary, into a static mesh whose
/// facets keep their own three vertices.
class CSTLMeshFileLoader : public IMeshLoader {
public:
    CSTLMeshFileLoader() {}

    /// True when ".stl" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;

    /// A mesh of type OBJ, or null for a file too short or a malformed ASCII file.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace zoz
