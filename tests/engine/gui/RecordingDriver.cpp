/*
 * Turns the rectangle and image draws of the GUI into DrawCall records appended to Calls, so a
 * test can compare the log with records made by rectCall and imageCall. The driver methods and
 * those two builders all end in makeCall, which keeps the field layout the same on both sides of a
 * comparison. Image files come from a map of registered images first, and textures made from
 * images are fakes. The log holds plain texture pointers and takes no references.
 */
#include "RecordingDriver.h"

#include <ostream>

#include "IImage.h"

namespace guitest {

namespace {

// Colours go in as upper-left, upper-right, lower-left, lower-right. A null clip is stored as
// clipped = false with a default rectangle, so the record never points at the caller's clip.
DrawCall makeCall(DrawCall::Kind kind, const core::recti& dest, const core::recti& source, const core::recti* clip,
                  u32 c0, u32 c1, u32 c2, u32 c3, video::ITexture* texture, bool alpha)
{
    DrawCall c;
    c.kind = kind;
    c.dest = dest;
    c.source = source;
    c.clipped = clip != nullptr;
    c.clip = clip ? *clip : core::recti();
    c.colors[0] = c0;
    c.colors[1] = c1;
    c.colors[2] = c2;
    c.colors[3] = c3;
    c.texture = texture;
    c.alpha = alpha;
    return c;
}

std::ostream& operator<<(std::ostream& os, const core::recti& r)
{
    return os << "(" << r.UpperLeftCorner.X << "," << r.UpperLeftCorner.Y << ")-(" << r.LowerRightCorner.X << ","
              << r.LowerRightCorner.Y << ")";
}

} // namespace

std::ostream& operator<<(std::ostream& os, const DrawCall& c)
{
    os << (c.kind == DrawCall::Rectangle ? "rect " : "image ") << c.dest;
    if (c.kind == DrawCall::Image)
        os << " src " << c.source << " tex " << c.texture << (c.alpha ? " alpha" : "");
    if (c.clipped)
        os << " clip " << c.clip;
    // Hex mode sticks to the stream, so it is set after the coordinates and undone before
    // returning; otherwise the next record's coordinates would print in hex.
    os << std::hex;
    for (u32 color : c.colors)
        os << " " << color;
    return os << std::dec;
}

DrawCall rectCall(u32 color, const core::recti& r, const core::recti* clip)
{
    return makeCall(DrawCall::Rectangle, r, core::recti(), clip, color, color, color, color, nullptr, false);
}

DrawCall imageCall(video::ITexture* t, core::position2di pos, const core::recti& source, const core::recti* clip,
                   u32 color, bool alpha)
{
    const core::recti dest(pos, core::dimension2d<s32>(source.getWidth(), source.getHeight()));
    return makeCall(DrawCall::Image, dest, source, clip, color, color, color, color, t, alpha);
}

void RecordingDriver::draw2DImage(video::ITexture* texture, const core::position2d<s32>& destPos,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                  video::SColor color, bool useAlpha)
{
    Calls.push_back(imageCall(texture, destPos, sourceRect, clipRect, color.toARGB(), useAlpha));
}

void RecordingDriver::draw2DImage(video::ITexture* texture, const core::rect<s32>& destRect,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                  const video::SColor* colors, bool useAlpha)
{
    // The caller's array runs round the corners (upper-left, lower-left, lower-right,
    // upper-right), hence the index order 0, 3, 1, 2 below. A null array is logged as opaque
    // white.
    const u32 white = 0xffffffff;
    Calls.push_back(makeCall(DrawCall::Image, destRect, sourceRect, clipRect, colors ? colors[0].toARGB() : white,
                             colors ? colors[3].toARGB() : white, colors ? colors[1].toARGB() : white,
                             colors ? colors[2].toARGB() : white, texture, useAlpha));
}

void RecordingDriver::draw2DRectangle(video::SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    Calls.push_back(rectCall(color.toARGB(), pos, clip));
}

void RecordingDriver::draw2DRectangle(const core::rect<s32>& pos, video::SColor colorLeftUp,
                                      video::SColor colorLeftDown, video::SColor colorRightUp,
                                      video::SColor colorRightDown, const core::rect<s32>* clip)
{
    // The two middle colours change places: the parameters go down the left side first, the record
    // goes across the top first.
    Calls.push_back(makeCall(DrawCall::Rectangle, pos, core::recti(), clip, colorLeftUp.toARGB(), colorRightUp.toARGB(),
                             colorLeftDown.toARGB(), colorRightDown.toARGB(), nullptr, false));
}

video::ITexture* RecordingDriver::createDeviceDependentTexture(video::IImage* image, const c8* name)
{
    return new FakeTexture(name, image->getDimension(), image->getColorFormat());
}

video::IImage* RecordingDriver::createImageFromFile(const c8* filename)
{
    auto it = ImageFiles.find(filename ? filename : "");
    if (it == ImageFiles.end())
        return video::CNullDriver::createImageFromFile(filename);
    // The caller gets a reference of its own to drop; the map keeps the one taken at registration.
    it->second->grab();
    return it->second;
}

void RecordingDriver::makeColorKeyTexture(video::ITexture* texture, core::position2d<s32>) const
{
    ColorKeyed.push_back(texture);
}

void RecordingDriver::addImageFile(const std::string& name, video::IImage* image)
{
    image->grab();
    ImageFiles[name] = image;
}

RecordingDriver::~RecordingDriver()
{
    for (auto& entry : ImageFiles)
        entry.second->drop();
}

} // namespace guitest
