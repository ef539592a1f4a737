/*
 * Turns XML mesh text into an animated mesh by pulling nodes from one reader that the reading
 * methods pass along. createMesh finds the first mesh element, readMesh walks its buffer elements,
 * and readMeshBuffer gathers the material, vertices and indices of one buffer. The reader only
 * moves forward, so a method given a non-empty element reads up to its closing node and its caller
 * carries on from there. Number text goes through a TextCursor, where the announced count and the
 * end of the text both stop the reading. Triangles are checked against the vertices once a buffer
 * is complete.
 */
#include "CRuzEzedFileLoader.h"

#include <algorithm>
#include <cstring>

#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
#include "MeshTextNumber.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"

namespace zoz {
namespace scene {

namespace {

/// The low 8 bits of each character.
std::string narrow(const wchar_t* text)
{
    // Null gives an empty string, so a missing attribute can be compared and stored like an empty
    // one.
    std::string out;
    if (text)
        for (; *text; ++text)
            out += c8(*text & 0xFF);
    return out;
}

// The comparison is exact and minds case: "Mesh" is not "mesh".
bool isNamed(io::IXMLReader* reader, const char* name) { return narrow(reader->getNodeName()) == name; }

bool isSpace(c8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// Reads the numbers and colours of vertex and index text in turn.
struct TextCursor {
    explicit TextCursor(const std::string& text) : P(text.data()), End(text.data() + text.size()) {}

    // Trailing white space still counts as unread, so it is the announced count that stops a loop
    // after the last real record.
    bool usedUp() const { return P == End; }

    void skipSpace()
    {
        while (P < End && isSpace(*P))
            ++P;
    }

    f32 number()
    {
        skipSpace();
        // The value starts at zero and the cursor moves to wherever readNumber stopped, so calls
        // in a row take successive numbers.
        f32 v = 0.f;
        P = meshformats::readNumber(P, End, v);
        return v;
    }

    core::vector3df vector3()
    {
        // x and y are read in a statement of their own because C++ leaves the order of evaluating
        // call arguments open; three number() calls in one argument list could swap the
        // components.
        const f32 x = number(), y = number();
        return core::vector3df(x, y, number());
    }

    core::vector2df vector2()
    {
        const f32 u = number();
        return core::vector2df(u, number());
    }

    /// Up to eight hexadecimal digits holding alpha, red, green and blue
    /// from the most significant down; the rest of the word is passed over.
    /// A word without digits gives opaque white.
    video::SColor color()
    {
        skipSpace();
        u32 value = 0;
        int digits = 0;
        // Digits shift in from the right, so a short word fills the low channels: "ff00" becomes
        // 0x0000ff00, which is alpha 0, red 0, green 255, blue 0.
        for (; P < End && digits < 8; ++P, ++digits) {
            const c8 c = *P;
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                               : -1;
            if (d < 0)
                break;
            value = value << 4 | u32(d);
        }
        // Whatever is left of the word is skipped so that the texture coordinates after it start
        // on their own number; in "ff8000401 0.5" the ninth digit is dropped and 0.5 is read next.
        while (P < End && !isSpace(*P))
            ++P;
        if (!digits)
            return video::SColor(255, 255, 255, 255);
        return video::SColor(value >> 24, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }

    const c8* P;
    const c8* End;
};

// Storage is reserved from announced counts only up to what 16-bit indices reach.
const s32 MaxReserve = 65536;

// Reads up to count vertices in the fixed field order position, normal, colour, texture
// coordinates, and then lets `rest` read what the vertex kind adds. The order has to match the one
// CRuzEzedWriter writes, since the text carries no field names.
template <class Vertex, class ReadRest>
void readVertexText(const std::string& text, s32 count, CMeshBuffer<Vertex>* buffer, ReadRest rest)
{
    if (!buffer || count < 1 || text.empty())
        return;
    TextCursor in(text);
    // The end of the text is tested only between vertices, so a vertex whose text breaks off part
    // way is still appended.
    for (s32 i = 0; i < count && !in.usedUp(); ++i) {
        Vertex v;
        v.Pos = in.vector3();
        v.Normal = in.vector3();
        v.Color = in.color();
        v.TCoords = in.vector2();
        rest(in, v);
        buffer->Vertices.push_back(v);
    }
}

} // namespace

// Both pointers are stored without taking a reference, so the two objects must outlive the loader.
CRuzEzedFileLoader::CRuzEzedFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
}

bool CRuzEzedFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    // The search minds case and position does not matter: "ship.xml.bak" is accepted and
    // "SHIP.XML" is not.
    return fileName && (std::strstr(fileName, ".xml") || std::strstr(fileName, ".ruzezed"));
}

// The caller receives the mesh with the reference from its creation and has to drop it. A missing
// scene manager is tolerated, as only the material reading uses it, but a missing file system is
// not.
IAnimatedMesh* CRuzEzedFileLoader::createMesh(io::IReadFile* file)
{
    if (!file || !FileSystem)
        return 0;
    io::IXMLReader* reader = FileSystem->createXMLReader(file);
    if (!reader)
        return 0;
    // The mesh file's directory is the second place where textures are looked for; without a file
    // name the current directory stands in.
    const std::string dir = file->getFileName() ? FileSystem->getFileDir(file->getFileName()).c_str() : ".";
    IAnimatedMesh* mesh = 0;
    while (reader->read()) {
        if (reader->getNodeType() != io::EXN_ELEMENT)
            continue;
        // Only the first mesh element is read. One nested inside another element is not found,
        // because skipSection passes over that element's whole content.
        if (isNamed(reader, "mesh")) {
            mesh = readMesh(reader, dir);
            break;
        }
        skipSection(reader, true);
    }
    reader->drop();
    return mesh;
}

// Moves the reader past the content of the element it stands on by counting depth. For
// `<a><b/></a>` the depth goes 1 at a, 2 at b, 1 at b's closing node and 0 at a's, where it stops.
void CRuzEzedFileLoader::skipSection(io::IXMLReader* reader, bool)
{
    if (reader->isEmptyElement())
        return;
    // The reader reports a closing node after every empty element too, so
    // every element start counts.
    int depth = 1;
    while (depth > 0 && reader->read()) {
        if (reader->getNodeType() == io::EXN_ELEMENT)
            ++depth;
        else if (reader->getNodeType() == io::EXN_ELEMENT_END)
            --depth;
    }
}

IAnimatedMesh* CRuzEzedFileLoader::readMesh(io::IXMLReader* reader, const std::string& dir)
{
    SAnimatedMesh* animated = new SAnimatedMesh();
    SMesh* mesh = new SMesh();
    animated->addMesh(mesh);
    // Gives up the reference from creation; the animated mesh's own reference keeps the mesh alive
    // while it is filled below.
    mesh->drop();

    // An empty mesh element still yields a mesh, one without buffers, rather than null.
    if (!reader->isEmptyElement()) {
        while (reader->read()) {
            const io::EXML_NODE type = reader->getNodeType();
            if (type == io::EXN_ELEMENT_END && isNamed(reader, "mesh"))
                break;
            // The stored box is passed over, since the boxes are worked out from the vertices that
            // were actually read.
            if (type != io::EXN_ELEMENT || isNamed(reader, "boundingBox"))
                continue;
            if (isNamed(reader, "buffer")) {
                // Null means the element held no usable vertices element, and nothing is added.
                // Otherwise the mesh takes its own reference and the one from creation is dropped.
                if (IMeshBuffer* buffer = readMeshBuffer(reader, dir)) {
                    mesh->addMeshBuffer(buffer);
                    buffer->drop();
                }
            } else {
                skipSection(reader, true);
            }
        }
    }
    // Runs after the last buffer is added, because each buffer's box is final only when
    // readMeshBuffer returns.
    mesh->recalculateBoundingBox();
    animated->recalculateBoundingBox();
    return animated;
}

// Collects the typed child elements in an attribute list, lets the driver fill the material from
// it, and sets the textures last. Without a driver the element is still read to its end, which
// keeps the reader in step, but the material stays as it was.
void CRuzEzedFileLoader::readMaterial(io::IXMLReader* reader, video::SMaterial& material, const std::string& dir)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    io::IAttributes* attributes = FileSystem->createEmptyAttributes(driver);
    // Texture names are looked up by this loader, confined, after the other
    // fields have been filled through the driver.
    std::string textures[video::MATERIAL_MAX_TEXTURES];
    // Tells a texture that was given with an empty value, which sets the slot to null, from one
    // that was not mentioned, which leaves the slot alone.
    bool hasTexture[video::MATERIAL_MAX_TEXTURES] = {};
    if (!reader->isEmptyElement()) {
        while (reader->read()) {
            const io::EXML_NODE type = reader->getNodeType();
            if (type == io::EXN_ELEMENT_END && isNamed(reader, "material"))
                break;
            if (type != io::EXN_ELEMENT)
                continue;
            const std::string kind = narrow(reader->getNodeName());
            const std::string name = narrow(reader->getAttributeValue(L"name"));
            const wchar_t* value = reader->getAttributeValue(L"value");
            const c8* n = name.c_str();
            if (kind == "texture") {
                // File names count from one and slots from zero: "Texture1" fills slot 0 and
                // "Texture4" slot 3. Other names are ignored, which also keeps the index in range.
                if (name.size() == 8 && name.compare(0, 7, "Texture") == 0 && name[7] >= '1' && name[7] <= '4') {
                    textures[name[7] - '1'] = narrow(value);
                    hasTexture[name[7] - '1'] = true;
                }
                continue;
            }
            // The attribute is first added with a placeholder to fix its type; setAttribute below
            // then supplies the value as text. Elements of an unknown kind are left out.
            if (kind == "enum" || kind == "string")
                attributes->addString(n, "", false);
            else if (kind == "color")
                attributes->addColor(n, video::SColor(0), false);
            else if (kind == "float")
                attributes->addFloat(n, 0.f, false);
            else if (kind == "int")
                attributes->addInt(n, 0, false);
            else if (kind == "bool")
                attributes->addBool(n, false, false);
            else
                continue;
            attributes->setAttribute(n, value ? value : L"");
        }
    }
    if (driver) {
        driver->fillMaterialStructureFromAttributes(material, attributes);
        for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i) {
            if (!hasTexture[i])
                continue;
            // A name is taken as the driver knows it, else next to the mesh;
            // absolute names and names climbing with ".." keep only their last part.
            const std::string name = meshformats::confinedName(textures[i]);
            // Stays null when the name is empty or neither lookup succeeds, and that null is then
            // set in the slot.
            video::ITexture* texture = 0;
            if (!name.empty()) {
                texture = driver->getTexture(name.c_str());
                if (!texture)
                    texture = driver->getTexture((dir + "/" + name).c_str());
            }
            material.setTexture(i, texture);
        }
    }
    attributes->drop();
}

