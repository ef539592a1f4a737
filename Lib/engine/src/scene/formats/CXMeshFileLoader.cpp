/*
 * Parses uncompressed .x files, text or binary, into a skinned mesh. createMesh drives a run: load
 * reads the file into Data, parseDataObject hands one top-level object at a time to the parser for
 * its type, and buildMesh then turns each gathered SXMesh into buffers. The parsers share the
 * cursor Pos and take tokens and numbers through getNextToken, readInt and readFloat, which hide
 * the difference between the two encodings. Joints are found by name, so frames, skin weights and
 * animations may refer to one in whichever order they come. Buffers are built after parsing ends,
 * and finalize runs last.
 */
#include "CXMeshFileLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "CSkinnedMesh.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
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
    // 1.0 gives 255, 0.5 gives 127.5 and so 127, and 2.0 gives 510, whose low 8 bits are 254.
    f64 v = f64(f) * 255.0;
    // Not a number and infinities read as 0, like negative values.
    if (!(v > 0.0) || std::isinf(v))
        return 0;
    // Converting a double beyond the u32 range to u32 is undefined, so the value is first reduced
    // modulo 2^32, which leaves its low 8 bits unchanged.
    if (v >= 4294967296.0)
        v = std::fmod(v, 4294967296.0);
    return u32(v) & 0xFF;
}

// Binary token codes 40 to 52 index this table after 40 is subtracted, so the order and the count
// of 13 must match the range test in getNextToken.
const c8* const KeywordNames[] = {"WORD", "DWORD", "FLOAT", "DOUBLE", "CHAR", "UCHAR", "SWORD", "SDWORD",
                                  "void", "string", "unicode", "cstring", "array"};

} // namespace

CXMeshFileLoader::CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
    : SceneManager(smgr), FileSystem(fs), SkinnedMesh(0), MajorVersion(0), MinorVersion(0), IsBinary(false),
      ListRemaining(0), Pos(0), End(0), FloatSize(0), NamedJoints(0), ReachSteps(0)
{
}

CXMeshFileLoader::~CXMeshFileLoader()
{
    for (SXMesh* m : Meshes)
        delete m;
}

bool CXMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    if (!fileName)
        return false;
    const size_t n = std::strlen(fileName);
    return n >= 2 && fileName[n - 2] == '.' && fileName[n - 1] == 'x';
}

IAnimatedMesh* CXMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    // The reference that comes with the new mesh goes to the caller on success and is dropped on
    // failure. The member is reset either way, so that the loader keeps no pointer to a mesh it
    // does not own.
    SkinnedMesh = new CSkinnedMesh();
    CSkinnedMesh* mesh = SkinnedMesh;
    if (load(file)) {
        mesh->finalize();
    } else {
        mesh->drop();
        mesh = 0;
    }
    // load does not clear TemplateMaterials or Meshes itself, so materials and meshes left here
    // would turn up again in the next file read by the same loader.
    clearReading();
    TemplateMaterials.clear();
    for (SXMesh* m : Meshes)
        delete m;
    Meshes.clear();
    SkinnedMesh = 0;
    return mesh;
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
    // The separator stays with the directory: "a/b.png" splits into "a/" and "b.png", so FileDir
    // can be joined to a file name directly. A path without a separator has an empty directory and
    // is its own file name.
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
    // The fixed header takes 16 bytes: the magic at 0, two digits each of major and minor version
    // at 4 and 6, the encoding at 8 and the float width in bits at 12. The size test makes these
    // fixed offsets readable.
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
    // Neither this nor readU32 checks the bounds: callers must have asked has() for the bytes
    // first. Bytes are joined low one first, whatever the host's order.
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

// Gives the next token and moves past it. An empty string means the end of the data, and in binary
// also an unknown code, so the parsers' loops must stop on it. In text a delimiter is a token by
// itself: "Mesh{3;" yields "Mesh", "{", "3" and ";". Binary records are mapped to the same words,
// so the parsers compare strings for both encodings.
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
        // Adding in 64 bits keeps a count near 2^32 from wrapping past the check. Code 2 has two
        // more bytes after its text, which are skipped with it.
        if (!has(u64(count) + (code == 2 ? 2 : 0)))
            return ran();
        const core::stringc text(reinterpret_cast<const c8*>(&Data[Pos]), count);
        Pos += count + (code == 2 ? 2 : 0);
        return text;
    }
    // Numbers met while looking for a token are stepped over as a whole and yield a placeholder
    // word. This lets parseUnknownDataObject pass objects whose layout it does not know.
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

// Moves to the next byte that can begin a number: a digit, '-' or '.'. Everything else on the way
// is skipped, commas, semicolons, letters and braces included, which is why number lists need no
// separator checks. Comments are jumped whole, since digits inside them would otherwise be read as
// data.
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
        // ListRemaining holds how many values of the current binary list are still unread. At 0 a
        // new record head is read: code 6 brings a count, other codes are taken as a single value.
        // One list may serve several calls, even from different parsers, so the state lives in the
        // loader.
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
    // Stops in front of a sign or a point and gives 0, so a second call does not move on; loops
    // that rely on progress must check for that. Digits beyond 32 bits wrap: 4294967296 reads as
    // 0.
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
        // A 64-bit value is read as two halves, low half first, in separate statements so the
        // order is fixed, then narrowed to f32.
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
        // The exponent is taken only when a digit follows: "2e-3" is read whole, while "2em" stops
        // after the 2 and leaves "em" unread.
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
    // from_chars does not depend on the locale. A number outside the f32 range, such as 1e99,
    // leaves value unchanged, so it reads as 0.
    std::from_chars(first, first + (Pos - start), value);
    return negative ? -value : value;
}

