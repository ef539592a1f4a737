/*
 * Turns OBJ text, along with the MTL files it names, into an animated mesh whose buffers are split
 * by material and group. createMesh makes one pass over the lines: it gathers positions, normals
 * and texture coordinates into lists, and each face line looks its corners up in them, so a face
 * can use only what was read above it. Material entries live in a LoadState local to the call;
 * readMTL adds them, findMtl selects or clones them, and each owns the buffer its faces are
 * written to. Corners are welded through a hash table per buffer, and a buffer that would outgrow
 * 16-bit indices is set aside for a new one. After the last line, buffers holding triangles get
 * bounds and, where needed, normals and tangents, and are handed to the mesh.
 */
#include "COBJMeshFileLoader.h"

#include <cmath>
#include <cstring>
#include <algorithm>
#include <memory>
#include <utility>

#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
#include "MeshTangents.h"
#include "MeshTextNumber.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"

namespace zoz {
namespace scene {

namespace {

using Buffer = CMeshBuffer<video::S3DVertex>;

// One buffer addresses its vertices with 16 bits.
const u32 MaxBufferVertices = 65535;

// A fixed set of characters keeps the result independent of the locale and well defined for
// negative char values, which std::isspace does not accept.
bool isSpace(c8 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// The whitespace-separated words of one line.
std::vector<std::string> splitWords(const c8* begin, const c8* end)
{
    std::vector<std::string> words;
    const c8* p = begin;
    while (p < end) {
        while (p < end && isSpace(*p))
            ++p;
        const c8* start = p;
        while (p < end && !isSpace(*p))
            ++p;
        if (p > start)
            words.emplace_back(start, p);
    }
    return words;
}

// A word missing from the line reads as 0, so a short line still gives a value for each component
// asked for.
f32 number(const std::vector<std::string>& words, size_t i)
{
    f32 v = 0.f;
    if (i < words.size())
        meshformats::readNumber(words[i].data(), words[i].data() + words[i].size(), v);
    return v;
}

/// One word of a line, in place.
struct Span {
    const c8* begin;
    const c8* end;
};

/// The whitespace-separated words of one line into a list kept between
/// lines, so the vertex and face lines that make up most of a file allocate
/// nothing.
void splitSpans(const c8* begin, const c8* end, std::vector<Span>& words)
{
    words.clear();
    const c8* p = begin;
    while (p < end) {
        while (p < end && isSpace(*p))
            ++p;
        const c8* start = p;
        while (p < end && !isSpace(*p))
            ++p;
        if (p > start)
            words.push_back({start, p});
    }
}

f32 number(const std::vector<Span>& words, size_t i)
{
    f32 v = 0.f;
    if (i < words.size())
        meshformats::readNumber(words[i].begin, words[i].end, v);
    return v;
}

// A string shorter than the prefix compares unequal, so no length check is needed first.
bool startsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

/// A component times 255, truncated, of which the low 8 bits count.
u32 channel(f32 v)
{
    // The comparison is written negated so that NaN, which fails both tests, also returns 0;
    // converting NaN or an out-of-range value to s32 would be undefined. Examples: 0.5 gives 127,
    // 1.0 gives 255, and 2.0 gives 510, whose low 8 bits are 254.
    const f64 scaled = f64(v) * 255.0;
    if (!(scaled > -2147483648.0 && scaled < 2147483648.0))
        return 0;
    return u32(s32(scaled)) & 0xFF;
}

video::SColor readColor(const std::vector<std::string>& words)
{
    return video::SColor(255, channel(number(words, 1)), channel(number(words, 2)), channel(number(words, 3)));
}

/// Vertices weld when every field is bit-for-bit the same.
struct VertexKey {
    // Eight floats and the packed colour, with no padding, so memcmp can compare the whole array.
    // Comparing bits means 0.0 and -0.0 stay separate vertices, while NaNs with equal bits do
    // weld.
    u32 bits[9];
    explicit VertexKey(const video::S3DVertex& v)
    {
        const f32 f[8] = {v.Pos.X, v.Pos.Y, v.Pos.Z, v.Normal.X, v.Normal.Y, v.Normal.Z, v.TCoords.X, v.TCoords.Y};
        std::memcpy(bits, f, sizeof f);
        bits[8] = v.Color.color;
    }
    bool operator==(const VertexKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};

// Multiplication carries differences only towards higher bits, while the table picks a slot from
// the low ones. The final shift folds high bits back down, so floats that differ only in their
// upper bits still spread out.
size_t hashOf(const VertexKey& k)
{
    u64 h = 1469598103934665603ull;
    for (u32 b : k.bits)
        h = (h ^ b) * 1099511628211ull;
    return size_t(h ^ (h >> 29));
}

/// The vertices of one buffer by their bits, for welding: an open-addressing
/// table of vertex numbers, the keys being the buffer's own vertices.
class VertexTable {
public:
    /// The number of the buffer's vertex equal to key, or (second true) the
    /// number key takes as the buffer's next vertex, which the caller appends.
    std::pair<u16, bool> insert(const VertexKey& key, const core::array<video::S3DVertex>& vertices)
    {
        // Growing before the table is more than half full guarantees an empty slot, which is what
        // ends the probe loop below. It also covers the first call, when Slots is empty and the
        // mask would be meaningless.
        if (2 * (Count + 1) > Slots.size())
            grow(vertices);
        const size_t mask = Slots.size() - 1;
        for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
            const u16 at = Slots[i];
            if (at == Empty) {
                // The number is stored before the vertex exists. The caller has to append exactly
                // this vertex before the next insert, or the slot would refer to a different one.
                Slots[i] = u16(vertices.size());
                ++Count;
                return {Slots[i], true};
            }
            if (at < vertices.size() && VertexKey(vertices[at]) == key)
                return {at, false};
        }
    }

    // Must run whenever the table is pointed at another buffer, since the stored numbers mean
    // nothing there. The slots keep their size, so the next buffer starts without growing again.
    void clear()
    {
        std::fill(Slots.begin(), Slots.end(), Empty);
        Count = 0;
    }

private:
    static constexpr u16 Empty = 0xFFFF; // a buffer's vertices are numbered below it

    void grow(const core::array<video::S3DVertex>& vertices)
    {
        // Sizes run 64, 128, 256 and so on; staying a power of two is what lets size minus one
        // serve as the probe mask. Entries are hashed again from the buffer's vertices, because no
        // hashes are stored.
        std::vector<u16> old(Slots.size() ? 2 * Slots.size() : 64, Empty);
        old.swap(Slots);
        const size_t mask = Slots.size() - 1;
        for (u16 at : old) {
            if (at == Empty || at >= vertices.size())
                continue;
            size_t i = hashOf(VertexKey(vertices[at])) & mask;
            while (Slots[i] != Empty)
                i = (i + 1) & mask;
            Slots[i] = at;
        }
    }

    std::vector<u16> Slots;
    size_t Count = 0;
};

/// The value of a corner's number: an optional "-" and up to 15 digits, read
/// as strtoll reads them (digits up to the first other character, 0 without
/// any).
s64 cornerNumber(const c8* digits)
{
    const bool negative = *digits == '-';
    if (negative)
        ++digits;
    s64 value = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits)
        value = value * 10 + (*digits - '0');
    return negative ? -value : value;
}

} // namespace

// One material within one group, with the buffer its faces currently go to. The settings are kept
// in that buffer's Material, so readMTL and readTextures edit them there. The entry holds one
// reference on Meshbuffer and one on each buffer in Full, released in the destructor.
struct COBJMeshFileLoader::SObjMtl {
    SObjMtl() : Meshbuffer(new Buffer())
    {
        video::SMaterial& m = Meshbuffer->Material;
        m.setShininess(0.f);
        m.setAmbientColor(video::SColor(255, 51, 51, 51));
        m.setDiffuseColor(video::SColor(255, 204, 204, 204));
        m.setSpecularColor(video::SColor(255, 255, 255, 255));
    }
    /// A material of the same settings for another group, without vertices.
    SObjMtl(const SObjMtl& o) : Meshbuffer(new Buffer()), Name(o.Name), Group(o.Group)
    {
        // Only the settings are carried over. VertMap and Full start empty because the new buffer
        // has no vertices, and sharing the buffer pointer would make both destructors drop the
        // same reference.
        Meshbuffer->Material = o.Meshbuffer->Material;
    }
    ~SObjMtl()
    {
        Meshbuffer->drop();
        for (Buffer* b : Full)
            b->drop();
    }

