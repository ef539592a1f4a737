/*
 * Serves sound bytes from memory, either a private copy or the caller's own block. The stream
 * holds the pointer and size while each cursor holds just a position, so cursors do not disturb
 * one another. A block used in place must stay valid as long as the stream reads it.
 */
#include "StreamMemoryBuffer.h"

#include <algorithm>
#include <cstring>

#include "PellixAlloc.h"

namespace pellix {

StreamMemoryBuffer::StreamMemoryBuffer(const StreamMemoryBufferParams* params)
{
    if (!params)
        return;
    m_size = std::max(params->size, 0);
    m_ownsBuffer = params->copy;
    if (!params->copy) {
        m_buffer = static_cast<const unsigned char*>(params->data);
    } else if (m_size > 0 && params->data) {
        if (void* copy = PellixAlloc(size_t(m_size))) {
            std::memcpy(copy, params->data, size_t(m_size));
            m_buffer = static_cast<unsigned char*>(copy);
        }
    }
}

StreamMemoryBuffer::~StreamMemoryBuffer()
{
    // Only the private copy is freed; the caller's block is left to the caller.
    if (m_buffer && m_ownsBuffer)
        PellixFree(const_cast<unsigned char*>(m_buffer));
}

StreamCursorInterface* StreamMemoryBuffer::CreateNewCursor() { return PellixNew<StreamMemoryBufferCursor>(this); }

void StreamMemoryBuffer::DestroyCursor(StreamCursorInterface* cursor) { PellixDelete(cursor); }

int StreamMemoryBufferCursor::Read(void* destination, int length)
{
    if (!destination || !m_stream || !m_stream->GetBuffer() || length <= 0)
        return 0;
    // Clips to what remains: with size 100 and position 90, a request for 32 copies 10, and the
    // next one returns 0.
    const int count = std::min(length, m_stream->Size() - m_position);
    if (count <= 0)
        return 0;
    std::memcpy(destination, m_stream->GetBuffer() + m_position, size_t(count));
    m_position += count;
    return count;
}

int StreamMemoryBufferCursor::Seek(int offset, int origin)
{
    const long target = StreamSeekTarget(offset, origin, m_position, m_stream ? m_stream->Size() : 0);
    if (target < 0)
        return -1;
    m_position = int(target);
    return 0;
}

bool StreamMemoryBufferCursor::EndOfStream()
{
    // Without a stream Seek works with size 0, so the position can only be 0.
    if (!m_stream)
        return m_position == 0;
    return m_position >= m_stream->Size();
}

StreamInterface* StreamMemoryBufferFactory(void* params)
{
    return PellixNew<StreamMemoryBuffer>(static_cast<const StreamMemoryBufferParams*>(params));
}

} // namespace pellix