bool CXMeshFileLoader::readRGBA(video::SColor& color)
{
    // Separate declarators are evaluated in order, which plain function arguments would not
    // guarantee. SColor takes alpha first, while the file gives it last.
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
    // In text this consumes one token even when it is not a semicolon, so a failed test cannot
    // simply be repeated. For binary input it returns true without reading.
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
    // Text needs a quoted string followed at once by a semicolon, which is consumed too. The
    // characters are appended to out, while binary replaces it, so callers pass an empty string.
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
    // The name is optional: for "Frame Root {" Root is stored, for "Frame {" outName stays
    // untouched. Without outName a name is read and dropped.
    const core::stringc token = getNextToken();
    if (token == "{")
        return true;
    if (outName)
        *outName = token;
    return getNextToken() == "{";
}

bool CXMeshFileLoader::parseUnknownDataObject()
{
    // Skips an object whose type has been read: first its optional name up to the opening brace,
    // then everything until the braces balance. Counting depth lets nested objects pass; an end of
    // data inside is a failure.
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

// ---- data objects ----

bool CXMeshFileLoader::fail(const c8* message, const c8* hint) const
{
    // The result is always false so that a parser can log and give up in one statement. Where a
    // caller ignores it, the message is a plain warning and parsing goes on.
    if (hint)
        os::Printer::log(message, hint, ELL_WARNING);
    else
        os::Printer::log(message, ELL_WARNING);
    return false;
}

bool CXMeshFileLoader::load(io::IReadFile* file)
{
    // These tables hold pointers and numbers of the joints of one mesh. Kept from an earlier run,
    // they would match joints that belong to another mesh.
    JointsByName.clear();
    NamedJoints = 0;
    JointLinks.clear();
    JointLevels.clear();
    if (!readFileIntoMemory(file))
        return false;
    // Gives linkJoint's searches a budget proportional to the file: 1,000 bytes allow 16,000 looks
    // at a child in total.
    ReachSteps = u64(Data.size()) * 16;
    // A damaged file gives what was parsed before the damage.
    while (parseDataObject()) {
    }
    // Meshes are added to the list before they are parsed, so one cut off by damage is built too,
    // from what it has. load therefore fails only when readFileIntoMemory does.
    for (SXMesh* m : Meshes)
        buildMesh(*m);
    return true;
}

bool CXMeshFileLoader::parseDataObject()
{
    const core::stringc token = getNextToken();
    if (token.size() == 0)
        return false;
    if (token == "template")
        return parseDataObjectTemplate();
    if (token == "Frame")
        return parseDataObjectFrame(0, 0);
    if (token == "Mesh") {
        Meshes.push_back(new SXMesh());
        return parseDataObjectMesh(*Meshes.back());
    }
    if (token == "AnimationSet")
        return parseDataObjectAnimationSet();
    if (token == "Material") {
        // A material here is kept under its name for meshes that refer to it by "{ name }". The
        // list is searched while the mesh is parsed, so a material must come before the mesh that
        // names it.
        TemplateMaterials.push_back(STemplateMaterial());
        TemplateMaterials.back().Name = getNextToken();
        return parseDataObjectMaterial(TemplateMaterials.back().Material);
    }
    if (token == "}") {
        fail("} found in dataObject");
        return true;
    }
    fail("Unknown data object in animation of .x file", token.c_str());
    return parseUnknownDataObject();
}

u32 CXMeshFileLoader::jointNamed(const core::stringc& name)
{
    // Weights and animations may name a joint before its frame appears. Such a joint is made
    // without a parent; parseDataObjectFrame finds it later by name and links it. The number
    // returned relies on createJoint adding at the end.
    const s32 found = firstJointNamed(name);
    if (found >= 0)
        return u32(found);
    SkinnedMesh->createJoint(0)->Name = name;
    return SkinnedMesh->getAllJoints().size() - 1;
}

s32 CXMeshFileLoader::firstJointNamed(const core::stringc& name)
{
    core::array<Joint*>& joints = SkinnedMesh->getAllJoints();
    // Joints are entered in the table when first seen here and not again, so a new joint must have
    // its name set before the next lookup. emplace keeps the earlier entry, so among equal names
    // the lowest number wins. NamedJoints marks how far the table reaches, which spares a scan of
    // the joints on each lookup.
    for (; NamedJoints < joints.size(); ++NamedJoints)
        JointsByName.emplace(std::string(joints[NamedJoints]->Name.c_str(), joints[NamedJoints]->Name.size()),
                             NamedJoints);
    const auto found = JointsByName.find(std::string(name.c_str(), name.size()));
    return found == JointsByName.end() ? -1 : s32(found->second);
}

namespace {

// Frames nest by recursion; a file cannot ask for more levels than this.
const u32 MaxFrameDepth = 256;

// Frames that name a joint again link it below another parent, so a file of
// shallow frames can chain joints without end; the bone nodes made from them
// hang one below the other and every walk of the scene recurses once a
// level. No joint is linked deeper than this.
const u32 MaxJointLevels = 256;

} // namespace

u32 CXMeshFileLoader::levelOf(const Joint* joint) const
{
    const auto found = JointLevels.find(joint);
    return found == JointLevels.end() ? 1 : found->second;
}

// Lists joint below parent and updates the levels; false only when the chain would become too
// deep. True does not mean a link was made: a loop or a spent budget leaves the tree as it was, so
// parsing can go on. Refusing loops keeps the links free of cycles, which the height computation
// relies on. The walk keeps its own stack instead of recursing.
bool CXMeshFileLoader::linkJoint(Joint* parent, Joint* joint)
{
    // Walks the joints below joint, each once, children after their parent
    // is entered and before it is left; order ends up holding them parents
    // last, and height the levels of the longest chain down from each.
    std::vector<const Joint*> order;
    std::unordered_map<const Joint*, u32> height;
    std::vector<std::pair<const Joint*, u32>> open = {std::make_pair(joint, 0u)};
    std::unordered_set<const Joint*> entered = {joint};
    if (joint == parent)
        return true;
    while (!open.empty()) {
        const Joint* j = open.back().first;
        const u32 next = open.back().second;
        if (next < j->Children.size()) {
            ++open.back().second;
            const Joint* c = j->Children[next];
            if (c == parent)
                return true; // a loop: the joint stays where it is
            // A file that names large trees again under many parents would
            // make these searches grow with the square of its size; once
            // its allowance is spent no further link is made. Every child
            // looked at takes a step, one reached before as well: joints
            // that many parents list cost a look from each of them.
            if (ReachSteps == 0)
                return true;
            --ReachSteps;
            if (!entered.insert(c).second)
                continue;
            open.push_back(std::make_pair(c, 0u));
            continue;
        }
        u32 below = 0;
        for (u32 i = 0; i < j->Children.size(); ++i)
            below = std::max(below, height[j->Children[i]]);
        height[j] = below + 1;
        order.push_back(j);
        open.pop_back();
    }
    const u32 top = levelOf(parent) + 1;
    // top is the level joint would take, and its height counts joint itself, hence the -1. With
    // the parent on level 200, a height of 56 ends at level 256 and passes, while 57 gives 257 and
    // fails. The test precedes the link, so a refusal changes nothing.
    if (u64(top) + height[joint] - 1 > MaxJointLevels)
        return fail("Joints chain too deeply in x file");
    parent->Children.push_back(joint);
    JointLinks.insert(std::make_pair(parent, joint));
    // Every joint below takes the deepest of its parents' levels plus one;
    // parents come before their children in the reversed order.
    std::unordered_map<const Joint*, u32> level = {{joint, top}};
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // Levels never drop: a joint on level 2 that is now also listed below a parent on level 5
        // moves to 6, and a later link below a shallower parent leaves it there.
        const u32 l = std::max(level[*it], levelOf(*it));
        JointLevels[*it] = l;
        for (u32 i = 0; i < (*it)->Children.size(); ++i) {
            u32& c = level[(*it)->Children[i]];
            c = std::max(c, l + 1);
        }
    }
    return true;
}

