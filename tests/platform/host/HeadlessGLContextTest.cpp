/*
 * Checks that the context the fixture sets up reports OpenGL ES 1.1 with framebuffer objects, and
 * that a cleared colour can be read back.
 */
#include "GLTestContext.h"

#include <GLES/gl.h>

#include <cstring>

namespace {

using testsupport::GLTest;
using testsupport::RGBA;

TEST_F(GLTest, ContextIsOpenGLES1WithFramebufferObjects)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // CM marks the Common profile, so a Common-Lite context would fail here.
    EXPECT_NE(std::strstr(version, "OpenGL ES-CM 1.1"), nullptr) << version;
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(ext, nullptr);
    EXPECT_NE(std::strstr(ext, "GL_OES_framebuffer_object"), nullptr);
}

TEST_F(GLTest, ClearReadsBack)
{
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(testsupport::near(testsupport::readPixel(10, 10), RGBA{255, 0, 0, 255}, 8));
}

} // namespace
