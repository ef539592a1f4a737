// The ribbon trail's lengths and samples, the shock wave's rings, the bow
// wave's placement, the lens flare's glows and the roar's restart.

#include "EffectsTestSupport.h"

#include "ASprite.h"
#include "BdaeSample.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "SFX_3DSprite.h"
#include "SFX_FootWaterWave.h"
#include "SFX_LensFlare.h"
#include "SFX_RoarEffect2.h"
#include "SFX_ShockWave.h"
#include "SFX_TrailSceneNode.h"

#include <cmath>

using namespace fxtest;
using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

using GeometryTest = EffectsTest;

// The node comes back with the reference that new gave it, and has no parent to hold another, so
// each test ends by calling drop() on the trail it got here.
CSfxTrailSceneNode* StartedTrail(const STrailStartParam& param)
{
    CSfxTrailSceneNode* trail = new CSfxTrailSceneNode(nullptr, CZozDevice::GetSceneManager(), -1);
    trail->Start(param);
    return trail;
}

// Ten points make nine segments of four samples, 36 in all, so what limits the visible length here
// is the growth per update and the preset's maximum of 10, not the path.
TEST_F(GeometryTest, TrailGrowsToItsMaximumAndShrinksAway)
{
    CSfxTrailSceneNode* trail = StartedTrail(STrailStartParam::GetHeroHitTrailParam());
    for (int i = 0; i < 10; ++i)
        trail->AddTrackPointWithNormal(vector3df(i * 10.0f, 0, 0), vector3df(0, 0, 1));
    std::vector<int> visible, vertices;
    for (int i = 0; i < 6; ++i) {
        trail->Update();
        visible.push_back(trail->m_nVisible);
        vertices.push_back(trail->m_nVertexCount);
    }
    // Each update shows three more samples. The fourth passes the maximum and stands at 12 for one
    // frame, and the fifth brings it back to 10, where it stays.
    EXPECT_EQ((std::vector<int>{ 3, 6, 9, 12, 10, 10 }), visible);
    // Each pair of neighbouring samples gives a quad of six vertices, so the count is 6 × (visible
    // − 1): 3 samples give 12, 12 give 66 and 10 give 54.
    EXPECT_EQ((std::vector<int>{ 12, 30, 48, 66, 54, 54 }), vertices);
    // Width 200: the edges lie 100 to each side of the path.
    EXPECT_NEAR(100.0f, trail->m_Vertices[0].Pos.Z, 1e-3f);
    EXPECT_NEAR(-100.0f, trail->m_Vertices[1].Pos.Z, 1e-3f);
    // The texture's V coordinate runs across the ribbon, 1 on the edge that lies along the given
    // side vector and 0 on the opposite one.
    EXPECT_EQ(1.0f, trail->m_Vertices[0].TCoords.Y);
    EXPECT_EQ(0.0f, trail->m_Vertices[1].TCoords.Y);

    trail->m_bFadeOut = true;
    visible.clear();
    for (int i = 0; i < 4; ++i) {
        trail->Update();
        visible.push_back(trail->m_nVisible);
    }
    // Fading takes three samples off per update, 10 to 7, 4 and 1. The last step stops at 0
    // instead of going to −2, and reaching 0 is what switches the trail off.
    EXPECT_EQ((std::vector<int>{ 7, 4, 1, 0 }), visible);
    EXPECT_FALSE(trail->m_bActive);
    trail->drop();
}

