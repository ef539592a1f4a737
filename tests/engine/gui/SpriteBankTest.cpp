/*
 * Checks what a sprite bank draws by reading back the calls that a recording driver collects. A
 * sprite is a list of frames, and each frame names a texture slot and a rectangle by number, so
 * the tests cover both the choice of frame over time and numbers that lead to nothing. Other tests
 * follow the reference counts of textures in their slots and the lookup of banks by name in the
 * environment. The fixture drops what it made with new, while the bank belongs to the environment
 * that registered it.
 */
#include <gtest/gtest.h>

#include "CGUIEnvironment.h"
#include "CGUISpriteBank.h"
#include "IFileSystem.h"
#include "RecordingDriver.h"

using namespace zoz;
using namespace zoz::gui;
using guitest::DrawCall;
using guitest::FakeTexture;
using guitest::imageCall;
using guitest::RecordingDriver;

namespace {

class SpriteBank : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver = new RecordingDriver();
        env = new CGUIEnvironment(nullptr, driver, nullptr);
        bank = env->addEmptySpriteBank("bank");
        ASSERT_NE(bank, nullptr);
        // The test keeps its own reference next to the bank's, which is why TearDown() drops the
        // texture although the bank holds it too.
        texture = new FakeTexture("t", core::dimension2d<s32>(64, 64));
        bank->addTexture(texture);
        // Rectangles 0-3 are 7 x 9 cells side by side.
        for (s32 i = 0; i < 4; ++i)
            bank->getPositions().push_back(core::recti(i * 8, 0, i * 8 + 7, 9));
        // Sprite 0 runs through rectangles 0 to 3, each shown for 100 time units, so one round
        // takes 400.
        SGUISprite animated;
        animated.frameTime = 100;
        for (u32 i = 0; i < 4; ++i)
            animated.Frames.push_back(SGUISpriteFrame{0, i});
        bank->getSprites().push_back(animated);
        // Sprite 1 has two frames but no frame time set. Only its first frame, rectangle 2, should
        // ever show.
        SGUISprite still;
        still.Frames.push_back(SGUISpriteFrame{0, 2});
        still.Frames.push_back(SGUISpriteFrame{0, 3});
        bank->getSprites().push_back(still);
    }
    void TearDown() override
    {
        texture->drop();
        env->drop();
        driver->drop();
    }

    /// The rectangle number of the frame drawn, or -1 when nothing was drawn.
    s32 drawnFrame(u32 sprite, u32 start, u32 now, bool loop)
    {
        // Old calls have to go first, or an earlier draw would be taken for this one.
        driver->Calls.clear();
        bank->draw2DSprite(sprite, core::position2di(0, 0), nullptr, video::SColor(0xffffffff), start, now, loop);
        if (driver->Calls.empty())
            return -1;
        EXPECT_EQ(driver->Calls.size(), 1u);
        // The rectangles start at multiples of 8, so the source's left edge gives the number back:
        // 16 / 8 = 2.
        return driver->Calls[0].source.UpperLeftCorner.X / 8;
    }

    RecordingDriver* driver = nullptr;
    CGUIEnvironment* env = nullptr;
    IGUISpriteBank* bank = nullptr;
    FakeTexture* texture = nullptr;
};

} // namespace

