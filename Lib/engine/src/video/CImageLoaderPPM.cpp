/*
 * Loads the six PNM kinds from a copy of the file held in memory. PnmReader hands out header
 * fields and text samples as tokens, and gives direct access to binary samples. Bitmaps (kinds 1
 * and 4) are gathered into packed bits and converted to A1R5G5B5; grey and colour kinds are
 * written pixel by pixel as opaque A8R8G8B8. The reader has a single moving position, so the order
 * of its calls is the order of the fields in the file.
 */
#include "CImageLoaderPPM.h"

#include "CColorConverter.h"
#include "CImage.h"
#include "CImageLoaderLimits.h"
#include "zozAllocator.h"

#include <cstring>
#include <string>
#include <vector>

namespace zoz {
namespace video {

namespace {

bool isSpace(u8 c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The file held in memory, read token by token.
class PnmReader {
public:
    explicit PnmReader(std::vector<u8>&& bytes) : Data(std::move(bytes)), Pos(0) {}

    // Stops at the first byte of the next token, or at the end of the data.
    void skipToData()
    {
        while (Pos < Data.size()) {
            if (Data[Pos] == '#')
                skipComment();
            else if (isSpace(Data[Pos]))
                ++Pos;
            else
                break;
        }
    }

    /// The next token: white space and comments skipped before it, a comment
    /// inside it skipped as well.
    std::string token()
    {
        skipToData();
        std::string t;
        // A comment ends at its line break, which is white space and so ends the token too:
        // "12#x", a line break and "34" give "12", then "34". At the end of the data the token is
        // empty.
        while (Pos < Data.size() && !isSpace(Data[Pos])) {
            if (Data[Pos] == '#') {
                skipComment();
                continue;
            }
            t.push_back(c8(Data[Pos++]));
        }
        return t;
    }

    /// The value of the token's leading decimal digits (capped, never negative).
    static s64 value(const std::string& t)
    {
        // "12ab" gives 12; an empty token or "-5" gives 0. The cap is tested after each digit, so
        // the 64-bit value cannot overflow however long the token is.
        s64 v = 0;
        for (c8 c : t) {
            if (c < '0' || c > '9')
                break;
            v = v * 10 + (c - '0');
            if (v > 0x7FFFFFFF)
                return 0x7FFFFFFF;
        }
        return v;
    }

    // Pos must not pass the end, or this subtraction would wrap around.
    s64 remaining() const { return s64(Data.size() - Pos); }
    const u8* here() const { return Data.data() + Pos; }
    // Does no check of its own: callers compare remaining() with what they need first.
    void advance(size_t n) { Pos += n; }
    /// Binary samples follow one white-space character after the header.
    void skipOneSpace()
    {
        // Takes one character and no more, since the first sample may itself have the value of a
        // space or line break.
        if (Pos < Data.size() && isSpace(Data[Pos]))
            ++Pos;
    }

private:
    void skipComment()
    {
        // Leaves the line break in place for the caller to treat as white space.
        while (Pos < Data.size() && Data[Pos] != '\n')
            ++Pos;
    }

    std::vector<u8> Data;
    size_t Pos;
};

u32 argb(u32 r, u32 g, u32 b) { return 0xFF000000u | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF); }

} // namespace

bool CImageLoaderPPM::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".ppm") || std::strstr(fileName, ".pgm") || std::strstr(fileName, ".pbm"));
}

bool CImageLoaderPPM::isALoadableFileFormat(io::IReadFile* file) const
{
    u8 id[2];
    return file && file->read(id, 2) == 2 && id[0] == 'P' && id[1] >= '1' && id[1] <= '6';
}

