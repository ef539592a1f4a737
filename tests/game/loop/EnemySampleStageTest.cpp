// The enemies of the sample stage, loaded by the gameplay session from the
// stage files and run frame by frame on the virtual clock: the villager
// fights the real hero, who punches back through the pad; the rat emitter,
// switched on as the stage starts, sends its rats across the route; the
// farmer is scared off by the hero's roar; a thrower released during play
// throws stones that fly their arc over the stage and hit the hero, and a
// strong villager released so stands with its figure until beaten; a rat
// passing the hero charges and bites him; a villager beaten after the
// checkpoint comes back on the hero's respawn.

#include "GameLoopFixture.h"

#include "../AwardProbe.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CEnemyAI_Move.h"
#include "CEnemy_Rat.h"
#include "CEnemy_VillagerFarmer.h"
#include "CEnemy_VillagerNormal.h"
#include "CEnemy_VillagerRange.h"
#include "CEnemy_VillagerStrong.h"
#include "CGamePad.h"
#include "CGameObjectManager.h"
#include "ISceneNode.h"
#include "SampleEnemies.h"
#include "SampleHero.h"
#include "os.h"

#include <algorithm>
#include <map>
#include <vector>

namespace looptest {
namespace {

using L = fixtures::SampleStageLayout;
using zoz::core::vector3df;

const int kAttackKey = 1;
const int kRoarKey = 3;

class EnemySampleStageTest : public ClockedLoopTest {
protected:
    void SetUp() override
    {
        ClockedLoopTest::SetUp();
        // The hero's clips, so that his punches pass their attack frames,
        // and the figures of the enemies released during play.
        for (const auto& files : {fixtures::sampleHeroAnimations(), fixtures::sampleEnemyFigures()})
            WriteFiles(files);
    }