bool CXMeshFileLoader::parseDataObjectFrame(Joint* parent, u32 depth)
{
    // A frame makes or reuses the joint of its name and fills it from its members; child frames
    // recurse with that joint as parent. A false result runs up through the enclosing frames and
    // ends the parsing of the file, whereas an unknown member is skipped.
    if (depth >= MaxFrameDepth)
        return fail("Frames nest too deeply in x file");
    core::stringc name;
    if (!readHeadOfDataObject(&name))
        return fail("No opening brace in Frame found in x file");
    core::array<Joint*>& joints = SkinnedMesh->getAllJoints();
    Joint* joint = 0;
    s32 number = -1;
    if (name.size()) {
        // A joint found here may come from an earlier frame of the same name, or from weights or
        // an animation that named it first. JointLinks is asked before linkJoint to spare the
        // search for a pair already linked.
        number = firstJointNamed(name);
        if (number >= 0)
            joint = joints[u32(number)];
        // A frame that names one of its own ancestors would close a loop
        // in the joint tree; it stays where it is. A joint named again
        // below the same parent is listed there once.
        if (joint && parent && !JointLinks.count(std::make_pair(parent, joint)) && !linkJoint(parent, joint))
            return false;
    }
    // A new joint has nothing below it, so the parent's level alone decides and no search is
    // needed. An unnamed frame gets a joint of its own each time.
    if (!joint) {
        if (parent && levelOf(parent) >= MaxJointLevels)
            return fail("Joints chain too deeply in x file");
        joint = SkinnedMesh->createJoint(parent);
        if (parent) {
            JointLinks.insert(std::make_pair(parent, joint));
            JointLevels[joint] = levelOf(parent) + 1;
        }
        // The name must be set before members are parsed, because the first lookup among them
        // enters the joint in the name table for good.
        joint->Name = name;
        number = s32(joints.size()) - 1;
    }
    for (;;) {
        const core::stringc token = getNextToken();
        if (token.size() == 0)
            return fail("Unexpected ending found in Frame in x file.");
        if (token == "}")
            return true;
        if (token == "Frame") {
            if (!parseDataObjectFrame(joint, depth + 1))
                return false;
        } else if (token == "FrameTransformMatrix") {
            if (!parseDataObjectTransformationMatrix(joint->LocalMatrix))
                return false;
        } else if (token == "Mesh") {
            Meshes.push_back(new SXMesh());
            Meshes.back()->OwnerJoint = number;
            if (!parseDataObjectMesh(*Meshes.back()))
                return false;
        } else {
            fail("Unknown data object in frame in x file", token.c_str());
            if (!parseUnknownDataObject())
                return false;
        }
    }
}

