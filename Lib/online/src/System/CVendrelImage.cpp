#include "CVendrelImage.h"

namespace vendrel {

namespace {

bool IsPowerOfTwo(unsigned v)
{
    return v != 0 && (v & (v - 1)) == 0;
}

// The index of the lowest set bit among the low 16, or 16 when none is set.
int Log2(unsigned v)
{
    int bit = 0;
    while (bit < 16 && !(v & (1u << bit)))
        ++bit;
    return bit;
}

} // namespace

CVendrelImage::CVendrelImage()
    : m_format(0), m_bpp(0), m_shiftCode(255), m_width(0), m_height(0), m_pitch(0), m_texture(0)
{
}

CVendrelImage::~CVendrelImage() {}

void CVendrelImage::SetSize(int width, int height, int pitch)
{
    m_width = uint16_t(width);
    m_height = uint16_t(height);
    m_pitch = uint16_t(pitch);
    if (IsPowerOfTwo(m_pitch) && IsPowerOfTwo(m_height))
        m_shiftCode = uint8_t((Log2(m_pitch) & 0x0F) | ((Log2(m_height) & 0x0F) << 4));
    else
        m_shiftCode = 255;
}

} // namespace vendrel
