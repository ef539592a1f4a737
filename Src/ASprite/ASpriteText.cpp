// Bitmap text: a font is a sprite whose frame 0 holds one frame-module record
// per glyph. Measuring, drawing, word wrapping and pages of wide strings.

#include "ASprite.h"

#include "CGame.h"
#include "StringManager.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

int ASprite::_index1 = -1;
int ASprite::_index2 = -1;
int ASprite::_text_w = 0;
int ASprite::_text_h = 0;

namespace {

const double kPi = 3.14159265358979323846;
const int kAnchorsThatPlace = ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER | ASprite::ANCHOR_RIGHT |
                              ASprite::ANCHOR_BOTTOM;

int textLength(const wchar_t* text) { return text ? int(std::wcslen(text)) : 0; }

bool asianLanguage()
{
    CGame* game = CGame::GetGame();
    return game && game->m_pStringManager && game->m_pStringManager->IsAsianLanguage();
}

// Punctuation that may not begin a line of Chinese text.
bool noLineStart(int c)
{
    switch (c) {
    case 0x21: case 0x22: case 0x26: case 0x27: case 0x5C: case 0x5F: case 0xA9:
    case 0x201C: case 0x201D: case 0x2122: case 0x3002: case 0xFF01: case 0xFF0C:
    case 0xFF0D: case 0xFF1A: case 0xFF1F:
        return true;
    default:
        return (c >= 0x2C && c <= 0x2F) || (c >= 0x3B && c <= 0x40);
    }
}

} // namespace

void ASprite::LoadCharacterMap()
{
    if (m_bCharMapOwned)
        delete[] m_pCharMap;
    uint16_t* map = new uint16_t[256];
    for (int c = 0; c < 256; ++c)
        map[c] = uint16_t(c < 32 ? 0 : c);
    m_pCharMap = map;
    m_nCharMapEntries = 256;
    m_bCharMapOwned = true;
}

void ASprite::SetCharacterMap(const uint16_t* map)
{
    // A map of the sprite's own would be lost with the pointer.
    if (m_bCharMapOwned && m_pCharMap != map)
        delete[] m_pCharMap;
    m_bCharMapOwned = false;
    m_pCharMap = map;
}

void ASprite::FreeMapChar(int language)
{
    if (!m_bCharMapOwned || language < 5 || language > 7)
        return;
    delete[] m_pCharMap;
    m_pCharMap = nullptr;
    m_bCharMapOwned = false;
}

int ASprite::CharSpacing() const
{
    if (m_nFModules <= 0)
        return 0;
    const uint8_t* r = FModuleRecord(0);
    return FModuleBase() == 6 ? (r[1] | (r[2] << 8)) : r[1];
}

int ASprite::TextHeight() const { return GetModuleHeight(0) & 0xFF; }

int ASprite::LineAdvance() const { return TextHeight() + m_nLineSpacing; }

int ASprite::SpaceAdvance() const { return IsMapFont() ? 11 : CharSpacing() + GetModuleWidth(0); }

int ASprite::GlyphAdvance(int glyph) const
{
    const int record = (m_nFrames > 0 ? uint16_t(m_FrameFirstModule[0]) : 0) + glyph;
    if (glyph < 0 || record >= m_nFModules)
        return 0;
    const uint8_t* r = FModuleRecord(record);
    const int module = IsMapFont() ? glyph : r[0];
    const int dx = FModuleBase() == 6 ? (r[1] | (r[2] << 8)) : r[1];
    return CharSpacing() + GetModuleWidth(module) + dx;
}

int ASprite::ReadChar(const wchar_t* text, int i) const
{
    const int raw = int(text[i]);
    if (IsMapFont())
        return raw & 0xFFFF;
    return raw == 0x2122 ? 253 : raw & 0xFF;
}

// Latin fonts draw capitals only; the French fonts also drop the accents.
int ASprite::FoldLatin(int c) const
{
    if (c >= 'a' && c <= 'z')
        c -= 'a' - 'A';
    else if (c >= 0xE0 && c <= 0xFC && c != 0xE5 && c != 0xE6 && c != 0xE7 && c != 0xF0 && c != 0xF7 && c != 0xF8)
        c -= 0x20;
    if (!m_bNoAccents)
        return c;
    switch (c) {
    case 0xC0: case 0xC2: return 'A';
    case 0xC8: case 0xC9: case 0xCA: case 0xCB: return 'E';
    case 0xCE: case 0xCF: return 'I';
    case 0xD4: return 'O';
    case 0xD9: case 0xDA: case 0xDB: return 'U';
    case 0xC7: case 0xE7: return 'C';
    default: return c;
    }
}

