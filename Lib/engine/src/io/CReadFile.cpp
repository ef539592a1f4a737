#include "CReadFile.h"

#include "CFileSystem.h"
#include "zozAllocator.h"

namespace zoz {
namespace io {

CReadFile::CReadFile(const c8* fileName) : File(0), FileSize(0), Filename(fileName)
{
    if (Filename.empty())
        return;
    File = CFileSystem::open(Filename.c_str(), "rb");
    if (File) {
        std::fseek(File, 0, SEEK_END);
        FileSize = std::ftell(File);
        if (FileSize < 0)
            FileSize = 0;
        std::fseek(File, 0, SEEK_SET);
    }
}

CReadFile::~CReadFile()
{
    if (File)
        std::fclose(File);
}

s32 CReadFile::read(void* buffer, u32 sizeToRead)
{
    if (!File || !buffer)
        return 0;
    return (s32)std::fread(buffer, 1, sizeToRead, File);
}

bool CReadFile::seek(long finalPos, bool relativeMovement)
{
    if (!File)
        return false;
    return std::fseek(File, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

long CReadFile::getPos() const
{
    return File ? std::ftell(File) : 0;
}

CUnzipReadFile::CUnzipReadFile(const c8* realName, const c8* askedName)
    : CReadFile(realName), AskedName(askedName)
{
}

IReadFile* createReadFile(const c8* fileName)
{
    CReadFile* file = new (EMH_DEFAULT) CReadFile(fileName);
    if (file && file->isOpen())
        return file;
    if (file)
        file->drop();
    return 0;
}

} // namespace io
} // namespace zoz
