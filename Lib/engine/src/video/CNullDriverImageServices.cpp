// The null driver's texture table and image services: the texture manager,
// the image loaders and writers, image creation and the texture utilities.

#include "CNullDriver.h"

#include "CImage.h"
#include "CZozFactory.h"
#include "CTextureManager.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IImageLoader.h"
#include "IImageWriter.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IWriteFile.h"
#include "os.h"
#include "zozAllocator.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace zoz {
namespace video {

// If the factory gives no manager, TextureManager is null and the texture calls below return null
// or 0 or do nothing. FileSystem has to be set before this runs, because the pointer is handed on
// as it stands at this moment.
void CNullDriver::createTextureTable()
{
    TextureManager = CZozFactory::getInstance()->createTextureManager(this);
    // The manager opens texture files through the driver's file system.
    if (TextureManager)
        TextureManager->setFileSystem(FileSystem);
}

void CNullDriver::releaseTextureTable()
{
    // A second release ends here, since the first one leaves the pointer null.
    if (!TextureManager)
        return;
    // The textures are released through the manager, so this has to come before the delete.
    TextureManager->deleteAllTextures();
    delete TextureManager;
    // With the pointer null, later texture calls take their null branch instead of reaching a
    // deleted manager.
    TextureManager = nullptr;
}

// The order of the two arrays is the order in which createImageFromFile and writeImageToFile try
// the codecs. A create function that returns null just leaves its format out. Each call appends a
// fresh set, so releaseImageCodecs has to come between two registrations.
void CNullDriver::registerImageCodecs()
{
    IImageLoader* loaders[] = {createImageLoaderBMP(), createImageLoaderJPG(), createImageLoaderTGA(),
                               createImageLoaderPSD(), createImageLoaderPCX(), createImageLoaderPNG(),
                               createImageLoaderPPM()};
    for (IImageLoader* loader : loaders)
        if (loader)
            ImageLoaders.push_back(loader); // the creation reference is the driver's
    IImageWriter* writers[] = {createImageWriterBMP(), createImageWriterJPG(), createImageWriterTGA(),
                               createImageWriterPSD(), createImageWriterPCX(), createImageWriterPNG(),
                               createImageWriterPPM()};
    for (IImageWriter* writer : writers)
        if (writer)
            ImageWriters.push_back(writer);
}

// Drops one reference per list entry: the creation reference of a built-in codec, or the one
// grabbed for a codec added from outside. That is why both kinds can share one list and one loop.
void CNullDriver::releaseImageCodecs()
{
    for (IImageLoader* loader : ImageLoaders)
        loader->drop();
    ImageLoaders.clear();
    for (IImageWriter* writer : ImageWriters)
        writer->drop();
    ImageWriters.clear();
}

ITexture* CNullDriver::getTexture(const c8* filename)
{
    return TextureManager ? TextureManager->getTexture(filename) : nullptr;
}

ITexture* CNullDriver::getTexture(io::IReadFile* file, bool flag)
{
    return TextureManager ? TextureManager->getTexture(file, flag) : nullptr;
}

ITexture* CNullDriver::getTextureByIndex(u32 index)
{
    return TextureManager ? TextureManager->getTextureByIndex(index) : nullptr;
}

u32 CNullDriver::getTextureCount() const { return TextureManager ? TextureManager->getTextureCount() : 0; }

void CNullDriver::renameTexture(ITexture* texture, const c8* newName)
{
    if (TextureManager)
        TextureManager->renameTexture(texture, newName);
}

ITexture* CNullDriver::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    return TextureManager ? TextureManager->addTexture(size, name, format) : nullptr;
}

ITexture* CNullDriver::addTexture(const c8* name, IImage* image)
{
    return TextureManager ? TextureManager->addTexture(name, image) : nullptr;
}

void CNullDriver::addTexture(ITexture* texture)
{
    if (TextureManager)
        TextureManager->addTexture(texture);
}

ITexture* CNullDriver::findTexture(const c8* filename)
{
    return TextureManager ? TextureManager->findTexture(filename) : nullptr;
}

void CNullDriver::removeTexture(ITexture* texture)
{
    if (TextureManager)
        TextureManager->removeTexture(texture);
}

void CNullDriver::removeAllTextures()
{
    if (TextureManager)
        TextureManager->removeAllTextures();
}

// Unlike releaseTextureTable this keeps the manager, so textures can still be added afterwards.
void CNullDriver::deleteAllTextures()
{
    if (TextureManager)
        TextureManager->deleteAllTextures();
}

void CNullDriver::setTextureFullPathMode(bool mode)
{
    if (TextureManager)
        TextureManager->setFullPathMode(mode);
}

