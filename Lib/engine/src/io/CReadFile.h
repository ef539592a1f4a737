#pragma once

#include <cstdio>

#include "IReadFile.h"
#include "zozString.h"

namespace zoz {
namespace io {

/// A plain file read through a standard I/O stream opened with "rb".
class CReadFile : public IReadFile {
public:
    explicit CReadFile(const c8* fileName);
    ~CReadFile() override;

    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(long finalPos, bool relativeMovement = false) override;
    long getSize() const override { return FileSize; }
    long getPos() const override;
    const c8* getFileName() const override { return Filename.c_str(); }

    /// True when the stream exists.
    virtual bool isOpen() const { return File != 0; }

protected:
    FILE* File;
    long FileSize;
    core::stringc Filename;
};

/// A plain file of a folder archive: opened by its joined path, named as asked.
class CUnzipReadFile : public CReadFile {
public:
    CUnzipReadFile(const c8* realName, const c8* askedName);
    ~CUnzipReadFile() override {}

    const c8* getFileName() const override { return AskedName.c_str(); }

private:
    core::stringc AskedName;
};

} // namespace io
} // namespace zoz