    /// Starts a fresh buffer of the same material when the current one cannot
    /// take `corners` more vertices.
    void reserveFor(u32 corners)
    {
        // Counts every corner as a new vertex, since welding is not known yet, and keeps a whole
        // face in one buffer because indices cannot reach across buffers. With 65532 vertices a
        // triangle still fits (65535); with 65533 it moves to a fresh buffer.
        if (Meshbuffer->Vertices.size() + corners <= MaxBufferVertices)
            return;
        Full.push_back(Meshbuffer);
        Buffer* next = new Buffer();
        next->Material = Meshbuffer->Material;
        Meshbuffer = next;
        VertMap.clear();
    }

    // Numbers vertices of the current Meshbuffer only, never those in Full.
    VertexTable VertMap;
    Buffer* Meshbuffer;
    std::vector<Buffer*> Full; // earlier buffers of this material, already full
    std::string Name;
    std::string Group;
    // Set as soon as one corner comes without a normal; it then applies to all buffers of this
    // entry.
    bool RecalculateNormals = false;
};

struct COBJMeshFileLoader::LoadState {
    // Held by pointer so that the current material in createMesh stays valid when the vector
    // reallocates as entries are added.
    std::vector<std::unique_ptr<SObjMtl>> Materials;
    std::string BaseDir;
};

COBJMeshFileLoader::COBJMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
    if (FileSystem)
        FileSystem->grab();
}

COBJMeshFileLoader::~COBJMeshFileLoader()
{
    if (FileSystem)
        FileSystem->drop();
}

bool COBJMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    // Matches anywhere in the name and by exact case: "a.obj.bak" is accepted, "a.OBJ" is not. A
    // null name is refused.
    return fileName && std::strstr(fileName, ".obj") != 0;
}

