// Hearts, lives, keys, bread, letters and gifts.

#include "ObjectTestWorld.h"

#include "CActor_Barrel.h"
#include "CActor_Bonus.h"
#include "CActor_Cart.h"
#include "CActor_Chest.h"
#include "CActor_Gift.h"
#include "CActor_GiftCircle.h"
#include "CActor_Heart.h"
#include "CActor_HeroCart.h"
#include "CActor_HeroMulrow.h"

#include "PickUpHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace objecttest;

namespace {

// A pick-up's model lifts it 150 (200 for a gift): one placed at y 50
// floats at the height of the hero's body centre.

// Frames until the pick-up is out of play (at most 30).
int collect(World& w, CActorBase* p)
{
    // The bound of 30 keeps the loop finite for a pick-up that is refused: bread lying near a
    // walking hero stays active, so the count comes back as 30 and the caller checks IsActivate
    // itself.
    int frames = 0;
    while (p->IsActivate() && frames < 30) {
        w.stageFrame({p});
        ++frames;
    }
    return frames;
}

// A heart is worth 40: 30 becomes 70 and 59 becomes 99, while 70 would reach 110 and is held at
// 100. State 13 is the dying hero, whose 10 stays 10 although the heart still flies to him and is
// used up in the same ten frames.
TEST(PickUps, AHeartHealsUpToAHundredAndNothingForTheDying)
{
    const struct {
        const char* name;
        int hp, state, after;
    } cases[] = {
        {"at 70", 70, 0, 100}, {"at 30", 30, 0, 70}, {"at 59", 59, 0, 99}, {"dying", 10, 13, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.hero->m_nLife = c.hp;
        w.hero->state = c.state;
        CActor_Heart* heart = w.placePickUp(new CActor_Heart, 31, vector3df(0, 50, 299));
        EXPECT_EQ(10, collect(w, heart)) << "a frame to notice, nine of flight";
        EXPECT_EQ(c.after, w.hero->m_nLife);
        EXPECT_FALSE(heart->IsVisiable());
    }
}

// Type 44 is the extra life, made from the same class as the heart. From 98 it gives 99, and from
// 99 the sum of 100 is held at 99.
TEST(PickUps, TheHundredthLifeLeavesNinetyNine)
{
    const struct {
        int lives, after;
    } cases[] = {{5, 6}, {98, 99}, {99, 99}};
    for (const auto& c : cases) {
        World w;
        SetSettingInt(w.game->m_Setting, SETTING_LIVES, c.lives);
        CActor_Heart* life = w.placePickUp(new CActor_Heart, 44, vector3df(0, 50, 449));
        collect(w, life);
        EXPECT_EQ(c.after, w.setting(SETTING_LIVES)) << c.lives;
        // The count of lives taken rises in every case, even at 99 where the hero gains nothing,
        // so it must not depend on the setting having changed.
        EXPECT_EQ(1, w.taken()[1]);
    }
}

TEST(PickUps, AKeyIsTakenWithoutAFlightOnceAndIsNeverSaved)
{
    World w;
    CActor_Heart* key = w.placePickUp(new CActor_Heart, 196, vector3df(0, 50, 250));
    key->InitEffect();
    // A single frame is enough here, where a heart needs ten: the key skips the flight, so
    // m_bFlying must still be false once it is out of play.
    w.stageFrame({key});
    EXPECT_FALSE(key->IsActivate());
    EXPECT_FALSE(key->m_bFlying);
    EXPECT_EQ(1, w.ai->m_pGameObjectManager->m_bKeyCollected);
    EXPECT_EQ(1, w.hero->keyCarried);
    // A second removal (and the destructor's) finds nothing left to remove.
    key->SetUnable();
    // Starting from -1 shows that Save itself writes the 0; a Save that left the size alone would
    // fail the check.
    int size = -1;
    key->Save(nullptr, &size);
    EXPECT_EQ(0, size);
}

TEST(PickUps, LettersAndBreadAnswerOnlyARidingHero)
{
    // The fields taken and hudLetter are separate because a letter can be used up without
    // counting: variant 0 is a walker, who gets the letter but no HUD mark. A hudLetter of -1
    // matches no index, so all three marks are then expected to be clear.
    struct Case {
        const char* name;
        int type, letter, variant;
        bool taken;
        int hudLetter;
    };
    const Case cases[] = {
        {"the o for a rider", 173, 2, 1, true, 2},
        {"the e for a rider", 173, 0, 1, true, 0},
        {"a letter flies to a walker but counts no letter", 173, 1, 0, true, -1},
        {"bread near a walker stays", 172, 0, 0, false, -1},
        {"bread near a rider is eaten", 172, 0, 1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.hero->m_nVariant = c.variant;
        // The second property picks the letter and with it the model: 0 is e, 1 is i and 2 is o.
        // Bread is placed with 0 there.
        CActor_Heart* p = w.placePickUp(new CActor_Heart, c.type, vector3df(0, 50, 400), {0, c.letter});
        if (c.type == 173) {
            EXPECT_EQ(c.letter == 2 ? "Actors/o.bdae" : c.letter == 0 ? "Actors/e.bdae" : "Actors/i.bdae",
                      w.models.at(0));
        }
        collect(w, p);
        EXPECT_EQ(c.taken, !p->IsActivate());
        // All three marks are compared, so a letter that set its neighbour's mark as well would be
        // caught.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == c.hudLetter, w.game->m_pGamePlay->m_pHUD->m_bLetter[i]) << i;
    }
}

TEST(PickUps, BreadSpeedsUpEachRidingHeroItsOwnWay)
{
    const struct {
        const char* name;
        int type;
    } cases[] = {{"the companion's speed-up", 116}, {"the cart's boost", 174}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Declared after the world, the rider is destroyed before it, which is why the world's
        // hero pointer has to be put back before the end of the loop body.
        std::unique_ptr<CActor_Hero> rider;
        if (c.type == 116)
            rider.reset(new CActor_HeroMulrow);
        else
            rider.reset(new CActor_HeroCart);
        // The rider is built by hand and not loaded from a level record, so its type, riding
        // variant, manager and game are filled in here before the bread can act on it.
        rider->m_nType = c.type;
        rider->m_nVariant = 1;
        rider->m_pAIManager = w.ai;
        rider->m_pGame = w.game.get();
        CActor_Heart* bread = w.placePickUp(new CActor_Heart, 172, vector3df(0, 50, 400));
        CActor_Hero* walker = w.actors().m_pHero;
        // The bread is placed while the walker is still the hero; the rider takes his place just
        // for the frames in which it is eaten.
        w.actors().m_pHero = rider.get();
        collect(w, bread);
        w.actors().m_pHero = walker;
        EXPECT_FALSE(bread->IsActivate()) << "eaten";
        EXPECT_TRUE(rider->speedUpActive);
        // Both riders raise speedUpActive, but the effect differs: the companion gets a run speed
        // of 290, the cart a running boost timer.
        if (c.type == 116)
            EXPECT_EQ(290.0f, rider->runSpeed);
        else
            EXPECT_GT(rider->boostTimer, 0.0f);
    }
}

TEST(PickUps, AStagesGiftFlagWaitsForItsLastGiftAndThrownGiftsCount)
{
    struct Case {
        const char* name;
        int stage;
        int placed, thrown;
        std::vector<bool> flagAfter; // after each gift taken
    };
    // Thrown gifts are taken first, then the placed ones.
    const Case cases[] = {
        {"three placed", 4, 3, 0, {false, false, true}},
        {"a thrown gift completes the stage early", 5, 2, 1, {false, true, true}},
        {"a stage outside the gift stages", 2, 2, 0, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.ai->m_pGameObjectManager->m_nCurrentStage = c.stage;
        std::vector<CActor_Gift*> gifts;
        // Award kind 2 yields gifts, which makes the cast below valid. With a thrown count of 0
        // the list of spawned awards is expected to be empty.
        CActor_Bonus::CreateAwardBouns(w.game.get(), 2, c.thrown, vector3df(0, 0, 90000), vector3df(1, 0, 0), 0, 0);
        for (CActorBase* a : SpawnedAwards(w.actors()))
            gifts.push_back(static_cast<CActor_Gift*>(a));
        for (int i = 0; i < c.placed; ++i) {
            CActor_Gift* g = w.placePickUp(new CActor_Gift, 32, vector3df(0, 0, 10000.0f * (i + 1)));
            // Only placed gifts are added to the stage's total, yet thrown ones count as taken. In
            // stage 5 the total is 2: the thrown gift makes 1 of 2, the first placed one 2 of 2
            // and sets the flag, and the last leaves it set.
            ++w.game->m_pStageTotals[c.stage][3];
            gifts.push_back(g);
        }
        for (size_t i = 0; i < gifts.size(); ++i) {
            // SetUnable takes the gift directly, with no frames or flight, so the gifts' distance
            // from the hero does not matter.
            gifts[i]->SetUnable();
            EXPECT_EQ(c.flagAfter[i], w.game->m_Setting[SETTING_STAGE_GIFTS + c.stage] != 0) << i;
        }
    }
}

TEST(PickUps, GiftsInContainersAddUpToTheTopOfTheIntRangeAndNoFurther)
{
    // Each container holds two gift awards of the largest count a level
    // keeps; 65 of them ask for more gifts than an int holds.
    struct Case {
        const char* name;
        int type;
        int firstProperty;
    };
    const Case cases[] = {{"barrels", 28, 100}, {"chests", 35, 0}, {"vases", 128, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // After the first property, which differs by container type, come two pairs of award kind
        // and count, both kind 2 with INT_MAX.
        std::vector<fixtures::LevelActor> records(
            65, Record(c.type, {0, 0, 0}, {c.firstProperty, 2, INT_MAX, 2, INT_MAX}));
        w.load(records);
        const int* totals = pickup::StageTotals(w.actors().FindActor(0));
        // This has to stop the test, since the next line reads through the pointer.
        ASSERT_NE(nullptr, totals);
        EXPECT_EQ(INT_MAX, totals[3]);
    }
}

TEST(PickUps, TheLastOfTheNineteenGiftFlagsUnlocksTheAchievementAndTheCounterWraps)
{
    // Eighteen flags are set beforehand and stage 13 is left with a total of two gifts. The first
    // gift moves the counter from 8 to 9 but completes nothing; the second wraps it from 9 to 0,
    // sets the last flag and so unlocks achievement 6.
    World w;
    for (int s : CActor_Gift::STAGEID_GIFT)
        if (s != 13)
            w.game->m_Setting[SETTING_STAGE_GIFTS + s] = 1;
    SetSettingInt(w.game->m_Setting, SETTING_GIFT_COUNTER, 8);
    w.ai->m_pGameObjectManager->m_nCurrentStage = 13;
    w.game->m_pStageTotals[13][3] = 2;
    CActor_Gift* first = w.placePickUp(new CActor_Gift, 32, vector3df(0, 0, 5000));
    CActor_Gift* second = w.placePickUp(new CActor_Gift, 32, vector3df(0, 0, 6000));
    first->SetUnable();
    EXPECT_EQ(9, w.setting(SETTING_GIFT_COUNTER));
    EXPECT_EQ(0, w.game->m_Setting[SETTING_ACHIEVEMENTS + 6]);
    second->SetUnable();
    EXPECT_EQ(0, w.setting(SETTING_GIFT_COUNTER));
    EXPECT_NE(0, w.game->m_Setting[SETTING_ACHIEVEMENTS + 6]);
}

TEST(PickUps, AGiftTakenStartsTheHerosRingWhichEndsWithItsClip)
{
    World w;
    w.hero->giftCircle = new CActor_GiftCircle;
    CActor_Gift* gift = w.placePickUp(new CActor_Gift, 32, vector3df(0, 0, 200));
    w.stageFrame({gift});
    EXPECT_FALSE(gift->IsActivate());
    EXPECT_TRUE(w.game->m_pGamePlay->m_pHUD->m_bGiftShown);
    CActor_GiftCircle* ring = w.hero->giftCircle;
    ASSERT_TRUE(ring->IsRunning());
    EXPECT_TRUE(ring->IsVisiable());
    ring->UpdatePosition(vector3df(1, 2, 3));
    EXPECT_TRUE(ring->IsRunning());
    // Setting the flag by hand stands for the clip's end. The ring notices it in its next
    // UpdatePosition, which stops and hides it; the earlier call, with the flag clear, left it
    // running.
    ring->m_bAnimEnded = 1;
    ring->UpdatePosition(vector3df(1, 2, 3));
    EXPECT_FALSE(ring->IsRunning());
    EXPECT_FALSE(ring->IsVisiable());
    // One model for the ring, however often it is initialised.
    const size_t models = w.models.size();
    ring->Initialize();
    EXPECT_EQ(models, w.models.size());
}

TEST(PickUps, ARunTimeGiftIsNeitherSavedNorRestored)
{
    World w;
    CActor_Bonus::CreateAwardBouns(w.game.get(), 2, 1, vector3df(), vector3df(1, 0, 0), 0, 0);
    CActorBase* gift = SpawnedAwards(w.actors()).at(0);
    int size = -1;
    gift->Save(nullptr, &size);
    EXPECT_EQ(0, size);
    // Four bytes are offered, and a size of 0 afterwards means that Load used none of them. The
    // gift stays in play.
    unsigned char blob[4] = {0, 0, 0, 0};
    size = 4;
    gift->Load(blob, &size);
    EXPECT_EQ(0, size);
    EXPECT_TRUE(gift->IsActivate());
}

} // namespace
