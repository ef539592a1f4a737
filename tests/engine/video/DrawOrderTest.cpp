// Draw order around the batch, and the modelview loads that a flush needs.

#include "VideoTestSupport.h"

#include "CBatchBuffer.h"
#include "CMeshBuffer.h"
#include "S3DVertex.h"

using namespace zoz;
using testsupport::GLCallRecorder;
using testsupport::RGBA;

namespace {

// Draws unlit quads of one colour that all cover the target at the same depth, so the colour read
// back tells which draw came last, and the recorded GL calls tell how many there were.
class DrawOrderTest : public testsupport::GLDriverTest {
protected:
    void SetUp() override
    {
        GLDriverTest::SetUp();
        // Without lighting the vertex colour reaches the pixel unchanged, which the colour
        // comparisons rely on.
        material.setFlag(video::EMF_LIGHTING, false);
    }

    /// A quad over the whole target in one colour, as vertices and indices.
    static void fullQuad(video::SColor c, std::vector<video::S3DVertex>& v, std::vector<u16>& i)
    {
        // Under identity matrices -1 to 1 spans the whole clip space. The two triangles, 0-1-2 and
        // 0-2-3, share the diagonal from the first corner to the third.
        v = {video::S3DVertex(-1, -1, 0.5f, 0, 0, 1, c, 0, 0), video::S3DVertex(-1, 1, 0.5f, 0, 0, 1, c, 0, 0),
             video::S3DVertex(1, 1, 0.5f, 0, 0, 1, c, 0, 0), video::S3DVertex(1, -1, 0.5f, 0, 0, 1, c, 0, 0)};
        i = {0, 1, 2, 0, 2, 3};
    }

    // The vectors last only for this call, so a batch still pending afterwards depends on what the
    // driver took from them during it.
    void drawQuad(video::SColor c)
    {
        std::vector<video::S3DVertex> v;
        std::vector<u16> i;
        fullQuad(c, v, i);
        driver->drawVertexPrimitiveList(v.data(), i.data(), 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                        video::EIT_16BIT, nullptr);
    }

    video::SMaterial material;
};

// A red quad goes into the batch, then a green one is drawn from a hardware buffer. Green on top
// means the batch was flushed before the buffer was drawn; red on top means it was drawn later, by
// the end of the scene.
TEST_F(DrawOrderTest, HardwareBufferDrawnAfterPendingBatchOutsideTheSolidPass)
{
    struct Case {
        const char* label;
        bool solidPass;
        RGBA expected; // green: the hardware buffer lies on top
    };
    const Case cases[] = {
        {"transparent pass: the batch is flushed first", false, RGBA{0, 255, 0, 255}},
        {"solid pass: the batch waits", true, RGBA{255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        scene::SMeshBuffer* mb = new scene::SMeshBuffer();
        std::vector<video::S3DVertex> v;
        std::vector<u16> idx;
        fullQuad(video::SColor(255, 0, 255, 0), v, idx);
        for (const auto& x : v)
            mb->Vertices.push_back(x);
        for (u16 i : idx)
            mb->Indices.push_back(i);
        // The static hint sends the mesh through a hardware buffer; the buffer count of 1 checked
        // below confirms that path was taken.
        mb->setHardwareMappingHint(scene::EHM_STATIC);

        beginFrame();
        driver->setOption(video::EDO_DYNAMIC_BATCHING, true);
        driver->setOption(video::EDO_SOLID_PASS, c.solidPass);
        driver->setMaterial(material);
        drawQuad(video::SColor(255, 255, 0, 0)); // batched
        // With nothing pending there would be no order to observe, so the case stops here if the
        // red quad was not batched.
        ASSERT_GT(driver->getBatchBuffer()->getIndexCount(), 0u) << c.label;
        driver->drawMeshBuffer(mb);
        EXPECT_EQ(driver->getHardwareBufferCount(), 1u) << c.label;
        driver->endScene();
        // The driver serves every case, so both options are cleared together before the next one
        // sets its own.
        driver->setOption(video::EDO_SOLID_PASS | video::EDO_DYNAMIC_BATCHING, false);
        EXPECT_TRUE(testsupport::near(pixelAt(240, 160), c.expected, 8)) << c.label << pixelAt(240, 160);
        // Must happen in each round: a buffer left over from the first case would make the second
        // count 2 instead of 1.
        driver->removeAllHardwareBuffers();
        mb->drop();
    }
}

TEST_F(DrawOrderTest, IdentityWorldKeepsItsFlagSoAFlushLoadsTheModelviewOnce)
{
    beginFrame();
    driver->setMaterial(material);
    driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    // Batching is still off here. The draw goes through the transform code once, and the check
    // after it shows that this did not cost the world matrix its identity flag.
    drawQuad(video::SColor(255, 255, 0, 0)); // drawn at once: both matrices are identities
    EXPECT_TRUE(driver->getTransform(video::ETS_WORLD).getDefinitelyIdentityMatrix());

    driver->setOption(video::EDO_DYNAMIC_BATCHING, true);
    drawQuad(video::SColor(255, 0, 0, 255)); // batched
    // Recording starts only after the quad is batched, so the counts cover the flush and the large
    // draw and not the matrix loads of the earlier immediate draw.
    GLCallRecorder::start();
    // A draw too large for the batch flushes it, then draws itself.
    std::vector<video::S3DVertex> big(300, video::S3DVertex(0, 0, 0.5f, 0, 0, 1, video::SColor(255, 0, 255, 0), 0, 0));
    std::vector<u16> idx(300);
    for (u16 i = 0; i < 300; ++i)
        idx[i] = i;
    driver->drawVertexPrimitiveList(big.data(), idx.data(), 0, 300, 100, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    GLCallRecorder::stop();
    // One call for the flushed quad and one for the 300 vertices; a single call would mean that
    // the large draw had joined the batch.
    EXPECT_EQ(GLCallRecorder::drawCalls(), 2);
    // The flush loads the view; the identity world adds nothing after it.
    EXPECT_EQ(GLCallRecorder::count("glLoadMatrixf"), 1);
    driver->setOption(video::EDO_DYNAMIC_BATCHING, false);
    driver->endScene();
}

} // namespace

namespace {

TEST_F(DrawOrderTest, IndexedPrimitivesWithoutIndicesDrawNothing)
{
    struct Case {
        const char* label;
        scene::E_PRIMITIVE_TYPE type;
        u32 count;
        int draws;
    };
    const Case cases[] = {
        {"triangles", scene::EPT_TRIANGLES, 2, 0},
        {"triangle fan", scene::EPT_TRIANGLE_FAN, 2, 0},
        {"lines", scene::EPT_LINES, 2, 0},
        {"points need no indices", scene::EPT_POINTS, 4, 1},
    };
    std::vector<video::S3DVertex> v;
    std::vector<u16> unused;
    fullQuad(video::SColor(255, 255, 0, 0), v, unused);
    beginFrame();
    driver->setMaterial(material);
    for (const Case& c : cases) {
        // Starting again clears the list, so each case counts its own calls only.
        GLCallRecorder::start();
        driver->drawVertexPrimitiveList(v.data(), nullptr, 0, 4, c.count, video::EVT_STANDARD, c.type,
                                        video::EIT_16BIT, nullptr);
        GLCallRecorder::stop();
        EXPECT_EQ(GLCallRecorder::drawCalls(), c.draws) << c.label;
    }
    driver->endScene();
}

} // namespace
