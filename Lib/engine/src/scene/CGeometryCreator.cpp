/*
 * Generates ready-made meshes: spheres, cylinders, cones, arrows, wavy planes and terrain from a
 * height map. Each shape fills the vertex and index arrays of a buffer, then puts it in a mesh
 * whose box is computed last, because it depends on the buffers' boxes. Indices are 16 bits wide,
 * so vertex counts are limited first: the sphere lowers its detail, the terrain skips a block, the
 * others refuse with null. The arrow is assembled from the cylinder and the cone. Results carry
 * the creator's reference, which the caller must drop.
 */
#include "CGeometryCreator.h"

#include "CImage.h"
#include "CMeshBuffer.h"
#include "IImage.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SMesh.h"
#include "SceneMath.h"
#include "os.h"

#include <math.h>
#include <stdio.h>

namespace zoz {
namespace scene {

namespace {

/// Vertices a buffer with 16-bit indices can reach.
const u32 kMaxVertices = 65536;

/// Recomputes the buffer's box, adds it to a new mesh and gives up the
/// creator's reference; the mesh's box is the union of its buffers'.
SMesh* finishMesh(SMeshBuffer* buffer, bool recalculateBuffer = true)
{
    // The sphere passes false because it has set a box that its vertices alone might not give.
    if (recalculateBuffer)
        buffer->recalculateBoundingBox();
    SMesh* mesh = new SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

/// Writes each triangle's face normal to its three vertices; later
/// triangles overwrite earlier ones.
void applyFaceNormals(SMeshBuffer* buffer)
{
    // The bound i + 2 leaves out an incomplete last triangle and copes with an empty index list,
    // where a subtraction from the unsigned size would wrap.
    for (u32 i = 0; i + 2 < buffer->Indices.size(); i += 3) {
        video::S3DVertex& v0 = buffer->Vertices[buffer->Indices[i]];
        video::S3DVertex& v1 = buffer->Vertices[buffer->Indices[i + 1]];
        video::S3DVertex& v2 = buffer->Vertices[buffer->Indices[i + 2]];
        // Both edges start at v0, so the order of the operands and the winding of the indices
        // together decide which side the normal points to.
        const core::vector3d<f32> n = math::normalized(math::cross(v2.Pos - v0.Pos, v1.Pos - v0.Pos));
        v0.Normal = n;
        v1.Normal = n;
        v2.Normal = n;
    }
}

video::S3DVertex makeVertex(const core::vector3d<f32>& pos, const core::vector3d<f32>& normal,
                            video::SColor color, f32 u, f32 v)
{
    video::S3DVertex vertex;
    vertex.Pos = pos;
    vertex.Normal = normal;
    vertex.Color = color;
    vertex.TCoords = core::vector2d<f32>(u, v);
    return vertex;
}

} // namespace

IMesh* CGeometryCreator::createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY)
{
    if (polyCountX < 2)
        polyCountX = 2;
    if (polyCountY < 2)
        polyCountY = 2;
    // The product is taken in 64 bits so that large counts cannot wrap. The larger count gives
    // way: 300 by 200 is 60000, so X becomes 32767 / 200 - 1 = 162, and the vertices come to 200 *
    // 163 + 2 = 32602.
    if (polyCountX * (u64)polyCountY > 32767) {
        if (polyCountX > polyCountY)
            polyCountX = 32767 / polyCountY >= 1 ? 32767 / polyCountY - 1 : 0;
        else
            polyCountY = (u32)(32767 / ((u64)polyCountX + 1));
    }
    // A reduction that left a count below 2 puts it back at 2; the other
    // count then gives way, so the vertices stay within 16-bit indices.
    if (polyCountY < 2)
        polyCountY = 2;
    if (polyCountX < 2)
        polyCountX = 2;
    // Still too large only after a count was raised back to 2. For 50000 by 40000 the first pass
    // gives X = 0, then 2; 2 * 40000 is still over, so Y becomes 32767 / 3 = 10922, for 32768
    // vertices in all.
    if (polyCountX * (u64)polyCountY > 32767) {
        if (polyCountY == 2)
            polyCountX = 32767 / 2 - 1;
        else
            polyCountY = 32767 / (polyCountX + 1);
    }

    const u32 X = polyCountX, Y = polyCountY;
    // Each ring holds one vertex more than its X segments: the extra one repeats the first
    // position with u = 1, so that the texture closes instead of running back across the last
    // segment.
    const u32 P = X + 1;
    // The two poles follow the Y rings, at S and S + 1; SM is the start of the last ring. With X =
    // 4 and Y = 3, P is 5, S is 15, S1 is 16 and SM is 10.
    const u32 S = Y * P;
    const u32 S1 = S + 1;
    const u32 SM = (Y - 1) * P;

    SMeshBuffer* buffer = new SMeshBuffer();
    buffer->Vertices.set_used(Y * P + 2);
    // This is 6 * (Y - 1) * X for the quads between rings plus 6 * X for the two caps.
    buffer->Indices.reallocate(6 * X * Y);

    for (u32 q = 0; q + 1 < Y; ++q) {
        const u32 L = q * P;
        for (u32 i = 0; i < X; ++i) {
            buffer->Indices.push_back((u16)(L + P + i));
            buffer->Indices.push_back((u16)(L + i));
            buffer->Indices.push_back((u16)(L + i + 1));
            buffer->Indices.push_back((u16)(L + P + i));
            buffer->Indices.push_back((u16)(L + i + 1));
            buffer->Indices.push_back((u16)(L + P + i + 1));
        }
    }
    // The top pole joins the first ring and the bottom pole the last one. The final pair of
    // triangles comes after the loop, since the bottom one goes back to SM instead of using the
    // seam vertex, which has the same position.
    for (u32 j = 0; j + 1 < X; ++j) {
        buffer->Indices.push_back((u16)S);
        buffer->Indices.push_back((u16)(j + 1));
        buffer->Indices.push_back((u16)j);
        buffer->Indices.push_back((u16)(SM + j));
        buffer->Indices.push_back((u16)(SM + j + 1));
        buffer->Indices.push_back((u16)S1);
    }
    buffer->Indices.push_back((u16)S);
    buffer->Indices.push_back((u16)X);
    buffer->Indices.push_back((u16)(X - 1));
    buffer->Indices.push_back((u16)(SM + X - 1));
    buffer->Indices.push_back((u16)SM);
    buffer->Indices.push_back((u16)S1);

    const video::SColor color(100, 255, 255, 255);
    const f32 ax = 6.2831855f / (f32)X;
    const f32 ay = 3.1415927f / (f32)Y;
    f64 theta = 0.0;
    u32 index = 0;
    for (u32 y = 0; y < Y; ++y) {
        // Advanced before use, so the first ring lies one step below the top pole rather than on
        // it.
        theta += ay;
        const f64 st = sin(theta);
        const f64 ct = cos(theta);
        f64 phi = 0.0;
        const u32 ringStart = index;
        for (u32 x = 0; x < X; ++x) {
            const core::vector3d<f32> pos((f32)(radius * cos(phi) * st), (f32)(radius * ct),
                                          (f32)(radius * sin(phi) * st));
            const core::vector3d<f32> normal = math::normalized(pos);
            f32 u;
            // Only the first ring works out u; the rings below copy it from the vertex P places
            // earlier, so u is the same all the way down a column.
            if (y == 0) {
                if (normal.Y == -1.f || normal.Y == 1.f) {
                    u = 0.5f;
                } else {
                    // The quotient is cos(phi); acos gives 0 to pi, scaled to 0 to 0.5, and a
                    // negative Z selects the other half. With X = 4 the four values are 0, 0.25,
                    // 0.5 and 0.75.
                    f64 c = normal.X / st;
                    // Rounding can push the quotient just past 1, where acos would give NaN.
                    if (c < -1.0) c = -1.0;
                    if (c > 1.0) c = 1.0;
                    u = (f32)(acos(c) * 0.5 * 0.3183098861837907);
                    if (normal.Z < 0.f)
                        u = 1.f - u;
                }
            } else {
                u = buffer->Vertices[index - P].TCoords.X;
            }
            buffer->Vertices[index] = makeVertex(pos, normal, color, u, (f32)(theta * 0.3183098861837907));
            ++index;
            phi += ax;
        }
        // The seam vertex copies the ring's first vertex exactly, so rounding in phi cannot open a
        // gap.
        buffer->Vertices[index] = buffer->Vertices[ringStart];
        buffer->Vertices[index].TCoords.X = 1.f;
        ++index;
    }
    buffer->Vertices[S] = makeVertex(core::vector3d<f32>(0, radius, 0), core::vector3d<f32>(0, 1, 0), color,
                                     0.5f, 0.f);
    buffer->Vertices[S1] = makeVertex(core::vector3d<f32>(0, -radius, 0), core::vector3d<f32>(0, -1, 0), color,
                                      0.5f, 1.f);

    // Set by hand from the full radius, because with few segments the rings miss some extremes.
    // With X = 3, for instance, no vertex goes below -radius / 2 in X.
    buffer->BoundingBox.reset(buffer->Vertices[S1].Pos);
    buffer->BoundingBox.addInternalPoint(buffer->Vertices[S].Pos);
    buffer->BoundingBox.addInternalPoint(radius, 0.f, 0.f);
    buffer->BoundingBox.addInternalPoint(-radius, 0.f, 0.f);
    buffer->BoundingBox.addInternalPoint(0.f, 0.f, radius);
    buffer->BoundingBox.addInternalPoint(0.f, 0.f, -radius);
    return finishMesh(buffer, false);
}

IMesh* CGeometryCreator::createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color,
                                            bool closeTop, f32 oblique)
{
    if (tesselation == 0)
        tesselation = 1;
    // Counted in 64 bits so that a huge tesselation cannot wrap past the test.
    const u64 vertexCount = 4 * (u64)tesselation + (closeTop ? 2 : 1);
    // The largest tesselation that passes is 16383, which gives 65534 vertices with a closed top.
    if (vertexCount > kMaxVertices) {
        os::Printer::log("Cylinder refused: too many vertices for 16-bit indices", ELL_ERROR);
        return 0;
    }
    SMeshBuffer* buffer = new SMeshBuffer();
    const f32 recTesselation = 1.f / (f32)tesselation;
    const f32 angleStep = recTesselation * 6.2831855f;
    const f32 angleStepHalf = angleStep * 0.5f;
    const f32 tcStepHalf = recTesselation * 0.5f;
    buffer->Vertices.reallocate((u32)vertexCount);
    buffer->Indices.reallocate(closeTop ? 24 * tesselation : 18 * tesselation);

    f32 tcx = 0.f;
    // Each step adds two columns, at the angle and half a step on, and each column is a bottom
    // vertex followed by a top one. Even indices are therefore the bottom rim and odd ones the
    // top, which the index loops rely on.
    for (u32 i = 0; i < tesselation; ++i) {
        const f32 angle = angleStep * (f32)i;
        const core::vector3d<f32> b0(radius * cosf(angle), 0.f, radius * sinf(angle));
        const core::vector3d<f32> t0(radius * cosf(angle) + oblique, length, radius * sinf(angle));
        buffer->Vertices.push_back(makeVertex(b0, math::normalized(b0), color, tcx, 0.f));
        buffer->Vertices.push_back(makeVertex(t0, math::normalized(t0), color, tcx, 1.f));
        const f32 angle2 = angle + angleStepHalf;
        const core::vector3d<f32> b1(radius * cosf(angle2), 0.f, radius * sinf(angle2));
        const core::vector3d<f32> t1(radius * cosf(angle2) + oblique, length, radius * sinf(angle2));
        buffer->Vertices.push_back(makeVertex(b1, math::normalized(b1), color, tcx + tcStepHalf, 0.f));
        buffer->Vertices.push_back(makeVertex(t1, math::normalized(t1), color, tcx + tcStepHalf, 1.f));
        tcx += recTesselation;
    }

    // N is the bottom vertex of the last column. With a tesselation of 3 there are 12 side
    // vertices and N is 10; the loop ends before it, and the closing quad joins 10 and 11 to 0 and
    // 1.
    const u32 N = 4 * tesselation - 2;
    for (u32 i = 0; i != N; i += 2) {
        const u16 a[6] = {(u16)(i + 2), (u16)i, (u16)(i + 1), (u16)(i + 2), (u16)(i + 1), (u16)(i + 3)};
        for (u32 k = 0; k < 6; ++k)
            buffer->Indices.push_back(a[k]);
    }
    const u16 closing[6] = {0, (u16)N, (u16)(N + 1), 0, (u16)(N + 1), 1};
    for (u32 k = 0; k < 6; ++k)
        buffer->Indices.push_back(closing[k]);

    // Taken before the push, so it is the index the centre vertex is about to get.
    const u16 bottom = (u16)buffer->Vertices.size();
    buffer->Vertices.push_back(makeVertex(core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, -1, 0), color,
                                          1.f, 1.f));
    for (u32 i = 0; i != N; i += 2) {
        buffer->Indices.push_back(bottom);
        buffer->Indices.push_back((u16)i);
        buffer->Indices.push_back((u16)(i + 2));
    }
    buffer->Indices.push_back(bottom);
    buffer->Indices.push_back((u16)N);
    buffer->Indices.push_back(0);

