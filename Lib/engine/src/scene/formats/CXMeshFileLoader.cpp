#include "CXMeshFileLoader.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "IReadFile.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

bool isWhiteSpace(u8 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDelimiter(u8 c)
{
    return c == '{' || c == '}' || c == ';' || c == ',';
}

bool isDigit(u8 c)
{
    return c >= '0' && c <= '9';
}

/// A colour channel: the number times 255, truncated toward zero (0 when
/// negative), its low 8 bits.
u32 channel(f32 f)
{
    f64 v = f64(f) * 255.0;
    if (!(v > 0.0))
        return 0;
    if (v >= 4294967296.0)
        v = std::fmod(v, 4294967296.0);
    return u32(v) & 0xFF;
}

const c8* const KeywordNames[] = {"WORD", "DWORD", "FLOAT", "DOUBLE", "CHAR", "UCHAR", "SWORD", "SDWORD",
                                  "void", "string", "unicode", "cstring", "array"};

} // namespace

CXMeshFileLoader::CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
    : SceneManager(smgr), FileSystem(fs), SkinnedMesh(0), MajorVersion(0), MinorVersion(0), IsBinary(false),
      ListRemaining(0), Pos(0), End(0), FloatSize(0)
{
}

CXMeshFileLoader::~CXMeshFileLoader() {}

bool CXMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    if (!fileName)
        return false;
    const size_t n = std::strlen(fileName);
    return n >= 2 && fileName[n - 2] == '.' && fileName[n - 1] == 'x';
}

IAnimatedMesh* CXMeshFileLoader::createMesh(io::IReadFile*)
{
    // Stand-in: the data objects (frames, meshes, materials, skin weights,
    // animations) are not turned into a skinned mesh yet, so every file is
    // declined; the reading layer below is complete.
    return 0;
}

void CXMeshFileLoader::clearReading()
{
    MajorVersion = MinorVersion = 0;
    IsBinary = false;
    ListRemaining = 0;
    FloatSize = 0;
    Data.clear();
    Pos = End = 0;
}

core::stringc CXMeshFileLoader::stripPathFromString(const core::stringc& path, bool directory)
{
    const c8* p = path.c_str();
    s32 separator = -1;
    for (u32 i = 0; i < path.size(); ++i)
        if (p[i] == '/' || p[i] == '\\')
            separator = s32(i);
    if (directory)
        return separator < 0 ? core::stringc() : core::stringc(p, u32(separator + 1));
    return separator < 0 ? path : core::stringc(p + separator + 1, path.size() - u32(separator + 1));
}

bool CXMeshFileLoader::readFileIntoMemory(io::IReadFile* file)
{
    clearReading();
    const long size = file->getSize();
    if (size < 16) {
        os::Printer::log("X File is too small.", ELL_WARNING);
        return false;
    }
    Data.resize(size_t(size));
    if (file->read(Data.data(), u32(size)) != s32(size)) {
        os::Printer::log("Could not read from x file.", ELL_WARNING);
        Data.clear();
        return false;
    }
    End = Data.size();
    if (std::memcmp(Data.data(), "xof ", 4) != 0) {
        os::Printer::log("Not an x file, wrong header.", ELL_WARNING);
        return false;
    }
    auto leadingNumber = [&](u32 at) {
        u32 n = 0;
        for (u32 i = at; i < at + 2 && isDigit(Data[i]); ++i)
            n = n * 10 + u32(Data[i] - '0');
        return n;
    };
    MajorVersion = leadingNumber(4);
    MinorVersion = leadingNumber(6);
    if (std::memcmp(Data.data() + 8, "txt ", 4) == 0)
        IsBinary = false;
    else if (std::memcmp(Data.data() + 8, "bin ", 4) == 0)
        IsBinary = true;
    else {
        os::Printer::log("Only uncompressed x files currently supported.", ELL_WARNING);
        return false;
    }
    ListRemaining = 0;
    if (std::memcmp(Data.data() + 12, "0032", 4) == 0)
        FloatSize = 4;
    else if (std::memcmp(Data.data() + 12, "0064", 4) == 0)
        FloatSize = 8;
    else {
        os::Printer::log("Float size not supported.", ELL_WARNING);
        return false;
    }
    Pos = 16;
    if (!IsBinary) {
        while (Pos < End && Data[Pos] != '\r' && Data[Pos] != '\n')
            ++Pos;
        if (Pos < End)
            ++Pos;
    }
    FileDir = stripPathFromString(file->getFileName() ? file->getFileName() : "", true);
    return true;
}

