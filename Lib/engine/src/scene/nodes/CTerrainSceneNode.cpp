/*
 * Turns a height image or raw samples into a square vertex grid and draws it in patches whose
 * detail falls with distance. Mesh holds the source grid in untransformed units, while
 * RenderBuffer holds the same vertices scaled, placed and rotated; both store grid point (ix, iz)
 * at ix * GridSize + iz. Loading fills both and cuts the grid into patches, and a change of
 * transformation recomputes the render vertices from the source, then the thresholds and patch
 * boxes. Each visible frame first chooses detail levels, then writes the index list from them, and
 * render draws just the part of the list that was written.
 */
#include "CTerrainSceneNode.h"

#include "CDynamicMeshBuffer.h"
#include "CTerrainTriangleSelector.h"
#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SViewFrustum.h"
#include "os.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace zoz {
namespace scene {

namespace {

// These mark values outside normal use: the last camera position starts at -kFar so that the first
// frame counts as a move, and getHeight returns -kFarther off the grid. kDegrees turns radians
// into degrees.
const f32 kFar = 99999.9f;
const f32 kFarther = 999999.9f;
const f64 kDegrees = 57.29577951308232;

/// The rotation matrix the terrain turns its vertices by: row i times a
/// point gives component i.
struct TerrainRotationMatrix
{
    // Expects a unit quaternion. A quarter turn about Y, (0, 0.7071, 0, 0.7071), gives m[0][2] = 1
    // and m[2][0] = -1, so the point (1, 0, 0) goes to (0, 0, -1).
    explicit TerrainRotationMatrix(const core::quaternion& q)
    {
        m[0][0] = 1.f - 2.f * (q.Y * q.Y + q.Z * q.Z);
        m[0][1] = 2.f * (q.X * q.Y - q.Z * q.W);
        m[0][2] = 2.f * (q.X * q.Z + q.Y * q.W);
        m[1][0] = 2.f * (q.X * q.Y + q.Z * q.W);
        m[1][1] = 1.f - 2.f * (q.X * q.X + q.Z * q.Z);
        m[1][2] = 2.f * (q.Y * q.Z - q.X * q.W);
        m[2][0] = 2.f * (q.X * q.Z - q.Y * q.W);
        m[2][1] = 2.f * (q.Y * q.Z + q.X * q.W);
        m[2][2] = 1.f - 2.f * (q.X * q.X + q.Y * q.Y);
    }
    core::vector3d<f32> apply(const core::vector3d<f32>& p) const
    {
        return core::vector3d<f32>(m[0][0] * p.X + m[0][1] * p.Y + m[0][2] * p.Z,
                                   m[1][0] * p.X + m[1][1] * p.Y + m[1][2] * p.Z,
                                   m[2][0] * p.X + m[2][1] * p.Y + m[2][2] * p.Z);
    }
    f32 m[3][3];
};

// The cast holds because finishLoad adds nothing but a CDynamicMeshBuffer to Mesh. Callers check
// first that the mesh has a buffer.
CDynamicMeshBuffer* sourceOf(const SMesh& mesh)
{
    return static_cast<CDynamicMeshBuffer*>(mesh.getMeshBuffer(0));
}

void clearMesh(SMesh& mesh)
{
    for (u32 i = 0; i < mesh.MeshBuffers.size(); ++i)
        mesh.MeshBuffers[i]->drop();
    mesh.MeshBuffers.clear();
}

// The minimum corner lies above the maximum, so the first point added sets both, provided its
// coordinates stay within far.
core::aabbox3d<f32> emptyBox(f32 far)
{
    return core::aabbox3d<f32>(far, far, far, -far, -far, -far);
}

} // namespace

CTerrainSceneNode::CTerrainSceneNode(io::IFileSystem* fs, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize,
                                     const core::vector3d<f32>& position, const core::quaternion& rotation,
                                     const core::vector3d<f32>& scale)
    : ITerrainSceneNode(id, position, rotation, scale), GridSize(0), Position(position), Rotation(rotation),
      Scale(scale), PatchSize(patchSize), PatchCells(patchSize - 1), PatchCount(0), MaxLOD(maxLOD),
      BoundingBox(emptyBox(kFar)), Patches(0), RenderBuffer(0), RenderIndexCount(0), DynamicSelectorUpdate(false),
      LODDistanceOverridden(false), UseCenterAsPivot(true), ForceLODUpdate(false),
      LastCameraPosition(-kFar, -kFar, -kFar), LastCameraRotation(-kFar, -kFar, -kFar), LastCameraFOV(0.f),
      CameraMovementDelta(10.f), CameraRotationDelta(1.f), CameraFOVDelta(0.1f), TextureScale1(1.f),
      TextureScale2(1.f), FileSystem(fs)
{
    // The file system may be null; then clone and deserializeAttributes cannot open a height map,
    // but loading from an already open file still works.
    if (FileSystem)
        FileSystem->grab();
    // The vertex type has to stay EVT_2TCOORDS, because finishLoad casts the raw vertex pointer to
    // that type.
    RenderBuffer = new CDynamicMeshBuffer(video::EVT_2TCOORDS, video::EIT_16BIT);
    setAutomaticCulling(EAC_OFF);
}

CTerrainSceneNode::~CTerrainSceneNode()
{
    delete[] Patches;
    if (FileSystem)
        FileSystem->drop();
    if (RenderBuffer)
        RenderBuffer->drop();
}

// ---- loading ----

void CTerrainSceneNode::clampMaxLOD()
{
    // The limit is the number of halvings a patch allows. With 17 vertices a side there are 16 =
    // 2^4 cells, hence 4 levels, 0 to 3, with steps of 1, 2, 4 and 8 cells.
    s32 limit;
    switch (PatchSize) {
    case ETPS_9: limit = 3; break;
    case ETPS_17: limit = 4; break;
    case ETPS_33: limit = 5; break;
    case ETPS_65: limit = 6; break;
    case ETPS_129: limit = 7; break;
    default: return;
    }
    if (MaxLOD > limit)
        MaxLOD = limit;
}

bool CTerrainSceneNode::loadHeightMap(io::IReadFile* file, video::SColor vertexColor, s32 smoothFactor)
{
    if (!file)
        return false;
    // The old terrain is released before the image is read, so a failed load leaves the node
    // without a mesh.
    clearMesh(Mesh);
    const u32 startTime = os::Timer::getRealTime();

    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    video::IImage* heightMap = driver ? driver->createImageFromFile(file) : 0;
    if (!heightMap) {
        os::Printer::log("Unable to load heightmap.", ELL_INFORMATION);
        return false;
    }
    HeightmapName = file->getFileName() ? file->getFileName() : "";
    // The width sets both sides of the grid, so the image is expected to be square.
    GridSize = heightMap->getDimension().Width;
    clampMaxLOD();

    const u32 n = (u32)GridSize * (u32)GridSize;
    // A 255 by 255 grid has 65025 vertices and keeps 16-bit indices, while 257 by 257 has 66049
    // and needs 32 bits. The render index buffer must get the same type, because the per-frame
    // pass writes u16 or u32 values according to it.
    const video::E_INDEX_TYPE indexType = n > 65534 ? video::EIT_32BIT : video::EIT_16BIT;
    CDynamicMeshBuffer* source = new CDynamicMeshBuffer(video::EVT_2TCOORDS, indexType);
    RenderBuffer->getIndexBuffer().setType(indexType);
    source->getVertexBuffer().set_used(n);

    // A grid of one vertex has no cells to spread texture coordinates over.
    const f32 d = GridSize > 1 ? 1.f / (f32)(GridSize - 1) : 0.f;
    video::S3DVertex2TCoords* v = static_cast<video::S3DVertex2TCoords*>(source->getVertexBuffer().pointer());
    for (s32 ix = 0; ix < GridSize; ++ix) {
        for (s32 iz = 0; iz < GridSize; ++iz) {
            // X is mirrored here and in the texture coordinate below, so a texture lines up with
            // the image. On a grid of 5, ix = 0 reads pixel column 4 and gets u = 1, and ix = 4
            // reads column 0 and gets u = 0.
            const video::SColor p = heightMap->getPixel((u32)(GridSize - 1 - ix), (u32)iz);
            video::S3DVertex2TCoords& vertex = v[ix * GridSize + iz];
            // The three weights add up to 1, so heights from 8-bit channels run from 0 to 255
            // before Scale.
            vertex.Pos.set((f32)ix, 0.3f * p.getRed() + 0.59f * p.getGreen() + 0.11f * p.getBlue(), (f32)iz);
            vertex.Normal.set(0.f, 1.f, 0.f);
            vertex.Color = vertexColor;
            vertex.TCoords.set(1.f - ix * d, iz * d);
            vertex.TCoords2 = vertex.TCoords;
        }
    }
    heightMap->drop();

    finishLoad(source, smoothFactor);
    RenderBuffer->setDirty(EBT_VERTEX_AND_INDEX);

    char text[256];
    const u32 endTime = os::Timer::getRealTime();
    snprintf(text, sizeof(text), "Generated terrain data (%dx%d) in %.4f seconds", GridSize, GridSize,
             (double)((f32)(endTime - startTime) / 1000.f));
    os::Printer::log(text, ELL_INFORMATION);
    return true;
}

bool CTerrainSceneNode::loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel, video::SColor vertexColor,
                                         s32 smoothFactor)
{
    if (!file)
        return false;
    // Samples narrower than a byte have no size to read.
    if (bitsPerPixel < 8) {
        os::Printer::log("Heightmap RAW samples must have at least 8 bits.", ELL_WARNING);
        return false;
    }
    clearMesh(Mesh);
    const u32 startTime = os::Timer::getTime();

    // Whole bytes count, so 12 bits are read as 1 byte. The check above keeps this from being
    // zero, which the division below relies on.
    const s32 bytesPerPixel = bitsPerPixel / 8;
    const long fileSize = file->getSize();
    // The largest square that fits is used and samples beyond it are ignored: 130000 bytes at 16
    // bits are 65000 samples, whose root 254.95 gives a grid of 254.
    GridSize = fileSize > 0 ? (s32)floorf(sqrtf((f32)(fileSize / bytesPerPixel))) : 0;
    clampMaxLOD();

    const u32 n = (u32)GridSize * (u32)GridSize;
    const video::E_INDEX_TYPE indexType = n > 65534 ? video::EIT_32BIT : video::EIT_16BIT;
    CDynamicMeshBuffer* source = new CDynamicMeshBuffer(video::EVT_2TCOORDS, indexType);
    RenderBuffer->getIndexBuffer().setType(indexType);
    source->getVertexBuffer().reallocate(n);

    const f32 d = GridSize > 1 ? 1.f / (f32)(GridSize - 1) : 0.f;
    for (s32 ix = 0; ix < GridSize; ++ix) {
        for (s32 iz = 0; iz < GridSize; ++iz) {
            // Samples are little-endian: unsigned 8- and 16-bit integers,
            // 32-bit floats. Other widths give height 0.
            f32 height = 0.f;
            if (bytesPerPixel == 1 || bytesPerPixel == 2 || bytesPerPixel == 4) {
                u8 b[4] = {0, 0, 0, 0};
                if (file->read(b, (u32)bytesPerPixel) != bytesPerPixel) {
                    os::Printer::log("Error reading heightmap RAW file.", ELL_INFORMATION);
                    // The source is not yet in Mesh, so it has to be released here. The previous
                    // terrain is already gone by then.
                    source->drop();
                    return false;
                }
                if (bytesPerPixel == 1) {
                    height = b[0];
                } else if (bytesPerPixel == 2) {
                    height = (f32)(u16)(b[0] | (b[1] << 8));
                } else {
                    // The float's bits are assembled byte by byte and copied with memcpy, so the
                    // result does not depend on the host's byte order or on an aliasing cast.
                    const u32 bits = (u32)b[0] | ((u32)b[1] << 8) | ((u32)b[2] << 16) | ((u32)b[3] << 24);
                    memcpy(&height, &bits, 4);
                }
            }
            video::S3DVertex2TCoords vertex;
            vertex.Pos.set((f32)ix, height, (f32)iz);
            vertex.Normal.set(0.f, 1.f, 0.f);
            vertex.Color = vertexColor;
            vertex.TCoords.set(1.f - ix * d, iz * d);
            vertex.TCoords2 = vertex.TCoords;
            source->getVertexBuffer().push_back(vertex);
        }
    }

    finishLoad(source, smoothFactor);

    char text[256];
    const u32 endTime = os::Timer::getTime();
    snprintf(text, sizeof(text), "Generated terrain data (%dx%d) in %.4f seconds", GridSize, GridSize,
             (double)((f32)(endTime - startTime) / 1000.f));
    os::Printer::log(text, ELL_INFORMATION);
    return true;
}

