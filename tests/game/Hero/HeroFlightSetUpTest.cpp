// The flying hero's props from the sample files on a real GL ES device: the
// broom at the model's seat, the boost's wind behind him, the eight apples
// and the carried-key effect, all released with him; and the dragon chase's
// rope texture.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "CZozDevice.h"
#include "HeroOnDeviceTest.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "SFX_3DSprite.h"
#include "SampleHero.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

using zoz::core::vector3df;

namespace {

// Initializes heroes of different types against sample files on a real device and checks which
// props each type gets. The fixture loads the model and prop files, and place() prepares a hero
// and runs his Initialize. Each hero lives in an inner block, so the tests can count scene nodes
// or textures before the block and again after his destructor to see that nothing stays behind.
class HeroFlightSetUpTest : public HeroOnDeviceTest {
protected:
    void SetUp() override
    {
        std::map<std::string, std::string> files = fixtures::sampleHeroModel();
        // map::merge moves over just the keys that are not there yet, so if both sets held the
        // same path, the model's file would stay.
        files.merge(fixtures::sampleHeroProps());
        SetUpWith("hero-flight", files);
    }

    // Initialize comes last because the type, position and pointers set before it decide what it
    // builds: 157 gives the flying props, 193 the rope, and 1 neither.
    void place(CActor_Hero& hero, int type)
    {
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = type;
        hero.m_nLife = 100;
        hero.m_vPosition = vector3df(300, 20, -40);
        hero.Initialize();
    }
};

TEST_F(HeroFlightSetUpTest, TheFlyingHeroCarriesHisBroomWindAndApplesAndLetsThemGo)
{
    // Taken before the hero exists, for the comparison after his block ends.
    const size_t rootBefore = rootChildren();
    {
        CActor_Hero hero;
        place(hero, 157);
        ASSERT_NE(nullptr, hero.m_pSceneNode);
        EXPECT_EQ(HERO_STATE_FLY, hero.state);
        EXPECT_EQ(1, hero.inFlyStage);
        EXPECT_EQ(450.0f, hero.flightHeight);

        ASSERT_NE(nullptr, hero.broomNode);
        // The broom hangs from a node inside the model, so it moves with that part of the body and
        // not just with the hero's position.
        EXPECT_EQ(hero.m_pSceneNode->getSceneNodeFromName("saoba"), hero.broomNode->getParent());
        EXPECT_EQ(vector3df(5, 5, 5), hero.broomNode->getScale());
        EXPECT_EQ(vector3df(0, -1000, 0), hero.broomNode->getPosition());

        ASSERT_NE(nullptr, hero.windNode);
        EXPECT_EQ(hero.m_pSceneNode, hero.windNode->getParent());
        // The wind is built ahead and stays hidden until METHOD_SETACCELERATE(1) shows it.
        EXPECT_FALSE(hero.windNode->isVisible());
        EXPECT_EQ(vector3df(10, 10, 10), hero.windNode->getScale());
        EXPECT_EQ(vector3df(0, 1200, 1000), hero.windNode->getPosition());
        ASSERT_NE(nullptr, hero.windTimeline);
        EXPECT_TRUE(hero.windTimeline->getLoop());
        EXPECT_EQ(fixtures::SAMPLE_HERO_WIND_MS, hero.windTimeline->getCurrentClipLength());
        hero.METHOD_SETACCELERATE(1);
        EXPECT_TRUE(hero.windNode->isVisible()) << "the boost shows the wind";

        // A set drops repeated pointers, so a size of 8 proves that no two slots share an apple.
        std::set<CActor_WeaponFlyApple*> apples;
        for (const CActor_Hero::Apple& slot : hero.apples) {
            ASSERT_NE(nullptr, slot.apple);
            apples.insert(slot.apple);
            EXPECT_EQ(hero.m_vPosition, slot.apple->m_vPosition);
            EXPECT_EQ(ai, slot.apple->m_pAIManager);
            EXPECT_EQ(0, slot.apple->m_nCurAnimation);
        }
        EXPECT_EQ(8u, apples.size());
        EXPECT_EQ(0, hero.appleIndex);

        ASSERT_NE(nullptr, hero.keyEffect->pNode);
        // This effect hangs from the scene root and not from the model, so removing the model
        // would not remove it. The root count at the end covers both.
        EXPECT_EQ(CZozDevice::GetSceneManager()->getRootSceneNode(), hero.keyEffect->pNode->getParent());
        EXPECT_FALSE(hero.keyEffect->pNode->isVisible());
        EXPECT_EQ(vector3df(0.5f, 0.5f, 0.5f), hero.keyEffect->pNode->getScale());
        ASSERT_NE(nullptr, hero.keyEffect->pTimeline);
        // Plays once when started, where the wind's timeline loops.
        EXPECT_FALSE(hero.keyEffect->pTimeline->getLoop());
        hero.StartKeyEffect();
        EXPECT_TRUE(hero.keyEffect->pNode->isVisible());
    }
    // The model and the key effect have left the scene with the hero.
    EXPECT_EQ(rootBefore, rootChildren());
}

TEST_F(HeroFlightSetUpTest, OnlyTheFlyingHeroHasABroomAndTheDragonChaseHeroLoadsHisRope)
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    ASSERT_NE(nullptr, driver);
    // The baseline for both blocks: the chaser may add exactly one texture to it, and it must be
    // reached again once he is gone.
    const unsigned texturesBefore = driver->getTextureCount();
    {
        CActor_Hero walker;
        place(walker, 1);
        EXPECT_EQ(nullptr, walker.broomNode);
        EXPECT_EQ(nullptr, walker.windNode);
        EXPECT_EQ(nullptr, walker.apples[0].apple);
        EXPECT_NE(nullptr, walker.keyEffect->pNode);
        // No texture in the first layer shows that this type skipped the rope.
        EXPECT_EQ(nullptr, walker.ropeMaterial.getTexture(0));
    }
    {
        CActor_Hero chaser;
        place(chaser, 193);
        EXPECT_EQ(nullptr, chaser.broomNode);
        zoz::video::ITexture* rope = chaser.ropeMaterial.getTexture(0);
        ASSERT_NE(nullptr, rope);
        EXPECT_EQ(texturesBefore + 1, driver->getTextureCount());
        const zoz::video::SMaterial& m = chaser.ropeMaterial;
        EXPECT_FALSE(m.getFlag(zoz::video::EMF_LIGHTING));
        EXPECT_FALSE(m.getFlag(zoz::video::EMF_WIREFRAME));
        EXPECT_FALSE(m.getFlag(zoz::video::EMF_BACK_FACE_CULLING));
        EXPECT_TRUE(m.getFlag(zoz::video::EMF_COLOR_MATERIAL));
        EXPECT_TRUE(m.getFlag(zoz::video::EMF_ZBUFFER)) << "the other flags keep their defaults";
    }
    EXPECT_EQ(texturesBefore, driver->getTextureCount()) << "the rope texture is released with the hero";
}

} // namespace
