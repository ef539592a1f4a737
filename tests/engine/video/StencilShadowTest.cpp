// Stencil shadows, drawn into a framebuffer object that has a stencil buffer
// (the test context itself has none).

#include "VideoTestSupport.h"

#include "CBatchBuffer.h"
#include "ITexture.h"
#include "S3DVertex.h"

#include <EGL/egl.h>
#include <GLES/glext.h>

#include <cstring>

using namespace zoz;
using testsupport::GLCallRecorder;
using testsupport::RGBA;

namespace {

// The OES framebuffer calls are extension entry points, so their addresses are fetched at run
// time. Every pointer stays null until load() reaches it, and none may be called unless load()
// returned true.
struct SFramebufferFunctions {
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkStatus = nullptr;

    // Fetches the entry points in turn. The && chain stops at the first name that is not found,
    // which leaves the pointers after it null, so callers have to heed the result.
    bool load()
    {
        // fn is taken by reference so that the member itself is set. That makes decltype(fn) a
        // reference type, and the reference has to be stripped to get the function pointer type
        // for the cast.
        auto get = [](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(eglGetProcAddress(name));
            return fn != nullptr;
        };
        return get(genFramebuffers, "glGenFramebuffersOES") && get(bindFramebuffer, "glBindFramebufferOES") &&
               get(deleteFramebuffers, "glDeleteFramebuffersOES") && get(genRenderbuffers, "glGenRenderbuffersOES") &&
               get(bindRenderbuffer, "glBindRenderbufferOES") &&
               get(deleteRenderbuffers, "glDeleteRenderbuffersOES") &&
               get(renderbufferStorage, "glRenderbufferStorageOES") &&
               get(framebufferRenderbuffer, "glFramebufferRenderbufferOES") &&
               get(checkStatus, "glCheckFramebufferStatusOES");
    }
};

// Looks for the name in the extension string of the current context. Without a current context
// glGetString gives null, and the answer is then false.
bool hasExtension(const char* name)
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return list && std::strstr(list, name);
}

class StencilShadowTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The extension names are tested before load() runs, because eglGetProcAddress may return
        // an address even for a call the context does not support. Skipping here leaves
        // framebuffer at 0 and driver null, which is what TearDown goes by.
        if (!hasExtension("GL_OES_framebuffer_object") ||
            !(hasExtension("GL_OES_stencil8") || hasExtension("GL_OES_packed_depth_stencil")) || !fbo.load())
            GTEST_SKIP() << "no framebuffer object with a stencil buffer here";
        fbo.genFramebuffers(1, &framebuffer);
        fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
        // All three names are made at once so that TearDown can delete them alike. With the packed
        // format the third never gets storage.
        fbo.genRenderbuffers(3, renderbuffers);
        fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffers[0]);
        fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_RGB565_OES, 480, 320);
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                    renderbuffers[0]);
        // A packed buffer holds depth and stencil together, so the same renderbuffer is attached
        // at both points. Otherwise each gets a renderbuffer of its own, and an implementation may
        // refuse that mix, hence the completeness check below.
        if (hasExtension("GL_OES_packed_depth_stencil")) {
            fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffers[1]);
            fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH24_STENCIL8_OES, 480, 320);
            fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                        renderbuffers[1]);
            fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_STENCIL_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                        renderbuffers[1]);
        } else {
            fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffers[1]);
            fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, 480, 320);
            fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                        renderbuffers[1]);
            fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffers[2]);
            fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_STENCIL_INDEX8_OES, 480, 320);
            fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_STENCIL_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                        renderbuffers[2]);
        }
        // By now framebuffer is not 0, so TearDown still deletes the objects after this skip.
        if (fbo.checkStatus(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
            GTEST_SKIP() << "the stencil framebuffer is not complete here";
        // GL_STENCIL_BITS describes the framebuffer that is bound, so this asks about the new one
        // and not the context's own surface.
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        ASSERT_GT(bits, 0);

        SVudoredeCreationParameters params;
        params.DriverType = video::EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(480, 320);
        // This setting, and not just the attachment, decides whether shadows are drawn: the last
        // test leaves it at its default and expects no draw calls.
        params.Stencilbuffer = true;
        driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
        ASSERT_NE(driver, nullptr);
    }

    // The driver goes first, while its context and the framebuffer still exist. The GL objects
    // follow, and the base class comes last because deleting them needs a current context.
    void TearDown() override
    {
        GLCallRecorder::stop();
        if (driver)
            driver->drop();
        // Where SetUp skipped before making the framebuffer, the function pointers may be null and
        // must not be called.
        if (framebuffer) {
            fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
            fbo.deleteRenderbuffers(3, renderbuffers);
            fbo.deleteFramebuffers(1, &framebuffer);
        }
        GLTest::TearDown();
    }

    /// Starts a frame on a white target with the depth buffer at `depth` and
    /// the stencil buffer at 0.
    void beginFrame(f32 depth)
    {
        driver->beginScene();
        driver->setClearColor(video::SColor(255, 255, 255, 255));
        driver->setClearDepth(depth);
        driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
        // The driver is asked for colour and depth only, so the stencil is cleared directly. Marks
        // left by an earlier frame would otherwise shade pixels in this one.
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }

    /// A triangle around the middle of the target at depth z, clockwise on
    /// screen (front facing) or counter-clockwise.
    static std::vector<core::vector3d<f32>> triangle(bool clockwise, f32 z)
    {
        // With identity transforms and the default depth range, z = 0.5 lands at window depth (0.5
        // + 1) / 2 = 0.75. The corners run lower left, top, lower right, which is clockwise;
        // swapping the last two turns the winding round.
        const core::vector3d<f32> a(-0.5f, -0.5f, z), b(0.f, 0.5f, z), c(0.5f, -0.5f, z);
        return clockwise ? std::vector<core::vector3d<f32>>{a, b, c} : std::vector<core::vector3d<f32>>{a, c, b};
    }

    // Fills with opaque black wherever the stencil is marked, and leaves the marks in place.
    void shade() { driver->drawStencilShadow(false, kShadow, kShadow, kShadow, kShadow); }

    // Takes y from the top, while GL counts rows from the bottom: y = 20 reads row 299 of the 320.
    static RGBA at(int x, int y) { return testsupport::readPixel(x, 319 - y); }

    static constexpr RGBA kWhite{255, 255, 255, 255};
    static constexpr RGBA kBlack{0, 0, 0, 255};
    // SColor takes alpha first, so this is opaque black; the RGBA constants above put alpha last.
    const video::SColor kShadow{255, 0, 0, 0};

    SFramebufferFunctions fbo;
    GLuint framebuffer = 0;
    GLuint renderbuffers[3] = {0, 0, 0};
    video::COpenGLESDriver* driver = nullptr;
};

TEST_F(StencilShadowTest, VolumesMarkTheStencilByTheirFacingAndDepthTest)
{
    struct Case {
        const char* label;
        bool clockwise;
        bool zfail;
        f32 clearDepth; // the volume lies at window depth 0.75
        bool shadowed;
    };
    // The volume at 0.75 passes against a cleared depth of 1 and fails against 0.5. A front face
    // counts up in z-pass and a back face counts up in z-fail; the opposite facing must leave a
    // stencil of 0 unshaded. In the last row z-fail has nothing to count, since the depth test
    // passes.
    const Case cases[] = {
        {"front face, depth passes, z-pass", true, false, 1.f, true},
        {"back face, depth passes, z-pass", false, false, 1.f, false},
        {"back face, depth fails, z-fail", false, true, 0.5f, true},
        {"front face, depth fails, z-fail", true, true, 0.5f, false},
        {"front face, depth passes, z-fail", true, true, 1.f, false},
    };
    for (const Case& c : cases) {
        beginFrame(c.clearDepth);
        const auto volume = triangle(c.clockwise, 0.5f);
        driver->drawStencilShadowVolume(volume.data(), 3, c.zfail);
        // The fill lies at window depth 0.95: let it pass the depth test.
        driver->setClearDepth(1.f);
        // Where the buffer was cleared to 0.5, a fill at 0.95 would fail everywhere. Only depth is
        // cleared, as clearing the stencil would wipe out the volume's marks.
        driver->clearBuffers(video::ECBF_DEPTH);
        shade();
        driver->endScene();
        EXPECT_TRUE(testsupport::near(at(240, 160), c.shadowed ? kBlack : kWhite, 8)) << c.label << at(240, 160);
        // This corner lies outside the triangle, so it shows that the fill keeps to the marked
        // pixels.
        EXPECT_TRUE(testsupport::near(at(20, 20), kWhite, 8)) << c.label << at(20, 20);
    }
}