// The list takes its own reference, so the caller keeps its own and still has to drop it. The
// loader lands behind those already listed and gets its turn only when they have declined the file
// or failed on it.
void CNullDriver::addExternalImageLoader(IImageLoader* loader)
{
    if (!loader)
        return;
    loader->grab();
    ImageLoaders.push_back(loader);
}

// Same ownership as for loaders. For an extension that an earlier writer also accepts, this one is
// used only if the earlier one could not write the file.
void CNullDriver::addExternalImageWriter(IImageWriter* writer)
{
    if (!writer)
        return;
    writer->grab();
    ImageWriters.push_back(writer);
}

// Uses up the caller's reference: the image is dropped whether or not a texture came out, so the
// caller must not drop it again. The drop waits until the texture has been made from the image.
ITexture* CNullDriver::createDeviceDependentTextureFromOwnedImage(IImage* image, const c8* name)
{
    ITexture* texture = createDeviceDependentTexture(image, name);
    if (image)
        image->drop();
    return texture;
}

IImage* CNullDriver::createImageFromFile(const c8* filename)
{
    if (!filename)
        return nullptr;
    // A missing file system ends in the same branch as a file that does not open, and is logged
    // the same way.
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : nullptr;
    if (!file) {
        os::Printer::log("Could not open file of image", filename, ELL_WARNING);
        return nullptr;
    }
    IImage* image = createImageFromFile(file);
    // The file was opened here, so it is dropped here, with or without an image. The overload that
    // takes a file leaves that to its caller.
    file->drop();
    return image;
}

// The first matching loader that returns an image wins, and a failed load moves on to the next
// one. For a PNG file named picture.jpg, the loaders for that name go first; when they return
// null, the second pass finds the one that recognises the content. A loader that failed in the
// first pass may be asked again in the second.
IImage* CNullDriver::createImageFromFile(io::IReadFile* file)
{
    if (!file || ImageLoaders.empty())
        return nullptr;
    // First the loaders that take the name, then those that know the content.
    for (IImageLoader* loader : ImageLoaders) {
        if (loader->isALoadableFileExtension(file->getFileName())) {
            // An earlier attempt may have left the position anywhere, so each load starts at the
            // first byte.
            file->seek(0);
            if (IImage* image = loader->loadImage(file))
                return image;
        }
    }
    for (IImageLoader* loader : ImageLoaders) {
        file->seek(0);
        if (loader->isALoadableFileFormat(file)) {
            // The format check may itself have read from the file, hence a second seek before the
            // load.
            file->seek(0);
            if (IImage* image = loader->loadImage(file))
                return image;
        }
    }
    return nullptr;
}

bool CNullDriver::writeImageToFile(IImage* image, const c8* filename, u32 param)
{
    if (!image || !filename || !FileSystem)
        return false;
    for (IImageWriter* writer : ImageWriters) {
        if (!writer->isAWriteableFileExtension(filename))
            continue;
        // The file is created only once a writer has accepted the extension, so a name that no
        // writer takes leaves nothing on disk.
        io::IWriteFile* file = FileSystem->createAndWriteFile(filename, false);
        if (!file)
            continue;
        // The result is held in a local so that the file is dropped on success and failure alike.
        // After a failure the next writer that takes the extension creates the file again under
        // the same name.
        const bool written = writer->writeImage(file, image, param);
        file->drop();
        if (written)
            return true;
    }
    return false;
}

// Nothing is checked here: the pointer and both memory flags reach CImage unchanged, so data must
// match the format and size given.
IImage* CNullDriver::createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                         bool ownForeignMemory, bool deleteMemory)
{
    return new (EMH_DEFAULT) CImage(format, size, data, ownForeignMemory, deleteMemory);
}

// As with the other create functions here, the creation reference of the new image belongs to the
// caller, who drops it.
IImage* CNullDriver::createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    return new (EMH_DEFAULT) CImage(format, size);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, IImage* imageToCopy)
{
    return new (EMH_DEFAULT) CImage(format, imageToCopy);
}

IImage* CNullDriver::createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                 const core::dimension2d<s32>& size)
{
    return new (EMH_DEFAULT) CImage(imageToCopy, pos, size);
}