// Shared end of both loaders, which passes ownership of source to Mesh. Heights are smoothed
// before the normals are derived from them, and both are done before the vertices are copied to
// RenderBuffer.
void CTerrainSceneNode::finishLoad(CDynamicMeshBuffer* source, s32 smoothFactor)
{
    smoothTerrain(source, smoothFactor);
    calculateNormals(source);
    Mesh.addMeshBuffer(source);

    const u32 count = source->getVertexCount();
    RenderBuffer->getVertexBuffer().set_used(count);
    video::S3DVertex2TCoords* src = static_cast<video::S3DVertex2TCoords*>(source->getVertexBuffer().pointer());
    video::S3DVertex2TCoords* dst = static_cast<video::S3DVertex2TCoords*>(RenderBuffer->getVertexBuffer().pointer());
    for (u32 i = 0; i < count; ++i) {
        dst[i] = src[i];
        // Rotation is left out at first: the patch data computed from these positions supplies the
        // centre that becomes the pivot, and setRotation then turns the vertices about it.
        dst[i].Pos = dst[i].Pos * Scale + Position;
    }
    // Mesh keeps its own reference, so the buffer lives on until clearMesh or the node's end.
    source->drop();
    calculateDistanceThresholds();

    // Incomplete patches are left out. A grid of 257 with 16-cell patches gives 16 a side; a grid
    // of 250 gives 249 / 16 = 15, and the last 9 cells on each axis are not drawn.
    PatchCount = PatchCells > 0 && GridSize > 0 ? (GridSize - 1) / PatchCells : 0;
    delete[] Patches;
    // At least one patch is allocated, even when the grid is too small to hold any.
    Patches = new TerrainPatch[PatchCount > 0 ? PatchCount * PatchCount : 1];
    calculatePatchData();
    RotationPivot = Center;
    setRotation(Rotation);
    // This is the room for full detail everywhere, six indices per cell: 2 by 2 patches of 16 by
    // 16 cells need 6144. The per-frame pass treats it as its upper bound.
    RenderBuffer->getIndexBuffer().set_used((u32)(6 * PatchCount * PatchCount * PatchCells * PatchCells));
}

