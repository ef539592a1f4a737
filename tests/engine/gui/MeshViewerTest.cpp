/*
 * Checks what a mesh viewer paints: a frame one pixel wide and, once it has a mesh with frames,
 * the animation frame that the clock selects. The driver used here records primitive lists along
 * with the 2D calls, and the fixture builds a new environment around it before a viewer exists.
 * The tests then set the time, draw and compare vertex pointers to tell the animation frames
 * apart.
 */
#include <gtest/gtest.h>

#include "CMeshBuffer.h"
#include "IGUIMeshViewer.h"
#include "IGUISkin.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

/// Records the mesh drawing the viewer does besides its 2D frame.
class MeshDriver : public RecordingDriver {
public:
    void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
                                 u32 primitiveCount, video::E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
                                 video::E_INDEX_TYPE iType, video::IDriverBinding** binding) override
    {
        // The viewport is copied at the moment of the call, because the viewer puts the old one
        // back before draw returns.
        Primitives.push_back({vertices, primitiveCount, pType, ViewPort});
    }
    void setViewPort(const recti& area) override { ViewPort = area; }
    const recti& getViewPort() const override { return ViewPort; }
    recti ViewPort;
    struct Draw {
        // Serves only to identify the buffer, and is meaningful as long as the mesh lives.
        const void* vertices;
        u32 primitives;
        scene::E_PRIMITIVE_TYPE type;
        recti viewPort;
    };
    std::vector<Draw> Primitives;
};

class MeshViewer : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // An environment is given its driver when it is built, so the kit's pair is released,
        // environment first, and the new pair takes its place in the inherited members.
        env->drop();
        driver->drop();
        meshDriver = new MeshDriver();
        driver = meshDriver;
        env = new CGUIEnvironment(nullptr, driver, nullptr);
    }

    /// A mesh of `frames` frames, each one buffer of `indices` indices.
    scene::SAnimatedMesh* mesh(u32 frames, u32 indices)
    {
        scene::SAnimatedMesh* m = new scene::SAnimatedMesh();
        for (u32 f = 0; f < frames; ++f) {
            scene::SMesh* frame = new scene::SMesh();
            scene::SMeshBuffer* b = new scene::SMeshBuffer();
            for (u32 v = 0; v < 3; ++v)
                b->Vertices.push_back(video::S3DVertex());
            // The indices run 0, 1, 2, 0 and so on over the three vertices. A count that is no
            // multiple of 3 leaves an incomplete triangle at the end.
            for (u32 i = 0; i < indices; ++i)
                b->Indices.push_back((u16)(i % 3));
            frame->addMeshBuffer(b);
            // The frame holds its own reference to the buffer, as the mesh does to the frame. The
            // caller owns the one reference to the returned mesh and has to drop it.
            b->drop();
            m->addMesh(frame);
            frame->drop();
        }
        return m;
    }

    // The same object as driver, typed so that tests can reach Primitives.
    MeshDriver* meshDriver = nullptr;
};

TEST_F(MeshViewer, WithoutAMeshOnlyTheFrame)
{
    IGUIMeshViewer* v = env->addMeshViewer(recti(10, 20, 110, 90), nullptr, -1, L"kept");
    EXPECT_EQ(std::wstring(v->getText()), L"kept");
    IGUISkin* skin = env->getSkin();
    const recti c(10, 20, 110, 90);
    // Shadow lines at the top and left and highlight lines at the right and bottom make the frame
    // look sunken. Their order counts, since the recorded lists are compared in sequence.
    const auto frame = calls([&] {
        skin->draw2DRectangle(v, skin->getColor(EGDC_3D_SHADOW), recti(10, 20, 110, 21), &c);
        skin->draw2DRectangle(v, skin->getColor(EGDC_3D_SHADOW), recti(10, 20, 11, 90), &c);
        skin->draw2DRectangle(v, skin->getColor(EGDC_3D_HIGH_LIGHT), recti(109, 20, 110, 90), &c);
        skin->draw2DRectangle(v, skin->getColor(EGDC_3D_HIGH_LIGHT), recti(10, 89, 110, 90), &c);
    });
    EXPECT_EQ(drawn(v), frame);
    EXPECT_TRUE(meshDriver->Primitives.empty());
}

TEST_F(MeshViewer, PlaysOneFrameEveryTwentyMilliseconds)
{
    IGUIMeshViewer* v = env->addMeshViewer(recti(10, 20, 110, 90));
    scene::SAnimatedMesh* m = mesh(10, 7);
    v->setMesh(m);
    v->setMesh(m);
    EXPECT_EQ(m->getReferenceCount(), 2) << "setting the same mesh again keeps one reference";

    const recti before(0, 0, 480, 320);
    // A viewport unlike the viewer's own, so that a missing restore would show.
    driver->setViewPort(before);
    // The frame is t / 20 modulo the 10 frames: 199 gives 9, 200 wraps to 0, and 10045 / 20 = 502
    // gives 2.
    const struct {
        u32 t;
        u32 frame;
    } cases[] = {{0, 0}, {19, 0}, {20, 1}, {39, 1}, {199, 9}, {200, 0}, {10045, 2}};
    for (const auto& c : cases) {
        os::Timer::setTime(c.t);
        meshDriver->Primitives.clear();
        v->draw();
        ASSERT_EQ(meshDriver->Primitives.size(), 1u) << c.t;
        const MeshDriver::Draw& d = meshDriver->Primitives[0];
        EXPECT_EQ(d.vertices, m->getMesh((s32)c.frame)->getMeshBuffer(0)->getVertices()) << c.t;
        EXPECT_EQ(d.primitives, 2u) << "7 indices make 2 triangles";
        EXPECT_EQ(d.type, scene::EPT_TRIANGLES);
        // The mesh is drawn inside the frame, one pixel in from each side.
        EXPECT_EQ(d.viewPort, recti(11, 21, 109, 89));
        EXPECT_EQ(driver->getViewPort(), before) << "restored";
    }

    v->setMesh(nullptr);
    EXPECT_EQ(m->getReferenceCount(), 1);
    scene::SAnimatedMesh* empty = new scene::SAnimatedMesh();
    v->setMesh(empty);
    meshDriver->Primitives.clear();
    v->draw();
    EXPECT_TRUE(meshDriver->Primitives.empty()) << "a mesh without frames draws nothing";
    empty->drop();
    m->drop();
}

} // namespace
