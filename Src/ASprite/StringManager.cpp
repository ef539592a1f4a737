// Localized string tables and the font slots.

#include "StringManager.h"

#include "ASprite.h"
#include "CGame.h"
#include "CNDSFile.h"
#include "os.h"

#include <new>
#include <vector>

using namespace zoz;

namespace {

const char* const kStringFiles[StringManager::LANGUAGE_COUNT] = {
    "./strings/EN.bar", "./strings/FR.bar", "./strings/DE.bar", "./strings/IT.bar",
    "./strings/ES.bar", "./strings/KO.bar", "./strings/JA.bar", "./strings/ZH.bar",
};

// Latin font sprite of each slot (-1: none) and the slot of each Latin font sprite.
const int kLatinFontSprite[StringManager::FONT_SLOT_COUNT] = {22, 23, 24, 26, 25, 27, -1, 29, 30, 31, 32, 33};
const int kLatinFontSlot[12] = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11}; // sprite 22 + k -> slot

bool NearestSlot(int slot) { return slot == 1 || slot == 2 || slot == 4 || slot == 9; }

// The glyph tables of the map fonts: the space, ASCII punctuation and the
// digits (U+0020 to U+0040), then the language's own characters in order.
struct Range {
    uint16_t first, last;
};

std::vector<uint16_t> MakeCharMap(int entries, std::initializer_list<Range> ranges)
{
    std::vector<uint16_t> map;
    for (uint16_t c = 0x20; c <= 0x40 && int(map.size()) < entries; ++c)
        map.push_back(c);
    for (const Range& r : ranges)
        for (unsigned c = r.first; c <= r.last && int(map.size()) < entries; ++c)
            map.push_back(uint16_t(c));
    return map;
}

const Range kKorean[] = {{0xAC00, 0xD7A3}};
const Range kJapanese[] = {{0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x4E00, 0x9FFF}};
const Range kChinese[] = {{0x3002, 0x3002}, {0x4E00, 0x9FFF}};

const std::vector<uint16_t> kKR0 = MakeCharMap(101, {kKorean[0]});
const std::vector<uint16_t> kKR1 = MakeCharMap(96, {kKorean[0]});
const std::vector<uint16_t> kKR2 = MakeCharMap(702, {kKorean[0]});
const std::vector<uint16_t> kJP0 = MakeCharMap(115, {kJapanese[0], kJapanese[1], kJapanese[2]});
const std::vector<uint16_t> kJP1 = MakeCharMap(91, {kJapanese[0], kJapanese[1], kJapanese[2]});
const std::vector<uint16_t> kJP2 = MakeCharMap(705, {kJapanese[0], kJapanese[1], kJapanese[2]});
const std::vector<uint16_t> kSR0 = MakeCharMap(94, {kChinese[0], kChinese[1]});
const std::vector<uint16_t> kSR1 = MakeCharMap(86, {kChinese[0], kChinese[1]});
const std::vector<uint16_t> kSR2 = MakeCharMap(983, {kChinese[0], kChinese[1]});

} // namespace

const uint16_t* const KR_font_thorsk_chr_map = kKR0.data();
const uint16_t* const KR_font_thorsk_black_chr_map = kKR1.data();
const uint16_t* const KR_font_thorsk_loading_chr_map = kKR2.data();
const uint16_t* const JP_font_thorsk_chr_map = kJP0.data();
const uint16_t* const JP_font_thorsk_black_chr_map = kJP1.data();
const uint16_t* const JP_font_thorsk_loading_chr_map = kJP2.data();
const uint16_t* const SR_font_thorsk_chr_map = kSR0.data();
const uint16_t* const SR_font_thorsk_black_chr_map = kSR1.data();
const uint16_t* const SR_font_thorsk_loading_chr_map = kSR2.data();

CharMapFont GetCharMapFont(int language, int slot)
{
    if (slot == 6 || slot < 0 || slot >= StringManager::FONT_SLOT_COUNT)
        return {-1, nullptr, 0};
    const int kind = slot == 0 ? 0 : (slot == 3 || slot == 7) ? 1 : 2;
    static const CharMapFont fonts[3][3] = {
        {{37, kKR0.data(), 101}, {38, kKR1.data(), 96}, {39, kKR2.data(), 702}},
        {{34, kJP0.data(), 115}, {35, kJP1.data(), 91}, {36, kJP2.data(), 705}},
        {{40, kSR0.data(), 94}, {41, kSR1.data(), 86}, {42, kSR2.data(), 983}},
    };
    if (language < 5 || language > 7)
        return {-1, nullptr, 0};
    return fonts[language - 5][kind];
}

// ---------------------------------------------------------------------------

StringPack::StringPack() : m_nCount(0), m_pOffsets(nullptr), m_pText(nullptr), m_nTextLength(0) {}

StringPack::~StringPack() { Free(); }

