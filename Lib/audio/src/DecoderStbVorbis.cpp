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

#include <algorithm>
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
/// setup (codebooks, floors, residues, mappings) and decoding buffers take
/// at most this much beyond five bytes a byte of the stream. Real streams'
/// setups take well under a megabyte; the codebook sizes of a damaged setup
/// would otherwise ask for gigabytes a few megabytes at a time. The comment
/// header, read first, is held to its bytes (`CommentHeaderFits`) and takes
/// at most about four bytes a byte, so it never meets the limit: the library
/// cannot take a refusal there cleanly.
const size_t kSetupBudget = 1u << 20;
thread_local size_t t_openBudget = 0;
thread_local size_t t_openSpent = 0;

void* VorbisAlloc(size_t size, const char* file, const char* function, int line)
{
    if (t_openBlocks) {
        if (size > t_openBudget - t_openSpent)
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
/// be had, walks it anyway while cleaning up. The packet is followed as the library
/// reads it: from the page after the first (whose one 30-byte segment it requires),
/// segment by segment across the pages that continue it. False for a packet that
/// ends before its count (the library would read past its end), or a count no stream
/// of this size can hold; true when the header is sound or when the library refuses
/// the stream before the count.
bool CommentHeaderFits(StreamCursorInterface* cursor)
{
    const int start = cursor->Tell();
    const int size = cursor->GetStream() ? cursor->GetStream()->Size() : 0;
    long pos = long(start) + 58;
    unsigned char fixed[11];  // packet type, "vorbis", vendor length
    unsigned char count[4];
    uint64_t taken = 0;       // bytes of the packet walked
    uint64_t vendor = 0;
    bool first = true;
    bool refused = false;     // the library stops before the count
    auto readAt = [&](long at, unsigned char* into, int length) {
        return at >= 0 && at + length <= long(size) && cursor->Seek(int(at), 0) == 0 &&
               cursor->Read(into, length) == length;
    };
    auto take = [&](const unsigned char* bytes, uint64_t length) {
        for (uint64_t k = 0; k < length; ++k, ++taken) {
            if (taken < 11)
                fixed[taken] = bytes ? bytes[k] : 0;
            else if (taken >= 11 + vendor && taken < 15 + vendor)
                count[taken - 11 - vendor] = bytes ? bytes[k] : 0;
            if (taken == 10)
                vendor = uint64_t(fixed[7]) | uint64_t(fixed[8]) << 8 | uint64_t(fixed[9]) << 16 |
                         uint64_t(fixed[10]) << 24;
        }
    };
    bool ended = false;
    while (!ended && !refused && (taken < 11 || taken < 15 + vendor)) {
        unsigned char header[27 + 255];
        if (!readAt(pos, header, 27) || std::memcmp(header, "OggS", 4) != 0 || header[4] != 0 ||
            !readAt(pos + 27, header + 27, header[26])) {
            refused = first;
            break;
        }
        // The library takes the comment page whatever its flags, and each
        // further page only as a continuation; a page of no segments it
        // reads in a way that cannot be followed here.
        if ((!first && (header[5] & 1) == 0) || header[26] == 0)
            break;
        first = false;
        long at = pos + 27 + header[26];
        for (int seg = 0; seg < header[26] && !ended; ++seg) {
            const int length = header[27 + seg];
            // Only the fixed part and the count are kept; the vendor string is passed over.
            unsigned char bytes[255];
            const bool needed = taken < 11 || (taken + uint64_t(length) > 11 + vendor && taken < 15 + vendor);
            if (needed && !readAt(at, bytes, length)) {
                ended = true;
                break;
            }
            take(needed ? bytes : nullptr, uint64_t(length));
            at += length;
            ended = length < 255;
        }
        pos = at;
    }
    cursor->Seek(start, 0);
    if (refused || (taken >= 7 && (fixed[0] != 3 || std::memcmp(fixed + 1, "vorbis", 6) != 0)))
        return true;
    if (taken < 11)
        return false;
    if (vendor > uint64_t(size) || taken < 15 + vendor)
        return false;
    const uint32_t comments = uint32_t(count[0]) | uint32_t(count[1]) << 8 | uint32_t(count[2]) << 16 |
                              uint32_t(count[3]) << 24;
    return comments <= uint32_t(size) / 4;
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

/// A sample as 16 bits: scaled by 32768, rounded to the nearest (ties to
/// even) and clamped; NaN gives 0.
int16_t VorbisSampleToShort(float sample)
{
    const float scaled = sample * 32768.0f;
    if (!(scaled == scaled))
        return 0;
    if (scaled <= -32768.0f)
        return -32768;
    if (scaled >= 32767.0f)
        return 32767;
    return int16_t(std::nearbyint(scaled));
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
    const int streamSize = stream->GetStream() ? stream->GetStream()->Size() : 0;
    t_openBudget = kSetupBudget + 5u * size_t(streamSize > 0 ? streamSize : 0);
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
    // The library's own conversion to 16 bits computes out of range for the
    // wild samples of a damaged stream; the samples are taken as floats and
    // rounded here as it rounds them, to the nearest (ties to even), clamped.
    int16_t* out = static_cast<int16_t*>(destination);
    const int wanted = length / 2 / channels;
    int frames = 0;
    float samples[2048];
    while (frames < wanted) {
        const int chunk = std::min(wanted - frames, int(sizeof samples / sizeof samples[0]) / channels);
        const int got = stb_vorbis_get_samples_float_interleaved(m_vorbis, channels, samples, chunk * channels);
        if (got <= 0)
            break;
        for (int i = 0; i < got * channels; ++i)
            out[size_t(frames) * size_t(channels) + size_t(i)] = VorbisSampleToShort(samples[i]);
        frames += got;
    }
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
