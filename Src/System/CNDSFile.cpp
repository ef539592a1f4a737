#include "CNDSFile.h"

#include "CZozDevice.h"
#include "GamePaths.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IWriteFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The engine's file system, taken afresh at every call: the device holder
// publishes it while it lives.
zoz::io::IFileSystem* fileSystem()
{
    return g_zozFileSystem;
}

// Save files are named relative to the Documents folder. They are resolved to
// a full path here rather than by changing the process's working directory,
// so that relative opens elsewhere keep resolving against the bundle.
std::string savePath(const char* name)
{
    std::string path = g_AppDocumentPath;
    if (path.empty())
        return name;
    if (path.back() != '/')
        path += '/';
    return path + name;
}

} // namespace

CNDSFile::CNDSFile()
    : m_pReadFile(nullptr)
    , m_pWriteFile(nullptr)
{
}

CNDSFile::~CNDSFile()
{
    Close();
}

bool CNDSFile::Open(const char* name)
{
    Close(); // a stream holds one file at a time
    zoz::io::IFileSystem* fs = fileSystem();
    if (!fs || !name)
        return false;
    m_pReadFile = fs->createAndOpenFile(name);
    return m_pReadFile != nullptr;
}

bool CNDSFile::OpenSaveFile(const char* name, bool write)
{
    Close();
    zoz::io::IFileSystem* fs = fileSystem();
    if (!fs || !name)
        return false;
    const std::string path = savePath(name);
    if (write) {
        m_pWriteFile = fs->createAndWriteFile(path.c_str(), false);
        return m_pWriteFile != nullptr;
    }
    m_pReadFile = fs->createAndOpenFile(path.c_str());
    return m_pReadFile != nullptr;
}

long CNDSFile::Read(void* destination, long count)
{
    if (!m_pReadFile || count <= 0)
        return 0;
    return m_pReadFile->read(destination, static_cast<zoz::u32>(count));
}

int CNDSFile::GetFileSize()
{
    return m_pReadFile ? static_cast<int>(m_pReadFile->getSize()) : 0;
}

long CNDSFile::Write(void* source, long count)
{
    if (!m_pWriteFile || count <= 0)
        return 0;
    return m_pWriteFile->write(source, static_cast<zoz::u32>(count));
}

short CNDSFile::ReadShort()
{
    unsigned char bytes[2] = {0, 0};
    Read(bytes, 2);
    return static_cast<short>(bytes[0] | (bytes[1] << 8));
}

unsigned short CNDSFile::ReadUnsignedShort()
{
    unsigned char bytes[2] = {0, 0};
    Read(bytes, 2);
    return static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
}

unsigned char CNDSFile::ReadUnsignedByte()
{
    unsigned char value = 0;
    Read(&value, 1);
    return value;
}

void CNDSFile::Seek(int origin, int offset)
{
    if (!m_pReadFile)
        return;
    if (origin == 0)
        m_pReadFile->seek(offset, false);
    else if (origin == 2)
        m_pReadFile->seek(m_pReadFile->getSize() - offset, false);
    else
        m_pReadFile->seek(offset, true);
}

void CNDSFile::Close()
{
    if (m_pReadFile) {
        m_pReadFile->drop();
        m_pReadFile = nullptr;
    }
    if (m_pWriteFile) {
        m_pWriteFile->drop();
        m_pWriteFile = nullptr;
    }
}

const char* CNDSFile::GetSaveFilePath(const char* name, char* buffer, unsigned long bufferSize)
{
    const std::string path = savePath(name);
    if (bufferSize == 0)
        return buffer;
    std::snprintf(buffer, bufferSize, "%s", path.c_str());
    return buffer;
}

namespace {

// Creates the temporary file as a new plain file of its own: an entry left
// at that name (a file of an interrupted save, or a link planted there) is
// removed first, never opened, so no link is followed and no existing file
// is written through.
int createTemporary(const std::string& path)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        if (unlink(path.c_str()) != 0)
            return -1;
    }
    return -1;
}

bool writeAll(int fd, const void* data, long size)
{
    const char* p = static_cast<const char*>(data);
    long left = size;
    while (left > 0) {
        const ssize_t n = write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

bool CNDSFile::WriteSaveFileWhole(const char* name, const void* data, long size)
{
    // Save files are written only while the engine's file system is up, as
    // every other file of the game.
    if (!name || size < 0 || (size > 0 && !data) || !fileSystem())
        return false;
    const std::string tempPath = savePath((std::string(name) + ".tmp").c_str());
    const int fd = createTemporary(tempPath);
    if (fd < 0)
        return false;
    // Only a plain file of the full length becomes the save, and its bytes
    // reach the disk before the rename.
    struct stat info;
    bool written = writeAll(fd, data, size) && fsync(fd) == 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && info.st_size == size;
    if (close(fd) != 0)
        written = false;
    if (!written || std::rename(tempPath.c_str(), savePath(name).c_str()) != 0) {
        unlink(tempPath.c_str());
        return false;
    }
    return true;
}
