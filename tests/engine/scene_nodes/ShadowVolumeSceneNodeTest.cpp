// Shadow volumes of one triangle: which faces are kept, how much of the
// volume fits, which lights cast, and how the volumes are reused and drawn.

#include "NodeTestSupport.h"

#include "CShadowVolumeSceneNode.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;
using namespace nodetest;

namespace {

struct ShadowFixture
{
    /// A triangle in the plane y = 0 whose normal (as the volume computes
    /// it) points up, or down when flipped.
    explicit ShadowFixture(bool zfail, bool flipped = false)
    {
        Driver = new StencilDriver();
        Smgr = new CSceneManager(Driver, 0, 0, 0, 0);
        Owner = new scenetest::BoxNode();
        Smgr->getRootSceneNode()->addChild(Owner);
        Owner->drop();
        Mesh = new SMesh();
        CMeshBuffer<video::S3DVertex>* mb = triangleBuffer();
        if (flipped) {
            mb->Indices[1] = 2;
            mb->Indices[2] = 1;
        }
        Mesh->addMeshBuffer(mb);
        mb->drop();
        Shadow = new CShadowVolumeSceneNode(Mesh, Owner, Smgr, -1, zfail, 10.f);
        Shadow->drop();
    }
    ~ShadowFixture()
    {
        Mesh->drop();
        Smgr->drop();
        Driver->drop();
    }
    void light(const core::vector3d<f32>& at, f32 radius = 100.f, bool casts = true)
    {
        video::SLight l;
        l.Position = at;
        l.Radius = radius;
        l.CastShadows = casts;
        Driver->Lights.push_back(l);
    }

    StencilDriver* Driver;
    ISceneManager* Smgr;
    scenetest::BoxNode* Owner;
    SMesh* Mesh;
    CShadowVolumeSceneNode* Shadow;
};

TEST(ShadowVolumeSceneNodeTest, KeptFacesGetWholeVolumes)
{
    struct Case {
        const char* what;
        bool zfail;
        f32 lightY;
        s32 vertices;
    };
    // A kept face gives 3 side quads (18 vertices) and, with z-fail, 6 cap
    // vertices; all of them fit.
    const Case cases[] = {
        {"facing away", false, 5.f, 0},
        {"facing away, z-fail", true, 5.f, 0},
        {"facing the light", false, -5.f, 18},
        {"facing the light, z-fail", true, -5.f, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShadowFixture f(c.zfail);
        f.light(core::vector3d<f32>(0.25f, c.lightY, 0.25f));
        f.Shadow->updateShadowVolumes();
        ASSERT_EQ(f.Shadow->getShadowVolumesUsed(), 1);
        EXPECT_EQ(f.Shadow->getShadowVolume(0).count, c.vertices);
    }
}

TEST(ShadowVolumeSceneNodeTest, SideQuadsExtrudeAwayFromTheLight)
{
    ShadowFixture f(false);
    f.light(core::vector3d<f32>(0, -1, 0));
    f.Shadow->updateShadowVolumes();
    const CShadowVolumeSceneNode::SShadowVolume& v = f.Shadow->getShadowVolume(0);
    ASSERT_EQ(v.count, 18);
    // First quad: a, b, a - E with E = light * infinity = (0, -10, 0).
    EXPECT_EQ(v.vertices[0], core::vector3d<f32>(0, 0, 0));
    EXPECT_EQ(v.vertices[1], core::vector3d<f32>(1, 0, 0));
    EXPECT_EQ(v.vertices[2], core::vector3d<f32>(0, 10, 0));

    // A light at the mesh origin keeps a face that points down (the facing
    // test uses a tiny stand-in direction) but extrudes by nothing.
    ShadowFixture o(false, true);
    o.light(core::vector3d<f32>(0, 0, 0));
    o.Shadow->updateShadowVolumes();
    const CShadowVolumeSceneNode::SShadowVolume& w = o.Shadow->getShadowVolume(0);
    ASSERT_EQ(w.count, 18);
    EXPECT_EQ(w.vertices[2], w.vertices[0]);
}

TEST(ShadowVolumeSceneNodeTest, OnlyNearShadowCastingLightsBuildVolumes)
{
    struct Case {
        const char* what;
        f32 distance;
        bool casts;
        s32 used;
    };
    const Case cases[] = {
        {"at twice the radius", 20.f, true, 1},
        {"just beyond", 20.01f, true, 0},
        {"not casting", 1.f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShadowFixture f(true);
        f.light(core::vector3d<f32>(0, -c.distance, 0), 10.f, c.casts);
        f.Shadow->updateShadowVolumes();
        EXPECT_EQ(f.Shadow->getShadowVolumesUsed(), c.used);
    }
}

TEST(ShadowVolumeSceneNodeTest, VolumesAreReusedAndDrawnInTheShadowPass)
{
    ShadowFixture f(true);
    f.Owner->setPosition(core::vector3d<f32>(0, 3, 0));
    f.Owner->updateAbsolutePosition(false);
    f.light(core::vector3d<f32>(0, 1, 0));
    f.light(core::vector3d<f32>(0, -1, 0));
    f.Shadow->updateShadowVolumes();
    ASSERT_EQ(f.Shadow->getShadowVolumesUsed(), 2);
    // Both lights lie below the triangle once moved into the owner's space.
    EXPECT_EQ(f.Shadow->getShadowVolume(0).count, 24);
    const core::vector3d<f32>* first = f.Shadow->getShadowVolume(0).vertices;
    f.Shadow->updateShadowVolumes();
    EXPECT_EQ(f.Shadow->getShadowVolume(0).vertices, first);

    f.Smgr->drawAll();
    ASSERT_EQ(f.Driver->VolumeCounts.size(), 2u);
    EXPECT_EQ(f.Driver->VolumeCounts[0], 24);
    EXPECT_TRUE(f.Driver->ZFail);

    // Without a mesh nothing is built.
    f.Shadow->setShadowMesh(0);
    f.Shadow->updateShadowVolumes();
    EXPECT_EQ(f.Shadow->getShadowVolumesUsed(), 0);
}

} // namespace