f32 CTerrainSceneNode::sourceHeight(s32 ix, s32 iz) const
{
    return sourceOf(Mesh)->getVertexBuffer()[(u32)(ix * GridSize + iz)].Pos.Y;
}

// Replaces each inner height by the mean of its four neighbours. This happens in place, so
// neighbours already visited in the same run contribute their new heights. Border vertices keep
// their heights, and a grid narrower than 3 is unchanged.
void CTerrainSceneNode::smoothTerrain(IDynamicMeshBuffer* mb, s32 smoothFactor)
{
    IVertexBuffer& vb = mb->getVertexBuffer();
    for (s32 run = 0; run < smoothFactor; ++run)
        for (s32 ix = 1; ix < GridSize - 1; ++ix)
            for (s32 iz = 1; iz < GridSize - 1; ++iz) {
                const s32 i = ix * GridSize + iz;
                vb[(u32)i].Pos.Y = (vb[(u32)(i - 1)].Pos.Y + vb[(u32)(i + 1)].Pos.Y + vb[(u32)(i - GridSize)].Pos.Y +
                                    vb[(u32)(i + GridSize)].Pos.Y) *
                                   0.25f;
            }
}

// Sums the unit normals of two triangles in each cell around a vertex: eight triangles inside the
// grid, four on an edge, two in a corner. As the parts have unit length, large triangles weigh no
// more than small ones. A one-vertex grid has no cells and gets a normal straight up.
void CTerrainSceneNode::calculateNormals(IDynamicMeshBuffer* mb)
{
    IVertexBuffer& vb = mb->getVertexBuffer();
    const s32 g = GridSize;
    auto pos = [&](s32 x, s32 z) { return vb[(u32)(x * g + z)].Pos; };
    auto unitUp = [](const core::vector3d<f32>& a, const core::vector3d<f32>& b, const core::vector3d<f32>& c) {
        core::vector3d<f32> n = (b - a).crossProduct(c - a);
        // Turning the normal upwards makes the winding of the three arguments irrelevant.
        if (n.Y < 0.f)
            n = -n;
        if (n.getLength() != 0.f)
            n.normalize();
        return n;
    };
    for (s32 ix = 0; ix < g; ++ix) {
        for (s32 iz = 0; iz < g; ++iz) {
            core::vector3d<f32> sum;
            int count = 0;
            if (ix > 0 && iz > 0) {
                sum += unitUp(pos(ix - 1, iz - 1), pos(ix - 1, iz), pos(ix, iz));
                sum += unitUp(pos(ix - 1, iz - 1), pos(ix, iz - 1), pos(ix, iz));
                count += 2;
            }
            if (ix > 0 && iz < g - 1) {
                sum += unitUp(pos(ix - 1, iz), pos(ix - 1, iz + 1), pos(ix, iz + 1));
                sum += unitUp(pos(ix - 1, iz), pos(ix, iz + 1), pos(ix, iz));
                count += 2;
            }
            if (ix < g - 1 && iz < g - 1) {
                sum += unitUp(pos(ix, iz + 1), pos(ix, iz), pos(ix + 1, iz + 1));
                sum += unitUp(pos(ix, iz + 1), pos(ix + 1, iz + 1), pos(ix + 1, iz));
                count += 2;
            }
            if (ix < g - 1 && iz > 0) {
                sum += unitUp(pos(ix, iz - 1), pos(ix, iz), pos(ix + 1, iz));
                sum += unitUp(pos(ix, iz - 1), pos(ix + 1, iz), pos(ix + 1, iz - 1));
                count += 2;
            }
            if (count == 0)
                sum.set(0.f, 1.f, 0.f);
            else if (sum.getLength() != 0.f)
                sum.normalize();
            vb[(u32)(ix * g + iz)].Normal = sum;
        }
    }
}

