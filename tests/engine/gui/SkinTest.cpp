/*
 * Checks CGUISkin in two ways: by the rectangles and images it sends to a RecordingDriver, and by
 * the colours, sizes, texts, icons and fonts it returns, saves and loads. The drawing tests mostly
 * go through the fixture's calls(), which runs one draw function on a fresh skin and returns the
 * log. Logs are compared in order because panes are built by overpainting: a later, smaller
 * rectangle leaves a strip of the earlier one visible as a border.
 */
#include <vector>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIEnvironment.h"
#include "CGUISkin.h"
#include "IGUIFont.h"
#include "IGUISpriteBank.h"
#include "RecordingDriver.h"

using namespace zoz;
using namespace zoz::gui;
using core::recti;
using guitest::DrawCall;
using guitest::rectCall;
using guitest::RecordingDriver;

namespace {

// Takes the colours row by row, as DrawCall stores them, and not column by column as
// draw2DRectangle does. It starts from a one-colour record and replaces the other three corners.
DrawCall grad(const recti& r, u32 lu, u32 ru, u32 ld, u32 rd, const recti* clip)
{
    DrawCall c = rectCall(lu, r, clip);
    c.colors[1] = ru;
    c.colors[2] = ld;
    c.colors[3] = rd;
    return c;
}

// Default colours of the classic and metallic skins.
const u32 DarkShadow = 0x65323232, Shadow = 0x65828282, Face = 0x65D2D2D2, Highlight = 0x65FFFFFF,
          Light = 0x65D2D2D2;

// Each test gets its own driver and thus an empty log. Skins are made inside the tests and must be
// dropped there.
class Skin : public ::testing::Test {
protected:
    void SetUp() override { driver = new RecordingDriver(); }
    void TearDown() override { driver->drop(); }

    // The draw function is a plain pointer, so the lambdas passed in cannot capture anything and
    // repeat their rectangles as literals. The log is cleared after the skin is built, so it holds
    // only what the draw function caused, and it is returned by value.
    std::vector<DrawCall> calls(EGUI_SKIN_TYPE type, void (*draw)(IGUISkin*, const recti*))
    {
        CGUISkin* skin = new CGUISkin(type, driver);
        driver->Calls.clear();
        draw(skin, &clip);
        skin->drop();
        return driver->Calls;
    }

    RecordingDriver* driver = nullptr;
    // Handed to each draw to check that the skin passes it on. The driver only records the clip
    // and does not cut anything by it.
    const recti clip = recti(0, 0, 400, 300);
};

} // namespace

TEST_F(Skin, ButtonPanes)
{
    const recti r(10, 20, 60, 40);
    auto standard = [](IGUISkin* s, const recti* c) { s->draw3DButtonPaneStandard(nullptr, recti(10, 20, 60, 40), c); };
    auto pressed = [](IGUISkin* s, const recti* c) { s->draw3DButtonPanePressed(nullptr, recti(10, 20, 60, 40), c); };
    // Each channel keeps 0.4 of the face: 0xD2 * 0.4 + 0x32 * 0.6 = 84 + 30 = 114 = 0x72. Both
    // alphas are 0x65, so that stays.
    const u32 darkFace = 0x65727272; // mix(3DFace, 3DDarkShadow, 0.4)

    // The highlight ends at (59, 39), which leaves the dark shadow as a one-pixel line on the
    // right and bottom; shadow and face then go further in by the same scheme.
    EXPECT_EQ(calls(EGST_WINDOWS_CLASSIC, standard),
              (std::vector<DrawCall>{rectCall(DarkShadow, r, &clip), rectCall(Highlight, recti(10, 20, 59, 39), &clip),
                                     rectCall(Shadow, recti(11, 21, 59, 39), &clip),
                                     rectCall(Face, recti(11, 21, 58, 38), &clip)}));
    EXPECT_EQ(calls(EGST_WINDOWS_METALLIC, standard),
              (std::vector<DrawCall>{rectCall(DarkShadow, r, &clip), rectCall(Highlight, recti(10, 20, 59, 39), &clip),
                                     rectCall(Shadow, recti(11, 21, 59, 39), &clip),
                                     grad(recti(11, 21, 58, 38), Face, Face, darkFace, darkFace, &clip)}));
    // Pressed swaps highlight and dark shadow, and the face keeps its 47 x 17 size but sits one
    // pixel further right and down, from (11, 21) to (12, 22).
    EXPECT_EQ(calls(EGST_WINDOWS_METALLIC, pressed),
              (std::vector<DrawCall>{rectCall(Highlight, r, &clip), rectCall(DarkShadow, recti(10, 20, 59, 39), &clip),
                                     rectCall(Shadow, recti(11, 21, 59, 39), &clip),
                                     grad(recti(12, 22, 59, 39), Face, Face, darkFace, darkFace, &clip)}));

    // The burning skin draws a deep sunken pane one pixel larger, filled
    // with "Window" mixed 10 % towards white.
    const std::vector<DrawCall> burning = calls(EGST_BURNING_SKIN, standard);
    // A hard assert, because the checks below index into the log.
    ASSERT_EQ(burning.size(), 5u);
    EXPECT_EQ(burning[0].dest, recti(9, 19, 61, 41));
    EXPECT_EQ(burning[4], rectCall(0xf1f1f1f1, recti(11, 21, 59, 39), &clip));
}