// The glyph of a code, or -1 when the font has none.
int ASprite::LookUpGlyph(int code) const
{
    if (!m_pCharMap)
        return -1;
    if (!IsMapFont())
        return code >= 0 && code < 256 ? (m_pCharMap[code] & 0xFF) : -1;
    if (m_bKoreanFont && code == 0xE7)
        return 151;
    if (m_bKoreanFont && code == 0xF1)
        return 161;
    const int n = m_nCharMapEntries;
    if (n < 2)
        return 0;
    int low = 0;
    int high = n - 1;
    int middle = high / 2;
    while (m_pCharMap[middle] != code) {
        if (high - low <= 1) {
            if (m_pCharMap[low] == code)
                return low;
            if (m_pCharMap[high] == code)
                return high;
            return -1;
        }
        if (m_pCharMap[middle] < code)
            low = middle;
        else
            high = middle;
        middle = (low + high) / 2;
    }
    return middle;
}

// One step of the character rules at i (not a line break): how many
// characters it consumes, the glyph to draw (-1 none) and the advance.
int ASprite::Step(const wchar_t* text, int i, int end, bool drawing, int& glyph, int& advance, bool& stop) const
{
    glyph = -1;
    advance = 0;
    stop = false;
    // Byte strings widened with their sign: 0xC3 0xA7 is ç, 0xC3 0xB1 is ñ,
    // and 0x81 '_' 'x' is glyph 4, which ends the text.
    const int raw = int(text[i]);
    int consumed = 1;
    int code;
    if (raw == int(static_cast<signed char>(0xC3)) && i + 1 < end &&
        (int(text[i + 1]) == int(static_cast<signed char>(0xA7)) ||
         int(text[i + 1]) == int(static_cast<signed char>(0xB1)))) {
        code = int(text[i + 1]) == int(static_cast<signed char>(0xA7)) ? 0xE7 : 0xF1;
        consumed = 2;
    } else if (raw == int(static_cast<signed char>(0x81)) && i + 2 < end && text[i + 1] == L'_' &&
               text[i + 2] == L'x') {
        glyph = 4;
        advance = GlyphAdvance(glyph);
        stop = true;
        return 3;
    } else {
        code = ReadChar(text, i);
        if (code == '^')
            return i + 1 < end ? 2 : 1;
        if (code == '\\' && i + 1 < end && (text[i + 1] == L'0' || text[i + 1] == L'1'))
            return 2;
        if (code == ' ' || (code == '_' && !IsMapFont() && !asianLanguage())) {
            advance = SpaceAdvance();
            return 1;
        }
        if (code == '|' && drawing)
            return 1;
    }
    if (!IsMapFont())
        code = FoldLatin(code);
    glyph = LookUpGlyph(code);
    if (glyph >= 0)
        advance = GlyphAdvance(glyph);
    return consumed;
}

int ASprite::GetStringSize(const wchar_t* text, int first, int end, bool, bool perLine)
{
    const int length = textLength(text);
    if (first < 0)
        first = 0;
    if (end < 0 || end > length)
        end = length;
    if (end <= first)
        return 0;
    int sum = 0;
    for (int i = first; i < end;) {
        if (ReadChar(text, i) == '\n') {
            if (perLine) {
                _text_w = std::max(_text_w, sum);
                sum = 0;
            }
            ++i;
            continue;
        }
        int glyph, advance;
        bool stop;
        i += Step(text, i, end, false, glyph, advance, stop);
        sum += advance;
        if (stop)
            break;
    }
    return sum;
}

void ASprite::DrawString(const wchar_t* text, int x, int y, int anchor, int, int alpha, int, int, int, bool, bool,
                         int angle)
{
    if (!text)
        return;
    const int length = textLength(text);
    const int first = _index1 < 0 ? 0 : std::min(_index1, length);
    const int end = _index2 < 0 ? length : std::min(_index2, length);
    const int spacing = CharSpacing();

    int x0 = x;
    if (anchor & kAnchorsThatPlace) {
        _text_w = 0;
        _text_h = TextHeight();
        _text_w = std::max(GetStringSize(text, first, end, false, true), _text_w);
        if (_text_w > 0)
            _text_w -= spacing;
        if (anchor & ANCHOR_RIGHT)
            x0 = x - _text_w;
        else if (anchor & ANCHOR_HCENTER)
            x0 = x - (_text_w >> 1);
        if (anchor & ANCHOR_BOTTOM)
            y -= _text_h;
        else if (anchor & ANCHOR_VCENTER)
            y -= _text_h >> 1;
    }
    const int y0 = y - (IsMapFont() ? 18 : 23);

    EXT_DRAW_INFO turn;
    turn.angle = angle;
    const double radians = angle * kPi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);

    int penX = x0;
    int penY = y0;
    for (int i = first; i < end;) {
        if (ReadChar(text, i) == '\n') {
            penY += LineAdvance();
            if (anchor & kAnchorsThatPlace) {
                const int saved1 = _index1, saved2 = _index2, savedW = _text_w;
                _text_w = 0;
                const int w = std::max(GetStringSize(text, i + 1, end, false, true), _text_w);
                _index1 = saved1;
                _index2 = saved2;
                _text_w = savedW;
                penX = (anchor & ANCHOR_RIGHT) ? x - w : (anchor & ANCHOR_HCENTER) ? x - (w >> 1) : x;
            } else {
                penX = x;
            }
            ++i;
            continue;
        }
        int glyph, advance;
        bool stop;
        i += Step(text, i, end, true, glyph, advance, stop);
        if (glyph >= 0) {
            if (angle == 0) {
                PaintFModule(0, glyph, penX, penY, 0, 0, 0, alpha, 0, 100, 100, nullptr);
            } else {
                const double dx = penX - x0;
                const double dy = penY - y0;
                const int px = int(x0 + dx * c - dy * s);
                const int py = int(y0 + dx * s + dy * c);
                PaintFModule(0, glyph, px, py, 0, 0, 0, alpha, 0, 100, 100, &turn);
            }
        }
        penX += advance;
        if (stop)
            break;
    }
}

