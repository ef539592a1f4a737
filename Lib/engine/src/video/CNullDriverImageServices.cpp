// The null driver's texture table and image services: the texture manager,
// the image loaders and writers, image creation and the texture utilities.

#include "CNullDriver.h"

#include "IImage.h"
#include "ITexture.h"

namespace zoz {
namespace video {

// Stand-in: the real one makes the texture manager through the factory for
// this driver.
void CNullDriver::createTextureTable() {}

// Stand-in: the real one drops every texture and deletes the texture manager.
void CNullDriver::releaseTextureTable() {}

// Stand-in: the real one registers the built-in loaders (BMP, JPG, TGA, PSD,
// PCX, PNG, PPM) and writers.
void CNullDriver::registerImageCodecs() {}

// Stand-in: the real one drops every loader, then every writer.
void CNullDriver::releaseImageCodecs()
{
    ImageLoaders.clear();
    ImageWriters.clear();
}

// Stand-in: the texture operations below forward to the texture manager in
// the real driver; without one they find and make nothing.
ITexture* CNullDriver::getTexture(const c8*) { return nullptr; }
ITexture* CNullDriver::getTexture(io::IReadFile*, bool) { return nullptr; }
ITexture* CNullDriver::getTextureByIndex(u32) { return nullptr; }
u32 CNullDriver::getTextureCount() const { return 0; }
void CNullDriver::renameTexture(ITexture*, const c8*) {}
ITexture* CNullDriver::addTexture(const core::dimension2d<s32>&, const c8*, ECOLOR_FORMAT) { return nullptr; }
ITexture* CNullDriver::addTexture(const c8*, IImage*) { return nullptr; }
void CNullDriver::addTexture(ITexture*) {}
ITexture* CNullDriver::findTexture(const c8*) { return nullptr; }
void CNullDriver::removeTexture(ITexture*) {}
void CNullDriver::removeAllTextures() {}
void CNullDriver::deleteAllTextures() {}
void CNullDriver::setTextureFullPathMode(bool) {}

// Stand-in: the real image services load, write and create images through
// the registered loaders and writers and the software image class.
void CNullDriver::addExternalImageLoader(IImageLoader*) {}
void CNullDriver::addExternalImageWriter(IImageWriter*) {}
IImage* CNullDriver::createImageFromFile(const c8*) { return nullptr; }
IImage* CNullDriver::createImageFromFile(io::IReadFile*) { return nullptr; }
bool CNullDriver::writeImageToFile(IImage*, const c8*, u32) { return false; }
IImage* CNullDriver::createImageFromData(ECOLOR_FORMAT, const core::dimension2d<s32>&, void*, bool, bool)
{
    return nullptr;
}
IImage* CNullDriver::createImage(ECOLOR_FORMAT, const core::dimension2d<s32>&) { return nullptr; }
IImage* CNullDriver::createImage(ECOLOR_FORMAT, IImage*) { return nullptr; }
IImage* CNullDriver::createImage(IImage*, const core::position2d<s32>&, const core::dimension2d<s32>&)
{
    return nullptr;
}

// Stand-in: the real texture utilities edit a texture's pixels in place.
void CNullDriver::makeColorKeyTexture(ITexture*, SColor) const {}
void CNullDriver::makeColorKeyTexture(ITexture*, core::position2d<s32>) const {}
void CNullDriver::makeNormalMapTexture(ITexture*, f32) const {}

} // namespace video
} // namespace zoz
