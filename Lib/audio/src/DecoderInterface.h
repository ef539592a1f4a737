#pragma once

// A decoder turns a stream's bytes into PCM frames. The decoder belongs to one
// data object and holds what all its players share; a decoder cursor is one
// independent decoding position on one emitter's own stream cursor.

#include <cstdint>

namespace pellix {

class StreamCursorInterface;
class DecoderInterface;

struct TrackParams {
    int channels = 0;
    int samplingRate = 0;
    int bitsPerSample = 0;
    /// Frames per channel: the length of the sound.
    int numSamples = 0;
};

/// Highest sampling rate the engine takes from a file.
const int kMaxSamplingRate = 192000;

/// True for a track the mixer can size and play: 1 or 2 channels, 8 or 16 bits,
/// a rate from 1 Hz to kMaxSamplingRate, a length of 0 or more.
bool IsPlayableTrack(const TrackParams& params);

class DecoderCursorInterface {
public:
    DecoderCursorInterface(DecoderInterface* decoder, StreamCursorInterface* stream)
        : m_decoder(decoder), m_streamCursor(stream)
    {
    }
    virtual ~DecoderCursorInterface() {}
    virtual void Init() {}
    virtual void Shutdown() {}
    /// Bytes written, whole frames only.
    virtual int Decode(void* destination, int length) = 0;
    virtual bool HasData() = 0;
    /// 0 on success, -1 when refused.
    virtual int Seek(unsigned sample) = 0;
    /// A looping cursor never reports its end: it starts over at sample 0.
    virtual void SetLoop(bool loop) { m_loop = loop; }
    virtual StreamCursorInterface* GetStreamCursor() { return m_streamCursor; }
    virtual bool AllowBufferReference() { return false; }

    const TrackParams& GetTrackParams() const { return m_trackParams; }
    bool GetLoop() const { return m_loop; }

protected:
    TrackParams m_trackParams;
    DecoderInterface* m_decoder;
    StreamCursorInterface* m_streamCursor;
    bool m_loop = false;
};

class DecoderInterface {
public:
    virtual ~DecoderInterface() {}
    virtual void Init() {}
    virtual void Shutdown() {}
    virtual DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) = 0;
    virtual void DestroyCursor(DecoderCursorInterface* cursor) = 0;
    virtual int GetType() = 0;
    /// What the decoder was created from, to make another of the same type; null for none.
    virtual void* GetParam() = 0;
};

} // namespace pellix