    if (closeTop) {
        const u16 top = (u16)buffer->Vertices.size();
        buffer->Vertices.push_back(makeVertex(core::vector3d<f32>(oblique, length, 0),
                                              core::vector3d<f32>(0, 1, 0), color, 0.f, 0.f));
        for (u32 i = 0; i != N; i += 2) {
            buffer->Indices.push_back((u16)(i + 1));
            buffer->Indices.push_back(top);
            buffer->Indices.push_back((u16)(i + 3));
        }
        buffer->Indices.push_back((u16)(N + 1));
        buffer->Indices.push_back(top);
        buffer->Indices.push_back(1);
    }
    return finishMesh(buffer);
}

IMesh* CGeometryCreator::createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
                                        const video::SColor& colorBottom, f32 oblique)
{
    if (tesselation == 0)
        tesselation = 1;
    if (2 * (u64)tesselation + 2 > kMaxVertices) {
        os::Printer::log("Cone refused: too many vertices for 16-bit indices", ELL_ERROR);
        return 0;
    }
    SMeshBuffer* buffer = new SMeshBuffer();
    const f32 angleStep = 6.2831855f / (f32)tesselation;
    const f32 angleStepHalf = angleStep * 0.5f;
    for (u32 i = 0; i < tesselation; ++i) {
        const f32 angle = angleStep * (f32)i;
        const core::vector3d<f32> p0(radius * cosf(angle), 0.f, radius * sinf(angle));
        buffer->Vertices.push_back(makeVertex(p0, math::normalized(p0), colorTop, 0.f, 0.f));
        const f32 angle2 = angle + angleStepHalf;
        const core::vector3d<f32> p1(radius * cosf(angle2), 0.f, radius * sinf(angle2));
        buffer->Vertices.push_back(makeVertex(p1, math::normalized(p1), colorTop, 0.f, 0.f));
    }
    // N is the last rim vertex: a tesselation of 4 gives rim 0 to 7, the tip at 8 and the base
    // centre at 9.
    const u32 N = 2 * tesselation - 1;

    const u16 tip = (u16)buffer->Vertices.size();
    buffer->Vertices.push_back(makeVertex(core::vector3d<f32>(oblique, length, 0), core::vector3d<f32>(0, 1, 0),
                                          colorTop, 0.f, 0.f));
    for (u32 i = 1; i <= N; ++i) {
        buffer->Indices.push_back((u16)(i - 1));
        buffer->Indices.push_back(tip);
        buffer->Indices.push_back((u16)i);
    }
    buffer->Indices.push_back((u16)N);
    buffer->Indices.push_back(tip);
    buffer->Indices.push_back(0);

    const u16 base = (u16)buffer->Vertices.size();
    buffer->Vertices.push_back(makeVertex(core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, -1, 0),
                                          colorBottom, 0.f, 0.f));
    // The base shares the rim vertices with the side, so its colour runs from colorBottom in the
    // centre to colorTop at the rim.
    for (u32 i = 1; i <= N; ++i) {
        buffer->Indices.push_back(base);
        buffer->Indices.push_back((u16)(i - 1));
        buffer->Indices.push_back((u16)i);
    }
    buffer->Indices.push_back(base);
    buffer->Indices.push_back((u16)N);
    buffer->Indices.push_back(0);
    return finishMesh(buffer);
}