// Reads the positions in RenderBuffer, so it has to run after they are transformed. The neighbour
// pointers it sets lead into Patches and are null at the terrain's edge.
void CTerrainSceneNode::calculatePatchData()
{
    BoundingBox = emptyBox(kFarther);
    IVertexBuffer& vb = RenderBuffer->getVertexBuffer();
    for (s32 px = 0; px < PatchCount; ++px) {
        for (s32 pz = 0; pz < PatchCount; ++pz) {
            TerrainPatch& patch = Patches[px * PatchCount + pz];
            patch.BoundingBox = emptyBox(kFarther);
            // The upper bounds are inclusive because adjacent patches share their border vertices:
            // with 16 cells, patch 0 covers rows 0 to 16 and patch 1 rows 16 to 32.
            for (s32 ox = px * PatchCells; ox <= (px + 1) * PatchCells; ++ox)
                for (s32 oz = pz * PatchCells; oz <= (pz + 1) * PatchCells; ++oz)
                    patch.BoundingBox.addInternalPoint(vb[(u32)(ox * GridSize + oz)].Pos);
            BoundingBox.addInternalBox(patch.BoundingBox);
            patch.Center = patch.BoundingBox.getCenter();
            patch.PrevX = px > 0 ? &Patches[(px - 1) * PatchCount + pz] : 0;
            patch.NextX = px < PatchCount - 1 ? &Patches[(px + 1) * PatchCount + pz] : 0;
            patch.PrevZ = pz > 0 ? &Patches[px * PatchCount + pz - 1] : 0;
            patch.NextZ = pz < PatchCount - 1 ? &Patches[px * PatchCount + pz + 1] : 0;
        }
    }
    Center = BoundingBox.getCenter();
    if (UseCenterAsPivot)
        RotationPivot = Center;
}

void CTerrainSceneNode::calculateDistanceThresholds(bool scalechanged)
{
    (void)scalechanged;
    if (LODDistanceOverridden)
        return;
    LODThresholds.clear();
    LODThresholds.reallocate(MaxLOD > 0 ? (u32)MaxLOD : 0);
    const f32 s = (f32)(PatchSize * PatchSize) * Scale.X * Scale.Z;
    for (s32 i = 0; i < MaxLOD; ++i) {
        // The integer division i / 2 widens the gaps, giving factors 1, 2, 4, 5 for the first four
        // levels. With PatchSize 17 and unit scale, s is 289 and the squared thresholds are 289,
        // 1156, 4624 and 7225, which means distances of 17, 34, 68 and 85.
        const f64 f = (f64)((i + 1) + i / 2);
        LODThresholds.push_back(f * f * (f64)s);
    }
}

bool CTerrainSceneNode::overrideLODDistance(s32 LOD, f64 newDistance)
{
    LODDistanceOverridden = true;
    if (LOD < 0 || LOD > MaxLOD - 1 || (u32)LOD >= LODThresholds.size())
        return false;
    // Stored squared because the level choice compares squared distances. Once the override flag
    // is set, later scaling no longer recomputes the list.
    LODThresholds[(u32)LOD] = newDistance * newDistance;
    return true;
}

// ---- transformation ----

