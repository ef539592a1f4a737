#pragma once

// A stream is one source of bytes shared by everything that plays a sound; a
// stream cursor is one independent read position on it, owned by one
// decoder cursor, so that several emitters can play the same data at once.

namespace pellix {

class StreamCursorInterface;

class StreamInterface {
public:
    virtual ~StreamInterface() {}
    virtual void Init() {}
    virtual void Shutdown() {}
    /// Bytes in the source; 0 for a missing or empty one.
    virtual int Size() { return m_size; }
    /// A new cursor at the start, or null.
    virtual StreamCursorInterface* CreateNewCursor() = 0;
    virtual void DestroyCursor(StreamCursorInterface* cursor) = 0;

protected:
    int m_size = 0;
};

/// Seek origins: 0 from the start, 1 from the current position, 2 from the end.
class StreamCursorInterface {
public:
    virtual ~StreamCursorInterface() {}
    virtual void Init() {}
    virtual void Shutdown() {}
    /// 0 when the position was taken, -1 when refused (the position is kept).
    virtual int Seek(int offset, int origin) = 0;
    virtual bool IsSeekable() = 0;
    virtual int Tell() = 0;
    /// Bytes copied, never past the end.
    virtual int Read(void* destination, int length) = 0;
    virtual bool EndOfStream() = 0;
    /// True when the bytes stay in memory for the cursor's life.
    virtual bool AllowBufferReference() { return false; }
    /// The stream this cursor reads.
    virtual StreamInterface* GetStream() = 0;
};

/// The target of a seek, C library style (origin 2 counts from the size); -1 when it is
/// negative or beyond the size.
long StreamSeekTarget(long offset, int origin, long position, long size);

} // namespace pellix
