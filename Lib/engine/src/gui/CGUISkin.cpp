/*
 * Keeps the colours, sizes, texts, icons and fonts of the GUI and paints panes, title bars and
 * tabs with them. The constructor fills the tables by skin type; setters or deserializeAttributes
 * replace entries later, and the drawing methods read the current values on each call. Pane
 * drawing ends in fill or gradient, which hand rectangles to the video driver, while icons go
 * through the sprite bank. Bevels come from overlapping rectangles or thin strips, so the order of
 * the calls decides which edge stays visible. Without a driver the pane methods paint nothing.
 */
#include "CGUISkin.h"

#include "GUICoordinates.h"
#include "IAttributes.h"
#include "IGUIFont.h"
#include "IGUISpriteBank.h"
#include "IVideoDriver.h"

namespace zoz {
namespace gui {

const c8* const GUISkinTypeNames[] = {"windowsClassic", "windowsMetallic", "burning", "unknown", nullptr};

// The position of a name is the enum value it stands for: serializeAttributes pairs entry i with
// Colors[i]. The names are also the attribute keys, so renaming or moving one changes how saved
// skins load. The tables of sizes, texts and icons below work the same way.
const c8* const GUISkinColorNames[] = {
    "3DDarkShadow",   "3DShadow",     "3DFace",   "3DHighlight",  "3DLight",       "ActiveBorder", "ActiveCaption",
    "AppWorkspace",   "ButtonText",   "GrayText", "Highlight",    "HighlightText", "InactiveBorder",
    "InactiveCaption", "ToolTip",     "ToolTipBackground", "ScrollBar", "Window",  "WindowSymbol", "Icon",
    "IconHighlight",  nullptr};

const c8* const GUISkinSizeNames[] = {"ScrollBarSize",    "MenuHeight",  "WindowButtonWidth", "CheckBoxWidth",
                                      "MessageBoxWidth",  "MessageBoxHeight", "ButtonWidth",   "ButtonHeight",
                                      "TextDistanceX",    "TextDistanceY", nullptr};

const c8* const GUISkinTextNames[] = {"MessageBoxOkay",   "MessageBoxCancel",     "MessageBoxYes",
                                      "MessageBoxNo",     "WindowButtonClose",    "WindowButtonMaximize",
                                      "WindowButtonMinimize", "WindowButtonRestore", nullptr};

const c8* const GUISkinIconNames[] = {
    "windowMaximize", "windowRestore",  "windowClose",    "windowMinimize", "windowResize",
    "cursorUp",       "cursorDown",     "cursorLeft",     "cursorRight",    "menuMore",
    "checkBoxChecked", "dropDown",      "smallCursorUp",  "smallCursorDown", "radioButtonChecked",
    "moreLeft",       "moreRight",      "moreUp",         "moreDown",       "expand",
    "collapse",       "file",           "directory",      nullptr};

namespace {

// One entry for each colour in enum order, shared by the classic and metallic skins. An entry left
// out at the end would compile and silently become 0, so a new colour needs a value in both
// tables.
const u32 ClassicColors[EGDC_COUNT] = {
    0x65323232, 0x65828282, 0x65D2D2D2, 0x65FFFFFF, 0x65D2D2D2, 0x65100E73, 0xC8FFFFFF,
    0x65646464, 0xF00A0A0A, 0xF0828282, 0x6508246B, 0xF0FFFFFF, 0x65A5A5A5, 0x65D2D2D2,
    0xC8000000, 0xC8FFFFE1, 0x65E6E6E6, 0x65FFFFFF, 0xC80A0A0A, 0xC8FFFFFF, 0xC808246B};
const u32 BurningColors[EGDC_COUNT] = {
    0x60767982, 0x50E4E8F1, 0xC0CBD2D9, 0x40C7CCDC, 0x802E313A, 0x80404040, 0xF0D0D0D0,
    0xC0646464, 0xD0161616, 0x3C141414, 0x6C606060, 0xD0E0E0E0, 0xF0A5A5A5, 0xF0D2D2D2,
    0xF00F2033, 0xC0CBD2D9, 0xF0E0E0E0, 0xF0F0F0F0, 0xD0161616, 0xD0161616, 0xD0606060};
const s32 ClassicSizes[EGDS_COUNT] = {14, 30, 15, 18, 500, 200, 80, 30, 2, 0};
const s32 BurningSizes[EGDS_COUNT] = {14, 48, 15, 18, 500, 200, 80, 30, 3, 2};
const wchar_t* const DefaultTexts[EGDT_COUNT] = {L"OK",    L"Cancel",   L"Yes",      L"No",
                                                 L"Close", L"Maximize", L"Minimize", L"Restore"};
// Sprite numbers in the sprite bank, in the order of GUISkinIconNames. They cannot be computed
// from the enum: windowResize has 242 in the midst of lower numbers, and cursorRight and menuMore
// share 232.
const u32 DefaultIcons[EGDI_COUNT] = {225, 226, 227, 228, 242, 229, 230, 231, 232, 232, 233, 234,
                                      235, 236, 237, 238, 239, 240, 241, 243, 244, 245, 246};

const video::SColor White(255, 255, 255, 255);
const video::SColor OpaqueBlack(255, 0, 0, 0);

} // namespace

// Every type other than classic and metallic takes the burning tables, while metallic differs from
// classic by UseGradient and Type alone. The driver is stored without a grab() and the destructor
// does not drop it, so it must outlive the skin's drawing. Fonts and sprite bank start empty.
CGUISkin::CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver)
    : SpriteBank(nullptr), Driver(driver), UseGradient(type == EGST_WINDOWS_METALLIC || type == EGST_BURNING_SKIN),
      Type(type)
{
    const bool classic = type == EGST_WINDOWS_CLASSIC || type == EGST_WINDOWS_METALLIC;
    for (u32 i = 0; i < EGDC_COUNT; ++i)
        Colors[i] = video::SColor(classic ? ClassicColors[i] : BurningColors[i]);
    for (u32 i = 0; i < EGDS_COUNT; ++i)
        Sizes[i] = classic ? ClassicSizes[i] : BurningSizes[i];
    for (u32 i = 0; i < EGDT_COUNT; ++i)
        Texts[i] = DefaultTexts[i];
    for (u32 i = 0; i < EGDI_COUNT; ++i)
        Icons[i] = DefaultIcons[i];
    for (u32 i = 0; i < EGDF_COUNT; ++i)
        Fonts[i] = nullptr;
}

// Gives back the references that setFont and setSpriteBank took.
CGUISkin::~CGUISkin()
{
    for (u32 i = 0; i < EGDF_COUNT; ++i)
        if (Fonts[i])
            Fonts[i]->drop();
    if (SpriteBank)
        SpriteBank->drop();
}

video::SColor CGUISkin::getColor(EGUI_DEFAULT_COLOR color) const
{
    // An index outside the table answers transparent black.
    if ((u32)color < EGDC_COUNT)
        return Colors[color];
    return video::SColor();
}

void CGUISkin::setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor)
{
    if ((u32)which < EGDC_COUNT)
        Colors[which] = newColor;
}

