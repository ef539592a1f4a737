#include "CWriteFile.h"

#include "CFileSystem.h"
#include "zozAllocator.h"

namespace zoz {
namespace io {

CWriteFile::CWriteFile(const c8* fileName, bool append) : Filename(fileName), File(0)
{
    if (Filename.empty())
        return;
    File = CFileSystem::open(Filename.c_str(), append ? "ab" : "wb");
}

CWriteFile::~CWriteFile()
{
    if (File)
        std::fclose(File);
}

s32 CWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (!File || !buffer)
        return 0;
    return (s32)std::fwrite(buffer, 1, sizeToWrite, File);
}

bool CWriteFile::seek(long finalPos, bool relativeMovement)
{
    if (!File)
        return false;
    return std::fseek(File, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

long CWriteFile::getPos() const
{
    return File ? std::ftell(File) : 0;
}

IWriteFile* createWriteFile(const c8* fileName, bool append)
{
    CWriteFile* file = new (EMH_DEFAULT) CWriteFile(fileName, append);
    if (file && file->isOpen())
        return file;
    if (file)
        file->drop();
    return 0;
}

} // namespace io
} // namespace zoz