void StringPack::Free()
{
    delete[] m_pOffsets;
    delete[] m_pText;
    m_pOffsets = nullptr;
    m_pText = nullptr;
    m_nCount = 0;
    m_nTextLength = 0;
}

int StringPack::Load(CNDSFile* file, int size, int mode)
{
    if (size < 2) {
        file->Seek(1, size);
        return 0;
    }
    const int count = file->ReadShort();
    if ((mode & 1) && m_pText)
        mode = 0;
    const long textBytes = long(size) - 2 - 2L * count;
    if (mode != 1 || count < 0 || textBytes < 0) {
        if (mode == 1)
            os::Printer::log("String pack count does not fit its size", ELL_ERROR);
        file->Seek(1, size - 2);
        return 0;
    }
    Free();
    if (count == 0)
        return 0;
    uint16_t* offsets = new (std::nothrow) uint16_t[count];
    if (!offsets) {
        file->Seek(1, size - 2);
        return -1;
    }
    for (int i = 0; i < count; ++i)
        offsets[i] = file->ReadUnsignedShort();
    const int units = int(textBytes / 2);
    if (units == 0) {
        file->Seek(1, int(textBytes));
        m_pOffsets = offsets;
        m_nCount = count;
        return 0;
    }
    std::vector<uint8_t> bytes(size_t(units) * 2);
    const long got = file->Read(bytes.data(), long(bytes.size()));
    file->Seek(1, int(textBytes - long(bytes.size())));
    // Every string must start inside the text on a code unit; the text gets
    // one 0 unit more at its end so that the last string always ends.
    bool fits = got == long(bytes.size());
    for (int i = 0; i < count && fits; ++i)
        fits = offsets[i] % 2 == 0 && offsets[i] / 2 < units;
    if (!fits) {
        os::Printer::log("String pack offsets lie outside its text", ELL_ERROR);
        delete[] offsets;
        return 0;
    }
    wchar_t* text = new (std::nothrow) wchar_t[units + 1];
    if (!text) {
        delete[] offsets;
        return -2;
    }
    for (int i = 0; i < units; ++i)
        text[i] = wchar_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    text[units] = 0;
    m_pOffsets = offsets;
    m_pText = text;
    m_nTextLength = units;
    m_nCount = count;
    return 0;
}

// ---------------------------------------------------------------------------

StringManager::StringManager() : m_nLanguage(0), m_nReserved0(0), m_nReserved1(0), m_bLoaded()
{
    for (int i = 0; i < FONT_SLOT_COUNT; ++i) {
        m_pFonts[i] = nullptr;
        m_nFontSpriteIds[i] = -1;
    }
}

StringManager::~StringManager() { FreeAllFontRes(); }

void StringManager::LoadString(int language)
{
    if (language < 0 || language >= LANGUAGE_COUNT)
        return;
    m_bLoaded[language] = true;
    LoadStringFile(language, kStringFiles[language]);
}

void StringManager::LoadStringFile(int language, const char* fileName)
{
    if (language < 0 || language >= LANGUAGE_COUNT || !fileName)
        return;
    CNDSFile file;
    if (!file.Open(fileName)) {
        os::Printer::log("String file not found", fileName, ELL_WARNING);
        return;
    }
    const int fileSize = file.GetFileSize();
    const int tableCount = file.ReadShort();
    // The table must name every pack, and the packs must follow each other
    // inside the file.
    bool ok = tableCount >= PACK_COUNT;
    std::vector<int32_t> offsets;
    if (ok) {
        const long tableEnd = 2 + 4L * (tableCount + 1);
        ok = tableEnd <= fileSize;
        for (int k = 0; ok && k <= tableCount; ++k) {
            uint8_t b[4] = {};
            ok = file.Read(b, 4) == 4;
            offsets.push_back(int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                      uint32_t(b[3]) << 24));
        }
        long total = tableEnd;
        for (int k = 0; ok && k < PACK_COUNT; ++k) {
            const long packSize = long(offsets[k + 1]) - long(offsets[k]);
            total += packSize;
            ok = packSize >= 0 && total <= fileSize;
        }
    }
    if (!ok) {
        os::Printer::log("Damaged string table", fileName, ELL_ERROR);
        file.Close();
        return;
    }
    for (int k = 0; k < PACK_COUNT; ++k)
        m_Packs[language][k].Load(&file, offsets[k + 1] - offsets[k], 1);
    file.Close();
}

wchar_t* StringManager::GetString(int id)
{
    if (id == NO_STRING || id < 0 || m_nLanguage < 0 || m_nLanguage >= LANGUAGE_COUNT)
        return nullptr;
    const int pack = id / 1024;
    const int index = id % 1024;
    if (pack >= PACK_COUNT)
        return nullptr;
    StringPack& p = m_Packs[m_nLanguage][pack];
    if (index >= p.m_nCount || !p.m_pText)
        return nullptr;
    return p.m_pText + p.m_pOffsets[index] / 2;
}