void CTerrainSceneNode::setScale(const core::vector3d<f32>& scale)
{
    Scale = scale;
    applyTransformation();
    // Forces new levels on the next frame even if the camera stands still, since the patches have
    // moved and the thresholds may have changed.
    ForceLODUpdate = true;
}

void CTerrainSceneNode::setRotation(const core::quaternion& rotation)
{
    Rotation = rotation;
    applyTransformation();
    ForceLODUpdate = true;
}

void CTerrainSceneNode::setPosition(const core::vector3d<f32>& newpos)
{
    Position = newpos;
    applyTransformation();
    ForceLODUpdate = true;
}

void CTerrainSceneNode::setRotationPivot(const core::vector3d<f32>& pivot)
{
    // From now on patch updates leave the pivot alone. The vertices are not turned here; the new
    // pivot takes effect at the next change of scale, rotation or position.
    UseCenterAsPivot = false;
    RotationPivot = pivot;
}

void CTerrainSceneNode::applyTransformation()
{
    if (!Mesh.getMeshBufferCount())
        return;
    const TerrainRotationMatrix r(Rotation);
    IVertexBuffer& src = sourceOf(Mesh)->getVertexBuffer();
    IVertexBuffer& dst = RenderBuffer->getVertexBuffer();
    for (u32 i = 0; i < src.size() && i < dst.size(); ++i) {
        // Starting from the source grid keeps rounding errors from piling up over repeated
        // changes. The order is scale, move, then turn about the pivot, and getHeight undoes these
        // steps in reverse.
        core::vector3d<f32> p = src[i].Pos * Scale + Position;
        p -= RotationPivot;
        p = r.apply(p);
        p += RotationPivot;
        dst[i].Pos = p;
    }
    calculateDistanceThresholds(true);
    // Must follow the loop, as the patch boxes are taken from the vertices just moved.
    calculatePatchData();
    RenderBuffer->setDirty(EBT_VERTEX);
}

f32 CTerrainSceneNode::getHeight(f32 x, f32 z) const
{
    if (!Mesh.getMeshBufferCount())
        return 0.f;
    // Undo the rotation about the same pivot the vertices were turned about.
    const TerrainRotationMatrix r(Rotation);
    const f32 rx = x - RotationPivot.X, rz = z - RotationPivot.Z;
    // Columns are used instead of rows, because the transpose of a rotation is its inverse. The
    // term for Y is left out; its factors m[1][0] and m[1][2] are 0 when the terrain is turned
    // about Y alone.
    const f32 tx = r.m[0][0] * rx + r.m[2][0] * rz + RotationPivot.X;
    const f32 tz = r.m[0][2] * rx + r.m[2][2] * rz + RotationPivot.Z;

    const f32 fx = (tx - Position.X) / Scale.X;
    const f32 fz = (tz - Position.Z) / Scale.Z;
    const f32 cxf = floorf(fx), czf = floorf(fz);
    // Negating the whole range test also rejects NaN, which a zero scale can produce. The last
    // cell starts at GridSize - 2, so a point exactly on the far edge counts as outside.
    if (!(cxf >= 0.f && cxf <= (f32)(GridSize - 2) && czf >= 0.f && czf <= (f32)(GridSize - 2)))
        return -kFarther;
    const s32 cx = (s32)cxf, cz = (s32)czf;
    const f32 dx = fx - cxf, dz = fz - czf;
    const f32 a = sourceHeight(cx, cz);
    const f32 c = sourceHeight(cx + 1, cz + 1);
    f32 height;
    // The cell is split along the diagonal from (cx, cz) to (cx + 1, cz + 1), the same one
    // emitPatch uses at full detail. With dx = 0.75, dz = 0.25 and heights a = 10, b = 14, c = 12
    // the result is 10 - 0.5 + 3 = 12.5.
    if (dx > dz) {
        const f32 b = sourceHeight(cx + 1, cz);
        height = a + dz * (c - b) + dx * (b - a);
    } else {
        const f32 b = sourceHeight(cx, cz + 1);
        height = a + dx * (c - b) + dz * (b - a);
    }
    return Position.Y + height * Scale.Y;
}

// ---- per frame ----

void CTerrainSceneNode::OnRegisterSceneNode()
{
    if (!isVisible() || !SceneManager || !SceneManager->getActiveCamera())
        return;
    // Levels come first, since the indices of a patch depend on its own level and on those of its
    // neighbours.
    preRenderLODCalculations();
    preRenderIndicesCalculations();
    ISceneNode::OnRegisterSceneNode();
    ForceLODUpdate = false;
}