TEST_F(Skin, SunkenPanesAndWindowBackground)
{
    const recti r(0, 0, 20, 10);
    // Flat: the fill comes first, then four one-pixel edges in the order top, left, right, bottom.
    // The shadow lies on the top and left, which makes the pane look sunken.
    EXPECT_EQ(calls(EGST_WINDOWS_CLASSIC,
                    [](IGUISkin* s, const recti* c) {
                        s->draw3DSunkenPane(nullptr, video::SColor(0xff112233), true, true, recti(0, 0, 20, 10), c);
                    }),
              (std::vector<DrawCall>{rectCall(0xff112233, r, &clip), rectCall(Shadow, recti(0, 0, 20, 1), &clip),
                                     rectCall(Shadow, recti(0, 0, 1, 10), &clip),
                                     rectCall(Highlight, recti(19, 0, 20, 10), &clip),
                                     rectCall(Highlight, recti(0, 9, 20, 10), &clip)}));
    // With both flags false there are no separate edges but four nested rectangles, and the
    // background colour is still painted, as the innermost one.
    EXPECT_EQ(calls(EGST_WINDOWS_CLASSIC,
                    [](IGUISkin* s, const recti* c) {
                        s->draw3DSunkenPane(nullptr, video::SColor(0xff112233), false, false, recti(0, 0, 20, 10), c);
                    }),
              (std::vector<DrawCall>{rectCall(Shadow, recti(0, 0, 19, 9), &clip),
                                     rectCall(Light, recti(1, 1, 19, 9), &clip),
                                     rectCall(DarkShadow, recti(1, 1, 18, 8), &clip),
                                     rectCall(0xff112233, recti(2, 2, 18, 8), &clip)}));

    CGUISkin* skin = new CGUISkin(EGST_WINDOWS_METALLIC, driver);
    driver->Calls.clear();
    const recti title = skin->draw3DWindowBackground(nullptr, true, video::SColor(0xff0000ff), recti(0, 0, 100, 80));
    // The title rectangle is 17 pixels high, 2 + 15, and keeps 2 pixels free at the left, top and
    // right of the window.
    EXPECT_EQ(title, recti(2, 2, 98, 19)) << "2 + WindowButtonWidth high";
    ASSERT_EQ(driver->Calls.size(), 8u);
    // Only the lower-right corner takes the shadow colour, so the body darkens diagonally. The
    // clip is null because none was passed to the skin.
    EXPECT_EQ(driver->Calls[6], grad(recti(1, 1, 98, 78), Face, Face, Face, Shadow, nullptr));
    // mix(t, black, 0.2) keeps a fifth of t on the right.
    EXPECT_EQ(driver->Calls[7], grad(title, 0xff0000ff, 0xff000033, 0xff0000ff, 0xff000033, nullptr));
    driver->Calls.clear();
    // Without a title bar the same rectangle is returned; just the last draw, the title gradient,
    // is left out.
    EXPECT_EQ(skin->draw3DWindowBackground(nullptr, false, video::SColor(0), recti(0, 0, 100, 80)), title);
    EXPECT_EQ(driver->Calls.size(), 7u);
    skin->drop();

    // With no driver the background call hands back the rectangle it was given, without insets,
    // and the pane call only has to return.
    CGUISkin* blind = new CGUISkin(EGST_WINDOWS_METALLIC, nullptr);
    EXPECT_EQ(blind->draw3DWindowBackground(nullptr, true, video::SColor(0), recti(1, 2, 3, 4)), recti(1, 2, 3, 4));
    blind->draw3DButtonPaneStandard(nullptr, recti(0, 0, 5, 5));
    blind->drop();
}

