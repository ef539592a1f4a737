// A batched draw flushes the batch first exactly when its vertices or its
// indices would not fit.

#include "VideoTestSupport.h"

#include "CBatchBuffer.h"
#include "CMeshBuffer.h"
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

TEST_F(BatchRoomTest, DrawsWithoutIndicesStayOutOfTheBatch)
{
    // A draw that brings vertices but no indices must not pile vertices into
    // the batch: a flush only happens when indices are held, so such vertices
    // would never leave and later appends would run past the frame's space.
    struct Case {
        const char* label;
        bool meshBuffer; // through drawMeshBuffer with 0 indices, else a null index list
    };
    const Case cases[] = {
        {"null index list", false},
        {"mesh buffer without indices", true},
    };
    video::SMaterial m;
    m.setFlag(video::EMF_LIGHTING, false);
    std::vector<video::S3DVertex> v(100, video::S3DVertex(0, 0, 0, 0, 0, 1, video::SColor(255, 1, 2, 3), 0, 0));
    for (const Case& c : cases) {
        scene::SMeshBuffer* mb = new scene::SMeshBuffer();
        for (const auto& x : v)
            mb->Vertices.push_back(x);
        beginFrame();
        driver->setOption(video::EDO_DYNAMIC_BATCHING, true);
        driver->setMaterial(m);
        draw(3, 1); // a batched triangle that must survive the draws below
        // 40 draws of 100 vertices: twice the 2048 vertices the frame's space holds.
        for (int i = 0; i < 40; ++i) {
            if (c.meshBuffer)
                driver->drawMeshBuffer(mb);
            else
                driver->drawVertexPrimitiveList(v.data(), nullptr, 0, 100, 33, video::EVT_STANDARD,
                                                scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
            ASSERT_LE(driver->getBatchBuffer()->getVertexCount(), 3u) << c.label << " draw " << i;
        }
        driver->setOption(video::EDO_DYNAMIC_BATCHING, false);
        driver->endScene();
        mb->drop();
    }
}

} // namespace
