// The game object's sprite slots and unload groups, rim textures, and the
// stage and level tables.

#include "ASprite.h"
#include "CFog.h"
#include "CGame.h"
#include "SpriteTestSupport.h"
#include "StringManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace spritetest;

namespace {

// Runs a CGame on the driver owned by scope and checks what each call leaves behind: the sprite
// slots it keeps, the draws it records, or the ids it maps. Tests read and write the game's
// members directly, so they depend on SetUp supplying the string manager and on TearDown taking it
// away before the game is destroyed.
class GameSprites : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.enterDir();
        game.reset(new CGame);
        game->m_pStringManager = new StringManager;
    }
    void TearDown() override
    {
        // The test made the string manager, so it deletes it and clears the pointer while the game
        // still exists; the game's destructor then finds null, not a dangling pointer.
        delete game->m_pStringManager;
        game->m_pStringManager = nullptr;
        game.reset();
    }
    DriverScope scope;
    std::unique_ptr<CGame> game;
};

TEST_F(GameSprites, SlotsLoadOnceAndUnloadInGroups)
{
    ASprite* first = game->GetSprite(3);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, game->GetSprite(3));
    // Slots run from 0 to 42, so 43 is the first id past the end.
    EXPECT_EQ(nullptr, game->GetSprite(43));
    EXPECT_EQ(nullptr, game->GetSprite(-1));

    for (int id = 0; id < 43; ++id)
        game->LoadSprite(id);
    game->Release2DData();
    for (int id = 0; id < 43; ++id) {
        const bool kept = id == 8 || id == 9 || id == 10 || id == 14 || id == 15 || id >= 22;
        EXPECT_EQ(kept, game->m_pSprite[id] != nullptr) << id;
    }
    // Refills what the first release emptied, so that a null slot below can only come from
    // Reset2DData. The two groups differ: 9 and 10 survive only the release, 1, 6, 11 and 18 only
    // the reset.
    for (int id = 0; id < 43; ++id)
        game->LoadSprite(id);
    game->Reset2DData();
    for (int id = 0; id < 43; ++id) {
        const bool kept = id == 1 || id == 6 || id == 8 || id == 11 || id == 14 || id == 15 || id == 18 || id >= 22;
        EXPECT_EQ(kept, game->m_pSprite[id] != nullptr) << id;
    }
    // Unloading an empty slot still forgets the font slot of that id.
    game->m_pStringManager->GetFont(4);
    // Sprite 25 survived Reset2DData, so the first call finds it loaded and the second finds its
    // slot empty.
    game->UnLoadSprite(25);
    game->UnLoadSprite(25);
    EXPECT_EQ(nullptr, game->m_pStringManager->m_pFonts[4]);
    game->UnLoadSprite(99);
}

TEST_F(GameSprites, FogTakesTheMistSprite)
{
    CFog fog;
    fog.Initialize(game.get());
    EXPECT_NE(nullptr, game->m_pSprite[6]);
    fog.Update();
    fog.Render();
    EXPECT_TRUE(scope.driver->draws.empty());
}

TEST_F(GameSprites, RimTexturesAndScale)
{
    zoz::video::ITexture* last = scope.driver->makeTexture("rim31", 2, 2);
    game->m_pRimTexture[31] = last;
    EXPECT_EQ(last, game->GetRimTextrue(31));
    EXPECT_EQ(nullptr, game->GetRimTextrue(32));
    EXPECT_EQ(nullptr, game->GetRimTextrue(-1));
    // Takes the test's texture out of the slot before TearDown destroys the game.
    game->m_pRimTexture[31] = nullptr;
    EXPECT_EQ(1, game->GetGameScale());
    game->DrawBlackSrceen();
    ASSERT_EQ(1u, scope.driver->draws.size());
    EXPECT_EQ(zoz::core::rect<zoz::s32>(0, 0, 480, 320), scope.driver->draws[0].area);
    EXPECT_EQ(zoz::video::SColor(255, 0, 0, 0), scope.driver->draws[0].color);
}

TEST_F(GameSprites, StageAndLevelTables)
{
    struct Case {
        int stage, level;
        bool firstOfLevel;
    };
    const Case cases[] = {
        {0, 1, true}, {1, 1, false}, {2, 9, false}, {7, 3, true}, {12, 7, false}, {13, 9, true}, {14, -1, false},
        {18, -1, false}, {20, 11, true}, {31, 11, false}, {32, 0, false}, {63, 0, false},
        {64, -1, false},
    };
    for (const Case& c : cases) {
        const int level = game->GetLevelIDFromStageID(c.stage);
        EXPECT_EQ(c.level, level) << c.stage;
        // Goes from stage to level and back, which gives the stage itself only for the first of
        // its level: stage 7 gives level 3 and then 7, while stage 2 gives level 9 and then 13.
        EXPECT_EQ(c.firstOfLevel, game->GetStageIDFromLevelID(level) == c.stage) << c.stage;
    }
    EXPECT_EQ(-1, game->GetLevelIDFromStageID(-1));
    // Level 0 has no first stage, although stages 32 and 63 report it.
    EXPECT_EQ(-1, game->GetStageIDFromLevelID(0));
    EXPECT_EQ(7, game->GetStageIDFromLevelID(3));
    EXPECT_EQ(0, game->GetStageIDFromLevelID(63));
    EXPECT_EQ(-1, game->GetStageIDFromLevelID(64));
}

} // namespace
