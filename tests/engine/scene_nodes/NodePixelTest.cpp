// Real pixels on Mesa's GL ES 1.1: a sky box's six faces, a billboard that
// turns to the camera, a text node's glyphs and a stencil shadow cast by a
// cube onto the ground.

#include "CGUIEnvironment.h"
#include "COpenGLESDriver.h"
#include "CSceneManager.h"
#include "CShadowVolumeSceneNode.h"
#include "GLTestContext.h"
#include "IBillboardSceneNode.h"
#include "ICameraSceneNode.h"
#include "IImage.h"
#include "ILightSceneNode.h"
#include "IMeshSceneNode.h"
#include "ITextSceneNode.h"
#include "SMesh.h"
#include "SVudoredeCreationParameters.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <gtest/gtest.h>
#include <cstring>
#include <type_traits>

using namespace zoz;
using namespace zoz::scene;
using testsupport::RGBA;

namespace {

/// The pixel at (x, y) of the 480 x 320 frame, top-left origin, as a
/// landscape player sees it: the portrait frame turned a quarter holds it
/// at (y, 480 - x).
RGBA at(int x, int y) { return testsupport::readPixel(y, x - 1); }

/// The pixel at (x, y) of a 480 x 320 landscape framebuffer, top-left origin.
RGBA atLandscape(int x, int y) { return testsupport::readPixel(x, 319 - y); }

bool isColour(const RGBA& c, int r, int g, int b) { return testsupport::near(c, RGBA{(uint8_t)r, (uint8_t)g, (uint8_t)b, 255}, 40); }

class NodePixelTest : public testsupport::GLTest
{
protected:
    /// A portrait 320 x 480 frame turned for a landscape player, as the game draws.
    void SetUp() override
    {
        GLTest::SetUp();
        m_gl.destroy();
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        SVudoredeCreationParameters params;
        params.DriverType = video::EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(320, 480);
        Driver = video::createOpenGLES1Driver(params, nullptr, nullptr);
        ASSERT_NE(Driver, nullptr);
        Driver->setOrientation3D(video::EOO_90);
        Driver->setOrthoOrientation(video::EOO_90);
        Smgr = new CSceneManager(Driver, 0, 0, 0, 0);
    }

    void TearDown() override
    {
        if (Smgr)
            Smgr->drop();
        if (Driver)
            Driver->drop();
        GLTest::TearDown();
    }

    void frame()
    {
        Driver->beginScene();
        Driver->setClearColor(video::SColor(255, 0, 0, 0));
        Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        Smgr->update(0.f);
        Smgr->drawAll();
        Driver->endScene();
    }

    /// A small texture of one colour.
    video::ITexture* solid(const char* name, video::SColor c)
    {
        video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
        for (u32 y = 0; y < 4; ++y)
            for (u32 x = 0; x < 4; ++x)
                image->setPixel(x, y, c);
        video::ITexture* t = Driver->addTexture(name, image);
        image->drop();
        return t;
    }

