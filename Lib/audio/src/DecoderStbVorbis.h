#pragma once

// Decoder type 2: Ogg Vorbis through stb_vorbis, reading the stream cursor
// through the library's file functions.

#include "DecoderInterface.h"

struct stb_vorbis;

namespace pellix {

class DecoderStbVorbis : public DecoderInterface {
public:
    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) override;
    void DestroyCursor(DecoderCursorInterface* cursor) override;
    int GetType() override { return 2; }
    void* GetParam() override { return nullptr; }
};

class DecoderStbVorbisCursor : public DecoderCursorInterface {
public:
    DecoderStbVorbisCursor(DecoderStbVorbis* decoder, StreamCursorInterface* stream);
    ~DecoderStbVorbisCursor() override;
    int Decode(void* destination, int length) override;
    bool HasData() override;
    /// Only sample 0.
    int Seek(unsigned sample) override;

private:
    stb_vorbis* m_vorbis = nullptr;
    int m_position = 0;
};

DecoderInterface* DecoderStbVorbisFactory(void* params);

} // namespace pellix
