#pragma once

// The game's localized texts and its twelve font slots. Texts live in one
// string file per language, split into 24 packs; a text is named by its id,
// pack x 1024 + index. Each font slot names a role and binds, on first use,
// to the font sprite of that role in the current language.

#include <cstdint>

class ASprite;
class CNDSFile;

/// One pack of strings: offsets into a block of UTF-16 code units, each
/// widened to a wide character.
class StringPack {
public:
    StringPack();
    virtual ~StringPack();

    /// Reads a pack of `size` bytes from the file. Mode 1 loads a pack that
    /// has no text yet; otherwise, or when the pack has text, the bytes are
    /// skipped. A pack whose counts or offsets do not fit its size is
    /// skipped and stays empty. Returns 0, or -1 / -2 when the offsets /
    /// text cannot be allocated.
    int Load(CNDSFile* file, int size, int mode);
    void Free();

    int m_nCount;
    uint16_t* m_pOffsets;
    /// The pack's text with one 0 unit more at the end.
    wchar_t* m_pText;
    int m_nTextLength;
};

class StringManager {
public:
    enum { LANGUAGE_COUNT = 8, PACK_COUNT = 24, FONT_SLOT_COUNT = 12 };
    enum { NO_STRING = 0xFFFF };

    StringManager();
    virtual ~StringManager();

    /// Loads the string file of a language; a file that cannot be opened or
    /// whose pack table is damaged leaves the language's packs empty.
    void LoadString(int language);
    /// Reads a string file into a language's packs (LoadString with the language's own file).
    void LoadStringFile(int language, const char* fileName);
    /// The string of an id in the current language, or null.
    wchar_t* GetString(int id);
    bool IsAsianLanguage() const { return m_nLanguage >= 5 && m_nLanguage <= 7; }

    void LoadFont(int slot);
    void UnLoadFont(int spriteId);
    void FreeAllFontRes();
    /// Forgets the fonts so that they bind again for the new language; returns 0.
    int RefreshPacks(int language);
    int GetFontLineSpace(int slot);
    void SetFontLineSpace(int slot, int value);
    /// The sprite of a slot, bound first when empty; null for slot 6 or an unusable slot.
    ASprite* GetFont(int slot);

    void DrawString(int slot, int id, int x, int y, int anchor, bool spare0 = false, int spare1 = -1, int alpha = 255,
                    int spare2 = 0, int spare3 = 100, int spare4 = 100, bool spare5 = false, bool spare6 = false,
                    int angle = 0);
    void DrawString(int slot, const wchar_t* text, int x, int y, int anchor, bool spare0 = false, int spare1 = -1,
                    int alpha = 255, int spare2 = 0, int spare3 = 100, int spare4 = 100, bool spare5 = false,
                    bool spare6 = false, int angle = 0);
    int DrawPage(int slot, int id, int x, int y, int anchor, int width, int spare0 = 0, bool spare1 = false,
                 bool joinLines = true);
    int DrawPage(int slot, wchar_t* text, int x, int y, int firstLine, int lineCount, int spare0, int anchor,
                 int width, int spare1, bool spare2, bool draw, bool joinLines);

    ASprite* m_pFonts[FONT_SLOT_COUNT];
    int m_nFontSpriteIds[FONT_SLOT_COUNT];
    /// The current language 0-7: English, French, German, Italian, Spanish, Korean, Japanese, Chinese.
    int m_nLanguage;
    int m_nReserved0;
    StringPack m_Packs[LANGUAGE_COUNT][PACK_COUNT];
    int m_nReserved1;
    /// Languages whose string file LoadString was asked to read.
    bool m_bLoaded[LANGUAGE_COUNT];
};

/// Glyph tables of the Korean (KR), Japanese (JP) and Chinese (SR) fonts:
/// ascending code points, entry k drawn by glyph k.
extern const uint16_t* const KR_font_thorsk_chr_map;
extern const uint16_t* const KR_font_thorsk_black_chr_map;
extern const uint16_t* const KR_font_thorsk_loading_chr_map;
extern const uint16_t* const JP_font_thorsk_chr_map;
extern const uint16_t* const JP_font_thorsk_black_chr_map;
extern const uint16_t* const JP_font_thorsk_loading_chr_map;
extern const uint16_t* const SR_font_thorsk_chr_map;
extern const uint16_t* const SR_font_thorsk_black_chr_map;
extern const uint16_t* const SR_font_thorsk_loading_chr_map;

/// One map font of a language: its sprite id, its table and the table's entries.
struct CharMapFont {
    int spriteId;
    const uint16_t* map;
    int entries;
};
/// The map font of a slot in language 5-7 (slot 6 has none: sprite id -1).
CharMapFont GetCharMapFont(int language, int slot);
