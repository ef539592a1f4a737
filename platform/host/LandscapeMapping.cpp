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
    return windowToPicture(wx, wy, windowWidth, windowHeight, UIInterfaceOrientationLandscapeLeft);
}

bool isPortrait(UIInterfaceOrientation shown) { return shown == UIInterfaceOrientationPortrait; }

CGSize pictureSize(UIInterfaceOrientation shown)
{
    CGSize size;
    size.width = static_cast<float>(isPortrait(shown) ? kViewWidth : kLandscapeWidth);
    size.height = static_cast<float>(isPortrait(shown) ? kViewHeight : kLandscapeHeight);
    return size;
}

CGPoint pictureToView(CGPoint picture, UIInterfaceOrientation shown)
{
    return isPortrait(shown) ? picture : landscapeToView(picture, shown);
}

CGPoint viewToPicture(CGPoint view, UIInterfaceOrientation shown)
{
    return isPortrait(shown) ? view : viewToLandscape(view, shown);
}

std::vector<uint8_t> portraitToPicture(const uint8_t* portrait, UIInterfaceOrientation shown)
{
    if (!isPortrait(shown))
        return portraitToLandscape(portrait, shown);
    // Upright: the buffer itself, its rows in reading order.
    const size_t rowBytes = static_cast<size_t>(kViewWidth) * 4;
    std::vector<uint8_t> out(rowBytes * kViewHeight);
    for (int y = 0; y < kViewHeight; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * rowBytes], portrait + (kViewHeight - 1 - y) * rowBytes, rowBytes);
    return out;
}

CGPoint windowToPicture(float wx, float wy, int windowWidth, int windowHeight, UIInterfaceOrientation shown)
{
    const CGSize picture = pictureSize(shown);
    CGPoint p;
    p.x = windowWidth > 0 ? wx * picture.width / windowWidth : wx;
    p.y = windowHeight > 0 ? wy * picture.height / windowHeight : wy;
    return p;
}

} // namespace host
