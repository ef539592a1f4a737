#include "CVendrelFileStream.h"

#include "StreamBytes.h"

#include <climits>
#include <cstring>

namespace vendrel {

using namespace streambytes;

CVendrelFileStream::CVendrelFileStream() : m_openMode(0) {}

CVendrelFileStream::~CVendrelFileStream()
{
    Close();
}

int CVendrelFileStream::Open(const char* name, int mode)
{
    m_openMode = mode;
    return m_rawFile.Open(name, mode);
}

int CVendrelFileStream::GetLength()
{
    return m_rawFile.GetLength();
}

int CVendrelFileStream::GetPosition()
{
    if (!m_rawFile.m_pFile)
        return 0;
    const long position = std::ftell(m_rawFile.m_pFile);
    return position < 0 || position > INT_MAX ? 0 : int(position);
}

int CVendrelFileStream::SetPosition(int position)
{
    return m_rawFile.Seek(position, 0);
}

int CVendrelFileStream::Skip(int count)
{
    return m_rawFile.Seek(count, 1);
}

bool CVendrelFileStream::IsReadOnly()
{
    return m_openMode == 1;
}

int CVendrelFileStream::Read(void* buffer, int count)
{
    return count > 0 ? m_rawFile.Read(buffer, unsigned(count)) : 0;
}

bool CVendrelFileStream::Take(unsigned char* out, int n)
{
    std::memset(out, 0, size_t(n));
    if (m_rawFile.Read(out, unsigned(n)) == n)
        return true;
    std::memset(out, 0, size_t(n));
    return false;
}

int CVendrelFileStream::ReadByte() { unsigned char b[1]; Take(b, 1); return Signed8(b[0]); }
int CVendrelFileStream::ReadUByte() { unsigned char b[1]; Take(b, 1); return b[0]; }
int CVendrelFileStream::ReadShortLE() { unsigned char b[2]; Take(b, 2); return Signed16(LE(b, 2)); }
int CVendrelFileStream::ReadUShortLE() { unsigned char b[2]; Take(b, 2); return int(LE(b, 2)); }
int CVendrelFileStream::ReadIntLE() { unsigned char b[4]; Take(b, 4); return Signed32(LE(b, 4)); }
int CVendrelFileStream::ReadUIntLE() { unsigned char b[4]; Take(b, 4); return Signed32(LE(b, 4)); }
int CVendrelFileStream::ReadShortBE() { unsigned char b[2]; Take(b, 2); return Signed16(BE(b, 2)); }
int CVendrelFileStream::ReadUShortBE() { unsigned char b[2]; Take(b, 2); return int(BE(b, 2)); }
int CVendrelFileStream::ReadIntBE() { unsigned char b[4]; Take(b, 4); return Signed32(BE(b, 4)); }
int CVendrelFileStream::ReadUIntBE() { unsigned char b[4]; Take(b, 4); return Signed32(BE(b, 4)); }

int CVendrelFileStream::Write(const void* buffer, int count)
{
    return count > 0 ? m_rawFile.Write(buffer, unsigned(count)) : 0;
}

int CVendrelFileStream::WriteByte(int value)
{
    const unsigned char b[1] = {uint8_t(value)};
    return m_rawFile.Write(b, 1);
}

int CVendrelFileStream::WriteShortLE(int value)
{
    unsigned char b[2];
    PutLE(b, uint32_t(value), 2);
    return m_rawFile.Write(b, 2);
}

int CVendrelFileStream::WriteIntLE(int value)
{
    unsigned char b[4];
    PutLE(b, uint32_t(value), 4);
    return m_rawFile.Write(b, 4);
}

int CVendrelFileStream::WriteShortBE(int value)
{
    unsigned char b[2];
    PutBE(b, uint32_t(value), 2);
    return m_rawFile.Write(b, 2);
}

int CVendrelFileStream::WriteIntBE(int value)
{
    unsigned char b[4];
    PutBE(b, uint32_t(value), 4);
    return m_rawFile.Write(b, 4);
}

void CVendrelFileStream::Close()
{
    m_rawFile.Close();
}

} // namespace vendrel