IMesh* CGeometryCreator::createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height,
                                         f32 cylinderHeight, f32 width0, f32 width1, video::SColor vtxColor0,
                                         video::SColor vtxColor1)
{
    // The cast relies on createCylinderMesh returning an SMesh. The top stays open, as the base of
    // the cone sits there.
    SMesh* mesh = (SMesh*)createCylinderMesh(width0, cylinderHeight, tesselationCylinder, vtxColor0, false);
    if (!mesh)
        return 0;
    IMesh* head = createConeMesh(width1, height - cylinderHeight, tesselationCone, vtxColor1, vtxColor0);
    if (!head) {
        mesh->drop();
        return 0;
    }
    // Lifts the cone onto the shaft. With height 1 and cylinderHeight 0.6 the cone is 0.4 long and
    // its tip ends at 1.
    for (u32 i = 0; i < head->getMeshBufferCount(); ++i) {
        SMeshBuffer* buffer = (SMeshBuffer*)head->getMeshBuffer(i);
        for (u32 j = 0; j < buffer->Vertices.size(); ++j)
            buffer->Vertices[j].Pos.Y += cylinderHeight;
        buffer->setDirty(EBT_VERTEX);
        buffer->recalculateBoundingBox();
        mesh->addMeshBuffer(buffer);
    }
    // The arrow mesh now holds the cone's buffers, so only the mesh that wrapped them is given up
    // here.
    head->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

IMesh* CGeometryCreator::createHillPlaneMesh(const core::dimension2d<f32>& tileSize,
                                             const core::dimension2d<u32>& tc, video::SMaterial* material,
                                             f32 hillHeight, const core::dimension2d<f32>& ch,
                                             const core::dimension2d<f32>& textureRepeatCount)
{
    const u32 W = tc.Width, H = tc.Height;
    // A plane of 255 by 255 tiles has exactly 65536 vertices and passes; one more column is
    // refused.
    if (((u64)W + 1) * ((u64)H + 1) > kMaxVertices) {
        os::Printer::log("Hill plane refused: too many vertices for 16-bit indices", ELL_ERROR);
        return 0;
    }
    core::dimension2d<f32> countHills = ch;
    if (countHills.Width < 0.01f)
        countHills.Width = 1.f;
    if (countHills.Height < 0.01f)
        countHills.Height = 1.f;

    SMeshBuffer* buffer = new SMeshBuffer();
    const f32 halfX = (tileSize.Width * W) * 0.5f;
    const f32 halfY = (tileSize.Height * H) * 0.5f;
    const f32 tx = textureRepeatCount.Width / W;
    const f32 ty = textureRepeatCount.Height / H;

    f32 sx = 0.f, tsx = 0.f;
    for (u32 x = 0; x <= W; ++x) {
        f32 sy = 0.f, tsy = 0.f;
        for (u32 y = 0; y <= H; ++y) {
            f32 h = 0.f;
            // The sine's argument runs from -pi to pi times the hill count across the plane. With
            // one hill, the point halfway from the centre to the right edge, at mid depth, gets
            // the full hillHeight.
            if (hillHeight != 0.f)
                h = sinf((sx - halfX) * countHills.Width * 3.1415927f / halfX) *
                    cosf((sy - halfY) * countHills.Height * 3.1415927f / halfY) * hillHeight;
            buffer->Vertices.push_back(makeVertex(core::vector3d<f32>(sx - halfX, h, sy - halfY),
                                                  core::vector3d<f32>(0, 0, 0), video::SColor(255, 255, 255, 255),
                                                  tsx, 1.0f - tsy));
            sy += tileSize.Height;
            tsy += ty;
        }
        sx += tileSize.Width;
        tsx += tx;
    }

    const u32 N = H + 1;
    for (u32 x = 0; x < W; ++x)
        for (u32 y = 0; y < H; ++y) {
            // Vertices were stored column by column, N to a column. With H = 3, the tile at x = 2,
            // y = 1 starts at 9 and uses 9, 10, 13 and 14.
            const u32 i = x * N + y;
            buffer->Indices.push_back((u16)i);
            buffer->Indices.push_back((u16)(i + 1));
            buffer->Indices.push_back((u16)(i + N));
            buffer->Indices.push_back((u16)(i + 1));
            buffer->Indices.push_back((u16)(i + N + 1));
            buffer->Indices.push_back((u16)(i + N));
        }
    // Needs the finished index list; until here the normals are zero.
    applyFaceNormals(buffer);
    if (material)
        buffer->Material = *material;
    return finishMesh(buffer);
}

IMesh* CGeometryCreator::createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
                                           const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                           video::IVideoDriver* driver,
                                           const core::dimension2d<s32>& maxVtxBlockSize, bool debugBorders)
{
    if (!texture || !heightmap)
        return 0;
    // Neighbouring blocks share one row or column of samples, so their edges meet: 16-wide blocks
    // start at 0, 15 and 30. With debugBorders nothing is shared and gaps show between blocks.
    const s32 borderSkip = debugBorders ? 0 : 1;
    // A step of zero or less would keep the block loops from ever advancing.
    if (maxVtxBlockSize.Width - borderSkip <= 0 || maxVtxBlockSize.Height - borderSkip <= 0) {
        os::Printer::log("Terrain refused: the block size leaves no step", ELL_ERROR);
        return 0;
    }

    SMesh* mesh = new SMesh();
    const u32 tm = os::Timer::getRealTime() / 1000;
    const core::dimension2d<s32> hMapSize = heightmap->getDimension();
    const core::dimension2d<s32> tMapSize = texture->getDimension();
    const core::position2d<f32> thRel((f32)tMapSize.Width / (f32)hMapSize.Width,
                                      (f32)tMapSize.Height / (f32)hMapSize.Height);
    const f32 heightScale = maxHeight / 255.0f;

    for (s32 y0 = 0; y0 < hMapSize.Height; y0 += maxVtxBlockSize.Height - borderSkip) {
        for (s32 x0 = 0; x0 < hMapSize.Width; x0 += maxVtxBlockSize.Width - borderSkip) {
            core::dimension2d<s32> blockSize = maxVtxBlockSize;
            if (x0 + blockSize.Width > hMapSize.Width)
                blockSize.Width = hMapSize.Width - x0;
            if (y0 + blockSize.Height > hMapSize.Height)
                blockSize.Height = hMapSize.Height - y0;
            if ((u64)blockSize.Width * (u64)blockSize.Height > kMaxVertices) {
                os::Printer::log("Terrain block skipped: too many vertices for 16-bit indices", ELL_ERROR);
                continue;
            }

            SMeshBuffer* buffer = new SMeshBuffer();
            buffer->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
            buffer->Vertices.reallocate(blockSize.Width * blockSize.Height);

            const f32 tdx = 1.f / (f32)blockSize.Width;
            const f32 tdy = 1.f / (f32)blockSize.Height;
            f32 pz = (f32)y0 * stretchSize.Height;
            // Starts half a step in, so 16 rows run from 0.03125 to 0.96875 and stay off the
            // texture's edges.
            f32 tv = 0.5f * tdy;
            for (s32 y = 0; y < blockSize.Height; ++y) {
                f32 px = (f32)x0 * stretchSize.Width;
                f32 tu = 0.5f * tdx;
                for (s32 x = 0; x < blockSize.Width; ++x) {
                    const video::SColor c = heightmap->getPixel(x0 + x, y0 + y);
                    // White, with an average of 255, reaches maxHeight.
                    const f32 height =
                        (f32)((c.getRed() + c.getGreen() + c.getBlue()) / 3) * heightScale;
                    buffer->Vertices.push_back(makeVertex(core::vector3d<f32>(px, height, pz),
                                                          core::vector3d<f32>(0, 0, 0),
                                                          video::SColor(255, 255, 255, 255), tu, tv));
                    px += stretchSize.Width;
                    tu += tdx;
                }
                pz += stretchSize.Height;
                tv += tdy;
            }

            // A block cut down to one row or column has vertices but no triangles.
            buffer->Indices.reallocate((blockSize.Width - 1) * (blockSize.Height - 1) * 6);
            for (s32 y = 1; y < blockSize.Height; ++y)
                for (s32 x = 1; x < blockSize.Width; ++x) {
                    const s32 c1 = (y - 1) * blockSize.Width + x;
                    const s32 c2 = y * blockSize.Width + x;
                    buffer->Indices.push_back((u16)(c1 - 1));
                    buffer->Indices.push_back((u16)(c2 - 1));
                    buffer->Indices.push_back((u16)c1);
                    buffer->Indices.push_back((u16)c1);
                    buffer->Indices.push_back((u16)(c2 - 1));
                    buffer->Indices.push_back((u16)c2);
                }
            applyFaceNormals(buffer);

            if (buffer->Vertices.size()) {
                c8 textureName[64];
                // The buffer is added only further down, so the count is this block's index and
                // names differ within one mesh.
                snprintf(textureName, sizeof(textureName), "terrain%u_%u", tm, mesh->getMeshBufferCount());
                // The crop is scaled from height map to texture pixels: with a texture four times
                // as wide, a 16-wide block at 15 takes 64 pixels from 60.
                video::IImage* img = new video::CImage(
                    texture, core::position2d<s32>((s32)(thRel.X * x0), (s32)(thRel.Y * y0)),
                    core::dimension2d<s32>((s32)(blockSize.Width * thRel.X), (s32)(blockSize.Height * thRel.Y)));
                video::ITexture* tex = driver ? driver->addTexture(textureName, img) : 0;
                if (tex) {
                    if (buffer->Material.getTexture(0) != tex)
                        buffer->Material.setTexture(0, tex);
                    c8 message[160];
                    snprintf(message, sizeof(message), "Generated terrain texture (%dx%d): %s",
                             tex->getSize().Width, tex->getSize().Height, textureName);
                    os::Printer::log(message, ELL_INFORMATION);
                } else {
                    // Reached without a driver too; the block then stays in the mesh untextured.
                    os::Printer::log("Could not create terrain texture.", textureName, ELL_ERROR);
                }
                img->drop();
            }
            buffer->recalculateBoundingBox();
            mesh->addMeshBuffer(buffer);
            buffer->drop();
        }
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

} // namespace scene
} // namespace zoz
