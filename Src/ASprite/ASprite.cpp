// Sprite loading: the .bsprite reader, the textures and the two materials.

#include "ASprite.h"

#include "CNDSFile.h"
#include "CZozDevice.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "os.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

using namespace zoz;

// Adjacent literals join at compile time: "menu" becomes "./Sprites/menu.bsprite". The argument
// must therefore be a literal, not a variable.
#define SPRITE_FILE(name) "./Sprites/" name ".bsprite"

// Indexed by sprite id, in step with SPRITES_TEXTURE_NAMES. The constructor reads both tables with
// one id, so an entry inserted in one needs its partner at the same place in the other.
const char* const SPRITES_NAMES[SPRITE_ID_COUNT] = {
    SPRITE_FILE("menu"), SPRITE_FILE("hint"), SPRITE_FILE("ray_mm"), SPRITE_FILE("splash"),
    SPRITE_FILE("street"), SPRITE_FILE("level"), SPRITE_FILE("mist"), SPRITE_FILE("wind"),
    SPRITE_FILE("menu1"), SPRITE_FILE("level_a"), SPRITE_FILE("level_b"), SPRITE_FILE("qte"),
    SPRITE_FILE("attack_fail"), SPRITE_FILE("curtain"), SPRITE_FILE("HUD1"), SPRITE_FILE("HUD2"),
    SPRITE_FILE("language"), SPRITE_FILE("minigame"), SPRITE_FILE("achievement"), SPRITE_FILE("moregame"),
    SPRITE_FILE("helix"), SPRITE_FILE("tk_title"), SPRITE_FILE("font_thorsk"), SPRITE_FILE("font_brown_game"),
    SPRITE_FILE("font_white_game"), SPRITE_FILE("font_green_game"), SPRITE_FILE("font_thorsk_black"),
    SPRITE_FILE("font_thorsk_yellow"), SPRITE_FILE("font_thorsk_shine"), SPRITE_FILE("font_thorsk_black_small"),
    SPRITE_FILE("font_thorsk_black_small_shine"), SPRITE_FILE("font_thorsk_loading"),
    SPRITE_FILE("font_thorsk_result"), SPRITE_FILE("font_thorsk_red"), SPRITE_FILE("JP_font_thorsk"),
    SPRITE_FILE("JP_font_thorsk_black"), SPRITE_FILE("JP_font_thorsk_loading"), SPRITE_FILE("KR_font_thorsk"),
    SPRITE_FILE("KR_font_thorsk_black"), SPRITE_FILE("KR_font_thorsk_loading"), SPRITE_FILE("SR_font_thorsk"),
    SPRITE_FILE("SR_font_thorsk_black"), SPRITE_FILE("SR_font_thorsk_loading"),
};

#define TGA(name) "./Sprites/" name ".tga"
#define PNG(name) "./Sprites/" name ".png"

const char* const SPRITES_TEXTURE_NAMES[SPRITE_ID_COUNT] = {
    TGA("menu"), TGA("hint"), TGA("ray_mm"), TGA("splash"), TGA("street"), TGA("level"), TGA("mist"), TGA("wind"),
    TGA("menu1"), TGA("level_a"), TGA("level_b"), TGA("qte"), TGA("attack_fail"), TGA("curtain"), TGA("HUD1"),
    TGA("HUD2"), TGA("language"), TGA("minigame"), TGA("achievement"), TGA("moregame"), TGA("helix"),
    TGA("tk_title"), TGA("font_thorsk"), TGA("font_brown_game"), TGA("font_white_game"), TGA("font_green_game"),
    TGA("font_thorsk_black"), TGA("font_thorsk_yellow"), TGA("font_thorsk_shine"), TGA("font_thorsk_black_small"),
    TGA("font_thorsk_black_small_shine"), TGA("font_thorsk_loading"), TGA("font_thorsk_result"),
    TGA("font_thorsk_red"), PNG("JP_font_thorsk"), PNG("JP_font_thorsk_black"), PNG("JP_font_thorsk_loading"),
    PNG("KR_font_thorsk"), PNG("KR_font_thorsk_black"), PNG("KR_font_thorsk_loading"), PNG("SR_font_thorsk"),
    PNG("SR_font_thorsk_black"), PNG("SR_font_thorsk_loading"),
};