TEST_F(Skin, TabBodyUsesTheButtonHeightForMinusOne)
{
    // Given -1, the skin chooses the tab height itself. The side lines and the fill then start at
    // y = 32, and the strip above is left for the tabs.
    EXPECT_EQ(calls(EGST_WINDOWS_CLASSIC,
                    [](IGUISkin* s, const recti* c) {
                        s->draw3DTabBody(nullptr, true, true, recti(0, 0, 100, 100), c, -1, EGUIA_UPPERLEFT);
                    }),
              (std::vector<DrawCall>{rectCall(Highlight, recti(0, 32, 1, 100), &clip),
                                     rectCall(Shadow, recti(99, 32, 100, 100), &clip),
                                     rectCall(Shadow, recti(0, 99, 100, 100), &clip),
                                     rectCall(Face, recti(1, 32, 99, 99), &clip)}));
    // Index 2 is the face fill. It starts at y = -1, one pixel above the button's own rectangle.
    EXPECT_EQ(calls(EGST_WINDOWS_CLASSIC,
                    [](IGUISkin* s, const recti* c) {
                        s->draw3DTabButton(nullptr, true, recti(0, 0, 30, 20), c, EGUIA_LOWERRIGHT);
                    })[2],
              rectCall(Face, recti(1, -1, 28, 19), &clip));
}

