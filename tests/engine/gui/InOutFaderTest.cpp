/*
 * Checks which colour an in/out fader paints at chosen moments of a virtual clock. The fixture
 * puts one fader under a root element, and drawnAt sets the clock, draws the tree through a
 * recording driver and hands back the colour of the single rectangle, or a marker for none. A fade
 * counts from the clock value at the time fadeIn or fadeOut is called, so that time has to be set
 * first. drawnAt leaves the clock where it put it, which the isReady checks and later fades build
 * on.
 */
#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIEnvironment.h"
#include "CGUIInOutFader.h"
#include "RecordingDriver.h"
#include "os.h"

using namespace zoz;
using namespace zoz::gui;
using guitest::RecordingDriver;

namespace {

class InOutFader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The timer is static state that outlives a test, so it is reset here and again in
        // TearDown.
        os::Timer::resetForTests();
        os::Timer::setTime(1000);
        driver = new RecordingDriver();
        env = new CGUIEnvironment(nullptr, driver, nullptr);
        root = new IGUIElement(EGUIET_ELEMENT, env, nullptr, 0, core::recti(0, 0, 480, 320));
        fader = new CGUIInOutFader(env, root, 1, core::recti(10, 10, 50, 50));
        // The parent holds its own reference, so the pointer stays valid until root goes.
        fader->drop();
    }
    void TearDown() override
    {
        // Root has no parent that would release it, and its elements point to env, so it goes
        // first.
        root->drop();
        env->drop();
        driver->drop();
        os::Timer::resetForTests();
    }

    /// The ARGB colour drawn at virtual time `t`, or 1 when nothing was drawn.
    u32 drawnAt(u32 t)
    {
        os::Timer::setTime(t);
        driver->Calls.clear();
        root->draw();
        // A fully transparent rectangle is still a recorded call and returns 0, so the marker has
        // to differ from 0.
        if (driver->Calls.empty())
            return 1;
        EXPECT_EQ(driver->Calls.size(), 1u);
        EXPECT_EQ(driver->Calls[0].dest, core::recti(10, 10, 50, 50));
        return driver->Calls[0].colors[0];
    }

    RecordingDriver* driver = nullptr;
    CGUIEnvironment* env = nullptr;
    IGUIElement* root = nullptr;
    CGUIInOutFader* fader = nullptr;
};

} // namespace

TEST_F(InOutFader, FadeOutRunsFromTheSecondColourToTheFirstAndStays)
{
    EXPECT_EQ(drawnAt(1000), 1u) << "idle draws nothing";
    EXPECT_TRUE(fader->isReady());
    fader->fadeOut(1000);
    EXPECT_EQ(drawnAt(1000), 0x00000000u);
    EXPECT_EQ(drawnAt(1500), 0x7f000000u) << "255 x 0.5 truncated";
    EXPECT_EQ(drawnAt(2000), 0xff000000u);
    EXPECT_FALSE(fader->isReady()) << "not at the end time itself";
    EXPECT_EQ(drawnAt(2001), 0xff000000u);
    EXPECT_TRUE(fader->isReady());
    EXPECT_EQ(drawnAt(9000), 0xff000000u) << "keeps covering";
}

TEST_F(InOutFader, FadeInEndsIdle)
{
    fader->fadeIn(1000);
    EXPECT_EQ(drawnAt(1000), 0xff000000u);
    EXPECT_EQ(drawnAt(2000), 0x00000000u);
    EXPECT_EQ(drawnAt(2001), 1u);
    // The clock is back inside the old span of 1000 to 2000, yet nothing appears: the draw at 2001
    // ended the fade for good.
    EXPECT_EQ(drawnAt(1500), 1u) << "idle until the next fade";

    // A fade of length 0 shows its start colour in its own millisecond.
    os::Timer::setTime(3000);
    fader->fadeIn(0);
    EXPECT_EQ(drawnAt(3000), 0xff000000u);
    EXPECT_EQ(drawnAt(3001), 1u);
    fader->fadeOut(0);
    EXPECT_EQ(drawnAt(3001), 0x00000000u);
    EXPECT_EQ(drawnAt(3002), 0xff000000u);
}

TEST_F(InOutFader, ColoursAndHiddenFaders)
{
    // The given alpha of 100 is not kept: 200, 10, 20 give c80a14, with alpha 0 at one end of the
    // fade and 255 at the other.
    fader->setColor(video::SColor(100, 200, 10, 20));
    EXPECT_EQ(fader->getColor().toARGB(), 0x00c80a14u);
    EXPECT_EQ(drawnAt(1000), 1u) << "idle: only the pair changed";

    fader->fadeOut(100);
    EXPECT_EQ(drawnAt(1100), 0xffc80a14u);
    // Changing the pair during a fade out takes effect at once.
    fader->setColor(video::SColor(0xff0000ff), video::SColor(0x00ff0000));
    EXPECT_EQ(drawnAt(1100), 0xff0000ffu);
    // Halfway from 00ff0000 to ff0000ff, alpha, red and blue are all 127, or 7f.
    EXPECT_EQ(drawnAt(1050), 0x7f7f007fu);

    fader->setVisible(false);
    EXPECT_EQ(drawnAt(1100), 1u);
}

TEST_F(InOutFader, SavesItsFadeColours)
{
    fader->fadeOut(10);
    io::CAttributes* out = new io::CAttributes();
    fader->serializeAttributes(out);
    // The count includes the base element's attributes, so a change there alters it too.
    EXPECT_EQ(out->getAttributeCount(), 18u);
    // While a fade out runs, FullColor holds the colour it starts from and TransColor the one it
    // ends on.
    EXPECT_EQ(out->getAttributeAsColor("FullColor").toARGB(), 0x00000000u);
    EXPECT_EQ(out->getAttributeAsColor("TransColor").toARGB(), 0xff000000u);

    CGUIInOutFader* loaded = new CGUIInOutFader(env, root, 2, core::recti());
    loaded->deserializeAttributes(out);
    EXPECT_EQ(loaded->getRelativePosition(), core::recti(10, 10, 50, 50));
    EXPECT_EQ(drawnAt(1000), 0x00000000u) << "only the running fader draws; the loaded one is idle";
    loaded->drop();
    out->drop();
}
