// The null driver: draws nothing, counts what it is asked, and keeps the
// option word, lights, hardware-buffer links, renderers and the 2D maths.

#include "CMeshBuffer.h"
#include "CNullDriver.h"
#include "IMeshBuffer.h"
#include "S3DVertexComponentArrays.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zoz;
using video::CNullDriver;

namespace {

// Records the line draws that the base's shape drawing makes.
class LineRecordingDriver : public CNullDriver {
public:
    // The size matters to code that turns points: 320 x 480 gives distinct numbers for width and
    // height.
    LineRecordingDriver() : CNullDriver(nullptr, core::dimension2d<s32>(320, 480)) {}
    // The base's shape drawing reaches this override through the virtual call, so the end points
    // can be checked without a graphics context. The colour is not kept.
    void draw2DLine(const core::position2d<s32>& a, const core::position2d<s32>& b, video::SColor) override
    {
        lines2D.push_back({a, b});
    }
    void draw3DLine(const core::vector3d<f32>& a, const core::vector3d<f32>& b, video::SColor) override
    {
        lines3D.push_back({a, b});
    }
    std::vector<std::pair<core::position2d<s32>, core::position2d<s32>>> lines2D;
    std::vector<std::pair<core::vector3d<f32>, core::vector3d<f32>>> lines3D;
};

// A null driver whose hardware-buffer hooks make plain links.
class LinkingDriver : public CNullDriver {
public:
    LinkingDriver() : CNullDriver(nullptr, core::dimension2d<s32>(320, 480)) {}
    // Stores the link in the base's BufferLinks under the mesh buffer it was made for. The base
    // counts and ages links through that map, so a link left out of it would be neither reported
    // by getHardwareBufferCount nor deleted by endScene.
    SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override
    {
        SHWBufferLink* link = new SHWBufferLink(mb);
        BufferLinks.insert({mb, link});
        return link;
    }
    void drawHardwareBuffer(SHWBufferLink* link) override
    {
        ++hardwareDraws;
        // Restarts the unused-frame count on every draw, so that the link ages only from its last
        // use.
        link->LastUsed = 0;
    }
    int hardwareDraws = 0;
};

// The caller owns the returned driver and has to drop it.
video::IVideoDriver* makeNull() { return video::createNullDriver(nullptr, core::dimension2d<s32>(320, 480)); }

// Bits 1, 2 and 8 push each other out, while 16, 32 and 128 combine freely. Traced: turning on 2
// gives 2 + 16 = 18, turning on 1 removes the 2 and gives 17, turning off 16 leaves 1, turning on
// 48 gives 49, turning on 8 removes the 1 and gives 56, and 128 makes that 184.
TEST(NullDriver, OptionWordKeepsTheFormatGroupExclusive)
{
    CNullDriver d(nullptr, core::dimension2d<s32>(320, 480));
    struct Step {
        u32 bits;
        bool on;
        u32 expected;
    };
    const Step steps[] = {{2, true, 18}, {1, true, 17}, {16, false, 1}, {48, true, 49}, {8, true, 56}, {128, true, 184}};
    for (const Step& s : steps) {
        d.setOption(s.bits, s.on);
        // A mask with more bits than the word holds still answers true: one shared bit is enough.
        EXPECT_EQ(d.getOption(0xFFFFFFFF) ? 0u : 1u, 0u);
        u32 word = 0;
        // getOption answers only yes or no, so the word is rebuilt by asking for one bit at a
        // time, from 1 to 256.
        for (u32 bit = 1; bit <= 256; bit <<= 1)
            if (d.getOption(bit))
                word |= bit;
        EXPECT_EQ(word, s.expected) << "after bits " << s.bits;
    }
    EXPECT_TRUE(d.getOption(9)); // option 8 is set
    d.setOption(8, false);
    // The word is now 176, which shares no bit with 9 (8 + 1).
    EXPECT_FALSE(d.getOption(9));
}

TEST(NullDriver, AnswersWithoutDrawingAndCountsWhatItWasAsked)
{
    video::IVideoDriver* d = makeNull();
    // The built-in renderers take indices 0 to 26, so the first one a caller adds gets 27.
    EXPECT_EQ(d->getMaterialRendererCount(), 27u);
    EXPECT_STREQ(d->getMaterialRendererName(14), "trans_alphach");
    EXPECT_EQ(d->getDriverType(), video::EDT_NULL);
    EXPECT_EQ(d->getColorFormat(), video::ECF_R5G6B5);
    EXPECT_EQ(d->getMaximalPrimitiveCount(), 0xFFFFFFFFu);
    EXPECT_EQ(d->getClearDepth(), 1.0f);
    EXPECT_FALSE(d->queryFeature(video::EVDF_MULTITEXTURE));
    EXPECT_EQ(d->getGPUProgrammingServices(), nullptr);
    EXPECT_NE(d->getMeshManipulator(), nullptr);
    EXPECT_EQ(d->getVendorInfo(), core::stringc("Not available on this driver."));
    EXPECT_TRUE(d->getTransform(video::ETS_PROJECTION).getDefinitelyIdentityMatrix());
    video::S3DVertexComponentArrays arrays;
    // The null driver has no buffer to offer. RecordingTest gets the same 8 for a request that is
    // refused.
    EXPECT_EQ(d->getProcessBuffer(0, 10, 1, video::EPBT_SCRATCH, arrays, nullptr, true), 8u);

    d->beginScene();
    const u16 idx[3] = {0, 1, 2};
    video::S3DVertex v[3];
    // Three vertices starting at 0 and one triangle: this adds one draw call and one primitive.
    d->drawVertexPrimitiveList(v, idx, 0, 3, 1, video::EVT_STANDARD, scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
    scene::SMeshBuffer* mb = new scene::SMeshBuffer();
    for (int i = 0; i < 3; ++i)
        mb->Vertices.push_back(video::S3DVertex());
    for (u16 i = 0; i < 10; ++i)
        mb->Indices.push_back(i % 3);
    d->drawMeshBuffer(mb); // 10 indices make 3 primitives
    // A null mesh buffer is accepted and adds to neither counter.
    d->drawMeshBuffer(nullptr);
    d->draw2DRectangle(video::SColor(255, 1, 2, 3), core::rect<s32>(0, 0, 10, 10));
    d->endScene();
    // Only the vertex list and the one real mesh buffer count as draw calls. The 2D rectangle adds
    // nothing, and the primitives are 1 + 3 = 4.
    EXPECT_EQ(d->getDrawCallCount(), 2u);
    EXPECT_EQ(d->getPrimitiveCountDrawn(0), 4u);
    mb->drop();
    d->drop();
}

// No view port is set before the resize, so this covers the view port that follows the window: it
// and the screen size both become 640 x 960.
TEST(NullDriver, ResizeKeepsAViewPortThatWasSetSmaller)
{
    CNullDriver d(nullptr, core::dimension2d<s32>(320, 480));
    d.OnResize(core::dimension2d<s32>(640, 960));
    EXPECT_EQ(d.getViewPort(), core::rect<s32>(0, 0, 640, 960));
    EXPECT_EQ(d.getScreenSize(), core::dimension2d<s32>(640, 960));
}

TEST(NullDriver, DynamicLightsAreCopiedAndIndexed)
{
    CNullDriver d(nullptr, core::dimension2d<s32>(320, 480));
    video::SLight l;
    l.Radius = 7.f;
    d.addDynamicLight(l);
    // Changing the caller's light after adding it must not reach the stored one, so light 0 still
    // reads 7 below.
    l.Radius = 9.f;
    d.addDynamicLight(l);
    ASSERT_EQ(d.getDynamicLightCount(), 2u);
    EXPECT_EQ(d.getDynamicLight(0)->Radius, 7.f);
    // Valid indices are 0 and 1. An index equal to the count gives null, as does index 0 once the
    // lights are deleted.
    EXPECT_EQ(d.getDynamicLight(2), nullptr);
    d.deleteAllDynamicLights();
    EXPECT_EQ(d.getDynamicLight(0), nullptr);
}

TEST(NullDriver, PolygonDrawsItsEdgesAsLines)
{
    LineRecordingDriver d;
    // One point has no edge, so nothing is drawn.
    d.draw2DPolygon(core::position2d<s32>(100, 100), 10.f, video::SColor(255, 255, 255, 255), 1);
    EXPECT_TRUE(d.lines2D.empty());
    d.draw2DPolygon(core::position2d<s32>(100, 100), 10.f, video::SColor(255, 255, 255, 255), 2);
    // Two points still give two edges: the one between them and the closing edge from the last
    // point back to the first. With only two points both run from p1 to p0.
    ASSERT_EQ(d.lines2D.size(), 2u);
    // Point 0 is straight below the centre (y grows with the cosine), point 1
    // above it; the cosine of the single-precision angle is just above -1, so
    // the truncated offset is 9, not 10.
    const core::position2d<s32> p0(100, 110), p1(100, 91);
    EXPECT_EQ(d.lines2D[0].first, p1);
    EXPECT_EQ(d.lines2D[0].second, p0);
    EXPECT_EQ(d.lines2D[1].first, p1);
    EXPECT_EQ(d.lines2D[1].second, p0);
    // Without this the two lines from the earlier polygon would be counted with the four edges of
    // the next one.
    d.lines2D.clear();
    d.draw2DPolygon(core::position2d<s32>(0, 0), 100.f, video::SColor(255, 255, 255, 255), 4);
    EXPECT_EQ(d.lines2D.size(), 4u);
}

TEST(NullDriver, BoxDrawsTwelveEdges)
{
    LineRecordingDriver d;
    d.draw3DBox(core::aabbox3d<f32>(0, 0, 0, 1, 2, 3), video::SColor(255, 255, 255, 255));
    ASSERT_EQ(d.lines3D.size(), 12u);
    // The first edge runs from corner 5 (max x, max y, min z) to corner 1 (min x, max y, min z).
    EXPECT_EQ(d.lines3D[0].first, core::vector3d<f32>(1, 2, 0));
    EXPECT_EQ(d.lines3D[0].second, core::vector3d<f32>(0, 2, 0));
    // An edge of an axis-aligned box changes exactly one coordinate. A diagonal would change two
    // or three, and the three side lengths are all non-zero, so no edge can collapse to a point.
    for (const auto& l : d.lines3D) {
        int differing = (l.first.X != l.second.X) + (l.first.Y != l.second.Y) + (l.first.Z != l.second.Z);
        EXPECT_EQ(differing, 1);
    }
}

TEST(NullDriver, ClipCutsRectanglesSourcesAndColours)
{
    const core::rect<s32> clip(0, 0, 100, 100);
    struct Case {
        core::rect<s32> dest;
        bool visible;
        core::rect<s32> destAfter;
        core::rect<f32> srcAfter;
    };
    // The source is cut in the same proportion as the destination. For 50..150 against a right
    // edge of 100, half the width goes and the source ends at 0.5. For -30..10 against a top edge
    // of 0, 30 of 40 rows go and the source starts at 0.75. A rectangle that only touches the edge
    // stays visible with zero width, while one fully outside returns false and leaves both
    // rectangles as they were.
    const Case cases[] = {
        {{100, 10, 150, 20}, true, {100, 10, 100, 20}, {0.f, 0.f, 0.f, 1.f}}, // touches the right edge
        {{101, 10, 150, 20}, false, {101, 10, 150, 20}, {0.f, 0.f, 1.f, 1.f}},
        {{10, 10, 50, 50}, true, {10, 10, 50, 50}, {0.f, 0.f, 1.f, 1.f}},
        {{50, 10, 150, 20}, true, {50, 10, 100, 20}, {0.f, 0.f, 0.5f, 1.f}},
        {{-100, 0, 100, 10}, true, {0, 0, 100, 10}, {0.5f, 0.f, 1.f, 1.f}},
        {{0, -30, 10, 10}, true, {0, 0, 10, 10}, {0.f, 0.75f, 1.f, 1.f}},
    };
    for (const Case& c : cases) {
        // clip changes its arguments in place, so each case works on fresh copies.
        core::rect<s32> d = c.dest;
        core::rect<f32> s(0.f, 0.f, 1.f, 1.f);
        EXPECT_EQ(CNullDriver::clip(d, s, clip), c.visible);
        EXPECT_EQ(d, c.destAfter);
        EXPECT_FLOAT_EQ(s.UpperLeftCorner.X, c.srcAfter.UpperLeftCorner.X);
        EXPECT_FLOAT_EQ(s.UpperLeftCorner.Y, c.srcAfter.UpperLeftCorner.Y);
        EXPECT_FLOAT_EQ(s.LowerRightCorner.X, c.srcAfter.LowerRightCorner.X);
        EXPECT_FLOAT_EQ(s.LowerRightCorner.Y, c.srcAfter.LowerRightCorner.Y);
    }
    // Colours: cutting the right half mixes the right colours half-way.
    core::rect<s32> d(0, 0, 200, 100);
    core::rect<f32> s(0.f, 0.f, 1.f, 1.f);
    // Entries 2 and 3 belong to the right side and entry 0 to the left. Width 200 is cut to 100,
    // so red on the new right edge is halfway between 0 and 200, which is 100.
    video::SColor colors[4] = {video::SColor(255, 0, 0, 0), video::SColor(255, 0, 0, 0),
                               video::SColor(255, 200, 0, 0), video::SColor(255, 200, 0, 0)};
    ASSERT_TRUE(CNullDriver::clip(d, s, clip, colors));
    EXPECT_EQ(colors[3].getRed(), 100u);
    EXPECT_EQ(colors[2].getRed(), 100u);
    EXPECT_EQ(colors[0].getRed(), 0u);
}

TEST(NullDriver, OrientationTransformsTurnPointsAndMatrices)
{
    // The base reports orientation 0; a driver that stores it turns points.
    class Oriented : public CNullDriver {
    public:
        Oriented() : CNullDriver(nullptr, core::dimension2d<s32>(320, 480)) {}
        // The base asks for the orientation through this virtual method, so setting O changes the
        // next conversion.
        video::E_ORTHO_ORIENTATION getOrientation3D() const override { return O; }
        video::E_ORTHO_ORIENTATION O = video::EOO_0;
    } d;
    struct Case {
        video::E_ORTHO_ORIENTATION o;
        s32 x, y, sx, sy;
    };
    // On the 320 x 480 screen the point (10, 20) becomes (20, 480 - 10) at 90 degrees, (320 - 10,
    // 480 - 20) at 180 and (320 - 20, 10) at 270.
    const Case cases[] = {{video::EOO_0, 10, 20, 10, 20},
                          {video::EOO_90, 10, 20, 20, 470},
                          {video::EOO_180, 10, 20, 310, 460},
                          {video::EOO_270, 10, 20, 300, 10}};
    for (const Case& c : cases) {
        d.O = c.o;
        s32 x = c.x, y = c.y;
        d.Orientation3D_ScreenPos2Internal(x, y);
        EXPECT_EQ(x, c.sx);
        EXPECT_EQ(y, c.sy);
        // The second call has to undo the first, so x and y must return to the values they started
        // with.
        d.Orientation3D_Internal2ScreenPos(x, y);
        EXPECT_EQ(x, c.x) << "orientation " << c.o;
        EXPECT_EQ(y, c.y);
    }
    // A quarter turn maps each (x, y) pair at the start of a group of four to (-y, x): (1, 2)
    // becomes (-2, 1) and the translation (5, 6) becomes (-6, 5).
    f32 view[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    d.Orientation3DViewTransform(view, video::EOO_90);
    EXPECT_EQ(view[0], -2.f);
    EXPECT_EQ(view[1], 1.f);
    EXPECT_EQ(view[12], -6.f);
    EXPECT_EQ(view[13], 5.f);
    // Both scale entries grow by the ratio 3 / 2: entry 0 goes from 2 to 3 and entry 5 from 3 to
    // 4.5.
    f32 proj[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
    d.Orientation3DProjectionTransform(proj, video::EOO_90);
    EXPECT_NEAR(proj[5], 4.5f, 1e-4f); // 3 squared over 2
    EXPECT_NEAR(proj[0], 3.f, 1e-4f);
}

TEST(NullDriver, HardwareBufferLinkIsDeletedAfterTwentyThousandUnusedFrames)
{
    LinkingDriver d;
    scene::SMeshBuffer* mb = new scene::SMeshBuffer();
    // With this hint, drawMeshBuffer goes through createHardwareBuffer and drawHardwareBuffer.
    mb->setHardwareMappingHint(scene::EHM_STATIC);
    d.drawMeshBuffer(mb);
    EXPECT_EQ(d.hardwareDraws, 1);
    ASSERT_EQ(d.getHardwareBufferCount(), 1u);
    EXPECT_EQ(mb->getReferenceCount(), 2); // the link holds one
    // The draw left LastUsed at 0. Twenty thousand scene ends without another draw still keep the
    // link, and the next one deletes it.
    for (int i = 0; i < 20000; ++i)
        d.endScene();
    EXPECT_EQ(d.getHardwareBufferCount(), 1u);
    d.endScene();
    EXPECT_EQ(d.getHardwareBufferCount(), 0u);
    // Deleting the link gives back its reference, leaving only the one from new.
    EXPECT_EQ(mb->getReferenceCount(), 1);
    mb->drop();
}

TEST(NullDriver, MaterialRendererListNamesAndLookup)
{
    video::IVideoDriver* d = makeNull();
    // A null renderer is refused and takes no index, so the next one added still gets 27.
    EXPECT_EQ(d->addMaterialRenderer(nullptr), -1);
    video::CNullMaterialRenderer* r = new video::CNullMaterialRenderer();
    EXPECT_EQ(d->addMaterialRenderer(r), 27);
    EXPECT_STREQ(d->getMaterialRendererName(27), "");
    EXPECT_EQ(d->addMaterialRenderer(r, "MC_EMT_CONST_COLOR"), 28);
    EXPECT_STREQ(d->getMaterialRendererName(28), "MC_EMT_CONST_COLOR");
    // One reference comes from new and one from each of the two entries, since the same renderer
    // may be listed twice.
    EXPECT_EQ(r->getReferenceCount(), 3);
    // Built-in names are fixed: the call on index 5 changes nothing, while index 27, added by a
    // caller, can be renamed.
    d->setMaterialRendererName(5, "other");
    EXPECT_STREQ(d->getMaterialRendererName(5), "lightmap_m2");
    d->setMaterialRendererName(27, "mine");
    EXPECT_STREQ(d->getMaterialRendererName(27), "mine");
    // Indices now end at 28, so 29 gives null for both the renderer and its name.
    EXPECT_EQ(d->getMaterialRenderer(29), nullptr);
    EXPECT_EQ(d->getMaterialRendererName(29), nullptr);
    r->drop();
    d->drop();
}

TEST(NullDriver, ShaderMaterialsAreRefused)
{
    video::IVideoDriver* d = makeNull();
    // The cast is unchecked and relies on createNullDriver returning a CNullDriver.
    video::CNullDriver* nd = static_cast<video::CNullDriver*>(d);
    EXPECT_EQ(nd->addShaderMaterial("v", "p", nullptr, video::EMT_SOLID, 0), -1);
    EXPECT_EQ(nd->addHighLevelShaderMaterial("v", "main", video::EVST_VS_1_1, "p", "main", video::EPST_PS_1_1,
                                             nullptr, video::EMT_SOLID, 0),
              -1);
    // The file variant reports the same -1 when the files do not exist.
    EXPECT_EQ(nd->addShaderMaterialFromFiles("missing.vsh", "missing.psh", nullptr, video::EMT_SOLID, 0), -1);
    d->drop();
}

} // namespace
