// Quake 3 levels: the lump directory, the texture, vertex, face, mesh
// vertex, lightmap and effect lumps, the meshes built from the faces, and
// the shader and entity scripts read by the shared block parser.

#include "CQ3LevelMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZOZ_WIDE_VECTORS 1
#endif
#include <map>
#include <string>

#include "IFileSystem.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
#include "MeshLoadBudget.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

enum {
    kEntities = 0,
    kShaders = 1,
    kVertices = 10,
    kMeshIndices = 11,
    kEffects = 12,
    kFaces = 13,
    kLightmaps = 14,
    kLumpCount = 17
};

const u32 kShaderRecordSize = 72;
const u32 kVertexSize = 44;
const u32 kFaceSize = 104;
const u32 kLightmapSize = 128 * 128 * 3;
// Far beyond any real level (a few hundred thousand), well below memory limits.
const s64 kMaxLevelVertices = s64(1) << 24;
const u64 kMaxReservedIndices = 6 * u64(kMaxLevelVertices);

s32 readS32(const u8* p)
{
    return s32(u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24));
}

f32 readF32(const u8* p)
{
    const u32 bits = u32(readS32(p));
    f32 f;
    memcpy(&f, &bits, 4);
    return f;
}

u32 colorByte(u8 value) { return value * 4u > 255u ? 255u : value * 4u; }

/// A name read from a 64-byte field; the field need not hold its terminator.
std::string fieldName(const u8* p)
{
    size_t n = 0;
    while (n < 64 && p[n])
        ++n;
    return std::string(reinterpret_cast<const c8*>(p), n);
}

/// The stem of a texture value: the part before its last "."; empty when
/// the value is empty or the "." is its first character.
std::string cutExtension(const std::string& value)
{
    const size_t dot = value.find_last_of('.');
    return dot == std::string::npos ? value : value.substr(0, dot);
}

bool isBlank(c8 c) { return c == ' ' || c == '\t' || c == '\r'; }

/// Makes room for `needed` elements, at least doubling the storage, so that
/// buffers filled face by face grow in amortised constant time.
template <class T> void reserve(core::array<T>& a, u32 needed)
{
    if (needed > a.allocated_size())
        a.reallocate(needed > 2 * a.allocated_size() ? needed : 2 * a.allocated_size());
}

/// The box of the vertices' positions, as `CMeshBuffer::recalculateBoundingBox`
/// makes it (a point compared unequal to everything, such as NaN, leaves the
/// box as it was), with the comparisons as selections rather than branches.
core::aabbox3d<f32> boxOf(const core::array<video::S3DVertex2TCoords>& vertices)
{
    if (!vertices.size())
        return core::aabbox3d<f32>(0, 0, 0, 0, 0, 0);
    core::vector3df lo = vertices[0].Pos, hi = lo;
    for (u32 i = 1; i < vertices.size(); ++i) {
        const core::vector3df& p = vertices[i].Pos;
        hi.X = p.X > hi.X ? p.X : hi.X;
        hi.Y = p.Y > hi.Y ? p.Y : hi.Y;
        hi.Z = p.Z > hi.Z ? p.Z : hi.Z;
        lo.X = p.X < lo.X ? p.X : lo.X;
        lo.Y = p.Y < lo.Y ? p.Y : lo.Y;
        lo.Z = p.Z < lo.Z ? p.Z : lo.Z;
    }
    return core::aabbox3d<f32>(lo, hi);
}

/// Storage for `needed` elements (as far as 32 bits count); an array that
/// cannot have it keeps what it has and grows later as it is filled.
template <class T> void reserveExactly(core::array<T>& a, u64 needed)
{
    const u32 n = needed > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(needed);
    if (n > a.allocated_size())
        a.reallocate(n);
}

/// Adds n elements at the end, to be written through the pointer returned;
/// null (and nothing added) when the array cannot grow so far.
template <class T> T* grow(core::array<T>& a, u32 n)
{
    const u32 base = a.size();
    reserve(a, base + n);
    if (a.allocated_size() < base + n)
        return nullptr;
    a.set_used(base + n);
    a.set_sorted(false);
    return a.pointer() + base;
}

/// The weights of the quadratic blend at one parameter t: (1 - t)², 2t(1 - t)
/// and t² in double precision, and for the colour the same in single
/// precision with t clamped into [0, 1].
struct SBlendWeights {
    f64 a, b, c;
    f32 ca, cb, cc;
};

SBlendWeights blendWeights(f64 t)
{
    SBlendWeights w;
    const f64 inv = 1.0 - t;
    w.a = inv * inv;
    w.b = 2.0 * t * inv;
    w.c = t * t;
    const f32 ct = t < 0.0 ? 0.f : (t > 1.0 ? 1.f : f32(t));
    const f32 ci = 1.f - ct;
    w.ca = ci * ci;
    w.cb = 2.f * ct * ci;
    w.cc = ct * ct;
    return w;
}

/// Two doubles or four floats worked on at once by the compiler's vector
/// operations; every lane does the scalar operations in the same order.
typedef f64 F64x2 __attribute__((vector_size(16)));
typedef f32 F32x4 __attribute__((vector_size(16)));

typedef s32 I32x4 __attribute__((vector_size(16)));

/// floor of each lane. Lanes of 2^23 and more (and NaN) are whole numbers
/// already and stay; the others are truncated, minus one where that rounded
/// up. No lane here is -0, since every one is a sum with +0.5.
inline __attribute__((always_inline)) F32x4 floorLanes(F32x4 x)
{
    const F32x4 magnitude = (F32x4)((I32x4)x & 0x7FFFFFFF);
    const I32x4 small = magnitude < 8388608.f;
    const F32x4 zero = {0, 0, 0, 0};
    const F32x4 truncated = __builtin_convertvector(__builtin_convertvector(small ? x : zero, I32x4), F32x4);
    const F32x4 below = truncated > x ? truncated - 1.f : truncated;
    return small ? below : x;
}

