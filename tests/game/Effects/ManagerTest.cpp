// The effects manager: the hand-out order of its pools, reuse of busy and
// stopped effects, the frame's update of what it lends, the fire's damage,
// the trail registry and the frame-rate rescaling.

#include "ManagerTestSupport.h"

#include "BdaeSample.h"
#include "CAIManager.h"
#include "CGameCamera.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "SFX_3DSprite.h"
#include "SFX_PooledParticles.h"
#include "SFX_TrailSceneNode.h"

#include <functional>

using namespace fxtest;
using zoz::core::vector3df;

namespace {

// Gives the pool index of an effect, or −1 if it is not in the pool. The null test is needed
// because the pool has empty slots: a getter that returned null would otherwise seem to have
// handed out the first of them.
int SlotOf(const CSpecialFXManager& fx, const ISfxParticle* effect)
{
    for (int i = 0; i < CSpecialFXManager::PARTICLE_POOL_SIZE; ++i)
        if (effect && fx.m_pParticles[i] == effect)
            return i;
    return -1;
}

// The same search for the pool of effect meshes, again with −1 for null or an unknown record.
int SlotOf(const CSpecialFXManager& fx, const SSfx3DSprite* record)
{
    for (int i = 0; i < CSpecialFXManager::SPRITE_POOL_SIZE; ++i)
        if (record && fx.m_p3DSprites[i] == record)
            return i;
    return -1;
}

// Each getter walks its own range of the shared pool and goes back to the range's start after the
// last slot. Jump smoke owns 32 to 39, so its ninth call gives 32 again, and roll smoke owns only
// 41, so every call gives that one.
TEST_F(ManagerTest, ParticleGettersHandOutTheirRangeInTurn)
{
    CSpecialFXManager& fx = LoadManager();
    struct Case {
        const char* what;
        std::function<ISfxParticle*()> get;
        std::vector<int> slots;
    };
    const Case cases[] = {
        { "foot smoke", [&] { return fx.GetFootSmokeParticle(); }, { 0, 1, 2 } },
        { "jump smoke", [&] { return fx.GetJumpSmokeParticle(); }, { 32, 33, 34, 35, 36, 37, 38, 39, 32 } },
        { "roll smoke", [&] { return fx.GetRollSmokeParticle(); }, { 41, 41 } },
        { "hit chip", [&] { return fx.GetHitChipParticle(); }, { 42, 43 } },
        { "castle door", [&] { return fx.GetCastleDoorParticle(); }, { 58, 59, 60, 61, 58 } },
        { "bale fire", [&] { return fx.GetBaleFireParticle(); }, { 62, 63 } },
        { "shock smoke", [&] { return fx.GetShockSmokeParticle(); }, { 116, 117, 118, 119, 116 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The slots are collected first and compared as a whole, so a failure shows the entire
        // order.
        std::vector<int> slots;
        for (size_t i = 0; i < c.slots.size(); ++i)
            slots.push_back(SlotOf(fx, c.get()));
        EXPECT_EQ(c.slots, slots);
    }
    // The foot smoke wraps after its 32nd slot.
    for (int i = 3; i < 32; ++i)
        fx.GetFootSmokeParticle();
    // Three calls in the table and 29 in the loop used up slots 0 to 31.
    EXPECT_EQ(0, SlotOf(fx, fx.GetFootSmokeParticle()));
    // Slots without an effect stay null, so code that walks the pool has to test each entry.
    EXPECT_EQ(nullptr, fx.m_pParticles[108]);
    EXPECT_EQ(nullptr, fx.m_pParticles[115]);
}

// What the last user left on an effect must not reach the next one: the type goes back to zero and
// a running effect is stopped as it is handed out.
TEST_F(ManagerTest, JumpSmokeIsHandedOutAsTypeZeroAndPlayingEffectsStopped)
{
    CSpecialFXManager& fx = LoadManager();
    CSfxJumpSmokeParticle* jump = fx.GetJumpSmokeParticle();
    jump->SetType(2);
    // Seven more calls use up the other slots of the range of eight, so the next one comes back to
    // the first effect.
    for (int i = 0; i < 7; ++i)
        fx.GetJumpSmokeParticle();
    EXPECT_EQ(jump, fx.GetJumpSmokeParticle());
    EXPECT_EQ(0, jump->m_nType);

    CSfxRollSmokeParticle* roll = fx.GetRollSmokeParticle();
    roll->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), true);
    EXPECT_TRUE(roll->m_bPlaying);
    // Roll smoke has a single slot, so the second call takes back the effect that is still
    // playing.
    EXPECT_EQ(roll, fx.GetRollSmokeParticle());
    EXPECT_FALSE(roll->m_bPlaying);
    EXPECT_TRUE(roll->m_bStopped);
}

// Mesh records are handed out in turn like the particles. A record taken while it plays is hidden,
// marked free and set back to time 0 without looping, so its next user starts from a known state.
TEST_F(ManagerTest, EffectMeshesAreHandedOutInTurnAndABusyOneIsRewound)
{
    const std::map<std::string, std::string> actorsFiles = fixtures::sampleActors();
    // Written before the manager loads, so that the destroy sprites have a node and a timeline to
    // check.
    WriteFile("Actors/obj_forest_chip2.bdae", actorsFiles.at("Actors/obj_forest_butterfly.bdae"));
    CSpecialFXManager& fx = LoadManager();

    std::vector<int> slots;
    // Four rounds of four slots and one more call end on slot 0, which is why slot 1 comes next
    // further down.
    for (int i = 0; i < 17; ++i)
        slots.push_back(SlotOf(fx, fx.GetDestroySprite()));
    EXPECT_EQ((std::vector<int>{ 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0 }), slots);

    struct Case {
        const char* what;
        std::function<SSfx3DSprite*()> get;
        int first, last;
    };
    // The calls for the other ranges do not move the destroy sprites' turn, since each range keeps
    // its own position.
    const Case cases[] = {
        { "fruit", [&] { return fx.GetFruitDestroySprite(); }, 4, 7 },
        { "water wave", [&] { return fx.GetWaterWaveSprite(); }, 24, 39 },
        { "create enemy", [&] { return fx.GetCreateEnemyEffectSprite(); }, 56, 63 },
        { "mulrow smoke", [&] { return fx.GetMulrowSmokeEffectSprite(); }, 72, 76 },
        { "yellow wave", [&] { return fx.GetWaterWaveYellowEffectSprite(); }, 105, 120 },
        { "hit chip", [&] { return fx.GetHitChipSprite(); }, 121, 124 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One call for each slot of the range in order; the call after the loop shows the return
        // to the first.
        for (int slot = c.first; slot <= c.last; ++slot)
            EXPECT_EQ(slot, SlotOf(fx, c.get()));
        EXPECT_EQ(c.first, SlotOf(fx, c.get()));
    }

    // Slot 1 comes next: play it, then take it again while it plays.
    SSfx3DSprite* record = fx.GetDestroySprite();
    ASSERT_EQ(1, SlotOf(fx, record));
    ASSERT_NE(nullptr, record->pNode);
    ASSERT_NE(nullptr, record->pTimeline);
    // Playing marks the record as taken and shows its node. The jump to 300 gives the rewind
    // something to undo.
    record->PlayAt(5, 6, 7);
    record->pTimeline->jumpTo(300);
    EXPECT_FALSE(record->bFree);
    EXPECT_TRUE(record->pNode->isVisible());
    // These calls take slots 2, 3 and 0, so the next one returns to slot 1 while it is still
    // playing.
    for (int i = 0; i < 3; ++i)
        fx.GetDestroySprite();
    EXPECT_EQ(record, fx.GetDestroySprite());
    EXPECT_TRUE(record->bFree);
    EXPECT_FALSE(record->pNode->isVisible());
    EXPECT_EQ(0, record->pTimeline->getCurrentTime());
    EXPECT_FALSE(record->pTimeline->getLoop());
}

// The turn is the angle about Y between the camera's start direction and its present one, both
// seen from above. Here the camera looks along (500, -500, 0), which flattened is +X, a quarter
// turn from +Z.
TEST_F(ManagerTest, EffectMeshesTurnAsFarAsTheGameCameraHasTurnedFromItsStartOnTheRoute)
{
    const std::map<std::string, std::string> actorsFiles = fixtures::sampleActors();
    WriteFile("Actors/obj_forest_chip2.bdae", actorsFiles.at("Actors/obj_forest_butterfly.bdae"));
    CSpecialFXManager& fx = LoadManager();
    CGameCamera* camera = game->m_pAIManager->m_pGameCamera = GAME_NEW CGameCamera;
    // The camera started the route looking along +Z and now looks along +X,
    // downward: a quarter turn about Y, whatever the pitch.
    camera->m_vInitDir = vector3df(0, 0, 1);
    camera->m_bInitDirRecorded = true;
    camera->m_vPosition = vector3df(100, 500, 0);
    camera->m_vLookAt = vector3df(600, 0, 0);

    // The camera is set up before this call because the mesh is checked as it is handed out, with
    // no update in between.
    SSfx3DSprite* record = fx.GetDestroySprite();
    ASSERT_NE(nullptr, record);
    ASSERT_NE(nullptr, record->pNode);
    const zoz::core::quaternion turn = record->pNode->getRotation();
    // Sine and cosine of 45 degrees: a quarter turn about Y has the quaternion (0, 0.7071, 0,
    // 0.7071).
    const float half = 0.7071068f;
    EXPECT_NEAR(0.0f, turn.X, 1e-4f);
    EXPECT_NEAR(half, turn.Y, 1e-4f);
    EXPECT_NEAR(0.0f, turn.Z, 1e-4f);
    EXPECT_NEAR(half, turn.W, 1e-4f);

    // Back on its start direction the camera leaves the meshes unturned.
    camera->m_vLookAt = camera->m_vPosition + vector3df(0, -100, 300);
    // The view is now (0, -100, 300), which flattened is +Z again. W = 1 with Y = 0 means no turn
    // at all, so the downward pitch does not leak in.
    const zoz::core::quaternion none = fx.GetDestroySprite()->pNode->getRotation();
    EXPECT_NEAR(0.0f, none.Y, 1e-4f);
    EXPECT_NEAR(1.0f, none.W, 1e-4f);
}

// Without a hero the frame does nothing, and the effect's frame counter stands still until one is
// back.
TEST_F(ManagerTest, TheFrameCountsEveryPooledEffectOnlyWhileAHeroExists)
{
    CSpecialFXManager& fx = LoadManager();
    CSfxFootSmokeParticle* smoke = fx.GetFootSmokeParticle();
    smoke->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), false);