// The cast to u32 turns a negative value into a very large one, so a single comparison rejects
// both ends of the range. The other accessors test their index in the same way.
s32 CGUISkin::getSize(EGUI_DEFAULT_SIZE size) const
{
    return (u32)size < EGDS_COUNT ? Sizes[size] : 0;
}

void CGUISkin::setSize(EGUI_DEFAULT_SIZE which, s32 size)
{
    if ((u32)which < EGDS_COUNT)
        Sizes[which] = size;
}

// An index outside the table answers the first text, so the result is never null. The pointer
// leads into the skin's own string and holds only until that text is set again.
const wchar_t* CGUISkin::getDefaultText(EGUI_DEFAULT_TEXT text) const
{
    return (u32)text < EGDT_COUNT ? Texts[text].c_str() : Texts[0].c_str();
}

void CGUISkin::setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* newText)
{
    if ((u32)which < EGDT_COUNT)
        Texts[which] = newText ? newText : L"";
}

// A font that is not set, or an index out of range, falls back to the default font. That one may
// be null too, so callers have to test the result.
IGUIFont* CGUISkin::getFont(EGUI_DEFAULT_FONT which) const
{
    if ((u32)which < EGDF_COUNT && Fonts[which])
        return Fonts[which];
    return Fonts[EGDF_DEFAULT];
}

