#pragma once

#include "IReferenceCounted.h"

namespace zoz {
namespace io {
class IReadFile;
}
namespace scene {

class IAnimatedMesh;

/// Reads one mesh file format.
class IMeshLoader : public virtual IReferenceCounted
{
public:
    virtual ~IMeshLoader() {}

    /// Whether the (lower-cased) file name looks like this loader's format.
    virtual bool isALoadableFileExtension(const char* fileName) const = 0;

    /// The mesh in the file (positioned at its start), with one reference for
    /// the caller; null when it cannot be read.
    virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};

} // namespace scene
} // namespace zoz
