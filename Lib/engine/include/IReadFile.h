#pragma once

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace io {

/// A readable file: a plain file, a memory block, a window onto an archive.
class IReadFile : public virtual IReferenceCounted {
public:
    /// Copies up to `sizeToRead` bytes from the position; returns the count copied.
    virtual s32 read(void* buffer, u32 sizeToRead) = 0;
    /// Moves to `finalPos`, or by it when `relativeMovement`; false when refused.
    virtual bool seek(long finalPos, bool relativeMovement = false) = 0;
    virtual long getSize() const = 0;
    virtual long getPos() const = 0;
    /// The name under which the file was opened; valid as long as the file.
    virtual const c8* getFileName() const = 0;
    /// Start of the file's memory block (the position is stored through `pos`), or null.
    virtual void* getBuffer(long* pos) { (void)pos; return 0; }
    virtual void* getExternalBuffer(const c8* name, long* pos) { (void)name; (void)pos; return 0; }
    /// True when the whole content is one writable block that getBuffer returns.
    virtual bool isAllInMemory() const { return false; }
};

/// A plain file opened for reading ("rb"); null when it does not open.
IReadFile* createReadFile(const c8* fileName);

/// A file over a memory block, which is not copied. With `deleteMemoryWhenDropped`
/// the file owns the block and releases it with delete[].
IReadFile* createMemoryReadFile(void* memory, long size, const c8* fileName,
                                bool deleteMemoryWhenDropped);

/// A window of `areaSize` bytes of `alreadyOpenedFile`, starting at its position now.
IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, long areaSize);

} // namespace io
} // namespace zoz