    video::IVideoDriver* Driver = nullptr;
    ISceneManager* Smgr = nullptr;
};

TEST_F(NodePixelTest, SkyBoxShowsEachFaceWhereItLooks)
{
    const video::SColor colours[6] = {video::SColor(255, 255, 0, 0),   video::SColor(255, 0, 255, 0),
                                      video::SColor(255, 0, 0, 255),   video::SColor(255, 255, 255, 0),
                                      video::SColor(255, 0, 255, 255), video::SColor(255, 255, 0, 255)};
    const char* names[6] = {"top", "bottom", "left", "right", "front", "back"};
    video::ITexture* t[6];
    for (int i = 0; i < 6; ++i)
        t[i] = solid(names[i], colours[i]);
    ISceneNode* sky = Smgr->addSkyBoxSceneNode(t[0], t[1], t[2], t[3], t[4], t[5]);
    // Under the landscape turn the faces wind the other way round on screen:
    // they are drawn from both sides here.
    for (u32 i = 0; i < 6; ++i)
        sky->getMaterial(i).setFlag(video::EMF_BACK_FACE_CULLING, false);
    ICameraSceneNode* camera = Smgr->addCameraSceneNode();

    const struct {
        core::vector3d<f32> look, up;
        int texture;
    } cases[] = {
        {core::vector3d<f32>(0, 1, 0), core::vector3d<f32>(0, 0, 1), 0},  {core::vector3d<f32>(0, -1, 0), core::vector3d<f32>(0, 0, 1), 1},
        {core::vector3d<f32>(1, 0, 0), core::vector3d<f32>(0, 1, 0), 2},  {core::vector3d<f32>(-1, 0, 0), core::vector3d<f32>(0, 1, 0), 3},
        {core::vector3d<f32>(0, 0, -1), core::vector3d<f32>(0, 1, 0), 4}, {core::vector3d<f32>(0, 0, 1), core::vector3d<f32>(0, 1, 0), 5},
    };
    for (const auto& c : cases) {
        camera->setUpVector(c.up);
        camera->setTarget(c.look * 100.f);
        frame();
        const video::SColor& want = colours[c.texture];
        const RGBA centre = at(240, 160);
        EXPECT_TRUE(isColour(centre, want.getRed(), want.getGreen(), want.getBlue()))
            << names[c.texture] << ": " << centre;
    }
}

TEST_F(NodePixelTest, BillboardTurnsToTheCamera)
{
    IBillboardSceneNode* board = Smgr->addBillboardSceneNode(0, core::dimension2d<f32>(10, 10),
                                                             core::vector3d<f32>(0, 0, 50), -1,
                                                             video::SColor(255, 255, 0, 0),
                                                             video::SColor(255, 255, 0, 0));
    board->getMaterial(0).setFlag(video::EMF_LIGHTING, false);
    // Drawn from both sides, as the sky box above.
    board->getMaterial(0).setFlag(video::EMF_BACK_FACE_CULLING, false);
    ICameraSceneNode* camera = Smgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 50));
    frame();
    EXPECT_TRUE(isColour(at(240, 160), 255, 0, 0)) << at(240, 160);
    EXPECT_TRUE(isColour(at(40, 160), 0, 0, 0)) << at(40, 160);

    // Seen from the side, a flat quad would vanish; the billboard turns.
    camera->setPosition(core::vector3d<f32>(50, 0, 50));
    camera->setTarget(core::vector3d<f32>(0, 0, 50));
    camera->updateAbsolutePosition(false);
    frame();
    EXPECT_TRUE(isColour(at(240, 160), 255, 0, 0)) << at(240, 160);
    EXPECT_TRUE(isColour(at(240, 30), 0, 0, 0)) << at(240, 30);
}

TEST_F(NodePixelTest, TextNodeDrawsGlyphsWhereItsPositionShows)
{
    gui::CGUIEnvironment* env = new gui::CGUIEnvironment(nullptr, Driver, nullptr);
    gui::IGUIFont* font = env->getBuiltInFont();
    ASSERT_NE(font, nullptr);
    Smgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    ITextSceneNode* text = Smgr->addTextSceneNode(font, L"HHHH", video::SColor(255, 255, 255, 255), 0,
                                                  core::vector3d<f32>(0, 0, 50));
    ASSERT_NE(text, nullptr);

    auto brightColumns = [](int& first, int& last) {
        int count = 0;
        first = 480;
        last = -1;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x) {
                const RGBA c = at(x, y);
                if (c.r > 128 && c.g > 128 && c.b > 128) {
                    ++count;
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        return count;
    };
    frame();
    int first, last;
    EXPECT_GT(brightColumns(first, last), 20);
    // Centred on the middle of the screen.
    EXPECT_LT(first, 240);
    EXPECT_GT(last, 240);
    EXPECT_LT(last - first, 120);

    // Moved to world +X, which this camera shows on the left.
    text->setPosition(core::vector3d<f32>(20, 0, 50));
    text->updateAbsolutePosition(false);
    frame();
    int movedFirst, movedLast;
    EXPECT_GT(brightColumns(movedFirst, movedLast), 20);
    EXPECT_LT(movedLast, last);

    text->setVisible(false);
    frame();
    EXPECT_EQ(brightColumns(first, last), 0);
    env->drop();
}

struct FramebufferFunctions
{
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkStatus = nullptr;

    bool load()
    {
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

bool hasExtension(const char* name)
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return list && std::strstr(list, name);
}

/// The test context has no stencil buffer: these tests draw into a
/// framebuffer object that has one.
class NodeStencilPixelTest : public NodePixelTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (!hasExtension("GL_OES_framebuffer_object") || !hasExtension("GL_OES_packed_depth_stencil") ||
            !fbo.load())
            GTEST_SKIP() << "no framebuffer object with a stencil buffer here";
        fbo.genFramebuffers(1, &framebuffer);
        fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
        fbo.genRenderbuffers(2, renderbuffers);
        fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffers[0]);
        fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_RGB565_OES, 480, 320);
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                    renderbuffers[0]);
        fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffers[1]);
        fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH24_STENCIL8_OES, 480, 320);
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                    renderbuffers[1]);
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_STENCIL_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                    renderbuffers[1]);
        if (fbo.checkStatus(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
            GTEST_SKIP() << "the stencil framebuffer is not complete here";
        SVudoredeCreationParameters params;
        params.DriverType = video::EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(480, 320);
        params.Stencilbuffer = true;
        Driver = video::createOpenGLES1Driver(params, nullptr, nullptr);
        ASSERT_NE(Driver, nullptr);
        Smgr = new CSceneManager(Driver, 0, 0, 0, 0);
    }

    void TearDown() override
    {
        if (Smgr)
            Smgr->drop();
        Smgr = nullptr;
        if (Driver)
            Driver->drop();
        Driver = nullptr;
        if (framebuffer) {
            fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
            fbo.deleteRenderbuffers(2, renderbuffers);
            fbo.deleteFramebuffers(1, &framebuffer);
        }
        GLTest::TearDown();
    }

    FramebufferFunctions fbo;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
};