// The new font is grabbed before the old one is dropped. Setting the same font again could
// otherwise free it, if the skin held the last reference. A null font empties the slot.
void CGUISkin::setFont(IGUIFont* font, EGUI_DEFAULT_FONT which)
{
    if ((u32)which >= EGDF_COUNT)
        return;
    if (font)
        font->grab();
    if (Fonts[which])
        Fonts[which]->drop();
    Fonts[which] = font;
}

// Grabs before it drops for the same reason as setFont. A null bank is allowed and makes drawIcon
// paint nothing.
void CGUISkin::setSpriteBank(IGUISpriteBank* bank)
{
    if (bank)
        bank->grab();
    if (SpriteBank)
        SpriteBank->drop();
    SpriteBank = bank;
}

u32 CGUISkin::getIcon(EGUI_DEFAULT_ICON icon) const
{
    return (u32)icon < EGDI_COUNT ? Icons[icon] : 0;
}

void CGUISkin::setIcon(EGUI_DEFAULT_ICON icon, u32 index)
{
    if ((u32)icon < EGDI_COUNT)
        Icons[icon] = index;
}

// Does not test Driver, and neither do gradient and face: each caller must have done so.
void CGUISkin::fill(video::SColor c, const core::rect<s32>& r, const core::rect<s32>* clip)
{
    Driver->draw2DRectangle(c, r, clip);
}

// Passing the colours as a, a, b, b makes a run from top to bottom; a, b, a, b makes one from left
// to right.
void CGUISkin::gradient(const core::rect<s32>& r, video::SColor lu, video::SColor ru, video::SColor ld,
                        video::SColor rd, const core::rect<s32>* clip)
{
    // The driver takes the corners as left-up, left-down, right-up, right-down.
    Driver->draw2DRectangle(r, lu, ld, ru, rd, clip);
}

void CGUISkin::face(const core::rect<s32>& r, const core::rect<s32>* clip)
{
    const video::SColor f = getColor(EGDC_3D_FACE);
    if (!UseGradient) {
        fill(f, r, clip);
        return;
    }
    const video::SColor g = f.getInterpolated(getColor(EGDC_3D_DARK_SHADOW), 0.4f);
    gradient(r, f, f, g, g, clip);
}

// Each rectangle leaves a strip of the one before. For r from (0, 0) to (10, 10), column and row 9
// stay dark shadow, column and row 0 highlight, column and row 8 shadow, and the face fills 1 to
// 7.
void CGUISkin::draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y, x1 = r.LowerRightCorner.X,
              y1 = r.LowerRightCorner.Y;
    if (Type == EGST_BURNING_SKIN) {
        // The burning skin uses the sunken frame, grown by one pixel on each side: a button from
        // 10 to 20 is painted from 9 to 21, outside its own rectangle.
        draw3DSunkenPane(element, getColor(EGDC_WINDOW).getInterpolated(White, 0.9f), false, true,
                         core::rect<s32>(x0 - 1, y0 - 1, x1 + 1, y1 + 1), clip);
        return;
    }
    fill(getColor(EGDC_3D_DARK_SHADOW), r, clip);
    fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y0, x1 - 1, y1 - 1), clip);
    fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x0 + 1, y0 + 1, x1 - 1, y1 - 1), clip);
    face(core::rect<s32>(x0 + 1, y0 + 1, x1 - 2, y1 - 2), clip);
}

// Swaps the outer colours of the standard pane, so the dark edge lies at the top left. The face
// starts at x0 + 2 instead of x0 + 1, which shifts it down and right by a pixel and makes the
// button look pushed in.
void CGUISkin::draw3DButtonPanePressed(IGUIElement*, const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y, x1 = r.LowerRightCorner.X,
              y1 = r.LowerRightCorner.Y;
    fill(getColor(EGDC_3D_HIGH_LIGHT), r, clip);
    fill(getColor(EGDC_3D_DARK_SHADOW), core::rect<s32>(x0, y0, x1 - 1, y1 - 1), clip);
    fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x0 + 1, y0 + 1, x1 - 1, y1 - 1), clip);
    face(core::rect<s32>(x0 + 2, y0 + 2, x1 - 1, y1 - 1), clip);
}

