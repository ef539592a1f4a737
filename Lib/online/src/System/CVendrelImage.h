#pragma once

#include <cstdint>

namespace vendrel {

/// A picture held as a GL texture, with the sizes of its pixel data.
class CVendrelImage {
public:
    CVendrelImage();
    virtual ~CVendrelImage();

    /// Stores the sizes and the shift code: log2 of the pitch in the low
    /// nibble and log2 of the height in the high one when both are powers of
    /// two, else 255.
    void SetSize(int width, int height, int pitch);

    uint32_t m_format;
    uint8_t m_bpp;
    uint8_t m_shiftCode;
    uint16_t m_width;
    uint16_t m_height;
    uint16_t m_pitch;
    uint32_t m_texture;
};

} // namespace vendrel
