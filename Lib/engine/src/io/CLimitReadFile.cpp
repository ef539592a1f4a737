/*
 * Presents a stretch of an open file as a file of its own. It begins where the file stands at
 * construction, so position the file first; later positions count from there.
 */
#include "CLimitReadFile.h"

#include "zozAllocator.h"

namespace zoz {
namespace io {

CLimitReadFile::CLimitReadFile(IReadFile* alreadyOpenedFile, long areaSize, const c8* name)
    : Filename(name), AreaSize(areaSize < 0 ? 0 : areaSize), AreaStart(0), AreaEnd(0), Pos(0),
      File(alreadyOpenedFile)
{
    if (File) {
        File->grab();
        AreaStart = File->getPos();
    }
    AreaEnd = AreaStart + AreaSize;
}

CLimitReadFile::~CLimitReadFile()
{
    if (File)
        File->drop();
}

s32 CLimitReadFile::read(void* buffer, u32 sizeToRead)
{
    if (!File || Pos >= AreaSize)
        return 0;
    long amount = (long)sizeToRead;
    // Cuts the request at the end of the area: with area 10 and position 8, a request for 4 reads
    // 2 bytes.
    if (Pos + amount > AreaSize)
        amount = AreaSize - Pos;
    // The file is shared, and others may have moved it since the last read.
    if (!File->seek(AreaStart + Pos))
        return 0;
    const s32 r = File->read(buffer, (u32)amount);
    if (r > 0)
        Pos += r;
    return r;
}

bool CLimitReadFile::seek(long finalPos, bool relativeMovement)
{
    long target = finalPos;
    // Relative moves stop at the end; absolute ones past it fail and leave the position alone.
    if (relativeMovement) {
        target = Pos + finalPos;
        if (target > AreaSize)
            target = AreaSize;
    } else if (target > AreaSize) {
        return false;
    }
    // A window never moves before its own start.
    if (target < 0)
        return false;
    Pos = target;
    return true;
}

IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, long areaSize)
{
    if (!alreadyOpenedFile)
        return 0;
    return new (EMH_DEFAULT) CLimitReadFile(alreadyOpenedFile, areaSize, fileName);
}

} // namespace io
} // namespace zoz
