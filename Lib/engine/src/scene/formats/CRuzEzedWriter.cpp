/*
 * Writes a mesh as the XML text that CRuzEzedFileLoader reads. writeMesh creates the XML writer,
 * keeps it in the Writer member while the helper methods add their elements, and releases it
 * before returning, so the helpers may run only within that call. The field order within a vertex
 * and the order of elements within a buffer are part of the format, because the loader depends on
 * both.
 */
#include "CRuzEzedWriter.h"

#include <cstdio>

#include "IAttributes.h"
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

// Goes into the root element's xmlns attribute; the loader does not look at it.
const wchar_t* const FormatNamespace = L"http://vudorede.sourceforge.net/RUZEZED_09_2007";

core::stringw number(f32 v)
{
    // Even the largest float needs fewer than 50 characters here. Six decimals are kept, so 1.5
    // becomes "1.500000" and 0.0000001 becomes "0.000000".
    c8 text[255];
    std::snprintf(text, sizeof text, "%0.6f", v);
    return core::stringw(text);
}

/// " aarrggbb ": the colour between single spaces.
core::stringw colorText(video::SColor c)
{
    c8 text[32];
    // Alpha 255, red 128, green 0, blue 64 gives " ff800040 ". The zero padding keeps eight digits
    // when alpha is small, and the loader's colour reading expects this same channel order.
    const u32 argb = (c.getAlpha() << 24) | (c.getRed() << 16) | (c.getGreen() << 8) | c.getBlue();
    std::snprintf(text, sizeof text, " %08x ", argb);
    return core::stringw(text);
}

core::stringw decimal(u32 v)
{
    // The largest 32-bit value has ten digits, so it fits with its terminator.
    c8 text[16];
    std::snprintf(text, sizeof text, "%u", v);
    return core::stringw(text);
}

} // namespace

// Takes a reference on each object that is given, which the destructor gives back. Either may be
// null: without a driver no materials are written, and without a file system writeMesh fails.
CRuzEzedWriter::CRuzEzedWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
    : FileSystem(fileSystem), VideoDriver(driver), Writer(0)
{
    if (VideoDriver)
        VideoDriver->grab();
    if (FileSystem)
        FileSystem->grab();
}

CRuzEzedWriter::~CRuzEzedWriter()
{
    if (VideoDriver)
        VideoDriver->drop();
    if (FileSystem)
        FileSystem->drop();
}

EMESH_WRITER_TYPE CRuzEzedWriter::getType() const { return EMWT_ZOZ_MESH; }

// Returns false when an argument is null, no XML writer can be made, or the writer reports an
// error at the end. The flags argument is not used.
bool CRuzEzedWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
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
    Writer->writeElement(L"mesh", false, L"xmlns", FormatNamespace, L"version", L"1.0");
    Writer->writeLineBreak();

    core::stringw comment = L" This file contains a static mesh in the Vudorede Engine format with ";
    // This is the number of mesh buffers, including null ones that the loop below leaves out.
    comment += decimal(mesh->getMeshBufferCount());
    comment += L" materials.";
    Writer->writeComment(comment.c_str());
    Writer->writeLineBreak();

    writeBoundingBox(mesh->getBoundingBox());
    Writer->writeLineBreak();

    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        if (const IMeshBuffer* buffer = mesh->getMeshBuffer(i)) {
            writeMeshBuffer(buffer);
            Writer->writeLineBreak();
        }
    }
    Writer->writeClosingTag(L"mesh");

    // The error state has to be read before the writer is dropped.
    const bool complete = !Writer->hasWriteError();
    Writer->drop();
    // Cleared so that no pointer to the released writer remains; the next call makes its own.
    Writer = 0;
    return complete;
}

void CRuzEzedWriter::writeBoundingBox(const core::aabbox3df& box)
{
    // Written as an empty element with two attributes. The temporary strings live until the call
    // ends, so their character pointers stay valid for it.
    Writer->writeElement(L"boundingBox", true, L"minEdge", getVectorAsStringLine(box.MinEdge).c_str(), L"maxEdge",
                         getVectorAsStringLine(box.MaxEdge).c_str());
}