TEST_F(SpriteBank, FrameSelection)
{
    struct Case {
        u32 sprite, now;
        bool loop;
        s32 frame;
    };
    // Every case starts at 1000. At 1250, 250 / 100 gives frame 2. At 1450 the result is 4, which
    // is 0 again when looping (4 % 4) and is held at the last frame, 3, when not. At 999 the
    // unsigned difference is 4294967295, far past the end, so the last frame shows.
    const Case cases[] = {
        {0, 1250, true, 2}, {0, 1450, true, 0}, {0, 1450, false, 3}, {0, 1000, true, 0},
        {0, 999, false, 3}, // a time before the start wraps around
        {1, 5000, true, 2}, // frame time 0 always shows frame 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawnFrame(c.sprite, 1000, c.now, c.loop), c.frame) << c.sprite << " at " << c.now;
}

TEST_F(SpriteBank, DrawsTintedClippedAndCentred)
{
    const core::recti clip(0, 0, 100, 100);
    // Centring moves the picture by half its size in whole pixels: the cell is 7 x 9, so (10, 10)
    // becomes (10 - 3, 10 - 4) = (7, 6). The second call leaves centring and clip out and starts
    // at the position itself.
    bank->draw2DSprite(1, core::position2di(10, 10), &clip, video::SColor(0x80ff0000), 0, 0, true, true);
    bank->draw2DSprite(1, core::position2di(10, 10), nullptr, video::SColor(0xff00ff00), 0, 0, true, false);
    const std::vector<DrawCall> expected = {
        imageCall(texture, core::position2di(7, 6), core::recti(16, 0, 23, 9), &clip, 0x80ff0000, true),
        imageCall(texture, core::position2di(10, 10), core::recti(16, 0, 23, 9), nullptr, 0xff00ff00, true),
    };
    EXPECT_EQ(driver->Calls, expected);
}

TEST_F(SpriteBank, MissingPartsDrawNothing)
{
    SGUISprite empty;
    bank->getSprites().push_back(empty); // sprite 2: no frames
    SGUISprite badRect;
    // Rectangle 9 does not exist; the fixture made only four.
    badRect.Frames.push_back(SGUISpriteFrame{0, 9});
    bank->getSprites().push_back(badRect); // sprite 3
    SGUISprite emptySlot;
    emptySlot.Frames.push_back(SGUISpriteFrame{1, 0});
    bank->getSprites().push_back(emptySlot); // sprite 4
    SGUISprite noSlot;
    noSlot.Frames.push_back(SGUISpriteFrame{7, 0});
    bank->getSprites().push_back(noSlot); // sprite 5
    // Slot 0 is taken by the fixture's texture, so this makes slot 1 exist but hold no texture,
    // the case sprite 4 needs. Slot 7 of sprite 5 stays beyond the end of the list.
    bank->addTexture(nullptr);
    EXPECT_EQ(bank->getTexture(1), nullptr);

    for (u32 sprite : {2u, 3u, 4u, 5u, 99u})
        EXPECT_EQ(drawnFrame(sprite, 0, 0, true), -1) << sprite;

    // A bank made without an environment has no driver to draw with.
    CGUISpriteBank* alone = new CGUISpriteBank(nullptr);
    alone->addTexture(texture);
    alone->getPositions().push_back(core::recti(0, 0, 1, 1));
    alone->getSprites().push_back(bank->getSprites()[1]);
    driver->Calls.clear();
    alone->draw2DSprite(0, core::position2di(0, 0));
    EXPECT_TRUE(driver->Calls.empty());
    alone->drop();
}

TEST_F(SpriteBank, TextureSlotsHoldReferences)
{
    // One reference is the fixture's, the other the bank's.
    EXPECT_EQ(texture->getReferenceCount(), 2);
    FakeTexture* other = new FakeTexture("o", core::dimension2d<s32>(8, 8));
    // Storing past the end grows the list to four slots and leaves 1 and 2 empty. Reading slot 4,
    // one past the end, gives null.
    bank->setTexture(3, other);
    EXPECT_EQ(bank->getTextureCount(), 4u);
    EXPECT_EQ(bank->getTexture(1), nullptr);
    EXPECT_EQ(bank->getTexture(2), nullptr);
    EXPECT_EQ(bank->getTexture(3), other);
    EXPECT_EQ(bank->getTexture(4), nullptr);
    EXPECT_EQ(other->getReferenceCount(), 2);

    // Storing the texture a slot already holds keeps it alive.
    other->drop();
    bank->setTexture(3, other);
    EXPECT_EQ(other->getReferenceCount(), 1);
    EXPECT_EQ(bank->getTexture(3), other);

    // Emptying a slot gives its reference back but does not shorten the list, so the slot numbers
    // used by frames stay valid.
    bank->setTexture(0, nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 1);
    EXPECT_EQ(bank->getTextureCount(), 4u);
}

TEST(SpriteBankRegistry, NamesAndKeys)
{
    // The environment is made here and not in a fixture because dropping it is part of the test.
    RecordingDriver* driver = new RecordingDriver();
    CGUIEnvironment* env = new CGUIEnvironment(nullptr, driver, nullptr);

    IGUISpriteBank* lower = env->addEmptySpriteBank("icons");
    IGUISpriteBank* capital = env->addEmptySpriteBank("Fonts/Big.xml");
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ(env->addEmptySpriteBank("icons"), nullptr) << "the name is taken";
    EXPECT_EQ(env->getSpriteBank("ICONS"), lower) << "looked up lower-cased";
    // Registered with capitals, looked up lower-cased: the two keys differ.
    EXPECT_EQ(env->getSpriteBank("Fonts/Big.xml"), nullptr);
    EXPECT_EQ(env->getSpriteBank("missing"), nullptr);
    IGUISpriteBank* unnamed = env->addEmptySpriteBank(nullptr);
    EXPECT_NE(unnamed, nullptr);
    EXPECT_EQ(env->getSpriteBank(""), unnamed);

    // The environment keeps the only reference and releases it.
    EXPECT_EQ(lower->getReferenceCount(), 1);
    env->drop();
    driver->drop();
}
