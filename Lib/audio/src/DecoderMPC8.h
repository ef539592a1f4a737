#pragma once

// Decoder type 3: Musepack through libmpcdec, reading the stream cursor
// through the library's reader record.

#include <mpc/mpcdec.h>

#include "DecoderInterface.h"

namespace pellix {

class DecoderMPC8 : public DecoderInterface {
public:
    /// A sampling rate of 1 or more replaces the stream's own; -1 keeps it.
    explicit DecoderMPC8(int samplingRate) : m_samplingRate(samplingRate) {}
    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) override;
    void DestroyCursor(DecoderCursorInterface* cursor) override;
    int GetType() override { return 3; }
    void* GetParam() override { return nullptr; }
    int GetSamplingRate() const { return m_samplingRate; }

private:
    int m_samplingRate;
};

class DecoderMPC8Cursor : public DecoderCursorInterface {
public:
    DecoderMPC8Cursor(DecoderMPC8* decoder, StreamCursorInterface* stream);
    ~DecoderMPC8Cursor() override;
    int Decode(void* destination, int length) override;
    bool HasData() override;
    /// Musepack sounds are not repositioned from outside: always -1.
    int Seek(unsigned sample) override { return -1; }

    /// Float to 16-bit: × 32768, truncated toward zero, clamped.
    static int16_t ConvertFloatToShort(float sample);

private:
    int m_position = 0;
    int m_bufferFrames = 0;
    int m_bufferDelivered = 0;
    mpc_demux* m_demux = nullptr;
    mpc_reader m_reader;
    MPC_SAMPLE_FORMAT m_buffer[MPC_DECODER_BUFFER_LENGTH];
};

DecoderInterface* DecoderMPC8Factory(void* params);

} // namespace pellix
