/*
 * Walks a byte buffer with one offset that moves only when a read succeeds. ReadInt,
 * ReadUnsignedShort and ReadCount all go through ReadBytes, so the bounds check and the failed
 * state apply to each of them. The buffer is not copied and must outlive the reader.
 */
#include "CLevelFileReader.h"

#include "CNDSFile.h"
#include "LevelValues.h"
#include "os.h"

#include <climits>
#include <cstring>

// Null data forces the size to 0, so the first read of a byte fails instead of following the
// pointer.
CLevelFileReader::CLevelFileReader(const unsigned char* data, size_t size, const char* fileName)
    : m_pData(data)
    , m_nSize(data ? size : 0)
    , m_sFileName(fileName ? fileName : "")
{
}

bool CLevelFileReader::ReadWholeStream(CNDSFile* file, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if (!file)
        return false;
    int size = file->GetFileSize();
    if (size < 0)
        return false;
    bytes.resize((size_t)size);
    // An empty file succeeds without a read. After a short read the buffer keeps its full size, so
    // the result must be checked before the bytes are used.
    return size == 0 || file->Read(bytes.data(), size) == size;
}

bool CLevelFileReader::ReadBytes(void* destination, size_t count)
{
    if (m_bFailed)
        return false;
    // Comparing with the bytes left, not offset + count, keeps a huge count from wrapping past the
    // check.
    if (count > Remaining())
        return Fail("the file ends inside a record");
    if (count)
        std::memcpy(destination, m_pData + m_nOffset, count);
    m_nOffset += count;
    return true;
}

bool CLevelFileReader::Skip(size_t count)
{
    if (m_bFailed)
        return false;
    if (count > Remaining())
        return Fail("the file ends inside a record");
    m_nOffset += count;
    return true;
}

bool CLevelFileReader::ReadInt(int& value)
{
    unsigned char b[4] = {};
    if (!ReadBytes(b, 4))
        return false;
    // Built from unsigned bytes, so the result does not depend on the host's byte order: 2C 01 00
    // 00 gives 300.
    value = (int)((unsigned)b[0] | (unsigned)b[1] << 8 | (unsigned)b[2] << 16 | (unsigned)b[3] << 24);
    return true;
}

bool CLevelFileReader::ReadUnsignedShort(unsigned short& value)
{
    unsigned char b[2] = {};
    if (!ReadBytes(b, 2))
        return false;
    value = (unsigned short)(b[0] | b[1] << 8);
    return true;
}

bool CLevelFileReader::ReadCount(int& count, size_t recordSize, int limit, const char* what)
{
    if (!ReadInt(count))
        return false;
    if (count < 0 || count > limit) {
        std::string problem = std::string(what) + " count out of range";
        return Fail(problem.c_str());
    }
    // Division avoids overflow, and a recordSize of 0 skips this test.
    if (recordSize && (size_t)count > Remaining() / recordSize) {
        std::string problem = std::string(what) + " count exceeds the bytes left";
        return Fail(problem.c_str());
    }
    return true;
}

bool CLevelFileReader::CheckIndex(int id, int count, const char* what)
{
    if (m_bFailed)
        return false;
    if (id < 0 || id >= count) {
        std::string problem = std::string(what) + " id outside its table";
        return Fail(problem.c_str());
    }
    return true;
}

bool CLevelFileReader::Fail(const char* problem)
{
    if (!m_bFailed) {
        m_bFailed = true;
        // Copied, because ReadCount and CheckIndex pass the text of a local string.
        m_sProblem = problem;
        std::string message = "Damaged level file (" + m_sProblem + ")";
        zoz::os::Printer::log(message.c_str(), m_sFileName.c_str(), zoz::ELL_ERROR);
    }
    return false;
}

int CLevelFileReader::Coordinate(int value, const char* record, int index, const char* field) const
{
    return ClampLevelCoordinate(value, m_sFileName.c_str(), record, index, field);
}

int CLevelFileReader::Parameter(int value, const char* record, int index, const char* field) const
{
    return ClampLevelParameter(value, m_sFileName.c_str(), record, index, field);
}
