/*
 * Measures, wraps and draws text and numbers with the glyphs of a sprite. Strings pass through
 * GetChar, which decodes UTF-8 into a code, then Glyph, which turns the code into a frame module.
 * Measuring leaves its result in m_stringWidth and m_stringHeight, which Anchor reads, so
 * measuring has to come first. InitPage records line ends in m_lineEnds; DrawPage later draws the
 * same text by moving the m_substrStart and m_substrEnd window, which measuring and drawing both
 * honour.
 */
#include "CVendrelFont.h"

#include "CVendrelASprite.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "VendrelHost.h"

#include <cstring>

using namespace vendrel;

// Indexed by code point minus 0x80. Entries are codes, not glyph numbers: one below 128 still
// loses 32 in Glyph, so 57 is drawn as glyph 25.
const unsigned char map_char_ext[128] = {
    160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, // 0x8_
    160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, // 0x9_
    160, 212, 160, 214, 213, 215, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, // 0xA_
    218, 160, 160, 160, 217, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 209, // 0xB_
    161, 162, 163, 164, 165, 160, 160, 210, 166, 167, 168, 169, 170, 171, 172, 173, // 0xC_
    160, 183, 174, 175, 176, 177, 178, 160, 160, 179, 180, 181, 182, 160, 160, 207, // 0xD_
    184, 185, 186, 187, 188, 160, 160, 211, 189, 190, 191, 192, 193, 194, 195, 196, // 0xE_
    160, 206, 197, 198, 199, 200, 201, 160, 160, 202, 203, 204, 205, 57, 48, 34,    // 0xF_
};

CVendrelFont::CVendrelFont()
    : m_pSprite(nullptr), m_bOwnsSprite(false), m_lineSpacing(4), m_charSpacing(1), m_lineEnds{}, m_lineCount(0),
      m_substrStart(-1), m_substrEnd(-1), m_stringWidth(0), m_stringHeight(0), m_fontColor(0xFFFFFFFFu),
      m_scrollOffset(0), m_bNumberNoSeparator(false)
{
}

CVendrelFont::~CVendrelFont()
{
    if (m_bOwnsSprite)
        delete m_pSprite;
}

void CVendrelFont::Load(const char* spriteName, const char* imageName)
{
    if (m_bOwnsSprite)
        delete m_pSprite;
    m_pSprite = new CVendrelASprite(spriteName, imageName, 1, false);
    m_bOwnsSprite = true;
}

int CVendrelFont::ModuleHeight() const
{
    return m_pSprite ? m_pSprite->GetModuleHeight(0) : 0;
}

int CVendrelFont::GlyphWidth(int glyph) const
{
    return m_pSprite ? m_pSprite->GetFrameModuleWidth(0, glyph) : 0;
}

int CVendrelFont::GetLineHeight() const
{
    return m_lineSpacing + ModuleHeight();
}

int CVendrelFont::Glyph(int code)
{
    if (code < 32)
        return -1;
    return code < 128 ? code - 32 : code;
}

