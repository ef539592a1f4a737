/*
 * Draws animated sprites by following numbers from sprite to frame, and from there to a texture
 * and a source rectangle. The bank holds a reference to the driver until it is destroyed, and one
 * to each stored texture until then or until its slot is replaced. A number that leads nowhere
 * makes the draw do nothing.
 */
#include "CGUISpriteBank.h"

#include "IGUIEnvironment.h"
#include "ITexture.h"
#include "IVideoDriver.h"

namespace zoz {
namespace gui {

CGUISpriteBank::CGUISpriteBank(IGUIEnvironment* env) : Environment(env), Driver(nullptr)
{
    if (Environment) {
        Driver = Environment->getVideoDriver();
        if (Driver)
            Driver->grab();
    }
}

CGUISpriteBank::~CGUISpriteBank()
{
    for (u32 i = 0; i < Textures.size(); ++i)
        if (Textures[i])
            Textures[i]->drop();
    if (Driver)
        Driver->drop();
}

video::ITexture* CGUISpriteBank::getTexture(u32 index) const
{
    return index < Textures.size() ? Textures[index] : nullptr;
}

void CGUISpriteBank::addTexture(video::ITexture* texture)
{
    if (texture)
        texture->grab();
    // A null texture still takes a slot, so the numbers of later textures do not shift.
    Textures.push_back(texture);
}

void CGUISpriteBank::setTexture(u32 index, video::ITexture* texture)
{
    // Fills the gap with null slots: setting index 3 in an empty bank leaves 0 to 2 null.
    while (Textures.size() < index + 1)
        Textures.push_back(nullptr);
    // Grab before dropping, so storing the slot's own texture keeps it alive.
    if (texture)
        texture->grab();
    if (Textures[index])
        Textures[index]->drop();
    Textures[index] = texture;
}

void CGUISpriteBank::draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip,
                                  const video::SColor& color, u32 starttime, u32 currenttime, bool loop, bool center)
{
    if (index >= Sprites.size() || Sprites[index].Frames.size() == 0 || !Driver)
        return;

    const SGUISprite& sprite = Sprites[index];
    u32 frame = 0;
    if (sprite.frameTime) {
        // Unsigned subtraction gives the right distance even when the clock has wrapped past zero.
        // With frameTime 100 and 250 elapsed, f is 2; for two frames, looping shows frame 0 and
        // not looping holds frame 1.
        const u32 f = (currenttime - starttime) / sprite.frameTime;
        if (loop)
            frame = f % sprite.Frames.size();
        else
            frame = f >= sprite.Frames.size() ? sprite.Frames.size() - 1 : f;
    }

    const SGUISpriteFrame& shown = sprite.Frames[frame];
    video::ITexture* texture = getTexture(shown.textureNumber);
    if (!texture || shown.rectNumber >= Rectangles.size())
        return;

    const core::rect<s32>& r = Rectangles[shown.rectNumber];
    core::position2d<s32> dest = pos;
    if (center) {
        dest.X -= r.getWidth() / 2;
        dest.Y -= r.getHeight() / 2;
    }
    Driver->draw2DImage(texture, dest, r, clip, color, true);
}

} // namespace gui
} // namespace zoz