// A flat pane has a frame of one pixel, drawn after the background because that covers all of r.
// The deep one nests its fills: for r from (0, 0) to (10, 10), shadow stays on column and row 0,
// dark shadow on 1, light on 8, and bgcolor fills 2 to 7.
void CGUISkin::draw3DSunkenPane(IGUIElement*, video::SColor bgcolor, bool flat, bool fillBackGround,
                                const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y, x1 = r.LowerRightCorner.X,
              y1 = r.LowerRightCorner.Y;
    if (flat) {
        if (fillBackGround)
            fill(bgcolor, r, clip);
        fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x0, y0, x1, y0 + 1), clip);
        fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x0, y0, x0 + 1, y1), clip);
        fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x1 - 1, y0, x1, y1), clip);
        fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y1 - 1, x1, y1), clip);
        return;
    }
    if (fillBackGround)
        fill(getColor(EGDC_3D_HIGH_LIGHT), r, clip);
    fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x0, y0, x1 - 1, y1 - 1), clip);
    fill(getColor(EGDC_3D_LIGHT), core::rect<s32>(x0 + 1, y0 + 1, x1 - 1, y1 - 1), clip);
    fill(getColor(EGDC_3D_DARK_SHADOW), core::rect<s32>(x0 + 1, y0 + 1, x1 - 2, y1 - 2), clip);
    fill(bgcolor, core::rect<s32>(x0 + 2, y0 + 2, x1 - 2, y1 - 2), clip);
}

// Returns the title bar's rectangle even when drawTitleBar is false, so the caller can place
// things in it; without a driver it returns r unchanged. With a button width of 15, a window at
// (0, 0) to (200, 100) gets a title from (2, 2) to (198, 19), 17 pixels high.
core::rect<s32> CGUISkin::draw3DWindowBackground(IGUIElement*, bool drawTitleBar, video::SColor t,
                                                 const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return r;
    const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y, x1 = r.LowerRightCorner.X,
              y1 = r.LowerRightCorner.Y;
    fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y0, x1, y0 + 1), clip);
    fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y0, x0 + 1, y1), clip);
    fill(getColor(EGDC_3D_DARK_SHADOW), core::rect<s32>(x1 - 1, y0, x1, y1), clip);
    fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x1 - 2, y0 + 1, x1 - 1, y1 - 1), clip);
    fill(getColor(EGDC_3D_DARK_SHADOW), core::rect<s32>(x0, y1 - 1, x1, y1), clip);
    fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x0 + 1, y1 - 2, x1 - 1, y1 - 1), clip);

    // One pixel is left free at the top and left for the highlight, two at the bottom and right
    // for the two shadow lines.
    const core::rect<s32> f(x0 + 1, y0 + 1, x1 - 2, y1 - 2);
    if (!UseGradient) {
        fill(getColor(EGDC_3D_FACE), f, clip);
    } else if (Type == EGST_BURNING_SKIN) {
        const video::SColor w1 = getColor(EGDC_WINDOW).getInterpolated(White, 0.9f);
        const video::SColor w2 = getColor(EGDC_WINDOW).getInterpolated(White, 0.8f);
        gradient(f, w1, w1, w2, w2, clip);
    } else {
        const video::SColor face = getColor(EGDC_3D_FACE);
        // Only the lower right corner gets the shadow colour, so the face darkens diagonally.
        gradient(f, face, face, face, getColor(EGDC_3D_SHADOW), clip);
    }

    const core::rect<s32> title(x0 + 2, y0 + 2, x1 - 2, y0 + 4 + getSize(EGDS_WINDOW_BUTTON_WIDTH));
    if (drawTitleBar) {
        if (Type == EGST_BURNING_SKIN) {
            const video::SColor u = t.getInterpolated(White, 0.8f);
            gradient(title, t, t, u, u, clip);
        } else {
            // This run from left to right does not depend on UseGradient: the classic skin's title
            // bar has it as well.
            const video::SColor u = t.getInterpolated(OpaqueBlack, 0.2f);
            gradient(title, t, u, t, u, clip);
        }
    }
    return title;
}

