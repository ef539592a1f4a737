// A batched draw flushes the batch first exactly when its vertices or its
// indices would not fit.

#include "VideoTestSupport.h"

#include "CBatchBuffer.h"
#include "S3DVertex.h"

using namespace zoz;

namespace {

class BatchRoomTest : public testsupport::GLDriverTest {
protected:
    /// n vertices and p triangles over them (indices cycle through 0, 1, 2).
    void draw(u32 n, u32 p)
    {
        std::vector<video::S3DVertex> v(n, video::S3DVertex(0, 0, 0, 0, 0, 1, video::SColor(255, 1, 2, 3), 0, 0));
        std::vector<u16> idx(3 * p);
        for (u32 i = 0; i < idx.size(); ++i)
            idx[i] = static_cast<u16>(i % 3);
        driver->drawVertexPrimitiveList(v.data(), idx.data(), 0, n, p, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                        video::EIT_16BIT, nullptr);
    }
};

TEST_F(BatchRoomTest, FlushComesOnlyWhenTheDrawWouldNotFit)
{
    // Unlit and untextured: positions and colours, 16 bytes a vertex, so the
    // frame's 32768 bytes hold 2048 vertices and its 4096 bytes 2048 indices.
    struct Case {
        const char* label;
        u32 fillDraws, fillVertices, fillTriangles;
        u32 vertices, triangles;
        bool flushes;
    };
    const Case cases[] = {
        {"empty batch", 0, 0, 0, 3, 600, false},
        {"1802 index slots free", 1, 3, 82, 3, 600, false},
        {"1748 index slots free", 1, 3, 100, 3, 600, true},
        {"room for 16 vertices, 16 come", 16, 127, 1, 16, 1, false},
        {"room for 16 vertices, 17 come", 16, 127, 1, 17, 1, true},
    };
    video::SMaterial m;
    m.setFlag(video::EMF_LIGHTING, false);
    for (const Case& c : cases) {
        beginFrame();
        driver->setOption(video::EDO_DYNAMIC_BATCHING, true);
        driver->setMaterial(m);
        ASSERT_EQ(driver->getBatchBuffer()->getStride(), 16u);
        for (u32 i = 0; i < c.fillDraws; ++i)
            draw(c.fillVertices, c.fillTriangles);
        const u32 heldVertices = driver->getBatchBuffer()->getVertexCount();
        const u32 heldIndices = driver->getBatchBuffer()->getIndexCount();
        ASSERT_EQ(heldVertices, c.fillDraws * c.fillVertices) << c.label;
        draw(c.vertices, c.triangles);
        const u32 keptVertices = c.flushes ? 0 : heldVertices;
        const u32 keptIndices = c.flushes ? 0 : heldIndices;
        EXPECT_EQ(driver->getBatchBuffer()->getVertexCount(), keptVertices + c.vertices) << c.label;
        EXPECT_EQ(driver->getBatchBuffer()->getIndexCount(), keptIndices + 3 * c.triangles) << c.label;
        driver->setOption(video::EDO_DYNAMIC_BATCHING, false);
        driver->endScene();
    }
}

} // namespace