void CTerrainSceneNode::preRenderLODCalculations()
{
    if (!Mesh.getMeshBufferCount() || !SceneManager)
        return;
    // Registration comes before the early returns below, so the terrain is still drawn in frames
    // where the camera has hardly moved.
    SceneManager->registerNodeForRendering(this, &Mesh.getMeshBuffer(0)->getMaterial(), (void*)1, ESNRP_AUTOMATIC);
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!camera)
        return;

    const core::vector3d<f32> cameraPosition = camera->getAbsolutePosition();
    const core::vector3d<f32> d = camera->getTarget() - cameraPosition;
    // Yaw is 0 along +Z and 90 along +X. Pitch is 0 when level and grows downwards, so d = (0, -1,
    // 1) gives 135 - 90 = 45. Both are brought into 0 to 360.
    f32 yaw = (f32)(atan2((f64)d.X, (f64)d.Z) * kDegrees);
    f32 pitch = (f32)(atan2(sqrt((f64)d.X * d.X + (f64)d.Z * d.Z), (f64)d.Y) * kDegrees - 90.0);
    for (f32* a : {&yaw, &pitch}) {
        if (*a < 0.f)
            *a += 360.f;
        if (*a >= 360.f)
            *a -= 360.f;
    }
    const f32 fov = camera->getFOV();

    // The stored camera values change only when this test fails, so a slow drift adds up until it
    // passes a limit. A yaw going from 359.8 to 0.1 counts as a large turn and merely causes an
    // extra update.
    if (!ForceLODUpdate && fabsf(pitch - LastCameraRotation.X) < CameraRotationDelta &&
        fabsf(yaw - LastCameraRotation.Y) < CameraRotationDelta &&
        fabsf(cameraPosition.X - LastCameraPosition.X) < CameraMovementDelta &&
        fabsf(cameraPosition.Y - LastCameraPosition.Y) < CameraMovementDelta &&
        fabsf(cameraPosition.Z - LastCameraPosition.Z) < CameraMovementDelta &&
        fabsf(fov - LastCameraFOV) < CameraFOVDelta)
        return;

    LastCameraPosition = cameraPosition;
    LastCameraRotation.set(pitch, yaw, 0.f);
    LastCameraFOV = fov;

    const SViewFrustum* frustum = camera->getViewFrustum();
    if (!frustum)
        return;
    const core::aabbox3d<f32>& frustumBox = frustum->getBoundingBox();
    for (s32 i = 0; i < PatchCount * PatchCount; ++i) {
        TerrainPatch& patch = Patches[i];
        // The test uses the frustum's bounding box, so some patches outside the frustum itself are
        // kept. Level -1 marks a patch as not drawn.
        if (!frustumBox.intersectsWithBox(patch.BoundingBox)) {
            patch.CurrentLOD = -1;
            continue;
        }
        if (MaxLOD < 1)
            continue;
        const core::vector3d<f32> v = cameraPosition - patch.Center;
        const f64 distance = (f64)(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
        patch.CurrentLOD = 0;
        // Searching from the coarsest level down finds the highest threshold that is reached. With
        // thresholds 289, 1156, 4624 and 7225, a squared distance of 5000 gives level 2; anything
        // below 289 stays at level 0.
        for (s32 l = MaxLOD - 1; l >= 0; --l) {
            if ((u32)l < LODThresholds.size() && distance >= LODThresholds[(u32)l]) {
                patch.CurrentLOD = l;
                break;
            }
        }
    }
}

// Maps a vertex offset inside a patch to a grid index, adjusting border vertices so that patches
// of different detail meet without gaps. Note the argument order, z before x.
u32 CTerrainSceneNode::getIndex(s32 pz, s32 px, s32 patchIndex, u32 oz, u32 ox) const
{
    const TerrainPatch& patch = Patches[patchIndex];
    const s32 lod = patch.CurrentLOD;
    auto snap = [lod](u32& v, const TerrainPatch* neighbour) {
        // The finer side adapts, so nothing is done when the neighbour is equally fine or finer,
        // or is not drawn. The bound of 30 keeps the shift below in range.
        if (!neighbour || lod >= neighbour->CurrentLOD || neighbour->CurrentLOD < 0 || neighbour->CurrentLOD > 30)
            return;
        const u32 step = 1u << neighbour->CurrentLOD;
        // Rounds down to a vertex the coarser neighbour also uses: beside a level 2 patch, with
        // step 4, offset 7 becomes 4.
        if (v % step)
            v -= v % step;
    };
    if (ox == 0)
        snap(oz, patch.PrevX);
    else if (ox == (u32)PatchCells)
        snap(oz, patch.NextX);
    if (oz == 0)
        snap(ox, patch.PrevZ);
    else if (oz == (u32)PatchCells)
        snap(ox, patch.NextZ);
    if (ox >= (u32)PatchSize)
        ox = (u32)PatchCells;
    if (oz >= (u32)PatchSize)
        oz = (u32)PatchCells;
    // With a grid of 257 and 16 cells per patch, px = 1, pz = 2, ox = 3 and oz = 5 give 19 * 257 +
    // 37 = 4920.
    return ((u32)(px * PatchCells) + ox) * (u32)GridSize + (u32)(pz * PatchCells) + oz;
}

// Walks the quads of a patch and passes six indices for each, two triangles sharing the diagonal
// i00 to i11, to emit. Level 2 on 16 cells has step 4 and gives 16 quads; lod must not be
// negative. Border adjustment in getIndex follows the levels stored in Patches, not the lod
// argument.
template <class Emit>
void CTerrainSceneNode::emitPatch(s32 px, s32 pz, s32 lod, Emit emit) const
{
    // A step past the patch gives one quad, as the largest step does.
    const u32 step = lod < 30 && (1 << lod) < PatchCells ? (1u << lod) : (u32)(PatchCells > 0 ? PatchCells : 1);
    const s32 index = px * PatchCount + pz;
    for (u32 ox = 0; ox < (u32)PatchCells; ox += step) {
        for (u32 oz = 0; oz < (u32)PatchCells; oz += step) {
            const u32 i00 = getIndex(pz, px, index, oz, ox);
            const u32 i01 = getIndex(pz, px, index, oz + step, ox);
            const u32 i10 = getIndex(pz, px, index, oz, ox + step);
            const u32 i11 = getIndex(pz, px, index, oz + step, ox + step);
            const u32 six[6] = {i10, i00, i11, i11, i00, i01};
            emit(six);
        }
    }
}