void CGUISkin::draw3DMenuPane(IGUIElement* element, const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y, x1 = r.LowerRightCorner.X,
              y1 = r.LowerRightCorner.Y;
    if (Type == EGST_BURNING_SKIN) {
        // The pane is raised by 3 pixels, and draw3DButtonPaneStandard adds one more on each side:
        // a menu from y 20 to 60 is painted from 16 to 61.
        draw3DButtonPaneStandard(element, core::rect<s32>(x0, y0 - 3, x1, y1), clip);
        return;
    }
    fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y0, x1, y0 + 1), clip);
    fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y0, x0 + 1, y1), clip);
    fill(getColor(EGDC_3D_DARK_SHADOW), core::rect<s32>(x1 - 1, y0, x1, y1), clip);
    fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x1 - 2, y0 + 1, x1 - 1, y1 - 1), clip);
    fill(getColor(EGDC_3D_DARK_SHADOW), core::rect<s32>(x0, y1 - 1, x1, y1), clip);
    fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x0 + 1, y1 - 2, x1 - 1, y1 - 1), clip);
    const core::rect<s32> f(x0 + 1, y0 + 1, x1 - 2, y1 - 2);
    if (!UseGradient)
        fill(getColor(EGDC_3D_FACE), f, clip);
    else
        gradient(f, getColor(EGDC_3D_FACE), getColor(EGDC_3D_FACE), getColor(EGDC_3D_SHADOW),
                 getColor(EGDC_3D_SHADOW), clip);
}

void CGUISkin::draw3DToolBar(IGUIElement*, const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y, x1 = r.LowerRightCorner.X,
              y1 = r.LowerRightCorner.Y;
    fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x0, y1 - 1, x1, y1), clip);
    if (!UseGradient) {
        fill(getColor(EGDC_3D_FACE), core::rect<s32>(x0, y0, x1, y1 - 1), clip);
    } else if (Type == EGST_BURNING_SKIN) {
        video::SColor a = getColor(EGDC_3D_FACE);
        video::SColor b = getColor(EGDC_3D_SHADOW);
        // Makes the bar nearly opaque by setting the upper four bits of alpha and keeping the
        // lower four: 0x64 becomes 0xF4. Only these local copies change, not the colour table.
        a.setAlpha(a.getAlpha() | 0xF0);
        b.setAlpha(b.getAlpha() | 0xF0);
        gradient(r, a, b, a, b, clip);
    } else {
        gradient(core::rect<s32>(x0, y0, x1, y1 - 1), getColor(EGDC_3D_FACE), getColor(EGDC_3D_FACE),
                 getColor(EGDC_3D_SHADOW), getColor(EGDC_3D_SHADOW), clip);
    }
}

// The flag for the active tab is ignored. With EGUIA_UPPERLEFT the tab has no line along its
// bottom, so it runs into the body below. With any other alignment it is open at the top instead,
// and its face starts one pixel above r to meet the body there.
void CGUISkin::draw3DTabButton(IGUIElement*, bool, const core::rect<s32>& r, const core::rect<s32>* clip,
                               EGUI_ALIGNMENT alignment)
{
    if (!Driver)
        return;
    const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y, x1 = r.LowerRightCorner.X,
              y1 = r.LowerRightCorner.Y;
    if (alignment == EGUIA_UPPERLEFT) {
        fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0 + 1, y0, x1 - 2, y0 + 1), clip);
        fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y0 + 1, x0 + 1, y1), clip);
        fill(getColor(EGDC_3D_FACE), core::rect<s32>(x0 + 1, y0 + 1, x1 - 2, y1), clip);
        fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x1 - 2, y0 + 1, x1 - 1, y1), clip);
        fill(getColor(EGDC_3D_DARK_SHADOW), core::rect<s32>(x1 - 1, y0 + 2, x1, y1), clip);
    } else {
        fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0 + 1, y1 - 1, x1 - 2, y1), clip);
        fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y0, x0 + 1, y1 - 1), clip);
        fill(getColor(EGDC_3D_FACE), core::rect<s32>(x0 + 1, y0 - 1, x1 - 2, y1 - 1), clip);
        fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x1 - 2, y0 - 1, x1 - 1, y1 - 1), clip);
        fill(getColor(EGDC_3D_DARK_SHADOW), core::rect<s32>(x1 - 1, y0 - 1, x1, y1 - 2), clip);
    }
}

