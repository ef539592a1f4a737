#pragma once

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace io {

/// A writable plain file.
class IWriteFile : public virtual IReferenceCounted {
public:
    /// Writes `sizeToWrite` bytes at the position; returns the count written.
    virtual s32 write(const void* buffer, u32 sizeToWrite) = 0;
    virtual bool seek(long finalPos, bool relativeMovement = false) = 0;
    virtual long getPos() const = 0;
    virtual const c8* getFileName() const = 0;
};

/// A plain file opened with "ab" when `append`, else "wb"; null when it does not open.
IWriteFile* createWriteFile(const c8* fileName, bool append);

} // namespace io
} // namespace zoz
