#include "CSTLMeshFileLoader.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "CMeshBuffer.h"
#include "IReadFile.h"
#include "MeshTextNumber.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"

namespace zoz {
namespace scene {

namespace {

const u32 HeaderSize = 80;
const u32 PreambleSize = 84;
const u32 FacetSize = 50;
// One buffer addresses its vertices with 16 bits; three vertices per facet.
const u32 FacetsPerBuffer = 65535 / 3;

bool isSpace(c8 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Collects facets into buffers, opening a new buffer whenever the current
/// one cannot address three more vertices.
class FacetSink {
public:
    explicit FacetSink(SMesh* mesh) : Mesh(mesh) { newBuffer(); }

    void add(const core::vector3df& normal, const core::vector3df* corners, video::SColor color)
    {
        if (Current->Vertices.size() / 3 >= FacetsPerBuffer)
            newBuffer();
        const u16 first = u16(Current->Vertices.size());
        for (int i = 0; i < 3; ++i)
            Current->Vertices.push_back(video::S3DVertex(corners[i], normal, color, core::vector2df(0.f, 0.f)));
        Current->Indices.push_back(first);
        Current->Indices.push_back(u16(first + 1));
        Current->Indices.push_back(u16(first + 2));
    }

private:
    void newBuffer()
    {
        Current = new CMeshBuffer<video::S3DVertex>();
        Mesh->addMeshBuffer(Current);
        Current->drop();
    }

    SMesh* Mesh;
    CMeshBuffer<video::S3DVertex>* Current = 0;
};

/// Tokens of the ASCII form: maximal runs of non-whitespace bytes.
class TextCursor {
public:
    TextCursor(const c8* begin, const c8* end) : Pos(begin), End(end) {}

    bool atEnd() const { return Pos >= End; }

    void skipLine()
    {
        while (Pos < End && *Pos != '\r' && *Pos != '\n')
            ++Pos;
        if (Pos < End)
            ++Pos;
    }

    void skipSpace()
    {
        while (Pos < End && isSpace(*Pos))
            ++Pos;
    }

    /// The next token (empty at the end of the data); the whitespace byte
    /// that ends it is consumed.
    std::string_view token()
    {
        skipSpace();
        const c8* start = Pos;
        while (Pos < End && !isSpace(*Pos))
            ++Pos;
        const std::string_view word(start, size_t(Pos - start));
        if (Pos < End)
            ++Pos;
        return word;
    }

    bool nextIs(std::string_view word) { return token() == word; }

    /// Three whitespace-separated numbers; a token that is no number reads as 0.
    core::vector3df vector()
    {
        f32 v[3];
        for (int i = 0; i < 3; ++i) {
            skipSpace();
            const c8* start = Pos;
            while (Pos < End && !isSpace(*Pos))
                ++Pos;
            meshformats::readNumber(start, Pos, v[i]);
            if (Pos < End)
                ++Pos;
        }
        return core::vector3df(v[0], v[1], v[2]);
    }

private:
    const c8* Pos;
    const c8* End;
};

bool readAscii(const std::vector<c8>& data, FacetSink& sink)
{
    TextCursor in(data.data() + 5, data.data() + data.size());
    in.skipLine();
    while (!in.atEnd()) {
        const std::string_view first = in.token();
        if (first == "endsolid")
            return true;
        if (first != "facet")
            return false;
        if (!in.nextIs("normal"))
            return false;
        const core::vector3df normal = in.vector();
        if (!in.nextIs("outer") || !in.nextIs("loop"))
            return false;
        core::vector3df corners[3];
        for (int i = 0; i < 3; ++i) {
            if (!in.nextIs("vertex"))
                return false;
            corners[i] = in.vector();
        }
        if (!in.nextIs("endloop") || !in.nextIs("endfacet"))
            return false;
        sink.add(normal, corners, video::SColor(255, 255, 255, 255));
    }
    return true;
}

f32 floatAt(const c8* p)
{
    const u8* b = reinterpret_cast<const u8*>(p);
    const u32 bits = u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24);
    f32 f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

core::vector3df vectorAt(const c8* p)
{
    return core::vector3df(floatAt(p), floatAt(p + 4), floatAt(p + 8));
}

/// Colour of a facet attribute: bit 15 marks a 5-5-5 colour, otherwise white.
video::SColor attributeColor(u16 attribute)
{
    if (!(attribute & 0x8000))
        return video::SColor(255, 255, 255, 255);
    const u32 r = (attribute >> 10) & 0x1F;
    const u32 g = (attribute >> 5) & 0x1F;
    const u32 b = attribute & 0x1F;
    return video::SColor(255, (r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
}

void readBinary(const std::vector<c8>& data, FacetSink& sink)
{
    // The facet count field is not trusted: the records run to the end of the
    // file, and a trailing partial record is ignored.
    const size_t facets = (data.size() - PreambleSize) / FacetSize;
    for (size_t f = 0; f < facets; ++f) {
        const c8* rec = data.data() + PreambleSize + f * FacetSize;
        const core::vector3df corners[3] = {vectorAt(rec + 12), vectorAt(rec + 24), vectorAt(rec + 36)};
        const u16 attribute = u16(u8(rec[48]) | (u8(rec[49]) << 8));
        sink.add(vectorAt(rec), corners, attributeColor(attribute));
    }
}

/// Binary files whose header happens to begin with "solid" are recognised by
/// their size matching the facet count exactly.
bool isBinaryWithSolidHeader(const std::vector<c8>& data)
{
    if (data.size() < PreambleSize)
        return false;
    const u8* c = reinterpret_cast<const u8*>(data.data() + HeaderSize);
    const u64 count = u64(c[0]) | (u64(c[1]) << 8) | (u64(c[2]) << 16) | (u64(c[3]) << 24);
    return u64(data.size()) == PreambleSize + FacetSize * count;
}

} // namespace

bool CSTLMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".stl") != 0;
}

IAnimatedMesh* CSTLMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    const long size = file->getSize() - file->getPos();
    if (size < 6)
        return 0;
    std::vector<c8> data(static_cast<size_t>(size));
    if (file->read(data.data(), u32(size)) != s32(size))
        return 0;

    SMesh* mesh = new SMesh();
    FacetSink sink(mesh);
    const bool ascii = std::memcmp(data.data(), "solid", 5) == 0 && !isBinaryWithSolidHeader(data);
    bool ok = true;
    if (ascii)
        ok = readAscii(data, sink);
    else if (data.size() >= PreambleSize)
        readBinary(data, sink);
    if (!ok) {
        mesh->drop();
        return 0;
    }

    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
        static_cast<CMeshBuffer<video::S3DVertex>*>(mesh->getMeshBuffer(i))->recalculateBoundingBox();
    mesh->recalculateBoundingBox();
    SAnimatedMesh* result = new SAnimatedMesh(mesh, EAMT_OBJ);
    mesh->drop();
    return result;
}

} // namespace scene
} // namespace zoz
