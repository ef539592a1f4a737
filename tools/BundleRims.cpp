// The sample bundle's rim textures in sfx.bar, which the start-up loads for
// the actors' environment mapping: 32 soft glows, from a cool to a warm tint.

#include "BundleArt.h"
#include "BundleParts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool writeRims(BundleArchives& bundle)
{
    const int n = 32;
    for (int k = 0; k < 32; ++k) {
        const float t = k / 31.f;
        bundleart::Canvas rim(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
                // Bright towards the edge of the disc, as light grazing a rim.
                const float edge = std::clamp(std::sqrt(dx * dx + dy * dy) * 2.f, 0.f, 1.f);
                const float glow = edge * edge;
                rim.pixels[size_t(y * n + x)] = { uint8_t(60 + glow * (140 + 55 * t)), uint8_t(60 + glow * 150),
                                                   uint8_t(60 + glow * (195 - 55 * t)), 255 };
            }
        bundle.add("sfx.bar", "sfx/rim" + std::to_string(k) + ".tga", bundleart::bytesToString(rim.tga()));
    }
    return true;
}

RegisterBundlePart part("rims", &writeRims);

} // namespace