// Returns the entry with this name and group. Failing that, it clones the entry of the same name
// that has no group, as readMTL creates them, and files the clone under the group. So "red" used
// in groups "door" and "wall" gives two entries with separate buffers. Null means the name is
// unknown.
COBJMeshFileLoader::SObjMtl* COBJMeshFileLoader::findMtl(LoadState& state, const std::string& name,
                                                         const std::string& group)
{
    SObjMtl* def = 0;
    for (const std::unique_ptr<SObjMtl>& m : state.Materials) {
        if (m->Name != name)
            continue;
        if (m->Group == group)
            return m.get();
        if (m->Group.empty())
            def = m.get();
    }
    if (!def)
        return 0;
    std::unique_ptr<SObjMtl> copy(new SObjMtl(*def));
    copy->Group = group;
    state.Materials.push_back(std::move(copy));
    return state.Materials.back().get();
}

video::ITexture* COBJMeshFileLoader::findTexture(LoadState& state, const std::string& name)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    // An empty result means the name was refused, and no texture is requested for it.
    const std::string confined = meshformats::confinedName(name);
    if (!driver || confined.empty())
        return 0;
    return driver->getTexture((state.BaseDir + confined).c_str());
}

// Handles a texture line: the keyword picks the slot, options are stepped over or applied, and the
// next word is the file name. Needs at least one word; a keyword matching none of the tests counts
// as Diffuse.
void COBJMeshFileLoader::readTextures(LoadState& state, const std::vector<std::string>& words, SObjMtl* material)
{
    enum Kind { Diffuse, Bump, Opacity, Reflection } kind = Diffuse;
    const std::string& keyword = words[0];
    if (startsWith(keyword, "map_bump") || startsWith(keyword, "bump"))
        kind = Bump;
    else if (startsWith(keyword, "map_d"))
        kind = Opacity;
    else if (startsWith(keyword, "map_refl"))
        kind = Reflection;

    video::SMaterial& m = material->Meshbuffer->Material;
    bool clamp = false;
    size_t i = 1;
    auto isDigitWord = [&](size_t k) { return k < words.size() && words[k][0] >= '0' && words[k][0] <= '9'; };
    while (i < words.size() && words[i][0] == '-') {
        const std::string& option = words[i];
        ++i;
        if (startsWith(option, "-bm")) {
            m.setMaterialTypeParam(number(words, i));
            ++i;
        } else if (startsWith(option, "-blendu") || startsWith(option, "-blendv") || startsWith(option, "-cc")) {
            ++i;
        } else if (startsWith(option, "-clamp")) {
            clamp = i < words.size() && words[i].substr(0, 7) != "off";
            // The tests for -texres and -type have to come before the one for -t, which is a
            // prefix of both and would consume a different number of values.
            ++i;
        } else if (startsWith(option, "-texres") || startsWith(option, "-type")) {
            ++i;
        } else if (startsWith(option, "-mm")) {
            // Takes one value unseen and up to two more if they begin with a digit, as the
            // trailing ones are optional. In "-s 2 wood.png" the 2 is consumed and wood.png is
            // left as the file name.
            i += 2;
        } else if (startsWith(option, "-o") || startsWith(option, "-s") || startsWith(option, "-t")) {
            ++i;
            if (isDigitWord(i))
                ++i;
            if (isDigitWord(i))
                ++i;
        }
    }
    if (kind == Bump && isDigitWord(i)) {
        m.setMaterialTypeParam(number(words, i));
        ++i;
    }
    if (i >= words.size())
        return;
    video::ITexture* texture = findTexture(state, words[i]);
    if (!texture)
        return;
    if (clamp) {
        texture->setWrapS(video::ETW_CLAMP);
        texture->setWrapT(video::ETW_CLAMP);
    }
    switch (kind) {
    case Diffuse:
        m.setTexture(0, texture);
        break;
    case Bump:
        // SceneManager and its driver are known to exist here, because findTexture returns a
        // texture only through them. The parallax type set below is also what makes createMesh
        // build a tangent buffer.
        SceneManager->getVideoDriver()->makeNormalMapTexture(texture, 6.0f);
        m.setTexture(1, texture);
        m.setMaterialType(video::EMT_PARALLAX_MAP_SOLID);
        m.setMaterialTypeParam(0.035f);
        break;
    case Opacity:
        m.setTexture(0, texture);
        m.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
        break;
    case Reflection:
        break;
    }
    // The diffuse colour becomes the vertex colour in createMesh, so it is set to white to keep it
    // from tinting the texture. Alpha is kept because it carries the opacity. If no texture was
    // loaded, the early returns above leave the colour as read.
    const video::SColor d = m.getDiffuseColor();
    m.setDiffuseColor(video::SColor(d.getAlpha(), 255, 255, 255));
}

