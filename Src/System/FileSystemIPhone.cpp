/*
 * Opens files in the executable's, resource and Documents folders as C streams wrapped in
 * _FileHandle objects. The constructor stores the first two folders once, while the Documents
 * folder is asked for at each open. The open methods all go through _createHandle, which hands out
 * a handle only if its file really opened; the caller then owns it and gives it back through
 * closeFile. Within a handle, reads and writes share one file position.
 */
#include "FileSystemIPhone.h"

#include "LogLine.h"
#include "PlatformPaths.h"

#include <cstring>
#include <string>

namespace {

// Stores text into a fixed path buffer; a text that does not fit leaves the
// buffer empty, so that no open is made on a cut path.
void storePath(char (&buffer)[FileSystemIPhone::PATH_CAPACITY], const std::string& text)
{
    std::memset(buffer, 0, sizeof(buffer));
    // The comparison keeps one byte for the terminator: with a capacity of 255, a text of 254
    // characters fits and one of 255 is refused. The zeroed buffer supplies the terminator.
    if (text.size() >= sizeof(buffer)) {
        zoz::os::LogLine::write(stderr, ("FileSystemIPhone: folder path too long, ignored: " + text).c_str());
        return;
    }
    std::memcpy(buffer, text.data(), text.size());
}

// The folder part of a path, up to and including its last "/".
std::string folderOf(const std::string& path)
{
    // For example, "/a/b/game" gives "/a/b/"; a path without a slash gives an empty folder, which
    // _createHandle refuses.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash + 1);
}

} // namespace

FileSystemIPhone::FileSystemIPhone()
{
    std::memset(m_szRootPath, 0, sizeof(m_szRootPath));
    std::memset(m_szResourcesPath, 0, sizeof(m_szResourcesPath));
    std::memset(m_szExecutablePath, 0, sizeof(m_szExecutablePath));
    _getPaths();
}

FileSystemIPhone::~FileSystemIPhone() {}

void FileSystemIPhone::_getPaths()
{
    const std::string root = folderOf(GetPlatformExecutablePath());
    storePath(m_szRootPath, root);
    storePath(m_szResourcesPath, PlatformFolderWithSlash(GetPlatformBundlePath()));
    storePath(m_szExecutablePath, root);
}

const char* FileSystemIPhone::getRootPath() { return m_szRootPath; }
const char* FileSystemIPhone::getResourcesPath() { return m_szResourcesPath; }

void FileSystemIPhone::closeFile(IFileStream*& stream)
{
    if (stream) {
        delete stream;
        stream = nullptr;
    }
}

IFileStream* FileSystemIPhone::_createHandle(const char* folder, const char* name, bool write)
{
    // An empty folder means that its path was unknown or too long. Joining it with the name would
    // give a path relative to the working directory, so nothing is opened.
    if (!name || !folder[0])
        return nullptr;
    _FileHandle* handle = new _FileHandle(folder, name, write);
    // The constructor cannot return a failure, so the handle is asked afterwards and deleted here
    // if it holds no file.
    if (!handle->isOpen()) {
        delete handle;
        return nullptr;
    }
    return handle;
}

IFileStream* FileSystemIPhone::openFile(const char* name)
{
    return _createHandle(m_szRootPath, name, false);
}

IFileStream* FileSystemIPhone::openResource(const char* name)
{
    if (!name)
        return nullptr;
    // The converted name lives only for this call; the handle builds its own full path from it. At
    // most 63 characters fit, folders within the name included.
    char converted[RESOURCE_NAME_CAPACITY];
    if (!GetPathForIPhone(name, converted)) {
        zoz::os::LogLine::write(stderr, (std::string("FileSystemIPhone: resource name too long: ") + name).c_str());
        return nullptr;
    }
    return _createHandle(m_szResourcesPath, converted, false);
}

IFileStream* FileSystemIPhone::openSavefile(const char* name, bool write)
{
    const std::string documents = PlatformFolderWithSlash(GetPlatformDocumentsPath());
    return _createHandle(documents.c_str(), name, write);
}

bool FileSystemIPhone::GetPathForIPhone(const char* source, char* destination, int destinationSize)
{
    if (destinationSize <= 0)
        return false;
    const size_t length = std::strlen(source);
    if (length >= static_cast<size_t>(destinationSize)) {
        destination[0] = '\0';
        return false;
    }
    // The loop runs up to and including index length, so the terminator is copied too.
    for (size_t i = 0; i <= length; ++i)
        destination[i] = source[i] == '\\' ? '/' : source[i];
    return true;
}

// ---------------------------------------------------------------------------

