/*
 * Opens a pack through a file stream, checks its whole index before keeping it, then finds names
 * by a binary search over their hashes and delivers the records. FindRecord hands out a pointer
 * into the entry array, which GetRecordSize and ReadRecord turn back into an index, so the pointer
 * is good only until the next Close or Open. Both of them also move the one shared stream, each
 * setting its position first.
 */
#include "CVendrelResFile.h"

#include "CVendrelFileStream.h"

#include <cstring>
#include <new>
#include <zlib.h>

namespace vendrel {

char* strlwr(char* text)
{
    if (!text)
        return text;
    for (char* p = text; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = char(*p - 'A' + 'a');
    return text;
}

CVendrelResFile::CVendrelResFile() : m_recordCount(0), m_pEntries(nullptr), m_pStream(nullptr), m_storageMode(0) {}

CVendrelResFile::~CVendrelResFile()
{
    Close();
}

uint32_t CVendrelResFile::ComputeHash(const char* name)
{
    uint32_t h = 0;
    if (!name)
        return h;
    for (const char* p = name; *p; ++p) {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c == '/')
            c = '\\';
        // "AB" and "ab" both give 97 * 31 + 98 = 3105. Bytes from 0x80 up count as negative: 0xE9
        // adds -23, modulo 2^32. Lookups match only if the pack's hashes were made the same way.
        h = h * 31u + uint32_t(int32_t(int8_t(c)));
    }
    return h;
}

int CVendrelResFile::Open(const char* name)
{
    Close();
    CVendrelFileStream* stream = new CVendrelFileStream;
    if (!stream->Open(name, 1)) {
        delete stream;
        return 0;
    }
    const int count = stream->ReadIntLE();
    const int mode = stream->ReadIntLE();
    const long long length = stream->GetLength();
    // The header takes 8 bytes and each entry 8: a count of 3 gives 8 + 4 * 8 = 40. The sum is
    // 64-bit, so a huge count cannot wrap it below the file length.
    const long long indexEnd = 8 + 8LL * ((long long)count + 1);
    // The index must fit in the file, and every record must lie after the
    // index, inside the file, with room for its size field.
    if (count < 0 || length < indexEnd) {
        delete stream;
        return 0;
    }
    Entry* entries = new (std::nothrow) Entry[size_t(count) + 1];
    if (!entries) {
        delete stream;
        return 0;
    }
    bool sound = true;
    for (int i = 0; i <= count; ++i) {
        entries[i].hash = uint32_t(stream->ReadIntLE());
        entries[i].offset = uint32_t(stream->ReadIntLE());
        if (entries[i].offset < indexEnd || entries[i].offset > length)
            sound = false;
        // Offsets at least 4 apart keep the payload size that ReadRecord subtracts from wrapping
        // below zero.
        if (i > 0 && (long long)entries[i].offset < (long long)entries[i - 1].offset + 4)
            sound = false;
    }
    if (!sound) {
        delete[] entries;
        delete stream;
        return 0;
    }
    // The members are set only after every check, so a failed Open leaves the object closed.
    m_pStream = stream;
    m_pEntries = entries;
    m_recordCount = count;
    m_storageMode = mode;
    return 1;
}

void CVendrelResFile::Close()
{
    delete[] m_pEntries;
    m_pEntries = nullptr;
    delete m_pStream;
    m_pStream = nullptr;
    m_recordCount = 0;
}

int CVendrelResFile::IndexOf(const void* entry) const
{
    if (!entry || !m_pEntries)
        return -1;
    const Entry* e = static_cast<const Entry*>(entry);
    // The end marker at m_recordCount is refused too: it is no record, and ReadRecord needs an
    // entry after the one it reads.
    if (e < m_pEntries || e >= m_pEntries + m_recordCount)
        return -1;
    return int(e - m_pEntries);
}

void* CVendrelResFile::FindRecord(const char* name)
{
    if (!name || !m_pEntries || m_recordCount <= 0 || std::strlen(name) > size_t(kMaxNameLength))
        return nullptr;
    const uint32_t hash = ComputeHash(name);
    int lo = 0;
    int hi = m_recordCount - 1;
    int mid = m_recordCount / 2;
    for (;;) {
        if (mid < 0 || mid >= m_recordCount)
            return nullptr;
        if (m_pEntries[mid].hash == hash)
            return &m_pEntries[mid];
        // The range is tested after the probe, so its last remaining entry is still compared. Only
        // hashes are compared, which requires the index to be sorted by unsigned hash.
        if (hi <= lo)
            return nullptr;
        if (hash < m_pEntries[mid].hash)
            hi = mid - 1;
        else
            lo = mid + 1;
        mid = (lo + hi) / 2;
    }
}

int CVendrelResFile::GetRecordSize(void* entry)
{
    const int i = IndexOf(entry);
    if (i < 0 || !m_pStream->SetPosition(int(m_pEntries[i].offset)))
        return 0;
    return m_pStream->ReadUIntLE();
}

int CVendrelResFile::ReadRecord(void* entry, void* destination, unsigned capacity)
{
    const int i = IndexOf(entry);
    if (i < 0 || !destination)
        return -1;
    // Both offsets were checked at open: the payload lies inside the file.
    const unsigned size = m_pEntries[i + 1].offset - m_pEntries[i].offset - 4;
    if (!m_pStream->SetPosition(int(m_pEntries[i].offset)))
        return -1;
    // The offsets give the payload's size in the file, the field gives the resource's length.
    // Offsets 100 and 160 leave 56 payload bytes after the 4-byte field.
    const unsigned sizeField = unsigned(m_pStream->ReadUIntLE());

    if (m_storageMode == 0) {
        if (size > capacity || sizeField != size)
            return -1;
        return m_pStream->Read(destination, int(size)) == int(size) ? 0 : -1;
    }
    if (m_storageMode == 1) {
        if (sizeField > capacity || sizeField > unsigned(kMaxRecordSize))
            return -1;
        unsigned char* packed = new (std::nothrow) unsigned char[size ? size : 1];
        if (!packed)
            return -1;
        int result = -1;
        if (m_pStream->Read(packed, int(size)) == int(size)) {
            // On entry this is the room zlib may fill, on return the bytes it wrote; sizeField was
            // checked against capacity above.
            uLongf produced = sizeField;
            // A record that does not inflate to exactly its stated size is damaged.
            if (uncompress(static_cast<Bytef*>(destination), &produced, packed, size) == Z_OK
                && produced == sizeField)
                result = 0;
        }
        delete[] packed;
        return result;
    }
    // Mode 2 and unknown modes deliver no data.
    return -1;
}

} // namespace vendrel