bool CXMeshFileLoader::parseDataObjectTransformationMatrix(core::CMatrix4<f32>& matrix)
{
    if (!readHeadOfDataObject())
        return fail("No opening brace in Transformation Matrix found in x file");
    for (u32 i = 0; i < 16; ++i)
        matrix[i] = readFloat();
    // The first result is ignored and the second decides, so one stray token, such as a comma, may
    // stand in front of the last semicolon.
    checkForOneFollowingSemicolons();
    if (!checkForOneFollowingSemicolons())
        return fail("No finishing semicolon in Transformation Matrix found in x file");
    if (getNextToken() != "}")
        return fail("No closing brace in Transformation Matrix found in x file");
    return true;
}

bool CXMeshFileLoader::parseDataObjectMesh(SXMesh& mesh)
{
    core::stringc name;
    if (!readHeadOfDataObject(&name))
        return fail("No opening brace in Mesh found in x file");

    const u32 vertexCount = readInt();
    // Every count must be able to stand in the data that remains.
    if (!countFits(vertexCount))
        return fail("Unexpected ending found in Mesh in x file.");
    mesh.Vertices.resize(vertexCount);
    for (video::S3DVertex& v : mesh.Vertices) {
        v.Pos.X = readFloat();
        v.Pos.Y = readFloat();
        v.Pos.Z = readFloat();
        v.Normal = core::vector3df(0, 0, 0);
        v.TCoords = core::vector2df(0, 0);
        v.Color = video::SColor(255, 255, 255, 255);
    }
    if (!checkForTwoFollowingSemicolons())
        return fail("No finishing semicolon in Mesh Vertex Array found in x file");

    const u32 faceCount = readInt();
    if (!countFits(faceCount))
        return fail("Unexpected ending found in Mesh in x file.");
    mesh.FaceIndexCounts.resize(faceCount);
    mesh.Indices.reserve(size_t(faceCount) * 3);
    std::vector<u32> polygon;
    for (u32 f = 0; f < faceCount; ++f) {
        const u32 corners = readInt();
        if (corners < 3)
            return fail("Invalid face count (<3) found in Mesh x file reader.");
        if (!countFits(corners))
            return fail("Unexpected ending found in Mesh in x file.");
        polygon.resize(corners);
        for (u32& p : polygon)
            p = readInt();
        // Each polygon is cut into a fan around its first corner: 0 1 2 3 4 becomes 0 1 2, 0 2 3
        // and 0 3 4, which is 9 = 3 * 5 - 6 indices. FaceIndexCounts keeps that number so that
        // normals and materials, given per polygon, can be matched to triangles.
        for (u32 k = 1; k + 1 < corners; ++k) {
            mesh.Indices.push_back(polygon[0]);
            mesh.Indices.push_back(polygon[k]);
            mesh.Indices.push_back(polygon[k + 1]);
        }
        mesh.FaceIndexCounts[f] = 3 * corners - 6;
    }
    if (!checkForTwoFollowingSemicolons())
        return fail("No finishing semicolon in Mesh Face Array found in x file");

    for (;;) {
        const core::stringc token = getNextToken();
        bool ok = true;
        if (token.size() == 0)
            return fail("Unexpected ending found in Mesh in x file.");
        if (token == "}")
            return true;
        if (token == "MeshNormals")
            ok = parseDataObjectMeshNormals(mesh);
        else if (token == "MeshTextureCoords")
            ok = parseDataObjectMeshTextureCoords(mesh);
        else if (token == "MeshVertexColors")
            ok = parseDataObjectMeshVertexColors(mesh);
        else if (token == "MeshMaterialList")
            ok = parseDataObjectMeshMaterialList(mesh);
        else if (token == "XSkinMeshHeader")
            ok = parseDataObjectSkinMeshHeader(mesh);
        else if (token == "SkinWeights")
            ok = parseDataObjectSkinWeights(mesh);
        else if (token == "VertexDuplicationIndices" || token == "DeclData")
            ok = parseUnknownDataObject();
        else {
            fail("Unknown data object in mesh in x file", token.c_str());
            ok = parseUnknownDataObject();
        }
        if (!ok)
            return false;
    }
}

bool CXMeshFileLoader::parseDataObjectMeshNormals(SXMesh& mesh)
{
    if (!readHeadOfDataObject())
        return fail("No opening brace in Mesh Normals found in x file");
    const u32 normalCount = readInt();
    if (!countFits(normalCount))
        return fail("No finishing semicolon in Mesh Normals Array found in x file");
    std::vector<core::vector3df> normals(normalCount);
    for (core::vector3df& n : normals) {
        n.X = readFloat();
        n.Y = readFloat();
        n.Z = readFloat();
    }
    if (!checkForTwoFollowingSemicolons())
        return fail("No finishing semicolon in Mesh Normals Array found in x file");

    const u32 faceCount = readInt();
    if (!countFits(faceCount))
        return fail("Not matching normal and face index count found in x file");
    // Normal numbers and corners that name nothing are passed over.
    auto setNormal = [&](u64 corner, u32 normal) {
        if (corner < mesh.Indices.size() && normal < normals.size() && mesh.Indices[corner] < mesh.Vertices.size())
            mesh.Vertices[mesh.Indices[corner]].Normal = normals[normal];
    };
    // corner counts triangle corners in the order the faces were cut into fans, so it lines up
    // with mesh.Indices. A vertex shared by several corners keeps the normal set last.
    u64 corner = 0;
    std::vector<u32> polygon;
    for (u32 k = 0; k < faceCount; ++k) {
        const u32 corners = readInt();
        // This is the stored count solved for the corners: a quad has 4 * 3 = 12 = 6 + 6. Each
        // face must have as many normals as corners, or the two fans would drift apart.
        if (k >= mesh.FaceIndexCounts.size() || u64(corners) * 3 != u64(mesh.FaceIndexCounts[k]) + 6 ||
            !countFits(corners))
            return fail("Not matching normal and face index count found in x file");
        polygon.resize(corners);
        for (u32& q : polygon)
            q = readInt();
        for (u32 t = 1; t + 1 < corners; ++t) {
            setNormal(corner++, polygon[0]);
            setNormal(corner++, polygon[t]);
            setNormal(corner++, polygon[t + 1]);
        }
    }
    if (!checkForTwoFollowingSemicolons())
        return fail("No finishing semicolon in Mesh Face Normals Array found in x file");
    if (getNextToken() != "}")
        return fail("No closing brace in Mesh Normals found in x file");
    return true;
}