TEST_F(NodeStencilPixelTest, CubeCastsAStencilShadowOnTheGround)
{
    // White ground with its top at y = 0, a red cube above it, a light up
    // and off to +X: the shadow falls on the ground towards -X.
    ISceneNode* ground = Smgr->addCubeSceneNode(1.f, 0, -1, core::vector3d<f32>(0, -0.5f, 0),
                                                core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(200, 1, 200));
    ground->getMaterial(0).setFlag(video::EMF_LIGHTING, false);
    ISceneNode* cube = Smgr->addCubeSceneNode(4.f, 0, -1, core::vector3d<f32>(0, 6, 0));
    cube->getMaterial(0).setFlag(video::EMF_LIGHTING, false);
    cube->getMaterial(0).setTexture(0, solid("red", video::SColor(255, 255, 0, 0)));
    // The GL ES driver never offers shadows through the animated mesh node;
    // the volume node itself works with any stencil buffer. It casts from a
    // counted mesh holding the cube's buffer.
    SMesh* caster = new SMesh();
    caster->addMeshBuffer(static_cast<IMeshSceneNode*>(cube)->getMesh()->getMeshBuffer(0));
    CShadowVolumeSceneNode* shadow = new CShadowVolumeSceneNode(caster, cube, Smgr, -1, true, 1000.f);
    shadow->drop();
    caster->drop();
    Smgr->addLightSceneNode(0, core::vector3d<f32>(20, 30, 0), video::SColorf(1.f, 1.f, 1.f), 100.f);
    ICameraSceneNode* camera = Smgr->addCameraSceneNode(0, core::vector3d<f32>(0, 50, 0), core::vector3d<f32>(0, 0, 0));
    camera->setUpVector(core::vector3d<f32>(0, 0, 1));

    // Update the volumes for this frame's lights, then draw again with them.
    frame();
    shadow->updateShadowVolumes();
    frame();
    ASSERT_GT(shadow->getShadowVolumesUsed(), 0);

    // About 7 units from the middle on each side: exactly one sample lies in the shadow.
    const RGBA samples[4] = {atLandscape(210, 160), atLandscape(270, 160), atLandscape(240, 130),
                             atLandscape(240, 190)};
    int dark = 0, white = 0;
    for (const RGBA& c : samples) {
        if (c.r < 180 && c.g < 180 && c.b < 180)
            ++dark;
        else if (isColour(c, 255, 255, 255))
            ++white;
    }
    EXPECT_EQ(dark, 1) << samples[0] << samples[1] << samples[2] << samples[3];
    EXPECT_EQ(white, 3);
}

} // namespace
