#pragma once

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace io {

/// A snapshot of a directory: ".." first, then sub-directories, then files.
class IFileList : public virtual IReferenceCounted {
public:
    virtual u32 getFileCount() const = 0;
    /// Name within the directory; null for a bad index.
    virtual const c8* getFileName(u32 index) const = 0;
    /// Directory path joined with the name; null for a bad index.
    virtual const c8* getFullFileName(u32 index) = 0;
    virtual bool isDirectory(u32 index) const = 0;
};

} // namespace io
} // namespace zoz
