#include "CMemoryReadFile.h"

#include <cstring>

#include "zozAllocator.h"

namespace zoz {
namespace io {

CMemoryReadFile::CMemoryReadFile(void* memory, long len, const c8* fileName, bool d)
    : Buffer(memory), Len(len < 0 ? 0 : len), Pos(0), Filename(fileName), deleteMemoryWhenDropped(d)
{
}

CMemoryReadFile::~CMemoryReadFile()
{
    if (deleteMemoryWhenDropped)
        delete[] static_cast<c8*>(Buffer);
}

s32 CMemoryReadFile::read(void* buffer, u32 sizeToRead)
{
    long amount = (long)sizeToRead;
    if (Pos + amount > Len)
        amount = Len - Pos;
    if (amount <= 0 || !Buffer || !buffer)
        return 0;
    std::memcpy(buffer, static_cast<c8*>(Buffer) + Pos, (size_t)amount);
    Pos += amount;
    return (s32)amount;
}

bool CMemoryReadFile::seek(long finalPos, bool relativeMovement)
{
    const long target = relativeMovement ? Pos + finalPos : finalPos;
    if (target > Len || target < 0)
        return false;
    Pos = target;
    return true;
}

void* CMemoryReadFile::getBuffer(long* pos)
{
    if (pos)
        *pos = Pos;
    return Buffer;
}

IReadFile* createMemoryReadFile(void* memory, long size, const c8* fileName,
                                bool deleteMemoryWhenDropped)
{
    return new (EMH_DEFAULT) CMemoryReadFile(memory, size, fileName, deleteMemoryWhenDropped);
}

} // namespace io
} // namespace zoz
