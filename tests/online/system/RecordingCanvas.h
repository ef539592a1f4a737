/*
 * Turns drawing calls into text, so that a test can compare strings instead of pixels. Regions,
 * filled rectangles and lines are appended to one list in the order they arrive, their numbers
 * joined by commas, while the other slots do nothing and leave no trace. The list grows until its
 * user clears it.
 */
#pragma once

// A canvas that records what reaches its drawing slots as lines of text.

#include "CVendrelGraphics.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace systemtest {

class RecordingCanvas : public vendrel::CVendrelGraphics {
public:
    std::vector<std::string> calls;

    unsigned ToNativeColor(unsigned) override { return 0; }
    unsigned ToRGB24Color(unsigned) override { return 0; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion_NoClip_NoTranslat(vendrel::CVendrelImage*, int sx, int sy, int w, int h, int t, int x, int y,
                                      unsigned) override
    {
        // The image and the last argument are left out, so two regions that differ just in these
        // give the same line.
        calls.push_back("region " + Join({sx, sy, w, h, t, x, y}));
    }
    void FillRect(int x, int y, int w, int h) override
    {
        // An empty or negative rectangle would paint nothing, so it is not recorded.
        if (w > 0 && h > 0)
            calls.push_back("rect " + Join({x, y, w, h}));
    }
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override
    {
        calls.push_back("line " + Join({x1, y1, x2, y2}));
    }
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillHLineT(int, int, int, int, vendrel::CVendrelImage*, void*, int, int, unsigned) override {}

    static std::string Join(std::initializer_list<int> values)
    {
        std::string out;
        // The comma goes before a value unless the text is still empty: {1, 2, 3} gives "1,2,3".
        for (int v : values)
            out += (out.empty() ? "" : ",") + std::to_string(v);
        return out;
    }
};


} // namespace systemtest