IImage* CImageLoaderPPM::loadImage(io::IReadFile* file) const
{
    if (!file || file->getSize() <= 11)
        return nullptr;
    const s64 size = remainingBytes(file);
    if (size <= 0 || size > MaxImageBytes)
        return nullptr;
    std::vector<u8> bytes(size_t(size), 0);
    if (!readExactly(file, bytes.data(), size))
        return nullptr;
    PnmReader in(std::move(bytes));

    const std::string magic = in.token();
    if (magic.size() != 2 || magic[0] != 'P' || magic[1] < '1' || magic[1] > '6')
        return nullptr;
    const int kind = magic[1] - '0';
    const bool binary = kind >= 4;

    // Each token() call consumes a field, so width has to be read before height.
    const s64 width = PnmReader::value(in.token());
    const s64 height = PnmReader::value(in.token());
    if (!isImageSizeAcceptable(width, height, 4))
        return nullptr;
    const s64 pixels = width * height;
    const core::dimension2d<s32> dim = core::dimension2d<s32>(s32(width), s32(height));

    if (kind == 1 || kind == 4) {
        // Bitmap rows fill whole bytes: 10 pixels take 2 bytes.
        const s64 rowBytes = (width + 7) / 8;
        if (kind == 4)
            in.skipOneSpace();
        else
            in.skipToData();
        if (in.remaining() < (kind == 4 ? rowBytes * height : 2 * pixels))
            return nullptr;
        std::vector<u8> bits(size_t(rowBytes * height), 0);
        if (kind == 4) {
            // The length check above covers this copy: 10 by 4 pixels need 2 * 4 = 8 bytes.
            std::memcpy(bits.data(), in.here(), bits.size());
        } else {
            for (s64 i = 0; i < pixels; ++i) {
                if (in.token() == "1") {
                    // With width 10, pixel 13 is row 1, column 3: byte 1 * 2 + 0 = 2, mask 0x80 >>
                    // 3 = 0x10.
                    const s64 y = i / width, x = i % width;
                    bits[size_t(y * rowBytes + x / 8)] |= u8(0x80 >> (x % 8));
                }
            }
        }
        // In the bitmap forms a set bit is black, while the converter makes
        // a set bit white.
        for (u8& b : bits)
            b = u8(~b);
        CImage* image = new (EMH_DEFAULT) CImage(ECF_A1R5G5B5, dim);
        if (!image)
            return nullptr;
        if (!image->lock()) {
            image->drop();
            return nullptr;
        }
        CColorConverter::convert1BitTo16Bit(bits.data(), static_cast<s16*>(image->lock()), s32(width), s32(height),
                                            0, false);
        image->unlock();
        return image;
    }

    const s64 maxValue = PnmReader::value(in.token());
    // Up to 255 a binary sample takes one byte, which is the size the loop below reads.
    if (maxValue > 255)
        return nullptr;
    if (binary)
        in.skipOneSpace();
    else
        in.skipToData();

    // Fewest bytes per pixel, indexed by kind. A text number counts as a digit and a separator, so
    // kind 3 needs 6; the bitmap kinds have returned already. A 2 by 2 image of kind 6 needs 12
    // bytes, and with that assured the unchecked here() and advance() stay inside the data.
    static const s64 needPerPixel[7] = {0, 0, 2, 6, 0, 1, 3};
    if (in.remaining() < needPerPixel[kind] * pixels)
        return nullptr;

    CImage* image = new (EMH_DEFAULT) CImage(ECF_A8R8G8B8, dim);
    if (!image)
        return nullptr;
    u8* out = static_cast<u8*>(image->lock());
    if (!out) {
        image->drop();
        return nullptr;
    }
    for (s64 i = 0; i < pixels; ++i) {
        u32 word;
        switch (kind) {
        case 5: {
            const u32 v = *in.here();
            in.advance(1);
            word = argb(v, v, v);
            break;
        }
        case 6: {
            const u8* p = in.here();
            word = argb(p[0], p[1], p[2]);
            in.advance(3);
            break;
        }
        case 2: {
            // Text numbers may be longer than the minimum counted above. If the data runs out, the
            // token is empty and the sample becomes 0.
            const u32 v = u32(PnmReader::value(in.token()));
            word = argb(v, v, v);
            break;
        }
        default: {
            // Three statements fix the reading order; as arguments of one call the tokens could be
            // taken in any order.
            const u32 r = u32(PnmReader::value(in.token()));
            const u32 g = u32(PnmReader::value(in.token()));
            const u32 b = u32(PnmReader::value(in.token()));
            word = argb(r, g, b);
            break;
        }
        }
        // memcpy stores the word without demanding an aligned address.
        std::memcpy(out + size_t(i) * 4, &word, 4);
    }
    image->unlock();
    return image;
}

IImageLoader* createImageLoaderPPM() { return new (EMH_DEFAULT) CImageLoaderPPM(); }

} // namespace video
} // namespace zoz
