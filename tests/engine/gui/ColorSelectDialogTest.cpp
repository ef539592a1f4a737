/*
 * Checks the colour select dialog from the texture it generates to the answer it reports when
 * closed. The fixture replaces the base driver with one that copies texture pixels, then builds a
 * new environment on it, so the colour ring can be inspected point by point. Dialogs get id 7,
 * which ends the expected event strings. The remaining tests cover the row layout, the link from
 * scroll bars to edit boxes, the closing buttons and dragging.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGUIColorSelectDialog.h"
#include "IGUIEditBox.h"
#include "IGUIImage.h"
#include "IGUIScrollBar.h"
#include "IImage.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

/// Keeps the pixels of every image registered as a texture.
class PixelKeepingDriver : public RecordingDriver {
public:
    video::ITexture* addTexture(const c8* name, video::IImage* image) override
    {
        // Names pile up over all calls, while Pixels and Width are replaced each time and describe
        // the latest image only.
        Added.push_back(name);
        const core::dimension2d<s32> size = image->getDimension();
        Width = size.Width;
        Pixels.clear();
        for (s32 y = 0; y < size.Height; ++y)
            for (s32 x = 0; x < size.Width; ++x)
                Pixels.push_back(image->getPixel((u32)x, (u32)y).toARGB());
        // Has to be read during the call, because the dialog code sets the option back once the
        // texture is added.
        MipMapsWhileAdding = getOption(video::EDO_CREATE_MIP_MAPS);
        return RecordingDriver::addTexture(name, image);
    }
    // Pixels are stored row by row, so with a width of 128 pixel(64, 4) reads index 4 * 128 + 64 =
    // 576. There is no range check: x and y must lie inside the latest image.
    u32 pixel(s32 x, s32 y) const { return Pixels[(size_t)(y * Width + x)]; }

    std::vector<std::string> Added;
    std::vector<u32> Pixels;
    s32 Width = 0;
    // Starts true, so a false value proves that addTexture ran with the option off.
    bool MipMapsWhileAdding = true;
};

class ColorSelectDialog : public WidgetTest {
protected:
    // The base class has already made an environment and a driver. Both are released, the
    // environment first since it was built on the driver, and then made anew around the pixel
    // keeper.
    void SetUp() override
    {
        WidgetTest::SetUp();
        env->drop();
        driver->drop();
        keeper = new PixelKeepingDriver();
        // Both pointers name one object; keeper gives access to the recorded fields that the base
        // pointer type lacks.
        driver = keeper;
        env = new CGUIEnvironment(nullptr, driver, nullptr);
        // The receiver belonged to the old environment. Without this line the new one would report
        // nothing to the log.
        env->setUserEventReceiver(&receiver);
    }
    CGUIColorSelectDialog* dialog(bool modal = false)
    {
        return static_cast<CGUIColorSelectDialog*>(env->addColorSelectDialog(L"Colour", modal, nullptr, 7));
    }

    PixelKeepingDriver* keeper = nullptr;
};

} // namespace

TEST_F(ColorSelectDialog, TheRingIsBuiltOnceWithTransparentGreyAroundTheHues)
{
    // Switched on beforehand so that both steps can be seen: off while the ring is added, on again
    // afterwards.
    keeper->setOption(video::EDO_CREATE_MIP_MAPS, true);
    // Forgets textures added while the environment was set up, leaving only those the dialog adds.
    keeper->Added.clear();
    CGUIColorSelectDialog* first = dialog();
    ASSERT_EQ(keeper->Added, std::vector<std::string>{"#colorring"});
    EXPECT_FALSE(keeper->MipMapsWhileAdding) << "the ring has no mipmaps";
    EXPECT_TRUE(keeper->getOption(video::EDO_CREATE_MIP_MAPS)) << "the option is restored";
    video::ITexture* ring = keeper->findTexture("#colorring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(first->getRingImage()->getRelativePosition(), recti(20, 20, 148, 148));

    CGUIColorSelectDialog* second = dialog();
    EXPECT_EQ(keeper->Added.size(), 1u) << "a second dialog finds the ring by name";
    EXPECT_EQ(second->getRingImage()->getRelativePosition(), recti(20, 20, 148, 148));

    ASSERT_EQ(keeper->Width, 128);
    // Alpha 0 with a mid-grey colour: the value expected wherever the ring has no band.
    const u32 grey = 0x00808080;
    // Points are given as offsets from the centre (64, 64). The hues run clockwise from red at the
    // top: a quarter turn gives 90 degrees, yellow-green, and three quarters give 270 degrees,
    // violet.
    const struct {
        const char* name;
        s32 x, y;
        u32 expected;
    } pixels[] = {
        {"corner", 0, 0, grey},
        {"centre", 64, 64, grey},
        {"inside the hole", 64 + 20, 64, grey},
        {"just outside radius 60", 64, 64 - 60, grey},
        {"top at radius 45 is red", 64, 64 - 45, 0xFFFF0000},
        {"right at radius 45 is yellow-green", 64 + 45, 64, 0xFF7FFF00},
        {"left at radius 45 is violet", 64 - 45, 64, 0xFF7F00FF},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(keeper->pixel(p.x, p.y), p.expected) << p.name;

    // The band fades in from radius 30 and out towards radius 60.
    const auto alpha = [&](s32 r) { return keeper->pixel(64, 64 - r) >> 24; };
    // Pixels are sampled straight up from the centre, so alpha(40) reads (64, 24), and the shift
    // by 24 leaves the top byte. Comparing neighbours tests the direction of the fade without
    // fixing its exact steps.
    EXPECT_LT(alpha(31), alpha(32));
    EXPECT_GT(alpha(31), 0u);
    EXPECT_LT(alpha(32), 255u);
    EXPECT_EQ(alpha(40), 255u);
    EXPECT_EQ(alpha(56), 255u);
    EXPECT_GT(alpha(58), alpha(59));
    EXPECT_GT(alpha(59), 0u);
    EXPECT_LT(alpha(58), 255u);
}

TEST_F(ColorSelectDialog, LayoutRowsAndChildOrder)
{
    CGUIColorSelectDialog* d = dialog();
    EXPECT_EQ(d->getType(), EGUIET_COLOR_SELECT_DIALOG);
    // The margins are 65 and 10, which on a 480 x 320 screen is (480 - 350) / 2 and (320 - 300) /
    // 2.
    EXPECT_EQ(d->getRelativePosition(), recti(65, 10, 415, 310)) << "350 x 300 centred";
    EXPECT_FALSE(d->isTabGroup());
    ASSERT_EQ(d->getRowCount(), 7u);
    // Each bar starts 4 below the top of its edit box and is 12 high. Rows 4 to 6 repeat the
    // heights of rows 1 to 3, moved 160 to the right.
    const struct {
        recti edit;
        recti bar;
        s32 max;
    } rows[] = {
        {recti(35, 165, 70, 185), recti(90, 169, 150, 181), 255}, {recti(35, 205, 70, 225), recti(90, 209, 150, 221), 255},
        {recti(35, 230, 70, 250), recti(90, 234, 150, 246), 255}, {recti(35, 255, 70, 275), recti(90, 259, 150, 271), 255},
        {recti(195, 205, 230, 225), recti(250, 209, 310, 221), 360}, {recti(195, 230, 230, 250), recti(250, 234, 310, 246), 100},
        {recti(195, 255, 230, 275), recti(250, 259, 310, 271), 100},
    };
    for (u32 i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d->getRowEditBox(i)->getRelativePosition(), rows[i].edit);
        EXPECT_EQ(std::wstring(d->getRowEditBox(i)->getText()), L"0");
        EXPECT_EQ(d->getRowScrollBar(i)->getRelativePosition(), rows[i].bar);
        EXPECT_EQ(d->getRowScrollBar(i)->getMax(), rows[i].max);
        EXPECT_EQ(d->getRowScrollBar(i)->getSmallStep(), 1);
    }
    // Labels: 7 before the boxes and 3 units after.
    u32 labels = 0;
    for (IGUIElement* child : d->getChildren()) {
        EXPECT_TRUE(child->isSubElement());
        // The comparison adds 1 for a static text and 0 for any other child.
        labels += child->getType() == EGUIET_STATIC_TEXT;
    }
    EXPECT_EQ(labels, 10u);
    std::vector<IGUIElement*> children;
    for (IGUIElement* child : d->getChildren())
        children.push_back(child);
    // The index size() - 2 below is unsigned and would wrap around with fewer than two children.
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children.back(), d->getOkButton()) << "OK ends the child list";
    EXPECT_EQ(children[children.size() - 2], d->getCancelButton());
}

TEST_F(ColorSelectDialog, ScrollBarsWriteTheirRowsNumbers)
{
    const struct {
        u32 row;
        const wchar_t* atEnd;
    } cases[] = {{0, L"255"}, {3, L"255"}, {4, L"360"}, {5, L"100"}, {6, L"100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        env->clear();
        CGUIColorSelectDialog* d = dialog();
        env->setFocus(d->getRowScrollBar(c.row));
        // End moves the focused bar to its maximum, and the bar's change must reach the edit box
        // of the same row.
        post(keyDown(KEY_END));
        EXPECT_EQ(std::wstring(d->getRowEditBox(c.row)->getText()), c.atEnd);
        // One small step back, for example from 360 to 359, shows that the box follows later
        // changes too.
        post(keyDown(KEY_LEFT));
        EXPECT_EQ(std::wstring(d->getRowEditBox(c.row)->getText()), std::to_wstring(std::stoi(c.atEnd) - 1));
        // The other rows must keep their initial 0: moving one bar doesn't recalculate its
        // neighbours.
        for (u32 other = 0; other < 7; ++other) {
            if (other != c.row) {
                EXPECT_EQ(std::wstring(d->getRowEditBox(other)->getText()), L"0") << other;
            }
        }
    }
}

TEST_F(ColorSelectDialog, AnswersRemoveTheDialog)
{
    enum Which { Ok, Cancel, Close };
    const struct {
        const char* name;
        Which button;
        bool modal;
        std::string answer;
    } cases[] = {
        {"OK", Ok, false, "fileSelected:7"},
        {"cancel", Cancel, false, "fileCancelled:7"},
        {"close", Close, false, "fileCancelled:7"},
        {"modal OK", Ok, true, "fileSelected:7"},
        {"modal close", Close, true, "fileCancelled:7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        CGUIColorSelectDialog* d = dialog(c.modal);
        IGUIButton* b = c.button == Ok ? d->getOkButton() : c.button == Cancel ? d->getCancelButton() : d->getCloseButton();
        // The centre is taken before the click, because the click removes the dialog; d and b must
        // not be used after run.
        const core::position2di p = b->getAbsolutePosition().getCenter();
        const Log log = run({press(p.X, p.Y), release(p.X, p.Y)});
        ASSERT_FALSE(log.empty());
        // Only the last event is compared, since the click also causes focus events before the
        // answer.
        EXPECT_EQ(log.back(), c.answer);
        EXPECT_TRUE(env->getChildren().empty()) << "the dialog (and its modal screen) is gone";
    }
}

TEST_F(ColorSelectDialog, DragsAndGivesUpTheFocusOnRelease)
{
    CGUIColorSelectDialog* d = dialog();
    // The point (200, 15) lies 5 below the dialog's top edge, where a press takes hold of it for
    // dragging.
    EXPECT_EQ(run({press(200, 15)}), Log{"focused:7"});
    EXPECT_TRUE(env->hasFocus(d));
    EXPECT_EQ(run({moveTo(210, 25), release(210, 25)}), Log{"lost:7"});
    EXPECT_EQ(env->getFocus(), nullptr);
    // The pointer went from (200, 15) to (210, 25), so every edge moved by 10. The release is at
    // the point of the last move and adds nothing.
    EXPECT_EQ(d->getRelativePosition(), recti(75, 20, 425, 320));

    IGUIElement* made = env->addGUIElement("colorSelectDialog");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getType(), EGUIET_COLOR_SELECT_DIALOG);
    // The factory wraps the dialog in a modal screen, unlike dialog() with its default argument.
    EXPECT_EQ(made->getParent()->getType(), EGUIET_MODAL_SCREEN);
}
