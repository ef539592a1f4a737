// The engine device holder and the game's constant-colour material, drawn on
// a real GL ES 1.1 context.

#include "CMCMaterialRenderer_CONST_COLOR.h"
#include "COpenGLESDriver.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "S3DVertex.h"
#include "SVudoredeCreationParameters.h"

using namespace zoz;

namespace {

// Drives a bare GL ES 1 driver of 480x320 without the device holder, and adds the constant-colour
// renderer to it by hand. The number the driver hands back is kept in type, and drawQuad uses it
// as the material type.
class ConstColorTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        SVudoredeCreationParameters params;
        params.WindowSize = core::dimension2d<s32>(480, 320);
        // The factory returns the base interface. The downcast leaves a null pointer null, so
        // checking after it is enough.
        driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
        ASSERT_NE(driver, nullptr);
        auto* r = new video::CMCMaterialRenderer_CONST_COLOR(driver);
        type = driver->addMaterialRenderer(r, "MC_EMT_CONST_COLOR");
        // Gives up the reference from new. The driver holds its own reference from
        // addMaterialRenderer, so the renderer lives on until the driver goes.
        r->drop();
    }
    void TearDown() override
    {
        // TearDown also runs when the ASSERT in SetUp has failed, and driver is null then. The
        // driver is released before the base class tears down, the reverse of SetUp.
        if (driver)
            driver->drop();
        GLTest::TearDown();
    }
    // A quad over the middle, with green vertex colours the material ignores.
    void drawQuad(video::SColor ambient)
    {
        video::SMaterial m;
        m.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(type));
        // Lights, depth and winding are taken out of play, so the pixel read back depends on the
        // material's colour alone.
        m.setFlag(video::EMF_LIGHTING, false);
        m.setFlag(video::EMF_ZBUFFER, false);
        m.setFlag(video::EMF_BACK_FACE_CULLING, false);
        m.setAmbientColor(ambient);
        driver->setMaterial(m);
        // A renderer that took its colour from the vertices would leave green pixels, which none
        // of the tests expects.
        const video::SColor green(255, 0, 255, 0);
        const video::S3DVertex v[4] = {
            video::S3DVertex(-0.5f, -0.5f, 0, 0, 0, 1, green, 0, 1), video::S3DVertex(-0.5f, 0.5f, 0, 0, 0, 1, green, 0, 0),
            video::S3DVertex(0.5f, 0.5f, 0, 0, 0, 1, green, 1, 0), video::S3DVertex(0.5f, -0.5f, 0, 0, 0, 1, green, 1, 1)};
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal; the draw call's 4 and 2 are the
        // vertex and triangle counts.
        const u16 idx[6] = {0, 1, 2, 0, 2, 3};
        driver->drawVertexPrimitiveList(v, idx, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                        video::EIT_16BIT, nullptr);
    }
    void beginFrame()
    {
        // Clears to opaque blue, a colour no test expects, so a quad that was not drawn shows up
        // as a failure. The clear colour has to be set before clearBuffers uses it.
        driver->beginScene();
        driver->setClearColor(video::SColor(255, 0, 0, 255));
        driver->clearBuffers(video::ECBF_COLOR);
    }

    video::COpenGLESDriver* driver = nullptr;
    s32 type = -1;
};

TEST_F(ConstColorTest, RegistersAsTypeTwentySevenUnderItsName)
{
    // Numbers are handed out in order, so 27 means that 27 renderers, 0 to 26, were there before
    // this one.
    EXPECT_EQ(type, 27);
    EXPECT_STREQ(driver->getMaterialRendererName(27), "MC_EMT_CONST_COLOR");
    EXPECT_EQ(driver->getMaterialRenderer(27)->getVertexAttributeMask(), 1u);
    EXPECT_FALSE(driver->getMaterialRenderer(27)->isTransparent());
}

TEST_F(ConstColorTest, DrawsTheAmbientColourOpaque)
{
    beginFrame();
    // Ambient bytes red 0x30, green 0x20, blue 0x10, alpha 0 (alpha is not used).
    drawQuad(video::SColor(0, 0x30, 0x20, 0x10));
    driver->endScene();
    // (240, 160) is the middle of the 480x320 window and lies inside the quad. Each channel may be
    // off by 3. An alpha of 255 in spite of the ambient alpha 0 shows that the quad is opaque.
    const testsupport::RGBA got = testsupport::readPixel(240, 160);
    EXPECT_TRUE(testsupport::near(got, {0x30, 0x20, 0x10, 255}, 3))
        << int(got.r) << "," << int(got.g) << "," << int(got.b);
}

TEST_F(ConstColorTest, SameTypeWithoutResetKeepsTheFirstColour)
{
    beginFrame();
    // Both quads cover the same pixels, so the later draw decides what is read: cyan here would
    // mean that the second ambient colour had been applied.
    drawQuad(video::SColor(255, 255, 0, 0));
    drawQuad(video::SColor(255, 0, 255, 255)); // same type, no reset: still red
    driver->endScene();
    EXPECT_TRUE(testsupport::near(testsupport::readPixel(240, 160), {255, 0, 0, 255}, 3));

    // After a 2D pass every state is set again, the colour included.
    beginFrame();
    // The 2D pass draws nothing and is there just to invalidate the 3D material state. The frame
    // was cleared to blue first, so the cyan read below cannot be left over from the frame before.
    driver->beginScene2D();
    driver->endScene2D();
    drawQuad(video::SColor(255, 0, 255, 255));
    driver->endScene();
    EXPECT_TRUE(testsupport::near(testsupport::readPixel(240, 160), {0, 255, 255, 255}, 3));
}

TEST(ZozDeviceHolder, AccessorsAnswerForTheHolder)
{
    {
        // The global must point at this very object while it lives. After the block the accessors
        // are static calls without a holder behind them, and GetVideoDriver has to answer null.
        CZozDevice holder;
        EXPECT_EQ(g_pZozDevice, &holder);
        EXPECT_EQ(CZozDevice::GetSceneManagerBackup(), nullptr);
        EXPECT_EQ(CZozDevice::GetFileSystem(), g_zozFileSystem);
        holder.BeginScene();
        holder.EndScene();
    }
    EXPECT_EQ(g_pZozDevice, nullptr);
    EXPECT_EQ(CZozDevice::GetVideoDriver(), nullptr);
}

} // namespace