bool CXMeshFileLoader::parseDataObjectMeshTextureCoords(SXMesh& mesh)
{
    if (!readHeadOfDataObject())
        return fail("No opening brace in Mesh Texture Coordinates found in x file");
    const u32 count = readInt();
    // The count is not bounded beforehand, so the loop also ends with the data. Pairs beyond the
    // vertices are read and dropped to reach the closing semicolons.
    for (u32 i = 0; i < count && Pos < End; ++i) {
        const f32 u = readFloat();
        const f32 v = readFloat();
        if (i < mesh.Vertices.size())
            mesh.Vertices[i].TCoords = core::vector2df(u, v);
    }
    if (!checkForTwoFollowingSemicolons())
        return fail("No finishing semicolon in Mesh Texture Coordinates Array found in x file");
    if (getNextToken() != "}")
        return fail("No closing brace in Mesh Texture Coordinates Array found in x file");
    return true;
}

bool CXMeshFileLoader::parseDataObjectMeshVertexColors(SXMesh& mesh)
{
    if (!readHeadOfDataObject())
        return fail("No opening brace for Mesh Vertex Colors found in x file");
    // Set even when the list covers part of the vertices: buildMesh then leaves all colours alone,
    // and vertices not listed stay white.
    mesh.HasVertexColors = true;
    const u32 count = readInt();
    for (u32 i = 0; i < count && Pos < End; ++i) {
        const u32 vertex = readInt();
        if (vertex >= mesh.Vertices.size())
            return fail("index value in parseDataObjectMeshVertexColors out of bounds");
        // A text entry such as "0; 1.0;1.0;1.0;1.0;;" ends in two semicolons: readRGBA takes one,
        // the next call the other. A comma between entries is skipped by the next readInt, and a
        // third semicolon closes the list.
        readRGBA(mesh.Vertices[vertex].Color);
        checkForOneFollowingSemicolons();
    }
    if (!checkForOneFollowingSemicolons())
        return fail("No finishing semicolon in Mesh Vertex Colors Array found in x file");
    if (getNextToken() != "}")
        return fail("No closing brace in Mesh Vertex Colors Array found in x file");
    return true;
}

bool CXMeshFileLoader::parseDataObjectMeshMaterialList(SXMesh& mesh)
{
    if (!readHeadOfDataObject())
        return fail("No opening brace in Mesh Material List found in x file");
    readInt(); // material count, room only
    const u32 given = readInt();
    mesh.FaceMaterials.clear();
    mesh.FaceMaterials.reserve(mesh.Indices.size() / 3);
    u32 material = 0;
    // A list shorter than the faces repeats its last number, so a single 0 puts every face on
    // material 0. The number is stored once per triangle: a quad with 6 indices adds two entries,
    // which keeps FaceMaterials parallel to the triangles in Indices.
    for (u32 i = 0; i < mesh.FaceIndexCounts.size(); ++i) {
        if (i < given)
            material = readInt();
        for (u32 t = 0; t < mesh.FaceIndexCounts[i] / 3; ++t)
            mesh.FaceMaterials.push_back(material);
    }
    // Numbers given for faces the mesh does not have are read and dropped.
    // Reading stops at the first that does not move on (a sign or a point
    // where a whole number should stand), as counts may reach four billion.
    for (u64 i = mesh.FaceIndexCounts.size(); i < given && Pos < End; ++i) {
        const u64 before = Pos;
        readInt();
        if (Pos == before)
            break;
    }
    if (!IsBinary && Pos < End && Data[Pos] == ';')
        ++Pos;

    for (;;) {
        const core::stringc token = getNextToken();
        if (token.size() == 0)
            return fail("Unexpected ending found in Mesh Material list in .x file.");
        if (token == "}")
            return true;
        if (token == "{") {
            // A reference copies the named material read earlier at the top level; the
            // getNextToken after the loop takes the closing brace.
            const core::stringc name = getNextToken();
            for (const STemplateMaterial& t : TemplateMaterials)
                if (t.Name == name)
                    mesh.Materials.push_back(t.Material);
            getNextToken();
        } else if (token == "Material") {
            mesh.Materials.push_back(video::SMaterial());
            if (!parseDataObjectMaterial(mesh.Materials.back()))
                return false;
        } else if (token == ";") {
        } else {
            fail("Unknown data object in material list in x file", token.c_str());
            if (!parseUnknownDataObject())
                return false;
        }
    }
}