namespace {

// Makes every pixel equal to the key (alpha ignored) transparent black and
// every other pixel opaque.
void applyColorKey(ITexture* texture, void* pixels, u32 key)
{
    // The key is compared with raw pixel values, so it must already be in the texture's own
    // format.
    const s32 height = texture->getSize().Height;
    const u32 pitch = texture->getPitch();
    if (texture->getColorFormat() == ECF_A1R5G5B5) {
        // Setting the alpha bit on both sides takes alpha out of the comparison. Key 0x7C1F
        // becomes 0xFC1F, so pixels 0x7C1F and 0xFC1F both turn into 0, while 0x03E0 becomes
        // 0x83E0.
        const u16 k = u16(key | 0x8000);
        for (s32 y = 0; y < height; ++y) {
            u8* row = static_cast<u8*>(pixels) + size_t(y) * pitch;
            // Each row is walked over its whole pitch, so padding behind the visible width is
            // rewritten too.
            for (u32 x = 0; x < pitch / 2; ++x) {
                u16 v;
                std::memcpy(&v, row + 2 * x, 2);
                v = u16(v | 0x8000);
                const u16 out = v == k ? u16(0) : v;
                std::memcpy(row + 2 * x, &out, 2);
            }
        }
    } else {
        // The same with eight alpha bits: key 0x00FF00FF becomes 0xFFFF00FF, pixel 0x80FF00FF
        // matches and turns into 0, and 0x00102030 becomes 0xFF102030.
        const u32 k = key | 0xFF000000u;
        for (s32 y = 0; y < height; ++y) {
            u8* row = static_cast<u8*>(pixels) + size_t(y) * pitch;
            for (u32 x = 0; x < pitch / 4; ++x) {
                u32 v;
                std::memcpy(&v, row + 4 * x, 4);
                v |= 0xFF000000u;
                const u32 out = v == k ? 0u : v;
                std::memcpy(row + 4 * x, &out, 4);
            }
        }
    }
}

// Locks a texture whose format can take a colour key; null (logged) when the
// format cannot or the texture does not lock.
void* lockForColorKey(ITexture* texture, ECOLOR_FORMAT& format)
{
    if (!texture)
        return nullptr;
    format = texture->getColorFormat();
    if (format != ECF_A1R5G5B5 && format != ECF_A8R8G8B8) {
        os::Printer::log("Error: Unsupported texture color format for making color key channel.", ELL_ERROR);
        return nullptr;
    }
    void* pixels = texture->lock(false);
    if (!pixels)
        os::Printer::log("Could not lock texture for making color key channel.", ELL_ERROR);
    // A non-null result means the texture is locked, and the caller has to unlock it on each way
    // out. The format has then been filled in as well.
    return pixels;
}

} // namespace

void CNullDriver::makeColorKeyTexture(ITexture* texture, SColor color) const
{
    ECOLOR_FORMAT format = ECF_A8R8G8B8;
    void* pixels = lockForColorKey(texture, format);
    if (!pixels)
        return;
    // The colour is converted to the texture's format before the comparison: opaque red is 0xFC00
    // in A1R5G5B5 and 0xFFFF0000 in ARGB.
    const u32 key = format == ECF_A1R5G5B5 ? u32(color.toA1R5G5B5()) : color.toARGB();
    applyColorKey(texture, pixels, key);
    texture->unlock();
}

void CNullDriver::makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const
{
    ECOLOR_FORMAT format = ECF_A8R8G8B8;
    void* pixels = lockForColorKey(texture, format);
    if (!pixels)
        return;
    const core::dimension2d<s32>& size = texture->getSize();
    // A key position outside the texture keys nothing.
    if (colorKeyPixelPos.X < 0 || colorKeyPixelPos.Y < 0 || colorKeyPixelPos.X >= size.Width ||
        colorKeyPixelPos.Y >= size.Height) {
        // The lock is already held at this point, so this exit has to give it back.
        texture->unlock();
        return;
    }
    const size_t index = size_t(colorKeyPixelPos.Y) * size_t(size.Width) + size_t(colorKeyPixelPos.X);
    u32 key;
    if (format == ECF_A1R5G5B5) {
        u16 v;
        std::memcpy(&v, static_cast<u8*>(pixels) + 2 * index, 2);
        key = v;
    } else {
        std::memcpy(&key, static_cast<u8*>(pixels) + 4 * index, 4);
    }
    // The key had to be read beforehand, because this call overwrites the key pixel itself with 0.
    applyColorKey(texture, pixels, key);
    texture->unlock();
}

