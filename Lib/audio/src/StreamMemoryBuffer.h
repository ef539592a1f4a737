#pragma once

// Stream type 0: a block of bytes in memory, copied or used in place.

#include "StreamInterface.h"

namespace pellix {

struct StreamMemoryBufferParams {
    const void* data = nullptr;
    int size = 0;
    /// True: the stream keeps its own copy; false: it reads the caller's bytes in place.
    bool copy = true;
};

class StreamMemoryBuffer : public StreamInterface {
public:
    explicit StreamMemoryBuffer(const StreamMemoryBufferParams* params);
    ~StreamMemoryBuffer() override;
    StreamCursorInterface* CreateNewCursor() override;
    void DestroyCursor(StreamCursorInterface* cursor) override;
    const unsigned char* GetBuffer() const { return m_buffer; }

private:
    const unsigned char* m_buffer = nullptr;
    bool m_ownsBuffer = true;
};

class StreamMemoryBufferCursor : public StreamCursorInterface {
public:
    explicit StreamMemoryBufferCursor(StreamMemoryBuffer* stream) : m_stream(stream) {}
    int Seek(int offset, int origin) override;
    bool IsSeekable() override { return true; }
    int Tell() override { return m_position; }
    int Read(void* destination, int length) override;
    bool EndOfStream() override;
    bool AllowBufferReference() override { return true; }
    StreamInterface* GetStream() override { return m_stream; }

private:
    StreamMemoryBuffer* m_stream;
    int m_position = 0;
};

/// Stream type 0's factory: the parameter is a StreamMemoryBufferParams.
StreamInterface* StreamMemoryBufferFactory(void* params);

} // namespace pellix
