/*
 * Writes a mesh as a COLLADA document with a single geometry that all mesh buffers share.
 * writeMesh opens the XML writer that every helper prints through, so the helpers may run only
 * between its creation and its release. Materials, effects and triangle groups are separate
 * sections tied together by names made from the buffer's number, so all of them must number the
 * buffers alike. The vertices of all buffers are joined into common arrays; where each buffer
 * begins is noted in Ranges while the arrays are written, and the triangles, written afterwards,
 * add those starts to their indices.
 */
#include "CColladaMeshWriter.h"

#include <cstdio>

#include "IFileSystem.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IVideoDriver.h"
#include "IWriteFile.h"
#include "IXMLWriter.h"
#include "S3DVertex.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

// Fixed notation with six decimals. The largest float has 39 digits before the point, so with
// sign, point and decimals it takes 47 characters and fits the buffer.
core::stringw number(f32 v)
{
    c8 text[255];
    std::snprintf(text, sizeof text, "%0.6f", v);
    return core::stringw(text);
}

// The longest value, the lowest s64, takes 20 characters and the terminator, which fits in 24.
core::stringw decimal(s64 v)
{
    c8 text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    return core::stringw(text);
}

// Buffer 0 is "mat0". Materials, effects and triangles all build their names here, and their
// references match only because of that.
core::stringw materialName(u32 i) { return core::stringw(L"mat") + decimal(i); }

/// Buffers whose vertices can be written: the three vertex structures.
/// A missing buffer or one of separate component arrays contributes nothing.
bool writable(const IMeshBuffer* b)
{
    // The range test relies on the three types being consecutive in the enumeration.
    return b && b->getVertexType() >= video::EVT_STANDARD && b->getVertexType() <= video::EVT_TANGENTS;
}

// The totals and the written arrays both take their counts from here, so a skipped buffer is
// skipped consistently.
u32 vertexCount(const IMeshBuffer* b) { return writable(b) ? b->getVertexCount() : 0; }

// Steps by the size of the buffer's real vertex type, since the larger types only begin with an
// S3DVertex; indexing an S3DVertex array would land inside the wrong vertex. The buffer must be
// writable and i below its vertex count.
const video::S3DVertex& vertexAt(const IMeshBuffer* b, u32 i)
{
    const u32 pitch = video::getVertexPitchFromType(b->getVertexType());
    return *reinterpret_cast<const video::S3DVertex*>(static_cast<const u8*>(b->getVertices()) + size_t(i) * pitch);
}

} // namespace

// Either pointer may be null, but without a file system writeMesh can create no XML writer and
// returns false. Writer stays null outside writeMesh.
CColladaMeshWriter::CColladaMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
    : FileSystem(fileSystem), VideoDriver(driver), Writer(0)
{
    if (VideoDriver)
        VideoDriver->grab();
    if (FileSystem)
        FileSystem->grab();
}

CColladaMeshWriter::~CColladaMeshWriter()
{
    if (VideoDriver)
        VideoDriver->drop();
    if (FileSystem)
        FileSystem->drop();
}

EMESH_WRITER_TYPE CColladaMeshWriter::getType() const { return EMWT_COLLADA; }

// False for a null file or mesh, when no XML writer can be made, or when the writer has met a
// write error by the end. In the last case a partial document may already be in the file.
bool CColladaMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
{
    if (!file || !mesh)
        return false;
    Writer = FileSystem ? FileSystem->createXMLWriter(file) : 0;
    if (!Writer) {
        os::Printer::log("Could not write file", file->getFileName(), ELL_INFORMATION);
        return false;
    }
    os::Printer::log("Writing mesh", file->getFileName(), ELL_INFORMATION);

    Writer->writeXMLHeader();
    Writer->writeElement(L"COLLADA", false, L"xmlns", L"http://www.collada.org/2005/11/COLLADASchema", L"version",
                         L"1.4.1");
    Writer->writeLineBreak();
    writeAsset();
    writeMaterials(mesh);
    writeEffects(mesh);
    writeGeometry(mesh);
    Writer->writeClosingTag(L"COLLADA");

    // Asked before the drop, after which the writer may no longer exist.
    const bool complete = !Writer->hasWriteError();
    Writer->drop();
    Writer = 0;
    // The starts are valid for this mesh only.
    Ranges.clear();
    return complete;
}

// Puts the element and its text on one line, with no white space added around the text.
void CColladaMeshWriter::writeLine(const wchar_t* element, const wchar_t* text)
{
    Writer->writeElement(element, false);
    Writer->writeText(text);
    Writer->writeClosingTag(element);
    Writer->writeLineBreak();
}