// The edge arrays are ordered from the newest sample to the oldest, so adding a point moves the
// existing samples back by one segment.
TEST_F(GeometryTest, TrailSamplesEachSegmentNewestFirst)
{
    // A trail that was never started ignores its points: neither a node nor a sample is stored.
    CSfxTrailSceneNode* idle = new CSfxTrailSceneNode(nullptr, Scene(), -1);
    idle->AddTrackPointWithNormal(vector3df(0, 0, 0), vector3df(0, 0, 1));
    EXPECT_EQ(0, idle->m_nSampleCount);
    EXPECT_EQ(0, idle->m_nNodeCount);
    idle->drop();

    CSfxTrailSceneNode* trail = StartedTrail(STrailStartParam::GetHeroHitTrailParam());
    trail->AddTrackPointWithNormal(vector3df(0, 0, 0), vector3df(0, 0, 1));
    // A single point spans no segment, so samples appear only with the second one.
    EXPECT_EQ(0, trail->m_nSampleCount);
    trail->AddTrackPointWithNormal(vector3df(30, 0, 0), vector3df(0, 0, 1));
    // The four samples of a segment include both of its ends. Index 0 is the new point at X = 30
    // and index 3 the old one at X = 0.
    EXPECT_EQ(4, trail->m_nSampleCount);
    ExpectVec(vector3df(30, 0, 100), trail->m_EdgeA[0]);
    ExpectVec(vector3df(0, 0, -100), trail->m_EdgeB[3]);
    trail->AddTrackPointWithNormal(vector3df(60, 0, 0), vector3df(0, 0, 1));
    EXPECT_EQ(8, trail->m_nSampleCount);
    ExpectVec(vector3df(60, 0, 100), trail->m_EdgeA[0]);
    // The point shared by two segments is sampled twice, as the last sample of the newer segment
    // and the first of the older, so indices 3 and 4 both lie at X = 30.
    ExpectVec(vector3df(30, 0, 100), trail->m_EdgeA[3]);
    ExpectVec(vector3df(30, 0, 100), trail->m_EdgeA[4]);
    ExpectVec(vector3df(0, 0, 100), trail->m_EdgeA[7]);

    // This brings the total to 300 points, more than the trail keeps. The nodes stop at 255 and
    // the samples at 140, which is 35 segments of four, while index 0 must still follow the newest
    // point.
    for (int i = 3; i < 300; ++i)
        trail->AddTrackPointWithNormal(vector3df(i * 30.0f, 0, 0), vector3df(0, 0, 1));
    EXPECT_EQ(255, trail->m_nNodeCount);
    EXPECT_EQ(140, trail->m_nSampleCount);
    ExpectVec(vector3df(299 * 30.0f, 0, 100), trail->m_EdgeA[0], 1e-1f);
    trail->drop();
}

// A zero side vector has no direction to normalise. The trail must carry on with a zero normal and
// both edges on the path, since a NaN here would spread into the vertices and fail the comparison
// of X.
TEST_F(GeometryTest, TrailWithAZeroSideCollapsesOntoItsPath)
{
    CSfxTrailSceneNode* trail = StartedTrail(STrailStartParam::GetFlyStoneTrailParam());
    for (int i = 0; i < 4; ++i)
        trail->AddTrackPointWithNormal(vector3df(0, i * 10.0f, 0), vector3df(0, 0, 0));
    trail->Update();
    // Without any vertices the loop below would pass without checking anything.
    ASSERT_GT(trail->m_nVertexCount, 0);
    for (int i = 0; i < trail->m_nVertexCount; ++i) {
        EXPECT_EQ(vector3df(0, 0, 0), trail->m_Vertices[i].Normal);
        EXPECT_EQ(0.0f, trail->m_Vertices[i].Pos.X);
    }
    trail->drop();
}

TEST_F(GeometryTest, TrailPresets)
{
    struct Case {
        const STrailStartParam& param;
        int width, maximum;
    };
    const Case cases[] = {
        { STrailStartParam::GetHeroHitTrailParam(), 200, 10 },
        { STrailStartParam::GetFlyRotateShieldNoseTrailParam(), 50, 32 },
        { STrailStartParam::GetEnemyDueFlyingTrailParam(), 200, 32 },
        { STrailStartParam::GetStrongBossHitTrailParam(), 300, 64 },
        { STrailStartParam::GetStrongHitTrailParam(), 300, 16 },
        { STrailStartParam::GetFlyStoneTrailParam(), 100, 64 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.width, c.param.width);
        EXPECT_EQ(0, c.param.minimum);
        EXPECT_EQ(c.maximum, c.param.maximum);
        EXPECT_EQ(40.0f, c.param.density);
    }
    // The requested maximum of 500 is cut to 128, while a density of 40 gives the four samples per
    // segment that the other tests count on.
    CSfxTrailSceneNode* trail = StartedTrail({ 10, 0, 500, 40.0f });
    EXPECT_EQ(128, trail->m_nMaximum);
    EXPECT_EQ(4, trail->m_nSamplesPerSegment);
    EXPECT_EQ(1u, trail->getMaterialCount());
    // The trail has one material, and asking for an index beyond it still yields the additive one.
    EXPECT_EQ(zoz::video::EMT_TRANSPARENT_ADD_COLOR, trail->getMaterial(5).getMaterialType());
    trail->drop();
}

