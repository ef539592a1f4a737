#pragma once

// Streams of the platform file access: typed little-endian reads and raw
// writes over one open file.

#include <cstdint>

class IStreamBase {
public:
    virtual ~IStreamBase() {}

    /// Length of the stream in bytes; the position is left where it was.
    virtual uint64_t size() = 0;
    virtual bool canRead() = 0;
    virtual bool canWrite() = 0;
    /// Reads up to count bytes; returns the number of bytes that arrived.
    virtual uint64_t read(void* destination, uint64_t count) = 0;
    /// The typed reads give 0 when the stream cannot read; bytes missing at
    /// the end of the stream read as 0.
    virtual unsigned char readByte() = 0;
    virtual short readShort() = 0;
    virtual int readInt() = 0;
    virtual float readFloat() = 0;
    /// Writes count bytes; returns the number written, 0 when the stream cannot write.
    virtual uint64_t write(const void* source, uint64_t count) = 0;
};

/// A stream over a file: adds positioning.
class IFileStream : public IStreamBase {
public:
    /// Moves to an absolute position.
    virtual void seek(uint64_t position) = 0;
    virtual uint64_t tell() = 0;
    /// Moves count bytes on from the current position; returns 0.
    virtual int skip(int64_t count) = 0;
};
