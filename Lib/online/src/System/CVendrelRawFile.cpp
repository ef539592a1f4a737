/*
 * Wraps one C stdio handle around a file whose path is built from a resource name. Open closes
 * whatever was open, resolves the name and stores the new handle; the transfer and position calls
 * work on that handle and return 0 while it is null. The object owns the handle and closes it when
 * destroyed.
 */
#include "CVendrelRawFile.h"

#include "VDRServices.h"

#include <climits>
#include <cstring>

namespace vendrel {

namespace {
// The size of the path buffer resource paths are built in.
constexpr int kMaxPath = 256;
} // namespace

CVendrelRawFile::CVendrelRawFile() : m_pFile(nullptr) {}

CVendrelRawFile::~CVendrelRawFile()
{
    Close();
}

int CVendrelRawFile::Open(const char* name, int mode)
{
    Close();
    if (!name)
        return 0;
    char path[1024];
    const int length = VDRGetConfigFilePath(path, name);
    // The longest path that reaches fopen has 255 characters; a negative length is refused as
    // well.
    if (length < 0 || length >= kMaxPath)
        return 0;
    const char* how = "rb";
    // The write bits win over append: mode 10 (8 + 2) gives "wb", which empties an existing file.
    if (mode & 6)
        how = "wb";
    else if (mode & 8)
        how = "ab";
    m_pFile = std::fopen(path, how);
    return m_pFile ? 1 : 0;
}

int CVendrelRawFile::Read(void* buffer, unsigned count)
{
    if (!m_pFile || !buffer)
        return 0;
    return int(std::fread(buffer, 1, count, m_pFile));
}

int CVendrelRawFile::Write(const void* buffer, unsigned count)
{
    if (!m_pFile || !buffer)
        return 0;
    return int(std::fwrite(buffer, 1, count, m_pFile));
}

int CVendrelRawFile::Seek(int offset, int whence)
{
    if (!m_pFile)
        return 0;
    int origin;
    switch (whence) {
    case 0: origin = SEEK_SET; break;
    case 1: origin = SEEK_CUR; break;
    case 2: origin = SEEK_END; break;
    default: return 0;
    }
    return std::fseek(m_pFile, offset, origin) == 0 ? 1 : 0;
}

int CVendrelRawFile::GetLength()
{
    if (!m_pFile)
        return 0;
    const long position = std::ftell(m_pFile);
    std::fseek(m_pFile, 0, SEEK_END);
    const long length = std::ftell(m_pFile);
    // Puts the position back, so that measuring does not disturb a reader.
    std::fseek(m_pFile, position, SEEK_SET);
    // Files the streams' int positions cannot address are treated as empty.
    if (length < 0 || length > INT_MAX)
        return 0;
    return int(length);
}

void CVendrelRawFile::Close()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        // Makes a second Close, such as the destructor's, do nothing.
        m_pFile = nullptr;
    }
}

} // namespace vendrel
