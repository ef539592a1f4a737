// The manager's switches driven by the hero: the water drops on the screen
// near a waterfall or while sliding on wet ground, the bow wave with its
// water circles, and the attack-failed mark.

#include "ManagerTestSupport.h"

#include "ASpriteInstance.h"
#include "CGameObjectContainers.h"
#include "CGameObjectManager.h"
#include "EffectsSample.h"
#include "ISceneNode.h"
#include "SFX_3DSprite.h"
#include "SFX_FootWaterWave.h"

#include <cstring>

using namespace fxtest;
using zoz::core::vector3df;

namespace {

// Adds to the manager fixture the sample effect files and an empty list of way points, which the
// tests fill before they ask the manager to read it.
class ManagerOverlayTest : public ManagerTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because it builds the game used below. The files must be
        // written before a test loads the manager, which reads them then.
        ManagerTest::SetUp();
        for (const auto& [name, bytes] : fixtures::sampleEffects())
            WriteFile(name, bytes);
        game->m_pAIManager->InitializeAIManagerByStep();
        objects = game->m_pAIManager->m_pGameObjectManager;
        ASSERT_NE(nullptr, objects);
        objects->m_pWayPoints.reset(new CGameObjectManager_WayPoint);
    }

    // Sets the name, the X and Z position and the radius; the height is left alone. Names must be
    // shorter than NAME_SIZE − 1 characters to be sure of a terminator from strncpy, which pads
    // only shorter names with zeros.
    void AddWayPoint(const char* name, int x, int z, int radius)
    {
        std::unique_ptr<CGameObject_WayPoint> point(new CGameObject_WayPoint);
        std::strncpy(point->m_szName, name, CGameObject_WayPoint::NAME_SIZE - 1);
        point->m_Position[0] = x;
        point->m_Position[2] = z;
        point->m_nParameter = radius;
        objects->m_pWayPoints->m_Entries.push_back(std::move(point));
    }

    // Borrowed from the AI manager; the fixture does not delete it.
    CGameObjectManager* objects = nullptr;
};

