// Stage status save over the level objects: a stage of one of every level
// object that keeps a record in the save (props, pick-ups, the chest) and a
// few that keep none, made by the actor factory from level records, on a
// floor, with a hero among them. The input is read as "thorskstatus.sav" and
// applied as the game applies it when a stage is continued, the objects run
// a few frames, the records are applied again as on a respawn, and the
// objects run on.

#include "FuzzFiles.h"
#include "FuzzTarget.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActor_Bonus.h"
#include "CActor_Carriage.h"
#include "CActor_Chandelier.h"
#include "CActor_Chest.h"
#include "CActor_Gift.h"
#include "CActor_Heart.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CFileSystem.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "LevelWriter.h"
#include "Memory.h"
#include "PhysicsWriter.h"
#include "SFX_PooledParticles.h"
#include "VDRServices.h"
#include "os.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using zoz::core::vector3df;

/// The node handed out for every model: no children, one animator whose
/// clips end at 1000 ms, so the objects' animations run and end.
class Model : public zoz::scene::ISceneNode {
public:
    Model() : ISceneNode(-1, vector3df(), zoz::core::quaternion(), vector3df(1, 1, 1))
    {
        Clip* clip = new Clip;
        addAnimator(clip);
        clip->drop();
    }
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;

private:
    class Timeline : public zoz::scene::ITimelineController {
    public:
        void setClip(zoz::s32) override {}
        void setClip(const char*) override {}
        zoz::s32 getClipIndex(const char*) const override { return 0; }
        zoz::s32 getCurrentClipEnd() const override { return 1000; }
    };
    class Clip : public zoz::scene::ISceneNodeAnimator {
    public:
        Clip()
        {
            Timeline* timeline = new Timeline;
            setTimelineCtrl(timeline);
            timeline->drop();
        }
        void animateNode(zoz::scene::ISceneNode*, zoz::u32) override {}
        zoz::scene::ISceneNodeAnimator* createClone() override { return nullptr; }
        zoz::u32 getLength() const override { return 1000; }
    };
};

/// The hero, without his models: a body box of x and z +-50, y 0..400
/// around his position; he can be hit and takes every hit.
class Hero : public CActor_Hero {
public:
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        box = zoz::core::aabbox3df(m_vPosition + vector3df(-50, 0, -50), m_vPosition + vector3df(50, 400, 50));
        return &box;
    }
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    bool BeAttacked(ATTACK_PARAM*) override { return true; }
    void SetState(int s, int = 0, int = 0) override { state = s; }
    zoz::core::aabbox3df box;
};

fixtures::LevelActor record(int type, std::array<int, 3> position, std::vector<int> properties = {}, int wayPoint = -1)
{
    fixtures::LevelActor r;
    r.type = type;
    r.position = position;
    r.direction = {position[0], position[1], position[2] + 1000};
    r.properties = properties;
    r.wayPoint = wayPoint;
    return r;
}

/// Where some of the stage's objects are in its records.
enum { PLANK = 3, BARREL = 4 };

/// The stage's records, in save order: the objects that keep a record first,
/// then a few that keep none (their blocks are empty, but they are told what
/// is left of the blob all the same).
std::vector<fixtures::LevelActor> stageRecords()
{
    std::vector<fixtures::LevelActor> records = {
        record(121, {0, 0, 600}, {0, 100}),          // oil
        record(168, {400, 2000, 0}),                 // chandelier
        record(85, {-400, 0, 0}, {0, 100}),          // springboard carriage
        record(36, {0, 500, -600}),                  // plank
        record(28, {800, 0, 0}, {100, 0, 3, 1, 1}),  // barrel
        record(7, {-800, 0, 0}, {10, 0, 2, 1, 1}),   // cart
        record(8, {0, 0, 800}, {10}),                // wood pile
        record(127, {0, 0, -800}, {10}),             // statue
        record(128, {1200, 0, 0}, {10}),             // vase
        record(164, {-1200, 0, 0}, {30, 100}),       // spike
        record(124, {0, 0, 0}, {5, 0, 0, 100, 1}, 0), // burning barrel
        record(10, {0, 0, 100}),                     // coin
        record(31, {0, 0, -100}),                    // heart
        record(44, {1600, 0, 0}),                    // life
        record(172, {-1600, 0, 0}),                  // bread
        record(173, {0, 0, 1600}, {0, 2}),           // letter
        record(196, {0, 0, -1600}),                  // key
        record(32, {100, 0, 0}),                     // gift
        record(35, {-100, 0, 300}, {0, 0, 5, 1, 2}), // chest
        record(167, {2000, 2000, 0}),                // flag
        record(163, {-2000, 0, 0}, {10}),            // slab
        record(175, {0, 0, 2000}),                   // switch
        record(176, {300, 0, 2000}),                 // pushed statue
        record(88, {0, 0, -2000}, {5, 0, 0, 0, 0, 30, 10, 10, 100}, 0), // rolling barrel emitter
        record(125, {2400, 0, 0}, {0, 1500, 100, 3, 1000, 0}, 1),       // crashing carriage
    };
    for (size_t i = 0; i < records.size(); ++i)
        records[i].id = (int)i;
    return records;
}

