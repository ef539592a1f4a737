/*
 * Adapts a raw file to the stream interface. Reads, writes and seeks all go to m_rawFile, so they
 * share one file position, and the destructor closes the file.
 */
#include "CVendrelFileStream.h"


#include <climits>
#include <cstring>

namespace vendrel {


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

// 0 also stands for no open file, a failed ftell or a position beyond int.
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
    // Counts of zero or less stop here; cast to unsigned, -1 would ask for about four billion
    // bytes.
    return count > 0 ? m_rawFile.Read(buffer, unsigned(count)) : 0;
}

bool CVendrelFileStream::Take(unsigned char* out, int n)
{
    std::memset(out, 0, size_t(n));
    if (m_rawFile.Read(out, unsigned(n)) == n)
        return true;
    // Clears what a short read left behind, so no half-read value gets out.
    std::memset(out, 0, size_t(n));
    return false;
}


int CVendrelFileStream::Write(const void* buffer, int count)
{
    return count > 0 ? m_rawFile.Write(buffer, unsigned(count)) : 0;
}

int CVendrelFileStream::Put(const unsigned char* in, int n)
{
    return m_rawFile.Write(in, unsigned(n));
}

void CVendrelFileStream::Close()
{
    m_rawFile.Close();
}

} // namespace vendrel
