/*
 * Stands in for a bitmap font and its sprite bank, recording what is drawn instead of rendering
 * it. The font creates its bank and gives it out through getSpriteBank(); a test fills it with
 * addTexture() and addSprite(), whose order sets the texture and sprite numbers. Code under test
 * turns a character into a sprite number, then follows the sprite's frame to a texture and a
 * rectangle. Text sizes are always zero, and the wide-character draw() is the only drawing call
 * that leaves a trace.
 */
#pragma once

// A bitmap font double for the text nodes: characters 'A' to 'Z' are
// sprites 0 to 25 of a bank whose textures the test gives; each sprite has
// one frame on the texture and rectangle the test sets.

#include "../scene/SceneTestSupport.h"
#include "IGUIFontBitmap.h"
#include "IGUISpriteBank.h"

#include <string>
#include <vector>

namespace nodetest {

using namespace zoz;

class FakeSpriteBank : public gui::IGUISpriteBank
{
public:
    ~FakeSpriteBank() override
    {
        // Gives back the references taken in addTexture(); null entries hold none.
        for (video::ITexture* t : Textures)
            if (t)
                t->drop();
    }
    core::array<core::rect<s32>>& getPositions() override { return Rects; }
    core::array<gui::SGUISprite>& getSprites() override { return Sprites; }
    u32 getTextureCount() const override { return (u32)Textures.size(); }
    video::ITexture* getTexture(u32 index) const override { return index < Textures.size() ? Textures[index] : 0; }
    void addTexture(video::ITexture* texture) override
    {
        if (texture)
            texture->grab();
        // A null texture is stored too, so that it takes up a number and later textures keep
        // theirs.
        Textures.push_back(texture);
    }
    void setTexture(u32, video::ITexture*) override {}
    void draw2DSprite(u32, const core::position2d<s32>&, const core::rect<s32>*, const video::SColor&, u32, u32, bool,
                      bool) override
    {
    }

    /// Adds a sprite of one frame on texture t with rectangle r.
    void addSprite(u32 t, const core::rect<s32>& r)
    {
        Rects.push_back(r);
        gui::SGUISprite s;
        gui::SGUISpriteFrame f;
        f.textureNumber = t;
        // The rectangle was pushed just above, so its number is the last one: 0 for the first
        // sprite, 1 for the second. Pushing it later would make this wrong.
        f.rectNumber = Rects.size() - 1;
        s.Frames.push_back(f);
        Sprites.push_back(s);
    }

    core::array<core::rect<s32>> Rects;
    core::array<gui::SGUISprite> Sprites;
    std::vector<video::ITexture*> Textures;
};

class FakeFont : public gui::IGUIFontBitmap
{
public:
    FakeFont() : Bank(new FakeSpriteBank()) {}
    // Releases the reference from construction; getSpriteBank() adds none, so a caller that keeps
    // the bank beyond the font must grab it.
    ~FakeFont() override { Bank->drop(); }

    void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor, bool hcenter, bool vcenter,
              const core::rect<s32>*) override
    {
        // Copies the text, so the record outlives the caller's string. Drawn and DrawnAt grow
        // together and share indices.
        Drawn.push_back(std::wstring(text));
        DrawnAt.push_back(position);
        // Reflects only the latest draw, and needs both directions centred.
        Centred = hcenter && vcenter;
    }
    void draw(const c8*, const core::rect<s32>&, video::SColor, bool, bool, const core::rect<s32>*) override {}
    void drawInTexture(const wchar_t*, video::ITexture*, core::rect<s32>, video::SColor, bool, bool) override {}
    void drawInTexture(const c8*, video::ITexture*, core::rect<s32>, video::SColor, bool, bool) override {}
    core::dimension2d<s32> getDimension(const wchar_t*) const override { return core::dimension2d<s32>(0, 0); }
    core::dimension2d<s32> getDimension(const c8*) const override { return core::dimension2d<s32>(0, 0); }
    s32 getCharacterFromPos(const wchar_t*, s32) const override { return -1; }
    gui::EGUI_FONT_TYPE getType() const override { return Type; }
    void setKerningWidth(s32 k) override { Kerning = k; }
    void setKerningHeight(s32) override {}
    void setBorder(u32, video::SColor) override {}
    // The same value for every pair of characters, as set by the test.
    s32 getKerningWidth(const wchar_t*, const wchar_t*) const override { return Kerning; }
    s32 getKerningHeight() const override { return 0; }
    void setTracking(s32) override {}
    s32 getTracking() const override { return 0; }
    gui::IGUISpriteBank* getSpriteBank() const override { return Bank; }
    // L'C' gives 2. There is no range check: a character below 'A' wraps to a huge number, so
    // texts should keep to 'A' to 'Z'.
    u32 getSpriteNoFromChar(const wchar_t* c) const override { return (u32)(*c - L'A'); }

    FakeSpriteBank* Bank;
    gui::EGUI_FONT_TYPE Type = gui::EGFT_BITMAP;
    s32 Kerning = 0;
    std::vector<std::wstring> Drawn;
    std::vector<core::rect<s32>> DrawnAt;
    bool Centred = false;
};

} // namespace nodetest
