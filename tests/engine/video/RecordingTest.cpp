// Recording draws into a caller's batch store between beginCompile and
// endCompile, and process buffers that point into a recorded batch.

#include "VideoTestSupport.h"

#include "CBatchBuffer.h"
#include "CMeshBuffer.h"
#include "S3DVertex.h"

#include <map>
#include <vector>

using namespace zoz;
using testsupport::GLCallRecorder;

namespace {

// Stands in for the caller's side of recording: the driver opens a batch, adds a segment for each
// recorded draw and hands over the finished batch. The store keeps a reference to that batch, so
// the test can inspect it after recording ends and compare its memory with the pointers the driver
// gives out. Segments of all ids share one list, and their index in it is the number the driver
// gets back.
class FakeBatchStore : public video::IBatchStore {
public:
    ~FakeBatchStore() override
    {
        // Gives back the references taken in storeBatch.
        for (auto& b : batches)
            b.second->drop();
    }
    s32 openBatch() override { return nextId++; }
    u32 addSegment(s32 id, u16 firstVertex, u16 endVertex, u32 firstIndex, u32 endIndex) override
    {
        segments.push_back({id, firstVertex, endVertex, firstIndex, endIndex});
        return static_cast<u32>(segments.size() - 1);
    }
    void storeBatch(s32 id, scene::CBatchBuffer* batch) override
    {
        // The batch has to outlive the recording, since the test reads it after endCompile.
        batch->grab();
        batches[id] = batch;
    }
    scene::CBatchBuffer* getStoredBatch(s32 id) override
    {
        auto it = batches.find(id);
        return it == batches.end() ? nullptr : it->second;
    }
    bool keepBatch(s32) override { return true; }
    void getSegmentRange(s32, u32 segment, u16& first, u16& second) override
    {
        // The id is not needed, as segment numbers are unique across the store. The second value
        // is one past the last vertex.
        first = segments[segment].firstVertex;
        second = segments[segment].endVertex;
    }
    void attachMeshBuffer(s32, u32, scene::IMeshBuffer**) override { ++attached; }

    struct Segment {
        s32 id;
        u16 firstVertex, endVertex;
        u32 firstIndex, endIndex;
    };
    std::vector<Segment> segments;
    std::map<s32, scene::CBatchBuffer*> batches;
    s32 nextId = 0;
    int attached = 0;
};

class RecordingTest : public testsupport::GLDriverTest {
protected:
    // Builds a buffer of three vertices at x, x + 1 and x + 2 with one triangle. The caller owns
    // it.
    scene::SMeshBuffer* triangleBuffer(f32 x)
    {
        scene::SMeshBuffer* mb = new scene::SMeshBuffer();
        for (int i = 0; i < 3; ++i)
            mb->Vertices.push_back(video::S3DVertex(x + i, 0, 0, 0, 0, 1, video::SColor(255, 255, 255, 255), 0, 0));
        for (u16 i : {0, 1, 2})
            mb->Indices.push_back(i);
        return mb;
    }
};

TEST_F(RecordingTest, DrawsAreRecordedNotDrawnAndBuffersGetABinding)
{
    FakeBatchStore store;
    video::IVideoDriver::ICompileData data;
    data.BatchStore = &store;
    data.VertexBytes = 4096;
    data.IndexBytes = 1024;
    video::SMaterial m;
    m.setFlag(video::EMF_LIGHTING, false);
    driver->beginScene();
    driver->setMaterial(m);
    // Counting covers beginCompile to endCompile, so a draw call issued at any point of the
    // recording would show.
    GLCallRecorder::start();
    driver->beginCompile(&data);
    scene::SMeshBuffer* a = triangleBuffer(0);
    scene::SMeshBuffer* b = triangleBuffer(10);
    driver->drawMeshBuffer(a);
    driver->drawMeshBuffer(b);
    // Lines are neither drawn nor recorded while recording.
    const u16 line[2] = {0, 1};
    driver->drawVertexPrimitiveList(a->getVertices(), line, 0, 2, 1, video::EVT_STANDARD, scene::EPT_LINES,
                                    video::EIT_16BIT, nullptr);
    driver->endCompile();
    EXPECT_EQ(GLCallRecorder::drawCalls(), 0);
    GLCallRecorder::stop();
    driver->endScene();

    ASSERT_EQ(store.segments.size(), 2u);
    // Each triangle takes 3 vertices and 3 indices, so the first segment covers 0 to 3 and the
    // second 3 to 6, with the end excluded.
    EXPECT_EQ(store.segments[1].firstVertex, 3);
    EXPECT_EQ(store.segments[1].endVertex, 6);
    EXPECT_EQ(store.segments[1].firstIndex, 3u);
    EXPECT_EQ(store.segments[1].endIndex, 6u);
    EXPECT_EQ(store.attached, 2);
    ASSERT_EQ(store.batches.size(), 1u);
    scene::CBatchBuffer* batch = store.batches.begin()->second;
    // Two triangles and nothing more: the line left no vertices or indices behind.
    EXPECT_EQ(batch->getVertexCount(), 6u);
    EXPECT_EQ(batch->getIndexCount(), 6u);

    // The second buffer's processed positions are written straight into its
    // segment of the recorded batch.
    ASSERT_NE(b->DriverBinding, nullptr);
    video::S3DVertexComponentArrays arrays;
    EXPECT_EQ(driver->getProcessBuffer(0, 3, video::EVC_POSITION, video::EPBT_KEPT, arrays, &b->DriverBinding, true),
              5u);
    // Vertex 0 of the second buffer is vertex 3 of the batch, because the first buffer's three
    // vertices come before it.
    EXPECT_EQ(arrays.Position.Pointer, reinterpret_cast<u8*>(batch->getPosition(3)));
    // A range longer than the recorded segment would write past the batch:
    // refused, with nothing assigned.
    video::S3DVertexComponentArrays longer;
    // The segment holds 3 vertices and 4 are asked for.
    EXPECT_EQ(driver->getProcessBuffer(0, 4, video::EVC_POSITION, video::EPBT_KEPT, longer, &b->DriverBinding, true),
              8u);
    EXPECT_EQ(longer.Position.Pointer, nullptr);
    a->drop();
    b->drop();
}

} // namespace
