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
    if (m_fileSystem)
        m_fileSystem->drop();
}

zoz::io::IReadFile* StreamReadFile::Open() const
{
    if (!m_fileSystem || m_path.empty())
        return nullptr;
    return m_fileSystem->createAndOpenFile(m_path.c_str());
}

void StreamReadFile::Init()
{
    m_size = 0;
    if (zoz::io::IReadFile* file = Open()) {
        const long size = file->getSize();
        m_size = size > 0 && size <= 0x7fffffffL ? int(size) : 0;
        file->drop();
    }
}

StreamCursorInterface* StreamReadFile::CreateNewCursor()
{
    if (m_size <= 0)
        return nullptr;
    return PellixNew<StreamReadFileCursor>(this);
}

void StreamReadFile::DestroyCursor(StreamCursorInterface* cursor) { PellixDelete(cursor); }

StreamReadFileCursor::StreamReadFileCursor(StreamReadFile* stream) : m_stream(stream), m_file(stream->Open()) {}

StreamReadFileCursor::~StreamReadFileCursor()
{
    if (m_file)
        m_file->drop();
}

int StreamReadFileCursor::Read(void* destination, int length)
{
    if (!m_file || !destination || length <= 0)
        return 0;
    const int count = m_file->read(destination, unsigned(length));
    return count > 0 ? count : 0;
}

int StreamReadFileCursor::Tell() { return m_file ? int(m_file->getPos()) : -1; }

int StreamReadFileCursor::Seek(int offset, int origin)
{
    if (!m_file)
        return -1;
    const long target = StreamSeekTarget(offset, origin, m_file->getPos(), m_stream->Size());
    if (target < 0)
        return -1;
    return m_file->seek(target) ? 0 : -1;
}

bool StreamReadFileCursor::EndOfStream() { return !m_file || m_file->getPos() >= m_stream->Size(); }

StreamInterface* StreamReadFileFactory(void* params)
{
    if (!s_fileSystem)
        return nullptr;
    return PellixNew<StreamReadFile>(s_fileSystem, static_cast<const char*>(params));
}

} // namespace pellix
