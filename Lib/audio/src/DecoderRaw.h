#pragma once

// Decoder type 0: the bytes are already PCM, described by track parameters.

#include "DecoderInterface.h"

namespace pellix {

class DecoderRaw : public DecoderInterface {
public:
    explicit DecoderRaw(const TrackParams& params) : m_params(params) {}
    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) override;
    void DestroyCursor(DecoderCursorInterface* cursor) override;
    int GetType() override { return 0; }
    void* GetParam() override { return &m_params; }

private:
    TrackParams m_params;
};

class DecoderRawCursor : public DecoderCursorInterface {
public:
    DecoderRawCursor(DecoderRaw* decoder, StreamCursorInterface* stream, const TrackParams& params);
    int Decode(void* destination, int length) override;
    bool HasData() override;
    int Seek(unsigned sample) override;
    bool AllowBufferReference() override;
};

/// Decoder type 0's factory: the parameter is the TrackParams (required).
DecoderInterface* DecoderRawFactory(void* params);

} // namespace pellix