// The radii grow linearly with the elapsed time: the inner one by 0.5 per millisecond, from 50 to
// 175 after 250 ms, and the outer one by 0.8, from 300 to 500. Alpha falls from 255 to 0 over 500
// ms.
TEST_F(GeometryTest, ShockWaveGrowsAndFadesOverItsDuration)
{
    CSfxShockWave wave;
    wave.m_pDriver = CZozDevice::GetVideoDriver();
    CSfxShockWave::SInitParam param;
    wave.Initialize(param, nullptr, nullptr, zoz::video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(50, wave.m_nInnerRadius);
    EXPECT_EQ(227, wave.m_nMiddleRadius);
    EXPECT_EQ(300, wave.m_nOuterRadius);
    // 36 sides of six vertices each.
    EXPECT_EQ(216, wave.m_nVertexCount);
    EXPECT_FALSE(wave.m_bActive);
    // Time given to an inactive wave is not counted.
    wave.Update(100);
    EXPECT_EQ(0, wave.m_nElapsed);

    struct Step {
        int ms;
        int inner, middle, outer, alpha;
        bool active;
    };
    // The steps add up on one wave, to 250, 450 and 500 ms. Alpha is cut to a whole number: 255 ×
    // 0.5 = 127.5 gives 127 and 255 × 0.1 = 25.5 gives 25.
    const Step steps[] = {
        { 250, 175, 438, 500, 127, true },
        { 200, 275, 607, 660, 25, true },
        { 50, 275, 607, 660, 25, false }, // reaching the duration stops without a rebuild
    };
    wave.m_bActive = true;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ms);
        wave.Update(s.ms);
        EXPECT_EQ(s.inner, wave.m_nInnerRadius);
        EXPECT_EQ(s.middle, wave.m_nMiddleRadius);
        EXPECT_EQ(s.outer, wave.m_nOuterRadius);
        EXPECT_EQ((unsigned)s.alpha, wave.m_Layer1[0].Color.getAlpha());
        EXPECT_EQ((unsigned)s.alpha, wave.m_Layer2[7].Color.getAlpha());
        EXPECT_EQ(s.active, wave.m_bActive);
    }
    // The ring closes, the middle circle is lifted by 0.2 × (300 − 50), and the ring lies in its plane.
    ExpectVec(wave.m_Outer[0], wave.m_Outer[36], 1e-2f);
    ExpectVec(vector3df(0, 50, 607), wave.m_Middle[0], 1e-2f);
    ExpectVec(vector3df(0, 0, 275), wave.m_Inner[0], 1e-2f);
    EXPECT_NEAR(0.0f, wave.m_Outer[9].Y, 1e-3f);
    // Point 9 of 36 is a quarter of the way round. Its length is checked, so the test does not
    // depend on which way round the ring is built.
    EXPECT_NEAR(660.0f, wave.m_Outer[9].getLength(), 1e-1f);

    // Reset must also clear the elapsed time. With 500 ms still on the clock the next update would
    // end the wave instead of giving the radius 175 of the first step.
    wave.Reset(param);
    wave.m_bActive = true;
    wave.Update(250);
    EXPECT_EQ(175, wave.m_nInnerRadius);
}

// The wave stands 100 units from the given point along the direction: (5, 0, 0) with direction (1,
// 0, 0) gives (105, 0, 0). A zero direction leaves it on the point, unturned.
TEST_F(GeometryTest, BowWaveSitsAheadOfTheHeroTurnedAlongItsMovement)
{
    const std::map<std::string, std::string> actors = fixtures::sampleActors();
    WriteFile("Actors/water_wave.bdae", actors.at("Actors/obj_forest_butterfly.bdae"));
    CSfxFootWaterWave wave;
    wave.m_pGame = game;
    wave.Load();
    ASSERT_NE(nullptr, wave.m_pWave->pNode);
    EXPECT_FALSE(wave.m_pWave->pNode->isVisible());
    wave.Start();
    EXPECT_TRUE(wave.m_pTrail->m_bActive);

    struct Case {
        vector3df direction, place;
        quaternion rotation;
    };
    // Sine and cosine of 45 degrees, the Y and W parts of a quarter turn about Y.
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        { vector3df(0, 0, 0), vector3df(5, 0, 0), quaternion(0, 0, 0, 1) },
        { vector3df(0, 0, -1), vector3df(5, 0, -100), quaternion(0, 0, 0, 1) },
        { vector3df(1, 0, 0), vector3df(105, 0, 0), quaternion(0, r, 0, r) },
    };
    for (const Case& c : cases) {
        wave.AddTrailPoint(vector3df(5, 0, 0), c.direction);
        ExpectVec(c.place, wave.m_pWave->pNode->getPosition());
        const quaternion q = wave.m_pWave->pNode->getRotation();
        EXPECT_NEAR(c.rotation.X, q.X, 1e-4f);
        EXPECT_NEAR(c.rotation.Y, q.Y, 1e-4f);
        EXPECT_NEAR(c.rotation.W, q.W, 1e-4f);
        EXPECT_FALSE(wave.m_pWave->bFree);
        EXPECT_TRUE(wave.m_pWave->pNode->isVisible());
    }
    // Moving along +Z turns the wave half round: the result points (0, 0, -1) back along +Z.
    wave.AddTrailPoint(vector3df(0, 0, 0), vector3df(0, 0, 1));
    // A turned vector is compared here instead of the quaternion's parts, because a quaternion and
    // its negative stand for the same turn.
    vector3df forward(0, 0, 1);
    forward = wave.m_pWave->pNode->getRotation() * forward;
    ExpectVec(vector3df(0, 0, -1), forward);

    // The wave's mesh disappears at once, while the trail is only told to fade and needs further
    // updates to shrink away.
    wave.Stop();
    EXPECT_FALSE(wave.m_pWave->pNode->isVisible());
    EXPECT_TRUE(wave.m_pTrail->m_bFadeOut);
    wave.Unload();
    EXPECT_EQ(nullptr, wave.m_pWave);
}

