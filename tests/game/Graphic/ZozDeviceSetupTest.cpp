// The holder sets the renderer up for the game on a real GL ES 1.1 context.

#include "CZozDevice.h"
#include "GLTestContext.h"
#include "IVideoDriver.h"
#include "VudoredeDevice.h"

using namespace zoz;

namespace {

// Sits at namespace scope so that the lambda stored in the hook needs no capture. The test sets it
// to null first, so a non-null value can come from nowhere but the hook.
VudoredeDevice* g_hookedDevice = nullptr;

class ZozDeviceSetupTest : public testsupport::GLTest {
protected:
    void TearDown() override
    {
        // The hook is static and outlives the test, so it is cleared here, where it also happens
        // after an ASSERT has left the body early.
        CZozDevice::OnDeviceCreated = nullptr;
        GLTest::TearDown();
    }
};

TEST_F(ZozDeviceSetupTest, HolderTurnsTheScreenAndGivesTheGameItsProjectionLightAndMaterial)
{
    g_hookedDevice = nullptr;
    CZozDevice::OnDeviceCreated = [](VudoredeDevice* device) { g_hookedDevice = device; };
    {
        // The hook is installed before this constructor runs, so the device it was handed can be
        // compared with the one the accessors return. The inner block ends the holder's life
        // before the last two checks.
        CZozDevice holder;
        video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
        ASSERT_NE(driver, nullptr);
        ASSERT_NE(CZozDevice::GetVudoredeDevice(), nullptr);
        EXPECT_EQ(g_hookedDevice, CZozDevice::GetVudoredeDevice());
        EXPECT_NE(CZozDevice::GetFileSystem(), nullptr);
        EXPECT_EQ(CZozDevice::GetFileSystem(), g_zozFileSystem);
        EXPECT_EQ(CZozDevice::GetSceneManager(), CZozDevice::GetVudoredeDevice()->getSceneManager());
        EXPECT_EQ(CZozDevice::GetSceneManagerBackup(), nullptr);

        EXPECT_EQ(driver->getOrientation3D(), video::EOO_90);
        EXPECT_EQ(driver->getOrthoOrientation(), video::EOO_90);

        const core::CMatrix4<f32>& p = driver->getTransform(video::ETS_PROJECTION);
        EXPECT_FALSE(p.getDefinitelyIdentityMatrix());
        // Elements 0 and 5 differ by the factor 1.5, the ratio of 480 to 320. Elements 10 and 14
        // put the near plane at depth 1: 1 * 1.00001 - 1.00001 = 0. Element 11 copies the depth
        // into w and element 15 adds nothing to it, which makes this a perspective projection.
        const struct {
            int index;
            f32 value;
        } elements[] = {{0, 4.8136687f}, {5, 3.2091124f}, {10, 1.00001f}, {11, 1.f}, {14, -1.00001f},
                        {1, 0.f},        {12, 0.f},       {15, 0.f}};
        for (const auto& e : elements)
            EXPECT_FLOAT_EQ(p.pointer()[e.index], e.value) << "element " << e.index;

        // Fatal, because the next line reads light 0.
        ASSERT_EQ(driver->getDynamicLightCount(), 1u);
        const video::SLight* light = driver->getDynamicLight(0);
        EXPECT_EQ(light->Type, video::ELT_DIRECTIONAL);
        // This is -1/sqrt(3), the component of a unit vector whose three parts are equally long.
        EXPECT_FLOAT_EQ(light->Direction.Y, -0.57735026f);
        EXPECT_FLOAT_EQ(light->AmbientColor.r, 0.2f);
        EXPECT_FLOAT_EQ(light->SpecularColor.g, 0.6f);

        EXPECT_FALSE(driver->getOption(video::EDO_CREATE_MIP_MAPS));
        // Fatal as well: 28 renderers are numbered 0 to 27, and the two name lookups below read
        // the last two slots.
        ASSERT_EQ(driver->getMaterialRendererCount(), 28u);
        EXPECT_STREQ(driver->getMaterialRendererName(27), "MC_EMT_CONST_COLOR");
        EXPECT_STREQ(driver->getMaterialRendererName(26), "2d_alpha");

        holder.BeginScene();
        holder.EndScene();
    }
    // The holder has been destroyed at the closing brace, and both globals must have been reset by
    // then. The driver pointer taken above is out of scope too.
    EXPECT_EQ(g_pZozDevice, nullptr);
    EXPECT_EQ(g_zozFileSystem, nullptr);
}

} // namespace
