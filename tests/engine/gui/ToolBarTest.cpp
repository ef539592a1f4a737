/*
 * Checks where a tool bar places itself, how it lines up its buttons, which presses it keeps and
 * what it draws. Bars are made through the environment, 480 pixels wide here, and the expected
 * heights come from the skin's menu height. The events are handed straight to the bar, so its own
 * answer is tested without the environment's routing.
 */
#include <gtest/gtest.h>

#include "IGUIButton.h"
#include "IGUIContextMenu.h"
#include "IGUISkin.h"
#include "IGUIStaticText.h"
#include "IGUIToolBar.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

class ToolBar : public WidgetTest {
protected:
    s32 menuHeight() const { return env->getSkin()->getSize(EGDS_MENU_HEIGHT); }
};

TEST_F(ToolBar, PlacesItselfUnderFullWidthElementsAtTheTop)
{
    IGUIToolBar* first = env->addToolBar(nullptr, 1);
    EXPECT_EQ(first->getRelativePosition(), recti(0, 0, 480, menuHeight()));

    // A second one goes under the first; a full-width element lower down
    // is not considered.
    env->addStaticText(L"", recti(0, 100, 480, 120));
    IGUIToolBar* second = env->addToolBar(nullptr, 2);
    EXPECT_EQ(second->getRelativePosition(), recti(0, menuHeight(), 480, 2 * menuHeight()));

    env->clear();
    IGUIContextMenu* bar = env->addMenu();
    IGUIToolBar* under = env->addToolBar();
    // Reads the menu's real lower edge instead of assuming that it is as high as a tool bar.
    const s32 top = bar->getAbsolutePosition().LowerRightCorner.Y;
    EXPECT_EQ(under->getRelativePosition(), recti(0, top, 480, top + menuHeight()));

    // It follows the parent's width.
    env->clear();
    IGUIElement* panel = env->addStaticText(L"", recti(20, 20, 220, 200));
    IGUIToolBar* inPanel = env->addToolBar(panel);
    EXPECT_EQ(inPanel->getRelativePosition(), recti(0, 0, 200, menuHeight()));
    // The panel grows from 200 to 300 wide and the bar stretches along, without being placed
    // again.
    panel->setRelativePosition(recti(20, 20, 320, 200));
    EXPECT_EQ(inPanel->getAbsolutePosition(), recti(20, 20, 320, 20 + menuHeight()));
}

// A button is its image plus 8 in width and 6 in height, and the next one starts 3 further right.
// The 16 x 16 image gives 8 to 32 across and 2 to 24 down; the 30 x 10 one then runs from 35 to
// 73.
TEST_F(ToolBar, ButtonsLineUpByTheirImages)
{
    IGUIToolBar* bar = env->addToolBar();
    FakeTexture* img = new FakeTexture("icon", core::dimension2d<s32>(16, 16));
    FakeTexture* wide = new FakeTexture("wide", core::dimension2d<s32>(30, 10));
    IGUIButton* a = bar->addButton(3, nullptr, L"tip", img, nullptr, true, true);
    IGUIButton* b = bar->addButton(4, L"B", nullptr, wide);
    EXPECT_EQ(a->getRelativePosition(), recti(8, 2, 32, 24));
    EXPECT_EQ(b->getRelativePosition(), recti(35, 2, 73, 18));
    EXPECT_EQ(a->getParent(), static_cast<IGUIElement*>(bar));
    // The bar holds the only reference, so the caller must not drop the returned button.
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_TRUE(a->isPushButton());
    EXPECT_TRUE(a->isAlphaChannelUsed());
    EXPECT_FALSE(b->isPushButton());
    EXPECT_EQ(std::wstring(a->getToolTipText().c_str()), L"tip");
    EXPECT_EQ(std::wstring(b->getText()), L"B");

    // A button without an image fills the bar's height.
    IGUIButton* c = bar->addButton(5);
    EXPECT_EQ(c->getRelativePosition(), recti(76, 2, 84, menuHeight()));
    img->drop();
    wide->drop();
}

TEST_F(ToolBar, SwallowsPressesOnItsSurface)
{
    IGUIToolBar* bar = env->addToolBar();
    auto event = [](EMOUSE_INPUT_EVENT kind, s32 x, s32 y) {
        SEvent e;
        e.EventType = EET_MOUSE_INPUT_EVENT;
        e.MouseInput.Event = kind;
        e.MouseInput.X = x;
        e.MouseInput.Y = y;
        return e;
    };
    EXPECT_TRUE(bar->OnEvent(event(EMIE_LMOUSE_PRESSED_DOWN, 100, 5)));
    EXPECT_TRUE(bar->OnEvent(event(EMIE_LMOUSE_PRESSED_DOWN, 479, 0))) << "edges included";
    EXPECT_FALSE(bar->OnEvent(event(EMIE_LMOUSE_PRESSED_DOWN, 100, 200)));
    EXPECT_FALSE(bar->OnEvent(event(EMIE_LMOUSE_LEFT_UP, 100, 5)));
    EXPECT_FALSE(bar->OnEvent(event(EMIE_MOUSE_MOVED, 100, 5)));
    // A disabled bar lets through the same press that it kept above.
    bar->setEnabled(false);
    EXPECT_FALSE(bar->OnEvent(event(EMIE_LMOUSE_PRESSED_DOWN, 100, 5)));
}

TEST_F(ToolBar, DrawsTheSkinsToolBarThenItsButtons)
{
    IGUIToolBar* bar = env->addToolBar();
    IGUISkin* skin = env->getSkin();
    const recti r = bar->getAbsolutePosition();
    EXPECT_EQ(drawn(bar), calls([&] { skin->draw3DToolBar(bar, r, &r); }));
    // Without a skin there is nothing to draw with, and the bar makes no driver calls.
    env->setSkin(nullptr);
    EXPECT_TRUE(drawn(bar).empty());
}

} // namespace