bool CXMeshFileLoader::parseDataObjectMaterial(video::SMaterial& material)
{
    if (!readHeadOfDataObject())
        return fail("No opening brace in Mesh Material found in .x file");
    video::SColor colour;
    // The order is fixed: diffuse with alpha, shininess, specular, emissive. In text two
    // semicolons end each colour; readRGBA or readRGB takes the first and the call after it the
    // second. The one after the shininess is skipped by the search for the next number.
    readRGBA(colour);
    checkForOneFollowingSemicolons();
    material.setDiffuseColor(colour);
    material.setShininess(readFloat());
    readRGB(colour);
    checkForOneFollowingSemicolons();
    material.setSpecularColor(colour);
    readRGB(colour);
    checkForOneFollowingSemicolons();
    material.setEmissiveColor(colour);

    for (;;) {
        const core::stringc token = getNextToken();
        if (token.size() == 0)
            return fail("Unexpected ending found in Mesh Material in .x file.");
        if (token == "}")
            return true;
        if (token.equals_ignore_case("TextureFilename")) {
            core::stringc name;
            if (!parseDataObjectTextureFilename(name))
                return false;
            material.setTexture(0, findTexture(name));
        } else {
            fail("Unknown data object in material in .x file", token.c_str());
            if (!parseUnknownDataObject())
                return false;
        }
    }
}

video::ITexture* CXMeshFileLoader::findTexture(const core::stringc& name) const
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver)
        return 0;
    // The name as given stays inside the engine's file system; then the
    // file name beside the X file; then the file name alone.
    const core::stringc confined = meshformats::confinedName(name.c_str()).c_str();
    if (confined.size() && FileSystem && FileSystem->existFile(confined))
        return driver->getTexture(confined.c_str());
    const core::stringc base = stripPathFromString(name, false);
    // FileDir is empty or ends in its separator, so joining needs no extra slash: "models/" and
    // "textures/wood.png" give "models/wood.png".
    const core::stringc beside = FileDir + base;
    if (FileSystem && FileSystem->existFile(beside))
        return driver->getTexture(beside.c_str());
    return base.size() ? driver->getTexture(base.c_str()) : 0;
}

bool CXMeshFileLoader::parseDataObjectTextureFilename(core::stringc& name)
{
    if (!readHeadOfDataObject())
        return fail("No opening brace in Texture filename found in x file");
    if (!getNextTokenAsString(name))
        return fail("Unknown syntax while reading texture filename string in x file");
    if (getNextToken() != "}")
        return fail("No closing brace in Texture filename found in x file");
    return true;
}

bool CXMeshFileLoader::parseDataObjectSkinMeshHeader(SXMesh&)
{
    if (!readHeadOfDataObject())
        return fail("No opening brace in Skin Mesh header found in .x file");
    readInt(); // weights per vertex
    readInt(); // weights per face
    readInt(); // bones
    if (!IsBinary)
        getNextToken();
    if (getNextToken() != "}")
        return fail("No closing brace in skin mesh header in x file");
    return true;
}

bool CXMeshFileLoader::parseDataObjectSkinWeights(SXMesh& mesh)
{
    if (!readHeadOfDataObject())
        return fail("No opening brace in Skin Weights found in .x file");
    core::stringc name;
    if (!getNextTokenAsString(name))
        return fail("Unknown syntax while reading transfrom node name string in .x file");
    // Marks the mesh as moved by its weights, so buildMesh does not also attach its buffers to the
    // frame that holds it.
    mesh.IsSkinned = true;
    const u32 number = jointNamed(name);
    Joint* joint = SkinnedMesh->getAllJoints()[number];
    const u32 count = readInt();
    if (!countFits(count))
        return fail("No finishing semicolon in Skin Weights found in x file");
    // The joint may already have weights, from another mesh for instance. With 10 present and 5
    // new ones, the new weights take slots 10 to 14, and the strengths, which follow after all the
    // vertex numbers, are written from slot 10 on.
    const u32 first = joint->Weights.size();
    for (u32 i = 0; i < count; ++i) {
        // Joint and slot are noted instead of a pointer, because the weight array can move as it
        // grows. buildMesh uses the pair to find the weight and replace its vertex number, which
        // here is still that of the file, by one within a buffer.
        mesh.WeightJoints.push_back(number);
        mesh.WeightSlots.push_back(joint->Weights.size());
        ISkinnedMesh::SVertexWeight* w = SkinnedMesh->createWeight(joint);
        w->BufferIndex = 0;
        w->VertexIndex = readInt();
    }
    for (u32 i = 0; i < count; ++i)
        joint->Weights[first + i].Strength = readFloat();
    for (u32 i = 0; i < 16; ++i)
        joint->InverseBindMatrix[i] = readFloat();
    checkForOneFollowingSemicolons();
    if (!checkForOneFollowingSemicolons())
        return fail("No finishing semicolon in Skin Weights found in x file");
    if (getNextToken() != "}")
        return fail("No closing brace in Skin Weights found in x file");
    return true;
}

bool CXMeshFileLoader::parseDataObjectAnimationSet()
{
    core::stringc name;
    if (!readHeadOfDataObject(&name))
        return fail("No opening brace in Animation Set found in x file");
    for (;;) {
        const core::stringc token = getNextToken();
        if (token.size() == 0)
            return fail("Unexpected ending found in Animation set in x file.");
        if (token == "}")
            return true;
        if (token == "Animation") {
            if (!parseDataObjectAnimation())
                return false;
        } else {
            fail("Unknown data object in animation set in x file", token.c_str());
            if (!parseUnknownDataObject())
                return false;
        }
    }
}

