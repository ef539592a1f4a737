#pragma once

class CVendrelASprite;

namespace vendrel {
class CVendrelGraphics;
}

/// The glyph of each code point from U+0080 to U+00FF.
extern const unsigned char map_char_ext[128];

/// A bitmap font over a sprite whose frame 0 holds one frame module per
/// glyph: code c below 128 is glyph c - 32, codes from 128 are glyphs
/// themselves. Texts are UTF-8; anchors are the canvas's (1 centre, 8 right,
/// 2 middle, 32 bottom).
class CVendrelFont {
public:
    static constexpr int kMaxLines = 1000;

    CVendrelFont();
    ~CVendrelFont();

    void Load(const char* spriteName, const char* imageName);
    void SetLineSpacing(int spacing) { m_lineSpacing = spacing; }
    int GetLineSpacing() const { return m_lineSpacing; }
    void SetCharSpacing(int spacing) { m_charSpacing = spacing; }
    void SetFontColor(int color) { m_fontColor = unsigned(color); }
    int GetLineHeight() const;

    /// Decodes the character at `index` (leaving `index` on its last byte)
    /// into a glyph code: ASCII as is, other code points through the map,
    /// 160 for what the font cannot show.
    int GetChar(const char* text, int& index) const;

    void UpdateStringSizeEN(const char* text);
    void UpdateStringSize(const char* text, bool);
    /// Measures a number as `DrawNumber` draws it in the host's language.
    void UpdateStringSize(int n);

    void DrawString(vendrel::CVendrelGraphics* g, const char* text, int x, int y, int anchor);
    void DrawStringEN(vendrel::CVendrelGraphics* g, const char* text, int x, int y, int anchor, bool dashGlyph);
    /// Draws the text shortened with dots to fit `maxWidth`.
    void DrawString(vendrel::CVendrelGraphics* g, const char* text, int x, int y, int anchor, int maxWidth);
    /// One frame of a text scrolling left through a box; measure the text first.
    void DrawScrollString(vendrel::CVendrelGraphics* g, const char* text, int x, int y, int width);
    void DrawNumber(vendrel::CVendrelGraphics* g, int n, int x, int y, int anchor);

    /// Wraps the text into lines of at most `maxWidth` pixels.
    void InitPage(const char* text, int maxWidth);
    /// Draws the wrapped lines; with 0 < maxLines < line count, maxLines - 1
    /// lines and "..." below them.
    void DrawPage(vendrel::CVendrelGraphics* g, const char* text, int x, int y, int anchor, int maxLines);
    /// Wraps as `InitPage` does and stores where the characters at
    /// `linkStart` and `linkEnd` lie: out[0..1] and out[2..3].
    void InitLinkPosition(const char* text, int x, int y, int maxWidth, int linkStart, int linkEnd, int* out);

    CVendrelASprite* m_pSprite;
    bool m_bOwnsSprite;
    int m_lineSpacing;
    int m_charSpacing;
    int m_lineEnds[kMaxLines];
    int m_lineCount;
    int m_substrStart;
    int m_substrEnd;
    int m_stringWidth;
    int m_stringHeight;
    unsigned m_fontColor;
    int m_scrollOffset;
    bool m_bNumberNoSeparator;

private:
    int GlyphWidth(int glyph) const;
    int ModuleHeight() const;
    /// The glyph a decoded code is drawn with, or -1 for codes below 32.
    static int Glyph(int code);
    int SeparatorGlyph() const;
    void Wrap(const char* text, int x, int y, int maxWidth, int linkStart, int linkEnd, int* out);
    void Anchor(int anchor, int& x, int& y) const;
};
