#pragma once

// A little-endian cursor over the bytes of a level file held in memory. Every
// read checks the bytes left, and every count taken from the file is checked
// against what is left before anything is sized from it, so a truncated or
// damaged file fails its load instead of reading past its end. The first
// problem is logged with the file name; after it every read fails.

#include <cstddef>
#include <string>
#include <vector>

class CNDSFile;

class CLevelFileReader {
public:
    CLevelFileReader(const unsigned char* data, size_t size, const char* fileName);

    /// Reads the whole of an open stream into a reader's buffer.
    static bool ReadWholeStream(CNDSFile* file, std::vector<unsigned char>& bytes);

    bool ReadInt(int& value);
    bool ReadUnsignedShort(unsigned short& value);
    bool ReadBytes(void* destination, size_t count);
    bool Skip(size_t count);

    /// A count of records of at least recordSize bytes each: fails unless it
    /// is between 0 and limit and the records fit in what is left.
    bool ReadCount(int& count, size_t recordSize, int limit, const char* what);
    /// An id that must lie in [0, count).
    bool CheckIndex(int id, int count, const char* what);

    size_t Remaining() const { return m_nSize - m_nOffset; }
    size_t Offset() const { return m_nOffset; }
    /// Records the first problem, logs it and makes every later read fail.
    bool Fail(const char* problem);
    bool Failed() const { return m_bFailed; }
    const char* FileName() const { return m_sFileName.c_str(); }

    /// A level point's coordinate held within the world bound, a property or
    /// parameter within the value bound; each value moved is logged with the
    /// file name, the record and the field.
    int Coordinate(int value, const char* record, int index, const char* field) const;
    int Parameter(int value, const char* record, int index, const char* field) const;
    const std::string& Problem() const { return m_sProblem; }

private:
    const unsigned char* m_pData;
    size_t m_nSize;
    size_t m_nOffset = 0;
    bool m_bFailed = false;
    std::string m_sFileName;
    std::string m_sProblem;
};

/// z negated as the level data stores it, wrapping instead of overflowing.
inline int NegateLevelZ(int z) { return (int)(0u - (unsigned)z); }