/// The game, the AI manager on stage 0, a floor, the effects, the hero and
/// the stage's objects made through the factory, every one in the camera's
/// view; the status buffers sized as the stage load sizes them.
struct Stage {
    std::unique_ptr<CGame> game{new CGame};
    CRandom random;
    CAIManager* ai = nullptr;   // owned by the game
    Hero* hero = new Hero;      // owned here, kept out of the actor list
    unsigned now = 1000;
    int seen = 1;
    bool loaded = false;

    Stage()
    {
        CGamePlay* play = GAME_NEW CGamePlay;
        play->m_pHUD = GAME_NEW HUD;
        game->m_pGamePlay = play;
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        db().m_nCurrentStage = 0;
        for (int s = 0; s < CGame::STAGE_COUNT; ++s) {
            if (!game->m_pStageTotals[s])
                game->m_pStageTotals[s] = GAME_NEW int[4]();
            if (!game->m_pStageResults[s])
                game->m_pStageResults[s] = GAME_NEW int[5]();
        }
        CAchievementManager::Destroy();
        CTavrixPhysics* physics = new CTavrixPhysics(ai->m_pBackGround);
        ai->m_pBackGround->m_pPhysics = physics;
        fixtures::PhysMesh ground;
        ground.floor(-20000, -20000, 20000, 20000, 0);
        const fixtures::Bytes floor = fixtures::PhysicsFile{{ground}, {}}.bytes();
        physics->LoadPhysicsFromMemory(floor.data(), floor.size(), 0, 0);
        CSpecialFXManager* fx = GAME_NEW CSpecialFXManager(game.get());
        game->m_pSFXManager = fx;
        ai->m_pSFXManager = fx;
        for (int i = 42; i <= 57; ++i)
            fx->m_pParticles[i] = new CSfxHitChipParticle;
        for (int i = 32; i <= 39; ++i)
            fx->m_pParticles[i] = new CSfxJumpSmokeParticle;
        hero->m_pAIManager = ai;
        hero->m_pGame = game.get();
        hero->m_nType = 1;
        hero->m_bActive = 1;
        hero->m_nLife = 100;
        hero->m_fFrameTime = 60.0f;
        hero->UpdateConstantWithAIFPSMode();
        SetActorSceneLoader(&Stage::loadModel, nullptr);
        zoz::os::Timer::setRealTimeSource(&Stage::clock, this);

        fixtures::LevelWayPoint a, b;
        a.id = 0;
        a.next = 1;
        b.id = 1;
        b.position = {3000, 0, 0};
        const fixtures::Bytes level = fixtures::LevelWriter()
                                          .actors(stageRecords())
                                          .wayPoints({a, b})
                                          .triggers({fixtures::LevelTrigger(), fixtures::LevelTrigger()})
                                          .application({})
                                          .bytes();
        if (!db().LoadFromMemory(level.data(), level.size(), "Design.lev"))
            return;
        CActorsManager& list = actors();
        list.StartLoadActorsFromGameObjectManager();
        list.m_pHero = hero;
        db().m_pHero = hero;
        while (list.UpdateLoadActorsFromGameObjectManager() != 0) {
        }
        // Two camera route nodes that see the whole stage.
        CGameCamera::RouteNode node;
        node.visible = &seen;
        node.wayPoint = db().GetWayPoints()->GetWayPointFromID(0);
        ai->m_pGameCamera->m_RouteNodes.assign(2, node);
        for (int i = 0; i < list.GetLevelActorCount(); ++i)
            if (CActorBase* actor = list.FindActor(i))
                actor->m_pCameraRouteNode[0] = &ai->m_pGameCamera->m_RouteNodes[0];
        list.InitiaSavedStatusBuffer();
        loaded = true;
    }
    ~Stage()
    {
        SetActorSceneLoader(nullptr, nullptr);
        zoz::os::Timer::setRealTimeSource(nullptr);
        actors().ReleaseActors();
        actors().m_pHero = nullptr;
        db().m_pHero = nullptr;
        delete hero;
        CAchievementManager::Destroy();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    static zoz::scene::ISceneNode* loadModel(const char*, void*) { return new Model; }
    static zoz::u32 clock(void* stage) { return static_cast<Stage*>(stage)->now; }

    CGameObjectManager& db() { return *ai->m_pGameObjectManager; }
    CActorsManager& actors() { return *ai->m_pActorsManager; }

    /// Game frames of 60 ms: the active level objects, the run-time actors,
    /// then the hero's collection.
    void frames(int count)
    {
        CActorsManager& list = actors();
        for (int f = 0; f < count; ++f) {
            for (int i = 0; i < list.GetLevelActorCount(); ++i) {
                CActorBase* actor = list.FindActor(i);
                if (actor && actor->IsActivate()) {
                    actor->m_fFrameTime = 60.0f;
                    actor->Update();
                }
            }
            list.UpdateTempActors(60.0f);
            list.CheckEatAble(hero);
            now += 60;
        }
    }
};

/// The stage plays on: every prop broken, the springboard carriage too,
/// the plank fallen, the chandelier gone, the pick-ups taken (the letter
/// among them), the chest open; then two frames.
void playOn(Stage& stage)
{
    ATTACK_PARAM blow;
    blow.kind = 1;
    blow.damage = 100;
    CActorsManager& list = stage.actors();
    for (int i = 0; i < list.GetLevelActorCount(); ++i) {
        CActorBase* actor = list.FindActor(i);
        if (actor->IsDestoryActor() || dynamic_cast<CActor_Carriage*>(actor))
            actor->BeAttacked(&blow);
        if (CActor_Bonus* coin = dynamic_cast<CActor_Bonus*>(actor))
            coin->SetUnable();
        if (CActor_Heart* heart = dynamic_cast<CActor_Heart*>(actor)) {
            heart->m_nLetterTaken = 1;
            heart->SetUnable();
        }
        if (CActor_Gift* gift = dynamic_cast<CActor_Gift*>(actor))
            gift->SetUnable();
        if (CActor_Chest* chest = dynamic_cast<CActor_Chest*>(actor))
            chest->EnterState(ACTOR_CHEST_STATE_OPEN, 0);
        if (CActor_Chandelier* lamp = dynamic_cast<CActor_Chandelier*>(actor))
            lamp->EnterState(CActor_Chandelier::STATE_GONE);
    }
    list.FindActor(PLANK)->METHOD_ACTIVATE(1);
    stage.frames(2);
}

FuzzScratchFolder& documents()
{
    static FuzzScratchFolder folder("status_objects");
    return folder;
}

zoz::io::IFileSystem* fileSystem()
{
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    return fs;
}

/// Points the documents folder at the scratch folder; false when it cannot.
/// The online layer's folder goes there too: an achievement completed by a
/// pick-up (the save restores the coin counter) writes the trophy file.
bool useDocuments()
{
    const std::string& path = documents().path();
    if (path.empty() || path.size() + 2 > sizeof(g_AppDocumentPath))
        return false;
    std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", path.c_str());
    vendrel::VDRSetSavePath(path.c_str());
    g_zozFileSystem = fileSystem();
    return true;
}

std::string readStatusFile()
{
    std::ifstream in(documents().file("thorskstatus.sav"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!useDocuments() || !writeFuzzFile(documents().file("thorskstatus.sav"), data, size))
        return 0;
    {
        Stage stage;
        if (stage.loaded) {
            CActorsManager& list = stage.actors();
            // As a continued stage starts: the file, the level's own status
            // unless the level restarts, then the actors' records.
            if (list.LoadStatusFromFile(1) && !list.m_nLevelEntry) {
                stage.db().LoadStatus(0);
                list.LoadStatus();
            }
            stage.frames(4);
            // The stage plays on, and a respawn applies the records read
            // before to what is left of it.
            playOn(stage);
            list.LoadStatus();
            stage.frames(4);
            // What came back is played with again: the hero bounces on the
            // barrel, then every prop takes a light blow.
            stage.hero->groundActor = list.FindActor(BARREL);
            stage.hero->state = 0;
            stage.frames(3);
            stage.hero->groundActor = nullptr;
            ATTACK_PARAM tap;
            tap.kind = 1;
            tap.damage = 1;
            for (int i = 0; i < list.GetLevelActorCount(); ++i) {
                CActorBase* actor = list.FindActor(i);
                if (actor->IsActivate() && actor->IsDestoryActor())
                    actor->BeAttacked(&tap);
            }
            stage.frames(3);
        }
    }
    g_zozFileSystem = nullptr;
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    if (!useDocuments())
        return seeds;
    std::string fresh, played;
    {
        Stage stage;
        if (stage.loaded) {
            stage.actors().SaveStatus();
            fresh = readStatusFile();
            playOn(stage);
            stage.actors().SaveStatus();
            played = readStatusFile();
        }
    }
    g_zozFileSystem = nullptr;
    if (fresh.size() <= CActorsManager::HEADER_SIZE)
        return seeds;
    seeds.push_back(fresh);
    seeds.push_back(played);
    // Every word of the actor records at 0, 1, -1, the largest and the most
    // negative int, a NaN and an infinite float.
    const size_t header = CActorsManager::HEADER_SIZE;
    size_t blocks = 0;
    for (int i = 0; i < 4; ++i)
        blocks |= (size_t)(unsigned char)fresh[140 + 12 + i] << (8 * i);
    for (const std::string& base : {fresh, played})
        for (size_t at = header; at + 4 <= header + blocks && at + 4 <= base.size(); at += 4)
            for (uint32_t value : {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x7FC00000u, 0x7F800000u}) {
                std::string s = base;
                for (int i = 0; i < 4; ++i)
                    s[at + i] = char(value >> (8 * i));
                seeds.push_back(s);
            }
    // Cut short in the header, in the records and before the last byte;
    // one byte.
    for (size_t keep : {header - 1, header + 2, header + blocks / 2, fresh.size() - 1})
        seeds.push_back(fresh.substr(0, keep));
    seeds.push_back(std::string(1, '\x01'));
    return seeds;
}
