/*
 * Holds the tables behind sprite drawing: a sprite's frames name a texture and a rectangle by
 * number, and those numbers index the two other arrays.
 */
#pragma once

#include "IGUISpriteBank.h"

namespace zoz {
namespace video {
class IVideoDriver;
}
namespace gui {

class IGUIEnvironment;

class CGUISpriteBank : public IGUISpriteBank {
public:
    /// Draws through the environment's video driver (none without an environment).
    explicit CGUISpriteBank(IGUIEnvironment* env);
    ~CGUISpriteBank() override;

    // Returns the live array, so callers edit it in place; removing or inserting an entry shifts
    // the positions that the frames' rectNumber values refer to.
    core::array<core::rect<s32>>& getPositions() override { return Rectangles; }
    core::array<SGUISprite>& getSprites() override { return Sprites; }
    u32 getTextureCount() const override { return Textures.size(); }
    video::ITexture* getTexture(u32 index) const override;
    void addTexture(video::ITexture* texture) override;
    void setTexture(u32 index, video::ITexture* texture) override;
    void draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip = 0,
                      const video::SColor& color = video::SColor(255, 255, 255, 255), u32 starttime = 0,
                      u32 currenttime = 0, bool loop = true, bool center = false) override;

private:
    core::array<SGUISprite> Sprites;
    core::array<core::rect<s32>> Rectangles;
    // Slots may be null; the others carry a reference taken by this class.
    core::array<video::ITexture*> Textures;
    IGUIEnvironment* Environment;
    video::IVideoDriver* Driver;
};

} // namespace gui
} // namespace zoz
