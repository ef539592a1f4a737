#pragma once

// Stream type 1: a file read through the C library. Every cursor holds its
// own open handle for its whole life; the stream opens the file once, briefly,
// to learn its size.

#include <cstdio>
#include <string>

#include "StreamInterface.h"

namespace pellix {

class StreamCFile : public StreamInterface {
public:
    explicit StreamCFile(const char* path);
    void Init() override;
    StreamCursorInterface* CreateNewCursor() override;
    void DestroyCursor(StreamCursorInterface* cursor) override;
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};

class StreamCFileCursor : public StreamCursorInterface {
public:
    explicit StreamCFileCursor(StreamCFile* stream);
    ~StreamCFileCursor() override;
    void Init() override;
    /// Closes the file; the close result, 0 when nothing was open.
    int ShutdownFile();
    void Shutdown() override { ShutdownFile(); }
    int Seek(int offset, int origin) override;
    bool IsSeekable() override { return true; }
    int Tell() override;
    int Read(void* destination, int length) override;
    bool EndOfStream() override;
    StreamInterface* GetStream() override { return m_stream; }

private:
    StreamCFile* m_stream;
    FILE* m_file = nullptr;
};

/// Stream type 1's factory: the parameter is the path, a C string.
StreamInterface* StreamCFileFactory(void* params);

} // namespace pellix
