// Texture coordinates of 2D quads and texture matrices, read from what the
// batch holds and what the driver stores.

#include "VideoTestSupport.h"

#include "CBatchBuffer.h"
#include "CCommonGLTextureAccess.h"
#include "ITexture.h"

#include <cmath>

using namespace zoz;

namespace {

// Checks the texture coordinates and positions that 2D image draws leave in the driver's batch,
// and how a texture matrix is stored. The fixture supplies one 64 x 64 white texture, and the
// tests read the batch while the 2D scene is still open. Two tests mark the texture as a render
// target, which makes the driver treat its rows as stored bottom first, and clear the mark at the
// end.
class QuadTextureTest : public testsupport::GLDriverTest {
protected:
    void SetUp() override
    {
        // The base comes first because the texture is made with its driver.
        GLDriverTest::SetUp();
        const video::SColor white(255, 255, 255, 255);
        texture = testsupport::makeTexture(driver, 64, 64, white, white, white, white);
        ASSERT_NE(texture, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so the texture may still be null. It is
        // dropped before the base tears down.
        if (texture)
            texture->drop();
        GLDriverTest::TearDown();
    }

    core::vector2d<f32> uv(u32 vertex) const
    {
        const core::vector2d<f32>* t = driver->getBatchBuffer()->getTCoords(vertex, 0);
        // No case expects negative coordinates, so a vertex without any fails the comparison
        // instead of crashing.
        return t ? *t : core::vector2d<f32>(-1.f, -1.f);
    }

    video::ITexture* texture = nullptr;
};

TEST_F(QuadTextureTest, SourceRectangleBecomesTextureCoordinatesTurnedForFlippedTextures)
{
    struct Case {
        const char* label;
        bool flipped;
        f32 vTop, vBottom;
    };
    const Case cases[] = {
        {"stored top row first", false, 0.f, 0.25f},
        {"stored bottom row first", true, 1.f, 0.75f},
    };
    for (const Case& c : cases) {
        video::glTextureSetIsRenderTarget(texture, c.flipped);
        beginFrame();
        driver->beginScene2D();
        // The source is 32 x 16 of 64 x 64 texels, so u runs to 0.5 and v to 0.25. For a flipped
        // texture v becomes 1 - v, giving 1 and 0.75. The right edge lies at 10 + 32 = 42.
        driver->draw2DImage(texture, core::position2d<s32>(10, 20), core::rect<s32>(0, 0, 32, 16));
        ASSERT_EQ(driver->getBatchBuffer()->getVertexCount(), 4u) << c.label;
        // Vertex 1 is the upper right corner, vertex 2 the lower left.
        EXPECT_EQ(uv(1), core::vector2d<f32>(0.5f, c.vTop)) << c.label;
        EXPECT_EQ(uv(2), core::vector2d<f32>(0.f, c.vBottom)) << c.label;
        EXPECT_EQ(*driver->getBatchBuffer()->getPosition(1), core::vector3d<f32>(42.f, 20.f, 0.f)) << c.label;
        driver->endScene2D();
        driver->endScene();
    }
    video::glTextureSetIsRenderTarget(texture, false);
}

TEST_F(QuadTextureTest, RowOfSourceRectanglesStopsAtAnInvertedOne)
{
    core::array<core::rect<s32>> rects;
    rects.push_back(core::rect<s32>(0, 0, 8, 8));
    rects.push_back(core::rect<s32>(8, 0, 24, 8));
    rects.push_back(core::rect<s32>(30, 0, 20, 8)); // inverted
    rects.push_back(core::rect<s32>(0, 8, 8, 16));
    core::array<s32> indices;
    // The last two entries name valid rectangles, so only the inverted one at the third place can
    // end the row.
    for (s32 i : {0, 1, 2, 3, 0})
        indices.push_back(i);
    beginFrame();
    driver->beginScene2D();
    driver->draw2DImage(texture, core::position2d<s32>(100, 50), rects, indices, 3);
    // Two quads: the row ends at the inverted rectangle. Quads sit side by
    // side at their widths (the kerning width does not move them).
    ASSERT_EQ(driver->getBatchBuffer()->getVertexCount(), 8u);
    // Vertices 3 and 7 are upper left corners and vertex 4 a lower right one. The first quad is 8
    // wide, so the second starts at 108 and ends at 108 + 16 = 124.
    EXPECT_EQ(*driver->getBatchBuffer()->getPosition(3), core::vector3d<f32>(100.f, 50.f, 0.f));
    EXPECT_EQ(*driver->getBatchBuffer()->getPosition(7), core::vector3d<f32>(108.f, 50.f, 0.f));
    EXPECT_EQ(*driver->getBatchBuffer()->getPosition(4), core::vector3d<f32>(124.f, 58.f, 0.f));
    driver->endScene2D();
    driver->endScene();
}

TEST_F(QuadTextureTest, NearIdentityTextureMatrixIsFlaggedUnlessTheTextureIsFlipped)
{
    struct Case {
        const char* label;
        f32 delta;
        bool flipped;
        bool storedIdentity;
        bool callerFlagged;
    };
    const Case cases[] = {
        {"5e-7 off the identity", 5e-7f, false, true, true},
        {"5e-7 off, flipped texture on the layer", 5e-7f, true, false, true},
        {"1e-4 off the identity", 1e-4f, false, false, false},
    };
    for (const Case& c : cases) {
        video::glTextureSetIsRenderTarget(texture, c.flipped);
        video::SMaterial m;
        m.setTexture(0, texture);
        // Has to precede setTransform, which looks at the texture on the layer.
        driver->setMaterial(m);
        core::CMatrix4<f32> M(core::CMatrix4<f32>::EM4CONST_NOTHING);
        f32* p = M.pointer();
        // The constructor argument leaves the matrix unfilled, so all 16 values are written.
        // Indices 0, 5, 10 and 15 form the diagonal.
        for (int i = 0; i < 16; ++i)
            p[i] = (i % 5 == 0) ? 1.f : 0.f;
        p[0] = 1.f + c.delta;
        // Clears the flag so that a true value afterwards can only come from setTransform, which
        // updates the caller's matrix too. With a flipped texture the stored matrix is no identity
        // even though the caller's is flagged.
        M.setDefinitelyIdentityMatrix(false);
        driver->setTransform(video::ETS_TEXTURE_0, M);
        EXPECT_EQ(driver->getTransform(video::ETS_TEXTURE_0).getDefinitelyIdentityMatrix(), c.storedIdentity)
            << c.label;
        EXPECT_EQ(M.getDefinitelyIdentityMatrix(), c.callerFlagged) << c.label;
    }
    video::glTextureSetIsRenderTarget(texture, false);
}

} // namespace
