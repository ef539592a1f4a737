/*
 * Turns a mesh into the bytes of an STL file and hands them to the given file. writeMesh looks up
 * the solid's name, then has either asciiForm or binaryForm build the entire output in one string
 * before the first byte is written. Both forms go through collectFacets, so they hold the same
 * facets with the same computed normals; normals, colours and materials of the buffers are not
 * read. The scene manager may be null, which leaves the name empty.
 */
#include "CSTLMeshWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshCache.h"
#include "ISceneManager.h"
#include "IWriteFile.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

const u32 HeaderSize = 80;
const u32 HeaderNameSize = 73;

struct Facet {
    core::vector3df normal;
    core::vector3df corners[3];
};

/// Index i of the buffer, 16 or 32 bits wide.
u32 indexAt(const IMeshBuffer* buffer, u32 i)
{
    if (buffer->getIndexType() == video::EIT_32BIT)
        return static_cast<const u32*>(buffer->getIndices())[i];
    return static_cast<const u16*>(buffer->getIndices())[i];
}

/// The facets of one buffer, one per complete index triple. A triple that
/// names a vertex the buffer lacks is left out.
void collectFacets(const IMeshBuffer* buffer, std::vector<Facet>& out)
{
    const u32 count = buffer->getIndexCount();
    // An incomplete triple at the end is ignored: with 7 indices the loop takes j = 0 and 3 and
    // stops at 6, since 8 < 7 fails.
    for (u32 j = 0; j + 2 < count; j += 3) {
        const core::vector3df* p[3];
        bool valid = true;
        for (u32 k = 0; k < 3; ++k) {
            p[k] = buffer->getPosition(indexAt(buffer, j + k));
            valid = valid && p[k];
        }
        if (!valid)
            continue;
        Facet f;
        for (u32 k = 0; k < 3; ++k)
            f.corners[k] = *p[k];
        const core::vector3df a = f.corners[1] - f.corners[0];
        const core::vector3df b = f.corners[2] - f.corners[0];
        // This is b cross a, so the winding decides the sign: corners (0,0,0), (1,0,0), (0,1,0)
        // give a = (1,0,0), b = (0,1,0) and the normal (0,0,-1).
        f.normal = core::vector3df(a.Z * b.Y - a.Y * b.Z, a.X * b.Z - a.Z * b.X, a.Y * b.X - a.X * b.Y);
        const f32 lengthSq = f.normal.X * f.normal.X + f.normal.Y * f.normal.Y + f.normal.Z * f.normal.Z;
        // A triangle without area keeps the zero normal and is still written; dividing by its
        // length would give NaN.
        if (lengthSq != 0.f)
            f.normal /= std::sqrt(lengthSq);
        out.push_back(f);
    }
}

void appendVectorLine(std::string& out, const core::vector3df& v)
{
    // The longest finite f32 prints as a sign, 39 digits, a point and 6 decimals, 47 characters,
    // so three of them with separators fit.
    char buf[3 * 64 + 4];
    std::snprintf(buf, sizeof buf, "%0.6f %0.6f %0.6f\n", v.X, v.Y, v.Z);
    out += buf;
}

void appendLE32(std::string& out, u32 v)
{
    // Shifting makes the byte order independent of the host: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(c8(u8(v >> (8 * i))));
}

void appendFloat(std::string& out, f32 f)
{
    u32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    appendLE32(out, bits);
}

void appendVector(std::string& out, const core::vector3df& v)
{
    appendFloat(out, v.X);
    appendFloat(out, v.Y);
    appendFloat(out, v.Z);
}

std::string asciiForm(const IMesh* mesh, const std::string& name)
{
    std::string out = "solid " + name + "\n\n";
    std::vector<Facet> facets;
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        if (!buffer)
            continue;
        facets.clear();
        collectFacets(buffer, facets);
        for (const Facet& f : facets) {
            out += "facet normal ";
            appendVectorLine(out, f.normal);
            out += "  outer loop\n";
            for (const core::vector3df& p : f.corners) {
                out += "    vertex ";
                appendVectorLine(out, p);
            }
            out += "  endloop\n";
            out += "endfacet\n";
        }
        out += "\n";
    }
    out += "endsolid " + name;
    return out;
}

std::string binaryForm(const IMesh* mesh, const std::string& name)
{
    std::vector<Facet> facets;
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
        if (const IMeshBuffer* buffer = mesh->getMeshBuffer(i))
            collectFacets(buffer, facets);

    // The 7 characters of the prefix plus at most 73 of the name give exactly 80; a shorter name
    // is padded with zeros, because the count must start at byte 80.
    std::string out = "binary ";
    out += name.substr(0, HeaderNameSize);
    out.resize(HeaderSize, '\0');
    // The count is that of the records that follow, so the two always agree.
    appendLE32(out, u32(facets.size()));
    for (const Facet& f : facets) {
        appendVector(out, f.normal);
        for (const core::vector3df& p : f.corners)
            appendVector(out, p);
        // Two zero bytes close the record: 12 floats of 4 bytes plus 2 make 50.
        out.push_back('\0');
        out.push_back('\0');
    }
    return out;
}

} // namespace

CSTLMeshWriter::CSTLMeshWriter(ISceneManager* manager) : SceneManager(manager)
{
    if (SceneManager)
        SceneManager->grab();
}

CSTLMeshWriter::~CSTLMeshWriter()
{
    if (SceneManager)
        SceneManager->drop();
}

bool CSTLMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags)
{
    if (!file || !mesh)
        return false;
    os::Printer::log("Writing mesh", file->getFileName(), ELL_INFORMATION);

    std::string name;
    if (SceneManager && SceneManager->getMeshCache())
        if (const c8* cached = SceneManager->getMeshCache()->getMeshFilename(mesh))
            name = cached;

    const std::string bytes = (flags & 2) ? binaryForm(mesh, name) : asciiForm(mesh, name);
    // Written in pieces a 32-bit count can carry; any short write is a failure.
    const size_t chunk = 1u << 30;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        const u32 n = u32(std::min(chunk, bytes.size() - at));
        if (file->write(bytes.data() + at, n) != s32(n))
            return false;
    }
    return true;
}

} // namespace scene
} // namespace zoz
