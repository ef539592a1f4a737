// Throwing rewards and collecting coins.

#include "ObjectTestWorld.h"

#include "CActor_Bonus.h"

#include <gtest/gtest.h>

using namespace objecttest;

namespace {

// Each case pairs a kind and a count with the record types expected among the spawned actors, one
// entry for each award thrown. Kind 2 with count 2 must give {32, 32}, while a kind outside 0 to 3
// or a count of zero or less must leave the list empty.
TEST(Rewards, OnlyTheFourAwardKindsWithAPositiveCountThrowAnything)
{
    const struct {
        const char* name;
        int kind, count;
        std::vector<int> thrown;
    } cases[] = {
        {"coins", 0, 2, {10, 10}},   {"a heart", 1, 1, {31}},     {"gifts", 2, 2, {32, 32}},
        {"a life", 3, 1, {44}},      {"kind 4", 4, 3, {}},        {"kind -1", -1, 3, {}},
        {"count 0", 0, 0, {}},       {"count -2", 1, -2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so that awards of one throw are not found again after the
        // next.
        World w;
        CActor_Bonus::CreateAwardBouns(w.game.get(), c.kind, c.count, vector3df(0, 0, 0), vector3df(1, 0, 0), 0, 0);
        EXPECT_EQ(c.thrown, SpawnedAwardTypes(w.actors()));
    }
}

TEST(Rewards, ThrownCoinsStackUpwardsAtSpeedsSetByTheFrameTime)
{
    // V = trunc(40 x frame factor): 18 with 30 ms frames, 36 with 60 ms frames.
    const struct {
        int fpsMode;
        int v;
    } modes[] = {{1, 18}, {0, 36}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.fpsMode);
        World w(m.fpsMode);
        // The direction is 3 long, yet the speeds checked below must stay within V: its length
        // must not scale them.
        CActor_Bonus::CreateAwardBouns(w.game.get(), 0, 10, vector3df(100, 50, 100), vector3df(3, 0, 0), 0, 0);
        const std::vector<CActorBase*> coins = SpawnedAwards(w.actors());
        ASSERT_EQ(10u, coins.size());
        float below = 50.0f;
        for (CActorBase* a : coins) {
            const CActor_Bonus* coin = static_cast<const CActor_Bonus*>(a);
            EXPECT_EQ(100.0f, a->m_vPosition.X);
            EXPECT_EQ(100.0f, a->m_vPosition.Z);
            // Each coin is measured from the one before it and the first from the throw height of
            // 50, so the first lies at 150 to 250 and the tenth at 1050 to 2050. This relies on
            // the list being in throwing order.
            EXPECT_GE(a->m_vPosition.Y - below, 100.0f);
            EXPECT_LE(a->m_vPosition.Y - below, 200.0f);
            below = a->m_vPosition.Y;
            // Along the direction at the full speed drawn; sideways at most a third of V.
            EXPECT_GE(coin->m_nVelocityX, m.v / 2);
            EXPECT_LE(coin->m_nVelocityX, m.v);
            // In whole numbers: with V = 18 a coin at full speed may drift 18 * 6 / 18 + 1 = 7
            // sideways, one at half speed 9 * 6 / 18 + 1 = 4. The added 1 leaves room for
            // rounding.
            EXPECT_LE(std::abs(coin->m_nVelocityZ), coin->m_nVelocityX * (m.v / 3) / m.v + 1);
            EXPECT_EQ(CActor_Bonus::PHASE_POP, coin->m_nPhase);
            EXPECT_EQ(1, coin->m_nCollectMode);
        }
    }
}

TEST(Rewards, HeartsWalkAwayAlongMinusZAndGiftsRiseFromThePointItself)
{
    World w;
    CActor_Bonus::CreateAwardBouns(w.game.get(), 1, 3, vector3df(0, 0, 0), vector3df(0, 0, 1), 0, 0);
    float z = 0.0f;
    for (CActorBase* heart : SpawnedAwards(w.actors())) {
        // Thrown along +z, the hearts line up the other way, each 200 to 300 beyond the last, so
        // the third lies between -600 and -900.
        EXPECT_LE(heart->m_vPosition.Z, z - 200.0f);
        EXPECT_GE(heart->m_vPosition.Z, z - 300.0f);
        z = heart->m_vPosition.Z;
    }
    // The hearts must go first, or the next list would hold them too and their Z would fail the
    // check for gifts.
    ClearSpawnedActors(w.actors());
    CActor_Bonus::CreateAwardBouns(w.game.get(), 2, 3, vector3df(0, 500, 0), vector3df(0, 0, 1), 0, 0);
    for (CActorBase* gift : SpawnedAwards(w.actors())) {
        EXPECT_EQ(0.0f, gift->m_vPosition.Z);
        // Gifts do not stack as coins do: all three are measured from the throw height of 500.
        EXPECT_GE(gift->m_vPosition.Y, 700.0f); // 200 to 300 up
        EXPECT_LE(gift->m_vPosition.Y, 800.0f);
    }
}

// A coin placed in the stage: counted among the stage's coins, idle, shown.
CActor_Bonus* placeCoin(World& w, vector3df at)
{
    // The stage's total is raised here by hand, once for each coin placed.
    ++w.totals()[0];
    return w.placePickUp(new CActor_Bonus, 10, at);
}

TEST(Rewards, ACoinFliesForTenFramesAndCountsOnceInEveryCounter)
{
    for (int fpsMode : {1, 0}) {
        SCOPED_TRACE(fpsMode);
        World w(fpsMode);
        SetSettingInt(w.game->m_Setting, SETTING_COINS, 41);
        // The two coins lie on either side of the 450 reach: 449 is drawn in, 451 is not.
        CActor_Bonus* coin = placeCoin(w, vector3df(0, 200, 449));
        CActor_Bonus* far = placeCoin(w, vector3df(0, 200, 451));
        w.stageFrame({coin, far});
        ASSERT_TRUE(coin->m_bFlying);
        EXPECT_FALSE(far->m_bFlying);
        int frames = 0;
        // The frame that started the flight is not counted. The limit of 20 makes a coin that
        // never arrives fail the check below instead of looping for ever.
        while (coin->IsActivate() && frames < 20) {
            w.stageFrame({coin, far});
            ++frames;
        }
        EXPECT_EQ(10, frames);
        EXPECT_FALSE(coin->m_bFlying);
        EXPECT_EQ(42, w.setting(SETTING_COINS));
        EXPECT_EQ(1, w.taken()[0]);
        EXPECT_TRUE(w.game->m_pGamePlay->m_pHUD->m_bCoinCounterVisible);
        EXPECT_EQ(1, w.setting(SETTING_ACHIEVEMENT_COUNTERS + 4 * 2));
        // Further frames must not count the collected coin again, nor the far one, which would
        // make it 43.
        for (int i = 0; i < 5; ++i)
            w.stageFrame({coin, far});
        EXPECT_EQ(42, w.setting(SETTING_COINS));
        EXPECT_EQ(1, w.taken()[0]);
    }
}

TEST(Rewards, AThrownCoinWaitsForItsPopThenComesFromAnywhereUnlessItHasALifetime)
{
    World w;
    w.hero->m_vPosition.set(0, 0, 50000);
    CActor_Bonus::CreateAwardBouns(w.game.get(), 0, 1, vector3df(0, 0, 0), vector3df(1, 0, 0), 0, 0);
    CActor_Bonus* coin = static_cast<CActor_Bonus*>(SpawnedAwards(w.actors()).at(0));
    w.stageFrame();
    EXPECT_FALSE(coin->m_bFlying) << "still popping";
    // The end of the pop animation is set by hand. The next frame only turns the coin idle, and
    // the one after that starts its flight.
    coin->m_bAnimEnded = 1;
    w.stageFrame();
    EXPECT_EQ(CActor_Bonus::PHASE_IDLE, coin->m_nPhase);
    w.stageFrame();
    EXPECT_TRUE(coin->m_bFlying) << "50000 away";

    // With a lifetime it must be fetched within 450, and then it expires uncounted.
    CActor_Bonus::CreateAwardBouns(w.game.get(), 0, 1, vector3df(0, 0, 0), vector3df(1, 0, 0), 0, 1000);
    // The first coin may still be in the list, so the newest entry is taken.
    CActor_Bonus* brief = static_cast<CActor_Bonus*>(SpawnedAwards(w.actors()).back());
    ASSERT_NE(coin, brief);
    brief->m_bAnimEnded = 1;
    const int coins = w.setting(SETTING_COINS);
    int frames = 0;
    while (brief->IsActivate() && frames < 40) {
        EXPECT_FALSE(brief->m_bFlying);
        w.stageFrame();
        ++frames;
    }
    // 16 frames of 60 ms make 960 ms, still within the lifetime, and 17 make 1020, so the sum is
    // 17 + 1 = 18.
    EXPECT_EQ(1020 / 60 + 1, frames); // gone in the first frame past 1000 ms
    // The first coin is in flight during the loop and may be counted meanwhile, so the total may
    // rise but not fall.
    EXPECT_GE(w.setting(SETTING_COINS), coins);
    // An inactive award leaves the list only in later frames. After these two, coin and brief
    // point to deleted actors and must not be used.
    w.stageFrame();
    w.stageFrame();
    EXPECT_EQ(std::vector<int>{}, SpawnedAwardTypes(w.actors())) << "both deleted by the actors manager";
}

} // namespace
