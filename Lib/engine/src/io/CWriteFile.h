#pragma once

#include <cstdio>

#include "IWriteFile.h"
#include "zozString.h"

namespace zoz {
namespace io {

/// A plain file written through a standard I/O stream ("wb" or "ab").
class CWriteFile : public IWriteFile {
public:
    CWriteFile(const c8* fileName, bool append);
    ~CWriteFile() override;

    s32 write(const void* buffer, u32 sizeToWrite) override;
    bool seek(long finalPos, bool relativeMovement = false) override;
    long getPos() const override;
    const c8* getFileName() const override { return Filename.c_str(); }

    bool isOpen() const { return File != 0; }

private:
    core::stringc Filename;
    FILE* File;
};

} // namespace io
} // namespace zoz