TEST_F(StencilShadowTest, ShadowFillBlendsItsCornerColoursAndCanClearTheStencil)
{
    beginFrame(1.f);
    const auto volume = triangle(true, 0.5f);
    driver->drawStencilShadowVolume(volume.data(), 3, false);
    const video::SColor halfBlack(128, 0, 0, 0);
    // The first argument asks for the stencil to be cleared after the fill. If the marks survived,
    // the opaque fill that follows would turn the centre fully black.
    driver->drawStencilShadow(true, halfBlack, halfBlack, halfBlack, halfBlack);
    // The stencil was cleared: a second fill shades nothing more.
    driver->drawStencilShadow(false, kShadow, kShadow, kShadow, kShadow);
    driver->endScene();
    // Alpha 128 over white leaves 255 * (1 - 128 / 255) = 127. The RGB565 target has 31 steps for
    // red and blue, so 127 is kept as 15 and reads back as about 123; the tolerance of 10 takes
    // that in.
    EXPECT_TRUE(testsupport::near(at(240, 160), RGBA{127, 127, 127, 255}, 10)) << at(240, 160);
    EXPECT_TRUE(testsupport::near(at(20, 20), kWhite, 8)) << at(20, 20);
}

TEST_F(StencilShadowTest, VolumeFollowsTheWorldMatrixSetForIt)
{
    beginFrame(1.f);
    // A draw first, so that GL holds a modelview of its own.
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    // The line lies wholly outside the -1 to 1 clip range, so it changes GL's matrix without
    // leaving a pixel behind.
    driver->draw3DLine(core::vector3d<f32>(2.f, 2.f, 0.f), core::vector3d<f32>(3.f, 3.f, 0.f));
    core::CMatrix4<f32> moved;
    moved.setTranslation(core::vector3d<f32>(-0.5f, 0.f, 0.f));
    // No ordinary draw follows this call, so the volume itself has to bring the new world matrix
    // to GL.
    driver->setTransform(video::ETS_WORLD, moved);
    const auto volume = triangle(true, 0.5f);
    driver->drawStencilShadowVolume(volume.data(), 3, false);
    shade();
    // At mid-height the triangle spans columns 180 to 300 unmoved. A shift of -0.5 in a range 2
    // wide is 120 of 480 pixels, giving 60 to 180, so column 120 is dark only if the matrix was
    // applied.
    driver->endScene();
    // The triangle moved a quarter of the target to the left.
    EXPECT_TRUE(testsupport::near(at(120, 160), kBlack, 8)) << at(120, 160);
    EXPECT_TRUE(testsupport::near(at(330, 160), kWhite, 8)) << at(330, 160);
}

