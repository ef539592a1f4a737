/*
 * Turns picture data into a GL texture, either from a PNG buffer or from a stream with a 12-byte
 * header, an optional palette and the pixels. The stream path checks the header and the size
 * before it allocates, converts a palette to colours with an alpha bit, flips the rows if asked
 * and then uploads. Paletted data goes to the driver as it is when the extension exists and is
 * expanded to 16-bit pixels otherwise. The null flag stays set until a texture exists, and the
 * destructor relies on it. A GL context must be current for loading and for deleting a texture.
 */
#include "CGLImage.h"

#include "CVendrelStream.h"
#include "VDRImageUtil.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>
#include <new>
#include <vector>

namespace vendrel {

namespace {

constexpr unsigned kPalette4 = 0x8B92;   // GL_PALETTE4_R5_G6_B5_OES
constexpr unsigned kPalette8 = 0x8B97;   // GL_PALETTE8_R5_G6_B5_OES
constexpr unsigned kPalette4A1 = 0x8B94; // GL_PALETTE4_RGB5_A1_OES
constexpr unsigned kPalette8A1 = 0x8B99; // GL_PALETTE8_RGB5_A1_OES

bool HasPalettedTextures()
{
    // Without a current context glGetString gives null, which counts as no support.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_OES_compressed_paletted_texture");
}

// Expands paletted data into RGBA 5551 pixels for drivers without paletted textures.
std::vector<uint16_t> Expand(const unsigned char* payload, int entries, int width, int height, size_t indexBytes)
{
    const unsigned char* indices = payload + entries * 2;
    std::vector<uint16_t> out(size_t(width) * height);
    for (size_t i = 0; i < out.size(); ++i) {
        // With 16 colours two pixels share a byte, the left one in the high half: pixel 5 is the
        // low half of byte 2.
        const size_t at = entries == 16 ? i / 2 : i;
        // An odd pixel count leaves the last pixel without a byte: 3 x 3 pixels have 4 index
        // bytes, so pixel 8 would read byte 4 and takes colour 0 instead.
        const unsigned byte = at < indexBytes ? indices[at] : 0;
        const unsigned index = entries == 16 ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte;
        out[i] = uint16_t(payload[index * 2] | payload[index * 2 + 1] << 8);
    }
    return out;
}

} // namespace

CGLImage::CGLImage() : m_bNull(true) {}

CGLImage::CGLImage(char* data, int length) : m_bNull(true)
{
    int width = 0, height = 0;
    m_texture = GenTextureFromPNGBuf(data, length, width, height);
    SetSize(width, height, width * 4);
    // A picture that did not decode stays null, so that callers show their default.
    m_bNull = m_texture == 0;
}

CGLImage::CGLImage(CVendrelStream& stream, bool flip) : m_bNull(true)
{
    unsigned char header[12];
    if (stream.Read(header, 12) != 12) {
        stream.Close();
        return;
    }
    // The header holds little-endian 16-bit values; its last four bytes are read but not used.
    const unsigned format = header[0] | header[1] << 8;
    const unsigned type = header[2] | header[3] << 8;
    const int width = header[4] | header[5] << 8;
    const int height = header[6] | header[7] << 8;

    int bpp, pitch, paletteBytes = 0;
    if (format == kPalette4) {
        bpp = 4;
        pitch = width / 2;
        paletteBytes = 32;
    } else if (format == kPalette8) {
        bpp = 8;
        pitch = width;
        paletteBytes = 512;
    } else if ((format == GL_RGB || format == GL_RGBA) && (type == GL_BYTE || type == GL_UNSIGNED_BYTE)) {
        bpp = 32;
        pitch = width * 4;
    } else if ((format == GL_RGB || format == GL_RGBA)
               && (type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_4_4_4_4
                   || type == GL_UNSIGNED_SHORT_5_5_5_1)) {
        // Only the 16-bit types: GL reads exactly the payload's 2 bytes a pixel.
        bpp = 16;
        pitch = width * 2;
    } else {
        stream.Close();
        return;
    }
    // Half-byte pixels are counted over the whole picture, since the pitch rounds down: 3 x 2
    // pixels need 3 bytes, while pitch 1 times 2 rows gives 2. The 64-bit type keeps large 16-bit
    // sides from overflowing.
    const long long pixelBytes = bpp == 4 ? (long long)width * height / 2 : (long long)pitch * height;
    const long long size = paletteBytes + pixelBytes;
    if (width == 0 || height == 0 || size > stream.GetLength() - stream.GetPosition()) {
        stream.Close();
        return;
    }
    m_format = format;
    m_bpp = uint8_t(bpp);
    SetSize(width, height, pitch);

    unsigned char* payload = new (std::nothrow) unsigned char[size_t(size)];
    if (!payload || stream.Read(payload, int(size)) != int(size)) {
        delete[] payload;
        stream.Close();
        return;
    }
    stream.Close();

    if (paletteBytes) {
        for (int i = 0; i < paletteBytes; i += 2) {
            const unsigned p = payload[i] | payload[i + 1] << 8;
            // Converts 5-6-5 to 5-5-5-1: red and the upper five green bits stay, blue moves up one
            // bit and the lowest bit becomes alpha. Green 0x07E0 turns into 0x07C1, opaque. The
            // key colour 0xF81F turns into 0xFFFE, white with alpha 0, and so is transparent.
            const unsigned q = p == 0xF81F ? 0xFFFE : (p & 0xFFC0) | ((p & 0x1F) << 1) | 1;
            payload[i] = uint8_t(q);
            payload[i + 1] = uint8_t(q >> 8);
        }
        // The format must change along with the palette, or the driver would read the new entries
        // as 5-6-5.
        m_format = format == kPalette4 ? kPalette4A1 : kPalette8A1;
    }
    // A row of 4-bit indices one pixel wide holds no whole byte (pitch 0):
    // there is nothing to swap.
    if (flip && pitch > 0) {
        unsigned char* rows = payload + paletteBytes;
        std::vector<unsigned char> line(static_cast<size_t>(pitch));
        // Rows swap from the outside in; with an odd height the middle row stays where it is.
        for (int y = 0; y < height / 2; ++y) {
            unsigned char* a = rows + size_t(y) * pitch;
            unsigned char* b = rows + size_t(height - 1 - y) * pitch;
            std::memcpy(line.data(), a, size_t(pitch));
            std::memcpy(a, b, size_t(pitch));
            std::memcpy(b, line.data(), size_t(pitch));
        }
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are packed without padding. With an alignment of 4, GL would expect 8 bytes for a row
    // of three 16-bit pixels that has 6. The previous value is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!paletteBytes) {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, type, payload);
    } else if (HasPalettedTextures()) {
        // The size includes the palette, because this format expects it in front of the indices.
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, m_format, width, height, 0, GLsizei(size), payload);
    } else {
        const std::vector<uint16_t> pixels = Expand(payload, paletteBytes / 2, width, height, size_t(pixelBytes));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, pixels.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    delete[] payload;
    m_texture = texture;
    m_bNull = texture == 0;
}

CGLImage::~CGLImage()
{
    if (!m_bNull) {
        GLuint texture = m_texture;
        glDeleteTextures(1, &texture);
    }
}

} // namespace vendrel