void CColladaMeshWriter::writeAsset()
{
    Writer->writeElement(L"asset", false);
    Writer->writeLineBreak();
    Writer->writeElement(L"contributor", false);
    Writer->writeLineBreak();
    writeLine(L"authoring_tool", L"Vudorede Engine / zevErad");
    Writer->writeClosingTag(L"contributor");
    Writer->writeLineBreak();
    // The times are fixed text and not taken from the clock, so exporting the same mesh twice
    // gives the same section.
    writeLine(L"created", L"2008-01-31T00:00:00Z");
    writeLine(L"modified", L"2008-01-31T00:00:00Z");
    writeLine(L"revision", L"1.0");
    Writer->writeClosingTag(L"asset");
    Writer->writeLineBreak();
}

void CColladaMeshWriter::writeMaterials(IMesh* mesh)
{
    Writer->writeElement(L"library_materials", false);
    Writer->writeLineBreak();
    // Every buffer gets a material, even a missing one, so the number in the name is always the
    // buffer's index.
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const core::stringw name = materialName(i);
        Writer->writeElement(L"material", false, L"id", name.c_str(), L"name", name.c_str());
        Writer->writeLineBreak();
        // Points at the effect of the same buffer, for example "#mat0-fx", which writeEffects must
        // write under that id.
        const core::stringw url = core::stringw(L"#") + name + L"-fx";
        Writer->writeElement(L"instance_effect", true, L"url", url.c_str());
        Writer->writeLineBreak();
        Writer->writeClosingTag(L"material");
        Writer->writeLineBreak();
    }
    Writer->writeClosingTag(L"library_materials");
    Writer->writeLineBreak();
}

// Takes a colour with alpha in the top byte and blue in the lowest. 0x80FF0000 is written as
// 1.000000, 0.000000, 0.000000 and 0.501961, the last being 128 / 255.
void CColladaMeshWriter::writeColor(const wchar_t* element, u32 argb)
{
    Writer->writeElement(element, false);
    Writer->writeLineBreak();
    Writer->writeElement(L"color", false);
    Writer->writeLineBreak();
    // Red, green, blue and alpha as fractions, two spaces apart.
    const f32 inv = 1.0f / 255.0f;
    // Reorders the channels, as alpha comes first in the packed value but last in the text.
    const u32 channels[4] = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24};
    core::stringw text;
    for (int k = 0; k < 4; ++k) {
        if (k)
            text += L"  ";
        text += number(f32(channels[k]) * inv);
    }
    Writer->writeText(text.c_str());
    Writer->writeClosingTag(L"color");
    Writer->writeLineBreak();
    Writer->writeClosingTag(element);
    Writer->writeLineBreak();
}

// Writes one effect per buffer. A missing buffer gets an effect with an empty shading element, so
// that its material's reference still has a target.
void CColladaMeshWriter::writeEffects(IMesh* mesh)
{
    Writer->writeElement(L"library_effects", false);
    Writer->writeLineBreak();
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const core::stringw id = materialName(i) + L"-fx";
        Writer->writeElement(L"effect", false, L"id", id.c_str(), L"name", id.c_str());
        Writer->writeLineBreak();
        Writer->writeElement(L"profile_COMMON", false);
        Writer->writeLineBreak();
        Writer->writeElement(L"technique", false, L"sid", L"common");
        Writer->writeLineBreak();
        Writer->writeElement(L"blinn", false);
        Writer->writeLineBreak();
        if (const IMeshBuffer* b = mesh->getMeshBuffer(i)) {
            // In the order the material's attributes list them.
            const video::SMaterial& m = b->getMaterial();
            // Packs the channels into the layout that writeColor takes apart.
            auto argb = [](video::SColor c) {
                return (c.getAlpha() << 24) | (c.getRed() << 16) | (c.getGreen() << 8) | c.getBlue();
            };
            writeColor(L"ambient", argb(m.getAmbientColor()));
            writeColor(L"diffuse", argb(m.getDiffuseColor()));
            writeColor(L"emission", argb(m.getEmissiveColor()));
            writeColor(L"specular", argb(m.getSpecularColor()));
            Writer->writeElement(L"shininess", false);
            Writer->writeLineBreak();
            Writer->writeElement(L"float", false);
            Writer->writeLineBreak();
            Writer->writeText(number(m.getShininess()).c_str());
            Writer->writeClosingTag(L"float");
            Writer->writeLineBreak();
            Writer->writeClosingTag(L"shininess");
            Writer->writeLineBreak();
        }
        // Closes the elements from the innermost outwards, the reverse of the order in which they
        // were opened.
        for (const wchar_t* tag : {L"blinn", L"technique", L"profile_COMMON", L"effect"}) {
            Writer->writeClosingTag(tag);
            Writer->writeLineBreak();
        }
    }
    Writer->writeClosingTag(L"library_effects");
    Writer->writeLineBreak();
}

