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
    virtual int ReadByte();
    virtual int ReadUByte();
    virtual int ReadShortLE();
    virtual int ReadUShortLE();
    virtual int ReadIntLE();
    virtual int ReadUIntLE();
    virtual int ReadShortBE();
    virtual int ReadUShortBE();
    virtual int ReadIntBE();
    virtual int ReadUIntBE();
    /// Stores up to `count` bytes; returns how many were stored.
    virtual int Write(const void* buffer, int count) = 0;
    virtual int WriteByte(int value);
    virtual int WriteShortLE(int value);
    virtual int WriteIntLE(int value);
    virtual int WriteShortBE(int value);
    virtual int WriteIntBE(int value);
    /// Releases the buffer or file; the stream is empty afterwards.
    virtual void Close() = 0;

protected:
    /// Reads exactly `n` bytes for a typed read; false, with the bytes zero,
    /// when the stream ends first.
    virtual bool Take(unsigned char* out, int n) = 0;
    /// Stores the `n` bytes of a typed write; returns how many were stored.
    virtual int Put(const unsigned char* in, int n) = 0;
};

} // namespace vendrel
