/*
 * Turns a text map into a mesh with one buffer for each material that received faces. createMesh
 * splits the text into trimmed lines and works by line number: header, materials, then objects
 * with their vertices and faces. objectSpans checks the counts of all objects before the scene's
 * ambient light changes or a buffer is made, so later steps index the lines directly. Faces go
 * into the buffer at their material's index, textures are then set on those same buffers, and the
 * filled ones finally move into the mesh. The material and buffer lists must stay parallel until
 * that last step.
 */
#include "CDMFLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
#include "MeshTextNumber.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

using StringList = std::vector<std::string>;
using Buffer = CMeshBuffer<video::S3DVertex2TCoords>;

std::string trim(const std::string& s)
{
    const char* ws = " \t\n\r";
    const size_t b = s.find_first_not_of(ws);
    // Text of nothing but whitespace has to return here, because substr throws when its start is
    // npos.
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

/// The pieces of the text at the divider's first character, each trimmed;
/// a divider at the very end adds no empty piece.
StringList SubdivideString(const std::string& text, const std::string& divider)
{
    StringList out;
    // Only one character divides, and an empty divider falls back to a semicolon.
    const char d = divider.empty() ? ';' : divider[0];
    size_t c = 0;
    // Adjacent dividers yield an empty piece, which keeps field numbers stable: "a;;b" gives "a",
    // "" and "b", while "a;" gives just "a".
    while (c < text.size()) {
        size_t end = text.find(d, c);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(trim(text.substr(c, end - c)));
        c = end + 1;
    }
    return out;
}

// Parsing stops at the first character that is not part of the number, so "12abc" gives 12 and
// text without a leading number gives 0.
s32 toInt(const std::string& s) { return s32(std::strtol(s.c_str(), 0, 10)); }

f32 toReal(const std::string& s)
{
    f32 v = 0.f;
    meshformats::readNumber(s.data(), s.data() + s.size(), v);
    return v;
}

// Reads hexadecimal digits as alpha, red, green, blue from the highest byte down: "ff804020"
// becomes alpha 255, red 128, green 64, blue 32.
video::SColor toColor(const std::string& s)
{
    const u32 v = u32(std::strtoul(s.c_str(), 0, 16));
    return video::SColor(v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Lets short lines be read without bounds checks, a missing field counting as empty text. The
// reference points into the list, so a temporary list may only be used within the same full
// expression.
const std::string& piece(const StringList& p, size_t i)
{
    static const std::string empty;
    return i < p.size() ? p[i] : empty;
}

struct dmfHeader {
    f32 dmfVersion = 0.f;
    video::SColor dmfAmbient;
    f32 dmfShadow = 0.f;
    s32 numObjects = 0, numMaterials = 0, numVertices = 0, numFaces = 0;
};

// A lightmapFlag other than 0 means no lightmap. Its default of 1 therefore holds for material
// lines too short to carry a lightmap field.
struct dmfMaterial {
    s32 textureFlag = 2, lightmapFlag = 1, textureBlend = 0;
    std::string textureName, lightmapName;
};

struct dmfVert {
    core::vector3df pos;
    core::vector2df tc, lc;
};

struct dmfFace {
    s32 firstVert = 0, numVerts = 0, materialID = 0;
};

/// One object of the file: where its lines are and whether it is water.
struct ObjectSpan {
    size_t line; // the object line
    size_t vertexCount, faceCount;
    bool water;
};

/// Walks the objects; false when a count runs past the lines.
bool objectSpans(const StringList& lines, size_t first, s32 count, std::vector<ObjectSpan>& out)
{
    size_t o = first;
    for (s32 i = 0; i < count; ++i) {
        if (o + 1 >= lines.size())
            return false;
        const s32 v = toInt(lines[o + 1]);
        // The check above guarantees at least o + 2 lines, so this unsigned subtraction cannot
        // wrap. Comparing against what remains also avoids adding an unchecked count to an index.
        if (v < 0 || size_t(v) > lines.size() - o - 2)
            return false;
        const size_t facesAt = o + 2 + size_t(v);
        if (facesAt >= lines.size())
            return false;
        const s32 f = toInt(lines[facesAt]);
        if (f < 0 || size_t(f) > lines.size() - facesAt - 1)
            return false;
        const StringList objectLine = SubdivideString(lines[o], ";");
        const std::string name = piece(objectLine, 0);
        // The name is compared up to its first underscore, so "water_1" and "water" both match,
        // but only when the third field is exactly "0".
        const bool water = name.substr(0, name.find('_')) == "water" && piece(objectLine, 2) == "0";
        out.push_back({o, size_t(v), size_t(f), water});
        o = facesAt + 1 + size_t(f);
    }
    return true;
}

/// Flips a texture's rows in place (16- and 32-bit formats only).
void flipVertically(video::ITexture* texture)
{
    const video::ECOLOR_FORMAT format = texture->getColorFormat();
    if (format != video::ECF_A1R5G5B5 && format != video::ECF_A8R8G8B8)
        return;
    u8* pixels = static_cast<u8*>(texture->lock(false));
    // A failed lock leaves the pixels as they were.
    if (pixels) {
        const u32 pitch = texture->getPitch();
        const s32 height = texture->getSize().Height;
        std::vector<u8> row(pitch);
        // Swaps whole rows from the outside in. With a height of 5, rows 0 and 4 and then 1 and 3
        // change places, and row 2 stays.
        for (s32 y = 0; y < height / 2; ++y) {
            u8* a = pixels + size_t(y) * pitch;
            u8* b = pixels + size_t(height - 1 - y) * pitch;
            std::memcpy(row.data(), a, pitch);
            std::memcpy(a, b, pitch);
            std::memcpy(b, row.data(), pitch);
        }
    }
    texture->unlock();
    // The smaller mipmap levels still show the unflipped picture until they are rebuilt from the
    // changed pixels.
    texture->regenerateMipMapLevels();
}

} // namespace

CDMFLoader::CDMFLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
}

bool CDMFLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".dmf") != 0;
}