// Each glow lies on the line through the light and the screen's centre, at its own factor times
// 0.8 of the distance. For a light at (0, 0) on a 480 × 320 screen that distance is 192 across, so
// spot 0 at 1.3 lands at 240 − 249 = −9 and spot 7 at −0.8 on the far side, at 240 + 153 = 393.
TEST_F(GeometryTest, LensFlareStringsItsGlowsThroughTheCentreAndFadesOffScreen)
{
    CLensFlare flare(nullptr);
    flare.Load(nullptr);
    struct Case {
        int x, y;
        bool hide;
        int spot0X, spot0Y, spot7X, alpha;
    };
    // Alpha depends on how far the light is off the screen: 1500 to the left leaves 127 and 3000
    // leaves 0. The hide flag forces 0 too, but the glows are still placed.
    const Case cases[] = {
        { 240, 160, false, 240, 160, 240, 255 },
        { 0, 0, false, 240 - (int)(192 * 1.3f), 160 - (int)(128 * 1.3f), 240 - (int)(192 * -0.8f), 255 },
        { -1500, 160, false, 240 - (int)(1392 * 1.3f), 160, 240 - (int)(1392 * -0.8f), 127 },
        { -3000, 160, false, 240 - (int)(2592 * 1.3f), 160, 240 - (int)(2592 * -0.8f), 0 },
        { 100, 400, true, 240 - (int)(112 * 1.3f), 160 - (int)(-192 * 1.3f), 240 - (int)(112 * -0.8f), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        flare.Render(c.x, c.y, 480, 320, c.hide);
        EXPECT_EQ(c.spot0X, flare.m_Spots[0].nX);
        EXPECT_EQ(c.spot0Y, flare.m_Spots[0].nY);
        EXPECT_EQ(c.spot7X, flare.m_Spots[7].nX);
        for (const CLensFlareSpot& spot : flare.m_Spots)
            EXPECT_EQ(c.alpha, spot.nAlpha);
    }
    EXPECT_EQ(4, flare.m_Spots[7].nFrame);
    EXPECT_FLOAT_EQ(-0.3f, flare.m_Spots[6].fPosition);
}

// Playing a roar that is already running must move it, turn it and start its clip again, not let
// the old run continue.
TEST_F(GeometryTest, RoarRestartsItsClipAtTheNewPlace)
{
    const std::map<std::string, std::string> actors = fixtures::sampleActors();
    WriteFile("Actors/mouth_effect.bdae", actors.at("Actors/obj_forest_butterfly.bdae"));
    CSfxRoarEffect2 roar;
    roar.Load();
    ASSERT_NE(nullptr, roar.m_pRecord->pNode);
    ASSERT_NE(nullptr, roar.m_pRecord->pTimeline);
    EXPECT_FALSE(roar.m_pRecord->pNode->isVisible());
    ExpectVec(vector3df(1.5f, 1.5f, 1.5f), roar.m_pRecord->pNode->getScale());
    roar.Play(vector3df(1, 2, 3), vector3df(0, 0, 1), true);
    // Moves the clip away from its start, so that the check below can tell a restart from a clip
    // that merely never advanced.
    roar.m_pRecord->pTimeline->jumpTo(400);
    // The direction need not have unit length: (0, 0, -3) gives a plain half turn about Y, without
    // scaling.
    roar.Play(vector3df(4, 5, 6), vector3df(0, 0, -3), true);
    ExpectVec(vector3df(4, 5, 6), roar.m_pRecord->pNode->getPosition());
    EXPECT_EQ(roar.m_pRecord->pTimeline->getClipStart(0), roar.m_pRecord->pTimeline->getCurrentTime());
    vector3df forward = roar.m_pRecord->pNode->getRotation() * vector3df(0, 0, -1);
    ExpectVec(vector3df(0, 0, 1), forward);
    roar.Stop();
    EXPECT_FALSE(roar.m_pRecord->pNode->isVisible());

    CSfxRoarEffect2 missing;
    // The relative path works because the fixture made the temporary directory the current one.
    // With the file gone, Load, Play and Stop only have to return.
    std::remove("Actors/mouth_effect.bdae");
    missing.Load();
    missing.Play(vector3df(0, 0, 0), vector3df(0, 0, 1), true);
    missing.Stop();
}

} // namespace
