// Real pixels on Mesa's GL ES 1.1 through the game's engine device: a burst
// of each particle family, a trail behind a moving point and the lens flare
// draw over a black screen, and nothing shows once they are stopped.

#include "EffectsTestSupport.h"

#include "ASprite.h"
#include "CParticleSystemSceneNode.h"
#include "EffectsSample.h"
#include "ICameraSceneNode.h"
#include "IVideoDriver.h"
#include "os.h"
#include "SFX_ActorParticles.h"
#include "SFX_AmbientParticles.h"
#include "SFX_LensFlare.h"
#include "SFX_PooledParticles.h"
#include "SFX_TrailSceneNode.h"

#include <functional>
#include <memory>

using namespace fxtest;
using zoz::core::vector3df;

namespace {

class EffectPixelTest : public EffectsTest {
protected:
    // The base set-up comes first because it provides the game and scene used below, and the
    // sample files must exist before an effect loads them.
    void SetUp() override
    {
        EffectsTest::SetUp();
        for (const auto& [name, bytes] : fixtures::sampleEffects())
            WriteFile(name, bytes);
        game->m_pDevice->m_nDeviceClass = 2;
        camera = Scene()->addCameraSceneNode(nullptr, vector3df(0, 300, -1200), vector3df(0, 100, 0), -1);
        Scene()->setActiveCamera(camera);
        // Engine time now comes from m_now alone, so a slow machine cannot change the result. The
        // tick makes the engine take up the starting value.
        zoz::os::Timer::setRealTimeSource(&EffectPixelTest::Now, this);
        zoz::os::Timer::initTimer();
        zoz::os::Timer::tick();
    }

    void TearDown() override
    {
        if (camera)
            camera->remove();
        // The source holds a pointer to this fixture, so it must be unhooked before the fixture
        // goes.
        zoz::os::Timer::setRealTimeSource(nullptr);
        zoz::os::Timer::resetForTests();
        EffectsTest::TearDown();
    }

    static zoz::u32 Now(void* self) { return static_cast<EffectPixelTest*>(self)->m_now; }

    /// Lets `ms` of engine time pass in game frames of 60 ms, animating the scene each frame.
    void Advance(int ms)
    {
        // Time passes in whole frames, rounded up: 900 ms is 15 frames, 3000 ms is 50, and 100 ms
        // would become 120.
        for (int t = 0; t < ms; t += 60) {
            m_now += 60;
            zoz::os::Timer::tick();
            // Animates without drawing; the pixels change only with the next LitPixels.
            Scene()->getRootSceneNode()->OnAnimate(zoz::os::Timer::getTime());
        }
    }

    zoz::u32 m_now = 5000;

    /// Draws the scene (and what `extra` draws) over black and counts the pixels that are not black.
    int LitPixels(const std::function<void()>& extra = nullptr)
    {
        zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
        driver->beginScene();
        driver->setClearColor(zoz::video::SColor(255, 0, 0, 0));
        driver->clearBuffers(zoz::video::ECBF_COLOR | zoz::video::ECBF_DEPTH);
        Scene()->drawAll();
        // Runs after the scene and inside the same frame, so its output lies on top and is counted
        // too.
        if (extra)
            extra();
        driver->endScene();
        int lit = 0;
        for (const testsupport::RGBA& c : testsupport::readPixels(0, 0, 480, 320))
            if (c.r + c.g + c.b > 30)
                ++lit;
        return lit;
    }