/// What `vector3d::normalize` does to each vertex's normal (a zero normal
/// stays), two vertices at a time where the processor has double vectors:
/// their square roots and divisions then cost about one each.
void normalizeNormals(video::S3DVertex2TCoords* v, size_t count)
{
    size_t k = 0;
#if defined(__SSE2__)
    for (; k + 2 <= count; k += 2) {
        core::vector3df& a = v[k].Normal;
        core::vector3df& b = v[k + 1].Normal;
        const F64x2 square = {f64(a.X * a.X + a.Y * a.Y + a.Z * a.Z), f64(b.X * b.X + b.Y * b.Y + b.Z * b.Z)};
        const F64x2 one = {1.0, 1.0};
        const F64x2 inverse = one / F64x2(_mm_sqrt_pd(__m128d(square)));
        const F64x2 x = F64x2{a.X, b.X} * inverse, y = F64x2{a.Y, b.Y} * inverse, z = F64x2{a.Z, b.Z} * inverse;
        if (square[0] != 0)
            a = core::vector3df(f32(x[0]), f32(y[0]), f32(z[0]));
        if (square[1] != 0)
            b = core::vector3df(f32(x[1]), f32(y[1]), f32(z[1]));
    }
#endif
    for (; k < count; ++k)
        v[k].Normal.normalize();
}

template <class V> V load(const void* p)
{
    V v;
    memcpy(&v, p, sizeof v);
    return v;
}

/// v0 × a + v1 × b + v2 × c for the 16 bytes at `offset` of three vertices.
template <class V, class W>
void blendLanes(const u8* v0, const u8* v1, const u8* v2, size_t offset, W a, W b, W c, u8* out)
{
    const V r = load<V>(v0 + offset) * a + load<V>(v1 + offset) * b + load<V>(v2 + offset) * c;
    memcpy(out + offset, &r, sizeof r);
}

static_assert(offsetof(S3DVertex2TCoords_64, normalX) == 24 && offsetof(S3DVertex2TCoords_64, colorR) == 48 &&
                  offsetof(S3DVertex2TCoords_64, tcoordU) == 64 && sizeof(S3DVertex2TCoords_64) == 96,
              "the blend reads the working vertex as six pairs of doubles and four floats");

/// The quadratic blend of three working vertices, as
/// `S3DVertex2TCoords_64::getInterpolated_quadratic` computes it.
void blend(const S3DVertex2TCoords_64& p0, const S3DVertex2TCoords_64& p1, const S3DVertex2TCoords_64& p2,
           const SBlendWeights& w, S3DVertex2TCoords_64& out)
{
    const u8* v0 = reinterpret_cast<const u8*>(&p0);
    const u8* v1 = reinterpret_cast<const u8*>(&p1);
    const u8* v2 = reinterpret_cast<const u8*>(&p2);
    u8* o = reinterpret_cast<u8*>(&out);
    const F64x2 a = {w.a, w.a}, b = {w.b, w.b}, c = {w.c, w.c};
    for (size_t offset : {0, 16, 32, 64, 80})
        blendLanes<F64x2>(v0, v1, v2, offset, a, b, c, o);
    blendLanes<F32x4>(v0, v1, v2, 48, F32x4{w.ca, w.ca, w.ca, w.ca}, F32x4{w.cb, w.cb, w.cb, w.cb},
                      F32x4{w.cc, w.cc, w.cc, w.cc}, o);
}

typedef f64 F64x4 __attribute__((vector_size(32)));
typedef f32 F32x2 __attribute__((vector_size(8)));

/// The vertices of one sub-patch: vertex (i, j) is the blend of the three
/// columns' entries i at the weights j, converted as
/// `S3DVertex2TCoords_64::copyExceptNormalizing` does. The working vertex is
/// blended as a position with the normal's x, the normal's y and z, the
/// colour and the four coordinates; every lane does the scalar operations
/// in the same order (products summed left to right, no fused
/// multiply-adds), so the bits match the blend of `blend`.
inline __attribute__((always_inline)) void blendRows(const std::vector<S3DVertex2TCoords_64>* column,
                                                     const SBlendWeights* weights, size_t n,
                                                     video::S3DVertex2TCoords* vertex)
{
    for (size_t i = 0; i < n; ++i) {
        // Loaded by memcpy, not through a function returning the vectors:
        // the wide copy of this code passes them differently.
        F64x4 p0, p1, p2, t0, t1, t2;
        F64x2 n0, n1, n2;
        F32x4 c0, c1, c2;
        const S3DVertex2TCoords_64* in[3] = {&column[0][i], &column[1][i], &column[2][i]};
        F64x4* const positions[3] = {&p0, &p1, &p2};
        F64x2* const normals[3] = {&n0, &n1, &n2};
        F32x4* const colours[3] = {&c0, &c1, &c2};
        F64x4* const coordinates[3] = {&t0, &t1, &t2};
        for (int k = 0; k < 3; ++k) {
            memcpy(positions[k], &in[k]->posX, 32);
            memcpy(normals[k], &in[k]->normalY, 16);
            memcpy(colours[k], &in[k]->colorR, 16);
            memcpy(coordinates[k], &in[k]->tcoordU, 32);
        }
        for (size_t j = 0; j < n; ++j, ++vertex) {
            const SBlendWeights& w = weights[j];
            const F64x4 position = p0 * w.a + p1 * w.b + p2 * w.c;
            const F64x2 normal = n0 * w.a + n1 * w.b + n2 * w.c;
            const F32x4 colour = c0 * w.ca + c1 * w.cb + c2 * w.cc;
            const F64x4 coords = t0 * w.a + t1 * w.b + t2 * w.c;

            // Positions to the nearest whole number, halves upward:
            // floor(x + 0.5); the fourth lane is the normal's x.
            const F32x4 single = __builtin_convertvector(position, F32x4);
            const F32x4 rounded = floorLanes(single + 0.5f);
            const F32x2 normalYZ = __builtin_convertvector(normal, F32x2);
            vertex->Pos = core::vector3df(rounded[0], rounded[1], rounded[2]);
            vertex->Normal = core::vector3df(single[3], normalYZ[0], normalYZ[1]);
            // Each colour component x 255, truncated, within 0 to 255: red,
            // green, blue and alpha from the lowest byte up.
            const F32x4 scaled = colour * 255.f;
            const I32x4 inside = (scaled > 0.f) & (scaled < 255.f);
            const F32x4 zero = {0, 0, 0, 0};
            const I32x4 bytes = __builtin_convertvector(inside ? scaled : zero, I32x4) | ((scaled >= 255.f) & 255);
            vertex->Color.color = u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24);
            const F32x4 coordsSingle = __builtin_convertvector(coords, F32x4);
            vertex->TCoords = core::vector2df(coordsSingle[0], coordsSingle[1]);
            vertex->TCoords2 = core::vector2df(coordsSingle[2], coordsSingle[3]);
        }
    }
}

