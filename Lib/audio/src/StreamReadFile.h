#pragma once

// Stream type 2: a file read through the engine's file system, so that sounds
// are found inside the mounted archives ("sound.bar") as well as in folders.
// The stream opens its read file once and keeps it; each cursor keeps its
// own position in it, so that the cursors of one sound share one copy of a
// deflated archive entry.

#include <string>

#include "StreamInterface.h"

namespace zoz {
namespace io {
class IFileSystem;
class IReadFile;
} // namespace io
} // namespace zoz

namespace pellix {

class StreamReadFile : public StreamInterface {
public:
    StreamReadFile(zoz::io::IFileSystem* fileSystem, const char* path);
    ~StreamReadFile() override;
    void Init() override;
    StreamCursorInterface* CreateNewCursor() override;
    void DestroyCursor(StreamCursorInterface* cursor) override;
    /// Up to `length` bytes from `position` of the file; the count read.
    int ReadAt(long position, void* destination, int length);

    /// The file system that stream type 2 opens its files through (grabbed); null turns it off.
    static void SetFileSystem(zoz::io::IFileSystem* fileSystem);
    static zoz::io::IFileSystem* GetFileSystem();

private:
    zoz::io::IFileSystem* m_fileSystem;
    std::string m_path;
    zoz::io::IReadFile* m_file = nullptr;
};

class StreamReadFileCursor : public StreamCursorInterface {
public:
    explicit StreamReadFileCursor(StreamReadFile* stream);
    int Seek(int offset, int origin) override;
    bool IsSeekable() override { return true; }
    int Tell() override;
    int Read(void* destination, int length) override;
    bool EndOfStream() override;
    StreamInterface* GetStream() override { return m_stream; }

private:
    StreamReadFile* m_stream;
    long m_position = 0;
};

/// Stream type 2's factory: the parameter is the path, a C string.
StreamInterface* StreamReadFileFactory(void* params);

} // namespace pellix
