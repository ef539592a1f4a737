// The texture path of the game: a file handed to the texture table is read
// as a native texture or through the image loaders (by its name, then by its
// content), and the image becomes a GL texture on a headless OpenGL ES
// context: converted, scaled to the size limits, uploaded with its mipmaps.
// A texture that is made is then locked and unlocked (uploaded again) and
// removed. The first byte of the input chooses the file's name.

#include "FuzzTarget.h"

#include "BmpWriter.h"
#include "BtexWriter.h"
#include "COpenGLESDriver.h"
#include "HeadlessGLContext.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "ImageLoaderFuzz.h"
#include "PngJpegFixtures.h"
#include "PsdWriter.h"
#include "SVudoredeCreationParameters.h"
#include "TgaWriter.h"

#include <cstdlib>

using namespace zoz;

namespace {

const char* const Names[] = {"t.tga", "t.png", "t.bmp", "t.jpg", "t.pcx", "t.ppm", "t.psd", "t.btex", "t.bin"};
const size_t NameCount = sizeof Names / sizeof Names[0];

video::IVideoDriver* textureDriver()
{
    static host::HeadlessGLContext gl;
    static video::IVideoDriver* driver = [] {
        if (!gl.create(64, 64)) {
            std::abort();
        }
        SVudoredeCreationParameters params;
        params.DriverType = video::EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(64, 64);
        return video::createOpenGLES1Driver(params, nullptr, nullptr);
    }();
    return driver;
}

std::string seed(size_t name, const fixtures::Bytes& bytes)
{
    return std::string(1, char(name)) + std::string(bytes.begin(), bytes.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    video::IVideoDriver* driver = textureDriver();
    io::IReadFile* file =
        io::createMemoryReadFile(const_cast<uint8_t*>(data + 1), long(size - 1), Names[data[0] % NameCount], false);
    video::ITexture* texture = driver->getTexture(file);
    file->drop();
    if (texture) {
        if (texture->lock())
            texture->unlock();
        driver->removeTexture(texture);
    }
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    const std::vector<fixtures::Rgba8> picture = fuzzPicture(5, 3);
    for (int depth : {16, 24, 32}) {
        fixtures::TgaOptions o;
        o.imageType = depth == 24 ? 10 : 2;
        o.depth = depth;
        seeds.push_back(seed(0, fixtures::makeTga(5, 3, picture, o)));
    }
    // Run-length files whose sides are past the texture's limits: a few
    // packets of 128 pixels each.
    for (int depth : {16, 24}) {
        fixtures::Bytes wide = fixtures::makeTgaHeader(10, 8192, 64, depth, 0x20);
        for (int i = 0; i < 8192 * 64 / 128; ++i) {
            wide.push_back(0xFF);
            for (int b = 0; b < depth / 8; ++b)
                wide.push_back(uint8_t(40 * b + 7));
        }
        seeds.push_back(seed(0, wide));
    }
    fixtures::Bytes rgb;
    for (int i = 0; i < 4 * 3 * 3; ++i)
        rgb.push_back(uint8_t(i * 7));
    seeds.push_back(seed(1, fixtures::makePng(4, 3, rgb, fixtures::PngOptions())));
    fixtures::BmpImage bmp;
    bmp.width = 5;
    bmp.height = 3;
    bmp.pixels = picture;
    seeds.push_back(seed(2, fixtures::makeBmp(bmp)));
    seeds.push_back(seed(3, fixtures::makeJpeg(5, 3, picture)));
    seeds.push_back(seed(6, fixtures::makePsd(5, 3, picture)));
    fixtures::PvrHeader head;
    head.width = head.height = 4;
    head.flags = 18;
    head.mipmapCount = 2;
    seeds.push_back(seed(7, fixtures::makeBtex(head, fixtures::Bytes(4 * 4 * 4 + 2 * 2 * 4 + 4, 0x5A))));
    // Found by content under a name no loader takes.
    seeds.push_back(seed(8, fixtures::makeTga(5, 3, picture, fixtures::TgaOptions())));
    return seeds;
}
