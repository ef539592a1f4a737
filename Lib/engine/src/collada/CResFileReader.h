#pragma once

#include "IReadFile.h"
#include "ResFile.h"

namespace zoz {
namespace collada {

/// Reads a container from an engine file, which it does not hold a reference on.
class CResFileReader : public res::FileReader {
public:
    explicit CResFileReader(io::IReadFile* file) : File(file) {}

    s32 read(void* buffer, u32 sizeToRead) override { return File->read(buffer, sizeToRead); }
    bool seek(long finalPos, bool relativeMovement = false) override { return File->seek(finalPos, relativeMovement); }
    long getSize() const override { return File->getSize(); }

private:
    io::IReadFile* File;
};

} // namespace collada
} // namespace zoz
