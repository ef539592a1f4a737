// Real pixels on Mesa's GL ES 1.1: a burst of camera-facing particles drawn
// with its material; with additive blending, overlapping quads add up.

#include "COpenGLESDriver.h"
#include "CParticleSystemSceneNode.h"
#include "CSceneManager.h"
#include "GLTestContext.h"
#include "ICameraSceneNode.h"
#include "IImage.h"
#include "SVudoredeCreationParameters.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zoz;
using namespace zoz::scene;

namespace {

/// Hands out the same particles once.
class BurstEmitter : public IParticleEmitter
{
public:
    // The burst must hold at least one particle, because the direction and colour getters below
    // read Burst[0].
    explicit BurstEmitter(std::vector<SParticle> burst) : Burst(std::move(burst)) {}
    s32 emitt(u32, u32, SParticle*& out) override
    {
        if (Done)
            return 0;
        Done = true;
        // The caller gets a pointer into this emitter's own vector, not a copy, so Burst must not
        // be resized while that array is in use. Later calls return 0 and leave out untouched.
        out = Burst.data();
        return (s32)Burst.size();
    }
    void setDirection(const core::vector3df&) override {}
    void setMinParticlesPerSecond(u32) override {}
    void setMaxParticlesPerSecond(u32) override {}
    void setMinStartColor(const video::SColor&) override {}
    void setMaxStartColor(const video::SColor&) override {}
    const core::vector3df& getDirection() const override { return Burst[0].velocity; }
    u32 getMinParticlesPerSecond() const override { return 1; }
    u32 getMaxParticlesPerSecond() const override { return 1; }
    const video::SColor& getMinStartColor() const override { return Burst[0].currentColor; }
    const video::SColor& getMaxStartColor() const override { return Burst[0].currentColor; }

    std::vector<SParticle> Burst;
    bool Done = false;
};

class ParticlePixelTest : public testsupport::GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        SVudoredeCreationParameters params;
        params.DriverType = video::EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(480, 320);
        Driver = video::createOpenGLES1Driver(params, nullptr, nullptr);
        ASSERT_NE(Driver, nullptr);
        Smgr = new CSceneManager(Driver, 0, 0, 0, 0);
    }
    // Releases in reverse order of SetUp. If ASSERT_NE fails there, GoogleTest skips the test body
    // but still runs this method, so the pointers may be null here.
    void TearDown() override
    {
        if (Smgr)
            Smgr->drop();
        if (Driver)
            Driver->drop();
        GLTest::TearDown();
    }

    /// Draws two 20 x 20 particles of red 100 whose quads overlap by half,
    /// and returns the largest and the most common non-black red.
    std::pair<int, int> drawBurst(video::E_MATERIAL_TYPE type)
    {
        SParticle p;
        p.currentColor = video::SColor(255, 100, 0, 0);
        // Far beyond the times 1000 and 1001 simulated below, so neither particle expires before
        // the draw.
        p.deathTime = 100000;
        std::vector<SParticle> burst(2, p);
        // At a width of 20 the quads span x from -15 to 5 and from -5 to 15. They share 10 units,
        // while 20 units show one quad alone, which is why the single colour wins the pixel count.
        burst[0].position.set(-5, 0, 0);
        burst[1].position.set(5, 0, 0);

        IParticleSystemSceneNode* node = static_cast<ISceneManager*>(Smgr)->addParticleSystemSceneNode(false);
        BurstEmitter* e = new BurstEmitter(burst);
        node->setEmitter(e);
        e->drop();
        node->setParticleSize(core::dimension2d<f32>(20.f, 20.f));
        video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
        // White texels leave the particle's red of 100 unchanged when the texture is multiplied
        // with it.
        for (u32 y = 0; y < 4; ++y)
            for (u32 x = 0; x < 4; ++x)
                image->setPixel(x, y, video::SColor(255, 255, 255, 255));
        video::ITexture* white = Driver->addTexture("white", image);
        image->drop();
        node->setMaterialTexture(0, white);
        node->setMaterialType(type);
        node->setMaterialFlag(video::EMF_LIGHTING, false);
        // Both quads lie at z = 0, so a depth value written by the first could make the depth test
        // reject the second.
        node->setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
        // The quads wind clockwise as this driver sees them from the camera.
        node->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);

        ICameraSceneNode* cam = static_cast<ISceneManager*>(Smgr)->addCameraSceneNode(0, core::vector3df(0, 0, -60), core::vector3df(0, 0, 0));
        Smgr->setActiveCamera(cam);
        CParticleSystemSceneNode* classic = static_cast<CParticleSystemSceneNode*>(node);
        classic->doParticleSystem(1000);
        // The second step cannot double the burst, since the emitter gives out its particles once.
        classic->doParticleSystem(1001);

        Driver->beginScene();
        Driver->setClearColor(video::SColor(255, 0, 0, 0));
        // Additive blending sums with what the buffer already holds, so the black background has
        // to be in place before drawAll.
        Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
        Smgr->drawAll();
        Driver->endScene();

        const std::vector<testsupport::RGBA> px = testsupport::readPixels(0, 0, 480, 320);
        int maxRed = 0;
        int counts[256] = {0};
        for (const testsupport::RGBA& c : px) {
            maxRed = c.r > maxRed ? c.r : maxRed;
            // Leaves out the black background, which covers far more pixels than the quads and
            // would otherwise win the count.
            if (c.r > 20)
                ++counts[c.r];
        }
        // counts[0] stays 0 because of the threshold above, so an empty picture gives 0 for both
        // results. On a tie the lower red wins.
        int common = 0;
        for (int r = 1; r < 256; ++r)
            if (counts[r] > counts[common])
                common = r;
        // The test calls this method once per material, and a node left behind would add its quads
        // to the next picture.
        node->remove();
        return {maxRed, common};
    }

    video::IVideoDriver* Driver = nullptr;
    CSceneManager* Smgr = nullptr;
};

TEST_F(ParticlePixelTest, AdditiveBurstAddsWhereQuadsOverlap)
{
    struct Case {
        video::E_MATERIAL_TYPE type;
        int overlapRed;
    };
    const Case cases[] = {
        // Added on black and on each other: 100 alone, 200 where both lie.
        {video::EMT_TRANSPARENT_ADD_COLOR, 200},
        // Opaque: the second quad covers the first, no sum.
        {video::EMT_SOLID, 100},
    };
    for (const Case& c : cases) {
        const std::pair<int, int> red = drawBurst(c.type);
        SCOPED_TRACE(c.type);
        // A tolerance of 12 is small against the step of 100 between one quad and two, so the two
        // outcomes cannot be confused.
        EXPECT_NEAR(red.first, c.overlapRed, 12);
        EXPECT_NEAR(red.second, 100, 12) << "most of the burst shows one quad's colour";
    }
}

} // namespace
