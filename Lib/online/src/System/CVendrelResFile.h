#pragma once

#include <cstdint>

namespace vendrel {

class CVendrelFileStream;

/// Lower-cases `text` in place (A-Z only) and returns it.
char* strlwr(char* text);

/// A resource pack of the bundle: a count and storage mode, an index of
/// N + 1 {name hash, record offset} entries sorted by hash (the last one only
/// marks the end of the last record), then the records: a 4-byte size and
/// the payload, stored (mode 0) or zlib-compressed (mode 1).
class CVendrelResFile {
public:
    struct Entry {
        uint32_t hash;
        uint32_t offset;
    };

    /// The largest resource a pack may hold (uncompressed).
    static constexpr int kMaxRecordSize = 64 * 1024 * 1024;
    /// The longest name a pack can be searched for.
    static constexpr int kMaxNameLength = 127;

    CVendrelResFile();
    virtual ~CVendrelResFile();

    /// 1 when the pack is open and its index read and found sound, else 0
    /// (the object stays closed).
    int Open(const char* name);
    void Close();
    /// The index entry of `name`, or null.
    void* FindRecord(const char* name);
    /// The record's 4-byte size field: the resource's length.
    int GetRecordSize(void* entry);
    /// Fills `destination` with the resource: 0 when it was delivered whole,
    /// -1 when nothing usable was (too small a buffer, a damaged record, a
    /// storage mode that delivers no data).
    int ReadRecord(void* entry, void* destination, unsigned capacity);

    /// The name hash: lower-cased, '/' taken as '\', bytes signed, h = h x 31 + c.
    static uint32_t ComputeHash(const char* name);

    int m_recordCount;
    Entry* m_pEntries;
    CVendrelFileStream* m_pStream;
    int m_storageMode;

private:
    /// The index of `entry` in this pack's records, or -1.
    int IndexOf(const void* entry) const;
};

} // namespace vendrel