#if defined(ZOZ_WIDE_VECTORS)
/// The same with the processor's 256-bit vectors. Only AVX is enabled, not
/// FMA: a fused multiply-add would round differently.
__attribute__((target("avx"))) void blendRowsWide(const std::vector<S3DVertex2TCoords_64>* column,
                                                   const SBlendWeights* weights, size_t n,
                                                   video::S3DVertex2TCoords* vertex)
{
    blendRows(column, weights, n, vertex);
}

/// `normalizeNormals` four vertices at a time.
__attribute__((target("avx"))) void normalizeNormalsWide(video::S3DVertex2TCoords* v, size_t count)
{
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        F64x4 square, x, y, z;
        for (int l = 0; l < 4; ++l) {
            const core::vector3df& n = v[k + size_t(l)].Normal;
            square[l] = f64(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
            x[l] = n.X;
            y[l] = n.Y;
            z[l] = n.Z;
        }
        const F64x4 one = {1.0, 1.0, 1.0, 1.0};
        const F64x4 inverse = one / F64x4(_mm256_sqrt_pd(__m256d(square)));
        x *= inverse;
        y *= inverse;
        z *= inverse;
        for (int l = 0; l < 4; ++l)
            if (square[l] != 0)
                v[k + size_t(l)].Normal = core::vector3df(f32(x[l]), f32(y[l]), f32(z[l]));
    }
    normalizeNormals(v + k, count - k);
}

const bool kWideVectors = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
#endif

/// `normalizeNormals` with the widest vectors the processor has.
void normalizeAll(video::S3DVertex2TCoords* v, size_t count)
{
#if defined(ZOZ_WIDE_VECTORS)
    if (kWideVectors) {
        normalizeNormalsWide(v, count);
        return;
    }
#endif
    normalizeNormals(v, count);
}

} // namespace

CQ3LevelMesh::CQ3LevelMesh(io::IFileSystem* fs, ISceneManager* smgr)
    : patchTesselation(8), numLightmaps(0), skippedFaces(0), driver(0), fileSystem(fs), sceneManager(smgr),
      parserSource(0), parserSourceSize(0), parserPos(0), parserTokenType(Q3_TOKEN_UNRESOLVED)
{
    memset(lumps, 0, sizeof(lumps));
    meshes[0] = meshes[1] = meshes[2] = 0;
    if (fileSystem)
        fileSystem->grab();
    if (sceneManager) {
        driver = sceneManager->getVideoDriver();
        if (driver)
            driver->grab();
    }
    InitShader();
}

CQ3LevelMesh::~CQ3LevelMesh()
{
    for (SMesh*& m : meshes)
        if (m)
            m->drop();
    if (driver)
        driver->drop();
    if (fileSystem)
        fileSystem->drop();
    ReleaseShader();
    ReleaseEntity();
}

bool CQ3LevelMesh::loadFile(io::IReadFile* file)
{
    if (!file)
        return false;
    levelName = file->getFileName();

    u8 header[8 + 8 * kLumpCount];
    if (file->read(header, sizeof(header)) != s32(sizeof(header)) || u32(readS32(header)) != 0x50534249 ||
        readS32(header + 4) != 46) {
        os::Printer::log("Could not load .bsp file, unknown header.", file->getFileName(), ELL_ERROR);
        return false;
    }
    const long fileSize = file->getSize();
    for (s32 i = 0; i < kLumpCount; ++i) {
        lumps[i].offset = readS32(header + 8 + 8 * i);
        lumps[i].length = readS32(header + 12 + 8 * i);
    }
    for (s32 i : {kEntities, kShaders, kVertices, kMeshIndices, kEffects, kFaces, kLightmaps}) {
        const tBSPLump& l = lumps[i];
        if (l.offset < 0 || l.length < 0 || s64(l.offset) + s64(l.length) > s64(fileSize)) {
            os::Printer::log("Could not load .bsp file, a lump lies outside the file.", file->getFileName(),
                             ELL_ERROR);
            return false;
        }
    }

    for (SMesh*& m : meshes) {
        if (m)
            m->drop();
        m = new SMesh();
    }
    ReleaseEntity();

    SLumpBytes bytes;
    if (!readLump(file, kShaders, kShaderRecordSize, bytes))
        return false;
    textures.assign(bytes.size() / kShaderRecordSize, tBSPShaderRecord());
    for (size_t i = 0; i < textures.size(); ++i) {
        const std::string name = fieldName(&bytes[i * kShaderRecordSize]);
        memset(textures[i].strName, 0, sizeof(textures[i].strName));
        memcpy(textures[i].strName, name.data(), name.size());
        os::Printer::log("Loaded texture", textures[i].strName, ELL_INFORMATION);
    }

    if (!readLump(file, kLightmaps, kLightmapSize, lightmaps))
        return false;
    numLightmaps = u32(lightmaps.size() / kLightmapSize);

    if (!readLump(file, kVertices, kVertexSize, bytes))
        return false;
    vertices.clear();
    vertices.reserve(bytes.size() / kVertexSize);
    for (size_t i = 0; i < bytes.size() / kVertexSize; ++i) {
        const u8* p = &bytes[i * kVertexSize];
        vertices.emplace_back();
        tBSPVertex& v = vertices.back();
        for (int k = 0; k < 3; ++k) {
            v.vPosition[k] = readF32(p + 4 * k);
            v.vNormal[k] = readF32(p + 28 + 4 * k);
        }
        for (int k = 0; k < 2; ++k) {
            v.vTextureCoord[k] = readF32(p + 12 + 4 * k);
            v.vLightmapCoord[k] = readF32(p + 20 + 4 * k);
        }
        memcpy(v.color, p + 40, 4);
    }

    if (!readLump(file, kFaces, kFaceSize, bytes))
        return false;
    faces.resize(bytes.size() / kFaceSize);
    for (size_t i = 0; i < faces.size(); ++i) {
        const u8* p = &bytes[i * kFaceSize];
        tBSPFace& f = faces[i];
        f.textureID = readS32(p);
        f.effect = readS32(p + 4);
        f.type = readS32(p + 8);
        f.vertexIndex = readS32(p + 12);
        f.numOfVerts = readS32(p + 16);
        f.meshVertIndex = readS32(p + 20);
        f.numMeshVerts = readS32(p + 24);
        f.lightmapID = readS32(p + 28);
        f.size[0] = readS32(p + 96);
        f.size[1] = readS32(p + 100);
    }

    loadEntities(file);

    if (!readLump(file, kMeshIndices, 4, bytes))
        return false;
    meshVerts.resize(bytes.size() / 4);
    for (size_t i = 0; i < meshVerts.size(); ++i)
        meshVerts[i] = readS32(&bytes[i * 4]);

    readEffects(file);

    patchTesselation = 8;
    loadTextures2();
    constructMesh2();
    cleanMeshes();
    calcBoundingBoxes();
    return true;
}

