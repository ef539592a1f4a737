/*
 * Checks how a light scene node derives its data, registers with the driver, draws its debug
 * shape, reads attributes and clones itself. Tests that need a scene go through SceneFixture,
 * whose driver records the lights, boxes, lines and materials of a frame for the expectations to
 * compare; the others build CLightSceneNode directly and release it with drop(). Writing through
 * getLightData() changes the stored values at once, but culling, box and direction follow at
 * registration. So the order is edit, then register or drawAll(), then check.
 */
#include "SceneTestSupport.h"

#include "CAttributes.h"
#include "CLightSceneNode.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;

TEST(LightSceneNode, NewPointLightHasSquaredRadiusBoxAndDerivedSpecular)
{
    // The box half-extent is the squared radius halved: 100 * 100 * 0.5 = 5000 on each axis.
    // Specular is the diffuse colour blended 30 percent toward white, so red stays 1 * 0.7 + 0.3 =
    // 1 while green and blue become 0 * 0.7 + 0.3 = 0.3.
    CLightSceneNode* light = new CLightSceneNode(-1, core::vector3d<f32>(1, 2, 3), video::SColorf(1, 0, 0, 1), 100.f);
    const video::SLight& l = light->getLightData();
    EXPECT_FLOAT_EQ(l.SpecularColor.r, 1.f);
    EXPECT_FLOAT_EQ(l.SpecularColor.g, 0.3f);
    EXPECT_FLOAT_EQ(l.SpecularColor.b, 0.3f);
    EXPECT_FLOAT_EQ(l.SpecularColor.a, 1.f);
    EXPECT_EQ(light->getBoundingBox().MaxEdge, core::vector3d<f32>(5000, 5000, 5000));
    EXPECT_EQ(light->getBoundingBox().MinEdge, core::vector3d<f32>(-5000, -5000, -5000));
    EXPECT_EQ(light->getAutomaticCulling(), EAC_BOX);
    EXPECT_EQ(l.Position, core::vector3d<f32>(1, 2, 3));
    light->drop();
}

TEST(LightSceneNode, TypeChangesTakeEffectAtTheNextRegistration)
{
    scenetest::SceneFixture f;
    ILightSceneNode* light = f.Mgr->addLightSceneNode(0, core::vector3d<f32>(0, 0, 0), video::SColorf(1, 1, 1), 10.f);
    // A quarter turn around Y moves the third axis away from Z, so a direction left at an
    // unrotated Z axis would fail the comparison below.
    light->setRotation(core::quaternion(0.f, 0.70710677f, 0.f, 0.70710677f));
    // The absolute matrix must be current before registration, because the light direction is
    // taken from it.
    light->updateAbsolutePosition(false);
    light->getLightData().Type = video::ELT_DIRECTIONAL;
    // The type was written straight into the light data, so the node has not yet reacted and still
    // culls by box.
    EXPECT_EQ(light->getAutomaticCulling(), EAC_BOX);
    light->OnRegisterSceneNode();
    EXPECT_EQ(light->getAutomaticCulling(), EAC_OFF);
    EXPECT_EQ(light->getBoundingBox().MaxEdge, core::vector3d<f32>(0, 0, 0));
    // The direction is the node's third axis.
    const core::vector3d<f32> d = light->getLightData().Direction;
    const core::CMatrix4<f32>& m = light->getAbsoluteTransformation();
    EXPECT_NEAR(d.X, m[8], 1e-5f);
    EXPECT_NEAR(d.Y, m[9], 1e-5f);
    EXPECT_NEAR(d.Z, m[10], 1e-5f);
    EXPECT_NEAR(d.getLength(), 1.f, 1e-5f);
}

TEST(LightSceneNode, InvisibleLightRefreshesButDoesNotRegister)
{
    scenetest::SceneFixture f;
    ILightSceneNode* light = f.Mgr->addLightSceneNode(0, core::vector3d<f32>(0, 0, 0), video::SColorf(1, 1, 1), 10.f);
    light->setVisible(false);
    light->setPosition(core::vector3d<f32>(4, 0, 0));
    // Position in the light data comes from the absolute transformation, so the move has to be
    // propagated before the frame.
    light->updateAbsolutePosition(false);
    f.Mgr->drawAll();
    EXPECT_TRUE(f.Driver->Lights.empty());
    EXPECT_EQ(light->getLightData().Position, core::vector3d<f32>(4, 0, 0));
    // The same light now registers, which shows that visibility alone kept it out of the first
    // frame.
    light->setVisible(true);
    f.Mgr->drawAll();
    ASSERT_EQ(f.Driver->Lights.size(), 1u);
    EXPECT_EQ(f.Driver->Lights[0].Position, core::vector3d<f32>(4, 0, 0));
}