// Builds one buffer from the material, vertices and indices elements and returns it with one
// reference for the caller to drop. An empty element gives null.
IMeshBuffer* CRuzEzedFileLoader::readMeshBuffer(io::IXMLReader* reader, const std::string& dir)
{
    if (reader->isEmptyElement())
        return 0;
    using StandardBuffer = CMeshBuffer<video::S3DVertex>;
    using TwoCoordsBuffer = CMeshBuffer<video::S3DVertex2TCoords>;
    using TangentsBuffer = CMeshBuffer<video::S3DVertexTangents>;

    // Copied into a buffer at the moment its vertices element opens, so a material element takes
    // effect only on vertices that follow it.
    video::SMaterial material;
    // One `vertices` element makes one buffer; a further one replaces it.
    StandardBuffer* standard = 0;
    TwoCoordsBuffer* twoCoords = 0;
    // At most one of the three typed pointers is set, and it points to the same object as
    // `current`; they give typed access to the vertices and indices.
    TangentsBuffer* tangents = 0;
    IMeshBuffer* current = 0;
    s32 vertexCount = 0, indexCount = 0;
    // Set by an opening tag and cleared by the text node that is used for it, so a further text
    // node is not read as more of the same data.
    bool vertexTextPending = false, indexTextPending = false;

    while (reader->read()) {
        const io::EXML_NODE type = reader->getNodeType();
        if (type == io::EXN_ELEMENT_END && isNamed(reader, "buffer"))
            break;
        if (type == io::EXN_ELEMENT) {
            if (isNamed(reader, "material")) {
                readMaterial(reader, material, dir);
            } else if (isNamed(reader, "vertices")) {
                const std::string kind = narrow(reader->getAttributeValue(L"type"));
                // A negative count is raised to zero, which keeps the unsigned conversion of the
                // reserve below from turning it into a huge size.
                vertexCount = std::max(0, reader->getAttributeValueAsInt(L"vertexCount"));
                const u32 reserve = u32(std::min(vertexCount, MaxReserve));
                IMeshBuffer* made = 0;
                if (kind == video::sBuiltInVertexTypeNames[video::EVT_STANDARD]) {
                    StandardBuffer* b = new StandardBuffer();
                    b->Vertices.reallocate(reserve);
                    b->Material = material;
                    made = b;
                } else if (kind == video::sBuiltInVertexTypeNames[video::EVT_2TCOORDS]) {
                    TwoCoordsBuffer* b = new TwoCoordsBuffer();
                    b->Vertices.reallocate(reserve);
                    b->Material = material;
                    made = b;
                } else if (kind == video::sBuiltInVertexTypeNames[video::EVT_TANGENTS]) {
                    TangentsBuffer* b = new TangentsBuffer();
                    b->Vertices.reallocate(reserve);
                    b->Material = material;
                    made = b;
                }
                // An unknown type name makes no buffer. If no vertices element has a known type,
                // `current` stays null and so does the result.
                if (made) {
                    if (current)
                        current->drop();
                    current = made;
                    // All three pointers are assigned anew, so none is left pointing at the buffer
                    // just dropped when the new one has another vertex kind.
                    standard = made->getVertexType() == video::EVT_STANDARD ? static_cast<StandardBuffer*>(made) : 0;
                    twoCoords = made->getVertexType() == video::EVT_2TCOORDS ? static_cast<TwoCoordsBuffer*>(made) : 0;
                    tangents = made->getVertexType() == video::EVT_TANGENTS ? static_cast<TangentsBuffer*>(made) : 0;
                }
                vertexTextPending = true;
            } else if (isNamed(reader, "indices")) {
                indexCount = std::max(0, reader->getAttributeValueAsInt(L"indexCount"));
                indexTextPending = true;
            }
            // Other elements' tags are passed over; their content is read on.
        } else if (type == io::EXN_TEXT) {
            if (vertexTextPending) {
                const std::string text = narrow(reader->getNodeData());
                if (standard)
                    readMeshBuffer(text, vertexCount, standard);
                else if (twoCoords)
                    readMeshBuffer(text, vertexCount, twoCoords);
                else if (tangents)
                    readMeshBuffer(text, vertexCount, tangents);
                vertexTextPending = false;
            } else if (indexTextPending) {
                // The indices go into the buffer that exists now; index text that comes before any
                // vertices is consumed and dropped.
                const std::string text = narrow(reader->getNodeData());
                if (standard)
                    readIndices(text, indexCount, standard->Indices);
                else if (twoCoords)
                    readIndices(text, indexCount, twoCoords->Indices);
                else if (tangents)
                    readIndices(text, indexCount, tangents->Indices);
                indexTextPending = false;
            }
        }
    }
    if (!current)
        return 0;

    // Triangles that name a vertex the buffer does not have are dropped, as
    // is an incomplete last triangle: a draw would read past the vertices.
    auto keepValidTriangles = [](auto* b) {
        const u32 vertices = b->Vertices.size();
        core::array<u16> kept;
        kept.reallocate(b->Indices.size());
        // With 7 indices the loop runs for i = 0 and 3 and stops at 6, since 8 is not below 7, so
        // the odd index is lost. In a buffer of 4 vertices the triangle 1 2 4 is dropped whole.
        for (u32 i = 0; i + 2 < b->Indices.size(); i += 3)
            if (b->Indices[i] < vertices && b->Indices[i + 1] < vertices && b->Indices[i + 2] < vertices)
                for (u32 k = 0; k < 3; ++k)
                    kept.push_back(b->Indices[i + k]);
        b->Indices = kept;
        b->recalculateBoundingBox();
    };
    // `current` is not null here, so one typed pointer is set, and the last branch can only mean
    // the tangents buffer.
    if (standard)
        keepValidTriangles(standard);
    else if (twoCoords)
        keepValidTriangles(twoCoords);
    else
        keepValidTriangles(tangents);
    return current;
}

