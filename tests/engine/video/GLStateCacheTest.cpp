// The renderer sends GL state only when it changes, and batches small draws
// of one material into one GL draw.

#include "VideoTestSupport.h"

#include "CBatchBuffer.h"
#include "CMeshBuffer.h"
#include "ITexture.h"
#include "S3DVertex.h"

using namespace zoz;
using testsupport::GLCallRecorder;

namespace {

// Checks which GL calls the driver sends for a series of materials and draws by counting them in a
// recorder; pixels are not looked at. A test brings the driver into a known state, starts
// GLCallRecorder, makes the calls in question and compares counts or arguments. The recorder is
// used through static calls, so a test starts it anew before the part it measures. Cached state, a
// pending batch and driver options carry over from one call to the next, so the order of steps
// inside a test is part of what it checks.
class StateCacheTest : public testsupport::GLDriverTest {
protected:
    // Builds vertexCount / 3 separate triangles: 99 vertices give 33 triangles and 99 indices,
    // fewer than 3 give none. Indices are 16 bit, which limits vertexCount to 65536. The vertices
    // lie on one line, so the triangles cover no area; callers look at the calls alone.
    void drawTriangle(u32 vertexCount = 3)
    {
        std::vector<video::S3DVertex> v(vertexCount);
        std::vector<u16> idx;
        for (u32 i = 0; i + 2 < vertexCount; i += 3)
            idx.insert(idx.end(), {u16(i), u16(i + 1), u16(i + 2)});
        for (u32 i = 0; i < vertexCount; ++i)
            v[i] = video::S3DVertex(-0.5f + 0.001f * i, -0.5f, 0.f, 0, 0, 1, video::SColor(255, 255, 0, 0), 0, 0);
        driver->drawVertexPrimitiveList(v.data(), idx.data(), 0, vertexCount, static_cast<u32>(idx.size() / 3),
                                        video::EVT_STANDARD, scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
    }
    // Adds up the recorded calls that carry material or texture state. glDepthMask is not among
    // the names, so a test that cares about it has to count it separately.
    static int stateCalls()
    {
        int n = 0;
        for (const char* name : {"glEnable", "glDisable", "glBlendFunc", "glTexEnvi", "glTexEnvf", "glMaterialfv",
                                 "glMaterialf", "glShadeModel", "glDepthFunc", "glCullFace", "glBindTexture",
                                 "glActiveTexture"})
            n += GLCallRecorder::count(name);
        return n;
    }
};

TEST_F(StateCacheTest, SecondIdenticalMaterialSendsNoState)
{
    beginFrame();
    video::SMaterial m;
    m.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
    m.setDiffuseColor(video::SColor(255, 10, 20, 30));
    m.setShininess(4.f);
    driver->setMaterial(m);
    // This draw gets the material's state sent before recording starts; otherwise it would be
    // counted against the second material.
    drawTriangle();

    GLCallRecorder::start();
    // A separate object with equal contents, so the driver has to compare values and not
    // addresses.
    video::SMaterial same = m;
    driver->setMaterial(same);
    drawTriangle();
    GLCallRecorder::stop();
    // Only the depth mask goes out on every draw; no other state.
    EXPECT_EQ(stateCalls(), 0);
    EXPECT_EQ(GLCallRecorder::count("glDepthMask"), 0);
    EXPECT_EQ(GLCallRecorder::drawCalls(), 1);

    GLCallRecorder::start();
    video::SMaterial other = m;
    other.setMaterialType(video::EMT_SOLID);
    driver->setMaterial(other);
    drawTriangle();
    GLCallRecorder::stop();
    EXPECT_TRUE(GLCallRecorder::called("glDisable", {GL_BLEND})); // the add renderer's unset
    driver->endScene();
}

TEST_F(StateCacheTest, TextureEnvironmentOfTheSameTypeIsNotSentAgain)
{
    const video::SColor white(255, 255, 255, 255);
    video::ITexture* t0 = testsupport::makeTexture(driver, 4, 4, white, white, white, white);
    video::ITexture* t1 = testsupport::makeTexture(driver, 4, 4, white, white, white, white);
    beginFrame();
    video::SMaterial a;
    a.setMaterialType(video::EMT_SOLID_2_LAYER);
    a.setTexture(0, t0);
    a.setTexture(1, t1);
    driver->setMaterial(a);
    drawTriangle();
    GLCallRecorder::start();
    video::SMaterial b = a;
    // Unit 1 goes from t1 to t0, so a bind is due, while the combiner setup belongs to the type
    // and stays as it is.
    b.setTexture(1, t0); // another material of the same type
    driver->setMaterial(b);
    drawTriangle();
    GLCallRecorder::stop();
    EXPECT_EQ(GLCallRecorder::count("glTexEnvi"), 0);
    EXPECT_EQ(GLCallRecorder::count("glTexEnvf"), 0);
    EXPECT_GE(GLCallRecorder::count("glBindTexture"), 1);
    driver->endScene();
    // Replaces the driver's current material, which still names t0 and t1, before the test gives
    // up its references.
    driver->setMaterial(video::SMaterial());
    t0->drop();
    t1->drop();
}

TEST_F(StateCacheTest, SmallQuadsOfOneMaterialBecomeOneDrawAtFlush)
{
    const video::SColor white(255, 255, 255, 255);
    video::ITexture* tex = testsupport::makeTexture(driver, 8, 8, white, white, white, white);
    beginFrame();
    driver->beginScene2D();
    GLCallRecorder::start();
    for (int i = 0; i < 50; ++i)
        driver->draw2DImage(tex, core::position2d<s32>(i * 4, 10), core::rect<s32>(0, 0, 4, 4));
    EXPECT_EQ(GLCallRecorder::drawCalls(), 0);
    driver->flush();
    EXPECT_EQ(GLCallRecorder::drawCalls(), 1);
    // 50 quads of two triangles each: 300 indices in a single call.
    EXPECT_TRUE(GLCallRecorder::called("glDrawElements", {GL_TRIANGLES, 50 * 6}));

    // A material change (another texture: a rectangle) flushes what is pending.
    GLCallRecorder::start();
    driver->draw2DImage(tex, core::position2d<s32>(0, 40), core::rect<s32>(0, 0, 4, 4));
    driver->draw2DImage(tex, core::position2d<s32>(8, 40), core::rect<s32>(0, 0, 4, 4));
    driver->draw2DRectangle(white, core::rect<s32>(0, 60, 10, 70));
    // Starting the recorder again cleared its counts, so the batch flushed earlier is not in this
    // 1. It is the two images, 2 * 6 = 12 indices; the rectangle itself is now pending.
    EXPECT_EQ(GLCallRecorder::drawCalls(), 1);
    EXPECT_TRUE(GLCallRecorder::called("glDrawElements", {GL_TRIANGLES, 12}));
    driver->endScene2D();
    // Ending the 2D scene flushes the rectangle, the second draw since the restart.
    EXPECT_EQ(GLCallRecorder::drawCalls(), 2);
    GLCallRecorder::stop();
    driver->endScene();
    // One draw for the 50 images, one for the two and one for the rectangle. They count as 2D
    // draws and leave the other counter at 0.
    EXPECT_EQ(driver->getDrawCall2DCount(), 3u);
    EXPECT_EQ(driver->getDrawCallCount(), 0u);
    tex->drop();
}

TEST_F(StateCacheTest, BatchingRulesOfThePublicDraw)
{
    beginFrame();
    video::SMaterial m;
    m.setFlag(video::EMF_LIGHTING, false);
    driver->setMaterial(m);
    driver->setOption(video::EDO_DYNAMIC_BATCHING, true);
    GLCallRecorder::start();
    drawTriangle(99); // batched: nothing drawn, nothing counted
    EXPECT_EQ(GLCallRecorder::drawCalls(), 0);
    drawTriangle(501); // too large: flushes the batch, then draws itself
    // One draw for the 99 pending vertices, then one for the 501, so the geometry still goes out
    // in the order it was submitted.
    EXPECT_EQ(GLCallRecorder::drawCalls(), 2);
    // Stays pending until the lit material below flushes it; the counts in between show that
    // nothing else does.
    drawTriangle(99);
    driver->setOption(video::EDO_SOLID_PASS, true);
    drawTriangle(501); // in the solid pass the batch is kept
    // 2 + 1: just the 501 vertices went out, ahead of the batch queued before them.
    EXPECT_EQ(GLCallRecorder::drawCalls(), 3);
    driver->setOption(video::EDO_SOLID_PASS, false);
    // The same material again keeps the batch; another diffuse colour of a
    // material without colour material flushes it.
    driver->setMaterial(m);
    EXPECT_EQ(GLCallRecorder::drawCalls(), 3);
    video::SMaterial lit = m;
    lit.setFlag(video::EMF_LIGHTING, true);
    lit.setFlag(video::EMF_COLOR_MATERIAL, false);
    lit.setDiffuseColor(video::SColor(255, 1, 2, 3));
    driver->setMaterial(lit);
    // The 99 vertices were queued under m, so they have to be drawn before lit takes its place.
    EXPECT_EQ(GLCallRecorder::drawCalls(), 4);
    GLCallRecorder::stop();
    driver->setOption(video::EDO_DYNAMIC_BATCHING, false);
    driver->endScene();
}

TEST_F(StateCacheTest, DrawWhoseIndicesCannotFitAnEmptyBatchIsDrawnDirectly)
{
    beginFrame();
    driver->setOption(video::EDO_DYNAMIC_BATCHING, true);
    // 100 vertices (below the batching limit) but 700 triangles: 2100
    // indices, more than the 2048 an empty batch holds.
    std::vector<video::S3DVertex> v(100);
    std::vector<u16> idx(2100);
    // Wrapping at 100 keeps the indices inside the vertex array, so the index count is the one
    // thing that rules out batching.
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = static_cast<u16>(i % 100);
    GLCallRecorder::start();
    driver->drawVertexPrimitiveList(v.data(), idx.data(), 0, 100, 700, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    EXPECT_TRUE(GLCallRecorder::called("glDrawElements", {GL_TRIANGLES, 2100}));
    EXPECT_EQ(driver->getBatchBuffer()->getIndexCount(), 0u);
    GLCallRecorder::stop();
    driver->setOption(video::EDO_DYNAMIC_BATCHING, false);
    driver->endScene();
}

TEST_F(StateCacheTest, ClearingDepthAfterAMaterialWithoutDepthWritesSendsTheMaskAgain)
{
    beginFrame();
    video::SMaterial m;
    m.setFlag(video::EMF_ZWRITE_ENABLE, false);
    driver->setMaterial(m);
    drawTriangle();
    GLCallRecorder::start();
    // glClear honours the depth mask: with writes off, the clear would leave the depth buffer
    // untouched, so the mask has to go on first.
    driver->clearBuffers(video::ECBF_DEPTH);
    EXPECT_TRUE(GLCallRecorder::called("glDepthMask", {GL_TRUE}));
    // No setMaterial comes in between. The driver has to know that the clear changed the mask and
    // put the material's value back.
    drawTriangle();
    EXPECT_TRUE(GLCallRecorder::called("glDepthMask", {GL_FALSE}));
    GLCallRecorder::stop();
    driver->endScene();
}

TEST_F(StateCacheTest, ScissorFollowsTheScreenOrientation)
{
    driver->setOrientation3D(video::EOO_90);
    GLCallRecorder::start();
    driver->setScissor(core::rect<s32>(10, 20, 110, 70));
    // The rectangle is 100 wide and 50 high. Turned by 90 degrees its axes change places: x 20
    // comes from the top edge, y 10 from the left edge, and the size becomes 50 by 100.
    EXPECT_TRUE(GLCallRecorder::called("glScissor", {20, 10, 50, 100}));
    GLCallRecorder::stop();
    driver->resetScissor();
}

TEST_F(StateCacheTest, HardwareBuffersAreMadeOnDemandUpdatedOnChangeAndReleasedWhenUnused)
{
    scene::SMeshBuffer* mb = new scene::SMeshBuffer();
    for (int i = 0; i < 3; ++i)
        mb->Vertices.push_back(video::S3DVertex(i * 0.1f, 0, 0, 0, 0, 1, video::SColor(255, 255, 255, 255), 0, 0));
    for (u16 i : {0, 1, 2})
        mb->Indices.push_back(i);
    mb->getMaterial().setFlag(video::EMF_LIGHTING, false);

    beginFrame();
    driver->drawMeshBuffer(mb); // no hint: no hardware buffer
    EXPECT_EQ(driver->getHardwareBufferCount(), 0u);
    mb->setHardwareMappingHint(scene::EHM_STATIC);
    GLCallRecorder::start();
    driver->drawMeshBuffer(mb);
    EXPECT_EQ(driver->getHardwareBufferCount(), 1u);
    EXPECT_EQ(GLCallRecorder::count("glBufferData"), 2); // vertices and indices
    driver->drawMeshBuffer(mb);
    EXPECT_EQ(GLCallRecorder::count("glBufferData"), 2); // unchanged: nothing uploaded
    // Marks the vertices alone, so one update in place is expected and the indices are not sent
    // again.
    mb->setDirty(scene::EBT_VERTEX);
    driver->drawMeshBuffer(mb);
    EXPECT_EQ(GLCallRecorder::count("glBufferSubData"), 1);
    GLCallRecorder::stop();
    driver->endScene();

    // Released at the 20001st frame end without a draw, not the 20000th.
    for (int i = 0; i < 19999; ++i)
        driver->CNullDriver::endScene();
    // The endScene after the last draw and these 19999 make 20000 frame ends, one short of the
    // release.
    EXPECT_EQ(driver->getHardwareBufferCount(), 1u);
    GLCallRecorder::start();
    // The qualified call runs CNullDriver's own endScene and bypasses an override, so frame ends
    // are counted without a real GL frame.
    driver->CNullDriver::endScene();
    EXPECT_EQ(driver->getHardwareBufferCount(), 0u);
    // The vertex and index buffers go while mb is still alive, so disuse releases them and not the
    // end of mb.
    EXPECT_EQ(GLCallRecorder::count("glDeleteBuffers"), 2);
    GLCallRecorder::stop();
    mb->drop();
}

} // namespace