TEST(LightSceneNode, DebugShapeFollowsTheLightType)
{
    struct Case { video::E_LIGHT_TYPE type; size_t boxes; size_t lines; };
    const Case cases[] = {{video::ELT_POINT, 1, 0}, {video::ELT_SPOT, 1, 0},
                          {video::ELT_DIRECTIONAL, 0, 2}, {video::ELT_AMBIENT, 0, 0}};
    for (const Case& c : cases) {
        // A fresh fixture for each case starts the recorded counts at zero, so shapes from one
        // light type cannot leak into the next.
        scenetest::SceneFixture f;
        ILightSceneNode* light = f.Mgr->addLightSceneNode(0, core::vector3d<f32>(0, 0, 0), video::SColorf(1, 0.5f, 0, 1), 10.f);
        light->getLightData().Type = c.type;
        light->setDebugDataVisible(EDS_BBOX);
        f.Mgr->drawAll();
        EXPECT_EQ(f.Driver->Boxes.size(), c.boxes) << c.type;
        EXPECT_EQ(f.Driver->Lines.size(), c.lines) << c.type;
        EXPECT_EQ(f.Driver->Lights.size(), 1u) << c.type;
        if (c.boxes) {
            // The box takes the diffuse colour, with the fraction cut off: 0.5 * 255 = 127.5
            // becomes 127. The guard is needed because BoxColors has no entry for types that draw
            // no box.
            EXPECT_EQ(f.Driver->BoxColors[0].color, video::SColor(255, 255, 127, 0).color);
        }
        ASSERT_FALSE(f.Driver->Materials.empty());
        // This holds for the ambient case too: a material is set although no shape follows.
        EXPECT_FALSE(f.Driver->Materials.back().getFlag(video::EMF_LIGHTING));
    }
}

TEST(LightSceneNode, AttributesKeepOptionalMembersWhenMissing)
{
    CLightSceneNode* light = new CLightSceneNode(-1, core::vector3d<f32>(0, 0, 0), video::SColorf(1, 1, 1), 10.f);
    light->getLightData().OuterCone = 30.f;
    io::CAttributes* attr = new io::CAttributes();
    attr->addFloat("Radius", 5.f, false);
    attr->addEnum("LightType", "Spot", video::LightTypeNames, false);
    light->deserializeAttributes(attr);
    // OuterCone was not among the attributes, so the value set beforehand survives.
    EXPECT_EQ(light->getLightData().OuterCone, 30.f);
    EXPECT_EQ(light->getLightData().Radius, 5.f);
    EXPECT_EQ(light->getLightData().Type, video::ELT_SPOT);
    attr->clear();
    light->deserializeAttributes(attr);
    // Radius is not optional: with the list empty it is read as 0 instead of keeping 5.
    EXPECT_EQ(light->getLightData().Radius, 0.f);
    attr->drop();
    light->drop();
}

TEST(LightSceneNode, CloneSurvivesUnderTheParentOrWithTheCaller)
{
    scenetest::SceneFixture f;
    ILightSceneNode* light = f.Mgr->addLightSceneNode(0, core::vector3d<f32>(1, 0, 0), video::SColorf(0, 1, 0), 20.f);
    light->getLightData().Falloff = 9.f;
    CLightSceneNode* source = static_cast<CLightSceneNode*>(light);
    // With a null parent the clone attaches to the source's own parent. The single reference then
    // belongs to that parent, so the test must not drop the copy.
    ISceneNode* copy = source->clone(0, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), f.Mgr->getRootSceneNode());
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(static_cast<CLightSceneNode*>(copy)->getLightData().Falloff, 9.f);

    CLightSceneNode* loose = new CLightSceneNode(-1, core::vector3d<f32>(0, 0, 0), video::SColorf(1, 1, 1), 1.f);
    // The source has no parent to fall back on, so the one reference stays with the caller, who
    // must drop it.
    ISceneNode* owned = loose->clone(0, 0);
    EXPECT_EQ(owned->getParent(), nullptr);
    EXPECT_EQ(owned->getReferenceCount(), 1);
    owned->drop();
    loose->drop();
}