    actors->m_pHero = nullptr;
    // All three calls of a frame must also return when there is no hero.
    fx.Update();
    fx.Render();
    fx.Render2D();
    EXPECT_EQ(0, smoke->m_nFrame);

    actors->m_pHero = hero;
    int updates = 0;
    // The limit of 100 ends the loop even if the effect never stops, so that a fault shows as a
    // wrong count and not as a hang.
    while (smoke->m_bPlaying && updates < 100) {
        fx.Update();
        ++updates;
    }
    // Foot smoke lasts 30 frames at the normal rate. The 31st update finds that count passed, ends
    // the effect and hides its node.
    EXPECT_EQ(31, updates);
    EXPECT_FALSE(smoke->GetNode(0)->isVisible());
}

// A fire deals damage once per update to whatever its box touches, 10 to the hero and 100 to other
// actors, both as kind 8. Actors that cannot be attacked or have no box are passed over.
TEST_F(ManagerTest, ABaleFireBurnsTheHeroAndActorsInsideItEveryFrameUntilItsEmissionEnds)
{
    CSpecialFXManager& fx = LoadManager();
    TestActor* inside = AddActor();
    TestActor* outside = AddActor();
    outside->box = zoz::core::aabbox3df(1000, 0, 1000, 1100, 100, 1100);
    TestActor* untouchable = AddActor();
    untouchable->attackable = false;
    TestActor* boxless = AddActor();
    boxless->hasBox = false;
    // A box touching the fire's edge counts as inside.
    TestActor* edge = AddActor();
    edge->box = zoz::core::aabbox3df(250, 210, 250, 300, 300, 300);
    // The hero is one of the stage's actors as well: it burns once, at its own damage.
    actors->m_ppActors[actors->m_nActorCount++] = hero;

    // The fire has to be played after it is handed out; the getter alone does not start it.
    CSfxBaleFireParticle* fire = fx.GetBaleFireParticle();
    fire->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), false);
    for (int frame = 0; frame < 3; ++frame)
        fx.Update();
    // Three updates give three hits. A hero also hit through the actor list would have six, and
    // some of them would carry the actors' damage of 100.
    ASSERT_EQ(3u, hero->hits.size());
    for (const ATTACK_PARAM& hit : hero->hits) {
        EXPECT_EQ(8, hit.kind);
        EXPECT_EQ(10, hit.damage);
        EXPECT_EQ(nullptr, hit.attacker);
        EXPECT_EQ(0.0f, hit.x);
    }
    // An assertion and not an expectation, because the next lines read the first hit and must not
    // do so on an empty list.
    ASSERT_EQ(3u, inside->hits.size());
    EXPECT_EQ(100, inside->hits[0].damage);
    EXPECT_EQ(8, inside->hits[0].kind);
    EXPECT_EQ(3u, edge->hits.size());
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_TRUE(untouchable->hits.empty());
    EXPECT_TRUE(boxless->hits.empty());

    // The fire's emission ends at its 31st frame: it shows a while longer but no longer hurts.
    while (!fire->m_bStopped)
        fx.Update();
    const size_t burnt = hero->hits.size();
    // Updates 1 to 30 hurt, and the 31st sets m_bStopped without dealing damage.
    EXPECT_EQ(30u, burnt);
    fx.Update();
    // The fire lasts 40 frames but emits for only 30, so after 32 updates it still plays while the
    // hero's hits no longer grow.
    EXPECT_TRUE(fire->m_bPlaying);
    EXPECT_EQ(burnt, hero->hits.size());
}

