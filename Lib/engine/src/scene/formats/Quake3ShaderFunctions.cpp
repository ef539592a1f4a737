// The text functions of Quake 3 shaders. Contents are words separated by
// single blanks, as the script parser stores them, and keywords compare
// exactly and case-sensitively.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "IFileSystem.h"
#include "IQ3Shader.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
#include "MeshTextNumber.h"

namespace zoz {
namespace scene {
namespace quake3 {

const core::stringc zozEmptyStringc;

namespace {

// The position of each word is its meaning: isEqual returns the index, and the enums below name
// those indices, with ADD = 11 matching "add". Inserting or reordering a word here shifts the
// cases of getBlendFunc.
const c8* const BlendWords[] = {"gl_zero",
                                "gl_one",
                                "gl_dst_color",
                                "gl_one_minus_dst_color",
                                "gl_src_color",
                                "gl_one_minus_src_color",
                                "gl_src_alpha",
                                "gl_one_minus_src_alpha",
                                "gl_dst_alpha",
                                "gl_one_minus_dst_alpha",
                                "gl_src_alpha_sat",
                                "add",
                                "filter",
                                "blend",
                                "ge128",
                                "gt0"};
enum { GL_ZERO = 0, GL_ONE = 1, GL_SRC_COLOR = 4, GL_SRC_ALPHA = 6, GL_ONE_MINUS_SRC_ALPHA = 7 };
enum { ADD = 11, FILTER, BLEND, GE128, GT0 };

const c8* const WaveWords[] = {"sin", "cos", "square", "triangle", "sawtooth", "inversesawtooth"};
const c8* const DepthWords[] = {"lequal", "equal"};
const c8* const CullOffWords[] = {"none", "disable"};

} // namespace

// Compares whole words at pos, so "gl_one" does not match the start of "gl_one_minus_dst_color",
// where an underscore follows. A match returns the list index and moves pos past the word and one
// blank; no match returns -2 and leaves pos alone.
s32 isEqual(const core::stringc& string, u32& pos, const c8* const list[], u32 listSize)
{
    if (!listSize || pos > string.size())
        return -2;
    const c8* text = string.c_str();
    for (u32 i = 0; i < listSize; ++i) {
        const u32 len = u32(strlen(list[i]));
        if (string.size() < pos + len)
            continue;
        const c8 after = text[pos + len];
        if (after != 0 && after != ' ')
            continue;
        if (strncmp(text + pos, list[i], len) == 0) {
            // In "gl_one gl_zero" the first match moves pos from 0 to 7. After the last word pos
            // is size() + 1, which the guard at the top answers with -2.
            pos += len + 1;
            return s32(i);
        }
    }
    return -2;
}

f32 getAsFloat(const core::stringc& string, u32& pos)
{
    if (pos >= string.size()) {
        ++pos;
        return 0.f;
    }
    const c8* begin = string.c_str() + pos;
    f32 value = 0.f;
    const c8* stop = meshformats::readNumber(begin, string.c_str() + string.size(), value);
    pos += u32(stop - begin) + 1;
    return value;
}

f32 SModifierFunction::evaluate(f32 dt) const
{
    f32 x = (dt + phase) * frequency;
    // Keeps the fraction of the period, in [0, 1); floor makes this hold for negative x too, as
    // -0.25 becomes 0.75. With a square wave, frequency 2, phase 0 and dt 0.75, x is 1.5 and then
    // 0.5, so y is -1.
    x = x - std::floor(x);
    f32 y = 0.f;
    switch (waveform) {
    case 0: y = f32(std::sin(2.0 * 3.141592653589793 * x)); break;
    case 1: y = f32(std::cos(2.0 * 3.141592653589793 * x)); break;
    case 2: y = x < 0.5f ? 1.f : -1.f; break;
    case 3: y = x < 0.5f ? 2.f * x - 1.f : 2.f - 2.f * x; break;
    case 4: y = x; break;
    case 5: y = 1.f - x; break;
    default: break;
    }
    return base + y * amplitude;
}

// Reads "sin 0 1 0 0.5" as waveform 0, base 0, amplitude 1, phase 0 and frequency 0.5, and leaves
// pos after the last number. An empty string leaves fill as it was.
void getModifierFunc(SModifierFunction& fill, const core::stringc& string, u32& pos)
{
    if (string.empty())
        return;
    fill.waveform = isEqual(string, pos, WaveWords, 6);
    // evaluate has no case for -2, so an unmatched word falls back to index 0, the sine. pos has
    // not moved then, and the numbers are read from that same place.
    if (fill.waveform == -2)
        fill.waveform = 0;
    fill.base = getAsFloat(string, pos);
    fill.amplitude = getAsFloat(string, pos);
    fill.phase = getAsFloat(string, pos);
    fill.frequency = getAsFloat(string, pos);
}

// The first word picks the case, and the second matters only for the gl_ factors. An unknown first
// word leaves blendfunc untouched, and the solid and additive cases do not write typeParam, so the
// caller must fill in defaults beforehand.
void getBlendFunc(const core::stringc& string, SBlendFunc& blendfunc)
{
    if (string.empty())
        return;
    u32 pos = 0;
    const s32 srcFact = isEqual(string, pos, BlendWords, 16);
    if (srcFact < 0)
        return;
    const s32 dstFact = isEqual(string, pos, BlendWords, 16);

    auto general = [&]() {
        blendfunc.materialType = video::EMT_ONETEXTURE_BLEND;
        // Packs both factors into one number: "gl_dst_color gl_zero" gives 0x40000 | 2 << 8 | 0 =
        // 262656, the value the "filter" case sets directly. It stays well below 2^24, so the f32
        // holds it exactly.
        const s32 packed = dstFact < 0 ? -2 : (0x40000 | (srcFact << 8) | dstFact);
        blendfunc.typeParam = f32(packed);
        blendfunc.transparent = !(srcFact == GL_SRC_COLOR && dstFact == GL_ZERO);
    };

    switch (srcFact) {
    case GL_ONE:
        if (dstFact == GL_ZERO) {
            blendfunc.materialType = video::EMT_SOLID;
            blendfunc.transparent = false;
        } else if (dstFact == GL_ONE) {
            blendfunc.materialType = video::EMT_TRANSPARENT_ADD_COLOR;
            blendfunc.transparent = true;
        } else
            general();
        break;
    case GL_SRC_ALPHA:
        if (dstFact == GL_ONE_MINUS_SRC_ALPHA) {
            blendfunc.materialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
            blendfunc.typeParam = 1.f / 255.f;
            blendfunc.transparent = true;
        } else
            general();
        break;
    case ADD:
        blendfunc.materialType = video::EMT_TRANSPARENT_ADD_COLOR;
        blendfunc.transparent = true;
        break;
    case FILTER:
        blendfunc.materialType = video::EMT_ONETEXTURE_BLEND;
        blendfunc.typeParam = 262656.f;
        blendfunc.transparent = false;
        break;
    case BLEND:
        blendfunc.materialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
        blendfunc.typeParam = 1.f / 255.f;
        blendfunc.transparent = true;
        break;
    case GE128:
        blendfunc.materialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
        blendfunc.typeParam = 0.5f;
        blendfunc.transparent = true;
        break;
    case GT0:
        blendfunc.materialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
        blendfunc.typeParam = 1.f / 255.f;
        blendfunc.transparent = true;
        break;
    default:
        general();
        break;
    }
}

// Gives 2 for "equal" alone; "lequal", an unknown word and an empty string all give 3.
u32 getDepthFunction(const core::stringc& string)
{
    u32 pos = 0;
    return isEqual(string, pos, DepthWords, 2) == 1 ? 2u : 3u;
}

bool isDisabled(const core::stringc& string)
{
    u32 pos = 0;
    return isEqual(string, pos, CullOffWords, 2) >= 0;
}

// Turns the blank-separated names from pos onwards into textures, one slot per name in order. A
// name without a usable file gets a null slot, so later indices still match their names. pos ends
// one past the end of the string.
void getTextures(core::array<video::ITexture*>& textures, const core::stringc& string, u32& pos,
                 io::IFileSystem* fileSystem, video::IVideoDriver* driver)
{
    std::vector<std::string> names;
    const std::string text(string.c_str(), string.size());
    while (pos <= text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        names.push_back(text.substr(pos, end - pos));
        pos = u32(end + 1);
    }

    textures.clear();
    for (const std::string& name : names) {
        // The extension written in the shader is ignored: "../a/b.tga" is confined to "b.tga", cut
        // to "b", then tried as "b.jpg" and after that as "b.tga".
        std::string stem = meshformats::confinedName(name);
        const size_t dot = stem.find_last_of('.');
        if (dot != std::string::npos)
            stem.erase(dot);
        video::ITexture* found = 0;
        for (const char* extension : {".jpg", ".tga"}) {
            const std::string candidate = stem + extension;
            if (fileSystem && driver && fileSystem->existFile(candidate.c_str()))
                found = driver->getTexture(candidate.c_str());
            if (found)
                break;
        }
        textures.push_back(found);
    }
}

} // namespace quake3
} // namespace scene
} // namespace zoz