    /// Enters the stage and plays it past its opening cinematic.
    CActor_Hero* Play()
    {
        Enter(2);
        EXPECT_TRUE(StopCinematic());
        return game->m_pAIManager->m_pActorsManager->GetHero();
    }
    std::vector<CActorBase*> Actors(int type) const
    {
        std::vector<CActorBase*> found;
        CActorsManager* actors = game->m_pAIManager->m_pActorsManager;
        for (int i = 0; i < actors->m_nActorCount; ++i)
            if (actors->m_ppActors[i] && actors->m_ppActors[i]->m_nType == type)
                found.push_back(actors->m_ppActors[i]);
        return found;
    }
    /// One game frame of 66 ms.
    void Frame()
    {
        m_now += 66;
        game->OnMainLoop();
    }
    static void Place(CActor_Hero* hero, const vector3df& at)
    {
        hero->m_vPosition = hero->curPosition = hero->groundPoint = hero->m_vPrevPosition = at;
    }

};

TEST_F(EnemySampleStageTest, TheVillagerPatrolsChasesHitsAndIsBeatenByThePad)
{
    SetSettingInt(SETTING_DIFFICULTY, 2); // the villager's blows count double
    game->OnInitializeDelayInGameSplashStep1(); // the per-stage records, made during the splash
    CActor_Hero* hero = Play();
    ASSERT_NE(nullptr, hero);
    const std::vector<CActorBase*> villagers = Actors(26);
    ASSERT_EQ(1u, villagers.size());
    auto* villager = dynamic_cast<CEnemy_VillagerNormal*>(villagers[0]);
    ASSERT_NE(nullptr, villager);
    ASSERT_NE(nullptr, villager->m_pTimeline); // the bundle's figure drives its clips
    const int defeatedBefore = game->m_pGamePlay->m_nEnemyDefeated;
    // The stage's totals count its two placed enemies, the villager and the
    // farmer, once each; its results count none defeated yet.
    const int stage = game->m_pAIManager->m_pGameObjectManager->m_nCurrentStage;
    ASSERT_TRUE(stage >= 0 && stage < CGame::STAGE_COUNT);
    ASSERT_NE(nullptr, game->m_pStageTotals[stage]);
    ASSERT_NE(nullptr, game->m_pStageResults[stage]);
    EXPECT_EQ(2, game->m_pStageTotals[stage][2]);
    EXPECT_EQ(0, game->m_pStageResults[stage][0]);
    // The rats are held back: only the villager fights.
    const std::vector<CActorBase*> emitters = Actors(61);
    ASSERT_EQ(1u, emitters.size());
    emitters[0]->METHOD_ACTIVATE(0);
    ASSERT_TRUE(Actors(62).empty());

    // Far from the hero it patrols towards its direction point (-x), shown
    // by the distance clip and walking on the stage's floor.
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_TRUE(villager->IsVisiable());
    EXPECT_EQ(3, villager->m_nEnemyState);
    EXPECT_LT(villager->m_vPosition.X, L::VILLAGER_X - 100.0f);
    EXPECT_FLOAT_EQ((float)L::VILLAGER_Z, villager->m_vPosition.Z);
    EXPECT_FLOAT_EQ(0.0f, villager->m_vPosition.Y);

    // The hero stands ahead of it on its patrol, facing it: it sees him,
    // runs at him and attacks when its blow would land.
    Place(hero, villager->m_vPosition - vector3df(800, 0, 0));
    ASSERT_EQ(16384, hero->m_nRotY); // facing +x, towards the villager
    bool ran = false;
    int frames = 0;
    for (; villager->m_nEnemyState != 5 && frames < 40; ++frames) {
        Frame();
        ran = ran || villager->m_nEnemyState == 4;
    }
    EXPECT_TRUE(ran);
    ASSERT_EQ(5, villager->m_nEnemyState);
    const float gap = (hero->m_vPosition - villager->m_vPosition).getLength();
    EXPECT_LT(gap, 450.0f);

    // Its attack frames hit the hero: 10 doubled by the difficulty, then the
    // hero is invulnerable while the villager swings on.
    for (frames = 0; hero->m_nLife == 100 && frames < 30; ++frames)
        Frame();
    ASSERT_EQ(80, hero->m_nLife);
    EXPECT_EQ(HERO_STATE_HURT, hero->state);
    EXPECT_EQ(villager, hero->lastAttacker);
    int swings = 0;
    while (hero->invulnerableFrames > 1) {
        Frame();
        swings += villager->GetAttackBox() != nullptr;
        EXPECT_EQ(80, hero->m_nLife);
    }
    EXPECT_GT(swings, 0);

    // The hero punches through the pad: three punches of 10, 10 and 20
    // (the last an uppercut) beat its 30 life and throw it into the air.
    std::vector<int> lives;
    bool flew = false;
    for (frames = 0; villager->PROPERTY_GET(0) > 0 && frames < 80; ++frames) {
        game->m_pPad->KeyClick(kAttackKey, frames % 2 == 0);
        const int before = villager->PROPERTY_GET(0);
        Frame();
        if (villager->PROPERTY_GET(0) != before)
            lives.push_back(villager->PROPERTY_GET(0));
    }
    game->m_pPad->KeyClick(kAttackKey, false);
    EXPECT_EQ((std::vector<int>{20, 10, 0}), lives);
    ASSERT_EQ(0, villager->PROPERTY_GET(0));
    EXPECT_EQ(13, villager->m_nEnemyState); // flying from the pre-death state at once
    // Its award lies where it died, counted once.
    CActorsManager& actors = *game->m_pAIManager->m_pActorsManager;
    const std::vector<CActorBase*> awards = SpawnedAwards(actors);
    ASSERT_EQ((std::vector<int>{10, 10, 10}), SpawnedAwardTypes(actors));
    const zoz::core::vector3df died = villager->m_vPosition;
    for (CActorBase* coin : awards) {
        const zoz::core::vector3df d = coin->m_vPosition - died;
        EXPECT_LT(zoz::core::vector3df(d.X, 0, d.Z).getLength(), 100.0f);
    }
    const size_t thrown = awards.size();
    const int lifeLeft = hero->m_nLife; // a dying villager hits no more

    // It flies up, falls back, lands, blinks and is gone, counted once.
    float top = 0.0f;
    bool landed = false, hiddenWhileBlinking = false, shownWhileBlinking = false;
    for (frames = 0; villager->IsActivate() && frames < 200; ++frames) {
        Frame();
        top = std::max(top, villager->m_fFlyHeight);
        flew = flew || villager->m_nEnemyState == 16;
        landed = landed || (villager->m_nEnemyState == 13 && villager->m_nCurAnimation == 8);
        if (villager->m_nEnemyState == 19 && villager->IsActivate()) {
            const bool shown = villager->m_pSceneNode->isVisible();
            hiddenWhileBlinking = hiddenWhileBlinking || !shown;
            shownWhileBlinking = shownWhileBlinking || shown;
        }
    }
    EXPECT_GT(top, 500.0f);
    EXPECT_TRUE(flew);
    EXPECT_TRUE(landed);
    EXPECT_TRUE(hiddenWhileBlinking);
    EXPECT_TRUE(shownWhileBlinking);
    EXPECT_FALSE(villager->IsActivate());
    EXPECT_FALSE(villager->IsVisiable());
    EXPECT_EQ(defeatedBefore + 1, game->m_pGamePlay->m_nEnemyDefeated);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(defeatedBefore + 1, game->m_pGamePlay->m_nEnemyDefeated);
    EXPECT_EQ(1, game->m_pStageResults[stage][0]);
    // No further award (collected coins leave the list).
    EXPECT_LE(SpawnedAwards(actors).size(), thrown);
    EXPECT_EQ(lifeLeft, hero->m_nLife);
}

TEST_F(EnemySampleStageTest, TheStageStartSwitchesTheRatEmitterOnAndItsRatsCrossTheRoute)
{
    CActor_Hero* hero = Play();
    ASSERT_NE(nullptr, hero);
    const std::vector<CActorBase*> emitters = Actors(61);
    ASSERT_EQ(1u, emitters.size());
    auto* emitter = dynamic_cast<CRat_Emitter*>(emitters[0]);
    ASSERT_NE(nullptr, emitter);
    EXPECT_EQ(1, emitter->m_nEmitState); // switched on by the start script
    EXPECT_TRUE(emitter->IsActivate());

    // The first wave: three rats, the next one once 400 ms have passed
    // (seven frames of 66 ms), each leaving the emitter for the far side of
    // the route.
    std::map<CActorBase*, int> bornAt;
    std::map<CActorBase*, float> lowestZ;
    int frame = 0;
    for (; frame < 30; ++frame) {
        Frame();
        for (CActorBase* rat : Actors(62)) {
            if (!bornAt.count(rat)) {
                bornAt[rat] = frame;
                EXPECT_NEAR((float)L::RATS_X, rat->m_vPosition.X, 1.0f);
                lowestZ[rat] = rat->m_vPosition.Z;
            }
            lowestZ[rat] = std::min(lowestZ[rat], rat->m_vPosition.Z);
        }
    }
    ASSERT_EQ(3u, bornAt.size());
    std::vector<int> births;
    for (const auto& [rat, born] : bornAt)
        births.push_back(born);
    std::sort(births.begin(), births.end());
    EXPECT_EQ(7, births[1] - births[0]);
    EXPECT_EQ(7, births[2] - births[1]);
    // Every rat is on its way across the route, towards -z.
    for (const auto& [rat, z] : lowestZ)
        EXPECT_LT(z, (float)L::RATS_Z - 100.0f);

    // The first rat reaches the far side and is gone; the next wave follows.
    CActorBase* first = nullptr;
    for (const auto& [rat, born] : bornAt)
        if (born == births[0])
            first = rat;
    bool arrived = false;
    for (int i = 0; i < 150 && !arrived; ++i) {
        const float z = first->m_vPosition.Z;
        Frame();
        const std::vector<CActorBase*> now = Actors(62);
        if (std::find(now.begin(), now.end(), first) == now.end()) {
            arrived = true;
            EXPECT_LT(z, -(float)L::RATS_Z + 300.0f);
        }
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(100, hero->m_nLife); // far from the hero, the rats leave him alone
}

TEST_F(EnemySampleStageTest, TheFarmerOffersTheRoarAndTheHerosRoarScaresItAway)
{
    CActor_Hero* hero = Play();
    ASSERT_NE(nullptr, hero);
    Actors(61)[0]->METHOD_ACTIVATE(0); // no rats in the way
    const std::vector<CActorBase*> farmers = Actors(52);
    ASSERT_EQ(1u, farmers.size());
    auto* farmer = dynamic_cast<CEnemy_VillagerFarmer*>(farmers[0]);
    ASSERT_NE(nullptr, farmer);
    ASSERT_NE(nullptr, farmer->m_pTimeline); // the bundle's figure drives its clips
    CGamePad* pad = game->m_pGamePlay->m_pGamePad;
    ASSERT_NE(nullptr, pad);
    const int defeatedBefore = game->m_pGamePlay->m_nEnemyDefeated;

    // Far away the pad keeps its attack button.
    Frame();
    EXPECT_EQ(1, pad->m_bButton1Enable);
    EXPECT_EQ(1, farmer->m_nEnemyState); // a guard: it stands

    // The hero comes close, facing it: the pad offers the roar in place of
    // the attack.
    Place(hero, farmer->m_vPosition - vector3df(400, 0, 0));
    ASSERT_EQ(16384, hero->m_nRotY);
    Frame();
    EXPECT_EQ(0, pad->m_bButton1Enable);
    EXPECT_EQ(1, pad->m_bButton3Request);

    // The roar, pressed on the pad, flings it off; it drops its weapon while
    // falling and vanishes at once, counted as scared.
    game->m_pPad->KeyClick(kRoarKey, true);
    Frame();
    game->m_pPad->KeyClick(kRoarKey, false);
    bool flew = false, dropped = false;
    float top = 0.0f;
    int frames = 0;
    for (; farmer->IsActivate() && frames < 150; ++frames) {
        Frame();
        flew = flew || farmer->m_nEnemyState == 13;
        dropped = dropped || farmer->m_nEnemyState == 16; // the weapon falls from its hands
        top = std::max(top, farmer->m_fFlyHeight);
    }
    EXPECT_TRUE(flew);
    EXPECT_GT(top, 700.0f);
    EXPECT_LE(top, 900.0f);
    EXPECT_EQ(19, farmer->m_nEnemyState);
    EXPECT_FALSE(farmer->IsActivate());
    EXPECT_FALSE(farmer->IsVisiable());
    EXPECT_EQ(0, farmer->PROPERTY_GET(0));
    EXPECT_TRUE(dropped);
    EXPECT_EQ(defeatedBefore + 1, game->m_pGamePlay->m_nEnemyDefeated);
    EXPECT_EQ(1, SettingInt(SETTING_ACHIEVEMENT_COUNTERS + 4 * 1)); // one scare
    EXPECT_EQ(100, hero->m_nLife);
    // With the farmer gone the attack button is back.
    Frame();
    EXPECT_EQ(1, pad->m_bButton1Enable);
}


TEST_F(EnemySampleStageTest, AThrowerReleasedDuringPlayThrowsStonesThatArcOntoTheHero)
{
    CActor_Hero* hero = Play();
    ASSERT_NE(nullptr, hero);
    Actors(61)[0]->METHOD_ACTIVATE(0); // no rats in the way
    for (CActorBase* villager : Actors(26))
        villager->SetActive(false);
    CActorsManager* actors = game->m_pAIManager->m_pActorsManager;

    // Released as an emitter releases it: placed, given its properties
    // (life 10, awake at once, throws within 3000, every 1500 ms), set up.
    const vector3df at((float)L::VILLAGER_X, 0.0f, (float)L::VILLAGER_Z);
    auto* thrower = dynamic_cast<CEnemy_VillagerRange*>(actors->CreateTempActor(29));
    ASSERT_NE(nullptr, thrower);
    thrower->InitForCreate(at);
    for (auto [index, value] : {std::pair{0, 10}, {5, 0}, {6, 3000}, {7, 100}})
        thrower->PROPERTY_SET(index, value);
    thrower->InitEx();
    ASSERT_NE(nullptr, thrower->m_pTimeline); // the bundle's figure drives its clips
    Place(hero, at - vector3df(1500, 0, 0));

    // It wakes, throws once its timer has run, and the stone flies from its
    // hand in an arc: up above the throw, then down onto the hero.
    CActorBase* stone = nullptr;
    int frames = 0;
    for (; !stone && frames < 80; ++frames) {
        Frame();
        const std::vector<CActorBase*> stones = Actors(9999);
        stone = stones.empty() ? nullptr : stones[0];
    }
    ASSERT_NE(nullptr, stone);
    EXPECT_EQ(5, thrower->m_nEnemyState);
    const float startY = stone->m_vPosition.Y;
    float top = startY;
    for (frames = 0; hero->m_nLife == 100 && stone->IsActivate() && frames < 60; ++frames) {
        Frame();
        top = std::max(top, stone->m_vPosition.Y);
    }
    EXPECT_GT(top, startY + 50.0f);
    EXPECT_EQ(90, hero->m_nLife); // one stone's 10
    EXPECT_FALSE(stone->IsActivate()); // a stone that hits is spent
    // The spent stone leaves the list; the thrower stays to throw again.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(Actors(9999).empty() || Actors(9999)[0] != stone);
    EXPECT_TRUE(thrower->IsActivate());
}


TEST_F(EnemySampleStageTest, AVillagerBeatenAfterTheCheckpointComesBackWhenTheHeroRespawns)
{
    CActor_Hero* hero = Play();
    ASSERT_NE(nullptr, hero);
    Actors(61)[0]->METHOD_ACTIVATE(0); // no rats in the way
    auto* villager = dynamic_cast<CEnemy_VillagerNormal*>(Actors(26).at(0));
    ASSERT_NE(nullptr, villager);
    const vector3df home = villager->m_vSavePos;
    Frame();

    // Flung by a lethal uppercut, it is still in the air when the hero dies.
    ATTACK_PARAM uppercut;
    uppercut.kind = 2;
    uppercut.damage = 100;
    uppercut.attacker = hero;
    villager->BeAttacked(&uppercut);
    Frame();
    ASSERT_FALSE(villager->IsLiving());
    ASSERT_NE(0.0f, villager->m_fFlySpeed);

    // The respawn applies the stage-entry record: alive with its 30 life at
    // its set-up point, shown again by its distance clip and patrolling,
    // with nothing of the flight left.
    game->m_pAIManager->m_pActorsManager->LoadStatus();
    EXPECT_EQ(30, villager->PROPERTY_GET(0));
    EXPECT_TRUE(villager->IsActivate());
    EXPECT_TRUE(villager->IsLiving());
    EXPECT_EQ(0.0f, villager->m_fFlySpeed);
    EXPECT_TRUE(villager->m_bClipWhenDead);
    EXPECT_FALSE(villager->m_bDieTrailOn);
    EXPECT_NE(nullptr, villager->m_pPhysicsGeom);
    Frame();
    EXPECT_TRUE(villager->IsVisiable());
    EXPECT_EQ(3, villager->m_nEnemyState);
    EXPECT_LT((villager->m_vPosition - home).getLength(), 100.0f);
    EXPECT_FLOAT_EQ(villager->m_vPosition.Y, villager->m_pSceneNode->getPosition().Y);

    // Beaten on the ground this time, it dies on the spot with its smoke.
    ATTACK_PARAM blow;
    blow.kind = 0;
    blow.damage = 100;
    blow.attacker = hero;
    villager->BeAttacked(&blow);
    bool flew = false;
    for (int i = 0; villager->IsActivate() && i < 200; ++i) {
        Frame();
        flew = flew || villager->m_nEnemyState == 16 || villager->m_fFlySpeed != 0.0f;
    }
    EXPECT_FALSE(flew);
    EXPECT_TRUE(villager->m_bDieSmokeDone);
    EXPECT_FALSE(villager->IsActivate());
}


TEST_F(EnemySampleStageTest, AStrongVillagerReleasedDuringPlayStandsWithItsFigureAndBody)
{
    CActor_Hero* hero = Play();
    ASSERT_NE(nullptr, hero);
    CActorsManager* actors = game->m_pAIManager->m_pActorsManager;
    const vector3df at((float)L::VILLAGER_X, 0.0f, (float)L::VILLAGER_Z + 600.0f);
    auto* strong = dynamic_cast<CEnemy_VillagerStrong*>(actors->CreateTempActor(30));
    ASSERT_NE(nullptr, strong);
    strong->InitForCreate(at);
    strong->PROPERTY_SET(0, 30);
    strong->InitEx();
    // Its figure with clips, the dizzy stars, its collision body and its
    // brain, where it was put.
    EXPECT_NE(nullptr, strong->m_pTimeline);
    EXPECT_NE(nullptr, strong->m_pDizzyNode);
    EXPECT_NE(nullptr, strong->m_pPhysicsGeom);
    ASSERT_NE(nullptr, strong->m_pEnemyAI);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(strong->IsVisiable());
    EXPECT_LT((strong->m_vPosition - at).getLength(), 50.0f);
    // Beaten, it falls on the spot, blinks out and leaves the actor list.
    ATTACK_PARAM blow;
    blow.kind = 0;
    blow.damage = 100;
    blow.attacker = hero;
    strong->BeAttacked(&blow);
    EXPECT_EQ(nullptr, strong->m_pPhysicsGeom);
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        Frame();
        const std::vector<CActorBase*> left = Actors(30);
        gone = std::find(left.begin(), left.end(), strong) == left.end();
    }
    EXPECT_TRUE(gone);
}


TEST_F(EnemySampleStageTest, ARatPassingTheHeroChargesOnceAndBitesHim)
{
    CActor_Hero* hero = Play();
    ASSERT_NE(nullptr, hero);
    for (CActorBase* villager : Actors(26))
        villager->SetActive(false);
    // The hero stands beside the rats' route, within their sight of 1000.
    Place(hero, vector3df((float)L::RATS_X - 400.0f, 0.0f, 0.0f));
    CEnemy_Rat* rat = nullptr;
    for (int i = 0; i < 10 && !rat; ++i) {
        Frame();
        const std::vector<CActorBase*> rats = Actors(62);
        rat = rats.empty() ? nullptr : dynamic_cast<CEnemy_Rat*>(rats[0]);
    }
    ASSERT_NE(nullptr, rat);
    auto* brain = dynamic_cast<CEnemyAI_RunTo*>(rat->m_pEnemyAI);
    ASSERT_NE(nullptr, brain);
    // It sees the hero, charges at where he stood and bites him once; then
    // it runs on to the far side at its charged speed.
    int frames = 0;
    for (; hero->m_nLife == 100 && frames < 120; ++frames)
        Frame();
    EXPECT_TRUE(brain->m_bCharged);
    EXPECT_LT(hero->m_nLife, 100);
    EXPECT_EQ(rat, hero->lastAttacker);
    const std::vector<CActorBase*> rats = Actors(62);
    if (std::find(rats.begin(), rats.end(), rat) != rats.end()) {
        Frame();
        EXPECT_EQ(1, rat->m_nEnemyState);
        EXPECT_EQ(60, rat->m_nSpeed);
    }
}

} // namespace
} // namespace looptest
