// Version and extension parsing of the GL extension handler.

#include "VideoTestSupport.h"

#include "CCommonGLExtensionHandler.h"

using zoz::video::CCommonGLExtensionHandler;

namespace {

TEST(ExtensionHandler, VersionTextBecomesHundredsAndTenths)
{
    struct Case {
        const char* text;
        unsigned expected;
    };
    const Case cases[] = {
        {"OpenGL ES-CM 1.1", 102}, // 0.1 in single precision times 10 rounds up
        {"OpenGL ES-CM 1.0", 100},
        {"OpenGL ES-CM 1.1 Mesa 22.3.6", 102},
        {"2.0", 200},
        {"no version", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommonGLExtensionHandler::parseVersion(c.text), c.expected) << c.text;
}

TEST(ExtensionHandler, OnlyNamesFollowedByABlankAreRecognised)
{
    CCommonGLExtensionHandler h;
    h.parseExtensions("GL_OES_texture_npot GL_OES_point_sprite GL_OES_framebuffer_object");
    EXPECT_TRUE(h.hasExtension(CCommonGLExtensionHandler::ZOZ_OES_texture_npot));
    EXPECT_TRUE(h.hasExtension(CCommonGLExtensionHandler::ZOZ_OES_point_sprite));
    EXPECT_FALSE(h.hasExtension(CCommonGLExtensionHandler::ZOZ_OES_framebuffer_object));
    EXPECT_TRUE(h.queryFeature(zoz::video::EVDF_TEXTURE_NPOT));
    EXPECT_FALSE(h.queryFeature(zoz::video::EVDF_FRAMEBUFFER_OBJECT));
    EXPECT_FALSE(h.queryFeature(zoz::video::EVDF_MIP_MAP_AUTO_UPDATE));
    EXPECT_TRUE(h.queryFeature(zoz::video::EVDF_MULTITEXTURE));
}

class ExtensionsOfTheDevice : public testsupport::GLDriverTest {};

TEST_F(ExtensionsOfTheDevice, LastExtensionOfTheRealListIsReadToo)
{
    // The driver reads the device's whole list; Mesa exposes the framebuffer
    // object extension for GL ES 1.1.
    EXPECT_TRUE(driver->queryFeature(zoz::video::EVDF_FRAMEBUFFER_OBJECT));
    EXPECT_GE(driver->MaxTextureUnits, 2u);
    EXPECT_GE(driver->getMaximalDynamicLightAmount(), 8u);
    EXPECT_EQ(driver->Version, 102u);
    EXPECT_EQ(driver->getMaterialRendererCount(), 27u);
    // Types 3 to 9 share one renderer; each entry holds a reference.
    EXPECT_EQ(driver->getMaterialRenderer(3), driver->getMaterialRenderer(9));
    EXPECT_EQ(driver->getMaterialRenderer(3)->getReferenceCount(), 7);
    EXPECT_EQ(driver->getMaterialRenderer(18)->getRenderCapability(), 1);
    EXPECT_EQ(driver->getDriverType(), zoz::video::EDT_OGLES1_DRIVER);
}

} // namespace
