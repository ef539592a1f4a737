#pragma once

// Stream type 2: a file read through the engine's file system, so that sounds
// are found inside the mounted archives ("sound.bar") as well as in folders.
// Each cursor opens its own read file, as the C-library stream does.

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
    /// A new read file on the path, or null.
    zoz::io::IReadFile* Open() const;

    /// The file system that stream type 2 opens its files through (grabbed); null turns it off.
    static void SetFileSystem(zoz::io::IFileSystem* fileSystem);
    static zoz::io::IFileSystem* GetFileSystem();

private:
    zoz::io::IFileSystem* m_fileSystem;
    std::string m_path;
};

class StreamReadFileCursor : public StreamCursorInterface {
public:
    explicit StreamReadFileCursor(StreamReadFile* stream);
    ~StreamReadFileCursor() override;
    int Seek(int offset, int origin) override;
    bool IsSeekable() override { return true; }
    int Tell() override;
    int Read(void* destination, int length) override;
    bool EndOfStream() override;
    StreamInterface* GetStream() override { return m_stream; }

private:
    StreamReadFile* m_stream;
    zoz::io::IReadFile* m_file;
};

/// Stream type 2's factory: the parameter is the path, a C string.
StreamInterface* StreamReadFileFactory(void* params);

} // namespace pellix
