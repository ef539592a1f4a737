// What the drawn effects hand the driver: the shock wave's two layers, the
// trail's strip, the trochoids' red paths, each between a world transform of
// identity and the one it found.

#include "CNullDriver.h"
#include "SFX_ObjectTrochoid.h"
#include "SFX_ShockWave.h"
#include "SFX_TrailSceneNode.h"
#include "SfxEngine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zoz;
using core::vector3df;

namespace {

/// Records draws and the world transforms set.
class RecordingDriver : public video::CNullDriver {
public:
    RecordingDriver() : CNullDriver(nullptr, core::dimension2d<s32>(480, 320))
    {
        // Any place other than the origin will do: it lets a restored transform be told apart from
        // an identity left behind.
        world.setTranslation(vector3df(7, 8, 9));
    }
    void setTransform(video::E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat) override
    {
        // Only world transforms are recorded; the others are dropped.
        if (state == video::ETS_WORLD) {
            world = mat;
            worlds.push_back(mat);
        }
    }
    const core::CMatrix4<f32>& getTransform(video::E_TRANSFORMATION_STATE state) const override
    {
        // Returns the recorded matrix, so an effect that saves the world transform before drawing
        // gets the one it must put back.
        return state == video::ETS_WORLD ? world : CNullDriver::getTransform(state);
    }
    void setMaterial(const video::SMaterial& material) override { materials.push_back(material); }
    // Nothing is drawn and the buffers are not looked at; only the two counts are kept.
    void drawVertexPrimitiveList(const void*, const void*, u32, u32 vertexEnd, u32 primitiveCount,
                                 video::E_VERTEX_TYPE, scene::E_PRIMITIVE_TYPE, video::E_INDEX_TYPE,
                                 video::IDriverBinding**) override
    {
        draws.push_back({ vertexEnd, primitiveCount });
    }
    void draw3DLine(const vector3df& start, const vector3df& end, video::SColor color) override
    {
        lines.push_back({ start, end, color });
    }

    struct Draw {
        u32 vertices, primitives;
    };
    struct Line {
        vector3df start, end;
        video::SColor color;
    };
    core::CMatrix4<f32> world;
    std::vector<core::CMatrix4<f32>> worlds;
    std::vector<video::SMaterial> materials;
    std::vector<Draw> draws;
    std::vector<Line> lines;
};

class DrawCallTest : public ::testing::Test {
protected:
    void SetUp() override { SfxUseEngine(nullptr, &driver); }
    // Runs before the fixture's driver member is destroyed, so the effects engine is not left
    // pointing at it.
    void TearDown() override { SfxUseEngine(nullptr, nullptr); }

    /// The world transform was set to the identity and then back to the one before.
    void ExpectWorldRestored()
    {
        // The ASSERT guards the two index accesses below. It also means the list must hold one
        // Render's transforms only, so tests that render twice clear it in between.
        ASSERT_EQ(2u, driver.worlds.size());
        EXPECT_TRUE(driver.worlds[0].isIdentity());
        EXPECT_EQ(vector3df(7, 8, 9), driver.worlds[1].getTranslation());
    }

