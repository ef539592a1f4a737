/*
 * Turns RIFF-style sound files into PCM. DecoderMSWavCursor reads the first 36 bytes, picks a PCM
 * or an IMA ADPCM sub-decoder by format tag, copies its track parameters and forwards decoding,
 * seeking and looping to it. The PCM one copies bytes and walks from one data chunk to the next;
 * the ADPCM one expands a block at a time into m_blockBuffer and serves frames from there. Both
 * read on from wherever the stream cursor stands, so nothing else may move it between calls.
 */
#include "DecoderMSWav.h"

#include <algorithm>
#include <cstring>

#include "PellixAlloc.h"
#include "StreamInterface.h"

namespace pellix {

namespace {

// The bytes are combined by hand, low byte first, so neither the host's byte order nor the
// alignment of p matters.
uint16_t ReadU16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const unsigned char* p)
{
    // Widening before the shift keeps a top byte of 128 or more out of the sign bit of an int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Step sizes of IMA ADPCM, indexed by AdpcmState::stepIndex, which must stay within 0 to 88.
const int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Change of the step index for each nibble: magnitudes 0 to 3 move to a smaller step, 4 to 7 to a
// larger one. Bit 3 is only the sign, so both halves are equal.
const int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

int16_t DecodeNibble(AdpcmState& state, unsigned nibble)
{
    const int step = kStepTable[state.stepIndex];
    // Adds up the step's fractions with shifts. From predictor 0 and step index 0 (step 7), nibble
    // 5 gives 0 + 7 + 1 = 8, so the predictor becomes 8 and the index 4; nibble 13 gives -8 and
    // the same index.
    int diff = step >> 3;
    if (nibble & 4)
        diff += step;
    if (nibble & 2)
        diff += step >> 1;
    if (nibble & 1)
        diff += step >> 2;
    int predictor = state.predictor + ((nibble & 8) ? -diff : diff);
    // Loud passages can overshoot 16 bits; without the clamp the cast below would wrap to the
    // opposite sign.
    predictor = std::clamp(predictor, -32768, 32767);
    state.predictor = int16_t(predictor);
    state.stepIndex = uint8_t(std::clamp(int(state.stepIndex) + kIndexTable[nibble & 15], 0, 88));
    return state.predictor;
}

bool ValidRate(uint32_t rate) { return rate >= 1 && rate <= uint32_t(kMaxSamplingRate); }

bool ValidPcm(const FormatHeader& f)
{
    // The block align must be exactly one frame, such as 4 for 16-bit stereo. This also rules out
    // 0, by which the PCM code would divide.
    return f.chunkSize >= 16 && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.blockAlign == f.channels * f.bitsPerSample / 8 &&
           ValidRate(f.samplingRate);
}

bool ValidAdpcm(const FormatHeader& f)
{
    // A block must be larger than its headers of 4 bytes per channel, and must fit the fixed
    // buffer in DecodeBlock.
    return f.chunkSize >= 16 && (f.channels == 1 || f.channels == 2) && f.bitsPerSample == 4 &&
           f.blockAlign > 4 * f.channels && f.blockAlign <= kMaxAdpcmBlockAlign && ValidRate(f.samplingRate);
}

} // namespace

PellixMSWavSubDecoder::PellixMSWavSubDecoder(StreamCursorInterface* stream, const FormatHeader& format)
    : m_stream(stream), m_format(format)
{
}

bool PellixMSWavSubDecoder::ReadChunkHeader()
{
    unsigned char header[8];
    if (m_stream->Read(header, 8) != 8)
        return false;
    std::memcpy(m_chunkId, header, 4);
    m_chunkSize = ReadU32(header + 4);
    return true;
}

bool PellixMSWavSubDecoder::Skip(uint32_t count)
{
    // Summed in 64 bits, because a chunk size can reach 4 GB while the stream's offsets are ints.
    const int64_t target = int64_t(m_stream->Tell()) + count;
    if (target > 0x7fffffff)
        return false;
    return m_stream->Seek(int(target), 0) == 0;
}

// ---- PCM -------------------------------------------------------------------

PellixMSWavSubDecoderPCM::PellixMSWavSubDecoderPCM(StreamCursorInterface* stream, const FormatHeader& format)
    : PellixMSWavSubDecoder(stream, format)
{
    m_trackParams.channels = format.channels;
    m_trackParams.samplingRate = int(format.samplingRate);
    m_trackParams.bitsPerSample = format.bitsPerSample;
    const int64_t frames = MeasureDataBytes();
    m_trackParams.numSamples = int(std::min<int64_t>(frames, 0x7fffffff));
    // The format chunk's body starts at byte 20, so this lands on the chunk after it: byte 36 for
    // a body of 16.
    m_stream->Seek(int(20 + format.chunkSize), 0);
    // A chunk size of 0 makes the first Decode search for a data chunk; the measuring walk has
    // left its own values here.
    m_chunkSize = 0;
    m_bytesRead = 0;
}

// Leaves out a trailing partial frame: with a block align of 4, a chunk of 1002 bytes offers 1000.
uint32_t PellixMSWavSubDecoderPCM::UsableChunkBytes() const { return m_chunkSize - m_chunkSize % m_format.blockAlign; }

// Returns frames, not bytes, summed over the data chunks. The walk starts at byte 12, right after
// the file header, so the format chunk is passed over like any other chunk, and the stream is put
// back where it stood.
int64_t PellixMSWavSubDecoderPCM::MeasureDataBytes()
{
    const int remembered = m_stream->Tell();
    int64_t frames = 0;
    if (m_stream->Seek(12, 0) == 0) {
        while (!m_stream->EndOfStream()) {
            FindNextDataChunk();
            if (m_chunkSize == 0)
                break;
            frames += m_chunkSize / m_format.blockAlign;
            if (!Skip(m_chunkSize))
                break;
        }
    }
    m_stream->Seek(remembered, 0);
    return frames;
}

void PellixMSWavSubDecoderPCM::FindNextDataChunk()
{
    for (;;) {
        // Callers take a chunk size of 0 as the end of the data, so it must be cleared here: a
        // failed header read leaves the previous chunk's size in place.
        if (m_stream->EndOfStream() || !ReadChunkHeader()) {
            m_chunkSize = 0;
            m_bytesRead = 0;
            return;
        }
        if (std::memcmp(m_chunkId, "data", 4) == 0) {
            m_bytesRead = 0;
            return;
        }
        if (!m_stream->EndOfStream() && !Skip(m_chunkSize)) {
            // A body that runs past the end: nothing follows it.
            m_stream->Seek(0, 2);
        }
    }
}

int PellixMSWavSubDecoderPCM::Decode(void* destination, int length)
{
    if (!destination || length <= 0)
        return 0;
    unsigned char* out = static_cast<unsigned char*>(destination);
    // Rounded down to whole frames, so a request smaller than one frame delivers nothing.
    const int wanted = length - length % m_format.blockAlign;
    int delivered = 0;
    bool wrapped = false;
    while (delivered < wanted) {
        // True before the first chunk as well as after a finished one, so both cases share the
        // search.
        if (m_bytesRead >= UsableChunkBytes()) {
            FindNextDataChunk();
            if (m_chunkSize == 0) {
                // Past the last data chunk: a looping sound starts over with its first.
                if (!m_loop || m_trackParams.numSamples == 0 || (wrapped && delivered == 0))
                    return delivered;
                // Seek also sets up the first data chunk and its read count, so the next pass can
                // read at once.
                if (Seek(0) != 0)
                    return delivered;
                // Coming to the end again with nothing delivered ends the call, so a loop without
                // readable data cannot spin.
                wrapped = true;
            }
            continue;
        }
        // Stops at the end of the chunk's usable bytes, so that what follows them is not played as
        // sound.
        const int part = int(std::min<uint32_t>(uint32_t(wanted - delivered), UsableChunkBytes() - m_bytesRead));
        const int count = m_stream->Read(out + delivered, part);
        if (count <= 0) {
            m_chunkSize = 0;
            m_bytesRead = 0;
            return delivered;
        }
        m_bytesRead += uint32_t(count);
        delivered += count;
        if (count < part)
            return delivered - delivered % m_format.blockAlign;
    }
    return delivered;
}

int PellixMSWavSubDecoderPCM::Seek(unsigned sample)
{
    // The length itself is accepted and means the end of the sound.
    if (sample > unsigned(m_trackParams.numSamples))
        return -1;
    if (m_stream->Seek(12, 0) != 0)
        return -1;
    while (!m_stream->EndOfStream()) {
        FindNextDataChunk();
        if (m_chunkSize == 0)
            break;
        const uint32_t frames = m_chunkSize / m_format.blockAlign;
        if (sample < frames) {
            const uint32_t skip = sample * m_format.blockAlign;
            Skip(skip);
            m_bytesRead = skip;
            return 0;
        }
        // From here the sample number counts from the next data chunk. With chunks of 100 and 50
        // frames, sample 120 becomes 20 in the second, which is 80 bytes into its body at a block
        // align of 4.
        sample -= frames;
        if (!Skip(m_chunkSize))
            break;
    }
    return 0;
}

// A looping sound has data at its end too: the next Decode starts it over.
bool PellixMSWavSubDecoderPCM::HasData()
{
    return m_stream && ((m_loop && m_trackParams.numSamples > 0) || !m_stream->EndOfStream());
}

// ---- IMA ADPCM -------------------------------------------------------------

PellixMSWavSubDecoderIMAADPCM::PellixMSWavSubDecoderIMAADPCM(StreamCursorInterface* stream,
                                                             const FormatHeader& format)
    : PellixMSWavSubDecoder(stream, format)
{
    // The cursor has already read 16 bytes of the format body, so only the excess is skipped: 4
    // bytes for a body of 20.
    if (format.chunkSize > 16)
        Skip(format.chunkSize - 16);
    // The fact chunk gives the length; the data chunk follows it directly.
    bool found = false;
    while (!m_stream->EndOfStream()) {
        unsigned char head[12];
        if (m_stream->Read(head, 12) != 12)
            break;
        // The 12 bytes are a chunk header and the first 4 bytes of its body. Hence the skips of
        // size - 4, and the stop at a smaller body, where the subtraction would wrap.
        const uint32_t size = ReadU32(head + 4);
        m_factSamples = ReadU32(head + 8);
        if (head[0] == 'f' && head[1] == 'a') {
            found = size >= 4 && Skip(size - 4);
            break;
        }
        if (size < 4 || !Skip(size - 4))
            break;
    }
    if (found && ReadChunkHeader()) {
        m_dataSize = m_chunkSize;
        m_dataStart = m_stream->Tell();
        // Each compressed byte yields at most two 16-bit samples, hence 4 bytes. A mono block of
        // 36 bytes decodes to 65 samples, and the buffer has room for 72.
        m_blockBuffer = static_cast<int16_t*>(PellixAlloc(size_t(format.blockAlign) * 4));
    }
    m_trackParams.channels = format.channels;
    m_trackParams.samplingRate = int(format.samplingRate);
    m_trackParams.bitsPerSample = 16;
    // No block buffer means the chunks were not found, and a length of 0 then marks the sound as
    // empty.
    m_trackParams.numSamples = m_blockBuffer ? int(std::min<uint32_t>(m_factSamples, 0x7fffffff)) : 0;
}

PellixMSWavSubDecoderIMAADPCM::~PellixMSWavSubDecoderIMAADPCM() { PellixFree(m_blockBuffer); }

uint32_t PellixMSWavSubDecoderIMAADPCM::DecodeBlock()
{
    const int channels = m_format.channels;
    unsigned char block[kMaxAdpcmBlockAlign];
    // The last block may be shorter than the others. Decode calls this only while m_consumed is
    // below m_dataSize, so the subtraction cannot wrap.
    const uint32_t want = std::min<uint32_t>(m_format.blockAlign, m_dataSize - m_consumed);
    const int got = m_stream->Read(block, int(want));
    m_blockFrames = 0;
    m_blockDelivered = 0;
    if (got <= 0) {
        // Counting everything as consumed makes Decode see the end instead of trying the read
        // again.
        m_consumed = m_dataSize;
        return 0;
    }
    m_consumed += uint32_t(got);
    if (got < 4 * channels)
        return 0;
    for (int c = 0; c < channels; ++c) {
        // Each block carries its own starting state, so nothing is carried over from the block
        // before. The predictor is also the block's first sample. The index is limited to 88
        // because it comes from the file and selects a table entry.
        m_state[c].predictor = int16_t(ReadU16(block + 4 * c));
        m_state[c].stepIndex = std::min<uint8_t>(block[4 * c + 2], 88);
        m_state[c].reserved = block[4 * c + 3];
        m_blockBuffer[c] = m_state[c].predictor;
    }
    // A group is 4 bytes, or 8 samples, per channel; an incomplete last group is dropped. A stereo
    // block of 2048 bytes has 255 groups and so 1 + 8 * 255 = 2041 frames.
    const int groups = (got - 4 * channels) / (4 * channels);
    const unsigned char* word = block + 4 * channels;
    for (int g = 0; g < groups; ++g) {
        for (int c = 0; c < channels; ++c) {
            // The input alternates between channels every 4 bytes, the output every sample. In
            // stereo, group 1 of channel 1 starts at 2 * (1 + 8) + 1 = 19.
            int16_t* out = m_blockBuffer + channels * (1 + 8 * g) + c;
            for (int n = 0; n < 8; ++n) {
                // The low nibble of a byte comes first.
                const unsigned nibble = (word[n / 2] >> ((n & 1) * 4)) & 15;
                out[n * channels] = DecodeNibble(m_state[c], nibble);
            }
            word += 4;
        }
    }
    uint32_t frames = 1 + 8 * uint32_t(groups);
    const uint32_t total = uint32_t(m_trackParams.numSamples);
    // m_position is still the block's first frame here. Frames past the announced length are cut
    // off: with 40 left, a block of 65 gives 40.
    frames = m_position >= total ? 0 : std::min(frames, total - m_position);
    m_blockFrames = frames;
    return frames;
}

int PellixMSWavSubDecoderIMAADPCM::Decode(void* destination, int length)
{
    if (!m_blockBuffer || !destination || length <= 0)
        return 0;
    const int channels = m_format.channels;
    int16_t* out = static_cast<int16_t*>(destination);
    uint32_t wanted = uint32_t(length) / (channels * 2);
    uint32_t delivered = 0;
    bool wrapped = false;
    while (wanted > 0) {
        if (m_blockDelivered < m_blockFrames) {
            const uint32_t n = std::min(wanted, m_blockFrames - m_blockDelivered);
            std::memcpy(out + delivered * channels, m_blockBuffer + m_blockDelivered * channels,
                        size_t(n) * channels * 2);
            m_blockDelivered += n;
            m_position += n;
            delivered += n;
            wanted -= n;
            wrapped = false;
            continue;
        }
        // Reached only with the block buffer drained, so reading the last block does not end the
        // sound before its frames are delivered.
        const bool atEnd = m_position >= uint32_t(m_trackParams.numSamples) || m_consumed >= m_dataSize;
        if (atEnd) {
            // A second end without a frame since the rewind stops the call, so a loop without
            // decodable data cannot spin.
            if (!m_loop || wrapped || Seek(0) != 0)
                break;
            wrapped = true;
            continue;
        }
        // The result needs no check: even a block without frames advances m_consumed, so the loop
        // still reaches the end.
        DecodeBlock();
    }
    return int(delivered) * channels * 2;
}

int PellixMSWavSubDecoderIMAADPCM::Seek(unsigned sample)
{
    // Only a return to the start is supported; any other sample is refused.
    if (sample != 0 || !m_blockBuffer || m_trackParams.numSamples < 0)
        return -1;
    if (m_stream->Seek(m_dataStart, 0) != 0)
        return -1;
    m_consumed = 0;
    m_position = 0;
    return 0;
}

bool PellixMSWavSubDecoderIMAADPCM::HasData()
{
    if (m_loop && m_trackParams.numSamples > 0)
        return true;
    if (m_position >= uint32_t(m_trackParams.numSamples))
        return false;
    if (m_consumed < m_dataSize)
        return true;
    // The whole data chunk has been read, but frames of its last block may still wait in the
    // buffer.
    return m_blockDelivered < m_blockFrames;
}

// ---- the cursor ------------------------------------------------------------

DecoderCursorInterface* DecoderMSWav::CreateNewCursor(StreamCursorInterface* stream)
{
    if (!stream)
        return nullptr;
    return PellixNew<DecoderMSWavCursor>(this, stream);
}

void DecoderMSWav::DestroyCursor(DecoderCursorInterface* cursor) { PellixDelete(cursor); }

DecoderMSWavCursor::DecoderMSWavCursor(DecoderMSWav* decoder, StreamCursorInterface* stream)
    : DecoderCursorInterface(decoder, stream)
{
    unsigned char format[24];
    // These are the file header of 12 bytes, a chunk header of 8 and the 16 body bytes common to
    // both formats. Leaving early keeps m_subDecoder null, so that Decode gives 0, HasData false
    // and Seek -1.
    if (stream->Read(m_header, 12) != 12 || stream->Read(format, 24) != 24)
        return;
    std::memcpy(m_format.chunkId, format, 4);
    m_format.chunkSize = ReadU32(format + 4);
    m_format.formatTag = ReadU16(format + 8);
    m_format.channels = ReadU16(format + 10);
    m_format.samplingRate = ReadU32(format + 12);
    m_format.bytesPerSecond = ReadU32(format + 16);
    m_format.blockAlign = ReadU16(format + 20);
    m_format.bitsPerSample = ReadU16(format + 22);
    if (std::memcmp(m_header, "DYX$", 4) != 0 || std::memcmp(m_header + 8, "CAO$", 4) != 0)
        return;
    // The checks must pass before a sub-decoder is built, because it divides by these fields and
    // sizes its buffer from them.
    if (m_format.formatTag == 1 && ValidPcm(m_format))
        m_subDecoder = PellixNew<PellixMSWavSubDecoderPCM>(stream, m_format);
    else if (m_format.formatTag == 0x11 && ValidAdpcm(m_format))
        m_subDecoder = PellixNew<PellixMSWavSubDecoderIMAADPCM>(stream, m_format);
    if (m_subDecoder)
        m_trackParams = m_subDecoder->GetTrackParams();
}

DecoderMSWavCursor::~DecoderMSWavCursor() { PellixDelete(m_subDecoder); }

int DecoderMSWavCursor::Decode(void* destination, int length)
{
    return m_subDecoder ? m_subDecoder->Decode(destination, length) : 0;
}

bool DecoderMSWavCursor::HasData() { return m_subDecoder && m_subDecoder->HasData(); }

int DecoderMSWavCursor::Seek(unsigned sample) { return m_subDecoder ? m_subDecoder->Seek(sample) : -1; }

void DecoderMSWavCursor::SetLoop(bool loop)
{
    // The flag is kept twice: here for GetLoop, and in the sub-decoder, whose Decode and HasData
    // act on it.
    m_loop = loop;
    if (m_subDecoder)
        m_subDecoder->SetLoop(loop);
}

DecoderInterface* DecoderMSWavFactory(void*) { return PellixNew<DecoderMSWav>(); }

} // namespace pellix