// Names are tried from waterfall0 upwards until one is missing. In the first case 0 and 1 are
// found and the gap at 2 hides waterfall3; in the second the missing 0 ends the search at once.
TEST_F(ManagerOverlayTest, WaterfallsAreFoundInTurnUpToTheFirstMissingName)
{
    struct Case {
        std::vector<const char*> names;
        int found;
    };
    const Case cases[] = {
        { { "waterfall0", "waterfall1", "waterfall3" }, 2 },
        { { "waterfall1", "waterfall2" }, 0 },
        { {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        // A new list for each case, so that names from the case before are not found again.
        objects->m_pWayPoints.reset(new CGameObjectManager_WayPoint);
        for (const char* name : c.names)
            AddWayPoint(name, 0, 0, 100);
        CSpecialFXManager fx(game);
        fx.ReloadWayPoint();
        int found = 0;
        // The index is tested first, so a full array ends the loop without a read past its end.
        while (found < CSpecialFXManager::WATERFALL_COUNT && fx.m_pWaterfalls[found])
            ++found;
        EXPECT_EQ(c.found, found);
    }
}

// The radius is exclusive: with the fall at Z = 1000 and radius 300, a hero at Z = 1200 is 200
// away and gets drops, while one at Z = 1300 is exactly 300 away and gets none. Away from a fall,
// state 12 and ground type 4 are needed together, and stage 27 rules the sliding case out.
TEST_F(ManagerOverlayTest, WaterDropsRunDownTheScreenNearAWaterfallOrSlidingOnWetGround)
{
    AddWayPoint("waterfall0", 1000, 1000, 300);
    CSpecialFXManager& fx = LoadManager();
    fx.ReloadWayPoint();
    ASpriteInstance* drops = fx.m_p2DInstances[0];

    struct Case {
        const char* what;
        vector3df position;
        int state, ground, stage;
        bool on;
    };
    const Case cases[] = {
        { "far from the fall", vector3df(0, 0, 0), 0, 0, 3, false },
        { "inside the fall's radius", vector3df(1000, 0, 1200), 0, 0, 3, true },
        { "on its rim", vector3df(1000, 0, 1300), 0, 0, 3, false },
        { "sliding on wet ground", vector3df(0, 0, 0), 12, 4, 3, true },
        { "sliding on wet ground in stage 27", vector3df(0, 0, 0), 12, 4, 27, false },
        { "running on wet ground", vector3df(0, 0, 0), 1, 4, 3, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A playing instance holds back the next decision, so each case has to begin with the
        // drops stopped, or it would see the result of the one before.
        drops->Stop();
        drops->m_bPlaying = false;
        hero->m_vPosition = c.position;
        hero->m_nState = c.state;
        hero->m_nGroundType = c.ground;
        objects->m_nCurrentStage = c.stage;
        fx.Update();
        EXPECT_EQ(c.on, fx.m_bBeadEffect);
        EXPECT_EQ(c.on, drops->m_bPlaying);
    }

    // While the drops play, the decision waits for them to end.
    hero->m_vPosition = vector3df(0, 0, 0);
    // Nothing about this hero calls for drops, so only the instance still playing keeps the flag
    // set through the update.
    hero->m_nState = 0;
    drops->m_bPlaying = true;
    fx.m_bBeadEffect = true;
    fx.Update();
    EXPECT_TRUE(fx.m_bBeadEffect);
    // Closing does not wait for the drops to end; it clears the flag at once.
    fx.CloseBeadEffect();
    EXPECT_FALSE(fx.m_bBeadEffect);
}

// The water circles have 16 slots, 24 to 39, so 16 updates at one circle each fill the range
// exactly once.
TEST_F(ManagerOverlayTest, WadingStartsOneWaterCircleAFrameAndKeepsTheBowWaveAhead)
{
    CSpecialFXManager& fx = LoadManager();
    hero->m_vPosition = vector3df(10, 0, 0);
    hero->m_vMoveDirection = vector3df(0, 0, 3);
    fx.OpenFootWaterWave();
    ASSERT_NE(nullptr, fx.m_p3DSprites[24]->pNode);
    for (int frame = 0; frame < 16; ++frame)
        fx.Update();
    for (int slot = 24; slot <= 39; ++slot) {
        SSfx3DSprite* circle = fx.m_p3DSprites[slot];
        EXPECT_FALSE(circle->bFree) << slot;
        EXPECT_TRUE(circle->pNode->isVisible()) << slot;
        EXPECT_EQ(vector3df(10, 0, 0), circle->pNode->getPosition());
    }
    // The hero's own direction is left as it is; the wave stands 100 ahead along it.
    EXPECT_EQ(vector3df(0, 0, 3), hero->m_vMoveDirection);
    // The direction has length 3, yet the wave stands 100 ahead and not 300, so it is scaled to
    // unit length in a copy.
    EXPECT_EQ(vector3df(10, 0, 100), fx.m_pFootWaterWave->m_pWave->pNode->getPosition());
    fx.CloseFootWaterWave();
    EXPECT_FALSE(fx.m_bFootWaterWave);
    EXPECT_FALSE(fx.m_pFootWaterWave->m_pWave->pNode->isVisible());
    fx.Update();
    // The 16 circles brought the hand-out back to slot 24. Had the update after closing started
    // another one, this call would return slot 25.
    EXPECT_EQ(fx.m_p3DSprites[24], fx.GetWaterWaveSprite());
}

// The argument 1 only returns the instance, while 0 returns the same one and starts it, so the
// order of the two calls matters here.
TEST_F(ManagerOverlayTest, TheAttackFailedMarkPlaysOnInstanceTwo)
{
    CSpecialFXManager& fx = LoadManager();
    ASpriteInstance* mark = fx.Get2DSfx(1);
    EXPECT_EQ(fx.m_p2DInstances[2], mark);
    EXPECT_FALSE(mark->m_bPlaying);
    EXPECT_EQ(mark, fx.Get2DSfx(0));
    EXPECT_TRUE(mark->m_bPlaying);
    EXPECT_EQ(fx.m_p2DSprites[2], mark->m_pSprite);
    // Both drawing passes run while the mark plays and only have to return.
    fx.Render();
    fx.Render2D();
}

} // namespace
