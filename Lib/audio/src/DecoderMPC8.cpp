/*
 * Plays Musepack streams by letting libmpcdec pull bytes from a stream cursor through callbacks.
 * The cursor's constructor opens the demuxer and publishes the track parameters, or leaves them
 * zero, in which case Decode delivers nothing. Decode moves float frames from m_buffer, refilled
 * by one demuxer call at a time, to the caller as 16-bit samples, while m_position counts the
 * frames handed out since the start or the last loop.
 */
#include "DecoderMPC8.h"

#include <algorithm>

#include "PellixAlloc.h"
#include "StreamInterface.h"

namespace pellix {

namespace {

// The constructor stores the stream cursor in the record's data field, which is how these plain
// callbacks find it.
StreamCursorInterface* CursorOf(mpc_reader* reader) { return static_cast<StreamCursorInterface*>(reader->data); }

mpc_int32_t ReaderRead(mpc_reader* reader, void* destination, mpc_int32_t size)
{
    StreamCursorInterface* cursor = CursorOf(reader);
    return cursor ? cursor->Read(destination, size) : 0;
}

mpc_bool_t ReaderSeek(mpc_reader* reader, mpc_int32_t offset)
{
    StreamCursorInterface* cursor = CursorOf(reader);
    // Origin 0 counts from the start of the stream. The library wants true for success, while the
    // cursor reports success as 0.
    return cursor && cursor->Seek(offset, 0) == 0;
}

mpc_int32_t ReaderTell(mpc_reader* reader)
{
    StreamCursorInterface* cursor = CursorOf(reader);
    return cursor ? cursor->Tell() : -1;
}

mpc_int32_t ReaderGetSize(mpc_reader* reader)
{
    StreamCursorInterface* cursor = CursorOf(reader);
    return cursor && cursor->GetStream() ? cursor->GetStream()->Size() : 0;
}

mpc_bool_t ReaderCanSeek(mpc_reader*) { return MPC_TRUE; }

} // namespace

int16_t DecoderMPC8Cursor::ConvertFloatToShort(float sample)
{
    const float scaled = sample * 32768.0f;
    // The negated comparison also catches NaN, whose cast would be undefined. A sample of 0.5
    // gives 16384, and 1.0 is clamped to 32767.
    if (!(scaled > -32768.0f))
        return -32768;
    if (!(scaled < 32767.0f))
        return 32767;
    return int16_t(scaled);
}

DecoderCursorInterface* DecoderMPC8::CreateNewCursor(StreamCursorInterface* stream)
{
    if (!stream)
        return nullptr;
    return PellixNew<DecoderMPC8Cursor>(this, stream);
}

void DecoderMPC8::DestroyCursor(DecoderCursorInterface* cursor) { PellixDelete(cursor); }

DecoderMPC8Cursor::DecoderMPC8Cursor(DecoderMPC8* decoder, StreamCursorInterface* stream)
    : DecoderCursorInterface(decoder, stream)
{
    m_reader.read = ReaderRead;
    m_reader.seek = ReaderSeek;
    m_reader.tell = ReaderTell;
    m_reader.get_size = ReaderGetSize;
    m_reader.canseek = ReaderCanSeek;
    m_reader.data = stream;
    // The record must be complete by now, because opening the demuxer already reads through it.
    // The demuxer keeps the pointer, so the record is a member and not a local.
    m_demux = mpc_demux_init(&m_reader);
    if (!m_demux)
        return;
    mpc_streaminfo info;
    mpc_demux_get_info(m_demux, &info);
    TrackParams params;
    params.channels = int(info.channels);
    params.samplingRate = decoder->GetSamplingRate() >= 1 ? decoder->GetSamplingRate() : int(info.sample_freq);
    params.bitsPerSample = 16;
    const mpc_int64_t length = mpc_streaminfo_get_length_samples(&info);
    params.numSamples = int(std::clamp<mpc_int64_t>(length, 0, 0x7fffffff));
    if (IsPlayableTrack(params))
        m_trackParams = params;
}

DecoderMPC8Cursor::~DecoderMPC8Cursor()
{
    if (m_demux)
        mpc_demux_exit(m_demux);
}

int DecoderMPC8Cursor::Decode(void* destination, int length)
{
    const int channels = m_trackParams.channels;
    if (!m_demux || !destination || channels == 0 || length <= 0)
        return 0;
    int16_t* out = static_cast<int16_t*>(destination);
    // Whole frames only: in stereo, 4098 bytes hold 1024 frames and the last 2 bytes stay
    // untouched.
    int wanted = length / (channels * 2);
    int delivered = 0;
    bool rewound = false;
    while (wanted > 0) {
        if (m_bufferDelivered < m_bufferFrames) {
            // The third limit drops decoded frames that lie beyond the announced length.
            const int n = std::min({wanted, m_bufferFrames - m_bufferDelivered, m_trackParams.numSamples - m_position});
            for (int i = 0; i < n * channels; ++i)
                out[delivered * channels + i] = ConvertFloatToShort(m_buffer[m_bufferDelivered * channels + i]);
            m_bufferDelivered += n;
            m_position += n;
            delivered += n;
            wanted -= n;
            if (n > 0)
                rewound = false;
        }
        if (m_position >= m_trackParams.numSamples) {
            // A second end with no frame since the last rewind stops the loop, so an empty looping
            // stream cannot spin forever.
            if (!m_loop || rewound || mpc_demux_seek_sample(m_demux, 0) != MPC_STATUS_OK)
                break;
            m_position = 0;
            m_bufferFrames = m_bufferDelivered = 0;
            rewound = true;
            continue;
        }
        if (wanted == 0)
            break;
        mpc_frame_info frame;
        frame.buffer = m_buffer;
        if (mpc_demux_decode(m_demux, &frame) != MPC_STATUS_OK || frame.bits == -1 || frame.samples == 0) {
            // The stream ended before its announced length: it ends here.
            m_trackParams.numSamples = m_position;
            // With the buffer empty and the length cut to the position, the next pass takes the
            // end branch above, which rewinds or stops.
            m_bufferFrames = m_bufferDelivered = 0;
            continue;
        }
        m_bufferFrames = int(std::min<mpc_uint32_t>(frame.samples, MPC_DECODER_BUFFER_LENGTH / channels));
        m_bufferDelivered = 0;
    }
    return delivered * channels * 2;
}

bool DecoderMPC8Cursor::HasData() { return m_position < m_trackParams.numSamples; }

DecoderInterface* DecoderMPC8Factory(void* params)
{
    return PellixNew<DecoderMPC8>(params ? *static_cast<const int*>(params) : -1);
}

} // namespace pellix
