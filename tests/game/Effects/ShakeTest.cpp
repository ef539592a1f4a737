// The camera shake: the vertical offsets each mechanism writes frame by frame.

#include "ManagerTestSupport.h"

#include "ICameraSceneNode.h"

using namespace fxtest;
using zoz::core::vector3df;

namespace {

// Steps the same manager once per frame, so entry i is Y after i + 1 updates; a second call
// carries on from the swing phase the first one left.
std::vector<float> OffsetsY(CSpecialFXManager& fx, int frames)
{
    std::vector<float> ys;
    for (int i = 0; i < frames; ++i) {
        fx.UpdateShakeScreenSfx();
        ys.push_back(fx.m_vShakeOffset.Y);
    }
    return ys;
}

TEST_F(ManagerTest, TimedShakesWriteTheirOffsetsAndEnd)
{
    struct Case {
        const char* what;
        int type, amplitude, duration;
        std::vector<float> ys;
    };
    // Type 2 repeats 10, 0, -10 from its amplitude. Type 0 shows no trace of the 99s it is given:
    // its peaks 20, 16, 10 and 5 are its own.
    const Case cases[] = {
        { "alternating", 2, 10, 3, { 10, 0, -10, 10, 0, -10, 10, 0, -10, 10, 0, 0, 0 } },
        { "decaying table", 0, 99, 99, { 20, 0, -20, 16, 0, -16, 10, 0, -10, 5, 0, -5, 0, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSpecialFXManager fx(game);
        fx.OpenSfxShakeScreen(c.type, c.amplitude, c.duration);
        // The sustained swing, idle, zeroes the offset every fourth frame: hold the
        // last written value in between by reading only what this shake writes.
        fx.m_Shake.nSwingLength = 1000;
        EXPECT_EQ(c.ys, OffsetsY(fx, (int)c.ys.size()));
        EXPECT_FALSE(fx.m_Shake.bOn);
    }
}

TEST_F(ManagerTest, SustainedSwingRunsUntilItsAmplitudeIsZero)
{
    CSpecialFXManager fx(game);
    fx.OpenSfxShakeScreen(1, 8, 0);
    EXPECT_EQ((std::vector<float>{ 8, 0, -8, 0, 8, 0, -8, 0 }), OffsetsY(fx, 8));
    fx.CloseSfxShakeScreen();
    // Closing does not stop this swing: the next four frames repeat the same cycle at amplitude 8.
    EXPECT_EQ((std::vector<float>{ 8, 0, -8, 0 }), OffsetsY(fx, 4));
    fx.SetSfxShakeScreenSwingForSustainType(0);
    // A hand-planted 3 shows which frames write: with amplitude 0 it survives three frames, and
    // the fourth zeroes it.
    fx.m_vShakeOffset = vector3df(0, 3, 0);
    EXPECT_EQ((std::vector<float>{ 3, 3, 3, 0, 0 }), OffsetsY(fx, 5));
}

TEST_F(ManagerTest, EnvelopeShakeRisesHoldsAndFallsAlongTheViewWhenGivenNoDirection)
{
    // The camera looks along +z, so a shake along the view shows in Z and leaves X at 0.
    zoz::scene::ICameraSceneNode* camera =
        Scene()->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 100), -1);
    Scene()->setActiveCamera(camera);
    camera->updateAbsolutePosition(false);
    CSpecialFXManager fx(game);
    fx.OpenSfxShakeScreenNew({ 0, 0, 0, 30, 0, 2, 3, 5 });
    std::vector<float> zs;
    for (int i = 0; i < 11; ++i) {
        fx.UpdateShakeScreenSfx();
        EXPECT_NEAR(0.0f, fx.m_vShakeOffset.X, 1e-4f);
        zs.push_back(fx.m_vShakeOffset.Z);
    }
    // The size climbs by 15 over 2 frames to 30, holds for 3, then falls by 6 a frame over 5,
    // while the sign flips every frame. That makes 2 + 3 + 5 updates and a last one at 0.
    const std::vector<float> expected{ 0, -15, 30, -30, 30, -30, 24, -18, 12, -6, 0 };
    ASSERT_EQ(expected.size(), zs.size());
    for (size_t i = 0; i < zs.size(); ++i)
        EXPECT_NEAR(expected[i], zs[i], 1e-3f) << i;
    EXPECT_FALSE(fx.m_Shake.bEnvelopeOn);

    // With no rise time, the first update already gives the full 7 along the given y direction.
    fx.OpenSfxShakeScreenNew({ 0, 1, 0, 7, 0, 0, 2, 1 });
    fx.UpdateShakeScreenSfx();
    EXPECT_FLOAT_EQ(7.0f, fx.m_vShakeOffset.Y);
    fx.CloseSfxShakeScreen();
    // Unlike the sustained swing, an envelope shake ends at once on closing, and its offset is
    // cleared.
    EXPECT_EQ(vector3df(0, 0, 0), fx.m_vShakeOffset);
    EXPECT_FALSE(fx.m_Shake.bEnvelopeOn);
    camera->remove();
}

} // namespace
