// The chain, the dynamic chain, the silk thread, the light beam and the light
// spot: the meshes they build from their points, and what they draw on
// Mesa's GL ES 1.1.

#include "../Effects/EffectsTestSupport.h"

#include "CActor_AIMoves.h"
#include "CObjectChain.h"
#include "CObjectLight.h"
#include "CObjectSilk.h"
#include "CObjectSpot.h"
#include "ICameraSceneNode.h"
#include "IVideoDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace swingtest {
namespace lines {

using zoz::core::vector3df;

void expectNear(const vector3df& expected, const vector3df& actual, float tolerance = 0.01f)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

// The flat ring of a chain of radius r.
const float kR = 50.0f;
const vector3df kC0(-0.8660254f * kR, 0, 0.5f * kR), kC1(0.8660254f * kR, 0, 0.5f * kR), kC2(0, 0, -kR);

TEST(LineChain, RingsStandAcrossTheDirectionFromTheLastCorner)
{
    struct Case {
        const char* name;
        vector3df next;
        // The second ring's corner offsets from its point.
        vector3df c0, c1, c2;
    } cases[] = {
        // Straight up from the last corner: the flat ring unturned.
        {"up", vector3df(0, 1000, -50), kC0, kC1, kC2},
        // Straight down: half a turn about z, so the first two corners swap.
        {"down", vector3df(0, -1000, -50), kC1, kC0, kC2},
        // Along +x: the ring's y axis turns onto x, so its corners stand in the YZ plane.
        {"along x", vector3df(1000, 0, -50), vector3df(0, 0.8660254f * kR, 0.5f * kR),
         vector3df(0, -0.8660254f * kR, 0.5f * kR), kC2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CObjectChain chain;
        chain.AddPoint(vector3df(0, 0, 0));
        EXPECT_EQ(1, chain.RingCount());
        expectNear(kC2, chain.m_Points[2]);
        chain.AddPoint(c.next);
        ASSERT_EQ(2, chain.RingCount());
        expectNear(c.next + c.c0, chain.m_Points[3]);
        expectNear(c.next + c.c1, chain.m_Points[4]);
        expectNear(c.next + c.c2, chain.m_Points[5]);
        // The first ring is laid again, turned the same, about its own third corner.
        expectNear(kC2 + c.c0, chain.m_Points[0]);
        expectNear(kC2 + c.c1, chain.m_Points[1]);
        expectNear(kC2 + c.c2, chain.m_Points[2]);
    }
}

TEST(LineChain, ASegmentRepeatsItsTextureEveryFiftyUnitsInWholeSteps)
{
    struct Case {
        float length;
        float v;
    } cases[] = {{49.9f, 0}, {50, 1}, {120, 2}, {999.5f, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CObjectChain chain;
        chain.AddPoint(vector3df(0, 0, 0));
        // Straight up from the third corner: the corners move by the length exactly.
        chain.AddPoint(vector3df(0, c.length, -kR));
        for (int k = 0; k < 3; ++k) {
            const zoz::video::S3DVertex* face = &chain.m_Vertices[6 * k];
            EXPECT_EQ(c.v, face[0].TCoords.Y);
            EXPECT_EQ(0.0f, face[0].TCoords.X);
            EXPECT_EQ(c.v, face[1].TCoords.Y);
            EXPECT_EQ(1.0f, face[1].TCoords.X);
            EXPECT_EQ(0.0f, face[2].TCoords.Y);
            EXPECT_EQ(0.0f, face[3].TCoords.Y);
            EXPECT_EQ(c.v, face[4].TCoords.Y);
            EXPECT_EQ(0.0f, face[5].TCoords.Y);
            EXPECT_EQ(1.0f, face[5].TCoords.X);
        }
    }
}

TEST(LineChain, ThreeFacesJoinTwoRingsTheFirstFacingZAndTheOthersOutward)
{
    CObjectChain chain;
    chain.AddPoint(vector3df(0, 0, 0));
    chain.AddPoint(vector3df(0, 500, -kR));
    const vector3df* P = &chain.m_Points[0];
    const vector3df* N = &chain.m_Points[3];
    const vector3df axis = (P[0] + P[1] + P[2]) / 3.0f;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int k1 = (k + 1) % 3;
        const zoz::video::S3DVertex* f = &chain.m_Vertices[6 * k];
        const vector3df expected[6] = {N[k], N[k1], P[k], P[k], N[k1], P[k1]};
        for (int i = 0; i < 6; ++i) {
            expectNear(expected[i], f[i].Pos);
            EXPECT_EQ(0xFFFFFFFFu, f[i].Color.color);
            EXPECT_EQ(6 * k + i, chain.m_Indices[6 * k + i]);
        }
        if (k == 0) {
            expectNear(vector3df(0, 0, 1), f[0].Normal);
            continue;
        }
        EXPECT_NEAR(1.0f, f[0].Normal.getLength(), 1e-4f);
        // At right angles to the face, and away from the tube's middle.
        EXPECT_NEAR(0.0f, f[0].Normal.dotProduct(N[k1] - N[k]), 1e-3f);
        EXPECT_NEAR(0.0f, f[0].Normal.dotProduct(P[k] - N[k]), 1e-3f);
        const vector3df mid = (P[k] + P[k1]) / 2.0f - vector3df(axis.X, P[k].Y, axis.Z);
        EXPECT_GT(f[0].Normal.dotProduct(mid), 0.0f);
    }
}

TEST(LineChain, TheThirtyThirdRingIsIgnoredAndClearStartsOver)
{
    CObjectChain chain;
    for (int i = 0; i < 40; ++i)
        chain.AddPoint(vector3df(0, 100.0f * i, 0));
    EXPECT_EQ(96, chain.m_nPointCount);
    EXPECT_EQ(32, chain.RingCount());
    // The last ring stands around the 32nd point.
    expectNear(vector3df(0, 3100, 0), (chain.m_Points[93] + chain.m_Points[94] + chain.m_Points[95]) / 3.0f);
    chain.Clear();
    EXPECT_EQ(0, chain.m_nPointCount);
    EXPECT_EQ(vector3df(), chain.m_Points[0]);
    EXPECT_EQ(0, chain.m_Indices[17]);
    chain.AddPoint(vector3df(7, 7, 7));
    expectNear(vector3df(7, 7, 7) + kC0, chain.m_Points[0]);
}

TEST(LineChain, ADynamicChainFollowsTheThrowSampledEveryTwentyMilliseconds)
{
    CRandom random;
    struct Case {
        int duration;
        int rings;
    } cases[] = {{0, 1}, {19, 1}, {20, 2}, {100, 6}, {3000, 32}, {-20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        CObjectDynamicChain chain;
        const vector3df start(100, 200, 300), end(2100, 200, 300);
        const vector3df last = chain.SetDynamicParam(start, end, c.duration, 0.0f);
        EXPECT_EQ(c.rings, chain.RingCount());
        EXPECT_EQ(start, chain.m_vStart);
        EXPECT_EQ(end, chain.m_vEnd);
        if (c.rings == 0) {
            EXPECT_EQ(vector3df(), last);
            continue;
        }
        // The same throw flown step by step lands where the chain ends.
        const CActor_AIParabolaMove* flight = static_cast<CActor_AIParabolaMove*>(chain.m_pFlight);
        CActor_AIParabolaMove again;
        CActor_AIParabolaMove::InitParam param;
        param.start = flight->m_Param.start;
        param.direction = flight->m_Param.direction;
        param.speed = flight->m_Param.speed;
        again.Initialize(&param);
        vector3df p = start;
        for (int t = 20; t <= c.duration; t += 20) {
            again.Update(20);
            p = again.m_vPosition;
        }
        expectNear(p, last, 0.5f);
        expectNear(start, param.start);
        // A throw that goes up first: the launch climbs.
        EXPECT_GT(param.direction.Y, 0.0f);
    }
}

TEST(LineSilk, TheThreadIsTwoQuadsAlongTheWorldAxesWhateverItsDirection)
{
    CObjectSilk silk;
    const vector3df a(0, 1000, 0), b(300, 0, 400);
    silk.SetPosition(a, b);
    const struct {
        vector3df pos;
        float u, v;
    } expected[6] = {
        {a + vector3df(10, 0, 0), 0, 0}, {b + vector3df(10, 0, 0), 0, 1}, {b + vector3df(0, 0, 20), 1, 1},
        {a + vector3df(0, 0, 20), 1, 0}, {a - vector3df(10, 0, 0), 0, 1}, {b - vector3df(10, 0, 0), 0, 0},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].pos, silk.m_Vertices[i].Pos);
        EXPECT_EQ(expected[i].u, silk.m_Vertices[i].TCoords.X);
        EXPECT_EQ(expected[i].v, silk.m_Vertices[i].TCoords.Y);
        EXPECT_EQ(vector3df(0, 0, 1), silk.m_Vertices[i].Normal);
    }
    const zoz::u16 indices[12] = {0, 1, 2, 0, 2, 3, 3, 2, 5, 3, 5, 4};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(indices[i], silk.m_Indices[i]);
}

TEST(LineBeam, EachSegmentIsTwoCrossedStripsTexturedAlongTheBeam)
{
    struct Case {
        const char* name;
        vector3df from, to;
        float t;
        float vf;
    } cases[] = {
        {"120 long", vector3df(0, 0, 0), vector3df(120, 0, 0), 0.5f, 2.5f},
        {"shorter than 50", vector3df(0, 0, 0), vector3df(49, 0, 0), 0.25f, 0.25f},
        {"no length", vector3df(7, 7, 7), vector3df(7, 7, 7), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CObjectLight beam;
        beam.m_nWidth = 80;
        beam.AddPoint(c.from);
        beam.AddPoint(c.to);
        beam.CalcRenderMeshBuff(vector3df(0, 1, 0), c.t);
        const zoz::video::S3DVertex* a = beam.m_StripA;
        const zoz::video::S3DVertex* b = beam.m_StripB;
        const float v[6] = {c.t, c.vf, c.t, c.t, c.vf, c.vf};
        const float u[6] = {0, 0, 1, 1, 0, 1};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(v[i], a[i].TCoords.Y);
            EXPECT_EQ(u[i], a[i].TCoords.X);
            EXPECT_EQ(v[i], b[i].TCoords.Y);
            EXPECT_EQ(vector3df(0, -1, 0), a[i].Normal);
            EXPECT_EQ(i, beam.m_IndicesA[i]);
            EXPECT_EQ(i, beam.m_IndicesB[i]);
        }
        if (c.from == c.to) {
            // Without a direction the strips have no width.
            expectNear(c.from, a[2].Pos);
            continue;
        }
        // Strip A lies flat across the up vector, 80 to either side; strip B
        // stands upright across it.
        expectNear(c.from + vector3df(0, 0, 80), a[0].Pos);
        expectNear(c.to + vector3df(0, 0, 80), a[1].Pos);
        expectNear(c.from - vector3df(0, 0, 80), a[2].Pos);
        expectNear(c.to - vector3df(0, 0, 80), a[5].Pos);
        EXPECT_NEAR(80.0f, std::fabs(b[0].Pos.Y - c.from.Y), 0.01f);
        EXPECT_NEAR(c.from.Z, b[0].Pos.Z, 0.01f);
        EXPECT_NEAR(-(b[0].Pos.Y - c.from.Y), b[2].Pos.Y - c.from.Y, 0.01f);
    }
}

TEST(LineBeam, OnePointDrawsNothingASeventeenthIsIgnoredAndEachDrawingSlidesTheTexture)
{
    CObjectLight beam;
    beam.AddPoint(vector3df(0, 0, 0));
    beam.CalcRenderMeshBuff(vector3df(0, 1, 0), 0);
    beam.Render();
    EXPECT_EQ(0.0f, beam.m_StripA[0].TCoords.X);
    for (int i = 1; i < 20; ++i)
        beam.AddPoint(vector3df(100.0f * i, 0, 0));
    EXPECT_EQ(16, beam.m_nPointCount);
    EXPECT_EQ(vector3df(1500, 0, 0), beam.m_Points[15]);
    beam.CalcRenderMeshBuff(vector3df(0, 1, 0), 0);
    for (int i = 0; i < 10; ++i)
        beam.Render();
    // Every built vertex of the fifteen segments moved by 1.0, the rest not at all.
    EXPECT_NEAR(1.0f, beam.m_StripA[0].TCoords.X, 1e-5f);
    EXPECT_NEAR(2.0f, beam.m_StripB[89].TCoords.X, 1e-5f);
    beam.Clear();
    EXPECT_EQ(0, beam.m_nPointCount);
    EXPECT_EQ(0.0f, beam.m_StripB[89].TCoords.X);
}

TEST(LineSpot, TheSquareLiesAcrossItsNormalWithEdgesAsLongAsTheNormalsXYPart)
{
    struct Case {
        vector3df normal;
        // Corners 0, 1 and 5 from the centre.
        vector3df c0, c1, c5;
    } cases[] = {
        // Facing up: T1 = (1, 0, 0), T2 = (0, 0, 1).
        {vector3df(0, 1, 0), vector3df(-130, 0, 130), vector3df(130, 0, 130), vector3df(130, 0, -130)},
        // Facing +x: T1 = (0, -1, 0), T2 = (0, 0, 1).
        {vector3df(1, 0, 0), vector3df(0, 130, 130), vector3df(0, -130, 130), vector3df(0, -130, -130)},
        // Facing z: no area.
        {vector3df(0, 0, 1), vector3df(), vector3df(), vector3df()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normal.X * 10 + c.normal.Z);
        CObjectSpot spot;
        spot.m_nSize = 130;
        spot.m_vCenter = vector3df(10, 20, 30);
        spot.m_vNormal = c.normal;
        spot.CalcMeshBuff();
        const vector3df& centre = spot.m_vCenter;
        expectNear(centre + c.c0, spot.m_Vertices[0].Pos);
        expectNear(centre + c.c1, spot.m_Vertices[1].Pos);
        expectNear(centre - c.c1, spot.m_Vertices[2].Pos);
        expectNear(centre - c.c1, spot.m_Vertices[3].Pos);
        expectNear(centre + c.c1, spot.m_Vertices[4].Pos);
        expectNear(centre + c.c5, spot.m_Vertices[5].Pos);
        EXPECT_EQ(c.normal, spot.m_Vertices[0].Normal);
        EXPECT_EQ(1.0f, spot.m_Vertices[4].TCoords.X);
        EXPECT_EQ(0.0f, spot.m_Vertices[5].TCoords.Y);
    }
}

// ---------------------------------------------------------------------------
// Pixels

class LinePixelTest : public fxtest::EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        // Pure colours, so a drawn pixel shows which texture it came from.
        WriteTexture("Actors/Chains.tga", {255, 0, 0, 255});
        WriteTexture("Actors/spidersilk.tga", {0, 255, 0, 255});
        WriteTexture("Actors/mirror_light_alpharef.tga", {0, 0, 255, 255});
        WriteTexture("Actors/light_spot_alphare.tga", {255, 255, 0, 255});
        camera = Scene()->addCameraSceneNode(nullptr, vector3df(0, 300, -1200), vector3df(0, 100, 0), -1);
        Scene()->setActiveCamera(camera);
        // The line objects keep the engine's default material, lit: a full
        // ambient light shows their textures as they are.
        Scene()->setAmbientLight(zoz::video::SColorf(1.0f, 1.0f, 1.0f, 1.0f));
    }
    void TearDown() override
    {
        if (camera)
            camera->remove();
        EffectsTest::TearDown();
    }

    struct Picture {
        int lit = 0;
        int reddish = 0;
        int greenish = 0;
        int bluish = 0;
        int yellowish = 0;
        // The lit area's bounds in the read-back frame (the game draws turned
        // to the device's portrait screen, so either axis may be the view's x).
        int minX = 480, maxX = -1, minY = 320, maxY = -1;
        /// The lit area's longer and shorter side.
        int longSide() const { return std::max(maxX - minX, maxY - minY); }
        int shortSide() const { return std::min(maxX - minX, maxY - minY); }
    };

    /// The scene with what draw draws over black.
    Picture Draw(const std::function<void()>& draw)
    {
        zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
        driver->beginScene();
        driver->setClearColor(zoz::video::SColor(255, 0, 0, 0));
        driver->clearBuffers(zoz::video::ECBF_COLOR | zoz::video::ECBF_DEPTH);
        Scene()->drawAll();
        draw();
        driver->endScene();
        Picture p;
        const std::vector<testsupport::RGBA> pixels = testsupport::readPixels(0, 0, 480, 320);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const testsupport::RGBA& c = pixels[i];
            if (c.r + c.g + c.b <= 30)
                continue;
            ++p.lit;
            p.reddish += c.r > 2 * (c.g + c.b) ? 1 : 0;
            p.greenish += c.g > 2 * (c.r + c.b) ? 1 : 0;
            p.bluish += c.b > 2 * (c.r + c.g) ? 1 : 0;
            p.yellowish += c.r > 4 * c.b && c.g > 4 * c.b ? 1 : 0;
            const int x = (int)(i % 480), y = (int)(i / 480);
            p.minX = std::min(p.minX, x);
            p.maxX = std::max(p.maxX, x);
            p.minY = std::min(p.minY, y);
            p.maxY = std::max(p.maxY, y);
        }
        return p;
    }

    zoz::scene::ICameraSceneNode* camera = nullptr;
};

