// Sky box and sky dome: faces and their textures, the camera-centred world
// transform, the orthographic face choice and the dome's grid.

#include "NodeTestSupport.h"

#include "CSkyBoxSceneNode.h"
#include "CSkyDomeSceneNode.h"
#include "ICameraSceneNode.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zoz;
using namespace zoz::scene;
using namespace nodetest;

namespace {

// Owns one creation reference on each of the six textures and gives it back in its destructor,
// which runs before the base scene is torn down. The tests take the newest camera to be the active
// one, so camera() must run before drawAll().
struct SkyScene : PrimitiveScene
{
    SkyScene()
    {
        // This order is the argument order of addSkyBoxSceneNode, and the tests' expected texture
        // numbers index it. The 8 by 4 size tells width from height in the source rectangle.
        const char* names[6] = {"top", "bottom", "left", "right", "front", "back"};
        for (int i = 0; i < 6; ++i)
            Tex[i] = new scenetest::FakeTexture(names[i], core::dimension2d<s32>(8, 4));
    }
    ~SkyScene()
    {
        for (auto* t : Tex)
            t->drop();
    }
    ICameraSceneNode* camera(const core::vector3d<f32>& at, const core::vector3d<f32>& look, bool ortho = false)
    {
        ICameraSceneNode* cam = Mgr->addCameraSceneNode(0, at, look);
        // The second argument of setProjectionMatrix marks the projection as orthographic, and
        // that flag sends the sky nodes down their other drawing path.
        if (ortho) {
            core::CMatrix4<f32> m;
            m.buildProjectionMatrixOrthoLH(10, 10, 1, 100);
            cam->setProjectionMatrix(m, true);
        }
        cam->updateAbsolutePosition(false);
        return cam;
    }
    scenetest::FakeTexture* Tex[6];
};

TEST(SkyBoxSceneNodeTest, FacesFollowTheCameraAndSkipMissingTextures)
{
    SkyScene s;
    s.camera(core::vector3d<f32>(5, 6, 7), core::vector3d<f32>(5, 6, 100));
    // Five null textures still leave six materials, but a face without a texture issues no draw
    // call.
    ISceneNode* sky = s.Mgr->addSkyBoxSceneNode(s.Tex[0], 0, 0, 0, 0, 0);
    EXPECT_EQ(sky->getType(), ESNT_SKY_BOX);
    EXPECT_EQ(sky->getMaterialCount(), 6u);
    EXPECT_EQ(sky->getAutomaticCulling(), EAC_OFF);
    // The clamp mode is set on the texture object itself, so it can be read back here without
    // going through the node.
    EXPECT_EQ(s.Tex[0]->getWrapS(), video::ETW_CLAMP);
    EXPECT_EQ(s.Tex[0]->getWrapT(), video::ETW_CLAMP);
    s.Smgr->drawAll();
    // Only the face at y = 10 has a texture.
    ASSERT_EQ(s.Driver->Primitives.size(), 1u);
    // A fan of four corners gives two triangles. The corners stay in the box's own space, at y =
    // 10 and not 16, because the camera's position is only in the world matrix.
    const PrimitiveDriver::Primitive& p = s.Driver->Primitives[0];
    EXPECT_EQ(p.type, EPT_TRIANGLE_FAN);
    EXPECT_EQ(p.primitiveCount, 2u);
    const video::S3DVertex* v = static_cast<const video::S3DVertex*>(p.vertices);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i].Pos.Y, 10.f);
    // The normal of the top face points down, towards the viewer inside the box.
    EXPECT_EQ(v[0].Normal, core::vector3d<f32>(0, -1, 0));
    EXPECT_EQ(p.world.getTranslation(), core::vector3d<f32>(5, 6, 7));
    EXPECT_EQ(s.Driver->Materials.back().getTexture(0), s.Tex[0]);
    EXPECT_FALSE(s.Driver->Materials.back().getFlag(video::EMF_ZBUFFER));
}