bool CQ3LevelMesh::readLump(io::IReadFile* file, s32 lump, u32 recordSize, SLumpBytes& out)
{
    const u32 length = u32(lumps[lump].length) / recordSize * recordSize;
    out.resize(length);
    if (!file->seek(lumps[lump].offset) || (length && file->read(out.data(), length) != s32(length))) {
        os::Printer::log("Could not load .bsp file, a lump could not be read.", file->getFileName(), ELL_ERROR);
        return false;
    }
    return true;
}

void CQ3LevelMesh::loadEntities(io::IReadFile* file)
{
    SLumpBytes text;
    if (readLump(file, kEntities, 1, text))
        parser_parse(text.data(), u32(text.size()), &CQ3LevelMesh::scriptcallback_entity);
}

void CQ3LevelMesh::readEffects(io::IReadFile* file)
{
    SLumpBytes bytes;
    if (!readLump(file, kEffects, kShaderRecordSize, bytes))
        return;
    for (size_t i = 0; i < bytes.size() / kShaderRecordSize; ++i) {
        const std::string name = fieldName(&bytes[i * kShaderRecordSize]);
        // The name is asked for as a shader. It is read as a script file only
        // when it names one inside the scripts folder: a level file does not
        // choose arbitrary paths to open.
        bool known = false;
        for (u32 s = 0; s < shaders.size() && !known; ++s)
            known = shaders[s].name == name.c_str();
        const bool scriptName = name.compare(0, 8, "scripts/") == 0 && name.size() > 15 &&
                                name.compare(name.size() - 7, 7, ".shader") == 0 &&
                                meshformats::confinedName(name) == name && name.find('\\') == std::string::npos;
        if (!known && scriptName)
            getShader(name.c_str(), true);
    }
}

void CQ3LevelMesh::loadTextures2()
{
    if (!driver)
        return;

    lightmapTextures.set_used(0);
    for (u32 l = 0; l < numLightmaps; ++l) {
        const std::string name = std::string(levelName.c_str()) + ".lightmap." + std::to_string(l);
        video::IImage* image = driver->createImageFromData(video::ECF_R8G8B8, core::dimension2d<s32>(128, 128),
                                                           &lightmaps[size_t(l) * kLightmapSize], true, false);
        lightmapTextures.push_back(image ? driver->addTexture(name.c_str(), image) : 0);
        if (image)
            image->drop();
    }
    lightmapTextures.push_back(0);

    textureTable.set_used(0);
    for (size_t i = 0; i <= textures.size(); ++i)
        textureTable.push_back(STexShader{0, -1});

    for (const tBSPShaderRecord& record : textures)
        getShader(record.strName, false);

    core::array<video::ITexture*> found;
    for (size_t i = 0; i < textures.size(); ++i) {
        const std::string recordName = textures[i].strName;
        std::string list;
        const quake3::SShader* shader = getShader(textures[i].strName, false);
        if (shader) {
            textureTable[u32(i)].ShaderID = shader->id;
            if (shader->groupCount() > 2) {
                const std::string map = shader->getGroup(2)->get("map").c_str();
                const std::string stem = cutExtension(map);
                if (stem == recordName)
                    list = stem;
                else if (stem == "$lightmap" && shader->groupCount() > 3)
                    list = shader->getGroup(3)->get("map").c_str();
            }
        } else
            list = recordName;

        u32 pos = 0;
        quake3::getTextures(found, list.c_str(), pos, fileSystem, driver);
        textureTable[u32(i)].Texture = found.size() ? found[0] : 0;
    }
}

s32 CQ3LevelMesh::setShaderMaterial(video::SMaterial& material, const tBSPFace& face) const
{
    material.setMaterialType(video::EMT_SOLID);
    material.setFlag(video::EMF_WIREFRAME, false);
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, true);
    for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i)
        material.setTexture(i, 0);
    material.setFlag(video::EMF_ZBUFFER, true);
    material.setZBufferFunc(video::ECFN_LESSEQUAL);
    material.setFlag(video::EMF_ZWRITE_ENABLE, true);
    material.setMaterialTypeParam(0.f);

    s32 shaderState = -1;
    if (face.textureID >= 0 && u32(face.textureID) < textureTable.size()) {
        material.setTexture(0, textureTable[u32(face.textureID)].Texture);
        shaderState = textureTable[u32(face.textureID)].ShaderID;
        material.setMaterialTypeParam2(f32(shaderState));
    } else
        material.setMaterialTypeParam2(-1.f);

    if (face.lightmapID >= 0 && u32(face.lightmapID) < numLightmaps && u32(face.lightmapID) < lightmapTextures.size()) {
        material.setTexture(1, lightmapTextures[u32(face.lightmapID)]);
        material.setMaterialType(video::EMT_LIGHTMAP_M4);
    }

    const quake3::SShader* shader = getShader(u32(shaderState));
    if (!shader)
        return shaderState;

    if (shader->groupCount() > 1) {
        const quake3::SVarGroup* general = shader->getGroup(1);
        material.setFlag(video::EMF_BACK_FACE_CULLING, !quake3::isDisabled(general->get("cull")));
        for (u32 i = 0; i < general->variables.size(); ++i) {
            if (general->variables[i].name == "surfaceparm" && general->variables[i].content == "nolightmap") {
                material.setMaterialType(video::EMT_SOLID);
                material.setTexture(1, 0);
                break;
            }
        }
    }

    for (u32 g = 2; g <= 3 && g < shader->groupCount(); ++g) {
        const quake3::SVarGroup* stage = shader->getGroup(g);
        if (stage->getIndex("depthwrite") >= 0)
            material.setFlag(video::EMF_ZWRITE_ENABLE, true);
        quake3::SBlendFunc blend;
        quake3::getBlendFunc(stage->get("blendfunc"), blend);
        quake3::getBlendFunc(stage->get("alphafunc"), blend);
        material.setMaterialType(blend.materialType);
        material.setMaterialTypeParam(blend.typeParam);
        if (blend.materialType == video::EMT_SOLID)
            shaderState |= 0x20000;
    }
    if (shader->groupCount() <= 4)
        shaderState |= 0x10000;

    material.setMaterialTypeParam2(f32(shaderState));
    return shaderState;
}

