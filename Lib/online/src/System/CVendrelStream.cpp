/*
 * Builds the typed reads and writes on two operations that a concrete stream supplies, Take and
 * Put. A read takes its bytes into a local buffer and decodes them; a write encodes the value and
 * returns what Put stored. Since Take zeroes the buffer when the stream ends early, a cut value
 * reads as 0 and not as a partial number.
 */
#include "CVendrelStream.h"

#include "StreamBytes.h"

namespace vendrel {

using namespace streambytes;

// The typed reads and writes of every stream, over its own byte transfer.

int CVendrelStream::ReadByte() { unsigned char b[1]; Take(b, 1); return Signed8(b[0]); }
int CVendrelStream::ReadUByte() { unsigned char b[1]; Take(b, 1); return b[0]; }
int CVendrelStream::ReadShortLE() { unsigned char b[2]; Take(b, 2); return Signed16(LE(b, 2)); }
int CVendrelStream::ReadUShortLE() { unsigned char b[2]; Take(b, 2); return int(LE(b, 2)); }
int CVendrelStream::ReadIntLE() { unsigned char b[4]; Take(b, 4); return Signed32(LE(b, 4)); }
// The result is an int, so bytes FF FF FF FF come back as -1; a caller that needs the full range
// casts to unsigned.
int CVendrelStream::ReadUIntLE() { unsigned char b[4]; Take(b, 4); return Signed32(LE(b, 4)); }
int CVendrelStream::ReadShortBE() { unsigned char b[2]; Take(b, 2); return Signed16(BE(b, 2)); }
int CVendrelStream::ReadUShortBE() { unsigned char b[2]; Take(b, 2); return int(BE(b, 2)); }
int CVendrelStream::ReadIntBE() { unsigned char b[4]; Take(b, 4); return Signed32(BE(b, 4)); }
int CVendrelStream::ReadUIntBE() { unsigned char b[4]; Take(b, 4); return Signed32(BE(b, 4)); }

int CVendrelStream::WriteByte(int value)
{
    const unsigned char b[1] = {uint8_t(value)};
    return Put(b, 1);
}

int CVendrelStream::WriteShortLE(int value)
{
    unsigned char b[2];
    // The value is taken modulo 2^16: -2 is stored as FE FF.
    PutLE(b, uint32_t(value), 2);
    return Put(b, 2);
}

int CVendrelStream::WriteIntLE(int value)
{
    unsigned char b[4];
    PutLE(b, uint32_t(value), 4);
    return Put(b, 4);
}

int CVendrelStream::WriteShortBE(int value)
{
    unsigned char b[2];
    PutBE(b, uint32_t(value), 2);
    return Put(b, 2);
}

int CVendrelStream::WriteIntBE(int value)
{
    unsigned char b[4];
    PutBE(b, uint32_t(value), 4);
    return Put(b, 4);
}

} // namespace vendrel
