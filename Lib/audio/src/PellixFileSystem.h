#pragma once

// The engine's file-system interface and its stdio implementation. It exists
// from the engine's Initialize to its destruction; the streams read their
// files themselves, so nothing in the engine reads through it.

#include <cstdio>
#include <string>
#include <vector>

namespace pellix {

enum PellixFileSeekOrigin { PELLIX_SEEK_SET = 0, PELLIX_SEEK_CUR = 1, PELLIX_SEEK_END = 2 };

class FileInterface {
public:
    virtual ~FileInterface() {}
    /// Elements read, as the C library counts them.
    virtual int Read(void* buffer, int elementSize, int count) = 0;
    virtual int Seek(int offset, int origin) = 0;
    virtual int Tell() = 0;
};

class FileStdio : public FileInterface {
public:
    explicit FileStdio(FILE* file) : m_file(file) {}
    ~FileStdio() override;
    int Read(void* buffer, int elementSize, int count) override;
    int Seek(int offset, int origin) override;
    int Tell() override;
    /// Closes the handle; the C library's result, 0 when none was open.
    int Close();

private:
    FILE* m_file;
};

class FileSystemInterface {
public:
    virtual ~FileSystemInterface() {}
    virtual FileInterface* OpenFile(const char* path) = 0;
    virtual int CloseFile(FileInterface* file) = 0;
    virtual int SetArchive(void* archive) = 0;
    virtual int PushDirectory(const char* path) = 0;
    virtual int PopDirectory() = 0;

    /// The instance, created on first use.
    static FileSystemInterface* GetInstance();
    static void DestroyInstance();

    static FileSystemInterface* m_instance;
};

class FileSystemStdio : public FileSystemInterface {
public:
    /// Opens the top directory followed directly by the path (no separator added), mode "rb".
    FileInterface* OpenFile(const char* path) override;
    int CloseFile(FileInterface* file) override;
    int SetArchive(void* archive) override;
    int PushDirectory(const char* path) override;
    int PopDirectory() override;

private:
    std::vector<std::string> m_directories;
};

FileSystemInterface* PellixNewFileSystem();

} // namespace pellix