bool CQ3LevelMesh::faceFits(const tBSPFace& face) const
{
    if (face.textureID < -1 || (face.textureID >= 0 && size_t(face.textureID) >= textures.size()))
        return false;
    const s64 vertexCount = s64(vertices.size());
    switch (face.type) {
    case 1:
    case 3: {
        if (face.vertexIndex < 0 || face.numOfVerts < 0 || s64(face.vertexIndex) + face.numOfVerts > vertexCount)
            return false;
        if (face.meshVertIndex < 0 || face.numMeshVerts < 0 ||
            s64(face.meshVertIndex) + face.numMeshVerts > s64(meshVerts.size()))
            return false;
        for (s32 i = 0; i < face.numMeshVerts; ++i) {
            const s32 m = meshVerts[size_t(face.meshVertIndex + i)];
            if (m < 0 || m >= face.numOfVerts)
                return false;
        }
        return true;
    }
    case 2:
        return face.size[0] >= 1 && face.size[1] >= 1 && face.vertexIndex >= 0 &&
               s64(face.vertexIndex) + s64(face.size[0]) * s64(face.size[1]) <= vertexCount;
    default:
        return true;
    }
}

void CQ3LevelMesh::constructMesh2()
{
    typedef CMeshBuffer<video::S3DVertex2TCoords> Buffer;
    video::SMaterial material;
    const s64 textureSlots = s64(textures.size()) + 1;
    // Geometry buffers by number ((lightmap + 1) x (textures + 1) + texture + 1);
    // only numbers that receive a face are made, as empty ones are removed anyway.
    std::map<s64, Buffer*> geometry;
    skippedFaces = 0;
    // Faces may share their vertices, so a small file could ask for endless
    // copies of a large patch: the level's vertices are bounded.
    meshformats::SLoadBudget vertexBudget = meshformats::SLoadBudget::fixed(u64(kMaxLevelVertices));
    // Faces are first given their buffers (which sets the buffers' materials
    // face by face), so that each buffer's size is known before it is filled.
    struct SPlacedFace {
        size_t face;
        Buffer* buffer;
        bool vertexColors;
    };
    struct SSize {
        u64 vertices = 0, indices = 0;
    };
    std::vector<SPlacedFace> placed;
    placed.reserve(faces.size());
    std::map<Buffer*, SSize> sizes;
    const u64 perPatch = u64(patchTesselation + 1) * u64(patchTesselation + 1);
    const u64 indicesPerPatch = u64(patchTesselation) * u64(patchTesselation) * 6;

    for (size_t f = 0; f < faces.size(); ++f) {
        tBSPFace& face = faces[f];
        if (face.type < 1 || face.type > 4)
            continue;
        if (!faceFits(face)) {
            ++skippedFaces;
            continue;
        }
        const s64 faceVertices = face.type == 2 ? s64((face.size[0] - 1) / 2) * s64((face.size[1] - 1) / 2) *
                                                      s64(patchTesselation + 1) * s64(patchTesselation + 1)
                                                : (face.type == 4 ? 0 : s64(face.numOfVerts));
        if (!vertexBudget.take(u64(faceVertices))) {
            ++skippedFaces;
            continue;
        }
        const s32 state = setShaderMaterial(material, face);
        const quake3::SShader* shader = getShader(u32(state));

        Buffer* buffer = 0;
        bool vertexColors = true;
        if (face.type == 4 || shader) {
            buffer = static_cast<Buffer*>(meshes[1]->getMeshBuffer(material));
            if (!buffer) {
                buffer = new Buffer();
                buffer->Material = material;
                meshes[1]->addMeshBuffer(buffer);
                buffer->drop();
            }
        } else {
            vertexColors = !material.getTexture(0) || !material.getTexture(1);
            if (face.lightmapID < -1 || face.lightmapID > s32(numLightmaps) - 1)
                face.lightmapID = -1;
            const s64 number = s64(face.lightmapID + 1) * textureSlots + s64(face.textureID + 1);
            Buffer*& slot = geometry[number];
            if (!slot)
                slot = new Buffer();
            buffer = slot;
            buffer->Material = material;
        }

        if (face.type != 4) {
            placed.push_back(SPlacedFace{f, buffer, vertexColors});
            SSize& size = sizes[buffer];
            size.vertices += u64(faceVertices);
            size.indices += face.type == 2 ? u64(faceVertices) / perPatch * indicesPerPatch : u64(face.numMeshVerts);
        }
    }

    // Every buffer is allocated once, at its final size, then filled face by
    // face. Faces may share their mesh vertices, so the indices a file asks
    // for have no bound of their own: past a real level's share of them a
    // buffer is not sized up front but grows as it is filled.
    for (auto& entry : sizes) {
        reserveExactly(entry.first->Vertices, entry.second.vertices);
        reserveExactly(entry.first->Indices, std::min(entry.second.indices, kMaxReservedIndices));
    }
    for (const SPlacedFace& p : placed) {
        if (faces[p.face].type == 2)
            createCurvedSurface2(p.buffer, s32(p.face), patchTesselation, p.vertexColors);
        else
            appendTriangles(p.buffer, faces[p.face], p.vertexColors);
    }

    for (auto& entry : geometry) {
        meshes[0]->addMeshBuffer(entry.second);
        entry.second->drop();
    }
    if (skippedFaces)
        os::Printer::log("Skipped faces whose indices lie outside the level.", levelName.c_str(), ELL_WARNING);
}

