// Real pixels on Mesa's GL ES 1.1: a window holding a list, a button and an
// edit box, drawn by the environment with the metallic skin made opaque so
// that flat fills show their exact colours.

#include "CGUIEnvironment.h"
#include "CGUIListBox.h"
#include "COpenGLESDriver.h"
#include "GLTestContext.h"
#include "IGUIButton.h"
#include "IGUIEditBox.h"
#include "IGUIListBox.h"
#include "IGUISkin.h"
#include "IGUIWindow.h"
#include "SVudoredeCreationParameters.h"
#include "os.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::gui;
using core::recti;
using testsupport::RGBA;

namespace {

RGBA rgba(video::SColor c)
{
    return RGBA{(uint8_t)c.getRed(), (uint8_t)c.getGreen(), (uint8_t)c.getBlue(), 255};
}

class GUIPixels : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        os::Timer::resetForTests();
        os::Timer::setTime(1000);
        SVudoredeCreationParameters params;
        params.DriverType = video::EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(480, 320);
        Driver = video::createOpenGLES1Driver(params, nullptr, nullptr);
        ASSERT_NE(Driver, nullptr);
        Env = new CGUIEnvironment(nullptr, Driver, nullptr);
        // Opaque colours: every fill shows exactly, whatever lies beneath.
        IGUISkin* skin = Env->getSkin();
        for (s32 i = 0; i < EGDC_COUNT; ++i) {
            video::SColor c = skin->getColor((EGUI_DEFAULT_COLOR)i);
            c.setAlpha(255);
            skin->setColor((EGUI_DEFAULT_COLOR)i, c);
        }
    }
    void TearDown() override
    {
        if (Env)
            Env->drop();
        if (Driver)
            Driver->drop();
        os::Timer::resetForTests();
        GLTest::TearDown();
    }

    void frame()
    {
        Driver->beginScene();
        Driver->setClearColor(video::SColor(255, 0, 0, 0));
        Driver->clearBuffers(video::ECBF_COLOR);
        // The game draws its GUI in the driver's 2D mode.
        Driver->beginScene2D();
        Env->drawAll();
        Driver->endScene2D();
        Driver->endScene();
        Frame = testsupport::readPixels(0, 0, 480, 320);
    }

    /// The pixel at (x, y) of the last frame, top-left origin.
    RGBA at(int x, int y) const { return Frame[size_t(319 - y) * 480 + size_t(x)]; }

    /// Pixels of `area` within `tolerance` of `c`.
    int count(const recti& area, const RGBA& c, int tolerance = 24) const
    {
        int n = 0;
        for (int y = area.UpperLeftCorner.Y; y < area.LowerRightCorner.Y; ++y)
            for (int x = area.UpperLeftCorner.X; x < area.LowerRightCorner.X; ++x)
                n += testsupport::near(at(x, y), c, tolerance) ? 1 : 0;
        return n;
    }

    video::IVideoDriver* Driver = nullptr;
    CGUIEnvironment* Env = nullptr;
    std::vector<RGBA> Frame;
};

TEST_F(GUIPixels, WindowWithListButtonAndEditBox)
{
    IGUIWindow* window = Env->addWindow(recti(40, 30, 440, 290), false, L"Options");
    IGUIListBox* list = Env->addListBox(recti(10, 30, 190, 200), window, 1, true);
    list->addItem(L"Easy");
    list->addItem(L"Hard");
    list->setSelected(1);
    Env->addButton(recti(210, 30, 380, 70), window, 2, L"Start");
    Env->addEditBox(L"Player", recti(210, 90, 380, 120), true, window, 3);
    frame();

    IGUISkin* skin = Env->getSkin();
    const RGBA black{0, 0, 0, 255};

    // Outside the window the clear colour stays; inside, the window covers it.
    EXPECT_TRUE(testsupport::near(at(20, 20), black, 0)) << at(20, 20);
    EXPECT_FALSE(testsupport::near(at(240, 250), black, 8)) << at(240, 250);

    // The edit box's sunken field is filled with the window colour right of
    // its text, and its text is drawn in the button text colour.
    const RGBA field = rgba(skin->getColor(EGDC_WINDOW));
    EXPECT_TRUE(testsupport::near(at(40 + 370, 30 + 105), field, 8)) << at(410, 135);
    EXPECT_GT(count(recti(40 + 214, 30 + 94, 40 + 300, 30 + 116), rgba(skin->getColor(EGDC_BUTTON_TEXT))), 20)
        << "the text \"Player\"";

    // The list: its background in the highlight colour of the 3D frame, the
    // selected second row in the selection colour, the first row's text.
    const s32 rowH = static_cast<CGUIListBox*>(list)->getItemHeight();
    const s32 listTop = 30 + 30;
    const RGBA back = rgba(skin->getColor(EGDC_3D_HIGH_LIGHT));
    const RGBA selected = rgba(skin->getColor(EGDC_HIGH_LIGHT));
    EXPECT_TRUE(testsupport::near(at(40 + 150, listTop + 2 + rowH / 2), back, 8)) << at(190, listTop + rowH / 2);
    EXPECT_TRUE(testsupport::near(at(40 + 150, listTop + 2 + rowH + rowH / 2), selected, 8))
        << at(190, listTop + rowH + rowH / 2);
    EXPECT_TRUE(testsupport::near(at(40 + 150, listTop + 160), back, 8)) << "below the rows";
    EXPECT_GT(count(recti(40 + 12, listTop + 1, 40 + 80, listTop + rowH), rgba(skin->getColor(EGDC_BUTTON_TEXT))),
              10)
        << "the text \"Easy\"";

    // The button's caption, centred.
    EXPECT_GT(count(recti(40 + 260, 30 + 35, 40 + 330, 30 + 65), rgba(skin->getColor(EGDC_BUTTON_TEXT))), 10);
    EXPECT_EQ(count(recti(40 + 215, 30 + 35, 40 + 240, 30 + 65), rgba(skin->getColor(EGDC_BUTTON_TEXT)), 8), 0)
        << "nothing left of the centred caption";
}

} // namespace
