#pragma once

// Decoder type 1: the game's sound files, the RIFF WAVE layout with the magics
// "DYX$" and "CAO$", holding 16-bit PCM or IMA ADPCM. The format chunk is
// checked once when a cursor opens; a file the mixer cannot play gets no
// sub-decoder, zero track parameters, and so no emitter.

#include "DecoderInterface.h"

namespace pellix {

struct FormatHeader {
    char chunkId[4] = {};
    uint32_t chunkSize = 0;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplingRate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

/// Largest IMA ADPCM block the decoder takes.
const int kMaxAdpcmBlockAlign = 2048;

class PellixMSWavSubDecoder {
public:
    PellixMSWavSubDecoder(StreamCursorInterface* stream, const FormatHeader& format);
    virtual ~PellixMSWavSubDecoder() {}
    virtual int Decode(void* destination, int length) = 0;
    virtual int Seek(unsigned sample) = 0;
    virtual bool HasData() = 0;

    const TrackParams& GetTrackParams() const { return m_trackParams; }
    void SetLoop(bool loop) { m_loop = loop; }

protected:
    /// Reads an 8-byte chunk header; false at the end.
    bool ReadChunkHeader();
    /// Moves the stream forward by `count` bytes; false when it cannot.
    bool Skip(uint32_t count);

    StreamCursorInterface* m_stream;
    FormatHeader m_format;
    char m_chunkId[4] = {};
    uint32_t m_chunkSize = 0;
    TrackParams m_trackParams;
    uint32_t m_bytesRead = 0;
    bool m_loop = false;
};

class PellixMSWavSubDecoderPCM : public PellixMSWavSubDecoder {
public:
    PellixMSWavSubDecoderPCM(StreamCursorInterface* stream, const FormatHeader& format);
    int Decode(void* destination, int length) override;
    int Seek(unsigned sample) override;
    bool HasData() override;

private:
    /// Moves to the body of the next "data" chunk; chunk size 0 at the end.
    void FindNextDataChunk();
    /// The playable bytes of the current chunk: whole frames.
    uint32_t UsableChunkBytes() const;
    int64_t MeasureDataBytes();
};

struct AdpcmState {
    int16_t predictor = -1;
    uint8_t stepIndex = 255;
    uint8_t reserved = 0;
};

class PellixMSWavSubDecoderIMAADPCM : public PellixMSWavSubDecoder {
public:
    PellixMSWavSubDecoderIMAADPCM(StreamCursorInterface* stream, const FormatHeader& format);
    ~PellixMSWavSubDecoderIMAADPCM() override;
    int Decode(void* destination, int length) override;
    int Seek(unsigned sample) override;
    bool HasData() override;

private:
    /// Decodes the next block into the block buffer; the frames it holds.
    uint32_t DecodeBlock();

    AdpcmState m_state[2];
    int16_t* m_blockBuffer = nullptr;
    uint32_t m_factSamples = 0;
    uint32_t m_dataSize = 0;
    int m_dataStart = 0;
    uint32_t m_consumed = 0;
    uint32_t m_blockFrames = 0;
    uint32_t m_blockDelivered = 0;
    uint32_t m_position = 0;
};

class DecoderMSWav : public DecoderInterface {
public:
    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) override;
    void DestroyCursor(DecoderCursorInterface* cursor) override;
    int GetType() override { return 1; }
    void* GetParam() override { return nullptr; }
};

class DecoderMSWavCursor : public DecoderCursorInterface {
public:
    DecoderMSWavCursor(DecoderMSWav* decoder, StreamCursorInterface* stream);
    ~DecoderMSWavCursor() override;
    int Decode(void* destination, int length) override;
    bool HasData() override;
    int Seek(unsigned sample) override;
    void SetLoop(bool loop) override;

private:
    unsigned char m_header[12] = {};
    FormatHeader m_format;
    PellixMSWavSubDecoder* m_subDecoder = nullptr;
};

/// Decoder type 1's factory; the parameter is ignored.
DecoderInterface* DecoderMSWavFactory(void* params);

} // namespace pellix
