/*
 * Draws a label, on one line or wrapped at words, with an optional border, background, font and
 * colour of its own. breakText splits Text into BrokenText, and both draw and the size queries
 * read those stored lines when wrapping is on. The setters for text, font and wrapping call
 * breakText themselves, as does a position update. A font changed in the skin is caught in draw,
 * by comparing it with LastBreakFont.
 */
#include "CGUIStaticText.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IVideoDriver.h"

namespace zoz {
namespace gui {

namespace {

s32 widthOf(IGUIFont* font, const core::stringw& text)
{
    return font->getDimension(text.c_str()).Width;
}

/// The height of one line without tracking.
s32 lineHeight(IGUIFont* font)
{
    // Uses the height of one capital A for every line, so rows are evenly spaced whatever
    // characters they hold.
    return font->getDimension(L"A").Height + font->getKerningHeight();
}

} // namespace

CGUIStaticText::CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
                               s32 id, const core::rect<s32>& rectangle, bool background)
    : IGUIStaticText(environment, parent, id, rectangle), OverrideFont(nullptr), Border(border),
      HAlign(EGUIA_UPPERLEFT), VAlign(EGUIA_UPPERLEFT), OverrideColorEnabled(false), WordWrap(false),
      Background(background), OverrideColor(101, 255, 255, 255), BGColor(101, 210, 210, 210),
      LastBreakFont(nullptr)
{
    BrokenText.set_granularity(1);
    IGUIElement::setText(text);
    if (Environment && Environment->getSkin())
        BGColor = Environment->getSkin()->getColor(EGDC_3D_FACE);
}

CGUIStaticText::~CGUIStaticText()
{
    if (OverrideFont)
        OverrideFont->drop();
}

// The override font wins, then the skin's default; the result is null when there is neither, and
// callers must test for that.
IGUIFont* CGUIStaticText::activeFont() const
{
    if (OverrideFont)
        return OverrideFont;
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    return skin ? skin->getFont() : nullptr;
}

void CGUIStaticText::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (!skin)
        return;
    video::IVideoDriver* driver = Environment->getVideoDriver();

    core::rect<s32> frame = AbsoluteRect;

    if (Background && driver)
        driver->draw2DRectangle(BGColor, frame, &AbsoluteClippingRect);

    if (Border) {
        skin->draw3DSunkenPane(this, video::SColor(0), true, false, frame, &AbsoluteClippingRect);
        frame.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
    }

    IGUIFont* font = activeFont();
    if (Text.size() && font) {
        const video::SColor color = OverrideColorEnabled
            ? OverrideColor
            : skin->getColor(IsEnabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);

        if (!WordWrap) {
            // The font centres by itself through the flags below, but bottom and right need the
            // start moved: a lower edge at 100 and a line height of 16 start the text at 84.
            if (VAlign == EGUIA_LOWERRIGHT)
                frame.UpperLeftCorner.Y = frame.LowerRightCorner.Y - lineHeight(font);
            if (HAlign == EGUIA_LOWERRIGHT)
                frame.UpperLeftCorner.X = frame.LowerRightCorner.X - widthOf(font, Text);
            font->draw(Text.c_str(), frame, color, HAlign == EGUIA_CENTER, VAlign == EGUIA_CENTER,
                       &AbsoluteClippingRect);
        } else {
            // The skin's font can change without this class being told, and breaks measured with
            // another font would not fit.
            if (font != LastBreakFont)
                breakText();

            const s32 step = lineHeight(font);
            const s32 lines = (s32)BrokenText.size();
            // Tracking lies between lines, not after the last: three lines of 16 with tracking 2
            // take 52, so centred on 100 they start at 74.
            const s32 total = lines * step + (lines - 1) * font->getTracking();

            core::rect<s32> r = frame;
            if (VAlign == EGUIA_CENTER)
                r.UpperLeftCorner.Y = r.getCenter().Y - total / 2;
            else if (VAlign == EGUIA_LOWERRIGHT)
                r.UpperLeftCorner.Y = r.LowerRightCorner.Y - total;

            for (u32 i = 0; i < BrokenText.size(); ++i) {
                if (HAlign == EGUIA_LOWERRIGHT)
                    r.UpperLeftCorner.X = frame.LowerRightCorner.X - widthOf(font, BrokenText[i]);
                font->draw(BrokenText[i].c_str(), r, color, HAlign == EGUIA_CENTER, false, &AbsoluteClippingRect);
                // Both edges move together, so the rectangle keeps its height from line to line.
                r.UpperLeftCorner.Y += step + font->getTracking();
                r.LowerRightCorner.Y += step + font->getTracking();
            }
        }
    }

    IGUIElement::draw();
}

void CGUIStaticText::setOverrideFont(IGUIFont* font)
{
    if (OverrideFont == font)
        return;
    if (font)
        font->grab();
    if (OverrideFont)
        OverrideFont->drop();
    OverrideFont = font;
    breakText();
}

void CGUIStaticText::setOverrideColor(video::SColor color)
{
    OverrideColor = color;
    OverrideColorEnabled = true;
}

void CGUIStaticText::setBackgroundColor(video::SColor color)
{
    BGColor = color;
    Background = true;
}

void CGUIStaticText::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
}