TEST(SkyBoxSceneNodeTest, EveryFaceShowsItsTexture)
{
    SkyScene s;
    s.camera(core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    ISceneNode* sky = s.Mgr->addSkyBoxSceneNode(s.Tex[0], s.Tex[1], s.Tex[2], s.Tex[3], s.Tex[4], s.Tex[5]);
    s.Smgr->drawAll();
    ASSERT_EQ(s.Driver->Primitives.size(), 6u);
    // Face plane (the coordinate all four corners share) and texture, face by face.
    const struct {
        // 0 is X, 1 is Y and 2 is Z. The first row therefore reads: face 0 lies at z = -10 and
        // shows Tex[4].
        int axis;
        f32 value;
        int texture;
    } faces[6] = {{2, -10, 4}, {0, 10, 2}, {2, 10, 5}, {0, -10, 3}, {1, 10, 0}, {1, -10, 1}};
    for (int f = 0; f < 6; ++f) {
        const video::S3DVertex* v = static_cast<const video::S3DVertex*>(s.Driver->Primitives[f].vertices);
        for (int k = 0; k < 4; ++k) {
            const f32 c[3] = {v[k].Pos.X, v[k].Pos.Y, v[k].Pos.Z};
            EXPECT_EQ(c[faces[f].axis], faces[f].value) << "face " << f;
        }
        // Draw order and material order agree, so one index f serves both the recorded primitive
        // and the node's material.
        EXPECT_EQ(sky->getMaterial(f).getTexture(0), s.Tex[faces[f].texture]) << "face " << f;
    }
}

TEST(SkyBoxSceneNodeTest, OrthographicCameraDrawsOneFaceAsAnImage)
{
    struct Case {
        const char* what;
        core::vector3d<f32> look;
        int texture; // -1: nothing drawn
    };
    // The camera stands at the origin, so each look target is also the view direction. The texture
    // numbers follow from the face table of the test above: face 0 carries Tex[4], face 1 Tex[2],
    // face 2 Tex[5] and face 4 Tex[0].
    const Case cases[] = {
        {"along +y: top", core::vector3d<f32>(0, 1, 0), 0},
        {"along -x: face 2, the back", core::vector3d<f32>(-1, 0, 0), 5},
        {"along +x: face 0, the front", core::vector3d<f32>(1, 0, 0), 4},
        {"along +z: face 1, the left", core::vector3d<f32>(0, 0, 1), 2},
        {"equal components take the x rule", core::vector3d<f32>(1, 1, 1), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene per case gives a new driver record, so the image count starts at zero.
        SkyScene s;
        s.camera(core::vector3d<f32>(0, 0, 0), c.look, true);
        s.Mgr->addSkyBoxSceneNode(s.Tex[0], s.Tex[1], s.Tex[2], s.Tex[3], s.Tex[4], s.Tex[5]);
        s.Smgr->drawAll();
        // Each of the six registrations draws the image.
        ASSERT_EQ(s.Driver->Images.size(), 6u);
        EXPECT_EQ(s.Driver->Images[0].texture, s.Tex[c.texture]);
        // The target is 479 - (-1) = 480 wide and 320 high, shifted one pixel left, while the
        // source covers the whole 8 by 4 texture.
        EXPECT_EQ(s.Driver->Images[0].dest, core::rect<s32>(-1, 0, 479, 320));
        EXPECT_EQ(s.Driver->Images[0].source, core::rect<s32>(0, 0, 8, 4));
        EXPECT_TRUE(s.Driver->Primitives.empty());
    }
}

TEST(SkyBoxSceneNodeTest, CloneWithoutParentBelongsToTheCaller)
{
    SkyScene s;
    CSkyBoxSceneNode* sky = new CSkyBoxSceneNode(s.Tex[0], 0, 0, 0, 0, 0, 7);
    // With no parent, no scene holds the copy, so the reference that clone returns has to be
    // dropped here.
    ISceneNode* copy = sky->clone(0);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getID(), 7);
    // Material 4 belongs to the face at y = 10, which shows the first constructor argument.
    EXPECT_EQ(copy->getMaterial(4).getTexture(0), s.Tex[0]);
    // The original goes first to prove that the copy's materials do not depend on it.
    sky->drop();
    EXPECT_EQ(copy->getMaterial(4).getTexture(0), s.Tex[0]);
    copy->drop();
}

TEST(SkyDomeSceneNodeTest, GridCounts)
{
    struct Case {
        const char* what;
        u32 h, v;
        f64 sphere;
        u32 vertices, indices;
    };
    // Vertices are (h + 1) * (v + 1), so 4 by 2 gives 5 * 3 = 15. The row at the zenith needs one
    // triangle per column and the others two: 4 * 3 + 4 * 6 = 36 indices. 300 by 300 would need
    // 301 * 301 = 90601 vertices, more than 16-bit indices reach, and leaves the buffer empty.
    const Case cases[] = {
        {"4 by 2", 4, 2, 1.0, 15, 36},
        {"no rows", 4, 0, 1.0, 5, 0},
        {"no columns", 0, 3, 1.0, 4, 0},
        {"past the 16-bit limit", 300, 300, 1.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSkyDomeSceneNode* dome = new CSkyDomeSceneNode(0, c.h, c.v, 1.0, c.sphere, -1);
        EXPECT_EQ(dome->getMeshBuffer()->getVertexCount(), c.vertices);
        EXPECT_EQ(dome->getMeshBuffer()->getIndexCount(), c.indices);
        EXPECT_EQ(dome->getBoundingBox(), core::aabbox3d<f32>(0, 0, 0, 0, 0, 0));
        dome->drop();
    }

    CSkyDomeSceneNode* dome = new CSkyDomeSceneNode(0, 4, 2, 0.5, 1.0, -1);
    // Vertices run down one column at a time, three to a column here. The first triangle joins the
    // zenith (0) to row 1 of column 0 (1) and row 1 of column 1 (4).
    const u16* idx = static_cast<const u16*>(dome->getMeshBuffer()->getIndices());
    EXPECT_EQ(idx[0], 4);
    EXPECT_EQ(idx[1], 1);
    EXPECT_EQ(idx[2], 0);
    const video::S3DVertex* v = static_cast<const video::S3DVertex*>(dome->getMeshBuffer()->getVertices());
    // Vertex (0, 0) is the zenith; (1, 2) lies on the horizon a quarter turn round.
    EXPECT_NEAR(v[0].Pos.Y, 1050.f, 1e-3f);
    // Vertex 5 is column 1, row 2: 1 * 3 + 2. Its texture X is 1/4 of the way round; its Y is 0.5
    // because the dome was built to use only half of the texture's height.
    EXPECT_NEAR(v[5].Pos.X, 1000.f, 1e-2f);
    EXPECT_NEAR(v[5].Pos.Y, 50.f, 1e-2f);
    EXPECT_NEAR(v[5].TCoords.X, 0.25f, 1e-6f);
    EXPECT_NEAR(v[5].TCoords.Y, 0.5f, 1e-6f);
    dome->drop();
}

TEST(SkyDomeSceneNodeTest, SpherePercentage)
{
    struct Case {
        f64 sphere;
        f32 lowestY;
    };
    // The last row's height: zenith when the share is 0, the horizon for a
    // half (or minus a half), the nadir for the whole sphere and beyond.
    const Case cases[] = {{0.0, 1050.f}, {1.0, 50.f}, {-1.0, 50.f}, {2.0, -950.f}, {5.0, -950.f}};
    // The heights follow 50 + 1000 * cos(share * 90 degrees). A share of 5 would come back to 50
    // if it were not limited to 2, so that case proves the limit.
    for (const Case& c : cases) {
        CSkyDomeSceneNode* dome = new CSkyDomeSceneNode(0, 4, 4, 1.0, c.sphere, -1);
        const video::S3DVertex* v = static_cast<const video::S3DVertex*>(dome->getMeshBuffer()->getVertices());
        // With four rows, vertex 4 is the last one of the first column.
        EXPECT_NEAR(v[4].Pos.Y, c.lowestY, 1e-2f) << c.sphere;
        dome->drop();
    }
}

TEST(SkyDomeSceneNodeTest, DrawsAroundAPerspectiveCameraOnly)
{
    SkyScene s;
    s.camera(core::vector3d<f32>(1, 2, 3), core::vector3d<f32>(0, 0, 100));
    s.Mgr->addSkyDomeSceneNode(s.Tex[0], 4, 2, 1.0, 1.0);
    s.Smgr->drawAll();
    ASSERT_EQ(s.Driver->DrawnBuffers.size(), 1u);
    EXPECT_EQ(s.Driver->WorldTransforms.back().getTranslation(), core::vector3d<f32>(1, 2, 3));

    // The second scene has its own driver, so an empty list here cannot be confused with the draw
    // recorded above.
    SkyScene o;
    o.camera(core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 1), true);
    o.Mgr->addSkyDomeSceneNode(o.Tex[0], 4, 2, 1.0, 1.0);
    o.Smgr->drawAll();
    EXPECT_TRUE(o.Driver->DrawnBuffers.empty());
}

} // namespace