core::stringw CRuzEzedWriter::getVectorAsStringLine(const core::vector3df& v) const
{
    // Single spaces separate the components and none stands at either end, so callers add the
    // separators between fields themselves.
    core::stringw s = number(v.X);
    s += L" ";
    s += number(v.Y);
    s += L" ";
    s += number(v.Z);
    return s;
}

core::stringw CRuzEzedWriter::getVectorAsStringLine(const core::vector2df& v) const
{
    core::stringw s = number(v.X);
    s += L" ";
    s += number(v.Y);
    return s;
}

// The material has to come before the vertices, because the loader copies it into the buffer when
// the vertices element opens.
void CRuzEzedWriter::writeMeshBuffer(const IMeshBuffer* buffer)
{
    Writer->writeElement(L"buffer", false);
    Writer->writeLineBreak();
    writeBoundingBox(buffer->getBoundingBox());
    Writer->writeLineBreak();

    if (VideoDriver)
        if (io::IAttributes* attributes = VideoDriver->createAttributesFromMaterial(buffer->getMaterial())) {
            attributes->write(Writer, false, L"material");
            attributes->drop();
        }

    const video::E_VERTEX_TYPE type = buffer->getVertexType();
    const u32 vertexCount = buffer->getVertexCount();
    // Checked before the type is used as an index into the name table. Any other type is written
    // with an empty name and no vertex lines.
    const bool named = type >= video::EVT_STANDARD && type <= video::EVT_TANGENTS;
    const core::stringw typeName = named ? core::stringw(video::sBuiltInVertexTypeNames[type]) : core::stringw();
    Writer->writeElement(L"vertices", false, L"type", typeName.c_str(), L"vertexCount", decimal(vertexCount).c_str());
    Writer->writeLineBreak();

    if (named) {
        const u8* base = static_cast<const u8*>(buffer->getVertices());
        const u32 pitch = video::getVertexPitchFromType(type);
        for (u32 i = 0; i < vertexCount; ++i) {
            // The vertex kinds share the fields of S3DVertex at their front, so one reference type
            // serves for them; the pitch steps over what a kind adds. The offset is computed as
            // size_t before multiplying.
            const video::S3DVertex& v = *reinterpret_cast<const video::S3DVertex*>(base + size_t(i) * pitch);
            core::stringw line = getVectorAsStringLine(v.Pos);
            line += L" ";
            line += getVectorAsStringLine(v.Normal);
            // No separators are added around the colour, since its text brings its own spaces.
            line += colorText(v.Color);
            line += getVectorAsStringLine(v.TCoords);
            if (type == video::EVT_2TCOORDS) {
                line += L" ";
                line += getVectorAsStringLine(static_cast<const video::S3DVertex2TCoords&>(v).TCoords2);
            } else if (type == video::EVT_TANGENTS) {
                const video::S3DVertexTangents& t = static_cast<const video::S3DVertexTangents&>(v);
                line += L" ";
                line += getVectorAsStringLine(t.Tangent);
                line += L" ";
                line += getVectorAsStringLine(t.Binormal);
            }
            Writer->writeText(line.c_str());
            Writer->writeLineBreak();
        }
    }
    Writer->writeClosingTag(L"vertices");
    Writer->writeLineBreak();

    const u32 indexCount = buffer->getIndexCount();
    Writer->writeElement(L"indices", false, L"indexCount", decimal(indexCount).c_str());
    Writer->writeLineBreak();
    // The index data is taken to be 16 bits wide.
    const u16* indices = static_cast<const u16*>(buffer->getIndices());
    // Lines hold 25 indices. With 50 the breaks fall after i = 24 and 49, and the test after the
    // loop adds none; with 30 the last five end in a space and the test, 29 % 25 = 4, adds the
    // break. With none, the signed -1 % 25 is -1, so a break is still written.
    for (u32 i = 0; i < indexCount; ++i) {
        Writer->writeText(decimal(indices[i]).c_str());
        if (i % 25 == 24)
            Writer->writeLineBreak();
        else
            Writer->writeText(L" ");
    }
    // The last line ends here unless it was full and already ended.
    if ((s32(indexCount) - 1) % 25 != 24)
        Writer->writeLineBreak();
    Writer->writeClosingTag(L"indices");
    Writer->writeLineBreak();
    Writer->writeClosingTag(L"buffer");
}

} // namespace scene
} // namespace zoz
