/*
 * Reads sounds through the engine's file system, with one open file per stream shared by its
 * cursors. A cursor keeps only a position and hands it to ReadAt, which seeks before each read
 * because another cursor may have moved the file. Each stream grabs the file system itself, so
 * installing another one leaves existing streams with theirs.
 */
#include "StreamReadFile.h"

#include "IFileSystem.h"
#include "IReadFile.h"
#include "PellixAlloc.h"

namespace pellix {

namespace {
zoz::io::IFileSystem* s_fileSystem = nullptr;
}

void StreamReadFile::SetFileSystem(zoz::io::IFileSystem* fileSystem)
{
    // The new one is grabbed before the old is dropped, so setting the same object again cannot
    // release its last reference.
    if (fileSystem)
        fileSystem->grab();
    if (s_fileSystem)
        s_fileSystem->drop();
    s_fileSystem = fileSystem;
}

zoz::io::IFileSystem* StreamReadFile::GetFileSystem() { return s_fileSystem; }

StreamReadFile::StreamReadFile(zoz::io::IFileSystem* fileSystem, const char* path) : m_fileSystem(fileSystem)
{
    if (m_fileSystem)
        m_fileSystem->grab();
    if (path) {
        m_path = path;
        Init();
    }
}

StreamReadFile::~StreamReadFile()
{
    if (m_file)
        m_file->drop();
    if (m_fileSystem)
        m_fileSystem->drop();
}

void StreamReadFile::Init()
{
    m_size = 0;
    // Lets Init run again without keeping the earlier file's reference.
    if (m_file) {
        m_file->drop();
        m_file = nullptr;
    }
    if (!m_fileSystem || m_path.empty())
        return;
    // Opened once: an archive's deflated entry is inflated here, and every
    // cursor reads that one copy.
    m_file = m_fileSystem->createAndOpenFile(m_path.c_str());
    if (!m_file)
        return;
    const long size = m_file->getSize();
    // An empty or oversized file counts as 0, and CreateNewCursor then returns null.
    m_size = size > 0 && size <= 0x7fffffffL ? int(size) : 0;
}

int StreamReadFile::ReadAt(long position, void* destination, int length)
{
    // The seek and the read belong together: cursors of one stream must not run this at the same
    // time.
    if (!m_file || position < 0 || position >= long(m_size) || !m_file->seek(position))
        return 0;
    const int count = m_file->read(destination, unsigned(length));
    // A negative count becomes 0, so the cursor's position never moves backwards.
    return count > 0 ? count : 0;
}

StreamCursorInterface* StreamReadFile::CreateNewCursor()
{
    if (m_size <= 0 || !m_file)
        return nullptr;
    return PellixNew<StreamReadFileCursor>(this);
}

void StreamReadFile::DestroyCursor(StreamCursorInterface* cursor) { PellixDelete(cursor); }

StreamReadFileCursor::StreamReadFileCursor(StreamReadFile* stream) : m_stream(stream) {}

int StreamReadFileCursor::Read(void* destination, int length)
{
    if (!destination || length <= 0)
        return 0;
    const int count = m_stream->ReadAt(m_position, destination, length);
    m_position += count;
    return count;
}

int StreamReadFileCursor::Tell() { return int(m_position); }

int StreamReadFileCursor::Seek(int offset, int origin)
{
    const long target = StreamSeekTarget(offset, origin, m_position, m_stream->Size());
    if (target < 0)
        return -1;
    m_position = target;
    return 0;
}

bool StreamReadFileCursor::EndOfStream() { return m_position >= m_stream->Size(); }

StreamInterface* StreamReadFileFactory(void* params)
{
    // Type 2 needs SetFileSystem to have been called with a file system first.
    if (!s_fileSystem)
        return nullptr;
    return PellixNew<StreamReadFile>(s_fileSystem, static_cast<const char*>(params));
}

} // namespace pellix