// Continuation bytes are tested in order, so the terminating zero stops the look-ahead before it
// leaves the text. The bytes E2 82 AC give 0x20AC and code 213, and index moves by two; the
// caller's own step then reaches the next character.
int CVendrelFont::GetChar(const char* text, int& index) const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text) + index;
    unsigned code;
    if ((p[0] & 0xE0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        code = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        index += 2;
    } else if ((p[0] & 0xC0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
        code = ((p[0] & 0x3Fu) << 6) | (p[1] & 0x3Fu);
        index += 1;
    } else {
        return p[0] < 0x80 ? p[0] : 160;
    }
    // An overlong pair such as C1 81 decodes to 65. It must leave here, since code - 0x80 would
    // wrap around and index far outside the map.
    if (code < 0x80)
        return int(code);
    if (code <= 0xFF)
        return map_char_ext[code - 0x80];
    switch (code) {
    case 0x2122: return 216;
    case 0x20AC: return 213;
    case 0x2022: return 217;
    default: return 160;
    }
}

// Width is the widest line, each advance including its trailing m_charSpacing. With a module
// height of 12 and line spacing of 4, three lines measure 12 + 16 + 16 = 44 high.
void CVendrelFont::UpdateStringSizeEN(const char* text)
{
    m_stringWidth = 0;
    m_stringHeight = ModuleHeight();
    if (!text)
        return;
    const int length = int(std::strlen(text));
    const int end = m_substrEnd >= 0 && m_substrEnd < length ? m_substrEnd : length;
    int line = 0;
    for (int i = m_substrStart >= 0 ? m_substrStart : 0; i < end; ++i) {
        const int c = GetChar(text, i);
        if (c == ' ') {
            line += m_charSpacing + (m_pSprite ? m_pSprite->GetModuleWidth(0) : 0);
        } else if (c == '\n') {
            if (line > m_stringWidth)
                m_stringWidth = line;
            m_stringHeight += m_lineSpacing + ModuleHeight();
            line = 0;
        } else if (c >= 32) {
            line += m_charSpacing + GlyphWidth(Glyph(c));
        }
    }
    if (line > m_stringWidth)
        m_stringWidth = line;
}

void CVendrelFont::UpdateStringSize(const char* text, bool)
{
    UpdateStringSizeEN(text);
}

// Uses whatever was measured last. Right wins over centre, and bottom over middle, when both bits
// are set.
void CVendrelFont::Anchor(int anchor, int& x, int& y) const
{
    if (anchor & 8)
        x -= m_stringWidth;
    else if (anchor & 1)
        x -= m_stringWidth >> 1;
    if (anchor & 32)
        y -= m_stringHeight;
    else if (anchor & 2)
        y -= m_stringHeight >> 1;
}

void CVendrelFont::DrawStringEN(CVendrelGraphics* g, const char* text, int x, int y, int anchor, bool dashGlyph)
{
    if (!text || !m_pSprite)
        return;
    // Unanchored text is not measured, so m_stringWidth keeps its earlier value; DrawScrollString
    // relies on that, its anchor of 20 having none of these bits.
    if (anchor & (1 | 2 | 8 | 32)) {
        UpdateStringSizeEN(text);
        Anchor(anchor, x, y);
    }
    const int start = x + (m_charSpacing >> 1);
    int pen = start;
    const int length = int(std::strlen(text));
    const int end = m_substrEnd >= 0 && m_substrEnd < length ? m_substrEnd : length;
    for (int i = m_substrStart >= 0 ? m_substrStart : 0; i < end; ++i) {
        const int c = GetChar(text, i);
        if (c == ' ') {
            pen += m_charSpacing + GlyphWidth(0);
        } else if (c == '\n') {
            y += m_lineSpacing + ModuleHeight();
            pen = start;
        } else if (c >= 32) {
            const int glyph = Glyph(c);
            // Glyph 13 is the hyphen; here it comes from frame 13 and sits three pixels lower,
            // while the pen still advances by its width in frame 0.
            if (dashGlyph && glyph == 13)
                m_pSprite->PaintFModule(g, 13, 0, pen, y + 3, 0, 0, 0);
            else
                m_pSprite->PaintFModule(g, 0, glyph, pen, y, 0, 0, 0);
            pen += m_charSpacing + GlyphWidth(glyph);
        }
    }
}

void CVendrelFont::DrawString(CVendrelGraphics* g, const char* text, int x, int y, int anchor)
{
    if (!g)
        return;
    g->m_bTint = true;
    g->m_color = m_fontColor;
    DrawStringEN(g, text, x, y, anchor, false);
    g->m_bTint = false;
}

void CVendrelFont::DrawString(CVendrelGraphics* g, const char* text, int x, int y, int anchor, int maxWidth)
{
    if (!text || !*text)
        return;
    char* copy = Mqbx_API_STRNEW(text);
    if (!copy)
        return;
    UpdateStringSizeEN(copy);
    if (m_stringWidth > maxWidth) {
        size_t n = std::strlen(copy);
        if (n >= 2)
            copy[n - 2] = copy[n - 1] = '.';
        // Each pass shortens the text a little and measures again: "Hel.." goes to "He..", "H..",
        // "H.", ".." and ".". A lone dot ends the loop even if it is too wide.
        for (;;) {
            UpdateStringSizeEN(copy);
            if (m_stringWidth <= maxWidth)
                break;
            n = std::strlen(copy);
            if (n > 3) {
                std::memmove(copy + n - 3, copy + n - 2, 3); // drop the character before the dots
            } else if (n == 3) {
                if (copy[1] == '.' && copy[2] == '.')
                    copy[2] = '\0';
                else
                    copy[1] = copy[2] = '.';
            } else if (n == 2) {
                if (copy[0] == '.' && copy[1] == '.')
                    copy[1] = '\0';
                else
                    copy[0] = copy[1] = '.';
            } else if (n == 1 && copy[0] != '.') {
                copy[0] = '.';
            } else {
                break;
            }
        }
        n = std::strlen(copy);
        if (n > 3 && copy[n - 3] == ' ' && copy[n - 2] == '.' && copy[n - 1] == '.')
            copy[n - 3] = '.';
    }
    DrawString(g, copy, x, y, anchor);
    delete[] copy;
}

void CVendrelFont::DrawScrollString(CVendrelGraphics* g, const char* text, int x, int y, int width)
{
    if (!g)
        return;
    g->SaveClip();
    g->SetClip(x, y, width, ModuleHeight());
    // The text starts near the middle of the box and moves one pixel left per call. With width 100
    // and text 60 wide, offset 111 passes 50 + 60 and the run restarts.
    m_scrollOffset += 1;
    DrawString(g, text, x + width / 2 - m_scrollOffset, y, 16 + 4);
    const int offset = m_scrollOffset;
    if (offset > width / 2 + m_stringWidth || offset < 0)
        m_scrollOffset = 0;
    g->LoadClip();
}

int CVendrelFont::SeparatorGlyph() const
{
    switch (GetHostLanguage()) {
    case 0:
    case 1: return ',' - 32;
    case 2: return '.' - 32;
    default: return ' ' - 32;
    }
}

void CVendrelFont::UpdateStringSize(int n)
{
    m_bNumberNoSeparator = false;
    m_stringHeight = ModuleHeight();
    int width = 0;
    long long value = n;
    // Widened so that the lowest int can be negated.
    if (value < 0) {
        width += m_charSpacing + GlyphWidth(13);
        value = -value;
    }
    int digits = 0;
    do {
        width += m_charSpacing + GlyphWidth(int(value % 10) + 16);
        value /= 10;
        ++digits;
    } while (value > 0);
    // Seven digits take (7 - 1) / 3 = 2 separators. Languages 3 and 5 leave four-digit numbers
    // unbroken, which DrawNumber learns from m_bNumberNoSeparator.
    if (digits > 3) {
        const int language = GetHostLanguage();
        if ((language == 3 || language == 5) && digits == 4)
            m_bNumberNoSeparator = true;
        else
            width += (digits - 1) / 3 * (m_charSpacing + GlyphWidth(SeparatorGlyph()));
    }
    m_stringWidth = width;
}

void CVendrelFont::DrawNumber(CVendrelGraphics* g, int n, int x, int y, int anchor)
{
    if (!m_pSprite)
        return;
    long long value = n < 0 ? -(long long)n : n;
    // Only the magnitude is measured, so a minus hangs to the left of the anchored digits.
    // 2147483648 does not fit an int and is measured as 2147483647, also ten digits.
    UpdateStringSize(int(value > 0x7FFFFFFF ? 0x7FFFFFFF : value));
    if (n == int(0x80000000u))
        value = 2147483648LL;
    Anchor(anchor, x, y);
    int pen = x + m_stringWidth;
    // Works from the right end leftwards, with each fourth slot kept for a separator: 1234567 is
    // painted as 7, 6, 5, separator, 4, 3, 2, separator, 1.
    for (int slot = 0;; ++slot) {
        if (slot % 4 == 3) {
            if (!m_bNumberNoSeparator) {
                const int glyph = SeparatorGlyph();
                pen -= m_charSpacing + GlyphWidth(glyph);
                m_pSprite->PaintFModule(g, 0, glyph, pen, y, 0, 0, 0);
            }
            continue;
        }
        const int glyph = int(value % 10) + 16;
        pen -= m_charSpacing + GlyphWidth(glyph);
        m_pSprite->PaintFModule(g, 0, glyph, pen, y, 0, 0, 0);
        value /= 10;
        // Leaving right after the last digit prevents a leading separator in 123 and still paints
        // one digit for 0.
        if (value == 0)
            break;
    }
    if (n < 0) {
        pen -= m_charSpacing + GlyphWidth(13);
        m_pSprite->PaintFModule(g, 0, 13, pen, y, 0, 0, 0);
    }
}

void CVendrelFont::Wrap(const char* text, int x, int y, int maxWidth, int linkStart, int linkEnd, int* out)
{
    int line = 0, w = 0, lastSpace = 0;
    int top = y;
    m_stringWidth = 0;
    const int length = int(std::strlen(text));
    const int lineHeight = m_lineSpacing + ModuleHeight();
    // Stops one short of kMaxLines so that the closing entry fits; text left over then belongs to
    // the last line.
    for (int i = 0; i < length && line < kMaxLines - 1;) {
        if (out) {
            if (i == linkStart) {
                out[0] = x + w;
                out[1] = top;
            } else if (i == linkEnd) {
                out[2] = x + w;
                out[3] = top;
            }
        }
        const int s = i;
        const int c = GetChar(text, i);
        int glyph;
        if (c == ' ') {
            m_lineEnds[line] = i;
            w += m_charSpacing + GlyphWidth(0);
            lastSpace = w;
            if (w < maxWidth) {
                ++i;
                continue;
            }
            // A space that reaches the limit is added a second time below, which takes w past
            // maxWidth and breaks the line here.
            glyph = 0;
        } else if (c == '\n') {
            m_lineEnds[line] = i;
            ++line;
            w = 0;
            lastSpace = 0;
            top += lineHeight;
            ++i;
            continue;
        } else if (c < 32) {
            ++i;
            continue;
        } else {
            glyph = Glyph(c);
        }
        const int before = w;
        w += GlyphWidth(glyph) + m_charSpacing;
        m_stringWidth = w;
        if (w <= maxWidth) {
            ++i;
            continue;
        }
        // The line ends at its last space and the word so far moves down. With advances of 10,
        // spacing 1 and maxWidth 50, "abc defg" overflows at e with w = 60; lastSpace is 40, so 19
        // pixels carry over.
        if (lastSpace != 0) {
            m_stringWidth = lastSpace;
            w = w - lastSpace - m_charSpacing;
            ++i;
        } else if (before > 0) {
            // No space to break at: the line ends on the byte before this glyph, and i returns to
            // s so the glyph is read again on the new line.
            m_lineEnds[line] = s - 1;
            w = 0;
            i = s;
        } else {
            // A glyph wider than the whole line stays on it rather than
            // breaking before itself again and again.
            ++i;
            continue;
        }
        ++line;
        lastSpace = 0;
        top += lineHeight;
    }
    // The loop never visits i == length, so a link reaching the end of the text is stored here.
    if (out && linkEnd == length) {
        out[2] = x + w;
        out[3] = top;
    }
    m_lineEnds[line] = length;
    m_lineCount = line + 1;
}

void CVendrelFont::InitPage(const char* text, int maxWidth)
{
    if (text)
        Wrap(text, 0, 0, maxWidth, -1, -1, nullptr);
}

void CVendrelFont::InitLinkPosition(const char* text, int x, int y, int maxWidth, int linkStart, int linkEnd, int* out)
{
    if (text)
        Wrap(text, x, y, maxWidth, linkStart, linkEnd, out);
}

// Needs InitPage to have wrapped this same text with the same font, as m_lineEnds alone tells
// where the lines lie.
void CVendrelFont::DrawPage(CVendrelGraphics* g, const char* text, int x, int y, int anchor, int maxLines)
{
    if (!g || !text)
        return;
    const int n = maxLines > 0 && maxLines < m_lineCount ? maxLines - 1 : m_lineCount;
    const int h = m_lineSpacing + ModuleHeight();
    // Lifts the block by all but one line; the anchor passed to DrawString accounts for the
    // remaining one.
    if (anchor & 32)
        y -= h * (n - 1);
    else if (anchor & 2)
        y -= (h * (n - 1)) >> 1;
    const int length = int(std::strlen(text));
    for (int k = 0; k < n; ++k) {
        m_substrStart = k > 0 ? m_lineEnds[k - 1] + 1 : 0;
        const int end = m_lineEnds[k];
        const char at = end >= 0 && end < length ? text[end] : '\0';
        // A line broken at a space or newline leaves that byte out; one broken inside a word keeps
        // its last byte, so "abcdef" ending at index 4 draws bytes 0 to 4.
        m_substrEnd = (at == ' ' || at == '\n' || at == '\0') ? end : end + 1;
        const int top = y + k * h;
        if (top + h >= g->m_clip[1] && top - h <= g->m_clip[3])
            DrawString(g, text, x, top, anchor);
    }
    // The window must be gone before the dots, and later strings, are measured or drawn.
    m_substrStart = -1;
    m_substrEnd = -1;
    if (n < m_lineCount)
        DrawString(g, "...", x, y + n * h, anchor);
}