bool CXMeshFileLoader::parseDataObjectAnimation()
{
    if (!readHeadOfDataObject())
        return fail("No opening brace in Animation found in x file");
    // Keys gather in a joint of no mesh until the frame they animate is known.
    Joint scratch;
    core::stringc frameName;
    for (;;) {
        const core::stringc token = getNextToken();
        if (token.size() == 0)
            return fail("Unexpected ending found in Animation in x file.");
        if (token == "}")
            break;
        if (token == "AnimationKey") {
            if (!parseDataObjectAnimationKey(&scratch))
                return false;
        } else if (token == "AnimationOptions") {
            if (!parseUnknownDataObject())
                return false;
        } else if (token == "{") {
            frameName = getNextToken();
            if (getNextToken() != "}")
                return fail("Unexpected ending found in Animation in x file.");
        } else {
            fail("Unknown data object in animation in x file", token.c_str());
            if (!parseUnknownDataObject())
                return false;
        }
    }
    // Keys without a frame reference have no joint to go to; they are dropped with a warning and
    // parsing goes on.
    if (frameName.size() == 0) {
        fail("joint name was never given");
        return true;
    }
    Joint* joint = SkinnedMesh->getAllJoints()[jointNamed(frameName)];
    // Appending keeps the keys that an earlier Animation gave the same joint.
    for (u32 i = 0; i < scratch.PositionKeys.size(); ++i)
        joint->PositionKeys.push_back(scratch.PositionKeys[i]);
    for (u32 i = 0; i < scratch.ScaleKeys.size(); ++i)
        joint->ScaleKeys.push_back(scratch.ScaleKeys[i]);
    for (u32 i = 0; i < scratch.RotationKeys.size(); ++i)
        joint->RotationKeys.push_back(scratch.RotationKeys[i]);
    return true;
}

bool CXMeshFileLoader::parseDataObjectAnimationKey(Joint* joint)
{
    if (!readHeadOfDataObject())
        return fail("No opening brace in Animation Key found in x file");
    // Type 0 is a rotation, 1 a scale, 2 a position; 3 and 4 are both read as matrices.
    const u32 type = readInt();
    if (type > 4)
        return fail("Unknown key type found in Animation Key in x file");
    const u32 count = readInt();
    // For the text "0;;" this takes the first semicolon and the check after the loop the second.
    if (count == 0)
        checkForOneFollowingSemicolons();
    for (u32 k = 0; k < count; ++k) {
        if (Pos >= End)
            return fail("No closing brace in animation key in x file");
        const f32 frame = f32(readInt());
        const u32 numbers = readInt();
        if (type == 0) {
            if (numbers != 4)
                return fail("Expected 4 numbers in animation key in x file");
            // The file stores w first, while the quaternion constructor takes it last.
            const f32 w = readFloat(), x = readFloat(), y = readFloat(), z = readFloat();
            if (!checkForTwoFollowingSemicolons())
                return fail("No finishing semicolon after quaternion animation key in x file");
            ISkinnedMesh::SJointRotationKey key;
            key.Frame = frame;
            key.Rotation = core::quaternion(x, y, z, w);
            joint->RotationKeys.push_back(key);
        } else if (type == 1 || type == 2) {
            if (numbers != 3)
                return fail("Expected 3 numbers in animation key in x file");
            core::vector3df v;
            v.X = readFloat();
            v.Y = readFloat();
            v.Z = readFloat();
            if (!checkForTwoFollowingSemicolons())
                return fail("No finishing semicolon after vector animation key in x file");
            if (type == 1) {
                ISkinnedMesh::SJointScaleKey key;
                key.Frame = frame;
                key.Scale = v;
                joint->ScaleKeys.push_back(key);
            } else {
                ISkinnedMesh::SJointPositionKey key;
                key.Frame = frame;
                key.Position = v;
                joint->PositionKeys.push_back(key);
            }
        } else {
            if (numbers != 16)
                return fail("Expected 16 numbers in animation key in x file");
            core::CMatrix4<f32> m;
            for (u32 i = 0; i < 16; ++i)
                m[i] = readFloat();
            checkForOneFollowingSemicolons();
            if (!checkForOneFollowingSemicolons())
                return fail("No finishing semicolon after matrix animation key in x file");
            // A matrix key is split into two keys of the same frame: the rotation, and the
            // translation from elements 12 to 14. No scale key is made.
            ISkinnedMesh::SJointRotationKey rotation;
            rotation.Frame = frame;
            rotation.Rotation = CSkinnedMesh::rotationFromMatrix(m);
            joint->RotationKeys.push_back(rotation);
            ISkinnedMesh::SJointPositionKey position;
            position.Frame = frame;
            position.Position = core::vector3df(m[12], m[13], m[14]);
            joint->PositionKeys.push_back(position);
        }
    }
    // A missing semicolon leaves its one-character token to be read again.
    if (!checkForOneFollowingSemicolons() && Pos > 0)
        --Pos;
    if (getNextToken() != "}")
        return fail("No closing brace in animation key in x file");
    return true;
}

