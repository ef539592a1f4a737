#pragma once

// Test doubles for the GUI: a null driver that logs every 2D draw with its
// rectangles, colours and clip, and a texture that holds only a name and a
// size.

#include <map>
#include <string>
#include <vector>

#include "CNullDriver.h"
#include "ITexture.h"

namespace guitest {

using namespace zoz;

class FakeTexture : public video::ITexture {
public:
    FakeTexture(const c8* name, core::dimension2d<s32> size, video::ECOLOR_FORMAT format = video::ECF_A8R8G8B8)
        : video::ITexture(name), Size(size), Format(format)
    {
    }
    void* lock(bool = false) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
    video::ECOLOR_FORMAT getColorFormat() const override { return Format; }
    u32 getPitch() const override { return (u32)Size.Width * 4; }
    void regenerateMipMapLevels() override {}

private:
    core::dimension2d<s32> Size;
    video::ECOLOR_FORMAT Format;
};

/// One logged 2D draw. Images drawn at a position record the destination as
/// a rectangle of the source's size; the four colours are those of the
/// upper-left, upper-right, lower-left and lower-right corner.
struct DrawCall {
    enum Kind { Rectangle, Image } kind;
    core::recti dest;
    core::recti source;
    bool clipped;
    core::recti clip;
    u32 colors[4];
    video::ITexture* texture;
    bool alpha;

    bool operator==(const DrawCall& o) const
    {
        return kind == o.kind && dest == o.dest && source == o.source && clipped == o.clipped &&
            (!clipped || clip == o.clip) && colors[0] == o.colors[0] && colors[1] == o.colors[1] &&
            colors[2] == o.colors[2] && colors[3] == o.colors[3] && texture == o.texture && alpha == o.alpha;
    }
};

std::ostream& operator<<(std::ostream& os, const DrawCall& c);

/// A filled rectangle of one colour.
DrawCall rectCall(u32 color, const core::recti& r, const core::recti* clip = nullptr);
/// An image drawn unscaled at a position with one tint.
DrawCall imageCall(video::ITexture* t, core::position2di pos, const core::recti& source, const core::recti* clip,
                   u32 color, bool alpha);

class RecordingDriver : public video::CNullDriver {
public:
    explicit RecordingDriver(core::dimension2d<s32> screen = core::dimension2d<s32>(480, 320),
                             io::IFileSystem* fs = nullptr)
        : video::CNullDriver(fs, screen)
    {
    }

    void draw2DImage(video::ITexture* texture, const core::position2d<s32>& destPos, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect, video::SColor color, bool useAlpha) override;
    void draw2DImage(video::ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect, const video::SColor* colors, bool useAlpha) override;
    void draw2DRectangle(video::SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip) override;
    void draw2DRectangle(const core::rect<s32>& pos, video::SColor colorLeftUp, video::SColor colorLeftDown,
                         video::SColor colorRightUp, video::SColor colorRightDown,
                         const core::rect<s32>* clip) override;

    /// Textures made from images are fakes of the image's size and format.
    video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override;
    /// Images registered by file name, handed out with a new reference each
    /// time; other names are read through the file system.
    video::IImage* createImageFromFile(const c8* filename) override;
    void makeColorKeyTexture(video::ITexture* texture, core::position2d<s32> pos) const override;

    /// The 2D orientation is kept, as a GL driver keeps it.
    void setOrthoOrientation(video::E_ORTHO_ORIENTATION o) override { Orientation = o; }
    video::E_ORTHO_ORIENTATION getOrthoOrientation() const override { return Orientation; }

    /// Registers an image under a file name (the driver takes a reference).
    void addImageFile(const std::string& name, video::IImage* image);
    ~RecordingDriver() override;

    std::vector<DrawCall> Calls;
    video::E_ORTHO_ORIENTATION Orientation = video::EOO_0;
    mutable std::vector<video::ITexture*> ColorKeyed;
    std::map<std::string, video::IImage*> ImageFiles;
};

} // namespace guitest
