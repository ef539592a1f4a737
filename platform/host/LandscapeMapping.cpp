#include "LandscapeMapping.h"

#include <cstring>

namespace host {

UIInterfaceOrientation heldLandscape(UIInterfaceOrientation orientation)
{
    return orientation == UIInterfaceOrientationLandscapeRight ? UIInterfaceOrientationLandscapeRight
                                                               : UIInterfaceOrientationLandscapeLeft;
}

CGPoint landscapeToView(CGPoint p, UIInterfaceOrientation held)
{
    CGPoint v;
    if (heldLandscape(held) == UIInterfaceOrientationLandscapeRight) {
        v.x = kViewWidth - p.y;
        v.y = p.x;
    } else {
        v.x = p.y;
        v.y = kViewHeight - p.x;
    }
    return v;
}

CGPoint viewToLandscape(CGPoint v, UIInterfaceOrientation held)
{
    CGPoint p;
    if (heldLandscape(held) == UIInterfaceOrientationLandscapeRight) {
        p.x = v.y;
        p.y = kViewWidth - v.x;
    } else {
        p.x = kViewHeight - v.y;
        p.y = v.x;
    }
    return p;
}

std::vector<uint8_t> portraitToLandscape(const uint8_t* portrait, UIInterfaceOrientation held)
{
    std::vector<uint8_t> out(static_cast<size_t>(kLandscapeWidth) * kLandscapeHeight * 4);
    const bool right = heldLandscape(held) == UIInterfaceOrientationLandscapeRight;
    for (int y = 0; y < kLandscapeHeight; ++y) {
        for (int x = 0; x < kLandscapeWidth; ++x) {
            // GL row counted from the bottom of the portrait buffer, and column.
            int row = right ? kViewHeight - 1 - x : x;
            int col = right ? kViewWidth - 1 - y : y;
            const uint8_t* src = portrait + (static_cast<size_t>(row) * kViewWidth + col) * 4;
            std::memcpy(&out[(static_cast<size_t>(y) * kLandscapeWidth + x) * 4], src, 4);
        }
    }
    return out;
}

} // namespace host

namespace host {

CGPoint windowToLandscape(float wx, float wy, int windowWidth, int windowHeight)
{
    CGPoint p;
    p.x = windowWidth > 0 ? wx * kLandscapeWidth / windowWidth : wx;
    p.y = windowHeight > 0 ? wy * kLandscapeHeight / windowHeight : wy;
    return p;
}

} // namespace host