FileSystemIPhone::_FileHandle::_FileHandle(const char* folder, const char* name, bool write)
{
    const std::string fullPath = std::string(folder) + name;
    if (write) {
        // This mode keeps the existing contents and starts at position 0, so writing replaces
        // bytes in place and a shorter new content leaves the old tail behind. It fails on a
        // missing file, which leads to the creation below.
        m_pFile = std::fopen(fullPath.c_str(), "r+b");
        if (m_pFile) {
            m_bCanRead = true;
            m_bCanWrite = true;
        } else {
            const std::string missing = "File \"" + std::string(name) + "\" might not exists... trying to create it.";
            zoz::os::LogLine::write(stdout, missing.c_str());
            zoz::os::LogLine::write(stdout, ("  (" + std::string(folder) + ")").c_str());
            m_pFile = std::fopen(fullPath.c_str(), "wb");
            zoz::os::LogLine::write(stderr, ("Path is " + fullPath).c_str());
            // A newly created file is opened for writing only: it cannot be read back.
            m_bCanRead = false;
            m_bCanWrite = m_pFile != nullptr;
        }
    } else {
        m_pFile = std::fopen(fullPath.c_str(), "rb");
        m_bCanRead = m_pFile != nullptr;
        m_bCanWrite = false;
    }
    if (!m_pFile) {
        zoz::os::LogLine::write(stdout, ("error opening " + std::string(name)).c_str());
        zoz::os::LogLine::write(stdout, ("  at " + std::string(folder)).c_str());
    }
}

FileSystemIPhone::_FileHandle::~_FileHandle()
{
    // Closing also flushes what the C library still buffers, so written data may reach the file
    // only when the handle is deleted.
    if (m_pFile)
        std::fclose(m_pFile);
}

uint64_t FileSystemIPhone::_FileHandle::size()
{
    if (!m_pFile)
        return 0;
    // The length is found by moving to the end, so the position is remembered and put back, and a
    // caller halfway through the file can go on reading.
    const off_t here = ftello(m_pFile);
    fseeko(m_pFile, 0, SEEK_END);
    const off_t end = ftello(m_pFile);
    fseeko(m_pFile, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

bool FileSystemIPhone::_FileHandle::canRead() { return m_bCanRead; }
bool FileSystemIPhone::_FileHandle::canWrite() { return m_bCanWrite; }

uint64_t FileSystemIPhone::_FileHandle::read(void* destination, uint64_t count)
{
    if (!m_bCanRead || !m_pFile)
        return 0;
    // A stream open for update needs a positioning call between a write and a read.
    fseeko(m_pFile, 0, SEEK_CUR);
    return std::fread(destination, 1, static_cast<uint32_t>(count), m_pFile);
}

bool FileSystemIPhone::_FileHandle::readValue(void* value, size_t width)
{
    // Zeroing first gives a defined result when the stream cannot read or the file ends early.
    // With a single byte 0x34 left, readShort yields 0x0034 on a little-endian machine. The return
    // value is true even then, as it only tells that the stream is readable.
    std::memset(value, 0, width);
    if (!m_bCanRead || !m_pFile)
        return false;
    fseeko(m_pFile, 0, SEEK_CUR);
    std::fread(value, 1, width, m_pFile);
    return true;
}

unsigned char FileSystemIPhone::_FileHandle::readByte()
{
    unsigned char value;
    readValue(&value, sizeof(value));
    return value;
}

short FileSystemIPhone::_FileHandle::readShort()
{
    short value;
    // The bytes are taken in the machine's own order, without conversion; readInt and readFloat do
    // the same.
    readValue(&value, sizeof(value));
    return value;
}

int FileSystemIPhone::_FileHandle::readInt()
{
    int value;
    readValue(&value, sizeof(value));
    return value;
}

float FileSystemIPhone::_FileHandle::readFloat()
{
    float value;
    readValue(&value, sizeof(value));
    return value;
}

uint64_t FileSystemIPhone::_FileHandle::write(const void* source, uint64_t count)
{
    if (!m_bCanWrite || !m_pFile)
        return 0;
    // The same positioning call as in read, needed here when a write follows a read on a stream
    // open for update.
    fseeko(m_pFile, 0, SEEK_CUR);
    return std::fwrite(source, 1, static_cast<uint32_t>(count), m_pFile);
}

void FileSystemIPhone::_FileHandle::seek(uint64_t position)
{
    if (m_pFile)
        fseeko(m_pFile, static_cast<off_t>(position), SEEK_SET);
}

uint64_t FileSystemIPhone::_FileHandle::tell()
{
    if (!m_pFile)
        return 0;
    const off_t here = ftello(m_pFile);
    return here < 0 ? 0 : static_cast<uint64_t>(here);
}

int FileSystemIPhone::_FileHandle::skip(int64_t count)
{
    // A negative count works through unsigned wrap-around: from position 100, a skip of -30
    // arrives at 70. A target before the start turns negative again in seek, where fseeko refuses
    // it and the position stays. The result is 0 in either case.
    seek(tell() + static_cast<uint64_t>(count));
    return 0;
}