TEST_F(LinePixelTest, AChainOfTwoRingsOrMoreDrawsItsTexturedTubeAndOneRingNothing)
{
    CObjectChain chain;
    chain.m_pVideoDriver = CZozDevice::GetVideoDriver();
    chain.SetTexture("Actors/Chains.tga");
    chain.m_nRadius = 20;
    chain.AddPoint(vector3df(-400, 100, 0));
    EXPECT_EQ(0, Draw([&] { chain.Render(); }).lit);
    chain.AddPoint(vector3df(0, 150, 0));
    const Picture half = Draw([&] { chain.Render(); });
    EXPECT_GT(half.lit, 100);
    EXPECT_GT(half.reddish, half.lit * 9 / 10);
    chain.AddPoint(vector3df(400, 100, 0));
    const Picture whole = Draw([&] { chain.Render(); });
    EXPECT_GT(whole.lit, half.lit * 3 / 2);
    EXPECT_GT(whole.longSide(), half.longSide() * 3 / 2);
    // Drawing leaves the world transform as it found it.
    zoz::core::matrix4 moved;
    moved.setTranslation(vector3df(5, 6, 7));
    CZozDevice::GetVideoDriver()->setTransform(zoz::video::ETS_WORLD, moved);
    chain.Render();
    EXPECT_EQ(moved, CZozDevice::GetVideoDriver()->getTransform(zoz::video::ETS_WORLD));
}