// Appends the materials of one MTL file to the state. A name that is refused, a file that does not
// open or a short read adds nothing, and the OBJ continues with the materials it has.
void COBJMeshFileLoader::readMTL(LoadState& state, const std::string& fileName)
{
    const std::string confined = meshformats::confinedName(fileName);
    if (!FileSystem || confined.empty())
        return;
    io::IReadFile* file = FileSystem->createAndOpenFile((state.BaseDir + confined).c_str());
    if (!file)
        return;
    const long size = file->getSize();
    std::vector<c8> data(size > 0 ? static_cast<size_t>(size) : 0);
    const bool complete = size > 0 && file->read(data.data(), u32(size)) == s32(size);
    // Dropped before the result is checked, so both outcomes release the file.
    file->drop();
    if (!complete)
        return;

    // The material being read stays outside the list until the next one starts or the data ends.
    // Setting lines before the first material are ignored.
    std::unique_ptr<SObjMtl> current;
    const c8* p = data.data();
    const c8* end = p + data.size();
    while (p < end) {
        const c8* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        const std::vector<std::string> words = splitWords(p, lineEnd);
        p = lineEnd + 1;
        if (words.empty())
            continue;
        const std::string& key = words[0];
        if (key[0] == 'n') {
            if (current)
                state.Materials.push_back(std::move(current));
            current.reset(new SObjMtl());
            current->Name = words.size() > 1 ? words[1] : std::string();
            continue;
        }
        if (!current)
            continue;
        video::SMaterial& m = current->Meshbuffer->Material;
        const c8 second = key.size() > 1 ? key[1] : 0;
        switch (key[0]) {
        case 'K':
            if (second == 'a')
                m.setAmbientColor(readColor(words));
            else if (second == 'd')
                m.setDiffuseColor(readColor(words));
            else if (second == 's')
                m.setSpecularColor(readColor(words));
            else if (second == 'e')
                m.setEmissiveColor(readColor(words));
            break;
        case 'N':
            // Scales 0 to 1000 onto 0 to 128: Ns 500 gives 64.
            if (second == 's')
                m.setShininess(number(words, 1) * 0.128f);
            break;
        case 'd':
        case 'T': {
            if (key[0] == 'T' && second != 'f')
                break;
            // Tf has three components, which are averaged into one opacity: "Tf 1 0.5 0" gives 0.5
            // and so alpha 127. The alpha reaches the screen through the vertex colours, hence the
            // vertex alpha material type for values below 1.
            const f32 t = key[0] == 'd' ? number(words, 1)
                                        : (number(words, 1) + number(words, 2) + number(words, 3)) / 3.f;
            video::SColor c = m.getDiffuseColor();
            c.setAlpha(channel(t));
            m.setDiffuseColor(c);
            if (t < 1.0f)
                m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
            break;
        }
        case 'b':
        case 'm':
            readTextures(state, words, current.get());
            break;
        default:
            break;
        }
    }
    if (current)
        state.Materials.push_back(std::move(current));
}

