// The treasure chest: pulled coins, the opening award, the hero's hold.

#include "ObjectTestWorld.h"

#include "CActor_Chest.h"

#include <gtest/gtest.h>

using namespace objecttest;

namespace {

// The properties hold two awards as pairs of type and count, at indexes 1-2 and 3-4. Going by the
// cases below, type 0 is coins, so {0, 0, 5, 1, 2} means five coins to pull and two of type 1 for
// the opening.
CActor_Chest* placeChest(World& w, std::vector<int> properties)
{
    CActor_Chest* chest = w.place(new CActor_Chest, 35, vector3df(0, 0, 800), properties);
    chest->Initialize();
    return chest;
}

// Updates of the open chest at the hero's frame time until its opening
// clip is over (at most 40).
void playOpening(World& w, CActor_Chest* chest)
{
    // No early exit: the 40 updates run in full, which at 30 ms a frame is 1200 ms and so still
    // past the 666 ms at which the award comes.
    for (int i = 0; i < 40; ++i) {
        chest->m_fFrameTime = w.hero->m_fFrameTime;
        chest->Update();
    }
}

TEST(Chest, PullsPayTheCoinAwardOneByOneAndTheOpeningThrowsTheOtherOnce)
{
    struct Case {
        const char* name;
        std::vector<int> properties;
        int pulled;
        std::vector<int> opening;
    };
    const Case cases[] = {
        {"five coins, two hearts", {0, 0, 5, 1, 2}, 5, {31, 31}},
        {"two coin awards: the second is pulled", {0, 0, 3, 0, 2}, 2, {10, 10, 10}},
        {"no coins: nothing to pull", {0, 3, 1, 1, 1}, 0, {31}},
    };
    for (int fpsMode : {1, 0})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(fpsMode);
            World w(fpsMode);
            CActor_Chest* chest = placeChest(w, c.properties);
            EXPECT_TRUE(chest->IsChestActor());
            chest->EnterState(ACTOR_CHEST_STATE_GRABBED, 0);
            EXPECT_FALSE(chest->IsChestActor());
            // Seven pulls exceed the largest coin award here (5), so the pulls after the last coin
            // must pay nothing.
            for (int pull = 0; pull < 7; ++pull)
                chest->AddAwardBonus2();
            EXPECT_EQ(c.pulled, chest->m_nCoinsGiven);
            // Parentheses make this a count and a value: 5 pulled gives five entries of 10, and 0
            // pulled gives an empty list.
            EXPECT_EQ(std::vector<int>(c.pulled, 10), SpawnedAwardTypes(w.actors()));
            // The pulled coins are removed first, so the list read after the opening holds only
            // what the opening threw.
            ClearSpawnedActors(w.actors());
            ASSERT_NE(nullptr, chest->m_pPhysicsGeom);
            chest->EnterState(ACTOR_CHEST_STATE_OPEN, 0);
            EXPECT_EQ(nullptr, chest->m_pPhysicsGeom);
            playOpening(w, chest);
            EXPECT_EQ(c.opening, SpawnedAwardTypes(w.actors()));
            EXPECT_EQ(4, chest->GetCurrentAnimation()) << "the opening clip has not ended here";
        }
}

TEST(Chest, TheShakeAndTheAwardComeOnce666MsIntoTheOpening)
{
    World w;
    CActor_Chest* chest = placeChest(w, {0, 1, 1, 0, 0});
    chest->EnterState(ACTOR_CHEST_STATE_OPEN, 0);
    int updates = 0;
    while (SpawnedAwards(w.actors()).empty() && updates < 40) {
        // A fixed 60 ms, not the hero's frame time, keeps the expected number of updates exact.
        chest->m_fFrameTime = 60.0f;
        chest->Update();
        ++updates;
    }
    // Unseen in the first update; then its clip has run 0, 60, ... ms: the
    // award comes in the update that finds 720 (660 before).
    EXPECT_EQ(1 + 13, updates);
    EXPECT_TRUE(w.fx->m_Shake.bEnvelopeOn);
    EXPECT_EQ(20, w.fx->m_Shake.nEnvelopePeak);
    EXPECT_EQ(16, w.fx->m_Shake.nEnvelopeRelease);
}

TEST(Chest, AGiftInTheChestCountsAmongTheStagesGifts)
{
    World w;
    // Starting from 2 shows that the chest adds to the total and does not overwrite it: 2 + 3
    // gifts = 5. The four coins of the second award leave this total alone.
    w.totals()[3] = 2;
    placeChest(w, {0, 2, 3, 0, 4});
    EXPECT_EQ(5, w.totals()[3]);
}

TEST(Chest, TheChestFollowsTheHerosHoldAndKeepsItsCoinsWhenLetGo)
{
    World w;
    CActor_Chest* chest = placeChest(w, {0, 0, 4, -1, 0});
    chest->Update(); // seen
    w.hero->state = 18;
    chest->EnterState(ACTOR_CHEST_STATE_GRABBED, 0);
    const struct {
        int heroState, sub;
        int chestState;
    } steps[] = {{18, 0, 1}, {18, 2, 3}, {18, 1, 2}, {18, 2, 3}, {6, 0, 0}};
    for (const auto& s : steps) {
        // Just one step expects state 2, so one coin is pulled, before the update that leaves
        // state 3. Of the 4 coins 3 remain, and letting go resets the given count but not the
        // coins left.
        if (s.chestState == 2)
            chest->AddAwardBonus2();
        w.hero->state = s.heroState;
        w.hero->subState = s.sub;
        chest->Update();
        EXPECT_EQ(s.chestState, chest->m_State.state) << s.sub;
    }
    EXPECT_EQ(3, chest->m_nCoinsLeft);
    EXPECT_EQ(0, chest->m_nCoinsGiven) << "counted again from the next grab";
}

TEST(Chest, AChestRestoredOpenIsSilentShowsItsOpenPoseAndPaysNothing)
{
    World w;
    CActor_Chest* chest = placeChest(w, {0, 0, 5, 1, 2});
    chest->EnterState(ACTOR_CHEST_STATE_OPEN, 0);
    int size = 0;
    // Called without a buffer, Save reports the record's length through size; the second call
    // writes the bytes.
    chest->Save(nullptr, &size);
    ASSERT_EQ(12, size);
    unsigned char record[12];
    chest->Save(record, &size);
    EXPECT_EQ(0, StatusRecordInt(record, 0));

    CActor_Chest* again = placeChest(w, {0, 0, 5, 1, 2});
    // Load uses size both ways: the record's length goes in, and the bytes used, or -1 for a
    // refusal, come out.
    size = 12;
    again->Load(record, &size);
    EXPECT_EQ(12, size);
    EXPECT_TRUE(again->m_bLoadedOpen);
    EXPECT_EQ(5, again->GetCurrentAnimation());
    EXPECT_EQ(nullptr, again->m_pPhysicsGeom);
    EXPECT_FALSE(again->IsChestActor());
    playOpening(w, again);
    EXPECT_TRUE(SpawnedAwards(w.actors()).empty());

    // A short record is refused untouched.
    CActor_Chest* cut = placeChest(w, {0, 0, 5, 1, 2});
    // One byte short of the 12 is enough for a refusal.
    size = 11;
    cut->Load(record, &size);
    EXPECT_EQ(-1, size);
    EXPECT_TRUE(cut->IsChestActor());
}

} // namespace
