/*
 * Checks the image element in isolation: the draw calls it issues, the references it holds on
 * textures, the sizes it takes and the attributes it reads and writes. Each test works on an
 * environment with a recording driver and no file system. The drawn helper draws a single element
 * and returns just the calls that this caused, which are compared with expected calls built by
 * hand. Two fake textures of different sizes, owned by the fixture, serve as image content and
 * make reference counts predictable.
 */
#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIEnvironment.h"
#include "CGUIImage.h"
#include "RecordingDriver.h"

using namespace zoz;
using namespace zoz::gui;
using core::recti;
using guitest::DrawCall;
using guitest::FakeTexture;
using guitest::imageCall;
using guitest::rectCall;
using guitest::RecordingDriver;

namespace {

class Image : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver = new RecordingDriver();
        env = new CGUIEnvironment(nullptr, driver, nullptr);
        small = new FakeTexture("small", core::dimension2d<s32>(64, 32));
        large = new FakeTexture("large", core::dimension2d<s32>(200, 150));
    }
    void TearDown() override
    {
        // The environment goes first, so its images release their textures while the fixture still
        // holds its own references.
        env->drop();
        small->drop();
        large->drop();
        driver->drop();
    }

    // Clears earlier calls, so every result covers one draw of this element alone, without the
    // rest of the tree. The calls are returned as a copy and survive the next draw.
    std::vector<DrawCall> drawn(IGUIElement* e)
    {
        driver->Calls.clear();
        e->draw();
        return driver->Calls;
    }

    RecordingDriver* driver = nullptr;
    CGUIEnvironment* env = nullptr;
    FakeTexture* small = nullptr;
    FakeTexture* large = nullptr;
};

} // namespace

TEST_F(Image, DrawsTheTextureAtItsSizeOrStretched)
{
    // 100 by 100, larger than the 64 by 32 texture and smaller than the 200 by 150 one, so both
    // fit and overflow are covered.
    const recti r(10, 10, 110, 110);
    IGUIImage* image = env->addImage(r);
    image->setImage(small);

    // A new image is untinted and ignores the texture's alpha.
    EXPECT_EQ(drawn(image), (std::vector<DrawCall>{imageCall(small, {10, 10}, recti(0, 0, 64, 32), &r, 0xFFFFFFFF,
                                                             false)}));

    image->setScaleImage(true);
    image->setUseAlphaChannel(true);
    image->setColor(video::SColor(0x80FF0000));
    // The source rectangle and the clip stay the same when stretching; the destination becomes the
    // whole element, and tint and alpha follow the setters.
    DrawCall stretched = imageCall(small, {10, 10}, recti(0, 0, 64, 32), &r, 0x80FF0000, true);
    stretched.dest = r;
    EXPECT_EQ(drawn(image), std::vector<DrawCall>{stretched});

    // Larger than the element: cut by the element's clipping rectangle.
    image->setScaleImage(false);
    image->setImage(large);
    EXPECT_EQ(drawn(image), (std::vector<DrawCall>{imageCall(large, {10, 10}, recti(0, 0, 200, 150), &r, 0x80FF0000,
                                                             true)}));

    // Without a texture the skin's dark shadow fills the element.
    image->setImage(nullptr);
    const u32 darkShadow = env->getSkin()->getColor(EGDC_3D_DARK_SHADOW).toARGB();
    EXPECT_EQ(drawn(image), std::vector<DrawCall>{rectCall(darkShadow, r, &r)});

    // Without a skin only a texture is drawn.
    env->setSkin(nullptr);
    EXPECT_TRUE(drawn(image).empty());
    image->setImage(small);
    EXPECT_EQ(drawn(image).size(), 1u);

    image->setVisible(false);
    EXPECT_TRUE(drawn(image).empty());
}

TEST_F(Image, HoldsOneReferenceOnItsTexture)
{
    const s32 before = small->getReferenceCount();
    IGUIImage* image = env->addImage(recti(0, 0, 10, 10));
    image->setImage(small);
    EXPECT_EQ(small->getReferenceCount(), before + 1);
    image->setImage(small);
    EXPECT_EQ(small->getReferenceCount(), before + 1) << "the same texture again changes nothing";
    image->setImage(large);
    EXPECT_EQ(small->getReferenceCount(), before);
    // Destroys the image, which gives back its reference on the large texture; the one left is the
    // fixture's.
    image->remove();
    EXPECT_EQ(large->getReferenceCount(), 1) << "released with the image";
}

TEST_F(Image, AddImageTakesTheTexturesSize)
{
    IGUIImage* sized = env->addImage(small, core::position2di(5, 6), false, nullptr, 4, L"caption");
    // Position plus texture size: 5 + 64 = 69 and 6 + 32 = 38.
    EXPECT_EQ(sized->getRelativePosition(), recti(5, 6, 69, 38));
    EXPECT_FALSE(sized->isAlphaChannelUsed());
    EXPECT_STREQ(sized->getText(), L"caption");
    EXPECT_EQ(sized->getID(), 4);
    EXPECT_EQ(static_cast<CGUIImage*>(sized)->getImage(), small);

    // Without a texture the size is zero, and the alpha channel is used unless the caller says
    // otherwise.
    IGUIImage* empty = env->addImage(nullptr, core::position2di(7, 8));
    EXPECT_EQ(empty->getRelativePosition(), recti(7, 8, 7, 8));
    EXPECT_TRUE(empty->isAlphaChannelUsed());
    EXPECT_EQ(empty->getParent(), static_cast<IGUIElement*>(env));
    EXPECT_EQ(empty->getType(), EGUIET_IMAGE);
    EXPECT_STREQ(empty->getTypeName(), "image");
}

TEST_F(Image, AttributesRoundTrip)
{
    CGUIImage* image = static_cast<CGUIImage*>(env->addImage(recti(1, 2, 30, 40)));
    image->setImage(small);
    image->setColor(video::SColor(0x11223344));
    image->setScaleImage(true);

    io::CAttributes* attributes = new io::CAttributes();
    image->serializeAttributes(attributes);
    EXPECT_EQ(attributes->getAttributeAsTexture("Texture"), small);

    CGUIImage* copy = static_cast<CGUIImage*>(env->addImage(recti(0, 0, 1, 1)));
    // Set opposite to the saved value, so the false expected below must come from the attributes.
    copy->setUseAlphaChannel(true);
    copy->deserializeAttributes(attributes);
    EXPECT_EQ(copy->getImage(), small);
    EXPECT_EQ(copy->getColor(), video::SColor(0x11223344));
    EXPECT_TRUE(copy->isImageScaled());
    EXPECT_FALSE(copy->isAlphaChannelUsed());
    EXPECT_EQ(copy->getRelativePosition(), recti(1, 2, 30, 40));

    // Every value is assigned, present or not.
    io::CAttributes* empty = new io::CAttributes();
    // Missing attributes read as null, zero and false and overwrite what the image held, so a
    // partial set does not keep the old values.
    copy->deserializeAttributes(empty);
    EXPECT_EQ(copy->getImage(), nullptr);
    EXPECT_EQ(copy->getColor(), video::SColor(0));
    EXPECT_FALSE(copy->isImageScaled());
    empty->drop();
    attributes->drop();
}
