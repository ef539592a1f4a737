#pragma once

namespace vendrel {

/// A byte stream over memory or a file. Typed reads return int: the signed
/// forms are sign-extended, the U forms zero-extended; LE reads take the
/// least significant byte first, BE reads the most significant first. A read
/// past the end delivers 0. Writes store the low 8, 16 or 32 bits.
class CVendrelStream {
public:
    virtual ~CVendrelStream() {}

    virtual int GetLength() = 0;
    virtual int GetPosition() = 0;
    /// Moves to `position` from the start; 1 when it is inside the stream.
    virtual int SetPosition(int position) = 0;
    /// Moves by `count` bytes; 1 when the new position is inside the stream.
    virtual int Skip(int count) = 0;
    virtual bool IsReadOnly() = 0;
    /// Copies up to `count` bytes; returns how many were copied.
    virtual int Read(void* buffer, int count) = 0;
    virtual int ReadByte() = 0;
    virtual int ReadUByte() = 0;
    virtual int ReadShortLE() = 0;
    virtual int ReadUShortLE() = 0;
    virtual int ReadIntLE() = 0;
    virtual int ReadUIntLE() = 0;
    virtual int ReadShortBE() = 0;
    virtual int ReadUShortBE() = 0;
    virtual int ReadIntBE() = 0;
    virtual int ReadUIntBE() = 0;
    /// Stores up to `count` bytes; returns how many were stored.
    virtual int Write(const void* buffer, int count) = 0;
    virtual int WriteByte(int value) = 0;
    virtual int WriteShortLE(int value) = 0;
    virtual int WriteIntLE(int value) = 0;
    virtual int WriteShortBE(int value) = 0;
    virtual int WriteIntBE(int value) = 0;
    /// Releases the buffer or file; the stream is empty afterwards.
    virtual void Close() = 0;
};

} // namespace vendrel
