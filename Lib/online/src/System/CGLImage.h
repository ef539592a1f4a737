#pragma once

#include "CVendrelImage.h"

namespace vendrel {

class CVendrelStream;

/// An image whose texture this object owns.
class CGLImage : public CVendrelImage {
public:
    /// An empty image.
    CGLImage();
    /// A PNG picture; null when it does not decode.
    CGLImage(char* data, int length);
    /// A ".gtx" image read from the stream's position; the stream is closed
    /// afterwards. Null when the header or payload is cut short or the
    /// format is not one of the readable ones.
    CGLImage(CVendrelStream& stream, bool flip);
    ~CGLImage() override;

    bool IsNull() const { return m_bNull; }

    bool m_bNull;
};

} // namespace vendrel