// Counts the vertices, writes one source per vertex component across all buffers, and then writes
// each buffer's triangles. With buffers of 4 and 3 vertices the second one starts at 4, so its
// index 2 is written as 6.
void CColladaMeshWriter::writeGeometry(IMesh* mesh)
{
    Writer->writeElement(L"library_geometries", false);
    Writer->writeLineBreak();
    Writer->writeElement(L"geometry", false, L"id", L"mesh", L"name", L"mesh");
    Writer->writeLineBreak();
    Writer->writeElement(L"mesh", false);
    Writer->writeLineBreak();

    const u32 bufferCount = mesh->getMeshBufferCount();
    // Needed up front because each count is an attribute that precedes its data. The second total
    // covers only buffers with a second coordinate pair, as only those feed the last source.
    u64 total = 0, total2 = 0;
    for (u32 i = 0; i < bufferCount; ++i) {
        const IMeshBuffer* b = mesh->getMeshBuffer(i);
        total += vertexCount(b);
        if (writable(b) && b->getVertexType() == video::EVT_2TCOORDS)
            total2 += vertexCount(b);
    }
    // Skipped buffers have an entry too, so a buffer and its range share the same index.
    Ranges.assign(bufferCount, SIndexRange());

    enum Component { Positions, TCoords, Normals, TCoords2 };
    // The stride is the number of floats per vertex and also limits how many parameter names are
    // read, so the null third name of the two-float sources is not used.
    struct Source {
        Component what;
        const wchar_t* id;
        u32 stride;
        const wchar_t* params[3];
        bool flowOut;
    };
    const Source sources[4] = {
        {Positions, L"mesh-Pos", 3, {L"X", L"Y", L"Z"}, false},
        {TCoords, L"mesh-TexCoord0", 2, {L"U", L"V", 0}, true},
        {Normals, L"mesh-Normal", 3, {L"X", L"Y", L"Z"}, true},
        {TCoords2, L"mesh-TexCoord1", 2, {L"U", L"V", 0}, true},
    };
    for (const Source& src : sources) {
        const u64 entries = src.what == TCoords2 ? total2 : total;
        // With no such buffer the source is left out. Nothing then refers to it, because the
        // matching input below is written only for buffers of that type.
        if (src.what == TCoords2 && entries == 0)
            continue;
        const core::stringw id(src.id);
        const core::stringw arrayId = id + L"-array";
        Writer->writeElement(L"source", false, L"id", id.c_str());
        Writer->writeLineBreak();
        // This count is in floats, so 7 positions give 21, while the accessor below counts the 7
        // entries.
        Writer->writeElement(L"float_array", false, L"id", arrayId.c_str(), L"count",
                             decimal(s64(entries * src.stride)).c_str());
        Writer->writeLineBreak();
        // Restarts for each source, since every array is numbered from 0.
        s32 next = 0;
        for (u32 i = 0; i < bufferCount; ++i) {
            const IMeshBuffer* b = mesh->getMeshBuffer(i);
            const bool secondCoords = writable(b) && b->getVertexType() == video::EVT_2TCOORDS;
            // Skipping leaves the running position alone, so the start in this source can differ
            // from the others. After a plain buffer of 4 vertices, a two-coordinate buffer starts
            // at 4 for positions but at 0 here.
            if (src.what == TCoords2 && !secondCoords)
                continue;
            const s32 count = s32(vertexCount(b));
            SIndexRange& r = Ranges[i];
            // Refers to the range field of the current component, so the assignments below fill in
            // that field directly.
            s32& first = src.what == Positions ? r.PosFirst
                         : src.what == TCoords ? r.TCoordFirst
                         : src.what == Normals ? r.NormalFirst
                                               : r.TCoord2First;
            s32& last = src.what == Positions ? r.PosLast
                        : src.what == TCoords ? r.TCoordLast
                        : src.what == Normals ? r.NormalLast
                                              : r.TCoord2Last;
            first = next;
            // Inclusive, so 3 vertices from 4 on end at 6. An empty buffer ends one before its
            // start.
            last = next + count - 1;
            next += count;
            for (s32 v = 0; v < count; ++v) {
                const video::S3DVertex& vx = vertexAt(b, u32(v));
                core::stringw line;
                switch (src.what) {
                case Positions:
                    line = number(vx.Pos.X) + L" " + number(vx.Pos.Y) + L" " + number(vx.Pos.Z);
                    break;
                case TCoords:
                    line = number(vx.TCoords.X) + L" " + number(vx.TCoords.Y);
                    break;
                case Normals:
                    line = number(vx.Normal.X) + L" " + number(vx.Normal.Y) + L" " + number(vx.Normal.Z);
                    break;
                case TCoords2: {
                    // The downcast holds because buffers of any other type were skipped above for
                    // this source.
                    const video::S3DVertex2TCoords& t = static_cast<const video::S3DVertex2TCoords&>(vx);
                    line = number(t.TCoords2.X) + L" " + number(t.TCoords2.Y);
                    break;
                }
                }
                Writer->writeText(line.c_str());
                // The line break also separates this vertex's last number from the first number of
                // the next.
                Writer->writeLineBreak();
            }
        }
        Writer->writeClosingTag(L"float_array");
        Writer->writeLineBreak();
        Writer->writeElement(L"technique_common", false);
        Writer->writeLineBreak();
        const core::stringw ref = core::stringw(L"#") + arrayId;
        Writer->writeElement(L"accessor", false, L"source", ref.c_str(), L"count", decimal(s64(entries)).c_str(),
                             L"stride", decimal(src.stride).c_str());
        Writer->writeLineBreak();
        for (u32 k = 0; k < src.stride; ++k) {
            Writer->writeElement(L"param", true, L"name", src.params[k], L"type", L"float", src.flowOut ? L"flow" : 0,
                                 src.flowOut ? L"OUT" : 0);
            Writer->writeLineBreak();
        }
        for (const wchar_t* tag : {L"accessor", L"technique_common", L"source"}) {
            Writer->writeClosingTag(tag);
            Writer->writeLineBreak();
        }
    }

    // Only positions are bound here. Normals and texture coordinates are inputs of the triangles,
    // so every corner carries a separate index for each.
    Writer->writeElement(L"vertices", false, L"id", L"mesh-Vtx");
    Writer->writeLineBreak();
    Writer->writeElement(L"input", true, L"semantic", L"POSITION", L"source", L"#mesh-Pos");
    Writer->writeLineBreak();
    Writer->writeClosingTag(L"vertices");
    Writer->writeLineBreak();

    for (u32 i = 0; i < bufferCount; ++i) {
        const IMeshBuffer* b = mesh->getMeshBuffer(i);
        const bool secondCoords = writable(b) && b->getVertexType() == video::EVT_2TCOORDS;
        // Indices that do not fill a triangle are left out: 8 give 2 triangles. A buffer that
        // cannot be written still gets an element, with a count of 0.
        const u32 triangles = writable(b) ? b->getIndexCount() / 3 : 0;
        const core::stringw material = core::stringw(L"#") + materialName(i);
        Writer->writeElement(L"triangles", false, L"count", decimal(triangles).c_str(), L"material", material.c_str());
        Writer->writeLineBreak();
        // Each input's offset is its place in every corner's group of numbers.
        Writer->writeElement(L"input", true, L"semantic", L"VERTEX", L"source", L"#mesh-Vtx", L"offset", L"0");
        Writer->writeLineBreak();
        Writer->writeElement(L"input", true, L"semantic", L"TEXCOORD", L"source", L"#mesh-TexCoord0", L"offset",
                             L"1");
        Writer->writeLineBreak();
        Writer->writeElement(L"input", true, L"semantic", L"NORMAL", L"source", L"#mesh-Normal", L"offset", L"2");
        Writer->writeLineBreak();
        // Must agree with the test in the corner loop below. An input without its number, or a
        // number without its input, would shift every group after it.
        if (secondCoords) {
            Writer->writeElement(L"input", true, L"semantic", L"TEXCOORD", L"source", L"#mesh-TexCoord1", L"offset",
                                 L"3");
            Writer->writeLineBreak();
        }
        Writer->writeElement(L"p", false);
        const SIndexRange& r = Ranges[i];
        // The indices are read as 16-bit values, and the buffer is asked for them only when it has
        // a triangle, so a missing buffer is not touched.
        const u16* indices = triangles ? static_cast<const u16*>(b->getIndices()) : 0;
        for (u32 t = 0; t < triangles; ++t) {
            core::stringw piece;
            for (u32 c = 0; c < 3; ++c) {
                // Widened before the start is added, because the sum can pass 65535 in the joined
                // arrays. For a two-coordinate buffer starting at 4, but at 0 in the second
                // coordinates, index 2 is written as "6 6 6 2".
                const s64 k = indices[3 * t + c];
                piece += decimal(k + r.PosFirst) + L" ";
                piece += decimal(k + r.TCoordFirst) + L" ";
                piece += decimal(k + r.NormalFirst) + L" ";
                if (secondCoords)
                    piece += decimal(k + r.TCoord2First) + L" ";
            }
            Writer->writeText(piece.c_str());
        }
        Writer->writeClosingTag(L"p");
        Writer->writeLineBreak();
        Writer->writeClosingTag(L"triangles");
        Writer->writeLineBreak();
    }

    for (const wchar_t* tag : {L"mesh", L"geometry", L"library_geometries"}) {
        Writer->writeClosingTag(tag);
        Writer->writeLineBreak();
    }
}

} // namespace scene
} // namespace zoz