void CGUIStaticText::setWordWrap(bool enable)
{
    WordWrap = enable;
    breakText();
}

void CGUIStaticText::breakText()
{
    // BrokenText keeps its old lines when wrapping is off; its readers test WordWrap first.
    if (!WordWrap || !Environment || !Environment->getSkin())
        return;

    BrokenText.clear();
    IGUIFont* font = activeFont();
    if (!font)
        return;
    LastBreakFont = font;

    core::stringw line;
    core::stringw word;
    core::stringw whitespace;
    s32 length = 0;
    // A rectangle 106 wide gives 100, and a line must stay below that, since the test further down
    // is a strict less-than.
    const s32 wrapWidth = RelativeRect.getWidth() - 6;
    u32 size = Text.size();

    for (u32 i = 0; i < size; ++i) {
        wchar_t c = Text[i];
        bool lineBreak = false;

        if (c == L'\r') {
            // A CR LF pair counts once; the LF leaves the text itself.
            lineBreak = true;
            if (Text[i + 1] == L'\n') {
                // Removing the character shortens Text, so size must shrink too or the loop would
                // run past the end.
                Text.erase(i + 1);
                --size;
            }
            c = L' ';
        } else if (c == L'\n') {
            lineBreak = true;
            c = L' ';
        }

        const bool last = i == size - 1;
        if (!lineBreak && c != L'-' && c != L' ' && c != 0 && !last) {
            word.append(c);
            continue;
        }

        if (word.size() || last) {
            const s32 whitespaceWidth = widthOf(font, whitespace);
            s32 wordWidth = widthOf(font, word);
            // The last character has not been added to word, so its width is counted here; the
            // character itself follows through whitespace.
            if (last) {
                const wchar_t alone[2] = {c, 0};
                wordWidth += font->getDimension(alone).Width;
            }
            length += whitespaceWidth + wordWidth;
            // With characters 10 wide and wrapWidth 50, "ab cd" reaches 20 + 10 + 20 = 50, which
            // is not below 50: "ab" is stored and "cd" starts the next line without the space.
            if (length < wrapWidth) {
                line += whitespace;
                line += word;
            } else {
                // A lone hyphen stays with the line it ends.
                if (whitespace == L"-")
                    line += whitespace;
                BrokenText.push_back(line);
                line = word;
                length = wordWidth;
            }
            word = L"";
            whitespace = L"";
        }

        // The separator waits here until the next word is placed, so that a space at a wrap can be
        // dropped.
        whitespace.append(c);

        if (lineBreak) {
            line += whitespace;
            line += word;
            BrokenText.push_back(line);
            line = L"";
            word = L"";
            whitespace = L"";
            length = 0;
        }
    }

    line += whitespace;
    line += word;
    // Stores whatever is left, even nothing: empty text gives one empty line, and text ending in a
    // line break gives an empty last line.
    BrokenText.push_back(line);
}

void CGUIStaticText::setText(const wchar_t* text)
{
    IGUIElement::setText(text);
    breakText();
}

void CGUIStaticText::updateAbsolutePosition()
{
    // The base call comes first, so that breakText works from the width this update leaves in
    // RelativeRect.
    IGUIElement::updateAbsolutePosition();
    breakText();
}

s32 CGUIStaticText::getTextHeight() const
{
    if (!Environment || !Environment->getSkin())
        return 0;
    IGUIFont* font = activeFont();
    if (!font)
        return 0;
    const s32 height = lineHeight(font);
    return WordWrap ? height * (s32)BrokenText.size() : height;
}

s32 CGUIStaticText::getTextWidth() const
{
    IGUIFont* font = activeFont();
    if (!font)
        return 0;
    if (!WordWrap)
        return widthOf(font, Text);
    // Wrapped lines of 40, 75 and 60 give 75.
    s32 widest = 0;
    for (u32 i = 0; i < BrokenText.size(); ++i) {
        const s32 w = widthOf(font, BrokenText[i]);
        if (w > widest)
            widest = w;
    }
    return widest;
}

void CGUIStaticText::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIStaticText::serializeAttributes(out, options);
    out->addBool("Border", Border, false);
    out->addBool("OverrideColorEnabled", OverrideColorEnabled, false);
    out->addBool("WordWrap", WordWrap, false);
    out->addBool("Background", Background, false);
    out->addColor("OverrideColor", OverrideColor, false);
    out->addEnum("HTextAlign", HAlign, GUIAlignmentNames, false);
    out->addEnum("VTextAlign", VAlign, GUIAlignmentNames, false);
}

void CGUIStaticText::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIStaticText::deserializeAttributes(in, options);
    Border = in->getAttributeAsBool("Border");
    // Assigned directly, since setOverrideColor would also switch the colour on; the stored flag
    // decides that on the next line.
    OverrideColor = in->getAttributeAsColor("OverrideColor");
    enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
    // Goes through the setter so that the text is broken again at once.
    setWordWrap(in->getAttributeAsBool("WordWrap"));
    Background = in->getAttributeAsBool("Background");
    setTextAlignment((EGUI_ALIGNMENT)in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames),
                     (EGUI_ALIGNMENT)in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames));
}

} // namespace gui
} // namespace zoz