u16 CXMeshFileLoader::readU16()
{
    const u16 v = u16(Data[Pos] | (Data[Pos + 1] << 8));
    Pos += 2;
    return v;
}

u32 CXMeshFileLoader::readU32()
{
    const u8* p = &Data[Pos];
    Pos += 4;
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}

void CXMeshFileLoader::skipWhiteSpaceAndComments()
{
    while (Pos < End) {
        const u8 c = Data[Pos];
        if (isWhiteSpace(c)) {
            ++Pos;
        } else if (c == '#' || (c == '/' && Pos + 1 < End && Data[Pos + 1] == '/')) {
            while (Pos < End && Data[Pos] != '\n' && Data[Pos] != '\r')
                ++Pos;
        } else {
            break;
        }
    }
}

core::stringc CXMeshFileLoader::getNextToken()
{
    if (!IsBinary) {
        skipWhiteSpaceAndComments();
        if (Pos >= End)
            return core::stringc();
        const u64 start = Pos;
        if (isDelimiter(Data[Pos])) {
            ++Pos;
        } else {
            while (Pos < End && !isWhiteSpace(Data[Pos]) && !isDelimiter(Data[Pos]))
                ++Pos;
        }
        return core::stringc(reinterpret_cast<const c8*>(&Data[start]), u32(Pos - start));
    }

    // A record that runs past the end of the data ends the data.
    auto ran = [&]() {
        Pos = End;
        return core::stringc();
    };
    if (!has(2))
        return ran();
    const u16 code = readU16();
    switch (code) {
    case 1:
    case 2: {
        if (!has(4))
            return ran();
        const u32 count = readU32();
        if (!has(u64(count) + (code == 2 ? 2 : 0)))
            return ran();
        const core::stringc text(reinterpret_cast<const c8*>(&Data[Pos]), count);
        Pos += count + (code == 2 ? 2 : 0);
        return text;
    }
    case 3:
        if (!has(4))
            return ran();
        Pos += 4;
        return "<integer>";
    case 5:
        if (!has(16))
            return ran();
        Pos += 16;
        return "<guid>";
    case 6:
    case 7: {
        if (!has(4))
            return ran();
        const u64 count = readU32();
        const u64 bytes = count * (code == 6 ? 4 : FloatSize);
        if (!has(bytes))
            return ran();
        Pos += bytes;
        return code == 6 ? "<int_list>" : "<flt_list>";
    }
    case 10: return "{";
    case 11: return "}";
    case 12: return "(";
    case 13: return ")";
    case 14: return "[";
    case 15: return "]";
    case 16: return "<";
    case 17: return ">";
    case 18: return ".";
    case 19: return ",";
    case 20: return ";";
    case 31: return "template";
    default:
        if (code >= 40 && code <= 52)
            return KeywordNames[code - 40];
        return core::stringc();
    }
}

bool CXMeshFileLoader::findNextNumber()
{
    while (Pos < End) {
        const u8 c = Data[Pos];
        if (c == '-' || c == '.' || isDigit(c))
            return true;
        if (c == '#' || (c == '/' && Pos + 1 < End && Data[Pos + 1] == '/')) {
            while (Pos < End && Data[Pos] != '\n' && Data[Pos] != '\r')
                ++Pos;
        } else {
            ++Pos;
        }
    }
    return false;
}

u32 CXMeshFileLoader::readInt()
{
    if (IsBinary) {
        if (ListRemaining == 0) {
            if (!has(2)) {
                Pos = End;
                return 0;
            }
            if (readU16() == 6) {
                if (!has(4)) {
                    Pos = End;
                    return 0;
                }
                ListRemaining = readU32();
            } else {
                ListRemaining = 1;
            }
        }
        --ListRemaining;
        if (!has(4)) {
            Pos = End;
            return 0;
        }
        return readU32();
    }
    if (!findNextNumber() || Data[Pos] == '-' || Data[Pos] == '.')
        return 0;
    u32 value = 0;
    while (Pos < End && isDigit(Data[Pos]))
        value = value * 10 + u32(Data[Pos++] - '0');
    return value;
}