void CQ3LevelMesh::appendTriangles(CMeshBuffer<video::S3DVertex2TCoords>* buffer, const tBSPFace& face,
                                   bool vertexColors)
{
    const u32 base = buffer->Vertices.size();
    if (u16* index = grow(buffer->Indices, u32(face.numMeshVerts)))
        for (s32 i = 0; i < face.numMeshVerts; ++i)
            index[i] = u16(base + u32(meshVerts[size_t(face.meshVertIndex + i)]));
    if (video::S3DVertex2TCoords* vertex = grow(buffer->Vertices, u32(face.numOfVerts))) {
        for (s32 i = 0; i < face.numOfVerts; ++i)
            copy(vertex + i, &vertices[size_t(face.vertexIndex + i)], vertexColors);
        normalizeAll(vertex, size_t(face.numOfVerts));
    }
}

void CQ3LevelMesh::copy(video::S3DVertex2TCoords* dest, const tBSPVertex* source, bool vertexcolor) const
{
    dest->Pos.X = std::floor(source->vPosition[0] + 0.5f);
    dest->Pos.Y = std::floor(source->vPosition[2] + 0.5f);
    dest->Pos.Z = std::floor(source->vPosition[1] + 0.5f);
    // Normalised by the caller, many vertices at a time.
    dest->Normal = core::vector3df(source->vNormal[0], source->vNormal[2], source->vNormal[1]);
    dest->TCoords.X = source->vTextureCoord[0];
    dest->TCoords.Y = source->vTextureCoord[1];
    dest->TCoords2.X = source->vLightmapCoord[0];
    dest->TCoords2.Y = source->vLightmapCoord[1];
    if (vertexcolor)
        dest->Color = video::SColor(colorByte(source->color[3]), colorByte(source->color[0]),
                                    colorByte(source->color[1]), colorByte(source->color[2]));
    else
        dest->Color = video::SColor(255, 255, 255, 255);
}

void CQ3LevelMesh::copy(S3DVertex2TCoords_64* dest, const tBSPVertex* source, bool vertexcolor) const
{
    dest->posX = source->vPosition[0];
    dest->posY = source->vPosition[2];
    dest->posZ = source->vPosition[1];
    dest->normalX = source->vNormal[0];
    dest->normalY = source->vNormal[2];
    dest->normalZ = source->vNormal[1];
    const f32 length = std::sqrt(f32(dest->normalX * dest->normalX + dest->normalY * dest->normalY +
                                     dest->normalZ * dest->normalZ));
    if (length != 0.f) {
        dest->normalX /= length;
        dest->normalY /= length;
        dest->normalZ /= length;
    }
    dest->tcoordU = source->vTextureCoord[0];
    dest->tcoordV = source->vTextureCoord[1];
    dest->tcoord2U = source->vLightmapCoord[0];
    dest->tcoord2V = source->vLightmapCoord[1];
    if (vertexcolor) {
        dest->colorR = colorByte(source->color[0]) / 255.f;
        dest->colorG = colorByte(source->color[1]) / 255.f;
        dest->colorB = colorByte(source->color[2]) / 255.f;
        dest->colorA = colorByte(source->color[3]) / 255.f;
    } else
        dest->colorR = dest->colorG = dest->colorB = dest->colorA = 1.f;
}

void CQ3LevelMesh::createCurvedSurface2(CMeshBuffer<video::S3DVertex2TCoords>* meshBuffer, s32 faceIndex,
                                        s32 level, bool storevertexcolor)
{
    const tBSPFace& face = faces[size_t(faceIndex)];
    const s32 width = face.size[0];
    const s32 height = face.size[1];
    std::vector<S3DVertex2TCoords_64> controlPoints(size_t(width) * size_t(height));
    for (size_t i = 0; i < controlPoints.size(); ++i)
        copy(&controlPoints[i], &vertices[size_t(face.vertexIndex) + i], storevertexcolor);

    // The sub-patches are tessellated straight into the face's buffer: its
    // vertices and indices come out as if made in a buffer of their own and
    // appended after the buffer's vertices (indices cut to 16 bits either way).
    const s32 across = (width - 1) / 2;
    const s32 down = (height - 1) / 2;
    const u32 perPatch = u32((level + 1) * (level + 1));
    reserve(meshBuffer->Vertices, meshBuffer->Vertices.size() + u32(across * down) * perPatch);
    reserve(meshBuffer->Indices, meshBuffer->Indices.size() + u32(across * down) * u32(level * level * 6));
    bezier.Patch = meshBuffer;
    for (s32 y = 0; y < down; ++y)
        for (s32 x = 0; x < across; ++x) {
            for (s32 r = 0; r < 3; ++r)
                for (s32 c = 0; c < 3; ++c)
                    bezier.control[3 * r + c] = controlPoints[size_t(2 * y + r) * size_t(width) + size_t(2 * x + c)];
            bezier.tesselate(level);
        }
    bezier.Patch = 0;
}

S3DVertex2TCoords_64 S3DVertex2TCoords_64::getInterpolated_quadratic(const S3DVertex2TCoords_64& v2,
                                                                     const S3DVertex2TCoords_64& v3, f64 t) const
{
    S3DVertex2TCoords_64 r;
    blend(*this, v2, v3, blendWeights(t), r);
    return r;
}

void S3DVertex2TCoords_64::copyto(video::S3DVertex2TCoords& dest) const
{
    copyExceptNormalizing(dest);
    dest.Normal.normalize(); // leaves a zero normal as it is
}

void S3DVertex2TCoords_64::copyExceptNormalizing(video::S3DVertex2TCoords& dest) const
{
    // Positions to the nearest whole number, halves upward: floor(x + 0.5).
    const F32x4 pos = floorLanes(F32x4{f32(posX), f32(posY), f32(posZ), 0.f} + 0.5f);
    dest.Pos = core::vector3df(pos[0], pos[1], pos[2]);
    dest.Normal = core::vector3df(f32(normalX), f32(normalY), f32(normalZ));
    // Each colour component x 255, truncated, within 0 to 255: red, green,
    // blue and alpha from the lowest byte up.
    const F32x4 scaled = load<F32x4>(&colorR) * 255.f;
    const I32x4 inside = (scaled > 0.f) & (scaled < 255.f);
    const F32x4 zero = {0, 0, 0, 0};
    const I32x4 bytes = __builtin_convertvector(inside ? scaled : zero, I32x4) | ((scaled >= 255.f) & 255);
    dest.Color.color = u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24);
    dest.TCoords.X = f32(tcoordU);
    dest.TCoords.Y = f32(tcoordV);
    dest.TCoords2.X = f32(tcoord2U);
    dest.TCoords2.Y = f32(tcoord2V);
}