void CXMeshFileLoader::buildMesh(SXMesh& mesh)
{
    // Guarantees a material 0, which the fallback below depends on.
    if (mesh.Materials.empty())
        mesh.Materials.push_back(video::SMaterial());
    const u32 triangles = u32(mesh.Indices.size() / 3);
    // Every triangle has a material: a mesh without a material list keeps
    // its triangles on the default material, and a number naming no
    // material falls to material 0.
    mesh.FaceMaterials.resize(triangles, 0);
    for (u32& m : mesh.FaceMaterials)
        if (m >= mesh.Materials.size())
            m = 0;
    // Triangles whose corners name no vertex are dropped.
    std::vector<bool> keep(triangles, true);
    for (u32 t = 0; t < triangles; ++t)
        for (u32 k = 0; k < 3; ++k)
            if (mesh.Indices[3 * t + k] >= mesh.Vertices.size())
                keep[t] = false;

    // Buffers from meshes built earlier come first, so this mesh's material i has buffer
    // bufferOffset + i in the skinned mesh, while mesh.Buffers is numbered from 0.
    const u32 bufferOffset = SkinnedMesh->getMeshBufferCount();
    core::array<Joint*>& joints = SkinnedMesh->getAllJoints();
    for (const video::SMaterial& material : mesh.Materials) {
        SSkinMeshBuffer* buffer = SkinnedMesh->createBuffer();
        buffer->Material = material;
        mesh.Buffers.push_back(buffer);
        if (!mesh.IsSkinned && mesh.OwnerJoint >= 0 && u32(mesh.OwnerJoint) < joints.size())
            joints[u32(mesh.OwnerJoint)]->AttachedBuffers.push_back(SkinnedMesh->getMeshBufferCount() - 1);
    }

    if (!mesh.HasVertexColors)
        for (u32 t = 0; t < triangles; ++t)
            if (keep[t])
                for (u32 k = 0; k < 3; ++k)
                    mesh.Vertices[mesh.Indices[3 * t + k]].Color =
                        mesh.Buffers[mesh.FaceMaterials[t]]->Material.getDiffuseColor();

    // A vertex used by triangles of two materials is copied for the second.
    std::vector<s16> owner(mesh.Vertices.size(), -1);
    bool warned = false;
    for (u32 t = 0; t < triangles; ++t) {
        if (!keep[t])
            continue;
        for (u32 k = 0; k < 3; ++k) {
            u32& v = mesh.Indices[3 * t + k];
            // owner holds the material that claimed each vertex, or -1. Say 8 vertices exist and
            // vertex 5 belongs to material 0: a triangle of material 1 that uses it gets a copy
            // numbered 8, and v, a reference into Indices, is changed to 8. The original keeps its
            // number, so the weights from the file stay with it.
            if (owner[v] != -1 && owner[v] != s16(mesh.FaceMaterials[t])) {
                if (!warned) {
                    os::Printer::log("X loader", "Duplicated vertex, animation might be corrupted.", ELL_WARNING);
                    warned = true;
                }
                mesh.Vertices.push_back(mesh.Vertices[v]);
                owner.push_back(-1);
                v = u32(mesh.Vertices.size() - 1);
            }
            owner[v] = s16(mesh.FaceMaterials[t]);
        }
    }

    // Vertices go to the buffers their triangles name; 16-bit indices
    // reach 65,536 vertices of a buffer, and triangles past that are dropped.
    std::vector<s32> link(mesh.Vertices.size(), -1);
    for (u32 v = 0; v < mesh.Vertices.size(); ++v) {
        // A vertex that no kept triangle uses has no owner and goes into no buffer; its link stays
        // -1.
        if (owner[v] < 0)
            continue;
        SSkinMeshBuffer* buffer = mesh.Buffers[u32(owner[v])];
        if (buffer->StandardVertices.size() >= 65536)
            continue;
        link[v] = s32(buffer->StandardVertices.size());
        buffer->StandardVertices.push_back(mesh.Vertices[v]);
    }
    for (u32 t = 0; t < triangles; ++t) {
        if (!keep[t])
            continue;
        const u32* c = &mesh.Indices[3 * t];
        if (link[c[0]] < 0 || link[c[1]] < 0 || link[c[2]] < 0)
            continue;
        core::array<u16>& indices = mesh.Buffers[mesh.FaceMaterials[t]]->Indices;
        for (u32 k = 0; k < 3; ++k)
            indices.push_back(u16(link[c[k]]));
    }

    for (size_t j = 0; j < mesh.WeightJoints.size(); ++j) {
        if (mesh.WeightJoints[j] >= joints.size() || mesh.WeightSlots[j] >= joints[mesh.WeightJoints[j]]->Weights.size())
            continue;
        ISkinnedMesh::SVertexWeight& w = joints[mesh.WeightJoints[j]]->Weights[mesh.WeightSlots[j]];
        u32 id = w.VertexIndex;
        // A weight on a vertex that reached no buffer keeps no strength.
        if (id >= link.size() || link[id] < 0) {
            os::Printer::log("X loader: Weight id out of range", ELL_WARNING);
            w.Strength = 0.f;
            w.VertexIndex = 0;
            w.BufferIndex = u16(bufferOffset);
            continue;
        }
        // id was saved first because VertexIndex is overwritten here. With bufferOffset 2, owner 1
        // and link 7, the weight ends as vertex 7 of buffer 3.
        w.VertexIndex = u32(link[id]);
        w.BufferIndex = u16(bufferOffset + u32(owner[id]));
    }
}
} // namespace scene
} // namespace zoz