TEST_F(Skin, ValuesSlotsAndLooks)
{
    CGUISkin* skin = new CGUISkin(EGST_WINDOWS_METALLIC, driver);
    EXPECT_EQ(skin->getType(), EGST_WINDOWS_METALLIC);
    EXPECT_EQ(skin->getColor(EGDC_WINDOW).toARGB(), 0x65FFFFFFu);
    EXPECT_EQ(skin->getSize(EGDS_MENU_HEIGHT), 30);
    // The ten sizes use 0 to 9, so 10 is the first value past the table. Unknown sizes and icons
    // answer 0, while an unknown text answers the first slot's text, "OK".
    EXPECT_EQ(skin->getSize((EGUI_DEFAULT_SIZE)10), 0);
    EXPECT_STREQ(skin->getDefaultText((EGUI_DEFAULT_TEXT)12), L"OK");
    EXPECT_STREQ(skin->getDefaultText(EGDT_WINDOW_RESTORE), L"Restore");
    EXPECT_EQ(skin->getIcon(EGDI_WINDOW_RESIZE), 242u);
    EXPECT_EQ(skin->getIcon(EGDI_MENU_MORE), 232u);
    EXPECT_EQ(skin->getIcon((EGUI_DEFAULT_ICON)23), 0u);
    // A null text is stored as an empty one, so the getter still returns a valid string.
    skin->setDefaultText(EGDT_MSG_BOX_NO, nullptr);
    EXPECT_STREQ(skin->getDefaultText(EGDT_MSG_BOX_NO), L"");

    // Fonts: an empty or unknown slot answers slot 0's font.
    CGUIEnvironment* env = new CGUIEnvironment(nullptr, driver, nullptr);
    IGUIFont* font = env->getBuiltInFont();
    ASSERT_NE(font, nullptr);
    // Baseline for the check below: setting the default font adds one reference. Setting null in
    // the unknown slot 7 must neither release that reference nor empty a real slot.
    const s32 references = font->getReferenceCount();
    EXPECT_EQ(skin->getFont(EGDF_MENU), nullptr);
    skin->setFont(font);
    EXPECT_EQ(skin->getFont(EGDF_MENU), font);
    EXPECT_EQ(skin->getFont((EGUI_DEFAULT_FONT)7), font);
    skin->setFont(nullptr, (EGUI_DEFAULT_FONT)7);
    EXPECT_EQ(font->getReferenceCount(), references + 1);

    // Icons are drawn centred in opaque black from the sprite bank.
    IGUISpriteBank* bank = env->addEmptySpriteBank("icons");
    skin->drawIcon(nullptr, EGDI_CURSOR_UP, core::position2di(50, 50));
    EXPECT_TRUE(driver->Calls.empty()) << "no sprite bank yet";
    // An icon is resolved in steps: icon to sprite 0, the sprite's frame to texture 0 and position
    // 0, and the position to the 4 x 6 source rectangle.
    bank->getPositions().push_back(recti(0, 0, 4, 6));
    skin->setSpriteBank(bank);
    skin->setIcon(EGDI_CURSOR_UP, 0);
    guitest::FakeTexture* texture = new guitest::FakeTexture("t", core::dimension2d<s32>(8, 8));
    bank->setTexture(0, texture);
    texture->drop();
    SGUISprite sprite;
    sprite.Frames.push_back(SGUISpriteFrame{0, 0});
    bank->getSprites().push_back(sprite);
    skin->drawIcon(nullptr, EGDI_CURSOR_UP, core::position2di(50, 50));
    ASSERT_EQ(driver->Calls.size(), 1u);
    // Centred on (50, 50), a 4 x 6 image starts at (50 - 2, 50 - 3) = (48, 47).
    EXPECT_EQ(driver->Calls[0], guitest::imageCall(texture, core::position2di(48, 47), recti(0, 0, 4, 6), nullptr,
                                                   0xff000000, true));
    skin->drop();
    env->drop();

    // A type without a look of its own takes the burning values, flat.
    CGUISkin* odd = new CGUISkin(EGST_UNKNOWN, driver);
    EXPECT_EQ(odd->getType(), EGST_UNKNOWN);
    EXPECT_EQ(odd->getSize(EGDS_MENU_HEIGHT), 48);
    driver->Calls.clear();
    odd->draw3DButtonPaneStandard(nullptr, recti(0, 0, 10, 10));
    ASSERT_EQ(driver->Calls.size(), 4u) << "not the burning branch";
    EXPECT_EQ(driver->Calls[3], rectCall(0xC0CBD2D9, recti(1, 1, 8, 8), nullptr));
    odd->drop();
}