// Treats each texel as a height, takes the height differences to its left/right and upper/lower
// neighbours as two slope vectors, and stores their normalised cross product as a colour in the
// same texture.
void CNullDriver::makeNormalMapTexture(ITexture* texture, f32 amplitude) const
{
    if (!texture)
        return;
    const ECOLOR_FORMAT format = texture->getColorFormat();
    if (format != ECF_A1R5G5B5 && format != ECF_A8R8G8B8) {
        os::Printer::log("Error: Unsupported texture color format for making normal map.", ELL_ERROR);
        return;
    }
    void* locked = texture->lock(false);
    if (!locked) {
        os::Printer::log("Could not lock texture for making normal map.", ELL_ERROR);
        return;
    }
    const bool is32 = format == ECF_A8R8G8B8;
    const core::dimension2d<s32>& size = texture->getSize();
    const s32 H = size.Height;
    // Row length in texels, taken from the pitch; it can exceed size.Width, and the loops and the
    // wrap-around use it.
    const s32 p = s32(texture->getPitch() / (is32 ? 4 : 2));
    if (p <= 0 || H <= 0 || size.Width <= 0) {
        texture->unlock();
        return;
    }
    const f32 a = amplitude / 255.0f;
    // The texel spacing follows the aspect ratio. For 256 by 128, sx is 2 and sy is 0.5, so hx
    // below is -4 and vz is -1.
    const f32 sx = f32(size.Width) / f32(H);
    const f32 sy = f32(H) / f32(size.Width);

    const size_t bytes = size_t(p) * size_t(H) * (is32 ? 4 : 2);
    // Heights are read from this copy because the loop overwrites the texture in place; otherwise
    // a texel would see neighbours already turned into normals.
    std::vector<u8> copy(static_cast<const u8*>(locked), static_cast<const u8*>(locked) + bytes);
    auto height = [&](s32 x, s32 y) -> f32 {
        // Neighbours beyond an edge come from the opposite edge: x = -1 reads column p - 1 and x =
        // p reads column 0.
        x = x < 0 ? p - 1 : (x >= p ? 0 : x);
        y = y < 0 ? H - 1 : (y >= H ? 0 : y);
        const size_t i = size_t(y) * size_t(p) + size_t(x);
        if (is32) {
            u32 c;
            std::memcpy(&c, &copy[i * 4], 4);
            // In 32-bit textures the red channel alone is the height.
            return f32((c >> 16) & 0xFF);
        }
        u16 c;
        std::memcpy(&c, &copy[i * 2], 2);
        // In 16-bit textures the height is the mean of the three channels, each widened from 5 to
        // 8 bits. White, 0x7FFF, gives (248 + 248 + 248) / 3 = 248.
        return f32(((((c >> 7) & 0xF8) + ((c >> 2) & 0xF8) + ((c & 0x1F) << 3))) / 3);
    };
    // Maps a component from -1..1 to 0..255: -1 gives 0, 0 gives 127 and 1 gives 255.
    auto map = [](f32 c) -> u32 { return u32(s32((0.5f + 0.5f * c) * 255.0f)); };

    u8* out = static_cast<u8*>(locked);
    for (s32 x = 0; x < p; ++x) {
        for (s32 y = 0; y < H; ++y) {
            const f32 hx = (f32(x) - 1) * sx - (f32(x) + 1) * sx;
            const f32 hy = a * height(x - 1, y) - a * height(x + 1, y);
            const f32 vy = is32 ? a * height(x, y + 1) - a * height(x, y - 1)
                                : a * height(x, y - 1) - a * height(x, y + 1);
            const f32 vz = (f32(y) - 1) * sy - (f32(y) + 1) * sy;
            // n = h × v with h = (hx, hy, 0) and v = (0, vy, vz).
            f32 nx = hy * vz;
            f32 ny = -hx * vz;
            f32 nz = hx * vy;
            const f32 len2 = nx * nx + ny * ny + nz * nz;
            if (len2 != 0.0f) {
                const f32 len = std::sqrt(len2);
                nx /= len;
                ny /= len;
                nz /= len;
            }
            const size_t i = size_t(y) * size_t(p) + size_t(x);
            if (is32) {
                // The height survives in alpha. A flat area of height 200 has the normal (0, -1,
                // 0) and is stored as 0xC87F7F00, with nz in green and ny in blue.
                const u32 alpha = u32(height(x, y));
                const u32 c = (alpha << 24) | (map(nx) << 16) | (map(nz) << 8) | map(ny);
                std::memcpy(out + i * 4, &c, 4);
            } else {
                // A single alpha bit cannot hold the height, so it is just set. Each component
                // keeps its top five bits; the flat normal becomes 0xBDE0.
                const u16 c = u16(0x8000 | ((map(nx) & 0xF8) << 7) | ((map(nz) & 0xF8) << 2) | (map(ny) >> 3));
                std::memcpy(out + i * 2, &c, 2);
            }
        }
    }
    texture->unlock();
}

} // namespace video
} // namespace zoz
