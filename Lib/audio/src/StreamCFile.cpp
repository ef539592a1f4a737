/*
 * Reads a sound through C file handles and holds the seek arithmetic that the other streams'
 * cursors share. The stream measures the file and hands out cursors, each opening the path for
 * itself and so moving independently. Cursors ask the stream for its size on seeks and end tests,
 * so it must outlive them.
 */
#include "StreamCFile.h"

#include "PellixAlloc.h"

namespace pellix {

long StreamSeekTarget(long offset, int origin, long position, long size)
{
    // With size 100 and position 40, offset 10 from origin 1 gives 50, and offset 1 from origin 2
    // gives 101, which is refused. The size itself is a valid target, and an unknown origin keeps
    // the position.
    long target = position;
    if (origin == 0)
        target = offset;
    else if (origin == 1)
        target = position + offset;
    else if (origin == 2)
        target = size + offset;
    if (target < 0 || target > size)
        return -1;
    return target;
}

StreamCFile::StreamCFile(const char* path)
{
    if (path) {
        m_path = path;
        Init();
    }
}

void StreamCFile::Init()
{
    // Stays 0 if any step below fails, which makes CreateNewCursor return null.
    m_size = 0;
    if (m_path.empty())
        return;
    FILE* file = std::fopen(m_path.c_str(), "rb");
    if (!file)
        return;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        // A cursor positions with an int: larger files are not sounds of this engine.
        m_size = size > 0 && size <= 0x7fffffffL ? int(size) : 0;
    }
    std::fclose(file);
}

StreamCursorInterface* StreamCFile::CreateNewCursor()
{
    if (m_size <= 0)
        return nullptr;
    return PellixNew<StreamCFileCursor>(this);
}

void StreamCFile::DestroyCursor(StreamCursorInterface* cursor) { PellixDelete(cursor); }

StreamCFileCursor::StreamCFileCursor(StreamCFile* stream) : m_stream(stream) { Init(); }

StreamCFileCursor::~StreamCFileCursor() { ShutdownFile(); }

void StreamCFileCursor::Init()
{
    // Reopens at the start after a Shutdown, but leaves a file that is already open alone.
    if (m_stream && !m_file && !m_stream->GetPath().empty())
        m_file = std::fopen(m_stream->GetPath().c_str(), "rb");
}

int StreamCFileCursor::ShutdownFile()
{
    if (!m_file)
        return 0;
    const int result = std::fclose(m_file);
    // Cleared so that the destructor does not close the file again after a Shutdown.
    m_file = nullptr;
    return result;
}

int StreamCFileCursor::Read(void* destination, int length)
{
    if (!m_file || !destination || length <= 0)
        return 0;
    return int(std::fread(destination, 1, size_t(length), m_file));
}

int StreamCFileCursor::Tell()
{
    if (!m_file)
        return -1;
    return int(std::ftell(m_file));
}

int StreamCFileCursor::Seek(int offset, int origin)
{
    if (!m_file)
        return -1;
    const long target = StreamSeekTarget(offset, origin, std::ftell(m_file), m_stream->Size());
    if (target < 0)
        return -1;
    return std::fseek(m_file, target, SEEK_SET);
}

bool StreamCFileCursor::EndOfStream()
{
    if (!m_file)
        return true;
    // Compares positions, so the end shows right after the last byte, without a failed read first.
    return std::ftell(m_file) >= m_stream->Size();
}

StreamInterface* StreamCFileFactory(void* params)
{
    return PellixNew<StreamCFile>(static_cast<const char*>(params));
}

} // namespace pellix