void SBezier::tesselate(s32 level)
{
    if (level < 1 || !Patch)
        return;
    const size_t n = size_t(level) + 1;
    for (auto& c : column)
        c.resize(n);
    const f64 step = f64(1.f / f32(level));
    // Both passes blend at the parameters i × step: their weights are worked
    // out once.
    std::vector<SBlendWeights> weights(n);
    for (size_t i = 0; i < n; ++i)
        weights[i] = blendWeights(s32(i) * step);
    for (size_t i = 0; i < n; ++i)
        for (s32 k = 0; k < 3; ++k)
            blend(control[k], control[k + 3], control[k + 6], weights[i], column[k][i]);

    const u32 base = Patch->Vertices.size();
    video::S3DVertex2TCoords* vertex = grow(Patch->Vertices, u32(n * n));
    if (!vertex)
        return;
    // The normals are normalised in a pass of their own: a square root and a
    // division a vertex are slow, and vertices apart from the rest of the
    // work overlap them.
#if defined(ZOZ_WIDE_VECTORS)
    if (kWideVectors)
        blendRowsWide(column, weights.data(), n, vertex);
    else
#endif
        blendRows(column, weights.data(), n, vertex);
    normalizeAll(vertex, n * n);

    u16* index = grow(Patch->Indices, u32(level) * u32(level) * 6);
    if (!index)
        return;
    for (s32 j = 0; j < level; ++j)
        for (s32 i = 0; i < level; ++i) {
            const u32 a = base + u32(i * (level + 1) + j);
            const u32 b = a + u32(level) + 1;
            for (u32 corner : {a, b, b + 1, a, b + 1, a + 1})
                *index++ = u16(corner);
        }
}

void CQ3LevelMesh::cleanMeshes()
{
    for (s32 m = 0; m < 3; ++m) {
        SMesh* mesh = meshes[m];
        if (!mesh)
            continue;
        for (s32 i = s32(mesh->MeshBuffers.size()) - 1; i >= 0; --i) {
            IMeshBuffer* b = mesh->MeshBuffers[u32(i)];
            if (!b->getVertexCount() || !b->getIndexCount() || (m == 0 && !b->getMaterial().getTexture(0))) {
                b->drop();
                mesh->MeshBuffers.erase(u32(i));
            }
        }
    }
}

void CQ3LevelMesh::calcBoundingBoxes()
{
    for (SMesh* mesh : meshes) {
        if (!mesh)
            continue;
        core::aabbox3d<f32> box(0, 0, 0, 0, 0, 0);
        for (u32 i = 0; i < mesh->MeshBuffers.size(); ++i) {
            CMeshBuffer<video::S3DVertex2TCoords>* b =
                static_cast<CMeshBuffer<video::S3DVertex2TCoords>*>(mesh->MeshBuffers[i]);
            b->setBoundingBox(boxOf(b->Vertices));
            if (i == 0)
                box = b->getBoundingBox();
            else
                box.addInternalBox(b->getBoundingBox());
        }
        mesh->setBoundingBox(box);
    }
}

const core::aabbox3d<f32>& CQ3LevelMesh::getBoundingBox() const
{
    static const core::aabbox3d<f32> none(0, 0, 0, 0, 0, 0);
    return meshes[0] ? meshes[0]->getBoundingBox() : none;
}

void CQ3LevelMesh::setBoundingBox(const core::aabbox3d<f32>& box)
{
    if (meshes[0])
        meshes[0]->setBoundingBox(box);
}

IMesh* CQ3LevelMesh::getMesh(s32 frameInMs, s32, s32, s32)
{
    return frameInMs >= 0 && frameInMs < 3 ? meshes[frameInMs] : 0;
}

void CQ3LevelMesh::releaseMesh(s32 index)
{
    if (index >= 0 && index < 3 && meshes[index]) {
        meshes[index]->drop();
        meshes[index] = 0;
    }
}

// ---- scripts ----

void CQ3LevelMesh::parser_nextToken()
{
    parserToken = "";
    parserTokenType = Q3_TOKEN_UNRESOLVED;

    while (parserPos < parserSourceSize && isBlank(parserSource[parserPos]))
        ++parserPos;
    if (parserPos >= parserSourceSize) {
        parserTokenType = Q3_TOKEN_EOF;
        return;
    }

    u32 wordStart = parserPos;
    const c8 c = parserSource[parserPos++];
    switch (c) {
    case 0:
        parserTokenType = Q3_TOKEN_EOF;
        return;
    case '\n':
        parserTokenType = Q3_TOKEN_EOL;
        return;
    case '"': {
        const u32 start = parserPos;
        while (parserPos < parserSourceSize && parserSource[parserPos] != '"')
            ++parserPos;
        if (parserPos >= parserSourceSize) {
            parserTokenType = Q3_TOKEN_EOF;
            return;
        }
        parserToken = core::stringc(parserSource + start, parserPos - start);
        ++parserPos;
        parserTokenType = Q3_TOKEN_ENTITY;
        return;
    }
    case '{':
        parserTokenType = Q3_TOKEN_START_LIST;
        return;
    case '}':
        parserTokenType = Q3_TOKEN_END_LIST;
        return;
    case '/': {
        if (parserPos >= parserSourceSize) {
            parserTokenType = Q3_TOKEN_EOF;
            return;
        }
        const c8 n = parserSource[parserPos++];
        if (isBlank(n)) {
            parserTokenType = Q3_TOKEN_MATH_DIVIDE;
            return;
        }
        if (n == '\n') {
            parserTokenType = Q3_TOKEN_EOL;
            return;
        }
        if (n == '/') {
            // A comment runs to the end of its line and ends the line.
            while (parserPos < parserSourceSize && parserSource[parserPos] != '\n')
                ++parserPos;
            if (parserPos >= parserSourceSize) {
                parserTokenType = Q3_TOKEN_EOF;
                return;
            }
            ++parserPos;
            parserTokenType = Q3_TOKEN_EOL;
            return;
        }
        wordStart = parserPos - 1;
        break;
    }
    default:
        break;
    }

    // A word ends at a blank, which it consumes, or before a line feed, which
    // then ends the line; a NUL ends it like a blank.
    parserPos = wordStart;
    while (parserPos < parserSourceSize) {
        const c8 w = parserSource[parserPos];
        if (isBlank(w) || w == 0 || w == '\n') {
            parserToken = core::stringc(parserSource + wordStart, parserPos - wordStart);
            if (w != '\n')
                ++parserPos;
            parserTokenType = Q3_TOKEN_TOKEN;
            return;
        }
        ++parserPos;
    }
    parserTokenType = Q3_TOKEN_EOF;
}