void StringManager::LoadFont(int slot)
{
    if (slot < 0 || slot >= FONT_SLOT_COUNT)
        return;
    CGame* game = CGame::GetGame();
    if (!game)
        return;
    const bool asian = IsAsianLanguage();
    const CharMapFont mapFont = GetCharMapFont(m_nLanguage, slot);
    const int id = asian ? mapFont.spriteId : kLatinFontSprite[slot];
    if (id < 0)
        return;
    ASprite* font = game->GetSprite(id);
    if (!font)
        return;
    if (m_pFonts[slot])
        m_pFonts[slot]->drop();
    // The slot holds a reference of its own, so that a font sprite unloaded
    // elsewhere never leaves the slot with a freed sprite.
    font->grab();
    m_pFonts[slot] = font;
    m_nFontSpriteIds[slot] = id;
    if (!asian) {
        font->m_bChineseFont = font->m_bJapaneseFont = font->m_bKoreanFont = false;
        font->LoadCharacterMap();
        if (NearestSlot(slot))
            font->NearestImage();
        font->m_bNoAccents = m_nLanguage == 1;
        if (slot == 7)
            font->m_nLineSpacing = 6;
        return;
    }
    font->SetCharacterMap(mapFont.map);
    font->m_nCharMapEntries = mapFont.entries;
    font->FreeMapChar(m_nLanguage);
    font->m_bKoreanFont = m_nLanguage == 5;
    font->m_bJapaneseFont = m_nLanguage == 6;
    font->m_bChineseFont = m_nLanguage == 7;
    font->m_nLineSpacing = m_nLanguage == 5 ? 8 : m_nLanguage == 6 ? 2 : 0;
}

void StringManager::UnLoadFont(int spriteId)
{
    if (spriteId < 22 || spriteId > 33)
        return;
    const int slot = kLatinFontSlot[spriteId - 22];
    if (m_pFonts[slot]) {
        m_pFonts[slot]->drop();
        m_pFonts[slot] = nullptr;
    }
}

void StringManager::FreeAllFontRes()
{
    CGame* game = CGame::GetGame();
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
        ASprite* font = m_pFonts[slot];
        m_pFonts[slot] = nullptr;
        const int id = m_nFontSpriteIds[slot];
        m_nFontSpriteIds[slot] = -1;
        if (font)
            font->drop();
        if (id >= 0 && game)
            game->UnLoadSprite(id);
    }
}

int StringManager::RefreshPacks(int)
{
    FreeAllFontRes();
    return 0;
}

ASprite* StringManager::GetFont(int slot)
{
    if (slot < 0 || slot >= FONT_SLOT_COUNT)
        return nullptr;
    if (!m_pFonts[slot])
        LoadFont(slot);
    return m_pFonts[slot];
}

int StringManager::GetFontLineSpace(int slot)
{
    ASprite* font = GetFont(slot);
    return font ? font->m_nLineSpacing : 0;
}

void StringManager::SetFontLineSpace(int slot, int value)
{
    if (ASprite* font = GetFont(slot))
        font->m_nLineSpacing = value;
}

void StringManager::DrawString(int slot, int id, int x, int y, int anchor, bool spare0, int spare1, int alpha,
                               int spare2, int spare3, int spare4, bool spare5, bool spare6, int angle)
{
    if (!GetFont(slot))
        return;
    if (!(anchor & (ASprite::ANCHOR_VCENTER | 0x10 | ASprite::ANCHOR_BOTTOM)) && NearestSlot(slot)) {
        y += 12;
        anchor |= ASprite::ANCHOR_VCENTER;
    }
    DrawString(slot, GetString(id), x, y, anchor, spare0, spare1, alpha, spare2, spare3, spare4, spare5, spare6,
               angle);
}

void StringManager::DrawString(int slot, const wchar_t* text, int x, int y, int anchor, bool, int spare1, int alpha,
                               int spare2, int spare3, int spare4, bool spare5, bool spare6, int angle)
{
    ASprite* font = GetFont(slot);
    if (!font || !text)
        return;
    font->DrawString(text, x, y, anchor, spare1, alpha, spare2, spare3, spare4, spare5, spare6, angle);
}

int StringManager::DrawPage(int slot, int id, int x, int y, int anchor, int width, int spare0, bool spare1,
                            bool joinLines)
{
    ASprite* font = GetFont(slot);
    wchar_t* text = GetString(id);
    if (!font || !text)
        return 0;
    return font->DrawPage(text, x, y, width, 0, 20, -1, anchor, 0, true, spare0, spare1, true, joinLines);
}

int StringManager::DrawPage(int slot, wchar_t* text, int x, int y, int firstLine, int lineCount, int spare0,
                            int anchor, int width, int spare1, bool spare2, bool draw, bool joinLines)
{
    ASprite* font = GetFont(slot);
    if (!font || !text)
        return 0;
    return font->DrawPage(text, x, y, width, firstLine, lineCount, spare0, anchor, 2, true, spare1, spare2, draw,
                          joinLines);
}