    zoz::scene::ICameraSceneNode* camera = nullptr;
};

TEST_F(EffectPixelTest, EachParticleFamilyDrawsABurstAndNothingOnceStopped)
{
    struct Case {
        const char* what;
        std::function<ISfxParticle*()> make;
        int ms = 900; // the slow smoke swells over seconds
    };
    const Case cases[] = {
        { "bonus sparkle", [] { return new CSfxBonusParticle; } },
        { "foot smoke", [] { return new CSfxFootSmokeParticle; } },
        { "jump smoke", [] { return new CSfxJumpSmokeParticle; } },
        { "roll smoke", [] { return new CSfxRollSmokeParticle; } },
        { "castle door", [] { return new CSfxCastleDoorParticle; } },
        { "bale fire", [] { return new CSfxBaleFireParticle; } },
        { "shock smoke", [] { return new CSfxShockSmokeParticle; } },
        { "fire tail", [] { return new CSFX_FireTailParticle; } },
        { "spider bomb", [] { return new CSFX_SpiderBombParticle; } },
        { "skull die", [] { return new CSFX_SkullDieParticle; } },
        { "gift sparkle", [] { return new CSfxBonusGiftParticle; } },
        { "chest halo", [] { return new CSfxChestHaloParticle; } },
        { "smoke vent", [] { return new CSFX_Smoke2Particle; }, 3000 },
        { "butterfly", [] { return new CSFX_ButterflyParticle; } },
        { "fountain", [] {
              // The fountain is given its textures by the caller, one for each of two slots, and
              // this must happen before Load.
              CSFX_FountainParticle* fx = new CSFX_FountainParticle;
              fx->SetTextureName("sfx/funtain_gold.tga", 0);
              fx->SetTextureName("sfx/funtain_gold.tga", 1);
              return fx;
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each maker returns a new object, which is owned here and destroyed before the next case
        // begins.
        std::unique_ptr<ISfxParticle> fx(c.make());
        // Set before Load, so the effect already has its game when it loads.
        fx->m_pGame = game;
        fx->Load();
        // Loading alone must show nothing, and this also proves that the previous case left
        // nothing on the screen.
        EXPECT_EQ(0, LitPixels());
        fx->Play(vector3df(0, 0, 0), vector3df(0, 0.3f, 0), true);
        Advance(c.ms);
        EXPECT_GT(LitPixels(), 20);
        fx->Stop();
        fx->Unload();
        // No time passes after Stop, so particles still alive must vanish at once and not fade
        // out.
        EXPECT_EQ(0, LitPixels());
    }
}

TEST_F(EffectPixelTest, ATrailFollowsAMovingPointAndVanishesWhenFadedOut)
{
    CSfxTrailSceneNode* trail = new CSfxTrailSceneNode(Scene()->getRootSceneNode(), Scene(), -1);
    // The pointer stays usable after this only because the root keeps its reference until remove()
    // at the end.
    trail->drop(); // the root holds it
    trail->getMaterial(0).setTexture(0, CZozDevice::GetVideoDriver()->getTexture("sfx/red_trace.tga"));
    trail->Start(STrailStartParam::GetStrongBossHitTrailParam());
    EXPECT_EQ(0, LitPixels());
    int lit = 0;
    for (int i = 0; i < 12; ++i) {
        // A point sweeping left to right across the view, its side vector upward.
        trail->AddTrackPointWithNormal(vector3df(-900.0f + i * 150.0f, 200, 0), vector3df(0, 1, 0));
        trail->Update();
        const int now = LitPixels();
        // The sweep goes from x -900 to 750, and within these 12 updates the tail must not shrink
        // faster than the head grows.
        EXPECT_GE(now, lit) << i;
        lit = now;
    }
    EXPECT_GT(lit, 500);
    trail->m_bFadeOut = true;
    // The limit of 40 updates keeps a trail that never fades from hanging the test; the check
    // below then fails instead.
    for (int i = 0; i < 40 && trail->m_bActive; ++i)
        trail->Update();
    EXPECT_FALSE(trail->m_bActive);
    EXPECT_EQ(0, LitPixels());
    trail->remove();
}

TEST_F(EffectPixelTest, TheLensFlareDrawsItsGlowsAlongTheLine)
{
    // The sprite class shares one driver, set before the sprite loads and cleared again at the end
    // so that it does not outlast this test.
    ASprite::SetVideoDriver(CZozDevice::GetVideoDriver());
    ASprite* halo = new ASprite;
    halo->LoadSprite("sfx/halo.bsprite", "sfx/halo.tga");
    ASSERT_EQ(5, halo->GetFrameCount());
    CLensFlare flare(nullptr);
    flare.Load(halo);
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    // Builds the callback for LitPixels. The inner lambda copies x, y and hide because they are
    // gone once draw2D returns; flare and driver outlive the call and are taken by reference.
    auto draw2D = [&](int x, int y, bool hide) {
        return [&, x, y, hide] {
            driver->beginScene2D();
            flare.Render(x, y, 480, 320, hide);
            driver->endScene2D();
        };
    };
    const int onScreen = LitPixels(draw2D(400, 60, false));
    EXPECT_GT(onScreen, 500);
    // The same position as the lit case, so only the hide argument can make the difference.
    EXPECT_EQ(0, LitPixels(draw2D(400, 60, true)));
    // 3000 pixels off the screen the glows are clear.
    EXPECT_EQ(0, LitPixels(draw2D(-3000, 60, false)));
    halo->drop();
    ASprite::SetVideoDriver(nullptr);
}

} // namespace