void CQ3LevelMesh::parser_parse(const void* data, u32 size, tParserCallback callback)
{
    parserSource = static_cast<const c8*>(data);
    parserSourceSize = size;
    parserPos = 0;

    quake3::SVarGroupList* groupList = new quake3::SVarGroupList();
    groupList->variableGroups.push_back(quake3::SVarGroup());
    u32 active = 0;
    u32 last = 0;
    core::stringc name;
    core::stringc content;

    do {
        parser_nextToken();
        switch (parserTokenType) {
        case Q3_TOKEN_START_LIST:
            groupList->variableGroups.push_back(quake3::SVarGroup());
            last = active;
            active = groupList->variableGroups.size() - 1;
            name = "";
            content = "";
            break;
        case Q3_TOKEN_END_LIST:
            if (active == 1) {
                (this->*callback)(groupList);
                groupList->drop();
                groupList = new quake3::SVarGroupList();
                groupList->variableGroups.push_back(quake3::SVarGroup());
                last = 0;
            }
            name = "";
            content = "";
            active = last;
            break;
        case Q3_TOKEN_EOL:
            if (!name.empty()) {
                groupList->variableGroups[active].variables.push_back(quake3::SVarEntry(name, content));
                name = "";
                content = "";
            }
            break;
        case Q3_TOKEN_TOKEN:
        case Q3_TOKEN_ENTITY:
            parserToken.make_lower();
            if (name.empty()) {
                name = parserToken;
                content = "";
            } else {
                if (!content.empty())
                    content += ' ';
                content += parserToken;
            }
            break;
        default:
            break;
        }
    } while (parserTokenType != Q3_TOKEN_EOF);

    groupList->drop();
    parserSource = 0;
    parserSourceSize = 0;
    parserPos = 0;
}

void CQ3LevelMesh::scriptcallback_shader(quake3::SVarGroupList*& grouplist)
{
    if (grouplist->variableGroups[0].variables.empty())
        return;
    grouplist->grab();
    quake3::SShader shader;
    shader.id = s32(shaders.size());
    shader.name = grouplist->variableGroups[0].variables[0].name;
    shader.groups = grouplist;
    shaders.push_back(shader);
}

void CQ3LevelMesh::scriptcallback_entity(quake3::SVarGroupList*& grouplist)
{
    if (grouplist->variableGroups.size() != 2)
        return;
    grouplist->grab();
    quake3::SShader entity;
    entity.id = s32(entities.size());
    entity.name = grouplist->variableGroups[1].get("classname");
    entity.groups = grouplist;
    entities.push_back(entity);
    entities.set_sorted(false);
}

const quake3::SShader* CQ3LevelMesh::getShader(const c8* filename, bool fileNameIsValid)
{
    if (!filename)
        return 0;
    std::string search = filename;
    for (c8& c : search)
        if (c == '\\')
            c = '/';

    for (u32 i = 0; i < shaders.size(); ++i)
        if (shaders[i].name == search.c_str())
            return &shaders[i];

    std::string scriptName;
    if (fileNameIsValid)
        scriptName = search;
    else {
        const size_t lastSlash = search.find_last_of('/');
        const size_t before =
            lastSlash == std::string::npos || lastSlash == 0 ? std::string::npos : search.find_last_of('/', lastSlash - 1);
        scriptName = "scripts";
        if (before != std::string::npos)
            scriptName += search.substr(before, lastSlash - before);
        scriptName += ".shader";
    }

    const core::stringc scriptFile = scriptName.c_str();
    if (!shaderFileSet.insert(scriptName).second)
        return 0;
    shaderFiles.push_back(scriptFile);
    shaderFiles.set_sorted(false);

    if (!fileSystem || !fileSystem->existFile(scriptFile))
        return 0;
    io::IReadFile* file = fileSystem->createAndOpenFile(scriptFile.c_str());
    if (!file)
        return 0;
    const std::string hint = scriptName + " for " + filename;
    os::Printer::log("Loaded shader", hint.c_str(), ELL_INFORMATION);

    const long size = file->getSize();
    std::vector<c8> text(size > 0 ? size_t(size) + 2 : 2, 0);
    s32 read = 0;
    if (size > 0 && file->seek(0))
        read = file->read(text.data(), u32(size));
    file->drop();
    parser_parse(text.data(), read > 0 ? u32(read) : 0, &CQ3LevelMesh::scriptcallback_shader);

    for (u32 i = 0; i < shaders.size(); ++i)
        if (shaders[i].name == search.c_str())
            return &shaders[i];
    return 0;
}

const quake3::SShader* CQ3LevelMesh::getShader(u32 index) const
{
    index &= 0xFFFF;
    return index < shaders.size() ? &shaders[index] : 0;
}

quake3::tQ3EntityList& CQ3LevelMesh::getEntityList()
{
    if (!entities.sorted()) {
        entities.sort();
        entities.set_sorted(true);
    }
    return entities;
}

void CQ3LevelMesh::InitShader()
{
    ReleaseShader();
    quake3::SVarGroupList* list = new quake3::SVarGroupList();
    list->variableGroups.push_back(quake3::SVarGroup());
    list->variableGroups[0].variables.push_back(quake3::SVarEntry("noshader", ""));
    quake3::SShader none;
    none.id = 0;
    none.name = "noshader";
    none.groups = list;
    shaders.push_back(none);
    getShader("scripts/common.shader", true);
}

void CQ3LevelMesh::ReleaseShader()
{
    for (u32 i = 0; i < shaders.size(); ++i)
        if (shaders[i].groups)
            shaders[i].groups->drop();
    shaders.clear();
    shaderFiles.clear();
    shaderFileSet.clear();
}

void CQ3LevelMesh::ReleaseEntity()
{
    for (u32 i = 0; i < entities.size(); ++i)
        if (entities[i].groups)
            entities[i].groups->drop();
    entities.clear();
}

} // namespace scene
} // namespace zoz