// Stopping a fire on hand-out must not last into its next use: a new Play has to bring back both
// the damage and the emission of all its emitters.
TEST_F(ManagerTest, AFireHandedOutAgainAfterItWasStoppedBurnsAndShows)
{
    CSpecialFXManager& fx = LoadManager();
    CSfxBaleFireParticle* fire = fx.GetBaleFireParticle();
    fire->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), false);
    // The pool wraps while the first fire still burns: its next hand-out stops it.
    for (int i = 0; i < 45; ++i)
        fx.GetBaleFireParticle();
    ASSERT_EQ(fire, fx.GetBaleFireParticle());
    EXPECT_TRUE(fire->m_bStopped);
    // A fire that was stopped but not played again hurts nobody, so the single hit at the end
    // comes from the second Play alone.
    fx.Update();
    EXPECT_TRUE(hero->hits.empty());

    fire->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), false);
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(nullptr, fire->GetEmitter(i));
        // An emitter left at rate 0 would give a fire that burns the hero but cannot be seen.
        EXPECT_GT(fire->GetEmitter(i)->getMaxParticlesPerSecond(), 0u);
    }
    fx.Update();
    EXPECT_EQ(1u, hero->hits.size());
}

// While the flag is set, each update plays the effect in slot 40 at 120 units from the hero along
// his movement. With the hero at X = 100 and direction +Z that is (100, 120) in X and Z.
TEST_F(ManagerTest, SlideSmokeIsReplayedAheadOfTheHeroEveryFrame)
{
    CSpecialFXManager& fx = LoadManager();
    hero->m_vPosition = vector3df(100, 0, 0);
    hero->m_vMoveDirection = vector3df(0, 0, 2);
    fx.m_bSlideSmoke = true;
    fx.Update();
    CSfxFootSmokeParticle* slide = static_cast<CSfxFootSmokeParticle*>(fx.m_pParticles[40]);
    EXPECT_TRUE(slide->m_bPlaying);
    EXPECT_NEAR(120.0f, slide->GetNode(0)->getPosition().Z, 1e-3f);
    EXPECT_NEAR(100.0f, slide->GetNode(0)->getPosition().X, 1e-3f);
    // The length of 2 is brought to 1 in the hero's own vector, not in a copy, so code that runs
    // after the update sees the changed direction. Without this step the smoke would lie 240
    // ahead.
    EXPECT_NEAR(1.0f, hero->m_vMoveDirection.getLength(), 1e-5f);
    EXPECT_FLOAT_EQ(1.2f, slide->m_fSpeed);
    EXPECT_EQ(20u, slide->GetEmitter(0)->getMaxParticlesPerSecond());
}

