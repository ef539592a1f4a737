// The online layer's ".bsprite" sprites: reads one and paints every frame
// with every flag combination onto a canvas that draws nothing.

#include "FuzzTarget.h"

#include "CVendrelASprite.h"
#include "CVendrelGraphics.h"
#include "CVendrelImage.h"
#include "OnlineSpriteWriter.h"

using namespace vendrel;

namespace {

// Loads the input as a sprite and, only if that succeeds, gives it a 256 by 256 image and paints
// it through a canvas whose drawing calls do nothing. Frame and module handling therefore runs
// while the canvas writes no pixel. The seed function writes one two-frame sprite in two versions
// for these runs to start from.
class NullCanvas : public CVendrelGraphics {
public:
    unsigned ToNativeColor(unsigned) override { return 0; }
    unsigned ToRGB24Color(unsigned) override { return 0; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion_NoClip_NoTranslat(CVendrelImage*, int, int, int, int, int, int, int, unsigned) override {}
    void FillRect(int, int, int, int) override {}
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillHLineT(int, int, int, int, CVendrelImage*, void*, int, int, unsigned) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVendrelASprite sprite;
    CVendrelImage image;
    image.SetSize(256, 256, 1024);
    if (sprite.Load(reinterpret_cast<const char*>(data), 0, int(size))) {
        sprite.m_pImage = &image;
        NullCanvas canvas;
        canvas.SetClip(0, 0, 480, 320);
        // The cap of 64 bounds the run when a file declares more frames; with eight flag values
        // each, that is at most 512 paints.
        for (int f = 0; f < sprite.FrameCount() && f < 64; ++f) {
            for (int flags = 0; flags < 8; ++flags)
                sprite.PaintFrame(&canvas, f, 100, 100, flags, 0, 0);
            sprite.GetFrameWidth(f);
            sprite.GetFrameModuleWidth(f, 0);
        }
        // The image is declared after the sprite, so it is destroyed first; clearing the pointer
        // keeps the sprite's destructor from seeing a dead image.
        sprite.m_pImage = nullptr;
    }
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (int version : {991, 0x04DF}) {
        fixtures::OnlineSprite s;
        s.version = version;
        s.modules = {{0, 0, 16, 8}, {16, 0, 10, 300}, {30, 2, 4, 4}};
        s.frames.resize(2);
        s.frames[0].modules = {{0, 3, 5, 0}, {2, -2, 1, 4}};
        s.frames[1].modules = {{1, 0, 0, 1}};
        s.animationFrames = 2;
        s.animations = 1;
        // False for version 991 and true for 0x04DF (1247), so the seeds cover both settings.
        s.frameBytes = version != 991;
        const fixtures::Bytes b = s.bytes();
        seeds.emplace_back(b.begin(), b.end());
    }
    return seeds;
}
