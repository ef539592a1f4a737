// Vertex component arrays, process buffers and the sphere-map generators.

#include "VideoTestSupport.h"

#include "CSphereMapTexGen.h"
#include "S3DVertexComponentArrays.h"
#include "matrix4.h"

#include <cstdint>

using namespace zoz;
using video::S3DVertexComponentArrays;

namespace {

// getStrides leaves offsets in the pointer fields, counted from a null base. Casting them to
// integers lets them be compared with plain numbers.
uintptr_t off(const u8* p) { return reinterpret_cast<uintptr_t>(p); }

// Each component bit adds a fixed size in bit order: 1 positions (12 bytes), 2 normals (12), 4
// colour (4), 16 and 32 texture coordinates (8 each). A component starts where those before it
// end.
TEST(ComponentArrays, StridesAndOffsetsOfInterleavedLayouts)
{
    struct Case {
        u32 components;
        u32 stride;
        uintptr_t normal, color, tex0, tex1;
    };
    // For 0x31 = 1 + 16 + 32 the positions fill bytes 0 to 11, so the texture coordinates start at
    // 12 and 20 and the stride is 28. A zero for a component the mask lacks is only a filler and
    // isn't compared.
    const Case cases[] = {
        {0x17, 36, 12, 24, 28, 0},
        {0x05, 16, 0, 12, 0, 0},
        {0x31, 28, 0, 0, 12, 20},
        {0x16, 24, 0, 12, 16, 0}, // no positions: the normals start the vertex
    };
    for (const Case& c : cases) {
        S3DVertexComponentArrays a;
        EXPECT_EQ(video::detail::getStrides(c.components, a), c.stride) << c.components;
        // The mask test matters for 0x16, whose normals really do start at offset 0; checking only
        // non-zero offsets would pass over that row.
        if (c.normal || (c.components & 2)) {
            EXPECT_EQ(off(a.Normal.Pointer), c.normal);
        }
        if (c.components & 4) {
            EXPECT_EQ(off(a.Color.Pointer), c.color);
        }
        if (c.components & 16) {
            EXPECT_EQ(off(a.TexCoord[0].Pointer), c.tex0);
        }
        if (c.components & 32) {
            EXPECT_EQ(off(a.TexCoord[1].Pointer), c.tex1);
        }
    }
    S3DVertexComponentArrays a;
    ASSERT_EQ(video::detail::getStrides(3, a), 24u);
    u8 block[48];
    // Turns offsets into addresses: with base block and mask 3, positions start at the block
    // itself and normals 12 bytes in.
    video::detail::assignPointers(block, 24, 3, a);
    EXPECT_EQ(a.Position.Pointer, block);
    EXPECT_EQ(a.Normal.Pointer, block + 12);
}

TEST(ComponentArrays, AssignDescribesFixedLayouts)
{
    video::S3DVertex2TCoords v[2];
    S3DVertexComponentArrays a;
    a.assign(v, video::EVT_2TCOORDS);
    // 12 + 12 + 4 + 8 + 8 = 44 bytes a vertex, so the colour sits at 24 and the second texture
    // coordinates at 36.
    EXPECT_EQ(a.Position.Stride, 44u);
    EXPECT_EQ(a.TexCoord[1].Pointer - a.Position.Pointer, 36);
    EXPECT_EQ(a.Color.Pointer - a.Position.Pointer, 24);
    video::S3DVertexTangents t[1];
    // The same object is assigned again on purpose: the tangent layout has no second texture
    // coordinates, so the pointer left by the previous layout must be gone.
    a.assign(t, video::EVT_TANGENTS);
    EXPECT_EQ(a.TexCoord[1].Pointer, nullptr);
    S3DVertexComponentArrays::SAccessorEx<f32> fa;
    // An accessor is handed out (0) only for the element type the positions have; asking for s16
    // over float positions gives -1.
    EXPECT_EQ(a.getPositionAccessor(fa), 0);
    S3DVertexComponentArrays::SAccessorEx<s16> sa;
    EXPECT_EQ(a.getPositionAccessor(sa), -1);
}

TEST(SphereMap, SimpleAndFullGeneratorsFollowTheOpenGLFormula)
{
    const core::CMatrix4<f32> I;
    struct Case {
        f32 nx, ny, nz;
        u32 orientation;
        f32 u, v;
    };
    // The orientation decides which output a normal drives: (1, 0, 0) gives u = 1 under
    // orientation 0, but moves to v = 0 under orientation 1.
    const Case cases[] = {{0, 0, 1, 0, 0.5f, 0.5f}, {1, 0, 0, 0, 1.0f, 0.5f}, {1, 0, 0, 1, 0.5f, 0.0f},
                          {0, 1, 0, 2, 0.5f, 0.0f}, {0, 1, 0, 3, 1.0f, 0.5f}};
    for (const Case& c : cases) {
        const f32 n[3] = {c.nx, c.ny, c.nz};
        // Starts at -1, outside the range of the expected values, so a generator that writes
        // nothing fails the checks.
        f32 out[2] = {-1, -1};
        video::computeSimpleSphereMapTexCoords(I.pointer(), 0, 1, reinterpret_cast<const u8*>(n), 12,
                                               reinterpret_cast<u8*>(out), 8, true, c.orientation);
        EXPECT_FLOAT_EQ(out[0], c.u);
        EXPECT_FLOAT_EQ(out[1], c.v);
    }
    // The eye vector (0, 0, -1) reflects off the normal (0, 0, 1) to r = (0, 0, 1). Then m = 2 *
    // sqrt(0 + 0 + (1 + 1)^2) = 4, and both coordinates are 0 / 4 + 0.5 = 0.5.
    const f32 p[3] = {0, 0, -1};
    const f32 n[3] = {0, 0, 1};
    f32 out[2];
    video::computeSphereMapTexCoords(I.pointer(), nullptr, 0, 1, reinterpret_cast<const u8*>(p), 12,
                                     reinterpret_cast<const u8*>(n), 12, reinterpret_cast<u8*>(out), 8, 0);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
}

class ProcessBufferTest : public testsupport::GLDriverTest {};

TEST_F(ProcessBufferTest, KeptBlocksAreReusedForTheSameRange)
{
    video::IDriverBinding* binding = nullptr;
    S3DVertexComponentArrays a;
    EXPECT_EQ(driver->getProcessBuffer(0, 10, 3, video::EPBT_KEPT, a, &binding, true), 4u);
    ASSERT_NE(binding, nullptr);
    u8* first = a.Position.Pointer;
    S3DVertexComponentArrays b;
    // The last argument is false, so no new block may be made; getting 4 and the same address
    // shows that the kept block was found again.
    EXPECT_EQ(driver->getProcessBuffer(0, 10, 3, video::EPBT_KEPT, b, &binding, false), 4u);
    EXPECT_EQ(b.Position.Pointer, first);
    EXPECT_EQ(b.Normal.Pointer, first + 12);
    S3DVertexComponentArrays c;
    // No block is kept for 5 to 20 yet. Without permission to create one the answer is 9; the same
    // request with true then succeeds with 4.
    EXPECT_EQ(driver->getProcessBuffer(5, 20, 3, video::EPBT_KEPT, c, &binding, false), 9u);
    EXPECT_EQ(driver->getProcessBuffer(5, 20, 3, video::EPBT_KEPT, c, &binding, true), 4u);
    // Vertex 5 is the first of the new block: the arrays use absolute numbers.
    c.Position.Pointer[5 * 24] = 1;
    // The last byte of vertex 19. Together with the write above it touches both ends of the block:
    // offsets 120 to 479, which is 15 vertices of 24 bytes.
    c.Position.Pointer[19 * 24 + 23] = 1;
    // A scratch request while the binding keeps a block uses the binding.
    S3DVertexComponentArrays d;
    // The result is 16, not the 4 that a scratch request without a binding gets in the next test.
    EXPECT_EQ(driver->getProcessBuffer(0, 4, 1, video::EPBT_SCRATCH, d, &binding, true), 16u);
    delete binding; // releases the kept block
}

TEST_F(ProcessBufferTest, ScratchBlocksComeFromTheHeapAndGoBack)
{
    S3DVertexComponentArrays a;
    // Start equal to end is an empty range: the answer is 8 and there is nothing to release.
    EXPECT_EQ(driver->getProcessBuffer(3, 3, 1, video::EPBT_SCRATCH, a, nullptr, true), 8u);
    ASSERT_EQ(driver->getProcessBuffer(2, 6, 0x15, video::EPBT_SCRATCH, a, nullptr, true), 4u);
    const u32 stride = a.Position.Stride;
    EXPECT_EQ(stride, 24u);
    a.Position.Pointer[2 * stride] = 7; // first vertex of the block
    // Position.Pointer lies 2 * 24 = 48 bytes before the first vertex of the block, so the release
    // also needs the start and the stride to find the block again.
    driver->releaseProcessBuffer(video::EPBT_SCRATCH, a.Position.Pointer, 2, stride);
}

TEST_F(ProcessBufferTest, KeptBlockIsFreedWhenTheBindingOutlivesTheDriver)
{
    video::IDriverBinding* binding = nullptr;
    S3DVertexComponentArrays a;
    ASSERT_EQ(driver->getProcessBuffer(3, 9, 0x13, video::EPBT_KEPT, a, &binding, true), 4u);
    // Mask 0x13 gives 32 bytes a vertex. The block holds vertices 3 to 8, or 192 bytes, and vertex
    // 8 starts 160 bytes into it.
    a.Position.Pointer[8 * a.Position.Stride] = 1; // last vertex of the block
    driver->drop();
    driver = nullptr;
    delete binding; // frees the block without reaching the driver
}

TEST_F(ProcessBufferTest, RangesThatMakeNoBlockAreRefused)
{
    // An end before its start, or a size past what a block can hold, gives
    // no block (8) instead of a wrapped or truncated size.
    struct Case {
        const char* label;
        u32 start, end;
        video::E_PROCESS_BUFFER_TYPE type;
    };
    // With 32 bytes a vertex, 0x10000000 vertices need 2^33 bytes, which wraps to 0 in 32 bits.
    // The range 10 to 4 would wrap to 4294967290 vertices.
    const Case cases[] = {
        {"scratch, end before start", 10, 4, video::EPBT_SCRATCH},
        {"scratch, size past 2 GB", 0, 0x10000000, video::EPBT_SCRATCH},
        {"kept, end before start", 10, 4, video::EPBT_KEPT},
        {"kept, size past 2 GB", 0, 0x10000000, video::EPBT_KEPT},
    };
    for (const Case& c : cases) {
        video::IDriverBinding* binding = nullptr;
        S3DVertexComponentArrays a;
        EXPECT_EQ(driver->getProcessBuffer(c.start, c.end, 0x13, c.type, a, &binding, true), 8u) << c.label;
        EXPECT_EQ(a.Position.Pointer, nullptr) << c.label;
        // Correct whether or not the refused request left a binding behind, since deleting null
        // does nothing.
        delete binding;
    }
}

} // namespace
