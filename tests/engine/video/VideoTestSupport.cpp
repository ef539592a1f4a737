/*
 * Gives each video test an OpenGL ES driver over its GL context, and turns file bytes or plain
 * colours into textures. SetUpWithSize makes the context before the driver and keeps the height
 * that pixelAt needs to flip rows. TearDown goes the other way, dropping the driver while the
 * context still exists.
 */
#include "VideoTestSupport.h"

#include "CImage.h"
#include "IReadFile.h"

#include <cstring>

namespace testsupport {

using namespace zoz;

void GLDriverTest::SetUpWithSize(int w, int h)
{
    GLTest::SetUp();
    // The base class has made a context of the default size. Any other size needs a new one, and
    // it must be in place before the driver is created on it.
    if (w != 480 || h != 320) {
        m_gl.destroy();
        ASSERT_TRUE(m_gl.create(w, h)) << m_gl.error();
    }
    width = w;
    height = h;
    SVudoredeCreationParameters params;
    params.DriverType = video::EDT_OGLES1;
    params.WindowSize = core::dimension2d<s32>(w, h);
    driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
    ASSERT_NE(driver, nullptr);
}

void GLDriverTest::TearDown()
{
    GLCallRecorder::stop();
    if (driver)
        driver->drop();
    driver = nullptr;
    GLTest::TearDown();
}

void GLDriverTest::beginFrame(video::SColor clear)
{
    driver->beginScene();
    driver->setClearColor(clear);
    driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
}

RGBA GLDriverTest::pixelAt(int x, int y) { return readPixel(x, height - 1 - y); }

video::ITexture* GLDriverTest::loadTexture(const std::vector<uint8_t>& bytes, const char* name)
{
    c8* copy = new c8[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    io::IReadFile* file = io::createMemoryReadFile(copy, long(bytes.size()), name, true);
    video::ITexture* t = driver->getTexture(file);
    file->drop();
    return t;
}

video::ITexture* makeTexture(video::COpenGLESDriver* driver, int w, int h, video::SColor tl, video::SColor tr,
                             video::SColor bl, video::SColor br)
{
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // An odd size gives the spare column or row to the right or bottom: of 5 columns, 0
            // and 1 are left and 2 to 4 right.
            const bool right = x >= w / 2, bottom = y >= h / 2;
            image->setPixel(x, y, bottom ? (right ? br : bl) : (right ? tr : tl));
        }
    video::ITexture* t = driver->createDeviceDependentTexture(image, "test");
    image->drop();
    return t;
}

} // namespace testsupport