// Returns a mesh the caller holds a reference to, or null for a missing or empty file, a short
// read, or text that yields no triangle. Reading starts at the file's current position.
IAnimatedMesh* COBJMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    const long size = file->getSize() - file->getPos();
    if (size <= 0)
        return 0;
    // Not cleared first: the read fills it or the file is refused.
    std::unique_ptr<c8[]> text(new c8[static_cast<size_t>(size)]);
    if (file->read(text.get(), u32(size)) != s32(size))
        return 0;

    LoadState state;
    // An unnamed default material comes first, so current is never null and faces ahead of any
    // material line have a buffer to go to.
    state.Materials.emplace_back(new SObjMtl());
    SObjMtl* current = state.Materials.back().get();
    std::string group;
    const c8* name = file->getFileName();
    state.BaseDir = (FileSystem && name ? std::string(FileSystem->getFileDir(name).c_str()) : std::string(".")) + "/";
    // With groups ignored, group stays empty, and findMtl then returns one shared entry per
    // material name.
    const bool useGroups = !(SceneManager && SceneManager->getParameters() &&
                             SceneManager->getParameters()->getAttributeAsBool("OBJ_IgnoreGroups"));

    std::vector<core::vector3df> positions, normals;
    std::vector<core::vector2df> tcoords;
    std::vector<u16> corners;
    // Kept between lines: the words of a line and the corners of a face,
    // each corner's position, texture coordinate and normal numbers
    // separated by "/", counted from 1, or from the end when negative.
    std::vector<Span> spans;
    struct FaceCorner {
        s32 idx[3];
    };
    std::vector<FaceCorner> faceCorners;

    const c8* p = text.get();
    const c8* end = p + size;
    while (p < end) {
        // Also skips the line break left by the previous round, along with blank lines and the
        // second half of "\r\n".
        while (p < end && isSpace(*p))
            ++p;
        const c8* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        const c8* line = p;
        p = lineEnd;
        if (line == lineEnd)
            continue;
        const c8 second = line + 1 < lineEnd ? line[1] : 0;
        switch (line[0]) {
        case 'v': {
            std::vector<Span>& w = spans;
            splitSpans(line, lineEnd, w);
            // X is mirrored here and in the normals, which reverses the winding of every face; the
            // triangles below are written in reverse order to turn it back.
            if (second == ' ')
                positions.emplace_back(-number(w, 1), number(w, 2), number(w, 3));
            else if (second == 'n')
                normals.emplace_back(-number(w, 1), number(w, 2), number(w, 3));
            else if (second == 't')
                tcoords.emplace_back(number(w, 1), -number(w, 2));
            break;
        }
        case 'g': {
            const std::vector<std::string> w = splitWords(line, lineEnd);
            // The name is only remembered here; the next material line uses it to choose the
            // entry.
            if (useGroups)
                group = w.size() > 1 ? w[1] : std::string("default");
            break;
        }
        case 'u': {
            const std::vector<std::string> w = splitWords(line, lineEnd);
            // An unknown material name leaves the current one in use.
            if (SObjMtl* found = findMtl(state, w.size() > 1 ? w[1] : std::string(), group))
                current = found;
            break;
        }
        case 'm': {
            const std::vector<std::string> w = splitWords(line, lineEnd);
            if (w.size() > 1)
                readMTL(state, w[1]);
            break;
        }
        case 'f': {
            std::vector<Span>& w = spans;
            splitSpans(line, lineEnd, w);
            faceCorners.clear();
            bool valid = true;
            const s32 counts[3] = {s32(positions.size()), s32(tcoords.size()), s32(normals.size())};
            for (size_t k = 1; k < w.size() && valid; ++k) {
                FaceCorner c = {{-1, -1, -1}};
                u32 kind = 0;
                c8 digits[16];
                size_t digitCount = 0;
                const size_t wordSize = size_t(w[k].end - w[k].begin);
                // Runs one step past the word, where ch is 0, so the last number is closed in the
                // same way as one followed by "/".
                for (size_t ci = 0; ci <= wordSize; ++ci) {
                    const c8 ch = ci < wordSize ? w[k].begin[ci] : 0;
                    if ((ch >= '0' && ch <= '9') || ch == '-') {
                        if (digitCount < 15)
                            digits[digitCount++] = ch;
                        continue;
                    }
                    if (ch != '/' && ch != 0)
                        continue;
                    digits[digitCount] = 0;
                    // For "3//7" this gives 2, -1 (absent) and 6. With 8 positions read, "-1"
                    // gives 8 - 1 = 7, the latest one. Numbers after the third are ignored.
                    if (kind < 3) {
                        if (digitCount == 0) {
                            c.idx[kind] = -1;
                        } else {
                            // Up to 15 digits: the sums fit 64 bits. An index
                            // beyond 32 bits names nothing (-2 is refused below).
                            const bool relative = digits[0] == '-';
                            const s64 number = cornerNumber(digits + (relative ? 1 : 0));
                            const s64 index = relative ? s64(counts[kind]) - number : number - 1;
                            c.idx[kind] = index < -2147483647LL - 1 || index > 2147483647LL ? -2 : s32(index);
                        }
                    }
                    digitCount = 0;
                    ++kind;
                }
                // A corner must name a position read so far; texture
                // coordinates and normals are either absent or read so far.
                if (c.idx[0] < 0 || c.idx[0] >= counts[0])
                    valid = false;
                for (int t = 1; t < 3; ++t)
                    if (c.idx[t] < -1 || c.idx[t] >= counts[t])
                        valid = false;
                faceCorners.push_back(c);
            }
            // Drops the whole face before any buffer has been touched, and reading goes on with
            // the next line.
            if (!valid || faceCorners.empty())
                break;
            // Has to come before the buffer pointer is taken, since it may replace Meshbuffer.
            current->reserveFor(u32(faceCorners.size()));
            Buffer* buffer = current->Meshbuffer;
            const video::SColor color = buffer->Material.getDiffuseColor();
            corners.clear();
            for (const FaceCorner& c : faceCorners) {
                video::S3DVertex v;
                v.Pos = positions[size_t(c.idx[0])];
                v.TCoords = c.idx[1] >= 0 ? tcoords[size_t(c.idx[1])] : core::vector2df(0.f, 0.f);
                if (c.idx[2] >= 0) {
                    v.Normal = normals[size_t(c.idx[2])];
                } else {
                    v.Normal = core::vector3df(0.f, 0.f, 0.f);
                    current->RecalculateNormals = true;
                }
                v.Color = color;
                const std::pair<u16, bool> inserted = current->VertMap.insert(VertexKey(v), buffer->Vertices);
                if (inserted.second)
                    buffer->Vertices.push_back(v);
                corners.push_back(inserted.first);
            }
            // Splits the polygon into a fan around its first corner: corners 0 1 2 3 become
            // triangles 2 1 0 and 3 2 0. Fewer than three corners add no indices.
            for (size_t k = 1; k + 1 < corners.size(); ++k) {
                buffer->Indices.push_back(corners[k + 1]);
                buffer->Indices.push_back(corners[k]);
                buffer->Indices.push_back(corners[0]);
            }
            break;
        }
        default:
            break;
        }
    }

    CMeshManipulator* manipulator = SceneManager ? SceneManager->getMeshManipulator() : 0;
    SMesh* mesh = new SMesh();
    for (const std::unique_ptr<SObjMtl>& m : state.Materials) {
        // Puts the current buffer in with the full ones so that one loop handles them all. The
        // extra grab is needed because the destructor will now drop this buffer twice, once as
        // Meshbuffer and once through Full.
        m->Full.push_back(m->Meshbuffer);
        m->Meshbuffer->grab();
        for (Buffer* buffer : m->Full) {
            // Leaves out materials that were defined but never used by a triangle, including the
            // default one.
            if (buffer->Indices.size() == 0)
                continue;
            buffer->recalculateBoundingBox();
            // Runs before the tangent buffer is made, as that is built from this buffer and its
            // normals.
            if (m->RecalculateNormals && manipulator)
                manipulator->recalculateNormals(buffer, false, false);
            // If no tangent buffer comes back, the plain buffer is added in its place.
            IMeshBuffer* tangents = buffer->Material.getMaterialType() == video::EMT_PARALLAX_MAP_SOLID
                                        ? meshformats::createTangentBuffer(SceneManager, buffer)
                                        : 0;
            if (tangents) {
                mesh->addMeshBuffer(tangents);
                tangents->drop();
            } else {
                mesh->addMeshBuffer(buffer);
            }
        }
    }
    if (mesh->getMeshBufferCount() == 0) {
        mesh->drop();
        return 0;
    }
    // Comes after each buffer's own box has been computed, as the mesh box depends on them.
    mesh->recalculateBoundingBox();
    SAnimatedMesh* result = new SAnimatedMesh(mesh, EAMT_OBJ);
    // Gives up the creating reference, leaving the mesh to the animated mesh that wraps it.
    mesh->drop();
    return result;
}

} // namespace scene
} // namespace zoz
