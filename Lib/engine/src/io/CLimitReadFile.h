#pragma once

#include "IReadFile.h"
#include "zozString.h"

namespace zoz {
namespace io {

/// A window (start and length) onto another read file. Each window keeps its
/// own position and moves the underlying file there before every read, so
/// several windows over one archive can be read in turn.
class CLimitReadFile : public IReadFile {
public:
    CLimitReadFile(IReadFile* alreadyOpenedFile, long areaSize, const c8* name);
    ~CLimitReadFile() override;

    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(long finalPos, bool relativeMovement = false) override;
    long getSize() const override { return AreaSize; }
    long getPos() const override { return Pos; }
    const c8* getFileName() const override { return Filename.c_str(); }

private:
    core::stringc Filename;
    long AreaSize;
    long AreaStart;
    long AreaEnd;
    long Pos;
    IReadFile* File;
};

} // namespace io
} // namespace zoz