// The end (exclusive) of the unbreakable step of Chinese text that starts at i.
int ASprite::StepEnd(const wchar_t* text, int i) const
{
    const int length = textLength(text);
    int end = i + 1;
    if (end < length && noLineStart(int(text[end]) & 0xFFFF))
        ++end;
    return end;
}

int ASprite::GetSubStringIndex(const wchar_t* text, int first, int width)
{
    const int length = textLength(text);
    int i = std::max(first, 0);
    int sum = 0;
    while (i < length && text[i] != L'\n') {
        const int stepEnd = StepEnd(text, i);
        sum += GetStringSize(text, i, stepEnd, false, false);
        if (sum > width) {
            // A line always takes at least its first step, however narrow the width.
            return i == first ? stepEnd - 1 : i - 1;
        }
        i = stepEnd;
    }
    return i;
}

int ASprite::WrapText(wchar_t* text, int width, bool joinLines)
{
    if (!text)
        return 0;
    const int length = textLength(text);
    if (joinLines && m_bJapaneseFont) {
        for (int i = 0; i < length; ++i)
            if (text[i] == L'\n')
                text[i] = L'|';
    }
    const int spacing = CharSpacing();
    int lines = 1;
    int run = 0;
    for (int i = 0; i < length;) {
        const int code = ReadChar(text, i);
        if (code == '\n') {
            run = 0;
            if (i != 0)
                ++lines;
            ++i;
            continue;
        }
        if (m_bChineseFont) {
            const int stepEnd = StepEnd(text, i);
            const int w = GetStringSize(text, i, stepEnd, false, false);
            // A fresh line takes the step even when it is wider than the line.
            if (run + w > width && i != 0 && run > 0) {
                run = 0;
                ++lines;
                continue;
            }
            run += w;
            i = stepEnd;
            continue;
        }
        if (code == ' ') {
            run += SpaceAdvance();
            ++i;
            continue;
        }
        if (code == '|') {
            ++i;
            continue;
        }
        int wordEnd = i;
        while (wordEnd < length) {
            const int c = ReadChar(text, wordEnd);
            if (c == ' ' || c == '\n' || c == '|')
                break;
            ++wordEnd;
        }
        int w = GetStringSize(text, i, wordEnd, true, true);
        if (wordEnd == length)
            w -= spacing;
        if (run + w > width && i != 0) {
            text[i - 1] = L'\n';
            ++lines;
            run = w;
        } else {
            run += w;
        }
        i = wordEnd;
    }
    return lines;
}

int ASprite::DrawPage(wchar_t* text, int x, int y, int width, int firstLine, int lineCount, int, int anchor, int,
                      bool, int, bool, bool draw, bool joinLines)
{
    if (!text)
        return 0;
    WrapText(text, width, joinLines);
    const int length = textLength(text);
    const int advance = LineAdvance();

    std::vector<int> starts;
    std::vector<int> ends;
    if (m_bChineseFont) {
        for (int start = 0; start < length;) {
            int end = std::min(GetSubStringIndex(text, start, width) + 1, length);
            if (end <= start)
                end = start + 1;
            starts.push_back(start);
            ends.push_back(end);
            start = end;
        }
    } else {
        int start = 0;
        for (int k = 1; k < length; ++k) {
            if (text[k] == L'\n') {
                starts.push_back(start);
                ends.push_back(k);
                start = k + 1;
            }
        }
        starts.push_back(start);
        ends.push_back(length);
    }
    int breaks = 0;
    for (int k = 1; k < length; ++k)
        if (text[k] == L'\n')
            ++breaks;
    const int pageHeight = breaks * advance;
    if (anchor & ANCHOR_BOTTOM)
        y -= pageHeight;
    else if (anchor & ANCHOR_VCENTER)
        y -= pageHeight >> 1;

    const int count = int(starts.size());
    if (!draw)
        return count;
    const int last = std::min(count, firstLine + lineCount);
    for (int line = std::max(firstLine, 0); line < last; ++line) {
        _index1 = starts[line];
        _index2 = ends[line];
        DrawString(text, x, y, anchor, 0, 255, -1, 0, 100, false, false, 0);
        y += advance;
    }
    _index1 = -1;
    _index2 = -1;
    return last;
}