void CRuzEzedFileLoader::readMeshBuffer(const std::string& text, s32 count, CMeshBuffer<video::S3DVertex>* buffer)
{
    // This vertex kind has no further fields, so nothing is read after the shared ones.
    readVertexText(text, count, buffer, [](TextCursor&, video::S3DVertex&) {});
}

void CRuzEzedFileLoader::readMeshBuffer(const std::string& text, s32 count,
                                        CMeshBuffer<video::S3DVertex2TCoords>* buffer)
{
    // The second coordinate pair ends each vertex.
    readVertexText(text, count, buffer, [](TextCursor& in, video::S3DVertex2TCoords& v) { v.TCoords2 = in.vector2(); });
}

void CRuzEzedFileLoader::readMeshBuffer(const std::string& text, s32 count,
                                        CMeshBuffer<video::S3DVertexTangents>* buffer)
{
    // The tangent comes before the binormal, six numbers after the shared fields.
    readVertexText(text, count, buffer, [](TextCursor& in, video::S3DVertexTangents& v) {
        v.Tangent = in.vector3();
        v.Binormal = in.vector3();
    });
}

// Appends to the list rather than replacing it, and reserves storage only while the list is still
// empty.
void CRuzEzedFileLoader::readIndices(const std::string& text, s32 count, core::array<u16>& indices)
{
    if (indices.size() == 0)
        indices.reallocate(u32(std::min(count, MaxReserve * 3)));
    if (count < 1 || text.empty())
        return;
    TextCursor in(text);
    for (s32 i = 0; i < count && !in.usedUp(); ++i) {
        // Indices pass through a float, which holds every 16-bit value exactly. The range test
        // below comes before the cast because converting an out-of-range float to an integer is
        // undefined; such values, and NaN, become 0.
        const f32 v = in.number();
        // Truncated toward zero; the low 16 bits are the index.
        const s32 whole = v > -2147483648.f && v < 2147483648.f ? s32(v) : 0;
        // Larger and negative values wrap: 65537 becomes 1 and -1 becomes 65535. The later
        // triangle check then drops those that exceed the vertex count.
        indices.push_back(u16(u32(whole) & 0xFFFF));
    }
}

} // namespace scene
} // namespace zoz