// Rewrites the index list from the start. The buffer keeps its full size, and RenderIndexCount
// records how much of it is valid.
void CTerrainSceneNode::preRenderIndicesCalculations()
{
    RenderIndexCount = 0;
    IIndexBuffer& ib = RenderBuffer->getIndexBuffer();
    const bool wide = ib.getType() == video::EIT_32BIT;
    void* raw = ib.pointer();
    const u32 room = ib.size();
    for (s32 px = 0; px < PatchCount; ++px) {
        for (s32 pz = 0; pz < PatchCount; ++pz) {
            const s32 lod = Patches[px * PatchCount + pz].CurrentLOD;
            if (lod < 0)
                continue;
            emitPatch(px, pz, lod, [&](const u32* six) {
                // A quad that does not fit is skipped whole, so the list does not end in a partial
                // triangle.
                if ((u32)RenderIndexCount + 6 > room)
                    return;
                for (int k = 0; k < 6; ++k) {
                    if (wide)
                        static_cast<u32*>(raw)[RenderIndexCount + k] = six[k];
                    else
                        static_cast<u16*>(raw)[RenderIndexCount + k] = (u16)six[k];
                }
                RenderIndexCount += 6;
            });
        }
    }
    RenderBuffer->setDirty(EBT_INDEX);
    // A selector that follows the levels of detail takes the new index lists.
    if (DynamicSelectorUpdate)
        if (CTerrainTriangleSelector* selector = dynamic_cast<CTerrainTriangleSelector*>(TriangleSelector))
            selector->setTriangleData(this, -1);
}

void CTerrainSceneNode::render(void* renderData)
{
    if (!isVisible() || !SceneManager || !SceneManager->getActiveCamera() || !Mesh.getMeshBufferCount())
        return;
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver)
        return;
    // The vertices already carry scale, position and rotation, so the world matrix must be
    // identity or they would be transformed twice.
    driver->setTransform(video::ETS_WORLD, core::CMatrix4<f32>());
    if (!renderData)
        return;
    driver->setMaterial(Mesh.getMeshBuffer(0)->getMaterial());
    IIndexBuffer& ib = RenderBuffer->getIndexBuffer();
    const u32 full = ib.size();
    // Shortens the list for the draw call alone. The full size is put back afterwards because the
    // next index pass uses it as its room.
    ib.set_used((u32)RenderIndexCount);
    driver->drawMeshBuffer(RenderBuffer);
    ib.set_used(full);
}

// ---- queries ----

video::SMaterial& CTerrainSceneNode::getMaterial(u32 i)
{
    // Requires a loaded terrain and an i below the buffer count; neither is checked.
    return Mesh.getMeshBuffer(i)->getMaterial();
}

const core::aabbox3d<f32>& CTerrainSceneNode::getBoundingBox(s32 patchX, s32 patchZ) const
{
    // The patch coordinates are not checked: both must lie from 0 to PatchCount - 1.
    return Patches[patchX * PatchCount + patchZ].BoundingBox;
}

IMeshBuffer* CTerrainSceneNode::getRenderBuffer()
{
    return RenderBuffer;
}

s32 CTerrainSceneNode::getCurrentLODOfPatches(core::array<s32>& LODs) const
{
    LODs.clear();
    for (s32 i = 0; i < PatchCount * PatchCount; ++i)
        LODs.push_back(Patches[i].CurrentLOD);
    return (s32)LODs.size();
}

void CTerrainSceneNode::setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD)
{
    // The value lasts until preRenderLODCalculations next chooses the levels again.
    Patches[patchX * PatchCount + patchZ].CurrentLOD = LOD;
}

// Returns the number of indices written, -1 for a patch or level out of range, or -2 if LOD is -1
// and the patch is currently not drawn. An explicit LOD is put on all patches for the duration of
// the call, so no border is adjusted to a neighbour, and the real levels are restored before
// returning.
s32 CTerrainSceneNode::getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD)
{
    if (patchX < 0 || patchX >= PatchCount || patchZ < 0 || patchZ >= PatchCount || LOD < -1 || LOD > MaxLOD - 1)
        return -1;
    core::array<s32> saved;
    if (LOD != -1) {
        getCurrentLODOfPatches(saved);
        for (s32 i = 0; i < PatchCount * PatchCount; ++i)
            Patches[i].CurrentLOD = LOD;
    }
    auto restore = [&]() {
        for (u32 i = 0; i < saved.size(); ++i)
            Patches[i].CurrentLOD = saved[i];
    };
    const s32 lod = Patches[patchX * PatchCount + patchZ].CurrentLOD;
    if (lod < 0) {
        restore();
        return -2;
    }
    // This is more than is filled, so callers must go by the returned count. With patch size 17
    // and level 1 the array has 1734 entries, of which 384 are valid.
    indices.set_used((u32)(6 * PatchSize * PatchSize));
    u32 written = 0;
    emitPatch(patchX, patchZ, lod, [&](const u32* six) {
        for (int k = 0; k < 6; ++k)
            indices[written + k] = six[k];
        written += 6;
    });
    restore();
    return (s32)written;
}