#undef SPRITE_FILE
#undef TGA
#undef PNG

namespace {

// Header flags.
enum : uint32_t {
    // Some flags say that a section is present, others choose the width of its fields. Load reads
    // the sections in the fixed order modules, frames, animations, so a wrong width in one shifts
    // everything behind it.
    BS_MODULES = 0x00001,
    BS_MODULE_XY_BYTE = 0x00002,
    BS_MODULE_IMAGE_INDEX = 0x00004,
    BS_MODULE_WH_SHORT = 0x00010,
    BS_MODULE_XY_SHORT = 0x00020,
    BS_FRAMES = 0x00100,
    // Chooses 6-byte frame-module records over 4-byte ones, and also 8-byte frame rectangles over
    // 4-byte ones.
    BS_FM_LONG = 0x00400,
    BS_FM_COUNT_BYTE = 0x00800,
    // Works the other way round from the section flags: rectangles are present unless this is set.
    BS_NO_FRAME_RECTS = 0x01000,
    BS_FRAME_RECTS2 = 0x02000,
    BS_FRAME_EXTRA_BYTE = 0x08000,
    BS_ANIMS = 0x10000,
    BS_AF_LONG = 0x40000,
    BS_AF_COUNT_BYTE = 0x80000,
};

// Frames nest at most this deep; deeper files are refused.
const int kMaxNesting = 8;

// Records that painting one frame steps on (each module it draws and each
// nested frame it enters, a shared frame counted as often as it is named),
// and the same summed over all frames of a file. The game's sprites stay far
// below; a file of shared frames that fan out past them would take minutes
// to paint once, and is refused.
const uint32_t kMaxFrameSteps = 1u << 16;
const uint32_t kMaxFileSteps = 1u << 20;

// Sums of painted records saturate just past the file's budget.
uint32_t addSteps(uint32_t a, uint32_t b)
{
    const uint32_t cap = kMaxFileSteps + 1;
    // Comparing with cap - b avoids overflow in a + b, provided b is at most cap. That holds for 1
    // and for earlier results of this function. With cap 1048577, adding 100 to 1048570 gives
    // 1048577.
    return a >= cap - b ? cap : a + b;
}

// Reads little-endian values front to back and remembers whether any read
// went past the end; a failed read yields 0.
class Reader {
public:
    // Null data counts as zero bytes, so the first read fails instead of following the pointer.
    Reader(const unsigned char* data, int size) : m_p(data), m_left(data ? size : 0) {}

    bool ok() const { return m_ok; }
    unsigned u8() { return take(1) ? m_last[0] : 0; }
    unsigned u16() { return take(2) ? unsigned(m_last[0] | (m_last[1] << 8)) : 0; }
    uint32_t u32()
    {
        if (!take(4))
            return 0;
        return uint32_t(m_last[0]) | uint32_t(m_last[1]) << 8 | uint32_t(m_last[2]) << 16 |
               uint32_t(m_last[3]) << 24;
    }
    void skip(int n) { take(n); }
    void copy(std::vector<uint8_t>& out, long n)
    {
        out.clear();
        // Tested while still a long, before the narrowing to int below. A length that does not fit
        // fails the reader and leaves the output empty.
        if (n < 0 || n > m_left) {
            m_ok = false;
            m_left = 0;
            return;
        }
        if (take(int(n)))
            out.assign(m_last, m_last + n);
    }

private:
    bool take(int n)
    {
        // Failure sticks: once a read goes past the end, all later ones fail too, even shorter
        // ones. Load can therefore read a whole section and test ok() at the end.
        if (!m_ok || n < 0 || n > m_left) {
            m_ok = false;
            m_left = 0;
            return false;
        }
        // Points at the bytes just consumed, which the callers decode. The data is not copied, so
        // the buffer must outlive the reader.
        m_last = m_p;
        m_p += n;
        m_left -= n;
        return true;
    }