f32 CXMeshFileLoader::readFloat()
{
    if (IsBinary) {
        if (ListRemaining == 0) {
            if (!has(2)) {
                Pos = End;
                return 0.f;
            }
            if (readU16() == 7) {
                if (!has(4)) {
                    Pos = End;
                    return 0.f;
                }
                ListRemaining = readU32();
            } else {
                ListRemaining = 1;
            }
        }
        --ListRemaining;
        if (!has(FloatSize)) {
            Pos = End;
            return 0.f;
        }
        if (FloatSize == 8) {
            u64 bits = readU32();
            bits |= u64(readU32()) << 32;
            f64 d;
            std::memcpy(&d, &bits, sizeof d);
            return f32(d);
        }
        const u32 bits = readU32();
        f32 f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    // Text numbers read as C reads them: a sign, digits, a fraction and an
    // exponent introduced by 'e' or 'E' with its own optional sign.
    if (!findNextNumber())
        return 0.f;
    const bool negative = Data[Pos] == '-';
    if (negative)
        ++Pos;
    const u64 start = Pos;
    bool digits = false;
    while (Pos < End && isDigit(Data[Pos])) {
        ++Pos;
        digits = true;
    }
    if (Pos < End && Data[Pos] == '.') {
        ++Pos;
        while (Pos < End && isDigit(Data[Pos])) {
            ++Pos;
            digits = true;
        }
    }
    if (!digits)
        return 0.f;
    if (Pos < End && (Data[Pos] == 'e' || Data[Pos] == 'E')) {
        u64 e = Pos + 1;
        if (e < End && (Data[e] == '+' || Data[e] == '-'))
            ++e;
        if (e < End && isDigit(Data[e])) {
            while (e < End && isDigit(Data[e]))
                ++e;
            Pos = e;
        }
    }
    f32 value = 0.f;
    const char* first = reinterpret_cast<const char*>(&Data[start]);
    std::from_chars(first, first + (Pos - start), value);
    return negative ? -value : value;
}

bool CXMeshFileLoader::readRGBA(video::SColor& color)
{
    const f32 r = readFloat(), g = readFloat(), b = readFloat(), a = readFloat();
    color = video::SColor(channel(a), channel(r), channel(g), channel(b));
    return checkForOneFollowingSemicolons();
}

void CXMeshFileLoader::readRGB(video::SColor& color)
{
    const f32 r = readFloat(), g = readFloat(), b = readFloat();
    color = video::SColor(255, channel(r), channel(g), channel(b));
    checkForOneFollowingSemicolons();
}

bool CXMeshFileLoader::checkForOneFollowingSemicolons()
{
    return IsBinary || getNextToken() == ";";
}

bool CXMeshFileLoader::checkForTwoFollowingSemicolons()
{
    if (IsBinary)
        return true;
    return getNextToken() == ";" && getNextToken() == ";";
}

bool CXMeshFileLoader::getNextTokenAsString(core::stringc& out)
{
    if (IsBinary) {
        out = getNextToken();
        return true;
    }
    skipWhiteSpaceAndComments();
    if (Pos >= End || Data[Pos] != '"')
        return false;
    const u64 start = ++Pos;
    while (Pos < End && Data[Pos] != '"')
        ++Pos;
    out += core::stringc(reinterpret_cast<const c8*>(&Data[start]), u32(Pos - start));
    if (Pos + 1 < End && Data[Pos] == '"' && Data[Pos + 1] == ';') {
        Pos += 2;
        return true;
    }
    return false;
}

bool CXMeshFileLoader::readHeadOfDataObject(core::stringc* outName)
{
    const core::stringc token = getNextToken();
    if (token == "{")
        return true;
    if (outName)
        *outName = token;
    return getNextToken() == "{";
}

bool CXMeshFileLoader::parseUnknownDataObject()
{
    for (;;) {
        const core::stringc t = getNextToken();
        if (t.size() == 0)
            return false;
        if (t == "{")
            break;
    }
    u32 depth = 1;
    while (depth) {
        const core::stringc t = getNextToken();
        if (t.size() == 0)
            return false;
        if (t == "{")
            ++depth;
        else if (t == "}")
            --depth;
    }
    return true;
}

bool CXMeshFileLoader::parseDataObjectTemplate()
{
    core::stringc name;
    if (!readHeadOfDataObject(&name)) {
        os::Printer::log("Left delimiter in template data object missing.", name.c_str(), ELL_ERROR);
        return false;
    }
    getNextToken(); // the template's GUID
    for (;;) {
        const core::stringc t = getNextToken();
        if (t.size() == 0)
            return false;
        if (t == "}")
            return true;
    }
}

} // namespace scene
} // namespace zoz
