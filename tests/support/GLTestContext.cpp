#include "GLTestContext.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <ostream>

namespace testsupport {

bool near(const RGBA& a, const RGBA& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

RGBA readPixel(int x, int y)
{
    RGBA c{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
    return c;
}

std::vector<RGBA> readPixels(int x, int y, int width, int height)
{
    std::vector<RGBA> out(static_cast<size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

void GLTest::SetUp()
{
    ASSERT_TRUE(m_gl.create(480, 320)) << m_gl.error();
}

void GLTest::TearDown()
{
    m_gl.destroy();
}

std::ostream& operator<<(std::ostream& os, const RGBA& c)
{
    return os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

} // namespace testsupport
