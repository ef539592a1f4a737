#pragma once

// The application's file access over the three folders of the installed game:
// the executable's folder (root), the bundle's resource folder and the
// Documents folder. Files are opened as C streams.

#include "FileSystemBase.h"

#include <cstdio>

class FileSystemIPhone : public FileSystemBase {
public:
    /// Capacity of each stored folder path, terminator included.
    static const int PATH_CAPACITY = 255;
    /// Capacity of a converted resource name, terminator included.
    static const int RESOURCE_NAME_CAPACITY = 64;

    FileSystemIPhone();
    ~FileSystemIPhone() override;

    const char* getRootPath() override;
    const char* getResourcesPath() override;
    void closeFile(IFileStream*& stream) override;
    IFileStream* openFile(const char* name) override;
    IFileStream* openResource(const char* name) override;
    IFileStream* openSavefile(const char* name, bool write) override;

    /// Copies source into destination (destinationSize bytes) with every "\"
    /// turned into "/". A name that does not fit leaves destination empty and
    /// returns false.
    static bool GetPathForIPhone(const char* source, char* destination,
                                 int destinationSize = RESOURCE_NAME_CAPACITY);

    /// A file handle on folder + name. Read only, or read and write when the
    /// write flag is set (a missing file is then created and written only).
    class _FileHandle : public IFileStream {
    public:
        _FileHandle(const char* folder, const char* name, bool write);
        ~_FileHandle() override;

        uint64_t size() override;
        bool canRead() override;
        bool canWrite() override;
        uint64_t read(void* destination, uint64_t count) override;
        unsigned char readByte() override;
        short readShort() override;
        int readInt() override;
        float readFloat() override;
        uint64_t write(const void* source, uint64_t count) override;
        void seek(uint64_t position) override;
        uint64_t tell() override;
        int skip(int64_t count) override;

        /// True when a file was opened.
        bool isOpen() const { return m_pFile != nullptr; }

    private:
        /// Reads up to width bytes into a zeroed value; true when the stream can read.
        bool readValue(void* value, size_t width);

        FILE* m_pFile = nullptr;
        bool m_bCanRead = false;
        bool m_bCanWrite = false;
    };

private:
    void _getPaths();
    /// Creates the handle; returns null (deleting the handle) when no file opened.
    static IFileStream* _createHandle(const char* folder, const char* name, bool write);

    char m_szRootPath[PATH_CAPACITY];
    char m_szResourcesPath[PATH_CAPACITY];
    /// Filled like the root path; nothing reads it.
    char m_szExecutablePath[PATH_CAPACITY];
};