IAnimatedMesh* CDMFLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    // Loading starts at the file's current position, not necessarily at its beginning.
    const long size = file->getSize() - file->getPos();
    std::string text(size > 0 ? size_t(size) : 0, '\0');
    if (!text.empty() && file->read(&text[0], u32(text.size())) != s32(text.size()))
        return 0;
    const c8* fileName = file->getFileName() ? file->getFileName() : "";

    // Lines end at line feeds; a carriage return before one is dropped.
    StringList lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n')
            continue;
        size_t end = i;
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(trim(text.substr(start, end - start)));
        start = i + 1;
    }
    // Picks up a last line that has no line feed after it.
    if (start < text.size())
        lines.push_back(trim(text.substr(start)));
    if (lines.empty())
        return 0;

    SMesh* mesh = new SMesh();
    // Wraps whatever the mesh holds at that moment, so a file with an unaccepted header gives an
    // empty mesh rather than null. The loader's own reference to the mesh is dropped here.
    auto finish = [&]() {
        mesh->recalculateBoundingBox();
        SAnimatedMesh* result = new SAnimatedMesh(mesh);
        result->recalculateBoundingBox();
        mesh->drop();
        return result;
    };
    // Releases the mesh alone, so it may be used only before the material buffers are created.
    auto refuse = [&]() -> IAnimatedMesh* {
        os::Printer::log("DMF file does not fit its counts.", fileName, ELL_ERROR);
        mesh->drop();
        return 0;
    };

    // The header.
    dmfHeader header;
    if (lines.size() < 4 || piece(SubdivideString(lines[0], ";"), 0) != "DeleD Map File")
        return finish();
    // The version is the second space-separated word of the line, cut at its first semicolon.
    header.dmfVersion = toReal(piece(SubdivideString(piece(SubdivideString(lines[1], " "), 1), ";"), 0));
    // The nearest float to 0.91 lies slightly above the double 0.91, so a file of exactly that
    // version passes.
    if (f64(header.dmfVersion) < 0.91)
        return finish();
    const StringList scene = SubdivideString(lines[2], ";");
    header.dmfAmbient = toColor(piece(scene, 1));
    header.dmfShadow = toReal(piece(scene, 2));
    header.numMaterials = toInt(lines[3]);
    if (header.numMaterials < 0 || size_t(header.numMaterials) + 4 >= lines.size())
        return refuse();
    const size_t M = size_t(header.numMaterials);
    header.numObjects = toInt(lines[M + 4]);
    std::vector<ObjectSpan> objects;
    if (header.numObjects < 0 || !objectSpans(lines, M + 5, header.numObjects, objects))
        return refuse();

    // Loading changes the scene itself here, which is why it waits until no count can make the
    // load fail.
    if (SceneManager)
        SceneManager->setAmbientLight(video::SColorf(header.dmfAmbient.getRed() / 255.f,
                                                     header.dmfAmbient.getGreen() / 255.f,
                                                     header.dmfAmbient.getBlue() / 255.f,
                                                     header.dmfAmbient.getAlpha() / 255.f));

    io::IAttributes* parameters = SceneManager ? SceneManager->getParameters() : 0;
    const bool keepDirectories = parameters && parameters->getAttributeAsBool("DMF_MaterialsDir");
    const bool flipAlpha = parameters && parameters->getAttributeAsBool("DMF_FlipAlpha");
    const f32 alphaRef = parameters ? parameters->getAttributeAsFloat("DMF_AlphaRef") : 0.f;

    // Materials.
    std::vector<dmfMaterial> materials(M);
    for (size_t i = 0; i < M; ++i) {
        const StringList p = SubdivideString(lines[4 + i], ";");
        const StringList texture = SubdivideString(piece(p, 5), ",");
        dmfMaterial& m = materials[i];
        m.textureFlag = toInt(piece(texture, 0));
        m.textureName = piece(texture, 1);
        for (char& c : m.textureName)
            if (c == '\\')
                c = '/';
        m.textureBlend = toInt(piece(texture, 2));
        // The lightmap is the last field of the line, wherever that falls, and is read only when
        // there are at least nine fields.
        if (p.size() > 8) {
            const StringList lightmap = SubdivideString(p.back(), ",");
            m.lightmapFlag = toInt(piece(lightmap, 0));
            m.lightmapName = piece(lightmap, 1);
            // Unless DMF_MaterialsDir is set, lightmap names lose their backslash folders:
            // "maps\a\b.png" becomes "b.png". Texture names keep theirs.
            if (!keepDirectories && m.lightmapName.find('\\') != std::string::npos)
                m.lightmapName = m.lightmapName.substr(m.lightmapName.rfind('\\') + 1);
            for (char& c : m.lightmapName)
                if (c == '\\')
                    c = '/';
        }
    }

    std::vector<Buffer*> buffers;
    // Every material gets a buffer, even one that no face uses, so that a material number can
    // index this list directly.
    for (size_t i = 0; i < M; ++i) {
        Buffer* b = new Buffer();
        b->Material.setMaterialType(video::EMT_LIGHTMAP_LIGHTING);
        buffers.push_back(b);
    }

    // Faces of the objects other than water, straight into their buffers.
    // Faces naming a missing material or vertex are left out.
    for (const ObjectSpan& o : objects) {
        if (o.water)
            continue;
        // Skips the object line, the vertex count, the vertices and the face count.
        const size_t faceLines = o.line + 3 + o.vertexCount;
        // Each vertex line is split once, when a corner first names it: a
        // long line named by many corners is not split again for each.
        std::vector<core::vector3df> positions(o.vertexCount);
        std::vector<bool> split(o.vertexCount, false);
        for (size_t j = 0; j < o.faceCount; ++j) {
            const StringList p = SubdivideString(lines[faceLines + j], ";");
            const s32 n = toInt(piece(p, 0));
            const s32 materialId = toInt(piece(p, 1));
            const size_t c = p.size();
            // Fields are the corner count, the material, n vertex numbers and 2n texture
            // coordinates, with the lightmap coordinates taken from the last 2n fields. For a
            // triangle with 17 fields these start at 5 and 11; with 11 fields both start at 5 and
            // share values. The second length test keeps c - 2n from wrapping.
            if (n <= 2 || materialId < 0 || size_t(materialId) >= M || c < 2 + size_t(n) || c < 2 * size_t(n))
                continue;
            std::vector<dmfVert> corners(static_cast<size_t>(n));
            bool valid = true;
            for (s32 k = 0; k < n && valid; ++k) {
                const s32 vertex = toInt(p[size_t(2 + k)]);
                if (vertex < 0 || size_t(vertex) >= o.vertexCount) {
                    valid = false;
                    break;
                }
                if (!split[size_t(vertex)]) {
                    const StringList v = SubdivideString(lines[o.line + 2 + size_t(vertex)], ";");
                    // Negating Z mirrors the map into the engine's handedness; the order of the
                    // cross product for the normal and the winding of the triangles below depend
                    // on it.
                    positions[size_t(vertex)] = core::vector3df(toReal(piece(v, 0)), toReal(piece(v, 1)), -toReal(piece(v, 2)));
                    split[size_t(vertex)] = true;
                }
                dmfVert& d = corners[size_t(k)];
                d.pos = positions[size_t(vertex)];
                d.tc = core::vector2df(toReal(piece(p, size_t(2 + n + 2 * k))), toReal(piece(p, size_t(3 + n + 2 * k))));
                d.lc = core::vector2df(toReal(piece(p, c - 2 * size_t(n) + 2 * size_t(k))),
                                       toReal(piece(p, c - 2 * size_t(n) + 2 * size_t(k) + 1)));
            }
            Buffer* b = buffers[size_t(materialId)];
            // Indices are 16 bits wide, so a buffer holds at most 65536 vertices. A face that
            // would go past this is left out whole.
            if (!valid || b->getVertexCount() + size_t(n) > 65536)
                continue;
            const dmfMaterial& mat = materials[size_t(materialId)];
            // The first three corners decide one flat normal for the entire face. If they lie on a
            // line the normal stays zero, and the length test avoids a division by zero.
            core::vector3df normal = (corners[2].pos - corners[0].pos).crossProduct(corners[1].pos - corners[0].pos);
            const f32 lengthSq = normal.dotProduct(normal);
            if (lengthSq != 0.f)
                normal /= std::sqrt(lengthSq);
            const u32 base = b->getVertexCount();
            // Corners are not shared between faces, since each face has its own normal and
            // coordinates.
            for (const dmfVert& d : corners) {
                video::S3DVertex2TCoords vx;
                vx.Pos = d.pos;
                vx.Normal = normal;
                vx.Color = video::SColor(255, 255, 255, 255);
                vx.TCoords = d.tc;
                if (mat.textureBlend == 4 && flipAlpha)
                    vx.TCoords.Y = -vx.TCoords.Y;
                vx.TCoords2 = d.lc;
                b->Vertices.push_back(vx);
            }
            // Cuts the polygon into a strip by moving in from both ends in turn, which suits
            // convex faces. Five corners give the triangles 4 0 1, then 4 1 3, then 3 1 2; n
            // corners give n - 2 triangles.
            u32 h = u32(n) - 1, l = 0;
            for (u32 k = 0; k + 2 < u32(n); ++k) {
                const u32 corner = (k & 1) ? h - 1 : l + 1;
                b->Indices.push_back(u16(base + h));
                b->Indices.push_back(u16(base + l));
                b->Indices.push_back(u16(base + corner));
                if (k & 1)
                    --h;
                else
                    ++l;
            }
        }
    }

    // Textures and lightmaps.
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    std::string dir = parameters && parameters->existsAttribute("DMF_TexturePath")
                          ? std::string(parameters->getAttributeAsString("DMF_TexturePath").c_str())
                          : std::string(FileSystem ? FileSystem->getFileDir(fileName).c_str() : ".");
    dir += "/";
    std::set<video::ITexture*> flipped; // each texture is flipped once per load
    // Without a driver the buffers keep their geometry and the material type set at creation.
    for (size_t i = 0; i < M && driver; ++i) {
        const dmfMaterial& mat = materials[i];
        video::SMaterial& m = buffers[i]->Material;
        video::ITexture* texture = 0;
        video::ITexture* lightmap = 0;
        if (mat.textureFlag == 1) {
            // With flag 1 the name field is a hexadecimal colour, and a small texture filled with
            // it stands in for an image.
            const video::SColor color = toColor(mat.textureName);
            if (color.getAlpha() != 255 && mat.textureBlend == 4)
                driver->setOption(video::EDO_ALWAYS_32_BIT, true);
            if (video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(8, 8))) {
                for (u32 y = 0; y < 8; ++y)
                    for (u32 x = 0; x < 8; ++x)
                        image->setPixel(x, y, color);
                texture = driver->addTexture("", image);
                image->drop();
            }
        } else if (mat.textureFlag == 0) {
            // The option has to be set before the texture is loaded, and it remains on after the
            // load.
            if (mat.textureBlend == 4)
                driver->setOption(video::EDO_ALWAYS_32_BIT, true);
            // Names are confined: absolute names and names climbing with
            // ".." keep their last part.
            const std::string name = meshformats::confinedName(mat.textureName);
            // The first existing file wins, the texture folder coming before the bare names. For
            // "walls/a.png" the order is dir/walls/a.png, dir/a.png, walls/a.png, a.png.
            const std::string base = FileSystem ? FileSystem->getFileBasename(name.c_str(), true).c_str() : name;
            if (FileSystem && !name.empty())
                for (const std::string& candidate : {dir + name, dir + base, name, base})
                    if (FileSystem->existFile(candidate.c_str())) {
                        texture = driver->getTexture(candidate.c_str());
                        break;
                    }
        }
        if (mat.lightmapFlag != 0) {
            m.setMaterialType(video::EMT_SOLID);
            // The shadow value is a percentage that darkens the ambient colour and raises its
            // alpha. A shadow of 25 gives d = 0.75, so red 200 becomes 150 and alpha 100 becomes
            // 138.
            const f32 d = std::min(1.f, std::max(0.f, (100.f - header.dmfShadow) / 100.f));
            const video::SColor a = header.dmfAmbient;
            auto clamp = [](f32 v) { return u32(std::min(255.f, std::max(0.f, v))); };
            m.setAmbientColor(video::SColor(clamp(a.getAlpha() + (255.f - a.getAlpha()) * (1.f - d)),
                                            clamp(a.getRed() * d), clamp(a.getGreen() * d), clamp(a.getBlue() * d)));
        } else {
            const std::string name = meshformats::confinedName(mat.lightmapName);
            if (!name.empty())
                lightmap = driver->getTexture((dir + name).c_str());
        }
        // Must follow the lightmap branch, because blending replaces the solid type chosen there.
        if (mat.textureBlend == 4) {
            m.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
            m.setMaterialTypeParam(alphaRef);
        }
        // Maps older than 1.1 get their images turned upside down, generated colour textures
        // included.
        if (f64(header.dmfVersion) < 1.1)
            for (video::ITexture* t : {texture, lightmap})
                if (t && flipped.insert(t).second)
                    flipVertically(t);
        m.setTexture(0, texture);
        m.setTexture(1, lightmap);
    }

    for (Buffer* b : buffers) {
        // Materials without faces leave no buffer behind, so a buffer's number in the mesh may
        // differ from its material number. The drop frees an unused buffer and hands a used one
        // over to the mesh.
        if (b->getVertexCount() && b->getIndexCount()) {
            b->recalculateBoundingBox();
            mesh->addMeshBuffer(b);
        }
        b->drop();
    }
    return finish();
}

} // namespace scene
} // namespace zoz