TEST_F(Skin, AttributesRoundTrip)
{
    CGUISkin* skin = new CGUISkin(EGST_BURNING_SKIN, driver);
    // One entry of each kind (colour, size, text, icon) is changed, so the round trip does not
    // consist of defaults alone. The text includes a letter outside ASCII.
    skin->setColor(EGDC_ICON, video::SColor(0x12345678));
    skin->setSize(EGDS_TEXT_DISTANCE_Y, 7);
    skin->setDefaultText(EGDT_WINDOW_CLOSE, L"Schlie\u00dfen");
    skin->setIcon(EGDI_FILE, 9);
    io::CAttributes* out = new io::CAttributes();
    skin->serializeAttributes(out);
    // Attributes are written as 21 colours, 10 sizes, 8 texts and 23 icons, 62 in all. The names
    // checked below are the first of the colours, sizes and texts and the last icon.
    ASSERT_EQ(out->getAttributeCount(), 62u);
    EXPECT_STREQ(out->getAttributeName(0), "3DDarkShadow");
    EXPECT_STREQ(out->getAttributeName(21), "ScrollBarSize");
    EXPECT_STREQ(out->getAttributeName(31), "MessageBoxOkay");
    EXPECT_STREQ(out->getAttributeName(61), "directory");

    // Starts from another look, so values that match the burning skin must have been read from the
    // attributes.
    CGUISkin* loaded = new CGUISkin(EGST_WINDOWS_CLASSIC, driver);
    loaded->deserializeAttributes(out);
    io::CAttributes* again = new io::CAttributes();
    loaded->serializeAttributes(again);
    for (s32 i = 0; i < 62; ++i)
        EXPECT_EQ(again->getAttributeAsStringW(i), out->getAttributeAsStringW(i)) << out->getAttributeName(i);

    io::CAttributes* empty = new io::CAttributes();
    // Entries missing from the attributes do not keep their old values: they become zero or empty.
    // Loading a partial set therefore wipes the rest of the skin.
    loaded->deserializeAttributes(empty);
    EXPECT_EQ(loaded->getColor(EGDC_WINDOW).toARGB(), 0u);
    EXPECT_EQ(loaded->getSize(EGDS_BUTTON_HEIGHT), 0);
    EXPECT_EQ(loaded->getIcon(EGDI_FILE), 0u);
    EXPECT_STREQ(loaded->getDefaultText(EGDT_MSG_BOX_OK), L"");
    for (io::CAttributes* a : {out, again, empty})
        a->drop();
    loaded->drop();
    skin->drop();
}

TEST_F(Skin, MenuPaneAndToolBar)
{
    auto menu = [](IGUISkin* s, const recti* c) { s->draw3DMenuPane(nullptr, recti(0, 10, 50, 30), c); };
    auto toolbar = [](IGUISkin* s, const recti* c) { s->draw3DToolBar(nullptr, recti(0, 0, 50, 20), c); };

    const std::vector<DrawCall> metallicMenu = calls(EGST_WINDOWS_METALLIC, menu);
    ASSERT_EQ(metallicMenu.size(), 7u);
    EXPECT_EQ(metallicMenu[0], rectCall(Highlight, recti(0, 10, 50, 11), &clip));
    EXPECT_EQ(metallicMenu[3], rectCall(Shadow, recti(48, 11, 49, 29), &clip));
    EXPECT_EQ(metallicMenu[6], grad(recti(1, 11, 48, 28), Face, Face, Shadow, Shadow, &clip));
    // The burning look draws a standard pane raised by 3 pixels: a sunken
    // pane one pixel larger than that on every side.
    EXPECT_EQ(calls(EGST_BURNING_SKIN, menu)[0].dest, recti(-1, 6, 51, 31));

    // The classic bar is a one-pixel shadow line along the bottom, with the fill ending just above
    // it at y = 19.
    EXPECT_EQ(calls(EGST_WINDOWS_CLASSIC, toolbar),
              (std::vector<DrawCall>{rectCall(Shadow, recti(0, 19, 50, 20), &clip),
                                     rectCall(Face, recti(0, 0, 50, 19), &clip)}));
    EXPECT_EQ(calls(EGST_WINDOWS_METALLIC, toolbar)[1], grad(recti(0, 0, 50, 19), Face, Face, Shadow, Shadow, &clip));
    // The face colour has alpha 0xC0, and 0xC0 | 0xF0 = 0xF0. This gradient runs from left to
    // right over the full height of 20, while the metallic one runs from top to bottom and stops
    // at 19.
    const u32 a = 0xF0CBD2D9, b = 0xF0E4E8F1; // burning face and shadow, alpha ORed with 0xF0
    EXPECT_EQ(calls(EGST_BURNING_SKIN, toolbar)[1], grad(recti(0, 0, 50, 20), a, b, a, b, &clip));
}
