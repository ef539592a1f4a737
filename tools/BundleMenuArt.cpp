// The title's backdrop picture of the sample bundle: a dusk sky over a
// row of hills, drawn from simple shapes.

#include "BundleArt.h"
#include "BundleParts.h"

namespace {

bool writeMenuArt(BundleArchives& bundle)
{
    bundleart::Canvas sky(480, 320);
    for (int y = 0; y < 320; ++y) {
        const uint8_t r = uint8_t(30 + y * 90 / 320);
        const uint8_t g = uint8_t(40 + y * 60 / 320);
        const uint8_t b = uint8_t(110 - y * 50 / 320);
        sky.fill(0, y, 480, 1, { r, g, b, 255 });
    }
    // Hills: columns whose height follows two overlapping slopes.
    for (int x = 0; x < 480; ++x) {
        const int a = 60 - ((x % 160) - 80) * ((x % 160) - 80) / 110;
        const int b = 40 - (((x + 70) % 200) - 100) * (((x + 70) % 200) - 100) / 250;
        const int top = 320 - 40 - (a > b ? a : b);
        sky.fill(x, top, 1, 320 - top, { 30, 70, 40, 255 });
    }
    bundle.add("sprite.bar", "Sprites/bg.tga", bundleart::bytesToString(sky.tga()));
    return true;
}

RegisterBundlePart part("menus", &writeMenuArt);

} // namespace
