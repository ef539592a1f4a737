/*
 * Serves reads and writes from one block of memory, either handed in by the caller or filled by
 * Load from a pack record or a loose file. All access goes through a current pointer that stays
 * between the start and the end of the block. A load that fails leaves the stream empty, so
 * callers can tell by a length of 0.
 */
#include "CVendrelMemoryStream.h"

#include "CVendrelFileStream.h"
#include "CVendrelResFile.h"
#include "CVendrelResourceManager.h"
#include "VendrelHost.h"

#include <cstring>
#include <new>

namespace vendrel {


CVendrelMemoryStream::CVendrelMemoryStream(const char* name)
    : CVendrelMemoryStream(name, GetHostResourceManager())
{
}

CVendrelMemoryStream::CVendrelMemoryStream(const char* name, CVendrelResourceManager* packs)
    : m_pStart(nullptr), m_pCur(nullptr), m_length(0), m_bOwned(false)
{
    Load(name, packs);
}

CVendrelMemoryStream::CVendrelMemoryStream(char* buffer, int length, bool owned)
    : m_pStart(buffer), m_pCur(buffer), m_length(buffer && length > 0 ? length : 0), m_bOwned(owned)
{
}

CVendrelMemoryStream::~CVendrelMemoryStream()
{
    Close();
}

void CVendrelMemoryStream::Load(const char* name, CVendrelResourceManager* packs)
{
    if (!name)
        return;
    void* entry = nullptr;
    CVendrelResFile* pack = nullptr;
    int size = 0;
    if (packs)
        packs->FindRecord(name, &entry, &pack, size);
    if (entry && pack) {
        // A record whose size is out of bounds or that does not read whole is
        // treated as missing.
        if (size <= 0 || size > CVendrelResFile::kMaxRecordSize)
            return;
        char* buffer = new (std::nothrow) char[size]();
        if (!buffer)
            return;
        if (pack->ReadRecord(entry, buffer, unsigned(size)) != 0) {
            // The stream does not own the buffer until the read has succeeded, so it must be freed
            // here.
            delete[] buffer;
            return;
        }
        m_pStart = m_pCur = buffer;
        m_length = size;
        m_bOwned = true;
        return;
    }

    CVendrelFileStream file;
    if (!file.Open(name, 1))
        return;
    const int length = file.GetLength();
    if (length <= 0 || length > CVendrelResFile::kMaxRecordSize)
        return;
    char* buffer = new (std::nothrow) char[length]();
    if (!buffer)
        return;
    const int got = file.Read(buffer, length);
    file.Close();
    m_pStart = m_pCur = buffer;
    // The length is what was actually read, so after a short read the zeroed tail is out of reach.
    m_length = got;
    m_bOwned = true;
}

int CVendrelMemoryStream::GetLength()
{
    return m_length;
}

int CVendrelMemoryStream::GetPosition()
{
    return int(m_pCur - m_pStart);
}

int CVendrelMemoryStream::SetPosition(int position)
{
    // The position just past the last byte is valid; a refused move leaves the pointer where it
    // was.
    if (position < 0 || position > m_length)
        return 0;
    m_pCur = m_pStart + position;
    return 1;
}

int CVendrelMemoryStream::Skip(int count)
{
    // The sum is taken in 64 bits so that a huge count cannot wrap. With length 10 at position 4,
    // Skip(-4) succeeds and Skip(7) is refused.
    const long long target = (long long)GetPosition() + count;
    if (target < 0 || target > m_length)
        return 0;
    m_pCur = m_pStart + target;
    return 1;
}

bool CVendrelMemoryStream::IsReadOnly()
{
    return false;
}

int CVendrelMemoryStream::Read(void* buffer, int count)
{
    if (!buffer || count <= 0)
        return 0;
    // Gives what is left when less remains than asked: at position 8 of 10, a read of 5 returns 2.
    const int n = count < Remaining() ? count : Remaining();
    if (n > 0) {
        std::memcpy(buffer, m_pCur, size_t(n));
        m_pCur += n;
    }
    return n;
}

bool CVendrelMemoryStream::Take(unsigned char* out, int n)
{
    if (Remaining() < n) {
        // On failure the output is zeroed, so the caller never sees leftover bytes.
        std::memset(out, 0, size_t(n));
        return false;
    }
    std::memcpy(out, m_pCur, size_t(n));
    m_pCur += n;
    return true;
}

int CVendrelMemoryStream::Put(const unsigned char* in, int n)
{
    if (Remaining() < n)
        return 0;
    std::memcpy(m_pCur, in, size_t(n));
    m_pCur += n;
    return n;
}


int CVendrelMemoryStream::Write(const void* buffer, int count)
{
    if (!buffer || count <= 0)
        return 0;
    // The block never grows; bytes past its end are dropped and the return value tells how many
    // were stored.
    const int n = count < Remaining() ? count : Remaining();
    if (n > 0) {
        std::memcpy(m_pCur, buffer, size_t(n));
        m_pCur += n;
    }
    return n;
}

void CVendrelMemoryStream::Close()
{
    if (m_bOwned)
        delete[] m_pStart;
    // Clearing the fields makes a second Close harmless, such as the one from the destructor, and
    // later reads return 0.
    m_pStart = m_pCur = nullptr;
    m_length = 0;
    m_bOwned = false;
}

} // namespace vendrel