TEST_F(StencilShadowTest, PendingBatchIsDrawnBeforeTheShadow)
{
    beginFrame(1.f);
    driver->setOption(video::EDO_DYNAMIC_BATCHING, true);
    video::SMaterial m;
    m.setFlag(video::EMF_LIGHTING, false);
    driver->setMaterial(m);
    const video::SColor red(255, 255, 0, 0);
    // z = 0.9 gives window depth 0.95, behind the volume's 0.75, so the volume still passes the
    // depth test once the quad has been drawn.
    const video::S3DVertex quad[4] = {
        video::S3DVertex(-1, -1, 0.9f, 0, 0, 1, red, 0, 0), video::S3DVertex(-1, 1, 0.9f, 0, 0, 1, red, 0, 0),
        video::S3DVertex(1, 1, 0.9f, 0, 0, 1, red, 0, 0), video::S3DVertex(1, -1, 0.9f, 0, 0, 1, red, 0, 0)};
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    driver->drawVertexPrimitiveList(quad, indices, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    // Indices waiting in the batch prove that the quad has not been drawn yet; without them the
    // order checked below would mean nothing.
    ASSERT_GT(driver->getBatchBuffer()->getIndexCount(), 0u);

    // Recording starts after the quad is queued, so the calls seen are those the volume causes,
    // the flush of the batch included.
    GLCallRecorder::start();
    const auto volume = triangle(true, 0.5f);
    driver->drawStencilShadowVolume(volume.data(), 3, false);
    GLCallRecorder::stop();
    EXPECT_EQ(driver->getBatchBuffer()->getIndexCount(), 0u);
    // The batch's one draw comes before the volume's two.
    ASSERT_EQ(GLCallRecorder::drawCalls(), 3);
    const auto& calls = GLCallRecorder::calls();
    // Only the first draw call matters here, hence the break. The batch is drawn by index, so that
    // call has to be glDrawElements.
    for (const auto& call : calls) {
        if (call.Name == "glDrawElements" || call.Name == "glDrawArrays") {
            EXPECT_EQ(call.Name, "glDrawElements");
            break;
        }
    }
    shade();
    driver->setOption(video::EDO_DYNAMIC_BATCHING, false);
    driver->endScene();
    // The red quad is shaded where the volume is, and red elsewhere.
    EXPECT_TRUE(testsupport::near(at(240, 160), kBlack, 8)) << at(240, 160);
    EXPECT_TRUE(testsupport::near(at(20, 20), RGBA{255, 0, 0, 255}, 8)) << at(20, 20);
}

TEST_F(StencilShadowTest, SameMaterialAfterTheFillIsTexturedAgain)
{
    // The fill unbinds every texture unit; the next draw with the material
    // that was set before must bind its texture again.
    beginFrame(1.f);
    const video::SColor green(255, 0, 255, 0);
    video::ITexture* tex = testsupport::makeTexture(driver, 4, 4, green, green, green, green);
    ASSERT_NE(tex, nullptr);
    video::SMaterial m;
    m.setFlag(video::EMF_LIGHTING, false);
    m.setTexture(0, tex);
    // White vertices let the texture's colour through unchanged. A quad drawn without its texture
    // would come out white instead of green.
    const video::SColor white(255, 255, 255, 255);
    auto drawQuad = [&](f32 x0, f32 x1) {
        const video::S3DVertex quad[4] = {video::S3DVertex(x0, -1, 0.5f, 0, 0, 1, white, 0, 1),
                                          video::S3DVertex(x0, 1, 0.5f, 0, 0, 1, white, 0, 0),
                                          video::S3DVertex(x1, 1, 0.5f, 0, 0, 1, white, 1, 0),
                                          video::S3DVertex(x1, -1, 0.5f, 0, 0, 1, white, 1, 1)};
        const u16 indices[6] = {0, 1, 2, 0, 2, 3};
        driver->drawVertexPrimitiveList(quad, indices, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                        video::EIT_16BIT, nullptr);
    };
    driver->setMaterial(m);
    drawQuad(-1, 0);
    shade(); // the stencil is 0 everywhere: nothing is shaded
    // Setting an equal material again is the point of the test: a driver that took it as unchanged
    // would leave the texture unbound for the right half.
    driver->setMaterial(m);
    drawQuad(0, 1);
    driver->endScene();
    EXPECT_TRUE(testsupport::near(at(120, 160), RGBA{0, 255, 0, 255}, 8)) << at(120, 160);
    EXPECT_TRUE(testsupport::near(at(360, 160), RGBA{0, 255, 0, 255}, 8)) << at(360, 160);
    tex->drop();
}

TEST_F(StencilShadowTest, WithoutAStencilBufferNothingIsDrawn)
{
    // The driver from SetUp is replaced, and TearDown drops the new one. The framebuffer with its
    // stencil buffer is kept, so only the creation setting differs.
    driver->drop();
    SVudoredeCreationParameters params;
    params.DriverType = video::EDT_OGLES1;
    params.WindowSize = core::dimension2d<s32>(480, 320);
    driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
    ASSERT_NE(driver, nullptr);
    beginFrame(1.f);
    GLCallRecorder::start();
    const auto volume = triangle(true, 0.5f);
    driver->drawStencilShadowVolume(volume.data(), 3, false);
    shade();
    GLCallRecorder::stop();
    EXPECT_EQ(GLCallRecorder::drawCalls(), 0);
    driver->endScene();
    EXPECT_TRUE(testsupport::near(at(240, 160), kWhite, 8)) << at(240, 160);
}

} // namespace