// Appends the untransformed source vertices and one index list covering all patches. The indices
// count from vertex 0, so mb should arrive with no vertices.
void CTerrainSceneNode::getMeshBufferForLOD(IDynamicMeshBuffer& mb, s32 LOD) const
{
    if (!Mesh.getMeshBufferCount())
        return;
    if (LOD > MaxLOD - 1)
        LOD = MaxLOD - 1;
    // Has to follow the upper limit: with MaxLOD 0 that one yields -1, which is raised to 0 here.
    if (LOD < 0)
        LOD = 0;
    IVertexBuffer& src = sourceOf(Mesh)->getVertexBuffer();
    IVertexBuffer& dst = mb.getVertexBuffer();
    dst.reallocate(dst.size() + src.size());
    for (u32 i = 0; i < src.size(); ++i) {
        // Each list takes a whole vertex of its own type.
        const video::S3DVertex2TCoords& v = static_cast<const video::S3DVertex2TCoords&>(src[i]);
        switch (dst.getType()) {
        case video::EVT_2TCOORDS: dst.push_back(v); break;
        case video::EVT_TANGENTS: dst.push_back(video::S3DVertexTangents(v.Pos, v.Normal, v.Color, v.TCoords)); break;
        default: dst.push_back(video::S3DVertex(v.Pos, v.Normal, v.Color, v.TCoords)); break;
        }
    }
    // The type is set before any index is added, so that grids needing 32-bit indices keep their
    // full values.
    mb.getIndexBuffer().setType(RenderBuffer->getIndexBuffer().getType());
    IIndexBuffer& ib = mb.getIndexBuffer();
    for (s32 px = 0; px < PatchCount; ++px)
        for (s32 pz = 0; pz < PatchCount; ++pz)
            emitPatch(px, pz, LOD, [&](const u32* six) {
                for (int k = 0; k < 6; ++k)
                    ib.push_back(six[k]);
            });
}

// ---- textures, attributes, clone ----

void CTerrainSceneNode::scaleTexture(f32 scale, f32 scale2)
{
    // Changes the coordinates in RenderBuffer, while the source grid keeps its 0 to 1 range. A
    // scale of 4 makes the texture repeat four times: v runs from 0 to 4 and u from 1 down to -3.
    // A second scale of 0 makes the second set follow the first.
    TextureScale1 = scale;
    TextureScale2 = scale2;
    IVertexBuffer& vb = RenderBuffer->getVertexBuffer();
    const f32 cells = GridSize > 1 ? (f32)(GridSize - 1) : 1.f;
    const bool twoCoords = vb.getType() == video::EVT_2TCOORDS;
    for (s32 ix = 0; ix < GridSize; ++ix) {
        for (s32 iz = 0; iz < GridSize; ++iz) {
            const u32 i = (u32)(ix * GridSize + iz);
            if (i >= vb.size())
                continue;
            video::S3DVertex& v = vb[i];
            v.TCoords.set(1.f - ix * scale / cells, iz * scale / cells);
            if (twoCoords) {
                video::S3DVertex2TCoords& w = static_cast<video::S3DVertex2TCoords&>(v);
                if (scale2 != 0.f)
                    w.TCoords2.set(1.f - ix * scale2 / cells, iz * scale2 / cells);
                else
                    w.TCoords2 = w.TCoords;
            }
        }
    }
    RenderBuffer->setDirty(EBT_VERTEX);
}

void CTerrainSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addString("Heightmap", HeightmapName.c_str());
    out->addFloat("TextureScale1", TextureScale1);
    out->addFloat("TextureScale2", TextureScale2);
}

void CTerrainSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    const core::stringc name = in->getAttributeAsString("Heightmap");
    f32 scale1 = in->getAttributeAsFloat("TextureScale1");
    f32 scale2 = in->getAttributeAsFloat("TextureScale2");

    // An empty or unchanged name keeps the present terrain. Loading comes before the scaling below
    // because it fills the render vertices with the source's unscaled coordinates.
    if (name.size() != 0 && name != HeightmapName) {
        io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(name.c_str()) : 0;
        if (file) {
            loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
            file->drop();
        } else {
            os::Printer::log("could not open heightmap", name.c_str(), ELL_INFORMATION);
        }
    }
    // A scale of practically zero would shrink the whole texture range to a point, so it is read
    // as 1.
    if (fabsf(scale1) <= 0.000001f)
        scale1 = 1.f;
    if (fabsf(scale2) <= 0.000001f)
        scale2 = 1.f;
    if (fabsf(scale1 - TextureScale1) > 0.000001f || fabsf(scale2 - TextureScale2) > 0.000001f)
        scaleTexture(scale1, scale2);
    ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CTerrainSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    (void)newManager;
    if (!newParent)
        newParent = Parent;
    CTerrainSceneNode* c = new CTerrainSceneNode(FileSystem, ID, 4, ETPS_17, Position, Rotation, Scale);
    c->cloneMembers(this);
    // The copy needs its parent's scene manager to load the height map; the
    // parent keeps it.
    if (newParent) {
        newParent->addChild(c);
        c->drop();
    }
    io::IReadFile* file = FileSystem && HeightmapName.size() ? FileSystem->createAndOpenFile(HeightmapName.c_str()) : 0;
    if (file) {
        c->loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
        file->drop();
    }
    c->scaleTexture(TextureScale1, TextureScale2);
    // Materials are copied after loading, since the copy's mesh has no buffer to hold one before
    // that. Where loading failed the loop has nothing to do.
    for (u32 i = 0; i < Mesh.getMeshBufferCount() && i < c->Mesh.getMeshBufferCount(); ++i)
        c->Mesh.getMeshBuffer(i)->getMaterial() = Mesh.getMeshBuffer(i)->getMaterial();
    c->RenderBuffer->Material = RenderBuffer->Material;
    return c;
}

} // namespace scene
} // namespace zoz