TEST_F(LinePixelTest, ASilkThreadDrawsAThinGreenLineBetweenItsEnds)
{
    CObjectSilk silk;
    silk.m_pVideoDriver = CZozDevice::GetVideoDriver();
    silk.SetTexture("Actors/spidersilk.tga");
    silk.SetPosition(vector3df(0, 600, 0), vector3df(0, -200, 0));
    // Its quads face +z and +x: seen from -z they turn their backs and are culled.
    EXPECT_EQ(0, Draw([&] { silk.Render(); }).lit);
    camera->setPosition(vector3df(300, 300, 1200));
    camera->updateAbsolutePosition(false);
    const Picture p = Draw([&] { silk.Render(); });
    EXPECT_GT(p.lit, 30);
    EXPECT_GT(p.greenish, p.lit * 9 / 10);
    // Twenty units wide seen from 1200 away: a few pixels across, long down the view.
    EXPECT_LT(p.shortSide(), 12);
    EXPECT_GT(p.longSide(), 100);
}

TEST_F(LinePixelTest, ABeamDrawsItsAdditiveStripsAcrossTheViewFromEveryAngle)
{
    CObjectLight beam;
    beam.m_pVideoDriver = CZozDevice::GetVideoDriver();
    beam.SetMaterialType(zoz::video::EMT_TRANSPARENT_ADD_COLOR);
    beam.SetTexture("Actors/mirror_light_alpharef.tga");
    beam.m_nWidth = 80;
    beam.AddPoint(vector3df(-500, 100, 0));
    beam.CalcRenderMeshBuff(camera->getUpVector(), 0);
    EXPECT_EQ(0, Draw([&] { beam.Render(); }).lit);
    // A bend: the beam goes on into the depth.
    beam.AddPoint(vector3df(0, 100, 0));
    beam.AddPoint(vector3df(0, 100, 3000));
    beam.CalcRenderMeshBuff(camera->getUpVector(), 0);
    const Picture p = Draw([&] { beam.Render(); });
    EXPECT_GT(p.lit, 500);
    EXPECT_GT(p.bluish, p.lit * 9 / 10);
    // The two segments cross the view in two directions: no thin line.
    EXPECT_GT(p.shortSide(), 20);
    // Additive: drawn twice it is no darker.
    const Picture twice = Draw([&] {
        beam.Render();
        beam.Render();
    });
    EXPECT_GE(twice.lit, p.lit);
}

