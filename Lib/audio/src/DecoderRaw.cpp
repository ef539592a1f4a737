/*
 * Hands PCM bytes from the stream cursor to the caller unchanged. The factory copies the caller's
 * TrackParams into the decoder, which passes them to its cursors; Seek uses them to turn a sample
 * number into a byte offset. The position and the end of the sound are those of the stream cursor.
 */
#include "DecoderRaw.h"

#include "PellixAlloc.h"
#include "StreamInterface.h"

namespace pellix {

bool IsPlayableTrack(const TrackParams& p)
{
    // A length of 0 passes, while default parameters fail because they have 0 channels.
    return (p.channels == 1 || p.channels == 2) && (p.bitsPerSample == 8 || p.bitsPerSample == 16) &&
           p.samplingRate >= 1 && p.samplingRate <= kMaxSamplingRate && p.numSamples >= 0;
}

DecoderCursorInterface* DecoderRaw::CreateNewCursor(StreamCursorInterface* stream)
{
    return PellixNew<DecoderRawCursor>(this, stream, m_params);
}

void DecoderRaw::DestroyCursor(DecoderCursorInterface* cursor) { PellixDelete(cursor); }

DecoderRawCursor::DecoderRawCursor(DecoderRaw* decoder, StreamCursorInterface* stream, const TrackParams& params)
    : DecoderCursorInterface(decoder, stream)
{
    // Parameters the mixer cannot size leave the cursor empty, so no emitter is made.
    if (IsPlayableTrack(params))
        m_trackParams = params;
}

int DecoderRawCursor::Decode(void* destination, int length)
{
    if (!m_streamCursor || !destination)
        return 0;
    unsigned char* out = static_cast<unsigned char*>(destination);
    int delivered = 0;
    while (delivered < length) {
        // A read may return less than asked, so it is repeated until the buffer is full or nothing
        // comes.
        const int count = m_streamCursor->Read(out + delivered, length - delivered);
        if (count < 1)
            break;
        delivered += count;
        // Rewinding as soon as the end is reached, and not in the next call, keeps HasData from
        // reporting an end in between.
        if (m_loop && m_streamCursor->EndOfStream() && m_streamCursor->Seek(0, 0) != 0)
            break;
    }
    return delivered;
}

bool DecoderRawCursor::HasData() { return m_streamCursor && !m_streamCursor->EndOfStream(); }

int DecoderRawCursor::Seek(unsigned sample)
{
    if (!m_streamCursor || sample > unsigned(m_trackParams.numSamples))
        return -1;
    // Sample 1000 of a 16-bit stereo sound is at byte 1000 * 2 * 2 = 4000.
    const int64_t offset = int64_t(sample) * m_trackParams.channels * (m_trackParams.bitsPerSample / 8);
    return m_streamCursor->Seek(int(offset), 0) == 0 ? 0 : -1;
}

bool DecoderRawCursor::AllowBufferReference() { return m_streamCursor && m_streamCursor->AllowBufferReference(); }

DecoderInterface* DecoderRawFactory(void* params)
{
    // Raw bytes do not describe themselves, so without parameters there is no decoder.
    if (!params)
        return nullptr;
    return PellixNew<DecoderRaw>(*static_cast<const TrackParams*>(params));
}

} // namespace pellix
