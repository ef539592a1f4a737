#pragma once

// Drives one image loader over a fuzz input the way the driver does: the
// name test, then the content test on a rewound file, then (when either
// accepts) a load from the rewound file. A returned image is read at its
// corners and released.

#include "FixtureBytes.h"
#include "IImage.h"
#include "IImageLoader.h"
#include "IReadFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline void fuzzImageLoader(zoz::video::IImageLoader* loader, const uint8_t* data, size_t size, const char* name)
{
    using namespace zoz;
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), name, false);
    const bool byName = loader->isALoadableFileExtension(name);
    file->seek(0);
    const bool byContent = loader->isALoadableFileFormat(file);
    if (byName || byContent) {
        file->seek(0);
        if (video::IImage* image = loader->loadImage(file)) {
            const core::dimension2d<s32> d = image->getDimension();
            image->getPixel(0, 0);
            image->getPixel(u32(d.Width - 1), u32(d.Height - 1));
            image->drop();
        }
    }
    file->drop();
    loader->drop();
}

inline std::string fuzzSeed(const fixtures::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

/// A small picture with every channel in use, top row first.
inline std::vector<fixtures::Rgba8> fuzzPicture(int width, int height)
{
    std::vector<fixtures::Rgba8> p;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.push_back(fixtures::Rgba8{uint8_t(x * 40), uint8_t(y * 60), uint8_t((x + y) % 2 ? 255 : 0),
                                        uint8_t(x < width / 2 ? 255 : 100)});
    return p;
}