    const unsigned char* m_p;
    const unsigned char* m_last = nullptr;
    int m_left;
    bool m_ok = true;
};

int16_t s16At(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

// How many sprites hold each texture: several sprites may be handed the
// same cached texture, and the cache may forget it only with the last one.
std::map<video::ITexture*, int>& spriteHolders()
{
    // Built at first use and shared by all sprites, so it exists whenever a sprite first loads a
    // texture. LoadSprite raises the counts and the destructor lowers them.
    static std::map<video::ITexture*, int> holders;
    return holders;
}

} // namespace

video::IVideoDriver* ASprite::s_pVideoDriver = nullptr;

void ASprite::SetVideoDriver(video::IVideoDriver* driver) { s_pVideoDriver = driver; }

video::IVideoDriver* ASprite::GetVideoDriver()
{
    // A driver set by SetVideoDriver takes precedence; with none set, the device's driver is used.
    return s_pVideoDriver ? s_pVideoDriver : CZozDevice::GetVideoDriver();
}

EXT_DRAW_INFO::EXT_DRAW_INFO()
    : angle(0)
    , pivotX(0.5f)
    , pivotY(0.5f)
    , offsetX(0.f)
    , offsetY(0.f)
    , reserved0(20)
    , reserved1(1.0f)
    , reserved2{0, 0}
    , reserved3{255, 255, 255, 255}
{
}

ASprite::ASprite()
    : m_nLineSpacing(12)
    , m_pCharMap(nullptr)
    , m_nCharMapEntries(0)
    , m_bCharMapOwned(false)
    , m_bChineseFont(false)
    , m_bJapaneseFont(false)
    , m_bKoreanFont(false)
    , m_bNoAccents(false)
    , m_nModules(0)
    , m_nFrames(0)
    , m_nFModules(0)
    , m_nFModuleStride(4)
    , m_nFModuleExt(0)
    , m_nAFrames(0)
    , m_nAFrameStride(5)
    , m_nAnims(0)
    , m_nFlags(0)
    , m_nExtFlags(0)
    , m_nTextureCount(0)
    , m_QuadIndices{0, 2, 1, 0, 3, 2}
    , m_fDepthStep(0.f)
{
    // White vertices leave the texture's colours as they are when the two are multiplied.
    for (video::S3DVertex& v : m_Vertices3D)
        v.Color = video::SColor(255, 255, 255, 255);
    CreateMaterial();
}

// Delegates first, so the materials and counters are ready before loading. An id outside the table
// leaves a usable but empty sprite.
ASprite::ASprite(int id) : ASprite()
{
    if (id >= 0 && id < SPRITE_ID_COUNT)
        LoadSprite(SPRITES_NAMES[id], SPRITES_TEXTURE_NAMES[id]);
}

ASprite::~ASprite()
{
    // The materials let go of their texture first, so that the sprite's own
    // reference decides below whether the texture cache alone still holds it.
    m_Material2D.setTexture(0, nullptr);
    m_Material3D.setTexture(0, nullptr);
    if (m_bCharMapOwned)
        delete[] m_pCharMap;
    m_pCharMap = nullptr;
    video::IVideoDriver* driver = GetVideoDriver();
    for (video::ITexture* texture : m_Textures) {
        if (!texture)
            continue;
        // The cache forgets the texture with the last sprite that holds it;
        // the sprite's own reference keeps it alive until then.
        auto it = spriteHolders().find(texture);
        // A texture without an entry is treated as held by nobody else. A texture named twice in
        // one sprite's list was counted twice at loading and is lowered twice by this loop.
        const bool lastSprite = it == spriteHolders().end() || --it->second <= 0;
        if (lastSprite) {
            if (it != spriteHolders().end())
                spriteHolders().erase(it);
            if (driver)
                driver->removeTexture(texture);
        }
        // Balances the grab in LoadSprite. It comes after removeTexture, so the pointer is still
        // alive during that call.
        texture->drop();
    }
}

// The 3D material blends by alpha, tests and writes depth, and draws both faces, so a mirrored
// quad is not culled. The 2D material starts solid and is the one SetMaterialType changes
// afterwards.
void ASprite::CreateMaterial()
{
    m_Material3D = video::SMaterial();
    m_Material3D.setFlag(video::EMF_LIGHTING, false);
    m_Material3D.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    m_Material3D.setFlag(video::EMF_BACK_FACE_CULLING, false);
    m_Material3D.setFlag(video::EMF_ZBUFFER, true);
    m_Material3D.setFlag(video::EMF_ZWRITE_ENABLE, true);
    m_Material3D.setFlag(video::EMF_2D_USE_TEXTURE_ALPHA, true);

    m_Material2D = video::SMaterial();
    m_Material2D.setMaterialType(video::EMT_SOLID);
    m_Material2D.setFlag(video::EMF_ZWRITE_ENABLE, true);
    m_Material2D.setFlag(video::EMF_2D_USE_TEXTURE_ALPHA, true);
    m_Material2D.setFlag(video::EMF_2D_USE_VERTEX_ALPHA, true);
}

void ASprite::SetMaterialType(video::E_MATERIAL_TYPE type) { m_Material2D.setMaterialType(type); }

void ASprite::NearestImage()
{
    // Only the first texture is changed. The filter belongs to the texture object, so other
    // sprites holding the same cached texture are affected as well.
    video::ITexture* texture = GetTexture(0);
    if (!texture)
        return;
    texture->setMinFilter(video::ETF_NEAREST);
    texture->setMagFilter(video::ETF_NEAREST);
}

// Reads the sprite data, then fetches each texture named in a list separated by semicolons. A
// missing sprite file ends the call before any texture is fetched, whereas a damaged one is logged
// and its textures are still loaded.
void ASprite::LoadSprite(const char* spriteFile, const char* textures)
{
    if (!spriteFile || !textures)
        return;
    CNDSFile file;
    if (!file.Open(spriteFile)) {
        os::Printer::log("Sprite file not found", spriteFile, ELL_WARNING);
        return;
    }
    const int size = file.GetFileSize();
    if (size > 0) {
        std::vector<unsigned char> bytes(size_t(size), 0);
        const long got = file.Read(bytes.data(), size);
        file.Close();
        // Only the bytes really read are passed on, so a short read is parsed as a shorter file
        // and not as trailing zeros.
        if (!Load(bytes.data(), int(got)))
            os::Printer::log("Damaged sprite file", spriteFile, ELL_ERROR);
    }
    file.Close();

    video::IVideoDriver* driver = GetVideoDriver();
    std::string list = textures;
    size_t start = 0;
    for (;;) {
        const size_t end = list.find(';', start);
        const std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        video::ITexture* texture = driver ? driver->getTexture(name.c_str()) : nullptr;
        if (texture) {
            texture->grab(); // the sprite's own reference, beside the driver cache's
            ++spriteHolders()[texture];
        }
        // A texture that could not be fetched still takes its place as null, so the later names
        // keep their index for GetTexture.
        m_Textures.push_back(texture);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    m_nTextureCount = uint8_t(m_Textures.size());
}

// Empties the tables and counts together, as the accessors test a count before indexing its table.
// The textures and materials are left alone.
void ASprite::Clear()
{
    m_nModules = m_nFrames = m_nFModules = m_nAFrames = m_nAnims = 0;
    m_ModuleX.clear();
    m_ModuleY.clear();
    m_ModuleW.clear();
    m_ModuleH.clear();
    m_ModuleTexture.clear();
    m_ModuleColor.clear();
    m_ModuleKind.clear();
    m_FrameModuleCount.clear();
    m_FrameFirstModule.clear();
    m_FrameRects.clear();
    m_FrameRects2.clear();
    m_FrameLeft.clear();
    m_FrameRight.clear();
    m_FModules.clear();
    m_AFrames.clear();
    m_AnimFrameCount.clear();
    m_AnimFirstFrame.clear();
    m_nFModuleStride = 4;
    m_nFModuleExt = 0;
    m_nAFrameStride = 5;
}

// Parses into the members section by section, then checks the result as a whole. Any failure
// clears the tables again, so a painter sees either a complete sprite or an empty one. An unknown
// version also returns true, with nothing loaded.
bool ASprite::Load(const unsigned char* data, int size)
{
    Clear();
    m_nFlags = m_nExtFlags = 0;
    Reader in(data, size);
    const int16_t version = int16_t(in.u16());
    if (!in.ok())
        return false;
    if (version != 0x03DF && version != 0x04DF && version != 0x05DF)
        return true; // an unknown version leaves the sprite empty
    const uint32_t flags = in.u32();
    // Only version 0x04DF carries this second flag word; reading it for the others would swallow
    // the start of the first section.
    const uint32_t ext = version == 0x04DF ? in.u32() : 0;

    if (flags & BS_MODULES) {
        const int count = int(in.u16());
        m_ModuleX.assign(count, 0);
        m_ModuleY.assign(count, 0);
        m_ModuleW.assign(count, 0);
        m_ModuleH.assign(count, 0);
        m_ModuleTexture.assign(count, 0);
        m_ModuleColor.assign(count, 0);
        m_ModuleKind.assign(count, MODULE_IMAGE);
        const bool longForm = (flags & BS_MODULE_WH_SHORT) != 0;
        // Stops at the first failed read, so a large count in a short file does not run on through
        // zeros.
        for (int i = 0; i < count && in.ok(); ++i) {
            const unsigned kind = in.u8();
            switch (kind) {
            case 0x00:
                if (flags & BS_MODULE_IMAGE_INDEX)
                    m_ModuleTexture[i] = uint8_t(in.u8());
                if (flags & BS_MODULE_XY_SHORT) {
                    m_ModuleX[i] = int16_t(in.u16());
                    m_ModuleY[i] = int16_t(in.u16());
                } else if (flags & BS_MODULE_XY_BYTE) {
                    m_ModuleX[i] = int16_t(in.u8());
                    m_ModuleY[i] = int16_t(in.u8());
                }
                if (longForm) {
                    m_ModuleW[i] = int16_t(in.u16());
                    m_ModuleH[i] = int16_t(in.u16());
                } else {
                    m_ModuleW[i] = int16_t(in.u8());
                    m_ModuleH[i] = int16_t(in.u8());
                }
                break;
            case 0xFE:
                // In the long form a rectangle has a colour and a size, 8 bytes in all. The short
                // form is skipped, leaving colour and size 0.
                m_ModuleKind[i] = MODULE_RECT;
                if (longForm) {
                    m_ModuleColor[i] = in.u32();
                    m_ModuleW[i] = int16_t(in.u16());
                    m_ModuleH[i] = int16_t(in.u16());
                } else {
                    in.skip(6);
                }
                break;
            // The remaining kinds are skipped by their exact length so that the next kind byte
            // lines up. Their modules keep zero size and stay MODULE_IMAGE.
            case 0xFF: in.skip(longForm ? 8 : 6); break;
            case 0xFD: in.skip(longForm ? 4 : 2); break;
            case 0xFC:
            case 0xFB: in.skip(longForm ? 12 : 10); break;
            case 0xFA:
            case 0xF9: in.skip(12); break;
            // An unknown kind consumes nothing beyond its kind byte.
            default: break;
            }
        }
        m_nModules = count;
    }

    if (flags & BS_FRAMES) {
        m_nFModuleStride = (flags & BS_FM_LONG) ? 6 : 4;
        if (ext & 0x1) {
            // Despite its name this holds the base form's size, which is also where the extension
            // starts. A 4-byte base thus grows to a stride of 10, a 6-byte one to 12; FModuleBase
            // relies on the saved value.
            m_nFModuleExt = m_nFModuleStride;
            m_nFModuleStride += 6;
        }
        m_nFModules = int(in.u16());
        in.copy(m_FModules, long(m_nFModules) * m_nFModuleStride);

        m_nFrames = int(in.u16());
        m_FrameModuleCount.assign(m_nFrames, 0);
        m_FrameFirstModule.assign(m_nFrames, 0);
        for (int i = 0; i < m_nFrames && in.ok(); ++i) {
            // May be read as 16 bits, but the users of the count mask it with 0xFF, so a frame has
            // at most 255 records.
            m_FrameModuleCount[i] = int16_t((flags & BS_FM_COUNT_BYTE) ? in.u8() : in.u16());
            m_FrameFirstModule[i] = int16_t(in.u16());
            if (flags & BS_FRAME_EXTRA_BYTE)
                in.skip(1);
        }
        if (m_nFrames > 0 && !(flags & BS_NO_FRAME_RECTS)) {
            const long rectBytes = long(m_nFrames) * ((flags & BS_FM_LONG) ? 8 : 4);
            in.copy(m_FrameRects, rectBytes);
            if (flags & BS_FRAME_RECTS2)
                in.copy(m_FrameRects2, rectBytes);
        }
    }

    if (flags & BS_ANIMS) {
        m_nAFrameStride = (flags & BS_AF_LONG) ? 7 : 5;
        m_nAFrames = int(in.u16());
        in.copy(m_AFrames, long(m_nAFrames) * m_nAFrameStride);
        m_nAnims = int(in.u16());
        m_AnimFrameCount.assign(m_nAnims, 0);
        m_AnimFirstFrame.assign(m_nAnims, 0);
        for (int i = 0; i < m_nAnims && in.ok(); ++i) {
            m_AnimFrameCount[i] = int16_t((flags & BS_AF_COUNT_BYTE) ? in.u8() : in.u16());
            m_AnimFirstFrame[i] = int16_t(in.u16());
        }
    }

    // The order matters: Validate indexes the tables, which are complete only if every read
    // succeeded, and MeasureFrames ends only because Validate has refused loops.
    if (!in.ok() || !Validate() || !MeasureFrames()) {
        Clear();
        return false;
    }
    m_nFlags = flags;
    m_nExtFlags = ext;
    return true;
}

// Every index that a painter follows must lie inside its table, and no frame
// may contain itself, so that painting never reads outside the sprite or
// recurses without end.
bool ASprite::Validate() const
{
    for (int r = 0; r < m_nFModules; ++r) {
        const int index = FModuleIndex(r);
        // Bit 0x10 decides which table the index belongs to: frames when set, modules otherwise.
        if (FModuleFlags(r) & 0x10 ? index >= m_nFrames : index >= m_nModules)
            return false;
    }
    for (int f = 0; f < m_nFrames; ++f) {
        // The first index is stored signed and must be read back unsigned: 40000 is held as -25536
        // and the cast restores it. A range may end exactly at the table's end.
        if (uint16_t(m_FrameFirstModule[f]) + (m_FrameModuleCount[f] & 0xFF) > m_nFModules)
            return false;
    }
    for (int a = 0; a < m_nAFrames; ++a) {
        if (AFrameIndex(AFrameRecord(a)) >= m_nFrames)
            return false;
    }
    for (int n = 0; n < m_nAnims; ++n) {
        if (uint16_t(m_AnimFirstFrame[n]) + (m_AnimFrameCount[n] & 0xFF) > m_nAFrames)
            return false;
    }
    // Shared by all the walks, so a frame already found good is not walked again from another
    // root.
    std::vector<uint8_t> state(size_t(m_nFrames), 0);
    for (int f = 0; f < m_nFrames; ++f) {
        if (FrameNestsItself(f, state, 0))
            return false;
    }
    return true;
}

// Depth-first walk of the nested frames: state 1 on the current path, 2 done.
bool ASprite::FrameNestsItself(int frame, std::vector<uint8_t>& state, int depth) const
{
    if (state[frame] == 2)
        return false;
    // Meeting a frame in state 1 means that the path has come back to it: if frame 2 names 5 and 5
    // names 2, the walk arrives at 2 again while it is still open.
    if (state[frame] == 1 || depth > kMaxNesting)
        return true;
    state[frame] = 1;
    const int first = uint16_t(m_FrameFirstModule[frame]);
    const int count = m_FrameModuleCount[frame] & 0xFF;
    for (int i = 0; i < count; ++i) {
        const int r = first + i;
        if ((FModuleFlags(r) & 0x10) && FrameNestsItself(FModuleIndex(r), state, depth + 1))
            return true;
    }
    state[frame] = 2;
    return false;
}

// The record's base form is 4 or 6 bytes; an extension follows it.
int ASprite::FModuleBase() const { return m_nFModuleExt ? m_nFModuleExt : m_nFModuleStride; }

int ASprite::FModuleFlags(int record) const
{
    // The flags are the last byte of the base form, at 5 or 3, even when an extension follows.
    return FModuleRecord(record)[FModuleBase() == 6 ? 5 : 3];
}

int ASprite::FModuleIndex(int record) const
{
    // Flag bits 6 and 7 become index bits 8 and 9, so an index reaches 1023. Byte 0x05 with flags
    // 0x40 gives 0x105, which is 261.
    return FModuleRecord(record)[0] | ((FModuleFlags(record) & 0xC0) << 2);
}

int ASprite::FModuleDX(int record) const
{
    const uint8_t* r = FModuleRecord(record);
    // Offsets are signed in both forms: the long one uses two bytes, the short one a single byte,
    // where 0xFC means -4.
    return FModuleBase() == 6 ? s16At(r + 1) : int(int8_t(r[1]));
}

int ASprite::FModuleDY(int record) const
{
    const uint8_t* r = FModuleRecord(record);
    return FModuleBase() == 6 ? s16At(r + 3) : int(int8_t(r[2]));
}

int ASprite::GetFModuleCount(int frame) const
{
    return frame >= 0 && frame < m_nFrames ? (m_FrameModuleCount[frame] & 0xFF) : 0;
}

int ASprite::GetAFrames(int anim) const
{
    return anim >= 0 && anim < m_nAnims ? (m_AnimFrameCount[anim] & 0xFF) : 0;
}

int ASprite::GetModuleWidth(int module) const
{
    return module >= 0 && module < m_nModules ? m_ModuleW[module] : 0;
}

// One pass over the frames, children before their parents, so that a frame
// named by many records is measured once. Validate has refused loops, so a
// frame is never on the walk's stack twice. The nesting is measured here as
// built: a shared frame reached once near the top and once deep down counts
// at its deepest, and a frame whose nested frames go past kMaxNesting below
// it is refused like a file that nests that deep.
bool ASprite::MeasureFrames()
{
    // Left starts far above and right far below any real offset, so the first module replaces
    // both. A frame that paints nothing keeps left greater than right, which GetFrameWidth turns
    // into 0.
    const int kEmptyLeft = 1 << 30, kEmptyRight = -(1 << 30);
    m_FrameLeft.assign(size_t(m_nFrames), kEmptyLeft);
    m_FrameRight.assign(size_t(m_nFrames), kEmptyRight);
    std::vector<uint32_t> steps(size_t(m_nFrames), 0);
    std::vector<uint8_t> height(size_t(m_nFrames), 0);
    std::vector<uint8_t> paints(size_t(m_nFrames), 0); // reaches a module
    std::vector<uint8_t> done(size_t(m_nFrames), 0);
    struct Step {
        int frame;
        int next; // the next of its records to look at
    };
    // An explicit stack stands in for recursion, so the depth of the nesting does not use up the
    // call stack.
    std::vector<Step> stack;
    uint32_t total = 0;
    for (int root = 0; root < m_nFrames; ++root) {
        if (done[size_t(root)])
            continue;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Step& top = stack.back();
            const int f = top.frame;
            const int first = uint16_t(m_FrameFirstModule[size_t(f)]);
            const int count = GetFModuleCount(f);
            if (top.next < count) {
                const int r = first + top.next;
                const int child = FModuleIndex(r);
                // The record is not advanced when its child is pushed. Once the child is done the
                // same record is looked at again and then passed. The push may also move the
                // vector's storage, so top must not be used after it.
                if ((FModuleFlags(r) & 0x10) && !done[size_t(child)]) {
                    stack.push_back({child, 0});
                    continue;
                }
                ++top.next;
                continue;
            }
            // All nested frames are measured by now, so their steps, heights and extents can be
            // summed up.
            uint32_t n = 0;
            int h = 0;
            bool any = false;
            int left = kEmptyLeft, right = kEmptyRight;
            for (int i = 0; i < count; ++i) {
                const int r = first + i;
                const int index = FModuleIndex(r);
                const int x = FModuleDX(r);
                n = addSteps(n, 1);
                if (FModuleFlags(r) & 0x10) {
                    // A frame with two modules and one nested frame of 5 steps costs 3 + 5 = 8.
                    n = addSteps(n, steps[size_t(index)]);
                    h = std::max(h, height[size_t(index)] + 1);
                    // A nested frame without any module must not add its placeholder extents to
                    // this one's.
                    if (paints[size_t(index)]) {
                        any = true;
                        // The child's extents are relative to its own origin and shift by this
                        // record's offset: a child spanning -2 to 10, placed at 5, spans 3 to 15
                        // here.
                        left = std::min(left, x + m_FrameLeft[size_t(index)]);
                        right = std::max(right, x + m_FrameRight[size_t(index)]);
                    }
                    continue;
                }
                any = true;
                left = std::min(left, x);
                right = std::max(right, x + GetModuleWidth(index));
            }
            steps[size_t(f)] = n;
            height[size_t(f)] = uint8_t(std::min(h, kMaxNesting + 1));
            paints[size_t(f)] = any;
            m_FrameLeft[size_t(f)] = left;
            m_FrameRight[size_t(f)] = right;
            done[size_t(f)] = 1;
            stack.pop_back();
            if (h > kMaxNesting || n > kMaxFrameSteps)
                return false;
            // Each frame adds its full cost, nested frames included, so many moderate frames can
            // exceed the file's budget although each passes its own limit.
            total = addSteps(total, n);
            if (total > kMaxFileSteps)
                return false;
        }
    }
    return true;
}

int ASprite::GetFrameWidth(int frame) const
{
    if (frame < 0 || frame >= m_nFrames)
        return 0;
    const int left = m_FrameLeft[size_t(frame)], right = m_FrameRight[size_t(frame)];
    // Modules at -4 with width 10 and at 8 with width 6 give left -4 and right 14, so the width is
    // 18.
    return right > left ? right - left : 0;
}

int ASprite::GetModuleHeight(int module) const
{
    return module >= 0 && module < m_nModules ? m_ModuleH[module] : 0;
}

int ASprite::GetAFrameTime(int anim, int aframe) const
{
    // GetAFrames returns 0 for an animation out of range, so this one test covers both arguments
    // before the tables are indexed.
    if (aframe < 0 || aframe >= GetAFrames(anim))
        return 0;
    return AFrameRecord(uint16_t(m_AnimFirstFrame[anim]) + aframe)[1];
}

video::ITexture* ASprite::GetTexture(int index) const
{
    // Null can mean an index out of range or a texture that failed to load, so callers have to
    // test for it.
    return index >= 0 && index < int(m_Textures.size()) ? m_Textures[index] : nullptr;
}
