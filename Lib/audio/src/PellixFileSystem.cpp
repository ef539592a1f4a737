/*
 * Serves files through the C library, from one file-system object that is created on demand and
 * kept in a static pointer. OpenFile wraps an open FILE in a FileStdio that owns it. CloseFile
 * destroys that wrapper, whose destructor closes the FILE.
 */
#include "PellixFileSystem.h"

#include "PellixAlloc.h"

namespace pellix {

FileSystemInterface* FileSystemInterface::m_instance = nullptr;

FileStdio::~FileStdio() { Close(); }

int FileStdio::Close()
{
    if (!m_file)
        return 0;
    const int result = std::fclose(m_file);
    // Cleared even if fclose failed, since the stream is unusable either way; the destructor's own
    // Close then does nothing.
    m_file = nullptr;
    return result;
}

int FileStdio::Read(void* buffer, int elementSize, int count)
{
    if (!m_file || !buffer || elementSize <= 0 || count <= 0)
        return 0;
    // Counts whole elements only: with 10 bytes left and 4-byte elements, the result is 2.
    return int(std::fread(buffer, size_t(elementSize), size_t(count), m_file));
}

int FileStdio::Seek(int offset, int origin)
{
    if (!m_file)
        return -1;
    // An unknown origin counts as the start of the file.
    const int whence = origin == PELLIX_SEEK_END ? SEEK_END : origin == PELLIX_SEEK_CUR ? SEEK_CUR : SEEK_SET;
    return std::fseek(m_file, offset, whence);
}

int FileStdio::Tell()
{
    if (!m_file)
        return -1;
    return int(std::ftell(m_file));
}

FileSystemInterface* FileSystemInterface::GetInstance()
{
    if (!m_instance)
        m_instance = PellixNewFileSystem();
    return m_instance;
}

void FileSystemInterface::DestroyInstance()
{
    PellixDelete(m_instance);
    m_instance = nullptr;
}

FileSystemInterface* PellixNewFileSystem() { return PellixNew<FileSystemStdio>(); }

FileInterface* FileSystemStdio::OpenFile(const char* path)
{
    if (!path)
        return nullptr;
    // Only the last directory pushed applies: after "snd/" and "fx/", "a.wav" opens "fx/a.wav".
    const std::string full = m_directories.empty() ? std::string(path) : m_directories.back() + path;
    FILE* file = std::fopen(full.c_str(), "rb");
    if (!file)
        return nullptr;
    FileStdio* result = PellixNew<FileStdio>(file);
    // Without a wrapper nothing else owns the FILE.
    if (!result)
        std::fclose(file);
    return result;
}

int FileSystemStdio::CloseFile(FileInterface* file)
{
    if (!file)
        return -1;
    PellixDelete(file);
    return 0;
}

int FileSystemStdio::SetArchive(void*) { return -1; }

int FileSystemStdio::PushDirectory(const char* path)
{
    if (!path)
        return -1;
    m_directories.push_back(path);
    return 0;
}

int FileSystemStdio::PopDirectory()
{
    if (!m_directories.empty())
        m_directories.pop_back();
    return -1;
}

} // namespace pellix
