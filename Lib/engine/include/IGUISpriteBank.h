#pragma once

// A store of textures, source rectangles on them and sprites (short frame
// animations made of those rectangles) that draws a sprite at a position.

#include "IReferenceCounted.h"
#include "SColor.h"
#include "position2d.h"
#include "rect.h"
#include "zozArray.h"

namespace zoz {
namespace video {
class ITexture;
}
namespace gui {

/// One frame of a sprite: which texture and which rectangle on it.
struct SGUISpriteFrame {
    u32 textureNumber;
    u32 rectNumber;
};

/// A sprite: its frames in order and the time each is shown (0 shows frame 0 only).
struct SGUISprite {
    SGUISprite() : frameTime(0) {}
    core::array<SGUISpriteFrame> Frames;
    u32 frameTime;
};

class IGUISpriteBank : public virtual IReferenceCounted {
public:
    /// The bank's source rectangles, for reading and appending.
    virtual core::array<core::rect<s32>>& getPositions() = 0;
    /// The bank's sprites, for reading and appending.
    virtual core::array<SGUISprite>& getSprites() = 0;
    /// Number of texture slots.
    virtual u32 getTextureCount() const = 0;
    /// The slot's texture; null for an empty slot or an index past the end.
    virtual video::ITexture* getTexture(u32 index) const = 0;
    /// Appends a slot holding the texture (an empty slot for null).
    virtual void addTexture(video::ITexture* texture) = 0;
    /// Stores the texture in the slot, appending empty slots up to it.
    virtual void setTexture(u32 index, video::ITexture* texture) = 0;
    /// Draws the sprite's current frame at the position (or centred on it).
    virtual void draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip = 0,
                              const video::SColor& color = video::SColor(255, 255, 255, 255), u32 starttime = 0,
                              u32 currenttime = 0, bool loop = true, bool center = false) = 0;
    virtual ~IGUISpriteBank() {}
};

} // namespace gui
} // namespace zoz