TEST_F(LinePixelTest, ASpotDrawsItsSquareOnlyWhileVisibleAndFromBehindToo)
{
    CObjectSpot spot;
    spot.m_pVideoDriver = CZozDevice::GetVideoDriver();
    spot.SetMaterialType(zoz::video::EMT_TRANSPARENT_ADD_COLOR);
    spot.SetTexture("Actors/light_spot_alphare.tga");
    spot.m_nSize = 130;
    spot.m_vCenter = vector3df(0, 100, 0);
    spot.m_vNormal = vector3df(0, -0.6f, -0.8f);
    spot.CalcMeshBuff();
    EXPECT_EQ(0, Draw([&] { spot.Render(); }).lit);
    spot.m_bVisible = 1;
    const Picture front = Draw([&] { spot.Render(); });
    EXPECT_GT(front.lit, 300);
    EXPECT_GT(front.yellowish, front.lit * 9 / 10);
    EXPECT_FALSE(spot.m_Material.getFlag(zoz::video::EMF_BACK_FACE_CULLING));
    spot.m_vNormal = vector3df(0, 0.6f, 0.8f);
    spot.CalcMeshBuff();
    EXPECT_NEAR(front.lit, Draw([&] { spot.Render(); }).lit, front.lit / 20);
    // Facing along z the square folds to nothing.
    spot.m_vNormal = vector3df(0, 0, 1);
    spot.CalcMeshBuff();
    EXPECT_EQ(0, Draw([&] { spot.Render(); }).lit);
}

} // namespace lines
} // namespace swingtest