// The registry has 512 slots and does not grow: one node too many is left out without an error.
// The manager's own 16 trails are a separate set, handed out in turn.
TEST_F(ManagerTest, TrailRegistryAndOwnTrails)
{
    CSpecialFXManager& fx = LoadManager();
    std::vector<CSfxTrailSceneNode*> nodes;
    for (int i = 0; i < 513; ++i)
        nodes.push_back(new CSfxTrailSceneNode(nullptr, Scene(), -1));
    for (CSfxTrailSceneNode* node : nodes)
        fx.AddTrailSfx(node);
    // The last slot holds node 511, so the registry was empty before and the manager's own trails
    // take no place in it.
    EXPECT_EQ(nodes[511], fx.m_pTrailRegistry[511]);
    for (CSfxTrailSceneNode* slot : fx.m_pTrailRegistry)
        EXPECT_NE(nodes[512], slot);
    // This node never got a slot, so removing it changes nothing.
    fx.RemoveTrailSfx(nodes[512]);
    // Removing a node leaves a hole and moves none of the others. The next node added takes the
    // first hole, here slot 3.
    fx.RemoveTrailSfx(nodes[3]);
    EXPECT_EQ(nullptr, fx.m_pTrailRegistry[3]);
    EXPECT_EQ(nodes[4], fx.m_pTrailRegistry[4]);
    fx.AddTrailSfx(nodes[512]);
    EXPECT_EQ(nodes[512], fx.m_pTrailRegistry[3]);
    for (CSfxTrailSceneNode* node : nodes) {
        // Each node leaves the registry before its reference is dropped; the other order would
        // leave a pointer to a deleted node there.
        fx.RemoveTrailSfx(node);
        node->drop();
    }

    CSfxTrailSceneNode* first = fx.GetTrailNode();
    EXPECT_EQ(10.0f, first->m_fWidth);
    first->Start(STrailStartParam::GetHeroHitTrailParam());
    // Takes the other 15 trails. The first one stays active all this time, since only its own next
    // turn stops it.
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(fx.m_pTrails[i], fx.GetTrailNode());
    EXPECT_TRUE(first->m_bActive);
    EXPECT_EQ(first, fx.GetTrailNode());
    EXPECT_FALSE(first->m_bActive);
}

