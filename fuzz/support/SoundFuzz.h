#pragma once

// What the sound decoders' fuzz targets share: the input as a memory stream,
// a decoder cursor on it, a bounded decode without and with looping, and a
// few seeks.

#include <cstdint>
#include <vector>

#include "DecoderInterface.h"
#include "PellixAlloc.h"
#include "StreamMemoryBuffer.h"

inline void FuzzSoundDecoder(const uint8_t* data, size_t size, pellix::DecoderInterface* (*factory)(void*))
{
    pellix::StreamMemoryBufferParams params{data, int(size), false};
    pellix::StreamInterface* stream = pellix::StreamMemoryBufferFactory(&params);
    pellix::DecoderInterface* decoder = factory(nullptr);
    std::vector<char> buffer(4096);
    for (int loop = 0; loop < 2; ++loop) {
        pellix::StreamCursorInterface* streamCursor = stream->CreateNewCursor();
        pellix::DecoderCursorInterface* cursor = decoder->CreateNewCursor(streamCursor);
        cursor->SetLoop(loop == 1);
        // A looping cursor never runs dry: a few requests show its wrap.
        const int requests = loop ? 4 : 64;
        for (int i = 0; i < requests && cursor->HasData(); ++i) {
            if (cursor->Decode(buffer.data(), int(buffer.size()) - 3 * i) <= 0 && loop == 0)
                break;
        }
        cursor->Seek(0);
        cursor->Seek(3);
        cursor->Decode(buffer.data(), 1000);
        decoder->DestroyCursor(cursor);
        stream->DestroyCursor(streamCursor);
    }
    pellix::PellixDelete(decoder);
    pellix::PellixDelete(stream);
}
