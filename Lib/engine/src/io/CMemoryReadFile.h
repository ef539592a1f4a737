#pragma once

#include "IReadFile.h"
#include "zozString.h"

namespace zoz {
namespace io {

/// A read file over a memory block, which it reads in place.
class CMemoryReadFile : public IReadFile {
public:
    CMemoryReadFile(void* memory, long len, const c8* fileName, bool deleteMemoryWhenDropped);
    ~CMemoryReadFile() override;

    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(long finalPos, bool relativeMovement = false) override;
    long getSize() const override { return Len; }
    long getPos() const override { return Pos; }
    const c8* getFileName() const override { return Filename.c_str(); }
    void* getBuffer(long* pos) override;
    bool isAllInMemory() const override { return true; }

private:
    void* Buffer;
    long Len;
    long Pos;
    core::stringc Filename;
    bool deleteMemoryWhenDropped;
};

} // namespace io
} // namespace zoz