    RecordingDriver driver;
};

TEST_F(DrawCallTest, ShockWaveDrawsBothLayersOnlyWhileActive)
{
    CSfxShockWave wave;
    wave.m_pDriver = &driver;
    // The material type passed here is the one expected back from the recorded material.
    wave.Initialize(CSfxShockWave::SInitParam(), nullptr, nullptr, video::EMT_TRANSPARENT_ADD_COLOR);
    wave.Render();
    // An inactive wave must return before it touches the transform as well as before it draws.
    EXPECT_TRUE(driver.draws.empty());
    EXPECT_TRUE(driver.worlds.empty());
    wave.m_bActive = true;
    wave.Update(100);
    wave.Render();
    ASSERT_EQ(2u, driver.draws.size());
    for (const RecordingDriver::Draw& d : driver.draws) {
        // 216 vertices for 72 primitives is three apiece, and each of the two layers has its own
        // draw.
        EXPECT_EQ(216u, d.vertices);
        EXPECT_EQ(72u, d.primitives);
    }
    // Both layers are drawn with one material, set once.
    ASSERT_EQ(1u, driver.materials.size());
    EXPECT_EQ(video::EMT_TRANSPARENT_ADD_COLOR, driver.materials[0].getMaterialType());
    EXPECT_FALSE(driver.materials[0].getFlag(video::EMF_BACK_FACE_CULLING));
    ExpectWorldRestored();
}

// The material and transform calls happen even when there is nothing to join up.
TEST_F(DrawCallTest, TrochoidWithoutPointsDrawsNoLineButKeepsTheTransform)
{
    CSfxObjectTrochoid trochoid(5, 8);
    trochoid.Update();
    EXPECT_EQ(0, trochoid.m_nToggle);
    trochoid.Render();
    EXPECT_TRUE(driver.lines.empty());
    EXPECT_EQ(1u, driver.materials.size());
    ExpectWorldRestored();

    // Object 1 holds four points, the newest at ring index 3.
    for (int i = 0; i < 4; ++i)
        trochoid.m_Points[1][i] = vector3df((float)i, 0, 0);
    // The ring's indexes and count are filled in by hand, so the three fields must agree with the
    // four points written above.
    trochoid.m_nOldest[1] = 0;
    trochoid.m_nNewest[1] = 3;
    trochoid.m_nStored[1] = 4;
    // Drops the pair recorded by the first Render, or the check at the end would find four
    // transforms.
    driver.worlds.clear();
    trochoid.Render();
    // Four points make three lines, drawn from the newest back to the oldest: 3 to 2, 2 to 1, 1 to
    // 0.
    ASSERT_EQ(3u, driver.lines.size());
    EXPECT_EQ(vector3df(3, 0, 0), driver.lines[0].start);
    EXPECT_EQ(vector3df(0, 0, 0), driver.lines[2].end);
    EXPECT_EQ(video::SColor(255, 255, 0, 0).toARGB(), driver.lines[1].color.toARGB());
    ExpectWorldRestored();
}

TEST_F(DrawCallTest, TrailDrawsItsStripOnlyWhileActive)
{
    // With no parent and no scene manager, the test holds the only reference, which the final
    // drop() gives up.
    CSfxTrailSceneNode* trail = new CSfxTrailSceneNode(nullptr, nullptr, -1);
    trail->render(nullptr);
    EXPECT_TRUE(driver.draws.empty());
    EXPECT_TRUE(driver.worlds.empty());

    trail->Start(STrailStartParam::GetHeroHitTrailParam());
    trail->render(nullptr);
    EXPECT_TRUE(driver.draws.empty()); // active, but no strip yet
    driver.worlds.clear();
    for (int i = 0; i < 6; ++i)
        trail->AddTrackPointWithNormal(vector3df(i * 20.0f, 0, 0), vector3df(0, 1, 0));
    trail->Update();
    // Only the next render should be counted, so what earlier calls recorded is cleared.
    driver.worlds.clear();
    driver.materials.clear();
    trail->render(nullptr);
    ASSERT_EQ(1u, driver.draws.size());
    EXPECT_EQ(12u, driver.draws[0].vertices);
    EXPECT_EQ(4u, driver.draws[0].primitives);
    ASSERT_EQ(1u, driver.materials.size());
    EXPECT_FALSE(driver.materials[0].getFlag(video::EMF_LIGHTING));
    ExpectWorldRestored();
    // The node type is a four-character code packed into an integer, hence the cast to the enum.
    EXPECT_EQ(static_cast<scene::ESCENE_NODE_TYPE>(MAKE_ZOZ_ID('t', 'r', 'a', 'l')), trail->getType());
    trail->drop();
}

} // namespace