// Mode 1 doubles the frame counts so that effects last as long at twice the frame rate, and mode 0
// halves them again. Foot smoke goes from 30 to 60 frames and back.
TEST_F(ManagerTest, FrameRateModeRescalesOnlyThePool)
{
    CSpecialFXManager& fx = LoadManager();
    struct Case {
        int mode;
        int footDuration, footEmit, fireDuration, fireEmit;
    };
    // The order of the rows matters, because they run on one manager and each starts from the
    // counts the last one left. Repeating a mode must not double or halve twice: 60 may not become
    // 120, nor 30 become 15.
    const Case cases[] = {
        { 1, 60, 12, 80, 60 },
        { 1, 60, 12, 80, 60 }, // the same mode again changes nothing
        { 0, 30, 6, 40, 30 },
        { 0, 30, 6, 40, 30 },
        { 5, 30, 6, 40, 30 }, // other modes are stored but leave the counts
        { 1, 60, 12, 80, 60 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        game->m_pAIManager->m_nAIFPSMode = c.mode;
        fx.SetFPS();
        EXPECT_EQ(c.footDuration, fx.m_pParticles[0]->m_nDuration);
        EXPECT_EQ(c.footEmit, fx.m_pParticles[0]->m_nEmitFrames);
        EXPECT_EQ(c.fireDuration, fx.m_pParticles[62]->m_nDuration);
        EXPECT_EQ(c.fireEmit, fx.m_pParticles[62]->m_nEmitFrames);
        // The last slot of the pool is read to show that the mode reaches its end, and that mode 5
        // is stored even though it changes no count.
        EXPECT_EQ(c.mode, fx.m_pParticles[119]->m_nFPSMode);
    }
}

// The count before loading is the reference, so nodes that the fixture itself put under the root
// do not disturb the result.
TEST_F(ManagerTest, UnloadEmptiesTheSceneOfEverythingItBuilt)
{
    const int before = RootChildCount();
    LoadManager();
    EXPECT_GT(RootChildCount(), before + 400);
    delete fx;
    // Cleared so that nothing later reaches the deleted manager through the fixture.
    fx = nullptr;
    EXPECT_EQ(before, RootChildCount());
}

// The scene may be emptied while the manager still points to its nodes. Those pointers have to
// stay valid until the manager is deleted, so it cannot rely on the scene alone to keep the nodes
// alive.
TEST_F(ManagerTest, AManagerOutlivesASceneEmptiedUnderIt)
{
    const std::map<std::string, std::string> actorsFiles = fixtures::sampleActors();
    WriteFile("Actors/hit.bdae", actorsFiles.at("Actors/obj_forest_butterfly.bdae"));
    WriteFile("Actors/coin_effect.bdae", actorsFiles.at("Actors/obj_forest_butterfly.bdae"));
    CSpecialFXManager& manager = LoadManager();
    // A playing fire gives the update after the removal an effect with emitters to work on, not
    // just idle slots.
    manager.GetBaleFireParticle()->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), false);
    Scene()->getRootSceneNode()->removeAll();
    EXPECT_EQ(0, RootChildCount());
    manager.Update();
    delete fx;
    fx = nullptr;
    EXPECT_EQ(0, RootChildCount());
}

// With a null game Load leaves the pools empty. The getters then return null, so callers have to
// test what they get, and updating and drawing simply return.
TEST_F(ManagerTest, LoadWithoutAGameBuildsNothing)
{
    CSpecialFXManager orphan(nullptr);
    orphan.Load();
    EXPECT_EQ(nullptr, orphan.GetFootSmokeParticle());
    EXPECT_EQ(nullptr, orphan.GetTrailNode());
    orphan.Update();
    orphan.Render();
}

} // namespace