// r covers tabs and body together, and the strip of h + 2 pixels for the tabs is left unpainted.
// With an h of -1 and a button height of 30, a control from y 0 to 100 gets its body from 32 down
// for EGUIA_UPPERLEFT, and otherwise down to 68.
void CGUISkin::draw3DTabBody(IGUIElement*, bool border, bool background, const core::rect<s32>& r,
                             const core::rect<s32>* clip, s32 h, EGUI_ALIGNMENT alignment)
{
    if (!Driver)
        return;
    if (h == -1)
        h = getSize(EGDS_BUTTON_HEIGHT);
    const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y, x1 = r.LowerRightCorner.X,
              y1 = r.LowerRightCorner.Y;
    const bool above = alignment == EGUIA_UPPERLEFT;
    if (border) {
        if (above) {
            fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y0 + 2 + h, x0 + 1, y1), clip);
            fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x1 - 1, y0 + 2 + h, x1, y1), clip);
            fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x0, y1 - 1, x1, y1), clip);
        } else {
            fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y0, x0 + 1, y1 - 2 - h), clip);
            fill(getColor(EGDC_3D_SHADOW), core::rect<s32>(x1 - 1, y0, x1, y1 - 2 - h), clip);
            fill(getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(x0, y0, x1, y0 + 1), clip);
        }
    }
    if (background) {
        const core::rect<s32> f = above ? core::rect<s32>(x0 + 1, y0 + 2 + h, x1 - 1, y1 - 1)
                                        : core::rect<s32>(x0 + 1, y0 - 1, x1 - 1, y1 - 2 - h);
        if (!UseGradient)
            fill(getColor(EGDC_3D_FACE), f, clip);
        else
            gradient(f, getColor(EGDC_3D_FACE), getColor(EGDC_3D_FACE), getColor(EGDC_3D_SHADOW),
                     getColor(EGDC_3D_SHADOW), clip);
    }
}

void CGUISkin::drawIcon(IGUIElement*, EGUI_DEFAULT_ICON icon, const core::position2d<s32> position, u32 starttime,
                        u32 currenttime, bool loop, const core::rect<s32>* clip)
{
    if (!SpriteBank)
        return;
    // An icon index outside the table draws nothing.
    if ((u32)icon >= EGDI_COUNT)
        return;
    // The colour is fixed, so icons drawn here do not follow the skin's colour table.
    SpriteBank->draw2DSprite(Icons[icon], position, clip, OpaqueBlack, starttime, currenttime, loop, true);
}

void CGUISkin::draw2DRectangle(IGUIElement*, const video::SColor& color, const core::rect<s32>& pos,
                               const core::rect<s32>* clip)
{
    if (Driver)
        fill(color, pos, clip);
}

// Fonts, sprite bank and skin type are not written, so whoever restores a skin has to set them
// separately.
void CGUISkin::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    for (u32 i = 0; i < EGDC_COUNT; ++i)
        out->addColor(GUISkinColorNames[i], Colors[i], false);
    for (u32 i = 0; i < EGDS_COUNT; ++i)
        out->addInt(GUISkinSizeNames[i], Sizes[i], false);
    for (u32 i = 0; i < EGDT_COUNT; ++i)
        out->addString(GUISkinTextNames[i], Texts[i].c_str(), false);
    for (u32 i = 0; i < EGDI_COUNT; ++i)
        out->addInt(GUISkinIconNames[i], (s32)Icons[i], false);
}

// Every entry is replaced without a test for its attribute, so the input should be a full set as
// serializeAttributes writes it. Type and UseGradient stay as constructed: a burning skin that
// loads classic colours still takes the burning branches when it draws.
void CGUISkin::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    for (u32 i = 0; i < EGDC_COUNT; ++i)
        Colors[i] = in->getAttributeAsColor(GUISkinColorNames[i]);
    // Sizes are clamped because they enter coordinate sums, such as the title bar's height.
    for (u32 i = 0; i < EGDS_COUNT; ++i)
        Sizes[i] = clampGUICoordinate(in->getAttributeAsInt(GUISkinSizeNames[i]));
    for (u32 i = 0; i < EGDT_COUNT; ++i)
        Texts[i] = in->getAttributeAsStringW(GUISkinTextNames[i]);
    // Reverses the cast made when writing, so an index above the s32 range survives the round
    // trip.
    for (u32 i = 0; i < EGDI_COUNT; ++i)
        Icons[i] = (u32)in->getAttributeAsInt(GUISkinIconNames[i]);
}

} // namespace gui
} // namespace zoz
