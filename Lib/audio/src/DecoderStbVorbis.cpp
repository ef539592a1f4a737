#include "DecoderStbVorbis.h"

// The library's own headers first, so that the redirections below reach only
// its code.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <cstring>
#include <set>

#include "PellixAlloc.h"
#include "StreamInterface.h"

namespace {

// The blocks the library takes while it opens a stream. On some damaged
// headers it returns without freeing its temporary blocks; those still
// listed when the open fails are freed here.
thread_local std::set<void*>* t_openBlocks = nullptr;

/// What the library may allocate, in all, while it opens a stream: its
/// setup (codebooks, floors, residues, mappings) and decoding buffers. Real
/// streams take well under a megabyte; the codebook sizes of a damaged
/// setup would otherwise ask for gigabytes a few megabytes at a time.
const size_t kOpenBudget = 1u << 20;
thread_local size_t t_openSpent = 0;

void* VorbisAlloc(size_t size, const char* file, const char* function, int line)
{
    if (t_openBlocks) {
        if (size > kOpenBudget - t_openSpent)
            return nullptr;
        t_openSpent += size;
    }
    void* block = PellixAlloc(size, file, function, line);
    if (block && t_openBlocks)
        t_openBlocks->insert(block);
    return block;
}

void VorbisFree(void* block)
{
    if (t_openBlocks)
        t_openBlocks->erase(block);
    PellixFree(block);
}

using pellix::StreamCursorInterface;

StreamCursorInterface* AsCursor(FILE* file) { return reinterpret_cast<StreamCursorInterface*>(file); }

int PellixFgetc(FILE* file)
{
    StreamCursorInterface* cursor = AsCursor(file);
    if (!cursor)
        return -1;
    unsigned char byte = 0;
    return cursor->Read(&byte, 1) == 1 ? byte : -1;
}

size_t PellixFread(void* destination, size_t size, size_t count, FILE* file)
{
    StreamCursorInterface* cursor = AsCursor(file);
    if (!cursor || size == 0 || size * count > 0x7fffffff)
        return 0;
    const int read = cursor->Read(destination, int(size * count));
    return read > 0 ? size_t(read) / size : 0;
}

long PellixFtell(FILE* file)
{
    StreamCursorInterface* cursor = AsCursor(file);
    return cursor ? cursor->Tell() : -1;
}

int PellixFseek(FILE* file, long offset, int origin)
{
    StreamCursorInterface* cursor = AsCursor(file);
    if (!cursor || offset > 0x7fffffffL || offset < -0x7fffffffL)
        return -1;
    return cursor->Seek(int(offset), origin) == 0 ? 0 : -1;
}

// The cursor belongs to the engine's emitter.
int PellixFclose(FILE*) { return 0; }

FILE* PellixFopen(const char*, const char*) { return nullptr; }

/// Checks the comment header's counts against the stream's size before the library
/// reads them: it sizes a table from the comment count and, when that table cannot
/// be had, walks it anyway while cleaning up. False for a count no stream of this
/// size can hold; true when the header is sound or not found in the first 64 KB.
bool CommentHeaderFits(StreamCursorInterface* cursor)
{
    const int start = cursor->Tell();
    const int size = cursor->GetStream() ? cursor->GetStream()->Size() : 0;
    unsigned char head[65536];
    const int n = cursor->Read(head, int(sizeof head));
    cursor->Seek(start, 0);
    auto le32 = [&](int at) {
        return uint32_t(head[at]) | uint32_t(head[at + 1]) << 8 | uint32_t(head[at + 2]) << 16 |
               uint32_t(head[at + 3]) << 24;
    };
    static const unsigned char marker[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    for (int at = 0; at + 11 <= n; ++at) {
        if (std::memcmp(head + at, marker, sizeof marker) != 0)
            continue;
        const uint32_t vendor = le32(at + 7);
        if (vendor > uint32_t(size))
            return false;
        const int64_t countAt = int64_t(at) + 11 + vendor;
        if (countAt + 4 > n)
            return true;
        return le32(int(countAt)) <= uint32_t(size) / 4;
    }
    return true;
}

// The library rounds its codebook's lookup size with floor() and casts the
// result to int; a damaged codebook (no dimensions) gives infinity or NaN
// there. A valid lookup size is at most the 24-bit entry count, so keeping the
// result within +-2^30 changes nothing for a valid stream and keeps the cast
// (and the one added to it) defined; the library then refuses the codebook.
double VorbisLookupFloor(double value)
{
    const double limit = double(1 << 30);
    if (!(value > -limit)) // NaN too
        return -limit;
    return value < limit ? std::floor(value) : limit;
}

} // namespace

#define floor(x) VorbisLookupFloor(x)
#define fgetc PellixFgetc
#define fread PellixFread
#define ftell PellixFtell
#define fseek PellixFseek
#define fclose PellixFclose
#define fopen PellixFopen
#define malloc(size) VorbisAlloc(size, __FILE__, __func__, __LINE__)
#define free VorbisFree

#define STB_VORBIS_NO_PUSHDATA_API
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

#undef floor
#undef fgetc
#undef fread
#undef ftell
#undef fseek
#undef fclose
#undef fopen
#undef malloc
#undef free

namespace pellix {

DecoderCursorInterface* DecoderStbVorbis::CreateNewCursor(StreamCursorInterface* stream)
{
    if (!stream)
        return nullptr;
    return PellixNew<DecoderStbVorbisCursor>(this, stream);
}

void DecoderStbVorbis::DestroyCursor(DecoderCursorInterface* cursor) { PellixDelete(cursor); }

DecoderStbVorbisCursor::DecoderStbVorbisCursor(DecoderStbVorbis* decoder, StreamCursorInterface* stream)
    : DecoderCursorInterface(decoder, stream)
{
    if (!CommentHeaderFits(stream))
        return;
    int error = 0;
    std::set<void*> blocks;
    t_openBlocks = &blocks;
    t_openSpent = 0;
    m_vorbis = stb_vorbis_open_file(reinterpret_cast<FILE*>(stream), 0, &error, nullptr);
    t_openBlocks = nullptr;
    if (!m_vorbis) {
        for (void* block : blocks)
            PellixFree(block);
        return;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(m_vorbis);
    TrackParams params;
    params.channels = info.channels;
    params.samplingRate = int(info.sample_rate);
    params.bitsPerSample = 16;
    const unsigned length = stb_vorbis_stream_length_in_samples(m_vorbis);
    params.numSamples = length > 0x7fffffffu ? 0x7fffffff : int(length);
    // Streams the mixer cannot play (more than two channels) are refused here.
    if (IsPlayableTrack(params))
        m_trackParams = params;
}

DecoderStbVorbisCursor::~DecoderStbVorbisCursor()
{
    if (m_vorbis)
        stb_vorbis_close(m_vorbis);
}

int DecoderStbVorbisCursor::Decode(void* destination, int length)
{
    if (!m_vorbis || !destination || m_trackParams.channels == 0 || length <= 0)
        return 0;
    const int channels = m_trackParams.channels;
    const int frames = stb_vorbis_get_samples_short_interleaved(m_vorbis, channels, static_cast<short*>(destination),
                                                                length / 2);
    m_position += frames;
    if (m_loop && (frames == 0 || m_position >= m_trackParams.numSamples))
        Seek(0);
    return frames * channels * 2;
}

bool DecoderStbVorbisCursor::HasData() { return m_position < m_trackParams.numSamples; }

int DecoderStbVorbisCursor::Seek(unsigned sample)
{
    if (!m_vorbis || sample != 0)
        return -1;
    stb_vorbis_seek_start(m_vorbis);
    m_position = 0;
    return 0;
}

DecoderInterface* DecoderStbVorbisFactory(void*) { return PellixNew<DecoderStbVorbis>(); }

} // namespace pellix
